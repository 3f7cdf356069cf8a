// The expansion of a candidate's number ranges into the addresses whose
// delivery-point digits are the lookup's, with the hint that adjusts
// numbers the plain ranges do not give.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "lacslink/AddressBuilder.h"
#include "matchinglogic/DeliveryPointDigits.h"
#include "platform/ascii.h"

namespace LACSLink {

namespace {

// Finds the addresses within a candidate's low and high numbers whose delivery-point digits equal
// those of the lookup. ExpandCandidate picks the path: a single address, a range of plain numbers,
// or a pattern such as "12[A-D]" when letters are mixed in or the side numbers differ. Each path
// tests numbers with DigitsOf and hands matches to AddAddress, which drops repeats and limits the
// count per candidate. A false return refuses the candidate and ends the build, while true with
// nothing added only means that no number matched. ClearAddresses must run before the first
// candidate of a pass.
constexpr std::array<std::string_view, 9> kExpansionNumberlessDesignators = {
    "BSMT", "FRNT", "LBBY", "LOWR", "OFC ", "PH  ", "REAR", "SIDE", "UPPR"};
constexpr std::string_view kExpansionPlaceholderPrimary = "9999999999";
constexpr std::string_view kExpansionFraction = "1/2";
// A range longer than this is not a street's or building's: the record is
// damaged.
constexpr std::int64_t kExpansionLongestRange = 1000000;
// Addresses one candidate may give. The lookup's two digits come back once
// in every hundred numbers, so the longest range a street holds gives at
// most this many, and a building's units are far fewer. More come only from
// a damaged record, say a range whose varying part leaves the digits fixed:
// it is refused as a range too long is, before its addresses fill memory.
constexpr std::size_t kExpansionMostAddresses = static_cast<std::size_t>(kExpansionLongestRange / 100 + 1);

std::int64_t ExpansionNumber(const std::string& digits) {
  // Keeps the last ten digits, so "12345678901" gives 2345678901. The cast and later differences
  // therefore cannot overflow, and text that does not parse counts as 0.
  return static_cast<std::int64_t>(ParseUInt64OrZero(digits) % 10000000000ULL);
}

void CheckExpansionRange(std::int64_t lo, std::int64_t hi) {
  // A range that runs downward passes this test, and the loops over it then simply do not run.
  if (hi - lo > kExpansionLongestRange) ThrowCorruptContainer();
}

// With 'B' every number is visited, with any other letter every second one. The walk starts at the
// low number, which thus fixes the parity: 101 to 107 gives 101, 103, 105 and 107.
std::int32_t ExpansionStep(char oddEven) { return oddEven == 'B' ? 1 : 2; }

// The primary and secondary number of an address as one unambiguous text.
std::string ExpansionAddressKey(const CLACSLinkAddressRecord& record) {
  // The length in front separates pairs that would run together: 12 with 3 gives "2:123", 1 with
  // 23 gives "1:123".
  return std::to_string(record.primaryNumber.size()) + ':' + record.primaryNumber + record.secondaryNumber;
}

}  // namespace

std::uint32_t CAddressBuilder::DigitsOf(const CLACSLinkAddressRecord& cand, bool highriseDefault,
                                        const std::string& primary, const std::string& secondary) const {
  return static_cast<std::uint32_t>(
      AddressMatching::MatchingLogic::DeliveryPointDigits(cand.recordType, primary, secondary, highriseDefault));
}

// Takes the candidate by value because IsHighriseDefault trims the designator in place, and the
// caller's list must not change. At most one of the two numbers may be a range; a record in which
// both vary is refused.
bool CAddressBuilder::ExpandCandidate(const CLACSLinkLookupResult& result, CLACSLinkAddressRecord cand) {
  // Marks where this candidate's addresses begin, so that AddAddress can count them apart from
  // those of earlier candidates.
  m_candidateFirst = m_addresses.size();
  if (cand.primaryHigh == kExpansionPlaceholderPrimary) return false;
  const bool singlePrimary = cand.primaryLow == cand.primaryHigh;
  const bool singleSecondary = cand.secondaryLow == cand.secondaryHigh;
  if (singlePrimary && singleSecondary) return ExpandSingleAddress(result, cand);
  if (singlePrimary) return ExpandSecondaryRange(result, cand);
  if (singleSecondary) return ExpandPrimaryRange(result, cand);
  return false;
}

// Tries the numbers as they stand first and adds the hint only if their digits do not match. A
// high-rise default gets no second try.
bool CAddressBuilder::ExpandSingleAddress(const CLACSLinkLookupResult& result, CLACSLinkAddressRecord& cand) {
  const bool h = cand.IsHighriseDefault();
  if (DigitsOf(cand, h, cand.primaryLow, cand.secondaryLow) == result.deliveryDigits) {
    AddAddress(MakeAddressFromCandidate(cand, cand.primaryLow, cand.secondaryLow, 0));
  } else if (!h) {
    std::string p = cand.primaryLow;
    std::string s = cand.secondaryLow;
    std::string d = cand.secondaryDesignator;
    ApplyAddressHint(result, p, s, d);
    // The mark 1 keeps FilterByHint from taking the address as evidence for the hint, and
    // ComposeOutput from applying the hint again.
    if (DigitsOf(cand, false, p, s) == result.deliveryDigits) AddAddress(MakeAddressFromCandidate(cand, p, s, 1));
  }
  return true;
}

bool CAddressBuilder::ExpandPrimaryRange(const CLACSLinkLookupResult& result, CLACSLinkAddressRecord& cand) {
  // Counting works only on plain digits with equal side numbers; anything else goes through the
  // pattern path.
  if (!IsAllDigits(cand.primaryHigh) || !IsAllDigits(cand.primaryLow) ||
      cand.highSideNumber != cand.lowSideNumber) {
    return ExpandPrimaryPattern(result, cand);
  }
  const std::int64_t lo = ExpansionNumber(cand.primaryLow);
  const std::int64_t hi = ExpansionNumber(cand.primaryHigh);
  CheckExpansionRange(lo, hi);
  const bool h = cand.IsHighriseDefault();
  for (std::int64_t v = lo; v <= hi; v += ExpansionStep(cand.primaryOddEven)) {
    // The number is written without leading zeros, whatever the record's range texts had.
    const std::string t = std::to_string(v);
    if (DigitsOf(cand, h, t, cand.secondaryLow) == result.deliveryDigits) {
      AddAddress(MakeAddress(cand, t, cand.secondaryLow, cand.secondaryDesignator, 0));
    }
  }
  return true;
}

// Mirrors ExpandPrimaryRange: the primary number stays fixed while the unit number counts up, with
// the step taken from the secondary odd-even letter.
bool CAddressBuilder::ExpandSecondaryRange(const CLACSLinkLookupResult& result, CLACSLinkAddressRecord& cand) {
  if (!IsAllDigits(cand.secondaryHigh) || !IsAllDigits(cand.secondaryLow) ||
      cand.highSideNumber != cand.lowSideNumber) {
    return ExpandSecondaryPattern(result, cand);
  }
  const std::int64_t lo = ExpansionNumber(cand.secondaryLow);
  const std::int64_t hi = ExpansionNumber(cand.secondaryHigh);
  CheckExpansionRange(lo, hi);
  const bool h = cand.IsHighriseDefault();
  for (std::int64_t v = lo; v <= hi; v += ExpansionStep(cand.secondaryOddEven)) {
    const std::string t = std::to_string(v);
    if (DigitsOf(cand, h, cand.primaryLow, t) == result.deliveryDigits) {
      AddAddress(MakeAddress(cand, cand.primaryLow, t, cand.secondaryDesignator, 0));
    }
  }
  return true;
}

bool CAddressBuilder::ExpandPrimaryPattern(const CLACSLinkLookupResult& result, CLACSLinkAddressRecord& cand) {
  CNumberParts low;
  CNumberParts high;
  SplitNumber(cand.primaryLow, low);
  SplitNumber(cand.primaryHigh, high);
  return ExpandRangePattern(result, cand, low, high, true);
}

bool CAddressBuilder::ExpandSecondaryPattern(const CLACSLinkLookupResult& result, CLACSLinkAddressRecord& cand) {
  CNumberParts low;
  CNumberParts high;
  SplitNumber(cand.secondaryLow, low);
  SplitNumber(cand.secondaryHigh, high);
  return ExpandRangePattern(result, cand, low, high, false);
}

// Cuts a number into six slots so that the low and high ends can be compared slot by slot. "A12B3"
// fills slot 0 with "A", 1 with "12", 2 with "B" and 3 with "3". Runs beyond the slots are
// dropped.
void CAddressBuilder::SplitNumber(std::string text, CNumberParts& parts) {
  parts = CNumberParts();
  text = TrimmedText(text);
  TrimLeftChar(text, '0');
  if (IsAllDigits(text)) {
    parts.part[1] = text;
    return;
  }
  const std::size_t k = text.find(' ');
  if (k != std::string::npos && k + 3 < text.size() && platform::ascii::IsDigit(text[k + 1]) &&
      !platform::ascii::IsDigit(text[k + 2]) && platform::ascii::IsDigit(text[k + 3])) {
    // Removes a fraction after the first space, so "12 1/2" becomes "12" and its digits do not
    // take up the second digit slot.
    text.erase(k, 4);
  }
  // Non-digit runs 1-4 go to parts 0, 2, 4, 5; digit runs 1-2 to 1, 3.
  constexpr int kNonDigitPart[] = {0, 2, 4, 5};
  constexpr int kDigitPart[] = {1, 3};
  // A text that starts with a digit skips slot 0: in "12B", the "B" must land in slot 2, behind
  // the number, as it does in "A12B".
  int nonDigitRun = text.empty() || platform::ascii::IsDigit(text[0]) ? 1 : 0;
  int digitRun = 0;
  for (std::size_t i = 0; i < text.size();) {
    const bool digit = platform::ascii::IsDigit(text[i]);
    std::size_t j = i;
    while (j < text.size() && platform::ascii::IsDigit(text[j]) == digit) ++j;
    const std::string run = text.substr(i, j - i);
    if (digit) {
      if (digitRun < 2) parts.part[kDigitPart[digitRun]] = run;
      ++digitRun;
    } else {
      if (nonDigitRun < 4) parts.part[kNonDigitPart[nonDigitRun]] = run;
      ++nonDigitRun;
    }
    i = j;
  }
}

std::string CAddressBuilder::MakeRangeText(const std::string& low, const std::string& high) {
  return "[" + low + "-" + high + "]";
}

// Rebuilds the number from its slots and puts brackets around the one that rises from low to high.
// Ends "12A" and "12D" give "12[A-D]". A slot that is equal, falls or is empty at either end
// contributes its low text.
bool CAddressBuilder::ExpandRangePattern(const CLACSLinkLookupResult& result, CLACSLinkAddressRecord& cand,
                                         const CNumberParts& low, const CNumberParts& high, bool primarySide) {
  std::string pattern;
  bool varies = false;
  for (int i = 0; i < 6; ++i) {
    const std::string& a = low.part[i];
    const std::string& b = high.part[i];
    std::int64_t step = 0;
    if (!a.empty() && !b.empty()) {
      // Slots 1 and 3 hold digits and compare as numbers; the others compare by the character code
      // of their last character.
      step = i == 1 || i == 3 ? ExpansionNumber(b) - ExpansionNumber(a)
                              : static_cast<signed char>(b.back()) - static_cast<signed char>(a.back());
    }
    if (step < 1) {
      pattern += a;
      continue;
    }
    if (varies) return false;  // only one part of a range may vary
    varies = true;
    pattern += MakeRangeText(a, b);
  }
  // A range that varies nowhere upward names no address.
  if (!varies) return true;
  if (primarySide) {
    ExpandPattern(cand, result.deliveryDigits, pattern, cand.secondaryLow);
  } else {
    ExpandPattern(cand, result.deliveryDigits, cand.primaryLow, pattern);
  }
  return true;
}

// Walks the bracketed part of the pattern and puts each value back between prefix and suffix. The
// bracket also shows which side varies, and so which odd-even letter sets the step.
void CAddressBuilder::ExpandPattern(CLACSLinkAddressRecord& cand, std::uint32_t targetDigits,
                                    const std::string& first, const std::string& second) {
  const bool patternFirst = first.find('[') != std::string::npos;
  const std::string& pattern = patternFirst ? first : second;
  const std::int32_t step = ExpansionStep(patternFirst ? cand.primaryOddEven : cand.secondaryOddEven);
  const auto at = [&](char c) {
    const std::size_t p = pattern.find(c);
    return p == std::string::npos ? std::int64_t{-1} : static_cast<std::int64_t>(p);
  };
  const std::int64_t a = at('[');
  const std::int64_t m = at('-');
  const std::int64_t z = at(']');
  const std::int64_t length = static_cast<std::int64_t>(pattern.size());
  const auto piece = [&](std::int64_t from, std::int64_t count) {
    // An empty stretch is normal, for instance when nothing follows the closing bracket.
    if (count <= 0 || from < 0 || from >= length) return std::string();
    return pattern.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(count));
  };
  // For "A[1-9]B" the marks are at 1, 3 and 5, which gives prefix "A", low "1", high "9" and
  // suffix "B".
  const std::string prefix = piece(0, a);
  const std::string low = piece(a + 1, m - a - 1);
  const std::string high = piece(m + 1, z - m - 1);
  const std::string suffix = piece(z + 1, length - z - 1);
  const bool numeric = IsAllDigits(low);
  std::int64_t lo = 0;
  std::int64_t hi = 0;
  if (numeric) {
    lo = ExpansionNumber(low);
    hi = ExpansionNumber(high);
  } else {
    // Letters are walked by character code: "[A-D]" gives A, B, C and D with step 1, but only A
    // and C with step 2.
    lo = static_cast<unsigned char>(low.back());
    hi = high.empty() ? lo : static_cast<unsigned char>(high.back());
  }
  if (hi < lo) return;
  CheckExpansionRange(lo, hi);
  const bool h = cand.IsHighriseDefault();
  for (std::int64_t v = lo; v <= hi; v += step) {
    const std::string number =
        prefix + (numeric ? std::to_string(v) : std::string(1, static_cast<char>(v))) + suffix;
    const std::string& p = patternFirst ? number : first;
    const std::string& s = patternFirst ? second : number;
    if (DigitsOf(cand, h, p, s) == targetDigits) AddAddress(MakeAddressFromCandidate(cand, p, s, 0));
  }
}

