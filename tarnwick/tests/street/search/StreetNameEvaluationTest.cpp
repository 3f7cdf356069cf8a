// The evaluation of a street-name search's matches over written street-name
// lists: which directory streets are accepted, at which level, and which
// matches the word rules and the level assignment turn away.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "database/access/loaded_directory.h"
#include "database/access/zip_index_list.h"
#include "street/search/directory_name_comparison.h"
#include "street/search/directory_name_text.h"
#include "street/search/street_name_evaluation.h"
#include "street/search/street_name_evaluation_stage.h"
#include "street/search/street_name_rule_tests.h"
#include "street/search/street_name_search_stage.h"
#include "street/search/street_name_word_readings.h"
#include "street_data_fixture.h"
#include "street_start_fixture.h"
#include "testing/tarnwick_name_lists.h"

namespace {

using tarnwicktest::StartEntry;
using tarnwicktest::StreetStartEngine;
using tarnwicktest::WrittenStreetData;

// The names in the order the list keeps them.
testkit::DirectoryStreetBlock StreetNames(std::vector<std::string> names) {
  // The vector is taken by value, so sorting it leaves the caller's names as they were and a test
  // row may list them in whatever order reads best. std::string compares character by character,
  // which puts a digit before a letter.
  std::sort(names.begin(), names.end());
  testkit::DirectoryStreetBlock block;
  block.characterIndex = true;
  // Each street gets one record without ranges. That is enough for its name to be searched and
  // accepted, and it leaves a house number nothing to be found in, which is why an accepted street
  // answers kNoRecordFound.
  for (const std::string& name : names) block.streets.push_back({{{name}}, {{}}});
  return block;
}

// ZIP Code 15201 carries the street names; 15213 has an entry but no street data, for the test
// that points a match at a ZIP Code without a street-name list.
testkit::DirectoryDescription EvaluationDirectory(const std::vector<std::string>& names) {
  testkit::DirectoryDescription d;
  d.zips = {
      {.zip = 15201, .streets = testkit::DirectoryStreetData{.block = StreetNames(names)}},
      {.zip = 15213},
  };
  return d;
}

// One street line set up for evaluation against a written directory. Add makes a candidate from a
// word, Search fills the workspace with its matches, Evaluate accepts or rejects them and Accepted
// reads the outcome back. Evaluate works on what Search left in the workspace, so the calls must
// keep that order. Members are built in declaration order and destroyed in reverse: with data
// declared before engine, the written directory exists before the engine starts and outlives it.
struct Evaluation {
  Evaluation(const std::string& line, const std::vector<StartEntry>& entries, const std::vector<std::string>& names)
      : data(EvaluationDirectory(names), false), engine({"PITTSBURGH PA 15201", line}, 1, entries) {
    engine.engine->Bfbuf().match.zip = 15201;
    // The ASSERT macros return from the function they stand in and cannot be used in a
    // constructor, so the answer is kept for the test to check.
    began = engine.Begin();
  }
  ZIP5& Engine() { return *engine.engine; }
  StreetMatchWorkspace& Workspace() { return Engine().StreetWorkspace(); }
  // Words count from the end of the line: in "12 CO RTE 5" word 0 is 5, word 1 is RTE and word 2
  // is CO. A negative k would turn into a huge index through the cast.
  const WordAlternative& Word(int k) { return Engine().TextTable().groups[1].words[static_cast<std::size_t>(k)]; }
  // The first candidate added becomes entry 0 of the workspace, the index the tests then hand to
  // Search and Evaluate. The second 0 is the candidate's kind, a plain start; a test that needs
  // another kind adds the candidate itself.
  int Add(int k) { return Workspace().AddStreetNameCandidate(Engine().Lexicon(), Word(k), 0, 0, false); }
  int Search(int i) { return Engine().Street().StreetNameSearch().search_for_street_name(i, nullptr, true, 0, false); }
  // Evaluates entry i with no earlier hit. The result goes into summary and chosen, which live as
  // long as the fixture, so a second call writes into the same two objects.
  int Evaluate(int i) {
    return Engine().Street().StreetNameMatchEvaluation().process_street_name_matches(i, 0, 0, 0, summary, chosen, input, 0);
  }
  // Turns a match's packed directory name back into text. The first byte counts the codes that
  // follow, so the span is one byte longer than the count: five bytes for MAIN. The final 1 asks
  // for reading order, as the codes are stored last letter first. A match without a name gives an
  // empty string.
  std::string NameOf(const DirectoryMatch& m) {
    std::string text, codes;
    std::int32_t count = 0;
    if (m.namePointer == nullptr) return "";
    DecodePackedText(text, std::span<const std::uint8_t>(m.namePointer, m.namePointer[0] + 1u), 0, codes, count, 1);
    return text;
  }
  // Lists the accepted candidates as name and level. orderList holds indexes into zipCandidates,
  // so the result follows the order of acceptance ranking and not the slots, and a comparison with
  // an expected list checks that order too.
  std::vector<std::pair<std::string, int>> Accepted() {
    std::vector<std::pair<std::string, int>> out;
    for (const std::int32_t i : Workspace().orderList) {
      const ZipCandidate& z = Workspace().zipCandidates[static_cast<std::size_t>(i)];
      out.emplace_back(NameOf(z.searchEntry), z.level);
    }
    return out;
  }

