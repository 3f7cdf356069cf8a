/*
 * Moves text between fixed-size char fields and string views, and parses numbers at the start of
 * such text. The writers copy with memcpy, so text must not overlap the field it goes into.
 */
#include "block_text.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>

#include "platform/ascii.h"

namespace quorbit {

std::string_view FieldText(const char* field, std::size_t size) {
  const void* end = std::memchr(field, '\0', size);
  std::size_t length = end == nullptr ? size : static_cast<std::size_t>(static_cast<const char*>(end) - field);
  return std::string_view(field, length);
}

void StoreText(char* field, std::size_t size, std::string_view text, std::size_t limit) {
  // size must be at least 1, because size - 1 would wrap for 0. The cap leaves at least one byte
  // for the zero fill, which supplies the terminator.
  std::size_t length = std::min({text.size(), limit, size - 1});
  if (length > 0) std::memcpy(field, text.data(), length);
  std::memset(field + length, 0, size - length);
}

bool WritePaddedField(char* field, std::size_t size, std::string_view text, char pad) {
  if (text.empty()) return false;
  std::size_t width = size - 1;
  text = Cut(text, width);
  // With size 6 and text 123, width is 5 and fill is 2, so pad '0' gives 00123.
  std::size_t fill = width - text.size();
  std::memset(field, pad == '0' ? '0' : ' ', fill);
  std::memcpy(field + fill, text.data(), text.size());  // text is not empty
  field[width] = '\0';
  return true;
}

void CopyChars(char* field, std::string_view text, std::size_t count) {
  std::size_t length = std::min(text.size(), count);
  if (length > 0) std::memcpy(field, text.data(), length);
  std::memset(field + length, 0, count + 1 - length);
}

namespace {

std::string_view SkipSpace(std::string_view text) {
  while (!text.empty() && platform::ascii::IsSpace(text.front())) text.remove_prefix(1);
  return text;
}

}  // namespace

std::int64_t LeadingNumber(std::string_view text) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  std::int64_t value = 0;
  for (char c : text) {
    if (!platform::ascii::IsDigit(c)) break;
    int digit = c - '0';
    // Testing before multiplying avoids signed overflow; once value is kMax the test holds for
    // every further digit.
    value = value > (kMax - digit) / 10 ? kMax : value * 10 + digit;
  }
  return value;
}

std::int64_t LeadingNumberPastBlanks(std::string_view text) { return LeadingNumber(SkipSpace(text)); }

double LeadingDecimal(std::string_view text) {
  text = SkipSpace(text);
  if (text.starts_with('+')) {
    text.remove_prefix(1);
    // from_chars accepts '-' but not '+', so without this test +-5 would read as -5.
    if (text.starts_with('-')) return 0.0;  // a second sign
  }
  double value = 0.0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() ? value : 0.0;
}

}  // namespace quorbit
