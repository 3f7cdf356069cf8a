// The early-warning table built from ews.txt in memory and as the
// directory's files, against the structures the directory writer makes from
// the format.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "database/data_files/ews_table.h"
#include "lookup_fixtures.h"
#include "testing/directory_writer.h"
#include "testing/tempdir.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using testkit::EwsRecord;

// Exercises both ways of turning ews.txt into images of names, entries and index: LoadEwsTable
// fills them in memory, and RebuildEwsFiles writes them to the str folder as ews.chr, ews.bin and
// ews.ndx. Both return false on success, hence the negated assertions. A rebuild reports each path
// to a callback and stores the text's modification time once the files are done; that stored time
// decides whether a later call does any work. Expected bytes come from the directory writer's own
// structures.
const std::map<std::string, int> kDirectionals = {{"N", 1}, {"S", 2}, {"E", 3}, {"W", 4}, {"SW", 8}};
const std::map<std::string, int> kSuffixes = {{"AVE", 1}, {"ST", 108}};

std::vector<EwsRecord> SampleRecords() {
  // The 501 ELM records are split by BIRCH and the ZIP Codes are unsorted, so the builder has to
  // group as well as sort. OAK occurs under two ZIP Codes but is stored once among the names.
  return {EwsRecord::Header(7, 15, 2024),        EwsRecord::Street(60601, "", "OAK", "ST", ""),
          EwsRecord::Street(501, "N", "ELM", "ST", ""), EwsRecord::Street(501, "", "ELM", "AVE", "SW"),
          EwsRecord::Street(501, "", "BIRCH", "XX", ""), EwsRecord::Street(501, "W", "ELM", "", ""),
          EwsRecord::Street(1203, "", "OAK", "", "")};
}

// A directory with ews.txt written beside it, and the word tables loaded.
class EwsTableTest : public ::testing::Test {
 protected:
  // Directories go under one temporary folder per test, so a test that writes several passes a
  // different name for each.
  testkit::WrittenDirectory WriteDirectory(std::vector<EwsRecord> records, const std::string& name = "dir") {
    testkit::DirectoryDescription d;
    d.ews = std::move(records);
    return testkit::DirectoryWriter(d).Write(dir_.Join(name));
  }
  std::string Str(const testkit::WrittenDirectory& w, const std::string& name) { return w.folder + "/str/" + name; }

  const tarnwicktest::LoadedWordTables tables_;
  const testkit::TempDir dir_;
};

TEST_F(EwsTableTest, TheImagesHoldTheFormatsStructures) {
  const testkit::WrittenDirectory w = WriteDirectory(SampleRecords());
  EwsTable table;
  EwsLoadFailure failure;
  ASSERT_FALSE(LoadEwsTable(w.ewsFolder, table, failure));
  const testkit::EwsStructures expected = testkit::ExpectedEwsStructures(SampleRecords(), kDirectionals, kSuffixes);
  EXPECT_EQ(table.names, expected.names);
  EXPECT_EQ(table.entries, expected.entries);
  EXPECT_EQ(table.index, expected.index);
  // 501 ELM holds its three records' items in file order: size 17.
  EXPECT_EQ(std::string(table.names.begin(), table.names.end()), std::string("BIRCH\0ELM\0OAK\0", 14));
  // 501 BIRCH comes first and has one item, 8 + 3 = 11 bytes, so ELM's size field begins at byte
  // 11. It is 8 + 3 * 3 = 17, low byte first.
  EXPECT_EQ(Bytes(table.entries.begin() + 11, table.entries.begin() + 13), (Bytes{17, 0}));
}

TEST_F(EwsTableTest, AMissingOrUnreadableTextFailsWithItsKind) {
  struct Case {
    const char* name;
    bool folderInItsPlace;
    std::int32_t errorKind;
  };
  // A folder named ews.txt exists but cannot be read as a text, so it gets a kind of its own,
  // different from that of a missing file.
  for (const Case& c : {Case{"missing", false, 4}, Case{"a folder", true, 1}}) {
    const testkit::TempDir folder;
    if (c.folderInItsPlace) folder.MakeDir("ews.txt");
    // The images are filled beforehand, so the check for emptiness proves that a failed load
    // clears what the caller passed in.
    EwsTable table{{1}, {2}, {3}};
    EwsLoadFailure failure;
    // The folder is passed with its closing slash, and the diagnostic shows the file name placed
    // directly after it.
    EXPECT_TRUE(LoadEwsTable(folder.path() + "/", table, failure)) << c.name;
    EXPECT_EQ(failure.status, 3) << c.name;
    EXPECT_EQ(failure.errorKind, c.errorKind) << c.name;
    EXPECT_EQ(failure.fileCode, 11) << c.name;
    EXPECT_EQ(failure.fileName, "ews.txt") << c.name;
    EXPECT_EQ(failure.diagnostic, "Full File Pathname: " + folder.path() + "/ews.txt\n") << c.name;
    EXPECT_TRUE(table.names.empty() && table.entries.empty() && table.index.empty()) << c.name;
  }
}

