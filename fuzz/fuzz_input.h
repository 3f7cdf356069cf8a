#pragma once
// The fuzz input read as a host's script: small numbers that choose calls and
// settings, and texts cut at a separator byte. Reading past the end yields
// zeros and empty texts, so every input is a complete script.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzzkit {

class FuzzInput {
 public:
  FuzzInput(const std::uint8_t* data, std::size_t size) : bytes_(reinterpret_cast<const char*>(data), size) {}

  bool Empty() const { return at_ >= bytes_.size(); }
  std::uint8_t Byte() { return Empty() ? 0 : static_cast<std::uint8_t>(bytes_[at_++]); }
  bool Flag() { return (Byte() & 1) != 0; }
  // A signed number from two bytes: small values mostly, the extremes too.
  int Int() {
    const std::uint8_t kind = Byte();
    const int low = static_cast<int>(Byte());
    switch (kind & 3) {
      case 0: return low;
      case 1: return -low;
      case 2: return low * 256 + static_cast<int>(Byte());
      default: return (kind & 4) != 0 ? INT32_MIN + low : INT32_MAX - low;
    }
  }
  // The bytes up to the separator (which is skipped) or the end.
  std::string Text(char separator) {
    if (Empty()) return std::string();
    const std::size_t end = bytes_.find(separator, at_);
    const std::size_t stop = end == std::string_view::npos ? bytes_.size() : end;
    std::string text(bytes_.substr(at_, stop - at_));
    at_ = end == std::string_view::npos ? bytes_.size() : end + 1;
    return text;
  }
  // Every byte not read yet.
  std::string Rest() {
    std::string rest(bytes_.substr(at_ < bytes_.size() ? at_ : bytes_.size()));
    at_ = bytes_.size();
    return rest;
  }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

}  // namespace fuzzkit
