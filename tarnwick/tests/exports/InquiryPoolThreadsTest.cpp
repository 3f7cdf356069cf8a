// The built library serving eight threads at once from a pool of eight
// lookup interfaces over the written sample with DPV on: every thread gets
// the answers one thread gets alone, with and without the candidate list,
// with and without an affinity slot, while another thread reads the last
// error; z4close in the middle of a run waits for the running inquiries and
// turns the later ones away; a reopened library answers as before.
#include <gtest/gtest.h>

#include "sample_answer.h"
#include "sample_inquiry_block.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "testing/environment.h"
#include "testing/sample_tarnwick.h"
#include "testing/tempdir.h"

namespace {

using tarnwicktest::Answer;
using tarnwicktest::AnswerOf;
using tarnwicktest::FirstDifference;

constexpr int kThreads = 8;
constexpr char kInquiryInterfaces = '8';
constexpr int kInquiryNotOpen = 2;
constexpr std::size_t kMostInquiryCalls = 20000;

// One call made by a thread: which inquiry, how it came back, and when it
// started and ended on the shared clock.
struct InquiryCall {
  std::size_t inquiry = 0;
  bool candidateList = false;
  int result = -1;
  Answer answer;
  std::uint64_t start = 0;
  std::uint64_t end = 0;
};

class InquiryPoolThreadsTest : public ::testing::Test {
 protected:
  InquiryPoolThreadsTest() : working_(work_.path()) {
    testkit::SampleDescription description;
    description.seed = 7;
    description.inquiriesPerKind = 3;
    sample_ = testkit::WriteTarnwickSample(work_, "data", description);
    paths_ = std::make_unique<tarnwicktest::SampleOpenPaths>(sample_.folders);
    open_ = tarnwicktest::SampleOpenBlock(*paths_, true, kInquiryInterfaces);
    library_ = std::make_unique<testkit::LoadedLibrary>(OSTREL_LIB_TARNWICK);
    openCall_ = library_->Function<int(Z4OPEN_PARM*)>("z4opencfg");
    closeCall_ = library_->Function<int()>("z4close");
    inquire_ = library_->Function<int(ZIP4_PARM*)>("z4adrinq");
    lastError_ = library_->Function<int(Z4_ERROR*)>("z4geterror");
  }
  ~InquiryPoolThreadsTest() override {
    closeCall_();
    library_.reset();
  }

  std::size_t Inquiries() const { return sample_.inquiries.size(); }

  // Inquiry i as one call, the block's affinity slot kept.
  int Ask(ZIP4_PARM& parm, std::size_t i, bool candidateList) {
    tarnwicktest::FillSampleInquiry(parm, sample_.inquiries[i], candidateList);
    return inquire_(&parm);
  }

  // Every inquiry with and without the candidate list, one after the other
  // on one thread: answers_[2 * i + candidate list].
  void AskSequentially() {
    auto parm = std::make_unique<ZIP4_PARM>();
    std::memset(parm.get(), 0, sizeof *parm);
    answers_.clear();
    for (std::size_t i = 0; i < Inquiries(); ++i) {
      for (const bool candidateList : {false, true}) {
        ASSERT_EQ(Ask(*parm, i, candidateList), 0) << sample_.inquiries[i].line1;
        answers_.push_back(AnswerOf(*parm));
      }
    }
  }

  const Answer& SequentialAnswer(const InquiryCall& c) const {
    return answers_[2 * c.inquiry + (c.candidateList ? 1 : 0)];
  }

