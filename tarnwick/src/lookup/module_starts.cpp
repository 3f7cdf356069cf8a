/*
 * Starts, checks and resets the DPV and SuiteLink modules of a directory database, and passes
 * their folders on to the add-on code. A start clears the module's ready flag and old data, asks
 * the option set whether the module is wanted, loads it, and leaves a status text and a ready flag
 * behind. The translation check relies on those flags and can withdraw them, so it belongs after
 * the starts. Failures are reported through the process-wide directory error state.
 */
#include "lookup/module_starts.h"

#include <sys/stat.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <new>

#include "addons/dpv/acquisition.h"
#include "addons/dpv/data_set_checks.h"
#include "addons/dpv/hashed_tables.h"
#include "addons/dpv/pending_file_texts.h"
#include "addons/dpv/shared_tables.h"
#include "addons/suitelink/preload_data.h"
#include "addons/suitelink/suite_table.h"
#include "addons/suitelink/suitelink_files.h"
#include "database/data_files/ncoalink_file_sets.h"
#include "database/open/ams_database.h"
#include "database/open/deferred_reads.h"
#include "database/open/directory_data.h"
#include "database/open/directory_errors.h"
#include "database/open/directory_hooks.h"
#include "lookup/lookup_options.h"
#include "support/error_log_file.h"
#include "support/log_site.h"
#include "support/regular_file.h"

namespace {

// The signature text the DPV start's log source is named from.
constexpr const char* kStartDpvSignature = "bool __thiscall AmsDatabase::StartDpv(bool)";

bool StartOption(Option position) { return lookupOptions.Get(position) != 0; }

}  // namespace

void SetDpvDirectory(const std::string& path) { dpv::SetDpvFolder(path); }
void SetSuiteLinkDirectory(const std::string& path) { SetSuiteLinkFolder(path); }

void ForgetAddOnFolders() {
  SetSuiteLinkFolder("");
  SetLacsLinkFolder("");
}

void AppendErrorLogDpvLine(const std::string& line) { AppendErrorLogText(kDpvErrorLogName, line); }

// Fills the buffers registered in LoadedFileTable from their files. A file that fails does not
// stop the others; it only turns the answer false. The table is emptied either way, so a second
// call finds nothing to read unless new buffers were registered.
bool ReadRegisteredDpvFiles() {
  bool whole = true;
  for (const auto& [buffer, read] : LoadedFileTable.Snapshot()) {
    struct stat status {};
    std::FILE* file = OpenRegularFile(read.path, status);
    if (file == nullptr) {
      whole = false;
      continue;
    }
    // A short read counts as a failure too, and may leave the buffer partly filled.
    if (std::fseek(file, static_cast<long>(read.offset), SEEK_SET) != 0 ||
        std::fread(const_cast<void*>(buffer), 1, read.size, file) != read.size) {
      whole = false;
    }
    std::fclose(file);
  }
  LoadedFileTable.Clear();
  return whole;
}

// Adds the LACSLink state, which the whole process shares, to the reset of this database's own
// modules. Use ResetDatabaseModules where LACSLink must keep its state.
void AmsDatabase::ResetState() {
  ResetDatabaseModules();
  LacsLinkStatusText = kModuleUninitialized;
  LacsLinkReady = 0;
}

void AmsDatabase::ResetDatabaseModules() {
  dpvStatus_ = kModuleUninitialized;
  suiteLinkStatus_ = kModuleUninitialized;
  directoryStatus_ = kModuleUninitialized;
  dpvReady_ = 0;
  suiteLinkReady_ = 0;
  CloseDpv();
  suiteLinkData_.reset();
}

// Releases in the reverse of the order in which StartDpv creates the two objects.
void AmsDatabase::CloseDpv() {
  zipCodesOnFile_.reset();
  dpvAcquisition_.reset();
}

// Gives the literal placeholder while DPV is switched off or has no acquisition; otherwise the
// header is asked on every call.
std::string AmsDatabase::GetDpvDate() const {
  if (StartOption(Option::kDpv) && dpvAcquisition_ != nullptr) return dpv::ReadDpvHeaderDate();
  return "YYYYMMDD";
}

