// A host over the real engine libraries that ends without unloading the
// bridge: the process ends cleanly (status 0, no sanitizer report). The
// host runs in a child process started from this program; the check reads
// its status and what it wrote to the error stream. The data folders are
// the example hosts' sample sets, written by their own tools.
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "inquiry_block.h"
#include "testing/environment.h"
#include "testing/process.h"
#include "testing/tempdir.h"
#include "z4/z4.h"

namespace {

constexpr const char* kChildFolder = "QUORBIT_HOST_EXIT_FOLDER";
constexpr const char* kChildNcoaFolder = "QUORBIT_HOST_EXIT_NCOA_FOLDER";

void SetPointer(Z4OPEN_PARM& block, std::size_t offset, const char* text) {
  std::memcpy(reinterpret_cast<unsigned char*>(&block) + offset, &text, sizeof text);
}

// The child: opens the bridge on the folder named by address1 alone (and
// NCOALink on its folder when one is named), inquires once, pages one ZIP+4
// with NCOALink, and ends the process while the bridge is still loaded.
[[noreturn]] void HostThatEndsWithoutUnloading(const std::string& folder, const char* ncoaFolder) {
  void* bridge = ::dlopen(OSTREL_LIB_QUORBIT, RTLD_NOW);
  if (bridge == nullptr) std::exit(10);
  auto open = reinterpret_cast<int (*)(Z4OPEN_PARM*)>(::dlsym(bridge, "z4opencfg"));
  auto inquire = reinterpret_cast<int (*)(ZIP4_PARM*)>(::dlsym(bridge, "z4adrinq"));
  auto lookup = reinterpret_cast<int (*)(ZIP4_PARM*)>(::dlsym(bridge, "z4xrfinq"));
  if (open == nullptr || inquire == nullptr || lookup == nullptr) std::exit(11);
  Z4OPEN_PARM block;
  std::memset(&block, 0, sizeof block);
  SetPointer(block, offsetof(Z4OPEN_PARM, config.address1), folder.c_str());
  if (ncoaFolder != nullptr) {
    SetPointer(block, offsetof(Z4OPEN_PARM, config.rsvd[Z4OPEN_RSVD_NCOAPATH]), ncoaFolder);
    block.rsvd2[Z4OPEN_RSVD2_NCOAFLAG] = '1';
  }
  block.rsvd2[Z4OPEN_RSVD2_LOGFLAG] = '0';
  if (open(&block) != 0) std::exit(12);
  static ZIP4_PARM parm;
  quorbittest::SetText(parm.iadl1, "151 MAIN ST");
  quorbittest::SetText(parm.ictyi, "SPRINGFIELD");
  quorbittest::SetText(parm.istai, "IL");
  quorbittest::SetText(parm.izipc, "62704");
  if (inquire(&parm) != 0) std::exit(13);
  if (parm.retcc != 31 || std::strncmp(parm.zipc, "62704", 5) != 0 || std::strncmp(parm.addon, "1002", 4) != 0) {
    std::exit(14);
  }
  if (ncoaFolder != nullptr) {
    std::memset(&parm, 0, sizeof parm);
    quorbittest::SetText(parm.iadl1, "98121-1234");
    if (lookup(&parm) != 0 || parm.respn != 3) std::exit(15);
  }
  std::exit(0);
}

TEST(HostExit, AHostEndingWithoutUnloadingTheBridgeEndsCleanly) {
  if (const char* folder = std::getenv(kChildFolder)) {
    HostThatEndsWithoutUnloading(folder, std::getenv(kChildNcoaFolder));
  }
  testkit::TempDir dir;
  const std::string data = dir.MakeDir("data");
  const std::string ncoa = dir.Join("ncoa");
  ASSERT_EQ(testkit::RunProgram({QUORBIT_ADDRESS_CHECK, "--data", data, "151 MAIN ST|SPRINGFIELD IL 62704"}), 0);
  ASSERT_EQ(testkit::RunProgram({QUORBIT_SAMPLE_FILES, data}), 0);
  ASSERT_EQ(testkit::RunProgram({QUORBIT_MORAVEX_HOST, "--write-sample", ncoa}), 0);
  struct Case {
    const char* name;
    bool withNcoaLink;
  } cases[] = {{"address inquiry", false}, {"address inquiry and NCOALink pages", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string errors = dir.Join("errors.txt");
    pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      int file = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (file < 0 || ::dup2(file, STDERR_FILENO) < 0) ::_exit(126);
      ::setenv(kChildFolder, data.c_str(), 1);
      if (c.withNcoaLink) ::setenv(kChildNcoaFolder, ncoa.c_str(), 1);
      const char* filter = "--gtest_filter=HostExit.AHostEndingWithoutUnloadingTheBridgeEndsCleanly";
      ::execl("/proc/self/exe", "quorbit_engine_tests", filter, static_cast<char*>(nullptr));
      ::_exit(127);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    const std::string written = testkit::ReadFile(errors);
    ASSERT_TRUE(WIFEXITED(status)) << written;
    EXPECT_EQ(WEXITSTATUS(status), 0) << written;
    EXPECT_EQ(written.find("Sanitizer"), std::string::npos) << written;
    EXPECT_EQ(written.find("runtime error"), std::string::npos) << written;
  }
}

}  // namespace
