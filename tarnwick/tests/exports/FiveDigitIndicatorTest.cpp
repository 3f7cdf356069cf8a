// The five-digit indicator of the address inquiry: with the check on and
// no ZIP+4 (footnote A1), the city's ZIP Codes decide by retcc; otherwise
// the footnotes and the add-on do.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "exports/five_digit_indicator.h"

namespace {

// The one pair for which the collector below has ZIP Codes; the two values differ, so swapped
// arguments would find an empty list.
constexpr std::int32_t kCaseCity = 7;
constexpr std::int32_t kCaseState = 3;

// The city's ZIP Codes of a case; any other city has none.
CityZipCollector CityZipsOfCase(std::vector<std::int32_t> zips) {
  // The list is captured by value because the parameter is gone by the time the decision calls the
  // collector.
  return [zips](std::int32_t city, std::int32_t state) {
    return city == kCaseCity && state == kCaseState ? zips : std::vector<std::int32_t>{};
  };
}

// Gives the facts that lead to the city's ZIP Codes: the check and A1 are both needed for that.
// The two city names agree, so a case changes only the field it is about.
FiveDigitFacts CheckedNoZip4Facts(int retcc, std::int32_t zip) {
  FiveDigitFacts f;
  f.check = true;
  f.footnoteA1 = true;
  f.retcc = retcc;
  f.stateNumber = kCaseState;
  f.cityNumber = kCaseCity;
  f.resultZip = zip;
  f.resultCity = "PITTSBURGH";
  f.inputCity = "PITTSBURGH";
  return f;
}

// For retcc 10, 11 and 21 the state must be known, then the city's list decides. With several ZIP
// Codes the result's must be among them; with just one, the city names decide instead. Retcc 22
// asks only whether there is a result ZIP, and 31 gives 'N' even for a listed one.
TEST(FiveDigitIndicatorTest, WithTheCheckOnTheCitysZipCodesDecide) {
  struct Case {
    const char* name;
    FiveDigitFacts facts;
    std::vector<std::int32_t> cityZips;
    char indicator;
    std::int32_t newZip;
  };
  FiveDigitFacts noState = CheckedNoZip4Facts(21, 15201);
  noState.stateNumber = 0;
  // One letter short of the result's city, so a near match must not pass as the same name.
  FiveDigitFacts otherName = CheckedNoZip4Facts(21, 0);
  otherName.inputCity = "PITTSBURG";
  FiveDigitFacts noResultCity = CheckedNoZip4Facts(21, 0);
  noResultCity.resultCity.clear();
  // City number -1 means unknown: the last line's ZIP is then compared with the result's, so 15201
  // against 15201 gives 'Y' and 15202 gives 'N'. City number 0 does not take this path and gives
  // 'N'.
  FiveDigitFacts cityUnknown = CheckedNoZip4Facts(21, 15201);
  cityUnknown.cityNumber = -1;
  cityUnknown.lastLineZip = 15201;
  FiveDigitFacts cityUnknownOtherZip = cityUnknown;
  cityUnknownOtherZip.lastLineZip = 15202;
  FiveDigitFacts cityZero = CheckedNoZip4Facts(21, 15201);
  cityZero.cityNumber = 0;
  // In the "ZIP below the first" row 15100 is in the list and still gives 'N', as it is smaller
  // than the first entry. A new ZIP is reported only where a single ZIP meets matching names; the
  // other rows expect 0.
  const Case cases[] = {
      {"listed ZIP of a city with several", CheckedNoZip4Facts(21, 15203), {15201, 15203, 15210}, 'Y', 0},
      {"retcc 10 counts as 21", CheckedNoZip4Facts(10, 15203), {15201, 15203}, 'Y', 0},
      {"retcc 11 counts as 21", CheckedNoZip4Facts(11, 15203), {15201, 15203}, 'Y', 0},
      {"ZIP not of the city", CheckedNoZip4Facts(21, 15205), {15201, 15203}, 'N', 0},
      {"ZIP below the first", CheckedNoZip4Facts(21, 15100), {15201, 15100}, 'N', 0},
      {"no result ZIP", CheckedNoZip4Facts(21, 0), {15201, 15203}, 'N', 0},
      {"one ZIP, same city name: it becomes the result's", CheckedNoZip4Facts(21, 0), {15222}, 'Y', 15222},
      {"one ZIP, another city name", otherName, {15222}, 'N', 0},
      {"one ZIP, no result city", noResultCity, {15222}, 'N', 0},
      {"a city without ZIP Codes", CheckedNoZip4Facts(21, 15201), {}, 'N', 0},
      {"no state", noState, {15201, 15203}, 'N', 0},
      {"city unknown, the input ZIP", cityUnknown, {}, 'Y', 0},
      {"city unknown, another ZIP", cityUnknownOtherZip, {}, 'N', 0},
      {"city number 0", cityZero, {15201}, 'N', 0},
      {"retcc 22 with a ZIP", CheckedNoZip4Facts(22, 15201), {}, 'Y', 0},
      {"retcc 22 without", CheckedNoZip4Facts(22, 0), {}, 'N', 0},
      {"another retcc", CheckedNoZip4Facts(31, 15201), {15201, 15203}, 'N', 0},
  };
  for (const Case& c : cases) {
    const FiveDigitAnswer answer = DecideFiveDigitIndicator(c.facts, CityZipsOfCase(c.cityZips));
    EXPECT_EQ(answer.indicator, c.indicator) << c.name;
    EXPECT_EQ(answer.newZip, c.newZip) << c.name;
  }
}

TEST(FiveDigitIndicatorTest, OtherwiseTheFootnotesAndTheAddOnDecide) {
  struct Case {
    const char* name;
    bool check, a1, aa, addon;
    char indicator;
  };
  // A1 is looked at before the add-on, so the first row gives 'N' although an add-on is present.
  // Without A1 either an add-on or AA is enough for 'Y', and with neither the indicator is a
  // blank.
  const Case cases[] = {
      {"A1 without the check", false, true, false, true, 'N'},
      {"an add-on", false, false, false, true, 'Y'},
      {"AA without an add-on", false, false, true, false, 'Y'},
      {"nothing", false, false, false, false, ' '},
      {"the check without A1 reads the add-on", true, false, false, true, 'Y'},
      {"the check without A1 or anything", true, false, false, false, ' '},
  };
  for (const Case& c : cases) {
    FiveDigitFacts f;
    f.check = c.check;
    f.footnoteA1 = c.a1;
    f.footnoteAA = c.aa;
    f.addonGiven = c.addon;
    f.retcc = 21;
    // Records whether the collector is called. Retcc 21 would consult the city's ZIP Codes if the
    // check and A1 were both on; here at most one is, so the decision must not ask.
    bool asked = false;
    const FiveDigitAnswer answer = DecideFiveDigitIndicator(f, [&asked](std::int32_t, std::int32_t) {
      asked = true;
      return std::vector<std::int32_t>{};
    });
    EXPECT_EQ(answer.indicator, c.indicator) << c.name;
    EXPECT_FALSE(asked) << c.name;
  }
}

}  // namespace
