// Indexed files: a data file and its index, searched through a root block
// kept in memory, an optional middle level and a leaf level whose entries
// point at the records.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "data/file_layer.h"
#include "support/errors.h"

namespace zemmitt {

namespace {

constexpr std::size_t kEntryCountAt = 8;  // in a block's 12-byte header

// Builds the value from single bytes because the pointer behind a key can lie at an odd address.
// The shifts are done unsigned so that a high top byte does not shift into a sign bit.
std::int32_t IndexInt32(const std::uint8_t* p) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                                   static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24);
}

// Stored values above 32767 come out negative: bytes FF FF give -1. EntriesOf and
// ReadCurrentRecord refuse such values by their sign.
std::int16_t IndexInt16(const std::uint8_t* p) { return static_cast<std::int16_t>(p[0] | p[1] << 8); }

void ReportIndexFailure(int cls, int severity, int module, int location) {
  set_diagnostic(cls, 0, severity, module, location);
}

// Why an index header cannot be used (0 when it can): the layout values
// must describe blocks that hold at least one entry and lie in the file.
int CheckLayout(const INDEX_LAYOUT& l, std::int32_t indexSize) {
  if (l.root_offset <= 0 || l.leaf_offset <= 0) return DIAG_CLASS_OPEN;
  // An entry is a key followed by a 4-byte pointer, so a 10-byte key needs an entry size of 14.
  // The upper bound on the key length is what lets highest_key, previous_key_ and the search
  // buffers have a fixed size.
  const bool shapeOk = l.key_length >= 1 && l.key_length <= INDEX_KEY_MAX && l.entry_size == l.key_length + 4 &&
                       l.block_capacity >= 1 && l.leaf_count >= 1 && l.middle_offset >= 0 &&
                       (l.record_format == INDEX_LENGTH_PREFIXED || l.record_length > 0);
  if (!shapeOk) return DIAG_CLASS_CORRUPT;
  // Computed in 64 bits so that a large offset or leaf count from a damaged header cannot wrap
  // around and appear to fit.
  auto inFile = [&](std::int64_t offset, std::int64_t blocks) { return offset + blocks * l.block_size <= indexSize; };
  if (!inFile(l.root_offset, 1) || !inFile(l.leaf_offset, l.leaf_count)) return DIAG_CLASS_CORRUPT;
  // Only the first middle block can be tested here, since the layout carries no count of middle
  // blocks; LoadBlock tests the others as they are asked for.
  if (l.middle_offset > 0 && !inFile(l.middle_offset, 1)) return DIAG_CLASS_CORRUPT;
  return 0;
}

// Copies the fields from their fixed places in the header without judging them; CheckLayout must
// accept the result before any of it is used.
INDEX_LAYOUT ReadLayout(const std::uint8_t* h) {
  INDEX_LAYOUT l{};
  l.root_offset = IndexInt32(h + 4);
  l.middle_offset = IndexInt32(h + 8);
  l.leaf_offset = IndexInt32(h + 12);
  l.leaf_count = IndexInt32(h + 24);
  l.block_size = IndexInt16(h + 28);
  l.record_length = IndexInt16(h + 32);
  l.key_length = IndexInt16(h + 36);
  l.entry_size = IndexInt16(h + 38);
  l.record_format = h[40];
  // Whole entries that fit behind the block header: 512-byte blocks with 14-byte entries give (512
  // - 12) / 14 = 35. The tests avoid a division by zero, and the 0 they yield makes CheckLayout
  // refuse the index.
  l.block_capacity = (l.block_size > static_cast<std::int16_t>(INDEX_BLOCK_HEADER_SIZE) && l.entry_size > 0)
                         ? (l.block_size - static_cast<std::int32_t>(INDEX_BLOCK_HEADER_SIZE)) / l.entry_size
                         : 0;
  return l;
}

// Releases what open_indexed_table and AllocateIndexBlock obtained, with delete for the state and
// free for the buffers. The caller must clear table->index_state itself, or it would dangle.
void FreeIndexState(INDEX_STATE* s) {
  if (s == nullptr) return;
  close_multipart_file(s->data);
  close_multipart_file(s->index);
  std::free(s->root.bytes);
  std::free(s->middle.bytes);
  std::free(s->leaf.bytes);
  delete s;
}

// An offset of 0 means the root entries point straight at leaf blocks.
bool HasMiddle(const INDEX_STATE* s) { return s->layout.middle_offset > 0; }

// Does no range check: the caller keeps entry between 0 and the block's count. With 14-byte
// entries, entry 2 starts at byte 12 + 28 = 40.
const std::uint8_t* EntryAt(const INDEX_STATE* s, const INDEX_BLOCK& b, std::int32_t entry) {
  return b.bytes + INDEX_BLOCK_HEADER_SIZE + static_cast<std::size_t>(entry) * s->layout.entry_size;
}

