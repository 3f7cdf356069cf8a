// Directory records under comparison: packed number fields, their segments
// and the order of candidates.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "packed_number_samples.h"
#include "street/ranges/street_candidate.h"

namespace {

using packed_samples::Field;

// Checks how a packed number field is taken apart and how the resulting candidates are ordered,
// reset and copied. A side is attached to a field, split into digit and letter segments and then
// given their values, in that order, since the values belong to the segments the split finds.
// CandidateOf does this for both ends, so the later tests start from complete candidates. A side
// points at the field's bytes instead of copying them, so the field must outlive it.
TEST(StreetCandidateTest, FieldsSplitIntoSegmentsWithTheirValues) {
  const struct {
    std::string text;
    // A hyphen joins the segment after it: "-5" is one digit segment of length 2 and value 5,
    // while in "12-A" it counts as 32, giving 32 * 26 + 1 = 833. Values stop after the second
    // segment, so the third of "1A2" stays 0. An empty field still has one segment, of class 99.
    std::vector<std::int32_t> classes, lengths, values;
    std::int32_t number;  // -1: not all digits
  } cases[] = {
      {"", {99}, {0}, {0}, 0},
      {"-5", {1}, {2}, {5}, 5},
      {"10B", {1, 2}, {2, 1}, {10, 2}, -1},
      {"1A2", {1, 2, 1}, {1, 1, 1}, {1, 1, 0}, -1},
      {"12-A", {1, 2}, {2, 2}, {12, 32 * 26 + 1}, -1},
      {"AB", {2}, {2}, {1 * 26 + 2}, -1},
      {"1234567890", {1}, {10}, {1234567890}, 1234567890},
      {"A1B2C3D4E5",
       {2, 1, 2, 1, 2, 1, 2, 1, 2, 1},
       {1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
       {1, 1, 0, 0, 0, 0, 0, 0, 0, 0},
       -1},
  };
  for (const auto& c : cases) {
    const std::vector<std::uint8_t> field = Field(c.text);
    CandidateRangeSide side;
    side.Attach(field.data());
    side.SplitSegments();
    side.ComputeSegmentValues();
    ASSERT_EQ(side.segmentCount, static_cast<std::int32_t>(c.classes.size())) << c.text;
    EXPECT_EQ(side.characterTotal, static_cast<std::int32_t>(c.text.size())) << c.text;
    EXPECT_EQ(side.cursorWord4, -1);
    EXPECT_EQ(side.cursorWord5, -1);
    for (std::size_t s = 0; s < c.classes.size(); ++s) {
      EXPECT_EQ(side.segments[s].charClass, c.classes[s]) << c.text << " segment " << s;
      EXPECT_EQ(side.segments[s].length, c.lengths[s]) << c.text << " segment " << s;
      EXPECT_EQ(side.segments[s].value, c.values[s]) << c.text << " segment " << s;
    }
    // The -7 shows that a failed conversion overwrites the number with 0. An empty field succeeds
    // with 0 too, so only the return value tells them apart.
    std::int32_t number = -7;
    const bool digits = PackedDigitsToNumber(field.data(), number, static_cast<std::int32_t>(c.text.size()));
    EXPECT_EQ(digits, c.number >= 0) << c.text;
    EXPECT_EQ(number, c.number >= 0 ? c.number : 0) << c.text;
  }
  std::int32_t number = -7;
  // Both characters are digits, yet a length of 11 is refused.
  EXPECT_FALSE(PackedDigitsToNumber(Field("12").data(), number, 11));
  EXPECT_EQ(number, 0);
}

TEST(StreetCandidateTest, CharactersReadByPositionAndKind) {
  const std::vector<std::uint8_t> field = Field("-5-AZ9876?");
  const struct {
    std::int32_t k;
    // GetPackedCharacter reads a hyphen by what follows it: before the 5 it is a digit with code
    // 48, before the A a letter with code 32. GetPackedCharacterKind gives kind 3 and the raw 32
    // for both.
    std::int32_t charClass, kind;
    std::uint8_t character, raw;
  } cases[] = {{0, 1, 3, 48, 32}, {1, 1, 1, 53, 53}, {2, 2, 3, 32, 32}, {3, 2, 2, 1, 1}, {4, 2, 2, 41, 41},
               {9, 2, 2, 47, 47}, {8, 1, 1, 54, 54}, {10, 0, 0, 0, 0},  {-1, 0, 0, 0, 0}};
  for (const auto& c : cases) {
    // No case expects 0xEE, so positions -1 and 10 show that the output is set to 0 outside the
    // field as well.
    std::uint8_t character = 0xEE;
    EXPECT_EQ(GetPackedCharacter(field.data(), c.k, character), c.charClass) << c.k;
    EXPECT_EQ(character, c.character) << c.k;
    EXPECT_EQ(GetPackedCharacterKind(field.data(), c.k, character), c.kind) << c.k;
    EXPECT_EQ(character, c.raw) << c.k;
  }
}

// A null high makes a single-ended candidate, whose high side is still split and valued.
StreetCandidate CandidateOf(const std::vector<std::uint8_t>& low, const std::vector<std::uint8_t>* high,
                            std::uint32_t addOn) {
  StreetCandidate candidate;
  candidate.low.Attach(low.data());
  candidate.high.Attach(high == nullptr ? nullptr : high->data());
  candidate.low.SplitSegments();
  candidate.high.SplitSegments();
  candidate.low.ComputeSegmentValues();
  candidate.high.ComputeSegmentValues();
  candidate.addOnCode = addOn;
  return candidate;
}

TEST(StreetCandidateTest, SingleEndedThenFlatThenByAddOn) {
  const std::vector<std::uint8_t> five = Field("5"), nine = Field("9");
  // The add-on bytes 12 34 and 13 00, the first stored byte low.
  const StreetCandidate singleA = CandidateOf(five, nullptr, 0x3412);
  // As numbers 0x0013 comes before 0x3412, so singleB wins; comparing the stored bytes in order,
  // 12 before 13, would reverse this.
  const StreetCandidate singleB = CandidateOf(nine, nullptr, 0x0013);
  const StreetCandidate flat = CandidateOf(five, &five, 0x0001);
  const StreetCandidate range = CandidateOf(five, &nine, 0x0000);
  const struct {
    const StreetCandidate *x, *y;
    bool before;
  } cases[] = {{&singleB, &singleA, true},  {&singleA, &singleB, false}, {&singleA, &flat, true},
               {&flat, &singleA, false},    {&flat, &range, true},       {&range, &flat, false},
               {&singleA, &singleA, false}, {&singleA, &range, true}};
  for (const auto& c : cases) EXPECT_EQ(c.x->IsBetterThan(*c.y), c.before);
}

TEST(StreetCandidateTest, ResetKeepsTheRemainderAndCopiesKeepEveryMember) {
  const std::vector<std::uint8_t> low = Field("12A"), high = Field("12F");
  StreetCandidate candidate = CandidateOf(low, &high, 0x0102);
  candidate.remainderScore = 42;
  candidate.remainderText = "4B";
  candidate.matchPass = 1;
  candidate.matchStatus = 1;
  candidate.separatorSkipped = 1;
  candidate.zerosSkipped = 2;
  candidate.matchKind = 7;
  candidate.isDefault = 1;
  candidate.text1 = {'A'};
  // Taken before Reset, so the later checks show that clearing the original leaves the copy alone.
  StreetCandidate copy = candidate;
  candidate.Reset();
  EXPECT_EQ(candidate.remainderScore, 42);
  EXPECT_EQ(candidate.remainderText, "4B");
  EXPECT_EQ(candidate.matchKind, 7);
  EXPECT_EQ(candidate.addOnCode, 0x0102u);
  EXPECT_EQ(candidate.matchPass, 0);
  EXPECT_EQ(candidate.matchStatus, 0);
  EXPECT_EQ(candidate.separatorSkipped, 0);
  EXPECT_EQ(candidate.zerosSkipped, 0);
  EXPECT_EQ(candidate.isDefault, 0);
  // Reset detaches the side but leaves its old segment values, which describe no attached field
  // until the side is attached, split and valued again.
  EXPECT_EQ(candidate.low.packedField, nullptr);
  EXPECT_EQ(candidate.low.characterCount, 0);
  EXPECT_EQ(candidate.low.segments[0].value, 12) << "segment values stay";
  EXPECT_EQ(copy.low.packedField, low.data());
  EXPECT_EQ(copy.high.segments[1].value, 6);
  EXPECT_EQ(copy.text1[0], 'A');
  copy = copy;
  EXPECT_EQ(copy.remainderText, "4B");
}

}  // namespace
