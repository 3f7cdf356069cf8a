// The fraction and digit tests of street-line words and the repairs of a
// slash in a four-character word and of a number word, over scanned lines.
#include <gtest/gtest.h>

#include <string>

#include "last_line_fixture.h"
#include "lookup/input_code.h"
#include "lookup/lookup_options.h"
#include "lookup/word_lexicon.h"
#include "street/binary/binary_match_workspace.h"
#include "street/candidates/street_candidate_stage.h"
#include "street/candidates/street_evaluation.h"
#include "street/candidates/street_line_word_tests.h"
#include "street/street_stage.h"

namespace {

// The n-th word of the first line from its end.
WordAlternative& Word(tarnwicktest::LastLineEngine& engine, int n) {
  return engine.TextTable().groups[0].words[static_cast<std::size_t>(n)];
}

TEST(StreetLineWordTestsTest, AFractionEndsAtItsDenominator) {
  const struct {
    const char* line;
    int word;
    bool fraction;
  } cases[] = {
      {"123 1/2 MAIN ST", 2, true},
      {"123 3/4 MAIN ST", 2, true},
      {"123 1/4 MAIN ST", 2, true},
      {"123 1/3 MAIN ST", 2, false},  // the denominator must read 2 or 4
      {"123 4/2 MAIN ST", 2, false},  // the numerator must read 1, 2 or 3
      {"123 1?2 MAIN ST", 2, true},   // an unrecognised separator
      {"123 1-2 MAIN ST", 2, false},
      {"123 1 / 2 MAIN ST", 2, true},  // blanks around the slash
      {"123 1 /4 MAIN ST", 2, true},
      {"123 3/ 4 MAIN ST", 2, true},
      {"123 1/(27) MAIN ST", 2, true},
      {"123 (17)/(28) MAIN ST", 2, true},
      {"123 (57)/(29) MAIN ST", 2, false},
      {"MAIN ST", 1, false},
  };
  for (const auto& c : cases) {
    tarnwicktest::LastLineEngine engine({c.line});
    ASSERT_TRUE(engine.scanned) << c.line;
    EXPECT_EQ(engine.WordTests().IsFractionAt(engine.WordLow(c.word)), c.fraction) << c.line;
  }
  tarnwicktest::LastLineEngine engine({"1/2"});
  for (const int p : {-1, 3, 1199, 1200, 5000}) EXPECT_FALSE(engine.WordTests().IsFractionAt(p)) << p;
}

TEST(StreetLineWordTestsTest, PositionsAreAskedForTheirDigitReadings) {
  const struct {
    const char* line;
    bool twoOrFour, oneToThree;
  } cases[] = {
      {"2", true, true},     {"4", true, false},      {"3", false, true},    {"1", false, true},
      {"7", false, false},   {"(7Z)", false, false},  {"(74)", true, false}, {"(S3)", false, true},
      {"A", false, false},   {"(42)", true, true},
  };
  for (const auto& c : cases) {
    tarnwicktest::LastLineEngine engine({c.line});
    EXPECT_EQ(engine.WordTests().CanReadTwoOrFour(0), c.twoOrFour) << c.line;
    EXPECT_EQ(engine.WordTests().CanReadOneToThree(0), c.oneToThree) << c.line;
  }
}

TEST(StreetLineWordTestsTest, FractionWordsAndFractionsWrittenApart) {
  tarnwicktest::LastLineEngine engine({"123 1/2 MAIN ST"});
  WordAlternative& fraction = Word(engine, 2);
  EXPECT_TRUE(engine.WordTests().IsFractionWord(fraction, fraction.first, 5));
  EXPECT_FALSE(
      engine.WordTests().IsFractionWord(Word(engine, 3), Word(engine, 3).first, 5));  // three letters, no fraction
  EXPECT_FALSE(engine.WordTests().IsFractionWord(Word(engine, 1), Word(engine, 1).first, 5));  // four letters

  tarnwicktest::LastLineEngine third({"123 7/9 MAIN ST"});
  WordAlternative& w = Word(third, 2);
  w.kind = 2;  // a word of kind 2 with its slash after its first position
  EXPECT_TRUE(third.WordTests().IsFractionWord(w, w.first, 5));
  w.kind = 0;
  EXPECT_FALSE(third.WordTests().IsFractionWord(w, w.first, 5));

  // Digit, unrecognised, digit: 1 to 3 over 2 to 4, within the limit.
  tarnwicktest::LastLineEngine unread({"123 1?3 MAIN ST"});
  WordAlternative& u = Word(unread, 2);
  for (const int kind : {1, 3}) {
    u.kind = kind;
    EXPECT_TRUE(unread.WordTests().IsFractionWord(u, u.first, 5)) << kind;
    EXPECT_FALSE(unread.WordTests().IsFractionWord(u, u.first, 2)) << kind;
  }
  u.kind = 0;
  EXPECT_FALSE(unread.WordTests().IsFractionWord(u, u.first, 5));
  for (const char* line : {"123 1?5 MAIN ST", "123 4?3 MAIN ST"}) {
    tarnwicktest::LastLineEngine other({line});
    Word(other, 2).kind = 1;
    EXPECT_FALSE(other.WordTests().IsFractionWord(Word(other, 2), Word(other, 2).first, 5)) << line;
  }
  // A fraction read at its denominator holds whatever the kind and limit.
  tarnwicktest::LastLineEngine half({"123 1?2 MAIN ST"});
  Word(half, 2).kind = 0;
  EXPECT_TRUE(half.WordTests().IsFractionWord(Word(half, 2), Word(half, 2).first, 0));

  // 123 1 / 2 MAIN ST: the 2, the slash and the 1 written apart, before
  // two more words.
  tarnwicktest::LastLineEngine apart({"123 1 / 2 MAIN ST"});
  EXPECT_TRUE(apart.WordTests().IsFractionAt(Word(apart, 2).first));
  EXPECT_TRUE(apart.WordTests().IsSpacedFraction(Word(apart, 2), 6));
  EXPECT_FALSE(apart.WordTests().IsSpacedFraction(Word(apart, 2), 4));
  EXPECT_FALSE(apart.WordTests().IsSpacedFraction(Word(apart, 3), 6));
  tarnwicktest::LastLineEngine longer({"123 1 // 2 MAIN ST"});
  EXPECT_FALSE(longer.WordTests().IsSpacedFraction(Word(longer, 2), 6));
  // A blank is passed over only beside the separator: 1 2 is no fraction.
  tarnwicktest::LastLineEngine blank({"123 1 2 MAIN ST"});
  EXPECT_FALSE(blank.WordTests().IsSpacedFraction(Word(blank, 2), 5));
}

struct SlashCase {
  const char* line;  // the four-character word first
  int kind;          // its kind before the repair
  const char* after; // the word's characters in reading order afterwards ('?' unrecognised)
  int kindAfter;
};

// The word's first readings in reading order, '?' for a position of the
// unrecognised class.
std::string WordReadings(tarnwicktest::LastLineEngine& engine, const WordAlternative& w) {
  const InputTextTable& t = engine.TextTable();
  std::string text;
  for (int p = w.LastPosition(); p >= w.first; --p) {
    const InputPosition& e = t.positions[static_cast<std::size_t>(p)];
    text += e.cls == kClassUnrecognised ? '?' : InputCodeChar(t.packedText[static_cast<std::size_t>(e.packedIndex)] & 0x3F);
  }
  return text;
}

TEST(StreetLineWordTestsTest, ASlashInAFourCharacterWordIsRepairedUnlessAFractionHoldsIt) {
  lookupOptions.Set(Option::kKeepInputCity, 1);
  const SlashCase cases[] = {
      {"12/4 MAIN ST", 2, "12/4", 2},  // 2/4 around the slash: kept
      {"1/34 MAIN ST", 2, "1734", 1},  // 1 over 3 is no fraction: a 7
      {"12/A MAIN ST", 2, "127A", 2},
      {"1/AB MAIN ST", 2, "1?AB", 2},  // a letter below the slash
      {"AB/1 MAIN ST", 2, "AB?1", 2},  // a letter above the slash
      {"/123 MAIN ST", 2, "7123", 1},
      {"12A/ MAIN ST", 6, "12A?", 2},  // a letter above the slash at the end
      {"123/ MAIN ST", 6, "1237", 1},
      {"1//2 MAIN ST", 2, "1??2", 2},  // two slashes
      {"12/4 MAIN ST", 1, "12/4", 1},  // a kind that is not repaired
      {"12/4 MAIN ST", 5, "12/4", 5},
  };
  for (const SlashCase& c : cases) {
    tarnwicktest::LastLineEngine engine({c.line});
    WordAlternative& w = Word(engine, 2);
    w.kind = c.kind;
    engine.Street().StreetCandidates().RepairSlashInWord(w, 2);
    EXPECT_EQ(WordReadings(engine, w), c.after) << c.line << " kind " << c.kind;
    EXPECT_EQ(w.kind, c.kindAfter) << c.line << " kind " << c.kind;
  }
  // The word must be the one named, and four characters long.
  tarnwicktest::LastLineEngine other({"1/34 MAIN ST"});
  Word(other, 2).kind = 2;
  other.Street().StreetCandidates().RepairSlashInWord(Word(other, 2), 1);
  EXPECT_EQ(WordReadings(other, Word(other, 2)), "1/34");
  tarnwicktest::LastLineEngine five({"1/345 MAIN ST"});
  Word(five, 2).kind = 2;
  five.Street().StreetCandidates().RepairSlashInWord(Word(five, 2), 2);
  EXPECT_EQ(WordReadings(five, Word(five, 2)), "1/345");
  lookupOptions.Set(Option::kKeepInputCity, 0);
  tarnwicktest::LastLineEngine off({"1/34 MAIN ST"});
  Word(off, 2).kind = 2;
  off.Street().StreetCandidates().RepairSlashInWord(Word(off, 2), 2);
  EXPECT_EQ(WordReadings(off, Word(off, 2)), "1/34");
}

// Gives the word one dictionary match.
void GiveMatch(tarnwicktest::LastLineEngine& engine, WordAlternative& w, LexiconCode code, int flags) {
  LexiconEntryList& list = engine.Lexicon();
  LexiconEntry e;
  e.length = w.length;
  e.score = 100;
  e.flags = flags;
  w.lexiconFirst = list.count;
  ASSERT_TRUE(list.Append(e, code));
  w.lexiconCount = 1;
}

TEST(StreetLineWordTestsTest, ANumberWordBecomesItsDigits) {
  const struct {
    int cls, value, flags;
    const char* text;  // reading order; empty when not converted
  } cases[] = {
      {13, 12, 0, "12"}, {13, 95, 0, "5"}, {13, 7, 0, "7"},  {13, 19, 0, "19"}, {13, 10, 0, "10"},
      {13, 91, 0, "1"},  {13, 1, 0, "1"},  {13, 20, 0, ""},   {13, 90, 0, ""},   {13, 100, 0, ""},
      {13, 0, 0, ""},    {13, 150, 0, ""}, {13, 12, 4, ""},   {12, 12, 0, ""},
  };
  for (const auto& c : cases) {
    const std::string expected = c.text;
    for (const bool target : {true, false}) {
      tarnwicktest::LastLineEngine engine({"TWELVE MAIN ST"});
      WordAlternative& w = Word(engine, 2);
      GiveMatch(engine, w, LexiconCode{static_cast<std::uint8_t>(c.cls), 'N', static_cast<std::uint8_t>(c.value)},
                c.flags);
      StreetEvaluation e;
      e.recordCount = 3;
      e.records[0].startPosition = 9;
      e.records[0].furtherWords[1] = 5;
      e.numberWords[0] = 8;
      const int converted = engine.Street().StreetCandidates().NumberWordToDigits(w, e, target);
      EXPECT_EQ(converted, expected.empty() ? 0 : 1) << c.value << " target " << target;
      if (expected.empty()) {
        EXPECT_EQ(e.recordCount, 3);
        EXPECT_EQ(e.digitCount, 0);
        continue;
      }
      const int n = static_cast<int>(expected.size());
      if (target) {
        EXPECT_EQ(std::string(e.numberText, static_cast<std::size_t>(n)), expected) << c.value;
        EXPECT_EQ(std::string(e.numberTextCopy, static_cast<std::size_t>(n)), expected) << c.value;
        EXPECT_EQ(e.digitCount, n);
        EXPECT_EQ(e.numberFlags[0], 1);
        EXPECT_EQ(e.numberFlags[1], n == 2 ? 1 : 0);
        EXPECT_EQ(e.numberWords[0], 0);
        EXPECT_EQ(e.recordCount, 3);  // the spans are left alone
      } else {
        const DecodedStreetRecord& r = e.records[0];
        const std::string scanOrder(expected.rbegin(), expected.rend());
        EXPECT_EQ(std::string(r.readingCharacters, static_cast<std::size_t>(n)), scanOrder) << c.value;
        for (int i = 0; i < n; ++i) EXPECT_EQ(r.readingValues[i], scanOrder[static_cast<std::size_t>(i)] - '0');
        EXPECT_EQ(r.positionLength, n);
        EXPECT_EQ(r.readingCount, 1);
        EXPECT_EQ(r.startPosition, 0);
        EXPECT_EQ(r.furtherWords[1], 0);
        EXPECT_EQ(e.recordCount, 1);
        EXPECT_EQ(e.digitCount, 0);  // the number text is left alone
      }
    }
  }
  // A word without dictionary matches is no number word.
  tarnwicktest::LastLineEngine engine({"TWELVE MAIN ST"});
  StreetEvaluation e;
  EXPECT_EQ(engine.Street().StreetCandidates().NumberWordToDigits(Word(engine, 2), e, false), 0);
}

}  // namespace

