/*
 * Fills the candidate pool's entries from street records and compares a new result with the first
 * entry. An entry first receives the working candidate and its assignment results; the other
 * functions then add record offsets, related streets and ZIP text to it. Offsets count from the
 * street-name list of the entry's own ZIP Code, so its zip must be set before they are worked out.
 * Related streets are added in rising score order, because each addition replaces the entry's
 * secondary range.
 */
#include "street/binary/street_pool_entries.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <list>
#include <memory>
#include <span>
#include <string>
#include <tuple>

#include "database/open/word_lists.h"

namespace {

// The bytes that must lie inside the street data before a record's name type letter is read.
constexpr std::size_t kPoolEntryRecordBytes = 17;
// The record kind of street data whose records carry a city key.
constexpr std::int32_t kWideStreetRecords = 1;

// The record's offset from the ZIP Code's street-name list; 0 without one.
std::int32_t PoolRecordOffset(StreetDataRecords& database, std::int32_t zip, const std::uint8_t* record) {
  // Without a list or a record the offset is 0, which is also the offset of the list's first byte.
  const std::uint8_t* names = database.GetZipStreetNames(zip, false, false);
  if (names == nullptr || record == nullptr) return 0;
  // Subtracts addresses as signed 64-bit integers, since the two pointers need not lie in one
  // array; a record before the list gives a negative offset.
  const auto offset = static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(record)) -
                      static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(names));
  return static_cast<std::int32_t>(offset);
}

// Three bytes cover the suffix code and both directionals, not the name type letter, which
// RecordRangeClassLetter checks for itself.
bool HoldsPoolRecord(const StreetDataRecords& database, const std::uint8_t* record) {
  return record != nullptr && database.HoldsStreetData(record, 3);
}

bool PoolSameOrEither(std::int32_t code, std::int32_t header, std::int32_t entry) { return code == header || code == entry; }

}  // namespace

// The ZIP text is what a record holds beyond the fixed layout width, cut to kZipTextSize: a record
// five bytes wider gives at most five bytes. The span is empty for a ZIP Code other than the
// current one, for records without extra bytes and for a record outside the street data. It points
// into the street data and has no terminator.
std::span<const std::uint8_t> StreetDataRecords::GetRecordZipText(const std::uint8_t* record, std::int32_t zip) const {
  const auto fixed = static_cast<std::size_t>(recordLayoutConstants.streetRecordWidth);
  const std::size_t width = StreetRecordWidth();
  if (zip != currentZip_ || currentHeader_ == nullptr || width <= fixed || !HoldsStreetData(record, width)) return {};
  return {record + fixed, std::min<std::size_t>(width - fixed, StreetRecordCandidate::kZipTextSize)};
}

// The key is all zeros unless the format carries one and the whole key is there; a shorter text is
// never copied in part.
std::array<std::uint8_t, StreetDataRecords::kRecordCityKeyBytes> StreetDataRecords::GetRecordCityKey(
    const std::uint8_t* record, std::int32_t zip) const {
  std::array<std::uint8_t, kRecordCityKeyBytes> key{};
  if (record == nullptr || StreetDataFormat() != kWideStreetRecords) return key;
  const std::span<const std::uint8_t> bytes = GetRecordZipText(record, zip);
  if (bytes.size() >= kRecordCityKeyBytes) std::memcpy(key.data(), bytes.data(), kRecordCityKeyBytes);
  return key;
}

// A record that is null or not held for 17 bytes answers 'D', which AddRecordRange puts in its
// default branch.
char RecordRangeClassLetter(const StreetDataRecords& database, const std::uint8_t* record) {
  if (record == nullptr || !database.HoldsStreetData(record, kPoolEntryRecordBytes)) return 'D';
  return StreetNameTypeLetter(record);
}

// Reads the record's codes without testing it, so the callers here check it with HoldsPoolRecord
// first.
void LocateRecord(vqm::HeaderInfo& locator, const std::uint8_t* record, std::int32_t nameIndex) {
  locator.recordPointer = record;
  locator.number = nameIndex;
  locator.firstByte = RecordSuffixCode(record);
  locator.lowNibble2 = RecordPreDirectional(record);
  locator.lowNibble3 = RecordPostDirectional(record);
}

