// SuiteLink lookups on many threads at once over the shared data, each
// with its own lookup object (a user of the data) and its own table reader.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "addons/suitelink/preload_data.h"
#include "addons/suitelink/suitelink_lookup.h"
#include "addons/suitelink/suitelink_query.h"
#include "addons/suitelink/word_lists.h"
#include "deferred_blocks.h"
#include "result/addons/suitelink_detail.h"
#include "suitelink_fixture.h"

namespace {

// The parameter becomes the value of kSuiteLinkFromDisk, so one test body covers the tables held
// in memory and the tables read from disk.
class SuiteLinkThreadsTest : public suitelinktest::SuiteLinkFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(SuiteLinkThreadsTest, EightThreadsLookUpTheirFirmsAtOnce) {
  constexpr int kThreads = 8;
  constexpr int kFirms = 40;
  const std::uint64_t address = testkit::SuiteLinkAddressValue("581029013", "12");
  testkit::SuiteLinkData data;
  data.packed = true;
  data.lcd = {{581020001, 1}, {581020002, 2}, {581020003, 3}};
  data.normalLines = {testkit::SuiteLinkNormalLine("INCORPORATED", "INC")};
  data.noiseLines = {"THE"};
  // All forty firms share one address value, so a lookup can tell them apart by name alone: FIRM7
  // INC has to answer with suite 107.
  for (int i = 0; i < kFirms; ++i)
    data.suites.push_back({address, "FIRM" + std::to_string(i) + " INC", "STE", std::to_string(100 + i), -1});
  lookupOptions.Set(Option::kSuiteLinkFromDisk, GetParam() ? 1 : 0);
  Install(data);
  // This extra user lives through all the threads, so the user count can't fall to zero between
  // two rounds and drop the shared data.
  auto held = std::make_unique<slk::PreloadData>();
  tarnwicktest::FillDeferredBlocks();
  ASSERT_TRUE(held->Ok());
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < 20; ++round) {
        // Thread t takes 20 firms in a row from 7t modulo 40: thread 0 asks for 0 to 19, thread 1
        // for 7 to 26, so threads overlap on the same firms.
        const int i = (t * 7 + round) % kFirms;
        SuiteLinkLookup lookup;
        SuiteLinkDetail query;
        SetSuiteLinkQueryZip4(query, "581029013");
        SetSuiteLinkQueryPrimary(query, "12");
        lookup.Lookup(query, "The Firm" + std::to_string(i) + " Incorporated");
        // Suites run from 100 to 139, so three characters hold the whole number.
        const std::string number(query.unitNumber.data(), 3);
        if (query.matched != 1 || number != std::to_string(100 + i)) ++wrong;
      }
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_EQ(slk::PreloadData::Users(), 1);
  held.reset();
  EXPECT_EQ(slk::PreloadData::Users(), 0);
  EXPECT_TRUE(SuiteLinkNormalWords.empty());
}

INSTANTIATE_TEST_SUITE_P(Tables, SuiteLinkThreadsTest, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "OnDisk" : "InMemory"); });

}  // namespace
