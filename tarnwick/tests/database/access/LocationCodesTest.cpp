// Carrier route, county and district codes over side tables written by the
// directory writer: the location word of a street address, the codes of a
// ZIP+4 from the index bytes, range and split tables, the carrier-route
// comparator and the ZIP-move search.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "accessor_fixture.h"
#include "database/access/location_codes.h"
#include "database/open/ams_database.h"
#include "database/open/database_tables.h"
#include "database/open/directory_data.h"
#include "lookup/lookup_options.h"
#include "testing/directory_writer.h"
#include "testing/tempdir.h"

namespace {

using tarnwicktest::DirectoryStateScope;
using tarnwicktest::ImageOf;

// A location word: route type (index into " BCRPDHG") and number, county
// and district.
constexpr std::uint32_t Word(std::uint32_t type, std::uint32_t route, std::uint32_t county, std::uint32_t district) {
  // Route takes bits 0 to 9, county 10 to 19, district from 20 and type from 28. Nothing is
  // masked, so a route or county above 1023 would spill into the next field. Word(2, 2, 8, 6)
  // gives 0x20602002.
  return type << 28 | district << 20 | county << 10 | route;
}

// Each entry has a word of its own, so the word a lookup returns tells which entry it chose. The
// default word answers when no entry of the ZIP applies.
constexpr std::uint32_t kDefaultWord = Word(1, 1, 7, 5);
constexpr std::uint32_t kGenericMain = Word(2, 2, 8, 6), kMainTwelve = Word(3, 3, 9, 62);
constexpr std::uint32_t kOakOdd = Word(4, 4, 1, 1), kOakEven = Word(5, 5, 1, 1);
constexpr std::uint32_t kElmGeneric = Word(6, 6, 1, 1), kElmRanged = Word(7, 7, 1, 1);
constexpr std::uint32_t kPineGeneric = Word(1, 8, 1, 1), kPineRanged = Word(1, 9, 1, 1);
constexpr std::uint32_t kMapleAvenue = Word(2, 10, 1, 1);

// One directory serves most tests here: 15201 has street entries and fixed index bytes, while
// 15202 varies by add-on and needs the range and split tables.
testkit::DirectoryDescription CodesDirectory() {
  testkit::DirectoryDescription d;
  d.states = {{"PA", {{.name = "PITTSBURGH", .zips = {15201}}}}};
  // A key is the street name, its two code digits, then optionally the high and the low number of
  // a range, or a space and the suffix. "ELM12,50,10" is ELM with codes 1 and 2, numbers 10 to 50.
  d.countyRoutes = {{15201,
                     kDefaultWord,
                     {{"ELM00", kElmGeneric},
                      {"ELM12,50,10", kElmRanged},
                      {"MAIN00", kGenericMain},
                      {"MAIN12", kMainTwelve},
                      {"MAPLE00 AVE", kMapleAvenue},
                      {"OAK00,100,1", kOakOdd},
                      {"OAK00,100,2", kOakEven},
                      {"PINE00,100,1", kPineGeneric},
                      {"PINE12,50,10", kPineRanged}}}};
  // County 3 and district 7 are answers in themselves; 255 sends the lookup on to the range
  // tables.
  d.zips = {{.zip = 15201, .streets = testkit::DirectoryStreetData{.bytes = {1}, .county = 3, .district = 7}},
            {.zip = 15202, .streets = testkit::DirectoryStreetData{.bytes = {1}, .county = 255, .district = 255}}};
  // The leading 4 is the code for add-ons outside the groups. The group that repeats 4 stands
  // before the one for 400 to 410 on purpose, since the walk ends there and code 11 is not
  // reached.
  d.districtRanges = {{15202, {4, {{9, {{100, 199}}}, {63, {{200, 299}}}, {4, {{300, 310}}}, {11, {{400, 410}}}}}}};
  d.countyRanges = {{15202, {255, {{2, {{100, 199}}}}}}};
  // A split line gives ZIP, add-on, the code outside the number range, the code inside it, then
  // the low and high number.
  d.splitDistricts = {{15202, 250, 12, 13, "0000000010", "0000000099"}};
  d.splitCounties = {{15202, 500, 5, 6, "A", "Z"}};
  d.splitStates = {{15202, {{1, {{100, 199}}}, {2, {{500, 599}}}}}};
  // Each code is state * 1000 + county, so an expected value such as 2003 shows both the state and
  // the county that were used.
  for (std::uint16_t state = 0; state < 3; ++state)
    for (std::uint16_t county = 0; county < 256; ++county) d.countyCodes.push_back(static_cast<std::uint16_t>(state * 1000 + county));
  // The table ends at 15202, which leaves 15299 beyond it for the out-of-range case.
  d.countiesFromCityState.assign(15203, 0);
  d.countiesFromCityState[15201] = 4;
  d.zipMoves = {{15201, 10, 19, 100}, {15201, 20, 29, 200}, {15202, 1, 5, 300}, {15203, 1, 9, 400}};
  return d;
}

// The written tables in place as the open loads them.
class CodesTables {
 public:
  // Fills the global directoryData, so the tests declare their DirectoryStateScope first; the
  // tables and their temporary folder are then destroyed before that scope ends.
  explicit CodesTables(const testkit::DirectoryDescription& d) {
    const auto files = testkit::DirectoryWriter(d).Files();
    for (const auto& [name, bytes] : files)
      if (name.find(".txt") != std::string::npos) dir_.WriteFile(name, bytes);
    DirectoryData& dd = directoryData;
    // The two loaders below are given paths without the folder, so it has to be set before they
    // run.
    dd.folder = dir_.path();
    AmsDatabase loader(nullptr);
    FileStatusEntry row{};
    loader.LoadNonDeliveryCountyRoutes("\\str\\rlu_nd_county_cd_cr.txt", row);
    loader.LoadZipSplitStates("\\str\\rlu_zip_split_state.txt", row);
    const std::pair<FileImage*, const char*> named[] = {
        {&dd.strrefNdx, "str/strref.ndx"},           {&dd.extCongdistNdx, "str/rlu_ext_congdist.ndx"},
        {&dd.extCongdistBin, "str/rlu_ext_congdist.bin"}, {&dd.extCountyNdx, "str/rlu_ext_county.ndx"},
        {&dd.extCountyBin, "str/rlu_ext_county.bin"}, {&dd.extSplitCongdist, "str/rlu_ext_split_congdist.txt"},
        {&dd.extSplitCounty, "str/rlu_ext_split_county.txt"}, {&dd.extSplitState, "str/rlu_ext_split_state.txt"},
        {&dd.countyCodes, "str/rlu_county_codes.bin"},  {&dd.zipCountyFromCs, "str/rlu_zip_county_from_cs.bin"},
        {&dd.zipmoveNdx, "str/zipmove.ndx"}};
    // The remaining tables skip the disk and come straight from the writer's output; at() throws
    // if the writer made no file of that name.
    for (const auto& [image, name] : named) *image = ImageOf(files.at(name));
    // A split line takes 41 bytes, so the size divided by 41 is the number of whole lines.
    dd.extSplitCongdistCount = dd.extSplitCongdist.size / 41;
    dd.extSplitCountyCount = dd.extSplitCounty.size / 41;
    dd.extSplitStateCount = dd.extSplitState.size / 41;
  }

