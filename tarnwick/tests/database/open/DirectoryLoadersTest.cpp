/*
 * Calls the loading steps of AmsDatabase one by one on a database made from a null pointer, with
 * directoryData.folder set by hand to a temporary folder. Deferred files go through
 * LoadedFileTable: a buffer is registered with a length, an offset and a path, and
 * LoadDeferredFiles fills it later, before it maps the sections. The other loaders read their file
 * at once and describe the result in a FileStatusEntry. Failures also show in DatabaseStatus,
 * DatabaseErrorText, directoryErrorState and the error log, all shared state that each test checks
 * within its own DirectoryScope.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "database/open/ams_database.h"
#include "database/open/database_tables.h"
#include "database/open/deferred_reads.h"
#include "database/open/directory_data.h"
#include "directory_fixture.h"
#include "lookup/lookup_options.h"
#include "platform/memory_status.h"
#include "testing/tempdir.h"

namespace {

using tarnwicktest::DirectoryScope;

// A 57-byte record of the multi-match file: ZIP+4 low at 0, high at 7, the
// route at 14, the ZIP Code at 21, the primary numbers at 29 and 42, the kind
// at 55 and the line end.
std::string MultiMatchRecord(const std::string& low, const std::string& high, const std::string& route,
                             const std::string& zip, const std::string& lowPrimary, const std::string& highPrimary,
                             char kind) {
  // The 56 blanks are the columns, and the line end added last makes 57 bytes. The ZIP+4 values
  // and the route must have four characters and the ZIP Code five, because replace with another
  // length would shift every later column.
  std::string record(56, ' ');
  record.replace(0, 4, low);
  record.replace(7, 4, high);
  record.replace(14, 4, route);
  record.replace(21, 5, zip);
  // A primary number overwrites only its own length, so a short one stays left-aligned with blanks
  // behind it. Both fields have room for 13 characters.
  record.replace(29, lowPrimary.size(), lowPrimary);
  record.replace(42, highPrimary.size(), highPrimary);
  record[55] = kind;
  return record + "\n";
}

TEST(DirectoryLoadersTest, ADeferredFileThatNoLongerOpensIsAReadError) {
  DirectoryScope scope;
  const std::string path = scope.Work().WriteFile("gone.bin", "12345678");
  std::vector<std::uint8_t> first(8), second(8);
  const std::string kept = scope.Work().WriteFile("kept.bin", "abcdefgh");
  // The table is given a raw pointer into the vector, so the buffers must stay alive and keep
  // their size until the deferred read is done.
  LoadedFileTable.Register(first.data(), DeferredRead{8, 0, kept});
  LoadedFileTable.Register(second.data(), DeferredRead{8, 0, path});
  // The file goes away after it was registered, so the failure can only appear when the deferred
  // read opens it. The other registered file is still readable, which shows that one bad file is
  // enough to fail the load.
  std::remove(path.c_str());
  AmsDatabase database(nullptr);
  EXPECT_NE(AmsDatabase::LoadDeferredFiles(database), 0);
  EXPECT_EQ(DatabaseStatus.load(), kStatusReadError);
  EXPECT_EQ(DatabaseErrorText, "Read error in file: " + path);
  EXPECT_EQ(directoryErrorState.errorKind, kErrorFileRead);
  EXPECT_EQ(directoryErrorState.diagnostic, "Full File Pathname: " + path + "\n");
}

TEST(DirectoryLoadersTest, DeferredFilesAreReadAtTheirOffsets) {
  DirectoryScope scope;
  const std::string path = scope.Work().WriteFile("data.bin", "0123456789");
  std::vector<std::uint8_t> head(4), tail(3);
  LoadedFileTable.Register(head.data(), DeferredRead{4, 0, path});
  // The fields are length, then offset: three bytes from offset 7 of the ten digits give 789. Both
  // entries name the same path, so each read has to go to its own offset.
  LoadedFileTable.Register(tail.data(), DeferredRead{3, 7, path});
  directoryData.folder = scope.Work().path();
  AmsDatabase database(nullptr);
  // The section map fails without out.ndx; the reads came first.
  AmsDatabase::LoadDeferredFiles(database);
  EXPECT_EQ(std::string(head.begin(), head.end()), "0123");
  EXPECT_EQ(std::string(tail.begin(), tail.end()), "789");
}

TEST(DirectoryLoadersTest, AMissingFileIsReportedAndLoggedUnderProfileEleven) {
  // Both profiles must leave the same error state, and only the log differs: profile 11 writes a
  // line and profile 9 writes none.
  for (const std::uint32_t profile : {9u, 11u}) {
    DirectoryScope scope;
    lookupOptions.InitProfile(profile);
    directoryData.folder = scope.Work().path();
    AmsDatabase database(nullptr);
    FileStatusEntry row{};
    EXPECT_FALSE(database.LoadDataFile("\\out\\out.zip", row, true));
    // The row gets its name even though the load fails, while its status text stays empty.
    EXPECT_STREQ(row.name, "\\out\\out.zip");
    EXPECT_STREQ(row.status, "");
    EXPECT_EQ(DatabaseStatus.load(), kStatusFileMissing);
    EXPECT_EQ(directoryErrorState.errorKind, kErrorFileFind);
    EXPECT_EQ(directoryErrorState.fileCode, kFileIdDirectory);
    EXPECT_EQ(directoryErrorState.fileName, "\\out\\out.zip");
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The rest of the path is left open.
    EXPECT_EQ(directoryErrorState.diagnostic.rfind("Full File Pathname: " + scope.Work().path(), 0), 0u);
    EXPECT_EQ(scope.ErrorLog(), profile == 11 ? "\\out\\out.zip: File Missing error\r\n\n" : "") << profile;
  }
}

TEST(DirectoryLoadersTest, ABufferAsLargeAsTheAvailableMemoryIsRefused) {
  DirectoryScope scope;
  scope.Work().WriteFile("out/out.zip", std::string(100, 'z'));
  directoryData.folder = scope.Work().path();
  AmsDatabase database(nullptr);
  FileStatusEntry row{};
  // The file has exactly 100 bytes, so this tests the border: a buffer equal to the available
  // memory is already refused.
  platform::SetAvailablePhysicalMemory(100);
  const FileImage refused = database.LoadDataFile("\\out\\out.zip", row, false);
  // The override is lifted right after the load, so that it does not reach the loads of later
  // tests.
  platform::ClearAvailablePhysicalMemory();
  EXPECT_FALSE(refused);
  EXPECT_STREQ(row.status, "Buffer Not Allocated");
  EXPECT_EQ(DatabaseStatus.load(), kStatusNoMemory);
  EXPECT_EQ(directoryErrorState.errorKind, kErrorMemory);
  EXPECT_EQ(DatabaseErrorText, "buffer Error on  \\out\\out.zip");
}

TEST(DirectoryLoadersTest, MultiMatchRecordsKeepEveryWholeRecord) {
  // The counts follow from steps of 57 bytes. A file of 57 + 56 bytes holds two records, because
  // only the line end is missing. One of 3 * 57 bytes with a zeroed middle also gives two. One of
  // 57 + 16 bytes gives one, because the rest ends inside the route.
  struct Case {
    std::string file;
    std::size_t records;
  } const cases[] = {
      {"", 0},
      {MultiMatchRecord("0001", "0099", "C001", "12345", "100", "198", 'S'), 1},
      // A last record without its line end still holds every column.
      {MultiMatchRecord("0001", "0099", "C001", "12345", "100", "198", 'S') +
           MultiMatchRecord("0100", "0199", "R012", "12345", "1", "9", 'H').substr(0, 56),
       2},
      // An empty record (its first byte 0) is skipped, not kept as a copy.
      {MultiMatchRecord("0001", "0099", "C001", "12345", "100", "198", 'S') + std::string(57, '\0') +
           MultiMatchRecord("0100", "0199", "R012", "12345", "1", "9", 'H'),
       2},
      // A last record cut inside its columns is dropped.
      {MultiMatchRecord("0001", "0099", "C001", "12345", "100", "198", 'S') + "0100   0199   R0", 1},
  };
  for (const Case& c : cases) {
    DirectoryScope scope;
    scope.Work().WriteFile("str/crrtmultimatch.bin", c.file);
    directoryData.folder = scope.Work().path();
    AmsDatabase database(nullptr);
    FileStatusEntry row{};
    // Even the empty file counts as loaded. It gives no records, but it is not an error.
    ASSERT_TRUE(database.LoadCarrierRouteMultiMatch(row));
    EXPECT_STREQ(row.status, "File Loaded");
    ASSERT_EQ(CarrierRouteMultiMatch.size(), c.records);
    if (c.records == 0) continue;
    const CarrierRouteMultiMatchRecord& first = CarrierRouteMultiMatch[0];
    EXPECT_EQ(first.zip, 12345);
    EXPECT_EQ(first.zip4Low, 1);
    EXPECT_EQ(first.zip4High, 99);
    // The route letter becomes the top four bits and the number the low twelve: C is 2 and 001 is
    // 1, which gives 0x2001.
    EXPECT_EQ(first.routeCode, 0x2001);
    EXPECT_EQ(first.routeText, "C001");
    EXPECT_EQ(first.kind, 'S');
    if (c.records == 2) {
      // The three digits are read as a decimal number, so R012 is 3 * 0x1000 + 12, or 0x300C.
      EXPECT_EQ(CarrierRouteMultiMatch[1].routeCode, 0x300C);
      EXPECT_EQ(CarrierRouteMultiMatch[1].kind, 'H');
    }
  }
}

TEST(DirectoryLoadersTest, AMissingMultiMatchFileIsAnOpenError) {
  DirectoryScope scope;
  directoryData.folder = scope.Work().path();
  AmsDatabase database(nullptr);
  FileStatusEntry row{};
  EXPECT_FALSE(database.LoadCarrierRouteMultiMatch(row));
  // Unlike LoadDataFile, which leaves the status text empty for a missing file, this loader fills
  // it in.
  EXPECT_STREQ(row.status, "File Open Failed");
  EXPECT_EQ(DatabaseStatus.load(), kStatusFileMissing);
  EXPECT_EQ(DatabaseErrorText, "Open error");
  // Only this part of the log is compared, so text before or after it does not matter.
  EXPECT_NE(scope.ErrorLog().find("crrtmultimatch.bin: Open error\n"), std::string::npos);
}

// The letters B, C, R, P, D, H and G give the top digits 1 to 7 in that order. The number is
// decimal, so 999 becomes 0x3E7 and R999 becomes 0x33E7. Another letter such as X gives 0 at the
// top and keeps its number.
TEST(DirectoryLoadersTest, RouteCodesOfEveryLetter) {
  EXPECT_EQ(CarrierRouteCode("B001"), 0x1001);
  EXPECT_EQ(CarrierRouteCode("C001"), 0x2001);
  EXPECT_EQ(CarrierRouteCode("R999"), 0x33E7);
  EXPECT_EQ(CarrierRouteCode("P010"), 0x400A);
  EXPECT_EQ(CarrierRouteCode("D002"), 0x5002);
  EXPECT_EQ(CarrierRouteCode("H003"), 0x6003);
  EXPECT_EQ(CarrierRouteCode("G004"), 0x7004);
  EXPECT_EQ(CarrierRouteCode("X005"), 0x0005);
}

}  // namespace
