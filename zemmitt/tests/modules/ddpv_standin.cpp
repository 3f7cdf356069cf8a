// Stand-ins of the DDPV module, one fault each (chosen when compiled):
// no presence entry, a create that returns nothing, an engine that reports
// an error. Otherwise they answer like a module whose data always agrees.
#include <cstdint>

#include "platform/export.h"

namespace {

[[maybe_unused]] int g_standin_instance = 0;

std::intptr_t StandinCall([[maybe_unused]] void* handle, std::int32_t op, std::intptr_t a1) {
  switch (op) {
#if defined(DDPV_STANDIN_NULL_CREATE)
    case 1: return 0;
#else
    case 1: return reinterpret_cast<std::intptr_t>(&g_standin_instance);
#endif
#if defined(DDPV_STANDIN_ENGINE_ERROR)
    case 4: return handle != nullptr ? 7 : 0;
#endif
    case 8: return reinterpret_cast<std::intptr_t>(a1 == 0 ? "/data/ddpv/" : "");
    case 9: return reinterpret_cast<std::intptr_t>("20240115");
    case 13: return 1;
    case 17: return 1;
    default: return 0;
  }
}

}  // namespace

extern "C" OSTREL_EXPORT std::intptr_t InterfaceDDPV(void* handle, std::int32_t op, std::intptr_t a1, std::intptr_t) {
  return StandinCall(handle, op, a1);
}

#if !defined(DDPV_STANDIN_NO_PRESENCE)
extern "C" OSTREL_EXPORT int IsInterfaceDDPV() { return 1; }
#endif
