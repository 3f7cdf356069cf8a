#pragma once
// The files the directory open leaves to its loader: each buffer the open
// allocated, with the number of bytes to read into it, the offset in the file
// and the file's full path, in ascending order of buffer address. The loader
// reads them; Close shrinks the registry to make a running loader stop.
// Shared between the open, the loader thread and Close, so every operation
// is locked.

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

struct DeferredRead {
  std::uint32_t size = 0;
  std::uint32_t offset = 0;
  std::string path;
};

class DeferredReadRegistry {
 public:
  using Entries = std::map<const void*, DeferredRead>;

  // A buffer already present gets the new size, offset and path.
  void Register(void* buffer, DeferredRead read);
  std::size_t Size() const;
  bool Empty() const { return Size() == 0; }
  // A copy of the entries as they stand.
  Entries Snapshot() const;
  // Removes the entry of the lowest buffer address; false when empty.
  bool EraseFirst();
  void Erase(const void* buffer);
  void Clear();

 private:
  mutable std::mutex lock_;
  Entries entries_;
};

// The directory's one registry.
extern DeferredReadRegistry LoadedFileTable;
