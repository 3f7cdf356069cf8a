// The ZIP, city, state, SCF and trailer accessors over written directories.
#include <gtest/gtest.h>

#include <vector>

#include "accessor_fixture.h"
#include "database/access/directory_accessors.h"
#include "database/access/packed_code.h"
#include "database/access/zip_index_list.h"

namespace tarnwicktest {
namespace {

using testkit::DirectoryCity;
using testkit::DirectoryDescription;

// Reads the list through its iterators and keeps their order, so the tests can compare it with a
// plain vector.
std::vector<std::int32_t> ZipsOf(ZipIndexList& list) {
  std::vector<std::int32_t> zips;
  for (auto it = list.Begin(); it != list.End(); ++it) zips.push_back(it->Zip());
  return zips;
}

// Cities of every kind of run: several hundreds with ZIP Codes 96-99, a
// single ZIP Code, sixteen hundreds without an end, a single ZIP Code 0.
DirectoryDescription Cities() {
  // Many expected numbers below come from this one description, so a change here moves them. PA is
  // state 0 with cities 0 to 3, NY is state 1 with ALBANY as its city 0.
  DirectoryDescription d;
  std::vector<std::int32_t> sixteen;
  // One ZIP Code in each of sixteen consecutive hundreds: 16007, 16107 and so on up to 17507.
  for (int h = 0; h < 16; ++h) sixteen.push_back(16000 + 100 * h + 7);
  // PITTSBURGH and ALBANY share the four key bytes 1, 2, 3, 4 on purpose of the key search below:
  // only their flags, 5 and 6, tell them apart.
  d.states = {{"PA",
               {{.name = "PITTSBURGH", .zips = {15201, 15296, 15299, 15301}, .key = {1, 2, 3, 4}, .flags = 0x5,
                 .segments = {{0x12345, {15201}}, {0x54321, {15301}}}},
                {.name = "ERIE", .singleValue = 16501, .key = {9, 9, 9, 9}},
                {.name = "LONGRUN", .zips = sixteen, .runEnds = false},
                {.name = "NOWHERE", .singleValue = 0}}},
              {"NY", {{.name = "ALBANY", .zips = {12201}, .key = {1, 2, 3, 4}, .flags = 0x6}}}};
  // Each city of a ZIP Code is given as state, city, linked city and a flag. {0, 2, 3, 0} is thus
  // city 2 of PA, linked to city 3. The flags value 0x50 holds both bits, 0x40 and 0x10, that the
  // flag accessors ask for.
  d.zips = {{.zip = 15201, .cities = {{0, 0, 0, 0}, {0, 1, 0, 1}}, .flags = 0x50},
            {.zip = 15202, .cities = {{0, 0, 1, 0}, {0, 2, 3, 0}}},
            {.zip = 15203, .cities = {{1, 0, 0, 0}, {0, 0, 0, 0}}},
            {.zip = 15204, .cities = {{0, 0, 2, 0}, {0, 2, 0, 0}}, .onFile = false, .carrierRouteFlag = false},
            {.zip = 15205, .noCityEntries = true},
            {.zip = 12201, .cities = {{1, 0, 0, 0}}}};
  // The first number behind each SCF is its count, which is independent of how many bytes follow.
  // The bytes lie one after another, so those of 153 start at offset 3.
  d.scfs = {{152, 0x9, {1, 0xFF, 3}}, {153, 0x2, {4, 5}}};
  d.trailerMarks = {{0, 1}, {4095, 2}};
  d.zipData = {{15201, {7, 8, 9}}, {15202, {10}}};
  return d;
}

TEST(ZipCityAccessorsTest, CitiesAnswerTheirZipCodesFromTheirRuns) {
  const WrittenImages images(Cities());
  // The accessors take no directory argument; they read the shared directory data that this object
  // fills, so it has to exist before the first call and outlive the last.
  struct Case {
    int city, state;
    // The value CollectCityZips returns, not the number of ZIP Codes. For the run without an end
    // it is -1 although the sixteen ZIP Codes read up to there are in the list, so a caller must
    // not take -1 for an empty list.
    std::int32_t lowest, highest, collected;
    std::vector<std::int32_t> zips;
  };
  std::vector<std::int32_t> sixteen;
  for (int h = 0; h < 16; ++h) sixteen.push_back(16000 + 100 * h + 7);
  const Case cases[] = {
      {0, 0, 15201, 15301, 1, {15201, 15296, 15299, 15301}},
      {1, 0, 16501, 16501, 1, {16501}},
      {2, 0, 16007, -1, -1, sixteen},
      {3, 0, -1, -1, -1, {}},
      {0, 1, 12201, 12201, 1, {12201}},
      {7, 3, -1, -1, -1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.city * 10 + c.state);
    EXPECT_EQ(AmsDatabase::GetLowestCityZip(c.city, c.state), c.lowest);
    EXPECT_EQ(AmsDatabase::GetHighestCityZip(c.city, c.state), c.highest);
    ZipIndexList list;
    EXPECT_EQ(AmsDatabase::CollectCityZips(list, c.city, c.state), c.collected);
    EXPECT_EQ(ZipsOf(list), c.zips);
  }
  // Starting from a pointer that is not null shows that the call itself resets it for a city with
  // a single ZIP Code.
  const std::uint8_t* block = reinterpret_cast<const std::uint8_t*>(1);
  EXPECT_EQ(AmsDatabase::GetCityZipBlocks(1, 0, &block), 16501);
  EXPECT_EQ(block, nullptr);
  EXPECT_EQ(AmsDatabase::GetCityZipBlocks(3, 0, &block), -1);
  // Three kinds of answer: the ZIP Code itself for a single one, -1 for none, and 0 when the ZIP
  // Codes have to be read from the blocks.
  EXPECT_EQ(AmsDatabase::GetCityZipBlocks(0, 0, &block), 0);
  ASSERT_NE(block, nullptr);
  // A block covers one hundred, numbered by the ZIP Code without its last two digits: 15201 lies
  // in 152.
  EXPECT_EQ(ViewZipBlock(block).hundred, 152);
}

TEST(ZipCityAccessorsTest, TheLowNibbleOfByteTwelveNeverYieldsAZipCode) {
  ZipIndexList list;
  ZipBlockView view;
  view.hundred = 152;
  // A hundred needs 100 bits: 96 fill bytes 0 to 11, and the high nibble of byte 12 holds the last
  // four, here 15296 to 15299.
  view.bits[12] = 0xF0;
  AmsDatabase::AppendBlockZips(view, list);
  EXPECT_EQ(ZipsOf(list), (std::vector<std::int32_t>{15296, 15297, 15298, 15299}));
  // The low nibble of byte 12 belongs to the hundred. Of its F only the two lowest bits count,
  // giving 3 * 256 + 152 = 920, and the view must keep just 0x80 of that byte as ZIP bits.
  const std::uint8_t raw[14] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x8F, 0x98};
  EXPECT_EQ(ViewZipBlock(raw).bits[12], 0x80);
  EXPECT_EQ(ViewZipBlock(raw).hundred, 3 * 256 + 0x98);
}

TEST(ZipCityAccessorsTest, CityEntriesKeysAndCounts) {
  const WrittenImages images(Cities());
  EXPECT_EQ(AmsDatabase::GetStateCount(), 2);
  EXPECT_EQ(GetCityCount(0), 4);
  EXPECT_EQ(GetCityCount(1), 1);
  EXPECT_EQ(AmsDatabase::GetCityEntry(-1, 0), nullptr);
  EXPECT_EQ(AmsDatabase::GetCityEntry(0, -1), nullptr);
  EXPECT_EQ(AmsDatabase::GetStateCityBlock(-1), nullptr);
  ASSERT_NE(AmsDatabase::GetStateCityBlock(0), nullptr);
  // The filler makes a byte that was not written stand out. The fifth key byte carries the low
  // four flag bits in its high nibble, so flags 5 give 0x50.
  std::uint8_t key[5] = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
  AmsDatabase::GetEntryKey(0, 0, key);
  EXPECT_EQ(std::vector<std::uint8_t>(key, key + 5), (std::vector<std::uint8_t>{1, 2, 3, 4, 0x50}));
  // For a state that does not exist the buffer is left as it was, so callers have to set it
  // beforehand.
  std::uint8_t untouched[5] = {7, 7, 7, 7, 7};
  AmsDatabase::GetEntryKey(0, 5, untouched);
  EXPECT_EQ(untouched[0], 7);
  DecodedCityEntry decoded;
  AmsDatabase::DecodeCityEntry(decoded, AmsDatabase::GetCityEntry(1, 0));
  EXPECT_EQ(decoded.singleZip, 16501);
  EXPECT_EQ(decoded.firstBlock, -1);
  // Bytes 09 09 09 09 09: codes 2, 16, 36, 9, 2, 16, each below 48 read as
  // code + 64.
  EXPECT_EQ(std::string(decoded.key, 6), std::string("BPdIBP"));
}

TEST(ZipCityAccessorsTest, ZipWordsAndTheirEntries) {
  const WrittenImages images(Cities());
  EXPECT_EQ(AmsDatabase::IsZipOnFile(15201), 1);
  EXPECT_EQ(AmsDatabase::IsZipOnFile(15204), 0);
  EXPECT_EQ(AmsDatabase::IsZipOnFile(99999), 0);
  EXPECT_EQ(IsZipFlag40(15201), 1);
  EXPECT_EQ(IsZipFlag10(15201), 1);
  EXPECT_EQ(IsZipFlag40(15202), 0);
  EXPECT_EQ(HasZipEntry(15201), 1);
  EXPECT_EQ(HasZipEntry(15205), 0);
  // ZIP Codes the directory does not describe: their words are empty.
  EXPECT_EQ(HasZipEntry(15209), 0);
  EXPECT_EQ(HasZipEntry(99999), 0);
  // 0 means a ZIP Code in range without entries, -1 one that is out of range.
  EXPECT_EQ(HasZipEntry(100000), -1);
  EXPECT_EQ(AmsDatabase::ZipHasCity(1, 0, 15201), 1);
  EXPECT_EQ(AmsDatabase::ZipHasCity(3, 0, 15202), 1);  // as a link
  EXPECT_EQ(AmsDatabase::ZipHasCity(1, 1, 15201), 0);
  EXPECT_EQ(AmsDatabase::ZipCityHasFlag40(1, 0, 15201), 1);
  EXPECT_EQ(AmsDatabase::ZipCityHasFlag40(0, 0, 15201), 0);
  EXPECT_EQ(AmsDatabase::ZipCityHasFlag40(-1, 0, 15201), 0);
  EXPECT_EQ(AmsDatabase::GetZipLinkState(15203, 0), 1);
  EXPECT_EQ(AmsDatabase::GetZipLinkState(15203, 5), -1);
  std::int32_t city = -9, state = -9;
  // 15203 lists ALBANY and PITTSBURGH, whose first four key bytes agree, so 0x60 in the fifth byte
  // has to pick ALBANY. The key ending in 0x70 below matches neither.
  const std::uint8_t albany[5] = {1, 2, 3, 4, 0x60};
  EXPECT_EQ(AmsDatabase::FindZipCityByKey(15203, albany, &city, &state), 0);
  EXPECT_EQ(city, 0);
  EXPECT_EQ(state, 1);
  const std::uint8_t none[5] = {1, 2, 3, 4, 0x70};
  EXPECT_EQ(AmsDatabase::FindZipCityByKey(15203, none, &city, &state), -1);
}

TEST(ZipCityAccessorsTest, OptionZeroAnswersOnFileFromTheZipList) {
  const WrittenImages images(Cities(), {Option::kPartialDirectory});
  // 15204's word says not on file; the writer lists only ZIP Codes on file,
  // so list one by hand: the list answers alone.
  EXPECT_EQ(AmsDatabase::IsZipOnFile(15201), 1);
  EXPECT_EQ(AmsDatabase::IsZipOnFile(15204), 0);
  EXPECT_EQ(AmsDatabase::IsZipOnFile(15206), 0);
  std::int32_t count = -1;
  const std::uint8_t* words = AmsDatabase::FindZipDataRecord(15201, &count);
  ASSERT_NE(words, nullptr);
  EXPECT_EQ(count, 3);
  // Each word takes four bytes, so the second value, 8, starts at byte 4.
  EXPECT_EQ(words[4], 8);
  EXPECT_EQ(AmsDatabase::FindZipDataRecord(15202, &count)[0], 10);
  EXPECT_EQ(AmsDatabase::FindZipDataRecord(15203, &count), nullptr);
  // The count is set to 0 when nothing is found; otherwise the 1 of the call before would remain.
  EXPECT_EQ(count, 0);
  EXPECT_EQ(AmsDatabase::GetZipCarrierRouteFlag(15201), 1);
  EXPECT_EQ(AmsDatabase::GetZipCarrierRouteFlag(15204), 0);
}

TEST(ZipCityAccessorsTest, TheZipListOverridesTheWordsOnFileBit) {
  DirectoryDescription d = Cities();
  // Entry 0 is 15201. The change must come before the images are written, because the writer makes
  // the ZIP list from this mark.
  d.zips[0].onFile = false;  // not listed, though its word...
  WrittenImages images(d, {Option::kFirmNamesStreamed});
  // ...is patched on file: the list still answers.
  directoryData.outZip.bytes[32 + 4 * 15201] |= 0x80;
  EXPECT_EQ(AmsDatabase::IsZipOnFile(15201), 0);
  // With the option off the list is no longer asked, and the patched bit in the word decides.
  lookupOptions.Set(Option::kFirmNamesStreamed, 0);
  EXPECT_EQ(AmsDatabase::IsZipOnFile(15201), 1);
}

TEST(ZipCityAccessorsTest, WithoutOptionZeroTheRouteFlagComesFromTheRouteIndex) {
  const WrittenImages images(Cities());
  EXPECT_EQ(AmsDatabase::GetZipCarrierRouteFlag(15201), 1);
  EXPECT_EQ(AmsDatabase::GetZipCarrierRouteFlag(15204), 0);
  std::int32_t count = -1;
  // The description does hold data for 15201, but without the option the search answers null and
  // still resets the count.
  EXPECT_EQ(AmsDatabase::FindZipDataRecord(15201, &count), nullptr);
  EXPECT_EQ(count, 0);
}

// ZIP Code 0 is no ZIP Code, whatever word the directory holds at its
// place: every accessor answers as for one beyond 99999.
TEST(ZipCityAccessorsTest, ZipCodeZeroIsNone) {
  DirectoryDescription d = Cities();
  // The entry is given a city and both flags so that an accessor which did read the word would
  // answer something other than none.
  d.zips.push_back({.zip = 0, .cities = {{0, 0, 0, 0}}, .flags = 0x50});
  const WrittenImages images(d);
  for (const std::int32_t zip : {0, 100000}) {
    SCOPED_TRACE(zip);
    EXPECT_EQ(AmsDatabase::IsZipOnFile(zip), 0);
    EXPECT_EQ(IsZipFlag40(zip), 0);
    EXPECT_EQ(IsZipFlag10(zip), 0);
    EXPECT_EQ(HasZipEntry(zip), -1);
    RecordLocator records[10];
    EXPECT_EQ(AmsDatabase::GetZipCities(zip, kAnyState, records, 10), -2);
  }
}

TEST(ZipCityAccessorsTest, CitiesOfAZip) {
  const WrittenImages images(Cities());
  struct Case {
    std::int32_t zip, filter, capacity, result;
    std::vector<std::pair<std::int32_t, std::int32_t>> records;
  };
  // The result is a count or a negative code, and -2 does not always mean empty: for 15203, whose
  // cities lie in two states, one record is filled even so. Too little room for the cities gives
  // -1.
  const Case cases[] = {
      {15201, kAnyState, 10, 2, {{0, 0}, {1, 0}}},
      {15201, 0, 10, 2, {{0, 0}, {1, 0}}},
      {15201, kAnyState, 1, -1, {}},
      {15203, kAnyState, 10, -2, {{0, 1}}},
      {15203, 0, 10, 1, {{0, 1}}},  // record 0 from the first entry, whatever the filter
      {15203, 5, 10, -1, {}},
      {15205, kAnyState, 10, 0, {}},
      {100000, kAnyState, 10, -2, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zip * 1000 + c.filter);
    RecordLocator records[10];
    EXPECT_EQ(AmsDatabase::GetZipCities(c.zip, c.filter, records, c.capacity), c.result);
    // Only the records listed in the case are compared; what lies behind them is not part of the
    // promise.
    for (std::size_t i = 0; i < c.records.size(); ++i) {
      EXPECT_EQ(records[i].CityEntry(), c.records[i].first);
      EXPECT_EQ(records[i].StateIndex(), c.records[i].second);
    }
  }
}

// A given city that is listed for the ZIP Code answers with its link: city 2 in 15202 gives 3.
// Otherwise the links must agree. In 15204 the first entry links to city 2, which is itself the
// second entry and links on to 0, so 0 is the answer.
TEST(ZipCityAccessorsTest, ResolvingTheLastLineCity) {
  const WrittenImages images(Cities());
  struct Case {
    std::int32_t city, stateIn, zip, result, stateOut;
  };
  const Case cases[] = {
      {-1, -1, 15201, 0, 0},   // both entries link to city 0
      {-1, -1, 15202, -1, 0},  // links 1 and 3 resolve differently
      {2, 0, 15202, 3, 0},
      {5, 0, 15202, -1, 0},
      {-1, -1, 15203, -1, 1},  // the last entry's state differs
      {-1, -1, 15204, 0, 0},   // the second entry's city is the candidate: its link wins
      {-1, -1, 100000, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zip * 10 + c.city);
    // The state is passed by reference and overwritten, so each case works on its own copy.
    std::int32_t state = c.stateIn;
    EXPECT_EQ(AmsDatabase::ResolveZipCity(c.city, state, c.zip), c.result);
    EXPECT_EQ(state, c.stateOut);
    EXPECT_EQ(AmsDatabase::ResolveZipCityArgs(c.city, c.stateOut, c.zip), c.stateOut < 0 ? -1 : c.result);
  }
}

TEST(ZipCityAccessorsTest, CityZipGroups) {
  const WrittenImages images(Cities());
  const std::uint8_t* block = nullptr;
  std::int32_t value = -1;
  // Group 1 is the second segment of PITTSBURGH, the one with 15301. Asking for group 2, one past
  // the last, answers 1 with value 0, which ends a loop over the groups and is no error.
  EXPECT_EQ(GetCityZipGroup(0, 0, &block, 1, &value), 0);
  EXPECT_EQ(value, 0x54321);
  EXPECT_EQ(ViewZipBlock(block).hundred, 153);
  EXPECT_EQ(GetCityZipGroup(0, 0, &block, 2, &value), 1);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(GetCityZipGroup(0, 0, &block, 0, nullptr), 0);
  EXPECT_EQ(GetCityZipGroup(4, 0, &block, 0, &value), -6);
  EXPECT_EQ(GetCityZipGroup(0, -1, &block, 0, &value), -1);
  // This spoils the shared data for every later group call, so it has to stay last in the test.
  directoryData.sections.segmentArea = 0;
  EXPECT_EQ(GetCityZipGroup(0, 0, &block, 0, &value), -5);
}

TEST(ZipCityAccessorsTest, ScfTableAndTrailerMarks) {
  const WrittenImages images(Cities());
  EXPECT_EQ(AmsDatabase::GetScfInfoCount(152), 9);
  EXPECT_EQ(AmsDatabase::GetScfInfoOffset(152), 0);
  EXPECT_EQ(AmsDatabase::GetScfInfoOffset(153), 3);
  // The byte 0xFF comes back as -1: the information bytes are read as signed.
  EXPECT_EQ(AmsDatabase::GetScfInfoByte(0, 1), -1);
  EXPECT_EQ(AmsDatabase::GetScfInfoByte(3, 1), 5);
  EXPECT_EQ(AmsDatabase::GetScfInfoCount(1000), 0);
  EXPECT_EQ(AmsDatabase::GetTrailerMark(0), 1);
  EXPECT_EQ(AmsDatabase::GetTrailerMark(4095), 2);
  // Marks exist for 0 to 4095; a number on either side of that range answers 0 like one without a
  // mark.
  EXPECT_EQ(AmsDatabase::GetTrailerMark(4096), 0);
  EXPECT_EQ(AmsDatabase::GetTrailerMark(-1), 0);
}

// Every answer of the state, city, ZIP and SCF accessors, in one list.
std::vector<std::int64_t> AllAnswers() {
  std::vector<std::int64_t> a;
  for (int s = 0; s < 2; ++s) {
    a.push_back(GetCityCount(s));
    for (int c = 0; c < 4; ++c) {
      a.push_back(AmsDatabase::GetLowestCityZip(c, s));
      a.push_back(AmsDatabase::GetHighestCityZip(c, s));
      std::int32_t value = 0;
      for (int j = 0; j < 3; ++j) a.push_back(GetCityZipGroup(c, s, nullptr, j, &value) * 1000000 + value);
    }
  }
  for (const std::int32_t zip : {15201, 15202, 15203, 15204, 15205, 12201}) {
    // The state is reset for every ZIP Code, because the call overwrites it and a leftover would
    // steer the next answer.
    std::int32_t state = -1;
    a.push_back(AmsDatabase::ResolveZipCity(-1, state, zip));
    a.push_back(state);
    RecordLocator records[4];
    a.push_back(AmsDatabase::GetZipCities(zip, kAnyState, records, 4));
    a.push_back(records[0].CityEntry());
  }
  // 154 is not described, so an SCF without data is compared as well.
  for (const int scf : {152, 153, 154}) {
    a.push_back(AmsDatabase::GetScfInfoCount(scf));
    a.push_back(AmsDatabase::GetScfInfoOffset(scf));
  }
  return a;
}

TEST(ZipCityAccessorsTest, TheLittleEndianTwinAnswersAlike) {
  std::vector<std::int64_t> bigEndian;
  {
    // The inner block ends the life of the first images before the twin is written, as both use
    // the same shared directory data.
    const WrittenImages images(Cities());
    bigEndian = AllAnswers();
  }
  DirectoryDescription twin = Cities();
  twin.littleEndianWords = true;
  // The option must match the byte order of the images: the description decides how words are
  // written, the option how they are read.
  const WrittenImages images(twin, {Option::kLittleEndianWords});
  // If the twin were not mapped, comparing answers would say nothing about byte order, so the test
  // stops here.
  ASSERT_TRUE(directoryData.sections.mapped);
  EXPECT_EQ(AllAnswers(), bigEndian);
  EXPECT_EQ(GetCityCount(0), 4);  // read at offset 28
  EXPECT_EQ(AmsDatabase::GetScfInfoCount(152), 9);
}

// Offsets and counts read from the images lead outside them: each answers
// the accessor's none.
TEST(ZipCityAccessorsTest, ValuesLeadingOutsideTheImagesAnswerNone) {
  WrittenImages images(Cities());
  // State rows are 44 bytes long, so the patches at + 44 hit the second state and leave the first
  // usable for the group check at the end.
  const std::uint32_t stateTable = directoryData.sections.stateTable;
  std::uint8_t* ndx = directoryData.outNdx.bytes.get();
  // The second state's city entries far past out.bin.
  ndx[stateTable + 44 + 22] = 0x7F;
  EXPECT_EQ(AmsDatabase::GetCityEntry(0, 1), nullptr);
  EXPECT_EQ(AmsDatabase::GetLowestCityZip(0, 1), -1);
  ZipIndexList list;
  EXPECT_EQ(AmsDatabase::CollectCityZips(list, 0, 1), -1);
  // Its city-name block past out.chr.
  ndx[stateTable + 44 + 14] = 0x7F;
  EXPECT_EQ(AmsDatabase::GetStateCityBlock(1), nullptr);
  // A ZIP word whose entries lie past out.zip.
  std::uint8_t* word = directoryData.outZip.bytes.get() + 32 + 4 * 15201;
  // Sets the low bits of the word to 0x3FFF0 and leaves byte 0 alone, so the ZIP Code stays on
  // file and only the place of its entries is wrong.
  word[1] |= 0x03;
  word[2] = 0xFF;
  word[3] = 0xF0;
  RecordLocator records[4];
  EXPECT_EQ(AmsDatabase::GetZipCities(15201, kAnyState, records, 4), -2);
  std::int32_t state = -1;
  EXPECT_EQ(AmsDatabase::ResolveZipCity(-1, state, 15201), -1);
  // City 0 did belong to 15201 before the patch, so 0 shows that the entries are no longer read.
  EXPECT_EQ(AmsDatabase::ZipHasCity(0, 0, 15201), 0);
  // An SCF's information offset past out.bin.
  EXPECT_EQ(AmsDatabase::GetScfInfoByte(0x0FFF, 0x7FFFFFFF), 0);
  // A group-record number past out.bin.
  const std::uint32_t groups = ReadBigEndian(directoryData.outNdx.View(), stateTable + 36, 4);
  // The words are big-endian, so 0xFF in the first byte makes the number far too large for the
  // image.
  directoryData.outBin.bytes[groups + 4 * 3] = 0xFF;  // the first reference of state 0
  const std::uint8_t* block = nullptr;
  EXPECT_EQ(GetCityZipGroup(0, 0, &block, 0, nullptr), -1);
  EXPECT_EQ(block, nullptr);
}

}  // namespace
}  // namespace tarnwicktest
