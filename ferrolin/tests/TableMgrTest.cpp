// The table manager through its exports, as a host drives a job: opening,
// writing, reading, rewriting, resetting, status upkeep, closing, and the
// layout listings.
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "library_host.h"
#include "page_end_text.h"
#include "table_fixtures.h"
#include "testing/environment.h"
#include "testing/tempdir.h"
#include "versions_json.h"

namespace ferrolin {
namespace {

using test::Record;

// Drives the library through its exported functions against real files and judges it by return
// values, the last error text and the bytes on disk. The fixture asks a version manager for the
// table manager of "21-1" and gives it the base path JOB1, so its tests begin with closed tables
// and no job files. A test then opens a table and writes records; in a plain table these stay
// pending until a read, a rewrite or a close brings them into the file. The last two tests build
// their own managers, with the layout listings switched on.
class TableManager : public ::testing::Test {
 protected:
  void SetUp() override {
    mgr = lib.Create(test::WriteVersions(dir, test::kJobVersions));
    ASSERT_NE(mgr, nullptr) << lib.LastError();
    tables = lib.VersionMgr_setVersionChar(mgr, "21-1");
    ASSERT_NE(tables, nullptr) << lib.LastError();
    // The path has no extension: a table adds its own, so MDTSEG lies in JOB1.seg and MDTCPT in
    // JOB1.cpt.
    lib.TableMgr_setPaths(tables, dir.Join("JOB1").c_str());
  }
  // The table manager is handed back while the version manager that made it still exists; the
  // reverse order would pass a deleted manager to removeTableMgr.
  void TearDown() override {
    lib.VersionMgr_removeTableMgr(mgr, tables);
    lib.VersionMgr_delete(&mgr);
  }
  // Passes one value per MDTSEG field in layout order: identifier, amount, date. A FieldValue
  // carries a text and a number, and the field's type decides which is used, so the amount travels
  // in the second member. The answer is 0 for an accepted record and -1 for a refused one.
  int Write(const char* id, double amount, const char* table = "MDTSEG") {
    const FieldValue values[] = {{id, 0}, {"", amount}, {"", 0}};
    return lib.TableMgr_writeTableRecord(tables, table, values);
  }
  // Builds the expected bytes of one record: 4 + 7 + 8 characters, blank padded, and CR LF, 21 in
  // all. The amount is given as stored, without its decimal point: 1 is "0000100".
  static std::string Seg(std::string_view id, std::string_view amount) {
    return Record({{id, 4}, {amount, 7}, {"", 8}});
  }
  // Reading a field first writes the pending records, so calling this helper also changes what
  // Contents returns.
  std::string FieldString(const char* table, const char* field, int record) {
    return lib.Text([&](test::HostString* s) { lib.TableMgr_getTableFieldString(tables, table, field, record, s); });
  }
  std::string Contents(const char* extension = "seg") { return testkit::ReadFile(dir.Join(std::string("JOB1.") + extension)); }