// In the root and middle blocks the value is the number of a block one level down; in a leaf it is
// the record's offset in the data file.
std::int32_t PointerOf(const INDEX_STATE* s, const INDEX_BLOCK& b, std::int32_t entry) {
  return IndexInt32(EntryAt(s, b, entry) + s->layout.key_length);
}

// Number of entries of a block as its header says: a middle block holds one
// more than its count. -1 when that does not fit the block.
std::int32_t EntriesOf(const INDEX_STATE* s, const std::uint8_t* bytes, bool middle) {
  // A stored 4 means 4 entries in a root or leaf block but 5 in a middle block. A result of at
  // least 1 is what lets callers use entry count - 1 without a test for empty blocks.
  const std::int32_t count = IndexInt16(bytes + kEntryCountAt) + (middle ? 1 : 0);
  return count >= 1 && count <= s->layout.block_capacity ? count : -1;
}

// The middle level stands for whatever lies directly below the root: LoadBlock turns it into the
// leaf level when the index has no middle.
enum class IndexLevel { kMiddle, kLeaf };

// Makes block number of a level current; 0, or -6 (recorded).
int LoadBlock(INDEX_STATE* s, IndexLevel level, std::int32_t number) {
  // Lets KeyedSearch and LastEntry pass on the root's pointer in the same way for two-level and
  // three-level indexes.
  const bool middle = level == IndexLevel::kMiddle && HasMiddle(s);
  INDEX_BLOCK& block = middle ? s->middle : s->leaf;
  // A block that is already current keeps its buffer and its chosen entry, so callers set the
  // entry after this call and do not count on it being reset.
  if (number >= 0 && number == block.number) return 0;  // -1 means none loaded, never a block
  const std::int32_t first = middle ? s->layout.middle_offset : s->layout.leaf_offset;
  const int seekAt = middle ? 647 : 672;
  const int readAt = middle ? 653 : 678;
  // With the level at 1024 and 512-byte blocks, block 3 starts at 1024 + 3 * 512 = 2560. The
  // 64-bit sum is range-checked before it is narrowed for the seek.
  const std::int64_t offset = first + static_cast<std::int64_t>(number) * s->layout.block_size;
  const bool inRange =
      number >= 0 && (middle || number < s->layout.leaf_count) && offset + s->layout.block_size <= s->index->total_size;
  if (!inRange) {
    ReportIndexFailure(DIAG_CLASS_CORRUPT, 1, DIAG_MODULE_FIRDKEY, readAt);
    return KEY_BLOCK_FAILED;
  }
  if (seek_multipart_file(s->index, static_cast<std::int32_t>(offset), 0) != offset) {
    ReportIndexFailure(DIAG_CLASS_SEEK, 1, DIAG_MODULE_FIRDKEY, seekAt);
    return KEY_BLOCK_FAILED;
  }
  // Forgets the old block before its buffer is overwritten. Otherwise a failed read would leave
  // the old number over foreign bytes, and the shortcut above would later accept them.
  block.number = -1;
  if (read_multipart_file(s->index, block.bytes, s->layout.block_size) != s->layout.block_size) {
    ReportIndexFailure(DIAG_CLASS_READ, 1, DIAG_MODULE_FIRDKEY, readAt);
    return KEY_BLOCK_FAILED;
  }
  block.count = EntriesOf(s, block.bytes, middle);
  if (block.count < 0) {
    ReportIndexFailure(DIAG_CLASS_CORRUPT, 1, DIAG_MODULE_FIRDKEY, readAt);
    return KEY_BLOCK_FAILED;
  }
  // The number is set only once the count has proved usable; the entry stays -1 until a caller
  // chooses one.
  block.number = number;
  block.entry = -1;
  return 0;
}

// Keys order as raw unsigned bytes, without regard to character set or number format.
int CompareIndexKeys(const std::uint8_t* a, const std::uint8_t* b, int length) { return std::memcmp(a, b, length); }

// The entry of block b that search_sorted_entries finds; -1 when the key is
// above every entry (the block does not agree with the level above).
std::int32_t SearchBlock(const INDEX_STATE* s, const INDEX_BLOCK& b, const std::uint8_t* key, int* result) {
  // Turns the address found back into an entry number. A key above every entry yields an address
  // just past the last one, hence a number equal to the count. *result becomes 0 for an equal key,
  // else 1.
  const std::uint8_t* found = nullptr;
  *result = search_sorted_entries(key, EntryAt(s, b, 0), &found, b.count, s->layout.entry_size, s->layout.key_length);
  const auto entry = static_cast<std::int32_t>((found - EntryAt(s, b, 0)) / s->layout.entry_size);
  return entry < b.count ? entry : -1;
}

