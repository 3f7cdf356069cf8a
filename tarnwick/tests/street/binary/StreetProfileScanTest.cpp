// The profile of a street name's records: codes, house-number span and the
// statistics of its grid and text ranges, over written street data in
// memory and on demand.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "database/open/ams_database.h"
#include "street/binary/street_profile_scan.h"
#include "street_data_fixture.h"

namespace tarnwicktest {
namespace {

using testkit::StreetRecord;

// Builds the ZIP Code 15201 with twelve street names whose places in the block, 0 to 11, are the
// street numbers the test passes to Run. A name put in anywhere but at the end shifts the numbers
// of those after it, and NUM has to stay first because BASE takes record 0 as its base.
testkit::DirectoryDescription ProfileDirectory() {
  StreetRecord numeric{.suffix = 5, .preDirectional = 1, .postDirectional = 2};
  // House numbers are packed BCD, so 0x1299 reads as 1299. Together with numeric2 below, NUM spans
  // 0x50 to 0x1299, with 2 digits at the low end and 4 at the high end; the low end comes from the
  // second record and the high end from the first.
  numeric.ranges = {{.numbers = testkit::GrossNumbers0(0x101, 0x199)},
                    {.numbers = testkit::GrossNumbers0(0x201, 0x1299)}};
  StreetRecord numeric2{.suffix = 7, .preDirectional = 1, .postDirectional = 3};
  numeric2.ranges = {{.numbers = testkit::GrossNumbers0(0x50, 0x60)}};
  StreetRecord fraction{.grossType = 3};
  // The span the test wants for FRAC is 0x10 to 0x25, so the second and fourth arguments bound it
  // and the 0 and 1 beside them do not widen it.
  fraction.ranges = {{.numbers = testkit::GrossNumbers3(0, 0x10, 1, 0x25), .extension = 0}};
  StreetRecord grid{.grossType = 1};
  // The two ends have 4 and 6 characters, which become the least and most digits of the grid
  // statistics. A grid range leaves the numeric span at its start values.
  grid.ranges = {{.numbers = testkit::GrossNumbers1(testkit::GridNumber("N1W5"), testkit::GridNumber("S12W99"))}};
  StreetRecord text{.grossType = 2};
  // The shortest and longest texts, "7" and "1234", give the lengths 1 and 4, while the letters of
  // 12A and 12F give the non-digit mask.
  text.ranges = {{.numbers = testkit::GrossNumbers2("12A", "12F")}, {.numbers = testkit::GrossNumbers2("7", "1234")}};
  StreetRecord filler{};
  // Filler ranges still count as a span: FILL is wanted with the span flag set, 0 to 0, and one
  // digit at both ends.
  filler.ranges = {{.numbers = testkit::FillerNumbers0(), .extension = 0x1C},
                   {.numbers = testkit::FillerNumbers0(), .extension = 0x1C}};
  // With flag 0x40 on one record the street reports no span, although this record and numeric2
  // after it both have numeric ranges. Their codes are still gathered, in record order: suffixes 9
  // and 7.
  StreetRecord referenced{.suffix = 9, .flags = 0x40};
  referenced.ranges = numeric.ranges;
  std::vector<StreetRecord> posts;
  // Nine different codes are written, but the profile is to hold only 1 to 8, and the result is
  // still 0: the ninth is left out without failing the scan.
  for (std::uint8_t code = 1; code <= 9; ++code) posts.push_back({.postDirectional = code});
  // The record that follows one with flag 0x10 adds no code: of the suffixes 1, 2 and 3 in SLOT
  // only 1 and 3 are wanted.
  StreetRecord slot{.suffix = 1, .flags = 0x10};
  // The count claims 10241 ranges where one is written, which Run has to answer with
  // kProfileDamagedDetails.
  StreetRecord damaged{.rangeCount = 10241};
  damaged.ranges = numeric2.ranges;
  StreetRecord missing{.rangeOffset = 0x1FFFFF0};
  missing.ranges = numeric2.ranges;
  testkit::DirectoryStreetBlock block;
  block.streets = {{{{"NUM"}}, {numeric, numeric2}},
                   {{{"FRAC"}}, {fraction}},
                   {{{"GRID"}}, {grid}},
                   {{{"TEXT"}}, {text}},
                   {{{"FILL"}}, {filler}},
                   {{{"XREF"}}, {referenced, numeric2}},
                   {{{"POST"}}, posts},
                   {{{"MANY"}}, {{.suffix = 4}}, 2915},
                   {{{"SLOT"}}, {slot, {.suffix = 2}, {.suffix = 3}}, 2},
                   // A cross-referenced record of its own type without ranges
                   // of its own: record 0 (NUM's first) is its base.
                   {{{"BASE"}}, {{.suffix = 6, .flags = 0x80}}},
                   {{{"DAMAGED"}}, {damaged}},
                   {{{"MISSING"}}, {missing}}};
  testkit::DirectoryDescription d;
  d.zips = {{.zip = 15201, .streets = testkit::DirectoryStreetData{.block = block}}};
  return d;
}

// What a scan should leave behind. The defaults are the values of a street without numeric ranges:
// lowest starts above highest, so an untouched span is inverted and cannot pass for a real one.
// The rows fill this by position, so the order of the fields matters.
struct Profile {
  std::int32_t result;
  std::vector<std::uint8_t> suffixes, posts, pres;
  std::uint8_t spans = 0;
  std::uint32_t lowest = 0x999999, highest = 0;
  std::int32_t lowestDigits = 1, highestDigits = 6;
  RangeStatistics statistics{};
  std::uint8_t twoSlot = 0, referenced = 0;
};

// Compares only the first count codes and keeps their order, so {9, 7} and {7, 9} differ.
template <std::size_t N>
std::vector<std::uint8_t> CodesOf(const CodeSet<N>& set) {
  return std::vector<std::uint8_t>(set.codes.begin(), set.codes.begin() + set.count);
}

TEST(StreetProfileScanTest, ProfilesOfWrittenStreetsOfEveryKind) {
  RangeStatistics gridStatistics;
  gridStatistics.gridSeen = 1;
  gridStatistics.gridLeastDigits = 4;
  gridStatistics.gridMostDigits = 6;
  gridStatistics.gridPositionMask = 0x08 << 4;  // the S at position 4, shifted by 10 - 6
  RangeStatistics textStatistics;
  textStatistics.textSeen = 1;
  textStatistics.textLeastLength = 1;
  textStatistics.textMostLength = 4;
  textStatistics.textNonDigitMask = 0x001;  // A and F at position 9
  // BASE (street 9) shows what a base record lends: the span 0x101 to 0x1299 comes from record 0,
  // but not that record's suffix 5 or its directionals.
  const struct {
    std::int32_t street;
    Profile profile;
  } cases[] = {
      {0, {0, {5, 7}, {2, 3}, {1}, 1, 0x50, 0x1299, 2, 4}},
      {1, {0, {}, {}, {}, 1, 0x10, 0x25, 2, 2}},
      {2, {0, {}, {}, {}, 0, 0x999999, 0, 1, 6, gridStatistics}},
      {3, {0, {}, {}, {}, 0, 0x999999, 0, 1, 6, textStatistics}},
      {4, {0, {}, {}, {}, 1, 0, 0, 1, 1}},
      {5, {0, {9, 7}, {3}, {1}, 0, 0x999999, 0, 1, 6, {}, 0, 1}},
      {6, {0, {}, {1, 2, 3, 4, 5, 6, 7, 8}, {}}},
      {7, {kProfileRecordCount, {}, {}, {}}},
      {8, {0, {1, 3}, {}, {}, 0, 0x999999, 0, 1, 6, {}, 1}},
      {9, {0, {6}, {}, {}, 1, 0x101, 0x1299, 3, 4}},
      {10, {kProfileDamagedDetails, {}, {}, {}}},
      {11, {kProfileDetailsMissing, {}, {}, {}}},
      {-1, {kProfileNoFirstRecord, {}, {}, {}}},
  };
  for (const bool onDemand : {false, true}) {
    const WrittenStreetData data(ProfileDirectory(), onDemand);
    AmsDatabase engine(nullptr);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(onDemand ? "on demand" : "in memory") + ", street " + std::to_string(c.street));
      StreetSearchInput input;
      input.suffixes.count = 1;  // left from an earlier street
      input.suffixes.codes[0] = 99;
      // Both start at 1 because streets without directionals must end at 0; starting from 0, a
      // scan that never wrote them would pass unnoticed.
      input.alternativeSearch = input.directionalSearch = 1;
      StreetCandidatePool pool;
      // Starts at a value other than 0, so that a result of 0 in code can only have been written
      // by the scan.
      std::int32_t code = 77;
      StreetProfileScan scan;
      scan.Init(input, engine, pool, code);
      const Profile& p = c.profile;
      ASSERT_EQ(scan.Run(15201, c.street), p.result);
      EXPECT_EQ(code, p.result);
      EXPECT_EQ(pool.header.zip, 15201);
      // After these two results only the code and the ZIP Code are checked. The other failures,
      // too many records and no first record, go on and must show the start values, with the
      // earlier street's suffix 99 gone.
      if (p.result == kProfileDamagedDetails || p.result == kProfileDetailsMissing) continue;
      EXPECT_EQ(CodesOf(input.suffixes), p.suffixes);
      EXPECT_EQ(CodesOf(input.postDirectionals), p.posts);
      EXPECT_EQ(CodesOf(input.preDirectionals), p.pres);
      // The word between the house number and the name is looked at as a
      // directional only on a street whose records carry one.
      EXPECT_EQ(input.alternativeSearch, p.pres.empty() ? 0 : 1);
      EXPECT_EQ(input.directionalSearch, p.posts.empty() ? 0 : 1);
      EXPECT_EQ(input.hasHouseNumberSpans, p.spans);
      EXPECT_EQ(pool.header.lowest, p.lowest);
      EXPECT_EQ(pool.header.highest, p.highest);
      EXPECT_EQ(input.lowestDigits, p.lowestDigits);
      EXPECT_EQ(input.highestDigits, p.highestDigits);
      const RangeStatistics& s = input.statistics;
      EXPECT_EQ(s.gridSeen, p.statistics.gridSeen);
      EXPECT_EQ(s.gridLeastDigits, p.statistics.gridLeastDigits);
      EXPECT_EQ(s.gridMostDigits, p.statistics.gridMostDigits);
      EXPECT_EQ(s.gridPositionMask, p.statistics.gridPositionMask);
      EXPECT_EQ(s.textSeen, p.statistics.textSeen);
      EXPECT_EQ(s.textLeastLength, p.statistics.textLeastLength);
      EXPECT_EQ(s.textMostLength, p.statistics.textMostLength);
      EXPECT_EQ(s.textNonDigitMask, p.statistics.textNonDigitMask);
      EXPECT_EQ(input.twoSlotStreet, p.twoSlot);
      EXPECT_EQ(input.crossReferencedStreet, p.referenced);
      if (p.result == kProfileBuilt) {
        EXPECT_NE(pool.header.firstRecord, nullptr);
        EXPECT_GE(pool.header.recordCount, 1);
      }
    }
  }
}

}  // namespace
}  // namespace tarnwicktest
