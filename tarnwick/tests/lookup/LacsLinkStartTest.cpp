// The LACSLink start: by its options it stays disabled, loads the written
// set in memory or from disk, or fails (quietly with option 43); its folder,
// hint file, date, use count and error texts; and the start inside a whole
// directory open, with the use count given back by Close.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "addon_fixture.h"
#include "database/data_files/file_mapper_tables.h"
#include "database/data_files/ncoalink_file_sets.h"
#include "database/open/ams_database.h"
#include "database/open/directory_data.h"
#include "database/open/directory_errors.h"
#include "database/open/directory_interface.h"
#include "directory_samples.h"
#include "lacslink_set.h"
#include "lookup/lacslink_start.h"
#include "lookup/lookup_options.h"
#include "lookup/module_starts.h"
#include "platform/path.h"
#include "testing/directory_writer.h"
#include "testing/environment.h"

namespace {

// WriteComplete names no date, so the set it writes must carry this one by default; WriteLacsSet
// passes it on explicitly.
constexpr const char* kLacsSetDate = "20240115";

// Options 40, 41 and 43, the use count, the held tables and the forced
// memory images, put back after a case.
class LacsStartStateGuard {
 public:
  // The options are saved before anything is changed. The tables are dropped because a start that
  // finds tables held reads nothing, and a case would then test what an earlier one had loaded.
  LacsStartStateGuard()
      : inMemory_(lookupOptions.Get(Option::kLacsLinkInMemory)), fromDisk_(lookupOptions.Get(Option::kLacsLinkFromDisk)), optional_(lookupOptions.Get(Option::kLacsLinkQuietOnFailure)) {
    DropTables();
  }
  // The options need putting back even when a case did not set them last: a start that gives up
  // quietly turns option 40 off itself. The use count ends at 0.
  ~LacsStartStateGuard() {
    DropTables();
    lookupOptions.Set(Option::kLacsLinkInMemory, inMemory_);
    lookupOptions.Set(Option::kLacsLinkFromDisk, fromDisk_);
    lookupOptions.Set(Option::kLacsLinkQuietOnFailure, optional_);
  }
  LacsStartStateGuard(const LacsStartStateGuard&) = delete;
  LacsStartStateGuard& operator=(const LacsStartStateGuard&) = delete;

  // The arguments are options 40, 41 and 43 in that order. Nothing is saved here, so a guard has
  // to be alive when a case calls this.
  static void SetOptions(int inMemory, int fromDisk, int optional) {
    lookupOptions.Set(Option::kLacsLinkInMemory, inMemory);
    lookupOptions.Set(Option::kLacsLinkFromDisk, fromDisk);
    lookupOptions.Set(Option::kLacsLinkQuietOnFailure, optional);
  }

 private:
  // The tables and the memory images their in-memory start forces.
  static void DropTables() {
    // Only the release that brings the count to 0 frees the tables. Setting it to 1 makes the next
    // release that one, whatever number of starts went before.
    LacsLinkUseCount = 1;
    ReleaseLacsLinkUse();
    ncla::ClearForcedMemoryImages();
  }
  int inMemory_;
  int fromDisk_;
  int optional_;
};

// Every case gets the set folder of the base fixture and begins with no tables held.
class LacsLinkStartTest : public tarnwicktest::LacsLinkSetTest {
 protected:
  // Files named in omitted are left out of the set, so it is complete only with the default
  // argument. Files already in the folder are not removed by this call.
  void WriteComplete(const std::set<std::string>& omitted = {}) const {
    testkit::LacsLinkLookupSet set;
    set.hints = {"ELM", "OAKWOODS", "MAPLE"};
    set.omitted = omitted;
    WriteSet(set);
  }
  // The start with the folder of the fixture's set.
  bool Start() const { return StartLacsLink(folder.path()); }

