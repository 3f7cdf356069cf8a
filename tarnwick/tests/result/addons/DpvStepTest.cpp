// The DPV step on a written data set: keys from the result, the trailing
// letter retry, the route rule, designator-free secondaries, footnotes of
// confirmed and unconfirmed addresses, the ZIP revert, and the secondary
// delivery point of the "TDPS" product.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "addons/dpv/acquisition.h"
#include "dpv_table_set.h"
#include "lookup/lookup_result.h"
#include "result/addons/dpv_step.h"
#include "testing/dpv_set_writer.h"
#include "testing/environment.h"
#include "testing/tempdir.h"

namespace {

const std::vector<std::string> kStepCodes = {"AA", "A1", "BB", "CC", "N1", "M1", "M3", "P1", "P3",
                                             "PB", "RR", "R1", "F1", "G1", "U1", "R7", "TA", "C1"};

// Joins the flagged codes in the order of kStepCodes, so an expected text tells which footnotes
// were set and not in which order.
std::string StepFootnotes(const LookupResult& result) {
  std::string codes;
  for (const std::string& code : kStepCodes) {
    if (result.GetDpvFootnoteFlag(code) != 0) codes += code;
  }
  return codes;
}

template <std::size_t N>
void SetText(std::array<char, N>& field, const std::string& text) {
  field.fill('\0');
  std::memcpy(field.data(), text.data(), std::min(N, text.size()));
}

// Loads a written set of three points under 15201 and runs a DpvStep directly on a result, without
// an engine. Each test varies the result or the DpvStepMatch before calling Run.
class DpvStepTest : public ::testing::Test {
 protected:
  DpvStepTest() : cwd_(dir_.path()) {
    tarnwicktest::SetDpvTableOptions(false, false);
    testkit::AddonDpvSet set;
    const auto point = testkit::DeliverablePoint;
    // The first point carries both marks, so a request for them can be answered with 'Y'. The
    // second is reached only with "APT" and "1B", the third with "REAR" as the number and no
    // designator.
    set.points = {point("152010001", "123", "", "", {"hsc", "hsp"}), point("152010003", "9", "APT", "1B", {}),
                  point("152010004", "40", "", "REAR", {})};
    set.translations = {{999990001, 1}};
    testkit::WriteAddonDpvSet(set, dir_.Join("dpv"));
    dpv::SetDpvFolder(dir_.Join("dpv/"));
    kept_ = std::make_unique<dpv::Acquisition>();
    tarnwicktest::ReadRegisteredBlocks();
  }
  // Releases the tables before the members are destroyed, while the folder they were read from is
  // still there.
  ~DpvStepTest() override { kept_.reset(); }

  // Asks for both the CMRA and the PBSA answer. The route C001 is not one that goes into the
  // request, so a test that needs the PBSA letter must set another route first.
  LookupResult Result(int addOn, const std::string& primary, int deliveryPoint = 1) {
    LookupResult result;
    result.assignedCodes = ZipCodeTriple(15201, addOn, deliveryPoint, 0);
    result.hasDeliveryPoint = 1;
    SetText(result.primaryNumber, primary);
    SetText(result.inputZip, "15201");
    SetText(result.carrierRoute, "C001");
    result.recordTypeLetter = 'S';
    result.dpv.SetRequested(DpvDetailRecord::kHscRequest, true);
    result.dpv.SetRequested(DpvDetailRecord::kHspRequest, true);
    return result;
  }

  // The match is passed by reference because the step writes to it as well: the unit copies are
  // read back in one of the tests. The type is handed over by address and lives until Run returns.
  int Run(LookupResult& result, DpvStepMatch& match, int type = 17, int line = DpvStep::kLineStreet) {
    DpvStep step(line, result, nullptr, 0, &type, match);
    return step.Run();
  }

