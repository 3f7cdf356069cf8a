#pragma once
// The working record of one street line's match: besides the working fields
// of the match processing, the house number in the form the directory
// comparison uses (position classes, digit reading and letter reading in
// fixed-width texts, a length) and four readings of it, the first holding
// the number packed as decimal digits.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct StreetChoice;
struct StreetMatchWorkspace;
class InputTextTable;

// One reading of the house number. (The street search input's readings
// have the name NumberReading.)
struct MatchEntryNumberReading {
  std::int32_t length = 0;
  std::int32_t state = 0;
  std::array<std::uint8_t, 40> firstArea{};
  std::array<std::uint8_t, 80> secondArea{};
  std::int32_t present = 0;
  std::uint8_t fresh = 1;
  // Two digits a byte, the first in the high nibble; an odd count puts the
  // first digit alone in the first byte's low nibble.
  std::array<std::uint8_t, 40> packedDigits{};
  std::array<std::uint8_t, 120> characters{};
  std::int32_t trailingWord = 0;
};

// {flag, limit, count, spare}.
struct MatchEntryGroup {
  std::int32_t flag = 0;
  std::int32_t limit = 0;
  std::int32_t count = 0;
  std::int32_t spare = 0;
};

// The first ceil(n / 2) bytes of packed digits read as a big-endian number.
std::uint64_t PackedDigitsKey(const std::uint8_t* packed, int digits);

class StreetNameMatchEntry {
 public:
  static constexpr int kReadings = 4;
  static constexpr int kClassCodes = 10;
  static constexpr int kReadingBytes = 40;

  StreetNameMatchEntry(const InputTextTable* table, StreetMatchWorkspace* workspace);

  // Holds the reading's number when true. A reading with a second number
  // word is refused; a position that is a run of readings, a flag or the
  // unknown code stops the packing.
  bool LoadReading(const StreetChoice& reading);
  // Appends to the number the word of the input at position: its letter
  // and digit readings (at most ten characters each, blanks left out)
  // after the texts held, its position classes (at most ten) before them.
  // Mode 1 ends the word at the position itself, mode 2 at the position
  // after it; the word's length is that of the word covering position.
  // The first reading then stands for the longer number (state 1). Any
  // other mode, a position outside the table or an entry without a table
  // changes nothing.
  void ExtendNumberFromInput(int position, int mode);
  // prefixText followed by suffixText, unless the suffix is exactly the
  // prefix's last character.
  void PrefixWithSuffix(std::string& out) const;
  // Bit 0 countTwo, bit 1 countOne, bit 2 countThree (each when positive).
  int CountMask() const;
  void ClearNumberTexts();
  void ClearCounters();
  void ResetForStreet();
  int ResetSingleReading();
  bool IsUsable() const;
  std::int32_t ClearExtension(std::int32_t value);
  // The last position of the digit reading reads only as letters.
  bool EndsWithLetter() const;
  void ResetGroupA();
  void ResetGroupB();
  void ClearCounts();

  std::int32_t leadWord = 0;
  std::array<char, 15> prefixText{};
  std::int32_t scratch = 0;
  std::int32_t pendingFlag = 0;
  std::int32_t readingCount = 0;
  std::int32_t blockFlag = 0;
  std::vector<MatchEntryNumberReading> numberReadings;
  std::int32_t readingWord1 = 0;
  std::int32_t readingWord2 = 0;
  std::int32_t numberLength = 0;
  std::array<std::uint8_t, kClassCodes> classCodes{};
  std::array<std::uint8_t, kReadingBytes> digitReading{};
  std::array<std::uint8_t, kReadingBytes> letterReading{};
  std::array<std::int32_t, 7> extensionWords{};
  std::int32_t wordAfterExtension = 0;
  std::int32_t countOne = 0;
  std::int32_t countTwo = 0;
  std::int32_t countThree = 0;
  MatchEntryGroup groupA;
  MatchEntryGroup groupB;
  std::uint8_t groupFlagByte = 0;
  std::int32_t packNumber = 0;
  std::vector<std::string> texts;
  std::uint8_t stopFlag = 0;
  std::uint8_t flagByte2 = 0;
  std::uint8_t flagByte3 = 0;
  std::string suffixText;
  std::int32_t phase = 0;
  const InputTextTable* textTable = nullptr;
  StreetMatchWorkspace* workspace = nullptr;
  std::int32_t readingOffset = 0;
  std::uint8_t markByte = 0;
  std::int32_t markWord = 0;
  // The number items of a line whose number lies apart from its street
  // name (the box of a military line): where each lies, its length in
  // positions, and the numbers its readings give (at most four, with
  // their digit counts); a count of 0 leaves the item empty.
  struct NumberItem {
    static constexpr int kAlternatives = 4;
    std::int32_t position = -1;
    std::int32_t length = 0;
    std::int32_t count = 0;
    std::array<std::int64_t, kAlternatives> numbers{};
    std::array<std::int32_t, kAlternatives> digits{};
  };
  static constexpr int kNumberItems = 3;
  std::array<NumberItem, kNumberItems> numberItems{};

 private:
  bool PackDigits(const std::string& digits, int length);
  // The position classes of count positions from last backwards.
  std::string ExtensionClasses(int last, int count) const;
};