  // Members are destroyed in reverse order: options_ drops the tables first, then addOns_ puts its
  // state back, and the inherited folder goes last.
  tarnwicktest::AddOnStateGuard addOns_;
  LacsStartStateGuard options_;
};

// The set on disk is whole, so only the options keep it from loading. The start still succeeds and
// counts a use, which means a disabled start needs its release like any other.
TEST_F(LacsLinkStartTest, WithoutOptionsFortyAndFortyOneLacsLinkIsDisabled) {
  WriteComplete();
  LacsStartStateGuard::SetOptions(0, 0, 1);
  const std::int32_t uses = LacsLinkUseCount;
  EXPECT_TRUE(Start());
  EXPECT_EQ(LacsLinkStatusText, "disabled");
  EXPECT_FALSE(IsLacsLinkReady());
  EXPECT_FALSE(LacsLinkTablesHeld());
  EXPECT_EQ(LacsLinkUseCount, uses + 1);
}

TEST_F(LacsLinkStartTest, AWrittenSetStartsInMemoryOrFromDiskAndGivesItsDate) {
  // With options 40 and 41 both on, the start from disk wins, as the third row shows.
  const struct {
    int inMemory;
    int fromDisk;
    std::int32_t mode;
  } cases[] = {{1, 0, kLacsLinkPreloadInMemory}, {0, 1, kLacsLinkPreloadFromDisk}, {1, 1, kLacsLinkPreloadFromDisk}};
  WriteComplete();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    LacsStartStateGuard::SetOptions(c.inMemory, c.fromDisk, 0);
    // The date is emptied so that each round shows the date its own start has read, not the one
    // left by the round before.
    LacsLinkDateText.clear();
    directoryErrorState = {};
    EXPECT_TRUE(Start());
    EXPECT_EQ(LacsLinkStatusText, "initialized");
    EXPECT_TRUE(IsLacsLinkReady());
    EXPECT_EQ(LacsLinkPreloadMode(), c.mode);
    EXPECT_EQ(GetLacsLinkDate(), kLacsSetDate);
    EXPECT_EQ(directoryErrorState.fileCode, 0);
    // One release now frees the tables, and the next round has to load again in its own mode
    // instead of finding them.
    LacsLinkUseCount = 1;
    ReleaseLacsLinkUse();
    EXPECT_FALSE(LacsLinkTablesHeld());
  }
}

TEST_F(LacsLinkStartTest, LaterStartsCountAUseEachAndTheLastReleaseFreesTheTables) {
  WriteComplete();
  LacsStartStateGuard::SetOptions(1, 0, 0);
  LacsLinkUseCount = 0;
  ASSERT_TRUE(Start());
  // A later start finds the tables and reads nothing again.
  std::filesystem::remove_all(folder.path());
  // Both values are spoiled to see what a later start writes: it sets the ready flag again but
  // leaves the status text alone, so the text set here is still there afterwards.
  LacsLinkStatusText = kModuleUninitialized;
  LacsLinkReady = 0;
  EXPECT_TRUE(Start());
  EXPECT_TRUE(IsLacsLinkReady());
  EXPECT_EQ(LacsLinkStatusText, "uninitalized");
  EXPECT_EQ(LacsLinkUseCount, 2);
  // Two starts need two releases. The first brings the count to 1 and keeps the tables, the second
  // brings it to 0 and frees them.
  ReleaseLacsLinkUse();
  EXPECT_TRUE(LacsLinkTablesHeld());
  ReleaseLacsLinkUse();
  EXPECT_FALSE(LacsLinkTablesHeld());
  EXPECT_EQ(LacsLinkUseCount, 0);
}

TEST_F(LacsLinkStartTest, AMissingHintFileIsMadeFromItsList) {
  WriteComplete();
  const std::string hintFile = folder.path() + "/llk_hint.dat";
  const std::string written = testkit::ReadFile(hintFile);
  // An empty text here would let the comparison at the end pass without a hint file having been
  // made.
  ASSERT_FALSE(written.empty());
  std::filesystem::remove(hintFile);
  LacsStartStateGuard::SetOptions(1, 0, 0);
  // The list llk_hint.lst is still in the folder. The start writes the hint file back beside it,
  // byte for byte the same as the one removed.
  EXPECT_TRUE(Start());
  EXPECT_EQ(LacsLinkStatusText, "initialized");
  EXPECT_EQ(testkit::ReadFile(hintFile), written);
}

// Option 43 forgives missing tables only. Then the start returns true, turns option 40 off and
// reports no file code, though its status text still says that it failed.
TEST_F(LacsLinkStartTest, FailuresReportFileCodeSixteenUnlessOptionFortyThreeGivesUpQuietly) {
  const struct {
    std::set<std::string> omitted;
    int optional;
    bool result;
    int optionFortyAfter;
    std::int32_t fileCode;
  } cases[] = {
      {{"llk.hs3", "llk_lcd"}, 0, false, 1, kFileIdLacsLink},
      {{"llk.hs3", "llk_lcd"}, 1, true, 0, 0},
      // No hint file and no list to make it from: optional or not, a failure.
      {{"llk_hint.dat", "llk_hint.lst"}, 0, false, 1, kFileIdLacsLink},
      {{"llk_hint.dat", "llk_hint.lst"}, 1, false, 1, kFileIdLacsLink},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(*c.omitted.begin() + " optional " + std::to_string(c.optional));
    // The folder is emptied first because writing a set does not remove old files: the hint file
    // written for the first two rows would otherwise still be there for the last two, which need
    // it missing.
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) std::filesystem::remove(entry);
    WriteComplete(c.omitted);
    LacsStartStateGuard::SetOptions(1, 0, c.optional);
    directoryErrorState = {};
    EXPECT_EQ(Start(), c.result);
    EXPECT_EQ(LacsLinkStatusText, "failed to initialize");
    EXPECT_FALSE(IsLacsLinkReady());
    EXPECT_FALSE(LacsLinkTablesHeld());
    EXPECT_EQ(lookupOptions.Get(Option::kLacsLinkInMemory), c.optionFortyAfter);
    EXPECT_EQ(directoryErrorState.fileCode, c.fileCode);
  }
}