  // Thread t's run: the inquiries from its own starting point on, the
  // candidate list on every third call, an affinity slot kept across the
  // calls of the even threads. Goes on until keepGoing says stop.
  template <typename KeepGoing>
  std::vector<InquiryCall> ThreadRun(int t, KeepGoing keepGoing) {
    std::vector<InquiryCall> calls;
    auto parm = std::make_unique<ZIP4_PARM>();
    std::memset(parm.get(), 0, sizeof *parm);
    if (t % 2 == 0) tarnwicktest::SetAffinitySlot(*parm, -1);
    for (std::size_t k = 0; keepGoing(calls); ++k) {
      InquiryCall c;
      c.inquiry = (static_cast<std::size_t>(t) * 5 + k) % Inquiries();
      c.candidateList = (static_cast<std::size_t>(t) + k) % 3 == 0;
      c.start = ++clock_;
      c.result = Ask(*parm, c.inquiry, c.candidateList);
      c.end = ++clock_;
      if (c.result == 0) {
        c.answer = AnswerOf(*parm);
      } else {
        // As a host would, wait a little before asking again.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      const std::int32_t slot = tarnwicktest::AffinitySlotOf(*parm);
      const bool slotKept = t % 2 == 0 ? slot >= 1 && slot <= kInquiryInterfaces - '0' : slot == 0;
      if (c.result == 0 && !slotKept) c.result = -2;
      calls.push_back(std::move(c));
    }
    return calls;
  }

  // Eight threads, each asking every inquiry once from its own starting
  // point, while another reads the last error; every answer must be the
  // sequential one.
  void ExpectThreadsAnswerAsOne() {
    std::vector<std::vector<InquiryCall>> runs(kThreads);
    std::atomic<bool> done{false};
    std::atomic<int> badErrorReads{0};
    std::thread reader([&] {
      Z4_ERROR error;
      while (!done.load()) {
        if (lastError_(&error) != 0 || std::memchr(error.strDiagnostics, '\0', sizeof error.strDiagnostics) == nullptr ||
            std::memchr(error.strErrorMessage, '\0', sizeof error.strErrorMessage) == nullptr) {
          ++badErrorReads;
        }
        std::this_thread::yield();
      }
    });
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&, t] {
        runs[t] = ThreadRun(t, [this](const std::vector<InquiryCall>& calls) { return calls.size() < Inquiries(); });
      });
    }
    for (std::thread& thread : threads) thread.join();
    done = true;
    reader.join();
    EXPECT_EQ(badErrorReads.load(), 0);
    for (int t = 0; t < kThreads; ++t) {
      ASSERT_EQ(runs[t].size(), Inquiries());
      for (const InquiryCall& c : runs[t]) {
        ASSERT_EQ(c.result, 0) << "thread " << t << ", " << sample_.inquiries[c.inquiry].line1;
        EXPECT_EQ(FirstDifference(c.answer, SequentialAnswer(c)), "")
            << "thread " << t << ", " << sample_.inquiries[c.inquiry].line1 << ", candidate list " << c.candidateList;
      }
    }
  }

  testkit::PrivateTemp temp_;
  testkit::TempDir work_;
  testkit::ScopedWorkingDirectory working_;
  testkit::TarnwickSample sample_;
  std::unique_ptr<tarnwicktest::SampleOpenPaths> paths_;
  Z4OPEN_PARM open_;
  std::unique_ptr<testkit::LoadedLibrary> library_;
  int (*openCall_)(Z4OPEN_PARM*) = nullptr;
  int (*closeCall_)() = nullptr;
  int (*inquire_)(ZIP4_PARM*) = nullptr;
  int (*lastError_)(Z4_ERROR*) = nullptr;
  std::vector<Answer> answers_;
  std::atomic<std::uint64_t> clock_{0};
};

TEST_F(InquiryPoolThreadsTest, EightThreadsGetTheAnswersOfOneThread) {
  ASSERT_EQ(openCall_(&open_), 0);
  ASSERT_GT(Inquiries(), 8u);
  ASSERT_NO_FATAL_FAILURE(AskSequentially());
  ExpectThreadsAnswerAsOne();
}

// z4close while eight threads ask: every call that answered ended before
// z4close returned, every call that started after it answers 2, and no
// answer differs from the sequential one; a reopened library answers the
// same again.
TEST_F(InquiryPoolThreadsTest, CloseWaitsForRunningInquiriesAndAReopenAnswersAsBefore) {
  ASSERT_EQ(openCall_(&open_), 0);
  ASSERT_NO_FATAL_FAILURE(AskSequentially());

  std::atomic<std::uint64_t> closeEnd{0};
  std::atomic<int> answered{0};
  std::vector<std::vector<InquiryCall>> runs(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      // Three calls that started after z4close returned are enough.
      runs[t] = ThreadRun(t, [&, after = 0](const std::vector<InquiryCall>& calls) mutable {
        if (!calls.empty()) {
          if (calls.back().result == 0) ++answered;
          const std::uint64_t end = closeEnd.load();
          if (end != 0 && calls.back().start > end) ++after;
        }
        return after < 3 && calls.size() < kMostInquiryCalls;
      });
    });
  }
  while (answered.load() < 2 * kThreads) std::this_thread::yield();
  const std::uint64_t closeStart = ++clock_;
  const int closed = closeCall_();
  closeEnd = ++clock_;
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(closed, 0);

  int refused = 0;
  for (int t = 0; t < kThreads; ++t) {
    for (const InquiryCall& c : runs[t]) {
      const std::string line = sample_.inquiries[c.inquiry].line1;
      ASSERT_TRUE(c.result == 0 || c.result == kInquiryNotOpen) << "thread " << t << ", " << line << ": " << c.result;
      if (c.result == 0) {
        EXPECT_LT(c.end, closeEnd.load()) << "an inquiry answered after z4close returned: " << line;
        EXPECT_EQ(FirstDifference(c.answer, SequentialAnswer(c)), "") << "thread " << t << ", " << line;
      } else {
        ++refused;
        EXPECT_GT(c.end, closeStart) << "an inquiry was refused before z4close began: " << line;
      }
      if (c.start > closeEnd.load()) {
        EXPECT_EQ(c.result, kInquiryNotOpen) << line;
      }
    }
  }
  EXPECT_GE(refused, 3 * kThreads);

  ASSERT_EQ(openCall_(&open_), 0);
  ExpectThreadsAnswerAsOne();
}

}  // namespace
