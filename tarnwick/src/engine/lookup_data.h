#pragma once
// The record of one inquiry: the mailpiece's input lines and the result of
// its lookup.

#include <cstdint>

#include "engine/input_lines.h"
#include "engine/lookup_result.h"

namespace vqm {

class LookupData {
 public:
  LookupData() = default;
  explicit LookupData(const LookupOptions& options) : result(options) {}

  // Sets the result's punctuation, double-blank and two-pound-sign flags
  // from the input line the match was made on (none for line 0).
  void ScanLinePunctuation();
  // Counts the lookup by its ZIP, add-on and delivery point.
  void ReportSortStatistics() const;
  // With a ZIP, counts the lookup by its unique-ZIP and foreign indicators,
  // add-on and record type, and answers the count's answer; 0 without one.
  int ReportLookupStatistics() const;

  InputLines lines;
  LookupResult result;
  std::uint8_t repeatFlag = 0;
};

}  // namespace vqm
