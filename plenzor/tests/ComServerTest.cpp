/*
 * Checks registration, unregistration and object creation by calling the server's functions and
 * then dumping or probing an isolated registry. The fixture gives the shared server a library path
 * and one factory that makes ProbeObject, whose live count shows when objects are destroyed.
 * Refusal of registry writes is a switch outside the fixture: a test sets it, calls the server and
 * lifts it before looking at what is left.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/com.h"
#include "platform/registry.h"
#include "registration_entries.h"
#include "registry_dump.h"
#include "server/com_server.h"
#include "server/extension_factory.h"
#include "server/module_load.h"
#include "settings/registry_helpers.h"
#include "testing/environment.h"

namespace {

namespace reg = platform::registry;
using plenzor_test::DumpRegistry;

// An object of the class the factory makes in these tests: it answers only
// IUnknown and counts the objects alive.
class ProbeObject final : public platform::IUnknown {
 public:
  // Raised in the constructor and lowered in Release just before the delete, so a test can tell a
  // destroyed object from one that is still held.
  static int alive;
  ProbeObject() { ++alive; }
  platform::HRESULT QueryInterface(platform::REFIID riid, void** object) override {
    // A refusal clears the caller's pointer and takes no reference, so the count stays as it was.
    if (riid != platform::IID_IUnknown) {
      *object = nullptr;
      return platform::E_NOINTERFACE;
    }
    *object = this;
    AddRef();
    return platform::S_OK;
  }
  platform::ULONG AddRef() override { return ++count_; }
  platform::ULONG Release() override {
    // The new count is kept in a local because count_ no longer exists once the object has deleted
    // itself.
    const platform::ULONG left = --count_;
    if (left == 0) {
      --alive;
      delete this;
    }
    return left;
  }

 private:
  // Private, so that Release is the one way to destroy a probe; a probe on the stack would not
  // compile.
  ~ProbeObject() = default;
  // The maker owns the first reference. A successful QueryInterface makes it 2, so both must be
  // released before alive goes down.
  platform::ULONG count_ = 1;
};
int ProbeObject::alive = 0;

platform::IUnknown* NewProbe() { return new ProbeObject; }

const std::string kLibrary = "/opt/jevra/libPlenzor.so";

class ComServerTest : public ::testing::Test {
 protected:
  // The server object is shared by the tests, so factories left from earlier are dropped before
  // the probe factory is added.
  void SetUp() override {
    plenzor::ComServer().ClearFactories();
    plenzor::ComServer().SetServerFileName(kLibrary);
    plenzor::ComServer().AddFactory(std::make_unique<plenzor::TJevraPropertySheetExtFactory>(
        &NewProbe, plenzor::CLSID_PlenzorPropSheetExt, plenzor::kPlenzorClassDescription, "Printers"));
  }
  void TearDown() override {
    // Lifts a refusal that a test may have left in force, so that it cannot reach the next test.
    reg::SetWriteRefusal(nullptr);
    plenzor::ComServer().ClearFactories();
  }
  static std::vector<std::string> Registry() { return DumpRegistry(reg::LocalMachine(), "HKLM"); }

  // As a member it is built before SetUp and destroyed after TearDown, so both run inside the
  // isolated system.
  testkit::IsolatedSystem system_;
};

TEST_F(ComServerTest, RegistrationWritesExactlyTheClassAndHandlerEntries) {
  EXPECT_FALSE(plenzor::IsClassRegistered(plenzor::CLSID_PlenzorPropSheetExt));
  ASSERT_EQ(plenzor::RegisterServer(), platform::S_OK);
  EXPECT_EQ(Registry(), plenzor_test::RegisteredEntries(kLibrary));
  EXPECT_TRUE(plenzor::IsClassRegistered(plenzor::CLSID_PlenzorPropSheetExt));
  // Registering again changes nothing.
  ASSERT_EQ(plenzor::RegisterServer(), platform::S_OK);
  EXPECT_EQ(Registry(), plenzor_test::RegisteredEntries(kLibrary));
}

// Each case puts something beside our entries, registers, unregisters, and lists what survives. A
// parent key such as Printers\shellex goes when nothing else is under it and stays when another
// handler or extension kind uses it.
TEST_F(ComServerTest, UnregisteringRemovesOnlyWhatIsOursAndKeepsSharedParents) {
  struct Case {
    std::string name;
    std::function<void()> before;  // what else the registry holds
    std::vector<std::string> after;
  };
  const std::string handlers = "Printers\\shellex\\PropertySheetHandlers";
  const auto approvedOther = [] {
    plenzor::WriteRegString(reg::LocalMachine(), plenzor::kApprovedExtensionsPath, "{OTHER}", "Other");
  };
  const Case cases[] = {
      // The shell's own class key "Printers" is never deleted.
      {"alone", [] {}, {"Printers"}},
      {"beside another handler",
       [&] { plenzor::CreateRegKey(reg::ClassesRoot(), handlers + "\\Other Sheet", "", "{OTHER}"); },
       {"Printers", "Printers\\shellex", handlers, handlers + "\\Other Sheet"}},
      {"beside another shell extension kind",
       [] { plenzor::CreateRegKey(reg::ClassesRoot(), "Printers\\shellex\\ContextMenuHandlers\\X", "", "{X}"); },
       {"Printers", "Printers\\shellex", "Printers\\shellex\\ContextMenuHandlers",
        "Printers\\shellex\\ContextMenuHandlers\\X"}},
      {"beside another approval", approvedOther, {"Printers"}},
  };
  for (const Case& c : cases) {
    // A new isolated system for each case, so that the keys one case leaves behind do not count in
    // the next.
    testkit::IsolatedSystem fresh;
    c.before();
    ASSERT_EQ(plenzor::RegisterServer(), platform::S_OK);
    ASSERT_EQ(plenzor::UnregisterServer(), platform::S_OK);
    std::vector<std::string> left;
    // The order of this list is the order of left, so the after lists must follow it, parents
    // before children. A key missing from this list would not be noticed if it survived.
    for (const std::string& key :
         {std::string("CLSID\\{CED35248-6B96-4B03-BBEF-CF0A8F390DCC}"),
          std::string("CLSID\\{CED35248-6B96-4B03-BBEF-CF0A8F390DCC}\\InprocServer32"), std::string("Printers"),
          std::string("Printers\\shellex"), handlers, handlers + "\\Jevra Software Printer Property Sheet",
          handlers + "\\Other Sheet", std::string("Printers\\shellex\\ContextMenuHandlers"),
          std::string("Printers\\shellex\\ContextMenuHandlers\\X")}) {
      if (plenzor::RegKeyExists(reg::ClassesRoot(), key)) left.push_back(key);
    }
    EXPECT_EQ(left, c.after) << c.name;
    reg::Key approved = nullptr;
    // The key that holds the approvals must outlive unregistering even when it has no values left,
    // so opening it is asserted.
    ASSERT_EQ(reg::OpenKey(reg::LocalMachine(), plenzor::kApprovedExtensionsPath, reg::KEY_READ, &approved), 0u);
    // Starts at a count no case expects, so a query that writes nothing cannot pass for 0 or 1.
    std::uint32_t values = 9;
    reg::QueryKeyCounts(approved, nullptr, &values);
    reg::CloseKey(approved);
    EXPECT_EQ(values, c.name == "beside another approval" ? 1u : 0u) << c.name;
    EXPECT_FALSE(plenzor::IsClassRegistered(plenzor::CLSID_PlenzorPropSheetExt));
  }
}

TEST_F(ComServerTest, UnregisteringWhatWasNeverRegisteredSucceedsAndWritesNothing) {
  EXPECT_EQ(plenzor::UnregisterServer(), platform::S_OK);
  // The dump of an untouched hive is its root line alone; a key created while trying to delete
  // would add a second line.
  EXPECT_EQ(Registry(), std::vector<std::string>{"HKLM"});
}

// Registration stops at the first refused write and does not roll back. The cases refuse ever
// later keys, so they also fix the order of writing: class key, InprocServer32, handler under
// Printers, then the approval under Microsoft.
TEST_F(ComServerTest, RefusedWritesFailRegistrationAndKeepWhatWasWritten) {
  struct Case {
    std::string refused;  // key paths starting with this are refused
    std::vector<std::string> left;
  };
  const std::string classes = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes";
  const std::vector<std::string> all = plenzor_test::RegisteredEntries(kLibrary);
  // Copies the full dump up to and including the given line. This works because what is written
  // before a refusal is a leading part of the full dump; a line that is not found yields the whole
  // list.
  const auto upTo = [&](const std::string& last) {
    std::vector<std::string> lines;
    for (const std::string& line : all) {
      lines.push_back(line);
      if (line == last) break;
    }
    return lines;
  };
  const Case cases[] = {
      {"HKEY_LOCAL_MACHINE", {"HKLM"}},
      {classes + "\\CLSID\\{CED35248-6B96-4B03-BBEF-CF0A8F390DCC}\\InprocServer32",
       upTo("HKLM\\SOFTWARE\\Classes\\CLSID\\{CED35248-6B96-4B03-BBEF-CF0A8F390DCC}|=1:Jevra Software Printer Property "
            "Sheet")},
      {classes + "\\Printers",
       upTo("HKLM\\SOFTWARE\\Classes\\CLSID\\{CED35248-6B96-4B03-BBEF-CF0A8F390DCC}\\InprocServer32|ThreadingModel=1:"
            "Apartment")},
      {"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft",
       upTo("HKLM\\SOFTWARE\\Classes\\Printers\\shellex\\PropertySheetHandlers\\Jevra Software Printer Property "
            "Sheet|=1:{CED35248-6B96-4B03-BBEF-CF0A8F390DCC}")},
  };
  for (const Case& c : cases) {
    testkit::IsolatedSystem fresh;
    reg::SetWriteRefusal([&](std::string_view path) { return path.starts_with(c.refused); });
    EXPECT_EQ(plenzor::RegisterServer(), platform::E_FAIL) << c.refused;
    // Lifted within the iteration because the predicate refers to c, which ends with it.
    reg::SetWriteRefusal(nullptr);
    EXPECT_EQ(Registry(), c.left) << c.refused;
  }
}

TEST_F(ComServerTest, RefusedDeletesAreIgnoredByUnregistering) {
  ASSERT_EQ(plenzor::RegisterServer(), platform::S_OK);
  // Every write is refused, deletes included, so the complete set of entries must still be there
  // although unregistering reports success.
  reg::SetWriteRefusal([](std::string_view) { return true; });
  EXPECT_EQ(plenzor::UnregisterServer(), platform::S_OK);
  reg::SetWriteRefusal(nullptr);
  EXPECT_EQ(Registry(), plenzor_test::RegisteredEntries(kLibrary));
}

TEST_F(ComServerTest, ClassObjectCodes) {
  struct Case {
    platform::CLSID classId;
    platform::IID iid;
    platform::HRESULT result;
  };
  // Differs from the registered class id only in the last byte, 0xCD instead of 0xCC, so a
  // comparison that stops early would accept it.
  const platform::CLSID other{0xCED35248, 0x6B96, 0x4B03, {0xBB, 0xEF, 0xCF, 0x0A, 0x8F, 0x39, 0x0D, 0xCD}};
  const Case cases[] = {
      {plenzor::CLSID_PlenzorPropSheetExt, platform::IID_IClassFactory, platform::S_OK},
      {plenzor::CLSID_PlenzorPropSheetExt, platform::IID_IUnknown, platform::S_OK},
      {plenzor::CLSID_PlenzorPropSheetExt, platform::IID_IShellExtInit, platform::E_NOINTERFACE},
      {other, platform::IID_IClassFactory, platform::CLASS_E_CLASSNOTAVAILABLE},
      {platform::GUID_NULL, platform::IID_IClassFactory, platform::CLASS_E_CLASSNOTAVAILABLE},
  };
  for (const Case& c : cases) {
    // Starts as a non-null address, so that the failing cases show the pointer being cleared and
    // not merely left alone.
    void* object = &system_;
    EXPECT_EQ(plenzor::GetClassObject(c.classId, c.iid, &object), c.result) << platform::GuidToString(c.iid);
    EXPECT_EQ(object != nullptr, c.result == platform::S_OK);
    if (object != nullptr) static_cast<platform::IUnknown*>(object)->Release();
  }
  EXPECT_EQ(plenzor::GetClassObject(plenzor::CLSID_PlenzorPropSheetExt, platform::IID_IClassFactory, nullptr),
            platform::E_POINTER);
  // S_FALSE although the objects handed out above have been released: the module does not offer
  // itself for unloading.
  EXPECT_EQ(plenzor::CanUnloadNow(), platform::S_FALSE);
}

TEST_F(ComServerTest, EveryRequestMakesANewObject) {
  void* object = nullptr;
  ASSERT_EQ(plenzor::GetClassObject(plenzor::CLSID_PlenzorPropSheetExt, platform::IID_IClassFactory, &object),
            platform::S_OK);
  auto* factory = static_cast<platform::IClassFactory*>(object);
  void* first = nullptr;
  void* second = nullptr;
  ASSERT_EQ(factory->CreateInstance(nullptr, platform::IID_IUnknown, &first), platform::S_OK);
  ASSERT_EQ(factory->CreateInstance(nullptr, platform::IID_IUnknown, &second), platform::S_OK);
  EXPECT_NE(first, second);
  EXPECT_EQ(ProbeObject::alive, 2);
  // Points somewhere valid first, so the null seen after the refusal must come from
  // CreateInstance.
  void* refused = &object;
  EXPECT_EQ(factory->CreateInstance(nullptr, platform::IID_IShellPropSheetExt, &refused), platform::E_NOINTERFACE);
  EXPECT_EQ(refused, nullptr);
  EXPECT_EQ(ProbeObject::alive, 2);  // the refused one is gone again
  // A non-null outer object asks for aggregation, which is refused even for IUnknown.
  EXPECT_EQ(factory->CreateInstance(static_cast<platform::IUnknown*>(first), platform::IID_IUnknown, &refused),
            platform::CLASS_E_NOAGGREGATION);
  // One Release per object is enough to reach 0, which shows that CreateInstance hands over
  // exactly one reference.
  static_cast<platform::IUnknown*>(first)->Release();
  static_cast<platform::IUnknown*>(second)->Release();
  EXPECT_EQ(ProbeObject::alive, 0);
  factory->Release();
  EXPECT_EQ(plenzor::CanUnloadNow(), platform::S_FALSE);
}

TEST_F(ComServerTest, LoadingTheModuleTwiceKeepsOneFactory) {
  // Removes the probe factory that SetUp added; otherwise it would be counted with the module's
  // own factory.
  plenzor::ComServer().ClearFactories();
  plenzor::LoadPlenzorModule(kLibrary);
  plenzor::LoadPlenzorModule(kLibrary);
  EXPECT_EQ(plenzor::ComServer().Factories().size(), 1u);
  EXPECT_EQ(plenzor::ComServer().ServerFileName(), kLibrary);
  plenzor::UnloadPlenzorModule();
  EXPECT_TRUE(plenzor::ComServer().Factories().empty());
}

}  // namespace
