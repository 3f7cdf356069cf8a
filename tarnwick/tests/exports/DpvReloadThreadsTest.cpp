// z4ReloadDpv while eight threads keep asking every inquiry of the written
// sample through the built library: the inquiries that start while the
// reload runs wait for it, the reload waits only for those that began
// before it, and every answer (before, during and after it) is the answer
// of a fresh open.
#include <gtest/gtest.h>

#include "sample_answer.h"
#include "sample_inquiry_block.h"
#include "sample_library_test.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "testing/environment.h"
#include "testing/sample_data.h"
#include "testing/sample_tarnwick.h"
#include "testing/tempdir.h"

namespace {

using ReloadClock = std::chrono::steady_clock;
using tarnwicktest::Answer;

constexpr int kAskingThreads = 8;
// How long the threads ask before the reload, and after it.
constexpr auto kAskingBefore = std::chrono::milliseconds(300);
constexpr auto kAskingAfter = std::chrono::milliseconds(300);
// The reload may take this long after the last inquiry that began before
// it ended.
constexpr auto kReloadBound = std::chrono::seconds(1);
// When the threads stop asking if the reload has not returned.
constexpr auto kReloadOverdue = std::chrono::seconds(20);

// One inquiry a thread made: which, when, and what it answered (empty for
// a return code other than 0).
struct AskedInquiry {
  std::size_t inquiry = 0;
  ReloadClock::time_point start;
  ReloadClock::time_point end;
  int code = -1;
  Answer answer;
};

// Where two inquiries' outcomes differ: "" when they are the same.
std::string DifferenceOf(const AskedInquiry& got, const AskedInquiry& want) {
  if (got.code != want.code) return "return code " + std::to_string(got.code);
  if (got.answer == want.answer) return "";
  return tarnwicktest::FirstDifference(got.answer, want.answer);
}

class DpvReloadThreadsTest : public tarnwicktest::SampleLibraryTest {
 protected:
  DpvReloadThreadsTest() : SampleLibraryTest(testkit::SampleDescriptionFor(7, 3000, 150)) {}

  // Every product on, one lookup interface per thread.
  Z4OPEN_PARM Block() const { return EveryProductBlock('0' + kAskingThreads); }

  AskedInquiry Ask(std::size_t inquiry, ZIP4_PARM& parm) const {
    AskedInquiry asked;
    asked.inquiry = inquiry;
    tarnwicktest::FillSampleInquiry(parm, sample_.inquiries[inquiry], false);
    asked.start = ReloadClock::now();
    asked.code = inquire_(&parm);
    asked.end = ReloadClock::now();
    if (asked.code == 0) asked.answer = tarnwicktest::AnswerOf(parm);
    return asked;
  }

