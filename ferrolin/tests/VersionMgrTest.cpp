// The version manager through its exports, as a host uses it: versions,
// support and PostalOne acceptance, table managers, header versions, job
// files and the callbacks.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "library_host.h"
#include "table_fixtures.h"
#include "testing/standard_streams.h"
#include "testing/tempdir.h"
#include "versions_json.h"

namespace ferrolin {
namespace {

// Drives the version manager exports the way a host program does, handing them JSON version
// definitions and checking handles, returned texts, the last error and the files left on disk.
// Create writes the definitions into the test's temporary folder and keeps the resulting manager
// in mgr, which the tests share with VersionString and TearDown. Texts come back through a host
// callback into a HostString, so they are read with lib.Text. Table managers come from the
// setVersion calls, and are either removed by the test or left for the deletion of their version
// manager.
class VersionManager : public ::testing::Test {
 protected:
  void TearDown() override {
    // Runs before the members are destroyed, so the library is still loaded and the folder still
    // exists while the manager closes its tables. The null check covers tests that deleted mgr
    // themselves or expected creation to fail.
    if (mgr != nullptr) lib.VersionMgr_delete(&mgr);
  }
  FerrolinVersionMgr* Create(const std::string& json) {
    // Call this once per test: a second call would overwrite mgr and the first manager would never
    // be deleted. EXPECT is used because gtest's fatal ASSERT macros cannot stand in a function
    // that returns a value.
    mgr = lib.Create(test::WriteVersions(dir, json));
    EXPECT_NE(mgr, nullptr) << lib.LastError();
    return mgr;
  }
  std::string VersionString(int index) {
    return lib.Text([&](test::HostString* s) { lib.VersionMgr_getVersionString(mgr, index, s); });
  }
  // n versions of different major numbers, 10.1 upward, with one table.
  static std::string ManyVersions(int n) {
    std::string versions;
    for (int i = 0; i < n; ++i) {
      // The comma goes before every entry but the first, which keeps the array valid JSON. With n
      // = 15 the entries run from 10-1 (i = 0) to 24-1 (i = 14).
      versions += std::string(i ? "," : "") + R"({"version": ")" + std::to_string(10 + i) + R"(-1", "date": "2000-1-1"})";
    }
    // The single table matters: with no table defined, setVersion fails with "No tables in
    // external file!" and the support window could not be tested.
    return R"({"supportedPostalOneVersions": 3, "versions": [)" + versions + R"(],
               "tables": [{"version": "1-0", "table": "MDTSEG", "extension": "seg"}], "fields": []})";
  }

  test::Library lib;
  testkit::TempDir dir;
  FerrolinVersionMgr* mgr = nullptr;
};

TEST_F(VersionManager, WithoutDefinitionsNothingIsSupported) {
  // Nothing was written to this folder, yet creation succeeds. A missing definitions file only
  // shows up once a table manager is asked for, unlike a malformed one, which refuses the manager
  // itself.
  mgr = lib.Create(dir.Join("empty"));
  ASSERT_NE(mgr, nullptr);
  // Two kinds of null result are told apart here. A version that is too old gives null with an
  // empty last error, while a version that passes that check but has no tables gives null with a
  // message.
  EXPECT_EQ(lib.VersionMgr_setVersion(mgr, 0), nullptr);  // 5.1: older than 5.2
  EXPECT_EQ(lib.LastError(), "");
  EXPECT_EQ(lib.VersionMgr_setVersion(mgr, 1), nullptr);
  const std::string cause =
      "Table manager creation error: No tables in external file! (" + dir.Join("empty/versions.json") + ")";
  EXPECT_EQ(lib.LastError(), "Table manager set version 1 creation error: " + cause);
  EXPECT_EQ(lib.VersionMgr_setVersionChar(mgr, "24-1"), nullptr);
  EXPECT_EQ(lib.LastError(), "Table manager set version 2 creation error: " + cause);
  // No version is known, so none is accepted by PostalOne.
  EXPECT_FALSE(lib.VersionMgr_postalOneAllowedChar(mgr, "24-1"));
  EXPECT_FALSE(lib.VersionMgr_postalOneAllowed(mgr, 21));
  EXPECT_FALSE(lib.VersionMgr_versionSupportedChar(mgr, "24-1"));
  EXPECT_EQ(lib.VersionMgr_postalOneSupportedVersions(mgr), 0);
  // "xxx" is the answer for a table without a definition, so a caller gets a text and not a
  // failure.
  EXPECT_EQ(lib.Text([&](test::HostString* s) { lib.VersionMgr_getTableExtension(mgr, "MDTSEG", s); }), "xxx");
  // An index outside the version list falls back to the oldest supported version, which is 5.2
  // when no definitions exist.
  EXPECT_EQ(VersionString(99), "05-2");
}

