#pragma once
// Writers for the bit-packed address numbers and address ranges of the ZIP+4
// data (primary, secondary and alias ranges), most significant bit first.
//
// A range: 2-bit odd/even code, one bit (1: a high number follows), the low
// number, then the high number when announced.
// A number, by its leading bits:
//   0            one numeric section: (width - 1) in 4 bits, value in width bits
//   1 0          two sections, each 1 + a 5-bit letter or 0 + an 8-bit number
//   1 1          3-bit codes: 0 numeric (4-bit width - 1, value), 1 numeric
//                (5-bit width - 1, value), 2 letter (5 bits), 3 word (4-bit
//                count, per character 1 + byte or 0 + letter), 4 common
//                fraction (4-bit index), 5 fraction (3-bit width - 1,
//                numerator, 3-bit width - 1, denominator), 6 separator
//                (2 bits: blank, "-", ".", byte 255), 7 end
// Letters are 5-bit values, 0 to 25 for "A" to "Z".

#include <cstdint>
#include <string_view>

#include "testing/bytes.h"

namespace testkit {

class PackedNumberWriter {
 public:
  explicit PackedNumberWriter(BitWriter& out) : out_(out) {}

  // Range head: the odd/even code (0 both, 1 even, 2 odd, 3) and whether a
  // high number follows the low one.
  void RangeHead(unsigned oddEvenCode, bool highFollows);

  // The one-section form. width 0 takes the fewest bits that hold the value.
  void Plain(std::uint32_t value, unsigned width = 0);

  // The two-section form.
  struct Part {
    bool letter;
    unsigned value;  // 5-bit letter code or 8-bit number
  };
  static Part LetterPart(char letter) { return {true, LetterCode(letter)}; }
  static Part NumberPart(unsigned value) { return {false, value}; }
  void Pair(Part first, Part second);

  // The sectioned form: Sectioned(), then sections and separators, then End().
  PackedNumberWriter& Sectioned();
  // Code 0 when the value fits 16 bits, else code 1.
  PackedNumberWriter& Number(std::uint32_t value);
  // Always code 1 (5-bit width).
  PackedNumberWriter& WideNumber(std::uint32_t value);
  PackedNumberWriter& Letter(char letter);
  // Code 2 with a raw 5-bit value (26 to 31 are not letters).
  PackedNumberWriter& LetterValue(unsigned value);
  // Code 3 with the text's length as count (not checked, so a test can
  // announce more characters than a section holds); "A" to "Z" as letters,
  // any other character as a byte.
  PackedNumberWriter& Word(std::string_view text);
  // Code 3 with a count and no characters after it.
  PackedNumberWriter& WordCountOnly(unsigned count);
  PackedNumberWriter& CommonFraction(unsigned index);
  PackedNumberWriter& Fraction(unsigned numerator, unsigned denominator);
  // " ", "-", "." or the byte 255.
  PackedNumberWriter& Separator(char separator);
  void End();

  // The index of a fraction text in the common-fraction table, -1 if absent.
  static int CommonFractionIndex(std::string_view text);
  // 5-bit code of a letter "A" to "Z".
  static unsigned LetterCode(char letter);
  // Fewest bits (at least 1) that hold the value.
  static unsigned BitWidth(std::uint32_t value);

 private:
  BitWriter& out_;
};

}  // namespace testkit
