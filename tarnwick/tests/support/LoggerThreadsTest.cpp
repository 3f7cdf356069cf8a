// Loggers on many threads at once: each thread's call sites ask while other
// threads make loggers, which raises the shared generation.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "log_server_port.h"
#include "support/log.h"
#include "testing/threads.h"

namespace {

TEST(LoggerThreadsTest, LoggersOnManyThreadsShareTheGeneration) {
  tarnwicktest::RefusingLogServer server;
  const auto answers = testkit::OnThreads(8, [](int index) {
    bool ready = false;
    dxl::Log own(ready, dxl::kLogConfigurationName);
    int enabled = 0;
    for (int i = 0; i < 200; ++i) {
      if (own.IsEnabled("void __thiscall threads::Site::Ask(int)")) ++enabled;
      if (i % 40 == index % 40) {
        bool anotherReady = false;
        const auto another = std::make_unique<dxl::Log>(anotherReady, dxl::kLogConfigurationName);
        if (!anotherReady) return -1;
      }
    }
    return ready ? enabled : -1;
  });
  // No configuration in the working folder: nothing is enabled.
  for (const int enabled : answers) EXPECT_EQ(enabled, 0);
}

}  // namespace