 private:
  testkit::TempDir dir_;
};

// first and second are the code digits on either side of the name in the lookup's argument list;
// word is the expected location word.
struct StreetCase {
  const char* what;
  const char* name;
  int first, second;
  const char* suffix;
  const char* number;
  std::uint32_t word;
};

TEST(LocationCodesTest, TheLocationWordOfAStreetAddress) {
  const DirectoryStateScope scope;
  const CodesTables tables(CodesDirectory());
  // OAK 58 lies in 1 to 100, but that low is odd, so the walk goes on and 2 to 100 replaces it; 57
  // stops at the first range. ELM 70 takes the generic word, then loses it because 10 to 50 does
  // not fit. PINE 60 fits 1 to 100 first, so the later misfit leaves its word alone.
  const StreetCase cases[] = {
      {"codes 1 and 2 take their own entry", "MAIN", 1, 2, "", "", kMainTwelve},
      {"other codes the generic entry", "MAIN", 3, 4, "", "", kGenericMain},
      {"a range whose low has the number's parity ends the walk", "OAK", 0, 0, "", "57", kOakOdd},
      {"a range of the other parity lets a later one replace it", "OAK", 0, 0, "", "58", kOakEven},
      {"a number above the padded high fits no range", "OAK", 0, 0, "", "1000", kDefaultWord},
      {"a specific range that does not fit resets the generic word", "ELM", 1, 2, "", "70", kDefaultWord},
      {"a specific range that fits", "ELM", 1, 2, "", "20", kElmRanged},
      {"after a fitted range no reset", "PINE", 1, 2, "", "60", kPineGeneric},
      {"the suffix is part of the key", "MAPLE", 1, 2, "AVE", "", kMapleAvenue},
      {"without it the suffixed entry is not the street's", "MAPLE", 1, 2, "", "", kDefaultWord},
      {"a street without entries", "BIRCH", 0, 0, "", "", kDefaultWord},
  };
  for (const StreetCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(AmsDatabase::LookupLocationCodes(15201, c.first, c.name, c.second, c.suffix, c.number), c.word);
  }
  // An unknown ZIP answers 0, not a default word, and the lookup must not insert a node for it
  // into the shared table.
  const std::size_t nodes = LocationRangeTable.size();
  EXPECT_EQ(AmsDatabase::LookupLocationCodes(15299, 0, "MAIN", 0, "", ""), 0u);
  EXPECT_EQ(LocationRangeTable.size(), nodes);
}

TEST(LocationCodesTest, RouteCountyAndDistrictOfTheWord) {
  const DirectoryStateScope scope;
  const CodesTables tables(CodesDirectory());
  std::string route;
  AmsDatabase::FormatCarrierRoute(route, 15201, 3, "MAIN", 4, "", "");
  // Type 2 picks "C" from " BCRPDHG" and route 2 is padded to three digits. The zero word of an
  // unknown ZIP gives a space and "000" in the same way.
  EXPECT_EQ(route, "C002");
  EXPECT_EQ(AmsDatabase::GetAddressCongressionalDistrict(15201, 3, "MAIN", 4, "", ""), 6);
  EXPECT_EQ(AmsDatabase::GetAddressCountyCode(15201, 3, "MAIN", 4, "", ""), 8);
  // District bits 62: district 99, county 999.
  EXPECT_EQ(AmsDatabase::GetAddressCongressionalDistrict(15201, 1, "MAIN", 2, "", ""), 99);
  // The entry's own county is 9, but district bits of 62 override it.
  EXPECT_EQ(AmsDatabase::GetAddressCountyCode(15201, 1, "MAIN", 2, "", ""), 999);
  AmsDatabase::FormatCarrierRoute(route, 15299, 0, "MAIN", 0, "", "");
  EXPECT_EQ(route, " 000");
}

TEST(LocationCodesTest, TheDistrictOfAZipPlusFour) {
  const DirectoryStateScope scope;
  const CodesTables tables(CodesDirectory());
  // For 15202, add-on 150 falls in the group of code 9 and 400 in none before the walk ends,
  // giving 4. Add-on 250 gives code 63, which the split line settles: 50 is within 10 to 99 and
  // gets 13, 500 is outside and gets 12. Add-on 0 has no district, -1.
  const struct {
    std::int32_t zip, addon;
    const char* number;
    std::int16_t district;
  } cases[] = {
      {15201, 0, "", 7},      {15201, 150, "", 7},    // the index byte, whatever the add-on
      {15202, 0, "", -1},     {15202, 150, "", 9},    {15202, 400, "", 4},
      {15202, 250, "50", 13}, {15202, 250, "500", 12},  // code 63: the split table
      {15202, 405, "", 4},    // a group of the current code ends the walk
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.zip << "-" << c.addon << " " << c.number);
    EXPECT_EQ(AmsDatabase::GetCongressionalDistrict(c.zip, c.addon, c.number), c.district);
  }
  EXPECT_EQ(AmsDatabase::ResolveSplitDistrict(15202, 250, 63, "50"), 13);
  // Only code 63 asks the split table; another code is returned as it came.
  EXPECT_EQ(AmsDatabase::ResolveSplitDistrict(15202, 250, 8, "50"), 8);
}

