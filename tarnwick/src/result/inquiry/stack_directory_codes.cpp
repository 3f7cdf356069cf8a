/*
 * Reads an entry's texts back into numbers and asks the directory for the carrier route and
 * congressional district of its ZIP+4. AddonValueOf turns the text "ND" into 10001, and that value
 * sends both lookups to the street instead of the ZIP+4, so an add-on has to pass through it
 * before either lookup. The other functions map single codes or write a result within its field.
 */
#include "result/inquiry/stack_directory_codes.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "database/open/ams_database.h"
#include "database/open/database_tables.h"
#include "lookup/lookup_result.h"
#include "support/fixed_text.h"

namespace {
namespace stack_codes {

constexpr char kNoKind = 0;
constexpr std::int32_t kLacsHighrise = 6;
constexpr std::int32_t kLacsFirm = 5;
constexpr std::int32_t kLacsStreet = 1;
// Tested before a digit is taken in, so a value of 99999999 may still grow to 999999999, which
// fits 32 bits, while 100000000 takes no further digit.
constexpr std::int32_t kLargestNumber = 99999999;

// The directional code of a field's first two characters (missing ones read
// as zero bytes).
std::int32_t DirectionalCodeOf(std::string_view text) {
  // The third byte stays zero and ends the text, so a longer directional such as "NORTH" is
  // encoded from "NO" alone.
  char field[3] = {};
  for (std::size_t i = 0; i < 2 && i < text.size(); ++i) field[i] = text[i];
  return EncodeDirectional(field);
}

}  // namespace stack_codes
}  // namespace

// Only the exact text "ND" gives the marker. "12A" gives 12 and an empty text gives 0.
std::int32_t AddonValueOf(std::string_view text) { return text == "ND" ? kNoDeliveryAddon : DecimalValueOf(text); }

std::int32_t DecimalValueOf(std::string_view text) {
  std::int32_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9' || value > stack_codes::kLargestNumber) break;
    value = value * 10 + (c - '0');
  }
  return value;
}

std::int32_t RouteCodeOfZip4(AmsDatabase& database, std::int32_t zip, std::int32_t addon, const StreetOfEntry& street,
                             const std::string& low, const std::string& high, char kind) {
  // This probe, with empty range texts and no kind, comes before the add-on is examined, so an
  // "ND" entry also ends here when the answer is 0.
  if (database.FindCarrierRoute(zip, addon, std::string(), std::string(), stack_codes::kNoKind) == 0)
    return kUnknownRouteCode;
  // Keeping the low 16 bits gives a code from 0 to 65535, so it cannot come back negative.
  if (addon != kNoDeliveryAddon)
    return static_cast<std::uint16_t>(database.FindCarrierRoute(zip, addon, low, high, kind));
  if (RouteTablesPresent == 0 || street.name.empty()) return kUnknownRouteCode;
  std::string route;
  AmsDatabase::FormatCarrierRoute(route, zip, stack_codes::DirectionalCodeOf(street.predirectional),
                                  std::string(street.name), stack_codes::DirectionalCodeOf(street.postdirectional),
                                  std::string(street.suffix), low);
  // The street lookup delivers its route as text. Parsing it gives the same numeric form as the
  // ZIP+4 path, so callers need not know which path answered.
  return ParseCarrierRouteText(route);
}

std::int32_t DistrictOfZip4(std::int32_t zip, std::int32_t addon, const StreetOfEntry& street, const std::string& low) {
  if (addon != kNoDeliveryAddon) return AmsDatabase::GetCongressionalDistrict(zip, addon, low);
  return AmsDatabase::GetAddressCongressionalDistrict(
      zip, stack_codes::DirectionalCodeOf(street.predirectional), std::string(street.name),
      stack_codes::DirectionalCodeOf(street.postdirectional), std::string(street.suffix), low);
}

std::int32_t LacsKindOfType(char type) {
  switch (type) {
    case 'H':
      return stack_codes::kLacsHighrise;
    case 'F':
      return stack_codes::kLacsFirm;
    case 'S':
      return stack_codes::kLacsStreet;
    default:
      return 0;
  }
}

char RangeParityCode(std::uint8_t kind) {
  switch (kind) {
    case 0x40:
      return 'E';
    case 0x80:
      return 'O';
    case 0xC0:
      return 'B';
    default:
      return 0;
  }
}

std::string RecordLastLineText(const vqm::AddressRecord& record) {
  return std::string(
      FixedText(reinterpret_cast<const char*>(record.lastLineCode.code), sizeof record.lastLineCode.code));
}

// Zero and negative differ here: -1 keeps the old text, 0 writes "AL" and 7 writes "07".
void WriteEntryDistrict(char (&field)[3], std::int32_t district) {
  if (district < 0) return;
  if (district == 0)
    inquiry_fields::CopyBounded(field, "AL");
  else
    WriteEntryNumber(field, district, 2);
}
