// Modes '4' and '2' of the line builder: the delivery lines by record type,
// with units and secondary text spilling into lines 2 and 3, and the last
// line.
#include <cstring>
#include <initializer_list>

#include "data/military.h"
#include "result/line_builder.h"
#include "support/strutil.h"

namespace zemmitt {
namespace {

constexpr std::size_t kDeliveryLineMax = 50;  // characters of an output line
constexpr std::size_t kDeliveryWordMax = 16;  // a number or unit word built here
constexpr std::uint8_t kDeliveryHaveSecondaryLine = 0x01;
constexpr std::uint8_t kDeliveryHaveNumber = 0x80;
constexpr std::uint8_t kDeliveryUnitfmtBareNumber = 0x10;
constexpr std::uint8_t kDeliveryUnitfmtDesignator = 0x80;
constexpr std::uint8_t kDeliveryPrimaryLow = 0x20;
constexpr std::uint8_t kDeliveryPrimaryHigh = 0x40;

// A caller's line limit, kept within the 50 characters an output line holds.
std::size_t delivery_limit(long width) {
  // A negative width must become 0 before the cast, which would turn it into a huge unsigned value
  // and so into the full 50.
  if (width < 0) return 0;
  return static_cast<std::size_t>(width) > kDeliveryLineMax ? kDeliveryLineMax : static_cast<std::size_t>(width);
}

// The number with "0" in front when the record keeps a leading zero.
void delivery_number_text(const LINE_REC& r, char* out) {
  // With the flag set, 12 becomes 012; a number that already starts with 0 gets no second one.
  const bool zero = (r.flags1 & LINE_F1_LEADING_ZERO) != 0 && r.primary[0] != '0';
  bounded_copy_append(out, zero ? "0" : "", r.primary, kDeliveryWordMax + 1);
}

// "HC " or "RR " and the route number without its leading zeros.
void delivery_route_line(LINE_REC& r, const char* word) {
  // The loop below stops before the last character, so 007 gives 7 and 000 still gives 0.
  const char* route = r.route;
  while (route[0] == '0' && route[1] != '\0') ++route;
  bounded_copy_append(r.line1, word, route, kDeliveryLineMax + 1);
}

// "BOX" and the box number when the input gave one; true when it did.
bool delivery_append_box(LINE_REC& r) {
  // The result tells whether a box was given, not whether it fitted: what the two appends return
  // is ignored.
  if ((r.inflags & kDeliveryHaveNumber) == 0 || r.primary[0] == '\0') return false;
  const std::size_t limit = delivery_limit(r.width1);
  append_word("BOX", r.line1, limit);
  append_word(r.primary, r.line1, limit);
  return true;
}

// Step 4 of the street line: the unit and secondary number.
void delivery_place_unit(LINE_REC& r, const PARSED_ADDR& p) {
  const std::size_t limit1 = delivery_limit(r.width1);
  // With no unit on the record, the bare-number bit without the designator bit prints the number
  // alone, with no # in front.
  if (r.unit[0] == '\0' && (p.unitfmt & kDeliveryUnitfmtBareNumber) != 0 &&
      (p.unitfmt & kDeliveryUnitfmtDesignator) == 0) {
    append_word(r.secnum, r.line1, limit1);
    return;
  }
  if (r.unit[0] != '\0') {
    // The switch is not restored on the way out; it stays off for later appends until
    // place_secondary_text or build_last_line turns it on.
    set_line_truncation(false);
    char word[kDeliveryWordMax + 1];
    bounded_copy_append_two(word, r.unit, " ", r.secnum, sizeof word);
    if (append_word(word, r.line1, limit1) == 0) return;
    if ((r.inflags & kDeliveryHaveSecondaryLine) == 0 && r.width2 >= 0 &&
        static_cast<std::size_t>(r.width2) >= std::strlen(word)) {
      bounded_copy(r.line2, word, sizeof r.line2);
      return;
    }
  }
  char word[kDeliveryWordMax + 1];
  bounded_copy_append(word, "# ", r.secnum, sizeof word);
  if (append_word(word, r.line1, limit1) == 0) return;
  bounded_copy_append(word, "#", r.secnum, sizeof word);
  if (append_word(word, r.line1, limit1) == 0) return;
  append_word(r.secnum, r.line1, limit1);
}

// Step 6 of the street line: the second unit.
void delivery_place_second_unit(LINE_REC& r) {
  if (r.unit2[0] == '\0' && r.secnum2[0] == '\0') return;
  set_line_truncation(false);
  const std::size_t limit1 = delivery_limit(r.width1);
  char word[kDeliveryWordMax + 1];
  if (r.unit2[0] == '\0') {
    bounded_copy_append(word, "# ", r.secnum2, sizeof word);
    append_word(word, r.line1, limit1);
    return;
  }
  bounded_copy_append_two(word, r.unit2, " ", r.secnum2, sizeof word);
  if (append_word(word, r.line1, limit1) == 0 || r.unit[0] == '#') return;
  if (r.unit2[0] == '#') bounded_copy_append(word, r.unit2, r.secnum2, sizeof word);
  if (append_word(word, r.line1, limit1) == 0) return;
  if (append_word(word, r.line2, delivery_limit(r.width2)) == 0) return;
  append_word(word, r.line3, delivery_limit(r.width3));
}

bool delivery_ends_with(const char* text, const char* tail) {
  const std::size_t n = std::strlen(text), m = std::strlen(tail);
  return n >= m && std::strcmp(text + n - m, tail) == 0;
}

// Step 2 of the street line: a '%' stands for a half.
void delivery_primary_half(LINE_REC& r) {
  char* percent = std::strchr(r.primary, '%');
  if (percent == nullptr) return;
  // Whatever follows the % is cut off before the fraction is added, so 12% becomes 12 1/2. Writing
  // percent[1] stays inside the text, as it is at most the old terminator.
  percent[0] = ' ';
  percent[1] = '\0';
  bounded_append(r.primary, "1/2", sizeof r.primary);
}

}  // namespace

void build_street_delivery_line() {
  LINE_REC& r = *line_builder_line();
  const PARSED_ADDR& p = *line_builder_parsed();
  const std::size_t limit1 = delivery_limit(r.width1);
  if (std::strncmp(r.carrier, "C77", 3) == 0 && p.punit[0] == '#') bounded_copy(r.unit, "#", sizeof r.unit);
  const std::uint8_t ends = r.flags2 & (kDeliveryPrimaryLow | kDeliveryPrimaryHigh);
  if (ends == kDeliveryPrimaryLow || ends == kDeliveryPrimaryHigh) {
    delivery_primary_half(r);
    char number[kDeliveryWordMax + 1];
    delivery_number_text(r, number);
    append_word(number, r.line1, limit1);
  }
  build_street_name();
  for (const char* part : {r.outpredir, r.outstreet, r.outsuffix, r.outpostdir}) append_word(part, r.line1, limit1);
  if (r.secnum[0] != '\0' && r.secnum[0] != ' ') {
    delivery_place_unit(r, p);
  } else if (delivery_ends_with(p.adl1, " ALTO") && std::strstr(r.line1, " ALTO") == nullptr) {
    bounded_append(r.line1, " ALTO", sizeof r.line1);
  }
  delivery_place_second_unit(r);
  place_secondary_text();
  if (r.line3text[0] != '\0' && r.line3[0] == '\0') append_word(r.line3text, r.line3, delivery_limit(r.width3));
}

void build_military_delivery_line() {
  LINE_REC& r = *line_builder_line();
  char digits[7];
  // Each byte holds two decimal digits, high half first: 0x00, 0x12, 0x34 give 001234, which is
  // printed as 1234 once the leading zeros are skipped.
  for (int i = 0; i < 3; ++i) {
    digits[2 * i] = static_cast<char>('0' + (r.milnum[i] >> 4));
    digits[2 * i + 1] = static_cast<char>('0' + (r.milnum[i] & 0x0F));
  }
  digits[6] = '\0';
  const char* number = digits;
  while (number[0] == '0' && number[1] != '\0') ++number;
  char prefix[kDeliveryLineMax + 1] = "";
  military_prefix_text(r.milcode, prefix, sizeof prefix);
  bounded_copy_append(r.line1, prefix, number, sizeof r.line1);
  delivery_append_box(r);
  place_secondary_text();
}

void place_secondary_text() {
  LINE_REC& r = *line_builder_line();
  // The rewrite is done in place, so sectext itself changes before a line takes it.
  if ((r.flags1 & (LINE_F1_SECONDARY_ORDINALS | LINE_F1_SECONDARY_WORDS)) != 0) {
    line_restandardize(r.sectext, TokenMode::Secondary, r.sectext, kDeliveryLineMax);
  }
  const std::size_t limit2 = delivery_limit(r.width2);
  if ((r.flags3 & LINE_F3_INPUT_SECONDARY) != 0) {
    set_line_truncation(true);
    append_word(r.sectext, r.line2, limit2);
  } else if (r.line2[0] == '\0') {
    append_word(r.sectext, r.line2, limit2);
  }
}

void build_delivery_lines() {
  LINE_REC& r = *line_builder_line();
  r.line1[0] = r.line2[0] = r.line3[0] = r.lastline[0] = '\0';
  const std::size_t limit1 = delivery_limit(r.width1);
  switch (r.rectype) {
    case REC_GENERAL_DELIVERY:
      bounded_copy(r.line1, "GENERAL DELIVERY", sizeof r.line1);
      break;
    case REC_PO_BOX:
      bounded_copy(r.line1, "PO BOX", sizeof r.line1);
      if ((r.inflags & kDeliveryHaveNumber) != 0) {
        char number[kDeliveryWordMax + 1];
        delivery_number_text(r, number);
        append_word(number, r.line1, limit1);
      }
      break;
    case REC_HIGHWAY_CONTRACT:
      delivery_route_line(r, "HC ");
      if (!delivery_append_box(r)) append_word(r.sectext, r.line1, limit1);
      break;
    case REC_RURAL_ROUTE:
      delivery_route_line(r, "RR ");
      delivery_append_box(r);
      break;
    default:
      if (is_military_code(r.milcode) != 0) {
        build_military_delivery_line();
      } else {
        build_street_delivery_line();
      }
      return;
  }
  place_secondary_text();
}

void build_last_line() {
  LINE_REC& r = *line_builder_line();
  // Placing units may have left truncation off, so it is set again here.
  set_line_truncation(true);
  bounded_copy(r.lastline, r.city, sizeof r.lastline);
  append_word(r.state, r.lastline, kDeliveryLineMax);
  bounded_append_two(r.lastline, " ", r.zip, sizeof r.lastline);
  if (r.zip4[0] != '\0') bounded_append_two(r.lastline, "-", r.zip4, sizeof r.lastline);
}

}  // namespace zemmitt
