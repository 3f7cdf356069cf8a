#pragma once
// Writes a complete Address.cas (and the separate string-table files) from a
// small declarative description: finance areas with their streets, locations,
// ZIP+4 records and aliases; cities with their ZIP Codes and names; counties;
// and the string table's words, semantic entries and word maps.
//
// Words become ids as the data stores them: a word of digits up to 999999 is
// that number; digits followed by ST, ND, RD or TH up to 499 are that
// ordinal (1000001 + n); every other word is a text of the string table, whose
// id is 1000501 plus its index among the table's texts in byte order. Every
// text used anywhere joins the table.
//
// The file is laid out as prefix, string-table area, City-State block, ZIP+4
// area. The writer reports where each part landed (CasLayout), so tests can
// damage chosen bytes.
//
// Large data sets: a location may produce its ZIP+4 records from a generator
// instead of a vector, so a million records need not exist at once.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "testing/datafile.h"

namespace testkit {

// One word of a key list with its form byte (255: no form).
struct CasKey {
  CasKey() = default;
  CasKey(const char* w) : word(w) {}
  CasKey(std::string w, std::uint8_t f = 255) : word(std::move(w)), form(f) {}

  std::string word;
  std::uint8_t form = 255;
};

// The keys of a text's words, each without a form.
std::vector<CasKey> CasKeys(std::string_view words);

// An address range. Numbers are written as text ("123", "12A", "N12W3456",
// "12 1/2", "B-5"); an empty high number writes none (the reader copies the
// low one). oddEven: 0 both, 1 even, 2 odd.
struct CasRange {
  std::string low;
  std::string high;
  unsigned oddEven = 0;
};

struct CasPlus4Record {
  char type = 'S';           // F, G, H, P, R or S
  std::string carrierRoute;  // a letter B, H, R, C or G and three digits; empty: none
  std::uint32_t county = 4095;
  std::uint32_t district = 0;
  std::uint32_t financeNumber = 0;
  std::int32_t addOnLow = -1;  // -1: no add-on range
  std::int32_t addOnHigh = -1;  // -1: the same as addOnLow
  std::optional<CasRange> primary;
  std::optional<CasRange> secondary;
  std::int32_t secondaryCode = -1;  // 12 bits; -1: none
  std::vector<CasKey> nameKeys;     // at most 15
  std::int32_t firstKeyNumber = -1;  // 16 bits with firstKey; -1: none
  CasKey firstKey;
  std::int32_t secondKeyNumber = -1;
  CasKey secondKey;
  bool lacs = false;
  bool flag8 = false;
};

// Receives generated ZIP+4 records.
class CasPlus4Sink {
 public:
  virtual void Add(const CasPlus4Record& record) = 0;

 protected:
  ~CasPlus4Sink() = default;
};

// Location records of a street: financeArea -1 is the area of the reference
// itself; street is the street's index in its area's description.
struct CasLocationRef {
  std::int32_t financeArea = -1;
  std::int32_t street = 0;
  std::int32_t location = 0;
  std::int32_t count = 1;
};

// One alias record. The target is written as a location offset, or as a ZIP
// directory reference when the owning location has type 2 (then the target
// may lie in any finance area).
struct CasAlias {
  CasLocationRef target;
  std::string streetWords;
  std::optional<CasRange> range;
  std::string number;  // empty: none
};

struct CasLocation {
  std::int32_t zip = 0;   // the record's 24-bit number
  std::int32_t type = 0;  // 0: ZIP+4 records; 1 to 6: alias records
  std::int32_t number16 = -1;
  std::int32_t recordNumber = 0;
  std::uint8_t wordCode1 = 0xFF;
  std::uint8_t wordCode2 = 0xFF;
  std::uint8_t form = 255;
  bool highBit = false;
  // Type 0: its ZIP+4 records, then those the generator adds.
  std::vector<CasPlus4Record> records;
  std::function<void(CasPlus4Sink&)> generateRecords;
  // Types 1 to 6: its alias records.
  std::vector<CasAlias> aliases;
  // Type 0: the alias location records listed for it in the base-to-alias
  // table (each reference names one record; count is ignored).
  std::vector<CasLocationRef> aliasLocations;
};

struct CasStreet {
  std::string name;
  char phoneticKey = 0;  // 0: AddressCas::phoneticKey of the first word
  std::vector<CasLocation> locations;  // at most 255
};

struct CasFinanceArea {
  bool hasData = true;  // false: a "FINC" entry of -1, -1 and no block
  std::uint16_t reserved = 0;
  std::vector<CasStreet> streets;
};

struct CasCityZip {
  std::int32_t zip = 0;
  bool mark = false;
  std::int32_t financeArea = 0;
  std::int32_t financePosition = 0;
};

// A name listed in the state's letter groups (and the city index).
struct CasCityName {
  std::string name;
  bool flag = false;
  char phoneticKey = 0;  // 0: AddressCas::phoneticKey of the first word
};

struct CasCity {
  std::string name;
  std::string secondName;
  std::int32_t stateId = 0;  // the state's word id (76, 78, ... 2577)
  bool flagA = false;
  bool flagB = false;
  std::uint8_t value = 0;  // 4 bits
  std::vector<CasCityZip> zips;
  // Names in the state's groups; empty: the name itself without flag.
  std::vector<CasCityName> stateNames;
  bool indexed = true;  // listed in "CIDX"
};

// A "ZIP " entry given explicitly; ZIP Codes of cities without one get an
// entry from their first city (its finance key and state, kind 0).
struct CasZipCode {
  std::int32_t zip = 0;
  std::int32_t financeArea = 0;
  std::int32_t financePosition = 0;
  std::int32_t kind = 0;  // 6 bits
  bool flagA = false;
  bool flagB = false;
  std::int32_t stateId = 0;
  std::int32_t zipValue = -1;  // -1: the index of its "ZIP2" list (0 without one)
};

struct CasCounty {
  std::int32_t code = 0;
  std::string name;
};

struct CasSemanticForm {
  std::string word;
  std::uint16_t roles = 0;
};

struct CasSemanticEntry {
  std::uint32_t classBits = 0;
  std::vector<CasSemanticForm> forms;
};

struct CasWordMapEntry {
  CasWordMapEntry() = default;
  CasWordMapEntry(std::int32_t entryId, std::string entryWords) : id(entryId), words(std::move(entryWords)) {}
  CasWordMapEntry(std::int32_t entryId, std::vector<std::string> entryTexts)
      : id(entryId), texts(std::move(entryTexts)) {}