// Changes the numbers in place by the first rule that fits, so the order of the tests matters:
// fraction, single letter and designator words come before the general case, which adds to the
// unit number.
void CAddressBuilder::ApplyAddressHint(const CLACSLinkLookupResult& result, std::string& primary,
                                       std::string& secondary, std::string& designator) {
  const std::string hint = TrimmedText(result.hintText);
  if (hint.empty()) return;
  if (!secondary.empty()) {
    // A unit that already carries the hint stays as it is: hint "21" is found in "12" by reversal,
    // and hint "05" at the end of "305".
    const bool reversed = hint.size() == 2 && secondary.size() == 2 && hint[1] == secondary[0] &&
                          hint[0] == secondary[1];
    const bool endsWith = hint.size() < secondary.size() &&
                          secondary.compare(secondary.size() - hint.size(), hint.size(), hint) == 0;
    if (hint == secondary || reversed || endsWith) return;
  }
  if (hint == kExpansionFraction) {
    if (primary.find(kExpansionFraction) == std::string::npos) primary += " " + hint;
    return;
  }
  if (hint.size() == 1 && !platform::ascii::IsDigit(hint[0])) {
    // An empty primary ends in no digit.
    if (!primary.empty() && platform::ascii::IsDigit(primary.back())) primary += hint;
    return;
  }
  for (std::string_view word : kExpansionNumberlessDesignators) {
    // The list pads its words to four characters, so the untrimmed hint is compared; the
    // designator then receives the trimmed word.
    if (result.hintText == word) {
      designator = hint;
      return;
    }
  }
  if (designator.empty()) designator = "#";
  // k counts how much of the hint the unit number already ends with, so that only the rest is
  // added. Unit "10" with hint "05" becomes "105".
  std::size_t k = 0;
  for (std::size_t j = 0; j < secondary.size(); ++j) {
    if (k < hint.size() && hint[k] == secondary[j]) {
      ++k;
    } else if (k > 0 && j > 0 && secondary[j] != secondary[j - 1]) {
      k = 0;
    }
  }
  secondary += hint.substr(k);
}

