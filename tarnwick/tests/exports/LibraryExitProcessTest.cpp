// The built library when its host ends without closing it: a host program
// in a fresh process loads it, opens the written sample with DPV, SuiteLink
// and LACSLink and then ends with the directory open, unloads it open, or
// closes and unloads it. The close that runs at unload or at exit releases
// the directory through process-wide tables; each way must end with status
// 0 and without a word on the standard error (a sanitizer's report, or the
// C library's abort over a damaged heap).
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "testing/sample_data.h"
#include "testing/sample_tarnwick.h"
#include "testing/tempdir.h"

namespace {

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(LibraryExitProcessTest, AHostEndingWithTheDirectoryOpenOrUnloadingItEndsCleanly) {
  const testkit::TempDir work;
  // The host logs nothing; its error logs stay in its working folder.
  work.WriteFile("dnx_log.ini", "");
  const testkit::TarnwickSample sample =
      testkit::WriteTarnwickSample(work, "data", testkit::SampleDescriptionFor(7, 3000, 150));
  const testkit::TarnwickSampleFolders& folders = sample.folders;
  for (const char* way : {"exit", "unload", "close"}) {
    SCOPED_TRACE(way);
    const std::string errors = work.Join(std::string("errors-") + way + ".txt");
    const std::string command = "cd " + Quoted(work.path()) + " && " + Quoted(TARNWICK_EXIT_HOST) + " " +
                                Quoted(OSTREL_LIB_TARNWICK) + " " + way + " " + Quoted(folders.directory + "/") +
                                " " + Quoted(folders.dpv + "/") + " " + Quoted(folders.suiteLink + "/") + " " +
                                Quoted(folders.lacsLink + "/") + " > /dev/null 2> " + Quoted(errors);
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string written = ReadWhole(errors);
    EXPECT_TRUE(written.empty()) << written.substr(0, 1500);
  }
}

}  // namespace
