// Answer selection over answer stacks the drill-down leaves over the street
// corpus: the finished output of each (address lines, last line, address
// and vanity blocks with their elements, result code, DPV fields).

#include <gtest/gtest.h>

#include <string>

#include "DrillDownFixtures.h"
#include "matchinglogic/ElementList.h"
#include "matchinglogic/MatchingInput.h"
#include "matchinglogic/MatchingOutput.h"
#include "matchinglogic/Zip4CandidateMatcher.h"
#include "parsing/MatchingPrefs.h"

namespace {

using drilldown_fixtures::DrillDownTest;
namespace ML = AddressMatching::MatchingLogic;
using Matcher = ML::CZip4CandidateMatcher;

class AnswerSelectionTest : public DrillDownTest {
 protected:
  ML::CMatchingOutput Select(const std::string& line1, const std::string& lastLine, const ML::CMatchingPrefs& prefs,
                             const std::string& line2 = std::string()) {
    stack = ML::CCASSAnswerStack();
    Prepare(line1, lastLine, line2);
    if (!line1.empty()) SearchCurrent();
    input = ML::CMatchingInput();
    input.AddressLine1 = line1;
    input.AddressLine2 = line2;
    input.LastLine = lastLine;
    ML::CMatchingOutput output;
    const ML::CMatcherServices services{data.cityState, {}};
    Matcher::RunAnswerSelection(prefs, input, harness.Parser(), info, stack, output, services);
    return output;
  }

