/*
 * Maps file numbers to paths for several file sets, told apart by an offset added to the number.
 * Registrations add one shared offset, while lookups add the calling thread's own; choosing a set
 * stores both. The default sets are registered by the first lookup that finds the table empty.
 * Functions here call one another while holding the named lock, so it must let its holder acquire
 * it again.
 */
#include "database/data_files/data_file_registry.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "database/data_files/ncoalink_file_sets.h"
#include "platform/process.h"
#include "support/named_lock.h"
#include "support/ncoalink_lock_name.h"

namespace ncla {

namespace {

struct DataFileRegistry {
  // Key: set offset + file number.
  std::map<std::uint32_t, std::string> FilePathTable;
  // Key: thread id.
  std::map<std::uint32_t, std::int32_t> ThreadFileBaseTable;
  // The offset that registrations add.
  std::int32_t registrationOffset = 0;
};

// Only under the named lock.
DataFileRegistry& Registry() {
  static DataFileRegistry registry;
  return registry;
}

// The calling thread's file set, which registrations add too.
void StoreThreadFileSet(DataFileRegistry& registry, std::int32_t offset) {
  registry.ThreadFileBaseTable[platform::ThreadId()] = offset;
  registry.registrationOffset = offset;
}

void RegisterSet(std::int32_t offset, const std::string& folder,
                 const std::vector<std::pair<std::int32_t, std::string>>& names) {
  // Must come first, as RegisterDataFile adds the offset stored here.
  SetThreadFileSet(offset);
  for (const auto& [number, name] : names) RegisterDataFile(number, folder + name);
}

}  // namespace

std::string GetDataFilePath(const std::uint32_t& number) {
  NamedLock lock(NcoaLinkDataLockName);
  lock.Acquire();
  DataFileRegistry& registry = Registry();
  if (registry.FilePathTable.empty()) {
    // Registering the defaults switches this thread's set, so its choice is saved and put back;
    // otherwise the key below would use the set registered last.
    const std::int32_t chosen = GetThreadFileSet();
    RegisterDefaultFiles();
    RegisterLacsLinkFiles();
    SetThreadFileSet(chosen);
  }
  // With an offset of 100, file 7 is looked up as 107; an unregistered key answers an empty path.
  const std::uint32_t key = static_cast<std::uint32_t>(GetThreadFileSet()) + number;
  const auto found = registry.FilePathTable.find(key);
  return found == registry.FilePathTable.end() ? std::string() : found->second;
}

void UseLacsLinkFileNames() {
  NamedLock lock(NcoaLinkDataLockName);
  lock.Acquire();
  StoreThreadFileSet(Registry(), kLacsLinkFileSet);
}

void ClearDataFileRegistry() {
  NamedLock lock(NcoaLinkDataLockName);
  lock.Acquire();
  DataFileRegistry& registry = Registry();
  // The emptied table makes the next GetDataFilePath register the defaults again, and threads fall
  // back to offset 0.
  registry.FilePathTable.clear();
  registry.ThreadFileBaseTable.clear();
  registry.registrationOffset = 0;
}

std::int32_t SetThreadFileSet(std::int32_t offset) {
  NamedLock lock(NcoaLinkDataLockName);
  lock.Acquire();
  StoreThreadFileSet(Registry(), offset);
  return 0;
}

std::int32_t GetThreadFileSet() {
  NamedLock lock(NcoaLinkDataLockName);
  lock.Acquire();
  const DataFileRegistry& registry = Registry();
  const auto found = registry.ThreadFileBaseTable.find(platform::ThreadId());
  return found == registry.ThreadFileBaseTable.end() ? 0 : found->second;
}

void RegisterDataFile(std::int32_t number, const std::string& path) {
  NamedLock lock(NcoaLinkDataLockName);
  lock.Acquire();
  DataFileRegistry& registry = Registry();
  // emplace keeps an existing path, so the first registration of a key wins until the registry is
  // cleared.
  registry.FilePathTable.emplace(
      static_cast<std::uint32_t>(registry.registrationOffset) + static_cast<std::uint32_t>(number), path);
}

void RegisterDefaultFiles() {
  NamedLock lock(NcoaLinkDataLockName);
  lock.Acquire();
  // Leaves the calling thread on this set; a caller that needs its earlier one must restore it.
  RegisterSet(kNcoaLinkFileSet, std::string(NcoaLinkFolder), NcoaLinkFileNames());
}

void RegisterLacsLinkFiles() {
  NamedLock lock(NcoaLinkDataLockName);
  lock.Acquire();
  RegisterSet(kLacsLinkFileSet, GetLacsLinkFolder(), LacsLinkFileNames());
}

bool IsFileNameSetReady() { return true; }

}  // namespace ncla
