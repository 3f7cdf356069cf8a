// The state and city side of the directory images: city entries, their
// chains of ZIP blocks and their ZIP groups.
#include <bit>
#include <cstring>

#include "database/access/directory_accessors.h"
#include "database/access/directory_words.h"
#include "database/access/image_reads.h"
#include "database/access/zip_index_list.h"
#include "database/open/loader_helpers.h"

namespace {

// Sizes of the fixed records read here from out.bin. A state's part holds its city entries one
// after another, with its 14-byte ZIP blocks directly behind them.
constexpr std::uint64_t kCityEntryBytes = 9;
constexpr std::uint64_t kGroupEntryBytes = 3;
constexpr std::uint64_t kGroupRecordBytes = 6;
// GetCityZipGroup's failure answers are negative, which keeps them apart from its 0 (group found)
// and 1 (no such group).
constexpr std::int32_t kNoStateGroups = -1;
constexpr std::int32_t kNoGroupTable = -5;
constexpr std::int32_t kCityBeyondState = -6;

// A state-entry directory word; 0 for a state outside the table.
std::uint32_t StateWord(std::int32_t state, std::uint64_t field) {
  // The field is a byte offset into the state's entry. Since 0 also stands for a missing state,
  // callers take an offset of 0 as "none".
  std::uint64_t entry = 0;
  if (!StateEntryOffset(state, entry)) return 0;
  return ReadDirectoryWord(directoryData.outNdx.View(), entry + field);
}

std::uint32_t CityEntriesOffset(std::int32_t state) { return StateWord(state, 22); }

// The block k of the state (counted after its city entries), or null.
const std::uint8_t* StateZipBlock(std::int32_t state, std::uint64_t k) {
  const std::uint32_t cities = CityEntriesOffset(state);
  if (cities == 0) return nullptr;
  // With city entries at 1000, 10 cities and k = 2, the block starts at 1000 + 90 + 28 = 1118.
  const std::uint64_t at = cities + static_cast<std::uint64_t>(GetCityCount(state)) * kCityEntryBytes + k * kZipBlockBytes;
  return ImageAt(directoryData.outBin, at, kZipBlockBytes);
}

// The next block of a chain, or null past the image.
const std::uint8_t* NextZipBlock(const std::uint8_t* block) {
  // The position is worked out from the pointer, so the block must point into the out.bin image.
  const FileImage& bin = directoryData.outBin;
  const std::uint64_t at = static_cast<std::uint64_t>(block - bin.bytes.get()) + kZipBlockBytes;
  return ImageAt(bin, at, kZipBlockBytes);
}

// Byte 12 is shared: its high nibble marks the ZIP Codes ending in 96 to 99, 0x04 ends the chain,
// and the two lowest bits belong to the hundred.
bool IsLastBlock(const std::uint8_t* block) { return (block[12] & kLastZipBlock) != 0; }

// Bit 0 is the highest bit of its byte. Hundred 123, byte 5, bit 5 gives 12300 + 40 + 5 = 12345.
std::int32_t ZipOfBit(const ZipBlockView& view, int byte, int bit) {
  return view.hundred * 100 + 8 * byte + bit;
}

}  // namespace

ZipBlockView ViewZipBlock(const std::uint8_t* block) {
  ZipBlockView view;
  view.hundred = static_cast<std::uint16_t>((block[12] & 0x03) * 256 + block[13]);
  std::memcpy(view.bits, block, 12);
  // Without the mask, the chain mark and the hundred's bits would be read as ZIP Codes at places
  // 100 to 103.
  view.bits[12] = static_cast<std::uint8_t>(block[12] & 0xF0);
  return view;
}

std::int32_t GetCityCount(std::int32_t state) { return static_cast<std::int32_t>(StateWord(state, 26) >> 16); }

std::int32_t DirectoryImageAccessors::GetStateCount() {
  const DirectorySections& s = directoryData.sections;
  return s.mapped ? static_cast<std::int32_t>(s.stateCount) : 0;
}

const std::uint8_t* DirectoryImageAccessors::GetCityEntry(std::int32_t city, std::int32_t state) {
  if (city < 0 || state < 0) return nullptr;
  const std::uint32_t cities = CityEntriesOffset(state);
  if (cities == 0) return nullptr;
  return ImageAt(directoryData.outBin, cities + static_cast<std::uint64_t>(city) * kCityEntryBytes, kCityEntryBytes);
}

const std::uint8_t* DirectoryImageAccessors::GetStateCityBlock(std::int32_t state) {
  const std::uint32_t offset = StateWord(state, 14);
  return offset == 0 ? nullptr : ImageAt(directoryData.outChr, offset, 1);
}

