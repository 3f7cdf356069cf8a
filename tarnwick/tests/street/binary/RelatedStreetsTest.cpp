// The streets related to a matched record over written street data: the
// code test with its scores and fallback, links followed once, the range
// test with the base-street check (sub-range sides, FRM ranges, filler
// numbers, no caller text), ranged alternates that move the reference and
// step by two, the 'O' rule, the alias test, and the cases that answer -1.
#include <gtest/gtest.h>

#include <list>
#include <string>
#include <tuple>
#include <vector>

#include "database/open/ams_database.h"
#include "street_data_fixture.h"

namespace tarnwicktest {
namespace {

using testkit::GrossNumbers0;
using testkit::StreetGrossRange;
using testkit::StreetRecord;

StreetGrossRange Plain(std::uint32_t low, std::uint32_t high) { return {.numbers = GrossNumbers0(low, high)}; }

testkit::DirectoryStreetData Streets(std::vector<testkit::DirectoryStreet> streets) {
  testkit::DirectoryStreetBlock block;
  block.streets = std::move(streets);
  return {.block = block};
}

// 15201: MAIN's first record (N, AVE; flag 0x02, linked to ELM) and a
// record of its ranges with another suffix (linked to ASH); ONE, which no
// link reaches; ELM's 'P' record sharing the ranges (flag 0x08, linked to
// ASH); ASH's record of its own range, linked to MAIN.
testkit::DirectoryStreetData CodeStreets() {
  const StreetRecord main{.suffix = 1, .preDirectional = 1, .flags = 0x02, .primaryName = 2,
                          .ranges = {Plain(0x100, 0x199)}};
  return Streets({{{{"MAIN"}}, {main, {.suffix = 2, .preDirectional = 1, .primaryName = 3, .rangesOf = 0}}},
                  {{{"ONE"}}, {{.suffix = 1, .preDirectional = 1, .rangesOf = 0}}},
                  {{{"ELM"}}, {{.flags = 0x08, .primaryName = 3, .nameType = 4, .rangesOf = 0}}},
                  {{{"ASH"}}, {{.ranges = {Plain(0x900, 0x999)}}}}});
}

// 15202: MAIN's base record (suffix 5, 100-199) and a record of another
// range; OAK's ranged alternate of MAIN's record 0 (suffix 5, 100-199), its
// reference record (which the step of two passes over) and a record sharing
// MAIN's first record's ranges, all of suffix 5. OAK lists two records.
testkit::DirectoryStreetData RangedStreets() {
  const StreetRecord base{.suffix = 5, .ranges = {Plain(0x100, 0x199)}};
  const StreetRecord other{.ranges = {Plain(0x200, 0x299)}};
  const StreetRecord ranged{.suffix = 5, .flags = 0x10, .primaryName = 0, .ranges = {Plain(0x100, 0x199)}};
  testkit::DirectoryStreet oak{{{"OAK"}}, {ranged, {.suffix = 5, .rangesOf = 0}, {.suffix = 5, .rangesOf = 0}}, 2};
  return Streets({{{{"MAIN"}}, {base, other}}, oak});
}

// 15203: MAIN's base record (suffix 5): 100-199; 300-399 with an odd
// sub-range 301-349; 500-599 FRM; 700-799 with a sub-range 701-749 of
// algorithm S. ALT's alternate (flag 0x42, suffix 5) with the same four
// ranges, based on MAIN's record 0.
testkit::DirectoryStreetData BaseCheckStreets() {
  StreetRecord base{.suffix = 5};
  base.ranges = {Plain(0x100, 0x199),
                 {.numbers = GrossNumbers0(0x300, 0x399), .subRanges = {{0x301, 0x349, 0x10, 0x00, 1}}},
                 {.numbers = GrossNumbers0(0x500, 0x599), .frm = true},
                 {.numbers = GrossNumbers0(0x700, 0x799), .subRanges = {{0x701, 0x749, 0x00, 0x20, 1}}}};
  StreetRecord alternate{.suffix = 5, .flags = 0x42, .primaryName = 0};
  alternate.ranges = {Plain(0x100, 0x199), Plain(0x300, 0x399), Plain(0x500, 0x599), Plain(0x700, 0x799)};
  return Streets({{{{"MAIN"}}, {base}}, {{{"ALT"}}, {alternate}}});
}

// 15204: MAIN's record (suffix 1; flag 0x02, linked to OTH). OTH: a record
// of MAIN's ranges with suffix 7; an 'O' record with MAIN's codes whose
// base is BASE's record (suffix 9); a second 'O' record with MAIN's codes;
// a record with MAIN's codes. BASE's record.
testkit::DirectoryStreetData OtherStreets() {
  const StreetRecord main{.suffix = 1, .flags = 0x02, .primaryName = 1, .ranges = {Plain(0x100, 0x199)}};
  return Streets({{{{"MAIN"}}, {main}},
                  {{{"OTH"}},
                   {{.suffix = 7, .rangesOf = 0},
                    {.suffix = 1, .baseFirst = 5, .nameType = 6, .rangesOf = 0},
                    {.suffix = 1, .nameType = 6, .rangesOf = 0},
                    {.suffix = 1, .rangesOf = 0}}},
                  {{{"BASE"}}, {{.suffix = 9}}}});
}

// 15205: MAIN's base record: a range whose four bytes from 6 are filler
// codes (low 0, high 0x1C0199). ALT's alternate (flag 0x42) of 900-999.
testkit::DirectoryStreetData FillerStreets() {
  const StreetRecord base{.ranges = {Plain(0x1C1C1C, 0x1C0199)}};
  const StreetRecord alternate{.flags = 0x42, .primaryName = 0, .ranges = {Plain(0x900, 0x999)}};
  return Streets({{{{"MAIN"}}, {base}}, {{{"ALT"}}, {alternate}}});
}

testkit::DirectoryDescription RelatedDirectory() {
  testkit::DirectoryDescription d;
  d.zips = {{.zip = 15201, .streets = CodeStreets()},    {.zip = 15202, .streets = RangedStreets()},
            {.zip = 15203, .streets = BaseCheckStreets()}, {.zip = 15204, .streets = OtherStreets()},
            {.zip = 15205, .streets = FillerStreets()}};
  return d;
}

using Item = std::tuple<std::int32_t, std::int32_t, const std::uint8_t*>;

std::vector<Item> Items(const std::list<RelatedStreetItem>& results) {
  std::vector<Item> items;
  for (const RelatedStreetItem& r : results) items.emplace_back(r.score, r.street, r.record);
  return items;
}

// Record k of street n by its place in the records, past the listed count.
const std::uint8_t* RecordOf(AmsDatabase& e, std::int32_t street, std::int32_t k) {
  std::int32_t count = 0;
  return e.GetStreetListRecord(street, count, k);
}

template <typename Body>
void ForRelatedInBothModes(testkit::DirectoryDescription d, Body body) {
  for (const bool onDemand : {false, true}) {
    SCOPED_TRACE(onDemand ? "on demand" : "in memory");
    const WrittenStreetData data(d, onDemand);
    AmsDatabase engine(nullptr);
    body(engine);
  }
}

TEST(RelatedStreetsTest, SharedRangesAreScoredByTheirCodesAndEachStreetIsWalkedOnce) {
  ForRelatedInBothModes(RelatedDirectory(), [](AmsDatabase& e) {
    ASSERT_NE(e.SelectZipStreetHeader(15201), nullptr);
    const std::uint8_t* main = RecordOf(e, 0, 0);
    const std::uint8_t* record = main;
    std::list<RelatedStreetItem> results;
    EXPECT_EQ(e.CollectRelatedStreets(&record, 0, "150", results, 0), 0);
    // MAIN's record against itself: 17 for the same pre-directional, +1 for
    // the suffix; its second record fails and is MAIN's fallback; ELM's 'P'
    // record: 15, -1 for the suffix; ASH, reached twice, is the alias
    // candidate of a street already listed.
    const std::vector<Item> expected = {{10, 0, main}, {18, 0, main}, {10, 0, RecordOf(e, 0, 1)},
                                        {14, 2, RecordOf(e, 2, 0)}, {10, 3, RecordOf(e, 3, 0)}};
    EXPECT_EQ(Items(results), expected);
    EXPECT_EQ(record, RecordOf(e, 3, 0));
  });
}

TEST(RelatedStreetsTest, NothingToRelateAnswersMinusOne) {
  testkit::DirectoryDescription d = RelatedDirectory();
  testkit::DirectoryStreetBlock lone;
  lone.streets = {{{{"A"}}, {{.suffix = 1}}}, {{{"B"}}, {{.flags = 0x40}}}};
  d.zips.push_back({.zip = 15206, .streets = testkit::DirectoryStreetData{.block = lone}});
  ForRelatedInBothModes(d, [](AmsDatabase& e) {
    ASSERT_NE(e.SelectZipStreetHeader(15206), nullptr);
    std::list<RelatedStreetItem> results;
    const std::uint8_t* record = RecordOf(e, 0, 0);
    EXPECT_EQ(e.CollectRelatedStreets(&record, 0, nullptr, results, 0), -1);
    EXPECT_EQ(Items(results), (std::vector<Item>{{10, 0, RecordOf(e, 0, 0)}}));
    // A street whose first record is an alternate has no first item.
    results.clear();
    record = RecordOf(e, 1, 0);
    EXPECT_EQ(e.CollectRelatedStreets(&record, 1, nullptr, results, 0), -1);
    EXPECT_TRUE(results.empty());
    record = nullptr;
    EXPECT_EQ(e.CollectRelatedStreets(&record, 1, nullptr, results, 0), -1);
    EXPECT_TRUE(results.empty());
  });
  testkit::DirectoryDescription older = RelatedDirectory();
  older.cycle = 3;
  ForRelatedInBothModes(older, [](AmsDatabase& e) {
    ASSERT_NE(e.SelectZipStreetHeader(15201), nullptr);
    std::list<RelatedStreetItem> results;
    const std::uint8_t* record = RecordOf(e, 0, 0);
    EXPECT_EQ(e.CollectRelatedStreets(&record, 0, "150", results, 0), -1);
    EXPECT_EQ(results.size(), 1u);
  });
}

TEST(RelatedStreetsTest, ARangedAlternateMovesTheReferenceAndStepsByTwo) {
  ForRelatedInBothModes(RelatedDirectory(), [](AmsDatabase& e) {
    ASSERT_NE(e.SelectZipStreetHeader(15202), nullptr);
    const std::uint8_t* ranged = RecordOf(e, 1, 0);
    const std::uint8_t* record = ranged;
    std::list<RelatedStreetItem> results;
    EXPECT_EQ(e.CollectRelatedStreets(&record, 1, "150", results, 0x150), 0);
    // OAK's ranged alternate holds 150 in MAIN's record 0 (10 for a base of
    // other ranges, +1 for the suffix); the record after its reference
    // record shares that base's ranges and passes against it (16, +1); then
    // MAIN's base, its codes against itself, and its other record as the
    // alias candidate.
    const std::vector<Item> expected = {{11, 1, ranged}, {17, 1, RecordOf(e, 1, 2)}, {17, 0, RecordOf(e, 0, 0)},
                                        {10, 0, RecordOf(e, 0, 1)}};
    EXPECT_EQ(Items(results), expected);
    // A number outside the ranged alternate's range relates nothing.
    results.clear();
    record = ranged;
    EXPECT_EQ(e.CollectRelatedStreets(&record, 1, "150", results, 0x250), 0);
    EXPECT_TRUE(results.empty());
  });
}

TEST(RelatedStreetsTest, TheBaseStreetMustHoldTheNumber) {
  struct Case {
    const char* text;
    bool related;
  };
  // 150: a plain range; 333: the odd sub-range; 334: not its side; 550:
  // an FRM range; 734: a sub-range of algorithm S, either side; 760:
  // outside the sub-range; 900: outside every range.
  const Case cases[] = {{"150", true},  {"333", true},  {"334", false}, {"550", true},
                        {"734", true},  {"760", false}, {"900", false}};
  ForRelatedInBothModes(RelatedDirectory(), [&cases](AmsDatabase& e) {
    ASSERT_NE(e.SelectZipStreetHeader(15203), nullptr);
    const std::uint8_t* alternate = RecordOf(e, 1, 0);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.text);
      const std::uint8_t* record = alternate;
      std::list<RelatedStreetItem> results;
      EXPECT_EQ(e.CollectRelatedStreets(&record, 1, c.text, results, 0), 0);
      // 10 for a base of other ranges, +1 for the same suffix.
      const std::vector<Item> expected = c.related ? std::vector<Item>{{11, 1, alternate}} : std::vector<Item>{};
      EXPECT_EQ(Items(results), expected);
    }
  });
}

