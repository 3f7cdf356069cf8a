/*
 * Loads the built shared library and tests it from outside, through the functions it exports and
 * the version record in its file. The fixture tests call those functions by pointer and compare
 * the registry, dumped as lines, with what must be there before and after registering. The
 * lifetime tests do without the fixture, because they need their own control over opening and
 * closing or only look at the file and its symbols.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/com.h"
#include "platform/registry.h"
#include "platform/version_info.h"
#include "registration_entries.h"
#include "registry_dump.h"
#include "testing/environment.h"

namespace {

namespace reg = platform::registry;

// Must stay equal to the class id written as text in RegisteredEntries. The first two bytes of the
// array form the fourth group, BBEF, and the other six form the last.
const platform::CLSID kExtensionClass{0xCED35248, 0x6B96, 0x4B03, {0xBB, 0xEF, 0xCF, 0x0A, 0x8F, 0x39, 0x0D, 0xCC}};

// libPlenzor.so opened as the shell opens it, in an empty registry.
class ServerLibraryTest : public ::testing::Test {
 protected:
  // Members are built in the order of declaration and destroyed in reverse, so the isolated system
  // is in place before the library loads and outlives it. The function pointers are looked up in
  // library_ and so have to come after it.
  testkit::IsolatedSystem system_;
  testkit::LoadedLibrary library_{OSTREL_LIB_PLENZOR};
  platform::DllGetClassObjectFn getClassObject_ =
      library_.Function<platform::HRESULT(platform::REFCLSID, platform::REFIID, void**)>("DllGetClassObject");
  platform::DllCanUnloadNowFn canUnloadNow_ = library_.Function<platform::HRESULT()>("DllCanUnloadNow");
  platform::DllRegisterServerFn register_ = library_.Function<platform::HRESULT()>("DllRegisterServer");
  platform::DllUnregisterServerFn unregister_ = library_.Function<platform::HRESULT()>("DllUnregisterServer");
};

TEST_F(ServerLibraryTest, LoadingWritesNothingAndRegisteringWritesExactlyTheEntries) {
  // The root line alone means that no key and no value exists yet. Whole vectors are compared here
  // and below, so an entry too many, or one in another place, fails just like a missing one.
  EXPECT_EQ(plenzor_test::DumpRegistry(reg::LocalMachine(), "HKLM"), std::vector<std::string>{"HKLM"});
  ASSERT_EQ(register_(), platform::S_OK);
  EXPECT_EQ(plenzor_test::DumpRegistry(reg::LocalMachine(), "HKLM"),
            plenzor_test::RegisteredEntries(OSTREL_LIB_PLENZOR));
}

TEST_F(ServerLibraryTest, UnregisteringBesideAnotherHandlerKeepsTheParents) {
  const std::string handlers = "Printers\\shellex\\PropertySheetHandlers";
  reg::Key other = nullptr;
  // Made before registering, so the parent keys already hold a foreign entry when the extension is
  // removed. The key is created below ClassesRoot but shows up in the dump under
  // HKLM\SOFTWARE\Classes.
  ASSERT_EQ(reg::CreateKey(reg::ClassesRoot(), handlers + "\\Other Sheet", reg::KEY_ALL_ACCESS, &other), 0u);
  reg::CloseKey(other);
  ASSERT_EQ(register_(), platform::S_OK);
  ASSERT_EQ(unregister_(), platform::S_OK);
  const std::string classes = "HKLM\\SOFTWARE\\Classes";
  // No expected line has a "|", so no value may remain. The class's own key and its handler key
  // are gone, while shared parents such as CLSID and Approved stay even when they are empty.
  EXPECT_EQ(plenzor_test::DumpRegistry(reg::LocalMachine(), "HKLM"),
            (std::vector<std::string>{
                "HKLM", "HKLM\\SOFTWARE", classes, classes + "\\CLSID", classes + "\\Printers",
                classes + "\\Printers\\shellex", classes + "\\" + handlers, classes + "\\" + handlers + "\\Other Sheet",
                "HKLM\\SOFTWARE\\Microsoft", "HKLM\\SOFTWARE\\Microsoft\\Windows",
                "HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion",
                "HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Shell Extensions",
                "HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Shell Extensions\\Approved"}));
}

TEST_F(ServerLibraryTest, ClassObjectCodesHold) {
  const platform::CLSID unknown{0x12345678, 0x0000, 0x0000, {0, 0, 0, 0, 0, 0, 0, 1}};
  struct Case {
    platform::CLSID classId;
    platform::IID iid;
    platform::HRESULT result;
  };
  // The class is judged before the interface: an unknown class gives CLASS_E_CLASSNOTAVAILABLE
  // even for IUnknown, and only the known class can answer E_NOINTERFACE.
  const Case cases[] = {
      {kExtensionClass, platform::IID_IClassFactory, platform::S_OK},
      {kExtensionClass, platform::IID_IUnknown, platform::S_OK},
      {kExtensionClass, platform::IID_IShellPropSheetExt, platform::E_NOINTERFACE},
      {unknown, platform::IID_IClassFactory, platform::CLASS_E_CLASSNOTAVAILABLE},
      {unknown, platform::IID_IUnknown, platform::CLASS_E_CLASSNOTAVAILABLE},
  };
  for (const Case& c : cases) {
    // Starts as some non-null address, so a failing call passes only if it sets the output to null
    // itself.
    void* object = &system_;
    EXPECT_EQ(getClassObject_(c.classId, c.iid, &object), c.result) << platform::GuidToString(c.classId);
    EXPECT_EQ(object != nullptr, c.result == platform::S_OK);
    // A successful call hands over a reference, which has to be given back here.
    if (object != nullptr) static_cast<platform::IUnknown*>(object)->Release();
  }
  // The library declines to be unloaded even though the references taken above have been released.
  EXPECT_EQ(canUnloadNow_(), platform::S_FALSE);
}

TEST(ServerLibraryLifetimeTest, TheLibraryStaysLoadedAfterItsLastClose) {
  testkit::IsolatedSystem system;
  // Opened with dlopen directly, so that the test itself decides when the last handle is closed.
  void* handle = dlopen(OSTREL_LIB_PLENZOR, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(handle, nullptr);
  auto* canUnloadNow = reinterpret_cast<platform::DllCanUnloadNowFn>(dlsym(handle, "DllCanUnloadNow"));
  ASSERT_NE(canUnloadNow, nullptr);
  EXPECT_EQ(canUnloadNow(), platform::S_FALSE);
  ASSERT_EQ(dlclose(handle), 0);
  // RTLD_NOLOAD loads nothing and yields a handle only when the library is still in the process.
  // That handle counts as a new reference, hence the dlclose below.
  void* still = dlopen(OSTREL_LIB_PLENZOR, RTLD_NOW | RTLD_NOLOAD);
  EXPECT_NE(still, nullptr);
  if (still != nullptr) dlclose(still);
}

TEST(ServerLibraryLifetimeTest, TheVersionRecordDescribesTheClassAndTheBuild) {
  const std::uint32_t size = platform::GetFileVersionInfoSize(OSTREL_LIB_PLENZOR, nullptr);
  ASSERT_GT(size, 0u);
  std::vector<char> block(size);
  ASSERT_TRUE(platform::GetFileVersionInfo(OSTREL_LIB_PLENZOR, 0, size, block.data()));
  void* value = nullptr;
  platform::UINT length = 0;
  // The result points into block, which must therefore outlive its use. The path names the string
  // table by language 0409 and code page 04E4, which is 1252 in decimal.
  ASSERT_TRUE(platform::VerQueryValue(block.data(), "\\StringFileInfo\\040904E4\\FileDescription", &value, &length));
  EXPECT_STREQ(static_cast<const char*>(value), "Jevra Software Printer Property Sheet");
  ASSERT_TRUE(platform::VerQueryValue(block.data(), "\\", &value, &length));
  platform::VS_FIXEDFILEINFO fixed;
  // Copied out because the block is a plain char buffer; the structure is then read from an object
  // of its own type.
  std::memcpy(&fixed, value, sizeof(fixed));
#ifdef PLENZOR_DEBUG_BUILD
  EXPECT_EQ(fixed.dwFileFlags & platform::VS_FF_DEBUG, platform::VS_FF_DEBUG);
#else
  EXPECT_EQ(fixed.dwFileFlags & platform::VS_FF_DEBUG, 0u);
#endif
  // The high word is the major version and the low word the minor one, so this is 1.0.
  EXPECT_EQ(fixed.dwFileVersionMS, 0x00010000u);
}

TEST(ServerLibraryLifetimeTest, OnlyTheFourEntryPointsAreExported) {
  testkit::LoadedLibrary library(OSTREL_LIB_PLENZOR);
  for (const char* name : {"DllGetClassObject", "DllCanUnloadNow", "DllRegisterServer", "DllUnregisterServer"}) {
    EXPECT_NE(library.Symbol(name), nullptr) << name;
  }
  // The platform layer and the extension's own functions stay inside.
  for (const char* name :
       {"_ZN8platform12GetLastErrorEv", "_ZN7plenzor12CanUnloadNowEv", "_ZN8platform8registry12LocalMachineEv"}) {
    // These are mangled names: _ZN8platform12GetLastErrorEv is platform::GetLastError(). The list
    // has to follow when one of these functions is renamed or gains a parameter.
    EXPECT_EQ(library.Symbol(name), nullptr) << name;
  }
}

}  // namespace
