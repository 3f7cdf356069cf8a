// The packed readers of address numbers and ranges: the bit formats in
// which the ZIP+4 data stores them.

#include <charconv>
#include <climits>
#include <string_view>

#include "datafiles/DataSourceBuffer.h"
#include "datatypes/AddressRange.h"
#include "errorhandling/GenericError.h"
#include "errorhandling/ResultCodes.h"

namespace AddressMatching::DataTypes {

namespace {

// A value above INT_MAX is held at INT_MAX: 3000000000 becomes 2147483647, while the section's
// text keeps the true digits.
int SaturatedValue(std::uint32_t value) {
  return value > static_cast<std::uint32_t>(INT_MAX) ? INT_MAX : static_cast<int>(value);
}

// Writes the decimal text of value into buffer and returns it.
std::string_view Decimal(std::uint32_t value, char (&buffer)[16]) {
  // A 32-bit value has at most 10 digits, so 16 characters are enough. The returned view points
  // into the caller's buffer and changes with its next use.
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  return std::string_view(buffer, static_cast<std::size_t>(end - buffer));
}

// Five bits can hold 0 to 31, so 26 to 31 have no letter and become the byte 0xFF.
char PackedLetter(std::uint32_t value) { return value < 26 ? static_cast<char>('A' + value) : '\xFF'; }

// The position in this table is the stored index, so the order must not change: index 5 means 3/4.
constexpr std::string_view kCommonFractions[] = {"1/2", "1/3", "2/3", "1/4", "2/4", "3/4", "1/8",
                                                 "2/8", "3/8", "4/8", "5/8", "6/8", "7/8"};

}  // namespace

// Leading bits choose the format: 0 is a single number, 10 is two short sections, and 11 is a list
// of coded parts ended by code 7. The number 101 can be stored as 0, then 6 in four bits, then 101
// in 6 + 1 = 7 bits, 12 bits in all.
void CAddressNumber::ReadPacked(DataFiles::CDataSourceBuffer& reader) {
  Clear();
  char digits[16];
  if (reader.ReadBit() == 0) {
    const unsigned width = reader.ReadBits(4) + 1;
    const std::uint32_t value = reader.ReadBits(width);
    AddPackedSection(Decimal(value, digits), Numeric, SaturatedValue(value));
    separators_[0] = 0;
    return;
  }
  if (reader.ReadBit() == 0) {
    // Two sections without separators.
    for (int i = 0; i < 2; ++i) {
      // A set bit announces a 5-bit letter and a clear bit an 8-bit number up to 255. The text 12B
      // takes 9 + 6 bits after the two format bits.
      if (reader.ReadBit() == 1) {
        const char letter = PackedLetter(reader.ReadBits(5));
        AddPackedSection(std::string_view(&letter, 1), Alphabetic, 0);
      } else {
        const std::uint32_t value = reader.ReadBits(8);
        AddPackedSection(Decimal(value, digits), Numeric, static_cast<int>(value));
      }
    }
    return;
  }
  for (;;) {
    const std::uint32_t code = reader.ReadBits(3);
    switch (code) {
      case 0:
      case 1: {
        // Code 0 allows widths of 1 to 16 bits and code 1 widths of 1 to 32.
        const unsigned width = reader.ReadBits(code == 0 ? 4 : 5) + 1;
        const std::uint32_t value = reader.ReadBits(width);
        AddPackedSection(Decimal(value, digits), Numeric, SaturatedValue(value));
        break;
      }
      case 2: {
        const char letter = PackedLetter(reader.ReadBits(5));
        AddPackedSection(std::string_view(&letter, 1), Alphabetic, 0);
        break;
      }
      case 3: {
        const std::uint32_t count = reader.ReadBits(4);
        if (count > static_cast<std::uint32_t>(MaxSectionLength)) {
          // A section holds 14 characters; a longer one can only come from
          // damaged data and is refused before any character is stored.
          throw ErrorHandling::CGenericError::CGenericErrorWithTextAndCode(
              ErrorHandling::ErrorType::DataFileCorrupt,
              "Corrupt packed address number: an alphabetic section of more than 14 characters.",
              ErrorHandling::ResultCode::DatafileCorrupt);
        }
        char word[MaxSectionLength];
        for (std::uint32_t k = 0; k < count; ++k) {
          // Each character has its own flag bit, so capital letters take 6 bits and other bytes 9.
          word[k] = reader.ReadBit() == 1 ? static_cast<char>(reader.ReadBits(8)) : PackedLetter(reader.ReadBits(5));
        }
        AddPackedSection(std::string_view(word, count), Alphabetic, 0);
        break;
      }
      case 4: {
        const std::uint32_t index = reader.ReadBits(4);
        // Indexes 13 to 15 have no entry and give a fraction section with empty text.
        AddPackedSection(index < std::size(kCommonFractions) ? kCommonFractions[index] : std::string_view(), Fraction,
                         0);
        break;
      }
      case 5: {
        // Both widths are 1 to 8 bits, so neither part exceeds 255 and the longest text, 255/255,
        // has 7 of the 14 characters.
        const std::uint32_t numerator = reader.ReadBits(reader.ReadBits(3) + 1);
        const std::uint32_t denominator = reader.ReadBits(reader.ReadBits(3) + 1);
        char text[MaxSectionLength];
        std::string_view n = Decimal(numerator, digits);
        // The numerator must be copied out before the digits buffer is used again for the
        // denominator.
        std::size_t length = n.copy(text, n.size());
        text[length++] = '/';
        n = Decimal(denominator, digits);
        length += n.copy(text + length, n.size());
        AddPackedSection(std::string_view(text, length), Fraction, 0);
        break;
      }
      case 6: {
        static constexpr unsigned char kSeparators[] = {' ', '-', '.', RunSeparator};
        // Two bits always select one of the four entries. The separator is stored at the present
        // section count.
        separators_[sectionCount_] = kSeparators[reader.ReadBits(2)];
        break;
      }
      default:
        return;
    }
  }
}

void CAddressRange::ReadPacked(DataFiles::CDataSourceBuffer& reader) {
  oddEvenCode = static_cast<int>(reader.ReadBits(2));
  const bool highFollows = reader.ReadBit() == 1;
  low.ReadPacked(reader);
  if (highFollows) {
    high.ReadPacked(reader);
  } else {
    // Without a second number the range covers the low number alone, so readers of high need no
    // special case.
    high = low;
  }
}

}  // namespace AddressMatching::DataTypes
