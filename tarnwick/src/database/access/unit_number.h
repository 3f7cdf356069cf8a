#pragma once
// A secondary unit number (or a primary number) as the directory ranges and
// the LACSLink records hold it: a text such as "12", "A12", "12A", "1A2",
// "12.5" or "12 1/2" split into up to three text parts, two numbers and a
// fraction. The shape tells which parts are present; the status tells the
// first rule a text broke (0: none). Unit numbers order by their parts, and
// two of them can be checked as the low and high ends of a range.

#include <cstdint>
#include <string>

namespace ncla {

// Shape bits: which parts a unit number holds.
constexpr std::int32_t kUnitFraction = 1;
constexpr std::int32_t kUnitTextPart3 = 2;
constexpr std::int32_t kUnitNumber2 = 4;
constexpr std::int32_t kUnitTextPart2 = 8;
constexpr std::int32_t kUnitNumber1 = 16;
constexpr std::int32_t kUnitTextPart1 = 32;

// Parse statuses: the first rule a text broke.
enum UnitNumberStatus : std::int32_t {
  kUnitValid = 0,
  kUnitBadCharacter = 1,
  kUnitSecondSlash = 2,
  kUnitSecondHyphen = 3,
  kUnitSecondPoint = 4,
  kUnitPointAndHyphen = 5,
  kUnitMisplacedHyphen = 6,
  kUnitSecondSpace = 7,
  kUnitSpaceWithoutFraction = 8,
  kUnitBadFraction = 9,
  kUnitNumberTooLarge = 10,
  kUnitTextPartTooLong = 11,
  kUnitMisplacedPoint = 12,
  kUnitTextPart3NotLetters = 13,
};

// The results of ValidateUnitRange.
enum UnitRangeCode : int {
  kRangeValid = 0,
  kRangeBoundInvalid = 1,
  kRangeShapesDiffer = 2,
  kRangeVaryingLengthsDiffer = 3,
  kRangeFractionsDiffer = 4,
  kRangeLowAboveHigh = 5,
  kRangeFixedPartDiffers = 6,
  kRangeShapeCannotVary = 7,
  kRangeVaryingPrefixDiffers = 8,
  kRangeTextAndNumberVary = 9,
  kRangeOddEvenMismatch = 10,
};

// The widths of the record fields unit numbers are read from.
enum class UnitFieldWidth : int { kSecondary = 8, kPrimary = 10 };

// The empty text handed out for a part other than 1 to 3; never written.
extern const std::string UnitNumberEmptyText;

class UnitNumber {
 public:
  UnitNumber() = default;
  explicit UnitNumber(const std::string& text) { Parse(text); }
  // Exactly the width's characters of a fixed-width record field (a null
  // field is the empty text).
  UnitNumber(const char* field, UnitFieldWidth width);
  UnitNumber(const UnitNumber&) = default;
  UnitNumber& operator=(const UnitNumber&) = default;
  virtual ~UnitNumber() = default;

  // Splits the text (trailing spaces ignored) into its parts.
  void Parse(const std::string& text);

  std::int32_t Status() const { return status_; }
  std::int32_t Shape() const { return shape_; }
  bool HasFraction() const { return (shape_ & kUnitFraction) != 0; }
  bool HasTextPart3() const { return (shape_ & kUnitTextPart3) != 0; }
  bool HasNumber2() const { return (shape_ & kUnitNumber2) != 0; }
  bool HasTextPart2() const { return (shape_ & kUnitTextPart2) != 0; }
  bool HasNumber1() const { return (shape_ & kUnitNumber1) != 0; }
  bool HasTextPart1() const { return (shape_ & kUnitTextPart1) != 0; }
  bool IsNumberOnly() const { return shape_ == 16; }
  bool IsNumberFraction() const { return shape_ == 17; }
  bool IsNumberText() const { return shape_ == 24; }
  bool IsNumberTextFraction() const { return shape_ == 25; }
  bool IsNumberTextNumber() const { return shape_ == 28; }
  bool IsNumberTextNumberText() const { return shape_ == 30; }
  bool IsTextOnly() const { return shape_ == 32; }
  bool IsTextNumber() const { return shape_ == 48; }
  bool IsTextNumberText() const { return shape_ == 56; }
  bool IsTextNumberTextNumber() const { return shape_ == 60; }
  bool IsTextNumberTextNumberText() const { return shape_ == 62; }

  const std::string& TextPart1() const { return textPart1_; }
  const std::string& TextPart2() const { return textPart2_; }
  const std::string& TextPart3() const { return textPart3_; }
  const std::string& Number1Text() const { return number1_; }
  const std::string& Number2Text() const { return number2_; }
  const std::string& FractionText() const { return fraction_; }
  // The decimal value of the digits (0 for none), at most 2^31 - 1.
  std::int32_t Number1Value() const;
  std::int32_t Number2Value() const;

  // Text part 1, 2 or 3; UnitNumberEmptyText for any other index.
  const std::string& GetTextPart(int index) const;
  void SetTextPart(const std::string& text, int index);
  // The value of number 1 or 2; 0 for any other index.
  std::int32_t GetNumberPart(int index) const;
  // The digits of the value ("0" for 0, nothing for a negative value).
  void SetNumberPart(std::int32_t value, int index);
  // Drops the fraction from the shape (its text stays).
  void ClearFraction();
  // The fraction's value; 0 without one.
  double FractionValue() const;

  // Order by text part 1, number 1, text part 2, number 2, text part 3 and
  // the fraction's value, the first that differs deciding.
  bool IsGreater(const UnitNumber& other) const;
  bool Equals(const UnitNumber& other) const;
  bool IsLess(const UnitNumber& other) const { return !IsGreater(other) && !Equals(other); }
  bool IsLessOrEqual(const UnitNumber& other) const { return !IsGreater(other); }
  bool IsGreaterOrEqual(const UnitNumber& other) const { return IsGreater(other) || Equals(other); }

 private:
  void Reset();
  bool CheckSeparators();
  bool SplitFraction();
  void SplitNumbers();
  void Finish();
  int CompareKeys(const UnitNumber& other) const;

  std::int32_t status_ = kUnitValid;
  std::int32_t shape_ = 0;
  std::string working_;
  std::string input_;
  std::string number1_;
  std::string number2_;
  bool number2Found_ = false;
  std::string textPart1_;
  std::string textPart2_;
  std::string textPart3_;
  std::string fraction_;
};

// 0 when low to high is a range of unit numbers for the odd/even indicator
// ('O' odd, 'E' even, 'B' both), else the first rule it breaks.
int ValidateUnitRange(UnitNumber low, UnitNumber high, const char* indicator);

// The text ends in an odd digit.
bool IsOddNumberText(const std::string& text);

}  // namespace ncla
