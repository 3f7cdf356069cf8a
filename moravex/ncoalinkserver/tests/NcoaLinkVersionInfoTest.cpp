/*
 * Tests the reading of two header files, the product header and the daily delete header, into
 * dates and numbers. Load returns an error when the file is missing, but raises one when the file
 * is too short or a date is out of range. Dates become local midnights as seconds since 1970, so
 * the fixture sets a fixed time zone before each test and the expected constants hold only in that
 * zone.
 */
#include "ncoalinkserver/NcoaLinkVersionInfo.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/clock.h"
#include "platform/libexception.h"
#include "testing/ncoalink_files.h"
#include "testing/raised.h"
#include "testing/tempdir.h"

namespace {

using namespace NcoaLink;

// Local midnight in New York (the moments below were computed for it).
constexpr std::int64_t kMarch1st2024 = 1709269200;
constexpr std::int64_t kJanuary2nd2024 = 1704171600;
constexpr std::int64_t kFebruary1st2024 = 1706763600;
// Summer time applies on this date, so midnight is 4 hours after midnight UTC; for the other three
// it is 5.
constexpr std::int64_t kJuly4th2024 = 1720065600;

// The result code a call raised as the class library's exception; 0 when it
// raised none.
template <typename F>
platform::HRESULT RaisedResult(F&& f) {
  // The library throws pointers, so the handler must read the code first and then release the
  // object with Delete. The value 1 marks a library exception that carries no result code;
  // exceptions of other kinds pass through.
  try {
    f();
  } catch (platform::CLibException* e) {
    const auto* result = dynamic_cast<platform::CLibResultException*>(e);
    const platform::HRESULT code = result != nullptr ? result->Result() : 1;
    e->Delete();
    return code;
  }
  return 0;
}

class NcoaLinkVersionInfoTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::SetTimeZone("America/New_York"); }
  void TearDown() override { platform::SetTimeZone(""); }

  testkit::TempDir dir;
};

TEST_F(NcoaLinkVersionInfoTest, ProductHeaderValuesComeFromColumnEighteen) {
  testkit::ProductHeader header;
  header.description = "NCOALINK 48 MONTH";
  header.firstHeaderCharacter = 'F';
  header.secondHeaderCharacter = 'S';
  // There is no 30 February, but a day up to 31 is accepted and carried over: in the leap year
  // 2024 it becomes 1 March.
  header.firstDate = "20240230";
  header.productNumber = "0123";
  header.secondDate = "20240201";
  header.thirdDate = "20240704";
  CNcoaLinkDataFileVersionInfo info;
  ASSERT_FALSE(info.Load(dir.WriteFile("DVDHDR01.DAT", testkit::WriteProductHeader(header))).IsError());
  EXPECT_EQ(info.description, "NCOALINK 48 MONTH");
  EXPECT_EQ(info.firstHeaderCharacter, 'F');
  EXPECT_EQ(info.secondHeaderCharacter, 'S');
  // The leading zero does not make the number octal, which would give 83.
  EXPECT_EQ(info.productNumber, 123);
  EXPECT_EQ(info.firstDate, kMarch1st2024);
  EXPECT_EQ(info.secondDate, kFebruary1st2024);
  EXPECT_EQ(info.thirdDate, kJuly4th2024);
}

TEST_F(NcoaLinkVersionInfoTest, DatesOutsideTheClassLibrarysRangeRaiseItsException) {
  struct Case {
    const char* date;
    platform::HRESULT result;
  };
  // A year before 1970, month 13, day 0, letters in the month and day 32 are refused. None of them
  // is carried over into a neighbouring month as 30 February is.
  const Case cases[] = {{"19691231", platform::E_FAIL}, {"20241301", platform::E_FAIL},
                        {"20240100", platform::E_FAIL}, {"2024AB01", platform::E_FAIL},
                        {"20240132", platform::E_FAIL}};
  for (const Case& c : cases) {
    testkit::ProductHeader header;
    header.secondDate = c.date;
    header.productNumber = "0777";
    CNcoaLinkDataFileVersionInfo info;
    const std::string path = dir.WriteFile("DVDHDR01.DAT", testkit::WriteProductHeader(header));
    EXPECT_EQ(RaisedResult([&] { info.Load(path); }), c.result) << c.date;
    // What was read before the bad date keeps its value.
    EXPECT_EQ(info.productNumber, 777) << c.date;
    EXPECT_EQ(info.secondDate, 0) << c.date;
  }
}

