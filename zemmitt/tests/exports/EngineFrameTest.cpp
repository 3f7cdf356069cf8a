// The frame of the z4 interface on written data sets: opening from a block
// of paths, from a configuration folder and from the configuration search;
// the state table of open, close and remove; the release check of the data
// files; the data date; sub-engine steps that this library does not carry;
// and the exports as a host loads them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ams_test_files.h"
#include "data/city_state_file.h"
#include "data/file_layer.h"
#include "data/special_lists.h"
#include "data/zip5_file.h"
#include "engine_test_data.h"
#include "fresh_library.h"
#include "lookup/engine_state.h"
#include "support/config.h"
#include "support/errors.h"
#include "testing/ams_lists.h"
#include "testing/environment.h"
#include "testing/tempdir.h"
#include "z4/z4.h"

namespace zemmitt {
namespace {

using enginetest::OpenBlock;
using enginetest::SampleDataSet;

// Each case writes a small data set to a temporary folder, opens the library on it through one of
// the three routes, then checks the answer together with the state left in engine_state, the
// configuration and the file table. That state is global to the process, so a case must undo its
// own open before the next one runs. After an open that failed, only z4close does this.
class EngineFrameTest : public ::testing::Test {
 protected:
  // Declared first, so it is constructed before the temporary folder and destroyed after it.
  enginetest::FreshLibrary fresh_;

  // Closes a library that a case left open. It does not release a failed open, because z4remove
  // leaves that attempt alone, so cases that expect a failure call z4close themselves.
  void TearDown() override { z4remove(); }

  // Writes the data set and returns the block that names its folders.
  Z4OPEN_PARM Write(const testkit::AmsDataSet& set) {
    // Kept in a member so that the strings outlive the returned block, whose path fields are plain
    // character pointers.
    settings_ = testkit::WriteAmsDataSet(dir_, "data", set);
    return OpenBlock(settings_);
  }
  // Writes the data set and a z4config.dat with its folders and more settings.
  std::string WriteWithConfig(const testkit::AmsDataSet& set, const testkit::AmsSettings& more) {
    settings_ = testkit::WriteAmsDataSet(dir_, "data", set);
    testkit::AmsSettings all = settings_;
    // The extra settings follow the folder settings, so a case can add flags without repeating the
    // paths.
    all.insert(all.end(), more.begin(), more.end());
    dir_.WriteFile("conf/z4config.dat", testkit::AmsZ4ConfigText(all));
    return dir_.Join("conf");
  }
  // Only the folder name is set in the zeroed block, which sends the open to the z4config.dat in
  // that folder. The caller's string must live until the call returns.
  static int OpenFromFolder(const std::string& folder) {
    Z4OPEN_PARM parm{};
    parm.fname = folder.c_str();
    return z4opencfg(&parm);
  }
  static Z4_ERROR Error() {
    Z4_ERROR e;
    z4geterror(&e);
    return e;
  }

