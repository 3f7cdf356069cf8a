#pragma once
// The engine's result-side buffer of one lookup: the kind and score of the
// best match so far, the ZIP lists the PO Box, rural-route and street steps
// walk, the current match with the decoded street record behind it, and the
// street-name span state of the running pass. Besides the current match
// and the street result beside it, its fields stand in parts, by the stage
// that writes them (bfbuf_parts/).

#include <array>
#include <cstdint>

#include "database/access/packed_code.h"
#include "lookup/bfbuf_parts/control_walk_fields.h"
#include "lookup/bfbuf_parts/match_finishing_fields.h"
#include "lookup/bfbuf_parts/street_match_fields.h"
#include "lookup/bfbuf_parts/zip_walk_lists.h"
#include "street/binary/street_record_candidate.h"

// The current match.
struct MatchRecord {
  MatchRecord() { code.Init(nullptr, 0); }
  // Numbers to their start values; words, code2 and the code text are kept,
  // the street record candidate is Reset.
  void Reset();

  std::int32_t zip = 0;
  std::int32_t addon = 0;
  std::int32_t delivery_point = -1;
  std::int32_t termcode = 0;
  std::array<std::int32_t, 3> words{};
  std::int32_t code2 = 0;
  std::int32_t record_type_code = 0;
  std::array<std::int32_t, 5> words2{};
  StreetRecordCandidate candidate;
  std::int32_t found_flag = 0;
  std::int32_t count_a = 0;
  std::int32_t count_b = 0;
  std::int32_t city_first = -1;
  std::int32_t city_second = -1;
  PackedCode code;
  std::int32_t last_word = 0;
};

// What a stored street result leaves besides the match record: the
// entry's second status word, its copies of the candidate's match flags
// and low range word, the record's ZIP text with its trailing byte, the
// two hit values, and the hit's first and second score, record value and
// flag word.
struct StreetResultBlock {
  std::int32_t statusWord = 0;
  std::uint32_t matchFlags = 0;
  std::uint32_t rangeWordLow = 0;
  std::array<char, 8> routeText{};
  std::uint32_t hitValueA = 0;
  std::uint32_t hitValueB = 0;
  std::int32_t hitScore = 0;
  std::int32_t hitSecondScore = 0;
  std::int32_t hitRecord = 0;
  std::int32_t hitFlags = 0;
};

class BFBUF : public ControlWalkFields, public ZipWalkLists, public StreetMatchFields, public MatchFinishingFields {
 public:
  // The members built, then the values of Clear and the tag.
  BFBUF();
  BFBUF(const BFBUF&) = delete;
  BFBUF& operator=(const BFBUF&) = delete;

  // The per-lookup values without rebuilding; the tag stays.
  void Clear();

  char tag[12] = {};
  MatchRecord match;
  // The street result beside the match record (whose ZIP Code, add-on,
  // delivery point and street-record candidate the street step sets).
  StreetResultBlock street_result;
  // The record type of the match cleared before a pass: the match's record
  // type code word, its two companion words (the first two further words)
  // and its on-file flag (the last further word, the copy of the AFBUF's
  // zip_on_file).
  void ClearRecordTypeWords();
  std::int32_t& OnFileFlag() { return match.words2[4]; }
};
