// Output records of the batch task written back into the inquiry block.
// Records are built here by field position, from the order the task is
// asked to write them in.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "../inquiry_block.h"
#include "output_record.h"

namespace {

using quorbittest::DpvFootnotes;
using quorbittest::FootLetters;
using quorbittest::SetText;
using quorbittest::TextOf;

// Positions of the output record without the geocode fields.
enum Field {
  // The values are one-based positions in the record, so the order of the names is itself the
  // layout: a name put in the middle moves each one after it. Counted through, kResidence is 40
  // and kRawData is 53.
  kRecordId = 1, kBusiness, kDeliveryLine, kLine2, kDual, kLastLine, kCity, kCityAbbreviated, kCountyCode,
  kCountyName, kPoBoxFirst, kLot, kPreDirectional, kPostDirectional, kPrimary, kRecordType, kState, kStreet,
  kSuffix, kUnitNumber, kDesignator, kUrbanization, kZip, kCarrier, kDpc, kDpvCoded, kCmra, kNostat, kVacant,
  kDpvIndicator, kDpvFootnote, kMatchedDefault, kCongress, kPmb, kErrorCode, kExtra, kSuiteLink, kLacsFootnote,
  kLacsIndicator, kResidence, kFiveDigit, kPoBoxSecond, kPbsa, kNsl, kDna, kThrowback, kNdd, kNddDays,
  kNostatReason, kEnhanced, kDrop, kOrigDp, kRawData
};
// Taken from the last name, so kRawData has to stay last. Record stops at this position, and a
// name added behind it would not be written by default.
constexpr int kFieldCount = kRawData;

using Fields = std::map<int, std::string>;

// The record text; with geocode the three given texts stand after the
// residence field. Fields past lastField are left out.
std::string Record(const Fields& fields, const std::vector<std::string>* geocode = nullptr,
                   int lastField = kFieldCount) {
  std::string record;
  for (int position = 1; position <= lastField; ++position) {
    auto found = fields.find(position);
    // The separator is written for absent fields too, because a value is found only by the number
    // of separators before it. A map holding just kDeliveryLine therefore starts with two
    // separators and then the text.
    if (position > 1) record += '\x1D';
    if (found != fields.end()) record += found->second;
    // With the geocode texts in the record, the fields behind residence move back by their number:
    // with three texts kFiveDigit stands at 44 instead of 41. The enum values stay those of the
    // shorter layout, so callers name fields the same way in both.
    if (position == kResidence && geocode != nullptr) {
      for (const std::string& value : *geocode) (record += '\x1D') += value;
    }
  }
  // Only a complete record gets the closing separator and end mark. One cut short by lastField
  // simply stops after its last field, as the short-record test needs.
  if (lastField == kFieldCount) record += "\x1D\x1E";
  return record;
}

// A matched, DPV-confirmed street address.
Fields Confirmed() {
  // This is the base most cases start from. Coded "1", indicator "Y" and no error code give return
  // code 31, so a case changes only the fields it is about.
  return {{kDeliveryLine, "151 MAIN ST"}, {kCity, "SPRINGFIELD"}, {kCityAbbreviated, "SPFLD"},
          {kState, "IL"},                 {kZip, "62704-1001"},   {kCarrier, "C001"},
          {kDpc, "51"},                   {kDpvCoded, "1"},       {kDpvIndicator, "Y"},
          {kDpvFootnote, "AABB"},         {kPrimary, "151"},      {kStreet, "MAIN"},
          {kSuffix, "ST"},                {kRecordType, "S"},     {kLastLine, "SPRINGFIELD IL 62704-1001"}};
}

// The base comes in by value, so the caller's map stays as it was. A position already present is
// overwritten and a new one added. Setting a field to "" yields the same record text as leaving it
// out, which is how cases empty a field of Confirmed().
Fields With(Fields fields, const Fields& changes) {
  for (const auto& [position, value] : changes) fields[position] = value;
  return fields;
}

// given prepares the block before the record is parsed, and expect looks at it afterwards.
// Presetting a value in given is what proves that the parser cleared a member or left it alone,
// since a block without presets could not show the difference.
struct ParseCase {
  const char* name;
  Fields fields;
  std::function<void(ZIP4_PARM&)> given;
  std::function<void(const ZIP4_PARM&)> expect;
};

void Nothing(ZIP4_PARM&) {}

void RunCases(const std::vector<ParseCase>& cases) {
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own block, so presets and results cannot leak into the next one.
    auto parm = quorbittest::ZeroBlock();
    c.given(*parm);
    // These records carry no geocode fields, hence the false; the flag has to agree with the way
    // the record was built. A failed ASSERT returns from RunCases, so the cases after it are not
    // run, while a failed EXPECT inside expect lets them go on.
    ASSERT_EQ(quorbit::ParseOutputRecord(*parm, Record(c.fields), false), 0);
    c.expect(*parm);
  }
}

