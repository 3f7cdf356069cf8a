/*
 * Exercises the result object a match fills in, mostly by setting its public fields directly,
 * running one operation and checking which fields changed and which did not. Tests that need a
 * filled result start from MatchedOutput, the others from a fresh object. The table tests build a
 * new output for each row, so rows do not affect one another, while the remaining tests often
 * reuse one output and depend on the order of their steps. Much of what is checked concerns fields
 * that must move together: footnotes, confirmation, unit and private mailbox.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "matchinglogic/MatchingOutput.h"
#include "parsing/MatchingPrefs.h"

namespace {

namespace ML = AddressMatching::MatchingLogic;
using ML::CElementList;
using ML::CMatchingOutput;

// An output as a full match with DPV, LACSLink and SuiteLink results leaves it.
CMatchingOutput MatchedOutput() {
  // The values differ from those of a fresh output wherever a later test must tell kept fields
  // from reset ones.
  CMatchingOutput out;
  out.MatchAttempted = 1;
  out.MatchSucceeded = 1;
  out.OutcomeCode = 0;
  out.PrimaryNumber = "123";
  out.StreetName = "MAIN";
  out.Suffix = "ST";
  out.UnitDesignatorCode = 7;
  out.UnitDesignator = "APT";
  out.UnitNumber = "5";
  out.City = "SPRINGFIELD";
  out.State = "IL";
  out.ZipCode = "62704";
  out.AddOn = "1234";
  out.DeliveryPoint = "05";
  out.CheckDigit = "3";
  out.CarrierRoute = "C001";
  out.Country = "US";
  out.CountrySource = 1;
  // Differs from the default "\r\n", so that a reset by Clear can be seen.
  out.LineSeparator = "\n";
  out.AddressBlock = "123 MAIN ST APT 5\nSPRINGFIELD IL 62704-1234";
  // Each triple is a code, a start and a length. "123 MAIN ST APT 5" fills 17 characters from 0,
  // the line break sits at 17, and the last line runs for 25 characters from 18.
  out.AddressBlockElements = "495:0:17,20:18:25";
  out.VanityAddressBlockElements = "495:0:3";
  // The same triples as in the text above, in list form; an operation may treat the two forms
  // differently.
  out.BlockEntries = {{495, 0, 17}, {20, 18, 25}};
  // Positions here count within the single line: "123 MAIN ST" has 11 characters, as has
  // "SPRINGFIELD" in the last line.
  out.Line1Entries = {{495, 0, 11}};
  out.LastLineEntries = {{17, 0, 11}};
  out.VanityBlockEntries = {{495, 0, 3}};
  out.AddOnLow = "1200";
  out.AddOnHigh = "1299";
  out.RecordCodeText = "R";
  out.DPVConfirmation = 'Y';
  out.DPVCMRA = 'N';
  out.DPVFootnotes = "AABB";
  out.DSFBusiness = 'Y';
  out.Coded = 1;
  out.DPVCoded = 1;
  out.MatchType = 10;
  out.ResultCode = 22;
  out.PreDSFState.MatchType = 10;
  out.FoundLastLineKeys.hasMarkedZip = 1;
  // An object of its own, so that the pointer can be compared after Clear.
  out.PreSuiteLinkOutput = std::make_shared<CMatchingOutput>();
  out.GeoRecord = std::make_shared<GeoData::US::GeoPostalPointsData>();
  return out;
}

// These starting values are what Clear returns to for the fields it resets, so a change here
// affects that test as well.
TEST(MatchingOutputTest, AFreshOutput) {
  const CMatchingOutput out;
  EXPECT_EQ(out.OutcomeCode, 11);
  EXPECT_EQ(out.MatchType, 17);
  EXPECT_EQ(out.SavedMatchType, 17);
  EXPECT_EQ(out.CountrySource, 3);
  EXPECT_EQ(out.ResultCode, -1);
  EXPECT_EQ(out.LineSeparator, "\r\n");
  EXPECT_EQ(out.UnitDesignatorCode, -1);
  EXPECT_EQ(out.PreDSFState.MatchType, 17);
  // An indicator not yet set is a blank, neither 'N' nor a zero character.
  for (char indicator : {out.DPVConfirmation, out.DPVCMRA, out.DPVVacant, out.DPVNonDeliveryDay, out.DPVNoStat,
                         out.DPVPBSA, out.DPVDrop, out.DPVThrowback, out.DPVDoorNotAccessible, out.DPVNoSecureLocation,
                         out.DSFEducational, out.DSFBusiness, out.DSFSeasonal, out.DSFLACS}) {
    EXPECT_EQ(indicator, ' ');
  }
  EXPECT_EQ(out.GeoRecord, nullptr);
}

// Clear is not the same as assigning a new output: several fields outlive it, and a caller reusing
// the object must expect them.
TEST(MatchingOutputTest, ClearKeepsTheResultCodeTheElementTextsAndListsButTheVanityList) {
  CMatchingOutput out = MatchedOutput();
  const auto before = out.PreSuiteLinkOutput;
  out.Clear();
  EXPECT_EQ(out.ResultCode, 22);
  EXPECT_EQ(out.AddressBlockElements, "495:0:17,20:18:25");
  // The vanity text stays although the vanity list is emptied, so after Clear the two no longer
  // agree.
  EXPECT_EQ(out.VanityAddressBlockElements, "495:0:3");
  EXPECT_EQ(out.BlockEntries, (CElementList{{495, 0, 17}, {20, 18, 25}}));
  EXPECT_EQ(out.Line1Entries, (CElementList{{495, 0, 11}}));
  EXPECT_EQ(out.LastLineEntries, (CElementList{{17, 0, 11}}));
  EXPECT_TRUE(out.VanityBlockEntries.empty());
  EXPECT_EQ(out.AddOnLow, "1200");
  EXPECT_EQ(out.AddOnHigh, "1299");
  EXPECT_EQ(out.RecordCodeText, "R");
  // The same object is still held, not a new one with equal content.
  EXPECT_EQ(out.PreSuiteLinkOutput, before);
  // Everything else as new.
  EXPECT_EQ(out.OutcomeCode, 11);
  EXPECT_EQ(out.MatchType, 17);
  EXPECT_EQ(out.PreDSFState.MatchType, 17);
  EXPECT_EQ(out.LineSeparator, "\r\n");
  EXPECT_EQ(out.CountrySource, 3);
  EXPECT_EQ(out.DPVConfirmation, ' ');
  EXPECT_EQ(out.DSFBusiness, ' ');
  EXPECT_EQ(out.UnitDesignatorCode, -1);
  EXPECT_TRUE(out.AddressBlock.empty());
  EXPECT_TRUE(out.ZipCode.empty());
  EXPECT_TRUE(out.Country.empty());
  // The nested state is reset too, not only the plain fields.
  EXPECT_EQ(out.FoundLastLineKeys.hasMarkedZip, 0);
  EXPECT_EQ(out.GeoRecord, nullptr);
}

TEST(MatchingOutputTest, CopiesShareTheGeographicResultAndOwnTheirTexts) {
  const CMatchingOutput out = MatchedOutput();
  CMatchingOutput copy(out);
  // Compares pointers: the copy refers to the same geographic record and does not duplicate it.
  EXPECT_EQ(copy.GeoRecord, out.GeoRecord);
  EXPECT_EQ(copy.BlockEntries, out.BlockEntries);
  copy.ZipCode = "62701";
  EXPECT_EQ(out.ZipCode, "62704");
  // Assignment is checked apart from copy construction. It takes the changed ZIP code, and the
  // result code comes along.
  CMatchingOutput assigned;
  assigned = copy;
  EXPECT_EQ(assigned.ZipCode, "62701");
  EXPECT_EQ(assigned.ResultCode, 22);
}

TEST(MatchingOutputTest, KeyTexts) {
  CMatchingOutput out = MatchedOutput();
  out.Business = "ACME";
  out.AddressLine1 = "123 MAIN ST";
  out.LastLine = "SPRINGFIELD IL";
  // Each part is written as separator, tag, colon and value. Empty parts keep their tag, as "|2:"
  // shows, so the positions in the key stay fixed.
  EXPECT_EQ(out.GetAddressKey("|"), "|u:|f:ACME|1:123 MAIN ST|2:|l:SPRINGFIELD IL");
  // Tags repeat here: "p", "s" and "u" each stand for more than one part, so only the order tells
  // them apart.
  EXPECT_EQ(out.GetComponentKey("~"), "~u:~f:ACME~#:123~p:~s:MAIN~x:ST~p:~d:APT~u:5~p:~p:~c:SPRINGFIELD~s:IL~z:62704");
  out.Business = "A~B";
  // The tilde inside the business name comes out as the separator in use. Ten characters are just
  // enough to show "A~B" turned into "A/B" and the separator after it.
  EXPECT_EQ(out.GetAddressKey("/").substr(0, 10), "/u:/f:A/B/");
}

TEST(MatchingOutputTest, ZipPlus4AndBarcodeTexts) {
  CMatchingOutput out = MatchedOutput();
  EXPECT_EQ(out.GetZipPlus4Text(), "62704-1234");
  // ZIP code 62704, add-on 1234, delivery point 05 and check digit 3 are joined without gaps
  // between two colons.
  EXPECT_EQ(out.GetDeliveryPointBarcode(), ":627041234053:");
  // Suppression hides the add-on in the text but leaves the field itself filled.
  out.AddOnSuppressed = 1;
  EXPECT_EQ(out.GetZipPlus4Text(), "62704");
  out.AddOnSuppressed = 0;
  out.AddOn.clear();
  // Without an add-on the hyphen goes as well.
  EXPECT_EQ(out.GetZipPlus4Text(), "62704");
  out.Coded = 0;
  // With the add-on gone and Coded at 0 the answer is an empty text, not a pair of colons.
  EXPECT_EQ(out.GetDeliveryPointBarcode(), "");
}

TEST(MatchingOutputTest, FIPSCountyCodes) {
  struct Case {
    const char* state;
    int county;
    const char* expected;
  };
  // The code is the state's two digits followed by the county padded to three, so IL with county 7
  // gives 17 and 007. A county of zero or below, or a state without a code, gives an empty text.
  const Case cases[] = {
      {"IL", 7, "17007"},
      {"PR", 127, "72127"},
      {"IL", 0, ""},
      {"IL", -3, ""},
      {"", 7, ""},
      // A state the FIPS table does not know, or knows without a code.
      {"ZZ", 7, ""},
      {"il", 7, ""},
  };
  for (const Case& c : cases) {
    CMatchingOutput out;
    // An old value is put in first, so the empty results show that a failed lookup clears the
    // field.
    out.FIPSCountyCode = "stale";
    out.State = c.state;
    out.CountyNumber = c.county;
    // This call works the code out again from state and county; GetFIPSCode then returns the
    // outcome.
    out.GetFIPSCountyCode();
    EXPECT_EQ(out.GetFIPSCode(), c.expected) << c.state << " " << c.county;
  }
  CMatchingOutput fixed;
  fixed.State = "IL";
  fixed.FIPSCountyCode = "99999";
  // A fixed code wins over the computed one. The county number is still stored, but 99999 stays.
  fixed.FIPSCodeFixed = 1;
  fixed.SetCountyNumber(7);
  EXPECT_EQ(fixed.CountyNumber, 7);
  EXPECT_EQ(fixed.GetFIPSCode(), "99999");
  CMatchingOutput wide;
  wide.State = "IL";
  // Of 2031 only the last three digits count, leaving county 31 and the code 17031.
  wide.SetCountyNumber(2031);
  EXPECT_EQ(wide.CountyNumber, 31);
  EXPECT_EQ(wide.GetFIPSCode(), "17031");
}

TEST(MatchingOutputTest, DPVFootnotesAsWrittenOut) {
  struct Case {
    const char* footnotes;
    const char* expected;
  };
  // Footnotes are two-character codes, and the written form can drop and reorder them: AA N1 R1 RR
  // TA CC becomes AA N1 CC R1 TA, with RR gone and CC moved forward.
  const Case cases[] = {
      {"AABBCCPBTA", "AABBCCPBTA"},   {"PBAABBTA", "PBAATA"}, {"AABBCC", "AABBCC"},   {"", ""},
      {"AAN1R1RRTACC", "AAN1CCR1TA"}, {"AABBF1M1", "AABB"},   {"R1AABBC1", "R1AAC1"},
  };
  for (const Case& c : cases) {
    CMatchingOutput out;
    out.DPVFootnotes = c.footnotes;
    EXPECT_EQ(out.FormatDPVFootnotes(), c.expected) << c.footnotes;
    // Formatting works on the side; the stored footnotes keep their full text and order.
    EXPECT_EQ(out.DPVFootnotes, c.footnotes);
  }
}

TEST(MatchingOutputTest, AConfirmationOfXIsNeverOverwritten) {
  CMatchingOutput out;
  out.SetDPVConfirmation('Y');
  EXPECT_EQ(out.DPVConfirmation, 'Y');
  out.SetDPVConfirmation('X');
  // Once X is set the setter ignores other values, while the Y before it could still be replaced.
  out.SetDPVConfirmation('N');
  EXPECT_EQ(out.DPVConfirmation, 'X');
  out.DPVCMRA = 'Y';
  out.UnitNumber = "12";
  out.DPVFootnotes = "AABBCC";
  // The secondary still moves to the mailbox. The enhanced indicator takes the Y this case would
  // give, and only the confirmation holds on to X.
  out.ApplyCMRASecondaryAsPMB();
  EXPECT_EQ(out.DPVConfirmation, 'X');
  EXPECT_EQ(out.DPVEnhancedIndicator, "Y");
  EXPECT_EQ(out.PMBNumber, "12");
}

TEST(MatchingOutputTest, ACMRASecondaryBecomesAPrivateMailbox) {
  struct Case {
    const char* footnotes;
    const char* pmb;
    const char* unit;
    char cmra;
    const char* footnotesAfter;
    char confirmation;
    const char* pmbAfter;
  };
  // In the first row CC is dropped and the confirmation becomes Y; in the second C1 turns into N1
  // and it becomes D. Both times unit 12 becomes mailbox 12.
  const Case cases[] = {
      {"AABBCC", "", "12", 'Y', "AABB", 'Y', "12"},
      {"AAC1", "", "12", 'Y', "AAN1", 'D', "12"},
      // Nothing changes: no CMRA, a PMB already, no unit number, no C footnote.
      {"AABBCC", "", "12", 'N', "AABBCC", 'S', ""},
      {"AABBCC", "7", "12", 'Y', "AABBCC", 'S', "7"},
      {"AABBCC", "", "", 'Y', "AABBCC", 'S', ""},
      {"AABB", "", "12", 'Y', "AABB", 'S', ""},
  };
  for (const Case& c : cases) {
    CMatchingOutput out;
    out.DPVFootnotes = c.footnotes;
    out.PMBNumber = c.pmb;
    out.UnitNumber = c.unit;
    out.UnitDesignator = "STE";
    out.UnitDesignatorCode = 4;
    out.SecondaryText = "STE 12";
    out.DPVCMRA = c.cmra;
    // Each row starts from 'S', which none of the moving rows ends with.
    out.DPVConfirmation = 'S';
    out.ApplyCMRASecondaryAsPMB();
    EXPECT_EQ(out.DPVFootnotes, c.footnotesAfter) << c.footnotes;
    EXPECT_EQ(out.DPVConfirmation, c.confirmation) << c.footnotes;
    EXPECT_EQ(out.PMBNumber, c.pmbAfter) << c.footnotes;
    // Relies on that: a changed confirmation is taken as the sign that the unit was moved. A new
    // row that moves the unit but ends with S would be judged wrongly.
    const bool moved = c.confirmation != 'S';
    // A mailbox number set by the row itself does not fill PMBInfo; only the move writes it.
    EXPECT_EQ(out.PMBInfo, moved ? std::string("PMB ") + c.unit : "") << c.footnotes;
    EXPECT_EQ(out.DPVEnhancedIndicator, moved ? std::string(1, c.confirmation) : "") << c.footnotes;
    // The unit number is also empty when the row gave none, which is why this check has a second
    // condition.
    EXPECT_EQ(out.UnitNumber.empty(), moved || c.unit[0] == '\0') << c.footnotes;
    EXPECT_EQ(out.SecondaryText.empty(), moved) << c.footnotes;
    EXPECT_EQ(out.UnitDesignatorCode, moved ? -1 : 4) << c.footnotes;
    EXPECT_EQ(out.PMBDesignator, moved ? "PMB" : "") << c.footnotes;
  }
}

TEST(MatchingOutputTest, NonDeliveryDaysAndNoStatReason) {
  CMatchingOutput out;
  out.DPVNonDeliveryDay = 'Y';
  // 0x41 sets bits 0 and 6, the two ends of the seven day flags.
  out.SetNonDeliveryDays(0x41);
  EXPECT_EQ(out.DPVNonDeliveryDays, "YNNNNNY");
  // The eighth bit has no day of its own, so the text still has seven letters.
  out.SetNonDeliveryDays(0xFF);
  EXPECT_EQ(out.DPVNonDeliveryDays, "YYYYYYY");
  // No days set still gives seven letters while the indicator is Y; only another indicator leaves
  // the text empty.
  out.SetNonDeliveryDays(0);
  EXPECT_EQ(out.DPVNonDeliveryDays, "NNNNNNN");
  out.DPVNonDeliveryDay = 'N';
  // The text from the earlier call is cleared, not merely left alone.
  out.SetNonDeliveryDays(0x41);
  EXPECT_EQ(out.DPVNonDeliveryDays, "");

  out.DPVNoStat = 'Y';
  out.SetNoStatReason(3);
  // A single digit is padded to two places.
  EXPECT_EQ(out.DPVNoStatReason, "03");
  out.SetNoStatReason(12);
  EXPECT_EQ(out.DPVNoStatReason, "12");
  out.DPVNoStat = ' ';
  // As with the days, a reason given without the indicator at Y empties the earlier text.
  out.SetNoStatReason(3);
  EXPECT_EQ(out.DPVNoStatReason, "");
}

TEST(MatchingOutputTest, EnhancedIndicatorChangesOnlyToR) {
  CMatchingOutput out;
  out.SetDPVEnhancedIndicator('Y');
  // The first value fills the empty field; after that D is ignored, and R alone gets through.
  out.SetDPVEnhancedIndicator('D');
  EXPECT_EQ(out.DPVEnhancedIndicator, "Y");
  out.SetDPVEnhancedIndicator('R');
  EXPECT_EQ(out.DPVEnhancedIndicator, "R");
}

TEST(MatchingOutputTest, DroppingTheSecondary) {
  struct Case {
    const char* footnotes;
    char confirmation;
    const char* reason;
    const char* footnotesAfter;
    char confirmationAfter;
  };
  // Footnotes CC are removed even when repeated. S becomes Y only if such a footnote was there and
  // no no-stat reason is set: "03" keeps S, a row without CC keeps S, and D is not touched.
  const Case cases[] = {
      {"AABBCC", 'S', "", "AABB", 'Y'}, {"AACCCC", 'S', "", "AA", 'Y'},   {"AABBCC", 'S', "03", "AABB", 'S'},
      {"AABB", 'S', "", "AABB", 'S'},   {"AABBCC", 'D', "", "AABB", 'D'},
  };
  for (const Case& c : cases) {
    CMatchingOutput out;
    out.DPVFootnotes = c.footnotes;
    out.DPVConfirmation = c.confirmation;
    out.DPVNoStatReason = c.reason;
    out.UnitNumber = "5";
    out.UnitDesignator = "APT";
    out.SecondaryText = "APT 5";
    out.UnitDesignatorCode = 3;
    out.DropSecondary();
    EXPECT_EQ(out.DPVFootnotes, c.footnotesAfter) << c.footnotes;
    EXPECT_EQ(out.DPVConfirmation, c.confirmationAfter) << c.footnotes << c.confirmation << c.reason;
    // The secondary fields go in every row, whether or not the footnotes or the confirmation
    // change.
    EXPECT_TRUE(out.UnitNumber.empty() && out.UnitDesignator.empty() && out.SecondaryText.empty());
    EXPECT_EQ(out.UnitDesignatorCode, -1);
  }
}

TEST(MatchingOutputTest, WithdrawingTheAddOnSavesTheMatchTypeOnce) {
  CMatchingOutput out = MatchedOutput();
  out.LotNumber = "0001A";
  out.CassOrigDeliveryPoint = "05";
  out.LastLineFlag = 1;
  // Takes back the add-on and what depends on it, while the ZIP code and the attempt itself stay
  // on record.
  out.WithdrawZipPlus4();
  EXPECT_TRUE(out.AddOn.empty() && out.DeliveryPoint.empty() && out.LotNumber.empty() &&
              out.CassOrigDeliveryPoint.empty());
  // The match type of 10 is saved so that it survives the withdrawal.
  EXPECT_EQ(out.SavedMatchType, 10);
  EXPECT_EQ(out.DPVCoded, 0);
  EXPECT_EQ(out.LastLineFlag, 0);
  EXPECT_EQ(out.MatchAttempted, 1);
  EXPECT_EQ(out.MatchSucceeded, 0);
  EXPECT_EQ(out.ZipCode, "62704");
  // A different match type makes the second withdrawal telling: 4 must not replace the 10 already
  // saved.
  out.MatchType = 4;
  out.WithdrawZipPlus4();
  EXPECT_EQ(out.SavedMatchType, 10);
}

TEST(MatchingOutputTest, CMRAFootnotesFollowThePrivateMailbox) {
  CMatchingOutput out;
  out.DPVCMRA = 'Y';
  out.PMBNumber = "7";
  out.DPVFootnotes = "AABBR1";
  out.AdjustCMRAPMBFootnote();
  // With a mailbox number at a CMRA, R1 is rewritten as RR in place, and the footnotes before it
  // are kept.
  EXPECT_EQ(out.DPVFootnotes, "AABBRR");
  out.PMBNumber.clear();
  out.PMBDesignator = "PMB";
  out.PMBInfo = "PMB 7";
  // The way back: without a number RR becomes R1, and the designator and info text, which mean
  // nothing alone, are emptied.
  out.AdjustCMRAPMBFootnote();
  EXPECT_EQ(out.DPVFootnotes, "AABBR1");
  EXPECT_TRUE(out.PMBDesignator.empty() && out.PMBInfo.empty());
  // The mailbox number is still empty, so RR would turn into R1 again if the CMRA indicator were
  // Y.
  out.DPVCMRA = 'N';
  out.DPVFootnotes = "RR";
  out.AdjustCMRAPMBFootnote();
  EXPECT_EQ(out.DPVFootnotes, "RR");
}

TEST(MatchingOutputTest, PBFootnoteOnC77Routes) {
  struct Case {
    const char* route;
    char pbsa;
    bool c77;
    const char* footnotes;
  };
  // The route must be C77 and exactly one digit, so a letter or a fifth character fails. The last
  // row has such a route but no PBSA indicator, and PB is not added.
  const Case cases[] = {
      {"C770", 'Y', true, "AAPB"}, {"C779", 'Y', true, "AAPB"}, {"C77A", 'Y', false, "AA"},
      {"C7700", 'Y', false, "AA"}, {"C077", 'Y', false, "AA"},  {"C771", 'N', true, "AA"},
  };
  for (const Case& c : cases) {
    CMatchingOutput out;
    out.CarrierRoute = c.route;
    out.DPVPBSA = c.pbsa;
    out.DPVFootnotes = "AA";
    EXPECT_EQ(out.HasC77CarrierRoute(), c.c77) << c.route;
    out.AppendPBFootnote();
    EXPECT_EQ(out.DPVFootnotes, c.footnotes) << c.route << c.pbsa;
  }
}

TEST(MatchingOutputTest, PrivateMailboxAndRemainder) {
  CMatchingOutput out;
  // One call fills the number, the designator, the combined text and the added mark, so the four
  // cannot disagree.
  out.SetPMB("123");
  EXPECT_EQ(out.PMBNumber, "123");
  EXPECT_EQ(out.PMBDesignator, "PMB");
  EXPECT_EQ(out.PMBInfo, "PMB 123");
  EXPECT_EQ(out.PMBAdded, 1);
  out.ExtraneousPMB = "# 123 # 45 # 123";
  out.RemovePMBFromExtraneousPMB();
  // Both "# 123" parts are cut out, but the blanks around the rest stay, hence the spaces at
  // either end.
  EXPECT_EQ(out.ExtraneousPMB, " # 45 ");

  out.AppendRemainder("");
  EXPECT_EQ(out.RemainderAddress, "");
  out.AppendRemainder("REAR");
  out.AppendRemainder("BLDG 2");
  // A text that is already in the remainder is not added a second time.
  out.AppendRemainder("REAR");
  EXPECT_EQ(out.RemainderAddress, "REAR BLDG 2");
}

TEST(MatchingOutputTest, RecordTypeNeedsACarrierRoute) {
  CMatchingOutput out;
  out.MatchType = 2;
  // The match type is 2, but without a carrier route the answer falls back to 6.
  EXPECT_EQ(out.GetRecordType(), 6);
  out.CarrierRoute = "C001";
  EXPECT_EQ(out.GetRecordType(), 2);
  out.MatchType = 17;
  // The route is present now; a match type of 17 leads to 6 all the same.
  EXPECT_EQ(out.GetRecordType(), 6);
  EXPECT_TRUE(CMatchingOutput::IsTypeTwoOrThree(3));
  EXPECT_FALSE(CMatchingOutput::IsTypeTwoOrThree(4));
}

TEST(MatchingOutputTest, CorrectionFootnoteT0WithoutAMarkedZip) {
  CMatchingOutput out;
  EXPECT_EQ(out.GetAddressCorrectionFootnotes(), "T0");
  // Asking again must not add a second T0.
  EXPECT_EQ(out.GetAddressCorrectionFootnotes(), "T0");
  CMatchingOutput marked;
  marked.FoundLastLineKeys.hasMarkedZip = 1;
  EXPECT_EQ(marked.GetAddressCorrectionFootnotes(), "");
  CMatchingOutput given;
  // No ZIP is marked here either, yet a footnote already present is returned as it is, without T0.
  given.AddressCorrectionFootnotes = "A1";
  EXPECT_EQ(given.GetAddressCorrectionFootnotes(), "A1");
}

TEST(MatchingOutputTest, ClearingTheStreetComponents) {
  CMatchingOutput out = MatchedOutput();
  out.PMBNumber = "7";
  // Ends the street match as well, since the match type returns to 17; the last line, here the ZIP
  // code, is kept.
  out.ClearStreetComponents();
  EXPECT_TRUE(out.PrimaryNumber.empty() && out.StreetName.empty() && out.Suffix.empty() && out.UnitDesignator.empty() &&
              out.UnitNumber.empty() && out.PMBNumber.empty());
  EXPECT_EQ(out.UnitDesignatorCode, -1);
  EXPECT_EQ(out.MatchType, 17);
  EXPECT_EQ(out.ZipCode, "62704");
}

TEST(MatchingOutputTest, LetterSuffixedPrimaryNumbers) {
  struct Case {
    const char* primary;
    const char* pre;
    const char* text;
    const char* unit;
    bool only;
    bool absorbed;
    const char* primaryAfter;
  };
  // The number must be digits with exactly one letter after them, and there must be no unit
  // number. To absorb the letter it must also equal the pre-directional, and the given text must
  // be empty.
  const Case cases[] = {
      {"123N", "N", "", "", true, true, "123"},   {"123N", "N", "X", "", true, false, "123N"},
      {"123N", "S", "", "", true, false, "123N"}, {"123N", "N", "", "5", false, false, "123N"},
      {"N", "N", "", "", false, false, "N"},      {"12NN", "N", "", "", false, false, "12NN"},
  };
  for (const Case& c : cases) {
    CMatchingOutput out;
    out.PrimaryNumber = c.primary;
    out.PreDirectional = c.pre;
    out.UnitNumber = c.unit;
    EXPECT_EQ(out.IsLetterSuffixedPrimaryOnly(), c.only) << c.primary;
    // Copied before the next call, because absorbing shortens the primary number.
    CMatchingOutput copy(out);
    EXPECT_EQ(out.AbsorbPrimaryLetter(c.text), c.absorbed) << c.primary << c.pre << c.text;
    EXPECT_EQ(out.PrimaryNumber, c.primaryAfter);
    // Asked of the untouched copy, it must be true just where the form fits but the letter would
    // not be absorbed.
    EXPECT_EQ(copy.HasUnabsorbedPrimaryLetter(c.text), c.only && !c.absorbed) << c.primary;
  }
}

TEST(MatchingOutputTest, ArrangingTheAddressLines) {
  struct Case {
    const char* line1;
    const char* line2;
    const char* primary;
    const char* a;
    const char* b;
    const char* line1After;
    const char* line2After;
  };
  // An empty second line changes nothing, and an empty first line takes the second. Without a
  // primary number the two given texts replace the lines, moving up if the first is empty.
  // Otherwise the line with the primary number goes first, so "APT 5" changes places with "123
  // MAIN ST".
  const Case cases[] = {
      {"ACME", "", "", "X", "Y", "ACME", ""},
      {"", "123 MAIN ST", "123", "X", "Y", "123 MAIN ST", ""},
      {"ACME", "123 MAIN ST", "", "A", "B", "A", "B"},
      {"ACME", "123 MAIN ST", "", "", "B", "B", ""},
      {"APT 5", "123 MAIN ST", "123", "A", "B", "123 MAIN ST", "APT 5"},
      {"123 MAIN ST", "APT 5", "123", "A", "B", "123 MAIN ST", "APT 5"},
  };
  for (const Case& c : cases) {
    CMatchingOutput out;
    out.AddressLine1 = c.line1;
    out.AddressLine2 = c.line2;
    out.PrimaryNumber = c.primary;
    out.ArrangeAddressLines(c.a, c.b);
    EXPECT_EQ(out.AddressLine1, c.line1After) << c.line1 << "/" << c.line2;
    EXPECT_EQ(out.AddressLine2, c.line2After) << c.line1 << "/" << c.line2;
  }
}

TEST(MatchingOutputTest, CopyingStreetComponentsFromAPlainOutput) {
  AddressMatching::MatchingLogic::CMatchingPrefs prefs;
  prefs.CT_OUTPUT_POUND_SIGN_SECONDARIES_AS_SECONDARYINFO = false;
  CMatchingOutput plain;
  plain.PreDirectional = "N";
  plain.StreetName = "MAIN";
  plain.Suffix = "STREET";
  plain.PostDirectional = "E";
  plain.UnitDesignator = "APARTMENT";
  plain.UnitDesignatorCode = -1;

  CMatchingOutput out;
  out.UnitDesignator = "#";
  // A null source is allowed and leaves the output as it was.
  out.CopyStreetComponents(prefs, nullptr);
  EXPECT_TRUE(out.StreetName.empty());
  out.CopyStreetComponents(prefs, &plain);
  EXPECT_EQ(out.PreDirectional + out.StreetName + out.Suffix + out.PostDirectional, "NMAINSTREETE");
  // With the preference off, a designator whose code is -1 is not copied, though the other street
  // parts are.
  EXPECT_EQ(out.UnitDesignator, "#");
  plain.UnitDesignatorCode = 3;
  out.CopyStreetComponents(prefs, &plain);
  EXPECT_EQ(out.UnitDesignator, "APARTMENT");
  // At a CMRA only with a secondary text.
  out.UnitDesignator = "#";
  out.DPVCMRA = 'Y';
  out.CopyStreetComponents(prefs, &plain);
  EXPECT_EQ(out.UnitDesignator, "#");
  out.SecondaryText = "# 5";
  prefs.CT_OUTPUT_POUND_SIGN_SECONDARIES_AS_SECONDARYINFO = true;
  // The code goes back to -1, which blocked the copy earlier; with the preference on the
  // designator is copied all the same.
  plain.UnitDesignatorCode = -1;
  out.CopyStreetComponents(prefs, &plain);
  EXPECT_EQ(out.UnitDesignator, "APARTMENT");
}

TEST(MatchingOutputTest, LinesLongerThanALimit) {
  CMatchingOutput out;
  out.AddressLine2 = "12345";
  EXPECT_TRUE(out.HasLineLongerThan(4));
  // The limit itself is still allowed: five characters are longer than 4 but not longer than 5.
  EXPECT_FALSE(out.HasLineLongerThan(5));
  out.PrimaryAddressLine = "1234567";
  // Only the primary address line exceeds 6 here, which shows that it is looked at besides the
  // second line.
  EXPECT_TRUE(out.HasLineLongerThan(6));
}

TEST(MatchingOutputTest, VanityElements) {
  CMatchingOutput out;
  out.VanityBlockEntries = {{495, 0, 3}};
  CElementList given{{13, 0, 4}, {495, 5, 9}};
  // The caller's list receives the old entries, so they can be swapped back later, and the text is
  // rebuilt from the new ones.
  out.SwapVanityElements(given);
  EXPECT_EQ(given, (CElementList{{495, 0, 3}}));
  EXPECT_EQ(out.VanityAddressBlockElements, "13:0:4,495:5:9");
  CElementList next{{20, 0, 5}};
  // The entries are taken out of the caller's list, which is empty afterwards; nothing comes back
  // as it does with the swap.
  out.SetVanityElements(next);
  EXPECT_TRUE(next.empty());
  EXPECT_EQ(out.VanityBlockEntries, (CElementList{{20, 0, 5}}));
  EXPECT_EQ(out.VanityAddressBlockElements, "20:0:5");
}

TEST(MatchingOutputTest, PreDSFStateCapturesTheAnswer) {
  CMatchingOutput out = MatchedOutput();
  out.LotNumber = "0001A";
  out.LastLineFlag = 1;
  out.MatchedToDefault = 1;
  ML::CPreDSFState state;
  // Copies the add-on, the delivery point, the lot number, the match type and the flags into a
  // separate state, leaving the output's own PreDSFState out of it.
  state.Capture(out);
  EXPECT_EQ(state.AddOn, "1234");
  EXPECT_EQ(state.DeliveryPoint, "05");
  EXPECT_EQ(state.LotNumber, "0001A");
  EXPECT_EQ(state.MatchType, 10);
  EXPECT_EQ(state.MatchSucceeded, 1);
  EXPECT_EQ(state.LastLineFlag, 1);
  EXPECT_EQ(state.MatchedToDefault, 1);
}

}  // namespace
