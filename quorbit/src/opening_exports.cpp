// The opening, the last error and the exports of the z4 interface that the
// bridge answers with a fixed result.

#include "bridge_state.h"
#include "data_file_check.h"
#include "export_guard.h"
#include "last_error.h"
#include "open_config.h"
#include "z4/z4.h"

namespace {

void ClearLastError(quorbit::BridgeThreadState& state) {
  state.lastErrorCode = 0;
  state.lastErrorFile = 0;
  state.diagnostics.fill('\0');
}

void RecordLastError(quorbit::BridgeThreadState& state, const quorbit::OpenError& error) {
  state.lastErrorCode = error.code;
  state.lastErrorFile = error.propertyId;
}

}  // namespace

// 0 opened or extended, -1 already open, 1 failed. A success clears the
// calling thread's last error, so that z4geterror no longer reports an
// error that an earlier attempt left. The bridge is open also when a data
// file that inquiries need cannot be read (they fail with the engine's
// result until it is mended); that file is then the thread's last error.
extern "C" OSTREL_EXPORT int z4opencfg(Z4OPEN_PARM* parm) {
  return quorbit::GuardExport(1, [parm] {
    if (parm == nullptr) return 1;
    quorbit::OpenError error;
    int result = quorbit::OpenEngines(*parm, error);
    quorbit::BridgeThreadState& state = quorbit::ThreadState();
    if (result == quorbit::kOpenDone) {
      state.notOpened = false;
      ClearLastError(state);
      quorbit::OpenError unreadable;
      if (!quorbit::CheckInquiryDataFiles(unreadable)) RecordLastError(state, unreadable);
      return 0;
    }
    if (result == quorbit::kOpenAlready) return -1;
    if (error.code != 0) RecordLastError(state, error);
    return 1;
  });
}

// Always 0 for a block; a null block gets 1 and nothing is written.
extern "C" OSTREL_EXPORT int z4geterror(Z4_ERROR* err) {
  return quorbit::GuardExport(1, [err] {
    if (err == nullptr) return 1;
    const quorbit::BridgeThreadState& state = quorbit::ThreadState();
    quorbit::DescribeLastError(state.lastErrorCode, state.lastErrorFile, state.diagnostics.data(), *err);
    return 0;
  });
}

// The engine objects live until the library is unloaded: closing releases
// nothing.
extern "C" OSTREL_EXPORT int z4close(void) { return 0; }
extern "C" OSTREL_EXPORT int z4CloseDpv(void) { return 0; }
// A null block is refused: there is nothing to answer into.
extern "C" OSTREL_EXPORT int z4DpvAdrInq(ZIP4_PARM* parm) { return parm == nullptr ? 1 : 0; }
extern "C" OSTREL_EXPORT int z4DpvIsDisabled(void) { return 0; }
extern "C" OSTREL_EXPORT int z4DpvOpencfg(Z4OPEN_PARM*) { return 0; }
extern "C" OSTREL_EXPORT int z4EndBatch(void) { return 0; }
extern "C" OSTREL_EXPORT int z4ReloadDpv(void) { return z4CloseDpv(); }
extern "C" OSTREL_EXPORT int z4DpvGetCode(int) { return 1; }
extern "C" OSTREL_EXPORT int z4getenv(Z4_ENV*) { return 0; }
extern "C" OSTREL_EXPORT int z4DpvGetLastErrorCode(void) { return 0; }
extern "C" OSTREL_EXPORT const char* z4DpvGetVersion(void) { return nullptr; }
