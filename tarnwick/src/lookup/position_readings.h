#pragma once
// The readings of one input position and its class: a position is one
// character, or a parenthesised group of characters that may each be what
// was meant. Classifying walks the characters from the last to the first,
// giving each its input code and class, and answers the class of the whole
// position (input_text_table.h names the classes).

#include <cstdint>
#include <vector>

class PositionReadings {
 public:
  PositionReadings();

  // last points at the position's last character, count characters end
  // there. Parentheses are passed over, except under profile 9. Fills codes,
  // digits (47 alone when none) and classes (14 alone when none).
  int Classify(const char* last, int count);

  std::vector<std::uint8_t> codes;
  std::vector<std::uint8_t> digits;
  std::vector<std::uint8_t> classes;
  // The upper-case characters, filled by the scanner when it substitutes
  // brackets.
  std::vector<std::uint8_t> upperCase;

 private:
  // One character's reading, as AddReading gives it.
  struct SingleReading {
    std::uint8_t code = 0;
    std::uint8_t digit = 0;
    std::uint8_t cls = 0;
  };
  static const SingleReading& ReadingOf(unsigned char c);
  void AddReading(unsigned char c);
};