// Descends one block per level. An upper entry names the highest key of the block below it, so the
// first entry not below the key leads to the right block: with root keys 20, 40 and 60, key 25
// follows entry 1. Without exact, the next higher key is accepted.
int KeyedSearch(INDEX_STATE* s, const std::uint8_t* key, bool exact) {
  const int keyLength = s->layout.key_length;
  // A key above the whole index is answered from memory, without reading a block or moving the
  // position.
  if (CompareIndexKeys(key, s->highest_key, keyLength) > 0) return KEY_NOT_FOUND;
  int equal = 1;
  const std::int32_t rootEntry = SearchBlock(s, s->root, key, &equal);
  if (rootEntry < 0) return KEY_NOT_FOUND;
  s->root.entry = rootEntry;
  std::int32_t next = PointerOf(s, s->root, rootEntry);
  if (int rc = LoadBlock(s, IndexLevel::kMiddle, next); rc != 0) return rc;
  if (HasMiddle(s)) {
    const std::int32_t middleEntry = SearchBlock(s, s->middle, key, &equal);
    // The root entry promised a key at least this high in the block, so finding none means the
    // levels disagree; it is damage, not a missing key.
    if (middleEntry < 0) {
      ReportIndexFailure(DIAG_CLASS_CORRUPT, 1, DIAG_MODULE_FIRDKEY, 653);
      return KEY_BLOCK_FAILED;
    }
    s->middle.entry = middleEntry;
    if (int rc = LoadBlock(s, IndexLevel::kLeaf, PointerOf(s, s->middle, middleEntry)); rc != 0) return rc;
  }
  const std::int32_t leafEntry = SearchBlock(s, s->leaf, key, &equal);
  if (leafEntry < 0) {
    ReportIndexFailure(DIAG_CLASS_CORRUPT, 1, DIAG_MODULE_FIRDKEY, 678);
    return KEY_BLOCK_FAILED;
  }
  s->leaf.entry = leafEntry;
  // Each SearchBlock call overwrites equal, so it now speaks of the leaf alone. On a miss the leaf
  // entry has already moved to the next higher key, while record_offset keeps its old value.
  if (exact && equal != 0) return KEY_NOT_FOUND;
  s->record_offset = PointerOf(s, s->leaf, leafEntry);
  return 0;
}

// Takes the last entry at each level without comparing keys. CheckLastRecord also uses it during
// opening, before any search has been made.
int LastEntry(INDEX_STATE* s) {
  s->root.entry = s->root.count - 1;
  if (int rc = LoadBlock(s, IndexLevel::kMiddle, PointerOf(s, s->root, s->root.entry)); rc != 0) return rc;
  if (HasMiddle(s)) {
    s->middle.entry = s->middle.count - 1;
    if (int rc = LoadBlock(s, IndexLevel::kLeaf, PointerOf(s, s->middle, s->middle.entry)); rc != 0) return rc;
  }
  s->leaf.entry = s->leaf.count - 1;
  s->record_offset = PointerOf(s, s->leaf, s->leaf.entry);
  return 0;
}

// Moves by leaf number, which works because leaf blocks are numbered in key order. The root and
// middle entries are not updated. At either end it returns before changing the position.
int StepLeafEntry(INDEX_STATE* s, bool forward) {
  if (forward) {
    if (s->leaf.number >= 0 && s->leaf.entry + 1 < s->leaf.count) {
      ++s->leaf.entry;
    } else {
      const std::int32_t next = s->leaf.number + 1;
      if (next >= s->layout.leaf_count) return KEY_PAST_LAST;
      if (int rc = LoadBlock(s, IndexLevel::kLeaf, next); rc != 0) return rc;
      // Set after the load, because LoadBlock resets the entry to -1.
      s->leaf.entry = 0;
    }
  } else {
    if (s->leaf.number >= 0 && s->leaf.entry > 0) {
      --s->leaf.entry;
    } else {
      const std::int32_t previous = s->leaf.number - 1;
      if (previous < 0) return KEY_BEFORE_FIRST;
      if (int rc = LoadBlock(s, IndexLevel::kLeaf, previous); rc != 0) return rc;
      // The count is that of the block just loaded, so this must also follow the load.
      s->leaf.entry = s->leaf.count - 1;
    }
  }
  s->record_offset = PointerOf(s, s->leaf, s->leaf.entry);
  return 0;
}

