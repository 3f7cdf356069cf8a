#pragma once
// The bridge the fuzz targets of libQuorbit.so drive: opened once per
// process over the fake engines, with NCOALink and every product on, and
// with both batch tasks set up, so that each input runs an inquiry of its
// own on an open bridge.
#include <cstdlib>
#include <cstring>
#include <utility>

#include "bridge_scenario.h"
#include "quorbit_test_support.h"
#include "z4/z4.h"

namespace quorbittest {

inline BridgeScenario* MakeFuzzBridge(const ScenarioFiles& files) {
  auto* made = new BridgeScenario(files, false);
  if (Open(*made, OpenBlock('1', '1', '0').Address("/fuzz").NcoaPath("/fuzz-ncoa")) != 0) std::abort();
  made->ScriptTolvane("quiet=1");
  // Each batch task takes its output list from the inquiry that sets it
  // up: the first task (lines not abbreviated) with the geocode fields,
  // the second without them. An input's abbreviation byte then picks the
  // list and its geocode byte what the call asks for.
  for (const auto& [abbreviation, geocode] : {std::pair{'N', 'Y'}, std::pair{'Y', 'N'}}) {
    ZIP4_PARM priming;
    std::memset(&priming, 0, sizeof priming);
    priming.rsvd4[Z4_RSVD4_ABADL_PREF] = abbreviation;
    priming.rsvd4[Z4_RSVD4_GEO_FLAG] = geocode;
    if (made->Export<int(ZIP4_PARM*)>("z4adrinq")(&priming) != 0) std::abort();
  }
  return made;
}

// The process's bridge, made on first use on the calling thread.
inline BridgeScenario& FuzzBridge(const ScenarioFiles& files) {
  static BridgeScenario* const bridge = MakeFuzzBridge(files);
  // The bridge goes at exit before the fakes' records, which were made
  // while it opened.
  static const bool unloads = std::atexit([] { delete bridge; }) == 0;
  (void)unloads;
  return *bridge;
}

}  // namespace quorbittest
