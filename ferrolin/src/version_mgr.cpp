/*
 * Reads the version definitions at construction, answers from them which versions are supported,
 * and hands out table managers built for one version. The constructor's order matters:
 * versionsFile_ gets its mapper before any table is built, and the version dates are copied before
 * the support window is computed from them. Table managers are owned through the raw pointers in
 * tableMgrs_, under tableMgrMutex_, until removeTableMgr or the destructor deletes them;
 * closeTableMgrs closes their tables but leaves them listed.
 */
#include "version_mgr.h"

#include <cerrno>
#include <cstdio>
#include <new>
#include <stdexcept>
#include <system_error>

#include "platform/path.h"
#include "table_mgr.h"

namespace ferrolin {

namespace {

constexpr const char* kBuiltInVersionList[VersionMgr::kBuiltInCount] = {
    "5.1",  "5.2",  "7.1",  "8.1",  "8.2",      "9.1",  "11.1", "11.2", "12.1", "12.2", "13.1",
    "14.1", "14.2", "15.1", "17.1.0.1", "17.2", "18.1", "19.1", "21.1", "22.1", "23.1", "24.1",
};

// Major and minor only: -1, 0 or 1.
int CompareMailDat(const utility::Version& a, const utility::Version& b) {
  if (a.major != b.major) return a.major < b.major ? -1 : 1;
  if (a.minor != b.minor) return a.minor < b.minor ? -1 : 1;
  return 0;
}

}  // namespace

VersionMgr::VersionMgr(bool layoutListing, const std::string& versionsFolder, std::string listingFolder)
    : versionsFile_(versionsFolder),
      layoutListing_(layoutListing),
      listingFolder_(listingFolder.empty() ? platform::PrivateTempFolder() : std::move(listingFolder)) {
  for (int i = 0; i < kBuiltInCount; ++i) builtInVersions_.emplace(i, MDVersion(kBuiltInVersionList[i]));
  versionsFile_.setEnumMapper(&enumMapper_);
  postalOneCount_ = versionsFile_.supportedPostalOneVersions();
  versionDates_ = versionsFile_.versionDates();
  computeSupportWindow();
  tableExtensions_ = versionsFile_.tableExtensions();
}

VersionMgr::~VersionMgr() {
  std::lock_guard lock(tableMgrMutex_);
  for (TableMgr* tableMgr : tableMgrs_) delete tableMgr;
  tableMgrs_.clear();
}

void VersionMgr::computeSupportWindow() {
  // Starts at the preset 5.2, so newestKnown_ has a value even when nothing is defined.
  newestKnown_.setNumbers(oldestSupported_);
  int count = 0;
  for (auto it = versionDates_.rbegin(); it != versionDates_.rend(); ++it, ++count) {
    if (it->first.isNewer(newestKnown_)) newestKnown_.setNumbers(it->first);
    // Counting starts at 0 with the newest, so a window of 10 stops at the eleventh newest
    // definition. With ten definitions or fewer this is not reached and the preset oldest version
    // stays.
    if (count == supportWindow_) {
      oldestSupported_.setNumbers(it->first);
      break;
    }
  }
}

MDVersion VersionMgr::versionAt(int index) const {
  const auto it = builtInVersions_.find(index);
  return it == builtInVersions_.end() ? oldestSupported_ : it->second;
}

int VersionMgr::ageRank(const utility::Version& version) const {
  int rank = 0;
  for (const auto& [key, date] : versionDates_) {
    // With 22.1, 23.1 and 24.1 defined, 24.1 has rank 1, 23.1 rank 2 and 25.1 rank 0. Two defined
    // revisions of one version count twice.
    if (CompareMailDat(key, version) >= 0) ++rank;
  }
  return rank;
}

// A version that no definition knows (newer than all, or any version when
// versions.json is missing) has rank 0 and is not accepted.
bool VersionMgr::isPostalOneAllowed(const utility::Version& version) const {
  const int rank = ageRank(version);
  return rank >= 1 && rank <= postalOneCount_;
}

bool VersionMgr::isVersionSupported(std::string_view text) {
  std::lock_guard lock(versionMutex_);
  MDVersion version;
  version.parse(text);
  bool known = false;
  for (const auto& [key, date] : versionDates_) {
    if (CompareMailDat(key, version) >= 0) {
      known = true;
      break;
    }
  }
  // An unknown version has rank 0, which would pass the window test alone; known keeps it out.
  return known && ageRank(version) <= supportWindow_;
}

TableMgr* VersionMgr::createTableMgr(MDVersion version) {
  if (version.compareTo(oldestSupported_) < 0) return nullptr;
  try {
    {
      std::lock_guard lock(versionMutex_);
      for (auto it = versionDates_.rbegin(); it != versionDates_.rend(); ++it) {
        if (CompareMailDat(it->first, version) == 0) {
          version.setNumbers(it->first);  // the newest revision of that version
          break;
        }
      }
    }
    auto tableMgr = std::make_unique<TableMgr>(layoutListing_, &enumMapper_, listingFolder_, this);
    tableMgr->setTables(versionsFile_.buildTables(version, false), version);
    std::lock_guard lock(tableMgrMutex_);
    // Listed before release: if push_back throws, the unique_ptr still owns the table manager and
    // frees it.
    tableMgrs_.push_back(tableMgr.get());
    return tableMgr.release();
  } catch (const std::bad_alloc&) {
    throw std::runtime_error("Table manager out of memory");
  } catch (const std::exception& e) {
    // The definitions are the one file this reads: the host learns which.
    throw std::runtime_error(std::string("Table manager creation error: ") + e.what() + " (" + versionsFile_.path() +
                             ")");
  }
}

void VersionMgr::removeTableMgr(TableMgr* tableMgr) {
  if (tableMgr == nullptr) return;
  // The lock and the list must be those of the version manager that created it, which a static
  // method can only learn from the table manager itself.
  auto* owner = static_cast<VersionMgr*>(tableMgr->owner());
  std::lock_guard lock(owner->tableMgrMutex_);
  try {
    tableMgr->clearTables();
  } catch (const std::exception& e) {
    if (tableMgr->holdsTables()) throw std::runtime_error(std::string("the table manager is not removed: ") + e.what());
    // Unlisted before it is deleted, so that the list does not keep a dangling pointer for
    // closeTableMgrs or the destructor.
    owner->tableMgrs_.remove(tableMgr);
    delete tableMgr;
    throw;
  }
  owner->tableMgrs_.remove(tableMgr);
  delete tableMgr;
}

void VersionMgr::closeTableMgrs() {
  std::lock_guard lock(tableMgrMutex_);
  std::exception_ptr first;
  std::string unwritten;
  for (TableMgr* tableMgr : tableMgrs_) {
    try {
      tableMgr->clearTables();
    } catch (const std::exception& e) {
      if (tableMgr->holdsTables()) unwritten += (unwritten.empty() ? "" : "; ") + std::string(e.what());
      if (!first) first = std::current_exception();
    } catch (...) {
      if (!first) first = std::current_exception();
    }
  }
  // Unwritten records take precedence over an earlier failure of another kind, because those
  // tables still hold data.
  if (!unwritten.empty()) throw UnwrittenRecords(unwritten);
  if (first) std::rethrow_exception(first);
}

std::string VersionMgr::tableExtension(std::string_view tableName) const {
  const auto it = tableExtensions_.find(tableName);
  return it == tableExtensions_.end() ? enumMapper_.defaultExtension() : it->second;
}

std::string VersionMgr::readHeaderTableVersion(std::string_view tableName, std::string_view filePath) {
  // The base path ends before the extension of the file name; dots in the
  // folders do not count.
  const std::size_t separator = filePath.find_last_of("\\/");
  // "/jobs.d/mail.hdr" gives the base "/jobs.d/mail"; in "/jobs.d/mail" the last dot is before the
  // separator, so the whole path is the base.
  const std::size_t dot = filePath.rfind('.');
  const bool inName = dot != std::string_view::npos && (separator == std::string_view::npos || dot > separator);
  const std::string_view base = inName ? filePath.substr(0, dot) : filePath;

  std::unique_ptr<TableMap> tables = versionsFile_.buildTable(oldestSupported_, tableName);
  if (tables->empty()) return {};
  MDTable& table = *tables->begin()->second;
  table.readLeadingFieldsOnly();
  table.setBasePath(std::string(base));
  table.open("r");
  std::string text;
  try {
    MDField* field = table.readField("MDFHdrIDEAVersion", 1);
    if (field == nullptr) throw std::runtime_error(table.filePath() + " holds no header version");
    text = field->getString();
  } catch (...) {
    table.close();
    throw;
  }
  table.close();
  return text;
}

void VersionMgr::deleteExistingTables(std::string_view basePath) {
  std::lock_guard lock(fileMutex_);
  // Asking for tables only skips the obsolete-table step of the build, so files of tables that
  // were since dropped are deleted too.
  std::unique_ptr<TableMap> tables = versionsFile_.buildTables(newestKnown_, true);
  if (tables->find(enumMapper_.textTableName()) == tables->end()) {
    tables->emplace(enumMapper_.textTableName(),
                    std::make_unique<MDTextTable>(enumMapper_.textTableName(), enumMapper_.textTableExtension()));
  }
  for (const auto& [name, table] : *tables) {
    const std::string path = platform::ResolvePath(std::string(basePath) + "." + table->extension());
    // A missing file is no error. The first file that cannot be deleted ends the loop, with the
    // earlier ones already gone.
    if (platform::PathExists(path) && std::remove(path.c_str()) != 0) {
      throw std::system_error(errno, std::system_category(), "cannot delete " + path);
    }
  }
}

std::vector<int> VersionMgr::supportedVersions(int max) const {
  std::vector<int> indexes;
  // The size is cast to int so that a negative max compares as negative and gives an empty list.
  for (auto it = builtInVersions_.rbegin(); it != builtInVersions_.rend() && static_cast<int>(indexes.size()) < max; ++it) {
    indexes.push_back(it->first);
  }
  return indexes;
}

}  // namespace ferrolin