  test::Library lib;
  testkit::TempDir dir;
  FerrolinVersionMgr* mgr = nullptr;
  FerrolinTableMgr* tables = nullptr;
};

// Lookups ignore letter case. A missing field answers -1, but a table the manager does not hold
// answers 0, so a caller can tell the two apart.
TEST_F(TableManager, TablesAndFieldsByName) {
  EXPECT_TRUE(lib.TableMgr_tableUsed(tables, "mdtseg"));
  EXPECT_TRUE(lib.TableMgr_tableUsed(tables, "MDTCPT"));
  EXPECT_FALSE(lib.TableMgr_tableUsed(tables, "MDTEPD"));
  EXPECT_FALSE(lib.TableMgr_tableUsed(tables, nullptr));
  EXPECT_EQ(lib.TableMgr_getFieldLength(tables, "MDTSEG", "mdfsegamount"), 7);
  EXPECT_EQ(lib.TableMgr_getFieldLength(tables, "MDTSEG", "Unknown"), -1);
  EXPECT_EQ(lib.TableMgr_getFieldLength(tables, "MDTEPD", "MDFSegID"), 0);
  // Positions count from 0 here, so 0 to 2 are the three fields. getTableFieldNumString counts its
  // fields from 1 instead.
  EXPECT_EQ(lib.TableMgr_getFieldLengthIndexed(tables, "MDTSEG", 0), 4);
  EXPECT_EQ(lib.TableMgr_getFieldLengthIndexed(tables, "MDTSEG", 2), 8);
  EXPECT_EQ(lib.TableMgr_getFieldLengthIndexed(tables, "MDTSEG", 3), -1);
  EXPECT_EQ(lib.TableMgr_getFieldLengthIndexed(tables, "MDTSEG", -1), -1);
  EXPECT_EQ(lib.TableMgr_getFieldLengthIndexed(tables, "MDTEPD", 0), 0);
  EXPECT_EQ(lib.Text([&](test::HostString* s) { lib.TableMgr_tableVersion(tables, s); }), "21-1");
}

TEST_F(TableManager, EveryManagerHoldsTheTextTable) {
  test::HostList list;
  EXPECT_EQ(lib.TableMgr_getTableFields(tables, "MDTTXT", &list), 1);
  EXPECT_EQ(list.items, (std::vector<std::string>{"mdfTxtString"}));
  EXPECT_EQ(lib.TableMgr_getFieldLength(tables, "MDTTXT", "MDFTXTSTRING"), 512);
  test::HostList seg;
  EXPECT_EQ(lib.TableMgr_getTableFields(tables, "MDTSEG", &seg), 3);
  // The host's list is resized before its items are set by index. The log runs on over both calls.
  EXPECT_EQ(test::FakeHost::Log(), (std::vector<std::string>{"resize:1", "item:0:mdfTxtString", "resize:3",
                                                             "item:0:MDFSegID", "item:1:MDFSegAmount",
                                                             "item:2:MDFSegDate"}));
  EXPECT_EQ(lib.TableMgr_getTableFields(tables, "MDTEPD", &seg), 0);
  // A table that is not held causes no callback, not even a resize to 0: the log keeps its 2 + 4
  // entries.
  EXPECT_EQ(test::FakeHost::Log().size(), 6u);
}

TEST_F(TableManager, OpeningWithAndWithoutCreation) {
  lib.TableMgr_openTable(tables, "MDTSEG", 0x00FF);  // update: the file must exist
  EXPECT_NE(lib.LastError().find("JOB1.seg"), std::string::npos);
  EXPECT_FALSE(lib.TableMgr_tableActive(tables, "MDTSEG"));
  EXPECT_EQ(Write("S1", 1), -1);
  // Bit 0x0100 asks for a new file; the mode before had all the lower bits set and still did not
  // create one.
  lib.TableMgr_openTable(tables, "MDTSEG", 0x0100);  // created
  EXPECT_TRUE(lib.TableMgr_tableActive(tables, "MDTSEG"));
  EXPECT_TRUE(testkit::FileExists(dir.Join("JOB1.seg")));
  EXPECT_EQ(Write("S1", 1), 0);
  lib.TableMgr_openTableChar(tables, "MDTSEG", "r+");  // the open file is closed first, its record written
  // The count is taken from the file on opening: 21 bytes make one record, so the pending one was
  // written before the file was opened again.
  EXPECT_EQ(lib.TableMgr_getTableRecordCount(tables, "MDTSEG"), 1);
  EXPECT_EQ(Contents(), Seg("S1", "0000100"));
  lib.TableMgr_openTableChar(tables, "MDTSEG", nullptr);
  EXPECT_NE(lib.LastError(), "");
}

// Two number rules shape the stored amount: 12.345 is rounded to two decimals and becomes
// "0001235", and -1.0 is the empty number, stored as blanks.
TEST_F(TableManager, WritesAndReadsRecords) {
  lib.TableMgr_openTable(tables, "MDTSEG", 0x100);
  EXPECT_EQ(Write("S1", 12.345), 0);
  EXPECT_EQ(Write("S2", -1.0), 0);
  EXPECT_EQ(lib.TableMgr_getTableRecordCount(tables, "MDTSEG"), 2);
  EXPECT_EQ(Contents(), "");  // both still pending
  EXPECT_EQ(FieldString("mdtseg", "MDFSegID", 2), "S2  ");
  EXPECT_EQ(Contents(), Seg("S1", "0001235") + Seg("S2", ""));
  // The library reads its own blank number back as the empty value.
  EXPECT_EQ(FieldString("MDTSEG", "MDFSegAmount", 2), "       ");
  EXPECT_EQ(lib.LastError(), "");
  EXPECT_EQ(FieldString("MDTSEG", "MDFSegAmount", 1), "0001235");
  EXPECT_EQ(FieldString("MDTSEG", "MDFSegAmount", 3), "");
  // The column holds 12.35 and a blank; the answer is the whole part.
  EXPECT_EQ(lib.TableMgr_getHighestTableValue(tables, "MDTSEG", "MDFSegAmount"), 12);
  EXPECT_EQ(lib.TableMgr_getHighestTableValue(tables, "MDTEPD", "MDFSegAmount"), 0);
}

// The text of a field by its position; records still pending are found.
// The table written last is found again by its name's bytes: names that
// share its first bytes, are longer, differ in letter case or name another
// table, each ending at the end of readable memory, reach their own table
// (or none), and the record goes where the name says.
TEST_F(TableManager, ATableNameIsMatchedByAllItsBytes) {
  const struct {
    const char* name;
    bool written;  // MDTCPT is held but not open
  } names[] = {{"MDTSEG", true},   {"mdtseg", true}, {"MDTSE", false},  {"MDTSEGX", false}, {"MDTSEH", false},
               {"NDTSEG", false},  {"MDTCPT", false}, {"", false},      {"MDTSEG ", false}, {"M", false}};
  lib.TableMgr_openTable(tables, "MDTSEG", 0x0100);
  test::PageEndText page;
  int records = 0;
  for (const auto& entry : names) {
    for (std::size_t gap = 0; gap <= 9; ++gap) {
      SCOPED_TRACE(std::string(entry.name) + " gap " + std::to_string(gap));
      // Makes MDTSEG the table found last before the next name is tried. The assert is fatal
      // because the running count relies on this record.
      ASSERT_EQ(Write("A", 1, "MDTSEG"), 0);  // the table found last
      ++records;
      EXPECT_EQ(Write("B", 2, page.Place(entry.name, gap)), entry.written ? 0 : -1);
      if (entry.written) ++records;
      EXPECT_EQ(lib.TableMgr_getTableRecordCount(tables, "MDTSEG"), records);
    }
  }
  lib.TableMgr_closeTable(tables, "MDTSEG");
  // 10 names with 10 gaps give 100 records A, and the two accepted spellings add 20 records B: 120
  // records of 21 bytes, or 2520.
  EXPECT_EQ(Contents().size(), static_cast<std::size_t>(records) * Seg("A", "0000100").size());
}

// The field position comes before the record number, and both count from 1, though field 0 is
// answered like field 1. A position or record out of range, a table not held and a null manager
// give an empty text, not a null pointer.
TEST_F(TableManager, FieldTextByPosition) {
  lib.TableMgr_openTable(tables, "MDTSEG", 0x100);
  Write("S1", 1);
  Write("S2", 2);
  EXPECT_STREQ(lib.TableMgr_getTableFieldNumString(tables, "MDTSEG", 1, 2), "S2  ");
  EXPECT_STREQ(lib.TableMgr_getTableFieldNumString(tables, "MDTSEG", 0, 1), "S1  ");
  EXPECT_STREQ(lib.TableMgr_getTableFieldNumString(tables, "MDTSEG", 2, 1), "0000100");
  EXPECT_STREQ(lib.TableMgr_getTableFieldNumString(tables, "MDTSEG", 4, 1), "");
  EXPECT_STREQ(lib.TableMgr_getTableFieldNumString(tables, "MDTSEG", 1, 3), "");
  EXPECT_STREQ(lib.TableMgr_getTableFieldNumString(tables, "MDTSEG", 1, 0), "");
  EXPECT_STREQ(lib.TableMgr_getTableFieldNumString(tables, "MDTEPD", 1, 1), "");
  EXPECT_STREQ(lib.TableMgr_getTableFieldNumString(nullptr, "MDTSEG", 1, 1), "");
}

// The null host string drops the answer but not the flush that a read starts with. The failed
// flush case further down uses this to force pending lines out.
TEST_F(TableManager, AFieldReadWithoutHostStringStillWritesThePendingRecords) {
  lib.TableMgr_openTable(tables, "MDTSEG", 0x100);
  Write("S1", 1);
  lib.TableMgr_getTableFieldString(tables, "MDTSEG", "MDFSegID", 1, nullptr);
  EXPECT_TRUE(test::FakeHost::Log().empty());
  EXPECT_EQ(Contents(), Seg("S1", "0000100"));
}

// Both records are still pending at the first rewrite, so they must reach the file before a field
// can be changed in place. S3 and S4 then go to the end, without and with an explicit seek.
TEST_F(TableManager, RewritesFieldsInPlaceAndAppendsAfterThem) {
  lib.TableMgr_openTable(tables, "MDTSEG", 0x100);
  Write("S1", 1);
  Write("S2", 2);
  lib.TableMgr_setTableField(tables, "MDTSEG", "MDFSegID", 1, "X1");
  lib.TableMgr_setTableField2(tables, "MDTSEG", "MDFSegAmount", 2, 3.5);
  Write("S3", 3);
  lib.TableMgr_tableSeekEnd(tables, "MDTSEG");
  Write("S4", 4);
  lib.TableMgr_closeTable(tables, "MDTSEG");
  EXPECT_EQ(Contents(), Seg("X1", "0000100") + Seg("S2", "0000350") + Seg("S3", "0000300") + Seg("S4", "0000400"));
}

// Files may grow no more (writes fail with EFBIG) until WriteFilesAgain.
rlimit fileSizeLimitBeforeTheFailure{};
// Lowers the file size limit of the whole process to 0. SIGXFSZ has to be ignored first, since its
// default action would end the process before the write could return an error. Just the soft limit
// moves, because an unprivileged process cannot raise a lowered hard limit again.
void StopFilesGrowing() {
  std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &fileSizeLimitBeforeTheFailure), 0);
  rlimit none = fileSizeLimitBeforeTheFailure;
  none.rlim_cur = 0;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &none), 0);
}
// Puts back the limit saved by StopFilesGrowing, so it must run after it; left out, later writes
// that grow a file would fail too.
void WriteFilesAgain() { ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &fileSizeLimitBeforeTheFailure), 0); }

