#pragma once
// The class library's registry of persistent classes: a class registered by
// its name can be found again by that name (ASCII case ignored) and makes
// new objects of its kind. Registrations last for the process; unloading a
// module leaves its classes registered.

#include <memory>
#include <string>

#include "plenzor/modules/string_list.h"

namespace plenzor::shared {

// Base of the classes that can be registered and made by name.
class TPersistent : public TObject {};

struct TPersistentClass {
  const char* name;
  std::unique_ptr<TPersistent> (*make)();
};

// Registers the class under its name. A name already registered keeps its
// class: registering the same class again changes nothing (true), another
// class of that name is refused (false).
bool RegisterClass(const TPersistentClass& persistentClass);
// The class registered under the name, or null.
const TPersistentClass* GetClass(const std::string& name);

}  // namespace plenzor::shared
