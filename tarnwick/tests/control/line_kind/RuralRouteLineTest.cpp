// The rural-route and highway-contract line over scanned lines and written
// route data: the route and box words found in the line, the ZIP Codes
// searched (the input's, then the city's), and what the line leaves in the
// result-side buffer and the lookup result.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "accessor_fixture.h"
#include "control/line_kind/line_kind_stage.h"
#include "control/route_matching.h"
#include "control/written_route.h"
#include "last_line_fixture.h"
#include "lookup/bfbuf.h"
#include "lookup/word_lexicon.h"
#include "testing/directory_writer.h"

namespace {

using testkit::ByteVector;
using testkit::RouteBoxEntry;
using tarnwicktest::RouteOf;

// Pittsburgh has 15201 (route 2, add-on 0100, with boxes 1-99 as 0101,
// contract 1 with boxes 1-9 as 0201, route 3 without boxes as 0300, two
// routes 7) and
// 15202 (route 8 with boxes 1-50 as 0801); Avalon has 15301, whose SCF's
// route index entry is empty; 15401, of no city, has route 9 with boxes
// 1-50 as 0901.
testkit::DirectoryDescription RouteLineDirectory() {
  testkit::DirectoryDescription d;
  d.format = 6;
  d.cycle = 11;
  d.states = {{"PA", {{"PITTSBURGH", {15201, 15202}}, {"AVALON", {15301}}}}};
  testkit::DirectoryRuralRoutes first;
  // The two bytes after the route number form the route's own add-on, here 100, and the box entry
  // carries its own, 101. Every box of the range shares that one: box 15 of 1-99 is expected as
  // 101, not as a value counted up from it. The two routes 7 differ only in their add-on, which
  // makes them a tie that cannot be settled.
  first.routes = {RouteOf(false, 2, 0x01, 0x00, {RouteBoxEntry(0x0101, 0x03, {"1", "99"})}),
                  RouteOf(true, 1, 0x02, 0x00, {RouteBoxEntry(0x0201, 0x03, {"1", "9"})}),
                  RouteOf(false, 3, 0x03, 0x00), RouteOf(false, 7, 0x07, 0x01), RouteOf(false, 7, 0x07, 0x02)};
  testkit::DirectoryRuralRoutes second;
  // Route 8 exists in 15202 alone, so finding it from input ZIP Code 15201 shows that the search
  // went on to the city's other ZIP Codes.
  second.routes = {RouteOf(false, 8, 0x08, 0x00, {RouteBoxEntry(0x0801, 0x03, {"1", "50"})})};
  testkit::DirectoryRuralRoutes avalon;
  avalon.routes = {RouteOf(false, 2, 0x05, 0x00)};
  testkit::DirectoryRuralRoutes alternate;
  // No city lists 15401, so a search of the city's ZIP Codes does not reach it; route 9 can be
  // found only through the alternate ZIP Code.
  alternate.routes = {RouteOf(false, 9, 0x09, 0x00, {RouteBoxEntry(0x0901, 0x03, {"1", "50"})})};
  d.zips = {{.zip = 15201, .cities = {{0, 0, 0, 1}}, .routes = first},
            {.zip = 15202, .cities = {{0, 0, 0, 1}}, .routes = second},
            {.zip = 15301, .cities = {{0, 1}}, .routes = avalon},
            {.zip = 15401, .routes = alternate}};
  // 153 is the SCF of 15301. Its route 2 is written above but must not be found, which makes code
  // 163 tell of the empty index entry and not of an absent route.
  d.routeScfsWithoutBlock = {153};
  return d;
}

// A dictionary match of a line word: its code and flags, covering length
// positions (the whole word for 0).
struct WordMatch {
  // Words are counted from the end of the line: in "RR 2 BOX 15" word 0 is 15, word 1 is BOX and
  // word 3 is RR.
  int word;
  LexiconCode code;
  int length = 0;
  int flags = 0;
};

// Scans one line and then attaches the given dictionary matches by hand, so a test decides which
// words count as route or box words. Each word refers to a single entry; a second match given for
// the same word would take the place of the first.
struct RouteLine {
  RouteLine(const std::string& line, const std::vector<WordMatch>& matches) : engine({line}) {
    LexiconEntryList& list = engine.Lexicon();
    for (const WordMatch& m : matches) {
      WordAlternative& w = engine.TextTable().groups[0].words[static_cast<std::size_t>(m.word)];
      LexiconEntry entry;
      entry.score = 100;
      // A length of 2 on the word RR2 covers only the letters and leaves the digit outside the
      // match, to be read as the route number.
      entry.length = m.length != 0 ? m.length : w.length;
      entry.flags = m.flags;
      // Taken before Append, while the count is still the index the new entry will get.
      w.lexiconFirst = list.count;
      w.lexiconCount = 1;
      list.Append(entry, m.code);
    }
  }
  tarnwicktest::LastLineEngine engine;
};

// The rural route and contract codes differ only in their last value, 12 against 11, and the
// street name is expected as "RR" or "HC" accordingly.
constexpr LexiconCode kRuralRoute{5, 2, 12};
constexpr LexiconCode kContract{5, 2, 11};
// The rows with the one-letter box word B give no box entry at all: there the box is recognized
// without a dictionary match.
constexpr LexiconCode kBox{4, 'N', 0};

// Answer 0 is a match, 1 means the line is no route line, and 2 means it is one but no result
// could be given, with the reason in the code.
TEST(RuralRouteLineTest, RouteLinesAnswerTheirZip4OrSayWhyNot) {
  tarnwicktest::WrittenImages images(RouteLineDirectory());
  const struct {
    const char* name;
    const char* line;
    std::vector<WordMatch> matches;
    std::int32_t inputZip;
    int city;  // -1 none
    int answer;
    // 160 is a tie between equal routes, 162 no ZIP Code or city to search, 163 an SCF without a
    // route block, and 164 a route not found in the city.
    std::int32_t code;
    // 36 is a route matched with its box and 20 the route alone. Box 150 lies outside 1-99, so it
    // falls back to kind 20 with the route's add-on 100.
    std::int32_t kind;
    std::int32_t zip;
    std::int32_t addOn;
    const char* street;
    // Set when the route word is not written as a plain RR or HC. It is compared for failing rows
    // too, since the STAR line sets it although it is not accepted as a route line.
    std::uint8_t spelling;
  } cases[] = {
      {"RR 2 BOX 15 in the input ZIP Code", "RR 2 BOX 15", {{3, kRuralRoute}, {1, kBox}}, 15201, -1, 0, 0, 36, 15201, 101,
       "RR 2", 0},
      {"HC 1 BOX 5", "HC 1 BOX 5", {{3, kContract}, {1, kBox}}, 15201, -1, 0, 0, 36, 15201, 201, "HC 1", 0},
      {"a route without boxes and no box word", "RR 3", {{1, kRuralRoute}}, 15201, -1, 0, 0, 20, 15201, 300, "RR 3",
       0},
      {"a box outside the route's: the route's own add-on", "RR 2 BOX 150", {{3, kRuralRoute}, {1, kBox}}, 15201, -1, 0,
       0, 20, 15201, 100, "RR 2", 0},
      {"a spelled-out route word", "ROUTE 2 BOX 15", {{3, kRuralRoute}, {1, kBox}}, 15201, -1, 0, 0, 36, 15201, 101,
       "RR 2", 1},
      {"a box word of one letter", "RR 2 B 15", {{3, kRuralRoute}}, 15201, -1, 0, 0, 36, 15201, 101, "RR 2", 0},
      // A route word holding its number is no plain "RR" either.
      {"the number joined to the route word", "RR2 BOX 15", {{2, LexiconCode{5, 3, 2}}, {1, kBox}}, 15201, -1, 0, 0, 36,
       15201, 101, "RR 2", 1},
      {"the number read after the route letters", "RR2 BOX 15", {{2, LexiconCode{5, 73, 12}, 2}, {1, kBox}}, 15201, -1,
       0, 0, 36, 15201, 101, "RR 2", 1},
      {"a one-letter box word after a route word holding its number", "RR2 B 15", {{2, LexiconCode{5, 73, 12}, 2}},
       15201, -1, 0, 0, 36, 15201, 101, "RR 2", 1},
      {"no input ZIP Code: the city's", "RR 8 BOX 40", {{3, kRuralRoute}, {1, kBox}}, 0, 0, 0, 0, 36, 15202, 801, "RR 8",
       0},
      {"a route of another ZIP Code of the city", "RR 8 BOX 40", {{3, kRuralRoute}, {1, kBox}}, 15201, 0, 0, 0, 36,
       15202, 801, "RR 8", 0},
      {"two equal routes", "RR 7", {{1, kRuralRoute}}, 15201, 0, 2, 160, 0, 0, 0, "", 0},
      {"no such route in the city", "RR 6 BOX 1", {{3, kRuralRoute}, {1, kBox}}, 0, 0, 2, 164, 0, 0, 0, "", 0},
      {"no city and no route ZIP Code", "RR 6 BOX 1", {{3, kRuralRoute}, {1, kBox}}, 0, -1, 2, 162, 0, 0, 0, "", 0},
      {"the input ZIP Code's SCF has no route block", "RR 2 BOX 15", {{3, kRuralRoute}, {1, kBox}}, 15301, -1, 2, 163,
       0, 0, 0, "", 0},
      {"no route word", "MAIN ST", {}, 15201, -1, 1, 0, 0, 0, 0, "", 0},
      {"a contract word that is not last", "STAR 2 BOX 15", {{3, LexiconCode{5, 4, 11}}}, 15201, -1, 1, 0, 0, 0, 0, "",
       1},
  };
  for (const auto& c : cases) {
    RouteLine line(c.line, c.matches);
    ASSERT_TRUE(line.engine.scanned) << c.name;
    AFBUF& afbuf = line.engine.Afbuf();
    afbuf.zip_present = c.inputZip != 0 ? 1 : 0;
    afbuf.zip = c.inputZip;
    // Without a city both values are -1, which leaves the input ZIP Code as the only one to
    // search.
    afbuf.city.Init(c.city, c.city < 0 ? -1 : 0);
    EXPECT_EQ(line.engine.LineKind().MatchRuralRouteLine(0), c.answer) << c.name;
    const RouteResultBlock& block = line.engine.Bfbuf().route_block;
    EXPECT_EQ(block.code, c.code) << c.name;
    EXPECT_EQ(block.recordKind, c.kind) << c.name;
    EXPECT_EQ(line.engine.result->routeSpellingFlag, c.spelling) << c.name;
    // A line that gives no result must leave the lookup result without a record type; its ZIP
    // Code, add-on and street columns are not compared.
    if (c.answer != 0) {
      EXPECT_EQ(line.engine.result->recordTypeCode, 0) << c.name;
      continue;
    }
    EXPECT_EQ(block.zip, c.zip) << c.name;
    EXPECT_EQ(block.addOn, c.addOn) << c.name;
    // A match is written twice, to the route block and to the lookup result, and the two must
    // agree.
    EXPECT_EQ(line.engine.result->recordTypeCode, c.kind) << c.name;
    EXPECT_EQ(line.engine.result->assignedCodes.zip, c.zip) << c.name;
    EXPECT_EQ(line.engine.result->assignedCodes.zip4, c.addOn) << c.name;
    EXPECT_EQ(std::string(line.engine.result->streetName.data()), c.street) << c.name;
  }
}

TEST(RuralRouteLineTest, ARouteOnlyResultOfTheInputZipIsKeptWhileTheCityIsSearched) {
  tarnwicktest::WrittenImages images(RouteLineDirectory());
  // Box 150 is none of route 2's boxes: the route alone, remembered; the
  // city's ZIP Codes hold no better answer, so the remembered one is
  // written with its box.
  RouteLine line("RR 2 BOX 150", {{3, kRuralRoute}, {1, kBox}});
  line.engine.Afbuf().zip_present = 1;
  line.engine.Afbuf().zip = 15201;
  line.engine.Afbuf().city.Init(0, 0);
  EXPECT_EQ(line.engine.LineKind().MatchRuralRouteLine(0), 0);
  const RouteResultBlock& block = line.engine.Bfbuf().route_block;
  EXPECT_EQ(block.remembered, 1);
  // This says that the line gave a box, not that the box was matched: the kind below stays 20, and
  // 150 still reaches the number text.
  EXPECT_EQ(block.boxPresent, 1);
  EXPECT_EQ(block.recordKind, 20);
  EXPECT_EQ(block.addOn, 100);
  EXPECT_EQ(line.engine.result->addonLow, 100);
  EXPECT_EQ(std::string(line.engine.result->numberText.data()), "150");
}

TEST(RuralRouteLineTest, AResultAlreadyCodedRefusesTheRoute) {
  tarnwicktest::WrittenImages images(RouteLineDirectory());
  RouteLine line("RR 2 BOX 15", {{3, kRuralRoute}, {1, kBox}});
  line.engine.Afbuf().zip_present = 1;
  line.engine.Afbuf().zip = 15201;
  // Must be set before the call. The same line gives add-on 101 in the table above, so this code
  // alone causes the refusal, and nothing of the match may remain in the block or the result.
  line.engine.result->resultCode = 50;
  EXPECT_EQ(line.engine.LineKind().MatchRuralRouteLine(0), 2);
  const RouteResultBlock& block = line.engine.Bfbuf().route_block;
  EXPECT_EQ(block.code, 165);
  EXPECT_EQ(block.zip, 0);
  EXPECT_EQ(block.addOn, 0);
  EXPECT_EQ(block.recordKind, 0);
  EXPECT_EQ(line.engine.result->assignedCodes.zip, 0);
}

// Both runs first fail in the city, which has no route 9. Only with the retry flag set is 15401
// searched as well, and success there also replaces failure code 164 with 0.
TEST(RuralRouteLineTest, AFailedCityRouteIsTriedInTheAlternateZip) {
  tarnwicktest::WrittenImages images(RouteLineDirectory());
  for (const std::uint8_t retry : {0, 1}) {
    RouteLine line("RR 9 BOX 5", {{3, kRuralRoute}, {1, kBox}});
    line.engine.Afbuf().city.Init(0, 0);
    line.engine.Afbuf().alternate_zip = 15401;
    line.engine.Bfbuf().route_retry = retry;
    EXPECT_EQ(line.engine.LineKind().MatchRuralRouteLine(0), retry != 0 ? 0 : 2) << retry;
    const RouteResultBlock& block = line.engine.Bfbuf().route_block;
    EXPECT_EQ(block.code, retry != 0 ? 0 : 164) << retry;
    EXPECT_EQ(block.zip, retry != 0 ? 15401 : 0) << retry;
    EXPECT_EQ(block.addOn, retry != 0 ? 901 : 0) << retry;
    EXPECT_EQ(block.recordKind, retry != 0 ? 36 : 0) << retry;
    // 1 goes with a rural route here; the contract rows of the next test expect 0 even though they
    // match.
    EXPECT_EQ(block.routeTypeByte, retry != 0 ? 1 : 0) << retry;
    EXPECT_EQ(line.engine.result->assignedCodes.zip4, retry != 0 ? 901 : 0) << retry;
  }
}

// Takes two calls on one engine: the route line call reads route and box from the words, and
// MatchRouteForAlternateZip then searches for them in the alternate ZIP Code alone.
TEST(RuralRouteLineTest, TheAlternateZipAloneIsWalkedWithTheLinesRoute) {
  tarnwicktest::WrittenImages images(RouteLineDirectory());
  const struct {
    const char* name;
    const char* line;
    std::vector<WordMatch> matches;
    std::int32_t alternate;
    int word;
    // Any value but 0 here makes the call answer 2 with code 165, even though 15201 holds the
    // route.
    std::int32_t stop;
    int answer;
    // Answer 2 may come with code 0: a route missing from the alternate ZIP Code, or no alternate
    // at all, leaves no reason behind.
    std::int32_t code;
    // A contract is reported as kind 20 here even when its box gave the add-on 201, whereas the
    // route line call reports 36 for the same line.
    std::int32_t kind;
    std::int32_t addOn;
    std::uint8_t typeByte;
    // The two contract rows differ only in the word passed: 3 sets this flag and 0 leaves it
    // clear.
    std::uint8_t wordGiven;
  } cases[] = {
      {"a rural route and box", "RR 2 BOX 15", {{3, kRuralRoute}, {1, kBox}}, 15201, 0, 0, 0, 0, 36, 101, 1, 0},
      {"a highway contract", "HC 1 BOX 5", {{3, kContract}, {1, kBox}}, 15201, 3, 0, 0, 0, 20, 201, 0, 1},
      {"a highway contract without a word", "HC 1 BOX 5", {{3, kContract}, {1, kBox}}, 15201, 0, 0, 0, 0, 20, 201, 0, 0},
      {"no route there", "RR 6 BOX 1", {{3, kRuralRoute}, {1, kBox}}, 15201, 0, 0, 2, 0, 0, 0, 0, 0},
      {"no route index entry for the ZIP Code", "RR 2 BOX 15", {{3, kRuralRoute}, {1, kBox}}, 15209, 0, 0, 2, 0, 0, 0, 0, 0},
      {"no alternate ZIP Code", "RR 2 BOX 15", {{3, kRuralRoute}, {1, kBox}}, 0, 0, 0, 2, 0, 0, 0, 0, 0},
      {"its SCF has no route block", "RR 2 BOX 15", {{3, kRuralRoute}, {1, kBox}}, 15301, 0, 0, 2, 163, 0, 0, 0, 0},
      {"the lookup is to stop", "RR 2 BOX 15", {{3, kRuralRoute}, {1, kBox}}, 15201, 0, 1, 2, 165, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    RouteLine line(c.line, c.matches);
    // The line's request is read as the route line reads it, without its
    // own walk (no ZIP Code, no city).
    EXPECT_EQ(line.engine.LineKind().MatchRuralRouteLine(0), 2) << c.name;
    // The first call has left its own failure in the block. Starting from a fresh one makes the
    // values checked below those of the alternate search alone.
    line.engine.Bfbuf().route_block = RouteResultBlock{};
    line.engine.Afbuf().alternate_zip = c.alternate;
    // Set only now, so that the first call can still read the route and box from the line.
    line.engine.result->stopWord = c.stop;
    EXPECT_EQ(line.engine.LineKind().MatchRouteForAlternateZip(c.word, 0, 0), c.answer) << c.name;
    const RouteResultBlock& block = line.engine.Bfbuf().route_block;
    EXPECT_EQ(block.code, c.code) << c.name;
    EXPECT_EQ(block.recordKind, c.kind) << c.name;
    EXPECT_EQ(block.addOn, c.addOn) << c.name;
    EXPECT_EQ(block.routeTypeByte, c.typeByte) << c.name;
    EXPECT_EQ(block.wordGiven, c.wordGiven) << c.name;
    if (c.answer == 0) {
      EXPECT_EQ(block.zip, c.alternate) << c.name;
      // After a match the ZIP-block table is marked as restricted.
      EXPECT_EQ(line.engine.BinaryWorkspace().zipBlocks.restricted, 1) << c.name;
    }
  }
}

// The length counts positions from the start of the given word, spaces included: from the 3 in "3
// - 7" it grows from 1 to 5. The limit applies to what is added, so a space and nine digits still
// fit, while a space and ten digits leave the length at 1. In the last row it stops at "3 A B",
// before the sign word. No directory is written because only the scanned line is used.
TEST(RuralRouteLineTest, ARouteNumberSpanWidensOverTheWordsPrintedAfterIt) {
  const struct {
    const char* line;
    int word;
    int length;
    int widened;
    std::uint8_t fraction;
  } cases[] = {
      {"RR 3 - 7", 2, 1, 5, 0},           // a sign word and the word after it
      {"RR 3 7", 1, 1, 3, 0},             // the line's last word
      {"RR 3 123456789", 1, 1, 11, 0},    // ten positions at most
      {"RR 3 1234567890", 1, 1, 1, 0},
      {"RR 3", 0, 1, 1, 0},               // nothing after it
      {"RR 3 A B - C", 4, 1, 5, 0},       // a sign word three words on
  };
  for (const auto& c : cases) {
    tarnwicktest::LastLineEngine engine({c.line});
    const WordAlternative& word = engine.TextTable().groups[0].words[static_cast<std::size_t>(c.word)];
    int length = c.length;
    std::uint8_t fraction = 0;
    // The length is both input and output, so it must hold the word's own length before the call.
    engine.LineKind().ExtendRouteSpan(length, word, fraction);
    EXPECT_EQ(length, c.widened) << c.line;
    EXPECT_EQ(fraction, c.fraction) << c.line;
  }
}

TEST(RuralRouteLineTest, AGroupOutsideTheLineIsNoRouteLine) {
  tarnwicktest::WrittenImages images(RouteLineDirectory());
  RouteLine line("RR 2 BOX 15", {{3, kRuralRoute}, {1, kBox}});
  // The engine holds one line, group 0. Indexes below or beyond it answer 1, the same as a line
  // without a route word, and not 2.
  for (const int group : {-1, 1, 6, 100}) EXPECT_EQ(line.engine.LineKind().MatchRuralRouteLine(group), 1) << group;
}

}  // namespace
