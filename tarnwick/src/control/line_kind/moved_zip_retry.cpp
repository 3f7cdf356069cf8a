// The street retry in a moved ZIP Code: prepared from the result's ZIP
// Code (the one a move record gave), or, when it fails, the ZIP Code put
// back as a ZIP-Code-only answer (a match in the moved ZIP Code is kept
// by RestoreResultWithCandidate).
#include <algorithm>
#include <cstdint>

#include "control/line_kind/second_control_step.h"
#include "lookup/afbuf.h"
#include "lookup/bfbuf.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_result.h"
#include "lookup/zip5.h"

namespace {
constexpr std::int32_t kMzrNoMatchTermcode = 50;
}  // namespace

std::int32_t SecondControlStep::PrepareMovedZipRetry() {
  BFBUF& b = Bfbuf();
  b.zip_moved = 1;
  b.kind_flag_a = 1;
  b.retry_zip = in_.lookup.currentResult != nullptr ? in_.lookup.currentResult->assignedCodes.zip : 0;
  b.match.Reset();
  // The street step searches the match's ZIP Code when it is handed no ZIP
  // list: the retry searches the ZIP Code it was prepared for.
  b.match.zip = b.retry_zip;
  const InputTextTable& table = TextTable();
  const std::int32_t start = Afbuf().street_start;
  const int line = b.street_line;
  if (line < 0 || line >= table.groupCount || line >= kMaxWordGroups) return start;
  return std::max<std::int32_t>(table.GroupStart(line), start);
}

void SecondControlStep::RestoreMovedZip(std::int32_t zip) {
  // A failed retry answers the ZIP Code alone.
  SetZipOnlyResult(zip);
  LookupResult& result = *in_.lookup.currentResult;
  result.deliveryPointCheck = -1;
  result.terminationCode = kMzrNoMatchTermcode;
}
