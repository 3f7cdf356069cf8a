#include "plenzor/modules/path_utils.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <optional>
#include <thread>

#include <ostream>

#include <gtest/gtest.h>

#include "platform/path.h"
#include "plenzor/modules/error_text.h"
#include "testing/environment.h"
#include "testing/tempdir.h"

namespace plenzor::shared {
namespace {

// A native path as the long-name walk writes it: every separator after the
// root becomes "\".
std::string Windows(std::string path) {
  for (std::size_t i = 1; i < path.size(); ++i) {
    if (path[i] == '/') path[i] = '\\';
  }
  return path;
}

struct DelimiterCase {
  const char* path;
  bool keepEmpty;
  const char* result;
};

void PrintTo(const DelimiterCase& c, std::ostream* out) {
  *out << '[';
  for (const char* p = c.path; *p; ++p) *out << (*p == '\\' ? '|' : *p);
  *out << (c.keepEmpty ? "] keep" : "]");
}

class TrailingDelimiter : public ::testing::TestWithParam<DelimiterCase> {};

TEST_P(TrailingDelimiter, AppendsOneUnlessPresent) {
  EXPECT_EQ(AddTrailingDelimiter(GetParam().path, GetParam().keepEmpty), GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(Cases, TrailingDelimiter,
                         ::testing::Values(DelimiterCase{"", true, ""}, DelimiterCase{"", false, "\\"},
                                           DelimiterCase{"C:\\x\\", false, "C:\\x\\"},
                                           DelimiterCase{"C:\\x", true, "C:\\x\\"},
                                           DelimiterCase{"/tmp/", false, "/tmp/"}));

struct DirCase {
  const char* fileName;
  bool keepTrailing;
  const char* dir;
};

void PrintTo(const DirCase& c, std::ostream* out) { *out << c.fileName << (c.keepTrailing ? " keep" : ""); }

class ExtractDirCases : public ::testing::TestWithParam<DirCase> {};

TEST_P(ExtractDirCases, UpToTheLastDelimiter) {
  EXPECT_EQ(ExtractDir(GetParam().fileName, GetParam().keepTrailing), GetParam().dir);
}

INSTANTIATE_TEST_SUITE_P(Cases, ExtractDirCases,
                         ::testing::Values(DirCase{"C:\\x\\y.txt", false, "C:\\x"},
                                           DirCase{"C:\\x\\y.txt", true, "C:\\x\\"}, DirCase{"C:y", false, "C:"},
                                           DirCase{"y.txt", true, ""}, DirCase{"/a/b", false, "/a"}));

TEST(LongPathNameTest, FolderComesBackAsStoredWithTrailingDelimiter) {
  testkit::TempDir dir;
  dir.MakeDir("Program Files/Long Name");
  dir.WriteFile("Program Files/readme.TXT", "x");
  const TPathUtilsWindows windows;
  const TPathUtils base;
  const std::string root = Windows(dir.path());
  for (const TPathUtils* utils : {static_cast<const TPathUtils*>(&windows), &base}) {
    // Spelled in another case, as a short form would differ from the stored name.
    EXPECT_EQ(utils->LongPathName(root + "\\PROGRAM FILES\\long name"), root + "\\Program Files\\Long Name\\");
    EXPECT_EQ(utils->LongPathName(root + "\\program files\\"), root + "\\Program Files\\");
    // Files and missing entries come back unchanged.
    EXPECT_EQ(utils->LongPathName(root + "\\program files\\README.txt"), root + "\\program files\\README.txt");
    EXPECT_EQ(utils->LongPathName(root + "\\missing\\x"), root + "\\missing\\x");
    EXPECT_EQ(utils->LongPathName("C:\\"), "C:\\");
    EXPECT_EQ(utils->LongPathName("\\\\server\\share"), "\\\\server\\share");
    EXPECT_EQ(utils->LongPathName(""), "");
  }
}

TEST(LongPathNameTest, BaseLeavesTheCurrentFolderAlone) {
  testkit::TempDir dir;
  dir.MakeDir("a/b");
  char before[4096];
  ASSERT_NE(::getcwd(before, sizeof before), nullptr);
  const TPathUtils base;
  EXPECT_EQ(base.LongPathName(dir.path() + "/A/B"), Windows(dir.path()) + "\\a\\b\\");
  char after[4096];
  ASSERT_NE(::getcwd(after, sizeof after), nullptr);
  EXPECT_STREQ(before, after);
}

// Host threads keep working in their current folder while the base class
// looks folders up.
TEST(PathUtilsThreads, CurrentFolderNeverMovesUnderOtherThreads) {
  testkit::TempDir dir;
  dir.MakeDir("x/y/z");
  char start[4096];
  ASSERT_NE(::getcwd(start, sizeof start), nullptr);
  std::atomic<bool> done{false};
  std::atomic<int> moved{0};
  std::thread watcher([&] {
    char now[4096];
    while (!done.load()) {
      if (::getcwd(now, sizeof now) == nullptr || std::string(now) != start) ++moved;
    }
  });
  const TPathUtils base;
  for (int i = 0; i < 300; ++i) base.LongPathName(dir.path() + "/X/Y/Z");
  done = true;
  watcher.join();
  EXPECT_EQ(moved.load(), 0);
}

TEST(PathUtilsBase, AbstractAndPlainAnswers) {
  const TPathUtils base;
  EXPECT_THROW(base.CommonAppDataPath(), EAbstractError);
  EXPECT_THROW(base.LocalAppDataPath(), EAbstractError);
  EXPECT_EQ(base.TempPath(), "");
  EXPECT_EQ(base.UserProfilePath(), "");
  EXPECT_EQ(base.MaxPathLength(), 260);
  EXPECT_EQ(base.NormalizePath("a\\..\\b"), "a\\..\\b");
}

TEST(PathUtilsWindowsTest, EnvironmentFolders) {
  testkit::ScopedEnv profile("USERPROFILE", "C:\\Users\\me");
  testkit::ScopedEnv common("OSTREL_COMMON_APPDATA_DIR", "/srv/common");
  const TPathUtilsWindows windows;
  EXPECT_EQ(windows.UserProfilePath(), "C:\\Users\\me");
  EXPECT_EQ(windows.CommonAppDataPath(), "/srv/common");
  testkit::ScopedEnv none("USERPROFILE", std::nullopt);
  EXPECT_EQ(windows.UserProfilePath(), "");
}

TEST(TempPathTest, PrivateFolderWithTrailingDelimiter) {
  testkit::PrivateTemp place;
  const testkit::TempDir& dir = place.root();
  // A folder others could read is made private before use; long paths are
  // taken whole.
  const std::string folder = dir.MakeDir(std::string(120, 'L') + "/" + std::string(120, 'M') + "/Temp");
  // The folders above are set to what the test means, whatever the umask.
  for (const std::string& above : {platform::FolderOfPath(folder), dir.Join(std::string(120, 'L'))}) {
    ASSERT_EQ(::chmod(above.c_str(), 0755), 0);
  }
  ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
  testkit::ScopedEnv temp("OSTREL_TEMP_DIR", folder);
  const std::string path = TempPath();
  EXPECT_EQ(path, Windows(folder) + "\\");
  struct stat st{};
  ASSERT_EQ(::stat(folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

// Where the private folder may lie: never below a folder someone else can
// change, however deep; a sticky folder owned by the user or root lets others
// add entries but not touch the user's. Missing folders are made for the user
// alone. Every case starts from a fresh 0700 folder in /tmp.
struct PlaceCase {
  const char* name;
  const char* shared;      // folder below the test's own made with this mode ("" none)
  unsigned mode;
  bool otherOwner;         // the shared folder belongs to another user
  bool link;               // the folder is reached through a link to the shared one
  const char* below;       // the private folder, relative to the shared one or the test's own
  bool usable;
};

void PrintTo(const PlaceCase& c, std::ostream* out) { *out << c.name; }

class TempPlace : public ::testing::TestWithParam<PlaceCase> {};

constexpr uid_t kNobody = 65534;

TEST_P(TempPlace, OnlyBelowFoldersNoOneElseChanges) {
  const PlaceCase& c = GetParam();
  // Handing a folder to another user takes root.
  if (c.otherOwner && ::geteuid() != 0) {
    GTEST_SKIP() << "a folder owned by another user needs root to make";
  }
  testkit::PrivateTemp place;
  const testkit::TempDir& own = place.root();
  std::string base = own.path();
  if (*c.shared != '\0') {
    const std::string shared = own.MakeDir(c.shared);
    ASSERT_EQ(::chmod(shared.c_str(), c.mode), 0);
    if (c.otherOwner) {
      ASSERT_EQ(::chown(shared.c_str(), kNobody, kNobody), 0);
    }
    base = shared;
    if (c.link) {
      base = own.Join("link");
      ASSERT_EQ(::symlink(shared.c_str(), base.c_str()), 0);
    }
  }
  const std::string folder = base + "/" + c.below;
  testkit::ScopedEnv temp("OSTREL_TEMP_DIR", folder);
  const std::string path = TempPath();
  struct stat st{};
  if (c.usable) {
    EXPECT_EQ(path, Windows(folder) + "\\");
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    EXPECT_EQ(st.st_uid, ::geteuid());
    ASSERT_EQ(::stat(platform::FolderOfPath(folder).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u);
  } else {
    EXPECT_EQ(path, "");
    EXPECT_NE(::stat(folder.c_str(), &st), 0) << "made below a shared folder";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TempPlace,
    ::testing::Values(PlaceCase{"own_below_system_temp", "", 0, false, false, "a/b/Temp", true},
                      PlaceCase{"own_read_only_to_others", "r", 0755, false, false, "a/Temp", true},
                      PlaceCase{"sticky_own", "s", 01777, false, false, "a/Temp", true},
                      PlaceCase{"sticky_own_two_deep", "s", 01777, false, false, "a/b/c/Temp", true},
                      PlaceCase{"link_to_sticky_own", "s", 01777, false, true, "a/Temp", true},
                      PlaceCase{"world_writable", "w", 0757, false, false, "a/Temp", false},
                      PlaceCase{"group_writable", "g", 0775, false, false, "a/Temp", false},
                      PlaceCase{"link_to_world_writable", "w", 0777, false, true, "a/Temp", false},
                      PlaceCase{"sticky_owned_by_other", "o", 01777, true, false, "a/Temp", false},
                      PlaceCase{"private_owned_by_other", "o", 0700, true, false, "a/Temp", false}));

// The base every test uses is what the checks above accept: /tmp is sticky
// and root's, and a 0700 folder of the user's below it is private.
TEST(TempPathTest, SystemTempIsAnAcceptedAncestor) {
  struct stat st{};
  ASSERT_EQ(::stat("/tmp", &st), 0);
  if (st.st_uid != 0 || (st.st_mode & S_ISVTX) == 0) {
    GTEST_SKIP() << "/tmp is not sticky and root's here";
  }
  testkit::PrivateTemp place;
  ASSERT_EQ(::stat(place.root().path().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0700u);
  EXPECT_EQ(TempPath(), Windows(place.path()) + "\\");
}

// The private folder itself is the user's own, not a link to one.
TEST(TempPathTest, ExistingLinkAsTheFolderIsRefused) {
  testkit::PrivateTemp place;
  const std::string target = place.root().MakeDir("real");
  ASSERT_EQ(::symlink(target.c_str(), place.path().c_str()), 0);
  EXPECT_EQ(TempPath(), "");
}

// With no private place to be had, the answer is empty rather than a
// shared path: the root folder itself, or a place below a plain file.
TEST(TempPathTest, NoPrivatePlaceGivesNoFolder) {
  testkit::PrivateTemp place;
  const std::string file = place.root().WriteFile("plain", "x");
  for (const std::string& named : {std::string("/"), file + "/temp"}) {
    testkit::ScopedEnv temp("OSTREL_TEMP_DIR", named);
    EXPECT_EQ(TempPath(), "") << named;
  }
}

TEST(TempPathTest, InstanceMadeOnFirstUseAndFreedAtUnload) {
  LoadPathUtils();
  EXPECT_EQ(PathUtilsInstance(), nullptr);
  AddTrailingDelimiter("x", false);
  EXPECT_NE(PathUtilsInstance(), nullptr);
  UnloadPathUtils();
  EXPECT_EQ(PathUtilsInstance(), nullptr);
}

}  // namespace
}  // namespace plenzor::shared
