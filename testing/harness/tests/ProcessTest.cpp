// Child programs run to their end: their exit status and their standard
// output in the file given.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/process.h"
#include "testing/tempdir.h"

namespace {

struct ProgramCase {
  const char* what;
  std::vector<std::string> command;
  // When false, an empty output name is passed, which sends the child's output to /dev/null.
  bool toFile;
  int status;
  std::string written;
};

TEST(RunProgram, StatusAndOutputOfTheChild) {
  // A missing program still empties the file, because the child opens it before the exec fails. A
  // child killed by a signal has no exit status, hence -1.
  const ProgramCase cases[] = {
      {"exit status and output", {"/bin/sh", "-c", "echo one; echo two; exit 3"}, true, 3, "one\ntwo\n"},
      {"output dropped", {"/bin/sh", "-c", "echo dropped"}, false, 0, ""},
      {"missing program", {"/nonexistent/program"}, true, 127, ""},
      {"ended by a signal", {"/bin/sh", "-c", "kill -9 $$"}, true, -1, ""},
      {"no command", {}, true, -1, ""},
  };
  for (const ProgramCase& c : cases) {
    SCOPED_TRACE(c.what);
    testkit::TempDir dir;
    const std::string output = dir.Join("out.txt");
    // Old content shows that the run truncates the file instead of appending to it.
    dir.WriteFile("out.txt", "stale");
    EXPECT_EQ(testkit::RunProgram(c.command, c.toFile ? output : std::string()), c.status);
    // Without a command nothing is forked and the stale text stays, so the content is not
    // compared.
    if (c.toFile && !c.command.empty()) {
      EXPECT_EQ(testkit::ReadFile(output), c.written);
    }
  }
}

}  // namespace
