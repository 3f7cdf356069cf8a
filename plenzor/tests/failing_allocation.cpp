#include "failing_allocation.h"

#include <dlfcn.h>

#include <atomic>
#include <new>

namespace {

std::atomic<std::size_t> failingSize{0};

using Allocate = void* (*)(std::size_t);

// The operator new this one stands in front of (the sanitizer's or the
// library's), so that its own operator delete still matches.
Allocate NextOperatorNew() {
  static const Allocate next = reinterpret_cast<Allocate>(dlsym(RTLD_NEXT, "_Znwm"));
  return next;
}

}  // namespace

namespace plenzor_test {

void FailNextAllocationOf(std::size_t size) { failingSize.store(size); }

}  // namespace plenzor_test

void* operator new(std::size_t size) {
  std::size_t expected = size;
  if (size != 0 && failingSize.compare_exchange_strong(expected, 0)) throw std::bad_alloc();
  return NextOperatorNew()(size);
}