  testkit::TempDir dir_;
  testkit::AmsSettings settings_;
};

TEST_F(EngineFrameTest, OpensFromPathsAndClosesCompletely) {
  Z4OPEN_PARM parm = Write(SampleDataSet());
  // A value that no open reports, so the 2 below must have been written by this call. Status tells
  // the route taken: 2 for paths in the block, 1 for a configuration folder, 9 for the search.
  parm.status = 77;
  ASSERT_EQ(z4opencfg(&parm), 0);
  EXPECT_EQ(parm.status, 2);
  Z4_ERROR error;
  // The block is filled with a pattern first, so the comparison with zero shows that z4geterror
  // overwrites every byte when there is no error.
  std::memset(&error, 0x5A, sizeof error);
  EXPECT_EQ(z4geterror(&error), 0);
  const Z4_ERROR zero{};
  EXPECT_EQ(std::memcmp(&error, &zero, sizeof error), 0);
  EXPECT_STREQ(engine_state().file_date, "20240101");
  EXPECT_STREQ(engine_state().data_date, "20240116");
  ZIP5_DETAIL zip{};
  // A read answers 0 while the ZIP5 file is open and 1 once z4close has released it, so the same
  // lookup serves as a probe before and after.
  EXPECT_EQ(zip5_file_op('R', "62701", &zip), 0);

  EXPECT_EQ(z4close(), 0);
  EXPECT_EQ(engine_state().open_count, 0);
  EXPECT_EQ(zip5_file_op('R', "62701", &zip), 1);
  EXPECT_EQ(config_get("ADDRESS1"), nullptr);  // each open starts from the block or the file again
  EXPECT_EQ(z4close(), 1);
}

TEST_F(EngineFrameTest, OpensFromAConfigurationFolder) {
  const std::string folder = WriteWithConfig(SampleDataSet(), {{"EWSFLAG", "N"}});
  Z4OPEN_PARM parm{};
  parm.fname = folder.c_str();
  ASSERT_EQ(z4opencfg(&parm), 0);
  EXPECT_EQ(parm.status, 1);
  EXPECT_EQ(std::string(config_file_path()), folder + "/z4config.dat");
  EXPECT_EQ(z4close(), 0);
}

TEST_F(EngineFrameTest, WithoutFolderOrPathsTheConfigurationIsSearched) {
  const std::string folder = WriteWithConfig(SampleDataSet(), {});
  // The search finds z4config.dat through the folders in PATH. Neither a folder nor a complete set
  // of paths is given in the block.
  const testkit::ScopedEnv path("PATH", folder);
  Z4OPEN_PARM parm{};
  parm.config.address1 = "/nowhere";  // crossref missing: no path is stored
  ASSERT_EQ(z4opencfg(&parm), 0);
  EXPECT_EQ(parm.status, 9);
  EXPECT_NE(std::string(config_get("ADDRESS1")), "/nowhere");
}

TEST_F(EngineFrameTest, ADirectOpenReadsNoConfigurationFile) {
  const std::string folder = WriteWithConfig(SampleDataSet(), {});
  const testkit::ScopedEnv path("PATH", folder);
  EXPECT_EQ(z4open(), 1);  // no folders set: the release dates cannot be read
  // Either no entry or an empty one will do; what matters is that the folder written to
  // z4config.dat did not get in, although PATH leads to it.
  EXPECT_EQ(config_get("ADDRESS1") == nullptr || config_get("ADDRESS1")[0] == '\0', true);
  // The open above failed, yet it counts as an attempt, so the first close has something to
  // release and answers 0.
  EXPECT_EQ(z4close(), 0);
}

TEST_F(EngineFrameTest, OpeningTwiceKeepsTheFirstOpen) {
  Z4OPEN_PARM parm = Write(SampleDataSet());
  ASSERT_EQ(z4opencfg(&parm), 0);
  EXPECT_EQ(z4open(), -1);
  // The refused open must not touch the caller's block, so the 77 has to survive the call.
  parm.status = 77;
  EXPECT_EQ(z4opencfg(&parm), -1);
  EXPECT_EQ(parm.status, 77);
  EXPECT_EQ(engine_state().open_count, 1);
  ZIP5_DETAIL zip{};
  EXPECT_EQ(zip5_file_op('R', "62701", &zip), 0);
  // Opens are not counted up: after one success and two refusals a single close releases
  // everything, and the next one answers 1.
  EXPECT_EQ(z4close(), 0);
  EXPECT_EQ(z4close(), 1);
}

TEST_F(EngineFrameTest, ClosingOrRemovingWhatWasNeverOpened) {
  EXPECT_EQ(z4close(), 1);
  EXPECT_EQ(z4remove(), 0);
  EXPECT_EQ(engine_state().open_count, 0);
  EXPECT_EQ(engine_state().open_attempted, 0);
}

TEST_F(EngineFrameTest, AFailedOpenIsReleasedByClose) {
  testkit::AmsDataSet set = SampleDataSet();
  set.cityRelease = "202312";
  Z4OPEN_PARM parm = Write(set);
  // Cleared so that the 615 below can only come from this open.
  errno = 0;
  EXPECT_EQ(z4opencfg(&parm), 1);
  EXPECT_EQ(errno, 615);
  EXPECT_EQ(Error().iErrorCode, 6);
  // Two fields describe the state: a failed open leaves open_count at 0 but open_attempted at 1.
  // z4close goes by the attempt and answers 0 once; only then does it answer 1.
  EXPECT_EQ(engine_state().open_count, 0);
  EXPECT_EQ(z4remove(), 0);  // remove leaves a failed attempt alone
  EXPECT_EQ(engine_state().open_attempted, 1);
  EXPECT_EQ(z4close(), 0);
  EXPECT_EQ(engine_state().open_attempted, 0);
  EXPECT_EQ(z4close(), 1);
}

TEST_F(EngineFrameTest, AFailingCityStateOpenLeavesTheZip5FileOpenUntilClose) {
  Z4OPEN_PARM parm = Write(SampleDataSet());
  // The file goes after the data set is written, so the configured path stays valid and only the
  // city-state step fails. ZIP5 is opened before it and stays readable until z4close.
  std::filesystem::remove(dir_.Join("data/cs/ctystate.dat"));
  EXPECT_EQ(z4opencfg(&parm), 1);
  ZIP5_DETAIL zip{};
  EXPECT_EQ(zip5_file_op('R', "62701", &zip), 0);
  EXPECT_EQ(z4close(), 0);
  EXPECT_EQ(zip5_file_op('R', "62701", &zip), 1);
}

TEST_F(EngineFrameTest, AFailingCloseStopsTheFileClosesButNotTheReleases) {
  // A run-time switch is set so that the check after the failing close has something to find
  // released.
  const std::string folder = WriteWithConfig(SampleDataSet(), {{"RTSWITCH", "RI=G"}});
  ASSERT_EQ(OpenFromFolder(folder), 0);
  // The ZIP5 file's descriptor goes away behind the reader: its close fails.
  const LOGICAL_FILE* zip5 = find_logical_file("ZIP5FLE");
  ASSERT_NE(zip5->index_state, nullptr);
  ::close(zip5->index_state->data->parts[0].descriptor);
  // Closing the stale descriptor number fails. Nothing may open a file between the two closes, or
  // the system could hand out the same number again and the close would succeed.
  EXPECT_EQ(z4close(), 1);
  EXPECT_EQ(engine_state().open_count, 0);
  EXPECT_EQ(config_get("ADDRESS1"), nullptr);
  EXPECT_EQ(rtswitch_any(nullptr), 0);
  // The index state is dropped for the file whose close failed and for the others too, so a later
  // open starts with an empty table.
  for (const char* name : {"ZIP5FLE", "CTYSTATE", "ZADRFLE"}) {
    EXPECT_EQ(find_logical_file(name)->index_state, nullptr) << name;
  }
  EXPECT_EQ(find_logical_file("ZXREFDTL")->multipart, nullptr);
  EXPECT_EQ(z4close(), 1);
}

TEST_F(EngineFrameTest, RemoveClosesAnOpenLibraryCompletely) {
  Z4OPEN_PARM parm = Write(SampleDataSet());
  ASSERT_EQ(z4opencfg(&parm), 0);
  // Unlike after a failed open, remove does the whole work of a close here and clears both state
  // fields, which leaves nothing for z4close.
  EXPECT_EQ(z4remove(), 0);
  EXPECT_EQ(engine_state().open_count, 0);
  EXPECT_EQ(engine_state().open_attempted, 0);
  EXPECT_EQ(z4close(), 1);
}

// One row of the release check. An unset release keeps the data set writer's own value, and those
// agree with one another; an empty string stands for a missing release. The rows that open
// correctly carry -1 for class and location, which are then not compared.
struct ReleaseCase {
  const char* name;
  std::optional<std::string> address, zip5, city, elot;
  bool elotOn;
  int answer;
  int fileCode;
  int cls;
  int location;
};

TEST_F(EngineFrameTest, TheDataFilesMustBelongToOneRelease) {
  // Only the first five characters count: in the last row 2024017, 2024019, 20240 and 202401 all
  // begin with 20240 and pass, while 202312 begins with 20231 and fails. File code 15 covers
  // address, ZIP5 and city-state, and 10 is eLOT, which is compared only when its flag is on.
  const std::vector<ReleaseCase> cases = {
      {"address release missing", "", {}, {}, {}, false, 1, 15, 20, 4565},
      {"ZIP5 release missing", {}, "", {}, {}, false, 1, 15, 20, 4565},
      {"city-state release missing", {}, {}, "", {}, false, 1, 15, 20, 4565},
      {"ZIP5 release differs", {}, "202312", {}, {}, false, 1, 15, 19, 4573},
      {"city-state release differs", {}, {}, "202312", {}, false, 1, 15, 19, 4573},
      {"eLOT release missing", {}, {}, {}, "", true, 1, 10, 20, 4586},
      {"eLOT release differs", {}, {}, {}, "202312", true, 1, 10, 19, 4594},
      {"eLOT release differs, eLOT off", {}, {}, {}, "202312", false, 0, 0, -1, -1},
      {"the first five characters agree", "2024017", "2024019", "20240", "202401", true, 0, 0, -1, -1},
  };
  for (const ReleaseCase& c : cases) {
    SCOPED_TRACE(c.name);
    testkit::TempDir dir;
    testkit::AmsDataSet set = SampleDataSet();
    set.addressRelease = c.address;
    set.zip5Release = c.zip5;
    set.cityRelease = c.city;
    set.elotRelease = c.elot;
    // Every case gets an eLOT record, so the rows with eLOT on test its release and not the
    // absence of its data.
    set.elot = {{enginetest::kZip, {{"C001", {{1000, 1003, 0, 99, 7, false, -1}}}}}};
    const testkit::AmsSettings settings = testkit::WriteAmsDataSet(dir, "data", set);
    Z4OPEN_PARM parm = OpenBlock(settings);
    parm.elotflag = c.elotOn ? 'Y' : 'N';
    EXPECT_EQ(z4opencfg(&parm), c.answer);
    const Z4_ERROR error = Error();
    EXPECT_EQ(error.iErrorCode, c.answer == 0 ? 0 : 6);
    EXPECT_EQ(error.iFileCode, c.fileCode);
    const amstest::Diagnostic d = amstest::LastDiagnostic();
    if (c.answer != 0) {
      EXPECT_EQ(d.cls, c.cls);
      EXPECT_EQ(d.location, c.location);
      EXPECT_EQ(d.module, 4);
    }
    // Must answer 0 after a good open and after a failed one alike; the next row opens in the same
    // process and needs a released library.
    EXPECT_EQ(z4close(), 0);
  }
}

// SuiteLink asked for with no SuiteLink files: the open fails with 13 and
// the SuiteLink error record.
TEST_F(EngineFrameTest, SuiteLinkWithoutItsFilesFailsItsStep) {
  testkit::TempDir dir;
  const testkit::AmsSettings settings = testkit::WriteAmsDataSet(dir, "data", SampleDataSet());
  testkit::AmsSettings all = settings;
  // The lower-case y counts as yes, or the open would not reach the SuiteLink step.
  all.emplace_back("SLNKFLAG", "y");
  dir.WriteFile("conf/z4config.dat", testkit::AmsZ4ConfigText(all));
  EXPECT_EQ(OpenFromFolder(dir.Join("conf")), 13);
  const Z4_ERROR error = Error();
  EXPECT_EQ(error.iErrorCode, 12);
  EXPECT_EQ(error.iFileCode, 19);
  EXPECT_NE(std::strstr(error.strDiagnostics, "Missing data table(s)"), nullptr) << error.strDiagnostics;
  EXPECT_EQ(engine_state().open_count, 0);
  EXPECT_EQ(z4close(), 0);
}

TEST_F(EngineFrameTest, TheSpecialListsOpenOnlyWhenAskedFor) {
  testkit::AmsDataSet set = SampleDataSet();
  set.ews = testkit::AmsEwsListBytes({{"62701", "NEW ST"}});
  Z4OPEN_PARM parm = Write(set);
  ASSERT_EQ(z4opencfg(&parm), 0);
  // Without the flag the list stays closed although its file is on disk, and the status request
  // answers 1. The second open uses the same files and changes only the flag.
  EXPECT_EQ(ews_file_op('S', nullptr, nullptr), 1);
  ASSERT_EQ(z4close(), 0);
  parm = OpenBlock(settings_);
  parm.ewsflag = 'Y';
  ASSERT_EQ(z4opencfg(&parm), 0);
  EXPECT_EQ(ews_file_op('S', nullptr, nullptr), 0);
  // The list holds NEW ST alone, so the house number in front of the street does not prevent a
  // match.
  EXPECT_EQ(ews_file_op('L', "62701", "12 NEW ST"), 0);
  ASSERT_EQ(z4close(), 0);
  EXPECT_EQ(ews_file_op('S', nullptr, nullptr), 1);
}

TEST_F(EngineFrameTest, RunTimeSwitchesApplyWhileOpen) {
  const std::string folder = WriteWithConfig(SampleDataSet(), {{"RTSWITCH", "RI=7g"}, {"IGNR_DPV_RESTRICTION", "Y"}});
  ASSERT_EQ(OpenFromFolder(folder), 0);
  // The text RI=7g turns on two switches, 7 and G; the lower-case letter is found under its
  // capital.
  EXPECT_EQ(rtswitch_is_on(nullptr, '7'), 1);
  EXPECT_EQ(rtswitch_is_on(nullptr, 'G'), 1);
  EXPECT_EQ(engine_state().ignore_dpv_restriction, 1);
  ASSERT_EQ(z4close(), 0);
  EXPECT_EQ(rtswitch_any(nullptr), 0);
  EXPECT_EQ(engine_state().ignore_dpv_restriction, 0);
}

TEST_F(EngineFrameTest, FileDateAloneGivesTheDataDate) {
  testkit::AmsDataSet set = SampleDataSet();
  // Replaces the city-state values with a file date alone, so the data date is derived from it:
  // nine days before 20240110 is 20240101. The file date itself is kept unchanged.
  set.cityValues = {{"FILEDATE_C", "20240110"}};
  Z4OPEN_PARM parm = Write(set);
  ASSERT_EQ(z4opencfg(&parm), 0);
  EXPECT_STREQ(engine_state().data_date, "20240101");
  EXPECT_STREQ(engine_state().file_date, "20240110");
}

TEST(EngineDataDate, FromTheCityStateDates) {
  struct Case {
    const char* db;
    const char* file;
    const char* want;
  };
  // With a database date the file date matters only as a comparison for the 15th. A day past the
  // end of its month becomes the first of the next, across the year end as well. With a file date
  // alone the result lies nine days earlier, except on the 15th, which stands. The leap year
  // counts: from 20240301 back over 29 February gives 20240221.
  const Case cases[] = {
      {"20240115", "20240101", "20240116"},  // a 15th that differs from the file date
      {"20240115", "20240115", "20240115"},
      {"20240115", nullptr, "20240116"},
      {"20230931", nullptr, "20231001"},  // 31 September
      {"20231232", nullptr, "20240101"},
      {"20240230", "20240101", "20240301"},
      {"20241315", "20240101", "20241315"},  // a month above 12 stands as it is
      {"2024011599", nullptr, "20240116"},   // at most eight characters count
      {nullptr, "20240110", "20240101"},     // nine days before
      {nullptr, "20240301", "20240221"},
      {nullptr, "20240105", "20231227"},
      {nullptr, "20240115", "20240115"},
      {nullptr, "20241305", "20241305"},
      {"", "", "00000000"},
      {nullptr, nullptr, "00000000"},
  };
  for (const Case& c : cases) {
    // Eight digits and the terminating zero.
    char out[9];
    compute_data_date(c.db, c.file, out);
    // Null dates are printed as a dash, because streaming a null character pointer is undefined.
    EXPECT_STREQ(out, c.want) << (c.db ? c.db : "-") << " " << (c.file ? c.file : "-");
  }
}

TEST_F(EngineFrameTest, VersionAndEnvironmentWorkOpenOrNot) {
  char version[16];
  std::memset(version, 'x', sizeof version);
  EXPECT_EQ(z4ver(version), 0);
  // Ten bytes are compared, the nine characters and their terminating zero. The x that survives
  // behind them shows that a buffer of ten is enough.
  EXPECT_EQ(std::memcmp(version, "3.17.08.N", 10), 0);
  EXPECT_EQ(version[10], 'x');

  config_set("ADDRESS1", -1, "/before/open", -1);
  // The environment is read from the configuration even before an open, and the folder comes back
  // with a slash added.
  Z4_ENV env{};
  EXPECT_EQ(z4getenv(&env), 0);
  EXPECT_STREQ(env.address1, "/before/open/");
  // Drops the entry set by hand before the real open stores its own folders.
  config_clear();

  Z4OPEN_PARM parm = Write(SampleDataSet());
  ASSERT_EQ(z4opencfg(&parm), 0);
  std::memset(&env, 0, sizeof env);
  EXPECT_EQ(z4getenv(&env), 0);
  EXPECT_EQ(std::string(env.address1), std::string(parm.config.address1) + "/");
  const std::string exe = std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
  // The library folder is that of the module holding the engine code. Here this is the test
  // program itself; in the loaded library it is the folder of the shared file.
  EXPECT_STREQ(env.rsvd1 + ENV_RSVD1_LIBPATH, exe.c_str());
  EXPECT_EQ(z4ver(nullptr), 1);
  EXPECT_EQ(z4getenv(nullptr), 1);
  EXPECT_EQ(z4opencfg(nullptr), -1);
}

TEST_F(EngineFrameTest, AHostOpensAndClosesThroughTheLoadedLibrary) {
  Z4OPEN_PARM parm = Write(SampleDataSet());
  testkit::LoadedLibrary library(OSTREL_LIB_ZEMMITT);
  // The plain names and their STD twins go through the same sequence, and the second round also
  // shows that the first left the loaded library closed.
  for (const char* suffix : {"", "STD"}) {
    SCOPED_TRACE(suffix);
    auto name = [suffix](const char* base) { return std::string(base) + suffix; };
    auto* opencfg = library.Function<int(Z4OPEN_PARM*)>(name("z4opencfg").c_str());
    auto* getenv = library.Function<int(Z4_ENV*)>(name("z4getenv").c_str());
    auto* close = library.Function<int()>(name("z4close").c_str());
    auto* open = library.Function<int()>(name("z4open").c_str());
    auto* remove = library.Function<int()>(name("z4remove").c_str());
    auto* abort = library.Function<int()>(name("z4abort").c_str());
    auto* ver = library.Function<int(char*)>(name("z4ver").c_str());
    ASSERT_EQ(opencfg(&parm), 0);
    EXPECT_EQ(open(), -1);
    Z4_ENV env{};
    EXPECT_EQ(getenv(&env), 0);
    EXPECT_EQ(std::string(env.rsvd1 + ENV_RSVD1_LIBPATH),
              std::filesystem::path(OSTREL_LIB_ZEMMITT).parent_path().string());
    // Exactly the size z4ver writes, with no spare byte.
    char version[10];
    EXPECT_EQ(ver(version), 0);
    EXPECT_STREQ(version, "3.17.08.N");
    EXPECT_EQ(abort(), 0);
    EXPECT_EQ(close(), 0);
    EXPECT_EQ(close(), 1);
    EXPECT_EQ(remove(), 0);
  }
  EXPECT_EQ(engine_state().open_count, 0);  // the loaded library keeps its own state
}

}  // namespace
}  // namespace zemmitt
