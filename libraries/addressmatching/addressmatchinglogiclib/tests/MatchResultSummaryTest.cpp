/*
 * Checks CMatchResultSummary, a set of flags and codes, and how CMatchingOutput fills it. The
 * initial values are not all zero: the result code starts at -1, the match type at 17 and the DPV
 * confirmation as a blank. FillResultSummary writes over what the summary held and turns texts,
 * 'Y' indicators and link codes into 0 or 1. The record type letter then follows from the match
 * type, but stays blank until the carrier route flag is set.
 */
#include <gtest/gtest.h>

#include "matchinglogic/MatchResultSummary.h"
#include "matchinglogic/MatchingOutput.h"
#include "matchinglogic/RecordTypeCodes.h"

namespace {

using AddressMatching::MatchingLogic::CMatchingOutput;
using AddressMatching::MatchingLogic::CMatchResultSummary;
using AddressMatching::MatchingLogic::MatchTypeToRecordType;
using AddressMatching::MatchingLogic::RecordTypeToLetter;

// Values other than the initial ones are set first, so a Reset that skips one of these fields
// fails. Plain zeroing would not do either, because of -1, 17 and ' '.
TEST(MatchResultSummaryTest, ResetRestoresEveryInitialValue) {
  CMatchResultSummary s;
  s.SetCoded(1);
  s.SetResultCode(12);
  s.SetMatchType(4);
  s.SetDPVConfirmation('Y');
  s.SetSuiteLinkMatched(1);
  s.SetDSFLACS(1);
  s.Reset();
  EXPECT_EQ(s.GetCoded(), 0);
  EXPECT_EQ(s.GetResultCode(), -1);
  EXPECT_EQ(s.GetMatchType(), 17);
  EXPECT_EQ(s.GetDPVConfirmation(), ' ');
  EXPECT_EQ(s.GetSuiteLinkMatched(), 0);
  EXPECT_EQ(s.GetDSFLACS(), 0);
  s.SetHasCarrierRoute(1);
  // Init hands back the reset summary, so it can be read in the same expression.
  EXPECT_EQ(s.Init().GetHasCarrierRoute(), 0);
}

TEST(MatchResultSummaryTest, RecordTypeLetterNeedsACarrierRoute) {
  struct Case {
    int matchType;
    char letter;
  };
  // The rows take the ends of the ranges: 2-3 give 'H', 4-5 'P', 6-9 'R' and 10-16 'S'. The
  // initial value 17 gets a blank, as do -1 and 99.
  const Case cases[] = {{0, 'F'}, {1, 'G'}, {2, 'H'}, {3, 'H'}, {4, 'P'}, {5, 'P'}, {6, 'R'}, {9, 'R'},
                        {10, 'S'}, {16, 'S'}, {17, ' '}, {-1, ' '}, {99, ' '}};
  for (const Case& c : cases) {
    CMatchResultSummary s;
    s.SetMatchType(c.matchType);
    EXPECT_EQ(s.GetRecordTypeLetter(), ' ') << c.matchType;
    s.SetHasCarrierRoute(1);
    // The route flag is set after the match type and the letter still follows, so the letter
    // cannot be fixed at the moment the type is set.
    EXPECT_EQ(s.GetRecordTypeLetter(), c.letter) << c.matchType;
  }
}

// The two functions chain: match type 17 becomes record type 6, and 6 gives the blank. A record
// type outside the table, such as -1, gives a blank too.
TEST(MatchResultSummaryTest, RecordTypeCodes) {
  EXPECT_EQ(MatchTypeToRecordType(17), 6);
  EXPECT_EQ(MatchTypeToRecordType(11), 5);
  EXPECT_EQ(RecordTypeToLetter(6), ' ');
  EXPECT_EQ(RecordTypeToLetter(-1), ' ');
  EXPECT_EQ(RecordTypeToLetter(4), 'R');
}

TEST(MatchResultSummaryTest, FilledFromAClearedOutput) {
  CMatchingOutput out;
  out.ResultCode = 412;
  out.DPVConfirmation = 'Y';
  // Clear leaves ResultCode as it is, so 412 must still reach the summary below. Code that reuses
  // an output has to set the code again itself.
  out.Clear();
  CMatchResultSummary s;
  // Set beforehand to show that filling writes zeros as well as ones.
  s.SetCoded(1);
  out.FillResultSummary(s);
  EXPECT_EQ(s.GetMatchType(), 17);
  EXPECT_EQ(s.GetResultCode(), 412);
  EXPECT_EQ(s.GetDPVConfirmation(), ' ');
  EXPECT_EQ(s.GetCoded(), 0);
  // The eight flags are summed, so one that is set fails the check without telling which it was.
  EXPECT_EQ(s.GetHasCarrierRoute() + s.GetHasZipPlus4() + s.GetHasLotNumber() + s.GetDPVCMRA() + s.GetDSFLACS() +
                s.GetLACSLinkConverted() + s.GetSuiteLinkMatched() + s.GetResidential(),
            0);
}

TEST(MatchResultSummaryTest, FilledFromAMatch) {
  CMatchingOutput out;
  out.MatchType = 2;
  out.Coded = 1;
  // Route, add-on and lot number reach the summary as flags that say whether there is a text.
  out.CarrierRoute = "C001";
  out.AddOn = "1234";
  out.LotNumber = "0001A";
  out.LACSCoded = 1;
  out.EWSCoded = 1;
  out.DPVCoded = 1;
  out.DPVConfirmation = 'D';
  out.ResultCode = 22;
  out.Residential = 1;
  // Code 4 counts as converted and the footnote "A" as a suite link match;
  // DerivedFlagsOfTheSummary has values that do not count.
  out.LACSLinkResultCode = 4;
  out.SuiteLinkFootnote = "A";
  // The indicators are single characters, and the loop goes over their addresses so that the
  // assignment reaches the fields of the output.
  for (char* indicator : {&out.DPVCMRA, &out.DPVVacant, &out.DPVNoStat, &out.DPVPBSA, &out.DPVDrop, &out.DPVThrowback,
                          &out.DPVDoorNotAccessible, &out.DPVNoSecureLocation, &out.DPVNonDeliveryDay,
                          &out.DSFEducational, &out.DSFBusiness, &out.DSFSeasonal, &out.DSFLACS}) {
    *indicator = 'Y';
  }
  CMatchResultSummary s;
  out.FillResultSummary(s);
  EXPECT_EQ(s.GetRecordTypeLetter(), 'H');
  EXPECT_EQ(s.GetResultCode(), 22);
  EXPECT_EQ(s.GetDPVConfirmation(), 'D');
  for (std::uint8_t flag : {s.GetCoded(),
                            s.GetHasCarrierRoute(),
                            s.GetHasZipPlus4(),
                            s.GetHasLotNumber(),
                            s.GetLACSCoded(),
                            s.GetEWSCoded(),
                            s.GetDPVCoded(),
                            s.GetDPVCMRA(),
                            s.GetDPVVacant(),
                            s.GetDPVNoStat(),
                            s.GetDPVPBSA(),
                            s.GetDPVDrop(),
                            s.GetDPVThrowback(),
                            s.GetDPVDoorNotAccessible(),
                            s.GetDPVNoSecureLocation(),
                            s.GetDPVNonDeliveryDay(),
                            s.GetDSFEducational(),
                            s.GetDSFBusiness(),
                            s.GetDSFSeasonal(),
                            s.GetDSFLACS(),
                            s.GetResidential(),
                            s.GetLACSLinkConverted(),
                            s.GetSuiteLinkMatched()}) {
    EXPECT_EQ(flag, 1);
  }
  // Indicators other than 'Y' give 0.
  out.DPVVacant = 'N';
  // The same summary is filled again, so a flag that was 1 has to fall back to 0.
  out.FillResultSummary(s);
  EXPECT_EQ(s.GetDPVVacant(), 0);
}

TEST(MatchResultSummaryTest, DerivedFlagsOfTheSummary) {
  struct Case {
    const char* suiteLinkFootnote;
    int lacsLinkCode;
    const char* addOn;
    int suppressed;
    int suiteLink;
    int lacsLink;
    int zip4;
  };
  // The suite link flag is set for "A" but not for "AA". LACSLink codes 2 and 4 count as
  // converted; 1, 3 and 6 do not. ZIP+4 needs an add-on that is not suppressed: the second row has
  // "1234" but is suppressed and gives 0.
  const Case cases[] = {
      {"A", 2, "1234", 0, 1, 1, 1}, {"AA", 4, "1234", 1, 0, 1, 0}, {"00", 1, "", 0, 0, 0, 0},
      {" ", 3, "1234", 0, 0, 0, 1}, {"", 6, "", 1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    CMatchingOutput out;
    out.SuiteLinkFootnote = c.suiteLinkFootnote;
    out.LACSLinkResultCode = c.lacsLinkCode;
    out.AddOn = c.addOn;
    out.AddOnSuppressed = static_cast<std::uint8_t>(c.suppressed);
    CMatchResultSummary s;
    out.FillResultSummary(s);
    EXPECT_EQ(s.GetSuiteLinkMatched(), c.suiteLink) << c.suiteLinkFootnote;
    EXPECT_EQ(s.GetLACSLinkConverted(), c.lacsLink) << c.lacsLinkCode;
    EXPECT_EQ(s.GetHasZipPlus4(), c.zip4) << c.addOn << c.suppressed;
  }
  // A street match without a carrier route has no record-type letter.
  CMatchingOutput street;
  // Type 10 would give 'S' if a route were present.
  street.MatchType = 10;
  CMatchResultSummary s;
  street.FillResultSummary(s);
  EXPECT_EQ(s.GetRecordTypeLetter(), ' ');
}

}  // namespace
