/*
 * Checks the path helpers against literal strings, then against the running program and a
 * temporary directory. One table drives the four splitting functions, so each row shows how they
 * agree on a path. The last test takes the parent of a real path, so it builds on the splitting
 * checked first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "filehandling/PathHelpers.h"
#include "testing/tempdir.h"

namespace {

using namespace FileHandling;

TEST(PathHelpersTest, TakesPathsApartWithEitherSeparator) {
  struct Case {
    std::string path, fileName, stem, extension, parent;
  };
  const std::vector<Case> cases = {
      {"C:\\data\\Address.cas", "Address.cas", "Address", ".cas", "C:\\data"},
      {"/opt/vokra/Log.txt", "Log.txt", "Log", ".txt", "/opt/vokra"},
      {"C:\\data/sub\\archive.tar.gz", "archive.tar.gz", "archive.tar", ".gz", "C:\\data/sub"},
      {"C:\\Address.cas", "Address.cas", "Address", ".cas", "C:\\"},
      {"\\\\srv\\share\\f.ini", "f.ini", "f", ".ini", "\\\\srv\\share"},
      {"dir\\.profile", ".profile", ".profile", "", "dir"},
      {"dir\\..", "..", "..", "", "dir"},
      {"dir\\.", ".", ".", "", "dir"},
      {"dir\\x", "x", "x", "", "dir"},
      {"dir\\name.", "name.", "name", ".", "dir"},
      {"file.txt:stream", "file.txt:stream", "file", ".txt", ""},
      {"C:name.ext", "name.ext", "name", ".ext", "C:"},
      {"dir\\\\sub\\\\", "", "", "", "dir\\\\sub"},
      {"/", "", "", "", "/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(PathFileName(c.path), c.fileName);
    EXPECT_EQ(PathStem(c.path), c.stem);
    EXPECT_EQ(PathExtension(c.path), c.extension);
    EXPECT_EQ(PathParent(c.path), c.parent);
  }
}

TEST(PathHelpersTest, JoinPathAddsOneSeparator) {
  EXPECT_EQ(JoinPath("C:\\data", "Vokra.INI"), "C:\\data\\Vokra.INI");
  EXPECT_EQ(JoinPath("C:\\data\\", "Vokra.INI"), "C:\\data\\Vokra.INI");
  EXPECT_EQ(JoinPath("/opt/vokra", "Vokra.INI"), "/opt/vokra/Vokra.INI");
  // A separator here would change the meaning: C:Vokra.INI is relative to the drive's current
  // directory, C:\Vokra.INI to its root.
  EXPECT_EQ(JoinPath("C:", "Vokra.INI"), "C:Vokra.INI");
  EXPECT_EQ(JoinPath("", "Vokra.INI"), "Vokra.INI");
  // An absolute second path replaces the first.
  EXPECT_EQ(JoinPath("/opt", "/etc/x"), "/etc/x");
  EXPECT_EQ(JoinPath("/opt", "D:\\x"), "D:\\x");
}

TEST(PathHelpersTest, ProcessAndModulePathsAndExistence) {
  const std::string exe = GetProcessFilePath();
  EXPECT_FALSE(exe.empty());
  EXPECT_TRUE(PathExists(exe));
  // These helpers are linked into the test program itself.
  EXPECT_EQ(GetModuleDirectory(), PathParent(exe));

  testkit::TempDir dir;
  EXPECT_TRUE(PathExists(dir.path()));
  EXPECT_FALSE(PathExists(dir.Join("none")));
  EXPECT_FALSE(PathExists(""));
}

}  // namespace
