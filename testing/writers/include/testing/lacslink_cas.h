#pragma once
// Writer of LACSLink.cas containers, from the container's byte formats.
//
// Two levels. WriteCasContainer lays out any header and any list of
// entries (any order, duplicates, a wrong version or signature, a last
// entry number of one's own). LacsLinkData describes a data set by its
// meaning (conversions, address records, cities, streets ...) and
// BuildLacsLinkTables turns it into the 24 tables: text tables, big-endian
// record tables, base-40 text tables with the mixed-radix address records
// that point into them, and the bit and digit tables the lookup probes.
//
// The writer keeps its own digest, alphabet, radixes and record layouts.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace testkit::lacslink {

struct CasTable {
  std::uint32_t number = 0;
  std::vector<std::uint8_t> bytes;
};

struct CasContainer {
  std::uint32_t version = 3;
  std::string signature = "QVLL";
  std::uint16_t year = 2026;
  std::uint8_t month = 11;
  std::uint8_t day = 1;
  // Bytes 12-19, which the generic data-file head reads: the file's length
  // (written by the writer) and the release date.
  std::uint16_t releaseYear = 2026;
  std::uint8_t releaseMonth = 11;
  std::uint8_t releaseDay = 15;
  std::vector<CasTable> tables;
  // The header's last entry number; by default the count of tables less 1.
  std::optional<std::uint32_t> lastEntry;
};

std::vector<std::uint8_t> WriteCasContainer(const CasContainer& container);
// The file offset of the first data byte of the i-th entry as written.
std::size_t CasEntryDataOffset(const CasContainer& container, std::size_t index);

// One conversion the lookup finds: the re-matched address (its ZIP Code
// and delivery line, as the lookup key takes them) and the 11-digit value
// (new ZIP+4 and delivery-point digits, or 9 for "no new address").
struct Conversion {
  std::string zip;
  std::string deliveryLine;
  std::uint64_t value = 0;
  std::uint8_t hintIndex = 254;  // the hint line; 254 when no hint is wanted
  // Extra 255 bytes written before the digit at each of the six digit
  // tables (to move the digit further along the key); 36 or more fill the
  // key to its end with 255 and leave the digit out.
  std::array<int, 6> skips{};
};

// A ZIP+4 detail record as the reverse-nine table packs it. Empty texts and
// blank characters are "absent" (digit 0).
struct AddressRecord {
  std::uint32_t zip4 = 0;  // ZIP Code x 10000 + add-on
  char recordType = 'S';   // one of FGHPRS, or ' '
  std::string preDirectional;  // E N NE NW S SE SW W, or empty
  std::string postDirectional;
  std::string primaryLow;
  std::string primaryHigh;
  char primaryOddEven = 'B';  // B E O, or ' '
  std::string secondaryLow;
  std::string secondaryHigh;
  char secondaryOddEven = ' ';
  std::string designator;
  std::string streetName;
  std::string suffix;
  std::string lastLineKey;
  std::string dpvQualifier;
  std::uint16_t lowSideNumber = 0;
  std::uint16_t highSideNumber = 0;
};

struct LastLineRecord {
  std::string key;  // 6 characters
  std::string state;
  std::string cityAbbreviation;
  std::string city;
};

struct StreetLine {
  std::string zip;
  std::string preDirectional;
  std::string streetName;
  std::string suffix;
  std::string postDirectional;
};

struct LacsLinkData {
  std::vector<Conversion> conversions;
  std::vector<AddressRecord> addresses;
  std::vector<LastLineRecord> lastLines;
  std::vector<StreetLine> streets;
  std::vector<std::pair<std::uint32_t, std::uint16_t>> lcd;            // ZIP+4 number, value
  std::vector<std::pair<std::string, std::string>> urbanizations;      // 9-character ZIP+4, name
  std::vector<std::pair<std::string, std::string>> alternates;         // 11-character code, alternate
  std::vector<std::string> hints;                                      // table 5, line 1 first
  std::vector<std::uint64_t> addressNumbers;  // address-key numbers whose digests table 23 holds
  std::uint32_t lookupFilterSize = 1024;      // bytes, a power of two
  std::uint32_t addressFilterSize = 1024;
  std::uint32_t digitTableSize = 4096;
  // Extra entries for the base-40 tables beyond those the records use,
  // e.g. to place an entry at a chosen index: table number -> texts.
  std::vector<std::pair<int, std::string>> extraTexts;
};

// The 24 tables, numbers 0 to 23 in order.
std::vector<CasTable> BuildLacsLinkTables(const LacsLinkData& data);
std::vector<std::uint8_t> WriteLacsLinkCas(const LacsLinkData& data);

// Building blocks, for tests of single tables.
std::vector<std::uint8_t> Base40Bytes(const std::string& text, std::size_t characters);
// The lookup key of a re-matched address: ZIP Code in 5, delivery line in 50.
std::string LookupKeyText(const std::string& zip, const std::string& deliveryLine);
// Sets the nine probe bits of a digest in a bit table.
void SetProbeBits(std::vector<std::uint8_t>& table, const std::array<std::uint8_t, 32>& digest);

}  // namespace testkit::lacslink
