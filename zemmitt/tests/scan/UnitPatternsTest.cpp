// The secondary-unit search patterns: the fields each one moves, and the
// flags and key parts it leaves.
#include <gtest/gtest.h>

#include <cstring>

#include "data/keys.h"
#include "scan/record_scan.h"
#include "scan/scan_state.h"
#include "scan/search_patterns.h"
#include "scan_test_support.h"
#include "search_pattern_cases.h"

namespace zemmitt::unit_patterns_cases {
namespace {

using scan_test::PatternCase;
using scan_test::PatternParse;

// The house number stays at 100 and the state at IL by default, which is why the expected strings
// in the table start with 100.
PatternParse UnitParse(const char* ppnam, const char* psuf2 = "") {
  PatternParse p;
  p.ppnam = ppnam;
  p.psuf2 = psuf2;
  return p;
}

// The suffix stays empty here; rows that also need adl1 or leftover set them on the returned copy.
PatternParse UnitFields(const char* ppnam, const char* punit, const char* psnum, const char* punit2 = "",
                        const char* psnum2 = "") {
  PatternParse p = UnitParse(ppnam);
  p.punit = punit;
  p.psnum = psnum;
  p.punit2 = punit2;
  p.psnum2 = psnum2;
  return p;
}

// The bit is added with OR so that other notes stay. Without it the trailing REAR row returns 0
// and keeps its name.
void BareUnitNoted(PARSED_ADDR& p) { p.notes |= 0x02; }

class UnitPatterns : public ::testing::Test {
 protected:
  void SetUp() override { scan_test::bind_scan(data_); }
  scan_test::ScanFixtureData data_;
};

TEST_F(UnitPatterns, EachPatternMovesItsWords) {
  // The last word goes behind the secondary number: "12345" and "AB" give "12345AB", and ST then
  // becomes the suffix. adl1 carries the same line in full, as this pattern's rows need more than
  // the name.
  PatternParse lastWord = UnitFields("MAIN ST AB", "", "12345");
  lastWord.adl1 = "100 MAIN ST AB";
  PatternParse lastWordLong = lastWord;
  // One digit more would make "123456AB", eight characters, which is not taken. The fields stay as
  // they were, yet the expected result is still 1, so a result of 1 does not prove that something
  // moved.
  lastWordLong.psnum = "123456";
  // With a leftover of REAR, APT takes REAR as its number and BLDG 3 moves to the second unit. The
  // next parse has the leftover X instead, which stays where it is while APT becomes a unit
  // without a number.
  PatternParse twoUnits = UnitFields("MAIN APT", "BLDG", "3");
  twoUnits.leftover = "REAR";
  PatternParse unitOnly = UnitParse("MAIN APT");
  unitOnly.leftover = "X";
  PatternParse lane = UnitParse("MAIN ST APT", "LN");
  // The line ends in LA while the parsed suffix is LN. The expected secondary number is LA, so the
  // word is taken in the form it has in adl1, and ST from the name becomes the suffix.
  lane.adl1 = "100 MAIN ST APT LA";
  // "12345 6789" is ten characters, too long for the secondary number. The pattern must then give
  // back the whole parse, including the 77 that was there before.
  PatternParse tooLong = UnitFields("MAIN APT 12345 6789", "", "77");
  // The two # rows hold the same parts in opposite order and both must give 5A, number before
  // letter. The swap row and the # row show that units change places for APT and BLDG but not when
  // the second one is a bare #.
  const PatternCase cases[] = {
      {"20 one-word name", pattern_trailing_bare_unit, 'P', UnitParse("REAR"), BareUnitNoted, 1, "100|||||||REAR|||"},
      {"20 trailing REAR", pattern_trailing_bare_unit, 'P', UnitParse("OAK REAR"), BareUnitNoted, 1,
       "100||OAK|||||REAR|||"},
      {"20 without the note", pattern_trailing_bare_unit, 'P', UnitParse("OAK REAR"), nullptr, 0,
       "100||OAK REAR||||||||"},
      {"20 a designator with a number", pattern_trailing_bare_unit, 'P', UnitParse("OAK APT"), BareUnitNoted, 0,
       "100||OAK APT||||||||"},
      {"52 suffix and bare unit", pattern_suffix_then_bare_unit, 'P', UnitParse("MAIN ST REAR", "AVE"), nullptr, 1,
       "100||MAIN||ST||REAR|AVE|||"},
      {"52 two words", pattern_suffix_then_bare_unit, 'P', UnitParse("ST REAR", "AVE"), nullptr, 0,
       "100||ST REAR||AVE||||||"},
      {"37 bare unit and number", pattern_trailing_unit_number, 'P', UnitParse("MAIN ST PH 2"), nullptr, 1,
       "100||MAIN||ST||PH|2|||"},
      {"37 leaves APT to pattern 8", pattern_trailing_unit_number, 'P', UnitParse("MAIN APT 5"), nullptr, 0,
       "100||MAIN APT 5||||||||"},
      {"32 swap", pattern_swap_units, 'P', UnitFields("MAIN", "APT", "1", "BLDG", "2"), nullptr, 1,
       "100||MAIN||||BLDG|2|APT|1|"},
      {"32 # behind a word unit", pattern_swap_units, 'P', UnitFields("MAIN", "APT", "1", "#", "2"), nullptr, 0,
       "100||MAIN||||APT|1|#|2|"},
      {"25 two # units, letter first", pattern_split_primary_number, 'P', UnitFields("MAIN", "#", "A", "#", "5"),
       nullptr, 1, "100||MAIN||||#|5A|||"},
      {"25 two # units, number first", pattern_split_primary_number, 'P', UnitFields("MAIN", "#", "5", "#", "A"),
       nullptr, 1, "100||MAIN||||#|5A|||"},
      {"41 last word into the number", pattern_last_word_to_secondary, 'P', lastWord, nullptr, 1,
       "100||MAIN||ST|||12345AB|||"},
      {"41 too long for the number", pattern_last_word_to_secondary, 'P', lastWordLong, nullptr, 1,
       "100||MAIN ST AB|||||123456|||"},
      {"41 never re-applied", pattern_last_word_to_secondary, 'M', lastWord, nullptr, 0,
       "100||MAIN ST AB|||||12345|||"},
      {"40 second unit", pattern_trailing_unit_word, 'P', twoUnits, nullptr, 1, "100||MAIN||||APT|REAR|BLDG|3|"},
      {"40 designator kept as the unit", pattern_trailing_unit_word, 'P', unitOnly, nullptr, 1,
       "100||MAIN||||APT||||X"},
      {"8 unit inside the name", pattern_unit_inside_name, 'P', UnitParse("MAIN ST APT 5 B"), nullptr, 1,
       "100||MAIN||ST||APT|5 B|||"},
      {"8 designator last", pattern_unit_inside_name, 'P', UnitParse("MAIN APT"), nullptr, 1, "100||MAIN||||APT||||"},
      {"8 suffix behind LA", pattern_unit_inside_name, 'P', lane, nullptr, 1, "100||MAIN||ST||APT|LA|||"},
      {"8 number too long keeps the parse", pattern_unit_inside_name, 'P', tooLong, nullptr, 0,
       "100||MAIN APT 12345 6789|||||77|||"},
      {"35 leading unit", pattern_leading_unit, 'P', UnitParse("STE 4 MAIN"), nullptr, 1, "100||MAIN||||STE|4|||"},
      {"35 long form", pattern_leading_unit, 'P', UnitParse("SUITE 4 MAIN"), nullptr, 0, "100||SUITE 4 MAIN||||||||"},
      {"35 bare unit", pattern_leading_unit, 'P', UnitParse("REAR MAIN"), nullptr, 1, "100||MAIN|||||REAR|||"},
      {"35 floor", pattern_leading_unit, 'P', UnitParse("FL 4 MAIN"), nullptr, 0, "100||FL 4 MAIN||||||||"},
  };
  scan_test::check_pattern_cases(data_, cases, std::size(cases));
}

TEST_F(UnitPatterns, NumberPatternsSplitTheHouseNumber) {
  // The split part goes behind a secondary number that is already there: "123-4" with "7" leaves
  // 123 and gives "74". notes3 tells the splits apart, 0x20 for the dash and 0x02 for the letter.
  // The last row returns 0 but still expects verdict 1, so result and verdict have to be checked
  // separately.
  const struct {
    PatternHandler handler;
    const char* ppnum;
    const char* psnum;
    int result;
    const char* number;
    const char* secondary;
    std::uint8_t notes3;
    std::int32_t verdict;
  } cases[] = {
      {pattern_split_primary_number, "123-4", "7", 1, "123", "74", 0x20, 1},
      {pattern_split_primary_number, "123A", "", 1, "123", "A", 0x02, 1},
      {pattern_split_primary_number, "123", "", 0, "123", "", 0, 0},
      {pattern_unit_prefix_in_number, "REAR12", "", 1, "12", "REAR", 0, 1},
      {pattern_unit_prefix_in_number, "REAR", "", 0, "REAR", "", 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ppnum);
    // bind_scan writes only some fields of the parse, so without this line psnum and notes3 from
    // the row before would still be set. The row's own number is copied in afterwards, over the
    // 100 that bind_scan puts there.
    data_.parsed = PARSED_ADDR{};
    scan_test::bind_scan(data_);
    PARSED_ADDR& p = data_.parsed;
    bounded_copy(p.ppnum, c.ppnum, sizeof p.ppnum);
    bounded_copy(p.psnum, c.psnum, sizeof p.psnum);
    reset_scan(0);
    std::int32_t word = 0;
    EXPECT_EQ(c.handler('P', &word), c.result);
    EXPECT_STREQ(p.ppnum, c.number);
    EXPECT_STREQ(p.psnum, c.secondary);
    EXPECT_EQ(p.notes3, c.notes3);
    EXPECT_EQ(scan_state().verdict, c.verdict);
  }
}

TEST_F(UnitPatterns, SplitNumberSetsBothKeys) {
  bounded_copy(data_.parsed.ppnum, "123A", sizeof data_.parsed.ppnum);
  reset_scan(0);
  std::int32_t word = 0;
  ASSERT_EQ(pattern_split_primary_number('P', &word), 1);
  std::uint8_t expected[5];
  number_key("123", expected);
  // The number key is compared over all five bytes, whereas the name key checks in these tests use
  // four.
  EXPECT_EQ(std::memcmp(scan_state().key.number, expected, 5), 0);
  EXPECT_EQ(data_.parsed.have & 0x20, 0x20);
}

TEST_F(UnitPatterns, UnitPatternsSetTheirFlagsAndVerdicts) {
  const struct {
    PatternHandler handler;
    PatternParse in;
    std::uint8_t unitfmt;
    std::int32_t verdict;
  } cases[] = {
      {pattern_trailing_bare_unit, UnitParse("OAK REAR"), 0x10, 0},
      {pattern_trailing_unit_number, UnitParse("MAIN ST PH 2"), 0x80, 0},
      {pattern_unit_inside_name, UnitParse("MAIN APT 5"), 0x80, 0},
      {pattern_leading_unit, UnitParse("STE 4 MAIN"), 0x80, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in.ppnam);
    data_.parsed = PARSED_ADDR{};
    scan_test::bind_scan(data_);
    scan_test::set_pattern_parse(data_.parsed, c.in);
    // Set for every row, although it is the trailing bare unit pattern that depends on it, and set
    // after the parse is cleared so that it is not lost.
    data_.parsed.notes = 0x02;
    // 7 is in no row's expectation, so an expected 0 shows that the handler wrote the verdict and
    // did not just leave it.
    scan_state().verdict = 7;
    std::int32_t word = 0;
    ASSERT_EQ(c.handler('M', &word), 1);
    EXPECT_EQ(data_.parsed.unitfmt, c.unitfmt);
    // bind_scan sets have to 0xC0, so bit 0x20 can come only from the handler.
    EXPECT_EQ(data_.parsed.have & 0x20, 0x20);
    EXPECT_EQ(scan_state().verdict, c.verdict);
    std::uint8_t key[5];
    // The expected key is built from the name after the rewrite: for "OAK REAR" it is the key of
    // OAK, the name the next search has to use.
    name_key(data_.parsed.ppnam, key);
    EXPECT_EQ(std::memcmp(scan_state().key.phonetic, key, 4), 0);
  }
  // Pattern 20 tells the evaluation whether records were kept before it.
  scan_test::bind_scan(data_);
  scan_test::set_pattern_parse(data_.parsed, UnitParse("OAK REAR"));
  // bind_scan has just zeroed the scan values, so the alt_match of 1 below comes from the handler.
  // The notes bit needs no new setting here, since neither bind_scan nor set_pattern_parse clears
  // notes.
  scan_values().pass_entries = 2;
  std::int32_t word = 0;
  ASSERT_EQ(pattern_trailing_bare_unit('M', &word), 1);
  EXPECT_EQ(scan_values().alt_match, 1);
}

TEST_F(UnitPatterns, LongFormDesignatorLeavesVerdictOne) {
  scan_test::set_pattern_parse(data_.parsed, UnitParse("SUITE 4 MAIN"));
  // Starting from 0 makes the change visible: the handler refuses the long form SUITE and returns
  // 0, but the verdict is 1 afterwards. A caller cannot take a result of 0 to mean that the scan
  // state is untouched.
  scan_state().verdict = 0;
  std::int32_t word = 0;
  EXPECT_EQ(pattern_leading_unit('P', &word), 0);
  EXPECT_EQ(scan_state().verdict, 1);
}

TEST_F(UnitPatterns, TooLongNumberLeavesTheKeyAsItWas) {
  scan_test::set_pattern_parse(data_.parsed, UnitFields("MAIN APT 12345 6789", "", "77"));
  // A marker in the key: the secondary number turns out too long only after the unit has been
  // found in the name, and giving up at that point must leave key, verdict and unit format as they
  // were.
  scan_state().key.phonetic[0] = 0x5A;
  scan_state().verdict = 1;
  std::int32_t word = 0;
  EXPECT_EQ(pattern_unit_inside_name('P', &word), 0);
  EXPECT_EQ(scan_state().key.phonetic[0], 0x5A);
  EXPECT_EQ(scan_state().verdict, 1);
  EXPECT_EQ(data_.parsed.unitfmt, 0);
}

}  // namespace
}  // namespace zemmitt::unit_patterns_cases
