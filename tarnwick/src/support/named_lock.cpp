/*
 * Maps each name to one recursive mutex and lets guards share it. A guard looks its mutex up once
 * through the table, then locks and unlocks without touching the table again.
 */
#include "support/named_lock.h"

#include <ace/Recursive_Thread_Mutex.h>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace ncla {

class NamedMutex {
 public:
  // Recursive, so each guard's acquire needs its own release on the same thread.
  ACE_Recursive_Thread_Mutex mutex;
};

namespace {

using SharedNamedMutex = std::shared_ptr<NamedMutex>;

// The mutexes by name, kept until the library is unloaded, with the lock
// under which names are found and entered.
class NamedLockTable {
 public:
  SharedNamedMutex Find(std::string_view name) {
    // One hold covers both search and insertion, so two threads asking for a new name get the same
    // mutex.
    const std::lock_guard<std::mutex> hold(lock_);
    const auto found = mutexes_.find(name);
    if (found != mutexes_.end()) return found->second;
    return mutexes_.emplace(std::string(name), std::make_shared<NamedMutex>()).first->second;
  }

 private:
  std::mutex lock_;
  std::map<std::string, SharedNamedMutex, std::less<>> mutexes_;
};

NamedLockTable& NamedLockRegistry() {
  static NamedLockTable table;
  return table;
}

}  // namespace

void MakeNamedLockTable() { static_cast<void>(NamedLockRegistry()); }

NamedLock::NamedLock(std::string_view name) : mutex_(NamedLockRegistry().Find(name)) {}

NamedLock::~NamedLock() { Release(); }

bool NamedLock::Acquire() {
  // A second call takes no further level, so one Release is enough.
  if (held_) return true;
  if (mutex_->mutex.acquire() != 0) return false;
  held_ = true;
  return true;
}

void NamedLock::Release() {
  if (!held_) return;
  mutex_->mutex.release();
  held_ = false;
}

}  // namespace ncla
