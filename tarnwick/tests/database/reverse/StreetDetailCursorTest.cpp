// The street detail cursor over written street data, in memory and on
// demand: the texts of the four gross types, add-ons with "ND", the first
// item of each algorithm and the add-ons its steps assign, sub-ranges,
// holdout items with their fields and name indexes, fillers, aliases of one
// base, numbered records, the single flag, and data that ends the walk.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/open/ams_database.h"
#include "database/reverse/street_detail_cursor.h"
#include "lookup_fixtures.h"
#include "street_data_fixture.h"
#include "street_data_samples.h"

namespace tarnwicktest {
namespace {

using testkit::GrossNumbers0;

// Street 0 MAIN (N, AVE, S), record 0: four type-0 ranges, one per
// algorithm (S with odd/even E and add-on 12E0; O, S and Y from add-ons
// 0010 and 0020); record 1 a filler; record 2 a type-1 range.
testkit::DirectoryStreet MainStreet() {
  testkit::StreetRecord ranges{.suffix = 1, .preDirectional = 1, .postDirectional = 2, .lastLine = "ABC123"};
  ranges.ranges = {{.numbers = GrossNumbers0(0x101, 0x199), .addOn = 0x12E0, .flags = 0x22},
                   {.numbers = GrossNumbers0(0x100, 0x399), .addOn = 0x0010, .flags = 0x31},
                   {.numbers = GrossNumbers0(0x101, 0x399), .addOn = 0x0010, .flags = 0x32},
                   {.numbers = GrossNumbers0(0x500, 0x599), .addOn = 0x0020, .flags = 0x34}};
  testkit::StreetRecord grid{.suffix = 1, .preDirectional = 1, .postDirectional = 2, .grossType = 1};
  grid.ranges = {{.numbers = testkit::GrossNumbers1({0, 0, 0, 1, 2, 10, 3, 0, 0, 0}, {0, 0, 0, 1, 2, 10, 3, 9, 9, 9}),
                  .addOn = 0x0030, .flags = 0x30}};
  return {{{"MAIN"}}, {ranges, {.suffix = 0xF2, .postDirectional = 15, .flags = 0x80}, grid}};
}

// Street 1 OAK: a type-3 range with a half low, type-2 ranges of letters
// and of digits.
testkit::DirectoryStreet OakStreet() {
  testkit::StreetRecord half{.grossType = 3};
  half.ranges = {{.numbers = testkit::GrossNumbers3(1, 0x123, 0, 0x125), .addOn = 0x0040, .flags = 0x30}};
  testkit::StreetRecord letters{.grossType = 2};
  letters.ranges = {{.numbers = testkit::GrossNumbers2("12A", "12C"), .flags = 0x30}};
  testkit::StreetRecord digits{.grossType = 2};
  digits.ranges = {{.numbers = testkit::GrossNumbers2("150", "198"), .flags = 0x30}};
  return {{{"OAK"}}, {half, letters, digits}};
}

// Street 3 PINE: an extended FRM range (name counter from 5) of a firm
// with every field and a high-rise of a level; then an FRM range of its
// own add-on with a firm name.
testkit::DirectoryStreet PineStreet() {
  testkit::StreetRecord pine{};
  pine.ranges = {{.numbers = GrossNumbers0(0x700, 0x700), .flags = 0x12, .extension = 5,
                  .holdouts = {{.addOn = 0x1201, .firm = true, .secondaryLow = "100", .secondaryHigh = "199",
                                .addOnHigh = 0x1209, .designator = 0x85, .firmName = "ACME"},
                               {.addOn = 0x12E1, .secondaryLow = "A", .designator = 0x47}}},
                 {.numbers = GrossNumbers0(0x710, 0x710), .addOn = 0x0050, .flags = 0x01, .frm = true}};
  return {{{"PINE"}}, {pine}};
}

testkit::DirectoryDescription CursorDirectory() {
  testkit::StreetRecord own{};
  own.ranges = {{.numbers = GrossNumbers0(0x900, 0x999), .addOn = 0x0090, .flags = 0x30}};
  testkit::StreetRecord sub{.grossType = 0};
  sub.ranges = {{.numbers = GrossNumbers0(0x1000, 0x1999), .flags = 0x15,
                 .subRanges = {{0x101, 0x149, 0x10, 0x00, 0x01}, {0x150, 0x199, 0x00, 0x20, 0x02}}}};
  testkit::DirectoryStreetBlock block;
  block.wide = true;
  block.streets = {MainStreet(),
                   OakStreet(),
                   {{{"ELM"}}, {{.flags = 0x20, .rangeCount = 3}}},
                   PineStreet(),
                   {{{"ASH"}}, {{.flags = 0x80, .primaryName = 0}, testkit::StreetRecord{own}}},
                   {{{"FIR"}}, {{.lastLine = "DEF789"}}},
                   {{{"SUB"}}, {sub}}};
  block.streets[4].records[1].flags = 0x80;
  testkit::DirectoryDescription d;
  d.zips = {{.zip = 15201, .streets = testkit::DirectoryStreetData{.block = block}}};
  return d;
}

struct Delivered {
  std::string name, pre, suffix, post;
  DetailItem item;
  std::int32_t nameIndex = -1;
};

std::vector<Delivered> WalkDetail(StreetDetailCursor& cursor, bool single) {
  std::vector<Delivered> all;
  Delivered d;
  while (all.size() < 1000 && cursor.Next(d.name, d.pre, d.suffix, d.post, d.item, single)) {
    d.nameIndex = cursor.NameIndex();
    all.push_back(d);
    d.item = DetailItem{};
  }
  return all;
}

// An item as low|high|add-on low|add-on high|odd/even, algorithm and type.
std::string RangeOf(const DetailItem& i) {
  return i.primaryLow + "|" + i.primaryHigh + "|" + i.addOnLow + "|" + i.addOnHigh + "|" + i.oddEven + i.algorithm +
         i.recordType;
}

const std::vector<std::string> kMainRanges = {
    "0000000102|0000000198|12ND|12ND|ESS",  // fitted to the even side
    "0000000100|0000000399|0010|0010|BOS",  // O: the even steps, a hundred each
    "0000000200|0000000298|0011|0011|EOS", "0000000300|0000000398|0012|0012|EOS",
    "0000000101|0000000399|0010|0010|BSS",  // S: every step, each hundred twice
    "0000000101|0000000199|0011|0011|OSS", "0000000200|0000000298|0012|0012|ESS",
    "0000000201|0000000299|0013|0013|OSS", "0000000300|0000000398|0014|0014|ESS",
    "0000000301|0000000399|0015|0015|OSS",
    "0000000500|0000000599|0020|0020|BYS",  // Y: one step over the whole range
    "0000000501|0000000599|0021|0021|OYS"};

template <typename Body>
void ForCursorInBothModes(Body body) {
  for (const bool onDemand : {false, true}) {
    SCOPED_TRACE(onDemand ? "on demand" : "in memory");
    const WrittenStreetData data(CursorDirectory(), onDemand);
    const LoadedWordTables tables;
    AmsDatabase engine(nullptr);
    StreetDetailCursor cursor(engine.ZipStreetData(15201));
    body(engine, cursor);
  }
}

TEST(StreetDetailCursorTest, EveryStreetsItemsInOrder) {
  ForCursorInBothModes([](AmsDatabase&, StreetDetailCursor& cursor) {
    const std::vector<Delivered> all = WalkDetail(cursor, false);
    std::vector<std::string> ranges;
    for (const Delivered& d : all) ranges.push_back(d.name + " " + RangeOf(d.item));
    std::vector<std::string> expected;
    for (const std::string& r : kMainRanges) expected.push_back("MAIN " + r);
    expected.push_back("MAIN    12N3000|   12N3999|0030|0030|BNS");
    expected.insert(expected.end(), {"OAK 123-f|125|0040|0040|BNS", "OAK 12A       |12C       |0000|0000|BNS",
                                     "OAK 0000000150|0000000198|0000|0000|BNS", "ELM 0|0|0|0|   ", "ELM 1|1|1|1|   ",
                                     "ELM 2|2|2|2|   ", "PINE 0000000700|0000000700|1201|1209|B F",
                                     "PINE 0000000700|0000000700|12ND|12ND|B H", "PINE 0000000710|0000000710|0050|0050|BYS"});
    // ASH's first alias expands MAIN's first record; the second names the
    // same base and gives its own range.
    for (const std::string& r : kMainRanges) expected.push_back("ASH " + r);
    expected.push_back("ASH 0000000900|0000000999|0090|0090|BNS");
    expected.push_back("ASH ||||   ");  // FIR's record leaves the texts as they were
    expected.insert(expected.end(), {"SUB 0000001101|0000001149|1501|1501|ONS", "SUB 0000001151|0000001199|1502|1502|OSS",
                                     "SUB 0000001150|0000001198|1503|1503|ESS"});
    EXPECT_EQ(ranges, expected);
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.front().pre, "N");
    EXPECT_EQ(all.front().suffix, "AVE");
    EXPECT_EQ(all.front().post, "S");
    EXPECT_EQ(all.front().item.lastLineText, "ABC123");
    const testkit::ByteVector key = testkit::TarnwickPackedKey("ABC123");
    EXPECT_EQ(all.front().item.lastLineKey.substr(0, 5), std::string(key.begin(), key.end()));
    Delivered d;
    EXPECT_FALSE(cursor.Next(d.name, d.pre, d.suffix, d.post, d.item, false));
  });
}

TEST(StreetDetailCursorTest, HoldoutItemsCarryTheirFieldsAndNameIndexes) {
  ForCursorInBothModes([](AmsDatabase& engine, StreetDetailCursor& cursor) {
    std::vector<Delivered> pine;
    for (const Delivered& d : WalkDetail(cursor, false))
      if (d.name == "PINE") pine.push_back(d);
    ASSERT_EQ(pine.size(), 3u);
    const DetailItem& firm = pine[0].item;
    EXPECT_EQ(firm.secondaryLow + "|" + firm.secondaryHigh + "|" + firm.unitDesignator, "100|199|STE");
    EXPECT_EQ(pine[0].nameIndex, -1);
    // The range's last item takes the name counter, restarted from 5.
    const DetailItem& level = pine[1].item;
    EXPECT_EQ(level.secondaryLow + "|" + level.secondaryHigh + "|" + level.unitDesignator, "A||PH");
    EXPECT_EQ(pine[1].nameIndex, 5);
    EXPECT_EQ(pine[2].nameIndex, 6);
    char name[41] = {};
    engine.GetFirmNameText(0, name, 40);
    EXPECT_STREQ(name, "ACME");
  });
}

TEST(StreetDetailCursorTest, ARecordWithoutRangesGivesOnlyItsLastLine) {
  ForCursorInBothModes([](AmsDatabase&, StreetDetailCursor& cursor) {
    Delivered d;
    while (cursor.Next(d.name, d.pre, d.suffix, d.post, d.item, false) && d.name != "ASH") {}
    while (cursor.Next(d.name, d.pre, d.suffix, d.post, d.item, false) && d.item.primaryLow != "0000000900") {}
    d.name = "kept";
    d.pre = d.suffix = d.post = "-";
    DetailItem item;
    item.primaryLow = "untouched";
    ASSERT_TRUE(cursor.Next(d.name, d.pre, d.suffix, d.post, item, false));
    EXPECT_EQ(d.name + d.pre + d.suffix + d.post, "kept---");
    EXPECT_EQ(item.primaryLow, "untouched");
    EXPECT_EQ(item.lastLineText, "DEF789");
    const testkit::ByteVector key = testkit::TarnwickPackedKey("DEF789");
    EXPECT_EQ(item.lastLineKey, std::string(key.begin(), key.end()));
  });
}

TEST(StreetDetailCursorTest, TheSingleFlagGivesEachRecordItsFirstItem) {
  ForCursorInBothModes([](AmsDatabase&, StreetDetailCursor& cursor) {
    std::vector<std::string> ranges;
    for (const Delivered& d : WalkDetail(cursor, true)) ranges.push_back(d.name + " " + RangeOf(d.item));
    const std::vector<std::string> expected = {
        "MAIN " + kMainRanges[0], "MAIN    12N3000|   12N3999|0030|0030|BNS", "OAK 123-f|125|0040|0040|BNS",
        "OAK 12A       |12C       |0000|0000|BNS", "OAK 0000000150|0000000198|0000|0000|BNS", "ELM 0|0|0|0|   ",
        "PINE 0000000700|0000000700|1201|1209|B F", "ASH " + kMainRanges[0], "ASH 0000000900|0000000999|0090|0090|BNS",
        "ASH ||||   ", "SUB 0000001101|0000001149|1501|1501|ONS"};
    EXPECT_EQ(ranges, expected);
  });
}

TEST(StreetDetailCursorTest, AResetStartsOverAndNoDataHasNoStreets) {
  ForCursorInBothModes([](AmsDatabase& engine, StreetDetailCursor& cursor) {
    const std::size_t all = WalkDetail(cursor, false).size();
    cursor.Reset(engine.ZipStreetData(15201));
    EXPECT_EQ(WalkDetail(cursor, false).size(), all);
    cursor.Reset(engine.ZipStreetData(15202));
    EXPECT_TRUE(WalkDetail(cursor, false).empty());
    cursor.Reset(StreetDataView{});
    EXPECT_TRUE(WalkDetail(cursor, false).empty());
    EXPECT_EQ(cursor.NameIndex(), -1);
  });
}

// A record's ranges 16 MiB on (bit 0 of its flags byte is the offset's bit
// 24) lie past the data: the walk ends instead of reading the ranges at
// the low 24 bits' offset.
TEST(StreetDetailCursorTest, DataLeadingOutsideItsSectionEndsTheWalk) {
  testkit::StreetRecord far{.rangeOffset = 0x1000000};
  far.ranges = {{.numbers = GrossNumbers0(0x101, 0x199), .addOn = 0x0010, .flags = 0x30}};
  testkit::DirectoryStreetBlock block;
  block.streets = {{{{"FAR"}}, {far}}};
  testkit::DirectoryDescription d;
  d.zips = {{.zip = 15201, .streets = testkit::DirectoryStreetData{.block = block}}};
  testkit::DirectoryStreetBlock near = block;
  near.streets[0].records[0].rangeOffset = 0;
  d.zips.push_back({.zip = 15202, .streets = testkit::DirectoryStreetData{.block = near}});
  for (const bool onDemand : {false, true}) {
    SCOPED_TRACE(onDemand);
    const WrittenStreetData data(d, onDemand);
    AmsDatabase engine(nullptr);
    StreetDetailCursor cursor(engine.ZipStreetData(15201));
    EXPECT_TRUE(WalkDetail(cursor, false).empty());
    cursor.Reset(engine.ZipStreetData(15202));
    EXPECT_EQ(WalkDetail(cursor, false).size(), 1u);
  }
}

}  // namespace
}  // namespace tarnwicktest
