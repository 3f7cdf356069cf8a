/*
 * Turns stored name codes into readable text and finds a numbered text within a block. DecodeText
 * collects the codes of one counted string, translates them and reverses them; DecodeNthText first
 * has NthTextPosition walk the counts to the wanted text.
 */
#include "database/access/name_list_reader.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>

#include "database/access/directory_text.h"
#include "database/access/street_name_list.h"

static_assert(NameTextAlphabet.size() == 65);

namespace {

bool IsBlockMarker(std::uint8_t byte) { return byte == 0x80 || byte == 0xC0; }

// Tested before translation, so these are name codes and not ASCII characters.
bool EndsName(std::uint8_t code) { return code == 10 || code == 13 || code == 46 || code == 60; }

char NameSymbol(std::uint8_t code) {
  // Codes above 64 have no symbol and are shown as that of code 0, '*'.
  const char symbol = NameTextAlphabet[code < NameTextAlphabet.size() ? code : 0];
  return symbol == '_' ? ' ' : symbol;
}

}  // namespace

int NameListReader::DecodeText(std::span<const std::uint8_t> text, std::size_t position, char* out, std::size_t n,
                               bool fromEnd) {
  std::string codes;
  if (fromEnd) {
    ReadLastCountedString(text, position, codes, kDirectoryNameLength);
  } else {
    ReadCountedString(text, position, codes);
  }
  std::string name;
  for (const char c : codes) {
    if (EndsName(static_cast<std::uint8_t>(c))) break;
    name += NameSymbol(static_cast<std::uint8_t>(c));
  }
  // Codes 3, 2, 1 translate to "CBA" and become "ABC" here. Reversing before the cut to n
  // characters means a long name loses its end and not its beginning.
  std::reverse(name.begin(), name.end());
  const std::size_t length = std::min(name.size(), n);
  std::memcpy(out, name.data(), length);
  if (length < n) out[length] = '\0';
  return static_cast<int>(length);
}

int NameListReader::ReadCountedString(std::span<const std::uint8_t> block, std::size_t position, std::string& codes) {
  if (position >= block.size()) return 0;
  return AppendCountedText(block.subspan(position), 0, codes);
}

int NameListReader::ReadLastCountedString(std::span<const std::uint8_t> block, std::size_t length, std::string& codes,
                                          std::size_t m) {
  // Both limits are capped so that the casts to signed 32-bit numbers below cannot turn negative.
  const std::size_t most = std::min<std::size_t>(m, 0x7FFFFFFF);
  const std::size_t within = std::min<std::size_t>(length, 0x7FFFFFFF);
  return FetchMarkedText(block, static_cast<std::int32_t>(within), codes, static_cast<int>(most));
}

std::span<const std::uint8_t> NameListReader::FindStreetNameEntry(std::span<const std::uint8_t> list, std::int32_t n,
                                                                  const DirectoryAccess* directory) {
  const std::uint8_t* group = FindStreetNameGroup(list, n);
  return StreetNameEntryText(group, list.data() + list.size(), directory);
}

bool NameListReader::DecodeNthText(std::int32_t n, char* out, std::size_t m) {
  // Stored even when the text is not found, whereas position_ changes only on success.
  textNumber_ = n;
  const std::optional<std::size_t> position = NthTextPosition(block_, n);
  if (!position) return false;
  position_ = *position;
  DecodeText(block_, position_, out, m, false);
  return true;
}

std::optional<std::size_t> NthTextPosition(std::span<const std::uint8_t> block, std::int32_t n) {
  if (n < 0 || block.empty() || !IsBlockMarker(block[0])) return std::nullopt;
  std::size_t at = 1;
  // Passes n closing zeros. In C0 01 05 00 02 07 08 00 with n = 1, the count at 1 leads to 3, the
  // zero there closes text 0, and text 1 begins at 4.
  for (std::int32_t closed = 0; closed < n;) {
    if (at >= block.size() || IsBlockMarker(block[at])) return std::nullopt;
    if (block[at] == 0) ++closed;
    // A count may lead past the end of the block; the size test of the next round or after the
    // loop catches that before a byte is read.
    at += 1 + block[at];
  }
  if (at >= block.size() || IsBlockMarker(block[at])) return std::nullopt;
  return at;
}
