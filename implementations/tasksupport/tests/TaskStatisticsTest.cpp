/*
 * Checks how match results are added up into task statistics, how these are written out as lists,
 * and how the release code of the address data is worked out. The statistics tests fill a
 * CMatchResultSummary, pass it to AddResult with a quantity and compare the counters by id. The
 * list test fixes the exact text and order of the output, then checks what a reset keeps. The
 * release tests write an Address.cas with a chosen date and read its code through CReleaseInfo,
 * which holds on to a code once it knows one.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "datafiles/DataFileInfo.h"
#include "errorhandling/ResultCodes.h"
#include "platform/clock.h"
#include "tasksupport/TaskStatistics.h"
#include "testing/datafile.h"
#include "testing/environment.h"
#include "testing/fresh_configuration.h"
#include "testing/raised.h"

namespace {

using AddressMatching::MatchingLogic::CMatchResultSummary;
using ErrorHandling::CGenericError;
using USImplementation::CReleaseInfo;
using USImplementation::CTaskStatistics;
using USImplementation::ReduceReleaseMonths;

constexpr std::int64_t kStatisticsClock = 1704189600;  // 2024-01-02 10:00:00 UTC

// The counters that differ from 0.
std::map<std::int32_t, std::int32_t> NonZero(const CTaskStatistics& s) {
  // Leaving out zeros lets a test list just the counters it expects to move and still notice any
  // other counter that moved by mistake.
  std::map<std::int32_t, std::int32_t> counts;
  for (std::int32_t id : CTaskStatistics::kCounterIds) {
    if (s.GetCounter(id) != 0) counts[id] = s.GetCounter(id);
  }
  return counts;
}

TEST(TaskStatisticsTest, ResultsAreCountedByTheirSummary) {
  struct Case {
    const char* what;
    void (*fill)(CMatchResultSummary&);
    std::map<std::int32_t, std::int32_t> counts;
  };
  // Results are added with a quantity of 3, so an expected 3 shows that the quantity is added and
  // not a plain 1. Counter 102 moves for every result, even an empty summary.
  const Case cases[] = {
      {"nothing", [](CMatchResultSummary&) {}, {{102, 3}, {123, 0}}},
      {"coded with route, ZIP+4, LOT",
       [](CMatchResultSummary& s) {
         s.SetCoded(1);
         s.SetHasCarrierRoute(1);
         s.SetHasZipPlus4(1);
         s.SetHasLotNumber(1);
         s.SetResultType(10);
       },
       {{102, 3}, {103, 3}, {104, 3}, {105, 3}, {106, 3}, {113, 3}}},
      {"type 5 with ZIP+4",
       [](CMatchResultSummary& s) {
         s.SetHasZipPlus4(1);
         s.SetResultType(5);
       },
       {{102, 3}, {104, 3}, {121, 3}, {114, 3}}},
      {"type 5 without ZIP+4", [](CMatchResultSummary& s) { s.SetResultType(5); }, {{102, 3}}},
      {"type 17 with ZIP+4", [](CMatchResultSummary& s) { s.SetHasZipPlus4(1); }, {{102, 3}, {104, 3}, {123, 3}}},
      {"type 13 with ZIP+4",
       [](CMatchResultSummary& s) {
         s.SetHasZipPlus4(1);
         s.SetResultType(13);
       },
       {{102, 3}, {104, 3}, {121, 3}, {113, 3}}},
      {"not coded for a reason", [](CMatchResultSummary& s) { s.SetResultCode(412); }, {{102, 3}, {107, 3}}},
      {"code 600", [](CMatchResultSummary& s) { s.SetResultCode(600); }, {{102, 3}, {108, 3}}},
      {"code 12", [](CMatchResultSummary& s) { s.SetResultCode(12); }, {{102, 3}, {108, 3}}},
      {"DPV, EWS, LACSLink, SuiteLink, RDI",
       [](CMatchResultSummary& s) {
         s.SetDPVCoded(1);
         s.SetDPVConfirmation('S');
         s.SetEWSCoded(1);
         s.SetLACSLinkConverted(1);
         s.SetSuiteLinkMatched(1);
         s.SetResidential(1);
       },
       {{102, 3}, {158, 3}, {127, 3}, {129, 3}, {128, 3}, {162, 3}, {161, 3}, {130, 3}}},
  };
  for (const Case& c : cases) {
    CTaskStatistics s;
    CMatchResultSummary summary;
    c.fill(summary);
    s.AddResult(summary, 3);
    std::map<std::int32_t, std::int32_t> expected = c.counts;
    // The expected list may name a counter with 0 to stress that it must not move. Such entries
    // are removed, because NonZero never returns them.
    std::erase_if(expected, [](const auto& e) { return e.second == 0; });
    EXPECT_EQ(NonZero(s), expected) << c.what;
  }
  // Each result type with a ZIP+4, and each DPV letter.
  const std::map<int, std::vector<std::int32_t>> byType = {
      {0, {115}}, {1, {120}}, {2, {117}}, {3, {116}}, {4, {114}}, {6, {119}},
      {7, {118}}, {8, {154}}, {9, {153}}, {10, {113}}, {16, {121, 113}}, {-3, {123}}};
  for (const auto& [type, ids] : byType) {
    CTaskStatistics s;
    CMatchResultSummary summary;
    summary.SetHasZipPlus4(1);
    summary.SetResultType(type);
    s.AddResult(summary, 1);
    for (std::int32_t id : ids) EXPECT_EQ(s.GetCounter(id), 1) << type << " " << id;
    // The two extra counters are 102 for the result and 104 for its ZIP+4. Type 16 therefore gives
    // 2 + 2 = 4 counters and type 0 gives 1 + 2 = 3.
    EXPECT_EQ(NonZero(s).size(), ids.size() + 2) << type;
  }
  const std::map<char, std::int32_t> byLetter = {{'Y', 124}, {'N', 125}, {'D', 126}, {'S', 127}};
  for (const auto& [letter, id] : byLetter) {
    CTaskStatistics s;
    CMatchResultSummary summary;
    summary.SetDPVConfirmation(letter);
    s.AddResult(summary, 1);
    EXPECT_EQ(s.GetCounter(id), 1) << letter;
  }
}

TEST(TaskStatisticsTest, ListsHaveTheirItemsInOrder) {
  // Set before the statistics are created, so that the start time, item 156, is a known number.
  platform::SetManualClock(kStatisticsClock);
  CTaskStatistics s;
  EXPECT_STREQ(s.GetVersionText(), "1.0.0");
  const std::string fresh = s.FormatIdValueList().str();
  // With position 0, rfind can match at the very start only, which makes this a test for the
  // prefix.
  EXPECT_EQ(fresh.rfind("\"100=1.0.0\",\"101=0\",\"102=0\"", 0), 0u) << fresh;

  CMatchResultSummary summary;
  summary.SetCoded(1);
  summary.SetHasZipPlus4(1);
  summary.SetResultType(2);
  summary.SetDPVConfirmation('Y');
  s.AddResult(summary, 2);
  s.listName = "Spring list";
  s.mailerAddress = "1 Main St";
  s.listProcessor = "Ostrel";
  // Does not fit 32 bits. The value lists print its low half, so 0x100000007 appears as "7".
  s.runValue = 0x100000007;
  s.statistic159 = 59;
  s.statistic160 = 60;
  s.statistic163 = 63;
  // The step is in milliseconds: 90,000 of them move the stop time, item 157, to 90 seconds after
  // the start time.
  platform::AdvanceManualClock(90000);
  s.MarkStopTime();
  // The order is part of the format and does not follow the ids: 153 and 154 come before 123, and
  // 269 comes after 157. Sorting the items would break the text.
  EXPECT_EQ(s.FormatIdValueList().str(),
            "\"100=1.0.0\",\"101=0\",\"102=2\",\"103=2\",\"104=2\",\"105=0\",\"106=0\",\"107=0\",\"108=0\","
            "\"109=0\",\"110=0\",\"111=0\",\"112=0\",\"113=0\",\"114=0\",\"115=0\",\"116=0\",\"117=2\","
            "\"118=0\",\"119=0\",\"120=0\",\"121=0\",\"153=0\",\"154=0\",\"123=0\",\"124=2\",\"125=0\","
            "\"126=0\",\"127=0\",\"128=0\",\"129=0\",\"130=0\",\"278=Spring list\",\"280=1 Main St\","
            "\"156=1704189600\",\"157=1704189690\",\"269=Ostrel\",\"158=0\",\"159=59\",\"160=60\","
            "\"161=0\",\"162=0\",\"163=63\"");
  // The short list has 13 values without ids. The long one begins with the same 13 and adds 13
  // more, so a reader can find a value by its position alone.
  EXPECT_EQ(s.FormatValueList(true).str(),
            "\"7\",\"2\",\"2\",\"0\",\"0\",\"0\",\"0\",\"2\",\"2\",\"0\",\"0\",\"0\",\"0\"");
  EXPECT_EQ(s.FormatValueList(false).str(),
            "\"7\",\"2\",\"2\",\"0\",\"0\",\"0\",\"0\",\"2\",\"2\",\"0\",\"0\",\"0\",\"0\","
            "\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"2\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\"");

  // A reset keeps only the list processor and the release dates; times after
  // 2038 keep their low 32 bits.
  s.addressDate = 1715731200;
  s.dpvDate = 1716163200;
  s.lacsLinkDate = 1715990400;
  s.suiteLinkDate = 1388361600;
  // 0x80000005 is 2,147,483,653, just past the largest signed 32-bit number. Taking off 2^32 gives
  // the -2147483643 expected for item 156 below, which also shows that the reset takes a new start
  // time.
  platform::SetManualClock(0x80000005LL);
  ResetTaskTimes(s);
  EXPECT_EQ(s.addressDate, 1715731200);
  EXPECT_EQ(s.dpvDate, 1716163200);
  EXPECT_EQ(s.lacsLinkDate, 1715990400);
  EXPECT_EQ(s.suiteLinkDate, 1388361600);
  EXPECT_EQ(s.GetCounter(102), 0);
  EXPECT_EQ(s.runValue, 0);
  EXPECT_EQ(s.stopTime, 0);
  EXPECT_EQ(s.listName, "");
  EXPECT_EQ(s.mailerAddress, "");
  EXPECT_EQ(s.listProcessor, "Ostrel");
  EXPECT_NE(s.FormatIdValueList().str().find("\"156=-2147483643\""), std::string::npos);
  platform::ClearManualClock();
}

TEST(ReleaseCodeTest, MonthsAreFolded) {
  // Multiples of 31 are taken off until the result lies between 1 and 31: 238 - 217 = 21 and 1000
  // - 992 = 8. An exact multiple gives 31 and not 0, because 0 is the result for zero or negative
  // months.
  const std::map<int, int> cases = {{-5, 0}, {0, 0},  {1, 1},     {31, 31},  {32, 1},
                                    {33, 2}, {63, 1}, {238, 21}, {1024, 1}, {1055, 1}, {1000, 8}};
  for (const auto& [months, code] : cases) EXPECT_EQ(ReduceReleaseMonths(months), code) << months;
  // Codes run from 1 to 31 and repeat every 31 months.
  for (int m = 1; m < 5000; ++m) {
    const int code = ReduceReleaseMonths(m);
    ASSERT_GE(code, 1) << m;
    ASSERT_LE(code, 31) << m;
    // Together with the range check this leaves one possible code for each month, the same as (m -
    // 1) % 31 + 1.
    ASSERT_EQ(code % 31, m % 31) << m;
  }
}

class DataReleaseCodeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetTimeZone("UTC");
    system.root().WriteFile("windows/Vokra.INI", "[AddressDataFiles]\nAddress=" + data.path() + "\n");
  }

  // An Address.cas whose head carries the release date.
  void WriteAddressFile(testkit::PackedDate release) {
    testkit::ByteWriter w;
    testkit::WriteFilePrefix(w, {{4, "CASS", {2024, 1, 1}, 0, release}, 32, 32, 32});
    w.Fill(64, 0);
    testkit::PatchFileLength(w);
    data.WriteFile("Address.cas", w.str());
  }

  // Declared first, so it is set up before the other members and torn down after them.
  testkit::FreshConfiguration freshConfiguration;
  testkit::IsolatedSystem system;
  testkit::TempDir data;
  testkit::ScopedEnv noLogSource{"OSTRELLOGINI", std::nullopt};
};

TEST_F(DataReleaseCodeTest, CountsMonthsFromMarch2004) {
  // October 2006 is month 31 and keeps that code, and November is month 32 and starts again at 1.
  // A date before March 2004 gives -1, unlike ReduceReleaseMonths, which gives 0 for negative
  // months.
  const std::map<std::pair<int, int>, int> cases = {
      {{2004, 3}, 0}, {{2004, 2}, -1}, {{2004, 4}, 1}, {{2024, 1}, 21}, {{2006, 10}, 31}, {{2006, 11}, 1}};
  for (const auto& [month, code] : cases) {
    WriteAddressFile({static_cast<std::uint16_t>(month.first), static_cast<std::uint8_t>(month.second), 15});
    // Each date needs a new object, since the last one would answer with the code it has kept.
    CReleaseInfo info;
    EXPECT_EQ(info.GetDataReleaseCode(), code) << month.first << "-" << month.second;
  }
}

TEST_F(DataReleaseCodeTest, CodeIsKeptButMinusOneIsNot) {
  // One object goes through the whole sequence. With no file and then with a date before March
  // 2004 it gives -1 and stays open for a later answer. The first real code, 21, is final even
  // after the file changes to a release with code 1.
  CReleaseInfo info;
  EXPECT_EQ(info.GetRecodingMode(), 1);
  EXPECT_EQ(info.GetDataReleaseCode(), -1);  // no Address.cas yet
  EXPECT_FALSE(info.IsReleaseCodeKnown());
  WriteAddressFile({2004, 2, 1});
  EXPECT_EQ(info.GetDataReleaseCode(), -1);
  WriteAddressFile({2024, 1, 20});
  EXPECT_EQ(info.GetDataReleaseCode(), 21);
  WriteAddressFile({2004, 4, 1});
  EXPECT_EQ(info.GetDataReleaseCode(), 21);  // kept, the file is not read again
  EXPECT_TRUE(info.IsReleaseCodeKnown());
  EXPECT_EQ(info.GetKnownReleaseCode(), 21);
}

TEST_F(DataReleaseCodeTest, DateThatIsNoCalendarDateRaises) {
  // A month of 13 and an all-zero date are no dates at all. May 1960 is one, but it is refused in
  // the same way.
  for (const testkit::PackedDate bad : {testkit::PackedDate{2024, 13, 1}, testkit::PackedDate{0, 0, 0},
                                        testkit::PackedDate{1960, 5, 1}}) {
    WriteAddressFile(bad);
    CReleaseInfo info;
    const CGenericError e = testkit::Raised<CGenericError>([&] { info.GetDataReleaseCode(); });
    EXPECT_EQ(e.code, ErrorHandling::ResultCode::DatafileCorrupt);
    EXPECT_EQ(e.message, "Invalid release date");
    // The failed call must leave the object without a code, so a later call is not answered from a
    // bad date.
    EXPECT_FALSE(info.IsReleaseCodeKnown());
  }
}

}  // namespace
