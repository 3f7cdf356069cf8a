/*
 * Keeps a ZIP, add-on and delivery point in range and renders them as zero-filled text. The
 * constructor normalizes once, but the fields stay public, so code that assigns them later must
 * call Normalize again before Format or DigitCount, neither of which checks upper limits.
 */
#include "lookup/zip_code_triple.h"

#include <cstddef>
#include <cstdint>
#include <string>

#include "support/decimal_text.h"

namespace {

constexpr std::int32_t kHighestZip = 99999;
constexpr std::int32_t kHighestAddOn = 10003;
constexpr std::int32_t kHighestDeliveryPoint = 99;

void AppendZeroFilled(std::string& out, std::int32_t value, std::size_t width) {
  char digits[kDecimalTextRoom];
  out.append(digits, ZeroFilledDecimalText(value, width, digits));
}

}  // namespace

ZipCodeTriple::ZipCodeTriple(std::int32_t zipCode, std::int32_t addOn, std::int32_t point, std::uint8_t letter)
    : zip(zipCode), zip4(addOn), deliveryPoint(point), flag(letter) {
  Normalize();
}

void ZipCodeTriple::Normalize() {
  // One branch is enough, because a part that fails also resets the parts after it.
  if (zip < 0 || zip > kHighestZip) {
    zip = 0;
    zip4 = 0;
    deliveryPoint = -1;
  } else if (zip4 < 0 || zip4 > kHighestAddOn) {
    zip4 = 0;
    deliveryPoint = -1;
  } else if (deliveryPoint < -1 || deliveryPoint > kHighestDeliveryPoint) {
    deliveryPoint = -1;
  }
}

std::string& ZipCodeTriple::Format(std::string& out, std::uint8_t separator) const {
  out.clear();
  // With separator 1, the values 501, 7 and 3 become 00501-0007-03.
  AppendZeroFilled(out, zip, 5);
  if (zip4 == 0) return out;
  if (separator == 1) out += '-';
  AppendZeroFilled(out, zip4, 4);
  if (deliveryPoint == -1) return out;
  if (separator == 1) out += '-';
  AppendZeroFilled(out, deliveryPoint, 2);
  return out;
}

int ZipCodeTriple::DigitCount() const {
  // ZIP 0 counts as none here, though Format still writes 00000 for it.
  if (zip <= 0) return 0;
  return 5 + (zip4 > 0 ? 4 : 0) + (deliveryPoint >= 0 ? 2 : 0);
}
