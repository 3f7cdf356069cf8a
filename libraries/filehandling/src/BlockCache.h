#pragma once
// The blocks of one file that one reader comes back to: fixed-size blocks
// aligned to multiples of their size, each filled by one whole read. A block
// is kept from its second read on, so that reading it again makes no system
// call, while blocks the reader passes only once (a walk through the file
// when it is loaded) neither take room nor push out the ones in use. At most
// the byte bound's worth of whole blocks is kept (none when one block is
// larger; blocks smaller than 4 KiB count as 4 KiB, for what each kept block
// costs beside its bytes), plus the one block read last that is not kept. A
// block to keep when the bound is reached takes the room of the kept block
// used longest ago. A block holds fewer bytes than its size only where the
// file ended when it was read: a file cut after a block was kept still
// answers from that block, and a block read after the cut ends where the
// file does. A cache belongs to one reader on one thread: it has no locks.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace FileHandling {

class CBlockCache {
 public:
  // A block's bytes; valid until the cache reads another block into the
  // same room, or is destroyed.
  struct Block {
    const std::uint8_t* bytes = nullptr;
    std::uint32_t size = 0;
  };

  // blockSize must be at least 1.
  CBlockCache(std::uint32_t blockSize, std::size_t byteBound);

  // The block at index (its bytes start at index * blockSize), read through
  // fd when it is not kept. A failed read keeps nothing and returns false
  // with errno set.
  bool Get(int fd, std::uint64_t index, Block& block);

 private:
  struct Room {
    std::uint64_t index = 0;
    std::uint64_t lastUse = 0;
    std::uint32_t size = 0;
    bool kept = false;  // holds the block at index, which the index names
    std::vector<std::uint8_t> bytes;
  };

  // Whether the block was read before; if not, it is noted as read once.
  bool ReadBefore(std::uint64_t index);
  // The place of the room a block to keep is read into: a new one while the
  // bound allows, else the kept one used longest ago (one whose read failed
  // first), taken out of the index.
  std::size_t FreeRoom();
  // Reads the block at index into the room (sized to a block on first use).
  bool Fill(int fd, std::uint64_t index, Room& room);

  std::uint32_t blockSize_;
  std::size_t mostKept_;
  std::uint64_t uses_ = 0;
  // Rooms never move once made, so a block's bytes stay where they are.
  std::deque<Room> rooms_;
  std::unordered_map<std::uint64_t, std::size_t> roomOf_;
  // Blocks read once and not kept, up to a few times the kept blocks' count
  // (forgotten all at once beyond that), and the room of the last of them.
  std::unordered_set<std::uint64_t> readOnce_;
  Room passing_;
};

}  // namespace FileHandling
