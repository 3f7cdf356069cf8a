/*
 * Tests reading and writing of settings files in the manner of the Windows profile functions,
 * within an isolated system folder. Reads return a length and fill the caller's buffer, and
 * GetLastError tells a value that is empty from one that is missing. Lists come back as strings
 * that each end in a null, which SplitList takes apart for comparison. Writes are checked both by
 * reading back and by the exact bytes of the file.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/profile.h"
#include "testing/environment.h"

namespace {

using platform::GetLastError;

// Items are added when their null is met, so length must count the null after the last item, or
// that item is dropped.
std::vector<std::string> SplitList(const char* buffer, std::uint32_t length) {
  std::vector<std::string> items;
  std::string current;
  for (std::uint32_t i = 0; i < length; ++i) {
    if (buffer[i] == '\0') {
      items.push_back(current);
      current.clear();
    } else {
      current += buffer[i];
    }
  }
  return items;
}

class ProfileTest : public ::testing::Test {
 protected:
  // Must come before file, whose initializer writes into this system's root.
  testkit::IsolatedSystem system;
  // Mixes both line endings, blanks around a key and its value, a line without "=" and the same
  // key in two sections.
  std::string file = system.root().WriteFile("cfg/app.ini",
                                             "; comment\r\n"
                                             "[Logging]\r\n"
                                             "  LogLevel =  INFO  \r\n"
                                             "Path=C:\\DATA\r\n"
                                             "a=b=c\r\n"
                                             "no equals here\r\n"
                                             "Empty=\r\n"
                                             "[Other]\n"
                                             "LogLevel=WARN\n");
};

TEST_F(ProfileTest, ReadsValuesIgnoringCaseAndTrimmingBlanks) {
  char buffer[64];
  EXPECT_EQ(platform::ProfileReadString("logging", "LOGLEVEL", "x", buffer, sizeof buffer, file.c_str()), 4u);
  EXPECT_STREQ(buffer, "INFO");
  EXPECT_EQ(GetLastError(), 0u);
  // The value begins after the first "=", so "a=b=c" gives "b=c".
  platform::ProfileReadString("Logging", "a", "", buffer, sizeof buffer, file.c_str());
  EXPECT_STREQ(buffer, "b=c");
  // A key that is present but empty gives an empty string and not the default, with the error code
  // at 0.
  EXPECT_EQ(platform::ProfileReadString("Logging", "Empty", "def", buffer, sizeof buffer, file.c_str()), 0u);
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(GetLastError(), 0u);
}

TEST_F(ProfileTest, MissingFileSectionOrKeyGivesDefaultAndFileNotFound) {
  struct Case {
    const char* section;
    const char* key;
    std::string fileName;
  };
  const std::vector<Case> cases = {
      {"Logging", "Nope", file},
      {"Nope", "LogLevel", file},
      {"Logging", "LogLevel", system.root().Join("missing.ini")},
      {"Logging", "LogLevel", ""},
  };
  for (const auto& c : cases) {
    char buffer[16];
    // Cleared so that the code checked below comes from this read and not from the case before.
    platform::SetLastError(0);
    EXPECT_EQ(platform::ProfileReadString(c.section, c.key, "dflt", buffer, sizeof buffer, c.fileName.c_str()), 4u);
    EXPECT_STREQ(buffer, "dflt");
    EXPECT_EQ(GetLastError(), platform::ERROR_FILE_NOT_FOUND) << c.section << "/" << c.key << " in " << c.fileName;
  }
}

TEST_F(ProfileTest, CutValueReportsSizeMinusOne) {
  char buffer[4];
  EXPECT_EQ(platform::ProfileReadString("Logging", "Path", "", buffer, sizeof buffer, file.c_str()), 3u);
  EXPECT_STREQ(buffer, "C:\\");
}

TEST_F(ProfileTest, SectionListsEntriesAndCutsWithSizeMinusTwo) {
  char buffer[256];
  const auto n = platform::ProfileReadSection("LOGGING", buffer, sizeof buffer, file.c_str());
  // The line without "=" is listed too, and blanks around keys and values are gone.
  EXPECT_EQ(SplitList(buffer, n),
            (std::vector<std::string>{"LogLevel=INFO", "Path=C:\\DATA", "a=b=c", "no equals here", "Empty="}));
  EXPECT_EQ(buffer[n], '\0');

  char small[10];
  // A list ends in two nulls, so a buffer of 10 leaves room for 8 characters. A caller can spot a
  // cut list by a result of size minus two.
  EXPECT_EQ(platform::ProfileReadSection("Logging", small, sizeof small, file.c_str()), 8u);
  EXPECT_EQ(small[8], '\0');
  EXPECT_EQ(small[9], '\0');

  EXPECT_EQ(platform::ProfileReadSection("Missing", buffer, sizeof buffer, file.c_str()), 0u);
  EXPECT_EQ(GetLastError(), platform::ERROR_FILE_NOT_FOUND);
}

TEST_F(ProfileTest, ReadsIntegers) {
  const std::string f = system.root().WriteFile("n.ini", "[S]\nA=12ab\nB=-5\nC=0x1F\nD=x\n");
  // Digits are read up to the first other character, so "12ab" gives 12, and 0x1F is read as
  // hexadecimal 31.
  EXPECT_EQ(platform::ProfileReadInt("S", "A", 7, f.c_str()), 12);
  EXPECT_EQ(platform::ProfileReadInt("S", "B", 7, f.c_str()), -5);
  EXPECT_EQ(platform::ProfileReadInt("S", "C", 7, f.c_str()), 31);
  // A value without digits gives 0. The default of 7 is kept for a key that is missing, as with E
  // below.
  EXPECT_EQ(platform::ProfileReadInt("S", "D", 7, f.c_str()), 0);
  EXPECT_EQ(platform::ProfileReadInt("S", "E", 7, f.c_str()), 7);
}

TEST_F(ProfileTest, WritesCreateReplaceAndDelete) {
  const std::string f = system.root().Join("new.ini");
  ASSERT_TRUE(platform::ProfileWriteString("Sec", "Key", "one", f.c_str()));
  ASSERT_TRUE(platform::ProfileWriteString("SEC", "key", "two", f.c_str()));
  ASSERT_TRUE(platform::ProfileWriteString("Sec", "Other", "x", f.c_str()));
  char buffer[32];
  platform::ProfileReadString("sec", "KEY", "", buffer, sizeof buffer, f.c_str());
  EXPECT_STREQ(buffer, "two");
  // The second write found the key in spite of its case and replaced the line where it stood. The
  // key takes the new spelling, while the section header keeps the old one.
  EXPECT_EQ(testkit::ReadFile(f), "[Sec]\r\nkey=two\r\nOther=x\r\n");

  // A null value deletes the key, and a null key deletes the whole section. The file itself stays,
  // even when it is empty.
  ASSERT_TRUE(platform::ProfileWriteString("Sec", "Key", nullptr, f.c_str()));
  EXPECT_EQ(testkit::ReadFile(f), "[Sec]\r\nOther=x\r\n");
  ASSERT_TRUE(platform::ProfileWriteString("Sec", nullptr, nullptr, f.c_str()));
  EXPECT_EQ(testkit::ReadFile(f), "");
}

TEST_F(ProfileTest, SectionWriteReplacesTheWholeSection) {
  // The literal adds a null of its own after the last \0, which gives the double null that ends
  // the list.
  ASSERT_TRUE(platform::ProfileWriteSection("logging", "x=1\0y=2\0", file.c_str()));
  char buffer[256];
  const auto n = platform::ProfileReadSection("Logging", buffer, sizeof buffer, file.c_str());
  EXPECT_EQ(SplitList(buffer, n), (std::vector<std::string>{"x=1", "y=2"}));
  // The section that follows must survive the replacement.
  platform::ProfileReadString("Other", "LogLevel", "", buffer, sizeof buffer, file.c_str());
  EXPECT_STREQ(buffer, "WARN");

  // An empty list still creates the section. Reading it gives length 0 with error 0, where a
  // missing section would give ERROR_FILE_NOT_FOUND.
  ASSERT_TRUE(platform::ProfileWriteSection("Fresh", "\0", file.c_str()));
  EXPECT_EQ(platform::ProfileReadSection("Fresh", buffer, sizeof buffer, file.c_str()), 0u);
  EXPECT_EQ(GetLastError(), 0u);
}

TEST_F(ProfileTest, BareNamesLiveInTheSystemFolderAndEmptyNamesCannotBeWritten) {
  ASSERT_TRUE(platform::ProfileWriteString("S", "K", "v", "Vokra.INI"));
  EXPECT_TRUE(testkit::FileExists(system.windowsDir() + "/Vokra.INI"));
  char buffer[8];
  // The file was created as Vokra.INI and is found under another case, even where the file system
  // tells the two apart.
  platform::ProfileReadString("S", "K", "", buffer, sizeof buffer, "vokra.ini");
  EXPECT_STREQ(buffer, "v");

  EXPECT_FALSE(platform::ProfileWriteString("S", "K", "v", ""));
  EXPECT_EQ(GetLastError(), platform::ERROR_INVALID_PARAMETER);
  // Missing folders on the way to the file are not created, so the write fails.
  EXPECT_FALSE(platform::ProfileWriteString("S", "K", "v", system.root().Join("no/such/dir/x.ini").c_str()));
  EXPECT_EQ(GetLastError(), platform::ERROR_PATH_NOT_FOUND);
}

TEST_F(ProfileTest, ListsSectionAndKeyNames) {
  char buffer[128];
  // A null section asks for the names of the sections, and a null key for the names of the keys in
  // one section.
  auto n = platform::ProfileReadString(nullptr, nullptr, "", buffer, sizeof buffer, file.c_str());
  EXPECT_EQ(SplitList(buffer, n), (std::vector<std::string>{"Logging", "Other"}));
  n = platform::ProfileReadString("Logging", nullptr, "", buffer, sizeof buffer, file.c_str());
  // The line without "=" has no key and is left out here, unlike in the section listing.
  EXPECT_EQ(SplitList(buffer, n), (std::vector<std::string>{"LogLevel", "Path", "a", "Empty"}));
}

}  // namespace