  std::vector<AskedInquiry> AskAll() const {
    std::vector<AskedInquiry> answers;
    auto parm = std::make_unique<ZIP4_PARM>();
    std::memset(parm.get(), 0, sizeof *parm);
    for (std::size_t n = 0; n < sample_.inquiries.size(); ++n) answers.push_back(Ask(n, *parm));
    return answers;
  }
};

TEST_F(DpvReloadThreadsTest, AReloadUnderEightAskingThreadsWaitsOnlyForTheRunningInquiriesAndChangesNoAnswer) {
  Z4OPEN_PARM parm = Block();
  ASSERT_EQ(open_(&parm), 0);
  const std::vector<AskedInquiry> fresh = AskAll();
  ASSERT_FALSE(fresh.empty());
  ASSERT_GT(std::count_if(fresh.begin(), fresh.end(), [](const AskedInquiry& a) { return a.code == 0; }), 0);

  std::atomic<bool> stop{false};
  std::vector<std::vector<AskedInquiry>> asked(kAskingThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kAskingThreads; ++t) {
    threads.emplace_back([&, t] {
      auto block = std::make_unique<ZIP4_PARM>();
      std::memset(block.get(), 0, sizeof *block);
      tarnwicktest::SetAffinitySlot(*block, t + 1);
      for (std::size_t n = static_cast<std::size_t>(t) * 5; !stop.load(); ++n) {
        asked[static_cast<std::size_t>(t)].push_back(Ask(n % fresh.size(), *block));
      }
    });
  }
  std::this_thread::sleep_for(kAskingBefore);
  Z4OPEN_PARM again = Block();
  std::atomic<bool> returned{false};
  int reloaded = -1;
  ReloadClock::time_point reloadStart, reloadEnd;
  std::thread reloader([&] {
    reloadStart = ReloadClock::now();
    reloaded = reload_(&again);
    reloadEnd = ReloadClock::now();
    returned = true;
  });
  // A reload that waits for the asking to stop would never return while
  // the threads ask: they stop once it is overdue, so that it can.
  const ReloadClock::time_point overdue = ReloadClock::now() + kReloadOverdue;
  while (!returned.load() && ReloadClock::now() < overdue) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (returned.load()) std::this_thread::sleep_for(kAskingAfter);
  stop = true;
  reloader.join();
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(reloaded, 0);

  ReloadClock::time_point lastBefore = reloadStart;
  std::size_t during = 0, after = 0;
  for (const std::vector<AskedInquiry>& row : asked) {
    for (const AskedInquiry& a : row) {
      if (a.start < reloadStart) lastBefore = std::max(lastBefore, a.end);
      during += a.start >= reloadStart && a.start < reloadEnd;
      after += a.start >= reloadEnd;
      EXPECT_EQ(DifferenceOf(a, fresh[a.inquiry]), "")
          << sample_.inquiries[a.inquiry].line1 << " answered " << a.code << " at "
          << std::chrono::duration_cast<std::chrono::milliseconds>(a.start - reloadStart).count()
          << " ms from the reload";
    }
  }
  EXPECT_LT(reloadEnd - lastBefore, kReloadBound)
      << std::chrono::duration_cast<std::chrono::milliseconds>(reloadEnd - lastBefore).count() << " ms";
  EXPECT_GT(after, 0u) << "no inquiry ran after the reload";
  // Once the threads are gone, every inquiry still answers as after the
  // fresh open.
  const std::vector<AskedInquiry> later = AskAll();
  for (std::size_t n = 0; n < fresh.size(); ++n) {
    EXPECT_EQ(DifferenceOf(later[n], fresh[n]), "") << sample_.inquiries[n].line1;
  }
  RecordProperty("inquiries started while the reload ran", static_cast<int>(during));
  RecordProperty("reload ms", static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                  reloadEnd - reloadStart).count()));
  RecordProperty("reload ms after the last earlier inquiry",
                 static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(reloadEnd - lastBefore).count()));
}

// The urbanization inquiries of the sample asked again and again through
// one interface answer each time as the first time: nothing one lookup
// keeps fills up over many.
using RepeatedInquiryTest = DpvReloadThreadsTest;

TEST_F(RepeatedInquiryTest, AnUrbanizationInquiryAskedManyTimesKeepsItsAnswer) {
  constexpr int kTimes = 100;
  Z4OPEN_PARM parm = Block();
  ASSERT_EQ(open_(&parm), 0);
  const std::vector<AskedInquiry> first = AskAll();
  auto block = std::make_unique<ZIP4_PARM>();
  std::memset(block.get(), 0, sizeof *block);
  tarnwicktest::SetAffinitySlot(*block, 1);
  std::size_t asked = 0;
  for (std::size_t n = 0; n < sample_.inquiries.size(); ++n) {
    if (sample_.inquiries[n].urbanization.empty()) continue;
    ++asked;
    for (int time = 0; time < kTimes; ++time) {
      ASSERT_EQ(DifferenceOf(Ask(n, *block), first[n]), "") << sample_.inquiries[n].line1 << ", time " << time + 1;
    }
  }
  EXPECT_GT(asked, 0u);
}

}  // namespace
