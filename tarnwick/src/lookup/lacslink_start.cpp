#include "lookup/lacslink_start.h"

#include <memory>
#include <string>
#include <string_view>

#include "addons/dpv/data_set_checks.h"
#include "addons/lacslink/lookup.h"
#include "addons/lacslink/preload_data.h"
#include "database/data_files/data_file_registry.h"
#include "database/data_files/file_mapper_tables.h"
#include "database/data_files/hint_list.h"
#include "database/data_files/ncoalink_file_sets.h"
#include "database/open/directory_data.h"
#include "database/open/directory_errors.h"
#include "database/open/directory_hooks.h"
#include "lookup/lookup_options.h"
#include "lookup/module_starts.h"
#include "platform/path.h"
#include "support/named_lock.h"
#include "support/ncoalink_lock_name.h"

namespace {

constexpr std::size_t kLacsDiagnosticLimit = 299;
constexpr const char* kLacsDefaultSubfolder = "//lacslink//";

struct LacsLinkTables {
  std::unique_ptr<lacs::PreloadData> preload;
  std::int32_t mode = 0;
};

LacsLinkTables& HeldLacsTables() {
  static LacsLinkTables tables;
  return tables;
}

bool LacsStartOption(Option position) { return lookupOptions.Get(position) != 0; }

// Forgets the images and the file paths of an earlier set in one hold of
// the lock that guards the data-file tables, so that no other thread finds
// the paths of a set whose images are gone; then the conversion's shared
// state, outside that lock (the conversion takes its own lock first and the
// data-file lock inside it).
void ForgetEarlierLacsFiles() {
  {
    ncla::NamedLock lock(NcoaLinkDataLockName);
    lock.Acquire();
    ncla::ClearFileImages();
    ncla::ClearDataFileRegistry();
  }
  lacs::Lookup::ResetState();
}

void ChooseLacsFolder(const std::string& databaseFolder) {
  const std::string folder = GetLacsLinkFolder();
  if (folder.empty() || folder.front() == '0') SetLacsLinkFolder(databaseFolder + kLacsDefaultSubfolder);
  ncla::UseLacsLinkFileNames();
}

// The hint file, made from its list when it is missing.
bool HintFileReady() {
  const std::string folder = GetLacsLinkFolder();
  const std::string hintFile = folder + "llk_hint.dat";
  return platform::PathExists(hintFile) || ConvertHintList(folder + "llk_hint.lst", hintFile);
}

bool FinishLacsLoad(lacs::PreloadData& preload) {
  if (!HintFileReady()) return false;
  ncla::UseLacsLinkFileNames();
  preload.PreloadHints();
  if (!preload.CheckConversionCodes()) return false;
  const lacs::Lookup lookup(dpv::DpvUsesSha256.load(), true);
  LacsLinkDateText = lacs::Lookup::DataDate();
  return true;
}

void AppendLacsDiagnostic(std::string& diagnostic, std::string_view text) {
  if (diagnostic.size() >= kLacsDiagnosticLimit) return;
  diagnostic.append(text.substr(0, kLacsDiagnosticLimit - diagnostic.size()));
}

// File code 16 with the load errors of the LACSLink tables.
void ReportLacsLoadErrors() {
  directoryErrorState.fileCode = kFileIdLacsLink;
  const std::string first = FirstLoadError();
  SetErrorFileName(first);
  std::string diagnostic;
  for (std::string text = first; !text.empty(); text = NextLoadError()) {
    AppendLacsDiagnostic(diagnostic, text);
    AppendLacsDiagnostic(diagnostic, "\n");
  }
  directoryErrorState.diagnostic = diagnostic;
}

}  // namespace

bool StartLacsLink(const std::string& databaseFolder) {
  ++LacsLinkUseCount;
  LacsLinkTables& tables = HeldLacsTables();
  if (tables.preload != nullptr) {
    LacsLinkReady = 1;
    return true;
  }
  LacsLinkReady = 0;
  if (!LacsStartOption(Option::kLacsLinkInMemory) && !LacsStartOption(Option::kLacsLinkFromDisk)) {
    LacsLinkStatusText = kModuleDisabled;
    return true;
  }
  ForgetEarlierLacsFiles();
  ChooseLacsFolder(databaseFolder);
  const bool fromDisk = LacsStartOption(Option::kLacsLinkFromDisk);
  if (!fromDisk) ncla::ForceMemoryImages();
  tables.mode = fromDisk ? kLacsLinkPreloadFromDisk : kLacsLinkPreloadInMemory;
  tables.preload = std::make_unique<lacs::PreloadData>(tables.mode);
  bool result = false;
  if (tables.preload->CheckTables()) {
    if (FinishLacsLoad(*tables.preload)) {
      LacsLinkReady = 1;
      result = true;
    }
  } else if (LacsStartOption(Option::kLacsLinkQuietOnFailure)) {
    lookupOptions.Set(Option::kLacsLinkInMemory, 0);
    result = true;
  }
  LacsLinkStatusText = LacsLinkReady != 0 ? kModuleInitialized : kModuleFailed;
  if (!result) ReportLacsLoadErrors();
  // Tables that did not start are not kept: a later start tries again
  // instead of finding them and answering ready.
  if (LacsLinkReady == 0) {
    tables.preload.reset();
    tables.mode = 0;
  }
  return result;
}

void ReleaseLacsLinkUse() {
  if (LacsLinkUseCount > 0) --LacsLinkUseCount;
  if (LacsLinkUseCount != 0) return;
  LacsLinkTables& tables = HeldLacsTables();
  tables.preload.reset();
  tables.mode = 0;
  // The images and open files of the set go with its last user; lookups
  // still running keep what they hold until they end.
  ncla::ClearFileImages();
}

bool LacsLinkTablesHeld() { return HeldLacsTables().preload != nullptr; }
std::int32_t LacsLinkPreloadMode() { return HeldLacsTables().mode; }

bool StartLacsLinkModule(AmsDatabase&) { return StartLacsLink(directoryData.folder); }

void ReleaseLacsLinkModule() { ReleaseLacsLinkUse(); }
