/*
 * Splits a unit number text into text parts, numbers and a fraction, orders such numbers and
 * checks two of them as the ends of a range. Parsing stops at the first broken rule: separators
 * are checked, the fraction is cut off, the rest is split around its digit runs, and a last pass
 * applies the limits. The steps hand the remaining text on through one working member and gather
 * the parts found as bits in the shape. The range check builds on the status, the shape and the
 * ordering.
 */
#include "database/access/unit_number.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

#include "support/shared_constants.h"
#include "support/text_helpers.h"

namespace ncla {

const std::string UnitNumberEmptyText;

namespace {

// The largest number a unit number may hold.
constexpr std::int64_t kLargestUnitNumber = 9999999;
// The longest text part, counted without spaces.
constexpr std::size_t kLongestTextPart = 6;

struct DigitRun {
  std::size_t start = std::string::npos;
  std::size_t length = 0;
};

// The first run of digits of the text.
DigitRun FirstDigitRun(const std::string& text) {
  DigitRun run;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!IsDigitChar(text[i])) continue;
    run.start = i;
    while (i < text.size() && IsDigitChar(text[i])) ++i;
    run.length = i - run.start;
    break;
  }
  return run;
}

// The value of the leading digits, held at the largest 32-bit value rather
// than overflowing.
std::int32_t SaturatedValue(const std::string& digits) {
  constexpr std::int64_t kMost = std::numeric_limits<std::int32_t>::max();
  std::int64_t value = 0;
  for (const char c : digits) {
    if (!IsDigitChar(c)) break;
    value = value * 10 + (c - '0');
    // Stopping here keeps value far below the 64-bit limit however many digits follow. The result,
    // 2147483647, is still above kLargestUnitNumber, so Finish refuses such a number.
    if (value > kMost) return static_cast<std::int32_t>(kMost);
  }
  return static_cast<std::int32_t>(value);
}

bool HoldsNonSpace(const std::string& text) { return text.find_first_not_of(' ') != std::string::npos; }

std::size_t NonSpaceLength(const std::string& text) {
  std::size_t length = 0;
  for (const char c : text) length += c != ' ' ? 1 : 0;
  return length;
}

// '1/2', '1/2A' (the first digit below the third character) or '1/16A'.
bool IsAcceptedFraction(const std::string& f) {
  if (f.size() < 3 || !IsDigitChar(f[0]) || f[0] == '0' || f[1] != '/' || !IsDigitChar(f[2])) return false;
  switch (f.size()) {
    case 3:
      // Single digits compare correctly as characters. The numerator has to be the smaller, which
      // turns away '2/1' and also '1/0'.
      return f[0] < f[2];
    case 4:
      return !IsDigitChar(f[3]) && f[0] < f[2];
    case 5:
      return IsDigitChar(f[3]) && IsLetter(f[4]);
    default:
      return false;
  }
}

template <typename T>
int Compare(const T& a, const T& b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

}  // namespace

UnitNumber::UnitNumber(const char* field, UnitFieldWidth width) {
  // The copy takes 8 or 10 characters whatever they are, a zero byte included, so a field that is
  // not null has to be at least that long.
  Parse(field != nullptr ? std::string(field, static_cast<std::size_t>(width)) : std::string());
}

void UnitNumber::Reset() {
  status_ = kUnitValid;
  shape_ = 0;
  number2Found_ = false;
  input_.clear();
  number1_.clear();
  number2_.clear();
  textPart1_.clear();
  textPart2_.clear();
  textPart3_.clear();
  fraction_.clear();
}

// After a failure the parts found so far stay in place, so read the status before using them. An
// empty text is valid with shape 0. '12 1/2' loses its fraction first (shape 1), leaves '12' in
// working_ and ends with shape 17.
void UnitNumber::Parse(const std::string& text) {
  Reset();
  input_ = text;
  TrimTrailingChar(input_, ' ');
  if (input_.empty()) return;
  if (ContainsOnlyDigits(input_)) {
    number1_ = input_;
    shape_ = kUnitNumber1;
  } else if (ContainsOnlyLetters(input_)) {
    textPart1_ = input_;
    shape_ = kUnitTextPart1;
  } else if (!ContainsOnlyAddressCharacters(input_)) {
    status_ = kUnitBadCharacter;
  } else {
    working_ = input_;
    if (CheckSeparators() && SplitFraction()) SplitNumbers();
  }
  // The digit-only and letter-only texts pass through here too, so '12345678' is still too large
  // and 'ABCDEFG' still too long.
  Finish();
}

