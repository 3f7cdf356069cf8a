// Rules of the state and city steps that decide the last line, over written
// directories: the ILL readings of the state and city steps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accessor_fixture.h"
#include "control/last_line/last_line_stage.h"
#include "last_line_fixture.h"
#include "lookup/lookup_result.h"
#include "testing/tarnwick_name_lists.h"

namespace {

// IL is state 0 with CHICAGO (60601) and KELLY (60412); state names by
// code: 0 IL (also spelt ILL), 1 NY.
testkit::DirectoryDescription IllinoisDirectory() {
  testkit::DirectoryDescription d;
  d.states = {{"IL", {{.name = "CHICAGO", .zips = {60601}}, {.name = "KELLY", .zips = {60412}}}}};
  d.zips = {{.zip = 60601, .cities = {{0, 0}}}, {.zip = 60412, .cities = {{0, 1}}}};
  d.scfs = {{606, 1, {0}}, {604, 1, {0}}};
  return d;
}

std::vector<std::uint8_t> IllinoisNames() {
  return testkit::TarnwickGroupDirectory(
      {testkit::TarnwickDirectoryGroup::Names({"IL", "ILL"}), testkit::TarnwickDirectoryGroup::Names({"NY"})});
}

TEST(LastLineRulesTest, AnIllWhoseLastLetterMayBeAFourIsNoStateWithoutAZipCode) {
  tarnwicktest::WrittenImages images(IllinoisDirectory());
  const std::vector<std::uint8_t> names = IllinoisNames();
  const struct {
    const char* line;
    int answer, termcode, zip, city, state, reject;
  } cases[] = {
      {"CHICAGO ILL", 0, 0, 60601, 0, 0, 0},
      // "IL4" read as ILL with no ZIP Code: the state is not taken; the line
      // names CHICAGO, but without a ZIP Code nothing can be repaired.
      {"CHICAGO IL(L4)", 1, 20, 0, -1, -1, 20},
      // With a ZIP Code the same reading names the state.
      {"CHICAGO IL(L4) 60601", 0, 0, 60601, 0, 0, 0},
      {"CHICAGO ILL 60601", 0, 0, 60601, 0, 0, 0},
      {"CHICAGO IL 60601", 0, 0, 60601, 0, 0, 0},
  };
  for (const auto& c : cases) {
    tarnwicktest::LastLineEngine engine({c.line, "1 MAIN ST"});
    engine.LastLine().stateNames = names;
    EXPECT_EQ(engine.a_control_processor(nullptr), c.answer) << c.line;
    EXPECT_EQ(engine.result->terminationCode, c.termcode) << c.line;
    EXPECT_EQ(engine.Afbuf().zip, c.zip) << c.line;
    EXPECT_EQ(engine.Afbuf().city.CityEntry(), c.city) << c.line;
    EXPECT_EQ(engine.Afbuf().city.StateIndex(), c.state) << c.line;
    EXPECT_EQ(engine.Afbuf().last_line_reject, c.reject) << c.line;
  }
}


TEST(LastLineRulesTest, AnIllBeforeAZipCodeThatMayStartWithAFourNamesNoCity) {
  tarnwicktest::WrittenImages images(IllinoisDirectory());
  const std::vector<std::uint8_t> names = IllinoisNames();
  const struct {
    const char* line;
    int answer, termcode, zip, city, zipKind;
  } cases[] = {
      // ILL followed by a 4 may be IL with the ZIP Code's first digit: the
      // city step passes the state over. The line names CHICAGO, so the ZIP
      // Code is repaired from the directory: no 406 ZIP Code confirms the
      // state (termcode 20), while 60601 is read as well and exists.
      {"CHICAGO ILL 40601", 1, 20, 0, -1, 0},
      {"CHICAGO ILL (46)0601", 0, 0, 60601, 0, 2},
      {"CHICAGO ILL (64)0601", 0, 0, 60601, 0, 2},
      // IL itself, or a ZIP Code that cannot start with 4, keeps it.
      {"CHICAGO IL 40601", 0, 0, 60601, 0, 3},
      {"CHICAGO IL (46)0601", 0, 0, 60601, 0, 3},
      {"CHICAGO ILL 60601", 0, 0, 60601, 0, 3},
  };
  for (const auto& c : cases) {
    tarnwicktest::LastLineEngine engine({c.line, "1 MAIN ST"});
    engine.LastLine().stateNames = names;
    EXPECT_EQ(engine.a_control_processor(nullptr), c.answer) << c.line;
    EXPECT_EQ(engine.result->terminationCode, c.termcode) << c.line;
    EXPECT_EQ(engine.Afbuf().zip, c.zip) << c.line;
    EXPECT_EQ(engine.Afbuf().city.CityEntry(), c.city) << c.line;
    EXPECT_EQ(engine.result->assignedCodes.zip, c.zip) << c.line;
    EXPECT_EQ(engine.Afbuf().zip_kind, c.zipKind) << c.line;
  }
}

}  // namespace
