/*
 * Copies, formats, converts, trims and splits text in place or into buffers whose sizes the caller
 * states. The bounded functions return the length the text called for rather than the length
 * stored, and the combined forms chain bounded_copy and bounded_append. Failures show in the
 * return value, and print_message also passes a missing buffer or a text that does not fit to
 * set_last_error. The two splitters share one scan, skipping separators and then taking a word,
 * but differ in where the separators come from and how words are stored.
 */
#include "support/strutil.h"

#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/ascii.h"
#include "support/chartables.h"
#include "support/errors.h"

namespace zemmitt {

namespace {

// Fixed ASCII ranges keep these tests independent of the C library's locale.
bool IsSpace(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsAlpha(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

std::size_t Min(std::size_t a, std::size_t b) { return a < b ? a : b; }

// An empty text gives 0, so it never passes as all letters or digits. A terminator inside the
// first n characters also fails: "12" gives 2 for n = -1 but 0 for n = 5.
int AllOf(const char* text, int n, bool (*test)(unsigned char)) {
  if (text == nullptr) return 0;
  if (n < 0) n = static_cast<int>(std::strlen(text));
  if (n == 0) return 0;
  for (int i = 0; i < n; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == 0 || !test(c)) return 0;
  }
  return n;
}

}  // namespace

// A size of 0 only measures src. "ABCDE" with size 4 stores "ABC" and returns 5.
std::size_t bounded_copy(char* dst, const char* src, std::size_t size) {
  if (dst == nullptr || src == nullptr) return 0;
  const std::size_t length = std::strlen(src);
  if (size > 0) {
    const std::size_t take = Min(length, size - 1);
    std::memmove(dst, src, take);
    dst[take] = '\0';
  }
  return length;
}

std::size_t bounded_append(char* dst, const char* src, std::size_t size) {
  if (dst == nullptr || src == nullptr) return 0;
  const std::size_t existing = strnlen(dst, size);
  const std::size_t length = std::strlen(src);
  // Without a terminator there is no place to append; the result is at least size, so the caller
  // sees a cut. Passing this test also keeps the subtraction below from wrapping.
  if (existing == size) return size + length;
  // With size 8, "MAIN" plus " STREET" has room for 3 characters, giving "MAIN ST" and the result
  // 11.
  const std::size_t take = Min(length, size - existing - 1);
  std::memmove(dst + existing, src, take);
  dst[existing + take] = '\0';
  return existing + length;
}

std::size_t bounded_append_two(char* dst, const char* first, const char* second, std::size_t size) {
  bounded_append(dst, first, size);
  return bounded_append(dst, second, size);
}

std::size_t bounded_copy_append(char* dst, const char* first, const char* second, std::size_t size) {
  bounded_copy(dst, first, size);
  return bounded_append(dst, second, size);
}

std::size_t bounded_copy_append_two(char* dst, const char* first, const char* second, const char* third,
                                    std::size_t size) {
  bounded_copy(dst, first, size);
  bounded_append(dst, second, size);
  return bounded_append(dst, third, size);
}

std::size_t bounded_copy_prefix(char* dst, const char* src, std::size_t n, std::size_t size) {
  if (dst == nullptr || src == nullptr) return 0;
  const std::size_t available = strnlen(src, n);
  if (size > 0) {
    const std::size_t take = Min(available, size - 1);
    std::memmove(dst, src, take);
    dst[take] = '\0';
  }
  // Only when all n characters fit may src lack a terminator, because strlen otherwise runs to its
  // end. "12345-6789" with n = 5 and size 4 stores "123" and returns 10.
  if (available == n && n < size) return n;
  return std::strlen(src);
}

std::size_t bounded_append_prefix(char* dst, const char* src, std::size_t n, std::size_t size) {
  if (dst == nullptr || src == nullptr) return 0;
  const std::size_t existing = strnlen(dst, size);
  if (existing == size) return size + std::strlen(src);
  // The room leaves out the terminator's byte, so n may equal it and still fit completely.
  const std::size_t room = size - existing - 1;
  const std::size_t available = strnlen(src, n);
  const std::size_t take = Min(available, room);
  std::memmove(dst + existing, src, take);
  dst[existing + take] = '\0';
  if (available == n && n <= room) return existing + n;
  return existing + std::strlen(src);
}

int print_message(char* buffer, std::size_t size, const char* format, ...) {
  if (buffer == nullptr || size == 0 || format == nullptr) {
    set_last_error(Z4ERR_MEMORY, FILE_AMS_LIBRARY, "message buffer missing");
    return -1;
  }
  va_list args;
  va_start(args, format);
  const int written = std::vsnprintf(buffer, size, format, args);
  va_end(args);
  if (written < 0) {
    buffer[0] = '\0';
    return -1;
  }
  // The count leaves out the terminator, so a count equal to size has already lost its last
  // character.
  if (static_cast<std::size_t>(written) >= size) {
    char text[128];
    std::snprintf(text, sizeof text, "formatted text of %d characters does not fit %zu bytes", written, size);
    set_last_error(Z4ERR_MEMORY, FILE_AMS_LIBRARY, text);
    return -1;
  }
  return written;
}

int print_to_stdout(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int written = std::vprintf(format, args);
  va_end(args);
  return written;
}

// Works from the last digit backwards, so the low nibble of the last byte is filled first. "123"
// in 2 bytes gives 01 23 hex; "12345" stops after four nibbles and gives 23 45.
void pack_bcd(std::uint8_t* dst, std::uint16_t size, const char* digits, std::uint16_t count) {
  if (dst == nullptr) return;
  std::memset(dst, 0, size);
  if (digits == nullptr) return;
  const std::size_t nibbles = 2u * size;
  std::size_t place = 0;  // nibble place counted from the end of dst
  for (std::size_t i = count; i > 0 && place < nibbles; --i, ++place) {
    const auto value = static_cast<std::uint8_t>(digits[i - 1] & 0x0F);
    std::uint8_t& byte = dst[size - 1 - place / 2];
    byte = static_cast<std::uint8_t>(byte | (place % 2 == 0 ? value : value << 4));
  }
}

// Bytes 01 23 hex become "0123"; width 3 gives "123", width 6 gives "000123", and width 2 drops
// the zero, meets '1' and returns -1. A nibble above 9 comes out as one of the characters ':' to
// '?'.
int unpack_bcd(const std::uint8_t* src, std::uint16_t count, char* dst, std::uint16_t width) {
  if (src == nullptr || dst == nullptr) return -1;
  std::size_t length = 2u * count;
  for (std::size_t i = 0; i < count; ++i) {
    dst[2 * i] = static_cast<char>(0x30 + (src[i] >> 4));
    dst[2 * i + 1] = static_cast<char>(0x30 + (src[i] & 0x0F));
  }
  while (length > width) {
    if (dst[0] != '0') return -1;
    std::memmove(dst, dst + 1, length - 1);
    dst[length - 1] = '\0';
    --length;
  }
  while (length < width) {
    std::memmove(dst + 1, dst, length);
    dst[0] = '0';
    ++length;
  }
  return 0;
}

int format_unsigned(char* dst, std::uint64_t value, int width, bool pad) {
  if (dst == nullptr) return 0;
  // The largest 64-bit value has 20 decimal digits, so the array cannot overflow.
  char digits[20];
  int count = 0;
  // Digits come out lowest first and are written back in reverse. Zero produces none: with pad and
  // width 5 it becomes "00000", without pad nothing is written and the result is still 1.
  for (; value != 0; value /= 10) digits[count++] = static_cast<char>('0' + value % 10);
  if (width < 0) width = 0;
  if (count > width) return 0;
  int at = 0;
  if (pad) {
    for (; at < width - count; ++at) dst[at] = '0';
  }
  while (count > 0) dst[at++] = digits[--count];
  return 1;
}

unsigned leading_digits_value(const char* text, std::size_t count) {
  unsigned value = 0;
  // A terminator is not a digit, so it ends the reading before count is reached.
  for (std::size_t i = 0; i < count && platform::ascii::IsDigit(text[i]); ++i) {
    value = value * 10 + static_cast<unsigned>(text[i] - '0');
  }
  return value;
}

int all_alpha_length(const char* text, int n) { return AllOf(text, n, IsAlpha); }

int all_digits_length(const char* text, int n) { return AllOf(text, n, IsDigit); }

int char_in_set(char ch, const char* set, int n) {
  if (set == nullptr) return 0;
  // The search length stops before the terminator, so a NUL ch is never found in the set.
  const std::size_t length = n < 0 ? std::strlen(set) : strnlen(set, static_cast<std::size_t>(n));
  return length > 0 && std::memchr(set, ch, length) != nullptr ? 1 : 0;
}

int is_space_at(const char* text, std::size_t pos) {
  return text != nullptr && IsSpace(static_cast<unsigned char>(text[pos])) ? 1 : 0;
}

std::size_t trim_leading_space(char* text) {
  if (text == nullptr) return 0;
  std::size_t skip = 0;
  while (is_space_at(text, skip)) ++skip;
  const std::size_t rest = std::strlen(text + skip);
  if (skip > 0) std::memmove(text, text + skip, rest + 1);
  return rest;
}

// Strips fewer characters than trim_leading_space: a carriage return stops it, so "AB\r\n" becomes
// "AB\r".
std::size_t trim_trailing_space(char* text) {
  if (text == nullptr) return 0;
  std::size_t length = std::strlen(text);
  while (length > 0 && (text[length - 1] == ' ' || text[length - 1] == '\t' || text[length - 1] == '\n')) {
    text[--length] = '\0';
  }
  return length;
}

char* trim_space(char* text, int n, int side) {
  if (text == nullptr || text[0] == '\0') return text;
  const std::size_t width = n < 0 ? std::strlen(text) : static_cast<std::size_t>(n);
  // This reads one character past the field, so that place must be readable even when n is given.
  // Using it as filler makes a field at the end of a string end early: "  AB " before a NUL
  // becomes "AB" and three NULs.
  const char follow = text[width];
  if (side <= 0) {
    std::size_t skip = 0;
    while (skip < width && is_space_at(text, skip)) ++skip;
    if (skip > 0) {
      std::memmove(text, text + skip, width - skip);
      std::memset(text + width - skip, follow, skip);
    }
  }
  if (side >= 0) {
    for (std::size_t i = width; i > 0 && (text[i - 1] == '\0' || is_space_at(text, i - 1)); --i) {
      text[i - 1] = follow;
    }
  }
  return text;
}

int split_words(WORD_ENTRY* entries, const char* text, int cls) {
  if (entries == nullptr || text == nullptr) return -1;
  const std::uint8_t* table = separator_table(cls);
  // Bytes of 128 and above belong to words and never index the table; the unsigned cast keeps them
  // from becoming negative indexes.
  auto isDelimiter = [table](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 128 && table[u] != 0;
  };
  int count = 0;
  const char* p = text;
  while (*p != '\0' && count < WORD_ENTRY_COUNT) {
    while (*p != '\0' && isDelimiter(*p)) ++p;
    if (*p == '\0') break;
    const char* start = p;
    while (*p != '\0' && !isDelimiter(*p)) ++p;
    // The scan has already passed the whole word, so the part that is cut off does not turn up as
    // the next entry.
    const std::size_t take = Min(static_cast<std::size_t>(p - start), WORD_TEXT_MAX);
    std::memcpy(entries[count].word, start, take);
    entries[count].word[take] = '\0';
    ++count;
  }
  return count;
}

int split_fixed_words(const char* text, const char* set, int set_length, char* buffer, int slot,
                      int buffer_size) {
  if (text == nullptr || text[0] == '\0' || set == nullptr || set[0] == '\0' || set_length < 1 || slot < 1 ||
      buffer_size < 1 || buffer == nullptr) {
    return -1;
  }
  const std::size_t setLength = strnlen(set, static_cast<std::size_t>(set_length));
  // The terminator never counts as a separator, which is what stops the skipping loop below, as it
  // has no end test of its own.
  auto isSeparator = [set, setLength](char c) { return c != '\0' && std::memchr(set, c, setLength) != nullptr; };
  // Only whole slots count: 10 bytes in slots of 4 hold 2 words, and a buffer smaller than one
  // slot gives 0.
  const int capacity = buffer_size / slot;
  int count = 0;
  const char* p = text;
  while (*p != '\0' && count < capacity) {
    while (isSeparator(*p)) ++p;
    if (*p == '\0') break;
    const char* start = p;
    while (*p != '\0' && !isSeparator(*p)) ++p;
    const std::size_t take = Min(static_cast<std::size_t>(p - start), static_cast<std::size_t>(slot));
    // A shorter word leaves the rest of its slot as it was, so a caller that must tell where words
    // end has to fill the buffer beforehand.
    std::memcpy(buffer + static_cast<std::size_t>(count) * static_cast<std::size_t>(slot), start, take);
    ++count;
  }
  return count;
}

namespace {

constexpr std::array<std::uint8_t, 256> MakeBitCounts() {
  std::array<std::uint8_t, 256> counts{};
  for (int i = 0; i < 256; ++i) {
    // Half of i is a smaller index already filled in, and the lowest bit is added: 13 takes 1 plus
    // the 2 of entry 6, giving 3.
    counts[i] = static_cast<std::uint8_t>((i & 1) + counts[i / 2]);
  }
  return counts;
}

constexpr std::array<std::uint8_t, 256> kBitCounts = MakeBitCounts();

}  // namespace

// Adds the table counts of the four bytes: F0F hex gives 4 + 4 = 8.
int bit_count(std::uint32_t value) {
  return kBitCounts[value & 0xFF] + kBitCounts[(value >> 8) & 0xFF] + kBitCounts[(value >> 16) & 0xFF] +
         kBitCounts[value >> 24];
}

// Clearing the slot makes a repeated call harmless, since freeing null does nothing.
void free_and_clear(void** slot) {
  if (slot == nullptr) return;
  std::free(*slot);
  *slot = nullptr;
}

}  // namespace zemmitt
