// The raw values of the answer's ZIP+4 record.

#include <gtest/gtest.h>

#include <string>

#include "CandidateFixtures.h"
#include "matchinglogic/AnswerCandidate.h"
#include "matchinglogic/MatchingOutput.h"
#include "matchinglogic/Zip4CandidateMatcher.h"
#include "parsing/MatchingPrefs.h"

namespace {

namespace ML = AddressMatching::MatchingLogic;
using AddressMatching::DataTypes::CAddressRange;
using candidate_fixtures::Range;

// Low and high ends are written separately for both ranges and the add-on, with the odd/even code
// as one letter. The finance number is padded to six digits: 1234 gives 001234.
TEST(Zip4RawDataTest, HighRiseRecordWithAddOn) {
  ML::CMatchingPrefs prefs;
  ML::CAnswerCandidate answer;
  answer.Record.primaryRange = Range("100", "198", CAddressRange::Even);
  answer.Record.secondaryRange = Range("1", "20", CAddressRange::Odd);
  answer.Record.addOnLow = 1001;
  answer.Record.addOnHigh = 1010;
  answer.Record.lacsStatus = 1;
  answer.Record.financeNumber = 1234;
  ML::CMatchingOutput output;
  // Old text that must be replaced, not appended to.
  output.ZipPlus4RawData = "old";
  ML::WriteZip4RawData(prefs, answer, output);
  // The delimiter used when the preferences are left as constructed. It stands between the values,
  // with none after the last.
  const std::string s(1, '\x19');
  EXPECT_EQ(output.ZipPlus4RawData, "prim_low=100" + s + "prim_high=198" + s + "prim_code=E" + s + "sec_low=1" + s +
                                        "sec_high=20" + s + "sec_code=O" + s + "addon_low=1001" + s +
                                        "addon_high=1010" + s + "lacs_status=1" + s + "finance=001234");
}

// Missing values keep their names in the text: an empty secondary range gives empty ends with code
// B, and an absent add-on is written as -2.
TEST(Zip4RawDataTest, RecordWithoutAddOnOrSecondaryUsesTheTasksDelimiter) {
  ML::CMatchingPrefs prefs;
  // Only the first separator is changed, and it alone replaces the default between the values.
  prefs.suggestionSeparators[0] = '|';
  ML::CAnswerCandidate answer;
  answer.Record.primaryRange = Range("5", "5");
  ML::CMatchingOutput output;
  ML::WriteZip4RawData(prefs, answer, output);
  EXPECT_EQ(output.ZipPlus4RawData,
            "prim_low=5|prim_high=5|prim_code=B|sec_low=|sec_high=|sec_code=B|addon_low=-2|addon_high=-2|"
            "lacs_status=0|finance=000000");
}

}  // namespace