namespace {

TEST(StreetLineWordTestsTest, NumberSpansOfDigitsBeforeAPunctuationBreakAreDropped) {
  // Words from the end: ST 0, MAIN 1, 56 2, - 3, 34 4, 12 5.
  tarnwicktest::LastLineEngine engine({"12 34 - 56 MAIN ST"});
  ASSERT_EQ(Word(engine, 3).kind, kWordPunctuation);
  const auto span = [&](int word) {
    DecodedStreetRecord r;
    r.startPosition = Word(engine, word).first;
    r.positionLength = Word(engine, word).length;
    return r;
  };
  StreetEvaluation e;
  e.records = {span(4), span(2), span(5), DecodedStreetRecord{}};
  e.recordValues = {10, 20, 30, 40};
  e.recordCount = 3;
  engine.Street().StreetCandidates().DropNumericRecordsBeforeBreak(e);
  EXPECT_EQ(e.recordCount, 2);
  ASSERT_EQ(e.records.size(), 4u);
  ASSERT_EQ(e.recordValues.size(), 4u);
  EXPECT_EQ(e.records[1].startPosition, Word(engine, 5).first);
  EXPECT_EQ(e.recordValues, (std::vector<std::int32_t>{10, 30, 40, 0}));

  // Without the break nothing is dropped.
  tarnwicktest::LastLineEngine plain({"12 34 56 MAIN ST"});
  StreetEvaluation kept;
  kept.records = {DecodedStreetRecord{}, DecodedStreetRecord{}, DecodedStreetRecord{}, DecodedStreetRecord{}};
  kept.records[0].startPosition = Word(plain, 3).first;
  kept.records[0].positionLength = 2;
  kept.records[1].startPosition = Word(plain, 2).first;
  kept.records[1].positionLength = 2;
  kept.recordCount = 2;
  plain.Street().StreetCandidates().DropNumericRecordsBeforeBreak(kept);
  EXPECT_EQ(kept.recordCount, 2);
  EXPECT_EQ(kept.records[1].startPosition, Word(plain, 2).first);
}

}  // namespace

