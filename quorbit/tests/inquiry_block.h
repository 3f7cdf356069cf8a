#pragma once
// An inquiry block for tests: zeroed, with setters and readers of its
// fixed text fields and of the fields in its reserved areas.

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>

#include "z4/z4.h"

namespace quorbittest {

inline std::unique_ptr<ZIP4_PARM> ZeroBlock() {
  auto parm = std::make_unique<ZIP4_PARM>();
  std::memset(parm.get(), 0, sizeof *parm);
  return parm;
}

// Writes text into a field (zero bytes after it); a text as long as the
// field leaves it without a terminator.
inline void SetText(char* field, std::size_t size, const std::string& text) {
  std::memset(field, 0, size);
  std::memcpy(field, text.data(), std::min(text.size(), size));
}
template <std::size_t N>
void SetText(char (&field)[N], const std::string& text) {
  SetText(field, N, text);
}

inline std::string TextOf(const char* field, std::size_t size) {
  const void* end = std::memchr(field, '\0', size);
  return std::string(field, end == nullptr ? size : static_cast<std::size_t>(static_cast<const char*>(end) - field));
}
template <std::size_t N>
std::string TextOf(const char (&field)[N]) {
  return TextOf(field, N);
}

inline std::string DpvFootnotes(const ZIP4_PARM& parm) {
  return TextOf(parm.rsvd4 + Z4_RSVD4_DPV_FOOT, Z4_DPV_FOOT_SIZE);
}

inline double DoubleAt(const ZIP4_PARM& parm, int index) {
  double value = 0;
  std::memcpy(&value, parm.rsvd4 + index, sizeof value);
  return value;
}

// The footnote letters that are set, in order ("DY").
inline std::string FootLetters(const ZIP4_PARM& parm) {
  std::string letters;
  const char* flags = &parm.foot.a;
  for (int i = 0; i < 26; ++i) {
    if (flags[i] != ' ') letters += flags[i];
  }
  return letters;
}

}  // namespace quorbittest