TEST_F(VersionManager, BuiltInVersionsByIndex) {
  Create(test::kJobVersions);
  EXPECT_EQ(VersionString(0), "05-1");
  EXPECT_EQ(VersionString(14), "17-1");
  EXPECT_EQ(VersionString(21), "24-1");
  EXPECT_EQ(VersionString(-1), "05-2");

  // The -7 filler is no valid index, so any slot the call did not write can be recognised.
  std::vector<int32_t> indexes(30, -7);
  lib.VersionMgr_supportedVersions(mgr, indexes.data(), 3);
  // Indexes are written newest first, and a count of 3 must leave the fourth slot alone.
  EXPECT_EQ(std::vector<int32_t>(indexes.begin(), indexes.begin() + 4), (std::vector<int32_t>{21, 20, 19, -7}));
  indexes.assign(30, -7);
  lib.VersionMgr_supportedVersions(mgr, indexes.data(), 0);
  EXPECT_EQ(indexes[0], -7);
  // The count is a capacity, not a promise: with room for 30, the 22 indexes 21 down to 0 fill
  // slots 0 to 21 and slot 22 keeps its filler.
  lib.VersionMgr_supportedVersions(mgr, indexes.data(), 30);
  EXPECT_EQ(indexes[0], 21);
  EXPECT_EQ(indexes[21], 0);
  EXPECT_EQ(indexes[22], -7);
  // A null array with a positive count must be survived; there is no result to check.
  lib.VersionMgr_supportedVersions(mgr, nullptr, 5);
}

TEST_F(VersionManager, TheSupportWindowIsTheTenNewestVersions) {
  Create(ManyVersions(15));  // 10.1 to 24.1
  // The 11th newest (14.1) is the oldest a table manager is made for...
  FerrolinTableMgr* oldest = lib.VersionMgr_setVersionChar(mgr, "14-1");
  EXPECT_NE(oldest, nullptr) << lib.LastError();
  EXPECT_EQ(lib.VersionMgr_setVersionChar(mgr, "13-1"), nullptr);
  EXPECT_EQ(lib.LastError(), "");
  // The fallback for an unknown index follows the definitions: 14.1 here, where it is 5.2 without
  // any.
  EXPECT_EQ(VersionString(99), "14-1");
  // ...but only the ten newest are supported.
  EXPECT_FALSE(lib.VersionMgr_versionSupportedChar(mgr, "14-1"));
  EXPECT_TRUE(lib.VersionMgr_versionSupportedChar(mgr, "15-1"));
  EXPECT_TRUE(lib.VersionMgr_versionSupportedChar(mgr, "24-1"));
  EXPECT_FALSE(lib.VersionMgr_versionSupportedChar(mgr, "25-1"));
  // Version text that cannot be parsed counts as unsupported and also sets the last error. "24.x"
  // fails on a part that is no number, "24" because a major number alone is not enough.
  EXPECT_FALSE(lib.VersionMgr_versionSupportedChar(mgr, "24.x"));
  EXPECT_EQ(lib.LastError(), "non-numberic tokens in input string");
  EXPECT_FALSE(lib.VersionMgr_versionSupportedChar(mgr, "24"));
  EXPECT_EQ(lib.LastError(), "Invalid input string");
  lib.VersionMgr_removeTableMgr(mgr, oldest);
}

TEST_F(VersionManager, PostalOneAcceptsTheNewestDefinedVersions) {
  Create(ManyVersions(15));  // 3 accepted: 22.1, 23.1, 24.1
  EXPECT_TRUE(lib.VersionMgr_postalOneAllowedChar(mgr, "24-1"));
  EXPECT_TRUE(lib.VersionMgr_postalOneAllowedChar(mgr, "22.1.0.7"));
  EXPECT_FALSE(lib.VersionMgr_postalOneAllowedChar(mgr, "21-1"));
  EXPECT_TRUE(lib.VersionMgr_postalOneAllowed(mgr, 19));   // 22.1
  EXPECT_FALSE(lib.VersionMgr_postalOneAllowed(mgr, 18));  // 21.1
  EXPECT_EQ(lib.VersionMgr_postalOneSupportedVersions(mgr), 3);
  // Newer than every defined version: unknown, so not accepted.
  EXPECT_FALSE(lib.VersionMgr_postalOneAllowedChar(mgr, "25-1"));
  EXPECT_FALSE(lib.VersionMgr_postalOneAllowedChar(mgr, "not a version"));
  // The version object belongs to the test, which must delete it; the manager only looks at it
  // during the call.
  FerrolinVersion* version = lib.MDVersion_create2("23-1");
  EXPECT_TRUE(lib.VersionMgr_postalOneAllowed2(mgr, version));
  lib.MDVersion_delete(&version);
  EXPECT_FALSE(lib.VersionMgr_postalOneAllowed2(mgr, nullptr));
}

