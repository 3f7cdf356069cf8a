/*
 * Puts the location and street readers behind the calls the directory loader makes, and keeps a
 * count that tells when the directory's word lists changed. The loader creates the location store
 * first and, for reverse lookup, then asks whether its files are whole. The count rises both when
 * the loader has built its search tables and when the later objects are released.
 */
#include "database/open/directory_hooks.h"

#include <atomic>

#include "database/access/directory_readers.h"
#include "database/access/location_entries.h"
#include "database/open/directory_data.h"
#include "database/open/directory_errors.h"
#include "database/open/size_list.h"

void SetStreetRecordWidths() {}
void CreateLocationCodeStore(const std::string& folder, bool readsLocationFiles) {
  CreateLocationReader(folder, readsLocationFiles);
}
// Stops at the first problem and reports it; a missing reader gives false without a report.
bool LocationCodeStoreWhole() {
  const dgu::LocationFileReader* reader = LocationReader();
  if (reader == nullptr) return false;
  if (!reader->Damage().path.empty()) {
    const dgu::LocationFileReader::Problem& damage = reader->Damage();
    ReportDirectoryFileFailure(damage.reason + ": ", damage.path, kErrorFileRead, kStatusReadError);
    return false;
  }
  // The reader serves an index shorter than one entry a block, but the
  // directory's size list tells a cut one.
  if (ListedSizeDiffers(directoryData.folder, reader->IndexPath())) {
    ReportDirectoryFileFailure("Checksum error: the size list gives another length: ", reader->IndexPath(),
                               kErrorFileSync, kStatusSizeMismatch);
    return false;
  }
  const std::string problem = LocationBlocksProblem();
  if (problem.empty()) return true;
  ReportDirectoryFileFailure(problem + ": ", reader->DataPath(), kErrorFileRead, kStatusReadError);
  return false;
}
void CreateReadAheadReader(bool singleThread) { CreateStreetReader(singleThread); }
namespace {

std::atomic<std::uint64_t> wordListPlacements{0};

}  // namespace

std::uint64_t WordListPlacements() { return wordListPlacements.load(std::memory_order_acquire); }

void CountWordListPlacement() { wordListPlacements.fetch_add(1, std::memory_order_acq_rel); }

// The count rises last, so a thread that reads the new value also sees the releases made before
// it.
void ReleaseLaterDirectoryObjects() {
  ReleaseDirectoryReaders();
  ReleaseWordCaches();
  CountWordListPlacement();
}
