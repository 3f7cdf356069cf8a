#pragma once
// The key of a directory search and its spans, and the table of word ends
// that lets a scan pass over names that cannot fit the key.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "addons/dirsearch/match_state.h"

namespace dse {

inline constexpr std::size_t kKeyBytes = 256;
inline constexpr std::size_t kKeySpans = 80;
inline constexpr std::int32_t kKindPrefix = 101;
inline constexpr std::int32_t kKindSeveralZips = 110;
inline constexpr std::int32_t kKindStopAtSection = 114;

class DirectorySearchControl {
 public:
  DirectorySearchControl() = default;
  virtual ~DirectorySearchControl() = default;

  void SetKind(std::int32_t code) { kind = code; }
  void SetRequestValue(std::int32_t value) { requestValue = value; }
  void SetFirstSpan(std::int32_t index) { firstSpan = index; }
  void SetEndSpan(std::int32_t index) { endSpan = index; }
  void SetSpanCount(std::int32_t count) { spanCount = count; }
  void SetOptionalLimit(std::int32_t value) { optionalLimit = value; }
  void SetOptionalLimit2(std::int32_t value) { optionalLimit2 = value; }
  // The name list to search, with its extent: every read stays inside it.
  void SetDirectory(std::span<const std::uint8_t> list) {
    directory = list.data();
    directoryLength = list.size();
  }
  std::span<const std::uint8_t> Directory() const { return {directory, directoryLength}; }

  const std::uint8_t* directory = nullptr;
  std::uint8_t keyCodes[kKeyBytes]{};
  std::int32_t kind = 0;
  std::int32_t requestValue = 0;
  std::int32_t firstSpan = 0;
  std::int32_t endSpan = 0;
  std::int32_t spanCount = 0;
  std::int32_t optionalLimit = 0;
  std::int32_t optionalLimit2 = 0;
  KeySpan spans[kKeySpans]{};
  std::size_t directoryLength = 0;
};

// Splits key bytes (bits 0-5 the code, 0x40 opens a group of alternatives
// for one position, 0x80 closes it) into spans; the span count, 0 for an
// empty, malformed or over-long key.
std::int32_t ParseSearchKey(DirectorySearchControl& control, const std::uint8_t* key, std::int32_t length);

class DirectorySearchEarlyExit {
 public:
  explicit DirectorySearchEarlyExit(const DirectorySearchControl& control);
  virtual ~DirectorySearchEarlyExit() = default;

  // Whether the name of the match state (its entry length and the codes at
  // its text) is worth comparing; may store a length hint into hint.
  bool Check(const DirectorySearchMatchState& state, std::int32_t& hint, std::int32_t skipCount) const;
  void GetWord(std::int32_t n, std::uint8_t& code, std::int32_t& position) const;
  std::int32_t WordEndCount() const { return wordEndCount_; }
  // What Check passes, as sets of codes (bit c for code c): exactly the
  // names whose first code is in FirstCodes and the names of the length
  // whose last code is in LastCodesFor.
  std::uint64_t FirstCodes() const { return firstCodes_; }
  std::uint64_t LastCodesFor(std::int32_t length) const;

 private:
  // The word ends of the key's first positions, in fixed room: the early
  // exit is made anew for every search.
  static constexpr std::size_t kMostWordEnds = 32;
  // A name longer than the last word end's position by more than two has
  // no word end near it.
  static constexpr std::size_t kNearLengths = kMostWordEnds + 3;
  static constexpr std::int8_t kNoWordEnd = -1;
  // The two word ends nearest a name length, as Check weighs them, and the
  // codes a last code may hold to pass: the nearest's, the key's at the
  // length when the nearest lies one past it (also held apart, as tail),
  // and the second's.
  struct NearWordEnds {
    std::uint64_t lastCodes;
    std::uint64_t tail;
    std::int8_t best;
    std::int8_t second;
  };

  void FindNearest(std::int32_t length, std::int32_t count, std::int32_t& best, std::int32_t& second) const;
  void WeighLengths(std::int32_t longest);

  std::array<const KeySpan*, kMostWordEnds> wordEnds_{};
  std::array<std::uint64_t, kMostWordEnds> wordEndCodes_{};  // each word end's alternatives as a set of codes
  std::int32_t wordEndCount_ = 0;
  const KeySpan* firstSpan_ = nullptr;
  std::uint64_t firstCodes_ = 0;
  std::array<std::int32_t, kMostWordEnds> positions_{};
  // By name length, from 1 up to weighed_: a longer name has no word end
  // near it. Lengths above weighed_ are never read, nor written.
  std::array<NearWordEnds, kNearLengths> near_;
  std::int32_t weighed_ = 0;
  const DirectorySearchControl& control_;
};

// The span's alternatives as a set of codes (bit c for code c).
std::uint64_t SpanCodeSet(const KeySpan& span);

// Whether the code is one of the span's alternatives.
inline bool SpanHolds(const KeySpan& span, std::uint8_t code) {
  for (std::uint32_t i = 0; i < span.count; ++i) {
    if (span.codes[i] == code) return true;
  }
  return false;
}

}  // namespace dse
