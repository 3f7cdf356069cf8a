// The close when the library is unloaded while it is open. It runs as the
// library's own destructor, which an unload runs before the library's
// static objects go. At process exit those objects have gone first: the
// sentinel says so, and nothing is released then (the process ends). The
// close never waits for an inquiry that still runs.
#include <atomic>

#include "exports/open_state.h"

namespace {

std::atomic<bool> staticsAlive{false};

struct StaticsSentinel {
  StaticsSentinel() { staticsAlive.store(true); }
  ~StaticsSentinel() { staticsAlive.store(false); }
  StaticsSentinel(const StaticsSentinel&) = delete;
  StaticsSentinel& operator=(const StaticsSentinel&) = delete;
};

StaticsSentinel sentinel;

__attribute__((destructor)) void CloseAtUnload() {
  if (staticsAlive.load()) static_cast<void>(CloseLibraryAtUnload());
}

}  // namespace
