// Opening the library from a caller's Z4OPEN_PARM: the kept environment,
// the engine options the block's flags choose, the directory interface, the
// lookup interfaces and the DPV lookup interface; and the kept environment
// handed back by z4getenv.
#include "tarnwick/tarnwick.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <cxxabi.h>
#include <memory>
#include <mutex>
#include <string>

#include "database/data_files/file_mapper_tables.h"
#include "database/data_files/ncoalink_file_sets.h"
#include "database/open/deferred_reads.h"
#include "database/open/directory_errors.h"
#include "database/open/directory_interface.h"
#include "database/open/library_directory.h"
#include "exports/dpv_open_options.h"
#include "exports/open_options.h"
#include "exports/open_state.h"
#include "lookup/dpv_pool.h"
#include "lookup/lookup_options.h"
#include "lookup/module_version.h"
#include "lookup/module_starts.h"
#include "platform/export.h"
#include "support/named_lock.h"

namespace {

constexpr std::size_t kPathField = 301;
constexpr std::size_t kLongestPath = kPathField - 1;

// The open's results.
constexpr int kOpened = 0;
constexpr int kAlreadyOpen = -1;
constexpr int kDirectoryFailed = 1;
constexpr int kDpvFailed = 4;
constexpr int kLacsLinkFailed = 7;
constexpr int kEwsFailed = 8;
constexpr int kSuiteLinkFailed = 13;
constexpr std::int16_t kStatusPaths = 2;

// The directory statuses the open tells apart.
constexpr int kDirectoryLoaded = 1;
constexpr int kDirectoryDpvFailed = 7;
constexpr int kDirectoryLacsLinkFailed = 8;
constexpr int kDirectoryEwsFailed = 9;
constexpr int kDirectorySuiteLinkFailed = 13;

constexpr std::uint32_t kProfileDefault = 9;
constexpr std::uint32_t kProfileP = 11;
constexpr int kCacheSize = 16;

// The kept environment's fields beyond Z4_ENV's named ones.
constexpr std::size_t kEnvTail = offsetof(Z4_ENV, rsvd2);
constexpr std::size_t kEnvReservedFirst = offsetof(Z4_ENV, rsvd1);
constexpr std::size_t kEnvReservedEnd = kEnvReservedFirst + sizeof(Z4_ENV::rsvd1);
static_assert(sizeof(Z4_ENV) == kKeptEnvironmentSize);

bool IsOn(char flag) { return flag == 'Y'; }

// 'N' for 'N' or a blank, 'Y' for any other byte.
char KeptFlag(char flag) { return flag == 'N' || flag == ' ' ? 'N' : 'Y'; }

void KeepPath(KeptEnvironment& kept, std::size_t at, const char* path) {
  if (path == nullptr) return;
  const std::size_t length = std::min(std::strlen(path), kLongestPath);
  std::memcpy(kept.data() + at, path, length);
}

// The path of a configuration field and the code an over-long one gives.
// The block is packed: its fields are read by name, never through member
// pointers, which would assume their alignment.
struct PathRule {
  const char* (*path)(const CONFIG_PARM&);
  int code;
};

constexpr std::array<PathRule, 9> kPathRules{{
    {[](const CONFIG_PARM& c) { return c.address1; }, kDirectoryFailed},
    {[](const CONFIG_PARM& c) { return c.addrindex; }, kDirectoryFailed},
    {[](const CONFIG_PARM& c) { return c.citystate; }, kDirectoryFailed},
    {[](const CONFIG_PARM& c) { return c.crossref; }, kDirectoryFailed},
    {[](const CONFIG_PARM& c) { return c.system; }, kDirectoryFailed},
    {[](const CONFIG_PARM& c) { return c.dpvpath; }, kDpvFailed},
    {[](const CONFIG_PARM& c) { return c.llkpath; }, kLacsLinkFailed},
    {[](const CONFIG_PARM& c) { return c.ewspath; }, kEwsFailed},
    {[](const CONFIG_PARM& c) { return c.stelnkpath; }, kSuiteLinkFailed},
}};

// The code of the first path longer than its field holds; 0 when all fit.
int OverLongPathCode(const CONFIG_PARM& config) {
  for (const PathRule& rule : kPathRules) {
    const char* path = rule.path(config);
    if (path != nullptr && std::strlen(path) > kLongestPath) return rule.code;
  }
  return 0;
}

bool IsEmpty(const char* text) { return text == nullptr || text[0] == '\0'; }

void SetOption(Option position) { lookupOptions.Set(position, 1); }

struct OpenSwitches {
  bool preload = false;
};

void SetLacsLinkOptions(const Z4OPEN_PARM& parm) {
  const char flag = parm.llkflag;
  if (flag != 'Y' && flag != 'D') return;
  SetOption(flag == 'Y' ? Option::kLacsLinkInMemory : Option::kLacsLinkFromDisk);
  SetLacsLinkFolder(parm.config.llkpath != nullptr ? parm.config.llkpath : "");
  SetOption(Option::kReverseLookup);
}

void SetTableOptions(const Z4OPEN_PARM& parm) {
  const char tables = parm.rsvd2[Z4OPEN_RSVD2_TWDIRTABLES];
  if (tables == 'M' || tables == 'D') SetOption(Option::kReverseLookup);
  if (tables == 'D') SetOption(Option::kLocationTablesFromDisk);
  if (IsOn(parm.rsvd2[Z4OPEN_RSVD2_TWRDIFLAG])) SetOption(Option::kRdi);
  if (IsOn(parm.rsvd2[Z4OPEN_RSVD2_TWBGLOAD])) RequestBackgroundLoad();
}

void SetSuiteLinkOptions(const Z4OPEN_PARM& parm) {
  const char mode = parm.rsvd2[Z4OPEN_RSVD2_TWSTELNK];
  if (mode != 'M' && mode != 'D') return;
  SetOption(Option::kSuiteLink);
  if (mode == 'D') SetOption(Option::kSuiteLinkFromDisk);
  SetSuiteLinkDirectory(parm.config.stelnkpath != nullptr ? parm.config.stelnkpath : "");
}

OpenSwitches PreloadSwitches(const Z4OPEN_PARM& parm) {
  const char load = parm.rsvd2[Z4OPEN_RSVD2_TWPRELOAD];
  if (load == 'S' || load == 'B') RequestLoadAllScf();
  return OpenSwitches{load == 'Y' || load == 'B'};
}

// The result of an open whose directory did not load.
int NotLoadedCode(int status) {
  if (lookupOptions.Get(Option::kProfileNineRules) != 0) {
    if (status == kDirectorySuiteLinkFailed) return kSuiteLinkFailed;
    return status == kDirectoryEwsFailed ? kEwsFailed : kDirectoryFailed;
  }
  switch (status) {
    case 0:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
      return kDirectoryFailed;
    case kDirectoryDpvFailed:
      return kDpvFailed;
    case kDirectoryLacsLinkFailed:
      return kLacsLinkFailed;
    case kDirectorySuiteLinkFailed:
      return kSuiteLinkFailed;
    default:
      return kOpened;
  }
}

// Builds the directory interface over the block: the old one goes first,
// since the directory's tables are process-wide.
std::shared_ptr<vqm::DirectoryInterface> MakeDirectory(const Z4OPEN_PARM& parm, const std::string& folder, bool preload,
                                                       std::int32_t count) {
  ReleaseDirectoryInterface();
  auto report = std::make_shared<ModuleStatusList>();
  // Copied out of the packed block: the arguments are forwarded by reference.
  const char* ewsPath = parm.config.ewspath;
  SetDirectoryInterface(std::make_unique<vqm::DirectoryInterface>(folder.c_str(), report, LoadAllScfRequested(),
                                                                  preload, nullptr, kCacheSize, kCacheSize, count == 1,
                                                                  ewsPath, false));
  return CurrentDirectoryInterface();
}

// The checks of the add-on modules once the interfaces are built.
int ModuleCode(const Z4OPEN_PARM& parm, const vqm::DirectoryInterface& directory) {
  if (IsOn(parm.dpvflag) && !directory.IsDpvLoaded()) return kDpvFailed;
  if ((parm.llkflag == 'Y' || parm.llkflag == 'D') && !directory.IsLacsLinkLoaded()) return kLacsLinkFailed;
  return directory.IsLoaded() ? kOpened : kDirectoryFailed;
}

int BuildAndOpen(Z4OPEN_PARM& parm) {
  const std::int32_t count = LookupInterfaceCountOf(parm);
  lookupOptions.InitProfile(parm.rsvd2[Z4OPEN_RSVD2_TWPROFILE] == 'P' ? kProfileP : kProfileDefault);
  lookupOptions.Set(Option::kSearchSnapshots, 0);
  // The folder is given ending in its separator.
  std::string folder = parm.config.address1;
  folder.pop_back();
  const bool ews = IsOn(parm.ewsflag);
  if (ews && IsEmpty(parm.config.ewspath)) {
    ReportRefusedCall("The open block asks for EWS and names no EWS folder", kFileIdEws);
    return kEwsFailed;
  }
  lookupOptions.Set(Option::kEarlyWarning, ews ? 1 : 0);
  if (IsOn(parm.dpvflag)) {
    ApplyDpvOpenBytes(parm);
    // With DPV on, a z4 answer's ZIP+4 is one DPV confirms, as the other z4
    // library answers it.
    lookupOptions.Set(Option::kDropUnconfirmedAddOn, 1);
  } else {
    DisallowDpv();
  }
  SetLacsLinkOptions(parm);
  SetTableOptions(parm);
  SetSuiteLinkOptions(parm);
  const OpenSwitches switches = PreloadSwitches(parm);
  const std::shared_ptr<vqm::DirectoryInterface> directory = MakeDirectory(parm, folder, switches.preload, count);
  CopyOpenParmToEnvironment(parm);
  if (!directory->IsLoaded()) {
    const int code = NotLoadedCode(directory->Status());
    if (code != kOpened) return code;
  }
  BuildLookupInterfaces(count);
  BuildDpvInterfaces(1);
  const int code = ModuleCode(parm, *directory);
  if (code != kOpened) return code;
  if (directory->IsLoaded()) LearnSharedLookupWords();
  directory->SetEwsEnabled(lookupOptions.Get(Option::kEarlyWarning) != 0);
  parm.status = kStatusPaths;
  SetLibraryClosed(false);
  return kOpened;
}

}  // namespace

