#pragma once
// A counting semaphore whose units can be read and withdrawn: the free
// lookup interfaces of the pool. Every interface built gives one unit;
// acquiring waits for one.

#include <condition_variable>
#include <cstdint>
#include <mutex>

class PoolSemaphore {
 public:
  static constexpr std::int64_t kMaximumUnits = 2147483647;

  // One unit more; a semaphore at its maximum stays there.
  void Release();
  // Waits for a unit and takes it.
  void Acquire();
  // Takes a unit when one is there; false at once otherwise.
  bool TryAcquire();
  // Takes every unit there is.
  void WithdrawAll();
  std::int64_t Units();

 private:
  std::mutex mutex_;
  std::condition_variable released_;
  std::int64_t units_ = 0;
};
