// The number signs of a street line with the spans after them, the
// designator code of a pass, the move past a punctuation word, and the word
// patterns that end a pass.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "street/candidates/street_candidate_matcher.h"
#include "street_span_fixtures.h"

namespace {

using tarnwicktest::GivenEntry;
using tarnwicktest::StreetSpanFixture;

// A span copy naming word group 0 and a designator word; entry set or not.
StreetSpanCopy SignCopy(int designatorEntry, int designatorWord) {
  // The fields not set here keep their defaults, so a case depends only on the group, the entry
  // and the word.
  StreetSpanCopy copy;
  copy.group = 0;
  copy.designatorEntry = designatorEntry;
  copy.designatorWord = designatorWord;
  return copy;
}

TEST(NumberSignSpansTest, SignsAreRecordedWithTheSpansAfterThem) {
  // Positions count from the end of the line, spaces included: in "# A # 4" the 4 is 0 and the
  // signs are 2 and 6, the later sign first. Extents leave spaces out, so "12 - 3" is 4. Signs
  // four apart pair, signs seven apart do not. A dropped sign keeps its place with position -1 and
  // extent 0.
  const struct {
    const char* name;
    std::string line;
    int cityEnd;
    std::vector<int> positions, extents;
    int paired;
  } cases[] = {
      {"one sign before the last word", "12 N MAIN ST # 4", 0, {2}, {1}, 0},
      {"digits, a hyphen word and digits after one sign", "# 12 - 3", 0, {7}, {4}, 0},
      {"a long word of digits last after one sign joins", "# 12 3456", 0, {8}, {6}, 0},
      {"a long word of letters last ends the span", "# 12 ABCD", 0, {8}, {2}, 0},
      {"signs close before letters and digits pair", "# A # 4", 0, {2, 6}, {1, 1}, 1},
      {"signs seven positions apart do not pair", "# ABCD # 4", 0, {2, 9}, {1, 4}, 0},
      {"a punctuation word after a sign never pairs", "# A # -", 0, {2, 6}, {1, 1}, 0},
      {"a span within the city words is dropped and unpairs", "# A # 4", 1, {-1, 6}, {0, 1}, 0},
      {"a sign before a sign is dropped", "# # 4", 0, {2, -1}, {1, 0}, 0},
  };
  for (const auto& c : cases) {
    StreetSpanFixture f({c.line});
    // With 1 here, the span of the last sign, at position 0, falls within the city words and its
    // sign is dropped; with 0 it is kept.
    f.afbuf->city_end_position = c.cityEnd;
    StreetSpanCopy copy = SignCopy(1, 0);
    ASSERT_TRUE(f.matcher.CollectNumberSignSpans(copy, 100, 1)) << c.name;
    const NumberSignSpanRecord& r = *f.matcher.numberSigns;
    // Dropped signs are included in the count, so readers of the record must skip the positions
    // that are -1. The check comes before the loop, which indexes by the expected size.
    ASSERT_EQ(r.count, static_cast<int>(c.positions.size())) << c.name;
    for (std::size_t j = 0; j < c.positions.size(); ++j) {
      EXPECT_EQ(r.positions[j], c.positions[j]) << c.name << " sign " << j;
      EXPECT_EQ(r.extents[j], c.extents[j]) << c.name << " sign " << j;
    }
    EXPECT_EQ(r.paired, c.paired) << c.name;
    EXPECT_EQ(r.wordGroup, 0) << c.name;
  }
}

TEST(NumberSignSpansTest, SignsOutsideTheDesignatorsGroupOrReachAreNotRecorded) {
  // Words count from the end of the line. In "# 1 2 3 4 5 6" the sign is word 6, so designator
  // word 11 is five away and just out of reach; in "12 MAIN ST # 4" the sign is word 1, the
  // designator's own.
  const struct {
    const char* name;
    std::vector<std::string> lines;
    int entry, word;
    bool found;
  } cases[] = {
      {"no entry: sign within five words of the designator", {"12 MAIN ST # 4"}, 0, 1, true},
      {"no entry: sign five words from the designator", {"# 1 2 3 4 5 6"}, 0, 11, false},
      {"entry: the designator word 1 refuses a sign at a word's end", {"12 MAIN ST # 4"}, 1, 1, false},
      {"a sign in another group", {"# 4", "MAIN"}, 0, 1, false},
      {"no sign at all", {"12 MAIN ST APT 4"}, 1, 0, false},
  };
  for (const auto& c : cases) {
    StreetSpanFixture f(c.lines);
    // Marker values: a call that finds nothing must return false and leave the record of an
    // earlier call as it was.
    f.matcher.numberSigns->count = 7;
    f.matcher.numberSigns->positions[0] = 99;
    StreetSpanCopy copy = SignCopy(c.entry, c.word);
    // The sign stays in group 0 while the copy now names group 1.
    if (std::string(c.name).starts_with("a sign in another")) copy.group = 1;
    EXPECT_EQ(f.matcher.CollectNumberSignSpans(copy, 100, 1), c.found) << c.name;
    if (!c.found) {
      EXPECT_EQ(f.matcher.numberSigns->count, 7) << c.name;
      EXPECT_EQ(f.matcher.numberSigns->positions[0], 99) << c.name;
    }
  }
}

// Twelve signs on each of two lines make 24, four more than the record has room for.
TEST(NumberSignSpansTest, AtMostTwentySignsAreRecorded) {
  std::string line;
  for (int i = 0; i < 12; ++i) line += "(#4) ";
  StreetSpanFixture f({line, line});
  std::vector<int> doubtful;
  // Gathered by rising position, the order in which the signs are expected to be recorded, so the
  // first twenty are the ones kept.
  for (int p = 0; p < f.Table().positionCount; ++p) {
    if (f.Table().positions[p].cls == kClassUnrecognised) doubtful.push_back(p);
  }
  // Without more than twenty such positions the limit below would not be tested.
  ASSERT_EQ(doubtful.size(), 24u);
  StreetSpanCopy copy = SignCopy(1, 0);
  ASSERT_TRUE(f.matcher.CollectNumberSignSpans(copy, 100, 1));
  const NumberSignSpanRecord& r = *f.matcher.numberSigns;
  EXPECT_EQ(r.count, 20);
  for (int j = 0; j < 20; ++j) {
    // The buffer keeps the position of each sign found, while the record may have replaced it with
    // -1 because its span was dropped.
    EXPECT_EQ(f.bfbuf->signPositions[j], doubtful[j]) << j;
    EXPECT_TRUE(r.positions[j] == doubtful[j] || r.positions[j] == -1) << j;
  }
}

TEST(NumberSignSpansTest, AnUnrecognisedPositionReadingAsASignIsFoundOnce) {
  StreetSpanFixture f({"12 MAIN ST (#4) 5"});
  StreetSpanCopy copy = SignCopy(1, 0);
  int doubtful = -1;
  for (int p = 0; p < f.Table().positionCount; ++p) {
    if (f.Table().positions[p].cls == kClassUnrecognised) doubtful = p;
  }
  // Without an unrecognised position there is nothing to test, and -1 would be compared with a
  // recorded sign.
  if (doubtful < 0) GTEST_SKIP() << "the scanner gives the group another class";
  ASSERT_TRUE(f.matcher.CollectNumberSignSpans(copy, 100, 1));
  // The position reads as a sign or as a 4, but it is still one position and must give one record.
  EXPECT_EQ(f.matcher.numberSigns->count, 1);
  EXPECT_EQ(f.matcher.numberSigns->positions[0], doubtful);
}

TEST(NumberSignSpansTest, DesignatorCodeComesFromTheSpanCopy) {
  // The code is the entry's value with 128 added for a unit word and 64 for a level word, so value
  // 8 gives 136 or 72. A number sign gives the fixed code 200 and leaves the byte alone. The mark
  // is set for a unit word of value 8, but not for value 3 or a level word.
  const struct {
    const char* name;
    std::string word;
    GivenEntry entry;
    bool level, inside;
    int code, byte, choiceMade, mark;
  } cases[] = {
      {"unit designator", "APT", {{2, 'N', 8}}, false, false, 128 | 8, 128 | 8, 1, 1},
      {"unit designator of value 3", "APT", {{2, 'N', 3}}, false, false, 128 | 3, 128 | 3, 1, 0},
      {"level designator never marks", "APT", {{10, 'N', 8}}, true, false, 64 | 8, 64 | 8, 1, 0},
      {"designator inside the span matched", "APT", {{2, 'N', 8}}, false, true, 0, 9, 0, 0},
      {"number sign", "#", {{0, 'N', 1}}, false, false, 200, 9, 1, 0},
      {"a word without designator entries", "APT", {{0, 'N', 8}}, false, false, 7, 9, 0, 0},
  };
  for (const auto& c : cases) {
    StreetSpanFixture f({"12 MAIN ST APT 4", "12 MAIN ST # 4"});
    const WordAlternative& w = f.Give(c.word, {c.entry});
    StreetSpanCopy& s = f.bfbuf->span_state;
    // A level word has its own start and group in the span state. Filling only one pair shows
    // which of the two the code was taken from.
    if (c.level) {
      s.levelStart = w.first;
      s.levelGroup = f.Table().positions[w.first].group;
    } else {
      s.designatorStart = w.first;
      s.group = f.Table().positions[w.first].group;
    }
    // Neither 7 nor 9 is a result of these cases, so finding them again means that the field was
    // not written.
    f.binary->designatorCode = 7;
    f.binary->designatorCodeByte = 9;
    // The inside case passes a span that takes in the designator's first position. The designator
    // is then part of the match, and the code is set to 0 and not built from its entry.
    f.matcher.SetDesignatorCode(c.inside ? w.first - 1 : 0, c.inside ? 2 : 0);
    EXPECT_EQ(f.binary->designatorCode, c.code) << c.name;
    EXPECT_EQ(f.binary->designatorCodeByte, c.byte) << c.name;
    EXPECT_EQ(f.matcher.choiceMade, c.choiceMade) << c.name;
    EXPECT_EQ(f.matcher.designatorMark, c.mark) << c.name;
  }
}

// Two reasons to leave early: a fresh span state has no designator, and a start with group -1 has
// no word group to look in.
TEST(NumberSignSpansTest, NoDesignatorOrANegativeGroupLeavesTheCode) {
  StreetSpanFixture f({"12 MAIN ST APT 4"});
  f.binary->designatorCode = 7;
  f.matcher.SetDesignatorCode(0, 0);
  EXPECT_EQ(f.binary->designatorCode, 7);
  f.bfbuf->span_state.designatorStart = 3;
  f.bfbuf->span_state.group = -1;
  f.matcher.SetDesignatorCode(0, 0);
  EXPECT_EQ(f.binary->designatorCode, 7);
  EXPECT_EQ(f.matcher.choiceMade, 0);
}

TEST(NumberSignSpansTest, APunctuationWordBeforeTheDesignatorMovesTheSpanPastIt) {
  StreetSpanFixture f({"MAIN APT - 45"});
  const WordAlternative& hyphen = f.Word("-");
  const WordAlternative& number = f.Word("45");
  // The designator has to be the word read just before the hyphen for the move to happen.
  f.matcher.SpanState().designatorStart = f.Word("APT").first;
  int last = 1, length = 2;
  ASSERT_TRUE(f.matcher.AdjustForSignWord(last, length, hyphen));
  EXPECT_EQ(length, 2);
  // The span now covers "45", which is word 0 at positions 1 and 0. The span state is moved along
  // with the two arguments, so that later steps see the same word.
  EXPECT_EQ(last, number.LastPosition());
  EXPECT_EQ(f.matcher.SpanState().streetWord, 0);
  EXPECT_EQ(f.matcher.SpanState().streetStart, number.first);

  // The designator is now MAIN, two words before the hyphen, so the first call fails. In the
  // second call APT does follow it, but is no punctuation word. Both must leave the arguments and
  // the span state untouched.
  f.matcher.SpanState().designatorStart = f.Word("MAIN").first;
  f.matcher.SpanState().streetWord = 5;
  last = length = 1;
  EXPECT_FALSE(f.matcher.AdjustForSignWord(last, length, hyphen));
  EXPECT_FALSE(f.matcher.AdjustForSignWord(last, length, f.Word("APT")));
  EXPECT_EQ(last, 1);
  EXPECT_EQ(length, 1);
  EXPECT_EQ(f.matcher.SpanState().streetWord, 5);
}

TEST(NumberSignSpansTest, StreetWordRejections) {
  // The first rule needs everything at once: a last word, long and plain, letters before it that
  // are no unit word, and the street start. Each of the next three cases takes one of these away.
  // The last two concern a number after a level word.
  const struct {
    const char* name;
    std::string line, word;
    std::vector<std::pair<std::string, GivenEntry>> entries;
    bool atStreetStart, zipAtEnd;
    bool rejected;
  } cases[] = {
      {"a long plain last word after letters, at the street start", "OLD ELMWOODS", "ELMWOODS", {}, true, false, true},
      {"the same word elsewhere", "OLD ELMWOODS", "ELMWOODS", {}, false, false, false},
      {"a long last word after a unit word", "APT ELMWOODS", "ELMWOODS", {{"APT", {{2, 'N', 8}}}}, true, false,
       false},
      {"a word that is not last", "OLD ELMWOODS", "OLD", {}, true, false, false},
      {"five characters read as the ZIP Code after a level word", "FL 62701", "62701", {{"FL", {{10, 'N', 1}}}},
       false, true, true},
      {"five characters without the ZIP Code there", "FL 62701", "62701", {{"FL", {{10, 'N', 1}}}}, false, false,
       false},
  };
  for (const auto& c : cases) {
    StreetSpanFixture f({c.line});
    for (const auto& [text, entry] : c.entries) f.Give(text, {entry});
    const WordAlternative& w = f.Word(c.word);
    // 77 is no position on these short lines, so the word does not count as the street start.
    f.matcher.SpanState().streetStart = c.atStreetStart ? w.first : 77;
    f.workspace->wordGroup = 0;
    // In "FL 62701" the number covers positions 4 to 0, so 4 is its first digit in reading order,
    // and 9 lies off the line.
    f.afbuf->zip_position = c.zipAtEnd ? 4 : 9;
    EXPECT_EQ(f.matcher.RejectsStreetWord(w, 0, 0), c.rejected) << c.name;
  }
}

TEST(NumberSignSpansTest, SpanRejectionsBeforeADesignator) {
  // The value of the word before decides: 17 before OF or a letters word, 19 on a four-letter word
  // before the last word, 21 before a directional. The value-17 rule still rejects when the group
  // passed is another one.
  const struct {
    const char* name;
    std::string line, word;
    std::vector<std::pair<std::string, GivenEntry>> entries;
    int group;
    bool rejected, cleared;
  } cases[] = {
      {"a word ending in OF after a value-17 word", "HALL OF FAME", "OF", {{"HALL", {{0, 'N', 17}}}}, 0, true, false},
      {"a letters word after a value-17 word in another group", "HALL OF FAME", "OF", {{"HALL", {{0, 'N', 17}}}}, 1,
       true, false},
      {"last word after a four-letter value-19 word, same group", "UNIT ABC", "ABC", {{"UNIT", {{2, 'N', 19}}}}, 0,
       true, true},
      {"a directional after a value-21 word", "BLDG N", "N", {{"BLDG", {{2, 'N', 21}}}, {"N", {{1, 1, 2}}}}, 0,
       true, false},
      {"plain words", "MAIN ST", "ST", {}, 0, false, false},
  };
  for (const auto& c : cases) {
    StreetSpanFixture f({c.line});
    for (const auto& [text, entry] : c.entries) f.Give(text, {entry});
    StreetSpanState& w = f.matcher.SpanState();
    // All three start at 5 so that a clearing shows as 0.
    w.designatorStart = w.streetStart = w.designatorActive = 5;
    const int n = f.Table().groups[0].wordCount;
    EXPECT_EQ(f.matcher.RejectsSpan(f.Word(c.word), n, c.group, 0), c.rejected) << c.name;
    // Rejecting and clearing are separate: only the value-19 case also gives up the designator,
    // and the other rejections leave it for the steps that follow.
    EXPECT_EQ(w.designatorStart, c.cleared ? 0 : 5) << c.name;
    EXPECT_EQ(w.designatorActive, c.cleared ? 0 : 5) << c.name;
  }
}

}  // namespace