TEST(OutputRecord, ZipDeliveryPointAndCounty) {
  RunCases({
      {"ZIP+4 of ten characters", Confirmed(), Nothing,
       [](const ZIP4_PARM& p) {
         EXPECT_EQ(TextOf(p.zipc), "62704");
         EXPECT_EQ(TextOf(p.addon), "1001");
       }},
      {"five characters leave the add-on empty", With(Confirmed(), {{kZip, "12345"}}),
       [](ZIP4_PARM& p) { SetText(p.addon, "9999"); },
       [](const ZIP4_PARM& p) {
         // The add-on was preset to 9999, so the empty text shows that a ZIP without an add-on
         // erases the old one instead of leaving a mixed code such as 12345-9999.
         EXPECT_EQ(TextOf(p.zipc), "12345");
         EXPECT_EQ(TextOf(p.addon), "");
       }},
      {"three characters are padded", With(Confirmed(), {{kZip, "123"}}), Nothing,
       [](const ZIP4_PARM& p) { EXPECT_EQ(TextOf(p.zipc), "00123"); }},
      {"one-digit delivery point", With(Confirmed(), {{kDpc, "7"}}), Nothing,
       [](const ZIP4_PARM& p) { EXPECT_EQ(TextOf(p.dpbc), "007"); }},
      {"empty delivery point empties dpbc", With(Confirmed(), {{kDpc, ""}}),
       [](ZIP4_PARM& p) { SetText(p.dpbc, "999"); }, [](const ZIP4_PARM& p) { EXPECT_EQ(TextOf(p.dpbc), ""); }},
      {"county code keeps its last three digits", With(Confirmed(), {{kCountyCode, "06037"}}), Nothing,
       [](const ZIP4_PARM& p) { EXPECT_EQ(TextOf(p.county), "037"); }},
      {"AAF1 without county gives 000", With(Confirmed(), {{kDpvFootnote, "AAF1"}}), Nothing,
       [](const ZIP4_PARM& p) { EXPECT_EQ(TextOf(p.county), "000"); }},
      {"a longer footnote text does not", With(Confirmed(), {{kDpvFootnote, "AAF1BB"}}), Nothing,
       [](const ZIP4_PARM& p) { EXPECT_EQ(TextOf(p.county), ""); }},
      {"congress district of three digits keeps the first two", With(Confirmed(), {{kCongress, "123"}}),
       [](ZIP4_PARM& p) { std::memset(p.stack[0].municipality, 'M', sizeof p.stack[0].municipality); },
       [](const ZIP4_PARM& p) {
         // The district is cut from the left, "123" to "12", whereas the county code above keeps
         // its right end, "06037" to "037". The M bytes put into municipality beforehand show that
         // storing the district did not touch that member.
         EXPECT_EQ(TextOf(p.stack[0].congress_dist), "12");
         EXPECT_EQ(p.stack[0].municipality[0], 'M');
       }},
      {"one-digit district is padded", With(Confirmed(), {{kCongress, "7"}}), Nothing,
       [](const ZIP4_PARM& p) { EXPECT_EQ(TextOf(p.stack[0].congress_dist), "07"); }},
  });
}

