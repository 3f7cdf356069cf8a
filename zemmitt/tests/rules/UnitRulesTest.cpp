// Unit designators and secondary numbers on line 1 and line 3.
#include <gtest/gtest.h>

#include "standardize_test_support.h"

namespace {

using namespace standardize_test;
using namespace zemmitt;

struct UnitCase {
  const char* line1;
  const char* line3;
  std::uint8_t options;
  const char* fields;
  std::uint8_t unitfmt;
};

TEST(UnitRules, FollowTheirCaseTable) {
  const UnitCase cases[] = {
      {"123 MAIN ST APT 5", "", 0, "num=123 name=MAIN suf=ST unit=APT sec=5 key=D4 20 00 00", 0x80},
      {"123 MAIN ST # 5", "", 0, "num=123 name=MAIN suf=ST unit=# sec=5 key=D4 20 00 00", 0x80},
      {"123 MAIN ST APT", "", 0, "num=123 name=MAIN suf=ST left=APT key=D4 20 00 00", 0x80},
      {"123 MAIN ST BSMT", "", 0, "num=123 name=MAIN suf=ST sec=BSMT key=D4 20 00 00", 0x10},
      {"123 MAIN ST BSMT", "", 0x40, "num=123 name=MAIN BSMT suf=ST key=D4 21 02 40", 0x00},
      {"123 SUITE ST", "", 0, "num=123 name=SUITE suf=ST key=E2 40 00 00", 0x00},
      {"123 MAIN ST BLDG 3 APT 5", "", 0, "num=123 name=MAIN suf=ST unit=BLDG sec=3 unit2=APT sec2=5 key=D4 20 00 00",
       0x80},
      {"123 MAIN ST # 5 # 6", "", 0, "num=123 name=MAIN suf=ST unit=# sec=5 unit2=# sec2=6 key=D4 20 00 00", 0x80},
      {"123 MAIN ST APT # 5", "", 0, "num=123 name=MAIN suf=ST unit=APT sec=5 key=D4 20 00 00", 0x80},
      {"123 MAIN ST 5", "", 0, "num=123 name=MAIN suf=ST sec=5 key=D4 20 00 00", 0x00},
      {"123 MAIN ST 5", "", 0x40, "num=123 name=MAIN 5 suf=ST key=00 00 00 05", 0x00},
      {"123 LOOP 5", "", 0, "num=123 name=LOOP 5 key=00 00 00 05", 0x00},
      {"123 MAIN ST APT5", "", 0, "num=123 name=MAIN suf=ST unit=APT sec=5 key=D4 20 00 00", 0x80},
      {"123 MAIN ST 3RD FL", "", 0, "num=123 name=MAIN suf=ST unit=FL sec=3 key=D4 20 00 00", 0x80},
      {"123 MAIN ST FL", "", 0, "num=123 name=MAIN suf=ST left=FL key=D4 20 00 00", 0x80},
      {"123 MAIN ST", "APT 5", 0, "num=123 name=MAIN suf=ST unit=APT sec=5 key=D4 20 00 00", 0x80},
      {"123 MAIN ST", "5 FL", 0, "num=123 name=MAIN suf=ST sec=5 key=D4 20 00 00", 0x00},
      {"123 MAIN ST", "# 5", 0, "num=123 name=MAIN suf=ST sec=5 key=D4 20 00 00", 0x00},
      {"123 MAIN ST", "REAR", 0, "num=123 name=MAIN suf=ST sec=REAR key=D4 20 00 00", 0x10},
      {"123 MAIN ST", "JOHN SMITH", 0, "num=123 name=MAIN suf=ST line3=JOHN SMITH key=D4 20 00 00", 0x00},
  };
  for (const UnitCase& c : cases) {
    const PARSED_ADDR parsed = Standardize(Delivery(c.line1, c.options, "", c.line3));
    EXPECT_EQ(Summary(parsed), c.fields) << c.line1 << " / " << c.line3 << " options " << int{c.options};
    EXPECT_EQ(parsed.unitfmt, c.unitfmt) << c.line1 << " / " << c.line3;
  }
}

TEST(UnitRules, ANumberSignBesideADesignatorIsNoted) {
  EXPECT_EQ(Standardize(Delivery("123 MAIN ST BLDG 3 # 5")).notes3 & 0x10, 0x10);
  EXPECT_EQ(Standardize(Delivery("123 MAIN ST BLDG 3 APT 5")).notes3 & 0x10, 0);
}

TEST(UnitRules, ATrailingDesignatorLeftInTheStreetIsNoted) {
  EXPECT_EQ(Standardize(Delivery("123 MAIN ST BSMT", 0x40)).notes & 0x42, 0x42);
  EXPECT_EQ(Standardize(Delivery("123 MAIN ST 5", 0x40)).notes & 0x42, 0x40);
}

// Every row of the split table, written glued to a number.
TEST(SplitUnitFromSecondary, FollowsTheSplitTable) {
  const struct {
    const char* written;
    const char* designator;
    int kind;
  } rows[] = {
      {"APARTMNT", "APT", 1}, {"BASEMENT", "BSMT", 2}, {"BUILDING", "BLDG", 1}, {"PENTHOUS", "PH", 2},
      {"APARTMT", "APT", 1},  {"BASEMNT", "BSMT", 2},  {"PENTHSE", "PH", 2},   {"TRAILER", "TRLR", 1},
      {"BASEMT", "BSMT", 2},  {"BASMNT", "BSMT", 2},   {"HANGER", "HNGR", 1},  {"OFFICE", "OFC", 2},
      {"PNTHSE", "PH", 2},    {"APART", "APT", 1},     {"BASMT", "BSMT", 2},   {"BSMNT", "BSMT", 2},
      {"FLOOR", "FL", 1},     {"FRONT", "FRNT", 2},    {"HANGR", "HNGR", 1},   {"LOBBY", "LBBY", 2},
      {"LOWER", "LOWR", 2},   {"PNTHS", "PH", 2},      {"SUITE", "STE", 1},    {"TRLRS", "TRLR", 1},
      {"UPPER", "UPPR", 2},   {"BLDG", "BLDG", 1},     {"BSMT", "BSMT", 2},    {"DEPT", "DEPT", 1},
      {"FRNT", "FRNT", 2},    {"HNGR", "HNGR", 1},     {"LBBY", "LBBY", 2},    {"LOWR", "LOWR", 2},
      {"PEIR", "PIER", 1},    {"PIER", "PIER", 1},     {"REAR", "REAR", 2},    {"ROOM", "RM", 1},
      {"SIDE", "SIDE", 2},    {"SLIP", "SLIP", 1},     {"STOP", "STOP", 1},    {"TRLR", "TRLR", 1},
      {"UNIT", "UNIT", 1},    {"UPPR", "UPPR", 2},     {"APT", "APT", 1},      {"FLO", "FL", 1},
      {"FLR", "FL", 1},       {"LOT", "LOT", 1},       {"OFC", "OFC", 2},      {"SLP", "SLIP", 1},
      {"STE", "STE", 1},      {"FL", "FL", 1},         {"LT", "LOT", 1},       {"PH", "PH", 2},
      {"RM", "RM", 1},        {"SL", "SLIP", 1},
  };
  ASSERT_EQ(sizeof rows / sizeof rows[0], 54u);
  for (const auto& row : rows) {
    PARSED_ADDR parsed{};
    parsed.have = 0x20;
    const bool with_number = std::strlen(row.written) <= 6;
    const std::string text = std::string(row.written) + (with_number ? "-7" : "");
    bounded_copy(parsed.psnum, text.c_str(), sizeof parsed.psnum);
    split_unit_from_secondary(&parsed);
    EXPECT_STREQ(parsed.punit, row.designator) << row.written;
    EXPECT_EQ(parsed.unitfmt, row.kind == 2 ? 0x90 : 0x80) << row.written;
    EXPECT_STREQ(parsed.psnum, with_number ? "7" : "") << row.written;
  }
}

TEST(SplitUnitFromSecondary, CutsAtASlashThatIsNoFraction) {
  PARSED_ADDR parsed{};
  parsed.have = 0x20;
  bounded_copy(parsed.psnum, "APT1/2", sizeof parsed.psnum);
  split_unit_from_secondary(&parsed);
  EXPECT_STREQ(parsed.psnum, "1/2");
  bounded_copy(parsed.psnum, "APT2/1", sizeof parsed.psnum);
  parsed.punit[0] = '\0';
  split_unit_from_secondary(&parsed);
  EXPECT_STREQ(parsed.psnum, "2");
  bounded_copy(parsed.psnum, "5A", sizeof parsed.psnum);
  parsed.punit[0] = '\0';
  split_unit_from_secondary(&parsed);
  EXPECT_STREQ(parsed.punit, "");  // begins with a digit
}

}  // namespace
