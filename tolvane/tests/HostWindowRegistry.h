#pragma once
// The library's window registry, for the host's copy of the window layer. The
// host's copy keeps a registry it was given for the rest of the process, so
// the library stays loaded as long through a handle of its own: the registry
// stays valid however the cases' handles come and go.

#include "platform/window.h"
#include "testing/environment.h"

namespace hostwindows {

inline platform::WindowRegistry* LibraryRegistry() {
  static const testkit::LoadedLibrary kept(OSTREL_LIB_TOLVANE);
  static platform::WindowRegistry* const registry =
      kept.Function<platform::WindowRegistry*()>("OstrelWindowRegistry")();
  return registry;
}

}  // namespace hostwindows
