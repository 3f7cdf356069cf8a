// The logger as a process sees it: each case runs in a process of its own
// (the logger reads its configuration once per process) with its own
// dnx_log.ini in a fresh working folder, and checks the lines written. A
// line's timestamp, process id and thread id are checked and cut off; the
// rest, from the priority name on, is compared exactly.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "log_server_port.h"
#include "platform/errors.h"
#include "platform/process.h"
#include "platform/registry.h"
#include "support/log.h"
#include "support/registry_key.h"
#include "test_texts.h"
#include "testing/environment.h"
#include "testing/process.h"
#include "testing/tempdir.h"

namespace {

namespace reg = platform::registry;

using tarnwicktest::kLookupPath;
const std::string kLogging = "ENABLE_LOGGING\nOPEN registry.log\n";

// The lines of the four registry failures, from the priority name on.
const std::string kOpenReadOnlyLine = "DNX_ERROR\t w32::RegistryKey::OpenReadOnly RegOpenKeyEx failed";
const std::string kGetLine = "DNX_ERROR\t w32::RegistryKey::Get RegQueryValueEx failed for SOFTWARE\\Dunmere\\Lookup\\Missing: " +
                             platform::SystemErrorMessage(platform::ERROR_FILE_NOT_FOUND);
const std::string kPutLine = "DNX_ERROR\t w32::RegistryKey::Put RegSetValueEx failed";
const std::string kOpenReadWriteLine = "DNX_ERROR\t w32::RegistryKey::OpenReadWrite RegCreateKeyEx failed for SOFTWARE\\New: " +
                                       platform::SystemErrorMessage(platform::ERROR_ACCESS_DENIED);

class LoggerProcessTest : public ::testing::Test {
 protected:
  LoggerProcessTest() : inside(folder.path()) {
    reg::Key key = nullptr;
    reg::CreateKey(reg::LocalMachine(), kLookupPath, reg::KEY_ALL_ACCESS, &key);
    reg::CloseKey(key);
  }
  ~LoggerProcessTest() override { reg::SetWriteRefusal(nullptr); }

  void Configure(const std::string& text) { folder.WriteFile("dnx_log.ini", text); }

  // The text of a log file, each line that starts with a timestamp, the
  // process id and a thread id given from its priority name on.
  std::string Log(const std::string& name) const {
    static const std::regex prefix(R"(^\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{6}\t(\d+)\t\d+\t)");
    std::string text;
    const std::string file = testkit::ReadFile(folder.Join(name));
    if (file.empty()) return file;
    // The file ends in a line feed: its last "line" is no line.
    std::vector<std::string> lines = tarnwicktest::Lines(file);
    lines.pop_back();
    for (const std::string& line : lines) {
      std::smatch ids;
      if (std::regex_search(line, ids, prefix)) {
        EXPECT_EQ(ids[1].str(), std::to_string(::getpid())) << line;
        text += ids.suffix().str() + "\n";
      } else {
        text += line + "\n";
      }
    }
    return text;
  }


  // Each of the registry key's four failures once, in this order.
  static void FailEveryRegistryCall() {
    FailOpenReadOnly();
    FailGet();
    FailPut();
    FailOpenReadWrite();
  }
  static void FailOpenReadOnly() { w32::RegistryKey("SOFTWARE\\None", 1, reg::LocalMachine()); }
  static void FailGet() {
    w32::RegistryKey key(kLookupPath, 1, reg::LocalMachine());
    bool value = false;
    EXPECT_FALSE(key.Get("Missing", &value));
  }
  static void FailPut() {
    w32::RegistryKey key(kLookupPath, 0, reg::LocalMachine());
    reg::SetWriteRefusal([](std::string_view) { return true; });
    EXPECT_FALSE(key.Put("Value", true));
    reg::SetWriteRefusal(nullptr);
  }
  static void FailOpenReadWrite() {
    reg::SetWriteRefusal([](std::string_view) { return true; });
    w32::RegistryKey("SOFTWARE\\New", 0, reg::LocalMachine());
    reg::SetWriteRefusal(nullptr);
  }
  // Another logger made raises the generation, so every call site decides
  // again at its next question.
  static void ChangeGeneration() {
    bool ready = false;
    dxl::Log another(ready, dxl::kLogConfigurationName);
    EXPECT_TRUE(ready);
  }

