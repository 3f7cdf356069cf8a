// The SuiteLink step of the result finishing on written SuiteLink files and
// a written street whose record holds secondary ranges: which results are
// looked up, the suite taken as the secondary with its record's add-on,
// the return codes, and the blank record type letter it always leaves.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "addons/suitelink/preload_data.h"
#include "deferred_blocks.h"
#include "input_fixtures.h"
#include "lookup/lookup_data.h"
#include "lookup/lookup_result.h"
#include "lookup/zip5.h"
#include "lookup_fixtures.h"
#include "result/addons/result_addons_stage.h"
#include "secondary_block_fixture.h"
#include "street_data_fixture.h"
#include "suitelink_fixture.h"
#include "support/fixed_text.h"
#include "support/stopwatch.h"
#include "testing/tarnwick_word_dictionary.h"

namespace {

using tarnwicktest::kSecondaryBlockZip;
using tarnwicktest::OptionScope;

// The record's designator byte: a unit designator's code (41) with its 0x80
// mark, which the result holds without the mark.
constexpr std::int32_t kSuiteDesignatorCode = 41;
// 41 is 0x29, so the marked byte is 0xA9. Run compares the result with the plain 41, which fails
// if the mark is carried along.
constexpr std::int32_t kSuiteDesignator = 0x80 | kSuiteDesignatorCode;

// Describes a street with one secondary record for 100 to 199, which is where suite 150 must be
// found. The add-on 0x0101 is read digit by digit and turns up in the result as 101, not as 257.
testkit::DirectoryDescription SuiteRecordDirectory() {
  testkit::DirectoryDescription d = tarnwicktest::SecondaryBlockDirectory(
      {{{.addOn = 0x0101, .secondaryLow = "100", .secondaryHigh = "199", .designator = kSuiteDesignator}}});
  testkit::AddTarnwickWordDictionary(d, testkit::TarnwickWordLists(tarnwicktest::DesignatorWordTables()));
  return d;
}

// SuiteLink knows two firms at 12 MAIN ST: Fenwick in suite 150 and Harlow
// at the rear (a designator without a number).
testkit::SuiteLinkData SuiteLinkFirms() {
  // Run gives the result the add-on 9013, while both firms are filed under 152019020. The first
  // lcd entry pairs 9013 with 9020 and so joins the two; change one of these numbers and the
  // others must follow.
  testkit::SuiteLinkData data;
  data.packed = true;
  data.lcd = {{152019013, 9020}, {152010001, 1}, {990010002, 3}};
  data.normalLines = {testkit::SuiteLinkNormalLine("INCORPORATED", "INC")};
  data.noiseLines = {"THE"};
  // The key combines the ZIP+4 digits with the primary number 12, the same number Run puts into
  // the result. Both firms share it, so only the firm name tells them apart.
  const std::uint64_t address = testkit::SuiteLinkAddressValue("152019020", "12");
  data.suites = {{address, "FENWICK INC", "STE", "0150", -1}, {address, "HARLOW INC", "REAR", "", -1}};
  return data;
}

// The fields up to the option are what Run sets before the step, and those after it are what the
// step must leave. The exception is the last one, an input again: it has a default, so the rows
// that do not need it can end at the suite.
struct ProcessingRow {
  const char* name;
  std::vector<std::string> lines;
  std::int32_t recordType;
  std::int32_t point;
  bool streetDefault;
  bool bare;
  bool switchOn;
  std::optional<Option> option;  // none: both off
  bool attempted;
  std::int32_t recordTypeAfter;
  std::int32_t addOnAfter;
  const char* returnCode;
  char indicator;
  char letter;
  const char* suite;
  // The result marks a building's number answered without its unit.
  bool withoutUnit = false;
};

// The firm is written differently from its SuiteLink entry. Leaving out the noise word THE and
// turning INCORPORATED into INC gives "FENWICK INC", the stored name. Its suite 0150 comes back as
// 150, without the leading zero.
const std::vector<std::string> kFenwick = {"ATTN DOCK", "12 MAIN ST", "SPRINGFIELD ST 15201",
                                           "THE FENWICK INCORPORATED"};
// Harlow's entry has a designator but no number, so no secondary record can hold it. The step then
// returns REAR as the suite and keeps add-on 9013 and record type 33.
const std::vector<std::string> kHarlow = {"ATTN DOCK", "12 MAIN ST", "SPRINGFIELD ST 15201", "HARLOW INC"};
const std::vector<std::string> kUnknown = {"ATTN DOCK", "12 MAIN ST", "SPRINGFIELD ST 15201", "ODELL LLC"};

// Puts a result into the state a street match leaves, runs the SuiteLink step once on it and
// checks every field the step may change. Each Run has its own engine and lookup data, so the rows
// do not depend on one another; the SuiteLink files and the street data are set up by the test and
// shared. A failed ASSERT leaves only the current Run, and the rows after it are still tried.
class SuiteLinkProcessingTest : public suitelinktest::SuiteLinkFixture {
 protected:
  // Runs the step over the lines with the result as the match left it.
  void Run(const ProcessingRow& row) {
    SCOPED_TRACE(row.name);
    // An empty optional equals no option, so a row with nullopt sets both switches to 0, and a row
    // with one option explicitly turns the other off.
    const OptionScope first(Option::kSuiteLink, row.option == Option::kSuiteLink ? 1 : 0);
    const OptionScope second(Option::kSuiteLinkFromDisk, row.option == Option::kSuiteLinkFromDisk ? 1 : 0);
    const OptionScope collect(Option::kSuffixAndUnitRules, 1);
    ZIP5 engine;
    vqm::LookupData data;
    tarnwicktest::AddLines(data.lines, row.lines);
    ASSERT_TRUE(engine.Candidates().ScanLines(data.lines));
    LookupResult& r = data.result;
    r.assignedCodes = ZipCodeTriple(kSecondaryBlockZip, 9013, row.point, 0);
    // The point passed just above is the row's own: 99 in the default rows, 5 or 12 where the
    // address has a point of its own.
    r.hasDeliveryPoint = 1;
    SetFixedText(r.primaryNumber, "12");
    r.recordTypeCode = row.recordType;
    // A starting letter other than blank shows whether the step ran. It is blanked even for
    // results that are not looked up, and H survives only when the step is switched off.
    r.recordTypeLetter = 'H';
    r.streetDefault = row.streetDefault ? 1 : 0;
    r.SetSuiteLinkCandidateFlag(row.bare ? 1 : 0);
    r.nineDigit.highriseWithoutUnit = row.withoutUnit ? 1 : 0;
    r.chosenLineIndex = 1;
    r.cityLineIndex = 2;
    ASSERT_NE(engine.Database().SelectZipStreetHeader(kSecondaryBlockZip), nullptr);
    std::int32_t count = 0;
    // These are the street's secondary records with the range 100 to 199. They are handed to the
    // result as its room list before the step runs, because the suite SuiteLink returns has to be
    // matched to a record there to gain its add-on.
    const std::uint8_t* records = tarnwicktest::SecondaryGroup(engine.Database(), 0, count);
    ASSERT_NE(records, nullptr);
    r.AddRoomList(records, count, kSecondaryBlockZip);
    engine.lookupContext.currentResult = &r;
    // The step needs this per-call switch as well as one of the two options; with either missing
    // it leaves the result as it was.
    engine.lookupContext.suiteLinkThisCall = row.switchOn ? 1 : 0;
    engine.Addons().SuiteLinkProcessing(&data);
    EXPECT_EQ(r.suiteLinkAttempted, row.attempted ? 1 : 0);
    EXPECT_EQ(r.recordTypeCode, row.recordTypeAfter);
    // 101 means the suite's own record was taken, 9013 that the building's add-on stayed.
    EXPECT_EQ(r.assignedCodes.zip4, row.addOnAfter);
    EXPECT_EQ(std::string(r.SuiteLinkReturnCode()), row.returnCode);
    EXPECT_EQ(r.suiteLinkCodes[LookupResult::kSuiteLinkIndicator], row.indicator);
    EXPECT_EQ(r.recordTypeLetter, row.letter);
    EXPECT_EQ(std::string(r.SuiteLinkSecondaryNumber()), row.suite);
    // The suite's record names the unit's designator.
    const bool suiteRecord = row.attempted && row.recordTypeAfter == 49;
    // The record type alone would not do as a test, because the exact-match row enters with 49 and
    // is never looked up. Only a row that was attempted and ended at 49 took its designator from
    // the suite's record.
    EXPECT_EQ(r.standardization.unitDesignatorCode, suiteRecord ? kSuiteDesignatorCode : 0);
  }
};

// Types 33 and 34 are looked up at point 99, or at another point when the result is marked as
// answered without its unit. Type 17 needs the street default flag, and the mark does not help it.
// A bare designator rules the lookup out in both cases. A lookup that finds no firm still counts
// as attempted and leaves "00" and N.
TEST_F(SuiteLinkProcessingTest, OnlyHighriseAndStreetDefaultsAreLookedUpAndTheLetterIsLeftBlank) {
  Install(SuiteLinkFirms());
  const tarnwicktest::WrittenStreetData street(SuiteRecordDirectory(), false);
  // Made after the SuiteLink data is installed and kept to the end of the test, so that it
  // outlasts every Run. Its state is asked only after the deferred blocks are filled.
  slk::PreloadData held;
  tarnwicktest::FillDeferredBlocks();
  ASSERT_TRUE(held.Ok());
  constexpr bool kOn = true, kOff = false;
  // name, lines, record type, delivery point, street default, bare
  // designator, per-call switch, option; then what the step leaves:
  // attempted, record type, add-on, return code, indicator, letter, suite.
  const std::vector<ProcessingRow> rows = {
      {"a high-rise default finds the suite's record", kFenwick, 33, 99, kOff, kOff, kOn, Option::kSuiteLink,  //
       kOn, 49, 101, "A ", 'Y', ' ', "150"},
      {"the other high-rise default", kFenwick, 34, 99, kOff, kOff, kOn, Option::kSuiteLink,  //
       kOn, 49, 101, "A ", 'Y', ' ', "150"},
      {"a street default", kFenwick, 17, 99, kOn, kOff, kOn, Option::kSuiteLink,  //
       kOn, 49, 101, "A ", 'Y', ' ', "150"},
      {"option 67 alone turns it on", kFenwick, 33, 99, kOff, kOff, kOn, Option::kSuiteLinkFromDisk,  //
       kOn, 49, 101, "A ", 'Y', ' ', "150"},
      {"a suite no record holds: its bare designator gives the answer", kHarlow, 33, 99, kOff, kOff, kOn,
       Option::kSuiteLink,  //
       kOn, 33, 9013, "A ", 'Y', ' ', "REAR"},
      {"a firm SuiteLink does not know", kUnknown, 33, 99, kOff, kOff, kOn, Option::kSuiteLink,  //
       kOn, 33, 9013, "00", 'N', ' ', ""},
      {"a street record that is no default", kFenwick, 17, 99, kOff, kOff, kOn, Option::kSuiteLink,  //
       kOff, 17, 9013, "", ' ', ' ', ""},
      {"a rural route default", kFenwick, 20, 99, kOff, kOff, kOn, Option::kSuiteLink,  //
       kOff, 20, 9013, "", ' ', ' ', ""},
      {"a high-rise exact match", kFenwick, 49, 5, kOff, kOff, kOn, Option::kSuiteLink,  //
       kOff, 49, 9013, "", ' ', ' ', ""},
      {"a high-rise record with a delivery point", kFenwick, 33, 5, kOff, kOff, kOn, Option::kSuiteLink,  //
       kOff, 33, 9013, "", ' ', ' ', ""},
      {"a building answered without its unit at its own point", kFenwick, 33, 12, kOff, kOff, kOn, Option::kSuiteLink,  //
       kOn, 49, 101, "A ", 'Y', ' ', "150", kOn},
      {"the other high-rise default without its unit", kFenwick, 34, 12, kOff, kOff, kOn, Option::kSuiteLink,  //
       kOn, 49, 101, "A ", 'Y', ' ', "150", kOn},
      {"a building without its unit and a bare designator", kFenwick, 33, 12, kOff, kOn, kOn, Option::kSuiteLink,  //
       kOff, 33, 9013, "", ' ', ' ', "", kOn},
      {"a street record marked without its unit", kFenwick, 17, 12, kOff, kOff, kOn, Option::kSuiteLink,  //
       kOff, 17, 9013, "", ' ', ' ', "", kOn},
      {"a high-rise default with a bare designator", kFenwick, 33, 99, kOff, kOn, kOn, Option::kSuiteLink,  //
       kOff, 33, 9013, "", ' ', ' ', ""},
      {"the per-call switch off", kFenwick, 33, 99, kOff, kOff, kOff, Option::kSuiteLink,  //
       kOff, 33, 9013, "", ' ', 'H', ""},
      {"options 52 and 67 off", kFenwick, 33, 99, kOff, kOff, kOn, std::nullopt,  //
       kOff, 33, 9013, "", ' ', 'H', ""},
  };
  for (const ProcessingRow& row : rows) Run(row);
}

// Record type 20 is one the step does not look up, so no SuiteLink files are needed. The step is
// timed all the same and blanks the letter; with both options off it leaves no timer and keeps R.
TEST(SuiteLinkProcessingTimingTest, TheStepIsTimedOnlyWhenSuiteLinkIsOn) {
  for (const int on : {1, 0}) {
    SCOPED_TRACE(on);
    const OptionScope option(Option::kSuiteLink, static_cast<std::uint8_t>(on));
    const OptionScope other(Option::kSuiteLinkFromDisk, 0);
    ZIP5 engine;
    vqm::LookupData data;
    data.result.recordTypeCode = 20;
    data.result.recordTypeLetter = 'R';
    engine.lookupContext.currentResult = &data.result;
    // Timing is on only around the one call, so it does not stay on for the tests that follow.
    SetStepTiming(true);
    engine.Addons().SuiteLinkProcessing(&data);
    SetStepTiming(false);
    bool timed = false;
    // The name is compared as a string, by its text. The loop looks through all timers, since the
    // step need not be the only one recorded.
    for (const auto& timer : engine.lookupContext.stepTimer.Timers()) timed = timed || timer->Name() == std::string("SuiteLinkProcessing");
    EXPECT_EQ(timed, on == 1);
    EXPECT_EQ(data.result.recordTypeLetter, on == 1 ? ' ' : 'R');
    // A depth of 0 means that every timer started was also stopped, even though the step returned
    // without a lookup.
    EXPECT_EQ(engine.lookupContext.stepTimer.Depth(), 0);
    engine.lookupContext.stepTimer.Release();
  }
}

}  // namespace
