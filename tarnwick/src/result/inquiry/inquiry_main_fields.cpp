// The main fields of the inquiry block from a finished lookup: delivery
// lines, last-line parts, the codes, misc, respn and retcc.
#include <array>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "lookup/lookup_result.h"
#include "result/inquiry/inquiry_field_copy.h"
#include "result/inquiry/inquiry_formatting.h"
#include "result/record/lookup_classification.h"
#include "support/fixed_text.h"

namespace {
namespace main_fields {

using inquiry_fields::ClearField;
using inquiry_fields::CopyAtMost;
using inquiry_fields::CopyBounded;
using inquiry_fields::FieldText;
using inquiry_fields::PaddedNumber;
using inquiry_fields::TailAt;
using inquiry_fields::YesNo;

constexpr std::int32_t kRecordTypeBits = 0x3F;
constexpr std::int32_t kFirmRecordA = 57;
constexpr std::int32_t kFirmRecordB = 58;
constexpr std::int32_t kTermNonDeliverable = 53;
// Lies above 9999, the largest four-digit add-on, so it cannot be mistaken for a real one;
// WriteCodes writes "ND" for it.
constexpr std::int32_t kNoAddonValue = 10001;
constexpr std::size_t kLineWidth = 50;
constexpr std::size_t kCityWidth = 29;
constexpr std::size_t kParsedCityWidth = 28;
constexpr std::size_t kUrbanizationWidth = 28;
constexpr std::size_t kStateWidth = 2;
// Together with the word put before it the text reaches at most 62 characters: 58 after "BOX " and
// 60 after "# ".
constexpr std::size_t kBoxTextLimit = 58;
constexpr std::size_t kNumberSignTextLimit = 60;
constexpr int kCityFromInput = 2;
// The two results of ClassifyLookupResult that turn a match into retcc 32; the others give 31.
constexpr int kDefaultMatchA = 1;
constexpr int kDefaultMatchB = 3;
constexpr std::int8_t kExactMatch = 31;
constexpr std::int8_t kDefaultMatch = 32;
constexpr std::int8_t kDualAddress = 10;
constexpr std::int8_t kMultipleMatches = 22;
constexpr std::int8_t kNotFound = 21;

// Termination codes that answer an unmatched address with retcc 22.
constexpr std::int32_t kMultipleTerminations[] = {13, 73, 105, 106, 107, 124, 127, 133, 160};
// Termination codes 167 to 169 answer retcc 11 to 13.
constexpr std::int32_t kInvalidLastLineFirst = 167;
constexpr std::int32_t kInvalidLastLineLast = 169;
constexpr std::int8_t kInvalidLastLineRetcc = 11;
constexpr std::int32_t kHouseNumberDisagrees = 104;
constexpr std::int32_t kNoGrossRange = 123;

// Views into the caller's input fields, not copies: they hold as long as the block does and show
// any later change to those fields.
struct InputLines {
  std::string_view adl1, adl2, adl3, city;
};

InputLines InputLinesOf(const ZIP4_PARM& parm) {
  return {FieldText(parm.iadl1), FieldText(parm.iadl2), FieldText(parm.iadl3), FieldText(parm.ictyi)};
}

bool IsMatched(const LookupResult& r) { return (r.recordTypeCode & kRecordTypeBits) != 0; }

// The state goes first because the city step reads dstaa back. With no ZIP and an empty dstaa the
// city is left as the block held it.
void WriteStateAndCity(ZIP4_PARM& parm, const LookupResult& r) {
  // The state is held back when the last line was found invalid and streetLine is 0; dstaa then
  // keeps what the caller's block had.
  if (!(r.nineDigit.streetLine == 0 && r.pipeline.cityStateZipInvalid != 0)) {
    CopyAtMost(parm.dstaa, FixedText(r.stateName), kStateWidth);
  }
  if (r.assignedCodes.zip <= 0 && FieldText(parm.dstaa).empty()) return;
  if (r.cityFlags[LookupResult::kCityNameValue] == kCityFromInput && !IsMatched(r)) {
    CopyAtMost(parm.dctya, FixedText(r.parsed.parsedCity), kParsedCityWidth);
  } else {
    CopyAtMost(parm.dctya, FixedText(r.cityName), kCityWidth);
  }
}

// Falls back to the caller's first line when there is no delivery line, or when that input line is
// empty, no line was built and nothing matched; in the second case dadl1 ends up empty.
void WriteDeliveryLine(ZIP4_PARM& parm, const LookupResult& r, const InputLines& in) {
  const std::string_view delivery = FixedText(r.deliveryLine);
  const bool fromInput =
      delivery.empty() || (in.adl1.empty() && r.footnoteConditions.deliveryLineBuilt == 0 && !IsMatched(r));
  CopyAtMost(parm.dadl1, fromInput ? in.adl1 : delivery, kLineWidth);
}

// An unmatched address gets its own input back, with iadl1 taking the place of a filled iadl3 when
// lineChoice is 1. For a match the first branch that fits wins, and when none does dadl3 is left
// untouched.
void WriteThirdLine(ZIP4_PARM& parm, const LookupResult& r, const InputLines& in) {
  const std::string_view other = FixedText(r.alternateLine);
  const std::int32_t choice = r.lineChoice;
  if (!IsMatched(r)) {
    CopyAtMost(parm.dadl3, !in.adl3.empty() && choice == 1 ? in.adl1 : in.adl3, kLineWidth);
  } else if ((r.dualAddress != 0 || r.pmbKind == 1) && !other.empty()) {
    CopyAtMost(parm.dadl3, other, kLineWidth);
  } else if (!in.adl3.empty() && choice >= 0) {
    CopyAtMost(parm.dadl3, choice == 1 ? in.adl1 : in.adl3, kLineWidth);
  } else if (r.GetNineDigitMatch() != 0 && r.thirdLineGiven != 0) {
    CopyAtMost(parm.dadl3, other, kLineWidth);
  }
}

// The steps are ordered by weight: the last one can overwrite the firm text, so an unmatched
// address that came with a second line but no first line gets its own second line back.
void WriteSecondLine(ZIP4_PARM& parm, const LookupResult& r, const InputLines& in) {
  const std::string_view firm = FixedText(r.standardization.secondLine);
  const std::int32_t type = r.recordTypeCode & kRecordTypeBits;
  // Keeps a text that already stands in the first or third input line from appearing again as the
  // second. Two empty texts also compare equal, so an empty firm with an empty iadl3 clears the
  // field too.
  if (type != kFirmRecordA && type != kFirmRecordB && in.adl2.empty() && (firm == in.adl3 || firm == in.adl1)) {
    std::memset(parm.dadl2, 0, kLineWidth);
    return;
  }
  if (!firm.empty()) {
    CopyAtMost(parm.dadl2, firm, kLineWidth);
  } else if (!in.adl2.empty() && in.adl3.empty() && r.nineDigit.streetLine == 2 && r.lineChoice == 2) {
    CopyAtMost(parm.dadl2, in.adl1, kLineWidth);
  }
  if (!IsMatched(r) && !in.adl2.empty() && in.adl1.empty() && r.footnoteConditions.deliveryLineBuilt == 0) {
    CopyAtMost(parm.dadl2, in.adl2, kLineWidth);
  }
}

// An empty text passes the digit test, so the caller has to rule it out beforehand.
bool IsOneLetterOrDigits(std::string_view s) {
  if (s.size() == 1 && s[0] >= 'A' && s[0] <= 'Z') return true;
  return s.find_first_not_of("0123456789") == std::string_view::npos;
}

// A bare secondary text gets the word the delivery line lacks: "BOX " on a
// rural route, "# " on any other line but a PO Box.
std::string SecondaryText(const ZIP4_PARM& parm, const LookupResult& r) {
  std::string s(FixedText(r.parsed.parsedSecondaryText));
  // Text that already has a parsed number beside it, or is more than one letter or a run of
  // digits, is returned as it is. Otherwise "12" on a rural route becomes "BOX 12", and "A" on a
  // street line becomes "# A". The test reads dadl1, so the delivery line must be written first.
  if (s.empty() || !FixedText(r.parsed.parsedSecondaryNumber).empty() || !IsOneLetterOrDigits(s)) return s;
  const std::string_view line1 = FieldText(parm.dadl1);
  if (r.recordTypeLetter == 'R' && line1.find("BOX") == std::string_view::npos) {
    return "BOX " + s.substr(0, kBoxTextLimit);
  }
  if (r.recordTypeLetter != 'R' && r.recordTypeLetter != 'P' && line1.find('#') == std::string_view::npos) {
    return "# " + s.substr(0, kNumberSignTextLimit);
  }
  return s;
}

bool AnyLineHolds(const InputLines& in, const std::string& candidate) {
  for (std::string_view line : {in.adl1, in.adl2, in.adl3, in.city}) {
    if (line.find(candidate) != std::string_view::npos) return true;
  }
  return false;
}

// misc is the secondary text, or the form of it with blanks removed (first
// one first) that an input line holds.
void WriteMisc(ZIP4_PARM& parm, const std::string& s, const InputLines& in) {
  CopyBounded(parm.misc, s);
  if (s.empty()) return;
  std::string candidate = s;
  // Each pass takes out one blank, so the loop ends. For "# 4" and the input line "12 OAK ST #4"
  // the first pass finds nothing, the second finds "#4", and misc becomes "#4". When no form is
  // found, the full text written above stays.
  for (;;) {
    if (AnyLineHolds(in, candidate)) {
      // CopyBounded writes just the text and its terminator; without the clearing, the end of the
      // longer first text would remain behind a shorter one.
      std::memset(parm.misc, 0, sizeof parm.misc);
      CopyBounded(parm.misc, candidate);
      return;
    }
    const std::size_t blank = candidate.find(' ');
    if (blank == std::string::npos) return;
    candidate.erase(blank, 1);
  }
}

// The sources are tried in order of precedence, and cris keeps its content when none applies.
// WriteCodes reads cris, so this has to run before it.
void WriteCarrierRoute(ZIP4_PARM& parm, const LookupResult& r) {
  if (r.GetNineDigitMatch() != 0) {
    CopyBounded(parm.cris, FixedText(r.carrierRoute));
  } else if (r.statusBytes[LookupResult::kAltCarrierRouteFlag] != 0) {
    CopyBounded(parm.cris, FixedText(r.lacsCarrierRoute));
  } else if (r.carrierRouteCode != 0) {
    FormatCarrierRouteCode(parm.cris, sizeof parm.cris, r.carrierRouteCode);
  }
}

bool IsNonDeliverable(const LookupResult& r) {
  return r.terminationCode == kTermNonDeliverable || r.nonDeliverable != 0;
}

// Numbers get leading zeros: county 45 becomes "045" and ZIP 1234 becomes "01234". A missing
// county leaves its field alone, while a missing ZIP or add-on empties it.
void WriteCodes(ZIP4_PARM& parm, const LookupResult& r) {
  if (r.countyCode > 0) CopyBounded(parm.county, PaddedNumber(r.countyCode, 3));
  const ZipCodeTriple& codes = r.assignedCodes;
  if (codes.zip > 0) {
    CopyBounded(parm.zipc, PaddedNumber(codes.zip, 5));
  } else {
    ClearField(parm.zipc);
  }
  const std::string_view route = FieldText(parm.cris);
  // The non-deliverable test comes first, so "ND" is written even for the routes R777 and R779,
  // which otherwise get no add-on.
  if (IsNonDeliverable(r) || codes.zip4 == kNoAddonValue) {
    CopyBounded(parm.addon, "ND");
  } else if (codes.zip4 > 0 && route != "R777" && route != "R779") {
    CopyBounded(parm.addon, PaddedNumber(codes.zip4, 4));
  } else {
    ClearField(parm.addon);
  }
}

// The digit that brings the digit sum up to a multiple of ten: a sum of 46 gives '4'. The outer
// remainder turns the 10 that a sum of 40 would give into '0'. Characters other than digits do not
// count.
char CheckDigitOf(const ZipCodeTriple& codes) {
  std::string digits;
  codes.Format(digits, 0);
  int sum = 0;
  for (char c : digits) {
    if (c >= '0' && c <= '9') sum += c - '0';
  }
  return static_cast<char>('0' + (10 - sum % 10) % 10);
}

void WriteDeliveryPoint(ZIP4_PARM& parm, const LookupResult& r) {
  const std::int32_t point = r.assignedCodes.deliveryPoint;
  char* indicator = parm.rsvd2 + Z4_RSVD2_ORIG_DP;
  // Zero is a valid delivery point and gives "00"; a negative one is missing. This early exit
  // leaves the stelnkfoot bytes as they were.
  if (point < 0 || r.GetDpvFootnoteFlag("R7") != 0) {
    ClearField(parm.dpbc);
    indicator[0] = '\0';
    return;
  }
  CopyBounded(parm.dpbc, PaddedNumber(point, 2));
  CopyBounded(indicator, Z4_ORIG_DP_SIZE, PaddedNumber(r.deliveryPointCopy, 2));
  // Overwrites the terminator CopyBounded placed after the two digits, so a new one has to follow
  // at the next byte.
  parm.dpbc[2] = CheckDigitOf(r.assignedCodes);
  parm.dpbc[3] = '\0';
  parm.stelnkfoot[0] = r.suiteLinkCodes[0];
  parm.stelnkfoot[1] = r.suiteLinkCodes[1];
}

// The first rule that fits decides, so the order matters. Termination 168 gives 11 + (168 - 167) =
// 12 even for a dual address, and a dual address gives 10 before the codes for multiple matches
// are looked at.
std::int8_t UnmatchedReturnCode(const LookupResult& r) {
  const std::int32_t term = r.terminationCode;
  if (term >= kInvalidLastLineFirst && term <= kInvalidLastLineLast) {
    return static_cast<std::int8_t>(kInvalidLastLineRetcc + (term - kInvalidLastLineFirst));
  }
  if (r.dualAddress != 0) return kDualAddress;
  for (std::int32_t code : kMultipleTerminations) {
    if (term == code) return kMultipleMatches;
  }
  const bool noParsedNumber = FixedText(r.parsed.parsedPrimaryNumber).empty();
  if (term == kHouseNumberDisagrees && noParsedNumber) return kMultipleMatches;
  const ResultFootnoteConditions& f = r.footnoteConditions;
  const bool allCandidates =
      f.multiCandidateFlagA != 0 && r.magnetStreet != 0 && f.multiCandidateFlagC != 0;
  if (allCandidates && (!FixedText(r.primaryNumber).empty() || !noParsedNumber)) return kMultipleMatches;
  if (noParsedNumber && f.multiCandidateFlagC != 0 && term == kNoGrossRange) return kMultipleMatches;
  return kNotFound;
}

// The last line rebuilt from the answer's city, state, ZIP Code and add-on
// fields, put together on the stack: the room holds each field whole with
// its separator.
class LastLineText {
 public:
  // Does not check the room: text_ is sized for the four block fields and three separator
  // characters, each appended once. Another piece needs a larger array.
  void Append(std::string_view piece) {
    std::memcpy(text_.data() + length_, piece.data(), piece.size());
    length_ += piece.size();
  }
  void Append(std::string_view separator, std::string_view piece) {
    Append(separator);
    Append(piece);
  }
  std::string_view View() const { return {text_.data(), length_}; }

