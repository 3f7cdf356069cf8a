// Dates: the text form, comparisons in local time (zone pinned), today's
// date and the Date_ exports.
#include <gtest/gtest.h>

#include "date.h"
#include "fake_host.h"
#include "ferrolin/ferrolin.h"
#include "host.h"
#include "platform/clock.h"

namespace ferrolin {
namespace {

// Time zone, manual clock, host callbacks and call log outlive a single test, so the fixture sets
// the zone, callbacks and log before each test, and afterwards drops the clock and zone a test may
// have changed.
class Dates : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetTimeZone("UTC");
    // Exports counts log entries, so entries left by an earlier test would break its count.
    test::FakeHost::Log().clear();
    RegisterCallbacks(&test::FakeHost::SetString, &test::FakeHost::ResizeList, &test::FakeHost::SetListItem);
  }
  void TearDown() override {
    platform::ClearManualClock();
    platform::SetTimeZone("");
  }
};

TEST_F(Dates, ReadsYearMonthDay) {
  struct Case {
    const char* text;
    int year, month, day;
  };
  // Accepted forms: blanks before a number, one-digit months and days, and text after the day.
  // 2000 is a leap year because 400 divides it.
  const Case cases[] = {
      {"2024-02-29", 2024, 2, 29}, {"2000-02-29", 2000, 2, 29}, {"2024-1-5 end", 2024, 1, 5},
      {" 2024- 1- 5", 2024, 1, 5}, {"2024-12-31", 2024, 12, 31},
  };
  for (const Case& c : cases) {
    const Date date = Date::FromText(c.text);
    EXPECT_EQ(date.year, c.year) << c.text;
    EXPECT_EQ(date.month, c.month) << c.text;
    EXPECT_EQ(date.mday, c.day) << c.text;
    EXPECT_EQ(date.hour + date.minute + date.second + date.isdst, 0) << c.text;
  }
}

TEST_F(Dates, RefusesDatesThatDoNotExist) {
  // 1900 is divisible by 100 but not by 400, so it has no 29 February. 4294967295 would become -1
  // if it wrapped to 32 bits. A blank may precede a number, but not the dash after it.
  for (const char* text : {"2023-02-29", "1900-02-29", "2024-02-30", "2024-04-31", "2024-13-01", "2024-01-00",
                           "2024/01/05", "2024-01", "", "4294967295-1-1", "-2024-1-5", "2024 -1-5"}) {
    try {
      Date::FromText(text);
      ADD_FAILURE() << text << " was read";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "date not valid") << text;
    }
  }
}

TEST_F(Dates, ComparesInSecondsOfLocalTime) {
  const Date later = Date::FromText("2024-1-6");
  const Date earlier = Date::FromText("2024-1-5");
  // The result is this date minus the other, in seconds.
  EXPECT_EQ(later.compareTo(earlier), 86400);
  EXPECT_EQ(earlier.compareTo(later), -86400);
  EXPECT_EQ(earlier.compareTo(Date::FromText("2024-01-05")), 0);
  // Far apart: kept within 32 bits.
  EXPECT_EQ(Date::FromText("1900-1-1").compareTo(Date::FromText("2100-1-1")), INT32_MIN);
  // The 73049 days between them make 6311433600 seconds, beyond INT32_MAX, so the result stops at
  // the limit instead of wrapping.
  EXPECT_EQ(Date::FromText("2100-1-1").compareTo(Date::FromText("1900-1-1")), INT32_MAX);
  // Dates from texts count as standard time, also where summer time begins.
  platform::SetTimeZone("America/New_York");
  // Clocks there go forward on 10 March 2024, so that local day lasts 23 hours. With isdst 0 on
  // both dates the difference stays 86400, not 82800.
  EXPECT_EQ(Date::FromText("2024-3-11").compareTo(Date::FromText("2024-3-10")), 86400);
}

TEST_F(Dates, TodayIsTheLocalDate) {
  platform::SetManualClock(1704412800 + 3600 * 23);  // 2024-01-05 23:00 UTC
  Date now = Date::Now();
  EXPECT_EQ(now.year, 2024);
  EXPECT_EQ(now.month, 1);
  EXPECT_EQ(now.mday, 5);
  EXPECT_EQ(now.hour, 23);
  // The clock stays put; Tokyo is nine hours ahead, so 23:00 UTC on the 5th is 08:00 on the 6th.
  platform::SetTimeZone("Asia/Tokyo");
  now = Date::Now();
  EXPECT_EQ(now.mday, 6);
  EXPECT_EQ(now.hour, 8);
}

TEST_F(Dates, Exports) {
  FerrolinDate* a = Date_create2("2024-1-6");
  FerrolinDate* b = Date_create2("2024-01-05");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(Date_year(b), 2024);
  EXPECT_EQ(Date_month(b), 1);
  EXPECT_EQ(Date_mday(b), 5);
  test::HostString text;
  Date_toString(b, &text);
  EXPECT_EQ(text.text, "2024-1-5");
  Date_toString(b, nullptr);
  // Only the first call logged an entry; the one with a null target added none.
  EXPECT_EQ(test::FakeHost::Log().size(), 1u);
  EXPECT_EQ(Date_compareTo(a, b), 86400);
  EXPECT_FALSE(Date_equals(a, b));
  EXPECT_TRUE(Date_greaterThan(a, b));
  EXPECT_EQ(Date_lessThan(a, b), 0);
  EXPECT_EQ(Date_compareTo(b, a), -86400);
  EXPECT_EQ(Date_lessThan(b, a), 1);
  EXPECT_TRUE(Date_equals(a, a));

  FerrolinDate* today = Date_create();
  FerrolinDate* yesterday = nullptr;
  {
    Date now = Date::Now();
    // Stepping back in seconds and then converting to local time carries over month and year ends.
    const std::int64_t t = platform::UnixTimeNow() - 86400;
    std::tm local{};
    platform::ToLocalTime(t, &local);
    const std::string text = std::to_string(local.tm_year + 1900) + "-" + std::to_string(local.tm_mon + 1) + "-" +
                             std::to_string(local.tm_mday);
    yesterday = Date_create2(text.c_str());
    EXPECT_GE(Date_year(today), 2024);
    EXPECT_EQ(Date_year(today), now.year);
  }
  EXPECT_TRUE(Date_greaterThan(today, yesterday));

  // A refused text gives null, with the reason kept for Ferrolin_lastError.
  EXPECT_EQ(Date_create2("2024-02-30"), nullptr);
  ASSERT_NE(Ferrolin_lastError(), nullptr);
  EXPECT_STREQ(Ferrolin_lastError(), "date not valid");
  EXPECT_EQ(Date_year(nullptr), 0);

  for (FerrolinDate** d : {&a, &b, &today, &yesterday}) {
    Date_delete(d);
    EXPECT_EQ(*d, nullptr);
  }
  // The loop above already set a to null, so this covers deleting twice.
  Date_delete(&a);
  Date_delete(nullptr);
}

}  // namespace
}  // namespace ferrolin
