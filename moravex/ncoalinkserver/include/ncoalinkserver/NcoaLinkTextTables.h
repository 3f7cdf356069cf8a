#pragma once
// The flat tables of texts that the reverse-nine records refer to. Each file
// is a sequence of entries of one text length, stored in base 40: three
// characters to a 16-bit word (most significant byte first), one byte to
// each character left over. A record names an entry by its number, 1 first.

#include <cstdint>

namespace NcoaLink {

inline constexpr int kSecondaryCharacters = 8;       // SNO.DAT
inline constexpr int kDescriptorCharacters = 4;      // DSC.DAT
inline constexpr int kPrimaryNumberCharacters = 10;  // PNO.DAT
inline constexpr int kSuffixCharacters = 4;          // SUF.DAT
inline constexpr int kLastLineCharacters = 6;        // LLN.DAT
inline constexpr int kCarrierCharacters = 4;         // CRD.DAT
inline constexpr int kStreetNameCharacters = 28;     // NAM.DAT

// The characters of an entry of the table, or 0 for a table of another kind.
int TextTableCharacters(std::int32_t id);

// The bytes a text of count characters occupies; a count of 3 counts as 4.
constexpr int Base40ByteCount(int count) {
  if (count == 3) count = 4;
  if (count <= 0) return 0;
  return 2 * (count / 3) + count % 3;
}

}  // namespace NcoaLink
