// The SuiteLink step of the result finishing on written SuiteLink files and
// a written street whose record holds secondary ranges: which results are
// looked up, the suite taken as the secondary with its record's add-on,
// the return codes, and the blank record type letter it always leaves.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "addons/suitelink/preload_data.h"
#include "deferred_blocks.h"
#include "engine/fixed_text.h"
#include "engine/lookup_data.h"
#include "engine/lookup_result.h"
#include "engine/zip5.h"
#include "input_fixtures.h"
#include "lookup_fixtures.h"
#include "secondary_block_fixture.h"
#include "street_data_fixture.h"
#include "suitelink_fixture.h"
#include "testing/tarnwick_word_dictionary.h"

namespace {

using tarnwicktest::kSecondaryBlockZip;
using tarnwicktest::OptionScope;

constexpr std::int32_t kSuiteDesignator = 0x80 | 41;
// Either of these two options is enough to turn the step on, so the rows set them one at a time.
constexpr int kSuiteLinkOn = 52;
constexpr int kSuiteLinkOtherOn = 67;

// One secondary range, 100 to 199, under the street's ZIP. The add-on 0x0101 holds its decimal
// digits in hex places, so a match is expected to report 101 and not 257.
testkit::DirectoryDescription SuiteRecordDirectory() {
  testkit::DirectoryDescription d = tarnwicktest::SecondaryBlockDirectory(
      {{{.addOn = 0x0101, .secondaryLow = "100", .secondaryHigh = "199", .designator = kSuiteDesignator}}});
  testkit::AddTarnwickWordDictionary(d, testkit::TarnwickWordLists(tarnwicktest::DesignatorWordTables()));
  return d;
}

// SuiteLink knows two firms at 12 MAIN ST: Fenwick in suite 150 and Harlow
// at the rear (a designator without a number).
testkit::SuiteLinkData SuiteLinkFirms() {
  // The data is arranged so that the matched address reaches the suites by way of the lcd entry:
  // the result holds add-on 9013, 152019013 is paired with 9020, and both firms are filed under
  // 152019020 with house number 12.
  testkit::SuiteLinkData data;
  data.packed = true;
  data.lcd = {{152019013, 9020}, {152010001, 1}, {990010002, 3}};
  data.normalLines = {testkit::SuiteLinkNormalLine("INCORPORATED", "INC")};
  data.noiseLines = {"THE"};
  const std::uint64_t address = testkit::SuiteLinkAddressValue("152019020", "12");
  // Suite 0150 comes back as 150, without its leading zero, and falls inside the written range 100
  // to 199. REAR has no number, so no numbered range can hold it.
  data.suites = {{address, "FENWICK INC", "STE", "0150", -1}, {address, "HARLOW INC", "REAR", "", -1}};
  return data;
}

// The defaults describe a result the step looks at but does not look up: no attempt, add-on 9013
// unchanged, empty codes and a blank letter. A row therefore names only what differs from that.
struct ProcessingRow {
  const char* name;
  std::vector<std::string> lines;
  std::int32_t recordType;
  std::int32_t point;
  bool streetDefault = false;
  bool bare = false;
  bool switchOn = true;
  int option = kSuiteLinkOn;
  // What the step leaves.
  bool attempted = false;
  // Has to be given even when the type stays the same, since its default of 0 matches none of the
  // input types.
  std::int32_t recordTypeAfter = 0;
  std::int32_t addOnAfter = 9013;
  const char* returnCode = "";
  char indicator = ' ';
  // Blank stands for the step having run. Rows that switch it off must ask for H, the letter set
  // beforehand.
  char letter = ' ';
  const char* suite = "";
};

// The firm stands on the last line, after the address at index 1 and the city at index 2. It
// equals the stored name only after normalising: THE is dropped as noise and INCORPORATED becomes
// INC, leaving FENWICK INC.
const std::vector<std::string> kFenwick = {"ATTN DOCK", "12 MAIN ST", "SPRINGFIELD ST 15201",
                                           "THE FENWICK INCORPORATED"};
const std::vector<std::string> kHarlow = {"ATTN DOCK", "12 MAIN ST", "SPRINGFIELD ST 15201", "HARLOW INC"};
const std::vector<std::string> kUnknown = {"ATTN DOCK", "12 MAIN ST", "SPRINGFIELD ST 15201", "ODELL LLC"};

// Runs one row at a time on top of installed SuiteLink files, with a new engine and result for
// each, so that no row sees what another left.
class SuiteLinkProcessingTest : public suitelinktest::SuiteLinkFixture {
 protected:
  // Runs the step over the lines with the result as the match left it.
  void Run(const ProcessingRow& row) {
    SCOPED_TRACE(row.name);
    // Both options are set in every row, so 52 and 67 are never on together and option 0 leaves
    // both off.
    const OptionScope first(kSuiteLinkOn, row.option == kSuiteLinkOn ? 1 : 0);
    const OptionScope second(kSuiteLinkOtherOn, row.option == kSuiteLinkOtherOn ? 1 : 0);
    const OptionScope collect(35, 1);
    ZIP5 engine;
    vqm::LookupData data;
    tarnwicktest::AddLines(data.lines, row.lines);
    // The firm names are collected from the lines here, ahead of the step that looks them up.
    ASSERT_TRUE(engine.Candidates().ScanLines(data.lines));
    LookupResult& r = data.result;
    r.assignedCodes = ZipCodeTriple(kSecondaryBlockZip, 9013, row.point, 0);
    r.hasDeliveryPoint = 1;
    SetFixedText(r.primaryNumber, "12");
    r.recordTypeCode = row.recordType;
    // Starts as H so that a blank afterwards can only have come from the step.
    r.recordTypeLetter = 'H';
    r.streetDefault = row.streetDefault ? 1 : 0;
    r.SetSuiteLinkCandidateFlag(row.bare ? 1 : 0);
    r.chosenLineIndex = 1;
    r.cityLineIndex = 2;
    ASSERT_NE(engine.Database().SelectZipStreetHeader(kSecondaryBlockZip), nullptr);
    std::int32_t count = 0;
    const std::uint8_t* records = tarnwicktest::SecondaryGroup(engine.Database(), 0, count);
    ASSERT_NE(records, nullptr);
    // The suite's record is searched for in these groups; one found replaces the add-on, here 9013
    // by 101.
    r.secondaryGroups = {{records, count, kSecondaryBlockZip}};
    engine.currentResult = &r;
    // A switch for this call alone, separate from the two options; with it off the step does
    // nothing even when option 52 is on.
    engine.suiteLinkThisCall = row.switchOn ? 1 : 0;
    engine.SuiteLinkProcessing(&data);
    EXPECT_EQ(r.suiteLinkAttempted, row.attempted ? 1 : 0);
    EXPECT_EQ(r.recordTypeCode, row.recordTypeAfter);
    EXPECT_EQ(r.assignedCodes.zip4, row.addOnAfter);
    EXPECT_EQ(std::string(r.SuiteLinkReturnCode()), row.returnCode);
    EXPECT_EQ(r.suiteLinkCodes[LookupResult::kSuiteLinkIndicator], row.indicator);
    EXPECT_EQ(r.recordTypeLetter, row.letter);
    EXPECT_EQ(std::string(r.SuiteLinkSecondaryNumber()), row.suite);
  }
};

// A lookup needs delivery point 99, no bare designator, and record type 33, 34 or a 17 flagged as
// street default. Results that fail this still lose their letter; only the switched-off step keeps
// it.
TEST_F(SuiteLinkProcessingTest, OnlyHighriseAndStreetDefaultsAreLookedUpAndTheLetterIsLeftBlank) {
  Install(SuiteLinkFirms());
  // The written street must outlive the rows, as each new engine reads its records.
  const tarnwicktest::WrittenStreetData street(SuiteRecordDirectory(), false);
  slk::PreloadData held;
  // The preloaded tables are complete only after this fill, so their state is checked afterwards.
  tarnwicktest::FillDeferredBlocks();
  ASSERT_TRUE(held.Ok());
  // Three outcomes follow a lookup. Suite 150 lies in the written range, so the type becomes 49
  // and the add-on 101. REAR lies in none, so type 33 and add-on 9013 stay, yet the answer is
  // still A with the designator as the suite. An unknown firm gives 00 and N, and no suite.
  const std::vector<ProcessingRow> rows = {
      {.name = "a high-rise default finds the suite's record",
       .lines = kFenwick, .recordType = 33, .point = 99, .attempted = true, .recordTypeAfter = 49,
       .addOnAfter = 101, .returnCode = "A ", .indicator = 'Y', .suite = "150"},
      {.name = "the other high-rise default",
       .lines = kFenwick, .recordType = 34, .point = 99, .attempted = true, .recordTypeAfter = 49,
       .addOnAfter = 101, .returnCode = "A ", .indicator = 'Y', .suite = "150"},
      {.name = "a street default",
       .lines = kFenwick, .recordType = 17, .point = 99, .streetDefault = true, .attempted = true,
       .recordTypeAfter = 49, .addOnAfter = 101, .returnCode = "A ", .indicator = 'Y', .suite = "150"},
      {.name = "option 67 alone turns it on",
       .lines = kFenwick, .recordType = 33, .point = 99, .option = kSuiteLinkOtherOn, .attempted = true,
       .recordTypeAfter = 49, .addOnAfter = 101, .returnCode = "A ", .indicator = 'Y', .suite = "150"},
      {.name = "a suite no record holds: its bare designator gives the answer",
       .lines = kHarlow, .recordType = 33, .point = 99, .attempted = true, .recordTypeAfter = 33,
       .returnCode = "A ", .indicator = 'Y', .suite = "REAR"},
      {.name = "a firm SuiteLink does not know",
       .lines = kUnknown, .recordType = 33, .point = 99, .attempted = true, .recordTypeAfter = 33,
       .returnCode = "00", .indicator = 'N'},
      {.name = "a street record that is no default",
       .lines = kFenwick, .recordType = 17, .point = 99, .recordTypeAfter = 17},
      {.name = "a rural route default", .lines = kFenwick, .recordType = 20, .point = 99, .recordTypeAfter = 20},
      {.name = "a high-rise exact match", .lines = kFenwick, .recordType = 49, .point = 5, .recordTypeAfter = 49},
      {.name = "a high-rise record with a delivery point",
       .lines = kFenwick, .recordType = 33, .point = 5, .recordTypeAfter = 33},
      {.name = "a high-rise default with a bare designator",
       .lines = kFenwick, .recordType = 33, .point = 99, .bare = true, .recordTypeAfter = 33},
      {.name = "the per-call switch off",
       .lines = kFenwick, .recordType = 33, .point = 99, .switchOn = false, .recordTypeAfter = 33, .letter = 'H'},
      {.name = "options 52 and 67 off",
       .lines = kFenwick, .recordType = 33, .point = 99, .option = 0, .recordTypeAfter = 33, .letter = 'H'},
  };
  // A fatal check leaves only the current run, so the remaining rows are still tried, and the
  // trace names the row that failed.
  for (const ProcessingRow& row : rows) Run(row);
}

}  // namespace
