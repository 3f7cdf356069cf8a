#pragma once
// The work area in which one engine matches the street line of an address
// against the directory: the street-name candidates (the readings of the
// line from which a street name may start), the candidate ZIP Codes found
// for the entry under examination, the entry chosen so far, and the records
// that drive the directory search for street names. One per engine, built
// with it (each street-name candidate and candidate ZIP Code when first
// used); reset per lookup and set up again per street line. Resets clear
// counters and named fields only: entries beyond the counts are stale and
// never read.

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "database/access/directory_search_step.h"
#include "database/access/index_list.h"
#include "street/binary/street_record_candidate.h"
#include "street/candidates/selected_street_candidate.h"
#include "street/candidates/street_match_records.h"
#include "street/candidates/street_match_slots.h"
#include "street/candidates/street_span_state.h"
#include "support/built_on_use.h"

class AFBUF;
class BFBUF;
class ZIP5;
class BinaryMatchWorkspace;
class InputTextTable;
class StreetCandidateMatcher;
struct InputPosition;
struct LexiconEntry;
struct LexiconEntryList;
struct WordAlternative;
struct WordGroup;

// Result codes of the line set-up.
inline constexpr std::int32_t kLineBadStart = 101;
inline constexpr std::int32_t kLineRepeatedSingleWord = 111;
inline constexpr std::int32_t kLineRepeatedUnqualified = 112;
inline constexpr std::int32_t kLineMostlyOnes = 129;

struct StreetMatchWorkspace {
  static constexpr int kEntries = 128;
  static constexpr int kZipCandidates = 128;
  static constexpr int kLastStartPosition = 1199;
  static constexpr int kPassModeNone = 5;

  StreetMatchWorkspace();
  StreetMatchWorkspace(const StreetMatchWorkspace&) = delete;
  StreetMatchWorkspace& operator=(const StreetMatchWorkspace&) = delete;

  // The start of every lookup.
  void ResetForLookup();
  // Sets the workspace up for the street line at start (a position of the
  // table); 0, or the refusal (101, 111, 112, 129), also kept as the step
  // result code.
  std::int32_t BeginLine(std::int32_t start, StreetCandidateMatcher& matcher, BinaryMatchWorkspace& binary,
                         const InputTextTable& table, const LexiconEntryList& lexicon, const BFBUF& bfbuf);
  // Appends an entry starting offset positions into the word; the kind
  // given, or derived from the word's entries when 0. Answers the index
  // the entry received, or 0 when the table is full.
  std::int32_t AddStreetNameCandidate(const LexiconEntryList& lexicon, const WordAlternative& word,
                                      std::int32_t offset, std::int32_t kind, bool mark);
  // One entry for each word of the current group from the start word on,
  // while room lasts; answers the number of words visited.
  std::int32_t AddGroupAlternatives(const LexiconEntryList& lexicon);
  // The results of candidate ZIP slot candidate copied into entry, with
  // value as its candidate score, when its add-on may be taken.
  void TakeZipCandidate(std::int32_t value, std::int32_t candidate, std::int32_t entry);
  bool HasChosenRecord() const { return chosen.record.grade > 0; }
  // Consulted for each accepted record; answers no.
  bool OverrideHook() const { return false; }

