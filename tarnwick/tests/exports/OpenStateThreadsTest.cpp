// The process-wide state under concurrent calls: the close waits for the
// inquiries that run, one interface serves one call at a time, the pool
// never lends an interface twice, and sequence numbers are never repeated.
#include <gtest/gtest.h>

#include "tarnwick/tarnwick.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "exports/open_state.h"
#include "lookup/address_lookup_interface.h"

namespace {

// Gives the other thread time to go wrong, for instance by returning early. Correct code passes
// however the threads are scheduled, because the order is checked through flags.
constexpr auto kSettle = std::chrono::milliseconds(100);

TEST(OpenStateThreadsTest, TheCloseReturnsOnlyAfterTheRunningInquiry) {
  SetLibraryClosed(false);
  std::atomic<bool> inquiryEnded{false};
  std::atomic<bool> closeReturned{false};
  std::atomic<bool> endedBeforeClose{false};
  ASSERT_TRUE(BeginInquiry());
  std::thread closer([&] {
    EXPECT_EQ(z4close(), 0);
    // Read straight after the close returns, so it is true only if the inquiry had been marked as
    // ended by then.
    endedBeforeClose.store(inquiryEnded.load());
    closeReturned.store(true);
  });
  // The close has shut the gate and waits.
  while (!LibraryClosed()) std::this_thread::yield();
  // A refused begin is not counted, so the single EndInquiry below still balances the first begin.
  EXPECT_FALSE(BeginInquiry());
  std::this_thread::sleep_for(kSettle);
  EXPECT_FALSE(closeReturned.load());
  // Set before EndInquiry; the other way round, the closer could wake and read false although the
  // close had waited.
  inquiryEnded.store(true);
  EndInquiry();
  closer.join();
  EXPECT_TRUE(closeReturned.load());
  EXPECT_TRUE(endedBeforeClose.load());
  SetLibraryClosed(false);
}

TEST(OpenStateThreadsTest, TheUnloadCloseNeverWaitsForAnInquiry) {
  SetLibraryClosed(false);
  ASSERT_TRUE(BeginInquiry());
  // The inquiry is held by this same thread, so a close that waited here would never return. It
  // answers false and leaves the gate open.
  EXPECT_FALSE(CloseLibraryAtUnload());
  EXPECT_FALSE(LibraryClosed());
  EndInquiry();
  EXPECT_TRUE(CloseLibraryAtUnload());
  EXPECT_TRUE(LibraryClosed());
  SetLibraryClosed(false);
}

TEST(OpenStateThreadsTest, WithOneInterfaceTheSecondCallWaitsForTheFirst) {
  BuildLookupInterfaces(1);
  vqm::AddressLookupInterface* first = AcquireLookupInterface(nullptr);
  ASSERT_NE(first, nullptr);
  std::atomic<bool> released{false};
  std::atomic<bool> secondSawRelease{false};
  std::thread second([&] {
    vqm::AddressLookupInterface* lookup = AcquireLookupInterface(nullptr);
    secondSawRelease.store(released.load());
    EXPECT_EQ(lookup, first);
    ReleaseLookupInterface(lookup);
  });
  std::this_thread::sleep_for(kSettle);
  // Stored before the release, so whoever gets the interface next must see true.
  released.store(true);
  ReleaseLookupInterface(first);
  second.join();
  EXPECT_TRUE(secondSawRelease.load());
  ReleaseLookupInterfaces();
}

TEST(OpenStateThreadsTest, ThePoolNeverLendsAnInterfaceTwiceAtOnce) {
  constexpr int kInterfaces = 3;
  constexpr int kThreads = 8;
  constexpr int kRounds = 200;
  BuildLookupInterfaces(kInterfaces);
  std::mutex seen;
  std::map<vqm::AddressLookupInterface*, int> holders;
  std::atomic<int> twice{0};
  std::atomic<int> none{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      // Even threads start with slot 0 and odd ones with -1, and both kinds compete for the same
      // three interfaces. The slot outlives the round, so a value written by a lease carries into
      // the next.
      std::int32_t slot = t % 2 == 0 ? 0 : -1;
      for (int round = 0; round < kRounds; ++round) {
        const LookupInterfaceLease lease(&slot);
        if (lease.Get() == nullptr) {
          ++none;
          continue;
        }
        {
          // The inner block frees the mutex before the yield, so that leases of several threads
          // can overlap.
          const std::lock_guard<std::mutex> hold(seen);
          if (++holders[lease.Get()] > 1) ++twice;
        }
        std::this_thread::yield();
        const std::lock_guard<std::mutex> hold(seen);
        // Lowered while the lease is still held: locals are destroyed in reverse order, the lock
        // first and the lease last. The next holder therefore never finds a stale count.
        --holders[lease.Get()];
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(twice.load(), 0);
  EXPECT_EQ(none.load(), 0);
  EXPECT_EQ(LookupPoolUnits(), kInterfaces);
  ReleaseLookupInterfaces();
}

TEST(OpenStateThreadsTest, SequenceNumbersAreNeverRepeated) {
  constexpr int kThreads = 8;
  constexpr int kNumbers = 1000;
  // Sized up front with one list per thread, so the threads append without a lock.
  std::vector<std::vector<std::uint32_t>> taken(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&taken, t] {
      for (int n = 0; n < kNumbers; ++n) taken[static_cast<std::size_t>(t)].push_back(NextInquirySequence());
    });
  }
  for (auto& thread : threads) thread.join();
  std::set<std::uint32_t> all;
  for (const auto& numbers : taken) all.insert(numbers.begin(), numbers.end());
  // The set drops duplicates, so one repeated number among the 8 * 1000 taken would leave fewer
  // than 8000.
  EXPECT_EQ(all.size(), static_cast<std::size_t>(kThreads * kNumbers));
}

}  // namespace
