#pragma once
// House numbers and range entries for the tests of the text-range
// matching: the number's text form copied from a scanned line (its first
// word), or readings written position by position where a position is
// doubtful (text_number_readings.h), and range entries whose bounds the
// directory writer lays out.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "last_line_fixture.h"
#include "street/binary/street_search_input.h"
#include "street/numbers/house_number_stage.h"
#include "street/street_stage.h"
#include "testing/directory_writer.h"
#include "testing/tarnwick_directory.h"
#include "text_number_readings.h"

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
    copied = engine->Street().Numbers().CopyTextHouseNumber(first, count, input);
    input.positionCount = input.textLength;
  }
  std::unique_ptr<LastLineEngine> engine;
  StreetSearchInput input;
  int copied = 0;
};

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
