#pragma once
// The records of the street-name match: the match detail carried by each
// street-name candidate and each candidate ZIP, the street-name candidate
// (a reading of the street line from which a street name may start), the
// candidate ZIP (what the match established for one ZIP Code) and the
// summary of the best street-name match. They live in the engine's
// street-match workspace, built once and reset between uses. The detail,
// the street-name candidate and the candidate ZIP are each built of parts,
// one per group of fields by the steps that fill them; a copy of a record
// copies every part.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "addons/dirsearch/search_results.h"
#include "street/binary/street_record_candidate.h"
#include "street/binary/street_record_facts.h"
#include "street/search/word_span_match_table.h"

struct WordAlternative;
struct WordGroup;
struct InputPosition;
struct StreetMatchWorkspace;
class AFBUF;
class DirectoryImageAccessors;

inline constexpr int kStreetTextLength = 24;

// The parts of a street-match detail, by the steps that fill them.

// The head and texts of the detail, as the directory hit and the detail
// fill leave them.
struct StreetMatchDetailHead {
  // The packed street text decoded, textLength characters, a run of
  // readings giving its last reading; the buffer is returned.
  const char* DecodedText();
  // The head taken from a directory hit: its name pointer and the word
  // after it, its name byte, and the no-kind flag for a hit whose caller
  // value is 0.
  void TakeHitHead(const DirectoryMatch& hit);

  std::int32_t firstWord = 0;
  std::int32_t flagWord = 0;
  std::int32_t textLength = 0;
  std::array<char, kStreetTextLength + 1> decodedText{};
  StreetRecordCandidate record;
  // The hit's record reference and the word after it, its eighth score
  // byte, and the flag set for a hit without kind.
  const std::uint8_t* recordReference = nullptr;
  std::int32_t referenceWord = 0;
  std::uint8_t nameByte = 0;
  std::uint8_t noKindFlag = 0;
  std::array<std::uint8_t, kStreetTextLength> packedText{};
  std::array<std::array<char, 12>, 3> numberTexts{};
  std::int32_t numberWord = 0;
  std::int32_t wordAfterNumber = 0;
  std::int32_t secondWordAfterNumber = 0;
  std::array<std::uint8_t, 4> flags{};
  std::vector<std::string> texts;
  std::int32_t trailingWord1 = -1;
  std::int32_t trailingWord2 = -1;

  // The outcome of the candidate as recorded for the result. The head's
  // firstWord is the span group (the word group of the located unit span),
  // flagWord the unit designator code, textLength the unit length,
  // packedText the unit's codes and decodedText their letters; record is
  // the decided street-record candidate, texts the input's alternative
  // suffix texts, and the two trailing words the street-candidate
  // matcher's last located span (-1 cleared). The number texts hold the
  // number as entered, the primary low and the primary high text.
  char* NumberAsEntered() { return numberTexts[0].data(); }
  char* PrimaryLow() { return numberTexts[1].data(); }
  char* PrimaryHigh() { return numberTexts[2].data(); }
  const char* NumberAsEntered() const { return numberTexts[0].data(); }
  const char* PrimaryLow() const { return numberTexts[1].data(); }
  const char* PrimaryHigh() const { return numberTexts[2].data(); }
};

// The matched range and the unit, as the detail fill and the secondary
// stage leave them: the input word and range flags of the matched range;
// the secondary range's code; the unit's kind (200 a unit taken from a
// street choice), word group (-1 none), last position and first position,
// and whether those two differ (a split unit); whether the unit text came
// from the street choice; the unit's second readings; the second unit (its
// designator code and position, last position, length and codes); the
// secondary range texts and the secondary part's position; and the flags
// copied from the number, the record detail and the matcher.
struct StreetMatchDetailUnit {
  std::uint32_t matchedInputWord = 0;
  std::uint32_t matchedRangeFlags = 0;
  std::uint8_t secondaryCode = 0;
  std::int32_t unitKind = 0;
  std::int32_t unitWord = 0;
  std::int32_t unitEnd = 0;
  std::int32_t unitPosition = 0;
  std::uint8_t splitUnit = 0;
  std::uint8_t unitFromChoice = 0;
  std::array<std::uint8_t, kStreetTextLength> unitSecondReadings{};
  std::int32_t secondDesignatorCode = 0;
  std::int32_t secondDesignatorPosition = 0;
  std::int32_t secondUnitEnd = 0;
  std::int32_t secondUnitLength = 0;
  std::array<std::uint8_t, kStreetTextLength> secondUnitText{};
  std::array<char, 11> secondaryLow{};
  std::array<char, 11> secondaryHigh{};
  std::int32_t secondaryPosition = 0;
  std::int32_t formTwoFlag = 0;
  std::uint8_t flaggedEntryFlag = 0;
  std::uint8_t missingNumberFlag = 0;
  std::uint8_t detailFlag = 0;
  std::int32_t suffixPosition = 0;
  std::uint8_t matcherFlag = 0;
};

