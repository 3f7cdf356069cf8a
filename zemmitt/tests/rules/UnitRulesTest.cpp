// Unit designators and secondary numbers on line 1 and line 3.
#include <gtest/gtest.h>

#include "standardize_test_support.h"

namespace {

using namespace standardize_test;
using namespace zemmitt;

// unitfmt has its own column because the summary text in fields does not show it.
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
    // Both lines go through the whole standardization, so a row can fail because of a rule outside
    // the unit handling, for example one that fills the name or the suffix.
    const PARSED_ADDR parsed = Standardize(Delivery(c.line1, c.options, "", c.line3));
    EXPECT_EQ(Summary(parsed), c.fields) << c.line1 << " / " << c.line3 << " options " << int{c.options};
    EXPECT_EQ(parsed.unitfmt, c.unitfmt) << c.line1 << " / " << c.line3;
  }
}

TEST(UnitRules, ANumberSignBesideADesignatorIsNoted) {
  // Bit 0x10 depends on the mix of the two kinds: BLDG 3 with # 5 sets it, BLDG 3 with APT 5 does
  // not, although both addresses carry two units.
  EXPECT_EQ(Standardize(Delivery("123 MAIN ST BLDG 3 # 5")).notes3 & 0x10, 0x10);
  EXPECT_EQ(Standardize(Delivery("123 MAIN ST BLDG 3 APT 5")).notes3 & 0x10, 0);
}

TEST(UnitRules, ATrailingDesignatorLeftInTheStreetIsNoted) {
  // Both bits of 0x42 are compared at once. 0x40 appears for either trailing unit kept in the
  // street, while 0x02 needs a designator word: BSMT sets it and a bare 5 does not.
  EXPECT_EQ(Standardize(Delivery("123 MAIN ST BSMT", 0x40)).notes & 0x42, 0x42);
  EXPECT_EQ(Standardize(Delivery("123 MAIN ST 5", 0x40)).notes & 0x42, 0x40);
}

// A secondary number that begins with a written form of a designator, at
// the end of line 1: the longest written form that fits gives the
// designator, and one that takes no number marks it so.
TEST(SplitUnitFromSecondary, GluedWrittenFormsGiveTheirDesignator) {
  // unitfmt 0x90 is 0x80 with 0x10 added, the bit for designators that take no number, so
  // BASEMENT7 has it and SUITE12 does not. The longest form has to win, or FLR2 would match FL and
  // leave R2 as the number. A hyphen after the designator is dropped, as in PEIR-7. 7/2 is no
  // fraction and is cut to 7, while 1/2 stays whole.
  const struct {
    const char* written;
    const char* fields;
    std::uint8_t unitfmt;
  } cases[] = {
      {"APARTMNT7", "unit=APT sec=7", 0x80},   {"APARTMT7", "unit=APT sec=7", 0x80},
      {"APART7", "unit=APT sec=7", 0x80},      {"APT5", "unit=APT sec=5", 0x80},
      {"BASEMENT7", "unit=BSMT sec=7", 0x90},  {"BSMNT7", "unit=BSMT sec=7", 0x90},
      {"PENTHOUS2", "unit=PH sec=2", 0x90},    {"PNTHS2", "unit=PH sec=2", 0x90},
      {"TRAILER9", "unit=TRLR sec=9", 0x80},   {"TRLRS9", "unit=TRLR sec=9", 0x80},
      {"HANGER4", "unit=HNGR sec=4", 0x80},    {"HANGR4", "unit=HNGR sec=4", 0x80},
      {"OFFICE3", "unit=OFC sec=3", 0x90},     {"SUITE12", "unit=STE sec=12", 0x80},
      {"PEIR7", "unit=PIER sec=7", 0x80},      {"ROOM7", "unit=RM sec=7", 0x80},
      {"FLO7", "unit=FL sec=7", 0x80},         {"FLR2", "unit=FL sec=2", 0x80},
      {"LT7", "unit=LOT sec=7", 0x80},         {"SL7", "unit=SLIP sec=7", 0x80},
      {"SLP7", "unit=SLIP sec=7", 0x80},       {"UPPER1", "unit=UPPR sec=1", 0x90},
      {"PEIR-7", "unit=PIER sec=7", 0x80},     {"UNIT-4B", "unit=UNIT sec=4B", 0x80},
      {"APT7/2", "unit=APT sec=7", 0x80},      {"STE1/2", "unit=STE sec=1/2", 0x80},
  };
  for (const auto& c : cases) {
    // The joined string is a temporary that lives until the end of this full statement, so the
    // pointer from c_str() stays valid through both calls.
    const PARSED_ADDR parsed = Standardize(Delivery((std::string("123 MAIN ST ") + c.written).c_str()));
    EXPECT_EQ(Summary(parsed), std::string("num=123 name=MAIN suf=ST ") + c.fields + " key=D4 20 00 00") << c.written;
    EXPECT_EQ(parsed.unitfmt, c.unitfmt) << c.written;
  }
}

TEST(SplitUnitFromSecondary, CutsAtASlashThatIsNoFraction) {
  PARSED_ADDR parsed{};
  // The record is filled by hand to call the split directly, without the cutting and classing of a
  // line that would come before it.
  parsed.have = 0x20;
  bounded_copy(parsed.psnum, "APT1/2", sizeof parsed.psnum);
  split_unit_from_secondary(&parsed);
  EXPECT_STREQ(parsed.psnum, "1/2");
  bounded_copy(parsed.psnum, "APT2/1", sizeof parsed.psnum);
  // The unit field is cleared before each further call so that a designator from the call before
  // cannot be taken for a new result. In the last case this is what gives the empty field its
  // meaning: nothing was split off 5A.
  parsed.punit[0] = '\0';
  split_unit_from_secondary(&parsed);
  // 2/1 is not accepted as a fraction, so the slash ends the number and the 1 is lost, whereas 1/2
  // above came through whole.
  EXPECT_STREQ(parsed.psnum, "2");
  bounded_copy(parsed.psnum, "5A", sizeof parsed.psnum);
  parsed.punit[0] = '\0';
  split_unit_from_secondary(&parsed);
  EXPECT_STREQ(parsed.punit, "");  // begins with a digit
}

}  // namespace
