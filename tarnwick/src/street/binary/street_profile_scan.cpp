/*
 * Walks the records of one street name and gathers their codes, house-number span and range
 * statistics into the bound input and pool header. Run calls Scan, which clears the old profile
 * and finds the first record; unless the street is cross-referenced, ScanDetails then picks the
 * record's own details or its base record's, and WalkList reads them. The first result other than
 * kProfileBuilt ends the pass, and what was gathered up to then stays in place. Init must come
 * before Run, since the bound pointers are used unchecked.
 */
#include "street/binary/street_profile_scan.h"

#include <algorithm>
#include <cstdint>

#include "database/access/street_data_records.h"
#include "database/open/directory_data.h"
#include "street/ranges/range_statistics.h"

namespace {

constexpr std::uint8_t kProfileTwoSlotRecord = 0x10;
constexpr std::uint8_t kProfileReferencedStreet = 0x40;
constexpr std::uint8_t kProfileBaseRecord = 0x80;
// Tested on byte 5 of a detail entry, unlike the equal-valued kProfileReferencedStreet, which is
// tested on a street record's flag byte.
constexpr std::uint8_t kProfileExtensionFollows = 0x40;
constexpr std::uint8_t kProfileFillerByte = 0x1C;
constexpr int kProfileExtensionBytes = 3;

// The full width of a detail entry of each record type.
constexpr int kProfileDetailWidth[] = {15, 19, 29, 17};

// The low half of the same byte is the predirectional code. The result can be 0 to 15, and
// WalkList accepts only 0 to 3.
int StreetRecordType(const std::uint8_t* record) { return record[1] >> 4; }

std::uint32_t ProfileBigEndian24(const std::uint8_t* at) {
  return static_cast<std::uint32_t>(at[0]) << 16 | static_cast<std::uint32_t>(at[1]) << 8 | at[2];
}

// Keeps the set free of duplicates and in order of first appearance. Code 0 means the record has
// no such code and is not stored; once N codes are held, further ones are dropped.
template <std::size_t N>
void AddProfileCode(CodeSet<N>& set, std::uint8_t code) {
  if (code == 0) return;
  const auto used = set.codes.begin() + std::clamp<std::int32_t>(set.count, 0, static_cast<std::int32_t>(N));
  if (std::find(set.codes.begin(), used, code) != used || set.count >= static_cast<std::int32_t>(N)) return;
  set.codes[static_cast<std::size_t>(set.count++)] = code;
}

// The digit counts 1 and 6 are the widest span, and they stand when no numeric range list is
// walked.
void ClearStreetProfile(StreetSearchInput& input) {
  input.suffixes = {};
  input.postDirectionals = {};
  input.preDirectionals = {};
  input.hasHouseNumberSpans = 0;
  input.twoSlotStreet = 0;
  input.crossReferencedStreet = 0;
  input.matchedOnOppositeSide = 0;
  input.lowestDigits = 1;
  input.highestDigits = 6;
  input.statistics = RangeStatistics{};
}

}  // namespace

void StreetProfileScan::Init(StreetSearchInput& input, StreetDataRecords& database, StreetCandidatePool& pool,
                             std::int32_t& resultCode) {
  input_ = &input;
  database_ = &database;
  pool_ = &pool;
  resultCode_ = &resultCode;
}

void StreetProfileScan::AddRecordCodes(const std::uint8_t* record, StreetSearchInput& input) {
  AddProfileCode(input.suffixes, record[0]);
  AddProfileCode(input.postDirectionals, static_cast<std::uint8_t>(record[2] & 0x0F));
  AddProfileCode(input.preDirectionals, static_cast<std::uint8_t>(record[1] & 0x0F));
}

