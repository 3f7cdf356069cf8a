// The DPV lookup object's rules that need no tables: general delivery,
// no-DPV results, results without a delivery point, unique and military
// addresses, rural routes 777 and 779 and the TA switch; and the inquiry
// block read into a result.
#include <gtest/gtest.h>

#include "tarnwick/tarnwick.h"

#include <array>
#include <cstring>
#include <string>

#include "lookup/dpv_lookup_interface.h"
#include "lookup/lookup_options.h"
#include "lookup/lookup_result.h"
#include "result/inquiry/dpv_inquiry.h"

namespace {

// Lookup settles these addresses from fields of the result alone and writes its answer back into
// result.dpv as footnotes and code letters, which Footnotes and Letters turn into strings to
// compare. Footnotes starts from 20 dots, so positions the formatter leaves alone stay visible.
// The inquiry tests cover the step before a lookup: a block of fixed character fields is read into
// a LookupResult and a DpvStepMatch, and table requests are set from the block together with the
// global options.
std::string Footnotes(const LookupResult& result) {
  char text[21] = {};
  std::memset(text, '.', 20);
  FormatDpvFootnotes(result, text);
  return std::string(text, 20);
}

// The letters come in the order of kAssignmentBytes, not in the order of the bytes in the record;
// the expected strings have 12 of them.
std::string Letters(const LookupResult& result) {
  std::string letters;
  for (std::size_t at : DpvDetailRecord::kAssignmentBytes) letters += result.dpv.bytes[at];
  return letters;
}

// The last two members are plain pointers. The letters point into strings of the test body, which
// must live as long as the table. A deliveryPoint of -1 means that there is none.
struct LookupCase {
  const char* name;
  char letter;
  int uniqueZip;
  int military;
  bool nonDeliverable;
  bool noDpv;
  int deliveryPoint;
  const char* footnotes;
  const char* letters;
};

// Some rows set several conditions to show which one wins. The no-DPV row is also unique and
// military but gets only A1; the unique row is also military and gets U1 without F1; a unique ZIP
// without a delivery point stops at AA.
TEST(DpvLookupInterfaceTest, EachRuleSetsItsFootnotesAndCodes) {
  // Y, nine blanks, Y and a blank make the 12 letters of a confirmed address; an unconfirmed one
  // has 12 blanks.
  const std::string confirmed = "Y" + std::string(9, ' ') + "Y ";
  const std::string blank(12, ' ');
  const LookupCase cases[] = {
      {"general delivery", 'G', 0, 0, false, false, 5, "AAG1", confirmed.c_str()},
      {"general delivery off the ZIP+4 file", 'G', 0, 0, true, false, 5, "A1G1", confirmed.c_str()},
      {"no DPV", 'S', 1, 1, false, true, 5, "A1", blank.c_str()},
      {"no delivery point", 'S', 1, 0, false, false, -1, "AA", blank.c_str()},
      {"unique ZIP", 'S', 1, 1, false, false, 5, "AAU1", confirmed.c_str()},
      {"military", 'H', 0, 1, true, false, 5, "A1F1", confirmed.c_str()},
  };
  for (const LookupCase& c : cases) {
    SCOPED_TRACE(c.name);
    LookupResult result;
    result.recordTypeLetter = c.letter;
    result.uniqueZip = c.uniqueZip;
    result.militaryAddress = c.military;
    result.nonDeliverable = c.nonDeliverable ? 1 : 0;
    result.statusBytes[LookupResult::kZip4MatchFlag] = 1;
    result.noDpvLookup = c.noDpv ? 1 : 0;
    SetFixedText(result.parsed.parsedPrimaryNumber, "12", 10);
    result.SetZip(15201);
    result.assignedCodes.zip4 = 1;
    result.SetDeliveryPoint(c.deliveryPoint);
    // None of the expected strings holds a Q, so a byte that Letters reads cannot keep its value
    // from before the call.
    result.dpv.bytes[DpvDetailRecord::kHscResult] = 'Q';
    DpvStepMatch match;
    vqm::DpvLookupInterface lookup;
    const int type = 17;
    // The return value is 1 for the unconfirmed rows too; whether an address is confirmed has to
    // be read from the result.
    EXPECT_EQ(lookup.Lookup(result, nullptr, -1, &type, 2, match), 1);
    // Padding to 20 also checks that nothing follows: AAG1 must be followed by 16 dots.
    EXPECT_EQ(Footnotes(result), std::string(c.footnotes) + std::string(20 - std::strlen(c.footnotes), '.'));
    EXPECT_EQ(Letters(result), c.letters);
    // A no-DPV result also loses the codes given above: the add-on goes from 1 to 0 and the
    // delivery point from 5 to -1.
    if (c.noDpv) {
      EXPECT_EQ(result.assignedCodes.zip4, 0);
      EXPECT_EQ(result.assignedCodes.deliveryPoint, -1);
      EXPECT_EQ(result.hasDeliveryPoint, 0);
    }
  }
}

TEST(DpvLookupInterfaceTest, RoutesSevenSevenSevenAndSevenSevenNineMarkAConfirmation) {
  struct Case {
    std::int32_t route;
    const char* footnotes;
    char copy;
  };
  // The route number is in the low 12 bits and its kind above them, so (3 << 12) | 777 is 13065.
  // Both parts count: 777 with kind 1 gets no R7, and neither does 778 with kind 3.
  const Case cases[] = {
      {(3 << 12) | 777, "AAR7U1", 'R'}, {(3 << 12) | 779, "AAR7U1", 'R'}, {(3 << 12) | 778, "AAU1", 'Y'},
      {(1 << 12) | 777, "AAU1", 'Y'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.route);
    LookupResult result;
    result.statusBytes[LookupResult::kZip4MatchFlag] = 1;
    result.recordTypeLetter = 'R';
    // A unique ZIP with a delivery point is confirmed without tables, which gives the R7 rule a
    // confirmation to mark.
    result.uniqueZip = 1;
    result.carrierRouteCode = c.route;
    result.SetZip(15201);
    result.SetDeliveryPoint(1);
    DpvStepMatch match;
    vqm::DpvLookupInterface lookup;
    ASSERT_EQ(lookup.Lookup(result, nullptr, -1, nullptr, 4, match), 1);
    EXPECT_EQ(Footnotes(result).substr(0, std::strlen(c.footnotes)), c.footnotes);
    // The mark R goes into the copy only; the confirmation itself stays Y.
    EXPECT_EQ(result.dpv.bytes[DpvDetailRecord::kConfirmationCopy], c.copy);
    EXPECT_EQ(result.dpv.Confirmation(), 'Y');
  }
  // An unconfirmed route address gets no R7.
  LookupResult result;
  result.carrierRouteCode = (3 << 12) | 777;
  result.SetZip(15201);
  DpvStepMatch match;
  vqm::DpvLookupInterface lookup;
  ASSERT_EQ(lookup.Lookup(result, nullptr, -1, nullptr, 4, match), 1);
  EXPECT_EQ(result.GetDpvFootnoteFlag("R7"), 0);
}

TEST(DpvLookupInterfaceTest, TheTaSwitchAddsTaAndMakesTheConfirmationS) {
  LookupResult result;
  result.statusBytes[LookupResult::kZip4MatchFlag] = 1;
  result.recordTypeLetter = 'G';
  // The switch is set before the call. General delivery is confirmed here with neither ZIP nor
  // delivery point set, and its usual Y becomes S.
  result.dpv.taSwitch = true;
  DpvStepMatch match;
  vqm::DpvLookupInterface lookup;
  ASSERT_EQ(lookup.Lookup(result, nullptr, -1, nullptr, 2, match), 1);
  EXPECT_EQ(Footnotes(result).substr(0, 6), "AAG1TA");
  EXPECT_EQ(result.dpv.Confirmation(), 'S');
}

// Blank means zero bytes here, not spaces. The tests copy text in without a terminator, so what
// they don't set stays zero.
DPV_INQ_PARM BlankBlock() {
  DPV_INQ_PARM parm;
  std::memset(&parm, 0, sizeof parm);
  return parm;
}

TEST(DpvInquiryBlockTest, TheBlockGivesTheResultItsCodesNumbersAndSwitches) {
  DPV_INQ_PARM parm = BlankBlock();
  parm.rectype = 'R';
  parm.uniqueflag = 'Y';
  parm.nozip4flag = 'Y';
  parm.retcode = 31;
  // The X after the five digits must not disturb the number, which is read as 15201.
  std::memcpy(parm.zip, "15201X", 6);
  std::memcpy(parm.addon, "0042", 4);
  std::memcpy(parm.dpbc, "7", 1);
  std::memcpy(parm.primary, "12A", 3);
  // This number is set in order to lose: with record type R the match takes 12A from the primary
  // field, while type S in the next test takes its 9 from the secondary one.
  std::memcpy(parm.secondary, "4B", 2);
  std::memcpy(parm.unit, "APTXY", 5);
  parm.foot.in.stepflag = 'Y';
  // The switches map by position, so the second one sets only the middle entry of retryMatch.
  parm.foot.in.zip4sw[1] = 'Y';
  parm.foot.in.addrtype = '4';
  parm.pmbkind = '3';
  LookupResult result;
  DpvStepMatch match;
  EXPECT_EQ(BuildDpvInquiryResult(parm, result, match), 36);
  EXPECT_EQ(result.recordTypeLetter, 'R');
  EXPECT_EQ(result.uniqueZip, 1);
  EXPECT_EQ(result.militaryAddress, 0);
  EXPECT_EQ(result.nonDeliverable, 1);
  EXPECT_EQ(result.assignedCodes.zip, 15201);
  EXPECT_EQ(result.assignedCodes.zip4, 42);
  EXPECT_EQ(result.assignedCodes.deliveryPoint, 7);
  EXPECT_EQ(result.hasDeliveryPoint, 1);
  EXPECT_STREQ(result.primaryNumber.data(), "12A");
  EXPECT_STREQ(result.parsed.parsedPrimaryNumber.data(), "12A");
  // Rural routes read their primary number as the secondary one.
  EXPECT_EQ(match.secondaryNumberText, "12A");
  char designator[6] = {};
  result.GetUnitDesignator(designator);
  EXPECT_STREQ(designator, "APTXY");
  EXPECT_EQ(result.GetDpvStepFlag(), 1);
  EXPECT_EQ(match.retryMatch, (std::array<bool, 3>{false, true, false}));
  EXPECT_EQ(result.recordKind, 4);
  EXPECT_EQ(result.pmbKind, 3);
}

TEST(DpvInquiryBlockTest, AZipOfZeroDropsTheAddOnAndTheDeliveryPoint) {
  DPV_INQ_PARM parm = BlankBlock();
  parm.rectype = 'S';
  // Letters read as ZIP 0. The add-on 0042 and the delivery point 12 are readable, yet they become
  // 0 and -1 because they mean nothing without a ZIP.
  std::memcpy(parm.zip, "ABC", 3);
  std::memcpy(parm.addon, "0042", 4);
  std::memcpy(parm.dpbc, "12", 2);
  std::memcpy(parm.secondary, "9", 1);
  // A kind of 7 is not taken over and leaves 0, whereas 3 in the test above is kept.
  parm.pmbkind = '7';
  LookupResult result;
  DpvStepMatch match;
  EXPECT_EQ(BuildDpvInquiryResult(parm, result, match), 17);
  EXPECT_EQ(result.assignedCodes.zip, 0);
  EXPECT_EQ(result.assignedCodes.zip4, 0);
  EXPECT_EQ(result.assignedCodes.deliveryPoint, -1);
  EXPECT_EQ(match.secondaryNumberText, "9");
  EXPECT_EQ(result.pmbKind, 0);
}

TEST(DpvInquiryBlockTest, ATableIsAskedForOnlyWithItsOptionAndItsByte) {
  DPV_INQ_PARM parm = BlankBlock();
  parm.foot.in.hscflag = 'Y';
  parm.foot.in.hsvflag = 'Y';
  parm.hsdflag = 'Y';
  // The byte must be a capital Y: with its option on, the small y still requests nothing.
  parm.hsrflag = 'y';
  LookupOptions saved = lookupOptions;
  lookupOptions.Set(Option::kDpvTableHsc, 1);
  lookupOptions.Set(Option::kDpvTableHsv, 0);
  lookupOptions.Set(Option::kDpvTableHsd, 1);
  lookupOptions.Set(Option::kDpvTableHsr, 1);
  LookupResult result;
  SetDpvInquiryRequests(parm, result);
  // The options are global, so they are put back right after the call.
  lookupOptions = saved;
  EXPECT_TRUE(result.dpv.Requested(DpvDetailRecord::kHscRequest));
  EXPECT_FALSE(result.dpv.Requested(DpvDetailRecord::kHsvRequest));
  EXPECT_TRUE(result.dpv.Requested(DpvDetailRecord::kHsdRequest));
  EXPECT_FALSE(result.dpv.Requested(DpvDetailRecord::kHsrRequest));
}

}  // namespace
