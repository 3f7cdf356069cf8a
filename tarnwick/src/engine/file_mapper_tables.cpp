/*
 * Holds process-wide tables from a file key to its memory image, status and shared stream, and
 * reads blocks from such a stream. FileKey makes the key from the calling thread's file set; the
 * lookup and store functions then take the same named lock around one table. Lookups hand back
 * their result by value, so no reference into a table outlives the lock.
 */
#include "engine/file_mapper_tables.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <map>

#include "engine/data_file_registry.h"
#include "engine/named_lock.h"
#include "misc/ncoalink_lock_name.h"

namespace ncla {

namespace {

constexpr std::uint32_t kFileKeyOffset = 500;

// Only under the named lock.
struct FileMapperTables {
  std::map<std::uint32_t, FileImage> FileImageTable;
  std::map<std::uint32_t, FileStatusHandle> FileStatusTable;
  std::map<std::uint32_t, SharedFileHandle> SharedFileTable;
};

// The tables are built on the first call. The returned reference may be used only while the named
// lock is held.
FileMapperTables& Tables() {
  static FileMapperTables tables;
  return tables;
}

// Atomic because it is set and read without the named lock.
std::atomic<bool> memoryImagesForced{false};

}  // namespace

SharedFile::SharedFile(std::FILE* stream) : stream_(stream) {}

// The object owns the stream it was given; a null stream is allowed and makes ReadAt answer false.
SharedFile::~SharedFile() {
  if (stream_ != nullptr) std::fclose(stream_);
}

// Uses pread, which leaves the file position alone, so reads at different offsets do not disturb
// each other. True means the full count was read; on false the destination may be partly filled.
bool SharedFile::ReadAt(void* destination, std::uint32_t count, std::uint32_t offset) const {
  if (stream_ == nullptr) return false;
  const int descriptor = ::fileno(stream_);
  auto* bytes = static_cast<char*>(destination);
  std::uint32_t done = 0;
  while (done < count) {
    // A short read continues from where it stopped and an interrupted one is repeated. End of file
    // before count bytes is a failure.
    const ssize_t n = ::pread(descriptor, bytes + done, count - done, static_cast<off_t>(offset) + done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::uint32_t>(n);
  }
  return true;
}

std::uint32_t FileKey(std::uint32_t fileNumber) {
  // The same file number gives a different key under another file set: set value 1000 and number 3
  // give 1503.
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
  // Storing an empty handle just removes the entry; the next lookup then answers NoSharedFile.
  if (file) table.emplace(key, file);
}

// Images and shared streams go together under one hold of the lock; the status entries stay.
void ClearFileImages() {
  NamedLock lock(NcoaLinkDataLockName);
  lock.Acquire();
  Tables().FileImageTable.clear();
  Tables().SharedFileTable.clear();
}

void ForceMemoryImages() { memoryImagesForced.store(true); }

void ClearForcedMemoryImages() { memoryImagesForced.store(false); }

bool MemoryImagesForced() { return memoryImagesForced.load(); }

}  // namespace ncla
