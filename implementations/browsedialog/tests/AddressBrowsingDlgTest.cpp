// The "Address Browser" dialog over the sample data set, worked by the
// driver on its own thread: the window, the search cycle, the selection of
// entries and the host's address.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BrowseDialogSupport.h"

namespace {

using namespace browsedialogtest;

// Each test gets its own data set and hand-off. Open brings the dialog up through the hand-off,
// the test works it through the driver, and TearDown closes it.
class AddressBrowsingDlgThreadsTest : public ::testing::Test {
 protected:
  void Open(const char* line1 = "", const char* line2 = "", const char* lastLine = "") {
    ASSERT_TRUE(data.configured);
    // The dialog releases the waiting host only when OnInitDialog is left, so the first search has
    // already run when the window is looked up.
    ASSERT_EQ(handOff.Show(line1, line2, lastLine), 0);
    driver = WindowDriver::Find(kCaption);
    ASSERT_TRUE(driver.Found());
  }
  void TearDown() override { EXPECT_EQ(handOff.Close(), 0); }

  DialogData data;
  // Declared after the data, so the engine is configured before the hand-off exists and the
  // hand-off is destroyed first.
  USImplementation::BrowseDialogHandOff handOff{&BD::MakeAddressBrowsingDialog};
  WindowDriver driver{nullptr};
};

TEST_F(AddressBrowsingDlgThreadsTest, TheWindowComesFromItsTemplate) {
  Open();
  EXPECT_EQ(driver.Caption(), "Address Browser");
  struct Control {
    int id;
    const char* text;
    // Left, top, right, bottom. Find, for example, spans 302 to 386 and 144 to 172, which is 84 by
    // 28 pixels or 42 by 14 dialog units.
    platform::RECT pixels;  // two pixels per dialog unit
  };
  const Control controls[] = {
      {BD::kIdCityStZip, "", {110, 146, 294, 170}}, {BD::kIdFind, "Find", {302, 144, 386, 172}},
      {BD::kIdClear, "Clear", {302, 176, 386, 204}}, {BD::kIdLocationList, "", {412, 0, 828, 374}},
      {BD::kIdRangeList, "", {0, 386, 828, 622}},
  };
  for (const Control& c : controls) {
    EXPECT_EQ(driver.Rect(c.id), c.pixels) << c.id;
    if (c.id != BD::kIdCityStZip) {
      EXPECT_EQ(driver.Text(c.id), c.text) << c.id;
    }
  }
  // The host's dialog: Update and Cancel hidden, the host's icon.
  EXPECT_FALSE(driver.IsVisible(BD::kIdUpdate));
  EXPECT_FALSE(driver.IsVisible(BD::kIdCancel));
  EXPECT_TRUE(driver.IsVisible(BD::kIdFind));
  // OnInitDialog picks this icon because the dialog was opened by the host; otherwise it loads
  // kIconBrowser.
  EXPECT_EQ(platform::IconResourceId(driver.Icon(platform::ICON_SMALL)), BD::kIconHost);
}

// Each row: the fields typed one after the other (Find after each), then
// what the two lists and the edits show.
TEST_F(AddressBrowsingDlgThreadsTest, SearchesFillTheTwoLists) {
  struct Row {
    const char* cityStZip;
    const char* street;
    const char* primary;
    int locationRows;
    const char* firstLocation;
    std::vector<std::string> ranges;  // first cells of the range rows, "" when none
    int focus;
    const char* note;
  };
  // An "(All)" row counts as a location row: MAIN ST gives 3, that row and two streets, and
  // HILLTOP RD gives 2. A range row begins with its mark cell, empty in "|12|" and "*" on the
  // range that fits the typed number.
  const Row rows[] = {
      {"", "", "", 62, "AA|Armed Forces Americas|", {}, BD::kIdCityStZip, "all states, no (All) row without a state"},
      {"IL", "", "", 2, "Chicago|IL|", {}, BD::kIdStreet, "one state opens at once: its cities"},
      {"SPRINGFIELD IL", "", "", 28, "|12th|St||", {}, BD::kIdStreet,
       "one city opens at once; no (All) row without a typed street"},
      {"SPRINGFIELD IL", "MAIN ST", "", 3, "|(All)|||",
       {"|12|", "|100-198 (Even)|", "|101-199 (Odd)|", "|200|", "|200|", "|300|"}, BD::kIdPrimary,
       "the street's ranges, no (All) range row without a primary number"},
      {"SPRINGFIELD IL", "HILLTOP RD", "", 2, "|(All)|||", {"|1-99 (Both)|"}, BD::kIdPrimary,
       "one range is shown, not opened"},
      {"SPRINGFIELD IL", "MAIN ST", "150", 3, "|(All)|||",
       {"|12|", "*|100-198 (Even)|", "|101-199 (Odd)|", "|200|", "|200|", "|300|"}, BD::kIdPrimary,
       "a typed primary number marks the fitting range and makes it the result"},
  };
  Open();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    // Empties what the previous row typed and found, so the rows do not depend on each other.
    driver.Click(BD::kIdClear);
    Search(driver, r.cityStZip, r.street, r.primary);
    EXPECT_EQ(driver.RowCount(BD::kIdLocationList), r.locationRows);
    EXPECT_EQ(Rows(driver, BD::kIdLocationList).front(), r.firstLocation);
    const std::vector<std::string> ranges = Rows(driver, BD::kIdRangeList);
    // Must stop the test on a mismatch, because the loop below indexes both vectors with one
    // counter.
    ASSERT_EQ(ranges.size(), r.ranges.size());
    // A match at position 0 makes this a prefix test: the mark and the range are compared, the
    // cells after them are not.
    for (std::size_t i = 0; i < ranges.size(); ++i) EXPECT_EQ(ranges[i].rfind(r.ranges[i], 0), 0u) << ranges[i];
    EXPECT_EQ(driver.FocusId(), r.focus);
    // The focused edit has its caret behind the last character, ready for more typing.
    EXPECT_EQ(driver.Caret(r.focus), static_cast<int>(driver.Text(r.focus).size()));
  }
  // The last row's search is still on show: 150 is even and lies in 100-198, so that range became
  // the result.
  EXPECT_EQ(driver.Text(BD::kIdResultText), "150 Main St\r\nSpringfield, IL 62704-1001");
}

