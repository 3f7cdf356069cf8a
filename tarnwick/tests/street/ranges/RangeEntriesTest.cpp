// The add-on of a house number in the range entries of every layout, the
// range ends narrowed to a parity, the add-on span, the delivery point and
// the printed range ends.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "lookup/lookup_result.h"
#include "lookup/zip5.h"
#include "street/assignment/street_record_detail.h"
#include "street/assignment/zip4_assignment_stage.h"
#include "street/ranges/range_entries.h"
#include "testing/directory_writer.h"

namespace {

// A detail entry: add-on code (bytes 0-1), flags (byte 4) and the numbers
// from byte 6 as the writer lays them out.
std::vector<std::uint8_t> RangeEntryOf(std::uint16_t code, std::uint8_t flags, const testkit::ByteVector& numbers) {
  // The code is stored high byte first, so 0x12E4 becomes the bytes 0x12 and 0xE4. Bytes 2, 3 and
  // 5 stay zero.
  std::vector<std::uint8_t> entry = {static_cast<std::uint8_t>(code >> 8), static_cast<std::uint8_t>(code & 0xFF), 0,
                                     0, flags, 0};
  // The header above is exactly six bytes, which puts the numbers at byte 6; a header of another
  // length would shift them for the layout that reads them.
  entry.insert(entry.end(), numbers.begin(), numbers.end());
  return entry;
}

// Ends and code are packed decimal: 0x100 is house number 100, and code 0x0100 is add-on 100.
std::vector<std::uint8_t> NumericEntry(std::uint16_t code, std::uint8_t flags, std::uint32_t low, std::uint32_t high) {
  return RangeEntryOf(code, flags, testkit::GrossNumbers0(low, high));
}

// The flags' low nibble chooses how the add-on grows from the code. With 357 in 100-499, two
// hundreds lie below the number: 0x15 adds one per hundred, 100 + 2 = 102, while 0x16 adds two per
// hundred, 100 + 4 = 104, and one more for an even number, 105. 0x14 adds only the one for the
// other side, so 124 gets 101.
TEST(RangeEntriesTest, NumericEntriesGiveTheAddonOfEachMethod) {
  const struct {
    const char* name;
    std::uint16_t code;
    // The high nibble holds the sides, 0x10 odd, 0x20 even and 0x30 both. In the low nibble, bit 3
    // puts the end-of-range rule in front of the method: away from the end 0x1C gives 101 for 124,
    // just as 0x14 does.
    std::uint8_t flags;
    std::uint32_t low, high;
    std::uint16_t a;
    // 0 means the entry refuses the number.
    std::int32_t addOn;
    std::uint8_t parity;
    // Whole hundreds from the low end up to the number and from the number up to the high end: 357
    // in 100-499 gives 3 - 1 = 2 and 4 - 3 = 1. The refused 0x15 row reports them too, so they
    // don't tell a match from a refusal.
    std::uint8_t below, above;
  } cases[] = {
      {"odd side, even number", 0x0100, 0x10, 0x100, 0x198, 0x124, 0, 0x10, 0, 0},
      {"odd side, odd number", 0x0100, 0x10, 0x100, 0x198, 0x123, 100, 0x10, 0, 0},
      {"even side, odd number", 0x0100, 0x20, 0x100, 0x198, 0x123, 0, 0x20, 0, 0},
      {"both sides", 0x0100, 0x30, 0x100, 0x198, 0x124, 100, 0x30, 0, 0},
      {"0x14 odd", 0x0100, 0x14, 0x101, 0x199, 0x123, 100, 0x10, 0, 0},
      // The number is not on the entry's side: the parity output flips.
      {"0x14 even", 0x0100, 0x14, 0x101, 0x199, 0x124, 101, 0x20, 0, 0},
      {"0x24 even", 0x0200, 0x24, 0x100, 0x198, 0x124, 200, 0x20, 0, 0},
      {"0x24 odd", 0x0200, 0x24, 0x100, 0x198, 0x123, 201, 0x10, 0, 0},
      {"0x15 counts hundreds", 0x0100, 0x15, 0x100, 0x499, 0x357, 102, 0x10, 2, 1},
      {"0x15 even is refused", 0x0100, 0x15, 0x100, 0x499, 0x358, 0, 0x10, 2, 1},
      {"0x25 at the low end", 0x0300, 0x25, 0x100, 0x499, 0x150, 300, 0x20, 0, 3},
      {"0x16 odd", 0x0100, 0x16, 0x100, 0x499, 0x357, 104, 0x10, 2, 1},
      {"0x16 even", 0x0100, 0x16, 0x100, 0x499, 0x358, 105, 0x20, 2, 1},
      {"0x26 even", 0x0100, 0x26, 0x100, 0x499, 0x358, 104, 0x20, 2, 1},
      {"0x26 odd", 0x0100, 0x26, 0x100, 0x499, 0x357, 105, 0x10, 2, 1},
      {"0x34 keeps the counters", 0x0700, 0x34, 0x100, 0x499, 0x357, 700, 0x30, 2, 1},
      {"unknown method", 0x0700, 0x07, 0x100, 0x499, 0x357, 0, 0x00, 0, 0},
      // End-of-range rule: the last hundred of an odd entry refuses even
      // numbers before any method is looked at ...
      {"0x1C near the end", 0x0100, 0x1C, 0x100, 0x198, 0x124, 0, 0x20, 0, 0},
      // ... but not further than 256 below the high end.
      {"0x1C far from the end", 0x0100, 0x1C, 0x100, 0x500, 0x124, 101, 0x20, 0, 0},
      // The last three digits are compared: 1123 is 123.
      {"only three digits", 0x0100, 0x10, 0x1100, 0x1198, 0x123, 100, 0x10, 0, 0},
  };
  for (const auto& c : cases) {
    const auto entry = NumericEntry(c.code, c.flags, c.low, c.high);
    // The empty list and the last argument, the owner's high byte, matter to secondary-list
    // entries; a numeric entry carries its whole code itself.
    const RangeAddon r = ComputeRangeAddon(entry, {}, c.a, RangeEntryKind::kNumericEntry, 0);
    EXPECT_EQ(r.addOn, c.addOn) << c.name;
    // A refused number still reports the entry's flags. An entry too short for its layout reports
    // flags 0, which keeps the two kinds of add-on 0 apart.
    EXPECT_EQ(r.flags, c.flags) << c.name;
    EXPECT_EQ(r.parity, c.parity) << c.name;
    EXPECT_EQ(r.hundredsBelow, c.below) << c.name;
    EXPECT_EQ(r.hundredsAbove, c.above) << c.name;
    // No code in the table ends in 0xE4, and the absence of a marker is -1 rather than 0.
    EXPECT_EQ(r.marker, -1) << c.name;
  }
}

// A code whose low byte is 0xE4 carries a value in place of an add-on. The value is the high byte
// read as packed decimal, so 0x12E4 gives 12 and not 18.
TEST(RangeEntriesTest, AMarkerCodeGivesTheSpecialAddonAndItsValue) {
  const auto entry = NumericEntry(0x12E4, 0x30, 0x100, 0x198);
  const RangeAddon r = ComputeRangeAddon(entry, {}, 0x123, RangeEntryKind::kNumericEntry, 0);
  EXPECT_EQ(r.addOn, kMarkerAddon);
  EXPECT_EQ(r.marker, 12);
  // A marker on the wrong side is no match at all.
  const auto odd = NumericEntry(0x12E4, 0x10, 0x100, 0x198);
  // The side is checked before the marker counts: 124 is even and the entry takes odd numbers, so
  // neither the special add-on nor the value 12 may come out.
  const RangeAddon refused = ComputeRangeAddon(odd, {}, 0x124, RangeEntryKind::kNumericEntry, 0);
  EXPECT_EQ(refused.addOn, 0);
  EXPECT_EQ(refused.marker, -1);
}

TEST(RangeEntriesTest, TheEngineKeepsTheMarkerValueInTheResult) {
  ZIP5 engine;
  const auto marker = NumericEntry(0x47E4, 0x30, 0x100, 0x198);
  // This call comes before a result is attached, and the special add-on must be returned all the
  // same.
  EXPECT_EQ(engine.Zip4Assignment().ComputeRangeAddon(marker, {}, 0x123, RangeEntryKind::kNumericEntry, 0).addOn,
            kMarkerAddon);
  LookupResult result;
  // The engine gets the address of the local result, so the calls below write into it.
  engine.lookupContext.currentResult = &result;
  const auto plain = NumericEntry(0x0100, 0x30, 0x100, 0x198);
  EXPECT_EQ(engine.Zip4Assignment().ComputeRangeAddon(plain, {}, 0x123, RangeEntryKind::kNumericEntry, 0).addOn, 100);
  // A plain entry has marker -1, which must not reach the result; the field still reads 0.
  EXPECT_EQ(result.markerValue, 0);
  EXPECT_EQ(engine.Zip4Assignment().ComputeRangeAddon(marker, {}, 0x123, RangeEntryKind::kNumericEntry, 0).addOn,
            kMarkerAddon);
  EXPECT_EQ(result.markerValue, 47);
}

// The same add-on rules run over four layouts, with the numbers placed so that reading the wrong
// bytes changes the answer. For the list entry, 0x45 and 0x23 join to 4523, and the even number
// 124 on the odd side takes one more, 4524.
TEST(RangeEntriesTest, EveryLayoutIsReadFromItsOwnBytes) {
  // A secondary-list entry: ends 0x100-0x198 with the odd bit in byte 0,
  // method 4 in byte 2's high nibble, add-on low byte 0x23; the owning
  // entry gives the high byte 0x45.
  const std::vector<std::uint8_t> listEntry = {0x11, 0x00, 0x41, 0x98, 0x23};
  // The code 9999, both sides and the range 900-998 would all give other answers than the list
  // entry, so a value taken from here by mistake shows up.
  const std::vector<std::uint8_t> unusedOwner = NumericEntry(0x9999, 0x30, 0x900, 0x998);
  // The two ends differ only in their last number, 400 to 498, and the number 456 is tried against
  // that part. The add-on 456 in the first grid row comes from the code 0x0456, which method 4
  // with both sides leaves as it is.
  const auto grid = testkit::GrossNumbers1(testkit::GridNumber("N123W400"), testkit::GridNumber("N123W498"));
  const struct {
    const char* name;
    std::vector<std::uint8_t> entry, list;
    RangeEntryKind kind;
    std::uint16_t a;
    std::int32_t addOn;
    std::uint8_t flags;
  } cases[] = {
      {"list entry, odd", unusedOwner, listEntry, RangeEntryKind::kSecondaryListEntry, 0x123, 4523, 0x14},
      {"list entry, even", unusedOwner, listEntry, RangeEntryKind::kSecondaryListEntry, 0x124, 4524, 0x14},
      {"fraction entry", RangeEntryOf(0x0250, 0x30, testkit::GrossNumbers3(0, 0x1100, 1, 0x1198)), {},
       RangeEntryKind::kFractionEntry, 0x150, 250, 0x30},
      {"grid entry", RangeEntryOf(0x0456, 0x34, grid), {}, RangeEntryKind::kGridEntry, 0x456, 456, 0x34},
      {"grid entry, odd side", RangeEntryOf(0x0456, 0x10, grid), {}, RangeEntryKind::kGridEntry, 0x456, 0, 0x10},
      {"text entry", RangeEntryOf(0x0777, 0x24, testkit::GrossNumbers2("100", "198")), {},
       RangeEntryKind::kTextEntry, 0x123, 778, 0x24},
  };
  for (const auto& c : cases) {
    // 0x45 is passed for the other layouts as well and must not show there: the fraction entry
    // stays at 250 and the text entry at 777 + 1 = 778.
    const RangeAddon r = ComputeRangeAddon(c.entry, c.list, c.a, c.kind, 0x45);
    EXPECT_EQ(r.addOn, c.addOn) << c.name;
    EXPECT_EQ(r.flags, c.flags) << c.name;
  }
}

TEST(RangeEntriesTest, EntriesShorterThanTheirLayoutAreNotRead) {
  const auto whole = NumericEntry(0x0100, 0x30, 0x100, 0x198);
  // Dropping the last byte cuts into the high end, the final field of the numeric layout.
  const std::vector<std::uint8_t> cut(whole.begin(), whole.end() - 1);
  // A list entry has five bytes; the missing fifth is the add-on's low byte.
  const std::vector<std::uint8_t> shortList = {0x11, 0x00, 0x41, 0x98};
  const struct {
    const char* name;
    std::vector<std::uint8_t> entry, list;
    RangeEntryKind kind;
  } cases[] = {
      {"numeric entry one byte short", cut, {}, RangeEntryKind::kNumericEntry},
      {"list entry one byte short", whole, shortList, RangeEntryKind::kSecondaryListEntry},
      {"fraction layout over a numeric entry", whole, {}, RangeEntryKind::kFractionEntry},
      {"grid layout over a numeric entry", whole, {}, RangeEntryKind::kGridEntry},
      {"text layout over a numeric entry", whole, {}, RangeEntryKind::kTextEntry},
      {"unknown kind", whole, {}, static_cast<RangeEntryKind>(6)},
      {"no entry at all", {}, {}, RangeEntryKind::kNumericEntry},
  };
  for (const auto& c : cases) {
    const RangeAddon r = ComputeRangeAddon(c.entry, c.list, 0x123, c.kind, 0);
    EXPECT_EQ(r.addOn, 0) << c.name;
    EXPECT_EQ(r.flags, 0) << c.name;
  }
  // The uncut entry takes the same number and gives 100, so the zero of the one-byte-short row
  // comes from the missing byte and not from the number or the side.
  EXPECT_EQ(ComputeRangeAddon(whole, {}, 0x123, RangeEntryKind::kNumericEntry, 0).addOn, 100);
}

// Ends on the wrong side move inwards by one, in decimal: for the odd side 198 rises to 199 and
// 300 falls to 299, where a plain subtraction on 0x300 would leave 0x2FF. This happens only with
// bit 2 set and bit 0 clear in the flags. With method 4, a high end of 198 under a low end of 301
// first becomes 398 and then 397.
TEST(RangeEntriesTest, RangeEndsAreNarrowedToTheEntrysSide) {
  const struct {
    const char* name;
    std::uint8_t flags, parity;
    std::uint32_t low, high;
    std::uint32_t lowAfter, highAfter;
  } cases[] = {
      {"odd side, borrow in the high end", 0x04, 0x10, 0x198, 0x300, 0x199, 0x299},
      {"even side, carry in the low end", 0x04, 0x20, 0x109, 0x199, 0x110, 0x198},
      {"no parity bits count as the even side", 0x04, 0x00, 0x101, 0x201, 0x102, 0x200},
      {"both sides are left", 0x04, 0x30, 0x101, 0x198, 0x101, 0x198},
      {"method bit 0 is left", 0x05, 0x10, 0x100, 0x198, 0x100, 0x198},
      {"without bit 2 nothing changes", 0x02, 0x10, 0x100, 0x198, 0x100, 0x198},
      {"a carry through every digit", 0x04, 0x20, 0x999, 0x2000, 0x1000, 0x2000},
      // The high end takes the low end's hundreds when they are above its
      // own, then the parity applies.
      {"high end below the low end's hundreds", 0x04, 0x10, 0x301, 0x198, 0x301, 0x397},
      {"method 6 keeps the hundreds", 0x06, 0x10, 0x301, 0x198, 0x301, 0x197},
  };
  for (const auto& c : cases) {
    // The call changes both ends in place, so it works on copies of the constant row.
    std::uint32_t low = c.low, high = c.high;
    AdjustRangeParity(c.flags, c.parity, low, high);
    EXPECT_EQ(low, c.lowAfter) << c.name;
    EXPECT_EQ(high, c.highAfter) << c.name;
  }
}

// The low add-on is always the base 100, and the method decides how far the high one reaches. From
// 0x00000 to 0x30000 method 4 adds 3 when a parity is given and 2 x 3 = 6 when none is. Method 2
// adds one only for a number off the entry's side. A fraction, an unreadable digit or reversed
// ends leave the span at the base alone.
TEST(RangeEntriesTest, TheAddonSpanFollowsTheMethodLetter) {
  const struct {
    const char* name;
    std::uint8_t flags, parity;
    std::uint32_t low, high, n;
    bool fraction;
    std::int32_t addOnHigh;
  } cases[] = {
      {"O", 0x01, 0x10, 0x00000, 0x20000, 0x123, false, 102},
      {"S on the even side, odd number", 0x02, 0x20, 0x100, 0x499, 0x123, false, 101},
      {"S on the even side, even number", 0x02, 0x20, 0x100, 0x499, 0x124, false, 100},
      {"Y with a parity", 0x04, 0x10, 0x00000, 0x30000, 0x123, false, 103},
      {"Y without a parity", 0x04, 0x00, 0x00000, 0x30000, 0x123, false, 106},
      {"N", 0x00, 0x10, 0x00000, 0x30000, 0x123, false, 100},
      {"ends in one hundred", 0x01, 0x10, 0x100, 0x198, 0x123, false, 100},
      {"high end below the low end", 0x01, 0x10, 0x30000, 0x100, 0x123, false, 100},
      {"a fraction after the number", 0x01, 0x10, 0x00000, 0x20000, 0x123, true, 100},
      {"an unreadable digit", 0x01, 0x10, 0x00000, 0x20000, 0x12F, false, 100},
  };
  for (const auto& c : cases) {
    StreetRecordDetail detail;
    // Neither field may keep its old value: -5 can't result from the call, so a field left
    // unwritten fails the checks below, even where both ends are 100.
    detail.addOnLow = detail.addOnHigh = -5;
    SetAddonRange(100, c.low, c.high, detail, c.flags, c.parity, c.n, c.fraction);
    EXPECT_EQ(detail.addOnLow, 100) << c.name;
    EXPECT_EQ(detail.addOnHigh, c.addOnHigh) << c.name;
  }
}

TEST(RangeEntriesTest, DeliveryPointsAndPrintedRangeEnds) {
  // The delivery point is the last two digits as a decimal number: 0x1234 gives 34, not the 52
  // that the byte 0x34 holds.
  EXPECT_EQ(DeliveryPointOf(0x1234, 0x1200, 0x1298, false, false), 34);
  EXPECT_EQ(DeliveryPointOf(0x5, 0x1, 0x9, false, false), 5);
  EXPECT_EQ(DeliveryPointOf(0, 0, 0, false, true), 99);
  EXPECT_EQ(DeliveryPointOf(0, 0, 0, false, false), 0);
  EXPECT_EQ(DeliveryPointOf(0x1234, 0x1200, 0x1298, true, false), -1);
  // For a zero number the last flag wins over the fourth argument: 99 comes out, not the -1 of the
  // call before.
  EXPECT_EQ(DeliveryPointOf(0, 0, 0, true, true), 99);

  // With replace set, the tail takes the place of the end's last three digits and leading zeros
  // are dropped: 0x1000 with 0x005 reads 1005, but 0x500 with 0x005 reads 5. Without it the tail
  // is ignored, and a mark appends an f. The last row is the longest text, eight digits and the f,
  // so the buffer needs room for nine characters and a terminator.
  const struct {
    bool replace;
    std::uint32_t end;
    std::uint16_t tail;
    std::uint8_t mark;
    std::string text;
  } cases[] = {
      {true, 0x1000, 0x005, 0, "1005"},
      {true, 0x500, 0x005, 0, "5"},
      {false, 0, 0, 0, "0"},
      {true, 0, 0, 0, "0"},
      {false, 0x12, 0x999, 1, "12f"},
      {false, 0x999999, 0, 1, "999999f"},
      {true, 0xFFFFFFFF, 0x123, 1, "fffff123f"},
  };
  for (const auto& c : cases) {
    RangeEndText text{};
    // The zeros from the initialisation would hide a missing terminator; with '#' in their place,
    // the text is right only if the call ends it itself.
    text.fill('#');
    FormatRangeEnd(c.replace, c.end, c.tail, c.mark, text);
    EXPECT_EQ(std::string(text.data()), c.text);
  }
}

}  // namespace
