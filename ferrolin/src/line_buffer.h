#pragma once
// The bytes of lines waiting to be written to a table file. Room added at
// the end is not cleared first, so that a record is formatted straight into
// it; the buffer keeps its room when it is emptied.

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

namespace ferrolin {

class LineBuffer {
 public:
  const char* data() const { return bytes_.get(); }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  // Adds count bytes at the end and answers where they start; what they
  // hold is the caller's to write. Room for `spare` bytes more is kept
  // behind them: they may be written but stay outside the text.
  char* extend(std::size_t count, std::size_t spare = 0) {
    if (capacity_ - size_ < count + spare) grow(size_ + count + spare);
    char* room = bytes_.get() + size_;
    size_ += count;
    return room;
  }
  void append(std::string_view text) {
    if (!text.empty()) std::memcpy(extend(text.size()), text.data(), text.size());
  }
  // Keeps the first `size` bytes.
  void truncate(std::size_t size) { size_ = std::min(size, size_); }
  // Drops the first `count` bytes.
  void eraseFront(std::size_t count) {
    if (count >= size_) {
      size_ = 0;
    } else if (count != 0) {
      std::memmove(bytes_.get(), bytes_.get() + count, size_ - count);
      size_ -= count;
    }
  }
  void clear() { size_ = 0; }

 private:
  void grow(std::size_t needed) {
    const std::size_t capacity = std::max({needed, capacity_ * 2, kInitialCapacity});
    auto bytes = std::make_unique_for_overwrite<char[]>(capacity);
    if (size_ != 0) std::memcpy(bytes.get(), bytes_.get(), size_);
    bytes_ = std::move(bytes);
    capacity_ = capacity;
  }

  static constexpr std::size_t kInitialCapacity = 4096;
  std::unique_ptr<char[]> bytes_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace ferrolin
