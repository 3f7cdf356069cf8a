// The add-on module starts of a directory database: DPV and SuiteLink with
// their status texts, error-log lines and file codes, alone and inside a
// whole open.
#include <gtest/gtest.h>

#include <string>

#include "addon_fixture.h"
#include "addons/dpv/shared_tables.h"
#include "addons/suitelink/preload_data.h"
#include "database/open/ams_database.h"
#include "database/open/directory_data.h"
#include "database/open/directory_errors.h"
#include "directory_samples.h"
#include "library_log.h"
#include "lookup/lookup_options.h"
#include "lookup/module_starts.h"
#include "platform/path.h"
#include "testing/directory_writer.h"
#include "testing/environment.h"

namespace {

using tarnwicktest::DirectoryScope;

DirectoryOpenSettings DpvOnly() {
  DirectoryOpenSettings settings;
  // Lets a test construct an AmsDatabase without first writing a directory; the constructor still
  // starts DPV and sets the database status.
  settings.dpvOnly = true;
  return settings;
}

class ModuleStartsTest : public ::testing::Test {
 protected:
  // DPV failures have a log of their own, apart from the one scope_.ErrorLog() reads, and some
  // tests check both.
  std::string DpvLog() const { return tarnwicktest::ErrorLogText(kDpvErrorLogName); }
  bool DpvLogExists() const { return tarnwicktest::ErrorLogExists(kDpvErrorLogName); }

