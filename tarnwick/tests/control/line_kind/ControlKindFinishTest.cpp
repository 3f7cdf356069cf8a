// The end of the second control step over a written directory: doubtful
// last lines, ZIP-only answers with their default ZIP+4, the add-on 10001,
// the campus-only ZIP Code and the street retry in a moved ZIP Code, kept
// when it matches in the ZIP Code the move gave.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "control/line_kind/second_control_step.h"
#include "database/open/directory_data.h"
#include "last_line_fixture.h"
#include "lookup/afbuf.h"
#include "lookup/bfbuf.h"
#include "lookup/lookup_options.h"
#include "lookup/lookup_result.h"
#include "lookup/word_lexicon.h"
#include "lookup_fixtures.h"
#include "street/search/street_analysis_step.h"
#include "street_analysis_fixture.h"
#include "street_data_fixture.h"
#include "testing/tarnwick_directory.h"
#include "testing/zip_move_file.h"
#include "written_images.h"

namespace tarnwicktest {
namespace {

// Albany 12201 (carrier routes for add-ons 1-9) and Ames 50011 (none).
testkit::DirectoryDescription FinishZips() {
  testkit::DirectoryDescription d;
  d.states = {{"NY", {{.name = "ALBANY", .zips = {12201}}}}, {"IA", {{.name = "AMES", .zips = {50011}}}}};
  d.zips = {{.zip = 12201, .cities = {{0, 0, 0, 0}}}, {.zip = 50011, .cities = {{1, 0, 0, 0}}}};
  const testkit::ByteVector entries = testkit::CarrierRouteEntries({{1, 9, 0x2001, 0}});
  d.zips[0].streets = testkit::DirectoryStreetData{entries, {static_cast<std::uint32_t>(entries.size()), 0, 0}, 0};
  return d;
}

// A block whose street line is its top line, and a last line whose ZIP
// Code lies on file.
struct FinishBlock {
  FinishBlock(const std::vector<std::string>& lines, std::int32_t zip) : engine(lines) {
    AFBUF& a = engine.Afbuf();
    a.zip = zip;
    a.zip_present = 1;
    a.zip_on_file = 1;
    a.zip_end_position = -1;
    a.state_position = -1;
    a.city.Init(0, 0);
    const InputTextTable& t = engine.TextTable();
    a.street_start = t.GroupStart(t.groupCount - 1);
    engine.result->SetZip(zip);
    engine.result->terminationCode = 51;
  }
  // Gives the top line's first word a lexicon entry of the class.
  void MarkFirstStreetWord(int cls) {
    InputTextTable& t = engine.TextTable();
    ::WordGroup& g = t.groups[static_cast<std::size_t>(t.groupCount - 1)];
    WordAlternative& w = g.words[static_cast<std::size_t>(g.wordCount - 1)];
    LexiconEntryList& list = engine.Lexicon();
    LexiconEntry entry;
    entry.score = 100;
    entry.length = w.length;
    w.lexiconFirst = list.count;
    w.lexiconCount = 1;
    list.Append(entry, LexiconCode{static_cast<std::uint8_t>(cls), 'N', 1});
  }
  LastLineEngine engine;
};

TEST(ControlKindFinishTest, AnAnswerWithoutADeliveryMatchByItsLastLine) {
  const WrittenStreetData data(FinishZips(), false);
  const struct {
    const char* name;
    std::vector<std::string> block;
    std::int32_t zip;
    std::int32_t zipKind;
    // The state name's index the last line stored, -1 for none.
    std::int32_t stateIndex;
    std::uint8_t cityExact;
    int streetWordClass;  // -1: none
    // Expected.
    std::int32_t termcode;
    std::int32_t resultZip;
    std::int32_t addon;
    std::int32_t point;
    std::int32_t settled;
  } cases[] = {
      {"a ZIP-only answer: 0001 and the house number's 25", {"ALBANY NY 12201", "125 MAIN ST"}, 12201, 0, -1, 0, -1,
       0, 12201, 1, 25, 1},
      {"a first word of a street-word class: 99", {"ALBANY NY 12201", "ROUTE 125"}, 12201, 0, -1, 0, 2, 0, 12201, 1,
       99, 1},
      {"a line without a number: 99", {"ALBANY NY 12201", "MAIN ST"}, 12201, 0, -1, 0, -1, 0, 12201, 1, 99, 1},
      {"a ZIP read from its digits alone beside a state name is rejected", {"ALBANY NY 12201", "125 MAIN ST"}, 12201,
       1, 5, 0, -1, 23, 0, 0, -1, 0},
      {"a ZIP read from its digits alone without a state name is usable", {"ALBANY NY 12201", "125 MAIN ST"}, 12201,
       1, -1, 0, -1, 0, 12201, 1, 25, 1},
      {"another ZIP kind gets the default ZIP+4", {"ALBANY NY 12201", "125 MAIN ST"}, 12201, 2, -1, 0, -1, 0, 12201,
       1, 99, 0},
      {"the campus ZIP on the bottom line of an exact city", {"AMES IA 50011", "125 MAIN ST"}, 50011, 0, -1, 1, -1, 0,
       50011, 1, 25, 1},
      {"the campus ZIP with an inexact city", {"AMES IA 50011", "125 MAIN ST"}, 50011, 0, -1, 0, -1, 23, 0, 0, -1, 0},
      {"the campus ZIP in a one-line block", {"AMES IA 50011"}, 50011, 0, -1, 1, -1, 23, 0, 0, -1, 0},
  };
  for (const auto& c : cases) {
    FinishBlock block(c.block, c.zip);
    ASSERT_TRUE(block.engine.scanned) << c.name;
    if (c.streetWordClass >= 0) block.MarkFirstStreetWord(c.streetWordClass);
    AFBUF& a = block.engine.Afbuf();
    a.zip_kind = c.zipKind;
    a.city_exact = c.cityExact;
    a.zip_position = block.engine.WordLow(0);
    LookupResult& r = *block.engine.result;
    r.stateIndex = c.stateIndex;
    block.engine.SecondControl().FinishControlKind(0);
    EXPECT_EQ(r.terminationCode, c.termcode) << c.name;
    EXPECT_EQ(r.assignedCodes.zip, c.resultZip) << c.name;
    EXPECT_EQ(r.assignedCodes.zip4, c.addon) << c.name;
    EXPECT_EQ(r.assignedCodes.deliveryPoint, c.point) << c.name;
    // A rejected last line leaves the delivery-point copy alone.
    if (c.termcode != 23) {
      EXPECT_EQ(r.deliveryPointCheck, c.point) << c.name;
    }
    EXPECT_EQ(block.engine.Bfbuf().addon_settled, c.settled) << c.name;
    if (c.addon == 1) {
      EXPECT_EQ(r.addonLow, 1) << c.name;
      EXPECT_EQ(r.addonHigh, 1) << c.name;
      EXPECT_EQ(r.zip4Assigned, 1) << c.name;
      EXPECT_EQ(block.engine.Bfbuf().match.record_type_code, 32) << c.name;
    }
  }
}

// An inquiry from a z4 parameter block keeps the ZIP Code alone where
// another caller gets the default ZIP+4: no add-on, no delivery point, not
// settled, termination code 50. The rejections of the last line stay.
TEST(ControlKindFinishTest, ABlockInquiryWithoutADeliveryMatchKeepsTheZipAlone) {
  const WrittenStreetData data(FinishZips(), false);
  const struct {
    const char* name;
    std::vector<std::string> block;
    std::int32_t zip;
    std::int32_t zipKind;
    std::int32_t startTermcode;
    std::uint8_t cityExact;
    // Expected.
    std::int32_t termcode;
    std::int32_t resultZip;
  } cases[] = {
      {"a usable last line", {"ALBANY NY 12201", "125 MAIN ST"}, 12201, 0, 51, 0, 51, 12201},
      {"a usable last line without a termination code", {"ALBANY NY 12201", "125 MAIN ST"}, 12201, 0, 0, 0, 50,
       12201},
      {"another ZIP kind", {"ALBANY NY 12201", "125 MAIN ST"}, 12201, 2, 51, 0, 50, 12201},
      {"the campus ZIP on the bottom line of an exact city", {"AMES IA 50011", "125 MAIN ST"}, 50011, 0, 51, 1, 51,
       50011},
      {"the campus ZIP with an inexact city is still rejected", {"AMES IA 50011", "125 MAIN ST"}, 50011, 0, 51, 0,
       23, 0},
  };
  for (const auto& c : cases) {
    FinishBlock block(c.block, c.zip);
    ASSERT_TRUE(block.engine.scanned) << c.name;
    AFBUF& a = block.engine.Afbuf();
    a.zip_kind = c.zipKind;
    a.city_exact = c.cityExact;
    a.zip_position = block.engine.WordLow(0);
    LookupResult& r = *block.engine.result;
    r.stateIndex = -1;
    r.terminationCode = c.startTermcode;
    r.standardizedFlag = 1;
    block.engine.SecondControl().FinishControlKind(2);
    EXPECT_EQ(r.terminationCode, c.termcode) << c.name;
    EXPECT_EQ(r.assignedCodes.zip, c.resultZip) << c.name;
    EXPECT_EQ(r.assignedCodes.zip4, 0) << c.name;
    EXPECT_EQ(r.assignedCodes.deliveryPoint, -1) << c.name;
    EXPECT_EQ(r.zip4Assigned, 0) << c.name;
    EXPECT_EQ(block.engine.Bfbuf().addon_settled, 0) << c.name;
    EXPECT_EQ(block.engine.Bfbuf().match.record_type_code, 0) << c.name;
  }
}

TEST(ControlKindFinishTest, TheDefaultAddonNotesAZipWithoutItsCarrierRoute) {
  const WrittenStreetData data(FinishZips(), false);
  for (const std::int32_t zip : {12201, 50011}) {
    FinishBlock block({zip == 12201 ? "ALBANY NY 12201" : "AMES IA 50011", "125 MAIN ST"}, zip);
    block.engine.Afbuf().city_exact = 1;
    block.engine.Afbuf().zip_position = block.engine.WordLow(0);
    block.engine.SecondControl().FinishControlKind(2);
    EXPECT_EQ(block.engine.result->assignedCodes.zip4, 1) << zip;
    EXPECT_EQ(block.engine.result->noCarrierRoute, zip == 12201 ? 0 : 1) << zip;
  }
}

TEST(ControlKindFinishTest, AMatchWithTheAddon10001HasNoDeliveryPoint) {
  const WrittenStreetData data(FinishZips(), false);
  FinishBlock block({"ALBANY NY 12201", "125 MAIN ST"}, 12201);
  LookupResult& r = *block.engine.result;
  r.terminationCode = 0;
  r.assignedCodes = ZipCodeTriple(12201, 10001, 12, 0);
  r.SetDeliveryPoint(12);
  block.engine.Bfbuf().addon_settled = 1;
  block.engine.Bfbuf().match.record_type_code = 17;
  block.engine.SecondControl().FinishControlKind(2);
  EXPECT_EQ(r.terminationCode, 53);
  EXPECT_EQ(r.assignedCodes.zip4, 0);
  EXPECT_EQ(r.assignedCodes.deliveryPoint, -1);
  EXPECT_EQ(r.hasDeliveryPoint, 0);
  EXPECT_EQ(r.deliveryPointCheck, -1);
  EXPECT_EQ(r.nonDeliverable, 1);
  EXPECT_EQ(r.assignedCodes.zip, 12201);
}

TEST(ControlKindFinishTest, ADoubtfulLastLineClearsZipAndCityUnlessOptionThirtyEight) {
  const WrittenStreetData data(FinishZips(), false);
  for (const int option38 : {0, 1}) {
    lookupOptions.Set(Option::kProfileNineRules, static_cast<std::uint8_t>(option38));
    // A ZIP Code read alone that begins a later line is doubtful.
    FinishBlock block({"ALBANY NY", "12201 MAIN ST"}, 12201);
    AFBUF& a = block.engine.Afbuf();
    a.zip_kind = 1;
    a.zip_end_position = block.engine.TextTable().LastAlternativeStart(1);
    block.engine.SetCityName("ALBANY");
    block.engine.Bfbuf().addon_settled = 1;
    LookupResult& r = *block.engine.result;
    r.assignedCodes = ZipCodeTriple(12201, 5, 12, 0);
    block.engine.SecondControl().FinishControlKind(2);
    if (option38 == 0) {
      EXPECT_EQ(r.terminationCode, 23);
      EXPECT_EQ(r.assignedCodes.zip, 0);
      EXPECT_EQ(r.assignedCodes.zip4, 0);
      EXPECT_EQ(r.deliveryPointCheck, -1);
      EXPECT_EQ(r.cityName[0], '\0');
      EXPECT_EQ(a.city.CityEntry(), 0);
    } else {
      EXPECT_EQ(r.terminationCode, 51);
      EXPECT_EQ(r.assignedCodes.zip, 12201);
      EXPECT_EQ(r.assignedCodes.zip4, 5);
    }
  }
}

TEST(ControlKindFinishTest, AStreetMatchInAMovedZipIsRetriedOnlyAtGradeEighteen) {
  // Add-on 6 of Albany moved to Ames (IA), add-on 70; add-on 5 has no move
  // record and keeps its ZIP Code.
  testkit::DirectoryDescription d = FinishZips();
  testkit::ZipMoveFields toAmes;
  toAmes.newZip = "50011";
  toAmes.newAddonLow = toAmes.newAddonHigh = "0070";
  toAmes.code = "IA";
  const std::string moves = testkit::ZipMoveFile({toAmes});
  d.zipMoveData = testkit::ByteVector(moves.begin(), moves.end());
  d.zipMoves = {{.zip = 12201, .low = 6, .high = 6, .value = 0}};
  const SavedOptions saved;
  lookupOptions.Set(Option::kZipMove, 1);
  WrittenStreetData data(d, false);
  // The open keeps the move records whole.
  directoryData.zipmoveZpm = ImageOf(data.files["str/zipmove.zpm"]);
  const struct {
    const char* name;
    std::int32_t addonBefore;
    std::int32_t grade;
    int retryAnswer;  // -1: no retry search
    std::int32_t searchedZip;
    std::int32_t retryZip;
    std::int32_t termcode;
    std::int32_t zip;
    std::int32_t addon;
    int retries;
    const char* state;
  } cases[] = {
      {"another grade restores the ZIP at once", 5, 12, -1, 0, 0, 50, 12201, 0, 0, ""},
      {"a retry matching the saved ZIP is kept", 5, 18, 0, 12201, 12201, 0, 12201, 7, 1, ""},
      {"a retry in another ZIP restores it", 5, 18, 0, 12201, 12203, 50, 12201, 0, 1, ""},
      {"a retry without a match restores it", 5, 18, 1, 12201, 0, 50, 12201, 0, 1, ""},
      {"after a move, a retry in the ZIP moved to is kept", 6, 18, 0, 50011, 50011, 0, 50011, 7, 1, "IA"},
      {"after a move, a retry in the old ZIP answers the ZIP moved to alone", 6, 18, 0, 50011, 12201, 50, 50011, 0, 1,
       "IA"},
      {"after a move, a retry without a match answers the ZIP moved to alone", 6, 18, 1, 50011, 0, 50, 50011, 0, 1,
       "IA"},
  };
  for (const auto& c : cases) {
    FinishBlock block({"ALBANY NY 12201", "125 MAIN ST"}, 12201);
    ZIP5& e = block.engine;
    LookupResult& r = *block.engine.result;
    r.terminationCode = 0;
    r.assignedCodes = ZipCodeTriple(12201, c.addonBefore, 25, 0);
    BFBUF& b = e.Bfbuf();
    b.addon_settled = 1;
    b.street_line = 1;
    b.match.zip = 12201;
    b.match.record_type_code = 17;
    b.match.candidate.option25Bit = 1;
    b.match.candidate.grade = c.grade;
    int retries = 0;
    e.SecondControl().kindSearches.street = [&](int) {
      ++retries;
      EXPECT_EQ(b.zip_moved, 1) << c.name;
      EXPECT_EQ(b.retry_zip, c.searchedZip) << c.name;
      // The street step searches the match's ZIP Code when handed no list.
      EXPECT_EQ(b.match.zip, c.searchedZip) << c.name;
      b.match.zip = c.retryZip;
      b.match.addon = 7;
      b.match.delivery_point = 25;
      b.match.candidate.grade = 18;
      return c.retryAnswer;
    };
    e.SecondControl().FinishControlKind(2);
    EXPECT_EQ(retries, c.retries) << c.name;
    EXPECT_EQ(r.terminationCode, c.termcode) << c.name;
    EXPECT_EQ(r.assignedCodes.zip, c.zip) << c.name;
    EXPECT_EQ(r.assignedCodes.zip4, c.addon) << c.name;
    EXPECT_EQ(std::string(r.stateName.data()), c.state) << c.name;
    // An answer in the ZIP Code moved to names that ZIP Code's city.
    if (c.zip == 50011) {
      EXPECT_EQ(std::string(r.cityName.data()), "AMES") << c.name;
    }
    EXPECT_EQ(b.zip_moved, 0) << c.name;
    if (c.termcode == 50) {
      EXPECT_EQ(b.match.record_type_code, 0) << c.name;
    }
  }
}

// The retry over the real street step: PrepareMovedZipRetry aims the step
// at the result's ZIP Code (the one a move gave), whose street names it
// searches. PARK AVE is listed in 15201 only, OAK in 15201 and 15203, both
// without records: a name listed in the searched ZIP Code ends with the
// evaluation's 104, one it lacks with 103.
TEST(ControlKindFinishTest, TheMovedZipRetrySearchesTheStreetNamesOfTheResultsZip) {
  const struct {
    const char* line;
    std::int32_t resultZip;
    int code;
  } cases[] = {
      {"12 PARK AVE", 15201, kStreetOtherZip},
      {"12 PARK AVE", 15203, kStreetNotFound},
      {"12 OAK", 15203, kStreetOtherZip},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.line << " in " << c.resultZip);
    // The lookup began in 15213, which lists no street names.
    AnalysisLine line(c.line, {}, 15213);
    ZIP5& e = line.Engine();
    e.Bfbuf().kind_flag_a = 0;
    e.Bfbuf().street_line = 1;
    line.result.SetZip(c.resultZip);
    const int position = e.SecondControl().PrepareMovedZipRetry();
    EXPECT_EQ(e.Bfbuf().retry_zip, c.resultZip);
    EXPECT_EQ(e.street_analysis(position), 1);
    EXPECT_GT(line.Workspace().lineSearches, 0);
    EXPECT_EQ(e.Bfbuf().result_code, c.code);
  }
}

}  // namespace
}  // namespace tarnwicktest
