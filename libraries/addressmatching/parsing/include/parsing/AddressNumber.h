#pragma once
// House, unit and PMB numbers as they occur in US addresses (12, 12A, A12,
// 12-34, N12W3456, 12 1/2, B-5 ...): a number of up to 8 typed sections with
// the separators between them; low/high ranges of such numbers with an
// odd/even code, as the ZIP+4 data stores them; and the ranked result of
// testing a number against a range.
//
// All section storage is inline: numbers are copied and compared for every
// ZIP+4 record visited, so parsing, matching and the packed readers allocate
// nothing for sections.

#include <string>
#include <string_view>
#include <utility>

namespace AddressMatching::DataFiles {
class CDataSourceBuffer;
}

namespace AddressMatching::DataTypes {

class CAddressNumber {
 public:
  static constexpr int MaxSections = 8;
  // Characters of one section text (the storage keeps one more for the end mark).
  static constexpr int MaxSectionLength = 14;

  // Section types.
  static constexpr int Numeric = 0;
  static constexpr int Alphabetic = 1;
  static constexpr int Fraction = 2;
  static constexpr int NoSection = 3;

  // Separator byte for a run of separator characters; printed as one blank.
  static constexpr unsigned char RunSeparator = 255;

  CAddressNumber();
  // Copies every field, the text included.
  CAddressNumber(const CAddressNumber& other);
  // Assignment is Assign: the text is not copied.
  CAddressNumber& operator=(const CAddressNumber& other) {
    Assign(other);
    return *this;
  }

  // Copies the sections, types, values, separators and the invalid mark; the
  // text stays.
  void Assign(const CAddressNumber& other);
  void Clear();
  // Empties section i (0 to 7) and the separator after it; a larger index
  // raises std::out_of_range("section index").
  void ClearSection(int i);

  // Splits a text into sections. False (and the number marked invalid, its
  // sections answering as none) for a section of 15 or more characters or a
  // ninth section.
  bool Parse(std::string_view text);
  // The number as text: the separators as written (a run as one blank),
  // white space trimmed from both ends.
  std::string Format() const;
  // Same sections with the same types and leading separators; numeric
  // sections compare by value, the others by text.
  bool IsEqual(const CAddressNumber& other) const;

  // Reads one number in the packed form of the data files. Raises
  // std::out_of_range("numSections greater than MaxSections") for a ninth
  // section, a CGenericError (0x8004040E) for a word section announcing more
  // characters than a section holds, and passes the reader's errors on.
  void ReadPacked(DataFiles::CDataSourceBuffer& reader);

  // A free text that travels with the number; no operation here fills it.
  const std::string& GetText() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }

  // Sections in use; 0 for an invalid number.
  int GetSectionCount() const { return invalid_ ? 0 : sectionCount_; }
  bool IsInvalid() const { return invalid_; }

  // Section accessors: a missing section (index at or past the count, or an
  // invalid number) gives "", 3, 0, 0, 0 and false. A negative index raises
  // std::out_of_range.
  std::string GetSectionText(int i) const;
  // The same text without a copy; valid while the number is unchanged.
  std::string_view GetSectionView(int i) const;
  int GetSectionType(int i) const;
  int GetSectionValue(int i) const;
  // Accepts i up to the section count (the separator after the last section).
  unsigned char GetSeparator(int i) const;
  int GetSectionLength(int i) const;
  // first digit / third character's digit for a fraction section "d/d...";
  // 0 otherwise and for a zero denominator digit.
  double GetFractionValue(int i) const;

  // A one-section number holding section i, with the separator that stood
  // before it; empty when i is out of range.
  CAddressNumber ExtractSection(int i) const;
  // Sections from..min(count, 8, limit)-1, each with the separator before it.
  CAddressNumber ExtractSections(int from, int limit) const;
  // Appends the other number's sections when both fit in 8 sections;
  // otherwise nothing. Separators of the other number are not copied.
  void Append(const CAddressNumber& other);
  void ClearSeparatorAt(int n);
  // For a mixed pair (one numeric, one alphabetic section): out becomes the
  // number with the two sections exchanged. Otherwise out is left alone.
  void SwapMixedPair(CAddressNumber& out) const;

  bool IsSingleNumeric() const;
  bool IsSingleAlpha() const;
  bool IsSingleLetter() const;
  bool IsSingleFraction() const;
  bool IsMixedPair() const;
  bool IsNumberAndLetter() const;
  bool IsNumberDashLetter() const;
  bool SameNumberWithLetter(const CAddressNumber& other) const;
  bool IsDirectional() const;
  bool IsSpacedDirectional() const;
  bool IsSectionNumeric(int i) const;
  bool IsSectionAlpha(int i) const;
  bool IsSectionSingleLetter(int i) const;
  bool IsSectionDirectional(int i) const;
  bool IsSectionFraction(int i) const;

 private:
  bool HasSection(int i) const;
  void SetSection(int i, std::string_view text, int type, int value);
  void AddPackedSection(std::string_view text, int type, int value);

  std::string text_;
  int sectionCount_ = 0;
  char sections_[MaxSections][MaxSectionLength + 1];
  int sectionTypes_[MaxSections];
  int sectionValues_[MaxSections];
  unsigned char separators_[MaxSections + 1];
  bool invalid_ = false;
};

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
