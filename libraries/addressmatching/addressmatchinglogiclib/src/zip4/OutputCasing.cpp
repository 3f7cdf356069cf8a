/*
 * Changes the case of output text in place: the field-level function decides whether a field is
 * cased at all and passes it on with the preferred mode, and the general one applies that mode
 * unless casing is off.
 */
#include "matchinglogic/OutputCasing.h"

#include "parsing/MatchingPrefs.h"
#include "parsing/ProperCasing.h"
#include "platform/text.h"

namespace AddressMatching::MatchingLogic {

void ApplyOutputCasing(const CMatchingPrefs& prefs, int mode, int kind, std::string& text) {
  if (prefs.casingOff || prefs.CASING == CasingModes::None || text.empty()) return;
  switch (mode) {
    // In place: the text keeps its storage.
    case CasingModes::Upper:
      for (char& c : text) c = platform::ToUpperAscii(c);
      break;
    case CasingModes::Lower:
      for (char& c : text) c = platform::ToLowerAscii(c);
      break;
    case CasingModes::Proper: Parsing::ProperCaseWord(text, kind); break;
    default: break;
  }
}

void ApplyFieldCasing(const CMatchingPrefs& prefs, int kind, std::string& text) {
  if (text.empty()) return;
  // Business text keeps its case unless its preference is set; the other kinds go straight on.
  if (kind == CasingKinds::Business && !prefs.UPDATECASE_BUSINESS) return;
  ApplyOutputCasing(prefs, prefs.CASING, kind, text);
}

}  // namespace AddressMatching::MatchingLogic
