// The text of a 16-bit carrier-route code for the inquiry block.
#include <string>

#include "result/inquiry/inquiry_field_copy.h"
#include "result/inquiry/inquiry_formatting.h"

namespace {
namespace carrier_route {

// Letters of the route types 0 to 15; '^' for a type without one.
constexpr char kRouteTypeLetters[] = "^BCRPDHG^^^^^^^^";
constexpr std::int32_t kRouteNumberBits = 0x0FFF;
constexpr int kRouteTypeShift = 12;
constexpr std::int32_t kRouteTypeBits = 0x0F;
constexpr std::size_t kRouteDigits = 3;

}  // namespace carrier_route
}  // namespace

void FormatCarrierRouteCode(char* target, std::size_t size, std::int32_t code) {
  if (target == nullptr) return;
  const std::int32_t type = (code >> carrier_route::kRouteTypeShift) & carrier_route::kRouteTypeBits;
  std::string text(1, carrier_route::kRouteTypeLetters[type]);
  text += inquiry_fields::PaddedNumber(code & carrier_route::kRouteNumberBits, carrier_route::kRouteDigits);
  inquiry_fields::CopyBounded(target, size, text);
}
