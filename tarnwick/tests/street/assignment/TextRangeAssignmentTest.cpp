// The ZIP+4 assignment of type-2 street records written by the directory
// writer: house numbers read from scanned lines against text ranges with
// and without secondary lists, room records, conflicts, leading zeros,
// and the reading cursor after a pass that found nothing.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "lookup/lookup_options.h"
#include "lookup/zip5.h"
#include "street/assignment/street_record_detail.h"
#include "street/assignment/zip4_assignment.h"
#include "street/binary/street_search_input.h"
#include "street/candidates/street_candidate_matcher.h"
#include "street/ranges/text_range_stage.h"
#include "text_number_readings.h"
#include "street/text_range_fixture.h"
#include "zip4_assignment_fixture.h"

namespace {

using tarnwicktest::AssignmentStreets;

testkit::StreetGrossRange TextRangeOf(const char* low, const char* high, std::uint16_t addOn, char pad = ' ') {
  return {.numbers = testkit::TextRangeNumbers(low, high, pad), .addOn = addOn, .flags = 0x30};
}

// A text range with a secondary list; the range's flags byte holds the
// add-on's high digits.
testkit::StreetGrossRange ListedTextRange(const char* low, const char* high, std::uint8_t addOnHigh,
                                 std::vector<testkit::StreetSubRange> list) {
  return {.numbers = testkit::TextRangeNumbers(low, high, ' '), .flags = addOnHigh, .subRanges = std::move(list)};
}

testkit::StreetRecord TextRangeRecord(std::vector<testkit::StreetGrossRange> ranges) {
  testkit::StreetRecord record{};
  record.grossType = 2;
  record.ranges = std::move(ranges);
  return record;
}

enum TextStreet {
  kNumeric, kLettered, kSuffixed, kLetterAndDigit, kLetters, kHyphenated, kEvenList, kPerNumberList, kConflict,
  kDoubleZero, kTens, kBlankFirst, kRoomDefault, kFiveHundreds, kTwoPlain
};

testkit::DirectoryDescription TextStreets() {
  testkit::StreetGrossRange room{.numbers = testkit::TextRangeNumbers("200", "299", ' '), .addOn = 0x0500,
                                 .flags = 0x30, .frm = true};
  return tarnwicktest::AssignmentDirectory({
      TextRangeRecord({TextRangeOf("100", "199", 0x0101)}),
      TextRangeRecord({ListedTextRange("N100", "N199", 0x07, {{0x120, 0x139, 0x30, 0, 0x05}})}),
      TextRangeRecord({TextRangeOf("12A", "12F", 0x0800, '0')}),
      TextRangeRecord({TextRangeOf("1A", "9Z", 0x0900)}),
      TextRangeRecord({TextRangeOf("A", "Z", 0x1000)}),
      TextRangeRecord({TextRangeOf("120-01", "120-99", 0x1100, '0')}),
      TextRangeRecord({ListedTextRange("100", "199", 0x01, {{0x120, 0x139, 0x20, 0, 0x01}})}),
      TextRangeRecord({ListedTextRange("100", "199", 0x01, {{0x120, 0x139, 0x20, 0x40, 0x02}})}),
      TextRangeRecord({ListedTextRange("100", "199", 0x01, {{0x120, 0x139, 0x30, 0, 0x01}, {0x120, 0x129, 0x30, 0, 0x02}})}),
      TextRangeRecord({TextRangeOf("-0A100", "-0A199", 0x0101), TextRangeOf("-0A100", "-0A199", 0x0099)}),
      TextRangeRecord({TextRangeOf("10", "19", 0x1200)}),
      TextRangeRecord({TextRangeOf("", "", 0x1300), TextRangeOf("500", "599", 0x1301)}),
      TextRangeRecord({room}),
      TextRangeRecord({TextRangeOf("500", "599", 0x1400)}),
      TextRangeRecord({TextRangeOf("100", "199", 0x0102), TextRangeOf("100", "199", 0x0101)}),
  });
}

StreetSearchInput ScannedNumber(const std::string& number) {
  tarnwicktest::TextNumberEngine scanned(number);
  EXPECT_EQ(scanned.copied, 1) << number;
  return scanned.input;
}

TEST(TextRangeAssignmentTest, TextRangesGiveTheAddOnOfEachKindOfNumber) {
  AssignmentStreets streets(TextStreets());
  const struct {
    TextStreet street;
    const char* number;
    int result;
    std::uint32_t addOn;
    std::int32_t deliveryPoint;
    const char *low, *high;
  } cases[] = {
      {kNumeric, "125", kZip4FromRange, 101, 25, "100", "199"},
      {kNumeric, "12-5", kZip4FromRange, 101, 25, "100", "199"},
      {kNumeric, "125B", kZip4FromRange, 101, 25, "100", "199"},
      {kNumeric, "99", kNoZip4, 0, -1, "", ""},
      {kNumeric, "1250", kNoZip4, 0, -1, "", ""},
      {kLettered, "N125", kZip4FromRange, 705, 25, "N120", "N139"},
      {kLettered, "N145", kNoZip4, 0, -1, "", ""},
      {kSuffixed, "12C", kZip4FromRange, 800, 12, "12A", "12F"},
      {kLetterAndDigit, "5C", kZip4FromRange, 900, 5, "1A", "9Z"},
      {kLetters, "C", kZip4FromRange, 1000, 99, "A", "Z"},
      {kHyphenated, "120-15", kZip4FromRange, 1100, 15, "120-01", "120-99"},
      {kBlankFirst, "550", kZip4FromRange, 1301, 50, "500", "599"},
      {kRoomDefault, "250", kZip4FromDefault, 500, 50, "200", "299"},
  };
  for (const auto& c : cases) {
    StreetRecordDetail detail;
    StreetSearchInput input = ScannedNumber(c.number);
    streets.engine.BinaryWorkspace().matchedLow = {};
    streets.engine.BinaryWorkspace().matchedHigh = {};
    EXPECT_EQ(streets.Assign(c.street, detail, input), c.result) << c.number;
    EXPECT_EQ(detail.addOn, c.addOn) << c.number;
    if (c.result == kNoZip4) continue;
    EXPECT_EQ(detail.deliveryPoint, c.deliveryPoint) << c.number;
    EXPECT_STREQ(streets.engine.BinaryWorkspace().matchedLow.data(), c.low) << c.number;
    EXPECT_STREQ(streets.engine.BinaryWorkspace().matchedHigh.data(), c.high) << c.number;
    EXPECT_EQ(streets.engine.CandidatePool().matchCount, 1) << c.number;
  }
}

TEST(TextRangeAssignmentTest, ATwoSlotRecordsSecondSlotAnswersForTheNumber) {
  // Record 0: the base, 123 with add-on 4567 (naming its number). Record 1:
  // a two-slot text-range record of 100-199 (0101), whose second slot,
  // record 2, refers to 123: a number in the range takes the second slot's
  // code, not the range's.
  testkit::StreetRecord base{};
  base.ranges = {{.numbers = testkit::GrossNumbers0(0x123, 0x123), .addOn = 0x4567, .frm = true}};
  testkit::StreetRecord twoSlot = TextRangeRecord({TextRangeOf("100", "199", 0x0101)});
  twoSlot.suffix = 1;
  twoSlot.flags = 0x10;
  testkit::StreetRecord second{.suffix = 2, .flags = 0x40};
  second.ranges = {{.numbers = testkit::GrossNumbers0(0x123, 0x123), .flags = 0x30}};
  AssignmentStreets streets(tarnwicktest::AssignmentDirectory({base, twoSlot, second}));
  const struct {
    const char* number;
    int result;
    std::uint32_t addOn;
  } cases[] = {{"125", kZip4FromDefault, 4567}, {"250", kNoZip4, 0}};
  for (const auto& c : cases) {
    streets.engine.BinaryWorkspace().ChosenCandidate().assignmentResult = 0;
    StreetRecordDetail detail;
    StreetSearchInput input = ScannedNumber(c.number);
    EXPECT_EQ(streets.Assign(1, detail, input), c.result) << c.number;
    EXPECT_EQ(detail.addOn, c.addOn) << c.number;
  }
}

TEST(TextRangeAssignmentTest, ListParityTheConflictAndTheEndOfTheWalk) {
  AssignmentStreets streets(TextStreets());
  const struct {
    TextStreet street;
    const char* number;
    int result;
    std::uint32_t addOn;
  } cases[] = {
      // An even-only list entry never takes an odd number, unless its
      // per-number method bit is set (the odd number's add-on is the
      // code's next).
      {kEvenList, "125", kNoZip4, 0},
      {kEvenList, "124", kZip4FromRange, 101},
      {kPerNumberList, "125", kZip4FromRange, 103},
      // Two list entries with different add-ons: 10002 with both.
      {kConflict, "125", kZip4FromRange, 10002},
      // The range test absorbed the leading zero twice: the walk ends
      // after the first entry, whose add-on stands.
      {kDoubleZero, "00A150", kZip4FromRange, 101},
      // Two plain entries on one carrier route: the lower add-on is kept.
      {kTwoPlain, "125", kZip4FromRange, 101},
  };
  for (const auto& c : cases) {
    StreetRecordDetail detail;
    StreetSearchInput input = ScannedNumber(c.number);
    EXPECT_EQ(streets.Assign(c.street, detail, input), c.result) << c.number;
    EXPECT_EQ(detail.addOn, c.addOn) << c.number;
    if (c.street != kConflict) continue;
    using Alternatives = std::vector<std::pair<std::int32_t, std::string>>;
    const Alternatives expected = {{101, "125"}, {102, "125"}};
    const Alternatives held(detail.addOnAlternatives.begin(), detail.addOnAlternatives.end());
    EXPECT_EQ(held, expected);
  }
}

// With option 34 and DPV the two add-ons of plain entries are listed.
TEST(TextRangeAssignmentTest, OptionThirtyFourListsTheAddOnsOfTwoPlainEntries) {
  AssignmentStreets streets(TextStreets(), {Option::kDpv});
  streets.engine.lookupContext.dpvThisCall = 1;
  StreetRecordDetail detail;
  StreetSearchInput input = ScannedNumber("125");
  EXPECT_EQ(streets.Assign(kTwoPlain, detail, input), kZip4FromRange);
  EXPECT_EQ(detail.addOn, 10002u);
  using Alternatives = std::vector<std::pair<std::int32_t, std::string>>;
  const Alternatives expected = {{102, "125"}, {101, "125"}};
  EXPECT_EQ(Alternatives(detail.addOnAlternatives.begin(), detail.addOnAlternatives.end()), expected);
  lookupOptions.Set(Option::kDpv, 0);
}

TEST(TextRangeAssignmentTest, OptionThirtyEightTakesThreeLeadingZerosOff) {
  AssignmentStreets streets(TextStreets(), {Option::kProfileNineRules});
  const struct {
    const char* number;
    int result;
    std::int32_t leadingZeroCount;
  } cases[] = {
      {"00012", kZip4FromRange, 0},
      {"0012", kNoZip4, 0},
      {"012", kNoZip4, 1},
  };
  for (const auto& c : cases) {
    StreetRecordDetail detail;
    StreetSearchInput input = ScannedNumber(c.number);
    NumberFormCursor cursor;
    EXPECT_EQ(streets.Assign(kTens, detail, input, &cursor), c.result) << c.number;
    EXPECT_EQ(streets.engine.TextRanges().textRangeMatch.leadingZeroCount, c.leadingZeroCount) << c.number;
  }
  lookupOptions.Set(Option::kProfileNineRules, 0);
}

TEST(TextRangeAssignmentTest, AFailedPassMovesTheCursorOnAndRestoresTheNumber) {
  AssignmentStreets streets(TextStreets());
  const StreetSearchInput scanned = ScannedNumber("12-5");
  const std::pair<int, int> steps[] = {{0, 1}, {1, 2}, {2, 0}};
  for (const auto& [current, next] : steps) {
    StreetRecordDetail detail;
    StreetSearchInput input = scanned;
    NumberFormCursor cursor{.current = current, .next = -1, .round = current};
    EXPECT_EQ(streets.Assign(kFiveHundreds, detail, input, &cursor), kNoZip4);
    EXPECT_EQ(cursor.next, next);
    EXPECT_EQ(input.positionCount, 4);
    EXPECT_EQ(input.textReadings, scanned.textReadings);
    EXPECT_EQ(input.textDigitReadings, scanned.textDigitReadings);
    EXPECT_EQ(input.textClasses, scanned.textClasses);
  }
  // Form 1 drops the hyphen: the number is tried as 125.
  StreetRecordDetail detail;
  StreetSearchInput input = scanned;
  NumberFormCursor cursor{.current = 1, .next = -1, .round = 1};
  EXPECT_EQ(streets.Assign(kNumeric, detail, input, &cursor), kZip4FromRange);
  EXPECT_EQ(detail.addOn, 101u);
}

TEST(TextRangeAssignmentTest, ANumberMissingIsTriedAsZeroOnASingleEntry) {
  AssignmentStreets streets(tarnwicktest::AssignmentDirectory({TextRangeRecord({TextRangeOf("0", "99", 0x1500, '0')})}));
  StreetRecordDetail detail;
  StreetSearchInput input;
  NumberFormCursor cursor;
  EXPECT_EQ(streets.Assign(0, detail, input, &cursor), kZip4FromRange);
  EXPECT_EQ(detail.addOn, 1500u);
  EXPECT_EQ(input.zeroSupplied, 1);
  EXPECT_STREQ(streets.engine.BinaryWorkspace().matchedLow.data(), "0");
}

}  // namespace

