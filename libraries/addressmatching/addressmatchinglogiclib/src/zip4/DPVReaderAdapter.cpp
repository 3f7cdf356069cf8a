/*
 * Stands between the DPV query and the data file reader: LookupDPV turns the query into the
 * reader's input, runs the lookup and unpacks the found record into the result block. The two
 * static conversions do all the field mapping, so a new field has to be added there.
 */
#include "datafiles/DPVFile.h"
#include "matchinglogic/DPVConfirmation.h"

namespace AddressMatching::MatchingLogic {

DataFiles::DPVLookupInput CDPVReaderAdapter::ToLookupInput(const CDPVQuery& query) {
  DataFiles::DPVLookupInput in;
  in.zip = query.zip;
  in.addon = query.addOn;
  in.primary = query.primary;
  in.secondary = query.unitNumber;
  in.designator = query.unitDesignator;
  in.pmb = query.pmbNumber;
  in.recordType = query.recordLetter;
  in.matched = query.hasCarrierRoute;
  in.uniqueZip = query.uniqueZip;
  in.military = query.military;
  in.phantomRoute = query.addOnSuppressed;
  in.allowTrailingAlpha = true;
  return in;
}

void CDPVReaderAdapter::ToResultBlock(const DataFiles::DPVLookupResult& found, CDPVResultBlock& result) {
  // The reset comes first so that a block used for an earlier lookup keeps none of its old values.
  result = CDPVResultBlock();
  result.confirmation = found.confirmation;
  result.enhancedIndicator = found.secondIndicator;
  result.indicators1to6[0] = found.cmra;
  // The reader's twelve flags are one flat run, cut here in order: 0 to 4 go behind the cmra
  // value, 5 to 8 to the dsf2 indicators and 9 to 11 to the next group. Moving one bound shifts
  // the meaning of the flags after it.
  for (std::size_t i = 0; i < 5; ++i) result.indicators1to6[i + 1] = found.flags[i];
  for (std::size_t i = 0; i < 4; ++i) result.dsf2Indicators[i] = found.flags[5 + i];
  for (std::size_t i = 0; i < 3; ++i) result.indicators7to10[i] = found.flags[9 + i];
  // The record carries no no-stat bit of its own; its no-stat reason says
  // it: a record read with a reason is a no-stat point.
  if (found.cmra != ' ') result.indicators7to10[3] = found.code != 0 ? 'Y' : 'N';
  result.nonDeliveryDays = found.extraCode;
  result.noStatReason = found.code;
  result.dsf2Value = static_cast<std::int16_t>(found.count);
  result.dsf2Number = static_cast<std::int32_t>(found.value);
  result.footnotes = found.footnotes;
  result.spare = found.listFlag;
}

void CDPVReaderAdapter::LookupDPV(const CMatchingInput& /*input*/, const CDPVQuery& query, CDPVResultBlock& result) {
  DataFiles::DPVLookupResult found;
  reader_.Lookup(ToLookupInput(query), found);
  ToResultBlock(found, result);
}

}  // namespace AddressMatching::MatchingLogic
