/*
 * Converts text between ASCII and six-bit codes, held one per byte or packed without gaps. Both
 * encoding tables are built at compile time from SharedEncoding and then differ in lower-case
 * letters and a few marks. Most decoders strip the two flag bits and look the code up in
 * SixBitCharacterCode; those that take a position leave it on the last byte used, so a caller's
 * loop must still step past it. The packed readers fetch codes through CodeAtBit, which counts in
 * bits instead of bytes.
 */
#include "database/access/six_bit_code.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace {

constexpr std::uint8_t kBlankCode = 28;
constexpr std::uint8_t kHyphenCode = 32;
constexpr std::uint8_t kPointCode = 43;
constexpr std::uint8_t kNoCharacterCode = 42;
constexpr std::size_t kLongestCountedText = 10;

// The code of a capital letter.
constexpr std::uint8_t LetterCode(char c) {
  if (c <= 'I') return static_cast<std::uint8_t>(c - 'A' + 1);
  if (c <= 'R') return static_cast<std::uint8_t>(c - 'J' + 17);
  return static_cast<std::uint8_t>(c - 'S' + 34);
}

// What both encodings share: 0 for byte 0, letters, digits and some marks;
// every other byte is the unknown character.
constexpr std::array<std::uint8_t, 128> SharedEncoding() {
  std::array<std::uint8_t, 128> table{};
  for (std::size_t c = 1; c < table.size(); ++c) table[c] = kUnknownCode;
  for (char c = 'A'; c <= 'Z'; ++c) table[static_cast<std::size_t>(c)] = LetterCode(c);
  for (char c = '0'; c <= '9'; ++c) table[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c);
  table[' '] = kBlankCode;
  table['#'] = 59;
  table['%'] = 44;
  table['&'] = 16;
  table[','] = kPointCode;
  table['.'] = kPointCode;
  table[';'] = kPointCode;
  table['-'] = kHyphenCode;
  table['/'] = 33;
  return table;
}

constexpr std::array<std::uint8_t, 128> kDirectoryEncoding = [] {
  std::array<std::uint8_t, 128> table = SharedEncoding();
  for (char c = 'a'; c <= 'z'; ++c) table[static_cast<std::size_t>(c)] = LetterCode(static_cast<char>(c - 'a' + 'A'));
  table['$'] = 27;
  table['<'] = 62;
  table['='] = 26;
  table['>'] = 63;
  table['?'] = kUnknownCode;
  return table;
}();

constexpr std::array<std::uint8_t, 128> kInputEncoding = [] {
  std::array<std::uint8_t, 128> table = SharedEncoding();
  for (char c = 'a'; c <= 'z'; ++c) {
    table[static_cast<std::size_t>(c)] =
        static_cast<std::uint8_t>(LetterCode(static_cast<char>(c - 'a' + 'A')) | kGroupLast);
  }
  table['!'] = 29;
  table['`'] = 30;
  table['\''] = 31;
  constexpr std::uint8_t kControlCodes[] = {45, 46, 51, 53, 51, 53, 62, 63, 50};
  for (std::size_t i = 0; i < sizeof kControlCodes; ++i) table[0x10 + i] = kControlCodes[i];
  table[0x7F] = 13;
  return table;
}();

bool OpensGroup(std::uint8_t byte) { return (byte & (kGroupFirst | kGroupLast)) == kGroupLast; }

// The byte that closes the group opened at the position: the next byte with
// 0x40, or the last byte before the terminator when none comes.
std::size_t GroupEnd(const std::uint8_t* text, std::size_t open) {
  std::size_t at = open + 1;
  while (text[at] != 0 && (text[at] & kGroupFirst) == 0) ++at;
  // On a zero byte this steps back one, so an unclosed group ends at its last real byte; as the
  // scan starts after the opening byte, the result is never before it.
  return text[at] != 0 ? at : at - 1;
}

bool ReadsZeroOrOne(std::uint8_t byte) {
  const std::uint8_t code = byte & kCodeMask;
  return code == '0' || code == '1';
}

char UnknownAsBlank(char c) { return c == '?' ? ' ' : c; }

// The six bits that start at the bit position, counted from the most
// significant bit of the first byte.
std::uint8_t CodeAtBit(const std::uint8_t* bytes, std::size_t bit) {
  const std::size_t first = bit / 8;
  // The next byte is fetched only when the six bits spill into it, at offsets 3 to 7, so a code
  // ending with the buffer's last byte causes no read beyond it.
  const unsigned window = (static_cast<unsigned>(bytes[first]) << 8) | (bit % 8 > 2 ? bytes[first + 1] : 0u);
  return static_cast<std::uint8_t>((window >> (10 - bit % 8)) & kCodeMask);
}

}  // namespace

