#pragma once
// The street matching's list of candidate street texts for one lookup: the
// choices it builds from input spans, number words, house-number tokens and
// decoded street records, and the list operations that filter, remove and
// extend them. One matcher per engine; its collaborators are not owned.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "street/candidates/number_sign_span_record.h"
#include "street/candidates/street_candidate_matcher_links.h"
#include "street/candidates/street_choice.h"
#include "street/candidates/street_span_state.h"
#include "street/numbers/house_number_token.h"

class ZIP5;
class BFBUF;
class InputTextTable;
struct LexiconEntryList;
struct WordAlternative;
struct StreetMatchWorkspace;
struct StreetSearchInput;
class AFBUF;
class BinaryMatchWorkspace;
class FormatAnalyzer;
class LineDesignatorAnalyzer;
struct StreetSearchInput;

// A street record decoded from the directory, as far as the choice builders
// read it: its length in positions, its two name texts and its count.
struct DecodedStreetRecord {
  std::int32_t length = 0;
  char firstName[40] = {};
  char secondName[40] = {};
  std::int32_t count = 0;
  // As a number span of a street evaluation: where it starts, its length in
  // positions, how many readings it has (at most 4) and a flag byte; its
  // packed readings; its first reading as digit values and as digit
  // characters; three words the number-word conversion clears.
  std::int32_t startPosition = 0;
  std::int32_t positionLength = 0;
  std::int32_t readingCount = 0;
  std::uint8_t flagByte = 0;
  std::uint8_t packedReadings[40] = {};
  std::uint8_t readingValues[40] = {};
  char readingCharacters[40] = {};
  std::int32_t furtherWords[3] = {};
  // As a number span: its positions' packed text (reading runs kept) in
  // print order.
  std::uint8_t packedText[40] = {};
};

// The room of one packed reading of a number span in packedReadings.
inline constexpr int kDecodedReadingStride = 5;

// The objects it works on are its links part.
class StreetCandidateMatcher : public StreetCandidateMatcherLinks {
 public:
  StreetCandidateMatcher(ZIP5* engine, BFBUF* bfbuf, InputTextTable* table, LexiconEntryList* lexicon,
                         StreetMatchWorkspace* workspace, AFBUF* afbuf, BinaryMatchWorkspace* binaryWorkspace,
                         FormatAnalyzer* formatAnalyzer, LineDesignatorAnalyzer* lineAnalyzer);

  // Empties the choices and counts the emptying (see clearCount).
  void ClearCandidates();
  // Filters the choices by a key text; sets changed to 1 when a composite
  // choice was shortened by it.
  void FilterChoicesByText(const std::string& text, std::int32_t& changed, bool dropUnmatched);
  // Removes the choices anchored (start above 0) within [first, first + count].
  void RemoveChoicesInRange(std::int32_t first, std::int32_t count);
  // Removes the choices longer than 10 positions.
  void RemoveLongChoices();
  // Removes the choices made from street records.
  void RemoveRecordChoices();
  // The most choices the list holds. A walk over range entries extends the
  // list once per matching entry, every extension copying every choice:
  // the list stops growing when full, so that a record of many matching
  // entries costs time in step with its entries and no more room.
  static constexpr std::size_t kChoiceCapacity = 64;
  // Extends every choice whose text is not the record's first name with it,
  // while the list has room (kChoiceCapacity).
  void AddRecordCandidate(const DecodedStreetRecord& record);
  // Makes a choice from the record alone.
  void AddRecordCandidateSimple(const DecodedStreetRecord& record);
  // Puts before the list a choice of the second choice followed by the
  // preferred one; needs two choices.
  void CombineLeadingChoices();
  // Makes a choice of the digits of a number word (its first lexicon
  // entry's value: 1-9, 10-19 as two digits, 91-100 as a single number).
  void AddNumberWordChoices(const WordAlternative& word, std::uint8_t composite, std::uint8_t preferable);
  // Clears the number-sign record.
  void ResetNumberSigns();
  // The packed readings at readings open a run of at most five bytes; no
  // byte beyond the available ones is read.
  static bool IsShortReadingRun(const std::uint8_t* readings, std::size_t available);
  // Word tests over the parsed input and the lexicon entries of its words.
  // 128 for a unit designator word, 64 for a level designator word, else 0.
  int DesignatorClassBits(const WordAlternative& word) const;
  // Records the word's first designator entry as the second designator.
  void NoteDesignatorWord(const WordAlternative& word);
  bool IsBoxWord(const WordAlternative& word) const;
  bool IsFloorWord(const WordAlternative& word) const;
  bool IsBuildingDesignator(const WordAlternative& word) const;
  // Option kProfileNineRules is off and the one choice's text holds, within its length and
  // before any zero byte, the opening byte of a run of several readings.
  bool SingleCandidateHasMarker() const;
  // The first choice, or the second when the first is composite or not
  // preferable. The list must not be empty.
  const StreetChoice& PreferredChoice() const;
  // The second choice when there are two or more, else the first.
  const StreetChoice& SecondOrFirstChoice() const;
  // count positions of a reading-order text from byte offset start, a run
  // of readings taken whole; never more than 40 bytes and never a run cut.
  // Empty while the list holds choices.
  std::string TextOfPositions(std::int32_t start, std::int32_t count, const std::string& bytes) const;