  std::int32_t id = 0;
  std::string words;
  // When not empty, the sequence instead: each element one whole text of the
  // table (a text may hold blanks, as the representative "NEW YORK" does).
  std::vector<std::string> texts;
};

struct CasStringTable {
  std::vector<std::string> words;  // texts of the table besides those used elsewhere
  std::vector<CasSemanticEntry> semanticEntries;  // by semantic index
  std::vector<CasWordMapEntry> multiWordMap;
  std::vector<CasWordMapEntry> urbanizationMap;
  std::int32_t directoryVersion = 1;
  std::int32_t sectionVersion = 1;
  // 19,684 words replacing the computed prefix buckets; empty: computed.
  std::vector<std::int32_t> prefixTable;
};

struct AddressCas {
  std::int32_t version = 4;
  PackedDate dataDate{2024, 5, 1};
  PackedDate releaseDate{2024, 5, 15};
  CasStringTable strings;
  std::vector<CasFinanceArea> financeAreas;  // by finance code
  std::vector<CasCity> cities;               // by city id
  std::vector<CasZipCode> zipCodes;
  std::vector<CasCounty> counties;
  std::int32_t cityStateVersion = 2;    // 1: the short directory, without "ZIP2" and "CIDX"
  std::int32_t citySectionVersion = 2;  // 1: 17-byte city records
  // The phonetic key character of a street's or city's first word.
  std::function<char(std::string_view word)> phoneticKey;
};

// Where the parts landed; every offset is absolute in the file.
struct CasLocationLayout {
  std::size_t record = 0;       // its 18-byte location record
  std::int32_t source = 0;      // its offset relative to the location area
  std::size_t block = 0;        // its ZIP+4 or alias block
  std::size_t blockLength = 0;
  std::size_t recordCount = 0;  // ZIP+4 records written
};

struct CasStreetLayout {
  std::size_t entry = 0;       // its street entry
  std::int32_t streetId = 0;   // offset of its location records in the location area
  std::uint16_t directoryIndex = 0;
  std::vector<CasLocationLayout> locations;
};

struct CasFinanceLayout {
  std::size_t block = 0;  // F (its finance header)
  std::size_t zipDirectory = 0;
  std::size_t streetBlock = 0;
  std::size_t phoneticIndex = 0;
  std::size_t locationArea = 0;
  std::size_t zip4Area = 0;
  std::size_t aliasArea = 0;
  std::size_t streetIndex = 0;
  std::size_t baseToAlias = 0;
  std::size_t end = 0;
  std::vector<CasStreetLayout> streets;  // by the description's street index
};

struct CasLayout {
  std::size_t stringTable = 0;  // S, the "STBL" directory
  std::size_t blob = 0, semantic = 0, prefixTable = 0, multiWordMap = 0, urbanizationMap = 0;
  std::size_t cityState = 0;  // C, the "CYST" directory
  std::size_t zipSection = 0, zip2Section = 0, citySection = 0, stateSection = 0, cityIndexSection = 0,
              countySection = 0, nameSection = 0;
  std::size_t zip4 = 0;  // B, the "ZIP4" header
  std::size_t finc = 0, uzip = 0;
  std::vector<CasFinanceLayout> financeAreas;
};

struct WrittenAddressCas {
  std::vector<std::uint8_t> bytes;
  CasLayout layout;
  std::map<std::string, std::int32_t> textIds;  // every text of the string table

  // The id of a word by the rule above; -1 for a text not in the table.
  std::int32_t WordId(std::string_view word) const;
  std::vector<std::int32_t> WordIds(std::string_view words) const;
  std::string str() const { return std::string(bytes.begin(), bytes.end()); }
};

// The id of a word that is a number or an ordinal; -1 for other words.
std::int32_t CasNumberOrOrdinalId(std::string_view word);

// Builds the file. A description the format cannot hold (a street of 256
// locations, a name of 16 keys, an unknown state ...) raises
// std::invalid_argument.
WrittenAddressCas WriteAddressCas(const AddressCas& description);

// The string-table file: "USZP4Str.cas" (bare false: a 32-byte prefix before
// the area) or "StringTable.cas" (bare true: the area alone).
WrittenAddressCas WriteStringTableFile(const CasStringTable& strings, bool bare, PackedDate dataDate = {2024, 5, 1},
                                       PackedDate releaseDate = {2024, 5, 15});

}  // namespace testkit
