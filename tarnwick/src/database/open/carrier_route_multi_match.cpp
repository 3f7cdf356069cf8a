/*
 * Turns fixed-column text into carrier-route records and finds the first record of a table that
 * covers a query. Parse cuts the columns and has the route text packed into a 16-bit code. A query
 * is a record too, built by the constructor with one add-on as both ends of its range, and
 * FirstContaining tries Contains on each table record in turn.
 */
#include "database/open/carrier_route_multi_match.h"

#include <cctype>
#include <cstdint>
#include <string_view>

namespace {

// The decimal value at the start of a text as atoi reads it: white space
// skipped, an optional sign, the digits up to the first other character.
std::int32_t DecimalValue(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::int64_t value = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    value = value * 10 + (text[i] - '0');
    // Holding the value at the limit after each digit keeps a long run of digits from overflowing:
    // 2147483648 gives 2147483647.
    if (value > INT32_MAX) value = INT32_MAX;
  }
  return static_cast<std::int32_t>(negative ? -value : value);
}

std::int32_t ColumnNumber(std::string_view text, std::size_t at, std::size_t width) {
  // substr shortens a column that runs past the end but throws when the start lies beyond it, so
  // callers check the length first.
  return DecimalValue(text.substr(at, width));
}

// The order is part of the code: a letter's place plus one is its type, B being 1 and G 7.
constexpr std::string_view kRouteLetters = "BCRPDHG";

}  // namespace

std::uint16_t CarrierRouteCode(std::string_view route) {
  if (route.empty()) return 0;
  const std::size_t letter = kRouteLetters.find(route[0]);
  const auto number = static_cast<std::uint16_t>(ColumnNumber(route, 1, 3) & 0x0FFF);
  const auto type = static_cast<std::uint16_t>(letter == std::string_view::npos ? 0 : letter + 1);
  // The type takes the top four bits and the number the lower twelve: "C012" gives 0x200C. An
  // unknown first letter gives type 0 and keeps the number.
  return static_cast<std::uint16_t>((type << 12) | number);
}

CarrierRouteMultiMatchRecord CarrierRouteMultiMatchRecord::Parse(std::string_view text) {
  CarrierRouteMultiMatchRecord record;
  // Short text yields a default record, not an error. kTextBytes must be at least 56, since
  // text[55] is read below.
  if (text.size() < kTextBytes) return record;
  record.zip4Low = ColumnNumber(text, 0, 4);
  record.zip4High = ColumnNumber(text, 7, 4);
  record.routeText = std::string(text.substr(14, 4));
  record.ParseRouteCode();
  record.zip = ColumnNumber(text, 21, 5);
  record.lowPrimary = std::string(text.substr(29, 10));
  record.highPrimary = std::string(text.substr(42, 10));
  record.kind = text[55];
  return record;
}

CarrierRouteMultiMatchRecord::CarrierRouteMultiMatchRecord(std::int32_t addon, std::int32_t zipCode,
                                                           std::string primaryLow, std::string primaryHigh,
                                                           char kindCode)
    : zip(zipCode),
      zip4Low(addon),
      zip4High(addon),
      lowPrimary(std::move(primaryLow)),
      highPrimary(std::move(primaryHigh)),
      kind(kindCode) {}

void CarrierRouteMultiMatchRecord::ParseRouteCode() { routeCode = CarrierRouteCode(routeText); }

bool CarrierRouteMultiMatchRecord::Contains(const CarrierRouteMultiMatchRecord& query) const {
  // Range ends are inclusive. Primary numbers compare by their leading digits, so "9" is below
  // "10" and "12A" counts as 12.
  return query.zip == zip && query.kind == kind && zip4Low <= query.zip4Low && query.zip4High <= zip4High &&
         DecimalValue(lowPrimary) <= DecimalValue(query.lowPrimary) &&
         DecimalValue(query.highPrimary) <= DecimalValue(highPrimary);
}

const CarrierRouteMultiMatchRecord* FirstContaining(const std::vector<CarrierRouteMultiMatchRecord>& table,
                                                    const CarrierRouteMultiMatchRecord& query) {
  // Table order decides between overlapping records. The pointer refers into the table, so it
  // lasts only until the table reallocates.
  for (const CarrierRouteMultiMatchRecord& record : table)
    if (record.Contains(query)) return &record;
  return nullptr;
}
