#pragma once
// The record the street-record decoder keeps in a std::vector for each range
// it decodes. The members are kept in their record order; the decoder gives
// them their meaning.

#include <array>
#include <cstdint>

#include "database/access/packed_code.h"

class DecodedRangeRecord {
 public:
  // The code without text, every 32-bit word 0 except the last of the seven
  // (-1), the 16-bit word and the bytes after the code 0; the texts are left
  // as they are (zero in a new record).
  DecodedRangeRecord();
  DecodedRangeRecord(const DecodedRangeRecord& other) { CopyFields(other); }
  // Clears the code's text and copies, unless other is this record.
  DecodedRangeRecord& operator=(const DecodedRangeRecord& other);
  ~DecodedRangeRecord() = default;

  // Copies every member; of the code only its seven text bytes and its flag.
  void CopyFields(const DecodedRangeRecord& other);
  // CopyFields unless other is this record.
  DecodedRangeRecord& Assign(const DecodedRangeRecord& other);

  std::array<std::int32_t, 3> leadWords{};
  PackedCode code;
  std::array<std::int32_t, 7> words{};
  std::array<std::uint8_t, 2> pairBytes{};
  std::int32_t middleWord = 0;
  std::array<std::uint8_t, 3> tripleBytes{};
  std::array<char, 10> firstText{};
  std::uint8_t firstTextByte = 0;
  std::array<char, 8> secondText{};
  std::int16_t shortWord = 0;
  std::uint8_t shortWordByte = 0;
  std::array<char, 10> thirdText{};
  std::uint8_t thirdTextByte = 0;
};