// Records written one after another take the table's quickest way; each
// change to the table between two records sends the next one where the
// table now says: nowhere once the file is closed, after the rewritten or
// emptied records otherwise, into a file opened again, and back to the
// lines a failed write kept (which fail again: the record is refused).
TEST_F(TableManager, ARecordAfterAChangeToTheTableGoesWhereTheTableNowSays) {
  // One change between two records and its expected outcome. The callbacks are plain function
  // pointers, so the lambdas below capture nothing and get the host and the table manager as
  // arguments.
  struct Change {
    const char* what;
    void (*apply)(test::Library&, FerrolinTableMgr*);
    int answer;          // of the record written after the change
    std::string before;  // the file's records ahead of that record
    void (*mend)();      // after that record, before the table is closed
  };
  const Change changes[] = {
      {"close", [](test::Library& host, FerrolinTableMgr* t) { host.TableMgr_closeTable(t, "MDTSEG"); }, -1,
       Seg("S1", "0000100") + Seg("S2", "0000100"), nullptr},
      {"close and open",
       [](test::Library& host, FerrolinTableMgr* t) {
         host.TableMgr_closeTable(t, "MDTSEG");
         host.TableMgr_openTable(t, "MDTSEG", 0);
       },
       0, Seg("S1", "0000100") + Seg("S2", "0000100"), nullptr},
      {"open created", [](test::Library& host, FerrolinTableMgr* t) { host.TableMgr_openTable(t, "MDTSEG", 0x100); }, 0,
       "", nullptr},
      {"rewrite",
       [](test::Library& host, FerrolinTableMgr* t) { host.TableMgr_setTableField(t, "MDTSEG", "MDFSegID", 1, "X1"); },
       0, Seg("X1", "0000100") + Seg("S2", "0000100"), nullptr},
      {"reset", [](test::Library& host, FerrolinTableMgr* t) { host.TableMgr_resetTable(t, "MDTSEG"); }, 0, "",
       nullptr},
      {"failed flush",
       [](test::Library& host, FerrolinTableMgr* t) {
         // The limit stays in force through the write of S3, which is therefore refused, and is
         // lifted before the close writes the two kept lines.
         StopFilesGrowing();
         host.TableMgr_getTableFieldString(t, "MDTSEG", "MDFSegID", 1, nullptr);  // writes the two pending lines
         EXPECT_NE(host.LastError(), "");
       },
       -1, Seg("S1", "0000100") + Seg("S2", "0000100"), WriteFilesAgain},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    // Creating the file empties what the previous case left, so the cases start alike.
    lib.TableMgr_openTable(tables, "MDTSEG", 0x100);
    ASSERT_EQ(Write("S1", 1), 0);
    ASSERT_EQ(Write("S2", 1), 0);
    change.apply(lib, tables);
    EXPECT_EQ(Write("S3", 3), change.answer);
    if (change.mend != nullptr) change.mend();
    const std::string records = change.before + (change.answer == 0 ? Seg("S3", "0000300") : "");
    // A closed table still answers its last count: in the close case 42 bytes over 21 give 2.
    EXPECT_EQ(lib.TableMgr_getTableRecordCount(tables, "MDTSEG"),
              static_cast<int>(records.size() / Seg("", "").size()));
    lib.TableMgr_closeTable(tables, "MDTSEG");
    EXPECT_EQ(Contents(), records);
  }
}

