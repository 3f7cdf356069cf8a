#pragma once
// A block of memory for an image read whole into memory. From 2 MiB up the
// block starts on a huge page boundary and its whole huge pages are advised
// for transparent huge pages: memory the heap takes fresh from the system
// then faults in a few large pages instead of thousands of small ones
// (memory the heap already holds is used as it is). Its bytes are undefined
// until written.

#include <cstddef>
#include <cstdint>

namespace platform {

class LargeBlock {
 public:
  // The size from which blocks are aligned and advised (one huge page).
  static constexpr std::size_t kHugeFrom = std::size_t{2} << 20;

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
