// The library's version text and product name: cut from the version record
// of a module file, kept until forgotten, and handed out by z4ver and
// z4ProductName.
#include <gtest/gtest.h>

#include "tarnwick/tarnwick.h"

#include <cstring>
#include <string>

#include "lookup/module_version.h"
#include "testing/elf_sections.h"
#include "testing/tempdir.h"

namespace {

// A module file whose record holds the product version and name given.
std::string WriteModule(const testkit::TempDir& dir, const std::string& productVersion,
                        const std::string& productName) {
  std::string record =
      "FileVersion 1.2.3.4\n"
      "ProductVersion 1.2.3.4\n"
      "FileFlags 0\n"
      "Translation 0409 04B0\n";
  if (!productVersion.empty()) record += "040904B0 ProductVersion=" + productVersion + "\n";
  if (!productName.empty()) record += "040904B0 ProductName=" + productName + "\n";
  return dir.WriteFile("module.so", testkit::ElfWithSections({{".ostrel_version", record + '\0'}}));
}

std::string CopiedVersion(VersionTextCache& cache) {
  char out[Z4_VERSION_SIZE];
  std::memset(out, 'x', sizeof out);
  if (!cache.CopyVersion(out, sizeof out)) return "(none)";
  return std::string(out, ::strnlen(out, sizeof out)) + (::strnlen(out, sizeof out) < sizeof out ? "" : "(open)");
}

TEST(VersionTextsTest, TheVersionIsCutFromTheRecordWithinTheBuffer) {
  testkit::TempDir dir;
  struct Case {
    const char* productVersion;
    const char* text;
  };
  const Case cases[] = {
      {"V3.34.06.O.01.000 ALPHA", "3.34.06.O"},
      // Any four-part text keeps one character: the point after the first.
      {"3.34.6.1", "."},
      // Longer cuts are kept to the nine characters the buffer holds.
      {"V1234567890123.1234567890123", "123456789"},
      {"V", ""},
      {"", "(none)"},
  };
  for (const Case& c : cases) {
    VersionTextCache cache(WriteModule(dir, c.productVersion, "tarnwick"));
    EXPECT_EQ(CopiedVersion(cache), c.text) << c.productVersion;
  }
}

TEST(VersionTextsTest, TextsAreKeptUntilForgottenAndAnEmptyNameIsReadAgain) {
  testkit::TempDir dir;
  const std::string path = WriteModule(dir, "V3.34.06.O.01.000 ALPHA", "");
  VersionTextCache cache(path);
  EXPECT_EQ(cache.ProductName(), nullptr);
  const char* version = cache.VersionText();
  ASSERT_NE(version, nullptr);
  EXPECT_STREQ(version, "3.34.06.O");

  // The record changes on disk: the kept version stays, the name that was
  // empty is not kept, but the reader already holds the old record.
  WriteModule(dir, "V4.01.02.P.01.000 GAMMA", "renamed");
  EXPECT_EQ(cache.VersionText(), version);
  EXPECT_EQ(CopiedVersion(cache), "3.34.06.O");
  EXPECT_EQ(cache.ProductName(), nullptr);

  // Forgotten: both are read from the new record, and kept again.
  cache.Forget();
  EXPECT_EQ(CopiedVersion(cache), "4.01.02.P");
  const char* name = cache.ProductName();
  ASSERT_NE(name, nullptr);
  EXPECT_STREQ(name, "renamed");
  EXPECT_EQ(cache.ProductName(), name);
}

TEST(VersionTextsTest, AFileWithoutARecordGivesNoTexts) {
  testkit::TempDir dir;
  VersionTextCache cache(dir.WriteFile("plain.so", testkit::ElfWithSections({{".text", "code"}})));
  EXPECT_EQ(CopiedVersion(cache), "(none)");
  EXPECT_EQ(cache.VersionText(), nullptr);
  EXPECT_EQ(cache.ProductName(), nullptr);
}

// The exports read the record of the module holding the library.
TEST(VersionTextsTest, TheExportsGiveTheLibrarysTextsAgainAfterTheyAreForgotten) {
  ForgetVersionTexts();
  // The product name first: the version is still read after it.
  const char* name = z4ProductName();
  ASSERT_NE(name, nullptr);
  EXPECT_STREQ(name, TARNWICK_PRODUCT_NAME);
  EXPECT_EQ(z4ProductName(), name);
  char out[Z4_VERSION_SIZE] = {};
  EXPECT_EQ(z4ver(out), 0);
  EXPECT_STREQ(out, "3.34.06.O");
  EXPECT_STREQ(LibraryVersionText(), "3.34.06.O");

  ForgetVersionTexts();
  std::memset(out, 'x', sizeof out);
  EXPECT_EQ(z4ver(out), 0);
  EXPECT_STREQ(out, "3.34.06.O");
  EXPECT_STREQ(z4ProductName(), TARNWICK_PRODUCT_NAME);
  EXPECT_EQ(z4ver(nullptr), 1);
}

}  // namespace
