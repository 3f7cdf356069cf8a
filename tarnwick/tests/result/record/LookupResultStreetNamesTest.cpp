// The street names of a lookup result, read from the street-name list of a
// written directory's street data.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "database/open/ams_database.h"
#include "lookup/lookup_options.h"
#include "lookup/lookup_result.h"
#include "lookup_fixtures.h"
#include "street_data_fixture.h"
#include "street_data_samples.h"

namespace tarnwicktest {
namespace {

std::string StreetNameOf(const LookupResult& result, std::int32_t number, std::int32_t zip, AmsDatabase& database) {
  std::array<char, 33> out{};
  out.fill('#');
  result.GetZipStreetName(number, zip, database, out.data());
  return std::string(FixedText(out.data(), 32));
}

// The names of the sample's streets of 15201, by their number in the list.
constexpr std::array<const char*, 6> kSampleStreetNames = {"MAIN", "OAK", "ELM", "ASH", "PINE", "FIR"};

// Each name of 15201 found by its number, last first; a number past either
// end of the list finds none.
void ExpectSampleStreetNames(const LookupResult& result, AmsDatabase& database) {
  for (int n = static_cast<int>(kSampleStreetNames.size()) - 1; n >= 0; --n)
    EXPECT_EQ(StreetNameOf(result, n, 15201, database), kSampleStreetNames[static_cast<std::size_t>(n)]) << n;
  EXPECT_EQ(StreetNameOf(result, static_cast<std::int32_t>(kSampleStreetNames.size()), 15201, database), "");
  EXPECT_EQ(StreetNameOf(result, -1, 15201, database), "");
}

// The street data written from a directory (in both modes) and the database
// over it; the lookup options are restored afterwards.
class WrittenStreetNamesTest : public ::testing::TestWithParam<bool> {
 protected:
  explicit WrittenStreetNamesTest(const testkit::DirectoryDescription& directory) : data_{directory, GetParam()} {}
  SavedOptions saved_;
  WrittenStreetData data_;
  AmsDatabase database_{nullptr};
};

class LookupResultStreetNamesTest : public WrittenStreetNamesTest {
 protected:
  LookupResultStreetNamesTest() : WrittenStreetNamesTest(SampleStreetDirectory()) { lookupOptions.Set(Option::kCompactLists, 1); }
};

TEST_P(LookupResultStreetNamesTest, NamesOfTheCompactListAreFoundByNumber) {
  LookupResult result{LookupOptions{}};
  result.namesWanted = 1;
  ExpectSampleStreetNames(result, database_);
  EXPECT_EQ(StreetNameOf(result, 0, 15202, database_), "");
  EXPECT_EQ(StreetNameOf(result, 0, 100000, database_), "");
}

TEST_P(LookupResultStreetNamesTest, NamesAreReadOnlyWhenWantedOrForALinkAnswer) {
  const struct {
    std::string name;
    std::uint8_t wanted;
    std::string status;
    char indicator;
    std::string street;
  } cases[] = {{"nothing asked", 0, "Initial", ' ', ""}, {"names wanted", 1, "Initial", ' ', "OAK"},
               {"LACSLink A", 0, "A ", ' ', "OAK"},      {"LACSLink 92", 0, "92", ' ', "OAK"},
               {"LACSLink 09", 0, "09", 'N', ""},        {"SuiteLink", 0, "Initial", 'Y', "OAK"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LookupResult result{LookupOptions{}};
    result.namesWanted = c.wanted;
    SetFixedText(result.lacsStatusText, c.status);
    result.suiteLinkCodes[LookupResult::kSuiteLinkIndicator] = c.indicator;
    EXPECT_EQ(StreetNameOf(result, 1, 15201, database_), c.street);
  }
}

TEST_P(LookupResultStreetNamesTest, ThePreferredNameComesFromTheAssignedZip) {
  LookupResult result{LookupOptions{}};
  result.namesWanted = 1;
  result.assignedCodes = ZipCodeTriple(15201, 0, -1, 32);
  result.SetPreferredStreetName(4, 0, database_);
  EXPECT_EQ(FixedText(result.preferredStreetName), "PINE");
  EXPECT_EQ(FixedText(result.preferredStreet.name), "PINE");
  result.SetPreferredStreetName(-1, 0, database_);
  EXPECT_EQ(FixedText(result.preferredStreetName), "");
  EXPECT_EQ(FixedText(result.preferredStreet.name), "");
}

TEST_P(LookupResultStreetNamesTest, ACompactListIsNoNameListWithoutItsOption) {
  lookupOptions.Set(Option::kCompactLists, 0);
  LookupResult result{LookupOptions{}};
  result.namesWanted = 1;
  EXPECT_EQ(StreetNameOf(result, 0, 15201, database_), "");
}

INSTANTIATE_TEST_SUITE_P(Modes, LookupResultStreetNamesTest, ::testing::Bool());

// The sample's streets of 15201 with their list in the plain form, a name
// list; 15301 keeps its compact list.
testkit::DirectoryDescription PlainListDirectory() {
  testkit::DirectoryDescription d = SampleStreetDirectory();
  d.zips[0].streets->block->plainNameList = true;
  return d;
}

class PlainStreetNameListTest : public WrittenStreetNamesTest {
 protected:
  PlainStreetNameListTest() : WrittenStreetNamesTest(PlainListDirectory()) {}
};

TEST_P(PlainStreetNameListTest, NamesOfThePlainListAreFoundByNumber) {
  LookupResult result{LookupOptions{}};
  result.namesWanted = 1;
  ExpectSampleStreetNames(result, database_);
  // A compact list is no name list.
  EXPECT_EQ(StreetNameOf(result, 0, 15301, database_), "");
  result.assignedCodes = ZipCodeTriple(15201, 0, -1, 32);
  result.SetPreferredStreetName(3, 0, database_);
  EXPECT_EQ(FixedText(result.preferredStreetName), "ASH");
  // With the compact form's option the plain list is not read.
  lookupOptions.Set(Option::kCompactLists, 1);
  EXPECT_EQ(StreetNameOf(result, 0, 15201, database_), "");
  EXPECT_EQ(StreetNameOf(result, 0, 15301, database_), "NEXT");
}

INSTANTIATE_TEST_SUITE_P(Modes, PlainStreetNameListTest, ::testing::Bool());

}  // namespace
}  // namespace tarnwicktest

namespace tarnwicktest {
namespace {

TEST_P(LookupResultStreetNamesTest, HeaderRecordsAreBuiltAgainOverTheStreetData) {
  const std::span<const std::uint8_t> list = database_.ZipStreetNameList(15201, false);
  ASSERT_GT(list.size(), 230U);
  LookupResult result{LookupOptions{}};
  std::array<std::shared_ptr<vqm::HeaderInfo>, 5> headers;
  for (std::size_t k = 0; k < headers.size(); ++k) {
    headers[k] = std::make_shared<vqm::HeaderInfo>();
    headers[k]->dataOffset = static_cast<std::int32_t>(217 + k);
    headers[k]->number = static_cast<std::int32_t>(k);
  }
  result.SetHeader0(headers[0]);
  result.SetHeader2(headers[2]);
  result.SetHeader4(headers[4]);
  result.ReloadHeaderRecords(database_);
  EXPECT_TRUE(result.addressRecords.empty());
  result.assignedCodes = ZipCodeTriple(15201, 0, -1, 32);
  result.ReloadHeaderRecords(database_);
  ASSERT_EQ(result.addressRecords.size(), 3U);
  const std::size_t order[] = {0, 4, 2};
  auto record = result.addressRecords.begin();
  for (const std::size_t k : order) {
    SCOPED_TRACE(k);
    const std::uint8_t* at = list.data() + 217 + k;
    EXPECT_EQ(headers[k]->recordPointer, at);
    EXPECT_EQ(headers[k]->firstByte, at[0]);
    EXPECT_EQ(headers[k]->lowNibble2, at[1] & 0x0F);
    EXPECT_EQ(headers[k]->lowNibble3, at[2] & 0x0F);
    EXPECT_EQ((*record)->header.number, static_cast<std::int32_t>(k));
    ++record;
  }
  // The ZIP's records lie before its list in the section: a header whose
  // offset is negative is read there. A header whose record lies past the
  // section, or before it, is left out.
  const std::uint8_t* zipHeader = database_.ZipStreetData(15201).data.data();
  ASSERT_NE(zipHeader, nullptr);
  const std::span<const std::uint8_t> names = database_.ZipStreetNameList(15201, false);
  ASSERT_LT(zipHeader, names.data());
  headers[0]->dataOffset = static_cast<std::int32_t>(zipHeader - names.data());
  headers[2]->dataOffset = static_cast<std::int32_t>(names.size()) - 2;
  headers[4]->dataOffset = -(1 << 30);
  result.addressRecords.clear();
  result.ReloadHeaderRecords(database_);
  ASSERT_EQ(result.addressRecords.size(), 1U);
  EXPECT_EQ(headers[0]->recordPointer, zipHeader);
  EXPECT_EQ(headers[0]->firstByte, zipHeader[0]);
  result.assignedCodes = ZipCodeTriple(15202, 0, -1, 32);
  result.addressRecords.clear();
  result.ReloadHeaderRecords(database_);
  EXPECT_TRUE(result.addressRecords.empty());
}

}  // namespace
}  // namespace tarnwicktest

namespace tarnwicktest {
namespace {

TEST_P(LookupResultStreetNamesTest, FirmNamesAreTakenOnlyWhenNamesAreWanted) {
  ASSERT_NE(database_.SelectZipStreetHeader(15201), nullptr);
  LookupResult result{LookupOptions{}};
  SetFixedText(result.streetNameText, "KEPT");
  result.SetFirmNameText(0, database_);
  EXPECT_EQ(FixedText(result.streetNameText), "KEPT");
  result.namesWanted = 1;
  result.SetFirmNameText(0, database_);
  EXPECT_EQ(FixedText(result.streetNameText), "ACME");
  result.SetFirmNameText(1000000, database_);
  EXPECT_EQ(FixedText(result.streetNameText), "");
}

}  // namespace
}  // namespace tarnwicktest
