/*
 * Every replaced operator new form ends in one helper that counts the request for the calling
 * thread and then allocates; the throwing forms turn its null into std::bad_alloc. Every operator
 * delete form ends in free and leaves the counts alone, so they are running totals, not live
 * memory.
 */
#include "testing/counted_allocations.h"

#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

thread_local testkit::AllocationCounts threadAllocations;

void* CountedAllocation(std::size_t size, std::size_t alignment) {
  // Counted before the allocation is tried, so a failed request counts too; new of 0 bytes adds 1
  // to count and 0 to bytes.
  ++threadAllocations.count;
  threadAllocations.bytes += size;
  // malloc(0) may return null, which the throwing forms would take for failure.
  if (size == 0) size = 1;
  void* memory = nullptr;
  if (alignment <= alignof(std::max_align_t)) {
    memory = std::malloc(size);
  } else if (posix_memalign(&memory, alignment, size) != 0) {
    // posix_memalign may leave the pointer undefined on failure.
    memory = nullptr;
  }
  return memory;
}

// Out of line, so the compiler does not pair the inlined free with a new.
[[gnu::noinline]] void CountedRelease(void* memory) noexcept { std::free(memory); }

}  // namespace

namespace testkit {

// Returned as a copy: subtract an earlier one to count a stretch of code.
AllocationCounts ThreadAllocations() { return threadAllocations; }

}  // namespace testkit

void* operator new(std::size_t size) {
  if (void* memory = CountedAllocation(size, 0)) return memory;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, std::align_val_t alignment) {
  if (void* memory = CountedAllocation(size, static_cast<std::size_t>(alignment))) return memory;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t alignment) { return operator new(size, alignment); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return CountedAllocation(size, 0); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return CountedAllocation(size, 0); }
void operator delete(void* memory) noexcept { CountedRelease(memory); }
void operator delete[](void* memory) noexcept { CountedRelease(memory); }
void operator delete(void* memory, std::size_t) noexcept { CountedRelease(memory); }
void operator delete[](void* memory, std::size_t) noexcept { CountedRelease(memory); }
// free also takes posix_memalign's memory, so alignment is not needed here.
void operator delete(void* memory, std::align_val_t) noexcept { CountedRelease(memory); }
void operator delete[](void* memory, std::align_val_t) noexcept { CountedRelease(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { CountedRelease(memory); }
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept { CountedRelease(memory); }
