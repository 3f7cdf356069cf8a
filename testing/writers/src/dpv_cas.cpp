/*
 * Builds a DPV data file in memory and reports where each part landed. WriteDpvCas appends the
 * head, ZIP index, records, map and extra tables in turn, noting their offsets in the layout as it
 * goes. The header block follows them because it is filled from those offsets, and for DPVC the
 * data length is patched in afterwards. The two Place functions fill cells of the extra tables,
 * choosing each cell from a digest.
 */
#include "testing/dpv_cas.h"

#include <algorithm>
#include <map>
#include <stdexcept>

namespace testkit {

namespace {

constexpr std::size_t kHeaderBlock = 1249;

bool DigestLess(const Sha256Digest& a, const Sha256Digest& b) {
  return std::lexicographical_compare(a.begin(), a.begin() + 8, b.begin(), b.begin() + 8);
}

void PutU32(std::vector<std::uint8_t>& block, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) block[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Reads the first three digest bytes as a big-endian number, scales it and wraps it into the
// table: bytes 00 01 02 give 258, scale 2 makes 516, and a 500-byte table yields cell 16. For an
// empty table, tableSize - 1 wraps to the largest size_t, so the modulo is skipped and the
// callers' at() throws.
std::uint32_t Cell(const Sha256Digest& digest, std::size_t tableSize, std::uint32_t scale) {
  std::uint32_t p = ((static_cast<std::uint32_t>(digest[0]) << 16) | (digest[1] << 8) | digest[2]) * scale;
  if (p > tableSize - 1) p %= static_cast<std::uint32_t>(tableSize);
  return p;
}

}  // namespace

// count must not be zero. For a nine-digit zip4 the sum stays below 2^32; zip4 1000 with 7 buckets
// gives 250 + 232 + 4000 = 4482, so bucket 2.
std::uint32_t DpvMapBucket(std::uint32_t zip4, std::uint32_t count) {
  return (zip4 / 4 + zip4 % 256 + zip4 * 4) % count;
}

void PlaceDpvExtraCode(std::vector<std::uint8_t>& table, const Sha256Digest& digest, std::uint8_t code) {
  table.at(Cell(digest, table.size(), 1)) = code;
}

void PlaceDpvExtraValue(std::vector<std::uint8_t>& table, const Sha256Digest& digest, std::uint16_t value) {
  // With an even table size p is even too, so p + 1 stays in range.
  const std::uint32_t p = Cell(digest, table.size(), 2);
  table.at(p) = static_cast<std::uint8_t>(value >> 8);
  table.at(p + 1) = static_cast<std::uint8_t>(value);
}

WrittenDpvCas WriteDpvCas(const DpvCas& d) {
  const bool longRecords = d.versionCode == 3566;
  WrittenDpvCas out;
  DpvLayout& layout = out.layout;
  ByteWriter w;

  FileHead head;
  head.version = d.headVersion;
  head.kind = d.kind;
  head.dataDate = {static_cast<std::uint16_t>(d.year), static_cast<std::uint8_t>(d.month),
                   static_cast<std::uint8_t>(d.day)};
  head.releaseDate = d.releaseDate;
  WriteFileHead(w, head);
  if (d.kind == "DPVC") {
    // These 16 bytes end at offset 36; the zero word at offset 20 is patched once the data length
    // is known.
    w.U32LE(0).Fill(12);
    layout.dataStart = 36;
  }

  // Records by ZIP Code, then by the digest's first eight bytes.
  std::vector<DpvRecord> records = d.records;
  std::stable_sort(records.begin(), records.end(), [](const DpvRecord& a, const DpvRecord& b) {
    if (a.zip != b.zip) return a.zip < b.zip;
    return DigestLess(a.digest, b.digest);
  });
  // emplace does not overwrite, so a ZIP Code keeps its lowest record index. An empty one gets the
  // index where its records would begin: with records for 100, 100 and 300, and 200 empty, both
  // 200 and 300 start at 2.
  std::map<std::uint32_t, std::uint64_t> firstRecord;
  for (std::size_t i = 0; i < records.size(); ++i) firstRecord.emplace(records[i].zip, i);
  for (std::uint32_t zip : d.emptyZips) {
    const auto after = std::lower_bound(records.begin(), records.end(), zip,
                                        [](const DpvRecord& r, std::uint32_t z) { return r.zip < z; });
    firstRecord.emplace(zip, static_cast<std::uint64_t>(after - records.begin()));
  }

  unsigned width = d.recordNumberWidth;
  // Zero asks for the smallest width that holds the record count, which is itself the index of an
  // empty ZIP Code after the last record: 255 records need one byte, 300 need two.
  if (width == 0) {
    width = 1;
    while (width < 8 && (records.size() >> (8 * width)) != 0) ++width;
  }
  layout.zipIndex = w.size();
  w.U8(static_cast<std::uint8_t>(width));
  for (const auto& [zip, first] : firstRecord) {
    w.U24BE(zip);
    for (int i = static_cast<int>(width) - 1; i >= 0; --i) w.U8(static_cast<std::uint8_t>(first >> (8 * i)));
  }
  layout.zipIndexLength = w.size() - layout.zipIndex;

  layout.records = w.size();
  for (const DpvRecord& r : records) {
    w.Bytes(std::string_view(reinterpret_cast<const char*>(r.digest.data()), 8));
    // These bytes are XORed with digest bytes from 8 on, which are not written themselves, so
    // reading them takes the full digest. Only 13-byte records carry the fifth, count.
    const std::uint8_t plain[5] = {r.flags0, r.flags1, static_cast<std::uint8_t>(r.code & 7), 0, r.count};
    for (int i = 0; i < (longRecords ? 5 : 4); ++i) w.U8(static_cast<std::uint8_t>(plain[i] ^ r.digest[8 + i]));
  }
  layout.recordsLength = w.size() - layout.records;

  // The map: entries grouped by bucket, each group ascending.
  if (d.mapBuckets == 0 && !d.map.empty()) throw std::invalid_argument("map entries need buckets");
  std::vector<std::vector<DpvMapEntry>> buckets(d.mapBuckets);
  for (const DpvMapEntry& e : d.map) buckets[DpvMapBucket(e.zip4, d.mapBuckets)].push_back(e);
  layout.map = w.size();
  w.U32LE(static_cast<std::uint32_t>(d.map.size() * 6));
  std::vector<std::pair<std::uint32_t, std::uint16_t>> starts;
  std::uint32_t offset = 0;
  for (auto& bucket : buckets) {
    std::sort(bucket.begin(), bucket.end(), [](const DpvMapEntry& a, const DpvMapEntry& b) { return a.zip4 < b.zip4; });
    // Offsets count from the first entry, after the length word. Buckets of 2, 0 and 3 entries
    // give (0, 2), (12, 0) and (12, 3); an empty bucket keeps its pair so that position still
    // equals bucket number.
    starts.emplace_back(offset, static_cast<std::uint16_t>(bucket.size()));
    for (const DpvMapEntry& e : bucket) w.U32LE(e.zip4).U16LE(e.addOn);
    offset += static_cast<std::uint32_t>(bucket.size() * 6);
  }
  for (const auto& [start, count] : starts) w.U32LE(start).U16LE(count);
  layout.mapLength = w.size() - layout.map;

  layout.extraCodes = w.size();
  w.Bytes(d.extraCodes);
  layout.extraValues = w.size();
  w.Bytes(d.extraValues);
  layout.byteList = w.size();
  w.Bytes(d.byteList);

  std::vector<std::uint8_t> block(kHeaderBlock, 0);
  PutU32(block, 0, d.versionCode);
  PutU32(block, 4, static_cast<std::uint32_t>(layout.map));
  PutU32(block, 8, static_cast<std::uint32_t>(layout.mapLength));
  PutU32(block, 28, static_cast<std::uint32_t>(layout.records));
  PutU32(block, 32, static_cast<std::uint32_t>(layout.zipIndex));
  PutU32(block, 200, static_cast<std::uint32_t>(layout.extraCodes));
  PutU32(block, 204, static_cast<std::uint32_t>(layout.extraValues));
  PutU32(block, 208, static_cast<std::uint32_t>(layout.byteList));
  PutU32(block, 428, static_cast<std::uint32_t>(layout.recordsLength));
  PutU32(block, 432, static_cast<std::uint32_t>(layout.zipIndexLength));
  if (d.extraTables) {
    PutU32(block, 600, static_cast<std::uint32_t>(d.extraCodes.size()));
    PutU32(block, 604, static_cast<std::uint32_t>(d.extraValues.size()));
    PutU32(block, 608, static_cast<std::uint32_t>(d.byteList.size()));
  }
  PutU32(block, 1228, d.month);
  PutU32(block, 1232, d.day);
  PutU32(block, 1236, d.year);
  PutU32(block, 1244, d.dataFileType);
  block[1248] = static_cast<std::uint8_t>(d.flag);
  layout.headerBlock = w.size();
  w.Bytes(block);
  layout.dataLength = w.size() - layout.dataStart;
  if (d.kind == "DPVC") {
    w.PatchU32LE(20, static_cast<std::uint32_t>(layout.dataLength));
    // Added after dataLength was taken, so the filler is not counted in it.
    w.Fill(d.trailingBytes, 0xEE);
  }
  PatchFileLength(w);
  out.bytes = w.Take();
  return out;
}

}  // namespace testkit
