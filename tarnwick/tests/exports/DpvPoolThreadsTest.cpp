// The DPV pool under many host threads: pools of one and of nine serve
// sixteen threads while the DPV part is reloaded, and the date texts of one
// thread survive another thread's calls.
#include <gtest/gtest.h>

#include "tarnwick/tarnwick.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "addon_fixture.h"
#include "testing/dpv_set_writer.h"
#include "testing/tempdir.h"

namespace {

// Sixteen threads outnumber both pool sizes the test opens, so inquiries have to share interfaces.
// Each round makes 16 × 60 = 960 inquiries.
constexpr int kInquiryThreads = 16;
constexpr int kInquiriesPerThread = 60;

// The block borrows the characters of folder, so that string must stay alive and unchanged for as
// long as the block is used. Offsets follow the 32-bit layout, where rsvd2 starts at byte 252:
// byte 736 is rsvd2[484]. The count is a digit character, not a number.
Z4OPEN_PARM DpvOpenBlock(const std::string& folder, char count) {
  Z4OPEN_PARM open;
  std::memset(&open, 0, sizeof open);
  open.config.dpvpath = folder.c_str();
  open.rsvd2[736 - 252] = count;
  open.rsvd2[738 - 252] = '2';
  for (std::size_t at : {731, 732, 733}) open.rsvd2[at - 252] = 'Y';
  return open;
}

// Zeroing comes first because the text fields are then copied without a terminator.
DPV_INQ_PARM ConfirmedBlock() {
  DPV_INQ_PARM parm;
  std::memset(&parm, 0, sizeof parm);
  parm.rectype = 'S';
  parm.retcode = 31;
  std::memcpy(parm.zip, "15201", 5);
  std::memcpy(parm.addon, "0001", 4);
  std::memcpy(parm.dpbc, "23", 2);
  std::memcpy(parm.primary, "123", 3);
  parm.foot.in.hscflag = 'Y';
  parm.foot.in.addrtype = '2';
  return parm;
}

class DpvPoolThreadsTest : public ::testing::Test {
 protected:
  DpvPoolThreadsTest() { folder_ = work_.Join("dpv") + "/"; }
  // Closing here also covers a test that an ASSERT ended early. The destructor body runs before
  // the members are destroyed, so the DPV part is closed while its folder still exists.
  ~DpvPoolThreadsTest() override { z4CloseDpv(); }

  tarnwicktest::DirectoryStateScope scope_;
  tarnwicktest::AddOnStateGuard guard_;
  testkit::TempDir work_;
  std::string folder_;
};

TEST_F(DpvPoolThreadsTest, PoolsOfOneAndNineServeSixteenThreadsAcrossAReload) {
  testkit::WriteAddonDpvSet(tarnwicktest::SmallDpvSet(), folder_);
  for (char count : {'1', '9'}) {
    SCOPED_TRACE(count);
    Z4OPEN_PARM open = DpvOpenBlock(folder_, count);
    ASSERT_EQ(z4DpvOpencfg(&open), 0);
    std::atomic<int> wrong{0};
    std::atomic<int> done{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kInquiryThreads; ++t) {
      // Threads only count their failures; the main thread checks the total after the joins.
      threads.emplace_back([&wrong, &done] {
        for (int n = 0; n < kInquiriesPerThread; ++n) {
          DPV_INQ_PARM parm = ConfirmedBlock();
          const int answer = z4DpvAdrInq(&parm);
          if (answer != 0 || parm.confirmation != 'Y' || std::string(parm.foot.footnotes, 6) != "AABBR1") ++wrong;
          // Wrong answers count as done too, so the wait below ends even when inquiries fail.
          ++done;
        }
      });
    }
    while (done.load() < kInquiryThreads * kInquiriesPerThread / 4) std::this_thread::yield();
    // At least 240 of the 960 inquiries have finished by now. This is an EXPECT because an ASSERT
    // would leave the function with threads still joinable, which terminates the program.
    EXPECT_EQ(z4ReloadDpv(&open), 0);
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(z4CloseDpv(), 0);
  }
}

TEST_F(DpvPoolThreadsTest, ADateTextStaysAsItsThreadReadItWhileAnotherThreadReadsAnew) {
  testkit::WriteAddonDpvSet(tarnwicktest::SmallDpvSet(), folder_);
  const std::string later = work_.Join("later") + "/dpv/";
  testkit::WriteAddonDpvSet(tarnwicktest::SmallDpvSet(testkit::AddonDigest::kSha1, "20190401"), later);
  Z4OPEN_PARM open = DpvOpenBlock(folder_, '1');
  ASSERT_EQ(z4DpvOpencfg(&open), 0);
  const char* first = z4DpvGetDate();
  ASSERT_STREQ(first, tarnwicktest::kAddOnDate);
  Z4OPEN_PARM reopened = DpvOpenBlock(later, '1');
  ASSERT_EQ(z4ReloadDpv(&reopened), 0);
  std::string other;
  // Joining at once makes sure other is filled before it is read.
  std::thread([&other] { other = z4DpvGetDate(); }).join();
  EXPECT_EQ(other, "20190401");
  // This thread's text is as it read it until it asks again.
  EXPECT_STREQ(first, tarnwicktest::kAddOnDate);
  // Asking again on this thread moves it to the reloaded set's date.
  EXPECT_STREQ(z4DpvGetDate(), "20190401");
}

TEST_F(DpvPoolThreadsTest, AnInquiryKeepsTheDirectoryItTookUntilItEnds) {
  testkit::WriteAddonDpvSet(tarnwicktest::SmallDpvSet(), folder_);
  Z4OPEN_PARM open = DpvOpenBlock(folder_, '9');
  ASSERT_EQ(z4DpvOpencfg(&open), 0);
  std::atomic<bool> closing{false};
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&closing, &wrong] {
      while (!closing.load()) {
        DPV_INQ_PARM parm = ConfirmedBlock();
        const int answer = z4DpvAdrInq(&parm);
        // Before the close: confirmed; after it: no interface.
        if (!(answer == 0 && parm.confirmation == 'Y') && answer != 1) ++wrong;
      }
    });
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(z4CloseDpv(), 0);
  // The flag is set only after the close has returned, so the threads keep asking right through
  // it.
  closing = true;
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
