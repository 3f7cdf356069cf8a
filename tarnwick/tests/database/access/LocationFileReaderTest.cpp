// The location file reader over location pairs written by the directory
// writer, in memory mode (over the data file's image) and on demand.

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "database/access/location_file_reader.h"
#include "testing/directory_writer.h"
#include "testing/tempdir.h"

namespace {

using testkit::ByteVector;

// A directory folder holding only the location pair of the description.
class LocationPair {
 public:
  // Formats below 5 use the older set. older_ is set before the body runs because DataPath()
  // depends on it to choose the file name.
  explicit LocationPair(const testkit::DirectoryDescription& d) : older_(d.format < 5) {
    for (const auto& [name, bytes] : testkit::DirectoryWriter(d).Files())
      if (name.starts_with("str/rlu_")) dir_.WriteFile(name, bytes);
    // The image is copied once, so later changes to the files on disk reach on-demand reads but
    // not the data of memory mode.
    const std::string data = testkit::ReadFile(DataPath());
    image_.assign(data.begin(), data.end());
  }

  // The tests declare the pair ahead of its readers, so the folder and the image outlive them.
  std::unique_ptr<dgu::LocationFileReader> Reader(bool onDemand) const {
    return std::make_unique<dgu::LocationFileReader>(dir_.path(), older_, onDemand, image_);
  }
  std::string DataPath() const { return dgu::LocationFilePath(dir_.path(), older_, ".bin"); }
  std::string IndexPath() const { return dgu::LocationFilePath(dir_.path(), older_, ".ndx"); }

