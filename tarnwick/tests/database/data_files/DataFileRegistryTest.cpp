// The record library's file numbers resolved to paths: the NCOALink and
// LACSLink sets, each thread's choice of set, the registry's filling and
// clearing, and the named recursive lock that guards it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "database/data_files/data_file_registry.h"
#include "database/data_files/ncoalink_file_sets.h"
#include "ncla_files.h"
#include "support/named_lock.h"
#include "support/ncoalink_lock_name.h"
#include "testing/threads.h"

namespace {

using ncla::GetDataFilePath;

// Looks up file numbers under the set the calling thread has chosen and compares the paths. The
// first lookup on an empty registry files both sets, building the LACSLink paths from the folder
// set at that time; so a test sets the folder first, then chooses a set, then looks up. Clearing
// empties the registry and puts threads back on the NCOALink set. The later tests hold the named
// lock from one thread and from several, and let threads with different sets race for the first
// filling.
const std::string kNcoa = "L:\\NCOALinktest\\current\\";

// The registry and the folder outlive a single test, so they are reset on both sides of it:
// before, against what other tests left, and after, so that nothing is passed on.
class DataFileRegistryTest : public ::testing::Test {
 protected:
  DataFileRegistryTest() { tarnwicktest::ResetRecordLibrary(); }
  ~DataFileRegistryTest() override { tarnwicktest::ResetRecordLibrary(); }
};

TEST_F(DataFileRegistryTest, EachSetResolvesItsNumbers) {
  SetLacsLinkFolder("/data/lacs/");
  // An empty path means the set does not hold the number. NCOALink numbers from 100 are 100 + 10 *
  // letter + digit: 110 is b and 0, 359 is 100 + 250 + 9, so z and 9. From 400 on it is 400 +
  // letter, so 425 is z.
  const struct {
    std::uint32_t number;
    std::string ncoaLink;
    std::string lacsLink;
  } cases[] = {
      {1, kNcoa + "nam.dat", "/data/lacs/llk_nam.dat"},
      {3, kNcoa + "clk.hsb", ""},
      {6, kNcoa + "dph.hsa", "/data/lacs/llk.hsa"},
      {9, kNcoa + "x11", "/data/lacs/llk_x11"},
      {35, kNcoa + "clk.flt.3", ""},
      {36, "", "/data/lacs/llk_strname.txt"},
      {51, "", "/data/lacs/llk.hsl"},
      {100, kNcoa + "clk.a.hs0", ""},
      {101, kNcoa + "clk.a.hs1", "/data/lacs/llk.hs1"},
      {106, kNcoa + "clk.a.hs6", "/data/lacs/llk.hs6"},
      {107, kNcoa + "clk.a.hs7", ""},
      {109, kNcoa + "clk.a.hs9", ""},
      {110, kNcoa + "clk.b.hs0", ""},
      {359, kNcoa + "clk.z.hs9", ""},
      {360, "", ""},
      {400, kNcoa + "clk.a.hf0", ""},
      {425, kNcoa + "clk.z.hf0", ""},
      {426, "", ""},
      {0, "", ""},
      // The sets lie side by side: the LACSLink set's keys start at 1000.
      {1001, "/data/lacs/llk_nam.dat", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(GetDataFilePath(c.number), c.ncoaLink) << c.number;
  // Only the thread's choice changes between the two loops; the numbers asked for and the filled
  // registry stay the same.
  ncla::UseLacsLinkFileNames();
  for (const auto& c : cases) EXPECT_EQ(GetDataFilePath(c.number), c.lacsLink) << c.number;
}

TEST_F(DataFileRegistryTest, TheSetsHoldTheirNumbersOnly) {
  const auto ncoa = NcoaLinkFileNames();
  // The ranges checked below have room for just 35, 26 * 10 and 26 numbers, so with no number
  // listed twice none of them is missing.
  EXPECT_EQ(ncoa.size(), 35u + 260u + 26u);
  const auto lacs = LacsLinkFileNames();
  EXPECT_EQ(lacs.size(), 19u + 6u);
  for (const auto& [number, name] : ncoa) {
    EXPECT_TRUE((number >= 1 && number <= 35) || (number >= 100 && number <= 359) || (number >= 400 && number <= 425))
        << number;
  }
  for (const auto& [number, name] : lacs) {
    EXPECT_TRUE(number <= 36 || number == 51 || (number >= 101 && number <= 106)) << number;
    // Searching backwards from position 0 can only match at the start, so this asks whether the
    // name begins with llk.
    EXPECT_EQ(name.rfind("llk", 0), 0u) << name;
  }
}

TEST_F(DataFileRegistryTest, TheFolderIsJoinedToTheNameAsItStands) {
  SetLacsLinkFolder("/data/lacs");
  ncla::UseLacsLinkFileNames();
  // No separator is put in, so the folder must bring its own.
  EXPECT_EQ(GetDataFilePath(1), "/data/lacsllk_nam.dat");
  ncla::ClearDataFileRegistry();
  SetLacsLinkFolder("");
  // Clearing has undone the thread's choice, so the set must be chosen again before the lookup.
  ncla::UseLacsLinkFileNames();
  EXPECT_EQ(GetDataFilePath(1), "llk_nam.dat");
  EXPECT_EQ(GetLacsLinkFolder(), "");
}

TEST_F(DataFileRegistryTest, AFolderChangeCountsOnlyAfterClearing) {
  SetLacsLinkFolder("C:\\first\\");
  ncla::UseLacsLinkFileNames();
  EXPECT_EQ(GetDataFilePath(2), "C:\\first\\llk_suf.dat");
  SetLacsLinkFolder("C:\\second\\");
  // The path was put together when the registry was filled, so the new folder does not show yet.
  EXPECT_EQ(GetDataFilePath(2), "C:\\first\\llk_suf.dat");
  ncla::ClearDataFileRegistry();
  // Every thread is back on the NCOALink set.
  EXPECT_EQ(ncla::GetThreadFileSet(), 0);
  EXPECT_EQ(GetDataFilePath(2), kNcoa + "suf.dat");
  ncla::UseLacsLinkFileNames();
  EXPECT_EQ(GetDataFilePath(2), "C:\\second\\llk_suf.dat");
}

TEST_F(DataFileRegistryTest, FillingKeepsTheThreadsChoice) {
  EXPECT_EQ(ncla::GetThreadFileSet(), 0);
  EXPECT_EQ(GetDataFilePath(13), kNcoa + "cln.dat");
  // A thread without a choice ends with the NCOALink set.
  EXPECT_EQ(ncla::GetThreadFileSet(), 0);
  ncla::ClearDataFileRegistry();
  // The set is chosen while the registry is empty, so the lookup below does the filling with
  // LACSLink chosen. It must find the LACSLink path and leave that choice standing.
  EXPECT_EQ(ncla::SetThreadFileSet(ncla::kLacsLinkFileSet), 0);
  SetLacsLinkFolder("/l/");
  EXPECT_EQ(GetDataFilePath(13), "/l/llk_cln.dat");
  EXPECT_EQ(ncla::GetThreadFileSet(), ncla::kLacsLinkFileSet);
}

TEST_F(DataFileRegistryTest, AFiledNumberKeepsItsFirstPath) {
  ncla::SetThreadFileSet(ncla::kLacsLinkFileSet);
  ncla::RegisterDataFile(77, "/first");
  ncla::RegisterDataFile(77, "/second");
  EXPECT_EQ(GetDataFilePath(77), "/first");
  // The registry was not empty, so the sets were not filed.
  EXPECT_EQ(GetDataFilePath(1), "");
  ncla::SetThreadFileSet(ncla::kNcoaLinkFileSet);
  // A number is filed under the set the thread has chosen at the time, so 77 is unknown in the
  // other one.
  EXPECT_EQ(GetDataFilePath(77), "");
  // Files the sets although the registry already holds an entry, which a lookup would not do.
  ncla::RegisterDefaultFiles();
  EXPECT_EQ(GetDataFilePath(1), kNcoa + "nam.dat");
  EXPECT_TRUE(ncla::IsFileNameSetReady());
}

TEST_F(DataFileRegistryTest, AHolderOfTheNamedLockResolvesWithoutWaiting) {
  ncla::NamedLock outer(NcoaLinkDataLockName);
  ASSERT_TRUE(outer.Acquire());
  // A second lock object of the same name on the same thread gets in at once, so the recursion
  // belongs to the name and thread, not to the object. The lookup below fills the registry under
  // the same lock and would hang otherwise.
  ncla::NamedLock inner(NcoaLinkDataLockName);
  EXPECT_TRUE(inner.Acquire());
  EXPECT_EQ(GetDataFilePath(24), kNcoa + "rv9.esd");
  // Gives up the inner hold only; the outer one must survive it.
  inner.Release();
  EXPECT_FALSE(inner.Held());
  EXPECT_TRUE(outer.Held());
}

TEST(NamedLockThreadsTest, AHeldNameKeepsOtherThreadsOutUntilReleased) {
  // Held by pointer so that the test decides when the lock is destroyed, which is what releases it
  // here.
  auto holder = std::make_unique<ncla::NamedLock>("NamedLockThreadsTest");
  ASSERT_TRUE(holder->Acquire());
  std::atomic<bool> entered{false};
  std::thread other([&] {
    ncla::NamedLock lock("NamedLockThreadsTest");
    entered = lock.Acquire();
  });
  // Gives the other thread time to reach Acquire. If it starts late, the check below still passes,
  // so a slow machine causes no false failure.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(entered);
  // Must come before the join: the other thread cannot finish while this lock is held.
  holder.reset();
  other.join();
  EXPECT_TRUE(entered);
}

TEST(NamedLockThreadsTest, ThreadsMakingOneNameAtOnceShareOneMutex) {
  std::atomic<int> inside{0};
  std::atomic<int> most{0};
  const auto results = testkit::OnThreads(8, [&](int index) {
    (void)index;
    ncla::NamedLock lock("NamedLockThreadsTest.shared");
    // Answers int: a vector of bool would share its bytes between threads.
    if (!lock.Acquire()) return 0;
    const int now = ++inside;
    int seen = most.load();
    // Raises the maximum to now. A failed exchange loads the current value into seen, so the loop
    // ends once another thread has stored as much or more.
    while (now > seen && !most.compare_exchange_weak(seen, now)) {
    }
    // Stays inside for a while, so that threads holding separate mutexes would overlap and push
    // the maximum above 1.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    --inside;
    return 1;
  });
  for (const int acquired : results) EXPECT_EQ(acquired, 1);
  EXPECT_EQ(most.load(), 1);
}

// Adds nothing to the fixture but a suite name of its own.
class DataFileRegistryThreadsTest : public DataFileRegistryTest {};

TEST_F(DataFileRegistryThreadsTest, TwoThreadsResolveOneNumberInTheirOwnSets) {
  // Set before the threads start, as whichever of them looks up first fixes the folder for all.
  SetLacsLinkFolder("/lacs/");
  const auto paths = testkit::OnThreads(8, [](int index) {
    // Odd threads choose LACSLink; even ones make no choice and so stay on the NCOALink set.
    if (index % 2 == 1) ncla::UseLacsLinkFileNames();
    std::vector<std::string> found;
    for (int round = 0; round < 50; ++round) {
      for (const std::uint32_t number : {1u, 3u, 101u}) found.push_back(GetDataFilePath(number));
    }
    return found;
  });
  for (std::size_t thread = 0; thread < paths.size(); ++thread) {
    const bool lacs = thread % 2 == 1;
    // Each round added three paths, for the numbers 1, 3 and 101 in that order, so the steps of
    // three match the rounds.
    for (std::size_t i = 0; i < paths[thread].size(); i += 3) {
      ASSERT_EQ(paths[thread][i], lacs ? "/lacs/llk_nam.dat" : kNcoa + "nam.dat") << thread;
      ASSERT_EQ(paths[thread][i + 1], lacs ? "" : kNcoa + "clk.hsb") << thread;
      ASSERT_EQ(paths[thread][i + 2], lacs ? "/lacs/llk.hs1" : kNcoa + "clk.a.hs1") << thread;
    }
  }
}

}  // namespace
