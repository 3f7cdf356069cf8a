#include "platform/thread_slots.h"

namespace platform {

ThreadSlotKey::ThreadSlotKey(Release release) : release_(release) {
  hasKey_ = pthread_key_create(&key_, &ThreadEnded) == 0;
}

ThreadSlotKey::~ThreadSlotKey() { ReleaseAll(); }

void* ThreadSlotKey::Get() const {
  if (!hasKey_) return nullptr;
  auto* entry = static_cast<Entry*>(pthread_getspecific(key_));
  return entry == nullptr ? nullptr : entry->object;
}

bool ThreadSlotKey::Set(void* object) {
  auto entry = std::make_unique<Entry>(Entry{this, object});
  std::lock_guard<std::mutex> hold(lock_);
  if (!hasKey_) return false;
  entries_.insert(entry.get());
  if (pthread_setspecific(key_, entry.get()) != 0) {
    entries_.erase(entry.get());
    return false;
  }
  entry.release();
  return true;
}

void ThreadSlotKey::ReleaseAll() {
  std::set<Entry*> all;
  {
    std::lock_guard<std::mutex> hold(lock_);
    all.swap(entries_);
    // Threads that end from now on find no destructor to run.
    if (hasKey_) pthread_key_delete(key_);
    hasKey_ = false;
  }
  for (Entry* entry : all) {
    release_(entry->object);
    delete entry;
  }
}

void ThreadSlotKey::ThreadEnded(void* entry) {
  auto* own = static_cast<Entry*>(entry);
  own->owner->Forget(own);
}

void ThreadSlotKey::Forget(Entry* entry) {
  {
    std::lock_guard<std::mutex> hold(lock_);
    // Released already by ReleaseAll.
    if (entries_.erase(entry) == 0) return;
  }
  release_(entry->object);
  delete entry;
}

}  // namespace platform
