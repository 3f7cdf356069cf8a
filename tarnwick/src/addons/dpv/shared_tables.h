#pragma once
// The process-wide DPV table set: the images of every table file with
// their lengths and the streams kept open for tables not held in memory,
// the process-wide RDI probes, the translation image, the split mode's
// segment buffer, the user counts of each mode and the DPV path and dates.
// Everything changes only under TableSetMutex, while an acquisition opens
// or releases; queries read the images without a lock.

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

#include "addons/dpv/data_file.h"
#include "addons/dpv/hashed_tables.h"

namespace dpv {

// The tables in the order of their images; dph.hsa is held in 16 parts.
enum DpvTableId : int {
  kTableHsa,
  kTableHsc,
  kTableHsf,
  kTableHsx,
  kTableHsv,
  kTableHsp,
  kTableHsu,
  kTableHsn,
  kTableHst,
  kTableHsy,
  kTableHsz,
  kTableHsr,
  kTableHsd,
  kTableRdi9,
  kTableRdi11,
  kTableCount,
};

// The file name of a table.
const char* DpvTableFileName(DpvTableId table);

inline constexpr int kDeliveryPointParts = 16;
// The split mode's one segment buffer: 32 MiB and 24 bytes.
inline constexpr std::uint32_t kSegmentBufferLength = 33554456;
inline constexpr int kNoSegmentLoaded = -1;

struct TableImage {
  ImageBlocks image;
  std::uint32_t length = 0;
  // The table's open file, read by the probes when no image is held.
  std::FILE* stream = nullptr;
};

inline constexpr int kDetailTagUnread = -1;

struct DpvSharedTables {
  std::uint32_t wholeUsers = 0;
  std::uint32_t splitUsers = 0;
  std::uint32_t translationUsers = 0;
  TableImage tables[kTableCount];
  std::unique_ptr<ShadEmdpLookup> rdi9Probe;
  std::unique_ptr<ShadEmdpLookup> rdi11Probe;
  ImageBlocks translationImage;
  std::uint32_t translationLength = 0;
  ImageBlocks segmentBuffer;
  std::uint32_t segmentLength = 0;
  int loadedSegment = kNoSegmentLoaded;
  std::string dpvPath;
  std::string dpvDate;
  // The header of "dph.hsf" carried a signature: every table of the set
  // must carry one.
  bool signedHeaders = false;
  // The header of "dph.hsf" was cut short: it is the file the error names.
  bool dateHeaderCut = false;
  // Whether "dvdhdr01.dat" carries the detail tag, read by the first
  // acquisition of the table set (kDetailTagUnread before).
  std::atomic<int> detailTag{kDetailTagUnread};
  // The database folder the DPV paths fall back to without a DPV path.
  std::string databaseFolder;
};

extern DpvSharedTables SharedTables;
// Held while the table set opens or releases.
extern std::mutex TableSetMutex;
// The query mutex of every acquisition in split mode.
extern std::mutex SegmentQueryMutex;

// The module's names for the same objects.
inline std::mutex& DpvTableMutex = TableSetMutex;
inline std::mutex& DpvSharedLookupMutex = SegmentQueryMutex;
inline std::mutex& DpvFileReadMutex = TableReadMutex;
// The configured folder of the DPV files.
inline std::string& DpvFolder = SharedTables.dpvPath;
// The DPV data date, read once from the header of "dph.hsf".
inline std::string& DpvDataDate = SharedTables.dpvDate;

// Sets the DPV folder (copied unchanged).
void SetDpvFolder(const std::string& folder);
// The folder the DPV paths fall back to (the database's directory).
void SetDpvDatabaseFolder(const std::string& folder);

// Frees a table's image and closes its stream (under TableSetMutex).
void FreeTableImage(TableImage& table);

}  // namespace dpv
