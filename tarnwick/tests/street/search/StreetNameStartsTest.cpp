// Where a street name may start: the start selection over scanned street
// lines whose words carry chosen lexicon entries, as one table of cases
// (candidates as word index, offset, kind; word 0 is the line's last word).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "lookup/lookup_result.h"
#include "street/candidates/street_candidate_matcher.h"
#include "street/search/street_name_start_stage.h"
#include "street/street_stage.h"
#include "street_start_fixture.h"

namespace {

using tarnwicktest::Candidate;
using tarnwicktest::StartEntry;
using tarnwicktest::ScopedOptions;
using tarnwicktest::StreetStartEngine;

// The street-name starts the street stage selects on the set-up's line.
int SelectStarts(StreetStartEngine& setUp) {
  return setUp.engine->Street().StreetNameStarts().SelectStreetNameStarts(setUp.input);
}

constexpr int kPartial = kLexiconFlagFour;

struct StartCase {
  const char* name;
  std::string line;
  std::vector<StartEntry> entries;
  std::map<Option, int> options;
  std::vector<Candidate> expected;
  int puertoRico = 0;
  int zip = 15201;
  int prefilled = 0;
};

std::string Show(const std::vector<Candidate>& list) {
  std::string text;
  for (const auto& [word, offset, kind] : list) {
    text += "(" + std::to_string(word) + "," + std::to_string(offset) + "," + std::to_string(kind) + ")";
  }
  return text;
}

TEST(StreetNameStartsTest, StartsFollowTheRulesOfEachWordAndTheFallbacks) {
  const StartCase cases[] = {
      // The street-number start: 92 - CT LAKEWOOD with six words gains the
      // fourth, third and first words; with seven the first is not added.
      {"92 start, six words",
       "ELM PARK LAKEWOOD CT - 92",
       {{2, 0, 20, 27}},
       {},
       {{5, 0, 0}, {3, 0, 0}, {2, 0, 1}, {0, 0, 0}}},
      {"92 start, seven words",
       "OAK ELM PARK LAKEWOOD CT - 92",
       {{2, 0, 20, 27}},
       {},
       {{6, 0, 0}, {3, 0, 0}, {2, 0, 1}}},
      // A category-19 word adds the word before it (marker or not, the
      // next test); the fallback over five words adds w2, w1 and w0.
      {"mailbox word PRV, option 38 on",
       "123 MAIN ST PRV 45",
       {{1, 19, 0, 1}},
       {{Option::kProfileNineRules, 1}},
       {{2, 0, 0}, {2, 0, 0}, {1, 0, 0}, {0, 0, 0}}},
      {"mailbox word PRV, option 38 off",
       "123 MAIN ST PRV 45",
       {{1, 19, 0, 1}},
       {{Option::kProfileNineRules, 0}},
       {{2, 0, 0}, {2, 0, 0}, {1, 0, 0}, {0, 0, 0}}},
      // Two suffix entries of the first word, the second scoring lower:
      // handled only in the ZIP Codes 70700 to 70799 (matched length 4,
      // detail 82).
      {"second entry passed over",
       "OAK ROAD",
       {{0, 0, 14, 5, 0, 0, 90}, {0, 0, 11, 82, 0, 4, 80}},
       {},
       {{0, 0, 1}, {0, 0, 1}}},
      {"second entry handled in 707xx",
       "OAK ROAD",
       {{0, 0, 14, 5, 0, 0, 90}, {0, 0, 11, 82, 0, 4, 80}},
       {},
       {{0, 0, 1}, {1, 0, 0}, {0, 0, 1}},
       0,
       70712},
      {"second entry of another length passed over in 707xx",
       "OAK ROAD",
       {{0, 0, 14, 5, 0, 0, 90}, {0, 0, 11, 82, 0, 3, 80}},
       {},
       {{0, 0, 1}, {0, 0, 1}},
       0,
       70712},
      // Directional letter joined to the street name.
      {"run-on directional", "MAIN STN", {}, {}, {{0, 0, 0}, {0, 1, 0}}},
      // Entries of categories 12, 13 and 15 only: the fallback alone.
      {"categories 12, 13, 15", "OAK HILL", {{0, 12, 0, 1}, {1, 13, 0, 1}, {1, 15, 0, 1}}, {}, {{0, 0, 0}}},
      // A category-19 first word adds nothing through the fallback: the
      // only start is the walk's, at the line's first word.
      {"mailbox word first", "PMB OAK", {{0, 19, 0, 1}}, {}, {{1, 0, 0}}},
      // One long word whose suffix entry is partial: a start after the
      // matched part (a partial entry gives no kind).
      {"one partial word", "BROOKSIDEWAY", {{0, 0, 20, 1, kPartial, 5}}, {}, {{0, 0, 0}, {0, 5, 0}}},
      // Partial suffix of subcategory 1 on a 5-position word followed by
      // two more words.
      {"partial subcategory 1",
       "OAK ELM HILLS",
       {{0, 0, 1, 7, kPartial, 4}},
       {},
       {{0, 0, 1}, {0, 4, 0}, {1, 0, 0}, {0, 0, 0}, {1, 0, 0}}},
      {"subcategory 14, detail 207", "OAK ROAD", {{0, 0, 14, 207}}, {}, {{0, 0, 1}, {0, 0, 1}}},
      // A one-position word between a mixed word and a street word before
      // a number: itself, one position into it, and the mixed word of kind
      // 6; of kind 9 only when its letter after the digits is a compass
      // letter.
      {"directional between kind 6 and kind 0", "12 MAIN N 5TH", {}, {}, {{1, 0, 0}, {1, 1, 0}, {0, 0, 0}}},
      {"directional before a kind-9 compass word", "12 MAIN N 5N", {}, {}, {{1, 0, 0}, {1, 1, 0}}},
      {"kind-9 word without a compass letter", "12 MAIN N 5T", {}, {}, {{1, 0, 0}, {0, 0, 0}}},
      // A unit designator: the street word before it, then the fallback's.
      {"designator word", "12 MAIN ST APT 4", {{1, 2, 0, 8}}, {}, {{2, 0, 0}, {3, 0, 0}, {2, 0, 0}}},
      // Two suffix words: option 29 adds the second, which stands before
      // the line's suffix and so starts the name as a plain word.
      {"two suffix words, option 29",
       "MAIN ST",
       {{0, 0, 20, 1}, {1, 0, 20, 1}},
       {{Option::kWordSpanPenalties, 1}},
       {{0, 0, 1}, {1, 0, 0}}},
      {"two suffix words", "MAIN ST", {{0, 0, 20, 1}, {1, 0, 20, 1}}, {{Option::kWordSpanPenalties, 0}}, {{0, 0, 1}}},
      // Five words, a designator second and a directional third: w1 is
      // added by the fallback unless its first level entry lacks flag 8.
      {"five words, designator without a level entry",
       "OAK ELM N APT 5",
       {{1, 2, 0, 0}, {2, 1, 0, 3}},
       {},
       {{2, 0, 2}, {3, 0, 0}, {1, 0, 0}, {3, 0, 0}, {2, 0, 2}}},
      {"five words, designator with a level entry of flag 8",
       "OAK ELM N APT 5",
       {{1, 2, 0, 0}, {1, 10, 0, 0, kLexiconFlagEight}, {2, 1, 0, 3}},
       {},
       {{2, 0, 2}, {3, 0, 0}, {1, 0, 0}, {3, 0, 0}, {2, 0, 2}}},
      {"five words, designator with a level entry without flag 8",
       "OAK ELM N APT 5",
       {{1, 2, 0, 0}, {1, 10, 0, 0}, {2, 1, 0, 3}},
       {},
       {{2, 0, 2}, {3, 0, 0}, {3, 0, 0}, {2, 0, 2}}},
      // Five words, option 26, Puerto Rico: w5 lies past the group's last
      // word and gains nothing.
      {"w5 past the last word",
       "ELM OAK N PARK 12",
       {{2, 1, 0, 3}},
       {{Option::kStreetMatchRules, 1}},
       {{4, 0, 0}, {4, 0, 0}, {3, 0, 0}, {2, 0, 2}, {0, 0, 0}},
       1},
  };
  for (const StartCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ScopedOptions options(c.options);
    StreetStartEngine setUp({"PITTSBURGH PA 15201", c.line}, 1, c.entries);
    ASSERT_TRUE(setUp.scanned);
    setUp.engine->Afbuf().puerto_rico = c.puertoRico;
    setUp.engine->Afbuf().zip = c.zip;
    ASSERT_EQ(setUp.Begin(), 0);
    EXPECT_EQ(SelectStarts(setUp), static_cast<int>(c.expected.size()));
    EXPECT_EQ(setUp.Candidates(), c.expected) << Show(setUp.Candidates());
  }
}

TEST(StreetNameStartsTest, TheMailboxMarkerNeedsTheTextPmbUnderOptionThirtyEight) {
  const struct {
    const char* word;
    int option;
    bool marked;
  } cases[] = {{"PRV", 1, false}, {"PRV", 0, true}, {"PMB", 1, true}, {"PMB", 0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.word) + " option " + std::to_string(c.option));
    const ScopedOptions options(std::map<Option, int>{{Option::kProfileNineRules, c.option}});
    StreetStartEngine setUp({"PITTSBURGH PA 15201", std::string("123 MAIN ST ") + c.word + " 45"}, 1, {{1, 19, 0, 1}});
    ASSERT_EQ(setUp.Begin(), 0);
    SelectStarts(setUp);
    const StreetMatchWorkspace& ws = setUp.engine->StreetWorkspace();
    const WordAlternative& word = setUp.engine->TextTable().groups[1].words[1];
    EXPECT_EQ(ws.mailboxStart, c.marked ? word.first : 0);
    EXPECT_EQ(ws.mailboxLength, c.marked ? 3 : 0);
    EXPECT_EQ(ws.mailboxWord, c.marked ? 1 : 0);
    // The street words before the mailbox word are a start either way.
    ASSERT_GE(ws.entryCount, 1);
    EXPECT_EQ(ws.entries[0].wordIndex, 2);
  }
}