TEST_F(AddressBrowsingDlgThreadsTest, ASearchWithoutRecordsEmptiesBothListsAndKeepsTheEdits) {
  Open();
  Search(driver, "SPRINGFIELD IL", "MAIN ST");
  // Without rows here, the empty range list checked below would prove nothing.
  ASSERT_GT(driver.RowCount(BD::kIdRangeList), 0);
  driver.Replace(BD::kIdCityStZip, "99999");
  driver.Click(BD::kIdFind);
  EXPECT_EQ(driver.RowCount(BD::kIdLocationList), 0);
  EXPECT_EQ(driver.RowCount(BD::kIdRangeList), 0);
  EXPECT_EQ(driver.Text(BD::kIdCityStZip), "99999");
  // Typed as MAIN ST and respelled by the first search; the search without records leaves that
  // text alone.
  EXPECT_EQ(driver.Text(BD::kIdStreet), "Main St");
}

// Covers both ways to reach a street's ranges: a click in the list, which keeps the list, and a
// typed street, which replaces it.
TEST_F(AddressBrowsingDlgThreadsTest, ARangeOnTheSelectedStreetKeepsTheLocationList) {
  Open();
  Search(driver, "SPRINGFIELD IL");
  const int street = RowWith(driver, BD::kIdLocationList, "|Cherry Hollow|Rd|");
  ASSERT_GE(street, 0);
  // Selecting a street row opens it: its ranges come, the streets stay.
  driver.ClickRow(BD::kIdLocationList, street);
  // All 28 streets of the city are still listed, where a typed street would leave only its matches
  // and the "(All)" row.
  EXPECT_EQ(driver.RowCount(BD::kIdLocationList), 28);
  EXPECT_EQ(driver.Selection(BD::kIdLocationList), street);
  EXPECT_GT(driver.RowCount(BD::kIdRangeList), 0);
  EXPECT_EQ(driver.Text(BD::kIdStreet), "Cherry Hollow Rd");
  // A typed search for another street replaces the list by its first range.
  driver.Replace(BD::kIdStreet, "HILLTOP RD");
  driver.Click(BD::kIdFind);
  // The 28 streets are gone: what remains is the "(All)" row and the one street that matches.
  EXPECT_EQ(Rows(driver, BD::kIdLocationList), (std::vector<std::string>{"|(All)|||", "|Hilltop|Rd||"}));
}

