#pragma once
// The parts of a street record candidate's plain members, by the steps
// that leave them: the record's grade, keys, ranges, flags and marks; what
// the binary street match's walk keeps and notes of the record; what the
// choice among candidate ZIPs and street entries reads of it. Each part is
// trivially copyable, so the candidate's plain members copy as one block.

#include <array>
#include <cstddef>
#include <cstdint>

#include "street/binary/header_info.h"
#include "street/binary/street_record_facts.h"

// The record's grade, keys, primary and secondary ranges, flag and mark
// bytes, as the walk decodes it.
struct StreetRecordRangeFields {
  static constexpr int kFlags = StreetRecordFacts::kFlags;
  static constexpr int kMarks = 6;

  std::uint8_t gradedFlag = 0;
  std::int32_t grade = 0;
  std::int32_t recordKey = 0;
  std::int32_t tieValue = 0;
  std::int32_t locator = 0;
  std::int32_t extraNumber = 0;
  vqm::HeaderInfo primaryRange;
  vqm::HeaderInfo secondaryRange;
  std::array<std::uint8_t, kFlags> flags{};
  std::int32_t spareIndex = -1;
  std::array<std::uint8_t, kMarks> marks{};
  // The add-on came from a range or its secondary list while the number
  // carried a suffix (for text ranges: after its letter was taken off).
  std::uint8_t listSuffixFlag = 0;
};

struct StreetRecordWalkFields {
  static constexpr std::size_t kZipTextSize = 7;

  // What the binary street match keeps of a record as a pool entry or a
  // candidate of its work area (the match level is the grade): the ZIP
  // Code, the ZIP+4 assignment's result code, whether the answer is to be
  // copied to the secondary candidate, the range class letter of the
  // primary record, the record's ZIP text and the flags of the walk.
  std::int32_t zip = 0;
  std::int32_t assignmentResult = 0;
  std::uint8_t copyToSecondary = 0;
  char rangeClassLetter = 'D';
  std::array<char, kZipTextSize + 1> zipText{};
  char rangeKindLetter = 0;
  std::uint8_t rangeKindSet = 0;
  std::uint8_t option25Bit = 0;
  std::uint8_t option26Bit = 0;
  std::uint8_t crossReferencedStreet = 0;
  std::uint8_t notContinuationRecord = 0;
  std::uint8_t recordZipListed = 0;
  std::uint8_t listFlag = 0;
  // The street's EWS flag (option25Bit is the record's ZIP-move mark).
  std::uint8_t ewsFlag = 0;

  // What the binary street match's record tests and walk note of a record:
  // it has a suffix (a predirectional) the input lacks, its suffix was
  // taken as the equivalent of the input's, its ZIP+4 code came through
  // its base record, it was kept while a level-18 record settled the match
  // with 105, and its directionals conflict with the input's.
  std::uint8_t extraSuffix = 0;
  std::uint8_t extraPredirectional = 0;
  std::uint8_t suffixEquivalence = 0;
  std::uint8_t resolvedThroughBase = 0;
  std::uint8_t settledWith105 = 0;
  std::uint8_t directionalConflict = 0;
};

// What the choice among candidate ZIPs and street entries reads of a
// record, as the match processing sets it: the exact-level byte and the
// byte after it, whether the record still needs DPV confirmation, whether
// it was confirmed first, its mark byte, whether it is settled, its side
// byte, its three range-confirmed bytes, its count word, its type word
// with the two words after it, and its segment word.
struct StreetRecordChoiceFields {
  std::uint8_t levelByte = 0;
  std::uint8_t levelByteNext = 0;
  std::uint8_t needsConfirmation = 0;
  std::uint8_t firstConfirmed = 0;
  std::uint8_t choiceMark = 0;
  std::uint8_t settled = 0;
  std::uint8_t sideByte = 0;
  std::array<std::uint8_t, 3> rangeConfirmed{};
  std::int32_t countWord = 0;
  std::array<std::int32_t, 3> typeWords{};
  std::int32_t segmentWord = 0;
};