  // 1. The header.
  std::int32_t passMode = 0;
  std::array<std::int32_t, 3> lookupFields{};
  std::int32_t analysisCount = 0;
  std::array<std::int32_t, 2> lineFields{};
  std::int32_t stepResult = 0;
  std::int32_t lineField = 0;
  std::int32_t resultZip = 0;
  std::int32_t resultAddOn = 0;
  std::int32_t resultDeliveryPoint = 0;
  std::int32_t zipListFlag = 0;
  std::int32_t listPassState = 0;
  std::int32_t movedToZip = 0;
  std::int32_t stepSearches = 0;
  std::int32_t lineSearches = 0;
  std::int32_t wordGroup = -1;
  std::int32_t groupLeadingValue = 0;
  std::int32_t startWordIndex = 0;
  std::int32_t startPosition = 0;
  std::int32_t matchField = 0;
  const WordGroup* group = nullptr;
  const WordAlternative* firstWord = nullptr;
  const InputPosition* positions = nullptr;
  const LexiconEntry* lexiconEntries = nullptr;
  std::int32_t furtherField = 0;
  std::int32_t filledEntries = 0;
  std::int32_t entryCount = 0;
  std::int32_t savedEntryCount = 0;
  std::int32_t currentEntry = 0;
  // 2. The street-name candidates.
  BuiltOnUse<StreetNameCandidate> entries{kEntries};
  // 3. and 4. Per-line tables and the two blocks cleared when an analysis
  // starts.
  std::array<std::int32_t, 16> lineTables{};
  std::array<std::array<std::int32_t, 4>, 2> analysisBlocks{};
  // 5. Where the street-name word, a following designator and a level word
  // lie (the remembered span).
  StreetSpanState spanState;
  // 6. Start positions of the words the route search looked at: the
  // primary-number positions (element 0 the primary-number word, element 1
  // a second one; 0 none). The military step writes element 0; the
  // candidate comparison and the extraneous text read it.
  std::vector<std::int32_t> routeStarts;
  // Element i of routeStarts; 0 past its end.
  std::int32_t PrimaryNumberPosition(std::size_t i) const { return i < routeStarts.size() ? routeStarts[i] : 0; }
  // 7. The last of them is the number of candidate ZIPs of the entry under
  // examination.
  std::array<std::int32_t, 6> zipFields{};
  std::int32_t zipCandidateCount = 0;
  // 8.
  BuiltOnUse<ZipCandidate> zipCandidates{kZipCandidates};
  // 9. The fourth is the number of candidate ZIP slots filled.
  std::array<std::int32_t, 6> slotFields{};
  // 10.
  StreetRecordCandidate scratchRecord;
  // 11.
  const std::uint8_t* decodedRecord = nullptr;
  std::int32_t recordWord = 0;
  std::int32_t lastSearchCode = 0;
  // 12. and 13. The street-name search and the secondary search.
  IndexList nameSearch{kEntries};
  IndexList secondarySearch{32};
  // 14. Read by the output formatting.
  std::array<std::int32_t, 3> outputFields{};
  // 15. A copy of the best entry found so far.
  StreetNameCandidate chosen;
  // 16.
  std::uint8_t trailingByte = 0;
  std::int32_t entryWord = 0;
  std::array<std::uint8_t, 2> entryBytes{};
  std::uint8_t overrideFlag = 0;
  std::int32_t nextPassMode = kPassModeNone;
  // The street-name start selection's marks: the private-mailbox word
  // (start, length, word index), the run-on flag, and the per-search
  // marker word of the street-name search.
  std::int32_t mailboxStart = 0;
  std::int32_t mailboxLength = 0;
  std::int32_t mailboxWord = 0;
  std::uint8_t runOn = 0;
  std::int32_t searchMarker = 0;
  // Set when the designator located for a line is the word BLD.
  std::uint8_t buildingFlag = 0;
  // Where the collected name and directional codes came from, and the
  // current street-name span.
  StreetMatchSlots matchSlots;
  // The street-name search's request: its query, the room it fills (the
  // name search's match records) and the ZIP Codes it searches.
  DirectorySearchQuery nameQuery;
  DirectorySearchCandidateList nameCandidates;
  std::vector<ZipSearchPair> nameZips;
  std::uint8_t namePassThrough = 0;
  // Points the name query at a fresh candidate list over the name search's
  // match records and the ZIP Codes in nameZips.
  void AimNameSearch();
  // The directory-search match under evaluation, and the (street id,
  // start position) pairs the evaluation rejected for good in this lookup.
  DirectoryMatch* currentMatch = nullptr;
  std::vector<std::pair<std::int32_t, std::int32_t>> skipList;
  // Set when the last street-name search went over several ZIP Codes.
  std::uint8_t severalZips = 0;
  // The result of an earlier pass over the same line, which the match
  // evaluation may take again without evaluating it: its level, street,
  // ZIP Code, start position, record and codes; and the lengths recorded
  // by the remembered street-name entries.
  struct RememberedMatch {
    // Back to the state of a new one, without building one.
    void ResetAsNew();

