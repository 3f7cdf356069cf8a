#pragma once
// The recognition candidates of an OCR inquiry: the host's AdfDataDx object
// carries, for every character position of up to six lines, three groups of
// up to three readings, each a character with a score (lower is better).
// The block copies the recognition data, finds its lines and hands out the
// usable readings of a position, best first.
//
// Layout of the recognition data (3,652 bytes): byte 0 the format tag 7,
// byte 5 the number of lines, byte 6 a header value, the lines from byte 26.
// A line is a 22-byte header (byte 1 the number of character entries, byte 2
// the number of word lengths, bytes 3-18 the word lengths) followed by its
// 22-byte character entries. An entry holds groups A (pairs at 0/1, 2/3,
// 4/5), B (6/7, 8/9, 10/11) and C (12/13, 15/16, 18/19); a group's first
// pair is always there, a '?' character ends the group.

#include <array>
#include <cstddef>
#include <cstdint>
#include <list>

#include "tarnwick/ocr.h"

struct OcrAlternate {
  std::uint8_t character = 0;
  std::uint8_t score = 0;
};

// The host's object (AdfDataDx of tarnwick/ocr.h): the recognition data
// at 0, the kind (32-bit little-endian) at 4,676 and the order flag at
// 4,680.
inline constexpr int kAdfDataDxSize = static_cast<int>(sizeof(AdfDataDx));
inline constexpr int kAdfKindOffset = static_cast<int>(offsetof(AdfDataDx, kind));
inline constexpr int kAdfOrderOffset = static_cast<int>(offsetof(AdfDataDx, reverse));

class OcrCandidateBlock {
 public:
  static constexpr int kDataSize = static_cast<int>(AdfDataDx::kCandidateSize);
  static constexpr int kMaxLines = 6;
  static constexpr int kMaxLineCodes = 16;
  static constexpr int kEntrySize = 22;

  // Clears loaded, headerValue and lineCount, keeps the kind and parses.
  void Load(int kind, int length, const std::uint8_t* data, bool reversed);
  // Loads the recognition data, kind and order flag of a host object of
  // kAdfDataDxSize bytes.
  void LoadAdfData(const std::uint8_t* object);
  void LoadAdfData(const AdfDataDx& object) { LoadAdfData(reinterpret_cast<const std::uint8_t*>(&object)); }
  // The kind of a host object.
  static std::int32_t KindOf(const std::uint8_t* object);
  static std::int32_t KindOf(const AdfDataDx& object) { return KindOf(reinterpret_cast<const std::uint8_t*>(&object)); }
  // False for a wrong tag, more than six lines, or lines that run past the
  // data; loaded stays 0 then. Reversed data gives its bottom line first, so
  // its first line becomes the last.
  bool Parse(const std::uint8_t* data, int length, bool reversed);
  // The readings of a position scoring below the best accepted first reading
  // plus margin, by ascending score (ties in group order); empty when no
  // group's first reading is within thresholds (256 limits by character).
  void ReadingsAt(int charIndex, int line, const std::int32_t* thresholds, int margin,
                  std::list<OcrAlternate>& list) const;
  // Appends the readings of group 0-2 (A-C) of a character entry, in order,
  // while their score is below limit.
  void AddGroupAlternates(const std::uint8_t* entry, int group, int limit, std::list<OcrAlternate>& list) const;

  std::array<std::uint8_t, kDataSize> raw{};
  // Offset in raw of the first character entry of each line.
  std::array<int, kMaxLines> lineData{};
  std::uint8_t loaded = 0;
  std::array<std::array<std::int32_t, kMaxLineCodes>, kMaxLines> lineCodes{};
  std::int32_t headerValue = 0;
  std::array<std::int32_t, kMaxLines> charCount{};
  std::array<std::int32_t, kMaxLines> codeCount{};
  std::int32_t lineCount = 0;
  std::int32_t kind = 0;
};
