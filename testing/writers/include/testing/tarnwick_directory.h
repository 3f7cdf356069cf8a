#pragma once
// Writers of the texts in the lookup library's directory files, built from
// the directory's format: the six-bit character code (a code 0 to 63 per
// character; "*ABCDEFGHI******&JKLMNOPQR=$ ***-/STUVWXYZ*.***?0123456789*#**<>"
// read by code, code 28 the blank), names stored as a length byte and their
// codes last character first, counted six-bit texts (the count in the high
// nibble, the codes following from bit 3), five-byte packed keys (whose
// letters and digits have codes of their own: A-Z 1-26, 0-9 48-57), text
// blocks, the street-name lists of a ZIP Code and the street reference
// index.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace testkit {

// The code of a character; std::invalid_argument for one the code lacks.
std::uint8_t TarnwickCode(char c);
std::vector<std::uint8_t> TarnwickCodes(std::string_view text);
// The codes of the text's letters, digits and blanks, as capitals; other
// characters are left out.
std::vector<std::uint8_t> TarnwickCapitalCodes(std::string_view text);
// A length byte and the codes as given, turned around (the last first).
std::vector<std::uint8_t> TarnwickStoredCodes(const std::vector<std::uint8_t>& codes);
// A name as the directory stores it.
std::vector<std::uint8_t> TarnwickStoredName(std::string_view name);
// A counted six-bit text of at most 15 characters, in the bytes it takes.
std::vector<std::uint8_t> TarnwickCountedText(std::string_view text);
// The code of a key character: a capital letter its place in the alphabet
// (A 1 to Z 26), a digit its ASCII value (48 to 57), the blank of an empty
// key 28; std::invalid_argument for any other character.
std::uint8_t TarnwickKeyCode(char c);
// Six key characters packed into five bytes, the first code highest.
std::vector<std::uint8_t> TarnwickPackedKey(std::string_view sixCharacters);
// A text block: the marker, then each text's names, each text closed by a
// zero byte, and a closing marker when asked.
std::vector<std::uint8_t> TarnwickTextBlock(const std::vector<std::vector<std::string>>& texts,
                                            std::uint8_t marker = 0xC0, bool closingMarker = true);

// A group of a ZIP Code's street-name list: its names, or the number of a
// common street group it refers to. A long head takes two bytes.
struct TarnwickStreetGroup {
  std::vector<std::string> names{};
  std::optional<std::uint16_t> common{};
  bool longHead = false;
  // The head carries 0x80: the whole-list word search looks at the group.
  bool wordSearch = false;
};
// A checkpoint of the list's head: the slot (0 to 35) and the group it names.
struct TarnwickCheckpoint {
  int slot;
  int group;
};
// The list: a zero byte, 36 checkpoint slots (empty ones with the offset
// 0xFFFFFFFF), then the groups.
std::vector<std::uint8_t> TarnwickStreetNameList(const std::vector<TarnwickStreetGroup>& groups,
                                                 const std::vector<TarnwickCheckpoint>& checkpoints = {});
// The names of a common street group as the common street names hold them.
std::vector<std::uint8_t> TarnwickCommonStreetGroup(const std::vector<std::string>& names);

// The street reference index up to the highest ZIP Code given: a 298-byte
// head, then 34 bytes per ZIP Code with its reference word (big-endian) at
// offset 12.
std::vector<std::uint8_t> TarnwickStreetReferenceIndex(const std::map<std::int32_t, std::uint32_t>& words);

}  // namespace testkit
