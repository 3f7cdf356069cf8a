// The city names of a lookup result, decoded from the city-name blocks of a
// written directory, with and without the city-name index.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "accessor_fixture.h"
#include "database/open/database_tables.h"
#include "database/open/directory_hooks.h"
#include "lookup/lookup_options.h"
#include "lookup/lookup_result.h"
#include "lookup_fixtures.h"
#include "support/fixed_text.h"

namespace tarnwicktest {
namespace {

// Thirty-two characters, one more than a 32-byte field can hold beside its terminator, so a stored
// copy must end in "HEIGHTS EAS".
constexpr const char* kLongName = "SOUTH SAN FRANCISCO HEIGHTS EAST";

// The tests address these cities by position within state 0: PITTSBURGH is 0, ERIE is 1 and the
// long name is 2. Reordering them breaks those numbers and the name offset worked out further
// down. Only 15201 has a ZIP entry, which the tests of ZIPs without a city rely on.
testkit::DirectoryDescription NamedCities() {
  testkit::DirectoryDescription d;
  d.states = {{"PA",
               {{.name = "PITTSBURGH", .zips = {15201}, .key = {1, 2, 3, 4}},
                {.name = "ERIE", .singleValue = 16501, .key = {9, 9, 9, 9}},
                {.name = kLongName, .singleValue = 16502, .key = {9, 9, 9, 8}}}}};
  d.zips = {{.zip = 15201, .cities = {{0, 0, 0, 0}}}};
  return d;
}

class LookupResultCityNamesTest : public ::testing::TestWithParam<bool> {
 protected:
  LookupResultCityNamesTest() {
    // Member initializers run before this body, so the images are already written when the option
    // is set; the option is there for the decoding in the tests.
    if (GetParam()) lookupOptions.Set(Option::kCompactLists, 1);
  }
  // Declared ahead of the images, so it is constructed before them and destroyed after them.
  SavedOptions saved_;
  WrittenImages images_{NamedCities()};
};

// The last argument of SetCityFromRecord decides whether cityNameCopy is filled too. ERIE is read
// first with false, while the copy is still empty, so a stray write would show. The second form
// and its flag stay untouched because namesWanted is not set here.
TEST_P(LookupResultCityNamesTest, ACityRecordGivesTheNamesAndTheirCopies) {
  LookupResult result{LookupOptions{}};
  EXPECT_EQ(result.SetCityFromRecord(1, 0, false), 1);
  EXPECT_EQ(FixedText(result.cityName), "ERIE");
  EXPECT_TRUE(FixedText(result.cityNameCopy).empty());
  EXPECT_EQ(result.SetCityFromRecord(0, 0, true), 1);
  EXPECT_EQ(FixedText(result.cityName), "PITTSBURGH");
  EXPECT_EQ(FixedText(result.cityNameCopy), "PITTSBURGH");
  EXPECT_TRUE(FixedText(result.cityNameAlt).empty());
  EXPECT_EQ(result.cityFlags[LookupResult::kCityNameAltChanged], 0);
}

TEST_P(LookupResultCityNamesTest, WithNamesWantedTheSecondFormIsKeptUntilItChanges) {
  LookupResult result{LookupOptions{}};
  result.namesWanted = 1;
  EXPECT_EQ(result.SetCityFromRecord(1, 0, true), 1);
  EXPECT_EQ(FixedText(result.cityNameAlt), "ERIE");
  EXPECT_EQ(FixedText(result.cityNameAltCopy), "ERIE");
  EXPECT_EQ(FixedText(result.cityNameCopy), "ERIE");
  EXPECT_EQ(result.cityFlags[LookupResult::kCityNameAltChanged], 1);
  // Resetting the flag and planting "OLD" makes the repeated call observable: the second form is
  // already "ERIE", so the flag stays 0 and the copy is not refreshed, although cityName still
  // reads "ERIE".
  result.cityFlags[LookupResult::kCityNameAltChanged] = 0;
  SetFixedText(result.cityNameCopy, "OLD");
  EXPECT_EQ(result.SetCityFromRecord(1, 0, true), 1);
  EXPECT_EQ(result.cityFlags[LookupResult::kCityNameAltChanged], 0);
  EXPECT_EQ(FixedText(result.cityNameCopy), "OLD");
  EXPECT_EQ(FixedText(result.cityName), "ERIE");
}

TEST_P(LookupResultCityNamesTest, ANameOfThirtyTwoCharactersKeepsItsTerminator) {
  LookupResult result{LookupOptions{}};
  result.namesWanted = 1;
  EXPECT_EQ(result.SetCityFromRecord(2, 0, true), 1);
  const std::string cut = std::string(kLongName).substr(0, 31);
  EXPECT_EQ(FixedText(result.cityName), cut);
  EXPECT_EQ(FixedText(result.cityNameAlt), cut);
  EXPECT_EQ(FixedText(result.cityNameCopy), cut);
  EXPECT_EQ(FixedText(result.cityNameAltCopy), cut);
  EXPECT_TRUE(FixedText(result.stateName).empty());
}

TEST_P(LookupResultCityNamesTest, MissingCitiesAndStatesStoreNothing) {
  LookupResult result{LookupOptions{}};
  SetFixedText(result.cityName, "KEPT");
  // City 7 and city -1 need only answer something not positive, while the missing state 5 must
  // answer exactly 0. In each case the name set beforehand survives.
  EXPECT_LE(result.SetCityFromRecord(7, 0, true), 0);
  EXPECT_EQ(result.SetCityFromRecord(0, 5, true), 0);
  EXPECT_EQ(result.SetCityFromRecord(-1, 0, true) <= 0, true);
  EXPECT_EQ(FixedText(result.cityName), "KEPT");
}

TEST_P(LookupResultCityNamesTest, AZipGivesTheNamesOfItsCityOrApo) {
  LookupResult result{LookupOptions{}};
  SetFixedText(result.cityNameCopy, "KEPT");
  EXPECT_EQ(result.SetCityFromZip(15201), 1);
  EXPECT_EQ(FixedText(result.cityName), "PITTSBURGH");
  EXPECT_EQ(FixedText(result.cityNameCopy), "KEPT");
  // 15209 is a well-formed ZIP with no entry; the others are zero, negative and too large for five
  // digits. Unlike a missing city record, a failed ZIP lookup does overwrite the name, with "APO".
  for (const std::int32_t zip : {15209, 0, -1, 100000}) {
    SCOPED_TRACE(zip);
    // Planted anew each round, so an "APO" left by the previous ZIP cannot satisfy the check.
    SetFixedText(result.cityName, "X");
    EXPECT_LT(result.SetCityFromZip(zip), 1);
    EXPECT_EQ(FixedText(result.cityName), "APO");
  }
}

// Bool() runs each parameterized test twice, with the option left alone and with it set.
INSTANTIATE_TEST_SUITE_P(CityIndex, LookupResultCityNamesTest, ::testing::Bool());

TEST(LookupResultCityNameTest, NamesAreDecodedAtTheirOffsets) {
  const WrittenImages images(NamedCities());
  LookupResult result{LookupOptions{}};
  std::array<char, 32> out{};
  out.fill('#');
  // Without namesWanted the call returns with the buffer untouched, which the '#' filling makes
  // visible.
  result.DecodeCityNameAlt(1, 0, out.data());
  EXPECT_EQ(out[0], '#');
  result.namesWanted = 1;
  result.DecodeCityNameAlt(1, 0, out.data());
  EXPECT_EQ(FixedText(out), "ERIE");
  // A missing city leaves the buffer as it was, so the earlier "ERIE" is still there.
  result.DecodeCityNameAlt(9, 0, out.data());
  EXPECT_EQ(FixedText(out), "ERIE");
  // Name 1 starts after the marker and PITTSBURGH's one element and zero.
  result.GetCityName(1 + 1 + 10 + 1, out.data(), 0);
  EXPECT_EQ(FixedText(out), "ERIE");
  // PITTSBURGH starts at offset 1, yet with 4 as the last argument the output is emptied rather
  // than kept or filled.
  result.GetCityName(1, out.data(), 4);
  EXPECT_TRUE(FixedText(out).empty());
  std::vector<std::uint8_t> list{0xC0};
  const auto name = testkit::TarnwickStoredName("YORK");
  list.insert(list.end(), name.begin(), name.end());
  list.push_back(0);
  // Offset 1 skips the marker byte, and 7 is stored as the flag value. The second form is filled
  // as well because namesWanted is still 1 from above.
  result.SetCityNames(list, 1, 7);
  EXPECT_EQ(FixedText(result.cityName), "YORK");
  EXPECT_EQ(FixedText(result.cityNameCopy), "YORK");
  EXPECT_EQ(FixedText(result.cityNameAlt), "YORK");
  EXPECT_EQ(result.cityFlags[LookupResult::kCityNameValue], 7);
}

TEST(LookupResultCityNameTest, StateNamesTakeTheirFormAndKeepTheirTerminator) {
  // Two elements of one name: the second form starts at the first element.
  std::vector<std::uint8_t> record{0x80};
  const auto first = testkit::TarnwickStoredName("NEW");
  const auto second = testkit::TarnwickStoredName("JERSEY");
  record.insert(record.end(), first.begin(), first.end());
  // Taken before the append, so it is the offset at which the second element will begin.
  const auto secondAt = static_cast<std::int32_t>(record.size());
  record.insert(record.end(), second.begin(), second.end());
  record.push_back(0);
  const auto longName = testkit::TarnwickStoredName(kLongName);
  const auto longAt = static_cast<std::int32_t>(record.size());
  record.insert(record.end(), longName.begin(), longName.end());
  record.push_back(0);
  LookupResult result{LookupOptions{}};
  result.SetStateFromRecord(record, secondAt);
  EXPECT_EQ(FixedText(result.stateName), "JERSEY");
  result.namesWanted = 1;
  // The same offset now gives "NEW", the element that opens the name, instead of the element
  // pointed at.
  result.SetStateFromRecord(record, secondAt);
  EXPECT_EQ(FixedText(result.stateName), "NEW");
  result.SetStateFromRecord(record, longAt);
  EXPECT_EQ(FixedText(result.stateName), std::string(kLongName).substr(0, 31));
  EXPECT_TRUE(FixedText(result.urbanization).empty());
}

TEST(LookupResultCityNameTest, AStateCodeIndexGivesItsAbbreviationAndIndex) {
  testkit::DirectoryDescription d;
  d.states = {{"PA", {{.name = "ERIE", .zips = {16501}}}}, {"OH", {{.name = "AKRON", .zips = {44301}}}}};
  d.zips = {{.zip = 16501, .cities = {{0, 0, 0, 0}}}, {.zip = 44301, .cities = {{1, 0, 0, 0}}}};
  const WrittenImages images(d);
  BuildDirectorySearchTables();
  struct Case {
    std::int32_t index;
    const char* name;
    std::int32_t stateIndex;
  };
  // An index the list lacks leaves the result as it was.
  for (const Case& c : {Case{0, "PA", 0}, Case{1, "OH", 1}, Case{-1, "NJ", 7}, Case{2, "NJ", 7}}) {
    LookupResult result{LookupOptions{}};
    SetFixedText(result.stateName, "NJ");
    // With two states in the directory, 7 cannot come from a lookup, so finding it afterwards
    // proves the index was not written.
    result.stateIndex = 7;
    result.SetNameFromCodeIndex(c.index);
    EXPECT_EQ(FixedText(result.stateName), c.name) << c.index;
    EXPECT_EQ(result.stateIndex, c.stateIndex) << c.index;
  }
  // Index 0 gave "PA" above; with the list empty it leaves a new result at its initial empty name
  // and -1.
  NameCodeList.clear();
  LookupResult result{LookupOptions{}};
  result.SetNameFromCodeIndex(0);
  EXPECT_TRUE(FixedText(result.stateName).empty());
  EXPECT_EQ(result.stateIndex, -1);
}

}  // namespace
}  // namespace tarnwicktest