// Compares the full key length of the index. A shorter search key was padded with zero bytes by
// read_table_by_key, and those match only zero bytes, not any byte.
bool WildcardMatch(const INDEX_STATE* s, const std::uint8_t* key) {
  const std::uint8_t* entry = EntryAt(s, s->leaf, s->leaf.entry);
  for (int i = 0; i < s->layout.key_length; ++i) {
    if (key[i] != KEY_WILDCARD && key[i] != entry[i]) return false;
  }
  return true;
}

// Steps before it tests, so the current entry is not found again and repeated calls go from match
// to match. The scan is linear and ends with StepLeafEntry's code when the leaves run out or a
// block fails.
int WildcardScan(INDEX_STATE* s, const std::uint8_t* key, bool forward) {
  for (;;) {
    if (int rc = StepLeafEntry(s, forward); rc != 0) return rc;
    if (WildcardMatch(s, key)) return 0;
  }
}

// Reads the record at the record offset into record; 0 or -1 (recorded).
int ReadCurrentRecord(INDEX_STATE* s, void* record, std::size_t recordSize, std::int16_t* length) {
  if (s->record_offset < 0 || seek_multipart_file(s->data, s->record_offset, 0) != s->record_offset) {
    ReportIndexFailure(DIAG_CLASS_SEEK, 1, DIAG_MODULE_FIRDKEY, 709);
    return KEY_NOT_FOUND;
  }
  // Fixed-length records take their size from the header. Prefixed ones store it in two bytes
  // ahead of the data, so after the prefix is read the file stands at the record's first byte.
  std::int16_t size = s->layout.record_length;
  if (s->layout.record_format == INDEX_LENGTH_PREFIXED) {
    std::uint8_t prefix[2];
    if (read_multipart_file(s->data, prefix, 2) != 2) {
      ReportIndexFailure(DIAG_CLASS_READ, 1, DIAG_MODULE_FIRDKEY, 716);
      return KEY_NOT_FOUND;
    }
    size = IndexInt16(prefix);
  }
  s->record_length = size;
  // The size is tested before the read, so record receives no more than recordSize bytes. A size
  // of 0 succeeds and leaves record untouched.
  if (size < 0 || static_cast<std::size_t>(size) > recordSize ||
      (size > 0 && read_multipart_file(s->data, record, size) != size)) {
    ReportIndexFailure(DIAG_CLASS_READ, 1, DIAG_MODULE_FIRDKEY, 725);
    return KEY_NOT_FOUND;
  }
  // Follows only complete reads, whereas record_offset moves with each successful positioning.
  s->last_record_offset = s->record_offset;
  if (length != nullptr) *length = size;
  return 0;
}

// The match, previous and next requests continue from the current leaf entry; the others start
// again at the root. The key must be a buffer of INDEX_KEY_MAX bytes, since KEY_FIRST overwrites
// all of it.
int PositionByRequest(INDEX_STATE* s, std::uint8_t* key, int request) {
  switch (request) {
    case KEY_PREVIOUS_MATCH:
      return WildcardScan(s, key, false);
    case KEY_NEXT_MATCH:
      return WildcardScan(s, key, true);
    case KEY_LAST:
      return LastEntry(s);
    case KEY_FIRST:
      // No key compares below zero bytes, so the search for the first key at or after them ends on
      // the first entry.
      std::memset(key, 0, INDEX_KEY_MAX);
      return KeyedSearch(s, key, false);
    case KEY_PREVIOUS:
      return StepLeafEntry(s, false);
    case KEY_NEXT:
      return StepLeafEntry(s, true);
    case KEY_AT_OR_AFTER:
      return KeyedSearch(s, key, false);
    case KEY_EQUAL:
      return KeyedSearch(s, key, true);
    default:
      ReportIndexFailure(DIAG_CLASS_ASSERTION, 2, DIAG_MODULE_FIRDKEY, 256);
      return KEY_NOT_FOUND;
  }
}

// The size is positive here because CheckLayout has required room for at least one entry. Number
// -1 keeps LoadBlock from taking the fresh buffer for a loaded block 0.
bool AllocateIndexBlock(INDEX_BLOCK* block, std::int16_t size) {
  block->bytes = static_cast<std::uint8_t*>(std::calloc(static_cast<std::size_t>(size), 1));
  block->number = -1;
  block->entry = -1;
  return block->bytes != nullptr;
}

// Why an indexed file was refused at open: the diagnostic class, whether
// the index (else the data file) is at fault, and what is wrong with it.
struct IndexOpenFailure {
  // 0 stands for success, and callers decide by this field alone.
  int cls;
  bool index;
  // A string literal worded to follow the file name in the recorded message, so it stays valid
  // after the state is freed.
  const char* what;
};

constexpr IndexOpenFailure kIndexOpened{0, false, nullptr};

