/*
 * Packs names into 4-bit codes, wraps them as items with a length, and maps letters to EBCDIC.
 * Characters of the first alphabet cost one nibble, those of the second two, and others four.
 */
#include "testing/ams_text.h"

#include <stdexcept>
#include <string>

namespace testkit {

namespace {

// A character's position is its code. Each alphabet has 15 characters, which leaves nibble 15 free
// as the escape.
constexpr std::string_view kAmsFirstAlphabet = "E ARONLSTICDHMU";
constexpr std::string_view kAmsSecondAlphabet = "PGBYWKFV12J3045";

}  // namespace

std::vector<std::uint8_t> AmsNibbleBytes(std::string_view text) {
  std::vector<int> nibbles;
  for (char c : text) {
    if (std::size_t i = kAmsFirstAlphabet.find(c); i != std::string_view::npos) {
      nibbles.push_back(static_cast<int>(i));
    } else if (std::size_t j = kAmsSecondAlphabet.find(c); j != std::string_view::npos) {
      nibbles.push_back(15);
      nibbles.push_back(static_cast<int>(j));
    } else {
      const auto code = static_cast<unsigned char>(c);
      // Two escapes announce the raw character code, so Z (0x5A) becomes FF 5A.
      nibbles.insert(nibbles.end(), {15, 15, code >> 4, code & 15});
    }
  }
  // An odd count is filled up with 15: EAT gives 0, 2, 8 and packs to 02 8F.
  if (nibbles.size() % 2 != 0) nibbles.push_back(15);
  std::vector<std::uint8_t> bytes;
  for (std::size_t i = 0; i < nibbles.size(); i += 2) {
    bytes.push_back(static_cast<std::uint8_t>(nibbles[i] << 4 | nibbles[i + 1]));
  }
  return bytes;
}

std::vector<std::uint8_t> AmsNameItem(std::string_view text, int flags, bool forcePlain) {
  const std::vector<std::uint8_t> packed = AmsNibbleBytes(text);
  std::vector<std::uint8_t> item;
  // The length shares its byte with the flags and has five bits, hence the limit of 31. Length 0
  // marks the plain form, so an empty name must go that way. With flags 1, EAT becomes 22 02 8F.
  if (!forcePlain && !packed.empty() && packed.size() <= 31) {
    item.push_back(static_cast<std::uint8_t>(flags << 5 | static_cast<int>(packed.size())));
    item.insert(item.end(), packed.begin(), packed.end());
    return item;
  }
  if (text.size() > 255) throw std::invalid_argument("name longer than 255 characters");
  item.push_back(static_cast<std::uint8_t>(flags << 5));
  item.push_back(static_cast<std::uint8_t>(text.size()));
  item.insert(item.end(), text.begin(), text.end());
  return item;
}

std::uint8_t AmsEbcdicLetter(char letter) {
  const bool small = letter >= 'a' && letter <= 'z';
  const char capital = small ? static_cast<char>(letter - 'a' + 'A') : letter;
  constexpr std::string_view kRows[] = {"ABCDEFGHI", "JKLMNOPQR", "STUVWXYZ"};
  constexpr std::uint8_t kRowStarts[] = {0xC1, 0xD1, 0xE2};
  for (std::size_t row = 0; row < 3; ++row) {
    const std::size_t at = kRows[row].find(capital);
    // Small letters lie 0x40 below capitals: k is 0xD1 + 1 - 0x40 = 0x92. Anything but a letter
    // gives 0.
    if (at != std::string_view::npos) return static_cast<std::uint8_t>(kRowStarts[row] + at - (small ? 0x40 : 0));
  }
  return 0;
}

}  // namespace testkit
