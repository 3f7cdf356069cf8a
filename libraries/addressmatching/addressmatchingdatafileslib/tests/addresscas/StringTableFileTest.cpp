/*
 * Loads the string table of a sample Address.cas, and of separate string table files, and compares
 * the result with what the writer put in. LoadAll drives one reader through its loaders in a fixed
 * order and collects everything, including the first error, in a Loaded. Tests of intact files
 * look at the texts, the prefix table, the semantic entries and the two word maps. The damage test
 * changes a copy of the bytes and expects a particular error code and message. The remaining tests
 * use the word map and the word id helpers without a string table file.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "AddressCasSample.h"
#include "ReaderTestSupport.h"
#include "datafiles/StringTableFile.h"

namespace {

using namespace readertest;
using AddressMatching::DataFiles::CNormStringKeyList;
using AddressMatching::DataFiles::CNormStringKeyListMap;
using AddressMatching::DataFiles::CStringTableFile;
using ErrorHandling::CGenericError;



// Runs the loaders in the order the semantic string table calls them.
struct Loaded {
  // Holds the failure that ended the loading. The fields filled by later steps keep their empty
  // defaults, so a caller checks this one first.
  CGenericError error;
  std::int32_t count = 0, size = 0;
  std::string blob;
  CStringTableFile::PrefixTable prefix{};
  // One element per semantic entry: its value, then its forms as pairs of word id and role bits.
  std::vector<std::pair<std::int32_t, std::vector<std::pair<std::int32_t, std::uint16_t>>>> entries;
  CNormStringKeyListMap urbanization, multiWord;
};

// Stops at the first loader that fails, because each step relies on the ones before it: the
// directory gives the blob size, and the counts give the number of entries to read.
Loaded LoadAll(CStringTableFile& file) {
  Loaded out;
  if (file.ReadDirectory(out.error, out.count, out.size).IsError()) return out;
  // LoadStringBlob writes into memory the caller provides, so the string must have its full size
  // before the call.
  out.blob.assign(static_cast<std::size_t>(out.size), '\0');
  if (file.LoadStringBlob(out.error, out.blob.data()).IsError()) return out;
  if (file.LoadPrefixTable(out.error, out.prefix).IsError()) return out;
  std::int32_t entries = 0, forms = 0;
  if (file.ReadSemanticCounts(out.error, entries, forms).IsError()) return out;
  // An entry head is two 32-bit numbers, 8 bytes, and a form is a 32-bit id with 16 role bits, 6
  // bytes. Two entries with five forms would take 2 * 8 + 5 * 6 = 46 bytes.
  file.CacheAhead(out.error, static_cast<std::uint32_t>(entries * 8 + forms * 6));
  for (std::int32_t e = 0; e < entries; ++e) {
    std::int32_t value = 0, count = 0;
    if (file.ReadSemanticEntryHead(out.error, value, count).IsError()) return out;
    out.entries.push_back({value, {}});
    // The reads take no position and simply follow one another, so exactly count forms must be
    // consumed before the next entry head.
    for (std::int32_t f = 0; f < count; ++f) {
      std::int32_t id = 0;
      std::uint16_t roles = 0;
      if (file.ReadSemanticForm(out.error, id, roles).IsError()) return out;
      out.entries.back().second.push_back({id, roles});
    }
  }
  if (file.LoadUrbanizationMap(out.error, out.urbanization).IsError()) return out;
  // Needs no check of its own: it is the last step, and a failure stays in out.error.
  file.LoadMultiWordMap(out.error, out.multiWord);
  return out;
}

class StringTableFileTest : public ::testing::Test {
 protected:
  StringTableFileTest() : file(sample::MakeSample()) {}

  sample::WrittenFile file;
};

TEST_F(StringTableFileTest, TheEmbeddedAreaLoadsWithItsMaps) {
  CStringTableFile table(true, false);
  CGenericError error;
  FileHandling::CFileLocation folder = file.Location();
  // Leaves only the folder, so the reader has to supply the name of the file itself.
  folder.SetFileName(u"");
  ASSERT_FALSE(table.Open(error, folder).IsError()) << error.message;
  const Loaded loaded = LoadAll(table);
  ASSERT_FALSE(loaded.error.IsError()) << loaded.error.message;

  // The texts, in byte order, each ended by a zero byte.
  std::vector<std::string> texts;
  // Each step jumps just past the next zero byte. For "A", zero, "BC", zero the starts are 0 and
  // 2, and the next one, 5, equals the size and ends the loop.
  for (std::size_t at = 0; at < loaded.blob.size(); at = loaded.blob.find('\0', at) + 1) {
    texts.push_back(loaded.blob.substr(at, loaded.blob.find('\0', at) - at));
  }
  EXPECT_EQ(static_cast<std::int32_t>(texts.size()), loaded.count);
  EXPECT_TRUE(std::is_sorted(texts.begin(), texts.end()));
  EXPECT_EQ(file.Id(texts[0].c_str()), 1000501);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "ZEBRA"), texts.end());

  // Prefix buckets: the texts of "MAIN" lie in the bucket of "MAI".
  const std::int32_t bucket = (('M' - 64) * 729) + (('A' - 64) * 27) + ('I' - 64);
  const auto main = std::find(texts.begin(), texts.end(), "MAIN") - texts.begin();
  // The bucket is a base-27 number of the first three letters with A as 1: for "MAI" it is 13 *
  // 729 + 1 * 27 + 9 = 9513. Entry 9513 is the index of the bucket's first text and entry 9514 the
  // index just past its last, so "MAIN" must lie between them.
  EXPECT_LE(loaded.prefix[static_cast<std::size_t>(bucket)], main);
  EXPECT_GT(loaded.prefix[static_cast<std::size_t>(bucket) + 1], main);
  // The closing entry equals the number of texts, which gives the last bucket an end as well.
  EXPECT_EQ(loaded.prefix.back(), loaded.count);

  ASSERT_EQ(loaded.entries.size(), 2u);
  EXPECT_EQ(loaded.entries[0].first, 0x4000);
  EXPECT_EQ(loaded.entries[0].second[0], std::make_pair(file.Id("ST"), std::uint16_t{0x40}));
  EXPECT_EQ(loaded.entries[1].second[1].first, file.Id("NORTH"));

  std::int32_t id = 0;
  EXPECT_TRUE(loaded.multiWord.FindId(Ids(file.written.WordIds("NEW STATE")), id));
  EXPECT_EQ(id, sample::kState);
  EXPECT_TRUE(loaded.urbanization.FindId(Ids(file.written.WordIds("URB LAS FLORES")), id));
  EXPECT_EQ(id, 1);
  // Only a complete word list matches. "NEW" merely begins "NEW STATE", so the search fails and
  // sets id to -1.
  EXPECT_FALSE(loaded.multiWord.FindId(Ids(file.written.WordIds("NEW")), id));
  EXPECT_EQ(id, -1);
}

TEST_F(StringTableFileTest, SeparateFilesAreFoundByTheirOwnNames) {
  testkit::CasStringTable strings = sample::MakeSample().strings;
  strings.words.push_back("MAIN");
  testkit::TempDir dir;
  const auto separate = testkit::WriteStringTableFile(strings, false);
  const auto bare = testkit::WriteStringTableFile(strings, true);
  dir.WriteFile("USZP4Str.cas", separate.bytes);
  dir.WriteFile("StringTable.cas", bare.bytes);
  for (const bool isBare : {false, true}) {
    SCOPED_TRACE(isBare);
    CStringTableFile table(false, isBare);
    CGenericError error;
    // "Anything.cas" does not exist in the folder. The reader uses only the folder part and puts
    // in its own file name, which depends on whether the bare form is asked for.
    ASSERT_FALSE(table.Open(error, sample::LocationOf(dir.Join("Anything.cas"))).IsError()) << error.message;
    const Loaded loaded = LoadAll(table);
    EXPECT_FALSE(loaded.error.IsError()) << loaded.error.message;
    std::int32_t id = 0;
    // Both files are written from the same strings, so the word ids of the one are valid for the
    // other.
    EXPECT_TRUE(loaded.multiWord.FindId(Ids(separate.WordIds("OTHER STATE")), id));
    EXPECT_EQ(id, sample::kOtherState);
  }

  testkit::TempDir empty;
  CStringTableFile missing(false, false);
  CGenericError error;
  missing.Open(error, sample::LocationOf(empty.Join("Address.cas")));
  EXPECT_EQ(error.message, "USZP4Str.cas does not exist.");
  EXPECT_EQ(error.code, static_cast<std::int32_t>(0x8004040Du));
  // A missing folder is told apart from a missing file. The error object is used again, and the
  // new message replaces the old one.
  missing.Open(error, sample::LocationOf(empty.Join("gone/Address.cas")));
  EXPECT_EQ(error.message, "Directory does not exist.");
}

// One way to spoil a valid file. damage edits the bytes in place and finds its target through the
// offsets in the layout; code and message are what loading must then report.
struct DirectoryCase {
  const char* name;
  std::function<void(Bytes&, const testkit::CasLayout&)> damage;
  std::int32_t code;
  const char* message;
};

TEST_F(StringTableFileTest, DamagedDirectoriesAndSectionsAreRefused) {
  // Takes a pointer to a layout member, so that one helper serves any section. Byte 4 of a section
  // is the low byte of its little-endian version number, which becomes 2.
  const auto section = [](std::size_t testkit::CasLayout::*at) {
    return [at](Bytes& b, const testkit::CasLayout& l) { b[l.*at + 4] = 2; };
  };
  // Each case spoils a single thing, so the expected error points to one check. Version numbers
  // that are too high give kNewer, everything else kCorrupt. A wrong file kind or directory name
  // is reported as an incorrect file type, but a wrong section name such as that of "SEMT" as
  // corruption. The cases that add 1 to a size test the exact limit.
  const std::vector<DirectoryCase> cases = {
      {"kind", [](Bytes& b, auto&) { b[4] = 'X'; }, kCorrupt, "Address.cas has incorrect file type."},
      {"prefix version 6", [](Bytes& b, auto&) { PutU32(b, 0, 6); }, kNewer, "Address.cas is a new version."},
      {"one byte longer", [](Bytes& b, auto&) { b.push_back(0); }, kCorrupt, "Address.cas has been corrupted."},
      {"directory name", [](Bytes& b, auto& l) { b[l.stringTable + 8] = 'X'; }, kCorrupt,
       "Address.cas has incorrect file type."},
      {"directory version 2", [](Bytes& b, auto& l) { PutU32(b, l.stringTable + 4, 2); }, kNewer,
       "Address.cas is a new version."},
      {"area past the City-State block",
       [](Bytes& b, auto& l) { PutU32(b, l.stringTable + 12, GetU32(b, l.stringTable + 12) + 1); }, kCorrupt,
       "Address.cas has been corrupted."},
      {"sections out of order", [](Bytes& b, auto& l) { PutU32(b, l.stringTable + 20, 16); }, kCorrupt,
       "Address.cas has been corrupted."},
      {"BLOB version 2", section(&testkit::CasLayout::blob), kNewer, "Address.cas is a new version."},
      {"MWRD version 2", section(&testkit::CasLayout::multiWordMap), kNewer, "Address.cas is a new version."},
      {"MWRD reaching one byte into URB",
       [](Bytes& b, auto& l) { PutU32(b, l.multiWordMap + 12, GetU32(b, l.multiWordMap + 12) + 1); }, kCorrupt,
       "Address.cas has been corrupted."},
      {"SEMT name", [](Bytes& b, auto& l) { b[l.semantic + 8] = 'X'; }, kCorrupt, "Address.cas has been corrupted."},
      {"string size beyond BLOB",
       [](Bytes& b, auto& l) { PutU32(b, l.stringTable + 40, GetU32(b, l.stringTable + 40) + 1); }, kCorrupt,
       "Address.cas has been corrupted."},
      {"semantic counts beyond SEMT", [](Bytes& b, auto& l) { PutU32(b, l.stringTable + 48, 1000); }, kCorrupt,
       "Address.cas has been corrupted."},
      {"PRLK shorter than its table",
       [](Bytes& b, auto& l) {
         // "PRLK" is moved on by its own length: it now starts where "MWRD" does.
         PutU32(b, l.stringTable + 24, GetU32(b, l.stringTable + 28) - 16);
       },
       kCorrupt, "Address.cas has been corrupted."},
      {"map count beyond its section", [](Bytes& b, auto& l) { PutU32(b, l.urbanizationMap + 16, 0x10000000); },
       kCorrupt, "Address.cas has been corrupted."},
      {"map word count beyond its section", [](Bytes& b, auto& l) { PutU32(b, l.urbanizationMap + 24, 4000); },
       kCorrupt, "Address.cas has been corrupted."},
  };
  for (const DirectoryCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts from a fresh copy, so damage does not pile up. The layout of the intact
    // file still fits, because no case moves existing bytes.
    Bytes bytes = file.written.bytes;
    c.damage(bytes, file.written.layout);
    sample::WrittenFile damaged(file.written, bytes);
    CStringTableFile table(true, false);
    CGenericError error;
    // Opening succeeds even for a damaged file. The contents are first checked by the loaders that
    // LoadAll runs.
    ASSERT_FALSE(table.Open(error, damaged.Location()).IsError());
    const Loaded loaded = LoadAll(table);
    EXPECT_EQ(loaded.error.code, c.code);
    EXPECT_EQ(loaded.error.message, c.message);
    // The multi-word map is loaded last, so it must stay empty whichever step refuses the file.
    EXPECT_EQ(loaded.multiWord.GetCount(), 0);
  }
}

TEST_F(StringTableFileTest, PrefixVersionFiveIsAcceptedAndOperationsNeedAnOpenFile) {
  Bytes bytes = file.written.bytes;
  // Version 5 is the upper limit: the damage cases show that 6 is refused as newer.
  PutU32(bytes, 0, 5);
  sample::WrittenFile five(file.written, bytes);
  CStringTableFile table(true, false);
  CGenericError error;
  std::int32_t count = 0, size = 0;
  // Called before Open on purpose. The refusal leaves the reader usable, as the same object is
  // opened and read next.
  table.ReadDirectory(error, count, size);
  EXPECT_EQ(error.message, "Must Open a file before attempting to read.");
  EXPECT_EQ(error.code, static_cast<std::int32_t>(0x8004040Cu));
  ASSERT_FALSE(table.Open(error, five.Location()).IsError());
  EXPECT_FALSE(table.ReadDirectory(error, count, size).IsError()) << error.message;

  // A null buffer is answered with an error instead of being written to.
  table.LoadStringBlob(error, nullptr);
  EXPECT_EQ(error.message, "Pointer must be allocated before loading string blob.");
  EXPECT_EQ(error.code, static_cast<std::int32_t>(0x80040407u));
}

TEST(NormStringKeyListMapTest, AMapWrittenInDescendingOrderIsSortedOnce) {
  CNormStringKeyListMap map;
  map.Add(Ids({30, 1}), 3);
  EXPECT_TRUE(map.IsSorted());
  // {20} sorts before {30, 1}, so from here on the entries are out of order. Add keeps them as
  // they come and does not sort.
  map.Add(Ids({20}), 2);
  map.Add(Ids({10, 5, 6}), 1);
  map.Add(Ids({-1}), 9);
  EXPECT_FALSE(map.IsSorted());
  EXPECT_EQ(map.GetLongest(), 3);
  std::int32_t id = 0;
  EXPECT_TRUE(map.FindId(Ids({20}), id));  // a scan while unsorted
  EXPECT_EQ(id, 2);

  // The same entries loaded from a file are sorted at the end.
  testkit::ByteWriter w;
  // The layout is the number of entries, then for each entry its id, its word count and its words.
  // Here that makes 4 + 4 * 8 + 7 * 4 = 64 bytes, the size passed to Load.
  w.I32LE(4);
  for (const auto& [entryId, ids] : std::vector<std::pair<int, std::vector<int>>>{
           {3, {30, 1}}, {2, {20}}, {1, {10, 5, 6}}, {9, {-1}}}) {
    w.I32LE(entryId).I32LE(static_cast<std::int32_t>(ids.size()));
    for (const int v : ids) w.I32LE(v);
  }
  testkit::TempDir dir;
  const std::string path = dir.WriteFile("map.bin", w.bytes());
  FileHandling::COstrelCacheFile file;
  ASSERT_FALSE(file.Open(sample::LocationOf(path), FileHandling::kReadAccess).IsError());
  CNormStringKeyListMap loaded;
  loaded.Load(file, w.size());
  EXPECT_TRUE(loaded.IsSorted());
  ASSERT_EQ(loaded.GetCount(), 4);
  // Entries are ordered by their words and not by their ids. The words compare as signed numbers,
  // so {-1} with id 9 comes first and {30, 1} with id 3 last.
  EXPECT_EQ(loaded.GetEntries()[0].id, 9);
  EXPECT_EQ(loaded.GetEntries()[3].id, 3);
  CNormStringKeyList withForms;
  // The second numbers differ from key to key, yet entry 1 is found: a search looks only at the
  // word ids 10, 5 and 6.
  withForms.Add({10, 4});
  withForms.Add({5, 0});
  withForms.Add({6, 255});
  EXPECT_TRUE(loaded.FindId(withForms, id));
  EXPECT_EQ(id, 1);
  EXPECT_FALSE(loaded.FindId(Ids({10, 5}), id));
  EXPECT_EQ(id, -1);
}

TEST(WordIdHelpersTest, OrdinalTextsAndClassBits) {
  const std::pair<int, const char*> ordinals[] = {{1, "1ST"},   {2, "2ND"},   {3, "3RD"},   {4, "4TH"},
                                                  {11, "11TH"}, {12, "12TH"}, {13, "13TH"}, {21, "21ST"},
                                                  {111, "111TH"}, {0, "0TH"}};
  for (const auto& [n, text] : ordinals) {
    std::string out;
    // An ordinal n has the id 1000001 + n, so 1000022 gives "21ST". Numbers ending in 11, 12 or 13
    // take "TH" despite their last digit, as 111 shows.
    EXPECT_TRUE(AddressMatching::DataFiles::NormStringIdToOrdinalText(1000001 + n, out));
    EXPECT_EQ(out, text);
  }
  std::string out;
  // A small id such as 12 stands for the plain number, so it has a number text but no ordinal
  // text.
  EXPECT_FALSE(AddressMatching::DataFiles::NormStringIdToOrdinalText(12, out));
  EXPECT_TRUE(AddressMatching::DataFiles::NormStringIdToNumberText(12, out));
  EXPECT_EQ(out, "12");

  std::uint32_t mask = 1u << 14;
  AddressMatching::DataFiles::SetWordClassBit(mask, 14, false);
  // Class 14 is recorded as bit 7, and the bit 14 that was set beforehand does not survive this
  // call.
  EXPECT_EQ(mask, 1u << 7);
  AddressMatching::DataFiles::SetWordClassBit(mask, 16, true);
  // With true the earlier bit 7 stays, and class 16 adds both bit 9 and bit 16.
  EXPECT_EQ(mask, (1u << 7) | (1u << 9) | (1u << 16));
  AddressMatching::DataFiles::SetWordClassBit(mask, -1, true);
  // A class of -1 empties the mask, even though true is passed.
  EXPECT_EQ(mask, 0u);
  AddressMatching::DataFiles::SetWordClassBit(mask, 40, true);
  // Class 40 lies outside the 32 bits of the mask and sets nothing.
  EXPECT_EQ(mask, 0u);
}

}  // namespace
