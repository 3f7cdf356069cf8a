// Delivery-point barcode digits and the add-ons the candidate slots report.
#include "result/delivery_point_digits.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "data/military.h"
#include "platform/ascii.h"
#include "support/strutil.h"

namespace zemmitt {
namespace {

using platform::ascii::IsDigit;
using platform::ascii::IsLetter;

// Works out the add-on of each filled candidate slot, then the two delivery point digits and check
// digit of the chosen one, slot 0. finish_candidates keeps a fixed order: the slot add-ons, the
// request's add-on text, then compute_dpbc, which depends on both. compute_dpbc starts from 99 and
// lets the primary or secondary number replace it; dp_digits_of_number leaves its output alone
// when it finds nothing usable, so the 99 survives. Mode 'O' adds the digits and number ends of
// the record's range.
constexpr std::size_t kDpdNumberWidth = 10;
constexpr std::size_t kDpdSecondaryWidth = 15;
constexpr std::uint8_t kDpdXrefFlagByte = 6;  // the unitfmt copy among the component flags
constexpr std::uint8_t kDpdXrefFlagBit = 0x01;
constexpr std::uint8_t kDpdLeadingZero = 0x02;    // flags_f: secondary number with leading zero
constexpr std::uint8_t kDpdPrimaryHigh = 0x20;    // flags_b / flags_c: high end present
constexpr std::uint8_t kDpdPrimaryLow = 0x40;     // flags_b / flags_c: low end present
constexpr std::uint8_t kDpdScanInputAddon = 0x08; // scanflags: the city-level default took the input add-on
constexpr std::uint8_t kDpdClassUniqueZip = 0x40;
constexpr std::uint8_t kDpdClassBoxesOnly = 0x20;
constexpr std::uint16_t kDpdWeightNoSecondary = 0x40;
constexpr std::uint8_t kDpdCtlUniqueZip = 0x40;
constexpr std::uint8_t kDpdHavePrimary = 0x80;

// Letter values of the secondary-number rule, A to Z: alone and beside digits.
constexpr int kDpdLetterOnlyBase = 73;  // A 73 ... Z 98
constexpr int kDpdLetterValue[26] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  0,  21, 22, 23,
                                     24, 25, 26, 27, 28, 29, 30, 41, 42, 43, 44, 45, 46};

// The text cut to width characters and then at its first blank.
std::size_t dpd_cut_text(const char* text, std::size_t width, char* buffer) {
  // The buffer needs width + 1 bytes. The cut at a blank means that 12 1/2 is read as 12 and its
  // fraction is not seen.
  std::size_t n = 0;
  while (n < width && text[n] != '\0' && text[n] != ' ') {
    buffer[n] = text[n];
    ++n;
  }
  buffer[n] = '\0';
  return n;
}

// Letters index kDpdLetterValue by their distance from 'A', so a lower-case one would read past
// its 26 entries.
char dpd_upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool dpd_is_high_rise(const CANDIDATE_REC* rec) { return (rec->detail.rec_type_bits & REC_HIGH_RISE) != 0; }

bool dpd_only_high_end(std::uint8_t flags) { return (flags & (kDpdPrimaryHigh | kDpdPrimaryLow)) == kDpdPrimaryHigh; }

// The digits of the secondary number with no letters: below 100 and the
// numbers from 10000 whose hundreds and thousands are 0 keep their last two
// digits; others fold into 0 to 99 by hundreds modulo 4.
int dpd_secondary_number_value(const char* digits) {
  // At most 15 digits arrive here, which 64 bits hold. 1234 gives 12 % 4 * 25 + 34 % 25 = 9, 250
  // gives 50, and 10012 keeps its 12. The largest folded value is 3 * 25 + 24 = 99. No digits at
  // all give 0.
  std::uint64_t n = 0;
  for (const char* p = digits; *p != '\0'; ++p) n = n * 10 + static_cast<unsigned>(*p - '0');
  if (n < 100 || (n >= 10000 && (n / 100) % 100 == 0)) return static_cast<int>(n % 100);
  return static_cast<int>((n / 100 % 4) * 25 + (n % 100) % 25);
}

}  // namespace

