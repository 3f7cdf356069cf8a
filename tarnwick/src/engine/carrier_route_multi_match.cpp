/*
 * Reads a fixed-width text line into a record and packs its route text into a 16-bit code. Parse
 * cuts columns at fixed offsets and passes the four-character route text to CarrierRouteCode,
 * which uses the same blank-skipping number reader as the ZIP columns.
 */
#include "engine/carrier_route_multi_match.h"

#include <cctype>
#include <string_view>

namespace {

// The leading decimal value of a column (blanks before it skipped).
std::int32_t ColumnNumber(std::string_view text, std::size_t at, std::size_t width) {
  const std::string_view column = text.substr(at, width);
  std::size_t i = 0;
  while (i < column.size() && column[i] == ' ') ++i;
  std::int32_t value = 0;
  for (; i < column.size() && std::isdigit(static_cast<unsigned char>(column[i])); ++i) {
    value = value * 10 + (column[i] - '0');
  }
  return value;
}

constexpr std::string_view kRouteLetters = "BCRPDHG";

}  // namespace

std::uint16_t CarrierRouteCode(std::string_view route) {
  // An empty route has no letter to look up, and the number column starts at index 1, which substr
  // would reject here.
  if (route.empty()) return 0;
  const std::size_t letter = kRouteLetters.find(route[0]);
  const auto number = static_cast<std::uint16_t>(ColumnNumber(route, 1, 3) & 0x0FFF);
  const auto type = static_cast<std::uint16_t>(letter == std::string_view::npos ? 0 : letter + 1);
  // The type fills the top four bits and the number the low twelve: "C012" has type 2 and number
  // 12, giving 0x200C. An unlisted letter gives type 0 and keeps its number.
  return static_cast<std::uint16_t>((type << 12) | number);
}

CarrierRouteMultiMatchRecord CarrierRouteMultiMatchRecord::Parse(std::string_view text) {
  CarrierRouteMultiMatchRecord record;
  if (text.size() < kTextBytes) return record;
  record.zip4Low = ColumnNumber(text, 0, 4);
  record.zip4High = ColumnNumber(text, 7, 4);
  record.routeText = std::string(text.substr(14, 4));
  record.routeCode = CarrierRouteCode(record.routeText);
  record.zip = ColumnNumber(text, 21, 5);
  record.lowPrimary = std::string(text.substr(29, 10));
  record.highPrimary = std::string(text.substr(42, 10));
  record.kind = text[55];
  return record;
}
