#pragma once
// How much physical memory the system could give now, as a program asks
// before it reads a whole file into memory. Tests may fix the figure.

#include <cstdint>

namespace platform {

// Bytes of physical memory available without swapping: the kernel's
// MemAvailable figure (0 when it cannot be read), or the figure a test set.
std::uint64_t AvailablePhysicalMemory();

// Fixes the figure until ClearAvailablePhysicalMemory.
void SetAvailablePhysicalMemory(std::uint64_t bytes);
void ClearAvailablePhysicalMemory();

}  // namespace platform
