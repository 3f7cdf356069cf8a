#pragma once
// Text copies into and out of the fixed fields of the inquiry block. A
// field read from the caller's block ends at its first zero byte or at its
// width, whichever comes first. A copy of at most n characters fills the
// first n bytes (zero bytes after the text) and leaves any byte past them
// as it was; a bounded copy writes at most width - 1 characters and the
// terminator.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "tarnwick/tarnwick.h"

namespace inquiry_fields {

inline std::string_view FieldText(const char* field, std::size_t width) {
  const void* end = std::memchr(field, '\0', width);
  return {field, end == nullptr ? width : static_cast<std::size_t>(static_cast<const char*>(end) - field)};
}

template <std::size_t N>
std::string_view FieldText(const char (&field)[N]) {
  return FieldText(field, N);
}

template <std::size_t N>
std::string_view FieldText(const std::array<char, N>& field) {
  return FieldText(field.data(), N);
}

inline void CopyAtMost(char* field, std::string_view text, std::size_t n) {
  const std::size_t length = std::min(FieldText(text.data(), text.size()).size(), n);
  std::memcpy(field, text.data(), length);
  std::memset(field + length, 0, n - length);
}

inline void CopyBounded(char* field, std::size_t width, std::string_view text) {
  if (width == 0) return;
  const std::size_t length = std::min(FieldText(text.data(), text.size()).size(), width - 1);
  std::memcpy(field, text.data(), length);
  field[length] = '\0';
}

template <std::size_t N>
void CopyBounded(char (&field)[N], std::string_view text) {
  CopyBounded(field, N, text);
}

template <std::size_t N>
void ClearField(char (&field)[N]) {
  field[0] = '\0';
}

// The decimal text of value with at least width characters, zeros after
// the sign ("%0*d").
inline std::string PaddedNumber(std::int64_t value, std::size_t width) {
  const bool negative = value < 0;
  std::string digits = std::to_string(negative ? -value : value);
  const std::size_t room = width > (negative ? 1U : 0U) ? width - (negative ? 1U : 0U) : 0U;
  if (digits.size() < room) digits.insert(0, room - digits.size(), '0');
  return negative ? "-" + digits : digits;
}

// The byte at index of the block's reserved tail (a Z4_RSVD4_ name).
inline char* TailAt(ZIP4_PARM& parm, std::size_t index) { return parm.rsvd4 + index; }

inline char YesNo(bool flag) { return flag ? 'Y' : 'N'; }

}  // namespace inquiry_fields
