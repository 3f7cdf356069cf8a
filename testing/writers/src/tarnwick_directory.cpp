/*
 * Builds the byte images of street-name lists, text blocks, packed keys and street reference
 * indexes from plain names and group descriptions. Text passes through TarnwickCode, which turns a
 * character into a six-bit code or throws when it has none; TarnwickStoredName then puts a length
 * byte before the codes in reverse order, and the group and list writers string such names
 * together. TarnwickStreetNameList lays out its head first, appends the groups while noting their
 * offsets, and only then patches the checkpoints into the head.
 */
#include "testing/tarnwick_directory.h"

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "testing/bytes.h"

namespace testkit {

namespace {

// The index of a character is its code: A is 1, J is 17, S is 34 and the digit 0 is 48. Asterisks
// hold the unassigned places, so dropping one would shift the codes of the characters after it.
constexpr std::string_view kCodeCharacters = "*ABCDEFGHI******&JKLMNOPQR=$ ***-/STUVWXYZ*.***?0123456789*#**<>";
// The characters of a five-byte packed key by code: a letter is its
// position in the alphabet, a digit its ASCII value, the blank of an empty
// key the text code 28; no other character has a code.
constexpr std::string_view kKeyCharacters =
    "*ABCDEFGHIJKLMNOPQRSTUVWXYZ* ***"
    "****************0123456789******";
constexpr std::size_t kSlots = 36;
// One leading byte and 36 slots of six bytes give 1 + 36 * 6 = 217, which is also the offset of
// the first group.
constexpr std::size_t kListHead = 217;
constexpr std::size_t kReferenceHead = 298;
constexpr std::size_t kReferenceEntry = 34;

void Append(std::vector<std::uint8_t>& out, const std::vector<std::uint8_t>& bytes) {
  out.insert(out.end(), bytes.begin(), bytes.end());
}

std::vector<std::uint8_t> StoredNames(const std::vector<std::string>& names) {
  std::vector<std::uint8_t> bytes;
  for (const std::string& name : names) Append(bytes, TarnwickStoredName(name));
  return bytes;
}

// The low seven bits of the first byte tell the forms apart: up to 0x3F is a one-byte length, 0x40
// to 0x7E starts a two-byte length, and 0x7F announces the number of a common group, high byte
// first. Bit 0x80 is free for the word-search flag in all three.
std::vector<std::uint8_t> GroupBytes(const TarnwickStreetGroup& group) {
  ByteWriter out;
  const std::uint8_t flag = group.wordSearch ? 0x80 : 0;
  if (group.common) return out.U8(0x7F | flag).U16BE(*group.common).Take();
  const std::vector<std::uint8_t> names = StoredNames(group.names);
  if (!group.longHead && names.size() < 0x40)
    return out.U8(static_cast<std::uint8_t>(flag | names.size())).Bytes(names).Take();
  // A length of 0x3F00 would turn the first byte into 0x7F, the mark of a common group, so 0x3EFF
  // is the longest that can be written.
  if (names.size() >= 0x3F00) throw std::invalid_argument("street group too long");
  // 300 bytes of names are 0x012C and give 0x41 0x2C, or 0xC1 0x2C with the word-search flag.
  return out.U8(static_cast<std::uint8_t>(flag | 0x40 | names.size() >> 8))
      .U8(static_cast<std::uint8_t>(names.size() & 0xFF))
      .Bytes(names)
      .Take();
}

}  // namespace

std::uint8_t TarnwickCode(char c) {
  const auto at = kCodeCharacters.find(c);
  if (at == std::string_view::npos) throw std::invalid_argument(std::string("no code for ") + c);
  return static_cast<std::uint8_t>(at);
}

std::vector<std::uint8_t> TarnwickCodes(std::string_view text) {
  std::vector<std::uint8_t> codes;
  for (const char c : text) codes.push_back(TarnwickCode(c));
  return codes;
}

std::vector<std::uint8_t> TarnwickCapitalCodes(std::string_view text) {
  std::vector<std::uint8_t> codes;
  for (const char c : text) {
    // The cctype functions are undefined for a negative char, hence the unsigned value.
    const auto u = static_cast<unsigned char>(c);
    if (std::isalnum(u) != 0 || c == ' ') codes.push_back(TarnwickCode(static_cast<char>(std::toupper(u))));
  }
  return codes;
}

// The codes 1, 2 of "AB" become 2, 2, 1: the count, then the last code first.
std::vector<std::uint8_t> TarnwickStoredCodes(const std::vector<std::uint8_t>& codes) {
  std::vector<std::uint8_t> bytes = {static_cast<std::uint8_t>(codes.size())};
  bytes.insert(bytes.end(), codes.rbegin(), codes.rend());
  return bytes;
}

std::vector<std::uint8_t> TarnwickStoredName(std::string_view name) { return TarnwickStoredCodes(TarnwickCodes(name)); }

std::vector<std::uint8_t> TarnwickCountedText(std::string_view text) {
  // The count has four bits, so 15 is the largest it can hold.
  if (text.size() > 15) throw std::invalid_argument("counted text too long");
  BitWriter bits;
  bits.Bits(text.size(), 4);
  for (const char c : text) bits.Bits(TarnwickCode(c), 6);
  return bits.bytes();
}

std::uint8_t TarnwickKeyCode(char c) {
  // An asterisk marks an unused place in the table and would otherwise be found at index 0.
  const auto at = c == '*' ? std::string_view::npos : kKeyCharacters.find(c);
  if (at == std::string_view::npos) throw std::invalid_argument(std::string("no key code for ") + c);
  return static_cast<std::uint8_t>(at);
}

std::vector<std::uint8_t> TarnwickPackedKey(std::string_view sixCharacters) {
  if (sixCharacters.size() != 6) throw std::invalid_argument("a key has six characters");
  BitWriter bits;
  for (const char c : sixCharacters) bits.Bits(TarnwickKeyCode(c), 6);
  // Six codes fill 36 bits; four more complete the fifth byte.
  bits.Bits(0, 4);
  return bits.bytes();
}

std::vector<std::uint8_t> TarnwickTextBlock(const std::vector<std::vector<std::string>>& texts, std::uint8_t marker,
                                            bool closingMarker) {
  std::vector<std::uint8_t> bytes = {marker};
  for (const auto& names : texts) {
    Append(bytes, StoredNames(names));
    bytes.push_back(0);
  }
  if (closingMarker) bytes.push_back(marker);
  return bytes;
}

std::vector<std::uint8_t> TarnwickStreetNameList(const std::vector<TarnwickStreetGroup>& groups,
                                                 const std::vector<TarnwickCheckpoint>& checkpoints) {
  ByteWriter out;
  out.U8(0);
  for (std::size_t slot = 0; slot < kSlots; ++slot) out.U32LE(0xFFFFFFFF).U16LE(0);
  std::vector<std::size_t> offsets;
  for (const TarnwickStreetGroup& group : groups) {
    offsets.push_back(out.size());
    out.Bytes(GroupBytes(group));
  }
  for (const TarnwickCheckpoint& checkpoint : checkpoints) {
    // Slot 10 starts at 1 + 60 = 61: four bytes of group offset, then two of group number. The
    // slot must lie in 0 to 35, or the patch lands outside the head.
    const std::size_t at = 1 + 6 * static_cast<std::size_t>(checkpoint.slot);
    // The offset counts from the start of the list, head included; at() throws std::out_of_range
    // for a group that is not in the list.
    out.PatchU32LE(at, static_cast<std::uint32_t>(offsets.at(static_cast<std::size_t>(checkpoint.group))));
    out.PatchU16LE(at + 4, static_cast<std::uint16_t>(checkpoint.group));
  }
  if (out.size() < kListHead) throw std::logic_error("street-name list head");
  return out.Take();
}

std::vector<std::uint8_t> TarnwickCommonStreetGroup(const std::vector<std::string>& names) {
  return StoredNames(names);
}

std::vector<std::uint8_t> TarnwickStreetReferenceIndex(const std::map<std::int32_t, std::uint32_t>& words) {
  // The map is ordered, so its last key is the highest; an empty map still gives one entry, 298 +
  // 34 = 332 bytes.
  const std::int32_t highest = words.empty() ? 0 : words.rbegin()->first;
  ByteWriter out;
  // The full length is laid out first so that words can be patched in by ZIP. The word of key 2
  // goes to 298 + 68 + 12 = 378; keys must not be negative.
  out.Fill(kReferenceHead + kReferenceEntry * (static_cast<std::size_t>(highest) + 1));
  for (const auto& [zip, word] : words)
    out.PatchU32BE(kReferenceHead + kReferenceEntry * static_cast<std::size_t>(zip) + 12, word);
  return out.Take();
}

}  // namespace testkit
