// The frame exports called from many threads without a lock of the host:
// every call waits for the one running, so the state stays consistent, and
// z4abort from other threads during open and close only leaves its flag.
// These cases also run under ThreadSanitizer (tools/check).
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

#include "app/engine_state.h"
#include "engine_test_data.h"
#include "testing/ams_dataset.h"
#include "testing/tempdir.h"
#include "z4/z4.h"

namespace zemmitt {
namespace {

class EngineThreads : public ::testing::Test {
 protected:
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

}  // namespace
}  // namespace zemmitt
