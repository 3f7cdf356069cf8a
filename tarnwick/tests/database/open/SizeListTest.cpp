/*
 * Checks the list of file sizes that comes with a directory, kept either in codir.csm or in the
 * last 50,000 bytes of out.bin. VerifyListedSize looks for the line whose first token is the
 * file's name and compares its number with the size on disk. UpdateSizeTableEntry voids the old
 * line and adds one with the current size. Which list is used is settled once and remembered
 * outside the fixture, so the files must be written before the first call and the choice forgotten
 * between tests.
 */
#include <gtest/gtest.h>

#include <string>

#include "database/open/directory_path.h"
#include "database/open/size_list.h"
#include "testing/tempdir.h"

namespace {

// An out.bin whose last 50,000 bytes are the size list: the lines, free
// room (blanks) and the closing "------".
std::string OutBinWithList(const std::string& head, const std::string& lines) {
  std::string tail = lines;
  // Filling up to the tail size less the mark makes the list exactly as long as the loader
  // expects, so it begins right after the head. Lines longer than that would be cut off here.
  tail.resize(kSizeListTail - kSizeListMark.size(), ' ');
  return head + tail + std::string(kSizeListMark);
}

class SizeListTest : public ::testing::Test {
 protected:
  // The remembered source is shared by the whole process. It is dropped before and after each
  // test, so neither an earlier test nor this one decides where the next looks.
  void SetUp() override { ForgetSizeListSource(); }
  void TearDown() override { ForgetSizeListSource(); }
  testkit::TempDir dir_;
};

TEST_F(SizeListTest, CodirListAnswersByTheLinesFirstToken) {
  dir_.WriteFile("out/out.bin", std::string(10, 'x'));
  dir_.WriteFile("pob/pob.bin", std::string(300, 'p'));
  dir_.WriteFile("pob/zpob.bin", std::string(7, 'z'));
  // The number of blanks between name and size varies, and the last line has no size at all. None
  // of this may disturb the lookup of the other lines.
  dir_.WriteFile("codir.csm", "zpob.bin 300\r\npob.bin   300\r\nout.bin 10\r\nodd.bin\r\n");
  const std::string folder = dir_.path();
  EXPECT_TRUE(VerifyListedSize(folder, folder + "\\pob\\pob.bin"));
  // The line of zpob.bin lists 300 too, but it does not answer for zpob.bin's
  // neighbour: zpob.bin has its own size.
  EXPECT_FALSE(VerifyListedSize(folder, folder + "\\pob\\zpob.bin"));
  EXPECT_TRUE(VerifyListedSize(folder, folder + "\\out\\out.bin"));
  EXPECT_EQ(CurrentSizeListSource(), SizeListSource::kCodirList);
}

TEST_F(SizeListTest, AShorterNameNoLongerTakesTheLineOfALongerOne) {
  // Only zpob.bin is listed, with pob.bin's size: pob.bin is not listed.
  dir_.WriteFile("out/out.bin", "x");
  dir_.WriteFile("pob/pob.bin", std::string(300, 'p'));
  dir_.WriteFile("codir.csm", "zpob.bin 300\r\n");
  EXPECT_FALSE(VerifyListedSize(dir_.path(), dir_.path() + "\\pob\\pob.bin"));
}

TEST_F(SizeListTest, TheOutBinTailListsOutBinFiftyThousandShort) {
  // The file itself has 1000 + 50,000 bytes, but its line says 1000, because out.bin is listed
  // without the tail that holds the list.
  const std::string outBin = OutBinWithList(std::string(1000, 'o'), "out.bin 1000\r\nout.zip 12\r\n");
  dir_.WriteFile("out/out.bin", outBin);
  dir_.WriteFile("out/out.zip", std::string(12, 'z'));
  // This size is wrong on purpose: out.zip has 12 bytes, so it can pass only if the list in
  // out.bin goes before codir.csm.
  dir_.WriteFile("codir.csm", "out.zip 99\r\n");
  const std::string folder = dir_.path();
  EXPECT_TRUE(VerifyListedSize(folder, folder + "\\out\\out.bin"));
  EXPECT_TRUE(VerifyListedSize(folder, folder + "\\out\\out.zip"));
  EXPECT_EQ(CurrentSizeListSource(), SizeListSource::kOutBinTail);
}

TEST_F(SizeListTest, UnlistedOrUnreadableAnswersFalse) {
  dir_.WriteFile("out/out.bin", "x");
  dir_.WriteFile("str/cr.ndx", "abc");
  const std::string folder = dir_.path();
  // No list at all.
  EXPECT_FALSE(VerifyListedSize(folder, folder + "\\str\\cr.ndx"));
  // The first line has no size and the second has one that is not a number. Neither may count as a
  // match.
  dir_.WriteFile("codir.csm", "cr.ndx\r\ncr.ndx x\r\n");
  EXPECT_FALSE(VerifyListedSize(folder, folder + "\\str\\cr.ndx"));
  // The line is well formed, but the file has three bytes and not four.
  dir_.WriteFile("codir.csm", "cr.ndx 4\r\n");
  EXPECT_FALSE(VerifyListedSize(folder, folder + "\\str\\cr.ndx"));
}

TEST_F(SizeListTest, UpdatingACodirListVoidsTheFirstLineAndAppendsOne) {
  dir_.WriteFile("out/out.bin", "x");
  dir_.WriteFile("str/ews.chr", std::string(42, 'e'));
  dir_.WriteFile("codir.csm", "ews.chr 5\r\nother 1\r\news.chr 6\r\n");
  const std::string folder = dir_.path();
  ASSERT_TRUE(UpdateSizeTableEntry(folder, folder + "\\str\\ews.chr"));
  // Voiding overwrites only the first letter of the name, so no other byte moves. It stops after
  // one line: the second ews.chr line keeps its text, and the new line goes to the end.
  EXPECT_EQ(testkit::ReadFile(dir_.Join("codir.csm")), "_ws.chr 5\r\nother 1\r\news.chr 6\r\news.chr 42\r\n");
}

TEST_F(SizeListTest, UpdatingTheOutBinTailWritesIntoItsFreeRoomBeforeTheMark) {
  // The blank before ews.bin checks that the name is found, and voided, at its own first letter
  // and not at the start of the line.
  const std::string outBin = OutBinWithList(std::string(64, 'o'), "out.bin 64\r\n ews.bin 3\r\n");
  dir_.WriteFile("out/out.bin", outBin);
  dir_.WriteFile("str/ews.bin", std::string(17, 'b'));
  const std::string folder = dir_.path();
  ASSERT_TRUE(UpdateSizeTableEntry(folder, folder + "\\str\\ews.bin"));
  const std::string updated = testkit::ReadFile(dir_.Join("out/out.bin"));
  // The new line takes the place of blanks, so the file keeps its length. The list is found by its
  // distance from the end, and a longer file would move its start.
  ASSERT_EQ(updated.size(), outBin.size());
  EXPECT_EQ(updated.substr(updated.size() - 6), "------");
  // The head of out.bin is untouched; the old line is voided at its name.
  EXPECT_EQ(updated.substr(0, 64), std::string(64, 'o'));
  // Three lines of 12 characters each and two of the remaining blanks make up the 38 characters
  // compared.
  EXPECT_EQ(updated.substr(64, 38), "out.bin 64\r\n _ws.bin 3\r\news.bin 17\r\n  ");
  EXPECT_TRUE(VerifyListedSize(folder, folder + "\\str\\ews.bin"));
}

TEST_F(SizeListTest, UpdatingSettlesTheSourceFirst) {
  // Nothing has asked for a size yet: the list in out.bin is still found.
  const std::string outBin = OutBinWithList("head", "ews.ndx 1\r\n");
  dir_.WriteFile("out/out.bin", outBin);
  dir_.WriteFile("str/ews.ndx", std::string(26, 'n'));
  const std::string folder = dir_.path();
  ASSERT_EQ(CurrentSizeListSource(), SizeListSource::kUnsettled);
  ASSERT_TRUE(UpdateSizeTableEntry(folder, folder + "\\str\\ews.ndx"));
  const std::string updated = testkit::ReadFile(dir_.Join("out/out.bin"));
  EXPECT_EQ(updated.substr(0, 4), "head");
  EXPECT_TRUE(VerifyListedSize(folder, folder + "\\str\\ews.ndx"));
}

TEST_F(SizeListTest, AFullOutBinTailIsNotOverwritten) {
  // The lines reach the mark: there is no room, and nothing changes.
  std::string lines = "ews.ndx 1\r\n";
  // The filler leaves two places for the line end, so with the six characters of the mark the tail
  // is full: 49,992 + 2 + 6 = 50,000.
  lines.resize(kSizeListTail - kSizeListMark.size() - 2, 'q');
  lines += "\r\n";
  const std::string outBin = "head" + lines + std::string(kSizeListMark);
  dir_.WriteFile("out/out.bin", outBin);
  dir_.WriteFile("str/ews.ndx", std::string(26, 'n'));
  const std::string folder = dir_.path();
  EXPECT_FALSE(UpdateSizeTableEntry(folder, folder + "\\str\\ews.ndx"));
  // The old name still begins with its own letter, so the lack of room is noticed before any line
  // is voided.
  EXPECT_EQ(testkit::ReadFile(dir_.Join("out/out.bin")).substr(0, 8), "headews.");
}

TEST_F(SizeListTest, AReadOnlyListIsUpdatedAndStaysReadOnly) {
  dir_.WriteFile("out/out.bin", "x");
  dir_.WriteFile("str/ews.chr", std::string(3, 'e'));
  const std::string list = dir_.WriteFile("codir.csm", "ews.chr 1\r\n");
  MakeFileReadOnly(list);
  const std::string folder = dir_.path();
  ASSERT_TRUE(UpdateSizeTableEntry(folder, folder + "\\str\\ews.chr"));
  // The message shows how to read the answer: true means the file had been read-only until this
  // call, so the update had put the protection back.
  EXPECT_TRUE(MakeFileWritable(list)) << "the list is read-only again";
  EXPECT_EQ(testkit::ReadFile(list), "_ws.chr 1\r\news.chr 3\r\n");
}

}  // namespace