 private:
  testkit::TempDir dir_;
  bool older_;
  std::vector<std::uint8_t> image_;
};

// Blocks are keyed by number, and numbers left out become empty blocks.
testkit::DirectoryDescription WithLocationBlocks(std::map<std::uint32_t, ByteVector> blocks, int format = 6) {
  testkit::DirectoryDescription d;
  d.format = format;
  d.locationBlocks = std::move(blocks);
  return d;
}

// A null answer and a block of length 0 both come back as an empty vector, so tests that must tell
// them apart call ReadBlock themselves.
ByteVector ReadLocationBlock(dgu::LocationFileReader& reader, std::uint32_t block) {
  std::uint32_t length = 0;
  const std::uint8_t* data = reader.ReadBlock(block, length);
  return data ? ByteVector(data, data + length) : ByteVector{};
}

TEST(LocationFileReaderTest, BlocksAreServedInBothModesOfBothSets) {
  for (const int format : {4, 6}) {
    // 244139 is the last block served and 244140 the first one refused.
    const LocationPair pair(WithLocationBlocks({{0, {1, 2, 3}}, {7, {9, 9}}, {244139, {4, 5, 6, 7}}}, format));
    for (const bool onDemand : {false, true}) {
      SCOPED_TRACE(testing::Message() << "format " << format << " on demand " << onDemand);
      const auto reader = pair.Reader(onDemand);
      std::uint32_t length = 99;
      EXPECT_EQ(ReadLocationBlock(*reader, 0), (ByteVector{1, 2, 3}));
      EXPECT_EQ(ReadLocationBlock(*reader, 7), (ByteVector{9, 9}));
      EXPECT_EQ(ReadLocationBlock(*reader, 244139), (ByteVector{4, 5, 6, 7}));
      length = 99;
      EXPECT_EQ(reader->ReadBlock(244140, length), nullptr);
      // Adding 1 to this number wraps to 0 in 32 bits, so a bounds check on the following block
      // would wrongly let it through. The 99 shows that a refusal leaves length untouched.
      EXPECT_EQ(reader->ReadBlock(0xFFFFFFFFu, length), nullptr);
      EXPECT_EQ(length, 99u);
    }
  }
}

TEST(LocationFileReaderTest, AnEmptyBlockHasNoLengthInMemoryAndNoBytesOnDemand) {
  const LocationPair pair(WithLocationBlocks({{1, {1}}, {3, {3}}}));
  std::uint32_t length = 99;
  // The temporary reader is gone after this statement, so the pointer is only compared with null
  // and not read.
  EXPECT_NE(pair.Reader(false)->ReadBlock(2, length), nullptr);
  EXPECT_EQ(length, 0u);
  length = 99;
  EXPECT_EQ(pair.Reader(true)->ReadBlock(2, length), nullptr);
  EXPECT_EQ(length, 99u);
}

// The cache holds five blocks and FileReads() counts only the reads that miss it. Blocks 1 to 5
// cost five reads, block 6 is the sixth and pushes out 1, and asking for 1 again is the seventh
// and pushes out 2.
TEST(LocationFileReaderTest, ABlockReadAgainComesFromTheCacheUntilFiveOthersFollow) {
  const LocationPair pair(WithLocationBlocks({{1, {1}}, {2, {2}}, {3, {3}}, {4, {4}}, {5, {5}}, {6, {6}}}));
  const auto reader = pair.Reader(true);
  std::uint32_t length = 0;
  ASSERT_NE(reader->ReadBlock(1, length), nullptr);
  EXPECT_EQ(ReadLocationBlock(*reader, 1), ByteVector{1});
  EXPECT_EQ(reader->FileReads(), 1u);
  for (std::uint32_t b = 2; b <= 5; ++b) ASSERT_NE(reader->ReadBlock(b, length), nullptr);
  // Reading block 1 through the cache does not keep it: blocks leave in the
  // order they were read.
  ASSERT_NE(reader->ReadBlock(1, length), nullptr);
  ASSERT_NE(reader->ReadBlock(6, length), nullptr);
  EXPECT_EQ(reader->CachedBlocks(), (std::vector<std::uint32_t>{2, 3, 4, 5, 6}));
  EXPECT_EQ(reader->FileReads(), 6u);
  EXPECT_EQ(ReadLocationBlock(*reader, 1), ByteVector{1});
  EXPECT_EQ(reader->FileReads(), 7u);
  EXPECT_EQ(reader->CachedBlocks(), (std::vector<std::uint32_t>{3, 4, 5, 6, 1}));
}

TEST(LocationFileReaderTest, AShortIndexLeavesLaterBlocksEmptyAndTheLastListedRunsToTheEnd) {
  testkit::DirectoryDescription d = WithLocationBlocks({{0, {1}}, {2, {2, 2}}, {5, {5}}});
  // Only blocks 0 to 2 are listed. Block 2 has no following start to end it, so it takes in the
  // byte of block 5 as well: 2, 2, 5. Block 5 itself then counts as empty, with the same
  // difference between the modes as any empty block.
  d.locationIndexEntries = 3;
  const LocationPair pair(d);
  for (const bool onDemand : {false, true}) {
    SCOPED_TRACE(onDemand);
    const auto reader = pair.Reader(onDemand);
    std::uint32_t length = 0;
    EXPECT_EQ(ReadLocationBlock(*reader, 0), ByteVector{1});
    EXPECT_EQ(ReadLocationBlock(*reader, 2), (ByteVector{2, 2, 5}));
    length = 99;
    const std::uint8_t* empty = reader->ReadBlock(5, length);
    EXPECT_EQ(empty == nullptr, onDemand);
    EXPECT_EQ(length, onDemand ? 99u : 0u);
  }
}

// Without the index neither mode can find a block; without the data file only on-demand reading
// fails.
TEST(LocationFileReaderTest, FilesThatCannotBeOpenedGiveNoBlocks) {
  for (const bool dataMissing : {false, true}) {
    const LocationPair pair(WithLocationBlocks({{0, {1}}}));
    ASSERT_EQ(unlink((dataMissing ? pair.DataPath() : pair.IndexPath()).c_str()), 0);
    for (const bool onDemand : {false, true}) {
      SCOPED_TRACE(testing::Message() << "data missing " << dataMissing << " on demand " << onDemand);
      if (dataMissing && !onDemand) continue;  // memory mode reads the image it is given
      std::uint32_t length = 99;
      EXPECT_EQ(pair.Reader(onDemand)->ReadBlock(0, length), nullptr);
      EXPECT_EQ(length, 99u);
    }
  }
}

TEST(LocationFileReaderTest, AnIndexLeadingPastTheImageGivesNoBlock) {
  const LocationPair pair(WithLocationBlocks({{0, {1}}, {1, {2}}}));
  // Block 1 is listed as running to 0xFFFF0000.
  std::string index = testkit::ReadFile(pair.IndexPath());
  // Index entries are four bytes, low byte first, and the end of block 1 is the third, at byte 8.
  // The explicit length 4 matters, because the text starts with a zero byte and would otherwise be
  // taken as empty.
  index.replace(8, 4, std::string("\x00\x00\xFF\xFF", 4));
  {
    std::FILE* out = std::fopen(pair.IndexPath().c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(index.data(), 1, index.size(), out);
    // Closing writes the changed index out before the readers below open it.
    std::fclose(out);
  }
  for (const bool onDemand : {false, true}) {
    SCOPED_TRACE(onDemand);
    const auto reader = pair.Reader(onDemand);
    std::uint32_t length = 99;
    EXPECT_EQ(reader->ReadBlock(1, length), nullptr);
    // Block 0 uses only the first two index entries, so the bad end of block 1 does not affect it.
    EXPECT_EQ(ReadLocationBlock(*reader, 0), ByteVector{1});
  }
}

TEST(LocationFileReaderTest, AShortReadServesNoBlockAndIsNotKept) {
  const LocationPair pair(WithLocationBlocks({{0, {1}}, {1, {2, 3}}}));
  const auto reader = pair.Reader(true);
  const std::string data = testkit::ReadFile(pair.DataPath());
  // Block 1 is the last in the file, so cutting one byte leaves only the first of its two.
  ASSERT_EQ(truncate(pair.DataPath().c_str(), static_cast<off_t>(data.size() - 1)), 0);
  std::uint32_t length = 99;
  EXPECT_EQ(reader->ReadBlock(1, length), nullptr);
  EXPECT_EQ(length, 99u);
  EXPECT_TRUE(reader->CachedBlocks().empty());
  // Growing the file with truncate fills the gap with zero bytes. Reading 2, 0 where the block was
  // written as 2, 3 proves that the second attempt went to the file.
  ASSERT_EQ(truncate(pair.DataPath().c_str(), static_cast<off_t>(data.size())), 0);
  // The file now ends in a zero byte and the block is read whole.
  EXPECT_EQ(ReadLocationBlock(*reader, 1), (ByteVector{2, 0}));
}

}  // namespace
