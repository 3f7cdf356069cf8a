// The primary number of the parsed input over blocks set up as a match
// leaves them: the street-name span, the street line and the record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "parsed_input_fixture.h"
#include "support/fixed_text.h"

namespace {

using tarnwicktest::ParsedInputEngine;

// Record type codes the cases write to result.recordTypeCode. A plain 0 in a row means that
// nothing was matched, and several inputs appear twice, once with 10 and once with 0, to show what
// depends on a match.
constexpr std::int32_t kNumberMatched = 10;
constexpr std::int32_t kNumberFirmRecord = 37;
constexpr std::int32_t kNumberNoLetterRecord = 49;
constexpr std::int32_t kNumberPoBoxRecord = 48;

// One block and the number expected from it. The defaulted members come last, so a row names only
// what differs from a plain match, and a null unitWord or directionalWord leaves that part of the
// engine as the fixture built it.
struct PrimaryNumberCase {
  const char* name;
  std::vector<std::string> block;  // bottom line first
  const char* streetWord;          // the street name's first word in reading order
  const char* expected;
  std::int32_t recordType = kNumberMatched;
  const char* unitWord = nullptr;
  const char* directionalWord = nullptr;
};

// Builds a fresh engine for each case, so no span or flag of one row reaches the next. The street
// name is marked before the call because the number is sought in the words in front of it.
std::string PrimaryNumberOf(const PrimaryNumberCase& c) {
  ParsedInputEngine e(c.block);
  e.result.recordTypeCode = c.recordType;
  e.StreetName(c.streetWord);
  e.MatchLine("ST");
  if (c.unitWord != nullptr) e.Workspace().spanState.designatorStart = e.First(c.unitWord);
  // A word counts as a directional here only when the row names it. "N 123 MAIN ST" names none, so
  // its N stays a letter and is kept in "N 123".
  if (c.directionalWord != nullptr) e.Give(c.directionalWord, tarnwicktest::kLexiconDirectional, 1);
  return e.engine->ParsedPrimaryNumber();
}

TEST(ParsedPrimaryNumberTest, TheNumberIsReadFromTheFirstWordsOfTheStreetLine) {
  // Neighbouring rows differ in one condition. "123 1 2 MAIN ST" gives "123 1 2" because the
  // one-digit words run up to the street name, while OLD in between cuts the result to "123". B
  // joins as "123B" before MAIN, but not when the word after it is the suffix itself.
  const PrimaryNumberCase cases[] = {
      {"a plain number", {"123 MAIN ST"}, "MAIN", "123"},
      {"a hyphen form", {"123-A MAIN ST"}, "MAIN", "123-A"},
      {"a hyphen form with a letter after it", {"123-4 B MAIN ST"}, "MAIN", "123-4B"},
      {"no letter after a hyphen form without a match", {"123-4 B MAIN ST"}, "MAIN", "123-4", 0},
      {"a fraction after a blank", {"123 1/2 MAIN ST"}, "MAIN", "123 1/2"},
      {"two one-digit words before the street", {"123 1 2 MAIN ST"}, "MAIN", "123 1 2"},
      {"a letter that cannot be a directional", {"123 B MAIN ST"}, "MAIN", "123B"},
      {"no letter without a match", {"123 B MAIN ST"}, "MAIN", "123", 0},
      {"a letter that reads E", {"123 E MAIN ST"}, "MAIN", "123"},
      {"a letter right before the suffix", {"123 B ST"}, "ST", "123"},
      {"a firm record has none", {"123 MAIN ST"}, "MAIN", "", kNumberFirmRecord},
      {"a letter and a number", {"N 123 MAIN ST"}, "MAIN", "N 123"},
      {"a unit before the street", {"APT 5 123 MAIN ST"}, "MAIN", "123", kNumberMatched, "APT"},
      {"a unit before a predirectional three words on", {"APT 5 123 N MAIN ST"}, "MAIN", "123", kNumberMatched, "APT", "N"},
      {"a unit right before the predirectional", {"APT 5 N MAIN ST"}, "MAIN", "", kNumberMatched, "APT", "N"},
      {"a unit line without a number", {"APT 5 MAIN ST"}, "MAIN", "5", kNumberMatched, "APT"},
      {"a slash closing the word after the number", {"123 1/ 2 MAIN ST"}, "MAIN", "123 1/2"},
      {"a slash opening the second word after the number", {"123 1 /2 MAIN ST"}, "MAIN", "123 1/2"},
      {"one-digit words that do not reach the street", {"123 1 2 OLD MAIN ST"}, "MAIN", "123"},
      {"a line that begins with a number sign", {"# 5 123 MAIN ST"}, "MAIN", "123", kNumberMatched, "#"},
      {"the street name is the line's first word", {"3RD ST"}, "3RD", ""},
  };
  for (const PrimaryNumberCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PrimaryNumberOf(c), c.expected);
  }
}