TEST_F(VersionManager, AVersionTakesItsNewestRevision) {
  Create(test::kJobVersions);
  FerrolinTableMgr* tables = lib.VersionMgr_setVersionChar(mgr, "24-1");
  ASSERT_NE(tables, nullptr);
  EXPECT_EQ(lib.TableMgr_getFieldLength(tables, "MDTSEG", "MDFSegNote"), 10);  // from 24.1.0.2
  EXPECT_EQ(lib.Text([&](test::HostString* s) { lib.TableMgr_tableVersion(tables, s); }), "24-1");
  FerrolinTableMgr* old = lib.VersionMgr_setVersion(mgr, 17);  // 19.1
  ASSERT_NE(old, nullptr);
  // A field that the version does not have yet gives a length of -1, so a caller must not use the
  // result as a size unchecked.
  EXPECT_EQ(lib.TableMgr_getFieldLength(old, "MDTSEG", "MDFSegNote"), -1);
  EXPECT_FALSE(lib.TableMgr_tableUsed(old, "MDTCPT"));
  FerrolinTableMgr* fallback = lib.VersionMgr_setVersion(mgr, 99);  // the oldest supported, 5.2
  ASSERT_NE(fallback, nullptr);
  EXPECT_FALSE(lib.TableMgr_tableUsed(fallback, "MDTSEG"));
  EXPECT_TRUE(lib.TableMgr_tableUsed(fallback, "MDTTXT"));
  lib.VersionMgr_removeTableMgr(mgr, tables);
  lib.VersionMgr_removeTableMgr(mgr, old);
  // fallback is left to VersionMgr_delete.
}

TEST_F(VersionManager, TableExtensionsIgnoreLetterCase) {
  Create(test::kJobVersions);
  auto extension = [&](const char* name) {
    return lib.Text([&](test::HostString* s) { lib.VersionMgr_getTableExtension(mgr, name, s); });
  };
  EXPECT_EQ(extension("MDTSEG"), "seg");
  EXPECT_EQ(extension("mdtcpt"), "cpt");
  EXPECT_EQ(extension("MDTEPD"), "xxx");
}

TEST_F(VersionManager, RemovesATableManagerOfAnotherManager) {
  Create(test::kJobVersions);
  FerrolinVersionMgr* other = lib.Create(test::WriteVersions(dir, test::kJobVersions, "other"));
  FerrolinTableMgr* tables = lib.VersionMgr_setVersionChar(other, "21-1");
  ASSERT_NE(tables, nullptr);
  lib.VersionMgr_removeTableMgr(mgr, tables);  // destroyed although mgr never listed it
  lib.VersionMgr_removeTableMgr(mgr, nullptr);
  // The removal through mgr has to reach the list kept by other as well. If other still held the
  // pointer, this deletion would free the same table manager twice.
  lib.VersionMgr_delete(&other);  // must not destroy it a second time
  EXPECT_EQ(other, nullptr);
}

// Closing the version manager writes what its table managers still hold.
TEST_F(VersionManager, DeletingTheManagerClosesItsTables) {
  Create(test::kJobVersions);
  FerrolinTableMgr* tables = lib.VersionMgr_setVersionChar(mgr, "21-1");
  lib.TableMgr_setPaths(tables, dir.Join("JOB1").c_str());
  lib.TableMgr_openTable(tables, "MDTSEG", 0x100);
  // Each value carries a text and a number, and the field's type decides which is used. The number
  // 1.5 ends up as "0000150": two implied decimals, padded with zeros to seven characters.
  const FieldValue values[] = {{"S1", 0}, {"", 1.5}, {"", 0}};
  EXPECT_EQ(lib.TableMgr_writeTableRecord(tables, "MDTSEG", values), 0);
  // The file is read only after this call, since the record may be held back until the table is
  // closed. Deleting also sets mgr to null, so TearDown does not delete it again.
  lib.VersionMgr_delete(&mgr);
  EXPECT_EQ(testkit::ReadFile(dir.Join("JOB1.seg")), test::Record({{"S1", 4}, {"0000150", 7}, {"", 8}}));
}