  // The members are destroyed in reverse order, so the data folder goes first and the directory
  // scope last.
  DirectoryScope scope_;
  tarnwicktest::AddOnStateGuard guard_;
  testkit::TempDir data_;
};

TEST_F(ModuleStartsTest, DpvOffIsDisabledWithoutAModuleOrALogLine) {
  lookupOptions.Set(Option::kDpv, 0);
  AmsDatabase database(DpvOnly());
  EXPECT_EQ(database.DpvStatusText(), "disabled");
  EXPECT_FALSE(database.IsDpvReady());
  EXPECT_EQ(database.DpvModule(), nullptr);
  // Switched off is not a failure, so the start returns true even though there is no module. The
  // date is then a fixed pattern text and not an empty one.
  EXPECT_TRUE(database.StartDpv(false));
  EXPECT_EQ(database.GetDpvDate(), "YYYYMMDD");
  EXPECT_FALSE(DpvLogExists());
}

TEST_F(ModuleStartsTest, OptionFortyTwoDisablesDpvQuietlyWhenItsFilesAreMissing) {
  tarnwicktest::SwitchDpvOn();
  lookupOptions.Set(Option::kDpvQuietWhenMissing, 1);
  // This folder is never created, so the start finds no DPV files at all.
  SetDpvDirectory(data_.Join("nothing") + "/dpv/");
  AmsDatabase database(DpvOnly());
  EXPECT_EQ(DatabaseStatus.load(), kStatusOpen);
  EXPECT_EQ(database.DpvStatusText(), "disabled");
  // The quiet case also turns the DPV option itself off, so whatever reads the option afterwards
  // sees DPV as not wanted, and the database still opens.
  EXPECT_EQ(lookupOptions.Get(Option::kDpv), 0);
  EXPECT_FALSE(DpvLogExists());
}

TEST_F(ModuleStartsTest, MissingDpvFilesAreLoggedWithFileCodeSeventeen) {
  tarnwicktest::SwitchDpvOn();
  SetDpvDirectory(data_.Join("nothing") + "/dpv/");
  AmsDatabase database(DpvOnly());
  // The open reports the failed start as a DPV failure.
  EXPECT_EQ(DatabaseStatus.load(), kStatusDpv);
  EXPECT_EQ(scope_.ErrorLog(), "DPV files: ERROR\n");
  EXPECT_EQ(DpvLog(), "Error - Could not find dpv files\n");
  // The status and the error state are globals already set by the open above. Clearing them makes
  // the values checked next come from the direct start alone, which leaves kStatusFileMissing
  // where the whole open ends with kStatusDpv.
  DatabaseStatus.store(kStatusClosed);
  directoryErrorState = DirectoryErrorState{};
  EXPECT_FALSE(database.StartDpv(false));
  EXPECT_EQ(DatabaseStatus.load(), kStatusFileMissing);
  EXPECT_EQ(directoryErrorState.fileCode, kFileIdDpv);
  EXPECT_EQ(directoryErrorState.errorKind, kErrorFileFind);
  // The log is appended to and not rewritten, so the line appears once for the open and once for
  // the direct start.
  EXPECT_EQ(DpvLog(), "Error - Could not find dpv files\nError - Could not find dpv files\n");
}

TEST_F(ModuleStartsTest, AWrittenDpvSetStartsAndGivesItsDateUntilTheLastUserGoes) {
  tarnwicktest::SwitchDpvOn();
  const std::string folder = tarnwicktest::InstallDpvSet(data_, tarnwicktest::SmallDpvSet());
  {
    // The inner block ends the database's life before the test does, so the globals can be checked
    // after its last user is gone.
    AmsDatabase database(DpvOnly());
    EXPECT_EQ(DatabaseStatus.load(), kStatusOpen);
    EXPECT_EQ(database.DpvStatusText(), "initialized");
    EXPECT_TRUE(database.IsDpvReady());
    ASSERT_NE(database.DpvModule(), nullptr);
    EXPECT_EQ(database.GetDpvDate(), tarnwicktest::kAddOnDate);
    EXPECT_EQ(dpv::DpvFolder, folder);
    EXPECT_FALSE(DpvLogExists());
  }
  // The last DPV user empties the folder and the date.
  EXPECT_EQ(dpv::DpvFolder, "");
  EXPECT_EQ(dpv::DpvDataDate, "");
}

TEST_F(ModuleStartsTest, DpvTablesThatDoNotLoadFailWithFileCodeSeventeen) {
  tarnwicktest::SwitchDpvOn();
  testkit::AddonDpvSet set = tarnwicktest::SmallDpvSet();
  // The translation file belongs to another month: the tables do not load.
  testkit::AddonHeader other;
  other.date = "20190415";
  // Only this one file gets the other date. The files are all found, so the failure comes from
  // loading them and gives another status text than a switched-off module.
  set.headers["lcd.dnx"] = other;
  tarnwicktest::InstallDpvSet(data_, set);
  AmsDatabase database(DpvOnly());
  EXPECT_EQ(database.DpvStatusText(), "failed to initialize");
  EXPECT_FALSE(database.IsDpvReady());
  EXPECT_EQ(directoryErrorState.fileCode, kFileIdDpv);
  EXPECT_EQ(DatabaseStatus.load(), kStatusDpv);
}

TEST_F(ModuleStartsTest, SuiteLinkStartsByItsOptionAndItsDigestKind) {
  struct Case {
    bool option;
    bool suiteLinkSha256;
    bool dpvSha256;
    bool result;
    const char* status;
  };
  const Case cases[] = {
      {false, false, false, true, "disabled"},
      {true, true, false, false, " suitelink sha type mismatched"},
      {true, false, true, false, " suitelink sha type mismatched"},
      {true, false, false, true, "initialized"},
      {true, true, true, true, "initialized"},
  };
  lookupOptions.Set(Option::kDpv, 0);
  // One database serves all the cases, so each start has to replace the status and the readiness
  // left by the one before.
  AmsDatabase database(DpvOnly());
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "option " << c.option << " SuiteLink SHA-256 " << c.suiteLinkSha256
                                    << " DPV SHA-256 " << c.dpvSha256);
    // A new folder for each case keeps the files of one digest kind from mixing with those of the
    // other.
    testkit::TempDir folder;
    tarnwicktest::InstallSuiteLinkData(folder, tarnwicktest::SmallSuiteLinkData(c.suiteLinkSha256));
    lookupOptions.Set(Option::kSuiteLink, c.option ? 1 : 0);
    // The date is a global and would otherwise still hold the value of the previous case.
    SuiteLinkDateText.clear();
    // The start fails whenever the two digest kinds differ, in either direction; both SHA-256 or
    // both not is accepted. With the option off the kinds are irrelevant and the start succeeds
    // without tables.
    EXPECT_EQ(database.StartSuiteLink(c.dpvSha256), c.result);
    EXPECT_EQ(database.SuiteLinkStatusText(), c.status);
    EXPECT_EQ(database.IsSuiteLinkReady(), c.result && c.option);
    // The date is there even after a mismatch, so a filled date does not mean that SuiteLink is
    // ready.
    EXPECT_EQ(GetSuiteLinkDate(), c.option ? tarnwicktest::kAddOnDate : "");
    // A mismatch makes no SuiteLink tables.
    EXPECT_EQ(slk::PreloadData::Users(), c.result && c.option ? 1 : 0);
  }
}

TEST_F(ModuleStartsTest, SuiteLinkTablesThatDoNotLoadFailWithFileCodeNineteen) {
  lookupOptions.Set(Option::kDpv, 0);
  lookupOptions.Set(Option::kSuiteLink, 1);
  testkit::SuiteLinkData data = tarnwicktest::SmallSuiteLinkData();
  // Leaving out this one file makes the load fail, which gives a status text and file code of its
  // own and not the digest mismatch text.
  data.omit = {"slk.asc"};
  tarnwicktest::InstallSuiteLinkData(data_, data);
  AmsDatabase database(DpvOnly());
  EXPECT_FALSE(database.StartSuiteLink(false));
  EXPECT_EQ(database.SuiteLinkStatusText(), "failed to initialize");
  EXPECT_EQ(directoryErrorState.fileCode, kFileIdSuiteLink);
  EXPECT_FALSE(database.IsSuiteLinkReady());
}

