#pragma once
// A text field of exactly N characters without a terminator: blank when
// made; an assigned text is copied up to N characters (or its end) and the
// rest is filled with blanks.

#include <array>
#include <cstddef>
#include <string_view>

namespace msc {

template <std::size_t N>
class CharField {
 public:
  static constexpr std::size_t kWidth = N;

  CharField() { chars_.fill(' '); }
  CharField& operator=(std::string_view text) {
    const std::size_t copied = text.size() < N ? text.size() : N;
    for (std::size_t i = 0; i < N; ++i) chars_[i] = i < copied ? text[i] : ' ';
    return *this;
  }

  const char* data() const { return chars_.data(); }
  std::string_view View() const { return std::string_view(chars_.data(), N); }

 private:
  std::array<char, N> chars_;
};

}  // namespace msc