namespace {

TEST(StreetLineWordTestsTest, TheStreetStartIsNotedAtAnAmpersandOrAnUnrecognisedLetter) {
  const struct {
    const char* line;
    int word;  // w, from the end
    bool f;
    bool answer;
    int state;
    int startWord;  // the word whose first position is the street start; -1 none noted
  } cases[] = {
      // X Y A & BB ST: the walk ends at the '&'; BB after it is long enough.
      {"X Y A & BB ST", 5, false, true, 2, 2},
      {"X Y A & B ST", 5, false, false, 1, 2},
      {"X Y A & BB ST", 3, false, false, 1, 2},
      // A one-letter unrecognised word notes w itself, unless f is set.
      {"X ? MAIN ST", 1, false, false, 1, 1},
      {"X ? MAIN ST", 1, true, false, 0, -1},
      {"X Y MAIN ST", 1, false, false, 0, -1},
  };
  for (const auto& c : cases) {
    tarnwicktest::LastLineEngine engine({c.line});
    BinaryMatchWorkspace& bw = engine.BinaryWorkspace();
    bw.splitState = 0;
    bw.streetStart = -7;
    const ::WordGroup& s = engine.TextTable().groups[0];
    EXPECT_EQ(engine.Street().StreetCandidates().CheckStreetStart(Word(engine, c.word), s, c.f, 0, 0), c.answer) << c.line << " " << c.word;
    EXPECT_EQ(bw.splitState, c.state) << c.line << " " << c.word;
    EXPECT_EQ(bw.streetStart, c.startWord < 0 ? -7 : Word(engine, c.startWord).first) << c.line << " " << c.word;
  }
}

TEST(StreetLineWordTestsTest, ANotedStreetStartIsConfirmedOutsideTheCandidatesSpan) {
  tarnwicktest::LastLineEngine engine({"X ? MAIN ST"});
  BinaryMatchWorkspace& bw = engine.BinaryWorkspace();
  const ::WordGroup& s = engine.TextTable().groups[0];
  const WordAlternative& main = Word(engine, 1);
  const int x = Word(engine, 3).first;
  bw.splitState = 1;
  bw.streetStart = x;
  EXPECT_TRUE(engine.Street().StreetCandidates().CheckStreetStart(main, s, false, 0, 0));
  EXPECT_EQ(bw.splitState, 2);
  // Inside the span the word must start where the street start is read.
  bw.splitState = 1;
  EXPECT_FALSE(engine.Street().StreetCandidates().CheckStreetStart(main, s, false, x, 0));
  EXPECT_EQ(bw.splitState, 1);
}

}  // namespace
