// Loading the data files: settings, the two version headers, the tables
// validated in the listed and the full mode, and the choice of the move
// table form.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "FreshDataManager.h"
#include "ncoalinkserver/NcoaLinkDataMgr.h"
#include "platform/errors.h"
#include "testing/environment.h"
#include "testing/fresh_configuration.h"
#include "testing/lock_holder.h"
#include "testing/ncoalink_files.h"
#include "testing/tempdir.h"

namespace {

using NcoaLink::CNcoaLinkDataMgr;
using platform::CString;

// A folder as the loader keeps it: slashes turned into backslashes.
std::string WindowsForm(std::string path) {
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

class NcoaLinkDataLoadingTest : public ::testing::Test {
 protected:
  // BRISVALE.INI naming the data folder, with more entries of the section
  // "Paths" and of "InMemory".
  void WriteSettings(const std::string& defaultFolder,
                     const std::vector<std::pair<std::string, std::string>>& inMemory = {}) {
    // The blanks around "Paths" are deliberate: the loader must trim the value before it uses it
    // as a section name.
    system.root().WriteFile("windows/BRISVALE.INI", testkit::WriteIniFile({{"Settings", {{"ActivePath", "  Paths "}}},
                                                                           {"Paths", {{"Default", defaultFolder}}},
                                                                           {"InMemory", inMemory}}));
  }

  // A listed data set: the two headers and the tables of a lookup.
  void WriteListedSet() {
    testkit::NcoaDetailRecord r;
    r.key = 981211234;
    r.streetName = "ELM";
    testkit::NcoaDataSet set;
    set.records = testkit::NcoaRecordsFrom({r});
    testkit::WriteNcoaDataSet(data.path(), set);
    WriteSettings(data.path());
  }

  // Members are destroyed in reverse order, so the manager closes its tables while the data
  // folder, the log capture and the isolated system still exist.
  testkit::FreshConfiguration fresh;  // so that the logger writes to the capture
  testkit::IsolatedSystem system;
  testkit::TempDir data;
  testkit::LogCapture log{"TRACE"};
  ncoalinktest::FreshDataManager freshManager;
  CNcoaLinkDataMgr& mgr = CNcoaLinkDataMgr::Instance();
};

// With no settings file the section name, the folder and the in-memory switches take their
// built-in values. The load then fails on the version header, which is reported once with the full
// path it tried.
TEST_F(NcoaLinkDataLoadingTest, WithoutSettingsTheDefaultsAreUsed) {
  const ErrorHandling::CGenericError result = mgr.LoadDataFiles(true);
  EXPECT_TRUE(result.IsError());
  EXPECT_EQ(mgr.ActivePath(), "DataFilePaths");
  EXPECT_EQ(mgr.DataDirectory(), "C:\\");
  EXPECT_FALSE(mgr.moveHashTablesInMemory || mgr.flatDataTableInMemory || mgr.hintTableInMemory);
  EXPECT_EQ(log.LinesWith("Unable to load the data file version information from \"C:\\DVDHDR01.DAT\"").size(), 1u)
      << log.Text();
  EXPECT_FALSE(mgr.IsLoaded());
}

// The value is trimmed, given a backslash unless it already ends in one, and only then are its
// slashes turned. That order shows in "D:/ncoa/", which ends in a slash, gets a backslash as well
// and comes out with two. An empty value becomes a single backslash.
TEST_F(NcoaLinkDataLoadingTest, TheDefaultFolderIsTrimmedEndedAndTurned) {
  const struct {
    const char* value;
    const char* directory;
  } cases[] = {
      {"  D:/ncoa/data ", "D:\\ncoa\\data\\"}, {"D:/ncoa/", "D:\\ncoa\\\\"}, {"", "\\"}, {"E:\\x\\", "E:\\x\\"}};
  for (const auto& c : cases) {
    // A value of "2" switches a table on just as "1" does, "0" leaves it off, and a table without
    // an entry, such as DataTable2, stays off.
    WriteSettings(c.value, {{"MoveHashTables", "2"}, {"DataTable3", "1"}, {"HintTable", "0"}});
    EXPECT_TRUE(mgr.LoadDataFiles(true).IsError());  // no headers there
    EXPECT_EQ(mgr.ActivePath(), "Paths");
    EXPECT_EQ(mgr.DataDirectory(), c.directory) << c.value;
  }
  EXPECT_TRUE(mgr.moveHashTablesInMemory);
  EXPECT_TRUE(mgr.dataTableInMemory[3]);
  EXPECT_FALSE(mgr.dataTableInMemory[2]);
  EXPECT_FALSE(mgr.hintTableInMemory);
  // The load stopped at the missing headers, before any table was built.
  EXPECT_EQ(mgr.RegisteredCount(), 0u);
}

TEST_F(NcoaLinkDataLoadingTest, AListedLoadValidatesTheLookupTablesOnce) {
  WriteListedSet();
  const ErrorHandling::CGenericError result = mgr.LoadDataFiles(true);
  EXPECT_FALSE(result.IsError()) << result.message;
  EXPECT_TRUE(mgr.IsLoaded());
  EXPECT_EQ(mgr.dataFileVersionInfo.productNumber, 1);
  EXPECT_EQ(mgr.RegisteredCount(), 7u);  // the flat tables; the reverse-nine table is never registered
  // The settings change between the two loads, so a second load that read them again would show
  // another folder.
  WriteSettings("D:\\elsewhere");
  EXPECT_FALSE(mgr.LoadDataFiles(true).IsError());
  EXPECT_EQ(mgr.DataDirectory(), WindowsForm(data.path()) + "\\");  // settings not read again
  EXPECT_EQ(log.LinesWith("The data files are already loaded.").size(), 1u);
  mgr.CloseTables();
  // Closing the tables also takes back the loaded state, so the next load starts from the
  // beginning.
  EXPECT_FALSE(mgr.IsLoaded());
}

// The daily delete header does not hold up the tables: all seven are registered although it is
// missing. The result is still an error and the manager does not count as loaded, so the next call
// does the whole work again instead of returning early.
TEST_F(NcoaLinkDataLoadingTest, AMissingDailyDeleteHeaderIsReportedAfterTheTables) {
  WriteListedSet();
  std::filesystem::remove(data.Join("DHDR.TXT"));
  const ErrorHandling::CGenericError result = mgr.LoadDataFiles(true);
  EXPECT_TRUE(result.IsError());
  EXPECT_EQ(mgr.RegisteredCount(), 7u);
  EXPECT_FALSE(mgr.IsLoaded());
  const auto reported = log.LinesWith("Unable to load the daily delete file version information");
  ASSERT_EQ(reported.size(), 1u) << log.Text();
  EXPECT_NE(reported[0].find("  WARN: "), std::string::npos);
  EXPECT_TRUE(mgr.LoadDataFiles(true).IsError());  // everything again
  EXPECT_EQ(log.LinesWith("Loading data files.").size(), 2u);
}

// Validation stops at the first table that fails. The message nests the causes, from the
// validation to the table to the file, and names the path with backslashes.
TEST_F(NcoaLinkDataLoadingTest, ATableThatDoesNotBuildStopsTheValidation) {
  WriteListedSet();
  std::filesystem::remove(data.Join("LLN.DAT"));
  const ErrorHandling::CGenericError result = mgr.LoadDataFiles(true);
  EXPECT_EQ(result.type, 7);
  EXPECT_EQ(result.code, static_cast<std::int32_t>(platform::E_FAIL));
  EXPECT_EQ(result.message,
            "An error occurred validating data files. Table LastLineTable failed to load properly. "
            "Failed to load the LastLineTable table: Unable to open the file " +
                WindowsForm(data.path()) + "\\LLN.DAT: error file does not exist (error 80004005).");
  EXPECT_EQ(mgr.RegisteredCount(), 2u);  // CarrierIDTable and DescriptorTable only
  EXPECT_EQ(log.LinesWith("Failed to validate the LastLineTable data file.").size(), 1u);
  // This table comes later in the order, so it must not have been tried at all.
  EXPECT_TRUE(log.LinesWith("StreetNameTable").empty());
  EXPECT_FALSE(mgr.IsLoaded());
}

TEST_F(NcoaLinkDataLoadingTest, ASecondLoaderGetsTheBusyErrorAtOnce) {
  WriteListedSet();
  {
    // The lock is held by another thread for the length of this block. LoadDataFiles does not wait
    // for it but returns an error of type 11 with no text.
    testkit::LockHolderThread<NcoaLink::CNcoaTryLock> other(mgr.Lock());
    const ErrorHandling::CGenericError result = mgr.LoadDataFiles(true);
    EXPECT_EQ(result.type, 11);
    EXPECT_EQ(result.code, static_cast<std::int32_t>(platform::E_FAIL));
    EXPECT_EQ(result.message, "");
    // Still empty, which shows that the settings are read only once the lock is held.
    EXPECT_EQ(mgr.ActivePath(), "");
  }
  // The holder has gone with the block, and the refused call left nothing behind that would stop
  // this one.
  EXPECT_FALSE(mgr.LoadDataFiles(true).IsError());
}

// The move tables are loaded first, and the flat form is chosen because its files are there. The
// tables from identifier 11 on follow, and the first of them, the business list, has no file in
// this set and ends the load. Table 0 stays registered despite that error.
TEST_F(NcoaLinkDataLoadingTest, AFullLoadTakesTheMoveTablesThenEveryTableFromEleven) {
  WriteListedSet();
  testkit::WriteSegmentSeries(data, "CLK.FLT.%d", {{0x80, 0x01}});
  data.WriteFile("CONTENTS.LST", testkit::WriteNcoaLineFile({{"98X"}}));  // the context of 98121
  const ErrorHandling::CGenericError result = mgr.LoadDataFiles(false);
  EXPECT_EQ(result.type, 7);
  EXPECT_NE(result.message.find("Table BusinessListTable failed to load properly."), std::string::npos);
  EXPECT_EQ(log.LinesWith("Using the flat move table.").size(), 1u) << log.Text();
  EXPECT_TRUE(log.LinesWith("Using the hashed move table.").empty());
  EXPECT_TRUE(mgr.FindTable(0, -1));
}

// Identifiers 11 to 39 make the 29 tables. The listed set supplies some of their files, and the
// ones written here complete it.
TEST_F(NcoaLinkDataLoadingTest, AFullLoadOfACompleteSetValidatesTwentyNineTables) {
  using Rows = std::vector<std::vector<std::string>>;
  WriteListedSet();
  testkit::WriteSegmentSeries(data, "CLK.FLT.%d", {{0x80, 0x01}});
  data.WriteFile("CONTENTS.LST", testkit::WriteNcoaLineFile({{"98X"}}));
  data.WriteFile("BUSINESS.LST", testkit::WriteKeyedNameRecords({{1, "ACME"}}));
  data.WriteFile("CLK.HSB", std::string("\x01", 1));
  data.WriteFile("DPH.HSA", std::string("\x02", 1));
  data.WriteFile("GENDER.TXT", testkit::WriteGenderFile({{"ANN", 'F'}}));
  data.WriteFile("HINT.DAT", testkit::WriteHintFile({"AB"}));
  data.WriteFile("LCD", testkit::WriteLcdRecords({{12, 3}}));
  data.WriteFile("leftrite.txt", testkit::WriteLeftRightRecords({{"000000007", 'R'}}));
  data.WriteFile("NICK.DAT", testkit::WriteBlankPaddedRecords({15, 15}, Rows{{"BOB", "ROBERT"}}));
  // The records are 15 + 1 and 20 + 1 bytes long, with the line feed as the last byte.
  data.WriteFile("NONOF.LST", testkit::WriteBlankPaddedRecords({15, 1}, Rows{{"SMITH", "\n"}}));
  data.WriteFile("NONOL.LST", testkit::WriteBlankPaddedRecords({20, 1}, Rows{{"GARCIA", "\n"}}));
  // The one-byte middle field fills the gap that the 31-byte and 41-byte layouts skip; its letter
  // must not turn up in a key or a value.
  data.WriteFile("NORMALF.DAT", testkit::WriteBlankPaddedRecords({15, 1, 15}, Rows{{"KATE", "X", "KATHERINE"}}));
  data.WriteFile("NORMALL.DAT", testkit::WriteBlankPaddedRecords({20, 1, 20}, Rows{{"ANN", "Z", "ANNE"}}));
  data.WriteFile("X11", testkit::WriteAlternateElevenRecords({{"12345678901", "98765432109"}}));
  data.WriteFile("ZIP.LST", testkit::WriteNcoaLineFile({{"98121"}}));
  data.WriteFile("DailyDel.Dat", testkit::WriteDailyDeleteRecords({{{1, 2, 3, 4, 5, 6, 7, 8}, 1}}));
  const ErrorHandling::CGenericError result = mgr.LoadDataFiles(false);
  EXPECT_FALSE(result.IsError()) << result.message;
  EXPECT_TRUE(mgr.IsLoaded());
  EXPECT_EQ(log.LinesWith("Failed to validate").size(), 0u) << log.Text();
  // Every table from 11 to 39 was built by the validation; the rules (10)
  // never. The ZIP Code index was built once before, for the move tables'
  // context.
  for (std::int32_t id = 11; id <= 39; ++id) {
    const std::size_t builds = id == 14 ? 2u : 1u;
    EXPECT_EQ(log.LinesWith("successfully loaded the " + mgr.TableName(id).str() + " table.").size(), builds) << id;
  }
  EXPECT_TRUE(log.LinesWith("RulesTable").empty());
  // Shared tables stay registered; the state-dependent ones (business
  // names, reverse nine, daily delete) were closed again.
  EXPECT_TRUE(mgr.FindTable(0, -1));
  EXPECT_TRUE(mgr.FindTable(35, -1));
  EXPECT_FALSE(mgr.FindTable(11, -1));
  EXPECT_FALSE(mgr.FindTable(31, -1));
  EXPECT_FALSE(mgr.FindTable(38, -1));
}

TEST_F(NcoaLinkDataLoadingTest, WithoutFlatFilesEveryHashedTableIsTried) {
  // The settings are handed over directly instead of through the loader, so the closing backslash
  // has to be added here.
  mgr.SetDataSettings("Paths", CString(data.path()) + "\\");
  // Turned off because the files below are written without the "ANK." prefix.
  mgr.ankSupport = false;
  for (const char* name :
       {"CLK.C.HS1", "CLK.C.HS2", "CLK.C.HS3", "CLK.C.HS5", "CLK.C.HS6", "CLK.C.HS7", "CLK.C.HS0", "CLK.C.HS8"}) {
    // The file for data table 4 is left out on purpose, so exactly one of the numbered tables
    // fails and the later ones must still be tried.
    data.WriteFile(name, std::string("\x01", 1));
  }
  // Only these two are to be held in memory, which accounts for the two registered tables at the
  // end.
  mgr.dataTableInMemory[1] = true;
  mgr.hintTableInMemory = true;
  mgr.LoadMoveTables("C");
  EXPECT_EQ(log.LinesWith("Using the hashed move table.").size(), 1u);
  EXPECT_EQ(log.LinesWith("Failed to load the FlatMoveTable table").size(), 1u);
  EXPECT_EQ(log.LinesWith("Failed to load the MoveDataTable4 table").size(), 1u) << log.Text();
  EXPECT_EQ(log.LinesWith("successfully loaded the MoveHintTable table.").size(), 1u);
  EXPECT_EQ(log.LinesWith("successfully loaded the MoveDataTable5 table.").size(), 1u);
  EXPECT_EQ(mgr.RegisteredCount(), 2u);          // the two held in memory; file tables were closed again
  EXPECT_TRUE(mgr.FindTable(1, -1) == nullptr);  // path-specific: found for context C only
}

// The nine are data tables 1 to 7, the hash table and the hint table. An empty context cannot name
// their files, so each is passed over with one log line.
TEST_F(NcoaLinkDataLoadingTest, WithoutAContextTheHashedTablesAreIgnored) {
  mgr.SetDataSettings("Paths", CString(data.path()) + "\\");
  mgr.LoadMoveTables("");
  EXPECT_EQ(log.LinesWith("ignoring ZIP-dependent table without a ZIP context.").size(), 9u);
}

}  // namespace
