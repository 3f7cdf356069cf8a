// The closing steps after a candidate ZIP's binary street match: the record
// level, code word and add-on that the chosen candidate leaves for its
// special add-ons and its firm or default outcome, the input ZIP's default
// add-on of another ZIP Code, and the outcome stored in the candidate ZIP.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "accessor_fixture.h"
#include "lookup/lookup_result.h"
#include "lookup/zip5.h"
#include "lookup_fixtures.h"
#include "street/binary/binary_match_workspace.h"
#include "street/binary/street_search_input.h"
#include "street/candidates/street_candidate_stage.h"
#include "street/candidates/street_match_records.h"
#include "street/candidates/street_match_workspace.h"
#include "street/street_stage.h"

namespace tarnwicktest {
namespace {

// The first ZIP Code is on file in the images written below, the second is described there as not
// on file.
constexpr std::int32_t kClosingZip = 15201;
constexpr std::int32_t kUnlistedZip = 15204;
// A start value that no rule in these cases produces, so finding it afterwards means that the
// level was not written.
constexpr std::uint8_t kLevelUnset = 255;

// One chosen candidate with the code it arrives with, and the add-on, code and level expected
// after the evaluation. A second word of -1 means that there is none.
struct LevelCase {
  const char* name;
  std::uint32_t addOn;
  std::int32_t grade;
  std::int32_t secondWord;
  std::int32_t deliveryPoint;
  std::int32_t code;
  bool option22;
  // Expected.
  std::uint32_t addOnOut;
  std::int32_t codeOut;
  std::uint8_t levelOut;
};

// The add-ons 10000 and 10002 are markers and become 0. The code survives them at grade 18, for
// 10000 with a second word as well, and otherwise drops to 0. The level is one byte: the delivery
// point 0x1234 gives 0x34 and the second word 0x105 gives 5.
TEST(CandidateClosingTest, SpecialAddOnsAndTheRecordLevel) {
  const LevelCase cases[] = {
      {"10000 at level 18 with a second word", 10000, 18, 7, 40, 33, false, 0, 33, 7},
      {"10000 at level 12", 10000, 12, 7, 40, 33, false, 0, 0, 7},
      {"10000 at level 18 without a second word", 10000, 18, -1, 40, 33, false, 0, 0, kLevelUnset},
      {"10002 at level 12", 10002, 12, -1, 40, 57, false, 0, 0, kLevelUnset},
      {"10002 at level 18 keeps the settled code", 10002, 18, -1, 0x1234, 57, false, 0, 57, 0x34},
      {"settled, option 22, no second word", 1234, 12, -1, 40, 57, true, 1234, 57, 99},
      {"settled, option 22, a second word", 1234, 12, 0x105, 40, 57, true, 1234, 57, 5},
      {"settled without option 22: the delivery point", 1234, 12, 9, 0x2A, 57, false, 1234, 57, 0x2A},
      {"a street record with its second word", 1234, 12, 21, 40, 33, false, 1234, 33, 21},
      {"no rule gives a level", 1234, 12, -1, 40, 33, false, 1234, 33, kLevelUnset},
  };
  for (const LevelCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The option is set before the engine is built and stays in scope until the case ends, so
    // construction and evaluation both run under it.
    const OptionScope option22(Option::kPartialProfileRules, c.option22 ? 1 : 0);
    ZIP5 engine;
    BinaryMatchWorkspace& w = engine.BinaryWorkspace();
    StreetRecordCandidate& h = w.ChosenCandidate();
    h.detail.addOn = c.addOn;
    h.grade = c.grade;
    h.detail.secondWord = c.secondWord;
    h.detail.deliveryPoint = c.deliveryPoint;
    // Set beforehand so that a clearing can be seen: the rows with add-on 10002 bring it to 0 at
    // either grade, the others leave it at 1.
    engine.StreetWorkspace().addOnConflict = 1;
    StreetSearchInput input;
    std::int32_t code = c.code;
    std::uint8_t level = kLevelUnset;
    // The code and the level go in and come back through the same variables, and the add-on is
    // changed in the workspace's chosen candidate itself, which is why the checks read it through
    // the reference taken above.
    engine.Street().StreetCandidates().EvaluateRecordResult(input, w, code, level, kClosingZip);
    EXPECT_EQ(h.detail.addOn, c.addOnOut);
    EXPECT_EQ(code, c.codeOut);
    EXPECT_EQ(level, c.levelOut);
    EXPECT_EQ(engine.StreetWorkspace().addOnConflict, c.addOn == 10002 ? 0 : 1);
  }
}

testkit::DirectoryDescription ClosingZips() {
  testkit::DirectoryDescription d;
  d.zips = {{.zip = kClosingZip}, {.zip = kUnlistedZip, .onFile = false}};
  return d;
}

// A row changes the conditions for taking the default add-on; the last field says whether it is
// taken.
struct DefaultCase {
  const char* name;
  std::optional<Option> option;  // none: both options off
  std::int32_t zip;
  std::int32_t inputZip;  // 0: no ZIP Code read
  std::uint16_t defaultWord;
  std::int32_t binaryResult;
  bool taken;
};

// The default add-on is taken when one of the two options is on, the input has no ZIP Code or a
// different one, the candidate's ZIP Code is on file, the default word is not 0 and the binary
// result is no positive code. The results 0 and -2 let it through, 58 does not.
TEST(CandidateClosingTest, TheDefaultAddOnOfAnotherZipCode) {
  const WrittenImages images(ClosingZips());
  const DefaultCase cases[] = {
      {"option 63, no input ZIP", Option::kInputAddOnRules, kClosingZip, 0, 0x0456, 0, true},
      {"option 64, another input ZIP", Option::kCycleNRules, kClosingZip, 15299, 0x0456, -2, true},
      {"the input's own ZIP Code", Option::kInputAddOnRules, kClosingZip, kClosingZip, 0x0456, 0, false},
      {"without the options", std::nullopt, kClosingZip, 0, 0x0456, 0, false},
      {"a ZIP Code not on file", Option::kInputAddOnRules, kUnlistedZip, 0, 0x0456, 0, false},
      {"no default add-on", Option::kInputAddOnRules, kClosingZip, 0, 0, 0, false},
      {"a binary result", Option::kInputAddOnRules, kClosingZip, 0, 0x0456, 58, false},
  };
  for (const DefaultCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A row without an option still needs one to hold, so it names the input add-on option and
    // sets it to 0, which keeps that rule off whatever its setting was before.
    const OptionScope option(c.option.value_or(Option::kInputAddOnRules), c.option ? 1 : 0);
    ZIP5 engine;
    engine.Afbuf().zip_present = c.inputZip != 0 ? 1 : 0;
    engine.Afbuf().zip = c.inputZip;
    BinaryMatchWorkspace& w = engine.BinaryWorkspace();
    StreetRecordCandidate& h = w.ChosenCandidate();
    // The fields a taken default must change start with other values: the two flags at 1, the
    // add-on at 1111. An untouched candidate can thus be told from a rewritten one.
    h.copyToSecondary = 1;
    h.grade = 12;
    h.detail.addOn = 1111;
    h.detail.defaultFlag = 1;
    h.detail.deliveryPoint = 0x17;
    h.detail.candidate.addOnCode = c.defaultWord;
    h.detail.candidate.recordFlags = 0x4C;
    w.resultCode = c.binaryResult;
    StreetSearchInput input;
    std::int32_t code = 33;
    std::uint8_t level = kLevelUnset;
    engine.Street().StreetCandidates().EvaluateRecordResult(input, w, code, level, c.zip);
    if (c.taken) {
      EXPECT_EQ(code, 57);
      EXPECT_EQ(h.copyToSecondary, 0);
      EXPECT_EQ(h.detail.defaultFlag, 0);
      // The default word holds decimal digits in its nibbles: 0x0456 becomes the add-on 456, not
      // its binary value 1110.
      EXPECT_EQ(h.detail.addOn, 456u);
      EXPECT_EQ(h.detail.recordFlag, 0x4C);
      // The code is now 57, so the level comes from the delivery point, as for a settled record
      // without option 22.
      EXPECT_EQ(level, 0x17);
    } else {
      EXPECT_EQ(code, 33);
      EXPECT_EQ(h.copyToSecondary, 1);
      EXPECT_EQ(h.detail.addOn, 1111u);
      EXPECT_EQ(level, kLevelUnset);
    }
  }
}

TEST(CandidateClosingTest, TheOutcomeIsStoredInTheCandidateZip) {
  ZIP5 engine;
  StreetMatchWorkspace& ws = engine.StreetWorkspace();
  // The selection keeps pointers to these two local matches, so they have to live until the last
  // call that reads it.
  DirectoryMatch first;
  first.callerValue = 93;
  first.threshold = 71;
  DirectoryMatch second;
  second.callerValue = 80;
  ws.nameSearch.selection = {&first, &second};
  BinaryMatchWorkspace& w = engine.BinaryWorkspace();
  w.walkActive = 1;
  w.assignmentTaken = 1;
  w.walkWord = 7;
  StreetSearchInput input;
  input.preDirectionalKeepOut = 3;
  input.numberAbsent = 1;
  // Three different fillings show where a range block came from: 5 is the candidate's old content,
  // 8 the firm search's block, and 0 with a single -1 the cleared one.
  engine.Street().StreetCandidates().firmRangeBlock.fill(8);

  ZipCandidate street;
  street.rangeBlock.fill(5);
  // The record code has to be set before the call, because it decides the range block: 33 gets a
  // cleared block, 57 the firm search's.
  street.recordCode = 33;
  engine.Street().StreetCandidates().RecordCandidateOutcome(street, input, 21);
  // The empty braces set every word to 0; a cleared block then differs from all zeros in word 3
  // alone.
  std::array<std::int32_t, ZipCandidate::kRangeBlockWords> cleared{};
  cleared[3] = -1;
  EXPECT_EQ(street.rangeBlock, cleared);
  EXPECT_EQ(street.keepOutCopy, 3);
  EXPECT_EQ(street.numberMissingCopy, 1);
  EXPECT_EQ(street.recordLevel, 21);
  EXPECT_EQ(street.walkActiveCopy, 1);
  // The word after the walk-active flag, not the assignment-taken flag.
  EXPECT_EQ(street.walkWordCopy, 7);
  // The candidate takes its search entry from the first match of the selection, while the cursor
  // is left on the second.
  EXPECT_EQ(street.searchEntry.callerValue, 93);
  EXPECT_EQ(street.searchEntry.threshold, 71);
  // Stops the test before the next line would dereference an end iterator.
  ASSERT_NE(ws.nameSearch.cursor, ws.nameSearch.selection.end());
  EXPECT_EQ(*ws.nameSearch.cursor, &second);

  // A firm or default outcome takes the firm search's range block.
  ZipCandidate firm;
  firm.recordCode = 57;
  engine.Street().StreetCandidates().RecordCandidateOutcome(firm, input, 99);
  EXPECT_EQ(firm.rangeBlock[0], 8);
  // Word 3 is the one a cleared block sets to -1, so 8 here shows that the firm block is taken
  // over whole, without that mark.
  EXPECT_EQ(firm.rangeBlock[3], 8);
  EXPECT_EQ(firm.recordLevel, 99);
}

}  // namespace
}  // namespace tarnwicktest