std::int32_t LookupInterfaceCountOf(const Z4OPEN_PARM& parm) {
  const auto byte = static_cast<std::int8_t>(parm.rsvd2[Z4OPEN_RSVD2_TWTHREADS]);
  const std::int32_t count = byte >= '0' ? byte - '0' : byte;
  return count < 1 || count > kMaximumLookupInterfaces ? 1 : count;
}

void CopyOpenParmToEnvironment(const Z4OPEN_PARM& parm) {
  KeptEnvironment kept{};
  const CONFIG_PARM& config = parm.config;
  KeepPath(kept, offsetof(Z4_ENV, address1), config.address1);
  KeepPath(kept, offsetof(Z4_ENV, addrindex), config.addrindex);
  KeepPath(kept, offsetof(Z4_ENV, citystate), config.citystate);
  KeepPath(kept, offsetof(Z4_ENV, crossref), config.crossref);
  KeepPath(kept, offsetof(Z4_ENV, system), config.system);
  KeepPath(kept, offsetof(Z4_ENV, llkpath), config.llkpath);
  KeepPath(kept, offsetof(Z4_ENV, ewspath), config.ewspath);
  KeepPath(kept, offsetof(Z4_ENV, stelnkpath), config.stelnkpath);
  kept[offsetof(Z4_ENV, stelnkflag)] = KeptFlag(parm.rsvd2[Z4OPEN_RSVD2_TWSTELNK]);
  kept[offsetof(Z4_ENV, ewsflag)] = KeptFlag(parm.ewsflag);
  kept[offsetof(Z4_ENV, elotflag)] = KeptFlag(parm.elotflag);
  kept[offsetof(Z4_ENV, llkflag)] = KeptFlag(parm.llkflag);
  kept[offsetof(Z4_ENV, dpvflag)] = KeptFlag(parm.dpvflag);
  KeepPath(kept, kEnvTail + Z4_ENV_RSVD2_TWDPVPATH, config.dpvpath);
  kept[kEnvTail + Z4_ENV_RSVD2_TWDPVMEMORY] = parm.rsvd2[Z4OPEN_RSVD2_TWDPVMEMORY];
  kept[kEnvTail + Z4_ENV_RSVD2_TWSTELNK] = parm.rsvd2[Z4OPEN_RSVD2_TWSTELNK];
  kept[kEnvTail + Z4_ENV_RSVD2_TWLLKFLAG] = parm.llkflag;
  kept[kEnvTail + Z4_ENV_RSVD2_TWPRELOAD] = parm.rsvd2[Z4OPEN_RSVD2_TWPRELOAD];
  StoreKeptEnvironment(kept);
}

