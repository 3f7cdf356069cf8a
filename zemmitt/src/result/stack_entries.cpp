// The interface's text blocks of a record.
#include "result/stack_entries.h"

#include <cstdio>
#include <cstring>

#include "data/military.h"
#include "platform/ascii.h"
#include "result/line_builder.h"
#include "support/strutil.h"

namespace zemmitt {
namespace {

// Turns address and ZIP Code records into the fixed text fields of ADDR_REC and CITY_REC. An
// address record is first changed in place: its street name is built, then its number ranges are
// padded, and only then are the fields copied out, so the caller's record ends up holding the
// formatted values too. Street builds go through one shared line record and one shared parse
// record, so two builds must not overlap. A ZIP Code record is only read, and its entries refer to
// each other by index, each index being checked against the readable count.
constexpr std::uint8_t kStackIndexNone = 0xFF;
constexpr std::uint8_t kStackAbbreviationBit = 0x80;
constexpr std::size_t kStackCityAbbrevMax = 13;

// The entries of a ZIP Code record that can be read.
int stack_entry_count(const CITY_ZIP_REC* zip) {
  // A negative count reads as no entries and a large one is clipped, so an index below the result
  // stays within the entries array.
  if (zip->entry_count < 0) return 0;
  return zip->entry_count > ZIP5_ENTRIES_MAX ? ZIP5_ENTRIES_MAX : zip->entry_count;
}

char stack_zip_class(char digit) {
  switch (digit) {
    case '1':
    case '4': return 'P';
    case '2': return 'M';
    case '3': return 'U';
    default: return ' ';
  }
}

// The name of the last line: the first mailing name that differs from
// entry 0's, overwritten by the next, until a mailing name equal to entry
// 0's ends the scan with that name.
void stack_last_line_name(CITY_REC* out, const CITY_ZIP_REC* zip, int count) {
  // If entry 0 is itself a mailing name, the scan ends at once with it. If no entry is one,
  // last_line_name is left unchanged.
  for (int i = 0; i < count; ++i) {
    const ZIP5_ENTRY& e = zip->entries[i];
    if (e.mailing_name_ind != 'Y') continue;
    const bool same = std::strncmp(e.city_name, zip->entries[0].city_name, sizeof e.city_name) == 0;
    bounded_copy(out->last_line_name, e.city_name, sizeof out->last_line_name);
    if (same) return;
  }
}

constexpr std::size_t kStackPrimaryWidth = 10;
constexpr std::size_t kStackSecondaryWidth = 8;
constexpr std::size_t kStackStreetMax = 28;
constexpr std::size_t kStackSecondaryNameMax = 40;
// These bits belong to different flag bytes, so equal values don't clash: built is in flags_a,
// leading zero in flags_a for primary and flags_f for secondary ranges, LACS and no-county in
// flags_f, alternate in flags_d.
constexpr std::uint8_t kStackBuiltBit = 0x01;
constexpr std::uint8_t kStackLeadingZeroBit = 0x02;
constexpr std::uint8_t kStackLacsBit = 0x20;
constexpr std::uint8_t kStackNoCountyBit = 0x40;
constexpr std::uint8_t kStackAlternateBit = 0x02;
// Indexed by the low two bits of a flag byte: 0 gives a blank, 1 'O', 2 'E' and 3 'B'.
constexpr const char* kStackParityCodes = " OEB";

// The private records of the street-name builds; they keep their contents
// between calls.
LINE_REC g_stackLine{};
// Only its mode is set here; the rest starts as zero and carries over between builds.
PARSED_ADDR g_stackParsed{};

// The text of the digits of a packed number without leading zeros (one
// digit kept).
void stack_packed_number(const std::uint8_t* bytes, std::uint16_t count, char* out) {
  // The buffer limits count to 7, and out needs room for 2 * count + 1 characters. Bytes 00 01 20
  // unpack to "000120" and give "120"; all zeros give "0".
  char digits[16] = {};
  unpack_bcd(bytes, count, digits, static_cast<std::uint16_t>(2 * count));
  digits[2 * count] = '\0';
  const char* first = digits;
  while (first[0] == '0' && first[1] != '\0') ++first;
  std::memmove(out, first, std::strlen(first) + 1);
}

// Key byte 3 selects the prefix and bytes 4 to 6 hold the number. The built bit makes this a
// one-time step, so a later call keeps the name already in std_str_name.
void stack_military_street_name(ADDR_DETAIL* record) {
  if ((record->flags_a & kStackBuiltBit) != 0) return;
  char prefix[kStackStreetMax + 1] = "";
  military_prefix_text(record->key[3], prefix, sizeof prefix);
  char number[8];
  stack_packed_number(record->key + 4, 3, number);
  bounded_copy_append(record->std_str_name, prefix, number, kStackStreetMax + 1);
  record->flags_a |= kStackBuiltBit;
}

// The route number of a rural-route or highway-contract record: three
// digits packed in key bytes 5 and 6.
void stack_route_number(const ADDR_DETAIL* record, char* out) {
  char digits[8];
  stack_packed_number(record->key + 5, 2, digits);
  // Size 4 leaves three digits and the terminator: bytes 01 23 give "123", and 00 45 gives "45".
  bounded_copy(out, digits, 4);
}

// A range end: digits right-justified with '0' to width, and a kept leading
// zero shown as '-'.
void stack_range_number(char* number, std::size_t width, bool leadingZero) {
  // With width 10, "120" becomes "0000000120", or "-000000120" when the leading zero is kept. A
  // number with letters isn't padded. The buffer must hold width + 1 characters.
  if (platform::ascii::AllDigits(number)) pad_left(number, '0', width);
  if (leadingZero && number[0] == '0') number[0] = '-';
}

// An empty high end leaves both ends untouched, even a filled low one. The high end is formatted
// first because an empty low end copies it in its finished form.
void stack_range(char* low, char* high, std::size_t size, std::size_t width, bool leadingZero) {
  if (high[0] == '\0') return;
  stack_range_number(high, width, leadingZero);
  if (low[0] != '\0') {
    stack_range_number(low, width, leadingZero);
  } else {
    bounded_copy(low, high, size);
  }
}

// Puts the name where stack_fill_address reads it. The fixed names and route names replace
// str_name only; the directions and suffix stay as the record has them. Other kinds get the
// standardized parts copied back over their raw ones.
void stack_street_by_type(ADDR_DETAIL* record) {
  char route[4];
  switch (record->rec_type_bits) {
    case REC_GENERAL_DELIVERY:
      bounded_copy(record->str_name, "GENERAL DELIVERY", sizeof record->str_name);
      return;
    case REC_PO_BOX:
      bounded_copy(record->str_name, "PO BOX", sizeof record->str_name);
      return;
    case REC_HIGHWAY_CONTRACT:
    case REC_RURAL_ROUTE:
      stack_route_number(record, route);
      bounded_copy_append(record->str_name, record->rec_type_bits == REC_RURAL_ROUTE ? "RR " : "HC ", route,
                          sizeof record->str_name);
      return;
    default:
      build_stack_street_name(record);
      bounded_copy(record->pre_dir1, record->std_pre_dir, sizeof record->pre_dir1);
      bounded_copy(record->str_name, record->std_str_name, sizeof record->str_name);
      bounded_copy(record->suffix2, record->std_suffix, sizeof record->suffix2);
      bounded_copy(record->post_dir2, record->std_post_dir, sizeof record->post_dir2);
      // Emptied so that the record keeps one direction on each side, one name and one suffix, all
      // in standardized form.
      record->pre_dir2[0] = record->suffix1[0] = record->post_dir1[0] = '\0';
      return;
  }
}

char stack_record_type_letter(std::uint8_t bits) {
  switch (bits) {
    case REC_GENERAL_DELIVERY: return 'G';
    case REC_PO_BOX: return 'P';
    case REC_HIGHWAY_CONTRACT:
    case REC_RURAL_ROUTE: return 'R';
    case REC_STREET: return 'S';
    case REC_HIGH_RISE: return 'H';
    case REC_FIRM: return 'F';
    default: return ' ';
  }
}

// An add-on as four digits; a value above 9999 keeps its first four.
void stack_addon_text(std::uint16_t addon, char* out, std::size_t size) {
  char text[8];
  std::snprintf(text, sizeof text, "%04u", static_cast<unsigned>(addon));
  bounded_copy(out, text, size);
}

void stack_fill_address(ADDR_REC* out, const ADDR_DETAIL* r) {
  // Zeroing first makes each text field that is skipped below an empty string, such as the add-on
  // for ADDON_NONE or the county number.
  std::memset(out, 0, sizeof *out);
  out->detail_code = 'D';
  bounded_copy(out->zip_code, r->zip_code, sizeof out->zip_code);
  out->action_code = 'A';
  out->rec_type = stack_record_type_letter(r->rec_type_bits);
  bounded_copy(out->carr_rt, r->carr_rt, sizeof out->carr_rt);
  bounded_copy(out->pre_dir, r->pre_dir1, sizeof out->pre_dir);
  bounded_copy(out->str_name, r->str_name, sizeof out->str_name);
  bounded_copy(out->suffix, r->suffix2, sizeof out->suffix);
  bounded_copy(out->post_dir, r->post_dir2, sizeof out->post_dir);
  bounded_copy(out->prim_low, r->prim_low, sizeof out->prim_low);
  bounded_copy(out->prim_high, r->prim_high, sizeof out->prim_high);
  out->prim_code = kStackParityCodes[r->flags_b & 3];
  bounded_copy(out->sec_name, r->sec_name, sizeof out->sec_name);
  bounded_copy(out->unit, r->unit, sizeof out->unit);
  bounded_copy(out->sec_low, r->sec_low, sizeof out->sec_low);
  bounded_copy(out->sec_high, r->sec_high, sizeof out->sec_high);
  out->sec_code = kStackParityCodes[r->flags_c & 3];
  if (r->addon_high != ADDON_NONE) stack_addon_text(r->addon_high, out->addon_high, sizeof out->addon_high);
  // A low add-on of 0 means a single add-on, so the high text is repeated and has to be written
  // first: high 1234 with low 0 gives "1234" twice. If high is ADDON_NONE, both stay empty.
  if (r->addon_low == 0) {
    std::memcpy(out->addon_low, out->addon_high, sizeof out->addon_low);
  } else {
    stack_addon_text(r->addon_low, out->addon_low, sizeof out->addon_low);
  }
  out->base_alt_code = (r->flags_d & kStackAlternateBit) != 0 ? 'A' : ' ';
  out->lacs_status = (r->flags_f & kStackLacsBit) != 0 ? 'L' : ' ';
  char finance[8] = "";
  // The first three key bytes give six digits; unlike the route numbers, leading zeros are kept.
  unpack_bcd(r->key, 3, finance, 6);
  finance[6] = '\0';
  bounded_copy(out->finance, finance, sizeof out->finance);
  bounded_copy(out->state_abbrev, r->state_abbrev, sizeof out->state_abbrev);
  if ((r->flags_f & kStackNoCountyBit) == 0) bounded_copy(out->county_no, r->county_no, sizeof out->county_no);
  bounded_copy(out->congress_dist, r->congress_dist, sizeof out->congress_dist);
  bounded_copy(out->urbanization, r->urbanization, sizeof out->urbanization);
  bounded_copy(out->last_line, r->last_line, sizeof out->last_line);
}

}  // namespace

// The text shifts right together with its terminator, then the gap is filled: "45" at width 4 with
// '0' becomes "0045". The buffer must hold width + 1 characters; text already that long is
// unchanged.
void pad_left(char* text, char fill, std::size_t width) {
  const std::size_t length = std::strlen(text);
  if (length >= width) return;
  std::memmove(text + (width - length), text, length + 1);
  std::memset(text, fill, width - length);
}

// Sends the record's raw and standardized name parts through build_address_lines and stores the
// standardized ones back. Military records take their own path, because their name comes from the
// key and not from the name fields.
void build_stack_street_name(ADDR_DETAIL* record) {
  if (is_military_code(record->key[3]) != 0) {
    stack_military_street_name(record);
    return;
  }
  LINE_REC& line = g_stackLine;
  // The line record still holds the previous build, so each name part and flag byte used here is
  // loaded afresh, empty ones included.
  line.flags1 = record->flags_a;
  line.flags2 = record->flags_b;
  line.flags3 = record->flags_c;
  line.flags4 = record->flags_d;
  bounded_copy(line.predir, record->pre_dir1, sizeof line.predir);
  bounded_copy(line.prename, record->pre_dir2, sizeof line.prename);
  bounded_copy(line.sufname, record->suffix1, sizeof line.sufname);
  bounded_copy(line.suffix, record->suffix2, sizeof line.suffix);
  bounded_copy(line.postname, record->post_dir1, sizeof line.postname);
  bounded_copy(line.postdir, record->post_dir2, sizeof line.postdir);
  bounded_copy(line.street, record->str_name, sizeof line.street);
  bounded_copy(line.sectext, record->sec_name, sizeof line.sectext);
  bounded_copy(line.outpredir, record->std_pre_dir, sizeof line.outpredir);
  bounded_copy(line.outstreet, record->std_str_name, sizeof line.outstreet);
  bounded_copy(line.outsuffix, record->std_suffix, sizeof line.outsuffix);
  bounded_copy(line.outpostdir, record->std_post_dir, sizeof line.outpostdir);
  g_stackParsed.mode = 'D';
  build_address_lines(&g_stackParsed, &line);
  bounded_copy(record->std_pre_dir, line.outpredir, sizeof record->std_pre_dir);
  bounded_copy(record->std_str_name, line.outstreet, sizeof record->std_str_name);
  bounded_copy(record->std_suffix, line.outsuffix, sizeof record->std_suffix);
  bounded_copy(record->std_post_dir, line.outpostdir, sizeof record->std_post_dir);
  // The secondary name makes the round trip as well and comes back cut to 40 characters.
  bounded_copy_prefix(record->sec_name, line.sectext, kStackSecondaryNameMax, sizeof record->sec_name);
  // Only the first flag byte returns to the record; changes the build makes to the other three are
  // dropped.
  record->flags_a = static_cast<std::uint8_t>(line.flags1 | kStackBuiltBit);
}

// The street step goes first because it can rewrite flags_a, whose leading-zero bit the primary
// range then reads. The copy goes last, as it takes the finished name and ranges from the record.
void format_address_entry(ADDR_REC* out, ADDR_DETAIL* record) {
  stack_street_by_type(record);
  stack_range(record->prim_low, record->prim_high, sizeof record->prim_low, kStackPrimaryWidth,
              (record->flags_a & kStackLeadingZeroBit) != 0);
  stack_range(record->sec_low, record->sec_high, sizeof record->sec_low, kStackSecondaryWidth,
              (record->flags_f & kStackLeadingZeroBit) != 0);
  stack_fill_address(out, record);
}

void format_city_entry(CITY_REC* out, const CITY_ZIP_REC* zip, int entry) {
  std::memset(out, 0, sizeof *out);
  out->detail_code = 'D';
  // These indicators default to a blank instead of the zero byte; only auto_zone_ind is later
  // replaced from the entry.
  out->city_delv_ind = out->auto_zone_ind = out->unique_zip_ind = ' ';
  bounded_copy(out->zip_code, zip->zip_code, sizeof out->zip_code);
  out->zip_class_code = stack_zip_class(zip->zip_class);
  char finance[8] = "";
  unpack_bcd(zip->finance, sizeof zip->finance, finance, 6);
  finance[6] = '\0';
  bounded_copy(out->finance, finance, sizeof out->finance);
  const int count = stack_entry_count(zip);
  // For an entry out of range, the ZIP Code, its class and the finance number are still delivered.
  if (entry < 0 || entry >= count) return;
  const ZIP5_ENTRY& e = zip->entries[entry];
  bounded_copy(out->last_line_num, e.last_line_key, sizeof out->last_line_num);
  bounded_copy(out->state_abbrev, e.state_abbrev, sizeof out->state_abbrev);
  bounded_copy(out->city_name, e.city_name, sizeof out->city_name);
  out->facility_cd = e.facility_cd;
  out->mailing_name_ind = e.mailing_name_ind;
  out->auto_zone_ind = e.auto_zone_ind;
  // Runs before the index test at the end, so a valid last_line_index of the entry overrides the
  // name found by the scan.
  stack_last_line_name(out, zip, count);
  // The top bit marks an abbreviation and the other seven bits are its entry: 0x83 points to entry
  // 3. 0xFF also has the top bit set, so it is ruled out first.
  if (e.ref_index != kStackIndexNone && (e.ref_index & kStackAbbreviationBit) != 0) {
    const int abbrev = e.ref_index & ~kStackAbbreviationBit;
    if (abbrev < count) bounded_copy_prefix(out->city_abbrev, zip->entries[abbrev].city_name, kStackCityAbbrevMax,
                                            sizeof out->city_abbrev);
  }
  if (e.last_line_index != kStackIndexNone && e.last_line_index < count) {
    bounded_copy(out->last_line_name, zip->entries[e.last_line_index].city_name, sizeof out->last_line_name);
  }
}

}  // namespace zemmitt
