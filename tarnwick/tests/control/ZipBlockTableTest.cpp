// The ZIP-block table of the binary-match workspace: ZIP Codes and block
// lists merged by prefix, and the ZIP Codes of the last line that have
// rural routes.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "accessor_fixture.h"
#include "control/line_kind/line_kind_stage.h"
#include "control/zip_block_table.h"
#include "lookup/zip5.h"
#include "testing/directory_writer.h"

namespace {

// A 14-byte block of the prefix with the bits of the last two digits given.
std::array<std::uint8_t, kZipBlockSize> ZipBlockOf(int prefix, const std::vector<int>& suffixes, bool last) {
  std::array<std::uint8_t, kZipBlockSize> block{};
  // Digit pair d is bit d % 8, counted from the high end, of byte d / 8: 9 sets 0x40 in byte 1,
  // and 99 sets 0x10 in byte 12.
  for (const int d : suffixes) block[static_cast<std::size_t>(d / 8)] |= static_cast<std::uint8_t>(0x80 >> (d % 8));
  // Byte 12 is shared: 96 to 99 take its high four bits, and the upper bits of the prefix (3 for
  // 999) and the end mark go in beside them. They are added with OR because a plain assignment
  // would lose a suffix such as 99. Prefix 152 adds 0 here and puts 0x98 in byte 13.
  block[12] = static_cast<std::uint8_t>(block[12] | (prefix >> 8) | (last ? kZipBlockLast : 0));
  block[13] = static_cast<std::uint8_t>(prefix & 0xFF);
  return block;
}

// The blocks lie end to end with no count in front, so a reader can find the end only by the mark
// in a block or by the number of bytes.
std::vector<std::uint8_t> BlockListOf(const std::vector<std::array<std::uint8_t, kZipBlockSize>>& blocks) {
  std::vector<std::uint8_t> list;
  for (const auto& block : blocks) list.insert(list.end(), block.begin(), block.end());
  return list;
}

// The key is zip / 100 and the bit comes from zip % 100: 15264 gives key 152 and suffix 64, so
// byte 8 with mask 0x80, and 501 (00501) gives key 5 and suffix 1. Zips() must build the same
// number back.
TEST(ZipBlockTableTest, AZipAddedAloneBecomesItsPrefixKeyWithOneBit) {
  const struct {
    std::int32_t zip;
    std::int32_t key;
    int byte;
    std::uint8_t mask;
  } cases[] = {
      {10001, 100, 0, 0x40}, {15299, 152, 12, 0x10}, {501, 5, 0, 0x40}, {99999, 999, 12, 0x10}, {15264, 152, 8, 0x80},
  };
  for (const auto& c : cases) {
    ZipBlockTable table;
    table.Clear();
    ASSERT_EQ(table.AddZip(c.zip), 1) << c.zip;
    ASSERT_EQ(table.count, 1) << c.zip;
    EXPECT_EQ(table.keys[0], c.key) << c.zip;
    for (int k = 0; k < ZipBlockTable::kImageBytes - 1; ++k)
      EXPECT_EQ(table.images[0][static_cast<std::size_t>(k)], k == c.byte ? c.mask : 0) << c.zip << " byte " << k;
    // The loop leaves out the image's last byte. Here byte 12 is compared in its high four bits
    // only, which hold the suffixes 96 to 99.
    EXPECT_EQ(table.images[0][12] & 0xF0, c.byte == 12 ? c.mask : 0) << c.zip;
    EXPECT_EQ(table.Zips(), std::vector<std::int32_t>{c.zip}) << c.zip;
  }
}

TEST(ZipBlockTableTest, BlocksOfOnePrefixShareItsKey) {
  ZipBlockTable table;
  table.Clear();
  // Prefix 152 comes twice with 153 between, and suffix 9 is in both of its blocks: the later
  // block must join key 0 instead of opening a third key, and 15209 must come out once.
  const auto list = BlockListOf({ZipBlockOf(152, {1, 9}, false), ZipBlockOf(153, {0}, false), ZipBlockOf(152, {9, 99}, true)});
  EXPECT_EQ(table.MergeList(list), 1);
  EXPECT_EQ(table.AddZip(15240), 1);
  ASSERT_EQ(table.count, 2);
  EXPECT_EQ(table.keys[0], 152);
  EXPECT_EQ(table.keys[1], 153);
  EXPECT_EQ(table.Zips(), (std::vector<std::int32_t>{15201, 15209, 15240, 15299, 15300}));
}

TEST(ZipBlockTableTest, AListEndsAtItsLastBlockOrWhereItsBytesEnd) {
  const struct {
    std::vector<std::uint8_t> list;
    std::vector<std::int32_t> zips;
  } cases[] = {
      {BlockListOf({ZipBlockOf(152, {1}, true), ZipBlockOf(153, {2}, true)}), {15201}},
      {BlockListOf({ZipBlockOf(152, {1}, false), ZipBlockOf(153, {2}, true)}), {15201, 15302}},
      // No block is marked last: the list stops with its bytes, and a
      // partial block is not read.
      {[] {
         // Two blocks make 28 bytes; with one byte cut off the second has 13 of its 14, and 15302
         // is left out.
         auto l = BlockListOf({ZipBlockOf(152, {1}, false), ZipBlockOf(153, {2}, false)});
         l.resize(l.size() - 1);
         return l;
       }(),
       {15201}},
      {{}, {}},
  };
  for (const auto& c : cases) {
    ZipBlockTable table;
    table.Clear();
    // Neither a missing end mark nor an empty list is a failure: the answer is 1 in each case.
    EXPECT_EQ(table.MergeList(c.list), 1);
    EXPECT_EQ(table.Zips(), c.zips);
  }
}

TEST(ZipBlockTableTest, AnEleventhPrefixIsRefusedAndTheTenStay) {
  ZipBlockTable table;
  table.Clear();
  std::vector<std::array<std::uint8_t, kZipBlockSize>> blocks;
  // Only prefix 210 carries the end mark, so the merge does reach the eleventh block and is
  // refused for want of a free key.
  for (int prefix = 200; prefix < 211; ++prefix) blocks.push_back(ZipBlockOf(prefix, {prefix % 100}, prefix == 210));
  EXPECT_EQ(table.MergeList(BlockListOf(blocks)), 0);
  ASSERT_EQ(table.count, ZipBlockTable::kKeys);
  for (int i = 0; i < ZipBlockTable::kKeys; ++i) EXPECT_EQ(table.keys[static_cast<std::size_t>(i)], 200 + i);
  // A known prefix still merges; a new one does not.
  EXPECT_EQ(table.AddZip(20050), 1);
  EXPECT_EQ(table.AddZip(21050), 0);
  EXPECT_EQ(table.count, ZipBlockTable::kKeys);
  // The first argument is the key's place in the table, not the prefix: place 0 holds 200, and its
  // bit 50 came from 20050.
  EXPECT_TRUE(table.HasSuffix(0, 50));
}

// Pittsburgh (state 0, city 0) has ZIP Codes in SCFs 152 and 153; of them
// 15202 and 15205 have rural routes, so the route index of SCF 152 lists
// those two and SCF 153 has none.
testkit::DirectoryDescription RouteCity() {
  testkit::DirectoryDescription d;
  d.format = 6;
  d.cycle = 11;
  // PITTSBURGH's list leaves out 15205, which has routes: a ZIP Code must be both in the city and
  // in the route index to be kept.
  d.states = {{"PA", {{"PITTSBURGH", {15201, 15202, 15203, 15301}}, {.name = "AVALON", .zips = {15202}, .singleValue = 15202}}}};
  testkit::DirectoryRuralRoutes routes;
  routes.routes = {{.rural = true, .number = 2}};
  d.zips = {{.zip = 15201, .cities = {{0, 0}}},
            {.zip = 15202, .cities = {{0, 0}}, .routes = routes},
            {.zip = 15203, .cities = {{0, 0}}},
            {.zip = 15205, .routes = routes},
            {.zip = 15301, .cities = {{0, 0}}}};
  return d;
}

TEST(ZipBlockTableTest, TheLastLineCityKeepsOnlyItsZipsWithRoutes) {
  tarnwicktest::WrittenImages images(RouteCity());
  struct Engine : ZIP5 {} engine;
  const struct {
    int city;
    std::vector<std::int32_t> keys;
    std::vector<std::int32_t> zips;
  } cases[] = {
      {0, {152, ZipBlockTable::kDroppedKey}, {15202}},
      {1, {152}, {15202}},  // a single-ZIP city adds its ZIP Code
  };
  for (const auto& c : cases) {
    engine.Afbuf().Clear();
    engine.Afbuf().zip_city_count = 0;
    engine.Afbuf().city.Init(c.city, 0);
    ASSERT_EQ(engine.LineKind().CollectRouteZipBlocks(), 1) << c.city;
    const ZipBlockTable& table = engine.BinaryWorkspace().zipBlocks;
    // A prefix without routes keeps its place: the key of 153 becomes kDroppedKey, the count stays
    // 2, and Zips() gives nothing for it.
    ASSERT_EQ(table.count, static_cast<int>(c.keys.size())) << c.city;
    for (std::size_t i = 0; i < c.keys.size(); ++i) EXPECT_EQ(table.keys[i], c.keys[i]) << c.city;
    EXPECT_EQ(table.Zips(), c.zips) << c.city;
    EXPECT_EQ(table.images[0][12] & 0x0F, 0) << c.city;
  }
}

TEST(ZipBlockTableTest, AMissingCityIsADirectoryFailure) {
  tarnwicktest::WrittenImages images(RouteCity());
  struct Engine : ZIP5 {} engine;
  engine.Afbuf().Clear();
  // The directory has state 0 alone, so state 9 cannot be found.
  engine.Afbuf().city.Init(0, 9);
  EXPECT_EQ(engine.LineKind().CollectRouteZipBlocks(), 0);
}

}  // namespace
