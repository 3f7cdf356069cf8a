/*
 * Turns one address range into single records while the constructor runs. Explode evens out the
 * two ends, works out how far the add-on moves from low to high, then picks one component of the
 * number to walk. ExplodeNumbers or ExplodeLetters writes each value of that component into
 * current_, which starts as a copy of low, and appends its text with the matching add-on. A range
 * without a rising component gives one record.
 */
#include "addons/lacslink/range_exploder.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace ncla {

namespace {

constexpr std::string_view kExplodeAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

bool IsLetteredShape(const UnitNumber& number) {
  return number.IsNumberText() || number.IsNumberFraction() || number.IsNumberTextFraction();
}

// The highest alphabet position of the text's letters; -1 without one.
int HighestLetterPosition(const std::string& text) {
  int highest = -1;
  for (const char c : text) {
    const std::size_t at = kExplodeAlphabet.find(c);
    if (at != std::string_view::npos && static_cast<int>(at) > highest) highest = static_cast<int>(at);
  }
  return highest;
}

// The last four digits of the value, with leading zeros.
std::string LastFourDigits(std::int64_t value) {
  // The remainder of a negative value is negative, so -1 becomes 9999; 10000 wraps to "0000".
  std::int64_t kept = value % 10000;
  if (kept < 0) kept += 10000;
  char text[8];
  std::snprintf(text, sizeof text, "%04d", static_cast<int>(kept));
  return std::string(text, 4);
}

}  // namespace

bool IsNumericText(const char* text, std::size_t width) {
  std::size_t i = 0;
  while (i < width && text[i] == ' ') ++i;
  // With width 4, " 12 " passes, "1 2 " stops at the second digit and fails, and an all-blank text
  // fails for want of a digit.
  const std::size_t start = i;
  while (i < width && text[i] >= '0' && text[i] <= '9') ++i;
  if (i == start) return false;
  while (i < width && text[i] == ' ') ++i;
  return i == width;
}

std::int32_t AddOnValue(const char* addOn) {
  if (!IsNumericText(addOn, 4)) return 0;
  std::int32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    if (addOn[i] != ' ') value = value * 10 + (addOn[i] - '0');
  }
  return value;
}

std::string UnitNumberText(const UnitNumber& number) {
  if (number.IsNumberOnly()) return number.Number1Text();
  std::string text;
  if (number.HasTextPart1()) text += number.TextPart1();
  if (number.HasNumber1()) text += number.Number1Text();
  if (number.HasTextPart2()) text += number.TextPart2();
  if (number.HasNumber2()) text += number.Number2Text();
  if (number.HasTextPart3()) text += number.TextPart3();
  if (number.HasFraction()) text += " " + number.FractionText();
  return text;
}

RangeExploder::RangeExploder(const UnitNumber& low, const UnitNumber& high, char oddEven, const char* lowAddOn,
                             const char* highAddOn, ExplodedRecordList& output)
    : oddEven_(oddEven), high_(high), output_(output), low_(low) {
  highAddOn_ = std::string_view(highAddOn, 4);
  lowAddOn_ = std::string_view(lowAddOn, 4);
  Explode();
}

void RangeExploder::Explode() {
  // A range with one plain end and one lettered end is the lettered end.
  if (low_.IsNumberOnly() && IsLetteredShape(high_)) low_ = high_;
  // The first line leaves both ends lettered, so at most one of the two copies happens: 12 to 12A
  // becomes 12A to 12A, which later gives a single record.
  if (high_.IsNumberOnly() && IsLetteredShape(low_)) high_ = low_;
  if (Full()) return;
  const std::int32_t lowValue = AddOnValue(lowAddOn_.data());
  const std::int32_t highValue = AddOnValue(highAddOn_.data());
  // Two non-numeric add-ons both count as 0, so they pass here and the low text is copied as it
  // stands.
  if (lowValue != highValue) {
    if (!IsNumericText(lowAddOn_.data(), 4) || !IsNumericText(highAddOn_.data(), 4)) return;
    addOnDifference_ = highValue - lowValue;
  }
  if (oddEven_ == 'B') {
    step_ = 1;
  } else if (oddEven_ == 'O' || oddEven_ == 'E') {
    // A step of 2 cannot keep pace with an add-on that moves by one, so such a range ends without
    // a record and with error 0.
    if (addOnDifference_ != 0) return;
    step_ = 2;
  } else {
    return;
  }
  current_ = low_;
  // The first rising component, tested from the last part to the first, is the one walked; the
  // others keep low's value. If the second text part runs A to C and the first number 101 to 103,
  // the result is 101A, 101B and 101C.
  if (low_.TextPart3() < high_.TextPart3()) {
    ExplodeLetters(3);
  } else if (low_.Number2Value() < high_.Number2Value()) {
    ExplodeNumbers(2);
  } else if (low_.TextPart2() < high_.TextPart2()) {
    ExplodeLetters(2);
  } else if (low_.Number1Value() < high_.Number1Value()) {
    ExplodeNumbers(1);
  } else if (low_.TextPart1() < high_.TextPart1()) {
    ExplodeLetters(1);
  } else {
    EmitRecord(0);
  }
}

void RangeExploder::ExplodeNumbers(int component) {
  const std::int64_t lo = low_.GetNumberPart(component);
  const std::int64_t hi = high_.GetNumberPart(component);
  // Numbers 101 to 105 with add-ons 1201 to 1205 both span 4 and pass; 103 then gets 1201 + 103 -
  // 101 = 1203.
  if (addOnDifference_ != 0 && hi - lo != addOnDifference_) {
    error_ = kExplodeAddOnMismatch;
    return;
  }
  // Once the list is full nothing more is appended, so the walk ends there.
  for (std::int64_t v = lo; v <= hi && !Full(); v += step_) {
    current_.SetNumberPart(static_cast<std::int32_t>(v), component);
    auto record = std::make_shared<ExplodedRecord>();
    if (addOnDifference_ != 0) {
      record->addOn = LastFourDigits(AddOnValue(lowAddOn_.data()) + v - lo);
    } else {
      record->addOn = lowAddOn_.View();
    }
    record->primaryNumber = UnitNumberText(current_);
    output_.push_back(std::move(record));
  }
}

// Letters advance one at a time whatever step_ holds. Each text part is reduced to its highest
// letter and replaced by a single letter, so a low of "AC" starts at C. An end without a capital
// letter gives no record.
void RangeExploder::ExplodeLetters(int component) {
  const int b = HighestLetterPosition(low_.GetTextPart(component));
  const int c = HighestLetterPosition(high_.GetTextPart(component));
  if (b < 0 || c < 0) return;
  if (addOnDifference_ != 0 && c - b != addOnDifference_) {
    error_ = kExplodeAddOnMismatch;
    return;
  }
  for (int i = 0; b + i <= c && !Full(); ++i) {
    current_.SetTextPart(std::string(1, kExplodeAlphabet[static_cast<std::size_t>(b + i)]), component);
    EmitRecord(i);
  }
}

// The offset is the distance from low in letters, and the add-on moves by the same amount.
void RangeExploder::EmitRecord(std::int32_t offset) {
  if (Full()) return;
  auto record = std::make_shared<ExplodedRecord>();
  if (addOnDifference_ != 0) {
    record->addOn = LastFourDigits(std::int64_t{offset} + AddOnValue(lowAddOn_.data()));
  } else {
    record->addOn = lowAddOn_.View();
  }
  record->primaryNumber = UnitNumberText(current_);
  output_.push_back(std::move(record));
}

}  // namespace ncla
