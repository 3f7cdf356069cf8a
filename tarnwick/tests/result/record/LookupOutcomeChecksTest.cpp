// The engine's yes/no checks of a lookup's outcome over filled buffers: the
// firm line, a changed state, a city, state and ZIP Code that do not hold
// together, the previous lookup's street span; the street-match workspace
// values other steps read; and the reset that leaves the nine-digit path.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "lookup/afbuf.h"
#include "lookup/bfbuf.h"
#include "lookup/lookup_result.h"
#include "lookup/zip5.h"
#include "nine_digit_fixture.h"
#include "result/record/result_finishing_stage.h"
#include "street/binary/binary_match_workspace.h"
#include "street/candidates/street_match_workspace.h"
#include "support/fixed_text.h"

namespace tarnwicktest {
namespace {

// An engine without a directory whose current result is its own.
struct CheckedEngine {
  // The body runs after both members are built, so the address is valid although result is
  // declared after engine. The engine keeps a pointer into this same object; a copied or moved
  // CheckedEngine would still point at the old one's result.
  CheckedEngine() { engine.lookupContext.currentResult = &result; }
  ZIP5 engine;
  LookupResult result;
};

TEST(LookupOutcomeChecksTest, TheFirmLineIsUsedWhenTheMatchedWordLiesOnAnAnsweredLine) {
  NineDigitEngine open;
  ASSERT_TRUE(open.Opened());
  ASSERT_TRUE(open.Scan({"ACME CO", "123 MAIN ST", "PITTSBURGH PA 15201"}, ""));
  ZIP5& engine = open.Engine();
  const InputTextTable& table = engine.TextTable();
  // The answered line can be held in two places, the nineDigit fields and the standardization
  // fields of the control steps, with three kinds of line in each. A match in one of the six is
  // enough.
  enum class Answered { kNone, kStreet, kPoBox, kRoute, kStepStreet, kStepPoBox, kStepRoute };
  struct FirmCase {
    const char* label;
    std::uint8_t flag;
    int position;  // -2: the first position of group 1; -3: of group 2
    Answered answered;
    // In the negative-position row this is -1 as well, so a group lookup that answered -1 for
    // "none" would compare equal. The expected false means a negative position has to be refused
    // before lines are compared.
    int answeredLine;
    bool used;
  };
  const std::vector<FirmCase> cases = {
      {"street line", 1, -2, Answered::kStreet, 1, true},
      {"PO Box line", 1, -2, Answered::kPoBox, 1, true},
      {"rural-route line", 1, -2, Answered::kRoute, 1, true},
      {"street line of the control steps", 1, -2, Answered::kStepStreet, 1, true},
      {"PO Box line of the control steps", 1, -2, Answered::kStepPoBox, 1, true},
      {"rural-route line of the control steps", 1, -2, Answered::kStepRoute, 1, true},
      {"flag clear", 0, -2, Answered::kStreet, 1, false},
      {"another line", 1, -3, Answered::kStreet, 1, false},
      {"no line answered", 1, -2, Answered::kNone, 1, false},
      {"negative position", 1, -1, Answered::kStreet, -1, false},
      {"position past the input", 1, 5000, Answered::kStreet, 1, false},
  };
  for (const FirmCase& c : cases) {
    SCOPED_TRACE(c.label);
    open.ResetResult();
    AFBUF& afbuf = engine.Afbuf();
    afbuf.matched_word_flag = c.flag;
    // Positions are looked up from the scanned table instead of being written as numbers, since
    // they depend on the input text. For "another line" the word lies in group 2 while the
    // answered line is 1, so the firm line is not used.
    afbuf.matched_word_position = c.position == -2 ? table.GroupStart(1) : c.position == -3 ? table.GroupStart(2) : c.position;
    LookupResult& r = open.result;
    switch (c.answered) {
      case Answered::kStreet: r.nineDigit.streetLine = c.answeredLine; break;
      case Answered::kPoBox: r.nineDigit.poBoxLine = c.answeredLine; break;
      case Answered::kRoute: r.nineDigit.ruralRouteLine = c.answeredLine; break;
      case Answered::kStepStreet: r.standardization.streetLineIndex = c.answeredLine; break;
      case Answered::kStepPoBox: r.standardization.poBoxLineIndex = c.answeredLine; break;
      case Answered::kStepRoute: r.standardization.ruralRouteLineIndex = c.answeredLine; break;
      case Answered::kNone: break;
    }
    EXPECT_EQ(engine.ResultFinishing().IsFirmLineUsed(), c.used);
  }
  // Without a current result there are no answered lines to compare with, and the check must
  // return false instead of following the null pointer.
  engine.lookupContext.currentResult = nullptr;
  EXPECT_FALSE(engine.ResultFinishing().IsFirmLineUsed());
  // Puts the fixture's own result back, so that the engine is not left with the null pointer.
  engine.lookupContext.currentResult = &open.result;
}

TEST(LookupOutcomeChecksTest, ANineDigitAnswerRecordsWhetherItsFirmLineWasUsed) {
  NineDigitEngine open;
  ASSERT_TRUE(open.Opened());
  for (const std::uint8_t flag : {std::uint8_t{1}, std::uint8_t{0}}) {
    SCOPED_TRACE(static_cast<int>(flag));
    open.ResetResult();
    ASSERT_TRUE(open.Scan({"123 MAIN ST", "PITTSBURGH PA 15201-1001"}, "152011001"));
    // The firm words are set between Scan and Run: GroupStart needs the scanned table, and Run has
    // to find the words in place when it records firmLineUsed.
    AFBUF& afbuf = open.Engine().Afbuf();
    afbuf.matched_word_flag = flag;
    // One past the group's start is still inside group 1, the line the run reports as the street
    // line. A word anywhere on the line counts, not just its first position.
    afbuf.matched_word_position = open.Engine().TextTable().GroupStart(1) + 1;
    ASSERT_TRUE(open.Run(0));
    EXPECT_EQ(open.result.nineDigit.streetLine, 1);
    // The position matches the street line in both rounds, so the flag alone decides: 1 gives 1
    // and 0 gives 0.
    EXPECT_EQ(open.result.nineDigit.firmLineUsed, flag);
  }
}

TEST(LookupOutcomeChecksTest, TheStateChangedWhenTheAlternateStateDiffers) {
  struct StateCase {
    // A nonzero word (1 or 7) turns the comparison on. An alternate of 0 is a real state number
    // and differs from 3, while -1 means no alternate and never counts as a change. A city state
    // of -1 does count as different from 5.
    std::int32_t word, alternate, state;
    bool changed;
  };
  const std::vector<StateCase> cases = {
      {1, 5, 3, true},    {1, 0, 3, true},   {1, 3, 3, false}, {0, 5, 3, false},
      {1, -1, 3, false},  {1, 5, -1, true},  {7, 2, 0, true},
  };
  CheckedEngine e;
  AFBUF& afbuf = e.engine.Afbuf();
  for (const StateCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.word << " " << c.alternate << " " << c.state);
    afbuf.alternate_state_word = c.word;
    afbuf.alternate_state_number = c.alternate;
    afbuf.city.SetStateIndex(c.state);
    EXPECT_EQ(e.engine.ResultFinishing().IsStateChanged(), c.changed);
  }
  // Clear must set the number to -1 and not 0, because 0 would pass for an alternate state.
  afbuf.Clear();
  EXPECT_EQ(afbuf.alternate_state_word, 0);
  EXPECT_EQ(afbuf.alternate_state_number, -1);
  EXPECT_FALSE(e.engine.ResultFinishing().IsStateChanged());
}

TEST(LookupOutcomeChecksTest, CityStateAndZipCodeThatDoNotHoldTogetherAreInvalid) {
  struct InvalidCase {
    const char* label;
    // A city of -1 means none was found. Three separate rules give invalid: code 167 lacking the
    // address line or the city confirmation; class 0 or 1 with no city, no last-line word and no
    // confirmation; and class 4 with no city and state 3. In the class 4 rows confirmation and
    // last-line word are both 1, so neither rescues the result.
    std::int32_t termcode, addressLine, cityConfirm, lineClass, lastLine, city, state;
    bool invalid;
  };
  const std::vector<InvalidCase> cases = {
      {"167 without an address line", 167, 0, 1, 3, 1, 4, 5, true},
      {"167 without city confirmation", 167, 40, 0, 3, 1, 4, 5, true},
      {"167 with both", 167, 40, 1, 3, 1, 4, 5, false},
      {"another code without an address line", 50, 0, 1, 3, 1, 4, 5, false},
      {"class 0, no city", 0, 40, 0, 0, 0, -1, 5, true},
      {"class 1, no city", 0, 40, 0, 1, 0, -1, 5, true},
      {"class 1 with a city", 0, 40, 0, 1, 0, 4, 5, false},
      {"class 1 with the last-line word", 0, 40, 0, 1, 1, -1, 5, false},
      {"class 1 with city confirmation", 0, 40, 1, 1, 0, -1, 5, false},
      {"class 2, no city", 0, 40, 0, 2, 0, -1, 5, false},
      {"class 3, no city", 0, 40, 0, 3, 0, -1, 5, false},
      {"military class, no city, state 3", 0, 40, 1, 4, 1, -1, 3, true},
      {"military class, no city, state 2", 0, 40, 1, 4, 1, -1, 2, false},
      {"military class with a city", 0, 40, 1, 4, 1, 4, 7, false},
  };
  CheckedEngine e;
  AFBUF& afbuf = e.engine.Afbuf();
  for (const InvalidCase& c : cases) {
    SCOPED_TRACE(c.label);
    e.result.terminationCode = c.termcode;
    afbuf.address_line_word = c.addressLine;
    afbuf.city_confirm_word = c.cityConfirm;
    afbuf.line_class = c.lineClass;
    afbuf.last_line_word = c.lastLine;
    afbuf.city.SetCityEntry(c.city);
    afbuf.city.SetStateIndex(c.state);
    EXPECT_EQ(e.engine.ResultFinishing().IsCityStateZipInvalid(), c.invalid);
  }
  // The address-line word is the matched line's position.
  afbuf.address_line_position = 0;
  e.result.terminationCode = 167;
  afbuf.city_confirm_word = 1;
  EXPECT_TRUE(e.engine.ResultFinishing().IsCityStateZipInvalid());
  afbuf.address_line_position = 12;
  // Position and word are two names for one value, so writing either changes the check. A matched
  // position of 0 therefore reads as no address line.
  EXPECT_EQ(afbuf.address_line_word, 12);
  EXPECT_FALSE(e.engine.ResultFinishing().IsCityStateZipInvalid());
}

TEST(LookupOutcomeChecksTest, TheCurrentStreetCandidateMayLieInThePreviousStreetSpan) {
  struct SpanCase {
    std::int32_t candidateStart, current, count;
    bool within;
  };
  // The previous street name spanned positions 10 to 15.
  const std::vector<SpanCase> cases = {
      {9, 0, 1, false},  {10, 0, 1, true}, {13, 0, 1, true},  {15, 0, 1, true},
      {16, 0, 1, false}, {12, 1, 1, false}, {12, -1, 1, false}, {12, 2, 3, true},
  };
  CheckedEngine e;
  // Start 10 and length 5 give a span whose two ends both count: 10 and 15 are within, 9 and 16
  // are not.
  e.engine.previousStreetNameStart = 10;
  e.engine.previousStreetNameLength = 5;
  StreetMatchWorkspace& ws = e.engine.StreetWorkspace();
  for (const SpanCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.candidateStart << " entry " << c.current << " of " << c.count);
    ws.entryCount = c.count;
    ws.currentEntry = c.current;
    // The guard keeps -1 from being cast to a huge index. With entry 1 of 1 the start 12 is
    // written and lies in the span, so the expected false comes from the entry number being past
    // the count.
    if (c.current >= 0) ws.entries[static_cast<std::size_t>(c.current)].start = c.candidateStart;
    EXPECT_EQ(e.engine.ResultFinishing().IsWithinPreviousStreetSpan(), c.within);
  }
}

