// The parts of a lookup result a new match starts from, and its five
// shared header lists.
#include <memory>

#include "lookup/lookup_result.h"
#include "result/addons/dpv_detail_record.h"
#include "street/binary/header_info.h"

// Clears what belongs to one record match so that the next does not inherit it, while the assigned
// ZIP stays. A new match empties the first header list, whereas ResetSharedLists empties each one
// present along with the DPV data. ReleaseSharedLists leaves null pointers behind, which both
// resets check for.
void LookupResult::ResetMatchPart() {
  assignedCodes.zip4 = 0;
  assignedCodes.deliveryPoint = -1;
  assignedCodes.Normalize();
  hasDeliveryPoint = 0;
  deliveryPointCheck = -1;
  recordTypeCode = 0;
  dpv.primaryNumber = DpvDetailRecord::Blanks<10>();
  dpv.unitDesignator = DpvDetailRecord::Blanks<5>();
  dpv.unitNumber = DpvDetailRecord::Blanks<10>();
  dpv.zip4Text = DpvDetailRecord::Blanks<9>();
  dpv.carrierRouteCode = DpvDetailRecord::Blanks<4>();
  lacsStatusText.fill('\0');
  lacsIndicatorText.fill('\0');
  if (headers[0] != nullptr) headers[0]->Clear();
}

void LookupResult::ReleaseSharedLists() {
  for (std::shared_ptr<vqm::HeaderInfo>& header : headers) header.reset();
}

void LookupResult::ResetSharedLists() {
  for (std::shared_ptr<vqm::HeaderInfo>& header : headers) {
    // Clears the shared object itself, so other holders of the pointer see it emptied too.
    if (header != nullptr) header->Clear();
  }
  dpv.Clear();
  dpvFootnoteFlags.fill(0);
  dpvStepFlag = 0;
}
