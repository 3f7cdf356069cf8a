// The registry of interfaces and types the declaration modules fill.
#include <vector>

#include "plenzor/webservices/services.h"

namespace plenzor::ws {
namespace {

struct RegistryEntries {
  std::vector<InterfaceRegistration> interfaces;
  std::vector<const TypeEntry*> types;
};

// A function-local static is built on first use, so the registry exists even when called during
// static initialisation.
RegistryEntries& DeclarationRegistry() {
  static RegistryEntries registry;
  return registry;
}

bool AlreadyRegistered(const Interface& service) {
  for (const InterfaceRegistration& entry : DeclarationRegistry().interfaces)
    if (entry.service == &service) return true;
  return false;
}

void RegisterOneModule(const Interface& service) {
  RegistryEntries& registry = DeclarationRegistry();
  // Stores addresses only; the service and its type table must outlive the registration.
  registry.interfaces.push_back({&service, service.DefaultSoapAction()});
  for (const TypeEntry& type : service.types) registry.types.push_back(&type);
}

}  // namespace

// Repeated calls add nothing, because services already present are skipped.
void RegisterServiceModules() {
  for (const Interface* service : Services())
    if (!AlreadyRegistered(*service)) RegisterOneModule(*service);
}

// Swapping with empty vectors also releases their memory, which clear() need not do. Spans
// obtained earlier become invalid.
void UnregisterServiceModules() {
  RegistryEntries& registry = DeclarationRegistry();
  std::vector<InterfaceRegistration>().swap(registry.interfaces);
  std::vector<const TypeEntry*>().swap(registry.types);
}

// Both views refer to the live vectors, so fetch them again after registering or unregistering.
std::span<const InterfaceRegistration> RegisteredInterfaces() { return DeclarationRegistry().interfaces; }
std::span<const TypeEntry* const> RegisteredTypes() { return DeclarationRegistry().types; }

}  // namespace plenzor::ws
