/*
 * Tests the file utilities against real scratch folders: creating folder chains, making temporary
 * files in a private location, and turning file times into day counts. CountingFileUtils records
 * folder creation to show how often it happens. The TempFiles fixture sets a host name and loads
 * the modules around each test, and several tests also run the base class to show where it does
 * less than the Windows one.
 */
#include "plenzor/modules/file_utils.h"

#include <fcntl.h>
#include <unistd.h>
#include <sys/stat.h>

#include <fstream>
#include <regex>
#include <thread>
#include <vector>

#include <ostream>

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/path.h"
#include "plenzor/modules/error_text.h"
#include "plenzor/modules/host_process.h"
#include "plenzor/modules/path_utils.h"
#include "testing/environment.h"
#include "testing/raised.h"
#include "testing/tempdir.h"

namespace plenzor::shared {
namespace {

// The system's class with its folder creation counted, to show which
// operations the others call through the class they were called on.
class CountingFileUtils : public TFileUtilsWindows {
 public:
  bool CreateDir(const std::string& directory) const override {
    // Recorded before the real call, so failed attempts are counted too.
    created.push_back(directory);
    return TFileUtilsWindows::CreateDir(directory);
  }
  // Mutable because CreateDir is const in the base class.
  mutable std::vector<std::string> created;
};

struct ForceCase {
  const char* relative;  // below the scratch folder; a leading '!' gives the text as is
  bool result;
  int creations;
};

void PrintTo(const ForceCase& c, std::ostream* out) {
  for (const char* p = c.relative; *p; ++p) *out << (*p == '\\' ? '|' : *p);
  *out << " " << c.result;
}

class ForceDirectoriesCases : public ::testing::TestWithParam<ForceCase> {};

TEST_P(ForceDirectoriesCases, CreatesMissingParentsOnly) {
  testkit::TempDir dir;
  dir.MakeDir("top");
  dir.WriteFile("top/file", "x");
  const ForceCase& c = GetParam();
  // "!C:" is used as "C:", whereas "\\top" is appended to the scratch folder's path.
  const std::string target = c.relative[0] == '!' ? std::string(c.relative + 1) : dir.path() + c.relative;
  CountingFileUtils utils;
  EXPECT_EQ(utils.ForceDirectories(target), c.result);
  EXPECT_EQ(static_cast<int>(utils.created.size()), c.creations);
  // Cases without a creation are left out, since for texts such as "" success does not mean that a
  // folder exists.
  if (c.result && c.creations > 0) {
    EXPECT_TRUE(utils.DirectoryExists(target));
  }
}

// Only "top" exists beforehand, so a chain down to "two" needs two creations, with either kind of
// slash and with or without one at the end.
INSTANTIATE_TEST_SUITE_P(Cases, ForceDirectoriesCases,
                         ::testing::Values(ForceCase{"!", true, 0}, ForceCase{"!C:\\", true, 0},
                                           ForceCase{"!C:", true, 0}, ForceCase{"\\top", true, 0},
                                           ForceCase{"\\top\\", true, 0}, ForceCase{"/top/one/two", true, 2},
                                           ForceCase{"\\top\\one\\two\\", true, 2},
                                           // "file" is no folder: "one" below it fails, "two" is not tried.
                                           ForceCase{"\\top\\file\\one\\two", false, 1}));

TEST(ForceDirectoriesOrRaiseTest, RaisesWithTheSystemText) {
  testkit::TempDir dir;
  dir.WriteFile("plain", "x");
  // "plain" is a file, so no folder can be made below it.
  const std::string target = dir.path() + "/plain/sub";
  const auto e = testkit::Raised<EFileError>([&] { ForceDirectoriesOrRaise(target); });
  EXPECT_NE(e.ErrorCode, 0);
  // rfind with position 0 matches only at the start, so this is a prefix test.
  EXPECT_EQ(e.Message().rfind("Cannot create the directory '" + target + "'.\r\n", 0), 0u) << e.Message();
  EXPECT_NE(e.Message().find(" (" + std::to_string(e.ErrorCode) + ")"), std::string::npos);
  // The base class raises the message alone.
  const TFileUtils base;
  const auto plain = testkit::Raised<EFileError>([&] { base.ForceDirectoriesOrRaise(target); });
  EXPECT_EQ(plain.Message(), "Cannot create the directory '" + target + "'");
}

class TempFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The tests expect "explorer", taken from this file name, as the prefix and the folder name.
    SetHostExecutable("C:\\Windows\\explorer.exe");
    LoadFileUtils();
    LoadPathUtils();
  }
  void TearDown() override {
    UnloadFileUtils();
    UnloadPathUtils();
  }
  testkit::TempDir dir_;
  // Members are destroyed after TearDown, so the private folder is still there while
  // UnloadFileUtils removes its own folder from it.
  testkit::PrivateTemp private_;
};

