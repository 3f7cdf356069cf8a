#pragma once
// The record of one inquiry: the mailpiece's input lines and the result of
// its lookup.

#include <array>
#include <cstdint>

#include "lookup/input_lines.h"
#include "lookup/lookup_result.h"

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
  // The PO Box answer: the box number text (at most 10 characters), the
  // matched record's low and high range texts (the low one for both
  // without a high one), the name "PO BOX" and the box's word group;
  // answers the word group.
  std::int32_t StorePoBoxOutput(const char* box, const std::uint8_t* low, const std::uint8_t* high,
                                std::int32_t wordGroup);

  InputLines lines;
  LookupResult result;
  // What the inquiry keeps beside the result: the city and state part was
  // copied from the interface's previous lookup; the response stack comes
  // from the directory's expanded range list; the result ZIP delivers to
  // PO Boxes only; and the count word and flag the inquiry reports in its
  // block's flag bytes.
  std::uint8_t lastLineReused = 0;
  std::uint8_t listFromDirectory = 0;
  std::uint8_t poBoxOnly = 0;
  std::int32_t countWord = 0;
  std::uint8_t secondFlag = 0;
  std::uint8_t repeatFlag = 0;
  // The re-check pair: when both are set, the street step of the second
  // control step first re-verifies the street entry the engine chose in
  // its first pass.
  std::array<std::uint8_t, 2> recheck{};
};

// StorePoBoxOutput on a result of its own.
std::int32_t StorePoBoxOutputIn(LookupResult& result, const char* box, const std::uint8_t* low, const std::uint8_t* high,
                                std::int32_t wordGroup);

}  // namespace vqm
