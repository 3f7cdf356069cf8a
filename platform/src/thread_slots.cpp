#include "platform/thread_slots.h"

#include <mutex>
#include <new>
#include <set>
#include <vector>

namespace platform {

// Every live entry of every key, with the lock that guards the entries and
// the keys' state. A thread that ends may be handed an entry its key has
// released already (the key is deleted while the thread ends); it looks its
// entry up here before it reads it. The registry is built on first use and
// never destroyed, so a thread that ends while the process ends finds it.
struct ThreadSlotKey::Registry {
  std::mutex lock;
  std::set<Entry*> entries;
};

ThreadSlotKey::Registry& ThreadSlotKey::TheRegistry() {
  alignas(Registry) static unsigned char storage[sizeof(Registry)];
  static Registry* const registry = new (storage) Registry();
  return *registry;
}

ThreadSlotKey::ThreadSlotKey(Release release) : release_(release) {
  TheRegistry();  // built before any thread can end with an entry
  hasKey_ = pthread_key_create(&key_, &ThreadEnded) == 0;
}

ThreadSlotKey::~ThreadSlotKey() { ReleaseAll(); }

void* ThreadSlotKey::Get() const {
  if (!hasKey_) return nullptr;
  auto* entry = static_cast<Entry*>(pthread_getspecific(key_));
  return entry == nullptr ? nullptr : entry->object;
}

bool ThreadSlotKey::Set(void* object) {
  auto entry = std::make_unique<Entry>(Entry{release_, object, pthread_self(), this});
  Registry& registry = TheRegistry();
  std::lock_guard<std::mutex> hold(registry.lock);
  if (!hasKey_) return false;
  registry.entries.insert(entry.get());
  if (pthread_setspecific(key_, entry.get()) != 0) {
    registry.entries.erase(entry.get());
    return false;
  }
  entry.release();
  return true;
}

void ThreadSlotKey::ReleaseAll() {
  std::vector<Entry*> own;
  {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> hold(registry.lock);
    for (auto it = registry.entries.begin(); it != registry.entries.end();) {
      if ((*it)->key == this) {
        own.push_back(*it);
        it = registry.entries.erase(it);
      } else {
        ++it;
      }
    }
    // Threads that end from now on find no destructor to run, or find
    // their entry gone from the registry.
    if (hasKey_) pthread_key_delete(key_);
    hasKey_ = false;
  }
  for (Entry* entry : own) {
    entry->release(entry->object);
    delete entry;
  }
}

void ThreadSlotKey::ThreadEnded(void* value) {
  auto* entry = static_cast<Entry*>(value);
  Registry& registry = TheRegistry();
  std::lock_guard<std::mutex> hold(registry.lock);
  auto found = registry.entries.find(entry);
  // Gone: its key released it (and the memory may hold another entry by
  // now, which belongs to the thread that made it).
  if (found == registry.entries.end() || !pthread_equal((*found)->thread, pthread_self())) return;
  registry.entries.erase(found);
  // Released under the lock, so that a ReleaseAll that returns leaves no
  // object of its key behind.
  entry->release(entry->object);
  delete entry;
}

}  // namespace platform
