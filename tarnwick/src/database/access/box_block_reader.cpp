/*
 * Finds PO Box and rural route records by copying one SCF's block at a time from the directory
 * image into a cache shared under a lock, and walking the copy. A load must come first; a ZIP
 * record search then sets the cursor from which the group and route calls start, and rural routes
 * must be begun before one is fetched. Each reader counts as a holder of the slot it uses, which
 * keeps the slot from being reloaded beneath its pointers. The two whole-ZIP data calls bypass the
 * cache and read the image through its index.
 */
#include "database/access/box_block_reader.h"

#include <chrono>
#include <cstring>
#include <limits>

#include "database/access/box_entries.h"
#include "database/access/directory_words.h"
#include "database/access/image_reads.h"
#include "lookup/lookup_options.h"
#include "support/mail_processing_timeout.h"
#include "support/timed_process_mutex.h"

namespace {

// Once even the least used free slot has this many uses, use counts no longer decide and the
// smallest block is replaced.
constexpr std::uint32_t kUseCeiling = 32767;
constexpr std::size_t kGroupHead = 28;
// One byte past the flag byte at 28, so a record with this much room can have that flag read.
constexpr std::size_t kRouteHead = 29;
constexpr std::size_t kRouteRecordBytes = 13;
// Where the four-byte request counters begin, one for each SCF: the counter of SCF 10 lies at 72 +
// 40 = 112.
constexpr std::uint64_t kUsageCounters = 72;

// Whether the directory's records start on multiples of four.
bool AlignedRecords() { return directoryData.formatVersion >= 4 && directoryData.formatVersion <= 63; }

// In an aligned format a record ending at 130 is followed by one at 132, while one ending at 128
// needs no gap.
std::uint64_t NextRecordOffset(std::uint64_t offset) { return AlignedRecords() ? (offset + 3) / 4 * 4 : offset; }

// The five digits at bytes 3-7 of a record, or -1.
std::int32_t RecordZip(const std::uint8_t* record) {
  std::int32_t zip = 0;
  for (int i = 3; i < 8; ++i) {
    if (record[i] < '0' || record[i] > '9') return -1;
    zip = zip * 10 + (record[i] - '0');
  }
  return zip;
}

std::uint32_t BlockLittle32(const std::uint8_t* p) {
  // The top byte is widened to unsigned before its shift, since shifting it as an int could reach
  // the sign bit.
  return static_cast<std::uint32_t>(p[0] | p[1] << 8 | p[2] << 16) | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint16_t BlockLittle16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

std::uint32_t Milliseconds() {
  return static_cast<std::uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count());
}

// The slot a miss loads into, or null.
BlockCacheSlot* ChooseSlot(std::vector<BlockCacheSlot>& slots) {
  // The last slot is left out because it holds the cache's totals, not a block. Held or pinned
  // slots are passed over, an empty one is taken at once, and on a tie the earlier slot stays
  // chosen.
  BlockCacheSlot* fewest = nullptr;
  BlockCacheSlot* smallest = nullptr;
  for (std::size_t i = 0; i + 1 < slots.size(); ++i) {
    BlockCacheSlot& slot = slots[i];
    if (slot.holders != 0 || slot.pinned != 0) continue;
    if (slot.scf == 0) return &slot;
    if (fewest == nullptr || slot.uses < fewest->uses) fewest = &slot;
    if (smallest == nullptr || slot.size < smallest->size) smallest = &slot;
  }
  return fewest != nullptr && fewest->uses < kUseCeiling ? fewest : smallest;
}

}  // namespace

// What differs between the two caches, so that loading and searching are written once. The members
// are functions, so each use sees the cache, lock and image as they are then.
struct BoxCacheKind {
  BlockCache& (*cache)();
  TimedProcessMutex* (*lock)();
  ScfBlock (*scfBlock)(int);
  const FileImage& (*data)();
  // The length from this record to the next one, 0 when it cannot step.
  std::uint64_t (*recordLength)(const std::uint8_t* record, std::uint64_t room);
};

namespace {

std::uint64_t GroupLength(const std::uint8_t* record, std::uint64_t room) {
  // The stored length leaves out the head: 100 at byte 18 gives a step of 128. The result may pass
  // the block's end, so callers check the new offset.
  return room < kGroupHead ? 0 : kGroupHead + static_cast<std::uint64_t>(BlockLittle32(record + 18));
}

std::uint64_t RouteDataLength(const std::uint8_t* record, std::uint64_t room) {
  std::int32_t length = 0;
  if (room < 8) return 0;
  // A rural route record's length is taken from the ZIP index, not from the record, so the step
  // needs the record's own ZIP Code first.
  GetRuralRouteZipIndexEntry(RecordZip(record), &length);
  return static_cast<std::uint64_t>(length);
}

const BoxCacheKind& PoBoxKind();
const BoxCacheKind& RuralRouteKind();

}  // namespace

