// The details of a lookup pass and the clean-ups of the secondary walk.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "street/secondary/street_record_detail_list.h"

namespace {

struct DetailEntry {
  char name;
  std::uint32_t addOn;  // the duplicate key, with the other key members equal
  std::int32_t units, runs;
  std::string remainder = "";
};

StreetRecordDetailList DetailListOf(const std::vector<DetailEntry>& entries) {
  StreetRecordDetailList list;
  for (const DetailEntry& e : entries) {
    StreetRecordDetail detail;
    // The name travels in the low text, which lets Left show which entry survived. Entries with
    // different names still count as duplicates, so this member is no part of the key.
    detail.lowText = std::string(1, e.name);
    detail.addOn = e.addOn;
    detail.unitCount = e.units;
    detail.rangeRunCount = e.runs;
    detail.remainderText = e.remainder;
    list.Append(detail);
  }
  return list;
}

// The names of the entries left and their range-run counts.
std::string Left(const StreetRecordDetailList& list) {
  std::string text;
  for (const StreetRecordDetail& d : list.Entries()) text += d.lowText + std::to_string(d.rangeRunCount);
  return text;
}

TEST(StreetRecordDetailListTest, CleanUps) {
  // In the second row D goes although its key is its own: B with three units is left alone and the
  // call returns true. In the fourth row equal keys are not enough, as A with two units and B with
  // three both stay and B's run count alone drops to 0.
  const struct {
    std::vector<DetailEntry> entries;
    std::string afterDuplicates;
    bool dominated;
    std::string afterEmpty;
    bool noneEmpty;
  } cases[] = {
      {{{'A', 1, 2, 1}, {'B', 1, 2, 1}}, "A0", false, "A0", true},
      {{{'A', 1, 0, 1}, {'B', 1, 3, 1}, {'D', 2, 1, 1}}, "B0", true, "B0", true},
      {{{'A', 1, 2, 1}, {'B', 1, 0, 4}, {'C', 2, 0, 0}}, "A0C0", false, "A0", false},
      {{{'A', 1, 2, 1}, {'B', 1, 3, 5}}, "A1B0", false, "A1B0", true},
      {{{'A', 1, 3, 1}, {'B', 1, 3, 5}}, "B0", true, "B0", true},
      {{}, "", false, "", true},
  };
  for (const auto& c : cases) {
    StreetRecordDetailList list = DetailListOf(c.entries);
    EXPECT_EQ(list.RemoveDuplicates(), c.dominated) << c.afterDuplicates;
    EXPECT_EQ(Left(list), c.afterDuplicates);
    // This works on what RemoveDuplicates left and returns true when no entry had to go, an empty
    // list included. In the third row C has no units, so it is removed and the result is false.
    EXPECT_EQ(list.RemoveEmptyEntries(), c.noneEmpty) << c.afterDuplicates;
    EXPECT_EQ(Left(list), c.afterEmpty);
  }
}

TEST(StreetRecordDetailListTest, TheSingleUnitEntry) {
  // The pick is an index into the list, -2 when no entry qualifies and -1 when several do. The
  // remainder texts count too: with 2B, 3C and an empty text the one entry with a unit is still
  // refused.
  const struct {
    std::vector<DetailEntry> entries;
    std::int32_t pick;
  } cases[] = {
      {{}, -2},
      {{{'A', 1, 0, 1}}, -2},
      {{{'A', 1, 1, 0}}, 0},
      {{{'A', 1, 0, 1}, {'B', 2, 2, 0}, {'C', 3, 0, 1}}, 1},
      {{{'A', 1, 1, 0}, {'B', 2, 2, 0}}, -1},
      {{{'A', 1, 1, 0, "2B"}, {'B', 2, 0, 0, "3C"}, {'C', 3, 0, 0, ""}}, -2},
      {{{'A', 1, 0, 0, ""}, {'B', 2, 1, 0, "3C"}, {'C', 3, 0, 0, "4D"}}, 1},
  };
  for (const auto& c : cases) EXPECT_EQ(DetailListOf(c.entries).PickSingleUnitEntry(), c.pick) << c.entries.size();
  StreetRecordDetailList list = DetailListOf({{'A', 1, 1, 0}});
  list.Clear();
  EXPECT_EQ(list.Size(), 0);
  EXPECT_EQ(list.PickSingleUnitEntry(), -2);
}

}  // namespace