TEST_F(AddressBrowsingDlgThreadsTest, RowsOpenSelectAndFill) {
  Open();
  struct Row {
    const char* note;
    const char* cityStZip;
    const char* street;
    bool doubleClick;
    const char* rowText;  // in the list below
    int list;
    const char* expectCityStZip;
    const char* expectPrimary;
    int expectLocationRows;
  };
  // The row count tells a click from an opening: a clicked state leaves the 62 states in place, an
  // opened one shows its 2 cities. The "(All)" street row takes the list from the 3 rows of MAIN
  // ST back to all 28 streets.
  const Row rows[] = {
      {"a state row clicked writes its state only", "", "", false, "IL|Illinois|", BD::kIdLocationList, "IL", "", 62},
      {"a state row opened shows its cities", "", "", true, "IL|Illinois|", BD::kIdLocationList, "IL", "", 2},
      {"a city row clicked writes city and state", "IL", "", false, "Springfield|IL|", BD::kIdLocationList,
       "Springfield IL", "", 2},
      {"the (All) street row opens every street of the city", "SPRINGFIELD IL", "MAIN ST", true, "|(All)|||",
       BD::kIdLocationList, "Springfield IL", "", 28},
      {"a single-number range fills the empty Primary", "SPRINGFIELD IL", "MAIN ST", true, "|300|",
       BD::kIdRangeList, "Springfield IL", "300", 3},
      {"a wider range leaves it empty", "SPRINGFIELD IL", "MAIN ST", true, "|100-198 (Even)|", BD::kIdRangeList,
       "Springfield IL", "", 3},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    driver.Click(BD::kIdClear);
    Search(driver, r.cityStZip, r.street);
    const int row = RowWith(driver, r.list, r.rowText);
    // RowWith gives -1 for a missing row, which must not reach the clicks below.
    ASSERT_GE(row, 0);
    if (r.doubleClick) {
      // A double click by hand starts with a single click that selects the row, so the driver
      // sends both.
      driver.ClickRow(r.list, row);
      driver.DoubleClickRow(r.list, row);
    } else {
      driver.ClickRow(r.list, row);
    }
    EXPECT_EQ(driver.Text(BD::kIdCityStZip), r.expectCityStZip);
    EXPECT_EQ(driver.Text(BD::kIdPrimary), r.expectPrimary);
    EXPECT_EQ(driver.RowCount(BD::kIdLocationList), r.expectLocationRows);
  }
}

TEST_F(AddressBrowsingDlgThreadsTest, AReturnFromTheLocationListChangesNothing) {
  Open();
  Search(driver, "SPRINGFIELD IL", "MAIN ST");
  const std::vector<std::string> before = Rows(driver, BD::kIdLocationList);
  // Counted beforehand, so a step pushed by the key would show up as a difference.
  const std::size_t steps = HistorySize(driver);
  platform::NMHDR header;
  header.hwndFrom = driver.Control(BD::kIdLocationList);
  header.idFrom = BD::kIdLocationList;
  header.code = platform::NM_RETURN;
  // Starts at a value other than the expected 0, so the check also proves that the message was
  // sent and answered.
  platform::LRESULT answer = -1;
  // The header is a local of the test; it outlives the message because OnDialogThread waits for
  // the call to finish.
  OnDialogThread(driver, [&] {
    answer = driver.Dialog()->Send(platform::WM_NOTIFY, BD::kIdLocationList, reinterpret_cast<platform::LPARAM>(&header));
  });
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(Rows(driver, BD::kIdLocationList), before);
  EXPECT_EQ(HistorySize(driver), steps);
  EXPECT_EQ(driver.Text(BD::kIdStreet), "Main St");
}