// One '/', one '-' and one '.' at most, never a '.' with a '-', and a '-'
// neither at the end nor at the start unless a digit or a direction letter
// follows it.
bool UnitNumber::CheckSeparators() {
  const auto slash = working_.find('/');
  const auto hyphen = working_.find('-');
  const auto point = working_.find('.');
  if (slash != std::string::npos && working_.rfind('/') != slash) {
    status_ = kUnitSecondSlash;
  } else if (hyphen != std::string::npos && working_.rfind('-') != hyphen) {
    status_ = kUnitSecondHyphen;
  } else if (point != std::string::npos) {
    if (working_.rfind('.') != point) {
      status_ = kUnitSecondPoint;
    } else if (hyphen != std::string::npos) {
      status_ = kUnitPointAndHyphen;
    }
  } else if (hyphen != std::string::npos) {
    const bool badStart =
        hyphen == 0 && (working_.size() < 2 || DigitsNsew.find(working_[1]) == std::string_view::npos);
    if (badStart || working_.back() == '-') status_ = kUnitMisplacedHyphen;
  }
  return status_ == kUnitValid;
}

// A space is allowed only before a fraction; the text before it is what
// the numbers are read from.
bool UnitNumber::SplitFraction() {
  const auto firstSpace = working_.find(' ');
  const bool secondSpace = firstSpace != std::string::npos && working_.rfind(' ') != firstSpace;
  if (working_.find('/') == std::string::npos) {
    if (firstSpace != std::string::npos) status_ = secondSpace ? kUnitSecondSpace : kUnitSpaceWithoutFraction;
    return status_ == kUnitValid;
  }
  if (secondSpace) {
    status_ = kUnitSecondSpace;
    return false;
  }
  const std::string before = firstSpace == std::string::npos ? std::string() : working_.substr(0, firstSpace);
  // Without a space the whole text has to be the fraction: '1/2' passes and leaves nothing for the
  // numbers, while '121/2' is refused.
  const std::string candidate = firstSpace == std::string::npos ? working_ : working_.substr(firstSpace + 1);
  if (!IsAcceptedFraction(candidate)) {
    status_ = kUnitBadFraction;
    return false;
  }
  fraction_ = candidate;
  shape_ += kUnitFraction;
  working_ = before;
  // CheckSeparators looked at the end of the full text, so the hyphen in '12- 1/2' shows as
  // trailing only now that the fraction is gone.
  if (!before.empty() && before.back() == '-') status_ = kUnitMisplacedHyphen;
  return status_ == kUnitValid;
}

// Adding the shape bits works because Reset clears the shape and each bit is added at most once
// per parse. '1A2B' splits into 1, A, 2 and B: 16 + 8 + 4 + 2 = 30.
void UnitNumber::SplitNumbers() {
  const DigitRun first = FirstDigitRun(working_);
  if (first.start == std::string::npos) {
    textPart1_ = working_;
    if (HoldsNonSpace(working_)) shape_ += kUnitTextPart1;
    return;
  }
  number1_ = working_.substr(first.start, first.length);
  shape_ += kUnitNumber1;
  if (first.start > 0) {
    textPart1_ = working_.substr(0, first.start);
    shape_ += kUnitTextPart1;
  }
  const std::string remainder = working_.substr(first.start + first.length);
  if (remainder.empty()) return;
  const DigitRun second = FirstDigitRun(remainder);
  if (second.start == std::string::npos) {
    textPart2_ = remainder;
    if (HoldsNonSpace(remainder)) shape_ += kUnitTextPart2;
    return;
  }
  number2_ = remainder.substr(second.start, second.length);
  number2Found_ = true;
  shape_ += kUnitNumber2;
  if (second.start > 0) {
    textPart2_ = remainder.substr(0, second.start);
    shape_ += kUnitTextPart2;
  }
  if (second.start + second.length < remainder.size()) {
    // Whatever follows the second number lands here, digits included: '1A2B3' gives 'B3', which
    // Finish refuses as not all letters.
    textPart3_ = remainder.substr(second.start + second.length);
    shape_ += kUnitTextPart3;
  }
}