// The last record the index lists must lie whole in the data file: a data
// file cut short, or one that belongs to another index, is refused rather
// than answered from as if the records it lacks were not there.
IndexOpenFailure CheckLastRecord(INDEX_STATE* s) {
  // Tests just the entry with the highest key, which costs one descent; check_indexed_table is the
  // walk over every entry.
  const IndexOpenFailure cut{DIAG_CLASS_CORRUPT, false, "ends before the last record its index lists"};
  if (LastEntry(s) != 0) return {DIAG_CLASS_CORRUPT, true, "holds a leaf block that cannot be read"};
  const std::int64_t at = s->record_offset;
  const std::int64_t size = s->data->total_size;
  // For a prefixed record this is replaced below: offset 1000 with a stored size of 50 ends at
  // 1000 + 2 + 50 = 1052, and a data file of 1051 bytes is refused.
  std::int64_t end = at + s->layout.record_length;
  if (s->layout.record_format == INDEX_LENGTH_PREFIXED) {
    std::uint8_t prefix[2];
    if (at < 0 || at + 2 > size || seek_multipart_file(s->data, static_cast<std::int32_t>(at), 0) != at ||
        read_multipart_file(s->data, prefix, 2) != 2) {
      return cut;
    }
    end = at + 2 + IndexInt16(prefix);
  }
  if (at < 0 || end > size) return cut;
  // Undoes the position LastEntry set, so that table_current_key reports no key before the first
  // read.
  s->root.entry = -1;
  s->middle.entry = -1;
  s->leaf.entry = -1;
  return kIndexOpened;
}

// Walks the index from the root down and checks what its layout lets a
// reader know: every entry of a block in key order, each entry of the
// level above naming the highest key of the block it points to, the leaf
// blocks reached one after the other from the first to the last the header
// counts, and every leaf entry pointing inside the data file. A damaged
// block would otherwise send a search to another key's record, or to none.
class IndexTreeCheck {
 public:
  // Borrows the state and loads blocks through it, so a run replaces the current middle and leaf
  // blocks. The counters are not reset, so each walk needs a new object.
  explicit IndexTreeCheck(INDEX_STATE* s) : s_(s) {}

  // kIndexOpened, or why the open is refused.
  IndexOpenFailure Run() {
    bool whole = InOrder(s_->root);
    for (std::int32_t r = 0; whole && r < s_->root.count; ++r) {
      // Points into the root buffer, which LoadBlock does not touch, so the key stays valid while
      // lower blocks are loaded.
      const std::uint8_t* key = EntryAt(s_, s_->root, r);
      const std::int32_t child = PointerOf(s_, s_->root, r);
      whole = HasMiddle(s_) ? MiddleWhole(child, key) : LeafWhole(child, key);
    }
    // Tested first because LeafWhole also returns false in this case, and the blame would
    // otherwise fall on the index instead of the data file.
    if (past_data_) return {DIAG_CLASS_CORRUPT, false, "ends before a record its index lists"};
    // Catches leaves that no upper entry leads to: if the header counts 5 and the walk reached 4,
    // the index is refused even though each block was sound.
    if (!whole || next_leaf_ != s_->layout.leaf_count) {
      return {DIAG_CLASS_CORRUPT, true, "holds blocks out of key order or that disagree with the level above them"};
    }
    return kIndexOpened;
  }

 private:
  // Equal neighbours pass, since several entries may share a key: 10, 20, 20 is in order, 20, 10
  // is not.
  bool InOrder(const INDEX_BLOCK& b) const {
    for (std::int32_t i = 1; i < b.count; ++i) {
      if (CompareIndexKeys(EntryAt(s_, b, i - 1), EntryAt(s_, b, i), s_->layout.key_length) > 0) return false;
    }
    return true;
  }

  // KeyedSearch relies on this equality: a lower last key would leave it with no entry in a block
  // the level above had promised.
  bool EndsWith(const INDEX_BLOCK& b, const std::uint8_t* key) const {
    return CompareIndexKeys(EntryAt(s_, b, b.count - 1), key, s_->layout.key_length) == 0;
  }

  bool MiddleWhole(std::int32_t number, const std::uint8_t* key) {
    // The load must come first, as the other two tests read the buffer it fills.
    if (LoadBlock(s_, IndexLevel::kMiddle, number) != 0 || !InOrder(s_->middle) || !EndsWith(s_->middle, key)) {
      return false;
    }
    for (std::int32_t m = 0; m < s_->middle.count; ++m) {
      if (!LeafWhole(PointerOf(s_, s_->middle, m), EntryAt(s_, s_->middle, m))) return false;
    }
    return true;
  }

