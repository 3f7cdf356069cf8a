// The address-number range test: the range cases, the hyphen and zero
// marks, and the parts it compares.
#include "scan/address_number_range.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace zemmitt::address_number_range_cases {
namespace {

// Clears the whole block before filling it, so marks begin at zero, a value no row of the case
// table expects, and a mark the call fails to write shows up. The copies stop at the field size,
// and a text that fills its field gets no terminator.
RANGE_TEST Block(const char* number, const char* low, const char* high, char oddeven) {
  RANGE_TEST block;
  std::memset(&block, 0, sizeof block);
  std::strncpy(block.number, number, sizeof block.number);
  std::strncpy(block.low, low, sizeof block.low);
  std::strncpy(block.high, high, sizeof block.high);
  block.oddeven = oddeven;
  return block;
}

// Bounds the length by the field size because a full field carries no terminator, and a plain
// string constructor would read on past it.
std::string Field(const char* field) { return std::string(field, strnlen(field, RANGE_FIELD_SIZE)); }

struct RangeCase {
  const char* number;
  const char* low;
  const char* high;
  char oddeven;
  // 0 means inside the range, -1 below the low end and 1 above the high end. -2 covers both a
  // parity miss and texts that can't be compared, so mark is needed to tell them apart.
  int result;
  char mark;
  // The call rewrites this field to fit the range: "1234" takes the hyphen of 12-30..12-40 and
  // becomes "12-34", "A12" turns into "12A", and "0123" drops its zero.
  const char* after;  // the number field afterwards
};

TEST(TestNumberInRange, FollowsItsCaseTable) {
  // Parity is relaxed at the ends. In 11..21 under 'E' the odd 15 gives -2, but 11 and 21
  // themselves give 0, and all three carry the 'P' mark. An empty low end leaves high as the
  // single value accepted: against "5", 4 gives -1 and 6 gives 1.
  const RangeCase cases[] = {
      {"15", "11", "21", 'O', 0, ' ', "15"},
      {"15", "11", "21", 'E', -2, 'P', "15"},
      {"11", "11", "21", 'E', 0, 'P', "11"},
      {"21", "11", "21", 'E', 0, 'P', "21"},
      {"15", "11", "21", 'B', 0, ' ', "15"},
      {"9", "11", "21", 'B', -1, ' ', "9"},
      {"25", "11", "21", 'B', 1, ' ', "25"},
      {"1234", "12-30", "12-40", 'B', 0, ' ', "12-34"},
      {"12-34", "1230", "1240", 'B', 0, ' ', "1234"},
      {"12-34", "12-30", "12-40", 'B', 0, ' ', "12-34"},
      {"12A", "10", "20", 'B', 0, 'A', "12A"},
      {"20A", "10", "20", 'B', -2, ' ', "20A"},
      {"A12", "12A", "12Z", 'B', 0, 'T', "12A"},
      {"12C", "12A", "12F", 'B', 0, ' ', "12C"},
      {"12G", "12A", "12F", 'B', 1, ' ', "12G"},
      {"12 1/2", "12 1/2", "12 1/2", 'B', 0, ' ', "12 1/2"},
      {"12 1/4", "12 1/2", "12 3/4", 'B', -1, ' ', "12 1/4"},
      {"5", "", "5", 'B', 0, ' ', "5"},
      {"4", "", "5", 'B', -1, ' ', "4"},
      {"6", "", "5", 'B', 1, ' ', "6"},
      {"0123", "100", "200", 'B', 0, ' ', "123"},
      {"123", "0100", "0200", 'B', 0, ' ', "123"},
      // Not comparable.
      {"5%", "1", "9", 'B', -2, 'I', "5%"},
      {"1/1", "1", "9", 'B', -2, 'I', "1/1"},
      {"12345678901", "1", "9", 'B', -2, 'I', "12345678901"},
      {"ABCDEFGHIJK", "1", "9", 'B', -2, 'I', "ABCDEFGHIJK"},
      {"5", "1", "9%", 'B', -2, 'I', "5"},
      // Range ends that cannot make a range: only an exact end is taken.
      {"15", "20", "10", 'B', -2, 'I', "15"},
      {"20", "20", "10", 'B', 0, 'I', "20"},
      {"10", "20", "10", 'B', 0, 'I', "10"},
      {"12B", "11A", "12C", 'B', -2, 'I', "12B"},
      {"12A", "12A", "12AB", 'B', 0, 'I', "12A"},
      {"12B", "12A", "12AB", 'B', -2, 'I', "12B"},
  };
  for (const RangeCase& c : cases) {
    // A fresh block per row is needed because the call writes to number and mark. The messages
    // print c.number for the same reason, as block.number may already differ.
    RANGE_TEST block = Block(c.number, c.low, c.high, c.oddeven);
    EXPECT_EQ(test_number_in_range(&block), c.result) << c.number << " in " << c.low << ".." << c.high;
    EXPECT_EQ(block.mark, c.mark) << c.number << " in " << c.low << ".." << c.high;
    EXPECT_EQ(Field(block.number), c.after) << c.number << " in " << c.low << ".." << c.high;
  }
  // A null block gets the same answer as an incomparable number, so callers can't tell the two
  // apart by the result.
  EXPECT_EQ(test_number_in_range(nullptr), -2);
}

TEST(TestNumberInRange, MarksHyphenAndZeroDifferences) {
  const struct {
    const char* number;
    const char* high;
    // 'Y' takes a hyphen in just one of the two texts and a letter at exactly one end of the
    // number. "12A" against "1-2" qualifies, while "12" and "A12B" against "1-20" do not.
    char hyphmix;
    std::uint8_t hyphinside;
    // Compares leading zeros on both sides: "0123" against "200" gives 'Y', but against "0200"
    // both have one and the mark is 'N'.
    char zeromix;
  } cases[] = {
      {"12A", "1-2", 'Y', 1, 'N'},  // hyphen after the first digit of high's first number
      {"A12", "12-20", 'Y', 1, 'N'}, {"A-12", "20", 'Y', 0, 'N'},  // the hyphen stands alone, not inside a number
      {"12", "1-20", 'N', 0, 'N'},                                 // no letter at either end
      {"A12B", "1-20", 'N', 0, 'N'},                               // a letter at both ends
      {"12-5", "12-9", 'N', 0, 'N'},                               // both hold a hyphen
      {"0123", "200", 'N', 0, 'Y'},  {"0123", "0200", 'N', 0, 'N'},
  };
  for (const auto& c : cases) {
    // The empty low end makes high the one value compared, so the marks can come from that pair
    // alone.
    RANGE_TEST block = Block(c.number, "", c.high, 'B');
    test_number_in_range(&block);
    EXPECT_EQ(block.hyphmix, c.hyphmix) << c.number << " / " << c.high;
    EXPECT_EQ(block.hyphinside, c.hyphinside) << c.number << " / " << c.high;
    EXPECT_EQ(block.zeromix, c.zeromix) << c.number << " / " << c.high;
  }
  // The inside mark is only ever set.
  RANGE_TEST block = Block("12", "", "20", 'B');
  // Presets the mark on a pair without hyphens, which gives no cause to set it. The value survives
  // the call, so whoever reuses a block must clear it first.
  block.hyphinside = 1;
  // With low empty the range is just 20, so 12 lies below it.
  EXPECT_EQ(test_number_in_range(&block), -1);
  EXPECT_EQ(block.hyphinside, 1);
}

TEST(TestNumberInRange, ReadsAndWritesWithinTheFields) {
  // Fields filled to the last byte without a terminator.
  RANGE_TEST block;
  std::memset(&block, 0, sizeof block);
  // The three fields are filled completely, so a string function that looks for a terminator would
  // run out of the field. The call has to stop at the field size.
  std::memset(block.number, '1', sizeof block.number);
  std::memset(block.low, '1', sizeof block.low);
  std::memset(block.high, '9', sizeof block.high);
  block.oddeven = 'B';
  EXPECT_EQ(test_number_in_range(&block), -2);
  EXPECT_EQ(block.mark, 'I');

  // A number written longer than the field is cut and terminated.
  block = Block("12345678", "1-2345-678", "9-9999-999", 'B');
  // The result is ignored here: what matters is the write-back, where the digits can gain hyphens
  // from the range ends and grow longer than the plain number.
  test_number_in_range(&block);
  // The search is limited to the field itself, so a zero byte in a neighbouring field can't
  // satisfy the check.
  EXPECT_NE(std::memchr(block.number, '\0', sizeof block.number), nullptr);
}

// Uses EXPECT because a fatal ASSERT needs a function returning void. With split at 0 a hyphen is
// folded into the number around it; with 1 it becomes a part of its own.
NUMBER_PARTS Parse(const char* text, int split = 0) {
  NUMBER_PARTS parts;
  EXPECT_EQ(parse_address_number(text, -1, &parts, split), 0) << text;
  return parts;
}

TEST(ParseAddressNumber, SplitsTextsIntoTypedParts) {
  NUMBER_PARTS parts = Parse("12-34");
  // Stops the test on a wrong count, since the lines below index into the parts.
  ASSERT_EQ(parts.nparts, 1);
  EXPECT_EQ(parts.parts[0].kind, PART_NUMBER);
  // Digits are right-aligned in ten places with zeros in front and without the hyphen, so 12-34 is
  // stored as 0000001234. The explicit length avoids relying on a terminator.
  EXPECT_EQ(std::string(parts.parts[0].text, 10), "0000001234");
  // The hyphen's place is kept as the number of digits before it, here the two of "12".
  EXPECT_EQ(parts.parts[0].hyphpos, 2);
  EXPECT_EQ(parts.parts[0].nhyphin, 1);
  EXPECT_EQ(parts.nhyph, 1);
  EXPECT_EQ(parts.parity, 'E');

  parts = Parse("12-34", 1);
  ASSERT_EQ(parts.nparts, 3);
  // A split hyphen has the kind of a letter, so code that walks the parts must look at ishyph to
  // tell it from a real one.
  EXPECT_EQ(parts.parts[1].ishyph, 'Y');
  EXPECT_EQ(parts.parts[1].kind, PART_LETTER);

  parts = Parse("007 3/4 B");
  ASSERT_EQ(parts.nparts, 4);
  EXPECT_EQ(parts.parts[0].kind, PART_ZEROS);
  EXPECT_EQ(parts.haszero, 1);
  EXPECT_EQ(parts.zeroidx, 0);
  EXPECT_EQ(parts.parts[1].kind, PART_NUMBER);
  EXPECT_EQ(parts.parts[2].kind, PART_FRACTION);
  // The fraction is held as two digits of hundredths: 3/4 gives "75".
  EXPECT_EQ(std::string(parts.parts[2].pct, 2), "75");
  // Offsets count from zero in the source text, blanks included: "007 " takes 0 to 3, so the
  // fraction starts at 4.
  EXPECT_EQ(parts.parts[2].start, 4);
  EXPECT_EQ(parts.nfrac, 1);
  // Parity comes from the whole number 7, not from the fraction or the letter behind it.
  EXPECT_EQ(parts.parity, 'O');

  // Zeros before a letter or at the end belong to the number.
  parts = Parse("00A");
  ASSERT_EQ(parts.nparts, 2);
  EXPECT_EQ(parts.parts[0].kind, PART_NUMBER);
  EXPECT_EQ(parts.haszero, 0);
  parts = Parse("ABC");
  EXPECT_EQ(parts.parity, 'A');

  // Among these, 2/1 and 3/3 fail as fractions that are not below one, "1/" lacks its lower half,
  // eleven digits exceed the ten places of a number, and eleven single letters are too many parts.
  for (const char* bad : {"5%", "2/1", "3/3", "1/", "12345678901", "A B C D E F G H I J K", "1\xC2"}) {
    EXPECT_EQ(parse_address_number(bad, -1, &parts, 0), -2) << bad;
    // On entry to the loop parts still holds the result for "ABC", so a count of 0 shows that a
    // failed parse discards the old content.
    EXPECT_EQ(parts.nparts, 0) << bad;
  }
}

TEST(CompareNumberParts, OrdersLettersAboveAndHyphensBelowNumbers) {
  const struct {
    const char* a;
    const char* b;
    int sign;
  } cases[] = {
      {"12", "12", 0},          {"12", "9", 1},     {"A", "99", 1},      {"-", "0", -1},     {"12A", "12", 1},
      {"12 1/2", "12 3/4", -1}, {"0123", "123", 0}, {"0123", "124", -1}, {"12A", "12B", -1}, {"B", "A", 1},
  };
  for (const auto& c : cases) {
    // Splitting makes the hyphen a separate part, which the row "-" against "0" depends on.
    const NUMBER_PARTS a = Parse(c.a, 1);
    const NUMBER_PARTS b = Parse(c.b, 1);
    const int order = compare_number_parts(&a, &b);
    // Reduces the answer to its sign, since callers may rely on the direction but not on the size
    // of the value.
    EXPECT_EQ((order > 0) - (order < 0), c.sign) << c.a << " / " << c.b;
  }
}

TEST(RangeEndsCompatible, NeedsOneShapeAndOneDifferingPart) {
  const struct {
    const char* low;
    const char* high;
    bool compatible;
    // Index of the one part that differs, or -1 when the ends are equal. In 1-2..1-3 the parts are
    // 1, the hyphen and the last digit, so the index is 2.
    int differing;
  } cases[] = {
      {"12A", "12Z", true, 1}, {"10", "20", true, 0},    {"12A", "13B", false, -1},
      {"20", "10", false, -1}, {"12", "12A", false, -1}, {"AB", "AC", true, 1},
      {"AB", "BB", false, -1}, {"5", "5", true, -1},     {"1-2", "1-3", true, 2},
  };
  for (const auto& c : cases) {
    const NUMBER_PARTS low = Parse(c.low, 1);
    const NUMBER_PARTS high = Parse(c.high, 1);
    // 99 is not a value the table expects, so a call that leaves the index unwritten fails the
    // check below.
    int differing = 99;
    EXPECT_EQ(range_ends_compatible(&low, &high, &differing), c.compatible) << c.low << ".." << c.high;
    // The index is compared for compatible ends alone; the -1 in the other rows is a filler and
    // promises nothing about what the call leaves there.
    if (c.compatible) {
      EXPECT_EQ(differing, c.differing) << c.low << ".." << c.high;
    }
  }
}

}  // namespace
}  // namespace zemmitt::address_number_range_cases
