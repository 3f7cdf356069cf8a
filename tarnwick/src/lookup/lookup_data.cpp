/*
 * Sets the punctuation flags from the matched input line and passes the result's codes to the two
 * statistics counters. Both parts read what the lookup stored in the result, so they belong after
 * it.
 */
#include "lookup/lookup_data.h"

#include <algorithm>
#include <string>

#include "lookup/lookup_statistics.h"

namespace vqm {

void LookupData::ScanLinePunctuation() {
  result.hasPunctuation = 0;
  result.hasDoubleBlank = 0;
  result.hasTwoPoundSigns = 0;
  // The flags are cleared before this return, so a result without a line keeps none from an
  // earlier scan.
  if (result.chosenLineIndex == 0) return;
  const std::string line = lines.LineText(result.chosenLineIndex);
  result.hasPunctuation = line.find_first_of(".,") != std::string::npos ? 1 : 0;
  result.hasDoubleBlank = line.find("  ") != std::string::npos ? 1 : 0;
  // Exactly two signs count, side by side or apart; three leave the flag at 0.
  result.hasTwoPoundSigns = std::count(line.begin(), line.end(), '#') == 2 ? 1 : 0;
}

void LookupData::ReportSortStatistics() const {
  const ZipCodeTriple& codes = result.assignedCodes;
  TotalSortStatisticsSubject().Count(codes.zip, codes.zip4, codes.deliveryPoint, true);
}

int LookupData::ReportLookupStatistics() const {
  const ZipCodeTriple& codes = result.assignedCodes;
  if (codes.zip == 0) return 0;
  return DetailedLookupStatisticsSubject().Count(result.uniqueZip != 0, codes.zip4 > 0,
                                                 result.ForeignDestination() != 0, result.recordTypeCode & 0x3F);
}

}  // namespace vqm
