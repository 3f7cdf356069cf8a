#include "server/module_load.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include <gtest/gtest.h>

#include "platform/com.h"
#include "plenzor/modules/load_steps.h"
#include "plenzor/modules/shared_services.h"
#include "testing/environment.h"

#if defined(__SANITIZE_ADDRESS__)
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace plenzor {
namespace {

class ModuleLoad : public ::testing::Test {
 protected:
  testkit::IsolatedSystem system_;
  testkit::TempDir temp_;
  testkit::ScopedEnv tempEnv_{"OSTREL_TEMP_DIR", temp_.Join("t")};
};

TEST_F(ModuleLoad, OneListSharedStepsFirstFactoryLast) {
  LoadPlenzorModule("/opt/lib/libPlenzor.so", "C:\\Windows\\explorer.exe");
  const auto names = shared::LoadedStepNames();
  ASSERT_GE(names.size(), 5u);
  EXPECT_EQ(names.front(), "identity");
  EXPECT_EQ(names[names.size() - 4], "server file");
  EXPECT_EQ(names[names.size() - 3], "spooler entry points");
  EXPECT_EQ(names[names.size() - 2], "extension unit");
  EXPECT_EQ(names.back(), "class factory");
  EXPECT_EQ(shared::AppFolder(), "C:\\Windows\\");
  UnloadPlenzorModule();
  EXPECT_TRUE(shared::LoadedStepNames().empty());
  EXPECT_EQ(shared::AppFolder(), "");
  UnloadPlenzorModule();  // a second unload finds nothing to do
}

#if defined(__SANITIZE_ADDRESS__)
TEST_F(ModuleLoad, UnloadGivesBackWhatLoadTook) {
  LoadPlenzorModule("/opt/lib/libPlenzor.so", "/usr/bin/host");
  UnloadPlenzorModule();
  const std::size_t before = __sanitizer_get_current_allocated_bytes();
  LoadPlenzorModule("/opt/lib/libPlenzor.so", "/usr/bin/host");
  EXPECT_GT(__sanitizer_get_current_allocated_bytes(), before);
  UnloadPlenzorModule();
  EXPECT_EQ(__sanitizer_get_current_allocated_bytes(), before);
}
#endif

// A host process that loads the library and ends: the library's constructor
// runs the load steps, the process's end runs the unload steps, and the
// leak checker (which runs after them) finds nothing.
TEST_F(ModuleLoad, ThroughDlopenLoadsAndReleasesAtExit) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    int code = 1;
    {
      testkit::LoadedLibrary library(OSTREL_LIB_PLENZOR);
      auto getClassObject = library.Function<platform::HRESULT(platform::REFCLSID, platform::REFIID, void**)>(
          "DllGetClassObject");
      void* object = reinterpret_cast<void*>(1);
      const platform::HRESULT hr = getClassObject(platform::GUID{}, platform::GUID{}, &object);
      code = hr == static_cast<platform::HRESULT>(0x80040111u) && object == nullptr ? 0 : 2;
    }
    std::exit(code);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace plenzor