CLACSLinkAddressRecord CAddressBuilder::MakeAddress(const CLACSLinkAddressRecord& cand, const std::string& primary,
                                                    const std::string& secondary, const std::string& designator,
                                                    std::uint8_t hintApplied) {
  // Copies the whole candidate, because ComposeOutput still reads its ranges, record type and
  // last-line key.
  CLACSLinkAddressRecord record = cand;
  record.primaryNumber = primary;
  record.secondaryNumber = secondary;
  record.secondaryDesignator = designator;
  record.hintApplied = hintApplied;
  return record;
}

CLACSLinkAddressRecord CAddressBuilder::MakeAddressFromCandidate(const CLACSLinkAddressRecord& cand,
                                                                 const std::string& primary,
                                                                 const std::string& secondary,
                                                                 std::uint8_t hintApplied) {
  return MakeAddress(cand, primary, secondary, cand.secondaryDesignator, hintApplied);
}

void CAddressBuilder::AddAddress(const CLACSLinkAddressRecord& record) {
  std::string key = ExpansionAddressKey(record);
  // Keys span all candidates of a pass, so of two records with the same numbers the first one
  // stays. Repeats return before the limit is tested and do not count towards it.
  if (m_addressKeys.contains(key)) return;
  if (m_addresses.size() - m_candidateFirst >= kExpansionMostAddresses) ThrowCorruptContainer();
  m_addressKeys.insert(std::move(key));
  m_addresses.push_back(record);
}

void CAddressBuilder::ClearAddresses() {
  m_addresses.clear();
  // Keys left over from an earlier pass would make a retry drop its addresses as repeats.
  m_addressKeys.clear();
  m_candidateFirst = 0;
}

}  // namespace LACSLink
