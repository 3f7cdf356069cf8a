// The Puerto Rico, numbered-street, road and joined-line search patterns.
#include <gtest/gtest.h>

#include <cstring>

#include "data/keys.h"
#include "rules/standardize.h"
#include "scan/scan_state.h"
#include "scan/search_patterns.h"
#include "scan_test_support.h"
#include "search_pattern_cases.h"

namespace zemmitt::street_form_patterns_cases {
namespace {

using scan_test::PatternCase;
using scan_test::PatternParse;

// Fields without a parameter keep the PatternParse defaults, so units, leftover and adl1 start
// empty. ppst2 is last with an empty default because few rows need it; in the Puerto Rico prefix
// row it is the source of the letter that ends up before the number, "E" and "12" giving "E12".
PatternParse FormParse(const char* ppnum, const char* ppnam, const char* psuf2, const char* state,
                       const char* ppst2 = "") {
  PatternParse p;
  p.ppnum = ppnum;
  p.ppnam = ppnam;
  p.psuf2 = psuf2;
  p.state = state;
  p.ppst2 = ppst2;
  return p;
}

// A tweak and not a parse field: set_pattern_parse does not write zip, and bind_scan has just put
// 12345 there. The checker runs the tweak after both, so 00926 is what the handler finds.
void InPuertoRicoZip(PARSED_ADDR& p) { bounded_copy(p.zip, "00926", sizeof p.zip); }

class StreetFormPatterns : public ::testing::Test {
 protected:
  // The handlers take no parse argument and reach the address through the global scan state, so
  // that state must point at this fixture's data before a handler is called.
  void SetUp() override { scan_test::bind_scan(data_); }
  scan_test::ScanFixtureData data_;
};

TEST_F(StreetFormPatterns, EachPatternRewritesItsForm) {
  // The number at the start of a name is the pattern's own. A result of 0 goes with unchanged
  // fields in these rows. Lengths matter: a 25-character name is refused, while "CALLE " before
  // the 23 characters of the FCO name would make 29 and is cut to 28, losing the final S. In the
  // directional rows a trailing N in the name and an E already in ppst2 join to NE, and splitting
  // off a separate letter leaves the blank before it at the end of the name.
  const PatternCase cases[] = {
      {"18 C", pattern_spanish_street_forms, 'P', FormParse("5", "C 5", "", "PR"), nullptr, 1, "5||CALLE 5||||||||"},
      {"18 STA", pattern_spanish_street_forms, 'P', FormParse("5", "STA ROSA", "", "PR"), nullptr, 1,
       "5||SANTA ROSA||||||||"},
      {"18 C.", pattern_spanish_street_forms, 'P', FormParse("5", "C. DEL PARQUE", "", "PR"), nullptr, 1,
       "5||CALLE DEL PARQUE||||||||"},
      {"18 no short form", pattern_spanish_street_forms, 'P', FormParse("5", "LAS FLORES", "", "PR"), nullptr, 1,
       "5||CALLE LAS FLORES||||||||"},
      {"18 short form in the suffix", pattern_spanish_street_forms, 'P', FormParse("5", "ROSA", "STA", "PR"), nullptr,
       1, "5||ROSA SANTA||||||||"},
      {"18 already CALLE", pattern_spanish_street_forms, 'P', FormParse("5", "CALLE 5", "", "PR"), nullptr, 0,
       "5||CALLE 5||||||||"},
      {"18 outside PR", pattern_spanish_street_forms, 'P', FormParse("5", "C 5", "", "NY"), nullptr, 0,
       "5||C 5||||||||"},
      {"18 name of 25 characters", pattern_spanish_street_forms, 'P',
       FormParse("5", "C ABCDEFGHIJKLMNOPQRSTUVW", "", "PR"), nullptr, 0, "5||C ABCDEFGHIJKLMNOPQRSTUVW||||||||"},
      {"18 long form too long", pattern_spanish_street_forms, 'P', FormParse("5", "FCO ABCDEFGHIJKLMNOPQRS", "", "PR"),
       nullptr, 1, "5||CALLE FCO ABCDEFGHIJKLMNOPQR||||||||"},
      {"36 PR letter prefix", pattern_number_absorbs_name, 'P', FormParse("12", "SOL", "", "PR", "E"), nullptr, 1,
       "E12||SOL||||||||"},
      {"36 PR prefix too long", pattern_number_absorbs_name, 'P', FormParse("123456789", "A", "ST", "PR", "N"), nullptr,
       0, "123456789||A||ST|N|||||"},
      {"36 letter street", pattern_number_absorbs_name, 'P', FormParse("10", "A", "ST", "IL"), nullptr, 1,
       "10 A||STREET||||||||"},
      {"36 no suffix", pattern_number_absorbs_name, 'P', FormParse("10", "A", "", "IL"), nullptr, 0, "10||A||||||||"},
      {"39 two numbers", pattern_numbered_street_secondary, 'P', FormParse("100", "5 12", "", "IL"), nullptr, 1,
       "100||5|||||12|||"},
      {"39 number with a letter", pattern_numbered_street_secondary, 'P', FormParse("100", "5 12A", "", "IL"), nullptr,
       0, "100||5 12A||||||||"},
      {"39 one word", pattern_numbered_street_secondary, 'P', FormParse("100", "512", "", "IL"), nullptr, 0,
       "100||512||||||||"},
      {"39 PR ZIP Code in P", pattern_numbered_street_secondary, 'P', FormParse("100", "5 12", "", "PR"),
       InPuertoRicoZip, 0, "100||5 12||||||||"},
      {"39 PR ZIP Code in M", pattern_numbered_street_secondary, 'M', FormParse("100", "5 12", "", "PR"),
       InPuertoRicoZip, 1, "100||5|||||12|||"},
      {"50 diagonal", pattern_road_directional, 'P', FormParse("100", "COUNTY RD 12NE", "", "IL"), nullptr, 1,
       "100||COUNTY RD 12|||NE|||||"},
      {"50 letter after the number", pattern_road_directional, 'P', FormParse("100", "COUNTY RD 5N", "", "IL"), nullptr,
       1, "100||COUNTY RD 5|||N|||||"},
      {"50 joined to the post-directional", pattern_road_directional, 'P',
       FormParse("100", "COUNTY RD 5N", "", "IL", "E"), nullptr, 1, "100||COUNTY RD 5|||NE|||||"},
      {"50 separate letter", pattern_road_directional, 'P', FormParse("100", "STATE HIGHWAY 7 E", "", "IL"), nullptr, 1,
       "100||STATE HIGHWAY 7 |||E|||||"},
      {"50 other street", pattern_road_directional, 'P', FormParse("100", "MAIN ST N", "", "IL"), nullptr, 0,
       "100||MAIN ST N||||||||"},
  };
  // Each row gets a cleared and newly bound parse, so rows can be added or reordered without one
  // affecting the next.
  scan_test::check_pattern_cases(data_, cases, std::size(cases));
}

TEST_F(StreetFormPatterns, SpanishFormsWaitForAnInexactBestUnlessReapplied) {
  scan_test::set_pattern_parse(data_.parsed, FormParse("5", "C 5", "", "PR"));
  // One entry is counted as kept, and slot 0 is then given weight 100 with penalty 0, the exact
  // best that holds the pattern back in mode 'P'.
  scan_values().pass_entries = 1;
  data_.slots[0].wstreet.weight = 100;
  data_.slots[0].wstreet.penalty = 0;
  // 7 is a marker: finding it again at the end shows that the handler left the verdict alone in
  // all three calls.
  scan_state().verdict = 7;
  std::int32_t word = 0;
  EXPECT_EQ(pattern_spanish_street_forms('P', &word), 0);
  EXPECT_STREQ(data_.parsed.ppnam, "C 5");
  // A single penalty point makes the best entry inexact, and the same call now rewrites the name.
  data_.slots[0].wstreet.penalty = 1;
  EXPECT_EQ(pattern_spanish_street_forms('P', &word), 1);
  EXPECT_STREQ(data_.parsed.ppnam, "CALLE 5");
  // The name must be put back, because it now reads CALLE 5 and a name that already has CALLE is
  // refused. With the penalty at 0 again, only mode 'M' can explain the result of 1.
  scan_test::set_pattern_parse(data_.parsed, FormParse("5", "C 5", "", "PR"));
  data_.slots[0].wstreet.penalty = 0;
  EXPECT_EQ(pattern_spanish_street_forms('M', &word), 1);
  EXPECT_STREQ(data_.parsed.ppnam, "CALLE 5");
  EXPECT_EQ(scan_state().verdict, 7);
  std::uint8_t key[5];
  name_key("CALLE 5", key);
  // name_key gets a five-byte buffer, but only the first four bytes are compared with the phonetic
  // part of the scan key.
  EXPECT_EQ(std::memcmp(scan_state().key.phonetic, key, 4), 0);
}

TEST_F(StreetFormPatterns, JoinedLinesGiveTheirComponentsButNotThePreDirectionals) {
  PARSED_ADDR& joined = *joined_lines_scratch();
  // The scratch parse lives outside the fixture and bind_scan does not clear it here, so it is
  // emptied before the fields are filled.
  joined = PARSED_ADDR{};
  bounded_copy(joined.ppnam, "OAK", sizeof joined.ppnam);
  bounded_copy(joined.psuf2, "AVE", sizeof joined.psuf2);
  bounded_copy(joined.punit, "APT", sizeof joined.punit);
  bounded_copy(joined.psnum, "5", sizeof joined.psnum);
  bounded_copy(joined.ppst2, "W", sizeof joined.ppst2);
  bounded_copy(joined.ppre1, "S", sizeof joined.ppre1);
  // The number 999 and the pre-directional S differ from the main parse on purpose: if either were
  // copied, the field string checked below would show it.
  bounded_copy(joined.ppnum, "999", sizeof joined.ppnum);
  bounded_copy(data_.parsed.ppre1, "N", sizeof data_.parsed.ppre1);
  std::int32_t word = 0;
  EXPECT_EQ(pattern_line_c_parse('P', &word), 0);  // the two parses agree
  EXPECT_STREQ(data_.parsed.ppnam, "MAIN");
  // Only this bit changes between the two calls. The scratch fields already differed in the first
  // one, so it is the bit, not a comparison of the fields, that lets the pattern run.
  data_.parsed.notes3 = 0x80;
  EXPECT_EQ(pattern_line_c_parse('P', &word), 1);
  EXPECT_EQ(scan_test::shown_pattern_parse(data_.parsed), "100|N|OAK||AVE|W|APT|5|||");
  EXPECT_EQ(scan_state().verdict, 1);
  std::uint8_t key[5];
  name_key("OAK", key);
  EXPECT_EQ(std::memcmp(scan_state().key.phonetic, key, 4), 0);
}

TEST_F(StreetFormPatterns, RoadDirectionalSetsNoKey) {
  scan_test::set_pattern_parse(data_.parsed, FormParse("100", "COUNTY RD 12NE", "", "IL"));
  // Marker values in the key and the verdict; both must survive a successful rewrite, unlike with
  // the Spanish forms, which do set the key.
  scan_state().key.phonetic[0] = 0x5A;
  scan_state().verdict = 7;
  std::int32_t word = 0;
  EXPECT_EQ(pattern_road_directional('P', &word), 1);
  EXPECT_EQ(scan_state().key.phonetic[0], 0x5A);
  EXPECT_EQ(scan_state().verdict, 7);
  data_.parsed.dlvkind = 0x10;
  // The first call moved NE out of the name, so the form is restored; otherwise the 0 could come
  // from the missing directional. set_pattern_parse does not touch dlvkind, so the 0x10 set before
  // it stays and is what stops the pattern.
  scan_test::set_pattern_parse(data_.parsed, FormParse("100", "COUNTY RD 12NE", "", "IL"));
  EXPECT_EQ(pattern_road_directional('P', &word), 0);
}

}  // namespace
}  // namespace zemmitt::street_form_patterns_cases
