// Where the SuiteLink files are looked for, what the data header gives, and
// how the two firm-word lists are read.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "addons/suitelink/suitelink_files.h"
#include "addons/suitelink/word_lists.h"
#include "suitelink_fixture.h"

namespace {

using suitelinktest::SuiteLinkFixture;

// Gives small generated data sets to the path, header and word-list readers and compares the
// results with literals. The header cases install a set, put the shared digest kind in a chosen
// state and call ReadSuiteLinkHeader, which returns the date and may change that kind. The
// word-list cases check the column rules by running the line readers over string streams, then
// check appending and failure by running the loaders over installed files.
class SuiteLinkPathTest : public SuiteLinkFixture {};

TEST_F(SuiteLinkPathTest, TheConfiguredFolderOrTheAddressDirectorysSuiteLinkFolderHoldsTheFiles) {
  struct Case {
    std::string folder, directory, name, path;
  };
  // A configured folder wins, and gets a separator only where it lacks one. A backslash at the
  // start of the name is dropped, so /data/slk/ and \lcd give /data/slk/lcd. The fallback path has
  // a double slash before the name.
  const std::vector<Case> cases = {
      {"/data/slk", "/data/dir", "slk.bin", "/data/slk/slk.bin"},
      {"/data/slk/", "/data/dir", "\\lcd", "/data/slk/lcd"},
      {"C:\\slk\\", "/data/dir", "slknoise.lst", "C:\\slk\\slknoise.lst"},
      {"", "/data/dir", "slk.asc", "/data/dir/suitelink//slk.asc"},
      {"", "/data/dir/", "\\lcd", "/data/dir/suitelink//lcd"},
      {"", "", "slkhdr01.dat", "slkhdr01.dat"},
  };
  for (const Case& c : cases) {
    SetSuiteLinkFolder(c.folder);
    directoryData.folder = c.directory;
    EXPECT_EQ(SuiteLinkPath(c.name), c.path) << c.folder << " | " << c.directory << " | " << c.name;
  }
}

class SuiteLinkHeaderTest : public SuiteLinkFixture {};

TEST_F(SuiteLinkHeaderTest, TheHeaderGivesTheDateAndTheDigestKind) {
  struct Case {
    std::string kind, date;
    std::size_t size;
    bool startSha256;
    std::string wantDate;
    bool wantSha256;
  };
  // Only the exact text SHA-256 turns the kind on; SHA-25 even turns it off when it was on. The
  // date ends at a zero byte, so 2026, zero, 999 gives 2026; the explicit length 8 keeps the bytes
  // after the zero in the test data.
  const std::vector<Case> cases = {
      {"SHA-256", "20261130", 188, false, "20261130", true},
      {"SHA-1", "20250704", 188, true, "20250704", false},
      {"SHA-25", "20250704", 188, true, "20250704", false},
      {"sha-256", "20250704", 188, false, "20250704", false},
      {"SHA-256", std::string("2026\0" "999", 8), 188, false, "2026", true},
      // Short headers hold neither field whole: no date, the kind stays.
      {"SHA-256", "20261130", 187, false, "", false},
      {"SHA-1", "20261130", 100, true, "", true},
      {"SHA-256", "20261130", 0, false, "", false},
  };
  for (const Case& c : cases) {
    testkit::SuiteLinkData data;
    data.digestKind = c.kind;
    data.date = c.date;
    data.headerSize = c.size;
    // The row's index names its set, h0 to h7. It comes from the address of c, so c must stay a
    // reference into cases.
    Install(data, "h" + std::to_string(&c - cases.data()));
    // Set before the read, because the kind outlives a row and the short headers are expected to
    // leave this value as it is.
    SetSuiteLinkUsesSha256(c.startSha256);
    EXPECT_EQ(ReadSuiteLinkHeader(), c.wantDate) << c.kind << " " << c.size;
    EXPECT_EQ(SuiteLinkUsesSha256(), c.wantSha256) << c.kind << " " << c.size;
  }
}

TEST_F(SuiteLinkHeaderTest, AMissingHeaderGivesNoDateAndKeepsTheKind) {
  testkit::SuiteLinkData data;
  data.omit = {"slkhdr01.dat"};
  Install(data);
  SetSuiteLinkUsesSha256(true);
  EXPECT_EQ(ReadSuiteLinkHeader(), "");
  EXPECT_TRUE(SuiteLinkUsesSha256());
}

// Fields are padded with blanks, so the width has to be given. For an all-blank field the search
// gives npos, and npos + 1 is 0, which erases the whole string.
std::string TrimmedEntry(const char* text, std::size_t width) {
  std::string s(text, width);
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

// The entries a written list gives, read line by line.
std::vector<std::string> NormalEntries(const testkit::SuiteLinkData& data) {
  std::istringstream stream(testkit::SuiteLinkFiles(data).at("slknormal.lst"));
  std::vector<std::string> out;
  NormalWordEntry entry{};
  bool filled = false;
  // The return value says whether a line was read, and filled whether it gave an entry, so a blank
  // or short line does not end the loop. The word takes the first 40 characters, its normal form
  // the next 40.
  while (ReadNormalEntry(stream, entry, filled))
    if (filled) out.push_back(TrimmedEntry(entry.data(), 40) + "=" + TrimmedEntry(entry.data() + 40, 40));
  return out;
}

std::vector<std::string> NoiseEntries(const testkit::SuiteLinkData& data) {
  std::istringstream stream(testkit::SuiteLinkFiles(data).at("slknoise.lst"));
  std::vector<std::string> out;
  NoiseWordEntry entry{};
  bool filled = false;
  while (ReadNoiseEntry(stream, entry, filled))
    if (filled) out.push_back(TrimmedEntry(entry.data(), 40));
  return out;
}

TEST(SuiteLinkWordListTest, NormalLinesGiveTheWordColumnsAndTheNormalFormFromColumnTwentyOne) {
  testkit::SuiteLinkData data;
  // Four of the seven lines give entries. Columns 21 to 59 hold 39 characters, so LONG keeps its
  // 39 N's and loses CUT.
  data.normalLines = {
      testkit::SuiteLinkNormalLine("INCORPORATED", "INC"),
      "",
      // A 19-character word with a character in the unread column 20.
      "ABCDEFGHIJKLMNOPQRSXNORMAL",
      // The normal form stops after column 59.
      testkit::SuiteLinkNormalLine("LONG", std::string(39, 'N') + "CUT"),
      // Too short to reach a normal form: no entry, and nothing read past it.
      "SHORT",
      std::string(20, 'W'),
      testkit::SuiteLinkNormalLine("LAST", "L"),
  };
  data.lastLineEnd = false;
  EXPECT_EQ(NormalEntries(data), (std::vector<std::string>{"INCORPORATED=INC", "ABCDEFGHIJKLMNOPQRS=NORMAL",
                                                           "LONG=" + std::string(39, 'N'), "LAST=L"}));
  data.lineEnd = "\n";
  data.lastLineEnd = true;
  EXPECT_EQ(NormalEntries(data).size(), 4u);
}

TEST(SuiteLinkWordListTest, NoiseLinesGiveTheirFirstNineteenCharacters) {
  testkit::SuiteLinkData data;
  data.noiseLines = {"THE", "", "", "OF THE FOLLOWING WORDS", "X"};
  data.lastLineEnd = false;
  // Nineteen characters of the fourth line end after WO, inside WORDS.
  EXPECT_EQ(NoiseEntries(data), (std::vector<std::string>{"THE", "OF THE FOLLOWING WO", "X"}));
}

class SuiteLinkWordFileTest : public SuiteLinkFixture {};

TEST_F(SuiteLinkWordFileTest, AListFileIsAppendedEntryByEntryAndAMissingOneFails) {
  testkit::SuiteLinkData data;
  data.normalLines = {testkit::SuiteLinkNormalLine("COMPANY", "CO"), testkit::SuiteLinkNormalLine("CORPORATION", "CORP")};
  data.noiseLines = {"THE", "AND"};
  const std::string folder = Install(data);
  std::vector<NormalWordEntry> normal;
  std::vector<NoiseWordEntry> noise;
  ASSERT_TRUE(LoadNormalWords(folder + "/slknormal.lst", normal));
  ASSERT_TRUE(LoadNoiseWords(folder + "/slknoise.lst", noise));
  ASSERT_EQ(normal.size(), 2u);
  EXPECT_EQ(TrimmedEntry(normal[1].data() + 40, 40), "CORP");
  ASSERT_EQ(noise.size(), 2u);
  EXPECT_EQ(TrimmedEntry(noise[1].data(), 40), "AND");
  // A failed load must leave the two words already in the list.
  EXPECT_FALSE(LoadNoiseWords(folder + "/absent.lst", noise));
  EXPECT_EQ(noise.size(), 2u);
}

}  // namespace
