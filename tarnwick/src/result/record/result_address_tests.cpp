// Tests of a lookup result's address: its line forms, secondary number, ZIP
// and whether standardization changed the address.

#include <cstdio>
#include <string>

#include "database/access/coded_words.h"
#include "lookup/lookup_result.h"

namespace {

// Answers yes-or-no questions about a lookup result by comparing its codes and fixed-width texts,
// without changing it. Codes become spellings through small helpers that give an empty string for
// code 0 or a null table entry, and an empty string counts as no evidence of a difference. The
// line-form, secondary and ZIP tests stand alone, while IsAddressChanged draws on the helpers and
// on DiffersByOneBlank. It takes a short path for record kinds 1 and 4, and compares other results
// part by part when the street match kind is 18.
constexpr std::int32_t kStreetKindCompared = 18;

std::string SpellingOrEmpty(const char* text) { return text != nullptr ? std::string(text) : std::string(); }

// Whether the text differs from the spelling of a code, when both exist.
bool DiffersFromSpelling(std::string_view text, const std::string& spelling) {
  return !text.empty() && !spelling.empty() && text != spelling;
}

// Counts equal characters from the start up to the first mismatch or the end of the shorter text:
// NORTH against NORTHERN gives 5, N against NORTH gives 1.
std::size_t LeadingAgreement(std::string_view word, std::string_view name) {
  std::size_t n = 0;
  while (n < word.size() && n < name.size() && word[n] == name[n]) ++n;
  return n;
}

}  // namespace

std::string SuffixAbbreviation(int code) { return code == 0 ? std::string() : SpellingOrEmpty(GetSuffixAbbreviation(code)); }

std::string DirectionalSpelling(int code) { return code == 0 ? std::string() : SpellingOrEmpty(GetDirectionalText(code)); }

std::string LookupResult::CodeText() const {
  return suffixCode == 0 ? std::string() : SpellingOrEmpty(GetSuffixFirstSpelling(suffixCode));
}

bool LookupResult::IsRuralRouteLine() const {
  const std::string_view line = FixedText(deliveryLine);
  return line.starts_with("HC ") || line.starts_with("RR ");
}

bool LookupResult::IsPoBoxLine() const {
  const std::string_view line = FixedText(deliveryLine);
  const std::size_t box = line.find("BOX", 1);
  return box != std::string_view::npos && line.starts_with("PO");
}

bool LookupResult::IsSecondaryGiven() const {
  return (recordTypeCode == 20 || recordTypeCode == 33 || recordTypeCode == 34) && !FixedText(numberText).empty();
}

bool LookupResult::IsSecondaryMissing() const {
  // Code 20 counts as missing even when numberText is filled, so this test and IsSecondaryGiven
  // can both be true and must not be used as opposites.
  if (recordTypeCode == 20) return true;
  const bool highrise = recordTypeCode == 33 || recordTypeCode == 34 || recordTypeCode == 49 || recordTypeCode == 50;
  return highrise && FixedText(numberText).empty();
}

bool LookupResult::IsZipChanged() const {
  // An assigned ZIP outside 1 to 99999 is a change without any text comparison, which also keeps
  // the formatted value at exactly five digits.
  if (assignedCodes.zip < 1 || assignedCodes.zip > 99999) return true;
  std::array<char, 8> digits{};
  // Zero padding is needed for low ZIPs: 501 is compared as 00501.
  std::snprintf(digits.data(), digits.size(), "%05d", static_cast<int>(assignedCodes.zip));
  return std::string_view(inputZip.data(), 5) != std::string_view(digits.data(), 5);
}

bool LookupResult::DiffersByOneBlank() const {
  std::string_view a = FixedText(streetName);
  std::string_view b = FixedText(parsed.parsedStreetName);
  if (a.size() == b.size() + 1) {
    std::swap(a, b);
  } else if (b.size() != a.size() + 1) {
    return false;
  }
  // b is the longer text.
  std::size_t shorter = 0;
  for (std::size_t longer = 0; longer < b.size(); ++longer) {
    if (b[longer] == ' ') continue;
    if (shorter >= a.size() || b[longer] != a[shorter]) return false;
    ++shorter;
    // OAKWOOD against OAK WOOD skips the blank at index 3 and uses up the shorter text at index 7,
    // the last of eight, so it is true. Characters left over in the longer text make it false.
    if (shorter == a.size()) return longer + 1 == b.size();
  }
  return false;
}

bool LookupResult::IsAddressChanged() const {
  if (recordKind == 1 || recordKind == 4) {
    if (changedFlag != 0) return true;
    return recordKind == 4 && FixedText(parsed.parsedPrimaryNumber) != FixedText(numberText);
  }
  if (streetMatchKind != kStreetKindCompared) return false;
  if (hasPunctuation != 0 || hasDoubleBlank != 0 || changedFlag != 0) return true;
  if (DiffersFromSpelling(FixedText(parsed.parsedSuffixWord), SuffixAbbreviation(preferredStreet.suffixCode))) {
    return true;
  }
  const std::string_view preWord = FixedText(parsed.parsedPreDirectionalWord);
  if (DiffersFromSpelling(preWord, DirectionalSpelling(preferredStreet.preDirectionalCode))) {
    // A differing word is not enough here. With no parsed pre-directional, NORTH before a street
    // name NORTHFIELD agrees in five characters, so it is taken as part of the name and not as a
    // change.
    if (!FixedText(parsed.parsedPreDirectional).empty()) return true;
    if (LeadingAgreement(preWord, FixedText(streetName)) < 4) return true;
  }
  if (DiffersFromSpelling(FixedText(parsed.parsedPostDirectionalWord),
                          DirectionalSpelling(preferredStreet.postDirectionalCode))) {
    return true;
  }
  const std::string_view unit = FixedText(lacsUnitDesignator);
  if (!unit.empty() && unit != FixedText(parsed.parsedUnitDesignator)) return true;
  const std::string_view parsedPrimary = FixedText(parsed.parsedPrimaryNumber);
  const std::string_view lacsPrimary = FixedText(preferredStreet.number);
  if (!parsedPrimary.empty() && !lacsPrimary.empty()) {
    // When both numbers exist this comparison settles the number, and primaryNumber is consulted
    // only when the preferred street has none.
    if (parsedPrimary != lacsPrimary) return true;
  } else if ((candidateTag != 0 || matchFlag != 0) && lacsPrimary.empty() && !parsedPrimary.empty() &&
             !FixedText(primaryNumber).empty() && parsedPrimary != FixedText(primaryNumber)) {
    return true;
  }
  if (addressChangedFlag != 0 || DiffersByOneBlank()) return true;
  const std::string_view parsedUnit = FixedText(parsed.parsedUnitDesignator);
  if (!parsedUnit.empty() && !unit.empty() && parsedUnit != unit) return true;
  const std::string_view parsedSecondary = FixedText(parsed.parsedSecondaryNumber);
  if (hasTwoPoundSigns != 0 || parsedSecondary.empty() || FixedText(numberText).empty()) return false;
  const std::string_view asRead = FixedText(numberAsRead);
  // The number as it was read takes precedence over numberText, so a parsed secondary equal to
  // that reading is no change.
  return parsedSecondary != (asRead.empty() ? FixedText(numberText) : asRead);
}
