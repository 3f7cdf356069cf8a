#pragma once
// What the match-trace exports read from the trace list: the message lines
// of an entry, the detail record of an entry as text cells, one flag bit of
// that record, and the names of the record's flag bits.

#include "scan/match_trace.h"
#include "zemmitt/zemmitt.h"

namespace zemmitt {

constexpr int TRACE_FLAG_ROWS = 26;
constexpr int TRACE_FLAG_COLUMNS = 8;

int trace_entry_count(const TRACE_LIST* list);
const char* trace_entry_message(const TRACE_LIST* list, int index, int line);
int trace_entry_record(const TRACE_LIST* list, int index, Z4U_RECORD* out);
int trace_entry_flag(const TRACE_LIST* list, int index, int group, int bit);
const char* trace_flag_name(int row, int column);

}  // namespace zemmitt
