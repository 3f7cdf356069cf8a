#pragma once
// Packed number fields and input readings for the number comparison tests:
// fields as the directory stores them (a counted six-bit text, padded to
// the eight bytes a field may take), readings as the engine holds them
// (one entry per position; "[5S]" is a position of the alternatives 5 and
// S), padded with zero bytes to the 40 bytes of a reading.

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "testing/tarnwick_directory.h"

namespace packed_samples {

inline std::vector<std::uint8_t> Field(std::string_view text) {
  std::vector<std::uint8_t> bytes = testkit::TarnwickCountedText(text);
  if (bytes.size() < 8) bytes.resize(8, 0);
  return bytes;
}

using Reading = std::array<std::uint8_t, 41>;

inline Reading ReadingOf(std::string_view text) {
  Reading bytes{};
  std::size_t at = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '[') {
      bytes.at(at++) = testkit::TarnwickCode(text[i]);
      continue;
    }
    const std::size_t close = text.find(']', i);
    if (close == std::string_view::npos) throw std::invalid_argument("unclosed alternatives");
    for (std::size_t j = i + 1; j < close; ++j) {
      bytes.at(at++) = static_cast<std::uint8_t>(0x80 | testkit::TarnwickCode(text[j]) | (j + 1 == close ? 0x40 : 0));
    }
    i = close;
  }
  return bytes;
}

}  // namespace packed_samples
