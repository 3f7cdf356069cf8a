#pragma once
// An assigned ZIP Code with its add-on and delivery point. Values out of
// range are clamped instead of reported: a ZIP outside 0 to 99,999 clears
// all three, an add-on outside 0 to 10,003 clears itself and the delivery
// point, a delivery point outside -1 to 99 becomes -1 (none).

#include <cstdint>
#include <string>

struct ZipCodeTriple {
  ZipCodeTriple() = default;
  ZipCodeTriple(std::int32_t zipCode, std::int32_t addOn, std::int32_t point, std::uint8_t letter);

  void Normalize();
  // The ZIP in five digits, then, with an add-on, the add-on in four and a
  // delivery point other than -1 in two; with the separator flag 1 a '-'
  // goes before the add-on and the delivery point. Wider numbers are written
  // whole. Answers out.
  std::string& Format(std::string& out, std::uint8_t separator) const;
  // 0 without a ZIP, else 5, 7, 9 or 11.
  int DigitCount() const;

  std::int32_t zip = 0;
  std::int32_t zip4 = 0;
  std::int32_t deliveryPoint = -1;
  std::uint8_t flag = 0;
};
