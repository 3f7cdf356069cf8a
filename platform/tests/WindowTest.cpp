/*
 * Works a probe dialog from outside its thread, as a user or another thread would, and compares
 * what its handlers logged and what its controls show with fixed expectations. Most tests open a
 * ProbeSession, which holds the dialog and a driver that clicks, types, posts and reads; table
 * cases each get a new session, so none sees what another left behind. The later tests also create
 * windows directly, to check sends between threads, calls that time out and the list of open
 * windows. The last one works a dialog opened by a separately loaded module.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/cwnd.h"
#include "probe_dialog.h"

namespace {

using namespace platform;
using probe::ProbeSession;
using Strings = std::vector<std::string>;

TEST(DialogTemplateTest, ControlsStandAtTheirDialogUnitRectangles) {
  ProbeSession s;
  ASSERT_TRUE(s.driver.Found());
  struct Case {
    int id;
    RECT pixels;
  };
  // Rectangles are left, top, right, bottom in pixels, so the first edit is 120 wide and 24 high.
  const Case cases[] = {
      {probe::kFirstEdit, RECT{20, 20, 140, 44}},
      {probe::kFindButton, RECT{160, 20, 240, 48}},
      {probe::kList, RECT{0, 120, 400, 320}},
  };
  for (const Case& c : cases) EXPECT_EQ(s.driver.Rect(c.id), c.pixels) << c.id;
  EXPECT_EQ(s.driver.Dialog()->ClientRect(), (RECT{0, 0, 400, 320}));
  // The list's border takes a pixel on each side.
  EXPECT_EQ(s.driver.Control(probe::kList)->ClientRect(), (RECT{0, 0, 398, 198}));
  EXPECT_EQ(s.driver.Text(probe::kSecondEdit), "xyz");
  EXPECT_EQ(IconResourceId(s.driver.Icon(ICON_SMALL)), probe::kIconId);
  EXPECT_EQ(s.driver.Icon(ICON_BIG), nullptr);
  EXPECT_EQ(LoadIcon(12345), nullptr);
  // The first control with a tab stop has the focus, its caret at the end.
  EXPECT_EQ(s.driver.FocusId(), probe::kFirstEdit);
}

// Each case works the dialog from its start and names what reached the
// dialog's handlers, in order.
struct DriverCase {
  const char* name;
  std::function<void(testkit::WindowDriver&)> act;
  Strings log;
};

// Plays each case in its own session. The log is cleared after opening, so only what the case
// causes is compared, and Settle comes before the comparison so that messages still queued are not
// missed. A failed ASSERT leaves this helper and skips the remaining cases, but the calling test
// goes on. The optional check runs last, while the session is still open.
void RunCases(const std::vector<DriverCase>& cases, const std::function<void(ProbeSession&, const DriverCase&)>& check = {}) {
  for (const DriverCase& c : cases) {
    ProbeSession s;
    ASSERT_TRUE(s.driver.Found()) << c.name;
    s.dialog.ClearLog();
    c.act(s.driver);
    ASSERT_TRUE(s.driver.Settle()) << c.name;
    EXPECT_EQ(s.dialog.Log(), c.log) << c.name;
    if (check) check(s, c);
  }
}

TEST(EditControlTest, NotificationsOfTypingFocusAndWrites) {
  const std::string same = "";
  // Each case starts with the focus in the first edit, which is empty, so typing lands there and
  // Backspace finds nothing to remove. In the log, 10 is the first edit and 11 the second.
  RunCases({
      {"typing reports each change", [](auto& d) { d.Type("ab"); }, {"change 10", "change 10"}},
      {"writing the text it has reports nothing",
       [](auto& d) { d.Post(probe::kShowFirst, 0, reinterpret_cast<LPARAM>("")); }, {}},
      {"the edit itself keeps quiet about its own text",
       [](auto& d) {
         // Sent straight to the edit: the first text equals the one it holds and logs nothing, so
         // the single line expected belongs to "xy".
         d.Control(probe::kSecondEdit)->Send(WM_SETTEXT, 0, reinterpret_cast<LPARAM>("xyz"));
         d.Control(probe::kSecondEdit)->Send(WM_SETTEXT, 0, reinterpret_cast<LPARAM>("xy"));
       },
       {"change 11"}},
      {"writing another text reports one change",
       [](auto& d) { d.Post(probe::kShowFirst, 0, reinterpret_cast<LPARAM>("new")); }, {"change 10"}},
      {"a click moves the focus in", [](auto& d) { d.Click(probe::kSecondEdit); }, {"setfocus 11"}},
      {"tab moves the focus in", [](auto& d) { d.Key(VK_TAB); }, {"setfocus 11"}},
      {"backspace at an empty edit changes nothing", [](auto& d) { d.Key(VK_BACK); }, {}},
      {"control characters are not typed", [](auto& d) { d.Type("\t\x01"); }, {}},
      {"replacing selects all and types over it", [](auto& d) { d.Replace(probe::kSecondEdit, "Q"); },
       {"setfocus 11", "change 11"}},
  });
}

TEST(EditControlTest, TheCaretStandsAfterTheLastCharacterWhenTheFocusMovesIn) {
  struct Case {
    const char* name;
    std::function<void(testkit::WindowDriver&)> act;
    int edit;
    std::string text;
    int caret;
  };
  // The caret is counted in characters from the start of the text, so 3 stands behind "xyz" and 0
  // in front of it.
  const Case cases[] = {
      {"focus by click", [](auto& d) { d.Click(probe::kSecondEdit); }, probe::kSecondEdit, "xyz", 3},
      {"typing after the focus came in appends",
       [](auto& d) {
         d.Click(probe::kSecondEdit);
         d.Type("1");
       },
       probe::kSecondEdit, "xyz1", 4},
      {"home then typing inserts in front",
       [](auto& d) {
         // Home takes the caret from 3 to 0; the typed character goes in there and moves it on to
         // 1.
         d.Click(probe::kSecondEdit);
         d.Key(VK_HOME);
         d.Type("0");
       },
       probe::kSecondEdit, "0xyz", 1},
      {"left and backspace delete before the caret",
       [](auto& d) {
         // The caret goes from 3 to 2, then Backspace removes the "y" before it and leaves it at
         // 1.
         d.Click(probe::kSecondEdit);
         d.Key(VK_LEFT);
         d.Key(VK_BACK);
       },
       probe::kSecondEdit, "xz", 1},
      {"delete removes after the caret",
       [](auto& d) {
         // With the caret at 0, Delete removes the "x" after it and the caret stays where it is.
         d.Click(probe::kSecondEdit);
         d.Key(VK_HOME);
         d.Key(VK_DELETE);
       },
       probe::kSecondEdit, "yz", 0},
      {"a written text puts the caret in front",
       [](auto& d) {
         // Typing leaves the caret at 3, so the 0 expected can only come from the written text.
         d.Type("abc");
         d.Post(probe::kShowFirst, 0, reinterpret_cast<LPARAM>("other"));
       },
       probe::kFirstEdit, "other", 0},
      {"end moves it back", [](auto& d) {
         // The written text puts the caret at 0, which gives End a way to go.
         d.Post(probe::kShowFirst, 0, reinterpret_cast<LPARAM>("other"));
         d.Key(VK_END);
       },
       probe::kFirstEdit, "other", 5},
  };
  for (const Case& c : cases) {
    ProbeSession s;
    ASSERT_TRUE(s.driver.Found());
    c.act(s.driver);
    ASSERT_TRUE(s.driver.Settle());
    EXPECT_EQ(s.driver.Text(c.edit), c.text) << c.name;
    EXPECT_EQ(s.driver.Caret(c.edit), c.caret) << c.name;
  }
}

// A log line gives the row, its old state and its new one: "changed 3 0->3" is row 3 gaining both
// bits, and 3->0 is a row losing both. The row that loses the selection is reported before the one
// that gains it, whichever stands higher in the list.
TEST(ListControlTest, SelectionChangesAndTheirNotifications) {
  // State bits: 1 focused, 2 selected.
  RunCases({
      {"a click selects and focuses the row", [](auto& d) { d.ClickRow(probe::kList, 3); }, {"changed 3 0->3"}},
      {"a second click moves the selection, the old row first",
       [](auto& d) {
         d.ClickRow(probe::kList, 3);
         d.ClickRow(probe::kList, 5);
       },
       {"changed 3 0->3", "changed 3 3->0", "changed 5 0->3"}},
      {"moving the selection up reports the old row first too",
       [](auto& d) {
         d.ClickRow(probe::kList, 5);
         d.ClickRow(probe::kList, 3);
       },
       {"changed 5 0->3", "changed 5 3->0", "changed 3 0->3"}},
      {"a click on the selected row reports nothing",
       [](auto& d) {
         d.ClickRow(probe::kList, 2);
         d.ClickRow(probe::kList, 2);
       },
       {"changed 2 0->3"}},
      {"down moves selection and focus by one row",
       [](auto& d) {
         d.ClickRow(probe::kList, 4);
         d.Key(VK_DOWN);
       },
       {"changed 4 0->3", "changed 4 3->0", "changed 5 0->3"}},
      {"a double click selects the row and reports the double click", [](auto& d) { d.DoubleClickRow(probe::kList, 6); },
       {"changed 6 0->3", "dblclk"}},
      {"a click on a row off the page is refused and changes nothing",
       [](auto& d) {
         d.ClickRow(probe::kList, 3);
         // Row 11 starts at 20 + 11 * 16 = 196, so its middle at 204 lies outside the 198 client
         // pixels. The refused clicks must leave the log with the one line from row 3.
         EXPECT_FALSE(d.ClickRow(probe::kList, 11));  // its middle is below the list
         EXPECT_FALSE(d.ClickRow(probe::kList, 30));
         EXPECT_FALSE(d.DoubleClickRow(probe::kList, 30));
       },
       {"changed 3 0->3"}},
      {"a header click names the column", [](auto& d) { d.ClickHeader(probe::kList, 1); }, {"header 1"}},
      {"F2 is taken before any control", [](auto& d) { d.Key(0x71); }, {"pre F2"}},
  },
  [](ProbeSession& s, const DriverCase& c) {
    // The check is called for each case but acts on this one alone, found by its text; if the case
    // above is renamed, these expectations silently stop running. The conversion to std::string
    // makes this compare characters instead of pointers.
    if (std::string(c.name) == "a second click moves the selection, the old row first") {
      EXPECT_EQ(s.driver.Selection(probe::kList), 5);
      EXPECT_EQ(s.driver.FocusId(), probe::kList);
    }
  });
}

TEST(ListControlTest, KeysReachingTheListItself) {
  ProbeSession s;
  ASSERT_TRUE(s.driver.Found());
  s.dialog.ClearLog();
  // Sent straight to the list, Return bypasses the dialog's own key handling, where Enter in an
  // edit ends the dialog with IDOK, and comes out as the list's notification instead.
  s.driver.Control(probe::kList)->Send(WM_KEYDOWN, VK_RETURN, 1);
  EXPECT_EQ(s.dialog.Log(), Strings{"return"});
  // Down without a selection takes row 0.
  EXPECT_EQ(s.driver.Selection(probe::kList), -1);
  s.driver.Control(probe::kList)->Send(WM_KEYDOWN, VK_DOWN, 1);
  EXPECT_EQ(s.driver.Selection(probe::kList), 0);
}

TEST(ListControlTest, RowsScrollAtAFixedRowHeight) {
  ProbeSession s;
  ASSERT_TRUE(s.driver.Found());
  // 198 client pixels less a 20-pixel header hold 11 whole rows of 16.
  EXPECT_EQ(s.driver.RowsPerPage(probe::kList), 11);
  EXPECT_EQ(s.driver.RowCount(probe::kList), probe::kRows);
  struct Step {
    int select;  // row given by keys from the current one
    WPARAM key;
    int top;
  };
  // Row 10 is the last whole row while the top is 0, so the next Down has to scroll.
  s.driver.ClickRow(probe::kList, 10);
  EXPECT_EQ(s.driver.TopIndex(probe::kList), 0);
  // Each step goes on from the one before. The selected row becomes the last whole one when the
  // list scrolls down: row 11 needs top 11 - 10 = 1, and End at row 49 needs top 39.
  const Step steps[] = {{11, VK_DOWN, 1}, {12, VK_DOWN, 2}, {49, VK_END, 39}, {0, VK_HOME, 0}};
  for (const Step& step : steps) {
    s.driver.Key(step.key);
    EXPECT_EQ(s.driver.Selection(probe::kList), step.select);
    EXPECT_EQ(s.driver.TopIndex(probe::kList), step.top) << step.select;
  }
  // A click lands on the row at its position from the top row.
  s.driver.Key(VK_END);
  // The top is row 39 here, so row 45 is six rows below it and can be clicked.
  s.driver.ClickRow(probe::kList, 45);
  EXPECT_EQ(s.driver.Selection(probe::kList), 45);

  // Row 11 shows its top 2 pixels below the 11 whole rows.
  struct Visible {
    int from;
    int row;
    bool partialOk;
    int top;
  };
  // With top 0, row 11 is partly in view: that is enough when partialOk is set, otherwise the list
  // scrolls by one. Row 12 is out of view altogether, so it is brought in whole, at top 12 - 10 =
  // 2, even with partialOk. Row 5 lies above the page reached through row 20 and becomes the top
  // itself.
  const Visible visible[] = {{0, 11, true, 0}, {0, 11, false, 1}, {0, 12, true, 2}, {20, 5, false, 5}, {0, 49, false, 39}};
  for (const Visible& v : visible) {
    // Sets the starting position. Going to row 0 forces the top to 0 whatever the previous entry
    // left; going to row 20 from top 2 gives top 10.
    s.driver.Post(probe::kEnsureVisible, static_cast<WPARAM>(v.from), FALSE);
    s.driver.Post(probe::kEnsureVisible, static_cast<WPARAM>(v.row), v.partialOk);
    EXPECT_EQ(s.driver.TopIndex(probe::kList), v.top) << v.from << " " << v.row << " " << v.partialOk;
  }
  // Emptied and given fewer rows, the list has no selection and starts at the top.
  s.driver.Post(probe::kResetList, 10, 0);
  EXPECT_EQ(s.driver.RowCount(probe::kList), 10);
  EXPECT_EQ(s.driver.Selection(probe::kList), -1);
  EXPECT_EQ(s.driver.TopIndex(probe::kList), 0);
}

TEST(ListControlTest, CellsComeFromTheOwnerCutToTheCallersBuffer) {
  ProbeSession s;
  ASSERT_TRUE(s.driver.Found());
  EXPECT_EQ(s.driver.Columns(probe::kList), (Strings{"One", "Two", "Three"}));
  EXPECT_EQ(s.driver.Row(probe::kList, 4), (Strings{"r4c0", "r4c1", "r4c2"}));
  struct Case {
    int buffer;
    std::string text;
  };
  // The buffer size includes the terminating NUL: 5 leaves four characters, 1 has room for the NUL
  // alone, and 0 has room for nothing.
  for (const Case& c : {Case{260, "a long cell text"}, Case{5, "a lo"}, Case{1, ""}, Case{0, ""}})
    EXPECT_EQ(s.driver.Cell(probe::kList, 7, 1, c.buffer), c.text) << c.buffer;
  // The row just past the end and the one before the start both give an empty text.
  EXPECT_EQ(s.driver.Cell(probe::kList, probe::kRows, 0), "");
  EXPECT_EQ(s.driver.Cell(probe::kList, -1, 0), "");
}

TEST(DialogLoopTest, WaysOutOfTheModalLoop) {
  struct Case {
    const char* name;
    std::function<void(testkit::WindowDriver&)> act;
    int result;
  };
  const Case cases[] = {
      {"close", [](auto& d) { d.Close(); }, IDCANCEL},
      {"escape", [](auto& d) { d.Key(VK_ESCAPE); }, IDCANCEL},
      {"the Cancel button", [](auto& d) { d.Click(IDCANCEL); }, IDCANCEL},
      {"enter in an edit", [](auto& d) { d.Key(VK_RETURN); }, IDOK},
      {"enter on Cancel",
       [](auto& d) {
         // Three tabs go from the first edit over the second edit and the Find button to Cancel.
         // Enter then presses the focused button instead of ending with IDOK.
         d.Key(VK_TAB);
         d.Key(VK_TAB);
         d.Key(VK_TAB);
         d.Key(VK_RETURN);
       },
       IDCANCEL},
      {"a handler's EndDialog", [](auto& d) { d.Post(probe::kEndMessage, 7, 0); }, 7},
      // Ended by a call sent from another thread, with nothing posted after it.
      {"a sent end message", [](auto& d) { SendMessage(d.Dialog(), probe::kEndMessage, 5, 0); }, 5},
      {"a sent close", [](auto& d) { SendMessage(d.Dialog(), WM_CLOSE, 0, 0); }, IDCANCEL},
  };
  for (const Case& c : cases) {
    ProbeSession s;
    ASSERT_TRUE(s.driver.Found());
    c.act(s.driver);
    // Waited for with a limit: the session's own close at its end would
    // otherwise wake a loop that missed its end.
    EXPECT_EQ(s.ResultWithin(5000), std::optional<int>(c.result)) << c.name;
    EXPECT_TRUE(s.driver.WaitClosed()) << c.name;
    EXPECT_TRUE(OpenWindows().empty()) << c.name;
    // The driver still holds the window object after the loop has ended. A post must then be
    // refused, and a send must return 0 at once, where a running dialog answers this message with
    // 1.
    EXPECT_FALSE(s.driver.Dialog()->Post(probe::kAppMessage, 1, 0)) << c.name;
    EXPECT_EQ(s.driver.Dialog()->Send(probe::kThreadMessage, 0, 0), 0) << c.name;
  }
}

TEST(DialogLoopTest, DataExchangeReadsTheEditsAndOkKeepsWhatWasTyped) {
  ProbeSession s;
  ASSERT_TRUE(s.driver.Found());
  s.driver.Type("abc");
  s.dialog.ClearLog();
  // No Settle follows, so reading the log at once counts on the driver's Post returning only after
  // the dialog has handled the message.
  s.driver.Post(probe::kReadEdits, 0, 0);
  EXPECT_EQ(s.dialog.Log(), Strings{"read abc"});
  s.driver.Type("d");
  s.driver.Key(VK_RETURN);
  EXPECT_EQ(s.Result(), IDOK);
  // Read after Result, once the dialog has ended. The "d" was typed after the explicit read above,
  // so finding it here shows that OK read the edits again.
  EXPECT_EQ(s.dialog.m_first, "abcd");
}

TEST(DialogDataTest, ChangeHandlersRunOnceEveryControlIsWritten) {
  ProbeSession s;
  ASSERT_TRUE(s.driver.Found());
  // From here on the change handler reads the controls back, which makes the moment of its call
  // visible in the log.
  s.driver.Post(probe::kReadOnChange, 0, 0);
  s.dialog.ClearLog();
  // The edit's change reaches the dialog after the text control is written
  // too, so the handler reads both new texts back.
  const char* texts[] = {"new", "shown"};
  s.driver.Post(probe::kShowBoth, 0, reinterpret_cast<LPARAM>(texts));
  EXPECT_EQ(s.dialog.Log(), (Strings{"change 10", "read new shown"}));
  EXPECT_EQ(s.driver.Text(probe::kText), "shown");
  EXPECT_EQ(s.driver.Text(probe::kFirstEdit), "new");
  // Reading the controls reports nothing.
  s.dialog.ClearLog();
  s.driver.Post(probe::kReadEdits, 0, 0);
  EXPECT_EQ(s.dialog.Log(), Strings{"read new"});
}

TEST(DialogLoopTest, ButtonsClickOnlyWhileEnabledAndEnterPressesTheFocusedOne) {
  RunCases({
      {"a click", [](auto& d) { d.Click(probe::kFindButton); }, {"find"}},
      {"enter on the focused button",
       [](auto& d) {
         // The first Tab passes the second edit, which logs its focus; the button reached by the
         // second Tab logs only its click.
         d.Key(VK_TAB);
         d.Key(VK_TAB);
         d.Key(VK_RETURN);
       },
       {"setfocus 11", "find"}},
      {"a disabled button ignores clicks",
       [](auto& d) {
         d.Post(probe::kDisableFind, 0, 0);
         d.Click(probe::kFindButton);
       },
       {}},
      {"a disabled edit drops typing",
       [](auto& d) {
         // The edit has the focus when it is disabled, so the typing is aimed at it and must still
         // be dropped.
         d.Control(probe::kFirstEdit)->Enable(false);
         d.Type("a");
       },
       {}},
      {"a hidden edit drops typing",
       [](auto& d) {
         d.Control(probe::kFirstEdit)->Show(false);
         d.Type("a");
       },
       {}},
  });
}

TEST(DialogLoopTest, ResizingReportsTheNewClientSize) {
  // The dialog opens with a client area of 400x320, so the second case asks for the size it
  // already has.
  RunCases({{"resize", [](auto& d) { d.Resize(640, 1000); }, {"size 640x1000"}},
            {"the same size again reports nothing", [](auto& d) { d.Resize(400, 320); }, {}}});
}

TEST(CrossThreadMessageTest, PostsFromManyThreadsArriveInEachThreadsOrder) {
  ProbeSession s;
  ASSERT_TRUE(s.driver.Found());
  s.dialog.ClearLog();
  constexpr int kThreads = 4;
  constexpr int kEach = 50;
  std::vector<std::thread> posters;
  for (int t = 0; t < kThreads; ++t)
    posters.emplace_back([&s, t] {
      // The value holds both sender and position: the fifth post of thread 2 is 2004, which is
      // taken apart again below.
      for (int i = 0; i < kEach; ++i) PostMessage(s.driver.Dialog(), probe::kAppMessage, static_cast<WPARAM>(t * 1000 + i), 0);
    });
  for (auto& p : posters) p.join();
  // PostMessage does not wait for the handler, so all posters are joined first and the queue is
  // then worked off before the log is read.
  ASSERT_TRUE(s.driver.Settle());
  const Strings log = s.dialog.Log();
  ASSERT_EQ(log.size(), static_cast<std::size_t>(kThreads * kEach));
  // Holds the position expected next from each thread. Threads may interleave freely, but within
  // one thread a lost, repeated or overtaken message breaks the count.
  std::vector<int> next(kThreads, 0);
  for (const std::string& line : log) {
    // The number starts after a prefix of four characters.
    const int value = std::stoi(line.substr(4));
    EXPECT_EQ(value % 1000, next[static_cast<std::size_t>(value / 1000)]++) << line;
  }
}

TEST(CrossThreadMessageTest, SendIsAnsweredOnTheDialogThread) {
  ProbeSession s;
  ASSERT_TRUE(s.driver.Found());
  std::atomic<int> answered{0};
  std::vector<std::thread> senders;
  for (int t = 0; t < 3; ++t)
    senders.emplace_back([&] {
      for (int i = 0; i < 20; ++i) {
        // The first send gives 1 when it is handled on the dialog's own thread, and the second
        // gives its argument doubled. An answer handed to the wrong sender would spoil the count,
        // which must reach 3 * 20 = 60.
        if (SendMessage(s.driver.Dialog(), probe::kThreadMessage, 0, 0) == 1 &&
            SendMessage(s.driver.Dialog(), probe::kAppMessage, 21, 0) == 42)
          ++answered;
      }
    });
  for (auto& t : senders) t.join();
  EXPECT_EQ(answered.load(), 60);
}

TEST(CrossThreadMessageTest, SendsWaitingWhenTheDialogEndsAreAnsweredWithZero) {
  ProbeSession s;
  ASSERT_TRUE(s.driver.Found());
  std::atomic<int> running{0};
  std::vector<std::thread> senders;
  for (int t = 0; t < 3; ++t)
    senders.emplace_back([&] {
      ++running;
      // Keeps sending until the answer is no longer 1, which happens once the dialog has ended.
      while (SendMessage(s.driver.Dialog(), probe::kThreadMessage, 0, 0) == 1) {
      }
    });
  while (running.load() < 3) std::this_thread::yield();
  // Posted only when all three senders have started, so that sends can be under way while the
  // dialog ends.
  s.driver.Dialog()->Post(probe::kEndMessage, 3, 0);
  for (auto& t : senders) t.join();  // none hangs
  EXPECT_EQ(s.Result(), 3);
  EXPECT_EQ(SendMessage(s.driver.Dialog(), probe::kThreadMessage, 0, 0), 0);
}

TEST(CrossThreadMessageTest, AHandlerThatThrowsAnswersZeroAndTheLoopGoesOn) {
  const struct {
    bool sent;
    WPARAM kind;  // standard, library (released by the catcher) or other exception
  } rows[] = {{true, 0}, {true, 1}, {true, 2}, {false, 0}, {false, 1}, {false, 2}};
  for (const auto& row : rows) {
    ProbeSession s;
    ASSERT_TRUE(s.driver.Found());
    if (row.sent) {
      // Starts at -1 so that the 0 expected has to come from the send itself.
      LRESULT answer = -1;
      std::thread sender([&] { answer = SendMessage(s.driver.Dialog(), probe::kThrowMessage, row.kind, 0); });
      sender.join();
      EXPECT_EQ(answer, 0) << row.kind;
    } else {
      // A post has no answer to check, so these rows rest on the dialog still working afterwards.
      ASSERT_TRUE(s.driver.Dialog()->Post(probe::kThrowMessage, row.kind, 0));
    }
    // The dialog still answers on its own thread, and ends only when told.
    EXPECT_EQ(SendMessage(s.driver.Dialog(), probe::kThreadMessage, 0, 0), 1) << row.sent << row.kind;
    s.driver.Dialog()->Post(probe::kEndMessage, 5, 0);
    // The 5 comes from the end message, so the exception did not end the loop by itself.
    EXPECT_EQ(s.Result(), 5) << row.sent << row.kind;
    EXPECT_TRUE(s.driver.WaitClosed());
  }
  EXPECT_TRUE(OpenWindows().empty());
}

TEST(CrossThreadMessageTest, ADialogDeletedOnAnotherThreadIsClosedByItsOwnLoopFirst) {
  // There is no ProbeSession here, so the template is registered by hand before a dialog is made
  // from its id.
  RegisterDialogTemplate(&probe::kTemplate);
  auto* dialog = new CDialog(probe::kTemplateId);
  std::promise<std::intptr_t> result;
  auto ended = result.get_future();
  std::thread owner([&] { result.set_value(dialog->DoModal()); });
  // The owner thread may not have opened the dialog yet; the window has to be found before the
  // dialog is deleted, or there would be no running loop to test.
  testkit::WindowDriver driver = testkit::WindowDriver::Find(probe::kCaption);
  ASSERT_TRUE(driver.Found());
  delete dialog;  // returns once the owner's loop has destroyed the window
  EXPECT_TRUE(driver.Dialog()->IsDestroyed());
  // Waited for with a limit, so that a loop that missed its end fails the test instead of blocking
  // it in get().
  ASSERT_EQ(ended.wait_for(std::chrono::seconds(5)), std::future_status::ready);
  EXPECT_EQ(ended.get(), IDCANCEL);
  owner.join();
  EXPECT_TRUE(OpenWindows().empty());
}

TEST(CrossThreadMessageTest, AThreadWaitingInASendAnswersCallsToItsOwnWindows) {
  ProbeSession s;
  ASSERT_TRUE(s.driver.Found());
  // The helper's window has no loop: only the wait in its own send can
  // answer the dialog's call back.
  std::promise<std::pair<LRESULT, std::string>> done;
  auto answered = done.get_future();
  std::thread helper([&] {
    std::shared_ptr<Window> own = CreateDialogWindow(probe::kTemplate, nullptr);
    // The helper blocks in this send while the dialog's handler sends to the helper's window in
    // turn. If the helper did not answer calls during its wait, neither send could return. The raw
    // pointer is good because the helper keeps its window until the send is back.
    const LRESULT r = SendMessage(s.driver.Dialog(), probe::kSendBack, 0, reinterpret_cast<LPARAM>(own.get()));
    done.set_value({r, own->Text()});
    own->Destroy();
  });
  if (answered.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
    ADD_FAILURE() << "the two sends wait for each other";
    // Two threads stuck in each other's sends can never be joined, and closing the session would
    // hang as well, so the whole process ends here.
    std::_Exit(1);
  }
  EXPECT_EQ(answered.get(), (std::pair<LRESULT, std::string>{TRUE, "sent back"}));
  helper.join();
}

TEST(CrossThreadMessageTest, DriverReadsGiveUpOnAThreadThatRunsNoLoop) {
  // A window of this thread, whose loop never runs, read from another one.
  std::shared_ptr<Window> w = CreateDialogWindow(probe::kTemplate, nullptr);
  testkit::WindowDriver d(w);
  d.SetReadLimit(50);
  EXPECT_FALSE(d.TimedOut());
  int rows = -1;
  // Read from a second thread because the window belongs to this one, which sits in join and
  // answers nothing. The read gives up at the limit and returns 0 in place of the -1 set above.
  std::thread reader([&] { rows = d.RowCount(probe::kList); });
  reader.join();
  EXPECT_EQ(rows, 0);
  EXPECT_TRUE(d.TimedOut());
  w->Destroy();
}

// Callback for Invoke; context must point to a bool that is still alive whenever the call runs.
void MarkRan(void* context) { *static_cast<bool*>(context) = true; }

TEST(CrossThreadMessageTest, AnInvokeThatTimesOutIsTakenBack) {
  // A window of this thread, whose loop never runs.
  std::shared_ptr<Window> w = CreateDialogWindow(probe::kTemplate, nullptr);
  bool ran = false;
  bool answered = true;
  // The owner is blocked in join, so the call cannot run within its limit. It must then be
  // withdrawn: if it stayed queued, it could later write through a pointer whose caller has
  // already given up.
  std::thread other([&] { answered = w->Invoke(&MarkRan, &ran, 50); });
  other.join();
  EXPECT_FALSE(answered);
  EXPECT_FALSE(ran);
  EXPECT_FALSE(w->WaitIdle(10));  // the owner cannot wait for itself
  EXPECT_TRUE(w->Invoke(&MarkRan, &ran, 50));  // on the owner thread it runs at once
  EXPECT_TRUE(ran);
  w->Destroy();
  // Once the window is destroyed, even its owner thread is refused. The flag is already true, so
  // only the return value tells.
  EXPECT_FALSE(w->Invoke(&MarkRan, &ran, 50));
}

TEST(OpenWindowsTest, ShownTopLevelWindowsAreListedUntilDestroyed) {
  // A second caption lets FindOpenWindow tell the two windows apart.
  DialogTemplate other = probe::kTemplate;
  other.caption = "Other";
  std::shared_ptr<Window> first = CreateDialogWindow(probe::kTemplate, nullptr);
  std::shared_ptr<Window> second = CreateDialogWindow(other, nullptr);
  EXPECT_TRUE(OpenWindows().empty());  // made, not shown
  first->Show(true);
  second->Show(true);
  EXPECT_EQ(OpenWindows(), (std::vector<std::shared_ptr<Window>>{first, second}));
  // A wait of 0 answers from the windows open now, found or not.
  EXPECT_EQ(FindOpenWindow("Other", 0), second);
  EXPECT_EQ(FindOpenWindow("Missing", 0), nullptr);
  second->Destroy();
  EXPECT_EQ(OpenWindows(), (std::vector<std::shared_ptr<Window>>{first}));
  // Hiding is enough to take a window off the list; it is not destroyed and can be shown again
  // below.
  first->Show(false);
  EXPECT_TRUE(OpenWindows().empty());
  // A window that opens while a finder waits is found.
  std::thread later([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    first->Show(true);
  });
  // The limit is far above the 30 milliseconds of the other thread, so a slow machine does not
  // fail the test.
  EXPECT_EQ(FindOpenWindow(probe::kCaption, 10000), first);
  // The thread uses the window, so it has to finish before the window is destroyed.
  later.join();
  first->Destroy();
}

TEST(OpenWindowsTest, AHostsCopyWorksADialogThatAModulesCopyOpened) {
  // RTLD_LOCAL keeps the module's symbols out of the lookup for other libraries. The module must
  // stay loaded while its registry is added to this copy, and the test leaves it open.
  void* module = dlopen(OSTREL_LIB_PLATFORM_WINDOW_MODULE, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(module, nullptr) << dlerror();
  // dlsym gives untyped addresses, so the compiler cannot check these signatures; they have to
  // match the module's functions by hand.
  auto registry = reinterpret_cast<WindowRegistry* (*)()>(dlsym(module, "OstrelWindowRegistry"));
  auto open = reinterpret_cast<void (*)()>(dlsym(module, "OpenModuleDialog"));
  auto wait = reinterpret_cast<int (*)()>(dlsym(module, "WaitModuleDialog"));
  ASSERT_TRUE(registry != nullptr && open != nullptr && wait != nullptr);
  // Without two separate registries the test would prove nothing, as the host would see the dialog
  // anyway.
  ASSERT_NE(registry(), ThisCopysWindowRegistry());
  open();
  // Not among this copy's windows until the module's registry is added.
  EXPECT_EQ(FindOpenWindow("Module Probe", 100), nullptr);
  // From here on, lookups in this copy cover the module's windows as well, and the driver works
  // its dialog like one of its own.
  AddWindowRegistry(registry());
  testkit::WindowDriver d = testkit::WindowDriver::Find("Module Probe");
  ASSERT_TRUE(d.Found());
  d.Type("12 ELM");
  d.Click(20);
  EXPECT_EQ(d.Text(40), "found 12 ELM");
  EXPECT_EQ(d.FocusId(), 20);
  d.Close();
  // The result comes back through the module, which ran the dialog; closing it gives IDCANCEL, as
  // in the host's own dialogs.
  EXPECT_EQ(wait(), IDCANCEL);
  EXPECT_TRUE(d.WaitClosed());
  EXPECT_TRUE(OpenWindows().empty());
}

}  // namespace
