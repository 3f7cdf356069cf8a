#pragma once
// Texts held in fixed byte arrays: written with a bound so that a longer
// text is cut and the array always keeps its terminating zero, and read up
// to the first zero byte or the end of the array.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <string_view>

// The text of a fixed field: up to its first zero byte, never past its end.
template <std::size_t N>
std::string_view FixedText(const std::array<char, N>& field) {
  const auto* end = std::find(field.data(), field.data() + N, '\0');
  return std::string_view(field.data(), static_cast<std::size_t>(end - field.data()));
}

// The text of a raw field of width bytes, up to its first zero byte.
inline std::string_view FixedText(const char* field, std::size_t width) {
  const auto* end = std::find(field, field + width, '\0');
  return std::string_view(field, static_cast<std::size_t>(end - field));
}

// Writes at most limit characters of text (never more than the field holds
// with its terminator), cut at the text's first zero byte, and zero-fills
// the rest of the field.
template <std::size_t N>
void SetFixedText(std::array<char, N>& field, std::string_view text, std::size_t limit = N - 1) {
  static_assert(N > 0);
  text = text.substr(0, std::min(text.find('\0'), std::min(limit, N - 1)));
  std::fill(field.begin(), field.end(), '\0');
  std::memcpy(field.data(), text.data(), text.size());
}

template <std::size_t N>
void ClearFixedText(std::array<char, N>& field) {
  field.fill('\0');
}
