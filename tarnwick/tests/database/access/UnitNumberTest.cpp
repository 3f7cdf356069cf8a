// Unit numbers: how texts split into parts and shapes, which rule a text
// breaks, how unit numbers order, and the range check of a low and a high
// end.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "database/access/unit_number.h"

namespace {

using ncla::UnitNumber;

// Shape() is a sum of bits, one for each part present: 32 for the first text, 16 for the first
// number, 8 for the second text, 4 for the second number, 2 for the third text and 1 for the
// fraction. So 12A 3/4 gives 16 + 8 + 1 = 25. The parts come back as written: 0012 keeps its
// zeros, and a point or hyphen stays in a text part. Trailing blanks set no bit.
TEST(UnitNumberTest, TextsSplitIntoPartsByShape) {
  const struct {
    std::string text;
    std::int32_t shape;
    std::string part1, number1, part2, number2, part3, fraction;
  } cases[] = {
      {"", 0, "", "", "", "", "", ""},
      {"12", 16, "", "12", "", "", "", ""},
      {"A", 32, "A", "", "", "", "", ""},
      {"A12", 48, "A", "12", "", "", "", ""},
      {"12A", 24, "", "12", "A", "", "", ""},
      {"1A2", 28, "", "1", "A", "2", "", ""},
      {"1A2B", 30, "", "1", "A", "2", "B", ""},
      {"A1B2", 60, "A", "1", "B", "2", "", ""},
      {"A1B2C", 62, "A", "1", "B", "2", "C", ""},
      {"A1B", 56, "A", "1", "B", "", "", ""},
      {"12 1/2", 17, "", "12", "", "", "", "1/2"},
      {"12A 3/4", 25, "", "12", "A", "", "", "3/4"},
      {"A 1/2B", 33, "A", "", "", "", "", "1/2B"},
      {"1/2", 1, "", "", "", "", "", "1/2"},
      {"1/16A", 1, "", "", "", "", "", "1/16A"},
      {"12.5", 28, "", "12", ".", "5", "", ""},
      {"-12", 48, "-", "12", "", "", "", ""},
      {"-N1", 48, "-N", "1", "", "", "", ""},
      {"12-A", 24, "", "12", "-A", "", "", ""},
      {"12   ", 16, "", "12", "", "", "", ""},
      {"0012", 16, "", "0012", "", "", "", ""},
  };
  for (const auto& c : cases) {
    // The quotes make an empty text and trailing blanks visible in a failure message.
    SCOPED_TRACE("'" + c.text + "'");
    const UnitNumber unit(c.text);
    // The empty text has to parse as valid too: it is a unit number of shape 0, not an error.
    EXPECT_EQ(unit.Status(), ncla::kUnitValid);
    EXPECT_EQ(unit.Shape(), c.shape);
    EXPECT_EQ(unit.TextPart1(), c.part1);
    EXPECT_EQ(unit.Number1Text(), c.number1);
    EXPECT_EQ(unit.TextPart2(), c.part2);
    EXPECT_EQ(unit.Number2Text(), c.number2);
    EXPECT_EQ(unit.TextPart3(), c.part3);
    EXPECT_EQ(unit.FractionText(), c.fraction);
  }
}

// Every text is put to every shape test, 11 by 11, and only the test in its own row may say yes. A
// test that merely looked for its own parts would fail here, since 12A also holds the number that
// IsNumberOnly asks for.
TEST(UnitNumberTest, ShapeTestsAnswerForTheirShapeAlone) {
  const struct {
    std::string text;
    bool (UnitNumber::*test)() const;
  } cases[] = {
      {"12", &UnitNumber::IsNumberOnly},
      {"12 1/2", &UnitNumber::IsNumberFraction},
      {"12A", &UnitNumber::IsNumberText},
      {"12A 1/2", &UnitNumber::IsNumberTextFraction},
      {"1A2", &UnitNumber::IsNumberTextNumber},
      {"1A2B", &UnitNumber::IsNumberTextNumberText},
      {"AB", &UnitNumber::IsTextOnly},
      {"A1", &UnitNumber::IsTextNumber},
      {"A1B", &UnitNumber::IsTextNumberText},
      {"A1B2", &UnitNumber::IsTextNumberTextNumber},
      {"A1B2C", &UnitNumber::IsTextNumberTextNumberText},
  };
  for (const auto& shape : cases) {
    for (const auto& text : cases) {
      SCOPED_TRACE("'" + text.text + "' against the test of '" + shape.text + "'");
      // Both loops run by reference over one array, so the addresses are equal just when text and
      // test stand in the same row. Loop variables held by value would make this comparison false
      // throughout.
      EXPECT_EQ((UnitNumber(text.text).*shape.test)(), &text == &shape);
    }
  }
  // A1B2C has every part but the fraction, so the five other part tests must all hold at once.
  const UnitNumber all("A1B2C");
  EXPECT_TRUE(all.HasTextPart1() && all.HasNumber1() && all.HasTextPart2() && all.HasNumber2() && all.HasTextPart3());
  EXPECT_FALSE(all.HasFraction());
  EXPECT_TRUE(UnitNumber("12 1/2").HasFraction());
}

// A text can break several rules, and the order of the checks then decides the status, so moving a
// check can change an answer. 12 1/2/ has no valid fraction either, yet it reports the second
// slash. Two limits are pinned from both sides: seven digits pass and eight are too large, six
// letters in a text part pass and seven are too long.
TEST(UnitNumberTest, EachTextReportsTheFirstRuleItBreaks) {
  const struct {
    std::string text;
    std::int32_t status;
  } cases[] = {
      {"12a", ncla::kUnitBadCharacter},
      {"1#2", ncla::kUnitBadCharacter},
      {"1/2/3", ncla::kUnitSecondSlash},
      {"1-2-3", ncla::kUnitSecondHyphen},
      {"1.2.3", ncla::kUnitSecondPoint},
      {"1-2.5", ncla::kUnitPointAndHyphen},
      {"-A", ncla::kUnitMisplacedHyphen},
      {"-", ncla::kUnitMisplacedHyphen},
      {"12-", ncla::kUnitMisplacedHyphen},
      {"12- 1/2", ncla::kUnitMisplacedHyphen},
      {"12  1/2", ncla::kUnitSecondSpace},
      {"1 2 3", ncla::kUnitSecondSpace},
      {"12 A", ncla::kUnitSpaceWithoutFraction},
      {"12 1/16", ncla::kUnitBadFraction},
      {"12 2/2", ncla::kUnitBadFraction},
      {"12 3/2", ncla::kUnitBadFraction},
      {"12 0/2", ncla::kUnitBadFraction},
      {"12 1/2/", ncla::kUnitSecondSlash},
      {"12/3", ncla::kUnitBadFraction},
      {"12345678", ncla::kUnitNumberTooLarge},
      {"1A12345678", ncla::kUnitNumberTooLarge},
      {"ABCDEFG", ncla::kUnitTextPartTooLong},
      {"ABCDEFG1", ncla::kUnitTextPartTooLong},
      {"12.", ncla::kUnitMisplacedPoint},
      {"A.5", ncla::kUnitMisplacedPoint},
      {"1A2B3", ncla::kUnitTextPart3NotLetters},
      {"9999999", ncla::kUnitValid},
      {"ABCDEF1", ncla::kUnitValid},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("'" + c.text + "'");
    EXPECT_EQ(UnitNumber(c.text).Status(), c.status);
  }
}

// A number far beyond 32 bits counts as too large and its value stops at the
// largest 32-bit value instead of overflowing.
TEST(UnitNumberTest, NumbersBeyondThirtyTwoBitsAreTooLargeWithoutOverflow) {
  // 4294967296 is 2 to the power 32 and would wrap to 0 in 32 bits, looking like a small valid
  // number. The twenty nines do not fit 64 bits either, so a wider sum alone would not be enough:
  // the value has to stop growing.
  for (const std::string text : {"4294967296", "99999999999999999999", "A1B99999999999999999999"}) {
    SCOPED_TRACE(text);
    const UnitNumber unit(text);
    EXPECT_EQ(unit.Status(), ncla::kUnitNumberTooLarge);
    // The text starting with A carries its long number behind the B, as the second number; the
    // other two hold it as the first.
    EXPECT_EQ(unit.GetNumberPart(text[0] == 'A' ? 2 : 1), 2147483647);
  }
}

// Here the constructor gets a pointer and a field width instead of a string. Padding at the end of
// the field adds nothing: 12A followed by five blanks still has shape 16 + 8 = 24.
TEST(UnitNumberTest, FixedWidthFieldsAreReadWhole) {
  EXPECT_EQ(UnitNumber("12A     ", ncla::UnitFieldWidth::kSecondary).Shape(), 24);
  EXPECT_EQ(UnitNumber("A1234567XYZ", ncla::UnitFieldWidth::kSecondary).Number1Text(), "1234567");
  EXPECT_EQ(UnitNumber("1234567890X", ncla::UnitFieldWidth::kPrimary).Status(), ncla::kUnitNumberTooLarge);
  // A zero byte inside the width does not end the text as it would in a C string; it is read as a
  // character and refused.
  EXPECT_EQ(UnitNumber("12\0\0\0\0\0\0", ncla::UnitFieldWidth::kSecondary).Status(), ncla::kUnitBadCharacter);
  // A null pointer is accepted and reads as the empty text.
  EXPECT_EQ(UnitNumber(nullptr, ncla::UnitFieldWidth::kPrimary).Shape(), 0);
}

TEST(UnitNumberTest, PartsAreReadAndChangedByIndex) {
  UnitNumber unit("A1B2C");
  EXPECT_EQ(unit.GetTextPart(1), "A");
  EXPECT_EQ(unit.GetTextPart(2), "B");
  EXPECT_EQ(unit.GetTextPart(3), "C");
  // Text parts run from 1 to 3. Any other index gives a reference to one shared empty text, which
  // is why addresses are compared here, and a number part of 0.
  for (const int index : {0, 4, -1}) {
    EXPECT_EQ(&unit.GetTextPart(index), &ncla::UnitNumberEmptyText);
    EXPECT_EQ(unit.GetNumberPart(index), 0);
  }
  EXPECT_TRUE(ncla::UnitNumberEmptyText.empty());
  // Setting by index must touch that part alone: the two calls with index 0 and 4 are dropped, and
  // parts 1 and 3 keep A and C.
  unit.SetTextPart("XY", 2);
  unit.SetTextPart("ignored", 0);
  unit.SetTextPart("ignored", 4);
  EXPECT_EQ(unit.TextPart2(), "XY");
  EXPECT_EQ(unit.TextPart1(), "A");
  EXPECT_EQ(unit.TextPart3(), "C");
  unit.SetNumberPart(42, 1);
  EXPECT_EQ(unit.Number1Text(), "42");
  // Zero is a number and is written as 0, whereas a negative value, as set next, empties the text
  // and leaves the value 0.
  unit.SetNumberPart(0, 2);
  EXPECT_EQ(unit.Number2Text(), "0");
  unit.SetNumberPart(-5, 1);
  EXPECT_EQ(unit.Number1Text(), "");
  EXPECT_EQ(unit.Number1Value(), 0);
  // There are only two number parts, so index 3 must change nothing.
  unit.SetNumberPart(7, 3);
  // The setters leave the shape and the status alone.
  EXPECT_EQ(unit.Shape(), 62);
  EXPECT_EQ(unit.Status(), ncla::kUnitValid);
}

// The value is numerator over denominator, and a letter behind the fraction does not count: 1/16A
// gives 0.0625. A unit number without a fraction answers 0.
TEST(UnitNumberTest, TheFractionHasAValueUntilItIsCleared) {
  const struct {
    std::string text;
    double value;
  } cases[] = {{"12 1/2", 0.5}, {"1/4", 0.25}, {"12 1/16A", 0.0625}, {"12 1/2A", 0.5}, {"12", 0.0}, {"A", 0.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_DOUBLE_EQ(UnitNumber(c.text).FractionValue(), c.value);
  }
  UnitNumber unit("12 1/2");
  // Clearing takes away bit 1 of the shape, 17 to 16, and with it the value, but the text 1/2
  // stays. Code that needs to know whether a fraction counts must therefore not go by the text.
  unit.ClearFraction();
  EXPECT_EQ(unit.Shape(), 16);
  EXPECT_EQ(unit.FractionText(), "1/2");
  EXPECT_DOUBLE_EQ(unit.FractionValue(), 0.0);
  // A second call must find the bit already gone; subtracting or toggling it would turn 16 into 15
  // or 17.
  unit.ClearFraction();
  EXPECT_EQ(unit.Shape(), 16);
}

// The first part that differs decides. Numbers compare by value, so 2 comes before 10, and a
// missing part comes before a present one: 9 has no first text and so precedes A1. In 1A2 against
// 1B1 the second text decides before the second numbers are reached.
TEST(UnitNumberTest, UnitNumbersOrderByTheirPartsInTurn) {
  const struct {
    std::string low, high;
  } ordered[] = {
      {"A1", "B1"},   {"2", "10"},      {"A", "AA"}, {"12", "12 1/2"}, {"12 1/4", "12 1/2"}, {"1A2", "1B1"},
      {"1A2", "1A3"}, {"1A2B", "1A2C"}, {"9", "A1"}, {"", "1"},        {"12A", "13"},        {"1A2B 1/4", "1A2B 1/2"},
  };
  for (const auto& c : ordered) {
    SCOPED_TRACE("'" + c.low + "' < '" + c.high + "'");
    const UnitNumber low(c.low), high(c.high);
    EXPECT_TRUE(low.IsLess(high));
    EXPECT_TRUE(low.IsLessOrEqual(high));
    EXPECT_FALSE(low.IsGreater(high));
    EXPECT_FALSE(low.IsGreaterOrEqual(high));
    EXPECT_FALSE(low.Equals(high));
    EXPECT_TRUE(high.IsGreater(low));
    EXPECT_TRUE(high.IsGreaterOrEqual(low));
  }
  // Leading zeros do not count in the order: 1A2 equals 01A002 although their number texts differ.
  for (const auto& [a, b] : {std::pair<std::string, std::string>{"12", "012"}, {"1A2", "01A002"}, {"", ""}}) {
    SCOPED_TRACE("'" + a + "' = '" + b + "'");
    const UnitNumber x(a), y(b);
    EXPECT_TRUE(x.Equals(y));
    EXPECT_TRUE(x.IsLessOrEqual(y));
    EXPECT_TRUE(x.IsGreaterOrEqual(y));
    EXPECT_FALSE(x.IsLess(y));
    EXPECT_FALSE(x.IsGreater(y));
  }
}

TEST(UnitNumberTest, CopiesHoldEveryPart) {
  const UnitNumber unit("A1B2C");
  UnitNumber copy(unit);
  EXPECT_TRUE(copy.Equals(unit));
  EXPECT_EQ(copy.Shape(), 62);
  UnitNumber assigned("12 1/2");
  assigned = unit;
  EXPECT_EQ(assigned.TextPart3(), "C");
  // The target held 1/2 before, so assignment has to overwrite parts that are empty in the source
  // as well.
  EXPECT_EQ(assigned.FractionText(), "");
  const UnitNumber& same = assigned;
  // Assigning an object to itself must not lose its parts.
  assigned = same;
  EXPECT_EQ(assigned.Shape(), 62);
  // A failed parse keeps its status in the copy.
  const UnitNumber bad("12a");
  EXPECT_EQ(UnitNumber(bad).Status(), ncla::kUnitBadCharacter);
}

// As above, the order of the rules is part of the result. Parity is checked on the second numbers
// alone, so 1 to 9 passes with E, while 1A3 to 1A4 fails with E because one odd end is enough. B
// asks for no parity. Either the last letter of the text or the number may vary, not both: 1A2 to
// 1B2 passes and 1A3 to 1B4 does not.
TEST(UnitNumberTest, RangesAreCheckedByTheFirstRuleTheyBreak) {
  const struct {
    std::string low, high;
    const char* indicator;
    int code;
  } cases[] = {
      {"1", "9", "O", ncla::kRangeValid},
      {"1", "9", "E", ncla::kRangeValid},
      {"A1", "C1", "B", ncla::kRangeValid},
      {"1A2", "1B2", "E", ncla::kRangeValid},
      {"1A2", "1B2", "B", ncla::kRangeValid},
      // Both ends even: an odd indicator does not fit, before the equal
      // second numbers are looked at.
      {"1A2", "1B2", "O", ncla::kRangeOddEvenMismatch},
      {"1A2", "1A4", "O", ncla::kRangeOddEvenMismatch},
      {"1A2", "1A4", "E", ncla::kRangeValid},
      {"1A2", "1A4", "B", ncla::kRangeValid},
      {"1A3", "1A5", "E", ncla::kRangeOddEvenMismatch},
      {"1A3", "1A4", "E", ncla::kRangeOddEvenMismatch},
      {"1A4", "1A2", "E", ncla::kRangeLowAboveHigh},
      {"1A2", "1AB4", "E", ncla::kRangeVaryingLengthsDiffer},
      {"1A2", "A1B4", "E", ncla::kRangeShapesDiffer},
      {"1A02", "1B2", "E", ncla::kRangeOddEvenMismatch},
      {"1A02", "1B2", "B", ncla::kRangeValid},
      {"1AB02", "1CD2", "B", ncla::kRangeVaryingPrefixDiffers},
      {"1AB02", "1AD2", "B", ncla::kRangeValid},
      {"12", "A1B4", "B", ncla::kRangeShapesDiffer},
      {"1A3", "1B4", "B", ncla::kRangeTextAndNumberVary},
      {"12a", "14", "B", ncla::kRangeBoundInvalid},
      {"12", "14a", "B", ncla::kRangeBoundInvalid},
      {"1-A2", "1B4", "B", ncla::kRangeShapesDiffer},
      {"1A2 1/2", "1A4 1/4", "B", ncla::kRangeFractionsDiffer},
      {"1A2B", "1A4C", "B", ncla::kRangeTextAndNumberVary},
      {"1A2B", "1A4B", "B", ncla::kRangeValid},
      {"1A2B", "2A4B", "B", ncla::kRangeFixedPartDiffers},
      {"A1B2", "C1B4", "B", ncla::kRangeFixedPartDiffers},
      {"1A2B", "1A4BC", "B", ncla::kRangeVaryingLengthsDiffer},
      {"1 1/2", "1 1/2", "B", ncla::kRangeValid},
      {"1/2", "3/4", "B", ncla::kRangeValid},
      {"A", "B", "B", ncla::kRangeValid},
      // Without second numbers the ends are never compared.
      {"B", "A", "B", ncla::kRangeValid},
      {"9", "1", "O", ncla::kRangeValid},
      {"1A4B", "1A2B", "B", ncla::kRangeLowAboveHigh},
      {"1A2", "1A4", nullptr, ncla::kRangeValid},
  };
  for (const auto& c : cases) {
    // The indicator may be null, and a null pointer must not be added to a std::string, hence the
    // substitute text.
    SCOPED_TRACE("'" + c.low + "' to '" + c.high + "' with " + (c.indicator ? c.indicator : "no indicator"));
    EXPECT_EQ(ncla::ValidateUnitRange(UnitNumber(c.low), UnitNumber(c.high), c.indicator), c.code);
  }
}

// No text splits into a shape that cannot form a range while holding a
// second number; a number set by hand makes one.
TEST(UnitNumberTest, AShapeWithoutAVaryingPartCannotFormARange) {
  for (const std::string text : {"", "1/2"}) {
    UnitNumber low(text), high(text);
    // The setter changes neither shape nor status, so both ends still count as valid and alike in
    // shape. With 1 below 3 and no parity asked for, only the shape is left to refuse.
    low.SetNumberPart(1, 2);
    high.SetNumberPart(3, 2);
    EXPECT_EQ(ncla::ValidateUnitRange(low, high, "B"), ncla::kRangeShapeCannotVary) << text;
  }
}

// Only the last character counts: A9 is odd despite its letter, 1A is not because it ends in one.
// The empty text has no last character and answers false.
TEST(UnitNumberTest, OddNumberTextsEndInAnOddDigit) {
  for (const char* text : {"1", "13", "0007", "A9"}) EXPECT_TRUE(ncla::IsOddNumberText(text)) << text;
  for (const char* text : {"", "2", "10", "1A"}) EXPECT_FALSE(ncla::IsOddNumberText(text)) << text;
}

}  // namespace
