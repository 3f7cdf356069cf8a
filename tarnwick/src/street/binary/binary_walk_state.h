#pragma once
// What the binary street match's walk works in: the best-effort, best
// graded, leading and working candidates, the working detail and a blank
// one, and the marks of the records examined in a pass. The engine keeps
// one and each walk takes it back to the state of a new one, so that no
// walk builds candidates or grows lists of its own.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "street/assignment/street_record_detail.h"
#include "street/binary/street_record_candidate.h"

struct BinaryWalkState {
  // The most records one pass walks.
  static constexpr std::int32_t kMostWalkedRecords = 1264;

  BinaryWalkState() : examinedMark(static_cast<std::size_t>(kMostWalkedRecords), 0) {
    blankDetail.Reset();
    examined.reserve(static_cast<std::size_t>(kMostWalkedRecords));
  }
  BinaryWalkState(const BinaryWalkState&) = delete;
  BinaryWalkState& operator=(const BinaryWalkState&) = delete;

  // Back to the state of a new one; the blank detail is never written.
  void StartWalk() {
    bestEffort.ResetAsNew();
    bestGraded.ResetAsNew();
    leading.ResetAsNew();
    working.ResetAsNew();
    workingDetail.ResetAsNew();
    for (const std::int32_t n : examined) examinedMark[static_cast<std::size_t>(n)] = 0;
    examined.clear();
    listedZipText.clear();
  }

  StreetRecordCandidate bestEffort;
  StreetRecordCandidate bestGraded;
  StreetRecordCandidate leading;
  StreetRecordCandidate working;
  StreetRecordDetail workingDetail;
  StreetRecordDetail blankDetail;
  // The records examined in a pass (by record number), in order and
  // marked: every marked record is listed.
  std::vector<std::int32_t> examined;
  std::vector<std::uint8_t> examinedMark;
  std::string listedZipText;
};
