/*
 * Decides whether an address falls in a LACS conversion range, and checks that a loaded table is
 * well formed. A binary search lands on one of the records that share the address's key and type;
 * testing that record's ranges leaves the below and above marks, which choose the direction in
 * which its neighbours are scanned first. A search that has not answered by then tests one last
 * record. The search relies on the table's sort order without checking it; LacsTableProblem is
 * what checks it.
 */
#include "database/data_files/lacs_table.h"

#include <cstring>
#include <utility>

#include "database/open/directory_data.h"

namespace {

constexpr std::size_t kLacsTypeOffset = 4;
// The four range fields follow one another without gaps: 6 + 11 = 17, 17 + 11 = 28, 28 + 9 = 37,
// and 37 + 9 = 46 is the record size. Changing one width moves every offset after it.
constexpr std::size_t kLacsPrimaryLow = 6, kLacsPrimaryHigh = 17, kLacsPrimaryWidth = 11;
constexpr std::size_t kLacsSecondaryLow = 28, kLacsSecondaryHigh = 37, kLacsSecondaryWidth = 9;
constexpr std::int32_t kUnitBitTwo = 0x04, kUnitBitThree = 0x08;
constexpr std::int32_t kLowestCheckedRevision = 2, kHighestCheckedRevision = 63;

std::string LacsFieldText(const std::uint8_t* record, std::size_t offset, std::size_t width) {
  const char* text = reinterpret_cast<const char*>(record + offset);
  // strnlen stops at the width, so a field filled without a NUL gives its full width and nothing
  // of the next field.
  return std::string(text, strnlen(text, width));
}

ncla::UnitNumber LacsFieldUnit(const std::uint8_t* record, std::size_t offset, std::size_t width) {
  return ncla::UnitNumber(LacsFieldText(record, offset, width));
}

std::int32_t LacsRecordKey(const std::uint8_t* record) {
  // Lowest byte first, whatever the host's byte order: bytes 210, 4, 0, 0 give 210 + 4 × 256 =
  // 1234.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(record[0]) | static_cast<std::uint32_t>(record[1]) << 8 |
                                   static_cast<std::uint32_t>(record[2]) << 16 |
                                   static_cast<std::uint32_t>(record[3]) << 24);
}

// The byte is taken as signed, so 0xFF reads as -1, not 255.
std::int32_t LacsRecordType(const std::uint8_t* record) { return static_cast<std::int8_t>(record[kLacsTypeOffset]); }

// The loaded table, whole records only.
std::span<const std::uint8_t> LacsImage() {
  const std::span<const std::uint8_t> image = directoryData.lacs.View();
  // An incomplete record at the end is cut off: 100 bytes leave 92, two records.
  return image.first(image.size() - image.size() % kLacsRecordSize);
}

std::int64_t LacsRecordCount(std::span<const std::uint8_t> table) {
  return static_cast<std::int64_t>(table.size() / kLacsRecordSize);
}

const std::uint8_t* LacsRecordAt(std::span<const std::uint8_t> table, std::int64_t i) {
  return table.data() + i * kLacsRecordSize;
}

// -1, 0 or 1 as the key and type come before, with or after the record's.
int CompareWithRecord(std::int32_t key, std::int32_t typeCode, const std::uint8_t* record) {
  const std::int32_t recordKey = LacsRecordKey(record);
  if (key != recordKey) return key < recordKey ? -1 : 1;
  const std::int32_t recordType = LacsRecordType(record);
  if (typeCode != recordType) return typeCode < recordType ? -1 : 1;
  return 0;
}

// Both ends belong to the range.
bool InLacsRange(const ncla::UnitNumber& low, const ncla::UnitNumber& high, const ncla::UnitNumber& unit) {
  return low.IsLessOrEqual(unit) && unit.IsLessOrEqual(high);
}

}  // namespace

bool LacsTable::UnitFitsLacsRange(const ncla::UnitNumber& low, const ncla::UnitNumber& high,
                                  const ncla::UnitNumber& unit) {
  const auto bit = [](const ncla::UnitNumber& u, std::int32_t mask) { return (u.Shape() & mask) != 0; };
  // The unit has to agree with at least one end on bit two; differing from both rules it out.
  if (bit(unit, kUnitBitTwo) != bit(low, kUnitBitTwo) && bit(unit, kUnitBitTwo) != bit(high, kUnitBitTwo))
    return false;
  // Agreement with one end on bit three is enough. The number-only test may then be met by the
  // other end.
  if (bit(unit, kUnitBitThree) == bit(low, kUnitBitThree) || bit(unit, kUnitBitThree) == bit(high, kUnitBitThree))
    return unit.IsNumberOnly() == low.IsNumberOnly() || unit.IsNumberOnly() == high.IsNumberOnly();
  // Here the unit differs from both ends on bit three, so it fits only when it has the bit and
  // they do not. Its Number1Value must then reach the low's and stay under the high's: with 100
  // and 198, 197 fits and 198 does not.
  return bit(unit, kUnitBitThree) && !bit(low, kUnitBitThree) && low.Number1Value() <= unit.Number1Value() &&
         unit.Number1Value() < high.Number1Value();
}

