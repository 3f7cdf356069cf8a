// Mutexes named across processes: a second holder sees that the name
// existed, ownership is waited for up to the time-out, and the name goes
// with its last holder. The other process is this program again, started on
// one case with its orders in the environment.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/process.h"
#include "support/named_mutex.h"
#include "testing/environment.h"
#include "testing/process.h"
#include "testing/tempdir.h"
#include "testing/threads.h"

namespace {

constexpr const char* kChildOrder = "TARNWICK_MUTEX_CHILD";

struct ChildAnswer {
  bool valid = false;
  bool existed = false;
  bool owns = false;
  long waitedMs = -1;
};

// In the second process (started on the running case with an order "name
// owner timeout answer-file" in the environment): makes the mutex of the
// order, writes what it found and answers true.
bool RunAsChild() {
  const char* order = std::getenv(kChildOrder);
  if (order == nullptr) return false;
  std::istringstream in(order);
  std::string name, answer;
  int owner = 0;
  std::uint32_t timeout = 0;
  in >> name >> owner >> timeout >> answer;
  const auto start = std::chrono::steady_clock::now();
  const NamedMutex mutex(name.c_str(), owner != 0, timeout);
  const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  std::ofstream out(answer);
  out << mutex.IsValid() << ' ' << mutex.Existed() << ' ' << mutex.Owns() << ' ' << waited.count() << '\n';
  return true;
}

// Makes a mutex in a second process and reads what it found.
ChildAnswer AskChild(const std::string& name, bool owner, std::uint32_t timeout) {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  testkit::TempDir folder;
  const std::string answer = folder.Join("answer");
  std::ostringstream order;
  order << name << ' ' << (owner ? 1 : 0) << ' ' << timeout << ' ' << answer;
  testkit::ScopedEnv child(kChildOrder, order.str());
  const std::string filter = std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
  EXPECT_EQ(testkit::RunProgram({platform::ExecutablePath(), filter}), 0);
  ChildAnswer found;
  std::ifstream in(answer);
  in >> found.valid >> found.existed >> found.owns >> found.waitedMs;
  return found;
}

// The second process shares the first one's private folder.
class NamedMutexTest : public ::testing::Test {
 protected:
  NamedMutexTest() {
    if (std::getenv(kChildOrder) == nullptr) temp.emplace();
  }
  std::optional<testkit::PrivateTemp> temp;
};

TEST_F(NamedMutexTest, AnotherProcessFindsTheMutexExisting) {
  if (RunAsChild()) return;
  {
    const NamedMutex zip4("zip4", false, INFINITE);
    ASSERT_TRUE(zip4.IsValid());
    EXPECT_FALSE(zip4.Existed());
    EXPECT_FALSE(zip4.Owns());
    const ChildAnswer child = AskChild("zip4", false, 0);
    EXPECT_TRUE(child.valid);
    EXPECT_TRUE(child.existed);
    EXPECT_FALSE(child.owns);
  }
  // The name went with its last holder.
  const ChildAnswer after = AskChild("zip4", false, 0);
  EXPECT_TRUE(after.valid);
  EXPECT_FALSE(after.existed);
}

TEST_F(NamedMutexTest, OwnershipHeldElsewhereTimesOut) {
  if (RunAsChild()) return;
  const NamedMutex owner("zip4", true, 0);
  ASSERT_TRUE(owner.Owns());
  const ChildAnswer child = AskChild("zip4", true, 300);
  EXPECT_TRUE(child.valid);
  EXPECT_TRUE(child.existed);
  EXPECT_FALSE(child.owns);
  EXPECT_GE(child.waitedMs, 300);
}

TEST_F(NamedMutexTest, FreeOwnershipIsTakenAtOnce) {
  if (RunAsChild()) return;
  const NamedMutex holder("zip4", false, INFINITE);
  const ChildAnswer child = AskChild("zip4", true, 5000);
  EXPECT_TRUE(child.existed);
  EXPECT_TRUE(child.owns);
  EXPECT_LT(child.waitedMs, 5000);
}

// Another holder in the same process counts as well; an owner's release
// lets the next one take it.
TEST_F(NamedMutexTest, HoldersInOneProcessSeeEachOther) {
  auto first = std::make_unique<NamedMutex>("shared name", true, INFINITE);
  EXPECT_FALSE(first->Existed());
  EXPECT_TRUE(first->Owns());
  {
    const NamedMutex second("shared name", true, 50);
    EXPECT_TRUE(second.Existed());
    EXPECT_FALSE(second.Owns());
  }
  first.reset();
  const NamedMutex third("shared name", true, 0);
  EXPECT_FALSE(third.Existed());
  EXPECT_TRUE(third.Owns());
}

TEST_F(NamedMutexTest, NamesStayInsideThePrivateFolder) {
  const NamedMutex slashes("../../escape/name", false, 0);
  ASSERT_TRUE(slashes.IsValid());
  const NamedMutex backslashes("Global\\..\\zip4", false, 0);
  ASSERT_TRUE(backslashes.IsValid());
  EXPECT_FALSE(backslashes.Existed());
  for (const std::string& entry : testkit::ListDir(temp->path())) {
    EXPECT_EQ(entry.find('/'), std::string::npos) << entry;
    EXPECT_NE(entry.rfind("..", 0), 0u) << entry;
  }
  EXPECT_FALSE(testkit::FileExists(temp->root().Join("escape")));
  const NamedMutex none(nullptr, true, 0);
  EXPECT_FALSE(none.IsValid());
}

// Owners on several threads take turns: at most one owns the name at a time.
TEST(NamedMutexThreadsTest, OneOwnerAtATime) {
  testkit::PrivateTemp temp;
  std::atomic<int> owners{0};
  std::atomic<bool> overlapped{false};
  const auto owned = testkit::OnThreads(6, [&](int) {
    int times = 0;
    for (int i = 0; i < 20; ++i) {
      const NamedMutex mutex("turns", true, INFINITE);
      if (!mutex.Owns()) continue;
      ++times;
      if (owners.fetch_add(1) != 0) overlapped = true;
      owners.fetch_sub(1);
    }
    return times;
  });
  EXPECT_FALSE(overlapped.load());
  for (const int times : owned) EXPECT_EQ(times, 20);
}

}  // namespace
