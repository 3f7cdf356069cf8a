#pragma once
// Writes the hashed DPV tables and the LCD files of the AMS data: a data
// part followed by the scrambled 2,044-byte trailer (signature, date, data
// length, segment size, bit-mask rows, CRC-32 of the data part).
//
// Keys are given by their SHA-256 digests (see testing/sha256.h); the
// writer places them by the probe rules of the tables: nine bits for a bit
// table, one value at the first empty of up to seventeen positions for a
// value table.

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "testing/sha256.h"

namespace testkit {

using DpvMaskRows = std::array<std::array<std::uint8_t, 8>, 8>;  // segment row, bit number

struct DpvTrailer {
  std::string signature = "USPS";
  std::string date = "20261201";  // 8 characters
  std::uint32_t segmentSize = 0;  // 0 = masks 0x80 >> bit
  DpvMaskRows masks{};
  bool withCrc = true;            // else the CRC field is 0
  std::uint32_t crcXor = 0;       // flips bits of the stored CRC
  std::int64_t dataLength = -1;   // -1: the size of the data part
};

struct DpvTableFile {
  std::vector<std::uint8_t> data;  // the data part
  std::size_t gap = 0;             // zero bytes between data and trailer
  DpvTrailer trailer;
};

// The kinds of table, by the way a digest is turned into a position.
enum class DpvTableKind { kBits, kValue16, kValue8, kValue8Shifted };

// An empty data part of length bytes (a power of two): zeros for a bit
// table, the empty mark (all ones) for a value table.
std::vector<std::uint8_t> EmptyDpvData(DpvTableKind kind, std::size_t length);

// Sets the nine bits of a key in a bit table.
void AddDpvKeyBits(std::vector<std::uint8_t>& data, const DpvTrailer& trailer, const Sha256Digest& digest);

// Stores value at the first empty one of the key's seventeen positions;
// false when all are taken.
bool AddDpvKeyValue(std::vector<std::uint8_t>& data, DpvTableKind kind, const Sha256Digest& digest,
                    std::uint16_t value);

// The whole file: data part, gap, scrambled trailer.
std::vector<std::uint8_t> BuildDpvFile(const DpvTableFile& file);

// LCD data: records of ZIP+4 and replacement add-on, sorted by the writer.
struct LcdRecord {
  std::uint32_t zip4 = 0;
  std::uint16_t addon = 0;
};
std::vector<std::uint8_t> LcdData(std::vector<LcdRecord> records);

// A whole DPV data set in one folder. Tables are named by file; the value
// tables are "dphe.hsk" (16-bit values), "dphe.hsz" and "dphe.hsr" (8-bit),
// every other name is a bit table. The LCD pair ("lcd.ndx" and "lcd") is
// written unless withLcd is false.
struct DpvDataSet {
  std::string date = "20261201";
  std::size_t length = std::size_t{1} << 12;  // data part of each table
  std::map<std::string, std::vector<Sha256Digest>> bitTables;
  std::map<std::string, std::vector<std::pair<Sha256Digest, std::uint16_t>>> valueTables;
  bool withLcd = true;
  std::vector<LcdRecord> lcd;
};

// Writes the set's files into folder (which must exist).
void WriteDpvDataSet(const std::string& folder, const DpvDataSet& set);

// The digest of the line table's key: five ZIP Code characters and the
// delivery line, blank-padded or cut to 50 characters.
Sha256Digest DpvLineDigest(const std::string& zip5, const std::string& line);

}  // namespace testkit