TEST(OutputRecord, ReturnCodeFromMatchStateAndErrorCode) {
  // Return code 21 needs both changes: coded "0" and an indicator of exactly one blank. With coded
  // "0" and an empty indicator the result is still 31, so the blank must not be trimmed away on
  // the path to the parser.
  const Fields notCoded = With(Confirmed(), {{kDpvCoded, "0"}, {kDpvIndicator, " "}});
  RunCases({
      {"matched to a default", With(Confirmed(), {{kMatchedDefault, "1"}}), Nothing,
       [](const ZIP4_PARM& p) { EXPECT_EQ(p.retcc, 32); }},
      {"DPV coded", Confirmed(), Nothing, [](const ZIP4_PARM& p) { EXPECT_EQ(p.retcc, 31); }},
      {"an empty indicator is not a blank", With(Confirmed(), {{kDpvCoded, "0"}, {kDpvIndicator, ""}}), Nothing,
       [](const ZIP4_PARM& p) { EXPECT_EQ(p.retcc, 31); }},
      {"not coded, blank indicator", notCoded, Nothing, [](const ZIP4_PARM& p) { EXPECT_EQ(p.retcc, 21); }},
      {"218 makes 21 a 13", With(notCoded, {{kErrorCode, "218"}}), Nothing,
       [](const ZIP4_PARM& p) { EXPECT_EQ(p.retcc, 13); }},
      {"500 leaves 21", With(notCoded, {{kErrorCode, "500"}}), Nothing,
       [](const ZIP4_PARM& p) { EXPECT_EQ(p.retcc, 21); }},
      {"313 gives 17 and F", With(notCoded, {{kErrorCode, "313"}}), Nothing,
       [](const ZIP4_PARM& p) {
         // The error code is applied on top of the 21 that the match state gave. Here 313 replaces
         // it with 17, 416 below replaces it with 22, and 500 above leaves it as it is.
         EXPECT_EQ(p.retcc, 17);
         EXPECT_EQ(FootLetters(p), "F");
       }},
      {"416 gives 22 and I", With(notCoded, {{kErrorCode, "416"}}), Nothing,
       [](const ZIP4_PARM& p) {
         EXPECT_EQ(p.retcc, 22);
         EXPECT_EQ(FootLetters(p), "I");
       }},
      {"a code refines only 21", With(Confirmed(), {{kErrorCode, "218"}}), Nothing,
       [](const ZIP4_PARM& p) {
         // The footnote letters do not depend on the refinement: 218 sets C and V here although
         // the return code stays 31.
         EXPECT_EQ(p.retcc, 31);
         EXPECT_EQ(FootLetters(p), "CV");
       }},
      {"422 blanks the add-on's first character", With(Confirmed(), {{kErrorCode, "422"}, {kDpvFootnote, "AAF1"}}),
       Nothing,
       [](const ZIP4_PARM& p) {
         // 422 is the exception to the rule that a code refines only 21, as it turns the 31 of a
         // coded record into 33. The add-on 1001 becomes " 001", and the last line is put together
         // after that change, so it shows the blank too. With AAF1 but without 422 the built line
         // ends at the ZIP Code.
         EXPECT_EQ(p.retcc, 33);
         EXPECT_EQ(TextOf(p.addon), " 001");
         EXPECT_EQ(FootLetters(p), "DY");
         EXPECT_EQ(TextOf(p.dlast), "SPRINGFIELD IL 62704- 001");
       }},
      {"code 31 above 22 is M", With(Confirmed(), {{kErrorCode, "31"}}), Nothing,
       [](const ZIP4_PARM& p) { EXPECT_EQ(FootLetters(p), "M"); }},
      {"code 31 at 21 is N", With(notCoded, {{kErrorCode, "31"}}), Nothing,
       [](const ZIP4_PARM& p) { EXPECT_EQ(FootLetters(p), "N"); }},
      {"code 22 is B and not N", With(notCoded, {{kErrorCode, "22"}}), Nothing,
       [](const ZIP4_PARM& p) { EXPECT_EQ(FootLetters(p), "B"); }},
      {"code 7 is Q and X; digits only count", With(notCoded, {{kErrorCode, "7abc"}}), Nothing,
       [](const ZIP4_PARM& p) { EXPECT_EQ(FootLetters(p), "QX"); }},
      {"G, Y and J beside the table", With(Confirmed(), {{kBusiness, "ACME"}, {kDpvFootnote, "AAF1"}, {kDual, "PO BOX 5"}}),
       Nothing,
       [](const ZIP4_PARM& p) {
         // The code table is not the only source of letters, as this record has no error code at
         // all. The business, dual and DPV footnote fields supply them, and the business name also
         // goes to dadl2.
         EXPECT_EQ(FootLetters(p), "GJY");
         EXPECT_EQ(TextOf(p.dadl2), "ACME");
       }},
  });
}

