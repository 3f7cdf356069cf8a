#pragma once
// A small scan set-up for the tests of the record evaluation and its
// helpers: one parsed address, one match context with ten slots and a
// response stack, the scan state pointed at them, and records built field
// by field.

#include <cstring>

#include "lookup/engine_records.h"
#include "scan/match_trace.h"
#include "scan/scan_state.h"
#include "support/config.h"
#include "support/strutil.h"

namespace scan_test {

using namespace zemmitt;

struct ScanFixtureData {
  PARSED_ADDR parsed{};
  MATCH_CTX match{};
  CANDIDATE_REC slots[CANDIDATE_SLOTS]{};
  STACK_ENTRY stack[RESPONSE_STACK_SIZE]{};
};

// Clears the scan, the evaluation values, the trace list and the run-time
// switches and binds the scan to data. The parse is 100 MAIN ST in ZIP
// Code 12345, finance 1 2 3; the context validated 12345 with last-line
// key C00001.
inline void bind_scan(ScanFixtureData& data) {
  std::memset(&scan_state(), 0, sizeof(SCAN_STATE));
  std::memset(&scan_values(), 0, sizeof(SCAN_VALUES));
  trace_clear(nullptr);
  rtswitch_clear(nullptr);
  SCAN_STATE& s = scan_state();
  s.cur_addr = &data.parsed;
  s.cur_ctx = &data.match;
  s.rec = &s.rec_buf;
  for (auto& slot : data.slots) slot.slotstate = SLOT_EMPTY;
  data.match.slots = data.slots;
  data.match.stack = data.stack;
  PARSED_ADDR& p = data.parsed;
  bounded_copy(p.ppnum, "100", sizeof p.ppnum);
  bounded_copy(p.ppnam, "MAIN", sizeof p.ppnam);
  bounded_copy(p.psuf2, "ST", sizeof p.psuf2);
  bounded_copy(p.zip, "12345", sizeof p.zip);
  bounded_copy(p.adl1, "100 MAIN ST", sizeof p.adl1);
  p.have = 0x80 | 0x40;
  p.addon = -1;
  p.finance[0] = 1;
  p.finance[1] = 2;
  p.finance[2] = 3;
  MATCH_CTX& m = data.match;
  bounded_copy(m.zip, "12345", sizeof m.zip);
  bounded_copy(m.citykey, "C00001", sizeof m.citykey);
  bounded_copy(m.ziplist[0], "12345", sizeof m.ziplist[0]);
  m.zipcount = 1;
  m.nfinance = 1;
  m.zipscope = 'Y';
  m.pattern = 0;
}

// A street record 100-198 MAIN ST in 12345, finance 1 2 3, at block.
inline ADDR_DETAIL street_record(int block) {
  ADDR_DETAIL d{};
  d.key[0] = 1;
  d.key[1] = 2;
  d.key[2] = 3;
  d.block = block;
  d.offset = 1;
  d.rec_type_bits = REC_STREET;
  d.flags_b = 0x60 | 0x03;
  bounded_copy(d.zip_code, "12345", sizeof d.zip_code);
  d.addon_high = 1234;
  d.addon_low = 1200;
  bounded_copy(d.str_name, "MAIN", sizeof d.str_name);
  bounded_copy(d.std_str_name, "MAIN", sizeof d.std_str_name);
  bounded_copy(d.suffix2, "ST", sizeof d.suffix2);
  bounded_copy(d.prim_low, "100", sizeof d.prim_low);
  bounded_copy(d.prim_high, "198", sizeof d.prim_high);
  bounded_copy(d.carr_rt, "C001", sizeof d.carr_rt);
  bounded_copy(d.last_line, "C00001", sizeof d.last_line);
  return d;
}

// Loads d into the record buffer.
inline void load_record(const ADDR_DETAIL& d) {
  std::memset(&scan_state().rec_buf, 0, sizeof(CANDIDATE_REC));
  scan_state().rec_buf.detail = d;
}

inline int last_trace_message() {
  const TRACE_LIST* l = engine_trace_list();
  return l->count > 0 ? l->msg[l->count - 1] : -1;
}

}  // namespace scan_test