TEST(StreetNameStartsTest, AFullCandidateTableTakesNoMoreAndTheRulesStillRun) {
  const ScopedOptions options(std::map<Option, int>{{Option::kProfileNineRules, 0}});
  StreetStartEngine setUp({"PITTSBURGH PA 15201", "123 MAIN ST PMB 45"}, 1, {{1, 19, 0, 1}});
  ASSERT_EQ(setUp.Begin(), 0);
  StreetMatchWorkspace& ws = setUp.engine->StreetWorkspace();
  const WordAlternative& word = setUp.engine->TextTable().groups[1].words[3];
  while (ws.entryCount < StreetMatchWorkspace::kEntries) {
    ws.AddStreetNameCandidate(setUp.engine->Lexicon(), word, 0, 0, false);
  }
  EXPECT_EQ(SelectStarts(setUp), 128);
  EXPECT_EQ(ws.mailboxWord, 1);
  for (int i = 0; i < 128; ++i) EXPECT_EQ(ws.entries[static_cast<std::size_t>(i)].wordIndex, 3);
}

TEST(StreetNameStartsTest, TheRunOnFlagIsSetByAFollowingS) {
  const struct {
    std::string line;
    std::uint8_t runOn;
    std::vector<Candidate> expected;
  } cases[] = {
      {"OAKS STN", 1, {{0, 0, 0}, {0, 1, 0}}},
      {"MAIN STN", 0, {{0, 0, 0}, {0, 1, 0}}},
      // A digit word after a word without S ends the rule with nothing.
      {"12 STN", 0, {{0, 0, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    StreetStartEngine setUp({"PITTSBURGH PA 15201", c.line}, 1, {});
    ASSERT_EQ(setUp.Begin(), 0);
    SelectStarts(setUp);
    EXPECT_EQ(setUp.engine->StreetWorkspace().runOn, c.runOn);
    EXPECT_EQ(setUp.Candidates(), c.expected) << Show(setUp.Candidates());
  }
}

TEST(StreetNameStartsTest, TheRulesLocateTheDesignatorSpanAtTheDesignatorWord) {
  StreetStartEngine setUp({"PITTSBURGH PA 15201", "12 MAIN ST APT 4"}, 1, {{1, 2, 0, 8}});
  std::vector<int> located;
  setUp.engine->Street().locateDesignatorSpan = [&](int position) { located.push_back(position); };
  ASSERT_EQ(setUp.Begin(), 0);
  SelectStarts(setUp);
  EXPECT_EQ(located, std::vector<int>{setUp.engine->TextTable().groups[1].words[1].first});
}

}  // namespace

namespace {

// A level-designator word (category 10) locates the level span, and the
// level search takes the flag the lookup set at its start; a span already
// located is left alone, flag included.
TEST(StreetNameStartsTest, ALevelWordTakesTheLookupsFlagIntoTheLevelSearch) {
  const struct {
    std::uint8_t lookupFlag;
    std::uint8_t levelActive;
    std::uint8_t expectedFlag;
  } cases[] = {{1, 0, 1}, {0, 0, 0}, {1, 1, 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.lookupFlag) + " " + std::to_string(c.levelActive));
    StreetStartEngine setUp({"PITTSBURGH PA 15201", "12 MAIN ST FL 4"}, 1, {{1, 10, 1, 0}});
    LookupResult result;
    result.standardizedFlag = c.lookupFlag;
    setUp.engine->lookupContext.currentResult = &result;
    setUp.engine->CandidateMatcher().levelSearchFlag = 7;
    ASSERT_EQ(setUp.Begin(), 0);
    StreetSpanState& span = setUp.engine->StreetWorkspace().spanState;
    span.levelActive = c.levelActive;
    SelectStarts(setUp);
    EXPECT_EQ(setUp.engine->CandidateMatcher().levelSearchFlag, c.expectedFlag);
    if (c.levelActive == 0) {
      EXPECT_EQ(span.levelActive, 1);
      EXPECT_EQ(span.levelStart, setUp.engine->TextTable().groups[1].words[1].first);
    }
  }
}

}  // namespace
