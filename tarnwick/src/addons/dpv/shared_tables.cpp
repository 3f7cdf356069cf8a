/*
 * Defines the table set shared by the whole process with its two mutexes, and offers the folder
 * setters, the file names and the release of a table. The folder setters take TableSetMutex
 * themselves, so a caller must not already hold it.
 */
#include "addons/dpv/shared_tables.h"

#include "database/open/deferred_reads.h"

namespace dpv {
namespace {

// Indexed by DpvTableId, so the order must follow that enumeration.
constexpr const char* kDpvTableFileNames[kTableCount] = {
    "dph.hsa", "dph.hsc", "dph.hsf", "dph.hsx", "dph.hsv", "dph.hsp", "dph.hsu", "dph.hsn",
    "dph.hst", "dph.hsy", "dph.hsz", "dph.hsr", "dph.hsd", "rts.hs9", "rts.hs11",
};

}  // namespace

DpvSharedTables SharedTables;
std::mutex TableSetMutex;
std::mutex SegmentQueryMutex;

const char* DpvTableFileName(DpvTableId table) {
  return table >= 0 && table < kTableCount ? kDpvTableFileNames[table] : "";
}

void SetDpvFolder(const std::string& folder) {
  const std::lock_guard<std::mutex> hold(TableSetMutex);
  // A caller may pass the stored path itself, which needs no copy.
  if (&folder != &SharedTables.dpvPath) SharedTables.dpvPath = folder;
}

void SetDpvDatabaseFolder(const std::string& folder) {
  const std::lock_guard<std::mutex> hold(TableSetMutex);
  SharedTables.databaseFolder = folder;
}

void FreeTableImage(TableImage& table) {
  // Blocks still waiting for the directory loader leave its registry first.
  for (const auto& block : table.image) LoadedFileTable.Erase(block.get());
  table.image.clear();
  table.length = 0;
  if (table.stream != nullptr) std::fclose(table.stream);
  // Cleared so that a second call doesn't close the stream twice.
  table.stream = nullptr;
}

}  // namespace dpv
