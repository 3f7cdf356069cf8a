/*
 * Prepares the matching work area at three depths: Clear for the areas kept between steps, Reset
 * for the pass and its candidates, and Start or Restart for one more pass over the same data. They
 * overlap without containing one another, so a new field has to be added to each one that should
 * cover it. SetStatus ends an attempt by dropping the chosen candidate's assignment.
 */
#include "street/binary/binary_match_workspace.h"

#include <algorithm>

BinaryMatchWorkspace::BinaryMatchWorkspace() {
  code1.Init(nullptr, 0);
  Clear();
}

void BinaryMatchWorkspace::Clear() {
  headWord = 0;
  pass = 0;
  headArea.fill(0);
  designatorCode = designatorPosition = 0;
  secondDesignatorCode = secondDesignatorPosition = 0;
  boxNumberPosition = routeNumberPosition = boxNumberLength = 0;
  std::fill_n(tailArea.begin(), kClearedTail, std::uint8_t{0});
  vqm::HeaderInfo& range = candidates[kStartCandidate].primaryRange;
  range.firstByte = range.lowNibble2 = range.lowNibble3 = 0;
  pointerList.clear();
  code1.Init(nullptr, 0);
  clearedWord = 0;
}

void BinaryMatchWorkspace::Reset() {
  pass = 0;
  StreetRecordCandidate& third = candidates[kStartCandidate];
  third.detail.readingLength = 0;
  third.recordKey = 0;
  third.extraNumber = 0;
  third.locator = 0;
  // Here -1 marks the number as unset, while Clear zeroes only the key bytes of this range.
  third.primaryRange.number = -1;
  designatorCodeByte = 0;
  resetWord = 0;
  currentRecord = CurrentRecord{};
  unitWordPosition = -1;
  candidates[0].Reset();
  ClearFirmMode();
}

void BinaryPassFields::StartCandidate() {
  // Leaves extraNumber and the primary range alone, unlike Reset, so they carry over from pass to
  // pass.
  StreetRecordCandidate& third = candidates[kStartCandidate];
  third.detail.readingLength = 0;
  third.detail.finalRemainderScore = -1;
  third.locator = 0;
  third.recordKey = 0;
  passMark = 0;
}

std::int32_t BinaryPassFields::Start(std::int32_t passNumber) {
  pass = passNumber;
  StartCandidate();
  return pass;
}

std::int32_t BinaryPassFields::Restart() {
  // Keeps the pass number: after Start(2), Restart returns 2 again.
  StartCandidate();
  return pass;
}

std::int32_t BinaryPassFields::SetStatus(std::int32_t code) {
  status = code;
  // The assignment is wiped whatever the code is, so results must be stored after this call, not
  // before it.
  StreetRecordCandidate& chosen = ChosenCandidate();
  chosen.detail.addOn = 0;
  chosen.detail.deliveryPoint = -1;
  chosen.assignmentResult = 0;
  walkActive = 0;
  return status;
}
