// Closing the library: the close refuses new inquiries, waits for the
// running ones and releases what the open built; the same release runs when
// the library is unloaded while it is open, unless an inquiry still runs.
#include "tarnwick/tarnwick.h"

#include <mutex>

#include "database/open/library_directory.h"
#include "exports/open_state.h"
#include "lookup/dpv_pool.h"
#include "lookup/module_starts.h"
#include "lookup/module_version.h"
#include "platform/export.h"
#include "result/inquiry/record_cache.h"

namespace {

constexpr int kClosed = 0;
constexpr int kCloseFailed = 1;

// What the open built, in the order it goes; the pool's units go with the
// interfaces. The SuiteLink and LACSLink folders go too: an option an
// earlier open switched on stays, and would start its module from the
// earlier directory's files. The lookup-interface count, the options, the
// kept environment, the switches, the DPV-allowed flag and the sequence
// number stay.
void ReleaseOpenState() {
  ForgetVersionTexts();
  ReleaseLookupInterfaces();
  ReleaseDpvLookupInterfaces();
  {
    const std::lock_guard<std::recursive_mutex> hold(DirectoryLifecycleMutex());
    ReleaseDirectoryInterface();
  }
  ClearSharedCache();
  SetLastLookupData(nullptr);
  ForgetAddOnFolders();
}

}  // namespace

int CloseLibrary() {
  const std::lock_guard<std::mutex> hold(CloseGateMutex());
  CloseGateAndWait();
  try {
    ReleaseOpenState();
  } catch (...) {
    return kCloseFailed;
  }
  return kClosed;
}

bool CloseLibraryAtUnload() {
  try {
    const std::unique_lock<std::mutex> hold(CloseGateMutex(), std::try_to_lock);
    if (!hold.owns_lock() || !TryCloseGate()) return false;
    ReleaseOpenState();
    return true;
  } catch (...) {
    return false;
  }
}

extern "C" {

OSTREL_EXPORT int z4close(void) {
  try {
    return CloseLibrary();
  } catch (...) {
    return kCloseFailed;
  }
}

}  // extern "C"