void CopyCandidateToEntry(const StreetRecordCandidate& working, const StreetRecordDetail& workingDetail,
                          StreetRecordCandidate& entry, const BinaryMatchWorkspace& workspace,
                          const StreetDataRecords& database, std::uint32_t number) {
  // The entry is reset before the copy, so it must not be the working candidate itself.
  entry.Reset();
  entry = working;
  StreetRecordDetail& d = entry.detail;
  // The detail comes from the separate working detail, so these fields must be written after the
  // whole-candidate copy, which would overwrite them.
  d.addOn = workingDetail.addOn;
  d.deliveryPoint = workingDetail.deliveryPoint;
  d.roomDeliveryPoint = workingDetail.roomDeliveryPoint;
  d.defaultFlag = workingDetail.defaultFlag;
  d.inputConfirmed = workingDetail.inputConfirmed;
  d.addOnLow = workingDetail.addOnLow;
  d.addOnHigh = workingDetail.addOnHigh;
  d.numberText = workingDetail.numberText;
  d.secondNumberText = workingDetail.secondNumberText;
  d.designatorFlag = workingDetail.designatorFlag;
  d.noRoom = workingDetail.noRoom;
  d.roomKindBits = workingDetail.roomKindBits;
  d.designatorCode = workingDetail.designatorCode;
  // The assignment's result and its secondary flag are taken from the workspace's chosen
  // candidate, not from the working one.
  const StreetRecordCandidate& chosen = workspace.ChosenCandidate();
  entry.assignmentResult = chosen.assignmentResult;
  entry.copyToSecondary = chosen.copyToSecondary;
  entry.rangeClassLetter = RecordRangeClassLetter(database, entry.primaryRange.recordPointer);
  // Zero means no number and leaves the secondary text as it was copied.
  if (number != 0) entry.SetSecondaryText(number);
}

void SetEntryRecord(const std::uint8_t* record, const char* text, StreetRecordCandidate& entry,
                    StreetDataRecords& database) {
  if (!HoldsPoolRecord(database, record)) return;
  const std::uint8_t* base = database.GetStreetRecord(record);
  // A record without a base record stands for itself.
  if (base == nullptr) base = record;
  const std::int32_t nameIndex = database.GetBaseStreetIndex(base);
  entry.AddHeaderInfo(PoolRecordOffset(database, entry.zip, base), nameIndex);
  // Only the secondary range moves to the base record; the primary range keeps the record that was
  // matched.
  LocateRecord(entry.secondaryRange, base, nameIndex);
  if (text != nullptr) entry.SetKindText(text);
}

void SetEntryRecordOffset(StreetRecordCandidate& entry, StreetDataRecords& database, const char* text,
                          bool suppress) {
  // Relies on the entry's primary range being filled already, for both the record and the name
  // index.
  entry.AddHeaderInfo(PoolRecordOffset(database, entry.zip, entry.primaryRange.recordPointer),
                      entry.primaryRange.number);
  if (text != nullptr && !suppress) entry.SetKindText(text);
}

void AddEntryRanges(std::int32_t nameIndex, const std::uint8_t* record, StreetRecordCandidate& entry,
                    StreetDataRecords& database, const char* numberText, std::uint32_t mode) {
  std::list<RelatedStreetItem> related;
  const std::uint8_t* at = record;
  // On -1 the list may already hold the start street, but nothing of it is added.
  if (database.CollectRelatedStreets(&at, nameIndex, numberText, related, mode) == -1) return;
  // Lowest score first: 18, 10, 15 are added as 10, 15, 18, so the secondary range ends on the
  // best item that could be added. Street and address settle ties, which keeps the order fixed.
  related.sort([](const RelatedStreetItem& a, const RelatedStreetItem& b) {
    const auto ra = reinterpret_cast<std::uintptr_t>(a.record), rb = reinterpret_cast<std::uintptr_t>(b.record);
    return std::tie(a.score, a.street, ra) < std::tie(b.score, b.street, rb);
  });
  for (const RelatedStreetItem& item : related) AddRecordRange(item.record, item.street, numberText, entry, database);
}

