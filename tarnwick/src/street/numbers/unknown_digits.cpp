/*
 * Tests a packed BCD house number with unread digits against a street's span, then completes those
 * digits from the street's range entries. HouseNumberWithinStreet notes the unknown positions in
 * the readings of the search input, and both resolvers build their masks from these notes, so the
 * notes must be in place before a resolver runs. ResolveUnknownDigits walks the detail entries and
 * hands the last three digits to ResolveUnknownLowDigits when one of them is unknown. The caller's
 * value is written only on a return of 1.
 */
#include "street/numbers/unknown_digits.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "database/access/street_data_records.h"
#include "database/open/directory_data.h"
#include "database/open/word_lists.h"
#include "street/ranges/range_statistics.h"

namespace {

constexpr int kMostNumberReadings = 4;
constexpr int kMostNumberAlternatives = 4;
constexpr std::uint8_t kUnknownDigitNibble = 0xF;
constexpr std::uint8_t kRangeFillerByte = 0x1C;
constexpr std::uint8_t kRangeExtensionFollows = 0x40;

std::uint32_t UnknownNibbleStep(int k) { return 1u << (4 * k); }
std::uint32_t UnknownNibbleMask(int k) { return 0xFu << (4 * k); }

std::uint32_t LeadingBcdDigit(std::uint32_t value) { return value >> (4 * (CountHexDigits(value) - 1)); }

// Joins the packed bytes high byte first, two digits to a byte, with an odd count rounded up:
// three digits held as 0x01 0x2F give 0x12F. At most four bytes are taken, the size of the result.
std::uint32_t AlternativeBcd(const NumberAlternative& alternative, int digits) {
  std::uint32_t value = 0;
  const auto bytes = std::min<std::size_t>(static_cast<std::size_t>((digits + 1) / 2), alternative.bcd.size());
  for (std::size_t i = 0; i < bytes && i < 4; ++i) value = value << 8 | alternative.bcd[i];
  return value;
}

// Notes the unknown positions of the alternative and clears them in f.
std::uint32_t NoteUnknownDigits(NumberReading& reading, std::uint32_t f) {
  // Position 0 is the units digit, and positions are noted in rising order;
  // ResolveUnknownLowDigits relies on this when it looks for the units digit in the first slot.
  // For 0x12F with three digits, position 0 is noted and f becomes 0x120. The count restarts here,
  // so a later alternative replaces the notes of the one before.
  reading.unknownCount = 0;
  for (int k = 0; k < std::min(reading.digitCount, kMostUnknownDigits); ++k) {
    if (((f >> (4 * k)) & 0xF) != kUnknownDigitNibble) continue;
    reading.unknownPositions[static_cast<std::size_t>(reading.unknownCount++)] = k;
    f &= ~UnknownNibbleMask(k);
  }
  return f;
}

// Expects the unknown nibbles cleared in f and counts them up in place. A digit count outside
// those of the two ends returns before any limit is written to the reading. For 0x120 with
// position 0 unknown and a span of 0x125 to 0x140, the tries run from 0x120 to 0x129, and 0x125 is
// the first that fits.
bool UnknownDigitsFit(NumberReading& reading, std::uint32_t f, std::uint32_t lowest, std::uint32_t highest) {
  const int d = reading.digitCount;
  const int g = CountHexDigits(lowest);
  const int h = CountHexDigits(highest);
  if (d < g || d > h) return false;
  bool fits = false;
  for (int i = 0; i < reading.unknownCount; ++i) {
    const int k = reading.unknownPositions[static_cast<std::size_t>(i)];
    std::int32_t from = 0, to = 9;
    // An unknown leading digit starts at the low end's leading digit when the lengths agree, else
    // at 1, and stops at the high end's when those lengths agree, else at 9. For ?5 in a span of
    // 0x30 to 0x210 it runs from 3 to 9.
    if (k == d - 1) {
      from = d == g ? static_cast<std::int32_t>(LeadingBcdDigit(lowest)) : 1;
      to = d == h ? static_cast<std::int32_t>(LeadingBcdDigit(highest)) : 9;
    }
    reading.lowestDigit[static_cast<std::size_t>(i)] = from;
    reading.highestDigit[static_cast<std::size_t>(i)] = to;
    f += static_cast<std::uint32_t>(from) * UnknownNibbleStep(k);
    for (std::int32_t digit = from; digit <= to; ++digit) {
      fits = fits || (f >= lowest && f <= highest);
      if (digit < to) f += UnknownNibbleStep(k);
    }
  }
  return fits;
}

// The mask of the nibbles the reading knows, over the given nibbles.
std::uint32_t KnownDigitsMask(const NumberReading& reading, int nibbles) {
  // Eight nibbles are a case of their own because shifting a 32-bit value by 32 is undefined.
  // Three nibbles with position 0 unknown give 0xFF0.
  std::uint32_t keep = nibbles >= 8 ? 0xFFFFFFFFu : (1u << (4 * nibbles)) - 1;
  for (int i = 0; i < std::min(reading.unknownCount, kMostUnknownDigits); ++i) {
    const int k = reading.unknownPositions[static_cast<std::size_t>(i)];
    if (k < nibbles) keep &= ~UnknownNibbleMask(k);
  }
  return keep;
}

int LowestUnknownDigit(const NumberReading& reading) {
  // 99 stands for no unknown digit, so both tests on the result in ResolveUnknownDigits fail for a
  // fully known number.
  int lowest = 99;
  for (int i = 0; i < std::min(reading.unknownCount, kMostUnknownDigits); ++i) {
    lowest = std::min(lowest, reading.unknownPositions[static_cast<std::size_t>(i)]);
  }
  return lowest;
}

// 0 when the digit count lies outside the ends', 2 when it is the low
// end's, else 1.
int UnknownFillSide(std::uint32_t value, std::uint32_t low, std::uint32_t high) {
  // Between ends 0x95 and 0x130, a two-digit value answers 2 and is filled from the low end, a
  // three-digit value answers 1 and is filled from the high end. Ends of equal length answer 2.
  const int e = CountHexDigits(value);
  if (e < CountHexDigits(low) || e > CountHexDigits(high)) return 0;
  return e == CountHexDigits(low) ? 2 : 1;
}

// For example, value 0x12F with keep 0xFF0 and from 0x125 becomes 0x125.
std::uint32_t FilledUnknownDigits(std::uint32_t value, std::uint32_t keep, std::uint32_t from) {
  return (value & keep) | (from & ~keep);
}

// A range end of a detail entry; a group of four filler bytes reads as 0
// (the fourth only where the street data holds it).
std::uint32_t DetailRangeEnd24(const StreetDataRecords& database, const std::uint8_t* entry, int at) {
  // The end at offset 9 has its fourth byte just past a 12-byte entry, so that byte needs its own
  // check before it is read. The three bytes read below are covered by the caller's check of 12.
  if (database.HoldsStreetData(entry + at, 4) &&
      std::all_of(entry + at, entry + at + 4, [](std::uint8_t b) { return b == kRangeFillerByte; })) {
    return 0;
  }
  return static_cast<std::uint32_t>(entry[at]) << 16 | static_cast<std::uint32_t>(entry[at + 1]) << 8 | entry[at + 2];
}

const NumberReading* NumberReadingAt(const StreetSearchInput& input, std::int32_t index) {
  if (index < 0 || index >= static_cast<std::int32_t>(input.readings.size())) return nullptr;
  return &input.readings[static_cast<std::size_t>(index)];
}

}  // namespace

