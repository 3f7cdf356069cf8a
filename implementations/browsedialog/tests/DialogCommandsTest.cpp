// The browse dialog's commands, keys, resizing and button states, worked
// through the window driver over the sample data set (Springfield IL holds
// 28 streets; MAIN ST in Springfield holds six ranges).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SampleBrowseDialog.h"

namespace {

using namespace AddressBrowsing::BrowsingDialog;
using browsetest::SampleBrowseDialog;
using browsetest::StandaloneOptions;
using platform::VK_DOWN;
using platform::VK_RETURN;
using platform::VK_UP;

using Columns = std::vector<std::string>;
const Columns kStateColumns{"State", ""};
const Columns kCityColumns{"City", "State"};
const Columns kStreetColumns{"Pre", "Street", "Suffix", "Post"};
const Columns kRangeColumns{"", "Primary", "Unit", "Secondary", "ZIP+4", "Firm", "Type"};

// Types the fields (null: left as they are) and presses Find.
void Search(testkit::WindowDriver& d, const char* cityStZip, const char* street = nullptr) {
  if (cityStZip != nullptr) d.Replace(kIdCityStZip, cityStZip);
  if (street != nullptr) d.Replace(kIdStreet, street);
  d.Click(kIdFind);
}

TEST(BrowseDialogCommandsThreadsTest, EachLevelShowsItsColumns) {
  SampleBrowseDialog dialog;
  ASSERT_TRUE(dialog.Shown());
  auto& d = dialog.Driver();
  const struct {
    const char* cityStZip;
    const char* street;
    int level;
    Columns locations;
    Columns ranges;
    int locationRows;
    int rangeRows;
  } rows[] = {
      {nullptr, nullptr, 1, kStateColumns, {}, 62, 0},
      {"IL", nullptr, 2, kCityColumns, {}, 2, 0},
      {"Springfield IL", nullptr, 4, kStreetColumns, {}, 28, 0},
      // "(All)", MAIN ST and N MAIN ST above the ranges of MAIN ST.
      {nullptr, "MAIN ST", 8, kStreetColumns, kRangeColumns, 3, 6},
  };
  for (const auto& row : rows) {
    if (row.cityStZip != nullptr || row.street != nullptr) Search(d, row.cityStZip, row.street);
    EXPECT_EQ(dialog.Level(), row.level) << row.level;
    EXPECT_EQ(d.Columns(kIdLocationList), row.locations) << row.level;
    EXPECT_EQ(d.Columns(kIdRangeList), row.ranges) << row.level;
    EXPECT_EQ(d.RowCount(kIdLocationList), row.locationRows) << row.level;
    EXPECT_EQ(d.RowCount(kIdRangeList), row.rangeRows) << row.level;
  }
  EXPECT_EQ(d.Row(kIdLocationList, 0), (Columns{"", "(All)", "", ""}));
}

TEST(BrowseDialogCommandsThreadsTest, RangeCellsAndTheirBuffer) {
  SampleBrowseDialog dialog({"", "", "Springfield IL"});
  ASSERT_TRUE(dialog.Shown());
  auto& d = dialog.Driver();
  Search(d, nullptr, "MAIN ST");
  ASSERT_EQ(dialog.Level(), 8);
  const struct {
    int row;
    int column;
    int buffer;
    const char* text;
  } cells[] = {
      {1, 1, 260, "100-198 (Even)"}, {2, 1, 260, "101-199 (Odd)"}, {0, 1, 260, "12"},
      {0, 3, 260, "A-D (Both)"},     {4, 3, 260, "1-20 (Both)"},   {3, 3, 260, ""},
      {4, 2, 260, "Apt"},            {1, 4, 260, "62704-1001"},    {5, 6, 260, "F"},
      {1, 6, 260, "S"},              {0, 6, 260, "H"},             {1, 0, 260, ""},
      // Cut so that the text and its NUL fit.
      {1, 1, 4, "100"},              {1, 1, 1, ""},                {1, 4, 6, "62704"},
      {2, 1, 13, "101-199 (Odd"},    {2, 1, 14, "101-199 (Odd)"},
  };
  for (const auto& cell : cells)
    EXPECT_EQ(d.Cell(kIdRangeList, cell.row, cell.column, cell.buffer), cell.text)
        << cell.row << "/" << cell.column << "/" << cell.buffer;
  // A click on a header sorts nothing.
  const Columns before = d.Row(kIdRangeList, 1);
  EXPECT_TRUE(d.ClickHeader(kIdRangeList, 1));
  EXPECT_EQ(d.Row(kIdRangeList, 1), before);
  EXPECT_EQ(d.RowCount(kIdRangeList), 6);
}

TEST(BrowseDialogCommandsThreadsTest, ArrowKeysMoveTheLocationSelectionFromCityStZip) {
  SampleBrowseDialog dialog;
  ASSERT_TRUE(dialog.Shown());
  auto& d = dialog.Driver();
  Search(d, "IL");
  ASSERT_EQ(dialog.Level(), 2);
  d.Replace(kIdCityStZip, "IL");
  ASSERT_EQ(d.Selection(kIdLocationList), -1);
  const struct {
    platform::WPARAM key;
    int selection;
    const char* cityStZip;
  } steps[] = {
      {VK_DOWN, 0, "Chicago IL"},      // no row selected: row 0
      {VK_DOWN, 1, "Springfield IL"},
      {VK_DOWN, 1, "Springfield IL"},  // past the last row: nothing moves
      {VK_UP, 0, "Chicago IL"},
      {VK_UP, 0, "Chicago IL"},        // above row 0: the edit gets the key
      {VK_DOWN, 1, "Springfield IL"},
  };
  for (const auto& step : steps) {
    d.Key(step.key);
    EXPECT_EQ(d.Selection(kIdLocationList), step.selection) << step.cityStZip;
    EXPECT_EQ(d.Text(kIdCityStZip), step.cityStZip);
    EXPECT_EQ(d.FocusId(), kIdCityStZip);
    EXPECT_EQ(dialog.Level(), 2);
  }
  // Enter on a real row without a result runs Find with the row's city.
  d.Key(VK_RETURN);
  EXPECT_EQ(dialog.Level(), 4);
  EXPECT_EQ(d.RowCount(kIdLocationList), 28);
}

TEST(BrowseDialogCommandsThreadsTest, EnterOnTheAllRowOpensIt) {
  // MANE ST is found by sound: "(All)" above the streets that sound like it,
  // the focus in Street.
  SampleBrowseDialog dialog({"100 MANE ST", "", "Springfield IL"});
  ASSERT_TRUE(dialog.Shown());
  auto& d = dialog.Driver();
  ASSERT_EQ(dialog.Level(), 4);
  ASSERT_EQ(d.FocusId(), kIdStreet);
  ASSERT_EQ(d.Cell(kIdLocationList, 0, 1), "(All)");
  ASSERT_EQ(d.Selection(kIdLocationList), 1);
  const int rows = d.RowCount(kIdLocationList);
  // Up to the "(All)" row: selecting it changes nothing.
  d.Key(VK_UP);
  EXPECT_EQ(d.Selection(kIdLocationList), 0);
  EXPECT_EQ(dialog.Level(), 4);
  EXPECT_EQ(d.RowCount(kIdLocationList), rows);
  // Enter opens it: every street of the city.
  d.Key(VK_RETURN);
  EXPECT_EQ(dialog.Level(), 4);
  EXPECT_EQ(d.RowCount(kIdLocationList), 28);
  EXPECT_EQ(d.RowCount(kIdRangeList), 0);
}

TEST(BrowseDialogCommandsThreadsTest, EnterInAListWithoutSelectionIsConsumed) {
  SampleBrowseDialog dialog;
  ASSERT_TRUE(dialog.Shown());
  auto& d = dialog.Driver();
  Search(d, "IL");
  ASSERT_EQ(dialog.Level(), 2);
  const std::size_t steps = dialog.HistorySize();
  // A click below the two rows gives the list the focus and no selection.
  d.Click(kIdLocationList);
  ASSERT_EQ(d.FocusId(), kIdLocationList);
  ASSERT_EQ(d.Selection(kIdLocationList), -1);
  d.Key(VK_RETURN);
  EXPECT_EQ(dialog.Level(), 2);
  EXPECT_EQ(dialog.HistorySize(), steps);
  EXPECT_EQ(d.RowCount(kIdLocationList), 2);
  EXPECT_EQ(d.FocusId(), kIdLocationList);
  // With a row selected, Enter opens it.
  d.ClickRow(kIdLocationList, 1);
  d.Key(VK_RETURN);
  EXPECT_EQ(dialog.Level(), 4);
  EXPECT_EQ(d.RowCount(kIdLocationList), 28);
}

TEST(BrowseDialogCommandsThreadsTest, EnterOnAButtonPressesIt) {
  // At the state level the other edits are disabled: Tab goes from
  // City/St/ZIP to Find, then to Clear.
  const struct {
    int tabs;
    int focus;
    int level;
    const char* cityStZip;
  } rows[] = {
      {1, kIdFind, 2, "IL"},
      {2, kIdClear, 1, ""},
  };
  for (const auto& row : rows) {
    SampleBrowseDialog dialog;
    ASSERT_TRUE(dialog.Shown());
    auto& d = dialog.Driver();
    d.Replace(kIdCityStZip, "IL");
    for (int tab = 0; tab < row.tabs; ++tab) d.Key(platform::VK_TAB);
    ASSERT_EQ(d.FocusId(), row.focus);
    d.Key(VK_RETURN);
    EXPECT_EQ(dialog.Level(), row.level) << row.focus;
    EXPECT_EQ(d.Text(kIdCityStZip), row.cityStZip) << row.focus;
  }
}

TEST(BrowseDialogCommandsThreadsTest, FindTwiceRecordsOneStep) {
  SampleBrowseDialog dialog;
  ASSERT_TRUE(dialog.Shown());
  auto& d = dialog.Driver();
  Search(d, "Springfield IL");
  const std::size_t steps = dialog.HistorySize();
  d.Click(kIdFind);
  EXPECT_EQ(dialog.HistorySize(), steps);
  d.Click(kIdFind);
  EXPECT_EQ(dialog.HistorySize(), steps);
  // A changed field is a new step.
  Search(d, "Chicago IL");
  EXPECT_GT(dialog.HistorySize(), steps);
}

TEST(BrowseDialogCommandsThreadsTest, ClearKeepsTheOriginalAddressAndEmptiesTheRest) {
  SampleBrowseDialog dialog({"100 MAIN ST", "", "Springfield IL"});
  ASSERT_TRUE(dialog.Shown());
  auto& d = dialog.Driver();
  const std::string original = d.Text(kIdOriginalText);
  ASSERT_EQ(original, "100 MAIN ST\r\nSpringfield IL");
  ASSERT_EQ(dialog.Level(), 8);
  ASSERT_FALSE(d.Text(kIdResultText).empty());
  d.Click(kIdClear);
  EXPECT_EQ(d.Text(kIdOriginalText), original);
  for (int id : {kIdCityStZip, kIdStreet, kIdPrimary, kIdSecondary}) EXPECT_EQ(d.Text(id), "") << id;
  EXPECT_EQ(d.Text(kIdResultText), "");
  EXPECT_EQ(dialog.HistorySize(), 1u);
  EXPECT_EQ(dialog.Level(), 1);
  EXPECT_EQ(d.RowCount(kIdLocationList), 62);
  EXPECT_EQ(d.RowCount(kIdRangeList), 0);
}

TEST(BrowseDialogCommandsThreadsTest, TypingInCityStZipAtRangeLevelDropsTheRanges) {
  const struct {
    int edit;
    const char* typed;
    int ranges;
    const char* result;
  } rows[] = {
      {kIdCityStZip, "Chicago IL", 0, ""},
      // The best row for Primary lies on the selected street: the ranges stay.
      {kIdPrimary, "151", 6, "151 Main St\r\nSpringfield, IL 62704-1002"},
  };
  for (const auto& row : rows) {
    SampleBrowseDialog dialog({"100 MAIN ST", "", "Springfield IL"});
    ASSERT_TRUE(dialog.Shown());
    auto& d = dialog.Driver();
    ASSERT_EQ(d.RowCount(kIdRangeList), 6);
    ASSERT_FALSE(d.Text(kIdResultText).empty());
    d.Replace(row.edit, row.typed);
    EXPECT_EQ(d.RowCount(kIdRangeList), row.ranges) << row.typed;
    EXPECT_EQ(d.Text(kIdResultText), row.result) << row.typed;
  }
}

TEST(BrowseDialogCommandsThreadsTest, FieldsFollowTheLevel) {
  SampleBrowseDialog dialog;
  ASSERT_TRUE(dialog.Shown());
  auto& d = dialog.Driver();
  const struct {
    const char* cityStZip;
    const char* street;
    int level;
    bool street_;
    bool numbers;
  } rows[] = {
      {nullptr, nullptr, 1, false, false},
      {"IL", nullptr, 2, false, false},
      {"Springfield IL", nullptr, 4, true, false},
      {nullptr, "MAIN ST", 8, true, true},
  };
  for (const auto& row : rows) {
    if (row.cityStZip != nullptr || row.street != nullptr) Search(d, row.cityStZip, row.street);
    ASSERT_EQ(dialog.Level(), row.level);
    EXPECT_TRUE(d.IsEnabled(kIdCityStZip)) << row.level;
    EXPECT_EQ(d.IsEnabled(kIdStreet), row.street_) << row.level;
    EXPECT_EQ(d.IsEnabled(kIdPrimary), row.numbers) << row.level;
    EXPECT_EQ(d.IsEnabled(kIdSecondary), row.numbers) << row.level;
  }
}

TEST(BrowseDialogCommandsThreadsTest, TheHostHidesUpdateAndCancelAndUpdateNeverCloses) {
  SampleBrowseDialog dialog({"100 MAIN ST", "", "Springfield IL"});
  ASSERT_TRUE(dialog.Shown());
  auto& d = dialog.Driver();
  EXPECT_FALSE(d.IsVisible(kIdUpdate));
  EXPECT_FALSE(d.IsVisible(kIdCancel));
  EXPECT_TRUE(d.IsVisible(kIdFind));
  EXPECT_TRUE(d.IsVisible(kIdClear));
  // Enter applies the typed numbers; the dialog stays open.
  d.Replace(kIdPrimary, "104");
  d.Key(VK_RETURN);
  EXPECT_FALSE(d.Dialog()->IsDestroyed());
  EXPECT_EQ(d.Text(kIdResultText), "104 Main St\r\nSpringfield, IL 62704-1001");
}

TEST(BrowseDialogCommandsThreadsTest, StandaloneUpdateWaitsForAFittingNumberAndCloses) {
  SampleBrowseDialog dialog({"", "", "Springfield IL"}, StandaloneOptions());
  ASSERT_TRUE(dialog.Shown());
  auto& d = dialog.Driver();
  EXPECT_TRUE(d.IsVisible(kIdUpdate));
  EXPECT_TRUE(d.IsVisible(kIdCancel));
  EXPECT_FALSE(d.IsEnabled(kIdUpdate));
  Search(d, nullptr, "MAIN ST");
  d.Replace(kIdPrimary, "103");
  // 103 is odd: the odd range is the result, but no number is stored yet.
  EXPECT_EQ(d.Selection(kIdRangeList), 2);
  EXPECT_FALSE(d.IsEnabled(kIdUpdate));
  // Enter in Primary stores the typed number, which fits: the dialog ends
  // with IDOK.
  d.Key(VK_RETURN);
  EXPECT_TRUE(d.WaitClosed());
  EXPECT_EQ(dialog.EndedWith(), platform::IDOK);
}

TEST(BrowseDialogCommandsThreadsTest, ResizingSplitsTheLists) {
  SampleBrowseDialog dialog;
  ASSERT_TRUE(dialog.Shown());
  auto& d = dialog.Driver();
  // The location list starts 412 pixels from the left; the result text ends
  // 374 pixels from the top.
  const struct {
    int cx;
    int cy;
    int locationBottom;
    int rangeTop;
  } rows[] = {
      {830, 1000, 395, 405},  // 0.6 of 1000 is past the 400-pixel limit
      {900, 2000, 395, 405},
      {830, 650, 382, 392},   // 0.596 of 650 is 387
      {830, 300, 374, 379},   // never above the result text
  };
  for (const auto& row : rows) {
    ASSERT_TRUE(d.Resize(row.cx, row.cy));
    const platform::RECT location = d.Rect(kIdLocationList);
    const platform::RECT ranges = d.Rect(kIdRangeList);
    EXPECT_EQ(location.left, 412) << row.cy;
    EXPECT_EQ(location.top, 0) << row.cy;
    EXPECT_EQ(location.right, row.cx) << row.cy;
    EXPECT_EQ(location.bottom, row.locationBottom) << row.cy;
    EXPECT_EQ(ranges, (platform::RECT{0, row.rangeTop, row.cx, row.cy})) << row.cy;
  }
}

}  // namespace
