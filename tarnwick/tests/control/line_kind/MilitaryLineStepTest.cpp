// The military line step over written military ZIP Codes: unit and box
// lines of APO AE matched in the input ZIP Code or over the ZIP Codes of
// its prefix, the box number walked through the unit's street records, and
// the ZIP+4 stored or the reason none was.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "binary_walk_streets.h"
#include "control/line_kind/military_line_search.h"
#include "control/line_kind/second_control_step.h"
#include "last_line_fixture.h"
#include "lookup/bfbuf.h"
#include "lookup/lookup_options.h"
#include "lookup/lookup_result.h"
#include "lookup/word_lexicon.h"
#include "street/binary/binary_match_workspace.h"
#include "street/candidates/street_match_workspace.h"
#include "street/search/street_name_match_entry.h"
#include "street_data_fixture.h"
#include "street_start_fixture.h"
#include "testing/directory_writer.h"

namespace {

using tarnwicktest::WalkRecord;

constexpr std::int32_t kFirstApo = 9021;
constexpr std::int32_t kSecondApo = 9031;
constexpr std::int32_t kNamelessApo = 9041;

// A unit street whose records hold box numbers low..high (packed BCD) with
// the add-on (packed BCD).
testkit::DirectoryStreet UnitStreet(const std::string& name, std::uint32_t low, std::uint32_t high,
                                    std::uint16_t addOn) {
  return {{{name}}, {WalkRecord(0, 0, 0, low, high, addOn)}};
}

testkit::DirectoryStreetData UnitStreets(std::vector<testkit::DirectoryStreet> streets) {
  testkit::DirectoryStreetBlock block;
  block.characterIndex = true;
  block.streets = std::move(streets);
  return testkit::DirectoryStreetData{.block = block};
}

// APO AE (state 0, city 0) has 09021 (PSC 2050 boxes 4001-4999 as 1234,
// UNIT 3050 boxes 1-499 as 3001), 09031 (PSC 2051 boxes 4001-4999 as 2234,
// UNIT 3050 boxes 1-199 as 3101) and 09041, whose street data has no names
// list; the prefix 090 files state 0.
testkit::DirectoryDescription MilitaryDirectory() {
  testkit::DirectoryDescription d;
  d.states = {{"AE", {{"APO", {kFirstApo, kSecondApo, kNamelessApo}}}}};
  d.scfs = {{.number = 90, .kind = 1, .info = {0}}};
  testkit::DirectoryStreetData nameless = UnitStreets({UnitStreet("PSC 2060", 0x1, 0x999, 0x4001)});
  nameless.block->nameList = false;
  d.zips = {{.zip = kFirstApo,
             .cities = {{0, 0, 0, 1}},
             .streets = UnitStreets({UnitStreet("PSC 2050", 0x4001, 0x4999, 0x1234),
                                     UnitStreet("UNIT 3050", 0x1, 0x499, 0x3001)})},
            {.zip = kSecondApo,
             .cities = {{0, 0, 0, 1}},
             .streets = UnitStreets({UnitStreet("PSC 2051", 0x4001, 0x4999, 0x2234),
                                     UnitStreet("UNIT 3050", 0x1, 0x199, 0x3101)})},
            {.zip = kNamelessApo, .cities = {{0, 0, 0, 1}}, .streets = nameless}};
  return d;
}

// A dictionary match of a line word.
struct StepWordMatch {
  int word;
  LexiconCode code;
};

constexpr LexiconCode kStepBoxWord{4, 'N', 0};

// A military line above the last line APO AE, its lexicon matches given,
// over the written directory; the AFBUF names APO AE and the input ZIP
// Code (0 none).
struct MilitaryStepLine {
  static constexpr int kLine = 1;

  MilitaryStepLine(const std::string& line, const std::vector<StepWordMatch>& matches, std::int32_t zip)
      : engine({"APO AE", line}) {
    LexiconEntryList& list = engine.Lexicon();
    for (const StepWordMatch& m : matches) {
      WordAlternative& w = Word(m.word);
      LexiconEntry entry;
      entry.score = 100;
      entry.length = w.length;
      if (w.lexiconCount == 0) w.lexiconFirst = list.count;
      ++w.lexiconCount;
      list.Append(entry, m.code);
    }
    AFBUF& afbuf = engine.Afbuf();
    afbuf.zip = zip;
    afbuf.zip_present = zip != 0 ? 1 : 0;
    afbuf.city.Init(0, 0);
  }
  WordAlternative& Word(int i) { return engine.TextTable().groups[kLine].words[static_cast<std::size_t>(i)]; }
  // The step from the first position of word i; word 0 is where the
  // control step starts it, the first position of the line above the last
  // line.
  int Run(int i = 0) { return engine.SecondControl().MilitaryLine().MilitaryLineStep(Word(i).first); }