// Each row: the host's three lines, the original address text, what the
// fields show after the first search, and the history's length (the
// parsed step, then each entry opened on the way, or the search by sound).
TEST_F(AddressBrowsingDlgThreadsTest, TheHostsAddressIsParsedShownAndSearched) {
  struct Row {
    const char* note;
    const char* line1;
    const char* lastLine;
    const char* original;
    const char* street;
    const char* primary;
    const char* result;
    std::size_t steps;
  };
  // The steps add up as follows. A found address has 3: the parsed step and two opened entries.
  // MANE ST has 2: the parsed step, then the search by sound, which differs from it because the
  // address lines are empty by then. Without an address the single empty step remains.
  const Row rows[] = {
      {"no address", "", "", "No original address available.", "", "", "", 1},
      {"the engine's last line, the first line trimmed", "  150 MAIN ST  ", "SPRINGFIELD IL 62704",
       "150 MAIN ST\r\nSpringfield IL 62704", "Main St", "150", "150 Main St\r\nSpringfield, IL 62704-1001", 3},
      {"a street spelled otherwise searches again by sound", "150 MANE ST", "SPRINGFIELD IL 62704",
       "150 MANE ST\r\nSpringfield IL 62704", "Mane St", "150", "", 2},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    Open(r.line1, "", r.lastLine);
    EXPECT_EQ(driver.Text(BD::kIdOriginalText), r.original);
    EXPECT_EQ(driver.Text(BD::kIdStreet), r.street);
    EXPECT_EQ(driver.Text(BD::kIdPrimary), r.primary);
    EXPECT_EQ(driver.Text(BD::kIdResultText), r.result);
    EXPECT_EQ(HistorySize(driver), r.steps);
    // Closed within the loop so that the next address arrives through OnInitDialog. Showing an
    // address over an open dialog would take the request path instead, which the next test covers.
    ASSERT_EQ(handOff.Close(), 0);
  }
  // By sound: the streets that sound like MANE ST, behind an (All) row.
  Open("150 MANE ST", "", "SPRINGFIELD IL 62704");
  // Row 0 is the "(All)" row, so a match has to be at 1 or later; a missing street gives -1 and
  // fails as well.
  EXPECT_GE(RowWith(driver, BD::kIdLocationList, "|Main|St||"), 1);
  EXPECT_EQ(Rows(driver, BD::kIdLocationList).front(), "|(All)|||");
}

// Exercises OnHostRequest: the dialog is already open and has a history of its own when the next
// address comes in.
TEST_F(AddressBrowsingDlgThreadsTest, ASecondRequestReplacesTheOriginalAndItsHistory) {
  Open("", "", "IL");
  Search(driver, "SPRINGFIELD IL", "MAIN ST");
  // More than two steps are needed here, or the loss of the earlier ones could not be seen.
  ASSERT_GT(HistorySize(driver), 2u);
  const platform::Window* window = driver.Dialog();
  ASSERT_EQ(handOff.Show("150 MAIN ST", "", "SPRINGFIELD IL 62704"), 0);
  // The same window object answers, so the second address went to the open dialog and no new one
  // was made.
  EXPECT_EQ(WindowDriver::Find(kCaption).Dialog(), window);
  EXPECT_EQ(driver.Text(BD::kIdOriginalText), "150 MAIN ST\r\nSpringfield IL 62704");
  EXPECT_EQ(driver.Text(BD::kIdResultText), "150 Main St\r\nSpringfield, IL 62704-1001");
  // The earlier steps are gone: the empty step of the clear, then the request.
  std::vector<std::string> firstLines;
  // The history belongs to the dialog's thread, so the texts are copied out there and compared
  // here.
  OnDialogThread(driver, [&] {
    for (const BD::BrowseStep& step : DialogOf(driver)->History()) firstLines.push_back(step.line1.str());
  });
  // A lower bound only, since entries opened by the search add steps of their own. OnHostRequest
  // sets the same query twice, yet the equal step is pushed once.
  ASSERT_GE(firstLines.size(), 2u);
  EXPECT_EQ(firstLines[0], "");
  EXPECT_EQ(firstLines[1], "150 MAIN ST");
}

}  // namespace
