#pragma once
// A scoped guard over a process-wide recursive mutex chosen by name. The
// first guard of a name makes the mutex; every guard finds it by name in
// the named-lock table, which has a lock of its own, so guards of one name
// may be made on several threads at once. A guard finds its mutex once, when
// made, and keeps it. The guard does not acquire when made; it releases on
// destruction what it still holds. A thread that holds the mutex may take it
// again through further guards of the same name.

#include <memory>
#include <string_view>

namespace ncla {

// The mutex of one name (defined where the table is).
class NamedMutex;

class NamedLock {
 public:
  explicit NamedLock(std::string_view name);
  ~NamedLock();
  NamedLock(const NamedLock&) = delete;
  NamedLock& operator=(const NamedLock&) = delete;

  // Waits for the mutex; true when it is held.
  bool Acquire();
  // Releases the mutex when this guard holds it.
  void Release();
  bool Held() const { return held_; }

 private:
  std::shared_ptr<NamedMutex> mutex_;
  bool held_ = false;
};

// Makes the named-lock table now. Whatever is registered to run at exit
// after this call finds the table still there.
void MakeNamedLockTable();

}  // namespace ncla
