#include "server/module_load.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "platform/com.h"
#include "plenzor/modules/load_steps.h"
#include "plenzor/modules/shared_services.h"
#include "plenzor/webservices/declarations.h"
#include "plenzor/webservices/services.h"
#include "testing/environment.h"
#include "testing/tempdir.h"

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
  ASSERT_GE(names.size(), 6u);
  EXPECT_EQ(names.front(), "identity");
  EXPECT_EQ(names[names.size() - 5], "web-service declarations");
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

// The six declaration modules register at load, in their order, and the
// registry is empty again after unload.
TEST_F(ModuleLoad, TheWebServiceDeclarationsRegisterAtLoad) {
  ASSERT_TRUE(ws::RegisteredInterfaces().empty());
  LoadPlenzorModule("/opt/lib/libPlenzor.so", "/usr/bin/host");
  std::vector<std::string_view> names;
  for (const ws::InterfaceRegistration& entry : ws::RegisteredInterfaces()) names.push_back(entry.service->name);
  EXPECT_EQ(names, (std::vector<std::string_view>{"IPafSvc", "IRellquistSvc",
                                                  "JEVRA_x0020_Rellquist_x0020_Job_x0020_FilesSoap", "ICRMSvc",
                                                  "IFileTransferSvc",
                                                  "JEVRA_x0020_Web_x0020_Services_x0020_for_x0020_Carrowline_"
                                                  "x0020_2010Soap"}));
  ASSERT_FALSE(ws::RegisteredTypes().empty());
  EXPECT_EQ(ws::RegisteredTypes().front(), &ws::IPafSvc.types.front());
  EXPECT_EQ(ws::RegisteredTypes().back(),
            &ws::JEVRA_x0020_Web_x0020_Services_x0020_for_x0020_Carrowline_x0020_2010Soap.types.back());
  UnloadPlenzorModule();
  EXPECT_TRUE(ws::RegisteredInterfaces().empty());
  EXPECT_TRUE(ws::RegisteredTypes().empty());
}

// The library itself carries the declarations its load step registers.
TEST(ModuleLoadLibrary, TheLibraryCarriesTheSixInterfaceIdentifiers) {
  const std::string image = testkit::ReadFile(OSTREL_LIB_PLENZOR);
  for (const char* identifier :
       {"{70D6E223-D073-4177-97DA-453B270FC1B6}", "{3B62D25F-E393-47A3-A1F8-84A72249103E}",
        "{FF12B0E5-B4D5-47F9-B009-388184F6D569}", "{0738DA36-9846-4585-A675-A4B866F6AC65}",
        "{E061EB82-1686-4589-9B63-666066474C9C}", "{6A020E87-AA0E-4251-B16A-781DB6310224}"})
    EXPECT_NE(image.find(identifier), std::string::npos) << identifier;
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
