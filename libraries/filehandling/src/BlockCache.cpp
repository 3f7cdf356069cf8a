#include "BlockCache.h"

#include <algorithm>

#include "platform/fileio.h"

namespace FileHandling {

namespace {

// How many blocks read once are remembered, per block kept.
constexpr std::size_t kReadOnceNotedPerKept = 4;

}  // namespace

CBlockCache::CBlockCache(std::uint32_t blockSize, std::size_t byteBound)
    : blockSize_(blockSize), mostKept_(byteBound / blockSize) {
  // Rooms never move once made, so a block's bytes stay where they are.
  rooms_.reserve(mostKept_);
}

bool CBlockCache::ReadBefore(std::uint64_t index) {
  if (readOnce_.erase(index) > 0) return true;
  if (readOnce_.size() >= mostKept_ * kReadOnceNotedPerKept) readOnce_.clear();
  readOnce_.insert(index);
  return false;
}

CBlockCache::Room& CBlockCache::FreeRoom() {
  if (rooms_.size() < mostKept_) return rooms_.emplace_back();
  const auto oldest = std::min_element(rooms_.begin(), rooms_.end(),
                                       [](const Room& a, const Room& b) { return a.lastUse < b.lastUse; });
  if (oldest->kept) roomOf_.erase(oldest->index);
  oldest->kept = false;
  oldest->lastUse = 0;
  return *oldest;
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
  const bool keep = mostKept_ > 0 && ReadBefore(index);
  Room& room = keep ? FreeRoom() : passing_;
  if (!Fill(fd, index, room)) return false;
  if (keep) {
    room.kept = true;
    roomOf_.emplace(index, static_cast<std::size_t>(&room - rooms_.data()));
  }
  block = {room.bytes.data(), room.size};
  return true;
}

}  // namespace FileHandling