// The name type letter picks the header slot. A record not held in the street data changes nothing
// in the entry.
void AddRecordRange(const std::uint8_t* record, std::int32_t nameIndex, const char* text,
                    StreetRecordCandidate& entry, StreetDataRecords& database) {
  if (!HoldsPoolRecord(database, record)) return;
  const std::int32_t offset = PoolRecordOffset(database, entry.zip, record);
  const char letter = RecordRangeClassLetter(database, record);
  const std::int32_t pre = RecordPreDirectional(record), post = RecordPostDirectional(record);
  const std::int32_t suffix = RecordSuffixCode(record);
  switch (letter) {
    case 'O': {
      const std::shared_ptr<vqm::HeaderInfo> header = entry.Header(StreetRecordCandidate::kSlotO);
      const vqm::HeaderInfo& own = entry.primaryRange;
      // The first 'O' record is taken freely. A later one needs each of its codes to equal the
      // stored header's or the entry's own: with suffix 5 stored and 7 in the entry, 5 and 7 pass
      // and 9 does not.
      if (!header || (PoolSameOrEither(pre, header->lowNibble2, own.lowNibble2) &&
                      PoolSameOrEither(post, header->lowNibble3, own.lowNibble3) &&
                      PoolSameOrEither(suffix, header->firstByte, own.firstByte)))
        entry.AddHeaderInfoO(offset, nameIndex, pre, post, suffix);
      break;
    }
    case 'C': entry.AddHeaderInfoC(offset, nameIndex); break;
    case 'A': entry.AddHeaderInfoA(offset, nameIndex); break;
    case 'P': entry.AddHeaderInfoP(offset, nameIndex); break;
    default: entry.AddHeaderInfo(offset, nameIndex); break;
  }
  // Done for an 'O' record whose header was refused as well.
  LocateRecord(entry.secondaryRange, record, nameIndex);
  // The kind letter is left alone as soon as one of these three marks is set; otherwise each added
  // record overwrites it.
  if (entry.option26Bit == 0 && entry.crossReferencedStreet == 0 && entry.notContinuationRecord == 0) {
    entry.rangeKindLetter = letter;
    entry.rangeKindSet = 1;
  }
  if (text != nullptr) entry.SetKindText(text);
}

void SetEntryZipText(bool zipListMode, StreetRecordCandidate& entry, const char* recordZipText, std::int32_t zip,
                     const std::uint8_t* record, const StreetDataRecords& database,
                     const BinaryMatchWorkspace& workspace) {
  if (zipListMode) {
    entry.SetZipText(recordZipText);
    return;
  }
  const std::span<const std::uint8_t> own = database.GetRecordZipText(record, zip);
  // A ZIP list in the workspace suppresses the record's own text even outside list mode.
  if (!workspace.zipList.empty() || own.empty()) {
    entry.SetZipText(nullptr);
    return;
  }
  // The span has no terminator, so the bytes go through a string first.
  const std::string text(own.begin(), own.end());
  entry.SetZipText(text.c_str());
}

// Compares the values CopyCandidateToEntry stores plus the record's three codes. The record's
// address is not compared, so another record with the same codes and the same assignment counts as
// the same.
bool IsSameAsFirstEntry(const std::uint8_t* record, std::int32_t zip, const StreetRecordDetail& workingDetail,
                        const StreetRecordCandidate& first, const BinaryMatchWorkspace& workspace) {
  if (record == nullptr) return false;
  const StreetRecordDetail& d = first.detail;
  // The new result's outcome is still in the workspace's chosen candidate, so this must be called
  // before that is replaced.
  const StreetRecordCandidate& chosen = workspace.ChosenCandidate();
  return first.zip == zip && d.addOn == workingDetail.addOn && d.deliveryPoint == workingDetail.deliveryPoint &&
         d.roomDeliveryPoint == workingDetail.roomDeliveryPoint && d.defaultFlag == workingDetail.defaultFlag &&
         first.assignmentResult == chosen.assignmentResult && first.copyToSecondary == chosen.copyToSecondary &&
         first.primaryRange.firstByte == RecordSuffixCode(record) &&
         first.primaryRange.lowNibble2 == RecordPreDirectional(record) &&
         first.primaryRange.lowNibble3 == RecordPostDirectional(record);
}
