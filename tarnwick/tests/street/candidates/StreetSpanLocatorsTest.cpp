// The span locators of the street matching: the designator of a group, of a
// line with a street word and a unit designator, the level designator and
// the street name after it, the street word a number evaluation marks, and
// the copy and resets of the span state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "street/candidates/street_candidate_matcher.h"
#include "street_span_fixtures.h"

namespace {

using tarnwicktest::GivenEntry;
using tarnwicktest::StreetSpanFixture;

// Entries are written as class, subclass and value, with the match flag as an optional number
// after them. The rows show that a number sign counts without any lexicon entry while APT needs
// one, and that the same unit entry no longer counts once it is matched with flag 4 or 8.
TEST(StreetSpanLocatorsTest, DesignatorWordTests) {
  const struct {
    const char* name;
    std::string line, word;
    std::vector<GivenEntry> entries;
    bool designator;
  } cases[] = {
      {"a number sign", "MAIN # 4", "#", {}, true},
      {"a hyphen", "MAIN - 4", "-", {}, false},
      {"a unit word", "MAIN APT 4", "APT", {{{2, 'N', 8}}}, true},
      {"a unit word matched with flag 4", "MAIN APT 4", "APT", {{{2, 'N', 8}, 4}}, false},
      {"a unit word matched with flag 8", "MAIN APT 4", "APT", {{{2, 'N', 8}, 8}}, false},
      {"a directional of subclass 1", "MAIN N 4", "N", {{{1, 1, 3}}}, false},
      {"a two-letter directional of subclass 1", "MAIN NE 4", "NE", {{{1, 1, 3}}}, true},
      {"a suffix", "MAIN ST 4", "ST", {{{0, 'N', 3}}}, false},
      {"value 11 as the line's last two words", "MAIN STE 4", "STE", {{{2, 'N', 11}}}, true},
      {"value 11 before letters further up", "STE MAIN ST", "STE", {{{2, 'N', 11}}}, false},
      {"value 2 reading S before its last letter in five", "MAIN FRNST 4", "FRNST", {{{2, 'N', 2}}}, false},
      {"no entries", "MAIN APT 4", "APT", {}, false},
  };
  for (const auto& c : cases) {
    StreetSpanFixture f({c.line});
    // The entries are attached to the word inside its scanned line, because value 11 is judged by
    // place: STE counts in MAIN STE 4, where one word follows it, but not at the head of STE MAIN
    // ST.
    const WordAlternative& w = f.Give(c.word, c.entries);
    EXPECT_EQ(f.matcher.IsDesignatorWord(w, 0), c.designator) << c.name;
  }
}

// The result goes into the caller's copy, not into the matcher's own state. The street fields hold
// the word after the designator, so APT 4 gives the start of 4 as streetStart and the start of APT
// as designatorStart. With value 21 the length of the next word decides (AB passes, ABC does not);
// with value 17 its characters do (123 passes, ABC of the same length does not).
TEST(StreetSpanLocatorsTest, DesignatorOfAGroup) {
  const struct {
    const char* name;
    std::vector<std::string> lines;
    int group;
    std::vector<std::pair<std::string, GivenEntry>> entries;
    bool found;
    std::string street, designator;
  } cases[] = {
      {"one short word", {"MAIN ST", "4"}, 1, {}, true, "4", ""},
      {"one word of one letter", {"MAIN ST", "A"}, 1, {}, true, "A", ""},
      {"one word of five positions", {"MAIN ST", "ABCDE"}, 1, {}, false, "", ""},
      {"one word of two letters that is no designator", {"MAIN ST", "AB"}, 1, {}, false, "", ""},
      {"one number sign", {"MAIN ST", "#"}, 1, {}, true, "#", ""},
      {"a unit word first in a later line", {"MAIN ST", "APT 4"}, 1, {{"APT", {{2, 'N', 8}}}}, true, "4", "APT"},
      {"a value-21 word before a long word", {"MAIN ST", "BLDG ABC"}, 1, {{"BLDG", {{2, 'N', 21}}}}, false, "", ""},
      {"a value-21 word before a short word", {"MAIN ST", "BLDG AB"}, 1, {{"BLDG", {{2, 'N', 21}}}}, true, "AB",
       "BLDG"},
      {"a unit word in the first line", {"APT 4", "MAIN ST"}, 0, {{"APT", {{2, 'N', 8}}}}, false, "", ""},
      {"a value-17 word before a word of letters", {"MAIN ST", "HALL ABC"}, 1, {{"HALL", {{2, 'N', 17}}}}, false, "",
       ""},
      {"a value-17 word before a word of digits", {"MAIN ST", "HALL 123"}, 1, {{"HALL", {{2, 'N', 17}}}}, true, "123",
       "HALL"},
  };
  for (const auto& c : cases) {
    StreetSpanFixture f(c.lines);
    for (const auto& [text, entry] : c.entries) f.Give(text, {entry});
    StreetSpanCopy copy;
    // The 33 is a leftover to be overwritten: a line of one word has no separate designator, and
    // the search must then write 0 and not leave the field as it was.
    copy.designatorStart = 33;
    EXPECT_EQ(f.matcher.FindDesignatorInGroup(copy, c.group), c.found) << c.name;
    // A refused row names no words to look up, so what the copy holds after a refusal is left
    // untested.
    if (!c.found) continue;
    EXPECT_EQ(copy.group, c.group) << c.name;
    EXPECT_EQ(copy.designatorActive, 1) << c.name;
    EXPECT_EQ(copy.streetStart, f.Word(c.street).first) << c.name;
    EXPECT_EQ(copy.streetWord, f.Word(c.street).index) << c.name;
    EXPECT_EQ(copy.designatorStart, c.designator.empty() ? 0 : f.Word(c.designator).first) << c.name;
  }
}

// No word here gets a lexicon entry, so the line is accepted for its place and format alone.
// Formats 7 and 9 refuse it only while another line is being matched; the first row has format 9
// too and passes because wordGroup is the line itself.
TEST(StreetSpanLocatorsTest, TheSecondLineIsTakenWholeUnlessItsFormatsRefuse) {
  const struct {
    const char* name;
    int currentGroup, format;
    bool found;
  } cases[] = {
      {"the line being matched", 1, 9, true},
      {"another line of an ordinary format", 0, 3, true},
      {"another line of format 9", 0, 9, false},
      {"another line of format 7", 0, 7, false},
  };
  for (const auto& c : cases) {
    StreetSpanFixture f({"JOHN DOE", "OAK MAIN ST", "SPRINGFIELD IL 62701"});
    // With a format count of 1, the row's format is the only one the search can weigh for this
    // line.
    f.Table().groups[1].formatCount = 1;
    f.Table().groups[1].formats[0] = {c.format, 18};
    f.workspace->wordGroup = c.currentGroup;
    StreetSpanCopy copy;
    EXPECT_EQ(f.matcher.FindDesignatorInGroup(copy, 1), c.found) << c.name;
    if (c.found) {
      EXPECT_EQ(copy.group, 1) << c.name;
      EXPECT_EQ(copy.streetStart, f.Word("OAK").first) << c.name;
      // The span starts at OAK, word 0, but the word index is that of ST, the last word of the
      // line: 2, counting from 0.
      EXPECT_EQ(copy.streetWord, 2) << c.name;
    }
  }
}

// LocateDesignatorSpan takes a position in the text table and writes the matcher's own span state.
// Starting from the number or from the designator word leads to the same span: both 4 and APT in
// 12 MAIN ST APT 4 give street 4 and designator APT. When number and unit word are written
// together, both fields point into that one word.
TEST(StreetSpanLocatorsTest, DesignatorSpanOfAStreetLine) {
  const struct {
    const char* name;
    std::string line, at;
    std::vector<std::pair<std::string, GivenEntry>> entries;
    int active;
    std::string street, designator;
    bool entry;
  } cases[] = {
      {"a unit word before the last word", "12 MAIN ST APT 4", "4", {{"APT", {{2, 'N', 8}}}}, 1, "4", "APT", true},
      {"a number sign before the last word", "12 N MAIN ST # 4", "4", {}, 1, "4", "#", false},
      {"a unit word written with its number", "12 MAIN ST APT4", "APT4", {{"APT4", {{2, 'N', 8}, 4, 3}}}, 1, "APT4",
       "APT4", true},
      {"the designator word itself", "12 MAIN ST APT 4", "APT", {{"APT", {{2, 'N', 8}}}}, 1, "4", "APT", true},
      {"a reversed entry", "12 MAIN ST 4APT", "4APT", {{"4APT", {{2, 'I', 8}, 0, 3}}}, 1, "4APT", "", true},
      {"a BOX word names the word after it", "PO BOX 12", "BOX", {}, 1, "12", "", false},
      {"a class-19 word without a designator two words on", "12 MAIN ST MAILBOX 4", "MAILBOX",
       {{"MAILBOX", {{19, 'N', 1}}}}, 0, "", "", false},
  };
  for (const auto& c : cases) {
    // The street line stands second, so the expected group is 1 and cannot be mistaken for a plain
    // 0.
    StreetSpanFixture f({"JOHN DOE", c.line});
    for (const auto& [text, entry] : c.entries) f.Give(text, {entry});
    f.matcher.LocateDesignatorSpan(f.Word(c.at).first);
    const StreetSpanState& w = f.matcher.SpanState();
    EXPECT_EQ(w.designatorActive, c.active) << c.name;
    if (c.active == 0) continue;
    EXPECT_EQ(w.group, 1) << c.name;
    EXPECT_EQ(w.streetStart, f.Word(c.street).first) << c.name;
    EXPECT_EQ(w.streetWord, f.Word(c.street).index) << c.name;
    // In 4APT the designator begins inside the word, one position after the digit, which no word
    // lookup can return. Wrapping the literal in std::string makes this a comparison of text and
    // not of pointers.
    if (c.name == std::string("a reversed entry")) {
      EXPECT_EQ(w.designatorStart, f.Word("4APT").first + 1) << c.name;
    } else if (!c.designator.empty()) {
      EXPECT_EQ(w.designatorStart, f.Word(c.designator).first) << c.name;
    }
    // Started from the number, the entry is that of the designator word before it; started
    // elsewhere, it is that of the starting word itself. A number sign and BOX have no entries
    // here and leave 0.
    EXPECT_EQ(w.designatorEntry, c.entry ? f.Word(c.at == "4" ? c.designator : c.at).lexiconFirst : 0) << c.name;
  }
}

// The line is the same in both rounds and only the mailbox record in the workspace differs. With
// the record, the search steps over PMB and its number 5 to the sign; without it, PMB itself
// serves as designator word and as street start.
TEST(StreetSpanLocatorsTest, TheMailboxWordHandsTheDesignatorToTheSignTwoWordsOn) {
  for (const bool recorded : {true, false}) {
    StreetSpanFixture f({"JOHN DOE", "12 MAIN ST PMB 5 # 4"});
    const WordAlternative& mailbox = f.Word("PMB");
    if (recorded) {
      f.workspace->mailboxStart = mailbox.first;
      f.workspace->mailboxLength = mailbox.length;
      f.workspace->mailboxWord = mailbox.index;
    }
    f.matcher.LocateDesignatorSpan(mailbox.first);
    const StreetSpanState& w = f.matcher.SpanState();
    EXPECT_EQ(w.designatorActive, 1) << recorded;
    EXPECT_EQ(w.group, 1) << recorded;
    // Counting from 0, PMB is word 3 and the sign is word 5 of the line.
    EXPECT_EQ(w.designatorWord, recorded ? f.Word("#").index : mailbox.index) << recorded;
    EXPECT_EQ(w.streetStart, recorded ? f.Word("4").first : mailbox.first) << recorded;
  }
}

TEST(StreetSpanLocatorsTest, BuildingWordSetsTheBuildingMark) {
  StreetSpanFixture f({"JOHN DOE", "12 MAIN ST BLD 4"});
  // Class 2 with subclass 4 is the combination that IsBuildingDesignator accepts for the text BLD.
  f.Give("BLD", {{{2, 4, 21}}});
  f.matcher.LocateDesignatorSpan(f.Word("BLD").first);
  EXPECT_EQ(f.workspace->buildingFlag, 1);
  EXPECT_EQ(f.matcher.SpanState().designatorStart, f.Word("BLD").first);
  // The mark lives in the workspace and not in the span state, so it is the workspace's reset that
  // keeps it from reaching the next lookup.
  f.workspace->ResetForLookup();
  EXPECT_EQ(f.workspace->buildingFlag, 0);
}

// LocateStreetNameSpan fills the level fields of the span state from the position of the level
// word. CONCOURSE is the special row: it leaves no active level, yet the state remembers in its
// own flag that the word was seen.
TEST(StreetSpanLocatorsTest, LevelWordAndTheStreetNameAfterIt) {
  const struct {
    const char* name;
    std::string line, level;
    std::vector<std::pair<std::string, GivenEntry>> entries;
    int active, concourse;
    int nextStart;  // offset from the named word's first position, or -1 for 0
    std::string next;
  } cases[] = {
      {"a level word between street and number", "100 FIRST AVE FL 2", "FL",
       {{"FL", {{10, 'N', 1}}}, {"AVE", {{0, 'N', 3}}}}, 1, 0, -1, ""},
      {"a level word after a word of class 12", "ONE FL MAIN", "FL", {{"FL", {{10, 'N', 1}}}, {"ONE", {{12, 'N', 1}}}},
       1, 0, 2, "ONE"},
      {"CONCOURSE is dropped", "12 CONCOURSE", "CONCOURSE", {{"CONCOURSE", {{10, 'N', 3}}}}, 0, 1, -1, ""},
      {"no level word", "12 MAIN ST", "ST", {{"ST", {{0, 'N', 3}}}}, 0, 0, -1, ""},
  };
  for (const auto& c : cases) {
    StreetSpanFixture f({"JOHN DOE", c.line});
    for (const auto& [text, entry] : c.entries) f.Give(text, {entry});
    const WordAlternative& level = f.Word(c.level);
    f.matcher.LocateStreetNameSpan(level.first);
    const StreetSpanState& w = f.matcher.SpanState();
    // The group is recorded even in the rows that end without an active level, so levelGroup alone
    // does not tell that a level was found.
    EXPECT_EQ(w.levelGroup, 1) << c.name;
    EXPECT_EQ(w.levelActive, c.active) << c.name;
    EXPECT_EQ(w.concourse, c.concourse) << c.name;
    EXPECT_EQ(w.levelStart, c.active != 0 ? level.first : 0) << c.name;
    // For ONE FL MAIN the expected offset of 2 lands on the last letter of ONE, the word before
    // the level word, and not on MAIN after it.
    EXPECT_EQ(w.levelNextStart, c.nextStart < 0 ? 0 : f.Word(c.next).first + c.nextStart) << c.name;
  }
}

// Here streetWord stays 0 although 4 is word 2 of the line, unlike LocateDesignatorSpan, which
// stores the number's own index. Code that reads the state after this call has to find the number
// through streetStart.
TEST(StreetSpanLocatorsTest, NumberWordMarksTheStreetWordOnce) {
  StreetSpanFixture f({"MAIN APT 4"});
  f.Give("APT", {{{2, 'N', 8}}});
  f.matcher.MarkDesignatorFromWord(f.Word("4"));
  StreetSpanState& w = f.matcher.SpanState();
  EXPECT_EQ(w.designatorActive, 1);
  EXPECT_EQ(w.group, 0);
  EXPECT_EQ(w.streetWord, 0);
  EXPECT_EQ(w.designatorWord, 1);
  EXPECT_EQ(w.streetStart, f.Word("4").first);
  EXPECT_EQ(w.designatorStart, f.Word("APT").first);
  EXPECT_EQ(w.designatorEntry, f.Word("APT").lexiconFirst);
  // The state is held by reference, so the second call, now from the designator word, is seen in
  // the same object; it must not move streetWord.
  f.matcher.MarkDesignatorFromWord(f.Word("APT"));
  EXPECT_EQ(w.streetWord, 0);
}

TEST(StreetSpanLocatorsTest, CopyAndResetsOfTheSpanState) {
  StreetSpanFixture f({"MAIN ST"});
  StreetSpanState& w = f.matcher.SpanState();
  // The fields get the distinct values 1 to 15, so a copy that swaps two of them cannot pass
  // unnoticed.
  int value = 1;
  for (std::int32_t* m : {&w.designatorActive, &w.group, &w.streetWord, &w.streetStart, &w.designatorEntry,
                          &w.designatorStart, &w.designatorWord, &w.levelActive, &w.levelGroup, &w.levelNextWord,
                          &w.levelNextStart, &w.levelEntry, &w.levelWord, &w.levelStart, &w.concourse}) {
    *m = value++;
  }
  // This is the copy that ClearSpanCopy works on without being handed it, which is why the checks
  // after that call read the same reference.
  StreetSpanCopy& copy = f.bfbuf->span_state;
  // The last group tried has no counterpart in the span state, so 44 has to survive the copying.
  copy.lastGroupTried = 44;
  f.matcher.CopySpanState(copy);
  const std::vector<int> copied = {copy.designatorActive, copy.group,        copy.streetWord,     copy.streetStart,
                                   copy.designatorStart,  copy.designatorWord, copy.designatorEntry, copy.levelActive,
                                   copy.levelGroup,       copy.levelNextWord, copy.levelNextStart, copy.levelStart,
                                   copy.levelWord,        copy.levelEntry,    copy.lastGroupTried};
  // The copy is listed in an order other than the one of the numbering: designatorEntry (5) comes
  // after designatorWord (7), and the last three level fields run 14, 13, 12.
  EXPECT_EQ(copied, (std::vector<int>{1, 2, 3, 4, 6, 7, 5, 8, 9, 10, 11, 14, 13, 12, 44}));

  // Clearing is partial. The group and levelStart keep their old values 2 and 14, so an empty copy
  // is recognised by its active marks and not by those fields.
  f.matcher.ClearSpanCopy();
  EXPECT_EQ(copy.designatorActive, 0);
  EXPECT_EQ(copy.streetWord, 0);
  EXPECT_EQ(copy.streetStart, 0);
  EXPECT_EQ(copy.levelActive, 0);
  // Groups count from 0, so only a negative number can say that none has been tried.
  EXPECT_EQ(copy.lastGroupTried, -1);
  EXPECT_EQ(copy.group, 2);
  EXPECT_EQ(copy.levelStart, 14);
}

// The fields are first given values that differ from their reset state, so a field the reset
// forgets shows up. The level search flag is the exception the test pins down: it must outlive the
// reset.
TEST(StreetSpanLocatorsTest, ResetForLookupClearsTheMatcherButTheLevelSearchFlag) {
  StreetSpanFixture f({"MAIN ST"});
  StreetCandidateMatcher& m = f.matcher;
  m.choices.resize(2);
  m.spareChoices.resize(1);
  m.unmatchedChoices.resize(1);
  m.numberSigns->count = 3;
  m.extendedByRecord = m.stopFilter = m.designatorMark = m.choiceMade = m.hyphenFlag = 1;
  m.choiceMatched = m.sameTextFlag = m.simpleRecordAdded = m.levelSearchFlag = 1;
  m.matchCount = m.formCode = m.sameTextFirst = m.sameTextSecond = m.otherFirst = m.recordCount = 9;
  m.pairLength = m.secondLength = 4;
  m.ResetForLookup();
  EXPECT_TRUE(m.choices.empty() && m.spareChoices.empty() && m.unmatchedChoices.empty());
  EXPECT_EQ(m.numberSigns->count, 0);
  // These flags were all set to 1, so a single one left standing makes the sum differ from 0.
  EXPECT_EQ(m.extendedByRecord + m.stopFilter + m.designatorMark + m.choiceMade + m.hyphenFlag + m.choiceMatched +
                m.sameTextFlag + m.simpleRecordAdded,
            0);
  EXPECT_EQ(m.matchCount + m.formCode + m.sameTextFirst + m.sameTextSecond + m.otherFirst + m.recordCount, 0);
  // The two lengths go back to -1 and not to 0, which keeps an unset length apart from a length of
  // 0.
  EXPECT_EQ(m.pairLength, -1);
  EXPECT_EQ(m.secondLength, -1);
  EXPECT_EQ(m.levelSearchFlag, 1);
}

}  // namespace
