// Street name, directionals and suffixes through the standardization pass.
#include <gtest/gtest.h>

#include "standardize_test_support.h"

namespace {

using namespace standardize_test;
using namespace zemmitt;

// A line and its summary, which leaves out empty fields, so a directional or suffix that should
// not be there also fails the comparison.
struct StreetCase {
  const char* line;
  const char* fields;
};

TEST(StreetNameRules, FollowTheirCaseTable) {
  // A directional needs a name to stand beside: in N PARK it is one, in N ST it becomes the name
  // itself. Of three suffixes the last two fill suf and suf1 and the first stays in the name.
  // Separate N and E join into NE. ST opening a name reads as SAINT, and MT as MOUNT. A name
  // holding a number takes its key from the digits, so HWY 61 ends in 61.
  const StreetCase cases[] = {
      {"HWY 61", "name=HIGHWAY 61 key=00 00 00 61"},
      {"COUNTY RD 12", "name=COUNTY RD 12 key=00 00 00 12"},
      {"COUNTY RD N 5", "name=COUNTY RD N sec=5 key=C3 24 34 20"},
      {"STATE HWY PIKE", "name=STATE HIGHWAY PIKE key=E2 44 71 70"},
      // A one-letter word after the suffix is a secondary number before the
      // directionals are placed; a two-letter one stays a directional.
      {"N MAIN ST E", "pre=N name=MAIN suf=ST sec=E key=D4 20 00 00"},
      {"N MAIN ST NE", "pre=N name=MAIN suf=ST post=NE key=D4 20 00 00"},
      {"NORTH AVE", "name=NORTH suf=AVE key=D5 34 00 00"},
      {"E NORTH AVE", "pre=E name=NORTH suf=AVE key=D5 34 00 00"},
      {"N ST", "name=N suf=ST key=D5 00 00 00"},
      {"N PARK", "pre=N name=PARK key=D7 37 00 00"},
      {"PARK AVE", "name=PARK suf=AVE key=D7 37 00 00"},
      {"ST JAMES PL", "name=SAINT JAMES suf=PL key=E2 24 62 00"},
      {"STREET JAMES", "name=STREET JAMES key=E2 43 46 20"},
      {"MAIN ST ST ST", "name=MAIN ST suf1=ST suf=ST key=D4 20 40 00"},
      {"123 N CT", "num=123 pre=N name=COURT key=C3 34 00 00"},
      {"123 MAIN N OAK RD", "num=123 name=MAIN N OAK suf=RD key=D4 27 00 00"},
      {"12 NE MAIN ST SW", "num=12 pre=NE name=MAIN suf=ST post=SW key=D4 20 00 00"},
      {"12 N E MAIN ST", "num=12 pre=NE name=MAIN suf=ST key=D4 20 00 00"},
      {"12 MT VERNON AVE", "num=12 name=MOUNT VERNON suf=AVE key=D4 24 53 20"},
      {"1234E 500 S", "num=1234 pre=E name=500 post=S key=00 00 05 00"},
  };
  for (const StreetCase& c : cases) EXPECT_EQ(Summary(Standardize(Delivery(c.line))), c.fields) << c.line;
}

TEST(StreetNameRules, CompassWordsAndOneLetterEndsAreNoted) {
  // The note is for a compass word serving as the name. With E in front of it the same name is not
  // noted.
  EXPECT_EQ(Standardize(Delivery("NORTH AVE")).notes & 0x08, 0x08);
  EXPECT_EQ(Standardize(Delivery("E NORTH AVE")).notes & 0x08, 0);
  EXPECT_EQ(Standardize(Delivery("12 AVENUE B")).notes & 0x04, 0x04);
  // The E was glued to the house number and had to be split off, which has its own bit.
  EXPECT_EQ(Standardize(Delivery("1234E 500 S")).notes3 & 0x08, 0x08);
}

TEST(StreetNameRules, PostDirectionalBesideASuffixIsRecorded) {
  // MAIN NE ST: the directional stands before the suffix.
  const PARSED_ADDR before = Standardize(Delivery("12 MAIN NE ST"));
  // The directional and the suffix land in the same fields for both orders, so the order is kept
  // apart in numfmt: 0x04 when the directional comes first, 0 when it follows.
  EXPECT_STREQ(before.ppst2, "NE");
  EXPECT_STREQ(before.psuf2, "ST");
  EXPECT_EQ(before.numfmt & 0x0C, 0x04);
  const PARSED_ADDR after = Standardize(Delivery("12 MAIN ST NE"));
  EXPECT_EQ(after.numfmt & 0x0C, 0);
  EXPECT_EQ(after.suffmt & 0x0C, 0x04);
  EXPECT_EQ(after.dirfmt & 0x0C, 0x04);
}

}  // namespace

namespace {

// The directional and suffix rule alone on N MAIN ST E.
TEST(ExtractDirectionalsAndSuffixes, PlacesPreAndPostDirectionalsAroundTheName) {
  using namespace zemmitt;
  // The rule is called without the steps that precede it in the pass. No step has taken the final
  // E as a secondary number, so it arrives here as a directional.
  PARSED_ADDR parsed{};
  standardize_lists().line_kind = LINE_KIND_DELIVERY;
  TOKEN_REC list[TOKEN_LIST_STORAGE] = {};
  char text[51] = "N MAIN ST E";
  tokenize_line(list, text);
  classify_words(list, &parsed);
  // The rule reads the word classes, so classify_words has to run on the list first.
  extract_directionals_and_suffixes(list, &parsed);
  EXPECT_STREQ(parsed.ppre1, "N");
  EXPECT_STREQ(parsed.psuf2, "ST");
  EXPECT_STREQ(parsed.ppst2, "E");
  EXPECT_EQ(list[1].cls, CLS_NAME);
  EXPECT_EQ(parsed.suffmt, 0x04);
  // Both bits of the pair are set, because the line has a directional on each side. With one after
  // the suffix alone, as in 12 MAIN ST NE, the value is 0x04.
  EXPECT_EQ(parsed.dirfmt, 0x0C);
  parsed.dlvkind = 0x04;
  // The field still holds N from the first run and is emptied, so that a new N could come only
  // from the second call.
  parsed.ppre1[0] = '\0';
  char again[51] = "N MAIN";
  clear_token_list(list);
  tokenize_line(list, again);
  classify_words(list, &parsed);
  extract_directionals_and_suffixes(list, &parsed);
  EXPECT_STREQ(parsed.ppre1, "");  // a PO box keeps its words
}

}  // namespace
