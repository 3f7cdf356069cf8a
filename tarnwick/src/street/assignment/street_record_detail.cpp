#include "street/assignment/street_record_detail.h"

#include <cstdint>

void StreetRecordDetail::Reset() {
  const std::int32_t keptScore = finalRemainderScore;
  const std::uint8_t keptDirect = directAddOn;
  StreetCandidate keptCandidate = std::move(candidate);
  *this = StreetRecordDetail();
  candidate = std::move(keptCandidate);
  candidate.Reset();
  finalRemainderScore = keptScore;
  directAddOn = keptDirect;
  topFlags = 0xFF;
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
