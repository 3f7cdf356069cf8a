// The 32 footnote bytes of the inquiry block from hand-built results: each
// letter under its condition, and the letters that blank others.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "database/access/packed_code.h"
#include "lookup/lookup_result.h"
#include "result/inquiry/inquiry_formatting.h"
#include "support/fixed_text.h"

namespace tarnwicktest {
namespace {
namespace footnote_flags_test {

// The letters set in the footnote block, in block order; a byte that is
// neither a blank nor its own letter shows as '?'.
std::string Letters(const ZIP4_PARM& parm) {
  // Reads the block as 32 plain bytes, so the result depends on the order of the fields in the
  // structure: byte 0 belongs to A, byte 25 to Z, and six more follow.
  const char* bytes = reinterpret_cast<const char*>(&parm.foot);
  std::string letters;
  for (int i = 0; i < 32; ++i) {
    // The last six bytes have no letter of their own. Anything but a blank there shows as '?',
    // including an 'x' that the formatter failed to overwrite.
    const char expected = i < 26 ? static_cast<char>('A' + i) : ' ';
    if (bytes[i] == ' ') continue;
    letters += bytes[i] == expected ? bytes[i] : '?';
  }
  return letters;
}

// A matched street result whose last line agrees with the input.
LookupResult QuietResult() {
  // The starting point for the cases: input ZIP, state and city agree with the assigned ones, so a
  // footnote can only come from what a case changes.
  LookupResult r;
  r.recordTypeCode = 17;
  r.recordKind = 2;
  r.recordTypeLetter = 'S';
  r.assignedCodes = ZipCodeTriple(15201, 1234, 5, 0);
  SetFixedText(r.primaryNumber, "100");
  SetFixedText(r.deliveryLine, "100 MAIN ST");
  SetFixedText(r.inputZip, "15201");
  SetFixedText(r.stateName, "PA");
  SetFixedText(r.parsed.parsedName32, "PA");
  SetFixedText(r.parsed.parsedCity, "PITTSBURGH");
  // This flag and the four conditions below keep the last-line letters B, U and V off. The
  // last-line cases switch some of them back to 0 to let a letter through.
  r.cityFlags[LookupResult::kCityNameValue] = 1;
  r.footnoteConditions.inputCityKept = 1;
  r.footnoteConditions.cityFromRecord = 1;
  r.footnoteConditions.zipCityMarked = 1;
  r.footnoteConditions.cityResolveFailed = 1;
  return r;
}

// A case changes a fresh quiet result and names the letters it expects in block order. The return
// code is part of the case, because the same change can give different letters under different
// codes.
struct FootnoteCase {
  const char* name;
  int retcc;
  std::function<void(LookupResult&)> change;
  const char* letters;
};

void ExpectLetters(const FootnoteCase& c) {
  SCOPED_TRACE(c.name);
  ZIP4_PARM parm;
  // Filled with 'x' instead of zeros, so that bytes the formatter does not write can be told from
  // blanks.
  std::memset(&parm, 'x', sizeof parm);
  // The lengths here and below include the terminating zero. It has to be copied, because the 'x'
  // fill leaves no zero after the text.
  std::memcpy(parm.iadl1, "100 MAIN ST", 12);
  std::memcpy(parm.dctya, "PITTSBURGH", 11);
  std::memcpy(parm.ppnum, "", 1);
  // Set after the fill, which would otherwise overwrite it.
  parm.retcc = static_cast<std::int8_t>(c.retcc);
  LookupResult r = QuietResult();
  c.change(r);
  RecordLocator city;
  EXPECT_EQ(FormatFootnoteFlagsOf(parm, r, city), 1);
  EXPECT_EQ(Letters(parm), c.letters);
  // The byte just after the block must still hold the fill.
  EXPECT_EQ(parm.stack[0].detail_code, 'x') << "nothing past the footnote block";
}

TEST(InquiryFootnoteFlagsTest, AQuietMatchHasNoFootnote) {
  // The baseline: if this failed, a letter in another case could not be put down to that case's
  // own change.
  ExpectLetters({"quiet", 31, [](LookupResult&) {}, ""});
}

TEST(InquiryFootnoteFlagsTest, EachLetterUnderItsCondition) {
  // Some codes bring a letter by themselves: 21 gives F and 22 gives O. That is why C is expected
  // as "CF" and a missing primary number as "EIO". Cases at 31 or 32 show a letter on its own.
  const FootnoteCase cases[] = {
      {"A: ZIP corrected", 31, [](LookupResult& r) { SetFixedText(r.inputZip, "15202"); }, "A"},
      {"A kept off", 31,
       [](LookupResult& r) {
         // The assigned ZIP Code is 15201, so 15202 in the input counts as corrected. The flag set
         // next is what keeps A off.
         SetFixedText(r.inputZip, "15202");
         r.cityFlags[LookupResult::kNoZipCorrectedFootnote] = 1;
       },
       ""},
      {"A: not for a nine-digit match", 31,
       [](LookupResult& r) {
         // The same difference in ZIP Codes gives no A once the match was made by the nine digits.
         SetFixedText(r.inputZip, "15202");
         r.SetNineDigitMatch();
       },
       ""},
      {"C", 21, [](LookupResult& r) { r.pipeline.cityStateZipInvalid = 1; }, "CF"},
      {"C not above 22", 31, [](LookupResult& r) { r.pipeline.cityStateZipInvalid = 1; }, ""},
      {"D by code 53", 32, [](LookupResult& r) { r.terminationCode = 53; }, "D"},
      {"D by the flag", 31, [](LookupResult& r) { r.nonDeliverable = 1; }, "D"},
      {"D not unmatched", 31,
       [](LookupResult& r) {
         // The flag alone gives D; type code 0 marks the result as unmatched and takes it away
         // again.
         r.nonDeliverable = 1;
         r.recordTypeCode = 0;
       },
       ""},
      {"E and I", 22, [](LookupResult& r) { r.primaryNumber.fill('\0'); }, "EIO"},
      {"I by a component change", 22, [](LookupResult& r) { r.footnoteConditions.componentChangeFlag = 1; }, "IO"},
      {"F", 21, [](LookupResult&) {}, "F"},
      {"F not for an early warning", 21, [](LookupResult& r) { r.terminationCode = 128; }, "R"},
      {"G on a firm", 31,
       [](LookupResult& r) {
         // G needs both the used firm line and the record letter 'F'. The next case sets only the
         // first and gets nothing.
         r.nineDigit.firmLineUsed = 1;
         r.recordTypeLetter = 'F';
       },
       "G"},
      {"G not on a street", 31, [](LookupResult& r) { r.nineDigit.firmLineUsed = 1; }, ""},
      {"H", 32,
       [](LookupResult& r) {
         // Code 32 is needed with the record type here; the rural record below gives H in the same
         // way.
         r.recordTypeCode = 49;
         r.recordTypeLetter = 'H';
       },
       "H"},
      {"H on a rural record", 32,
       [](LookupResult& r) {
         r.recordTypeCode = 20;
         r.recordTypeLetter = 'R';
       },
       "H"},
      {"S by its flag, H blanked", 32,
       [](LookupResult& r) {
         // When S is set, H is blanked, so the two do not appear together here.
         r.recordTypeCode = 49;
         r.footnoteSFlag = 1;
       },
       "S"},
      {"S on an alternate", 31, [](LookupResult& r) { r.statusBytes[LookupResult::kBaseAlternateFlag] = 1; }, "S"},
      {"T", 22, [](LookupResult& r) { r.magnetStreet = 1; }, "OT"},
      {"J and N for a dual address", 31, [](LookupResult& r) { r.dualAddress = 1; }, "JN"},
      {"J and N for a box with text", 21,
       [](LookupResult& r) {
         // A box with other text on its line is treated like a dual address and gives J and N. The
         // F comes from code 21.
         r.recordTypeCode = 48;
         SetFixedText(r.parsed.parsedSecondaryText, "REAR");
       },
       "FJN"},
      {"K by code 127", 21, [](LookupResult& r) { r.terminationCode = 127; }, "FK"},
      {"K by its flag", 31, [](LookupResult& r) { r.footnoteConditions.footnoteKFlag = 1; }, "K"},
      {"L", 31, [](LookupResult& r) { r.footnoteConditions.componentChangeFlag = 1; }, "L"},
      {"L kept off", 31,
       [](LookupResult& r) {
         r.footnoteConditions.componentChangeFlag = 1;
         r.SetSuppressFootnoteL(1);
       },
       ""},
      {"M", 31, [](LookupResult& r) { r.statusBytes[LookupResult::kStreetNameChanged] = 1; }, "M"},
      {"M kept off", 31,
       [](LookupResult& r) {
         // Here too the change is still recorded and only its footnote is held back.
         r.statusBytes[LookupResult::kStreetNameChanged] = 1;
         r.noStreetChangeFootnote = 1;
       },
       ""},
      {"M keeps N off", 31,
       [](LookupResult& r) {
         // A unit change alone would give N, as the next case shows. With a changed street name, M
         // takes its place.
         r.statusBytes[LookupResult::kStreetNameChanged] = 1;
         r.footnoteConditions.unitChanged = 1;
       },
       "M"},
      {"N by a unit change", 31, [](LookupResult& r) { r.footnoteConditions.unitChanged = 1; }, "N"},
      {"N by a second address", 31, [](LookupResult& r) { r.footnoteConditions.secondAddressFlag = 1; }, "N"},
      {"N by two number signs", 31, [](LookupResult& r) { r.hasTwoPoundSigns = 1; }, "N"},
      {"N by an added number sign", 31, [](LookupResult& r) { SetFixedText(r.deliveryLine, "100 MAIN ST # 4"); }, "N"},
      {"N by a different suffix", 31, [](LookupResult& r) { SetFixedText(r.parsed.parsedSuffix, "AVE"); }, "N"},
      {"O by the highrise default", 31, [](LookupResult& r) { r.nineDigit.highriseWithoutUnit = 1; }, "O"},
      {"O by the highrise default when not found", 21, [](LookupResult& r) { r.nineDigit.highriseWithoutUnit = 1; }, "FO"},
      {"P", 31, [](LookupResult& r) { r.aliasTypeCode = 'O'; }, "P"},
      {"Q", 31, [](LookupResult& r) { r.uniqueZip = 1; }, "Q"},
      {"R", 22, [](LookupResult& r) { r.terminationCode = 128; }, "OR"},
      {"X", 31, [](LookupResult& r) { r.footnoteConditions.footnoteXFlagB = 1; }, "X"},
      {"Y by F1", 31, [](LookupResult& r) { r.SetDpvFootnoteFlag("F1"); }, "Y"},
      {"Y by type 8", 32, [](LookupResult& r) { r.recordKind = 8; }, "Y"},
      {"Z", 31, [](LookupResult& r) { r.zipMoveMark = 1; }, "Z"},
      {"Z not unmatched", 21, [](LookupResult& r) { r.zipMoveMark = 1; }, "F"},
  };
  // Each call builds its own block and result, so the cases do not affect each other and their
  // order is free.
  for (const FootnoteCase& c : cases) ExpectLetters(c);
}

TEST(InquiryFootnoteFlagsTest, JAndKLandAtTheirOwnPlaces) {
  ZIP4_PARM parm;
  // The text fields are zeroed here and so read as empty; this test looks only at where the bytes
  // land.
  std::memset(&parm, 0, sizeof parm);
  parm.retcc = 31;
  LookupResult r = QuietResult();
  r.dualAddress = 1;
  r.footnoteConditions.footnoteKFlag = 1;
  FormatFootnoteFlagsOf(parm, r, RecordLocator());
  const char* bytes = reinterpret_cast<const char*>(&parm);
  // The footnote block starts at byte 1034 of the structure. J is the tenth letter, at 1034 + 9 =
  // 1043, and K follows at 1044. The six bytes after Z start at 1034 + 26 = 1060. A field added or
  // resized before the block would move them all and fail here.
  EXPECT_EQ(bytes[1043], 'J');
  EXPECT_EQ(bytes[1044], 'K');
  EXPECT_EQ(std::string(bytes + 1060, 6), "      ") << "f0 to f5 are blanks";
}

TEST(InquiryFootnoteFlagsTest, LastLineLetters) {
  const FootnoteCase cases[] = {
      {"V: state changed", 31,
       [](LookupResult& r) {
         // The quiet result has this set to 1, which holds V back; it must be cleared before the
         // changed state, OH against PA, can show.
         r.footnoteConditions.cityResolveFailed = 0;
         SetFixedText(r.parsed.parsedName32, "OH");
       },
       "V"},
      {"V: no parsed city", 31,
       [](LookupResult& r) {
         // With the same condition cleared, an empty parsed city is enough for V although the
         // state still agrees.
         r.footnoteConditions.cityResolveFailed = 0;
         r.parsed.parsedCity.fill('\0');
       },
       "V"},
      {"U: no input ZIP", 31,
       [](LookupResult& r) {
         // U needs both conditions cleared and an empty input ZIP.
         r.footnoteConditions.cityResolveFailed = 0;
         r.footnoteConditions.zipCityMarked = 0;
         r.inputZip.fill('\0');
       },
       "U"},
      {"U blanks B", 31,
       [](LookupResult& r) {
         // The corrected city alone gives B, as in the case after this one. Together with the
         // conditions for U, only U remains.
         r.footnoteConditions.cityResolveFailed = 0;
         r.footnoteConditions.zipCityMarked = 0;
         r.footnoteConditions.cityCorrected = 1;
         r.inputZip.fill('\0');
       },
       "U"},
      {"B: corrected", 31, [](LookupResult& r) { r.footnoteConditions.cityCorrected = 1; }, "B"},
      {"B: input city differs", 31,
       [](LookupResult& r) {
         // The names are compared only once this condition is off; "PITSBURG" then differs from
         // the city given in the block and counts as corrected.
         r.footnoteConditions.cityFromRecord = 0;
         SetFixedText(r.parsed.parsedCity, "PITSBURG");
       },
       "B"},
      {"V: ZIP differs from the input, B blanked", 31,
       [](LookupResult& r) {
         // The differing ZIP Code would also give A, so the flag below keeps it off and leaves V
         // alone. V in turn removes the B that the corrected city would give.
         r.footnoteConditions.inputCityKept = 0;
         r.footnoteConditions.cityCorrected = 1;
         r.cityFlags[LookupResult::kNoZipCorrectedFootnote] = 1;
         SetFixedText(r.inputZip, "15202");
       },
       "V"},
      {"none for a nine-digit match", 31,
       [](LookupResult& r) {
         // A nine-digit match suppresses B just as it suppresses A.
         r.footnoteConditions.cityCorrected = 1;
         r.SetNineDigitMatch();
       },
       ""},
      {"none at 22", 22, [](LookupResult& r) { r.footnoteConditions.cityCorrected = 1; }, "O"},
  };
  // The last case runs at code 22, where the corrected city gives no B and only the O of that code
  // is left.
  for (const FootnoteCase& c : cases) ExpectLetters(c);
}

}  // namespace footnote_flags_test
}  // namespace
}  // namespace tarnwicktest
