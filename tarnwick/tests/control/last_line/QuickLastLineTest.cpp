// The quick last line of the first control step (option 51): a plain last
// line of city, two-letter state and five-digit ZIP Code found by the fast
// reading decides ZIP Code, city and state at once; a military ZIP Code is
// not taken, and the span loop decides instead.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "accessor_fixture.h"
#include "control/last_line/last_line_stage.h"
#include "control/quick_last_line.h"
#include "database/open/ams_database.h"
#include "last_line_fixture.h"
#include "lookup/afbuf.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_result.h"
#include "support/fixed_text.h"
#include "testing/directory_writer.h"
#include "testing/tarnwick_name_lists.h"

namespace tarnwicktest {
namespace {

// PA (state 0) has ERIE (16501); NY (state 1) has ALBANY and MAPLEWOOD
// (12201) and TROY (12180); AE (state 2) has APO (09001, a military ZIP
// Code the ZIP Code list does not hold). Prefix 122 files NY, 165 PA, 090 AE.
testkit::DirectoryDescription QuickLastLineZips() {
  testkit::DirectoryDescription d;
  d.states = {{"PA", {{.name = "ERIE", .zips = {16501}}}},
              {"NY",
               {{.name = "ALBANY", .zips = {12201}},
                {.name = "MAPLEWOOD", .zips = {12201}},
                {.name = "TROY", .zips = {12180}}}},
              {"AE", {{.name = "APO", .zips = {9001}}}}};
  d.zips = {{.zip = 12201, .cities = {{1, 0, 0, 0}, {1, 1, 0, 0}}},
            {.zip = 12180, .cities = {{1, 2, 0, 0}}},
            {.zip = 16501, .cities = {{0, 0, 0, 0}}},
            {.zip = 9001, .cities = {{2, 0, 0, 0}}, .onFile = false, .flags = 0x40}};
  d.scfs = {{.number = 122, .kind = 1, .info = {1}},
            {.number = 165, .kind = 1, .info = {0}},
            {.number = 90, .kind = 1, .info = {2}}};
  return d;
}

std::vector<std::uint8_t> QuickStateNames() {
  return testkit::TarnwickGroupDirectory({testkit::TarnwickDirectoryGroup::Names({"PA"}),
                                          testkit::TarnwickDirectoryGroup::Names({"NY"}),
                                          testkit::TarnwickDirectoryGroup::Names({"AE"})});
}

struct QuickRun {
  explicit QuickRun(const std::vector<std::string>& lines) : engine(lines), names(QuickStateNames()) {
    engine.LastLine().stateNames = names;
  }
  int Run() { return engine.a_control_processor(nullptr); }
  LastLineEngine engine;
  std::vector<std::uint8_t> names;
};

TEST(QuickLastLineTest, APlainLastLineDecidesZipCityAndStateAtOnce) {
  const WrittenImages images(QuickLastLineZips(), {Option::kCompactLists});
  const struct {
    const char* name;
    std::vector<std::string> lines;  // the last line first
    std::int32_t zip, city, state;
    int cityWord;  // the city word's index in the last line
    int cityLength;
    bool streetLine;  // a line above the last line holds the street part
  } cases[] = {
      {"a city alone", {"ALBANY NY 12201"}, 12201, 0, 1, 2, 6, false},
      {"the second city of the ZIP Code", {"MAPLEWOOD NY 12201"}, 12201, 1, 1, 2, 9, false},
      {"a street line above", {"ALBANY NY 12201", "12 MAIN ST"}, 12201, 0, 1, 2, 6, true},
  };
  for (const auto& c : cases) {
    QuickRun run(c.lines);
    ASSERT_TRUE(run.engine.scanned) << c.name;
    ASSERT_EQ(run.Run(), 0) << c.name;
    const AFBUF& a = run.engine.Afbuf();
    const LookupResult& r = *run.engine.result;
    const InputTextTable& table = run.engine.TextTable();
    const WordGroup& line = table.groups[0];
    EXPECT_EQ(r.quickPathMark, 1) << c.name;
    EXPECT_EQ(r.terminationCode, 0) << c.name;
    EXPECT_EQ(r.assignedCodes.zip, c.zip) << c.name;
    EXPECT_EQ(std::string(r.inputZip.data(), 5), std::to_string(c.zip)) << c.name;
    EXPECT_EQ(a.zip, c.zip) << c.name;
    EXPECT_EQ(a.city_zip, c.zip) << c.name;
    EXPECT_EQ(a.zip_kind, 3) << c.name;
    EXPECT_EQ(a.zip_present, 1) << c.name;
    // The ZIP Code is classified last: the directory lists it.
    EXPECT_EQ(a.zip_on_file, 1) << c.name;
    EXPECT_EQ(r.listedZipFlag, 1) << c.name;
    EXPECT_EQ(a.city_exact, 1) << c.name;
    EXPECT_EQ(a.military_zip, 0) << c.name;
    EXPECT_EQ(a.city.CityEntry(), c.city) << c.name;
    EXPECT_EQ(a.city.StateIndex(), c.state) << c.name;
    EXPECT_EQ(a.city_text_index, 0) << c.name;
    EXPECT_NE(a.city_text, nullptr) << c.name;
    EXPECT_EQ(std::string(a.barcode_digits), std::to_string(c.zip)) << c.name;
    EXPECT_EQ(a.state_position, line.words[1].first) << c.name;
    EXPECT_EQ(a.city_position, line.words[static_cast<std::size_t>(c.cityWord)].first) << c.name;
    EXPECT_EQ(a.city_end_position, a.city_position + c.cityLength - 1) << c.name;
    EXPECT_EQ(a.last_line_position, a.city_end_position) << c.name;
    EXPECT_EQ(line.status, 2) << c.name;
    const int afterLastLine = table.GroupStart(0) + table.GroupLength(0);
    EXPECT_EQ(a.street_start, c.streetLine ? table.GroupStart(1) : afterLastLine) << c.name;
  }
}

// Without option 51, or for a last line the fast reading does not match,
// the span loop decides the last line; a military ZIP Code found by the
// fast reading is not taken: what the fast reading wrote (its mark among
// it) is taken back, and the span loop takes the military state.
TEST(QuickLastLineTest, OtherLastLinesGoToTheSpanLoop) {
  const struct {
    const char* name;
    std::vector<Option> options;
    const char* line;
    int military;
  } cases[] = {
      {"option 51 off", {}, "ALBANY NY 12201", 0},
      {"a city not filed under the ZIP Code", {Option::kCompactLists}, "TROY NY 12201", 0},
      {"a code the prefix does not file", {Option::kCompactLists}, "ALBANY PA 12201", 0},
      {"a letter in the ZIP Code", {Option::kCompactLists}, "ALBANY NY 1220I", 0},
      {"a military ZIP Code", {Option::kCompactLists}, "APO AE 09001", 1},
  };
  for (const auto& c : cases) {
    WrittenImages images(QuickLastLineZips());
    for (const Option option : c.options) lookupOptions.Set(option, 1);
    QuickRun run({c.line});
    ASSERT_TRUE(run.engine.scanned) << c.name;
    run.Run();
    EXPECT_EQ(run.engine.result->quickPathMark, 0) << c.name;
    EXPECT_EQ(run.engine.Afbuf().military_zip, c.military) << c.name;
  }
}

TEST(QuickLastLineTest, AMilitaryZipCodeIsFoundButNotTaken) {
  const WrittenImages images(QuickLastLineZips(), {Option::kCompactLists});
  QuickRun run({"APO AE 09001"});
  ASSERT_TRUE(run.engine.scanned);
  QuickLastLine quick;
  ASSERT_TRUE(quick.Run(&run.engine.TextTable(), &run.engine.Database()));
  EXPECT_EQ(quick.zip, 9001);
  EXPECT_EQ(quick.city_first, 0);
  EXPECT_EQ(quick.city_second, 2);
  EXPECT_EQ(quick.city_word, &run.engine.TextTable().groups[0].words[2]);
  EXPECT_EQ(quick.state_word, &run.engine.TextTable().groups[0].words[1]);
  EXPECT_EQ(quick.city_length, 3);
  EXPECT_FALSE(run.engine.LastLine().AcceptQuickLastLine(quick));
  EXPECT_EQ(run.engine.Afbuf().military_zip, 1);
  EXPECT_EQ(run.engine.Afbuf().zip, 9001);
}

// The city of a quick last line is named from the matched name record, not
// from the city record: a record of another city changes nothing.
TEST(QuickLastLineTest, TheCityIsNamedFromTheMatchedNameRecord) {
  const WrittenImages images(QuickLastLineZips(), {Option::kCompactLists});
  QuickRun run({"MAPLEWOOD NY 12201"});
  ASSERT_TRUE(run.engine.scanned);
  QuickLastLine quick;
  ASSERT_TRUE(quick.Run(&run.engine.TextTable(), &run.engine.Database()));
  quick.city_first = 2;  // TROY's record
  ASSERT_TRUE(run.engine.LastLine().AcceptQuickLastLine(quick));
  EXPECT_EQ(std::string(FixedText(run.engine.result->cityName)), "MAPLEWOOD");
  EXPECT_EQ(run.engine.Afbuf().city.CityEntry(), 2);
}

// Names from a name record: the index counts the record's names; an index
// past them, or a list outside the directory, leaves the names alone.
TEST(QuickLastLineTest, NamesFromANameRecordAreTakenOnlyInsideIt) {
  const WrittenImages images(QuickLastLineZips(), {Option::kCompactLists});
  QuickRun run({"TROY NY 12180"});
  ASSERT_EQ(run.Run(), 0);
  const std::uint8_t* albany = AmsDatabase::GetCityIndexEntry(1, 0);
  ASSERT_NE(albany, nullptr);
  const std::uint8_t outside[] = {4, 1, 2, 3, 4, 0};
  const struct {
    const char* name;
    const std::uint8_t* text;
    std::int32_t index;
    const char* city;
  } cases[] = {
      {"the record's first name", albany + 1, 0, "ALBANY"},
      {"past the record's names", albany + 1, 1, "TROY"},
      {"a negative index", albany + 1, -1, "TROY"},
      {"a list outside the directory", outside, 0, "TROY"},
      {"no list", nullptr, 0, "TROY"},
  };
  for (const auto& c : cases) {
    LookupResult r = *run.engine.result;
    ASSERT_EQ(std::string(FixedText(r.cityName)), "TROY") << c.name;
    r.SetCityFromText(c.text, c.index, 1);
    EXPECT_EQ(std::string(FixedText(r.cityName)), c.city) << c.name;
  }
}

// A last line the fast reading passes over (here for its add-on) still
// finds its city among the cities the street-data index files under the
// ZIP Code; a city filed under another ZIP Code is found by the state's
// city names.
TEST(QuickLastLineTest, TheStreetDataIndexNamesTheCitiesOfTheZipCode) {
  const struct {
    const char* line;
    bool option;
    int indexUsed;
    std::int32_t city, zip;
  } cases[] = {
      {"ALBANY NY 12201-1234", true, 1, 0, 12201},
      {"MAPLEWOOD NY 12201-1234", true, 1, 1, 12201},
      {"TROY NY 12201-1234", true, 0, 2, 12180},
      {"ALBANY NY 12201-1234", false, 0, 0, 12201},
      {"MAPLEWOOD NY 12201-1234", false, 0, 1, 12201},
  };
  for (const auto& c : cases) {
    WrittenImages images(QuickLastLineZips());
    if (c.option) lookupOptions.Set(Option::kCompactLists, 1);
    QuickRun run({c.line, "12 MAIN ST"});
    ASSERT_TRUE(run.engine.scanned) << c.line;
    const int answer = run.Run();
    const AFBUF& a = run.engine.Afbuf();
    EXPECT_EQ(answer, 0) << c.line << c.option;
    EXPECT_EQ(run.engine.result->quickPathMark, 0) << c.line << c.option;
    EXPECT_EQ(a.streetIndexCityUsed, c.indexUsed) << c.line << c.option;
    EXPECT_EQ(a.city.CityEntry(), c.city) << c.line << c.option;
    EXPECT_EQ(a.city.StateIndex(), 1) << c.line << c.option;
    EXPECT_EQ(a.zip, c.zip) << c.line << c.option;
  }
}

}  // namespace
}  // namespace tarnwicktest