TEST(LookupOutcomeChecksTest, TheWorkspaceCountIsTheStreetLinesWordGroup) {
  CheckedEngine e;
  StreetMatchWorkspace& ws = e.engine.StreetWorkspace();
  for (const std::int32_t group : {1, 2, 0}) {
    ws.wordGroup = group;
    EXPECT_EQ(e.engine.ResultFinishing().WorkspaceCount(), group);
  }
  ws.ResetForLookup();
  // The reset value is -1 because 0 is a valid group, as the loop has just shown.
  EXPECT_EQ(e.engine.ResultFinishing().WorkspaceCount(), -1);
  ws.stepSearches = 5;
  ws.lineSearches = 7;
  // Set to a nonzero value to show that the counter reset touches the two search counters and
  // leaves this one.
  ws.analysisCount = 2;
  e.engine.ResultFinishing().ResetStreetCounters();
  EXPECT_EQ(ws.stepSearches, 0);
  EXPECT_EQ(ws.lineSearches, 0);
  EXPECT_EQ(ws.analysisCount, 2);
}

TEST(LookupOutcomeChecksTest, LeavingTheNineDigitPathResetsTheResultAndTheMatchWords) {
  CheckedEngine e;
  ZIP5& engine = e.engine;
  LookupResult& r = e.result;
  SetFixedText(r.cityName, "PITTSBURGH");
  SetFixedText(r.alternateLine, "SUITE 5");
  SetFixedText(r.deliveryLine, "123 MAIN ST");
  SetFixedText(r.streetName, "MAIN");
  r.assignedCodes = ZipCodeTriple(15201, 1001, 23, 0);
  r.recordTypeCode = 17;
  r.nineDigit.streetLine = 1;
  engine.lookupContext.nineDigitHandled = 1;
  engine.lookupContext.standardize = 0;
  BFBUF& bfbuf = engine.Bfbuf();
  bfbuf.match.record_type_code = 33;
  // Five different nonzero values show which words the reset clears: the first, second and fifth
  // become 0, while 3 and 4 must survive.
  bfbuf.match.words2 = {1, 2, 3, 4, 5};
  BinaryMatchWorkspace& binary = engine.BinaryWorkspace();
  binary.pass = 3;
  // All six bytes start as 1 so that a partial clear can be seen: the first three become 0 and the
  // last three stay.
  binary.spareBytes.fill(1);
  engine.StreetWorkspace().runningPairValues = {4, 5};

  engine.ResetForNineDigitPath();

  EXPECT_EQ(engine.lookupContext.nineDigitHandled, 0);
  EXPECT_EQ(engine.lookupContext.standardize, 1);
  EXPECT_EQ(r.standardizedFlag, 1);
  EXPECT_EQ(r.nineDigit.nineDigitPathReset, 1);
  EXPECT_EQ(FixedText(r.cityName), "PITTSBURGH");  // the names are kept
  EXPECT_EQ(r.assignedCodes.zip, 15201);
  // The ZIP Code survives, but the add-on goes to 0 and the delivery point to -1.
  EXPECT_EQ(r.assignedCodes.zip4, 0);
  EXPECT_EQ(r.assignedCodes.deliveryPoint, -1);
  EXPECT_EQ(FixedText(r.alternateLine), "");
  EXPECT_EQ(FixedText(r.deliveryLine), "");
  EXPECT_EQ(FixedText(r.streetName), "");
  EXPECT_EQ(r.recordTypeCode, 0);
  EXPECT_EQ(r.nineDigit.streetLine, -1);
  EXPECT_EQ(bfbuf.match.record_type_code, 0);
  EXPECT_EQ(bfbuf.match.words2, (std::array<std::int32_t, 5>{0, 0, 3, 4, 0}));
  EXPECT_EQ(binary.pass, 0);
  EXPECT_EQ(binary.spareBytes, (std::array<std::uint8_t, 6>{0, 0, 0, 1, 1, 1}));
  EXPECT_EQ(engine.StreetWorkspace().runningPairValues, (std::array<std::int32_t, 2>{0, 0}));

  engine.lookupContext.currentResult = nullptr;  // without a result only the engine's words change
  // The first call already zeroed both words, so they are set again; otherwise the checks below
  // would hold even if the call did nothing.
  engine.lookupContext.nineDigitHandled = 1;
  bfbuf.match.record_type_code = 33;
  engine.ResetForNineDigitPath();
  EXPECT_EQ(engine.lookupContext.nineDigitHandled, 0);
  EXPECT_EQ(bfbuf.match.record_type_code, 0);
}

TEST(LookupOutcomeChecksTest, TheLineClassComesBackWithTheSavedLineResults) {
  CheckedEngine e;
  AFBUF& afbuf = e.engine.Afbuf();
  afbuf.zip_kind = 3;
  afbuf.line_class = 3;
  afbuf.city.SetCityEntry(4);
  afbuf.city.SetStateIndex(5);
  afbuf.last_line_position = 17;
  afbuf.SaveLineResults();
  // Clear has to leave the saved copy alone, or there would be nothing to restore. The two checks
  // after it show that the live values were really gone, so what follows the restore comes from
  // the saved copy.
  afbuf.Clear();
  EXPECT_EQ(afbuf.line_class, 0);
  EXPECT_EQ(afbuf.zip_kind, 0);
  afbuf.RestoreLineResults();
  EXPECT_EQ(afbuf.line_class, 3);
  EXPECT_EQ(afbuf.zip_kind, 3);
  EXPECT_EQ(afbuf.city.CityEntry(), 4);
  EXPECT_EQ(afbuf.city.StateIndex(), 5);
  EXPECT_EQ(afbuf.last_line_position, 17);
}

}  // namespace
}  // namespace tarnwicktest