TEST_F(TableManager, FailuresReachTheHostAsMessages) {
  lib.TableMgr_openTable(tables, "MDTSEG", 0x100);
  Write("S1", 1);
  // Each setter serves one family of fields: the number setter refuses the text field, and the
  // text setter below refuses the amount.
  lib.TableMgr_setTableField2(tables, "MDTSEG", "MDFSegID", 1, 5);
  EXPECT_EQ(lib.LastError(), "not correct field type");
  lib.TableMgr_setTableField(tables, "MDTSEG", "MDFSegAmount", 1, "5");
  EXPECT_EQ(lib.LastError(), "not correct field type");
  EXPECT_EQ(Write("S2", 123456.78), -1);  // 12345678 does not fit 7 places
  EXPECT_NE(lib.LastError().find("does not fit field MDFSegAmount"), std::string::npos) << lib.LastError();
  EXPECT_EQ(lib.TableMgr_getTableRecordCount(tables, "MDTSEG"), 1);
  EXPECT_EQ(Write("S3", 2), 0);  // the refused record left nothing behind
  EXPECT_EQ(lib.LastError(), "");
  EXPECT_EQ(lib.TableMgr_writeTableRecord(tables, "MDTSEG", nullptr), -1);
  EXPECT_EQ(lib.TableMgr_getTableRecordCount(tables, "MDTSEG"), 2);
  lib.TableMgr_closeTable(tables, "MDTSEG");
  EXPECT_EQ(Contents(), Seg("S1", "0000100") + Seg("S3", "0000200"));
  // The planted record has the right length, so opening succeeds and the letters are found when
  // the column is parsed. The answer is then 0, which a table without values can give too; the
  // message tells the two apart.
  dir.WriteFile("JOB1.seg", Seg("S1", "ABCDEFG"));
  lib.TableMgr_openTable(tables, "MDTSEG", 0);
  EXPECT_EQ(lib.TableMgr_getHighestTableValue(tables, "MDTSEG", "MDFSegAmount"), 0);
  EXPECT_EQ(lib.LastError(), dir.Join("JOB1.seg") + ": record 1, field MDFSegAmount: invalid stold argument");
}

