// The inquiry exports called from many threads with no lock of the host:
// the library's lock lets one call run at a time, so every thread gets the
// answer of its own input; z4abort alone may overlap a running inquiry.
// These cases also run under ThreadSanitizer (tools/check).
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "dpv_test_data.h"
#include "engine_test_data.h"
#include "fresh_library.h"
#include "inquiry_test_data.h"
#include "suitelink_test_data.h"
#include "testing/ams_dataset.h"
#include "testing/dpv_tables.h"
#include "testing/tempdir.h"
#include "z4/z4.h"
#include "zemmitt/zemmitt.h"

namespace zemmitt {
namespace {

using inquirytest::SetInput;

// Springfield with a building of suites (its firm's suite in the SuiteLink
// files) and DPV tables that hold 150 N MAIN ST alone.
class InquiryThreads : public ::testing::Test {
 protected:
  enginetest::FreshLibrary fresh_;

  void SetUp() override {
    std::vector<testkit::AmsAddressRecord> records = inquirytest::SpringfieldRecords();
    records.push_back(inquirytest::GroupedWithNext(inquirytest::HighRise("600", "", "", "", 1500)));
    records.push_back(inquirytest::HighRise("600", "STE", "200", "298", 1501));
    testkit::AmsDataSet set = inquirytest::SpringfieldSet(records);
    testkit::SlkDataSet slk = slktest::BaseSet();
    slk.nines.push_back("627011500");
    slk.suites = {slktest::Suite("627011500", "600", "ACME WIDGETS", "STE", "0210")};
    set.suiteLink = slk;
    settings_ = testkit::WriteAmsDataSet(dir_, "data", set);
    const std::string dpv = dir_.MakeDir("dpv");
    testkit::DpvDataSet tables = dpvtest::BindingDataSet();
    const auto point = dpvtest::PointDigest("627011000", "150");
    for (const char* name : {"dphe.hsa", "dphe.hsc", "dphe.hs1"}) tables.bitTables[name] = {point};
    for (const char* name : {"dphe.hs2", "dphe.hsx", "dphe.hsy"}) tables.bitTables[name] = {};
    tables.valueTables.clear();
    testkit::WriteDpvDataSet(dpv, tables);
    Z4OPEN_PARM parm = enginetest::OpenBlock(settings_);
    parm.stelnkflag = 'Y';
    parm.dpvflag = 'Y';
    parm.config.dpvpath = dpv.c_str();
    ASSERT_EQ(z4opencfg(&parm), 0);
  }
  void TearDown() override { z4remove(); }

