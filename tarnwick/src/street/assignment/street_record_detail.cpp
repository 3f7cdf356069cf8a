#include "street/assignment/street_record_detail.h"

#include <cstdint>

// Member by member, so that no whole detail is built and copied for each
// record: the texts and lists keep their room.
void StreetRecordDetail::Reset() {
  numberedTexts.clear();
  spareWord = addOn = 0;
  remainderScore = -1;
  readingLength = 0;
  rangeRunCount = unitCount = defaultTaken = defaultFlag = sameAddOnRun = designatorCode = 0;
  topFlags = 0xFF;
  lowText.clear();
  highText.clear();
  spareFlag = 0;
  remainderText.clear();
  defaultAddOn = matchStatus = 0;
  separatorSkipped = directorySeparatorSkipped = 0;
  loosePass = carriedFlag = noAddOn = designatorAgrees = 0;
  reading.Reset();
  addOnValue = secondAddOn = 0;
  readingPreferred = 0;
  candidate.Reset();
  recordFlag = firstByteFlag = readingFlag = 0;
  addOnLow = addOnHigh = 0;
  deliveryPoint = roomDeliveryPoint = -1;
  inputConfirmed = designatorFlag = noRoom = roomKindBits = suffixDone = 0;
  addOnAlternatives.clear();
  alternativesStarted = ambiguous = 0;
  numberText.clear();
  secondNumberText.clear();
  hyphenSkipped = choiceFlag = 0;
  secondWord = -1;
  unitString.clear();
  alternateUnit.clear();
  alternateUnitByte = 0;
  unitLengthWord = unitEndWord = spanWord = 0;
  rangeFlag = 0;
  flagWord = 0;
  lastFlag = roomStepFlag = 0;
}

// Reset leaves out only these from a new detail's state.
void StreetRecordDetail::ResetAsNew() {
  Reset();
  topFlags = 0;
  finalRemainderScore = -1;
  directAddOn = 0;
  candidate = StreetCandidate();
}

namespace {

void AssignDetailMatchFields(StreetRecordDetail& detail, const DetailMatchFields& fields) {
  detail.highText = fields.highText;
  detail.lowText = fields.lowText;
  detail.topFlags = fields.topFlags;
  detail.designatorCode = fields.designatorCode;
  detail.rangeRunCount = fields.rangeRunCount;
  detail.unitCount = fields.unitCount;
  detail.defaultFlag = fields.defaultFlag;
  detail.defaultTaken = fields.defaultTaken;
  detail.sameAddOnRun = fields.sameAddOnRun;
  detail.loosePass = fields.loosePass;
}

// -1 when x sorts first by a flag that orders clear before set, 1 when y
// does, 0 when they agree.
int ClearBeforeSet(bool x, bool y) { return x == y ? 0 : (x ? 1 : -1); }

}  // namespace

void StreetRecordDetail::SetMatchFields(const DetailMatchFields& fields, const StreetChoice& choice,
                                        std::uint8_t preferred, std::uint8_t flag) {
  StreetChoice copy = choice;
  reading = std::move(copy);
  AssignDetailMatchFields(*this, fields);
  readingPreferred = preferred;
  readingFlag = flag;
}

void StreetRecordDetail::SetStreetMatchFields(const DetailMatchFields& fields) {
  AssignDetailMatchFields(*this, fields);
}

bool StreetRecordDetail::SortsBefore(const StreetRecordDetail& other) const {
  for (const int rule : {ClearBeforeSet(defaultAddOn != 0, other.defaultAddOn != 0),
                         ClearBeforeSet(matchStatus != 0, other.matchStatus != 0),
                         ClearBeforeSet(separatorSkipped != 0, other.separatorSkipped != 0),
                         -ClearBeforeSet(readingPreferred != 0, other.readingPreferred != 0)}) {
    if (rule != 0) return rule < 0;
  }
  return loosePass == 0 && other.loosePass != 0;
}
