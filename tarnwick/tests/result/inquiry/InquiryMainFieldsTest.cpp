// The main fields of the inquiry block written from hand-built results:
// state and city, the three delivery lines, misc and the secondary text,
// the codes with the check digit, carrier routes, dlast and retcc.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "lookup/lookup_result.h"
#include "result/inquiry/inquiry_field_copy.h"
#include "result/inquiry/inquiry_formatting.h"
#include "support/fixed_text.h"

namespace tarnwicktest {
namespace {
namespace main_fields_test {

using inquiry_fields::FieldText;

// Record type codes handed to Matched(). The tests pass 0 instead of one of these when they want
// an unmatched result.
constexpr std::int32_t kStreetRecord = 17;
constexpr std::int32_t kHighriseRecord = 49;
constexpr std::int32_t kRuralRecord = 20;
constexpr std::int32_t kBoxRecord = 48;
constexpr std::int32_t kFirmRecord = 57;

// A zeroed block, so a field that nothing has written reads as empty text. At() addresses single
// bytes by their offset from the start of the block, which ties its callers to the exact layout of
// ZIP4_PARM.
struct Block {
  ZIP4_PARM parm{};
  Block() { std::memset(&parm, 0, sizeof parm); }
  char* At(std::size_t offset) { return reinterpret_cast<char*>(&parm) + offset; }
};

// Copies up to the full width N, so text that fills the field leaves no terminating NUL. Read such
// a field back with its width, as Text() does, and not as a C string.
template <std::size_t N>
void Put(char (&field)[N], const std::string& text) {
  std::memset(field, 0, N);
  std::memcpy(field, text.data(), std::min(text.size(), N));
}

template <std::size_t N>
std::string Text(const char (&field)[N]) {
  return std::string(FieldText(field));
}

// Baseline result that each test then changes in one or two places: ZIP 12345, add-on 6789,
// delivery point 7, and a street line in Pittsburgh. Passing 0 as the record type keeps these
// values but makes the result count as unmatched.
LookupResult Matched(std::int32_t recordType = kStreetRecord) {
  LookupResult r;
  r.recordTypeCode = recordType;
  r.assignedCodes = ZipCodeTriple(12345, 6789, 7, 0);
  SetFixedText(r.stateName, "PA");
  SetFixedText(r.cityName, "PITTSBURGH");
  SetFixedText(r.deliveryLine, "100 MAIN ST");
  return r;
}

// Each case starts with "XX" and "OLD" in the block, so an expected "XX" means the state was left
// alone, not that it was written.
TEST(InquiryMainFieldsTest, StateAndCityFollowTheirRules) {
  struct Case {
    const char* name;
    std::int32_t zip;
    std::int32_t streetLine;
    std::uint8_t invalid;
    std::uint8_t source;
    bool matched;
    const char* state;
    const char* city;
  };
  // The state is held back only when the last line is invalid and no street line was found: with
  // both set to 1, "PA" is written again. The city comes from the parsed input only when the
  // source flag is 2 and the result is unmatched. With the same flag a matched result still gives
  // "PITTSBURGH" and not "PITSBURG".
  const Case cases[] = {
      {"matched", 12345, 1, 0, 1, true, "PA", "PITTSBURGH"},
      {"invalid last line without a street line", 12345, 0, 1, 1, true, "XX", "PITTSBURGH"},
      {"invalid last line on a street line", 12345, 1, 1, 1, true, "PA", "PITTSBURGH"},
      {"no ZIP but a state", 0, 1, 0, 1, true, "PA", "PITTSBURGH"},
      {"unmatched city from the input", 12345, 1, 0, 2, false, "PA", "PITSBURG"},
      {"matched city from the input", 12345, 1, 0, 2, true, "PA", "PITTSBURGH"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Block b;
    Put(b.parm.dstaa, "XX");
    Put(b.parm.dctya, "OLD");
    LookupResult r = Matched(c.matched ? kStreetRecord : 0);
    r.assignedCodes.zip = c.zip;
    r.nineDigit.streetLine = c.streetLine;
    r.pipeline.cityStateZipInvalid = c.invalid;
    r.cityFlags[LookupResult::kCityNameValue] = c.source;
    SetFixedText(r.parsed.parsedCity, "PITSBURG");
    FormatMainFields(b.parm, r);
    EXPECT_EQ(Text(b.parm.dstaa), c.state);
    EXPECT_EQ(Text(b.parm.dctya), c.city);
  }
  // The result still carries the city name here. Only the ZIP and the state are removed, which
  // shows that the city is written when at least one of the two is present.
  Block b;
  Put(b.parm.dctya, "OLD");
  LookupResult r = Matched();
  r.assignedCodes = ZipCodeTriple();
  r.stateName.fill('\0');
  FormatMainFields(b.parm, r);
  EXPECT_EQ(Text(b.parm.dctya), "OLD") << "no ZIP and no state leave dctya";
}

// The two sources of the city have different limits. From 31 letters, the matched name gives 29
// characters and the parsed input city gives 28.
TEST(InquiryMainFieldsTest, CityCopiesStopAt29And28Characters) {
  const std::string longName(31, 'C');
  Block b;
  LookupResult r = Matched();
  SetFixedText(r.cityName, longName);
  // A marker in another field, which must survive a city name longer than dctya may take.
  b.parm.abcty[0] = 'K';
  FormatMainFields(b.parm, r);
  // Compares exactly 29 bytes by count, so the check does not depend on a NUL following them.
  EXPECT_EQ(std::string(b.parm.dctya, 29), longName.substr(0, 29));
  EXPECT_EQ(b.parm.abcty[0], 'K');
  Block u;
  LookupResult unmatched = Matched(0);
  unmatched.cityFlags[LookupResult::kCityNameValue] = 2;
  SetFixedText(unmatched.parsed.parsedCity, longName);
  // Index 28 is the first byte after the 28 copied characters. The marker shows that the shorter
  // copy neither fills nor terminates that position.
  u.parm.dctya[28] = 'Z';
  FormatMainFields(u.parm, unmatched);
  EXPECT_EQ(std::string(u.parm.dctya, 28), longName.substr(0, 28));
  EXPECT_EQ(u.parm.dctya[28], 'Z') << "the byte past 28 characters stays";
}

// A standardized line wins over the input line, and the input line steps in when the standardized
// one is empty. With no input at all, an unmatched result shows its delivery line only if it was
// marked as built. Otherwise the field is emptied, as "OLD" does not survive.
TEST(InquiryMainFieldsTest, DeliveryLineComesFromTheResultOrTheInput) {
  struct Case {
    const char* name;
    const char* delivery;
    const char* input;
    bool matched;
    std::uint8_t built;
    const char* expected;
  };
  const Case cases[] = {
      {"standardized", "100 MAIN ST", "100 MAIN STREET", true, 0, "100 MAIN ST"},
      {"no standardized line", "", "100 MAIN STREET", true, 0, "100 MAIN STREET"},
      {"no input, unmatched, not built", "100 MAIN ST", "", false, 0, ""},
      {"no input, unmatched, built", "100 MAIN ST", "", false, 1, "100 MAIN ST"},
      {"no input, matched", "100 MAIN ST", "", true, 0, "100 MAIN ST"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Block b;
    Put(b.parm.dadl1, "OLD");
    Put(b.parm.iadl1, c.input);
    LookupResult r = Matched(c.matched ? kStreetRecord : 0);
    SetFixedText(r.deliveryLine, c.delivery);
    // Matters only for an unmatched result without an input line. The two cases that differ in
    // nothing else expect "" for 0 and "100 MAIN ST" for 1.
    r.footnoteConditions.deliveryLineBuilt = c.built;
    FormatMainFields(b.parm, r);
    EXPECT_EQ(Text(b.parm.dadl1), c.expected);
  }
}

// Both input lines are filled to the last byte with no NUL, so a reader that looked for a
// terminator would run on into other fields. The delivery line must hold 50 letters A and nothing
// from the B line.
TEST(InquiryMainFieldsTest, InputLinesAreReadWithinTheirWidthsEvenUnterminated) {
  Block b;
  std::memset(b.parm.iadl1, 'A', sizeof b.parm.iadl1);
  std::memset(b.parm.iadl2, 'B', sizeof b.parm.iadl2);
  LookupResult r = Matched();
  // An empty standardized line forces the fallback to iadl1, which is the read under test.
  r.deliveryLine.fill('\0');
  FormatMainFields(b.parm, r);
  EXPECT_EQ(std::string(b.parm.dadl1, 50), std::string(50, 'A'));
  EXPECT_EQ(b.parm.dadl1[50], '\0') << "the byte past 50 characters keeps what the block held";
}

// The digit at the start of each case name groups the cases by rule. Earlier rules win: an
// unmatched result is settled first, then a dual address or private mailbox with alternate text,
// then the line choice, and last the nine-digit match. When no rule applies, dadl3 keeps "OLD".
TEST(InquiryMainFieldsTest, ThirdLineRules) {
  struct Case {
    const char* name;
    bool matched;
    const char* adl3;
    std::int32_t choice;
    std::uint8_t dual;
    std::int32_t pmb;
    const char* other;
    std::uint8_t nineDigit;
    std::uint8_t line3Given;
    const char* expected;
  };
  const Case cases[] = {
      {"1 unmatched, choice 1", false, "LINE3", 1, 0, 0, "", 0, 0, "LINE1"},
      {"1 unmatched, other choice", false, "LINE3", -1, 0, 0, "", 0, 0, "LINE3"},
      {"1 unmatched, empty line 3", false, "", 1, 0, 0, "", 0, 0, ""},
      {"2 dual address", true, "LINE3", 1, 1, 0, "OTHER", 0, 0, "OTHER"},
      {"2 private mailbox", true, "LINE3", 1, 0, 1, "OTHER", 0, 0, "OTHER"},
      {"3 choice 1", true, "LINE3", 1, 1, 0, "", 0, 0, "LINE1"},
      {"3 choice 2", true, "LINE3", 2, 0, 0, "", 0, 0, "LINE3"},
      {"4 nine-digit with line 3 given", true, "", -1, 0, 0, "OTHER", 1, 1, "OTHER"},
      {"5 nine-digit without line 3 given", true, "", -1, 0, 0, "OTHER", 1, 0, "OLD"},
      {"5 line 3 with no choice", true, "LINE3", -1, 0, 0, "", 0, 0, "OLD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Block b;
    Put(b.parm.dadl3, "OLD");
    Put(b.parm.iadl1, "LINE1");
    Put(b.parm.iadl3, c.adl3);
    LookupResult r = Matched(c.matched ? kStreetRecord : 0);
    r.lineChoice = c.choice;
    r.dualAddress = c.dual;
    r.pmbKind = c.pmb;
    SetFixedText(r.alternateLine, c.other);
    if (c.nineDigit != 0) r.SetNineDigitMatch();
    // Separates the two nine-digit cases: with 1 the alternate text "OTHER" is written, with 0 the
    // field keeps "OLD".
    r.thirdLineGiven = c.line3Given;
    FormatMainFields(b.parm, r);
    EXPECT_EQ(Text(b.parm.dadl3), c.expected);
  }
}

// An expected "" and an expected "OLD" mean different things here: a dropped firm empties dadl2,
// while a result that no rule covers leaves it untouched.
TEST(InquiryMainFieldsTest, SecondLineRules) {
  struct Case {
    const char* name;
    std::int32_t recordType;
    const char* adl1;
    const char* adl2;
    const char* adl3;
    const char* firm;
    std::int32_t streetLine;
    std::int32_t choice;
    const char* expected;
  };
  const Case cases[] = {
      {"firm equal to line 1 is dropped", kStreetRecord, "ACME", "", "", "ACME", 1, -1, ""},
      {"firm equal to line 3 is dropped", kStreetRecord, "100 MAIN", "", "ACME", "ACME", 1, -1, ""},
      {"a firm record keeps it", kFirmRecord, "ACME", "", "", "ACME", 1, -1, "ACME"},
      {"firm line", kStreetRecord, "100 MAIN", "ACME INC", "", "ACME", 1, -1, "ACME"},
      {"line 1 on street line 2", kStreetRecord, "ACME INC", "100 MAIN", "", "", 2, 2, "ACME INC"},
      {"no rule", kStreetRecord, "ACME INC", "100 MAIN", "", "", 1, 2, "OLD"},
      {"unmatched line 2 alone", 0, "", "100 MAIN", "", "", 1, -1, "100 MAIN"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Block b;
    Put(b.parm.dadl2, "OLD");
    Put(b.parm.iadl1, c.adl1);
    Put(b.parm.iadl2, c.adl2);
    Put(b.parm.iadl3, c.adl3);
    LookupResult r = Matched(c.recordType);
    // The firm text reaches the formatter through the standardized second line, not through the
    // input lines it is compared with.
    SetFixedText(r.standardization.secondLine, c.firm);
    r.nineDigit.streetLine = c.streetLine;
    r.lineChoice = c.choice;
    FormatMainFields(b.parm, r);
    EXPECT_EQ(Text(b.parm.dadl2), c.expected);
  }
}

// The starting values differ from the expected ones on purpose: respn goes from 7 to 0, so it must
// be written, while misc must not be. The secondary text "12" also stays bare, although a matched
// highrise would turn it into "# 12".
TEST(InquiryMainFieldsTest, UnmatchedResultsAnswerNoResponseAndLeaveMisc) {
  Block b;
  Put(b.parm.misc, "KEPT");
  b.parm.respn = 7;
  LookupResult r = Matched(0);
  SetFixedText(r.parsed.parsedSecondaryText, "12");
  FormatMainFields(b.parm, r);
  EXPECT_EQ(b.parm.respn, 0);
  EXPECT_EQ(Text(b.parm.misc), "KEPT");
  EXPECT_EQ(FixedText(r.parsed.parsedSecondaryText), "12");
}

// Two outputs are checked, because the formatter changes the result as well as the block: the
// secondary text in the result gets its "#" or "BOX", and misc then repeats it in the spelling the
// input line used.
TEST(InquiryMainFieldsTest, BareSecondaryTextGetsItsWordAndMiscFollowsTheInput) {
  struct Case {
    const char* name;
    std::int32_t recordType;
    char letter;
    const char* extraneous;
    const char* parsedSecondary;
    const char* delivery;
    const char* input;
    const char* text;
    const char* misc;
  };
  // With "12" and an input of "100 MAIN ST #12", the text becomes "# 12" but misc becomes "#12".
  // If the input holds both spellings, the one with the blank is taken. No word is added when the
  // delivery line already has a number sign or box, when a secondary number was parsed, when the
  // text is a word such as "REAR", or on a PO Box record.
  const Case cases[] = {
      {"highrise number", kHighriseRecord, 'H', "12", "", "100 MAIN ST", "100 MAIN ST 12", "# 12", "# 12"},
      {"input holds it without the blank", kHighriseRecord, 'H', "12", "", "100 MAIN ST", "100 MAIN ST #12", "# 12",
       "#12"},
      {"input holds it with the blank", kHighriseRecord, 'H', "12", "", "100 MAIN ST", "100 MAIN ST # 12 #12", "# 12",
       "# 12"},
      {"a letter", kStreetRecord, 'S', "B", "", "100 MAIN ST", "100 MAIN ST B", "# B", "# B"},
      {"number sign in the line", kHighriseRecord, 'H', "12", "", "100 MAIN ST # 4", "X", "12", "12"},
      {"a parsed secondary number", kHighriseRecord, 'H', "12", "4", "100 MAIN ST", "X", "12", "12"},
      {"words", kHighriseRecord, 'H', "REAR", "", "100 MAIN ST", "X", "REAR", "REAR"},
      {"rural route", kRuralRecord, 'R', "5", "", "RR 2", "RR 2 BOX5", "BOX 5", "BOX5"},
      {"rural route with a box", kRuralRecord, 'R', "5", "", "RR 2 BOX 7", "X", "5", "5"},
      {"PO Box", kBoxRecord, 'P', "5", "", "PO BOX 9", "X", "5", "5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Block b;
    Put(b.parm.iadl1, c.input);
    // Filling misc with M, without a NUL, makes the comparison fail if the formatter writes the
    // text but does not end it.
    std::memset(b.parm.misc, 'M', sizeof b.parm.misc);
    LookupResult r = Matched(c.recordType);
    r.recordTypeLetter = c.letter;
    SetFixedText(r.deliveryLine, c.delivery);
    SetFixedText(r.parsed.parsedSecondaryText, c.extraneous);
    SetFixedText(r.parsed.parsedSecondaryNumber, c.parsedSecondary);
    // The result is changed by this call, so the secondary text below is read from the same object
    // afterwards.
    FormatMainFields(b.parm, r);
    EXPECT_EQ(FixedText(r.parsed.parsedSecondaryText), c.text);
    EXPECT_EQ(Text(b.parm.misc), c.misc);
    EXPECT_EQ(b.parm.respn, 1);
  }
}

// The three code fields start with nines, so an expected "" proves that the formatter clears a
// code it cannot give and does not simply skip it.
TEST(InquiryMainFieldsTest, CodesAndTheCheckDigit) {
  struct Case {
    const char* name;
    ZipCodeTriple codes;
    std::int32_t termination;
    std::uint8_t nonDeliverable;
    std::int32_t route;
    const char* zipc;
    const char* addon;
    const char* dpbc;
  };
  // A carrier route code keeps its type above bit 12 and its number in the low 12 bits, so type 3
  // with number 777 is 3 * 4096 + 777 = 13065.
  constexpr std::int32_t kRoute777 = (3 << 12) | 777;
  constexpr std::int32_t kRoute778 = (3 << 12) | 778;
  constexpr std::int32_t kRoute779 = (3 << 12) | 779;
  // For 12345-6789 with point 7, the digits of "12345", "6789" and "07" add up to 15 + 30 + 7 =
  // 52, and the check digit 8 brings the sum to 60, giving "078". A point of -1 leaves dpbc empty.
  // Routes 777 and 779 suppress the add-on while 778 between them does not. "ND" appears for
  // termination 53 or for the flag alone, and even when there is no ZIP.
  const Case cases[] = {
      {"point 7", ZipCodeTriple(12345, 6789, 7, 0), 0, 0, 0, "12345", "6789", "078"},
      {"no point", ZipCodeTriple(12345, 6789, -1, 0), 0, 0, 0, "12345", "6789", ""},
      {"no add-on", ZipCodeTriple(15201, 0, 10, 0), 0, 0, 0, "15201", "", "101"},
      {"no ZIP", ZipCodeTriple(), 0, 0, 0, "", "", ""},
      {"route R777", ZipCodeTriple(12345, 1234, -1, 0), 0, 0, kRoute777, "12345", "", ""},
      {"route R779", ZipCodeTriple(12345, 1234, -1, 0), 0, 0, kRoute779, "12345", "", ""},
      {"route R778", ZipCodeTriple(12345, 1234, -1, 0), 0, 0, kRoute778, "12345", "1234", ""},
      {"non-deliverable code", ZipCodeTriple(12345, 1234, -1, 0), 53, 0, 0, "12345", "ND", ""},
      {"non-deliverable flag", ZipCodeTriple(12345, 1234, -1, 0), 0, 1, 0, "12345", "ND", ""},
      {"no ZIP, non-deliverable", ZipCodeTriple(), 53, 0, 0, "", "ND", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Block b;
    Put(b.parm.zipc, "99999");
    Put(b.parm.addon, "9999");
    Put(b.parm.dpbc, "999");
    LookupResult r = Matched();
    r.assignedCodes = c.codes;
    r.terminationCode = c.termination;
    r.nonDeliverable = c.nonDeliverable;
    r.carrierRouteCode = c.route;
    FormatMainFields(b.parm, r);
    EXPECT_EQ(Text(b.parm.zipc), c.zipc);
    EXPECT_EQ(Text(b.parm.addon), c.addon);
    EXPECT_EQ(Text(b.parm.dpbc), c.dpbc);
  }
}

// Two blocks are used: one with the flags set, and one where they keep their defaults and the
// footnote R7 is set.
TEST(InquiryMainFieldsTest, DeliveryPointIndicatorFlagBytesAndTailFlags) {
  Block b;
  LookupResult r = Matched();
  r.deliveryPointCopy = 99;
  r.suiteLinkCodes[0] = 'x';
  r.suiteLinkCodes[1] = 'y';
  r.countyCode = 3;
  r.nineDigit.highriseWithoutUnit = 1;
  r.standardizedFlag = 1;
  r.nineDigit.nineDigitPathReset = 1;
  FormatMainFields(b.parm, r);
  EXPECT_STREQ(b.parm.rsvd2, "99");
  EXPECT_EQ(std::string(b.parm.stelnkfoot, 2), "xy");
  EXPECT_EQ(Text(b.parm.county), "003");
  // These bytes are read by offset from the start of the block, so a change to the layout of
  // ZIP4_PARM before them moves them and breaks these checks.
  EXPECT_EQ(*b.At(3545), 'Y');
  EXPECT_EQ(*b.At(3589), 'Y');
  EXPECT_EQ(*b.At(3601), 'N');
  EXPECT_EQ(*b.At(3605), 'Y');
  // Matched() supplies point 7, which would normally give "078", so the empty dpbc below is due to
  // the footnote. County number 0 means none: "042" stays, whereas 3 was written above as "003".
  Block r7;
  Put(r7.parm.county, "042");
  LookupResult withR7 = Matched();
  withR7.countyCode = 0;
  withR7.SetDpvFootnoteFlag("R7");
  FormatMainFields(r7.parm, withR7);
  EXPECT_EQ(Text(r7.parm.dpbc), "") << "footnote R7 drops the delivery point";
  EXPECT_EQ(Text(r7.parm.county), "042") << "no county number leaves the field";
  EXPECT_EQ(*r7.At(3545), 'N');
}

// The route text has room for four characters and a NUL in cris. The longer texts test that limit,
// and cris[4] is checked in each case.
TEST(InquiryMainFieldsTest, CarrierRouteTextsStayWithinCris) {
  struct Case {
    const char* name;
    std::int32_t code;
    std::uint8_t nineDigit;
    const char* routeText;
    std::uint8_t override;
    const char* overrideText;
    const char* expected;
  };
  // Type 6 with number 1234 would read "H1234" and is cut to "H123"; number 4095, the largest that
  // 12 bits hold, is cut to "G409". A type without a letter of its own shows "^". A nine-digit
  // match or the override flag replaces the text made from the code, and the override text is cut
  // in the same way. Code 0 leaves "KEEP" in place.
  const Case cases[] = {
      {"city route", (2 << 12) | 1, 0, "", 0, "", "C001"},
      {"highway route of four digits", (6 << 12) | 1234, 0, "", 0, "", "H123"},
      {"largest number", (7 << 12) | 4095, 0, "", 0, "", "G409"},
      {"type without a letter", (9 << 12) | 5, 0, "", 0, "", "^005"},
      {"nine-digit route text", (2 << 12) | 1, 1, "R002", 0, "", "R002"},
      {"override text", (2 << 12) | 1, 0, "", 1, "B0123456", "B012"},
      {"no route", 0, 0, "", 0, "", "KEEP"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Block b;
    Put(b.parm.cris, "KEEP");
    // A marker for text running past cris: county must still read "777" after each route has been
    // written.
    Put(b.parm.county, "777");
    LookupResult r = Matched();
    r.carrierRouteCode = c.code;
    if (c.nineDigit != 0) r.SetNineDigitMatch();
    SetFixedText(r.carrierRoute, c.routeText);
    r.statusBytes[LookupResult::kAltCarrierRouteFlag] = c.override;
    SetFixedText(r.lacsCarrierRoute, c.overrideText);
    FormatMainFields(b.parm, r);
    EXPECT_EQ(Text(b.parm.cris), c.expected);
    EXPECT_EQ(b.parm.cris[4], '\0');
    EXPECT_EQ(Text(b.parm.county), "777") << "the route never reaches county";
  }
}

// These return codes apply to unmatched results only, hence the record type 0 below. The cases are
// built in near pairs, so that one changed input shows which condition decides.
TEST(InquiryMainFieldsTest, UnmatchedReturnCodes) {
  struct Case {
    const char* name;
    std::int32_t termination;
    std::uint8_t dual;
    const char* parsedPrimary;
    const char* primary;
    bool flagA, flagB, flagC;
    int retcc;
  };
  // Termination 167 is tested before the dual address, so the first case gives 11 and not 10. Code
  // 104 gives 22 without a parsed house number but 21 with "100". The three candidate marks give
  // 22 only when all are set and a primary number exists. Code 123 with mark C again needs the
  // parsed number to be absent. Whatever is left falls to 21.
  const Case cases[] = {
      {"167 before the dual address", 167, 1, "", "", false, false, false, 11},
      {"168", 168, 0, "", "", false, false, false, 12},
      {"169", 169, 0, "", "", false, false, false, 13},
      {"dual address", 0, 1, "", "", false, false, false, 10},
      {"city candidates", 13, 0, "", "", false, false, false, 22},
      {"several PO Boxes", 73, 0, "", "", false, false, false, 22},
      {"several rural routes", 160, 0, "", "", false, false, false, 22},
      {"house number without a parsed number", 104, 0, "", "", false, false, false, 22},
      {"house number with a parsed number", 104, 0, "100", "", false, false, false, 21},
      {"three candidate marks and a primary", 0, 0, "", "100", true, true, true, 22},
      {"three candidate marks and no number", 0, 0, "", "", true, true, true, 21},
      {"two candidate marks", 0, 0, "100", "100", true, false, true, 21},
      {"no gross range, mark C, no parsed number", 123, 0, "", "", false, false, true, 22},
      {"no gross range with a parsed number", 123, 0, "100", "", false, false, true, 21},
      {"not found", 0, 0, "", "", false, false, false, 21},
      {"early warning", 128, 0, "", "", false, false, false, 21},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Block b;
    LookupResult r = Matched(0);
    r.terminationCode = c.termination;
    r.dualAddress = c.dual;
    SetFixedText(r.parsed.parsedPrimaryNumber, c.parsedPrimary);
    SetFixedText(r.primaryNumber, c.primary);
    r.footnoteConditions.multiCandidateFlagA = c.flagA ? 1 : 0;
    // The second of the three candidate marks is held in magnetStreet, apart from the other two,
    // which sit in footnoteConditions.
    r.magnetStreet = c.flagB ? 1 : 0;
    r.footnoteConditions.multiCandidateFlagC = c.flagC ? 1 : 0;
    FormatMainFields(b.parm, r);
    EXPECT_EQ(b.parm.retcc, c.retcc);
  }
}

// RebuildLastLineField takes city, state and codes from the block and not from the result, so
// those fields must be filled before it is called. The result supplies only the record kind, the
// termination code and the standardized last line.
TEST(InquiryMainFieldsTest, RebuildLastLineField) {
  struct Case {
    const char* name;
    const char* city;
    const char* state;
    const char* zip;
    const char* addon;
    std::int32_t type;
    std::int32_t termination;
    const char* standardized;
    const char* expected;
  };
  // "ND" in the add-on field is not printed, so that case ends at the ZIP. A missing city still
  // leaves its separating blank, giving " PA 15201". With nothing in the block the standardized
  // text is used, even if that empties dlast. Type 8 ignores the block's fields, and without a
  // standardized text it leaves "OLD".
  const Case cases[] = {
      {"whole", "PITTSBURGH", "PA", "15201", "1234", 2, 0, "", "PITTSBURGH PA 15201-1234"},
      {"no add-on", "PITTSBURGH", "PA", "15201", "", 2, 0, "", "PITTSBURGH PA 15201"},
      {"non-deliverable", "PITTSBURGH", "PA", "15201", "ND", 2, 53, "", "PITTSBURGH PA 15201"},
      {"no city", "", "PA", "15201", "", 2, 0, "", " PA 15201"},
      {"nothing: the standardized text", "", "", "", "", 2, 0, "STD LINE", "STD LINE"},
      {"nothing and no standardized text", "", "", "", "", 2, 0, "", ""},
      {"type 8", "PITTSBURGH", "PA", "15201", "", 8, 0, "STD LINE", "STD LINE"},
      {"type 8 without a standardized text", "PITTSBURGH", "PA", "15201", "", 8, 0, "", "OLD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Block b;
    Put(b.parm.dlast, "OLD");
    Put(b.parm.dctya, c.city);
    Put(b.parm.dstaa, c.state);
    Put(b.parm.zipc, c.zip);
    Put(b.parm.addon, c.addon);
    LookupResult r;
    r.recordKind = c.type;
    r.terminationCode = c.termination;
    SetFixedText(r.standardization.lastLine, c.standardized);
    EXPECT_EQ(RebuildLastLineField(b.parm, r), 1);
    EXPECT_EQ(Text(b.parm.dlast), c.expected);
  }
  Block b;
  // City and state are filled to their last byte without a NUL, so nothing in the block marks
  // where they end.
  std::memset(b.parm.dctya, 'C', sizeof b.parm.dctya);
  std::memset(b.parm.dstaa, 'S', sizeof b.parm.dstaa);
  LookupResult r;
  r.recordKind = 8;
  // One hundred characters are offered and 50 are expected back. The marker in dprurb shows that
  // the rest did not spill into that field.
  SetFixedText(r.standardization.lastLine, std::string(100, 'L'));
  b.parm.dprurb[0] = 'U';
  RebuildLastLineField(b.parm, r);
  EXPECT_EQ(Text(b.parm.dlast), std::string(50, 'L'));
  EXPECT_EQ(b.parm.dprurb[0], 'U') << "dlast stays within its field";
}

}  // namespace main_fields_test
}  // namespace
}  // namespace tarnwicktest