namespace {

// The third form splits the number at its separator: 12-5 is tried as 12
// with 5 as a street choice, where the first two forms find nothing.
TEST(TextRangeAssignmentTest, TheThirdFormTriesTheNumbersFirstPartWithTheRestAsAChoice) {
  AssignmentStreets streets(TextStreets());
  const StreetSearchInput scanned = ScannedNumber("12-5");
  const struct {
    int form;
    int result;
    std::uint32_t addOn;
    std::size_t choices;
  } cases[] = {{0, kNoZip4, 0, 0}, {1, kNoZip4, 0, 0}, {2, kZip4FromRange, 1200, 1}};
  for (const auto& c : cases) {
    streets.engine.CandidateMatcher().ClearCandidates();
    StreetRecordDetail detail;
    StreetSearchInput input = scanned;
    NumberFormCursor cursor{.current = c.form, .next = -1, .round = c.form};
    EXPECT_EQ(streets.Assign(kTens, detail, input, &cursor), c.result) << c.form;
    EXPECT_EQ(detail.addOn, c.addOn) << c.form;
    EXPECT_EQ(streets.engine.CandidateMatcher().choices.size(), c.choices) << c.form;
  }
  // A third form that finds nothing drops its choice with the number.
  streets.engine.CandidateMatcher().ClearCandidates();
  StreetRecordDetail detail;
  StreetSearchInput input = scanned;
  NumberFormCursor cursor{.current = 2, .next = -1, .round = 2};
  EXPECT_EQ(streets.Assign(kFiveHundreds, detail, input, &cursor), kNoZip4);
  EXPECT_TRUE(streets.engine.CandidateMatcher().choices.empty());
  EXPECT_EQ(input.positionCount, 4);
}

}  // namespace

