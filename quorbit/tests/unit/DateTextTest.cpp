// The engine's date texts as the date exports rearrange them.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "dates_versions.h"

namespace {

// The two slashes make the text a date, not its length: "12/05" has one and gives no value, while
// "12/05/" has an empty year and still gives "1205".
TEST(DateText, RearrangesMonthDayYearIntoYearMonthDay) {
  struct Case {
    std::string text;
    std::optional<std::string> expected;
  } cases[] = {
      {"01/31/2026", "20260131"},
      {"12/05/1999", "19991205"},
      {"1/5", std::nullopt},
      {"", std::nullopt},
      {"12/05", std::nullopt},
      {"12/05/", "1205"},
      {"12/05/20260", "202601205"},  // the year runs to the end of the text
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(quorbit::RearrangeDate(c.text), c.expected);
  }
}

// The 'X' fill shows which bytes stay untouched. Nine characters under a limit of 8 write
// "20260120" and return 8; "ab" then replaces two bytes and leaves "260120" behind it, so only the
// returned count tells where the text ends.
TEST(DateText, CopiesAtMostTheLimitWithoutATerminator) {
  char buffer[12];
  std::memset(buffer, 'X', sizeof buffer);
  EXPECT_EQ(quorbit::CopyCapped(buffer, "202601205", 8), 8u);
  EXPECT_EQ(std::string(buffer, 12), "20260120XXXX");
  EXPECT_EQ(quorbit::CopyCapped(buffer, "ab", 8), 2u);
  EXPECT_EQ(std::string(buffer, 12), "ab260120XXXX");
}

TEST(DateText, ProductVersionComesFromTheLibrarysOwnRecord) {
  ASSERT_NE(quorbit::ReadOwnProductVersion(), nullptr);
  EXPECT_STREQ(quorbit::ReadOwnProductVersion(), "1.0.0.37");
}

}  // namespace
