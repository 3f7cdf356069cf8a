// Ordinals, number phrases, fractions, the primary number and the moving of
// words into the number fields, through the standardization pass and alone.
#include <gtest/gtest.h>

#include <cstring>

#include "standardize_test_support.h"

namespace {

using namespace standardize_test;
using namespace zemmitt;

// A delivery line, its summary and the numfmt bits. 0x02 records dropped leading zeros, 0x40 an
// ordinal in digits, and 0xC0 an ordinal written in words.
struct NumberCase {
  const char* line;
  const char* fields;
  std::uint8_t numfmt;
};

TEST(NumberRules, FollowTheirCaseTable) {
  // 121/2 is split into 12 and 1/2, but 3/2 is no proper fraction, so its digits pass to the name
  // and form the key 32. Eleven digits do not become a house number: they open the name, and the
  // key takes the first eight. A blank matters too: 3RD is an ordinal, while 3 RD is number 3
  // followed by a road.
  const NumberCase cases[] = {
      {"123 MAIN ST", "num=123 name=MAIN suf=ST key=D4 20 00 00", 0x00},
      {"123A MAIN ST", "num=123A name=MAIN suf=ST key=D4 20 00 00", 0x00},
      {"12 1/2 OAK", "num=12 1/2 name=OAK key=D6 70 00 00", 0x00},
      {"121/2 OAK", "num=12 1/2 name=OAK key=D6 70 00 00", 0x00},
      {"12 3/2 OAK", "num=12 name=3 2 OAK key=00 00 00 32", 0x00},
      {"N 123 MAIN ST", "num=123 pre=N name=MAIN suf=ST key=D4 20 00 00", 0x00},
      {"A 123 MAIN", "num=A name=123 MAIN key=00 00 01 23", 0x00},
      {"0012 MAIN ST", "num=12 name=MAIN suf=ST key=D4 20 00 00", 0x02},
      {"12345678901 MAIN ST", "name=12345678901 MAIN suf=ST key=12 34 56 78", 0x00},
      {"EIGHTY FIFTH ST", "name=85 suf=ST key=00 00 00 85", 0xC0},
      {"TWENTY FIRST ST", "name=21 suf=ST key=00 00 00 21", 0xC0},
      {"3RD ST", "name=3 suf=ST key=00 00 00 03", 0x40},
      {"3 RD ST", "num=3 name=ROAD suf=ST key=D9 40 00 00", 0x00},
      {"123 NW 5TH AVE", "num=123 pre=NW name=5 suf=AVE key=00 00 00 05", 0x40},
      {"123 MAIN ST APT 123456789", "num=123 name=MAIN ST APT 123456789 key=12 34 56 78", 0x00},
  };
  for (const NumberCase& c : cases) {
    const PARSED_ADDR parsed = Standardize(Delivery(c.line));
    EXPECT_EQ(Summary(parsed), c.fields) << c.line;
    EXPECT_EQ(parsed.numfmt, c.numfmt) << c.line;
  }
}

TEST(NumberRules, NumberKeyFollowsThePrimaryNumber) {
  const PARSED_ADDR parsed = Standardize(Delivery("123A MAIN ST"));
  // The letter is left out of the key, so 123A and 123 share the same packed digits, aligned to
  // the right.
  EXPECT_EQ(Hex(parsed.numkey, 5), "00 00 00 01 23");
  EXPECT_EQ(Hex(parsed.numkey2, 5), "00 00 00 01 23");
  EXPECT_EQ(parsed.have & 0x80, 0x80);
  const PARSED_ADDR none = Standardize(Delivery("MAIN ST"));
  // Without a house number the key stays zero and bit 0x80 of have is clear.
  EXPECT_EQ(Hex(none.numkey, 5), "00 00 00 00 00");
  EXPECT_EQ(none.have & 0x80, 0);
}

TEST(NumberRules, AOneOrTwoLetterWordOpeningTheNumberIsNoted) {
  EXPECT_EQ(Standardize(Delivery("A 123 MAIN")).notes4 & 0x80, 0x80);
  EXPECT_EQ(Standardize(Delivery("123 MAIN")).notes4 & 0x80, 0);
}

// Glued ordinal endings: any digit takes any of the four endings.
TEST(MarkOrdinals, GluedEndingsMakeOrdinalNumbers) {
  for (const char* line : {"3RD", "1TH", "3ST"}) {
    PARSED_ADDR parsed{};
    // mark_ordinals is called outside the pass here, so the shared line kind has to be set by
    // hand. It decides which numfmt bits are used.
    standardize_lists().line_kind = LINE_KIND_DELIVERY;
    TOKEN_REC list[TOKEN_LIST_STORAGE] = {};
    char text[51] = {};
    bounded_copy(text, line, sizeof text);
    tokenize_line(list, text);
    mark_ordinals(list, &parsed);
    // Kind S marks the number as an ordinal, and longtext keeps the glued form, so the ending is
    // not lost when the number stands alone. The mark A sits on the entry after the number.
    EXPECT_EQ(list[0].kind, 'S') << line;
    EXPECT_EQ(list[0].closed, '1') << line;
    EXPECT_STREQ(list[0].longtext, line);
    EXPECT_EQ(list[1].mark, 'A') << line;
    EXPECT_EQ(parsed.numfmt, 0x40) << line;
  }
}

// An ordinal ending glued to its number is never a word of its own: the ST
// of 1ST does not begin the phrase ST HWY (state highway), which still reads
// as one where ST stands alone.
TEST(MarkOrdinals, AGluedEndingBeginsNoPhrase) {
  // In 21ST HWY the ending belongs to 21, so HWY is left as the suffix. In ST HWY 1 the free ST
  // joins HWY, and the name becomes STATE HIGHWAY 1.
  const NumberCase cases[] = {
      {"605 SE 1ST HWY", "num=605 pre=SE name=1 suf=HWY key=00 00 00 01", 0x40},
      {"610 21ST HWY", "num=610 name=21 suf=HWY key=00 00 00 21", 0x40},
      {"610 21ST HIGHWAY", "num=610 name=21 suf=HWY key=00 00 00 21", 0x40},
      {"12 1ST ST", "num=12 name=1 suf=ST key=00 00 00 01", 0x40},
      {"605 ST HWY 1", "num=605 name=STATE HIGHWAY 1 key=00 00 00 01", 0x00},
  };
  for (const NumberCase& c : cases) {
    const PARSED_ADDR parsed = Standardize(Delivery(c.line));
    EXPECT_EQ(Summary(parsed), c.fields) << c.line;
    EXPECT_EQ(parsed.numfmt, c.numfmt) << c.line;
  }
}

TEST(MarkOrdinals, NumberPhrasesOnOtherLinesSetTheOtherBits) {
  PARSED_ADDR parsed{};
  // On the third line a spelled ordinal sets 0x30, where the delivery line would set 0xC0, so the
  // two do not overwrite each other in numfmt.
  standardize_lists().line_kind = LINE_KIND_THIRD;
  TOKEN_REC list[TOKEN_LIST_STORAGE] = {};
  char text[51] = "TWENTY FIRST FLOOR";
  tokenize_line(list, text);
  mark_ordinals(list, &parsed);
  EXPECT_STREQ(list[0].text, "21");
  EXPECT_STREQ(list[0].longtext, "TWENTY FIRST");
  EXPECT_EQ(list[0].kind, 'S');
  // The phrase is folded into its first entry: TWENTY becomes 21 with the full words in longtext,
  // and FIRST is marked consumed so that later steps do not read it again.
  EXPECT_EQ(list[1].cls, CLS_CONSUMED);
  EXPECT_EQ(parsed.numfmt, 0x30);
}

TEST(CleanNumberText, DropsLeadingZerosAndStrayBlanksAndHyphens) {
  // One zero survives when nothing else is left, and a zero before a letter stays. A single blank
  // or hyphen between digits is kept, but a pair of them is removed altogether, so both 12 blank
  // blank 1 and 12 hyphen blank 3 close up into one number.
  const struct {
    const char* in;
    const char* out;
  } cases[] = {{"0012", "12"}, {"000", "0"}, {"  12", "12"}, {"12 1/2", "12 1/2"}, {"12  1", "121"},
               {"12-", "12"},  {"1-2", "1-2"}, {"0A", "0A"},   {"12- 3", "123"}};
  for (const auto& c : cases) {
    char field[11] = {};
    bounded_copy(field, c.in, sizeof field);
    clean_number_text(field, sizeof field);
    EXPECT_STREQ(field, c.out) << c.in;
  }
}

TEST(FirstNonDigit, FindsTheFirstOtherCharacter) {
  // The answer is a zero-based position, or -1 when there is none. The empty text also gives -1,
  // so a caller that needs digits has to test for emptiness itself.
  EXPECT_EQ(first_non_digit("123"), -1);
  EXPECT_EQ(first_non_digit("12A"), 2);
  EXPECT_EQ(first_non_digit(""), -1);
}

TEST(TakeNumberWords, MovesTheWordsAfterTheNumberToLineTwoThenLineThree) {
  PARSED_ADDR parsed{};
  StandardizeLists& lists = standardize_lists();
  // The lists for lines two and three outlive a call, so words from an earlier test would mix with
  // those moved here.
  clear_token_list(lists.line2);
  clear_token_list(lists.line3);
  lists.line_kind = LINE_KIND_DELIVERY;
  TOKEN_REC list[TOKEN_LIST_STORAGE] = {};
  char text[51] = "X BOX 15 JOHNS FARM";
  tokenize_line(list, text);
  bounded_copy(parsed.ppnam, "X", sizeof parsed.ppnam);
  // Index 2 is the word 15, after X and BOX. The words behind it move to line two, which is still
  // empty, and their entries are consumed.
  take_primary_number(list, 2, &parsed);
  EXPECT_STREQ(parsed.ppnum, "15");
  EXPECT_STREQ(lists.line2[0].text, "JOHNS");
  EXPECT_STREQ(lists.line2[1].text, "FARM");
  // 0x80 is for the number and 0x01 for the second line that the moved words created.
  EXPECT_EQ(parsed.have & 0x81, 0x81);
  EXPECT_EQ(parsed.notes & 0x10, 0x10);
  EXPECT_EQ(list[3].cls, CLS_CONSUMED);
}

TEST(TakeNumberWords, ASecondaryNumberOverEightCharactersIsNotTaken) {
  PARSED_ADDR parsed{};
  standardize_lists().line_kind = LINE_KIND_DELIVERY;
  TOKEN_REC list[TOKEN_LIST_STORAGE] = {};
  char text[51] = "APT 123456789";
  tokenize_line(list, text);
  // Index 1 is the number after APT. At nine digits it is refused, leaving both the field and its
  // have bit unset; eight digits are the longest that fit.
  take_secondary_number(list, 1, &parsed);
  EXPECT_STREQ(parsed.psnum, "");
  EXPECT_EQ(parsed.have & 0x20, 0);
  char fits[51] = "APT 12345678";
  // The same list is used again, so the old words must be cleared before the next line is
  // tokenized.
  clear_token_list(list);
  tokenize_line(list, fits);
  take_secondary_number(list, 1, &parsed);
  EXPECT_STREQ(parsed.psnum, "12345678");
  take_secondary_number(list, 1, &parsed);
  EXPECT_STREQ(parsed.psnum2, "");  // have 0x20: consumed without writing
}

}  // namespace
