#pragma once
// Writers of the directory's name lists, built from the directory's format.
//
// A group directory (city, urbanization, firm and unit-word lists): a first
// mark byte, then groups: each group its names (the principal name first,
// then its variants, each a length byte and its codes last character first)
// and a closing zero byte, or a 4-byte shared-group reference (0x40, the
// group number low byte then high byte, a zero byte) into the common firm
// names; 0x80 between groups begins a section, a lone zero byte is an empty
// group, and 0xC0 ends the directory.
//
// The common firm names: the shared groups back to back, each closed by a
// zero byte, with the end offset of each group.
//
// The character index of a street-name list: for each of the characters 0-9
// then A-Z, the first group whose first name begins with that character (its
// last stored code); the groups are given ordered by that character.

#include <cstdint>
#include <string>
#include <vector>

#include "testing/tarnwick_directory.h"

namespace testkit {

struct TarnwickDirectoryGroup {
  enum class Kind { kNames, kShared, kSectionMark, kEmpty };
  Kind kind = Kind::kNames;
  std::vector<std::string> names{};
  std::uint16_t shared = 0;

  static TarnwickDirectoryGroup Names(std::vector<std::string> names);
  static TarnwickDirectoryGroup Shared(std::uint16_t number);
  static TarnwickDirectoryGroup SectionMark();
  static TarnwickDirectoryGroup Empty();
};

std::vector<std::uint8_t> TarnwickGroupDirectory(const std::vector<TarnwickDirectoryGroup>& groups,
                                                 std::uint8_t firstMark = 0xC0, bool endMark = true);

struct TarnwickFirmNames {
  std::vector<std::uint8_t> names;
  std::vector<std::uint32_t> groupEnds;
};
TarnwickFirmNames TarnwickCommonFirmNames(const std::vector<std::vector<std::string>>& groups);

// The checkpoints of the character index of the groups; groups whose first
// name begins with no digit or letter, and common street references, are
// left out of it.
std::vector<TarnwickCheckpoint> TarnwickCharacterIndex(const std::vector<TarnwickStreetGroup>& groups);

// The codes of a text turned around, as directory names hold them.
std::vector<std::uint8_t> TarnwickReversedCodes(const std::string& text);

}  // namespace testkit
