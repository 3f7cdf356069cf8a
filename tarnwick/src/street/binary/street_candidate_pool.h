#pragma once
// The engine's fixed store of decoded street records for the street
// matching: room for 1,264 candidates, each built the first time a step
// asks for it and kept with the engine from then on, a header naming the
// street under match and the span of its house numbers, and a short list
// of record keys. Clear readies it for the next lookup without touching
// the candidates or the keys.

#include <array>
#include <cstdint>

#include "street/binary/street_record_candidate.h"
#include "support/built_on_use.h"

// The street under match and the span of its house numbers as packed BCD.
struct StreetPoolHeader {
  std::uint32_t lowest = 0x999999;
  std::uint32_t highest = 0;
  const std::uint8_t* firstRecord = nullptr;
  std::int32_t zip = 0;
  std::int32_t recordCount = 0;
  std::uint32_t lastWord = 0;
};

struct StreetCandidatePool {
  static constexpr int kCandidates = 1264;
  static constexpr int kKeys = 64;

  StreetCandidatePool() : candidates(kCandidates) { Clear(); }
  StreetCandidatePool(const StreetCandidatePool&) = delete;
  StreetCandidatePool& operator=(const StreetCandidatePool&) = delete;

  // The header, the used count and the key count to 0.
  void Clear() {
    header.lowest = header.highest = header.lastWord = 0;
    header.firstRecord = nullptr;
    header.zip = header.recordCount = 0;
    usedCount = 0;
    keyCount = 0;
  }
  // Notes a visited record number: false when 64 are held already.
  bool AddKey(std::int32_t recordNumber) {
    if (keyCount >= kKeys) return false;
    keys[keyCount++] = recordNumber;
    return true;
  }

  StreetPoolHeader header;
  BuiltOnUse<StreetRecordCandidate> candidates;
  std::int32_t usedCount = 0;
  std::array<std::int32_t, kKeys> keys{};
  std::uint8_t keyCount = 0;
  std::uint8_t spareByte = 0;
  // The number of ranges that gave the last ZIP+4 assignment an add-on.
  std::int32_t matchCount = 0;
  // The number of street names the search is still weighing (more than
  // one makes the binary street match stricter). The header's last word is
  // the ambiguity count of the binary street match.
  std::int32_t namesWeighed = 0;
};