// The key is six 6-bit codes, 36 bits, so it ends in the middle of the fifth byte. The low nibble
// there belongs to the ZIP or block number and is cleared so that keys compare by name alone.
// Without an entry, out stays untouched.
void DirectoryImageAccessors::GetEntryKey(std::int32_t city, std::int32_t state, std::uint8_t* out) {
  const std::uint8_t* entry = GetCityEntry(city, state);
  if (entry == nullptr || out == nullptr) return;
  std::memcpy(out, entry, 4);
  out[4] = static_cast<std::uint8_t>(entry[4] & 0xF0);
}

void DirectoryImageAccessors::DecodeCityEntry(DecodedCityEntry& out, const std::uint8_t* e) {
  ClearWordTriple(out);
  // Codes of 48 and more stand for themselves, lower ones are moved up by 64. Bytes 0x04 0x20
  // start with codes 1 and 2, which read "AB".
  const int codes[6] = {e[0] >> 2, (e[0] & 3) * 16 + (e[1] >> 4), (e[1] & 15) * 4 + (e[2] >> 6),
                        e[2] & 63, e[3] >> 2, (e[3] & 3) * 16 + (e[4] >> 4)};
  for (int i = 0; i < 6; ++i) out.key[i] = static_cast<char>(codes[i] >= 48 ? codes[i] : codes[i] + 64);
  // Bit 0x08 tells what the following bits hold: a 17-bit ZIP Code or a 14-bit block number
  // counted from the state's first block. For example, e[5] = 192 and e[6] = 228 with the low bits
  // of e[4] clear give 12288 + 57 = 12345.
  if ((e[4] & 0x08) != 0) {
    out.singleZip = (e[4] & 7) * 16384 + e[5] * 64 + (e[6] >> 2);
    out.firstBlock = -1;
  } else {
    out.firstBlock = (e[4] & 7) * 2048 + e[5] * 8 + (e[6] >> 5);
    out.singleZip = -1;
  }
}

// Three outcomes: a positive ZIP Code with a null block for a single-ZIP city, 0 with the first
// block of a chain, or -1 for none. A stored ZIP Code of 0 becomes -1, as 0 is kept for the chain.
std::int32_t DirectoryImageAccessors::GetCityZipBlocks(std::int32_t city, std::int32_t state,
                                                       const std::uint8_t** block) {
  const std::uint8_t* entry = GetCityEntry(city, state);
  if (block != nullptr) *block = nullptr;
  if (entry == nullptr) return -1;
  DecodedCityEntry decoded;
  DecodeCityEntry(decoded, entry);
  if (decoded.firstBlock < 0) return decoded.singleZip == 0 ? -1 : decoded.singleZip;
  const std::uint8_t* first = StateZipBlock(state, static_cast<std::uint64_t>(decoded.firstBlock));
  if (first == nullptr) return -1;
  if (block != nullptr) *block = first;
  return 0;
}

// Looks only at the first block, and so relies on chains being stored with their hundreds rising.
std::int32_t DirectoryImageAccessors::GetLowestCityZip(std::int32_t city, std::int32_t state) {
  const std::uint8_t* block = nullptr;
  const std::int32_t found = GetCityZipBlocks(city, state, &block);
  if (block == nullptr) return found == 0 ? -1 : found;
  const ZipBlockView view = ViewZipBlock(block);
  for (int byte = 0; byte < 13; ++byte) {
    for (int bit = 0; bit < 8 && view.bits[byte] != 0; ++bit) {
      if ((view.bits[byte] & (0x80 >> bit)) != 0 && 8 * byte + bit <= 99) return ZipOfBit(view, byte, bit);
    }
  }
  return -1;
}

std::int32_t DirectoryImageAccessors::GetHighestCityZip(std::int32_t city, std::int32_t state) {
  const std::uint8_t* block = nullptr;
  const std::int32_t found = GetCityZipBlocks(city, state, &block);
  if (block == nullptr) return found == 0 ? -1 : found;
  // walked counts the blocks reached, the first included. A chain whose sixteenth block lacks the
  // end mark gives -1, which also keeps damaged data from being walked on and on.
  for (int walked = 1; !IsLastBlock(block); ++walked) {
    block = walked < kLongestBlockChain ? NextZipBlock(block) : nullptr;
    if (block == nullptr) return -1;
  }
  const ZipBlockView view = ViewZipBlock(block);
  for (int byte = 12; byte >= 0; --byte) {
    for (int bit = 7; bit >= 0 && view.bits[byte] != 0; --bit) {
      if ((view.bits[byte] & (0x80 >> bit)) != 0 && 8 * byte + bit <= 99) return ZipOfBit(view, byte, bit);
    }
  }
  return -1;
}

