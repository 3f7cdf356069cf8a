// DPV binding: query description, codes on demand, footnotes, opening.
#include "addons/dpv/dpv_binding.h"

#include <cstring>
#include <new>
#include <string_view>

#include "addons/dpv/dpv_engine.h"
#include "platform/ascii.h"
#include "support/strutil.h"

namespace zemmitt {
namespace dpv_binding_detail {

// Answers DPV questions about one address at a time. The setters record what a query supplies in
// request_flags and what is known of its match in result_flags, and pass most texts on to the
// engine. dpv_get_code then works out a table's code on first demand and keeps it in the table's
// entry, and the footnotes are derived from those codes and flags. Tables must be opened before a
// query is described, and code 0 should be asked before the others, as dpv_describe_query does,
// because the other tables build on its verdict.
DPV_BINDING default_binding{};

DPV_BINDING* or_default(DPV_BINDING* b) { return b != nullptr ? b : &default_binding; }

bool is_table(int table) { return table >= 0 && table < kDpvTableCount; }

std::intptr_t text_arg(const char* text) { return reinterpret_cast<std::intptr_t>(text); }

// Engine answers arrive as integers, and call_dpv_interface gives 0 when there is no engine.
// Turning that into "" lets callers read the text without a null check.
const char* text_of(std::intptr_t answer) {
  const char* text = reinterpret_cast<const char*>(answer);
  return text != nullptr ? text : "";
}

std::intptr_t call(DPV_BINDING* b, std::int32_t op, std::intptr_t a1 = 0, std::intptr_t a2 = 0) {
  return call_dpv_interface(b, op, a1, a2);
}

void set_flag(std::uint32_t& flags, std::uint32_t bit, bool on) {
  if (on) flags |= bit;
  else flags &= ~bit;
}

bool has_any(std::uint32_t flags, std::uint32_t bits) { return (flags & bits) != 0; }

// For these records probe_table confirms table 0 without asking the engine and leaves the other
// tables blank.
constexpr std::uint32_t kNoLookupRecords = kDpvGeneralDelivery | kDpvMilitary | kDpvUniqueZip;

int verdict_of(DPV_BINDING* b, int table) { return b->tables[table].verdict; }
int code_of(DPV_BINDING* b, int table) { return b->tables[table].code; }

// One engine lookup, written as the table's verdict.
bool engine_lookup(DPV_BINDING* b, int table) {
  const bool found = call(b, kDpvLookup, table) != 0;
  dpv_set_code(b, table, found ? 'Y' : 'N');
  return found;
}

// Tables 10-13 name the delivery type: the first positive one is 'Y' and
// its digit goes into entry 10; a type found before is reset to 'N'.
void probe_delivery_type(DPV_BINDING* b, int table) {
  const int previous = b->tables[table].extra;
  // Codes 'Y' and 'N' leave extra alone, so the earlier digit is still there to undo: '3' resets
  // table 12.
  if (previous >= '1' && previous <= '4') dpv_set_code(b, 10 + (previous - '1'), 'N');
  int found = ' ';
  for (int t = 10; t <= 13; ++t) {
    // Once a type is found the remaining tables get 'N' without a lookup. If table 12 is the first
    // positive one, 10, 11 and 13 end as 'N' and the digit is '3'. One pass therefore settles four
    // tables, whichever of them was asked for.
    if (found != ' ') {
      dpv_set_code(b, t, 'N');
    } else if (engine_lookup(b, t)) {
      found = '1' + (t - 10);
    }
  }
  // A blank means the tables were probed without a hit, while 0 means they were not probed yet.
  b->tables[10].extra = found;
}

// Looks one table up for the current query; true when its verdict is 'Y'.
bool probe_table(DPV_BINDING* b, int table) {
  // A verdict already present is reused, so the engine is asked at most once per table here until
  // the entry is cleared.
  DPV_TABLE_ENTRY& entry = b->tables[table];
  if (entry.verdict == 0) {
    if (has_any(b->result_flags, kNoLookupRecords)) {
      if (table == 0) dpv_set_code(b, 0, 'Y');
    } else if (table != 8 && !((b->request_flags & kDpvQueryZip4) != 0 && (b->result_flags & kDpvMatchedZip4) != 0)) {
      // Without a matched nine-digit ZIP+4 only the line table is asked.
    } else if (table == 0 || table == 8) {
      engine_lookup(b, table);
    } else if (verdict_of(b, 0) == 'Y') {
      if (table >= 10 && table <= 13) probe_delivery_type(b, table);
      else engine_lookup(b, table);
    }
    // Cases that skipped the lookup are settled as blank, which carries the verdict 'N'.
    if (entry.verdict == 0) dpv_set_code(b, table, ' ');
  }
  // Codes 'S' and 'D' give false here although their verdict is 'Y'.
  return entry.code == 'Y';
}

// A second lookup of table 0 after the key changed; 'S' when found.
void retry_confirmation(DPV_BINDING* b) {
  // A second miss changes nothing, so the 'N' of the first lookup stays.
  if (call(b, kDpvLookup, 0) != 0) dpv_set_code(b, 0, 'S');
}

void refine_confirmation(DPV_BINDING* b) {
  // Table 14 can be probed here because confirmation_code has just given table 0 the verdict 'Y'.
  if (probe_table(b, 14) && dpv_nsr_value(b) == 3) {
    dpv_set_code(b, 0, 'N');
    // Blank counts as settled, so later requests for tables 1 to 25 answer from the entry without
    // a lookup.
    for (int t = 1; t < kDpvTableCount; ++t) dpv_set_code(b, t, ' ');
  }
  const bool zero_secondary = (b->request_flags & kDpvQueryZeroSecondary) != 0;
  // A default match with neither unit nor secondary becomes 'D'. With a secondary such as "000" it
  // becomes 'S', and with "12" it keeps its code.
  if ((b->result_flags & kDpvDefaultMatch) != 0) {
    if (zero_secondary) dpv_set_code(b, 0, 'S');
    else if (!has_any(b->request_flags, kDpvQueryUnit | kDpvQuerySecondary)) dpv_set_code(b, 0, 'D');
  } else if (zero_secondary) {
    dpv_set_code(b, 0, 'S');
  }
}

void confirm_after_miss(DPV_BINDING* b) {
  if ((b->request_flags & kDpvQuerySecondary) != 0) {
    // The setters change the engine's key and the request flags together. Later lookups for this
    // query, and the footnotes, therefore see an address without unit and secondary.
    dpv_set_secondary(b, "");
    dpv_set_unit(b, "");
    retry_confirmation(b);
    return;
  }
  const std::uint32_t record_bits = kDpvBoxRecord | kDpvGeneralDelivery | kDpvMilitary | kDpvUniqueZip;
  // This second chance is for a query with neither unit nor secondary, and only when the record is
  // no box, general delivery, military or unique ZIP one.
  if ((b->state_flags & kDpvRetryAllowed) != 0 && !has_any(b->request_flags, kDpvQueryUnit | kDpvQuerySecondary) &&
      !has_any(b->result_flags, record_bits)) {
    // The engine's text is copied before it is handed back as input. The buffer is zeroed and one
    // byte longer than the copy, so ten characters still end in a terminator.
    char primary[11] = {};
    std::strncpy(primary, text_of(call(b, kDpvKeyPrimary)), 10);
    dpv_set_primary(b, primary);
    retry_confirmation(b);
  }
}

void confirmation_code(DPV_BINDING* b) {
  if (probe_table(b, 0)) {
    // These records were confirmed without a lookup, so there is no engine answer to refine.
    if (has_any(b->result_flags, kNoLookupRecords)) return;
    refine_confirmation(b);
  } else if ((b->request_flags & kDpvQueryZip4) != 0 && (b->result_flags & kDpvMatchedZip4) != 0) {
    confirm_after_miss(b);
  }
}

// Tables that depend on the confirmation: table 0 is looked up first when
// undetermined, the table itself only when table 0 is confirmed.
void dependent_code(DPV_BINDING* b, int table) {
  // This uses probe_table and not confirmation_code, so table 0 gets its plain lookup result.
  // dpv_get_code then returns that code without refinement, which is why code 0 is to be asked
  // first.
  if (verdict_of(b, 0) == 0) probe_table(b, 0);
  // The test is on the verdict, so a confirmation of 'S' or 'D' also lets the table be looked up.
  if (verdict_of(b, 0) == 'Y') probe_table(b, table);
}

void compute_code(DPV_BINDING* b, int table) {
  switch (table) {
    case 0: confirmation_code(b); break;
    case 2:
      dependent_code(b, 2);
      // A C77 route overrides whatever the lookup of table 2 gave.
      if ((b->result_flags & kDpvRouteC77) != 0) dpv_set_code(b, 2, 'N');
      break;
    case 8: probe_table(b, 8); break;
    case 9:
      // Table 3 is probed only when table 2 is not 'Y'. If neither is, table 9 stays undetermined
      // and dpv_get_code turns it into a blank.
      if (probe_table(b, 2) || probe_table(b, 3)) probe_table(b, 9);
      break;
    case 22:
      if (probe_table(b, 21)) probe_table(b, 22);
      break;
    case 23:
      if (probe_table(b, 14)) probe_table(b, 23);
      break;
    default: dependent_code(b, table); break;
  }
}

// The inputs of the footnote rules, filled by dpv_footnote_applies: r and q are the result and
// request flags, t the record type, c0 and v0 the code and verdict of table 0, c2 the code of
// table 2, dt the delivery type, and e tells whether an extended table was opened.
struct footnote_facts {
  std::uint32_t r, q;
  int t, c0, v0, c2, dt;
  bool e;
  // Such a record gets N1 in place of BB or CC. With extended tables open, an 'H' record with code
  // 'Y' and no delivery type fails case 2 and passes case 6.
  bool default_sh() const { return e && v0 == 'Y' && (t == 'S' || t == 'H') && dt == ' '; }
  bool c0_positive() const { return c0 == 'Y' || c0 == 'D' || c0 == 'S'; }
};

bool n1_applies(const footnote_facts& f) {
  // This branch decides by the missing delivery type. A 'D' on a record other than 'P' skips it
  // and is judged by the last return, so an 'S' record with code 'D' gets N1 at once.
  if (f.e && !(f.c0 == 'D' && f.t != 'P') && (f.r & kDpvUniqueZip) == 0 && f.v0 == 'Y') {
    return (f.t == 'S' || f.t == 'H') && f.dt == ' ';
  }
  return f.c0 == 'D' && f.t != 'P' && f.t != 'R';
}

bool footnote_holds(const footnote_facts& f, int footnote) {
  const std::uint32_t r = f.r;
  const std::uint32_t q = f.q;
  const bool no_box_mil_unique = !has_any(r, kDpvBoxRecord | kDpvMilitary | kDpvUniqueZip);
  // The case numbers are positions in kFootnoteCodes, so a rule and its code must move together.
  switch (footnote) {
    case 0: return (r & kDpvMatchedZip4) != 0;
    case 1: return (r & kDpvMatchedZip4) == 0;
    case 2: return !has_any(r, kNoLookupRecords) && !f.default_sh() && f.c0 == 'Y';
    case 3: return !f.default_sh() && f.c0 == 'S';
    case 4: return (r & kDpvMilitary) != 0;
    case 5: return (r & kDpvGeneralDelivery) != 0;
    case 6: return n1_applies(f);
    case 7: return !has_any(r, kDpvBoxRecord | kNoLookupRecords) && (q & kDpvQueryPrimary) == 0;
    case 8:
      return no_box_mil_unique && ((r & kDpvGeneralDelivery) != 0 || (q & kDpvQueryPrimary) != 0) && f.c0 == 'N';
    case 9: return (r & kDpvBoxRecord) != 0 && (q & kDpvQueryPrimary) == 0;
    case 10: return (r & kDpvBoxRecord) != 0 && (q & kDpvQueryPrimary) != 0 && f.c0 == 'N';
    case 11: return f.c2 == 'Y' && (q & kDpvQueryPmb) != 0 && (r & kDpvRouteC77) == 0;
    case 12: return f.c2 == 'Y' && (q & kDpvQueryPmb) == 0 && (r & kDpvRouteC77) == 0;
    case 13: return (r & kDpvUniqueZip) != 0;
    case 14: return no_box_mil_unique && f.c0_positive() && (r & kDpvRouteC77) != 0;
    case 15: return no_box_mil_unique && f.c0_positive() && (r & kDpvRoutePhantom) != 0;
    default: return false;
  }
}

constexpr const char* kFootnoteCodes[16] = {"AA", "A1", "BB", "CC", "F1", "G1", "N1", "M1",
                                            "M3", "P1", "P3", "RR", "R1", "U1", "PB", "R7"};

// The available field is kept, since open tables stay open from one query to the next.
void clear_entries(DPV_BINDING* b) {
  for (DPV_TABLE_ENTRY& entry : b->tables) {
    entry.code = 0;
    entry.verdict = 0;
    entry.extra = 0;
  }
}

bool all_zeros(const char* text) {
  // An empty text must not count as zeros, or a query without a secondary would be confirmed as
  // 'S'.
  if (text[0] == '\0') return false;
  for (; *text != '\0'; ++text) {
    if (*text != '0') return false;
  }
  return true;
}

// A text field of a caller's record, read within its width.
template <std::size_t N>
void field_text(char (&out)[N + 1], const char (&field)[N]) {
  // A field filled to its full width has no terminator, so the length is bounded and one is added
  // after the copy.
  const std::size_t length = strnlen(field, N);
  std::memcpy(out, field, length);
  out[length] = '\0';
}

int letter_of(char c) { return c == 'Y' || c == 'y'; }

}  // namespace dpv_binding_detail

namespace dbind = dpv_binding_detail;

int dpv_bind(DPV_BINDING* b) {
  b = dbind::or_default(b);
  if ((b->state_flags & kDpvBound) == 0) {
    // The flag is set before the engine is created, so a failed creation is not tried again until
    // dpv_release clears it.
    b->state_flags |= kDpvBound;
    b->entry = &dpv_interface;
    b->handle = reinterpret_cast<void*>(dpv_interface(nullptr, kDpvCreate, 0, 0));
    if (b->handle == nullptr) b->error = DPV_ERR_NO_ENGINE;
  }
  return b->error == 0 ? 1 : 0;
}

std::intptr_t call_dpv_interface(DPV_BINDING* b, std::int32_t op, std::intptr_t a1, std::intptr_t a2) {
  b = dbind::or_default(b);
  // Binding happens on the first call, so callers need not bind beforehand. Without an engine the
  // answer is 0, which lookups read as not found and open checks as closed.
  if ((b->state_flags & kDpvBound) == 0) dpv_bind(b);
  if (b->handle == nullptr || b->entry == nullptr) return 0;
  return b->entry(b->handle, op, a1, a2);
}

// The state flags survive, so what is known about open tables and dates carries over to the next
// query.
void dpv_reset_request(DPV_BINDING* b) {
  b = dbind::or_default(b);
  b->request_flags = 0;
  b->result_flags = 0;
  b->record_type = 0;
  if (b->tables[0].verdict != 0) dbind::clear_entries(b);
}

void dpv_set_zip4(DPV_BINDING* b, const char* text) {
  b = dbind::or_default(b);
  if (text == nullptr) text = "";
  // The length test comes first so that the nine-character view stays within the text. "123456789"
  // sets the flag and "12345" clears it, but the engine receives the text either way.
  dbind::set_flag(b->request_flags, kDpvQueryZip4, strnlen(text, 9) == 9 && platform::ascii::AllDigits(std::string_view(text, 9)));
  dbind::call(b, kDpvSetZip4, dbind::text_arg(text));
}

void dpv_set_match_code(DPV_BINDING* b, signed char code) {
  b = dbind::or_default(b);
  // Codes 31 and 32 both count as matched, and 32 is also a default match.
  dbind::set_flag(b->result_flags, kDpvMatchedZip4, code == 31 || code == 32);
  dbind::set_flag(b->result_flags, kDpvDefaultMatch, code == 32);
}

void dpv_set_record_type(DPV_BINDING* b, int type) {
  b = dbind::or_default(b);
  std::uint32_t& r = b->result_flags;
  switch (type) {
    case 1: case 'G': b->record_type = 'G'; r = (r | kDpvGeneralDelivery) & ~kDpvBoxRecord; break;
    case 4: case 'P': b->record_type = 'P'; r = (r | kDpvBoxRecord) & ~kDpvGeneralDelivery; break;
    case 8: case 16: case 'R': b->record_type = 'R'; r = (r | kDpvBoxRecord) & ~kDpvGeneralDelivery; break;
    case 32: case 'S': b->record_type = 'S'; r &= ~(kDpvBoxRecord | kDpvGeneralDelivery); break;
    case 64: case 'H': b->record_type = 'H'; r &= ~(kDpvBoxRecord | kDpvGeneralDelivery); break;
    case 128: case 'F': b->record_type = 'F'; r &= ~(kDpvBoxRecord | kDpvGeneralDelivery); break;
    // The four military and unique cases change a flag and leave record_type as it is.
    case 'M': r |= kDpvMilitary; break;
    case 'm': r &= ~kDpvMilitary; break;
    case 'U': r |= kDpvUniqueZip; break;
    case 'u': r &= ~kDpvUniqueZip; break;
    // An unknown type also clears the military and unique flags, so the type must be set before
    // 'M' or 'U'.
    default: b->record_type = 0; r &= ~(kDpvBoxRecord | dbind::kNoLookupRecords); break;
  }
  dbind::call(b, kDpvSetRecordType, b->record_type);
}

void dpv_set_primary(DPV_BINDING* b, const char* text) {
  b = dbind::or_default(b);
  if (text == nullptr) text = "";
  dbind::set_flag(b->request_flags, kDpvQueryPrimary, text[0] != '\0');
  dbind::call(b, kDpvSetPrimary, dbind::text_arg(text));
}

void dpv_set_unit(DPV_BINDING* b, const char* text) {
  b = dbind::or_default(b);
  if (text == nullptr) text = "";
  dbind::set_flag(b->request_flags, kDpvQueryUnit, text[0] != '\0');
  dbind::call(b, kDpvSetUnit, dbind::text_arg(text));
}

void dpv_set_secondary(DPV_BINDING* b, const char* text) {
  b = dbind::or_default(b);
  if (text == nullptr) text = "";
  dbind::set_flag(b->request_flags, kDpvQuerySecondary, text[0] != '\0');
  dbind::set_flag(b->request_flags, kDpvQueryZeroSecondary, dbind::all_zeros(text));
  dbind::call(b, kDpvSetSecondary, dbind::text_arg(text));
}

void dpv_set_delivery_line(DPV_BINDING* b, const char* text) {
  b = dbind::or_default(b);
  if (text == nullptr) text = "";
  dbind::set_flag(b->request_flags, kDpvQueryLine, text[0] != '\0');
  dbind::call(b, kDpvSetDeliveryLine, dbind::text_arg(text));
}

void dpv_set_pmb(DPV_BINDING* b, const char* text) {
  b = dbind::or_default(b);
  // Only the presence of the text is noted, for footnotes RR and R1. The engine does not receive
  // it.
  dbind::set_flag(b->request_flags, kDpvQueryPmb, text != nullptr && text[0] != '\0');
}

void dpv_set_retry_flag(DPV_BINDING* b, char flag) {
  b = dbind::or_default(b);
  // Any nonzero byte turns the retry on. The flag outlives dpv_reset_request, so each described
  // query has to set it again.
  dbind::set_flag(b->state_flags, kDpvRetryAllowed, flag != 0);
}

void dpv_check_c77_route(DPV_BINDING* b, const char* route) {
  b = dbind::or_default(b);
  // Only the first three characters count. This can set the flag but not clear it, which is left
  // to dpv_reset_request.
  if (route != nullptr && std::strncmp(route, "C77", 3) == 0) b->result_flags |= kDpvRouteC77;
}

void dpv_check_phantom_route(DPV_BINDING* b, const char* route) {
  b = dbind::or_default(b);
  if (route != nullptr && (std::strncmp(route, "R777", 4) == 0 || std::strncmp(route, "R779", 4) == 0)) {
    b->result_flags |= kDpvRoutePhantom;
  }
}

int dpv_describe_query(DPV_BINDING* b, const DPV_QUERY_REC* record) {
  b = dbind::or_default(b);
  char line[53], primary[12], unit[6], secondary[10], zip[7], addon[6], pmb[10], route[6];
  dbind::field_text<52>(line, record->dline);
  dbind::field_text<11>(primary, record->primary);
  dbind::field_text<5>(unit, record->unit);
  dbind::field_text<9>(secondary, record->secondary);
  dbind::field_text<6>(zip, record->zip);
  dbind::field_text<5>(addon, record->addon);
  dbind::field_text<9>(pmb, record->pmb);
  dbind::field_text<5>(route, record->carr_rt);
  // The reset has to precede the setters, because it wipes the flags they fill.
  dpv_reset_request(b);
  char zip4[16] = {};
  std::strncat(zip4, zip, sizeof zip4 - 1);
  // Joining "12345" and "6789" gives the nine digits that dpv_set_zip4 looks for. At most 11
  // characters meet here, so the buffer has room.
  std::strncat(zip4, addon, sizeof zip4 - 1 - std::strlen(zip4));
  const signed char match = record->match_code[0];
  dpv_set_match_code(b, match);
  dpv_set_record_type(b, static_cast<unsigned char>(record->rec_type[0]));
  dpv_set_record_type(b, dbind::letter_of(record->military[0]) ? 'M' : 'm');
  dpv_set_record_type(b, dbind::letter_of(record->unique[0]) ? 'U' : 'u');
  dpv_set_zip4(b, zip4);
  dpv_set_primary(b, primary);
  dpv_set_unit(b, unit);
  dpv_set_secondary(b, secondary);
  dpv_set_delivery_line(b, line);
  dpv_set_retry_flag(b, record->retry);
  dpv_check_c77_route(b, route);
  dpv_check_phantom_route(b, route);
  // With no PMB given, a secondary under the unit "#" is counted as one unless the match is a
  // default. Unit "#" with secondary "12" and match code 31 can therefore lead to RR instead of
  // R1.
  const bool use_secondary = pmb[0] == '\0' && unit[0] == '#' && match != 32;
  dpv_set_pmb(b, use_secondary ? secondary : pmb);
  return dpv_get_code(b, 0);
}

void dpv_set_code(DPV_BINDING* b, int table, int code) {
  b = dbind::or_default(b);
  // A number outside 0 to 25 addresses the whole set of tables at once.
  const int first = dbind::is_table(table) ? table : 0;
  const int last = dbind::is_table(table) ? table : kDpvTableCount - 1;
  for (int t = first; t <= last; ++t) {
    DPV_TABLE_ENTRY& entry = b->tables[t];
    if (code == 'Y' || code == 'S' || code == 'D') {
      entry.code = code;
      entry.verdict = 'Y';
    } else if (code == 'N' || code == ' ') {
      entry.code = code;
      entry.verdict = 'N';
    } else {
      // Any other code makes the entry undetermined again, and only this case also drops the
      // delivery type.
      entry.code = 0;
      entry.verdict = 0;
      entry.extra = 0;
    }
  }
}

int dpv_get_code(DPV_BINDING* b, int table) {
  b = dbind::or_default(b);
  if (!dbind::is_table(table)) return ' ';
  if (b->tables[table].verdict != 0) return b->tables[table].code;
  if (b->tables[table].available == 0 || dpv_has_error(b)) {
    // The blank is stored, so the table is not tried again for this query even if the error is
    // cleared.
    dpv_set_code(b, table, ' ');
    return ' ';
  }
  dbind::compute_code(b, table);
  if (b->tables[table].verdict == 0) dpv_set_code(b, table, ' ');
  return b->tables[table].code;
}

bool dpv_is_confirmed(DPV_BINDING* b, int table) {
  b = dbind::or_default(b);
  if (!dbind::is_table(table)) return false;
  if (b->tables[table].verdict == 0) dpv_get_code(b, table);
  // A code of 'S' or 'D' counts as confirmed here, unlike in probe_table.
  return b->tables[table].verdict == 'Y';
}

bool dpv_footnote_applies(DPV_BINDING* b, int footnote) {
  b = dbind::or_default(b);
  dbind::footnote_facts f{};
  f.r = b->result_flags;
  f.q = b->request_flags;
  f.t = b->record_type;
  f.e = (b->state_flags & kDpvExtendedTables) != 0;
  f.c0 = dbind::code_of(b, 0);
  f.v0 = dbind::verdict_of(b, 0);
  f.c2 = dbind::code_of(b, 2);
  // This may look up tables 10 to 13, and table 0 when it is undetermined, after its code was read
  // above. Settling codes 0 and 2 first, as dpv_query_footnotes does, avoids mixed facts.
  f.dt = dpv_delivery_type(b);
  return dbind::footnote_holds(f, footnote);
}

const char* dpv_footnote_text(DPV_BINDING* b, int footnote) {
  b = dbind::or_default(b);
  // The text lives in the binding and is overwritten by the next call, so callers must copy what
  // they want to keep.
  std::memset(b->footnotes, 0, sizeof b->footnotes);
  if (footnote >= 0 && footnote < 16) {
    if (dpv_footnote_applies(b, footnote)) std::memcpy(b->footnotes, dbind::kFootnoteCodes[footnote], 2);
    return b->footnotes;
  }
  // The facts are gathered once: the delivery type may need a lookup.
  char text[sizeof b->footnotes] = {};
  std::size_t length = 0;
  for (int i = 0; i < 16; ++i) {
    if (!dpv_footnote_applies(b, i)) continue;
    std::memcpy(text + length, dbind::kFootnoteCodes[i], 2);
    // The codes follow each other without a separator: footnotes 0, 2 and 12 give "AABBR1".
    // Sixteen codes need 32 characters, well within the buffer.
    length += 2;
  }
  std::memcpy(b->footnotes, text, sizeof text);
  return b->footnotes;
}

const char* dpv_query_footnotes(DPV_BINDING* b) {
  b = dbind::or_default(b);
  // Table 0 goes first because table 2 is looked up only after a confirmation.
  for (int table : {0, 2}) {
    if (b->tables[table].available != 0 && b->tables[table].verdict == 0) dpv_get_code(b, table);
  }
  return dpv_footnote_text(b, -1);
}

int dpv_delivery_type(DPV_BINDING* b) {
  b = dbind::or_default(b);
  if (b->tables[10].extra == 0) dpv_get_code(b, 10);
  // If the extra is still 0 after the request, for instance because table 10 is not open, the type
  // is reported as blank.
  return b->tables[10].extra != 0 ? b->tables[10].extra : ' ';
}

namespace dpv_binding_detail {

int value_of(DPV_BINDING* b, int table, std::int32_t op) {
  // An undetermined table is looked up before its value is asked for. A table that is not open
  // gives 0.
  if (b->tables[table].verdict == 0) dpv_get_code(b, table);
  if (b->tables[table].available == 0) return 0;
  return static_cast<int>(call(b, op, table));
}

}  // namespace dpv_binding_detail

int dpv_drop_count(DPV_BINDING* b) { return dbind::value_of(dbind::or_default(b), kDpvDropCountSlot, kDpvDropCount); }
int dpv_ndd_value(DPV_BINDING* b) { return dbind::value_of(dbind::or_default(b), kDpvNddSlot, kDpvNddValue); }
int dpv_nsr_value(DPV_BINDING* b) { return dbind::value_of(dbind::or_default(b), kDpvNsrSlot, kDpvNsrValue); }

void dpv_clear_error(DPV_BINDING* b) {
  b = dbind::or_default(b);
  b->error = 0;
  dbind::call(b, kDpvClearError);
}

int dpv_open_tables(DPV_BINDING* b, int table, const char* path) {
  b = dbind::or_default(b);
  if (b->error != 0) return 0;
  const std::intptr_t target = dbind::is_table(table) ? table : -1;
  // A single table that is already open is not opened again, but its availability is still
  // refreshed below.
  if (!dbind::is_table(table) || b->tables[table].available == 0) {
    dbind::call(b, kDpvSetPath, target, dbind::text_arg(path != nullptr ? path : ""));
    dbind::call(b, kDpvOpen, target);
  }
  const int last = dbind::is_table(table) ? table : kDpvTableCount - 1;
  for (int t = dbind::is_table(table) ? table : 0; t <= last; ++t) {
    b->tables[t].available = static_cast<std::int32_t>(dbind::call(b, kDpvIsOpen, t));
    const bool extended = t == 1 || t == 3 || t == 6 || (t >= 8 && t <= 13) || t == 15;
    // One extended table is enough to switch the footnote rules to judging by delivery type.
    if (extended && b->tables[t].available != 0) b->state_flags |= kDpvExtendedTables;
  }
  // This is tested after each call, so opening tables one by one sets the flag once the last
  // required one is there.
  if (dpv_missing_required_table(b) < 0) b->state_flags |= kDpvRequiredTables;
  // A single table reports its own state, while opening the whole set succeeds as soon as the
  // required tables are open, whatever became of the others.
  if (dbind::is_table(table)) return b->tables[table].available != 0 ? 1 : 0;
  return (b->state_flags & kDpvRequiredTables) != 0 ? 1 : 0;
}

int dpv_refused_table(DPV_BINDING* b) {
  b = dbind::or_default(b);
  for (int t = 0; t < kDpvTableCount; ++t) {
    const auto options = static_cast<std::uint32_t>(dbind::call(b, kDpvOptions, t));
    if ((options & kTablePathExists) != 0 && dbind::call(b, kDpvIsOpen, t) == 0) return t;
  }
  return -1;
}

int dpv_missing_required_table(DPV_BINDING* b) {
  b = dbind::or_default(b);
  for (const int t : kDpvRequiredTableNumbers) {
    if (b->tables[t].available == 0) return t;
  }
  return -1;
}

const char* dpv_table_path(DPV_BINDING* b, int table) {
  return dbind::text_of(dbind::call(dbind::or_default(b), kDpvPath, table));
}

int dpv_check_dates(DPV_BINDING* b, const char* date) {
  b = dbind::or_default(b);
  if (b->error == 0 && (b->state_flags & kDpvDatesSynchronized) == 0) {
    if (dbind::call(b, kDpvDatesAgree) != 0) {
      const unsigned tables = leading_digits_value(dbind::text_of(dbind::call(b, kDpvTableDate, -1)), 6);
      const unsigned library = leading_digits_value(date != nullptr ? date : "", 6);
      if (tables == library) b->state_flags |= kDpvDatesSynchronized;
    }
    // The error stays on the binding, so dpv_get_code answers blank for undetermined tables until
    // dpv_clear_error is called.
    if ((b->state_flags & kDpvDatesSynchronized) == 0) b->error = DPV_ERR_NOT_SYNCHRONIZED;
  }
  return (b->state_flags & kDpvDatesSynchronized) != 0 ? 1 : 0;
}

int dpv_table_out_of_date(DPV_BINDING* b, const char* date) {
  b = dbind::or_default(b);
  const unsigned wanted = leading_digits_value(date != nullptr ? date : "", 6);
  for (int t = 0; t < kDpvTableCount; ++t) {
    const char* own = dbind::text_of(dbind::call(b, kDpvTableDate, t));
    // Tables without a date are passed over and do not count as out of step.
    if (own[0] != '\0' && leading_digits_value(own, 6) != wanted) return t;
  }
  return -1;
}

int dpv_tables_present(DPV_BINDING* b) {
  b = dbind::or_default(b);
  if ((b->state_flags & kDpvRequiredTables) != 0) return 1;
  // A negative answer also records an error, which makes later code requests blank.
  b->error = DPV_ERR_MISSING_TABLES;
  return 0;
}

std::int32_t dpv_error_code(DPV_BINDING* b) {
  b = dbind::or_default(b);
  // The binding's own error hides the engine's, which is asked for only when the binding has none.
  return b->error != 0 ? b->error : static_cast<std::int32_t>(dbind::call(b, kDpvError));
}

bool dpv_has_error(DPV_BINDING* b) { return dpv_error_code(b) != 0; }

const char* dpv_error_message(DPV_BINDING* b) {
  b = dbind::or_default(b);
  switch (b->error) {
    case 0: return dbind::text_of(dbind::call(b, kDpvErrorText));
    case DPV_ERR_NO_ENGINE: return "Failed to allocate initial environment";
    case DPV_ERR_NOT_SYNCHRONIZED: return "AMS and DPV database tables not synchronized";
    case DPV_ERR_INCOMPATIBLE: return "Found an incompatible DPV library";
    case DPV_ERR_NOT_LOADED: return "Failed to load DPV library";
    case DPV_ERR_MISSING_TABLES: return "Missing data table(s)";
    default: return "Unknown";
  }
}

const char* dpv_data_date(DPV_BINDING* b) {
  b = dbind::or_default(b);
  // The handle is tested directly, so asking for the date does not create an engine.
  if (b->handle != nullptr) {
    std::memset(b->data_date, 0, sizeof b->data_date);
    std::strncpy(b->data_date, dbind::text_of(dbind::call(b, kDpvTableDate, -1)), sizeof b->data_date - 1);
  }
  return b->data_date;
}

void dpv_release(DPV_BINDING* b) {
  DPV_BINDING* record = dbind::or_default(b);
  if ((record->state_flags & kDpvBound) != 0) {
    if (record->handle != nullptr && record->entry != nullptr) record->entry(record->handle, kDpvDestroy, 0, 0);
    record->entry = nullptr;
    record->handle = nullptr;
    record->module = nullptr;
    // This also clears the bound flag.
    record->state_flags = 0;
  }
  // The default binding has static storage, so it is zeroed and can be bound again. Any other
  // binding is deleted, so it must come from new and must not be used afterwards. The default one
  // has to be released by passing null, not its address.
  if (b == nullptr) {
    std::memset(static_cast<void*>(record), 0, sizeof *record);
  } else {
    delete record;
  }
}

}  // namespace zemmitt
