#pragma once
// Holds a lock that is only ever tried (TryLock / Unlock) on a second thread
// until the holder goes, so that busy paths are tested deterministically.

#include <atomic>
#include <thread>

namespace testkit {

template <typename Lock>
class LockHolderThread {
 public:
  explicit LockHolderThread(Lock& lock)
      : thread_([this, &lock] {
          taken_ = lock.TryLock();
          ready_ = true;
          while (!release_) std::this_thread::yield();
          if (taken_) lock.Unlock();
        }) {
    while (!ready_) std::this_thread::yield();
  }
  ~LockHolderThread() {
    release_ = true;
    thread_.join();
  }
  LockHolderThread(const LockHolderThread&) = delete;
  LockHolderThread& operator=(const LockHolderThread&) = delete;
  bool Taken() const { return taken_; }

 private:
  std::atomic<bool> ready_{false};
  std::atomic<bool> release_{false};
  bool taken_ = false;
  std::thread thread_;
};

}  // namespace testkit
