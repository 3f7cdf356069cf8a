// The loader body: reads every file the open registered, builds the derived
// tables and finishes the load, on its own thread or on the caller's. It
// gives up, cleanly, when Close shrinks the registry.
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "database/access/box_data_checks.h"
#include "database/access/coded_words.h"
#include "database/access/directory_accessors.h"
#include "database/access/directory_lookups.h"
#include "database/access/street_data_records.h"
#include "database/access/street_sections.h"
#include "database/access/zip_move_record.h"
#include "database/data_files/ews_table.h"
#include "database/data_files/lacs_table.h"
#include "database/open/ams_database.h"
#include "database/open/block_caches.h"
#include "database/open/database_tables.h"
#include "database/open/deferred_reads.h"
#include "database/open/directory_data.h"
#include "database/open/directory_errors.h"
#include "database/open/directory_hooks.h"
#include "database/open/directory_path.h"
#include "database/open/size_list.h"
#include "database/open/state_city_name_index.h"
#include "database/open/unit_word_list.h"
#include "database/open/word_lists.h"
#include "lookup/lookup_options.h"
#include "platform/ascii.h"
#include "support/regular_file.h"

namespace {

constexpr std::size_t kLoaderChunk = std::size_t{1} << 20;

enum class DeferredOutcome { kRead, kStopped, kFailed };

void ReportDeferredFailure(const std::string& path) {
  ReportDirectoryFileFailure("Read error in file: ", path, kErrorFileRead, kStatusReadError);
}

// Reads one registered file into its buffer, checking before every chunk
// whether Close has begun to shrink the registry.
DeferredOutcome ReadDeferredFile(void* buffer, const DeferredRead& read, std::size_t startCount,
                                 const std::atomic<bool>& stop) {
  struct stat status {};
  std::FILE* file = OpenRegularFile(read.path, status);
  // A file that no longer opens is a read error.
  if (file == nullptr) return DeferredOutcome::kFailed;
  if (read.offset != 0 && std::fseek(file, static_cast<long>(read.offset), SEEK_SET) != 0) {
    std::fclose(file);
    return DeferredOutcome::kFailed;
  }
  auto* bytes = static_cast<std::uint8_t*>(buffer);
  DeferredOutcome outcome = DeferredOutcome::kRead;
  for (std::size_t done = 0; done < read.size;) {
    if (stop.load() || LoadedFileTable.Size() < startCount) {
      outcome = DeferredOutcome::kStopped;
      break;
    }
    const std::size_t piece = std::min<std::size_t>(kLoaderChunk, read.size - done);
    if (std::fread(bytes + done, 1, piece, file) != piece) {
      outcome = DeferredOutcome::kFailed;
      break;
    }
    done += piece;
  }
  std::fclose(file);
  return outcome;
}

void BuildWordCodeMaps() {
  LoadSuffixTable();
  LoadDirectionalTable();
  LoadUnitDesignatorTable();
  LoadLevelDesignatorTable();
}

// The early-warning data: the table in memory (option kProfileNineRules), whose failure
// fails the load, or the directory's files rebuilt, whose outcome does not
// count.
bool LoadEarlyWarningData() {
  if (lookupOptions.Get(Option::kProfileNineRules) == 0) {
    if (!directoryData.ewsFolder.empty()) {
      RebuildEwsFiles(directoryData.ewsFolder, directoryData.folder,
                      [](const std::string& path) { return UpdateSizeTableEntry(directoryData.folder, path); });
    }
    return true;
  }
  EwsLoadFailure failure;
  if (!LoadEwsTable(directoryData.ewsFolder, EarlyWarningTable, failure)) return true;
  SetErrorFileName(failure.fileName);
  directoryErrorState.diagnostic = failure.diagnostic;
  directoryErrorState.errorKind = failure.errorKind;
  directoryErrorState.fileCode = kFileIdEws;
  DatabaseStatus.store(kStatusEws);
  return false;
}

// Empties the registry however the loader ends, so that no lookup waits for
// reads that will never come: the waiters then see the status the loader
// left.
class RegistryClearedOnExit {
 public:
  RegistryClearedOnExit() = default;
  RegistryClearedOnExit(const RegistryClearedOnExit&) = delete;
  RegistryClearedOnExit& operator=(const RegistryClearedOnExit&) = delete;
  ~RegistryClearedOnExit() { LoadedFileTable.Clear(); }
};

// lacs.bin, read with the deferred files, must hold its records in key
// order with keys, codes and texts a lookup can use; a damaged table would
// answer LACS status wrongly, so the directory is not opened from it.
bool LacsTableWhole() {
  const DirectoryData& d = directoryData;
  if (!d.lacs) return true;  // not loaded (option kPartialDirectory)
  const std::string problem = LacsTableProblem(d.lacs.View());
  if (problem.empty()) return true;
  ReportDirectoryFileFailure(problem + ": ", MakeDirectoryPath(d.folder, "\\str\\lacs.bin"), kErrorFileRead,
                             kStatusReadError);
  return false;
}

// The ZIP move pair (option kZipMove): its index in order and naming records of
// the record file, whose number fields hold digits.
bool ZipMoveTablesWhole() {
  const DirectoryData& d = directoryData;
  if (!d.zipmoveNdx && !d.zipmoveZpm) return true;
  const ZipMoveProblem problem = ZipMoveTablesProblem(d.zipmoveNdx.View(), d.zipmoveZpm.View());
  if (problem.text.empty()) return true;
  ReportDirectoryFileFailure(problem.text + ": ", MakeDirectoryPath(d.folder, "\\str\\" + problem.file), kErrorFileRead,
                             kStatusReadError);
  return false;
}

// The PO Box and rural-route data as their indexes give it.
bool BoxDataWhole() {
  for (const auto& [problem, name] : {std::pair{PoBoxDataProblem(), "\\pob\\pob.bin"},
                                      std::pair{RuralRouteDataProblem(), "\\rrt\\rrt.bin"}}) {
    if (problem.empty()) continue;
    ReportDirectoryFileFailure(problem + ": ", MakeDirectoryPath(directoryData.folder, name), kErrorFileRead,
                               kStatusReadError);
    return false;
  }
  return true;
}

// The street-name lists of the street data loaded whole (the sections read
// on demand are checked by the lookup that first reads a ZIP Code's list).
bool StreetNameListsWhole() {
  for (std::int32_t zip = 1; zip <= kHighestStreetZip; ++zip) {
    const std::string problem = LoadedStreetNameListProblem(zip);
    if (problem.empty()) continue;
    char name[24];
    std::snprintf(name, sizeof name, "\\str\\strbin.%3.3d", zip / 10000);
    ReportDirectoryFileFailure(problem + ": ", MakeDirectoryPath(directoryData.folder, name), kErrorFileRead,
                               kStatusReadError);
    return false;
  }
  return true;
}

// Every state's abbreviation in out.chr is two capital letters.
bool StateAbbreviationsWhole() {
  const std::int32_t states = DirectoryImageAccessors::GetStateCount();
  for (std::int32_t n = 0; n < states; ++n) {
    char code[8] = {};
    if (!DirectoryLookups::GetStateAbbreviation(n, code, sizeof code - 1) || std::strlen(code) != 2 ||
        !platform::ascii::IsUpper(code[0]) || !platform::ascii::IsUpper(code[1])) {
      return false;
    }
  }
  return true;
}

// The name lists of out.chr: each state's city-name block opens with its
// marker and holds its cities' names, the state abbreviation list gives
// every state its code, and the word list of text 0 ends with its marker.
// Lists that do not are damaged.
bool CityNamesWhole() {
  if (stateCityNameIndex->Complete() && StateAbbreviationsWhole() && WordListWhole()) return true;
  ReportDirectoryFileFailure("A name list breaks its markers or ends before its names: ",
                             MakeDirectoryPath(directoryData.folder, "\\out\\out.chr"), kErrorFileRead,
                             kStatusReadError);
  return false;
}

}  // namespace