// The date comparison that a false argument would ask for is guarded, in
// the start's design, by a test no eight-character date passes; the open
// compares the dates itself (DpvDateMatches), so the argument is not read.
bool AmsDatabase::StartDpv(bool /*skipDateCheck*/) {
  dpvReady_ = 0;
  CloseDpv();
  // Engine instances share what the opening instance set.
  if (!engineFacade_ && !directoryData.folder.empty()) dpv::SetDpvDatabaseFolder(directoryData.folder);
  // The quiet option turns missing files into a module that is not wanted. It clears kDpv in the
  // shared option set, so the error branch below is passed over, the start ends as disabled with
  // true, and later readers of the option see DPV off.
  if (StartOption(Option::kDpvQuietWhenMissing) && !dpv::DpvFilesPresent()) lookupOptions.Set(Option::kDpv, 0);
  if (StartOption(Option::kDpv) && !dpv::DpvFilesPresent()) {
    AppendErrorLogDpvLine("Error - Could not find dpv files\n");
    DatabaseStatus.store(kStatusFileMissing);
    directoryErrorState.fileCode = kFileIdDpv;
    directoryErrorState.errorKind = kErrorFileFind;
    return false;
  }
  if (!StartOption(Option::kDpv)) {
    dpvStatus_ = kModuleDisabled;
    return true;
  }
  dpv::ReadDpvHeaderDate();
  // An exception is logged and goes no further. It leaves dpvAcquisition_ null and dpvReady_ at 0,
  // so control falls through to the failed status below.
  try {
    dpvAcquisition_ = std::make_unique<dpv::Acquisition>();
  } catch (const std::exception&) {
    AppendErrorLogDpvLine("Error - exception during load\n");
    struct Site;
    dxl::LogAtSite<Site>(kStartDpvSignature, "Exception loading DPV");
  }
  if (dpvAcquisition_ != nullptr) {
    zipCodesOnFile_ = std::make_unique<dpv::ZipCodesOnFile>();
    // An acquisition that was constructed can still report that it did not load, so the ready flag
    // follows Loaded() and not the mere existence of the object.
    dpvReady_ = dpvAcquisition_->Loaded() ? 1 : 0;
  }
  if (dpvReady_ != 0) {
    dpvStatus_ = kModuleInitialized;
  } else {
    dpvStatus_ = kModuleFailed;
    directoryErrorState.fileCode = kFileIdDpv;
  }
  return dpvReady_ != 0;
}

// dpvSha256 tells which hash kind DPV uses; SuiteLink must use the same one. True means loaded or
// not wanted, so a caller that needs the data has to look at suiteLinkReady_ as well.
bool AmsDatabase::StartSuiteLink(bool dpvSha256) {
  suiteLinkReady_ = 0;
  suiteLinkData_.reset();
  if (!StartOption(Option::kSuiteLink)) {
    suiteLinkStatus_ = kModuleDisabled;
    return true;
  }
  const std::string date = ReadSuiteLinkHeader();
  if (!engineFacade_) SuiteLinkDateText = date;
  // Compared after the header is read and before the preload, so a mismatch leaves no data loaded
  // and the ready flag at 0.
  if (SuiteLinkUsesSha256() != dpvSha256) {
    suiteLinkStatus_ = kSuiteLinkShaMismatch;
    return false;
  }
  suiteLinkData_ = std::make_unique<slk::PreloadData>();
  suiteLinkReady_ = suiteLinkData_->Ok() ? 1 : 0;
  if (suiteLinkReady_ != 0) {
    suiteLinkStatus_ = kModuleInitialized;
    // The suffix marks tables that stayed on disk although the option did not ask for it.
    if (!StartOption(Option::kSuiteLinkFromDisk) && SuiteLinkTable::OnDisk()) suiteLinkStatus_ += kSuiteLinkFromDisk;
  } else {
    suiteLinkStatus_ = kModuleFailed;
    directoryErrorState.fileCode = kFileIdSuiteLink;
  }
  return suiteLinkReady_ != 0;
}

namespace {

// The error state of a translation table refused as damaged.
void ReportDamagedTranslation(const std::string& name, const std::string& path, const std::string& problem,
                              std::int32_t fileCode) {
  dpv::ReportDamagedFile(name, path, problem);
  directoryErrorState.fileCode = fileCode;
  DatabaseErrorText = problem + ": " + path;
}

}  // namespace

// Checks only modules that are ready, and withdraws the ready flag of one whose translation table
// is damaged. It stops at the first problem: with a damaged DPV table, SuiteLink is not examined
// and keeps its state.
bool AmsDatabase::CheckAddOnTranslations() {
  if (dpvReady_ != 0) {
    const std::string problem = dpv::SharedTranslationProblem();
    if (!problem.empty()) {
      ReportDamagedTranslation("lcd.dnx", dpv::BuildDpvPath("lcd.dnx"), problem, kFileIdDpv);
      dpvReady_ = 0;
      dpvStatus_ = kModuleFailed;
      DatabaseStatus.store(kStatusDpv);
      return false;
    }
  }
  if (suiteLinkReady_ != 0) {
    std::string name, path;
    const std::string problem = slk::PreloadData::TranslationProblem(name, path);
    if (!problem.empty()) {
      ReportDamagedTranslation(name, path, problem, kFileIdSuiteLink);
      suiteLinkReady_ = 0;
      suiteLinkStatus_ = kModuleFailed;
      DatabaseStatus.store(kStatusSuiteLink);
      return false;
    }
  }
  return true;
}

bool StartDpvModule(AmsDatabase& database, bool dpvOnly) { return database.StartDpv(dpvOnly); }

// The DPV hash flag is read at the moment of this call, so it must already hold its value for the
// current open.
bool StartSuiteLinkModule(AmsDatabase& database) { return database.StartSuiteLink(dpv::DpvUsesSha256.load()); }

bool DpvDateMatches(const std::string& directoryDate) { return dpv::ReadDpvHeaderDate() == directoryDate; }
