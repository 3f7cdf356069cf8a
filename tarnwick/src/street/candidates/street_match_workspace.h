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

#include <cstdint>

#include "street/candidates/street_candidate_tables.h"
#include "street/candidates/street_line_fields.h"
#include "street/candidates/street_match_evaluation_fields.h"
#include "street/candidates/street_match_outcome_fields.h"
#include "street/candidates/street_name_search_fields.h"
#include "street/candidates/street_record_match_marks.h"

class AFBUF;
class BFBUF;
class ZIP5;
class BinaryMatchWorkspace;
class InputTextTable;
class StreetCandidateMatcher;
struct LexiconEntryList;
struct WordAlternative;
struct WordGroup;

// Result codes of the line set-up.
inline constexpr std::int32_t kLineBadStart = 101;
inline constexpr std::int32_t kLineRepeatedSingleWord = 111;
inline constexpr std::int32_t kLineRepeatedUnqualified = 112;
inline constexpr std::int32_t kLineMostlyOnes = 129;

// The workspace is built of parts, one per group of fields (each part's
// header says which steps leave them); the functions below work across
// them.
struct StreetMatchWorkspace : public StreetLineFields,
                              public StreetCandidateTables,
                              public StreetNameSearchFields,
                              public StreetMatchEvaluationFields,
                              public StreetRecordMatchMarks,
                              public StreetMatchOutcomeFields {
  static constexpr int kLastStartPosition = 1199;

  StreetMatchWorkspace() = default;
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
  // Consulted for each accepted record; answers no.
  bool OverrideHook() const { return false; }
  // Points the name query at a fresh candidate list over the name search's
  // match records and the ZIP Codes in nameZips.
  void AimNameSearch();
  // The anchors of the outcome fields and the designator span flag back to
  // none (street_match_anchors.cpp).
  void ResetMatchAnchors();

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

 private:
  std::int32_t CheckRepeatedLine(const WordGroup& g, const BFBUF& bfbuf) const;
  bool IsMostlyOnes(const InputTextTable& table, const WordGroup& g) const;
  void ClearLineFields();
};