testkit::DirectoryDescription DirectoryOfMarch2019() {
  testkit::DirectoryDescription d = tarnwicktest::SmallDirectory();
  // Month and year, March 2019. The whole open compares the DPV date with this month, so the
  // directory must carry it for the sample modules to be accepted.
  d.date.text = "0319";
  return d;
}

TEST_F(ModuleStartsTest, AWholeOpenStartsBothModulesOfItsMonth) {
  tarnwicktest::SwitchDpvOn();
  lookupOptions.Set(Option::kSuiteLink, 1);
  tarnwicktest::InstallDpvSet(data_, tarnwicktest::SmallDpvSet());
  tarnwicktest::InstallSuiteLinkData(data_, tarnwicktest::SmallSuiteLinkData(false, true));
  const testkit::WrittenDirectory written =
      testkit::DirectoryWriter(DirectoryOfMarch2019()).Write(scope_.Work().Join("dir"));
  // The constructor does the whole open, so the modules' files and options have to be in place
  // before this line.
  AmsDatabase database(tarnwicktest::SettingsFor(written));
  EXPECT_EQ(DatabaseStatus.load(), kStatusOpen) << DatabaseErrorText;
  EXPECT_EQ(database.DpvStatusText(), "initialized");
  EXPECT_EQ(database.SuiteLinkStatusText(), "initialized");
  EXPECT_EQ(database.DirectoryStatusText(), "OK");
  // LACSLink was not switched on, and its status is a global text, not one asked of the database.
  EXPECT_EQ(LacsLinkStatusText, "disabled");
  EXPECT_TRUE(database.IsDpvReady());
  EXPECT_TRUE(database.IsSuiteLinkReady());
  EXPECT_FALSE(DpvLogExists());
}

TEST_F(ModuleStartsTest, AWholeOpenStopsAtASuiteLinkDigestMismatch) {
  tarnwicktest::SwitchDpvOn();
  lookupOptions.Set(Option::kSuiteLink, 1);
  tarnwicktest::InstallDpvSet(data_, tarnwicktest::SmallDpvSet(testkit::AddonDigest::kSha1));
  // The DPV set uses SHA-1 and the SuiteLink data SHA-256, so both modules have their files but
  // their digest kinds do not agree.
  tarnwicktest::InstallSuiteLinkData(data_, tarnwicktest::SmallSuiteLinkData(true, true));
  const testkit::WrittenDirectory written =
      testkit::DirectoryWriter(DirectoryOfMarch2019()).Write(scope_.Work().Join("dir"));
  AmsDatabase database(tarnwicktest::SettingsFor(written));
  EXPECT_EQ(DatabaseStatus.load(), kStatusSuiteLink);
  // The two blanks are intended: one ends the log's prefix and the other begins the status text,
  // which is also the whole of DatabaseErrorText below.
  EXPECT_EQ(scope_.ErrorLog(), "Suite link files:  suitelink sha type mismatched\n");
  EXPECT_EQ(DatabaseErrorText, " suitelink sha type mismatched");
}

TEST_F(ModuleStartsTest, AWholeOpenStopsWhenTheDpvDateIsNotTheDirectorys) {
  tarnwicktest::SwitchDpvOn();
  // The DPV set is consistent in itself but dated April, against the directory's March. The open
  // then ends as closed and not with the DPV status, and the directory never reaches "OK".
  tarnwicktest::InstallDpvSet(data_, tarnwicktest::SmallDpvSet(testkit::AddonDigest::kSha1, "20190415"));
  const testkit::WrittenDirectory written =
      testkit::DirectoryWriter(DirectoryOfMarch2019()).Write(scope_.Work().Join("dir"));
  AmsDatabase database(tarnwicktest::SettingsFor(written));
  EXPECT_EQ(DatabaseStatus.load(), kStatusClosed);
  EXPECT_EQ(database.DirectoryStatusText(), "uninitalized");
}

TEST_F(ModuleStartsTest, ResetStateMakesEveryModuleUninitialized) {
  tarnwicktest::SwitchDpvOn();
  tarnwicktest::InstallDpvSet(data_, tarnwicktest::SmallDpvSet());
  AmsDatabase database(DpvOnly());
  // The LACSLink state is set by hand because this test starts only DPV; without it the checks
  // after the reset could not show that ResetState clears these globals too.
  LacsLinkStatusText = "initialized";
  LacsLinkReady = 1;
  // Stops the test here if DPV did not start, since the reset would then have nothing to undo.
  ASSERT_TRUE(database.IsDpvReady());
  database.ResetState();
  EXPECT_EQ(database.DpvStatusText(), "uninitalized");
  EXPECT_EQ(database.SuiteLinkStatusText(), "uninitalized");
  EXPECT_EQ(database.DirectoryStatusText(), "uninitalized");
  EXPECT_EQ(LacsLinkStatusText, "uninitalized");
  EXPECT_FALSE(database.IsDpvReady());
  EXPECT_FALSE(IsLacsLinkReady());
  EXPECT_EQ(database.DpvModule(), nullptr);
}

}  // namespace
