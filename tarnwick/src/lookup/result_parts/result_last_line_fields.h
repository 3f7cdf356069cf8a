#pragma once
// The last line of a result, as the first control step and the city-name
// steps leave it: the line-match flag, the city, state and urbanization
// names, their indices, the input ZIP texts, the city-name flags and the
// names switch, and what the last-line stage decided beside them. A result
// whose line-match flag is set keeps this last line for the next inquiry.

#include <array>
#include <cstddef>
#include <cstdint>

struct ResultLastLineFields {
  // Bytes of cityFlags.
  static constexpr std::size_t kNoZipCorrectedFootnote = 0;
  static constexpr std::size_t kCityNameValue = 2;
  static constexpr std::size_t kCityNameAltChanged = 3;
  static constexpr std::size_t kHighriseTypeLetter = 4;

  // The saved copies of the two city-name flags (savedCityNameFlags).
  void SaveCityNameFlags();
  void RestoreCityNameFlags();

  // The line-match flag: the BFBUF's line flag after the pass (the city
  // came from another state of the SCF); a result with it set keeps its
  // last line from the next inquiry.
  std::uint8_t matchFlag = 0;
  std::array<char, 32> cityName{};
  std::array<char, 32> cityNameAlt{};
  std::array<char, 32> cityNameCopy{};
  std::array<char, 32> cityNameAltCopy{};
  std::array<char, 32> stateName{};
  std::array<char, 32> urbanization{};
  std::int32_t stateIndex = -1;
  std::int32_t nameIndex = -1;
  std::array<char, 12> inputZip{};
  std::int32_t engineValue4 = 0;
  std::int32_t uniqueZip = 0;
  std::int32_t engineValue5 = 0;
  std::array<std::uint8_t, 5> cityFlags{};
  std::uint8_t namesWanted = 0;
  std::array<std::uint8_t, 2> savedCityNameFlags{};
  // Beside the address line (chosenLineIndex), the word group of the city
  // line (the last line the first control step decided); with the third
  // input line (thirdLineIndex) the SuiteLink step finds the firm line by
  // them. -1: none.
  std::int32_t cityLineIndex = -1;
  // How the chosen city agrees with the ZIP Code: 1 all five digits, 2 a
  // weak city one prefix digit off.
  std::int32_t cityZipAgreement = 0;
  // The quick path decided the last line; the directory lists the ZIP
  // Code (flag and its letter 'O').
  std::uint8_t quickPathMark = 0;
  std::uint8_t listedZipFlag = 0;
  char listedZipLetter = 0;
};