// The handle of the module this code is linked into (the library, or a
// program that links the engine itself).
extern void* __dso_handle;

namespace {

void CloseAtUnload(void*) { static_cast<void>(CloseLibraryAtUnload()); }

// The holders the close releases from, made before the close is registered
// so that they go only after it ran.
void MakeHoldersOfTheUnloadClose() {
  static_cast<void>(LibraryVersionTexts());
  static_cast<void>(DpvInterfaceCount());
  static_cast<void>(CurrentDirectoryInterface());
  static_cast<void>(GetLacsLinkFolder());
  ncla::MakeNamedLockTable();
  ncla::MakeFileMapperTables();
}

// The close when the library is unloaded or the process ends while it is
// open. It is registered once per load of this module, at the first open
// that builds anything, so that it runs before the tables that open made go
// and never after the module is gone; the close never waits for an inquiry
// that still runs, and finds nothing to release after a z4close.
void CloseAtExitOnce() {
  static std::once_flag registered;
  std::call_once(registered, [] {
    MakeHoldersOfTheUnloadClose();
    static_cast<void>(abi::__cxa_atexit(&CloseAtUnload, nullptr, &__dso_handle));
  });
}

}  // namespace

int OpenLibrary(Z4OPEN_PARM& parm) {
  // Nothing is built for a path longer than the kept environment holds.
  if (const int code = OverLongPathCode(parm.config); code != 0) {
    ReportRefusedCall("A folder of the open block is longer than 300 characters", kFileIdConfig);
    return code;
  }
  CopyOpenParmToEnvironment(parm);
  const std::lock_guard<std::recursive_mutex> hold(DirectoryLifecycleMutex());
  const std::shared_ptr<vqm::DirectoryInterface> current = CurrentDirectoryInterface();
  if (current != nullptr && current->IsLoaded()) {
    SetLibraryClosed(false);
    return kAlreadyOpen;
  }
  if (IsEmpty(parm.config.address1)) {
    ReportRefusedCall("The open block names no directory folder", kFileIdConfig);
    return kDirectoryFailed;
  }
  const int code = BuildAndOpen(parm);
  CloseAtExitOnce();
  return code;
}

extern "C" {

OSTREL_EXPORT int z4opencfg(Z4OPEN_PARM* parm) {
  try {
    if (parm == nullptr) {
      ReportRefusedCall("z4opencfg was given no open block", kFileIdConfig);
      return kDirectoryFailed;
    }
    return OpenLibrary(*parm);
  } catch (...) {
    return kDirectoryFailed;
  }
}

OSTREL_EXPORT int z4getenv(Z4_ENV* env) {
  if (env == nullptr) return 0;
  try {
    KeptEnvironment kept = KeptEnvironmentCopy();
    const bool reserved =
        std::any_of(kept.begin() + kEnvReservedFirst, kept.begin() + kEnvReservedEnd, [](char c) { return c != 0; });
    if (reserved) {
      kept.fill(0);
      StoreKeptEnvironment(kept);
    }
    std::memcpy(env, kept.data(), kept.size());
    return LoadedFileTable.Size() != 0 ? 2 : 0;
  } catch (...) {
    return 0;
  }
}

OSTREL_EXPORT void z4LoadAllScf(int flag) {
  try {
    if (flag != 0) RequestLoadAllScf();
  } catch (...) {
  }
}

}  // extern "C"
