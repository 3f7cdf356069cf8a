// Threads stepping the process-wide finance cursor at once: each step
// gives its caller a number of its own, and together they give every
// number after the first exactly once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <set>
#include <thread>
#include <vector>

#include "accessor_fixture.h"
#include "exports/record_walk.h"

namespace tarnwicktest {
namespace {

constexpr int kFinanceThreads = 8;
constexpr int kFinanceNumbers = 97;

// A city with one segment per finance number, 1000 to 1000 + kFinanceNumbers - 1.
testkit::DirectoryDescription ManyFinanceNumbersDirectory() {
  testkit::DirectoryDescription d;
  testkit::DirectoryCity city{.name = "PITTSBURGH", .zips = {15201}, .key = {1, 2, 3, 4}};
  for (int n = 0; n < kFinanceNumbers; ++n) city.segments.push_back({static_cast<std::uint32_t>(1000 + n), {15201}});
  d.states = {{"PA", {city}}};
  d.zips = {{.zip = 15201, .cities = {{0, 0, 0, 0}}}};
  return d;
}

TEST(FinanceCursorThreadsTest, ConcurrentNextStepsEachGetADistinctNumber) {
  const WrittenImages images(ManyFinanceNumbersDirectory());
  ASSERT_EQ(StepFinanceCursor(FinanceStep::kFirst), 1000);
  std::vector<std::vector<std::int32_t>> taken(kFinanceThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kFinanceThreads; ++t) {
    threads.emplace_back([&taken, t] {
      while (const std::optional<std::int32_t> number = StepFinanceCursor(FinanceStep::kNext))
        taken[static_cast<std::size_t>(t)].push_back(*number);
    });
  }
  for (std::thread& thread : threads) thread.join();
  std::vector<std::int32_t> all;
  for (const auto& numbers : taken) {
    EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end()));
    all.insert(all.end(), numbers.begin(), numbers.end());
  }
  std::sort(all.begin(), all.end());
  std::vector<std::int32_t> expected;
  for (int n = 1; n < kFinanceNumbers; ++n) expected.push_back(1000 + n);
  EXPECT_EQ(all, expected);
}

}  // namespace
}  // namespace tarnwicktest
