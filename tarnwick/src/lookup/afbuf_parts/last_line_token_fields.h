#pragma once
// The number tokens of the last line that may be the ZIP Code, and what the
// state and city steps work out for the token being tried: the state
// candidates and their marks, the city step's positions and its decision,
// cleared for each token.

#include <array>
#include <cstdint>

#include "control/last_line_records.h"

struct LastLineTokenFields {
  // The best state candidate was read from the text, not taken from a ZIP
  // Code prefix's list.
  bool FirstCityCandidateUsable() const { return stateCandidates[0].fromZipList == 0; }
  // The tokens, and the state area.
  void ClearTokens();
  // The state candidates and their marks, cleared for each ZIP Code token.
  void ClearStateArea();

  // The city step's chosen match does not confirm the ZIP Code read: a
  // prefix digit mismatched (flag a) or the suffix pinned none of the
  // city's ZIP Codes (flag b); doubtful when either is set, and also when a
  // military ZIP Code could not be completed to exactly one.
  std::int32_t last_line_doubtful = 0;
  std::int32_t city_match_flag_a = 0;
  std::int32_t city_match_flag_b = 0;
  // The number tokens that may be the ZIP Code, in the order to try them.
  static constexpr int kZipTokens = 5;
  std::int32_t zipTokenCount = 0;
  std::array<ZipToken, kZipTokens> zipTokens{};
  // The state candidates of one ZIP Code token, best first.
  static constexpr int kStateCandidates = 6;
  std::int32_t stateCandidateCount = 0;
  std::array<StateCandidate, kStateCandidates> stateCandidates{};
  // A state read from the text is one of the ZIP Code prefix's states.
  std::int32_t stateFromZipPrefix = 0;
  // Exactly one candidate, confirmed by the prefix's states.
  std::int32_t singleZipState = 0;
  // The word just above the ZIP Code token has two letters.
  std::uint8_t twoLetterBeforeZip = 0;
  // Where the last line's reading has got to.
  std::int32_t lineCursor = 0;
  // The city step: the token and start positions it worked from, the word
  // groups tried for a special word, and what it decided (the city itself
  // goes to city, with city_word the directory's indicator word).
  std::int32_t zipTokenPosition = 0;
  std::int32_t cityStartPosition = 0;
  std::uint32_t triedWordGroups = 0;
  std::int32_t lineCursorCopy = 0;
  std::int32_t cityHasOneZip = 0;
  std::int32_t matchedZip = 0;
  std::int32_t cityOnlyZip = 0;
  const std::uint8_t* cityNameBlock = nullptr;
  std::int32_t cityNameRef = -1;
  std::int32_t cityStateRef = -1;
  std::int32_t cityWeakMatch = 0;
  std::uint8_t cityFlagBit = 0;
  std::uint8_t streetIndexCityUsed = 0;
  std::int32_t fiveDigitZip = 0;
};
