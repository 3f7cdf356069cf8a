// The file layer over files that the AMS data writer builds: logical names,
// paths, header values, keyed requests through two- and three-level
// indexes, multi-part data files, and the refusal of damaged indexes.
#include "data/file_layer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "ams_test_files.h"
#include "fresh_library.h"
#include "support/config.h"
#include "support/errors.h"
#include "testing/ams_index.h"
#include "testing/tempdir.h"

namespace zemmitt {
namespace {

using amstest::LastDiagnostic;
using amstest::PutFile;
using amstest::UseFolder;

// Packed digits hold two decimal digits to a byte, right-aligned: 130 becomes 00 01 30. Byte order
// is then number order, which the index search relies on.
std::vector<std::uint8_t> Key3(int value) { return testkit::AmsPackedDigits(static_cast<std::uint64_t>(value), 3); }

// Each test starts from, and leaves, no settings and an empty diagnostic.
class FileLayerTest : public ::testing::Test {
 protected:
  enginetest::FreshLibrary fresh_;
};
using LogicalFiles = FileLayerTest;
using MultipartFiles = FileLayerTest;
using RawFiles = FileLayerTest;

// Keyed files under the logical name "ZIP5FLE": records "R<key>" for the
// given keys (3-byte packed numbers), in a small-block index so that the
// entries spread over several leaf blocks.
class KeyedFileTest : public FileLayerTest {
 protected:
  // The default block of 40 bytes is a 12-byte block header and four 7-byte entries, each a 3-byte
  // key and a 4-byte pointer. The tests that damage an index count on these sizes for their
  // offsets.
  void Write(const std::vector<int>& keys, testkit::AmsMiddleLevel middle, int blockSize = 12 + 4 * 7) {
    testkit::AmsIndexSpec spec;
    spec.keyLength = 3;
    spec.blockSize = blockSize;
    spec.lengthPrefixed = true;
    spec.middle = middle;
    spec.values = {{"FILECOMPAT", "12/2003"}};
    std::vector<testkit::AmsKeyedRecord> records;
    for (std::size_t i = 0; i < keys.size(); ++i) {
      // The position after the # tells records with equal keys apart: the three for key 30 read
      // R30#2, R30#3 and R30#4.
      const std::string text = "R" + std::to_string(keys[i]) + "#" + std::to_string(i);
      records.push_back({Key3(keys[i]), std::vector<std::uint8_t>(text.begin(), text.end())});
    }
    files_ = testkit::WriteAmsRecordFiles(spec, records);
    Put();
  }
  // Writes whatever files_ holds now, so a test can alter files_.index and call this again. That
  // must happen before Open(), which already reads the index.
  void Put() {
    const std::string folder = UseFolder(dir_, "CITYSTATE", "cs");
    PutFile(dir_, "cs/zip5fle.dat", files_.data);
    PutFile(dir_, "cs/zip5fle.ndx", files_.index);
  }
  int Open() { return open_table(&table_, "ZIP5FLE", "R"); }
  // The request's result; the record text read, or "" on failure.
  std::string Request(int request, int key, int* result) {
    std::vector<std::uint8_t> k = Key3(key);
    char record[64] = {};
    std::int16_t length = 0;
    *result = read_table_by_key(table_, record, sizeof record, &length, k.data(), k.size(), request);
    return *result == 0 ? std::string(record, static_cast<std::size_t>(length)) : "";
  }
  // Requests that go by position, such as KEY_NEXT, do not depend on the key, so it may stay 0.
  std::string Request(int request, int key = 0) {
    int result;
    return Request(request, key, &result);
  }
  int Result(int request, int key = 0) {
    int result;
    Request(request, key, &result);
    return result;
  }
  testkit::TempDir dir_;
  // Kept after writing, since files_.places gives the byte offsets of the blocks that tests patch;
  // a middle offset of 0 means there is no such level.
  testkit::AmsRecordFiles files_;
  LOGICAL_FILE* table_ = nullptr;
};

// Four entries to a block put these fifteen keys in four leaf blocks. The run of 30 at positions 2
// to 4 crosses the first block boundary, and 60 and 70 lie on either side of the second.
const std::vector<int> kKeys = {10, 20, 30, 30, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130};

TEST_F(KeyedFileTest, SearchesAndStepsWithAndWithoutAMiddleLevel) {
  for (auto middle : {testkit::AmsMiddleLevel::kNever, testkit::AmsMiddleLevel::kAlways}) {
    SCOPED_TRACE(middle == testkit::AmsMiddleLevel::kAlways ? "middle level" : "two levels");
    Write(kKeys, middle);
    ASSERT_EQ(Open(), 0);
    EXPECT_EQ(files_.places.middle != 0, middle == testkit::AmsMiddleLevel::kAlways);
    EXPECT_EQ(Request(KEY_AT_OR_AFTER, 35), "R40#5");  // between two keys: the greater
    EXPECT_EQ(Result(KEY_EQUAL, 35), KEY_NOT_FOUND);
    EXPECT_EQ(Request(KEY_EQUAL, 30), "R30#2");  // the first of equal keys
    EXPECT_EQ(Request(KEY_AT_OR_AFTER, 30), "R30#2");
    EXPECT_EQ(Request(KEY_NEXT), "R30#3");
    EXPECT_EQ(Request(KEY_AT_OR_AFTER, 75), "R80#9");  // in a later leaf block
    EXPECT_EQ(Request(KEY_PREVIOUS), "R70#8");
    EXPECT_EQ(Request(KEY_PREVIOUS), "R60#7");  // across a leaf block
    EXPECT_EQ(Request(KEY_LAST), "R130#14");
    EXPECT_EQ(Result(KEY_NEXT), KEY_PAST_LAST);
    EXPECT_EQ(Request(KEY_FIRST, 99), "R10#0");
    EXPECT_EQ(Result(KEY_PREVIOUS), KEY_BEFORE_FIRST);
    EXPECT_EQ(close_table(table_), 0);
  }
}

TEST_F(KeyedFileTest, AKeyAboveTheHighestFailsWithoutMoving) {
  Write(kKeys, testkit::AmsMiddleLevel::kAuto);
  ASSERT_EQ(Open(), 0);
  EXPECT_EQ(Request(KEY_AT_OR_AFTER, 50), "R50#6");
  // 131 is above the highest key, 130. The miss is an answer and not a failure, so no diagnostic
  // is recorded, and the position stays at #6, from which KEY_NEXT reaches #7.
  EXPECT_EQ(Result(KEY_AT_OR_AFTER, 131), KEY_NOT_FOUND);
  EXPECT_EQ(LastDiagnostic().cls, -1);
  EXPECT_EQ(Request(KEY_NEXT), "R60#7");
}

TEST_F(KeyedFileTest, RequestFirstClearsTheKeyBuffer) {
  Write(kKeys, testkit::AmsMiddleLevel::kAuto);
  ASSERT_EQ(Open(), 0);
  std::uint8_t key[3] = {0x12, 0x34, 0x56};
  char record[64];
  std::int16_t length = 0;
  ASSERT_EQ(read_table_by_key(table_, record, sizeof record, &length, key, sizeof key, KEY_FIRST), 0);
  EXPECT_EQ(std::string(record, static_cast<std::size_t>(length)), "R10#0");
  EXPECT_EQ(key[0] | key[1] | key[2], 0);
}

TEST_F(KeyedFileTest, WildcardScansMatchTheBytesThatAreNotWild) {
  Write(kKeys, testkit::AmsMiddleLevel::kAuto);
  ASSERT_EQ(Open(), 0);
  // 0xFF marks a wild byte. It cannot be mistaken for key data here, because a packed byte holds
  // two decimal digits and ends at 0x99.
  std::uint8_t any[3] = {0xFF, 0xFF, 0xFF};
  char record[64];
  std::int16_t length = 0;
  ASSERT_EQ(Request(KEY_AT_OR_AFTER, 40), "R40#5");
  ASSERT_EQ(read_table_by_key(table_, record, sizeof record, &length, any, 3, KEY_NEXT_MATCH), 0);
  EXPECT_EQ(std::string(record, static_cast<std::size_t>(length)), "R50#6");  // exactly one entry on
  std::uint8_t hundreds[3] = {0xFF, 0x01, 0xFF};                              // 100 to 199
  ASSERT_EQ(read_table_by_key(table_, record, sizeof record, &length, hundreds, 3, KEY_NEXT_MATCH), 0);
  EXPECT_EQ(std::string(record, static_cast<std::size_t>(length)), "R100#11");
  // Backward from #11 the first match is #4, the last of the equal keys. No key from 100 to 199
  // lies before it, so the scan after this one runs off the start.
  std::uint8_t thirty[3] = {0x00, 0x00, 0x30};
  ASSERT_EQ(read_table_by_key(table_, record, sizeof record, &length, thirty, 3, KEY_PREVIOUS_MATCH), 0);
  EXPECT_EQ(std::string(record, static_cast<std::size_t>(length)), "R30#4");
  EXPECT_EQ(read_table_by_key(table_, record, sizeof record, &length, hundreds, 3, KEY_PREVIOUS_MATCH),
            KEY_BEFORE_FIRST);
}

TEST_F(KeyedFileTest, ARecordLongerThanTheBufferIsAReadFailure) {
  Write(kKeys, testkit::AmsMiddleLevel::kAuto);
  ASSERT_EQ(Open(), 0);
  std::vector<std::uint8_t> key = Key3(20);
  // The record R20#1 has five bytes, one more than this buffer. The result code equals that of an
  // absent key, so the diagnostic class is what tells the two apart.
  char small[4];
  std::int16_t length = 0;
  EXPECT_EQ(read_table_by_key(table_, small, sizeof small, &length, key.data(), 3, KEY_EQUAL), KEY_NOT_FOUND);
  EXPECT_EQ(LastDiagnostic().cls, DIAG_CLASS_READ);
  // An exact fit is enough: no room for a terminator is needed, and the length leaves out the
  // two-byte prefix stored in front of the text.
  char fits[5];
  EXPECT_EQ(read_table_by_key(table_, fits, sizeof fits, &length, key.data(), 3, KEY_EQUAL), 0);
  EXPECT_EQ(length, 5);
}

TEST_F(KeyedFileTest, AnUnknownRequestIsRefused) {
  Write(kKeys, testkit::AmsMiddleLevel::kAuto);
  ASSERT_EQ(Open(), 0);
  EXPECT_EQ(Result(3, 10), KEY_NOT_FOUND);
  EXPECT_EQ(LastDiagnostic().cls, DIAG_CLASS_ASSERTION);
  EXPECT_EQ(LastDiagnostic().location, 256);
}

// Index headers and blocks that do not describe a usable index.
TEST_F(KeyedFileTest, AnUnusableIndexIsRefusedAtOpen) {
  // Each row overwrites one little-endian header field at its byte offset. Entry size 8
  // contradicts 3 + 4 = 7, root 65536 and 255 leaf blocks of 40 bytes lie past the end of the
  // small file, and a 14-byte block leaves 2 bytes after its header, too few for an entry. Root
  // offset 0 is the one row reported as an open failure and not as damage.
  const struct {
    const char* what;
    std::size_t at;
    std::vector<std::uint8_t> bytes;
    int cls;
  } cases[] = {
      {"key length 14", 36, {14, 0}, DIAG_CLASS_CORRUPT},
      {"entry size not key length plus 4", 38, {8, 0}, DIAG_CLASS_CORRUPT},
      {"root outside the file", 4, {0, 0, 1, 0}, DIAG_CLASS_CORRUPT},
      {"root offset 0", 4, {0, 0, 0, 0}, DIAG_CLASS_OPEN},
      {"leaf blocks beyond the file", 24, {0xFF, 0, 0, 0}, DIAG_CLASS_CORRUPT},
      {"block smaller than an entry", 28, {14, 0}, DIAG_CLASS_CORRUPT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Write(kKeys, testkit::AmsMiddleLevel::kNever);
    std::copy(c.bytes.begin(), c.bytes.end(), files_.index.begin() + static_cast<std::ptrdiff_t>(c.at));
    Put();
    amstest::ClearDiagnostic();
    EXPECT_EQ(Open(), 1);
    EXPECT_EQ(LastDiagnostic().cls, c.cls);
    EXPECT_EQ(LastDiagnostic().location, 519);
    EXPECT_EQ(table_->index_state, nullptr);
  }
}

TEST_F(KeyedFileTest, RootEntryCountsOfZeroOrAboveTheBlockAreRefused) {
  for (std::uint16_t count : {0, 5}) {  // a 40-byte block holds four entries
    Write(kKeys, testkit::AmsMiddleLevel::kAuto);
    // A block keeps its entry count at byte 8. Writing the low byte is enough, since the count was
    // at most four and its high byte is 0.
    files_.index[files_.places.root + 8] = static_cast<std::uint8_t>(count);
    Put();
    EXPECT_EQ(Open(), 1) << count;
    EXPECT_EQ(LastDiagnostic().cls, DIAG_CLASS_CORRUPT);
  }
}

TEST_F(KeyedFileTest, ADamagedLeafBlockFailsItsRequestOnly) {
  Write(kKeys, testkit::AmsMiddleLevel::kNever);
  // The second block starts 40 bytes after the first and holds positions 4 to 7, so key 40 at
  // position 5 leads into it, while 10 and 100 lie in other blocks. The open does not check this
  // count and succeeds.
  files_.index[files_.places.leaf + 40 + 8] = 0;  // the second leaf block holds no entry
  Put();
  ASSERT_EQ(Open(), 0);
  EXPECT_EQ(Request(KEY_AT_OR_AFTER, 10), "R10#0");
  EXPECT_EQ(Result(KEY_AT_OR_AFTER, 40), KEY_BLOCK_FAILED);
  EXPECT_EQ(LastDiagnostic().cls, DIAG_CLASS_CORRUPT);
  EXPECT_EQ(Request(KEY_AT_OR_AFTER, 100), "R100#11");
}

TEST_F(KeyedFileTest, ABlockNumberOfMinusOneIsNoBlock) {
  // The last root entry points at block -1, the number that also means "no
  // block loaded": the open, which reaches the last record, refuses the
  // index instead of taking the leaf buffer for that block.
  Write(kKeys, testkit::AmsMiddleLevel::kNever);
  // Past the 12-byte block header, three 7-byte entries and the 3-byte key of the fourth lies its
  // pointer; four bytes of 0xFF there read as -1 in a signed 32-bit number.
  const std::size_t pointer = files_.places.root + 12 + 3 * 7 + 3;
  for (std::size_t i = 0; i < 4; ++i) files_.index[pointer + i] = 0xFF;
  Put();
  EXPECT_EQ(Open(), 1);
  EXPECT_EQ(LastDiagnostic().cls, DIAG_CLASS_CORRUPT);
}

TEST_F(KeyedFileTest, ARecordOffsetOutsideTheDataIsAReadFailure) {
  Write(kKeys, testkit::AmsMiddleLevel::kNever);
  const std::size_t pointer = files_.places.leaf + 12 + 3;  // first entry's pointer
  // The second byte of a little-endian pointer adds 0x7F00, or 32,512, far past fifteen records of
  // at most nine bytes. The open does not notice, as it reaches for the last record and not the
  // first.
  files_.index[pointer + 1] = 0x7F;
  Put();
  ASSERT_EQ(Open(), 0);
  EXPECT_EQ(Result(KEY_FIRST), KEY_NOT_FOUND);
  EXPECT_EQ(LastDiagnostic().cls, DIAG_CLASS_READ);
}

TEST_F(KeyedFileTest, ReadsAndSeeksTheDataFile) {
  Write({10, 20}, testkit::AmsMiddleLevel::kAuto);
  ASSERT_EQ(Open(), 0);
  ASSERT_EQ(seek_table(table_, 2, 0), 0);
  EXPECT_EQ(table_record_offset(table_), 2);
  char bytes[8] = {};
  std::uint16_t count = 3;
  ASSERT_EQ(read_table(table_, bytes, &count), 0);
  EXPECT_EQ(std::string(bytes, count), "R10");
  // Origin 2 counts from the end, as in fseek, so no byte is left to read and the request for
  // eight fails instead of returning a short count.
  ASSERT_EQ(seek_table(table_, 0, 2), 0);
  count = 8;
  amstest::ClearDiagnostic();
  EXPECT_EQ(read_table(table_, bytes, &count), 1);
  EXPECT_EQ(LastDiagnostic().cls, DIAG_CLASS_READ);
  EXPECT_EQ(LastDiagnostic().location, 160);
}

TEST_F(LogicalFiles, NamesAreCaseSensitive) {
  EXPECT_NE(find_logical_file("CTYSTATE"), nullptr);
  EXPECT_EQ(find_logical_file("ctystate"), nullptr);
  EXPECT_EQ(LastDiagnostic().cls, DIAG_CLASS_FILE_TABLE);
  EXPECT_EQ(LastDiagnostic().location, 262);
  // Starts as a non-null value so that the null below proves open_table wrote it; nothing may
  // follow this pointer before then.
  LOGICAL_FILE* table = reinterpret_cast<LOGICAL_FILE*>(1);
  EXPECT_EQ(open_table(&table, "NOSUCH", "R"), 1);
  EXPECT_EQ(table, nullptr);
  EXPECT_EQ(open_table(&table, "CTYSTATE", "X"), 1);
  EXPECT_EQ(LastDiagnostic().location, 258);
  EXPECT_EQ(close_table(nullptr), 0);
}

TEST_F(LogicalFiles, PathsJoinTheIndexFolder) {
  // A slash is added unless the folder is empty or already ends in a slash, backslash or colon. An
  // empty folder thus gives a bare file name and not one in the root folder.
  const struct {
    const char* folder;
    const char* index;
    const char* data;
  } cases[] = {
      {"/ams", "/ams/ctystate.ndx", "/ams/ctystate.dat"},
      {"/ams/", "/ams/ctystate.ndx", "/ams/ctystate.dat"},
      {"C:", "C:ctystate.ndx", "C:ctystate.dat"},
      {"D:\\ams\\", "D:\\ams\\ctystate.ndx", "D:\\ams\\ctystate.dat"},
      {"", "ctystate.ndx", "ctystate.dat"},
  };
  for (const auto& c : cases) {
    config_set("CITYSTATE", -1, c.folder, -1);
    char path[256];
    EXPECT_EQ(table_index_path("CTYSTATE", path, sizeof path), 0);
    EXPECT_STREQ(path, c.index);
    EXPECT_EQ(table_data_path("CTYSTATE", path, sizeof path), 0);
    EXPECT_STREQ(path, c.data);
  }
  char path[256];
  EXPECT_EQ(table_index_path("ZADRFLE", path, sizeof path), 1);  // ADDRINDEX is not set
  EXPECT_EQ(LastDiagnostic().location, 327);
  // ZXREFDTL can be opened as a plain file, as the RawFiles test does, but its data path is
  // refused here because the path is built from an index folder.
  EXPECT_EQ(table_data_path("ZXREFDTL", path, sizeof path), 1);  // no index setting
  EXPECT_EQ(LastDiagnostic().location, 294);
}

class HeaderValueTest : public FileLayerTest {
 protected:
  void Write(int skew = 0) {
    testkit::AmsIndexSpec spec;
    spec.keyLength = 6;
    spec.lengthPrefixed = true;
    spec.checksumSkew = skew;
    // RELDATE_C stands before RELDATE: a search that compared the key alone, without the equals
    // sign, would stop at it and return 202312.
    spec.values = {{"RELDATE_C", "202312"}, {"RELDATE", "202401"}, {"FILECOMPAT", "12/2003"}};
    const testkit::AmsRecordFiles files = testkit::WriteAmsRecordFiles(spec, {{{'I', 'L', 1, 2, 3, 4}, {1}}});
    UseFolder(dir_, "CITYSTATE", "cs");
    PutFile(dir_, "cs/ctystate.ndx", files.index);
  }
  static std::string Value(const char* key) {
    const char* value = read_file_header_value("CTYSTATE", key);
    return value != nullptr ? value : "(none)";
  }
  testkit::TempDir dir_;
};

TEST_F(HeaderValueTest, FindsTheEntryWhoseKeyIsFollowedByEquals) {
  Write();
  EXPECT_EQ(Value("RELDATE"), "202401");
  EXPECT_EQ(Value("RELDATE_C"), "202312");
  EXPECT_EQ(Value("FILECOMPAT"), "12/2003");
  // RELDAT begins two of the entries but is not followed by an equals sign in either. An absent,
  // empty or 33-character key gives null without a diagnostic.
  EXPECT_EQ(Value("RELDAT"), "(none)");
  EXPECT_EQ(LastDiagnostic().cls, -1);
  EXPECT_EQ(Value(""), "(none)");
  EXPECT_EQ(Value(std::string(33, 'K').c_str()), "(none)");
  EXPECT_EQ(LastDiagnostic().cls, -1);
}

TEST_F(HeaderValueTest, AChecksumOffByOneGivesNothing) {
  Write(1);
  // One wrong sum withholds both values. Clearing the diagnostic in the loop makes each call
  // report on its own.
  for (const char* key : {"RELDATE", "FILECOMPAT"}) {
    amstest::ClearDiagnostic();
    EXPECT_EQ(Value(key), "(none)");
    EXPECT_EQ(LastDiagnostic().cls, DIAG_CLASS_CORRUPT);
    EXPECT_EQ(LastDiagnostic().location, 256);
  }
}

TEST_F(HeaderValueTest, AMissingOrShortHeaderIsReported) {
  UseFolder(dir_, "CITYSTATE", "cs");
  clear_last_error();
  EXPECT_EQ(Value("RELDATE"), "(none)");
  EXPECT_EQ(LastDiagnostic().cls, DIAG_CLASS_OPEN);
  EXPECT_EQ(last_error_record().iErrorCode, Z4ERR_OPEN);
  EXPECT_EQ(last_error_record().iFileCode, FILE_CTYSTATE_NDX);
  // 511 bytes can be opened but are too few for the header, so this is a read failure and not an
  // open failure.
  PutFile(dir_, "cs/ctystate.ndx", std::vector<std::uint8_t>(511, 0));
  EXPECT_EQ(Value("RELDATE"), "(none)");
  EXPECT_EQ(LastDiagnostic().cls, DIAG_CLASS_READ);
  EXPECT_EQ(LastDiagnostic().location, 247);
}

// The address file over three folder settings with the middle one empty.
TEST_F(MultipartFiles, ReadAcrossTheBoundaryOfTwoParts) {
  testkit::TempDir dir;
  UseFolder(dir, "ADDRESS1", "a1");
  config_set("ADDRESS2", -1, "", -1);
  UseFolder(dir, "ADDRESS3", "a3");
  UseFolder(dir, "ADDRINDEX", "ix");
  std::vector<std::uint8_t> first(3000), second(2000);
  // Each byte equals its offset in the joined file, modulo 256, so the checks below can work out
  // the expected value from the offset alone.
  for (std::size_t i = 0; i < first.size(); ++i) first[i] = static_cast<std::uint8_t>(i);
  for (std::size_t i = 0; i < second.size(); ++i) second[i] = static_cast<std::uint8_t>(i + 3000);
  PutFile(dir, "a1/zadrfle.dat", first);
  PutFile(dir, "a3/zadrfle.dat", second);
  testkit::AmsIndexSpec spec;
  spec.keyLength = 12;
  spec.recordLength = 2048;
  spec.values = {{"FILECOMPAT", "12/2003"}};
  // The sole entry points at offset 2048. Its record covers 2048 to 4095 and so takes 952 bytes
  // from the first part and 1,096 from the second.
  PutFile(dir, "ix/zadrfle.ndx", testkit::WriteAmsIndex(spec, {{std::vector<std::uint8_t>(12, 1), 2048}}));
  LOGICAL_FILE* table = nullptr;
  ASSERT_EQ(open_table(&table, "ZADRFLE", "R"), 0);
  // The empty ADDRESS2 adds no part and does not end the list: ADDRESS3 supplies the second part,
  // and 3000 + 2000 bytes are joined.
  EXPECT_EQ(table->index_state->data->part_count, 2);
  EXPECT_EQ(table->index_state->data->total_size, 5000);
  std::uint8_t key[12] = {};
  std::uint8_t block[2048];
  std::int16_t length = 0;
  ASSERT_EQ(read_table_by_key(table, block, sizeof block, &length, key, 12, KEY_AT_OR_AFTER), 0);
  EXPECT_EQ(length, 2048);
  for (int i = 0; i < 2048; ++i) ASSERT_EQ(block[i], static_cast<std::uint8_t>(2048 + i)) << i;
  // Uncached reads cross the boundary the same way.
  table_set_cache_bypass(table, true);
  // Twenty bytes from 2990 take ten from each part.
  ASSERT_EQ(seek_table(table, 2990, 0), 0);
  std::uint16_t count = 20;
  ASSERT_EQ(read_table(table, block, &count), 0);
  EXPECT_EQ(count, 20);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(block[i], static_cast<std::uint8_t>(2990 + i));
  EXPECT_EQ(close_table(table), 0);
  EXPECT_EQ(table->index_state, nullptr);
}

TEST_F(MultipartFiles, MoreThanTwoGigabytesAreRefused) {
  testkit::TempDir dir;
  UseFolder(dir, "ADDRESS1", "a1");
  UseFolder(dir, "ADDRESS2", "a2");
  // Each part is 1,207,959,552 bytes and fits a signed 32-bit offset, but the sum of 2,415,919,104
  // exceeds the highest value, 2,147,483,647. Truncation sets the size without writing data.
  for (const char* part : {"a1/zadrfle.dat", "a2/zadrfle.dat"}) {
    const std::string path = PutFile(dir, part, {});
    ASSERT_EQ(::truncate(path.c_str(), 0x48000000), 0);  // sparse: 1.125 GiB each
  }
  UseFolder(dir, "ADDRINDEX", "ix");
  testkit::AmsIndexSpec spec;
  spec.keyLength = 12;
  spec.recordLength = 2048;
  PutFile(dir, "ix/zadrfle.ndx", testkit::WriteAmsIndex(spec, {{std::vector<std::uint8_t>(12, 1), 0}}));
  LOGICAL_FILE* table = nullptr;
  EXPECT_EQ(open_table(&table, "ZADRFLE", "R"), 1);
  EXPECT_EQ(table->index_state, nullptr);
}

TEST_F(RawFiles, AFileOpenedForWritingIsNotRead) {
  testkit::TempDir dir;
  UseFolder(dir, "CROSSREF", "x");
  PutFile(dir, "x/zxrefdtl.dat", {1, 2, 3});
  LOGICAL_FILE* table = nullptr;
  // Opening for writing leaves the three bytes in place, as the second open reads them back. The
  // first read fails because of the mode, not because the file is empty.
  ASSERT_EQ(open_table(&table, "ZXREFDTL", "W"), 0);
  char bytes[4];
  std::uint16_t count = 3;
  EXPECT_EQ(read_table(table, bytes, &count), 1);
  EXPECT_EQ(LastDiagnostic().cls, DIAG_CLASS_READ);
  EXPECT_EQ(close_table(table), 0);
  ASSERT_EQ(open_table(&table, "ZXREFDTL", "R"), 0);
  ASSERT_EQ(read_table(table, bytes, &count), 0);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(bytes[2], 3);
  EXPECT_EQ(close_table(table), 0);
}

}  // namespace
}  // namespace zemmitt