// The processing of the accepted candidates: the candidate was found well
// below the best percentage (a weaker alternative), its record confirmed
// the input's suffix, and the candidate's processing mark.
struct StreetMatchDetailProcessing {
  std::uint8_t weakerAlternative = 0;
  std::uint8_t suffixConfirmed = 0;
  std::uint8_t processingMark = 0;
};

// The detailed result of a street-name match.
struct StreetMatchDetail : public StreetMatchDetailHead,
                           public StreetMatchDetailUnit,
                           public StreetMatchDetailProcessing {
  StreetMatchDetail() { Reset(); }
  // Every word, flag and text cleared and the texts released; the record
  // reset; the first trailing word -1 again.
  void Reset();
  // Back to the state of a new detail without building one: Reset, the
  // second trailing word -1 again and the record as new.
  void ResetAsNew();
};

struct ZipCandidate;

// The parts of a street-name candidate, by the steps that fill them.

// The reading itself: its word, position and start, its word index and
// numeric class and its kind, as the workspace adds it and the street
// analysis step lists its candidate ZIP slots.
struct StreetNameCandidateReading {
  static constexpr int kIndexes = 128;

  const WordAlternative* word = nullptr;
  const InputPosition* positionEntry = nullptr;
  std::int32_t start = 0;
  std::int32_t wordIndex = 0;
  std::int32_t numericClass = 0;
  // 2 directional word, 1 suffix word, 0 other; 4 a variant of a search.
  std::int32_t kind = 0;
  std::int32_t seventhWord = 0;
  std::array<std::int32_t, kIndexes> firstIndexes{};
  // The candidate ZIP slots found for this entry.
  std::array<std::int32_t, kIndexes> zipIndexes{};
};

// The match taken from a candidate ZIP: its score, ZIP Code and add-on,
// the record and detail, the matched length and range words, and the
// directory hit's scores and values.
struct StreetNameCandidateMatch {
  std::int32_t thirdCounter = 0;
  std::int32_t candidateScore = 0;
  std::int32_t zip = 0;
  std::int32_t addOn = 0;
  std::int32_t recordCode = 0;
  StreetRecordCandidate record;
  std::int32_t matchedLength = 0;
  std::uint8_t ownZip = 0;
  std::uint8_t mustBeClear = 0;
  std::uint8_t hasSearchFlag80 = 0;
  std::uint32_t matchFlags = 0;
  std::uint32_t rangeWordHigh = 0;
  StreetMatchDetail detail;
  std::uint32_t rangeWordLow = 0;
  std::int32_t hitScore = 0;
  std::int32_t hitSecondScore = 0;
  // The matched street's id (its street-record number in the ZIP Code).
  std::int32_t hitRecord = 0;
  std::int32_t hitFlags = 0;
  std::int32_t hitNinthByte = 0;
  std::int32_t secondStatus = 0;
  std::int32_t entryResult = 0;
  std::uint32_t hitValueA = 0;
  std::uint32_t hitValueB = 0;
};

// The search part: what the street-name search leaves (its result, key and
// length change) and the state flags, penalty and search words a
// candidate ZIP hands on.
struct StreetNameCandidateSearch {
  std::int32_t searchResult = 0;
  std::uint8_t conflictCode = 0;
  std::uint8_t variantAllowed = 1;
  std::uint8_t afterVariantByte = 0;
  std::string searchKey;
  std::int32_t lengthChange = 0;
  std::string detailText;
  std::int32_t skipCount = 0;
  std::int32_t extraWord = 0;
  std::uint8_t listed = 0;
  std::uint8_t marked = 0;
  std::uint8_t stateFlagA = 0;
  std::uint8_t stateFlagB = 0;
  std::uint8_t stateFlagC = 0;
  std::uint8_t stateFlagD = 0;
  std::uint8_t stateFlagE = 0;
  std::uint8_t stateFlagF = 0;
  std::uint8_t hasMatchDetail = 0;
  std::uint8_t penaltyFlag = 0;
  std::int32_t penaltyMark = 0;
  std::uint32_t searchWordA = 0;
  std::uint32_t searchWordB = 0;
  std::uint32_t searchWordC = 0;
};

