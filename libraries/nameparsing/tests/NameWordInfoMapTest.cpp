// The word map: adding and merging keys, the placeholders of multi-word keys,
// lookups before and after Build, the tables' shape, and the kinds, ids and
// flags that the order of lists and tables leaves on the words that several
// sources add.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "nameparsing/NameTables.h"
#include "nameparsing/NameWordInfoMap.h"

namespace {

using namespace NameParsingModule;

// For built maps only: the expectation fails on kNotBuilt and names the key.
CNameWordInfo MapLookup(const CNameWordInfoMap& map, const std::string& key) {
  CNameWordInfo info;
  EXPECT_EQ(map.LookupWord(key, info), 0) << key;
  return info;
}

const CNameWordInfoMap& BuiltMap() {
  // Built once and shared by reading only; tests that add words make a map of their own.
  static CNameWordInfoMap* map = [] {
    auto* built = new CNameWordInfoMap();
    built->Build(0);
    return built;
  }();
  return *map;
}

TEST(NameWordInfoMapTest, AddsBeforeBuildAreKeptButNotLookedUp) {
  CNameWordInfoMap map;
  // The carriage returns are cut off before the key is formed, so this is stored as ANNE.
  map.AddWord(FemaleFirstName, 0, 0, false, "ANNE\r\r", "", "");
  // Makes two entries: the pair VAN DER and a placeholder for VAN.
  map.AddParticle("VAN", "DER");
  // A third word without a second is dropped, so the key is just SOLO.
  map.AddWord(TitleWord, 0, 7, true, "SOLO", "", "IGNORED");
  EXPECT_EQ(map.GetCount(), 4u);  // ANNE, VAN, VAN DER, SOLO
  CNameWordInfo info;
  // Filled beforehand, so that the zero below proves that a refused lookup clears the info.
  info.kinds = FemaleFirstName;
  EXPECT_EQ(map.LookupWord("ANNE", info), CNameWordInfoMap::kNotBuilt);
  EXPECT_EQ(info.kinds, 0u);
  // The first build keeps them; a second one starts from an empty map.
  ASSERT_EQ(map.Build(0), 0);
  EXPECT_EQ(MapLookup(map, "SOLO").entryId, 7);
  EXPECT_EQ(MapLookup(map, "ANNE").kinds, FemaleFirstName);
  // The built-in female list adds ANNE again, and any repeated add sets continuesEntry. After the
  // second build the word has been added just once, so the flag is off.
  EXPECT_TRUE(MapLookup(map, "ANNE").continuesEntry);
  ASSERT_EQ(map.Build(0), 0);
  EXPECT_EQ(MapLookup(map, "SOLO").kinds, AbsentWord);
  EXPECT_FALSE(MapLookup(map, "ANNE").continuesEntry);
}

// Adds and lookups on a built map: Build leaves the map open to more adds.
TEST(NameWordInfoMapTest, MergeRulesOnABuiltMap) {
  CNameWordInfoMap map;
  ASSERT_EQ(map.Build(0), 0);
  // The names starting with X keep these adds apart from the vocabulary, so the flags below come
  // from this test alone.
  map.AddWord(FemaleFirstName, 0, 0, false, "XANNE\r\r", "", "");
  map.AddParticle("XVAN", "DER");
  map.AddWord(TitleWord, 0, 7, true, "XSOLO", "", "XIGNORED");
  // Four adds of one word: the first creates the entry and the others merge into it. That alone
  // sets continuesEntry, though no longer key starts with XJO.
  map.AddFemaleFirstName("XJO");
  map.AddMaleFirstName("XJO");
  map.AddBusinessWord("3XJO");
  map.AddWord(TitleWord, 0, 12, true, "XJO", "", "");

  const CNameWordInfo anne = MapLookup(map, "XANNE");
  EXPECT_EQ(anne.kinds, FemaleFirstName);
  EXPECT_FALSE(anne.continuesEntry);

  const CNameWordInfo placeholder = MapLookup(map, "XVAN");
  // The pair left XVAN as a bare placeholder: it is known to start a key but is no word by itself.
  EXPECT_EQ(placeholder.kinds, AbsentWord);
  EXPECT_TRUE(placeholder.continuesEntry);
  const CNameWordInfo pair = MapLookup(map, "XVAN DER");
  EXPECT_EQ(pair.kinds, ParticleWord);
  EXPECT_TRUE(pair.multiWordKey);
  EXPECT_FALSE(pair.continuesEntry);
  // With an empty second word this is a one-word add, which merges into the placeholder.
  // AbsentWord stays beside the new kind, and multiWordKey stays false because the merge does not
  // touch it.
  map.AddParticle("XVAN", "");
  const CNameWordInfo van = MapLookup(map, "XVAN");
  EXPECT_EQ(van.kinds, AbsentWord | ParticleWord);
  EXPECT_TRUE(van.continuesEntry);
  EXPECT_FALSE(van.multiWordKey);

  const CNameWordInfo solo = MapLookup(map, "XSOLO");
  EXPECT_EQ(solo.kinds, TitleWord);
  EXPECT_EQ(solo.entryId, 7);
  EXPECT_EQ(MapLookup(map, "XSOLO XIGNORED").kinds, AbsentWord);

  // Both first-name kinds, the later business class, then a title: the class
  // goes back to 0 and the first real add's id and mark stay.
  const CNameWordInfo jo = MapLookup(map, "XJO");
  EXPECT_EQ(jo.kinds, FemaleFirstName | MaleFirstName | BusinessWord | TitleWord);
  EXPECT_TRUE(jo.continuesEntry);
  EXPECT_EQ(jo.businessClass, 0);
  EXPECT_EQ(jo.entryId, 0);
  EXPECT_FALSE(jo.abbreviated);
}

TEST(NameWordInfoMapTest, LookupsBeforeAndAfterBuild) {
  CNameWordInfoMap map;
  CNameWordInfo info;
  // Stale values, to show that the lookup resets the whole info and not just the kinds.
  info.kinds = TitleWord;
  info.entryId = 5;
  EXPECT_EQ(map.LookupWord("MR", info), CNameWordInfoMap::kNotBuilt);
  EXPECT_EQ(info.kinds, 0u);
  EXPECT_EQ(info.entryId, 0);
  info.kinds = TitleWord;
  // Unlike LookupWord this returns 0 on an unbuilt map, so only the kinds of 0 tell that nothing
  // was searched.
  EXPECT_EQ(map.LookupJoined("C", "/", "O", info), 0);
  EXPECT_EQ(info.kinds, 0u);

  ASSERT_EQ(map.Build(0), 0);
  EXPECT_TRUE(map.IsBuilt());
  const std::size_t count = map.GetCount();
  // A rebuild clears the entries first, so the same vocabulary must give the same count.
  ASSERT_EQ(map.Build(0), 0);
  EXPECT_EQ(map.GetCount(), count);

  EXPECT_EQ(MapLookup(map, "ZZYZX").kinds, AbsentWord);
  // The map compares keys byte by byte and does not change case; callers must pass upper-case
  // keys, as the tokens do.
  EXPECT_EQ(MapLookup(map, "mr").kinds, AbsentWord);
  EXPECT_EQ(MapLookup(map, "MR").kinds, TitleWord);
  ASSERT_EQ(map.LookupJoined("C", "/", "O", info), 0);
  EXPECT_EQ(info.kinds, AttentionWord);
  EXPECT_TRUE(info.multiWordKey);
  ASSERT_EQ(map.LookupJoined("DE", "LA", "", info), 0);
  EXPECT_EQ(info.kinds, ParticleWord);
  // An empty word is skipped in any position, so these calls all search for "DE LA".
  ASSERT_EQ(map.LookupJoined("", "DE", "LA", info), 0);
  EXPECT_EQ(info.kinds, ParticleWord);
  ASSERT_EQ(map.LookupJoined("DE", "", "LA", info), 0);
  EXPECT_EQ(info.kinds, ParticleWord);
}

TEST(NameWordInfoMapTest, TablesHaveTheirShape) {
  // Shared by the three loops, so a key may occur only once over titles, suffixes and particles
  // together, not just within one table.
  std::set<std::string> keys;
  // Joins the words with blanks, in the form that AddWord uses for its keys.
  auto keyOf = [](std::string_view a, std::string_view b, std::string_view c) {
    std::string key(a);
    if (!b.empty()) key += " " + std::string(b);
    if (!c.empty()) key += " " + std::string(c);
    return key;
  };
  int multi = 0;
  for (const NameTableRow& row : TitleTable()) {
    EXPECT_TRUE(keys.insert(keyOf(row.word1, row.word2, row.word3)).second) << row.word1;
    // Title ids are 0 or lie from 29 to 81 without 45, which keeps them clear of the suffix ids.
    EXPECT_TRUE(row.entryId == 0 || (row.entryId >= 29 && row.entryId <= 81 && row.entryId != 45)) << row.word1;
    // Counts the rows with a second word, the ones that also need a placeholder or a flag on their
    // first word.
    multi += !row.word2.empty();
  }
  EXPECT_EQ(TitleTable().size(), 101u);
  EXPECT_EQ(multi, 29);
  multi = 0;
  std::set<int> suffixIds;
  for (const NameTableRow& row : SuffixTable()) {
    EXPECT_TRUE(keys.insert(keyOf(row.word1, row.word2, row.word3)).second) << row.word1;
    suffixIds.insert(row.entryId);
    multi += !row.word2.empty();
  }
  EXPECT_EQ(SuffixTable().size(), 66u);
  EXPECT_EQ(multi, 25);
  // 28 different ids with 1 as the smallest and 28 as the largest leave no gap in the range.
  EXPECT_EQ(suffixIds.size(), 28u);
  EXPECT_EQ(*suffixIds.begin(), 1);
  EXPECT_EQ(*suffixIds.rbegin(), 28);
  multi = 0;
  for (const ParticleRow& row : ParticleTable()) {
    EXPECT_TRUE(keys.insert(keyOf(row.word1, row.word2, "")).second) << row.word1;
    multi += !row.word2.empty();
  }
  // The sizes are exact, so adding or removing a table row means changing the numbers here too.
  EXPECT_EQ(ParticleTable().size(), 41u);
  EXPECT_EQ(multi, 7);
}

// One key with everything the built map must hold for it.
struct BuiltWordCase {
  const char* key;
  std::uint32_t kinds;
  std::int32_t entryId;
  bool abbreviated;
  bool continuesEntry;
  bool multiWordKey;
  std::int32_t businessClass;
};

TEST(NameWordInfoMapTest, BuiltMapHoldsEachSourcesKinds) {
  // FIRST was a placeholder before its one-word suffix row came, so it keeps AbsentWord and takes
  // id 3. CHIEF was first added as a male name with id 0, and the title could not change that. THE
  // is a business word whose class the later title add set to 0, while COURT has no such add and
  // keeps class 6. XIU MEI came in as one word, so it has no multiWordKey and XIU alone is
  // unknown.
  const BuiltWordCase cases[] = {
      {"FIRST", AbsentWord | SuffixWord, 3, false, true, false, 0},
      {"SECOND", AbsentWord | SuffixWord, 4, false, true, false, 0},
      {"OPERATIONS", AbsentWord, 0, false, true, false, 0},
      {"PHILOSOPHIAE", AbsentWord, 0, false, true, false, 0},
      {"REGISTERED", AbsentWord, 0, false, true, false, 0},
      {"VICE", AbsentWord, 0, false, true, false, 0},
      {"THE", BusinessWord | TitleWord, 0, false, true, false, 0},
      {"THE 5TH", SuffixWord, 7, true, false, true, 0},
      {"CH", TitleWord, 35, true, true, false, 0},
      {"CH(1LT)", TitleWord, 36, true, false, false, 0},
      {"CH (2LT)", TitleWord, 37, false, false, true, 0},
      {"CHAPLAIN FIRST LIEUTENANT", TitleWord, 36, false, false, true, 0},
      {"CHIEF", MaleFirstName | TitleWord, 0, false, true, false, 0},
      {"CHIEF EXECUTIVE OFFICER", SuffixWord, 20, false, false, true, 0},
      {"DOCTOR", TitleWord, 47, false, true, false, 0},
      {"DOCTOR OF CHIROPRACTIC", SuffixWord, 17, false, false, true, 0},
      {"COURT", MaleFirstName | BusinessWord, 0, false, true, false, 6},
      {"MONTANA", NeutralFirstName | BusinessWord, 0, false, true, false, 2},
      {"GEORGIA", FemaleFirstName | BusinessWord, 0, false, true, false, 6},
      {"EXECUTIVE", BusinessWord, 0, false, true, false, 2},
      {"LT COL", TitleWord, 57, false, false, true, 0},
      {"REV MSGR", TitleWord, 68, false, false, true, 0},
      {"MRS", TitleWord, 67, true, false, false, 0},
      {"VAN", MaleFirstName | ParticleWord, 0, false, true, false, 0},
      {"VAN DER", ParticleWord, 0, false, false, true, 0},
      {"DE", MaleFirstName | ParticleWord, 0, false, true, false, 0},
      {"LA", FemaleFirstName | ParticleWord, 0, false, true, false, 0},
      {"EDD", MaleFirstName | SuffixWord, 0, false, true, false, 0},
      {"JR", MaleFirstName | SuffixWord, 0, false, true, false, 0},
      {"DR", TitleWord, 47, true, false, false, 0},
      {"BEST", BusinessWord, 0, false, false, false, 8},
      {"FAMILY", BusinessWord, 0, false, false, false, 7},
      {"Q", MaleFirstName, 0, false, false, false, 0},
      {"XIU MEI", FemaleFirstName, 0, false, false, false, 0},
      {"XIU", AbsentWord, 0, false, false, false, 0},
      {"C", AbsentWord, 0, false, true, false, 0},
      {"C / O:", AttentionWord, 0, false, false, true, 0},
      {"ATTN:", AttentionWord, 0, false, false, false, 0},
      {"I", SuffixWord, 3, true, false, false, 0},
      {"1SGT", TitleWord, 52, true, false, false, 0},
  };
  for (const BuiltWordCase& c : cases) {
    // Adds the key to each failure message, since the checks below do not name it.
    SCOPED_TRACE(c.key);
    const CNameWordInfo info = MapLookup(BuiltMap(), c.key);
    EXPECT_EQ(info.kinds, c.kinds);
    EXPECT_EQ(info.entryId, c.entryId);
    EXPECT_EQ(info.abbreviated, c.abbreviated);
    EXPECT_EQ(info.continuesEntry, c.continuesEntry);
    EXPECT_EQ(info.multiWordKey, c.multiWordKey);
    EXPECT_EQ(info.businessClass, c.businessClass);
  }
}

TEST(NameWordInfoMapTest, BusinessClassIsTheFirstByteTakenAsASignedDigit) {
  CNameWordInfoMap map;
  map.AddBusinessWord("ZWORD");  // 'Z' - '0' = 42
  // A first byte outside ASCII, to reach a negative class.
  map.AddBusinessWord(std::string("\xC8WIDE"));
  // Has no byte to take a class from, so it is ignored.
  map.AddBusinessWord("");
  ASSERT_EQ(map.Build(0), 0);
  // The latest add sets the class, so adding both words again makes the result independent of what
  // the build may have merged into them.
  map.AddBusinessWord("ZWORD");
  map.AddBusinessWord(std::string("\xC8WIDE"));
  EXPECT_EQ(MapLookup(map, "WORD").businessClass, 42);
  // 0xC8 is 200, and 200 - 48 = 152 does not fit a signed byte, so the class is 152 - 256 = -104.
  EXPECT_EQ(MapLookup(map, "WIDE").businessClass, static_cast<signed char>(0xC8 - '0'));
}

}  // namespace