std::uint8_t EncodeDirectoryCharacter(unsigned char c) { return c < 0x80 ? kDirectoryEncoding[c] : kNoCharacterCode; }

std::uint8_t EncodeInputCharacter(unsigned char c) { return c < 0x80 ? kInputEncoding[c] : kUnknownCode; }

char DecodeMasked(std::uint8_t byte) { return SixBitCharacterCode[byte & kCodeMask]; }

char DecodeWhole(std::uint8_t byte) { return SixBitCharacterCode[byte]; }

char DecodeLastAlternative(const std::uint8_t* text, std::size_t& at) {
  if (OpensGroup(text[at])) at = GroupEnd(text, at);
  return DecodeMasked(text[at]);
}

char DecodePreferZeroOrOne(const std::uint8_t* text, std::size_t& at) {
  if ((text[at] & kGroupLast) == 0) return UnknownAsBlank(DecodeMasked(text[at]));
  const std::size_t end = (text[at] & kGroupFirst) != 0 ? at : GroupEnd(text, at);
  // Starts from the closing byte and is overwritten by each match, so the last 0 or 1 wins. The
  // bytes 0xB1, 0x49 read '1' and 'I': '1' is returned and the position ends on 0x49.
  std::size_t chosen = end;
  for (std::size_t i = at; i <= end; ++i) {
    if (ReadsZeroOrOne(text[i])) chosen = i;
  }
  at = end;
  return UnknownAsBlank(DecodeMasked(text[chosen]));
}

char DecodeHyphenKept(std::uint8_t byte) { return byte == '-' ? '-' : DecodeMasked(byte); }

char DecodeHyphenTriple(const std::uint8_t* text, std::size_t& at) {
  if (text[at] == kBlankCode && text[at + 1] == kHyphenCode && text[at + 2] == kBlankCode) {
    at += 2;
    return '-';
  }
  return DecodeMasked(text[at]);
}

char DecodeUnknownAsBlank(std::uint8_t byte) {
  return (byte & ~kGroupFirst & 0xFF) == kUnknownCode ? ' ' : DecodeMasked(byte);
}

std::string DecodeStoredName(const std::uint8_t* bytes, std::size_t count) {
  std::string name;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t byte = bytes[i];
    // The whole byte is compared, so a byte with a flag bit set does not stop the name.
    if (byte == 10 || byte == 13 || byte == 46 || byte == 60) break;
    name += DecodeMasked(byte);
  }
  std::reverse(name.begin(), name.end());
  return name;
}

void PackSixBitCodes(std::uint8_t* bytes) {
  std::uint8_t c[6];
  // The codes are copied out first because the packed form overwrites the same bytes.
  for (int i = 0; i < 6; ++i) c[i] = bytes[i] & kCodeMask;
  bytes[0] = static_cast<std::uint8_t>(c[0] << 2 | c[1] >> 4);
  bytes[1] = static_cast<std::uint8_t>((c[1] & 0x0F) << 4 | c[2] >> 2);
  bytes[2] = static_cast<std::uint8_t>((c[2] & 0x03) << 6 | c[3]);
  bytes[3] = static_cast<std::uint8_t>(c[4] << 2 | c[5] >> 4);
  bytes[4] = static_cast<std::uint8_t>((c[5] & 0x0F) << 4);
  bytes[5] = 0;
}

void UnpackSixBitCodes(char* out, const std::uint8_t* packed) {
  for (std::size_t i = 0; i < 6; ++i) {
    const std::uint8_t code = CodeAtBit(packed, 6 * i);
    // This gives a nonzero byte, not the alphabet's character: code 17, which is J, comes out as
    // 0x51, an ASCII 'Q'.
    out[i] = static_cast<char>(code < '0' ? code | kGroupFirst : code);
  }
}

int DecodeCountedText(char* out, const std::uint8_t* text, std::size_t available) {
  out[0] = '\0';
  if (text == nullptr || available == 0) return 0;
  const std::size_t count = std::min<std::size_t>(text[0] >> 4, kLongestCountedText);
  if (count == 0) return 0;
  const std::size_t occupied = (4 + 6 * count + 7) / 8;
  std::size_t length = 0;
  // A code is read only when the byte holding its last bit is available. With a count of 3 and 2
  // bytes available, the third code would end in the third byte, so two characters are written and
  // 2 is returned.
  while (length < count && (4 + 6 * length + 5) / 8 < available) {
    out[length] = SixBitCharacterCode[CodeAtBit(text, 4 + 6 * length)];
    ++length;
  }
  out[length] = '\0';
  return static_cast<int>(std::min(occupied, available));
}
