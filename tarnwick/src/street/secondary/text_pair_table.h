#pragma once
// The secondary (unit) number as it will stand in the result, built
// character by character partly from a directory range and partly from the
// input, and the two-digit delivery code derived from it.
//
// The input is a text of positions: a byte with bit 7 clear is one six-bit
// character; a byte of 32 is a prefix whose following byte is the
// character; a byte whose top two bits are 10 opens a span of alternative
// characters that runs up to and including the next byte with bit 6 set.

#include <cstdint>
#include <vector>

#include "street/ranges/street_candidate.h"

// The delivery code of a text that gives none.
inline constexpr std::uint8_t kNoDeliveryDigits = 255;
// The code written where no alternative of a span fits.
inline constexpr std::uint8_t kNoFittingAlternative = 14;

// Where the text starts in the range.
inline constexpr std::int32_t kAlignFromStart = 0;
inline constexpr std::int32_t kAlignRight = 1;
inline constexpr std::int32_t kAlignFromSecondSegment = 2;

// A range end as the table is given it: its packed field and its side,
// split into segments.
struct RangeEnd {
  const std::uint8_t* field = nullptr;
  const CandidateRangeSide* side = nullptr;
};

class TextPairTable {
 public:
  // Builds the text from count input positions and the range (high.field
  // null for a single number) in a text of capacity bytes; at most
  // capacity - 1 characters are written, the rest counts as left over.
  TextPairTable(const std::uint8_t* input, std::int32_t count, std::int32_t capacity, RangeEnd low, RangeEnd high,
                std::int32_t endPosition, std::int32_t mode, std::int32_t rank);

  // The two-digit code (0-99, 255 for none) of the text under the
  // candidate's flag bits (0x80 odd numbers only, 0x40 even only); writes
  // the length, and copies up to 10 characters into text (which holds 10)
  // unless the code is 255 or the text empty.
  std::uint8_t DeliveryDigits(std::uint8_t flags, std::int32_t& length, char* text);

  // Character k of a packed field and its class (GetPackedCharacter);
  // character 0 for k of 12 or more.
  static std::int32_t ReadRangeCharacter(const std::uint8_t* field, std::int32_t k, std::uint8_t& character);
  // The code chosen from the span's alternatives (its bytes, the last the
  // closing one) for character k of a digit segment between the low and
  // high fields; 14 when none or several fit.
  static std::uint8_t ResolveAlternative(const std::uint8_t* span, std::int32_t spanBytes, std::int32_t k,
                                         const std::uint8_t* low, const std::uint8_t* high);

  std::int32_t result = 0;
  std::int32_t rank = 0;
  std::int32_t mode = 0;
  std::int32_t leftover = 0;
  std::int32_t length = 0;
  std::vector<std::uint8_t> classes;     // 1 digit, 2 other, per character
  std::vector<std::uint8_t> characters;  // the text, zero-terminated
  CandidateRangeSide side;

 private:
  struct Builder;
};
