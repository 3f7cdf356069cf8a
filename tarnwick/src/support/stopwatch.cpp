/*
 * Measures a step by taking wall and thread processor time at construction and again at each Stop,
 * which overwrites the earlier stop. Links between timers are plain pointers that no destructor
 * clears, so linked timers must outlive any walk of the tree.
 */
#include "support/stopwatch.h"

#include <sys/resource.h>
#include <time.h>

namespace {

constexpr std::uint64_t kMicrosecondsPerSecond = 1000000;

// The calling thread's user-mode processor time in 100-nanosecond units.
std::uint64_t ThreadUserTime() {
  struct rusage usage {};
  if (::getrusage(RUSAGE_THREAD, &usage) != 0) return 0;
  // Microseconds times 10: 1 second and 5 microseconds give 10000050.
  return static_cast<std::uint64_t>(usage.ru_utime.tv_sec) * kMicrosecondsPerSecond * 10 +
         static_cast<std::uint64_t>(usage.ru_utime.tv_usec) * 10;
}

}  // namespace

std::uint64_t HighResolutionNow() {
  struct timespec now {};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  // Nanoseconds are cut, not rounded: 2 s and 1500 ns give 2000001.
  return static_cast<std::uint64_t>(now.tv_sec) * kMicrosecondsPerSecond +
         static_cast<std::uint64_t>(now.tv_nsec) / 1000;
}

SWTIMER::SWTIMER(const char* name) : name_(name == nullptr ? "" : name) {
  start_ = HighResolutionNow();
  startUserTime_ = ThreadUserTime();
  Stop();
}

void SWTIMER::Stop() {
  stop_ = HighResolutionNow();
  stopUserTime_ = ThreadUserTime();
}

void SWTIMER::AddChild(SWTIMER* child) {
  if (child == nullptr || child == this || child->parent_ != nullptr) return;
  if (firstChild_ == nullptr) {
    firstChild_ = child;
  } else {
    // Set whenever firstChild_ is, since both are filled in the same call.
    SWTIMER* end = lastChild_;
    while (end->nextSibling_ != nullptr) end = end->nextSibling_;
    end->nextSibling_ = child;
  }
  lastChild_ = child;
  child->parent_ = this;
}
