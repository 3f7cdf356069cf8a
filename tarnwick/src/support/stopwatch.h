#pragma once
// A named stopwatch of one processing step: wall time in microseconds of a
// monotonic clock, and the user-mode processor time of the thread that uses
// it (in 100-nanosecond units). Timers link into a tree of a step and its
// sub-steps; a timer does not own its children. A timer is started, stopped
// and linked by one thread.

#include <cstdint>
#include <string>

class SWTIMER {
 public:
  // Starts the timer; its stop is taken right after, so a fresh timer shows
  // (near) zero elapsed time.
  explicit SWTIMER(const char* name);
  SWTIMER(const SWTIMER&) = delete;
  SWTIMER& operator=(const SWTIMER&) = delete;
  virtual ~SWTIMER() = default;

  void Stop();
  // Makes the child the last of this timer's children. A child that already
  // has a parent (or this timer itself) is not linked again.
  void AddChild(SWTIMER* child);

  std::uint64_t ElapsedMicroseconds() const { return stop_ - start_; }
  std::uint64_t UserTime100ns() const { return stopUserTime_ - startUserTime_; }
  const std::string& Name() const { return name_; }
  SWTIMER* Parent() const { return parent_; }
  SWTIMER* FirstChild() const { return firstChild_; }
  SWTIMER* LastChild() const { return lastChild_; }
  SWTIMER* NextSibling() const { return nextSibling_; }

 private:
  std::uint64_t start_ = 0;
  std::uint64_t stop_ = 0;
  std::uint64_t startUserTime_ = 0;
  std::uint64_t stopUserTime_ = 0;
  std::string name_;
  SWTIMER* parent_ = nullptr;
  SWTIMER* firstChild_ = nullptr;
  SWTIMER* lastChild_ = nullptr;
  SWTIMER* nextSibling_ = nullptr;
};

// Microseconds of the monotonic clock.
std::uint64_t HighResolutionNow();
