#pragma once
// The fixed-width text fields of the z4 blocks as the tests read and fill
// them: a field's text up to its first NUL, a field still holding the
// '#' bytes a test filled it with, and a text put into a cleared field.

#include <cstddef>
#include <cstring>
#include <string>

namespace tarnwicktest {

template <std::size_t N>
std::string Text(const char (&field)[N]) {
  return std::string(field, strnlen(field, N));
}

template <std::size_t N>
bool Untouched(const char (&field)[N]) {
  for (char c : field)
    if (c != '#') return false;
  return true;
}

template <std::size_t N>
void Put(char (&field)[N], const char* text) {
  std::memset(field, 0, N);
  std::memcpy(field, text, strnlen(text, N - 1));
}

}  // namespace tarnwicktest
