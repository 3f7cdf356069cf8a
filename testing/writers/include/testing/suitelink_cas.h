#pragma once
// Writes SuiteLink.cas: a 31-byte header, then, byte-packed, a table of five
// 64-bit byte lengths and the five tables: add-on corrections (30-bit ZIP+4,
// 14-bit add-on, sorted), the ZIP+4 codes with suite data (30-bit, sorted),
// noise words and word substitutions (byte strings), and a map from the
// two-digit ZIP prefix (7-bit key, offsets of 32 bits) to that prefix's suite
// records: 8 hash bytes, a 4-character designator and an 8-character number
// (NUL-padded), sorted by the hash bytes. A record's hash bytes are the first
// 8 bytes of the SHA-256 of its 64-bit address key (most significant byte
// first) and its firm text cut or blank-padded to 40 characters.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testkit {

struct SuiteLinkCasDate {
  std::uint16_t year = 0;
  std::uint8_t month = 0;
  std::uint8_t day = 0;
};

struct SuiteLinkCasRecord {
  int prefix = 0;               // the two-digit ZIP prefix the record is filed under
  std::uint64_t addressKey = 0;
  std::string firm;             // as hashed (words sorted and joined by the caller)
  std::string designator;       // up to 4 characters
  std::string number;           // up to 8 characters
};

struct SuiteLinkCas {
  std::uint32_t version = 0;
  std::string signature = "QVSL";
  SuiteLinkCasDate dataDate{2013, 12, 31};
  // The word at offset 12, which the data files' common head reads as the
  // file's length: the written length unless given.
  std::optional<std::uint32_t> commonWord;
  SuiteLinkCasDate releaseDate{2013, 12, 31};
  char dataType = 'A';
  std::uint16_t suiteLinkWord = 0;
  SuiteLinkCasDate firstDate{2013, 12, 1};
  SuiteLinkCasDate secondDate{2014, 1, 1};
  std::vector<std::pair<std::uint32_t, std::uint16_t>> corrections;  // (ZIP+4, add-on)
  std::vector<std::uint32_t> zip4s;
  std::vector<std::string> noiseWords;
  std::vector<std::pair<std::string, std::string>> substitutions;
  std::vector<SuiteLinkCasRecord> records;
  // Prefixes listed in the map with no record.
  std::vector<int> emptyPrefixes;
};

struct WrittenSuiteLinkCas {
  std::vector<std::uint8_t> bytes;
  // Where the header, the length table and each of the five tables begin.
  std::vector<std::size_t> regions;
};

// Address keys of two suite-bearing addresses used by the SuiteLink tests:
// 10001-2345 primary 500 (100012345 0000500), and 10001-2346 primary 12B
// (100012346 0000012, right letter B).
constexpr std::uint64_t kSuiteTowerKey = 1000123450000500000ull;
constexpr std::uint64_t kSuiteCornerKey = 1000123460000012002ull;

// The 8 hash bytes of a record.
std::vector<std::uint8_t> SuiteLinkRecordHash(std::uint64_t addressKey, const std::string& firm);

WrittenSuiteLinkCas WriteSuiteLinkCas(const SuiteLinkCas& file);

// The SuiteLink address key of a ZIP+4 and a primary number made of 2 to 7
// digits without leading zeros: the nine digits, the number right-aligned in
// seven digits, times 1000.
std::uint64_t SampleSuiteKey(const std::string& zip, const std::string& addOn, const std::string& primary);

// A firm listed in the sample SuiteLink.cas, as a host writes its name.
struct SampleSuiteFirm {
  const char* firm;    // the name as given
  const char* hashed;  // its words as the engine keys them
  const char* zip;
  const char* addOn;
  const char* primary;
  const char* designator;
  const char* number;
};

// Suites of firms at the street corpus's high-rise 200 MAIN ST
// (62704-2000) and street range 150 MAIN ST (62704-1001).
const std::vector<SampleSuiteFirm>& SampleSuiteFirms();

// The sample SuiteLink.cas, dated as the sample Address.cas.
SuiteLinkCas SampleSuiteLinkCas();

}  // namespace testkit
