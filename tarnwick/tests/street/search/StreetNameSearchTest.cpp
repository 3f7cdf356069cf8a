// The street-name search of one candidate: its key, the ordinal correction
// of the input, its one variant, and the directory search over the written
// street-name lists of one ZIP Code or several, with the result codes.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "control/format_analyzer.h"
#include "control/po_box_markers.h"
#include "database/access/directory_search_snapshots.h"
#include "database/access/loaded_directory.h"
#include "database/access/zip_index_list.h"
#include "lookup/candidate_list.h"
#include "lookup/input_lines.h"
#include "lookup/zip5.h"
#include "street/binary/street_search_input.h"
#include "street/search/street_name_search_stage.h"
#include "street/search/street_name_start_stage.h"
#include "street/search/street_start_line.h"
#include "street_data_fixture.h"
#include "street_start_fixture.h"
#include "testing/tarnwick_name_lists.h"
#include "testing/tarnwick_word_dictionary.h"

namespace {

using tarnwicktest::StartEntry;
using tarnwicktest::StreetStartEngine;
using tarnwicktest::WrittenStreetData;

testkit::DirectoryStreetBlock NamedStreets(const std::vector<std::string>& names) {
  testkit::DirectoryStreetBlock block;
  block.characterIndex = true;
  for (const std::string& name : names) block.streets.push_back({{{name}}, {{}}});
  return block;
}

// 130 names, each one letter away from the stem (its later letters first),
// in the order of the list.
std::vector<std::string> NearEqualNames(const std::string& stem) {
  std::vector<std::string> names;
  for (std::size_t at = stem.size(); at-- > 0 && names.size() < 130;) {
    for (char letter = 'A'; letter <= 'Z' && names.size() < 130; ++letter) {
      if (letter == stem[at]) continue;
      std::string name = stem;
      name[at] = letter;
      names.push_back(name);
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

// ZIP Codes with neighbouring names (ordered by their first character,
// digits first); 15205 and 15207 hold 130 names one letter away from
// OAKDEN each, 15205 also OAKDEN itself;
// 15209 has street data without a names list.
testkit::DirectoryDescription SearchDirectory() {
  testkit::DirectoryDescription d;
  const std::vector<std::string> many = NearEqualNames("OAKDEN");
  std::vector<std::string> manyAndStem = many;
  manyAndStem.push_back("OAKDEN");
  std::sort(manyAndStem.begin(), manyAndStem.end());
  testkit::DirectoryStreetBlock bare = NamedStreets({"LONE"});
  bare.nameList = false;
  d.zips = {
      {.zip = 15201,
       .streets = testkit::DirectoryStreetData{.block = NamedStreets({"12TH ST", "2ND ST", "BAYFRONT", "MAIN ST", "NORTHBROOK", "PARK AVENUE"})}},
      {.zip = 15203, .streets = testkit::DirectoryStreetData{.block = NamedStreets({"MAIN ST", "MAIN AVE"})}},
      {.zip = 15205, .streets = testkit::DirectoryStreetData{.block = NamedStreets(manyAndStem)}},
      {.zip = 15207, .streets = testkit::DirectoryStreetData{.block = NamedStreets(many)}},
      {.zip = 15209, .streets = testkit::DirectoryStreetData{.block = bare}},
      {.zip = 15213},
  };
  return d;
}

std::string Reversed(const std::string& text) {
  const std::vector<std::uint8_t> codes = testkit::TarnwickReversedCodes(text);
  return std::string(codes.begin(), codes.end());
}

struct SearchSetUp {
  SearchSetUp(const std::string& line, const std::vector<StartEntry>& entries, int zip = 15201)
      : data(SearchDirectory(), false), engine({"PITTSBURGH PA 15201", line}, 1, entries) {
    engine.engine->Bfbuf().match.zip = zip;
    began = engine.Begin();
  }
  StreetMatchWorkspace& Workspace() { return engine.engine->StreetWorkspace(); }
  const WordAlternative& Word(int k) { return engine.engine->TextTable().groups[1].words[static_cast<std::size_t>(k)]; }
  // A candidate at word k, offset positions into it.
  int Add(int k, int offset = 0) {
    return Workspace().AddStreetNameCandidate(engine.engine->Lexicon(), Word(k), offset, 0, false);
  }
  int Search(int i, ZipIndexList* zips = nullptr) {
    return engine.engine->Street().StreetNameSearch().search_for_street_name(i, zips, true, 0, false);
  }

  WrittenStreetData data;
  StreetStartEngine engine;
  std::int32_t began = -1;
};

TEST(StreetNameSearchTest, KeysRunFromTheStartToTheLineEndAtMostThirtyTwoPositions) {
  const struct {
    const char* name;
    std::string line;
    int word, offset;
    std::string key;  // in reading order
  } cases[] = {
      {"whole line", "12 MAIN ST", 0, 0, "12 MAIN ST"},
      {"from the second word", "12 MAIN ST", 1, 0, "12 MAIN"},
      {"a blank first byte is dropped", "12 MAIN ST", 0, 2, "12 MAIN"},
      {"forty-two positions cut to 32", "ABCDEFGHIJ KLMNOPQRST UVWXYZABCD EFGHIJKLM", 0, 0,
       "ABCDEFGHIJ KLMNOPQRST UVWXYZABCD EFGHIJKLM"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SearchSetUp setUp(c.line, {});
    ASSERT_EQ(setUp.began, 0);
    setUp.Add(c.word, c.offset);
    EXPECT_EQ(setUp.Search(0), 0);
    const std::string& key = setUp.Workspace().entries[0].searchKey;
    const std::string expected = Reversed(c.key);
    EXPECT_EQ(key, expected.substr(0, 32));
    EXPECT_LE(key.size(), 32U);
  }
}

TEST(StreetNameSearchTest, OrdinalSuffixesAreCorrectedInTheInput) {
  const struct {
    std::string line;
    std::string corrected;
  } cases[] = {{"2TH ST", "2ND ST"}, {"12ND ST", "12TH ST"}, {"1ST ST", "1ST ST"}, {"3RD ST", "3RD ST"},
               {"13RD ST", "13TH ST"}, {"21TH ST", "21ST ST"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    SearchSetUp setUp(c.line, {});
    ASSERT_EQ(setUp.began, 0);
    setUp.Add(1);
    EXPECT_EQ(setUp.Search(0), 0);
    EXPECT_EQ(setUp.Workspace().entries[0].searchKey, Reversed(c.corrected.substr(0, c.corrected.find(' '))));
  }
}

constexpr int kExact = 0x80;

// A suffix entry of the dictionary's suffix list: its number is its row.
StartEntry Suffix(int word, int row, int length) { return {word, 0, 1, 0, kExact, length, 100, row}; }

TEST(StreetNameSearchTest, TheFirstSearchMakesOneVariantAfterTheCandidate) {
  const struct {
    const char* name;
    std::string line;
    std::vector<StartEntry> entries;
    std::string variant;  // empty: none
    int lengthChange;
    bool inDirectory = false;  // the variant names a street of ZIP Code 15201
  } cases[] = {
      {"joined suffix after a directional", "12 NORTH BRK", {Suffix(0, 13, 3), {1, 1, 1, 3}}, "12 NORTHBROOK", 1, true},
      {"separate suffix", "12 PARK AVE", {Suffix(0, 3, 3)}, "12 PARK AVENUE", 3, true},
      {"joined suffix needs the directional", "12 NORTH BRK", {Suffix(0, 13, 3)}, "12 NORTH BROOK", 2},
      {"the abbreviation must be read", "12 PARK AVX", {Suffix(0, 3, 3)}, "", 0},
      {"a suffix word needs two words after it", "PARK AVE", {Suffix(0, 3, 3)}, "", 0},
      {"unit word FRNT", "BAY FRNT", {{0, 2, 1, 2, kExact}}, "BAYFRONT", 0, true},
      {"unit word SD", "BAY SD", {{0, 2, 1, 13, kExact}}, "BAYSIDE", 1},
      {"unit word of another sub-code", "BAY FRNT", {{0, 2, 1, 7, kExact}}, "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SearchSetUp setUp(c.line, c.entries);
    ASSERT_EQ(setUp.began, 0);
    setUp.Add(0);
    setUp.Add(1);
    EXPECT_EQ(setUp.Search(0), 0);
    StreetMatchWorkspace& ws = setUp.Workspace();
    EXPECT_EQ(ws.entries[0].variantAllowed, 0);
    if (c.variant.empty()) {
      EXPECT_EQ(ws.entryCount, 2);
      EXPECT_EQ(ws.entries[1].wordIndex, 1);
      continue;
    }
    ASSERT_EQ(ws.entryCount, 3);
    const StreetNameCandidate& variant = ws.entries[1];
    EXPECT_EQ(variant.searchKey, Reversed(c.variant));
    EXPECT_EQ(variant.kind, 4);
    EXPECT_EQ(variant.variantAllowed, 0);
    EXPECT_EQ(variant.lengthChange, c.lengthChange);
    EXPECT_EQ(variant.start, ws.entries[0].start);
    EXPECT_EQ(ws.entries[2].wordIndex, 1);
    // A second search of the candidate makes none.
    EXPECT_EQ(setUp.Search(0), 0);
    EXPECT_EQ(ws.entryCount, 3);
    // The line's own key finds no street exactly; the variant finds the
    // street of the directory it spells out.
    const auto bestIsExact = [&]() {
      const DirectoryMatch& best = ws.nameSearch.matches[static_cast<std::size_t>(ws.nameSearch.order[0])];
      return ws.nameCandidates.count > 0 && best.score == best.idealScore;
    };
    EXPECT_FALSE(bestIsExact());
    EXPECT_EQ(setUp.Search(1), 0);
    EXPECT_EQ(bestIsExact(), c.inDirectory);
  }
}

TEST(StreetNameSearchTest, AHyphenWordAfterTheCandidateGivesAVariantWithoutIt) {
  const struct {
    std::string line;
    int word;
    std::string variant;  // empty: none
  } cases[] = {
      {"12 OAK - HILL RD", 1, "12 OAK HILL"},
      // The hyphen must follow the candidate's word directly.
      {"12 OAK - HILL RD", 0, ""},
      // And more than two words must follow it.
      {"OAK - HILL", 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line + " from word " + std::to_string(c.word));
    SearchSetUp setUp(c.line, {});
    ASSERT_EQ(setUp.began, 0);
    setUp.Add(c.word);
    EXPECT_EQ(setUp.Search(0), 0);
    StreetMatchWorkspace& ws = setUp.Workspace();
    ASSERT_EQ(ws.entryCount, c.variant.empty() ? 1 : 2);
    if (c.variant.empty()) continue;
    EXPECT_EQ(ws.entries[1].searchKey, Reversed(c.variant));
    EXPECT_EQ(ws.entries[1].lengthChange, -2);
    EXPECT_EQ(ws.entries[1].kind, 4);
  }
}

TEST(StreetNameSearchTest, AFullCandidateListTakesNoVariant) {
  SearchSetUp setUp("12 PARK AVE", {Suffix(0, 3, 3)});
  ASSERT_EQ(setUp.began, 0);
  StreetMatchWorkspace& ws = setUp.Workspace();
  while (ws.entryCount < StreetMatchWorkspace::kEntries) setUp.Add(0);
  ws.entries[127].searchKey = "LAST";
  EXPECT_EQ(setUp.Search(0), 0);
  EXPECT_EQ(ws.entryCount, 128);
  EXPECT_EQ(ws.entries[1].searchKey, "");
  EXPECT_EQ(ws.entries[127].searchKey, "LAST");
}

TEST(StreetNameSearchTest, SearchesFindTheNamesOfTheZipCodesAndAnswerTheirCodes) {
  SearchSetUp setUp("MAIN ST", {});
  ASSERT_EQ(setUp.began, 0);
  StreetMatchWorkspace& ws = setUp.Workspace();
  setUp.Add(0);
  // The lookup's own ZIP Code.
  EXPECT_EQ(setUp.Search(0), 0);
  EXPECT_EQ(ws.entries[0].ownZip, 1);
  ASSERT_GE(ws.nameCandidates.count, 1);
  EXPECT_EQ(ws.nameSearch.matches[0].directoryNumber, 15201);
  EXPECT_EQ(ws.nameSearch.matches[0].score, ws.nameSearch.matches[0].idealScore);
  EXPECT_EQ(ws.stepSearches, 1);
  EXPECT_EQ(ws.lineSearches, 1);
  // Two ZIP Codes: MAIN ST is found in both.
  ZipIndexList zips;
  ZipIndexEntry entry;
  zips.Append(entry.Init(15201, 0));
  zips.Append(entry.Init(15203, 0));
  zips.Resolve(LoadedDirectory());
  ASSERT_EQ(zips.ResolvedCount(), 2);
  EXPECT_EQ(setUp.Search(0, &zips), 0);
  std::set<int> found;
  for (int m = 0; m < ws.nameCandidates.count; ++m) {
    found.insert(ws.nameSearch.matches[static_cast<std::size_t>(ws.nameSearch.order[static_cast<std::size_t>(m)])].directoryNumber);
  }
  EXPECT_EQ(found, (std::set<int>{15201, 15203}));
  EXPECT_EQ(ws.stepSearches, 2);
  // ZIP Codes without street data resolve to nothing: -11, no search.
  ZipIndexList none;
  none.Append(entry.Init(15213, 0));
  none.Append(entry.Init(15299, 0));
  none.Resolve(LoadedDirectory());
  EXPECT_EQ(setUp.Search(0, &none), -11);
  EXPECT_EQ(ws.entries[0].searchResult, -11);
  EXPECT_EQ(ws.stepSearches, 2);
}

TEST(StreetNameSearchTest, EmptySpansAndZipCodesWithoutListsFailBeforeSearching) {
  {
    SearchSetUp setUp("12 MAIN ST", {});
    ASSERT_EQ(setUp.began, 0);
    // A start on the line's last separator: the span ends before it.
    setUp.Add(2, setUp.Word(2).length);
    EXPECT_EQ(setUp.Search(0), -10);
    EXPECT_EQ(setUp.Workspace().entries[0].searchResult, -10);
    EXPECT_EQ(setUp.Workspace().stepResult, -10);
  }
  for (const int zip : {15213, 15299}) {
    SCOPED_TRACE(zip);
    SearchSetUp setUp("12 MAIN ST", {}, zip);
    ASSERT_EQ(setUp.began, 0);
    setUp.Add(0);
    EXPECT_EQ(setUp.Search(0), -1);
    EXPECT_EQ(setUp.Workspace().entries[0].searchResult, -1);
    EXPECT_EQ(setUp.Workspace().stepSearches, 0);
  }
}

TEST(StreetNameSearchTest, AnUnreadableNumericNameIsNotSearchedOverSeveralZipCodes) {
  // The six-digit word's last character is unreadable: numeric class 3.
  for (const bool several : {false, true}) {
    SCOPED_TRACE(several);
    SearchSetUp setUp("12345* MAIN", {});
    ASSERT_EQ(setUp.began, 0);
    setUp.Add(1);
    ZipIndexList zips;
    ZipIndexEntry entry;
    zips.Append(entry.Init(15201, 0));
    zips.Resolve(LoadedDirectory());
    EXPECT_EQ(setUp.Search(0, several ? &zips : nullptr), several ? 126 : 0);
    EXPECT_EQ(setUp.Workspace().entries[0].numericClass, 3);
    EXPECT_EQ(setUp.Workspace().stepSearches, several ? 0 : 1);
  }
}

TEST(StreetNameSearchTest, NumericNameClassesFollowTheWordAndItsNeighbour) {
  const struct {
    std::string line;
    int word;
    int expected;
  } cases[] = {
      {"5 MAIN", 1, 1},          // one digit, a street word after it
      {"151 MAIN", 1, 2},        // 1 5 1
      {"152 MAIN", 1, 1},
      {"1234 MAIN", 1, 0},       // four digits without a number-word entry
      {"123456 MAIN", 1, 0},
      {"1234567 MAIN", 1, 0},
      {"MAIN ST", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    SearchSetUp setUp(c.line, {});
    ASSERT_EQ(setUp.began, 0);
    setUp.Add(c.word);
    setUp.Search(0);
    EXPECT_EQ(setUp.Workspace().entries[0].numericClass, c.expected);
  }
}

// A name found among 130 near-equal names in each of two ZIP Codes: each
// ZIP Code gives its 32 best matches and the search keeps the 64 best of
// both, in score order. 64 is the most a search keeps, so the codes for 128
// or more tied matches (106) and for a count of 255 (-6) never come from it.
TEST(StreetNameSearchTest, NearEqualNamesInSeveralZipCodesKeepTheSixtyFourBest) {
  SearchSetUp setUp("OAKDEN", {}, 15205);
  ASSERT_EQ(setUp.began, 0);
  StreetMatchWorkspace& ws = setUp.Workspace();
  setUp.Add(0);
  // The lookup's own ZIP Code alone gives its 32 best.
  EXPECT_EQ(setUp.Search(0), 0);
  EXPECT_EQ(ws.nameCandidates.count, 32);
  ZipIndexList zips;
  ZipIndexEntry entry;
  zips.Append(entry.Init(15205, 0));
  zips.Append(entry.Init(15207, 0));
  zips.Resolve(LoadedDirectory());
  ASSERT_EQ(zips.ResolvedCount(), 2);
  EXPECT_EQ(setUp.Search(0, &zips), 0);
  ASSERT_EQ(ws.nameCandidates.count, 64);
  EXPECT_EQ(ws.nameSearch.resultBlock.matchCount, 64);
  std::set<int> zipsFound;
  int previous = 1 << 30;
  for (int m = 0; m < 64; ++m) {
    const DirectoryMatch& match = ws.nameSearch.matches[static_cast<std::size_t>(ws.nameSearch.order[static_cast<std::size_t>(m)])];
    EXPECT_LE(match.score, previous) << m;
    previous = match.score;
    zipsFound.insert(match.directoryNumber);
  }
  EXPECT_EQ(zipsFound, (std::set<int>{15205, 15207}));
  const DirectoryMatch& best = ws.nameSearch.matches[static_cast<std::size_t>(ws.nameSearch.order[0])];
  EXPECT_EQ(best.score, best.idealScore);
}

// With option 74 the engine's searches are recorded, one snapshot a
// search, until the store is reset; without it nothing is kept.
TEST(StreetNameSearchTest, OptionSeventyFourRecordsEachSearchUntilTheReset) {
  {
    const tarnwicktest::ScopedOptions options(std::map<Option, int>{{Option::kSearchSnapshots, 1}});
    SearchSetUp setUp("MAIN ST", {});
    ASSERT_EQ(setUp.began, 0);
    StreetMatchWorkspace& ws = setUp.Workspace();
    setUp.Add(0);
    DirectorySearchStep& step = setUp.engine.engine->SearchStep();
    ASSERT_NE(step.Snapshots(), nullptr);
    EXPECT_EQ(step.Snapshots()->Count(), 0);
    ASSERT_EQ(setUp.Search(0), 0);
    ZipIndexList zips;
    ZipIndexEntry entry;
    zips.Append(entry.Init(15201, 0));
    zips.Append(entry.Init(15203, 0));
    zips.Resolve(LoadedDirectory());
    ASSERT_EQ(setUp.Search(0, &zips), 0);
    ASSERT_EQ(step.Snapshots()->Count(), 2);
    const DirectorySearchSnapshot own = step.Snapshots()->At(0);
    EXPECT_EQ(own.controlKind, 110);
    EXPECT_EQ(own.queryKind, 110);
    EXPECT_EQ(own.keyLength, static_cast<std::int32_t>(ws.entries[0].searchKey.size()));
    EXPECT_EQ(own.zipCount, 1);
    EXPECT_GE(own.matchCount, 1);
    EXPECT_EQ(own.matches[0].directoryNumber, 15201);
    EXPECT_EQ(own.orderCount, 32);
    const DirectorySearchSnapshot both = step.Snapshots()->At(1);
    EXPECT_EQ(both.zipCount, 2);
    EXPECT_EQ(both.matchCount, ws.nameCandidates.count);
    // A new pass of a lookup starts with an empty store.
    step.ResetSnapshots();
    EXPECT_EQ(step.Snapshots()->Count(), 0);
    ASSERT_EQ(setUp.Search(0), 0);
    EXPECT_EQ(step.Snapshots()->Count(), 1);
    EXPECT_EQ(step.Snapshots()->NextFree(), sizeof(DirectorySearchSnapshot));
  }
  const tarnwicktest::ScopedOptions options(std::map<Option, int>{{Option::kSearchSnapshots, 0}});
  SearchSetUp setUp("MAIN ST", {});
  ASSERT_EQ(setUp.began, 0);
  setUp.Add(0);
  EXPECT_EQ(setUp.Search(0), 0);
  EXPECT_EQ(setUp.engine.engine->SearchStep().Snapshots(), nullptr);
}

// The street lines of a parsed block (scanned, then analysed over a
// written word dictionary) get their start candidates, and searching them
// in order over the lookup's ZIP Code finds the street the line names: the
// line's own key for MAIN ST, the variant made at the first search for the
// abbreviated suffix and the joined suffix word.
TEST(StreetNameSearchTest, ParsedLinesGetStartsWhoseSearchesFindTheirStreets) {
  testkit::DirectoryDescription d;
  d.states = {{"PA", {{.name = "PITTSBURGH", .zips = {15201}}}}};
  d.zips = {{.zip = 15201,
             .cities = {{0, 0, 0, 0}},
             .streets = testkit::DirectoryStreetData{.block = NamedStreets({"MAIN ST", "NORTHBROOK", "PARK AVENUE"})}}};
  // The suffix words in the order of the suffix rows, so that a word's
  // number in the list is its row (AVE 3, BRK 13).
  std::vector<testkit::TarnwickDictionaryWord> words;
  for (const char* row : {"ALY ALLEY", "ANX ANNEX", "ARC ARCADE", "AVE AVENUE", "BYU BAYOU", "BCH BEACH", "BND BEND",
                          "BLF BLUFF", "BLFS BLUFFS", "BTM BOTTOM", "BLVD BOULEVARD", "BR BRANCH", "BRG BRIDGE",
                          "BRK BROOK", "ST STREET"}) {
    const std::string text(row);
    const std::size_t blank = text.find(' ');
    words.push_back({{text.substr(0, blank), text.substr(blank + 1)}, 0, 1, 1});
  }
  words.push_back({{"N", "NORTH"}, 1, 1, 98});
  testkit::AddTarnwickWordDictionary(d, testkit::TarnwickWordLists({words}));
  // Without the line patterns of option 38, which learn the common word
  // ids of the process from the dictionary in place.
  const tarnwicktest::ScopedOptions options(std::map<Option, int>{{Option::kProfileNineRules, 0}});
  ReleasePoBoxFormMatcher();
  const WrittenStreetData data(d, false);
  const struct {
    const char* line;
    bool byVariant;
  } rows[] = {{"12 MAIN ST", false}, {"12 PARK AVE", true}, {"12 NORTH BRK", true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.line);
    ZIP5 engine;
    InputLines lines;
    for (std::string text : {std::string("PITTSBURGH PA 15201"), std::string(row.line)}) {
      lines.AddLine(text.data(), static_cast<int>(text.size()));
    }
    CandidateList scanner(&engine.TextTable());
    ASSERT_TRUE(scanner.ScanLines(lines));
    engine.Afbuf().Clear();
    engine.Afbuf().zip = 15201;
    engine.Bfbuf().Clear();
    engine.Bfbuf().best[0] = 0;
    engine.Bfbuf().match.zip = 15201;
    FormatAnalyzer& analyzer = engine.FormatAnalysis();
    analyzer.Reset();
    for (int calls = 0; calls < 16 && analyzer.format_analysis(true) == 0; ++calls) {
    }
    const InputTextTable& table = engine.TextTable();
    ASSERT_EQ(table.groupCount, 2);
    StreetMatchWorkspace& ws = engine.StreetWorkspace();
    ws.ResetForLookup();
    ASSERT_EQ(ws.BeginLine(table.groups[1].words[0].first, engine.CandidateMatcher(), engine.BinaryWorkspace(),
                           engine.TextTable(), engine.Lexicon(), engine.Bfbuf()),
              0);
    StreetSearchInput input;
    ASSERT_GT(engine.Street().StreetNameStarts().SelectStreetNameStarts(input), 0);
    int exactKind = -1;
    for (int i = 0; i < ws.entryCount && i < 12 && exactKind < 0; ++i) {
      if (engine.Street().StreetNameSearch().search_for_street_name(i, nullptr, true, 0, false) != 0 ||
          ws.nameCandidates.count == 0)
        continue;
      const DirectoryMatch& best = ws.nameSearch.matches[static_cast<std::size_t>(ws.nameSearch.order[0])];
      if (best.score == best.idealScore) exactKind = ws.entries[static_cast<std::size_t>(i)].kind;
    }
    ASSERT_GE(exactKind, 0);
    EXPECT_EQ(exactKind == 4, row.byVariant);
  }
  ReleasePoBoxFormMatcher();
}

}  // namespace
