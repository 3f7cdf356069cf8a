#pragma once
// A block of memory for an image read whole into memory. From 2 MiB up the
// block is an anonymous private mapping advised for transparent huge pages,
// so that it faults in a few large pages instead of thousands of small ones
// and goes back to the system when it is freed; a smaller block comes from
// the heap. Its bytes are undefined until written.

#include <cstddef>
#include <cstdint>

namespace platform {

class LargeBlock {
 public:
  // The size from which blocks are mapped (one huge page).
  static constexpr std::size_t kMappedFrom = std::size_t{2} << 20;

  LargeBlock() = default;
  // A block of bytes (at least 1); none (get() null) when no memory is had.
  explicit LargeBlock(std::size_t bytes);
  ~LargeBlock();
  LargeBlock(const LargeBlock&) = delete;
  LargeBlock& operator=(const LargeBlock&) = delete;
  LargeBlock(LargeBlock&& other) noexcept;
  LargeBlock& operator=(LargeBlock&& other) noexcept;

  std::uint8_t* get() const { return bytes_; }
  std::size_t size() const { return size_; }
  explicit operator bool() const { return bytes_ != nullptr; }

 private:
  void Free() noexcept;

  std::uint8_t* bytes_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace platform
