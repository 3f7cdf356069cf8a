// The city-name index: entry positions, its stops, and lookups that leave
// the shared map alone.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "accessor_fixture.h"
#include "database/access/directory_lookups.h"
#include "database/open/state_city_name_index.h"

namespace tarnwicktest {
namespace {

using testkit::DirectoryDescription;

DirectoryDescription ThreeStates() {
  DirectoryDescription d;
  d.states = {{"PA", {{.name = "A", .zips = {15201}}, {.name = "B", .zips = {15202}}, {.name = "C", .zips = {15203}}}},
              {"NY", {{.name = "D", .zips = {12201}}}},
              {"OH", {{.name = "E", .zips = {43201}}, {.name = "F", .zips = {43202}}}}};
  return d;
}

// Replaces the first state's city-name block in out.chr (the block must fit
// where the old one was) and builds the index again.
void RebuildWithFirstBlock(const std::vector<std::uint8_t>& block) {
  std::uint8_t* at = const_cast<std::uint8_t*>(AmsDatabase::GetStateCityBlock(0));
  std::copy(block.begin(), block.end(), at);
  stateCityNameIndex = std::make_unique<StateCityNameIndex>();
}

TEST(StateCityNameIndexTest, EveryCityGetsItsEntryStart) {
  const WrittenImages images(ThreeStates());
  ASSERT_TRUE(stateCityNameIndex->Complete());
  for (int s = 0; s < 3; ++s) {
    const auto& list = stateCityNameIndex->ListFor(s);
    ASSERT_EQ(list.size(), static_cast<std::size_t>(GetCityCount(s)));
    EXPECT_EQ(list[0], AmsDatabase::GetStateCityBlock(s));
    for (std::size_t i = 1; i < list.size(); ++i) EXPECT_EQ(*list[i], 0);
  }
}

TEST(StateCityNameIndexTest, ALengthByteSkipsItsBytes) {
  const WrittenImages images(ThreeStates());
  // City 0 has a piece of one zero byte; it does not begin an entry.
  RebuildWithFirstBlock({0x80, 0x01, 0x00, 0x00, 0x01, 0x41, 0x00, 0x01, 0x42, 0x00, 0x80});
  const std::uint8_t* q = AmsDatabase::GetStateCityBlock(0);
  EXPECT_TRUE(stateCityNameIndex->Complete());
  EXPECT_EQ(stateCityNameIndex->ListFor(0), (StateCityNameIndex::EntryList{q, q + 3, q + 6}));
}

TEST(StateCityNameIndexTest, AMisplacedMarkerStopsTheBuild) {
  struct Case {
    std::vector<std::uint8_t> block;
    std::size_t found;
  };
  const Case cases[] = {
      {{0x01}, 0},
      // An empty name: a name holds one piece at least.
      {{0xC0, 0x00, 0x80}, 1},
      {{0x80, 0x01, 0x41, 0xC0}, 1},
      // A piece longer than 127 bytes.
      {{0x80, 0x90, 0x41, 0x00}, 1},
      // Three whole names, and no marker after the last.
      {{0x80, 0x01, 0x41, 0x00, 0x01, 0x42, 0x00, 0x01, 0x43, 0x00, 0x01}, 3},
  };
  for (const Case& c : cases) {
    const WrittenImages images(ThreeStates());
    RebuildWithFirstBlock(c.block);
    EXPECT_FALSE(stateCityNameIndex->Complete());
    const auto& list = stateCityNameIndex->ListFor(0);
    ASSERT_EQ(list.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(list[i] != nullptr, i < c.found) << i;
    EXPECT_TRUE(stateCityNameIndex->ListFor(1).empty());
    EXPECT_EQ(AmsDatabase::GetCityIndexEntry(2, 0), nullptr);
  }
}

// The walk trusts no count: a block that runs into the end of out.chr
// leaves the index incomplete instead of reading on.
TEST(StateCityNameIndexTest, ABlockEndingWithTheImageLeavesTheIndexIncomplete) {
  WrittenImages images(ThreeStates());
  FileImage& chr = directoryData.outChr;
  chr.bytes[chr.size - 2] = 0x80;
  chr.bytes[chr.size - 1] = 0x05;
  const std::uint32_t entry = directoryData.sections.stateTable + 2 * 44 + 14;
  for (int i = 0; i < 4; ++i) directoryData.outNdx.bytes[entry + i] = static_cast<std::uint8_t>((chr.size - 2) >> (24 - 8 * i));
  stateCityNameIndex = std::make_unique<StateCityNameIndex>();
  EXPECT_FALSE(stateCityNameIndex->Complete());
  const auto& list = stateCityNameIndex->ListFor(2);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_NE(list[0], nullptr);
  EXPECT_EQ(list[1], nullptr);
}

TEST(StateCityNameIndexTest, StatesAndCitiesWithoutEntriesAnswerNone) {
  const WrittenImages images(ThreeStates(), {Option::kCompactLists});
  EXPECT_TRUE(stateCityNameIndex->ListFor(40).empty());
  EXPECT_EQ(stateCityNameIndex->Entry(40, 0), nullptr);
  EXPECT_EQ(AmsDatabase::GetCityIndexEntry(0, 3), nullptr);
  EXPECT_EQ(AmsDatabase::GetCityIndexEntry(0, -1), nullptr);
  std::string name;
  EXPECT_FALSE(AmsDatabase::GetStateCityName(0, 40, name));
  EXPECT_NE(AmsDatabase::GetCityIndexEntry(0, 2), nullptr);
}

// Lookups of states without a list ran into the shared map while others
// read it; now they answer none and change nothing.
TEST(StateCityNameIndexThreadsTest, LookupsOfMissingStatesOnManyThreadsReadOnly) {
  const WrittenImages images(ThreeStates(), {Option::kCompactLists});
  const std::uint8_t* expected = AmsDatabase::GetCityIndexEntry(2, 1);
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 2000; ++i) {
        if (AmsDatabase::GetCityIndexEntry(3 + (i + t) % 60, 0) != nullptr) ++wrong;
        if (!stateCityNameIndex->ListFor(10 + t).empty()) ++wrong;
        if (AmsDatabase::GetCityIndexEntry(2, 1) != expected) ++wrong;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
}  // namespace tarnwicktest