namespace {

// A record of n text ranges that all take 125B: each match extends the
// street choices with the number's letter. The list stays within its room
// and the answer is the one of a record of two such ranges, however many
// entries match; a walk over thousands of them ends as one over a few.
TEST(TextRangeAssignmentTest, ARecordOfManyMatchingEntriesKeepsTheChoicesWithinTheirRoom) {
  const auto assign = [](std::size_t n) {
    std::vector<testkit::StreetGrossRange> ranges(n, TextRangeOf("100", "199", 0x0101));
    AssignmentStreets streets(tarnwicktest::AssignmentDirectory({TextRangeRecord(ranges)}));
    StreetCandidateMatcher& matcher = streets.engine.CandidateMatcher();
    matcher.ClearCandidates();
    DecodedStreetRecord street;
    std::snprintf(street.firstName, sizeof street.firstName, "MAIN");
    std::snprintf(street.secondName, sizeof street.secondName, "MAIN");
    street.length = 4;
    matcher.AddRecordCandidateSimple(street);
    StreetRecordDetail detail;
    StreetSearchInput input = ScannedNumber("125B");
    const int result = streets.Assign(0, detail, input);
    EXPECT_LE(matcher.choices.size(), StreetCandidateMatcher::kChoiceCapacity) << n;
    return std::pair{result, detail.addOn};
  };
  const std::pair<int, std::uint32_t> two = assign(2);
  for (const std::size_t n : {8u, 64u, 3000u}) EXPECT_EQ(assign(n), two) << n;
}

}  // namespace
namespace {

// A range of several runs gives the output number from its bounds: their
// common characters as filed, the varying ones from the input's reading
// that lies between the bounds (a doubtful position written in brackets,
// its readings in order).
TEST(TextRangeAssignmentTest, ARangeOfSeveralRunsComposesTheOutputNumberFromItsBounds) {
  AssignmentStreets streets(TextStreets());
  const struct {
    TextStreet street;
    const char* number;
    const char* readings;  // the letter readings written over the scanned ones; null keeps them
    const char* text;
  } cases[] = {
      {kSuffixed, "12C", nullptr, "12C"},
      {kSuffixed, "12C", "12[GC]", "12C"},
      {kSuffixed, "12C", "[I1]2C", "12C"},
      {kLetterAndDigit, "5C", nullptr, "5C"},
      {kLetterAndDigit, "5C", "[S5]C", "5C"},
      {kHyphenated, "120-15", nullptr, "120-15"},
  };
  for (const auto& c : cases) {
    const std::string name = std::string(c.number) + " " + (c.readings != nullptr ? c.readings : "");
    StreetRecordDetail detail;
    StreetSearchInput input = ScannedNumber(c.number);
    if (c.readings != nullptr) {
      input.textReadings = {};
      tarnwicktest::WriteReading(c.readings, input.textReadings.data());
    }
    ASSERT_EQ(streets.Assign(c.street, detail, input), kZip4FromRange) << name;
    EXPECT_STREQ(input.numberText.data(), c.text) << name;
  }
}

}  // namespace
