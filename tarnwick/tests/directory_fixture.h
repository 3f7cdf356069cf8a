#pragma once
// What the directory database's tests share: the process-wide directory
// state emptied around a case, and for cases that write ErrorLogDirectory.txt
// or codir.cfg a working folder of their own, which is also the library's
// log folder (those run in their own process).

#include <cstdint>
#include <string>

#include "database/access/directory_readers.h"
#include "database/open/ams_database.h"
#include "database/open/block_caches.h"
#include "database/open/database_tables.h"
#include "database/open/deferred_reads.h"
#include "database/open/directory_data.h"
#include "database/open/directory_errors.h"
#include "database/open/directory_hooks.h"
#include "database/open/directory_release.h"
#include "database/open/size_list.h"
#include "library_log.h"
#include "lookup_fixtures.h"
#include "testing/environment.h"
#include "testing/tempdir.h"

namespace tarnwicktest {

inline void ResetDirectoryState() {
  ReleaseLaterDirectoryObjects();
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

// The directory state emptied before and after, a registry of its own and
// the option set restored; for cases that write nothing into the working
// folder (a successful open, a stopped load), threaded ones among them.
class DirectoryStateScope {
 public:
  DirectoryStateScope() { ResetDirectoryState(); }
  ~DirectoryStateScope() { ResetDirectoryState(); }
  DirectoryStateScope(const DirectoryStateScope&) = delete;
  DirectoryStateScope& operator=(const DirectoryStateScope&) = delete;

  const testkit::TempDir& Work() const { return work_; }

 private:
  testkit::IsolatedSystem system_;
  testkit::TempDir work_;
  SavedOptions options_;
};

// The same with the working folder moved into the temporary folder, whose
// dnx_log.ini names the process's log folder (its error logs emptied).
class DirectoryScope : public DirectoryStateScope {
 public:
  DirectoryScope() : working_(Work().path()) { NameLogFolder(Work()); }
  std::string ErrorLog() const { return ErrorLogText(kDirectoryErrorLogName); }

 private:
  testkit::ScopedWorkingDirectory working_;
};

}  // namespace tarnwicktest