// The set bits of each byte, highest first, as the ZIP Codes rise; a byte
// without one costs a single test.
void DirectoryImageAccessors::AppendBlockZips(const ZipBlockView& block, ZipIndexList& list) {
  for (int byte = 0; byte < 13; ++byte) {
    for (unsigned bits = block.bits[byte]; bits != 0;) {
      // Byte 0x90 yields bit 0, is reduced to 0x10, then yields bit 3.
      const int bit = std::countl_zero(static_cast<std::uint8_t>(bits));
      bits &= ~(0x80u >> bit);
      ZipIndexEntry entry;
      list.Append(entry.Init(ZipOfBit(block, byte, bit), 0));
    }
  }
}

// Answers 1 once the end mark is reached. If the chain leaves the image or exceeds the limit, the
// answer is -1 and the ZIP Codes already appended stay in the list.
std::int32_t DirectoryImageAccessors::CollectCityZips(ZipIndexList& list, std::int32_t city, std::int32_t state) {
  const std::uint8_t* block = nullptr;
  const std::int32_t found = GetCityZipBlocks(city, state, &block);
  if (block == nullptr) {
    if (found <= 0) return -1;
    ZipIndexEntry entry;
    list.Append(entry.Init(found, 0));
    return 1;
  }
  for (int walked = 0; walked < kLongestBlockChain && block != nullptr; ++walked) {
    AppendBlockZips(ViewZipBlock(block), list);
    if (IsLastBlock(block)) return 1;
    block = NextZipBlock(block);
  }
  return -1;
}

// Follows three links: the city's entry gives a start and a count in the state's list of record
// numbers, the number found there picks a record in the shared segment area, and that record gives
// the ZIP block and the value. Both outs are cleared first and set only on success.
std::int32_t GetCityZipGroup(std::int32_t city, std::int32_t state, const std::uint8_t** block, std::int32_t group,
                             std::int32_t* value) {
  if (value != nullptr) *value = 0;
  if (block != nullptr) *block = nullptr;
  const std::uint32_t groups = state < 0 ? 0 : StateWord(state, 36);
  if (groups == 0) return kNoStateGroups;
  const std::int32_t count = GetCityCount(state);
  if (city < 0 || city >= count) return kCityBeyondState;
  const FileImage& bin = directoryData.outBin;
  const std::uint8_t* entry = ImageAt(bin, groups + static_cast<std::uint64_t>(city) * kGroupEntryBytes, 3);
  if (entry == nullptr) return kNoStateGroups;
  // A caller can count group up from 0 until the answer is no longer 0.
  if (group < 0 || group >= entry[2]) return 1;
  const DirectorySections& s = directoryData.sections;
  if (s.segmentArea == 0) return kNoGroupTable;
  const std::uint64_t position = static_cast<std::uint64_t>(entry[0] * 256 + entry[1]) + static_cast<std::uint64_t>(group);
  // The list of two-byte numbers follows the group entries of all the state's cities. With groups
  // = 5000, 10 cities, a start of 4 and group 2, the number is at 5000 + 30 + 12 = 5042.
  const std::uint64_t numberAt = groups + static_cast<std::uint64_t>(count) * kGroupEntryBytes + 2 * position;
  const std::uint8_t* number = ImageAt(bin, numberAt, 2);
  if (number == nullptr) return kNoStateGroups;
  const std::uint8_t* r =
      ImageAt(bin, s.segmentArea + static_cast<std::uint64_t>(number[0] * 256 + number[1]) * kGroupRecordBytes, 6);
  if (r == nullptr) return kNoStateGroups;
  // The block index takes 18 bits and the value the 20 after it, so r[3] is split: 0x21 adds 2 to
  // the index and 65536 to the value. These blocks are counted from the end of the segment
  // records, not from a state's city entries.
  const std::uint64_t index = static_cast<std::uint64_t>((r[1] & 63) * 4096 + r[2] * 16 + (r[3] >> 4));
  const std::uint8_t* first =
      ImageAt(bin, s.segmentArea + s.segmentRecords * kGroupRecordBytes + index * kZipBlockBytes, kZipBlockBytes);
  if (first == nullptr) return kNoStateGroups;
  if (block != nullptr) *block = first;
  if (value != nullptr) *value = (r[3] & 15) * 65536 + r[4] * 256 + r[5];
  return 0;
}
