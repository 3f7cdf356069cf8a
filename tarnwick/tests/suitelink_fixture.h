#pragma once
// What the SuiteLink tests share: a fixture that gives each case a folder
// of its own for written SuiteLink files and puts the process-wide SuiteLink
// settings back afterwards, and a few neutral data values.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "addons/dpv/data_set_checks.h"
#include "addons/suitelink/suitelink_files.h"
#include "database/open/directory_data.h"
#include "database/open/directory_errors.h"
#include "lookup/lookup_options.h"
#include "testing/suitelink_files.h"
#include "testing/tempdir.h"

namespace suitelinktest {

class SuiteLinkFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    savedFolder_ = SuiteLinkFolder;
    savedDirectory_ = directoryData.folder;
    savedFormat_ = directoryData.formatVersion;
    savedSha256_ = SuiteLinkUsesSha256();
    savedOnDisk_ = lookupOptions.Get(Option::kSuiteLinkFromDisk);
    savedError_ = directoryErrorState;
    savedDpvValid_ = dpv::DpvFilesValid;
    savedDpvDate_ = dpv::DpvHeaderDate;
    savedDpvSha256_ = dpv::DpvUsesSha256;
    dpv::DpvFilesValid = true;
    dpv::DpvHeaderDate = "20261201";
    dpv::DpvUsesSha256 = false;
    directoryData.formatVersion = 5;
    SetSuiteLinkUsesSha256(false);
    lookupOptions.Set(Option::kSuiteLinkFromDisk, 0);
  }
  void TearDown() override {
    SuiteLinkFolder = savedFolder_;
    directoryData.folder = savedDirectory_;
    directoryData.formatVersion = savedFormat_;
    SetSuiteLinkUsesSha256(savedSha256_);
    lookupOptions.Set(Option::kSuiteLinkFromDisk, savedOnDisk_);
    directoryErrorState = savedError_;
    dpv::DpvFilesValid = savedDpvValid_;
    dpv::DpvHeaderDate = savedDpvDate_;
    dpv::DpvUsesSha256 = savedDpvSha256_;
  }

  // Writes the set into a folder of its own and makes it the configured
  // SuiteLink folder.
  std::string Install(const testkit::SuiteLinkData& data, const std::string& name = "slk") {
    const std::string folder = testkit::WriteSuiteLinkFiles(dir_, name, data);
    SetSuiteLinkFolder(folder);
    return folder;
  }

  testkit::TempDir dir_;

 private:
  std::string savedFolder_, savedDirectory_;
  std::int8_t savedFormat_ = 0;
  bool savedSha256_ = false;
  std::uint8_t savedOnDisk_ = 0;
  DirectoryErrorState savedError_;
  bool savedDpvValid_ = true;
  std::string savedDpvDate_;
  bool savedDpvSha256_ = false;
};

}  // namespace suitelinktest