// Writing a table again from its start leaves nothing of its old records.
TEST_F(TableManager, ResetEmptiesTheFile) {
  lib.TableMgr_openTable(tables, "MDTSEG", 0x100);
  // These make the file longer than the single record written after the reset, so going back to
  // the start without emptying would leave old bytes behind N1.
  for (const char* id : {"S1", "S2", "S3"}) Write(id, 1);
  lib.TableMgr_closeTable(tables, "MDTSEG");
  lib.TableMgr_openTable(tables, "MDTSEG", 0);
  Write("S4", 4);  // pending when the table is reset
  lib.TableMgr_resetTable(tables, "MDTSEG");
  EXPECT_EQ(lib.TableMgr_getTableRecordCount(tables, "MDTSEG"), 0);
  Write("N1", 5);
  lib.TableMgr_closeTable(tables, "MDTSEG");
  EXPECT_EQ(Contents(), Seg("N1", "0000500"));
  lib.TableMgr_openTable(tables, "MDTSEG", 0);
  EXPECT_EQ(lib.TableMgr_getTableRecordCount(tables, "MDTSEG"), 1);
}

TEST_F(TableManager, StatusUpkeepAndClosingDeletesEmptyTables) {
  for (const char* name : {"MDTHDR", "MDTSEG", "MDTCPT", "MDTTXT"}) lib.TableMgr_openTable(tables, name, 0x100);
  Write("S1", 1);
  lib.TableMgr_setTableStatus(tables, "MDTSEG", "O");
  lib.TableMgr_setTableStatus(tables, "MDTCPT", "D");
  EXPECT_STREQ(lib.TableMgr_getTableStatus(tables, "mdtseg"), "O");
  EXPECT_EQ(lib.TableMgr_getTableStatus(tables, "MDTEPD"), nullptr);
  // Just JOB-1 comes from the caller; the header table fills in the version, count and status. The
  // count already includes S1, which is still pending.
  const FieldValue header[] = {{"", 0}, {"JOB-1", 0}, {"", 0}, {"", 0}};
  EXPECT_EQ(lib.TableMgr_writeTableRecord(tables, "MDTHDR", header), 0);
  EXPECT_EQ(Contents("hdr"), Record({{"21-1", 5}, {"JOB-1", 8}, {"000001", 6}, {"O", 1}}));  // written at once
  // Fixing marks tables without records: MDTTXT had no status and gets "N", while MDTCPT keeps its
  // "D". MDTSEG holds a record and keeps "O".
  lib.TableMgr_tableFixStatus(tables);
  EXPECT_STREQ(lib.TableMgr_getTableStatus(tables, "MDTSEG"), "O");
  EXPECT_STREQ(lib.TableMgr_getTableStatus(tables, "MDTCPT"), "D");
  EXPECT_STREQ(lib.TableMgr_getTableStatus(tables, "MDTTXT"), "N");
  lib.TableMgr_setTableStatus(tables, "MDTCPT", "N");
  // Closing deletes the files of empty tables marked "N", here JOB1.cpt and JOB1.txt.
  lib.TableMgr_closeTables(tables);
  EXPECT_EQ(lib.LastError(), "");
  EXPECT_EQ(testkit::ListDir(dir.path()), (std::vector<std::string>{"JOB1.hdr", "JOB1.seg", "defs"}));
  EXPECT_FALSE(lib.TableMgr_tableActive(tables, "MDTSEG"));
}

