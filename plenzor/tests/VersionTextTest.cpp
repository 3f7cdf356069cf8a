/*
 * Checks the same version helpers on real files, each written as a small ELF image with its
 * version record as text in a section named .ostrel_version. Module writes the file into the
 * fixture's temporary directory and returns its path, which the helpers then open. An empty record
 * gives a file with only a .text section, the case of a module without version information.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "sheet/version_info.h"
#include "testing/elf_sections.h"
#include "testing/tempdir.h"

namespace {

// A module file whose version record is the text given; none when empty.
std::string ModuleWithRecord(const testkit::TempDir& dir, const std::string& name, const std::string& record) {
  const std::string path = dir.Join(name);
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the path is given to a reader. The record gets a final NUL.
  std::ofstream(path, std::ios::binary) << testkit::ElfWithSections(
      record.empty() ? std::vector<testkit::ElfSection>{{".text", "code"}}
                     : std::vector<testkit::ElfSection>{{".ostrel_version", record + std::string(1, '\0')}});
  return path;
}

class VersionTextTest : public ::testing::Test {
 protected:
  // The name becomes the file name, so modules used together in one test need different names; a
  // repeated one overwrites the earlier file.
  std::string Module(const std::string& name, const std::string& record) { return ModuleWithRecord(dir_, name, record); }

 private:
  testkit::TempDir dir_;
};

TEST_F(VersionTextTest, VersionTextsCarryCommentsAndTheDebugMark) {
  struct Case {
    const char* name;
    std::string record;
    const char* prefix;
    std::string text;
  };
  const std::string fixedOnly = "FileVersion 2.3.4.5\n";
  const std::string full =
      "FileVersion 1.0.0.0\nFileFlags 1\nTranslation 0409 04E4\n040904E4 FileVersion=2.5 beta\n"
      "040904E4 Comments=Tray build\n";
  // In the version 0 row the debug flag is set, yet only the prefix comes out: a zero version
  // drops the mark along with the number.
  const Case cases[] = {
      {"bare", fixedOnly, "", "2.3.4.5"},
      {"debug", fixedOnly + "FileFlags 1\n", "", "2.3.4.5 (Debug)"},
      {"full", full, "", "2.5 beta (Tray build Debug)"},
      {"full with a prefix", full, "Plenzor", "Plenzor 2.5 beta (Tray build Debug)"},
      {"version 0", "FileVersion 0.0.0.0\nFileFlags 1\n", "Plenzor", "Plenzor"},
      {"no record", "", "Plenzor", ""},
  };
  for (const Case& c : cases) {
    const std::string file = Module(c.name, c.record);
    EXPECT_EQ(plenzor::GetVersionText(c.prefix, file), c.text) << c.name;
  }
}

TEST_F(VersionTextTest, StringsComeInTheFirstTranslationsLanguageElseUsEnglish) {
  const std::string tables = "040704E4 FileDescription=Deutsch\n040904E4 FileDescription=Latin\n";
  const std::string german = Module("german", "FileVersion 1.0.0.0\nTranslation 0407 04E4\n" + tables);
  const std::string french = Module("french", "FileVersion 1.0.0.0\nTranslation 040C 04E4\n" + tables);
  // Without a Translation line there is no first language to follow, so the 0409 table is used.
  const std::string none = Module("none", "FileVersion 1.0.0.0\n" + tables);
  EXPECT_EQ(plenzor::GetVersionInfoString(german, "FileDescription"), "Deutsch");
  EXPECT_EQ(plenzor::GetVersionInfoString(french, "FileDescription"), "Latin");
  EXPECT_EQ(plenzor::GetVersionInfoString(none, "FileDescription"), "Latin");
  EXPECT_EQ(plenzor::GetVersionInfoString(french, "Comments"), "");
  EXPECT_EQ(plenzor::GetVersionInfoString(Module("bare", ""), "FileDescription"), "");
}

TEST_F(VersionTextTest, FixedVersionsAndTheirTexts) {
  std::uint32_t ms = 9, ls = 9, flags = 9;
  EXPECT_TRUE(plenzor::GetFixedFileVersion(Module("debug", "FileVersion 2.3.4.5\nFileFlags 1\n"), ms, ls, flags));
  EXPECT_EQ(ms, 0x00020003u);
  EXPECT_EQ(ls, 0x00040005u);
  EXPECT_EQ(flags, 1u);
  EXPECT_FALSE(plenzor::GetFixedFileVersion(Module("none", ""), ms, ls, flags));
  // The outputs still held the values checked above, so a zero sum shows that the failing call
  // reset them.
  EXPECT_EQ(ms + ls + flags, 0u);
  struct Case {
    std::uint32_t ms, ls;
    int digits;
    const char* text;
  };
  // For 0xFFFF0000 and 0x0000000A the words are 65535, 0, 0 and 10. All four words zero give an
  // empty text, whatever the width.
  const Case cases[] = {{0x00010002, 0x00030004, 0, "1.2.3.4"},
                        {0x00010002, 0x00030004, 2, "01.02.03.04"},
                        {0xFFFF0000, 0x0000000A, 1, "65535.0.0.10"},
                        {0, 0, 2, ""}};
  for (const Case& c : cases) EXPECT_EQ(plenzor::FormatFileVersion(c.ms, c.ls, c.digits), c.text) << c.text;
}

}  // namespace
