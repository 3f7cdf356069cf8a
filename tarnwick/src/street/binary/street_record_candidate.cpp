/*
 * Keeps a reusable street candidate through its life: it is cleared, given range texts and
 * headers, compared with others and copied into the facts. The constructor and both resets share
 * one field-clearing routine and differ in what they do with the ranges, detail and headers.
 * Headers are held through shared pointers, so copies of a candidate point at the same ones.
 * Adding a header replaces the pointer instead of changing the old header, which leaves other
 * copies as they were.
 */
#include "street/binary/street_record_candidate.h"

#include <cstdio>
#include <cstring>

namespace {

// The block is zeroed before the text is read, so the text must not lie in that same block. A text
// that fills the block gets no closing zero, so readers have to stop at the block's size.
void SetRangeText(vqm::HeaderInfo& range, const char* text) {
  std::memset(range.block, 0, sizeof range.block);
  if (text == nullptr) return;
  const std::size_t length = strnlen(text, sizeof range.block);
  std::memcpy(range.block, text, length);
}

}  // namespace

StreetRecordCandidate::StreetRecordCandidate() {
  primaryRange.Init();
  secondaryRange.Init();
  ClearFields();
}

// Headers go in the order O, C, A, P, D before the ranges and the detail.
StreetRecordCandidate::~StreetRecordCandidate() {
  for (int slot = kSlotO; slot >= kSlotD; --slot) headers[static_cast<std::size_t>(slot)].reset();
}

void StreetRecordCandidate::ClearFields() {
  grade = recordKey = tieValue = locator = extraNumber = 0;
  gradedFlag = 0;
  flags.fill(0);
  spareIndex = -1;
  marks.fill(0);
  zip = assignmentResult = 0;
  copyToSecondary = 0;
  rangeClassLetter = 'D';
  zipText.fill('\0');
  rangeKindLetter = 0;
  rangeKindSet = option25Bit = option26Bit = crossReferencedStreet = notContinuationRecord = 0;
  recordZipListed = listFlag = 0;
  ewsFlag = 0;
  // Clearing the list keeps its capacity for the next record.
  detailAddons.clear();
  extraSuffix = extraPredirectional = suffixEquivalence = 0;
  resolvedThroughBase = settledWith105 = directionalConflict = 0;
  levelByte = levelByteNext = needsConfirmation = firstConfirmed = choiceMark = settled = sideByte = 0;
  rangeConfirmed.fill(0);
  countWord = segmentWord = 0;
  typeWords.fill(0);
}

// A reused candidate still holds the previous record's headers afterwards; a slot that is not
// filled again goes on showing the old record.
void StreetRecordCandidate::Reset() {
  ClearFields();
  primaryRange.Init();
  secondaryRange.Init();
  detail.Reset();
}

void StreetRecordCandidate::ResetAsNew() {
  ClearFields();
  primaryRange = vqm::HeaderInfo();
  secondaryRange = vqm::HeaderInfo();
  detail.ResetAsNew();
  // This gives up only the candidate's own hold; a header that a copy shares lives on.
  for (int slot = kSlotO; slot >= kSlotD; --slot) headers[static_cast<std::size_t>(slot)].reset();
  // Neither ClearFields nor Reset touches this flag, so it outlasts them.
  listSuffixFlag = 0;
}

int StreetRecordCandidate::Compare(const StreetRecordCandidate& other) const {
  return CompareRecordOrder(*this, other);
}

void StreetRecordCandidate::SetPrimaryCode(const PackedCode& code) {
  std::memcpy(primaryRange.code.code, code.code, sizeof code.code);
  primaryRange.code.flag = code.flag;
}

void StreetRecordCandidate::SetPrimaryText(const char* text) { SetRangeText(primaryRange, text); }
void StreetRecordCandidate::SetKindText(const char* text) { SetRangeText(secondaryRange, text); }