 private:
  std::array<char, sizeof ZIP4_PARM::dctya + sizeof ZIP4_PARM::dstaa + sizeof ZIP4_PARM::zipc +
                       sizeof ZIP4_PARM::addon + 3>
      text_{};
  std::size_t length_ = 0;
};

// A match never reaches the unmatched codes; it is 32 for the two default kinds and 31 otherwise.
std::int8_t ReturnCodeOf(const LookupResult& r) {
  if (!IsMatched(r)) return UnmatchedReturnCode(r);
  const int kind = ClassifyLookupResult(r, nullptr);
  return kind == kDefaultMatchA || kind == kDefaultMatchB ? kDefaultMatch : kExactMatch;
}

}  // namespace main_fields
}  // namespace

// The order of the steps matters because later ones read fields written by earlier ones: the
// secondary text needs dadl1, the codes need cris, and the last line needs the city, state, ZIP
// and add-on. FormatParsedComponents and the footnotes in turn rely on the retcc set at the end.
int FormatMainFields(ZIP4_PARM& parm, LookupResult& result) {
  const LookupResult& r = result;
  *main_fields::TailAt(parm, Z4_RSVD4_NINE_DIGIT) = main_fields::YesNo(r.GetNineDigitMatch() != 0);
  *main_fields::TailAt(parm, Z4_RSVD4_NINE_RESET) = main_fields::YesNo(r.nineDigit.nineDigitPathReset != 0);
  const main_fields::InputLines in = main_fields::InputLinesOf(parm);
  main_fields::WriteStateAndCity(parm, r);
  main_fields::WriteDeliveryLine(parm, r, in);
  main_fields::CopyAtMost(parm.dprurb, FixedText(r.urbanizationOut), main_fields::kUrbanizationWidth);
  main_fields::WriteThirdLine(parm, r, in);
  main_fields::WriteSecondLine(parm, r, in);
  if (!main_fields::IsMatched(r)) {
    parm.respn = 0;
  } else {
    const std::string s = main_fields::SecondaryText(parm, r);
    // Stores the prefixed text in the result, where the footnote conditions read it. A second call
    // adds no second prefix, since "# 4" is no longer a bare number.
    SetFixedText(result.parsed.parsedSecondaryText, s);
    main_fields::WriteMisc(parm, s, in);
    parm.respn = 1;
  }
  main_fields::WriteCarrierRoute(parm, r);
  main_fields::WriteCodes(parm, r);
  main_fields::WriteDeliveryPoint(parm, r);
  RebuildLastLineField(parm, r);
  *main_fields::TailAt(parm, Z4_RSVD4_HIGHRISE_DFLT) = main_fields::YesNo(r.nineDigit.highriseWithoutUnit != 0);
  *main_fields::TailAt(parm, Z4_RSVD4_ABCTY_SAME) = main_fields::YesNo(r.standardizedFlag != 0);
  parm.retcc = main_fields::ReturnCodeOf(r);
  return 1;
}

