// The one scan state of the engine.
#include "scan/scan_state.h"

namespace zemmitt {
namespace {

SCAN_STATE g_scan_state{};
SCAN_VALUES g_scan_values{};

}  // namespace

SCAN_STATE& scan_state() { return g_scan_state; }
SCAN_VALUES& scan_values() { return g_scan_values; }

}  // namespace zemmitt