  testkit::TempDir dir_;
  testkit::AmsSettings settings_;
};

const char* const kThreadLines[] = {
    "150 N MAIN ST", "152 N MAIN ST", "150 S MAIN ST", "50 ELM ST", "500 OAK AVE APT 30", "175 MAIN ST",
};
constexpr int kThreadLineCount = static_cast<int>(std::size(kThreadLines));

std::string ThreadInquiryOutcome(const ZIP4_PARM& parm) {
  return std::to_string(parm.retcc) + "|" + parm.zipc + "-" + parm.addon + "|" + parm.dadl1 + "|" +
         std::to_string(parm.respn) + "|" + parm.footnotes;
}

// Every export of the inquiry family for case k, on the caller's block; the
// answers and results as one text. z4adrstd works on the library's last
// inquiry, which may be another thread's: its outcome goes to last.
std::string RunThreadCase(int k, ZIP4_PARM* parm, std::string* last) {
  std::string out;
  SetInput(parm, kThreadLines[k], "SPRINGFIELD", "IL", "62701");
  const int inquiry = z4adrinq(parm);
  out += std::to_string(inquiry) + ":" + ThreadInquiryOutcome(*parm) + ";";
  const int scroll = z4scroll(parm);
  out += std::to_string(scroll) + ":" + std::to_string(parm->respn) + ";";
  const int standardized = z4adrstd(parm, 0);
  *last = std::to_string(standardized) + ":" + ThreadInquiryOutcome(*parm);
  DPV_QUERY_REC query{};
  std::strcpy(query.primary, k % 2 == 0 ? "150" : "152");
  std::strcpy(query.zip, "62701");
  std::strcpy(query.addon, "1000");
  std::strcpy(query.dline, k % 2 == 0 ? "150 N MAIN ST" : "152 N MAIN ST");
  query.rec_type[0] = 'S';
  query.match_code[0] = 31;
  out += std::string(1, static_cast<char>(z4Dpv(&query))) + ";";
  CITY_REC city{};
  const int found = z4ctyget(&city, k % 2 == 0 ? "62701" : "99999");
  out += std::to_string(found) + ":" + city.city_name + ";";
  SetInput(parm, "600 OAK AVE", "SPRINGFIELD", "IL", "62701", k % 2 == 0 ? "ACME WIDGETS" : "OTHER FIRM");
  z4adrinq(parm);
  const int suite = z4SLNKQuery(parm);
  out += std::to_string(suite) + ":" + ThreadInquiryOutcome(*parm) + ":" + parm->stelnkfoot + ";";
  Z4_ERROR error{};
  const int code = z4geterror(&error);
  out += std::to_string(code == error.iErrorCode);
  return out;
}

// What each case answers when it runs alone, and every outcome z4adrstd can
// have: entry 0 of any inquiry a thread makes.
struct ThreadBaseline {
  std::vector<std::string> cases;
  std::set<std::string> standardized;
};

ThreadBaseline MakeThreadBaseline() {
  ThreadBaseline b;
  auto parm = std::make_unique<ZIP4_PARM>();
  std::string last;
  for (int k = 0; k < kThreadLineCount; ++k) {
    b.cases.push_back(RunThreadCase(k, parm.get(), &last));
    b.standardized.insert(last);
  }
  const char* const others[][2] = {
      {"600 OAK AVE", "ACME WIDGETS"}, {"600 OAK AVE", "OTHER FIRM"}, {"600 OAK AVE STE 210", "ACME WIDGETS"}};
  for (const auto& other : others) {
    SetInput(parm.get(), other[0], "SPRINGFIELD", "IL", "62701", other[1]);
    z4adrinq(parm.get());
    for (int k = 0; k < kThreadLineCount; ++k) {
      SetInput(parm.get(), kThreadLines[k], "SPRINGFIELD", "IL", "62701");
      const int standardized = z4adrstd(parm.get(), 0);
      b.standardized.insert(std::to_string(standardized) + ":" + ThreadInquiryOutcome(*parm));
    }
  }
  return b;
}

TEST_F(InquiryThreads, EightThreadsEachGetTheAnswersOfTheirOwnInput) {
  const ThreadBaseline baseline = MakeThreadBaseline();
  ASSERT_NE(baseline.cases[0].find("0:31|62701-1000|150 N MAIN ST"), std::string::npos) << baseline.cases[0];
  ASSERT_NE(baseline.cases[0].find("Y;"), std::string::npos) << baseline.cases[0];
  ASSERT_NE(baseline.cases[0].find("1:31|62701-|600 OAK AVE STE 210"), std::string::npos) << baseline.cases[0];
  ASSERT_NE(baseline.cases[1].find(":00;"), std::string::npos) << baseline.cases[1];
  constexpr int kThreads = 8;
  constexpr int kRounds = 12;
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &wrong, &baseline] {
      auto parm = std::make_unique<ZIP4_PARM>();
      std::string last;
      for (int round = 0; round < kRounds; ++round) {
        const int k = (t + round) % kThreadLineCount;
        if (RunThreadCase(k, parm.get(), &last) != baseline.cases[static_cast<std::size_t>(k)]) ++wrong;
        if (baseline.standardized.count(last) == 0) ++wrong;
      }
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(wrong.load(), 0);
}

// An abort that is pending when an inquiry starts ends it at its first
// scan: none of its retries with other parses may answer instead.
TEST_F(InquiryThreads, AnAbortPendingAtTheStartEndsTheWholeInquiry) {
  auto parm = std::make_unique<ZIP4_PARM>();
  for (const char* line : kThreadLines) {
    SetInput(parm.get(), line, "SPRINGFIELD", "IL", "62701");
    z4abort();
    EXPECT_EQ(z4adrinq(parm.get()), 0);
    EXPECT_EQ(parm->retcc, 21) << line << ": " << ThreadInquiryOutcome(*parm);
    EXPECT_EQ(parm->respn, 0) << line;
  }
  SetInput(parm.get(), "150 N MAIN ST", "SPRINGFIELD", "IL", "62701");
  EXPECT_EQ(z4adrinq(parm.get()), 0);
  EXPECT_EQ(ThreadInquiryOutcome(*parm).rfind("31|62701-1000|150 N MAIN ST|", 0), 0u) << ThreadInquiryOutcome(*parm);
}

// z4abort from other threads while one thread inquires: each inquiry ends
// with its own answer or with 21 (an abort that reached a scan may also be
// overtaken by the inquiry's later retries, which then find the answer).
TEST_F(InquiryThreads, AbortFromOtherThreadsWhileOneInquires) {
  auto parm = std::make_unique<ZIP4_PARM>();
  std::vector<std::string> alone;
  for (const char* line : kThreadLines) {
    SetInput(parm.get(), line, "SPRINGFIELD", "IL", "62701");
    ASSERT_EQ(z4adrinq(parm.get()), 0);
    alone.push_back(ThreadInquiryOutcome(*parm));
  }
  std::atomic<bool> asking{true};
  std::vector<std::thread> aborters;
  for (int t = 0; t < 3; ++t) {
    aborters.emplace_back([&asking] {
      while (asking.load()) z4abort();
    });
  }
  int wrong = 0;
  for (int i = 0; i < 60; ++i) {
    const int k = i % kThreadLineCount;
    SetInput(parm.get(), kThreadLines[k], "SPRINGFIELD", "IL", "62701");
    if (z4adrinq(parm.get()) != 0) ++wrong;
    if (ThreadInquiryOutcome(*parm) == alone[static_cast<std::size_t>(k)]) continue;
    if (parm->retcc != 21 || parm->respn != 0) {
      ++wrong;
      ADD_FAILURE() << kThreadLines[k] << ": " << ThreadInquiryOutcome(*parm);
    }
  }
  asking.store(false);
  for (std::thread& t : aborters) t.join();
  EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace zemmitt