TEST_F(EwsTableTest, AStreetWithMoreItemsThanItsSizeFieldCountsFailsTheLoad) {
  // The size field has 16 bits. 21843 items need 8 + 3 * 21843 = 65537 bytes, beyond 65535, while
  // 21842 items need 65534 and fit. Equal records are not merged: each adds an item of its own.
  const std::vector<EwsRecord> records(21843, EwsRecord::Street(501, "", "ELM", "ST", ""));
  const testkit::WrittenDirectory w = WriteDirectory(records);
  EwsTable table;
  EwsLoadFailure failure;
  EXPECT_TRUE(LoadEwsTable(w.ewsFolder, table, failure));
  EXPECT_EQ(failure.errorKind, 2);
  EXPECT_TRUE(table.entries.empty());
  const testkit::WrittenDirectory fits = WriteDirectory(std::vector<EwsRecord>(21842, records.front()), "fits");
  // The table and failure objects of the failed load are used again, so a failure must not spoil a
  // later success.
  ASSERT_FALSE(LoadEwsTable(fits.ewsFolder, table, failure));
  EXPECT_EQ(table.entries.size(), 8u + 3 * 21842);
  EXPECT_EQ(table.entries[0] | table.entries[1] << 8, 8 + 3 * 21842);
}

TEST_F(EwsTableTest, TheRebuiltFilesEqualTheImagesAndListTheirSizes) {
  const testkit::WrittenDirectory w = WriteDirectory(SampleRecords());
  std::vector<std::string> listed;
  // The callback is run once a file is written, and its true return lets the rebuild go on to the
  // next file.
  ASSERT_FALSE(RebuildEwsFiles(w.ewsFolder, w.folder, [&](const std::string& path) {
    listed.push_back(path);
    return true;
  }));
  EwsTable table;
  EwsLoadFailure failure;
  ASSERT_FALSE(LoadEwsTable(w.ewsFolder, table, failure));
  EXPECT_EQ(testkit::ReadFileBytes(Str(w, "ews.chr")), table.names);
  EXPECT_EQ(testkit::ReadFileBytes(Str(w, "ews.bin")), table.entries);
  EXPECT_EQ(testkit::ReadFileBytes(Str(w, "ews.ndx")), table.index);
  // The order matters as well as the names. The modification time file is not reported to the
  // callback.
  EXPECT_EQ(listed, (std::vector<std::string>{Str(w, "ews.chr"), Str(w, "ews.bin"), Str(w, "ews.ndx")}));
  struct stat status {};
  ASSERT_EQ(::stat((w.ewsFolder + "ews.txt").c_str(), &status), 0);
  std::tm local{};
  // The stored text is local time in the form of asctime_r, which needs a buffer of at least 26
  // bytes.
  char expected[64];
  ::asctime_r(::localtime_r(&status.st_mtime, &local), expected);
  EXPECT_EQ(testkit::ReadFile(Str(w, "ewsmodtime.txt")), expected);
}

TEST_F(EwsTableTest, AnUnchangedTextIsNotRebuilt) {
  const testkit::WrittenDirectory w = WriteDirectory(SampleRecords());
  int updates = 0;
  // The expression counts the call and yields true, so no update fails here.
  const auto update = [&](const std::string&) { return ++updates > 0; };
  ASSERT_FALSE(RebuildEwsFiles(w.ewsFolder, w.folder, update));
  // A deleted output does not cause a rebuild, because the stored modification time still agrees.
  // The second call returns true, leaves the count at 3 and does not bring the file back.
  std::filesystem::remove(Str(w, "ews.chr"));
  EXPECT_TRUE(RebuildEwsFiles(w.ewsFolder, w.folder, update));
  EXPECT_EQ(updates, 3);
  EXPECT_FALSE(testkit::FileExists(Str(w, "ews.chr")));
  // A new modification time rebuilds.
  const utimbuf times{1000000000, 1000000000};
  // The new time is older than the stored one, so what counts is a difference and not a later
  // date.
  ASSERT_EQ(::utime((w.ewsFolder + "ews.txt").c_str(), &times), 0);
  EXPECT_FALSE(RebuildEwsFiles(w.ewsFolder, w.folder, update));
  EXPECT_EQ(updates, 6);
  EXPECT_TRUE(testkit::FileExists(Str(w, "ews.chr")));
  EXPECT_EQ(testkit::ReadFile(Str(w, "ewsmodtime.txt")), EwsModificationTimeText(1000000000));
}