// The street-name match evaluation's record of this entry over the lookup:
// how often it was evaluated, its first match (percentage, length, score,
// maximum score, street id, score bytes 8 to 10 and the search's first
// word), whether that match was special, the ZIP Codes accepted for it,
// its accepted count, the order indexes of the candidates chosen for it,
// and its area byte; and the level the closing check of a preset street
// gave.
struct StreetNameCandidateEvaluation {
  struct FirstMatch {
    std::int32_t percent = 0;
    std::int32_t length = 0;
    std::int32_t score = 0;
    std::int32_t maxScore = 0;
    std::int32_t streetId = 0;
    std::int32_t byte8 = 0;
    std::int32_t byte9 = 0;
    std::int32_t byte10 = 0;
    std::int32_t candidateWord = 0;
  };
  std::int32_t useCount = 0;
  std::int32_t triedCount = 0;
  FirstMatch firstMatch;
  std::uint8_t specialMatch = 0;
  // The scores the entry choice rules compare, as the match evaluation
  // set them: the percentage score of the entry's first match and its
  // matched length.
  std::int32_t MatchScore() const { return firstMatch.percent; }
  std::int32_t SecondScore() const { return firstMatch.length; }
  std::vector<std::int32_t> acceptedZips;
  std::int32_t acceptedCount = 0;
  std::vector<std::int32_t> chosenList;
  std::uint8_t areaByte = 0;
  // The record level the closing check of a preset street gave (kNoLevel
  // none).
  static constexpr std::uint8_t kNoLevel = 255;
  std::uint8_t levelByte = kNoLevel;
};

// One reading of the street line from which a street name may start.
struct StreetNameCandidate : public StreetNameCandidateReading,
                             public StreetNameCandidateMatch,
                             public StreetNameCandidateSearch,
                             public StreetNameCandidateEvaluation {
  StreetNameCandidate() { Reset(); }
  // Every member of the other, arrays, record, detail and key included.
  StreetNameCandidate(const StreetNameCandidate& other) = default;
  StreetNameCandidate& operator=(const StreetNameCandidate& other) = default;
  // A new candidate takes the place of a kept one without a copy.
  StreetNameCandidate(StreetNameCandidate&& other) noexcept = default;
  StreetNameCandidate& operator=(StreetNameCandidate&& other) noexcept = default;

  // Every word and flag cleared, the record and detail reset, the key
  // empty, variants allowed.
  void Reset();
  // Back to the state of a new candidate without building one: Reset, the
  // record and detail as new and no closing level; texts and lists keep
  // their room.
  void ResetAsNew();
  // The outcome of a match cleared; with all, also the ZIP and record
  // words and the seventh word.
  void ClearMatch(bool all);
  // The results of a candidate ZIP copied in, with value as the candidate
  // score.
  void TakeZipCandidate(const ZipCandidate& zip, std::int32_t value);
  // Of the entry, what the steps of an accepted candidate read of their
  // copy of it: its word and position, its start, word index and numeric
  // class, the length change, the matched length, the range words, the
  // mark and the first match. The record, the detail, the texts and the
  // lists are not copied.
  void TakeSpanOf(const StreetNameCandidate& entry);
  // More than two words follow this entry's word in the group, and the
  // word right after it begins with a hyphen.
  bool HasHyphenWord(const WordGroup& group, const InputPosition* positions) const;
};

// The match flags of a candidate ZIP graded with an assignment result code:
// the code's bits (0x11 a street range, 0x21 a high-rise default, 0x31 an
// add-on from a room list, 0x39 a room confirmed by the input's add-on) and
// its 0x80 mark, as the choice of the candidate ZIPs scores them.
inline std::uint32_t MatchFlagsOfCode(std::int32_t code) { return static_cast<std::uint32_t>(code) & 0xFFu; }

// The parts of a candidate ZIP, by the steps that fill them.

