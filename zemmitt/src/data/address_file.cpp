#include "data/address_file.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <vector>

#include "data/file_layer.h"
#include "data/keys.h"
#include "data/military.h"
#include "data/record_reader.h"
#include "support/errors.h"

namespace zemmitt {

int address_cache_bypass = 0;

namespace {

constexpr int kRingSize = 8;
constexpr std::int32_t kBlockBytes = static_cast<std::int32_t>(ADDRESS_BLOCK_SIZE);

enum class BlockVerdict : std::uint8_t { kUnchecked, kAgrees, kDamaged };

struct RingEntry {
  ADDR_DETAIL record;
  std::int32_t cursor;
  std::int32_t low;
  std::int32_t high;
};

struct AddressFileReader {
  LOGICAL_FILE* table = nullptr;
  std::int32_t current_offset = -1;  // offset of the current record in the loaded block
  RingEntry ring[kRingSize];
  int ring_count = 0;
  int ring_index = 0;
  // A record restored from the ring leaves the dictionaries and the number
  // kind of a later record behind: the next step forward reads its position
  // again first.
  bool restored_from_ring = false;
  // Per block of the open file, whether its records end with the key the
  // index lists for it: checked once, when the block is first loaded.
  std::vector<BlockVerdict> verdicts;
};

AddressFileReader g_addressReader;

ADDRESS_POSITION PositionFromKey(const void* key) {
  ADDRESS_POSITION p{};
  const auto* bytes = static_cast<const std::uint8_t*>(key);
  std::memcpy(&p.block, bytes, sizeof p.block);
  std::memcpy(&p.offset, bytes + sizeof p.block, sizeof p.offset);
  return p;
}

void CopyAddressRecord(void* out) {
  if (out != nullptr) std::memcpy(out, &address_decoder().record, sizeof(ADDR_DETAIL));
}

void FailAddressBlock(ADDRESS_DECODER& d) {
  d.loaded_block = -1;
  d.record.block = -1;
}

constexpr std::uint8_t kFirstNonHeadByte = 64;

// The search key of the block's last record, decoded from its start; false
// when a record of the block cannot be decoded or it holds none.
bool LastSearchKeyOfBlock(std::int32_t n, std::uint8_t (&key)[ADDRESS_SEARCH_KEY_SIZE]) {
  ADDRESS_DECODER& d = address_decoder();
  reset_address_block(n);
  if (d.block[0] >= kFirstNonHeadByte) return false;
  do {
    if (decode_address_record() != 0) return false;
  } while (d.block[d.cursor] < kFirstNonHeadByte);
  if (expand_address_record() != 0) return false;
  std::memcpy(key, d.record.key, ADDRESS_RECORD_KEY_SIZE);
  std::memcpy(key + ADDRESS_RECORD_KEY_SIZE, d.record.number_key, NUMBER_KEY_SIZE);
  return true;
}

BlockVerdict VerdictOf(std::int32_t n) {
  const std::vector<BlockVerdict>& verdicts = g_addressReader.verdicts;
  return n >= 0 && static_cast<std::size_t>(n) < verdicts.size() ? verdicts[static_cast<std::size_t>(n)]
                                                                   : BlockVerdict::kUnchecked;
}

// The index lists every block under the search key of its last record: a
// block that decodes to another last key, or does not decode, is damaged.
// Checked when a block is first loaded (in the decoder's buffer), so the
// open reads no block; the verdict is kept with the block, and a damaged
// block is refused each time it is loaded. The decoding restarts at the
// block's start afterwards.
bool BlockAgreesWithIndex(std::int32_t n) {
  AddressFileReader& reader = g_addressReader;
  BlockVerdict verdict = VerdictOf(n);
  if (verdict == BlockVerdict::kAgrees) return true;
  if (verdict == BlockVerdict::kUnchecked) {
    std::uint8_t key[ADDRESS_SEARCH_KEY_SIZE];
    const bool agrees = LastSearchKeyOfBlock(n, key) &&
                        table_key_lists_offset(reader.table, key, sizeof key, n * kBlockBytes) != 0;
    verdict = agrees ? BlockVerdict::kAgrees : BlockVerdict::kDamaged;
    if (n >= 0 && static_cast<std::size_t>(n) < reader.verdicts.size()) reader.verdicts[static_cast<std::size_t>(n)] = verdict;
    if (agrees) return true;
  }
  char text[96];
  std::snprintf(text, sizeof text, "zadrfle.dat block %d does not end with the key zadrfle.ndx lists for it",
                static_cast<int>(n));
  note_data_damage(FILE_ZADRFLE_DAT, text, DIAG_MODULE_ADDRESS_FILE, 0);
  FailAddressBlock(address_decoder());
  return false;
}

// Reads block n into the decoder's buffer; a short last block ends its chain
// where the file ends.
bool LoadAddressBlock(std::int32_t n) {
  ADDRESS_DECODER& d = address_decoder();
  const std::int64_t offset = static_cast<std::int64_t>(n) * kBlockBytes;
  std::uint16_t count = static_cast<std::uint16_t>(kBlockBytes);
  if (g_addressReader.table == nullptr || n < 0 || offset > INT32_MAX ||
      seek_table(g_addressReader.table, static_cast<std::int32_t>(offset), 0) != 0 ||
      read_table(g_addressReader.table, d.block, &count) != 0) {
    FailAddressBlock(d);
    return false;
  }
  std::memset(d.block + count, 0xFF, ADDRESS_BLOCK_SIZE - count);
  return BlockAgreesWithIndex(n);
}

// Finishes a record found at the current offset: its position, then its
// expansion.
int HandOutAddressRecord(ADDRESS_DECODER& d) {
  d.record.block = d.loaded_block;
  d.record.offset = static_cast<std::int16_t>(g_addressReader.current_offset);
  return expand_address_record() == 0 ? 0 : 1;
}

int ReadAddressRecord(std::int32_t n, std::int32_t o) {
  ADDRESS_DECODER& d = address_decoder();
  g_addressReader.restored_from_ring = false;
  if (n != d.loaded_block && !LoadAddressBlock(n)) return 1;
  reset_address_block(n);
  do {
    g_addressReader.current_offset = d.cursor;
    if (decode_address_record() != 0) return 1;
  } while (g_addressReader.current_offset < static_cast<std::int16_t>(o));
  return HandOutAddressRecord(d);
}

int NextAddressRecord() {
  ADDRESS_DECODER& d = address_decoder();
  if (d.loaded_block < 0) return 1;
  const std::int32_t cursor = d.cursor;
  if (decode_address_record() != 0) return 1;
  g_addressReader.current_offset = cursor;
  return HandOutAddressRecord(d);
}

// The number of a search key's ten digits, -1 when its first byte is not
// packed digits; 64-bit, so that every ten-digit number compares rightly.
std::int64_t SearchTargetNumber(const std::uint8_t* k) {
  if (k[7] > 0x99) return -1;
  std::int64_t value = 0;
  for (int i = 7; i < 12; ++i) value = value * 100 + (k[i] >> 4) * 10 + (k[i] & 0x0F);
  return value;
}

// Whether the scan stops at the current record, whose record key equals the
// search key's.
bool StopsWithinKey(ADDRESS_DECODER& d, const std::uint8_t* k, std::int64_t target) {
  ADDR_DETAIL& rec = d.record;
  if (d.kind == NUMBER_ALPHANUMERIC) {
    if ((rec.flags_a & FLAG_A_LEADING_ZERO) != 0) add_leading_zero();
    number_key(rec.prim_high, rec.number_key);
    return std::memcmp(rec.number_key, k + 7, NUMBER_KEY_SIZE) >= 0;
  }
  const bool route = (rec.rec_type_bits & (REC_HIGHWAY_CONTRACT | REC_RURAL_ROUTE)) != 0;
  if (d.kind == NUMBER_NONE && (route || is_military_code(rec.key[3]) != 0)) return k[7] == 0xFF;
  if (target < 0) return false;
  return static_cast<std::int64_t>(d.high) >= target;
}

int SearchAddressKey(const std::uint8_t* key) {
  ADDRESS_DECODER& d = address_decoder();
  LOGICAL_FILE* table = g_addressReader.table;
  if (table == nullptr) return 1;
  std::uint8_t k[ADDRESS_SEARCH_KEY_SIZE];
  std::memcpy(k, key, sizeof k);
  const std::int64_t target = SearchTargetNumber(k);
  table_set_cache_bypass(table, address_cache_bypass != 0);
  g_addressReader.restored_from_ring = false;
  std::int16_t length = 0;
  d.loaded_block = -1;
  if (read_table_by_key(table, d.block, ADDRESS_BLOCK_SIZE, &length, k, sizeof k, KEY_AT_OR_AFTER) != 0) return 1;
  const std::int32_t offset = table_record_offset(table);
  if (offset % kBlockBytes != 0) {
    set_diagnostic(DIAG_CLASS_CORRUPT, 0, 1, DIAG_MODULE_ADDRESS_FILE, 0);
    return 1;
  }
  std::memset(d.block + length, 0xFF, ADDRESS_BLOCK_SIZE - static_cast<std::size_t>(length));
  if (!BlockAgreesWithIndex(offset / kBlockBytes)) return 1;
  reset_address_block(offset / kBlockBytes);
  int comparison = 0;
  for (;;) {
    g_addressReader.current_offset = d.cursor;
    if (decode_address_record() != 0) return 1;
    if (d.key_changes != 0) {
      d.key_changes = 0;
      comparison = std::memcmp(d.record.key, k, ADDRESS_RECORD_KEY_SIZE);
    }
    if (comparison > 0 || (comparison == 0 && StopsWithinKey(d, k, target))) break;
  }
  // Stopped at the block's first record: records of the key would lie in
  // the block before had the index listed that block under a lower key than
  // its last record's. That block must agree with its key.
  const std::int32_t n = offset / kBlockBytes;
  if (g_addressReader.current_offset == 0 && n > 0 && VerdictOf(n - 1) != BlockVerdict::kAgrees) {
    if (!LoadAddressBlock(n - 1)) return 1;
    return ReadAddressRecord(n, 0);
  }
  return HandOutAddressRecord(d);
}

void EmptyAddressRing() { g_addressReader.ring_count = 0; }

int StepAddressForward(const ADDRESS_POSITION& p, void* out) {
  ADDRESS_DECODER& d = address_decoder();
  EmptyAddressRing();
  if (p.block < 0) {
    CopyAddressRecord(out);
    return 1;
  }
  // After a new opening the record is the last one read but its block is
  // no longer loaded: read it again.
  const bool atPosition = !g_addressReader.restored_from_ring && d.loaded_block == p.block &&
                          p.block == d.record.block && p.offset == d.record.offset;
  if (!atPosition && ReadAddressRecord(p.block, p.offset) != 0 && d.loaded_block != p.block) {
    CopyAddressRecord(out);  // the position names no block of the file
    return 1;
  }
  int result = NextAddressRecord();
  if (result != 0) result = ReadAddressRecord(d.record.block + 1, 0);
  CopyAddressRecord(out);
  return result;
}

// Reads block b from its start up to offset o, keeping the last eight
// records in the ring; false when nothing precedes the position.
bool FillAddressRing(std::int32_t b, std::int32_t o) {
  ADDRESS_DECODER& d = address_decoder();
  AddressFileReader& reader = g_addressReader;
  reader.ring_count = 0;
  reader.ring_index = 0;
  if (ReadAddressRecord(b, 0) != 0) return false;
  int count = 0;
  for (;;) {
    if (reader.current_offset == o) break;
    reader.ring_index = count % kRingSize;
    ++count;
    reader.ring[reader.ring_index] = RingEntry{d.record, d.cursor, d.low, d.high};
    if (NextAddressRecord() != 0) break;
  }
  reader.ring_count = count < kRingSize ? count : kRingSize;
  return reader.ring_count > 0;
}

int StepAddressBack(const ADDRESS_POSITION& p, void* out) {
  ADDRESS_DECODER& d = address_decoder();
  AddressFileReader& reader = g_addressReader;
  if (p.block == 0 && p.offset == 0) return 1;
  if (p.block != d.loaded_block || p.offset != reader.current_offset) EmptyAddressRing();
  if (reader.ring_count == 0) {
    const bool previousBlock = p.offset == 0;
    if (!FillAddressRing(previousBlock ? p.block - 1 : p.block, previousBlock ? kBlockBytes : p.offset)) return 1;
  }
  const RingEntry& entry = reader.ring[reader.ring_index];
  d.record = entry.record;
  d.cursor = entry.cursor;
  d.low = entry.low;
  d.high = entry.high;
  reader.ring_index = (reader.ring_index + kRingSize - 1) % kRingSize;
  --reader.ring_count;
  CopyAddressRecord(out);
  d.loaded_block = d.record.block;
  reader.current_offset = d.record.offset;
  reader.restored_from_ring = true;
  return 0;
}

constexpr ReleaseRefusal kAddressRelease{DIAG_CLASS_INCOMPATIBLE_ZADRFLE, DIAG_MODULE_ADDRESS_FILE, 740, 754,
                                         FILE_ZADRFLE_NDX, false};

int OpenAddressFile() {
  if (open_released_table(&g_addressReader.table, "ZADRFLE", {"12/2003", "08/2000"}, kAddressRelease) != 0) return 1;
  // A partial last block would be decoded from what the buffer held before.
  if (table_data_size(g_addressReader.table) % kBlockBytes != 0) {
    refuse_damaged_file(FILE_ZADRFLE_DAT, "zadrfle.dat is not a whole number of 2,048-byte blocks",
                        DIAG_MODULE_ADDRESS_FILE, 756);
    close_reader_table(&g_addressReader.table);
    return 1;
  }
  // The block in the buffer may belong to the files of an earlier opening.
  g_addressReader.verdicts.assign(static_cast<std::size_t>(table_data_size(g_addressReader.table) / kBlockBytes),
                                  BlockVerdict::kUnchecked);
  address_decoder().loaded_block = -1;
  address_decoder().block[ADDRESS_BLOCK_SIZE] = 0xFF;
  return 0;
}

int CloseAddressFile() {
  g_addressReader.verdicts = {};
  return close_reader_table(&g_addressReader.table);
}

}  // namespace

int address_file_check() {
  LOGICAL_FILE* table = g_addressReader.table;
  if (table == nullptr) return 1;
  if (check_indexed_table(table) != 0) return 1;
  // The index lists every block, in order, under the key of its last record.
  if (table_entries_step_through_data(table, kBlockBytes) != 0) return 0;
  refuse_damaged_file(FILE_ZADRFLE_NDX, "zadrfle.ndx does not list the blocks of zadrfle.dat one after the other",
                      DIAG_MODULE_ADDRESS_FILE, 757);
  return 1;
}

std::int32_t address_file_block_count() {
  const std::int32_t size = table_data_size(g_addressReader.table);
  return size > 0 ? size / kBlockBytes : 0;
}

int address_file_op(int letter, const void* key, void* out) {
  switch (static_cast<char>(letter & 0xFF)) {
    case 'O':
      return OpenAddressFile();
    case 'C':
      return CloseAddressFile();
    case 'G':
      if (key == nullptr) return 1;
      EmptyAddressRing();
      if (SearchAddressKey(static_cast<const std::uint8_t*>(key)) != 0) return 1;
      CopyAddressRecord(out);
      return 0;
    case 'E': {
      if (key == nullptr) return 1;
      EmptyAddressRing();
      const ADDRESS_POSITION p = PositionFromKey(key);
      if (ReadAddressRecord(p.block, p.offset) != 0) return 1;
      CopyAddressRecord(out);
      return 0;
    }
    case 'N':
      return key == nullptr ? 1 : StepAddressForward(PositionFromKey(key), out);
    case 'P':
      return key == nullptr ? 1 : StepAddressBack(PositionFromKey(key), out);
    default:
      return 1;
  }
}

}  // namespace zemmitt
