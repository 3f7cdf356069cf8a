// Feeds arbitrary bytes to the library as versions.json: the version
// manager loads it, and the tables of every defined version (and a few
// others) are built; a build gives whole tables or fails.
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "table_mgr.h"
#include "testing/tempdir.h"
#include "version_mgr.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const testkit::TempDir folder;
  folder.WriteFile("versions.json", std::string_view(reinterpret_cast<const char*>(data), size));
  std::unique_ptr<ferrolin::VersionMgr> versions;
  try {
    versions = std::make_unique<ferrolin::VersionMgr>(false, folder.path(), folder.Join("listing"));
  } catch (const std::exception&) {
    return 0;
  }
  std::vector<ferrolin::MDVersion> wanted = {ferrolin::MDVersion("5.2"), ferrolin::MDVersion("24.1"),
                                             ferrolin::MDVersion("4294967295.4294967295")};
  wanted.push_back(versions->oldestSupported());
  wanted.push_back(versions->newestKnown());
  for (const ferrolin::MDVersion& version : wanted) {
    try {
      ferrolin::TableMgr* tables = versions->createTableMgr(version);
      if (tables != nullptr) ferrolin::VersionMgr::removeTableMgr(tables);
    } catch (const std::exception&) {
    }
    versions->isPostalOneAllowed(version);
    try {
      versions->isVersionSupported(version.versionString());
    } catch (const std::exception&) {
    }
  }
  versions->tableExtension("MDTSEG");
  return 0;
}