TEST_F(TempFiles, LocationIsMadeOnceBelowThePrivateFolder) {
  CountingFileUtils utils;
  std::string first, prefix;
  utils.GetTempLocation(first, prefix);
  EXPECT_EQ(prefix, "explorer");
  EXPECT_EQ(first, TempPath() + "explorer\\");
  // A prefix that is already set must come back unchanged; only an empty one is replaced by the
  // application name.
  std::string second, other = "abc";
  utils.GetTempLocation(second, other);
  EXPECT_EQ(second, first);
  EXPECT_EQ(other, "abc");
  // The one creation is recorded without the trailing backslash that the returned location has.
  EXPECT_EQ(utils.created, std::vector<std::string>{first.substr(0, first.size() - 1)});
  EXPECT_EQ(TempDir(), first);
}

TEST_F(TempFiles, HiddenEmptyFilesWithUniqueNames) {
  const std::string a = FileUtilsClass().CreateTempFile("", "abcdef");
  const std::string b = FileUtilsClass().CreateTempFile("", "abcdef");
  EXPECT_NE(a, b);
  // Only the first three letters of "abcdef" are used, followed by one to four hex digits.
  const std::regex form(R"(abc[0-9A-F]{1,4}\.TMP)");
  for (const std::string& name : {a, b}) {
    EXPECT_EQ(name.rfind(TempDir(), 0), 0u);
    EXPECT_TRUE(std::regex_match(name.substr(TempDir().size()), form)) << name;
    EXPECT_EQ(testkit::ReadFile(platform::NativePath(name)), "");
    EXPECT_TRUE(testkit::FileExists(platform::NativePath(name)));
    EXPECT_NE(platform::GetFileAttributesA(name) & platform::FILE_ATTRIBUTE_HIDDEN, 0u);
  }
  // A new file made under a deleted one's name is not hidden; the hidden
  // one keeps its bit when renamed.
  ASSERT_EQ(::unlink(platform::NativePath(a).c_str()), 0);
  std::ofstream(platform::NativePath(a)) << "new";
  EXPECT_EQ(platform::GetFileAttributesA(a) & platform::FILE_ATTRIBUTE_HIDDEN, 0u);
  const std::string moved = platform::NativePath(b) + ".moved";
  ASSERT_EQ(::rename(platform::NativePath(b).c_str(), moved.c_str()), 0);
  EXPECT_NE(platform::GetFileAttributesA(moved) & platform::FILE_ATTRIBUTE_HIDDEN, 0u);
  // The application name is the prefix when none is given.
  const std::string c = FileUtilsClass().CreateTempFile(dir_.path(), "");
  // "explorer" is cut to "exp" like any other prefix, and a backslash is put between it and the
  // folder, whose path has none at the end.
  EXPECT_EQ(c.rfind(dir_.path() + "\\exp", 0), 0u) << c;
}

// Threads asking at once for the location share the one folder, made once.
class TempFileThreads : public TempFiles {};

TEST_F(TempFileThreads, LocationIsMadeOnceForAllThreads) {
  CountingFileUtils utils;
  // Sized before the threads start, so the references they hold stay valid and each thread writes
  // only its own element.
  std::vector<std::string> folders(8);
  std::vector<std::thread> threads;
  for (std::string& folder : folders) {
    threads.emplace_back([&utils, &folder] {
      std::string prefix;
      utils.GetTempLocation(folder, prefix);
      // The file is made through a different object than the location, which shows that the
      // location is shared between objects.
      EXPECT_EQ(FileUtilsClass().CreateTempFile("", "t").rfind(folder, 0), 0u);
    });
  }
  // All threads must have ended before the folders and the count are read.
  for (std::thread& thread : threads) thread.join();
  for (const std::string& folder : folders) EXPECT_EQ(folder, TempDir());
  EXPECT_EQ(utils.created.size(), 1u);
}