TEST(OutputRecord, PrivateMailbox) {
  // The 46 characters leave room for just four more in a line of 50, so the cut falls inside the
  // text that is appended.
  const std::string longLine(46, 'A');
  RunCases({
      {"CMRA appends once more", With(Confirmed(), {{kDeliveryLine, "100 MAIN ST PMB 12"}, {kPmb, "12"}, {kCmra, "1"}}),
       Nothing,
       [](const ZIP4_PARM& p) {
         // With the CMRA flag at "1" the mailbox is appended without regard to the one already in
         // the line, so it appears twice. With "0" in the next case a line that already holds it
         // stays as it is. The pmb member gets the word and not the number.
         EXPECT_EQ(TextOf(p.dadl1), "100 MAIN ST PMB 12 PMB 12");
         EXPECT_EQ(TextOf(p.pmb), "PMB");
       }},
      {"found in any case: nothing appended",
       With(Confirmed(), {{kDeliveryLine, "100 main st pmb 12"}, {kPmb, "12"}, {kCmra, "0"}}), Nothing,
       [](const ZIP4_PARM& p) { EXPECT_EQ(TextOf(p.dadl1), "100 main st pmb 12"); }},
      {"not found: appended and line 2 holding it emptied",
       With(Confirmed(), {{kPmb, "7"}, {kCmra, "0"}, {kLine2, "# 7"}}), Nothing,
       [](const ZIP4_PARM& p) {
         EXPECT_EQ(TextOf(p.dadl1), "151 MAIN ST PMB 7");
         EXPECT_EQ(TextOf(p.dadl3), "");
       }},
      {"a long line is cut to its field", With(Confirmed(), {{kDeliveryLine, longLine}, {kPmb, "12345678"}, {kCmra, "1"}}),
       [](ZIP4_PARM& p) { SetText(p.dadl2, "KEPT"); },
       [longLine](const ZIP4_PARM& p) {
         // 46 letters and the 13 characters of " PMB 12345678" make 59. Cut to 50, the line ends
         // in " PMB" and the number is lost. KEPT in dadl2 shows that nothing was written there,
         // and also that an empty business field does not clear it.
         EXPECT_EQ(TextOf(p.dadl1), (longLine + " PMB 12345678").substr(0, 50));
         EXPECT_EQ(TextOf(p.dadl2), "KEPT");
       }},
  });
}

TEST(OutputRecord, PaddedFieldsNeverRunPastTheirWidth) {
  const std::string urbanization(28, 'U');
  RunCases({
      {"urbanization of 28 into the entry's six", With(Confirmed(), {{kUrbanization, urbanization}}),
       [](ZIP4_PARM& p) { std::memset(&p.stack[1], 0x55, sizeof p.stack[1]); },
       [urbanization](const ZIP4_PARM& p) {
         EXPECT_EQ(TextOf(p.dprurb), urbanization);
         // The same 28 characters fit dprurb whole but are cut to six in the stack entry: each
         // destination applies its own width.
         EXPECT_EQ(TextOf(p.stack[0].urbanization), "UUUUUU");
         EXPECT_EQ(p.stack[1].detail_code, 0x55);
       }},
      {"a range longer than its width", With(Confirmed(), {{kRawData, "prim_low=123456789012\x19sec_low=1234567890"}}),
       Nothing,
       [](const ZIP4_PARM& p) {
         // Twelve digits are cut to ten and ten digits to eight, from the left in both cases. The
         // items in the raw data are separated by byte 0x19. In the literal, the escape ends only
         // because "s" is no hex digit; an item name starting with a to f would be swallowed by it
         // and needs a split string.
         EXPECT_EQ(TextOf(p.stack[0].prim_low), "1234567890");
         EXPECT_EQ(TextOf(p.stack[0].sec_low), "12345678");
         EXPECT_EQ(TextOf(p.stack[0].prim_high), "151");  // no item: the primary number stays
       }},
  });
}

