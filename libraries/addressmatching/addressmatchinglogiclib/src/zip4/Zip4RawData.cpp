/*
 * Packs the record's ranges, add-ons, LACS flag and finance number into one string of name=value
 * fields and stores it in the output.
 */
#include <string>

#include "matchinglogic/AnswerCandidate.h"
#include "matchinglogic/MatchingOutput.h"
#include "matchinglogic/Zip4CandidateMatcher.h"
#include "parsing/MatchingPrefs.h"

namespace AddressMatching::MatchingLogic {

void WriteZip4RawData(const CMatchingPrefs& prefs, const CAnswerCandidate& answer, CMatchingOutput& output) {
  const DataFiles::CPlus4Data& record = answer.Record;
  // Just the first character of the preference is used as the separator.
  const char separator = prefs.suggestionSeparators[0];
  std::string text;
  const auto add = [&text, separator](const char* name, const std::string& value) {
    // The separator goes in front of each field but the first, so the string doesn't end with one.
    if (!text.empty()) text += separator;
    text += name;
    text += value;
  };
  add("prim_low=", record.primaryRange.low.Format());
  add("prim_high=", record.primaryRange.high.Format());
  add("prim_code=", record.primaryRange.GetOddEvenLetter());
  add("sec_low=", record.secondaryRange.low.Format());
  add("sec_high=", record.secondaryRange.high.Format());
  add("sec_code=", record.secondaryRange.GetOddEvenLetter());
  // Add-ons are written as plain numbers without padding, so 12 appears as addon_low=12 and not
  // 0012.
  add("addon_low=", std::to_string(record.addOnLow));
  add("addon_high=", std::to_string(record.addOnHigh));
  // Any nonzero status is reduced to 1.
  add("lacs_status=", record.lacsStatus != 0 ? "1" : "0");
  add("finance=", record.GetFinanceNumberText());
  output.ZipPlus4RawData = std::move(text);
}

}  // namespace AddressMatching::MatchingLogic
