#pragma once
// What the directory database's tests share: a working folder of their own
// (ErrorLogDirectory.txt and codir.cfg are written there), a registry of
// their own for the option profiles, the process-wide
// directory state emptied before and after, and the option set restored.
// Tests using it change the working folder and run in their own process.

#include <cstdint>
#include <string>

#include "engine/ams_database.h"
#include "engine/block_caches.h"
#include "engine/database_tables.h"
#include "engine/deferred_reads.h"
#include "engine/directory_data.h"
#include "engine/directory_errors.h"
#include "engine/size_list.h"
#include "lookup_fixtures.h"
#include "testing/environment.h"
#include "testing/tempdir.h"

namespace tarnwicktest {

inline void ResetDirectoryState() {
  ClearDatabaseTables();
  ReleaseDirectoryData();
  ReleaseBlockCaches();
  LoadedFileTable.Clear();
  ClearFileStatusTable();
  ForgetSizeListSource();
  DatabaseStatus.store(kStatusClosed);
  directoryErrorState = DirectoryErrorState{};
  DatabaseErrorText.clear();
  CurrentLoadPath.clear();
  OpeningDatabase.store(nullptr);
}

class DirectoryScope {
 public:
  DirectoryScope() : working_(work_.path()) { ResetDirectoryState(); }
  ~DirectoryScope() { ResetDirectoryState(); }
  DirectoryScope(const DirectoryScope&) = delete;
  DirectoryScope& operator=(const DirectoryScope&) = delete;

  const testkit::TempDir& Work() const { return work_; }
  std::string ErrorLog() const { return testkit::ReadFile(work_.Join("ErrorLogDirectory.txt")); }

 private:
  testkit::IsolatedSystem system_;
  testkit::TempDir work_;
  testkit::ScopedWorkingDirectory working_;
  SavedOptions options_;
};

}  // namespace tarnwicktest
