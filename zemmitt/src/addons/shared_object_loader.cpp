// Loading of the outside modules through the dynamic linker.
#include "addons/shared_object_loader.h"

#include <dlfcn.h>

#include <cstring>

namespace zemmitt {

void* load_module(const char* path) {
  if (path == nullptr || std::strchr(path, '/') == nullptr) return nullptr;
  return ::dlopen(path, RTLD_NOW | RTLD_LOCAL);
}

void* bind_entry(void* module, const char* name) {
  if (module == nullptr || name == nullptr) return nullptr;
  return ::dlsym(module, name);
}

void free_module(void* module) {
  if (module != nullptr) ::dlclose(module);
}

}  // namespace zemmitt