  tarnwicktest::LastLineEngine engine;
};

struct MilitaryLineStepTest : ::testing::Test {
  tarnwicktest::WrittenStreetData data{MilitaryDirectory(), false};
};

TEST_F(MilitaryLineStepTest, UnitAndBoxLinesGetTheirZip4OrReturnCode24) {
  const struct {
    const char* name;
    const char* line;
    std::vector<StepWordMatch> matches;
    int startWord;
    std::int32_t inputZip;
    int answer;
    std::int32_t code;
    std::int32_t zip;
    std::int32_t addOn;
  } cases[] = {
      {"PSC and box in the input ZIP Code", "PSC 2050 BOX 4190", {{1, kStepBoxWord}}, 0, kFirstApo, 0, 0, kFirstApo, 1234},
      {"the unit of another ZIP Code of the prefix", "PSC 2051 BOX 4190", {{1, kStepBoxWord}}, 0, kFirstApo, 0, 0,
       kSecondApo, 2234},
      {"no input ZIP Code: the prefix pass alone", "PSC 2051 BOX 4190", {{1, kStepBoxWord}}, 0, 0, 0, 0, kSecondApo, 2234},
      {"a UNIT line in the input ZIP Code", "UNIT 3050 BOX 150", {{1, kStepBoxWord}}, 0, kFirstApo, 0, 0, kFirstApo, 3001},
      {"a unit in two ZIP Codes of the prefix", "UNIT 3050 BOX 150", {{1, kStepBoxWord}}, 0, 0, 2, 24, 0, 0},
      {"a box only one of the two units holds", "UNIT 3050 BOX 300", {{1, kStepBoxWord}}, 0, 0, 0, 0, kFirstApo, 3001},
      {"a box outside the unit's", "PSC 2050 BOX 5190", {{1, kStepBoxWord}}, 0, kFirstApo, 2, 24, 0, 0},
      {"no such unit", "PSC 7777 BOX 4190", {{1, kStepBoxWord}}, 0, kFirstApo, 2, 24, 0, 0},
      {"an input ZIP Code without a names list", "PSC 2050 BOX 4190", {{1, kStepBoxWord}}, 0, kNamelessApo, 0, 0, kFirstApo,
       1234},
      {"a box word with one word after it only", "BOX 4190", {{1, kStepBoxWord}}, 0, kFirstApo, 2, 24, 0, 0},
      {"a sign between the box word and its number", "PSC 2050 BOX # 4190", {{2, kStepBoxWord}}, 0, kFirstApo, 0, 0,
       kFirstApo, 1234},
      {"a unit word before its number", "UNIT 3050 BOX 150", {{3, LexiconCode{6, 'N', 1}}, {1, kStepBoxWord}}, 0,
       kFirstApo, 0, 0, kFirstApo, 3001},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MilitaryStepLine line(c.line, c.matches, c.inputZip);
    ASSERT_TRUE(line.engine.scanned);
    EXPECT_EQ(line.Run(c.startWord), c.answer);
    const BFBUF& bfbuf = line.engine.Bfbuf();
    const LookupResult& result = *line.engine.result;
    EXPECT_EQ(bfbuf.result_code, c.code);
    EXPECT_EQ(bfbuf.match.zip, c.zip);
    EXPECT_EQ(bfbuf.match.addon, c.addOn);
    EXPECT_EQ(bfbuf.military, c.answer == 0 ? 1 : 0);
    // A unit's box range is a street range record.
    EXPECT_EQ(bfbuf.match.record_type_code, c.answer == 0 ? 17 : 0);
    EXPECT_EQ(result.recordTypeCode, c.answer == 0 ? 17 : 0);
    EXPECT_EQ(result.assignedCodes.zip, c.zip);
    EXPECT_EQ(result.assignedCodes.zip4, c.addOn);
  }
}

// Two exact matches that both keep a candidate: the step result is 124.
TEST_F(MilitaryLineStepTest, TwoSurvivingUnitsLeaveStepResult124) {
  MilitaryStepLine line("UNIT 3050 BOX 150", {{1, kStepBoxWord}}, 0);
  EXPECT_EQ(line.Run(), 2);
  EXPECT_EQ(line.engine.StreetWorkspace().stepResult, 124);
  EXPECT_EQ(line.engine.StreetWorkspace().zipCandidateCount, 2);
  EXPECT_EQ(line.engine.Bfbuf().result_code, 24);
}

// Starts outside the line, and a span that ends before it begins.
TEST_F(MilitaryLineStepTest, BadStartsAndEmptySpansAreRefused) {
  MilitaryStepLine line("PSC 2050 BOX 4190", {{1, kStepBoxWord}}, kFirstApo);
  ZIP5& engine = line.engine;
  for (const int start : {0, -1, engine.TextTable().positionCount, 1200}) {
    SCOPED_TRACE(start);
    EXPECT_EQ(engine.SecondControl().MilitaryLine().MilitaryLineStep(start), 2);
    EXPECT_EQ(engine.Bfbuf().result_code, 101);
    EXPECT_EQ(engine.StreetWorkspace().stepResult, 101);
  }
  // The workspace set up at the line, the search starts after its last
  // position.
  EXPECT_EQ(line.Run(), 0);
  StreetMatchWorkspace& ws = engine.StreetWorkspace();
  const ::WordGroup& group = *ws.group;
  const int last = group.words[0].first + group.charCount - 2;
  EXPECT_EQ(engine.SecondControl().MilitaryLine().SearchMilitaryStreetNames(ws, last + 1, false), -10);
  EXPECT_EQ(ws.stepResult, -10);
  EXPECT_EQ(engine.SecondControl().MilitaryLine().SearchMilitaryStreetNames(ws, line.Word(2).first, false), 0);
}

// A unit name the input ZIP Code only has with another number: the search
// answers an inexact match, and the walk over the matches stops at once.
TEST_F(MilitaryLineStepTest, AnInexactFirstMatchGivesNoCandidate) {
  MilitaryStepLine line("PSC 2059 BOX 4190", {{1, kStepBoxWord}}, kFirstApo);
  ZIP5& engine = line.engine;
  EXPECT_EQ(line.Run(), 2);
  StreetMatchWorkspace& ws = engine.StreetWorkspace();
  ASSERT_EQ(engine.SecondControl().MilitaryLine().SearchMilitaryStreetNames(ws, line.Word(2).first, false), 0);
  ASSERT_GE(ws.nameCandidates.count, 1);
  EXPECT_EQ(ws.nameSearch.matches[0].flags & 0x80, 0);
  StreetNameMatchEntry entry;
  MilitaryLineSearch& military = engine.SecondControl().MilitaryLine();
  EXPECT_EQ(military.BuildMilitaryCandidates(ws, line.Word(0).first, 1, &line.Word(1), entry), 109);
  EXPECT_EQ(ws.FilledZipCandidates(), 0);
}

// Option 22: with the caller's ZIP Code found, only the input ZIP Code is
// searched, and the add-on stored only when it is the expected one.
TEST_F(MilitaryLineStepTest, TheExpectedAddOnDecidesUnderOption22) {
  tarnwicktest::ScopedOptions option22(std::map<Option, int>{{Option::kPartialProfileRules, 1}});
  const struct {
    const char* name;
    const char* line;
    std::int32_t expected;
    int answer;
    std::int32_t military;
    std::int32_t addOn;
  } cases[] = {
      {"the expected add-on", "PSC 2050 BOX 4190", 1234, 0, 1, 1234},
      {"another add-on: nothing stored", "PSC 2050 BOX 4190", 1235, 0, 0, 0},
      {"no prefix pass", "PSC 2051 BOX 4190", 2234, 2, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MilitaryStepLine line(c.line, {{1, kStepBoxWord}}, kFirstApo);
    line.engine.result->zipFound = kFirstApo;
    line.engine.result->expectedAddOn = c.expected;
    EXPECT_EQ(line.Run(), c.answer);
    EXPECT_EQ(line.engine.Bfbuf().military, c.military);
    EXPECT_EQ(line.engine.Bfbuf().match.addon, c.addOn);
  }
}

// The box number's readings become the match entry's first number item; a
// letter at either end of the word is left out.
TEST_F(MilitaryLineStepTest, TheBoxNumberIsLoadedAsNumberItems) {
  const struct {
    const char* line;
    std::int64_t number;
    int digits;
  } cases[] = {{"PSC 2050 BOX 4190", 4190, 4}, {"PSC 2050 BOX 4190A", 4190, 4}, {"PSC 2050 BOX A4190", 4190, 4},
               {"PSC 2050 BOX 0012", 12, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    MilitaryStepLine line(c.line, {{1, kStepBoxWord}}, kFirstApo);
    StreetMatchWorkspace& ws = line.engine.StreetWorkspace();
    ws.group = &line.engine.TextTable().groups[MilitaryStepLine::kLine];
    StreetNameMatchEntry entry;
    entry.pendingFlag = 1;
    EXPECT_EQ(line.engine.SecondControl().MilitaryLine().LoadNumberAlternatives(ws, entry, line.Word(0), false), 1);
    const StreetNameMatchEntry::NumberItem& item = entry.numberItems[0];
    ASSERT_EQ(item.count, 1);
    EXPECT_EQ(item.numbers[0], c.number);
    EXPECT_EQ(item.digits[0], c.digits);
    EXPECT_EQ(entry.numberItems[1].count, 0);
    EXPECT_EQ(entry.pendingFlag, 0);
    EXPECT_EQ(ws.routeStarts[0], line.Word(0).first);
  }
}

}  // namespace
