// The number spans of a street evaluation taken as the numeric forms of
// the search input: one form per span with its readings as packed digits,
// the placeholder of a walk that gave up, and spans without readings.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "street/binary/street_search_input.h"
#include "street/candidates/street_candidate_matcher.h"
#include "street/candidates/street_evaluation.h"

namespace {

using FormBytes = std::vector<std::uint8_t>;

// A span at start of the given readings (each as many digit characters as
// the span has positions; '/' an unreadable one), packed as the walk packs
// them: two digits a byte from the units, 15 for '/'.
DecodedStreetRecord NumberSpanOf(int start, int length, const std::vector<std::string>& readings) {
  DecodedStreetRecord span;
  span.startPosition = start;
  span.positionLength = length;
  span.readingCount = static_cast<std::int32_t>(readings.size());
  for (std::size_t r = 0; r < readings.size(); ++r) {
    const std::string& text = readings[r];
    std::memcpy(span.readingCharacters + r * static_cast<std::size_t>(length), text.data(), text.size());
    std::uint8_t* packed = span.packedReadings + r * kDecodedReadingStride;
    for (int k = 0; k < length; ++k) {
      const char c = text[static_cast<std::size_t>(length - 1 - k)];
      const auto nibble = static_cast<std::uint8_t>(c == '/' ? 15 : c - '0');
      packed[(length - 1) / 2 - k / 2] |= static_cast<std::uint8_t>(k % 2 == 0 ? nibble : nibble << 4);
    }
  }
  return span;
}

struct ExpectedSpanForm {
  std::int32_t digitCount;
  std::vector<FormBytes> bcd;
  std::string firstCharacters;
};

TEST(NumberSpanFormsTest, EachSpanBecomesAFormWithItsReadings) {
  StreetEvaluation placeholder;
  placeholder.GiveUp();
  const struct {
    const char* name;
    std::vector<DecodedStreetRecord> spans;
    std::int32_t recordCount;
    std::int32_t firstPosition;
    std::vector<ExpectedSpanForm> forms;
  } cases[] = {
      {"no span", {}, 0, 0, {}},
      {"150", {NumberSpanOf(8, 3, {"150"})}, 1, 8, {{3, {{0x01, 0x50}}, "1"}}},
      {"1234 and 7", {NumberSpanOf(12, 4, {"1234"}), NumberSpanOf(9, 1, {"7"})}, 2, 12,
       {{4, {{0x12, 0x34}}, "1"}, {1, {{0x07}}, "7"}}},
      {"a doubtful first digit", {NumberSpanOf(5, 2, {"15", "75"})}, 1, 5, {{2, {{0x15}, {0x75}}, "17"}}},
      {"an unreadable middle digit", {NumberSpanOf(3, 3, {"1/5"})}, 1, 3, {{3, {{0x01, 0xF5}}, "1"}}},
      {"a span too long for readings", {NumberSpanOf(2, 12, {})}, 1, 2, {{12, {}, ""}}},
      {"the walk gave up", placeholder.records, 1, 0, {{1, {}, ""}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StreetEvaluation evaluation;
    for (std::size_t i = 0; i < c.spans.size(); ++i) evaluation.records[i] = c.spans[i];
    evaluation.recordCount = c.recordCount;
    StreetSearchInput input;
    input.formCount = 3;
    input.firstFormPosition = 40;
    input.TakeNumberSpans(evaluation);
    EXPECT_EQ(input.formCount, static_cast<std::int32_t>(c.forms.size()));
    EXPECT_EQ(input.firstFormPosition, c.firstPosition);
    ASSERT_EQ(input.readings.size(), 4u);
    for (std::size_t i = 0; i < input.readings.size(); ++i) {
      const NumberReading& form = input.readings[i];
      if (i >= c.forms.size()) {
        EXPECT_EQ(form.digitCount, 0);
        EXPECT_TRUE(form.alternatives.empty());
        continue;
      }
      const ExpectedSpanForm& want = c.forms[i];
      EXPECT_EQ(form.digitCount, want.digitCount);
      ASSERT_EQ(form.alternatives.size(), want.bcd.size());
      for (std::size_t a = 0; a < want.bcd.size(); ++a) {
        EXPECT_EQ(form.alternatives[a].bcd, want.bcd[a]);
        EXPECT_EQ(form.alternatives[a].firstCharacter, want.firstCharacters[a]);
        EXPECT_EQ(form.unknownCount, 0);
      }
    }
  }
}

// A count beyond the four spans a walk records takes four forms.
TEST(NumberSpanFormsTest, AtMostFourSpansAreTaken) {
  StreetEvaluation evaluation;
  for (int i = 0; i < StreetEvaluation::kSpanRecords; ++i)
    evaluation.records[static_cast<std::size_t>(i)] = NumberSpanOf(20 - i, 1, {std::string(1, static_cast<char>('1' + i))});
  evaluation.recordCount = 9;
  StreetSearchInput input;
  input.TakeNumberSpans(evaluation);
  EXPECT_EQ(input.formCount, 4);
  ASSERT_EQ(input.readings.size(), 4u);
  EXPECT_EQ(input.readings[3].alternatives.at(0).bcd, FormBytes{0x04});
  EXPECT_EQ(input.firstFormPosition, 20);
}

}  // namespace