TEST_F(TableManager, CleanupReportsAFileThatCannotBeDeleted) {
  lib.TableMgr_openTable(tables, "MDTCPT", 0x100);
  lib.TableMgr_openTable(tables, "MDTSEG", 0x100);
  lib.TableMgr_setTableStatus(tables, "MDTCPT", "N");
  lib.TableMgr_setTableStatus(tables, "MDTSEG", "N");
  // The open file is moved away and a folder with a file in it takes its name. A plain delete
  // cannot remove such a folder, so cleaning up MDTCPT must fail.
  ASSERT_EQ(::rename(dir.Join("JOB1.cpt").c_str(), dir.Join("moved").c_str()), 0);
  dir.WriteFile("JOB1.cpt/keep", "x");
  lib.TableMgr_tableCleanup(tables);
  EXPECT_NE(lib.LastError().find("JOB1.cpt"), std::string::npos) << lib.LastError();
  EXPECT_FALSE(testkit::FileExists(dir.Join("JOB1.seg")));  // the other table was still cleaned up
}

// The record is the free text, a line for the other active table, JOB1.seg, and a blank line. The
// text table is open as well but does not list itself.
TEST_F(TableManager, TheTextRecordListsTheActiveFiles) {
  lib.TableMgr_openTable(tables, "MDTTXT", 0x100);
  lib.TableMgr_openTable(tables, "MDTSEG", 0x100);
  const FieldValue text[] = {{"Job notes\r\nline two\r\n", 0}};
  EXPECT_EQ(lib.TableMgr_writeTableRecord(tables, "MDTTXT", text), 0);
  const FieldValue none[] = {{nullptr, 0}};
  EXPECT_EQ(lib.TableMgr_writeTableRecord(tables, "MDTTXT", none), -1);
  EXPECT_EQ(lib.TableMgr_getTableRecordCount(tables, "MDTTXT"), 1);
  lib.TableMgr_closeTable(tables, "MDTTXT");
  EXPECT_EQ(Contents("txt"), "Job notes\r\nline two\r\nFilename          : JOB1.seg\r\n\r\n");
}

