// The generated z4 sample written as a directory tree (testing/
// sample_tarnwick.h) and opened the way a host opens it: the directory
// database with its DPV (every table, in memory), SuiteLink and LACSLink
// (in memory) modules started from the sample's own folders. For tests,
// fuzz targets and benchmarks; the options and module folders stay set
// while the database is open.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "control/format_analyzer.h"
#include "database/data_files/ncoalink_file_sets.h"
#include "database/open/ams_database.h"
#include "database/open/directory_errors.h"
#include "database/open/unit_word_list.h"
#include "dpv_table_set.h"
#include "lookup/lookup_options.h"
#include "lookup/module_starts.h"
#include "testing/sample_tarnwick.h"

namespace tarnwicktest {

inline DirectoryOpenSettings SampleOpenSettings(const testkit::TarnwickSampleFolders& folders) {
  DirectoryOpenSettings settings;
  settings.folder = folders.directory;
  settings.ewsFolder = folders.ewsFolder;
  return settings;
}

// Switches the three modules on (or off) and names their folders.
inline void SelectSampleModules(const testkit::TarnwickSampleFolders& folders, bool on) {
  for (const Option option : kDpvTableOptions) lookupOptions.Set(option, on);
  lookupOptions.Set(Option::kRdi, on);
  lookupOptions.Set(Option::kDpv, on);
  lookupOptions.Set(Option::kSuiteLink, on);
  lookupOptions.Set(Option::kLacsLinkInMemory, on);
  SetDpvDirectory(on ? folders.dpv + "/" : "");
  SetSuiteLinkDirectory(on ? folders.suiteLink : "");
  SetLacsLinkFolder(on ? folders.lacsLink + "/" : "");
}

// An inquiry's block as a host hands it in, the last line first: the last
// line, line 2, line 1 and the urbanization line.
inline std::vector<std::string> SampleInquiryLines(const testkit::SampleInquiry& q) {
  std::vector<std::string> lines = {q.city + " " + q.state + " " + q.zip};
  if (!q.line2.empty()) lines.push_back(q.line2);
  lines.push_back(q.line1);
  if (!q.urbanization.empty()) lines.push_back("URB " + q.urbanization);
  return lines;
}

// The open database of a written sample, the PO Box markers learned over
// it; released with the object.
class OpenedSampleDirectory {
 public:
  // memoryMode: every street data file read whole at the open.
  OpenedSampleDirectory(const testkit::TarnwickSample& sample, bool modules, bool memoryMode = false) {
    SelectSampleModules(sample.folders, modules);
    DirectoryOpenSettings settings = SampleOpenSettings(sample.folders);
    settings.memoryMode = memoryMode;
    database_ = std::make_unique<AmsDatabase>(settings);
    database_->WaitForLoader();
    ReleasePoBoxFormMatcher();
    RecordPuertoRicoStateNumber();
  }
  ~OpenedSampleDirectory() {
    ReleasePoBoxFormMatcher();
    database_->Close();
  }
  OpenedSampleDirectory(const OpenedSampleDirectory&) = delete;
  OpenedSampleDirectory& operator=(const OpenedSampleDirectory&) = delete;

  bool IsOpen() const { return DatabaseStatus.load() == kStatusOpen; }
  AmsDatabase& Database() { return *database_; }

 private:
  std::unique_ptr<AmsDatabase> database_;
};

}  // namespace tarnwicktest
