// libMoravex.so as a host uses it: opened with dlopen, the settings made by
// its own factory, the object created, loaded and asked for ZIP+4 records;
// libTolvane.so is loaded in the same process.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "moravex/IMoravex.h"
#include "testing/environment.h"
#include "testing/ncoalink_files.h"
#include "testing/tempdir.h"

namespace {

using CreateSettingsFn = ITolvaneSettings*();
using CreateMoravexFn = IMoravex*(ITolvaneSettings*);

// The libraries stay loaded for the whole test process, as in a host: the
// process-wide logger and configuration they create live until the process
// ends.
const testkit::LoadedLibrary& MoravexLibrary() {
  // Made on the first call and never deleted, so no destructor closes the library when the process
  // ends.
  static const auto* library = new testkit::LoadedLibrary(OSTREL_LIB_MORAVEX);
  return *library;
}
// A separate handle for the second library, so that a test can take a factory of the same name
// from either one.
const testkit::LoadedLibrary& TolvaneLibrary() {
  static const auto* library = new testkit::LoadedLibrary(OSTREL_LIB_TOLVANE);
  return *library;
}

// Takes the string over and copies its characters out before it is deleted. A null string gives a
// visible marker, so it can't pass for an empty one in a comparison.
std::string TextOf(std::unique_ptr<IKvString> text) { return text ? text->GetString() : "<null>"; }

// Each test gets a fresh data folder with a two-record sample and its own log folder, while the
// opened libraries are shared between tests. Settings ties the folders to whichever library is
// passed in.
class MoravexHostTest : public ::testing::Test {
 protected:
  // The members are built before this body runs, so the data folder is there to be written to.
  // Both records carry the key 981211234, whose last four digits are the add-on 1234 given as the
  // low and high end.
  MoravexHostTest() {
    testkit::NcoaDetailRecord main;
    main.key = 981211234;
    main.recordType = 'S';
    main.preDirectional = "NE";
    main.primaryLow = "100";
    main.primaryHigh = "198";
    main.primaryOddEven = 'E';
    main.streetName = "MAIN";
    main.suffix = "ST";
    main.carrierRoute = "C001";
    main.lastLineNumber = "X1234";
    main.addonLow = 1234;
    main.addonHigh = 1234;
    // Copied from the street record, so the two differ only in type and unit fields, and one
    // lookup has to return both.
    testkit::NcoaDetailRecord high = main;
    high.recordType = 'H';
    high.unitDesignator = "APT";
    high.secondaryLow = "1";
    high.secondaryHigh = "9";
    high.secondaryOddEven = 'B';
    testkit::NcoaDataSet set;
    set.records = testkit::NcoaRecordsFrom({main, high});
    // The first field matches lastLineNumber of the records; the lookup test expects its city and
    // state from this line.
    set.cityStateLines = {{"X1234", "WA", "SEATTLE"}};
    testkit::WriteNcoaDataSet(data.path(), set);
  }

  // The object comes from the factory of the given library, with the same properties in either
  // case. The caller owns it.
  std::unique_ptr<ITolvaneSettings> Settings(const testkit::LoadedLibrary& library) {
    std::unique_ptr<ITolvaneSettings> settings(library.Function<CreateSettingsFn>("CreateTolvaneSettings")());
    settings->SetStringProperty(7294, data.path().c_str());
    settings->SetStringProperty(7323, logs.path().c_str());
    settings->SetBoolProperty(7322, true);
    return settings;
  }