  testkit::TempDir folder;
  testkit::ScopedWorkingDirectory inside;
  tarnwicktest::RefusingLogServer server;
  testkit::IsolatedSystem system;
};

// The expected text of a log, one line after another.
std::string Expected(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

TEST_F(LoggerProcessTest, NoConfigurationWritesNothingAndConnectsToNoServer) {
  tarnwicktest::LocalPort listening(true);
  dxl::SetLogServerKey(listening.Key());
  bool ready = false;
  dxl::Log first(ready, dxl::kLogConfigurationName);
  EXPECT_TRUE(ready);
  EXPECT_FALSE(first.IsEnabled("void __thiscall a::B::c(void)"));
  FailEveryRegistryCall();
  bool secondReady = false;
  dxl::Log second(secondReady, "");
  EXPECT_FALSE(second.IsEnabled("int __cdecl f(int)"));
  EXPECT_EQ(listening.Connections(), 0);
  EXPECT_EQ(testkit::ListDir(folder.path()), std::vector<std::string>{});
}

// A configuration that chooses no output asks the logging server, once;
// when it cannot be reached logging stays off.
TEST_F(LoggerProcessTest, AConfigurationWithoutAnOutputTriesTheServerOnce) {
  tarnwicktest::LocalPort listening(true);
  dxl::SetLogServerKey(listening.Key());
  Configure("ENABLE_LOGGING\nENABLE_IMPLICIT\n");
  bool ready = false;
  dxl::Log first(ready, dxl::kLogConfigurationName);
  static_cast<void>(first.IsEnabled("void __thiscall a::B::c(void)"));
  bool secondReady = false;
  dxl::Log second(secondReady, "");
  static_cast<void>(second.IsEnabled("int __cdecl f(int)"));
  EXPECT_EQ(listening.Connections(), 1);
}

TEST_F(LoggerProcessTest, RegistryFailuresAreAppendedToTheOpenedFile) {
  folder.WriteFile("registry.log", "an earlier line\n");
  Configure("ENABLE_LOGGING\nOPEN registry.log\nw32::RegistryKey:: ENABLE\n");
  FailEveryRegistryCall();
  EXPECT_EQ(Log("registry.log"),
            Expected({"an earlier line", kOpenReadOnlyLine, kGetLine, kPutLine, kOpenReadWriteLine}));
}

TEST_F(LoggerProcessTest, ADisabledSourceStaysSilentUnderAnEnabledClass) {
  Configure(kLogging + "w32::RegistryKey::Get DISABLE\nw32::RegistryKey:: ENABLE\n");
  FailEveryRegistryCall();
  EXPECT_EQ(Log("registry.log"), Expected({kOpenReadOnlyLine, kPutLine, kOpenReadWriteLine}));
}

TEST_F(LoggerProcessTest, AnExactSourceEntryIsAskedFirst) {
  Configure(kLogging + "w32::RegistryKey::OpenReadOnly ENABLE\nw32:: DISABLE\n");
  FailEveryRegistryCall();
  EXPECT_EQ(Log("registry.log"), Expected({kOpenReadOnlyLine}));
}

TEST_F(LoggerProcessTest, TheClassLevelIsAskedBeforeTheEnclosingOne) {
  Configure(kLogging + "w32::RegistryKey:: DISABLE\nw32:: ENABLE\n");
  FailEveryRegistryCall();
  EXPECT_EQ(Log("registry.log"), "");
  EXPECT_TRUE(testkit::FileExists(folder.Join("registry.log")));
}

TEST_F(LoggerProcessTest, ImplicitEnablingGivesEachSourceAnEntry) {
  Configure(kLogging + "ENABLE_IMPLICIT\n");
  FailEveryRegistryCall();
  FailEveryRegistryCall();
  EXPECT_EQ(Log("registry.log"), Expected({kOpenReadOnlyLine, kGetLine, kPutLine, kOpenReadWriteLine,
                                          kOpenReadOnlyLine, kGetLine, kPutLine, kOpenReadWriteLine}));
}

// The count grows once per decision, which a call site takes again only
// after something changed.
TEST_F(LoggerProcessTest, TheCallLimitSilencesASourceAfterItsLine) {
  Configure(kLogging + "LOGGING_LIMIT 2\nw32::RegistryKey::Get ENABLE\n");
  for (int i = 0; i < 5; ++i) {
    FailGet();
    FailGet();
    ChangeGeneration();
  }
  const std::string limitLine = "DNX_ERROR\t w32::RegistryKey::Get 2 log calls reached logging call limit.";
  EXPECT_EQ(Log("registry.log"), Expected({kGetLine, kGetLine, kGetLine, kGetLine, limitLine}));
}

TEST_F(LoggerProcessTest, ImplicitEnablingResetsTheCountOnce) {
  Configure(kLogging + "LOGGING_LIMIT 2\nENABLE_IMPLICIT\n");
  for (int i = 0; i < 5; ++i) {
    FailGet();
    ChangeGeneration();
  }
  const std::string limitLine = "DNX_ERROR\t w32::RegistryKey::Get 2 log calls reached logging call limit.";
  EXPECT_EQ(Log("registry.log"), Expected({kGetLine, kGetLine, kGetLine, limitLine}));
}

TEST_F(LoggerProcessTest, ALimitOfZeroSilencesAtOnce) {
  Configure(kLogging + "LOGGING_LIMIT 0\nENABLE_IMPLICIT\n");
  FailGet();
  FailPut();
  ChangeGeneration();
  FailGet();
  FailPut();
  EXPECT_EQ(Log("registry.log"),
            Expected({"DNX_ERROR\t w32::RegistryKey::Get 0 log calls reached logging call limit.",
                      "DNX_ERROR\t w32::RegistryKey::Put 0 log calls reached logging call limit."}));
}

TEST_F(LoggerProcessTest, PriorityWarningKeepsTheLowerPrioritiesOut) {
  Configure("ENABLE_LOGGING\nOPEN p.log\nENABLE_IMPLICIT\nPRIORITY WARNING\n");
  bool ready = false;
  dxl::Log log(ready, dxl::kLogConfigurationName);
  ASSERT_TRUE(log.IsEnabled("void __thiscall test::Levels::Write(int)"));
  const struct {
    int priority;
    const char* word;
  } writes[] = {{DNX_VERBOSE, "verbose"}, {DNX_DEBUG, "debug"}, {DNX_INFO, "info"}, {DNX_WARNING, "warning"},
                {DNX_ERROR, "error"}};
  for (const auto& w : writes) log.Write(w.priority, "%C %d", w.word, w.priority);
  EXPECT_EQ(Log("p.log"), Expected({"DNX_WARNING\t test::Levels::Write warning 4096",
                                     "DNX_ERROR\t test::Levels::Write error 2048"}));
}

TEST_F(LoggerProcessTest, StandardErrorAloneStillTriesTheServer) {
  Configure("ENABLE_LOGGING\nOPEN STDERR\nENABLE_IMPLICIT\n");
  bool ready = false;
  dxl::Log log(ready, dxl::kLogConfigurationName);
  // The refused connection switched logging off.
  EXPECT_FALSE(log.IsEnabled("int __cdecl f(int)"));
  EXPECT_EQ(testkit::ListDir(folder.path()), std::vector<std::string>{"dnx_log.ini"});
}

TEST_F(LoggerProcessTest, ALowerCaseKeywordIsASource) {
  Configure("enable_logging\nOPEN x.log\nENABLE_IMPLICIT\n");
  FailEveryRegistryCall();
  EXPECT_EQ(Log("x.log"), "");
}

TEST_F(LoggerProcessTest, ACommentIsNoValue) {
  Configure("ENABLE_LOGGING # switched on\nOPEN registry.log #\nw32::RegistryKey::Put # only this\n");
  FailEveryRegistryCall();
  EXPECT_EQ(Log("registry.log"), Expected({kPutLine}));
}

// Characters 399 to 450 of a long line are read as an entry of their own.
TEST_F(LoggerProcessTest, ALongLineIsReadInPieces) {
  std::string line(398, 'x');
  line += "ENABLE_LOGGING";
  line.resize(450, ' ');
  Configure(line + "\nOPEN registry.log\nw32::RegistryKey::Get\n");
  FailEveryRegistryCall();
  EXPECT_EQ(Log("registry.log"), Expected({kGetLine}));
}

TEST_F(LoggerProcessTest, OpenWithoutAFileWritesNothing) {
  tarnwicktest::LocalPort listening(true);
  dxl::SetLogServerKey(listening.Key());
  Configure("ENABLE_LOGGING\nOPEN\nENABLE_IMPLICIT\n");
  bool ready = false;
  dxl::Log log(ready, dxl::kLogConfigurationName);
  EXPECT_TRUE(log.IsEnabled("void __thiscall a::B::c(void)"));
  log.Write(DNX_ERROR, "lost");
  FailEveryRegistryCall();
  EXPECT_EQ(listening.Connections(), 0);
  EXPECT_EQ(testkit::ListDir(folder.path()), std::vector<std::string>{"dnx_log.ini"});
}

TEST_F(LoggerProcessTest, OneStreamPerFileName) {
  Configure("ENABLE_LOGGING\nOPEN x.log\nOPEN x.log\nOPEN y.log\nCLOSE y.log\nOPEN y.log\nENABLE_IMPLICIT\n");
  FailPut();
  EXPECT_EQ(testkit::OpenDescriptorsOf(folder.Join("x.log")), 1);
  EXPECT_EQ(testkit::OpenDescriptorsOf(folder.Join("y.log")), 2);
  EXPECT_EQ(Log("x.log"), "");
  EXPECT_EQ(Log("y.log"), Expected({kPutLine}));
}

TEST_F(LoggerProcessTest, ANonMemberSignatureIsItsOwnSource) {
  Configure(kLogging + "f DISABLE\nENABLE_IMPLICIT\n");
  bool ready = false;
  dxl::Log log(ready, dxl::kLogConfigurationName);
  ASSERT_TRUE(log.IsEnabled("int __cdecl f(int)"));
  log.Write(DNX_ERROR, "%d%%", 50);
  EXPECT_EQ(Log("registry.log"), Expected({"DNX_ERROR\t int __cdecl f(int) 50%"}));
}

// OPEN_NEW empties a regular file; a link, a folder or a pipe of that name
// is a file that cannot be opened, and stays as it was.
TEST_F(LoggerProcessTest, OpenNewEmptiesOnlyARegularFile) {
  const std::string victim = folder.WriteFile("victim.txt", "keep me\n");
  std::filesystem::create_symlink(victim, folder.Join("link.log"));
  folder.MakeDir("folder.log");
  ASSERT_EQ(::mkfifo(folder.Join("pipe.log").c_str(), 0600), 0);
  folder.WriteFile("new.log", "old content\n");
  Configure(
      "ENABLE_LOGGING\nOPEN_NEW link.log\nOPEN_NEW folder.log\nOPEN_NEW pipe.log\nOPEN_NEW new.log\n"
      "ENABLE_IMPLICIT\n");
  FailPut();
  EXPECT_EQ(testkit::ReadFile(victim), "keep me\n");
  EXPECT_TRUE(std::filesystem::is_symlink(folder.Join("link.log")));
  EXPECT_TRUE(std::filesystem::is_directory(folder.Join("folder.log")));
  EXPECT_TRUE(std::filesystem::is_fifo(folder.Join("pipe.log")));
  EXPECT_EQ(Log("new.log"), Expected({kPutLine}));
}

// The streams the logger opened are closed when the process ends: a
// process that logged exits cleanly (the leak check would fail it) with its
// lines in the file. The process is this program again, started on this
// case with an order in the environment.
TEST_F(LoggerProcessTest, StreamsCloseAtExit) {
  if (const char* parentFolder = std::getenv("TARNWICK_LOG_CHILD")) {
    testkit::ScopedWorkingDirectory parents(parentFolder);
    FailPut();
    FailGet();
    return;
  }
  // The first file's stream is detached, the second one's is in use.
  Configure("ENABLE_LOGGING\nOPEN first.log\nCLOSE first.log\nOPEN_NEW exit.log\nENABLE_IMPLICIT\n");
  folder.WriteFile("exit.log", "emptied\n");
  testkit::ScopedEnv child("TARNWICK_LOG_CHILD", folder.path());
  EXPECT_EQ(testkit::RunProgram({platform::ExecutablePath(), "--gtest_filter=LoggerProcessTest.StreamsCloseAtExit"}), 0);
  // The child's lines carry its own process id.
  const std::string text = testkit::ReadFile(folder.Join("exit.log"));
  EXPECT_EQ(text.find("emptied"), std::string::npos);
  EXPECT_NE(text.find(kPutLine.substr(std::string("DNX_ERROR\t").size())), std::string::npos);
  EXPECT_NE(text.find("w32::RegistryKey::Get RegQueryValueEx failed"), std::string::npos);
  EXPECT_EQ(testkit::ReadFile(folder.Join("first.log")), "");
}

}  // namespace
