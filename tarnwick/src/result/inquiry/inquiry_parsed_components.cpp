// The parsed input and the matched components of a finished lookup in the
// inquiry block: parsed and matched numbers, street name parts, the box or
// route kind and number, the private mailbox and the type digits.
#include <cstring>
#include <string>
#include <string_view>

#include "lookup/lookup_result.h"
#include "result/inquiry/inquiry_field_copy.h"
#include "result/inquiry/inquiry_formatting.h"
#include "support/fixed_text.h"

namespace {
namespace parsed_components {

using inquiry_fields::CopyAtMost;
using inquiry_fields::CopyBounded;
using inquiry_fields::FieldText;
using inquiry_fields::TailAt;

constexpr std::int32_t kComponentTypeBits = 0x3F;
constexpr std::int32_t kPoBoxType = 1;
constexpr std::int32_t kRuralType = 4;
// A default match has retcc 32 and does not count as exact, so the matched secondary number is not
// used for it in msnum or the box fields.
constexpr std::int8_t kExactRetcc = 31;
constexpr std::size_t kPrimaryWidth = 10;
constexpr std::size_t kSecondaryWidth = 8;
constexpr std::size_t kStreetWidth = 28;
constexpr std::size_t kSuffixWidth = 4;
constexpr std::size_t kDirectionalWidth = 2;
constexpr std::size_t kUnitWidth = 5;
// One less than the width used for a designator taken from the matched record, although both go
// into punit.
constexpr std::size_t kParsedUnitWidth = 4;
constexpr std::size_t kPmbWidth = 8;
constexpr std::size_t kRouteNumberDigits = 3;

bool ComponentsMatched(const LookupResult& r) { return (r.recordTypeCode & kComponentTypeBits) != 0; }

// Copies a fixed number of bytes without looking at the length of kind and adds no terminator, so
// kind must hold at least Z4_BOX_KIND_LENGTH characters. The callers skip the empty view that
// RouteKindOf can return.
void WriteBoxRouteKind(ZIP4_PARM& parm, std::string_view kind) {
  std::memcpy(TailAt(parm, Z4_RSVD4_BOX_KIND), kind.data(), Z4_BOX_KIND_LENGTH);
}

void WriteBoxRouteNumber(ZIP4_PARM& parm, std::string_view number) {
  CopyAtMost(TailAt(parm, Z4_RSVD4_BOX_NUM), number, Z4_BOX_NUM_LENGTH);
}

// mpnum of a street: the alternate number of an alternate match, a
// negative primary number, the matched number, or the primary number; a
// leading '-' of the first two becomes '0'.
void WriteMatchedPrimary(ZIP4_PARM& parm, const LookupResult& r) {
  const std::string_view alternate = FixedText(r.preferredStreet.number);
  const std::string_view primary = FixedText(r.primaryNumber);
  const std::string_view matched = FixedText(r.nineDigit.matchedPrimaryNumber);
  // The alternate number needs all three: the alternate flag, a number to use and no text
  // override. Otherwise the choice falls to the primary and matched numbers.
  const bool useAlternate =
      r.statusBytes[LookupResult::kBaseAlternateFlag] != 0 && !alternate.empty() && r.GetTextOverrideFlag() == 0;
  if (useAlternate || primary.starts_with('-')) {
    CopyAtMost(parm.mpnum, useAlternate ? alternate : primary, kPrimaryWidth);
    // Turns "-12" into "012", so the number keeps its length.
    if (parm.mpnum[0] == '-') parm.mpnum[0] = '0';
  } else if (!matched.empty()) {
    CopyAtMost(parm.mpnum, matched, kPrimaryWidth);
  } else {
    CopyBounded(parm.mpnum, primary);
  }
}

void WriteStreetComponents(ZIP4_PARM& parm, const LookupResult& r) {
  const ParsedParts& p = r.parsed;
  const std::string_view street = FixedText(p.parsedStreetName);
  // When neither a street name was parsed nor a delivery line built, the caller's first line
  // stands in for the street name, so the input is not lost.
  const bool parsedStreet = !street.empty() || !FixedText(r.deliveryLine).empty();
  CopyAtMost(parm.ppnam, parsedStreet ? street : FieldText(parm.iadl1), kStreetWidth);
  CopyAtMost(parm.psuf2, FixedText(p.parsedSuffix), kSuffixWidth);
  CopyAtMost(parm.ppre1, FixedText(p.parsedPreDirectional), kDirectionalWidth);
  CopyAtMost(parm.ppst2, FixedText(p.parsedPostDirectional), kDirectionalWidth);
  // For any other retcc msnum is left as the block held it. The value is read from the block, so
  // FormatMainFields must have set it.
  if (parm.retcc == kExactRetcc) {
    CopyAtMost(parm.msnum, FixedText(r.nineDigit.matchedSecondaryNumber), kSecondaryWidth);
  }
  WriteMatchedPrimary(parm, r);
}

// Looks at the first letter alone, so any name that starts with 'R' gives "RR"; an empty or other
// name gives an empty view.
std::string_view RouteKindOf(std::string_view name) {
  if (name.starts_with('R')) return "RR";
  if (name.starts_with('H')) return "HC";
  return {};
}

// The three steps are not alternatives: an unmatched rural route goes through the first and the
// last, and the last one's number and kind replace the first one's. A matched PO Box with a retcc
// other than 31 goes through none of them and leaves these fields alone.
void WriteBoxAndRoute(ZIP4_PARM& parm, const LookupResult& r) {
  const std::int32_t type = r.recordKind;
  const std::string_view parsedStreet = FixedText(r.parsed.parsedStreetName);
  const std::string_view parsedPrimary = FixedText(r.parsed.parsedPrimaryNumber);
  const std::string_view matchedSecondary = FixedText(r.nineDigit.matchedSecondaryNumber);
  const bool exact = parm.retcc == kExactRetcc;
  if (!ComponentsMatched(r)) {
    const std::string_view kind = type == kPoBoxType ? "PO" : RouteKindOf(parsedStreet);
    if (!kind.empty()) WriteBoxRouteKind(parm, kind);
    CopyAtMost(parm.ppnam, parsedStreet, kStreetWidth);
    WriteBoxRouteNumber(parm, parsedPrimary);
  }
  if (type == kPoBoxType && exact) {
    WriteBoxRouteKind(parm, "PO");
    CopyAtMost(parm.mpnum, matchedSecondary, kPrimaryWidth);
    WriteBoxRouteNumber(parm, matchedSecondary);
  }
  if (type == kRuralType) {
    // Uses the street name of the result, not the parsed one; when it gives no kind, one written
    // from the parsed name above stays.
    const std::string_view kind = RouteKindOf(FixedText(r.streetName));
    if (!kind.empty()) WriteBoxRouteKind(parm, kind);
    // The matched number is used for an exact match alone; otherwise mpnum repeats the number the
    // caller gave.
    const std::string_view number = exact ? matchedSecondary : parsedPrimary;
    CopyAtMost(parm.mpnum, number, kPrimaryWidth);
    WriteBoxRouteNumber(parm, number);
  }
}

// prote: the route number right-aligned in three places with leading
// zeros; a longer one is cut to the field.
void WriteRouteNumber(ZIP4_PARM& parm, const LookupResult& r) {
  std::string route(FixedText(r.parsed.parsedRouteNumber));
  if (route.empty()) return;
  // Route "7" becomes "007"; a text of three or more characters gets no zeros.
  if (route.size() < kRouteNumberDigits) route.insert(0, kRouteNumberDigits - route.size(), '0');
  CopyBounded(parm.prote, route);
}

void WritePrivateMailbox(ZIP4_PARM& parm, const LookupResult& r) {
  const std::string_view pmbNumber = FixedText(r.pmbNumber);
  // Kinds 1 to 3 need a number, and without one nothing is written. Kind 0 goes by the word " PMB
  // " in dadl1 instead, so the delivery line must be in the block by then.
  if (r.pmbKind >= 1 && r.pmbKind <= 3 && !pmbNumber.empty()) {
    CopyBounded(parm.pmb, "PMB");
    CopyAtMost(parm.pmbnum, r.GetPmbNumber(), kPmbWidth);
  } else if (r.pmbKind == 0 && FieldText(parm.dadl1).find(" PMB ") != std::string_view::npos) {
    CopyBounded(parm.pmb, "PMB");
    // Kept in a local string because the copy below may read it through a view, which needs the
    // text to live until the copy is done.
    const std::string fallback = r.GetPmbScanText();
    CopyAtMost(parm.pmbnum, !pmbNumber.empty() ? pmbNumber : std::string_view(fallback), kPmbWidth);
  }
}

// A one-word street name takes the parsed number as it is, and an empty one clears psnum. In a
// name with blanks the number may be part of the street: for "HIGHWAY 12" a secondary "12" is
// found in the name and not copied. A single character is copied just when it equals the matched
// number.
void WriteParsedSecondary(ZIP4_PARM& parm, const LookupResult& r) {
  const std::string_view street = FixedText(r.parsed.parsedStreetName);
  const std::string_view secondary = FixedText(r.parsed.parsedSecondaryNumber);
  if (street.find(' ') == std::string_view::npos) {
    CopyAtMost(parm.psnum, secondary, kSecondaryWidth);
  } else if (secondary.size() == 1) {
    if (secondary == FixedText(r.nineDigit.matchedSecondaryNumber)) CopyAtMost(parm.psnum, secondary, kSecondaryWidth);
  } else if (!secondary.empty() && street.find(secondary) == std::string_view::npos) {
    CopyAtMost(parm.psnum, secondary, kSecondaryWidth);
  }
}

// The decimal text of value, cut to one digit, and its terminator at
// offset; a negative value writes only the terminator.
void WriteTypeDigit(ZIP4_PARM& parm, std::size_t offset, std::int32_t value) {
  char* at = TailAt(parm, offset);
  if (value < 0) {
    at[0] = '\0';
    return;
  }
  // The width of 2 leaves room for one digit and the terminator, so 10 would be written as "1".
  CopyBounded(at, 2, std::to_string(value));
}

}  // namespace parsed_components
}  // namespace

