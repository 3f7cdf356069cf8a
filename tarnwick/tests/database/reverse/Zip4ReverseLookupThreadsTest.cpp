// Two lookup interfaces' walkers on two threads over one open directory:
// each gets its own records and status codes, and one going away leaves
// the other's lookups (and the state-of-prefix table they read) intact.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

#include "database/open/ams_database.h"
#include "database/reverse/zip4_reverse_lookup.h"
#include "directory_fixture.h"
#include "directory_samples.h"
#include "lookup/lookup_options.h"
#include "reverse_lookup_samples.h"

namespace tarnwicktest {
namespace {

constexpr int kWalkerRounds = 150;

struct Expected {
  std::uint32_t addOn;
  std::uint8_t status;
  std::size_t records;
};

// Lookups on one walker; the count of answers that differ from one
// thread's own.
int Walk(AmsDatabase& engine, const Expected (&cycle)[2], int rounds) {
  int wrong = 0;
  Zip4ReverseLookup& walker = *engine.ReverseLookup();
  for (int i = 0; i < rounds; ++i) {
    const Expected& e = cycle[i % 2];
    walker.Lookup(Zip4Of(e.addOn), false);
    const std::uint8_t status = walker.StatusCode();
    const std::size_t records = walker.GetResults().size();
    if (status != e.status || records != e.records || walker.StatusCode() != e.status) ++wrong;
    if (Zip4DetailRecord::StateOfPrefix(152) != 43) ++wrong;
  }
  return wrong;
}

TEST(Zip4ReverseLookupThreadsTest, TwoInterfacesOnTwoThreadsKeepTheirOwnStatusCodes) {
  DirectoryStateScope scope;
  lookupOptions.Set(Option::kReverseLookup, 1);
  Zip4DetailRecord::CloseNameFiles();
  const testkit::WrittenDirectory written = testkit::DirectoryWriter(ReverseLookupDirectory()).Write(scope.Work().Join("dir"));
  AmsDatabase database(SettingsFor(written));
  database.WaitForLoader();
  ASSERT_EQ(DatabaseStatus.load(), kStatusOpen) << DatabaseErrorText;

  const Expected first[2] = {{1236, kReverseLookupBareHighrise, 1}, {1235, kReverseLookupOne, 1}};
  const Expected second[2] = {{1111, kReverseLookupNoEntry, 1}, {1234, kReverseLookupSeveral, 3}};
  std::atomic<bool> secondGone{false};
  std::atomic<int> firstWrong{0}, secondWrong{0}, afterWrong{0};
  std::thread a([&] {
    AmsDatabase engine(nullptr);
    firstWrong = Walk(engine, first, kWalkerRounds);
    while (!secondGone.load()) std::this_thread::yield();
    afterWrong = Walk(engine, first, kWalkerRounds / 3);
  });
  std::thread b([&] {
    {
      AmsDatabase engine(nullptr);
      secondWrong = Walk(engine, second, kWalkerRounds);
    }
    secondGone = true;
  });
  a.join();
  b.join();
  EXPECT_EQ(firstWrong.load(), 0);
  EXPECT_EQ(secondWrong.load(), 0);
  EXPECT_EQ(afterWrong.load(), 0);
  database.Close();
  EXPECT_EQ(Zip4DetailRecord::StateOfPrefix(152), -1);  // freed with the directory
}

}  // namespace
}  // namespace tarnwicktest
