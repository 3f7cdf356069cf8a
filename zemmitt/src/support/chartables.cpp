/*
 * Builds the character tables at compile time and serves them through small lookup functions, so
 * reading them needs no set-up call. A class table is filled from groups of characters, and the
 * collation table is laid down in layers in which later assignments replace earlier ones.
 * Byte-order conversion relies on a probe of the machine that runs once and is then remembered.
 */
#include "support/chartables.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace zemmitt {

namespace {

using ClassTable = std::array<std::uint8_t, CHAR_TABLE_SIZE>;

// Characters not named in a group stay 0, an ordinary word character. One named twice gets the
// class of the later group, and one above 127 lies outside the table.
constexpr ClassTable MakeTable(std::initializer_list<std::pair<const char*, CharClass>> groups) {
  ClassTable table{};
  for (const auto& [characters, cls] : groups) {
    for (const char* c = characters; *c != '\0'; ++c) table[static_cast<unsigned char>(*c)] = cls;
  }
  return table;
}

constexpr ClassTable kDeliveryLine = MakeTable({
    {" !\"$()*,:;<=>?@|", CC_SEPARATOR},
    {"#&+", CC_SINGLE},
    {"'`", CC_DROPPED},
    {"-", CC_HYPHEN},
    {".", CC_POINT},
    {"%/", CC_FRACTION_OR_STOP},
});

constexpr ClassTable kThirdLine = MakeTable({
    {" ", CC_SEPARATOR},
    {".", CC_POINT},
    {"%/", CC_FRACTION},
    {"#-", CC_GLUED_SINGLE},
});

constexpr ClassTable kBlankOnly = MakeTable({{" ", CC_SEPARATOR}});

// EBCDIC (code page 037) codes of the printable ASCII characters 32 to 126.
constexpr std::uint8_t kEbcdic037[95] = {
    0x40, 0x5A, 0x7F, 0x7B, 0x5B, 0x6C, 0x50, 0x7D, 0x4D, 0x5D, 0x5C, 0x4E, 0x6B, 0x60, 0x4B, 0x61,  //  !"#$%&'()*+,-./
    0xF0, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8, 0xF9, 0x7A, 0x5E, 0x4C, 0x7E, 0x6E, 0x6F,  // 0-9 :;<=>?
    0x7C, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9, 0xD1, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6,  // @A-O
    0xD7, 0xD8, 0xD9, 0xE2, 0xE3, 0xE4, 0xE5, 0xE6, 0xE7, 0xE8, 0xE9, 0xBA, 0xE0, 0xBB, 0xB0, 0x6D,  // P-Z [\]^_
    0x79, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x91, 0x92, 0x93, 0x94, 0x95, 0x96,  // `a-o
    0x97, 0x98, 0x99, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9, 0xC0, 0x4F, 0xD0, 0xA1,        // p-z {|}~
};

// The order of the steps matters: everything starts at 0xFF, then control and printable characters
// are filled in, then the exceptions. The hyphen moves from 0x60 to 0x6D, the code that the
// underscore had, and the underscore falls back to 0xFF.
constexpr std::array<std::uint8_t, 256> MakeCollation() {
  std::array<std::uint8_t, 256> table{};
  for (int c = 0; c < 256; ++c) table[c] = 0xFF;
  for (int c = 0; c < 32; ++c) table[c] = static_cast<std::uint8_t>(c);
  for (int c = 32; c < 127; ++c) table[c] = kEbcdic037[c - 32];
  // Characters that sort differently from plain EBCDIC in the data files.
  table['-'] = 0x6D;
  table['['] = 0xAD;
  table[']'] = 0xBD;
  table['{'] = 0x8B;
  table['}'] = 0x9B;
  table['^'] = 0xFF;
  table['_'] = 0xFF;
  table['~'] = 0xFF;
  // Letters with bit 7 set sort by their place in the alphabet.
  for (int c = 0xC1; c <= 0xDA; ++c) table[c] = static_cast<std::uint8_t>(c - 0xC1);
  for (int c = 0xE1; c <= 0xFA; ++c) table[c] = static_cast<std::uint8_t>(c - 0xE1);
  return table;
}

constexpr std::array<std::uint8_t, 256> kCollation = MakeCollation();

int MachineByteOrder() {
  static const int order = [] {
    const std::uint32_t probe = 0x01020304u;
    unsigned char bytes[4];
    // Copying the bytes of a known number shows the order in which the machine stores them.
    std::memcpy(bytes, &probe, sizeof bytes);
    if (bytes[0] == 0x04 && bytes[1] == 0x03 && bytes[2] == 0x02 && bytes[3] == 0x01) return BYTE_ORDER_LITTLE;
    if (bytes[0] == 0x01 && bytes[1] == 0x02 && bytes[2] == 0x03 && bytes[3] == 0x04) return BYTE_ORDER_BIG;
    return BYTE_ORDER_OTHER;
  }();
  return order;
}

}  // namespace

const std::uint8_t* separator_table(int kind) {
  switch (kind) {
    case 0:
      return kDeliveryLine.data();
    case 1:
      return kThirdLine.data();
    default:
      return kBlankOnly.data();
  }
}

std::uint8_t collation_code(unsigned char character) { return kCollation[character]; }

void convert_byte_order(void* buffer, std::size_t count, int order) {
  if (buffer == nullptr || order == MachineByteOrder()) return;
  auto* bytes = static_cast<unsigned char*>(buffer);
  // The whole buffer is reversed as one number, so several numbers in a row must be converted one
  // at a time.
  std::reverse(bytes, bytes + count);
}

bool machine_is_big_endian() { return MachineByteOrder() == BYTE_ORDER_BIG; }

bool machine_is_little_endian() { return MachineByteOrder() == BYTE_ORDER_LITTLE; }

void ebcdic_to_ascii(char* /*text*/, std::size_t /*length*/) {}

char to_host_char(char character) { return character; }

}  // namespace zemmitt