// The rules over the parts found, for a text that broke none so far.
void UnitNumber::Finish() {
  if (status_ != kUnitValid) return;
  if (SaturatedValue(number1_) > kLargestUnitNumber || SaturatedValue(number2_) > kLargestUnitNumber) {
    status_ = kUnitNumberTooLarge;
  } else if (NonSpaceLength(textPart1_) > kLongestTextPart || NonSpaceLength(textPart2_) > kLongestTextPart ||
             NonSpaceLength(textPart3_) > kLongestTextPart) {
    status_ = kUnitTextPartTooLong;
  } else if (input_.find('.') != std::string::npos && (textPart2_ != "." || !number2Found_)) {
    status_ = kUnitMisplacedPoint;
  } else if (!ContainsOnlyLetters(textPart3_)) {
    status_ = kUnitTextPart3NotLetters;
  }
}

std::int32_t UnitNumber::Number1Value() const { return SaturatedValue(number1_); }
std::int32_t UnitNumber::Number2Value() const { return SaturatedValue(number2_); }

const std::string& UnitNumber::GetTextPart(int index) const {
  switch (index) {
    case 1:
      return textPart1_;
    case 2:
      return textPart2_;
    case 3:
      return textPart3_;
    default:
      return UnitNumberEmptyText;
  }
}

// Replaces the stored text alone; shape and status go on describing the last text parsed.
void UnitNumber::SetTextPart(const std::string& text, int index) {
  switch (index) {
    case 1:
      textPart1_ = text;
      break;
    case 2:
      textPart2_ = text;
      break;
    case 3:
      textPart3_ = text;
      break;
    default:
      break;
  }
}

std::int32_t UnitNumber::GetNumberPart(int index) const {
  switch (index) {
    case 1:
      return Number1Value();
    case 2:
      return Number2Value();
    default:
      return 0;
  }
}

void UnitNumber::SetNumberPart(std::int32_t value, int index) {
  const std::string digits = value >= 0 ? std::to_string(value) : std::string();
  if (index == 1) number1_ = digits;
  if (index == 2) number2_ = digits;
}

// The test keeps a second call from subtracting the bit again. FractionValue gives 0 from then on,
// so ordering ignores the fraction.
void UnitNumber::ClearFraction() {
  if (HasFraction()) shape_ -= kUnitFraction;
}

double UnitNumber::FractionValue() const {
  const auto slash = fraction_.find('/');
  if (!HasFraction() || slash == std::string::npos || slash + 1 == fraction_.size()) return 0.0;
  const std::string numerator = fraction_.substr(0, slash);
  const std::string denominator = fraction_.substr(slash + 1);
  // strtod stops at the first character that does not belong to a number, so '1/2A' is 0.5 and
  // orders equal to '1/2'.
  return std::strtod(numerator.c_str(), nullptr) / std::strtod(denominator.c_str(), nullptr);
}

// Texts compare by character and numbers by value, so 'A9' comes before 'A10', and an empty text
// part 1 puts '12' before 'A1'. Callers use just the sign of the result.
int UnitNumber::CompareKeys(const UnitNumber& other) const {
  if (int c = textPart1_.compare(other.textPart1_); c != 0) return c;
  if (int c = Compare(Number1Value(), other.Number1Value()); c != 0) return c;
  if (int c = textPart2_.compare(other.textPart2_); c != 0) return c;
  if (int c = Compare(Number2Value(), other.Number2Value()); c != 0) return c;
  if (int c = textPart3_.compare(other.textPart3_); c != 0) return c;
  return Compare(FractionValue(), other.FractionValue());
}

bool UnitNumber::IsGreater(const UnitNumber& other) const { return CompareKeys(other) > 0; }
bool UnitNumber::Equals(const UnitNumber& other) const { return CompareKeys(other) == 0; }

bool IsOddNumberText(const std::string& text) {
  return !text.empty() && std::string_view("13579").find(text.back()) != std::string_view::npos;
}

