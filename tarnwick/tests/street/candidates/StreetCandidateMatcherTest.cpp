// The street candidate matcher's list operations and record builders.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "lookup/input_text_table.h"
#include "lookup/lookup_options.h"
#include "lookup/word_lexicon.h"
#include "lookup/zip5.h"
#include "lookup_fixtures.h"
#include "street/candidates/street_candidate_matcher.h"

namespace {

// All nine collaborators are null, so this matcher suits operations that work on its own lists and
// fields. The number-sign record exists even so: tests below write through numberSigns on such a
// matcher. A test that needs lexicon entries has to build its own matcher with that argument
// filled.
StreetCandidateMatcher NewCandidateMatcher() {
  return StreetCandidateMatcher(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}

// Sets just the text, position and two kind flags. The length is not derived from the text, and
// the second and third texts stay at their defaults, so a test that depends on any of these must
// assign them itself.
StreetChoice MatcherChoice(std::string text, std::int32_t start = 0, std::uint8_t composite = 0, std::uint8_t exactOnly = 0) {
  StreetChoice c;
  c.text = std::move(text);
  c.start = start;
  c.composite = composite;
  c.exactOnly = exactOnly;
  return c;
}

// Each name copy is capped at the size of its field and writes no terminator, so a name as long as
// the field fills it to the last byte. The length is passed separately and is not checked against
// the text.
DecodedStreetRecord MatcherRecord(const char* first, const char* second, std::int32_t length, std::int32_t count = 0) {
  DecodedStreetRecord r;
  std::memcpy(r.firstName, first, std::min<std::size_t>(std::strlen(first), sizeof r.firstName));
  std::memcpy(r.secondName, second, std::min<std::size_t>(std::strlen(second), sizeof r.secondName));
  r.length = length;
  r.count = count;
  return r;
}

// Keeps the list order, so comparing its result checks the sequence of the choices as well as
// which ones are left.
std::vector<std::string> MatcherTexts(const std::vector<StreetChoice>& list) {
  std::vector<std::string> out;
  for (const auto& c : list) out.push_back(c.text);
  return out;
}

// The two lengths start at -1, which keeps "not set" apart from a real length of 0; the codes and
// flags start at 0.
TEST(StreetCandidateMatcherTest, ConstructedMatcherIsEmptyWithUnsetLengths) {
  const auto m = NewCandidateMatcher();
  EXPECT_TRUE(m.choices.empty());
  EXPECT_TRUE(m.spareChoices.empty());
  EXPECT_TRUE(m.unmatchedChoices.empty());
  EXPECT_EQ(m.pairLength, -1);
  EXPECT_EQ(m.secondLength, -1);
  EXPECT_EQ(m.formCode, 0);
  EXPECT_EQ(m.levelSearchFlag, 0);
}

// Addresses are compared, not contents: the matcher must share the engine's own instances, since a
// copy would miss what the engine later changes in them.
TEST(StreetCandidateMatcherTest, EngineMatcherWorksOnTheEnginesOwnParts) {
  ZIP5 engine;
  const StreetCandidateMatcher& m = engine.CandidateMatcher();
  EXPECT_EQ(m.engine, &engine);
  EXPECT_EQ(m.bfbuf, &engine.Bfbuf());
  EXPECT_EQ(m.table, &engine.TextTable());
  EXPECT_EQ(m.lexicon, &engine.Lexicon());
  EXPECT_EQ(m.afbuf, &engine.Afbuf());
  EXPECT_EQ(m.binaryWorkspace, &engine.BinaryWorkspace());
  EXPECT_EQ(m.formatAnalyzer, &engine.FormatAnalysis());
  EXPECT_EQ(m.lineAnalyzer, &engine.LineDesignators());
  EXPECT_TRUE(m.choices.empty());
}

TEST(StreetCandidateMatcherTest, ClearCandidatesEmptiesListAndMatchedMark) {
  auto m = NewCandidateMatcher();
  m.choices = {MatcherChoice("MAIN")};
  m.choiceMatched = 1;
  m.ClearCandidates();
  EXPECT_TRUE(m.choices.empty());
  EXPECT_EQ(m.choiceMatched, 0);
}

// The marks 7 and 9 are planted so that a visit would show. The exact-only OAK matches first and
// ends the walk, so the second OAK keeps 7 although its text is equal, ELM keeps 9, and the match
// count is 1 rather than 2.
TEST(StreetCandidateMatcherTest, ExactOnlyChoiceThatMatchesEndsTheFilterWalk) {
  auto m = NewCandidateMatcher();
  m.choices = {MatcherChoice("OAK", 3, 0, 1), MatcherChoice("OAK", 5), MatcherChoice("ELM", 7)};
  m.choices[1].matched = 7;
  m.choices[2].matched = 9;
  std::int32_t changed = 0;
  m.FilterChoicesByText("OAK", changed, false);
  ASSERT_EQ(m.choices.size(), 3u);
  EXPECT_EQ(m.choices[0].matched, 1);
  EXPECT_EQ(m.choices[1].matched, 7);
  EXPECT_EQ(m.choices[2].matched, 9);
  EXPECT_EQ(m.matchCount, 1);
  EXPECT_TRUE(m.unmatchedChoices.empty());
  EXPECT_EQ(changed, 0);
}

TEST(StreetCandidateMatcherTest, FilterByTextHandlesEachKindOfChoice) {
  auto m = NewCandidateMatcher();
  m.choices = {MatcherChoice("ELM", 2, 0, 1),  MatcherChoice("OAK", 4), MatcherChoice("PINE", 6), MatcherChoice("MAIN ST", 9, 1),
               MatcherChoice("OAK", 11, 1)};
  std::int32_t changed = 0;
  m.FilterChoicesByText("OAK", changed, false);
  // The exact-only ELM is removed but counted; OAK matches; PINE stays and is
  // copied as unmatched; the composite MAIN ST is not shortened (no OAK in it)
  // but loses its blanks and is moved back.
  EXPECT_EQ(MatcherTexts(m.choices), (std::vector<std::string>{"OAK", "PINE", "MAINST", "OAK"}));
  // The removed ELM adds one to the two OAK matches. The composite OAK equals the key as a whole,
  // so it counts as a match and is not shortened.
  EXPECT_EQ(m.matchCount, 3);
  EXPECT_EQ(m.choices[0].matched, 1);
  EXPECT_EQ(m.choices[3].matched, 1);
  // MAINST did not match either, yet it is absent here: a composite choice that was rewritten is
  // not copied to the unmatched list.
  EXPECT_EQ(MatcherTexts(m.unmatchedChoices), (std::vector<std::string>{"PINE"}));
  EXPECT_EQ(m.choices[2].start, 9 - 5);
  EXPECT_EQ(changed, 1);
}

// Taking "ST" out of "MAIN ST" and then the blank leaves "MAIN", and the start moves from 20 to
// 16. With dropUnmatched the same choice is removed instead and the changed flag stays 0.
// Containing the key is not a match, so the match count is 0 in both rows.
TEST(StreetCandidateMatcherTest, CompositeChoiceLosesTheKeyTextAndItsBlanks) {
  const struct {
    const char* name;
    bool dropUnmatched;
    std::vector<std::string> texts;
    std::int32_t start, changed;
  } cases[] = {
      {"shortened", false, {"MAIN"}, 20 - 4, 1},
      {"dropped", true, {}, 0, 0},
  };
  for (const auto& c : cases) {
    auto m = NewCandidateMatcher();
    m.choices = {MatcherChoice("MAIN ST", 20, 1)};
    std::int32_t changed = 0;
    m.FilterChoicesByText("ST", changed, c.dropUnmatched);
    EXPECT_EQ(MatcherTexts(m.choices), c.texts) << c.name;
    // The dropped row leaves an empty list, where choices[0] would be out of range.
    if (!m.choices.empty()) {
      EXPECT_EQ(m.choices[0].start, c.start) << c.name;
    }
    EXPECT_EQ(changed, c.changed) << c.name;
    EXPECT_EQ(m.matchCount, 0) << c.name;
  }
}

// ELM is exact-only and differs from the key, so a running filter would remove it; with stopFilter
// set it stays, even though dropUnmatched is on. The unmatched list and the match count of an
// earlier call are still cleared, so a caller does not read old results.
TEST(StreetCandidateMatcherTest, StoppedFilterOnlyResetsItsCounts) {
  auto m = NewCandidateMatcher();
  m.choices = {MatcherChoice("ELM", 2, 0, 1)};
  m.unmatchedChoices = {MatcherChoice("OLD")};
  m.matchCount = 4;
  m.stopFilter = 1;
  std::int32_t changed = 0;
  m.FilterChoicesByText("OAK", changed, true);
  EXPECT_EQ(m.choices.size(), 1u);
  EXPECT_TRUE(m.unmatchedChoices.empty());
  EXPECT_EQ(m.matchCount, 0);
}

TEST(StreetCandidateMatcherTest, RemovalsBySpanLengthAndOrigin) {
  auto m = NewCandidateMatcher();
  m.choices = {MatcherChoice("A", 0), MatcherChoice("B", 4), MatcherChoice("C", 5), MatcherChoice("D", 7), MatcherChoice("E", 8)};
  // The second argument is a distance, not a count: starts from 4 through 4 + 3 = 7 go, both ends
  // included. D at 7 is therefore removed and E at 8 stays.
  m.RemoveChoicesInRange(4, 3);
  EXPECT_EQ(MatcherTexts(m.choices), (std::vector<std::string>{"A", "E"}));

  m.choices = {MatcherChoice("SHORT"), MatcherChoice("LONG"), MatcherChoice("TEN")};
  // Lengths 10 and 11 sit on either side of the limit: a choice of length 10 is kept and one of 11
  // is removed.
  m.choices[0].length = 10;
  m.choices[1].length = 11;
  m.choices[2].fromRecord = 1;
  m.RemoveLongChoices();
  EXPECT_EQ(MatcherTexts(m.choices), (std::vector<std::string>{"SHORT", "TEN"}));
  // Selects by the fromRecord mark alone; TEN survived the length removal and goes now.
  m.RemoveRecordChoices();
  EXPECT_EQ(MatcherTexts(m.choices), (std::vector<std::string>{"SHORT"}));
}

TEST(StreetCandidateMatcherTest, RecordExtendsEveryChoiceThatIsNotItsName) {
  auto m = NewCandidateMatcher();
  m.designatorMark = 1;
  const auto record = MatcherRecord("MAIN", "NIAM", 4);
  // With no choice to extend, the record adds nothing and extendedByRecord stays 0. It does not
  // become a choice of its own here, unlike in AddRecordCandidateSimple.
  m.AddRecordCandidate(record);
  EXPECT_TRUE(m.choices.empty());
  EXPECT_EQ(m.extendedByRecord, 0);

  // MAIN equals the record's first name and is passed over, while N is extended. The originals
  // stay in place and the new choice is appended, without being extended again in the same call.
  m.choices = {MatcherChoice("MAIN", 3), MatcherChoice("N", 6)};
  m.choices[1].secondText = "n";
  m.choices[1].thirdText = "\x01";
  m.choices[1].length = 1;
  m.choices[1].wordGroup = 2;
  m.choices[1].composite = 1;
  m.AddRecordCandidate(record);
  ASSERT_EQ(m.choices.size(), 3u);
  // The first and second names are appended to the matching texts, "N" + "MAIN" and "n" + "NIAM",
  // while the third text is carried over unchanged. The length is the sum 1 + 4 = 5. The word
  // group comes from the source choice, but its start of 6 and its composite mark do not.
  const StreetChoice& made = m.choices[2];
  EXPECT_EQ(made.text, "NMAIN");
  EXPECT_EQ(made.secondText, "nNIAM");
  EXPECT_EQ(made.thirdText, "\x01");
  EXPECT_EQ(made.length, 5);
  EXPECT_EQ(made.start, 0);
  EXPECT_EQ(made.wordGroup, 2);
  EXPECT_EQ(made.composite, 0);
  EXPECT_EQ(made.fromRecord, 1);
  EXPECT_EQ(made.designatorMark, 1);
  EXPECT_EQ(m.extendedByRecord, 1);
}

TEST(StreetCandidateMatcherTest, RecordAloneMakesACompositeChoiceOfNoGroup) {
  auto m = NewCandidateMatcher();
  m.designatorMark = 1;
  // A name that fills all 40 characters is taken whole, without a terminator.
  const std::string full(40, 'Q');
  // Works on an empty list, and the record's count of 6 is kept in recordCount.
  m.AddRecordCandidateSimple(MatcherRecord(full.c_str(), "OAK", 40, 6));
  ASSERT_EQ(m.choices.size(), 1u);
  EXPECT_EQ(m.choices[0].text, full);
  EXPECT_EQ(m.choices[0].secondText, "OAK");
  EXPECT_EQ(m.choices[0].length, 40);
  EXPECT_EQ(m.choices[0].composite, 1);
  // Although made from a record, the choice carries no fromRecord mark, so RemoveRecordChoices
  // would leave it. The matcher's designatorMark of 1 is not passed on either.
  EXPECT_EQ(m.choices[0].fromRecord, 0);
  EXPECT_EQ(m.choices[0].designatorMark, 0);
  EXPECT_EQ(m.choices[0].wordGroup, -1);
  EXPECT_EQ(m.simpleRecordAdded, 1);
  EXPECT_EQ(m.recordCount, 6);
}

// The preferred choice is the first one that is neither composite nor marked as not preferable,
// and a lone composite choice is still returned as a fallback. The other method goes by place
// alone: the second choice if there is one, else the first.
TEST(StreetCandidateMatcherTest, PreferredAndSecondChoice) {
  const struct {
    const char* name;
    std::vector<StreetChoice> list;
    std::string preferred, secondOrFirst;
  } cases[] = {
      {"one composite choice", {MatcherChoice("A", 0, 1)}, "A", "A"},
      {"first plain and preferable", {MatcherChoice("A"), MatcherChoice("B")}, "A", "B"},
      {"first composite", {MatcherChoice("A", 0, 1), MatcherChoice("B")}, "B", "B"},
  };
  for (const auto& c : cases) {
    auto m = NewCandidateMatcher();
    m.choices = c.list;
    EXPECT_EQ(m.PreferredChoice().text, c.preferred) << c.name;
    EXPECT_EQ(m.SecondOrFirstChoice().text, c.secondOrFirst) << c.name;
  }
  auto m = NewCandidateMatcher();
  m.choices = {MatcherChoice("A"), MatcherChoice("B")};
  // A plain choice is passed over as well once its preferable mark is cleared, so B is preferred
  // although A comes first.
  m.choices[0].preferable = 0;
  EXPECT_EQ(m.PreferredChoice().text, "B");
}

// In these bytes 0x80 marks the first byte of a run and 0x40 the last, and the whole run takes one
// position: two positions of "A", run, "B" give four bytes. After 38 plain bytes the three-byte
// run would reach 41, so it is left out whole and the walk ends there; the B behind it is not
// taken although it would fit.
TEST(StreetCandidateMatcherTest, TextOfPositionsTakesRunsWholeAndStaysWithin40Bytes) {
  const std::string run = "\x81\x02\x43";  // one position of three readings
  const std::string thirtyEight(38, 'A');
  const struct {
    const char* name;
    std::string bytes;
    std::int32_t start, count;
    std::string expected;
  } cases[] = {
      {"plain positions", "ABCDE", 1, 3, "BCD"},
      {"a run counts as one position", "A" + run + "B", 0, 2, "A" + run},
      {"stops at the end of the bytes", "AB", 1, 5, "B"},
      {"a run left open ends with the bytes", "A\x81\x02", 0, 3, "A\x81\x02"},
      {"start beyond the bytes", "AB", 4, 2, ""},
      {"a run that would pass 40 bytes is left out", thirtyEight + run + "B", 0, 40, thirtyEight},
      {"40 plain bytes at most", std::string(50, 'C'), 0, 45, std::string(40, 'C')},
      {"negative start", "AB", -1, 2, ""},
  };
  for (const auto& c : cases) {
    const auto m = NewCandidateMatcher();
    EXPECT_EQ(m.TextOfPositions(c.start, c.count, c.bytes), c.expected) << c.name;
  }
  // The same call on an empty list would give "AB"; a choice already in the list makes the method
  // return an empty text.
  auto m = NewCandidateMatcher();
  m.choices = {MatcherChoice("X")};
  EXPECT_EQ(m.TextOfPositions(0, 2, "AB"), "");
}

TEST(StreetCandidateMatcherTest, CombinedChoiceOfSecondAndPreferredGoesFirst) {
  auto m = NewCandidateMatcher();
  m.designatorMark = 1;
  m.numberSigns->wordGroup = 3;
  m.numberSigns->paired = 1;
  // The paired mark alone is not enough: without choices nothing is built, and combined stays 0.
  m.CombineLeadingChoices();
  EXPECT_TRUE(m.choices.empty());
  EXPECT_EQ(m.numberSigns->combined, 0);

  // The first choice is composite, so the second is also the preferred one.
  m.choices = {MatcherChoice("N", 8, 1), MatcherChoice("OAK", 5)};
  m.choices[1].secondText = "0AK";
  m.choices[1].thirdText = "abc";
  m.choices[1].length = 3;
  m.CombineLeadingChoices();
  ASSERT_EQ(m.choices.size(), 3u);
  // All three texts are doubled because OAK serves as both parts, and the length is 3 + 3 = 6.
  // Word group and paired mark come from the number-sign record, not from the source choices. The
  // result is exact-only and stands at the front, so a later filter walk meets it first.
  const StreetChoice& made = m.choices[0];
  EXPECT_EQ(made.text, "OAKOAK");
  EXPECT_EQ(made.secondText, "0AK0AK");
  EXPECT_EQ(made.thirdText, "abcabc");
  EXPECT_EQ(made.length, 6);
  EXPECT_EQ(made.start, 0);
  EXPECT_EQ(made.wordGroup, 3);
  EXPECT_EQ(made.pairedSigns, 1);
  EXPECT_EQ(made.exactOnly, 1);
  EXPECT_EQ(made.composite, 0);
  EXPECT_EQ(made.designatorMark, 1);
  EXPECT_EQ(m.numberSigns->combined, 1);
  EXPECT_EQ(MatcherTexts(m.choices), (std::vector<std::string>{"OAKOAK", "N", "OAK"}));
}

// Codes 1 to 9 give their digit, and 10 to 19 give theirs reversed, so 12 becomes "21". Codes 91
// to 99 give the code less 90, so 95 becomes "5". Code 100 gives "10", not reversed. The other
// codes tried, such as 0, 20, 90 and 101, give an empty text.
TEST(StreetCandidateMatcherTest, NumberWordGivesItsDigitsInReadingOrder) {
  const struct {
    int code;
    std::string text;
  } cases[] = {{1, "1"}, {9, "9"}, {10, "01"}, {12, "21"}, {19, "91"}, {20, ""}, {50, ""},
               {90, ""}, {91, "1"}, {95, "5"}, {99, "9"}, {100, "10"}, {101, ""}, {0, ""}};
  for (const auto& c : cases) {
    LexiconEntryList lexicon;
    // A filler entry of code 0 takes index 0, so the word's entry lies at index 1. Code that
    // ignored lexiconFirst would read the filler and produce an empty text.
    lexicon.Append(LexiconEntry{}, LexiconCode{0, 'N', 0});
    ASSERT_TRUE(lexicon.Append(LexiconEntry{}, LexiconCode{3, 'N', static_cast<std::uint8_t>(c.code)}));
    auto m = StreetCandidateMatcher(nullptr, nullptr, nullptr, &lexicon, nullptr, nullptr, nullptr, nullptr, nullptr);
    m.numberSigns->wordGroup = 2;
    m.numberSigns->paired = 1;
    m.designatorMark = 1;
    WordAlternative word;
    word.lexiconCount = 1;
    word.lexiconFirst = 1;
    word.first = 14;
    m.AddNumberWordChoices(word, 1, 0);
    // A choice is added even where the code has no digits; its text is then empty and its length
    // 0.
    ASSERT_EQ(m.choices.size(), 1u) << c.code;
    const StreetChoice& made = m.choices[0];
    EXPECT_EQ(made.text, c.text) << c.code;
    EXPECT_EQ(made.secondText, c.text) << c.code;
    EXPECT_EQ(made.length, static_cast<std::int32_t>(c.text.size())) << c.code;
    EXPECT_EQ(made.start, 14) << c.code;
    EXPECT_EQ(made.wordGroup, 2) << c.code;
    EXPECT_EQ(made.pairedSigns, 1) << c.code;
    // Composite and not preferable together keep this choice from being preferred while a plain
    // one is in the list.
    EXPECT_EQ(made.composite, 1) << c.code;
    EXPECT_EQ(made.preferable, 0) << c.code;
    EXPECT_EQ(made.designatorMark, 1) << c.code;
  }
}

TEST(StreetCandidateMatcherTest, NumberWordWithoutLexiconEntryGivesAnEmptyText) {
  LexiconEntryList lexicon;
  lexicon.Append(LexiconEntry{}, LexiconCode{3, 'N', 5});
  auto m = StreetCandidateMatcher(nullptr, nullptr, nullptr, &lexicon, nullptr, nullptr, nullptr, nullptr, nullptr);
  WordAlternative none;  // no entries
  WordAlternative outside;
  // The word claims an entry at index 7 while the list holds one, so the index has to be checked
  // against the list before it is read. Each of the two calls still adds a choice.
  outside.lexiconCount = 1;
  outside.lexiconFirst = 7;  // beyond the list's entries
  m.AddNumberWordChoices(none, 0, 1);
  m.AddNumberWordChoices(outside, 0, 1);
  EXPECT_EQ(MatcherTexts(m.choices), (std::vector<std::string>{"", ""}));
}

// The flags are the other way round from the runs in TextOfPositions: here 0x40 marks the first
// byte and 0x80 the last. 0xC5 carries both and is a complete run of one byte.
TEST(StreetCandidateMatcherTest, ShortReadingRunsOpenAndCloseWithinFiveBytes) {
  const struct {
    const char* name;
    std::vector<std::uint8_t> bytes;
    bool expected;
  } cases[] = {
      {"single byte without an opening flag", {0x05, 0x80}, false},
      {"run of one", {0xC5}, true},
      {"closed by the fifth byte", {0x45, 0x01, 0x02, 0x03, 0x84}, true},
      {"closed by the sixth byte", {0x45, 0x01, 0x02, 0x03, 0x04, 0x85}, false},
      {"closing byte beyond the bytes given", {0x45, 0x01}, false},
      {"nothing given", {}, false},
  };
  for (const auto& c : cases) {
    // An empty vector may return a null pointer from data(), so with a size of 0 the method must
    // answer without reading a byte.
    EXPECT_EQ(StreetCandidateMatcher::IsShortReadingRun(c.bytes.data(), c.bytes.size()), c.expected) << c.name;
  }
}

TEST(StreetCandidateMatcherTest, NumberSignRecordStartsAndResetsEmpty) {
  auto m = NewCandidateMatcher();
  EXPECT_EQ(m.numberSigns->count, 0);
  m.numberSigns->count = 3;
  // Slot 19 lies beyond the count of 3, so the test fails if the reset clears just the slots in
  // use.
  m.numberSigns->positions[19] = 7;
  m.numberSigns->extents[0] = 4;
  m.numberSigns->paired = 1;
  m.numberSigns->combined = 1;
  m.numberSigns->wordGroup = 5;
  m.ResetNumberSigns();
  EXPECT_EQ(m.numberSigns->count, 0);
  EXPECT_EQ(m.numberSigns->positions, (std::array<std::int32_t, NumberSignSpanRecord::kCapacity>{}));
  EXPECT_EQ(m.numberSigns->extents, (std::array<std::int32_t, NumberSignSpanRecord::kCapacity>{}));
  EXPECT_EQ(m.numberSigns->paired, 0);
  EXPECT_EQ(m.numberSigns->combined, 0);
  EXPECT_EQ(m.numberSigns->wordGroup, 0);
}

// The length counts bytes. The opening byte 0x81 of the marked text is at index 1, so length 2
// reaches it and length 1 does not. A zero byte ends the search early, and a length beyond the
// text must not lead to reading past its end.
TEST(StreetCandidateMatcherTest, SingleChoiceMarkerLooksForAnOpenedRunWithinItsLength) {
  tarnwicktest::SavedOptions saved;
  const std::string marked = std::string("A") + "\x81\x02\x43";
  const struct {
    const char* name;
    bool option38;
    std::vector<std::string> texts;
    std::int32_t length;
    bool expected;
  } cases[] = {
      {"opening byte within the length", false, {marked}, 2, true},
      {"opening byte beyond the length", false, {marked}, 1, false},
      {"opening byte after a zero byte", false, {std::string("A\0\x81\x42", 4)}, 4, false},
      {"length beyond the text", false, {"AB"}, 9, false},
      {"option 38 on", true, {marked}, 4, false},
      {"two choices", false, {marked, marked}, 4, false},
      {"no choice", false, {}, 0, false},
      {"a closing byte alone is no marker", false, {"A\xC1"}, 2, false},
  };
  for (const auto& c : cases) {
    // The options are global, so the option is written in both directions for each row. Were it
    // just switched on, the rows after "option 38 on" would give false because of the option and
    // no longer test their own condition.
    lookupOptions.Set(Option::kProfileNineRules, c.option38 ? 1 : 0);
    auto m = NewCandidateMatcher();
    for (const auto& text : c.texts) {
      m.choices.push_back(MatcherChoice(text));
      // The length is set apart from the text because several rows need the two to disagree.
      m.choices.back().length = c.length;
    }
    EXPECT_EQ(m.SingleCandidateHasMarker(), c.expected) << c.name;
  }
}

}  // namespace

namespace {

// Choices present when the removal is asked for go at the next removal;
// choices made after it stay.
TEST(StreetCandidateMatcherTest, MarkedChoicesAreRemovedAndLaterOnesKept) {
  auto m = NewCandidateMatcher();
  m.choices.resize(2);
  m.choices[0].text = "A";
  m.choices[1].text = "B";
  // Marking erases nothing yet; it raises the flag and notes which choices are present, so that
  // more can be added before the removal.
  m.MarkChoicesForRemoval();
  EXPECT_EQ(m.removalFlag, 1);
  m.choices.emplace_back();
  m.choices.back().text = "C";
  m.RemoveMarkedCandidates();
  ASSERT_EQ(m.choices.size(), 1u);
  EXPECT_EQ(m.choices[0].text, "C");
  // The flag is lowered again, so the request is used up by one removal.
  EXPECT_EQ(m.removalFlag, 0);
}

}  // namespace
