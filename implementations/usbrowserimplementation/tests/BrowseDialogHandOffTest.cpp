// The hand-off between host threads and a browse dialog running its own
// modal loop, with a scripted dialog.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "FakeBrowseDialog.h"
#include "errorhandling/ComErrorRecord.h"
#include "platform/errors.h"
#include "usbrowser/BrowseDialogHandOff.h"

namespace {

using handofftest::DialogMaker;
using handofftest::Script;
using USImplementation::BrowseDialogHandOff;

constexpr int kFail = static_cast<int>(platform::E_FAIL);

std::string PublishedError() {
  std::string text;
  ErrorHandling::GetErrorInfoDescription(&text);
  return text;
}

// Waits until the hand-off no longer holds the dialog the user closed.
bool WaitUntilNoDialog(const BrowseDialogHandOff& handOff) {
  for (int i = 0; i < 2000 && handOff.HasDialog(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return !handOff.HasDialog();
}

TEST(BrowseDialogHandOffThreadsTest, CloseWithoutDialogReturnsAtOnce) {
  DialogMaker maker({Script::Normal});
  BrowseDialogHandOff handOff(maker.Factory());
  EXPECT_EQ(handOff.Close(), 0);
  EXPECT_EQ(maker.journal->created, 0);
}

TEST(BrowseDialogHandOffThreadsTest, ASecondShowHandsTheRunningDialogTheAddress) {
  DialogMaker maker({Script::Normal});
  BrowseDialogHandOff handOff(maker.Factory());
  ASSERT_EQ(handOff.Show("100 MAIN ST", nullptr, "SPRINGFIELD IL 62704"), 0);
  // The address is shown before the call returns.
  EXPECT_EQ(maker.journal->Shown(), std::vector<std::string>{"100 MAIN ST||SPRINGFIELD IL 62704"});
  ASSERT_EQ(handOff.Show(nullptr, "APT 2", "62701"), 0);
  EXPECT_EQ(maker.journal->Shown(),
            (std::vector<std::string>{"100 MAIN ST||SPRINGFIELD IL 62704", "|APT 2|62701"}));
  EXPECT_EQ(maker.journal->created, 1);
  EXPECT_TRUE(handOff.HasDialog());
  EXPECT_EQ(handOff.Close(), 0);
  EXPECT_EQ(maker.journal->Destroyed(), 1);
  EXPECT_EQ(maker.journal->closeRequests, 1);
  EXPECT_FALSE(handOff.HasDialog());
}

TEST(BrowseDialogHandOffThreadsTest, TheHostsDialogHidesUpdateAndCancelAndStaysOpen) {
  DialogMaker maker({Script::Normal});
  BrowseDialogHandOff handOff(maker.Factory());
  ASSERT_EQ(handOff.Show("", "", ""), 0);
  ASSERT_EQ(maker.journal->options.size(), 1u);
  const auto& options = maker.journal->options.front();
  EXPECT_FALSE(options.showUpdate);
  EXPECT_FALSE(options.showCancel);
  EXPECT_FALSE(options.closeOnUpdate);
  EXPECT_TRUE(options.openedByHost);
}

TEST(BrowseDialogHandOffThreadsTest, AfterTheUserClosedItCloseReturnsAndShowOpensANewDialog) {
  DialogMaker maker({Script::Normal});
  BrowseDialogHandOff handOff(maker.Factory());
  ASSERT_EQ(handOff.Show("1", "", ""), 0);
  maker.newest->UserCloses();
  ASSERT_TRUE(WaitUntilNoDialog(handOff));
  EXPECT_EQ(handOff.Close(), 0);
  EXPECT_EQ(maker.journal->closeRequests, 0);
  ASSERT_EQ(handOff.Show("2", "", ""), 0);
  EXPECT_EQ(maker.journal->created, 2);
  EXPECT_EQ(maker.journal->Shown(), (std::vector<std::string>{"1||", "2||"}));
  EXPECT_EQ(handOff.Close(), 0);
  EXPECT_EQ(maker.journal->Destroyed(), 2);
}

// An old dialog still tearing down when a new one opens must not release
// the close of the new one.
TEST(BrowseDialogHandOffThreadsTest, EachDialogHasItsOwnClosedSignal) {
  DialogMaker maker({Script::Normal});
  maker.journal->teardown = std::chrono::milliseconds(200);
  BrowseDialogHandOff handOff(maker.Factory());
  ASSERT_EQ(handOff.Show("old", "", ""), 0);
  maker.newest->UserCloses();
  // Its loop has ended; its thread is still destroying it.
  ASSERT_TRUE(WaitUntilNoDialog(handOff));
  ASSERT_EQ(handOff.Show("new", "", ""), 0);
  EXPECT_EQ(maker.journal->created, 2);
  EXPECT_EQ(maker.journal->Shown().back(), "new||");
  EXPECT_EQ(handOff.Close(), 0);
  // Close returned only once the new dialog was gone.
  EXPECT_EQ(maker.journal->Destroyed(), 2);
  EXPECT_EQ(maker.journal->destroyedWhileRunning, 0);
}

TEST(BrowseDialogHandOffThreadsTest, TheDestructorClosesARunningDialogAndWaitsForItsThread) {
  DialogMaker maker({Script::Normal});
  {
    BrowseDialogHandOff handOff(maker.Factory());
    ASSERT_EQ(handOff.Show("1", "", ""), 0);
    ASSERT_EQ(handOff.Show("2", "", ""), 0);
  }
  EXPECT_EQ(maker.journal->closeRequests, 1);
  EXPECT_EQ(maker.journal->Destroyed(), 1);
  EXPECT_EQ(maker.journal->destroyedWhileRunning, 0);
}

// A dialog that cannot be asked to close keeps running on its own thread;
// the hand-off's destructor returns at once and the dialog ends later.
TEST(BrowseDialogHandOffThreadsTest, TheDestructorLeavesADialogThatWillNotCloseToItsThread) {
  DialogMaker maker({Script::CloseThrows});
  {
    BrowseDialogHandOff handOff(maker.Factory());
    ASSERT_EQ(handOff.Show("1", "", ""), 0);
    PublishedError();
    EXPECT_EQ(handOff.Close(), kFail);
    EXPECT_EQ(PublishedError(), "The dialog window did not answer.");
    EXPECT_TRUE(handOff.HasDialog());
  }
  EXPECT_EQ(maker.journal->closeRequests, 2);
  EXPECT_EQ(maker.journal->Destroyed(), 0);
  maker.newest->UserCloses();
  EXPECT_TRUE(maker.journal->WaitFor([&] { return maker.journal->destroyed == 1; }));
  EXPECT_EQ(maker.journal->destroyedWhileRunning, 0);
}

// A host may release the browser from a handler of the dialog itself: the
// hand-off's destructor then runs on the dialog's own thread, asks the
// dialog to close and returns without waiting for or joining that thread;
// the loop ends after the handler.
TEST(BrowseDialogHandOffThreadsTest, TheDestructorOnTheDialogsOwnThreadNeitherWaitsNorJoinsIt) {
  DialogMaker maker({Script::Normal});
  auto handOff = std::make_unique<BrowseDialogHandOff>(maker.Factory());
  ASSERT_EQ(handOff->Show("1", "", ""), 0);
  std::promise<void> released;
  std::future<void> done = released.get_future();
  maker.newest->RunOnLoop([&] {
    handOff.reset();
    released.set_value();
  });
  ASSERT_EQ(done.wait_for(std::chrono::seconds(20)), std::future_status::ready);
  EXPECT_TRUE(maker.journal->WaitFor([&] { return maker.journal->destroyed == 1; }));
  EXPECT_EQ(maker.journal->closeRequests, 1);
  EXPECT_EQ(maker.journal->destroyedWhileRunning, 0);
}

TEST(BrowseDialogHandOffThreadsTest, TwoHandOffsRunTwoDialogsApart) {
  DialogMaker first({Script::Normal});
  DialogMaker second({Script::Normal});
  BrowseDialogHandOff a(first.Factory());
  BrowseDialogHandOff b(second.Factory());
  std::thread other([&] { EXPECT_EQ(b.Show("b", "", ""), 0); });
  EXPECT_EQ(a.Show("a", "", ""), 0);
  other.join();
  EXPECT_EQ(a.Close(), 0);
  EXPECT_TRUE(b.HasDialog());
  EXPECT_EQ(second.journal->Destroyed(), 0);
  EXPECT_EQ(b.Close(), 0);
  EXPECT_EQ(first.journal->Destroyed(), 1);
  EXPECT_EQ(second.journal->Destroyed(), 1);
}

// Every failure gives E_FAIL with a published error, never a hang, and the
// next Show opens a working dialog.
TEST(BrowseDialogHandOffThreadsTest, FailuresGiveFailAndAPublishedError) {
  struct Case {
    const char* name;
    std::vector<Script> scripts;
    bool secondShow;  // the failure comes with a second address
    const char* error;
  };
  const Case cases[] = {
      {"ends before it took the first address", {Script::EndsBeforeReady, Script::Normal}, false,
       "ended before it took the address"},
      {"modal loop raises", {Script::Throws, Script::Normal}, false, "ended before it took the address"},
      {"closed while an address waits", {Script::EndsOnRequest, Script::Normal}, true,
       "ended before it took the address"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DialogMaker maker(c.scripts);
    BrowseDialogHandOff handOff(maker.Factory());
    if (c.secondShow) {
      ASSERT_EQ(handOff.Show("first", "", ""), 0);
    }
    PublishedError();
    EXPECT_EQ(handOff.Show("x", "", ""), kFail);
    EXPECT_NE(PublishedError().find(c.error), std::string::npos);
    ASSERT_TRUE(WaitUntilNoDialog(handOff));
    EXPECT_EQ(handOff.Show("again", "", ""), 0);
    EXPECT_EQ(maker.journal->Shown().back(), "again||");
    EXPECT_EQ(handOff.Close(), 0);
    EXPECT_EQ(maker.journal->Destroyed(), maker.journal->created);
    EXPECT_EQ(maker.journal->destroyedWhileRunning, 0);
  }
}

TEST(BrowseDialogHandOffThreadsTest, WithoutADialogShowFailsAndCloseSucceeds) {
  struct Case {
    const char* name;
    USImplementation::BrowseDialogFactory factory;
    const char* error;
  };
  const Case cases[] = {
      {"no factory", USImplementation::BrowseDialogFactory(), "No browse dialog is available."},
      {"factory makes none",
       [](const handofftest::BrowseDialogOptions&, const handofftest::BrowseRequest&) {
         return std::unique_ptr<handofftest::IBrowseDialog>();
       },
       "The browse dialog could not be made."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BrowseDialogHandOff handOff(c.factory);
    PublishedError();
    EXPECT_EQ(handOff.Show("a", "b", "c"), kFail);
    EXPECT_EQ(PublishedError(), c.error);
    EXPECT_FALSE(handOff.HasDialog());
    EXPECT_EQ(handOff.Close(), 0);
  }
}

}  // namespace
