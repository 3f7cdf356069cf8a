/*
 * Checks that loading the module prepares its shared state and unloading clears it. The fixture
 * tests call the load and unload functions in the test process and read the step list and the web
 * service registries. The other tests fork a child that loads the built shared library, so its
 * constructor and its teardown at exit run as in a real host. The child reports through its exit
 * code and, in the last test, also through a pipe that carries its error output.
 */
#include "server/module_load.h"

#include <dlfcn.h>
#include <elf.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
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
// Supplied by the AddressSanitizer runtime, so it is declared and used only in builds that have
// it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace plenzor {
namespace {

class ModuleLoad : public ::testing::Test {
 protected:
  testkit::IsolatedSystem system_;
  testkit::PrivateTemp temp_;
};

TEST_F(ModuleLoad, OneListSharedStepsFirstFactoryLast) {
  LoadPlenzorModule("/opt/lib/libPlenzor.so", "C:\\Windows\\explorer.exe");
  const auto names = shared::LoadedStepNames();
  // Guards the indexes below: with fewer than five names, size() - 5 would wrap around to a huge
  // value.
  ASSERT_GE(names.size(), 6u);
  EXPECT_EQ(names.front(), "identity");
  // The last five steps are looked up from the end, so steps can be added between "identity" and
  // these without changing the test.
  EXPECT_EQ(names[names.size() - 5], "web-service declarations");
  EXPECT_EQ(names[names.size() - 4], "server file");
  EXPECT_EQ(names[names.size() - 3], "spooler entry points");
  EXPECT_EQ(names[names.size() - 2], "extension unit");
  EXPECT_EQ(names.back(), "class factory");
  // The folder is the host path up to and including its last backslash.
  EXPECT_EQ(shared::AppFolder(), "C:\\Windows\\");
  UnloadPlenzorModule();
  EXPECT_TRUE(shared::LoadedStepNames().empty());
  EXPECT_EQ(shared::AppFolder(), "");
  UnloadPlenzorModule();  // a second unload finds nothing to do
}

// The six declaration modules register at load, in their order, and the
// registry is empty again after unload.
TEST_F(ModuleLoad, TheWebServiceDeclarationsRegisterAtLoad) {
  // Must be empty before the load, which shows that the load registers the interfaces and not the
  // start of the process.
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
  // Compares addresses: the registry must point at the declarations' own types, from the first of
  // the first service to the last of the last.
  EXPECT_EQ(ws::RegisteredTypes().front(), &ws::IPafSvc.types.front());
  EXPECT_EQ(ws::RegisteredTypes().back(),
            &ws::JEVRA_x0020_Web_x0020_Services_x0020_for_x0020_Carrowline_x0020_2010Soap.types.back());
  UnloadPlenzorModule();
  EXPECT_TRUE(ws::RegisteredInterfaces().empty());
  EXPECT_TRUE(ws::RegisteredTypes().empty());
}

// The offset of a symbol of the library's own symbol table (its local
// functions are not exported), or 0.
std::uint64_t LocalSymbolOffset(const std::string& image, std::string_view name) {
  // Walks the section headers of a complete 64-bit ELF image held in memory. A library stripped of
  // its symbol table gives 0, which the caller treats as a failure.
  const auto* header = reinterpret_cast<const Elf64_Ehdr*>(image.data());
  const auto* sections = reinterpret_cast<const Elf64_Shdr*>(image.data() + header->e_shoff);
  for (std::size_t i = 0; i < header->e_shnum; ++i) {
    // SHT_SYMTAB is the full symbol table; the dynamic one lists exported symbols and would miss
    // the local functions.
    if (sections[i].sh_type != SHT_SYMTAB) continue;
    // sh_link of a symbol table is the index of its string table, and st_name is an offset into
    // that.
    const char* names = image.data() + sections[sections[i].sh_link].sh_offset;
    const auto* symbols = reinterpret_cast<const Elf64_Sym*>(image.data() + sections[i].sh_offset);
    for (std::size_t k = 0; k < sections[i].sh_size / sizeof(Elf64_Sym); ++k)
      if (names + symbols[k].st_name == name) return symbols[k].st_value;
  }
  return 0;
}

// A host that loads the library finds the six interfaces in the library's
// own registry.
TEST(ModuleLoadLibrary, LoadingTheLibraryRegistersTheSixInterfaces) {
  const std::string image = testkit::ReadFile(OSTREL_LIB_PLENZOR);
  // The mangled name of plenzor::ws::RegisteredInterfaces(); it has to change if the function's
  // namespace or signature does.
  const std::uint64_t offset = LocalSymbolOffset(image, "_ZN7plenzor2ws20RegisteredInterfacesEv");
  ASSERT_NE(offset, 0u) << "the library carries no registry";
  // The library is loaded in a child so that its registrations and its teardown stay out of the
  // test process.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    int code = 1;
    {
      testkit::LoadedLibrary library(OSTREL_LIB_PLENZOR);
      Dl_info info{};
      // dladdr finds the address the library was loaded at from an exported function. It is needed
      // because the symbol's offset counts from that base.
      if (::dladdr(library.Symbol("DllGetClassObject"), &info) == 0) std::_Exit(2);
      using Accessor = std::span<const ws::InterfaceRegistration> (*)();
      // Called through its address in the library; a plain call to ws::RegisteredInterfaces()
      // would read the registry linked into the test program.
      const auto registered = reinterpret_cast<Accessor>(static_cast<char*>(info.dli_fbase) + offset)();
      std::vector<std::string_view> names;
      for (const ws::InterfaceRegistration& entry : registered) names.push_back(entry.service->name);
      // Compared while the library is still in scope, because the names are views of its memory.
      // Exit code 3 means a wrong list, 2 a failed address lookup.
      code = names == std::vector<std::string_view>{"IPafSvc", "IRellquistSvc",
                                                    "JEVRA_x0020_Rellquist_x0020_Job_x0020_FilesSoap", "ICRMSvc",
                                                    "IFileTransferSvc",
                                                    "JEVRA_x0020_Web_x0020_Services_x0020_for_x0020_Carrowline_"
                                                    "x0020_2010Soap"}
                 ? 0
                 : 3;
    }
    std::exit(code);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // False when a signal ended the child, so a crash is told apart from a wrong exit code.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

#if defined(__SANITIZE_ADDRESS__)
TEST_F(ModuleLoad, UnloadGivesBackWhatLoadTook) {
  LoadPlenzorModule("/opt/lib/libPlenzor.so", "/usr/bin/host");
  UnloadPlenzorModule();
  // Measured after one full round, so that memory taken once on first use and then kept does not
  // look like a leak.
  const std::size_t before = __sanitizer_get_current_allocated_bytes();
  LoadPlenzorModule("/opt/lib/libPlenzor.so", "/usr/bin/host");
  // Makes the equality below meaningful: the load must really have allocated something for the
  // unload to give back.
  EXPECT_GT(__sanitizer_get_current_allocated_bytes(), before);
  UnloadPlenzorModule();
  EXPECT_EQ(__sanitizer_get_current_allocated_bytes(), before);
}
#endif

// A host process that loads the library and ends: the library's constructor
// prepares the module, the exported call answers, and the teardown at the
// process's end (the unload steps, then the leak checker) completes without
// a crash, a failed step or a leak report on the error output. That the
// unload steps give back what the load took is shown in-process above.
TEST_F(ModuleLoad, ThroughDlopenAnswersAndEndsCleanly) {
  // Takes the child's error output, so the parent can check that nothing was written there.
  int errors[2];
  ASSERT_EQ(::pipe(errors), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::dup2(errors[1], STDERR_FILENO);
    ::close(errors[0]);
    ::close(errors[1]);
    int code = 1;
    {
      testkit::LoadedLibrary library(OSTREL_LIB_PLENZOR);
      auto getClassObject = library.Function<platform::HRESULT(platform::REFCLSID, platform::REFIID, void**)>(
          "DllGetClassObject");
      // Starts as a non-null value so that the check below sees the call clear it.
      void* object = reinterpret_cast<void*>(1);
      const platform::HRESULT hr = getClassObject(platform::GUID{}, platform::GUID{}, &object);
      // An unknown class must give CLASS_E_CLASSNOTAVAILABLE (0x80040111) and a null object.
      code = hr == static_cast<platform::HRESULT>(0x80040111u) && object == nullptr ? 0 : 2;
    }
    // Leaves through std::exit because the exit handlers, and with them the teardown under test,
    // would not run with _Exit.
    std::exit(code);
  }
  ::close(errors[1]);
  std::string written;
  char buffer[512];
  // Reads until the child's end of the pipe closes, which is why the parent closes its own write
  // end first. Waiting for the child before reading could hang if its output filled the pipe.
  for (ssize_t n; (n = ::read(errors[0], buffer, sizeof buffer)) > 0;) written.append(buffer, static_cast<std::size_t>(n));
  ::close(errors[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(written, "");
}

}  // namespace
}  // namespace plenzor