namespace {
const BoxCacheKind& PoBoxKind() {
  // There is one object per kind, and TakeBlock tells the kinds apart by its address, so it must
  // not be copied.
  static const BoxCacheKind kind{
      [] () -> BlockCache& { return blockCaches.poBox; }, [] { return blockCaches.poBoxLock.get(); }, &PoBoxScfBlock,
      [] () -> const FileImage& { return directoryData.pobBin; }, &GroupLength};
  return kind;
}
const BoxCacheKind& RuralRouteKind() {
  static const BoxCacheKind kind{
      [] () -> BlockCache& { return blockCaches.ruralRoute; }, [] { return blockCaches.ruralRouteLock.get(); },
      &RuralRouteScfBlock, [] () -> const FileImage& { return directoryData.rrtBin; }, &RouteDataLength};
  return kind;
}
}  // namespace

void BoxBlockReader::CheckTimeout() const {
  if (timeoutCheck_ && timeoutCheck_() != 0) throw MailProcessingTimeoutException(0, 0);
}

// The cache lock must be held. The n slots exclude the totals slot, and held becomes 0 only when
// its SCF is found among them.
void BoxBlockReader::ReleaseBlockReference(std::vector<BlockCacheSlot>& slots, std::size_t n, std::int32_t& held) {
  if (held == 0) return;
  for (std::size_t i = 0; i < n && i < slots.size(); ++i) {
    if (slots[i].scf != static_cast<std::uint32_t>(held)) continue;
    if (slots[i].holders > 0) --slots[i].holders;
    held = 0;
    return;
  }
}

// The answer is false in every case; a caller learns that the reference was given up from held
// having become 0.
bool ReleaseBlockReferenceLocked(TimedProcessMutex* mutex, std::vector<BlockCacheSlot>& slots, std::size_t n,
                                 std::int32_t& held) {
  if (mutex == nullptr || !mutex->Acquire()) return false;
  BoxBlockReader::ReleaseBlockReference(slots, n, held);
  mutex->Release();
  return false;
}

bool BoxBlockReader::ReleaseCurrentBlocks() {
  const auto release = [](const BoxCacheKind& kind, Held& held) {
    // Nothing held: the cache is not touched, so its lock is not taken.
    if (held.scf == 0) return;
    std::vector<BlockCacheSlot>& slots = kind.cache().slots;
    const std::int32_t before = held.scf;
    ReleaseBlockReferenceLocked(kind.lock(), slots, slots.empty() ? 0 : slots.size() - 1, held.scf);
    // If the lock could not be had, the reference still counts and the block stays put, so its
    // pointer is kept.
    if (held.scf != before) {
      held.block = nullptr;
      held.size = 0;
    }
  };
  release(PoBoxKind(), poBox_);
  release(RuralRouteKind(), ruralRoute_);
  return false;
}

const std::uint8_t* BoxBlockReader::LoadPoBoxBlock(std::int32_t scf) { return LoadBlock(PoBoxKind(), poBox_, scf); }

const std::uint8_t* BoxBlockReader::LoadRuralRouteBlock(std::int32_t scf, std::uint32_t* size) {
  const std::uint8_t* block = LoadBlock(RuralRouteKind(), ruralRoute_, scf);
  if (size != nullptr) *size = block == nullptr ? 0 : ruralRoute_.size;
  return block;
}

const std::uint8_t* BoxBlockReader::LoadBlock(const BoxCacheKind& kind, Held& held, std::int32_t scf) {
  CheckTimeout();
  // SCF 0 marks an empty slot, so it has no block of its own.
  if (scf <= 0 || scf > 999) return nullptr;
  // No lock is needed here: this reader's own reference keeps the slot from being chosen for
  // another block.
  if (scf != 0 && scf == held.scf && held.block != nullptr) return held.block;
  // The index points into the block held before, so it is emptied before another block is taken.
  if (lookupOptions.Get(Option::kCompactLists) != 0 && scf != held.indexScf) {
    held.index.fill(nullptr);
    held.highestPair = -1;
    held.indexScf = scf;
  }
  TimedProcessMutex* lock = kind.lock();
  if (lock == nullptr || !lock->Acquire()) return nullptr;
  const std::uint8_t* block = TakeBlock(kind, held, scf);
  lock->Release();
  // Checked after the lock is released, because the exception would otherwise leave it locked for
  // the other readers.
  if (block != nullptr) CheckTimeout();
  return block;
}

