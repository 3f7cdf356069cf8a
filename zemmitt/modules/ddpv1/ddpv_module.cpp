// libddpv1.so: the further DPV-type engine that Zemmitt loads when DDPVFLAG
// is "Y". It is a second instance of the library's DPV engine over the DPV
// tables named by DDPVPATH, reached through the DDPV operations.
#include <cstdint>

#include "addons/dpv/dpv_engine.h"
#include "platform/export.h"

namespace {

constexpr std::int32_t kModuleCreate = 1;
constexpr std::int32_t kModuleDestroy = 3;
constexpr std::int32_t kModuleError = 4;
constexpr std::int32_t kModuleGetPath = 8;
constexpr std::int32_t kModuleDate = 9;
constexpr std::int32_t kModuleComparable = 13;
constexpr std::int32_t kModuleTableInfo = 14;
constexpr std::int32_t kModuleOpen = 17;
constexpr std::int32_t kModuleSetPath = 19;

bool ModuleSlot(std::intptr_t slot) { return slot >= 0 && slot < zemmitt::kDpvSlotCount; }

std::intptr_t Engine(void* handle, std::int32_t op, std::intptr_t a1 = 0, std::intptr_t a2 = 0) {
  return zemmitt::dpv_interface(handle, op, a1, a2);
}

// A slot's path; a slot whose file is missing is left without a path, so
// that opening skips it.
void SetSlotPath(void* handle, std::intptr_t slot, std::intptr_t directory) {
  if (!ModuleSlot(slot)) return;
  Engine(handle, zemmitt::kDpvSetPath, slot, directory);
  if ((Engine(handle, zemmitt::kDpvOptions, slot) & zemmitt::kTablePathExists) == 0) {
    Engine(handle, zemmitt::kDpvSetPath, slot, reinterpret_cast<std::intptr_t>(""));
  }
}

bool AnySlotOpen(void* handle) {
  for (int slot = 0; slot < zemmitt::kDpvSlotCount; ++slot) {
    if (Engine(handle, zemmitt::kDpvIsOpen, slot) != 0) return true;
  }
  return false;
}

std::intptr_t ModuleCall(void* handle, std::int32_t op, std::intptr_t a1, std::intptr_t a2) {
  if (op == kModuleCreate) return Engine(nullptr, zemmitt::kDpvCreate);
  if (handle == nullptr) return 0;  // the module has no default instance
  switch (op) {
    case kModuleDestroy: return Engine(handle, zemmitt::kDpvDestroy);
    case kModuleError: return Engine(handle, zemmitt::kDpvError);
    case kModuleGetPath: return ModuleSlot(a1) ? Engine(handle, zemmitt::kDpvPath, a1) : 0;
    case kModuleDate: return Engine(handle, zemmitt::kDpvTableDate, -1);
    case kModuleComparable: return Engine(handle, zemmitt::kDpvDatesAgree);
    case kModuleTableInfo:
      return ModuleSlot(a1) && Engine(handle, zemmitt::kDpvIsOpen, a1) != 0 ? Engine(handle, zemmitt::kDpvPath, a1) : 0;
    case kModuleOpen:
      Engine(handle, zemmitt::kDpvOpen, -1);
      return AnySlotOpen(handle) ? 1 : 0;
    case kModuleSetPath: SetSlotPath(handle, a1, a2); return 0;
    default: return 0;
  }
}

}  // namespace

extern "C" OSTREL_EXPORT std::intptr_t InterfaceDDPV(void* handle, std::int32_t op, std::intptr_t a1, std::intptr_t a2) {
  try {
    return ModuleCall(handle, op, a1, a2);
  } catch (...) {
    return 0;
  }
}

extern "C" OSTREL_EXPORT int IsInterfaceDDPV() { return 1; }
