/*
 * Runs two browsing engines at once on two threads and checks that they never hand out the same
 * key or serial and that each one's sorting stays whole. Each thread fills item lists, drains them
 * through its own query's results and writes only to its own EngineRun. The test reads both runs
 * after the joins, so they need no lock.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ResultItems.h"
#include "addressbrowsing/BrowsingOutput.h"
#include "addressbrowsing/ZipQuery.h"
#include "addressbrowsing/ZipQueryResults.h"

namespace {

namespace AB = AddressBrowsing;
using result_items::Item;

// One engine's work: items made, lists built and sorted, answers made.
struct EngineRun {
  // Gains 61 keys a round, 60 children and their top item, so 2440 in 40 rounds.
  std::vector<int> keys;
  std::vector<int> serials;
  bool everySortComplete = true;
  bool everySortOrdered = true;
};

void RunEngine(int seed, EngineRun& run) {
  auto query = std::make_shared<AB::CZipQuery>(nullptr);
  auto& results = *query->GetResults();
  for (int round = 0; round < 40; ++round) {
    auto top = Item("top");
    for (int i = 0; i < 60; ++i) {
      // 37 and 97 share no factor, so a round's 60 texts all differ and arrive unsorted: seed 1,
      // round 0 starts 11, 48, 85, 25.
      auto child = Item(std::to_string((i * 37 + seed * 11 + round) % 97));
      run.keys.push_back(child->GetKey());
      top->children.push_back(child);
    }
    run.keys.push_back(top->GetKey());
    results.m_topItem = top;
    results.m_filledBySearch = true;
    results.Build(*query);
    std::vector<std::string> texts;
    while (results.HasNext()) texts.push_back(results.Next()->GetText(*query).str());
    if (texts.size() != 60) run.everySortComplete = false;
    if (!std::is_sorted(texts.begin(), texts.end(), [](const std::string& a, const std::string& b) {
          return AB::CZipQueryResults::IsTextLess(a, b);
        }))
      run.everySortOrdered = false;
    AB::CAddressBrowsingAnswer answer;
    run.serials.push_back(answer.m_serial);
    AB::CAddressBrowsingAnswer copy(answer);
    run.serials.push_back(copy.m_serial);
  }
}

TEST(BrowseThreadsTest, TwoEnginesOnTwoThreadsKeepKeysSerialsAndSortsApart) {
  EngineRun first;
  EngineRun second;
  std::thread a(RunEngine, 1, std::ref(first));
  std::thread b(RunEngine, 2, std::ref(second));
  a.join();
  b.join();
  EXPECT_TRUE(first.everySortComplete && second.everySortComplete);
  EXPECT_TRUE(first.everySortOrdered && second.everySortOrdered);
  std::set<int> keys(first.keys.begin(), first.keys.end());
  keys.insert(second.keys.begin(), second.keys.end());
  // A set drops repeats, so the sizes match only if no key occurs twice, within a run or across
  // both.
  EXPECT_EQ(keys.size(), first.keys.size() + second.keys.size());
  std::set<int> serials(first.serials.begin(), first.serials.end());
  serials.insert(second.serials.begin(), second.serials.end());
  EXPECT_EQ(serials.size(), first.serials.size() + second.serials.size());
  EXPECT_GE(*serials.begin(), 12);
}

}  // namespace
