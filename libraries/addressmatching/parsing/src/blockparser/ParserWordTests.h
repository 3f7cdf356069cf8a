#pragma once
// The word tests of the address-block parser's line steps (delivery-line
// choice, line roles, address-line repair and the last-line search).

#include <string>

#include "generalcode/StringUtilities.h"
#include "parsing/ParseToken.h"
#include "rules/RuleSupport.h"

namespace AddressMatching::Parsing::linetests {

// Class bit 2: a word that a number follows (BOX, PO ...).
inline bool IsAddressNumberWord(const CParseToken& t) { return t.HasClassBit(WordClass::BoxRoute); }
// Class bit 15.
inline bool IsDesignatorWord(const CParseToken& t) { return t.HasClassBit(WordClass::Unit); }
// The unit-number test: strict, or lenient (which also takes a three-letter
// word).
inline bool IsUnitNumberWord(const CParseToken& t, bool lenient = false) { return t.IsNumberLike(lenient); }
inline bool IsAllDigitsWord(const CParseToken& t) { return platform::ascii::IsDigitWord(t.GetText()); }
inline bool IsAllLettersWord(const CParseToken& t) { return platform::ascii::IsLetterWord(t.GetText()); }
// Class bit 0, 1 or 2, or the text "RD".
inline bool IsRouteTypeWord(const CParseToken& t) { return t.IsRouteWord(); }
// The semantic id, none (-1) for an alias entry.
inline int IdOf(const CParseToken& t) { return t.GetEffectiveId(); }
// Digits followed by exactly one letter.
inline bool IsNumberWithLetter(const std::string& text) { return GeneralCode::IsNumberWithLetterSuffix(platform::CString(text)); }
// The text splits into a leading number and a rest of at most maxRest
// characters (exactly one when exactOne is set).
inline bool SplitsIntoNumberAndShortRest(const std::string& text, std::size_t maxRest, bool exactOne) {
  int number = 0;
  platform::CString rest;
  if (!GeneralCode::SplitLeadingNumber(platform::CString(text), number, rest)) return false;
  const std::size_t n = rest.str().size();
  return exactOne ? n == 1 : n <= maxRest;
}

}  // namespace AddressMatching::Parsing::linetests
