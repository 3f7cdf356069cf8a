#pragma once
// What the control processing found of a line-form phrase on the address
// line (a phrase that stands for the whole line): whether it matched, its
// flag bytes, its texts and where the phrase ends. Filled per lookup,
// read by the steps after the match.

#include <array>
#include <cstdint>
#include <string_view>

struct LineFormRecord {
  static constexpr int kTextLength = 128;

  // Everything back to none.
  void Reset() { *this = LineFormRecord{}; }
  bool Matched() const { return flagBytes[0] != 0; }
  // The fourth flag byte.
  bool FourthFlag() const { return flagBytes[3] != 0; }
  // Text n up to its terminator.
  std::string_view Text(int n) const {
    const std::array<char, kTextLength>& t = texts[static_cast<std::size_t>(n)];
    std::size_t length = 0;
    while (length < t.size() && t[length] != '\0') ++length;
    return {t.data(), length};
  }

  std::int32_t flagWord = 0;
  // The first flag byte is set when the phrase matched.
  std::array<std::uint8_t, 4> flagBytes{};
  std::array<std::array<char, kTextLength>, 4> texts{};
  // The phrase ends two positions above it; 0 none.
  std::int32_t trailingPosition = 0;
};