namespace {

bool IsEvenNumberText(const std::string& text) { return !text.empty() && !IsOddNumberText(text); }

// The shape does not tell a hyphen from a letter: '1-2' and '1A2' both have shape 28, so the range
// check asks for it separately.
bool HoldsHyphen(const UnitNumber& unit) {
  for (int part = 1; part <= 3; ++part) {
    if (unit.GetTextPart(part).find('-') != std::string::npos) return true;
  }
  return false;
}

// The odd/even indicator against the second numbers of the two ends.
bool OddEvenFits(const UnitNumber& low, const UnitNumber& high, char indicator) {
  const std::string& a = low.Number2Text();
  const std::string& b = high.Number2Text();
  if (IsEvenNumberText(a) && IsEvenNumberText(b)) return indicator != 'O';
  if (IsOddNumberText(a) && IsOddNumberText(b)) return indicator != 'E';
  if ((IsOddNumberText(a) && IsEvenNumberText(b)) || (IsEvenNumberText(a) && IsOddNumberText(b))) {
    return indicator == 'B';
  }
  // At least one end has no second number, so there is no pair to hold against the indicator.
  return true;
}

// Which text part of a shape may vary between the ends, and which number
// goes with it; part 0 when the shape cannot form a range, -1 when nothing
// varies.
struct VaryingPart {
  int part;
  int number;
};

VaryingPart VaryingPartOf(std::int32_t shape) {
  // The fraction bit is masked out, so 29 is treated as 28. In 28 (number, text, number) text part
  // 2 goes with number 2; in 30 the closing text part 3 does.
  switch (shape & ~kUnitFraction) {
    case 16:
    case 48:
      return {1, 1};
    case 24:
    case 56:
      return {2, 1};
    case 28:
    case 60:
      return {2, 2};
    case 30:
    case 62:
      return {3, 2};
    case 32:
      return {-1, 0};
    default:
      return {0, 0};
  }
}

// Every text part but the varying one, and the number that does not go with
// it, are the same at both ends.
bool FixedPartsEqual(const UnitNumber& low, const UnitNumber& high, VaryingPart varying) {
  for (int part = 1; part <= 3; ++part) {
    if (part != varying.part && low.GetTextPart(part) != high.GetTextPart(part)) return false;
  }
  const int fixedNumber = varying.number == 1 ? 2 : 1;
  return low.GetNumberPart(fixedNumber) == high.GetNumberPart(fixedNumber);
}

// The order of the tests decides which code is returned. Text and number may not both vary, a
// varying text needs the indicator 'B', and all but its last character has to match: 'AB' to 'AD'
// passes that test, 'AB' to 'CB' does not.
int CheckVaryingPart(const UnitNumber& low, const UnitNumber& high, VaryingPart varying, char indicator) {
  const std::string& a = low.GetTextPart(varying.part);
  const std::string& b = high.GetTextPart(varying.part);
  if (a.size() != b.size()) return kRangeVaryingLengthsDiffer;
  if (a == b) return kRangeValid;
  if (low.GetNumberPart(varying.number) != high.GetNumberPart(varying.number)) return kRangeTextAndNumberVary;
  if (indicator != 'B') return kRangeOddEvenMismatch;
  if (a.size() > 1 && a.compare(0, a.size() - 1, b, 0, b.size() - 1) != 0) return kRangeVaryingPrefixDiffers;
  return kRangeValid;
}

}  // namespace

int ValidateUnitRange(UnitNumber low, UnitNumber high, const char* indicator) {
  // A null indicator becomes a zero character, which passes second numbers that are both odd or
  // both even, but neither a mix of the two nor a varying text.
  const char mark = indicator != nullptr ? *indicator : '\0';
  if (low.Status() != kUnitValid || high.Status() != kUnitValid) return kRangeBoundInvalid;
  if (!OddEvenFits(low, high, mark)) return kRangeOddEvenMismatch;
  if (low.Number2Text() == high.Number2Text()) return kRangeValid;
  if (low.Shape() != high.Shape() || HoldsHyphen(low) != HoldsHyphen(high)) return kRangeShapesDiffer;
  if (low.FractionText() != high.FractionText()) return kRangeFractionsDiffer;
  const VaryingPart varying = VaryingPartOf(low.Shape());
  if (varying.part == 0) return kRangeShapeCannotVary;
  if (varying.part > 0) {
    if (!FixedPartsEqual(low, high, varying)) return kRangeFixedPartDiffers;
    if (const int code = CheckVaryingPart(low, high, varying, mark); code != kRangeValid) return code;
  }
  // '1A2' to '1A8' with 'E' gets this far: both second numbers are even, the text parts and number
  // 1 match, and 2 is below 8, so the range is valid.
  return low.IsGreater(high) ? kRangeLowAboveHigh : kRangeValid;
}

}  // namespace ncla
