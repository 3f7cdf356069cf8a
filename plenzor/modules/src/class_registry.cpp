/*
 * Keeps a process-wide list of classes that can be found by name, ignoring ASCII case. One lock
 * guards both adding and searching, and entries are never removed, so a pointer from GetClass
 * stays valid after the lock is released.
 */
#include "plenzor/modules/class_registry.h"

#include <mutex>
#include <deque>

#include "platform/text.h"

namespace plenzor::shared {

namespace {

struct ClassRegistry {
  std::mutex lock;
  std::deque<TPersistentClass> classes;  // grows without moving what GetClass gave
};

ClassRegistry& Registry() {
  static ClassRegistry registry;
  return registry;
}

const TPersistentClass* FindRegistered(const std::deque<TPersistentClass>& classes, const std::string& name) {
  for (const TPersistentClass& known : classes) {
    if (platform::EqualsNoCaseAscii(known.name, name)) return &known;
  }
  return nullptr;
}

}  // namespace

bool RegisterClass(const TPersistentClass& persistentClass) {
  ClassRegistry& registry = Registry();
  const std::lock_guard<std::mutex> hold(registry.lock);
  if (const TPersistentClass* known = FindRegistered(registry.classes, persistentClass.name)) {
    // A repeated name succeeds only with the same make function; the first entry stays either way.
    return known->make == persistentClass.make;
  }
  registry.classes.push_back(persistentClass);
  return true;
}

const TPersistentClass* GetClass(const std::string& name) {
  ClassRegistry& registry = Registry();
  const std::lock_guard<std::mutex> hold(registry.lock);
  return FindRegistered(registry.classes, name);
}

}  // namespace plenzor::shared
