/*
 * Builds index files made of a 512-byte header and fixed-size blocks in two or three levels, along
 * with the record files they point into. Entries are packed into leaf blocks, and each level is
 * summarised by highest key and block number to form the level above, up to a single root block.
 * The levels are written leaf first, after which the header is patched with their places and the
 * scrambled text. Entries are not sorted here, so callers must supply them in ascending key order.
 */
#include "testing/ams_index.h"

#include <algorithm>
#include <stdexcept>

#include "testing/bytes.h"
#include "z4/data_tables.h"

namespace testkit {

namespace {

constexpr std::size_t kAmsHeaderSize = 512;
constexpr std::size_t kAmsTextAt = 64;
constexpr std::size_t kAmsTextSize = 446;
constexpr std::size_t kAmsBlockHeader = 12;

struct AmsLevelBlock {
  std::vector<AmsIndexEntry> entries;
};

// Blocks of up to capacity entries each.
std::vector<AmsLevelBlock> AmsPackLevel(const std::vector<AmsIndexEntry>& entries, int capacity) {
  std::vector<AmsLevelBlock> blocks;
  // The last block takes the remainder: 10 entries at capacity 4 give blocks of 4, 4 and 2. No
  // block is ever empty, which AmsSummariseLevel relies on. A capacity below 1 would keep the loop
  // from advancing.
  for (std::size_t i = 0; i < entries.size(); i += static_cast<std::size_t>(capacity)) {
    AmsLevelBlock block;
    const std::size_t end = std::min(entries.size(), i + static_cast<std::size_t>(capacity));
    block.entries.assign(entries.begin() + static_cast<std::ptrdiff_t>(i),
                         entries.begin() + static_cast<std::ptrdiff_t>(end));
    blocks.push_back(std::move(block));
  }
  return blocks;
}

// One entry per block: the block's highest key and its number.
std::vector<AmsIndexEntry> AmsSummariseLevel(const std::vector<AmsLevelBlock>& blocks) {
  std::vector<AmsIndexEntry> up;
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    // The last key is the highest only because the entries arrive sorted.
    up.push_back(AmsIndexEntry{blocks[i].entries.back().key, static_cast<std::int32_t>(i)});
  }
  return up;
}

// Padding to blockSize lets a block be found from its number and the start of its level. The count
// lies at byte 8 of the 12-byte block header.
void AmsWriteIndexBlock(ByteWriter& out, const AmsIndexSpec& spec, const AmsLevelBlock& block, int countField) {
  const std::size_t start = out.size();
  out.I32LE(0).U16LE(0).U16LE(0).U16LE(static_cast<std::uint16_t>(countField)).U16LE(0);
  for (const AmsIndexEntry& e : block.entries) {
    // A key of another length would shift all the entries after it in the block.
    if (e.key.size() != static_cast<std::size_t>(spec.keyLength)) throw std::invalid_argument("index key length");
    out.Bytes(e.key).I32LE(e.pointer);
  }
  out.PadTo(start + static_cast<std::size_t>(spec.blockSize), 0);
}

}  // namespace

// XORs each byte pair with a mask that depends on its position, so a second call restores the
// text. An odd last byte stays unchanged.
void AmsScrambleText(std::uint8_t* bytes, std::size_t length) {
  for (std::size_t word = 0; 2 * word + 1 < length; ++word) {
    const unsigned first = Z4_HEADER_SCRAMBLE_FACTORS[word % 32];
    const unsigned second = Z4_HEADER_SCRAMBLE_FACTORS[(word / 32) % 32];
    const unsigned mask = first * second;
    bytes[2 * word] ^= static_cast<std::uint8_t>(mask);
    bytes[2 * word + 1] ^= static_cast<std::uint8_t>(mask >> 8);
  }
}

// Adds little-endian 16-bit words and keeps the low 16 bits: 01 02 03 04 gives 0x0201 + 0x0403 =
// 0x0604. An odd last byte is not counted.
std::uint16_t AmsTextChecksum(const std::uint8_t* bytes, std::size_t length) {
  unsigned sum = 0;
  for (std::size_t i = 0; i + 1 < length; i += 2) sum += bytes[i] | bytes[i + 1] << 8;
  return static_cast<std::uint16_t>(sum);
}

std::vector<std::uint8_t> AmsHeaderText(const std::vector<AmsHeaderValue>& values) {
  std::vector<std::uint8_t> text;
  for (const AmsHeaderValue& v : values) {
    const std::string entry = v.key + "=" + v.value;
    text.insert(text.end(), entry.begin(), entry.end());
    text.push_back(0);
  }
  // A second zero byte after the last entry ends the list.
  text.push_back(0);
  // Must come before the resize, which would otherwise cut the surplus off silently.
  if (text.size() > kAmsTextSize) throw std::invalid_argument("header values do not fit 446 bytes");
  text.resize(kAmsTextSize, 0);
  // The padding is scrambled too, and the checksum is later taken over the scrambled bytes.
  AmsScrambleText(text.data(), text.size());
  return text;
}

