#pragma once
// The engine's result-side buffer of one lookup: the kind and score of the
// best match so far, the ZIP lists the PO Box, rural-route and street steps
// walk, the current match with the decoded street record behind it, and the
// street-name span state of the running pass.

#include <array>
#include <cstdint>

#include "control/route_matching.h"
#include "database/access/packed_code.h"
#include "database/access/zip_index_list.h"
#include "street/binary/street_record_candidate.h"
#include "street/candidates/street_span_state.h"

using IntQuad = std::array<std::int32_t, 4>;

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

class BFBUF {
 public:
  static constexpr IntQuad kNoBest = {0, 0, -1, 0};

  // The members built, then the values of Clear and the tag.
  BFBUF();
  BFBUF(const BFBUF&) = delete;
  BFBUF& operator=(const BFBUF&) = delete;

  // The per-lookup values without rebuilding; the tag stays.
  void Clear();

  char tag[12] = {};
  std::int32_t po_box_line = -1;
  // 1 when the ZIP Code searched has data of the kind being tried: the
  // street step's status of its search ZIP Code (it searches that ZIP Code
  // only then, and sets it when it moves to a moved-to ZIP Code).
  std::int32_t kind_flag_a = 0;
  std::int32_t kind_flag_b = 0;
  std::int32_t addon_settled = 0;
  std::int32_t street_line = -1;
  std::int32_t retry_zip = 0;
  std::int32_t zip_move_number = 0;
  std::int32_t po_box_first = 0;
  // The best format candidate of the control step: its format (the class
  // of the line: 0 street, 2 PO Box, 3 rural route, ...), score and line
  // (-1 none).
  IntQuad best = kNoBest;
  std::int32_t BestLineFormat() const { return best[0]; }
  std::int32_t BestLine() const { return best[2]; }
  ZipIndexList zip_list_a;
  ZipIndexList zip_list_b;
  ZipIndexList zip_list_c;
  std::int32_t kind_state = -1;
  std::uint8_t zip_moved = 0;
  std::uint8_t retried = 0;
  MatchRecord match;
  std::int32_t forced_format = -1;
  StreetSpanCopy span_state;
  std::int32_t result_code = -1;
  // The city came from another state of the SCF (the result's line-match
  // flag after the pass).
  std::uint8_t line_flag = 0;
  // The line of the matched address, and a highrise answered without a
  // unit.
  std::int32_t address_line = -1;
  std::uint8_t highrise_without_unit = 0;
  std::int32_t finance_number = 0;
  // The number-sign positions the street pass found, before they are
  // copied into the matcher's record.
  std::array<std::int32_t, 20> signPositions{};
  // The cities the last line may name, the ZIP Codes resolved for it, and
  // the byte that keeps street candidates to the input's ZIP Code.
  std::int32_t candidate_city_count = 0;
  std::int32_t resolved_zip_count = 0;
  std::uint8_t stop_byte = 0;
  // Set while the line is matched with the input's alternate ZIP Code.
  std::uint8_t alternate_flag = 0;
  // Switches the text-range assignment reads when two ranges give add-ons:
  // conflicting add-ons are listed, and a held 9998 gives way to another.
  std::int32_t conflictListing = 0;
  std::int32_t keep9998Switch = 0;
  // The outcome of the rural-route line, and whether a failed route line
  // is to be tried again with the input's alternate ZIP Code.
  RouteResultBlock route_block;
  std::uint8_t route_retry = 0;
  // The line beside a settled ZIP Code is no PO Box line: the PO Box step
  // answers 72.
  std::uint8_t noPoBoxFlag = 0;
  // The street step's search state (the status of the search ZIP Code is
  // kind_flag_a): whether an alternate ZIP Code is known, the restart byte,
  // the count word of the second ZIP list, the code copied from the first
  // entry after a list pass and the alternate-ZIP code (104 when the
  // street exists only in another ZIP Code).
  std::uint8_t alternate_zip_known = 0;
  std::uint8_t restart = 0;
  std::int32_t second_list_count = 0;
  std::int32_t list_result = 0;
  std::int32_t alternate_zip_code = 0;
  // The street result beside the match record (whose ZIP Code, add-on,
  // delivery point and street-record candidate the street step sets).
  StreetResultBlock street_result;
  // The result block of a military line: set when it stored a result; the
  // status word and the flag word (the binary street match's count of
  // ranges that gave the add-on).
  std::int32_t military = 0;
  std::int32_t status_word = 0;
  std::int32_t flag_word = 0;
  // The match level of the best street match so far and the number of
  // matches at it: a level of 2 or more with a match makes a PO Box line
  // beside an input ZIP Code be refused.
  std::int32_t match_level = 0;
  std::int32_t match_count = 0;
  // The line step's result code (18 and above: the line was taken) and the
  // termination code a second match attempt ended with (0 none); the
  // LACSLink step reads both.
  std::int32_t lineResult = 0;
  std::int32_t secondTermcode = 0;
  // The record type of the match cleared before a pass: the match's record
  // type code word, its two companion words (the first two further words)
  // and its on-file flag (the last further word, the copy of the AFBUF's
  // zip_on_file).
  void ClearRecordTypeWords();
  std::int32_t& OnFileFlag() { return match.words2[4]; }
  // The alternate ZIP Codes of the match, and the ZIP+4 match word (0:
  // the add-on was not matched from a ZIP+4 record).
  ZipIndexList alternateZips;
  std::int32_t zip4MatchWord = 0;
  // What the lookup pipeline reads and clears beside the match record: the
  // companion of the ZIP+4 match word.
  std::int32_t zip4_match_companion = 0;
};
