#pragma once
// What the street-name search stages leave in the street-match workspace:
// the street-name start selection's marks, the designator word the matcher
// located, the match slots of the street-name end, the name search's
// request, the evaluation's current match and skip list, and the match an
// earlier pass over the same line left for the evaluation to take again.

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "database/access/directory_search_step.h"
#include "street/binary/street_record_candidate.h"
#include "street/candidates/street_match_records.h"
#include "street/candidates/street_match_slots.h"

struct StreetNameSearchFields {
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
};
