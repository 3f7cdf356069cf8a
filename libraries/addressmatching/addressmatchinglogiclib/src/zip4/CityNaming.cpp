/*
 * Picks the city and state text for an answer and joins a delivery line with extra text. City
 * names are looked up as keys, turned into words through the semantic string table and cased
 * before the full or the abbreviated one is chosen. The line helper handles a text and its element
 * list together, so that both describe the same line.
 */
#include <string>

#include "datafiles/CityStateFile.h"
#include "matchinglogic/OutputCasing.h"
#include "matchinglogic/Zip4CandidateMatcher.h"
#include "parsing/MatchingPrefs.h"
#include "parsing/SemanticStringTable.h"
#include "platform/comerror.h"
#include "zip4/MatcherWordIds.h"

namespace AddressMatching::MatchingLogic {

namespace {

constexpr int kCityFormatAbbreviated = 1;
constexpr int kCityFormatAbbreviatedForLongNames = 2;

}  // namespace

CCityNames CZip4CandidateMatcher::NameCity(const CMatchingPrefs& prefs, bool longNameFlag, std::int32_t cityId,
                                           DataFiles::CCityStateDataInterface& cityState) {
  CCityNames names;
  // An unknown city gives empty names, and the string table is not asked for.
  if (cityId == -1) return names;
  const Parsing::CSemanticStringTable* table = Parsing::GetSemanticStringTable();
  if (table == nullptr) throw platform::ComError(platform::E_FAIL);
  // The names' keys are read into storage kept per thread.
  thread_local DataFiles::CNormStringKeyList keys;
  std::int32_t stateId = -1;
  cityState.GetCityName(cityId, keys, stateId);
  names.fullName = table->GetKeyListText(keys);
  std::int32_t secondStateId = -1;
  keys.Clear();
  cityState.GetCitySecondName(cityId, keys, secondStateId);
  names.abbreviation = table->GetKeyListText(keys);
  ApplyOutputCasing(prefs, prefs.CASING, CasingKinds::Plain, names.fullName);
  ApplyOutputCasing(prefs, prefs.CASING, CasingKinds::Plain, names.abbreviation);
  // Format 2 gives the full name while longNameFlag is false and the abbreviation once it is true.
  // An empty abbreviation falls back to the full name under either format.
  const bool abbreviated = prefs.CITY_FORMAT == kCityFormatAbbreviated ||
                           (prefs.CITY_FORMAT == kCityFormatAbbreviatedForLongNames && longNameFlag);
  names.city = !names.abbreviation.empty() && abbreviated ? names.abbreviation : names.fullName;
  names.state = stateId == -1 ? std::string() : table->GetWordForm(stateId, MatcherWords::kStateForm);
  return names;
}

void CZip4CandidateMatcher::CopyLineWithExtra(const std::string& source, const CElementList& sourceElements,
                                              const std::string& other, const CElementList& otherElements,
                                              std::string& target, CElementList& targetElements) {
  // The result is built in locals and moved out last, so target may be the same object as source
  // or other. Extra text equal to source is not repeated.
  std::string text = source;
  CElementList elements = sourceElements;
  if (!other.empty() && other != source) AppendSeparatedTextWithElements(" ", other, otherElements, text, elements);
  target = std::move(text);
  targetElements = std::move(elements);
}

}  // namespace AddressMatching::MatchingLogic
