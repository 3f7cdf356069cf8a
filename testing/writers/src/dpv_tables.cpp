/*
 * Builds hashed lookup tables in memory, wraps each one in a file image with a scrambled trailer,
 * and writes a whole set of them to a folder. A table starts from EmptyDpvData, takes keys whose
 * SHA-256 digests choose the byte positions, and then goes through BuildDpvFile. WriteDpvDataSet
 * drives that sequence for the bit tables, the value tables and the optional lcd pair. The fill
 * byte of an empty table matters, because the value tables recognise a free slot by it.
 */
#include "testing/dpv_tables.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "z4/data_tables.h"

namespace testkit {
namespace {

constexpr std::size_t kDpvTrailerBytes = 2044;

std::uint32_t DpvDigestWord(const Sha256Digest& d, int k) {
  return std::uint32_t{d[k]} << 24 | std::uint32_t{d[k + 1]} << 16 | std::uint32_t{d[k + 2]} << 8 | d[k + 3];
}

// The length must be a nonzero power of two, since length - 1 serves as the mask. With length 1024
// and word 0x00012345, the 16-bit table gives 0x246, the 8-bit table 0x123, the shifted one 0x068
// and the bit table 0x345. Doubling keeps 16-bit positions even, so two entries never overlap by
// one byte.
std::size_t DpvPosition(DpvTableKind kind, const Sha256Digest& d, int k, std::size_t length) {
  const std::uint32_t word = DpvDigestWord(d, k);
  const std::uint32_t mask = static_cast<std::uint32_t>(length - 1);
  switch (kind) {
    case DpvTableKind::kValue16: return ((word >> 8) * 2) & mask;
    case DpvTableKind::kValue8: return (word >> 8) & mask;
    case DpvTableKind::kValue8Shifted: return (word >> 3) & mask;
    case DpvTableKind::kBits: break;
  }
  return word & mask;
}

void PutBigEndian32(std::uint8_t* at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

// XOR with a keystream built from pairs of factors, so a second pass restores the plain bytes. The
// 1022 byte pairs need i / 32 only up to 31, which stays within the 32 factors that i % 32 also
// uses.
void ScrambleDpvTrailer(std::uint8_t* bytes) {
  const auto* t = Z4_DPV_TRAILER_SCRAMBLE_FACTORS;
  for (std::size_t i = 0; i < kDpvTrailerBytes / 2; ++i) {
    const unsigned product = static_cast<unsigned>(t[i % 32]) * t[i / 32];
    bytes[2 * i] ^= static_cast<std::uint8_t>(product);
    bytes[2 * i + 1] ^= static_cast<std::uint8_t>(product >> 8);
  }
}

}  // namespace

std::vector<std::uint8_t> EmptyDpvData(DpvTableKind kind, std::size_t length) {
  return std::vector<std::uint8_t>(length, kind == DpvTableKind::kBits ? 0x00 : 0xFF);
}

void AddDpvKeyBits(std::vector<std::uint8_t>& data, const DpvTrailer& trailer, const Sha256Digest& digest) {
  // Nine overlapping four-byte windows of the digest set one bit apiece. The top three bits of a
  // window's first byte choose the bit: 0xA0 gives 5, hence 0x80 >> 5 = 0x04. With a nonzero
  // segment size the bit comes from the mask row for the segment holding p, so p / segmentSize
  // must stay within the rows.
  for (int k = 0; k <= 16; k += 2) {
    const std::size_t p = DpvPosition(DpvTableKind::kBits, digest, k, data.size());
    const int bit = digest[k] >> 5;
    data[p] |= trailer.segmentSize == 0 ? static_cast<std::uint8_t>(0x80 >> bit)
                                        : trailer.masks[p / trailer.segmentSize][bit];
  }
}

bool AddDpvKeyValue(std::vector<std::uint8_t>& data, DpvTableKind kind, const Sha256Digest& digest,
                    std::uint16_t value) {
  // Open addressing: the probe moves one digest byte at a time and takes the first free slot,
  // failing after 17 tries. A stored 0xFF, or 0xFFFF in the 16-bit table, still reads as free to
  // later keys.
  for (int k = 0; k <= 16; ++k) {
    const std::size_t p = DpvPosition(kind, digest, k, data.size());
    if (kind == DpvTableKind::kValue16) {
      // Both bytes must be 0xFF to count as free, so a stored 0x12FF keeps its slot.
      if (data[p] != 0xFF || data[p + 1] != 0xFF) continue;
      data[p] = static_cast<std::uint8_t>(value >> 8);
      data[p + 1] = static_cast<std::uint8_t>(value);
      return true;
    }
    if (data[p] != 0xFF) continue;
    data[p] = static_cast<std::uint8_t>(value);
    return true;
  }
  return false;
}

std::vector<std::uint8_t> BuildDpvFile(const DpvTableFile& file) {
  const DpvTrailer& t = file.trailer;
  std::vector<std::uint8_t> bytes = file.data;
  bytes.resize(bytes.size() + file.gap, 0);
  std::uint8_t trailer[kDpvTrailerBytes] = {};
  std::memcpy(trailer, t.signature.data(), std::min<std::size_t>(t.signature.size(), 5));
  std::memcpy(trailer + 5, t.date.data(), std::min<std::size_t>(t.date.size(), 8));
  // A negative dataLength means the real size; another value is written as given, even if it
  // disagrees with the data.
  const auto length = static_cast<std::uint32_t>(t.dataLength < 0 ? file.data.size() : t.dataLength);
  PutBigEndian32(trailer + 13, length);
  PutBigEndian32(trailer + 17, t.segmentSize);
  for (int row = 0; row < 8; ++row) std::memcpy(trailer + 21 + 8 * row, t.masks[row].data(), 8);
  std::uint32_t crc = 0;
  if (t.withCrc) {
    // The checksum covers the data alone, not the gap, and stops at the data's end when the stated
    // length is larger.
    crc = static_cast<std::uint32_t>(
        crc32(0L, file.data.data(), static_cast<uInt>(std::min<std::size_t>(length, file.data.size()))));
  }
  // crcXor applies even without a checksum; a nonzero value makes the stored word differ from the
  // computed one.
  PutBigEndian32(trailer + 2036, crc ^ t.crcXor);
  // Scrambling comes after the last field is in place, because a later plain write would leave
  // unscrambled bytes in the trailer.
  ScrambleDpvTrailer(trailer);
  bytes.insert(bytes.end(), trailer, trailer + kDpvTrailerBytes);
  return bytes;
}

std::vector<std::uint8_t> LcdData(std::vector<LcdRecord> records) {
  // The records were passed by value, so sorting leaves the caller's order alone. Records with
  // equal zip4 may come out in either order.
  std::sort(records.begin(), records.end(), [](const LcdRecord& a, const LcdRecord& b) { return a.zip4 < b.zip4; });
  std::vector<std::uint8_t> bytes(records.size() * 6);
  for (std::size_t i = 0; i < records.size(); ++i) {
    PutBigEndian32(&bytes[6 * i], records[i].zip4);
    bytes[6 * i + 4] = static_cast<std::uint8_t>(records[i].addon >> 8);
    bytes[6 * i + 5] = static_cast<std::uint8_t>(records[i].addon);
  }
  return bytes;
}

namespace {

DpvTableKind DpvValueKindOf(const std::string& name) {
  if (name == "dphe.hsk") return DpvTableKind::kValue16;
  if (name == "dphe.hsz") return DpvTableKind::kValue8;
  if (name == "dphe.hsr") return DpvTableKind::kValue8Shifted;
  throw std::invalid_argument("not a value table: " + name);
}

void WriteDpvSetFile(const std::string& folder, const std::string& name, const DpvTableFile& file) {
  const std::vector<std::uint8_t> bytes = BuildDpvFile(file);
  std::ofstream out(folder + "/" + name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // One check is enough for a failed open as well: a stream that did not open is already in a
  // failed state, and the write does nothing.
  if (!out) throw std::runtime_error("cannot write " + folder + "/" + name);
}

}  // namespace

void WriteDpvDataSet(const std::string& folder, const DpvDataSet& set) {
  for (const auto& [name, digests] : set.bitTables) {
    DpvTableFile file;
    file.trailer.date = set.date;
    file.data = EmptyDpvData(DpvTableKind::kBits, set.length);
    for (const Sha256Digest& d : digests) AddDpvKeyBits(file.data, file.trailer, d);
    WriteDpvSetFile(folder, name, file);
  }
  for (const auto& [name, entries] : set.valueTables) {
    DpvTableFile file;
    file.trailer.date = set.date;
    const DpvTableKind kind = DpvValueKindOf(name);
    file.data = EmptyDpvData(kind, set.length);
    for (const auto& [d, value] : entries) {
      // Throws before this table's file is written, but files from earlier iterations stay in the
      // folder.
      if (!AddDpvKeyValue(file.data, kind, d, value)) throw std::length_error("value table full: " + name);
    }
    WriteDpvSetFile(folder, name, file);
  }
  if (!set.withLcd) return;
  DpvTableFile index;
  index.trailer.date = set.date;
  index.data = std::vector<std::uint8_t>(6, 0);
  WriteDpvSetFile(folder, "lcd.ndx", index);
  DpvTableFile data;
  data.trailer.date = set.date;
  data.data = LcdData(set.lcd);
  WriteDpvSetFile(folder, "lcd", data);
}

Sha256Digest DpvLineDigest(const std::string& zip5, const std::string& line) {
  std::string key = zip5.substr(0, 5);
  // Padding after each part fixes the key at 55 characters, so "123" becomes "123" and two spaces
  // and the line still starts at column 5.
  key.resize(5, ' ');
  key += line.substr(0, 50);
  key.resize(55, ' ');
  return Sha256(key);
}

}  // namespace testkit
