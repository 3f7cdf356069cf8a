// The opened mark and the last error belong to the host thread that made
// the call; the engine objects are shared by all threads.
#include <gtest/gtest.h>

#include <thread>

#include "quorbit_test_support.h"

namespace quorbittest {
namespace {

using AddressRecordFn = int(ADDR_REC*, const char*);

TEST(ThreadState, EachThreadSeesOnlyItsOwnMarkAndError) {
  BridgeScenario bridge(Files());
  auto adrgetByZip = bridge.Export<AddressRecordFn>("z4adrgetByZip");

  // A failing opening on one thread leaves another thread's error alone.
  bridge.ScriptTolvane("refuse=7300");
  std::thread failing([&] { EXPECT_EQ(Open(bridge, OpenBlock('0').Address("/d")), 1); });
  failing.join();
  EXPECT_EQ(LastError(bridge).iErrorCode, 0);

  // The thread that opens is marked opened; one that then finds the bridge
  // open is not.
  bridge.ScriptTolvane("refuse=");
  std::thread opening([&] {
    EXPECT_EQ(Open(bridge, OpenBlock('0').Address("/d")), 0);
    EXPECT_EQ(adrgetByZip(nullptr, "12345"), 0);
  });
  opening.join();
  EXPECT_EQ(adrgetByZip(nullptr, "12345"), 2);
  EXPECT_EQ(Open(bridge, OpenBlock('0').Address("/d")), -1);
  EXPECT_EQ(adrgetByZip(nullptr, "12345"), 2);
}

TEST(ThreadState, ConcurrentOpeningsMakeEachObjectOnce) {
  BridgeScenario bridge(Files());
  int results[4] = {};
  std::thread threads[4];
  for (int i = 0; i < 4; ++i) {
    threads[i] = std::thread([&, i] { results[i] = Open(bridge, OpenBlock('0').Address("/d")); });
  }
  for (std::thread& thread : threads) thread.join();
  int opened = 0;
  for (int result : results) {
    EXPECT_TRUE(result == 0 || result == -1) << result;
    opened += result == 0;
  }
  EXPECT_EQ(opened, 1);
  int batches = 0;
  for (const std::string& call : CallsWith(bridge.TolvaneCalls(), " made from ")) {
    batches += call.find("batch#") != std::string::npos;
  }
  EXPECT_EQ(batches, 2);
}

}  // namespace
}  // namespace quorbittest