// Takes the last run of digits in the number: its final two, or with whole set the complete run,
// for which out needs 11 bytes. A slash, a text without digits, or a hyphen behind the last digit
// leaves out untouched, so the caller must put a default there first. 123A gives 23 and 12-34
// gives 34, but 12-A changes nothing.
void dp_digits_of_number(const char* number, char* out, bool whole) {
  char text[kDpdNumberWidth + 1];
  const std::size_t length = dpd_cut_text(number, kDpdNumberWidth, text);
  if (std::strchr(text, '/') != nullptr) return;
  // The value length means that no digit was found; it also covers an empty text.
  std::size_t last = length;
  for (std::size_t i = length; i > 0; --i) {
    if (IsDigit(text[i - 1])) {
      last = i - 1;
      break;
    }
    if (text[i - 1] == '-') return;
  }
  if (last == length) return;
  if (!whole) {
    // A single digit is padded, so 5 gives 05.
    out[0] = (last > 0 && IsDigit(text[last - 1])) ? text[last - 1] : '0';
    out[1] = text[last];
    out[2] = '\0';
    return;
  }
  std::size_t first = last;
  while (first > 0 && IsDigit(text[first - 1])) --first;
  const std::size_t n = last - first + 1;
  std::memcpy(out, text + first, n);
  out[n] = '\0';
}

// Returns the digit that lifts the sum of the eleven digits to a multiple of ten: a sum of 46
// gives 4. The outer modulo turns the 10 that a sum of 40 would give into 0. The three texts must
// hold decimal digits, as each character is added as one.
char dpbc_check_digit(const char* zip, const char* addon, const char* digits) {
  char text[12];
  std::snprintf(text, sizeof text, "%5.5s%4.4s%2.2s", zip, addon, digits);
  int sum = 0;
  for (const char* p = text; *p != '\0'; ++p) sum += *p - '0';
  return static_cast<char>('0' + (10 - sum % 10) % 10);
}

// Always writes two digits, unlike dp_digits_of_number. One pass notes the digits, the first and
// last letter and the last character, and these choose the rule.
void dp_digits_of_secondary(const char* secondary, char* out) {
  char text[kDpdSecondaryWidth + 1];
  const std::size_t length = dpd_cut_text(secondary, kDpdSecondaryWidth, text);
  const bool fraction = std::strchr(text, '/') != nullptr;
  char digits[kDpdSecondaryWidth + 1];
  std::size_t ndigits = 0;
  char lastDigit = '\0', firstLetter = '\0', lastLetter = '\0', lastChar = '\0';
  for (std::size_t i = 0; i < length; ++i) {
    const char c = dpd_upper(text[i]);
    if (IsDigit(c)) {
      digits[ndigits++] = c;
      lastDigit = c;
    } else if (IsLetter(c)) {
      if (firstLetter == '\0') firstLetter = c;
      lastLetter = c;
    }
    lastChar = c;
  }
  digits[ndigits] = '\0';
  int value = 0;
  // A fraction alone, or one closed by its only letter, counts as 00: 1/2 and 1/2A do, while A1/2
  // goes on to the letter rules.
  if (fraction && (firstLetter == '\0' || (firstLetter == lastLetter && lastChar == lastLetter))) {
    value = 0;
  } else if (firstLetter == '\0') {
    value = dpd_secondary_number_value(digits);
  } else if (ndigits == 0) {
    // Only the last letter counts: C gives 75 and AB gives 74.
    value = kDpdLetterOnlyBase + (lastLetter - 'A');
  } else if (IsDigit(lastChar)) {
    // A text ending in a digit pairs its first letter with the last digit: A12 gives 1 * 10 + 2 =
    // 12, and K5 gives 215, cut to 15.
    value = (kDpdLetterValue[firstLetter - 'A'] * 10 + (lastDigit - '0')) % 100;
  } else {
    // Otherwise the last letter is added to ten times the last digit: 12A gives 1 + 20 = 21, and
    // 5K gives 71.
    value = (kDpdLetterValue[lastLetter - 'A'] + (lastDigit - '0') * 10) % 100;
  }
  // Every rule gives 0 to 99: two digits.
  out[0] = static_cast<char>('0' + value / 10);
  out[1] = static_cast<char>('0' + value % 10);
  out[2] = '\0';
}

