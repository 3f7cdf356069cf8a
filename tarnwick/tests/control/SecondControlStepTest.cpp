// The second control step over scanned blocks whose lines carry given
// line-format candidates, with the kind searches recorded: which kinds are
// tried on which lines, in what order, and the kind the step ends with.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "last_line_fixture.h"
#include "lookup/afbuf.h"
#include "lookup/bfbuf.h"
#include "lookup/lookup_result.h"
#include "lookup/word_lexicon.h"
#include "street_data_fixture.h"
#include "testing/tarnwick_directory.h"

namespace tarnwicktest {
namespace {

// Albany 12201 (street data) and 12203 (general delivery).
testkit::DirectoryDescription SecondStepZips() {
  testkit::DirectoryDescription d;
  d.states = {{"NY", {{.name = "ALBANY", .zips = {12201, 12203}}}}};
  d.zips = {{.zip = 12201, .cities = {{0, 0, 0, 0}}}, {.zip = 12203, .cities = {{0, 0, 0, 0}}, .flags = 0x10}};
  d.scfs = {{.number = 122, .kind = 1, .info = {0}}};
  const testkit::ByteVector entries = testkit::CarrierRouteEntries({{1, 9, 0x2001, 0}});
  // Index 0 is 12201, so this line depends on the order of the list above. 12203 is left without
  // street data.
  d.zips[0].streets = testkit::DirectoryStreetData{entries, {static_cast<std::uint32_t>(entries.size()), 0, 1}, 0};
  return d;
}

// A block (its last line first) whose street part starts on line 1, with
// every kind search recorded as (kind, line of its position).
class SecondStepBlock {
 public:
  // The last line's findings are set by hand, so a test controls the city, the ZIP Code and where
  // the street part begins. The search functions capture this object's address. It must therefore
  // stay where it was built, because a moved or copied block would still record into the old one.
  SecondStepBlock(const std::vector<std::string>& lines, std::int32_t zip) : engine(lines) {
    AFBUF& a = engine.Afbuf();
    a.city.Init(0, 0);
    a.zip = zip;
    a.zip_present = 1;
    a.zip_on_file = 1;
    a.zip_end_position = -1;
    a.state_position = -1;
    // With a single line there is no group 1 to ask for its start, so the street part falls back
    // to position 0.
    a.street_start = engine.TextTable().groupCount > 1 ? engine.TextTable().GroupStart(1) : 0;
    engine.result->SetZip(zip);
    engine.kindSearches.street = [this](int p) {
      // The count is taken before Record appends the new search. The first street search gets
      // streetAnswer, the next ones take laterStreetAnswers in turn, and once that list is used up
      // streetAnswer serves again. With streetAnswer 1 and a list of {0}, three searches answer 1,
      // 0 and 1.
      const std::size_t earlier = StreetSearches();
      const int answer = earlier == 0 || earlier > laterStreetAnswers.size() ? streetAnswer
                                                                            : laterStreetAnswers[earlier - 1];
      return Record(2, p, answer);
    };
    engine.kindSearches.poBox = [this](int p) { return Record(1, p, boxAnswer); };
    engine.kindSearches.route = [this](int p) { return Record(4, p, 1); };
    engine.kindSearches.military = [this](int p) { return Record(8, p, 1); };
  }
  // Each pair is a line format and its score. The call replaces the line's candidates, so
  // everything a line should carry has to be given at once.
  void Formats(int line, const std::vector<std::pair<int, int>>& formats) {
    ::WordGroup& g = engine.TextTable().groups[static_cast<std::size_t>(line)];
    g.formatCount = static_cast<int>(formats.size());
    for (std::size_t i = 0; i < formats.size(); ++i) g.formats[i] = {formats[i].first, formats[i].second};
  }
  // Gives one word a single lexicon entry as long as the word itself. Words count from the right
  // end of the line: in PO BOX 5 the number is word 0 and BOX is word 1.
  void Entry(int line, int word, int cls, int value) {
    WordAlternative& w = engine.TextTable().groups[static_cast<std::size_t>(line)].words[static_cast<std::size_t>(word)];
    LexiconEntryList& list = engine.Lexicon();
    LexiconEntry entry;
    entry.score = 100;
    entry.length = w.length;
    // The index has to be read before the Append below, since the present count is the place the
    // new entry will take.
    w.lexiconFirst = list.count;
    w.lexiconCount = 1;
    list.Append(entry, LexiconCode{static_cast<std::uint8_t>(cls), 'N', static_cast<std::uint8_t>(value)});
  }
  void Run() { engine.b_control_processor(nullptr); }