    std::int32_t level = 0;
    std::uint8_t valid = 0;
    std::int32_t streetId = 0;
    std::int32_t zip = 0;
    std::int32_t start = 0;
    std::uint8_t doNotReuse = 0;
    std::int32_t recordWord = 0;
    std::int32_t recordCode = 0;
    std::int32_t alternateResult = 0;
    std::int32_t resultCode = 0;
    std::int32_t length = 0;
    std::uint8_t reportByte = 0;
    std::array<std::int32_t, 8> flagBytes{};
    StreetRecordCandidate record;
    StreetMatchDetail detail;
    std::array<std::int32_t, 2> words{};
    std::array<std::uint8_t, 2> bytes{};
    std::int32_t count = 0;
    std::vector<std::int32_t> lengths;
  };
  RememberedMatch remembered;
  // The match evaluation's state over the line: the second pass, only exact
  // matches wanted, the best candidate exact, candidates processed, the
  // best matched length, the candidates accepted, an east-west reading
  // taken, and the order in which accepted candidates are processed.
  std::uint8_t secondPass = 0;
  std::uint8_t exactOnly = 0;
  std::uint8_t bestExact = 0;
  std::int32_t processedCount = 0;
  std::int32_t bestLength = 0;
  std::int32_t candidateCount = 0;
  std::uint8_t eastWest = 0;
  std::vector<std::int32_t> orderList;
  // Set when the line's first word is to be searched for name matches as
  // well (it is 1 while a street record asks for it).
  std::uint8_t recordFlag = 0;
  // Set when the street evaluation must collect name matches; the start
  // position of each number span of the evaluation.
  std::uint8_t forcedNameMatches = 0;
  std::array<std::int32_t, 4> numberSpanStarts{};
  // The street-name end's marks: the matcher located the street-name span
  // or the designator span; a designator word (code value 2, 3, 11 or 13)
  // is noted by its first position and index; the one-position word before
  // a suffix is tested as a designator. The line's format state: the line
  // continues on the next (and where the continued street name ends), and
  // the street part spans several lines.
  std::uint8_t streetNameSpanFlag = 0;
  std::uint8_t designatorSpanFlag = 0;
  std::int32_t designatorPairPosition = 0;
  std::int32_t designatorPairWord = 0;
  std::uint8_t designatorTestFlag = 0;
  std::uint8_t lineContinues = 0;
  std::int32_t continuedNameEnd = 0;
  std::uint8_t multiLineStreet = 0;
  // The record-type flags of the number kept between candidates: the
  // street/highrise flag, the type 2 flag and the type 1 flag.
  std::array<std::int32_t, 3> savedRecordTypeFlags{};
  // The binary street match: watch for a record of suffix code 6 and note
  // it was met; the low and high words of the unit range and the unit
  // count, which that record resets; the directional mode word and its flag
  // (mode 2 with the flag keeps the record test of both directionals from
  // its last grade); the counter of cross-referenced records taken, cleared
  // when one is not taken.
  std::uint8_t suffixSixWatch = 0;
  std::uint8_t suffixSixSeen = 0;
  std::int32_t unitRangeLow = 0;
  std::int32_t unitRangeHigh = 0;
  std::int32_t unitRangeCount = 0;
  std::int32_t directionalModeWord = 0;
  std::uint8_t directionalModeFlag = 0;
  std::int32_t crossReferenceCount = 0;
  // The matched length and exact flag (0x80) of the candidate ZIP under
  // preparation; the choice value taken from the street-candidate matcher
  // (kept once, while its guard word is 0); set when add-on alternatives
  // conflicted.
  std::int32_t currentMatchedLength = 0;
  std::int32_t currentExactFlag = 0;
  std::int32_t choiceValueGuard = 0;
  std::int32_t choiceValue = 0;
  std::int32_t addOnConflict = 0;
  // The directional span of the street name (start and length) and the
  // number of directional words seen; the designator span recorded last
  // for this lookup (its start and word group).
  std::int32_t directionalSpanStart = 0;
  std::int32_t directionalSpanLength = 0;
  std::int32_t directionalWordCount = 0;
  std::int32_t recordedSpanStart = 0;
  std::int32_t recordedSpanGroup = 0;
  // The street a lookup arrives with (the street step matches its house
  // number alone).
  StreetNameCandidate preset;
  // Where the street matching found the parts of the address line
  // (positions of the input text table and word indexes; 0 none): the
  // first suffix and directional candidates, the postdirectional word, the
  // number after the unit designator, the number after the level
  // designator, the secondary number the matched record implies, an
  // alternate unit designator position, and the street start recorded by
  // the ZIP-line path. The line the matcher worked on is wordGroup, the
  // primary-number words are routeStarts, the unit designator (or
  // number-sign) word and the level designator word are the span state's
  // designator and level members.
  std::int32_t suffixCandidatePosition = 0;
  std::int32_t directionalCandidatePosition = 0;
  std::int32_t postdirectionalPosition = 0;
  std::int32_t secondaryNumberPosition = 0;
  std::int32_t secondaryNumberWord = 0;
  std::int32_t levelNumberPosition = 0;
  std::int32_t levelNumberWord = 0;
  std::int32_t choiceNumberPosition = 0;
  std::int32_t alternateUnitPosition = 0;
  std::int32_t zipStreetStart = 0;
  // The street candidate selected for the answer.
  SelectedStreetCandidate selected;
  // The fields above back to none (street_match_anchors.cpp).
  void ResetMatchAnchors();
  // The processing of accepted candidates: the best record kept over the
  // lookup, against which a candidate's record must rank.
  StreetRecordCandidate keptBest;
  // What the street matching leaves for the parsed input besides the
  // anchors above: the number of words of the street line to look at;
  // whether the postdirectional was kept; the current matched street
  // record (its suffix code, directional code and suffix flag; its kind is
  // selected.candidateRecordKind). The street step's outcome is stepResult
  // (108 the rebuild), the street-name candidates are entryCount and the
  // chosen one's word is chosen.word. The highest position of the matched
  // unit number is selected.unitMatch.unitNumberEnd.
  std::int32_t matchWordCount = 0;
  std::uint8_t postdirectionalKept = 0;
  struct MatchedStreetRecord {
    std::int32_t suffixCode = 0;
    std::int32_t directionalCode = 0;
    std::uint8_t suffixFlag = 0;
  };
  MatchedStreetRecord matchedStreetRecord;
  // The parse marks above back to none.
  void ClearParseMarks();
  // The running pair values, cleared at the start of a lookup, of each
  // pass of the address processing and when the nine-digit path is left.
  std::array<std::int32_t, 2> runningPairValues{};

