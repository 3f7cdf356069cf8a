#include "database/open/block_caches.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "database/open/directory_data.h"
#include "database/open/directory_errors.h"
#include "lookup/lookup_options.h"

BlockCaches blockCaches;

namespace {

constexpr std::uint64_t kPoBoxScfEntries = 1200014;
constexpr std::uint64_t kRuralRouteScfEntries = 800018;
constexpr std::uint64_t kScfEntryBytes = 19;
constexpr std::uint32_t kCacheLockTimeoutMs = 500;
// More slots than SCFs serve nothing.
constexpr std::int32_t kMostSlots = kScfCount;

ScfBlock ScfBlockAt(const FileImage& index, std::uint64_t first, int scf) {
  // Entries lie 19 bytes apart, so the PO Box entry of SCF 1 starts at 1200033. A negative scf
  // wraps here, but the next line returns before the position is used.
  const std::uint64_t entry = first + kScfEntryBytes * static_cast<std::uint64_t>(scf);
  if (scf < 0 || scf >= kScfCount || !Spans(index.View(), entry, kScfEntryBytes)) return {};
  const std::uint8_t* bytes = index.bytes.get() + entry;
  ScfBlock block;
  // The length has 20 bits, high part first, and the upper half of byte 12 is masked off: bytes 31
  // 02 10 in hex give 0x10210, or 66064.
  block.size = ((bytes[12] & 0x0Fu) << 16) | (bytes[13] << 8) | bytes[14];
  block.offset = ReadBigEndian(index.View(), entry + 15, 4);
  return block;
}

std::uint32_t LargestBlock(ScfBlock (*block)(int)) {
  std::uint32_t largest = 0;
  for (int scf = 0; scf < kScfCount; ++scf) largest = std::max(largest, block(scf).size);
  return largest;
}

void GiveBuffers(BlockCache& cache, std::uint32_t size) {
  cache.bufferSize = size;
  // The last slot gets no buffer, as it holds totals. An allocation that fails leaves a null
  // buffer instead of throwing, so users of a slot must test it. At least one byte is asked for,
  // even when no block has a length.
  for (std::size_t i = 0; i + 1 < cache.slots.size(); ++i) {
    cache.slots[i] = BlockCacheSlot{};
    cache.slots[i].buffer.reset(new (std::nothrow) std::uint8_t[std::max<std::uint32_t>(size, 1)]());
  }
  if (!cache.slots.empty()) cache.slots.back() = BlockCacheSlot{};
}

void Preload(BlockCache& cache, const std::vector<std::int32_t>& scfs, ScfBlock (*block)(int), const FileImage& data) {
  // Entry i of the list goes to slot i. A skipped entry leaves its slot empty, and SCFs beyond the
  // last buffered slot are ignored.
  for (std::size_t i = 0; i < scfs.size() && i + 1 < cache.slots.size(); ++i) {
    const ScfBlock held = block(scfs[i]);
    BlockCacheSlot& slot = cache.slots[i];
    if (held.size == 0 || held.size > cache.bufferSize || slot.buffer == nullptr) continue;
    // The sum is made in 64 bits so that a large offset cannot wrap round and pass the test.
    if (static_cast<std::uint64_t>(held.offset) + held.size >= data.size) continue;
    std::memcpy(slot.buffer.get(), data.bytes.get() + held.offset, held.size);
    slot.size = held.size;
    slot.scf = static_cast<std::uint32_t>(scfs[i]);
    slot.pinned = 1;
  }
}

}  // namespace

ScfBlock PoBoxScfBlock(int scf) { return ScfBlockAt(directoryData.pobNdx, kPoBoxScfEntries, scf); }

ScfBlock RuralRouteScfBlock(int scf) { return ScfBlockAt(directoryData.rrtNdx, kRuralRouteScfEntries, scf); }

bool MakeBlockCacheSlots(std::int32_t n) {
  // With n = 0 each cache has just its totals slot and so gets no buffers.
  if (n < 0 || n > kMostSlots) return false;
  blockCaches.poBox = BlockCache{};
  blockCaches.ruralRoute = BlockCache{};
  blockCaches.poBox.slots.resize(static_cast<std::size_t>(n) + 1);
  blockCaches.ruralRoute.slots.resize(static_cast<std::size_t>(n) + 1);
  return true;
}

void MakeBlockCacheLocks() {
  blockCaches.spareLock = std::make_unique<TimedProcessMutex>(kCacheLockTimeoutMs, nullptr, false);
  blockCaches.poBoxLock = std::make_unique<TimedProcessMutex>(kCacheLockTimeoutMs, nullptr, false);
  blockCaches.ruralRouteLock = std::make_unique<TimedProcessMutex>(kCacheLockTimeoutMs, nullptr, false);
}

void AllocateBlockCaches(const std::vector<std::int32_t>& scfList) {
  BlockCache& poBox = blockCaches.poBox;
  if (!poBox.slots.empty() && poBox.slots[0].buffer && OpeningDatabase.load() != nullptr &&
      DatabaseStatus.load() == kStatusOpen) {
    return;
  }
  GiveBuffers(poBox, LargestBlock(&PoBoxScfBlock));
  GiveBuffers(blockCaches.ruralRoute, LargestBlock(&RuralRouteScfBlock));
  if (lookupOptions.Get(Option::kPartialDirectory) == 0) return;
  Preload(poBox, scfList, &PoBoxScfBlock, directoryData.pobBin);
  Preload(blockCaches.ruralRoute, scfList, &RuralRouteScfBlock, directoryData.rrtBin);
}

void ReleaseBlockCaches() { blockCaches = BlockCaches{}; }
