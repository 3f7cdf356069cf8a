#include "addons/dpv/acquisition.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>

#include "addons/dpv/data_file.h"
#include "addons/dpv/data_set_checks.h"
#include "addons/dpv/pending_file_texts.h"
#include "addons/dpv/zip4_translation.h"
#include "database/open/deferred_reads.h"
#include "lookup/lookup_options.h"

namespace dpv {
namespace {

// A table's option; kAlways for a table every open takes.
constexpr std::optional<Option> kAlways = std::nullopt;

struct TableRow {
  DpvTableId table;
  std::optional<Option> option;
};

// The order in which each mode opens its tables ("dph.hsa" aside).
constexpr TableRow kWholeOrder[] = {
    {kTableHsc, Option::kDpvTableHsc},
    {kTableHsf, kAlways},
    {kTableHsv, Option::kDpvTableHsv},
    {kTableRdi9, Option::kRdi},
    {kTableRdi11, Option::kRdi},
    {kTableHsx, Option::kDpvTableHsx},
    {kTableHsa, kAlways},
    {kTableHsp, Option::kDpvTableHsp},
    {kTableHsu, Option::kDpvTableHsu},
    {kTableHsn, Option::kDpvTableHsn},
    {kTableHst, Option::kDpvTableHst},
    {kTableHsy, Option::kDpvTableHsy},
    {kTableHsz, Option::kDpvTableHsy},
    {kTableHsr, Option::kDpvTableHsr},
    {kTableHsd, Option::kDpvTableHsd},
};
constexpr TableRow kSplitOrder[] = {
    {kTableHsc, Option::kDpvTableHsc}, {kTableHsf, kAlways},
    {kTableHsx, Option::kDpvTableHsx}, {kTableHsv, Option::kDpvTableHsv},
    {kTableHsp, Option::kDpvTableHsp}, {kTableHsu, Option::kDpvTableHsu},
    {kTableHsn, Option::kDpvTableHsn}, {kTableHst, Option::kDpvTableHst},
    {kTableHsy, Option::kDpvTableHsy}, {kTableHsz, Option::kDpvTableHsy},
    {kTableHsr, Option::kDpvTableHsr}, {kTableHsd, Option::kDpvTableHsd},
    {kTableRdi9, Option::kRdi},        {kTableRdi11, Option::kRdi},
};

// The summary lines of a failed whole-mode open, first match wins.
struct FailureRow {
  DpvTableId table;
  std::optional<Option> option;
  const char* line;
};
constexpr FailureRow kFailureLines[] = {
    {kTableHsf, kAlways, "DPV Error - loading Hsf file\n"},
    {kTableHsc, Option::kDpvTableHsc, "DPV Error - loading Hsc file\n"},
    {kTableHsv, Option::kDpvTableHsv, "DPV Error - loading Hsv file\n"},
    {kTableRdi9, Option::kRdi, "RDI Error - loading RDI 9-digit file\n"},
    {kTableRdi11, Option::kRdi, "RDI Error - loading RDI 11-digit file\n"},
    {kTableHsx, Option::kDpvTableHsx, "DPV Error - loading Hsx file\n"},
    {kTableHsp, Option::kDpvTableHsp, "DPV Error - loading Hsp file\n"},
    {kTableHsu, Option::kDpvTableHsu, "DPV Error - loading Hsu file\n"},
    {kTableHsn, Option::kDpvTableHsn, "DPV Error - loading Hsn file\n"},
    {kTableHst, Option::kDpvTableHst, "DPV Error - loading Hst file\n"},
    {kTableHsy, Option::kDpvTableHsy, "DPV Error - loading Hsy file\n"},
    {kTableHsz, Option::kDpvTableHsy, "DPV Error - loading Hsz file\n"},
    {kTableHsr, Option::kDpvTableHsr, "DPV Error - loading Hsr file\n"},
    {kTableHsd, Option::kDpvTableHsd, "DPV Error - loading Hsd file\n"},
};

bool OptionOn(std::optional<Option> option) { return !option || lookupOptions.Get(*option) != 0; }

// Every option an open reads: the mode options, then each table's option
// as the whole-mode order states it (0 for a table always opened).
std::array<int, Acquisition::kOpenOptionCount> OpenOptionValues() {
  constexpr Option kModeOptions[] = {Option::kDpvSplit, Option::kDpvFromDisk, Option::kProfileNineRules};
  static_assert(std::size(kModeOptions) + std::size(kWholeOrder) == Acquisition::kOpenOptionCount);
  std::array<int, Acquisition::kOpenOptionCount> values{};
  std::size_t n = 0;
  for (const Option option : kModeOptions) values[n++] = lookupOptions.Get(option);
  for (const TableRow& row : kWholeOrder) values[n++] = row.option ? lookupOptions.Get(*row.option) : 0;
  return values;
}

std::string ErrorLine(const std::string& status, const std::string& name) {
  return "DPV Error - " + status + " (" + name + ")\n";
}

int PartsOf(DpvTableId table) { return table == kTableHsa ? kDeliveryPointParts : 1; }

// The open texts of a file that failed its load, unless it named itself
// damaged or failed only because an earlier file had (which reported
// itself then, as a cut "dph.hsf" header did).
void ReportLoadFailure(const DataFile& loader) {
  if (loader.Damaged() || loader.Status() == kFilesNotValid || SharedTables.dateHeaderCut) return;
  ReportPendingFileTexts();
}

// Loads a table into its image (the first user); null when it failed.
std::unique_ptr<ShadEmdpLookup> OpenDpvTable(DpvTableId table) {
  TableImage& slot = SharedTables.tables[table];
  FreeTableImage(slot);
  const std::string name = DpvTableFileName(table);
  const int parts = PartsOf(table);
  DataFile loader(BuildDpvPath(name), slot.image, parts, false);
  // The table set owns a stream the load left open.
  std::FILE* stream = loader.File();
  loader.SetFile(nullptr);
  // In a signed set a table that begins with neither signature has a
  // damaged header, not none.
  if (loader.IsOk()) loader.RefuseUnlessTable(SharedTables.signedHeaders, loader.LoadedLength());
  if (!DpvFilesValid || !loader.IsOk()) {
    if (stream != nullptr) std::fclose(stream);
    FreeTableImage(slot);
    ReportLoadFailure(loader);
    std::string status;
    loader.StatusText(status);
    AppendDpvLogLine(DpvFilesValid ? ErrorLine(status, name) : "DPV Error - AreFilesValid (" + name + ")\n");
    return nullptr;
  }
  slot.length = loader.LoadedLength();
  if (slot.length == 0) {
    if (stream != nullptr) std::fclose(stream);
    FreeTableImage(slot);
    return nullptr;
  }
  if (!slot.image.empty() && stream != nullptr) {
    std::fclose(stream);
    stream = nullptr;
  }
  slot.stream = stream;
  return std::make_unique<ShadEmdpRam>(slot.image, slot.length, parts);
}

// A probe over an image a first user loaded; null when none is held.
std::unique_ptr<ShadEmdpLookup> ShareDpvTable(DpvTableId table) {
  const TableImage& slot = SharedTables.tables[table];
  if (slot.length == 0) return nullptr;
  if (table == kTableHsa && slot.image.size() != kDeliveryPointParts) return nullptr;
  return std::make_unique<ShadEmdpRam>(slot.image, slot.length, PartsOf(table));
}

void FreeSharedTables() {
  SharedTables.dpvDate.clear();
  SharedTables.signedHeaders = false;
  SharedTables.dateHeaderCut = false;
  SharedTables.detailTag.store(kDetailTagUnread);
  for (TableImage& table : SharedTables.tables) FreeTableImage(table);
  SharedTables.segmentBuffer.clear();
  SharedTables.segmentLength = 0;
  SharedTables.loadedSegment = kNoSegmentLoaded;
  SharedTables.rdi9Probe.reset();
  SharedTables.rdi11Probe.reset();
  SharedTables.dpvPath.clear();
  DpvFilesValid = true;
  DpvCheckDate.clear();
  DpvUsesSha256 = false;
}

bool TableOpened(const std::array<std::unique_ptr<ShadEmdpLookup>, kTableCount>& probes, DpvTableId table) {
  if (table == kTableRdi9) return SharedTables.rdi9Probe != nullptr;
  if (table == kTableRdi11) return SharedTables.rdi11Probe != nullptr;
  return probes[table] != nullptr;
}

}  // namespace

Acquisition::Acquisition(int /*unused*/) {
  currentZip4_.fill(' ');
  openOptions_ = OpenOptionValues();
  split_ = lookupOptions.Get(Option::kDpvSplit) != 0;
  if (split_) queryMutex_ = &SegmentQueryMutex;
  if (split_) {
    OpenSplit();
  } else {
    OpenWhole();
  }
  ReadDpvHeaderTag();
}

Acquisition::~Acquisition() { Release(); }

// While this object holds its share, no other open is the first and
// nothing frees the set: the date and the tables stay as they are, and a
// new open in whole mode shares exactly them. With "dph.hsa" read from
// disk, a new open would open the file again, so only a set held in memory
// counts.
bool Acquisition::AnswersAsNew() const {
  return loaded_ && !split_ && DpvFilesValid && !SharedTables.dpvDate.empty() &&
         SharedTables.tables[kTableHsa].image.size() == kDeliveryPointParts && openOptions_ == OpenOptionValues();
}

std::string SharedTranslationProblem() {
  const std::lock_guard<std::mutex> hold(TableSetMutex);
  if (SharedTables.translationImage.empty() || SharedTables.translationLength == 0) return {};
  return TranslationTableProblem(SharedTables.translationImage[0].get(), SharedTables.translationLength);
}

void Acquisition::AttachZip4Translation() {
  ++SharedTables.translationUsers;
  if (SharedTables.translationUsers > 1) {
    if (SharedTables.translationLength != 0 && !SharedTables.translationImage.empty()) {
      translation_ = std::make_unique<Lcd>(SharedTables.translationImage[0].get(), SharedTables.translationLength);
    }
    return;
  }
  for (const auto& block : SharedTables.translationImage) LoadedFileTable.Erase(block.get());
  DataFile loader(BuildDpvPath("lcd.dnx"), SharedTables.translationImage, 1, false);
  if (!loader.IsOk()) {
    SharedTables.translationImage.clear();
    ReportLoadFailure(loader);
    std::string status;
    loader.StatusText(status);
    AppendDpvLogLine(ErrorLine(status, "lcd.dnx"));
    return;
  }
  SharedTables.translationLength = loader.LoadedLength();
  if (SharedTables.translationLength != 0 && !SharedTables.translationImage.empty()) {
    translation_ = std::make_unique<Lcd>(SharedTables.translationImage[0].get(), SharedTables.translationLength);
  }
}

void Acquisition::OpenTable(DpvTableId table, bool firstUser) {
  // The RDI probes are process-wide and read without a lock: only the first
  // user makes them.
  if ((table == kTableRdi9 || table == kTableRdi11) && !firstUser) return;
  std::unique_ptr<ShadEmdpLookup> probe = firstUser ? OpenDpvTable(table) : ShareDpvTable(table);
  if (table == kTableRdi9) {
    SharedTables.rdi9Probe = std::move(probe);
  } else if (table == kTableRdi11) {
    SharedTables.rdi11Probe = std::move(probe);
  } else {
    probes_[table] = std::move(probe);
  }
}

void Acquisition::OpenWhole() {
  const std::lock_guard<std::mutex> hold(TableSetMutex);
  const bool firstUser = ++SharedTables.wholeUsers == 1;
  counted_ = true;
  // Every header is checked against the date: it is read first.
  if (firstUser) ReadDpvHeaderDate();
  AttachZip4Translation();
  loaded_ = translation_ != nullptr;
  const bool diskMode = lookupOptions.Get(Option::kDpvFromDisk) != 0;
  DpvTableId failedAt = kTableCount;
  for (const TableRow& row : kWholeOrder) {
    // Each table only while every earlier one opened; "dph.hsz" even after
    // "dph.hsy" failed.
    if (!loaded_ && !(row.table == kTableHsz && failedAt == kTableHsy)) continue;
    if (!OptionOn(row.option)) continue;
    if (row.table == kTableHsa && diskMode) continue;
    // A later user shares "dph.hsa" only when its parts are in memory; it
    // reads the file otherwise (below).
    if (row.table == kTableHsa && !firstUser && SharedTables.tables[kTableHsa].image.size() != kDeliveryPointParts) {
      continue;
    }
    OpenTable(row.table, firstUser);
    if (!TableOpened(probes_, row.table) && loaded_) {
      loaded_ = false;
      failedAt = row.table;
    }
  }
  if (firstUser) ReadDpvHeaderDate();
  if (loaded_ && probes_[kTableHsa] == nullptr) OpenDiskDeliveryPoint();
  if (!loaded_ || SharedTables.dpvDate.empty() || !DpvFilesValid) LogWholeModeFailure();
}

void Acquisition::OpenDiskDeliveryPoint() {
  auto disk = std::make_unique<ShadEmdpDisk>(BuildDpvPath("dph.hsa"));
  if (disk->File().File() == nullptr) {
    ReportPendingFileTexts();
    loaded_ = false;
    return;
  }
  // Read from disk, the table is held to the checks of a loaded one.
  if (disk->File().RefuseUnlessTable(SharedTables.signedHeaders, disk->Size())) {
    loaded_ = false;
    return;
  }
  probes_[kTableHsa] = std::move(disk);
}

void Acquisition::LogWholeModeFailure() const {
  if (translation_ == nullptr) return AppendDpvLogLine("DPV Error - loading lcd file\n");
  if (probes_[kTableHsa] == nullptr) return AppendDpvLogLine("DPV Error - loading Hsa file\n");
  for (const FailureRow& row : kFailureLines) {
    if (OptionOn(row.option) && !TableOpened(probes_, row.table)) return AppendDpvLogLine(row.line);
  }
  if (SharedTables.dpvDate.empty()) return AppendDpvLogLine("DPV Error - loading dpvDate\n");
  AppendDpvLogLine("DPV Error - AreFilesValid\n");
}

void Acquisition::OpenSplit() {
  const std::lock_guard<std::mutex> hold(TableSetMutex);
  const bool firstUser = ++SharedTables.splitUsers == 1;
  counted_ = true;
  if (firstUser) ReadDpvHeaderDate();
  AttachZip4Translation();
  if (SharedTables.segmentBuffer.empty()) {
    SharedTables.segmentBuffer.emplace_back(kSegmentBufferLength);
    if (!SharedTables.segmentBuffer[0]) SharedTables.segmentBuffer.clear();
  }
  for (const TableRow& row : kSplitOrder) {
    if (OptionOn(row.option)) OpenTable(row.table, firstUser);
  }
  if (firstUser) {
    LoadFirstSegment();
    ReadDpvHeaderDate();
  } else {
    // Queries of other users may be swapping the segment meanwhile.
    const std::lock_guard<std::mutex> segmentHold(SegmentQueryMutex);
    MakeSegmentProbe();
  }
  if (probes_[kTableHsa] == nullptr && SharedTables.tables[kTableHsa].image.empty() &&
      SharedTables.segmentBuffer.empty()) {
    OpenDiskDeliveryPoint();
  }
  if (probes_[kTableHsa] == nullptr) ReportPendingFileTexts();
  // A set that failed its checks (a damaged segment among them) answers
  // nothing.
  loaded_ = SplitTablesPresent() && DpvFilesValid;
}

bool Acquisition::SplitTablesPresent() const {
  if (probes_[kTableHsa] == nullptr || translation_ == nullptr || probes_[kTableHsf] == nullptr) return false;
  for (const TableRow& row : kSplitOrder) {
    if (row.option && OptionOn(row.option) && !TableOpened(probes_, row.table)) return false;
  }
  return !SharedTables.dpvDate.empty();
}

void Acquisition::Release() {
  loaded_ = false;
  const std::lock_guard<std::mutex> hold(TableSetMutex);
  if (counted_) {
    std::uint32_t& users = split_ ? SharedTables.splitUsers : SharedTables.wholeUsers;
    if (users > 0 && --users == 0) {
      // Probes of this object read the images: they go first.
      for (auto& probe : probes_) probe.reset();
      translation_.reset();
      const bool otherMode = (split_ ? SharedTables.wholeUsers : SharedTables.splitUsers) != 0;
      if (!otherMode) FreeSharedTables();
    }
  }
  if (SharedTables.translationUsers > 0 && --SharedTables.translationUsers == 0) {
    translation_.reset();
    for (const auto& block : SharedTables.translationImage) LoadedFileTable.Erase(block.get());
    SharedTables.translationImage.clear();
    SharedTables.translationLength = 0;
  }
  translation_.reset();
  for (auto& probe : probes_) probe.reset();
}

}  // namespace dpv
