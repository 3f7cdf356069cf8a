// The version record of a module file: the library's own, read by its path
// and by its name, and of files that have none.
#include <gtest/gtest.h>

#include "tarnwick/tarnwick.h"

#include <cstdlib>
#include <string>

#include "platform/path.h"
#include "platform/process.h"
#include "support/version_reader.h"
#include "testing/environment.h"
#include "testing/process.h"
#include "testing/tempdir.h"

namespace {

// The version text the z4 version exports cut from a product version: from
// its second character, as many characters as follow its last point.
std::string VersionCut(const std::string& productVersion) {
  const auto point = productVersion.rfind('.');
  const std::size_t length =
      productVersion.size() - (point == std::string::npos ? 0 : point + 1);
  return productVersion.substr(1, length);
}

void ExpectLibraryRecord(const ver::VersionInformationReader& reader) {
  EXPECT_TRUE(reader.IsLoaded());
  EXPECT_EQ(reader.Language(), 0x0409);
  EXPECT_EQ(reader.CodePage(), 0x04B0);
  EXPECT_EQ(reader.ProductName(), TARNWICK_PRODUCT_NAME);
  EXPECT_EQ(reader.ProductVersion(), TARNWICK_PRODUCT_VERSION);
  EXPECT_EQ(reader.GetValue("CompanyName"), "Dunmere");
}

TEST(VersionReaderTest, TheLibraryFileCarriesItsRecord) {
  const ver::VersionInformationReader reader(OSTREL_LIB_TARNWICK);
  EXPECT_EQ(reader.Path(), OSTREL_LIB_TARNWICK);
  ExpectLibraryRecord(reader);
  EXPECT_EQ(reader.ModuleFileName(), "");
}

// The version text is shaped for the z4 version cut: a letter, then the
// version of four parts that fits the caller's buffer.
TEST(VersionReaderTest, TheProductVersionCutsToNineCharacters) {
  const std::string version = ver::VersionInformationReader(OSTREL_LIB_TARNWICK).ProductVersion();
  EXPECT_EQ(version, "V3.34.06.O.01.000 ALPHA");
  const std::string cut = VersionCut(version);
  EXPECT_EQ(cut, "3.34.06.O");
  EXPECT_EQ(cut.size(), 9u);
  EXPECT_LT(cut.size(), static_cast<std::size_t>(Z4_VERSION_SIZE));
}

// "tarnwick.dll" names the module that holds the library: in this program,
// the program itself, which carries the same record; also when the program
// was started by a relative name and the working folder changed since. The
// second run of the case is such a start.
TEST(VersionReaderTest, TheLibrarysNameReadsTheModuleHoldingIt) {
  const bool relativeStart = std::getenv("TARNWICK_RELATIVE_START") != nullptr;
  {
    testkit::TempDir elsewhere;
    testkit::ScopedWorkingDirectory inside(elsewhere.path());
    for (const char* name : {"tarnwick.dll", "TARNWICK.DLL", "Tarnwick.Dll"}) {
      const ver::VersionInformationReader reader(name);
      EXPECT_TRUE(platform::SameFile(reader.Path(), platform::ExecutablePath())) << name << " " << reader.Path();
      ExpectLibraryRecord(reader);
    }
  }
  if (relativeStart) return;
  const std::string program = platform::ExecutablePath();
  testkit::ScopedWorkingDirectory programFolder(platform::FolderOfPath(program));
  testkit::ScopedEnv child("TARNWICK_RELATIVE_START", "1");
  EXPECT_EQ(testkit::RunProgram({"./" + platform::FileNameOfPath(program),
                                 "--gtest_filter=VersionReaderTest.TheLibrarysNameReadsTheModuleHoldingIt"}),
            0);
}

TEST(VersionReaderTest, NoPathReadsTheProgram) {
  const ver::VersionInformationReader reader(nullptr);
  EXPECT_EQ(reader.ModuleFileName(), platform::ExecutablePath());
  EXPECT_EQ(reader.Path(), platform::ExecutablePath());
  ExpectLibraryRecord(reader);
}

TEST(VersionReaderTest, FilesWithoutARecordGiveEmptyTexts) {
  testkit::TempDir folder;
  testkit::ScopedWorkingDirectory inside(folder.path());
  const std::string plain = folder.WriteFile("plain.dll", "not a module");
  for (const char* name : {"vessek.dll", plain.c_str(), "tarnwick", "missing/tarnwick.dll"}) {
    const ver::VersionInformationReader reader(name);
    EXPECT_FALSE(reader.IsLoaded()) << name;
    EXPECT_EQ(reader.ProductName(), "") << name;
    EXPECT_EQ(reader.ProductVersion(), "") << name;
    EXPECT_EQ(reader.Language(), 0);
  }
  const ver::VersionInformationReader library(OSTREL_LIB_TARNWICK);
  EXPECT_EQ(library.GetValue("NoSuchValue"), "");
  EXPECT_EQ(library.GetValue(nullptr), "");
}

}  // namespace
