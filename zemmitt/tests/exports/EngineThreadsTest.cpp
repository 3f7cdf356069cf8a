// The frame exports called from many threads without a lock of the host:
// every call waits for the one running, so the state stays consistent, and
// z4abort from other threads during open and close only leaves its flag.
// These cases also run under ThreadSanitizer (tools/check).
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "data/address_file.h"
#include "data/keys.h"
#include "engine_test_data.h"
#include "fresh_library.h"
#include "lookup/engine_state.h"
#include "scan/record_scan.h"
#include "support/config.h"
#include "support/strutil.h"
#include "testing/ams_dataset.h"
#include "testing/tempdir.h"
#include "z4/z4.h"

namespace zemmitt {
namespace {

class EngineThreads : public ::testing::Test {
 protected:
  enginetest::FreshLibrary fresh_;

  EngineThreads() : settings_(testkit::WriteAmsDataSet(dir_, "data", enginetest::SampleDataSet())) {}
  void TearDown() override { z4remove(); }

  testkit::TempDir dir_;
  testkit::AmsSettings settings_;
};

TEST_F(EngineThreads, EightThreadsOpenAndCloseWithoutAHostLock) {
  constexpr int kThreads = 8;
  constexpr int kRounds = 40;
  std::atomic<int> unexpected{0};
  std::atomic<int> opened{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      Z4OPEN_PARM parm = enginetest::OpenBlock(settings_);
      for (int i = 0; i < kRounds; ++i) {
        switch ((t + i) % 5) {
          case 0: {
            const int r = z4opencfg(&parm);
            if (r == 0) ++opened;
            if (r != 0 && r != -1) ++unexpected;
            break;
          }
          case 1: {
            const int r = z4open();
            if (r != 0 && r != -1 && r != 1) ++unexpected;
            break;
          }
          case 2:
            if (const int r = z4close(); r != 0 && r != 1) ++unexpected;
            break;
          case 3: {
            Z4_ERROR e;
            const int code = z4geterror(&e);
            if (code != e.iErrorCode) ++unexpected;
            break;
          }
          default: {
            Z4_ENV env;
            if (z4getenv(&env) != 0) ++unexpected;
            break;
          }
        }
      }
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(unexpected.load(), 0);
  EXPECT_GT(opened.load(), 0);
  const int count = engine_state().open_count;
  EXPECT_TRUE(count == 0 || count == 1) << count;

  // The engine still opens and closes as it should.
  z4remove();
  z4close();
  EXPECT_EQ(engine_state().open_count, 0);
  Z4OPEN_PARM parm = enginetest::OpenBlock(settings_);
  ASSERT_EQ(z4opencfg(&parm), 0);
  Z4_ERROR e;
  EXPECT_EQ(z4geterror(&e), 0);
  EXPECT_EQ(z4close(), 0);
  EXPECT_EQ(z4close(), 1);
}

TEST_F(EngineThreads, AbortFromOtherThreadsDuringOpenAndClose) {
  std::atomic<bool> stop{false};
  std::vector<std::thread> aborters;
  for (int t = 0; t < 3; ++t) {
    aborters.emplace_back([&stop] {
      while (!stop.load()) {
        EXPECT_EQ(z4abort(), 0);
        EXPECT_EQ(z4abortSTD(), 0);
        std::this_thread::yield();
      }
    });
  }
  Z4OPEN_PARM parm = enginetest::OpenBlock(settings_);
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(z4opencfg(&parm), 0);
    EXPECT_EQ(z4close(), 0);
  }
  stop = true;
  for (std::thread& t : aborters) t.join();
  // The flag stays pending for the next inquiry, which takes it once.
  EXPECT_TRUE(engine_abort_pending());
  EXPECT_TRUE(engine_take_abort());
  EXPECT_FALSE(engine_take_abort());
}


// z4abort from a second thread during a long scan: the scan ends at the
// next record with result 21 and an empty response stack.
TEST_F(EngineThreads, AbortFromAnotherThreadEndsALongScan) {
  testkit::AmsDataSet set = enginetest::SampleDataSet();
  set.addresses.clear();
  std::uint8_t key[4];
  name_key("MAIN", key);
  for (int i = 0; i < 20000; ++i) {
    testkit::AmsAddressRecord r = enginetest::StreetRecord(0, 0);
    std::copy(key, key + 4, r.streetKey.begin());
    r.streetName = "MAIN";
    r.primaryLow = std::to_string(2 * i + 2);
    r.primaryHigh = r.primaryLow;
    set.addresses.push_back(r);
  }
  for (const auto& [name, folder] : testkit::WriteAmsDataSet(dir_, "scan", set)) {
    config_set(name.c_str(), -1, folder.c_str(), -1);
  }
  ASSERT_EQ(address_file_op('O', nullptr, nullptr), 0);
  auto parsed = std::make_unique<PARSED_ADDR>();
  auto match = std::make_unique<MATCH_CTX>();
  auto slots = std::make_unique<CANDIDATE_REC[]>(CANDIDATE_SLOTS);
  auto stack = std::make_unique<STACK_ENTRY[]>(RESPONSE_STACK_SIZE);
  bounded_copy(parsed->ppnam, "MAIN", sizeof parsed->ppnam);
  name_key(parsed->ppnam, parsed->namekey);
  parsed->have = 0x40;  // a street without number: the whole key range is read
  parsed->addon = -1;
  match->slots = slots.get();
  match->stack = stack.get();
  pack_bcd(match->finlist[0], 3, "171234", 6);
  match->nfinance = 1;
  std::atomic<bool> scanning{true};
  std::thread aborter([&scanning] {
    while (scanning.load()) engine_request_abort();
  });
  scan_address_records(parsed.get(), match.get());
  scanning.store(false);
  aborter.join();
  EXPECT_EQ(match->retcc, RESULT_NOT_FOUND);
  EXPECT_EQ(match->respn, 0);
  EXPECT_LT(match->nread, 20000);
  engine_take_abort();
  address_file_op('C', nullptr, nullptr);
}

}  // namespace
}  // namespace zemmitt