  tarnwicktest::DpvStateGuard guard_;
  testkit::TempDir dir_;
  testkit::ScopedWorkingDirectory cwd_;
  std::unique_ptr<dpv::Acquisition> kept_;
};

TEST_F(DpvStepTest, AConfirmedStreetAddressGetsItsKeysAndFootnotes) {
  ASSERT_TRUE(kept_->Loaded());
  LookupResult result = Result(1, "123");
  // A route from C770 to C779 is needed for the PBSA answer to be 'Y'; the next test shows 'N' for
  // others on the same address.
  SetText(result.carrierRoute, "C775");
  DpvStepMatch match;
  EXPECT_EQ(Run(result, match), 1);
  EXPECT_EQ(std::string(result.dpv.zip4Text.data(), 9), "152010001");
  EXPECT_EQ(std::string(result.dpv.carrierRouteCode.data(), 4), "C775");
  EXPECT_EQ(std::string(result.dpv.primaryNumber.data(), 10), "123       ");
  EXPECT_EQ(result.dpv.Confirmation(), 'Y');
  EXPECT_EQ(result.dpv.bytes[DpvDetailRecord::kHscResult], 'Y');
  EXPECT_EQ(result.dpv.bytes[DpvDetailRecord::kHspResult], 'Y');
  // Both answers leave a footnote beside AA and BB: PB for the PBSA letter, and R1 for the CMRA
  // letter on an address without a PMB.
  EXPECT_EQ(StepFootnotes(result), "AABBPBR1");
  EXPECT_EQ(result.deliveryPointCheck, 1);
}

// The route is left blank in the request, which costs the PBSA letter and footnote PB only. The
// CMRA answer does not depend on the route, so R1 stays.
TEST_F(DpvStepTest, RoutesOtherThanC77xLeaveThePbsaLetterN) {
  for (const char* route : {"C780", "R777", "C77"}) {
    LookupResult result = Result(1, "123");
    SetText(result.carrierRoute, route);
    DpvStepMatch match;
    Run(result, match);
    EXPECT_EQ(std::string(result.dpv.carrierRouteCode.data(), 4), "    ") << route;
    EXPECT_EQ(result.dpv.bytes[DpvDetailRecord::kHspResult], 'N') << route;
    EXPECT_EQ(StepFootnotes(result), "AABBR1") << route;
  }
}

TEST_F(DpvStepTest, ATrailingLetterIsDroppedOnceWhenAllowed) {
  struct TrailingCase {
    std::string primary;
    bool stepFlag;
    bool retryMatch;
    char confirmation;
    bool trailing;
  };
  // "123A" is not in the set but "123" is, so the retry without the letter confirms the address.
  // Each of the other rows blocks the retry in its own way: two letters at the end, the step flag
  // off, or a retry match already marked. All three stay at 'N'.
  for (const TrailingCase& c : {TrailingCase{"123A", true, false, 'Y', true}, TrailingCase{"123AB", true, false, 'N', false},
                                TrailingCase{"123A", false, false, 'N', false}, TrailingCase{"123A", true, true, 'N', false}}) {
    SCOPED_TRACE(c.primary + (c.stepFlag ? " flag" : "") + (c.retryMatch ? " retry" : ""));
    LookupResult result = Result(1, c.primary);
    result.SetDpvStepFlag(c.stepFlag ? 1 : 0);
    DpvStepMatch match;
    match.retryMatch[1] = c.retryMatch;
    Run(result, match);
    EXPECT_EQ(result.dpv.Confirmation(), c.confirmation);
    EXPECT_EQ(result.dpv.retryConfirmed, c.trailing);
    if (c.trailing) {
      EXPECT_EQ(result.dpv.bytes[DpvDetailRecord::kConfirmationCopy], 'Y');
    }
  }
}

TEST_F(DpvStepTest, SecondariesWithoutADesignator) {
  // "REAR" needs no designator and is kept; "7" without one is dropped.
  LookupResult rear = Result(4, "40");
  DpvStepMatch rearMatch;
  rearMatch.secondaryNumberText = "REAR";
  Run(rear, rearMatch);
  EXPECT_EQ(std::string(rear.dpv.unitNumber.data(), 10), "REAR      ");
  EXPECT_EQ(rear.dpv.Confirmation(), 'Y');
  LookupResult dropped = Result(1, "123");
  DpvStepMatch droppedMatch;
  // The set's point for "123" has no unit, and the step confirms the address after it has blanked
  // the "7".
  droppedMatch.secondaryNumberText = "7";
  Run(dropped, droppedMatch);
  EXPECT_EQ(std::string(dropped.dpv.unitNumber.data(), 10), std::string(10, ' '));
  EXPECT_EQ(dropped.dpv.Confirmation(), 'Y');
  // A unit text without designator or secondary becomes "#" and its text
  // from the third character on.
  LookupResult unit = Result(3, "9");
  DpvStepMatch unitMatch;
  // The first two characters, "# ", are passed over, so "1B" becomes the unit number and "#" alone
  // the designator. The step also leaves the number in the first unit copy of the match.
  unitMatch.unitText = "# 1B";
  Run(unit, unitMatch);
  EXPECT_EQ(std::string(unit.dpv.unitDesignator.data(), 5), "#    ");
  EXPECT_EQ(std::string(unit.dpv.unitNumber.data(), 10), "1B        ");
  EXPECT_EQ(unitMatch.unitCopies[0], "1B");
}

TEST_F(DpvStepTest, UnconfirmedAddresses) {
  // A PO Box record with a secondary text: P3 after AA.
  LookupResult box = Result(1, "999");
  DpvStepMatch boxMatch;
  boxMatch.secondaryNumberText = "12";
  Run(box, boxMatch, 48, DpvStep::kLinePoBox);
  EXPECT_EQ(box.dpv.Confirmation(), 'N');
  EXPECT_EQ(StepFootnotes(box), "AAP3");
  // A street: M3.
  LookupResult street = Result(1, "999");
  DpvStepMatch streetMatch;
  Run(street, streetMatch);
  EXPECT_EQ(StepFootnotes(street), "AAM3");
  // A revert flag gives the input ZIP back without footnotes.
  LookupResult reverted = Result(1, "999");
  // The input ZIP is made different from the assigned 15201, or the revert could not be told from
  // a ZIP left as it was. The add-on and the delivery point belong to the old ZIP and go with it.
  SetText(reverted.inputZip, "15299");
  DpvStepMatch revertMatch;
  revertMatch.revert = true;
  Run(reverted, revertMatch);
  EXPECT_EQ(reverted.assignedCodes.zip, 15299);
  EXPECT_EQ(reverted.assignedCodes.zip4, 0);
  EXPECT_EQ(reverted.hasDeliveryPoint, 0);
  EXPECT_EQ(StepFootnotes(reverted), "");
}

TEST_F(DpvStepTest, TheProductDerivesADeliveryPointFromTheSecondary) {
  // The derived delivery point depends on this tag of the loaded set, so the test stops here if it
  // is absent.
  ASSERT_TRUE(kept_->DetailTag());
  struct PointCase {
    int old;
    int point;
  };
  // "1B" has the remainder 27, which adds 2 x 27 + 1 = 55 to the old point: 46 gives 101 and so 1,
  // while 45 gives 100 and so -1. The check value keeps the old point in both cases.
  for (const PointCase c : {PointCase{45, -1}, PointCase{46, 1}}) {
    LookupResult result = Result(3, "9", c.old);
    result.SetUnitDesignator("APT");
    DpvStepMatch match;
    match.secondaryNumberText = "1B";
    Run(result, match);
    ASSERT_EQ(result.dpv.Confirmation(), 'Y');
    EXPECT_EQ(result.assignedCodes.deliveryPoint, c.point);
    EXPECT_EQ(result.deliveryPointCheck, c.old);
  }
}

TEST_F(DpvStepTest, WithoutLoadedTablesNothingChanges) {
  // The loaded tables are given up before the folder changes, so the step finds nothing to use. It
  // still returns 1, which means the return value does not tell a confirmed address from one that
  // was never looked up; the blank confirmation letter does.
  kept_.reset();
  dpv::SetDpvFolder(dir_.Join("missing/"));
  LookupResult result = Result(1, "123");
  DpvStepMatch match;
  EXPECT_EQ(Run(result, match), 1);
  EXPECT_EQ(result.dpv.Confirmation(), ' ');
  EXPECT_EQ(StepFootnotes(result), "");
}

TEST(DpvDetailRecordTest, TheKeyIsBlankWhileNoSecondaryDesignatorOrNumberIsSet) {
  struct Case {
    const char* designator;
    const char* number;
    bool blank;
  };
  // Either field is enough to make the key count as set. The number with nine blanks before its 7
  // shows that the field is checked to its tenth byte and not just at the start.
  for (const Case& c : {Case{"", "", true}, Case{"APT", "", false}, Case{"", "1", false},
                        Case{"", "         7", false}, Case{"STE", "12", false}}) {
    DpvDetailRecord record;
    // Only the characters are copied, without a NUL, so the rest of each field keeps the value a
    // new record has.
    std::memcpy(record.unitDesignator.data(), c.designator, std::strlen(c.designator));
    std::memcpy(record.unitNumber.data(), c.number, std::strlen(c.number));
    EXPECT_EQ(record.KeyIsBlank(), c.blank) << c.designator << '/' << c.number;
  }
}

}  // namespace