// The copy call and the plain call return the same text but differ in what they leave behind: only
// the plain call may write the joined letter back to the matched number, and it does so for type
// 10 but not for type 49.
TEST(ParsedPrimaryNumberTest, ALetterAfterAHyphenFormExtendsTheMatchedNumberOnce) {
  const struct {
    std::int32_t recordType;
    const char* matched;
  } cases[] = {{kNumberMatched, "123-4B"}, {kNumberNoLetterRecord, "123-4"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.recordType);
    ParsedInputEngine e({"123-4 B MAIN ST"});
    e.result.recordTypeCode = c.recordType;
    // Stored without the letter, so that a write-back shows as a change from "123-4" to "123-4B".
    SetFixedText(e.result.nineDigit.matchedPrimaryNumber, "123-4");
    e.StreetName("MAIN");
    e.MatchLine("ST");
    // The copy call has to run first; after the plain call the stored number may already hold the
    // letter, and the next check would prove nothing.
    EXPECT_EQ(e.engine->ParsedPrimaryNumberCopy(), "123-4B");
    EXPECT_EQ(FixedText(e.result.nineDigit.matchedPrimaryNumber), "123-4");
    EXPECT_EQ(e.engine->ParsedPrimaryNumber(), "123-4B");
    EXPECT_EQ(FixedText(e.result.nineDigit.matchedPrimaryNumber), c.matched);
  }
}

// Record type and address type decide the source together. Types 48 and 36 use the record whatever
// the address type, and with type 0 the address types 1 and 4 do. Address type 4 under record type
// 17 still reads the words.
TEST(ParsedPrimaryNumberTest, BoxAndRouteResultsTakeTheMatchedRecordsNumber) {
  // "1", a group of readings 2/3 (the closing one used), "A".
  const std::vector<std::uint8_t> packed = {49, 0x80 | 50, 0x40 | 51, 1};
  const struct {
    const char* name;
    std::int32_t recordType;
    std::int32_t addressType;
    const char* expected;
  } cases[] = {
      {"PO Box match", kNumberPoBoxRecord, 0, "13A"},
      {"rural-route match", 36, 0, "13A"},
      {"unmatched PO Box address", 0, 1, "13A"},
      {"route address", 0, 4, "13A"},
      {"a secondary record keeps the words", 17, 4, "12"},
      {"a street match keeps the words", kNumberMatched, 2, "12"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The line has its own number, 12, and the record decodes to 13A, so the result tells which of
    // the two sources was used.
    ParsedInputEngine e({"12 MAIN ST"});
    e.result.recordTypeCode = c.recordType;
    e.result.recordKind = c.addressType;
    e.MatchLine("ST");
    e.StreetName("MAIN");
    // Only the first four bytes of the packed number are written; the rest stay as the new engine
    // left them.
    std::copy(packed.begin(), packed.end(), e.engine->BinaryWorkspace().currentRecord.packedNumber.begin());
    EXPECT_EQ(e.engine->ParsedPrimaryNumber(), c.expected);
  }
}

// MAIN is the first word of each line, so no number stands in front of the street and the later
// sources get their turn. A hyphen form at the line end comes back with its parts exchanged,
// "12-A" as "A-12", and a kept "-5" comes back as "05".
TEST(ParsedPrimaryNumberTest, TheLineEndAndTheKeptNumberAreTheLastSources) {
  const struct {
    const char* name;
    std::vector<std::string> block;
    bool endNumber;
    const char* kept;
    std::int32_t addressType;
    const char* expected;
    bool secondStreetLine = false;
  } cases[] = {
      {"a number ending the line", {"MAIN ST 123"}, true, "", 2, "123"},
      {"a hyphen form ending the line", {"MAIN ST 12-A"}, true, "", 2, "A-12"},
      {"the line is the second street line", {"MAIN ST 123"}, true, "", 2, "", true},
      {"without the end-number flag", {"MAIN ST 123"}, false, "", 2, ""},
      {"a kept negative number", {"MAIN ST"}, false, "-5", 2, "05"},
      {"a kept number", {"MAIN ST"}, false, "77", 2, "77"},
      {"a line ending in a word", {"MAIN ST"}, true, "", 2, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ParsedInputEngine e(c.block);
    e.result.recordTypeCode = kNumberMatched;
    e.result.recordKind = c.addressType;
    e.MatchLine("ST");
    e.StreetName("MAIN");
    e.engine->Afbuf().endNumberFlag = c.endNumber ? 1 : 0;
    // The flag goes with a position on the line being read, here that of ST, which makes this line
    // the second street line and bars its end number.
    if (c.secondStreetLine) {
      e.engine->Afbuf().secondStreetLineFlag = 1;
      e.engine->Afbuf().secondStreetLinePosition = e.First("ST");
    }
    // Empty in the rows about the line end, so an expected "" cannot be hidden by the kept number.
    SetFixedText(e.result.primaryNumber, c.kept);
    EXPECT_EQ(e.engine->ParsedPrimaryNumber(), c.expected);
  }
}

// Calls the line-end step directly, so the record's number plays no part. Both calls use the same
// engine, and the only change between them is where the route ends.
TEST(ParsedPrimaryNumberTest, ARouteNumberEndingTheLineIsNoPrimaryNumber) {
  ParsedInputEngine e({"RR 2 BOX 15"});
  e.result.recordKind = 4;
  e.MatchLine("RR");
  e.engine->Afbuf().endNumberFlag = 1;
  EXPECT_EQ(e.engine->PrimaryNumberFromLineEnd(), "15");
  // With the route's end on the last position of 15, that word belongs to the route, and the step
  // gives an empty text instead of "15".
  e.engine->BinaryWorkspace().currentRecord.routeEndPosition = e.Word("15").LastPosition();
  EXPECT_EQ(e.engine->PrimaryNumberFromLineEnd(), "");
}

}  // namespace
