#include "database/open/directory_interface.h"

#include <atomic>
#include <cstdio>
#include <string_view>

#include "database/open/ams_database.h"
#include "database/open/deferred_reads.h"
#include "database/open/directory_data.h"
#include "database/open/directory_errors.h"
#include "database/open/directory_hooks.h"
#include "database/open/module_state.h"
#include "lookup/lookup_options.h"
#include "support/error_log_file.h"

std::string ModuleStatusText;

namespace {

// DecodeDirectoryDate tests for this value as a plain 14, so the two must change together.
constexpr std::int32_t kStatusAddOnMonth = 14;
constexpr std::size_t kDirectorySectionRoom = 67;
constexpr std::string_view kDatePlaceholder = "YYYYMMDD";

bool InterfaceOption(Option position) { return lookupOptions.Get(position) != 0; }

// The open's error file in the log folder; every write is dropped when it
// did not open.
class ErrorTextFile {
 public:
  explicit ErrorTextFile(bool open) : file_(open ? OpenErrorLog(kOpenErrorFileName, "w") : nullptr) {}
  ~ErrorTextFile() {
    if (file_ != nullptr) std::fclose(file_);
  }
  // A copy would close the same stream twice.
  ErrorTextFile(const ErrorTextFile&) = delete;
  ErrorTextFile& operator=(const ErrorTextFile&) = delete;

  bool IsOpen() const { return file_ != nullptr; }
  void Write(const std::string& text) {
    if (file_ != nullptr) std::fwrite(text.data(), 1, text.size(), file_);
  }

 private:
  std::FILE* file_;
};

std::string FileStatusLine(const FileStatusEntry& row) {
  return std::string(row.name) + ", " + row.status + ", " + row.size;
}

}  // namespace