int AmsDatabase::LoadDeferredFiles(AmsDatabase& database) {
  const std::lock_guard<std::mutex> hold(DataFileLoadMutex);
  const RegistryClearedOnExit cleared;
  const DeferredReadRegistry::Entries entries = LoadedFileTable.Snapshot();
  for (const auto& [buffer, read] : entries) {
    const DeferredOutcome outcome =
        ReadDeferredFile(const_cast<void*>(buffer), read, entries.size(), database.stopLoader_);
    if (outcome == DeferredOutcome::kStopped) return 0;
    if (outcome == DeferredOutcome::kFailed) {
      ReportDeferredFailure(read.path);
      return 1;
    }
  }
  if (!LacsTableWhole() || !ZipMoveTablesWhole() || !BoxDataWhole() || !database.CheckAddOnTranslations() ||
      (database.memoryMode_ && !StreetNameListsWhole())) {
    return 1;
  }
  BuildWordCodeMaps();
  SetStreetRecordWidths();
  if (!MapDirectorySections()) {
    DatabaseStatus.store(kStatusLoader);
    return 1;
  }
  RecordPuertoRicoStateNumber();
  AllocateBlockCaches(database.ScfList());
  if (lookupOptions.Get(Option::kEarlyWarning) != 0 && !LoadEarlyWarningData()) return 1;
  BuildStateCityIndexAndSegmentMap();
  if (!CityNamesWhole()) return 1;
  CreateLocationCodeStore(directoryData.folder, lookupOptions.Get(Option::kLocationTablesFromDisk) != 0);
  if (lookupOptions.Get(Option::kReverseLookup) != 0 && !LocationCodeStoreWhole()) return 1;
  if (!database.memoryMode_) CreateReadAheadReader(database.singleThread_);
  BuildDirectorySearchTables();
  CountWordListPlacement();
  if (!StartLacsLinkModule(database)) {
    DatabaseStatus.store(kStatusLoader);
    LogDirectoryError("Lacs", "Failed to load");
    directoryErrorState.fileCode = kFileIdLacsLink;
    directoryErrorState.errorKind = kErrorFileFind;
    return 1;
  }
  return 0;
}