  // Declared first, so it is set up before the folders and torn down after them.
  testkit::IsolatedSystem system;
  testkit::TempDir data;
  testkit::TempDir logs;
  testkit::ScopedEnv noLogSource{"OSTRELLOGINI", std::nullopt};
};

TEST_F(MoravexHostTest, LoadsAndLooksUpThroughTheExportedObject) {
  // Opened before the library under test, so that the lookup runs with both in one process.
  TolvaneLibrary();
  const testkit::LoadedLibrary& library = MoravexLibrary();
  auto settings = Settings(library);
  std::unique_ptr<IMoravex> moravex(library.Function<CreateMoravexFn>("CreateMoravex")(settings.get()));
  ASSERT_NE(moravex, nullptr);
  ASSERT_EQ(moravex->LoadDataTables(), 0);

  std::unique_ptr<IKvReverse9List> list;
  ASSERT_EQ(moravex->GetReverse9List("981211234", list), 0);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->GetCount(), 2u);
  auto first = list->GetItem(0);
  EXPECT_EQ(first->GetRecordType(), 'S');
  EXPECT_EQ(TextOf(first->GetPreDirectional()), "NE");
  // Texts come back at their stored width: 100 is filled with blanks to 10 characters, MAIN to 28
  // and APT to 4, while the city has no filling.
  EXPECT_EQ(TextOf(first->GetPrimaryLow()), "100       ");
  EXPECT_EQ(TextOf(first->GetStreetName()), "MAIN" + std::string(24, ' '));
  EXPECT_EQ(TextOf(first->GetCity()), "SEATTLE");
  EXPECT_EQ(TextOf(first->GetState()), "WA");
  EXPECT_EQ(first->GetAddonLow(), 1234);
  auto second = list->GetItem(1);
  EXPECT_EQ(TextOf(second->GetUnitDesignator()), "APT ");
  EXPECT_EQ(second->GetSecondaryOddEven(), 'B');
  // The unit designator APT alone rules this out, before the range 1 to 9 is looked at.
  EXPECT_FALSE(second->IsHighRiseDefault());
  // With two records, index 2 is the first one past the end.
  EXPECT_EQ(list->GetItem(2), nullptr);

  // An unknown key is a success with an empty list, which replaces the two-record list held in the
  // same variable.
  ASSERT_EQ(moravex->GetReverse9List("981219999", list), 0);
  EXPECT_EQ(list->GetCount(), 0u);
  EXPECT_EQ(moravex->UnloadDataTables(), 0);
}

// Both settings objects are filled alike, so only the library they come from can explain why one
// is refused and the other accepted.
TEST_F(MoravexHostTest, RefusesSettingsMadeByTheOtherLibrary) {
  const testkit::LoadedLibrary& tolvane = TolvaneLibrary();
  const testkit::LoadedLibrary& library = MoravexLibrary();
  auto create = library.Function<CreateMoravexFn>("CreateMoravex");
  EXPECT_EQ(create(nullptr), nullptr);
  auto foreign = Settings(tolvane);
  EXPECT_EQ(create(foreign.get()), nullptr);
  // Declared before the object made from it, so the settings are destroyed after that object.
  auto own = Settings(library);
  std::unique_ptr<IMoravex> moravex(create(own.get()));
  EXPECT_NE(moravex, nullptr);
}

TEST_F(MoravexHostTest, ExportsOnlyWhatHostsUse) {
  const testkit::LoadedLibrary& library = MoravexLibrary();
  EXPECT_NE(library.Symbol("CreateMoravex"), nullptr);
  EXPECT_NE(library.Symbol("CreateTolvaneSettings"), nullptr);
  // The run-time type information of each interface, and never its vtable,
  // which only some builds emit: the exports are the same in every build.
  for (const char* mangled :
       {"8IMoravex", "15IKvReverse9List", "15IKvReverse9Info", "9IKvString", "16ITolvaneSettings"}) {
    // The number in front of each name is its length, as C++ name mangling on this platform writes
    // it. _ZTI is the type information, _ZTS its name text and _ZTV the vtable.
    SCOPED_TRACE(mangled);
    EXPECT_NE(library.Symbol((std::string("_ZTI") + mangled).c_str()), nullptr);
    EXPECT_NE(library.Symbol((std::string("_ZTS") + mangled).c_str()), nullptr);
    EXPECT_EQ(library.Symbol((std::string("_ZTV") + mangled).c_str()), nullptr);
  }
  // Internal functions, the logger accessor and the data manager's instance accessor, have to stay
  // hidden from hosts.
  EXPECT_EQ(library.Symbol("_ZN7Logging9GetLoggerEv"), nullptr);
  EXPECT_EQ(library.Symbol("_ZN8NcoaLink16CNcoaLinkDataMgr8InstanceEv"), nullptr);
}

}  // namespace
