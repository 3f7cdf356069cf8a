#pragma once
// One reading of an input number as the street matching keeps it: the
// texts of the reading (letter, digit and position-class readings, also of
// an alternative), its length, the count of positions the secondary walk
// leaves out, and the flags and preference of the reading.

#include <array>
#include <cstdint>
#include <string>

struct StreetChoice {
  // Empty texts, numbers 0, walk flag 1.
  void Reset() { *this = StreetChoice(); }

  std::string leadingText;
  std::string letterReading;
  std::string digitReading;
  std::string positionClasses;
  std::int32_t offset = 0;
  std::int32_t length = 0;
  std::int32_t extraCount = 0;
  std::int32_t firstNumber = 0;
  std::int32_t secondNumber = 0;
  std::uint8_t walkFlag = 1;
  std::uint8_t alternativeFlag = 0;
  std::array<std::int32_t, 2> alternativeStart{};
  std::string alternativePositionClasses;
  std::string alternativeDigitReading;
  std::string alternativeLetterReading;
  std::uint8_t preference = 0;
  std::uint8_t readingFlag = 0;
};