// The tables are reported in the order the start checks them, llk_lcd before llk.hs6, and not by
// name.
TEST_F(LacsLinkStartTest, TheErrorTextsNameTheFirstMissingTableAndListEveryOne) {
  WriteComplete({"llk_lcd", "llk.hs6"});
  LacsStartStateGuard::SetOptions(1, 0, 0);
  directoryErrorState = {};
  // A failing start prints to standard output; the capture keeps that out of the test's own
  // output.
  testing::internal::CaptureStdout();
  EXPECT_FALSE(Start());
  testing::internal::GetCapturedStdout();
  const std::string lcd = folder.path() + "/llk_lcd";
  const std::string hs6 = folder.path() + "/llk.hs6";
  // The file name is cut to 26 characters, and the diagnostic, with one path to a line, to 299.
  // The expected texts are cut the same way because the length of the folder's path varies.
  EXPECT_EQ(directoryErrorState.fileName, lcd.substr(0, 26));
  EXPECT_EQ(directoryErrorState.diagnostic, (lcd + "\n" + hs6 + "\n").substr(0, 299));
  // A failed start keeps no tables, so the next one tries again.
  EXPECT_FALSE(Start());
  EXPECT_FALSE(IsLacsLinkReady());
}

TEST_F(LacsLinkStartTest, AnEmptyFolderOrOneBeginningWithZeroBecomesTheDatabasesLacsLinkFolder) {
  const std::string database = folder.path() + "/db";
  std::filesystem::create_directories(database + "/lacslink");
  testkit::LacsLinkLookupSet set;
  testkit::WriteLacsLinkLookupSet(set, database + "/lacslink");
  LacsStartStateGuard::SetOptions(1, 0, 0);
  // The first character decides, so 0/elsewhere/ is replaced just like an empty folder. The folder
  // is set anew each round because the start before has overwritten it.
  for (const std::string configured : {"", "0", "0/elsewhere/"}) {
    SCOPED_TRACE(configured);
    SetLacsLinkFolder(configured);
    EXPECT_TRUE(StartLacsLink(database));
    EXPECT_EQ(GetLacsLinkFolder(), database + "//lacslink//");
    EXPECT_TRUE(IsLacsLinkReady());
    // Without this release the next round would find the tables held and prove nothing about its
    // folder.
    LacsLinkUseCount = 1;
    ReleaseLacsLinkUse();
  }
  // A configured folder is kept, and its missing set fails the start.
  SetLacsLinkFolder(folder.path() + "/none/");
  testing::internal::CaptureStdout();
  // The database still has a whole set in its own lacslink folder, so this failure shows that the
  // start does not fall back to it.
  EXPECT_FALSE(StartLacsLink(database));
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(GetLacsLinkFolder(), folder.path() + "/none/");
}

// A directory of March 2019.
testkit::DirectoryDescription LacsOpenDirectory() {
  testkit::DirectoryDescription d = tarnwicktest::SmallDirectory();
  d.date.text = "0319";
  return d;
}

// Cases that open a whole directory, written anew for each case without a LACSLink set, so that a
// case that needs one calls WriteLacsSet before it opens.
class LacsLinkOpenTest : public ::testing::Test {
 protected:
  LacsLinkOpenTest() {
    written_ = testkit::DirectoryWriter(LacsOpenDirectory()).Write(scope_.Work().Join("dir"));
    // An empty folder makes the open look in the lacslink folder below the directory, which is
    // where WriteLacsSet writes.
    SetLacsLinkFolder("");
  }
  ~LacsLinkOpenTest() override { SetLacsLinkFolder(""); }
  void WriteLacsSet(const std::string& date = kLacsSetDate) const {
    const std::string lacsFolder = written_.folder + "/lacslink";
    std::filesystem::create_directories(lacsFolder);
    testkit::LacsLinkLookupSet set;
    set.date = date;
    testkit::WriteLacsLinkLookupSet(set, lacsFolder);
  }

  // The scope comes first because the constructor writes the directory into its work folder; being
  // destroyed last, it also outlasts the tables that options_ drops.
  tarnwicktest::DirectoryScope scope_;
  tarnwicktest::AddOnStateGuard addOns_;
  LacsStartStateGuard options_;
  testkit::WrittenDirectory written_;
};

