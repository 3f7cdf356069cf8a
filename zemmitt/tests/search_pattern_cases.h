/*
 * Runs each table row through one path: clear the parse, bind the global scan state to it, write
 * the row's fields, apply the tweak, call the handler, then compare the result and one joined
 * string of fields. The order is fixed, since binding fills in a default address that the row must
 * overwrite. Handlers get only a mode and a word index and find the parse through the scan state,
 * so the data passed in must outlive the call.
 */
#pragma once
// A table-driven check of search-pattern handlers on the scan fixture: each
// case sets the parse fields it needs, runs a handler in a mode and names
// the result and the fields afterwards.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "scan/search_patterns.h"
#include "scan_test_support.h"

namespace scan_test {

// The members are bare pointers, so the texts must outlive the case; string literals do.
struct PatternParse {
  const char* ppnum = "100";
  const char* ppnam = "MAIN";
  const char* psuf2 = "";
  const char* punit = "";
  const char* psnum = "";
  const char* punit2 = "";
  const char* psnum2 = "";
  const char* ppst2 = "";
  const char* leftover = "";
  const char* adl1 = "";
  const char* state = "IL";
};

struct PatternCase {
  const char* name;
  zemmitt::PatternHandler handler;
  int mode;
  PatternParse in;
  std::function<void(zemmitt::PARSED_ADDR&)> tweak;  // further fields, may be empty
  int result;
  const char* out;  // ppnum|ppre1|ppnam|psuf1|psuf2|ppst2|punit|psnum|punit2|psnum2|leftover
};

inline void set_pattern_parse(zemmitt::PARSED_ADDR& p, const PatternParse& in) {
  using zemmitt::bounded_copy;
  bounded_copy(p.ppnum, in.ppnum, sizeof p.ppnum);
  bounded_copy(p.ppnam, in.ppnam, sizeof p.ppnam);
  // These three have no member in PatternParse, so they are emptied here. Fields not written at
  // all, such as zip, notes and dlvkind, keep their values, and some tests rely on that.
  p.psuf1[0] = p.ppre1[0] = p.ppre2[0] = '\0';
  bounded_copy(p.psuf2, in.psuf2, sizeof p.psuf2);
  bounded_copy(p.punit, in.punit, sizeof p.punit);
  bounded_copy(p.psnum, in.psnum, sizeof p.psnum);
  bounded_copy(p.punit2, in.punit2, sizeof p.punit2);
  bounded_copy(p.psnum2, in.psnum2, sizeof p.psnum2);
  bounded_copy(p.ppst2, in.ppst2, sizeof p.ppst2);
  bounded_copy(p.leftover, in.leftover, sizeof p.leftover);
  bounded_copy(p.adl1, in.adl1, sizeof p.adl1);
  bounded_copy(p.state, in.state, sizeof p.state);
}

// Eleven fields with ten bars between them, so a value that lands in the wrong field shows even
// when its neighbours are empty. ppre2 is left out.
inline std::string shown_pattern_parse(const zemmitt::PARSED_ADDR& p) {
  return std::string(p.ppnum) + "|" + p.ppre1 + "|" + p.ppnam + "|" + p.psuf1 + "|" + p.psuf2 + "|" + p.ppst2 + "|" +
         p.punit + "|" + p.psnum + "|" + p.punit2 + "|" + p.psnum2 + "|" + p.leftover;
}

inline void check_pattern_cases(ScanFixtureData& data, const PatternCase* cases, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const PatternCase& c = cases[i];
    SCOPED_TRACE(c.name);
    // Needed before bind_scan, which does not write every field: flags and units a handler set in
    // the row before would otherwise carry over.
    data.parsed = zemmitt::PARSED_ADDR{};
    bind_scan(data);
    set_pattern_parse(data.parsed, c.in);
    if (c.tweak) c.tweak(data.parsed);
    std::int32_t word = 0;
    EXPECT_EQ(c.handler(c.mode, &word), c.result);
    EXPECT_EQ(shown_pattern_parse(data.parsed), c.out);
  }
}

}  // namespace scan_test
