// Address-number patterns: parsing, writing back and listing ranges.
#include "scan/number_pattern.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace zemmitt::number_pattern_cases {
namespace {

// Table-driven and single tests run address-number texts through parse_number_pattern, write the
// result back with format_number_pattern, and list ranges with expand_number_range. A parse fills
// a NUMBER_PATTERN of letter and number groups plus flags and a status; the formatter and the
// range expansion both work from that pattern, not from the text. Buffers are filled with a marker
// byte first, so a field that a call leaves unset shows up as a wrong value. The range tests share
// Expand, which parses both ends and also hands back the low pattern, since the expansion can
// change it.
struct ParseCase {
  const char* text;
  int status;
  // One bit for each part found, from left to right: 0x40 letters and 0x20 number of group 0, 0x10
  // and 0x08 for group 1, 0x04 and 0x02 for group 2, 0x01 the letters of group 3. "A12B34" fills
  // the first four parts, so 0x40 + 0x20 + 0x10 + 0x08 = 0x78; a fraction goes into group 3, so
  // "123 1/2" gives 0x21.
  unsigned flags;
  std::vector<std::string> letters;  // groups 0-3
  std::vector<long long> values;     // groups 0-2
  const char* written;               // format_number_pattern
};

TEST(ParseNumberPattern, FollowsItsCaseTable) {
  // A lone number is written with ten digits, while a number beside letters keeps the digits it
  // was typed with: "012A" comes back as "012A" although its value is 12. Ten digits are the limit
  // and eleven are refused. Refused texts expect empty groups and zero flags, so nothing read
  // before the refusal may remain.
  const ParseCase cases[] = {
      {"12", 0, 0x20, {"", "", "", ""}, {12, 0, 0}, "0000000012"},
      {"0012", 0, 0x20, {"", "", "", ""}, {12, 0, 0}, "0000000012"},
      {"A12B34", 0, 0x78, {"A", "B", "", ""}, {12, 34, 0}, "A12B34"},
      {"12-34", 0, 0x38, {"", "-", "", ""}, {12, 34, 0}, "12-34"},
      {"12A", 0, 0x30, {"", "A", "", ""}, {12, 0, 0}, "12A"},
      {"012A", 0, 0x30, {"", "A", "", ""}, {12, 0, 0}, "012A"},
      {"123 1/2", 0, 0x21, {"", "", "", "1/2"}, {123, 0, 0}, "123 1/2"},
      {"1231/2", 0, 0x21, {"", "", "", "1/2"}, {123, 0, 0}, "123 1/2"},
      {"12 1/2A", 0, 0x21, {"", "", "", "1/2A"}, {12, 0, 0}, "12 1/2A"},
      {"N123W45678", 0, 0x78, {"N", "W", "", ""}, {123, 45678, 0}, "N123W45678"},
      {"1A2B3", 0, 0x3E, {"", "A", "B", ""}, {1, 2, 3}, "1A2B3"},
      {"1A2B3C", 0, 0x3F, {"", "A", "B", "C"}, {1, 2, 3}, "1A2B3 C"},
      {"ABC", 0, 0x40, {"ABC", "", "", ""}, {0, 0, 0}, "ABC"},
      {"ABCDEFGHIJ", 0, 0x40, {"ABCDEFG", "", "", ""}, {0, 0, 0}, "ABCDEFG"},
      {"A-B", 0, 0x40, {"A-B", "", "", ""}, {0, 0, 0}, "A-B"},
      {"A.B12", 0, 0x60, {"AB", "", "", ""}, {12, 0, 0}, "AB12"},
      {"ABCDEFGHI-", 0, 0x40, {"ABCDEFGHI", "", "", ""}, {0, 0, 0}, "ABCDEFGHI"},
      {"", 0, 0, {"", "", "", ""}, {0, 0, 0}, ""},
      {"9999999999", 0, 0x20, {"", "", "", ""}, {9999999999LL, 0, 0}, "9999999999"},
      // Refused.
      {"12a", 1, 0, {"", "", "", ""}, {0, 0, 0}, ""},
      {"12,3", 1, 0, {"", "", "", ""}, {0, 0, 0}, ""},
      {"12\xC1", 1, 0, {"", "", "", ""}, {0, 0, 0}, ""},
      {"12345678901", 1, 0, {"", "", "", ""}, {0, 0, 0}, ""},
      {"1A2B3C4", 1, 0, {"", "", "", ""}, {0, 0, 0}, ""},
      {"1/2/3", 2, 0, {"", "", "", ""}, {0, 0, 0}, ""},
      {"1-2-3", 3, 0, {"", "", "", ""}, {0, 0, 0}, ""},
      {"1.2.3", 4, 0, {"", "", "", ""}, {0, 0, 0}, ""},
      {"1.2-3", 5, 0, {"", "", "", ""}, {0, 0, 0}, ""},
      {"1/23", 9, 0, {"", "", "", ""}, {0, 0, 0}, ""},
  };
  for (const ParseCase& c : cases) {
    NUMBER_PATTERN pattern;
    // The pattern starts as 0x5A bytes, so the zeros and empty strings expected below must come
    // from the parser itself, for refused texts too.
    std::memset(&pattern, 0x5A, sizeof pattern);
    EXPECT_EQ(parse_number_pattern(&pattern, c.text, -1), c.status) << c.text;
    EXPECT_EQ(pattern.status, c.status) << c.text;
    EXPECT_EQ(pattern.flags, c.flags) << c.text;
    for (int k = 0; k < NUMBER_GROUPS; ++k) {
      EXPECT_EQ(std::string(pattern.groups[k].letters), c.letters[k]) << c.text << " group " << k;
      // Only groups 0-2 have a number to compare; group 3 carries trailing letters or a fraction,
      // and values has no fourth element to index.
      if (k < 3) {
        EXPECT_EQ(pattern.groups[k].value, c.values[k]) << c.text << " group " << k;
      }
    }
    char written[NUMBER_FORMATTED_SIZE];
    // The refused patterns are formatted as well and must give an empty string.
    format_number_pattern(&pattern, written, sizeof written);
    EXPECT_STREQ(written, c.written) << c.text;
  }
}

TEST(ParseNumberPattern, KeepsDigitCountsAndReadsOnlyItsText) {
  NUMBER_PATTERN pattern;
  ASSERT_EQ(parse_number_pattern(&pattern, "0012", -1), 0);
  // The value of "0012" is 12, but the count still includes the two leading zeros; the value alone
  // could not tell the two spellings apart.
  EXPECT_EQ(pattern.groups[0].digit_count, 4);
  // An all-letter text keeps seven letters but counts them all.
  ASSERT_EQ(parse_number_pattern(&pattern, "ABCDEFGHIJ", -1), 0);
  EXPECT_EQ(pattern.groups[0].letter_count, 10);
  // The length limits the text; a terminator ends it earlier.
  EXPECT_EQ(parse_number_pattern(&pattern, "12AXYZ", 3), 0);
  // With length 3 only "12A" is read: number 0x20 plus following letters 0x10. Reading the "XYZ"
  // too would not change these flags, but the next case would show text taken from beyond the end.
  EXPECT_EQ(pattern.flags, 0x30);
  // The literal occupies exactly 16 bytes with its own terminator, so the given length is within
  // the array while the inner terminator stops the parse after "12".
  EXPECT_EQ(parse_number_pattern(&pattern, "12\0ZZZZZZZZZZZZ", 16), 0);
  EXPECT_EQ(pattern.flags, 0x20);
  // Eleven characters are read at most, so an unterminated field is refused
  // without reading on.
  const auto field = std::make_unique<char[]>(11);
  // The heap block has exactly 11 bytes and no terminator, so a read of a twelfth byte would leave
  // the allocation, where a memory checker can see it.
  std::memset(field.get(), '7', 11);
  EXPECT_EQ(parse_number_pattern(&pattern, field.get(), 11), 1);
  EXPECT_EQ(parse_number_pattern(&pattern, field.get(), 10), 0);
  EXPECT_EQ(pattern.groups[0].value, 7777777777LL);
  // A missing pattern is refused with 1, but a missing text counts as an empty one: status 0 and
  // no flags.
  EXPECT_EQ(parse_number_pattern(nullptr, "12", -1), 1);
  EXPECT_EQ(parse_number_pattern(&pattern, nullptr, -1), 0);
  EXPECT_EQ(pattern.flags, 0);
}

TEST(FormatNumberPattern, CutsWhatDoesNotFit) {
  NUMBER_PATTERN pattern;
  ASSERT_EQ(parse_number_pattern(&pattern, "N123W45678", -1), 0);
  char out[8];
  std::memset(out, '#', sizeof out);
  // The size includes the terminator: 6 leaves room for the five characters "N123W", and out[6]
  // keeps its filler because nothing is written past the given size.
  format_number_pattern(&pattern, out, 6);
  EXPECT_STREQ(out, "N123W");
  EXPECT_EQ(out[6], '#');
  // Size 0 leaves no room even for a terminator, so the buffer must still begin with the N of the
  // previous call.
  format_number_pattern(&pattern, out, 0);
  EXPECT_EQ(out[0], 'N');
}

struct RangeCase {
  const char* low;
  const char* high;
  // 'B' steps by one, while 'O' and 'E' step by two from the low end. The parity comes from that
  // end and not from the letter: 2 to 10 with 'O' still lists 2, 4, 6, 8, 10.
  char side;
  std::vector<std::string> shown;      // all entries, or the first ones when count is larger
  std::vector<std::string> formatted;  // the same entries' formatted texts, when checked
  int count;
};

// Both ends are parsed without a status check, so refused texts reach the expansion as well and
// must produce an empty list. low_out receives the low pattern as it stands after the expansion,
// which is how callers see whether it was changed.
std::unique_ptr<NUMBER_RANGE_LIST> Expand(const char* low_text, const char* high_text, char side,
                                          NUMBER_PATTERN* low_out = nullptr) {
  NUMBER_PATTERN low;
  NUMBER_PATTERN high;
  parse_number_pattern(&low, low_text, -1);
  parse_number_pattern(&high, high_text, -1);
  auto list = std::make_unique<NUMBER_RANGE_LIST>();
  std::memset(list.get(), 0x5A, sizeof *list);
  expand_number_range(list.get(), &low, &high, side);
  if (low_out != nullptr) *low_out = low;
  return list;
}

TEST(ExpandNumberRange, FollowsItsCaseTable) {
  // The listing runs over the last part of the pattern, so "12A" to "11F" gives the six letters A
  // to F although 12 is above 11. A range stops at 7000 entries, as 1 to 9000 shows. Ends with
  // different parts, such as "12 1/2" and "12", yield a single entry, and a refused end or a
  // descending last part yields none.
  const RangeCase cases[] = {
      {"2", "10", 'B', {"2", "3", "4", "5", "6", "7", "8", "9", "10"}, {"0000000002"}, 9},
      {"2", "10", 'O', {"2", "4", "6", "8", "10"}, {}, 5},
      {"2", "10", 'E', {"2", "4", "6", "8", "10"}, {}, 5},
      {"12A", "12F", 'B', {"12A", "12B", "12C", "12D", "12E", "12F"}, {"12A", "12B"}, 6},
      {"0012", "0014", 'B', {"12", "13", "14"}, {"0000000012", "0000000013", "0000000014"}, 3},
      {"12-34", "12-40", 'B', {"12-34", "12-35"}, {}, 7},
      {"N123W10", "N123W12", 'B', {"N123W10", "N123W11", "N123W12"}, {}, 3},
      {"A1", "C1", 'B', {"A1", "B1", "C1"}, {}, 3},
      {"AB", "AD", 'B', {"AB", "AC", "AD"}, {}, 3},
      {"BC", "CA", 'B', {}, {}, 0},
      {"10", "2", 'B', {}, {}, 0},
      {"12A", "11F", 'B', {"12A", "12B"}, {}, 6},
      {"5", "5", 'B', {"5"}, {"0000000005"}, 1},
      {"1", "9000", 'B', {"1", "2"}, {}, 7000},
      {"0", "1234567890", 'B', {"0", "1"}, {}, 7000},
      {"12", "12A", 'B', {"12A"}, {"12A"}, 1},
      {"12 1/2", "12", 'B', {"12 1/2"}, {"12 1/2"}, 1},
      {"12A", "12-", 'B', {"12A"}, {"12A"}, 1},
      {"12a", "20", 'B', {}, {}, 0},
      {"12", "20,", 'B', {}, {}, 0},
  };
  for (const RangeCase& c : cases) {
    const auto list = Expand(c.low, c.high, c.side);
    EXPECT_EQ(list->count, c.count) << c.low << ".." << c.high << " " << c.side;
    // The second condition keeps a list that came out too short from being compared beyond its
    // filled entries; EXPECT_EQ on the count reports the failure but does not stop the test.
    for (std::size_t i = 0; i < c.shown.size() && static_cast<int>(i) < list->count; ++i) {
      EXPECT_STREQ(list->entries[i].shown, c.shown[i].c_str()) << c.low << ".." << c.high << " " << i;
    }
    for (std::size_t i = 0; i < c.formatted.size() && static_cast<int>(i) < list->count; ++i) {
      EXPECT_STREQ(list->entries[i].formatted, c.formatted[i].c_str()) << c.low << ".." << c.high << " " << i;
    }
  }
}

TEST(ExpandNumberRange, ShowsTenDigitNumbersWithinTheShownField) {
  // The range starts at the largest signed 32-bit value, so the two later entries are right only
  // if the counting is done in a wider type.
  const auto list = Expand("2147483647", "2147483649", 'B');
  ASSERT_EQ(list->count, 3);
  EXPECT_STREQ(list->entries[2].formatted, "2147483649");
  // The formatted text has all ten digits, but the shown field ends after nine characters, so the
  // final 9 of 2147483649 is cut and index 9 holds the terminator.
  EXPECT_STREQ(list->entries[2].shown, "214748364");
  EXPECT_EQ(list->entries[2].shown[9], '\0');
}

TEST(ExpandNumberRange, ShowsTheFormattedTextOfAHyphenStart) {
  const auto list = Expand("0-1", "0-3", 'B');
  ASSERT_EQ(list->count, 3);
  EXPECT_STREQ(list->entries[0].formatted, "0-1");
  EXPECT_STREQ(list->entries[0].shown, "0-1");
}

// Compares member by member, because a memcmp over the whole struct would also compare padding,
// which has no defined content. The letters are compared over their full array, so bytes behind
// the terminator must agree as well.
bool SamePattern(const NUMBER_PATTERN& a, const NUMBER_PATTERN& b) {
  if (a.flags != b.flags || a.status != b.status) return false;
  for (int k = 0; k < NUMBER_GROUPS; ++k) {
    const NUMBER_GROUP& x = a.groups[k];
    const NUMBER_GROUP& y = b.groups[k];
    if (x.letter_count != y.letter_count || x.digit_count != y.digit_count || x.value != y.value ||
        std::memcmp(x.letters, y.letters, sizeof x.letters) != 0) {
      return false;
    }
  }
  return true;
}

TEST(ExpandNumberRange, LeavesTheLowPatternAsItWas) {
  NUMBER_PATTERN before;
  parse_number_pattern(&before, "A12B34", -1);
  NUMBER_PATTERN after;
  Expand("A12B34", "A12D40", 'B', &after);
  // Stepping from B34 to D40 must not leave the low pattern at a later entry of the range.
  EXPECT_TRUE(SamePattern(before, after));

  // A plain low end takes on a high end with letters after its number.
  NUMBER_PATTERN high;
  parse_number_pattern(&high, "12A", -1);
  Expand("12", "12A", 'B', &after);
  // The expansion replaces a plain low "12" by the high "12A", and the caller's own pattern shows
  // it. The table above sees the same rule as a one-entry list holding "12A".
  EXPECT_TRUE(SamePattern(high, after));

  // A plain high end is left alone; the range is the low end alone.
  parse_number_pattern(&before, "12A", -1);
  Expand("12A", "12", 'B', &after);
  EXPECT_TRUE(SamePattern(before, after));
}

TEST(ExpandNumberRange, IgnoresMissingArguments) {
  NUMBER_PATTERN low;
  parse_number_pattern(&low, "1", -1);
  auto list = std::make_unique<NUMBER_RANGE_LIST>();
  // A nonzero count beforehand proves that the call resets the list even when the high pattern is
  // missing.
  list->count = 5;
  expand_number_range(list.get(), &low, nullptr, 'B');
  EXPECT_EQ(list->count, 0);
  // With no list there is no result to compare; returning without a crash is the whole test.
  expand_number_range(nullptr, &low, &low, 'B');
}

}  // namespace
}  // namespace zemmitt::number_pattern_cases
