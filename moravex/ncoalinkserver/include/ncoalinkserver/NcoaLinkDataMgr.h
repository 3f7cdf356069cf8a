#pragma once
// The process-wide owner of the NCOALink tables: the registry of shared
// tables, the table factory, the names and directories of the table
// identifiers and the builders of the small in-memory key maps.
//
// The registry is guarded by a recursive lock that is only ever tried: a
// thread that finds it held by another thread fails at once (the getters
// throw the long 0x80040400, FreeTable and CloseTables return type 11),
// while the holding thread re-enters it for nested table requests.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "errorhandling/GenericError.h"
#include "ncoalinkserver/NcoaLinkDataAccessor.h"
#include "ncoalinkserver/NcoaLinkVersionInfo.h"
#include "platform/cstring.h"

namespace NcoaLink {

class CNcoaLinkDailyDeleteTable;
class CNcoaLinkKeyMapTable;
class CNcoaLinkReverse9Table;

// The table identifiers; kTableIdEnd ends the range.
namespace TableId {
inline constexpr std::int32_t kFlatMove = 0;
inline constexpr std::int32_t kMoveHint = 9;
inline constexpr std::int32_t kRules = 10;
inline constexpr std::int32_t kBusinessList = 11;
inline constexpr std::int32_t kCityStateLastLine = 13;
inline constexpr std::int32_t kZipCodeIndex = 14;
inline constexpr std::int32_t kCarrierId = 15;
inline constexpr std::int32_t kZipToCityState = 16;
inline constexpr std::int32_t kDescriptor = 18;
inline constexpr std::int32_t kGender = 19;
inline constexpr std::int32_t kHintInfo = 20;
inline constexpr std::int32_t kLcd = 21;
inline constexpr std::int32_t kLeftRight = 22;
inline constexpr std::int32_t kLastLine = 23;
inline constexpr std::int32_t kStreetName = 24;
inline constexpr std::int32_t kNickname = 25;
inline constexpr std::int32_t kSoundExNonoFirst = 26;
inline constexpr std::int32_t kSoundExNonoLast = 27;
inline constexpr std::int32_t kNormalFirstName = 28;
inline constexpr std::int32_t kNormalLastName = 29;
inline constexpr std::int32_t kPrimaryNumber = 30;
inline constexpr std::int32_t kReverseNine = 31;
inline constexpr std::int32_t kSuffix = 32;
inline constexpr std::int32_t kSecondary = 33;
inline constexpr std::int32_t kUrbanization = 34;
inline constexpr std::int32_t kElevenDigitAlternate = 35;
inline constexpr std::int32_t kZipCodeList = 36;
inline constexpr std::int32_t kUnstriping = 37;
inline constexpr std::int32_t kDailyDelete = 38;
inline constexpr std::int32_t kReturnCode = 39;
inline constexpr std::int32_t kTableIdEnd = 40;
}  // namespace TableId

// What a busy data manager throws from its getters, FindTable and AddTable.
inline constexpr long kDataManagerBusy = 0x80040400L;

// A recursive lock that is only tried, never waited for. It is busy exactly
// when another thread owns it.
class CNcoaTryLock {
 public:
  bool TryLock();
  void Unlock();
  bool IsHeldByCaller() const { return owner_.load() == std::this_thread::get_id(); }

 private:
  std::atomic<std::thread::id> owner_{};
  int depth_ = 0;
};

class CNcoaLinkDataMgr {
 public:
  static CNcoaLinkDataMgr& Instance();
  CNcoaLinkDataMgr(const CNcoaLinkDataMgr&) = delete;
  CNcoaLinkDataMgr& operator=(const CNcoaLinkDataMgr&) = delete;

  // Registry.
  std::shared_ptr<CNcoaLinkFlatTable> GetFlatTable(std::int32_t id, std::int32_t zip);
  std::shared_ptr<CNcoaLinkKeyedTable> GetKeyedTable(std::int32_t id, std::int32_t zip);
  std::shared_ptr<CNcoaLinkReverse9Table> GetReverse9Table();
  std::shared_ptr<CNcoaLinkDataAccessor> FindTable(std::int32_t id, std::int32_t zip);
  void AddTable(const std::shared_ptr<CNcoaLinkDataAccessor>& table);
  CGenericError FreeTable(std::shared_ptr<CNcoaLinkDataAccessor> table);
  CGenericError CloseTables();
  platform::CString ZipContextText(std::int32_t zip);
  std::size_t RegisteredCount();

  // Identifiers.
  platform::CString TableName(std::int32_t id) const;
  platform::CString TableDirectory(std::int32_t id) const;

  // The table factory.
  std::shared_ptr<CNcoaLinkDataAccessor> CreateTable(std::uint32_t id, std::int32_t zip);

