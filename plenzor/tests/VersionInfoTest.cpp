/*
 * Checks the version helpers against records registered in memory under made-up paths, so no
 * module file is needed. The fixture registers the whole table before each test and goes over it
 * again with null afterwards. The path /lib/none.so is deliberately not in the table and stands
 * for a file without a record.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/version_resource.h"
#include "sheet/version_info.h"

namespace {

using namespace platform;

const VersionString kFullStrings[] = {{"FileVersion", "2.5 beta"}, {"Comments", "Tray build"}};
const VersionString kLatinStrings[] = {{"FileDescription", "Latin"}};
const VersionString kGermanStrings[] = {{"FileDescription", "Deutsch"}};
// The last number is the count of strings and has to match the array, here two.
const VersionStringTable kFullTables[] = {{0x0409, 1252, kFullStrings, 2}};
const VersionStringTable kBothTables[] = {{0x0407, 1252, kGermanStrings, 1}, {0x0409, 1252, kLatinStrings, 1}};
// The low word is the language and the high word the code page: 0x04E40407 is language 0407 with
// code page 04E4, or 1252.
const std::uint32_t kGerman[] = {0x04E40407};
// Language 040C has no table in kBothTables, which forces the fallback to 0409.
const std::uint32_t kFrench[] = {0x04E4040C};

struct Record {
  const char* file;
  VersionResource resource;
};

const Record kRecords[] = {
    {"/lib/bare.so", {0x00020003, 0x00040005, 0x3F, 0, nullptr, 0, nullptr, 0}},
    {"/lib/debug.so", {0x00020003, 0x00040005, 0x3F, VS_FF_DEBUG, nullptr, 0, nullptr, 0}},
    {"/lib/full.so", {0x00010000, 0, 0x3F, VS_FF_DEBUG, nullptr, 0, kFullTables, 1}},
    {"/lib/zero.so", {0, 0, 0x3F, 0, nullptr, 0, nullptr, 0}},
    {"/lib/german.so", {0x00010000, 0, 0, 0, kGerman, 1, kBothTables, 2}},
    {"/lib/french.so", {0x00010000, 0, 0, 0, kFrench, 1, kBothTables, 2}},
};

class VersionInfoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The address of the resource is passed on, so the records live in a constant at namespace
    // scope, not in the fixture.
    for (const Record& r : kRecords) RegisterVersionResource(r.file, &r.resource);
  }
  void TearDown() override {
    for (const Record& r : kRecords) RegisterVersionResource(r.file, nullptr);
  }
};

TEST_F(VersionInfoTest, VersionTextsCarryCommentsAndTheDebugMark) {
  struct Case {
    const char* file;
    const char* prefix;
    std::string text;
  };
  // The FileVersion string wins over the fixed numbers: full.so shows 2.5 beta, not 1.0.0.0. A
  // zero version leaves the prefix alone, while a file without a record gives an empty text
  // despite the prefix.
  const Case cases[] = {
      {"/lib/bare.so", "", "2.3.4.5"},
      {"/lib/debug.so", "", "2.3.4.5 (Debug)"},
      {"/lib/full.so", "", "2.5 beta (Tray build Debug)"},
      {"/lib/full.so", "Plenzor", "Plenzor 2.5 beta (Tray build Debug)"},
      {"/lib/zero.so", "Plenzor", "Plenzor"},
      {"/lib/none.so", "Plenzor", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(plenzor::GetVersionText(c.prefix, c.file), c.text) << c.file << " " << c.prefix;
}

TEST_F(VersionInfoTest, StringsComeInTheFirstTranslationsLanguageElseUsEnglish) {
  EXPECT_EQ(plenzor::GetVersionInfoString("/lib/german.so", "FileDescription"), "Deutsch");
  EXPECT_EQ(plenzor::GetVersionInfoString("/lib/french.so", "FileDescription"), "Latin");
  // The 0409 table is found but has no Comments, so the result is empty.
  EXPECT_EQ(plenzor::GetVersionInfoString("/lib/french.so", "Comments"), "");
  EXPECT_EQ(plenzor::GetVersionInfoString("/lib/none.so", "FileDescription"), "");
}

TEST_F(VersionInfoTest, FixedVersionsAndTheirTexts) {
  // Non-zero starts show that the failing call further down clears all three outputs.
  std::uint32_t ms = 9, ls = 9, flags = 9;
  EXPECT_TRUE(plenzor::GetFixedFileVersion("/lib/debug.so", ms, ls, flags));
  EXPECT_EQ(flags, VS_FF_DEBUG);
  EXPECT_FALSE(plenzor::GetFixedFileVersion("/lib/none.so", ms, ls, flags));
  EXPECT_EQ(ms + ls + flags, 0u);
  struct Case {
    std::uint32_t ms, ls;
    int digits;
    const char* text;
  };
  // The digits are a minimum width, not a limit: with 2, a 1 becomes 01, while 65535 stays whole
  // with 1.
  const Case cases[] = {{0x00010002, 0x00030004, 0, "1.2.3.4"},
                        {0x00010002, 0x00030004, 2, "01.02.03.04"},
                        {0xFFFF0000, 0x0000000A, 1, "65535.0.0.10"},
                        {0, 0, 2, ""}};
  for (const Case& c : cases) EXPECT_EQ(plenzor::FormatFileVersion(c.ms, c.ls, c.digits), c.text) << c.text;
}

}  // namespace
