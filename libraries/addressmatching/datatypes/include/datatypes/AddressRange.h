#pragma once
// Low/high ranges of address numbers with an odd/even code, as the ZIP+4
// data stores them, and the ranked result of testing a number against a
// range.

#include <string>

#include "datatypes/AddressNumber.h"

namespace AddressMatching::DataTypes {

// The result of testing one number against one range.
class CNumberMatch {
 public:
  CNumberMatch() { Clear(); }
  void Clear();
  // The matched number, then (when appendable) the remainder; a fraction
  // remainder is set off by a blank.
  std::string Format() const;
  // Whether the remainder belongs in the formatted number: for a swapped
  // match only an empty one; otherwise an empty one, a fraction or a single
  // letter, but never a directional set off by a blank.
  bool HasAppendableSecond() const;

  bool asGiven = true;             // false when the number had to be rebuilt from the input
  bool matched = false;            // the number lies in the range
  bool exact = false;              // matched in the form of the range
  bool emptyRangeAccepted = false;  // an empty range was accepted in place of a real one
  CAddressNumber matchedNumber;    // the number as matched, in the form of the range
  CAddressNumber remainder;        // input sections after the matched one
  bool swapped = false;            // matched only after swapping the input's two sections
};

// True when a ranks before b (two results of one number against different ranges).
bool CompareNumberMatches(const CNumberMatch& a, const CNumberMatch& b);

class CAddressRange {
 public:
  // Odd/even codes.
  static constexpr int Both = 0;
  static constexpr int Even = 1;
  static constexpr int Odd = 2;

  // Kinds.
  static constexpr int SingleValue = 0;
  static constexpr int TrueRange = 1;
  static constexpr int EmptyRange = 2;

  CAddressRange() { Clear(); }
  void Clear();
  bool IsEmpty() const;
  bool IsEqual(const CAddressRange& other) const;
  // Reads one range in the packed form of the data files (see
  // CAddressNumber::ReadPacked for the errors).
  void ReadPacked(DataFiles::CDataSourceBuffer& reader);
  // "low to high" with " Both", " Even" or " Odd"; empty for an empty low.
  std::string Format() const;
  // "B", "E", "O" or empty.
  std::string GetOddEvenLetter() const;
  int GetKind() const;

  bool ContainsNumber(const CAddressNumber& number) const;
  bool MatchNumber(const CAddressNumber& number, CNumberMatch& match) const;
  // An empty range answers acceptEmpty (recording it in the match when
  // true); otherwise MatchNumber, then MatchNumber of the swapped mixed pair.
  bool MatchNumberOrSwapped(const CAddressNumber& number, CNumberMatch& match, bool acceptEmpty) const;
  bool MatchNumberSwapAllowed(const CAddressNumber& number, CNumberMatch& match) const;

  CAddressNumber low;
  CAddressNumber high;
  int oddEvenCode = Both;

 private:
  bool InRangeWithParity(int v, int lo, int hi) const;
  bool MatchSingleNumber(const CAddressNumber& number, CNumberMatch& match) const;
  bool MatchSingleAlpha(const CAddressNumber& number, CNumberMatch& match) const;
  bool MatchPair(const CAddressNumber& number, CNumberMatch& match, bool numeric) const;
  bool MatchGeneral(const CAddressNumber& number, CNumberMatch& match) const;
  bool SectionBetween(const CAddressNumber& number, int i) const;
  bool PairSectionsInRange(const CAddressNumber& candidate, bool numeric) const;
};

// Ordering for sorting: single values, then true ranges, then empty ranges.
bool CompareRangesByKind(const CAddressRange& a, const CAddressRange& b);
bool RangesOverlap(const CAddressRange& a, const CAddressRange& b);

}  // namespace AddressMatching::DataTypes
