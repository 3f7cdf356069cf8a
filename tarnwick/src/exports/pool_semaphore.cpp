/*
 * Guards one count of free units with a mutex; Release wakes a waiting Acquire.
 */
#include "exports/pool_semaphore.h"

void PoolSemaphore::Release() {
  {
    const std::lock_guard<std::mutex> hold(mutex_);
    if (units_ < kMaximumUnits) ++units_;
  }
  released_.notify_one();
}

void PoolSemaphore::Acquire() {
  std::unique_lock<std::mutex> hold(mutex_);
  // Rechecked on every wake, since TryAcquire or WithdrawAll may have taken the unit first.
  released_.wait(hold, [this] { return units_ > 0; });
  --units_;
}

bool PoolSemaphore::TryAcquire() {
  const std::lock_guard<std::mutex> hold(mutex_);
  if (units_ <= 0) return false;
  --units_;
  return true;
}

void PoolSemaphore::WithdrawAll() {
  const std::lock_guard<std::mutex> hold(mutex_);
  // Threads waiting in Acquire stay asleep until a later Release.
  units_ = 0;
}

std::int64_t PoolSemaphore::Units() {
  const std::lock_guard<std::mutex> hold(mutex_);
  return units_;
}