TEST(OutputRecord, AShortRecordReadsAsEmptyFields) {
  auto parm = quorbittest::ZeroBlock();
  // The carrier and delivery point are preset so that their absence from the record has to clear
  // them. Fields that are cut off count as empty, not as unchanged.
  SetText(parm->cris, "C999");
  SetText(parm->dpbc, "12");
  // The record ends after position 20, so the designator at 21, the ZIP Code at 23 and the DPV
  // fields from 26 on do not exist in it.
  ASSERT_EQ(quorbit::ParseOutputRecord(*parm, Record(Confirmed(), nullptr, kUnitNumber), false), 0);
  EXPECT_EQ(TextOf(parm->zipc), "");
  EXPECT_EQ(TextOf(parm->cris), "");
  EXPECT_EQ(TextOf(parm->dpbc), "");
  EXPECT_EQ(parm->rsvd4[Z4_RSVD4_DPV_IND], '\0');
  // The missing indicator reads as empty and not as a blank, so the result is 31 and not 21, just
  // as for a full record with an empty indicator.
  EXPECT_EQ(parm->retcc, 31);
  EXPECT_EQ(parm->respn, 0);
  EXPECT_EQ(TextOf(parm->ppnam), "MAIN");
}

TEST(OutputRecord, FlagsFromOnesAndZeros) {
  RunCases({
      {"DPV flags of a coded record", With(Confirmed(), {{kCmra, "1"}, {kNostat, "0"}, {kVacant, "x"}}), Nothing,
       [](const ZIP4_PARM& p) {
         // "1" becomes Y, "0" becomes N, and another character such as "x" becomes a blank.
         EXPECT_EQ(p.rsvd4[Z4_RSVD4_DPV_CMRA], 'Y');
         EXPECT_EQ(p.rsvd4[Z4_RSVD4_DPV_NOSTAT], 'N');
         EXPECT_EQ(p.rsvd4[Z4_RSVD4_DPV_VACANT], ' ');
       }},
      {"empty flags take the present byte", With(Confirmed(), {{kPbsa, ""}, {kNsl, ""}, {kDrop, "1"}}),
       [](ZIP4_PARM& p) {
         p.rsvd4[Z4_RSVD4_DPV_PBSA] = '1';
         p.rsvd4[Z4_RSVD4_DPV_NSL] = 'Y';
       },
       [](const ZIP4_PARM& p) {
         // An empty field is replaced by the byte already in the block, which is then judged like
         // a field value. The old '1' therefore gives Y, but the old 'Y' is not a '1' and gives N.
         EXPECT_EQ(p.rsvd4[Z4_RSVD4_DPV_PBSA], 'Y');
         EXPECT_EQ(p.rsvd4[Z4_RSVD4_DPV_NSL], 'N');
         EXPECT_EQ(p.rsvd4[Z4_RSVD4_DPV_DROP], 'Y');
       }},
      {"not coded blanks the DPV details", With(Confirmed(), {{kDpvCoded, "0"}, {kCmra, "1"}, {kResidence, "1"}}),
       [](ZIP4_PARM& p) { p.rsvd4[Z4_RSVD4_RDI_FLAG] = 'Y'; },
       [](const ZIP4_PARM& p) {
         // The coded field decides here even though the indicator is still "Y". The CMRA "1" is
         // dropped, and the residence indicator is blanked although its flag asked for it.
         EXPECT_EQ(p.rsvd4[Z4_RSVD4_DPV_CMRA], ' ');
         EXPECT_EQ(p.rsvd4[Z4_RSVD4_DPV_DROP], ' ');
         EXPECT_EQ(p.rsvd4[Z4_RSVD4_RDI_IND], ' ');
       }},
      {"residence only when asked", With(Confirmed(), {{kResidence, "1"}}),
       [](ZIP4_PARM& p) { p.rsvd4[Z4_RSVD4_RDI_IND] = 'q'; },
       [](const ZIP4_PARM& p) { EXPECT_EQ(p.rsvd4[Z4_RSVD4_RDI_IND], 'q'); }},
      {"five-digit coding", With(Confirmed(), {{kFiveDigit, "1"}, {kLacsIndicator, "Y"}, {kLacsFootnote, "A1"}}),
       Nothing,
       [](const ZIP4_PARM& p) {
         EXPECT_EQ(p.rsvd4[Z4_RSVD4_ZIP5_IND], 'Y');
         EXPECT_EQ(p.llk_ind, 'Y');
         EXPECT_EQ(TextOf(p.llk_rc), "A1");
       }},
      {"abbreviated city when preferred", Confirmed(), [](ZIP4_PARM& p) { p.rsvd4[Z4_RSVD4_ABCTY_PREF] = 'Y'; },
       [](const ZIP4_PARM& p) {
         // The preference puts the abbreviation into both dctya and abcty, and ABCTY_SAME then
         // reports that they agree.
         EXPECT_EQ(TextOf(p.dctya), "SPFLD");
         EXPECT_EQ(TextOf(p.abcty), "SPFLD");
         EXPECT_EQ(p.rsvd4[Z4_RSVD4_ABCTY_SAME], 'Y');
       }},
  });
}

