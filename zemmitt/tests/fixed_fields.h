#pragma once
// The fixed-size text fields of the z4 parameter blocks, as the tests fill
// and read them: a text cut to the field and terminated, and a field read up
// to its terminator or its end.

#include <cstddef>
#include <cstring>
#include <string>

namespace zemmitt::test {

template <std::size_t N>
void PutField(char (&field)[N], const std::string& text) {
  std::memset(field, 0, N);
  std::memcpy(field, text.data(), text.size() < N ? text.size() : N - 1);
}

template <std::size_t N>
std::string FieldText(const char (&field)[N]) {
  return std::string(field, strnlen(field, N));
}

}  // namespace zemmitt::test
