// The preloaded LACSLink tables: the completeness check with its list of
// load errors (in the order of the check; nothing goes to standard output),
// the reads of that list, and which files are held in memory.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "addons/lacslink/preload_data.h"
#include "addons/lacslink/record_tables.h"
#include "database/data_files/file_mapper.h"
#include "lacslink_set.h"

namespace {

using lacs::PreloadData;
using tarnwicktest::LacsLinkSetTest;

class LacsLinkPreloadTest : public LacsLinkSetTest {
 protected:
  void WriteComplete(const std::set<std::string>& omitted = {}) {
    testkit::LacsLinkLookupSet set;
    set.omitted = omitted;
    WriteSet(set);
  }
  // Load errors are listed as full paths, so expected names go through here.
  std::string PathOf(const std::string& name) const { return folder.path() + "/" + name; }

  // Every entry through FirstLoadError and NextLoadError.
  static std::vector<std::string> LoadErrors() {
    std::vector<std::string> errors;
    // An empty text marks the end of the list. FirstLoadError goes back to the start, so the list
    // can be read again.
    for (std::string text = FirstLoadError(); !text.empty(); text = NextLoadError()) errors.push_back(text);
    return errors;
  }

  // CheckTables with what it writes to standard output.
  static bool Check(PreloadData& data, std::string& written) {
    ::testing::internal::CaptureStdout();
    const bool complete = data.CheckTables();
    written = ::testing::internal::GetCapturedStdout();
    return complete;
  }
};

TEST_F(LacsLinkPreloadTest, ACompleteSetListsNothing) {
  // These two files are not part of the completeness check: a set without them still counts as
  // complete.
  WriteComplete({"llk_rv9.esd", "llk_hint.dat"});
  for (const std::int32_t mode : {PreloadData::kInMemory, PreloadData::kFromDisk}) {
    PreloadData data(mode);
    // Creating the set does not make it complete; the answer turns true only through CheckTables.
    EXPECT_FALSE(data.AllTablesOpen());
    std::string written;
    EXPECT_TRUE(Check(data, written));
    EXPECT_TRUE(data.AllTablesOpen());
    EXPECT_EQ(written, "");
    EXPECT_EQ(FirstLoadError(), "");
  }
}

TEST_F(LacsLinkPreloadTest, MissingFilesAreListedInTheOrderOfTheCheck) {
  const struct {
    // A std::set is sorted by name, so the listed order cannot come from here. The header, for
    // one, sorts before llk_nam.dat but is reported after it.
    std::set<std::string> missing;
    std::vector<std::string> listed;
  } cases[] = {
      {{"llk.hs3"}, {"llk.hs3"}},
      {{"llkhdr01.dat", "llk_nam.dat"}, {"llk_nam.dat", "llkhdr01.dat"}},
      {{"llk.hs6", "llk.hsl", "llk_lcd", "llk_leftrite.txt", "llk.hsa", "llk_strname.txt"},
       {"llk.hsa", "llk_lcd", "llk_leftrite.txt", "llk_strname.txt", "llk.hsl", "llk.hs6"}},
  };
  for (const auto& c : cases) {
    // The previous case may have left tables open or in memory, which would hide a missing file.
    // Library, names and folder all start afresh.
    tarnwicktest::ResetRecordLibrary();
    SetLacsLinkFolder(folder.path() + "/");
    ncla::UseLacsLinkFileNames();
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) std::filesystem::remove(entry);
    WriteComplete(c.missing);
    PreloadData data(PreloadData::kInMemory);
    std::string written;
    EXPECT_FALSE(Check(data, written));
    std::vector<std::string> paths;
    for (const std::string& name : c.listed) paths.push_back(PathOf(name));
    EXPECT_EQ(LoadErrors(), paths);
    // The list goes to the error texts only, nothing to the host's output.
    EXPECT_EQ(written, "");
  }
}

TEST_F(LacsLinkPreloadTest, ReadingPastTheLastErrorKeepsGivingAnEmptyText) {
  WriteComplete({"llk_suf.dat", "llk.hs1"});
  PreloadData data(PreloadData::kInMemory);
  std::string written;
  ASSERT_FALSE(Check(data, written));
  EXPECT_EQ(FirstLoadError(), PathOf("llk_suf.dat"));
  EXPECT_EQ(NextLoadError(), PathOf("llk.hs1"));
  EXPECT_EQ(NextLoadError(), "");
  EXPECT_EQ(NextLoadError(), "");
  // The cursor stood at the end after the check.
  EXPECT_EQ(FirstLoadError(), PathOf("llk_suf.dat"));
}