// The word-span score of a candidate whose room the input's add-on
// confirmed: the highest score of the word-span table for the street name's
// start in the candidate's ZIP Code (0 when no piece found a name). What the
// evaluation reads of the line is taken with the candidate, with the ZIP
// Code it was taken for; its searches run when a choice first weighs the
// score, which most choices never do.
struct ZipCandidateSpanScore {
  WordSpanInput input;
  std::int32_t zip = 0;
  bool pending = false;
  std::int32_t score = 0;
};

// The directory hit the candidate was made from, with what the scratch
// street-name candidate hands on (its state flags, match detail and search
// words) and what the candidate steps decide of it (its best record, match
// flags, add-on and record code, and the match detail).
struct ZipCandidateHit {
  // The add-on codes that stand in the add-on's place.
  static constexpr std::int32_t kNoAddOnText = 10001;
  static constexpr std::int32_t kUnconfirmedAddOn = 10003;

  ZipCandidateHit() { searchEntry.Reset(); }

  // A candidate whose add-on may be taken back into a street-name entry:
  // below 10000, or 10001 or 10003.
  bool CanBeTaken() const;
  // Records the hit for the scratch street-name candidate (the matcher
  // copies its results in afterwards).
  void Fill(const StreetNameCandidate& scratch, const DirectoryMatch& hit, std::uint32_t argument);
  // Both range words set.
  bool HasRangeWords() const { return rangeWordLow != 0 && rangeWordHigh != 0; }
  // The ZIP Code the candidate stands for.
  std::int32_t Zip() const { return searchEntry.directoryNumber; }

  std::int32_t penaltyMark = 0;
  std::uint8_t penaltyFlag = 0;
  std::uint8_t stateFlagA = 0;
  std::uint8_t stateFlagB = 0;
  StreetRecordCandidate bestRecord;
  std::uint32_t workWord = 0;
  std::uint32_t matchFlags = 0;
  std::uint32_t binaryWord = 0;
  std::uint32_t rangeWordLow = 0;
  std::uint32_t rangeWordHigh = 0;
  std::int32_t addOn = 0;
  std::int8_t recordCode = 0;
  StreetMatchDetail matchDetail;
  std::uint8_t hasSearchFlag80 = 0;
  ZipCandidateSpanScore spanScore;
  std::uint8_t stateFlagF = 0;
  DirectoryMatch searchEntry;
  std::uint32_t hitValueA = 0;
  std::uint32_t hitValueB = 0;
  std::uint8_t hasBinaryRecord = 0;
  std::int32_t binaryRecord = -1;
  std::uint8_t stateFlagC = 0;
  std::uint8_t stateFlagD = 0;
  std::uint8_t unitFlag = 0;
  std::uint8_t stateFlagE = 0;
  std::uint8_t hasMatchDetail = 0;
  std::uint32_t searchWordA = 0;
  std::uint32_t searchWordB = 0;
  std::uint32_t searchWordC = 0;
  std::uint32_t fillArgument = 0;
  std::array<std::uint32_t, 2> spareWords{};
};

// What the street-name match evaluation leaves of an accepted match: the
// match level (1, 6, 12 or 18; 0 accepts records of any grade), whether the
// ZIP Code is on file for the input, the eight option values, the
// processing mark and whether the candidate was remembered from an earlier
// pass; the decoded street name and the suffix collection mark.
struct ZipCandidateEvaluation {
  std::int32_t level = 0;
  std::int32_t onFile = 0;
  std::array<std::int32_t, 8> fillOptions{};
  std::uint8_t processingMark = 0;
  std::uint8_t remembered = 0;
  // Set when the street name was decoded from the directory, with its text.
  std::uint8_t decodedNameMark = 0;
  std::string decodedName;
  // Set when the suffixes of the street name's word are to be collected.
  std::uint8_t collectSuffixes = 0;
};

// The outcome of the candidate's binary street match, as the candidate
// stage records it: copies of the search input's number-missing flag and
// predirectional keep-out byte, the record level that goes out, copies of
// the binary-match workspace's walk-active flag and the word after it, and
// the range block (30 words, the fourth -1 when cleared); and the position
// at which the accepted street name starts in the line.
struct ZipCandidateOutcome {
  static constexpr int kRangeBlockWords = 30;
  std::uint8_t numberMissingCopy = 0;
  std::uint8_t keepOutCopy = 0;
  std::uint8_t recordLevel = 0;
  std::uint8_t walkActiveCopy = 0;
  std::int32_t walkWordCopy = 0;
  std::array<std::int32_t, kRangeBlockWords> rangeBlock{};
  std::int32_t startPosition = 0;
};