TEST_F(LacsLinkOpenTest, OpensCountAUseEachAndCloseGivesItBack) {
  WriteLacsSet();
  LacsStartStateGuard::SetOptions(1, 0, 0);
  // The counts below are absolute, so the case must begin at 0.
  LacsLinkUseCount = 0;
  {
    AmsDatabase first(tarnwicktest::SettingsFor(written_));
    // The status and the LACSLink state are read only after the loader has finished.
    first.WaitForLoader();
    EXPECT_EQ(DatabaseStatus.load(), kStatusOpen) << DatabaseErrorText;
    EXPECT_EQ(LacsLinkStatusText, "initialized");
    EXPECT_TRUE(IsLacsLinkReady());
    EXPECT_EQ(GetLacsLinkDate(), kLacsSetDate);
    EXPECT_EQ(LacsLinkUseCount, 1);
    first.Close();
    EXPECT_EQ(LacsLinkUseCount, 0);
    EXPECT_FALSE(LacsLinkTablesHeld());
  }
  // The first close freed the tables, so this open has to load the set again before it can be
  // ready.
  AmsDatabase second(tarnwicktest::SettingsFor(written_));
  second.WaitForLoader();
  EXPECT_EQ(DatabaseStatus.load(), kStatusOpen) << DatabaseErrorText;
  EXPECT_TRUE(IsLacsLinkReady());
  EXPECT_EQ(LacsLinkUseCount, 1);
  // The tables stay while a use is left.
  LacsLinkUseCount = 2;
  // Close gives back one use and not the whole count: 2 becomes 1, and the tables stay. The
  // fixture's guard frees them after the case.
  second.Close();
  EXPECT_EQ(LacsLinkUseCount, 1);
  EXPECT_TRUE(LacsLinkTablesHeld());
}

// No set is written, and option 43 is off, so the missing tables stop the loader: the status is
// kStatusLoader, and the error log names the failure.
TEST_F(LacsLinkOpenTest, ARequiredLacsLinkSetThatIsMissingFailsTheOpen) {
  LacsStartStateGuard::SetOptions(1, 0, 0);
  testing::internal::CaptureStdout();
  AmsDatabase database(tarnwicktest::SettingsFor(written_));
  database.WaitForLoader();
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(DatabaseStatus.load(), kStatusLoader);
  EXPECT_EQ(LacsLinkStatusText, "failed to initialize");
  EXPECT_EQ(directoryErrorState.fileCode, kFileIdLacsLink);
  EXPECT_NE(scope_.ErrorLog().find("Lacs"), std::string::npos);
  EXPECT_NE(scope_.ErrorLog().find("Failed to load"), std::string::npos);
}

// The same missing set with option 43 on. The directory opens, and what remains of the failure is
// the status text and option 40 turned off.
TEST_F(LacsLinkOpenTest, AnOptionalLacsLinkSetThatIsMissingLeavesTheOpenWhole) {
  LacsStartStateGuard::SetOptions(1, 0, 1);
  testing::internal::CaptureStdout();
  AmsDatabase database(tarnwicktest::SettingsFor(written_));
  database.WaitForLoader();
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(DatabaseStatus.load(), kStatusOpen) << DatabaseErrorText;
  EXPECT_EQ(LacsLinkStatusText, "failed to initialize");
  EXPECT_EQ(lookupOptions.Get(Option::kLacsLinkInMemory), 0);
}

TEST_F(LacsLinkOpenTest, TheDirectoryInterfaceReportsTheStartedLacsLinkAndItsDate) {
  WriteLacsSet("20190315");
  LacsStartStateGuard::SetOptions(1, 0, 0);
  auto report = std::make_shared<ModuleStatusList>();
  // There is no wait for a loader here, unlike in the cases above: the status is expected to be
  // final once the constructor returns.
  vqm::DirectoryInterface directory(written_.folder.c_str(), report, false, false, nullptr, 16, 16, true, nullptr,
                                    false);
  EXPECT_EQ(directory.Status(), kStatusOpen) << DatabaseErrorText;
  EXPECT_EQ(directory.Message(), "");
  EXPECT_TRUE(directory.IsLacsLinkLoaded());
  EXPECT_EQ(directory.LacsLinkDateText(), "20190315");
  // The month text is built from the set's date: year 2019 and month 03 become 03-2019, with the
  // given character between them.
  EXPECT_EQ(directory.LacsLinkMonthText('-', false), "03-2019");
  const ModuleStatus* section = report->Find("Directory");
  ASSERT_NE(section, nullptr);
  // The size is asserted before the index below is used; a report of another length would put the
  // LACSLink line elsewhere.
  ASSERT_EQ(section->lines.size(), 62u);
  EXPECT_EQ(section->lines[59], "LACS Link Status: initialized");
}

}  // namespace
