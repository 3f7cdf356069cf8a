#pragma once
// The casing of output texts, which every output writer of the engine uses:
// upper, lower or mixed case by the casing preference, nothing at all while
// casing is off or the preference asks for none.

#include <string>

namespace AddressMatching::MatchingLogic {

class CMatchingPrefs;

// Casing modes of the CASING preference.
namespace CasingModes {
constexpr int Upper = 0;
constexpr int Lower = 1;
constexpr int Proper = 2;
constexpr int None = 3;
}  // namespace CasingModes

// Casing kinds handed to the mixed-case routine (combined as needed; the
// military flag shifted left by 8 adds MilitaryWords).
namespace CasingKinds {
constexpr int Plain = 1;
constexpr int Business = 4;
constexpr int Street = 8;
constexpr int UnitDesignator = 16;
constexpr int UnitNumber = 32;
constexpr int MilitaryWords = 256;
}  // namespace CasingKinds

// Nothing happens while casing is off, CASING is 3 or the text is empty;
// otherwise mode 0 upper-cases, 1 lower-cases, 2 applies mixed case with the
// kind, and any other mode leaves the text as it is.
void ApplyOutputCasing(const CMatchingPrefs& prefs, int mode, int kind, std::string& text);
// ApplyOutputCasing with the preferences' CASING, except that a business
// text (kind 4) keeps its case while UPDATECASE_BUSINESS is clear.
void ApplyFieldCasing(const CMatchingPrefs& prefs, int kind, std::string& text);

}  // namespace AddressMatching::MatchingLogic