  WrittenStreetData data;
  StreetStartEngine engine;
  StreetMatchSummary summary, chosen;
  StreetSearchInput input;
  std::int32_t began = -1;
};

using Accepted = std::vector<std::pair<std::string, int>>;

// The evaluation's answer once its accepted candidates went through the
// binary street match: the streets here have one record of no ranges, so
// an accepted street finds no record for the house number (104); nothing
// accepted answers the entry's result code, 0.
constexpr int kNoRecordFound = 104;
int AnswerFor(const Accepted& accepted) { return accepted.empty() ? 0 : kNoRecordFound; }

// The percentage can pass 100 and does not simply rise with the score. At length 4 a score of 17
// is 6 * 4 - 7 and gives 2 * 4 + 98 = 106, while the higher score 18 gives 83. Code that compares
// percentages must not assume that a better score means a higher percentage.
TEST(StreetNameEvaluationTest, ThresholdsAndPercentScores) {
  const struct {
    int length, score;
    int percent, threshold;
  } cases[] = {
      {1, 0, 2, 83},        {2, 4, 37, 46},      {2, 5, 102, 46},     {2, 6, 54, 46},
      {20, 100, 123, 102},  {20, 113, 138, 102},  // S = 6L - 7 gives 2L + 98
      {4, 17, 106, 45},     {4, 18, 83, 45},      // the division's value otherwise
      {32, 180, 157, 128},  {33, 190, 161, 128},  // a length past the table takes T[32]
      {0, 0, 0, 177},       {-1, 0, 0, 177},
  };
  // The threshold depends on the length alone, so rows of equal length repeat it. Lengths of zero
  // and below pair a percentage of 0 with a threshold of 177, so such a match cannot reach its
  // threshold.
  for (const auto& c : cases) {
    EXPECT_EQ(StreetPercentScore(c.length, c.score), c.percent) << c.length << " " << c.score;
    EXPECT_EQ(StreetScoreThreshold(c.length), c.threshold) << c.length;
  }
}

// One row of the rule table. The word is counted from the end of the line, and an empty accepted
// list means that the search found the street but the evaluation turned it away.
struct NamedCase {
  const char* row;
  const char* line;
  int word;
  std::vector<StartEntry> entries;
  std::vector<std::string> names;
  Accepted accepted;
};

TEST(StreetNameEvaluationTest, NamedStreetRulesFireAndSpareOverTheSearchMatches) {
  // Most rules appear in a firing row and a spared one that differ in a single word or letter.
  // Level 1 is the strong acceptance and 18 the weak one: CO is taken at 18 before RTE and at 1
  // before AVE. The row with both NE and ONE shows that a rejection is per name, since ONE is
  // still accepted.
  const NamedCase cases[] = {
      {"VLGE against a word beginning KA ends the evaluation", "12 KAVLGE", 0, {}, {"VLGE"}, {}},
      {"VLGE spared", "12 XAVLGE", 0, {}, {"VLGE"}, {{"VLGE", 18}}},
      {"CO followed by RTE only lowers the level", "12 CO RTE 5", 2, {}, {"CO"}, {{"CO", 18}}},
      {"CO followed by another word", "12 CO AVE 5", 2, {}, {"CO"}, {{"CO", 1}}},
      {"CNTY RD E against the letter E", "12 CNTY RD E", 0, {}, {"CNTY RD E"}, {{"CNTY RD E", 1}}},
      {"CNTY RD E against another letter", "12 CNTY RD F", 0, {}, {"CNTY RD E"}, {}},
      {"COUNTY RD 12 against 12", "1 COUNTY RD 12", 0, {}, {"COUNTY RD 12"}, {{"COUNTY RD 12", 1}}},
      {"COUNTY RD 12 against 15", "1 COUNTY RD 15", 0, {}, {"COUNTY RD 12"}, {}},
      {"NE against the word ONE", "12 ONE", 0, {}, {"NE"}, {}},
      {"ONE taken, NE after it rejected", "12 ONE", 0, {}, {"NE", "ONE"}, {{"ONE", 1}}},
      {"an ordinal read IH", "12 15IH", 0, {}, {"15TH"}, {{"15TH", 18}}},
      {"an ordinal read FH", "12 15FH", 0, {}, {"15TH"}, {{"15TH", 18}}},
      {"an ordinal read LH", "12 125LH", 0, {}, {"125TH"}, {{"125TH", 18}}},
      {"no ordinal misreading", "12 15XH", 0, {}, {"15TH"}, {}},
      {"the ordinal itself", "12 15TH", 0, {}, {"15TH"}, {{"15TH", 1}}},
      {"a numbered name ending SOUTH", "12 10 SOUTH", 0, {}, {"10 SOUTH"}, {{"10 SOUTH", 1}}},
      {"a numbered name ending SOUTH read with a doubt", "12 10 SOUTX", 0, {}, {"10 SOUTH"}, {{"10 SOUTH", 1}}},
      {"a name ending in S against 5", "12 MAIN5", 0, {}, {"MAINS"}, {{"MAINS", 1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    Evaluation ev(c.line, c.entries, c.names);
    ASSERT_EQ(ev.began, 0);
    ev.Add(c.word);
    ASSERT_EQ(ev.Search(0), 0);
    // Without this check a row that expects nothing accepted would also pass when the search found
    // nothing, and would say nothing about the rule.
    ASSERT_GT(ev.Workspace().nameSearch.resultBlock.matchCount, 0);
    EXPECT_EQ(ev.Evaluate(0), AnswerFor(c.accepted));
    EXPECT_EQ(ev.Accepted(), c.accepted);
    // The workspace's own count must agree with the list, so a rejected match may not leave a
    // half-made candidate counted.
    EXPECT_EQ(ev.Workspace().candidateCount, static_cast<int>(c.accepted.size()));
  }
}

// Uses the row "10 SOUTX" against 10 SOUTH, which reaches level 1 when no earlier hit is reported.
// The second argument of the evaluation is that report, and setting it to 1 must keep the same
// match from level 1.
TEST(StreetNameEvaluationTest, AnEarlierHitKeepsADirectionalTailFromLevelOne) {
  for (const std::uint8_t earlierHit : {0, 1}) {
    Evaluation ev("12 10 SOUTX", {}, {"10 SOUTH"});
    ev.Add(0);
    ASSERT_EQ(ev.Search(0), 0);
    const int answer = ev.Engine().Street().StreetNameMatchEvaluation().process_street_name_matches(
        0, earlierHit, 0, 0, ev.summary, ev.chosen, ev.input, 0);
    const Accepted accepted = ev.Accepted();
    // The expected answer is worked out from what was accepted, because with an earlier hit the
    // test leaves open whether the street is accepted at all.
    EXPECT_EQ(answer, AnswerFor(accepted));
    if (earlierHit == 0) {
      EXPECT_EQ(accepted, (Accepted{{"10 SOUTH", 1}}));
    } else {
      // An empty list passes as well: the condition is that nothing accepted stands at level 1,
      // not that something is accepted.
      for (const auto& [name, level] : accepted) EXPECT_NE(level, 1) << name;
    }
  }
}

TEST(StreetNameEvaluationTest, TheFirstMatchSetsTheFirstMatchRecordOnce) {
  Evaluation ev("12 ONE", {}, {"NE", "ONE"});
  ev.Add(0);
  ASSERT_EQ(ev.Search(0), 0);
  EXPECT_EQ(ev.Evaluate(0), kNoRecordFound);
  const StreetNameCandidate& e = ev.Workspace().entries[0];
  // useCount goes up with each evaluation of the entry, to 1 here and to 2 after the second run,
  // whereas firstMatch is written by the first run alone.
  EXPECT_EQ(e.useCount, 1);
  // ONE: S 18 of 18 over three positions.
  EXPECT_EQ(e.firstMatch.length, 3);
  EXPECT_EQ(e.firstMatch.score, 18);
  EXPECT_EQ(e.firstMatch.maxScore, 18);
  EXPECT_EQ(e.firstMatch.percent, StreetPercentScore(3, 18));
  // The street was accepted in one ZIP Code, so the list holds 15201 once and the count beside it
  // is 1.
  EXPECT_EQ(e.acceptedZips, (std::vector<std::int32_t>{15201}));
  EXPECT_EQ(e.acceptedCount, 1);
  // A second evaluation keeps the record of the first.
  ev.Workspace().nameSearch.matches[static_cast<std::size_t>(ev.Workspace().nameSearch.order[0])].score = 12;
  EXPECT_EQ(ev.Evaluate(0), kNoRecordFound);
  EXPECT_EQ(e.useCount, 2);
  EXPECT_EQ(e.firstMatch.score, 18);
}

TEST(StreetNameEvaluationTest, APairRejectedForGoodIsNotEvaluatedAgainInTheLookup) {
  // CT after OAK, before the one-letter word A: the suffix word classifies
  // as a street word that is not the name.
  Evaluation ev("12 OAK CT A", {{1, 0, 0, 18}}, {"CT"});
  ev.Add(1);
  ASSERT_EQ(ev.Search(0), 0);
  ASSERT_EQ(ev.Workspace().nameSearch.resultBlock.matchCount, 1);
  EXPECT_EQ(ev.Evaluate(0), 0);
  EXPECT_TRUE(ev.Accepted().empty());
  // The second half of the pair is the position where the word CT starts, so the list ties the
  // rejection to a place on the line.
  const std::pair<std::int32_t, std::int32_t> pair{0, ev.Word(1).first};
  EXPECT_EQ(ev.Workspace().skipList, (std::vector<std::pair<std::int32_t, std::int32_t>>{pair}));
  // The pair is passed over before any rule: it is not listed twice.
  EXPECT_EQ(ev.Evaluate(0), 0);
  EXPECT_EQ(ev.Workspace().skipList.size(), 1U);
  // The list lasts for one lookup. If it outlived the reset, a rejection made for one address
  // would silence matches of the next.
  ev.Workspace().ResetForLookup();
  EXPECT_TRUE(ev.Workspace().skipList.empty());
}

TEST(StreetNameEvaluationTest, AMatchZipWithoutAStreetNameListStopsTheEvaluation) {
  Evaluation ev("12 MAIN", {}, {"MAIN"});
  ev.Add(0);
  ASSERT_EQ(ev.Search(0), 0);
  // The match names a ZIP Code whose directory entry has no street data.
  ev.Workspace().nameSearch.matches[static_cast<std::size_t>(ev.Workspace().nameSearch.order[0])].directoryNumber =
      15213;
  // A negative answer sets this failure apart from the 0 of an evaluation that ran and accepted
  // nothing. The evaluation stops at the match and leaves no candidate behind.
  EXPECT_EQ(ev.Evaluate(0), -6);
  EXPECT_TRUE(ev.Accepted().empty());
  // An entry the line does not have.
  EXPECT_EQ(ev.Evaluate(5), -1);
}

// The state of the first match of a search, as the loop has it when the
// word rules start.
struct FirstMatchState {
  // Repeats the opening steps of the evaluation loop for one match. A search must have run before,
  // since order[0] does not exist otherwise. The entry index is set before the set-up, and
  // currentMatch is pointed at the match because the rule tests read the match through the
  // workspace and not through the state.
  FirstMatchState(Evaluation& ev) {
    state.entryIndex = 0;
    ok = ev.Engine().Street().StreetNameMatchEvaluation().SetUpStreetNameEvaluation(state);
    StreetMatchWorkspace& ws = ev.Workspace();
    state.BeginMatch(&ws.nameSearch.matches[static_cast<std::size_t>(ws.nameSearch.order[0])]);
    ws.currentMatch = state.m;
    // The scoring is skipped when the set-up failed, and ok is true only if both succeeded. Tests
    // check it before they trust the state.
    ok = ok && ev.Engine().Street().StreetNameMatchEvaluation().ScoreStreetNameMatch(state) == MatchVerdict::kGoOn;
  }
  StreetNameEvaluation state;
  bool ok = false;
};

// The level comes from the name and not from the extra S. DANIEL against DANIELS starts at 18, but
// DANIAL against DANIALS has the same difference and starts at 1, as does DANIEL against itself.
TEST(StreetNameEvaluationTest, StreetsNamedAfterAPersonStartAtTheWeakestLevel) {
  const struct {
    const char* line;
    const char* name;
    int level;
  } cases[] = {{"12 DANIEL", "DANIELS", 18}, {"12 DANIAL", "DANIALS", 1}, {"12 DANIEL", "DANIEL", 1}};
  for (const auto& c : cases) {
    Evaluation ev(c.line, {}, {c.name});
    ev.Add(0);
    ASSERT_EQ(ev.Search(0), 0);
    FirstMatchState s(ev);
    ASSERT_TRUE(s.ok) << c.line;
    // The rule changes the level and still answers kGoOn, so the match goes on to the later steps
    // instead of being rejected.
    EXPECT_EQ(ev.Engine().Street().StreetNameMatchEvaluation().ApplyStreetNameWordRules(s.state), MatchVerdict::kGoOn);
    EXPECT_EQ(s.state.level, c.level) << c.line << " / " << c.name;
  }
}

// A candidate taken as starting at a suffix word: when the word is one
// (its suffix entry covers it whole), the name must find its record's
// suffix and directionals exactly (level 18); a word that only ends like a
// spelled-out suffix (HAWKLAND reading LANE at its end, a partial entry)
// is a name word, levelled as a plain candidate, so that "233 HAWKLAND"
// still finds HAWKLAND LN.
TEST(StreetNameEvaluationTest, AWordEndingLikeASuffixIsLevelledAsAPlainName) {
  constexpr int kPartialEntry = 0x0C;
  constexpr int kLaneSuffix = 66;
  const struct {
    const char* row;
    const char* line;
    StartEntry entry;
    int kind;
    Accepted accepted;
  } cases[] = {
      {"the word ends like LANE", "233 HAWKLAND", {0, 0, 0, kLaneSuffix, kPartialEntry, 4, 45}, 1, {{"HAWKLAND", 1}}},
      {"the same word as a plain start", "233 HAWKLAND", {0, 0, 0, kLaneSuffix, kPartialEntry, 4, 45}, 0,
       {{"HAWKLAND", 1}}},
      {"the word is the suffix LANE", "233 LANE", {0, 0, 0, kLaneSuffix}, 1, {{"LANE", 18}}},
  };
  for (const auto& c : cases) {
    // Each line opens with a three-digit number and a blank, so skipping four characters leaves
    // the street name: "233 LANE" gives LANE. A row with another number length would need another
    // offset.
    Evaluation ev(c.line, {c.entry}, {c.line + 4});
    // The candidate is added directly because the fixture's Add fixes the kind at 0, and the kind
    // is what the first two rows vary.
    ev.Workspace().AddStreetNameCandidate(ev.Engine().Lexicon(), ev.Word(0), 0, c.kind, false);
    ASSERT_EQ(ev.Search(0), 0) << c.row;
    ASSERT_EQ(ev.Workspace().nameSearch.resultBlock.matchCount, 1) << c.row;
    EXPECT_EQ(ev.Evaluate(0), AnswerFor(c.accepted)) << c.row;
    EXPECT_EQ(ev.Accepted(), c.accepted) << c.row;
  }
}

// The loop ends only when no flag is set, one point is lost and the match is as long as the word
// AVE. The other rows change one of these values each and go on.
TEST(StreetNameEvaluationTest, AnAvenueWordOnePointFromAnAvEName) {
  const struct {
    int flags, penalty, length;
    MatchVerdict verdict;
  } cases[] = {
      {0, 1, 3, MatchVerdict::kEndLoop},
      {8, 1, 3, MatchVerdict::kGoOn},     // an edited match
      {0x80, 1, 3, MatchVerdict::kGoOn},  // an exact one
      {0, 2, 3, MatchVerdict::kGoOn},
      {0, 1, 2, MatchVerdict::kGoOn},     // shorter than the word
  };
  // The second pass gives the same letters a road entry in place of the avenue one. The rule then
  // has to leave every row alone, which shows that it follows the lexicon entry and not the
  // spelling.
  for (const bool avenue : {true, false}) {
    Evaluation ev("12 AVE", {{0, 0, 0, avenue ? 1 : 98}}, {"AV E"});
    ev.Add(0);
    ASSERT_EQ(ev.Search(0), 0);
    for (const auto& c : cases) {
      // The state is built anew for each row because the rules write into it, while the search
      // result is shared by the rows. The row's values go in after the scoring, which would
      // otherwise overwrite them.
      FirstMatchState s(ev);
      ASSERT_TRUE(s.ok);
      s.state.flags = c.flags;
      s.state.d = c.penalty;
      s.state.length = c.length;
      const MatchVerdict expected = avenue ? c.verdict : MatchVerdict::kGoOn;
      EXPECT_EQ(ev.Engine().Street().StreetNameMatchEvaluation().ApplyStreetNameWordRules(s.state), expected)
          << avenue << " " << c.flags;
    }
  }
}

// The rule needs the whole pattern: five words on the line, the road entry on word 2, the number 3
// and the directory name ending in III. Each later row breaks one of these and is not taken.
TEST(StreetNameEvaluationTest, RecreationRoadThreeIsTakenWhateverItsScore) {
  const struct {
    const char* line;
    int roadClass;
    const char* name;
    bool taken;
  } cases[] = {
      {"12 RECREATION RD NO 3", 98, "RECREATION ROAD III", true},
      {"12 RECREATION RD NO 4", 98, "RECREATION ROAD III", false},
      {"12 RECREATION RD NO 3", 108, "RECREATION ROAD III", false},
      {"RECREATION RD NO 3", 98, "RECREATION ROAD III", false},  // four words
      {"12 RECREATION RD NO 3", 98, "RECREATION ROAD II", false},
  };
  for (const auto& c : cases) {
    // The directory lists NO 3 so that a search from the last word finds something to evaluate.
    // The name that the rule compares is put in afterwards.
    Evaluation ev(c.line, {{2, 0, 0, c.roadClass}}, {"NO 3"});
    ev.Add(0);
    ASSERT_EQ(ev.Search(0), 0);
    FirstMatchState s(ev);
    // Only the set-up is asserted here, not the scoring verdict, since the percentage, threshold
    // and weakness are overwritten below.
    ASSERT_TRUE(s.state.e != nullptr) << c.line;
    // A packed name is a count byte followed by the codes, last letter first. The count is
    // inserted after the codes are made because it is their number.
    std::vector<std::uint8_t> packed = testkit::TarnwickReversedCodes(c.name);
    packed.insert(packed.begin(), static_cast<std::uint8_t>(packed.size()));
    ev.Engine().DirectoryName().SetDirectoryName(packed, 0);
    // A weak match below its threshold.
    s.state.percent = 10;
    s.state.threshold = StreetScoreThreshold(s.state.length);
    s.state.weak = true;
    const bool accepted = ev.Engine().Street().StreetNameMatchEvaluation().OwnZipLevel(s.state);
    // Being taken means three things at once: the call says so, the state is marked accepted and
    // the level is 18. A row that meets only some of them counts as not taken.
    EXPECT_EQ(accepted && s.state.accept && s.state.level == 18, c.taken) << c.line << " " << c.name;
  }
}

TEST(StreetNameEvaluationTest, AWordPastTheEndOfItsGroupReadsAsAnEmptyWord) {
  Accepted clean;
  // The pass without stale readings must come first, as its accepted list is the one that the
  // second pass is compared with.
  for (const bool stale : {false, true}) {
    Evaluation ev("MAIN ST", {{0, 0, 0, 98}}, {"MAIN"});
    ::WordGroup& g = ev.Engine().TextTable().groups[1];
    if (stale) {
      // Readings left in the slot after the group's last word: a directional
      // word of digits.
      g.words[2] = g.words[0];
      g.words[2].kind = 1;
      g.words[2].length = 5;
      g.words[2].index = 2;
    }
    // MAIN is word 1, the last of the group, so these steps reach slots 2, 3 and 4. Slot 2 holds
    // the planted word in the second pass, and it has to read as empty all the same.
    for (const int k : {1, 2, 3}) {
      const WordAlternative& w = ev.Engine().Street().StreetNameRules().WordBeside(ev.Word(1), k);
      EXPECT_EQ(w.kind, 0) << k;
      EXPECT_EQ(w.length, 0) << k;
      EXPECT_EQ(w.lexiconCount, 0) << k;
      EXPECT_FALSE(ev.Engine().WordReadings().HasReading(w, 0, 0)) << k;
    }
    EXPECT_EQ(ev.Engine().Street().StreetNameRules().WordBeside(ev.Word(0), -1).length, 0);
    // A neighbour inside the group is the group's own word and not a copy, hence the comparison of
    // addresses.
    EXPECT_EQ(&ev.Engine().Street().StreetNameRules().WordBeside(ev.Word(0), 1), &ev.Word(1));
    // The evaluation from the group's last word reads no stale word.
    ev.Add(1);
    ASSERT_EQ(ev.Search(0), 0);
    const int answer = ev.Evaluate(0);
    EXPECT_EQ(answer, AnswerFor(ev.Accepted()));
    if (!stale) {
      clean = ev.Accepted();
      EXPECT_EQ(clean.size(), 1U);
    } else {
      EXPECT_EQ(ev.Accepted(), clean);
    }
  }
}

TEST(StreetNameEvaluationTest, OnFileCandidatesComeFirstUnderTheOrderingMark) {
  Evaluation ev("12 MAIN", {}, {"MAIN"});
  ev.Add(0);
  StreetNameEvaluation state;
  state.entryIndex = 0;
  ASSERT_TRUE(ev.Engine().Street().StreetNameMatchEvaluation().SetUpStreetNameEvaluation(state));
  StreetMatchWorkspace& ws = ev.Workspace();
  // Candidates 1 and 3 are on file. They move to the front and both halves keep their inner order,
  // so 0, 1, 2, 3 becomes 1, 3, 0, 2. No search is needed, as the slots are filled by hand.
  ws.orderList = {0, 1, 2, 3};
  for (int i = 0; i < 4; ++i) ws.zipCandidates[static_cast<std::size_t>(i)].onFile = i % 2;
  state.j = 4;
  state.orderingMark = true;
  ev.Engine().Street().StreetNameMatchEvaluation().OrderAcceptedCandidates(state);
  EXPECT_EQ(ws.orderList, (std::vector<std::int32_t>{1, 3, 0, 2}));
  EXPECT_EQ(ws.candidateCount, 4);
  // None on file: the order stays and, without a ZIP Code, the mark goes.
  for (int i = 0; i < 4; ++i) ws.zipCandidates[static_cast<std::size_t>(i)].onFile = 0;
  ws.orderList = {0, 1, 2, 3};
  ev.Engine().Street().StreetNameMatchEvaluation().OrderAcceptedCandidates(state);
  EXPECT_EQ(ws.orderList, (std::vector<std::int32_t>{0, 1, 2, 3}));
  EXPECT_FALSE(state.orderingMark);
}

// Covers three outcomes in turn on the same state and entry: nothing processed, the best candidate
// replaced by another, and the best candidate kept.
TEST(StreetNameEvaluationTest, SummariesComeFromTheBestCandidate) {
  Evaluation ev("12 MAIN", {}, {"MAIN"});
  ev.Add(0);
  StreetNameEvaluation state;
  state.entryIndex = 0;
  ASSERT_TRUE(ev.Engine().Street().StreetNameMatchEvaluation().SetUpStreetNameEvaluation(state));
  StreetMatchWorkspace& ws = ev.Workspace();
  StreetNameCandidate& e = ws.entries[0];
  // Nothing processed: the entry's result code.
  e.entryResult = 104;
  StreetMatchOutcome outcome;
  EXPECT_EQ(ev.Engine().Street().StreetNameMatchEvaluation().FinishStreetMatchSummaries(state, outcome, ev.summary, ev.chosen),
            104);
  // Two processed; the best carries a mark and no percentage was kept: the
  // other, eight points off with nothing unreadable, takes its place.
  DirectoryMatch marked, plain;
  // The two matches differ in length, 6 and 7, so the matched length in the result tells which of
  // them was chosen.
  marked.firstCharacterIndicator = 1;
  marked.keyIndex = 6;
  plain.status = 0;
  plain.keyIndex = 7;
  plain.score = 30;
  plain.idealScore = 38;
  plain.groupNumber = 9;
  ws.zipCandidates[0].InitFromMatch(marked, {});
  ws.zipCandidates[1].InitFromMatch(plain, {0, 1, 0, 0, 0, 0, 1, 0});
  ws.processedCount = 2;
  outcome.bestCandidate = 0;
  outcome.processed = {0, 1};
  EXPECT_EQ(ev.Engine().Street().StreetNameMatchEvaluation().FinishStreetMatchSummaries(state, outcome, ev.summary, ev.chosen),
            0);
  // A successful finish clears the 104 left from the first part, so an old failure does not stick
  // to the entry.
  EXPECT_EQ(e.entryResult, 0);
  EXPECT_EQ(ev.chosen.percentScore, 2 * 7 + 100);
  EXPECT_EQ(ev.chosen.matchedLength, 7);
  EXPECT_EQ(ev.chosen.streetId, 9);
  EXPECT_EQ(ev.chosen.score, 30);
  EXPECT_EQ(ev.chosen.maximumScore, 38);
  EXPECT_EQ(ev.chosen.bytes[0], 1);
  EXPECT_EQ(ev.chosen.bytes[4], 1);
  // With a kept percentage the best stays.
  outcome.bestPercent = 90;
  outcome.bestLength = 6;
  EXPECT_EQ(ev.Engine().Street().StreetNameMatchEvaluation().FinishStreetMatchSummaries(state, outcome, ev.summary, ev.chosen),
            0);
  EXPECT_EQ(ev.chosen.matchedLength, 6);
  EXPECT_EQ(ev.summary.percentScore, 90);
  EXPECT_EQ(ev.summary.matchedLength, 6);
}

TEST(StreetNameEvaluationTest, CandidatesOutsideTheZipAreSkippedAndWeakerOnesStopTheProcessing) {
  Evaluation ev("12 MAIN", {}, {"MAIN"});
  ev.Add(0);
  StreetNameEvaluation state;
  state.entryIndex = 0;
  ASSERT_TRUE(ev.Engine().Street().StreetNameMatchEvaluation().SetUpStreetNameEvaluation(state));
  state.inputZip = 15201;
  StreetMatchWorkspace& ws = ev.Workspace();
  StreetNameCandidate& e = ws.entries[0];
  e.firstMatch.percent = 100;
  e.firstMatch.length = 4;
  // Rebuilds slot 0 for each row and makes it the sole accepted candidate. The last fill value is
  // the entry's own start, so a change of start in the copy can come only from the screening.
  const auto candidate = [&](std::int32_t zip, int length, int percent, std::uint8_t shortened, int fill0) {
    DirectoryMatch m;
    m.directoryNumber = zip;
    m.keyIndex = length;
    m.callerValue = percent;
    m.shortened = shortened;
    ws.zipCandidates[0].InitFromMatch(m, {fill0, 0, 0, 0, 0, 0, 0, e.start});
    ws.orderList = {0};
  };
  // The first three rows show that a candidate is passed over when the stop byte is set and its
  // ZIP Code is foreign, not for one of these alone. The fourth row stops the processing: length 5
  // lies well below the best length 8 and 60 percent is weak beside 100. The last four rows change
  // one value of it each, and the candidate is processed.
  const struct {
    const char* row;
    std::int32_t zip;
    std::uint8_t stop;
    int length, percent, fill0, processed, best;
    CandidateScreen screen;
  } cases[] = {
      {"another ZIP Code while the stop byte is set", 15203, 1, 4, 100, 0, 0, 0, CandidateScreen::kNext},
      {"another ZIP Code", 15203, 0, 4, 100, 0, 0, 0, CandidateScreen::kProcess},
      {"the input ZIP Code while the stop byte is set", 15201, 1, 4, 100, 0, 0, 0, CandidateScreen::kProcess},
      {"shorter and weaker than the best found", 15201, 0, 5, 60, 0, 1, 8, CandidateScreen::kStop},
      {"nothing processed yet", 15201, 0, 5, 60, 0, 0, 8, CandidateScreen::kProcess},
      {"within one position of the best length", 15201, 0, 7, 60, 0, 1, 8, CandidateScreen::kProcess},
      {"its first fill byte set", 15201, 0, 5, 60, 1, 1, 8, CandidateScreen::kProcess},
      {"strong enough", 15201, 0, 5, 95, 0, 1, 8, CandidateScreen::kProcess},
  };
  StreetSearchInput input;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    candidate(c.zip, c.length, c.percent, 0, c.fill0);
    ev.Engine().Bfbuf().stop_byte = c.stop;
    ws.processedCount = c.processed;
    ws.bestLength = c.best;
    bool shortened = false;
    StreetNameCandidate copy;
    EXPECT_EQ(ev.Engine().Street().StreetNameMatchEvaluation().ScreenAcceptedCandidate(state, 0, shortened, input, 0, copy),
              c.screen);
  }
  // A shortened candidate starts one position later; the one after it one
  // position earlier.
  ev.Engine().Bfbuf().stop_byte = 0;
  ws.processedCount = 0;
  // This flag is carried from one call to the next on purpose, unlike in the loop above, where
  // each row starts with a fresh one.
  bool shortened = false;
  StreetNameCandidate copy;
  candidate(15201, 4, 100, 1, 0);
  EXPECT_EQ(ev.Engine().Street().StreetNameMatchEvaluation().ScreenAcceptedCandidate(state, 0, shortened, input, 0, copy),
            CandidateScreen::kProcess);
  EXPECT_EQ(copy.start, e.start + 1);
  EXPECT_EQ(copy.firstMatch.length, 3);
  EXPECT_TRUE(shortened);
  candidate(15201, 4, 100, 0, 0);
  EXPECT_EQ(ev.Engine().Street().StreetNameMatchEvaluation().ScreenAcceptedCandidate(state, 0, shortened, input, 0, copy),
            CandidateScreen::kProcess);
  // The copy is made anew from the entry: had the start been counted from the previous copy, it
  // would be back at the entry's start and not one before it. The length moves the other way, 4 -
  // 1 = 3 for the shortened candidate and 4 + 1 = 5 for the next.
  EXPECT_EQ(copy.start, e.start - 1);
  EXPECT_EQ(copy.firstMatch.length, 5);
  EXPECT_FALSE(shortened);
}

TEST(StreetNameEvaluationTest, MatchesWeakerThanTheFirstPassTheGateWeakOrStop) {
  // The first match: P 100, L 4, S 24.
  const struct {
    const char* row;
    int percent, length, score, maxScore, k, cities;
    MatchVerdict verdict;
  } cases[] = {
      {"close to the first", 90, 4, 24, 24, 1, 0, MatchVerdict::kGoOn},
      {"as long, no penalty, in the input ZIP", 70, 4, 24, 24, 2, 0, MatchVerdict::kGoOn},
      {"longer than 12", 70, 13, 24, 24, 2, 0, MatchVerdict::kSkip},
      {"below its threshold", 40, 4, 20, 24, 2, 0, MatchVerdict::kEndLoop},
      {"more than two positions longer", 60, 8, 40, 48, 2, 0, MatchVerdict::kEndLoop},
      {"several cities", 90, 4, 24, 24, 1, 2, MatchVerdict::kSkip},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    Evaluation ev("12 MAIN", {}, {"MAIN"});
    // The input ZIP Code is the one that holds the street, which the second row depends on to pass
    // at 70 percent.
    ev.Engine().Afbuf().zip_present = 1;
    ev.Engine().Afbuf().zip = 15201;
    ev.Add(0);
    ASSERT_EQ(ev.Search(0), 0);
    FirstMatchState s(ev);
    ASSERT_TRUE(s.ok);
    StreetNameCandidate& e = ev.Workspace().entries[0];
    e.firstMatch.percent = 100;
    e.firstMatch.length = 4;
    e.firstMatch.score = 24;
    ev.Engine().Bfbuf().candidate_city_count = c.cities;
    StreetNameEvaluation& st = s.state;
    st.percent = c.percent;
    st.length = c.length;
    st.threshold = StreetScoreThreshold(c.length);
    st.s = c.score;
    st.smax = c.maxScore;
    st.d = c.maxScore - c.score;
    st.k = c.k;
    st.flags = 0;
    EXPECT_EQ(ev.Engine().Street().StreetNameMatchEvaluation().WeakerMatchGate(st), c.verdict);
    // Passing the gate is not a full acquittal: even the match close to the first one leaves it
    // marked weak, and later steps see that mark.
    if (c.verdict == MatchVerdict::kGoOn) {
      EXPECT_TRUE(st.weak);
    }
  }
}

}  // namespace