TEST(RelatedStreetsTest, FillerCodesReadAsZeroAndNoTextMatchesEveryRange) {
  struct Case {
    const char* text;
    bool related;
  };
  // The base range runs from 0: 950 and no text (0) lie in it; 5000 lies
  // outside the alternate's own range.
  const Case cases[] = {{"950", true}, {nullptr, true}, {"", true}, {"5000", false}};
  ForRelatedInBothModes(RelatedDirectory(), [&cases](AmsDatabase& e) {
    ASSERT_NE(e.SelectZipStreetHeader(15205), nullptr);
    const std::uint8_t* alternate = RecordOf(e, 1, 0);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.text == nullptr ? "none" : c.text);
      const std::uint8_t* record = alternate;
      std::list<RelatedStreetItem> results;
      EXPECT_EQ(e.CollectRelatedStreets(&record, 1, c.text, results, 0), 0);
      EXPECT_EQ(results.size(), c.related ? 1u : 0u);
    }
  });
}

TEST(RelatedStreetsTest, AnOtherNameOfOtherCodesEndsItsStreetWithTheFallback) {
  ForRelatedInBothModes(RelatedDirectory(), [](AmsDatabase& e) {
    ASSERT_NE(e.SelectZipStreetHeader(15204), nullptr);
    const std::uint8_t* main = RecordOf(e, 0, 0);
    const std::uint8_t* record = main;
    std::list<RelatedStreetItem> results;
    EXPECT_EQ(e.CollectRelatedStreets(&record, 0, "150", results, 0), 0);
    // OTH: the suffix-7 record is the fallback; the first 'O' record passes
    // (16, +1 for the suffix) and keeps BASE's record; the second 'O'
    // record's codes differ from BASE's, so the street ends there and the
    // record after it is never read.
    const std::vector<Item> expected = {{10, 0, main}, {17, 0, main}, {17, 1, RecordOf(e, 1, 1)},
                                        {10, 1, RecordOf(e, 1, 0)}};
    EXPECT_EQ(Items(results), expected);
    EXPECT_EQ(record, RecordOf(e, 1, 2));
  });
}

}  // namespace
}  // namespace tarnwicktest