// Runs under the cache lock. It answers from a slot that already has the SCF, or else loads one,
// and in both cases leaves this reader counted as a holder.
const std::uint8_t* BoxBlockReader::TakeBlock(const BoxCacheKind& kind, Held& held, std::int32_t scf) {
  std::vector<BlockCacheSlot>& slots = kind.cache().slots;
  if (slots.empty()) return nullptr;
  BlockCacheSlot& summary = slots.back();
  if (lookupOptions.Get(Option::kPartialDirectory) != 0) {
    // Counted before the cache is searched, so hits count as well as loads; a repeat call for the
    // block already held returns earlier and is not counted.
    ++requests_[static_cast<std::size_t>(scf)];
    if (std::uint8_t* usage = &kind == &PoBoxKind() ? UsageCounters() : nullptr) {
      std::uint8_t* counter = usage + kUsageCounters + 4 * static_cast<std::size_t>(scf);
      const std::uint32_t count = BlockLittle32(counter) + 1;
      for (int i = 0; i < 4; ++i) counter[i] = static_cast<std::uint8_t>(count >> (8 * i));
    }
  }
  // The old reference goes first, so that its slot can be reused when all the others are held.
  ReleaseBlockReference(slots, slots.size() - 1, held.scf);
  held.block = nullptr;
  held.size = 0;
  held.cursor = held.record = nullptr;
  for (std::size_t i = 0; i + 1 < slots.size(); ++i) {
    BlockCacheSlot& slot = slots[i];
    if (slot.scf != static_cast<std::uint32_t>(scf) || slot.buffer == nullptr) continue;
    ++slot.holders;
    ++slot.uses;
    ++summary.uses;
    held.scf = scf;
    held.block = slot.buffer.get();
    held.size = slot.size;
    // No SCF equals -1, so the next load empties the index even for the same SCF, which may then
    // sit in another slot's buffer.
    held.indexScf = -1;
    return held.block;
  }
  BlockCacheSlot* slot = ChooseSlot(slots);
  if (slot == nullptr || slot->buffer == nullptr) return nullptr;
  const ScfBlock wanted = kind.scfBlock(scf);
  const FileImage& data = kind.data();
  ++summary.loads;
  const std::uint32_t started = Milliseconds();
  // Checked before the slot is touched, so a refused load leaves its earlier block whole and still
  // findable.
  if (wanted.size > kind.cache().bufferSize || !Spans(data.View(), wanted.offset, wanted.size) || data.bytes == nullptr)
    return nullptr;
  std::memcpy(slot->buffer.get(), data.bytes.get() + wanted.offset, wanted.size);
  // The unsigned difference stays right when the millisecond count wraps. The totals slot keeps
  // the longest load.
  slot->loadTime = Milliseconds() - started;
  if (slot->loadTime > summary.loadTime) summary.loadTime = slot->loadTime;
  slot->scf = static_cast<std::uint32_t>(scf);
  slot->size = wanted.size;
  slot->holders = 1;
  held.scf = scf;
  held.block = slot->buffer.get();
  held.size = wanted.size;
  held.indexScf = -1;
  return held.block;
}

std::int32_t BoxBlockReader::FindPoBoxZipRecord(std::int32_t zip) { return FindZipRecord(PoBoxKind(), poBox_, zip); }

std::int32_t BoxBlockReader::FindRuralRouteZipRecord(std::int32_t zip, const std::uint8_t* block, std::uint32_t size) {
  // The search runs on the held block, so a pointer or size from an earlier load is refused with
  // 1, the same answer as not found.
  if (block != ruralRoute_.block || size != ruralRoute_.size) return 1;
  return FindZipRecord(RuralRouteKind(), ruralRoute_, zip);
}

