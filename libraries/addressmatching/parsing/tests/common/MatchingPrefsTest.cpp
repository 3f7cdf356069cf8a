/*
 * Checks the matching preferences record: its starting values, their return after Reset, and the
 * range each listed setter takes. A setter answers 0 and stores the value, or answers the
 * invalid-argument code and leaves its field alone. SetUnitOutput also leaves a detail text behind
 * when it refuses. The next CExceptionFromResult on the same thread appends that text and uses it
 * up, so the last test depends on the order of its calls and on the thread that makes them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "errorhandling/OstrelException.h"
#include "errorhandling/ResultCodes.h"
#include "parsing/MatchingPrefs.h"

namespace {

using AddressMatching::MatchingLogic::CMatchingPrefs;
using Ostrel::Exception::CException;

// Held in the setters' return type, so the comparisons below are between equal types.
constexpr std::int32_t kInvalidArgument = ErrorHandling::ResultCode::InvalidArgument;

TEST(MatchingPrefsTest, ANewRecordHoldsTheDefaults) {
  // Reset is not called first: construction alone must give these values.
  const CMatchingPrefs p;
  EXPECT_EQ(p.ADDRESS_INPUT_PREFERENCE, 0);
  EXPECT_EQ(p.KEEP_EXTRA_PRIMARY_DATA, 1);
  EXPECT_EQ(p.UNIT_OUTPUT, 0);
  EXPECT_EQ(p.CASING, 2);
  EXPECT_TRUE(p.UPDATECASE_BUSINESS);
  EXPECT_TRUE(p.UPDATECASE_NAMES);
  EXPECT_TRUE(p.lastLineOption);
  EXPECT_FALSE(p.blockOption);
  EXPECT_FALSE(p.UPDATE_UNCORRECTED_CITYSTZIP);
  EXPECT_TRUE(p.UPDATE_UNCORRECTED_5DIGIT_ZIP);
  EXPECT_TRUE(p.CT_FORCE_ZIP4_CITY);
  EXPECT_TRUE(p.KEEP_ALIAS_ADDRESS);
  EXPECT_TRUE(p.dpvEnabled);
  EXPECT_FALSE(p.dsf2Enabled);
  EXPECT_FALSE(p.suiteLinkEnabled);
  EXPECT_TRUE(p.lacsLinkEnabled);
  EXPECT_TRUE(p.CT_REBUILD_ADDRESS_WITH_SUITELINK_INFORMATION);
  EXPECT_TRUE(p.CT_STANDARDIZE_ADDRESS_LINES_WITHIN_VANITY_ADDRESS_BLOCK);
  EXPECT_TRUE(p.CT_UPDATE_VANITY_PLUS4_ZIP);
  EXPECT_EQ(p.CT_VANITY_BLOCK_LINE_JUSTIFICATION, 2);
  EXPECT_FALSE(p.CT_COMBINE_LASTLINE_INFORMATION_WITHIN_VANITY_ADDRESS_BLOCK);
  EXPECT_TRUE(p.CT_OUTPUT_POUND_SIGN_SECONDARIES_AS_SECONDARYINFO);
  EXPECT_EQ(p.CT_PRIMARY_ADDRESS_LENGTH_LIMIT, 1000);
  // The default separators are the control characters 25 and 26, so a comma typed in an address
  // does not count as a delimiter below.
  EXPECT_EQ(p.suggestionSeparators[0], 25);
  EXPECT_EQ(p.suggestionSeparators[1], 26);
  EXPECT_FALSE(p.dpvDataFlag);
  EXPECT_TRUE(p.IsSuggestionListDelimiter(25));
  EXPECT_TRUE(p.IsSuggestionListDelimiter(26));
  EXPECT_FALSE(p.IsSuggestionListDelimiter(','));
}

TEST(MatchingPrefsTest, ResetRestoresEveryDefault) {
  CMatchingPrefs p;
  p.CASING = 0;
  p.KEEP_ALIAS_ADDRESS = false;
  p.CT_PRIMARY_ADDRESS_LENGTH_LIMIT = 40;
  p.suggestionSeparators[0] = '|';
  // The defaults test does not read rematch, so its default of false is checked only here.
  p.rematch = true;
  p.Reset();
  EXPECT_EQ(p.CASING, 2);
  EXPECT_TRUE(p.KEEP_ALIAS_ADDRESS);
  EXPECT_EQ(p.CT_PRIMARY_ADDRESS_LENGTH_LIMIT, 1000);
  EXPECT_EQ(p.suggestionSeparators[0], 25);
  EXPECT_FALSE(p.rematch);
}

TEST(MatchingPrefsTest, SettersAcceptTheirRangeAndRefuseTheRest) {
  struct Case {
    const char* name;
    std::int32_t (CMatchingPrefs::*set)(int);
    // Setter and field are paired as member pointers so that one loop can drive every row. A row
    // naming the wrong field fails, because the accepted value would not show up there. The
    // pointer type admits int fields only, so the bool preferences cannot be listed.
    int CMatchingPrefs::*field;
    std::vector<int> accepted;
    std::vector<int> refused;
  };
  // Most rows try the ends of a range and the first value beyond it. UnitDesignatorFormat has a
  // gap in its range: 0 to 3 and 42 are accepted, while 4, 41 and 43 are refused.
  const Case cases[] = {
      {"AddressInputPreference", &CMatchingPrefs::SetAddressInputPreference, &CMatchingPrefs::ADDRESS_INPUT_PREFERENCE,
       {0, 1, 2}, {-1, 3}},
      {"PrimaryAddressOutput", &CMatchingPrefs::SetPrimaryAddressOutput, &CMatchingPrefs::PRIMARY_ADDRESS_OUTPUT,
       {0, 1}, {-1, 2}},
      {"KeepExtraPrimaryData", &CMatchingPrefs::SetKeepExtraPrimaryData, &CMatchingPrefs::KEEP_EXTRA_PRIMARY_DATA,
       {0, 1}, {2}},
      {"PmbOutput", &CMatchingPrefs::SetPmbOutput, &CMatchingPrefs::PMB_OUTPUT, {0, 2}, {3}},
      {"FirmOutput", &CMatchingPrefs::SetFirmOutput, &CMatchingPrefs::FIRM_OUTPUT, {0, 2}, {3}},
      {"UnitOutput", &CMatchingPrefs::SetUnitOutput, &CMatchingPrefs::UNIT_OUTPUT, {0, 1, 2}, {-1, 3}},
      {"SuiteLinkExtraneousSecondaryOutput", &CMatchingPrefs::SetSuiteLinkExtraneousSecondaryOutput,
       &CMatchingPrefs::SUITELINK_EXTRANEOUS_SECONDARY_OUTPUT, {0, 2}, {3}},
      {"SuiteLinkBusinessOutput", &CMatchingPrefs::SetSuiteLinkBusinessOutput,
       &CMatchingPrefs::SUITELINK_BUSINESS_OUTPUT, {0, 1}, {2}},
      {"MatchingLogicLevel", &CMatchingPrefs::SetMatchingLogicLevel, &CMatchingPrefs::MATCHING_LOGIC_LEVEL, {0, 2},
       {3}},
      {"PredirectionalFormat", &CMatchingPrefs::SetPredirectionalFormat, &CMatchingPrefs::PREDIRECTIONAL_FORMAT,
       {0, 3}, {4, -1}},
      {"SuffixFormat", &CMatchingPrefs::SetSuffixFormat, &CMatchingPrefs::SUFFIX_FORMAT, {0, 3}, {4}},
      {"PostdirectionalFormat", &CMatchingPrefs::SetPostdirectionalFormat, &CMatchingPrefs::POSTDIRECTIONAL_FORMAT,
       {0, 3}, {4}},
      {"UnitDesignatorFormat", &CMatchingPrefs::SetUnitDesignatorFormat, &CMatchingPrefs::UNIT_DESIGNATOR_FORMAT,
       {0, 1, 2, 3, 42}, {4, 41, 43, -1}},
      {"PoBoxFormat", &CMatchingPrefs::SetPoBoxFormat, &CMatchingPrefs::POBOX_FORMAT, {0, 2}, {3}},
      {"RuralRouteFormat", &CMatchingPrefs::SetRuralRouteFormat, &CMatchingPrefs::RURALROUTE_FORMAT, {0, 2}, {3}},
      {"HighwayContractFormat", &CMatchingPrefs::SetHighwayContractFormat, &CMatchingPrefs::HIGHWAYCONTRACT_FORMAT,
       {0, 2}, {3}},
      {"CityFormat", &CMatchingPrefs::SetCityFormat, &CMatchingPrefs::CITY_FORMAT, {0, 2}, {3}},
      {"AbbreviateAddressLine", &CMatchingPrefs::SetAbbreviateAddressLine, &CMatchingPrefs::AbbreviateAddressLine,
       {0, 1}, {2}},
      {"Casing", &CMatchingPrefs::SetCasing, &CMatchingPrefs::CASING, {0, 1, 2}, {3, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new record for each row keeps values stored by one setter out of the next row's checks.
    CMatchingPrefs p;
    for (int v : c.accepted) {
      // The parentheses around p.*c.set are required, since a call binds tighter than the member
      // pointer operator.
      EXPECT_EQ((p.*c.set)(v), 0) << v;
      EXPECT_EQ(p.*c.field, v);
    }
    // The last accepted value is what a refusal must preserve. For UnitDesignatorFormat that is
    // 42, so refusing 43 may neither clamp the field to 3 nor put the default back.
    const int kept = p.*c.field;
    for (int v : c.refused) {
      EXPECT_EQ((p.*c.set)(v), kInvalidArgument) << v;
      EXPECT_EQ(p.*c.field, kept) << v;
    }
  }
  // The loop refuses values only after accepted ones were stored; here the record is untouched,
  // and the default of 2 must survive.
  CMatchingPrefs p;
  EXPECT_EQ(p.SetCasing(3), kInvalidArgument);
  EXPECT_EQ(p.CASING, 2);
}

TEST(MatchingPrefsTest, UnitOutputDetailReachesOnlyItsOwnThreadsReport) {
  CMatchingPrefs p;
  // This refusal leaves the detail waiting on the current thread. The checks below build on it,
  // hence the assertion that stops the test.
  ASSERT_EQ(p.SetUnitOutput(7), kInvalidArgument);
  // A failure reported meanwhile on another thread does not take the detail.
  std::string other;
  // The lambda writes to a local by reference, so the thread is joined before that string is read.
  std::thread([&other] { other = CException::CExceptionFromResult(kInvalidArgument, nullptr, nullptr).message; })
      .join();
  EXPECT_EQ(other, "Invalid argument.");
  // The report on this thread does, once.
  EXPECT_EQ(CException::CExceptionFromResult(kInvalidArgument, nullptr, nullptr).message,
            "Invalid argument.UnitOutput value is out of range.");
  // The report just above used the detail up, so the same code now gives the plain message.
  EXPECT_EQ(CException::CExceptionFromResult(kInvalidArgument, nullptr, nullptr).message, "Invalid argument.");

  // A bad value passed on another thread leaves this thread's reports alone.
  std::string there;
  std::thread([&there] {
    CMatchingPrefs q;
    // The return value is not needed here: the call is made for the detail it leaves on this
    // thread, which the next statement picks up.
    q.SetUnitOutput(-1);
    there = CException::CExceptionFromResult(kInvalidArgument, nullptr, nullptr).message;
  }).join();
  // The detail follows the general message directly, with no space between the two sentences.
  EXPECT_EQ(there, "Invalid argument.UnitOutput value is out of range.");
  EXPECT_EQ(CException::CExceptionFromResult(kInvalidArgument, nullptr, nullptr).message, "Invalid argument.");

  // Accepted values set no detail.
  ASSERT_EQ(p.SetUnitOutput(1), 0);
  // No detail was waiting before the accepted call, so any extra text here could only have come
  // from it.
  EXPECT_EQ(CException::CExceptionFromResult(kInvalidArgument, nullptr, nullptr).message, "Invalid argument.");
}

}  // namespace
