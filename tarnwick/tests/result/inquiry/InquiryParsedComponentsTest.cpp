// The parsed and matched components of the inquiry block written from
// hand-built results, the carried-over last line, the carrier-route texts
// and the DPV footnote codes within their room.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "lookup/lookup_data.h"
#include "lookup/lookup_result.h"
#include "result/inquiry/dpv_inquiry.h"
#include "result/inquiry/inquiry_field_copy.h"
#include "result/inquiry/inquiry_formatting.h"
#include "support/fixed_text.h"

namespace tarnwicktest {
namespace {
namespace parsed_components_test {

using inquiry_fields::FieldText;

// Starts zeroed so that an expected "" means nothing was written. At() is needed for the bytes the
// tests know only by offset, such as 3575 and 3598.
struct ComponentBlock {
  ZIP4_PARM parm{};
  ComponentBlock() { std::memset(&parm, 0, sizeof parm); }
  char* At(std::size_t offset) { return reinterpret_cast<char*>(&parm) + offset; }
};

// Text as long as the field fills it without a NUL, so it has to be read back with the field's
// width.
template <std::size_t N>
void PutField(char (&field)[N], const std::string& text) {
  std::memset(field, 0, N);
  std::memcpy(field, text.data(), std::min(text.size(), N));
}

template <std::size_t N>
std::string FieldOf(const char (&field)[N]) {
  return std::string(FieldText(field));
}

// A matched street result of kind 2 with each part of the address parsed. Tests that need an
// unmatched one set recordTypeCode to 0 and keep the rest.
LookupResult StreetResult() {
  LookupResult r;
  r.recordTypeCode = 17;
  r.recordKind = 2;
  SetFixedText(r.parsed.parsedPrimaryNumber, "100");
  SetFixedText(r.parsed.parsedStreetName, "MAIN");
  SetFixedText(r.parsed.parsedSuffix, "ST");
  SetFixedText(r.parsed.parsedPreDirectional, "N");
  SetFixedText(r.parsed.parsedPostDirectional, "SW");
  SetFixedText(r.primaryNumber, "100");
  SetFixedText(r.deliveryLine, "100 N MAIN ST SW");
  return r;
}

TEST(InquiryParsedComponentsTest, StreetComponents) {
  ComponentBlock b;
  // FormatParsedComponents reads the return code from the block, so it has to be there before the
  // call. With 31 the matched secondary number is written to msnum; other codes leave that field
  // alone.
  b.parm.retcc = 31;
  LookupResult r = StreetResult();
  SetFixedText(r.nineDigit.matchedSecondaryNumber, "4B");
  // Differs from the primary number "100" by its leading zero, so the check on mpnum shows which
  // of the two was copied.
  SetFixedText(r.nineDigit.matchedPrimaryNumber, "0100");
  PutField(b.parm.ppre2, "KK");
  EXPECT_EQ(FormatParsedComponents(b.parm, r), 1);
  EXPECT_EQ(FieldOf(b.parm.ppnum), "100");
  EXPECT_EQ(FieldOf(b.parm.ppnam), "MAIN");
  EXPECT_EQ(FieldOf(b.parm.psuf2), "ST");
  EXPECT_EQ(FieldOf(b.parm.ppre1), "N");
  EXPECT_EQ(FieldOf(b.parm.ppst2), "SW");
  EXPECT_EQ(FieldOf(b.parm.ppre2), "KK") << "ppre2, psuf1 and ppst1 stay";
  EXPECT_EQ(FieldOf(b.parm.msnum), "4B");
  EXPECT_EQ(FieldOf(b.parm.mpnum), "0100");
  // Two one-digit characters side by side: the record kind 2 and the private mailbox kind 0. The
  // byte after them must stay zero, so no longer text may be written here.
  EXPECT_EQ(std::string(b.At(3598), 2), "20") << "address type 2, PMB type 0";
  EXPECT_EQ(*b.At(3600), '\0');
}

// Several sources compete for mpnum, and the order in which they are tried matters more than the
// values themselves.
TEST(InquiryParsedComponentsTest, MatchedPrimaryNumberChoice) {
  struct Case {
    const char* name;
    std::uint8_t alternate;
    const char* alternateNumber;
    const char* primary;
    const char* matched;
    const char* expected;
  };
  // An alternate match with a number comes first, then a primary number with a minus sign, then
  // the matched number, and last the plain primary number. A leading minus turns into a zero:
  // "-12" becomes "012" and "-5" becomes "05", the latter even though a matched "101" is present.
  // An alternate match without a number falls through to "101".
  const Case cases[] = {
      {"alternate match", 1, "-12", "100", "100", "012"}, {"alternate without a number", 1, "", "100", "101", "101"},
      {"negative primary", 0, "", "-5", "101", "05"},     {"matched number", 0, "", "100", "101", "101"},
      {"primary number", 0, "", "100", "", "100"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ComponentBlock b;
    LookupResult r = StreetResult();
    r.statusBytes[LookupResult::kBaseAlternateFlag] = c.alternate;
    SetFixedText(r.preferredStreet.number, c.alternateNumber);
    SetFixedText(r.primaryNumber, c.primary);
    SetFixedText(r.nineDigit.matchedPrimaryNumber, c.matched);
    FormatParsedComponents(b.parm, r);
    EXPECT_EQ(FieldOf(b.parm.mpnum), c.expected);
  }
}

// The two designators differ on purpose: a matched result must show its own "STE" and not the
// parsed "SUIT", while an unmatched one shows the parsed "APT".
TEST(InquiryParsedComponentsTest, UnitDesignatorAndSecondaryOnlyWhenTheyApply) {
  ComponentBlock b;
  // Return code 22 instead of 31, so msnum must keep "OLD".
  b.parm.retcc = 22;
  PutField(b.parm.msnum, "OLD");
  LookupResult r = StreetResult();
  SetFixedText(r.unitDesignator, "STE");
  SetFixedText(r.parsed.parsedUnitDesignator, "SUIT");
  FormatParsedComponents(b.parm, r);
  EXPECT_EQ(FieldOf(b.parm.punit), "STE") << "a matched street without a secondary number";
  EXPECT_EQ(FieldOf(b.parm.msnum), "OLD") << "msnum only for retcc 31";
  ComponentBlock u;
  LookupResult unmatched = StreetResult();
  unmatched.recordTypeCode = 0;
  SetFixedText(unmatched.unitDesignator, "STE");
  SetFixedText(unmatched.parsed.parsedUnitDesignator, "APT");
  FormatParsedComponents(u.parm, unmatched);
  EXPECT_EQ(FieldOf(u.parm.punit), "APT");
}

TEST(InquiryParsedComponentsTest, BoxesAndRoutes) {
  struct Case {
    const char* name;
    std::int32_t type;
    bool matched;
    int retcc;
    const char* parsedStreet;
    const char* streetName;
    const char* parsedPrimary;
    const char* matchedSecondary;
    const char* kind;
    const char* number;
    const char* mpnum;
    const char* ppnam;
  };
  // Unmatched cases use the parsed primary number. A matched box is written only for return code
  // 31; with 32 its kind and number stay untouched. A matched route is written in both cases, but
  // takes the matched "12" for 31 and falls back to the parsed "7" for 32. The street name goes to
  // ppnam only when the result is unmatched.
  const Case cases[] = {
      {"unmatched box", 1, false, 21, "PO BOX", "", "77", "", "PO", "77", "", "PO BOX"},
      {"unmatched rural route", 4, false, 21, "RR 2", "", "7", "", "RR", "7", "7", "RR 2"},
      {"unmatched highway contract", 4, false, 21, "HC 3", "", "7", "", "HC", "7", "7", "HC 3"},
      {"matched box", 1, true, 31, "PO BOX", "", "77", "0077", "PO", "0077", "0077", ""},
      {"matched box not exact", 1, true, 32, "PO BOX", "", "77", "0077", "..", "", "", ""},
      {"matched rural route", 4, true, 31, "RR 2", "RR 2", "7", "12", "RR", "12", "12", ""},
      {"matched highway, default", 4, true, 32, "HC 3", "HC 3", "7", "12", "HC", "7", "7", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ComponentBlock b;
    b.parm.retcc = static_cast<std::int8_t>(c.retcc);
    // Dots mark the two kind bytes as unwritten, which the inexact box case expects to find again.
    std::memcpy(b.At(3575), "..", 2);
    LookupResult r;
    r.recordKind = c.type;
    // Matched cases get a box or a route record type to fit their kind, since the formatter has to
    // see both agree.
    r.recordTypeCode = c.matched ? (c.type == 1 ? 48 : 20) : 0;
    SetFixedText(r.parsed.parsedStreetName, c.parsedStreet);
    SetFixedText(r.streetName, c.streetName);
    SetFixedText(r.parsed.parsedPrimaryNumber, c.parsedPrimary);
    SetFixedText(r.nineDigit.matchedSecondaryNumber, c.matchedSecondary);
    FormatParsedComponents(b.parm, r);
    EXPECT_EQ(std::string(b.At(3575), 2), c.kind);
    // The number is reached by offset through a plain pointer, so its width of 10 must be passed
    // by hand to bound the read.
    EXPECT_EQ(std::string(FieldText(b.At(3578), 10)), c.number);
    EXPECT_EQ(FieldOf(b.parm.mpnum), c.mpnum);
    EXPECT_EQ(FieldOf(b.parm.ppnam), c.ppnam);
  }
}

TEST(InquiryParsedComponentsTest, RouteNumberIsPaddedAndCut) {
  struct Case {
    const char* route;
    const char* expected;
  };
  // Short numbers are padded with zeros on the left to three digits and long ones keep their first
  // three, so "7" becomes "007" and "12345" becomes "123". An empty number does not clear the
  // field.
  const Case cases[] = {{"", "OLD"}, {"7", "007"}, {"12", "012"}, {"123", "123"}, {"12345", "123"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.route);
    ComponentBlock b;
    PutField(b.parm.prote, "OLD");
    std::memset(b.parm.punit, 'U', sizeof b.parm.punit);
    LookupResult r;
    r.recordKind = 4;
    SetFixedText(r.parsed.parsedRouteNumber, c.route);
    FormatParsedComponents(b.parm, r);
    EXPECT_EQ(FieldOf(b.parm.prote), c.expected);
  }
}

// There are two ways in: a mailbox kind already found in the result, or, with kind 0, a "PMB" in
// the delivery line that stands in the block.
TEST(InquiryParsedComponentsTest, PrivateMailbox) {
  struct Case {
    const char* name;
    std::int32_t kind;
    const char* pmbNumber;
    const char* nineDigitPmb;
    const char* scanText;
    const char* line1;
    const char* pmb;
    const char* pmbnum;
  };
  // With kind 1 the number set through SetPmbNumber is used and cut from nine to eight characters,
  // in place of "12". Kind 2 writes nothing because pmbNumber is empty, even though the other
  // number is there. For a mailbox seen only in the line, pmbNumber "55" comes before the scan
  // text "66", which is used when pmbNumber is empty.
  const Case cases[] = {
      {"found", 1, "12", "123456789", "", "100 MAIN ST", "PMB", "12345678"},
      {"found without a number", 2, "", "12", "", "100 MAIN ST", "OLD", "OLD"},
      {"in the line", 0, "55", "", "66", "100 MAIN ST PMB 55", "PMB", "55"},
      {"in the line, scan text", 0, "", "", "66", "100 MAIN ST PMB 66", "PMB", "66"},
      {"not in the line", 0, "55", "", "", "100 MAIN ST", "OLD", "OLD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ComponentBlock b;
    PutField(b.parm.pmb, "OLD");
    PutField(b.parm.pmbnum, "OLD");
    // The search for "PMB" looks at the block's first line, so dadl1 must be written before the
    // components are formatted. The result's own delivery line is the same in each case and holds
    // no mailbox.
    PutField(b.parm.dadl1, c.line1);
    LookupResult r = StreetResult();
    r.pmbKind = c.kind;
    SetFixedText(r.pmbNumber, c.pmbNumber);
    r.SetPmbNumber(c.nineDigitPmb);
    SetFixedText(r.pmbScanText, c.scanText);
    FormatParsedComponents(b.parm, r);
    EXPECT_EQ(FieldOf(b.parm.pmb), c.pmb);
    // Eight characters can fill the number completely and leave no room for a NUL, so it is read
    // with a fixed width.
    EXPECT_EQ(std::string(FieldText(b.parm.pmbnum, 8)), c.pmbnum);
    EXPECT_EQ(*b.At(3599), static_cast<char>('0' + c.kind));
  }
}

// The parsed number is copied without further tests for a one-word street name, even when that
// clears the field. Longer names need more care, because a word of the street itself may have been
// taken for a unit.
TEST(InquiryParsedComponentsTest, ParsedSecondaryNumber) {
  struct Case {
    const char* name;
    const char* street;
    const char* secondary;
    const char* matched;
    const char* expected;
  };
  // "12" is written beside "OLD MILL" but not beside "RTE 12 MILL", where it is already part of
  // the name. A single letter is accepted only if it equals the matched secondary number: "B"
  // against "B" passes, "B" against "C" leaves "OLD".
  const Case cases[] = {
      {"one-word street", "MAIN", "12", "", "12"},
      {"one-word street, no number", "MAIN", "", "", ""},
      {"one letter equal to the match", "OLD MILL", "B", "B", "B"},
      {"one letter unlike the match", "OLD MILL", "B", "C", "OLD"},
      {"empty", "OLD MILL", "", "", "OLD"},
      {"not in the street name", "OLD MILL", "12", "", "12"},
      {"in the street name", "RTE 12 MILL", "12", "", "OLD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ComponentBlock b;
    PutField(b.parm.psnum, "OLD");
    LookupResult r = StreetResult();
    SetFixedText(r.parsed.parsedStreetName, c.street);
    SetFixedText(r.parsed.parsedSecondaryNumber, c.secondary);
    SetFixedText(r.nineDigit.matchedSecondaryNumber, c.matched);
    FormatParsedComponents(b.parm, r);
    EXPECT_EQ(FieldOf(b.parm.psnum), c.expected);
  }
}

// The size counts the terminating NUL, so size 5 gives at most four visible characters.
TEST(InquiryParsedComponentsTest, CarrierRouteCodeTexts) {
  struct Case {
    std::int32_t code;
    std::size_t size;
    const char* expected;
  };
  // The same code, type 6 with number 1234, gives "H1234" in 6 bytes and "H123" in 5. Numbers
  // below 100 are padded to three digits, and a type without a letter shows "^". Code 0 is
  // formatted too, as "^000"; leaving the field alone for a missing route is up to the caller.
  // With size 2 only the letter fits.
  const Case cases[] = {
      {(2 << 12) | 1, 5, "C001"},
      {(6 << 12) | 1234, 6, "H1234"},
      {(6 << 12) | 1234, 5, "H123"},
      {(7 << 12) | 4095, 6, "G4095"},
      {0, 5, "^000"},
      {(1 << 12) | 45, 5, "B045"},
      {(15 << 12) | 9, 5, "^009"},
      {(4 << 12) | 100, 5, "P100"},
      {(5 << 12) | 7, 2, "D"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    char text[8];
    std::memset(text, 'x', sizeof text);
    FormatCarrierRouteCode(text, c.size, c.code);
    EXPECT_STREQ(text, c.expected);
    // The largest size used is 6, so this index stays inside the 8-byte buffer.
    EXPECT_EQ(text[c.size], 'x') << "nothing past the target's size";
  }
}

TEST(InquiryParsedComponentsTest, PreviousLastLineIsCarriedOver) {
  auto previous = std::make_shared<vqm::LookupData>();
  auto next = std::make_shared<vqm::LookupData>();
  LookupResult& from = previous->result;
  SetFixedText(from.stateName, "PA");
  // The plain names and their copies differ on purpose. The carried-over city must come from the
  // copy, so "PITTSBURGH" is expected in both places and "PGH" in neither.
  SetFixedText(from.cityName, "PGH");
  SetFixedText(from.cityNameAlt, "PGH ALT");
  SetFixedText(from.cityNameCopy, "PITTSBURGH");
  SetFixedText(from.cityNameAltCopy, "PITTSBURGH ALT");
  SetFixedText(from.inputZip, "15201");
  from.uniqueZip = 1;
  from.zipClass = 'U';
  from.SetZip(15201);
  from.cityFlags[LookupResult::kCityNameValue] = 3;
  from.savedCityNameFlags = {7, 9};
  // Old codes in the receiving result, to show that its ZIP is replaced by the previous one.
  next->result.assignedCodes = ZipCodeTriple(99999, 1234, 5, 0);
  ReusePreviousLastLine(previous, next);
  const LookupResult& to = next->result;
  EXPECT_EQ(FixedText(to.stateName), "PA");
  EXPECT_EQ(FixedText(to.cityName), "PITTSBURGH");
  EXPECT_EQ(FixedText(to.cityNameAlt), "PITTSBURGH ALT");
  EXPECT_EQ(FixedText(to.cityNameCopy), "PITTSBURGH");
  EXPECT_EQ(FixedText(to.cityNameAltCopy), "PITTSBURGH ALT");
  EXPECT_EQ(FixedText(to.inputZip), "15201");
  EXPECT_EQ(to.uniqueZip, 1);
  EXPECT_EQ(to.zipClass, 'U');
  EXPECT_EQ(to.assignedCodes.zip, 15201);
  // The flag is not copied as it stands: 3 arrives as 2, while the second call below shows that 1
  // stays 1. The first saved flag likewise turns from 7 into 1, and the second is carried over as
  // 9.
  EXPECT_EQ(to.cityFlags[LookupResult::kCityNameValue], 2);
  EXPECT_EQ(to.savedCityNameFlags[0], 1);
  EXPECT_EQ(to.savedCityNameFlags[1], 9);
  from.cityFlags[LookupResult::kCityNameValue] = 1;
  ReusePreviousLastLine(previous, next);
  EXPECT_EQ(next->result.cityFlags[LookupResult::kCityNameValue], 1);
  // A null on either side must be tolerated and leave the receiving result as it was.
  ReusePreviousLastLine(nullptr, next);
  ReusePreviousLastLine(previous, nullptr);
  EXPECT_EQ(next->result.assignedCodes.zip, 15201);
}

// Dots fill the area beforehand, so the checks show exactly how far the formatter writes. No NUL
// follows the codes, and a reader has to know the room.
TEST(InquiryParsedComponentsTest, DpvFootnotesEndBeforeTheCallersSwitches) {
  ComponentBlock b;
  std::memset(b.At(3553), '.', 20);
  LookupResult r;
  for (const char* code : {"AA", "BB", "CC", "N1", "M1", "M3", "P1"}) r.AddDpvFootnote(code);
  FormatDpvFootnotes(r, b.At(3553), Z4_TARNWICK_DPV_FOOT_ROOM);
  // Seven codes were added and five are expected, ten characters in total. The remaining ten bytes
  // still hold their dots.
  EXPECT_EQ(std::string(b.At(3553), 20), "AABBCCM1M3..........");
  ComponentBlock none;
  std::memset(none.At(3553), '.', 20);
  FormatDpvFootnotes(LookupResult(), none.At(3553), Z4_TARNWICK_DPV_FOOT_ROOM);
  // A result without footnotes is reported as "A1" and not as an empty field.
  EXPECT_EQ(std::string(none.At(3553), 4), "A1..");
  char odd[4] = {'.', '.', '.', '.'};
  LookupResult three;
  for (const char* code : {"AA", "BB"}) three.AddDpvFootnote(code);
  // Three bytes hold one two-character code and a spare byte. "BB" would need a fourth byte, so it
  // is left out whole instead of being cut to "B".
  FormatDpvFootnotes(three, odd, 3);
  EXPECT_EQ(std::string(odd, 4), "AA..") << "only whole codes";
}

TEST(InquiryParsedComponentsTest, DpvAndSuiteLinkReports) {
  LookupResult r;
  const char letters[] = "YCRVXPUNTZOD";
  // The twelve letters are scattered to the positions listed in kAssignmentBytes. Getting them
  // back in the same order shows that the reader uses that same table.
  for (std::size_t i = 0; i < 12; ++i) r.dpv.bytes[DpvDetailRecord::kAssignmentBytes[i]] = letters[i];
  std::array<char, 12> got{};
  r.GetDpvIndicators(got);
  EXPECT_EQ(std::string(got.data(), 12), letters);
  // Fills the codes before they are read. The checks below compare the getter with the result's
  // own fields and not with fixed letters, so they hold whichever codes are assigned here.
  r.SetSuiteLinkCodes();
  char indicator = 0;
  std::array<char, 2> code{};
  r.GetSuiteLinkCodes(indicator, code);
  EXPECT_EQ(indicator, r.suiteLinkCodes[LookupResult::kSuiteLinkIndicator]);
  EXPECT_EQ(std::string(code.data(), 2), std::string(r.SuiteLinkReturnCode()));
}

}  // namespace parsed_components_test
}  // namespace
}  // namespace tarnwicktest
