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
};
