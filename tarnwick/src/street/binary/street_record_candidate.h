#pragma once
// One decoded street record under evaluation: the record's text part, the
// grade the street matcher gave it, its primary and secondary ranges, flag
// and mark bytes, and up to five shared header records (one per kind D, P,
// A, C, O). Candidates are members of the engine's long-lived work areas:
// built once, made ready for reuse with Reset or ClearFields.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "database/access/packed_code.h"
#include "street/assignment/street_record_detail.h"
#include "street/binary/header_info.h"
#include "street/binary/street_record_candidate_parts.h"
#include "street/binary/street_record_facts.h"

// The plain members of a candidate: kept apart from its detail, headers
// and add-on list so that a copy of a candidate moves them as one block.
struct StreetRecordCandidateFields : public StreetRecordRangeFields,
                                     public StreetRecordWalkFields,
                                     public StreetRecordChoiceFields {};
static_assert(std::is_trivially_copyable_v<StreetRecordCandidateFields>);

class StreetRecordCandidate : public StreetRecordCandidateFields {
 public:
  enum HeaderSlot { kSlotD, kSlotP, kSlotA, kSlotC, kSlotO, kHeaderSlots };

  StreetRecordCandidate();
  ~StreetRecordCandidate();
  StreetRecordCandidate(const StreetRecordCandidate&) = default;
  StreetRecordCandidate& operator=(const StreetRecordCandidate&) = default;
  // Lists of candidates grow, sort and hand candidates on by moving them.
  StreetRecordCandidate(StreetRecordCandidate&&) noexcept = default;
  StreetRecordCandidate& operator=(StreetRecordCandidate&&) noexcept = default;

  // The grade, keys, numbers, flags and marks cleared; spareIndex -1.
  void ClearFields();
  // ClearFields, both ranges and the detail cleared; the headers stay.
  void Reset();
  // Back to the state of a new candidate, without building one: Reset, the
  // headers let go, the ranges and the detail as new; texts and lists keep
  // their room.
  void ResetAsNew();
  // +1 when this candidate ranks above the other, -1 below, 0 neither.
  int Compare(const StreetRecordCandidate& other) const;
  bool IsEqual(const StreetRecordCandidate& other) const { return Compare(other) == 0; }
  bool IsBefore(const StreetRecordCandidate& other) const { return Compare(other) == -1; }
  bool IsAfter(const StreetRecordCandidate& other) const { return Compare(other) == 1; }
  bool IsNotBefore(const StreetRecordCandidate& other) const { return Compare(other) >= 0; }
  // The key of the primary range that the order reads.
  RangeOrderKey RangeKey() const { return {primaryRange.firstByte, primaryRange.lowNibble2, primaryRange.lowNibble3}; }

  void CopyPrimaryRange() { secondaryRange.Assign(primaryRange); }
  // The key text (7 bytes) and flag of the code into the primary range.
  void SetPrimaryCode(const PackedCode& code);
  // Up to 16 characters into the range's text, the rest zero bytes.
  void SetPrimaryText(const char* text);
  void SetKindText(const char* text);

  // A fresh header record of the kind at the offset and record number, in
  // the kind's slot (the slot's previous record is let go).
  void AddHeaderInfo(std::int32_t offset, std::int32_t recordNumber);
  void AddHeaderInfoP(std::int32_t offset, std::int32_t recordNumber);
  void AddHeaderInfoA(std::int32_t offset, std::int32_t recordNumber);
  void AddHeaderInfoC(std::int32_t offset, std::int32_t recordNumber);
  void AddHeaderInfoO(std::int32_t offset, std::int32_t recordNumber, std::int32_t nibble1, std::int32_t nibble2,
                      std::int32_t typeByte);
  void SetHeaderInfo(HeaderSlot slot, std::shared_ptr<vqm::HeaderInfo> header);
  const std::shared_ptr<vqm::HeaderInfo>& Header(HeaderSlot slot) const { return headers[slot]; }

  void ClearFlag() { flags[8] = 0; }
  // Marks 1 to 4 are read, 1, 2 and 4 set; other indexes read 0 and set
  // nothing.
  std::uint8_t Mark(int index) const;
  void SetMark(int index, std::uint8_t value);
  bool SameRecord(const StreetRecordCandidate& other) const;

  // Up to 7 characters of the text, the rest zero bytes.
  void SetZipText(const char* text);
  // The lower-case hexadecimal text of the number into the primary range.
  void SetSecondaryText(std::uint32_t number);

  void SetExtraSuffixFlag() { extraSuffix = 1; }
  void SetExtraPredirectionalFlag() { extraPredirectional = 1; }
  // The ordering gives 0 or 1.
  bool RanksAtLeast(const StreetRecordCandidate& other) const { return Compare(other) >= 0; }
  // Neither candidate orders after the other.
  bool Equals(const StreetRecordCandidate& other) const { return Compare(other) == 0; }
  // The first two of the six closing marks: the ZIP+4 assignment's mark
  // and the second mark. The assignment's mark is the high-rise
  // confirmation flag of an add-on taken through a second slot: 0 when an
  // alias record confirmed it (or no second slot gave it), 1 when not.
  std::uint8_t AssignmentMark() const { return marks[0]; }
  void SetAssignmentMark(std::uint8_t value) { marks[0] = value; }
  std::uint8_t SecondMark() const { return marks[1]; }
  // Match level 18 with the exact-level byte and the byte after it set.
  bool IsExactWithLevelBytes() const;

  StreetRecordDetail detail;
  std::array<std::shared_ptr<vqm::HeaderInfo>, kHeaderSlots> headers;
  // The add-ons of the record's detail that a ZIP move may have moved
  // (tried in turn for a ZIP Code not on file).
  std::vector<std::int32_t> detailAddons;

 private:
  void AddHeader(HeaderSlot slot, std::uint8_t kind, std::int32_t offset, std::int32_t recordNumber);
};
