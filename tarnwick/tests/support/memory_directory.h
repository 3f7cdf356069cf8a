// A written directory opened the way the fuzz targets over the directory
// look up: written below a folder of its own and opened with every street
// data file read at the open, the loader waited for. The folder and the
// database live as long as the object. And the word tables such a lookup
// reads.
#pragma once

#include <optional>
#include <string>

#include "database/access/coded_words.h"
#include "database/open/ams_database.h"
#include "testing/directory_writer.h"
#include "testing/tempdir.h"

namespace tarnwicktest {

// The four tables of coded words (suffixes, directionals, unit and level
// designators) that a lookup over the directory reads.
inline void LoadWordTables() {
  LoadSuffixTable();
  LoadDirectionalTable();
  LoadUnitDesignatorTable();
  LoadLevelDesignatorTable();
}

class MemoryDirectory {
 public:
  explicit MemoryDirectory(const testkit::DirectoryDescription& description)
      : written_(testkit::DirectoryWriter(description).Write(folder_.Join("dir"))) {
    DirectoryOpenSettings settings;
    settings.folder = written_.folder;
    settings.ewsFolder = written_.ewsFolder;
    settings.memoryMode = true;
    database_.emplace(settings);
    database_->WaitForLoader();
  }
  MemoryDirectory(const MemoryDirectory&) = delete;
  MemoryDirectory& operator=(const MemoryDirectory&) = delete;

  // The written directory's folder.
  const std::string& Folder() const { return written_.folder; }
  AmsDatabase& Database() { return *database_; }

 private:
  testkit::TempDir folder_;
  testkit::WrittenDirectory written_;
  std::optional<AmsDatabase> database_;
};

}  // namespace tarnwicktest
