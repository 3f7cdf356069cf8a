#pragma once
// The lookup library's directory database. One opening instance per process
// reads the directory folder (out, pob, rrt and str files), checks versions
// and sizes, fills the process-wide tables and leaves the rest of the reading
// to its loader, run on a thread of its own or on the caller's. Each lookup
// engine owns an engine instance that loads nothing and reads the tables of
// the opening instance. The outcome of an open is DatabaseStatus and the
// directory error state (directory_errors.h); the open never throws.

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "database/access/box_block_reader.h"
#include "database/access/box_entries.h"
#include "database/access/directory_accessors.h"
#include "database/access/directory_lookups.h"
#include "database/access/location_codes.h"
#include "database/data_files/lacs_table.h"
#include "database/open/directory_data.h"
#include "database/open/directory_errors.h"
#include "database/open/word_lists.h"
#include "database/reverse/zip4_detail_record.h"
#include "support/file_image.h"

class ZIP5;
class Zip4ReverseLookup;
namespace dpv {
class Acquisition;
class ZipCodesOnFile;
}  // namespace dpv
namespace slk {
class PreloadData;
}  // namespace slk

// What the directory object passes to the opening instance.
struct DirectoryOpenSettings {
  // The directory folder, without a trailing separator; empty for DPV only.
  std::string folder;
  std::uint8_t loadFlag = 'S';  // kept, not used
  std::int32_t reserved = 16;   // kept, not used
  std::int32_t blockCacheSize = 16;
  bool memoryMode = false;
  bool singleThread = false;
  // The early-warning folder, ending with its separator.
  std::string ewsFolder;
  bool dpvOnly = false;
  // Read the registered files on a loader thread; Open then returns with
  // DatabaseStatus 1 while the loader still reads.
  bool backgroundLoad = false;
};

// The record-number layout of the street data's record tables.
struct RecordNumberLayout {
  std::int32_t width = 3;
  std::int32_t second = 2;
  std::int32_t third = 1;
  std::int32_t numberOffset = 0;
  std::int32_t valueOffset = 3;
  std::int32_t flagsOffset = 5;
  std::int32_t entryWidth = 6;
  std::int32_t entryWidthAgain = 6;
};

// The usage block of codir.cfg: counts and lists of SCF numbers and one use
// counter per SCF.
inline constexpr std::size_t kUsageBlockBytes = 4072;
inline constexpr std::size_t kUsageCounterOffset = 72;
inline constexpr int kUsageListRoom = 8;

