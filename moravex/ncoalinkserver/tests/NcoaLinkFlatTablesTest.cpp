/*
 * Holds the flat tables to one contract: opening, reading byte ranges, testing single bits and
 * reporting errors. Helpers build known bytes and open one written file through four table
 * objects, so that a single loop can ask each the same question and expect the same answer. Where
 * the plain file table differs, raising an error instead of returning false, it is tested apart
 * from the others. A parameterised fixture then repeats the checks on multi-file series, once with
 * segments read from files and once with segments held in memory.
 */
#include "ncoalinkserver/NcoaLinkFlatTables.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "testing/ncoalink_files.h"
#include "testing/raised.h"
#include "testing/tempdir.h"

namespace {

using namespace NcoaLink;
namespace ErrorType = ErrorHandling::ErrorType;

constexpr char kBoundaryText[] = "Attempted to read beyond table boundary.";

// Values wrap modulo 256, and a byte's value gives its offset plus the start: with start 0x40,
// offset 6 holds 0x46.
std::vector<std::uint8_t> CountingBytes(std::size_t size, std::uint8_t start) {
  std::vector<std::uint8_t> bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(start + i);
  return bytes;
}

// The three kinds of flat table over one written file: a file table, an
// in-memory table, and segmented tables of both kinds over one segment.
std::vector<std::unique_ptr<CNcoaLinkFlatTable>> FlatTablesOver(const std::string& path) {
  // The order matters to callers: index 0 is the plain file table, which the read test treats
  // separately. The path carries no number pattern, so each segmented table opens it as its only
  // segment.
  std::vector<std::unique_ptr<CNcoaLinkFlatTable>> tables;
  tables.push_back(std::make_unique<CNcoaLinkFileTable>());
  tables.push_back(std::make_unique<CNcoaLinkInMemoryTable>());
  tables.push_back(std::make_unique<CNcoaLinkSegmentedTable>(false));
  tables.push_back(std::make_unique<CNcoaLinkSegmentedTable>(true));
  for (auto& table : tables) EXPECT_FALSE(table->Open(path).IsError());
  return tables;
}

TEST(NcoaLinkFlatTablesTest, BitsAreNumberedFromTheMostSignificant) {
  testkit::TempDir dir;
  testkit::FlatTableBits bits;
  bits.size = 16;
  // Pairs are byte offset and bit number. Bit 0 is the mask 0x80 and bit 7 the mask 0x01, so the
  // pair 5, 7 sets the lowest bit of byte 5.
  bits.setBits = {{0, 0}, {5, 7}, {15, 3}};
  const std::string path = dir.WriteFile("CLK.HSB", testkit::WriteFlatTable(bits));
  for (auto& table : FlatTablesOver(path)) {
    EXPECT_EQ(table->GetSize(), 16u);
    for (std::uint64_t offset = 0; offset < 16; ++offset) {
      for (int bit = 0; bit < 8; ++bit) {
        const bool set = (offset == 0 && bit == 0) || (offset == 5 && bit == 7) || (offset == 15 && bit == 3);
        EXPECT_EQ(table->IsBitSet(offset, bit), set) << offset << "/" << bit;
      }
    }
  }
}

// With four bytes of 0xFF a bit inside the data is set wherever it lies, so a false answer can
// only come from the range check. Offset 0x100000003 would become 3 if cut to 32 bits and would
// then wrongly answer true.
TEST(NcoaLinkFlatTablesTest, BitTestsOutsideTheDataAnswerFalseWithoutReading) {
  testkit::TempDir dir;
  testkit::FlatTableBits bits;
  bits.size = 4;
  bits.fill = 0xFF;
  const std::string path = dir.WriteFile("DPH.HSA", testkit::WriteFlatTable(bits));
  for (auto& table : FlatTablesOver(path)) {
    for (const auto& [offset, bit] : std::vector<std::pair<std::uint64_t, int>>{
             {0, 8}, {0, -1}, {0, 100}, {4, 0}, {5, 0}, {0x100000003ull, 0}, {~0ull, 0}}) {
      EXPECT_FALSE(table->IsBitSet(offset, bit)) << offset << "/" << bit;
      EXPECT_EQ(table->GetLastError().type, ErrorType::UnknownValue);
    }
    // The last bit of the last byte is still in range, and the refusals before it have not
    // disturbed the table.
    EXPECT_TRUE(table->IsBitSet(3, 7));
  }
  // An unopened table holds no data at all.
  CNcoaLinkInMemoryTable unopened;
  EXPECT_FALSE(unopened.IsBitSet(0, 0));
  CNcoaLinkSegmentedTable unopenedSeries(true);
  EXPECT_FALSE(unopenedSeries.IsBitSet(0, 0));
}

TEST(NcoaLinkFlatTablesTest, ReadsInsideTheTableCopyAndOutsideAreRefused) {
  testkit::TempDir dir;
  const std::string path = dir.WriteFile("DSC.DAT", CountingBytes(10, 0x40));
  auto tables = FlatTablesOver(path);
  // Starts at 1 because the file table at index 0 reports a read past the end in another way,
  // checked below.
  for (std::size_t i = 1; i < tables.size(); ++i) {
    CNcoaLinkFlatTable& table = *tables[i];
    std::uint8_t buffer[4] = {0, 0, 0, 0};
    EXPECT_TRUE(table.Read(6, 4, buffer));
    EXPECT_EQ(buffer[0], 0x46);
    EXPECT_EQ(buffer[3], 0x49);
    // A read of no bytes is accepted at the very end, where offset equals size; one byte more from
    // there is refused.
    EXPECT_TRUE(table.Read(10, 0, buffer));
    EXPECT_FALSE(table.Read(10, 1, buffer));
    EXPECT_EQ(table.GetLastError().type, ErrorType::UnknownValue);
    EXPECT_EQ(table.GetLastError().message, kBoundaryText);
    // Offset plus length wraps round to 7 here, which is below the size of 10, so a plain check of
    // the sum would let the read through. The buffer keeps its 0x46 because nothing is copied on
    // refusal.
    EXPECT_FALSE(table.Read(8, ~0ull, buffer));
    EXPECT_EQ(buffer[0], 0x46);
  }
  // The file table refuses through the reader.
  std::uint8_t buffer[4];
  // Three refusals with three outcomes: a start inside the file that runs past its end raises, a
  // start beyond the end returns false with OutOfRange, and an offset that needs more than 32 bits
  // returns false with the boundary text.
  EXPECT_EQ(testkit::Raised<CGenericError>([&] { tables[0]->Read(8, 4, buffer); }).message, "End of File.");
  EXPECT_FALSE(tables[0]->Read(11, 1, buffer));
  EXPECT_EQ(tables[0]->GetLastError().type, ErrorType::OutOfRange);
  EXPECT_FALSE(tables[0]->Read(0x100000000ull, 1, buffer));
  EXPECT_EQ(tables[0]->GetLastError().message, kBoundaryText);
}

// A failed Open must not drop the data already mapped. After two failures the table still has the
// three bytes 1, 2, 3 of the first file, and only Close brings the size to 0.
TEST(NcoaLinkFlatTablesTest, MappingFailuresCarryTheirMessagesAndKeepTheEarlierMapping) {
  testkit::TempDir dir;
  const std::string good = dir.WriteFile("X.DAT", CountingBytes(3, 1));
  const std::string empty = dir.WriteFile("EMPTY.DAT", "");
  const std::string missing = dir.Join("MISSING.DAT");
  CNcoaLinkInMemoryTable table;
  ASSERT_FALSE(table.Open(good).IsError());
  const CGenericError gone = table.Open(missing);
  EXPECT_EQ(gone.type, ErrorType::DataFileCorrupt);
  EXPECT_EQ(gone.message, "Unable to open the file " + missing + ": error file does not exist");
  const CGenericError nothing = table.Open(empty);
  EXPECT_EQ(nothing.message, "Exception while opening shared memory segment " + empty);
  EXPECT_EQ(table.GetSize(), 3u);
  std::uint8_t byte = 0;
  EXPECT_TRUE(table.Read(2, 1, &byte));
  EXPECT_EQ(byte, 3);
  ASSERT_FALSE(table.Close().IsError());
  EXPECT_EQ(table.GetSize(), 0u);
  EXPECT_FALSE(table.Read(0, 1, &byte));
}

TEST(NcoaLinkFlatTablesTest, FileTableReportsTheReadersErrors) {
  testkit::TempDir dir;
  CNcoaLinkFileTable table;
  const CGenericError missing = table.Open(dir.Join("GONE"));
  EXPECT_EQ(missing.type, ErrorType::InvalidArgument);
  EXPECT_EQ(table.GetSize(), 0u);
  ASSERT_FALSE(table.Open(dir.WriteFile("ONE", "A")).IsError());
  // Close may be repeated: the second call finds nothing open and still reports no error.
  EXPECT_FALSE(table.Close().IsError());
  EXPECT_FALSE(table.Close().IsError());
}

// The parameter goes to the table's constructor: true keeps the segments in memory, false reads
// them from files.
class SegmentedTableTest : public ::testing::TestWithParam<bool> {
 protected:
  testkit::TempDir dir;
};

TEST_P(SegmentedTableTest, SegmentsJoinAtTheRunningSumsOfTheirSizes) {
  testkit::WriteSegmentSeries(dir, "CLK.FLT.%d", {CountingBytes(5, 0), CountingBytes(3, 5), CountingBytes(4, 8)});
  CNcoaLinkSegmentedTable table(GetParam());
  ASSERT_FALSE(table.Open(dir.Join("CLK.FLT.%d")).IsError());
  EXPECT_EQ(table.GetSize(), 12u);
  std::vector<std::uint64_t> starts;
  // The key of a segment is the joined offset of its first byte: sizes 5, 3 and 4 give starts 0, 5
  // and 8, and a total of 12.
  for (const auto& segment : table.GetSegments()) starts.push_back(segment.first);
  EXPECT_EQ(starts, (std::vector<std::uint64_t>{0, 5, 8}));
  // A read across all three segments.
  std::vector<std::uint8_t> all(12);
  ASSERT_TRUE(table.Read(0, 12, all.data()));
  EXPECT_EQ(all, CountingBytes(12, 0));
  std::uint8_t across[3];
  // Takes the last byte of the first segment and the first two of the second, giving 4, 5, 6.
  ASSERT_TRUE(table.Read(4, 3, across));
  EXPECT_EQ(across[0], 4);
  EXPECT_EQ(across[2], 6);
  // 7 = 0b00000111 at offset 7 of the joined table.
  EXPECT_TRUE(table.IsBitSet(7, 7));
  EXPECT_FALSE(table.IsBitSet(7, 4));
  EXPECT_FALSE(table.Close().IsError());
}

TEST_P(SegmentedTableTest, AMissingFirstSegmentFailsAndAPatternWithoutNumberOpensOneFile) {
  CNcoaLinkSegmentedTable missing(GetParam());
  const CGenericError error = missing.Open(dir.Join("ANK.FLT.%d"));
  // The segmented table passes on the error of the segment kind it uses, so the type depends on
  // the parameter.
  EXPECT_EQ(error.type, GetParam() ? ErrorType::DataFileCorrupt : ErrorType::InvalidArgument);
  EXPECT_TRUE(missing.GetSegments().empty());
  EXPECT_EQ(missing.GetSize(), 0u);
  dir.WriteFile("SINGLE", CountingBytes(2, 0));
  // A neighbour with a similar name must not be joined on. The pattern names the same file however
  // often it is filled in, so the series has to end after one segment.
  dir.WriteFile("SINGLE2", CountingBytes(2, 0));
  CNcoaLinkSegmentedTable single(GetParam());
  ASSERT_FALSE(single.Open(dir.Join("SINGLE")).IsError());
  EXPECT_EQ(single.GetSegments().size(), 1u);
  EXPECT_EQ(single.GetSize(), 2u);
}

INSTANTIATE_TEST_SUITE_P(FileAndMemory, SegmentedTableTest, ::testing::Bool());

}  // namespace
