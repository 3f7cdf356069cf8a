// The delivery points of a range: the ranges left unexpanded, single
// addresses, the numeric walks of primary and secondary numbers, the unit
// walks with their zero fill, and reading the points back. A street
// record's delivery point is the last two digits of its house number; a
// high-rise record's comes from its unit.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "addons/lacslink/reverse9_expanded_record.h"
#include "result/addons/delivery_point.h"

namespace {

using ncla::Reverse9ExpandedRecord;

struct RangeText {
  std::string key{};
  std::string primaryLow{}, primaryHigh{};
  char primaryOddEven = 'B';
  std::string secondaryLow{}, secondaryHigh{};
  char secondaryOddEven = 'B';
  std::string recordType = "S";
  std::string addOnLow = "1234", addOnHigh = "1234";
};

std::array<char, 11> ElevenChars(const std::string& text) {
  std::array<char, 11> key{};
  std::copy_n(text.begin(), 11, key.begin());
  return key;
}

Reverse9ExpandedRecord ExpandedRange(const RangeText& r) {
  return Reverse9ExpandedRecord(ElevenChars(r.key), r.primaryLow.c_str(), r.primaryHigh.c_str(), r.primaryOddEven,
                                "APT", r.secondaryLow.c_str(), r.secondaryHigh.c_str(), r.secondaryOddEven, "N", "MAIN",
                                "ST", "", "C001", "L00001", r.recordType.c_str(), r.addOnLow.c_str(),
                                r.addOnHigh.c_str());
}

// The primary and secondary numbers of the points kept, in order.
std::vector<std::pair<std::string, std::string>> ExpandedPoints(Reverse9ExpandedRecord& range) {
  std::vector<std::pair<std::string, std::string>> points;
  std::shared_ptr<ncla::DeliveryPoint> point;
  for (bool more = range.FirstDeliveryPoint(point); more; more = range.NextDeliveryPoint(point)) {
    points.emplace_back(std::string(point->Primary().data(), 10), std::string(point->Secondary().data(), 8));
  }
  return points;
}

using ExpandedPointList = std::vector<std::pair<std::string, std::string>>;

TEST(Reverse9ExpandedRecordTest, ExpandKeepsThePointsWhoseCodeIsTheKey) {
  const struct {
    const char* name;
    RangeText range;
    ExpandedPointList points;
  } cases[] = {
      {"an unexpanded primary range", {"12345123404", "0000000100", "9999999999"}, {}},
      {"an unexpanded secondary range", {"12345123404", "0000000104", "0000000104", 'B', "1", "99999999"}, {}},
      {"a single address with a unit word", {"12345123404", "104", "104", 'B', "REAR", "REAR"}, {}},
      {"a single address with a numbered unit",
       {"12345123404", "104", "104", 'B', "5", "5"},
       {{"104       ", "5       "}}},
      {"a single address of another code", {"12345123405", "104", "104", 'B', "5", "5"}, {}},
      {"even numbers", {"12345123404", "0000000100", "0000000110", 'E'}, {{"0000000104", "        "}}},
      {"even numbers never try an odd one", {"12345123405", "0000000100", "0000000110", 'E'}, {}},
      {"both sides", {"12345123405", "0000000100", "0000000110", 'B'}, {{"0000000105", "        "}}},
      {"numbers followed by blanks are walked as units",
       {"12345123404", "100", "110", 'E'},
       {{"104       ", "        "}}},
      {"both ranges open", {"12345123404", "0000000100", "0000000110", 'E', "1", "5"}, {}},
      {"a blank low primary", {"12345123404", "", "0000000110", 'E'}, {}},
      {"add-ons stepping with the numbers",
       {"12345001102", "101", "103", 'B', "", "", 'B', "S", "0010", "0012"},
       {{"102       ", "        "}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Reverse9ExpandedRecord range = ExpandedRange(c.range);
    range.Expand();
    EXPECT_EQ(ExpandedPoints(range), c.points);
  }
}

TEST(Reverse9ExpandedRecordTest, ASpanOfThirtyTwoThousandIsWalkedAsUnits) {
  // Below the limit the ten-digit texts are walked as numbers; at it the
  // range is exploded as unit numbers, which keeps their own texts.
  const struct {
    std::string high;
    std::string first, last;
  } cases[] = {{"0000032099", "0000000104", "0000032004"}, {"0000032100", "104       ", "32004     "}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.high);
    Reverse9ExpandedRecord range = ExpandedRange({"12345123404", "0000000100", c.high, 'B'});
    range.Expand();
    const ExpandedPointList points = ExpandedPoints(range);
    ASSERT_EQ(points.size(), 320u);
    EXPECT_EQ(points.front().first, c.first);
    EXPECT_EQ(points.back().first, c.last);
  }
}

// The points of the numbers low to high, each written without leading
// zeros, that a delivery point of its own keeps for the key.
ExpandedPointList PointsOfEachNumber(const RangeText& r, bool secondary, int low, int high) {
  ExpandedPointList points;
  for (int v = low; v <= high; ++v) {
    std::string number = std::to_string(v);
    number.resize(secondary ? 8 : 10, ' ');
    std::string primary = secondary ? r.primaryLow : number;
    primary.resize(10, ' ');
    std::string unit = secondary ? number : r.secondaryLow;
    unit.resize(8, ' ');
    const ncla::DeliveryPoint point(primary.c_str(), unit.c_str(), r.key.c_str(), r.recordType.c_str());
    if (point.Valid() && std::equal(r.key.begin(), r.key.end(), point.Digits().begin())) {
      points.emplace_back(primary, unit);
    }
  }
  return points;
}

TEST(Reverse9ExpandedRecordTest, AWideUnitRangeKeepsEveryPointOfTheKeyAndNoOther) {
  // A damaged high end ("12134" for "134") widens the range to 12035 units
  // of one add-on; the ends differ in length, so no unit is zero-filled and
  // the units kept are exactly the numbers whose own point is the key's.
  const struct {
    const char* name;
    RangeText range;
    bool secondary;
    int low, high;
    std::size_t count;
  } cases[] = {
      {"primary units", {"12345123404", "100", "12134", 'B'}, false, 100, 12134, 121},
      {"secondary units", {"12345123402", "12", "12", 'B', "1", "12134", 'B', "H"}, true, 1, 12134, 118},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Reverse9ExpandedRecord range = ExpandedRange(c.range);
    range.Expand();
    const ExpandedPointList points = ExpandedPoints(range);
    EXPECT_EQ(points.size(), c.count);
    EXPECT_EQ(points, PointsOfEachNumber(c.range, c.secondary, c.low, c.high));
  }
}

TEST(Reverse9ExpandedRecordTest, SecondaryNumbersAreWalkedOneByOneWhateverTheirCode) {
  // A high-rise record's delivery point is the last two digits of its unit.
  for (const char oddEven : {'O', 'E', 'B'}) {
    SCOPED_TRACE(oddEven);
    Reverse9ExpandedRecord range =
        ExpandedRange({"12345123402", "12", "12", 'B', "00000001", "00000005", oddEven, "H"});
    range.Expand();
    EXPECT_EQ(ExpandedPoints(range), (ExpandedPointList{{"12        ", "00000002"}}));
  }
  Reverse9ExpandedRecord units = ExpandedRange({"12345123402", "12", "12", 'B', "1", "5", 'B', "H"});
  units.Expand();
  EXPECT_EQ(ExpandedPoints(units), (ExpandedPointList{{"12        ", "2       "}}));
}

TEST(Reverse9ExpandedRecordTest, UnitsAreZeroFilledToTheirRange) {
  // A letter and a number give the number's last digit after the letter's
  // code: A2 and A12 are delivery point 12.
  Reverse9ExpandedRecord range = ExpandedRange({"12345123412", "12", "12", 'B', "A01", "A15", 'B', "H"});
  range.Expand();
  EXPECT_EQ(ExpandedPoints(range), (ExpandedPointList{{"12        ", "A02     "}, {"12        ", "A12     "}}));
}

TEST(Reverse9ExpandedRecordTest, ZeroFillStaysWithinTheRangeAndFourZeros) {
  const struct {
    std::string candidate, low, high, filled;
  } cases[] = {
      {"A2", "A01", "A15", "A02"},      {"105", "1000", "1099", "1005"}, {"1", "100000", "199999", "1"},
      {"7", "10", "100", "7"},          {"9", "100", "199", "9"},        {"150", "100", "199", "150"},
      {"1", "10000", "19999", "10000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.candidate + " in " + c.low + "-" + c.high);
    std::string candidate = c.candidate;
    ncla::ZeroFillToRange(candidate, c.low, c.high);
    EXPECT_EQ(candidate, c.filled);
  }
}

TEST(Reverse9ExpandedRecordTest, ReadingBackEndsForGood) {
  Reverse9ExpandedRecord range = ExpandedRange({"12345123405", "0000000100", "0000000110", 'B'});
  std::shared_ptr<ncla::DeliveryPoint> point;
  EXPECT_FALSE(range.FirstDeliveryPoint(point));
  EXPECT_FALSE(range.NextDeliveryPoint(point));
  range.Expand();
  range.Expand();  // a second expansion adds the points again
  ASSERT_TRUE(range.FirstDeliveryPoint(point));
  ASSERT_TRUE(range.NextDeliveryPoint(point));
  EXPECT_FALSE(range.NextDeliveryPoint(point));
  EXPECT_FALSE(range.NextDeliveryPoint(point));
  ASSERT_TRUE(range.FirstDeliveryPoint(point));
  EXPECT_EQ(std::string(point->Primary().data(), 10), "0000000105");
}

TEST(Reverse9ExpandedRecordTest, PartsAreCutAndBlankFilled) {
  const Reverse9ExpandedRecord range(ElevenChars("12345678901"), "12345678901234", "9", 'O', "APARTMENT", "1", "2", 'E',
                                     "NE", "A STREET NAME LONGER THAN THE FIELD", "ST", "W", "R001", "L12345X", "SX",
                                     "1", "23456");
  EXPECT_EQ(std::string(range.PrimaryLow.data(), 10), "1234567890");
  EXPECT_EQ(std::string(range.PrimaryHigh.data(), 10), "9         ");
  EXPECT_EQ(range.PrimaryOddEven[0], 'O');
  EXPECT_EQ(std::string(range.SecondaryDescriptor.data(), 4), "APAR");
  EXPECT_EQ(std::string(range.StreetName.data(), 28), "A STREET NAME LONGER THAN TH");
  EXPECT_EQ(std::string(range.LastLine.data(), 6), "L12345");
  EXPECT_EQ(std::string(range.RecordType.data(), 1), "S");
  EXPECT_EQ(std::string(range.AddOnLow.data(), 4), "1   ");
  EXPECT_EQ(std::string(range.AddOnHigh.data(), 4), "2345");
  EXPECT_EQ(std::string(range.Key.data(), 11), "12345678901");
  const Reverse9ExpandedRecord blank;
  EXPECT_EQ(std::string(blank.StreetName.data(), 28), std::string(28, ' '));
  EXPECT_EQ(std::string(blank.Key.data(), 11), std::string(11, ' '));
}

TEST(Reverse9ExpandedRecordTest, NumberValuesNeedOneRunOfDigits) {
  const struct {
    std::string text;
    std::int64_t value;
  } cases[] = {{"0000000104", 104}, {"  104     ", 104}, {"1 04      ", 0}, {"104A      ", 0}, {"          ", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ncla::NumberFieldValue(c.text.data(), 10), c.value);
  }
}

}  // namespace
