#pragma once
// The trace list of the last record scan: for each record the scan and the
// evaluation looked at, the message number of the test that kept or dropped
// it, the record's position and two groups of three weighing values. The
// list is cleared at the start of each scan and read by the match-trace
// exports between inquiries.

#include <cstdint>

namespace zemmitt {

constexpr int TRACE_ENTRIES_MAX = 8192;
constexpr int TRACE_MESSAGES = 34;

struct TRACE_LIST {
  std::int32_t count;
  std::int32_t msg[TRACE_ENTRIES_MAX];
  std::uint8_t pos[TRACE_ENTRIES_MAX][8];  // 32-bit record number, 16-bit index, 2 unused
  std::int16_t wgt1[TRACE_ENTRIES_MAX][3];
  std::int16_t wgt0[TRACE_ENTRIES_MAX][3];
};

// Trace message numbers named by the code.
enum TraceMessage : std::int32_t {
  TRACE_NOT_SEC_KEYED = 0,
  TRACE_SEC_KEYED_NOT_FIRM = 1,
  TRACE_SEC_KEYED = 2,
  TRACE_ZIP_CHANGE = 3,
  TRACE_PRIMARY_NUMBER = 4,
  TRACE_PO_BOX_RANGE = 5,
  TRACE_SUFFIX_SPLIT = 6,
  TRACE_SUFFIX_JOINED = 7,
  TRACE_SPECIAL_FIRM = 8,
  TRACE_INNER_COMPONENTS = 9,
  TRACE_NAME_WEIGHT = 10,
  TRACE_SECONDARY_NAME = 11,
  TRACE_FIRM_RECORD = 12,
  TRACE_WORSE_STREET = 13,
  TRACE_WORSE_SLOT = 14,
  TRACE_PRIMARY_STATUS = 15,
  TRACE_FIRM_ADDON_ORDER = 17,
  TRACE_ADDON_TAKEN = 18,
  TRACE_POTENTIAL_CANDIDATE = 19,
  TRACE_KEY_MISMATCH = 20,
  TRACE_ROUTE_SEQUENCE = 21,
  TRACE_EXACT_REQUIRED = 22,
  TRACE_ALTERNATE_PARSE = 23,
  TRACE_IGNORE_SWITCH = 24,
  TRACE_MISSING_SUFFIX = 25,
  TRACE_MULTI_FINANCE = 27,
  TRACE_BUZON = 29,
  TRACE_CARDINAL_POINT = 30,
  TRACE_ZIP_MOVE = 31,
  TRACE_LAST_LINE_WEIGHT = 32,
};

// The engine's own list; every function takes null for it.
TRACE_LIST* engine_trace_list();

// count = 0.
void trace_clear(TRACE_LIST* list);

// Appends the message and the first 6 bytes at position when there is room
// and position is given; returns the count.
std::int32_t trace_add(TRACE_LIST* list, std::int32_t message, const void* position);

// Value slot 0-2 of group 1 (group non-zero) or group 0 of the last entry.
void trace_set_weight(TRACE_LIST* list, int slot, int value, int group);

// Line l (0 or 1) of message m is text 2m + l; an empty text outside 0-67.
const char* trace_message_text(int n);

}  // namespace zemmitt
