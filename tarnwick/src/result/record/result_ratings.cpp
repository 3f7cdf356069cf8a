// How well the assigned ZIP and add-on of a lookup result agree with the
// ZIP read from the mailpiece, and the record-type override table.

#include <cstdint>
#include <cstring>

#include "database/access/directory_lookups.h"
#include "database/open/directory_data.h"
#include "lookup/lookup_result.h"

namespace {

// Grades how well the assigned ZIP and add-on agree with the ZIP that was read, and looks up a
// record-type letter by ZIP and add-on range. RateZipAgainstInput is the entry for the grades: a
// code of 0 gets level 0, and the helpers grade the rest from the parse flags, the record type and
// the match spans. The letter lookup is a binary search over ten-byte records, so the table must
// be sorted by ZIP.
constexpr std::size_t kOverrideRecordSize = 10;

// The value of count characters of text; -1 when one is unreadable ('?')
// or no digit.
std::int32_t ReadDigitsValue(const char* text, std::size_t count) {
  std::int32_t value = 0;
  for (std::size_t k = 0; k < count; ++k) {
    if (text[k] < '0' || text[k] > '9') return -1;
    value = value * 10 + (text[k] - '0');
  }
  return value;
}

bool HasUnreadableDigit(const char* text, std::size_t count) { return std::memchr(text, '?', count) != nullptr; }

std::int32_t ZipMatchLevel(const vqm::ParseValues& p, std::int32_t type) {
  std::int32_t level = 0;
  if (p.hasInputZip) {
    level = p.zipFlagA ? 0 : 4;
    if (p.zipState == 1 && p.zipFlagC) level += 4;
  }
  // The type test as a whole chooses between 3 and 7. The highest level is 4 + 4 + 7 = 15; type 35
  // reaches 11 at most.
  if (!p.lineFlag) level += type == 0 || type == 35 || type == 37 ? 3 : 7;
  return level;
}

std::int32_t Zip5Level(const vqm::ParseValues& p, std::int32_t zip, std::int32_t point) {
  if (p.hasInputZip) {
    const char* text = p.inputZipText.data();
    // Full agreement gives 15 with a delivery point and 13 without, where -1 stands for no point.
    if (!HasUnreadableDigit(text, 5) && ReadDigitsValue(text, 5) == zip) return point != -1 ? 15 : 13;
    if (p.zipFlagD) return 12;
    return p.lineFlag ? 4 : 8;
  }
  if (point != -1) return 10;
  return p.zipFlagD ? 4 : 0;
}

struct OverrideRecord {
  std::int32_t zip;
  std::int32_t lowAddOn;
  std::int32_t highAddOn;
  char letter;
};

OverrideRecord ReadOverride(const std::uint8_t* table, std::size_t index) {
  const std::uint8_t* r = table + index * kOverrideRecordSize;
  const auto word = [r](int at) { return static_cast<std::int16_t>(r[at] | (r[at + 1] << 8)); };
  // Fields are assembled byte by byte, low byte first, so the table needs no alignment and its
  // stride is independent of the struct's size.
  return {static_cast<std::int32_t>(r[0] | (r[1] << 8) | (r[2] << 16) | (static_cast<std::uint32_t>(r[3]) << 24)),
          word(4), word(6), static_cast<char>(r[8])};
}

}  // namespace

void LookupResult::RateZipAgainstInput(const vqm::ParseValues& parse, const vqm::EngineValues& engine) {
  const std::int32_t zip = assignedCodes.zip;
  const std::int32_t zip4 = assignedCodes.zip4;
  const std::int32_t type = recordTypeCode & 0x3F;
  zipMatchLevel = zip == 0 ? 0 : ZipMatchLevel(parse, type);
  zip5Level = zip == 0 ? 0 : Zip5Level(parse, zip, assignedCodes.deliveryPoint);
  zip4Level = zip4 == 0 ? 0 : Zip4Level(parse, engine, type);
  reservedLevel = 0;
}

std::int32_t LookupResult::Zip4Level(const vqm::ParseValues& parse, const vqm::EngineValues& engine,
                                     std::int32_t type) const {
  // Stays -1 when no add-on was read, which cannot equal an assigned add-on of 0 or more.
  std::int32_t read = -1;
  if (parse.hasInputZip4) {
    // One unreadable digit ends the grading at 0 before the record type is considered.
    if (HasUnreadableDigit(inputZip.data() + 5, 4)) return 0;
    read = ReadDigitsValue(inputZip.data() + 5, 4);
  }
  const bool equal = read == assignedCodes.zip4;
  if (type == 48 || type == 36) return equal ? 15 : 7;
  if (type == 20) return equal ? 10 : engine.routeFlag ? 3 : 6;
  if (equal) return 15;
  std::int32_t level = engine.matchGrade == 23 ? 6 : engine.matchGrade >= 15 ? 4 : 2;
  if (type == 49) level += 2;
  if (type == 58) level += 3;
  // Integer division sets the steps: with spanB 10 the limits are 3 and 6, so a spanA up to 3
  // costs 6, 4 to 6 costs 3, and more costs nothing. The level can drop below zero, as 2 - 6 = -4.
  if (engine.spanA <= engine.spanB / 3) {
    level -= 6;
  } else if (engine.spanA <= 2 * engine.spanB / 3) {
    level -= 3;
  }
  return level;
}

char LookupResult::LookupRecordTypeLetter(const std::uint8_t* table, std::size_t size) const {
  if (table == nullptr) return ' ';
  // Bytes after the last whole record are ignored.
  const std::size_t count = size / kOverrideRecordSize;
  std::size_t low = 0;
  std::size_t high = count;
  const std::int32_t zip = assignedCodes.zip;
  std::size_t found = count;
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    const std::int32_t at = ReadOverride(table, middle).zip;
    if (at == zip) {
      // This may be any record in a run with the same ZIP, so the position is moved back to the
      // first of them before the ranges are tried.
      found = middle;
      break;
    }
    if (at < zip) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  if (found == count) return ' ';
  while (found > 0 && ReadOverride(table, found - 1).zip == zip) --found;
  for (; found < count; ++found) {
    const OverrideRecord record = ReadOverride(table, found);
    if (record.zip != zip) break;
    // Both ends of the range are inclusive, and the first range that holds the add-on wins.
    if (record.lowAddOn <= assignedCodes.zip4 && record.highAddOn >= assignedCodes.zip4) return record.letter;
  }
  return ' ';
}

bool LookupResult::IsHighriseZip4Listed() const {
  const std::int32_t format = directoryData.formatVersion;
  if (format < 3 || format > 63) return false;
  // The length check comes before the digits are read, so a short input ZIP is not listed.
  if (FixedText(inputZip).size() < 5 || recordTypeCode != 32 || recordTypeLetter != 'H') return false;
  const std::int32_t zip = ReadDigitsValue(inputZip.data(), 5);
  // An unreadable digit makes the value -1, which ends the test before the list is searched.
  return zip >= 0 && IsInHighriseList(zip, assignedCodes.zip4);
}
