#include "support/timed_process_mutex.h"

#include <chrono>
#include <cstdint>
#include <mutex>

#include "platform/process.h"

TimedProcessMutex::TimedProcessMutex(std::uint32_t timeoutMs, const char* name, bool acquireNow)
    : timeoutMs_(timeoutMs), name_(name == nullptr ? "" : name) {
  if (acquireNow) Acquire();
}

std::chrono::steady_clock::time_point TimedProcessMutex::MakeDeadline(std::uint32_t timeoutMs) {
  return std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
}

// The thread's id is asked before the state's lock is taken: the ask is a
// system call, and the lock is held only for the state itself.
bool TimedProcessMutex::Acquire() {
  const std::uint32_t self = platform::ThreadId();
  const auto deadline = MakeDeadline(timeoutMs_);
  std::unique_lock<std::mutex> lock(state_);
  if (!freed_.wait_until(lock, deadline, [this] { return !held_; })) return false;
  held_ = true;
  owner_ = self;
  return true;
}

bool TimedProcessMutex::Release() {
  const std::uint32_t self = platform::ThreadId();
  {
    const std::lock_guard<std::mutex> lock(state_);
    if (!held_ || owner_ != self) return false;
    held_ = false;
  }
  freed_.notify_one();
  return true;
}

std::uint32_t TimedProcessMutex::Owner() const {
  const std::lock_guard<std::mutex> lock(state_);
  return owner_;
}
