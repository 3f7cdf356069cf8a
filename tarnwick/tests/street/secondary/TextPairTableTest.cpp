// The secondary number text built from a directory range and the input,
// and its two-digit delivery code.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "lookup/lookup_options.h"
#include "packed_number_samples.h"
#include "street/ranges/street_candidate.h"
#include "street/secondary/text_pair_table.h"
#include "testing/tarnwick_directory.h"

namespace {

using packed_samples::Field;
using packed_samples::ReadingOf;

// A range end with its side split.
struct End {
  explicit End(const std::string& text) : field(Field(text)) {
    side.Attach(field.data());
    side.SplitSegments();
  }
  // The result points into this object, so the End must outlive each RangeEnd taken from it.
  RangeEnd Ref() const { return {field.data(), &side}; }
  std::vector<std::uint8_t> field;
  CandidateRangeSide side;
};

// The positions of a reading text: characters and bracketed groups.
std::int32_t PositionCount(const std::string& text) {
  // A bracketed group counts once, at its closing bracket: 12[CX] has three positions, 1, 2 and
  // the group.
  std::int32_t count = 0;
  bool inGroup = false;
  for (const char c : text) {
    if (c == '[') inGroup = true;
    if (!inGroup) ++count;
    if (c == ']') {
      inGroup = false;
      ++count;
    }
  }
  return count;
}

std::string Text(const TextPairTable& table) { return reinterpret_cast<const char*>(table.characters.data()); }

TEST(TextPairTableTest, TextsFromTheRangeAndTheInput) {
  // The capacity includes the terminator, so 10 leaves room for nine characters and 1 for none. A
  // leftover of 1 says that something was not used up: for 100 to 199, the input 1A5 ends after
  // 1A. A position whose alternatives all fall outside the range shows as an asterisk, as 12[XY]
  // does between 12A and 12F.
  const struct {
    std::string low, high, input;
    std::int32_t capacity;
    std::string text;
    std::int32_t leftover, length;
    std::int32_t end = 0, mode = kAlignFromStart;
  } cases[] = {
      {"1234", "", "", 10, "1234", 0, 4},
      {"12 1/2", "", "", 10, "12 1/2", 0, 6},
      {"100", "199", "1A5", 10, "1A", 1, 2},
      {"100", "199", "150", 10, "150", 0, 3},
      {"100", "199", "1[27]5", 10, "175", 0, 3},
      // Characters copied from the range leave the input count as it was.
      {"12A", "12F", "12[CX]", 10, "12C", 1, 3},
      {"12A", "12F", "12[XY]", 10, "12*", 1, 3},
      {"7-", "", "", 10, "7", 0, 1},
      // The open segment takes as many characters as the high end has.
      {"1", "99999", "12345678901234", 10, "123456", 1, 6},
      // Longer than the text holds: nine characters and the terminator.
      {"1234567890", "", "", 10, "123456789", 1, 9},
      {"1234567890", "", "", 1, "", 1, 0},
      // From the second segment: the digits first, then the letter.
      {"A12", "A19", "15", 10, "A15", 0, 3, 0, kAlignFromSecondSegment},
      // Right-aligned to the end position; the gap before it is closed.
      {"12A", "12F", "C", 10, "12C", 0, 3, 3, kAlignRight},
      {"12A", "12F", "C", 10, "12C", 0, 3, 5, kAlignRight},
  };
  for (const auto& c : cases) {
    const End low(c.low), high(c.high);
    const packed_samples::Reading input = ReadingOf(c.input);
    // A range without a high end is passed as an empty RangeEnd, not as an End built from an empty
    // text.
    const RangeEnd highEnd = c.high.empty() ? RangeEnd{} : high.Ref();
    const TextPairTable table(input.data(), PositionCount(c.input), c.capacity, low.Ref(), highEnd, c.end, c.mode, 2);
    EXPECT_EQ(Text(table), c.text) << c.low << "-" << c.high << " " << c.input;
    EXPECT_EQ(table.leftover, c.leftover) << c.low << "-" << c.high << " " << c.input;
    EXPECT_EQ(table.length, c.length) << c.low << "-" << c.high << " " << c.input;
    EXPECT_EQ(table.rank, 2);
    // The buffer has its full capacity however short the text is, so its last element can be
    // checked as the terminator.
    ASSERT_EQ(table.characters.size(), static_cast<std::size_t>(c.capacity));
    EXPECT_EQ(table.characters.back(), 0) << "the terminator stays";
  }
}

// Under option position 33 the open segment takes the whole input; the
// text still ends before its terminator.
TEST(TextPairTableTest, AnInputLongerThanTheTextIsCutAndLeftOver) {
  // The options are shared by the whole program, so the old value is kept and put back as soon as
  // the table is built, before an expectation can fail.
  const std::uint8_t kept = lookupOptions.Get(Option::kOpenSegmentLimit);
  lookupOptions.Set(Option::kOpenSegmentLimit, 1);
  const End low("1"), high("99999");
  const packed_samples::Reading input = ReadingOf("12345678901234");
  const TextPairTable table(input.data(), 14, 10, low.Ref(), high.Ref(), 0, kAlignFromStart, 0);
  lookupOptions.Set(Option::kOpenSegmentLimit, kept);
  // The same range and input give 123456 in the table of the test above; with the option set, just
  // the capacity stops the text, at nine characters.
  EXPECT_EQ(Text(table), "123456789");
  EXPECT_EQ(table.leftover, 1);
  EXPECT_EQ(table.length, 9);
  EXPECT_EQ(table.characters[9], 0);
}

TEST(TextPairTableTest, DeliveryDigitsOfEachKindOfText) {
  const struct {
    std::string text;
    std::uint8_t flags;
    std::uint8_t code;
  } cases[] = {
      {"1234", 0, 9},    {"1034", 0, 59},  {"0034", 0, 34}, {"7", 0, 7},     {"12", 0x80, 255}, {"12", 0xC0, 12},
      {"13", 0x40, 255}, {"13", 0x80, 13}, {"B", 0, 74},    {"Z", 0, 98},    {"12A", 0, 21},    {"A12", 0, 12},
      {"12 1/2", 0, 12}, {"12&", 0, 99},   {"&12", 0, 99},  {"12#", 0, 255}, {"#12", 0, 255},   {"12A?", 0, 21},
      {"5 B", 0, 52},    {"9999", 0, 99},  {"2000", 0, 0},  {"1/2", 0, 0},
  };
  for (const auto& c : cases) {
    const End low(c.text);
    // With no input and no high end the table copies the low end, which puts each text unchanged
    // before DeliveryDigits.
    TextPairTable table(nullptr, 0, 11, low.Ref(), RangeEnd{}, 0, kAlignFromStart, 0);
    ASSERT_EQ(Text(table), c.text);
    std::int32_t length = -1;
    char out[10];
    // The filler shows whether the call wrote to the buffer at all.
    std::memset(out, 'x', sizeof out);
    EXPECT_EQ(table.DeliveryDigits(c.flags, length, out), c.code) << c.text << " flags " << int(c.flags);
    // The length is set even when there is no code.
    EXPECT_EQ(length, static_cast<std::int32_t>(c.text.size())) << c.text;
    if (c.code != 255 && c.text != "1/2") {
      EXPECT_EQ(std::string(out, c.text.size()), c.text);
    } else {
      EXPECT_EQ(out[0], 'x') << c.text << ": nothing copied for no code or an empty part";
    }
  }
}

TEST(TextPairTableTest, AlternativesOfADigitSegmentBetweenTheEnds) {
  const std::vector<std::uint8_t> low = Field("100"), high = Field("199"), shortLow = Field("90"), above = Field("190"),
                                  below = Field("110");
  const struct {
    std::string span;
    const std::vector<std::uint8_t>*l, *h;
    std::int32_t k;
    char chosen;  // '*' for 14
  } cases[] = {{"[27]", &low, &high, 1, '7'},      {"[2]", &low, &high, 1, '2'},     {"[AB]", &low, &high, 1, '*'},
               {"[A3]", &low, &high, 1, '3'},      {"[278]", &low, &high, 1, '*'},   {"[27]", &low, &low, 1, '0'},
               {"[2A]", &shortLow, &high, 1, '2'}, {"[4A]", &above, &below, 1, '4'}, {"[A]", &above, &below, 1, 'A'}};
  for (const auto& c : cases) {
    const packed_samples::Reading span = ReadingOf(c.span);
    // The byte count relies on the zero that ends the reading.
    const auto bytes = static_cast<std::int32_t>(std::strlen(reinterpret_cast<const char*>(span.data())));
    const std::uint8_t code = TextPairTable::ResolveAlternative(span.data(), bytes, c.k, c.l->data(), c.h->data());
    EXPECT_EQ(code, c.chosen == '*' ? kNoFittingAlternative : testkit::TarnwickCode(c.chosen)) << c.span;
  }
}

}  // namespace
