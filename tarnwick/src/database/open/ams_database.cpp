#include "database/open/ams_database.h"

#include <chrono>

#include "addons/dpv/acquisition.h"
#include "addons/dpv/hashed_tables.h"
#include "addons/suitelink/preload_data.h"

#include "database/open/block_caches.h"
#include "database/open/database_tables.h"
#include "database/open/deferred_reads.h"
#include "database/open/directory_data.h"
#include "database/open/directory_hooks.h"
#include "database/open/directory_release.h"
#include "database/open/module_state.h"
#include "database/open/size_list.h"
#include "database/open/state_city_name_index.h"
#include "database/reverse/zip4_detail_record.h"
#include "database/reverse/zip4_reverse_lookup.h"
#include "lookup/lookup_options.h"

std::atomic<AmsDatabase*> OpeningDatabase{nullptr};

AmsDatabase::AmsDatabase(const DirectoryOpenSettings& settings) { Open(settings); }

AmsDatabase::AmsDatabase(ZIP5* owner) : engineFacade_(true), owner_(owner) {
  ResetDatabaseModules();
  if (lookupOptions.Get(Option::kPartialDirectory) != 0) {
    ReadUsageFile();
    BuildScfList();
  }
  reverseLookup_ = std::make_unique<Zip4ReverseLookup>(*this, *this);
  AmsDatabase* opening = OpeningDatabase.load();
  if (opening == nullptr || DatabaseStatus.load() != kStatusOpen) return;
  StartDpvModule(*this, false);
  StartSuiteLinkModule(*this);
  LacsLinkReady = 1;
  recordLayout_ = std::make_unique<RecordNumberLayout>();
  holdoutLayout_ = std::make_unique<HoldoutEntryLayout>(MakeHoldoutEntryLayout(directoryData.newFormat));
  SetStreetRecordWidths();
}

AmsDatabase::~AmsDatabase() { Close(); }

void AmsDatabase::StopLoader() {
  // Nothing is left to join when the load ran on the caller's thread or WaitForLoader has already
  // joined it.
  if (!loader_.joinable()) return;
  // Shrinking the registry tells the loader to give up before its next
  // chunk; the flag also stops it when it has not counted the registry yet.
  stopLoader_.store(true);
  LoadedFileTable.EraseFirst();
  loader_.join();
}

void AmsDatabase::WaitForLoader() {
  if (loader_.joinable()) loader_.join();
}

void AmsDatabase::StartLoader(bool background) {
  stopLoader_.store(false);
  if (background && !singleThread_) {
    // Open before the thread starts, so that a failing loader's status is
    // the one that stays.
    DatabaseStatus.store(kStatusOpen);
    // The thread works on this object by reference, so it must be joined before the members go;
    // destroying a joinable std::thread would also end the process.
    loader_ = std::thread([this] { LoadDeferredFiles(*this); });
    return;
  }
  DatabaseStatus.store(LoadDeferredFiles(*this) == 0 ? kStatusOpen : kStatusLoader);
}

void AmsDatabase::Close() {
  // The destructor calls Close again after an explicit one, and this makes the second call
  // harmless.
  if (closed_) return;
  closed_ = true;
  if (!engineFacade_) {
    StopLoader();
    LoadedFileTable.Clear();
    ReleaseLacsLinkModule();
  }
  ReleaseCurrentBlocks();
  recordLayout_.reset();
  holdoutLayout_.reset();
  // The opening instance keeps its usage block, as ReleaseDirectoryTables may still call
  // WriteUsageFile.
  if (engineFacade_) usageBlock_.reset();
  CloseDpv();
  suiteLinkData_.reset();
  if (!engineFacade_) {
    AmsDatabase* self = this;
    // The exchange withdraws this instance if it is the published one; the second test covers an
    // open that ended with none published. If another instance is published, the tables are left
    // to it.
    if (OpeningDatabase.compare_exchange_strong(self, nullptr) || OpeningDatabase.load() == nullptr) {
      ReleaseDirectoryTables(*this);
    }
  }
  dateText_.clear();
  dpvStatus_.clear();
  suiteLinkStatus_.clear();
}

void ReleaseDirectoryTables(AmsDatabase& database) {
  DatabaseStatus.store(kStatusClosed);
  if (lookupOptions.Get(Option::kPartialDirectory) != 0) database.WriteUsageFile();
  ReleaseLaterDirectoryObjects();
  ReleaseStateCityIndexAndSegmentMap();
  ReleaseDirectoryData();
  ReleaseBlockCaches();
  ClearDatabaseTables();
  LoadedFileTable.Clear();
  ForgetSizeListSource();
  Zip4DetailRecord::CloseNameFiles();
}

std::int32_t ReadRecordNumber(const std::uint8_t* table, std::int32_t n) {
  const RecordNumberLayout layout;
  const std::uint8_t* entry = table + static_cast<std::ptrdiff_t>(n) * layout.entryWidth + layout.numberOffset;
  // The top bit is masked off, so bytes 81 02 03 (hex) give 0x010203, or 66051.
  return ((entry[0] & 0x7F) << 16) | (entry[1] << 8) | entry[2];
}

std::int32_t EncodeDirectional(const char* text) {
  // Both bytes are read. In ASCII "N " is 78 + 32 = 110 and "NE" is 78 + 69 = 147; order does not
  // count, so "EN" also gives 5.
  const int sum = static_cast<std::int8_t>(text[0]) + static_cast<std::int8_t>(text[1]);
  switch (sum) {
    case 110: return 1;
    case 115: return 2;
    case 101: return 3;
    case 119: return 4;
    case 147: return 5;
    case 165: return 6;
    case 152: return 7;
    case 170: return 8;
    default: return 0;
  }
}
