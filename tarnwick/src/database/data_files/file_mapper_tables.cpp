/*
 * Keeps one process-wide set of maps from a file key to a shared handle: an image, a status or an
 * open file. FileKey turns a file number into the key, the stores replace an entry, and the
 * look-ups hand back a copy of the handle, so what it points to outlives its removal from the map.
 * Each call takes the named lock for itself, so a look-up followed by a store is two separate
 * steps. The switch for forced images is an atomic and needs no lock.
 */
#include "database/data_files/file_mapper_tables.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <map>

#include "database/data_files/data_file_registry.h"
#include "platform/fileio.h"
#include "support/named_lock.h"
#include "support/ncoalink_lock_name.h"

namespace ncla {

namespace {

constexpr std::uint32_t kFileKeyOffset = 500;

// Only under the named lock.
struct FileMapperTables {
  std::map<std::uint32_t, FileImage> FileImageTable;
  std::map<std::uint32_t, FileStatusHandle> FileStatusTable;
  std::map<std::uint32_t, SharedFileHandle> SharedFileTable;
};

FileMapperTables& Tables() {
  // Built on the first call and destroyed at exit, after the handlers registered later have run.
  static FileMapperTables tables;
  return tables;
}

std::atomic<bool> memoryImagesForced{false};

}  // namespace

SharedFile::SharedFile(std::FILE* stream) : stream_(stream) {}

SharedFile::~SharedFile() {
  if (stream_ != nullptr) std::fclose(stream_);
}

bool SharedFile::ReadAt(void* destination, std::uint32_t count, std::uint32_t offset) const {
  if (stream_ == nullptr) return false;
  // A short read gives a count below the one asked for and so answers false.
  return platform::ReadFullyAt(::fileno(stream_), destination, count, offset) == static_cast<std::int64_t>(count);
}

// With a set offset of 1000, file 12 has the key 1512.
std::uint32_t FileKey(std::uint32_t fileNumber) {
  return static_cast<std::uint32_t>(GetThreadFileSet()) + fileNumber + kFileKeyOffset;
}

FileImage LookupFileImage(std::uint32_t key) {
  NamedLock lock(NcoaLinkDataLockName);
  lock.Acquire();
  const auto& table = Tables().FileImageTable;
  const auto found = table.find(key);
  return found == table.end() ? NoFileImage : found->second;
}

FileStatusHandle LookupFileStatus(std::uint32_t key) {
  NamedLock lock(NcoaLinkDataLockName);
  lock.Acquire();
  const auto& table = Tables().FileStatusTable;
  const auto found = table.find(key);
  return found == table.end() ? NoFileStatus : found->second;
}

void StoreFileImage(std::uint32_t key, const FileImage& image) {
  NamedLock lock(NcoaLinkDataLockName);
  lock.Acquire();
  auto& table = Tables().FileImageTable;
  // emplace leaves an existing entry as it is, so the old one has to go first.
  table.erase(key);
  table.emplace(key, image);
}

void StoreFileStatus(std::uint32_t key, const FileStatusHandle& status) {
  NamedLock lock(NcoaLinkDataLockName);
  lock.Acquire();
  auto& table = Tables().FileStatusTable;
  table.erase(key);
  table.emplace(key, status);
}

SharedFileHandle LookupSharedFile(std::uint32_t key) {
  NamedLock lock(NcoaLinkDataLockName);
  lock.Acquire();
  const auto& table = Tables().SharedFileTable;
  const auto found = table.find(key);
  return found == table.end() ? NoSharedFile : found->second;
}

void StoreSharedFile(std::uint32_t key, const SharedFileHandle& file) {
  NamedLock lock(NcoaLinkDataLockName);
  lock.Acquire();
  auto& table = Tables().SharedFileTable;
  table.erase(key);
  if (file) table.emplace(key, file);
}

void ClearFileImages() {
  NamedLock lock(NcoaLinkDataLockName);
  lock.Acquire();
  // The status table is left alone, so stored sizes and times stay available.
  Tables().FileImageTable.clear();
  Tables().SharedFileTable.clear();
}

void MakeFileMapperTables() { static_cast<void>(Tables()); }

void ForceMemoryImages() { memoryImagesForced.store(true); }

void ClearForcedMemoryImages() { memoryImagesForced.store(false); }

bool MemoryImagesForced() { return memoryImagesForced.load(); }

}  // namespace ncla
