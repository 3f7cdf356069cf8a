// The DPV service of the library: the DPV-only open, the inquiry of one
// coded address, the codes of the last full lookup, reload and close.
#include "tarnwick/tarnwick.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <thread>

#include "database/open/directory_errors.h"
#include "database/open/directory_interface.h"
#include "database/open/library_directory.h"
#include "exports/dpv_open_options.h"
#include "exports/export_log.h"
#include "exports/open_state.h"
#include "lookup/address_lookup_interface.h"
#include "lookup/dpv_lookup_interface.h"
#include "lookup/dpv_pool.h"
#include "lookup/lookup_data.h"
#include "lookup/lookup_options.h"
#include "lookup/lookup_result.h"
#include "lookup/module_starts.h"
#include "lookup/module_version.h"
#include "platform/export.h"
#include "result/inquiry/dpv_inquiry.h"

namespace {

constexpr int kDpvOpenProfile = 9;
constexpr int kInquiryDefaultMatch = 32;
constexpr int kInquiryExact = 31;
constexpr auto kReleasePoll = std::chrono::milliseconds(5);
constexpr int kReloadFailed = 1;
constexpr int kReloadNotOpen = 2;

std::int32_t DpvCountOf(const Z4OPEN_PARM& parm) {
  const char count = parm.rsvd2[Z4OPEN_RSVD2_TWTHREADS];
  return count >= '1' && count <= '9' ? count - '0' : 1;
}

void SetDpvOpenOptions(const Z4OPEN_PARM& parm) {
  lookupOptions.InitProfile(kDpvOpenProfile);
  ApplyDpvOpenBytes(parm);
}

int OpenDpv(Z4OPEN_PARM* parm) {
  const std::lock_guard<std::recursive_mutex> hold(DirectoryLifecycleMutex());
  std::shared_ptr<vqm::DirectoryInterface> directory = CurrentDirectoryInterface();
  if (directory != nullptr && directory->IsLoaded() && directory->IsDpvLoaded()) return 0;
  if (parm == nullptr || parm->config.dpvpath == nullptr) return 1;
  const std::int32_t count = DpvCountOf(*parm);
  SetDpvOpenOptions(*parm);
  auto report = std::make_shared<ModuleStatusList>();
  if (directory != nullptr) {
    directory->ReopenDpv();
  } else {
    SetDirectoryInterface(std::make_unique<vqm::DirectoryInterface>(nullptr, report, false, false, nullptr, 16, 16,
                                                                     count == 1, nullptr, true));
    directory = CurrentDirectoryInterface();
  }
  if (directory == nullptr || !directory->IsDpvLoaded()) return 1;
  BuildDpvInterfaces(count);
  SetDpvInterfaceCount(count);
  return 0;
}

void WriteInquiryAnswers(const LookupResult& result, DPV_INQ_PARM& parm) {
  parm.confirmation = result.dpv.bytes[DpvDetailRecord::kConfirmation];
  parm.cmra = result.dpv.bytes[DpvDetailRecord::kHscResult];
  parm.confirmcopy = result.dpv.bytes[DpvDetailRecord::kConfirmationCopy];
}

int InquireDpv(DPV_INQ_PARM& parm) {
  WaitForDpvReload();
  const std::shared_lock<std::shared_mutex> inquiring(DpvInquiryGate());
  const DpvPoolLease lease;
  if (lease.Get() == nullptr) return 1;
  const std::shared_ptr<vqm::DirectoryInterface> directory = CurrentDirectoryInterface();
  if (directory == nullptr || !directory->IsDpvLoaded()) return 2;
  auto result = std::make_unique<LookupResult>();
  DpvStepMatch match;
  int recordType = BuildDpvInquiryResult(parm, *result, match);
  SetDpvInquiryRequests(parm, *result);
  const bool lookup = parm.retcode == kInquiryExact || parm.retcode == kInquiryDefaultMatch;
  const int addressType = result->recordKind;
  if (!lookup) {
    result->SetNoDpvFootnotes();
    result->BuildDpvFootnotes();
    FormatDpvFootnotes(*result, parm.foot.footnotes);
    return 0;
  }
  if (lease.Get()->Lookup(*result, nullptr, -1, &recordType, addressType, match) == 0) {
    LogDpvFilesOpenFailed();
    return 9;
  }
  WriteInquiryAnswers(*result, parm);
  FormatDpvFootnotes(*result, parm.foot.footnotes);
  return 0;
}

// The detail-record byte a query type reads; -1 for a type not in the
// table.
int DpvCodeByteOf(int type) {
  switch (type) {
    case 0: return DpvDetailRecord::kConfirmation;
    case 2: return DpvDetailRecord::kHscResult;
    case 3: return DpvDetailRecord::kHsdResult;
    case 5: return DpvDetailRecord::kHstResult;
    case 7: return DpvDetailRecord::kHsvResult;
    case 14: return DpvDetailRecord::kHsxResult;
    case 18: return DpvDetailRecord::kHspResult;
    case 19: return DpvDetailRecord::kHsnResult;
    case 20: return DpvDetailRecord::kHsuResult;
    case 21: return DpvDetailRecord::kHsyResult;
    default: return -1;
  }
}

// Each lookup interface's engine holds a share of the DPV tables its open
// loaded, which its queries read. The shares go before the directory's, so
// that the reopen loads the block's tables rather than sharing the old
// ones, and are taken again once the directory holds the new ones, as an
// open takes them.
void ReleaseEngineDpvShares() {
  ForEachLookupInterface([](vqm::AddressLookupInterface& lookup) { lookup.Database().CloseDpv(); });
}

void TakeEngineDpvShares() {
  ForEachLookupInterface([](vqm::AddressLookupInterface& lookup) { lookup.Database().StartDpv(false); });
}

// Reloads the DPV tables of the address directory an open made, which
// stays: address inquiries answer as before, with the tables of the
// block's DPV folder. 0 when they loaded; 1 otherwise: the directory then
// answers no inquiry (2, not open) and its error says which DPV file failed.
int ReloadDpvOfDirectory(vqm::DirectoryInterface& directory, const Z4OPEN_PARM& parm) {
  const std::lock_guard<std::recursive_mutex> hold(DirectoryLifecycleMutex());
  // The DPV inquiry objects read the old tables: they are made again over
  // the new ones when there were any.
  const std::int32_t dpvInterfaces = DpvInterfaceCount();
  ReleaseDpvLookupInterfaces();
  ReleaseEngineDpvShares();
  directory.CloseDpv();
  ApplyDpvOpenBytes(parm);
  directory.ReopenDpv();
  if (!directory.IsDpvLoaded()) {
    // Without its DPV tables the directory would answer otherwise than it
    // did: it answers no inquiry until a reload succeeds.
    if (directory.IsLoaded()) DatabaseStatus.store(kStatusDpv);
    return kReloadFailed;
  }
  // The address directory the open made is whole again.
  DatabaseStatus.store(kStatusOpen);
  TakeEngineDpvShares();
  if (dpvInterfaces != 0) BuildDpvInterfaces(dpvInterfaces);
  return 0;
}

// While it lives new DPV inquiries wait for the reload event and new
// address inquiries at the inquiry gate; the running ones finish first.
class ReloadHold {
 public:
  ReloadHold() {
    BeginDpvReload();
    HoldInquiries();
  }
  ~ReloadHold() {
    ReleaseInquiries();
    EndDpvReload();
  }
  ReloadHold(const ReloadHold&) = delete;
  ReloadHold& operator=(const ReloadHold&) = delete;
};

int ReloadDpv(Z4OPEN_PARM* parm) {
  // A block that names no DPV folder changes nothing.
  if (parm == nullptr || parm->config.dpvpath == nullptr) {
    const std::lock_guard<std::recursive_mutex> hold(DirectoryLifecycleMutex());
    ReportRefusedCall("z4ReloadDpv was given no block naming a DPV folder", kFileIdDpv);
    return kReloadFailed;
  }
  // One reload at a time, and none beside a close.
  const std::lock_guard<std::mutex> closing(CloseGateMutex());
  const ReloadHold held;
  const std::unique_lock<std::shared_mutex> alone(DpvInquiryGate());
  std::shared_ptr<vqm::DirectoryInterface> directory = CurrentDirectoryInterface();
  if (directory == nullptr) {
    // Closed (or never opened): nothing to reload, and nothing is built.
    const std::lock_guard<std::recursive_mutex> hold(DirectoryLifecycleMutex());
    ReportRefusedCall("z4ReloadDpv: the library is not open", kFileIdDpv);
    return kReloadNotOpen;
  }
  // The address directory of an open (not a DPV-only one) stays.
  if (!LibraryClosed() && LookupInterfaceCount() > 0) return ReloadDpvOfDirectory(*directory, *parm);
  // A DPV-only directory closes before the reopen: inquiries still holding
  // it finish first.
  const std::weak_ptr<vqm::DirectoryInterface> released = directory;
  directory.reset();
  ReleaseDirectoryInterface();
  while (!released.expired()) std::this_thread::sleep_for(kReleasePoll);
  return OpenDpv(parm);
}

}  // namespace

