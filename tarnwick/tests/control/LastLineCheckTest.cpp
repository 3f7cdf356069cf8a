// The fast last-line reading over a written directory whose city-name
// index is on: ZIP Code word, two-letter code listed for the prefix, and
// the name words among the names filed under the ZIP Code and code.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "accessor_fixture.h"
#include "control/last_line/last_line_stage.h"
#include "control/last_line_check.h"
#include "database/open/ams_database.h"
#include "last_line_fixture.h"
#include "lookup/lookup_options.h"
#include "lookup_fixtures.h"
#include "testing/directory_writer.h"

namespace tarnwicktest {
namespace {

// NY (state 1) has Albany, Maplewood and Troy; 12201 lists Albany and
// Maplewood, 12180 Troy. Prefix 122 files NY, 121 only PA.
testkit::DirectoryDescription LastLineCheckZips() {
  testkit::DirectoryDescription d;
  // States and cities are numbered by their order here, and the ZIP rows below rely on it: {1, 1,
  // 0, 0} begins with state 1 and city 1, which is MAPLEWOOD.
  d.states = {{"PA", {{.name = "ERIE", .zips = {16501}}}},
              {"NY",
               {{.name = "ALBANY", .zips = {12201}},
                {.name = "MAPLEWOOD", .zips = {12201}},
                {.name = "TROY", .zips = {12180}}}}};
  d.zips = {{.zip = 12201, .cities = {{1, 0, 0, 0}, {1, 1, 0, 0}}},
            {.zip = 12180, .cities = {{1, 2, 0, 0}}},
            {.zip = 16501, .cities = {{0, 0, 0, 0}}}};
  // Prefix 121 carries just state 0, so "TROY NY 12180" fails at the code even though 12180 itself
  // lists TROY.
  d.scfs = {{.number = 122, .kind = 1, .info = {1}}, {.number = 121, .kind = 1, .info = {0}}};
  return d;
}

TEST(LastLineCheckTest, TheZipCodeAndNameWordsAreFoundUnderTheZipCode) {
  // The option puts the city-name index into the written directory; the next test leaves it out
  // and no name is found.
  const WrittenImages images(LastLineCheckZips(), {Option::kCompactLists});
  const struct {
    const char* line;
    bool matched;
    // Stays 0 when the line has the wrong shape, even if the digits are good: "ALBANY NEW 12201"
    // has three letters where the code belongs, and "NY 12201" has no name word.
    std::int32_t zip;
    std::int32_t code;
    std::int32_t value;  // the matched record's value (the city), -1 not checked
    // Not the city number: MAPLEWOOD expects value 1 but index 0.
    std::int32_t index;
  } cases[] = {
      {"ALBANY NY 12201", true, 12201, 1, 0, 0},
      {"MAPLEWOOD NY 12201", true, 12201, 1, 1, 0},
      // The two-letter third word does not match; the longer word does.
      {"MAPLEWOOD NE NY 12201", true, 12201, 1, 1, 0},
      {"TROY NY 12201", false, 12201, 1, -1, 0},
      {"TROY NY 12180", false, 12180, -1, -1, 0},
      {"ALBANY PA 12201", false, 12201, -1, -1, 0},
      {"ALBANY NY 1220I", false, 0, -1, -1, 0},
      {"ALBANY NY 122010", false, 0, -1, -1, 0},
      {"ALBANY NEW 12201", false, 0, -1, -1, 0},
      {"NY 12201", false, 0, -1, -1, 0},
  };
  for (const auto& c : cases) {
    LastLineEngine engine({c.line});
    ASSERT_TRUE(engine.scanned) << c.line;
    LastLineCheck check(&engine.TextTable(), &engine.Database());
    EXPECT_EQ(check.Run(), c.matched) << c.line;
    EXPECT_EQ(check.zip, c.zip) << c.line;
    EXPECT_EQ(check.codeIndex, c.code) << c.line;
    // A failed row is compared only as far as the ZIP Code and the code; its value and index
    // columns are fillers.
    if (!c.matched) continue;
    EXPECT_EQ(check.nameValue, c.value) << c.line;
    EXPECT_EQ(check.nameIndex, c.index) << c.line;
    // Words count from the line's end: 0 is the ZIP Code, 1 the code, 2 the first word after them.
    // In "MAPLEWOOD NE NY 12201" that is NE, and it is still the expected word although the value
    // is MAPLEWOOD's.
    EXPECT_EQ(check.nameWord, &engine.TextTable().groups[0].words[2]) << c.line;
    EXPECT_NE(check.nameText, nullptr) << c.line;
  }
}

TEST(LastLineCheckTest, WithoutTheCityIndexNoNamesAreFiled) {
  const WrittenImages images(LastLineCheckZips());
  LastLineEngine engine({"ALBANY NY 12201"});
  LastLineCheck check(&engine.TextTable(), &engine.Database());
  EXPECT_FALSE(check.Run());
  // The code is found before the names are searched, so a run that fails for lack of names still
  // leaves NY's index.
  EXPECT_EQ(check.codeIndex, 1);
}

TEST(LastLineCheckTest, ANameListEndsAtItsMarkOrItsEnd) {
  // Two names, then the end mark 40.
  const std::uint8_t names[] = {3, 'A', 'B', 'C', 2, 'D', 'E', 40, 1, 'F'};
  // Each entry is a length byte followed by that many letters, and the end is one past the last
  // byte. The answer is the entry's ordinal, not its offset: DE starts at byte 4 and gives 1.
  const std::uint8_t* end = names + sizeof names;
  const std::uint8_t abc[] = {'A', 'B', 'C'};
  const std::uint8_t de[] = {'D', 'E'};
  const std::uint8_t f[] = {'F'};
  EXPECT_EQ(FindNameInList(names, end, abc, 3), 0);
  EXPECT_EQ(FindNameInList(names, end, de, 2), 1);
  // F lies inside the array but behind the mark, so the mark has to stop the search before the end
  // does.
  EXPECT_EQ(FindNameInList(names, end, f, 1), -1);
  // Lengths must agree: AB is the beginning of ABC and still no match.
  EXPECT_EQ(FindNameInList(names, end, abc, 2), -1);
  // A name running past the end is not read.
  EXPECT_EQ(FindNameInList(names, names + 6, de, 2), -1);
  EXPECT_EQ(FindNameInList(nullptr, end, abc, 3), -1);
}

TEST(LastLineCheckTest, PositionClassesOfSeparatorsAndPunctuationAreZero) {
  LastLineEngine engine({"12/3 A-B #4"});
  const InputTextTable& t = engine.TextTable();
  ASSERT_TRUE(engine.scanned);
  int slash = -1, hyphen = -1, letter = -1, digit = -1;
  for (int p = 0; p < t.positionCount; ++p) {
    const int cls = t.positions[static_cast<std::size_t>(p)].cls;
    if (cls == kClassSlash) slash = p;
    if (cls == kClassHyphen) hyphen = p;
    if (cls == kClassLetter) letter = p;
    if (cls == kClassDigit) digit = p;
  }
  ASSERT_GE(slash, 0);
  ASSERT_GE(hyphen, 0);
  EXPECT_EQ(engine.LastLine().PositionClassCode(slash), 0);
  EXPECT_EQ(engine.LastLine().PositionClassCode(hyphen), 0);
  EXPECT_EQ(engine.LastLine().PositionClassCode(letter), kClassLetter);
  EXPECT_EQ(engine.LastLine().PositionClassCode(digit), kClassDigit);
  engine.TextTable().positions[0].cls = 7;
  EXPECT_EQ(engine.LastLine().PositionClassCode(0), 7);
  engine.TextTable().positions[0].cls = kClassPercent;
  EXPECT_EQ(engine.LastLine().PositionClassCode(0), 0);
  EXPECT_EQ(engine.LastLine().PositionClassCode(-1), 0);
  EXPECT_EQ(engine.LastLine().PositionClassCode(kInputTextSize), 0);
}

}  // namespace
}  // namespace tarnwicktest
