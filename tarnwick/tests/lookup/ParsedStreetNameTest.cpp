// The street name of the parsed input over blocks set up as a match leaves
// them: fixed forms, the name of the street-name span, and the name rebuilt
// from the street line with the spans it sets.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "parsed_input_fixture.h"
#include "support/fixed_text.h"

namespace {

using tarnwicktest::kLexiconDirectional;
using tarnwicktest::kLexiconSuffix;
using tarnwicktest::ParsedInputEngine;

// The first is the record type of a street match; the second is the value handed to Give together
// with the suffix reading of ST.
constexpr std::int32_t kNameMatched = 10;
constexpr std::int32_t kNameStreetSuffix = 108;

// The block is the same in each row, so the name can come only from the codes: address type 1
// gives "PO BOX" even though the line reads HC. For address type 4 the route kind chooses between
// HC (12) and RR (11), and a match of type 36 gets no fixed name.
TEST(ParsedStreetNameTest, UnmatchedBoxAndRouteAddressesHaveFixedNames) {
  const struct {
    const char* name;
    std::int32_t recordType;
    std::int32_t addressType;
    std::int32_t routeKind;
    const char* expected;
  } cases[] = {
      {"unmatched PO Box", 0, 1, 0, "PO BOX"},
      {"unmatched highway contract", 0, 4, 12, "HC"},
      {"unmatched rural route", 0, 4, 11, "RR"},
      {"rural-route match", 36, 4, 12, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ParsedInputEngine e({"HC 2 BOX 15"});
    e.result.recordTypeCode = c.recordType;
    e.result.recordKind = c.addressType;
    e.engine->BinaryWorkspace().currentRecord.routeKind = c.routeKind;
    EXPECT_EQ(e.engine->ParsedStreetName(nullptr), c.expected);
  }
}

// The name is taken as the line spells it and is not brought to one standard form, so "POST OFFICE
// BOX" and "P O BOX" come back as written.
TEST(ParsedStreetNameTest, APoBoxMatchNamesTheLineWithoutItsNumber) {
  for (const char* line : {"PO BOX 12", "POST OFFICE BOX 12", "P O BOX 12"}) {
    SCOPED_TRACE(line);
    ParsedInputEngine e({"PITTSBURGH PA 15201", line});
    e.result.recordTypeCode = 48;
    // Lines count from the bottom of the block: the city line is 0 and the box line is 1.
    e.result.nineDigit.poBoxLine = 1;
    const std::string text(line);
    // Three characters are the blank and the two digits of 12, so "PO BOX 12" leaves "PO BOX". A
    // line with a longer number would need another count.
    EXPECT_EQ(e.engine->ParsedStreetName(nullptr), text.substr(0, text.size() - 3));
  }
}

// One block with the street-name span laid over it. spanLength may be shorter or longer than
// spanWord, which is how a row makes the span end inside a word or reach the one before it.
struct NameSpanCase {
  const char* name;
  std::vector<std::string> block;
  const char* spanWord;
  int spanLength;
  const char* expected;
  const char* directionalWord = nullptr;
  std::int32_t recordType = kNameMatched;
  std::int32_t addressType = 0;
};

TEST(ParsedStreetNameTest, TheSpanGivesTheNameUpToTheWordItReaches) {
  // A length of 6 is two more than MAIN has letters, so the span runs into the word before it; OLD
  // is then taken whole, but a fraction or a directional is not. With record type 0 and address
  // type 2, a word of four letters such as OLDE joins without being reached, unless it is a
  // directional or the line's first word; OLD is too short.
  const NameSpanCase cases[] = {
      {"the span alone", {"123 MAIN ST"}, "MAIN", 4, "MAIN"},
      {"a number glued to the name", {"123MAIN ST"}, "123MAIN", 4, "MAIN"},
      {"a short span inside a glued word", {"123MAIN ST"}, "123MAIN", 2, "MAIN"},
      {"a span reaching the word before", {"100 OLD MAIN ST"}, "MAIN", 6, "OLD MAIN"},
      {"a span reaching a fraction", {"100 1/2 MAIN ST"}, "MAIN", 6, "MAIN"},
      {"a span reaching a long directional", {"100 NORTH MAIN ST"}, "MAIN", 6, "MAIN", "NORTH"},
      {"a matched street keeps its span before a long word", {"100 OLDE MAIN ST"}, "MAIN", 4, "MAIN"},
      {"nothing matched joins a long word before the span", {"100 OLDE MAIN ST"}, "MAIN", 4, "OLDE MAIN", nullptr, 0,
       2},
      {"nothing matched leaves a short word", {"100 OLD MAIN ST"}, "MAIN", 4, "MAIN", nullptr, 0, 2},
      {"nothing matched leaves the line's first word", {"OLDE MAIN ST"}, "MAIN", 4, "MAIN", nullptr, 0, 2},
      {"nothing matched leaves a directional", {"100 NORTH MAIN ST"}, "MAIN", 4, "MAIN", "NORTH", 0, 2},
  };
  for (const NameSpanCase& c : cases) {
    SCOPED_TRACE(c.name);
    ParsedInputEngine e(c.block);
    e.result.recordTypeCode = c.recordType;
    e.result.recordKind = c.addressType;
    e.MatchLine("ST");
    e.Give("ST", kLexiconSuffix, kNameStreetSuffix);
    if (c.directionalWord != nullptr) e.Give(c.directionalWord, kLexiconDirectional, 1);
    // Marks the suffix as already found, together with the span set on the next line, so these
    // cases test the name of a given span and not the rebuild from the street line.
    e.engine->suffixPosition = e.First("ST");
    e.StreetName(c.spanWord, c.spanLength);
    EXPECT_EQ(e.engine->ParsedStreetName(nullptr), c.expected);
  }
}

TEST(ParsedStreetNameTest, AChosenNumberCandidateTakesTheWordLeftOfItAndLosesALeadingBlank) {
  // The number is the leading word of its line: the word to its left is the
  // empty word, so the name ends on the blank after the number.
  ParsedInputEngine e({"PITTSBURGH PA 15201", "77", "MAIN ST"});
  // The chosen candidate is a pointer to the engine's own word, so the engine has to outlive its
  // use.
  e.Workspace().entryCount = 2;
  e.Workspace().chosen.word = &e.Word("77");
  // The span starts out on MAIN, a different line from the candidate, so the checks below prove
  // that the call moved both the start and the length to 77.
  e.engine->streetNameStart = e.First("MAIN");
  e.engine->streetNameLength = 4;
  const std::string name = e.engine->ParsedStreetName(nullptr);
  EXPECT_EQ(name, "77");
  EXPECT_EQ(e.engine->streetNameStart, e.First("77"));
  EXPECT_EQ(e.engine->streetNameLength, 2);
}

// No span is set beforehand, so the name has to be rebuilt from the line. The start is that of the
// name's last word in reading order, and the length leaves out blanks: "OLD MILL" starts at MILL
// with 3 + 4 = 7.
TEST(ParsedStreetNameTest, TheRebuildWalksTheStreetLineAndSetsTheSpans) {
  const struct {
    const char* name;
    std::vector<std::string> block;
    const char* expected;
    const char* nameStart;
    int nameLength;
    const char* predirectional;
    const char* unitWord = nullptr;
  } cases[] = {
      {"number, name, suffix", {"PITTSBURGH PA 15201", "123 MAIN ST"}, "MAIN", "MAIN", 4, nullptr},
      {"a predirectional ends the name", {"PITTSBURGH PA 15201", "123 N MAIN ST"}, "MAIN", "MAIN", 4, "N"},
      {"two name words", {"PITTSBURGH PA 15201", "123 OLD MILL ST"}, "OLD MILL", "MILL", 7, nullptr},
      {"a unit after the street", {"PITTSBURGH PA 15201", "123 MAIN ST APT 5"}, "MAIN", "MAIN", 4, nullptr, "APT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ParsedInputEngine e(c.block);
    e.result.recordTypeCode = kNameMatched;
    e.Give("ST", kLexiconSuffix, kNameStreetSuffix);
    if (c.predirectional != nullptr) e.Give(c.predirectional, kLexiconDirectional, 1);
    e.MatchLine("ST");
    if (c.unitWord != nullptr) e.Workspace().spanState.designatorStart = e.First(c.unitWord);
    // Puts the start position on 5, the last word of the line and beyond the street. The row still
    // expects MAIN and ST, so the unit's words must not enter the name.
    if (c.unitWord != nullptr) e.Workspace().startPosition = e.First("5");
    EXPECT_EQ(e.engine->ParsedStreetName(nullptr), c.expected);
    EXPECT_EQ(e.engine->streetNameStart, e.First(c.nameStart));
    EXPECT_EQ(e.engine->streetNameLength, c.nameLength);
    EXPECT_EQ(e.engine->suffixPosition, e.First("ST"));
    // Position 0 stands for no predirectional.
    EXPECT_EQ(e.engine->predirectionalPosition, c.predirectional != nullptr ? e.First(c.predirectional) : 0);
  }
}

TEST(ParsedStreetNameTest, WithoutAStreetLineTheRebuildTakesTheLineAboveTheCity) {
  const struct {
    const char* name;
    std::vector<std::string> block;
    const char* city;  // null: no city span
    const char* expected;
    int line;
    const char* start;
  } cases[] = {
      {"the line above the city", {"PITTSBURGH PA 15201", "123 MAIN ST", "ACME CORP"}, "PITTSBURGH", "MAIN", 1, "ST"},
      {"no city: line 1", {"PA 15201", "123 MAIN ST"}, nullptr, "MAIN", 1, "ST"},
      {"a city on the block's first line leaves no street line", {"PA 15201", "PITTSBURGH ST"}, "PITTSBURGH", "", -1,
       nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ParsedInputEngine e(c.block);
    e.Give("ST", kLexiconSuffix, kNameStreetSuffix);
    if (c.city != nullptr) e.engine->Afbuf().city_position = e.First(c.city);
    // Says that no street line is known, which makes the call choose one and store it here.
    e.Workspace().wordGroup = -1;
    e.Workspace().stepResult = 108;
    EXPECT_EQ(e.engine->ParsedStreetName(nullptr), c.expected);
    EXPECT_EQ(e.Workspace().wordGroup, c.line);
    // The start position is checked only where a line was chosen; it then stands on ST, the last
    // word of that line.
    if (c.start != nullptr) {
      EXPECT_EQ(e.Workspace().startPosition, e.First(c.start));
    }
  }
}

// ACME stands above the one-word line so that a walk running past BROADWAY would show up in the
// name.
TEST(ParsedStreetNameTest, NothingMatchedSkipsTheLastLinesWordsAndStopsOnAOneWordLine) {
  // A one-word street line: the walk meets the line's first word and then
  // the empty word, never the next line's words.
  ParsedInputEngine e({"PITTSBURGH PA 15201", "BROADWAY", "ACME"});
  e.Workspace().stepResult = 108;
  e.MatchLine("BROADWAY");
  EXPECT_EQ(e.engine->ParsedStreetName(nullptr), "BROADWAY");
  // The same line marked as the last line's gives no name.
  e.engine->Afbuf().stateSearch.status = 0;
  // The state position lies on BROADWAY itself, which makes its line count as the last line.
  e.engine->Afbuf().state_position = e.First("BROADWAY");
  // The call before this one works on the same engine and can move its positions, so the street
  // line is set again before the second call.
  e.MatchLine("BROADWAY");
  EXPECT_EQ(e.engine->ParsedStreetName(nullptr), "");
}

}  // namespace