// The marks are set here but not cleared, so a caller starts both at false.
bool LacsTable::CheckLacsSecondary(const std::uint8_t* record, const ncla::UnitNumber& secondary, bool& below,
                                   bool& above) {
  const ncla::UnitNumber low = LacsFieldUnit(record, kLacsSecondaryLow, kLacsSecondaryWidth);
  const ncla::UnitNumber high = LacsFieldUnit(record, kLacsSecondaryHigh, kLacsSecondaryWidth);
  if (!UnitFitsLacsRange(low, high, secondary)) {
    below = above = true;
    return false;
  }
  if (InLacsRange(low, high, secondary)) return true;
  if (secondary.IsLess(low)) below = true;
  else if (secondary.IsGreater(high)) above = true;
  return false;
}

int LacsTable::MatchLacsRecord(std::int32_t key, const ncla::UnitNumber& primary, std::int64_t i,
                               std::int32_t recordSize, std::int32_t typeCode, const ncla::UnitNumber& secondary) {
  const std::span<const std::uint8_t> table = LacsImage();
  // This bounds test lets the callers pass an index past the end, such as 0 for an empty table.
  if (recordSize != kLacsRecordSize || i < 0 || i >= LacsRecordCount(table)) return kLacsOtherRecord;
  const std::uint8_t* record = LacsRecordAt(table, i);
  if (CompareWithRecord(key, typeCode, record) != 0) return kLacsOtherRecord;
  const ncla::UnitNumber low = LacsFieldUnit(record, kLacsPrimaryLow, kLacsPrimaryWidth);
  const ncla::UnitNumber high = LacsFieldUnit(record, kLacsPrimaryHigh, kLacsPrimaryWidth);
  if (!UnitFitsLacsRange(low, high, primary)) return kLacsFormsDisagree;
  bool below = false, above = false;
  // Secondary forms that disagree also answer kLacsOutsideRange; -1 is kept for the primary. The
  // two marks are dropped here.
  return InLacsRange(low, high, primary) && CheckLacsSecondary(record, secondary, below, above) ? 0 : kLacsOutsideRange;
}

// Tests the found record itself, setting the marks where the address lies
// outside its ranges.
void LacsTable::MarkLacsRecord(const std::uint8_t* record, const ncla::UnitNumber& primary,
                               const ncla::UnitNumber& secondary, bool& matched) {
  const ncla::UnitNumber low = LacsFieldUnit(record, kLacsPrimaryLow, kLacsPrimaryWidth);
  const ncla::UnitNumber high = LacsFieldUnit(record, kLacsPrimaryHigh, kLacsPrimaryWidth);
  bool below = false, above = false;
  if (!UnitFitsLacsRange(low, high, primary)) {
    below = above = true;
  } else if (InLacsRange(low, high, primary)) {
    // Once the primary is in range, the secondary alone decides the marks.
    matched = CheckLacsSecondary(record, secondary, below, above);
  } else if (primary.IsLess(low)) {
    below = true;
  } else {
    above = true;
  }
  lacsBelow_ = below ? 1 : 0;
  lacsAbove_ = above ? 1 : 0;
}

// Upwards first when the address lies above, then the other way; each
// direction ends at another key or type or at the table's end.
bool LacsTable::ScanLacsNeighbours(std::span<const std::uint8_t> table, std::int64_t mid, std::int32_t key,
                                   std::int32_t typeCode, const ncla::UnitNumber& primary,
                                   const ncla::UnitNumber& secondary) const {
  // Forms that disagree set both marks, and the scan then starts upwards.
  const std::int64_t first = lacsAbove_ != 0 ? 1 : -1;
  for (const std::int64_t step : {first, -first}) {
    for (std::int64_t i = mid + step; i >= 0 && i < LacsRecordCount(table); i += step) {
      const int answer = MatchLacsRecord(key, primary, i, kLacsRecordSize, typeCode, secondary);
      if (answer == 0) return true;
      // A record of the same key and type whose ranges do not fit is passed over, because the sort
      // order says nothing about ranges within one key and type.
      if (answer == kLacsOtherRecord) break;
    }
  }
  return false;
}

