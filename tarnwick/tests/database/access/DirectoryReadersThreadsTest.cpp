// Eight threads reading street sections and location blocks at once, as the
// lookups of eight engines do: every answer holds its own bytes, with the
// street sections' read-ahead off and on.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "database/access/location_file_reader.h"
#include "database/access/street_file_reader.h"
#include "testing/directory_writer.h"
#include "testing/tempdir.h"

namespace {

// Checks that street and location readers hand out uncorrupted answers when eight threads use them
// together, and that they can be destroyed right after a read. One description gives section s and
// location block s * 11 the same marker byte, so a foreign answer shows as a wrong byte. The tests
// write the needed files into a temporary directory and let the threads share one open file and
// one reader of each kind. The readers live in an inner scope or a loop body, so they end before
// the file is closed.
constexpr int kReaderThreads = 8;
constexpr int kReaderRounds = 300;
constexpr std::int32_t kReaderSections = 20;  // ZIP Codes 10000, 10100, ...

// Gives section n its own byte: for 0 to 19 the results run from 1 to 134, so none wraps and no
// two sections share a value.
std::uint8_t ReaderByteOf(std::uint32_t n) { return static_cast<std::uint8_t>(n * 7 + 1); }

testkit::DirectoryDescription ReadersDescription() {
  testkit::DirectoryDescription d;
  for (std::int32_t s = 0; s < kReaderSections; ++s) {
    testkit::DirectoryZip zip;
    zip.zip = 10000 + s * 100;
    zip.streets = testkit::DirectoryStreetData{.bytes = testkit::ByteVector(3, ReaderByteOf(static_cast<std::uint32_t>(s)))};
    d.zips.push_back(zip);
    // Block keys go up in steps of 11 and a block has 5 bytes where a section has 3, so a mixed-up
    // key or length is noticed as well.
    d.locationBlocks[static_cast<std::uint32_t>(s * 11)] = testkit::ByteVector(5, ReaderByteOf(static_cast<std::uint32_t>(s)));
  }
  return d;
}

TEST(DirectoryReadersThreadsTest, SectionsAndBlocksOnEightThreadsEachGetTheirOwnBytes) {
  const testkit::TempDir dir;
  for (const auto& [name, bytes] : testkit::DirectoryWriter(ReadersDescription()).Files())
    if (name == "str/strbin.001" || name.starts_with("str/rlu_plus4_loc")) dir.WriteFile(name, bytes);
  std::FILE* strbin = std::fopen(dir.Join("str/strbin.001").c_str(), "rb");
  ASSERT_NE(strbin, nullptr);
  std::atomic<int> wrong{0};
  {
    // This scope ends before fclose, because the street reader reads from the strbin handle that
    // it does not open itself.
    dgu::StreetFileReader streets(false);
    dgu::LocationFileReader locations(dir.path(), false, true);
    std::vector<std::thread> threads;
    for (int t = 0; t < kReaderThreads; ++t) {
      // t is captured by value because the loop goes on changing it while the threads run; the
      // rest is shared by reference and must outlive the joins.
      threads.emplace_back([&, t] {
        for (int round = 0; round < kReaderRounds; ++round) {
          // 7 and 20 have no common factor, so a thread visits all 20 sections every 20 rounds. In
          // the same round the eight threads start at 0, 3, 6, 9, 12, 15, 18 and 1, so they ask
          // for different sections.
          const auto s = static_cast<std::uint32_t>((round * 7 + t * 3) % kReaderSections);
          // Adding t gives the threads different numbers for the same section without reaching the
          // next hundred. Section s starts at byte 4 + s * 3, for example 10 for section 2.
          const auto section = streets.ReadSection(static_cast<std::int32_t>(10000 + s * 100 + t),
                                                   {strbin, 4 + s * 3, 3});
          if (!section || !section->data || section->data[2] != ReaderByteOf(s)) ++wrong;
          // The lock is held until the end of the round, so the block behind the raw pointer is
          // compared before another thread can call ReadBlock. The section read above runs without
          // it.
          const std::lock_guard<std::mutex> hold(dgu::LocationLookupMutex);
          std::uint32_t length = 0;
          const std::uint8_t* block = locations.ReadBlock(s * 11, length);
          if (block == nullptr || length != 5 || block[4] != ReaderByteOf(s)) ++wrong;
        }
      });
    }
    for (std::thread& thread : threads) thread.join();
  }
  std::fclose(strbin);
  EXPECT_EQ(wrong.load(), 0);
}

// With read-ahead on, each caller also asks for the section after its own:
// the answers of eight callers meet in one queue, and none may take the
// answer another one waits for.
TEST(DirectoryReadersThreadsTest, SectionsReadAheadOnEightThreadsEachGetTheirOwnBytes) {
  const testkit::TempDir dir;
  for (const auto& [name, bytes] : testkit::DirectoryWriter(ReadersDescription()).Files())
    if (name == "str/strbin.001") dir.WriteFile(name, bytes);
  std::FILE* strbin = std::fopen(dir.Join("str/strbin.001").c_str(), "rb");
  ASSERT_NE(strbin, nullptr);
  std::atomic<int> wrong{0};
  {
    dgu::StreetFileReader streets(true);
    std::vector<std::thread> threads;
    for (int t = 0; t < kReaderThreads; ++t) {
      threads.emplace_back([&, t] {
        for (int round = 0; round < kReaderRounds; ++round) {
          // The remainder of 19 keeps s + 1 at 19 or less, so the section asked for ahead is
          // always one that was written.
          const auto s = static_cast<std::uint32_t>((round * 7 + t * 3) % (kReaderSections - 1));
          const auto section = streets.ReadSection(static_cast<std::int32_t>(10000 + s * 100 + t),
                                                   {strbin, 4 + s * 3, 3}, {strbin, 4 + (s + 1) * 3, 3});
          if (!section || !section->data || section->data[2] != ReaderByteOf(s)) ++wrong;
        }
      });
    }
    for (std::thread& thread : threads) thread.join();
  }
  std::fclose(strbin);
  EXPECT_EQ(wrong.load(), 0);
}

TEST(DirectoryReadersThreadsTest, ReadersDestroyedRightAfterTheirReadsEndTheirWorkers) {
  const testkit::TempDir dir;
  for (const auto& [name, bytes] : testkit::DirectoryWriter(ReadersDescription()).Files())
    if (name == "str/strbin.001" || name.starts_with("str/rlu_plus4_loc")) dir.WriteFile(name, bytes);
  std::FILE* strbin = std::fopen(dir.Join("str/strbin.001").c_str(), "rb");
  ASSERT_NE(strbin, nullptr);
  for (int round = 0; round < 50; ++round) {
    dgu::StreetFileReader streets(true);
    // The section at byte 7 is asked for ahead but never collected, so the reader is destroyed at
    // the end of the round with that answer unclaimed.
    const auto section = streets.ReadSection(10000, {strbin, 4, 3}, {strbin, 7, 3});
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(section->data[0], ReaderByteOf(0));
    dgu::LocationFileReader locations(dir.path(), false, true);
    std::uint32_t length = 0;
    // Key 11 is the block of section 1. The location reader is made last in the round and
    // therefore destroyed first.
    ASSERT_NE(locations.ReadBlock(11, length), nullptr);
  }
  std::fclose(strbin);
}

}  // namespace
