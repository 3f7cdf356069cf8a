#pragma once
// What a directory search keeps: its candidates, the caller's list of
// pre-sized candidate slots, and the caller's match record into which a
// candidate is copied.

#include <cstddef>
#include <cstdint>
#include <vector>

// The score bytes of a candidate, copied from the match state when the
// candidate was taken.
enum ScoreByte : std::size_t {
  kScoreByte = 0,
  kIdealScoreByte = 1,
  kKeyIndexByte = 2,
  kEditsByte = 3,
  kPenaltyByte = 4,
  kEntryLengthByte = 5,
  kKeySpaceByte = 6,
  kNameByte = 7,
  kTranspositionsByte = 8,
  kDigitSubstitutionsByte = 9,
  kSpaceShiftedByte = 10,
};

struct DirectorySearchCandidate {
  std::int32_t nameNumber = 0;
  std::int32_t groupNumber = 0;
  std::int32_t exact = 0;
  std::int32_t nameOffset = 0;
  std::int32_t nameCount = 0;
  const std::uint8_t* namePointer = nullptr;
  const std::uint8_t* entryPointer = nullptr;
  std::uint8_t scores[12]{};
};

struct DirectorySearchResultList {
  explicit DirectorySearchResultList(std::size_t n) : candidates(n) {}
  std::int32_t count = 0;
  std::vector<DirectorySearchCandidate> candidates;
};

// Flag bits of a match record.
inline constexpr std::int32_t kMatchKeyLeft = 0x04;
inline constexpr std::int32_t kMatchEdited = 0x08;
inline constexpr std::int32_t kMatchWhole = 0x80;

struct DirectoryMatch {
  // Builds a match without a search.
  void Init(std::int32_t keyIndexValue, std::int32_t scoreValue, std::int32_t idealScoreValue, std::int32_t value,
            std::int32_t flagBits, std::int32_t group, std::int32_t directory, std::int32_t offset, std::int32_t,
            std::int32_t);
  void Reset();
  void Assign(const DirectorySearchCandidate& candidate);
  void SetNameLocation(const std::uint8_t* name, const std::uint8_t* entry, std::uint8_t byte);

  // The directory-search step's last-character indicator (0, 1 or 2).
  std::int32_t status = 2;
  std::int32_t firstCharacterIndicator = 0;
  std::int32_t sFlag = 0;
  // Word 0: the step's count of key spans that are the wildcard alone.
  std::int32_t callerWords[7]{};
  std::int32_t groupNumber = 0;
  std::int32_t score = 0;
  std::int32_t idealScore = 0;
  std::int32_t keyIndex = 0;
  std::int32_t flags = 0;
  std::int32_t nameOffset = 0;
  std::int32_t nameNumber = 0;
  std::int32_t callerValue = 0;
  // The score an ordered result list gives the match.
  std::int32_t listScore = 0;
  std::int32_t directoryNumber = 0;
  std::int32_t keySpaceFlag = 0;
  std::int32_t transpositions = 0;
  std::int32_t digitSubstitutions = 0;
  std::int32_t nameCount = 0;
  std::int32_t spaceShifted = 0;
  std::uint8_t nameByte = 0;
  std::uint8_t callerByte = 0;
  const std::uint8_t* namePointer = nullptr;
  const std::uint8_t* entryPointer = nullptr;
  std::uint8_t endByte = 0;
  std::uint8_t callerByte2 = 0;
  // The street-name match evaluation's comparison of the directory name
  // with the input: the input length matched, whether two mismatches are
  // forgiven on a long name, and how many input blanks may be dropped; then
  // the counts it makes: unreadable characters, mismatches, directory
  // characters missing from the input, blanks skipped, matches, swaps and
  // extra input characters.
  std::int32_t matchedLength = 0;
  std::int32_t lenient = 0;
  std::int32_t allowedExtra = 0;
  std::int32_t changeA = 0;
  std::int32_t changeB = 0;
  std::int32_t changeC = 0;
  std::int32_t changeD = 0;
  std::int32_t nameLength = 0;
  std::int32_t penaltyCount = 0;
  std::int32_t markC = 0;
  // The threshold of the match's length, and whether the evaluation cut its
  // matched length by one.
  std::int32_t threshold = 0;
  std::uint8_t shortened = 0;
};
