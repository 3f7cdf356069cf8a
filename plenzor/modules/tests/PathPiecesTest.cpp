/*
 * Checks how a path is cut into folder, name, drive and extension, and how a host's name, folder
 * and ini file follow from its executable. Both kinds of separator count, whatever the platform.
 * The host getters take no argument and read what SetHostExecutable stored, so it has to run
 * first.
 */
#include "plenzor/modules/path_pieces.h"

#include <ostream>

#include <gtest/gtest.h>

#include "plenzor/modules/host_process.h"

namespace plenzor::shared {
namespace {

struct PieceCase {
  const char* path;
  const char* filePath;
  const char* fileName;
  const char* drive;
  const char* ext;
};

void PrintTo(const PieceCase& c, std::ostream* out) { *out << c.path; }

class PathPieces : public ::testing::TestWithParam<PieceCase> {};

TEST_P(PathPieces, SplitInWindowsForm) {
  const PieceCase& c = GetParam();
  EXPECT_EQ(ExtractFilePath(c.path), c.filePath);
  EXPECT_EQ(ExtractFileName(c.path), c.fileName);
  EXPECT_EQ(ExtractFileDrive(c.path), c.drive);
  EXPECT_EQ(ExtractFileExt(c.path), c.ext);
}

// The colon ends the folder part of "C:y.txt", and no backslash is added. A dot before the last
// separator, as in "dir.d\\file", starts no extension. For a bare share the drive is the whole
// path while "share" is also the file name, so the pieces overlap and cannot simply be joined
// again.
INSTANTIATE_TEST_SUITE_P(Cases, PathPieces,
                         ::testing::Values(PieceCase{"C:\\x\\y.txt", "C:\\x\\", "y.txt", "C:", ".txt"},
                                           PieceCase{"C:y.txt", "C:", "y.txt", "C:", ".txt"},
                                           PieceCase{"/home/u/a.b.c", "/home/u/", "a.b.c", "", ".c"},
                                           PieceCase{"mixed/dir\\file", "mixed/dir\\", "file", "", ""},
                                           PieceCase{"\\\\srv\\share\\d\\f", "\\\\srv\\share\\d\\", "f",
                                                     "\\\\srv\\share", ""},
                                           PieceCase{"\\\\srv\\share", "\\\\srv\\", "share", "\\\\srv\\share", ""},
                                           PieceCase{"dir.d\\file", "dir.d\\", "file", "", ""},
                                           PieceCase{"", "", "", "", ""}));

struct HostCase {
  const char* executable;
  const char* appName;
  const char* folder;
  const char* ini;
};

void PrintTo(const HostCase& c, std::ostream* out) { *out << c.executable; }

class HostNames : public ::testing::TestWithParam<HostCase> {};

TEST_P(HostNames, FromTheExecutable) {
  const HostCase& c = GetParam();
  SetHostExecutable(c.executable);
  EXPECT_EQ(HostAppName(), c.appName);
  EXPECT_EQ(HostTitle(), c.appName);
  EXPECT_EQ(HostFolder(), c.folder);
  EXPECT_EQ(HostIniFile(), c.ini);
}

// Only the extension of the last part is replaced: "run.bin" becomes "run.ini" while the dot in
// "x.y" stays. A name without one, such as "explorer", gets ".ini" appended.
INSTANTIATE_TEST_SUITE_P(Cases, HostNames,
                         ::testing::Values(HostCase{"C:\\Apps\\host.exe", "host", "C:\\Apps\\", "C:\\Apps\\host.ini"},
                                           HostCase{"/usr/bin/explorer", "explorer", "/usr/bin/", "/usr/bin/explorer.ini"},
                                           HostCase{"/opt/x.y/run.bin", "run", "/opt/x.y/", "/opt/x.y/run.ini"}));

}  // namespace
}  // namespace plenzor::shared
