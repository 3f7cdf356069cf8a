// The string and number utilities against a table of their cases.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "fresh_library.h"
#include "support/errors.h"
#include "support/strutil.h"

namespace zemmitt {
namespace {

// A bounded-copy case: the destination starts as `before` (raw bytes of a
// 16-byte buffer filled with '#'), the call runs, then the buffer must read
// `after` (up to its first NUL) and the call must give `result`.
struct CopyCase {
  const char* name;
  // Strings with a NUL inside are built with an explicit length, as in std::string("AB\0", 3); a
  // plain literal would stop before the NUL and leave the destination unterminated.
  std::string before;
  std::function<std::size_t(char*)> call;
  const char* after;
  // Mostly the length the uncut text would have, so a result of at least the size means it was
  // cut: "ABCDEF" into 4 gives 6.
  std::size_t result;
};

// The size counts the terminator, so a size of 4 holds three characters. A destination without a
// terminator within the size is left alone, and the size stands in for its length: 4 + 3 = 7. The
// prefix forms return the count n when they stop there, but the whole source's length when the
// size stops them: 5 of "ABCDEFGH" into 4 writes "ABC" and gives 8.
TEST(BoundedCopies, FollowTheirCaseTable) {
  const CopyCase cases[] = {
      {"copy cut to size", "", [](char* d) { return bounded_copy(d, "ABCDEF", 4); }, "ABC", 6},
      {"copy fits", "", [](char* d) { return bounded_copy(d, "AB", 4); }, "AB", 2},
      {"copy size 0 writes nothing", "XY", [](char* d) { return bounded_copy(d, "ABCDEF", 0); }, "XY", 6},
      {"copy null source", "XY", [](char* d) { return bounded_copy(d, nullptr, 4); }, "XY", 0},
      {"append cut", std::string("AB\0", 3), [](char* d) { return bounded_append(d, "XYZ", 4); }, "ABX", 5},
      {"append fits", std::string("AB\0", 3), [](char* d) { return bounded_append(d, "XY", 8); }, "ABXY", 4},
      {"append without terminator", "ABCD", [](char* d) { return bounded_append(d, "XYZ", 4); }, "ABCD", 7},
      {"append exactly full", std::string("ABC\0", 4), [](char* d) { return bounded_append(d, "X", 4); }, "ABC",
       4},
      {"append two", std::string("A\0", 2), [](char* d) { return bounded_append_two(d, "BC", "DEF", 5); }, "ABCD",
       6},
      {"copy append", "", [](char* d) { return bounded_copy_append(d, "AB", "CDE", 5); }, "ABCD", 5},
      {"copy append two", "", [](char* d) { return bounded_copy_append_two(d, "A", "B", "CDEFG", 6); }, "ABCDE",
       7},
      {"prefix stops at n", "", [](char* d) { return bounded_copy_prefix(d, "ABCDEFGH", 2, 4); }, "AB", 2},
      {"prefix stops at size", "", [](char* d) { return bounded_copy_prefix(d, "ABCDEFGH", 5, 4); }, "ABC", 8},
      {"prefix of a short source", "", [](char* d) { return bounded_copy_prefix(d, "AB", 5, 8); }, "AB", 2},
      {"append prefix stops at n", std::string("X\0", 2),
       [](char* d) { return bounded_append_prefix(d, "ABCDEF", 2, 8); }, "XAB", 3},
      {"append prefix stops at size", std::string("X\0", 2),
       [](char* d) { return bounded_append_prefix(d, "ABCDEF", 5, 4); }, "XAB", 7},
      {"append prefix without terminator", "WXYZ",
       [](char* d) { return bounded_append_prefix(d, "AB", 1, 4); }, "WXYZ", 6},
  };
  for (const CopyCase& c : cases) {
    // One byte more than the 16 in use holds a NUL, so the strcspn below ends inside the buffer
    // even if no '#' is left.
    char buffer[17];
    std::memset(buffer, '#', sizeof buffer);
    buffer[16] = '\0';
    // Copied by length, because the starting bytes may contain a NUL that has to reach the buffer.
    std::memcpy(buffer, c.before.data(), c.before.size());
    const std::size_t result = c.call(buffer);
    EXPECT_EQ(result, c.result) << c.name;
    // Compare only what the case names: up to a NUL or a '#' never written.
    const std::string text(buffer, strcspn(buffer, "#"));
    // c_str() cuts the text at its first NUL. A buffer of "ABC", NUL and '#' compares as "ABC"; an
    // untouched "XY" without a NUL has already ended at the '#'.
    EXPECT_EQ(std::string(text.c_str()), c.after) << c.name;
  }
}

// Compares all eight bytes, so a write past the fourth would replace a '#'. In the append, "Q"
// already takes one of the four places, which leaves two characters and the terminator although
// the prefix allows six.
TEST(BoundedCopies, NeverWriteBeyondSize) {
  char buffer[8];
  std::memset(buffer, '#', sizeof buffer);
  bounded_copy(buffer, "ABCDEFGHIJKL", 4);
  EXPECT_EQ(std::string(buffer, 8), std::string("ABC\0####", 8));
  std::memset(buffer, '#', sizeof buffer);
  buffer[0] = 'Q';
  buffer[1] = '\0';
  bounded_append_prefix(buffer, "ABCDEFGH", 6, 4);
  EXPECT_EQ(std::string(buffer, 8), std::string("QAB\0####", 8));
}

// print_message records a text that does not fit in the library's error
// record: each test starts from, and leaves, an empty one.
class PrintMessage : public ::testing::Test {
 protected:
  enginetest::FreshLibrary fresh_;
};

// The result counts the characters without the terminator, and a text that fits leaves the error
// record empty.
TEST_F(PrintMessage, FormatsWithinTheBuffer) {
  char buffer[16];
  EXPECT_EQ(print_message(buffer, sizeof buffer, "%s-%04d", "ZIP", 42), 8);
  EXPECT_STREQ(buffer, "ZIP-0042");
  Z4_ERROR none = last_error_record();
  EXPECT_EQ(none.iErrorCode, 0);
}

// The call is told 8 bytes while the array has 12, so the last four '#' show that nothing went
// past the limit. The buffer keeps seven characters and a terminator, the result is -1, and the
// diagnostics state the full length of 10.
TEST_F(PrintMessage, AnOverLongTextIsAnErrorNotAnOverflow) {
  char buffer[12];
  std::memset(buffer, '#', sizeof buffer);
  EXPECT_EQ(print_message(buffer, 8, "%s", "ABCDEFGHIJ"), -1);
  EXPECT_EQ(std::string(buffer, 12), std::string("ABCDEFG\0####", 12));
  const Z4_ERROR& error = last_error_record();
  EXPECT_EQ(error.iErrorCode, Z4ERR_MEMORY);
  EXPECT_EQ(error.iFileCode, FILE_AMS_LIBRARY);
  EXPECT_STREQ(error.strErrorMessage, "Memory Error: [AMS LIBRARY]");
  EXPECT_NE(std::strstr(error.strDiagnostics, "10 characters"), nullptr) << error.strDiagnostics;
}

// Two digits go into each byte, filled from the right. "12345" in three bytes becomes 01 23 45; in
// two bytes the leading 1 is lost and 23 45 remains.
TEST(PackedDecimal, PacksAndUnpacksRightAligned) {
  std::uint8_t three[3];
  pack_bcd(three, 3, "12345", 5);
  EXPECT_EQ(three[0], 0x01);
  EXPECT_EQ(three[1], 0x23);
  EXPECT_EQ(three[2], 0x45);
  std::uint8_t two[2] = {0xFF, 0xFF};
  pack_bcd(two, 2, "12345", 5);
  EXPECT_EQ(two[0], 0x23);
  EXPECT_EQ(two[1], 0x45);
  // Starts as 0xFF so that the check shows the unused leading bytes being set to zero, not merely
  // left alone.
  std::uint8_t wide[4] = {0xFF, 0xFF, 0xFF, 0xFF};
  pack_bcd(wide, 4, "9", 1);
  EXPECT_EQ(std::memcmp(wide, "\x00\x00\x00\x09", 4), 0);

  // The three bytes hold the six digits 012345. Width 5 drops the leading zero and puts a NUL in
  // the sixth place; widths 6 and 7 fill the field with zeros in front and write no terminator.
  // Width 4 is too narrow for five digits and gives -1, yet the same six bytes are written, so the
  // output needs that room even on failure.
  struct {
    std::uint16_t width;
    int result;
    std::string text;  // the first max(6, width) characters afterwards
  } const unpacks[] = {
      {5, 0, std::string("12345\0", 6)},
      {6, 0, "012345"},
      {7, 0, "0012345"},
      {4, -1, std::string("12345\0", 6)},
  };
  for (const auto& u : unpacks) {
    char out[10];
    std::memset(out, '#', sizeof out);
    EXPECT_EQ(unpack_bcd(three, 3, out, u.width), u.result) << u.width;
    EXPECT_EQ(std::string(out, u.text.size()), u.text) << u.width;
    EXPECT_EQ(out[u.text.size()], '#') << "nothing written after " << u.width;
  }
}

// The result tells whether the value fits the width: 123456 in 5 places gives 0 and writes
// nothing. Zero without padding gives 1 but writes no digit at all, so a caller that wants "0"
// must ask for padding. The longest case is the largest 64-bit value with 20 digits.
TEST(FormatUnsigned, WritesDigitsWithoutTerminator) {
  struct {
    std::uint64_t value;
    int width;
    bool pad;
    int result;
    const char* written;  // then '#' follows
  } const cases[] = {
      {42, 5, true, 1, "00042"},  {42, 5, false, 1, "42"}, {123456, 5, true, 0, ""},
      {0, 3, false, 1, ""},       {0, 3, true, 1, "000"},  {18446744073709551615ull, 20, false, 1, "18446744073709551615"},
  };
  for (const auto& c : cases) {
    char out[24];
    std::memset(out, '#', sizeof out);
    EXPECT_EQ(format_unsigned(out, c.value, c.width, c.pad), c.result) << c.value;
    // For an empty expectation this is 0, and the '#' check below then looks at the first byte,
    // which must be untouched.
    const std::size_t n = std::strlen(c.written);
    EXPECT_EQ(std::string(out, n), c.written) << c.value;
    EXPECT_EQ(out[n], '#') << c.value;
  }
  EXPECT_EQ(format_unsigned(nullptr, 1, 5, true), 0);
}

// Reading ends at the count, the terminator or the first character that is not a digit, whichever
// comes first, and text without leading digits gives 0. Nine digits always fit a 32-bit unsigned;
// ten might not.
TEST(LeadingDigitsValue, StopsAtTheCountOrTheFirstOtherCharacter) {
  struct {
    const char* text;
    std::size_t count;
    unsigned value;
  } const cases[] = {
      {"62701", 5, 62701}, {"627011234", 5, 62701}, {"12a4", 4, 12},   {"", 3, 0},
      {"A1", 2, 0},        {"0015", 4, 15},         {"999999999", 9, 999999999u}, {"12 4", 4, 12},
  };
  for (const auto& c : cases) EXPECT_EQ(leading_digits_value(c.text, c.count), c.value) << c.text;
}

// The length functions are all or nothing: one wrong character within the count gives 0, not the
// length up to it. A count of -1 means up to the terminator.
TEST(CharacterTests, FollowTheirCaseTable) {
  EXPECT_EQ(all_digits_length("12a4", -1), 0);
  EXPECT_EQ(all_digits_length("1234", 2), 2);
  EXPECT_EQ(all_digits_length("1234", -1), 4);
  EXPECT_EQ(all_digits_length("", -1), 0);
  EXPECT_EQ(all_digits_length("12", 5), 0);  // the terminator is not a digit
  EXPECT_EQ(all_digits_length(nullptr, 2), 0);
  EXPECT_EQ(all_alpha_length("Main", -1), 4);
  EXPECT_EQ(all_alpha_length("Ma1n", 2), 2);
  EXPECT_EQ(all_alpha_length("Ma1n", 3), 0);
  EXPECT_EQ(char_in_set('#', "-#/", 3), 1);
  EXPECT_EQ(char_in_set('/', "-#/", 2), 0);
  // The count may exceed the set; the terminator is not a member of it.
  EXPECT_EQ(char_in_set('\0', "AB", 5), 0);
  EXPECT_EQ(is_space_at("A\tB", 1), 1);
  EXPECT_EQ(is_space_at("A\rB", 1), 1);
  // The literal is in two parts because the B would otherwise be read as another hex digit of the
  // escape. Byte 0xA0 does not count as white space.
  EXPECT_EQ(is_space_at("A\xA0" "B", 1), 0);
  EXPECT_EQ(is_space_at(nullptr, 0), 0);
}

// The trims work in place, hence the arrays, and return the new length. The two differ on carriage
// return: the leading trim removes it, the trailing one stops at it.
TEST(Trims, FollowTheirCaseTable) {
  char trailing[] = "AB \t\n";
  EXPECT_EQ(trim_trailing_space(trailing), 2u);
  EXPECT_STREQ(trailing, "AB");
  char carriage[] = "AB\r";
  EXPECT_EQ(trim_trailing_space(carriage), 3u);
  EXPECT_STREQ(carriage, "AB\r");
  char leading[] = " \t\r\nAB C";
  EXPECT_EQ(trim_leading_space(leading), 4u);
  EXPECT_STREQ(leading, "AB C");
  char empty[] = "";
  EXPECT_EQ(trim_trailing_space(empty), 0u);

  // Side -1 trims the front, 1 the back and 0 both; width -1 takes the field up to its NUL. Freed
  // places are filled with the character after the field. For "  AB |" with width 5 the field is "
  // AB ", two blanks go, "AB " moves forward and two '|' fill up, which with the follower itself
  // reads "AB |||".
  struct {
    std::string field;  // the field and what follows it
    int width;
    int side;
    std::string expected;
  } const cases[] = {
      {std::string("  AB\0", 5), -1, 0, std::string("AB\0\0\0", 5)},
      {std::string("  AB |", 6), 5, -1, "AB |||"},          // front: freed places take the follower
      {std::string("AB \0|", 5), 4, 1, "AB|||"},            // back: NUL and blanks take the follower
      {std::string(" A  \0", 5), 4, 0, std::string("A\0\0\0\0", 5)},  // a fixed field ended by NUL
      {std::string("AB\0", 3), -1, -1, std::string("AB\0", 3)},  // does not start with white space
  };
  for (const auto& c : cases) {
    // The added 'x' lies beyond the compared length; it gives the buffer a byte after the field
    // and its follower.
    std::string buffer = c.field + "x";
    trim_space(buffer.data(), c.width, c.side);
    EXPECT_EQ(buffer.substr(0, c.expected.size()), c.expected) << c.width << "/" << c.side;
  }
  EXPECT_EQ(trim_space(nullptr, 3, 0), nullptr);
}

// Class 2 keeps the hyphen that classes 0 and 1 split at, so "A-1" stays one word there.
// Neighbouring delimiters, and those at either end, yield no empty words.
TEST(SplitWords, CutsAtTheDelimitersOfTheClass) {
  struct {
    const char* text;
    int cls;
    std::vector<std::string> words;
  } const cases[] = {
      {"A-1 B", 1, {"A", "1", "B"}},
      {"A-1 B", 2, {"A-1", "B"}},
      {"  12 1/2  OAK ST. ", 1, {"12", "1", "2", "OAK", "ST"}},
      {"P.O. BOX #5, APT(3)", 0, {"P", "O", "BOX", "5", "APT", "3"}},
      {"CAF\xC9-OLE", 0, {"CAF\xC9", "OLE"}},  // bytes of 128 and more are never delimiters
      {"", 0, {}},
  };
  for (const auto& c : cases) {
    WORD_ENTRY entries[WORD_ENTRY_COUNT] = {};
    // Stops at a wrong count, so the loop below does not go on to compare entries that were never
    // filled.
    ASSERT_EQ(split_words(entries, c.text, c.cls), static_cast<int>(c.words.size())) << c.text;
    for (std::size_t i = 0; i < c.words.size(); ++i) EXPECT_EQ(entries[i].word, c.words[i]) << c.text;
  }
  // Null arguments give -1, which keeps them apart from an empty text with its 0 words.
  EXPECT_EQ(split_words(nullptr, "A", 0), -1);
  WORD_ENTRY one[1];
  EXPECT_EQ(split_words(one, nullptr, 0), -1);
}

// The text has 17 words. The first is cut from 60 to 50 characters, and the cut part does not
// become a word of its own. W0 to W13 fill entries 1 to 14, while W14 and W15 are dropped and not
// counted.
TEST(SplitWords, KeepsFifteenWordsOfFiftyCharacters) {
  std::string text(60, 'L');
  for (int i = 0; i < 16; ++i) text += " W" + std::to_string(i);
  WORD_ENTRY entries[WORD_ENTRY_COUNT + 1] = {};
  // One entry more than the table holds is marked, so that a sixteenth word written there would be
  // seen.
  std::memset(&entries[WORD_ENTRY_COUNT], '#', sizeof entries[WORD_ENTRY_COUNT]);
  EXPECT_EQ(split_words(entries, text.c_str(), 2), 15);
  EXPECT_EQ(std::string(entries[0].word), std::string(50, 'L'));
  EXPECT_STREQ(entries[14].word, "W13");
  EXPECT_EQ(entries[WORD_ENTRY_COUNT].word[0], '#');
}

// Each word starts at a multiple of the slot width and is cut to it: "ABCDE" in slots of 3 leaves
// "ABC". A shorter word leaves the rest of its slot as it was, so the caller must fill the buffer
// beforehand to tell where a word ends. Eight bytes hold two slots of 4, so "THREE" is dropped and
// not counted.
TEST(SplitFixedWords, FillsSlotsWithoutTerminators) {
  char buffer[9] = "########";
  EXPECT_EQ(split_fixed_words("ONE TWO THREE", " ", 1, buffer, 4, 8), 2);
  EXPECT_EQ(std::string(buffer, 8), "ONE#TWO#");
  char cut[7] = "......";
  EXPECT_EQ(split_fixed_words("ABCDE,F", ",", 1, cut, 3, 6), 2);
  EXPECT_EQ(std::string(cut, 6), "ABCF..");
  char any[7] = "";
  // An empty text is refused with -1 here, unlike split_words, which gives 0 for it.
  EXPECT_EQ(split_fixed_words("", " ", 1, any, 3, 6), -1);
  EXPECT_EQ(split_fixed_words("A", "", 1, any, 3, 6), -1);
  EXPECT_EQ(split_fixed_words("A", " ", 0, any, 3, 6), -1);
  EXPECT_EQ(split_fixed_words("A", " ", 1, any, 0, 6), -1);
  EXPECT_EQ(split_fixed_words("A", " ", 1, nullptr, 3, 6), -1);
}

// 0x80010300 has bits 31, 16, 9 and 8 set. free_and_clear sets the slot to null, which lets the
// second call on the same slot do nothing; the address of the slot may be null too.
TEST(Others, CountBitsAndFreeSlots) {
  EXPECT_EQ(bit_count(0), 0);
  EXPECT_EQ(bit_count(0xFFFFFFFFu), 32);
  EXPECT_EQ(bit_count(0x80010300u), 4);
  void* slot = std::malloc(8);
  free_and_clear(&slot);
  EXPECT_EQ(slot, nullptr);
  free_and_clear(&slot);
  free_and_clear(nullptr);
}

}  // namespace
}  // namespace zemmitt
