// Carrying the last-line part of the previous lookup into the next one when
// an inquiry repeats the previous last line.
#include "lookup/lookup_data.h"
#include "lookup/lookup_result.h"
#include "result/inquiry/inquiry_formatting.h"
#include "support/fixed_text.h"

void ReusePreviousLastLine(const std::shared_ptr<vqm::LookupData>& previous,
                           const std::shared_ptr<vqm::LookupData>& next) {
  // One object passed as both is left alone, since copying it onto itself would still replace
  // cityName and fold the flags below.
  if (previous == nullptr || next == nullptr || previous == next) return;
  const LookupResult& from = previous->result;
  LookupResult& to = next->result;
  to.stateName = from.stateName;
  to.cityNameCopy = from.cityNameCopy;
  to.cityNameAltCopy = from.cityNameAltCopy;
  // Taken from the saved copy, so the previous result's own cityName is not carried over.
  to.cityName = from.cityNameCopy;
  to.cityNameAlt = from.cityNameAltCopy;
  to.inputZip = from.inputZip;
  to.uniqueZip = from.uniqueZip;
  to.zipClass = from.zipClass;
  to.SetZip(from.assignedCodes.zip);
  const std::uint8_t source = from.cityFlags[LookupResult::kCityNameValue];
  // Folds the source to two values: 1 stays 1 and anything else, 0 included, becomes 2, which
  // WriteStateAndCity takes as a city from the input.
  to.cityFlags[LookupResult::kCityNameValue] = source == 1 ? 1 : 2;
  to.savedCityNameFlags[0] = from.savedCityNameFlags[0] != 0 ? 1 : 0;
  to.savedCityNameFlags[1] = from.savedCityNameFlags[1];
}
