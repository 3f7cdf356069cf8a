// The DPV step's footnotes for each confirmation letter, the letters they
// change, the CMRA and PBSA footnotes after them, and the add-on an
// unconfirmed address loses under option 45.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lookup/lookup_options.h"
#include "lookup/lookup_result.h"
#include "result/addons/dpv_step_footnotes.h"

namespace {

// FlaggedCodes joins the codes in this order, whatever order they were set in. The expected texts
// below must follow it.
const std::vector<std::string> kAllCodes = {"AA", "A1", "BB", "CC", "N1", "M1", "M3", "P1", "P3",
                                            "PB", "RR", "R1", "F1", "G1", "U1", "R7", "TA", "C1"};

// One row of the table: the letter and inputs the step starts from, then the flags and letters it
// must leave. Because the flagged text has lost the order of setting, the last code is held apart.
// The three letters at the end are blank unless a row needs the CMRA, PBSA or code-4 answer.
struct FootnoteCase {
  const char* what;
  char confirmation;
  DpvStepFootnoteInputs in;
  std::string flagged;  // codes flagged, in the fixed order
  std::string last;
  char confirmationAfter;
  char copyAfter;
  char cmra = ' ';
  char pbsa = ' ';
  char code4 = ' ';
};

std::string FlaggedCodes(const LookupResult& result) {
  std::string codes;
  for (const std::string& code : kAllCodes) {
    if (result.GetDpvFootnoteFlag(code) != 0) codes += code;
  }
  return codes;
}

// Fills the five inputs that most rows vary. The others, such as pmb, boxFlag and
// secondLookupFlag, keep their defaults and are set on a named copy where a row needs them.
DpvStepFootnoteInputs FootnoteInputs(bool trailing, bool missing, bool unmatched, bool blank, int type) {
  DpvStepFootnoteInputs in;
  in.trailingLetter = trailing;
  in.secondaryMissing = missing;
  in.secondaryUnmatched = unmatched;
  in.secondaryBlank = blank;
  in.recordTypeCode = type;
  return in;
}

TEST(DpvStepFootnotesTest, EachLetterGetsItsFootnotes) {
  DpvStepFootnoteInputs box = FootnoteInputs(false, false, false, true, 48);
  DpvStepFootnoteInputs boxEmpty = box;
  // This differs from the box above in one input, and its row also has 'Y' instead of 'N' as the
  // code-4 letter. Together they turn footnote P3 into P1.
  boxEmpty.secondaryTextEmpty = true;
  DpvStepFootnoteInputs pmb = FootnoteInputs(false, false, false, true, 1);
  pmb.pmb = true;
  // The record type is not that of a PO Box, yet the designator and the box flag together lead to
  // P1, where the plain street row with the same code-4 letter gets M3.
  DpvStepFootnoteInputs alternate = FootnoteInputs(false, false, false, true, 1);
  alternate.alternateDesignator = true;
  alternate.boxFlag = true;
  alternate.secondaryTextEmpty = true;
  DpvStepFootnoteInputs highrise = FootnoteInputs(false, false, true, false, 33);
  // The second lookup turns C1 into CC followed by BB. It is also the one row where the two
  // letters part: the confirmation stays 'S' while its copy becomes 'Y'.
  DpvStepFootnoteInputs highriseSecond = highrise;
  highriseSecond.secondLookupFlag = true;
  // A missing secondary changes the letter itself: 'Y' becomes 'D', or 'S' if a trailing letter
  // was dropped, in both the confirmation and its copy. An 'N' gets a second footnote only when
  // the code-4 letter is set; with a blank there it stops at AA. When both CMRA and PBSA answer
  // 'Y', the last code is PB, so the PBSA footnote is set after the CMRA one.
  const std::vector<FootnoteCase> cases = {
      {"Y", 'Y', FootnoteInputs(false, false, false, true, 1), "AABB", "BB", 'Y', 'Y'},
      {"Y needing a secondary", 'Y', FootnoteInputs(false, true, false, true, 1), "AAN1", "N1", 'D', 'D'},
      {"Y needing a secondary, trailing letter", 'Y', FootnoteInputs(true, true, false, true, 1), "AAN1", "N1", 'S', 'S'},
      {"D", 'D', FootnoteInputs(false, false, false, true, 1), "AAN1", "N1", 'D', 'D'},
      {"D, trailing letter", 'D', FootnoteInputs(true, false, false, true, 1), "AA", "AA", 'D', 'D'},
      {"S on a highrise default record", 'S', FootnoteInputs(false, false, false, true, 49), "AAC1", "C1", 'S', 'S'},
      {"S needing a secondary", 'S', FootnoteInputs(false, true, false, false, 1), "AAC1", "C1", 'S', 'S'},
      {"S, highrise secondary unmatched", 'S', highrise, "AAC1", "C1", 'S', 'S'},
      {"S, highrise, second lookup", 'S', highriseSecond, "AABBCC", "BB", 'S', 'Y'},
      {"S, highrise without a secondary", 'S', FootnoteInputs(true, false, false, true, 33), "AAN1", "N1", 'S', 'S'},
      {"S, secondary given", 'S', FootnoteInputs(false, false, false, false, 1), "AACC", "CC", 'S', 'S'},
      {"N on a PO Box with a secondary", 'N', box, "AAP3", "P3", 'N', 'N', ' ', ' ', 'N'},
      {"N on a PO Box without one", 'N', boxEmpty, "AAP1", "P1", 'N', 'N', ' ', ' ', 'Y'},
      {"N on a street", 'N', FootnoteInputs(false, false, false, true, 1), "AAM3", "M3", 'N', 'N', ' ', ' ', 'N'},
      {"N, alternate designator of a box", 'N', alternate, "AAP1", "P1", 'N', 'N', ' ', ' ', 'N'},
      {"N without the code-4 letter", 'N', box, "AA", "AA", 'N', 'N'},
      {"CMRA without PMB", 'Y', FootnoteInputs(false, false, false, true, 1), "AABBR1", "R1", 'Y', 'Y', 'Y'},
      {"CMRA with PMB", 'Y', pmb, "AABBRR", "RR", 'Y', 'Y', 'Y'},
      {"PBSA", 'Y', FootnoteInputs(false, false, false, true, 1), "AABBPB", "PB", 'Y', 'Y', ' ', 'Y'},
      {"CMRA and PBSA", 'Y', pmb, "AABBPBRR", "PB", 'Y', 'Y', 'Y', 'Y'},
  };
  for (const FootnoteCase& c : cases) {
    SCOPED_TRACE(c.what);
    LookupResult result;
    // Confirmation and copy start out equal, so any difference between them afterwards was made by
    // the call.
    result.dpv.bytes[DpvDetailRecord::kConfirmation] = c.confirmation;
    result.dpv.bytes[DpvDetailRecord::kConfirmationCopy] = c.confirmation;
    result.dpv.bytes[DpvDetailRecord::kHscResult] = c.cmra;
    result.dpv.bytes[DpvDetailRecord::kHspResult] = c.pbsa;
    result.dpv.bytes[11] = c.code4;
    AssignDpvStepFootnotes(c.in, result);
    EXPECT_EQ(FlaggedCodes(result), c.flagged);
    EXPECT_EQ(result.LastDpvFootnoteCode(), c.last);
    EXPECT_EQ(result.dpv.Confirmation(), c.confirmationAfter);
    EXPECT_EQ(result.dpv.bytes[DpvDetailRecord::kConfirmationCopy], c.copyAfter);
  }
}

// Both options are read from the global lookupOptions, so the whole set is saved first and put
// back at the end. The checks are EXPECT, which does not leave the test on a failure; an ASSERT
// here could return before the options are restored.
TEST(DpvStepFootnotesTest, OptionFortyFiveDropsTheAddOnOfAnUnconfirmedAddress) {
  const LookupOptions saved = lookupOptions;
  struct DropCase {
    bool option45;
    bool option71;
    char confirmation;
    bool dropped;
  };
  // The add-on goes only when option 45 is on, option 71 is off and the letter is 'N'. Each of the
  // other rows changes one of these three and must keep the add-on.
  for (const DropCase c : {DropCase{true, false, 'N', true}, DropCase{true, true, 'N', false},
                           DropCase{false, false, 'N', false}, DropCase{true, false, 'Y', false}}) {
    lookupOptions.Set(Option::kDropUnconfirmedAddOn, c.option45 ? 1 : 0);
    lookupOptions.Set(Option::kKeepAddOnUnconfirmed, c.option71 ? 1 : 0);
    LookupResult result;
    // The ZIP survives the drop, but what hangs on the add-on goes with it: 1234 becomes 0, both
    // the delivery point and its check value go from 56 to -1, and hasDeliveryPoint becomes 0.
    result.assignedCodes = ZipCodeTriple(15201, 1234, 56, 0);
    result.hasDeliveryPoint = 1;
    result.deliveryPointCheck = 56;
    result.dpv.bytes[DpvDetailRecord::kConfirmation] = c.confirmation;
    AssignDpvStepFootnotes(FootnoteInputs(false, false, false, true, 1), result);
    EXPECT_EQ(result.assignedCodes.zip, 15201);
    EXPECT_EQ(result.assignedCodes.zip4, c.dropped ? 0 : 1234);
    EXPECT_EQ(result.assignedCodes.deliveryPoint, c.dropped ? -1 : 56);
    EXPECT_EQ(result.hasDeliveryPoint, c.dropped ? 0 : 1);
    EXPECT_EQ(result.deliveryPointCheck, c.dropped ? -1 : 56);
  }
  lookupOptions = saved;
}

}  // namespace