  LastLineEngine engine;
  std::vector<std::pair<int, int>> searches;
  // An answer of 0 means matched. 1 means not matched, and a street answer of 2 stops the walk
  // over the lines.
  int streetAnswer = 1;
  int boxAnswer = 1;
  // Answers of the later street searches, after the first.
  std::vector<int> laterStreetAnswers;

 private:
  // Counts kind 2 alone, so a PO Box search that comes between two street searches does not use up
  // one of the street answers.
  std::size_t StreetSearches() const {
    std::size_t n = 0;
    for (const auto& s : searches) n += s.first == 2 ? 1 : 0;
    return n;
  }
  int Record(int kind, int position, int answer) {
    const InputTextTable& t = engine.TextTable();
    // A position outside the text is recorded as line -1, which then fails the comparison with the
    // expected searches instead of being looked up.
    searches.emplace_back(kind, position >= 0 && position < t.positionCount ? t.WordAt(position) : -1);
    // Only a match writes the record. An unmatched search after a matched one therefore leaves the
    // earlier match standing here, as when a PO Box above a matched street is tried in vain.
    if (answer == 0) {
      MatchRecord& m = engine.Bfbuf().match;
      m.zip = engine.Afbuf().zip;
      // The add-on tells which search supplied the final answer: 5 for a PO Box, 7 for a street.
      // Tests read it back as zip4 on the result.
      m.addon = kind == 1 ? 5 : 7;
      m.delivery_point = 25;
      m.record_type_code = kind == 1 ? 48 : 17;
    }
    return answer;
  }
};

using Searches = std::vector<std::pair<int, int>>;

TEST(SecondControlStepTest, AStartOnTheLastLineWithFewPositionsLeftTriesNothing) {
  const WrittenStreetData data(SecondStepZips(), false);
  SecondStepBlock block({"12 A"}, 12201);
  block.engine.Afbuf().street_start = 0;
  block.Formats(0, {{0, 30}});
  // Starts from a value other than 0, so the 0 expected below must have been written by the step
  // even though it tries nothing.
  block.engine.lookupContext.lacsConversionKind = 5;
  block.Run();
  EXPECT_EQ(block.engine.lookupContext.lacsConversionKind, 0);
  EXPECT_TRUE(block.searches.empty());
  // Leaving early must still close every timer the step has started.
  EXPECT_EQ(block.engine.lookupContext.stepTimer.Depth(), 0);
}

TEST(SecondControlStepTest, AMilitaryBlockAlwaysEndsWithTheMilitaryKind) {
  const WrittenStreetData data(SecondStepZips(), false);
  for (const int answer : {0, 1}) {
    SecondStepBlock block({"APO AE 12201", "UNIT 2050 BOX 4190"}, 12201);
    block.engine.Afbuf().military_zip = 1;
    block.Formats(1, {{0, 40}});
    block.engine.kindSearches.military = [&](int) { return block.searches.emplace_back(8, 1), answer; };
    block.Run();
    EXPECT_EQ(block.engine.lookupContext.lacsConversionKind, 8) << answer;
    EXPECT_EQ(block.searches, (Searches{{8, 1}})) << answer;
  }
}

TEST(SecondControlStepTest, ASecondStreetCandidateOfTheSameLineAndScoreIsNeverTried) {
  const WrittenStreetData data(SecondStepZips(), false);
  SecondStepBlock block({"ALBANY NY 12201", "125 MAIN ST"}, 12201);
  block.Formats(1, {{0, 20}, {0, 20}});
  block.Run();
  EXPECT_EQ(block.searches, (Searches{{2, 1}}));
  // The kind of the last candidate tried, matched or not.
  EXPECT_EQ(block.engine.lookupContext.lacsConversionKind, 2);
}

TEST(SecondControlStepTest, AnUnmatchedPoBoxCandidateEndsTheWalk) {
  const WrittenStreetData data(SecondStepZips(), false);
  SecondStepBlock block({"ALBANY NY 12201", "PO BOX 5", "125 MAIN ST"}, 12201);
  block.Entry(1, 1, 4, 1);
  block.Formats(1, {{2, 30}});
  // A score of 10 is too weak to be tried once the PO Box has failed. In
  // TheCandidateThatLeftTheWalkDecidesTheLastTries a street candidate of score 20 on the line
  // above does get its search.
  block.Formats(2, {{0, 10}});
  block.Run();
  EXPECT_EQ(block.searches, (Searches{{1, 1}}));
  EXPECT_EQ(block.engine.lookupContext.lacsConversionKind, 1);
}

TEST(SecondControlStepTest, AWeakPoBoxLineIsTriedAfterTheWalk) {
  const WrittenStreetData data(SecondStepZips(), false);
  SecondStepBlock block({"ALBANY NY 12201", "125 MAIN ST", "PO BOX 5"}, 12201);
  block.Entry(2, 1, 3, 1);
  block.Formats(1, {{0, 30}});
  block.Formats(2, {{2, 20}});
  block.boxAnswer = 0;
  block.Run();
  EXPECT_EQ(block.searches, (Searches{{2, 1}, {1, 2}}));
  EXPECT_EQ(block.engine.lookupContext.lacsConversionKind, 1);
  EXPECT_EQ(block.engine.Bfbuf().po_box_line, 2);
  // The add-on 5 is the one Record gives a PO Box, so the finished answer is that of the second
  // search and not of the unmatched street.
  EXPECT_EQ(block.engine.result->assignedCodes.zip4, 5);
  EXPECT_EQ(block.engine.result->assignedCodes.deliveryPoint, 25);
  EXPECT_EQ(block.engine.result->terminationCode, 0);
}

TEST(SecondControlStepTest, AGeneralDeliveryLineFinishesAtOnce) {
  const WrittenStreetData data(SecondStepZips(), false);
  SecondStepBlock block({"ALBANY NY 12203", "GENERAL DELIVERY", "125 MAIN ST"}, 12203);
  block.Entry(1, 0, 16, 1);
  block.Formats(1, {{8, 30}});
  block.Formats(2, {{0, 20}});
  block.Run();
  EXPECT_TRUE(block.searches.empty());
  const LookupResult& r = *block.engine.result;
  EXPECT_EQ(r.assignedCodes.zip, 12203);
  EXPECT_EQ(r.assignedCodes.zip4, 9999);
  EXPECT_EQ(r.assignedCodes.deliveryPoint, 99);
  EXPECT_EQ(block.engine.lookupContext.lacsConversionKind, 0);
}

TEST(SecondControlStepTest, WithoutCandidatesTheFirstDeliveryLineIsMatchedAsAStreet) {
  const WrittenStreetData data(SecondStepZips(), false);
  for (const int answer : {0, 1}) {
    SecondStepBlock block({"ALBANY NY 12201", "125 MAIN ST"}, 12201);
    block.streetAnswer = answer;
    block.Run();
    EXPECT_EQ(block.searches, (Searches{{2, 1}})) << answer;
    // Without a candidate an unmatched try leaves kind 0. An unmatched candidate, by contrast,
    // leaves its own kind behind, as the test with two equal street candidates expects.
    EXPECT_EQ(block.engine.lookupContext.lacsConversionKind, answer == 0 ? 2 : 0) << answer;
    if (answer == 0) {
      EXPECT_EQ(block.engine.result->assignedCodes.zip4, 7);
    }
  }
}

TEST(SecondControlStepTest, CandidatesOnTheTopLineOfAFullBlock) {
  const WrittenStreetData data(SecondStepZips(), false);
  SecondStepBlock block({"ALBANY NY 12201", "ATTN A", "B", "C", "D", "125 MAIN ST"}, 12201);
  // The case needs all six lines kept, as the candidates below are written to group 5, the top
  // line.
  ASSERT_EQ(block.engine.TextTable().groupCount, 6);
  block.Formats(1, {{0, 5}});
  block.Formats(5, {{0, 30}, {0, 20}, {9, 25}});
  block.Run();
  // The top line's best street candidate comes first; its others are marked.
  ASSERT_FALSE(block.searches.empty());
  EXPECT_EQ(block.searches.front(), (std::pair<int, int>{2, 5}));
  IntQuad candidates[20] = {};
  int order[20] = {};
  for (int i = 0; i < 4; ++i) candidates[i] = {0, 10 + i, i == 3 ? 9 : 5, 0};
  block.engine.OrderFormatCandidates(candidates, order, 4);
  EXPECT_EQ(candidates[3][3], 1);
}

TEST(SecondControlStepTest, AnUnmatchedTryIsRepeatedOnceInTheInputTextsZip) {
  const WrittenStreetData data(SecondStepZips(), false);
  const struct {
    const char* name;
    const char* barcode;
    std::uint8_t flagA;
    std::vector<int> later;
    Searches searches;
    std::int32_t zipKind;
  } cases[] = {
      {"another ZIP Code read from the text", "12203", 1, {0}, {{2, 1}, {2, 1}}, 1},
      {"its retry unmatched too", "12203", 1, {1}, {{2, 1}, {2, 1}}, 0},
      {"the same ZIP Code", "12201", 1, {0}, {{2, 1}}, 0},
      {"a ZIP Code of nine digits", "122030001", 1, {0}, {{2, 1}}, 0},
      {"a city match that was not searched for", "12203", 0, {0}, {{2, 1}, {2, 1}}, 1},
      {"a ZIP Code the directory lacks", "12299", 1, {0}, {{2, 1}}, 0},
  };
  for (const auto& c : cases) {
    SecondStepBlock block({"ALBANY NY 12201", "125 MAIN ST"}, 12201);
    AFBUF& a = block.engine.Afbuf();
    a.city_match_flag_b = 1;
    a.city_match_flag_a = c.flagA;
    std::strncpy(a.barcode_digits, c.barcode, sizeof a.barcode_digits - 1);
    // The first try always answers 1 here, the default of streetAnswer, so this list decides the
    // retry: {0} lets it match and sets zip_kind to 1, while {1} leaves zip_kind at 0. In the rows
    // without a retry the list is not used.
    block.laterStreetAnswers = c.later;
    block.Formats(1, {{0, 30}});
    block.Run();
    EXPECT_EQ(block.searches, c.searches) << c.name;
    EXPECT_EQ(a.zip_kind, c.zipKind) << c.name;
    EXPECT_EQ(block.engine.Bfbuf().retried, c.searches.size() == 2 ? 1 : 0) << c.name;
    if (c.searches.size() == 2) {
      // The directory has one state with one city, so the retried ZIP Code leads to entry 0 of
      // state 0.
      EXPECT_EQ(a.city.CityEntry(), 0) << c.name;
      EXPECT_EQ(a.city.StateIndex(), 0) << c.name;
    }
  }
}

TEST(SecondControlStepTest, TheCandidateThatLeftTheWalkDecidesTheLastTries) {
  const WrittenStreetData data(SecondStepZips(), false);
  const struct {
    const char* name;
    std::vector<std::pair<int, int>> formats1;
    std::vector<std::pair<int, int>> formats2;
    int streetAnswer;
    int boxAnswer;
    std::vector<int> later;
    Searches searches;
    int kind;
  } cases[] = {
      // A PO Box candidate that is not matched: a street candidate of the
      // same line with a score of 18 or more is tried on it.
      {"a strong street candidate beside the PO Box", {{2, 30}, {0, 18}}, {}, 0, 1, {}, {{1, 1}, {2, 1}}, 2},
      {"a weak street candidate beside the PO Box", {{2, 30}, {0, 17}}, {}, 1, 1, {0}, {{1, 1}}, 1},
      {"a street candidate on the line above", {{2, 30}}, {{0, 20}}, 0, 1, {}, {{1, 1}, {2, 2}}, 2},
      // A matched street with a PO Box candidate above it: the PO Box is
      // tried there too and wins when it matches.
      {"a PO Box above a matched street", {{0, 30}}, {{2, 20}}, 0, 0, {}, {{2, 1}, {1, 2}}, 1},
      {"an unmatched PO Box above a matched street", {{0, 30}}, {{2, 20}}, 0, 1, {}, {{2, 1}, {1, 2}}, 2},
      {"a weak PO Box above a matched street", {{0, 30}}, {{2, 17}}, 0, 0, {}, {{2, 1}}, 2},
      // A street search that stops the walk: the line above, with a single
      // candidate, is matched as a street.
      {"a stopped street search", {{0, 30}}, {{6, 10}}, 2, 1, {0}, {{2, 1}, {2, 2}}, 2},
  };
  for (const auto& c : cases) {
    SecondStepBlock block({"ALBANY NY 12201", "PO BOX 5 MAIN ST", "PO BOX 7"}, 12201);
    // Counted from the right, ST is word 0, MAIN 1, the number 2 and BOX 3. On the line above, BOX
    // is word 1.
    block.Entry(1, 3, 4, 1);
    block.Entry(2, 1, 4, 1);
    block.Formats(1, c.formats1);
    block.Formats(2, c.formats2);
    block.streetAnswer = c.streetAnswer;
    block.boxAnswer = c.boxAnswer;
    block.laterStreetAnswers = c.later;
    block.Run();
    EXPECT_EQ(block.searches, c.searches) << c.name;
    EXPECT_EQ(block.engine.lookupContext.lacsConversionKind, c.kind) << c.name;
  }
}

TEST(SecondControlStepTest, AFormatFifteenLineGivesTheWordAfterItsMarkedWordAsWorkText) {
  const WrittenStreetData data(SecondStepZips(), false);
  const struct {
    const char* line;
    std::uint8_t subclass;
    const char* text;
    std::uint8_t lineCount;
  } cases[] = {
      {"ATTN AB C", 'N', "AB C", 1},
      {"ATTN AB C", 'I', "C BA", 1},
      {"ATTN ABCDEFG C", 'N', "", 1},
      {"X ATTN AB C", 'N', "AB C", 2},
  };
  for (const auto& c : cases) {
    SecondStepBlock block({"ALBANY NY 12201", c.line}, 12201);
    ::WordGroup& g = block.engine.TextTable().groups[1];
    // Words count from the right, so the leftmost has the highest index. ATTN AB C has three words
    // and ATTN is word 2; X ATTN AB C has four, and ATTN is again word 2.
    const int marked = g.wordCount - (std::string(c.line).front() == 'X' ? 2 : 1);
    WordAlternative& attn = g.words[static_cast<std::size_t>(marked)];
    LexiconEntry entry;
    entry.score = 100;
    entry.length = attn.length;
    attn.lexiconFirst = block.engine.Lexicon().count;
    attn.lexiconCount = 1;
    block.engine.Lexicon().Append(entry, LexiconCode{19, c.subclass, 1});
    IntQuad candidates[1] = {{15, 10, 1, 0}};
    int order[1] = {};
    // Ordering the candidates has a side effect: for format 15 it also writes the work text and
    // the mailbox scan fields. That is why this test needs no Run.
    block.engine.OrderFormatCandidates(candidates, order, 1);
    const LookupResult& r = *block.engine.result;
    // The length is bounded by the array, so text that fills it without a closing zero is still
    // read correctly.
    EXPECT_EQ(std::string(r.workText.data(), strnlen(r.workText.data(), r.workText.size())), c.text) << c.line;
    EXPECT_EQ(r.workLineCount, c.lineCount) << c.line;
    EXPECT_EQ(r.workPosition, attn.first) << c.line;
    // The mailbox scan keeps the word's position and the text after it.
    EXPECT_EQ(r.pmbScanPosition, attn.first) << c.line;
    EXPECT_EQ(r.GetPmbScanText(), c.text) << c.line;
  }
}

TEST(SecondControlStepTest, FormatsGiveTheirKinds) {
  const WrittenStreetData data(SecondStepZips(), false);
  SecondStepBlock block({"ALBANY NY 12201", "125 MAIN ST"}, 12201);
  const struct {
    int format;
    int answer;
    int kind;
    int history;
  } cases[] = {{0, 3, 2, 2}, {2, 3, 1, 0x81}, {3, 3, 4, 0x84}, {10, 3, 8, 8}, {1, 1, 0, 0}, {7, 1, 0, 0}, {13, 1, 0, 0}};
  block.engine.Bfbuf().po_box_line = -1;
  for (const auto& c : cases) {
    // Both start again at 0 for each case, because the call adds to the history it is given.
    // Formats with a kind answer 3, the others answer 1 and leave both at 0. PO Box and route
    // carry the box mark 0x80 on top of their kind, giving 0x81 and 0x84.
    int kind = 0;
    int history = 0;
    EXPECT_EQ(block.engine.FormatToControlKind(c.format, kind, history, 1, 0), c.answer) << c.format;
    EXPECT_EQ(kind, c.kind) << c.format;
    EXPECT_EQ(history, c.history) << c.format;
  }
  EXPECT_EQ(block.engine.Bfbuf().po_box_line, 1);
  int kind = 2;
  int history = 2;
  block.engine.FormatToControlKind(2, kind, history, 1, 0);
  // The earlier kind moves up one byte and the new one enters the low byte: 2 becomes 0x0200, and
  // with 0x81 the history is 0x0281.
  EXPECT_EQ(history, 2 * 256 + 0x81);
}

// A block whose walk tries more kinds than the history word holds: the
// oldest are shifted out and the box mark follows the latest kind alone.
TEST(SecondControlStepTest, TheKindHistoryKeepsTheLatestKindsOfALongWalk) {
  const WrittenStreetData data(SecondStepZips(), false);
  SecondStepBlock block({"ALBANY NY 12201", "125 MAIN ST"}, 12201);
  int kind = 0;
  int history = 0;
  for (const int format : {3, 2, 3, 2, 3, 10}) EXPECT_EQ(block.engine.FormatToControlKind(format, kind, history, 1, 0), 3);
  // Four kinds fit, one to a byte. After the first four formats the history is 0x84818481, the
  // fifth makes it 0x81848184, and format 10 shifts in 8 to give 0x84818408. The cast is needed
  // because the top bit makes the signed value negative.
  EXPECT_EQ(static_cast<std::uint32_t>(history), 0x84818408u);
  EXPECT_EQ(history & 0x80, 0);
  EXPECT_EQ(block.engine.FormatToControlKind(2, kind, history, 1, 0), 3);
  EXPECT_EQ(static_cast<std::uint32_t>(history), 0x81840881u);
  EXPECT_NE(history & 0x80, 0);
}

}  // namespace
}  // namespace tarnwicktest
