#include "lookup/bfbuf.h"

#include <cstring>

// The buffer's own construction and reset, the match record's, and the
// per-lookup resets of the buffer's parts.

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

void ControlWalkFields::ClearControlWalk() {
  po_box_line = -1;
  kind_flag_a = kind_flag_b = addon_settled = 0;
  street_line = -1;
  retry_zip = zip_move_number = po_box_first = 0;
  best = kNoBest;
  kind_state = -1;
  zip_moved = retried = 0;
  forced_format = -1;
  line_flag = 0;
  finance_number = 0;
  route_block = RouteResultBlock{};
  route_retry = 0;
  noPoBoxFlag = 0;
  military = 0;
  status_word = 0;
  flag_word = 0;
  lineResult = 0;
  secondTermcode = 0;
}

void StreetMatchFields::ClearStreetMatch() {
  span_state = StreetSpanCopy();
  result_code = -1;
  address_line = -1;
  highrise_without_unit = 0;
  signPositions.fill(0);
  candidate_city_count = 0;
  resolved_zip_count = 0;
  stop_byte = 0;
  alternate_flag = 0;
  alternate_zip_known = 0;
  restart = 0;
  second_list_count = 0;
  list_result = 0;
  alternate_zip_code = 0;
  match_level = 0;
  match_count = 0;
}

void BFBUF::ClearRecordTypeWords() {
  match.record_type_code = 0;
  match.words2[0] = match.words2[1] = 0;
  // The word OnFileFlag refers to; words 2 and 3 keep their values.
  match.words2[4] = 0;
}

BFBUF::BFBUF() {
  // Zeroing first ends the tag, since the copy below brings five letters and no terminator.
  std::memset(tag, 0, sizeof tag);
  std::memcpy(tag, "BFBUF", 5);
  Clear();
}

void BFBUF::Clear() {
  ClearControlWalk();
  ClearZipLists();
  match.Reset();
  ClearStreetMatch();
  street_result = StreetResultBlock{};
  ClearMatchFinishing();
}
