/*
 * Checks how military box and ship lines are standardized, and that lines the military rule does
 * not claim fall through to the normal rules. Case lines go through the whole pass with the
 * military option set, and their fields are compared as one summary text together with the have
 * bits. Other tests call the rule and its helpers directly on a token list; the rule test must
 * first set the line kind in the shared lists and tokenize the text. The code that
 * military_box_code gives is what military_prefix_text turns back into a word, and it is also the
 * first byte of the street key, as with 243 and F3 for PSC.
 */
#include "data/military.h"

#include <gtest/gtest.h>

#include "data/keys.h"
#include "standardize_test_support.h"

namespace {

using namespace standardize_test;
using namespace zemmitt;

// Option bit handed to Delivery that lets the military rule take part in the pass.
constexpr std::uint8_t kMilitary = 0x80;

// One or two input lines and what they must give. In have, 0x80 marks the primary number, 0x40 the
// name, 0x20 the secondary number and 0x01 a second line, so a ship with a hull number has 0x60.
struct MilitaryCase {
  const char* line1;
  const char* line2;
  const char* fields;
  std::uint8_t have;
};

TEST(MilitaryRule, FollowsItsCaseTable) {
  // The key is the box code followed by the unit number in packed decimal digits: PSC 1234 gives
  // F3, then 00 12 34. Word order does not matter, as BOX 101 UNIT 2050 shows. Eight digits after
  // CMR are not accepted, so that line becomes an ordinary unit with a number.
  const MilitaryCase cases[] = {
      {"PSC 1234 BOX 5678", "", "num=5678 key=F3 00 12 34", 0x80},
      {"UNIT 2050 BOX 101", "", "num=101 key=F2 00 20 50", 0x80},
      {"APT 5 UNIT 2050 BOX 101", "", "num=101 left=APT 5 key=F2 00 20 50", 0x80},
      {"BOX 101 UNIT 2050", "", "num=101 key=F2 00 20 50", 0x80},
      {"CMR 450 BOX 12", "HQ COMPANY", "num=12 line2=HQ COMPANY key=F4 00 04 50", 0x81},
      {"OMC 123456", "", "key=F6 12 34 56", 0x00},
      {"USS ENTERPRISE CVN 65", "", "name=USS ENTERPRISE CVN sec=65 key=C5 24 31 30", 0x60},
      {"USS ENTERPRISE CVN 65", "FLEET", "name=USS ENTERPRISE CVN sec=65 line2=FLEET key=C5 24 31 30", 0x61},
      // Not military: the normal rules follow.
      {"CMR 12345678", "", "unit=CMR sec=12345678 key=12 34 56 78", 0x20},
      {"PSC", "", "name=PSC key=D7 07 00 00", 0x40},
      {"123 MAIN ST", "", "num=123 name=MAIN suf=ST key=D4 20 00 00", 0xC0},
  };
  for (const MilitaryCase& c : cases) {
    const PARSED_ADDR parsed = Standardize(Delivery(c.line1, kMilitary, c.line2));
    EXPECT_EQ(Summary(parsed), c.fields) << c.line1;
    EXPECT_EQ(parsed.have, c.have) << c.line1;
  }
}

TEST(MilitaryRule, ShipKeyIsTheNameWithoutThePrefix) {
  const PARSED_ADDR parsed = Standardize(Delivery("USS ENTERPRISE CVN 65", kMilitary));
  std::uint8_t key[4] = {};
  // The name field keeps USS, but the key is built without it.
  name_key("ENTERPRISE CVN", key);
  EXPECT_EQ(StreetKey(parsed), Hex(key, 4));
}

TEST(MilitaryRule, SecondLineIsTakenAsGiven) {
  // The second line is put in upper case, but its double blank stays.
  const PARSED_ADDR parsed = Standardize(Delivery("PSC 1234 BOX 5678", kMilitary, "attn  mail room"));
  EXPECT_STREQ(parsed.secline, "ATTN  MAIL ROOM");
  EXPECT_STREQ(parsed.secraw, "ATTN  MAIL ROOM");
  EXPECT_EQ(parsed.dirfmt, 0x10);
  // The box number is stored as packed decimal digits, aligned to the right in five bytes: 5678
  // fills the last two.
  EXPECT_EQ(Hex(parsed.numkey, 5), "00 00 00 56 78");
  EXPECT_EQ(Hex(parsed.numkey2, 5), "00 00 00 56 78");
}

TEST(MilitaryRule, NotMilitaryIsNotedOnlyByTheRuleAlone) {
  PARSED_ADDR parsed{};
  TOKEN_REC list[TOKEN_LIST_STORAGE] = {};
  // The line kind lives in lists shared by all calls, so a test that skips the full pass must set
  // it before tokenizing.
  standardize_lists().line_kind = LINE_KIND_DELIVERY;
  char text[51] = "PSC";
  tokenize_line(list, text);
  military_rule(list, &parsed);
  EXPECT_EQ(parsed.notmil, 'D');
  EXPECT_EQ(list[0].cls, CLS_DESIGNATOR);  // what the rule wrote stays
}

TEST(MilitaryBoxCode, RecognisesTheFiveBoxTypes) {
  const struct {
    const char* word;
    int code;
    const char* prefix;
  } rows[] = {{"UNIT", 242, "UNIT "}, {"PSC", 243, "PSC "}, {"CMR", 244, "CMR "}, {"UMR", 245, "UMR "}, {"OMC", 246, "OMC "}};
  for (const auto& row : rows) {
    std::uint8_t code = 0;
    EXPECT_EQ(military_box_code(row.word, &code), 1) << row.word;
    EXPECT_EQ(code, row.code);
    // The code output is optional; with a null pointer the call just answers whether the word is a
    // box type.
    EXPECT_EQ(military_box_code(row.word, nullptr), 1);
    char prefix[8] = "x";
    military_prefix_text(code, prefix, sizeof prefix);
    EXPECT_STREQ(prefix, row.prefix);
    // Three bytes hold two letters and the terminator, so the prefix is cut, not refused.
    char small[3] = "";
    military_prefix_text(code, small, sizeof small);
    EXPECT_EQ(std::strlen(small), 2u);
  }
  EXPECT_EQ(military_box_code("UNITS", nullptr), 0);
  EXPECT_EQ(military_box_code("psc", nullptr), 0);
  EXPECT_EQ(military_box_code(nullptr, nullptr), 0);
  char untouched[8] = "keep";
  // 241 lies just below the codes 242 to 246, and an unknown code must leave the buffer as it was.
  military_prefix_text(241, untouched, sizeof untouched);
  EXPECT_STREQ(untouched, "keep");
}

TEST(UnitsToNameWords, TurnsEveryDesignatorIntoANameWord) {
  TOKEN_REC list[TOKEN_LIST_STORAGE] = {};
  list[0].cls = CLS_DESIGNATOR;
  list[0].flag = 'S';
  list[0].mark = '0';
  list[1].cls = CLS_SUFFIX;
  list[1].flag = '2';
  // The designator loses its class, flag and mark together, while the suffix beside it keeps its
  // class.
  units_to_name_words(list);
  EXPECT_EQ(list[0].cls, CLS_NAME);
  EXPECT_EQ(list[0].flag, '\0');
  EXPECT_EQ(list[0].mark, '\0');
  EXPECT_EQ(list[1].cls, CLS_SUFFIX);
}

}  // namespace
