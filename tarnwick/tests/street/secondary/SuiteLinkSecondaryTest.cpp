// The SuiteLink suite walked through written groups of secondary records:
// a range or unit that holds it, a record of its designator without a
// range, and suites nothing holds.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "lookup/lookup_result.h"
#include "lookup/zip5.h"
#include "lookup_fixtures.h"
#include "secondary_block_fixture.h"
#include "street/secondary/secondary_stage.h"
#include "street_data_fixture.h"
#include "testing/tarnwick_word_dictionary.h"

namespace tarnwicktest {
namespace {

// Checks how AssignSuiteLinkSecondary places a suite in written groups of records and stores the
// match in the engine's current result. The dictionary must be in the directory before it is
// written, since designator words such as STE are turned into codes through its tables. The test
// then selects the ZIP, gathers the groups in order, attaches a result and makes the call. A range
// or unit holding the suite gives the match, and otherwise a record of the same designator without
// a range can.
constexpr std::int32_t kSuite = 0x80 | 41;
constexpr std::int32_t kPenthouse = 0x40 | 7;

struct SuiteRow {
  const char* name;
  std::vector<int> groups;  // the groups handed over, in order
  std::string number;
  std::string designator;
  // 0 means that nothing was assigned; the fields after it are then not compared and keep their
  // defaults.
  std::int32_t recordType;
  std::int32_t addOn = 0;
  std::int32_t point = -1;
  std::int32_t designatorCode = 0;
};

TEST(SuiteLinkSecondaryTest, ASuiteHeldByARecordMakesAHighRiseExactMatch) {
  const OptionScope collect(Option::kSuffixAndUnitRules, 1);
  testkit::DirectoryDescription d = SecondaryBlockDirectory({
      {{.addOn = 0x0101, .secondaryLow = "100", .secondaryHigh = "199", .designator = kSuite},
       {.addOn = 0x0999, .designator = kPenthouse}},
      {{.addOn = 0x0202, .secondaryLow = "5"}},
      {{.addOn = 0x0303, .secondaryLow = "1", .secondaryHigh = "9"},
       {.addOn = 0x0304, .secondaryLow = "1", .secondaryHigh = "9"}},
  });
  testkit::AddTarnwickWordDictionary(d, testkit::TarnwickWordLists(DesignatorWordTables()));
  const WrittenStreetData data(d, false);
  // Suite 5 lies outside 100-199, so PH falls back to the penthouse record and gets 999, while STE
  // goes on to the second group and finds unit 5. Suite 250 fails because the only STE record has
  // a range.
  const SuiteRow rows[] = {
      {"a range holds the suite", {0}, "150", "STE", 49, 101, 25, kSuite},
      {"the penthouse record holds a suite no range holds", {0}, "5", "PH", 49, 999, 99, kPenthouse},
      {"a later group's unit holds it", {0, 1}, "5", "STE", 49, 202, 5, 0},
      {"an unknown designator: no fallback", {0}, "5", "XX", 0},
      {"no record of the designator", {0}, "250", "STE", 0},
      {"two ranges of different add-ons go to pickers that cannot choose", {2}, "5", "STE", 0},
  };
  for (const SuiteRow& row : rows) {
    SCOPED_TRACE(row.name);
    ZIP5 engine;
    LookupResult result;
    // The call returns its match through this pointer, so the result has to be attached first.
    engine.lookupContext.currentResult = &result;
    ASSERT_NE(engine.Database().SelectZipStreetHeader(kSecondaryBlockZip), nullptr);
    SecondaryGroupList groups;
    for (const int g : row.groups) {
      std::int32_t count = 0;
      const std::uint8_t* records = SecondaryGroup(engine.Database(), g, count);
      ASSERT_NE(records, nullptr);
      groups.push_back({records, count, kSecondaryBlockZip});
    }
    // The number is passed by reference and can be emptied, so the row's own text is kept for the
    // comparison below.
    std::string number = row.number;
    engine.Secondary().AssignSuiteLinkSecondary(groups, number, row.designator);
    EXPECT_EQ(result.recordTypeCode, row.recordType);
    if (row.recordType == 0) continue;
    EXPECT_EQ(result.assignedCodes.zip4, row.addOn);
    EXPECT_EQ(result.assignedCodes.deliveryPoint, row.point);
    EXPECT_EQ(result.hasDeliveryPoint, 1);
    EXPECT_EQ(result.deliveryPointCheck, row.point);
    EXPECT_EQ(result.secondaryDesignatorCode, row.designatorCode);
    EXPECT_EQ(number, row.number);
  }
  // With the result's suite-text flag the designator's record empties the
  // suite number.
  ZIP5 engine;
  LookupResult result;
  // The input is that of the penthouse row above; only this flag differs, and the add-on is 999 in
  // both cases.
  result.SetSuiteLinkCandidateFlag(1);
  engine.lookupContext.currentResult = &result;
  ASSERT_NE(engine.Database().SelectZipStreetHeader(kSecondaryBlockZip), nullptr);
  std::int32_t count = 0;
  const std::uint8_t* records = SecondaryGroup(engine.Database(), 0, count);
  std::string number = "5";
  engine.Secondary().AssignSuiteLinkSecondary({{records, count, kSecondaryBlockZip}}, number, "PH");
  EXPECT_EQ(result.assignedCodes.zip4, 999);
  EXPECT_EQ(number, "");
}

}  // namespace
}  // namespace tarnwicktest