// What the choice of the candidate ZIPs and the qualification of a chosen
// candidate read besides its record: the candidate's ZIP Code is the
// input's and it names one street only; its own status word (49
// qualifies), its first flag word, its flag byte (bit 7 qualifies), its
// exclusion word and its second word (0 qualifies); and, when the
// directory redirected the candidate's street id, the id before the
// redirect.
struct ZipCandidateQualification {
  std::uint8_t zipConfirmed = 0;
  std::uint8_t oneStreet = 0;
  std::int32_t statusWord = 0;
  std::uint32_t firstFlagWord = 0;
  std::uint8_t flagByte = 0;
  std::uint32_t exclusionWord = 0;
  std::uint32_t secondWord = 0;
  std::uint8_t redirectFlag = 0;
  std::int32_t previousStreetId = 0;
};

// What the match established for one ZIP Code in which the street was
// found. Copies move the whole record; there is no move.
struct ZipCandidate : public ZipCandidateHit,
                      public ZipCandidateEvaluation,
                      public ZipCandidateOutcome,
                      public ZipCandidateQualification {
  ZipCandidate() = default;
  ZipCandidate(const ZipCandidate& other) = default;
  ZipCandidate& operator=(const ZipCandidate& other) = default;

  // Filled by the street-name match evaluation from an accepted match:
  // the match copied, the record reset and the eight option values kept.
  void InitFromMatch(const DirectoryMatch& match, const std::array<std::int32_t, 8>& options);

  // Whether the span-score test weighs the span scores of slots a and b
  // (both are settled first).
  static bool WeighsSpanScores(const StreetMatchWorkspace& workspace, int a, int b);
  // The pairwise preference tests of the candidate-ZIP choice, on the
  // workspace's slots a and b: true when a is to be preferred to b. None
  // changes anything.
  static bool PrefersBySpanScore(const StreetMatchWorkspace& workspace, int a, int b);
  static bool PrefersByMatchStatus(const StreetMatchWorkspace& workspace, int a, int b);
  static bool PrefersByDesignator(const StreetMatchWorkspace& workspace, int a, int b);
  static bool PrefersBySeparators(const StreetMatchWorkspace& workspace, int a, int b);
  static bool PrefersByReading(const StreetMatchWorkspace& workspace, int a, int b);
  static bool PrefersByRecordByte(const StreetMatchWorkspace& workspace, int a, int b);
  // The same street in a ZIP Code on file (a, with its record's second
  // mark) and in one that is not (b), at one match level, for an input
  // without ZIP readings.
  static bool IsOnFilePair(const StreetMatchWorkspace& workspace, int a, int b, const AFBUF& afbuf,
                           const DirectoryImageAccessors& database);
  // x's ZIP Code is not on file and y's is.
  static bool SortsBefore(const ZipCandidate& x, const ZipCandidate& y, const DirectoryImageAccessors& database);
};

// Orders a block of tied candidates: those whose ZIP Code is not on file
// first, each class in its slot order.
void SortTiedZipCandidates(ZipCandidate* block, int count, const DirectoryImageAccessors& database);

// Two candidates exchanged by copies.
void ExchangeZipCandidates(ZipCandidate& a, ZipCandidate& b);

// The summary of a street-name match kept across the candidate loop; of
// its best and alternate record it keeps what the street step reads.
struct StreetMatchSummary {
  StreetMatchSummary() { Reset(); }
  void Reset();

  std::int32_t percentScore = 0;
  std::int32_t matchedLength = 0;
  std::int32_t score = 0;
  std::int32_t maximumScore = 0;
  std::int32_t streetId = 0;
  std::int32_t flags = 0;
  StreetRecordFacts first;
  StreetRecordFacts second;
  std::array<std::uint8_t, 15> bytes{};
  std::int32_t recordCode = 0;
};

// An urbanization candidate of the Puerto Rico step.
struct UrbanizationCandidate {
  void Clear() { fields = {}; }
  std::array<std::int32_t, 5> fields{};
};
