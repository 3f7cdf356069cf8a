#pragma once
// The state of one comparison of a directory name (the entry) against a
// search key, shared by the directory search and its comparator. Key and
// entry are strings of six-bit codes, one code per byte; the key is an array
// of spans, each the alternative codes of one key position.

#include <cstdint>

namespace dse {

// Codes with a meaning of their own in keys and names.
inline constexpr std::uint8_t kSpaceCode = 28;
inline constexpr std::uint8_t kUnreadableCode = 47;  // "?" in a key
inline constexpr std::uint8_t kAnyCode = 62;         // "<" in a name
inline constexpr std::uint8_t kAnyKeepCode = 63;     // ">" in a name
inline constexpr std::uint8_t kAnyLetterCode = 26;   // "=" in a name
inline constexpr std::uint8_t kAnyDigitCode = 27;    // "$" in a name
inline constexpr std::uint8_t kFirstDigitCode = 48;
inline constexpr std::uint8_t kLastDigitCode = 57;

// One key position: its alternative codes, in key order.
struct KeySpan {
  const std::uint8_t* codes = nullptr;
  std::uint32_t count = 0;
};

}  // namespace dse

struct DirectorySearchMatchState {
  std::int32_t entryLength = 0;
  std::int32_t entrySkips = 0;
  std::int32_t keySkips = 0;
  std::int32_t edits = 0;
  std::int32_t keySpaceReplaced = 0;
  std::int32_t score = 0;
  std::int32_t idealScore = 0;
  std::int32_t keyIndex = 0;
  std::int32_t substitutions = 0;
  std::int32_t transpositions = 0;
  std::int32_t digitSubstitutions = 0;
  std::int32_t entrySpaceSubstitutions = 0;
  std::int32_t spaceShifted = 0;
  const std::uint8_t* text = nullptr;
  const std::uint8_t* textLast = nullptr;
  const dse::KeySpan* span = nullptr;
  const dse::KeySpan* lastSpan = nullptr;
  const dse::KeySpan* firstSpan = nullptr;

  // A comparison begins: nothing scored, taken, edited or counted yet.
  void StartComparison() {
    score = 0;
    keyIndex = 0;
    idealScore = 0;
    edits = 0;
    keySpaceReplaced = 0;
    substitutions = 0;
    transpositions = 0;
    digitSubstitutions = 0;
    entrySpaceSubstitutions = 0;
    spaceShifted = 0;
  }
  // The entry's code and the key's position taken as alike, worth v.
  void TakeMatch(std::int32_t v) {
    keyIndex += 1;
    text += 1;
    span += 1;
    idealScore += v;
    score += v;
  }
  // The entry's code passed over, its next one alike to the key's position
  // (worth v); no second entry skip follows at once.
  void TakeEntrySkip(std::int32_t v) {
    idealScore += v;
    score += v - 8;
    keyIndex += 1;
    text += 2;
    span += 1;
    keySkips = 2;
    entrySkips += 1;
    edits += 1;
  }
  // The key's position passed over at the cost given, its next one alike to
  // the entry's code (worth v); no second key skip follows at once.
  void TakeKeySkip(std::int32_t v, std::int32_t cost) {
    idealScore += v;
    score += v - cost;
    keyIndex += 2;
    text += 1;
    span += 2;
    entrySkips = 2;
    keySkips += 1;
    edits += 1;
  }
};
