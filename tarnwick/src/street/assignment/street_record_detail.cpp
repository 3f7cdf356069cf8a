#include "street/assignment/street_record_detail.h"

#include <cstdint>

namespace {

// The plain members of a new detail, written over a detail's in one block.
constexpr StreetRecordDetailFields kNewDetailFields{};

}  // namespace

// The plain members as one block, the rest member by member, so that no
// whole detail is built and copied for each record: the texts and lists
// keep their room.
void StreetRecordDetail::Reset() {
  const std::int32_t keptFinalRemainderScore = finalRemainderScore;
  const std::uint8_t keptDirectAddOn = directAddOn;
  static_cast<StreetRecordDetailFields&>(*this) = kNewDetailFields;
  finalRemainderScore = keptFinalRemainderScore;
  directAddOn = keptDirectAddOn;
  topFlags = 0xFF;
  ClearTextsAndLists();
  candidate.Reset();
}

// Reset leaves out only topFlags, finalRemainderScore, directAddOn and the
// candidate from a new detail's state: here they are a new detail's too.
void StreetRecordDetail::ResetAsNew() {
  static_cast<StreetRecordDetailFields&>(*this) = kNewDetailFields;
  ClearTextsAndLists();
  candidate.ResetAsNew();
}

void StreetRecordDetail::ClearTextsAndLists() {
  numberedTexts.clear();
  lowText.clear();
  highText.clear();
  remainderText.clear();
  reading.Reset();
  addOnAlternatives.clear();
  numberText.clear();
  secondNumberText.clear();
  unitString.clear();
  alternateUnit.clear();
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
  reading = choice;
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
