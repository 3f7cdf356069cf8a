#pragma once
// House, unit and PMB numbers as they occur in US addresses (12, 12A, A12,
// 12-34, N12W3456, 12 1/2, B-5 ...): a number of up to 8 typed sections with
// the separators between them.
//
// All section storage is inline: numbers are copied and compared for every
// ZIP+4 record visited, so parsing, matching and the packed readers allocate
// nothing for sections. The packed readers are defined with the data-file
// readers.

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

}  // namespace AddressMatching::DataTypes
