/*
 * Puts the result side of a lookup back to its start values, with BFBUF::Clear resetting the match
 * record through MatchRecord::Reset. ClearRecordTypeWords is the narrow reset that drops only the
 * match's record type and leaves its ZIP Code and add-on.
 */
#include "lookup/bfbuf.h"

#include <cstring>

void MatchRecord::Reset() {
  zip = 0;
  addon = 0;
  delivery_point = -1;
  termcode = 0;
  record_type_code = 0;
  words2.fill(0);
  candidate.Reset();
  found_flag = count_a = count_b = 0;
  city_first = city_second = -1;
  last_word = 0;
}

BFBUF::BFBUF() {
  // Zeroing first ends the tag, since the copy below brings five letters and no terminator.
  std::memset(tag, 0, sizeof tag);
  std::memcpy(tag, "BFBUF", 5);
  Clear();
}

// conflictListing and keep9998Switch are not reset here and carry over between lookups.
void BFBUF::Clear() {
  po_box_line = -1;
  kind_flag_a = kind_flag_b = addon_settled = 0;
  street_line = -1;
  retry_zip = zip_move_number = po_box_first = 0;
  best = kNoBest;
  kind_state = -1;
  zip_moved = retried = 0;
  zip_list_a.Clear();
  zip_list_b.Clear();
  zip_list_c.Clear();
  match.Reset();
  forced_format = -1;
  span_state = StreetSpanCopy();
  result_code = -1;
  line_flag = 0;
  address_line = -1;
  highrise_without_unit = 0;
  finance_number = 0;
  signPositions.fill(0);
  candidate_city_count = 0;
  resolved_zip_count = 0;
  stop_byte = 0;
  alternate_flag = 0;
  route_block = RouteResultBlock{};
  route_retry = 0;
  noPoBoxFlag = 0;
  alternate_zip_known = 0;
  restart = 0;
  second_list_count = 0;
  list_result = 0;
  alternate_zip_code = 0;
  street_result = StreetResultBlock{};
  military = 0;
  status_word = 0;
  flag_word = 0;
  match_level = 0;
  match_count = 0;
  lineResult = 0;
  secondTermcode = 0;
  alternateZips.Clear();
  zip4MatchWord = 0;
  zip4_match_companion = 0;
}

void BFBUF::ClearRecordTypeWords() {
  match.record_type_code = 0;
  match.words2[0] = match.words2[1] = 0;
  // The word OnFileFlag refers to; words 2 and 3 keep their values.
  match.words2[4] = 0;
}