TEST_F(VersionManager, ReadsTheVersionOfAHeaderFile) {
  // The header is read with the layout of the oldest supported version.
  Create(R"({"tables": [{"version": "5-2", "table": "MDTHDR", "extension": "hdr"}],
             "fields": [{"version": "5-2", "table": "MDTHDR", "field": "MDFHdrJobID", "type": "A", "length": 8},
                        {"version": "5-2", "table": "MDTHDR", "field": "MDFHdrIDEAVersion", "length": 5,
                         "after": "MDFHdrJobID"}]})");
  // The job id fills characters 1 to 8 and the version the next five, so "24-1" is stored, and
  // later returned, with one trailing space.
  dir.WriteFile("v1.2/JOB1.hdr", test::Record({{"JOB", 8}, {"24-1", 5}}));
  // The table name is passed in lower case on purpose, as it must match MDTHDR regardless of case.
  auto read = [&](const std::string& path) {
    return lib.Text([&](test::HostString* s) { lib.VersionMgr_readHeaderTableVersion(mgr, "mdthdr", path.c_str(), s); });
  };
  EXPECT_EQ(read(dir.Join("v1.2/JOB1")), "24-1 ");      // a dot in a folder is no extension
  EXPECT_EQ(read(dir.Join("v1.2/JOB1.xyz")), "24-1 ");  // the file's own extension is replaced
  EXPECT_EQ(lib.LastError(), "");
  // A newer version's header holds more fields: its records are longer than
  // the oldest layout, whose fields lead them.
  dir.WriteFile("v1.2/JOB4.hdr", test::Record({{"JOB", 8}, {"23-1", 5}, {"000030", 6}, {"O", 1}}));
  EXPECT_EQ(read(dir.Join("v1.2/JOB4")), "23-1 ");
  EXPECT_EQ(lib.LastError(), "");
  // A missing file and an empty one both give an empty text, so only the last error tells them
  // apart.
  EXPECT_EQ(read(dir.Join("v1.2/JOB2.hdr")), "");
  EXPECT_NE(lib.LastError().find("JOB2.hdr"), std::string::npos) << lib.LastError();
  dir.WriteFile("v1.2/JOB3.hdr", "");
  EXPECT_EQ(read(dir.Join("v1.2/JOB3")), "");
  EXPECT_NE(lib.LastError().find("holds no header version"), std::string::npos) << lib.LastError();
  // A table the definitions do not have: an empty text.
  test::FakeHost::Log().clear();
  // The text starts out filled so that an empty result proves the callback was called with "",
  // which the "set:" log entry confirms.
  test::HostString text{"unchanged"};
  lib.VersionMgr_readHeaderTableVersion(mgr, "MDTEPD", dir.Join("v1.2/JOB1").c_str(), &text);
  EXPECT_EQ(text.text, "");
  EXPECT_EQ(test::FakeHost::Log(), (std::vector<std::string>{"set:"}));
}

TEST_F(VersionManager, DeletesTheFilesOfAJob) {
  Create(test::kJobVersions);
  // JOB1.CPT checks that extensions match in any letter case. JOB1.other must stay because no
  // table has that extension, and JOB2.seg because it belongs to another job.
  for (const char* name : {"JOB1.hdr", "JOB1.seg", "JOB1.CPT", "JOB1.txt", "JOB1.other", "JOB2.seg"}) {
    dir.WriteFile(std::string("job/") + name, "x");
  }
  lib.VersionMgr_deleteExistingTables(mgr, dir.Join("job/JOB1").c_str());
  EXPECT_EQ(lib.LastError(), "");
  EXPECT_EQ(testkit::ListDir(dir.Join("job")), (std::vector<std::string>{"JOB1.other", "JOB2.seg"}));

  // Writing a file below JOB3.seg makes that name a folder with content, which a plain file
  // removal cannot delete. The call then stops at this first failure, so JOB3.txt is never
  // reached.
  dir.WriteFile("job/JOB3.seg/keep", "x");  // a file that cannot be removed
  dir.WriteFile("job/JOB3.txt", "x");
  lib.VersionMgr_deleteExistingTables(mgr, dir.Join("job/JOB3").c_str());
  EXPECT_NE(lib.LastError().find("JOB3.seg"), std::string::npos) << lib.LastError();
  EXPECT_TRUE(testkit::FileExists(dir.Join("job/JOB3.txt")));  // later in name order: kept
}

