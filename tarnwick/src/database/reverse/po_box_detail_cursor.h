#pragma once
// The PO Box ranges of one ZIP Code, one entry at a time, decoded in place
// from the ZIP Code's PO Box data: a sequence of groups (a 28-byte head
// with the first entry's offset, the entry count, the packed group code and
// the length of the entry data), each followed by its variable-length
// entries. The cursor is given the ZIP Code's data to its end; a group
// head, entry or counted text leading past that end (or past its group's
// entry data) is damage and ends the walk.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

// One decoded PO Box entry with its group's code.
struct PoBoxDetailEntry {
  std::string addOnLow, addOnHigh;
  std::string boxLow, boxHigh;
  char addOnLetter = 'N';  // 'Y': the add-on follows the box number
  char marker = ' ';       // 'Y' for a LACS-marked entry
  // The group's code: six characters, and its packed bytes up to the first
  // zero byte (at most five), which select the city.
  std::string codeText, key;
  bool newGroup = false;
};

class PoBoxDetailCursor {
 public:
  PoBoxDetailCursor() = default;
  // format: the directory data's format number, which decides whether
  // groups start on multiples of four.
  PoBoxDetailCursor(std::span<const std::uint8_t> data, std::int32_t groups, std::int32_t format) {
    Reset(data, groups, format);
  }

  void Reset(std::span<const std::uint8_t> data, std::int32_t groups, std::int32_t format);
  // The next entry; false when the groups are exhausted or the data is
  // damaged (and every later call too).
  bool Next(PoBoxDetailEntry& out);

 private:
  bool StartGroup();
  bool Damaged() {
    damaged_ = true;
    return false;
  }
  bool DecodeEntry(PoBoxDetailEntry& out);

  std::span<const std::uint8_t> data_;
  bool aligned_ = false;
  std::size_t groupAt_ = 0, entryAt_ = 0, groupEnd_ = 0;
  std::int32_t groupCount_ = 0, groupIndex_ = 0;
  std::int32_t entryCount_ = 0, entryIndex_ = 0;
  std::uint32_t entryBytes_ = 0;
  std::string codeText_, key_;
  bool damaged_ = false;
};

// The shared rules of the box cursors.
namespace box_cursor {
// The bytes a counted six-bit text takes by its first byte (one for a count
// of 0, counts above 10 taken as 10).
std::size_t CountedTextBytes(std::uint8_t first);
// Decodes the counted text at the start of bytes into text; false when it
// runs past their end.
bool ReadCountedText(std::span<const std::uint8_t> bytes, std::string& text, std::size_t& used);
// The six-character text and the key of a five-byte packed code.
void UnpackCode(const std::uint8_t* packed, std::string& text, std::string& key);
// A 16-bit add-on's four BCD digits.
std::string AddOnDigits(std::uint16_t bcd);
}  // namespace box_cursor
