// The locks of the shared modules used from several threads at once, as
// their other clients use them: the hook wrappers run one underlying
// routine at a time, and clearing the share cache frees each record once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plenzor/modules/load_steps.h"
#include "plenzor/modules/product_key.h"
#include "plenzor/modules/shared_services.h"
#include "testing/environment.h"
#include "testing/threads.h"

namespace plenzor::shared {
namespace {

std::vector<LoadStep> ThreadsLoadSteps() { return {SharedModuleSteps().begin(), SharedModuleSteps().end()}; }

class LoadedForThreads : public ::testing::Test {
 protected:
  void SetUp() override { RunLoadSteps(ThreadsLoadSteps(), "C:\\Apps\\host.exe"); }
  void TearDown() override { RunUnloadSteps(); }
  testkit::IsolatedSystem system_;
};

// The underlying routines keep a plain count: only the wrappers' lock keeps
// it whole.
int hookCalls = 0;
std::int32_t CountedTwice(std::int32_t v) {
  ++hookCalls;
  return 2 * v;
}
std::int32_t CountedSquare(std::int32_t v) {
  ++hookCalls;
  return v * v;
}
std::int32_t CountedSum(std::int32_t a, std::int32_t b) {
  ++hookCalls;
  return a + b;
}

constexpr int kHookRounds = 200;

std::vector<std::int32_t> HookRounds(int thread) {
  std::vector<std::int32_t> answers;
  for (int round = 0; round < kHookRounds; ++round) {
    answers.push_back(CallHook1(thread + round));
    answers.push_back(CallHook2(round));
    answers.push_back(CallHook3(thread, round));
  }
  return answers;
}

using SharedServicesThreads = LoadedForThreads;

TEST_F(SharedServicesThreads, HookWrappersRunOneRoutineAtATime) {
  SetHookRoutines(CountedTwice, CountedSquare, CountedSum);
  constexpr int kThreads = 6;
  std::vector<std::vector<std::int32_t>> alone;
  for (int t = 0; t < kThreads; ++t) alone.push_back(HookRounds(t));
  ASSERT_EQ(alone[2][0], 4);
  ASSERT_EQ(alone[2][5], 3);
  hookCalls = 0;
  EXPECT_EQ(testkit::OnThreads(kThreads, HookRounds), alone);
  EXPECT_EQ(hookCalls, kThreads * kHookRounds * 3);
  SetHookRoutines(nullptr, nullptr, nullptr);
}

using ProductKeyThreads = LoadedForThreads;

TEST_F(ProductKeyThreads, ClearingTheShareCacheOnManyThreadsFreesEachRecordOnce) {
  TUNCINfo* cache = UncInfo();
  ASSERT_NE(cache, nullptr);
  constexpr int kShares = 50;
  for (int i = 0; i < kShares; ++i) {
    auto* share = new TShareInfo;
    share->fields[0] = "\\\\server\\share" + std::to_string(i);
    cache->Shares()->Add("share" + std::to_string(i), share);
  }
  const std::vector<int> counts = testkit::OnThreads(6, [cache](int) {
    for (int round = 0; round < 5; ++round) cache->ClearShares();
    return cache->Shares()->Count();
  });
  EXPECT_EQ(counts, std::vector<int>(6, kShares));  // the entries stay, as after one clear alone
  for (int i = 0; i < kShares; ++i) EXPECT_EQ(cache->Shares()->Objects(i), nullptr) << i;
}

}  // namespace
}  // namespace plenzor::shared
