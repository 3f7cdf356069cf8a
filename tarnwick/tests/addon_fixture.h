#pragma once
// What the add-on module tests share: a DPV set and a SuiteLink set written
// beside a directory, the options that switch the modules on, and the
// process-wide add-on state put back after a case.

#include <cstdint>
#include <string>

#include "addons/dpv/data_set_checks.h"
#include "addons/dpv/shared_tables.h"
#include "addons/suitelink/suitelink_files.h"
#include "directory_fixture.h"
#include "dpv_table_set.h"
#include "lookup/lookup_options.h"
#include "lookup/module_starts.h"
#include "testing/dpv_set_writer.h"
#include "testing/suitelink_files.h"
#include "testing/tempdir.h"

namespace tarnwicktest {

inline constexpr const char* kAddOnDate = "20190301";

// A small DPV set: a few delivery points, one with every attribute.
inline testkit::AddonDpvSet SmallDpvSet(testkit::AddonDigest digest = testkit::AddonDigest::kSha1,
                                        const std::string& date = kAddOnDate) {
  testkit::AddonDpvSet set;
  set.header.digest = digest;
  set.header.date = date;
  testkit::DpvPoint full;
  full.address = {"152010001", "123", "", ""};
  full.attributes = {"hsc", "hsv", "hsx", "hsp", "hsu", "hsn", "hst", "hsy", "hsd"};
  testkit::DpvPoint plain;
  plain.address = {"152010002", "77", "", ""};
  testkit::DpvPoint unit;
  unit.address = {"152010003", "9", "APT", "4B"};
  set.points = {full, plain, unit};
  set.translations = {{152010005, 77}};
  set.rdi9 = {"152010001"};
  return set;
}

// A SuiteLink set whose header carries the date and digest kind; packed
// records (slk.bin) for directories of format 5 and later.
inline testkit::SuiteLinkData SmallSuiteLinkData(bool sha256 = false, bool packed = false,
                                                 const std::string& date = kAddOnDate) {
  testkit::SuiteLinkData data;
  data.digestKind = sha256 ? "SHA-256" : "SHA-1  ";
  data.sha256 = sha256;
  data.date = date;
  data.lcdDate = date;
  // At least the 16 bytes of a header's signature.
  data.lcd = {{152010001, 1}, {152010002, 2}, {152010003, 3}};
  data.suites = {{testkit::SuiteLinkAddressValue("152010001", "123"), "ACME", "STE", "0100", -1}};
  data.packed = packed;
  data.normalLines = {testkit::SuiteLinkNormalLine("INCORPORATED", "INC")};
  data.noiseLines = {"THE"};
  return data;
}

// The add-on state of the process, put back afterwards: options, folders,
// digest kinds and the module texts.
class AddOnStateGuard {
 public:
  AddOnStateGuard()
      : suiteLinkFolder_(SuiteLinkFolder),
        suiteLinkSha256_(SuiteLinkUsesSha256()),
        dpvSha256_(dpv::DpvUsesSha256.load()) {}
  ~AddOnStateGuard() {
    SetSuiteLinkFolder(suiteLinkFolder_);
    SetSuiteLinkUsesSha256(suiteLinkSha256_);
    dpv::DpvUsesSha256 = dpvSha256_;
    dpv::DpvFilesValid = true;
    LacsLinkStatusText = kModuleUninitialized;
    LacsLinkDateText.clear();
    LacsLinkReady = 0;
    SuiteLinkDateText.clear();
  }
  AddOnStateGuard(const AddOnStateGuard&) = delete;
  AddOnStateGuard& operator=(const AddOnStateGuard&) = delete;

 private:
  DpvStateGuard dpvState_;
  std::string suiteLinkFolder_;
  bool suiteLinkSha256_;
  bool dpvSha256_;
};

// Writes the DPV set into <dir>/dpv/ and makes it the DPV folder; answers
// the folder.
inline std::string InstallDpvSet(const testkit::TempDir& dir, const testkit::AddonDpvSet& set) {
  const std::string folder = dir.Join("dpv") + "/";
  testkit::WriteAddonDpvSet(set, folder);
  SetDpvDirectory(folder);
  return folder;
}

inline std::string InstallSuiteLinkData(const testkit::TempDir& dir, const testkit::SuiteLinkData& data) {
  const std::string folder = testkit::WriteSuiteLinkFiles(dir, "slk", data);
  SetSuiteLinkDirectory(folder);
  return folder;
}

// Option 34 and every DPV table, in memory.
inline void SwitchDpvOn() {
  SetDpvTableOptions(false, false);
  lookupOptions.Set(Option::kDpv, 1);
}

}  // namespace tarnwicktest
