// Objects kept one per thread: each thread its own, released when the
// thread ends or all at once by the owner, never twice.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include "platform/thread_slots.h"

namespace {

std::atomic<int> liveSlots{0};

struct CountedSlot {
  CountedSlot() { ++liveSlots; }
  ~CountedSlot() { --liveSlots; }
  CountedSlot(const CountedSlot&) = delete;
  CountedSlot& operator=(const CountedSlot&) = delete;
  int value = 0;
};

// Lets threads wait until the test lets them end.
class Gate {
 public:
  void Open() {
    std::lock_guard<std::mutex> hold(lock_);
    open_ = true;
    changed_.notify_all();
  }
  void Wait() {
    std::unique_lock<std::mutex> hold(lock_);
    changed_.wait(hold, [this] { return open_; });
  }

 private:
  std::mutex lock_;
  std::condition_variable changed_;
  bool open_ = false;
};

TEST(ThreadSlots, EachThreadKeepsItsOwnObjectUntilItEnds) {
  liveSlots = 0;
  platform::ThreadSlots<CountedSlot> slots;
  slots.ForThisThread().value = 7;
  std::vector<int> seen(4, -1);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      CountedSlot& own = slots.ForThisThread();
      seen[t] = own.value;  // a new object, not the main thread's
      own.value = t + 100;
      if (&slots.ForThisThread() != &own || slots.ForThisThread().value != t + 100) seen[t] = -2;
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(seen, std::vector<int>(4, 0));
  // The ended threads' objects are gone; the main thread's stays.
  EXPECT_EQ(liveSlots.load(), 1);
  EXPECT_EQ(slots.ForThisThread().value, 7);
}

TEST(ThreadSlots, ReleasingAllTakesTheObjectsOfRunningThreadsOnce) {
  liveSlots = 0;
  Gate made;
  Gate end;
  std::atomic<int> ready{0};
  std::vector<std::thread> threads;
  {
    platform::ThreadSlots<CountedSlot> slots;
    for (int t = 0; t < 3; ++t) {
      threads.emplace_back([&] {
        slots.ForThisThread();
        if (++ready == 3) made.Open();
        end.Wait();
      });
    }
    made.Wait();
    EXPECT_EQ(liveSlots.load(), 3);
    slots.ReleaseAll();
    EXPECT_EQ(liveSlots.load(), 0);
    // No object is made once they are released.
    EXPECT_THROW(slots.ForThisThread(), std::bad_alloc);
    EXPECT_EQ(liveSlots.load(), 0);
  }
  // The threads end after the owner is gone: nothing is released again.
  end.Open();
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(liveSlots.load(), 0);
}

TEST(ThreadSlots, DestroyingTheOwnerReleasesEveryObject) {
  liveSlots = 0;
  Gate made;
  Gate end;
  std::thread thread;
  {
    platform::ThreadSlots<CountedSlot> slots;
    slots.ForThisThread();
    thread = std::thread([&] {
      slots.ForThisThread();
      made.Open();
      end.Wait();
    });
    made.Wait();
    EXPECT_EQ(liveSlots.load(), 2);
  }
  EXPECT_EQ(liveSlots.load(), 0);
  end.Open();
  thread.join();
  EXPECT_EQ(liveSlots.load(), 0);
}

// Threads end while their objects are released, by ReleaseAll or by the
// owner going: each object is released once, none is left, and no ending
// thread reads an entry that the release freed.
TEST(ThreadSlots, ThreadsEndWhileTheirObjectsAreReleased) {
  constexpr int kThreads = 12;
  constexpr int kRounds = 20;
  for (bool destroy : {false, true}) {
    for (int round = 0; round < kRounds; ++round) {
      SCOPED_TRACE(destroy ? "destroyed" : "released");
      liveSlots = 0;
      Gate made;
      Gate end;
      std::atomic<int> ready{0};
      auto slots = std::make_unique<platform::ThreadSlots<CountedSlot>>();
      std::vector<std::thread> threads;
      for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
          slots->ForThisThread().value = 1;
          if (++ready == kThreads) made.Open();
          end.Wait();
        });
      }
      made.Wait();
      ASSERT_EQ(liveSlots.load(), kThreads);
      end.Open();
      if (destroy) {
        slots.reset();
      } else {
        slots->ReleaseAll();
      }
      EXPECT_EQ(liveSlots.load(), 0);
      for (std::thread& thread : threads) thread.join();
      EXPECT_EQ(liveSlots.load(), 0);
    }
  }
}

}  // namespace
