#pragma once
// House numbers and range entries for the tests of the text-range
// matching: the number's text form copied from a scanned line (its first
// word), or readings written position by position where a position is
// doubtful ("12[5S]": a group of the alternatives 5 and S), and range
// entries whose bounds the directory writer lays out.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/street_search_input.h"
#include "last_line_fixture.h"
#include "testing/directory_writer.h"
#include "testing/tarnwick_directory.h"

namespace tarnwicktest {

// An engine over the line "<number> MAIN ST" with the number's text form
// in input.
struct TextNumberEngine {
  explicit TextNumberEngine(const std::string& number)
      : engine(std::make_unique<LastLineEngine>(std::vector<std::string>{number + " MAIN ST"})) {
    const ::WordGroup& group = engine->TextTable().groups[0];
    const int first = group.words[static_cast<std::size_t>(group.wordCount - 1)].LastPosition();
    int count = static_cast<int>(number.size());
    for (const char c : number) count += c == '-' ? 2 : 0;  // the scanner sets a hyphen apart
    copied = engine->CopyTextHouseNumber(first, count, input);
    input.positionCount = input.textLength;
  }
  std::unique_ptr<LastLineEngine> engine;
  StreetSearchInput input;
  int copied = 0;
};

// Writes a reading from its notation: one character a position, or a
// bracketed group of alternatives.
inline void WriteReading(const std::string& notation, std::uint8_t* reading) {
  int at = 0;
  for (std::size_t i = 0; i < notation.size() && at < 39; ++i) {
    if (notation[i] != '[') {
      reading[at++] = testkit::TarnwickCode(notation[i]);
      continue;
    }
    const std::size_t close = notation.find(']', i);
    for (std::size_t k = i + 1; k < close && at < 39; ++k)
      reading[at++] = static_cast<std::uint8_t>(0x80 | testkit::TarnwickCode(notation[k]) | (k + 1 == close ? 0x40 : 0));
    i = close;
  }
  reading[at] = 0;
}

// An input of the given letter and digit readings and number of positions.
inline void WriteReadings(StreetSearchInput& input, const std::string& letters, const std::string& digits,
                          int positions) {
  input.textReadings = {};
  input.textDigitReadings = {};
  WriteReading(letters, input.textReadings.data());
  WriteReading(digits, input.textDigitReadings.data());
  input.positionCount = positions;
}

// A range entry without a list: add-on code, flags byte and the bounds.
inline std::vector<std::uint8_t> TextRangeEntry(const std::string& low, const std::string& high, char pad,
                                                std::uint16_t code = 0x0100, std::uint8_t flags = 0x30) {
  std::vector<std::uint8_t> entry = {static_cast<std::uint8_t>(code >> 8), static_cast<std::uint8_t>(code & 0xFF), 0,
                                     0, flags, 0};
  const testkit::ByteVector numbers = testkit::TextRangeNumbers(low, high, pad);
  entry.insert(entry.end(), numbers.begin(), numbers.end());
  return entry;
}

}  // namespace tarnwicktest
