// The checks of the decided last line and the street line over scanned
// address blocks.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "control/line_kind/second_control_step.h"
#include "database/open/database_tables.h"
#include "last_line_fixture.h"

namespace {

// The built-in short city names by ZIP Code for one test, put back after.
class ZipCityTextsScope {
 public:
  // The current map is copied before it is emptied. Clearing first means that no entry of an
  // earlier test survives beside the built-in names.
  ZipCityTextsScope() : saved_(ZipCityTexts) {
    ZipCityTexts.clear();
    FillZipCityTexts();
  }
  // Doing this in the destructor restores the map even when an ASSERT leaves the test early.
  ~ZipCityTextsScope() { ZipCityTexts = saved_; }
  // A copy would hold the saved map too and write it back a second time, possibly while another
  // scope is still in use.
  ZipCityTextsScope(const ZipCityTextsScope&) = delete;
  ZipCityTextsScope& operator=(const ZipCityTextsScope&) = delete;

 private:
  std::map<std::int32_t, std::string> saved_;
};

void SetPlainText(InputTextTable& table, const std::string& text) {
  // Clearing the whole buffer first keeps the tail of a longer earlier text from showing behind a
  // shorter one. The text must fit into plainText, as the loop does not check its length.
  table.plainText.fill(0);
  for (std::size_t i = 0; i < text.size(); ++i) table.plainText[i] = static_cast<std::uint8_t>(text[i]);
}

TEST(LastLineChecksTest, AWordIsInsideBracketsByTheCountsOnEachSideOfItsSplit) {
  // "ACME SUITE ST": ST at 0, SUITE from 3 (split index 1), ACME from 9.
  tarnwicktest::LastLineEngine engine({"ACME SUITE ST"});
  ASSERT_TRUE(engine.scanned);
  InputTextTable& table = engine.TextTable();
  // Words are numbered from the line's end: word 0 is ST, word 1 SUITE, word 2 ACME. The
  // references stay usable through all cases because the line is scanned just once.
  const WordAlternative& suite = table.WordGroup(0)->words[1];
  const WordAlternative& street = table.WordGroup(0)->words[0];
  const struct {
    // The plain text runs backwards from the line's end, so brackets look mirrored. "(SUITE)" is
    // written as ")ETIUS(", with the closing bracket at the lower index.
    const char* plain;
    char open, close;
    // Position matters, not just presence. With ')' at 3 and '(' at 9 SUITE is inside, but with
    // ')' at 0, beyond ST, it is not. For quotes, where both signs are the same, a single one at 1
    // counts as inside and the two pairs do not.
    bool inside;
  } cases[] = {
      {"TS )ETIUS( EMCA", '(', ')', true},
      {")TS ETIUS( EMCA", '(', ')', false},
      {"TS ETIUS EMCA", '(', ')', false},
      {"TS )ETIUS( EMCA", '<', '>', false},
      {"TS ]ETIUS[ EMCA", '[', ']', true},
      {"T\"S ETIUS EMCA", '"', '"', true},
      {"TS \"ETIUS\" EMCA", '"', '"', false},
      {"\"TS ETIUS\" EMCA", '"', '"', false},
  };
  for (const auto& c : cases) {
    // Only the plain text is exchanged. The words keep the positions from the scan of the line
    // without brackets, so SUITE still starts at 3.
    SetPlainText(table, c.plain);
    EXPECT_EQ(engine.SecondControl().IsInsideBrackets(suite, c.open, c.close), c.inside) << c.plain << ' ' << c.open;
  }
  SetPlainText(table, "TS )ETIUS( EMCA");
  // The same text that puts SUITE inside must not do so for word 0, which has no further word
  // between it and the line's end.
  EXPECT_FALSE(engine.SecondControl().IsInsideBrackets(street, '(', ')')) << "the line's last word";
}

TEST(LastLineChecksTest, WordsBeforeTheCityAreFoundByTheCityWordsPlace) {
  // "EAST PITTSBURGH PA 15201": 15201 at 0, PA at 6, PITTSBURGH from 9,
  // EAST from 20.
  tarnwicktest::LastLineEngine engine({"EAST PITTSBURGH PA 15201"});
  ASSERT_TRUE(engine.scanned);
  AFBUF& a = engine.Afbuf();
  // Positions count from the line's end, so the city's end position is the index of its first
  // letter. PITTSBURGH has ten letters from 9, which gives 18, and EAST at 20 to 23 lies beyond
  // it.
  a.city_position = 9;
  a.city_end_position = 18;
  engine.SetCityName("PITTSBURGH");
  EXPECT_TRUE(engine.SecondControl().WordsBeforeCity());
  // Taking EAST into the city moves its end to 23, the last index of the line, and nothing is left
  // before it.
  a.city_end_position = 23;
  engine.SetCityName("EAST PITTSBURGH");
  EXPECT_FALSE(engine.SecondControl().WordsBeforeCity()) << "the city begins its line";
  tarnwicktest::LastLineEngine plain({"PITTSBURGH PA 15201"});
  // The positions are the same as in the first check, but this line ends at 18, so the answer
  // changes with the text and not with the numbers.
  plain.Afbuf().city_position = 9;
  plain.Afbuf().city_end_position = 18;
  plain.SetCityName("PITTSBURGH");
  EXPECT_FALSE(plain.SecondControl().WordsBeforeCity());
  plain.SetCityName("PITTSBURG");
  // Index 6 lies in PA, far short of the line's end at 18. What follows it counts as words before
  // the city.
  plain.Afbuf().city_end_position = 6;
  EXPECT_TRUE(plain.SecondControl().WordsBeforeCity()) << "a city end inside the line";
}

TEST(LastLineChecksTest, TheDoubtfulLastLineRulesByZipKind) {
  // The scope must be in place before the rows with a listed name run, as they rely on the
  // built-in name for ZIP Code 1203, the number form of 01203.
  ZipCityTextsScope texts;
  using Setup = std::function<void(AFBUF&, BFBUF&)>;
  // "PITTSFIELD MA 01203": 01203 at 0, MA at 6, PITTSFIELD from 9; the
  // second block has an unreadable state letter ("M?").
  const struct {
    const char* what;
    std::vector<std::string> lines;
    // The decided city is set apart from the scanned text, so a row can pair a PITTSFIELD line
    // with "LENOX" or "G" and test what happens when the name and the word disagree.
    const char* city;
    Setup setup;
    bool doubtful;
    // The check can also change the buffer. The first row starts with zip_present 1 and must end
    // with 0, so the doubtful ZIP Code is withdrawn. The last row but one starts at 0 already, and
    // the others keep their value.
    int zipPresentAfter;
  } cases[] = {
      {"ZIP Code alone as the first word of a later line", {"MAIN ST", "15201 PITTSBURGH PA"}, "PITTSBURGH",
       [](AFBUF& a, BFBUF&) { a.zip_kind = 1; a.zip_present = 1; a.zip_end_position = 22; },
       true, 0},
      {"the same with a record type set", {"MAIN ST", "15201 PITTSBURGH PA"}, "PITTSBURGH",
       [](AFBUF& a, BFBUF& b) { a.zip_kind = 1; a.zip_present = 1; a.zip_end_position = 22; b.match.record_type_code = 17; },
       false, 1},
      {"ZIP Code alone on the first line", {"PITTSBURGH PA 15201"}, "PITTSBURGH",
       [](AFBUF& a, BFBUF&) { a.zip_kind = 1; a.zip_present = 1; a.zip_end_position = 0; },
       false, 1},
      {"a short city without a city word", {"PITTSFIELD MA 01203"}, "G",
       [](AFBUF& a, BFBUF&) { a.zip_kind = 3; a.zip_present = 1; a.city_word_flag = 0; a.state_position = 6; },
       true, 1},
      {"a short city with a city word and a clean ZIP Code", {"PITTSFIELD MA 01203"}, "G",
       [](AFBUF& a, BFBUF&) { a.zip_kind = 3; a.zip_present = 1; a.city_word_flag = 1; a.state_position = 6; },
       false, 1},
      {"a city match word and an unreadable digit", {"PITTSFIELD MA 01203"}, "LENOX",
       [](AFBUF& a, BFBUF&) { a.zip_kind = 3; a.zip_present = 1; a.city_match_word = 1; a.unreadable_zip_digits = 1; a.state_position = 6; a.city_position = 9; },
       true, 1},
      {"a city match word and another state", {"PITTSFIELD MA 01203"}, "LENOX",
       [](AFBUF& a, BFBUF&) { a.zip_kind = 3; a.zip_present = 1; a.city_match_word = 1; a.state_position = 6; a.city_position = 9; a.stateCandidateCount = 1; a.stateCandidates[0].stateCode = 21; a.city.SetStateIndex(20); },
       true, 1},
      {"a city match word and nothing against it", {"PITTSFIELD MA 01203"}, "LENOX",
       [](AFBUF& a, BFBUF&) { a.zip_kind = 3; a.zip_present = 1; a.city_match_word = 1; a.state_position = 6; a.city_position = 9; a.stateCandidateCount = 1; a.stateCandidates[0].stateCode = 20; a.city.SetStateIndex(20); },
       false, 1},
      {"military, unreadable digits and state letter", {"APO A? 09?01"}, "APO",
       [](AFBUF& a, BFBUF&) { a.zip_kind = 4; a.zip_present = 1; a.unreadable_zip_digits = 1; a.state_position = 6; a.city_position = 9; },
       true, 1},
      {"military, a city name much longer than its word", {"APO A? 09?01"}, "APO BRAVO",
       [](AFBUF& a, BFBUF&) { a.zip_kind = 4; a.zip_present = 1; a.unreadable_zip_digits = 1; a.state_position = 6; a.city_position = 9; },
       false, 1},
      {"a listed short name, ZIP alone, unreadable state", {"PITTSFIELD M? 01203"}, "PITTSFIELD",
       [](AFBUF& a, BFBUF&) { a.zip_kind = 1; a.zip = 1203; a.zip_present = 1; a.state_position = 6; },
       true, 1},
      {"a listed short name, ZIP alone, clean state", {"PITTSFIELD MA 01203"}, "PITTSFIELD",
       [](AFBUF& a, BFBUF&) { a.zip_kind = 1; a.zip = 1203; a.zip_present = 1; a.state_position = 6; },
       false, 1},
      {"another name for a listed ZIP Code", {"PITTSFIELD M? 01203"}, "LENOX",
       [](AFBUF& a, BFBUF&) { a.zip_kind = 1; a.zip = 1203; a.zip_present = 1; a.state_position = 6; },
       false, 1},
      {"a listed short name, no ZIP Code read, unusable city", {"PITTSFIELD MA"}, "PITTSFIELD",
       [](AFBUF& a, BFBUF&) { a.zip_kind = 3; a.zip = 1203; a.zip_present = 0; a.city_word_flag = 1; a.state_position = 0; a.city_position = 3; a.stateCandidates[0].fromZipList = 1; },
       true, 0},
      {"a listed short name with a ZIP Code read", {"PITTSFIELD MA 01203"}, "PITTSFIELD",
       [](AFBUF& a, BFBUF&) { a.zip_kind = 3; a.zip = 1203; a.zip_present = 1; a.city_word_flag = 1; a.state_position = 6; a.city_position = 9; },
       false, 1},
  };
  for (const auto& c : cases) {
    tarnwicktest::LastLineEngine engine(c.lines);
    ASSERT_TRUE(engine.scanned) << c.what;
    engine.SetCityName(c.city);
    c.setup(engine.Afbuf(), engine.Bfbuf());
    EXPECT_EQ(engine.SecondControl().LastLineIsDoubtful(), c.doubtful) << c.what;
    EXPECT_EQ(engine.Afbuf().zip_present, c.zipPresentAfter) << c.what;
  }
}

TEST(LastLineChecksTest, TheStateWordIsTheZipWordOnlyAtTheLinesEnd) {
  // "PITTSBURGH 15201PA" is word group 0, "MAIN ST" group 1 from 19.
  tarnwicktest::LastLineEngine engine({"PITTSBURGH 15201PA", "MAIN ST"});
  ASSERT_TRUE(engine.scanned);
  AFBUF& a = engine.Afbuf();
  // All conditions are met first: PA takes 0 and 1, and the ZIP Code joined to it starts at 2.
  // Each later check breaks one condition and puts the previous one back, so every false answer
  // has a single cause.
  a.zip_on_file = 1;
  a.city_match_word = 1;
  a.zip_kind = 3;
  a.state_position = 0;
  a.zip_end_position = 2;
  EXPECT_TRUE(engine.SecondControl().StateWordIsZipWord());
  a.zip_kind = 1;
  EXPECT_FALSE(engine.SecondControl().StateWordIsZipWord());
  a.zip_kind = 3;
  a.zip_end_position = 19;
  EXPECT_FALSE(engine.SecondControl().StateWordIsZipWord()) << "the ZIP Code on another line";
  a.zip_end_position = 2;
  // The state must begin at 0. At 1 it no longer stands at the line's end, and the answer is false
  // although the ZIP Code is back in place.
  a.state_position = 1;
  EXPECT_FALSE(engine.SecondControl().StateWordIsZipWord());
}

}  // namespace

namespace {

TEST(LastLineChecksTest, AZipCodeInAGroupWithoutWordsIsNotTheFirstWordOfALine) {
  // The ZIP Code's end lies in a word group that holds no words: nothing
  // of the group is read.
  tarnwicktest::LastLineEngine engine({"MAIN ST", "15201 PITTSBURGH PA"});
  ASSERT_TRUE(engine.scanned);
  // Only the count is cleared and the word entries stay in memory, so code that read the first
  // word without checking the count would still find 15201 there.
  engine.TextTable().WordGroup(1)->wordCount = 0;
  AFBUF& a = engine.Afbuf();
  a.zip_kind = 1;
  a.zip_present = 1;
  // These are the values of the first row of the rules test, which is doubtful and loses its ZIP
  // Code. With the group empty, the answer must be false and zip_present must remain 1.
  a.zip_end_position = 22;
  EXPECT_FALSE(engine.SecondControl().LastLineIsDoubtful());
  EXPECT_EQ(a.zip_present, 1);
}

}  // namespace