  // Key maps built from list files, and the unstriping orderings.
  std::shared_ptr<CNcoaLinkKeyMapTable> BuildUrbanizationTable() const;
  std::shared_ptr<CNcoaLinkKeyMapTable> BuildZipCodeIndexTable() const;
  std::shared_ptr<CNcoaLinkKeyMapTable> BuildZipCodeListTable() const;
  std::shared_ptr<CNcoaLinkKeyMapTable> BuildZipToCityStateTable() const;
  std::shared_ptr<CNcoaLinkKeyMapTable> LoadCityStateLastLineTable() const;
  std::shared_ptr<CNcoaLinkKeyMapTable> LoadGenderTable() const;
  std::shared_ptr<CNcoaLinkKeyMapTable> LoadHintInfoTable() const;
  std::shared_ptr<CNcoaLinkKeyMapTable> LoadNicknameTable() const;
  std::shared_ptr<CNcoaLinkKeyMapTable> LoadNormalFirstNameTable() const;
  std::shared_ptr<CNcoaLinkKeyMapTable> LoadNormalLastNameTable() const;
  // Every record of the file a key with the value "TRUE". A record length
  // of 0 or above 100 bytes is refused with type 2.
  static std::shared_ptr<CNcoaLinkKeyMapTable> LoadWordSetTable(const platform::CString& path,
                                                                std::uint32_t recordLength);
  // The daily delete table on the highest file of the unbroken series
  // DailyDel0.Dat, DailyDel1.Dat ..., or on DailyDel.Dat when there is none;
  // empty when that file does not open.
  std::shared_ptr<CNcoaLinkDailyDeleteTable> LoadDailyDeleteTable() const;
  // Move tables: identifier 0 (the flat table, any context) or 1 to 9 (one
  // table per ZIP context text). Failures are logged and give an empty
  // pointer. An "ANK." file that does not open is tried again as "CLK.",
  // and later loads start with "CLK." until a "CLK." file fails to open.
  std::shared_ptr<CNcoaLinkFlatTable> LoadMoveTable(std::int32_t id, const platform::CString& context,
                                                    const platform::CString& extension, bool inMemory);
  std::shared_ptr<CNcoaLinkFlatTable> LoadHashedMoveTable(const platform::CString& directory,
                                                          const platform::CString& context,
                                                          const platform::CString& extension, bool inMemory,
                                                          CGenericError& openError);
  std::shared_ptr<CNcoaLinkFlatTable> LoadFlatMoveTable(const platform::CString& directory, CGenericError& openError);
  static void FillUnstripingTable(CNcoaLinkKeyMapTable& table, std::array<int, 7>& digits, int position);

  // Reads the data-file settings and both version headers and validates the
  // tables (the eight lookup tables when listedTablesOnly, otherwise the move
  // tables and every table from 11 to 39), once: after a load without error
  // later calls return at once until CloseTables. Type 11 when another
  // thread holds the lock; type 7 naming the table that failed to build.
  CGenericError LoadDataFiles(bool listedTablesOnly);
  // Loads the flat move table or, when it does not load, the nine hashed
  // move tables of the context, handing each to FreeTable.
  void LoadMoveTables(const platform::CString& context);

  // Sets the section and default directory that loading reads, for tests
  // that build tables without a load.
  void SetDataSettings(const platform::CString& activePath, const platform::CString& dataDirectory);
  bool IsLoaded() const { return loaded_.load(); }
  const platform::CString& ActivePath() const { return activePath_; }
  const platform::CString& DataDirectory() const { return dataDirectory_; }

  // The lock, for the loader and for tests that hold it on another thread.
  CNcoaTryLock& Lock() { return lock_; }

  CNcoaLinkDataFileVersionInfo dataFileVersionInfo;
  CNcoaLinkDailyDeleteFileVersionInfo dailyDeleteVersionInfo;
  bool ankSupport = true;
  bool moveHashTablesInMemory = false;
  std::array<bool, 8> dataTableInMemory{};  // entries 1 to 7
  bool hintTableInMemory = false;
  bool flatDataTableInMemory = false;

 private:
  CNcoaLinkDataMgr();
  ~CNcoaLinkDataMgr();

  // Takes the lock or logs that it is busy; false when busy.
  bool TryTakeLock();
  std::shared_ptr<CNcoaLinkDataAccessor> FindOrCreate(std::int32_t id, std::int32_t zip);
  std::shared_ptr<CNcoaLinkDataAccessor> CreateFactoryRow(std::int32_t id, const platform::CString& directory,
                                                          CGenericError& status);
  // The key maps and word lists read from their files by the builders; the
  // reader's errors are raised as they are.
  std::shared_ptr<CNcoaLinkDataAccessor> CreateBuiltTable(std::int32_t id, const platform::CString& directory);
  // Runs open with the current prefix; on failure switches the prefix and,
  // after an "ANK." failure, tries once more.
  template <typename OpenWithPrefix>
  std::shared_ptr<CNcoaLinkFlatTable> OpenMoveFile(OpenWithPrefix open, CGenericError& openError);
  void ReadDataSettings();
  CGenericError ValidateTable(std::int32_t id);
  std::shared_ptr<CNcoaLinkKeyMapTable> BuildRecordKeyMap(std::int32_t id, const char* fileName,
                                                          std::uint32_t recordLength) const;

  CNcoaTryLock lock_;
  std::atomic<bool> loaded_{false};
  std::vector<std::shared_ptr<CNcoaLinkDataAccessor>> tables_;
  platform::CString activePath_;
  platform::CString dataDirectory_;
};

// Holds the data manager's lock for the scope when it can be taken.
class CNcoaLockHolder {
 public:
  explicit CNcoaLockHolder(CNcoaTryLock& lock) : lock_(lock), held_(lock.TryLock()) {}
  ~CNcoaLockHolder() {
    if (held_) lock_.Unlock();
  }
  CNcoaLockHolder(const CNcoaLockHolder&) = delete;
  CNcoaLockHolder& operator=(const CNcoaLockHolder&) = delete;
  bool Held() const { return held_; }

 private:
  CNcoaTryLock& lock_;
  bool held_;
};

// Releases a lock taken by the caller when the scope ends, on every path.
class CNcoaLockRelease {
 public:
  explicit CNcoaLockRelease(CNcoaTryLock& lock) : lock_(lock) {}
  ~CNcoaLockRelease() { lock_.Unlock(); }
  CNcoaLockRelease(const CNcoaLockRelease&) = delete;
  CNcoaLockRelease& operator=(const CNcoaLockRelease&) = delete;

 private:
  CNcoaTryLock& lock_;
};

}  // namespace NcoaLink
