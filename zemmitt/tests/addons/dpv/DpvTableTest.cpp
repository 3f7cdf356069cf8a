// One hashed DPV table over written bit and value tables: keys placed by the
// writer are found, others are not, from the file and from memory; damaged
// tables are refused and failed reads are reported.
#include "addons/dpv/dpv_table.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "testing/dpv_tables.h"
#include "testing/sha256.h"
#include "testing/tempdir.h"

namespace zemmitt {
namespace {

// One table structure serves several opens within a test. Open writes the file, copies its path
// and options into the structure and only then opens it, as the open takes both from there.
class DpvTableTest : public ::testing::Test {
 protected:
  void SetUp() override { dpv_table_reset(&table_); }
  void TearDown() override { dpv_table_close(&table_); }
  std::int32_t Open(const testkit::DpvTableFile& file, std::uint32_t options = 0) {
    // Closing first gives back the descriptor or image of the previous round, which would be lost
    // when the structure is filled again.
    dpv_table_close(&table_);
    const std::string path = dir_.WriteFile("table", testkit::BuildDpvFile(file));
    // The copy is unchecked, so the temporary folder's path must fit the path field.
    std::strcpy(table_.path, path.c_str());
    table_.options = options;
    return dpv_table_open(&table_);
  }
  testkit::TempDir dir_;
  dpv_table table_{};
};

testkit::DpvTableFile dpv_test_bit_table(std::uint32_t segment_size) {
  testkit::DpvTableFile file;
  file.trailer.segmentSize = segment_size;
  for (int row = 0; row < 8; ++row) {
    // Each row is the eight single-bit masks in a rotated order: row 1 starts at 1 << 3 and runs
    // 8, 16, 32, 64, 128, 1, 2, 4. Using the wrong row for a segment would therefore test other
    // bits and miss stored keys.
    for (int bit = 0; bit < 8; ++bit) file.trailer.masks[row][bit] = static_cast<std::uint8_t>(1u << ((3 * row + bit) % 8));
  }
  // The size, 16,384 bytes, is a power of two, as the open demands.
  file.data = testkit::EmptyDpvData(testkit::DpvTableKind::kBits, 1u << 14);
  for (std::uint64_t key = 1000; key < 1200; ++key) {
    testkit::AddDpvKeyBits(file.data, file.trailer, testkit::KeyDigest(key));
  }
  return file;
}

TEST_F(DpvTableTest, BitTablesWithAndWithoutSegmentMasks) {
  // Segment size 0 works without segments; 2048 cuts the 16,384 bytes into eight segments, one for
  // each mask row.
  for (std::uint32_t segment : {0u, 2048u}) {
    for (std::uint32_t options : {0u, kTableInMemory}) {
      ASSERT_EQ(Open(dpv_test_bit_table(segment), options), kEngineOk);
      EXPECT_EQ(table_.options & kTableInMemory, options);
      EXPECT_EQ(std::string(table_.date), "20261201");
      for (std::uint64_t key = 1000; key < 1200; ++key) {
        ASSERT_EQ(dpv_table_probe_bits(&table_, testkit::KeyDigest(key).data()), ProbeAnswer::kPresent) << key;
      }
      int false_hits = 0;
      // These keys were not stored, but their bits may all have been set by others, so a few false
      // hits are allowed. A stored key, in contrast, must always be found.
      for (std::uint64_t key = 5000; key < 5200; ++key) {
        false_hits += dpv_table_probe_bits(&table_, testkit::KeyDigest(key).data()) == ProbeAnswer::kPresent;
      }
      EXPECT_LT(false_hits, 3) << segment;
    }
  }
}

TEST_F(DpvTableTest, ValueTablesTakeTheFirstNonEmptyValue) {
  // Few keys in large tables: no key's first position is taken by another.
  const struct { ProbeKind kind; testkit::DpvTableKind written; std::size_t length; } kinds[] = {
      {ProbeKind::kValue16, testkit::DpvTableKind::kValue16, 1u << 16},
      {ProbeKind::kValue8, testkit::DpvTableKind::kValue8, 1u << 16},
      {ProbeKind::kValue8Shifted, testkit::DpvTableKind::kValue8Shifted, 1u << 16},
  };
  for (const auto& k : kinds) {
    testkit::DpvTableFile file;
    file.data = testkit::EmptyDpvData(k.written, k.length);
    for (std::uint64_t key = 1; key <= 20; ++key) {
      // The values run from 101 to 120 and so fit the 8-bit tables as well. Key 7 is stored with 0
      // to show that this is read as absent.
      ASSERT_TRUE(testkit::AddDpvKeyValue(file.data, k.written, testkit::KeyDigest(key),
                                          static_cast<std::uint16_t>(key == 7 ? 0 : key + 100)));
    }
    ASSERT_EQ(Open(file), kEngineOk);
    std::uint32_t value = 0;
    for (std::uint64_t key = 1; key <= 20; ++key) {
      const ProbeAnswer answer = dpv_table_probe_value(&table_, k.kind, testkit::KeyDigest(key).data(), &value);
      if (key == 7) {
        EXPECT_EQ(answer, ProbeAnswer::kAbsent);  // a stored 0 counts as no value
        EXPECT_EQ(value, 0u);
      } else {
        EXPECT_EQ(answer, ProbeAnswer::kPresent) << key;
        EXPECT_EQ(value, key + 100) << key;
      }
    }
  }
  // In a table without any entry the answer is absent and the value comes back as 0xFFFF, whereas
  // the stored 0 above left 0. Callers must go by the answer and not by the value.
  testkit::DpvTableFile empty;
  empty.data = testkit::EmptyDpvData(testkit::DpvTableKind::kValue16, 256);
  ASSERT_EQ(Open(empty), kEngineOk);
  std::uint32_t value = 0;
  EXPECT_EQ(dpv_table_probe_value(&table_, ProbeKind::kValue16, testkit::KeyDigest(3).data(), &value),
            ProbeAnswer::kAbsent);
  EXPECT_EQ(value, 0xFFFFu);
}

TEST_F(DpvTableTest, DamagedTablesAreRefused) {
  struct Damage { const char* name; void (*apply)(testkit::DpvTableFile&); std::int32_t error; };
  // A segment size of 2047 fails because eight segments cover only 16,376 bytes; the last eight of
  // the 16,384 would need mask row 8, and the rows end at 7. A gap before the trailer is no
  // damage, so that case expects success.
  const Damage damages[] = {
      {"no signature", [](testkit::DpvTableFile& f) { f.trailer.signature = "USPZ"; }, kEngineInvalidTable},
      {"not a power of two", [](testkit::DpvTableFile& f) { f.data.resize(3000); }, kEngineInvalidTable},
      {"past the file", [](testkit::DpvTableFile& f) { f.trailer.dataLength = 1 << 15; }, kEngineInvalidTable},
      {"mask row 8", [](testkit::DpvTableFile& f) { f.trailer.segmentSize = 2047; }, kEngineInvalidTable},
      {"gap before the trailer", [](testkit::DpvTableFile& f) { f.gap = 300; }, kEngineOk},
  };
  for (const auto& d : damages) {
    testkit::DpvTableFile file = dpv_test_bit_table(0);
    d.apply(file);
    EXPECT_EQ(Open(file), d.error) << d.name;
    // A refused table must not keep its descriptor, so the descriptor tells the two outcomes
    // apart.
    EXPECT_EQ(table_.descriptor >= 0, d.error == kEngineOk) << d.name;
  }
  dpv_table_close(&table_);
  std::strcpy(table_.path, dir_.Join("missing").c_str());
  EXPECT_EQ(dpv_table_open(&table_), kEngineAccessDenied);
  // An empty path means that the table is not in use: the open reports no error but leaves no
  // descriptor, so success alone does not prove that there is a table to probe.
  table_.path[0] = '\0';
  EXPECT_EQ(dpv_table_open(&table_), kEngineOk);
  EXPECT_LT(table_.descriptor, 0);
}

TEST_F(DpvTableTest, AFailedReadIsReportedNotTakenForAbsence) {
  ASSERT_EQ(Open(dpv_test_bit_table(0)), kEngineOk);
  // The file shrinks behind the open descriptor, and the position of the key can no longer be
  // read. Answering absent here would turn a device fault into a false statement about the
  // address.
  ASSERT_EQ(::truncate(table_.path, 100), 0);
  EXPECT_EQ(dpv_table_probe_bits(&table_, testkit::KeyDigest(1000).data()), ProbeAnswer::kReadFailed);
  // Open writes the file again in full, so the image is complete before the second cut, and the
  // probe then finds the key without the file.
  ASSERT_EQ(Open(dpv_test_bit_table(0), kTableInMemory), kEngineOk);
  ASSERT_EQ(::truncate(table_.path, 100), 0);
  EXPECT_EQ(dpv_table_probe_bits(&table_, testkit::KeyDigest(1000).data()), ProbeAnswer::kPresent);
}

}  // namespace
}  // namespace zemmitt

