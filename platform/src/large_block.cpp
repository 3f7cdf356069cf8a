#include "platform/large_block.h"

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <new>
#include <utility>

namespace platform {
namespace {

// A mapping spans whole huge pages, so that the kernel places it on a huge
// page boundary.
std::size_t MappedLength(std::size_t bytes) {
  return (bytes + LargeBlock::kMappedFrom - 1) / LargeBlock::kMappedFrom * LargeBlock::kMappedFrom;
}

std::uint8_t* MapBlock(std::size_t bytes) {
  if (bytes > std::numeric_limits<std::size_t>::max() - LargeBlock::kMappedFrom) return nullptr;
  const std::size_t length = MappedLength(bytes);
  void* at = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (at == MAP_FAILED) return nullptr;
  // Only advice: a kernel without huge pages maps small ones.
  ::madvise(at, length, MADV_HUGEPAGE);
  return static_cast<std::uint8_t*>(at);
}

}  // namespace

LargeBlock::LargeBlock(std::size_t bytes) : size_(bytes == 0 ? 1 : bytes) {
  bytes_ = size_ >= kMappedFrom ? MapBlock(size_) : new (std::nothrow) std::uint8_t[size_];
  if (bytes_ == nullptr) size_ = 0;
}

LargeBlock::~LargeBlock() { Free(); }

LargeBlock::LargeBlock(LargeBlock&& other) noexcept
    : bytes_(std::exchange(other.bytes_, nullptr)), size_(std::exchange(other.size_, 0)) {}

LargeBlock& LargeBlock::operator=(LargeBlock&& other) noexcept {
  if (this != &other) {
    Free();
    bytes_ = std::exchange(other.bytes_, nullptr);
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

void LargeBlock::Free() noexcept {
  if (bytes_ == nullptr) return;
  if (size_ >= kMappedFrom) {
    ::munmap(bytes_, MappedLength(size_));
  } else {
    delete[] bytes_;
  }
  bytes_ = nullptr;
  size_ = 0;
}

}  // namespace platform