TEST_F(TempFiles, NoFolderRaisesTheSystemError) {
  const std::string missing = dir_.path() + "/missing";
  const auto e = testkit::Raised<EWin32Error>([&] { FileUtilsClass().CreateTempFile(missing, "x"); });
  EXPECT_NE(e.ErrorCode, 0u);
  EXPECT_EQ(e.Message().rfind("Cannot create a temporary file or folder in '" + missing + "'.\r\n", 0), 0u);
  const TFileUtils base;
  // The base class reports the same failure with an empty name instead of an exception.
  EXPECT_EQ(base.CreateTempFile(missing, "x"), "");
}

// Without a private folder (one cannot be made, or it would lie below a
// folder others can change) nothing is made, neither in the current folder
// nor in the shared one.
TEST_F(TempFiles, NoSystemFolderRaisesInsteadOfUsingTheCurrentOne) {
  const std::string blocker = private_.root().WriteFile("blocker", "x");
  const std::string shared = private_.root().MakeDir("shared");
  // An explicit chmod, because the umask would take bits away from the mode given when the folder
  // is made.
  ASSERT_EQ(::chmod(shared.c_str(), 0777), 0);
  for (const std::string& unusable : {blocker + "/temp", shared + "/temp"}) {
    testkit::ScopedEnv place("OSTREL_TEMP_DIR", unusable);
    // A fresh, empty folder becomes the current one, so anything made there by mistake shows up in
    // the listing below.
    testkit::TempDir current;
    char start[4096];
    ASSERT_NE(::getcwd(start, sizeof start), nullptr);
    ASSERT_EQ(::chdir(current.path().c_str()), 0);
    const auto e = testkit::Raised<EFileError>([] { FileUtilsClass().CreateTempFile("", ""); });
    // Goes back before the checks, so the process is no longer inside the scratch folder when that
    // is removed.
    ASSERT_EQ(::chdir(start), 0);
    // With no private folder to stand in front, the path in the message is the application's
    // folder name alone.
    EXPECT_EQ(e.Message().rfind("Cannot create the directory 'explorer\\'.\r\n", 0), 0u) << e.Message();
    EXPECT_TRUE(testkit::ListDir(current.path()).empty());
    EXPECT_TRUE(testkit::ListDir(shared).empty()) << unusable;
    EXPECT_EQ(TempDir(), "");
  }
}

TEST_F(TempFiles, UnloadRemovesTheFolderOnlyWhenEmpty) {
  std::string folder, prefix;
  FileUtilsClass().GetTempLocation(folder, prefix);
  ASSERT_TRUE(DirectoryExists(folder));
  // TearDown unloads again after this, so UnloadFileUtils has to accept being called twice.
  UnloadFileUtils();
  EXPECT_FALSE(DirectoryExists(folder));
  EXPECT_EQ(TempDir(), "");
  EXPECT_EQ(AppName(), "");

  LoadFileUtils();
  const std::string file = FileUtilsClass().CreateTempFile("", "");
  UnloadFileUtils();
  // The file left inside keeps its folder from being removed, and the file itself survives.
  EXPECT_TRUE(testkit::FileExists(platform::NativePath(file)));
}

struct TimeCase {
  const char* zone;
  std::int64_t unixSeconds;
  double days;
};

void PrintTo(const TimeCase& c, std::ostream* out) { *out << c.zone << " " << c.unixSeconds; }

class FileTimes : public ::testing::TestWithParam<TimeCase> {
 protected:
  // The time zone holds for the whole process and would otherwise carry over into later tests.
  void TearDown() override { platform::SetTimeZone(""); }
};

TEST_P(FileTimes, WriteAndAccessAsLocalDayCounts) {
  const TimeCase& c = GetParam();
  platform::SetTimeZone(c.zone);
  testkit::TempDir dir;
  const std::string file = dir.WriteFile("f.txt", "x");
  // Sets access and write time to the same whole second, so one expected value serves for both.
  const timespec both[2] = {{c.unixSeconds, 0}, {c.unixSeconds, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), both, 0), 0);
  TFileTimes times;
  FileUtilsClass().GetFileTimes(file, times);
  EXPECT_NEAR(times.LastWrite, c.days, 1e-9);
  EXPECT_NEAR(times.LastAccess, c.days, 1e-9);
  EXPECT_NEAR(FileUtilsClass().FileLastWriteTime(file), c.days, 1e-9);
  EXPECT_NEAR(FileUtilsClass().FileLastAccessTime(file), c.days, 1e-9);
  // Creation is the birth time where the file system keeps one, else 0.
  const double created = FileUtilsClass().FileCreationTime(file);
  if (created != 0) {
    // Day 40000 falls in July 2009, and a file made by this test must be newer; utimensat does not
    // change the birth time.
    EXPECT_GT(created, 40000.0);
  }
  // The base class reads the write time alone.
  const TFileUtils base;
  // Distinct starting values show which fields the base class writes.
  TFileTimes only{1, 2, 3};
  base.GetFileTimes(file, only);
  EXPECT_EQ(only.Creation, 1);
  EXPECT_EQ(only.LastAccess, 2);
  // 1e-5 of a day is about 0.9 seconds, a wider margin than the 1e-9 used above.
  EXPECT_NEAR(only.LastWrite, c.days, 1e-5);
}

