// The interface's text blocks of a record.
#include "app/stack_entries.h"

#include <cstring>

#include "app/utilities/strutil.h"

namespace zemmitt {
namespace {

constexpr std::uint8_t kStackIndexNone = 0xFF;
constexpr std::uint8_t kStackAbbreviationBit = 0x80;
constexpr std::size_t kStackCityAbbrevMax = 13;

// The entries of a ZIP Code record that can be read.
int stack_entry_count(const CITY_ZIP_REC* zip) {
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
  for (int i = 0; i < count; ++i) {
    const ZIP5_ENTRY& e = zip->entries[i];
    if (e.mailing_name_ind != 'Y') continue;
    const bool same = std::strncmp(e.city_name, zip->entries[0].city_name, sizeof e.city_name) == 0;
    bounded_copy(out->last_line_name, e.city_name, sizeof out->last_line_name);
    if (same) return;
  }
}

}  // namespace

void format_city_entry(CITY_REC* out, const CITY_ZIP_REC* zip, int entry) {
  std::memset(out, 0, sizeof *out);
  out->detail_code = 'D';
  out->city_delv_ind = out->auto_zone_ind = out->unique_zip_ind = ' ';
  bounded_copy(out->zip_code, zip->zip_code, sizeof out->zip_code);
  out->zip_class_code = stack_zip_class(zip->zip_class);
  char finance[8] = "";
  unpack_bcd(zip->finance, sizeof zip->finance, finance, 6);
  finance[6] = '\0';
  bounded_copy(out->finance, finance, sizeof out->finance);
  const int count = stack_entry_count(zip);
  if (entry < 0 || entry >= count) return;
  const ZIP5_ENTRY& e = zip->entries[entry];
  bounded_copy(out->last_line_num, e.last_line_key, sizeof out->last_line_num);
  bounded_copy(out->state_abbrev, e.state_abbrev, sizeof out->state_abbrev);
  bounded_copy(out->city_name, e.city_name, sizeof out->city_name);
  out->facility_cd = e.facility_cd;
  out->mailing_name_ind = e.mailing_name_ind;
  out->auto_zone_ind = e.auto_zone_ind;
  stack_last_line_name(out, zip, count);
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
