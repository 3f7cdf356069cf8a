/*
 * Get looks in roomOf_ first; on a miss, ReadBefore decides between a room in rooms_ and the
 * shared passing_ room, and Fill does the read. An entry enters roomOf_ only after its read
 * succeeded, so a failed read is never answered from memory. uses_ goes up with each Get and
 * serves as the clock for choosing which room to reuse.
 */
#include "BlockCache.h"

#include <algorithm>

#include "platform/fileio.h"

namespace FileHandling {

namespace {

// How many blocks read once are remembered, per block kept.
constexpr std::size_t kReadOnceNotedPerKept = 4;
// The least a kept block counts for in the byte bound.
constexpr std::size_t kLeastCountedBlock = 4096;

}  // namespace

CBlockCache::CBlockCache(std::uint32_t blockSize, std::size_t byteBound)
    : blockSize_(blockSize), mostKept_(byteBound / std::max<std::size_t>(blockSize, kLeastCountedBlock)) {}

bool CBlockCache::ReadBefore(std::uint64_t index) {
  // The note goes once the block is due to be kept, so a block that later loses its room needs two
  // reads again.
  if (readOnce_.erase(index) > 0) return true;
  if (readOnce_.size() >= mostKept_ * kReadOnceNotedPerKept) readOnce_.clear();
  readOnce_.insert(index);
  return false;
}

std::size_t CBlockCache::FreeRoom() {
  if (rooms_.size() < mostKept_) {
    rooms_.emplace_back();
    return rooms_.size() - 1;
  }
  const auto oldest = std::min_element(rooms_.begin(), rooms_.end(),
                                       [](const Room& a, const Room& b) { return a.lastUse < b.lastUse; });
  if (oldest->kept) roomOf_.erase(oldest->index);
  oldest->kept = false;
  // A finished read stamps at least 1, so 0 makes this room the first choice again if its read
  // fails.
  oldest->lastUse = 0;
  return static_cast<std::size_t>(oldest - rooms_.begin());
}

bool CBlockCache::Fill(int fd, std::uint64_t index, Room& room) {
  if (room.bytes.empty()) room.bytes.resize(blockSize_);
  const std::int64_t n = platform::ReadFullyAt(fd, room.bytes.data(), blockSize_, index * blockSize_);
  if (n < 0) return false;
  room.index = index;
  room.size = static_cast<std::uint32_t>(n);
  room.lastUse = uses_;
  return true;
}

bool CBlockCache::Get(int fd, std::uint64_t index, Block& block) {
  ++uses_;
  const auto found = roomOf_.find(index);
  if (found != roomOf_.end()) {
    Room& room = rooms_[found->second];
    room.lastUse = uses_;
    block = {room.bytes.data(), room.size};
    return true;
  }
  // With mostKept_ at 0, FreeRoom must not run: it would look for the oldest of no rooms.
  const bool keep = mostKept_ > 0 && ReadBefore(index);
  const std::size_t place = keep ? FreeRoom() : 0;
  Room& room = keep ? rooms_[place] : passing_;
  if (!Fill(fd, index, room)) return false;
  if (keep) {
    room.kept = true;
    roomOf_.emplace(index, place);
  }
  block = {room.bytes.data(), room.size};
  return true;
}

}  // namespace FileHandling
