// Inquiries from several host threads at once: a batch task is set up once
// and never runs two calls at a time; each thread pages its own lookup.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "inquiry_block.h"
#include "quorbit_test_support.h"

namespace quorbittest {
namespace {

// An engine record of 53 fields, each ended by 0x1D, with 0x1E closing the record. Only field 23
// is filled; an inquiry has to find it by counting separators, and its first five digits are what
// the tests expect in zipc.
const std::string kThreadAnswer = [] {
  std::string record;
  for (int position = 1; position <= 53; ++position) {
    if (position == 23) record += "62704-1001";
    record += '\x1D';
  }
  return record + '\x1E';
}();

// Six threads make four inquiries each, which gives the 24 Update calls. The preference flag
// alternates with t + i, so both batch tasks are in use at once, and each is prepared a single
// time: two PrepareTask calls in all.
TEST(InquiryThreads, SetUpAndRecordsNeverOverlapOnATask) {
  BridgeScenario bridge(Files());
  bridge.ScriptTolvane("record=" + kThreadAnswer);
  // Slower engine calls give threads time to meet inside a task, so a missing lock shows up as an
  // overlap in the record.
  bridge.ScriptTolvane("slow=1");
  ASSERT_EQ(Open(bridge, OpenBlock('0').Address("/d")), 0);
  auto inquire = bridge.Export<InquiryFn>("z4adrinq");
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 6; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 4; ++i) {
        auto parm = ZeroBlock();
        parm->rsvd4[Z4_RSVD4_ABADL_PREF] = (t + i) % 2 == 0 ? 'Y' : 'N';
        // zipc is looked at only after a successful inquiry. Failures are counted in an atomic and
        // checked once the threads have ended, which keeps the test's expectations on the main
        // thread.
        if (inquire(parm.get()) != 0 || TextOf(parm->zipc) != "62704") ++failures;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(failures.load(), 0);
  std::vector<std::string> calls = bridge.TolvaneCalls();
  EXPECT_EQ(CallsWith(calls, "overlap"), std::vector<std::string>{});
  EXPECT_EQ(CallsWith(calls, "PrepareTask").size(), 2u);
  EXPECT_EQ(CallsWith(calls, "Update").size(), 24u);
}

// Waits until the fake has recorded a call containing part.
bool AwaitCall(const BridgeScenario& bridge, const std::string& part) {
  // Gives up after 2000 waits of a millisecond, at least two seconds, so a set-up that does not
  // start fails the test instead of hanging it.
  for (int tries = 0; tries < 2000; ++tries) {
    if (!CallsWith(bridge.TolvaneCalls(), part).empty()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

// Each date export reads its property only once the set-up running on
// another thread has ended.
TEST(InquiryThreads, ADateQueryWaitsForASetUpOnAnotherThread) {
  for (const char* name : {"z4date", "z4ewsdate", "z4LLKGetDate", "z4SuiteGetDate", "z4Tolvanedpvgetdate"}) {
    SCOPED_TRACE(name);
    BridgeScenario bridge(Files());
    bridge.ScriptTolvane("record=" + kThreadAnswer);
    bridge.ScriptTolvane("slow=3");
    ASSERT_EQ(Open(bridge, OpenBlock('0').Address("/d")), 0);
    bridge.ClearCalls();  // the opening reads dates too
    auto inquire = bridge.Export<InquiryFn>("z4adrinq");
    // Starts at -1 so that a thread that did not get its result cannot pass for a success. It is
    // read only after the join.
    int inquiry = -1;
    std::thread setUp([&] {
      auto parm = ZeroBlock();
      inquiry = inquire(parm.get());
    });
    // Holds the date queries back until the set-up is under way; otherwise they could run before
    // it and the test would prove nothing.
    bool started = AwaitCall(bridge, "PrepareTask");
    std::string buffer(16, 'X');
    for (int i = 0; i < 3; ++i) bridge.Export<BufferFn>(name)(buffer.data());
    setUp.join();
    // Checked after the join on purpose: a failed ASSERT returns at once, and destroying a thread
    // that is still joinable ends the whole process.
    ASSERT_TRUE(started);
    EXPECT_EQ(inquiry, 0);
    std::vector<std::string> calls = bridge.TolvaneCalls();
    EXPECT_EQ(CallsWith(calls, "overlap"), std::vector<std::string>{});
    EXPECT_EQ(CallsWith(calls, "GetStringProperty").size(), 3u);
    // The fake's date is 01/31/2026. The first 8 bytes are "01/31/20" in z4date's 10-byte form and
    // the whole of "20260131" in the others.
    EXPECT_EQ(buffer.substr(0, 8), std::string(name) == "z4date" ? "01/31/20" : "20260131");
  }
}

// The engine's result 4 comes back from the inquiry, and the task is not marked as prepared. The
// second thread therefore prepares it again, which makes two PrepareTask calls.
TEST(InquiryThreads, ASetUpThatFailsIsRunAgainByTheNextThread) {
  BridgeScenario bridge(Files());
  bridge.ScriptTolvane("record=" + kThreadAnswer);
  bridge.ScriptTolvane("validate-result=4");
  ASSERT_EQ(Open(bridge, OpenBlock('0').Address("/d")), 0);
  auto inquire = bridge.Export<InquiryFn>("z4adrinq");
  int first = 0;
  std::thread([&] {
    auto parm = ZeroBlock();
    first = inquire(parm.get());
  }).join();
  EXPECT_EQ(first, 4);
  // An empty value takes the scripted failure away, so the next set-up can succeed.
  bridge.ScriptTolvane("validate-result=");
  int second = 0;
  std::thread([&] {
    auto parm = ZeroBlock();
    second = inquire(parm.get());
  }).join();
  EXPECT_EQ(second, 0);
  EXPECT_EQ(CallsWith(bridge.TolvaneCalls(), "PrepareTask").size(), 2u);
}

TEST(InquiryThreads, EachThreadPagesItsOwnLookup) {
  BridgeScenario bridge(Files());
  ASSERT_EQ(Open(bridge, OpenBlock('1').Address("/d").NcoaPath("/ncoa")), 0);
  bridge.ScriptMoravex("rv9=25");
  auto lookup = bridge.Export<InquiryFn>("z4xrfinq");
  auto scroll = bridge.Export<InquiryFn>("z4scroll");
  auto parm = ZeroBlock();
  SetText(parm->iadl1, "12345-6789");
  ASSERT_EQ(lookup(parm.get()), 0);

  // Another thread has no lookup of its own to scroll through.
  std::thread([&] {
    auto other = ZeroBlock();
    SetText(other->iadl1, "12345-6789");
    // Scrolling without a lookup is no error: it answers 0 with a count of 0 and an empty stack.
    EXPECT_EQ(scroll(other.get()), 0);
    EXPECT_EQ(other->respn, 0);
    EXPECT_EQ(other->stack[0].detail_code, 0);
    // Its own lookup, left unfinished when the thread ends.
    EXPECT_EQ(lookup(other.get()), 0);
    EXPECT_EQ(other->respn, 25);
  }).join();

  // Paging goes on from this thread's own lookup although another thread has scrolled, looked up
  // and ended in between. The page starts at ST10, and the count is still the full 25.
  ASSERT_EQ(scroll(parm.get()), 0);
  EXPECT_EQ(TextOf(parm->stack[0].str_name), "ST10");
  EXPECT_EQ(parm->respn, 25);
}

}  // namespace
}  // namespace quorbittest
