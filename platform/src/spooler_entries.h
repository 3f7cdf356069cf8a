#pragma once
// The spooler's module in the module table: its name and the entries looked
// up in it by name.

#include <vector>

#include "platform/modules.h"

namespace platform {

inline constexpr const char* kSpoolerModuleName = "winspool.drv";

std::vector<ModuleEntry> SpoolerModuleEntries();

}  // namespace platform
