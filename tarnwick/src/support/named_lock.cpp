#include "support/named_lock.h"

#include <ace/Recursive_Thread_Mutex.h>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace ncla {

namespace {

using SharedRecursiveMutex = std::shared_ptr<ACE_Recursive_Thread_Mutex>;

// The mutexes by name, kept until the library is unloaded, with the lock
// under which names are found and entered.
class NamedLockTable {
 public:
  SharedRecursiveMutex Find(const std::string& name) {
    const std::lock_guard<std::mutex> hold(lock_);
    SharedRecursiveMutex& entry = mutexes_[name];
    if (!entry) entry = std::make_shared<ACE_Recursive_Thread_Mutex>();
    return entry;
  }

 private:
  std::mutex lock_;
  std::map<std::string, SharedRecursiveMutex, std::less<>> mutexes_;
};

NamedLockTable& NamedLockRegistry() {
  static NamedLockTable table;
  return table;
}

}  // namespace

void MakeNamedLockTable() { static_cast<void>(NamedLockRegistry()); }

NamedLock::NamedLock(std::string_view name) : name_(name) { NamedLockRegistry().Find(name_); }

NamedLock::~NamedLock() { Release(); }

bool NamedLock::Acquire() {
  if (held_) return true;
  if (NamedLockRegistry().Find(name_)->acquire() != 0) return false;
  held_ = true;
  return true;
}

void NamedLock::Release() {
  if (!held_) return;
  NamedLockRegistry().Find(name_)->release();
  held_ = false;
}

}  // namespace ncla
