/*
 * Stateless text rules for dotted abbreviations, house numbers, units without numbers and the line
 * separator of an address block.
 */
#include <algorithm>
#include <string>

#include "matchinglogic/MatchingInput.h"
#include "matchinglogic/Zip4CandidateMatcher.h"
#include "parsing/TextUtilities.h"
#include "platform/ascii.h"

namespace AddressMatching::MatchingLogic {

namespace {
// Designators that stand without a number.
constexpr std::int32_t kNumberlessDesignatorIds[] = {253, 1190, 1590, 1609, 1847, 1935, 2099, 2242, 2485};
}  // namespace

// Dots the first two letters and keeps the rest: "PO BOX" becomes "P.O. BOX" and "N" becomes "N.".
// When disabled or blank, the text comes back untrimmed.
std::string AbbreviateWithDots(bool enabled, std::string_view text) {
  const std::string trimmed = Parsing::TrimmedCopy(text);
  if (!enabled || trimmed.empty()) return std::string(text);
  std::string dotted(1, trimmed[0]);
  dotted += '.';
  if (trimmed.size() >= 2) {
    dotted += trimmed[1];
    dotted += '.';
    dotted += trimmed.substr(2);
  }
  return dotted;
}

// "N." gives 1, "AVE" gives 2 and "NE" gives 0.
int ClassifyDotRule(std::string_view text) {
  if (text.empty()) return 0;
  if (text.find('.') != std::string_view::npos) return 1;
  return text.size() >= 3 ? 2 : 0;
}

// One trailing letter is allowed: "12B" passes, "12BC" and "B" do not.
bool LooksLikeHouseNumber(std::string_view token) {
  if (platform::ascii::IsDigitWord(token)) return true;
  return token.size() >= 2 && platform::ascii::IsLetter(token.back()) &&
         platform::ascii::AllDigits(token.substr(0, token.size() - 1));
}

bool CZip4CandidateMatcher::IsUnitDesignatorWithoutNumber(std::int32_t designatorId, std::string_view designatorText,
                                                          std::string_view numberText) {
  const bool numberless = std::find(std::begin(kNumberlessDesignatorIds), std::end(kNumberlessDesignatorIds),
                                    designatorId) != std::end(kNumberlessDesignatorIds);
  // A numberless designator is incomplete without its own text; other units are incomplete without
  // a number, whatever their designator text.
  return numberless ? designatorText.empty() : numberText.empty();
}

std::string CZip4CandidateMatcher::LineSeparator(const CMatchingInput& input) {
  // No block means CRLF, whereas a block in which no separator is found gives an empty string.
  if (input.AddressBlock.empty()) return "\r\n";
  const char* separator = Parsing::FindLineSeparator(input.AddressBlock.c_str());
  return separator == nullptr ? std::string() : std::string(separator);
}

}  // namespace AddressMatching::MatchingLogic