// Joins the block's own fields, for example to "SPRINGFIELD IL 62701-1234", so they must be
// written first. Each separator is added together with its part, so a missing state or ZIP leaves
// no double blank.
int RebuildLastLineField(ZIP4_PARM& parm, const LookupResult& result) {
  constexpr std::int32_t kZipLineAddress = 8;
  main_fields::LastLineText text;
  if (result.recordKind != kZipLineAddress) {
    text.Append(main_fields::FieldText(parm.dctya));
    if (const std::string_view state = main_fields::FieldText(parm.dstaa); !state.empty()) text.Append(" ", state);
    if (const std::string_view zip = main_fields::FieldText(parm.zipc); !zip.empty()) text.Append(" ", zip);
    const std::string_view addon = main_fields::FieldText(parm.addon);
    if (!main_fields::IsNonDeliverable(result) && !addon.empty()) text.Append("-", addon);
    main_fields::CopyBounded(parm.dlast, text.View());
  }
  const std::string_view standardized = FixedText(result.standardization.lastLine);
  // Replaces the joined text for an address of type 8 or when the joined text is empty. Type 8
  // without a standardized line leaves dlast as it was.
  if ((result.recordKind == kZipLineAddress || text.View().empty()) && !standardized.empty()) {
    main_fields::CopyBounded(parm.dlast, standardized);
  }
  return 1;
}
