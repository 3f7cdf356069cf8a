// What a lookup result reports to the inquiry block besides its texts: the
// DPV letters, the SuiteLink codes and the tests of the matched record's
// kind and components that the footnotes read.
#include <array>
#include <string>
#include <string_view>

#include "engine/fixed_text.h"
#include "engine/lookup_result.h"

namespace {
namespace inquiry_reports {

constexpr std::int32_t kRuralRecord = 20;
constexpr std::int32_t kHighriseRecordA = 33;
constexpr std::int32_t kHighriseRecordB = 34;
constexpr std::int32_t kHighriseRecordC = 49;
constexpr std::int32_t kHighriseRecordD = 50;
constexpr std::int32_t kPoBoxKind = 1;
constexpr std::int32_t kRouteKind = 4;

// A parsed text differs from the standard one when it was given and is not
// spelled the same.
bool ReportsDifferentText(std::string_view parsed, std::string_view standard) {
  return !parsed.empty() && parsed != standard;
}

}  // namespace inquiry_reports
}  // namespace

void LookupResult::GetDpvIndicators(std::array<char, 12>& letters) const {
  using namespace inquiry_reports;
  for (std::size_t i = 0; i < letters.size(); ++i) {
    letters[i] = static_cast<char>(dpv.bytes[DpvDetailRecord::kAssignmentBytes[i]]);
  }
}

void LookupResult::GetSuiteLinkCodes(char& indicator, std::array<char, 2>& code) const {
  using namespace inquiry_reports;
  indicator = suiteLinkCodes[kSuiteLinkIndicator];
  code[0] = suiteLinkCodes[kSuiteLinkReturnCode];
  code[1] = suiteLinkCodes[kSuiteLinkReturnCode + 1];
}

bool LookupResult::SecondaryMissingOnKind() const {
  using namespace inquiry_reports;
  const bool highrise = recordTypeCode == kHighriseRecordA || recordTypeCode == kHighriseRecordB ||
                        recordTypeCode == kHighriseRecordC || recordTypeCode == kHighriseRecordD;
  return (highrise && FixedText(nineDigit.matchedSecondaryNumber).empty()) || recordTypeCode == kRuralRecord;
}

bool LookupResult::SecondaryMatchedOnKind() const {
  using namespace inquiry_reports;
  const bool kind =
      recordTypeCode == kRuralRecord || recordTypeCode == kHighriseRecordA || recordTypeCode == kHighriseRecordB;
  return kind && !FixedText(nineDigit.matchedSecondaryNumber).empty();
}

bool LookupResult::ComponentsDiffer() const {
  using namespace inquiry_reports;
  if (recordKind == kPoBoxKind || recordKind == kRouteKind) return false;
  const std::string_view unit = FixedText(unitDesignator);
  const std::string_view parsedUnit = FixedText(parsed.parsedUnitDesignator);
  const bool numberSign = parsedUnit == "#" && !unit.empty() && unit != "#";
  return numberSign || ReportsDifferentText(FixedText(parsed.parsedSuffix), SuffixTextOfCode(suffixCode)) ||
         ReportsDifferentText(FixedText(parsed.parsedPreDirectional), DirectionalTextOfCode(preDirectionalCode)) ||
         ReportsDifferentText(FixedText(parsed.parsedPostDirectional), DirectionalTextOfCode(postDirectionalCode)) ||
         (parsedUnit != "#" && ReportsDifferentText(parsedUnit, unit)) || addressChangedFlag != 0;
}
