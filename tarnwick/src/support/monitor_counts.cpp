/*
 * Keeps a list of named counters behind one recursive lock. Register hands out an index, Increment
 * uses that index, and Counters returns a copy made under the lock. Entries are not removed, so an
 * index stays good. Registering a counter does not notify.
 */
#include "support/monitor_counts.h"

#include <ace/Guard_T.h>

namespace {

// Room set aside up front, not a limit: the list may grow past it.
constexpr std::size_t kReservedCounters = 256;

}  // namespace

MonitorCounts ProcessMonitorCounts;
CounterHandle ProcessCounterHandles[3];

MonitorCounts::MonitorCounts() { counters_.reserve(kReservedCounters); }

CounterHandle MonitorCounts::Register(const std::string& name, std::int32_t tag) {
  ACE_Guard<ACE_Recursive_Thread_Mutex> hold(lock_);
  for (std::size_t i = 0; i < counters_.size(); ++i) {
    if (counters_[i].name == name) return CounterHandle(this, static_cast<std::int32_t>(i));
  }
  counters_.push_back(CounterEntry{name, 0, tag});
  return CounterHandle(this, static_cast<std::int32_t>(counters_.size() - 1));
}

void MonitorCounts::Increment(std::int32_t index, std::int32_t amount) {
  ACE_Guard<ACE_Recursive_Thread_Mutex> hold(lock_);
  if (index >= 0 && static_cast<std::size_t>(index) < counters_.size()) {
    std::int32_t& count = counters_[static_cast<std::size_t>(index)].count;
    // The sum is made unsigned so that overflow wraps: 2147483647 plus 1 becomes -2147483648.
    count = static_cast<std::int32_t>(static_cast<std::uint32_t>(count) +
                                      static_cast<std::uint32_t>(amount != 0 ? amount : 1));
  }
  // The lock is still held here; being recursive, it lets an observer call Counters() on this
  // thread.
  Notify();
}

void MonitorCounts::Reset() {
  ACE_Guard<ACE_Recursive_Thread_Mutex> hold(lock_);
  for (CounterEntry& counter : counters_) counter.count = 0;
  Notify();
}

std::vector<CounterEntry> MonitorCounts::Counters() const {
  ACE_Guard<ACE_Recursive_Thread_Mutex> hold(lock_);
  return counters_;
}