// The flags are set from the codes gathered even when the scan failed part way, while streetFound
// and recordCount become 0 on any failure.
std::int32_t StreetProfileScan::Run(std::int32_t zip, std::int32_t streetNameIndex) {
  const std::int32_t result = Scan(zip, streetNameIndex);
  *resultCode_ = result;
  // A directional word between the house number and the street name is
  // taken as the predirectional when the street's records carry
  // predirectionals, and, when they carry postdirectionals, while the line
  // wrote no directional after the name.
  input_->alternativeSearch = input_->preDirectionals.count != 0 ? 1 : 0;
  input_->directionalSearch = input_->postDirectionals.count != 0 ? 1 : 0;
  // The record-type gate of an accepted candidate reads whether the
  // street's records were located and how many there are.
  input_->streetFound = result == kProfileBuilt ? 1 : 0;
  input_->recordCount = result == kProfileBuilt ? pool_->header.recordCount : 0;
  return result;
}

// A record takes two slots only when its flag is set and the data is cycle7; otherwise the flag
// does not change the step. Null means the next slot is not wholly within the data held.
const std::uint8_t* StreetProfileScan::NextRecord(const std::uint8_t* record) const {
  const std::size_t width = database_->StreetRecordWidth();
  const std::size_t slots = (record[kRecordFlags] & kProfileTwoSlotRecord) != 0 && directoryData.cycle7 ? 2 : 1;
  const std::uint8_t* next = record + width * slots;
  return database_->HoldsStreetData(next, width) ? next : nullptr;
}

std::int32_t StreetProfileScan::Scan(std::int32_t zip, std::int32_t streetNameIndex) {
  ClearStreetProfile(*input_);
  StreetPoolHeader& header = pool_->header;
  // The span starts inverted, so the first numeric range replaces both ends. House numbers hold
  // one decimal digit per half byte, which makes 0x999999 the highest six-digit number.
  header.lowest = 0x999999;
  header.highest = 0;
  header.lastWord = 0;
  header.zip = zip;
  // The list lookup below is given no ZIP Code, so the ZIP Code's header has to be selected first.
  database_->SelectZipStreetHeader(zip);
  std::int32_t count = 0;
  const std::uint8_t* record = database_->GetStreetListRecord(streetNameIndex, count, 0);
  if (record == nullptr) return kProfileNoFirstRecord;
  header.firstRecord = record;
  if (count < 1 || count > kMostStreetRecords) return kProfileRecordCount;
  header.recordCount = count;
  // The first record alone decides whether the street is cross-referenced. Such a street gets only
  // its codes gathered; no details are read, and it still counts as built.
  if ((record[kRecordFlags] & kProfileReferencedStreet) != 0) {
    for (std::int32_t i = 0; i < count; ++i) {
      if (record == nullptr) return kProfileDetailsMissing;
      AddRecordCodes(record, *input_);
      if (i + 1 < count) record = NextRecord(record);
    }
    input_->crossReferencedStreet = 1;
    input_->hasHouseNumberSpans = 0;
    input_->statistics.gridSeen = 0;
    input_->statistics.textSeen = 0;
    return kProfileBuilt;
  }
  if ((record[kRecordFlags] & kProfileTwoSlotRecord) != 0) input_->twoSlotStreet = 1;
  for (std::int32_t i = 0; i < count; ++i) {
    if (record == nullptr) return kProfileDetailsMissing;
    AddRecordCodes(record, *input_);
    const std::int32_t result = ScanDetails(record);
    if (result != kProfileBuilt) return result;
    // Steps on only while another record is due, so a last record that ends the data is not taken
    // for a missing one.
    if (i + 1 < count) record = NextRecord(record);
  }
  return kProfileBuilt;
}

