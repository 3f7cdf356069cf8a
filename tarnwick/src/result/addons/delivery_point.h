#pragma once
// The twelve digits of a delivery-point barcode for an address: its 9-digit
// ZIP+4 code, two delivery-point digits taken from the primary number (or,
// on a high-rise record, from the secondary number) and the check digit.
// Computed once when made; valid tells whether the inputs allowed it.

#include <array>

namespace ncla {

class UnitNumber;

class DeliveryPoint {
 public:
  static constexpr int kPrimaryWidth = 10;
  static constexpr int kSecondaryWidth = 8;
  static constexpr int kZipTextWidth = 11;

  // The primary (10 characters) and secondary (8) numbers, blank-padded;
  // the 9- or 11-digit ZIP+4 text, blank-padded to 11 characters; the
  // record type code: F, G, H, P, R or S.
  DeliveryPoint(const char* primary, const char* secondary, const char* zipText, const char* recordType);
  virtual ~DeliveryPoint() = default;

  bool Valid() const { return valid_; }
  // ZIP Code (5), add-on (4), delivery point (2), check digit (1).
  const std::array<char, 12>& Digits() const { return digits_; }
  // The primary began with a dash that became "0".
  bool LeadingDash() const { return leadingDash_; }
  // The primary (10 characters, a leading dash made "0") and secondary (8)
  // numbers the digits were computed from.
  const std::array<char, kPrimaryWidth>& Primary() const { return primary_; }
  const std::array<char, kSecondaryWidth>& Secondary() const { return secondary_; }

 private:
  void Compute(const char* zipText, const char* recordType);
  void ComputeHighRise();
  void ApplySecondaryRules(const UnitNumber& secondary);
  void ApplyPrimaryRules();
  void ApplyPrimaryFallback();
  void SetDeliveryPoint(int value);
  void SetCheckDigit();

  std::array<char, kPrimaryWidth> primary_;
  std::array<char, kSecondaryWidth> secondary_;
  std::array<char, 12> digits_;
  bool valid_ = false;
  bool leadingDash_ = false;
};

}  // namespace ncla
