// What the matching keeps of one directory record: reset, copy, setters and
// the order of a list of them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "street/assignment/street_record_detail.h"

namespace {

// Pins down how the detail of one directory record starts, resets, copies, takes match fields and
// sorts. A reset detail is not the same as a new one: topFlags becomes 0xFF instead of 0, and the
// final remainder score, the direct add-on mark and the candidate's add-on code survive. Code that
// reuses a detail must set those itself, whereas assigning another detail replaces the old
// contents. Sorting depends on flags that rank strict matches ahead of loose ones.
TEST(StreetRecordDetailTest, ResetDiffersFromConstructionWhereItShould) {
  StreetRecordDetail fresh;
  EXPECT_EQ(fresh.topFlags, 0);
  EXPECT_EQ(fresh.remainderScore, -1);
  EXPECT_EQ(fresh.finalRemainderScore, -1);
  EXPECT_EQ(fresh.reading.preferable, 1);

  StreetRecordDetail detail;
  detail.numberedTexts = {{1, "A"}};
  detail.addOn = 0x1234;
  detail.remainderScore = 40;
  detail.finalRemainderScore = 99;
  detail.directAddOn = 1;
  detail.lowText = "100";
  detail.remainderText = "4B";
  detail.unitCount = 2;
  detail.loosePass = 1;
  detail.reading.text = "12";
  detail.reading.preferable = 0;
  detail.candidate.matchPass = 1;
  detail.candidate.addOnCode = 7;
  detail.Reset();
  EXPECT_EQ(detail.topFlags, 0xFF);
  EXPECT_EQ(detail.remainderScore, -1);
  EXPECT_EQ(detail.finalRemainderScore, 99) << "kept";
  EXPECT_EQ(detail.directAddOn, 1) << "kept";
  EXPECT_TRUE(detail.numberedTexts.empty());
  EXPECT_EQ(detail.addOn, 0u);
  EXPECT_EQ(detail.lowText, "");
  EXPECT_EQ(detail.remainderText, "");
  EXPECT_EQ(detail.unitCount, 0);
  EXPECT_EQ(detail.loosePass, 0);
  EXPECT_EQ(detail.reading.text, "");
  EXPECT_EQ(detail.reading.preferable, 1);
  EXPECT_EQ(detail.candidate.matchPass, 0);
  EXPECT_EQ(detail.candidate.addOnCode, 7u) << "the candidate's reset keeps its add-on";
}

// The target starts with more texts than the source and with a flag the source lacks, so anything
// left over from before the assignment would show.
TEST(StreetRecordDetailTest, CopiesTakeEveryMemberAndShortenLists) {
  StreetRecordDetail source;
  source.numberedTexts = {{1, "A"}};
  source.addOn = 5;
  source.highText = "199";
  source.readingPreferred = 1;
  source.candidate.matchKind = 3;
  source.reading.secondText = "07";
  StreetRecordDetail target;
  target.numberedTexts = {{1, "X"}, {2, "Y"}, {3, "Z"}};
  target.topFlags = 0x40;
  target = source;
  ASSERT_EQ(target.numberedTexts.size(), 1u);
  EXPECT_EQ(target.numberedTexts.front().second, "A");
  // The source never set this flag, so its 0 must replace the 0x40.
  EXPECT_EQ(target.topFlags, 0);
  EXPECT_EQ(target.highText, "199");
  EXPECT_EQ(target.candidate.matchKind, 3);
  EXPECT_EQ(target.reading.secondText, "07");
  const StreetRecordDetail& same = target;
  // Assigning a detail to itself must change nothing. A copy that emptied the target before
  // reading the source would lose the text and the list here.
  target = same;
  EXPECT_EQ(target.highText, "199");
  EXPECT_EQ(target.numberedTexts.size(), 1u);
}

TEST(StreetRecordDetailTest, SettersStoreTheMatchFields) {
  // The values are matched to the members by position, so reordering DetailMatchFields would shift
  // them without an error wherever the types still fit.
  DetailMatchFields fields{"101", "199", 0xC0, 8, 2, 3, 1, 1, 4, 1};
  StreetChoice reading;
  reading.text = "1A";
  reading.length = 2;
  StreetRecordDetail detail;
  // The last two arguments do not belong to the fields: 1 goes to readingPreferred and 0x20 to
  // readingFlag.
  detail.SetMatchFields(fields, reading, 1, 0x20);
  EXPECT_EQ(detail.lowText, "101");
  EXPECT_EQ(detail.highText, "199");
  EXPECT_EQ(detail.topFlags, 0xC0);
  EXPECT_EQ(detail.designatorCode, 8);
  EXPECT_EQ(detail.rangeRunCount, 2);
  EXPECT_EQ(detail.unitCount, 3);
  EXPECT_EQ(detail.defaultFlag, 1);
  EXPECT_EQ(detail.defaultTaken, 1);
  EXPECT_EQ(detail.sameAddOnRun, 4);
  EXPECT_EQ(detail.loosePass, 1);
  EXPECT_EQ(detail.reading.text, "1A");
  EXPECT_EQ(detail.readingPreferred, 1);
  EXPECT_EQ(detail.readingFlag, 0x20);
  StreetRecordDetail street;
  street.readingPreferred = 1;
  // The street variant stores the fields but takes no reading, so the reading's text stays empty
  // and an earlier readingPreferred is left alone.
  street.SetStreetMatchFields(fields);
  EXPECT_EQ(street.unitCount, 3);
  EXPECT_EQ(street.reading.text, "");
  EXPECT_EQ(street.readingPreferred, 1) << "left as it was";
}

// A lower defaultAddOn, matchStatus or separatorSkipped sorts first, then a set readingPreferred,
// and last a clear loosePass. In the eighth row x is loose but preferred and still comes before a
// strict y, because the preference is weighed earlier. Two equal details give false, which a
// standard sort requires of its comparison.
TEST(StreetRecordDetailTest, DetailsSortStrictFirst) {
  struct Flags {
    std::uint8_t defaultAddOn = 0, matchStatus = 0;
    std::int32_t separatorSkipped = 0;
    std::uint8_t readingPreferred = 0, loosePass = 0;
  };
  const struct {
    Flags x, y;
    bool before;
  } cases[] = {
      {{0, 0, 0, 0, 0}, {0, 0, 0, 0, 1}, true},  {{0, 0, 0, 0, 1}, {0, 0, 0, 0, 0}, false},
      {{1, 0, 0, 0, 0}, {0, 0, 0, 0, 1}, false}, {{0, 0, 0, 0, 1}, {1, 0, 0, 0, 0}, true},
      {{0, 1, 0, 0, 0}, {0, 0, 0, 0, 0}, false}, {{0, 0, 0, 0, 0}, {0, 1, 0, 0, 0}, true},
      {{0, 0, 2, 0, 0}, {0, 0, 0, 0, 1}, false}, {{0, 0, 0, 1, 1}, {0, 0, 0, 0, 0}, true},
      {{0, 0, 0, 0, 0}, {0, 0, 0, 1, 0}, false}, {{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, false},
  };
  for (const auto& c : cases) {
    StreetRecordDetail x, y;
    // The pairs hold pointers, so the flags are written into x and y themselves although the loop
    // variable is a copy.
    for (auto [detail, flags] : {std::pair{&x, c.x}, std::pair{&y, c.y}}) {
      detail->defaultAddOn = flags.defaultAddOn;
      detail->matchStatus = flags.matchStatus;
      detail->separatorSkipped = flags.separatorSkipped;
      detail->readingPreferred = flags.readingPreferred;
      detail->loosePass = flags.loosePass;
    }
    EXPECT_EQ(x.SortsBefore(y), c.before);
  }
}

}  // namespace
