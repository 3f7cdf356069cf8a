/*
 * Keeps each timer in two places: the list owns every timer made since the last release, while the
 * stack holds plain pointers to the open ones, the innermost at index depth_.
 */
#include "lookup/step_timer.h"

#include <atomic>

#include "support/stopwatch.h"

namespace {

std::atomic<bool> stepTiming{false};

}  // namespace

void SetStepTiming(bool on) { stepTiming.store(on); }
bool StepTimingOn() { return stepTiming.load(); }

StepTimer::StepTimer() = default;
StepTimer::~StepTimer() = default;

void StepTimer::Start(const char* name) {
  if (!StepTimingOn() || depth_ >= kMostOpenTimers) return;
  auto timer = std::make_unique<SWTIMER>(name == nullptr ? "" : name);
  SWTIMER* made = timer.get();
  if (depth_ > 0) stack_[static_cast<std::size_t>(depth_)]->AddChild(made);
  timers_.push_back(std::move(timer));
  // The depth goes up before the store, so the first timer lands in slot 1 and the 36th in slot
  // 36.
  ++depth_;
  stack_[static_cast<std::size_t>(depth_)] = made;
}

void StepTimer::Stop() {
  if (!StepTimingOn() || depth_ == 0) return;
  SWTIMER* innermost = stack_[static_cast<std::size_t>(depth_)];
  --depth_;
  innermost->Stop();
}

void StepTimer::Release() {
  depth_ = 0;
  stack_.fill(nullptr);
  timers_.clear();
}