TEST_F(LacsLinkPreloadTest, EachCheckStartsANewListAndTheLastSetEmptiesIt) {
  WriteComplete({"llk_czp.dat"});
  std::string written;
  {
    PreloadData data(PreloadData::kInMemory);
    ASSERT_FALSE(Check(data, written));
    // The second check must replace the list; if it added to it, the path would appear twice
    // below.
    ASSERT_FALSE(Check(data, written));
    EXPECT_EQ(LoadErrors(), std::vector<std::string>{PathOf("llk_czp.dat")});
  }
  // The only set has been destroyed at the end of the block, and its errors went with it.
  EXPECT_EQ(FirstLoadError(), "");
  // A second set in the same process loads the images afresh.
  WriteComplete();
  // The file omitted before exists now, and the images are cleared so that the new set reads the
  // folder again.
  ncla::ClearFileImages();
  PreloadData again(PreloadData::kInMemory);
  EXPECT_TRUE(Check(again, written));
  EXPECT_EQ(FirstLoadError(), "");
  // Opened with the process default while the second set is still alive, so it can share the image
  // that set loaded.
  ncla::ZipCrossCityState shared(32, ncla::FileMapper::kProcessDefault);
  EXPECT_TRUE(shared.IsInMemory());
}

TEST_F(LacsLinkPreloadTest, FromDiskOnlyThePresenceLcdAndHashedTablesStayOnDisk) {
  WriteComplete();
  PreloadData data(PreloadData::kFromDisk);
  std::string written;
  ASSERT_TRUE(Check(data, written));
  // The four rows with false are the tables that stay on disk. The others must be in memory even
  // though the set was created for reading from disk.
  const struct {
    std::uint32_t number;
    bool inMemory;
  } files[] = {{51, false}, {16, false}, {101, false}, {106, false}, {7, true},  {36, true}, {15, true},
               {13, true},  {14, true},  {23, true},   {25, true},   {26, true}, {32, true}, {30, true},
               {9, true},   {6, true},   {1, true},    {2, true},    {4, true}};
  for (const auto& f : files) {
    SCOPED_TRACE(f.number);
    // The process default takes over the mode that the check left for this file number, which
    // makes that mode visible here.
    ncla::FileMapper later(f.number, ncla::FileMapper::kProcessDefault);
    EXPECT_TRUE(later.IsOpen());
    EXPECT_EQ(later.IsMapped(), f.inMemory);
  }
}

TEST_F(LacsLinkPreloadTest, AnEmptyFileCountsAsOpen) {
  testkit::LacsLinkLookupSet set;
  // The file exists but has no bytes, which must not be reported like a missing one.
  set.files["llk_suf.dat"] = "";
  WriteSet(set);
  PreloadData data(PreloadData::kInMemory);
  std::string written;
  EXPECT_TRUE(Check(data, written));
  ncla::BinaryStreetSuffix suffixes(2, ncla::FileMapper::kProcessDefault);
  EXPECT_TRUE(suffixes.IsOpen());
  // There is nothing to hold in memory, so IsInMemory is false for a table that is open. Only
  // IsOpen tells whether the file was there.
  EXPECT_FALSE(suffixes.IsInMemory());
}

TEST_F(LacsLinkPreloadTest, PreloadedHintsAreSharedByLaterTables) {
  testkit::LacsLinkLookupSet set;
  set.hints = {"NORTH", "SOUTH"};
  WriteSet(set);
  PreloadData data(PreloadData::kInMemory);
  // The hints have a call of their own and are loaded here without CheckTables.
  data.PreloadHints();
  // With the file gone from the folder, the record read below can only come from the preloaded
  // image.
  std::remove(PathOf("llk_hint.dat").c_str());
  lacs::Hint hints(12, ncla::FileMapper::kProcessDefault);
  ASSERT_TRUE(hints.IsInMemory());
  // Records count from 1, so 2 is the second hint. The call returns 9, one more than the eight
  // characters of the blank-filled text.
  ASSERT_EQ(hints.ReadRecord(2, nullptr), 9u);
  EXPECT_EQ(hints.FieldText<1>(), "SOUTH   ");
}

}  // namespace
