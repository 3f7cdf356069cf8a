// The block caches' lock: acquisitions give up after the time-out, and only
// the thread that acquired it last, while it holds it, may release it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

#include "platform/process.h"
#include "support/timed_process_mutex.h"

namespace {

using Clock = std::chrono::steady_clock;

// Checks a lock with a time-out, first from a single thread and then against HoldingThread, which
// takes the lock on a thread of its own and keeps it until Finish. Its constructor returns once
// the acquisition has been answered either way, so the tests check Acquired before they rely on
// the lock being held. Finish then lets the holder release, joins it and gives the release's
// result.
TEST(TimedProcessMutexTest, ANewLockHasNoOwnerAndKeepsItsSettings) {
  const TimedProcessMutex lock(500, nullptr, false);
  EXPECT_EQ(lock.Owner(), TimedProcessMutex::kNoOwner);
  EXPECT_EQ(lock.Timeout(), 500u);
  EXPECT_EQ(lock.Name(), "");
  EXPECT_EQ(TimedProcessMutex(10, "blocks", false).Name(), "blocks");
}

TEST(TimedProcessMutexTest, ALockMadeAcquiredIsOwnedByItsMaker) {
  TimedProcessMutex lock(500, nullptr, true);
  EXPECT_EQ(lock.Owner(), platform::ThreadId());
  EXPECT_TRUE(lock.Release());
}

TEST(TimedProcessMutexTest, OnlyAHolderReleasesAndOnlyOnce) {
  TimedProcessMutex lock(50, nullptr, false);
  EXPECT_FALSE(lock.Release());
  ASSERT_TRUE(lock.Acquire());
  EXPECT_TRUE(lock.Release());
  // The owner stays recorded, but holds nothing to release.
  EXPECT_EQ(lock.Owner(), platform::ThreadId());
  EXPECT_FALSE(lock.Release());
  // A refused release must leave the lock usable, so it can be taken and released again.
  ASSERT_TRUE(lock.Acquire());
  EXPECT_TRUE(lock.Release());
}

TEST(TimedProcessMutexTest, TheDeadlineLiesTheTimeOutAhead) {
  const auto before = Clock::now();
  const auto deadline = TimedProcessMutex::MakeDeadline(500);
  const auto after = Clock::now();
  // The call's own clock reading lies between before and after, so the deadline is bounded on both
  // sides without assuming how long the call took.
  EXPECT_GE(deadline, before + std::chrono::milliseconds(500));
  EXPECT_LE(deadline, after + std::chrono::milliseconds(500));
}

// A thread that acquires the lock and holds it until told to release.
class HoldingThread {
 public:
  explicit HoldingThread(TimedProcessMutex& lock)
      : thread_([this, &lock] {
          acquired_ = lock.Acquire();
          id_ = platform::ThreadId();
          // Set last, so that a constructor that sees it true also finds the acquisition's result
          // and the thread's id stored.
          ready_ = true;
          while (!release_) std::this_thread::yield();
          released_ = lock.Release();
        }) {
    while (!ready_) std::this_thread::yield();
  }
  // Covers a test that leaves early on a failed ASSERT: destroying a std::thread that is still
  // joinable would end the program.
  ~HoldingThread() { Finish(); }
  bool Acquired() const { return acquired_; }
  std::uint32_t Id() const { return id_; }
  // Lets the holder release; answers whether its release succeeded.
  bool Finish() {
    release_ = true;
    // A second call, such as the destructor's after a test's own, finds nothing to join and
    // returns the same result.
    if (thread_.joinable()) thread_.join();
    return released_;
  }

 private:
  std::atomic<bool> ready_{false};
  std::atomic<bool> release_{false};
  std::atomic<bool> acquired_{false};
  std::atomic<bool> released_{false};
  std::atomic<std::uint32_t> id_{0};
  // Declared last because members are initialized in declaration order: the thread uses the flags
  // above as soon as it starts.
  std::thread thread_;
};

TEST(TimedProcessMutexThreadsTest, AnAcquisitionGivesUpAfterTheTimeOut) {
  TimedProcessMutex lock(500, nullptr, false);
  HoldingThread holder(lock);
  ASSERT_TRUE(holder.Acquired());
  const auto start = Clock::now();
  EXPECT_FALSE(lock.Acquire());
  const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
  EXPECT_GE(waited.count(), 500);
  // The extra second allows for a slow scheduler while still catching a wait that runs on.
  EXPECT_LT(waited.count(), 1500);
  // The failed attempt must not have replaced the recorded owner.
  EXPECT_EQ(lock.Owner(), holder.Id());
  EXPECT_TRUE(holder.Finish());
  EXPECT_TRUE(lock.Acquire());
  EXPECT_TRUE(lock.Release());
}

TEST(TimedProcessMutexThreadsTest, AThreadThatDoesNotHoldTheLockCannotReleaseIt) {
  TimedProcessMutex lock(100, nullptr, false);
  HoldingThread holder(lock);
  ASSERT_TRUE(holder.Acquired());
  EXPECT_FALSE(lock.Release());
  // The holder still has it.
  EXPECT_FALSE(lock.Acquire());
  EXPECT_TRUE(holder.Finish());
}

TEST(TimedProcessMutexThreadsTest, AfterAHandOverOnlyTheNewHolderReleases) {
  TimedProcessMutex lock(500, nullptr, false);
  std::uint32_t firstId = 0;
  std::thread first([&] {
    ASSERT_TRUE(lock.Acquire());
    ASSERT_TRUE(lock.Release());
    firstId = platform::ThreadId();
  });
  first.join();
  HoldingThread second(lock);
  ASSERT_TRUE(second.Acquired());
  // Asked from a third thread, which has never acquired the lock, while the second still holds it.
  std::thread again([&] { EXPECT_FALSE(lock.Release()); });
  again.join();
  EXPECT_NE(lock.Owner(), firstId);
  EXPECT_TRUE(second.Finish());
}

TEST(TimedProcessMutexThreadsTest, AWaiterGetsTheLockWhenItIsReleasedInTime) {
  TimedProcessMutex lock(2000, nullptr, false);
  HoldingThread holder(lock);
  ASSERT_TRUE(holder.Acquired());
  std::atomic<bool> got{false};
  std::thread waiter([&] {
    got = lock.Acquire();
    if (got) lock.Release();
  });
  // Gives the waiter time to start waiting, well inside its 2000 ms time-out.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_TRUE(holder.Finish());
  waiter.join();
  EXPECT_TRUE(got);
}

}  // namespace