namespace zemmitt {
namespace {

// In the first case only the last APT becomes a number sign, the earlier one being part of the
// street, and of 12B just the first character remains. The other cases come back unchanged.
TEST(DpvLine, NormalisesAtTheLastDesignator) {
  const struct { const char* line; const char* unit; const char* secondary; const char* expected; } cases[] = {
      {"100 APT MAIN ST APT 12B", "APT", "12B", "100 APT MAIN ST # 1"},
      {"100 MAIN ST STE 5", "APT", "5", "100 MAIN ST STE 5"},  // designator not in the line
      {"100 MAIN ST APT 5", "APT", "", "100 MAIN ST APT 5"},   // no secondary number
      {"100 MAIN ST APT 5", "", "5", "100 MAIN ST APT 5"},
      {"", "APT", "5", ""},
  };
  for (const auto& c : cases) {
    // The function edits the line in place, so each case is copied into a writable buffer whose
    // size is passed along.
    char line[64] = {};
    std::strcpy(line, c.line);
    dpv_normalize_line(line, sizeof line, c.unit, c.secondary);
    EXPECT_STREQ(line, c.expected) << c.line;
  }
}

TEST(DpvLine, KeyIsZipAndTheLinePaddedOrCutToFifty) {
  // The key is 5 characters of ZIP Code and 50 of line, without a terminator, so the checks build
  // their strings from the array size. For 123451234 only 12345 is used, and the 9 characters of 1
  // MAIN ST are followed by 41 blanks.
  char key[kDpvLineKeySize];
  dpv_line_key("123451234", "1 MAIN ST", key);
  EXPECT_EQ(std::string(key, sizeof key), "123451 MAIN ST" + std::string(41, ' '));
  const std::string long_line(70, 'X');
  dpv_line_key("12345", long_line.c_str(), key);
  EXPECT_EQ(std::string(key, sizeof key), "12345" + std::string(50, 'X'));
}

}  // namespace
}  // namespace zemmitt
