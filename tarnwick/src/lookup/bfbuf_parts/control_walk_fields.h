#pragma once
// What the second control step and the line-kind stage leave of the control
// walk: the PO Box and street lines, the kind of data the searched ZIP Code
// has, the ZIP Code moves and retries, the best format candidate, the
// line's flags, the finance number, the rural-route and military outcomes
// and the line step's result.

#include <array>
#include <cstdint>

#include "control/route_matching.h"

using IntQuad = std::array<std::int32_t, 4>;

struct ControlWalkFields {
  static constexpr IntQuad kNoBest = {0, 0, -1, 0};

  // Every field to its per-lookup value.
  void ClearControlWalk();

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
  std::int32_t kind_state = -1;
  std::uint8_t zip_moved = 0;
  std::uint8_t retried = 0;
  std::int32_t forced_format = -1;
  // The city came from another state of the SCF (the result's line-match
  // flag after the pass).
  std::uint8_t line_flag = 0;
  std::int32_t finance_number = 0;
  // The outcome of the rural-route line, and whether a failed route line
  // is to be tried again with the input's alternate ZIP Code.
  RouteResultBlock route_block;
  std::uint8_t route_retry = 0;
  // The line beside a settled ZIP Code is no PO Box line: the PO Box step
  // answers 72.
  std::uint8_t noPoBoxFlag = 0;
  // The result block of a military line: set when it stored a result; the
  // status word and the flag word (the binary street match's count of
  // ranges that gave the add-on).
  std::int32_t military = 0;
  std::int32_t status_word = 0;
  std::int32_t flag_word = 0;
  // The line step's result code (18 and above: the line was taken) and the
  // termination code a second match attempt ended with (0 none); the
  // LACSLink step reads both.
  std::int32_t lineResult = 0;
  std::int32_t secondTermcode = 0;
};
