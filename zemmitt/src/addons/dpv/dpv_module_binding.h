#pragma once
// The binding of the outside DDPV module (libddpv1.so beside the library):
// loaded on first use, reached through its one numbered entry, checked at
// z4open and released at close. A null binding is the process-wide default
// binding, which every caller in the library uses.

#include <cstdint>

#include "addons/subengine.h"

namespace zemmitt {

inline constexpr const char* kDdpvModuleName = "libddpv1.so";
inline constexpr int kDdpvSlotCount = 103;

struct DDPV_BINDING {
  SubengineEntry entry;  // InterfaceDDPV
  void* presence;        // IsInterfaceDDPV: required, never called
  void* handle;
  void* module;
  std::int32_t error;  // a binding code or the engine's code, 0 for none
  std::uint32_t flags;  // kBindingAttempted
};

// Operations of the module that the library relies on.
enum DdpvOperation : std::int32_t {
  kDdpvCreate = 1,
  kDdpvDestroy = 3,
  kDdpvError = 4,
  kDdpvGetPath = 8,
  kDdpvDate = 9,
  kDdpvComparable = 13,
  kDdpvTableInfo = 14,
  kDdpvOpen = 17,
  kDdpvSetPath = 19,
};

// Loads and binds the module and creates its instance, once until release;
// 1 when the binding holds no error.
int ddpv_bind(DDPV_BINDING* b);
std::intptr_t ddpv_call(DDPV_BINDING* b, std::int32_t op, std::intptr_t a1, std::intptr_t a2);
std::int32_t ddpv_error_code(DDPV_BINDING* b);
bool ddpv_has_error(DDPV_BINDING* b);
std::int32_t ddpv_set_error(DDPV_BINDING* b, std::int32_t code);
const char* ddpv_get_path(DDPV_BINDING* b, int slot);
void ddpv_set_path(DDPV_BINDING* b, int slot, const char* path);
const char* ddpv_get_date(DDPV_BINDING* b);
std::intptr_t ddpv_open(DDPV_BINDING* b);
const char* ddpv_table_info(DDPV_BINDING* b, int table);
// 1 when the module's data date agrees with date (the library's), or
// either has no leading digits; 0 also when the module says its data
// cannot be compared.
int ddpv_dates_match(DDPV_BINDING* b, const char* date);
void ddpv_walk_tables(DDPV_BINDING* b);
// The DDPV step of z4open with the library's data date; true on success.
bool ddpv_open_step(DDPV_BINDING* b, const char* date);
void ddpv_unload(DDPV_BINDING* b);
void ddpv_release(DDPV_BINDING* b);

}  // namespace zemmitt
