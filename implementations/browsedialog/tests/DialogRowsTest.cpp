// Which rows the browse dialog selects for the typed Street, Primary and
// Secondary texts, and what clicks and double-clicks on rows do, worked
// through the window driver over the sample data set.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SampleBrowseDialog.h"

namespace {

using namespace AddressBrowsing::BrowsingDialog;
using browsetest::SampleBrowseDialog;

// The 28 streets of Springfield IL, as the location list shows them.
constexpr int kEagleHollowCt = 8;
constexpr int kWGarnetHollowBlvd = 9;
constexpr int kMainAve = 15;
constexpr int kMainSt = 16;
constexpr int kNMainSt = 17;
constexpr int kMaineSt = 18;

const USImplementation::BrowseRequest kSpringfield{"", "", "Springfield IL"};

TEST(BrowseDialogRowsThreadsTest, TypedStreetSelectsItsRowWithoutOpeningIt) {
  const struct {
    const char* typed;
    int row;
  } rows[] = {
      {"MAIN ST", kMainSt},            // compared as MAINST with the street lines
      {"N MAIN ST", kNMainSt},         // as NMAINST
      {"n main st", kNMainSt},
      {"MAI", kMainAve},               // no exact row: the first longest prefix
      {"MAINE", kMaineSt},
      {"N MAIN", kMainAve},            // the name compared as MAIN
      {"NE MAIN", kMainAve},
      {"W GARNET", kWGarnetHollowBlvd},
      {"EN MAIN", kEagleHollowCt},     // EN is no directional: EN MAIN shares an E
      {"NORTH MAIN", -1},              // NORTH stays: no name starts with N
      {"ZZZ", -1},
  };
  for (const auto& row : rows) {
    SampleBrowseDialog dialog(kSpringfield);
    ASSERT_TRUE(dialog.Shown());
    auto& d = dialog.Driver();
    ASSERT_EQ(d.RowCount(kIdLocationList), 28);
    d.Replace(kIdStreet, row.typed);
    EXPECT_EQ(d.Selection(kIdLocationList), row.row) << row.typed;
    EXPECT_EQ(dialog.Level(), 4) << row.typed;
    EXPECT_EQ(d.RowCount(kIdRangeList), 0) << row.typed;
    EXPECT_EQ(d.RowCount(kIdLocationList), 28) << row.typed;
  }
}

TEST(BrowseDialogRowsThreadsTest, TypedPrimarySelectsTheBestRange) {
  const struct {
    const char* primary;
    int row;
    const char* mark;
    const char* result;
  } rows[] = {
      {"151", 2, "*", "151 Main St\r\nSpringfield, IL 62704-1002"},
      {"150", 1, "*", "150 Main St\r\nSpringfield, IL 62704-1001"},
      // No range fits: the longest common prefix, unmarked, no result text.
      {"3", 5, "", ""},
      // Nothing in common at all: row 0, unmarked.
      {"9", 0, "", ""},
  };
  for (const auto& row : rows) {
    SampleBrowseDialog dialog(kSpringfield);
    ASSERT_TRUE(dialog.Shown());
    auto& d = dialog.Driver();
    d.Replace(kIdStreet, "MAIN ST");
    d.Click(kIdFind);
    ASSERT_EQ(dialog.Level(), 8);
    d.Replace(kIdPrimary, row.primary);
    EXPECT_EQ(d.Selection(kIdRangeList), row.row) << row.primary;
    EXPECT_EQ(d.Cell(kIdRangeList, row.row, 0), row.mark) << row.primary;
    EXPECT_EQ(d.Text(kIdResultText), row.result) << row.primary;
    // The row lies on the selected street: the ranges stay.
    EXPECT_EQ(d.RowCount(kIdRangeList), 6) << row.primary;
    EXPECT_EQ(d.Selection(kIdLocationList), 1) << row.primary;
  }
}

TEST(BrowseDialogRowsThreadsTest, DoubleClickedRangeFillsOnlySingleNumbers) {
  const struct {
    int row;
    const char* primary;
    const char* secondary;
  } rows[] = {
      {1, "", ""},     // 100-198
      {3, "200", ""},  // 200, no unit
      {0, "12", ""},   // 12, units A-D
  };
  for (const auto& row : rows) {
    SampleBrowseDialog dialog(kSpringfield);
    ASSERT_TRUE(dialog.Shown());
    auto& d = dialog.Driver();
    d.Replace(kIdStreet, "MAIN ST");
    d.Click(kIdFind);
    ASSERT_EQ(dialog.Level(), 8);
    ASSERT_TRUE(d.DoubleClickRow(kIdRangeList, row.row));
    EXPECT_EQ(d.Text(kIdPrimary), row.primary) << row.row;
    EXPECT_EQ(d.Text(kIdSecondary), row.secondary) << row.row;
    EXPECT_EQ(d.Selection(kIdRangeList), row.row) << row.row;
    EXPECT_EQ(d.RowCount(kIdRangeList), 6) << row.row;
  }
}

TEST(BrowseDialogRowsThreadsTest, DoubleClickOnTheAllRowOpensIt) {
  SampleBrowseDialog dialog({"100 MANE ST", "", "Springfield IL"});
  ASSERT_TRUE(dialog.Shown());
  auto& d = dialog.Driver();
  ASSERT_EQ(d.Cell(kIdLocationList, 0, 1), "(All)");
  // A single click on it changes nothing.
  const int rows = d.RowCount(kIdLocationList);
  ASSERT_TRUE(d.ClickRow(kIdLocationList, 0));
  EXPECT_EQ(d.Selection(kIdLocationList), 0);
  EXPECT_EQ(d.RowCount(kIdLocationList), rows);
  EXPECT_EQ(dialog.Level(), 4);
  ASSERT_TRUE(d.DoubleClickRow(kIdLocationList, 0));
  EXPECT_EQ(d.RowCount(kIdLocationList), 28);
}

TEST(BrowseDialogRowsThreadsTest, ClickingTheOpenStreetAgainDoesNothing) {
  SampleBrowseDialog dialog(kSpringfield);
  ASSERT_TRUE(dialog.Shown());
  auto& d = dialog.Driver();
  // Selecting a street row opens it.
  ASSERT_TRUE(d.ClickRow(kIdLocationList, kMainSt));
  ASSERT_EQ(dialog.Level(), 8);
  ASSERT_EQ(d.RowCount(kIdRangeList), 6);
  const std::size_t steps = dialog.HistorySize();
  const int locations = d.RowCount(kIdLocationList);
  const int selected = d.Selection(kIdLocationList);
  ASSERT_TRUE(d.ClickRow(kIdLocationList, selected));
  EXPECT_EQ(dialog.HistorySize(), steps);
  EXPECT_EQ(d.RowCount(kIdRangeList), 6);
  EXPECT_EQ(d.RowCount(kIdLocationList), locations);
  EXPECT_EQ(d.Selection(kIdLocationList), selected);
}

TEST(BrowseDialogRowsThreadsTest, AStreetFoundBySoundRecordsTwoSteps) {
  const struct {
    const char* line;
    std::size_t steps;
  } rows[] = {
      {"100 MANE ST", 2},  // the typed search, then the search by sound
      {"100 MAIN ST", 1},
  };
  for (const auto& row : rows) {
    SampleBrowseDialog dialog({row.line, "", "Springfield IL"});
    ASSERT_TRUE(dialog.Shown());
    const std::vector<std::string> lines = dialog.TypedStepLines();
    ASSERT_EQ(lines.size(), row.steps) << row.line;
    // The first step carries the host's line, the second no more.
    EXPECT_EQ(lines[0], row.line);
    if (row.steps == 2) {
      EXPECT_EQ(lines[1], "");
    }
  }
}

TEST(BrowseDialogRowsThreadsTest, APrimaryLowOfZeroIsShownEmpty) {
  SampleBrowseDialog dialog(kSpringfield, USImplementation::BrowseDialogOptions{}, true);
  ASSERT_TRUE(dialog.Shown());
  auto& d = dialog.Driver();
  d.Replace(kIdStreet, "HILLTOP RD");
  d.Click(kIdFind);
  ASSERT_EQ(dialog.Level(), 8);
  std::vector<std::string> primaries;
  for (int row = 0; row < d.RowCount(kIdRangeList); ++row) primaries.push_back(d.Cell(kIdRangeList, row, 1));
  EXPECT_EQ(primaries, (std::vector<std::string>{"-98 (Even)", "1-99 (Both)"}));
}

TEST(BrowseDialogRowsThreadsTest, TheTypeCellsOfTheRangeRows) {
  // MAIN ST's ranges in order: 12, 100-198, 101-199, 200, 200 APT, 300 STE
  // (ACME's suites).
  const struct {
    int row;
    const char* type;
  } rows[] = {{0, "H"}, {1, "S"}, {2, "S"}, {3, "H"}, {4, "H"}, {5, "F"}};
  SampleBrowseDialog dialog(kSpringfield);
  ASSERT_TRUE(dialog.Shown());
  auto& d = dialog.Driver();
  d.Replace(kIdStreet, "MAIN ST");
  d.Click(kIdFind);
  ASSERT_EQ(d.RowCount(kIdRangeList), 6);
  for (const auto& row : rows) EXPECT_EQ(d.Cell(kIdRangeList, row.row, 6), row.type) << row.row;
}

TEST(BrowseDialogRowsThreadsTest, ATypedPrimaryAtRangeLevelLeadsWithTheAllRow) {
  const struct {
    const char* primary;
    const char* firstRow;
    int rows;
  } rows[] = {
      {"5", "(All)", 2},          // the typed number searched: (All), then 1-99
      {"", "1-99 (Both)", 1},     // nothing typed: the range alone
  };
  for (const auto& row : rows) {
    SampleBrowseDialog dialog(kSpringfield);
    ASSERT_TRUE(dialog.Shown());
    auto& d = dialog.Driver();
    d.Replace(kIdStreet, "HILLTOP RD");
    d.Click(kIdFind);
    ASSERT_EQ(dialog.Level(), 8);
    // At range level the typed number goes to the search with the street.
    d.Replace(kIdPrimary, row.primary);
    d.Click(kIdFind);
    ASSERT_EQ(dialog.Level(), 8) << row.primary;
    ASSERT_EQ(d.RowCount(kIdRangeList), row.rows) << row.primary;
    EXPECT_EQ(d.Cell(kIdRangeList, 0, 1), row.firstRow) << row.primary;
  }
}

}  // namespace
