/*
 * Fills the caller's match record, either from plain values through Init or from a search
 * candidate through Assign. Both overwrite only part of the record, so a reused one keeps its
 * other fields unless Reset comes first. Reset in turn leaves the name pointers, nameByte and
 * listScore as they were.
 */
#include "addons/dirsearch/search_results.h"

void DirectoryMatch::Init(std::int32_t keyIndexValue, std::int32_t scoreValue, std::int32_t idealScoreValue,
                          std::int32_t value, std::int32_t flagBits, std::int32_t group, std::int32_t directory,
                          std::int32_t offset, std::int32_t, std::int32_t) {
  status = 2;
  for (std::int32_t& word : callerWords) word = 0;
  groupNumber = group;
  score = scoreValue;
  idealScore = idealScoreValue;
  keyIndex = keyIndexValue;
  flags = flagBits;
  nameOffset = offset;
  nameNumber = 0;
  callerValue = value;
  directoryNumber = directory;
  nameCount = 0;
  endByte = 0;
}

void DirectoryMatch::Reset() {
  status = 2;
  sFlag = 0;
  for (std::int32_t& word : callerWords) word = 0;
  groupNumber = 0;
  score = 0;
  idealScore = 0;
  keyIndex = 0;
  flags = 0;
  nameOffset = 0;
  nameNumber = 0;
  callerValue = 0;
  directoryNumber = 0;
  keySpaceFlag = 0;
  transpositions = 0;
  digitSubstitutions = 0;
  nameCount = 0;
  spaceShifted = 0;
  endByte = 0;
  threshold = 0;
  shortened = 0;
}

void DirectoryMatch::Assign(const DirectorySearchCandidate& candidate) {
  const std::uint8_t* s = candidate.scores;
  groupNumber = candidate.groupNumber;
  score = s[kScoreByte];
  idealScore = s[kIdealScoreByte];
  keyIndex = s[kKeyIndexByte];
  flags = 0;
  // A non-zero penalty byte sets both this bit and the next, giving 0x0C; edits alone give 0x08.
  if (s[kPenaltyByte] != 0) flags |= kMatchKeyLeft;
  if (s[kEditsByte] != 0 || s[kPenaltyByte] != 0) flags |= kMatchEdited;
  // The swap count needs its own test because a transposition adds equally to score and ideal
  // score: 24 of 24 with one swap is not whole.
  if (s[kScoreByte] == s[kIdealScoreByte] && s[kTranspositionsByte] == 0) flags |= kMatchWhole;
  nameOffset = candidate.nameOffset;
  nameNumber = candidate.nameNumber;
  keySpaceFlag = s[kKeySpaceByte];
  // Read as signed, so a stored 0xFF becomes -1, while the score bytes above stay 0 to 255.
  transpositions = static_cast<std::int8_t>(s[kTranspositionsByte]);
  digitSubstitutions = static_cast<std::int8_t>(s[kDigitSubstitutionsByte]);
  nameCount = candidate.nameCount;
  spaceShifted = static_cast<std::int8_t>(s[kSpaceShiftedByte]);
  nameByte = s[kNameByte];
  // Only the addresses are copied, so the name bytes must outlive the record's use of them.
  namePointer = candidate.namePointer;
  entryPointer = candidate.entryPointer;
}

// Supplies the three location fields that Init leaves untouched; nameOffset is not adjusted to
// match.
void DirectoryMatch::SetNameLocation(const std::uint8_t* name, const std::uint8_t* entry, std::uint8_t byte) {
  namePointer = name;
  entryPointer = entry;
  nameByte = byte;
}
