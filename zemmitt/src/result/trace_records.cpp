// The trace list read back: messages, records as text cells, flag names.
#include "result/trace_records.h"

#include <cstring>

#include "data/address_file.h"
#include "data/address_record.h"
#include "data/keys.h"
#include "support/strutil.h"

namespace zemmitt {
namespace {

// trace_flag_name picks an entry by its column, so the position inside a row is what callers
// depend on. A column is not a bit number: row 0 runs from 0x80 down, while row 1 runs from 0x01
// up.
struct TraceFlagName {
  unsigned mask;
  const char* name;
};

// Rows 0 to 5 name the flag bytes flags1 to flags6; rows 6 to 25 are empty.
constexpr TraceFlagName kTraceFlagNames[6][TRACE_FLAG_COLUMNS] = {
    {{0x80, "Spell out num (prim name)"}, {0x40, "Add num suffix (prim name)"}, {0x20, "Spell out num (secd name)"},
     {0x10, "Add num suffix (secd name)"}, {0x08, "Special post dir suffix 1"}, {0x04, "Special post dir suffix 2"},
     {0x02, "Significant leading zero"}, {0x01, "Primary display address"}},
    {{0x01, "Odd primary range"}, {0x02, "Even primary range"}, {0x04, "Suffix 2 present"}, {0x08, "Suffix 1 present"},
     {0x10, "Addon low range present"}, {0x20, "Primary high range present"}, {0x40, "Primary low range present"},
     {0x80, "Primary name present"}},
    {{0x80, "Secondary keyed record"}, {0x40, "Secondary low range present"}, {0x20, "Secondary high range present"},
     {0x10, "Secondary name present"}, {0x08, "Pre-directions present"}, {0x04, "Post-directions present"},
     {0x02, "Even secondary range"}, {0x01, "Odd secondary range"}},
    {{0x80, "Unit designator"}, {0x40, "Suffix split from primary name"}, {0x20, "Suffix joined to primary name"},
     {0x10, "Exceptional unit"}, {0x08, "Alias"}, {0x04, "Special firm record"}, {0x02, "Delivery Point Alternate"},
     {0x01, "Input Unique ZIP+4 Valid"}},
    {{0x80, "Generated Highrise Default Alt"}, {0x40, "Generated Pre-dir Split"}, {0x20, "Generated Pre-dir Combined"},
     {0x10, "Generated Spanish Record"}, {0x08, "Generated O-Type Alias"}, {0x04, "Generated A-Type Alias"},
     {0x02, "Generated C-Type Alias"}, {0x01, "Base display address"}},
    {{0x80, "Government Building Indicator"}, {0x40, "ZIP Move Indicator"}, {0x20, "LACS Indicator"},
     {0x10, "Unused"}, {0x08, "LOT Descending / Ascending Flag"}, {0x04, "Magnet Street Syndrome"},
     {0x02, "Leading Zero"}, {0x01, "Unique ZIP Code"}},
};

constexpr std::size_t kTraceCellCopy = 16;  // a text cell takes at most 15 characters

// A null list selects the engine's own trace list; the exported readers below go through this
// before they touch an entry.
const TRACE_LIST* TraceListOf(const TRACE_LIST* list) { return list != nullptr ? list : engine_trace_list(); }

// The count is capped at TRACE_ENTRIES_MAX, so a list that counted further still admits no index
// from that limit on. Negative indexes fail as well.
bool TraceIndexInside(const TRACE_LIST* list, int index) {
  const int count = list->count > TRACE_ENTRIES_MAX ? TRACE_ENTRIES_MAX : list->count;
  return index >= 0 && index < count;
}

// The record of entry index; the read's result does not count.
void TraceReadRecord(const TRACE_LIST* list, int index, ADDR_DETAIL* record) {
  // Cleared first, so that a read that stores nothing leaves block and offset at zero, which
  // trace_entry_record reports as 0.
  std::memset(record, 0, sizeof *record);
  ADDRESS_POSITION position{};
  // An entry's position is packed as raw bytes, the block first and the offset from byte 4.
  // Copying them with memcpy puts no alignment demand on pos.
  std::memcpy(&position.block, list->pos[index], sizeof position.block);
  std::memcpy(&position.offset, list->pos[index] + 4, sizeof position.offset);
  address_file_op('E', &position, record);
}

// N is deduced from the destination array, so the limit follows the cell's declared size: a cell
// of 5 passes 5, one of 40 passes 16.
template <std::size_t N>
void TraceCell(char (&cell)[N], const char* text) {
  bounded_copy(cell, text, N < kTraceCellCopy ? N : kTraceCellCopy);
}

// An empty name skips name_key and keeps the zeroed key, giving 00000000. Just the first four key
// bytes are shown, as eight hex digits.
template <std::size_t N>
void TraceNameKeyCell(char (&cell)[N], const char* text) {
  std::uint8_t key[NAME_KEY_SIZE] = {};
  if (text[0] != '\0') name_key(text, key);
  print_message(cell, N, "%02X%02X%02X%02X", key[0], key[1], key[2], key[3]);
}

// Highway contract and rural route records share the letter R; a type without a case gives a
// blank, not a terminator.
char TraceTypeLetter(std::uint8_t type) {
  switch (type) {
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

// Groups 0 to 7 stand for flags_a to flags_h; another group reads as a byte with no bits set.
std::uint8_t TraceFlagByte(const ADDR_DETAIL& r, int group) {
  const std::uint8_t bytes[8] = {r.flags_a, r.flags_b, r.flags_c, r.flags_d, r.flags_e, r.flags_f, r.flags_g, r.flags_h};
  return group >= 0 && group < 8 ? bytes[group] : 0;
}

}  // namespace

// This is the list's own count without the cap of TraceIndexInside, so it can exceed the number of
// indexes the other readers accept.
int trace_entry_count(const TRACE_LIST* list) { return TraceListOf(list)->count; }

const char* trace_entry_message(const TRACE_LIST* list, int index, int line) {
  const TRACE_LIST* l = TraceListOf(list);
  if (!TraceIndexInside(l, index)) return "";
  return trace_message_text(2 * l->msg[index] + (line != 0 ? 1 : 0));
}

// A null out or an index outside the list returns 0 and leaves out untouched. Otherwise out is
// filled even when the result is 0.
int trace_entry_record(const TRACE_LIST* list, int index, Z4U_RECORD* out) {
  const TRACE_LIST* l = TraceListOf(list);
  if (out == nullptr || !TraceIndexInside(l, index)) return 0;
  ADDR_DETAIL r;
  TraceReadRecord(l, index, &r);
  // state_code and rec_type get just their first character below, so the rest of those cells
  // relies on this clearing.
  std::memset(out, 0, sizeof *out);
  TraceCell(out->prim_low, r.prim_low);
  TraceCell(out->prim_high, r.prim_high);
  TraceCell(out->std_pre_dir, r.std_pre_dir);
  TraceCell(out->pre_dir, r.pre_dir1);
  TraceCell(out->pre_name, r.pre_dir2);
  TraceCell(out->str_name, r.str_name);
  TraceCell(out->std_str_name, r.std_str_name);
  TraceCell(out->std_suffix, r.std_suffix);
  TraceCell(out->suf_name, r.suffix1);
  TraceCell(out->suffix, r.suffix2);
  TraceCell(out->std_post_dir, r.std_post_dir);
  TraceCell(out->post_name, r.post_dir1);
  TraceCell(out->post_dir, r.post_dir2);
  TraceCell(out->unit, r.unit);
  TraceCell(out->sec_low, r.sec_low);
  TraceCell(out->sec_high, r.sec_high);
  TraceCell(out->sec_name, r.sec_name);
  TraceCell(out->zip, r.zip_code);
  // Zero-padded to four digits: an addon of 7 becomes 0007.
  print_message(out->addon_low, sizeof out->addon_low, "%04d", static_cast<int>(r.addon_low));
  print_message(out->addon_high, sizeof out->addon_high, "%04d", static_cast<int>(r.addon_high));
  print_message(out->spare_code, sizeof out->spare_code, "%03d", 0);
  TraceCell(out->carr_rt, r.carr_rt);
  TraceCell(out->county, r.county_no);
  TraceCell(out->congress, r.congress_dist);
  out->state_code[0] = static_cast<char>(r.state_code);
  out->rec_type[0] = TraceTypeLetter(r.rec_type_bits);
  TraceCell(out->last_line, r.last_line);
  TraceCell(out->urbanization, r.urbanization);
  // The keys are made from the cells, not from the record, so both names must have been copied by
  // now.
  TraceNameKeyCell(out->str_name_key, out->str_name);
  TraceNameKeyCell(out->sec_name_key, out->sec_name);
  for (int g = 0; g < 8; ++g) print_message(out->flags[g], sizeof out->flags[g], "%02X", TraceFlagByte(r, g));
  print_message(out->rec_number, sizeof out->rec_number, "%d", static_cast<int>(r.block));
  print_message(out->rec_index, sizeof out->rec_index, "%d", static_cast<int>(r.offset));
  print_message(out->toggle, sizeof out->toggle, "%02X", r.group_toggle);
  // A record whose block and offset are both zero counts as not read.
  return r.block != 0 || r.offset != 0 ? 1 : 0;
}

// The record is read again on each call. The bit number is taken modulo 32: bit 7 tests 0x80, bits
// 8 to 31 lie above the flag byte and give 0, and 32 tests bit 0 again.
int trace_entry_flag(const TRACE_LIST* list, int index, int group, int bit) {
  const TRACE_LIST* l = TraceListOf(list);
  ADDR_DETAIL r{};
  if (!TraceIndexInside(l, index)) return 0;
  TraceReadRecord(l, index, &r);
  const unsigned mask = 1u << (static_cast<unsigned>(bit) % 32u);
  return (mask & TraceFlagByte(r, group)) != 0 ? 1 : 0;
}

// Rows from 6 up give null although TRACE_FLAG_ROWS is larger, so a caller walking all rows must
// expect null.
const char* trace_flag_name(int row, int column) {
  if (row < 0 || row >= 6 || column < 0 || column >= TRACE_FLAG_COLUMNS) return nullptr;
  return kTraceFlagNames[row][column].name;
}

}  // namespace zemmitt
