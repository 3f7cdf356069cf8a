// The four entry points of the in-process server. Loading the library
// prepares the module; nothing is written to the registry until a host asks.
#include "platform/com.h"
#include "platform/export.h"
#include "platform/process.h"
#include "server/com_server.h"
#include "server/module_load.h"

extern "C" {

OSTREL_EXPORT platform::HRESULT DllGetClassObject(platform::REFCLSID classId, platform::REFIID riid, void** object) {
  try {
    return plenzor::GetClassObject(classId, riid, object);
  } catch (...) {
    return platform::E_UNEXPECTED;
  }
}

OSTREL_EXPORT platform::HRESULT DllCanUnloadNow() { return plenzor::CanUnloadNow(); }

OSTREL_EXPORT platform::HRESULT DllRegisterServer() { return plenzor::RegisterServer(); }

OSTREL_EXPORT platform::HRESULT DllUnregisterServer() { return plenzor::UnregisterServer(); }

}  // extern "C"

namespace {

struct ModuleLifetime {
  ModuleLifetime() {
    try {
      plenzor::LoadPlenzorModule(platform::ModulePathOf(reinterpret_cast<const void*>(&DllGetClassObject)),
                                 platform::ExecutablePath());
    } catch (...) {
      // A module that could not prepare its state offers no class; the
      // host sees CLASS_E_CLASSNOTAVAILABLE.
    }
  }
  // The library stays loaded for the life of the process; its state goes
  // when the process ends.
  ~ModuleLifetime() { plenzor::UnloadPlenzorModule(); }
};

const ModuleLifetime lifetime;

}  // namespace