// Day 0 is 1899-12-30, so 1970-01-01 is day 25569 and 1582977600 / 86400 = 18321.5 gives 43890.5.
// In these zone strings a positive number lies west of UTC: EST5 subtracts five hours, as 29
// February is before daylight time starts, and IST-5:30 adds five and a half. The last case is
// 23:59:59 on the same day.
INSTANTIATE_TEST_SUITE_P(Cases, FileTimes,
                         ::testing::Values(TimeCase{"UTC", 1582977600, 43890.5},  // 2020-02-29 12:00
                                           TimeCase{"EST5EDT,M3.2.0,M11.1.0", 1582977600, 43890.5 - 5.0 / 24},
                                           TimeCase{"IST-5:30", 0, 25569 + 5.5 / 24},
                                           TimeCase{"UTC", 1582977600 + 43199, 43890.5 + 43199.0 / 86400}));

TEST(FileTimesMissing, ZeroForMissingFilesAndFolders) {
  testkit::TempDir dir;
  for (const std::string& name : {dir.path(), dir.path() + "/none"}) {
    TFileTimes times{1, 2, 3};
    // A folder gives zeros just as a missing file does, while the base class below leaves the old
    // values.
    FileUtilsClass().GetFileTimes(name, times);
    EXPECT_EQ(times.Creation, 0);
    EXPECT_EQ(times.LastAccess, 0);
    EXPECT_EQ(times.LastWrite, 0);
  }
  const TFileUtils base;
  TFileTimes kept{1, 2, 3};
  base.GetFileTimes(dir.path() + "/none", kept);
  EXPECT_EQ(kept.LastWrite, 3);
}

TEST(FileTimeConversion, FailuresLeaveTheOutputAlone) {
  TDateTime out = 7;
  // With the top bit set the value is negative as a signed 64-bit number, which the conversion
  // refuses.
  EXPECT_FALSE(FileUtilsClass().FileTimeToDateTime({std::uint64_t{1} << 63}, out, false));
  // Year 30828 lies past the calendar's last year.
  EXPECT_FALSE(FileUtilsClass().FileTimeToDateTime({0x7FFF'FFFF'FFFF'FFFFull}, out, false));
  EXPECT_EQ(out, 7);
  EXPECT_TRUE(FileUtilsClass().FileTimeToDateTime({0}, out, false));  // 1601-01-01
  // There are 109205 days from 1601-01-01 to day 0, 1899-12-30.
  EXPECT_EQ(out, -109205);
  const TFileUtils base;
  EXPECT_THROW(base.FileTimeToDateTime({0}, out, false), EAbstractError);
  EXPECT_THROW(base.FileCreationTime("x"), EAbstractError);
}

TEST(FileTimeConversion, DaysBeforeTheEpochCountTimeBackwards) {
  TDateTime out = 0;
  // The fields are year, month, weekday, day, hour and so on. For 29 December 1899 at 06:00 the
  // day is -1 and the quarter day is taken away from it, giving -1.25 and not -0.75.
  ASSERT_TRUE(SystemTimeToDateTime({1899, 12, 0, 29, 6, 0, 0, 0}, out));
  EXPECT_DOUBLE_EQ(out, -1.25);
  ASSERT_TRUE(SystemTimeToDateTime({1899, 12, 0, 30, 18, 0, 0, 0}, out));
  EXPECT_DOUBLE_EQ(out, 0.75);
  // 2021 is no leap year, so 29 February is refused.
  EXPECT_FALSE(SystemTimeToDateTime({2021, 2, 0, 29, 0, 0, 0, 0}, out));
}

}  // namespace
}  // namespace plenzor::shared