  bool LeafWhole(std::int32_t number, const std::uint8_t* key) {
    // Demands leaves 0, 1, 2 and so on in the order the upper entries name them, which is what
    // StepLeafEntry assumes when it adds or subtracts 1.
    if (number != next_leaf_ || LoadBlock(s_, IndexLevel::kLeaf, number) != 0) return false;
    ++next_leaf_;
    const INDEX_BLOCK& leaf = s_->leaf;
    if (!InOrder(leaf) || !EndsWith(leaf, key)) return false;
    // The first key may equal the last key of the leaf before, because entries with one key can
    // run over a block boundary.
    if (have_previous_ && CompareIndexKeys(previous_key_, EntryAt(s_, leaf, 0), s_->layout.key_length) > 0) {
      return false;
    }
    // The fewest bytes that must lie at a record's offset. With 80-byte records and 8000 bytes of
    // data, offset 7920 passes and 7921 fails. For prefixed records only the room for the prefix
    // is tested.
    const std::int64_t least = s_->layout.record_format == INDEX_LENGTH_PREFIXED ? 2 : s_->layout.record_length;
    for (std::int32_t i = 0; i < leaf.count; ++i) {
      const std::int64_t at = PointerOf(s_, leaf, i);
      if (at < 0 || at + least > s_->data->total_size) {
        past_data_ = true;
        return false;
      }
    }
    // Copied because the next leaf is loaded into the same buffer.
    std::memcpy(previous_key_, EntryAt(s_, leaf, leaf.count - 1), static_cast<std::size_t>(s_->layout.key_length));
    have_previous_ = true;
    return true;
  }

  INDEX_STATE* s_;
  // Both the number expected next and the count of leaves visited so far.
  std::int32_t next_leaf_ = 0;
  bool past_data_ = false;
  bool have_previous_ = false;
  std::uint8_t previous_key_[INDEX_KEY_MAX] = {};
};

// The steps of opening an indexed file after the state is attached.
IndexOpenFailure OpenIndexedFiles(LOGICAL_FILE* table, INDEX_STATE* s) {
  // Each step relies on the one before: the layout is checked before it sizes buffers, and the
  // root is read before a search can run. A failure returns at once and leaves the release to
  // open_indexed_table.
  std::string dataName = std::string(table->file_name) + ".dat";
  std::string indexName = std::string(table->file_name) + ".ndx";
  s->data = open_multipart_file(dataName.c_str(), table->data_settings, table->cache_size);
  // The index is opened only after the data file, so a non-null s->data below shows that the index
  // was the one that failed.
  s->index = s->data != nullptr ? open_multipart_file(indexName.c_str(), table->index_setting, 0) : nullptr;
  if (s->index == nullptr) return {DIAG_CLASS_OPEN, s->data != nullptr, "cannot be opened"};
  if (read_multipart_file(s->index, s->header, INDEX_HEADER_SIZE) != static_cast<std::int32_t>(INDEX_HEADER_SIZE)) {
    return {DIAG_CLASS_READ, true, "is shorter than its 512-byte header"};
  }
  s->layout = ReadLayout(s->header);
  if (int cls = CheckLayout(s->layout, s->index->total_size); cls != 0) {
    return {cls, true, "has a header that does not describe blocks within the file"};
  }
  if (!AllocateIndexBlock(&s->leaf, s->layout.block_size) || !AllocateIndexBlock(&s->root, s->layout.block_size) ||
      (HasMiddle(s) && !AllocateIndexBlock(&s->middle, s->layout.block_size))) {
    return {DIAG_CLASS_MEMORY, true, "needs more memory than there is"};
  }
  if (seek_multipart_file(s->index, s->layout.root_offset, 0) != s->layout.root_offset) {
    return {DIAG_CLASS_SEEK, true, "cannot be positioned at its root block"};
  }
  if (read_multipart_file(s->index, s->root.bytes, s->layout.block_size) != s->layout.block_size) {
    return {DIAG_CLASS_READ, true, "ends inside its root block"};
  }
  s->root.count = EntriesOf(s, s->root.bytes, false);
  if (s->root.count < 0) return {DIAG_CLASS_CORRUPT, true, "has a root block with an impossible entry count"};
  // The last root entry names the highest key of the whole index; KeyedSearch compares with this
  // copy first.
  std::memcpy(s->highest_key, EntryAt(s, s->root, s->root.count - 1), static_cast<std::size_t>(s->layout.key_length));
  if (const IndexOpenFailure f = CheckLastRecord(s); f.cls != 0) return f;
  // Has to follow CheckLastRecord, which moved record_offset to the last record.
  s->record_offset = -1;
  s->last_record_offset = -1;
  s->record_length = s->layout.record_length;
  return kIndexOpened;
}

