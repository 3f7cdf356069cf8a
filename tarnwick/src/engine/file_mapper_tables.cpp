#include "engine/file_mapper_tables.h"

#include <atomic>
#include <cstdint>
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
};

FileMapperTables& Tables() {
  static FileMapperTables tables;
  return tables;
}

std::atomic<bool> memoryImagesForced{false};

}  // namespace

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

void ClearFileImages() {
  NamedLock lock(NcoaLinkDataLockName);
  lock.Acquire();
  Tables().FileImageTable.clear();
}

void ForceMemoryImages() { memoryImagesForced.store(true); }

void ClearForcedMemoryImages() { memoryImagesForced.store(false); }

bool MemoryImagesForced() { return memoryImagesForced.load(); }

}  // namespace ncla