// Fills digits from the right, two to a byte: 12345 in three bytes is 01 23 45. Digits beyond 2 *
// size are dropped.
std::vector<std::uint8_t> AmsPackedDigits(std::uint64_t value, std::size_t size) {
  std::vector<std::uint8_t> out(size, 0);
  for (std::size_t place = 0; place < 2 * size && value != 0; ++place, value /= 10) {
    std::uint8_t& byte = out[size - 1 - place / 2];
    byte = static_cast<std::uint8_t>(byte | (place % 2 == 0 ? value % 10 : (value % 10) << 4));
  }
  return out;
}

std::vector<std::uint8_t> WriteAmsIndex(const AmsIndexSpec& spec, const std::vector<AmsIndexEntry>& entries,
                                        AmsIndexPlaces* places) {
  if (entries.empty()) throw std::invalid_argument("an index needs entries");
  const int entrySize = spec.keyLength + 4;
  // With 512-byte blocks and 6-byte keys, (512 - 12) / 10 gives 50 entries per block.
  const int capacity = (spec.blockSize - static_cast<int>(kAmsBlockHeader)) / entrySize;
  if (capacity < 1) throw std::invalid_argument("index block too small");
  const std::vector<AmsLevelBlock> leaves = AmsPackLevel(entries, capacity);
  std::vector<AmsIndexEntry> rootEntries = AmsSummariseLevel(leaves);
  // In automatic mode a middle level appears only when the leaves outnumber the entries that one
  // root block can hold.
  const bool middle = spec.middle == AmsMiddleLevel::kAlways ||
                      (spec.middle == AmsMiddleLevel::kAuto && static_cast<int>(leaves.size()) > capacity);
  std::vector<AmsLevelBlock> middles;
  if (middle) {
    middles = AmsPackLevel(rootEntries, capacity);
    // Root pointers now number middle blocks, whereas without a middle level they number leaves.
    // Numbers start at 0 in each level.
    rootEntries = AmsSummariseLevel(middles);
  }
  if (static_cast<int>(rootEntries.size()) > capacity) throw std::invalid_argument("index needs more levels");

  ByteWriter out;
  // Space is reserved first, because the level offsets are known only once the blocks are written.
  out.Fill(kAmsHeaderSize);
  AmsIndexPlaces at;
  at.leaf = out.size();
  at.leafBlocks = static_cast<int>(leaves.size());
  for (const AmsLevelBlock& b : leaves) AmsWriteIndexBlock(out, spec, b, static_cast<int>(b.entries.size()));
  if (middle) {
    at.middle = out.size();
    at.middleBlocks = static_cast<int>(middles.size());
    // A middle block's count field is one less than the entries it holds.
    for (const AmsLevelBlock& b : middles) AmsWriteIndexBlock(out, spec, b, static_cast<int>(b.entries.size()) - 1);
  }
  at.root = out.size();
  AmsWriteIndexBlock(out, spec, AmsLevelBlock{rootEntries}, static_cast<int>(rootEntries.size()));

  out.PatchU32LE(4, static_cast<std::uint32_t>(at.root));
  out.PatchU32LE(8, static_cast<std::uint32_t>(at.middle));
  out.PatchU32LE(12, static_cast<std::uint32_t>(at.leaf));
  out.PatchU32LE(24, static_cast<std::uint32_t>(at.leafBlocks));
  out.PatchU16LE(28, static_cast<std::uint16_t>(spec.blockSize));
  out.PatchU16LE(32, static_cast<std::uint16_t>(spec.recordLength));
  out.PatchU16LE(36, static_cast<std::uint16_t>(spec.keyLength));
  out.PatchU16LE(38, static_cast<std::uint16_t>(entrySize));
  out.PatchU8(40, spec.lengthPrefixed ? 0x74 : 0x00);
  const std::vector<std::uint8_t> text = AmsHeaderText(spec.values);
  out.PatchBytes(kAmsTextAt, text);
  // A skew of 0 stores the true sum; another value such as 1 makes the stored checksum disagree
  // with the text.
  out.PatchU16LE(510, static_cast<std::uint16_t>(AmsTextChecksum(text.data(), text.size()) + spec.checksumSkew));
  if (places != nullptr) *places = at;
  return out.Take();
}

// Index pointers are byte offsets into the data. Records must come in key order, and an empty list
// is refused by WriteAmsIndex.
AmsRecordFiles WriteAmsRecordFiles(const AmsIndexSpec& spec, const std::vector<AmsKeyedRecord>& records) {
  AmsRecordFiles files;
  ByteWriter data;
  std::vector<AmsIndexEntry> entries;
  for (const AmsKeyedRecord& r : records) {
    files.offsets.push_back(static_cast<std::int32_t>(data.size()));
    entries.push_back(AmsIndexEntry{r.key, static_cast<std::int32_t>(data.size())});
    if (spec.lengthPrefixed) {
      // The prefix counts the record's bytes without itself, so a reader steps by that length plus
      // 2.
      data.U16LE(static_cast<std::uint16_t>(r.bytes.size())).Bytes(r.bytes);
    } else {
      if (r.bytes.size() > static_cast<std::size_t>(spec.recordLength)) throw std::invalid_argument("record too long");
      const std::size_t start = data.size();
      // Zero padding keeps the starts regular: with length 100 the records begin at 0, 100 and
      // 200.
      data.Bytes(r.bytes).PadTo(start + static_cast<std::size_t>(spec.recordLength), 0);
    }
  }
  files.data = data.Take();
  files.index = WriteAmsIndex(spec, entries, &files.places);
  return files;
}

}  // namespace testkit
