#pragma once
// One record of the carrier-route multi-match table (\str\crrtmultimatch.bin,
// a text file of 57-byte records whose last byte is the line end): a ZIP+4
// range, a carrier route, a ZIP Code, a primary-number range and a kind.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct CarrierRouteMultiMatchRecord {
  CarrierRouteMultiMatchRecord() = default;
  // A query: one add-on (low and high alike), the ZIP Code, the primary
  // range texts and the kind; no route.
  CarrierRouteMultiMatchRecord(std::int32_t addon, std::int32_t zipCode, std::string primaryLow,
                               std::string primaryHigh, char kindCode);

  static constexpr std::size_t kRecordBytes = 57;
  // The bytes a record needs: every column up to the kind character.
  static constexpr std::size_t kTextBytes = 56;

  std::int32_t zip = 0;
  std::int32_t zip4Low = 0;
  std::int32_t zip4High = 0;
  // The route type in bits 12-14, the route number in bits 0-11.
  std::uint16_t routeCode = 0;
  std::string routeText;  // 4 characters
  std::string lowPrimary;
  std::string highPrimary;
  char kind = ' ';

  // Fills the record from the first 56 bytes of a record's text.
  static CarrierRouteMultiMatchRecord Parse(std::string_view text);
  // A record whose text is empty (its first byte 0) holds nothing to keep.
  static bool IsEmptyRecord(std::string_view text) { return text.empty() || text[0] == '\0'; }
  // The route code from the route text.
  void ParseRouteCode();
  // Whether this table record holds the query: the same ZIP Code and kind,
  // the query's add-ons and primary range (by decimal value) inside its own.
  bool Contains(const CarrierRouteMultiMatchRecord& query) const;
};

// The code of a route: its number with the type of its letter (B 1, C 2,
// R 3, P 4, D 5, H 6, G 7; another letter 0) in bits 12-14.
std::uint16_t CarrierRouteCode(std::string_view route);

// The first record of the table, in its order, that holds the query; null
// when none does.
const CarrierRouteMultiMatchRecord* FirstContaining(const std::vector<CarrierRouteMultiMatchRecord>& table,
                                                    const CarrierRouteMultiMatchRecord& query);
