// The digit readings of a number span beside a street name, over scanned
// lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "last_line_fixture.h"
#include "lookup/digit_readings.h"
#include "lookup/input_code.h"
#include "street/candidates/street_candidate_matcher.h"
#include "street/numbers/house_number_stage.h"
#include "street/street_stage.h"

namespace {

// The packed text of a span: a run of readings in parentheses, as the
// table keeps it (last reading first).
std::string NumberSpanText(const DecodedStreetRecord& span) {
  std::string text;
  for (const std::uint8_t byte : span.packedText) {
    if (byte == 0) break;
    if ((byte & kReadingOpens) != 0) text += '(';
    text += InputCodeChar(byte & 0x3F);
    if ((byte & kReadingCloses) != 0) text += ')';
  }
  return text;
}

// Reading i of the span as its characters.
std::string NumberSpanReading(const DecodedStreetRecord& span, int i) {
  return std::string(&span.readingCharacters[i * span.positionLength], static_cast<std::size_t>(span.positionLength));
}

// Reading i of the span unpacked from its packed digits ('/' for 15).
std::string NumberSpanPackedReading(const DecodedStreetRecord& span, int i) {
  const int n = span.positionLength;
  const std::uint8_t* packed = &span.packedReadings[i * kDecodedReadingStride];
  std::string digits;
  for (int d = 0; d < n; ++d) {
    const int nibble = d + n % 2;
    const int value = nibble % 2 == 0 ? packed[nibble / 2] >> 4 : packed[nibble / 2] & 0x0F;
    digits += value > 9 ? '/' : static_cast<char>('0' + value);
  }
  return digits;
}

// A span over the whole of word n of the first line.
DecodedStreetRecord WholeWordNumberSpan(tarnwicktest::LastLineEngine& engine, int n) {
  DecodedStreetRecord span;
  span.startPosition = engine.WordLow(n);
  span.positionLength = engine.WordHigh(n) - engine.WordLow(n) + 1;
  return span;
}

TEST(NumberSpanReadingsTest, ASpanReadsEveryCombinationOfItsDigitReadings) {
  const struct {
    const char* line;
    int word;
    int count;
    std::vector<std::string> readings;
    const char* text;
  } cases[] = {
      {"123 MAIN ST", 2, 1, {"123"}, "123"},
      {"7 MAIN ST", 2, 1, {"7"}, "7"},
      {"1(S3)4 MAIN ST", 2, 1, {"134"}, "1(3S)4"},  // a letter reading adds no digit reading
      {"(17)(28) MAIN ST", 2, 4, {"12", "18", "72", "78"}, "(71)(82)"},
      {"12A MAIN ST", 2, 1, {"12/"}, "12A"},
      {"123456789 MAIN ST", 2, 1, {"123456789"}, "123456789"},
  };
  for (const auto& c : cases) {
    tarnwicktest::LastLineEngine engine({c.line});
    ASSERT_TRUE(engine.scanned) << c.line;
    DecodedStreetRecord span = WholeWordNumberSpan(engine, c.word);
    EXPECT_EQ(engine.Street().Numbers().ReadNumberSpan(span), c.count) << c.line;
    ASSERT_EQ(span.readingCount, c.count) << c.line;
    // The combinations in any order; each packed as it reads.
    std::vector<std::string> readings;
    for (int i = 0; i < c.count; ++i) {
      readings.push_back(NumberSpanReading(span, i));
      EXPECT_EQ(NumberSpanPackedReading(span, i), readings.back()) << c.line << " packed " << i;
    }
    std::sort(readings.begin(), readings.end());
    EXPECT_EQ(readings, c.readings) << c.line;
    EXPECT_EQ(NumberSpanText(span), c.text) << c.line;
  }
}

TEST(NumberSpanReadingsTest, SpansThatCannotBeReadAreRefusedOrKeptWithoutReadings) {
  const struct {
    const char* line;
    int length;  // 0: the whole word
    int result;
  } cases[] = {
      // Ten positions cannot be read: the evaluation has no number.
      {"1234567890 MAIN ST", 0, kCollectTooLong},
      // Longer spans stay spans without readings.
      {"12345678901 MAIN ST", 0, 0},
      {"(12)(34)(56) MAIN ST", 0, kCollectTooMany},
      {"123 MAIN ST", -1, 0},
      // The span runs past the table's last position.
      {"12 MAIN ST", 4, kCollectPastEnd},
  };
  for (const auto& c : cases) {
    tarnwicktest::LastLineEngine engine({c.line});
    ASSERT_TRUE(engine.scanned) << c.line;
    DecodedStreetRecord span = WholeWordNumberSpan(engine, 2);
    if (c.length != 0) span.positionLength = c.length < 0 ? 0 : c.length;
    std::fill(std::begin(span.readingCharacters), std::end(span.readingCharacters), 'x');
    span.readingCount = 3;
    EXPECT_EQ(engine.Street().Numbers().ReadNumberSpan(span), c.result) << c.line;
    EXPECT_EQ(span.readingCount, 0) << c.line;
    EXPECT_EQ(span.readingCharacters[0], '\0') << c.line;
    EXPECT_EQ(span.packedText[0], 0) << c.line;
  }
}

}  // namespace
