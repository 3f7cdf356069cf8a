/*
 * Keeps a table of named modules inside the process and offers it through the familiar load,
 * look-up and free calls. Registered entry lists are what GetProcAddress searches; no library file
 * is opened. A handle points to the table's own object, which is never removed, so registering a
 * name again changes what existing handles find. The table's mutex guards the objects as well as
 * the list of them.
 */
#include "platform/modules.h"

#include <map>
#include <memory>
#include <mutex>

#include "platform/errors.h"
#include "platform/path.h"
#include "platform/text.h"
#include "spooler_entries.h"

namespace platform {

struct ModuleObject {
  std::string name;
  std::vector<ModuleEntry> entries;
  bool registered = true;
  std::uint32_t loads = 0;
};

namespace {

struct ModuleTable {
  std::mutex lock;
  // Modules live as long as the process: handles handed out stay valid.
  std::vector<std::unique_ptr<ModuleObject>> modules;

  // The caller must hold the lock. Unregistered modules are found too.
  ModuleObject* Find(std::string_view name) {
    for (auto& module : modules) {
      if (EqualsNoCaseAscii(module->name, name)) return module.get();
    }
    return nullptr;
  }
};

ModuleTable& Table() {
  static ModuleTable table;
  return table;
}

void Register(std::string_view name, std::vector<ModuleEntry> entries) {
  ModuleTable& table = Table();
  std::lock_guard guard(table.lock);
  if (ModuleObject* module = table.Find(name)) {
    module->entries = std::move(entries);
    module->registered = true;
    return;
  }
  table.modules.push_back(std::make_unique<ModuleObject>(ModuleObject{std::string(name), std::move(entries)}));
}

// The modules the platform itself offers, registered once before the first
// look-up.
void RegisterBuiltInModules() {
  static std::once_flag once;
  // Register takes the table's lock, so this must run before a caller takes it; the mutex is not
  // recursive.
  std::call_once(once, [] { Register(kSpoolerModuleName, SpoolerModuleEntries()); });
}

}  // namespace

void RegisterModule(std::string_view name, std::vector<ModuleEntry> entries) {
  // Built-in modules go first, so that a caller's module of the same name replaces the built-in
  // one and is not overwritten by it later.
  RegisterBuiltInModules();
  Register(name, std::move(entries));
}

void UnregisterModule(std::string_view name) {
  RegisterBuiltInModules();
  ModuleTable& table = Table();
  std::lock_guard guard(table.lock);
  if (ModuleObject* module = table.Find(name)) {
    module->registered = false;
    // Handles given out earlier stay usable, but look-ups through them now end in
    // ERROR_PROC_NOT_FOUND.
    module->entries.clear();
  }
}

HMODULE LoadLibrary(std::string_view name) {
  RegisterBuiltInModules();
  // Any folder is ignored: "C:\lib\a.dll" looks for "a.dll".
  const std::string file = FileNameOfPath(name);
  ModuleTable& table = Table();
  std::lock_guard guard(table.lock);
  ModuleObject* module = table.Find(file);
  if (module == nullptr || !module->registered) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  ++module->loads;
  SetLastError(ERROR_SUCCESS);
  return module;
}

FARPROC GetProcAddress(HMODULE module, std::string_view name) {
  if (module == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  std::lock_guard guard(Table().lock);
  for (const ModuleEntry& entry : module->entries) {
    // Entry names are exact, as the system looks them up.
    if (entry.name == name && entry.address != nullptr) {
      SetLastError(ERROR_SUCCESS);
      return entry.address;
    }
  }
  SetLastError(ERROR_PROC_NOT_FOUND);
  return nullptr;
}

BOOL FreeLibrary(HMODULE module) {
  if (module == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  std::lock_guard guard(Table().lock);
  if (module->loads > 0) --module->loads;
  SetLastError(ERROR_SUCCESS);
  return 1;
}

}  // namespace platform