  std::int32_t FilledZipCandidates() const { return slotFields[3]; }

  // The street step's choice rules. Entries at one start position collapse
  // to the first, then the keep rules drop entries not worth a search;
  // answers the remaining count.
  std::int32_t PruneCandidates(const AFBUF& afbuf, const LexiconEntryList& lexicon, const InputTextTable& table);
  // Whether entry `entry`'s result may be stored at once.
  bool AcceptEntry(bool zipMoved, std::int32_t entry, const LexiconEntryList& lexicon, const AFBUF& afbuf) const;
  // Under option kProfileNineRules: the two words before the word (index above 1) are
  // name words, the earlier of them a plain word of some length.
  bool PrecededByTwoNameWords(const WordAlternative& word, const LexiconEntryList& lexicon) const;
  // The best entry of a pass into index: false when no entry received a
  // candidate ZIP, when entries tie, or when none has a matched record.
  bool ChooseBestEntry(std::int32_t& index, const AFBUF& afbuf, const LexiconEntryList& lexicon) const;
  // Whether entry `entry` replaces the chosen entry; a yes copies it there.
  bool AcceptChosenEntry(std::int32_t entry, ZIP5& engine);
  // The street step's entries, counted from 1 (0 none): the one that
  // ranked first, and the one whose result was stored.
  std::int32_t firstRankedCandidate = 0;
  std::int32_t storedCandidate = 0;

 private:
  std::int32_t CheckRepeatedLine(const WordGroup& g, const BFBUF& bfbuf) const;
  bool IsMostlyOnes(const InputTextTable& table, const WordGroup& g) const;
  void ClearLineFields();
};
