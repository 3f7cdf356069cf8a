// The urbanization of Puerto Rico addresses over a written directory whose
// state block holds San Juan and urbanization names: the lines examined,
// the name's validity for the ZIP Code, and the street start moved past it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "accessor_fixture.h"
#include "control/line_kind/puerto_rico_urbanization.h"
#include "last_line_fixture.h"
#include "lookup/afbuf.h"
#include "lookup/lookup_result.h"
#include "lookup/word_lexicon.h"
#include "testing/directory_writer.h"

namespace tarnwicktest {
namespace {

constexpr std::int32_t kSanJuan = 901;

// PR (state 0): San Juan (00901, 00902); the urbanizations Jardines del
// Mar (00901) and Villa Sol (00902 only); El Monte (00901) without the
// urbanization mark.
testkit::DirectoryDescription UrbanizationNames() {
  testkit::DirectoryDescription d;
  d.states = {{"PR",
               {{.name = "SAN JUAN", .zips = {901, 902}},
                {.name = "JARDINES DEL MAR", .zips = {901}, .key = {1, 2, 3, 4}},
                {.name = "VILLA SOL", .zips = {902}},
                {.name = "EL MONTE", .zips = {901}}}}};
  d.zips = {{.zip = 901, .cities = {{0, 0, 0, 0}, {0, 1, 0, 0}, {0, 3, 0, 0}}},
            {.zip = 902, .cities = {{0, 0, 0, 0}, {0, 2, 0, 0}}}};
  d.trailerMarks = {{1, 1}, {2, 1}};
  return d;
}

// A San Juan block (last line first) whose street part starts on the
// given line; the word URB of every line carries an urbanization entry.
struct UrbanizationBlock {
  UrbanizationBlock(const std::vector<std::string>& lines, int streetLine) : engine(lines) {
    InputTextTable& t = engine.TextTable();
    for (int g = 0; g < t.groupCount; ++g) {
      ::WordGroup& group = t.groups[static_cast<std::size_t>(g)];
      for (int w = 0; w < group.wordCount; ++w) {
        WordAlternative& word = group.words[static_cast<std::size_t>(w)];
        if (t.PlainText(word.first, word.LastPosition()) != "URB") continue;
        LexiconEntry entry;
        entry.score = 100;
        entry.length = word.length;
        word.lexiconFirst = engine.Lexicon().count;
        word.lexiconCount = 1;
        engine.Lexicon().Append(entry, LexiconCode{17, 'N', 1});
      }
    }
    AFBUF& a = engine.Afbuf();
    a.city.Init(0, 0);
    a.zip = kSanJuan;
    a.puerto_rico = 1;
    a.street_start = t.GroupStart(streetLine);
    a.street_start_copy = a.street_start;
  }
  int LineEnd(int line) { return engine.TextTable().GroupStart(line); }
  int WordEnd(int line, int word) {
    return engine.TextTable().groups[static_cast<std::size_t>(line)].words[static_cast<std::size_t>(word)].first;
  }
  std::string Name() { return std::string(engine.result->urbanization.data()); }
  LastLineEngine engine;
};

TEST(PuertoRicoUrbanizationTest, AnUrbanizationLineValidForTheZipIsRecorded) {
  const WrittenImages images(UrbanizationNames());
  UrbanizationBlock block({"SAN JUAN PR 00901", "123 CALLE 3", "URB JARDINES DEL MAR"}, 1);
  ASSERT_TRUE(block.engine.scanned);
  block.engine.Urbanization().HandlePuertoRicoUrbanization();
  const AFBUF& a = block.engine.Afbuf();
  EXPECT_EQ(a.urbanization_word, block.LineEnd(2));
  EXPECT_EQ(a.urbanization_word2, 16);
  EXPECT_EQ(block.Name(), "JARDINES DEL MAR");
  EXPECT_EQ(block.engine.result->urbanizationLine, 2);
  EXPECT_EQ(a.code.code[0], 1);
  EXPECT_EQ(a.code.code[1], 2);
  EXPECT_EQ(a.urbanization_flag, 0);
  EXPECT_EQ(a.street_start, block.LineEnd(1));
}

TEST(PuertoRicoUrbanizationTest, ANameInvalidForTheZipIsNeverRecordedButAStrongOneIsStored) {
  const WrittenImages images(UrbanizationNames());
  {
    // Villa Sol is stored; no later line replaces it.
    UrbanizationBlock block({"SAN JUAN PR 00901", "URB VILLA SOL", "123 CALLE 3"}, 1);
    block.engine.Urbanization().HandlePuertoRicoUrbanization();
    EXPECT_EQ(block.Name(), "VILLA SOL");
    EXPECT_EQ(block.engine.Afbuf().urbanization_word, block.LineEnd(1));
    EXPECT_EQ(block.engine.result->urbanizationLine, 1);
  }
  {
    // The stored Villa Sol gives way to a longer valid name on a later line.
    UrbanizationBlock block({"SAN JUAN PR 00901", "URB VILLA SOL", "URB JARDINES DEL MAR"}, 1);
    block.engine.Urbanization().HandlePuertoRicoUrbanization();
    EXPECT_EQ(block.Name(), "JARDINES DEL MAR");
    EXPECT_EQ(block.engine.Afbuf().urbanization_word, block.LineEnd(2));
    EXPECT_EQ(block.engine.result->urbanizationLine, 2);
  }
  {
    // In 00902 Villa Sol is valid and recorded.
    UrbanizationBlock block({"SAN JUAN PR 00902", "URB VILLA SOL", "123 CALLE 3"}, 1);
    block.engine.Afbuf().zip = 902;
    block.engine.Urbanization().HandlePuertoRicoUrbanization();
    EXPECT_EQ(block.Name(), "VILLA SOL");
    EXPECT_EQ(block.engine.Afbuf().urbanization_word2, 9);
  }
}

TEST(PuertoRicoUrbanizationTest, ANameWithoutTheUrbanizationMarkOnlySetsTheFlag) {
  const WrittenImages images(UrbanizationNames());
  UrbanizationBlock block({"SAN JUAN PR 00901", "URB EL MONTE", "123 CALLE 3"}, 1);
  block.engine.Urbanization().HandlePuertoRicoUrbanization();
  EXPECT_EQ(block.engine.Afbuf().urbanization_flag, 1);
}

TEST(PuertoRicoUrbanizationTest, AnUrbanizationLineWithCalleIsCollectedTwice) {
  const WrittenImages images(UrbanizationNames());
  for (const char* line : {"URB JARDINES DEL MAR CALLE 3", "URB JARDINES DEL MAR - 3"}) {
    UrbanizationBlock block({"SAN JUAN PR 00901", "123", line}, 1);
    std::vector<int> lines;
    int beforeCalle = -1;
    int lineEnd = -1;
    block.engine.Urbanization().CollectUrbanizationLine(2, lines, beforeCalle, lineEnd);
    EXPECT_EQ(lines, (std::vector<int>{2, 2})) << line;
    EXPECT_EQ(lineEnd, block.LineEnd(2)) << line;
    EXPECT_EQ(beforeCalle, block.WordEnd(2, 2)) << line;
    // The first search starts after MAR and records the name there.
    block.engine.Urbanization().HandlePuertoRicoUrbanization();
    EXPECT_EQ(block.Name(), "JARDINES DEL MAR") << line;
    EXPECT_EQ(block.engine.Afbuf().urbanization_word, block.WordEnd(2, 2)) << line;
  }
  // A line without an urbanization word is not collected; one past the
  // table neither.
  UrbanizationBlock block({"SAN JUAN PR 00901", "123 CALLE 3", "URB JARDINES DEL MAR"}, 1);
  std::vector<int> lines;
  int beforeCalle = -1;
  int lineEnd = -1;
  block.engine.Urbanization().CollectUrbanizationLine(1, lines, beforeCalle, lineEnd);
  block.engine.Urbanization().CollectUrbanizationLine(3, lines, beforeCalle, lineEnd);
  block.engine.Urbanization().CollectUrbanizationLine(2, lines, beforeCalle, lineEnd);
  EXPECT_EQ(lines, (std::vector<int>{2}));
  EXPECT_EQ(lineEnd, -1);
}

TEST(PuertoRicoUrbanizationTest, ANameFillingTheStreetLineMovesTheStreetStartPastIt) {
  const WrittenImages images(UrbanizationNames());
  UrbanizationBlock block({"SAN JUAN PR 00901", "123 CALLE 3", "JARDINES DEL MAR"}, 2);
  const int start = block.engine.Afbuf().street_start;
  block.engine.Urbanization().HandlePuertoRicoUrbanization();
  EXPECT_EQ(block.Name(), "JARDINES DEL MAR");
  EXPECT_EQ(block.engine.Afbuf().street_start, start + 17);
}

TEST(PuertoRicoUrbanizationTest, OnTheLastLineOnlyALongEnoughLineIsExamined) {
  const WrittenImages images(UrbanizationNames());
  const struct {
    const char* line;
    bool candidate;
  } cases[] = {
      {"URB JARDINES DEL MAR", true}, {"JARDINES DEL MAR", true}, {"JARDINES MAR", false}, {"VILLA SOL 12", true},
  };
  for (const auto& c : cases) {
    UrbanizationBlock block({"SAN JUAN PR 00901", c.line}, 1);
    EXPECT_EQ(block.engine.Urbanization().IsUrbanizationCandidate({}, 1), c.candidate) << c.line;
    EXPECT_FALSE(block.engine.Urbanization().IsUrbanizationCandidate({1}, 1)) << c.line;
  }
  // Three words whose last has two letters and an entry are passed over.
  UrbanizationBlock block({"SAN JUAN PR 00901", "VILLA SOL PR"}, 1);
  EXPECT_TRUE(block.engine.Urbanization().IsUrbanizationCandidate({}, 1));
  WordAlternative& last = block.engine.TextTable().groups[1].words[0];
  last.lexiconCount = 1;
  EXPECT_FALSE(block.engine.Urbanization().IsUrbanizationCandidate({}, 1));
  EXPECT_FALSE(block.engine.Urbanization().IsUrbanizationCandidate({}, 7));
}

}  // namespace
}  // namespace tarnwicktest
