#pragma once
// The version definitions file versions.json: which Mail.dat versions exist
// with their dates, how many PostalOne accepts, and the tables and fields of
// every version as lists of changes applied in ascending version order.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "date.h"
#include "json.h"
#include "tables.h"
#include "version.h"

namespace ferrolin {

class EnumMapper;

// The folder that holds versions.json when the host names none: the folder
// of the process's executable.
std::string ExecutableFolder();
// The path of the versions.json of a folder (an empty folder: the
// executable's), as the loader looks for it.
std::string VersionsFilePath(const std::string& folder);

class VersionsFile {
 public:
  // Reads folder/versions.json (an empty folder: the executable's). A file
  // that is missing or unreadable is no error: nothing is defined then.
  // A malformed file raises std::runtime_error.
  explicit VersionsFile(const std::string& folder);

  void setEnumMapper(const EnumMapper* mapper) { mapper_ = mapper; }

  // The tables of a version: with tablesOnly, only which tables exist (and
  // their extensions); otherwise with their fields.
  std::unique_ptr<TableMap> buildTables(const utility::Version& version, bool tablesOnly);
  // At most the one named table of a version, with its fields.
  std::unique_ptr<TableMap> buildTable(const utility::Version& version, std::string_view tableName);

  std::int32_t supportedPostalOneVersions() const { return supportedPostalOneVersions_; }
  const std::map<std::string, std::string, NoCaseLess>& tableExtensions() const { return tableExtensions_; }
  const std::map<utility::Version, Date>& versionDates() const { return versionDates_; }
  const std::string& path() const { return path_; }

 private:
  const rapidjson::Value* list(const char* key) const;
  void validate() const;
  std::unique_ptr<TableMap> build(const utility::Version& version, bool tablesOnly, const std::string* onlyTable);
  // Calls apply for every entry of a list up to the first whose version is
  // newer than the target.
  template <typename Apply>
  void walk(const rapidjson::Value& entries, Apply&& apply) const;

  std::string path_;
  utility::Version target_;
  rapidjson::Document document_;
  bool loaded_ = false;
  const EnumMapper* mapper_ = nullptr;
  std::int32_t supportedPostalOneVersions_ = 0;
  std::map<std::string, std::string, NoCaseLess> tableExtensions_;
  std::map<utility::Version, Date> versionDates_;
  std::mutex buildMutex_;
};

}  // namespace ferrolin