// A rebuild that fails part way stores no modification time, so the next
// call tries again.
TEST_F(EwsTableTest, AFailedRebuildIsTriedAgain) {
  struct Case {
    const char* name;
    std::string failingList;  // the file whose size list update fails
    std::string blockedFile;  // a folder standing where the file goes
    std::set<std::string> written;
  };
  // The list update for ews.bin fails after that file is written, so it exists while ews.ndx does
  // not. A blocked ews.ndx leaves the two files before it, and a blocked ews.chr leaves none.
  for (const Case& c : {Case{"size list", "ews.bin", "", {"ews.chr", "ews.bin"}},
                        Case{"write", "", "ews.ndx", {"ews.chr", "ews.bin"}}, Case{"first write", "", "ews.chr", {}}}) {
    const testkit::WrittenDirectory w = WriteDirectory(SampleRecords(), c.name);
    // The inner folder keeps the blocking one from being empty, so neither a plain remove nor a
    // rename of a file onto it can succeed.
    if (!c.blockedFile.empty()) std::filesystem::create_directories(Str(w, c.blockedFile) + "/inside");
    // Every string ends with the empty string, so without the first test a case with no failing
    // list would fail at ews.chr.
    const auto failing = [&](const std::string& path) { return c.failingList.empty() || !path.ends_with(c.failingList); };
    EXPECT_TRUE(RebuildEwsFiles(w.ewsFolder, w.folder, failing)) << c.name;
    EXPECT_FALSE(testkit::FileExists(Str(w, "ewsmodtime.txt"))) << c.name;
    // Mere existence would count the blocking folder as a written file, so the check asks for a
    // regular file.
    for (const char* name : {"ews.chr", "ews.bin", "ews.ndx"})
      EXPECT_EQ(std::filesystem::is_regular_file(Str(w, name)), c.written.count(name) == 1) << c.name << " " << name;
    if (!c.blockedFile.empty()) std::filesystem::remove_all(Str(w, c.blockedFile));
    EXPECT_FALSE(RebuildEwsFiles(w.ewsFolder, w.folder, [](const std::string&) { return true; })) << c.name;
    // The index has 6 leading bytes and 10 for each of the ZIP Codes 501, 1203 and 60601, 36 in
    // all.
    EXPECT_EQ(testkit::ReadFileBytes(Str(w, "ews.ndx")).size(), 6u + 10 * 3) << c.name;
    EXPECT_TRUE(testkit::FileExists(Str(w, "ewsmodtime.txt"))) << c.name;
  }
}

TEST_F(EwsTableTest, AReadOnlyFileIsReadOnlyAgainAfterTheRebuild) {
  const testkit::WrittenDirectory w = WriteDirectory(SampleRecords());
  testkit::WriteSparseFile(Str(w, "ews.bin"), {1, 2, 3});
  // The rebuild has to get past the missing write permission and put it back afterwards. The
  // comparison of contents rules out that the old three bytes were simply left alone.
  ASSERT_EQ(::chmod(Str(w, "ews.bin").c_str(), 0444), 0);
  ASSERT_FALSE(RebuildEwsFiles(w.ewsFolder, w.folder, [](const std::string&) { return true; }));
  struct stat status {};
  ASSERT_EQ(::stat(Str(w, "ews.bin").c_str(), &status), 0);
  // The mask covers the write bits of owner, group and others.
  EXPECT_EQ(status.st_mode & 0222, 0u);
  EXPECT_EQ(testkit::ReadFileBytes(Str(w, "ews.bin")),
            testkit::ExpectedEwsStructures(SampleRecords(), kDirectionals, kSuffixes).entries);
}

TEST_F(EwsTableTest, WithoutItsTextNothingIsRebuilt) {
  testkit::DirectoryDescription d;
  const testkit::WrittenDirectory w = testkit::DirectoryWriter(d).Write(dir_.Join("plain"));
  // A missing text returns true just as an unchanged one does, so the return value does not tell
  // the two apart.
  EXPECT_TRUE(RebuildEwsFiles(w.ewsFolder, w.folder, [](const std::string&) { return true; }));
  EXPECT_FALSE(testkit::FileExists(Str(w, "ews.chr")));
  EXPECT_FALSE(testkit::FileExists(Str(w, "ewsmodtime.txt")));
}

TEST_F(EwsTableTest, ModificationTimesTakeTheTextOfTheFormat) {
  for (const std::int64_t seconds : {std::int64_t{0}, std::int64_t{1000000000}, std::int64_t{1720000000}}) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    char expected[64];
    ::asctime_r(::localtime_r(&t, &local), expected);
    EXPECT_EQ(EwsModificationTimeText(seconds), expected);
    // The text is 24 characters and a newline. The newline belongs to the stored text, so a
    // comparison must include it.
    EXPECT_EQ(EwsModificationTimeText(seconds).size(), 25u);
  }
}

}  // namespace
