#pragma once
// The engine's result-side buffer of one lookup: the kind and score of the
// best match so far, the ZIP lists the PO Box, rural-route and street steps
// walk, the current match with the decoded street record behind it, and the
// street-name span state of the running pass.

#include <array>
#include <cstdint>

#include "engine/packed_code.h"
#include "engine/route_matching.h"
#include "engine/street_record_candidate.h"
#include "engine/street_span_state.h"
#include "engine/zip_index_list.h"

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
  std::int32_t kind_flag_a = 0;
  std::int32_t kind_flag_b = 0;
  std::int32_t addon_settled = 0;
  std::int32_t street_line = -1;
  std::int32_t retry_zip = 0;
  std::int32_t zip_move_number = 0;
  std::int32_t po_box_first = 0;
  IntQuad best = kNoBest;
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
  // Switches the text-range assignment reads when two ranges give add-ons:
  // conflicting add-ons are listed, and a held 9998 gives way to another.
  std::int32_t conflictListing = 0;
  std::int32_t keep9998Switch = 0;
  // The outcome of the rural-route line, and whether a failed route line
  // is to be tried again with the input's alternate ZIP Code.
  RouteResultBlock route_block;
  std::uint8_t route_retry = 0;
  // The chosen street candidate (match) was used for the result: the
  // marks, the result's ZIP Code then, and the candidate's word group.
  std::uint8_t candidateUsed = 0;
  std::int32_t candidateTaken = 0;
  std::int32_t candidateZip = 0;
  std::int32_t candidateWordGroup = 0;
  // The line beside a settled ZIP Code is no PO Box line: the PO Box step
  // answers 72.
  std::uint8_t noPoBoxFlag = 0;
  // The class of the line the control step chose (2 PO Box, 3 rural route;
  // 0 a street line) and its number (-1 none).
  std::int32_t lineClass = 0;
  std::int32_t lineNumber = -1;
};
