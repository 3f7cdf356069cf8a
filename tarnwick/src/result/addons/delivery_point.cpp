/*
 * Works out the barcode digits of an address entirely within the constructor. Compute checks the
 * inputs, lays the ZIP text into digits_, puts a default in the two delivery-point places and lets
 * the primary rules, or on a high-rise record the secondary rules, overwrite it. A rule that finds
 * nothing usable leaves the default standing. The check digit covers the eleven places before it,
 * so it has to be set after the last change to them.
 */
#include "result/addons/delivery_point.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "database/access/unit_number.h"
#include "support/text_helpers.h"

namespace ncla {

namespace {

constexpr int kDeliveryPointAt = 9;
constexpr int kCheckDigitAt = 11;
// Nine ZIP+4 digits plus the two delivery-point digits, places 0 to 10.
constexpr int kZipDigitsCounted = 11;

std::string WithoutTrailingBlanks(std::string text) {
  TrimTrailingChar(text, ' ');
  return text;
}

// A to I give 1 to 9, K to T 21 to 30, U to Z 41 to 46, anything else 0.
int BarcodeLetterCode(char c) {
  if (c >= 'A' && c <= 'I') return c - 'A' + 1;
  if (c >= 'K' && c <= 'T') return c - 'K' + 21;
  if (c >= 'U' && c <= 'Z') return c - 'U' + 41;
  return 0;
}

int FirstLetterCode(const std::string& letters) { return letters.empty() ? 0 : BarcodeLetterCode(letters.front()); }
int LastLetterCode(const std::string& letters) { return letters.empty() ? 0 : BarcodeLetterCode(letters.back()); }

// The number leads: 12 with "C" gives 123, so 23. A letter code above 9 carries into the tens: 7
// with "U" gives 70 + 41 = 111, so 11.
int NumberLetter(std::int64_t value, const std::string& letters) {
  return static_cast<int>((value * 10 + LastLetterCode(letters)) % 100);
}
// The letter leads and only the number's last digit counts: "B" with 12 gives 20 + 2 = 22, "U"
// with 12 gives 410 + 2, so 12.
int LetterNumber(std::int64_t value, const std::string& letters) {
  return static_cast<int>((value % 10 + 10 * FirstLetterCode(letters)) % 100);
}

bool HoldsDashOrPoint(const std::string& text) { return text.find_first_of("-.") != std::string::npos; }

}  // namespace

DeliveryPoint::DeliveryPoint(const char* primary, const char* secondary, const char* zipText,
                             const char* recordType) {
  std::memcpy(primary_.data(), primary, primary_.size());
  std::memcpy(secondary_.data(), secondary, secondary_.size());
  Compute(zipText, recordType);
}

void DeliveryPoint::Compute(const char* zipText, const char* recordType) {
  // An unknown record type or a bad ZIP text returns with these zeros and valid_ still false.
  digits_.fill('0');
  // "-12" becomes "012"; a dash followed by a blank stays and selects the 00 default below.
  if (primary_[0] == '-' && primary_[1] != ' ') {
    primary_[0] = '0';
    leadingDash_ = true;
  }
  if (!IsRecordTypeLetter(recordType)) return;
  const std::string zip = WithoutTrailingBlanks(std::string(zipText, kZipTextWidth));
  if ((zip.size() != 9 && zip.size() != 11) || !ContainsOnlyDigits(zip)) return;
  // After the copy only the check-digit place still holds this blank.
  digits_.fill(' ');
  std::memcpy(digits_.data(), zipText, kZipTextWidth);
  if (IsRecordTypeH(recordType)) {
    ComputeHighRise();
    return;
  }
  SetDeliveryPoint(primary_[0] == '-' && primary_[1] == ' ' ? 0 : 99);
  ApplyPrimaryRules();
  SetCheckDigit();
  valid_ = true;
}

void DeliveryPoint::ComputeHighRise() {
  SetDeliveryPoint(99);
  if (std::string(secondary_.data(), secondary_.size()).find_first_not_of(' ') == std::string::npos) {
    valid_ = true;
    SetCheckDigit();
    return;
  }
  // The filter works on a copy, so Secondary() still gives the characters passed in.
  std::array<char, kSecondaryWidth> cleaned = secondary_;
  FilterFixedField(cleaned.data());
  UnitNumber secondary(cleaned.data(), UnitFieldWidth::kSecondary);
  // A rejected unit leaves the ZIP digits, 99 and a blank check digit, with valid_ false.
  if (secondary.Status() != kUnitValid) return;
  valid_ = true;
  if (secondary.Shape() == kUnitFraction) {
    SetDeliveryPoint(0);
  } else {
    secondary.ClearFraction();
    ApplySecondaryRules(secondary);
  }
  SetCheckDigit();
}

void DeliveryPoint::ApplySecondaryRules(const UnitNumber& unit) {
  switch (unit.Shape()) {
    case 16: {
      const int value = unit.Number1Value();
      const int ones = value % 100;
      const int hundreds = (value / 100) % 100;
      // 57 stays 57, and 10023 gives 23 because its hundreds part, 100 % 100, is 0. Otherwise the
      // hundreds pick one of four blocks of 25: 1375 gives 75 % 25 + 25 * (13 % 4) = 25.
      if (value < 100 || (value > 9999 && hundreds == 0)) {
        SetDeliveryPoint(ones);
      } else {
        SetDeliveryPoint(ones % 25 + 25 * (hundreds % 4));
      }
      return;
    }
    case 32: {
      const char last = unit.TextPart1().empty() ? ' ' : unit.TextPart1().back();
      // 'A' (65) gives 73 and 'Z' (90) gives 98; without a capital letter at the end 99 stays.
      if (last >= 'A' && last <= 'Z') SetDeliveryPoint((last + 8) % 100);
      return;
    }
    case 24: {
      const std::string& number = unit.Number1Text();
      const int lastDigit = number.empty() ? 0 : number.back() - '0';
      SetDeliveryPoint(NumberLetter(lastDigit, unit.TextPart2()));
      return;
    }
    case 30:
    case 62:
      SetDeliveryPoint(NumberLetter(unit.Number2Value(), unit.TextPart3()));
      return;
    case 56:
      SetDeliveryPoint(NumberLetter(unit.Number1Value(), unit.TextPart2()));
      return;
    case 48:
      SetDeliveryPoint(LetterNumber(unit.Number1Value(), unit.TextPart1()));
      return;
    case 60:
      SetDeliveryPoint(LetterNumber(unit.Number2Value(), unit.TextPart1()));
      return;
    case 28:
      SetDeliveryPoint(LetterNumber(unit.Number2Value(), unit.TextPart2()));
      return;
    default:
      return;
  }
}

void DeliveryPoint::ApplyPrimaryRules() {
  const UnitNumber primary(primary_.data(), UnitFieldWidth::kPrimary);
  if (primary.Status() != kUnitValid) {
    ApplyPrimaryFallback();
    return;
  }
  const std::string number = WithoutTrailingBlanks(primary.Number1Text());
  const std::string inner = WithoutTrailingBlanks(primary.Number2Text());
  const std::string secondLetters = WithoutTrailingBlanks(primary.TextPart2());
  const std::string trailing = WithoutTrailingBlanks(primary.TextPart3());
  // A dash or point in the trailing text keeps the default Compute set.
  if (HoldsDashOrPoint(trailing)) return;
  // The second number wins over the first when both are there; only the last two digits count, so
  // 1234 gives 34.
  if (!inner.empty()) {
    SetDeliveryPoint(primary.Number2Value() % 100);
  } else if (!HoldsDashOrPoint(secondLetters) && !number.empty()) {
    SetDeliveryPoint(primary.Number1Value() % 100);
  }
}

// The last one or two digits of the primary that stand together, looked
// for from its end; never a lone digit in its first place.
void DeliveryPoint::ApplyPrimaryFallback() {
  const std::string primary = WithoutTrailingBlanks(std::string(primary_.data(), primary_.size()));
  // The length test also keeps size() - 1 below from wrapping around on an empty text.
  if (primary.find('/') != std::string::npos || primary.size() < 2) return;
  // "12A" gives 12 and "A5B" gives 05, while "5AB" matches nothing and keeps the default.
  for (std::size_t end = primary.size() - 1; end >= 1; --end) {
    if (IsDigitChar(primary[end - 1]) && IsDigitChar(primary[end])) {
      SetDeliveryPoint((primary[end - 1] - '0') * 10 + (primary[end] - '0'));
      return;
    }
    if (IsDigitChar(primary[end])) {
      SetDeliveryPoint(primary[end] - '0');
      return;
    }
  }
}

// The value must be 0 to 99, or the first place would not hold a digit.
void DeliveryPoint::SetDeliveryPoint(int value) {
  digits_[kDeliveryPointAt] = static_cast<char>('0' + value / 10);
  digits_[kDeliveryPointAt + 1] = static_cast<char>('0' + value % 10);
}

void DeliveryPoint::SetCheckDigit() { digits_[kCheckDigitAt] = ComputeCheckDigit(digits_.data(), kZipDigitsCounted); }

}  // namespace ncla