// Runs after FormatMainFields, since the helpers read retcc and dadl1 from the block. Kinds 1 and
// 4 take the box and route path; every other kind is handled as a street.
int FormatParsedComponents(ZIP4_PARM& parm, const LookupResult& result) {
  const LookupResult& r = result;
  parsed_components::CopyAtMost(parm.ppnum, FixedText(r.parsed.parsedPrimaryNumber), parsed_components::kPrimaryWidth);
  const bool street = r.recordKind != parsed_components::kPoBoxType && r.recordKind != parsed_components::kRuralType;
  // A matched street without a matched secondary number takes the designator from the result's
  // record; in all other cases the parsed one is used.
  if (street && FixedText(r.nineDigit.matchedSecondaryNumber).empty() && parsed_components::ComponentsMatched(r)) {
    // Zeroed beforehand, so a designator shorter than the five bytes viewed below ends at a zero
    // byte, where CopyAtMost stops reading.
    char unit[8] = {};
    r.GetUnitDesignator(unit);
    parsed_components::CopyAtMost(parm.punit, std::string_view(unit, parsed_components::kUnitWidth),
                                  parsed_components::kUnitWidth);
  } else {
    parsed_components::CopyAtMost(parm.punit, FixedText(r.parsed.parsedUnitDesignator),
                                  parsed_components::kParsedUnitWidth);
  }
  if (street) {
    parsed_components::WriteStreetComponents(parm, r);
  } else {
    parsed_components::WriteBoxAndRoute(parm, r);
  }
  parsed_components::WriteRouteNumber(parm, r);
  parsed_components::WritePrivateMailbox(parm, r);
  parsed_components::WriteParsedSecondary(parm, r);
  parsed_components::WriteTypeDigit(parm, Z4_RSVD4_ADDR_TYPE, r.recordKind);
  parsed_components::WriteTypeDigit(parm, Z4_RSVD4_PMB_TYPE, r.pmbKind);
  return 1;
}
