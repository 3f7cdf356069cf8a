// Whether files and folders exist, as paths from settings name them.
#include <gtest/gtest.h>

#include <string>

#include "support/file_probe.h"
#include "testing/environment.h"
#include "testing/tempdir.h"

namespace {

// The test framework builds a new fixture for each test, so each one starts with its own folder
// holding these three files.
class FileProbeTest : public ::testing::Test {
 protected:
  FileProbeTest() {
    folder.WriteFile("dpv/DPH.HSA", "data");
    folder.WriteFile("dpv/lcd.dnx", "data");
    // Brackets are pattern characters in many wildcard syntaxes; this name lets the tests check
    // that the probe takes them literally.
    folder.WriteFile("dpv/odd[1].dat", "data");
  }
  testkit::TempDir folder;
  FileProbe probe;
};

// One trailing separator after an existing folder is accepted, two are not, and an empty path
// names nothing.
TEST_F(FileProbeTest, FilesAndFoldersAreFoundRegardlessOfCase) {
  const std::string dpv = folder.Join("dpv");
  const struct {
    std::string path;
    bool exists;
  } cases[] = {
      {dpv + "/DPH.HSA", true},   {dpv + "/dph.hsa", true},     {dpv + "\\Lcd.Dnx", true},
      {dpv, true},                {dpv + "\\", true},           {dpv + "\\\\", false},
      {dpv + "/dph.hsb", false},  {folder.Join("DPV"), true},   {folder.Join("none") + "\\", false},
      {"", false},                {dpv + "/odd[1].dat", true},
  };
  for (const auto& c : cases) EXPECT_EQ(probe.Exists(c.path), c.exists) << c.path;
}

// The folder part still ignores case, but the pattern does not: "*.hs?" misses DPH.HSA. Only "*"
// and "?" are wildcards, so "odd[1].*" finds its file and "odd1.*" does not.
TEST_F(FileProbeTest, WildcardsAskWhetherAnythingMatches) {
  const std::string dpv = folder.Join("dpv");
  const struct {
    std::string path;
    bool exists;
  } cases[] = {
      {dpv + "/*.HSA", true},   {dpv + "/*.hs?", false},   {dpv + "/lcd.*", true}, {dpv + "/*.zzz", false},
      {folder.Join("DPV") + "\\DPH.*", true},  {dpv + "/odd[1].*", true}, {dpv + "/odd1.*", false},
  };
  for (const auto& c : cases) EXPECT_EQ(probe.Exists(c.path), c.exists) << c.path;
}

TEST_F(FileProbeTest, RelativePathsStartInTheWorkingFolder) {
  // As a local, this ends before the fixture's folder is destroyed.
  testkit::ScopedWorkingDirectory inside(folder.path());
  EXPECT_TRUE(probe.Exists("dpv\\dph.hsa"));
  EXPECT_TRUE(probe.Exists("dpv"));
  EXPECT_TRUE(probe.Exists("DPV\\*"));
  EXPECT_FALSE(probe.Exists("rts\\*"));
}

}  // namespace
