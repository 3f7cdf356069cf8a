// The DPV service inside the process: the DPV-only open takes its folder
// from each block, and the version cut.
#include <gtest/gtest.h>

#include "tarnwick/tarnwick.h"

#include <cstring>
#include <memory>
#include <string>

#include "addon_fixture.h"
#include "addons/dpv/shared_tables.h"
#include "database/open/directory_interface.h"
#include "database/open/library_directory.h"
#include "directory_samples.h"
#include "library_log.h"
#include "lookup/lookup_data.h"
#include "lookup/module_version.h"
#include "testing/directory_writer.h"
#include "testing/dpv_set_writer.h"
#include "testing/environment.h"
#include "testing/tempdir.h"

namespace {

// The block stores only a pointer into the folder string, so that string must outlive every open
// made with the block. Clearing the block first leaves the other settings zero or null; only the
// path and the reserved byte at index 486 (738 - 252) are set.
Z4OPEN_PARM DpvOnlyBlock(const std::string& folder) {
  Z4OPEN_PARM open;
  std::memset(&open, 0, sizeof open);
  open.config.dpvpath = folder.c_str();
  open.rsvd2[738 - 252] = '2';
  return open;
}

// The two sets differ in folder and date, so anything kept from the first open would show after
// the second.
TEST(DpvServiceTest, AnOpenAfterCloseTakesTheNewFolderAndReadsItsDateAgain) {
  tarnwicktest::DirectoryStateScope scope;
  tarnwicktest::AddOnStateGuard guard;
  testkit::TempDir work;
  const std::string first = work.Join("first") + "/dpv/";
  const std::string second = work.Join("second") + "/dpv/";
  testkit::WriteAddonDpvSet(tarnwicktest::SmallDpvSet(), first);
  testkit::WriteAddonDpvSet(tarnwicktest::SmallDpvSet(testkit::AddonDigest::kSha256, "20190501"), second);
  Z4OPEN_PARM open = DpvOnlyBlock(first);
  ASSERT_EQ(z4DpvOpencfg(&open), 0);
  EXPECT_EQ(dpv::DpvFolder, first);
  EXPECT_STREQ(z4DpvGetDate(), tarnwicktest::kAddOnDate);
  ASSERT_EQ(z4CloseDpv(), 0);
  // The last DPV user emptied the folder and the date.
  EXPECT_EQ(dpv::DpvFolder, "");
  EXPECT_EQ(dpv::DpvDataDate, "");
  Z4OPEN_PARM reopen = DpvOnlyBlock(second);
  ASSERT_EQ(z4DpvOpencfg(&reopen), 0);
  EXPECT_EQ(dpv::DpvFolder, second);
  EXPECT_STREQ(z4DpvGetDate(), "20190501");
  EXPECT_EQ(z4CloseDpv(), 0);
}

// The first open has a null path, the second a path to a folder that was never written; both
// answer 1. The log is compared whole after both, so the missing-files line must stand there once,
// not twice. A close after failed opens still answers 0.
TEST(DpvServiceTest, AnOpenWithoutADpvPathOrItsFilesFails) {
  tarnwicktest::DirectoryStateScope scope;
  tarnwicktest::AddOnStateGuard guard;
  testkit::TempDir work;
  testkit::ScopedWorkingDirectory working(work.path());
  tarnwicktest::NameLogFolder(work);
  Z4OPEN_PARM open = DpvOnlyBlock("");
  // Replaces the pointer into the temporary string passed above, which is gone by now, before the
  // open reads the block.
  open.config.dpvpath = nullptr;
  EXPECT_EQ(z4DpvOpencfg(&open), 1);
  const std::string missing = work.Join("missing") + "/dpv/";
  Z4OPEN_PARM elsewhere = DpvOnlyBlock(missing);
  EXPECT_EQ(z4DpvOpencfg(&elsewhere), 1);
  EXPECT_EQ(tarnwicktest::ErrorLogText(kDpvErrorLogName), "Error - Could not find dpv files\n");
  EXPECT_EQ(z4CloseDpv(), 0);
}

TEST(DpvServiceTest, AnOpenDirectoryWithItsDpvPartIsKeptAndGetsNoDpvInterface) {
  tarnwicktest::DirectoryScope scope;
  tarnwicktest::AddOnStateGuard guard;
  testkit::TempDir data;
  tarnwicktest::SwitchDpvOn();
  tarnwicktest::InstallDpvSet(data, tarnwicktest::SmallDpvSet());
  testkit::DirectoryDescription d = tarnwicktest::SmallDirectory();
  // z4date gives this 0319 back as 20190301: month 03, year 19 and the day set to 01.
  d.date.text = "0319";
  const std::string folder = testkit::DirectoryWriter(d).Write(scope.Work().Join("dir")).folder;
  auto report = std::make_shared<ModuleStatusList>();
  SetDirectoryInterface(std::make_unique<vqm::DirectoryInterface>(folder.c_str(), report, false, false, nullptr, 16,
                                                                  16, true, nullptr, false));
  // Holding this reference keeps the object alive through the close, so the null check at the end
  // shows that z4CloseDpv dropped the library's own pointer, not that the test did.
  const std::shared_ptr<vqm::DirectoryInterface> opened = CurrentDirectoryInterface();
  ASSERT_TRUE(opened->IsLoaded()) << DatabaseErrorText;
  ASSERT_TRUE(opened->IsDpvLoaded());
  Z4OPEN_PARM open = DpvOnlyBlock(data.Join("dpv") + "/");
  EXPECT_EQ(z4DpvOpencfg(&open), 0);
  EXPECT_EQ(CurrentDirectoryInterface(), opened);
  DPV_INQ_PARM parm;
  std::memset(&parm, 0, sizeof parm);
  EXPECT_EQ(z4DpvAdrInq(&parm), 1);
  char date[Z4_DATE_SIZE] = {};
  EXPECT_EQ(z4date(date), 0);
  EXPECT_STREQ(date, "20190301");
  EXPECT_EQ(z4CloseDpv(), 0);
  EXPECT_EQ(CurrentDirectoryInterface(), nullptr);
}

TEST(DpvServiceTest, TheLastLookupGivesItsCodesConfirmationAndSortedFootnotes) {
  auto last = std::make_shared<vqm::LookupData>();
  DpvDetailRecord& record = last->result.dpv;
  record.bytes[DpvDetailRecord::kConfirmation] = 'D';
  record.bytes[DpvDetailRecord::kHscResult] = 'Y';
  record.bytes[DpvDetailRecord::kHsdResult] = 'N';
  record.bytes[DpvDetailRecord::kHsyResult] = 'Y';
  // Digits sort before letters, so C1 precedes CC and R1 precedes RR. Of these eleven codes RR is
  // added tenth and R1 eleventh, yet RR is the one missing from the answer: sorting comes before
  // the cut to ten.
  for (const char* code : {"N1", "AA", "M3", "BB", "CC", "C1", "P1", "P3", "PB", "RR", "R1"}) {
    last->result.dpvFootnotes.Add(code);
  }
  SetLastLookupData(last);
  struct Case {
    int type;
    int code;
    int confirmed;
  };
  // Types 1, 6, 22 and -1 name no field and answer -1 from both calls. For the others the code is
  // the stored byte; 'D' in type 0 counts as confirmed just as 'Y' does elsewhere, while 'N' and a
  // blank give 0.
  const Case cases[] = {{0, 'D', 1}, {1, -1, -1}, {2, 'Y', 1}, {3, 'N', 0},  {5, ' ', 0},
                        {6, -1, -1}, {21, 'Y', 1}, {22, -1, -1}, {-1, -1, -1}};
  for (const Case& c : cases) {
    EXPECT_EQ(z4DpvGetCode(c.type), c.code) << c.type;
    EXPECT_EQ(z4DpvIsConfirmed(c.type), c.confirmed) << c.type;
  }
  // Ten codes at most, in order; the last lookup's own set is not read.
  EXPECT_STREQ(z4DpvGetFootnotes(), "AABBC1CCM3N1P1P3PBR1");
  EXPECT_STREQ(z4DpvGetFootnotes(), "AABBC1CCM3N1P1P3PBR1");
  // The library shares this object with the test, so the edit reaches the next call without
  // setting the lookup again.
  record.bytes[DpvDetailRecord::kConfirmation] = 'N';
  EXPECT_EQ(z4DpvIsConfirmed(0), 0);
  SetLastLookupData(nullptr);
  EXPECT_EQ(z4DpvGetCode(0), -1);
  EXPECT_STREQ(z4DpvGetFootnotes(), "");
}

TEST(ModuleVersionTest, TheCutKeepsAsManyCharactersAsFollowTheLastPoint) {
  struct Case {
    const char* version;
    const char* text;
  };
  // The first character is dropped whatever it is, then the count is taken. In the first row "000
  // ALPHA" follows the last point, nine characters, which keeps "3.34.06.O"; "V3.34" has two,
  // which keeps "3.". Without a point the whole rest stays, and a point at the end keeps nothing.
  const Case cases[] = {
      {"V3.34.06.O.01.000 ALPHA", "3.34.06.O"},
      {"V3.34", "3."},
      {"X1234", "1234"},
      {"", ""},
      {"V", ""},
      {"V3.", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(CutProductVersion(c.version), c.text) << c.version;
}

}  // namespace
