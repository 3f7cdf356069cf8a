// Observer subjects and named counters.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "support/monitor_counts.h"
#include "support/subject.h"
#include "testing/threads.h"

namespace {

// All recorders of a test write into one list, which makes the order between observers visible.
// Only a reference is held, so the list must outlive them.
class Recorder : public OBSERVER {
 public:
  Recorder(std::vector<std::string>& calls, std::string name) : calls_(calls), name_(std::move(name)) {}
  void Update(SUBJECT*) override { calls_.push_back(name_); }

 private:
  std::vector<std::string>& calls_;
  std::string name_;
};

// Notifies its own subject from inside its update.
class Echo : public OBSERVER {
 public:
  void Update(SUBJECT* subject) override {
    ++calls;
    // If this nested call were carried out, Update and Notify would call each other without end.
    subject->Notify();
  }
  int calls = 0;
};

TEST(SubjectTest, ObserversAreCalledOnceInOrder) {
  std::vector<std::string> calls;
  Recorder first(calls, "first");
  Recorder second(calls, "second");
  SUBJECT subject;
  subject.Attach(&first);
  // A null observer is accepted and leaves no trace: the list below holds exactly two names.
  subject.Attach(nullptr);
  subject.Attach(&second);
  subject.Notify();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
  subject.Detach(&first);
  subject.Notify();
  // After the Detach only "second" is called, which adds the third entry.
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "second"}));
}

TEST(SubjectTest, ANotificationFromAnObserverDoesNothing) {
  Echo echo;
  SUBJECT subject;
  subject.Attach(&echo);
  subject.Notify();
  // The nested notification is dropped, not kept for later, or the count would be higher than 1.
  EXPECT_EQ(echo.calls, 1);
  subject.Notify();
  // The block on nested calls ends with the notification, so the next one from outside gets
  // through.
  EXPECT_EQ(echo.calls, 2);
}

// Counts the notifications and reads the counts as an observer does.
class CountReader : public OBSERVER {
 public:
  void Update(SUBJECT* subject) override {
    ++notifications;
    // The cast holds only because this observer is attached to a MonitorCounts; on a plain SUBJECT
    // it would be undefined. The counts are read during the notification, so reading them must not
    // wait for the notification to end.
    last = static_cast<MonitorCounts*>(subject)->Counters();
  }
  int notifications = 0;
  std::vector<CounterEntry> last;
};

TEST(MonitorCountsTest, RegisteringFindsOrAddsByName) {
  MonitorCounts counts;
  const CounterHandle first = counts.Register("lookups", 7);
  const CounterHandle second = counts.Register("misses", 8);
  // The name alone decides: the existing index 0 comes back and the first tag 7 stays, while the
  // new tag 9 is dropped.
  const CounterHandle again = counts.Register("lookups", 9);
  EXPECT_EQ(first.index, 0);
  EXPECT_EQ(first.owner, &counts);
  EXPECT_EQ(second.index, 1);
  EXPECT_EQ(again.index, 0);
  const auto counters = counts.Counters();
  ASSERT_EQ(counters.size(), 2u);
  EXPECT_EQ(counters[0].tag, 7);
  EXPECT_EQ(counters[1].name, "misses");
}

TEST(MonitorCountsTest, IncrementsAddAndNotifyEvenOutsideTheCounters) {
  MonitorCounts counts;
  CountReader reader;
  counts.Attach(&reader);
  counts.Register("a", 0);
  counts.Register("b", 0);
  // An amount of 0 counts as 1, so a goes 0, 1, then 6 with the next 5. Negative amounts subtract.
  // The indexes -1 and 2 lie outside the two counters and change nothing, yet they still notify.
  const struct {
    int index, amount, a, b;
  } steps[] = {{0, 0, 1, 0}, {0, 5, 6, 0}, {1, -2, 6, -2}, {-1, 3, 6, -2}, {2, 3, 6, -2}};
  int notifications = 0;
  for (const auto& step : steps) {
    counts.Increment(step.index, step.amount);
    EXPECT_EQ(reader.notifications, ++notifications);
    ASSERT_EQ(reader.last.size(), 2u);
    EXPECT_EQ(reader.last[0].count, step.a);
    EXPECT_EQ(reader.last[1].count, step.b);
  }
  // Reset clears the counts but keeps the registered counters, and notifies once for all of them.
  counts.Reset();
  EXPECT_EQ(reader.notifications, notifications + 1);
  EXPECT_EQ(reader.last[0].count, 0);
  EXPECT_EQ(reader.last[1].count, 0);
}

TEST(MonitorCountsTest, TheProcessCountersStartEmptyWithUnboundHandles) {
  for (const CounterHandle& handle : ProcessCounterHandles) {
    // An index of 0 does not show that a handle is unbound, since the first registered counter has
    // it too. The null owner does.
    EXPECT_EQ(handle.index, 0);
    EXPECT_EQ(handle.owner, nullptr);
  }
  EXPECT_TRUE(ProcessMonitorCounts.Counters().empty());
}

// Observers run one notification at a time, whatever thread notifies.
TEST(SubjectThreadsTest, NotificationsDoNotOverlap) {
  class Overlap : public OBSERVER {
   public:
    void Update(SUBJECT*) override {
      // exchange returns the former value, so true means that another call was still inside
      // Update.
      if (inside.exchange(true)) overlapped = true;
      ++calls;
      inside = false;
    }
    std::atomic<bool> inside{false};
    std::atomic<bool> overlapped{false};
    std::atomic<int> calls{0};
  } overlap;
  SUBJECT subject;
  subject.Attach(&overlap);
  testkit::OnThreads(8, [&](int) {
    for (int i = 0; i < 500; ++i) subject.Notify();
    return 0;
  });
  EXPECT_FALSE(overlap.overlapped.load());
  // A notification from another thread waits for its turn and is not dropped: all 4000 arrive.
  // Only one made from inside an observer is ignored.
  EXPECT_EQ(overlap.calls.load(), 8 * 500);
}

TEST(MonitorCountsThreadsTest, EveryIncrementCounts) {
  MonitorCounts counts;
  const int threads = 8;
  testkit::OnThreads(threads, [&](int index) {
    // Eight threads share two names, four to each, so threads also race to register the same name.
    // Still only two counters may result.
    const CounterHandle own = counts.Register("thread" + std::to_string(index % 2), index);
    for (int i = 0; i < 1000; ++i) counts.Increment(own.index, 0);
    return 0;
  });
  const auto counters = counts.Counters();
  ASSERT_EQ(counters.size(), 2u);
  EXPECT_EQ(counters[0].count + counters[1].count, threads * 1000);
  // Four threads with 1000 increments of 1 give 4000 for either counter, so it does not matter
  // which name was registered first.
  EXPECT_EQ(counters[0].count, threads / 2 * 1000);
}

}  // namespace