namespace vqm {

DirectoryInterface::DirectoryInterface(const char* directoryPath, const ModuleStatusVector& report, bool loadAllScf,
                                       bool preload, const char* /*versionCycle*/, int blockCacheCount,
                                       int secondBlockCacheCount, bool singleInterface, const char* ewsPath,
                                       bool dpvOnly) {
  DirectoryOpenSettings settings;
  const std::string path = directoryPath != nullptr ? directoryPath : "";
  settings.folder = path;
  settings.loadFlag = loadAllScf ? 'B' : 'S';
  settings.reserved = secondBlockCacheCount;
  settings.blockCacheSize = blockCacheCount;
  settings.memoryMode = preload;
  settings.singleThread = singleInterface;
  settings.ewsFolder = ewsPath != nullptr ? ewsPath : "";
  settings.dpvOnly = dpvOnly;
  settings.backgroundLoad = BackgroundLoadRequested();
  database_ = std::make_unique<AmsDatabase>(settings);
  if (dpvOnly) {
    // No loader runs in a DPV-only open, so the registered files are read here, ahead of the
    // translation check.
    ReadRegisteredDpvFiles();
    database_->CheckAddOnTranslations();
  }

  // Without a report from the caller the section goes to one of its own.
  ModuleStatusList own;
  ModuleStatusList& list = report != nullptr ? *report : own;
  // Removing first keeps a single section of this name when the caller's list already holds one
  // from an earlier open.
  list.Remove("Directory");
  ModuleStatus& section = list.Append("Directory", kDirectorySectionRoom);
  section.AddLine(path);
  if (dpvOnly) {
    section.AddLine("DPV Status: " + database_->DpvStatusText());
    return;
  }
  // A mismatch found here stores status 14, which makes WriteReport open the error file even when
  // every file row reads as loaded.
  CheckAddOnMonths();
  WriteReport(path, section);
  if (Status() == 1) section.SetStatus(0);
}

void DirectoryInterface::WriteReport(const std::string& path, ModuleStatus& section) {
  ErrorTextFile errorFile(Status() != 1);
  if (Status() != 1) {
    char head[32];
    std::snprintf(head, sizeof head, ",%d\n", Status());
    errorFile.Write(path + head);
    // Emptying the registry also stops a loader still reading: ReadDeferredFile gives up once the
    // registry is smaller than it was at the start.
    LoadedFileTable.Clear();
  }
  for (std::size_t n = 0; n < kFileStatusRows; ++n) {
    const FileStatusEntry& row = FileStatusRow(n);
    const std::string line = FileStatusLine(row);
    section.AddLine(line);
    // The section has already taken the row, so it lists empty and loaded rows too; the
    // process-wide text and the error file get only named rows with another status.
    if (row.name[0] == '\0' || std::string_view(row.status) == kRowLoaded) continue;
    ModuleStatusText += line + "\n";
    errorFile.Write(line + "\n");
  }
  section.AddLine("DPV Status: " + database_->DpvStatusText());
  section.AddLine("LACS Link Status: " + LacsLinkStatusText);
  section.AddLine("Suite Link Status: " + database_->SuiteLinkStatusText());
  section.AddLine("Cycle and Version Status: " + database_->DirectoryStatusText());
  if (!message_.empty()) {
    section.AddLine(message_);
    errorFile.Write("\n" + message_ + "\n");
  }
}

// Leaves message_ empty when there is nothing to report. A directory month of 0 gives "Dir Not
// Found" and leaves the status as it is; only a mismatch changes it.
void DirectoryInterface::CheckAddOnMonths() {
  const std::string directory = DirectoryDateText('-', false);
  if (directory.empty()) {
    message_ = "Dir Not Found";
    return;
  }
  if (Status() != 0) return;
  // The first module whose month differs names the mismatch; a module
  // without a date differs.
  if (InterfaceOption(Option::kDpv) && DpvMonthText('-', false) != directory) {
    message_ = "DPV Mismatch";
  } else if (InterfaceOption(Option::kSuiteLink) && SuiteLinkMonthText('-', false) != directory) {
    message_ = "Suite Mismatch";
  } else if ((InterfaceOption(Option::kLacsLinkInMemory) || InterfaceOption(Option::kLacsLinkFromDisk)) &&
             LacsLinkMonthText('-', false) != directory) {
    message_ = "LACS Mismatch";
  }
  if (!message_.empty()) DatabaseStatus.store(kStatusAddOnMonth);
}

DirectoryInterface::~DirectoryInterface() {
  if (database_ != nullptr) database_->Close();
  database_.reset();
  message_.clear();
}

int DirectoryInterface::Status() const { return DatabaseStatus.load(); }

void DirectoryInterface::SetEwsEnabled(bool on) {
  if (database_ != nullptr) database_->SetEwsEnabled(on);
}

bool DirectoryInterface::EwsEnabled() const { return database_ != nullptr && database_->EwsEnabled(); }

bool DirectoryInterface::IsDpvLoaded() const { return database_ != nullptr && database_->IsDpvReady(); }

bool DirectoryInterface::IsSuiteLinkLoaded() const { return database_ != nullptr && database_->IsSuiteLinkReady(); }

bool DirectoryInterface::IsLacsLinkLoaded() const { return database_ != nullptr && IsLacsLinkReady(); }

int DirectoryInterface::ReopenDpv() {
  if (database_ == nullptr) return 1;
  const bool ready = database_->StartDpv(true);
  // This runs even when the start failed, because the call also empties the registry. Its result
  // is not used: readiness and the translation check decide the answer.
  ReadRegisteredDpvFiles();
  return ready && database_->CheckAddOnTranslations() ? 1 : 0;
}

void DirectoryInterface::CloseDpv() {
  if (database_ != nullptr) database_->CloseDpv();
}

void DirectoryInterface::GetDirectoryDate(int& month, int& day, int& year) const {
  if (database_ == nullptr) return;
  month = directoryData.date.month;
  day = directoryData.date.day;
  year = directoryData.date.year;
}

const std::string& DirectoryInterface::GetDatabaseErrorText() const { return DatabaseErrorText; }

std::int32_t DirectoryInterface::ErrorCode() { return directoryErrorState.errorKind; }

std::int32_t DirectoryInterface::ErrorFileCode() { return directoryErrorState.fileCode; }

std::string DirectoryInterface::ErrorFileName() { return directoryErrorState.fileName; }

std::string DirectoryInterface::ErrorDiagnostics() { return directoryErrorState.diagnostic; }

std::string DirectoryInterface::ErrorMessage() { return DatabaseErrorText; }

std::string DirectoryInterface::DpvDateText() const {
  if (database_ == nullptr) return {};
  const std::string date = database_->GetDpvDate();
  // The placeholder means that no date is known. AddOnMonthText repeats this test because the
  // LACSLink and SuiteLink dates reach it unfiltered.
  return date == kDatePlaceholder ? std::string() : date;
}

const std::string& DirectoryInterface::LacsLinkDateText() const {
  // The function returns a reference, so the empty answer needs a string that outlives the call.
  static const std::string kNoDate;
  return database_ != nullptr ? GetLacsLinkDate() : kNoDate;
}

const std::string& DirectoryInterface::SuiteLinkDateText() const {
  static const std::string kNoDate;
  return database_ != nullptr ? GetSuiteLinkDate() : kNoDate;
}

std::string DirectoryInterface::DirectoryDateText(char fill, bool withDay) const {
  const DirectoryDate& date = directoryData.date;
  // Month 0 is what DecodeDirectoryDate leaves for a month it cannot use. Month 99 passes: the
  // header code "9913" gives "99-2013", which equals no add-on month from 01 to 12.
  if (database_ == nullptr || date.month == 0) return {};
  char text[48];
  if (withDay) {
    std::snprintf(text, sizeof text, "%2.2d%c%2.2d%c%4.4d", date.month, fill, date.day, fill, date.year);
  } else {
    std::snprintf(text, sizeof text, "%2.2d%c%4.4d", date.month, fill, date.year);
  }
  return text;
}

std::string DirectoryInterface::AddOnMonthText(const std::string& date, char fill, bool withDay) const {
  // The length test keeps the fixed positions below in range. With fill '-', "20190315" gives
  // "03-15-2019" with the day and "03-2019" without, the same layout as DirectoryDateText, which
  // the month check relies on.
  if (database_ == nullptr || date.size() != kDatePlaceholder.size() || date == kDatePlaceholder) return {};
  std::string text = date.substr(4, 2) + fill;
  if (withDay) text += date.substr(6, 2) + fill;
  return text + date.substr(0, 4);
}

std::string DirectoryInterface::DpvMonthText(char fill, bool withDay) const {
  return database_ == nullptr ? std::string() : AddOnMonthText(database_->GetDpvDate(), fill, withDay);
}

std::string DirectoryInterface::LacsLinkMonthText(char fill, bool withDay) const {
  return AddOnMonthText(LacsLinkDateText(), fill, withDay);
}

std::string DirectoryInterface::SuiteLinkMonthText(char fill, bool withDay) const {
  return AddOnMonthText(SuiteLinkDateText(), fill, withDay);
}

}  // namespace vqm

namespace {

std::atomic<bool> backgroundLoad{false};

}  // namespace

bool BackgroundLoadRequested() { return backgroundLoad.load(); }

void RequestBackgroundLoad() { backgroundLoad.store(true); }