bool LacsTable::MatchLacsAddress(std::int32_t zip, std::int32_t addon, std::int32_t typeCode, const char* primary,
                                 std::string secondary) {
  // Cleared before any return, so the marks never carry over from an earlier address.
  lacsBelow_ = lacsAbove_ = 0;
  if (!directoryData.newFormat) return false;
  const std::span<const std::uint8_t> table = LacsImage();
  // ZIP 38125 with add-on 1234 gives 381251234; the highest ZIP+4, 999999999, still fits 32 bits.
  const std::int32_t key = static_cast<std::int32_t>(static_cast<std::int64_t>(zip) * 10000 + addon);
  std::int64_t lo = 0, hi = LacsRecordCount(table), lastMid = -1;
  const ncla::UnitNumber primaryUnit(std::string(primary != nullptr ? primary : ""));
  const ncla::UnitNumber secondaryUnit(secondary);
  // hi starts one past the last record. The midpoint is above lo while the loop runs, so record 0
  // is not compared here and is left to the last probe.
  while (hi - lo > 1) {
    const std::int64_t mid = lo + (hi - lo) / 2;
    lastMid = mid;
    const int order = CompareWithRecord(key, typeCode, LacsRecordAt(table, mid));
    if (order < 0) {
      hi = mid;
    } else if (order > 0) {
      lo = mid;
    } else {
      const std::int32_t revision = directoryData.formatVersion;
      // Outside revisions 2 to 63 the equal key and type are enough, and the ranges are not
      // tested.
      if (revision < kLowestCheckedRevision || revision > kHighestCheckedRevision) return true;
      bool matched = false;
      MarkLacsRecord(LacsRecordAt(table, mid), primaryUnit, secondaryUnit, matched);
      if (matched) return true;
      // Several records may share the key and type, and the search stops at whichever it meets
      // first, so the fitting range may lie on either side.
      if ((lacsBelow_ != 0 || lacsAbove_ != 0) &&
          ScanLacsNeighbours(table, mid, key, typeCode, primaryUnit, secondaryUnit))
        return true;
      break;
    }
  }
  // The last probe: the end the search did not compare; a table of one
  // record, never a midpoint, has its record probed.
  std::int64_t probe = hi != lastMid ? hi : lo;
  if (probe >= LacsRecordCount(table) && lo != lastMid) probe = lo;
  return MatchLacsRecord(key, primaryUnit, probe, kLacsRecordSize, typeCode, secondaryUnit) == 0;
}

void LacsRecordPrimaryTexts(const std::uint8_t* record, std::string& low, std::string& high) {
  low += LacsFieldText(record, kLacsPrimaryLow, kLacsPrimaryWidth);
  high += LacsFieldText(record, kLacsPrimaryHigh, kLacsPrimaryWidth);
}

namespace {

constexpr std::int32_t kHighestLacsKey = 99999 * 10000 + 9999;
// The record-type codes the lookups ask for: street 1, firm 5, high-rise 6,
// others 0, and the engine's kind 4.
constexpr std::int32_t kLacsTypeCodes[] = {0, 1, 4, 5, 6};

bool LacsTypeCodeKnown(std::int32_t code) {
  for (const std::int32_t known : kLacsTypeCodes) {
    if (code == known) return true;
  }
  return false;
}

// The NUL must lie inside the field, so an 11-byte field holds at most 10 characters. An empty
// field passes, and bytes after the NUL are not looked at.
bool LacsFieldIsText(const std::uint8_t* record, std::size_t offset, std::size_t width) {
  for (std::size_t i = 0; i < width; ++i) {
    const std::uint8_t c = record[offset + i];
    if (c == 0) return true;
    if (c < 0x20 || c > 0x7E) return false;
  }
  return false;
}

std::string LacsRecordProblem(const std::uint8_t* record, const std::uint8_t* previous) {
  const std::int32_t key = LacsRecordKey(record);
  if (key < 0 || key > kHighestLacsKey) return "a key that is no ZIP+4";
  if (!LacsTypeCodeKnown(LacsRecordType(record))) return "an unknown record-type code";
  for (const auto& [offset, width] : {std::pair{kLacsPrimaryLow, kLacsPrimaryWidth},
                                      std::pair{kLacsPrimaryHigh, kLacsPrimaryWidth},
                                      std::pair{kLacsSecondaryLow, kLacsSecondaryWidth},
                                      std::pair{kLacsSecondaryHigh, kLacsSecondaryWidth}}) {
    if (!LacsFieldIsText(record, offset, width)) return "a range text that is not ended within its field";
  }
  // A range gives both of its bounds, or neither.
  if ((record[kLacsPrimaryLow] == 0) != (record[kLacsPrimaryHigh] == 0) ||
      (record[kLacsSecondaryLow] == 0) != (record[kLacsSecondaryHigh] == 0)) {
    return "a range with one bound only";
  }
  // Equal key and type in a row are allowed; the neighbour scan exists for such runs.
  if (previous != nullptr && CompareWithRecord(LacsRecordKey(previous), LacsRecordType(previous), record) > 0) {
    return "a record out of key order";
  }
  return "";
}

}  // namespace

// Stops at the first problem and counts records from 1 in the message.
std::string LacsTableProblem(std::span<const std::uint8_t> table) {
  const std::int64_t count = LacsRecordCount(table);
  for (std::int64_t i = 0; i < count; ++i) {
    const std::string problem = LacsRecordProblem(LacsRecordAt(table, i), i > 0 ? LacsRecordAt(table, i - 1) : nullptr);
    if (!problem.empty()) return "Record " + std::to_string(i + 1) + " holds " + problem;
  }
  return "";
}
