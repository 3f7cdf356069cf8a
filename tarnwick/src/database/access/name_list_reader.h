#pragma once
// Readers of the directory's name texts in the name alphabet: counted
// strings stored last character first, as found in a ZIP's street-name list
// and in the directory's text blocks (a marker byte 0xC0 or 0x80, then texts
// that are runs of counted strings each closed by a zero byte; a marker
// where a count is expected ends the block). Every read stays inside the
// span it is given.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "database/access/name_text_alphabet.h"

class DirectoryAccess;

class NameListReader {
 public:
  explicit NameListReader(std::span<const std::uint8_t> block) : block_(block) {}

  // Decodes the counted string at the position (with the flag, the last one
  // within the first position bytes) into out: the codes up to a code 10,
  // 13, 46 or 60, turned around; at most n characters, terminated when
  // fewer. Answers the characters written.
  static int DecodeText(std::span<const std::uint8_t> text, std::size_t position, char* out, std::size_t n,
                        bool fromEnd);
  // Appends min(count byte, 32) codes of the counted string at the position.
  static int ReadCountedString(std::span<const std::uint8_t> block, std::size_t position, std::string& codes);
  // Appends at most m codes of the counted string after the last marker
  // byte (0, 0x80 or 0xC0) within the first length bytes.
  static int ReadLastCountedString(std::span<const std::uint8_t> block, std::size_t length, std::string& codes,
                                   std::size_t m);
  // The names of group n of a ZIP's street-name list; empty when the list
  // has no such group.
  static std::span<const std::uint8_t> FindStreetNameEntry(std::span<const std::uint8_t> list, std::int32_t n,
                                                           const DirectoryAccess* directory);
  // Decodes the first counted string of text n of the block; false when the
  // block does not open with a marker or ends before text n.
  bool DecodeNthText(std::int32_t n, char* out, std::size_t m);

 private:
  std::span<const std::uint8_t> block_;
  std::size_t position_ = 0;
  std::int32_t textNumber_ = -1;
};

// Where text n of a block that opens with a marker begins; none when the
// block opens otherwise or ends before it.
std::optional<std::size_t> NthTextPosition(std::span<const std::uint8_t> block, std::int32_t n);