extern "C" {

OSTREL_EXPORT int z4DpvOpencfg(Z4OPEN_PARM* parm) {
  try {
    return OpenDpv(parm);
  } catch (...) {
    return 1;
  }
}

OSTREL_EXPORT int z4DpvAdrInq(DPV_INQ_PARM* parm) {
  if (parm == nullptr) return 1;
  try {
    return InquireDpv(*parm);
  } catch (...) {
    return 1;
  }
}

OSTREL_EXPORT int z4DpvGetCode(int type) {
  try {
    const std::shared_ptr<vqm::LookupData> last = LastLookupData();
    const int at = DpvCodeByteOf(type);
    if (last == nullptr || at < 0) return -1;
    return static_cast<unsigned char>(last->result.dpv.bytes[static_cast<std::size_t>(at)]);
  } catch (...) {
    return -1;
  }
}

OSTREL_EXPORT int z4DpvIsConfirmed(int type) {
  try {
    const std::shared_ptr<vqm::LookupData> last = LastLookupData();
    const int at = DpvCodeByteOf(type);
    if (last == nullptr || at < 0) return -1;
    if (type == 0) return last->result.dpv.IsConfirmed() ? 1 : 0;
    return last->result.dpv.bytes[static_cast<std::size_t>(at)] == 'Y' ? 1 : 0;
  } catch (...) {
    return -1;
  }
}

OSTREL_EXPORT const char* z4DpvGetFootnotes(void) {
  try {
    thread_local std::string text;
    text.clear();
    const std::shared_ptr<vqm::LookupData> last = LastLookupData();
    if (last == nullptr) return text.c_str();
    dpv::Footnotes codes = last->result.dpvFootnotes;
    std::string code;
    for (int n = 0; n < 10 && codes.Next(code); ++n) text += code;
    return text.c_str();
  } catch (...) {
    return nullptr;
  }
}

OSTREL_EXPORT int z4DpvGetLastErrorCode(void) { return 0; }

OSTREL_EXPORT void z4DpvLoadToMemory(int flag) {
  try {
    SetDpvDiskMode(flag == 0);
  } catch (...) {
  }
}

OSTREL_EXPORT int z4CloseDpv(void) {
  try {
    // New inquiries wait while the close runs, so that it gets the gate.
    BeginDpvReload();
    {
      const std::unique_lock<std::shared_mutex> alone(DpvInquiryGate());
      const std::lock_guard<std::recursive_mutex> hold(DirectoryLifecycleMutex());
      ForgetDpvModuleVersion();
      ReleaseDpvLookupInterfaces();
      if (const std::shared_ptr<vqm::DirectoryInterface> directory = CurrentDirectoryInterface()) directory->CloseDpv();
      ReleaseDirectoryInterface();
    }
    EndDpvReload();
    return 0;
  } catch (...) {
    return 1;
  }
}

OSTREL_EXPORT int z4ReloadDpv(Z4OPEN_PARM* parm) {
  try {
    return ReloadDpv(parm);
  } catch (...) {
    return kReloadFailed;
  }
}

}  // extern "C"
