/*
 * Keeps the single data manager, its registry of open tables and the lock that guards them.
 * FindOrCreate returns a registered table or creates one, FreeTable closes and removes a
 * state-dependent one, and CloseTables empties the registry and clears the loaded flag. The lock
 * does not wait, so a thread that finds it taken gets an exception, an error result or a zero
 * count, depending on the method. It must stay re-entrant, because these methods call one another
 * while holding it.
 */
#include "ncoalinkserver/NcoaLinkDataMgr.h"

#include <algorithm>

#include "generalcode/Logger.h"
#include "ncoalinkserver/NcoaLinkNames.h"
#include "ncoalinkserver/NcoaLinkReverse9Table.h"
#include "platform/errors.h"

namespace NcoaLink {

bool CNcoaTryLock::TryLock() {
  const std::thread::id self = std::this_thread::get_id();
  if (owner_.load() == self) {
    ++depth_;
    return true;
  }
  // A default-constructed thread id belongs to no thread and marks the lock as free; the exchange
  // succeeds if owner_ still holds that value.
  std::thread::id free{};
  if (!owner_.compare_exchange_strong(free, self)) return false;
  depth_ = 1;
  return true;
}

// Must be called by the owning thread, once for each successful TryLock. After two nested locks
// depth_ goes from 2 to 1 to 0, and the last step frees the lock.
void CNcoaTryLock::Unlock() {
  if (--depth_ == 0) owner_.store(std::thread::id{});
}

CNcoaLinkDataMgr& CNcoaLinkDataMgr::Instance() {
  static CNcoaLinkDataMgr instance;
  return instance;
}

// The logger and the shared no-error object are made first so that they
// outlive the data manager, whose destruction still closes tables and logs.
CNcoaLinkDataMgr::CNcoaLinkDataMgr() {
  Logging::GetLogger();
  CGenericError::NoError();
}

CNcoaLinkDataMgr::~CNcoaLinkDataMgr() { CloseTables(); }

// Takes both texts as they are, without the slash handling of ReadDataSettings, which overwrites
// them when a load runs.
void CNcoaLinkDataMgr::SetDataSettings(const platform::CString& activePath, const platform::CString& dataDirectory) {
  activePath_ = activePath;
  dataDirectory_ = dataDirectory;
}

bool CNcoaLinkDataMgr::TryTakeLock() {
  if (lock_.TryLock()) return true;
  OSTREL_LOG(kLogDomainData, Logging::LogFatal, "Unable to acquire the data manager's lock.");
  return false;
}

// Searching and creating under one hold of the lock keeps two threads from both creating the same
// table. CreateTable does not register a state-dependent table, so a later call does not find it
// and creates another.
std::shared_ptr<CNcoaLinkDataAccessor> CNcoaLinkDataMgr::FindOrCreate(std::int32_t id, std::int32_t zip) {
  if (!TryTakeLock()) throw kDataManagerBusy;
  CNcoaLockRelease release(lock_);
  std::shared_ptr<CNcoaLinkDataAccessor> table = FindTable(id, zip);
  if (!table) table = CreateTable(static_cast<std::uint32_t>(id), zip);
  return table;
}

std::shared_ptr<CNcoaLinkFlatTable> CNcoaLinkDataMgr::GetFlatTable(std::int32_t id, std::int32_t zip) {
  // The cast gives null when the id belongs to a table of another kind.
  return std::dynamic_pointer_cast<CNcoaLinkFlatTable>(FindOrCreate(id, zip));
}

std::shared_ptr<CNcoaLinkKeyedTable> CNcoaLinkDataMgr::GetKeyedTable(std::int32_t id, std::int32_t zip) {
  return std::dynamic_pointer_cast<CNcoaLinkKeyedTable>(FindOrCreate(id, zip));
}

// Goes past the registry, so each call opens a table of its own.
std::shared_ptr<CNcoaLinkReverse9Table> CNcoaLinkDataMgr::GetReverse9Table() {
  return std::dynamic_pointer_cast<CNcoaLinkReverse9Table>(CreateTable(TableId::kReverseNine, -1));
}

std::shared_ptr<CNcoaLinkDataAccessor> CNcoaLinkDataMgr::FindTable(std::int32_t id, std::int32_t zip) {
  // For a ZIP this may come back here to look up the index table, but with -1, which gives an
  // empty text at once and ends the recursion.
  const platform::CString key = ZipContextText(zip);
  if (!TryTakeLock()) throw kDataManagerBusy;
  CNcoaLockRelease release(lock_);
  for (const auto& table : tables_) {
    if (table->GetTableId() == id && (!table->IsPathSpecific() || table->GetName() == key)) return table;
  }
  return nullptr;
}

void CNcoaLinkDataMgr::AddTable(const std::shared_ptr<CNcoaLinkDataAccessor>& table) {
  if (!TryTakeLock()) throw kDataManagerBusy;
  CNcoaLockRelease release(lock_);
  tables_.push_back(table);
}

std::size_t CNcoaLinkDataMgr::RegisteredCount() {
  // A zero can also mean that another thread holds the lock.
  CNcoaLockHolder held(lock_);
  return held.Held() ? tables_.size() : 0;
}

CGenericError CNcoaLinkDataMgr::FreeTable(std::shared_ptr<CNcoaLinkDataAccessor> table) {
  if (!table) return CGenericError::NoError();
  if (!table->IsStateDependent()) {
    OSTREL_LOG(kLogDomainDataAlloc, Logging::LogTrace,
               "Not freeing the data table (0x" << static_cast<const void*>(table.get())
                                                << "): it is not state-dependent.");
    return CGenericError::NoError();
  }
  OSTREL_LOG(kLogDomainDataAlloc, Logging::LogTrace,
             "Freeing the " << TableName(table->GetTableId()) << " data file (0x"
                            << static_cast<const void*>(table.get()) << ").");
  table->Close();
  if (!TryTakeLock()) return CGenericError::CGenericErrorOfType(ErrorHandling::ErrorType::FailedResult);
  CNcoaLockRelease release(lock_);
  // Erasing a table that was never registered removes nothing.
  std::erase(tables_, table);
  return CGenericError::NoError();
}

CGenericError CNcoaLinkDataMgr::CloseTables() {
  if (!TryTakeLock()) return CGenericError::CGenericErrorOfType(ErrorHandling::ErrorType::FailedResult);
  CNcoaLockRelease release(lock_);
  CGenericError result;
  for (const auto& table : tables_) {
    // A failure does not stop the loop; the details go to the log and the caller gets one general
    // error.
    const CGenericError closed = table->Close();
    if (closed.type == ErrorHandling::ErrorType::None) continue;
    result = CGenericError::CGenericErrorWithTextAndCode(ErrorHandling::ErrorType::UnknownValue,
                                                         "There was an error closing one of the tables.", platform::E_FAIL);
    OSTREL_LOG(kLogDomainDataClose, Logging::LogWarn,
               "Unable to close the " << TableName(table->GetTableId()) << " data file: " << closed.message);
  }
  tables_.clear();
  loaded_.exchange(false);
  return result;
}

platform::CString CNcoaLinkDataMgr::ZipContextText(std::int32_t zip) {
  platform::CString text;
  if (zip < 0) return text;
  const auto index = GetKeyedTable(TableId::kZipCodeIndex, -1);
  // Integer division leaves the leading two digits of a five-digit ZIP: 98121 gives 98, and 01001,
  // held as 1001, gives 1.
  if (index) index->Find(static_cast<std::int32_t>(zip / 1000), text);
  return text;
}

}  // namespace NcoaLink