// Answers 0 when found and 1 when not. ZIP Code 12345 needs SCF 123 held, and its pair in the
// index is 45.
std::int32_t BoxBlockReader::FindZipRecord(const BoxCacheKind& kind, Held& held, std::int32_t zip) {
  if (held.block == nullptr || held.scf == 0 || zip / 100 != held.scf) return 1;
  held.cursor = held.record = nullptr;
  if (lookupOptions.Get(Option::kCompactLists) != 0) {
    const std::int32_t pair = zip - held.scf * 100;
    // The index grows only as far as the pairs asked for; a pair at or below the highest one
    // reached is answered without a walk.
    if (pair > held.highestPair && ExtendIndex(kind, held, pair) != 0) return 1;
    const std::uint8_t* found = held.index[static_cast<std::size_t>(pair)];
    if (found == nullptr) return 1;
    held.cursor = held.record = found;
    return 0;
  }
  std::uint64_t at = 0;
  // Eight bytes must remain because the ZIP digits end at byte 7.
  for (int walked = 0; walked < kZipsPerScf && at + 8 <= held.size; ++walked) {
    const std::uint8_t* record = held.block + at;
    if (RecordZip(record) == zip) {
      held.cursor = held.record = record;
      return 0;
    }
    const std::uint64_t length = kind.recordLength(record, held.size - at);
    if (length == 0) break;
    at = NextRecordOffset(at + length);
  }
  return 1;
}

// Continues from the highest pair indexed and relies on records in ascending order. With 10
// reached and 45 wanted, records 10, 12, 50 add 12 and 50 and stop; 45 stays null, which the
// caller reads as absent. Reaching the block's end is 0 too; 1 means unreadable ZIP digits or a
// block too short.
std::int32_t BoxBlockReader::ExtendIndex(const BoxCacheKind& kind, Held& held, std::int32_t pair) {
  const auto pairOf = [&](const std::uint8_t* record) {
    const std::int32_t zip = RecordZip(record);
    return zip < 0 ? kZipsPerScf + 1 : zip % 100;
  };
  std::uint64_t at = 0;
  if (held.highestPair >= 0) {
    at = static_cast<std::uint64_t>(held.index[static_cast<std::size_t>(held.highestPair)] - held.block);
  } else {
    if (held.size < 8) return 1;
    const std::int32_t first = pairOf(held.block);
    if (first > kZipsPerScf - 1) return 1;
    held.index[static_cast<std::size_t>(first)] = held.block;
    held.highestPair = first;
  }
  for (int walked = 0; walked < kZipsPerScf && held.highestPair < pair; ++walked) {
    const std::uint64_t length = kind.recordLength(held.block + at, held.size - at);
    if (length == 0) return 0;
    at = NextRecordOffset(at + length);
    if (at + 8 > held.size) return 0;
    const std::int32_t next = pairOf(held.block + at);
    if (next > kZipsPerScf - 1) return 1;
    // A ZIP Code may have several group records in a row; the first is kept, since groups are
    // counted from it.
    if (held.index[static_cast<std::size_t>(next)] == nullptr) {
      held.index[static_cast<std::size_t>(next)] = held.block + at;
      held.highestPair = next;
    }
  }
  return 0;
}

// Groups count from 0 at the cursor, which stays on the first one so that calls may come in any
// order: n = 2 steps over two records. The answer points past the group's head.
const std::uint8_t* BoxBlockReader::GetPoBoxGroup(std::int32_t n, std::int32_t* entries) {
  if (entries != nullptr) *entries = 0;
  Held& held = poBox_;
  if (held.cursor == nullptr || n < 0) return nullptr;
  std::uint64_t at = static_cast<std::uint64_t>(held.cursor - held.block);
  if (at + kGroupHead > held.size || n >= BlockLittle16(held.cursor + 22)) return nullptr;
  for (std::int32_t i = 0; i < n; ++i) {
    at = NextRecordOffset(at + GroupLength(held.block + at, held.size - at));
    // The step came from a length in the data, so each new head must fit in the block before it is
    // read.
    if (at + kGroupHead > held.size) return nullptr;
  }
  if (entries != nullptr) *entries = BlockLittle16(held.block + at + 10);
  held.record = held.block + at + kGroupHead;
  return held.record;
}

const std::uint8_t* BoxBlockReader::GetPoBoxZipData(std::int32_t zip) {
  Held& held = poBox_;
  // The last answer is kept, null included, so repeated questions about one ZIP Code skip the
  // index.
  if (zip == held.lastZip) return held.lastAnswer;
  if (zip < 1 || zip > 99999) return nullptr;
  const std::uint8_t* entry = BoxEntries::GetPoBoxZipIndexEntry(zip, nullptr, nullptr, nullptr, nullptr, nullptr);
  // Offset 0 is no data: every ZIP Code has an index entry, and those
  // without PO Box data keep it empty.
  const std::uint32_t offset = entry == nullptr ? 0 : BlockLittle32(entry);
  held.lastZip = zip;
  held.lastAnswer = offset == 0 ? nullptr : ImageAt(directoryData.pobBin, offset, 1);
  return held.lastAnswer;
}

