/*
 * Reads the data settings, then checks that the version headers and tables can be loaded.
 * LoadDataFiles runs under the manager's lock and reads the settings first, because the later
 * steps use the directory and in-memory flags they set. A refused product header or a table that
 * fails validation ends the load, while a refused daily delete header is kept and returned at the
 * end. Move tables that fail to open are logged and do not change the result.
 */
#include <boost/format.hpp>
#include <exception>

#include "generalcode/ConfigAccess.h"
#include "generalcode/Logger.h"
#include "ncoalinkserver/NcoaLinkDataMgr.h"
#include "ncoalinkserver/NcoaLinkNames.h"
#include "platform/libexception.h"

namespace NcoaLink {
namespace {

constexpr const char* kDataLoadingSource = "ncoalinkdatamgr";
constexpr std::int32_t kFullLoadZipContext = 98121;

#define DATA_LOADING_LOG(domain, level, message) OSTREL_LOG_FROM(domain, level, kDataLoadingSource, message)

platform::CString ReadTrimmedSetting(const char* section, const char* key, const char* defaultText) {
  platform::CString value;
  Configuration::ReadConfigString(section, key, defaultText, value, kDataManagerIniFile);
  value.Trim();
  return value;
}

bool ReadFlagSetting(const char* key) {
  return Configuration::ReadConfigInt("InMemory", key, 0, kDataManagerIniFile) != 0;
}

// Reads a version header. A header its reader or its dates refuse (one cut
// short, a date that is no date) gives an error that names the file, as a
// header that does not open does.
template <typename VersionInfo>
CGenericError LoadVersionHeader(VersionInfo& info, const platform::CString& path) {
  std::string problem;
  try {
    // An error that Load returns passes through as it is; the two thrown kinds caught below are
    // rebuilt with the path in front.
    return info.Load(path);
  } catch (const CGenericError& e) {
    problem = e.message;
  } catch (platform::CLibException* e) {
    problem = "a date is not valid (" + e->Message() + ")";
    // This exception arrives as a pointer, so the handler has to release it, and does so after
    // copying its message.
    e->Delete();
  }
  return CGenericError::CGenericErrorWithString(ErrorHandling::ErrorType::UnknownValue, path.str() + ": " + problem);
}

// Whether a table is validated by a load of the listed tables only.
bool IsListedTable(std::int32_t id) {
  for (std::int32_t listed : ValidatedTableIds) {
    if (listed == id) return true;
  }
  return false;
}

}  // namespace

void CNcoaLinkDataMgr::ReadDataSettings() {
  // ActivePath names the section whose Default key holds the directory, so this read must come
  // before the next one.
  activePath_ = ReadTrimmedSetting("Settings", "ActivePath", "DataFilePaths");
  platform::CString directory = ReadTrimmedSetting(activePath_.GetString(), "Default", "C:\\");
  // File names are appended straight to the directory, so it has to end in a backslash. "D:/data"
  // first becomes "D:/data\" and then, once the slashes are turned, "D:\data\"; an empty setting
  // becomes "\".
  if (directory.IsEmpty() || directory[directory.GetLength() - 1] != '\\') directory += '\\';
  directory.Replace('/', '\\');
  dataDirectory_ = directory;
  DATA_LOADING_LOG(kLogDomainDataLoad, Logging::LogInfo,
                   "Default data file directory: \"" << dataDirectory_.str() << "\".");
  moveHashTablesInMemory = ReadFlagSetting("MoveHashTables");
  // The index is the table id, so the keys run from DataTable1 to DataTable7 and element 0 is not
  // set here.
  for (int n = 1; n <= 7; ++n) dataTableInMemory[n] = ReadFlagSetting(("DataTable" + std::to_string(n)).c_str());
  flatDataTableInMemory = ReadFlagSetting("FlatDataTable");
  hintTableInMemory = ReadFlagSetting("HintTable");
}

// Creates the table without a ZIP context and frees it again. A null result and a std::exception
// both count as failure, but only the exception supplies the text that ends the message.
CGenericError CNcoaLinkDataMgr::ValidateTable(std::int32_t id) {
  std::string failure;
  std::shared_ptr<CNcoaLinkDataAccessor> table;
  try {
    table = CreateTable(static_cast<std::uint32_t>(id), -1);
  } catch (const std::exception& e) {
    failure = e.what();
  }
  if (!table) {
    const platform::CString name = TableName(id);
    DATA_LOADING_LOG(kLogDomainDataLoad, Logging::LogFatal, "Failed to validate the " << name.str() << " data file.");
    const std::string message =
        (boost::format("An error occurred validating data files. Table %s failed to load properly. %s") % name.str() %
         failure)
            .str();
    return CGenericError::CGenericErrorWithString(ErrorHandling::ErrorType::UnknownValue, message);
  }
  // FreeTable leaves a table that is not state-dependent open and registered, so validating it
  // also preloads it for later lookups.
  FreeTable(std::move(table));
  return CGenericError::NoError();
}

CGenericError CNcoaLinkDataMgr::LoadDataFiles(bool listedTablesOnly) {
  if (loaded_.load()) {
    DATA_LOADING_LOG(kLogDomainDataLoad, Logging::LogInfo, "The data files are already loaded.");
    return CGenericError::NoError();
  }
  // The lock does not wait: while another thread holds it, this call returns FailedResult at once.
  if (!TryTakeLock()) return CGenericError::CGenericErrorOfType(ErrorHandling::ErrorType::FailedResult);
  CNcoaLockRelease release(lock_);
  // Another thread may have finished the load between the first check and the taking of the lock,
  // so the flag is tested again.
  if (loaded_.load()) {
    DATA_LOADING_LOG(kLogDomainDataLoad, Logging::LogInfo, "The data files are already loaded.");
    return CGenericError::NoError();
  }
  DATA_LOADING_LOG(kLogDomainDataLoad, Logging::LogInfo, "Loading data files.");
  ReadDataSettings();

  const platform::CString productHeader = dataDirectory_ + kDataFileVersionFile;
  const CGenericError product = LoadVersionHeader(dataFileVersionInfo, productHeader);
  if (product.IsError()) {
    DATA_LOADING_LOG(kLogDomainDataLoad, Logging::LogFatal,
                     "Unable to load the data file version information from \"" << productHeader.str()
                                                                                << "\": " << product.message << ".");
    return product;
  }
  const platform::CString dailyHeader = dataDirectory_ + kDailyDeleteVersionFile;
  // The tables are still validated after an error here, but loaded_ then stays false, so the next
  // call runs the load again.
  CGenericError pending = LoadVersionHeader(dailyDeleteVersionInfo, dailyHeader);
  if (pending.IsError()) {
    DATA_LOADING_LOG(kLogDomainDataLoad, Logging::LogWarn,
                     "Unable to load the daily delete file version information from \""
                         << dailyHeader.str() << "\": " << pending.message << ".");
  }
  // The context comes from the index entry for 98121 / 1000 = 98 and becomes part of the hashed
  // move files' names.
  if (!listedTablesOnly) LoadMoveTables(ZipContextText(kFullLoadZipContext));

  for (std::int32_t id = TableId::kBusinessList; id < TableId::kTableIdEnd; ++id) {
    if (listedTablesOnly && !IsListedTable(id)) continue;
    const CGenericError validated = ValidateTable(id);
    if (validated.IsError()) return validated;
  }
  DATA_LOADING_LOG(kLogDomainDataLoad, Logging::LogTrace, "   ... done loading data files.");
  if (!pending.IsError()) loaded_.exchange(true);
  return pending;
}

// Tries the flat move table first and turns to the nine hashed tables when it does not open. Each
// table is handed to FreeTable straight after loading, which closes the state-dependent ones.
void CNcoaLinkDataMgr::LoadMoveTables(const platform::CString& context) {
  std::shared_ptr<CNcoaLinkDataAccessor> flat =
      LoadMoveTable(TableId::kFlatMove, context, kFlatMovePattern, flatDataTableInMemory);
  if (flat) {
    DATA_LOADING_LOG(kLogDomainDataLoad, Logging::LogTrace, "Using the flat move table.");
    FreeTable(std::move(flat));
    return;
  }
  DATA_LOADING_LOG(kLogDomainDataLoad, Logging::LogTrace, "Using the hashed move table.");
  struct HashedStep {
    std::int32_t id;
    const char* extension;
    bool inMemory;
  };
  // The flags are indexed by table id, so the id and the index in a row must agree.
  const HashedStep steps[] = {
      {1, kMoveDataTable1Extension, dataTableInMemory[1]},         {2, kMoveDataTable2Extension, dataTableInMemory[2]},
      {3, kMoveDataTable3Extension, dataTableInMemory[3]},         {4, kMoveDataTable4Extension, dataTableInMemory[4]},
      {5, kMoveDataTable5Extension, dataTableInMemory[5]},         {6, kMoveDataTable6Extension, dataTableInMemory[6]},
      {7, kMoveDataTable7Extension, dataTableInMemory[7]},         {8, kMoveHashExtension, moveHashTablesInMemory},
      {TableId::kMoveHint, kMoveHintExtension, hintTableInMemory},
  };
  // FreeTable accepts null, so a table that did not load does not stop the steps after it.
  for (const HashedStep& step : steps) FreeTable(LoadMoveTable(step.id, context, step.extension, step.inMemory));
}

}  // namespace NcoaLink
