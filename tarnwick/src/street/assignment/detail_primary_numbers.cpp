/*
 * Reads the primary number stored from byte 6 of a raw detail record, in one of four encodings
 * chosen by type, and takes a delivery point from the end of such a text. DetailPrimaryNumberText
 * checks type and record length before it calls a decoder, because the decoders index the bytes
 * without checks of their own.
 */
#include "street/assignment/detail_primary_numbers.h"

#include <cctype>
#include <cstdint>
#include <optional>
#include <string>

#include "database/access/packed_decimal.h"
#include "database/access/six_bit_code.h"
#include "street/ranges/range_statistics.h"

namespace {

constexpr std::size_t kPrimaryNumberAt = 6;
constexpr std::uint8_t kPrimaryBlankCode = 0x1C;
constexpr int kPrimaryGridNibbles = 10;
constexpr std::uint8_t kPrimaryGridLastLetter = 13;

// The first byte is the most significant: 0x00, 0x12, 0x34 give 0x001234.
std::uint32_t PrimaryBytes24(std::span<const std::uint8_t> d, std::size_t at) {
  return static_cast<std::uint32_t>(d[at] << 16 | d[at + 1] << 8 | d[at + 2]);
}

std::string NumericPrimaryText(std::span<const std::uint8_t> d) {
  bool blank = true;
  for (std::size_t i = kPrimaryNumberAt; i < kPrimaryNumberAt + 4; ++i) blank = blank && d[i] == kPrimaryBlankCode;
  if (blank) return "0";
  return std::to_string(PaddedBcdToInt(PrimaryBytes24(d, kPrimaryNumberAt)));
}

std::optional<std::string> GridPrimaryText(std::span<const std::uint8_t> d) {
  static constexpr char kLetters[] = {'N', 'S', 'W', 'E'};
  const std::uint8_t* grid = d.data() + kPrimaryNumberAt;
  const int length = GridSignificantDigits(grid);
  std::string text;
  for (int n = 0; n < length && n < kPrimaryGridNibbles; ++n) {
    const std::uint8_t nibble = GridNibble(grid, n);
    // Nibbles 10 to 13 stand for the four letters, so 12 gives 'W'. A larger one would read past
    // kLetters, and it voids the whole number.
    if (nibble > kPrimaryGridLastLetter) return std::nullopt;
    text += nibble <= 9 ? static_cast<char>('0' + nibble) : kLetters[nibble - 10];
  }
  return text;
}

std::string TextPrimaryText(std::span<const std::uint8_t> d) {
  const std::uint8_t* text = d.data() + kPrimaryNumberAt;
  const int length = TextSignificantLength(text);
  std::string out;
  // The text sits at the right end of its field, so reading starts length places before that end.
  for (int p = kRangeTextLength - length; p < kRangeTextLength; ++p) {
    std::uint8_t c = 0;
    const int kind = GetTextCharacterKind(text, p, c);
    // Kind 1 delivers a finished character; for other kinds c is an index into the six-bit table.
    out += kind == 1 ? static_cast<char>(c) : SixBitCharacterCode[c];
  }
  return out;
}

std::string FractionPrimaryText(std::span<const std::uint8_t> d) {
  std::string text = std::to_string(PaddedBcdToInt(PrimaryBytes24(d, kPrimaryNumberAt + 1)));
  if (d[kPrimaryNumberAt] != 0) text += " 1/2";
  return text;
}

}  // namespace

std::optional<std::string> DetailPrimaryNumberText(std::span<const std::uint8_t> detail, int type) {
  // Each entry is one past the last byte that type may read; type 1 needs 11 because its ten
  // nibbles fill bytes 6 to 10.
  static constexpr std::size_t kFieldEnds[] = {10, 11, 16, 10};
  if (type < 0 || type > 3 || detail.size() < kFieldEnds[type]) return std::nullopt;
  std::optional<std::string> text;
  switch (type) {
    case 0: text = NumericPrimaryText(detail); break;
    case 1: text = GridPrimaryText(detail); break;
    case 2: text = TextPrimaryText(detail); break;
    default: text = FractionPrimaryText(detail); break;
  }
  if (text && text->size() > kPrimaryNumberCharacters) text->resize(kPrimaryNumberCharacters);
  return text;
}

std::int32_t PrimaryTextDeliveryPoint(const std::string& text) {
  if (text.empty()) return -1;
  std::size_t end = text.size();
  while (end > 0 && std::isalpha(static_cast<unsigned char>(text[end - 1])) != 0) --end;
  std::int32_t value = 0, scale = 1;
  int digits = 0;
  // Digits are taken from the right, the first with weight 1 and the second with 10: "123A" gives
  // 23 and "7" gives 7.
  for (; digits < 2 && end > 0 && std::isdigit(static_cast<unsigned char>(text[end - 1])) != 0; ++digits, --end) {
    value += (text[end - 1] - '0') * scale;
    scale *= 10;
  }
  return digits == 0 ? 99 : value;
}
