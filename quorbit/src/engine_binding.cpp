/*
 * Locates the folder of the bridge's own library, opens the two engine libraries from there and
 * looks up their entry points. Failures are not reported here: a missing folder, library or name
 * simply ends as a null pointer in the EngineBinding.
 */
#include "engine_binding.h"

#include <dlfcn.h>

#include "platform/process.h"

namespace quorbit {
namespace {

// Marks the bridge's own module for the lookup of its file name.
const char bridgeModuleMark = 0;

void* OpenBeside(const std::string& folder, const char* fileName) {
  if (folder.empty()) return nullptr;
  std::string path = folder;
  if (path.back() != '/') path += '/';
  path += fileName;
  // RTLD_NOW makes an unresolved function fail here, as a null handle, instead of at its first
  // call.
  return ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

template <typename Entry>
Entry Lookup(void* module, const char* name) {
  // A null handle must not reach dlsym, which can take it as a request to search the whole
  // process.
  if (module == nullptr) return nullptr;
  return reinterpret_cast<Entry>(::dlsym(module, name));
}

}  // namespace

std::string BridgeFolder() {
  std::string path = platform::ModulePathOf(&bridgeModuleMark);
  // Without its own path the bridge finds no engine beside it: the open
  // fails and says so through the last error.
  if (path.empty()) return {};
  auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return {};
  // "/opt/q/lib.so" gives "/opt/q"; for a file directly under the root the slash itself is kept.
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

EngineBinding BindEngines(const std::string& folder) {
  EngineBinding binding;
  binding.tolvaneModule = OpenBeside(folder, kTolvaneFileName);
  binding.createTolvaneSettings = Lookup<CreateSettingsEntry>(binding.tolvaneModule, "CreateTolvaneSettings");
  binding.createTolvaneBatch = Lookup<CreateBatchEntry>(binding.tolvaneModule, "CreateTolvaneBatch");
  binding.createTolvaneBrowser = Lookup<CreateBrowserEntry>(binding.tolvaneModule, "CreateTolvaneBrowser");
  binding.getCassCertifiedVersion = Lookup<CertifiedVersionEntry>(binding.tolvaneModule, "GetCassCertifiedVersion");
  binding.moravexModule = OpenBeside(folder, kMoravexFileName);
  // Both libraries export this name; the module handle decides whose function is bound.
  binding.createMoravexSettings = Lookup<CreateSettingsEntry>(binding.moravexModule, "CreateTolvaneSettings");
  binding.createMoravex = Lookup<CreateMoravexEntry>(binding.moravexModule, "CreateMoravex");
  return binding;
}

void ReleaseEngines(EngineBinding& binding) {
  if (binding.moravexModule != nullptr) ::dlclose(binding.moravexModule);
  if (binding.tolvaneModule != nullptr) ::dlclose(binding.tolvaneModule);
  // Clears the pointers into the closed libraries, so a second call closes nothing twice.
  binding = EngineBinding{};
}

}  // namespace quorbit
