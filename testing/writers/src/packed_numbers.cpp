/*
 * Writes numbers, letters and fractions as a stream of bits in one of three forms, told apart by
 * their first bits: 0 for a plain number, 10 for a pair of parts, 11 for a list of sections. Each
 * section opens with a three-bit tag, and the section methods return the writer so that calls can
 * be chained. A list begins with Sectioned and has to be closed with End, whose tag 7 marks the
 * stop.
 */
#include "testing/packed_numbers.h"

#include <initializer_list>
#include <iterator>
#include <stdexcept>

namespace testkit {

namespace {
// The place in this list is what CommonFractionIndex returns, so a new order would change the
// codes that get written.
constexpr std::string_view kCommonFractions[] = {"1/2", "1/3", "2/3", "1/4", "2/4", "3/4", "1/8",
                                                 "2/8", "3/8", "4/8", "5/8", "6/8", "7/8"};
}  // namespace

unsigned PackedNumberWriter::BitWidth(std::uint32_t value) {
  // Zero still takes one bit, as the width is stored less one. The bound of 32 is tested first
  // because shifting a 32-bit value by 32 is undefined.
  unsigned width = 1;
  while (width < 32 && (value >> width) != 0) ++width;
  return width;
}

unsigned PackedNumberWriter::LetterCode(char letter) {
  if (letter < 'A' || letter > 'Z') throw std::invalid_argument("not a letter A to Z");
  return static_cast<unsigned>(letter - 'A');
}

int PackedNumberWriter::CommonFractionIndex(std::string_view text) {
  for (int i = 0; i < static_cast<int>(std::size(kCommonFractions)); ++i) {
    if (kCommonFractions[i] == text) return i;
  }
  return -1;
}

void PackedNumberWriter::RangeHead(unsigned oddEvenCode, bool highFollows) {
  out_.Bits(oddEvenCode, 2).Bit(highFollows);
}

void PackedNumberWriter::Plain(std::uint32_t value, unsigned width) {
  if (width == 0) width = BitWidth(value);
  if (width > 16) throw std::invalid_argument("the one-section form holds at most 16 bits");
  // The value 10 needs 4 bits and becomes 0, 0011, 1010; storing the width less one lets four bits
  // reach 16.
  out_.Bit(false).Bits(width - 1, 4).Bits(value, width);
}

void PackedNumberWriter::Pair(Part first, Part second) {
  out_.Bit(true).Bit(false);
  for (const Part& p : {first, second}) {
    if (p.letter) {
      out_.Bit(true).Bits(p.value, 5);
    } else {
      out_.Bit(false).Bits(p.value, 8);
    }
  }
}

PackedNumberWriter& PackedNumberWriter::Sectioned() {
  out_.Bit(true).Bit(true);
  return *this;
}

PackedNumberWriter& PackedNumberWriter::Number(std::uint32_t value) {
  const unsigned width = BitWidth(value);
  // Four bits cannot hold a width above 16, so larger values move to the form with tag 1 and five
  // bits of width.
  if (width > 16) return WideNumber(value);
  out_.Bits(0, 3).Bits(width - 1, 4).Bits(value, width);
  return *this;
}

PackedNumberWriter& PackedNumberWriter::WideNumber(std::uint32_t value) {
  const unsigned width = BitWidth(value);
  out_.Bits(1, 3).Bits(width - 1, 5).Bits(value, width);
  return *this;
}

PackedNumberWriter& PackedNumberWriter::Letter(char letter) { return LetterValue(LetterCode(letter)); }

PackedNumberWriter& PackedNumberWriter::LetterValue(unsigned value) {
  out_.Bits(2, 3).Bits(value, 5);
  return *this;
}

PackedNumberWriter& PackedNumberWriter::Word(std::string_view text) {
  // Four bits of length leave room for 15 characters; a letter then takes 6 bits, another
  // character 9.
  out_.Bits(3, 3).Bits(text.size(), 4);
  for (char c : text) {
    if (c >= 'A' && c <= 'Z') {
      out_.Bit(false).Bits(LetterCode(c), 5);
    } else {
      out_.Bit(true).Bits(static_cast<unsigned char>(c), 8);
    }
  }
  return *this;
}

PackedNumberWriter& PackedNumberWriter::WordCountOnly(unsigned count) {
  out_.Bits(3, 3).Bits(count, 4);
  return *this;
}

PackedNumberWriter& PackedNumberWriter::CommonFraction(unsigned index) {
  out_.Bits(4, 3).Bits(index, 4);
  return *this;
}

PackedNumberWriter& PackedNumberWriter::Fraction(unsigned numerator, unsigned denominator) {
  const unsigned nw = BitWidth(numerator);
  const unsigned dw = BitWidth(denominator);
  if (nw > 8 || dw > 8) throw std::invalid_argument("fraction parts hold at most 8 bits");
  // 3/16 has widths 2 and 5 and comes out as 101, 001, 11, 100, 10000.
  out_.Bits(5, 3).Bits(nw - 1, 3).Bits(numerator, nw).Bits(dw - 1, 3).Bits(denominator, dw);
  return *this;
}

PackedNumberWriter& PackedNumberWriter::Separator(char separator) {
  unsigned code;
  switch (separator) {
    case ' ': code = 0; break;
    case '-': code = 1; break;
    case '.': code = 2; break;
    case '\xFF': code = 3; break;
    default: throw std::invalid_argument("not a packed separator");
  }
  out_.Bits(6, 3).Bits(code, 2);
  return *this;
}

void PackedNumberWriter::End() { out_.Bits(7, 3); }

}  // namespace testkit