  ML::CMatchingInput input;
};

ML::CMatchingPrefs SelectionPrefs() {
  ML::CMatchingPrefs prefs;
  prefs.CASING = 0;
  prefs.addressBlockOption = true;
  return prefs;
}

// One golden row: the preferences' change and what the output shows.
struct SelectionRow {
  const char* name;
  const char* line1;
  void (*prefs)(ML::CMatchingPrefs&);
  int outcome;
  const char* addressLine1;
  const char* elements1;
  const char* addressLine2;
  const char* lastLine;
  const char* block;
  const char* blockElements;
  int resultCode;
  const char* addOn;
  const char* deliveryPoint;
  const char* checkDigit;
};

const char* const kUnitInLine = "495:0:11,3:0:3,6:4:4,7:9:2,496:12:5,9:12:3,8:16:1";
const char* const kUnitInLineBlock =
    "495:0:11,3:0:3,6:4:4,7:9:2,496:12:5,9:12:3,8:16:1,17:19:11,18:31:2,19:34:10,20:19:25";

void SelectionDefaults(ML::CMatchingPrefs&) {}

const SelectionRow kSelectionRows[] = {
    {"street with a leftover unit", "150 Main St Apt 7", SelectionDefaults, 0, "150 MAIN ST APT 7", kUnitInLine, "",
     "SPRINGFIELD IL 62704-1001", "150 MAIN ST APT 7\r\nSPRINGFIELD IL 62704-1001", kUnitInLineBlock, 0, "1001", "50",
     "4"},
    {"unit on its own line", "150 Main St Apt 7", [](ML::CMatchingPrefs& p) { p.UNIT_OUTPUT = 1; }, 0, "APT 7",
     "496:0:5,9:0:3,8:4:1", "150 MAIN ST", "SPRINGFIELD IL 62704-1001",
     "APT 7\r\n150 MAIN ST\r\nSPRINGFIELD IL 62704-1001",
     "496:0:5,9:0:3,8:4:1,495:7:11,3:7:3,6:11:4,7:16:2,17:20:11,18:32:2,19:35:10,20:20:25", 0, "1001", "50", "4"},
    {"primary address on line 2", "150 Main St Apt 7", [](ML::CMatchingPrefs& p) { p.PRIMARY_ADDRESS_OUTPUT = 1; },
     0, "", "", "150 MAIN ST APT 7", "SPRINGFIELD IL 62704-1001", "150 MAIN ST APT 7\r\nSPRINGFIELD IL 62704-1001",
     kUnitInLineBlock, 0, "1001", "50", "4"},
    {"line order", "150 Main St Apt 7", [](ML::CMatchingPrefs& p) { p.lineOrderOption = true; }, 0,
     "150 MAIN ST APT 7", kUnitInLine, "", "SPRINGFIELD IL 62704-1001",
     "150 MAIN ST APT 7\r\nSPRINGFIELD IL 62704-1001", kUnitInLineBlock, 0, "1001", "50", "4"},
    {"lower case", "150 Main St Apt 7", [](ML::CMatchingPrefs& p) { p.CASING = 1; }, 0, "150 main st apt 7",
     kUnitInLine, "", "springfield IL 62704-1001", "150 main st apt 7\r\nspringfield IL 62704-1001",
     kUnitInLineBlock, 0, "1001", "50", "4"},
    {"proper case", "150 Main St Apt 7", [](ML::CMatchingPrefs& p) { p.CASING = 2; }, 0, "150 Main St Apt 7",
     kUnitInLine, "", "Springfield IL 62704-1001", "150 Main St Apt 7\r\nSpringfield IL 62704-1001",
     kUnitInLineBlock, 0, "1001", "50", "4"},
    {"full suffix", "150 Main St Apt 7", [](ML::CMatchingPrefs& p) { p.SUFFIX_FORMAT = 2; }, 0,
     "150 MAIN STREET APT 7", "495:0:15,3:0:3,6:4:4,7:9:6,496:16:5,9:16:3,8:20:1", "", "SPRINGFIELD IL 62704-1001",
     "150 MAIN STREET APT 7\r\nSPRINGFIELD IL 62704-1001",
     "495:0:15,3:0:3,6:4:4,7:9:6,496:16:5,9:16:3,8:20:1,17:23:11,18:35:2,19:38:10,20:23:25", 0, "1001", "50", "4"},
    {"full unit designator", "150 Main St Apt 7", [](ML::CMatchingPrefs& p) { p.UNIT_DESIGNATOR_FORMAT = 2; }, 0,
     "150 MAIN ST APARTMENT 7", "495:0:11,3:0:3,6:4:4,7:9:2,496:12:11,9:12:9,8:22:1", "",
     "SPRINGFIELD IL 62704-1001", "150 MAIN ST APARTMENT 7\r\nSPRINGFIELD IL 62704-1001",
     "495:0:11,3:0:3,6:4:4,7:9:2,496:12:11,9:12:9,8:22:1,17:25:11,18:37:2,19:40:10,20:25:25", 0, "1001", "50", "4"},
    {"suffix as the input wrote it", "150 Main Street", [](ML::CMatchingPrefs& p) { p.SUFFIX_FORMAT = 3; }, 0,
     "150 MAIN STREET", "495:0:15,3:0:3,6:4:4,7:9:6", "", "SPRINGFIELD IL 62704-1001",
     "150 MAIN STREET\r\nSPRINGFIELD IL 62704-1001", "495:0:15,3:0:3,6:4:4,7:9:6,17:17:11,18:29:2,19:32:10,20:17:25",
     0, "1001", "50", "4"},
    // The answer has no kind-3 form: the over-long line stays.
    {"a long line without an abbreviated form stays", "150 Main St Apt 7",
     [](ML::CMatchingPrefs& p) { p.CT_PRIMARY_ADDRESS_LENGTH_LIMIT = 10; }, 0, "150 MAIN ST APT 7", kUnitInLine, "",
     "SPRINGFIELD IL 62704-1001", "150 MAIN ST APT 7\r\nSPRINGFIELD IL 62704-1001", kUnitInLineBlock, 0, "1001", "50",
     "4"},
    {"high-rise unit", "200 MAIN ST APT 5", SelectionDefaults, 0, "200 MAIN ST APT 5", kUnitInLine, "",
     "SPRINGFIELD IL 62704-2001", "200 MAIN ST APT 5\r\nSPRINGFIELD IL 62704-2001", kUnitInLineBlock, 0, "2001", "05",
     "3"},
    {"nothing found gives the input back", "999999 Nowhere Rd", SelectionDefaults, 2, "999999 NOWHERE RD",
     "112:0:17", "", "SPRINGFIELD IL 62704", "999999 NOWHERE RD\r\nSPRINGFIELD IL 62704", "15:0:17,20:19:20", 412, "",
     "", "1"},
};

TEST_F(AnswerSelectionTest, GoldenOutputs) {
  for (const SelectionRow& row : kSelectionRows) {
    SCOPED_TRACE(row.name);
    ML::CMatchingPrefs prefs = SelectionPrefs();
    row.prefs(prefs);
    const ML::CMatchingOutput o = Select(row.line1, "SPRINGFIELD IL 62704", prefs);
    EXPECT_EQ(o.OutcomeCode, row.outcome);
    EXPECT_EQ(o.MatchSucceeded, row.outcome == 0 ? 1 : 0);
    EXPECT_EQ(o.MatchAttempted, 1);
    EXPECT_EQ(o.AddressLine1, row.addressLine1);
    EXPECT_EQ(ML::FormatElementList(o.Line1Entries), row.elements1);
    EXPECT_EQ(o.AddressLine2, row.addressLine2);
    EXPECT_EQ(o.LastLine, row.lastLine);
    EXPECT_EQ(o.AddressBlock, row.block);
    EXPECT_EQ(o.AddressBlockElements, row.blockElements);
    EXPECT_EQ(o.VanityAddressBlock, row.block);
    EXPECT_EQ(o.VanityAddressBlockElements, row.blockElements);
    EXPECT_EQ(o.ResultCode, row.resultCode);
    EXPECT_EQ(o.AddOn, row.addOn);
    EXPECT_EQ(o.DeliveryPoint, row.deliveryPoint);
    EXPECT_EQ(o.CheckDigit, row.checkDigit);
  }
}

}  // namespace
