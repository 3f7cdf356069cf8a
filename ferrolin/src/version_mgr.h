#pragma once
// The version manager: the Mail.dat versions the library knows, which of
// them are supported and accepted by PostalOne, table managers for a chosen
// version, and small services on a job's files.

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "date.h"
#include "enum_mapper.h"
#include "tables.h"
#include "version.h"
#include "versions_file.h"

namespace ferrolin {

class TableMgr;

// Records that tables still hold because they cannot be written.
class UnwrittenRecords : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class VersionMgr {
 public:
  static constexpr int kBuiltInCount = 22;

  // versionsFolder: where versions.json is (empty: the executable's
  // folder); listingFolder: where layout listings go (empty: the user's
  // private temporary folder).
  VersionMgr(bool layoutListing, const std::string& versionsFolder, std::string listingFolder);
  // Table managers still listed are destroyed with the manager.
  ~VersionMgr();
  VersionMgr(const VersionMgr&) = delete;
  VersionMgr& operator=(const VersionMgr&) = delete;

  // A table manager for the version, or null when the version is older
  // than the oldest supported one.
  TableMgr* createTableMgr(MDVersion version);
  // Closes the table manager's tables and destroys it, whichever version
  // manager listed it. The first failure to close a table is raised after.
  // A table manager whose tables keep records that cannot be written is
  // neither destroyed nor unlisted; the error names those tables.
  static void removeTableMgr(TableMgr* tableMgr);
  // Closes the tables of every listed table manager; the first failure is
  // raised after all were tried, as UnwrittenRecords (naming the tables)
  // when tables keep records that cannot be written.
  void closeTableMgrs();

  // The built-in version of an index (the oldest supported one when the
  // index names none).
  MDVersion versionAt(int index) const;
  // How many defined versions are as new as the version or newer
  // (major and minor only).
  int ageRank(const utility::Version& version) const;
  bool isPostalOneAllowed(const utility::Version& version) const;
  bool isVersionSupported(std::string_view text);
  std::string tableExtension(std::string_view tableName) const;
  // The version text in record 1 of a header table file.
  std::string readHeaderTableVersion(std::string_view tableName, std::string_view filePath);
  // Deletes every table file of the job that exists.
  void deleteExistingTables(std::string_view basePath);
  // Built-in indexes from the highest down, at most max of them.
  std::vector<int> supportedVersions(int max) const;

  std::int32_t postalOneCount() const { return postalOneCount_; }
  const MDVersion& oldestSupported() const { return oldestSupported_; }
  const MDVersion& newestKnown() const { return newestKnown_; }
  const EnumMapper& enumMapper() const { return enumMapper_; }

 private:
  void computeSupportWindow();

  std::mutex fileMutex_;
  std::mutex tableMgrMutex_;
  std::mutex versionMutex_;
  int supportWindow_ = 10;
  MDVersion oldestSupported_{"5.2"};
  MDVersion newestKnown_;
  std::map<int, MDVersion> builtInVersions_;
  std::map<utility::Version, Date> versionDates_;
  std::map<std::string, std::string, NoCaseLess> tableExtensions_;
  std::int32_t postalOneCount_ = 0;
  VersionsFile versionsFile_;
  std::list<TableMgr*> tableMgrs_;
  bool layoutListing_;
  std::string listingFolder_;
  EnumMapper enumMapper_;
};

}  // namespace ferrolin