TEST_F(NcoaLinkVersionInfoTest, MissingAndShortHeaders) {
  CNcoaLinkDataFileVersionInfo info;
  info.productNumber = 42;
  EXPECT_EQ(info.Load(dir.Join("DVDHDR01.DAT")).type, ErrorHandling::ErrorType::InvalidArgument);
  EXPECT_EQ(info.productNumber, 42);
  const std::string shortHeader = testkit::WriteProductHeader({}).substr(0, testkit::kProductHeaderLength - 1);
  const CGenericError error =
      testkit::Raised<CGenericError>([&] { info.Load(dir.WriteFile("DVDHDR01.DAT", shortHeader)); });
  // One byte short is enough to raise. The number keeps its 42, so it is not taken from an
  // incomplete header.
  EXPECT_EQ(error.message, "End of File.");
  EXPECT_EQ(info.productNumber, 42);
}

TEST_F(NcoaLinkVersionInfoTest, DailyDeleteHeaderGivesItsDateAndNumber) {
  CNcoaLinkDailyDeleteFileVersionInfo info;
  EXPECT_EQ(info.Load(dir.Join("DHDR.TXT")).type, ErrorHandling::ErrorType::InvalidArgument);
  // The loaded flag turns true only when a whole header has been converted, and stays false after
  // a missing file or a bad date.
  EXPECT_FALSE(info.loaded);
  ASSERT_FALSE(info.Load(dir.WriteFile("DHDR.TXT", testkit::WriteDailyDeleteHeader({"20240102", "0045"}))).IsError());
  EXPECT_EQ(info.date, kJanuary2nd2024);
  EXPECT_EQ(info.number, 45);
  EXPECT_TRUE(info.loaded);
  CNcoaLinkDailyDeleteFileVersionInfo bad;
  // Month 0 and day 0 are refused although the year itself is in range.
  const std::string path = dir.WriteFile("DHDR.TXT", testkit::WriteDailyDeleteHeader({"19700000", "0001"}));
  EXPECT_EQ(RaisedResult([&] { bad.Load(path); }), platform::E_FAIL);
  EXPECT_FALSE(bad.loaded);
  const std::string shortHeader = testkit::WriteDailyDeleteHeader({}).substr(0, 74);
  EXPECT_EQ(testkit::Raised<CGenericError>([&] { bad.Load(dir.WriteFile("DHDR.TXT", shortHeader)); }).type,
            ErrorHandling::ErrorType::OutOfRange);
}

TEST_F(NcoaLinkVersionInfoTest, TheTimeOfDayIsCheckedLikeTheDate) {
  EXPECT_EQ(LocalTimeFromFields(2024, 3, 1, 0, 0, 0, -1), kMarch1st2024);
  // Hour 24, minute 60 and second 60 are each the first value past the limit, and they raise
  // instead of running on into the next day, hour or minute.
  EXPECT_EQ(RaisedResult([] { LocalTimeFromFields(2024, 3, 1, 24, 0, 0, -1); }), platform::E_FAIL);
  EXPECT_EQ(RaisedResult([] { LocalTimeFromFields(2024, 3, 1, 0, 60, 0, -1); }), platform::E_FAIL);
  EXPECT_EQ(RaisedResult([] { LocalTimeFromFields(2024, 3, 1, 0, 0, 60, -1); }), platform::E_FAIL);
}

}  // namespace