  // Number signs of the street line and the spans after them. Records at
  // most 20 signs; false, the record unchanged, when none is found.
  bool CollectNumberSignSpans(StreetSpanCopy& copy, std::int32_t position, std::int32_t count);
  void MeasureNumberSignSpans(const StreetSpanCopy& copy, std::int32_t found, NumberSignSpanRecord& record,
                              bool mixed, std::int32_t position, std::int32_t count);
  // The binary matching's designator code from the pass's span copy.
  void SetDesignatorCode(std::int32_t position, std::int32_t count);
  // Moves a span past a one-character punctuation word before the
  // designator; true when moved.
  bool AdjustForSignWord(std::int32_t& last, std::int32_t& length, const WordAlternative& word);
  // Word patterns that are no street name: true ends the pass.
  bool RejectsStreetWord(const WordAlternative& word, std::int32_t group, std::int32_t currentGroup);
  bool RejectsSpan(const WordAlternative& word, std::int32_t wordCount, std::int32_t group,
                   std::int32_t currentGroup);

  // Span locators over the lookup's span state and the pass's copy.
  bool FindDesignatorInGroup(StreetSpanCopy& copy, std::int32_t group);
  bool IsDesignatorWord(const WordAlternative& word, std::int32_t group) const;
  void LocateDesignatorSpan(std::int32_t position);
  void LocateStreetNameSpan(std::int32_t position);
  void MarkDesignatorFromWord(const WordAlternative& word);
  void CopySpanState(StreetSpanCopy& copy);
  // The matcher's flags, lists and number signs for a new lookup.
  void ResetForLookup();
  // The main members of the pass's span copy.
  void ClearSpanCopy();

  // Choices over the input span that begins (in reading order) at position
  // last and covers count letters.
  void AddCandidatesFromInput(std::int32_t last, std::int32_t count, bool join, std::int32_t code, bool composite,
                              bool preferable, bool inputFlag);
  // One street-matching pass: decides the street-name span and its
  // designator and adds the choices. The result means nothing.
  std::int32_t CompareCandidates(std::int32_t currentGroup, std::int32_t position, std::int32_t count);

  // Splits a house-number token at its first separator: drops a leading
  // compass letter of a Puerto Rico number, or makes a choice of the part
  // after the separator while the list is empty.
  void AddHouseNumberChoice(HouseNumberToken& token);
  // Keeps only the first choice, shortened by cut positions (none when cut
  // is 0).
  void TrimFirstChoice(std::int32_t cut);

  // The street-match workspace's span state; the workspace must be set.
  StreetSpanState& SpanState();