// The accessors of the loaded directory are the database's own operations
// (directory_accessors.h, directory_lookups.h, box_entries.h); the block
// readers and the LACS match keep per-object state (box_block_reader.h,
// lacs_table.h); the location codes read the shared tables
// (location_codes.h).
class AmsDatabase : public DirectoryImageAccessors,
                    public DirectoryLookups,
                    public BoxEntries,
                    public BoxBlockReader,
                    public LacsTable,
                    public LocationCodes {
 public:
  // The opening instance: runs the open at once.
  explicit AmsDatabase(const DirectoryOpenSettings& settings);
  // An engine instance over the tables of the opening instance.
  explicit AmsDatabase(ZIP5* owner);
  // Virtual, as the object has virtual members.
  virtual ~AmsDatabase();
  AmsDatabase(const AmsDatabase&) = delete;
  AmsDatabase& operator=(const AmsDatabase&) = delete;

  // Releases what the instance holds; the opening instance first stops its
  // loader and waits for it, then releases the process tables. A second
  // call does nothing.
  void Close();
  // Waits until a background load has ended; at once without one.
  void WaitForLoader();

  bool IsEngineFacade() const { return engineFacade_; }
  const std::string& DateText() const { return dateText_; }
  const std::string& DirectoryStatusText() const { return directoryStatus_; }
  const std::string& DpvStatusText() const { return dpvStatus_; }
  const std::string& SuiteLinkStatusText() const { return suiteLinkStatus_; }
  const std::vector<std::int32_t>& ScfList() const { return scfList_; }
  const RecordNumberLayout* RecordLayout() const { return recordLayout_.get(); }
  // The sub-range/holdout entry layout of the open directory's format.
  const HoldoutEntryLayout* HoldoutLayout() const { return holdoutLayout_.get(); }
  // The instance's ZIP+4 reverse lookup.
  Zip4ReverseLookup* ReverseLookup() { return reverseLookup_.get(); }
  // The ZIP+4 detail records of a nine-digit ZIP+4 (ZIP Code x 10,000 +
  // add-on), found by a walker of their own so that the instance's lookup
  // keeps its answers.
  std::vector<Zip4DetailRecord> BuildZip4DetailRecords(std::uint32_t zip4);
  // The usage block of codir.cfg (option kPartialDirectory), null otherwise.
  std::uint8_t* UsageBlock() { return usageBlock_ ? usageBlock_->data() : nullptr; }

  // The loader body: reads the registered files and builds the derived
  // tables; 0 on success, non-zero on failure (the status says which).
  static int LoadDeferredFiles(AmsDatabase& database);

  // The generic loader: the whole file at the name below the folder, read
  // at once or registered for the loader; an empty image on failure, which
  // it has reported.
  FileImage LoadDataFile(std::string_view name, FileStatusEntry& row, bool sizeTest);
  // The hundred-group parts of street data file i.
  bool LoadStreetDataParts(std::string_view name, FileStatusEntry& row, bool sizeTest, int file);
  // The ten street data files, in memory by parts or open as handles; the
  // row counter advances once per ready file.
  bool OpenStreetDataFiles(std::size_t& row, bool sizeTest);
  bool OpenDirectoryStream(std::string_view name, bool sizeTest, FileStatusEntry& row);
  bool LoadCarrierRouteMultiMatch(FileStatusEntry& row);

  // The size-list test with its report.
  bool CheckFileSize(const std::string& path, FileStatusEntry& row);
  // A buffer for a file, refused (and reported) when it is not smaller than
  // the available physical memory; an empty image for size 0.
  FileImage AllocateFileBuffer(std::uint32_t size, FileStatusEntry& row);
  std::FILE* OpenFileForRead(const std::string& path, FileStatusEntry& row);
  // Reads size bytes at the offset into the buffer, or registers the buffer
  // for the loader when reads are deferred.
  bool ReadFileInto(std::FILE* file, std::uint8_t* buffer, std::uint32_t size, FileStatusEntry& row,
                    std::uint32_t offset);

  // The side-table loaders; each reports its own failure.
  void LoadNonDeliveryCountyRoutes(std::string_view name, FileStatusEntry& row);
  void LoadZipSplitStates(std::string_view name, FileStatusEntry& row);
  void LoadGeneralDeliveryKeys(std::string_view name, FileStatusEntry& row);
  bool LoadHoldoutsWithoutDefault(std::string_view name, FileStatusEntry& row);
  bool LoadCityAbbreviations(std::string_view name, FileStatusEntry& row);
  bool LoadPoBoxDeliveryZones(std::string_view name, FileStatusEntry& row);
  bool LoadCrossStateCities(std::string_view name, FileStatusEntry& row);

  // codir.cfg in the current folder.
  void ReadUsageFile();
  void WriteUsageFile();
  // Decodes the directory date from the out.ndx header; true when valid.
  bool DecodeDirectoryDate(bool force);
  // Maps the out.ndx sections; false (reported) when one lies outside its
  // image.
  static bool MapDirectorySections();

  // The add-on modules of this database (module_starts.cpp). ResetState
  // sets every status text to "uninitalized" and drops the modules;
  // StartDpv and StartSuiteLink answer true when their module is disabled
  // or ready. StartSuiteLink takes the DPV data's SHA-256 flag, which the
  // DPV start read.
  void ResetState();
  // The same for this database's own state only, as engine instances made
  // on many threads reset it.
  void ResetDatabaseModules();
  bool StartDpv(bool skipDateCheck);
  bool StartSuiteLink(bool dpvSha256);
  // Once the registered files are read: the DPV and SuiteLink translation
  // tables must be whole. A damaged one stops its module (DatabaseStatus 7
  // or 13), and the error names its file and what is wrong; false then.
  bool CheckAddOnTranslations();
  bool IsDpvReady() const { return dpvReady_ != 0; }
  // The directory's EWS switch, set by the configuration open once the
  // directory is loaded.
  bool EwsEnabled() const { return ewsEnabled_.load(); }
  void SetEwsEnabled(bool on) { ewsEnabled_.store(on); }
  bool IsSuiteLinkReady() const { return suiteLinkReady_ != 0; }
  dpv::Acquisition* DpvModule() { return dpvAcquisition_.get(); }
  // Frees the DPV module and its ZIP list.
  void CloseDpv();
  // "YYYYMMDD", or the DPV data date when option kDpv is on and the DPV
  // module exists.
  std::string GetDpvDate() const;

 private:
  void Open(const DirectoryOpenSettings& settings);
  bool OpenHeader();
  bool CheckVersions();
  bool LoadSideTables();
  bool LoadCountyTables();
  bool LoadMainFiles();
  bool LoadLocationTables();
  bool LoadOptionalTables();
  bool CheckHighRiseList();
  bool LoadCommonNames();
  bool LoadStreetData();
  void BuildTrailerMarks();
  void StartLoader(bool background);
  void StopLoader();
  void BuildScfList();
  FileStatusEntry& NextRow() { return FileStatusRow(row_++); }
  // Loads a file that the open cannot go without; false stops the open.
  bool Require(FileImage& image, std::string_view name, bool sizeTest);

  bool deferReads_ = true;
  bool engineFacade_ = false;
  bool closed_ = false;
  bool memoryMode_ = false;
  bool singleThread_ = false;
  std::int32_t blockCacheSize_ = 16;
  ZIP5* owner_ = nullptr;
  std::string dateText_ = "Invalid";
  std::string dpvStatus_ = "uninitalized";
  std::string suiteLinkStatus_ = "uninitalized";
  std::string directoryStatus_ = "uninitalized";
  std::uint8_t* UsageCounters() override { return UsageBlock(); }

  std::unique_ptr<RecordNumberLayout> recordLayout_;
  std::unique_ptr<Zip4ReverseLookup> reverseLookup_;
  std::unique_ptr<HoldoutEntryLayout> holdoutLayout_;
  std::unique_ptr<std::array<std::uint8_t, kUsageBlockBytes>> usageBlock_;
  std::vector<std::int32_t> scfList_;
  std::size_t row_ = 0;
  std::thread loader_;
  std::atomic<bool> stopLoader_{false};
  std::atomic<bool> ewsEnabled_{false};
  std::unique_ptr<dpv::Acquisition> dpvAcquisition_;
  std::unique_ptr<dpv::ZipCodesOnFile> zipCodesOnFile_;
  std::unique_ptr<slk::PreloadData> suiteLinkData_;
  std::uint8_t dpvReady_ = 0;
  std::uint8_t suiteLinkReady_ = 0;
};

// The record number of entry n of a street-data record table: 23 bits,
// big-endian, from the entry's first three bytes (the top bit is not part of
// it).
std::int32_t ReadRecordNumber(const std::uint8_t* table, std::int32_t n);
// The code of a two-character directional field (1 N, 2 S, 3 E, 4 W, 5 NE,
// 6 NW, 7 SE, 8 SW), chosen by the sum of its two characters as signed
// bytes; 0 for any other sum ("N " is north, "N" followed by NUL is not).
std::int32_t EncodeDirectional(const char* text);

// Frees every process table of the directory; writes codir.cfg first when
// option kPartialDirectory is on.
void ReleaseDirectoryTables(AmsDatabase& database);
