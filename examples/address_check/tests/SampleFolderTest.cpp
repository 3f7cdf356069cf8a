// The data folder of address_check: the sample data set goes into a folder
// that does not exist yet, is empty or was made by it, never over a user's
// files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "sample_folder.h"
#include "testing/tempdir.h"

namespace {

constexpr std::size_t kFolderStreets = 20;

TEST(SampleFolderTest, TheSampleSetGoesOnlyIntoANewFolderOrOneItMade) {
  testkit::TempDir dir;
  const std::string madeBefore = dir.MakeDir("made");
  WriteSampleData(madeBefore, kFolderStreets);
  std::filesystem::remove(madeBefore + "/DPV.cas");
  const std::string madeWhole = dir.MakeDir("whole");
  WriteSampleData(madeWhole, kFolderStreets);
  const std::string user = dir.MakeDir("user");
  const std::string userAddress = dir.WriteFile("user/Address.cas", "the user's own data");
  dir.MakeDir("empty");
  const struct {
    std::string folder;
    bool wanted;
  } cases[] = {
      {dir.Join("new"), true},        // does not exist yet
      {madeBefore, true},             // made by the sample writer, lacking DPV.cas
      {madeWhole, false},             // made by the sample writer, whole
      {user, false},                  // the user's, lacking all but Address.cas
      {dir.Join("empty"), true},      // empty: nothing in it to write over
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    EXPECT_EQ(SampleDataWanted(c.folder), c.wanted);
  }
  EXPECT_EQ(testkit::ReadFile(userAddress), "the user's own data");
}

TEST(SampleFolderTest, WritingMakesTheFolderWholeAndMarksIt) {
  testkit::TempDir dir;
  const std::string folder = dir.Join("new/");
  WriteSampleData(folder, kFolderStreets);
  EXPECT_EQ(MissingDataFiles(folder), std::vector<std::string>());
  EXPECT_TRUE(testkit::FileExists(dir.Join("new/") + kSampleMarker));
  // The products whose fields a batch may ask for.
  for (const char* name : {"ELot.cas", "RTS.hs9", "RTS.hs11"}) EXPECT_TRUE(testkit::FileExists(folder + name)) << name;
  EXPECT_FALSE(SampleDataWanted(folder));
  // A file of the set gone: the folder is the set's own and is made whole.
  std::filesystem::remove(folder + "LACSLink.cas");
  EXPECT_EQ(MissingDataFiles(folder), std::vector<std::string>{"LACSLink.cas"});
  ASSERT_TRUE(SampleDataWanted(folder));
  WriteSampleData(folder, kFolderStreets);
  EXPECT_EQ(MissingDataFiles(folder), std::vector<std::string>());
}

TEST(SampleFolderTest, TheMissingFilesAreNamed) {
  testkit::TempDir dir;
  const std::string user = dir.MakeDir("user");
  dir.WriteFile("user/Address.cas", "x");
  dir.WriteFile("user/SuiteLink.cas", "x");
  EXPECT_EQ(MissingFilesNote(user), "; " + user + " lacks DPV.cas, LACSLink.cas");
  dir.WriteFile("user/DPV.cas", "x");
  dir.WriteFile("user/LACSLink.cas", "x");
  EXPECT_EQ(MissingFilesNote(user), "");
}

}  // namespace
