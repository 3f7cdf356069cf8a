// The exported object: creation from a settings object, loading and
// unloading, busy data managers, and the codes that stand for exceptions.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "Moravex.h"
#include "MoravexTestSupport.h"
#include "generalcode/ConfigAccess.h"
#include "ncoalinkserver/NcoaLinkDataMgr.h"
#include "platform/errors.h"
#include "platform/libexception.h"
#include "testing/lock_holder.h"

namespace {

using LockHolder = testkit::LockHolderThread<NcoaLink::CNcoaTryLock>;

// The default key is ZIP Code 98121 with add-on 1234; a test that must tell two data folders apart
// gives the second another key.
testkit::NcoaDataSet OneRecordSet(std::uint32_t key = 981211234) {
  testkit::NcoaDetailRecord r;
  r.key = key;
  r.recordType = 'S';
  r.streetName = "PINE";
  testkit::NcoaDataSet set;
  set.records = testkit::NcoaRecordsFrom({r});
  return set;
}

std::string ConfigText(const char* section, const char* key) {
  platform::CString out;
  Configuration::ReadConfigString(section, key, "<none>", out, "");
  return out.str();
}

class MoravexObjectTest : public ::testing::Test {
 protected:
  std::uint32_t Count(IMoravex& moravex, const char* key) {
    std::unique_ptr<IKvReverse9List> list;
    // 999 stands for a failed call, which keeps it apart from a lookup that succeeds without
    // records and counts 0.
    if (moravex.GetReverse9List(key, list) != 0) return 999;
    return list->GetCount();
  }
  // Made anew for each test; as a member it outlives the objects a test body creates.
  moravextest::MoravexFixture fixture;
};

TEST_F(MoravexObjectTest, CreationNeedsAUsableSettingsObject) {
  EXPECT_EQ(CreateMoravex(nullptr), nullptr);
  std::unique_ptr<ITolvaneSettings> wrongType(CreateTolvaneSettings());
  ASSERT_TRUE(wrongType->SetIntProperty(7322, 1));  // the JSON flag is read as a bool
  EXPECT_EQ(CreateMoravex(wrongType.get()), nullptr);
  // The constructor reads all its settings before it builds the configuration, so a refused object
  // leaves none behind.
  EXPECT_EQ(Configuration::GetJsonConfiguration(), nullptr);
}

// Sets no product name and no log level: the constructor puts "Moravex" for an empty name, while
// the level goes on to the configuration as read.
TEST_F(MoravexObjectTest, JsonStartUpStoresTheProductAndThePaths) {
  const std::string paths = fixture.data.path() + "\t/second folder";
  std::unique_ptr<ITolvaneSettings> settings(CreateTolvaneSettings());
  settings->SetStringProperty(7294, paths.c_str());
  settings->SetStringProperty(7323, fixture.logs.path().c_str());
  settings->SetBoolProperty(7322, true);
  std::unique_ptr<IMoravex> moravex(CreateMoravex(settings.get()));
  ASSERT_NE(moravex, nullptr);
  EXPECT_EQ(ConfigText("ProductConfig", "ProductName"), "Moravex");
  EXPECT_EQ(ConfigText("DataFilePaths", "Default"), paths);
  EXPECT_EQ(ConfigText("Logging", "LogDirectory"), fixture.logs.path());
  EXPECT_EQ(ConfigText("Logging", "LogLevel"), "FATAL");
}

TEST_F(MoravexObjectTest, LoadLookUpUnloadAndLoadAgain) {
  fixture.Write(OneRecordSet());
  auto moravex = fixture.Create();
  ASSERT_NE(moravex, nullptr);
  // The object is not counted yet, so this takes nothing off the count and still answers 0.
  EXPECT_EQ(moravex->UnloadDataTables(), 0);
  std::unique_ptr<IKvReverse9List> list;
  EXPECT_EQ(moravex->GetReverse9List("981211234", list), platform::E_FAIL);  // nothing loaded: nothing read
  EXPECT_EQ(list, nullptr);
  ASSERT_EQ(moravex->LoadDataTables(), 0);
  EXPECT_EQ(Count(*moravex, "981211234"), 1u);
  // A second load does not count the object again, which is why one unload below is enough.
  ASSERT_EQ(moravex->LoadDataTables(), 0);
  EXPECT_EQ(Count(*moravex, "981211234"), 1u);
  EXPECT_EQ(moravex->UnloadDataTables(), 0);
  EXPECT_EQ(Count(*moravex, "981211234"), 999u);
  auto second = fixture.Create();
  ASSERT_EQ(second->LoadDataTables(), 0);
  EXPECT_EQ(Count(*second, "981211234"), 1u);
}

// The two folders hold different keys, so the counts show which folder the second object's load
// read. Both ways of letting go, unloading and destruction, must close the manager's tables.
TEST_F(MoravexObjectTest, OnceTheLastObjectLetsGoTheNextLoadReadsItsOwnFolder) {
  fixture.Write(OneRecordSet());
  testkit::TempDir other;
  testkit::WriteNcoaDataSet(other.path(), OneRecordSet(981219999));
  for (const bool destroyed : {false, true}) {
    SCOPED_TRACE(destroyed ? "destroyed" : "unloaded");
    auto first = fixture.Create();
    ASSERT_EQ(first->LoadDataTables(), 0);
    if (destroyed) {
      first.reset();
    } else {
      EXPECT_EQ(first->UnloadDataTables(), 0);
    }
    auto second = fixture.CreateOn(other);
    ASSERT_EQ(second->LoadDataTables(), 0);
    EXPECT_EQ(Count(*second, "981219999"), 1u);
    EXPECT_EQ(Count(*second, "981211234"), 0u);
  }
  // The second object goes at the end of each round, so no user is left.
  EXPECT_FALSE(NcoaLink::CNcoaLinkDataMgr::Instance().IsLoaded());
}

// Two objects are counted while other is loaded; letting it go brings the count from 2 to 1, and
// only 0 closes the tables.
TEST_F(MoravexObjectTest, AnObjectThatLetsGoLeavesTheTablesOfAnotherInUse) {
  fixture.Write(OneRecordSet());
  auto holder = fixture.Create();
  ASSERT_EQ(holder->LoadDataTables(), 0);
  for (const bool destroyed : {false, true}) {
    auto other = fixture.Create();
    ASSERT_EQ(other->LoadDataTables(), 0);
    if (destroyed) {
      other.reset();
    } else {
      EXPECT_EQ(other->UnloadDataTables(), 0);
    }
    EXPECT_TRUE(NcoaLink::CNcoaLinkDataMgr::Instance().IsLoaded());
    EXPECT_EQ(Count(*holder, "981211234"), 1u) << destroyed;
  }
}

TEST_F(MoravexObjectTest, AMissingDataFileFailsTheLoad) {
  fixture.Write(OneRecordSet());
  std::filesystem::remove(fixture.data.Join("NAM.DAT"));
  auto moravex = fixture.Create();
  EXPECT_EQ(moravex->LoadDataTables(), platform::E_FAIL);
  // The failed load left the object without tables, so the lookup is refused rather than finding
  // nothing.
  EXPECT_EQ(Count(*moravex, "981211234"), 999u);
}

// The same busy lock gives two codes: E_FAIL when the files are still to be loaded, the value
// thrown by the getters when they are loaded already.
TEST_F(MoravexObjectTest, ABusyDataManagerFailsTheCallAndKeepsTheTables) {
  fixture.Write(OneRecordSet());
  auto moravex = fixture.Create();
  NcoaLink::CNcoaLinkDataMgr& manager = NcoaLink::CNcoaLinkDataMgr::Instance();
  {
    // A second thread loading: this load gives up at once.
    LockHolder other(manager.Lock());
    // Unless the other thread really holds the lock, the load below would not meet a busy manager.
    ASSERT_TRUE(other.Taken());
    EXPECT_EQ(moravex->LoadDataTables(), platform::E_FAIL);
    EXPECT_FALSE(manager.IsLoaded());
  }
  ASSERT_EQ(moravex->LoadDataTables(), 0);
  {
    // Loaded already: the table getters find the lock busy and throw.
    LockHolder other(manager.Lock());
    EXPECT_EQ(moravex->LoadDataTables(), static_cast<int>(0x80040400L));
    // The getters throw before lookup_ is given new tables, so the former ones still answer, even
    // with the lock held elsewhere.
    EXPECT_EQ(Count(*moravex, "981211234"), 1u);
  }
  EXPECT_EQ(Count(*moravex, "981211234"), 1u);
}

TEST_F(MoravexObjectTest, AnExceptionWhileLoadingBecomesItsCode) {
  fixture.Write(OneRecordSet());
  testkit::ProductHeader header;
  header.firstDate = "20241301";  // month 13: the date check raises the class library's exception
  fixture.data.WriteFile("DVDHDR01.DAT", testkit::WriteProductHeader(header));
  auto moravex = fixture.Create();
  EXPECT_EQ(moravex->LoadDataTables(), platform::E_FAIL);
  EXPECT_FALSE(NcoaLink::CNcoaLinkDataMgr::Instance().IsLoaded());
  std::string log;
  for (const auto& name : testkit::ListDir(fixture.logs.path())) log += testkit::ReadFile(fixture.logs.Join(name));
  EXPECT_NE(log.find("FATAL: Moravex.cpp"), std::string::npos) << log;
  // The operation name passed to CodeOfCurrentException and its " failed: " make up this text.
  EXPECT_NE(log.find("Loading the data tables failed: "), std::string::npos) << log;
  // The lock was let go: a good header loads.
  fixture.data.WriteFile("DVDHDR01.DAT", testkit::WriteProductHeader({}));
  // The same object loads here: the failed load took it off the table users, and this one counts
  // it again.
  EXPECT_EQ(moravex->LoadDataTables(), 0);
  EXPECT_EQ(Count(*moravex, "981211234"), 1u);
}

TEST_F(MoravexObjectTest, IniStartUpReadsOneSettingsFileWhateverItsLetterCase) {
  fixture.Write(OneRecordSet());
  fixture.system.root().WriteFile("windows/BRISVALE.INI",
                                  testkit::WriteIniFile({
                                      {"DataFilePaths", {{"Default", fixture.data.path()}}},
                                      {"Logging", {{"LogDirectory", fixture.logs.path()}, {"LogLevel", "INFO"}}},
                                  }));
  auto moravex = fixture.Create(false);
  ASSERT_NE(moravex, nullptr);
  // No JSON configuration exists, so the data path used below cannot have come from one.
  EXPECT_EQ(Configuration::GetJsonConfiguration(), nullptr);
  ASSERT_EQ(moravex->LoadDataTables(), 0);
  EXPECT_EQ(Count(*moravex, "981211234"), 1u);
  // The logger read "brisvale.ini": its lines went to the folder named there.
  std::string log;
  for (const auto& name : testkit::ListDir(fixture.logs.path())) log += testkit::ReadFile(fixture.logs.Join(name));
  EXPECT_NE(log.find("Loading data files."), std::string::npos) << log;
}

TEST(MoravexExceptionCodeTest, EachKindOfExceptionGivesItsCode) {
  auto codeOf = [](auto raise) {
    try {
      raise();
    } catch (...) {
      // Called from within the handler, as the function rethrows the exception being handled.
      return MoravexLib::CodeOfCurrentException("test");
    }
    return 0;
  };
  // The error's own code, 0x12345, is returned and not its type, 8.
  EXPECT_EQ(codeOf([] { throw ErrorHandling::CGenericError::CGenericErrorWithTextAndCode(8, "bad", 0x12345); }),
            0x12345);
  EXPECT_EQ(codeOf([] { throw 0x80040400L; }), static_cast<int>(0x80040400L));
  // Thrown as a pointer to the base class, so the result is reached only through the dynamic_cast
  // in CodeOfCurrentException, which also deletes the object.
  EXPECT_EQ(codeOf([] {
              throw static_cast<platform::CLibException*>(new platform::CLibResultException(platform::E_INVALIDARG));
            }),
            platform::E_INVALIDARG);
  EXPECT_EQ(codeOf([] { throw std::runtime_error("x"); }), platform::E_FAIL);
  // An int does not match the handler for long and ends in the last one.
  EXPECT_EQ(codeOf([] { throw 3; }), platform::E_FAIL);
}

}  // namespace