const std::uint8_t* BoxBlockReader::GetRuralRouteZipData(std::int32_t zip) {
  Held& held = ruralRoute_;
  if (zip == held.lastZip) return held.lastAnswer;
  if (zip < 1 || zip > 99999) return nullptr;
  std::int32_t length = 0;
  const std::uint32_t offset = GetRuralRouteZipIndexEntry(zip, &length);
  if (LittleEndianDirectoryWords())
    length = static_cast<std::int32_t>(ReadLittleEndian(directoryData.rrtNdx.View(), 18ull + 8ull * static_cast<std::uint32_t>(zip) + 4, 4));
  held.lastZip = zip;
  // Here a length of 0 marks a ZIP Code without data, unlike the PO Box index, where the offset
  // does.
  held.lastAnswer = length == 0 ? nullptr : ImageAt(directoryData.rrtBin, offset, 1);
  return held.lastAnswer;
}

const std::uint8_t* BoxBlockReader::BeginRuralRoutes(std::int32_t* routes) {
  if (routes != nullptr) *routes = 0;
  // Cleared first, so after a failure GetRuralRoute answers null rather than routes of an earlier
  // ZIP Code.
  firstRoute_ = nullptr;
  routeCount_ = 0;
  const Held& held = ruralRoute_;
  if (held.record == nullptr) return nullptr;
  const std::uint64_t at = static_cast<std::uint64_t>(held.record - held.block);
  if (at + kRouteHead > held.size) return nullptr;
  const std::uint64_t first = at + BlockLittle16(held.record + 8);
  const std::uint32_t count = BlockLittle16(held.record + 12);
  // Dividing the room left checks the whole table at once: with 100 bytes left, at most 7 records
  // of 13 fit.
  if (first > held.size || count > (held.size - first) / kRouteRecordBytes) return nullptr;
  firstRoute_ = held.block + first;
  routeCount_ = static_cast<std::int32_t>(count);
  if (routes != nullptr) *routes = routeCount_;
  return firstRoute_;
}

const std::uint8_t* BoxBlockReader::GetRuralRoute(std::int32_t i, std::int32_t* boxes) {
  if (boxes != nullptr) *boxes = 0;
  if (firstRoute_ == nullptr || i < 0 || i >= routeCount_) return nullptr;
  const std::uint8_t* route = firstRoute_ + kRouteRecordBytes * static_cast<std::size_t>(i);
  const Held& held = ruralRoute_;
  // The offset in a route counts from the start of the ZIP record, not from the route table.
  const std::uint64_t at = static_cast<std::uint64_t>(held.record - held.block) + BlockLittle16(route + 6);
  if (at >= held.size) return nullptr;
  // The box count has its high byte first, unlike the offsets: bytes 1 and 2 give 258.
  if (boxes != nullptr) *boxes = route[4] << 8 | route[5];
  return held.block + at;
}

std::int32_t BoxBlockReader::GetBoxEntryAddon(const std::uint8_t* entry) const {
  const Held& held = ruralRoute_;
  const std::uint8_t* record = held.record;
  const bool flagInBlock = record != nullptr && static_cast<std::uint64_t>(record - held.block) + kRouteHead <= held.size;
  // Only when the ZIP record's flag is set can an entry's empty text turn its add-on into 0;
  // otherwise the entry's first two bytes stand.
  if (flagInBlock && (record[28] & 0x01) != 0) {
    const std::uint8_t flags = entry[2];
    if ((flags & 0x01) != 0 && CountedTextLength(entry + 3) == 0) return 0;
    if ((flags & 0x02) != 0 && BoxEntries::GetBoxEntrySecondText(entry) != nullptr &&
        CountedTextLength(BoxEntries::GetBoxEntrySecondText(entry)) == 0)
      return 0;
  }
  return entry[0] << 8 | entry[1];
}

// Orders the most requested SCF first. Equal counts give false both ways, as a sort needs, and
// numbers outside 0-999 count as never requested.
bool BoxBlockReader::CompareScfRequests(std::int32_t a, std::int32_t b) const {
  const auto count = [&](std::int32_t scf) {
    return scf < 0 || scf > 999 ? 0u : requests_[static_cast<std::size_t>(scf)];
  };
  return count(a) > count(b);
}
