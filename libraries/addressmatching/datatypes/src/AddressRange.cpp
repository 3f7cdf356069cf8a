/*
 * Decides whether an address number lies in a range with a low end, a high end and an odd/even
 * code, and records in CNumberMatch how good the match is. MatchNumber clears the record and picks
 * a matcher by the shape of the low end; the matchers write to the record only once they succeed.
 * MatchNumberOrSwapped adds the case of an empty range and a second try with the sections swapped.
 */
#include "datatypes/AddressRange.h"

#include <climits>
#include <string_view>

#include "NumberText.h"
#include "platform/ascii.h"

namespace ascii = platform::ascii;

namespace AddressMatching::DataTypes {

using numbertext::AppendSeparator;
using numbertext::LeadingDigitsValue;

namespace {

// Byte-wise order and length bounds: t lies between lo and hi.
bool IsTextBetween(std::string_view t, std::string_view lo, std::string_view hi) {
  // std::string_view compares characters as unsigned bytes.
  return t.compare(lo) >= 0 && t.compare(hi) <= 0 && lo.size() <= t.size() && t.size() <= hi.size();
}

}  // namespace

// ---------------------------------------------------------------------------
// CNumberMatch

void CNumberMatch::Clear() {
  // Starts true; a matcher sets it to false when it had to join or split sections of the input.
  asGiven = true;
  matched = false;
  exact = false;
  emptyRangeAccepted = false;
  matchedNumber.Clear();
  remainder.Clear();
  swapped = false;
}

// Whether the remainder can be shown as part of the number. With 12 matched, the rest of 12N, "12
// B" or "12 1/2" qualifies, but not that of "12 N". After a swap only an empty remainder does.
bool CNumberMatch::HasAppendableSecond() const {
  const bool empty = remainder.GetSectionCount() == 0;
  if (swapped) return empty;
  if (remainder.IsSpacedDirectional()) return false;
  return empty || remainder.IsSingleFraction() || remainder.IsSingleLetter();
}

std::string CNumberMatch::Format() const {
  std::string out = matchedNumber.Format();
  // The remainder's own Format trims the space in front of it, so without this 10 1/2 would come
  // out as 101/2.
  if (remainder.IsSingleFraction()) out += ' ';
  if (HasAppendableSecond()) out += remainder.Format();
  return out;
}

// True when a is the better match. Earlier tests outrank later ones: a swapped match without a
// remainder beats an unswapped one with it, if both are inexact. Equal matches give false, as a
// sort order requires.
bool CompareNumberMatches(const CNumberMatch& a, const CNumberMatch& b) {
  if (a.matched != b.matched) return a.matched;
  if (a.exact != b.exact) return a.exact;
  const bool aRest = a.remainder.GetSectionCount() != 0;
  const bool bRest = b.remainder.GetSectionCount() != 0;
  if (aRest != bRest) return !aRest;
  if (a.swapped != b.swapped) return !a.swapped;
  if (a.asGiven != b.asGiven) return a.asGiven;
  if (a.emptyRangeAccepted != b.emptyRangeAccepted) return !a.emptyRangeAccepted;
  return false;
}

// ---------------------------------------------------------------------------
// CAddressRange

void CAddressRange::Clear() {
  low.Clear();
  high.Clear();
  oddEvenCode = Both;
}

bool CAddressRange::IsEmpty() const { return low.GetSectionCount() == 0 && high.GetSectionCount() == 0; }

bool CAddressRange::IsEqual(const CAddressRange& other) const {
  return low.IsEqual(other.low) && high.IsEqual(other.high) && oddEvenCode == other.oddEvenCode;
}

std::string CAddressRange::Format() const {
  if (low.GetSectionCount() == 0) return std::string();
  std::string out = low.Format() + " to " + high.Format();
  switch (oddEvenCode) {
    case Both: out += " Both"; break;
    case Even: out += " Even"; break;
    case Odd: out += " Odd"; break;
    default: break;
  }
  return out;
}

std::string CAddressRange::GetOddEvenLetter() const {
  switch (oddEvenCode) {
    case Both: return "B";
    case Even: return "E";
    case Odd: return "O";
    default: return std::string();
  }
}

int CAddressRange::GetKind() const {
  if (IsEmpty()) return EmptyRange;
  return low.IsEqual(high) ? SingleValue : TrueRange;
}

// Also true when only the front part fits: 12A lies in 1 to 20 Both, with A left over as the
// remainder.
bool CAddressRange::ContainsNumber(const CAddressNumber& number) const {
  CNumberMatch scratch;
  MatchNumber(number, scratch);
  return scratch.matched;
}

bool CAddressRange::InRangeWithParity(int v, int lo, int hi) const {
  if (v < lo || v > hi) return false;
  // A single value ignores the odd/even code, so 7 to 7 Even still holds 7, whereas 100 to 198
  // Even refuses 151.
  if (lo == hi) return true;
  switch (oddEvenCode) {
    case Both: return true;
    case Even: return v % 2 == 0;
    case Odd: return v % 2 != 0;
    default: return false;
  }
}

// The low end alone decides the matcher. Two sections of one type joined by a dash are a pair, for
// which a missing dash can be made up; the shapes left over must agree section by section.
bool CAddressRange::MatchNumber(const CAddressNumber& number, CNumberMatch& match) const {
  match.Clear();
  if (number.GetSectionCount() == 0) return false;
  const int lowCount = low.GetSectionCount();
  if (lowCount == 1 && low.IsSectionNumeric(0)) return MatchSingleNumber(number, match);
  if (lowCount == 1 && low.IsSectionAlpha(0)) return MatchSingleAlpha(number, match);
  if (lowCount == 2 && low.GetSeparator(1) == '-') {
    if (low.IsSectionNumeric(0) && low.IsSectionNumeric(1)) return MatchPair(number, match, true);
    if (low.IsSectionAlpha(0) && low.IsSectionAlpha(1)) return MatchPair(number, match, false);
  }
  return MatchGeneral(number, match);
}

bool CAddressRange::MatchSingleNumber(const CAddressNumber& number, CNumberMatch& match) const {
  if (!number.IsSectionNumeric(0)) return false;
  const int count = number.GetSectionCount();
  const int v0 = number.GetSectionValue(0);
  if (InRangeWithParity(v0, low.GetSectionValue(0), high.GetSectionValue(0))) {
    // A half number at the top end lies beyond the range.
    if (count == 2 && number.IsSectionFraction(1) && v0 == high.GetSectionValue(0)) return false;
    match.matched = true;
    match.matchedNumber = number.ExtractSection(0);
    if (count == 1) {
      match.exact = true;
    } else {
      match.exact = false;
      match.remainder = number.ExtractSections(1, CAddressNumber::MaxSections);
    }
    return true;
  }
  // The first section alone does not fit, so the first two are tried as one number: "12 34" in
  // 1200 to 1298 Even becomes 1234. A wrong parity leads here too: "2 3" in 1 to 99 Odd becomes
  // 23.
  if (!number.IsSectionNumeric(1)) return false;
  const std::string joined = number.GetSectionText(0) + number.GetSectionText(1);
  if (!InRangeWithParity(LeadingDigitsValue(joined), low.GetSectionValue(0), high.GetSectionValue(0))) return false;
  match.matched = true;
  match.exact = false;
  match.asGiven = false;
  match.matchedNumber.Parse(joined);
  return true;
}

bool CAddressRange::MatchSingleAlpha(const CAddressNumber& number, CNumberMatch& match) const {
  const int count = number.GetSectionCount();
  if (!number.IsSectionAlpha(0) || count > 2) return false;
  const std::string_view lo = low.GetSectionView(0);
  const std::string_view hi = high.GetSectionView(0);
  if (count == 1) {
    // Order and length must both fit: in A to C, B matches, but AB does not, although it sorts
    // between them.
    if (!IsTextBetween(number.GetSectionView(0), lo, hi)) return false;
    match.matched = true;
    match.exact = true;
    match.matchedNumber = number.ExtractSection(0);
    return true;
  }
  if (!number.IsSectionAlpha(1)) return false;
  const std::string joined = number.GetSectionText(0) + number.GetSectionText(1);
  if (!IsTextBetween(joined, lo, hi)) return false;
  match.matched = true;
  match.exact = false;
  match.asGiven = false;
  match.matchedNumber.Parse(joined);
  return true;
}

// Each section is tested on its own, with the odd/even code applied to both. In 12-1 to 12-99 Odd
// the 12 passes because its two ends are equal, while 12-4 fails on its 4.
bool CAddressRange::PairSectionsInRange(const CAddressNumber& candidate, bool numeric) const {
  for (int i = 0; i < 2; ++i) {
    if (numeric) {
      if (!candidate.IsSectionNumeric(i)) return false;
      if (!InRangeWithParity(candidate.GetSectionValue(i), low.GetSectionValue(i), high.GetSectionValue(i))) {
        return false;
      }
    } else {
      if (!candidate.IsSectionAlpha(i)) return false;
      if (!IsTextBetween(candidate.GetSectionView(i), low.GetSectionView(i), high.GetSectionView(i))) return false;
    }
  }
  return true;
}

bool CAddressRange::MatchPair(const CAddressNumber& number, CNumberMatch& match, bool numeric) const {
  const int count = number.GetSectionCount();
  if (numeric ? !number.IsSectionNumeric(0) : !number.IsSectionAlpha(0)) return false;
  if (count > 2) return false;
  if (count == 2) {
    if (!PairSectionsInRange(number, numeric)) return false;
    match.matched = true;
    // Another separator still matches, but not exactly. The matched number is rebuilt with the
    // dash either way, so "12 5" becomes 12-5.
    match.exact = number.GetSeparator(1) == '-';
    match.matchedNumber.Parse(number.GetSectionText(0) + "-" + number.GetSectionText(1));
    return true;
  }
  // One section: try to split it where the range's first part would end.
  const std::string text = number.GetSectionText(0);
  // Cuts are tried from the length of the high end's first section down to that of the low end's,
  // and the first fit wins. In 10-1 to 12-50 Both, 1125 is cut after two digits and matches as
  // 11-25.
  const int longest = high.GetSectionLength(0);
  const int shortest = low.GetSectionLength(0);
  for (int i = longest; i >= shortest && i >= 1; --i) {
    if (i >= static_cast<int>(text.size())) continue;
    CAddressNumber candidate;
    candidate.Parse(text.substr(0, static_cast<std::size_t>(i)) + "-" + text.substr(static_cast<std::size_t>(i)));
    if (candidate.GetSectionCount() == 2 && PairSectionsInRange(candidate, numeric)) {
      match.matched = true;
      match.exact = false;
      match.asGiven = false;
      match.matchedNumber = candidate;
      return true;
    }
  }
  return false;
}

bool CAddressRange::SectionBetween(const CAddressNumber& number, int i) const {
  switch (number.GetSectionType(i)) {
    case CAddressNumber::Alphabetic:
      return IsTextBetween(number.GetSectionView(i), low.GetSectionView(i), high.GetSectionView(i));
    // Fractions compare by value, since in byte order 1/2 would come before 1/4.
    case CAddressNumber::Fraction: {
      const double v = number.GetFractionValue(i);
      return low.GetFractionValue(i) <= v && v <= high.GetFractionValue(i);
    }
    case CAddressNumber::Numeric:
      return InRangeWithParity(number.GetSectionValue(i), low.GetSectionValue(i), high.GetSectionValue(i));
    default:
      return false;
  }
}

// Needs as many sections as the low end has, of the same types. The result takes its separators
// from the low end, and a different one in the input only clears exact: "14 B" in 12A to 16C Both
// matches inexactly.
bool CAddressRange::MatchGeneral(const CAddressNumber& number, CNumberMatch& match) const {
  const int count = number.GetSectionCount();
  if (count != low.GetSectionCount()) return false;
  std::string result;
  bool exact = true;
  for (int i = 0; i < count; ++i) {
    if (number.GetSectionType(i) != low.GetSectionType(i)) return false;
    if (!SectionBetween(number, i)) return false;
    result += number.GetSectionView(i);
    if (i + 1 < count) {
      AppendSeparator(result, low.GetSeparator(i + 1));
      if (number.GetSeparator(i + 1) != low.GetSeparator(i + 1)) exact = false;
    }
  }
  match.matched = true;
  match.exact = exact;
  match.matchedNumber.Parse(result);
  return true;
}

// The number as written goes first; only when it fails is a mixed pair such as A12 tried as 12A.
bool CAddressRange::MatchNumberSwapAllowed(const CAddressNumber& number, CNumberMatch& match) const {
  if (MatchNumber(number, match)) return true;
  if (!number.IsMixedPair()) return false;
  CAddressNumber swapped;
  number.SwapMixedPair(swapped);
  if (!MatchNumber(swapped, match)) return false;
  // Set after the call, because MatchNumber clears the record on entry.
  match.swapped = true;
  return true;
}

bool CAddressRange::MatchNumberOrSwapped(const CAddressNumber& number, CNumberMatch& match, bool acceptEmpty) const {
  if (IsEmpty()) {
    // This branch neither clears match nor sets matched; the return value carries the answer. Pass
    // in a cleared record, or old fields survive.
    if (acceptEmpty) {
      match.emptyRangeAccepted = true;
      match.matchedNumber = number;
    }
    return acceptEmpty;
  }
  return MatchNumberSwapAllowed(number, match);
}

bool CompareRangesByKind(const CAddressRange& a, const CAddressRange& b) { return a.GetKind() < b.GetKind(); }

// Tests both ends of each range against the other, with the odd/even codes applied: 100 to 198
// Even and 101 to 199 Odd do not overlap. An empty range overlaps nothing.
bool RangesOverlap(const CAddressRange& a, const CAddressRange& b) {
  const CAddressRange& first = a.GetKind() <= b.GetKind() ? a : b;
  const CAddressRange& second = &first == &a ? b : a;
  if (first.IsEmpty() || second.IsEmpty()) return false;
  return first.ContainsNumber(second.low) || first.ContainsNumber(second.high) || second.ContainsNumber(first.low) ||
         second.ContainsNumber(first.high);
}

}  // namespace AddressMatching::DataTypes
