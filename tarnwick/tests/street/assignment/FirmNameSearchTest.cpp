// The firm-name search after the street: the threshold by which a word's
// search results are kept, the listing of the best-scoring firm records
// and the engine's choice among them over written firm records, and the
// walk to the word groups that may hold a firm name.
#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "database/open/word_lists.h"
#include "input_fixtures.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_result.h"
#include "lookup/word_lexicon.h"
#include "lookup/zip5.h"
#include "lookup_fixtures.h"
#include "street/assignment/firm_name_search.h"
#include "street/assignment/firm_search_area.h"
#include "street/assignment/zip4_assignment_stage.h"
#include "street/binary/binary_match_workspace.h"
#include "street/binary/street_search_input.h"
#include "street/candidates/street_match_workspace.h"
#include "street_data_fixture.h"
#include "street_data_samples.h"

namespace tarnwicktest {
namespace {

constexpr std::int32_t kFirmSearchZip = 15201;

TEST(FirmNameSearchTest, ThresholdsByMatchLength) {
  EXPECT_EQ(FirmNameSearch::Threshold(0), 177);
  EXPECT_EQ(FirmNameSearch::Threshold(5), 56);
  EXPECT_EQ(FirmNameSearch::Threshold(20), 102);
  EXPECT_EQ(FirmNameSearch::Threshold(32), 128);
  // Lengths outside the table take its ends.
  EXPECT_EQ(FirmNameSearch::Threshold(-1), 177);
  EXPECT_EQ(FirmNameSearch::Threshold(40), 128);
}

struct MatchCase {
  const char* name;
  std::vector<FirmSearchResult> results;
  std::int32_t firmMode;
  std::int32_t first;
  std::int32_t last;
  std::vector<std::int32_t> kept;  // record numbers
};

// Reached score 12 over length 5 is 40 %: 2 x 5 + 40 = 50, below 56;
// 14 is 46 %: 56, kept.
TEST(FirmNameSearchTest, WordResultsAreKeptWhileTheyReachTheirThreshold) {
  const MatchCase cases[] = {
      {"40 % at length 5 is dropped", {{12, 12, 5, 0, 1}}, 0, 0, 0, {}},
      {"46 % at length 5 is kept", {{14, 14, 5, 0, 2}}, 0, 0, 0, {2}},
      {"the walk stops at the first weak result", {{30, 30, 5, 0, 1}, {12, 12, 5, 0, 2}, {30, 30, 5, 0, 3}}, 0, 0, 0,
       {1}},
      {"every result partial", {{30, 30, 5, 4, 1}, {30, 30, 5, 4, 2}}, 0, 0, 0, {}},
      {"an ideal score 7 above counts as reached", {{5, 12, 2, 0, 4}}, 0, 0, 0, {4}},
      {"a zero length ends the walk", {{30, 30, 5, 0, 1}, {30, 30, 0, 0, 2}, {30, 30, 5, 0, 3}}, 0, 0, 0, {1}},
      {"firm mode keeps the acceptable records", {{30, 30, 5, 0, 1}, {30, 30, 5, 0, 5}, {30, 30, 5, 0, 9}}, 1, 4, 8,
       {5}},
      {"records outside count without a first record", {{30, 30, 5, 0, 1}, {30, 30, 5, 0, 9}}, 1, 0, 8, {1, 9}},
  };
  for (const MatchCase& c : cases) {
    SCOPED_TRACE(c.name);
    ZIP5 engine;
    BinaryMatchWorkspace& w = engine.BinaryWorkspace();
    w.firmMode = c.firmMode;
    w.firstFirmRecord = c.first;
    w.lastFirmRecord = c.last;
    engine.firmSearchArea.words.assign(1, FirmSearchWord{});
    engine.firmSearchArea.control.results = c.results;
    StreetSearchInput input;
    FirmNameSearch search(1, engine, input, engine.Database());
    EXPECT_EQ(search.CollectWordMatches(0), static_cast<std::int32_t>(c.kept.size()));
    std::vector<std::int32_t> kept;
    for (const FirmWordMatch& m : engine.firmSearchArea.words[0].matches) kept.push_back(m.record);
    EXPECT_EQ(kept, c.kept);
  }
}

// One street, TOWER, in the search's ZIP Code whose record holds the given
// buildings (FRM ranges), each with its room entries.
testkit::DirectoryDescription TowerBuildings(const std::vector<std::vector<testkit::StreetHoldout>>& buildings) {
  testkit::StreetRecord record{};
  for (const std::vector<testkit::StreetHoldout>& rooms : buildings) record.ranges.push_back(HoldoutRange(rooms));
  testkit::DirectoryStreetBlock block;
  block.wide = true;
  block.streets = {{{{"TOWER"}}, {record}}};
  testkit::DirectoryDescription d;
  d.zips = {{.zip = kFirmSearchZip, .streets = testkit::DirectoryStreetData{.block = block}}};
  return d;
}

// Firms 0-2 of one FRM range.
testkit::DirectoryDescription FirmRecords() {
  return TowerBuildings({{
      {.addOn = 0x0100, .firm = true, .firmName = "ACME"},
      {.addOn = 0x0200, .firm = true, .firmName = "BAKER"},
      {.addOn = 0x0300, .firm = true, .firmName = "CASTLE"},
  }});
}

struct SelectCase {
  const char* name;
  std::vector<FirmScore> scored;
  std::vector<std::uint32_t> listed;
  std::int32_t status;
  std::string firmName;
};

TEST(FirmNameSearchTest, TheBestScoringFirmRecordsAreListedAndOneChosen) {
  const SelectCase cases[] = {
      {"one entry", {{93, 1}}, {1}, 58, "BAKER"},
      {"90 and 93 are both listed", {{90, 0}, {93, 1}}, {0, 1}, 58, "BAKER"},
      {"99 restarts the list", {{90, 0}, {93, 1}, {99, 2}}, {2}, 58, "CASTLE"},
      {"an equal score is added", {{99, 0}, {99, 1}}, {0, 1}, 58, "BAKER"},
      {"a lower score is passed over", {{99, 2}, {80, 0}}, {2}, 58, "CASTLE"},
      {"no score", {{0, 1}}, {}, 0, ""},
      {"nothing scored", {}, {}, 0, ""},
  };
  const WrittenStreetData data(FirmRecords(), false);
  for (const SelectCase& c : cases) {
    SCOPED_TRACE(c.name);
    ZIP5 engine;
    LookupResult result;
    result.namesWanted = 1;
    engine.lookupContext.currentResult = &result;
    BinaryMatchWorkspace& w = engine.BinaryWorkspace();
    w.zip = kFirmSearchZip;
    // Names of 4, 5 and 6 characters against an expected length of 5.
    w.firmCounts = {8, 3};
    engine.firmSearchArea.scored = c.scored;
    StreetSearchInput input;
    FirmNameSearch search(1, engine, input, engine.Database());
    EXPECT_EQ(search.SelectBestRecords(), c.status);
    EXPECT_EQ(w.selectedRecords, c.listed);
    EXPECT_EQ(std::string(result.streetNameText.data()), c.firmName);
    if (c.status == 58) {
      EXPECT_EQ(w.resultCode, 58);
    }
  }
}

// A line of word groups: group g has the (kind, value) pairs, the
// confidence and words of the given kinds.
struct GroupShape {
  std::vector<std::array<int, 2>> pairs;
  int confidence = 90;
  std::vector<int> kinds = {0};
};

void ShapeGroups(InputTextTable& table, const std::vector<GroupShape>& shapes) {
  table.groupCount = static_cast<int>(shapes.size());
  // Positions from 2 on: 0 stands for no position.
  int position = 2;
  for (std::size_t g = 0; g < shapes.size(); ++g) {
    ::WordGroup& group = table.groups[g];
    group.formatCount = static_cast<int>(shapes[g].pairs.size());
    for (std::size_t i = 0; i < shapes[g].pairs.size(); ++i) group.formats[i] = shapes[g].pairs[i];
    group.readablePercent = shapes[g].confidence;
    group.wordCount = static_cast<int>(shapes[g].kinds.size());
    for (std::size_t k = 0; k < shapes[g].kinds.size(); ++k) {
      WordAlternative& w = group.words[k];
      w.kind = shapes[g].kinds[k];
      w.first = position;
      w.length = 3;
      w.lexiconCount = 0;
      for (int p = 0; p < 4; ++p) {
        table.positions[static_cast<std::size_t>(position + p)].group = static_cast<int>(g);
        table.positions[static_cast<std::size_t>(position + p)].word = static_cast<int>(k);
      }
      position += 4;
    }
  }
  table.positionCount = position;
}

struct GroupCase {
  const char* name;
  std::vector<GroupShape> groups;
  std::int32_t after;
  std::int32_t next;  // the group expected, -1 none
};

TEST(FirmNameSearchTest, TheNextGroupThatMayHoldAFirmName) {
  const GroupShape plain;
  const GroupShape doubtful{{}, 30};
  const GroupShape name{{{3, 20}, {7, 40}, {2, 40}}};
  const GroupShape street{{{7, 20}, {3, 40}}};
  const GroupCase cases[] = {
      {"the next group", {plain, plain, plain}, 0, 1},
      {"a doubtful group is passed over", {plain, doubtful, plain}, 0, 2},
      {"none after the last", {plain, plain}, 1, -1},
      {"only doubtful groups, two before the end a name", {name, doubtful, doubtful}, 0, 0},
      {"only doubtful groups, no name", {street, doubtful, doubtful}, 0, -1},
  };
  for (const GroupCase& c : cases) {
    SCOPED_TRACE(c.name);
    ZIP5 engine;
    ShapeGroups(engine.TextTable(), c.groups);
    StreetSearchInput input;
    FirmNameSearch search(c.after, engine, input, engine.Database());
    const std::int32_t p = search.NextNameGroup(c.after);
    EXPECT_EQ(p, c.next < 0 ? 0 : engine.TextTable().GroupStart(c.next));
  }
  ZIP5 engine;
  ShapeGroups(engine.TextTable(), {plain, name, street, GroupShape{}});
  StreetSearchInput input;
  const FirmNameSearch search(0, engine, input, engine.Database());
  EXPECT_TRUE(search.IsNameGroup(1));
  EXPECT_FALSE(search.IsNameGroup(2));
  EXPECT_FALSE(search.IsNameGroup(3));
  EXPECT_FALSE(search.IsNameGroup(7));
}

TEST(FirmNameSearchTest, OnlyFirmModeSearchesAndTheWalkStopsAtGroupsThatCannotHoldAName) {
  ZIP5 engine;
  const GroupShape plain;
  ShapeGroups(engine.TextTable(), {plain, plain, plain});
  StreetSearchInput input;
  BinaryMatchWorkspace& w = engine.BinaryWorkspace();
  w.firmMode = 0;
  EXPECT_EQ(FirmNameSearch(0, engine, input, engine.Database()).Run(), 0);
  w.firmMode = 1;
  // Group 1 is the street's own group: no name there.
  engine.StreetWorkspace().wordGroup = 1;
  EXPECT_EQ(FirmNameSearch(0, engine, input, engine.Database()).Run(), -3);
  // Group 2 holds no firm word: the walk finds no further group.
  EXPECT_EQ(FirmNameSearch(1, engine, input, engine.Database()).Run(), 0);
}

// Each word of group g gets one firm-word dictionary entry.
void MarkFirmWords(ZIP5& engine, int g) {
  ::WordGroup& group = engine.TextTable().groups[static_cast<std::size_t>(g)];
  LexiconEntryList& lexicon = engine.Lexicon();
  for (int k = 0; k < group.wordCount; ++k) {
    WordAlternative& w = group.words[static_cast<std::size_t>(k)];
    w.lexiconFirst = lexicon.count;
    w.lexiconCount = 1;
    LexiconEntry entry;
    entry.score = 100;
    entry.length = w.length;
    LexiconCode code;
    code.cls = 8;
    ASSERT_TRUE(lexicon.Append(entry, code));
  }
}

struct RunCase {
  const char* firmLine;
  std::int32_t result;
  std::string firmName;
  std::vector<std::uint32_t> listed;
};

// A firm line after the street line: its words are searched in the ZIP
// Code's firm names and the best firm record is chosen.
TEST(FirmNameSearchTest, AFirmLineAfterTheStreetFindsItsFirmRecord) {
  const RunCase cases[] = {
      {"CASTLE", 58, "CASTLE", {2}},
      {"BAKER", 58, "BAKER", {1}},
      {"ZZQX", 0, "", {}},
  };
  const WrittenStreetData data(FirmRecords(), false);
  for (const RunCase& c : cases) {
    SCOPED_TRACE(c.firmLine);
    ScannedInput scanned({"12 TOWER ST", c.firmLine, "PITTSBURGH PA 15201"});
    ASSERT_TRUE(scanned.scanned);
    ZIP5 engine;
    engine.TextTable() = *scanned.table;
    ASSERT_EQ(engine.TextTable().groupCount, 3);
    MarkFirmWords(engine, 1);
    // The firm line reads as a name.
    engine.TextTable().groups[1].formatCount = 1;
    engine.TextTable().groups[1].formats[0] = {7, 50};
    LookupResult result;
    result.namesWanted = 1;
    engine.lookupContext.currentResult = &result;
    engine.StreetWorkspace().wordGroup = 0;
    BinaryMatchWorkspace& w = engine.BinaryWorkspace();
    w.firmMode = 1;
    w.zip = kFirmSearchZip;
    StreetSearchInput input;
    EXPECT_EQ(FirmNameSearch(0, engine, input, engine.Database()).Run(), c.result);
    EXPECT_EQ(std::string(result.streetNameText.data()), c.firmName);
    // The word matched, as the firm-name data spells it.
    EXPECT_EQ(result.firmWordText, c.firmName);
    if (c.result > 0) {
      EXPECT_EQ(w.selectedRecords, c.listed);
    }
  }
}

struct SkipCase {
  const char* name;
  std::vector<std::uint8_t> data;
  std::int32_t count;
  bool walked;
  std::size_t rest;
};

// Firm-name data as the directory holds it: a mark, then per firm pieces
// of a count and its codes, closed by a zero byte. Damaged data is read
// only inside its bytes.
TEST(FirmNameSearchTest, FirmRecordsAreWalkedInsideTheirData) {
  const std::vector<std::uint8_t> two = {0x80, 2, 3, 1, 0, 1, 2, 0, 0xC0};
  const SkipCase cases[] = {
      {"no record", two, 0, true, 8},
      {"one record", two, 1, true, 4},
      {"two records", two, 2, true, 1},
      {"past the last record", two, 3, false, 0},
      {"a closing mark", {0xC0, 1, 1, 0}, 1, true, 0},
      {"no opening mark", {1, 1, 0}, 1, false, 0},
      {"a mark inside a record", {0x80, 2, 3, 1, 0x80, 1, 0}, 1, false, 0},
      {"a piece running past the data", {0x80, 9, 3, 1}, 1, false, 0},
      {"a record without its closing byte", {0x80, 2, 3, 1}, 1, false, 0},
      {"empty", {}, 0, false, 0},
  };
  for (const SkipCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::span<const std::uint8_t> rest;
    EXPECT_EQ(SkipToNameRecord(c.data, c.count, rest), c.walked);
    if (c.walked) {
      EXPECT_EQ(rest.size(), c.rest);
    }
  }
}

TEST(FirmNameSearchTest, MatchedWordsAreDecodedInsideTheData) {
  // ACME and INC stored last character first (A 1, C 3, M 20, E 5; I 9, N 21).
  const std::vector<std::uint8_t> data = {0x80, 4, 5, 20, 3, 1, 0, 3, 3, 21, 9, 0, 0xC0};
  LookupResult result;
  result.AppendFirmWordText(false, data, 1, 0);
  EXPECT_EQ(result.firmWordText, "ACME");
  result.AppendFirmWordText(true, data, 7, 0);
  EXPECT_EQ(result.firmWordText, "ACME INC");
  result.AppendFirmWordText(false, data, 7, 0);
  EXPECT_EQ(result.firmWordText, "INC");
  // Offsets outside the data, a name running past it, a mark or an empty
  // name change nothing.
  for (const std::int64_t offset : {std::int64_t{-1}, std::int64_t{13}, std::int64_t{100}, std::int64_t{0},
                                    std::int64_t{6}, std::int64_t{12}}) {
    result.AppendFirmWordText(false, data, offset, 0);
    EXPECT_EQ(result.firmWordText, "INC") << offset;
  }
  const std::vector<std::uint8_t> cut = {0x80, 4, 5, 20};
  result.AppendFirmWordText(false, cut, 1, 0);
  EXPECT_EQ(result.firmWordText, "INC");
}

// Two buildings of one street: the first holds the firms ACME and BAKER,
// the second a plain room entry and the firm CASTLE. Firm-name table
// entries 0 to 2 name ACME, BAKER and CASTLE.
testkit::DirectoryDescription TwoBuildings() {
  return TowerBuildings({{{.addOn = 0x0100, .firm = true, .firmName = "ACME"},
                          {.addOn = 0x0200, .firm = true, .firmName = "BAKER"}},
                         {{.addOn = 0x0300, .secondaryLow = "1"},
                          {.addOn = 0x0400, .firm = true, .firmName = "CASTLE"}}});
}

struct BuildingCase {
  const char* name;
  int firstEntry;  // the list's first table entry, counted from ACME's
  int count;
  bool firms;
  std::int32_t first, last;
};

// A room list that names firms puts the candidate up for the firm search,
// bounded to the firms of that list.
TEST(FirmNameSearchTest, ARoomListNamingFirmsBoundsTheFirmSearchToItsFirms) {
  const BuildingCase cases[] = {
      {"the first building", 0, 2, true, 0, 1},
      {"its second firm alone", 1, 1, true, 1, 1},
      {"the second building", 2, 2, true, 2, 2},
      {"a plain room entry", 2, 1, false, 0, 0},
      {"both buildings", 0, 4, true, 0, 2},
      {"no list", 0, 0, false, 0, 0},
  };
  const WrittenStreetData data(TwoBuildings(), false);
  const auto stride = static_cast<std::size_t>(MakeHoldoutEntryLayout(true).stride);
  for (const BuildingCase& c : cases) {
    SCOPED_TRACE(c.name);
    ZIP5 engine;
    ASSERT_NE(engine.Database().SelectZipStreetHeader(kFirmSearchZip), nullptr);
    const std::uint8_t* acme = engine.Database().GetFirmSlot(0);
    ASSERT_NE(acme, nullptr);
    ASSERT_EQ(engine.Database().GetFirmSlot(2), acme + 3 * stride);
    BinaryMatchWorkspace& w = engine.BinaryWorkspace();
    EXPECT_EQ(engine.Zip4Assignment().MarkFirmHoldouts(acme + static_cast<std::size_t>(c.firstEntry) * stride, c.count),
              c.firms);
    EXPECT_EQ(w.ChosenCandidate().copyToSecondary, c.firms ? 1 : 0);
    EXPECT_EQ(w.firmMode, c.firms ? 1 : 0);
    EXPECT_EQ(w.firstFirmRecord, c.first);
    EXPECT_EQ(w.lastFirmRecord, c.last);
    w.ClearFirmMode();
    EXPECT_EQ(w.firmMode, 0);
    EXPECT_EQ(w.firmRecordsBounded, 0);
  }
}

// Bounds taken from a building hold from firm 0 on.
TEST(FirmNameSearchTest, ABuildingsBoundsKeepOnlyItsFirmsAlsoFromTheFirstRecord) {
  ZIP5 engine;
  BinaryMatchWorkspace& w = engine.BinaryWorkspace();
  w.firmMode = 1;
  w.firstFirmRecord = 0;
  w.lastFirmRecord = 1;
  w.firmRecordsBounded = 1;
  engine.firmSearchArea.words.assign(1, FirmSearchWord{});
  engine.firmSearchArea.control.results = {{30, 30, 5, 0, 0}, {30, 30, 5, 0, 2}, {30, 30, 5, 0, 1}};
  StreetSearchInput input;
  FirmNameSearch search(1, engine, input, engine.Database());
  EXPECT_EQ(search.CollectWordMatches(0), 2);
  std::vector<std::int32_t> kept;
  for (const FirmWordMatch& m : engine.firmSearchArea.words[0].matches) kept.push_back(m.record);
  EXPECT_EQ(kept, (std::vector<std::int32_t>{0, 1}));
}

}  // namespace
}  // namespace tarnwicktest