namespace {

// Step 4 of the barcode digits: which number gives the delivery point digits.
void dpd_choose_digits(const ENGINE_REQ* request, const MATCH_CTX* ctx, const CANDIDATE_REC* rec,
                       const char* primary, const char* secondary, char* out) {
  const ADDR_DETAIL& d = rec->detail;
  const bool highRise = dpd_is_high_rise(rec);
  // The primary number is used even for a high-rise record when the input add-on was taken, or
  // when a unique ZIP Code has a secondary range but no secondary number was given.
  if ((ctx->scanflags & kDpdScanInputAddon) != 0 ||
      ((request->llclass & kDpdClassUniqueZip) != 0 && secondary[0] == '\0' && highRise && d.sec_high[0] != '\0')) {
    dp_digits_of_number(primary, out, false);
    return;
  }
  // Returning without writing keeps the caller's 99.
  if ((request->llclass & kDpdClassBoxesOnly) != 0 && d.block == -1 && d.prim_high[0] == '\0') return;
  if (!highRise || is_military_code(d.key[3]) != 0) {
    dp_digits_of_number(primary, out, false);
    return;
  }
  const bool leadingZero = (d.flags_f & kDpdLeadingZero) != 0;
  // The weight flag is read from slot 0, even when rec is another record.
  const CANDIDATE_REC* result = candidate_slot(const_cast<ENGINE_REQ*>(request), 0);
  if (secondary[0] != '\0' && d.unit[0] != '\0' && (d.sec_high[0] != '\0' || leadingZero) &&
      (result->wfull.flags & kDpdWeightNoSecondary) == 0) {
    // A record with only the leading-zero flag and no high end gets 00, whatever secondary number
    // was given.
    dp_digits_of_secondary((d.sec_high[0] == '\0' && leadingZero) ? "0" : secondary, out);
  }
}

}  // namespace

// Fills out with two digits, a check digit and a terminator, so it needs four bytes. It is empty
// for a record without an add-on, and holds 99 with no check digit when the cross-reference branch
// has no primary number.
void compute_dpbc(const ENGINE_REQ* request, const MATCH_CTX* ctx, const CANDIDATE_REC* rec, const char* primary,
                  const char* secondary, const char* addon, char* out) {
  if (rec->detail.addon_high == ADDON_NONE) {
    out[0] = '\0';
    return;
  }
  std::memcpy(out, "99", 3);
  ENGINE_REQ* block = const_cast<ENGINE_REQ*>(request);
  const bool xref = (request->pflags[kDpdXrefFlagByte] & kDpdXrefFlagBit) != 0;
  if (xref && !dpd_is_high_rise(rec) && candidate_slot(block, 0)->resaddon == candidate_slot(block, 1)->detail.addon_high) {
    if (primary[0] == '\0') return;
    dp_digits_of_number(primary, out, false);
  } else {
    dpd_choose_digits(request, ctx, rec, primary, secondary, out);
  }
  // Has to come last, since the check digit covers the two digits chosen above.
  out[2] = dpbc_check_digit(rec->detail.zip_code, addon, out);
  out[3] = '\0';
}

namespace {

// The value of the digits that begin text, read within width bytes (up to
// ten digits).
std::uint64_t dpd_leading_value(const char* text, std::size_t width) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < width && IsDigit(text[i]); ++i) value = value * 10 + static_cast<unsigned>(text[i] - '0');
  return value;
}

