#pragma once
// Named counters in the order they were registered, each reached through a
// handle (its index and its owner); every change notifies the observers.
// The counters' lock is held across a change and its notification (the
// counters' lock first, then the subject's).

#include <ace/Recursive_Thread_Mutex.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "support/subject.h"

class MonitorCounts;

// A counter's handle; an unbound one has index 0 and no owner.
struct CounterHandle {
  CounterHandle() = default;
  CounterHandle(MonitorCounts* owner, std::int32_t index) : index(index), owner(owner) {}
  std::int32_t index = 0;
  MonitorCounts* owner = nullptr;
};

struct CounterEntry {
  std::string name;
  std::int32_t count = 0;
  // Given at registration and kept as it is.
  std::int32_t tag = 0;
};

class MonitorCounts : public SUBJECT {
 public:
  MonitorCounts();
  ~MonitorCounts() override = default;

  // The handle of the counter of that name, added (with the tag) when there
  // is none; a counter found keeps its first tag.
  virtual CounterHandle Register(const std::string& name, std::int32_t tag);
  // Adds the amount (1 for an amount of 0) to the counter at the index; an
  // index outside the counters changes nothing. Notifies either way.
  virtual void Increment(std::int32_t index, std::int32_t amount);
  // Sets every count to 0, then notifies.
  virtual void Reset();
  // The counters as they stand.
  std::vector<CounterEntry> Counters() const;

 private:
  mutable ACE_Recursive_Thread_Mutex lock_;
  std::vector<CounterEntry> counters_;
};

// The process's counters, and the three handles that start unbound.
extern MonitorCounts ProcessMonitorCounts;
extern CounterHandle ProcessCounterHandles[3];
