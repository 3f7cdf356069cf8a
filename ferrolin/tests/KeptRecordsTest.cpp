// Records that a table cannot write (its file opened read-only, a file-size
// limit, a full device) stay with the table, as a host meets them through
// the exports: adding more is refused, closing and removing report them,
// and they reach a file once one takes them, each exactly once. Resetting
// the table is the one way to drop them.
#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "library_host.h"
#include "table_fixtures.h"
#include "testing/tempdir.h"
#include "versions_json.h"

namespace ferrolin {
namespace {

enum class WriteFailure { ReadOnlyFile, FileSizeLimit, FullDevice };

std::string FailureName(const ::testing::TestParamInfo<WriteFailure>& info) {
  switch (info.param) {
    case WriteFailure::ReadOnlyFile:
      return "ReadOnlyFile";
    case WriteFailure::FileSizeLimit:
      return "FileSizeLimit";
    case WriteFailure::FullDevice:
      return "FullDevice";
  }
  return "?";
}

// SEG records of the job: the number as the ID and as the amount.
std::string SegRecord(int number) {
  char amount[16];
  std::snprintf(amount, sizeof amount, "%07d", number * 100);
  return test::Record({{std::to_string(number), 4}, {amount, 7}, {"", 8}});
}

std::string SegRecords(int first, int last) {
  std::string bytes;
  for (int number = first; number <= last; ++number) bytes += SegRecord(number);
  return bytes;
}

// Where a failure left the SEG table: records first..last of its file are
// on disk, the kept ones follow.
struct StuckTable {
  int onDisk;
  int firstKept;
  int lastKept;
  int kept() const { return lastKept - firstKept + 1; }
};

class KeptRecords : public ::testing::TestWithParam<WriteFailure> {
 protected:
  void SetUp() override {
    std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit_), 0);
    mgr = lib.Create(test::WriteVersions(dir, test::kJobVersions));
    ASSERT_NE(mgr, nullptr) << lib.LastError();
    tables = lib.VersionMgr_setVersionChar(mgr, "21-1");
    ASSERT_NE(tables, nullptr) << lib.LastError();
    lib.TableMgr_setPaths(tables, dir.Join("JOB1").c_str());
  }
  void TearDown() override {
    LiftLimit();
    lib.VersionMgr_removeTableMgr(mgr, tables);
    EXPECT_EQ(lib.LastError(), "");
    lib.VersionMgr_delete(&mgr);
    EXPECT_EQ(mgr, nullptr);
  }

  int Write(int number) {
    const std::string id = std::to_string(number);
    const FieldValue values[] = {{id.c_str(), 0}, {"", static_cast<double>(number)}, {"", 0}};
    return lib.TableMgr_writeTableRecord(tables, "MDTSEG", values);
  }
  void WriteAll(int first, int last) {
    for (int number = first; number <= last; ++number) ASSERT_EQ(Write(number), 0) << number << ": " << lib.LastError();
  }
  int Count() { return lib.TableMgr_getTableRecordCount(tables, "MDTSEG"); }
  void LiftLimit() { ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit_), 0); }

  // Writes records until the table holds some it cannot write; the failed
  // close is checked here.
  StuckTable MakeStuck(WriteFailure failure) {
    StuckTable stuck{};
    switch (failure) {
      case WriteFailure::ReadOnlyFile:
        lib.TableMgr_openTable(tables, "MDTSEG", 0x100);
        WriteAll(1, 3);
        lib.TableMgr_closeTable(tables, "MDTSEG");
        lib.TableMgr_openTableChar(tables, "MDTSEG", "r");
        WriteAll(4, 5);
        stuck = {3, 4, 5};
        break;
      case WriteFailure::FileSizeLimit: {
        // The first 1,000 records reach the file when the 1,001st is added;
        // the next 1,000 no longer fit.
        lib.TableMgr_openTable(tables, "MDTSEG", 0x100);
        rlimit small = limit_;
        small.rlim_cur = 1500 * 21;
        EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        WriteAll(1, 2000);
        stuck = {1000, 1001, 2000};
        break;
      }
      case WriteFailure::FullDevice:
        std::filesystem::create_symlink("/dev/full", dir.Join("JOB1.seg"));
        lib.TableMgr_openTable(tables, "MDTSEG", 0);
        WriteAll(1, 5);
        stuck = {0, 1, 5};
        break;
    }
    lib.TableMgr_closeTable(tables, "MDTSEG");
    EXPECT_NE(lib.LastError(), "");
    EXPECT_TRUE(lib.TableMgr_tableActive(tables, "MDTSEG"));  // a failed close keeps the file open
    EXPECT_EQ(Count(), stuck.onDisk + stuck.kept());
    return stuck;
  }

  test::Library lib;
  testkit::TempDir dir;
  FerrolinVersionMgr* mgr = nullptr;
  FerrolinTableMgr* tables = nullptr;

 private:
  rlimit limit_{};
};

