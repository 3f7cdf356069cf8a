/*
 * Reads length-prefixed runs of name codes from a directory buffer, decodes them into fixed
 * 32-byte fields, and normalises blanks in ordinary text. A read first settles where the length
 * byte lies, at the position itself or behind a marker found by scanning back, then a shared
 * helper copies what the buffer still holds. A failed read appends nothing, so the decoders go on
 * with an empty code string.
 */
#include "database/access/directory_text.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

#include "database/access/six_bit_code.h"

namespace {

bool IsMarker(std::uint8_t byte) { return byte == 0x00 || byte == 0x80 || byte == 0xC0; }

// Appends at most count bytes from the offset, as far as the buffer reaches.
int AppendBytes(std::span<const std::uint8_t> buffer, std::size_t from, std::size_t count, std::string& text) {
  // Tested before the subtraction below, which would wrap to a huge unsigned count for an offset
  // past the end.
  if (from >= buffer.size()) return 0;
  const std::size_t taken = std::min(count, buffer.size() - from);
  text.append(reinterpret_cast<const char*>(buffer.data() + from), taken);
  return static_cast<int>(taken);
}

// Where the length byte of the marked text around the position lies.
std::size_t MarkedTextStart(std::span<const std::uint8_t> buffer, std::size_t position) {
  // The byte at the position itself is not tested. With bytes 80 02 11 12 and position 3, offsets
  // 2, 1 and 0 are tried and the answer is 1, the length byte.
  for (std::size_t at = std::min(position, buffer.size()); at > 0; --at) {
    if (IsMarker(buffer[at - 1])) return at;
  }
  return position;
}

bool IsBlankOrTab(char c) { return c == ' ' || c == '\t'; }

}  // namespace

void CopyDirectoryName(const std::string& name, char* out) {
  const std::size_t length = std::min(name.size(), kDirectoryNameLength);
  std::memcpy(out, name.data(), length);
  std::memset(out + length, 0, kDirectoryNameLength - length);
}

void DecodeDirectoryText(std::span<const std::uint8_t> buffer, std::int32_t position, char* out, bool marked) {
  std::string codes;
  if (marked) {
    FetchMarkedText(buffer, position, codes, static_cast<int>(kDirectoryNameLength));
  } else {
    AppendCountedText(buffer, position, codes);
  }
  CopyDirectoryName(DecodeStoredName(reinterpret_cast<const std::uint8_t*>(codes.data()), codes.size()), out);
}

void DecodeDirectoryText64(std::span<const std::uint8_t> buffer, std::int64_t position, char* out, bool marked) {
  // Position 0x100000005 reads at 5; a low half of 0x80000000 or more turns negative and reads as
  // nothing.
  DecodeDirectoryText(buffer, static_cast<std::int32_t>(static_cast<std::uint32_t>(position)), out, marked);
}

int AppendCountedText(std::span<const std::uint8_t> buffer, std::int32_t position, std::string& text) {
  const int length = CountedTextLength(buffer, position);
  if (length == 0) return 0;
  const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(length), kDirectoryNameLength);
  // The length byte is skipped. A length of 40 asks for 32 codes, and a buffer ending after 10 of
  // them gives 10.
  return AppendBytes(buffer, static_cast<std::size_t>(position) + 1, count, text);
}

int AppendCountedText64(std::span<const std::uint8_t> buffer, std::int64_t position, std::string& text) {
  return AppendCountedText(buffer, static_cast<std::int32_t>(static_cast<std::uint32_t>(position)), text);
}

int FetchMarkedText(std::span<const std::uint8_t> buffer, std::int32_t position, std::string& text, int maximum) {
  // A negative maximum must stop here, since the cast below would make it a huge count.
  if (position < 0 || maximum <= 0) return 0;
  const std::size_t start = MarkedTextStart(buffer, static_cast<std::size_t>(position));
  if (start >= buffer.size()) return 0;
  const std::size_t count = std::min<std::size_t>(buffer[start], static_cast<std::size_t>(maximum));
  return AppendBytes(buffer, start + 1, count, text);
}

int FetchMarkedText64(std::span<const std::uint8_t> buffer, std::int64_t position, std::string& text, int maximum) {
  return FetchMarkedText(buffer, static_cast<std::int32_t>(static_cast<std::uint32_t>(position)), text, maximum);
}

int CountedTextLength(std::span<const std::uint8_t> buffer, std::int32_t position) {
  if (position < 0 || static_cast<std::size_t>(position) >= buffer.size()) return 0;
  return buffer[static_cast<std::size_t>(position)];
}

void StripBlanks(std::string& text) {
  std::string stripped;
  bool afterBlank = true;
  for (const char c : text) {
    if (IsBlankOrTab(c)) {
      if (!afterBlank) stripped += ' ';
      afterBlank = true;
    } else {
      stripped += c;
      afterBlank = false;
    }
  }
  // The loop leaves at most one blank at the end: " a \t b " has become "a b " here and loses its
  // last character. A text of blanks alone is already empty.
  if (!text.empty() && IsBlankOrTab(text.back()) && !stripped.empty()) stripped.pop_back();
  text = stripped;
}

void StripBlanksInPlace(char* text) {
  if (text == nullptr) return;
  std::string stripped(text);
  StripBlanks(stripped);
  // Stripping never lengthens the text, so the result and its terminator fit in the caller's room.
  std::memcpy(text, stripped.c_str(), stripped.size() + 1);
}
