// The first control step over scanned address blocks and a written
// directory: the decided ZIP Code, state, city, positions, reject code and
// termination code of each block.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "accessor_fixture.h"
#include "control/last_line/last_line_stage.h"
#include "database/open/database_tables.h"
#include "database/open/directory_hooks.h"
#include "last_line_fixture.h"
#include "lookup/lookup_result.h"
#include "support/fixed_text.h"
#include "testing/tarnwick_name_lists.h"

namespace {

// PA (state 0) has PITTSBURGH (15201, 15202) and ASPINWALL (15215); prefix
// 152 stands for PA. NY (state 1) has no cities.
testkit::DirectoryDescription ControlDirectory() {
  testkit::DirectoryDescription d;
  d.states = {{"PA", {{.name = "PITTSBURGH", .zips = {15201, 15202}}, {.name = "ASPINWALL", .zips = {15215}}}}};
  d.zips = {{.zip = 15201, .cities = {{0, 0}}}, {.zip = 15202, .cities = {{0, 0}}}, {.zip = 15215, .cities = {{0, 1}}}};
  d.scfs = {{152, 1, {0}}};
  return d;
}

std::vector<std::uint8_t> ControlStateNames() {
  return testkit::TarnwickGroupDirectory(
      {testkit::TarnwickDirectoryGroup::Names({"PA"}), testkit::TarnwickDirectoryGroup::Names({"NY"})});
}

struct ControlRun {
  explicit ControlRun(const std::vector<std::string>& lines) : engine(lines), names(ControlStateNames()) {
    engine.LastLine().stateNames = names;
    answer = engine.a_control_processor(nullptr);
  }
  tarnwicktest::LastLineEngine engine;
  std::vector<std::uint8_t> names;
  int answer = -9;
};

std::string ZipText(const LookupResult& r) { return std::string(r.inputZip.data(), strnlen(r.inputZip.data(), 11)); }

struct ControlCase {
  std::vector<std::string> lines;  // the last line first, as handed in
  int answer, termcode, zip, resultZip, zipKind, city, state, reject;
  const char* zipText;
};

void ExpectControlCase(const ControlCase& c, const ControlRun& run) {
  const std::string label = c.lines.front();
  const AFBUF& a = const_cast<ControlRun&>(run).engine.Afbuf();
  const LookupResult& r = *run.engine.result;
  EXPECT_EQ(run.answer, c.answer) << label;
  EXPECT_EQ(r.terminationCode, c.termcode) << label;
  EXPECT_EQ(a.zip, c.zip) << label;
  EXPECT_EQ(r.assignedCodes.zip, c.resultZip) << label;
  EXPECT_EQ(a.zip_kind, c.zipKind) << label;
  EXPECT_EQ(a.line_class, c.zipKind) << label;
  EXPECT_EQ(a.city.CityEntry(), c.city) << label;
  EXPECT_EQ(a.city.StateIndex(), c.state) << label;
  EXPECT_EQ(a.last_line_reject, c.reject) << label;
  EXPECT_EQ(ZipText(r), c.zipText) << label;
  EXPECT_EQ(run.engine.lookupContext.stepTimer.Depth(), 0) << label;
}

TEST(LastLineControlTest, TheLastLineDecidesZipCodeCityAndTermination) {
  tarnwicktest::WrittenImages images(ControlDirectory());
  const ControlCase cases[] = {
      // City, state and ZIP Code; with the add-on it goes into the text.
      {{"PITTSBURGH PA 15201", "1 MAIN ST"}, 0, 0, 15201, 15201, 3, 0, 0, 0, "15201"},
      {{"PITTSBURGH PA 15201-1234", "1 MAIN ST"}, 0, 0, 15201, 15201, 3, 0, 0, 0, "152011234"},
      // No ZIP Code: the city is decided, the ZIP Code stays open.
      {{"PITTSBURGH PA", "1 MAIN ST"}, 0, 0, 0, 0, 3, 0, 0, 0, ""},
      // A ZIP Code the city does not have: the city's only ZIP Code wins.
      {{"ASPINWALL PA 15201", "1 MAIN ST"}, 0, 0, 15215, 15215, 3, 1, 0, 0, "15201"},
      // A ZIP Code alone, with no city: decided from its digits.
      {{"15201", "1 MAIN ST"}, 0, 0, 15201, 15201, 1, 0, 0, 0, "15201"},
      // Nothing names a state: no outbound sort.
      {{"XYZ QQ", "1 MAIN ST"}, 1, 23, 0, 0, 0, -1, -1, 0, ""},
      // The state has no such city: the city step fails.
      {{"PITTSBURGH NY 15201", "1 MAIN ST"}, -1, 23, 15201, 0, 1, 0, 0, 17, ""},
      // An unreadable ZIP Code digit that the city settles: of 15201 to
      // 15291 only 15201 is the city's.
      {{"PITTSBURGH PA 152?1", "1 MAIN ST"}, 0, 0, 15201, 15201, 3, 0, 0, 0, "152?1"},
      // 18 readings of the first three digits: too many combinations.
      {{"(123)(456)(78)45", "1 MAIN ST"}, 1, 30, 0, 0, 0, -1, -1, 30, ""},
      {{"PITTSBURGH PA (123)(456)(78)45", "1 MAIN ST"}, 1, 30, 0, 0, 0, -1, -1, 30, ""},
      // "UNITED STATES" above the last line.
      {{"UNITED STATES", "PITTSBURGH PA 15201", "1 MAIN ST"}, 0, 0, 15201, 15201, 3, 0, 0, 0, "15201"},
  };
  for (const auto& c : cases) {
    ControlRun run(c.lines);
    ExpectControlCase(c, run);
  }
}

TEST(LastLineControlTest, TheStreetPartBeginsAfterTheLastLine) {
  tarnwicktest::WrittenImages images(ControlDirectory());
  const struct {
    std::vector<std::string> lines;
    int streetGroup;
  } cases[] = {
      {{"PITTSBURGH PA 15201", "1 MAIN ST"}, 1},
      {{"UNITED STATES", "PITTSBURGH PA 15201", "1 MAIN ST", "JOHN DOE"}, 2},
  };
  for (const auto& c : cases) {
    ControlRun run(c.lines);
    ASSERT_EQ(run.answer, 0) << c.lines.front();
    InputTextTable& table = run.engine.TextTable();
    EXPECT_EQ(run.engine.Afbuf().street_start, table.GroupStart(c.streetGroup)) << c.lines.front();
    for (int g = 0; g < table.groupCount; ++g) {
      EXPECT_EQ(table.WordGroup(g)->status == 2, g < c.streetGroup) << c.lines.front() << " group " << g;
    }
  }
}

// A decided last line that carries a ZIP+4 leaves its nine digits and the
// position of its ZIP Code (the first printed character of the ZIP Code
// word, a word of the last line) for the nine-digit path; any other last
// line leaves no nine-digit text.
TEST(LastLineControlTest, ADecidedZipPlusFourIsNotedAsTheNineDigitText) {
  tarnwicktest::WrittenImages images(ControlDirectory());
  const struct {
    std::vector<std::string> lines;
    const char* nineDigits;
    int zipWord;  // the ZIP Code's word in scan order; -1 for no start
  } cases[] = {
      // The dash stands apart: the add-on, the dash and the ZIP Code are
      // the line's words 0, 1 and 2.
      {{"PITTSBURGH PA 15201-1234", "1 MAIN ST"}, "152011234", 2},
      {{"PITTSBURGH PA 152011234", "1 MAIN ST"}, "152011234", 0},
      {{"UNITED STATES", "PITTSBURGH PA 15201-1234", "1 MAIN ST"}, "152011234", 4},
      // The ZIP Code alone is decided from its digits, its add-on with it.
      {{"15201-1234", "1 MAIN ST"}, "152011234", 2},
      {{"PITTSBURGH PA 15201", "1 MAIN ST"}, "", -1},
      {{"PITTSBURGH PA", "1 MAIN ST"}, "", -1},
      // An unreadable digit the city settles: no nine digits to look up.
      {{"PITTSBURGH PA 152?1-1234", "1 MAIN ST"}, "", -1},
      // The state has no such city: the step fails.
      {{"PITTSBURGH NY 15201-1234", "1 MAIN ST"}, "", -1},
  };
  for (const auto& c : cases) {
    const std::string label = c.lines.front();
    ControlRun run(c.lines);
    const AFBUF& a = run.engine.Afbuf();
    EXPECT_EQ(a.nine_digit_text, c.nineDigits) << label;
    EXPECT_EQ(a.nine_digit_start, c.zipWord < 0 ? 0 : run.engine.WordHigh(c.zipWord)) << label;
  }
}

TEST(LastLineControlTest, ARepeatedPassTakesTheSavedLastLineAndItsCityAgain) {
  tarnwicktest::WrittenImages images(ControlDirectory());
  BuildDirectorySearchTables();  // the state abbreviations by state code
  const struct {
    std::vector<std::string> lines;
    int lineClass, city, state;
    const char* cityName;
    const char* stateName;
  } cases[] = {
      {{"PITTSBURGH PA 15201", "1 MAIN ST"}, 3, 0, 0, "PITTSBURGH", "PA"},
      {{"ASPINWALL PA 15201", "1 MAIN ST"}, 3, 1, 0, "ASPINWALL", "PA"},
      {{"XYZ QQ", "1 MAIN ST"}, 0, -1, -1, "", ""},
  };
  for (const auto& c : cases) {
    const std::string label = c.lines.front();
    ControlRun run(c.lines);
    AFBUF& a = run.engine.Afbuf();
    a.SaveLineResults();
    a.Clear();
    run.engine.Bfbuf().Clear();
    *run.engine.result = LookupResult();
    a.RestoreLineResults();
    run.engine.RestoreCityFromLocators();
    const LookupResult& r = *run.engine.result;
    EXPECT_EQ(a.line_class, c.lineClass) << label;
    EXPECT_EQ(a.city.CityEntry(), c.city) << label;
    EXPECT_EQ(a.city.StateIndex(), c.state) << label;
    EXPECT_EQ(std::string(FixedText(r.cityName)), c.cityName) << label;
    EXPECT_EQ(std::string(FixedText(r.stateName)), c.stateName) << label;
    EXPECT_EQ(run.engine.Bfbuf().match.city_first, c.city) << label;
    EXPECT_EQ(run.engine.Bfbuf().match.city_second, c.state) << label;
  }
  NameCodeList.clear();
}

// An engine without names of its own searches the state abbreviations the
// open directory holds.
TEST(LastLineControlTest, WithoutNamesOfItsOwnTheDirectorysStatesAreSearched) {
  tarnwicktest::WrittenImages images(ControlDirectory());
  tarnwicktest::LastLineEngine engine({"PITTSBURGH PA 15201", "1 MAIN ST"});
  ASSERT_TRUE(engine.LastLine().stateNames.empty());
  EXPECT_EQ(engine.a_control_processor(nullptr), 0);
  EXPECT_EQ(engine.Afbuf().zip, 15201);
  EXPECT_EQ(engine.Afbuf().city.CityEntry(), 0);
  EXPECT_EQ(engine.Afbuf().city.StateIndex(), 0);
}

// Without names of its own and without an open directory the engine has no
// state names to search.
TEST(LastLineControlTest, MissingStateDataEndsTheLookup) {
  tarnwicktest::LastLineEngine engine({"PITTSBURGH PA 15201"});
  EXPECT_EQ(engine.a_control_processor(nullptr), 1);
  EXPECT_EQ(engine.result->terminationCode, 21);
  EXPECT_EQ(engine.lookupContext.stepTimer.Depth(), 0);
}


// AE (state 0) is a military state with the military ZIP Codes 09001 and,
// in the wider directory, 09011.
testkit::DirectoryDescription MilitaryDirectory(bool twoZips) {
  testkit::DirectoryDescription d;
  d.states = {{"AE", {{.name = "APO", .zips = {9001}}}}};
  d.zips = {{.zip = 9001, .cities = {{0, 0}}, .flags = 0x40}};
  if (twoZips) {
    d.states[0].cities[0].zips.push_back(9011);
    d.zips.push_back({.zip = 9011, .cities = {{0, 0}}, .flags = 0x40});
  }
  d.scfs = {{90, 1, {0}}};
  return d;
}

struct MilitaryRun {
  explicit MilitaryRun(const std::string& line)
      : engine({line, "PSC 1 BOX 2"}),
        names(testkit::TarnwickGroupDirectory({testkit::TarnwickDirectoryGroup::Names({"AE"})})),
        special(testkit::TarnwickGroupDirectory({testkit::TarnwickDirectoryGroup::Names({"APO"}),
                                                 testkit::TarnwickDirectoryGroup::Names({"FPO"})})) {
    engine.LastLine().stateNames = names;
    engine.LastLine().specialNames = special;
    answer = engine.a_control_processor(nullptr);
  }
  tarnwicktest::LastLineEngine engine;
  std::vector<std::uint8_t> names, special;
  int answer = -9;
};

TEST(LastLineControlTest, AMilitaryStateCompletesItsZipCode) {
  const struct {
    const char* line;
    bool twoZips;
    int zip, zipKind, doubtful, addon, deliveryPoint, recordType;
    const char* zipText;
  } cases[] = {
      {"APO AE 09001", false, 9001, 4, 0, 0, -1, 0, ""},
      // One unreadable digit with one military ZIP Code that fits.
      {"APO AE 090?1", false, 9001, 4, 0, 0, -1, 0, ""},
      // Two fit: the last line is doubtful and keeps the digits as read.
      {"APO AE 090?1", true, 0, 0, 1, 0, -1, 0, "090?1"},
      // An add-on gives the military delivery point 99 and record type 17.
      {"APO AE 09001-1234", false, 9001, 4, 0, 1234, 99, 17, ""},
      // No ZIP Code at all.
      {"FPO AE", false, 0, 0, 0, 0, -1, 0, ""},
  };
  for (const auto& c : cases) {
    tarnwicktest::WrittenImages images(MilitaryDirectory(c.twoZips));
    MilitaryRun run(c.line);
    const AFBUF& a = run.engine.Afbuf();
    const LookupResult& r = *run.engine.result;
    EXPECT_EQ(run.answer, 0) << c.line;
    EXPECT_EQ(r.terminationCode, 24) << c.line;
    EXPECT_EQ(a.military_zip, 1) << c.line;
    EXPECT_EQ(a.zip, c.zip) << c.line;
    EXPECT_EQ(r.assignedCodes.zip, c.zip) << c.line;
    EXPECT_EQ(a.zip_kind, c.zipKind) << c.line;
    EXPECT_EQ(a.last_line_doubtful, c.doubtful) << c.line;
    EXPECT_EQ(r.assignedCodes.zip4, c.addon) << c.line;
    EXPECT_EQ(r.assignedCodes.deliveryPoint, c.deliveryPoint) << c.line;
    EXPECT_EQ(r.recordTypeCode, c.recordType) << c.line;
    EXPECT_EQ(run.engine.Bfbuf().match.record_type_code, c.recordType) << c.line;
    EXPECT_EQ(ZipText(r), c.zipText) << c.line;
    EXPECT_STREQ(r.cityName.data(), "APO") << c.line;
  }
}

TEST(LastLineControlTest, OptionKeepMilitaryPointLeavesItUnset) {
  tarnwicktest::WrittenImages images(MilitaryDirectory(false), {Option::kPartialProfileRules});
  MilitaryRun run("APO AE 09001-1234");
  EXPECT_EQ(run.answer, 0);
  EXPECT_EQ(run.engine.result->assignedCodes.zip4, 1234);
  EXPECT_EQ(run.engine.result->assignedCodes.deliveryPoint, -1);
  EXPECT_EQ(run.engine.result->recordTypeCode, 0);
}


TEST(LastLineControlTest, WithoutACityOptionZipFromDigitsTakesTheReadZipCode) {
  const struct {
    const char* line;
    int endPosition;
  } cases[] = {{"15201 QQ", 3}, {"XYZ 15201 QQ", 3}, {"QQ 15201 X", 2}};
  for (const bool on : {false, true}) {
    tarnwicktest::WrittenImages images(ControlDirectory(), on ? std::initializer_list<Option>{Option::kStreetMatchRules}
                                                              : std::initializer_list<Option>{});
    for (const auto& c : cases) {
      ControlRun run({c.line, "1 MAIN ST"});
      const AFBUF& a = run.engine.Afbuf();
      const LookupResult& r = *run.engine.result;
      EXPECT_EQ(run.answer, on ? 0 : 1) << c.line << on;
      EXPECT_EQ(r.terminationCode, 23) << c.line << on;
      EXPECT_EQ(r.assignedCodes.zip, on ? 15201 : 0) << c.line << on;
      EXPECT_EQ(a.zip_kind, on ? 1 : 0) << c.line << on;
      EXPECT_EQ(ZipText(r), on ? "15201" : "") << c.line << on;
      if (on) {
        EXPECT_EQ(a.zip_end_position, c.endPosition) << c.line;
      }
    }
  }
}

TEST(LastLineControlTest, TheTerminationCodesSetHereHaveTheirTexts) {
  FillTermcodeTexts();
  const struct {
    int code;
    const char* text;
  } cases[] = {
      {7, "[Mailpiece is destined to foreign country]"},
      {20,
       "[The mailpiece state and zip candidates do not qualify for further processing and no city candidate was "
       "found]"},
      {21, "[DBASE error: The state character file address is not valid]"},
      {22, "[There is no data on the mailpiece for doing inbound processing]"},
      {23, "[No outbound sort]"},
      {24, "[Mailpiece is destined to APO or FPO]"},
      {27, "[There is no data available for the mailpiece zip]"},
      {30, "[There are too many combinations produced by the mailpiece zip. Too many subclassed characters]"},
  };
  for (const auto& c : cases) EXPECT_STREQ(TermcodeText(c.code), c.text) << c.code;
}


// State codes 0 PA, 1 NY, then from code 2 on foreign regions.
TEST(LastLineControlTest, AForeignCountryEndsTheLookupWithItsPseudoZip) {
  testkit::DirectoryDescription d = ControlDirectory();
  d.regions = std::vector<testkit::DirectoryRegion>{{1, 0, 1}, {2, 0, 20}, {7, 4, 162}};
  tarnwicktest::WrittenImages images(d);
  std::vector<testkit::TarnwickDirectoryGroup> groups;
  for (const char* name : {"PA", "NY", "CANADA", "ONTARIO", "MEXICO"}) {
    groups.push_back(testkit::TarnwickDirectoryGroup::Names({name}));
  }
  const std::vector<std::uint8_t> names = testkit::TarnwickGroupDirectory(groups);
  const struct {
    std::vector<std::string> lines;
    int answer, termcode, foreign, zip, resultZip, deliveryPoint;
  } cases[] = {
      // The Canadian finder takes ONTARIO (region 1): pseudo ZIP Code 102,
      // delivery point 0.
      {{"TORONTO ONTARIO CANADA", "1 MAIN ST"}, 1, 7, 1, 0, 102, 0},
      // The country alone on the line above the city.
      {{"CANADA", "TORONTO ONTARIO", "1 MAIN ST"}, 1, 7, 1, 0, 102, 0},
      {{"PITTSBURGH PA 15201", "1 MAIN ST"}, 0, 0, 0, 15201, 15201, -1},
  };
  for (const auto& c : cases) {
    tarnwicktest::LastLineEngine engine(c.lines);
    engine.LastLine().stateNames = names;
    engine.LastLine().firstForeignCode = 2;
    EXPECT_EQ(engine.a_control_processor(nullptr), c.answer) << c.lines.front();
    EXPECT_EQ(engine.result->terminationCode, c.termcode) << c.lines.front();
    EXPECT_EQ(engine.result->ForeignDestination(), c.foreign) << c.lines.front();
    EXPECT_EQ(engine.Afbuf().zip, c.zip) << c.lines.front();
    EXPECT_EQ(engine.result->assignedCodes.zip, c.resultZip) << c.lines.front();
    EXPECT_EQ(engine.result->assignedCodes.deliveryPoint, c.deliveryPoint) << c.lines.front();
  }
}



TEST(LastLineControlTest, EqualCitiesStayOpenUpToTenAndLeaveTheLineUndecidedBeyond) {
  const struct {
    int equalCities, answer, termcode, zipKind, alternatives;
  } cases[] = {
      {3, 0, 0, 3, 3},
      {10, 0, 0, 3, 10},
      // The eleventh equal city: no city can be chosen.
      {11, 1, 23, 0, 10},
      {13, 1, 23, 0, 10},
  };
  for (const auto& c : cases) {
    testkit::DirectoryDescription d = ControlDirectory();
    for (int k = 0; k + 1 < c.equalCities; ++k) {
      d.states[0].cities.push_back({.name = "PITTSBURGH", .zips = {15230 + k}});
      d.zips.push_back({.zip = 15230 + k, .cities = {{0, 2 + k}}});
    }
    tarnwicktest::WrittenImages images(d);
    ControlRun run({"PITTSBURGH PA", "1 MAIN ST"});
    const AFBUF& a = run.engine.Afbuf();
    EXPECT_EQ(run.answer, c.answer) << c.equalCities;
    EXPECT_EQ(run.engine.result->terminationCode, c.termcode) << c.equalCities;
    EXPECT_EQ(a.zip_kind, c.zipKind) << c.equalCities;
    EXPECT_EQ(a.city.CityEntry(), -1) << c.equalCities;
    EXPECT_EQ(a.cityAlternativeCount, c.alternatives) << c.equalCities;
    EXPECT_EQ(a.zip, 0) << c.equalCities;
    EXPECT_EQ(run.engine.result->assignedCodes.zip, 0) << c.equalCities;
  }
}


TEST(LastLineControlTest, AZipCodeIsClassifiedByTheDirectory) {
  testkit::DirectoryDescription d = ControlDirectory();
  d.zips.push_back({.zip = 9001, .cities = {}, .onFile = false, .flags = 0x40});
  d.zips.push_back({.zip = 15203, .cities = {{0, 0}}, .onFile = false});
  d.zips.push_back({.zip = 15204, .cities = {}, .onFile = false, .noCityEntries = true});
  tarnwicktest::WrittenImages images(d);
  const struct {
    std::int32_t zip;
    int answer, onFile, military, kept, listed, termcode;
  } cases[] = {
      {15201, 0, 1, 0, 1, 1, 0},
      {15203, 0, 0, 0, 0, 0, 0},
      {9001, 2, 0, 1, 0, 0, 0},
      // A ZIP Code without entries: termination code 27.
      {15204, 0, 0, 0, 0, 0, 27},
      // ZIP Codes the directory does not describe at all.
      {15299, 0, 0, 0, 0, 0, 27},
      {99999, 0, 0, 0, 0, 0, 27},
      // No ZIP Code at all: nothing to classify.
      {0, 0, 0, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    tarnwicktest::LastLineEngine engine({"1 MAIN ST"});
    EXPECT_EQ(engine.LastLine().ClassifyZip(c.zip), c.answer) << c.zip;
    const AFBUF& a = engine.Afbuf();
    EXPECT_EQ(a.zip_on_file, c.onFile) << c.zip;
    EXPECT_EQ(a.military_zip, c.military) << c.zip;
    EXPECT_EQ(a.zip_kept, c.kept) << c.zip;
    EXPECT_EQ(engine.result->listedZipFlag, c.listed) << c.zip;
    EXPECT_EQ(engine.result->listedZipLetter, c.listed != 0 ? 'O' : '\0') << c.zip;
    EXPECT_EQ(engine.result->terminationCode, c.termcode) << c.zip;
  }
}


// PA also has ASPINWELL (15260), which a misread ASPINWALL matches as well
// as ASPINWALL itself.
TEST(LastLineControlTest, AZipCodeTheCityCannotSettleIsRepairedFromTheDirectory) {
  testkit::DirectoryDescription d = ControlDirectory();
  d.states[0].cities.push_back({.name = "ASPINWELL", .zips = {15260}});
  d.zips.push_back({.zip = 15260, .cities = {{0, 2}}});
  tarnwicktest::WrittenImages images(d);
  const struct {
    const char* line;
    int answer, termcode, zip, zipKind, city, reject, unsettled;
  } cases[] = {
      // Two cities tie (reject 13); of 15201 to 15291 only 15201 exists: the
      // ZIP Code is repaired to it and names its city.
      {"ASPINWXLL PA 152?1", 0, 0, 15201, 2, 0, 0, 0},
      // Of 15200 to 15209 two exist with one city: the ZIP Code stays open.
      {"ASPINWXLL PA 1520?", 0, 0, 0, 2, 0, 0, 1},
      // No ZIP Code to repair with: the tie ends the line.
      {"ASPINWXLL PA 15299", 1, 13, 0, 0, -1, 13, 0},
      // Without a ZIP Code the two stay open as alternatives.
      {"ASPINWXLL PA", 0, 0, 0, 3, -1, 0, 0},
  };
  for (const auto& c : cases) {
    ControlRun run({c.line, "1 MAIN ST"});
    const AFBUF& a = run.engine.Afbuf();
    const LookupResult& r = *run.engine.result;
    EXPECT_EQ(run.answer, c.answer) << c.line;
    EXPECT_EQ(r.terminationCode, c.termcode) << c.line;
    EXPECT_EQ(a.zip, c.zip) << c.line;
    EXPECT_EQ(r.assignedCodes.zip, c.zip) << c.line;
    EXPECT_EQ(a.zip_kind, c.zipKind) << c.line;
    EXPECT_EQ(a.city.CityEntry(), c.city) << c.line;
    EXPECT_EQ(a.last_line_reject, c.reject) << c.line;
    EXPECT_EQ(a.zip_unsettled, c.unsettled) << c.line;
    EXPECT_EQ(a.city_found, 1) << c.line;
    EXPECT_EQ(run.engine.lookupContext.stepTimer.Depth(), 0) << c.line;
  }
}

// The state step's search for the line's city: whether it found cities,
// and whether the best reads well.
TEST(LastLineControlTest, TheStateStepLooksForTheLinesCity) {
  testkit::DirectoryDescription d = ControlDirectory();
  d.states[0].cities.push_back({.name = "PITTSBORO", .zips = {15240}});
  d.zips.push_back({.zip = 15240, .cities = {{0, 2}}});
  tarnwicktest::WrittenImages images(d);
  const struct {
    const char* line;
    int hit, found;
  } cases[] = {
      {"PITTSBURGH PA 15299", 1, 1},
      {"ASPINWALL PA 15299", 1, 1},
      // Cities found, none reading well enough.
      {"PITTSBXRX PA 15299", 1, 0},
      {"QQQQ PA 15299", 0, 0},
  };
  for (const auto& c : cases) {
    tarnwicktest::LastLineEngine engine({c.line, "1 MAIN ST"});
    std::vector<std::uint8_t> names = ControlStateNames();
    engine.LastLine().stateNames = names;
    int count = 0;
    engine.LastLine().FindZipTokens(count);
    ASSERT_EQ(count, 1) << c.line;
    engine.LastLine().ReadZipDigits(engine.Afbuf().zipTokens[0].highest);
    engine.LastLine().PackZipReadings();
    ASSERT_EQ(engine.LastLine().FindState(0), 0) << c.line;
    EXPECT_EQ(engine.Afbuf().city_search_hit, c.hit) << c.line;
    EXPECT_EQ(engine.Afbuf().city_found, c.found) << c.line;
    EXPECT_EQ(engine.Afbuf().city_word_flag, 0) << c.line;
  }
}

}  // namespace
