#pragma once
// A guard that puts the library's process-wide state back as a fresh
// process has it, when a test starts and again when it ends: the engine
// closed (an open that failed as well), no settings and no run-time
// switches, an empty error record and diagnostic, no abort pending or
// marking the scans, and no browse going on. A fixture holds it as its
// first member, so that the second reset follows the fixture's TearDown and
// what the test left.

#include "exports/browse_frame.h"
#include "exports/city_browse.h"
#include "lookup/engine_state.h"
#include "scan/record_scan.h"
#include "support/config.h"
#include "support/errors.h"
#include "z4/z4.h"

namespace zemmitt::enginetest {

inline void ResetLibraryState() {
  z4close();  // also ends an open that failed; answers 1 when nothing was open
  config_clear();
  rtswitch_clear(nullptr);
  clear_last_error();
  set_diagnostic(DIAG_CLEAR, 0, 0, 0, 0);
  engine_take_abort();
  clear_scan_abort();
  address_browse_reset();
  city_browse_reset();
}

class FreshLibrary {
 public:
  FreshLibrary() { ResetLibraryState(); }
  ~FreshLibrary() { ResetLibraryState(); }
  FreshLibrary(const FreshLibrary&) = delete;
  FreshLibrary& operator=(const FreshLibrary&) = delete;
};

}  // namespace zemmitt::enginetest
