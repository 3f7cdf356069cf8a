// The SuiteLink step: the ZIP+4 and primary number it puts into the
// result's query, the firm line it picks among the input lines, and the
// suite the lookup then finds.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "addons/suitelink/preload_data.h"
#include "addons/suitelink/suitelink_query.h"
#include "deferred_blocks.h"
#include "input_fixtures.h"
#include "lookup/lookup_data.h"
#include "result/addons/suitelink_step.h"
#include "suitelink_fixture.h"
#include "support/fixed_text.h"

namespace {

using suitelinktest::SuiteLinkFixture;
using tarnwicktest::ScannedInput;

// One inquiry: the scanned lines and the result of the match.
struct SuiteLinkInquiry {
  explicit SuiteLinkInquiry(const std::vector<std::string>& texts) : input(texts) {
    data.lines = input.lines;
    data.result.assignedCodes.zip = 58102;
    data.result.assignedCodes.zip4 = 9013;
    SetFixedText(data.result.primaryNumber, "12");
  }
  // Runs a step over the inquiry; answers its firm text.
  std::string Firm(int lineType = kSuiteLinkStreetLine) {
    SuiteLinkStep step(lineType, data.result, *input.table, 0, data, input.scanner);
    step.BuildFirmText();
    return step.FirmText();
  }
  ScannedInput input;
  vqm::LookupData data;
};

class SuiteLinkStepTest : public SuiteLinkFixture {};

TEST_F(SuiteLinkStepTest, TheFirmLineIsFoundByTheAddressCityAndThirdLines) {
  struct Case {
    std::vector<std::string> lines;
    int address, city, third;
    std::string firm;
  };
  const std::vector<Case> cases = {
      {{"ATTN DOCK", "12 MAIN ST", "SPRINGFIELD ST 58102", "FENWICK INC"}, 1, 2, -1, "FENWICK INC"},
      // The city line right after the address line points past the input.
      {{"FENWICK  INC", "12 MAIN ST", "SPRINGFIELD ST 58102"}, 1, 2, -1, ""},
      // The last line is the address and the third line: the line before.
      {{"SPRINGFIELD ST 58102", "FENWICK  INC", "12 MAIN ST"}, 2, 0, 2, "FENWICK INC"},
      {{"SPRINGFIELD ST 58102", "12 MAIN ST", "FENWICK INC"}, 1, 0, -1, "FENWICK INC"},
      // With two lines there is no firm line.
      {{"12 MAIN ST", "SPRINGFIELD ST 58102"}, 0, 5, -1, ""},
      // The line after the address is past the input.
      {{"SPRINGFIELD ST 58102", "ATTN DOCK", "12 MAIN ST"}, 2, 0, -1, ""},
      // A group of 60 characters or more gives no text; the group counts
      // the separator after its last word too.
      {{"12 MAIN ST", "SPRINGFIELD ST 58102", std::string(30, 'A') + " " + std::string(28, 'B')}, 0, 1, 1, ""},
      {{"12 MAIN ST", "SPRINGFIELD ST 58102", std::string(30, 'A') + " " + std::string(27, 'B')}, 0, 1, 1,
       std::string(30, 'A') + " " + std::string(27, 'B')},
  };
  for (const Case& c : cases) {
    SuiteLinkInquiry inquiry(c.lines);
    ASSERT_TRUE(inquiry.input.scanned);
    inquiry.data.result.chosenLineIndex = c.address;
    inquiry.data.result.cityLineIndex = c.city;
    inquiry.data.result.thirdLineIndex = c.third;
    EXPECT_EQ(inquiry.Firm(), c.firm) << ::testing::PrintToString(c.lines);
  }
}

TEST_F(SuiteLinkStepTest, AFirmWordAfterTheAddressLineMakesItsLineTheFirmLine) {
  SuiteLinkInquiry inquiry({"12 MAIN ST", "ATTN DOCK", "FENWICK INC", "SPRINGFIELD ST 58102"});
  inquiry.data.result.chosenLineIndex = 0;
  inquiry.data.result.cityLineIndex = 3;
  EXPECT_EQ(inquiry.Firm(), "ATTN DOCK");
  inquiry.input.table->groups[2].words[0].kind = 7;
  EXPECT_EQ(inquiry.Firm(), "FENWICK INC");
  // An address line at index 2 skips the search.
  inquiry.data.result.chosenLineIndex = 2;
  inquiry.data.result.cityLineIndex = 0;
  EXPECT_EQ(inquiry.Firm(), "SPRINGFIELD ST 58102");
}

TEST_F(SuiteLinkStepTest, WithItsFlagByteALongFirmLineGivesItsWords) {
  const std::string longFirm = std::string(30, 'A') + "  " + std::string(30, 'B');
  SuiteLinkInquiry inquiry({"12 MAIN ST", "SPRINGFIELD ST 58102", longFirm});
  inquiry.data.result.chosenLineIndex = 0;
  inquiry.data.result.cityLineIndex = 1;
  EXPECT_EQ(inquiry.Firm(), "");
  inquiry.input.table->groups[2].parenthesisSeen = 1;
  EXPECT_EQ(inquiry.Firm(), std::string(30, 'A') + " " + std::string(30, 'B'));
}

TEST_F(SuiteLinkStepTest, APrimaryNumberComesFromTheFirstTextThatHoldsOne) {
  struct Case {
    std::string primary, secondary;
    int lineType;
    std::string want;
  };
  const std::vector<Case> cases = {
      {"12", "900", kSuiteLinkStreetLine, "12"},
      {"", "900", kSuiteLinkPoBoxLine, "900"},
      {"", "900", kSuiteLinkRouteLine, "900"},
      {"", "900", kSuiteLinkStreetLine, ""},
      {"1234567890", "", kSuiteLinkStreetLine, "1234567890"},
  };
  for (const Case& c : cases) {
    SuiteLinkInquiry inquiry({"12 MAIN ST", "SPRINGFIELD ST 58102"});
    LookupResult& r = inquiry.data.result;
    SetFixedText(r.primaryNumber, c.primary);
    SetFixedText(r.numberText, c.secondary);
    SuiteLinkStep step(c.lineType, r, *inquiry.input.table, 0, inquiry.data, inquiry.input.scanner);
    step.Run();
    EXPECT_EQ(step.PrimaryText(), c.want);
    std::string padded = c.want;
    padded.resize(10, ' ');
    EXPECT_EQ(std::string(r.suiteLinkDetail.code10.data(), 10), padded);
  }
}

TEST_F(SuiteLinkStepTest, TheZipPlusFourIsWrittenWithLeadingZeros) {
  SuiteLinkInquiry inquiry({"12 MAIN ST", "SPRINGFIELD ST 58102"});
  inquiry.data.result.assignedCodes.zip = 2;
  inquiry.data.result.assignedCodes.zip4 = 15;
  SuiteLinkStep step(kSuiteLinkStreetLine, inquiry.data.result, *inquiry.input.table, 0, inquiry.data,
                     inquiry.input.scanner);
  EXPECT_TRUE(step.Run());
  const auto zip4 = SuiteLinkQueryZip4(inquiry.data.result.suiteLinkDetail);
  EXPECT_EQ(std::string(zip4.data(), zip4.size()), "000020015");
}

TEST_F(SuiteLinkStepTest, TheStepFindsTheSuiteOfTheFirmLine) {
  testkit::SuiteLinkData data;
  data.packed = true;
  data.lcd = {{581029013, 9020}, {581020001, 1}, {990010002, 3}};
  data.normalLines = {testkit::SuiteLinkNormalLine("INCORPORATED", "INC")};
  data.noiseLines = {"THE"};
  data.suites = {{testkit::SuiteLinkAddressValue("581029020", "12"), "FENWICK INC", "STE", "0100", -1}};
  Install(data);
  slk::PreloadData held;
  tarnwicktest::FillDeferredBlocks();
  ASSERT_TRUE(held.Ok());
  SuiteLinkInquiry inquiry({"ATTN DOCK", "12 MAIN ST", "SPRINGFIELD ST 58102", "THE FENWICK INCORPORATED"});
  inquiry.data.result.chosenLineIndex = 1;
  inquiry.data.result.cityLineIndex = 2;
  SuiteLinkStep step(kSuiteLinkStreetLine, inquiry.data.result, *inquiry.input.table, 0, inquiry.data,
                     inquiry.input.scanner);
  EXPECT_TRUE(step.Run());
  const SuiteLinkDetail& found = inquiry.data.result.suiteLinkDetail;
  EXPECT_EQ(found.matched, 1);
  EXPECT_EQ(std::string(found.designator.data(), 4), "STE ");
  EXPECT_EQ(std::string(found.unitNumber.data(), 8), "100     ");
}

}  // namespace