// The add-on a filled slot reports.
std::uint16_t dpd_slot_addon(const CANDIDATE_REC* slot, const MATCH_CTX* ctx, const PARSED_ADDR* parsed) {
  const ADDR_DETAIL& d = slot->detail;
  std::uint16_t addon = d.addon_high;
  if (d.addon_low != 0) {
    if ((d.rec_type_bits & REC_PO_BOX) != 0 && (parsed->have & kDpdHavePrimary) != 0) {
      char box[11];
      unpack_bcd(parsed->numkey, sizeof parsed->numkey, box, 10);
      box[10] = '\0';
      // Without a low box number there is no range to count through, so the low add-on is taken
      // unless the input add-on is zero.
      if (d.prim_low[0] == '\0' && (parsed->addon == -1 || parsed->addon > 0)) {
        addon = d.addon_low;
      } else {
        const std::uint64_t high = dpd_leading_value(d.prim_high, sizeof d.prim_high);
        const std::uint64_t number = dpd_leading_value(box, sizeof box);
        // Boxes and add-ons run in step, counted back from the high end: with high box 120 at
        // add-on 5120, box 100 gets 5100.
        addon = static_cast<std::uint16_t>(d.addon_high - static_cast<std::uint16_t>(high - number));
      }
    }
    // Tested after the box rule, so a record with both bits ends with the firm's add-on: the input
    // one if it lies in the range, else the low end.
    if ((d.rec_type_bits & REC_FIRM) != 0) {
      const bool inRange = parsed->addon != -1 && parsed->addon >= d.addon_low && parsed->addon <= d.addon_high;
      addon = inRange ? static_cast<std::uint16_t>(parsed->addon) : d.addon_low;
    }
  }
  // Comes last and overrides the rules above: in a unique ZIP Code the input add-on stands if the
  // ZIP Codes agree. The value -1 means that none was given.
  if ((ctx->ctlflags & kDpdCtlUniqueZip) != 0 && parsed->addon != -1 &&
      std::strncmp(parsed->zip, d.zip_code, sizeof d.zip_code) == 0) {
    addon = static_cast<std::uint16_t>(parsed->addon);
  }
  return addon;
}

// Mode 'O': the barcode digits and the primary-number ends of the result
// record's range.
void dpd_fill_range(ENGINE_REQ* request, const MATCH_CTX* ctx) {
  const CANDIDATE_REC* rec = candidate_slot(request, 0);
  const ADDR_DETAIL& d = rec->detail;
  request->rangedpbc[0] = '\0';
  request->rangelow[0] = '\0';
  request->rangehigh[0] = '\0';
  const std::uint8_t rangeFlags = dpd_is_high_rise(rec) ? d.flags_c : d.flags_b;
  // With only a high end the range is a single number, so its digits can be worked out; a true
  // range leaves rangedpbc empty.
  if (dpd_only_high_end(rangeFlags)) {
    compute_dpbc(request, ctx, rec, d.prim_high, d.sec_high, request->addon, request->rangedpbc);
  }
  // Empty numbers leave the digits at 99. This runs second and so replaces what a secondary range
  // may have given.
  if ((d.flags_b & (kDpdPrimaryHigh | kDpdPrimaryLow)) == 0) {
    compute_dpbc(request, ctx, rec, "", "", request->addon, request->rangedpbc);
  }
  dp_digits_of_number(d.prim_low, request->rangelow, true);
  dp_digits_of_number(d.prim_high, request->rangehigh, true);
  // The 99 is set only when neither end gave digits; one usable end leaves the other empty.
  if (request->rangelow[0] == '\0' && request->rangehigh[0] == '\0' && d.addon_high != ADDON_NONE) {
    std::memcpy(request->rangelow, "99", 3);
    std::memcpy(request->rangehigh, "99", 3);
  }
}

}  // namespace

void finish_candidates(ENGINE_REQ* request, const MATCH_CTX* ctx, const PARSED_ADDR* parsed) {
  for (int i = 0; i < CANDIDATE_SLOTS; ++i) {
    CANDIDATE_REC* slot = candidate_slot(request, i);
    // Slots in state SLOT_EMPTY keep the add-on they hold; xref_dpc_lookup gives its candidates
    // that state along with the code's own add-on.
    if (slot->slotstate != SLOT_EMPTY) slot->resaddon = dpd_slot_addon(slot, ctx, parsed);
  }
  CANDIDATE_REC* result = candidate_slot(request, 0);
  if (result->resaddon == ADDON_NONE) {
    std::memcpy(request->addon, "ND", 3);
  } else {
    // A reported add-on is at most 9999 when the data is sound; a box number
    // outside the record's range can push the 16-bit value past it, and the
    // field still takes four digits only.
    char digits[8];
    std::snprintf(digits, sizeof digits, "%04u", static_cast<unsigned>(result->resaddon));
    bounded_copy(request->addon, digits, sizeof request->addon);
  }
  compute_dpbc(request, ctx, result, result->mpnum, result->msnum, request->addon, request->dpbc);
  if (request->mode == 'O') dpd_fill_range(request, ctx);
}

}  // namespace zemmitt
