#pragma once
// The step timer of one lookup: while step timing is on, each timed step of
// the lookup opens a named stopwatch inside the innermost open one, and
// closes it when the step ends. The timers of every lookup since the last
// release are kept, oldest first, for the caller's timing report.

#include <array>
#include <cstdint>
#include <list>
#include <memory>

class SWTIMER;

// The process-wide step-timing switch, off at load.
void SetStepTiming(bool on);
bool StepTimingOn();

class StepTimer {
 public:
  // One slot more than the deepest nesting: slot 0 stays empty.
  static constexpr int kTimerSlots = 37;
  static constexpr int kMostOpenTimers = kTimerSlots - 1;

  // Opens the named step's timer and stops it on every way out of the
  // scope.
  class Scope {
   public:
    Scope(StepTimer& timer, const char* name) : timer_(timer) { timer_.Start(name); }
    ~Scope() { timer_.Stop(); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    StepTimer& timer_;
  };

  StepTimer();
  ~StepTimer();
  StepTimer(const StepTimer&) = delete;
  StepTimer& operator=(const StepTimer&) = delete;

  // Opens a timer of the step inside the innermost open one; nothing while
  // timing is off or the deepest nesting is open.
  void Start(const char* name);
  // Stops the innermost open timer; nothing while timing is off or no
  // timer is open.
  void Stop();

  std::int32_t Depth() const { return depth_; }
  // Every timer made since the last release, oldest first.
  const std::list<std::unique_ptr<SWTIMER>>& Timers() const { return timers_; }
  // Gives up the collected timers and the open stack.
  void Release();
  // What a new lookup does while timing is on: no step is open.
  void ResetDepth() { depth_ = 0; }

 private:
  std::int32_t depth_ = 0;
  std::array<SWTIMER*, kTimerSlots> stack_{};
  std::list<std::unique_ptr<SWTIMER>> timers_;
};
