/*
 * Turns input codes back into characters through a table filled at compile time, and tests the
 * closing flag of a packed byte. Slots that get no character stay zero, the same answer
 * InputCodeChar gives outside the table.
 */
#include "lookup/input_code.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

constexpr std::size_t kInputCodeCount = 69;

constexpr std::array<char, kInputCodeCount> kInputCodeChars = [] {
  std::array<char, kInputCodeCount> table{};
  for (int i = 0; i < 9; ++i) {
    table[static_cast<std::size_t>(1 + i)] = static_cast<char>('A' + i);
    table[static_cast<std::size_t>(17 + i)] = static_cast<char>('J' + i);
  }
  // This run has eight letters, not nine, and ends with 'Z' at 41.
  for (int i = 0; i < 8; ++i) table[static_cast<std::size_t>(34 + i)] = static_cast<char>('S' + i);
  for (int i = 0; i < 10; ++i) table[static_cast<std::size_t>(48 + i)] = static_cast<char>('0' + i);
  table[16] = '&';
  table[28] = ' ';
  table[29] = '!';
  table[30] = '`';
  table[32] = '-';
  table[33] = '/';
  table[45] = '(';
  table[46] = ')';
  table[47] = '?';
  table[59] = '#';
  table[62] = '<';
  table[63] = '>';
  table[64] = '{';
  table[65] = '}';
  table[66] = '[';
  table[67] = ']';
  table[68] = '"';
  return table;
}();

}  // namespace

char InputCodeChar(int code) {
  if (code < 0 || static_cast<std::size_t>(code) >= kInputCodeChars.size()) return '\0';
  return kInputCodeChars[static_cast<std::size_t>(code)];
}

void DecodeInputCodes(std::string_view codes, std::string& out) {
  // The mask drops the run flags and limits codes to 63, so the characters at 64 to 68 come only
  // from InputCodeChar. A code without a character still appends a zero character.
  for (const char c : codes) out += InputCodeChar(static_cast<std::uint8_t>(c) & 0x3F);
}

bool IsClosingReading(std::uint8_t byte) { return (byte & kReadingCloses) != 0; }
