#pragma once
// The allocations of a thread, counted by the program's global operator new,
// which a program replaces by calling ThreadAllocations (the replacement
// lives beside it and is linked in with it): the benchmarks print them per
// address or block. Counting costs next to nothing (plain per-thread
// counters), so timed loops can be counted too.

#include <cstdint>

namespace testkit {

struct AllocationCounts {
  std::uint64_t count = 0;
  std::uint64_t bytes = 0;
};

// The allocations this thread made so far through operator new.
AllocationCounts ThreadAllocations();

}  // namespace testkit
