// The house-number spans beside a matched street name MAIN ST, over scanned
// lines: the words from the street name to the line's start are walked and
// the spans recorded with their digit readings.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "last_line_fixture.h"
#include "lexicon_classes.h"
#include "lexicon_matches.h"
#include "lookup/input_code.h"
#include "lookup/word_lexicon.h"
#include "street/candidates/street_evaluation.h"
#include "street/candidates/street_match_records.h"
#include "street/candidates/street_match_workspace.h"
#include "street/numbers/house_number_stage.h"
#include "street/street_stage.h"

namespace {

struct SpanLine {
  explicit SpanLine(const std::string& line) : engine({line}) {
    ::WordGroup& g = engine.TextTable().groups[0];
    engine.StreetWorkspace().group = &g;
    engine.StreetWorkspace().wordGroup = 0;
    name.start = g.words[0].first;
    name.wordIndex = 1;
    zip.searchEntry.keyIndex = g.words[1].LastPosition() - g.words[0].first + 1;  // MAIN ST
  }
  WordAlternative& Word(int n) { return engine.TextTable().groups[0].words[static_cast<std::size_t>(n)]; }
  int Spans() { return engine.Street().Numbers().EvaluateNumberSpans(zip, name, evaluation); }

  tarnwicktest::LastLineEngine engine;
  StreetNameCandidate name;
  ZipCandidate zip;
  StreetEvaluation evaluation;
};

// The first reading of span i in print order.
std::string FirstReading(const StreetEvaluation& e, int i) {
  const DecodedStreetRecord& r = e.records[static_cast<std::size_t>(i)];
  return std::string(r.readingCharacters, static_cast<std::size_t>(r.readingCount > 0 ? r.positionLength : 0));
}

struct PrimarySpanCase {
  const char* line;
  int answer;
  int startWord;      // the word the first span starts at (-1 placeholder)
  int length;         // the first span's positions
  int readings;       // its reading count
  const char* reading;
};

TEST(PrimaryNumberSpansTest, TheSpansOfAHouseNumberAndTheirReadings) {
  const PrimarySpanCase cases[] = {
      {"123 MAIN ST", 1, 2, 3, 1, "123"},
      {"7 MAIN ST", 1, 2, 1, 1, "7"},
      // A fraction beside the number is passed over; the number is 123.
      {"123 1/2 MAIN ST", 1, 3, 3, 1, "123"},
      // More than 10 positions: a span without readings.
      {"12345678901 MAIN ST", 1, 2, 11, 0, ""},
      // Exactly 10 positions cannot be read: no number.
      {"1234567890 MAIN ST", 0, 2, 10, 0, ""},
      // Nothing before the street name on its line: the walk gives up with
      // one placeholder span.
      {"MAIN ST", 1, -1, 1, 1, ""},
  };
  for (const PrimarySpanCase& c : cases) {
    SpanLine line(c.line);
    ASSERT_TRUE(line.engine.scanned) << c.line;
    EXPECT_EQ(line.Spans(), c.answer) << c.line;
    EXPECT_EQ(line.evaluation.recordCount, c.answer) << c.line;
    const DecodedStreetRecord& first = line.evaluation.records[0];
    if (c.answer == 0) continue;
    EXPECT_EQ(first.startPosition, c.startWord < 0 ? 0 : line.Word(c.startWord).first) << c.line;
    EXPECT_EQ(first.positionLength, c.length) << c.line;
    EXPECT_EQ(first.readingCount, c.readings) << c.line;
    if (c.startWord >= 0) {
      EXPECT_EQ(FirstReading(line.evaluation, 0), c.reading) << c.line;
    } else {
      EXPECT_EQ(line.evaluation.spansAdded, 1) << c.line;
    }
  }
}

TEST(PrimaryNumberSpansTest, ALetterEndingTheNumberBecomesASpanOfItsOwn) {
  SpanLine line("123A MAIN ST");
  EXPECT_EQ(line.Spans(), 2);
  EXPECT_EQ(line.evaluation.records[0].startPosition, line.Word(2).first + 1);
  EXPECT_EQ(FirstReading(line.evaluation, 0), "123");
  EXPECT_EQ(line.evaluation.records[1].positionLength, 1);
  EXPECT_EQ(line.evaluation.hyphenPosition, line.Word(2).first);
}

TEST(PrimaryNumberSpansTest, AOneLetterWordBeforeAHyphenIsSkippedAndTheOffsetMoves) {
  // Words: 0 ST, 1 MAIN, 2 A, 3 -, 4 12.
  for (const int difference : {12, 0, 5}) {
    SpanLine line("12 - A MAIN ST");
    line.name.rangeWordLow = 100;
    line.name.rangeWordHigh = 100 + static_cast<std::uint32_t>(difference);
    const int offset = line.zip.searchEntry.keyIndex;
    const int answer = line.Spans();
    const bool skipped = difference != 5;
    EXPECT_EQ(line.zip.searchEntry.keyIndex, skipped ? offset + 2 : offset) << difference;
    if (skipped) {
      EXPECT_EQ(answer, 1) << difference;
      EXPECT_EQ(line.evaluation.records[0].startPosition, line.Word(4).first) << difference;
      EXPECT_EQ(FirstReading(line.evaluation, 0), "12") << difference;
    }
  }
}

TEST(PrimaryNumberSpansTest, AHyphenJoinsTheWordsOnEitherSide) {
  // Words: 0 ST, 1 MAIN, 2 34, 3 -, 4 12.
  SpanLine line("12-34 MAIN ST");
  EXPECT_EQ(line.Spans(), 2);
  EXPECT_EQ(line.evaluation.records[0].startPosition, line.Word(2).first);
  EXPECT_EQ(FirstReading(line.evaluation, 0), "1234");
  EXPECT_EQ(FirstReading(line.evaluation, 1), "12");
  EXPECT_EQ(line.evaluation.hyphenSeen, 1);
  EXPECT_EQ(line.evaluation.dashAfter, 1);
}

TEST(PrimaryNumberSpansTest, TwoNumberWordsGiveTheJoinedSpanAndEachWord) {
  SpanLine line("12 34 MAIN ST");
  EXPECT_EQ(line.Spans(), 2);
  EXPECT_EQ(line.evaluation.records[0].positionLength, 4);
  EXPECT_EQ(FirstReading(line.evaluation, 0), "1234");
  EXPECT_EQ(line.evaluation.records[1].startPosition, line.Word(3).first);
  EXPECT_EQ(FirstReading(line.evaluation, 1), "12");
  EXPECT_EQ(line.engine.StreetWorkspace().numberSpanStarts[1], line.Word(3).first);
  // Switched off, the evaluation asks for nothing.
  SpanLine off("12 34 MAIN ST");
  off.evaluation.enable = 0;
  EXPECT_EQ(off.Spans(), 0);
  EXPECT_EQ(off.evaluation.recordCount, 0);
}

// A number word after a private-mailbox word (or a firm word) belongs to
// it: the walk ends before it and the house number is the word beside the
// street alone. A mailbox entry that covers only the word's first
// positions does not end it.
TEST(PrimaryNumberSpansTest, ANumberAfterAMailboxWordIsLeftOutOfTheHouseNumber) {
  const struct {
    bool given;  // the word in front of 7 gets the entry
    std::uint8_t cls;
    int flags;
    int spans;
    const char* reading;
  } rows[] = {
      {false, 0, 0, 2, "7123"},
      {true, tarnwicktest::kLexiconPmb, 0, 1, "123"},
      {true, tarnwicktest::kLexiconPmb, kLexiconFlagFour, 2, "7123"},
      {true, tarnwicktest::kLexiconCodeNine, 0, 1, "123"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << "class " << int{row.cls} << " flags " << row.flags);
    // Words: 0 ST, 1 MAIN, 2 123, 3 7, 4 PMB.
    SpanLine line("PMB 7 123 MAIN ST");
    if (row.given) {
      tarnwicktest::GiveMatches(line.engine.Lexicon(), line.Word(4), {{row.cls, 1, 100, row.flags, 3, 0}});
    }
    EXPECT_EQ(line.Spans(), row.spans);
    EXPECT_EQ(line.evaluation.records[0].startPosition, line.Word(2).first);
    EXPECT_EQ(FirstReading(line.evaluation, 0), row.reading);
  }
}

}  // namespace