void StreetRecordCandidate::AddHeader(HeaderSlot slot, std::uint8_t kind, std::int32_t offset,
                                      std::int32_t recordNumber) {
  auto header = std::make_shared<vqm::HeaderInfo>();
  header->dataOffset = offset;
  header->number = recordNumber;
  header->kind = kind;
  headers[slot] = std::move(header);
}

void StreetRecordCandidate::AddHeaderInfo(std::int32_t offset, std::int32_t n) { AddHeader(kSlotD, 'D', offset, n); }
void StreetRecordCandidate::AddHeaderInfoP(std::int32_t offset, std::int32_t n) { AddHeader(kSlotP, 'P', offset, n); }
void StreetRecordCandidate::AddHeaderInfoA(std::int32_t offset, std::int32_t n) { AddHeader(kSlotA, 'A', offset, n); }
void StreetRecordCandidate::AddHeaderInfoC(std::int32_t offset, std::int32_t n) { AddHeader(kSlotC, 'C', offset, n); }

// The extra values go into the header just made, before any copy can share it. They are stored
// unmasked.
void StreetRecordCandidate::AddHeaderInfoO(std::int32_t offset, std::int32_t n, std::int32_t nibble1,
                                           std::int32_t nibble2, std::int32_t typeByte) {
  AddHeader(kSlotO, 'O', offset, n);
  headers[kSlotO]->lowNibble2 = nibble1;
  headers[kSlotO]->lowNibble3 = nibble2;
  headers[kSlotO]->firstByte = typeByte;
}

// A slot out of range is ignored, and a null header empties the slot.
void StreetRecordCandidate::SetHeaderInfo(HeaderSlot slot, std::shared_ptr<vqm::HeaderInfo> header) {
  if (slot < kSlotD || slot >= kHeaderSlots) return;
  headers[slot] = std::move(header);
}

// Index 0 reads 0 here even when the assignment's mark is set; AssignmentMark reads that one.
std::uint8_t StreetRecordCandidate::Mark(int index) const {
  if (index < 1 || index > 4) return 0;
  return marks[static_cast<std::size_t>(index)];
}

void StreetRecordCandidate::SetMark(int index, std::uint8_t value) {
  if (index == 1 || index == 2 || index == 4) marks[static_cast<std::size_t>(index)] = value;
}

// Grade and ZIP Code are left out, so one record graded twice still counts as the same.
bool StreetRecordCandidate::SameRecord(const StreetRecordCandidate& other) const {
  return recordKey == other.recordKey && locator == other.locator && detail.addOn == other.detail.addOn &&
         detail.remainderScore == other.detail.remainderScore &&
         detail.finalRemainderScore == other.detail.finalRemainderScore;
}

void StreetRecordCandidate::SetZipText(const char* text) {
  zipText.fill('\0');
  if (text != nullptr) std::memcpy(zipText.data(), text, strnlen(text, kZipTextSize));
}

// Hexadecimal turns a packed BCD number back into its digits: 0x1250 becomes "1250". Leading zeros
// are lost, and 0 gives "0".
void StreetRecordCandidate::SetSecondaryText(std::uint32_t number) {
  char text[sizeof primaryRange.block + 1] = {};
  std::snprintf(text, sizeof text, "%x", number);
  SetPrimaryText(text);
}

// The leading colons reach the free function; without them the name would find this member, which
// takes no argument.
bool StreetRecordCandidate::IsExactWithLevelBytes() const { return ::IsExactWithLevelBytes(*this); }

// The facts are taken here, beside the candidate they copy, so that the
// facts know nothing of the candidate.
StreetRecordFacts::StreetRecordFacts(const StreetRecordCandidate& record)
    : grade(record.grade),
      recordKey(record.recordKey),
      tieValue(record.tieValue),
      locator(record.locator),
      zip(record.zip),
      rangeKey(record.RangeKey()),
      flags(record.flags),
      settled(record.settled),
      levelByte(record.levelByte),
      levelByteNext(record.levelByteNext),
      typeWords(record.typeWords) {}