  std::vector<StreetChoice> choices;
  std::vector<StreetChoice> spareChoices;
  std::vector<StreetChoice> unmatchedChoices;
  std::unique_ptr<NumberSignSpanRecord> numberSigns = std::make_unique<NumberSignSpanRecord>();
  std::int32_t formCode = 0;
  std::int32_t matchCount = 0;
  std::uint8_t extendedByRecord = 0;
  std::uint8_t stopFilter = 0;
  std::uint8_t designatorMark = 0;
  std::uint8_t choiceMade = 0;
  std::uint8_t levelSearchFlag = 0;
  std::uint8_t hyphenFlag = 0;
  std::uint8_t choiceMatched = 0;
  std::uint8_t sameTextFlag = 0;
  std::uint8_t simpleRecordAdded = 0;
  std::int32_t sameTextFirst = 0;
  std::int32_t sameTextSecond = 0;
  std::int32_t pairLength = -1;
  std::int32_t secondLength = -1;
  std::int32_t otherFirst = 0;
  std::int32_t recordCount = 0;
  // Set when the choices were emptied for the number's input span (the
  // second pass of the street-name choices).
  std::uint8_t secondPass = 0;
  // How often the choices were emptied: a step that reads the count
  // before and after another sees whether that one rebuilt them.
  std::uint32_t clearCount = 0;
  // The text-range assignment added choices of its own (cleared when it
  // starts; its choices are dropped after a failed pass), and the choices
  // marked for removal are removed at its next range entry.
  std::uint8_t addedChoices = 0;
  std::uint8_t removalFlag = 0;
  // Marks every present choice and sets the removal flag.
  void MarkChoicesForRemoval();
  // Removes the marked choices and clears the flag.
  void RemoveMarkedCandidates();
  // Removes the choices anchored from the street-name candidate's start
  // position up to start + length.
  void DropChoicesInSpan(std::int32_t start, std::int32_t length) { RemoveChoicesInRange(start, length); }
  // The first choice's texts become the search input's text form of the
  // house number: its readings, digit readings and position classes (each
  // cut to its room), its length and its packed text. Nothing without a
  // choice.
  void ApplyFirstChoice(StreetSearchInput& input) const;
  // The choice list is closed to further changes; the unit was already
  // decided; the kind word of the unit the matcher found; the choices kept
  // aside (the retained list); the two position words of the span the
  // matcher located last.
  std::uint8_t closed = 0;
  std::uint8_t unitDone = 0;
  std::int32_t kindWord = 0;
  std::vector<StreetChoice> retainedChoices;
  std::array<std::int32_t, 2> lastLocatedSpan{};
  // What the candidate comparison noted: a hint record was taken and where
  // its word lies, the end of the choice number, a number joined from two
  // words, and a room step taken.
  std::uint8_t hintRecordFlag = 0;
  std::int32_t hintRecordPosition = 0;
  std::int32_t choiceNumberEnd = 0;
  std::uint8_t joinedNumberFlag = 0;
  std::uint8_t roomStepFlag = 0;
  // Splits the number of the text-range matching at its first separator
  // (class 0, 6 or 13), as AddHouseNumberChoice splits a token: a Puerto
  // Rico number opening with a compass letter loses it and the separators
  // after it; otherwise, while the list is empty, the part after the
  // separator becomes a choice (an added choice, dropped after a failed
  // pass) and the number keeps its part before it.
  void AddNumberSplitChoices(StreetSearchInput& input);

 private:
  // Steps of LocateDesignatorSpan: the designator of a line whose street
  // word is its last word, and the designator after a word without lexicon
  // entries (null when the span state was dropped). Both give the word the
  // street word is taken from.
  const WordAlternative& LocateDesignatorInLine(const WordAlternative& word, int wordCount);
  const WordAlternative* LocateDesignatorAfterBareWord(const WordAlternative& word, int wordCount);
  void LocateStreetWordAfter(const WordAlternative& word);
};
