// The assigned codes, the PMB number of an address line and the carrier
// route's code as the nine-digit path and the result finishing set them.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "lookup/lookup_result.h"

// Sets the assigned codes, calling Normalize after each change, and converts PMB and carrier route
// texts. A ZIP of 0 also withdraws the add-on and the delivery point, so neither outlives the ZIP
// it belonged to.
void LookupResult::SetZip(std::int32_t zip) {
  assignedCodes.zip = zip;
  assignedCodes.Normalize();
  if (zip != 0) return;
  assignedCodes.zip4 = 0;
  assignedCodes.Normalize();
  assignedCodes.deliveryPoint = -1;
  assignedCodes.Normalize();
  hasDeliveryPoint = 0;
  nineDigit.deliveryPointCopy = -1;
}

void LookupResult::SetDeliveryPoint(std::int32_t point) {
  assignedCodes.deliveryPoint = point;
  assignedCodes.Normalize();
  // Point 0 is a real delivery point; a negative value means none.
  hasDeliveryPoint = point >= 0 ? 1 : 0;
}

void LookupResult::SetPmbNumber(std::string_view text) {
  std::array<char, 16>& field = nineDigit.pmbNumber;
  field.fill('\0');
  // A text of 16 characters fills the field with no terminator, which is why the getter passes the
  // width.
  const std::size_t n = std::min(text.size(), field.size());
  std::memcpy(field.data(), text.data(), n);
}

std::string LookupResult::GetPmbNumber() const { return std::string(FixedText(nineDigit.pmbNumber.data(), 16)); }

std::int32_t ParseCarrierRouteText(std::string_view text) {
  if (text.empty()) return 0;
  std::int32_t number = 0;
  for (char c : text.substr(1)) {
    if (c < '0' || c > '9') break;
    number = number * 10 + (c - '0');
    if (number > 0xFFFF) break;
  }
  static constexpr std::string_view kTypes = " BCRPDHG";
  const std::size_t type = kTypes.find(text[0]);
  // The type's position goes above the low 12 bits: C012 gives 2 * 4096 + 12 = 8204. An unknown
  // letter adds nothing and keeps the number.
  const std::int32_t typeBits = type == std::string_view::npos || type == 0 ? 0 : static_cast<std::int32_t>(type) << 12;
  return (typeBits + number) & 0xFFFF;
}