TEST(OutputRecord, MiscellaneousAndSecondaryLines) {
  RunCases({
      {"a bare unit number becomes '# 5'", With(Confirmed(), {{kExtra, "5"}, {kDesignator, "APT"}}), Nothing,
       [](const ZIP4_PARM& p) {
         EXPECT_EQ(TextOf(p.misc), "# 5");
         EXPECT_EQ(p.respn, 1);
       }},
      {"misc takes the input's form", With(Confirmed(), {{kExtra, "5"}, {kDesignator, "APT"}}),
       [](ZIP4_PARM& p) { SetText(p.iadl3, "UNIT #5"); },
       [](const ZIP4_PARM& p) { EXPECT_EQ(TextOf(p.misc), "#5"); }},
      {"a rural route's box", With(Confirmed(), {{kExtra, "17"}, {kDesignator, "APT"}, {kRecordType, "R"}}), Nothing,
       [](const ZIP4_PARM& p) { EXPECT_EQ(TextOf(p.misc), "BOX 17"); }},
      {"case 1a: the third input line", With(Confirmed(), {{kDpvCoded, "0"}, {kDpvIndicator, " "}, {kLine2, "REAR"}}),
       [](ZIP4_PARM& p) {
         SetText(p.iadl3, "REAR BLDG");
         SetText(p.iadl1, "151 MAIN");
       },
       [](const ZIP4_PARM& p) {
         // Without a match the caller's own input lines win over the record: "REAR BLDG" replaces
         // the record's "REAR", and "151 MAIN" replaces "151 MAIN ST".
         EXPECT_EQ(TextOf(p.dadl3), "REAR BLDG");
         EXPECT_EQ(TextOf(p.dadl1), "151 MAIN");
       }},
      {"case 2b: the dual line", With(Confirmed(), {{kDual, "PO BOX 5"}}), [](ZIP4_PARM& p) { SetText(p.iadl3, "X"); },
       [](const ZIP4_PARM& p) { EXPECT_EQ(TextOf(p.dadl3), "PO BOX 5"); }},
      {"case 2c: dual taken out of line 2", With(Confirmed(), {{kDual, "STE 100"}, {kLine2, "BLDG 2 STE 100"}}),
       [](ZIP4_PARM& p) { SetText(p.iadl3, "X"); },
       [](const ZIP4_PARM& p) {
         EXPECT_EQ(TextOf(p.dadl3), "BLDG 2 ");
         EXPECT_EQ(TextOf(p.misc), "STE 100");
       }},
      {"case 5a: input line 3 missing from the delivery line", Confirmed(),
       [](ZIP4_PARM& p) { SetText(p.iadl3, "REAR"); }, [](const ZIP4_PARM& p) { EXPECT_EQ(TextOf(p.dadl3), "REAR"); }},
      {"case 5a: not after a LACSLink conversion", With(Confirmed(), {{kLacsFootnote, "A"}}),
       [](ZIP4_PARM& p) { SetText(p.iadl3, "REAR"); }, [](const ZIP4_PARM& p) { EXPECT_EQ(TextOf(p.dadl3), ""); }},
      {"case 5a: a number with hyphen holding the primary", Confirmed(),
       [](ZIP4_PARM& p) { SetText(p.iadl3, "1-51"); }, [](const ZIP4_PARM& p) { EXPECT_EQ(TextOf(p.dadl3), ""); }},
      {"the last line with F1 is built from the fields", With(Confirmed(), {{kDpvFootnote, "AAF1"}}), Nothing,
       [](const ZIP4_PARM& p) { EXPECT_EQ(TextOf(p.dlast), "SPRINGFIELD IL 62704"); }},
      {"else the engine's last line", Confirmed(), Nothing,
       [](const ZIP4_PARM& p) { EXPECT_EQ(TextOf(p.dlast), "SPRINGFIELD IL 62704-1001"); }},
  });
}