// Records a refused open for z4geterror: the file's name (from which the
// error record recognises it) and what is wrong with it. A file that could
// not be opened at all is already recorded with its path.
void RecordRefusedOpen(const LOGICAL_FILE* table, const IndexOpenFailure& f) {
  if (f.cls == DIAG_CLASS_OPEN) return;
  char text[160];
  // A long name shortens the message: at most 159 characters and the closing zero are stored.
  std::snprintf(text, sizeof text, "%s.%s %s", table->file_name, f.index ? "ndx" : "dat", f.what);
  set_last_error(f.cls == DIAG_CLASS_MEMORY ? Z4ERR_MEMORY : Z4ERR_READ, FILE_AMS_DATABASE, text);
}

bool LeafEntryHasKey(const INDEX_STATE* s, const std::uint8_t* key) {
  return CompareIndexKeys(EntryAt(s, s->leaf, s->leaf.entry), key, s->layout.key_length) == 0;
}

}  // namespace

// Binary search by halving steps. *out receives the first entry not below the key, or the address
// just past the last entry; the result is 0 for an equal key and 1 otherwise. Entries must be
// sorted by their leading key_length bytes.
int search_sorted_entries(const std::uint8_t* key, const std::uint8_t* first, const std::uint8_t** out, int count,
                          int entry_size, int key_length) {
  if (count < 1) {
    if (out != nullptr) *out = first;
    return 1;
  }
  // Counts the binary digits of count, which sets the first probe: count 5 gives bits 3, step 4
  // and probe 3. Counts up to 65535 are covered.
  int bits = 0;
  while (bits < 16 && (count >> bits) > 0) ++bits;
  int step = 1 << (bits - 1);
  int probe = step - 1;
  auto compareAt = [&](int entry) {
    // Probes can overshoot when count is not one less than a power of two; treating the missing
    // entries as larger turns the search back.
    if (entry >= count) return -1;  // beyond the last entry counts as larger than the key
    return CompareIndexKeys(key, first + static_cast<std::size_t>(entry) * entry_size, key_length);
  };
  int comparison = compareAt(probe);
  // With keys 10 to 50 in tens and key 35, the probes are entry 3 (40), 1 (20) and 2 (30). The
  // steps add up to no more than the first probe, so the index does not go below 0.
  for (int i = 0; i < bits - 1 && comparison != 0; ++i) {
    step >>= 1;
    probe += comparison < 0 ? -step : step;
    comparison = compareAt(probe);
  }
  // After the last step a larger key belongs just behind the probe, so key 35 ends at entry 3. An
  // equal key walks back to the first of its duplicates, which table_key_lists_offset needs.
  if (comparison > 0) {
    ++probe;
  } else if (comparison == 0) {
    while (probe > 0 && compareAt(probe - 1) == 0) --probe;
  }
  if (out != nullptr) *out = first + static_cast<std::size_t>(probe) * entry_size;
  return comparison == 0 ? 0 : 1;
}

// Returns 0 with the state attached to the table, or 1 with everything released and index_state
// null.
int open_indexed_table(LOGICAL_FILE* table) {
  auto* s = new (std::nothrow) INDEX_STATE{};
  if (s == nullptr) {
    ReportIndexFailure(DIAG_CLASS_MEMORY, 2, DIAG_MODULE_FIOPEN, 519);
    return 1;
  }
  table->index_state = s;
  IndexOpenFailure failure = kIndexOpened;
  try {
    failure = OpenIndexedFiles(table, s);
  } catch (const std::bad_alloc&) {
    // Building the file names can throw; catching it here sends that case through the same release
    // as other failures.
    failure = {DIAG_CLASS_MEMORY, true, "needs more memory than there is"};
  }
  if (failure.cls != 0) {
    // The message below needs only the table's name and a literal, so the state can go first.
    FreeIndexState(s);
    table->index_state = nullptr;
    RecordRefusedOpen(table, failure);
    ReportIndexFailure(failure.cls, 2, DIAG_MODULE_FIOPEN, 519);
    return 1;
  }
  return 0;
}

// Sets *result to 1 on a failed close and otherwise leaves it alone, so the caller must give it a
// starting value. A table without a state is ignored.
void close_indexed_table(LOGICAL_FILE* table, int* result) {
  INDEX_STATE* s = table->index_state;
  if (s == nullptr) return;
  // Both files are closed even when the first close fails.
  const int data = close_multipart_file(s->data);
  const int index = close_multipart_file(s->index);
  if (data != 0 || index != 0) *result = 1;
  // Cleared so that FreeIndexState does not close the same files a second time.
  s->data = nullptr;
  s->index = nullptr;
  FreeIndexState(s);
  table->index_state = nullptr;
}