TEST(LocationCodesTest, TheCountyOfAZipPlusFour) {
  const DirectoryStateScope scope;
  const CodesTables tables(CodesDirectory());
  // A split state replaces the caller's state: 150 lies in the range of state 1, so county 2
  // becomes 1002 although the caller passed 0. Add-on 800 is in no state range and keeps the
  // caller's 1. A state of -1 answers 0.
  const struct {
    std::int32_t zip, addon, state;
    const char* number;
    std::int16_t county;
  } cases[] = {
      {15201, 150, 0, "", 3},       {15201, 150, 2, "", 2003},   // the index byte in the caller's state
      {15202, 150, 0, "", 1002},    // county range 2, split state 1
      {15202, 500, 0, "B", 2006},   // county 255: the split line's code; split state 2
      {15202, 500, 0, "12A", 2005}, // outside the split line's range: its default
      {15202, 800, 1, "", 1000 + 255},  // no split line of the key: 255
      {15201, 150, -1, "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.zip << "-" << c.addon << " " << c.number);
    EXPECT_EQ(AmsDatabase::GetCountyCode(c.zip, c.addon, c.state, c.number), c.county);
  }
  EXPECT_EQ(AmsDatabase::GetCityStateCountyCode(15201, 1), 1004);
  EXPECT_EQ(AmsDatabase::GetCityStateCountyCode(15299, 1), 0);
}

TEST(LocationCodesTest, WithoutRangeTablesAVaryingZipAnswersNeutrally) {
  const DirectoryStateScope scope;
  const CodesTables tables(CodesDirectory());
  // For districts the index goes and for counties the data, so losing either half of a pair is
  // enough for the neutral answer.
  directoryData.extCongdistNdx.Reset();
  directoryData.extCountyBin.Reset();
  directoryData.extSplitCongdist.Reset();
  EXPECT_EQ(AmsDatabase::GetCongressionalDistrict(15202, 150, ""), -1);
  EXPECT_EQ(AmsDatabase::GetCountyCode(15202, 150, 0, ""), 0);
  EXPECT_EQ(AmsDatabase::ResolveSplitDistrict(15202, 250, 63, "50"), 0);
  // 15201 still answers, as its district comes from the index byte and needs no range table.
  EXPECT_EQ(AmsDatabase::GetCongressionalDistrict(15201, 150, ""), 7);
}

TEST(LocationCodesTest, SplitNumbersAreAlignedByTheirKind) {
  testkit::DirectoryDescription d;
  // Two lines share one key, the first with a numeric range and the second with a mixed one.
  // Compared as plain text, "12" would sort above "0000000020", so it must be aligned before it
  // can fall within 10 to 20.
  d.splitDistricts = {{15202, 1, 1, 2, "0000000010", "0000000020"}, {15202, 1, 1, 3, "12A", "12Z"}};
  const testkit::ByteVector table = testkit::DirectoryWriter(d).Files().at("str/rlu_ext_split_congdist.txt");
  EXPECT_EQ(LookupSplitCode(15202, 1, table, 2, "12"), 2);
  EXPECT_EQ(LookupSplitCode(15202, 1, table, 2, "12B"), 3);
  // A key that is present but whose ranges do not fit gives the default 1; a key without a line
  // gives 255.
  EXPECT_EQ(LookupSplitCode(15202, 1, table, 2, "99"), 1);
  EXPECT_EQ(LookupSplitCode(15201, 1, table, 2, "12"), 255);
  EXPECT_EQ(LookupSplitCode(15202, 1, {}, 0, "12"), 255);
  // A line count beyond the table reads no further than the table.
  EXPECT_EQ(LookupSplitCode(15202, 1, testkit::ByteVector(table.begin(), table.begin() + 41), 2, "12B"), 1);
}

TEST(LocationCodesTest, ZipMoveRangesAreFoundByKeyAndNumber) {
  const DirectoryStateScope scope;
  const CodesTables tables(CodesDirectory());
  const struct {
    std::int32_t key, number, value, low;
  } cases[] = {{15201, 15, 100, 10}, {15201, 25, 200, 20}, {15202, 3, 300, 1},
               {15203, 9, 400, 1},   {15201, 30, -1, -7},  {15200, 1, -1, -7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.key << " " << c.number);
    // A miss must write -1 to value and leave low alone, which the -7 shows.
    std::int32_t value = 0, low = -7;
    AmsDatabase::FindZipMoveRange(c.key, c.number, value, low);
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(low, c.low);
  }
  // A table with a single range is the smallest search, with no neighbour to compare against.
  testkit::DirectoryDescription single;
  single.zipMoves = {{15201, 10, 19, 100}};
  directoryData.zipmoveNdx = ImageOf(testkit::DirectoryWriter(single).Files().at("str/zipmove.ndx"));
  std::int32_t value = 0, low = 0;
  AmsDatabase::FindZipMoveRange(15201, 12, value, low);
  EXPECT_EQ(value, 100);
  EXPECT_EQ(low, 10);
}

TEST(LocationCodesTest, TheRouteComparatorOrdersAKeyAgainstARange) {
  const DirectoryStateScope scope;
  for (const bool little : {false, true}) {
    lookupOptions.Set(Option::kLittleEndianWords, little ? 1 : 0);
    // The low bound 100 and the high bound 200 are laid out in the byte order under test, so both
    // passes expect the same results.
    const std::uint8_t entry[8] = {static_cast<std::uint8_t>(little ? 100 : 0), static_cast<std::uint8_t>(little ? 0 : 100),
                                   static_cast<std::uint8_t>(little ? 200 : 0), static_cast<std::uint8_t>(little ? 0 : 200),
                                   0, 0, 0, 0};
    // Both bounds belong to the range. Outside it the result is the key minus the low bound on
    // either side: 50 - 100 = -50 and 250 - 100 = 150.
    for (const auto& [key, order] : {std::pair<std::int16_t, int>{150, 0}, {100, 0}, {200, 0}, {50, -50}, {250, 150}}) {
      SCOPED_TRACE(testing::Message() << little << " " << key);
      EXPECT_EQ(CompareCarrierRouteRange(&key, entry), order);
    }
  }
  lookupOptions.Set(Option::kLittleEndianWords, 0);
}

}  // namespace
