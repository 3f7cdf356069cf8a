/*
 * Reads up to count separated decimal numbers from the text and returns how many it stored before
 * the first mismatch; text after the last is ignored.
 */
#include "scan.h"

namespace ferrolin {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

int ScanUnsigned(std::string_view text, char separator, std::uint32_t* out, int count) {
  std::size_t pos = 0;
  for (int item = 0; item < count; ++item) {
    if (item > 0) {
      // White space is skipped only after a separator, so "1 ,2" with ',' gives 1.
      if (pos >= text.size() || text[pos] != separator) return item;
      ++pos;
    }
    while (pos < text.size() && IsSpace(text[pos])) ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) negative = text[pos++] == '-';
    if (pos >= text.size() || !IsDigit(text[pos])) return item;
    std::uint64_t value = 0;
    while (pos < text.size() && IsDigit(text[pos])) {
      value = value * 10 + static_cast<std::uint64_t>(text[pos++] - '0');
      // Tested at each digit, so a long run of digits cannot wrap the 64-bit value.
      if (value > UINT32_MAX) return item;
    }
    const auto number = static_cast<std::uint32_t>(value);
    // A minus wraps modulo 2^32: "-1" is stored as 4294967295.
    out[item] = negative ? 0u - number : number;
  }
  return count;
}

}  // namespace ferrolin
