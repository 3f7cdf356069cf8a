#pragma once
// Writes the indexed files of the AMS data (".ndx" index, ".dat" data) from
// their byte format: a 512-byte index header with layout numbers and a
// scrambled, checksummed KEY=value text, then fixed-size blocks of a leaf
// level, an optional middle level and a root block, each block a 12-byte
// header and (key, pointer) entries; data files of fixed-length records or
// of records preceded by a 16-bit length. Integers are little-endian.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace testkit {

struct AmsHeaderValue {
  std::string key;
  std::string value;
};

enum class AmsMiddleLevel { kAuto, kAlways, kNever };

struct AmsIndexSpec {
  int keyLength = 6;
  int blockSize = 512;
  int recordLength = 0;         // the fixed record length (offset 32)
  bool lengthPrefixed = false;  // record format 0x74
  AmsMiddleLevel middle = AmsMiddleLevel::kAuto;
  std::vector<AmsHeaderValue> values;
  // A 16-bit value added to the stored checksum (0 keeps it right).
  int checksumSkew = 0;
};

struct AmsIndexEntry {
  std::vector<std::uint8_t> key;  // keyLength bytes
  std::int32_t pointer;           // data-file offset of the record
};

// Where the parts of a written index lie, for tests that damage them.
struct AmsIndexPlaces {
  std::size_t leaf = 0;
  std::size_t middle = 0;  // 0: no middle level
  std::size_t root = 0;
  int leafBlocks = 0;
  int middleBlocks = 0;
};

// The header's text area: entries KEY=value, each NUL-terminated, then an
// empty entry, zero-filled to 446 bytes and scrambled.
std::vector<std::uint8_t> AmsHeaderText(const std::vector<AmsHeaderValue>& values);

// The scrambling of the text area (the same call unscrambles) and the
// checksum stored at offset 510, over the stored (scrambled) bytes.
void AmsScrambleText(std::uint8_t* bytes, std::size_t length);
std::uint16_t AmsTextChecksum(const std::uint8_t* bytes, std::size_t length);

// The whole index file for entries in ascending key order (unsigned bytes).
std::vector<std::uint8_t> WriteAmsIndex(const AmsIndexSpec& spec, const std::vector<AmsIndexEntry>& entries,
                                        AmsIndexPlaces* places = nullptr);

struct AmsKeyedRecord {
  std::vector<std::uint8_t> key;
  std::vector<std::uint8_t> bytes;
};

struct AmsRecordFiles {
  std::vector<std::uint8_t> data;
  std::vector<std::uint8_t> index;
  AmsIndexPlaces places;
  std::vector<std::int32_t> offsets;  // of each record in the data file
};

// A data file holding the records one after the other (each preceded by its
// length when the description says so, else padded with zeros to the fixed length)
// and the index that leads to them, one entry per record.
AmsRecordFiles WriteAmsRecordFiles(const AmsIndexSpec& spec, const std::vector<AmsKeyedRecord>& records);

// Packs the decimal digits of value, right-aligned, two a byte, into size
// bytes.
std::vector<std::uint8_t> AmsPackedDigits(std::uint64_t value, std::size_t size);

}  // namespace testkit