int HouseNumberWithinStreet(StreetSearchInput& input, const StreetPoolHeader& header) {
  bool fits = false;
  const auto readings = std::min<std::size_t>(input.readings.size(), kMostNumberReadings);
  for (std::size_t r = 0; r < readings; ++r) {
    NumberReading& reading = input.readings[r];
    const auto alternatives = std::min<std::size_t>(reading.alternatives.size(), kMostNumberAlternatives);
    for (std::size_t e = 0; e < alternatives; ++e) {
      const NumberAlternative& alternative = reading.alternatives[e];
      if (alternative.firstCharacter == '0' && (alternative.flags & 0x80) != 0) continue;
      const std::uint32_t f = NoteUnknownDigits(reading, AlternativeBcd(alternative, reading.digitCount));
      if (reading.unknownCount == 0) {
        fits = fits || (f >= header.lowest && f <= header.highest);
      } else {
        // The call stands before the or, so it runs even after an earlier fit and still records
        // the digit limits.
        fits = UnknownDigitsFit(reading, f, header.lowest, header.highest) || fits;
      }
      if (reading.unknownCount > 2) break;
    }
  }
  return fits ? 1 : 0;
}

int ResolveUnknownLowDigits(const StreetDataRecords& database, std::uint32_t& low12, const std::uint8_t* firstRecord,
                            std::int32_t count, std::int32_t readingIndex, const StreetSearchInput& input) {
  const NumberReading* reading = NumberReadingAt(input, readingIndex);
  if (reading == nullptr || firstRecord == nullptr) return 0;
  const auto stride = static_cast<std::size_t>(MakeHoldoutEntryLayout(directoryData.newFormat).stride);
  const auto recordAt = [&](std::int32_t i) {
    const std::uint8_t* at = firstRecord + static_cast<std::size_t>(i) * stride;
    return database.HoldsStreetData(at, 4) ? at : nullptr;
  };
  // These starting values are the limits of a three-digit field. With no records they stay
  // crossed, so any digit count is turned away below.
  int leastLow = 3, mostHigh = 1;
  for (std::int32_t i = 0; i < count; ++i) {
    const std::uint8_t* record = recordAt(i);
    if (record == nullptr) return 0;
    leastLow = std::min(leastLow, CountHexDigits(ReadPacked12(record)));
    mostHigh = std::max(mostHigh, CountHexDigits(ReadPacked12At2(record)));
  }
  const int e = CountHexDigits(low12);
  if (e < leastLow || e > mostHigh) return 0;
  const std::uint32_t keep = KnownDigitsMask(*reading, 3);
  const bool unitsUnknown = reading->unknownCount > 0 && reading->unknownPositions[0] == 0;
  int takers = 0;
  std::uint32_t taken = 0;
  for (std::int32_t i = 0; i < count; ++i) {
    const std::uint8_t* record = recordAt(i);
    const std::uint32_t low = ReadPacked12(record), high = ReadPacked12At2(record);
    const int side = UnknownFillSide(low12, low, high);
    if (side == 0) continue;
    std::uint32_t filled = FilledUnknownDigits(low12, keep, side == 1 ? high : low);
    // The fill may miss a range that still holds a fitting number. For 1?5 in 0x128 to 0x164 the
    // low end gives 0x125, which is 3 short; the midpoint 0x146 then gives 0x145, which fits. A
    // miss as wide as the range itself, or an unknown units digit, rules the record out.
    if (filled < low || filled > high) {
      const std::uint32_t beyond = filled < low ? low - filled : filled - high;
      if (unitsUnknown || beyond >= high - low) continue;
      filled = FilledUnknownDigits(low12, keep, (low + high) / 2);
      if (filled < low || filled > high) continue;
    }
    // With the units digit unknown, one fitting record is already ambiguous, since several of its
    // numbers could be meant.
    if (unitsUnknown || takers > 0) return -1;
    ++takers;
    taken = filled;
  }
  if (takers != 1) return 0;
  low12 = taken;
  return 1;
}

