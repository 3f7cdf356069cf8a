// The input span handed to the street-candidate matcher as the possible
// house number and unit beside a matched street name MAIN ST.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "last_line_fixture.h"
#include "lexicon_matches.h"
#include "street/binary/street_search_input.h"
#include "street/candidates/street_candidate_matcher.h"
#include "street/candidates/street_match_records.h"
#include "street/candidates/street_match_workspace.h"
#include "street/numbers/house_number_stage.h"
#include "street/street_stage.h"

namespace {

// An engine over one line whose words from the second last on are the
// matched street name (MAIN ST by default: the last two).
struct FormLine {
  explicit FormLine(const std::string& line, int nameWords = 2) : engine({line}) {
    ::WordGroup& g = engine.TextTable().groups[0];
    engine.StreetWorkspace().group = &g;
    engine.StreetWorkspace().wordGroup = 0;
    name.start = g.words[0].first;
    name.wordIndex = nameWords - 1;
    zip.searchEntry.keyIndex = g.words[static_cast<std::size_t>(nameWords - 1)].LastPosition() - g.words[0].first + 1;
  }
  WordAlternative& Word(int n) { return engine.TextTable().groups[0].words[static_cast<std::size_t>(n)]; }
  StreetCandidateMatcher& Matcher() { return engine.CandidateMatcher(); }

  tarnwicktest::LastLineEngine engine;
  StreetNameCandidate name;
  ZipCandidate zip;
};

struct SpanCase {
  const char* line;
  int lastWord;   // the word whose first printed character starts the span
  int positions;  // the span's letters (blanks not counted)
};

TEST(NumberFormSpansTest, TheSpanRunsOverTheWordsBeforeTheStreetName) {
  const SpanCase cases[] = {
      // One word left: the number alone.
      {"123 MAIN ST", 2, 3},
      // Two words left: both (positions count letters only).
      {"5 123 MAIN ST", 3, 4},
      // Two words of more than 10 positions together: the nearer alone.
      {"12345678 123 MAIN ST", 2, 3},
      // Three words without a designator: the nearer word.
      {"X 5 123 MAIN ST", 2, 3},
      // A one-letter word, a hyphen and a short word form one span.
      {"X 12 - A MAIN ST", 4, 4},
  };
  for (const SpanCase& c : cases) {
    FormLine line(c.line);
    ASSERT_TRUE(line.engine.scanned) << c.line;
    StreetSearchInput input;
    input.formCount = 3;
    input.fractionMark = 7;
    line.engine.Street().Numbers().EvaluateNumberForms(line.zip, line.name, input);
    EXPECT_EQ(input.formCount, 0) << c.line;
    EXPECT_EQ(input.fractionMark, 0) << c.line;
    EXPECT_EQ(input.numberAbsent, 0) << c.line;
    EXPECT_EQ(line.Matcher().secondPass, 1) << c.line;
    ASSERT_FALSE(line.Matcher().choices.empty()) << c.line;
    EXPECT_EQ(line.Matcher().choices[0].start, line.Word(c.lastWord).LastPosition()) << c.line;
    EXPECT_EQ(line.Matcher().choices[0].length, c.positions) << c.line;
  }
}

TEST(NumberFormSpansTest, AUnitDesignatorEndsTheSpan) {
  const struct {
    const char* line;
    int designator;  // the word read as the unit designator APT
    int lastWord;
    int positions;
  } cases[] = {
      // The number and unit number before the designator.
      {"APT 5 123 MAIN ST", 4, 3, 4},
      // The designator right after the number: the unit number alone.
      {"123 APT 5 MAIN ST", 3, 2, 1},
  };
  for (const auto& c : cases) {
    FormLine line(c.line);
    tarnwicktest::GiveMatches(line.engine.Lexicon(), line.Word(c.designator), {{2, 8, 100, 0, 3, 0}});
    StreetSearchInput input;
    line.engine.Street().Numbers().EvaluateNumberForms(line.zip, line.name, input);
    EXPECT_EQ(line.Matcher().secondPass, 1) << c.line;
    ASSERT_FALSE(line.Matcher().choices.empty()) << c.line;
    EXPECT_EQ(line.Matcher().choices[0].start, line.Word(c.lastWord).LastPosition()) << c.line;
    EXPECT_EQ(line.Matcher().choices[0].length, c.positions) << c.line;
  }
}

TEST(NumberFormSpansTest, ANumberInTheStreetWordWithElevenPositionsLeftIsMissing) {
  // The street name MAIN is matched at the end of the word 12345678901MAIN.
  FormLine line("12345678901MAIN ST");
  line.zip.searchEntry.flags = 0x04;
  line.zip.searchEntry.keyIndex = 6;  // ST and MAIN: 11 positions left in the word
  line.Matcher().choices.resize(1);
  StreetSearchInput input;
  line.engine.Street().Numbers().EvaluateNumberForms(line.zip, line.name, input);
  EXPECT_EQ(input.numberAbsent, 1);
  EXPECT_EQ(line.Matcher().choices.size(), 1u);
  EXPECT_EQ(line.Matcher().secondPass, 0);

  // With 10 left the span runs over the word from the position before its
  // last: the positions left, counted from the street name's end.
  FormLine ten("1234567890MAIN ST");
  ten.zip.searchEntry.flags = 0x04;
  ten.zip.searchEntry.keyIndex = 6;
  StreetSearchInput shorter;
  ten.engine.Street().Numbers().EvaluateNumberForms(ten.zip, ten.name, shorter);
  EXPECT_EQ(shorter.numberAbsent, 0);
  ASSERT_FALSE(ten.Matcher().choices.empty());
  EXPECT_EQ(ten.Matcher().choices[0].start, ten.Word(1).LastPosition() - 1);
  EXPECT_EQ(ten.Matcher().choices[0].length, 10);
}

TEST(NumberFormSpansTest, NothingBeforeTheStreetNameLeavesTheChoicesToTheComparison) {
  FormLine line("MAIN ST");
  StreetSearchInput input;
  line.engine.Street().Numbers().EvaluateNumberForms(line.zip, line.name, input);
  EXPECT_EQ(line.Matcher().secondPass, 0);
  EXPECT_EQ(input.numberAbsent, 0);
}

}  // namespace
