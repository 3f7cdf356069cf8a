// Binding the engine libraries: only from the bridge's own folder, missing
// libraries and exports fail only what needs them, and unloading releases
// the engine objects while both libraries are still loaded.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "quorbit_test_support.h"
#include "testing/environment.h"

namespace quorbittest {
namespace {

using Lines = std::vector<std::string>;

// Whether wanted occur in lines in this order (other lines between).
bool InOrder(const Lines& lines, const Lines& wanted) {
  auto at = lines.begin();
  for (const std::string& line : wanted) {
    at = std::find(at, lines.end(), line);
    if (at == lines.end()) return false;
    ++at;
  }
  return true;
}

// Once the bridge is unloaded the scenario finds none of its exports.
TEST(EngineBinding, AnUnloadedBridgeHasNoExports) {
  BridgeScenario bridge(Files());
  ASSERT_TRUE(bridge.HasExport("z4opencfg"));
  bridge.Unload();
  EXPECT_FALSE(bridge.HasExport("z4opencfg"));
  EXPECT_FALSE(bridge.HasExport("dlopen"));
}

// The bridge closes Moravex and then Tolvane once their objects are gone;
// since it does so while it is itself being unloaded, the loader finishes
// both unloads after the bridge's, in an order of its own.
TEST(EngineBinding, UnloadReleasesTheObjectsWhileBothLibrariesAreLoaded) {
  BridgeScenario bridge(Files());
  ASSERT_TRUE(bridge.TolvaneLoaded());
  ASSERT_TRUE(bridge.MoravexLoaded());
  ASSERT_EQ(Open(bridge, OpenBlock('1').Address("/d").NcoaPath("/n")), 0);
  bridge.Unload();
  Lines record = bridge.FileRecord();
  Lines released = {"tolvane: browser#1 released", "tolvane: batch#2 released", "tolvane: batch#1 released",
                    "moravex: ncoalink#1 released"};
  for (const char* unloaded : {"moravex: unloaded", "tolvane: unloaded"}) {
    Lines order = released;
    order.push_back(unloaded);
    EXPECT_TRUE(InOrder(record, order)) << unloaded << " in " << ::testing::PrintToString(record);
  }
}

TEST(EngineBinding, NothingIsMadeAtLoad) {
  BridgeScenario bridge(Files());
  EXPECT_TRUE(bridge.TolvaneCalls().empty());
  EXPECT_TRUE(bridge.MoravexCalls().empty());
}

// What each missing library or export fails, and what still works.
TEST(EngineBinding, AMissingLibraryOrExportFailsOnlyWhatNeedsIt) {
  struct Case {
    const char* name;
    std::string tolvane;
    std::string moravex;
    char ncoaFlag;
    int opening;
    int recordedCode;
    int version;
  } cases[] = {
      {"no Tolvane", "", FakeMoravex(), '0', 1, 11, 1},
      {"no Moravex, NCOALink not wanted", FakeTolvane(), "", '0', 0, 0, 0},
      {"no Moravex, NCOALink wanted", FakeTolvane(), "", '1', 1, 0, 0},
      {"no batch factory", OSTREL_LIB_FAKE_TOLVANE_NO_BATCH, FakeMoravex(), '0', 1, 11, 0},
      {"no browser factory", OSTREL_LIB_FAKE_TOLVANE_NO_BROWSER, FakeMoravex(), '0', 0, 0, 0},
      {"no certified version", OSTREL_LIB_FAKE_TOLVANE_NO_VERSION, FakeMoravex(), '0', 0, 0, 1},
      {"no NCOALink factory", FakeTolvane(), OSTREL_LIB_FAKE_MORAVEX_NO_CREATE, '1', 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BridgeScenario bridge(Files(c.tolvane, c.moravex));
    EXPECT_EQ(Open(bridge, OpenBlock(c.ncoaFlag).Address("/d").NcoaPath("/n")), c.opening);
    Z4_ERROR error = LastError(bridge);
    EXPECT_EQ(error.iErrorCode, c.recordedCode);
    if (c.recordedCode == 11) {
      EXPECT_STREQ(error.strErrorMessage, "Error code 11 - loading Tolvane library");
    }
    char version[8] = "XXXXXXX";
    EXPECT_EQ(bridge.Export<BufferFn>("z4Tolvanever")(version), c.version);
    EXPECT_EQ(std::string(version), c.version == 0 ? "3.1.0.O" : "XXXXXXX");
  }
}

// A library of an engine's name that the loader would find on its search
// path is never loaded: only the bridge's own folder counts. The loader
// reads its search path when the process starts, so the check runs in a
// child process started with that path.
TEST(EngineBinding, LibrariesOnTheSearchPathAreNotLoaded) {
  const char* childMark = std::getenv("QUORBIT_SEARCH_PATH_CHILD");
  if (childMark != nullptr) {
    BridgeScenario bridge(Files(FakeTolvane(), ""));
    EXPECT_FALSE(bridge.MoravexLoaded());
    EXPECT_EQ(Open(bridge, OpenBlock('1').Address("/d").NcoaPath("/n")), 1);
    for (const std::string& line : bridge.FileRecord()) EXPECT_EQ(line.rfind("moravex:", 0), std::string::npos);
    return;
  }
  testkit::TempDir searchPath;
  std::filesystem::copy_file(FakeMoravex(), searchPath.Join("libMoravex.so"));
  std::filesystem::copy_file(FakeTolvane(), searchPath.Join("libTolvane.so"));
  pid_t child = ::fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    ::setenv("LD_LIBRARY_PATH", searchPath.path().c_str(), 1);
    ::setenv("QUORBIT_SEARCH_PATH_CHILD", "1", 1);
    const char* filter = "--gtest_filter=EngineBinding.LibrariesOnTheSearchPathAreNotLoaded";
    ::execl("/proc/self/exe", "quorbit_tests", filter, static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace quorbittest