int ResolveUnknownDigits(const StreetDataRecords& database, std::uint32_t& value, const std::uint8_t* firstEntry,
                         std::int32_t count, std::int32_t readingIndex, std::uint8_t& lowDigitsUnknown,
                         const StreetSearchInput& input) {
  const NumberReading* reading = NumberReadingAt(input, readingIndex);
  if (reading == nullptr || firstEntry == nullptr || count <= 0) return 0;
  // The entries, each checked to lie in the street data.
  std::vector<const std::uint8_t*> entries;
  int leastLow = 9, mostHigh = 0;
  const std::uint8_t* at = firstEntry;
  for (std::int32_t i = 0; i < count; ++i) {
    if (!database.HoldsStreetData(at, 12)) return 0;
    entries.push_back(at);
    leastLow = std::min(leastLow, CountHexDigits(DetailRangeEnd24(database, at, 6)));
    mostHigh = std::max(mostHigh, CountHexDigits(DetailRangeEnd24(database, at, 9)));
    // Entries vary in length: a flag in byte 5 adds three bytes. This is why the first pass
    // collects their addresses for the second.
    at += (at[5] & kRangeExtensionFollows) != 0 ? 15 : 12;
  }
  const int e = CountHexDigits(value);
  if (e < leastLow || e > mostHigh) return 0;
  const int lowestUnknown = LowestUnknownDigit(*reading);
  // Set before any entry is tried, so the caller may see it together with a return of 0. It is not
  // cleared here.
  if (lowestUnknown < 2) lowDigitsUnknown = 1;
  const std::uint32_t keep = KnownDigitsMask(*reading, 8);
  bool failed = false;
  int takers = 0;
  std::uint32_t taken = 0;
  for (const std::uint8_t* entry : entries) {
    const std::uint32_t low = DetailRangeEnd24(database, entry, 6), high = DetailRangeEnd24(database, entry, 9);
    const int side = UnknownFillSide(value, low, high);
    if (side == 0) continue;
    const std::uint32_t filled = FilledUnknownDigits(value, keep, side == 1 ? high : low);
    if (filled < low || filled > high) continue;
    std::uint32_t low12 = filled & 0xFFF;
    if (lowestUnknown <= 2) {
      std::int32_t records = 0;
      const std::uint8_t* first = database.GetStreetRecordSlot(entry, records);
      if (first == nullptr || (records & 0x3F) == 0) return 0;
      // The records get the digits as read, not those filled from the detail entry, because they
      // choose the fill from their own ends.
      low12 = value & 0xFFF;
      const int low = ResolveUnknownLowDigits(database, low12, first, records, readingIndex, input);
      if (low == 0) continue;
      if (low < 0) {
        failed = true;
        continue;
      }
    }
    if (takers > 0 || failed) return 0;
    ++takers;
    // The upper digits come from the detail entry and the last three from the record: filled
    // 0x1254 with low12 0x257 gives 0x1257.
    taken = (filled & ~0xFFFu) | low12;
  }
  if (takers != 1) return 0;
  value = taken;
  return 1;
}