TEST_F(VersionManager, CallbacksOfTheLatestManagerServeEveryExport) {
  Create(test::kJobVersions);
  // A lambda converts to a plain function pointer only if it captures nothing, so the list it
  // fills has to be static. It is cleared because a static keeps its content when the test is
  // repeated in one process.
  static std::vector<std::string> second;
  second.clear();
  auto set = +[](const char* text, void*) -> int32_t {
    second.push_back(text);
    return 0;
  };
  FerrolinVersionMgr* other = lib.VersionMgr_create(false, set, nullptr, nullptr);
  ASSERT_NE(other, nullptr);
  test::FakeHost::Log().clear();
  test::HostString text;
  // The callbacks are shared by the whole library, not kept per manager: creating other replaced
  // them, so a call on mgr now reports to the second list and the fake host's log stays empty.
  lib.VersionMgr_getVersionString(mgr, 21, &text);  // through the first manager
  EXPECT_EQ(second, (std::vector<std::string>{"24-1"}));
  EXPECT_TRUE(test::FakeHost::Log().empty());
  lib.VersionMgr_delete(&other);
  FerrolinDate* date = lib.Date_create2("2024-1-5");
  // Deleting other does not bring the earlier callback back. A host must therefore keep its
  // callback callable for as long as it uses any export, even one that needs no manager.
  lib.Date_toString(date, &text);  // the callback outlives its manager
  EXPECT_EQ(second.back(), "2024-1-5");
  lib.Date_delete(&date);
}

TEST_F(VersionManager, GetStringCallbackReadsHostStrings) {
  Create(test::kJobVersions);
  test::HostString source{"17.1.0.1"};
  // The export receives the host's own string object, whose text it can only obtain through the
  // get callback; the log shows exactly one such call.
  FerrolinVersion* version = lib.Version_create3(&source);
  ASSERT_NE(version, nullptr);
  EXPECT_EQ(test::FakeHost::Log(), (std::vector<std::string>{"get"}));
  lib.Version_delete(&version);
}

TEST_F(VersionManager, AMalformedFileCreatesNoManager) {
  // This uses lib.Create directly because the fixture's Create expects a manager. mgr stays null
  // and TearDown has nothing to delete.
  EXPECT_EQ(lib.Create(test::WriteVersions(dir, R"({"fields": [{"version": "x"}]})")), nullptr);
  // The refusal names the file.
  const std::string file = " (" + dir.Join("defs/versions.json") + ")";
  EXPECT_EQ(lib.LastError(), "Invalid data in input string" + file);
  // The refusal reaches the caller through the last error alone.
  testkit::StandardStreamsCapture streams;
  EXPECT_EQ(lib.Create(test::WriteVersions(dir, "{,}")), nullptr);
  // The capture ends before the checks, so that gtest's own failure messages reach the real
  // output.
  const testkit::StandardStreamsCapture::Caught caught = streams.Finish();
  EXPECT_EQ(caught.output, "");
  EXPECT_EQ(caught.error, "");
  EXPECT_EQ(lib.LastError(), "Problem reading Versions file!" + file);
}

// Without a folder the definitions are looked for beside the executable
// (the example host's test runs it from a folder of its own).
TEST_F(VersionManager, DefaultsToTheExecutablesFolder) {
  // The fixture's Create always passes a folder, so the export is called directly. The result is
  // kept in mgr for TearDown to delete.
  mgr = lib.VersionMgr_create(false, &test::FakeHost::SetString, nullptr, nullptr);
  ASSERT_NE(mgr, nullptr);
  EXPECT_EQ(lib.VersionMgr_postalOneSupportedVersions(mgr), 0);  // no versions.json beside the test
}

TEST_F(VersionManager, NullHandlesAreFailures) {
  EXPECT_EQ(lib.VersionMgr_setVersion(nullptr, 1), nullptr);
  EXPECT_NE(lib.LastError(), "");
  EXPECT_FALSE(lib.VersionMgr_versionSupportedChar(nullptr, "24-1"));
  EXPECT_EQ(lib.VersionMgr_postalOneSupportedVersions(nullptr), 0);
  // Both a null argument and a pointer to a null handle are accepted as nothing to delete, and
  // leave the last error empty.
  lib.VersionMgr_delete(nullptr);
  FerrolinVersionMgr* none = nullptr;
  lib.VersionMgr_delete(&none);
  EXPECT_EQ(lib.LastError(), "");
}

}  // namespace
}  // namespace ferrolin