// Positions first, then reads, and passes on the first nonzero code. The key found is not written
// back to key; table_current_key gives it.
int read_table_by_key(LOGICAL_FILE* table, void* record, std::size_t record_size, std::int16_t* length,
                      std::uint8_t* key, std::size_t key_size, int request) {
  if (table == nullptr || table->index_state == nullptr || record == nullptr) return KEY_NOT_FOUND;
  INDEX_STATE* s = table->index_state;
  std::uint8_t search[INDEX_KEY_MAX] = {};
  // The search works on a zero-padded copy, cut at INDEX_KEY_MAX bytes, so short keys compare over
  // the full length and the caller's buffer is not overrun.
  if (key != nullptr) std::memcpy(search, key, key_size < sizeof search ? key_size : sizeof search);
  const int rc = PositionByRequest(s, search, request);
  // Clears the caller's key even when the search failed, as it comes before the test of rc.
  if (request == KEY_FIRST && key != nullptr) std::memset(key, 0, key_size);
  if (rc != 0) return rc;
  return ReadCurrentRecord(s, record, record_size, length);
}

// Answers 1 when an entry with exactly this key points at offset. The search moves the current
// leaf entry; only record_offset is put back.
int table_key_lists_offset(LOGICAL_FILE* table, const std::uint8_t* key, std::size_t key_size, std::int32_t offset) {
  if (table == nullptr || table->index_state == nullptr || key == nullptr) return 0;
  INDEX_STATE* s = table->index_state;
  if (key_size != static_cast<std::size_t>(s->layout.key_length)) return 0;
  std::uint8_t search[INDEX_KEY_MAX] = {};
  std::memcpy(search, key, key_size);
  // Several entries may carry one key (its records span blocks): the
  // search finds the first, the walk goes on while the key stays.
  const std::int32_t reached = s->record_offset;
  int listed = 0;
  if (KeyedSearch(s, search, true) == 0) {
    for (;;) {
      if (PointerOf(s, s->leaf, s->leaf.entry) == offset) {
        listed = 1;
        break;
      }
      // Steps first, then tests the new entry, across leaf boundaries too. With entries A at 100,
      // A at 900 and B at 1700, key A lists 900 but not 1700.
      if (StepLeafEntry(s, true) != 0 || !LeafEntryHasKey(s, search)) break;
    }
  }
  s->record_offset = reached;
  return listed;
}

// The result points into the leaf buffer, so the next block load overwrites it and closing the
// table frees it. It is key_length bytes long with no closing zero.
const std::uint8_t* table_current_key(const LOGICAL_FILE* table) {
  if (table == nullptr || table->index_state == nullptr) return nullptr;
  const INDEX_STATE* s = table->index_state;
  if (s->leaf.number < 0 || s->leaf.entry < 0 || s->leaf.entry >= s->leaf.count) return nullptr;
  return EntryAt(s, s->leaf, s->leaf.entry);
}

// Tells whether the records, taken in key order, lie back to back from offset 0. With stride 100,
// pointers 0, 100 and 200 and a data file of 300 bytes give 1.
int table_entries_step_through_data(LOGICAL_FILE* table, std::int32_t stride) {
  if (table == nullptr || table->index_state == nullptr || stride <= 0) return 0;
  INDEX_STATE* s = table->index_state;
  std::int64_t expected = 0;
  for (std::int32_t n = 0; n < s->layout.leaf_count; ++n) {
    if (LoadBlock(s, IndexLevel::kLeaf, n) != 0) return 0;
    for (std::int32_t i = 0; i < s->leaf.count; ++i, expected += stride) {
      if (PointerOf(s, s->leaf, i) != expected) return 0;
    }
  }
  s->leaf.entry = -1;
  // The total must match as well, so data behind the last listed record gives 0.
  return expected == s->data->total_size ? 1 : 0;
}

// Needs an opened table and reads every block the upper levels lead to. On failure it records the
// reason and returns 1 but leaves the table open, so closing it stays with the caller.
int check_indexed_table(LOGICAL_FILE* table) {
  if (table == nullptr || table->index_state == nullptr) return 1;
  INDEX_STATE* s = table->index_state;
  const IndexOpenFailure failure = IndexTreeCheck(s).Run();
  // The walk leaves other blocks loaded than before, so the old entry numbers would no longer mean
  // the same keys.
  s->root.entry = -1;
  s->middle.entry = -1;
  s->leaf.entry = -1;
  if (failure.cls == 0) return 0;
  RecordRefusedOpen(table, failure);
  ReportIndexFailure(failure.cls, 2, DIAG_MODULE_FIOPEN, 519);
  return 1;
}

}  // namespace zemmitt
