#pragma once
// What the street matching leaves in the street-match workspace for the
// steps after it: the street a lookup arrives with, where the matching
// found the parts of the address line (the anchors the candidate stage
// records for the entry it stores), the selected candidate, the best
// record kept over the lookup, the parse marks, the running pair values,
// and the entries the street step ranked first and stored.

#include <array>
#include <cstdint>

#include "street/binary/street_record_candidate.h"
#include "street/candidates/selected_street_candidate.h"
#include "street/candidates/street_match_records.h"

struct StreetMatchOutcomeFields {
  // The street a lookup arrives with (the street step matches its house
  // number alone).
  StreetNameCandidate preset;
  // Where the street matching found the parts of the address line
  // (positions of the input text table and word indexes; 0 none): the
  // first suffix and directional candidates, the postdirectional word, the
  // number after the unit designator, the number after the level
  // designator, the secondary number the matched record implies, an
  // alternate unit designator position, and the street start recorded by
  // the ZIP-line path. The line the matcher worked on is the workspace's
  // wordGroup, the primary-number words are its routeStarts, the unit
  // designator (or number-sign) word and the level designator word are the
  // span state's designator and level members.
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
  // The processing of accepted candidates: the best record kept over the
  // lookup, against which a candidate's record must rank.
  StreetRecordCandidate keptBest;
  // What the street matching leaves for the parsed input besides the
  // anchors above: the number of words of the street line to look at;
  // whether the postdirectional was kept; the current matched street
  // record (its suffix code, directional code and suffix flag; its kind is
  // selected.candidateRecordKind). The street step's outcome is the
  // workspace's stepResult (108 the rebuild), the street-name candidates
  // are its entryCount and the chosen one's word is chosen.word. The
  // highest position of the matched unit number is
  // selected.unitMatch.unitNumberEnd.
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
  // The street step's entries, counted from 1 (0 none): the one that
  // ranked first, and the one whose result was stored.
  std::int32_t firstRankedCandidate = 0;
  std::int32_t storedCandidate = 0;
};