// Clearing writes the pending records before it drops the tables. The handle stays usable: setting
// a path and closing with no table held report no error.
TEST_F(TableManager, ClearedManagerHoldsNoTables) {
  lib.TableMgr_openTable(tables, "MDTSEG", 0x100);
  Write("S1", 1);
  lib.TableMgr_clearTables(tables);
  EXPECT_EQ(Contents(), Seg("S1", "0000100"));
  EXPECT_FALSE(lib.TableMgr_tableUsed(tables, "MDTSEG"));
  EXPECT_EQ(Write("S2", 1), -1);
  lib.TableMgr_setPaths(tables, "/elsewhere/JOB");
  lib.TableMgr_closeTables(tables);
  EXPECT_EQ(lib.LastError(), "");
}

TEST(TableManagerListing, LayoutsGoToTheNamedFolder) {
  test::Library lib;
  testkit::TempDir dir;
  FerrolinVersionMgr* mgr = lib.Create(test::WriteVersions(dir, test::kJobVersions), true, dir.Join("listings").c_str());
  FerrolinTableMgr* tables = lib.VersionMgr_setVersionChar(mgr, "19-1");
  ASSERT_NE(tables, nullptr);
  EXPECT_EQ(testkit::ListDir(dir.Join("listings")),
            (std::vector<std::string>{"MDTHDR.records", "MDTSEG.records", "MDTTXT.records"}));
  // A field starts right after the one before it: widths 4, 7 and 8 give 1-4, 5-11 and 12-19. The
  // CR LF of a record is not listed.
  EXPECT_EQ(testkit::ReadFile(dir.Join("listings/MDTSEG.records")),
            "Table version: 00-0\r\n"
            "-------------------\r\n"
            "MDFSegID                                    1-4        4 AN   \r\n"
            "MDFSegAmount                                5-11       7 N    \r\n"
            "MDFSegDate                                 12-19       8 AN - DATE\r\n");
  // The first 21 characters are the version line with its CR LF. The header shows the chosen
  // version, MDTSEG above 00-0.
  EXPECT_EQ(testkit::ReadFile(dir.Join("listings/MDTHDR.records")).substr(0, 21), "Table version: 19-1\r\n");
  lib.VersionMgr_removeTableMgr(mgr, tables);
  lib.VersionMgr_delete(&mgr);
}

// Without a named folder the listings go to the user's own temporary
// folder, which only the user may read.
TEST(TableManagerListing, TheDefaultFolderIsPrivate) {
  test::Library lib;
  testkit::TempDir dir;
  // HOME points into the temporary folder and the two other variables are unset before the library
  // picks a folder, which leaves home/.config as the base.
  testkit::ScopedEnv home("HOME", dir.Join("home"));
  testkit::ScopedEnv config("XDG_CONFIG_HOME", std::nullopt);
  testkit::ScopedEnv temp("OSTREL_TEMP_DIR", std::nullopt);
  FerrolinVersionMgr* mgr = lib.Create(test::WriteVersions(dir, test::kJobVersions), true);
  FerrolinTableMgr* tables = lib.VersionMgr_setVersionChar(mgr, "19-1");
  ASSERT_NE(tables, nullptr);
  const std::string folder = dir.Join("home/.config/ostrel/temp");
  EXPECT_TRUE(testkit::FileExists(folder + "/MDTSEG.records"));
  struct stat st {};
  ASSERT_EQ(::stat(folder.c_str(), &st), 0);
  // The mask keeps the nine permission bits: 0700 gives the owner full access and others none.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  lib.VersionMgr_removeTableMgr(mgr, tables);
  lib.VersionMgr_delete(&mgr);
}

}  // namespace
}  // namespace ferrolin
