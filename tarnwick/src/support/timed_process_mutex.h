#pragma once
// The lock of the block caches: every acquisition waits at most a fixed
// time-out, the thread that acquired it last is remembered, and only that
// thread, while it holds the lock, may release it. All users are threads of
// this process, so the lock is the object's own: a name given at creation is
// kept for the reader but shares the lock with no other object.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>

class TimedProcessMutex {
 public:
  // The owner before the first acquisition.
  static constexpr std::uint32_t kNoOwner = 0xFFFFFFFFu;

  // With acquireNow the creating thread acquires at once (the outcome is
  // not reported; Owner tells it).
  TimedProcessMutex(std::uint32_t timeoutMs, const char* name, bool acquireNow);
  TimedProcessMutex(const TimedProcessMutex&) = delete;
  TimedProcessMutex& operator=(const TimedProcessMutex&) = delete;

  // True when the lock was had within the time-out.
  bool Acquire();
  // True when the calling thread acquired the lock last and still holds it;
  // a thread that released it already, or never had it, answers false and
  // leaves the lock as it is.
  bool Release();

  // The deadline of an acquisition that starts now (a monotonic clock).
  static std::chrono::steady_clock::time_point MakeDeadline(std::uint32_t timeoutMs);

  // The thread that acquired last (kept after its release).
  std::uint32_t Owner() const;
  std::uint32_t Timeout() const { return timeoutMs_; }
  const std::string& Name() const { return name_; }

 private:
  mutable std::mutex state_;
  std::condition_variable freed_;
  bool held_ = false;
  std::uint32_t owner_ = kNoOwner;
  const std::uint32_t timeoutMs_;
  const std::string name_;
};
