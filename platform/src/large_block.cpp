/*
 * Owns one block of bytes, taken from new[] when small and from huge-page-aligned memory from
 * kHugeFrom up. Ownership moves but is not shared, and a moved-from or failed block is null with
 * size 0.
 */
#include "platform/large_block.h"

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <new>
#include <utility>

namespace platform {
namespace {

// A block on a huge page boundary, its whole huge pages advised as such.
std::uint8_t* AlignedBlock(std::size_t bytes) {
  if (bytes > std::numeric_limits<std::size_t>::max() - LargeBlock::kHugeFrom) return nullptr;
  void* at = nullptr;
  if (::posix_memalign(&at, LargeBlock::kHugeFrom, bytes) != 0) return nullptr;
  // Only advice: a kernel without huge pages gives small ones.
  ::madvise(at, bytes / LargeBlock::kHugeFrom * LargeBlock::kHugeFrom, MADV_HUGEPAGE);
  return static_cast<std::uint8_t*>(at);
}

}  // namespace

// Zero bytes become one, so a null pointer can only mean that the allocation failed.
LargeBlock::LargeBlock(std::size_t bytes) : size_(bytes == 0 ? 1 : bytes) {
  bytes_ = size_ >= kHugeFrom ? AlignedBlock(size_) : new (std::nothrow) std::uint8_t[size_];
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
  // The size selects the matching release, so size_ must stay as it was at allocation.
  if (size_ >= kHugeFrom) {
    std::free(bytes_);
  } else {
    delete[] bytes_;
  }
  bytes_ = nullptr;
  size_ = 0;
}

}  // namespace platform
