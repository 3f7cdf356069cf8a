#pragma once
// Allocation failures on request, for code that must survive std::bad_alloc.

#include <cstddef>

namespace plenzor_test {

// The next allocation of exactly `size` bytes through operator new throws
// std::bad_alloc; the others go on as usual.
void FailNextAllocationOf(std::size_t size);

}  // namespace plenzor_test
