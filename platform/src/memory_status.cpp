/*
 * Reports the physical memory available, read afresh from the kernel on each call, or a fixed
 * figure while one is set.
 */
#include "platform/memory_status.h"

#include <atomic>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

namespace platform {

namespace {

std::atomic<bool> memoryFixed{false};
std::atomic<std::uint64_t> fixedMemory{0};

// The kernel's estimate, in bytes, from its "MemAvailable: <n> kB" line.
std::uint64_t KernelAvailableMemory() {
  std::ifstream info("/proc/meminfo");
  std::string line;
  while (std::getline(info, line)) {
    std::istringstream words(line);
    std::string name;
    std::uint64_t kilobytes = 0;
    if (words >> name >> kilobytes && name == "MemAvailable:") return kilobytes * 1024;
  }
  return 0;
}

}  // namespace

std::uint64_t AvailablePhysicalMemory() {
  if (memoryFixed.load()) return fixedMemory.load();
  return KernelAvailableMemory();
}

void SetAvailablePhysicalMemory(std::uint64_t bytes) {
  // The figure is stored before the flag, so a reader that sees the flag set also finds the
  // figure.
  fixedMemory.store(bytes);
  memoryFixed.store(true);
}

void ClearAvailablePhysicalMemory() { memoryFixed.store(false); }

}  // namespace platform
