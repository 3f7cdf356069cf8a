#pragma once
// The SuiteLink block of a lookup result: the firm and key texts the
// SuiteLink lookup searches with, and the unit designator and number it
// finds. Packed SuiteLink records give the designator as a code and the
// number as eight six-bit codes of a character table of their own.

#include <array>
#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::size_t kSuiteLinkPackedNumberBytes = 6;
inline constexpr std::size_t kSuiteLinkNumberPlaces = 8;

// The four-character text of a designator code 1-25; four blanks for any
// other code.
std::string_view SuiteLinkDesignatorText(int code);
// The character of a six-bit code (0-63) of the SuiteLink table.
char SuiteLinkCharacter(int code);
// The eight characters of a six-byte packed number, read as a 48-bit
// little-endian number from its top bits down; bytes after the first zero
// byte count as zero and are not read.
std::string DecodeSuiteLinkNumber(const std::uint8_t* packed);
// Only digits and blanks, at least one digit, no blank between the first
// and the last digit.
bool IsNumberField8(const char* field);

class SuiteLinkDetail {
 public:
  SuiteLinkDetail();
  SuiteLinkDetail(const SuiteLinkDetail& other);
  SuiteLinkDetail& operator=(const SuiteLinkDetail& other);
  ~SuiteLinkDetail() = default;

  // Blanks the firm, the codes and the flag, unmarks the block and empties
  // words; the key area, result area, designator, number and word records
  // stay.
  void Clear();
  // Sets the designator and unit number: the texts as given, or with
  // packed set and a directory format of 5 or later, the designator code
  // in designator[0] and the six-byte packed number. A number field of
  // digits gets its leading blanks and zeros dropped.
  void SetSecondary(const char* designator, const char* number, bool packed);

  std::array<char, 48> firmText{};
  std::array<char, 28> keyArea{};
  std::array<char, 10> code10{};
  std::array<char, 8> code8{};
  char flag1 = ' ';
  std::array<char, 40> resultArea{};
  std::array<char, 4> designator{};
  std::array<char, kSuiteLinkNumberPlaces> unitNumber{};
  std::uint8_t matched = 0;
  std::list<std::string> words;
  std::vector<std::array<char, 48>> wordRecords;
};