TEST(OutputRecord, GeocodeFieldsFollowTheListTheTaskWasSetUpWith) {
  const std::vector<std::string> geocode{"39.78125", "-89.65", "09"};
  struct Case {
    const char* name;
    bool listed;
    char asked;
    double latitude;
    char indicator;
  };
  // Two conditions must hold before the block is written: the fields are in the record, and the
  // block asks for them. The third case has the request without the fields; reading them anyway
  // would take five-digit coding and its neighbours for coordinates.
  const Case cases[] = {
      {"listed and asked", true, 'Y', 39.78125, 'Y'},
      {"listed, not asked", true, 'N', -1.0, 'q'},
      {"asked after a set-up without them", false, 'Y', -1.0, 'q'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto parm = quorbittest::ZeroBlock();
    parm->rsvd4[Z4_RSVD4_GEO_FLAG] = c.asked;
    // The double is copied as bytes because rsvd4 is a character array, whose offset need not be
    // aligned for a double. -1.0 differs from the latitude in the record and so marks an untouched
    // slot.
    double unset = -1.0;
    std::memcpy(parm->rsvd4 + Z4_RSVD4_LATITUDE, &unset, sizeof unset);
    parm->rsvd2[Z4_RSVD2_GEO_IND] = 'q';
    // The three changed fields all stand behind the geocode texts, at 41, 48 and 52, or at 44, 51
    // and 55 when the texts are listed.
    Fields fields = With(Confirmed(), {{kFiveDigit, "1"}, {kNddDays, "MTW"}, {kOrigDp, "5"}});
    // One value both builds the record and tells the parser its layout. If the two disagreed, the
    // later fields would be read three places off.
    ASSERT_EQ(quorbit::ParseOutputRecord(*parm, Record(fields, c.listed ? &geocode : nullptr), c.listed), 0);
    EXPECT_EQ(quorbittest::DoubleAt(*parm, Z4_RSVD4_LATITUDE), c.latitude);
    EXPECT_EQ(parm->rsvd2[Z4_RSVD2_GEO_IND], c.indicator);
    // The fields after the geocode fields are read in their place.
    EXPECT_EQ(parm->rsvd4[Z4_RSVD4_ZIP5_IND], 'Y');
    EXPECT_EQ(TextOf(parm->rsvd4 + Z4_RSVD4_DPV_NDD_DAYS, Z4_DPV_NDD_DAYS_SIZE), "MTW");
    EXPECT_EQ(TextOf(parm->rsvd2 + Z4_RSVD2_ORIG_DP, Z4_ORIG_DP_SIZE), "05");
  }
}

TEST(OutputRecord, NumbersAreReadAsTheirFieldsHoldThem) {
  struct Case {
    const char* latitude;
    const char* longitude;
    double latitudeRead;
    double longitudeRead;
  };
  // Leading blanks and tabs are skipped, one sign is accepted, and reading stops at the first
  // character that does not fit. "39.5abc" thus gives 39.5, while "N39.5" and "+-5" hold no number
  // at their start and give 0.0.
  const Case cases[] = {
      {"39.78125", "-89.65", 39.78125, -89.65},
      {" 39.78125", "  -89.65", 39.78125, -89.65},
      {"\t+39.5", " +0.25", 39.5, 0.25},
      {"N39.5", "W89", 0.0, 0.0},
      {"   ", "", 0.0, 0.0},
      {"39.5abc", "-89.6 W", 39.5, -89.6},
      {"+-5", "-+5", 0.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.latitude) + "|" + c.longitude);
    auto parm = quorbittest::ZeroBlock();
    parm->rsvd4[Z4_RSVD4_GEO_FLAG] = 'Y';
    const std::vector<std::string> geocode{c.latitude, c.longitude, "09"};
    ASSERT_EQ(quorbit::ParseOutputRecord(*parm, Record(Confirmed(), &geocode), true), 0);
    // Exact comparison is intended: the text has to convert to the same double as the literal in
    // the table.
    EXPECT_EQ(quorbittest::DoubleAt(*parm, Z4_RSVD4_LATITUDE), c.latitudeRead);
    EXPECT_EQ(quorbittest::DoubleAt(*parm, Z4_RSVD4_LONGITUDE), c.longitudeRead);
  }
  // The error code is the number its leading digits form: a field that
  // begins with a blank holds none, and a code past every range is read
  // without overflowing.
  const Fields notCoded = With(Confirmed(), {{kDpvCoded, "0"}, {kDpvIndicator, " "}});
  RunCases({
      {"218 makes 21 a 13", With(notCoded, {{kErrorCode, "218       "}}), Nothing,
       [](const ZIP4_PARM& p) {
         EXPECT_EQ(p.retcc, 13);
         EXPECT_EQ(FootLetters(p), "CV");
       }},
      {"a blank before 218: no code", With(notCoded, {{kErrorCode, "       218"}}), Nothing,
       [](const ZIP4_PARM& p) {
         // Coordinates skip leading blanks, but the error code does not, so one shared reader for
         // both would break either this case or the ones above.
         EXPECT_EQ(p.retcc, 21);
         EXPECT_EQ(FootLetters(p), "");
       }},
      {"422", With(Confirmed(), {{kErrorCode, "422"}}), Nothing,
       [](const ZIP4_PARM& p) { EXPECT_EQ(p.retcc, 33); }},
      {"a blank before 422: no code", With(Confirmed(), {{kErrorCode, " 422"}}), Nothing,
       [](const ZIP4_PARM& p) { EXPECT_EQ(p.retcc, 31); }},
      {"ten nines", With(notCoded, {{kErrorCode, "9999999999"}}), Nothing,
       [](const ZIP4_PARM& p) {
         // 9999999999 is larger than 2147483647, the limit of a 32-bit integer. A wrapped value
         // could land on a listed code, so the plain 21 without letters is the expected result.
         EXPECT_EQ(p.retcc, 21);
         EXPECT_EQ(FootLetters(p), "");
       }},
  });
}

TEST(OutputRecord, FieldsNoStepNamesKeepTheirValues) {
  auto parm = quorbittest::ZeroBlock();
  SetText(parm->dctys, "CALLER");
  SetText(parm->elot_num, "0042");
  parm->elot_code = 'A';
  // A record fills the first stack entry at most in these tests, and the pattern in the third one
  // shows that the rest of the stack is not cleared.
  std::memset(&parm->stack[2], 0x33, sizeof parm->stack[2]);
  ASSERT_EQ(quorbit::ParseOutputRecord(*parm, Record(Confirmed()), false), 0);
  EXPECT_EQ(TextOf(parm->dctys), "CALLER");
  EXPECT_EQ(TextOf(parm->elot_num), "0042");
  EXPECT_EQ(parm->elot_code, 'A');
  EXPECT_EQ(parm->stack[2].zip_code[0], 0x33);
  EXPECT_EQ(DpvFootnotes(*parm), "AABB");
}

}  // namespace
