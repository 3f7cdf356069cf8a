#pragma once
// Writes DPV.cas and DSF.cas files: the head, the ZIP index, the records in
// digest order by ZIP Code, the ZIP+4 map with its buckets, the extra tables
// and the 1,249-byte header block at the end of the data area.
//
// Records are given with the SHA-256 digest of their delivery-point key (the
// writer does not hash). Each record's payload is written in the reader's
// form: the bytes {flags0, flags1, code, 0[, count]}, each XOR-ed with digest
// byte 8 + i.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "testing/datafile.h"
#include "testing/sha256.h"

namespace testkit {

struct DpvRecord {
  std::uint32_t zip = 0;  // the five-digit ZIP Code of its block
  Sha256Digest digest{};
  std::uint8_t flags0 = 0;
  std::uint8_t flags1 = 0;
  std::uint8_t code = 0;   // 0 to 7
  std::uint8_t count = 0;  // 13-byte records only
};

struct DpvMapEntry {
  std::uint32_t zip4 = 0;  // the nine digits as one number
  std::uint16_t addOn = 0;
};

struct DpvCas {
  std::string kind = "SDPV";  // "DPVC", "SDPV" or "SDSF"
  std::uint32_t versionCode = 2566;  // 3566: 13-byte records
  std::uint32_t dataFileType = 4;
  char flag = 't';
  // The data date (header block and head) and the head's release date.
  std::uint32_t year = 2024, month = 5, day = 1;
  PackedDate releaseDate{2024, 5, 15};
  // The head's version word: readers of the common head take a version-1
  // head for one without a release date.
  std::int32_t headVersion = 1;
  std::vector<DpvRecord> records;
  // ZIP Codes listed in the index without records of their own.
  std::vector<std::uint32_t> emptyZips;
  std::vector<DpvMapEntry> map;
  std::uint32_t mapBuckets = 7;
  std::uint8_t recordNumberWidth = 0;  // 0: the fewest bytes that hold the count
  bool extraTables = false;
  std::vector<std::uint8_t> extraCodes;   // one byte per cell, 255 empty
  std::vector<std::uint8_t> extraValues;  // two bytes per cell, 255 255 empty
  std::vector<std::uint8_t> byteList;
  std::size_t trailingBytes = 0;  // "DPVC": bytes after the data area
};

// Where the parts landed; absolute offsets.
struct DpvLayout {
  std::size_t dataStart = 0;
  std::size_t dataLength = 0;
  std::size_t zipIndex = 0;
  std::size_t zipIndexLength = 0;
  std::size_t records = 0;
  std::size_t recordsLength = 0;
  std::size_t map = 0;
  std::size_t mapLength = 0;
  std::size_t extraCodes = 0, extraValues = 0, byteList = 0;
  std::size_t headerBlock = 0;
};

struct WrittenDpvCas {
  std::vector<std::uint8_t> bytes;
  DpvLayout layout;
};

WrittenDpvCas WriteDpvCas(const DpvCas& description);

// The map bucket of a ZIP+4 number among count buckets.
std::uint32_t DpvMapBucket(std::uint32_t zip4, std::uint32_t count);
// Puts a value where the extra tables' lookup looks first for the digest
// (the cell of the 24-bit number of digest bytes 0 to 2).
void PlaceDpvExtraCode(std::vector<std::uint8_t>& table, const Sha256Digest& digest, std::uint8_t code);
void PlaceDpvExtraValue(std::vector<std::uint8_t>& table, const Sha256Digest& digest, std::uint16_t value);

}  // namespace testkit
