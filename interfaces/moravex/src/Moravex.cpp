/*
 * Builds the exported lookup object from a settings object and passes its calls on to the data
 * manager and the table lookup. A load counts the object as a table user, has the manager load the
 * data files, collects the tables in a map and hands them to lookup_, which answers from them
 * until they are let go. The public operations wrap LoadTables, LookUp and ReleaseTables and turn
 * an exception into a code. The user count is shared by all these objects, and the last one to let
 * go closes the manager's tables.
 */
#include "Moravex.h"

#include <mutex>
#include <stdexcept>
#include <utility>

#include "KvReverse9List.h"
#include "generalcode/ConfigurationBuilder.h"
#include "generalcode/Logger.h"
#include "ncoalinkserver/NcoaLinkDataMgr.h"
#include "ncoalinkserver/NcoaLinkNames.h"
#include "platform/errors.h"
#include "platform/libexception.h"

namespace MoravexLib {
namespace {

constexpr char kDefaultProductName[] = "Moravex";
constexpr char kLoadFailure[] = "Unable to load data tables in CNcoaLinkMoveLookup::Initialize.";

// The tables a lookup reads: the reverse-nine table first, then the flat
// and the keyed tables in the order they are taken.
constexpr std::int32_t kLookupFlatTables[] = {NcoaLink::TableId::kSecondary,  NcoaLink::TableId::kPrimaryNumber,
                                              NcoaLink::TableId::kDescriptor, NcoaLink::TableId::kSuffix,
                                              NcoaLink::TableId::kLastLine,   NcoaLink::TableId::kCarrierId,
                                              NcoaLink::TableId::kStreetName};
constexpr std::int32_t kLookupKeyedTables[] = {NcoaLink::TableId::kCityStateLastLine,
                                               NcoaLink::TableId::kZipToCityState, NcoaLink::TableId::kUrbanization};

// How many objects use the data manager's tables. The manager keeps what it
// loaded until its tables are closed: the last object to let go closes them,
// so that the next load reads the settings and the data files again rather
// than serving what an earlier object loaded.
std::mutex tableUsersLock;
// Guarded by tableUsersLock. An object adds at most one, since its counted_ flag is tested first:
// two objects that loaded twice each still give 2.
int tableUsers = 0;

void CountTableUser() {
  std::lock_guard guard(tableUsersLock);
  ++tableUsers;
}

// Closes the tables with the lock still held, so an object that starts a load meanwhile waits in
// CountTableUser until the closing is over.
void UncountTableUser() {
  std::lock_guard guard(tableUsersLock);
  if (--tableUsers == 0) NcoaLink::CNcoaLinkDataMgr::Instance().CloseTables();
}

}  // namespace

int CodeOfCurrentException(const char* operation) {
  try {
    // Rethrows the exception the caller is handling so that the handlers below can sort it by
    // type; with none being handled this would end the program.
    throw;
  } catch (const CGenericError& e) {
    OSTREL_LOG(NcoaLink::kLogDomainData, Logging::LogFatal, operation << " failed: " << e.message);
    return e.code;
  } catch (long busy) {
    OSTREL_LOG(NcoaLink::kLogDomainData, Logging::LogFatal, operation << " failed: the data manager is busy.");
    return static_cast<int>(busy);
  } catch (platform::CLibException* e) {
    auto* result = dynamic_cast<platform::CLibResultException*>(e);
    // Read before Delete, after which e must not be used. An exception without a result of its own
    // gives E_FAIL.
    const int code = result != nullptr ? result->Result() : platform::E_FAIL;
    OSTREL_LOG(NcoaLink::kLogDomainData, Logging::LogFatal, operation << " failed: " << e->Message());
    e->Delete();
    return code;
  } catch (const std::exception& e) {
    OSTREL_LOG(NcoaLink::kLogDomainData, Logging::LogFatal, operation << " failed: " << e.what());
    return platform::E_FAIL;
  } catch (...) {
    OSTREL_LOG(NcoaLink::kLogDomainData, Logging::LogFatal, operation << " failed with an unknown exception.");
    return platform::E_FAIL;
  }
}

// Stops at the first empty table, since one is enough to fail the load. A getter that finds the
// manager busy throws instead, and the map stays partly filled.
void CNcoaLinkMoveLookup::Initialize(NcoaTableMap& map) {
  NcoaLink::CNcoaLinkDataMgr& manager = NcoaLink::CNcoaLinkDataMgr::Instance();
  map.emplace(NcoaLink::TableId::kReverseNine, manager.GetReverse9Table());
  for (std::int32_t id : kLookupFlatTables) map.emplace(id, manager.GetFlatTable(id, -1));
  for (std::int32_t id : kLookupKeyedTables) map.emplace(id, manager.GetKeyedTable(id, -1));
  for (const auto& [id, table] : map) {
    if (table) continue;
    *error_ = CGenericError::CGenericErrorWithText(ErrorHandling::ErrorType::UnknownValue, kLoadFailure);
    return;
  }
}

Moravex::Moravex(const TolvaneSettings& settings) {
  std::string productName = settings.GetString(SettingsId::ProductName);
  if (productName.empty()) productName = kDefaultProductName;
  const std::string paths = settings.GetString(SettingsId::DataFilePaths);
  const std::string level = settings.GetString(SettingsId::LogLevel);
  const std::string folder = settings.GetString(SettingsId::LogFolder);
  const bool useJson = settings.GetBool(SettingsId::UseJsonConfiguration);
  if (!Configuration::BuildNcoaLinkConfiguration(paths, ITolvaneSettings::dataFilePathDelimiter, level, folder, useJson,
                                                 productName)) {
    throw std::runtime_error("Unable to setup configuration. Check log file.");
  }
}

Moravex::~Moravex() {
  try {
    ReleaseTables();
  } catch (...) {
    CodeOfCurrentException("Letting the data tables go");
  }
}

void Moravex::ReleaseTables() {
  // The object's own pointers go first, so that it holds no table by the time the manager closes
  // them.
  lookup_.ReleaseTables();
  if (!counted_) return;
  // Cleared before the count is lowered: should closing the tables throw, a later release does not
  // take this object off a second time.
  counted_ = false;
  UncountTableUser();
}

int Moravex::LoadTables() {
  // Counted before the files are loaded, so that another object letting go meanwhile cannot bring
  // the count to 0 and close the tables under this load.
  if (!counted_) {
    CountTableUser();
    counted_ = true;
  }
  CGenericError error = NcoaLink::CNcoaLinkDataMgr::Instance().LoadDataFiles(true);
  if (!error.IsError()) {
    // A fresh map is filled and checked before lookup_ is touched: when a getter throws or a table
    // is empty, the tables of an earlier load stay in use.
    NcoaTableMap map;
    CNcoaLinkMoveLookup(&error).Initialize(map);
    if (!error.IsError()) error = lookup_.AcquireTables(map);
  }
  // The host hears only the code: the log says why.
  if (error.IsError()) {
    OSTREL_LOG(NcoaLink::kLogDomainData, Logging::LogFatal, "Loading the data tables failed: " << error.message);
  }
  return error.code;
}

int Moravex::LoadDataTables() {
  int code = 0;
  try {
    code = LoadTables();
  } catch (...) {
    code = CodeOfCurrentException("Loading the data tables");
  }
  // A failed load of an object that held no tables leaves it holding none.
  if (code != 0 && !lookup_.HasTables()) UnloadDataTables();
  return code;
}

int Moravex::UnloadDataTables() {
  try {
    ReleaseTables();
    return 0;
  } catch (...) {
    return CodeOfCurrentException("Unloading the data tables");
  }
}

int Moravex::LookUp(const char* key, std::unique_ptr<IKvReverse9List>& out) {
  if (!lookup_.HasTables()) {
    OSTREL_LOG(NcoaLink::kLogDomainData, Logging::LogFatal,
               "A reverse-nine lookup was asked before the data tables were loaded.");
    return platform::E_FAIL;
  }
  // Decoded into a local deque: on a failure the records read so far are dropped and out keeps
  // what it held. A key without records is no failure and gives an empty list.
  std::deque<Reverse9Record> records;
  const CGenericError error = lookup_.GetRecords(platform::CString(key), records);
  if (error.IsError()) {
    OSTREL_LOG(NcoaLink::kLogDomainData, Logging::LogFatal, "A reverse-nine lookup failed: " << error.message);
    return error.code;
  }
  out = std::make_unique<KvReverse9List>(std::move(records));
  return error.code;
}

int Moravex::GetReverse9List(const char* key, std::unique_ptr<IKvReverse9List>& out) {
  try {
    return LookUp(key, out);
  } catch (...) {
    return CodeOfCurrentException("A reverse-nine lookup");
  }
}

}  // namespace MoravexLib

// No exception may cross the C interface, so one is logged and answered with null. The object
// keeps no pointer to the settings; the caller owns it and deletes it.
extern "C" MORAVEX_API IMoravex* CreateMoravex(ITolvaneSettings* settings) {
  if (settings == nullptr) return nullptr;
  try {
    const TolvaneSettings* own = AsTolvaneSettings(settings);
    if (own == nullptr) return nullptr;
    return new MoravexLib::Moravex(*own);
  } catch (...) {
    MoravexLib::CodeOfCurrentException("Creating the NCOALink object");
    return nullptr;
  }
}
