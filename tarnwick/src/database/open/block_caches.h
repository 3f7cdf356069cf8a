#pragma once
// The PO Box and rural-route block caches: n + 1 slots each (n the block
// cache size the open was given), slots 0 to n - 1 with a buffer as large as
// the largest block of their kind, slot n holding the cache's total. With
// option kPartialDirectory the SCFs of the codir.cfg list are preloaded. Each
// cache's loads are guarded by its own timed lock.

#include <cstdint>
#include <memory>
#include <vector>

#include "support/timed_process_mutex.h"

// A slot of a cache; the last slot keeps only the cache's totals: its
// loads, its longest load time and its hits.
struct BlockCacheSlot {
  std::unique_ptr<std::uint8_t[]> buffer;
  std::uint32_t size = 0;
  std::uint32_t scf = 0;  // 0: empty
  std::uint32_t loads = 0;
  std::uint32_t loadTime = 0;  // milliseconds
  std::uint32_t uses = 0;
  std::uint32_t holders = 0;
  std::uint32_t pinned = 0;  // loaded at open, never replaced
};

struct BlockCache {
  std::vector<BlockCacheSlot> slots;
  std::uint32_t bufferSize = 0;
};

struct BlockCaches {
  BlockCache poBox;
  BlockCache ruralRoute;
  // The open's three locks: one unused, one per cache.
  std::unique_ptr<TimedProcessMutex> spareLock, poBoxLock, ruralRouteLock;
};

extern BlockCaches blockCaches;

// Makes both caches' n + 1 empty slots; false when n is negative or the
// slots cannot be had.
bool MakeBlockCacheSlots(std::int32_t n);
void MakeBlockCacheLocks();
// Gives the slots their buffers and preloads the blocks of the SCF list
// (the open directory's busiest SCFs).
void AllocateBlockCaches(const std::vector<std::int32_t>& scfList);
void ReleaseBlockCaches();

// The block of an SCF (offset and length) from its 19-byte entry in pob.ndx
// or rrt.ndx; a length of 0 when the entry lies outside the image.
struct ScfBlock {
  std::uint32_t offset = 0;
  std::uint32_t size = 0;
};
ScfBlock PoBoxScfBlock(int scf);
ScfBlock RuralRouteScfBlock(int scf);