// A record without a base uses its own details, and having none is no error. With own details and
// a base, the base's list is walked as well, but only if its type differs: a type 0 record over a
// type 1 base adds both numeric and grid ranges. With a base and no own details, the base's list
// stands in.
std::int32_t StreetProfileScan::ScanDetails(const std::uint8_t* record) {
  const std::int32_t ownCount = GrossRangeCount(record);
  const bool hasBase = (record[kRecordFlags] & kProfileBaseRecord) != 0;
  const auto walkDetailsOf = [this](const std::uint8_t* of, int type) {
    std::int32_t count = GrossRangeCount(of);
    if (count < 0 || count > kMostDetailEntries) return kProfileDamagedDetails;
    // Returning here keeps WalkList from counting digits on a span that no range has filled yet.
    if (count == 0) return kProfileBuilt;
    const std::uint8_t* first = database_->GetDetailRecord(of, count);
    if (first == nullptr) return kProfileDetailsMissing;
    return WalkList(first, count, type);
  };
  if (!hasBase || ownCount != 0) {
    const std::int32_t result = walkDetailsOf(record, StreetRecordType(record));
    if (result != kProfileBuilt || !hasBase) return result;
    const std::uint8_t* base = database_->GetStreetRecord(record);
    if (base == nullptr) return kProfileDetailsMissing;
    if (StreetRecordType(base) == StreetRecordType(record)) return kProfileBuilt;
    return walkDetailsOf(base, StreetRecordType(base));
  }
  const std::uint8_t* base = database_->GetStreetRecord(record);
  if (base == nullptr) return kProfileDetailsMissing;
  // The borrowed list is read with the record's own type, not the base's, so the entry width and
  // layout follow the record.
  return walkDetailsOf(base, StreetRecordType(record));
}

std::int32_t StreetProfileScan::WalkList(const std::uint8_t* first, std::int32_t count, int type) {
  if (count < 0 || count > kMostDetailEntries) return kProfileDamagedDetails;
  if (type < 0 || type > 3) return kProfileDamagedDetails;
  StreetPoolHeader& header = pool_->header;
  RangeStatistics& statistics = input_->statistics;
  const std::uint8_t* at = first;
  for (std::int32_t i = 0; i < count; ++i) {
    // Byte 5 decides the entry's width, so six bytes must be held before the width can be worked
    // out and checked in full.
    if (!database_->HoldsStreetData(at, 6)) return kProfileDetailsMissing;
    // The table holds widths with the extension: a type 0 entry takes 15 bytes with it and 12
    // without. A wrong width would put every later entry of the list out of step.
    const int width =
        kProfileDetailWidth[type] - ((at[5] & kProfileExtensionFollows) != 0 ? 0 : kProfileExtensionBytes);
    if (!database_->HoldsStreetData(at, static_cast<std::size_t>(width))) return kProfileDetailsMissing;
    if (type == 0 || type == 3) {
      input_->hasHouseNumberSpans = 1;
      const int lowAt = type == 0 ? 6 : 7;
      const int highAt = type == 0 ? 9 : 11;
      // A type 0 number filled with filler bytes counts as 0. The test reads four bytes, one more
      // than the number itself, and from offset 9 that passes the end of a 12-byte entry, hence
      // its own check of the data held.
      const auto filler = [&](int from) {
        return type == 0 && database_->HoldsStreetData(at + from, 4) &&
               std::all_of(at + from, at + from + 4, [](std::uint8_t b) { return b == kProfileFillerByte; });
      };
      header.lowest = std::min(header.lowest, filler(lowAt) ? 0 : ProfileBigEndian24(at + lowAt));
      header.highest = std::max(header.highest, filler(highAt) ? 0 : ProfileBigEndian24(at + highAt));
    } else if (type == 1) {
      std::uint8_t letters = 0;
      NoteGridRangeStatistics(at, letters, statistics);
      // The shift is taken after the entry has been noted, from the most digits seen: 4 digits
      // shift the letters by 6, 10 digits by 0. The clamp keeps the shift between 0 and 9.
      statistics.gridPositionMask |= static_cast<std::uint32_t>(letters)
                                     << (10 - std::clamp(statistics.gridMostDigits, 1, 10));
    } else {
      NoteTextRangeStatistics(at, statistics);
    }
    at += width;
  }
  // The span runs over all numeric lists walked so far, not just this one, so each list refreshes
  // the counts for the whole street.
  if (type == 0 || type == 3) {
    input_->lowestDigits = CountHexDigits(header.lowest);
    input_->highestDigits = CountHexDigits(header.highest);
  }
  return kProfileBuilt;
}
