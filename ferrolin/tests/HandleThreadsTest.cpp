// One version manager used from several host threads at once, each thread
// with table managers of its own: every thread gets the answers and writes
// the files that one thread alone gets and writes. The host's callbacks
// here touch only the host object they are given, as a host's must when it
// calls from several threads.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "library_host.h"
#include "table_fixtures.h"
#include "testing/tempdir.h"
#include "testing/threads.h"
#include "versions_json.h"

namespace ferrolin {
namespace {

std::int32_t ThreadSetString(const char* text, void* host) {
  static_cast<test::HostString*>(host)->text = text;
  return 0;
}
void ThreadResizeList(void* host, std::int32_t count) {
  static_cast<test::HostList*>(host)->items.resize(static_cast<std::size_t>(count));
}
void ThreadSetListItem(void* host, std::int32_t index, const char* text) {
  static_cast<test::HostList*>(host)->items.at(static_cast<std::size_t>(index)) = text;
}
const char* ThreadGetString(void* host) { return static_cast<test::HostString*>(host)->text.c_str(); }

// The job's definitions with the header table known from 5.2, the oldest
// supported version, so that header versions can be read.
std::string HeaderFromOldest() {
  std::string json = test::kJobVersions;
  const std::string from = R"("version": "19-1", "table": "MDTHDR")";
  const std::string to = R"("version": "5-2", "table": "MDTHDR")";
  for (auto at = json.find(from); at != std::string::npos; at = json.find(from, at)) json.replace(at, from.size(), to);
  return json;
}

class FerrolinThreads : public ::testing::Test {
 protected:
  void SetUp() override {
    mgr = lib.VersionMgr_create2(false, &ThreadSetString, &ThreadResizeList, &ThreadSetListItem, &ThreadGetString,
                                 test::WriteVersions(dir, HeaderFromOldest()).c_str(), dir.MakeDir("listings").c_str());
    ASSERT_NE(mgr, nullptr) << lib.LastError();
    dir.WriteFile("header/JOB.hdr", test::Record({{"24-1", 5}, {"JOB", 8}, {"1", 6}, {"C", 1}}));
  }
  void TearDown() override {
    if (mgr != nullptr) lib.VersionMgr_delete(&mgr);
  }

  std::string Fields(FerrolinTableMgr* tables, const char* table) {
    test::HostList list;
    std::string out = std::to_string(lib.TableMgr_getTableFields(tables, table, &list));
    for (const std::string& item : list.items) out += "," + item;
    return out + ";";
  }
  std::string Text(auto&& call) { return lib.Text(call) + ";"; }

  // A job of its own for the thread below root: the manager's answers, a
  // table manager's fields, a record written and the files deleted again.
  std::string Work(int thread, const std::string& root) {
    static const char* const kVersions[] = {"19-1", "21-1", "24-1"};
    const std::string job = dir.MakeDir(root + "/job" + std::to_string(thread)) + "/JOB";
    FerrolinTableMgr* tables = lib.VersionMgr_setVersionChar(mgr, kVersions[thread % 3]);
    if (tables == nullptr) return "no table manager: " + lib.LastError();
    std::string out = Text([&](test::HostString* s) { lib.TableMgr_tableVersion(tables, s); });
    out += Fields(tables, "MDTSEG") + Fields(tables, "MDTCPT");
    for (const char* version : {"19-1", "24-1", "99-1"}) out += lib.VersionMgr_versionSupportedChar(mgr, version) ? "Y" : "N";
    out += ";";
    out += Text([&](test::HostString* s) { lib.VersionMgr_getTableExtension(mgr, "mdtcpt", s); });
    const std::string header = dir.Join("header/JOB");
    out += Text([&](test::HostString* s) { lib.VersionMgr_readHeaderTableVersion(mgr, "MDTHDR", header.c_str(), s); });
    lib.TableMgr_setPaths(tables, job.c_str());
    lib.TableMgr_openTable(tables, "MDTSEG", 0x100);
    const FieldValue values[] = {{"S1", 0}, {"", 1.5 + thread}, {"", 0}, {"NOTE", 0}};
    out += std::to_string(lib.TableMgr_writeTableRecord(tables, "MDTSEG", values)) + ";";
    lib.VersionMgr_removeTableMgr(mgr, tables);
    out += testkit::ReadFile(job + ".seg") + ";";
    lib.VersionMgr_deleteExistingTables(mgr, job.c_str());
    out += std::to_string(testkit::ListDir(dir.Join(root + "/job" + std::to_string(thread))).size()) + ";";
    return out + lib.LastError();
  }

  test::Library lib;
  testkit::TempDir dir;
  FerrolinVersionMgr* mgr = nullptr;
};

TEST_F(FerrolinThreads, EachThreadGetsTheAnswersOfOneThreadAlone) {
  constexpr int kThreads = 6;
  std::vector<std::string> alone;
  for (int t = 0; t < kThreads; ++t) alone.push_back(Work(t, "alone"));
  ASSERT_NE(alone[1].find(";3,MDFSegID,MDFSegAmount,MDFSegDate;1,MDFCptID;YYN;cpt;24-1 ;0;"), std::string::npos) << alone[1];
  ASSERT_NE(alone[2].find("4,MDFSegID,MDFSegAmount,MDFSegDate,MDFSegNote;"), std::string::npos) << alone[2];
  ASSERT_NE(alone[0].find(";0;"), std::string::npos) << alone[0];  // every file of the job deleted
  EXPECT_EQ(testkit::OnThreads(kThreads, [&](int t) { return Work(t, "threads"); }), alone);
}

// Table managers made and removed on several threads while the manager is
// deleted afterwards: none is destroyed twice or left behind.
TEST_F(FerrolinThreads, TableManagersComeAndGoOnManyThreads) {
  constexpr int kThreads = 6;
  static const int kIndexes[] = {16, 18, 21};  // 19-1, 21-1 and 24-1
  const std::vector<int> made = testkit::OnThreads(kThreads, [&](int t) {
    int count = 0;
    for (int round = 0; round < 10; ++round) {
      FerrolinTableMgr* tables = lib.VersionMgr_setVersion(mgr, kIndexes[(t + round) % 3]);
      if (tables == nullptr) continue;
      ++count;
      if (round % 2 == 0) lib.VersionMgr_removeTableMgr(mgr, tables);  // the others go with the manager
    }
    return count;
  });
  EXPECT_EQ(made, std::vector<int>(kThreads, 10));
  lib.VersionMgr_delete(&mgr);
  EXPECT_EQ(mgr, nullptr) << lib.LastError();
}

}  // namespace
}  // namespace ferrolin
