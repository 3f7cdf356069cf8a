// The bare-designator mark of a result: its unit designator is one that is
// written without a number (such as REAR or LOBBY), so the address is
// complete without a secondary number.

#include <cstdint>
#include <string>

#include "lookup/lookup_result.h"
#include "lookup/zip5.h"
#include "result/record/result_finishing_stage.h"
#include "support/fixed_text.h"
#include "support/text_helpers.h"

namespace {

constexpr std::int32_t kBareNumberSignCode = 200;
constexpr std::int32_t kBareLevelBit = 0x40;

// The text of a designator code: none for 0 and the number sign, a level
// designator for codes with bit 0x40, else a unit designator.
std::string BareDesignatorText(std::int32_t code) {
  if (code == 0 || code == kBareNumberSignCode) return {};
  return (code & kBareLevelBit) != 0 ? ZIP5::LevelDesignatorText(code) : ZIP5::UnitDesignatorText(code);
}

}  // namespace

void ResultFinishingStage::MarkBareDesignator(bool mode) {
  if (CurrentResult() == nullptr) return;
  LookupResult& r = *CurrentResult();
  const std::string secondary(FixedText(r.numberText));
  std::string designator;
  if (mode) {
    designator = BareDesignatorText(r.secondaryDesignatorCode);
    if (designator.empty() && ContainsOnlyLetters(secondary)) designator = secondary;
    if (IsDesignatorWithoutNumber(designator)) r.SetSuiteLinkCandidateFlag(1);
    return;
  }
  designator = in_.lookup.nineDigitHandled != 0 ? std::string(FixedText(r.nineDigit.matchedUnitDesignator))
                                                : BareDesignatorText(r.standardization.unitDesignatorCode);
  if (designator.empty()) return;
  const bool numberFree = secondary.empty() || secondary == designator;
  const bool oneLine = r.nineDigit.streetLine == r.nineDigit.unitLine;
  if (numberFree && oneLine && IsDesignatorWithoutNumber(designator)) r.SetSuiteLinkCandidateFlag(1);
}