TEST_P(KeptRecords, AreReportedUntilAnotherFileTakesThem) {
  const StuckTable stuck = MakeStuck(GetParam());

  // Nothing more is accepted while they cannot be written.
  EXPECT_EQ(Write(9001), -1);
  EXPECT_NE(lib.LastError(), "");
  lib.TableMgr_closeTable(tables, "MDTSEG");
  EXPECT_NE(lib.LastError(), "");
  EXPECT_EQ(Count(), stuck.onDisk + stuck.kept());

  // Neither manager goes while its records would go with it.
  lib.VersionMgr_removeTableMgr(mgr, tables);
  EXPECT_NE(lib.LastError().find("table MDTSEG keeps " + std::to_string(stuck.kept()) + " records"), std::string::npos)
      << lib.LastError();
  EXPECT_TRUE(lib.TableMgr_tableUsed(tables, "MDTSEG"));
  FerrolinVersionMgr* versions = mgr;
  lib.VersionMgr_delete(&versions);
  EXPECT_EQ(versions, mgr);
  EXPECT_NE(lib.LastError().find("MDTSEG"), std::string::npos) << lib.LastError();

  // Pointed at another job, the table appends them after the records there
  // (the file-size limit still holds, and the other file has room).
  dir.WriteFile("other/JOB1.seg", SegRecords(7001, 7003));
  lib.TableMgr_setPaths(tables, dir.Join("other/JOB1").c_str());
  lib.TableMgr_openTable(tables, "MDTSEG", 0);
  EXPECT_EQ(lib.LastError(), "");
  EXPECT_EQ(Count(), 3 + stuck.kept());
  EXPECT_EQ(Write(9002), 0);
  lib.TableMgr_closeTable(tables, "MDTSEG");
  EXPECT_EQ(lib.LastError(), "");
  EXPECT_EQ(testkit::ReadFile(dir.Join("other/JOB1.seg")),
            SegRecords(7001, 7003) + SegRecords(stuck.firstKept, stuck.lastKept) + SegRecord(9002));
  if (GetParam() != WriteFailure::FullDevice) {
    EXPECT_EQ(testkit::ReadFile(dir.Join("JOB1.seg")), SegRecords(1, stuck.onDisk));  // nothing twice
  }
}

// Once the cause is gone, the same file takes them after its records.
TEST_P(KeptRecords, ReachTheirOwnFileOnceItTakesThem) {
  const StuckTable stuck = MakeStuck(GetParam());
  switch (GetParam()) {
    case WriteFailure::ReadOnlyFile:
      lib.TableMgr_openTableChar(tables, "MDTSEG", "r+");
      break;
    case WriteFailure::FileSizeLimit:
      LiftLimit();
      break;
    case WriteFailure::FullDevice:
      std::filesystem::remove(dir.Join("JOB1.seg"));
      dir.WriteFile("JOB1.seg", "");
      lib.TableMgr_openTable(tables, "MDTSEG", 0);
      break;
  }
  EXPECT_EQ(lib.LastError(), "");
  lib.TableMgr_closeTable(tables, "MDTSEG");
  EXPECT_EQ(lib.LastError(), "");
  EXPECT_EQ(testkit::ReadFile(dir.Join("JOB1.seg")), SegRecords(1, stuck.lastKept));
  lib.TableMgr_openTable(tables, "MDTSEG", 0);
  EXPECT_EQ(Count(), stuck.lastKept);
}

INSTANTIATE_TEST_SUITE_P(Failures, KeptRecords,
                         ::testing::Values(WriteFailure::ReadOnlyFile, WriteFailure::FileSizeLimit,
                                           WriteFailure::FullDevice),
                         FailureName);

// Resetting the table drops them on purpose: with its file open the file is
// emptied, and with no file open (a reopening failed) only they go.
TEST_F(KeptRecords, ResettingTheTableDropsThem) {
  MakeStuck(WriteFailure::FileSizeLimit);
  lib.TableMgr_resetTable(tables, "MDTSEG");
  EXPECT_EQ(lib.LastError(), "");
  EXPECT_EQ(Count(), 0);
  LiftLimit();
  lib.TableMgr_closeTable(tables, "MDTSEG");
  EXPECT_EQ(testkit::ReadFile(dir.Join("JOB1.seg")), "");

  lib.TableMgr_setPaths(tables, dir.Join("JOB2").c_str());
  const StuckTable stuck = MakeStuck(WriteFailure::ReadOnlyFile);
  lib.TableMgr_setPaths(tables, dir.Join("missing/JOB2").c_str());
  lib.TableMgr_openTable(tables, "MDTSEG", 0);
  EXPECT_NE(lib.LastError(), "");
  EXPECT_FALSE(lib.TableMgr_tableActive(tables, "MDTSEG"));
  lib.VersionMgr_removeTableMgr(mgr, tables);
  EXPECT_NE(lib.LastError().find("no file is open"), std::string::npos) << lib.LastError();
  lib.TableMgr_resetTable(tables, "MDTSEG");
  EXPECT_EQ(lib.LastError(), "");
  EXPECT_EQ(Count(), stuck.onDisk);
  EXPECT_EQ(testkit::ReadFile(dir.Join("JOB2.seg")), SegRecords(1, 3));
}

}  // namespace
}  // namespace ferrolin
