// The two lookup statistics subjects: what each report counts, when it
// notifies, and counting from many threads at once.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "lookup/lookup_statistics.h"

namespace {

struct CountingObserver : OBSERVER {
  void Update(SUBJECT* /*subject*/) override { updates.fetch_add(1); }
  // Atomic because the threads test has eight threads notifying the same observer; the subject
  // passed to Update is ignored.
  std::atomic<int> updates{0};
};

std::vector<std::int32_t> StatisticsCounters(const vqm::TotalSortStatistics& s) {
  // The order here is the column order of the expected counters in the table below, so the two
  // must change together.
  return {s.lookups, s.zipCoded, s.zipOnly, s.zip4NoDeliveryPoint, s.zip4WithDeliveryPoint, s.notCoded};
}

std::vector<std::int32_t> StatisticsCounters(const vqm::DetailedLookupStatistics& s) {
  // The twelve columns of the detailed table follow this order, in which typeF37 comes before
  // typeG35.
  return {s.lookups, s.flaggedA, s.typeP,   s.typeR20, s.typeR36, s.typeF37,
          s.typeG35, s.typeS17,  s.typeH32, s.typeH49, s.typeF57, s.flaggedB};
}

TEST(LookupStatisticsTest, TotalSortCountsHowFarALookupWasCoded) {
  const struct {
    std::string name;
    std::int32_t zip, addOn, point;
    bool uncoded;
    std::vector<std::int32_t> counters;
  } cases[] = {
      {"no zip", 0, 0, -1, true, {1, 0, 0, 0, 0, 1}},
      {"no zip, not counted", 0, 0, -1, false, {1, 0, 0, 0, 0, 0}},
      {"zip only", 12345, 0, -1, true, {1, 1, 1, 0, 0, 0}},
      {"add-on without point", 12345, 1234, -1, true, {1, 1, 0, 1, 0, 0}},
      {"add-on with point", 12345, 1234, 0, true, {1, 1, 0, 0, 1, 0}},
  };
  // A lookup lands in one class at most. Zip 12345 with add-on 1234 and point 0 raises lookups,
  // zipCoded and zip4WithDeliveryPoint. With zip 0, notCoded rises only if the last argument is
  // true, yet the observer is still told once.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    vqm::TotalSortStatistics statistics;
    CountingObserver observer;
    statistics.Attach(&observer);
    statistics.Count(c.zip, c.addOn, c.point, c.uncoded);
    EXPECT_EQ(StatisticsCounters(statistics), c.counters);
    EXPECT_EQ(observer.updates, 1);
    // The observer is declared after the statistics and so destroyed first; detaching it keeps the
    // subject from holding a pointer to a dead object.
    statistics.Detach(&observer);
  }
}

TEST(LookupStatisticsTest, DetailedCountsCodedLookupsByRecordType) {
  const struct {
    std::string name;
    bool a, addOn, b;
    std::int32_t type;
    std::vector<std::int32_t> counters;
    int notified;
  } cases[] = {
      {"indicator a", true, false, true, 48, {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 1},
      {"no add-on", false, false, true, 48, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},
      {"indicator b", false, true, true, 48, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, 1},
      {"P", false, true, false, 48, {1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 1},
      {"R20", false, true, false, 20, {1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}, 1},
      {"R36", false, true, false, 36, {1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}, 1},
      {"F37", false, true, false, 37, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0}, 1},
      {"G35", false, true, false, 35, {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0}, 1},
      {"S17", false, true, false, 17, {1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0}, 1},
      {"H32", false, true, false, 32, {1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}, 1},
      {"H33", false, true, false, 33, {1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}, 1},
      {"H34", false, true, false, 34, {1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}, 1},
      {"H49", false, true, false, 49, {1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0}, 1},
      {"H50", false, true, false, 50, {1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0}, 1},
      {"F57", false, true, false, 57, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}, 1},
      {"F58", false, true, false, 58, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}, 1},
      {"S1", false, true, false, 1, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},
  };
  // The rows fix the order of the decisions: indicator a wins over b, b counts only with an
  // add-on, and the type matters only when neither is set. Types 32 to 34 share one counter, as do
  // 49 and 50, and 57 and 58. Type 1 has none, so only lookups rises.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    vqm::DetailedLookupStatistics statistics;
    CountingObserver observer;
    statistics.Attach(&observer);
    // Count returns 1 when it notified and 0 when it did not; lookups goes up in both cases.
    EXPECT_EQ(statistics.Count(c.a, c.addOn, c.b, c.type), c.notified);
    EXPECT_EQ(StatisticsCounters(statistics), c.counters);
    EXPECT_EQ(observer.updates, c.notified);
    statistics.Detach(&observer);
  }
}

TEST(LookupStatisticsThreadsTest, EightThreadsCountEveryReport) {
  constexpr int kThreads = 8;
  constexpr int kReports = 2000;
  vqm::TotalSortStatistics total;
  vqm::DetailedLookupStatistics detailed;
  CountingObserver totalObserver;
  CountingObserver detailedObserver;
  total.Attach(&totalObserver);
  detailed.Attach(&detailedObserver);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&total, &detailed] {
      for (int i = 0; i < kReports; ++i) {
        // The remainder of i by 4 picks the class: 0 has no zip, 1 has add-on and point, 2 has the
        // zip only because its add-on is 0, and 3 has an add-on without a point. Since 2000
        // divides by 4, each class gets 500 reports per thread, 4000 in all.
        total.Count(i % 4 == 0 ? 0 : 12345, i % 2, i % 4 == 3 ? -1 : 7, true);
        // Only odd i carry an add-on and reach the type: 48 for multiples of 3, otherwise 33,
        // which goes to typeH32.
        detailed.Count(false, i % 2 == 1, false, i % 3 == 0 ? 48 : 33);
      }
    });
  }
  // The threads use the statistics by reference, so they must be finished before the counters are
  // read and the subjects go out of scope.
  for (auto& thread : threads) thread.join();
  const int all = kThreads * kReports;
  EXPECT_EQ(total.lookups, all);
  EXPECT_EQ(total.notCoded, all / 4);
  EXPECT_EQ(total.zipCoded, all - all / 4);
  EXPECT_EQ(total.zipOnly, all / 4);
  EXPECT_EQ(total.zip4NoDeliveryPoint, all / 4);
  EXPECT_EQ(total.zip4WithDeliveryPoint, all / 4);
  EXPECT_EQ(totalObserver.updates, all);
  int typeP = 0;
  int typeH = 0;
  for (int i = 0; i < kReports; ++i) {
    // The conditional yields the variable itself, so the sum goes to one of the two. Of 1000 odd
    // numbers 333 are multiples of 3, which gives 2664 for P and 5336 for H.
    if (i % 2 == 1) (i % 3 == 0 ? typeP : typeH) += kThreads;
  }
  EXPECT_EQ(detailed.lookups, all);
  EXPECT_EQ(detailed.typeP, typeP);
  EXPECT_EQ(detailed.typeH32, typeH);
  EXPECT_EQ(detailedObserver.updates, typeP + typeH);
  total.Detach(&totalObserver);
  detailed.Detach(&detailedObserver);
}

}  // namespace
