#pragma once
// Libraries loaded by name and their entry points looked up by name, over a
// table of modules that code registers: nothing is opened from the disk.
// A name that no registration carries is a library the system lacks. Names
// compare without regard to ASCII case.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/window.h"

namespace platform {

struct ModuleObject;
using HMODULE = ModuleObject*;
using FARPROC = void (*)();

struct ModuleEntry {
  std::string name;
  FARPROC address = nullptr;
};

// Adds a module under a name, or replaces the entries of the one registered
// under it (handles already handed out then see the new entries).
void RegisterModule(std::string_view name, std::vector<ModuleEntry> entries);
// Takes a module out of the table; handles already handed out stay valid but
// find no entry.
void UnregisterModule(std::string_view name);

// The module registered under the name (a folder part is ignored), counting
// one more load; null with ERROR_MOD_NOT_FOUND as the last error otherwise.
HMODULE LoadLibrary(std::string_view name);
// An entry point of a loaded module; null with ERROR_PROC_NOT_FOUND (or
// ERROR_INVALID_HANDLE for a null module) as the last error.
FARPROC GetProcAddress(HMODULE module, std::string_view name);
// Counts one load less; false for a null module.
BOOL FreeLibrary(HMODULE module);

// The module's entry point as a function of the given type.
template <typename Function>
Function GetProcAddressAs(HMODULE module, std::string_view name) {
  return reinterpret_cast<Function>(GetProcAddress(module, name));
}

// The entry as a registration lists it.
template <typename Function>
ModuleEntry EntryOf(std::string name, Function function) {
  return ModuleEntry{std::move(name), reinterpret_cast<FARPROC>(function)};
}

}  // namespace platform
