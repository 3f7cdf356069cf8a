#pragma once
// The binary street match of one street name of one ZIP Code: the walk
// over the name's street records (positioned and counted by the street
// profile scan) in rounds of passes, each record graded against the
// input's suffix and directionals, the well graded records handed to the
// ZIP+4 assignment, the records that obtained a ZIP+4 code kept in the
// engine's candidate pool, and one of them chosen at the end. The walk
// runs in the constructor, timed as "ProcessStreetBinary"; its status is
// left in the binary-match workspace (status and result code).
//
// Statuses: 0 a candidate was chosen (the workspace's chosen candidate);
// 104 none kept; 105 a level-18 record stands out while several street
// names are weighed; 108 the passes ran out; 123 the house number lies
// outside the street's span; 124 several candidates and no rule picks one
// (the pool header's last word holds their number); -3 the name has no
// records; -5 from the ZIP+4 assignment; -6 time is up (with the engine's
// time-out check the walk ends by throwing MailProcessingTimeoutException).

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "street/assignment/street_record_detail.h"
#include "street/assignment/zip4_assignment.h"
#include "street/binary/binary_match_workspace.h"
#include "street/binary/binary_walk_state.h"
#include "street/binary/street_candidate_pool.h"
#include "street/binary/street_record_candidate.h"
#include "street/binary/street_search_input.h"

class ZIP5;
class AmsDatabase;
class InputTextTable;
struct StreetMatchWorkspace;

// Statuses of the binary street match.
inline constexpr std::int32_t kBinaryNoCandidate = 104;
inline constexpr std::int32_t kBinaryLevel18Stands = 105;
inline constexpr std::int32_t kBinaryPassesExhausted = 108;
inline constexpr std::int32_t kBinaryOutsideSpan = 123;
inline constexpr std::int32_t kBinaryAmbiguous = 124;
inline constexpr std::int32_t kBinaryNoRecords = -3;
inline constexpr std::int32_t kBinaryAssignmentFailed = -5;
inline constexpr std::int32_t kBinaryTimedOut = -6;

// Match levels of a graded record.
inline constexpr std::int32_t kLevelExact = 18;

class ProcessStreetBinary {
 public:
  // The most records of one pass and the most kept candidates.
  static constexpr std::int32_t kMostWalkedRecords = BinaryWalkState::kMostWalkedRecords;
  static constexpr int kRounds = 3;
  static constexpr int kPasses = 6;
  static constexpr int kCursorGroups = 3;

  // The side of the input's one directional in the record tests.
  enum class Side { kPre, kPost };
  // Record codes picked for an input alternative: the record's code on one
  // side, on the other side, and the input's alternative i.
  struct SideCodes {
    std::int32_t record = 0;
    std::int32_t other = 0;
    std::int32_t input = 0;
  };

  // Runs the walk (the workspace's ZIP Code and street-name index, and the
  // pool header of the street profile scan, are set by the caller).
  ProcessStreetBinary(ZIP5& engine, StreetSearchInput& input, BinaryMatchWorkspace& workspace,
                      StreetCandidatePool& pool, AmsDatabase& database);
  // Binds the step without walking, for the parts of the walk called on
  // their own.
  struct BindOnly {};
  ProcessStreetBinary(ZIP5& engine, StreetSearchInput& input, BinaryMatchWorkspace& workspace,
                      StreetCandidatePool& pool, AmsDatabase& database, BindOnly);

  // The walk; the status (above).
  std::int32_t Run();

  // Chooses among the first n pool entries at the end of the walk: 0 when
  // one became the workspace's chosen candidate (or the secondary
  // candidate took the answer), else the status left in the workspace.
  std::int32_t SelectResult(std::int32_t n, const StreetRecordCandidate& bestEffort, bool stop);
  // Sets the entry's directional-conflict flag when its directionals
  // conflict with the input's first ones; whether it set it.
  bool MarkDirectionalConflict(StreetRecordCandidate& entry) const;
  // Pool entry n becomes the workspace's chosen candidate.
  void TakePoolEntry(std::int32_t n);

  // The record tests, one per input kind (bit 0 suffix, bit 1
  // predirectional, bit 2 postdirectional alternatives): they write the
  // match level into the working candidate. A pass the test does not
  // handle sets status 108; in rounds 0 and 1 it sets the stop flag (the
  // passes of the round end), in round 2 it goes through SetStatus and the
  // record stays graded 0. Answer 0, or that status.
  std::int32_t InputKind() const;
  // A record that changes two or more of the suffix and directionals is
  // graded 0 when the street name was matched only near.
  std::int32_t GradeRecord(bool& stop, StreetRecordCandidate& working, int pass, int round,
                           const std::uint8_t* record);
  std::int32_t GradeRecordByKind(bool& stop, StreetRecordCandidate& working, int pass, int round,
                                 const std::uint8_t* record);
  // Whether the name under the walk was matched whole (the street
  // workspace's exact flag of the candidate under preparation).
  bool NameMatchedWhole() const;
  // How many of the record's suffix, predirectional and postdirectional
  // differ from the input's (a directional given on the other side of a
  // record that has none on its own side is kept).
  std::int32_t ChangedComponents(const std::uint8_t* record) const;
  std::int32_t TestNoComponents(bool& stop, StreetRecordCandidate& working, int pass, int round,
                                const std::uint8_t* record);
  std::int32_t TestSuffixOnly(bool& stop, StreetRecordCandidate& working, int pass, int round,
                              const std::uint8_t* record);
  std::int32_t TestOneDirectional(bool& stop, StreetRecordCandidate& working, int pass, int round,
                                  const std::uint8_t* record, Side side);
  std::int32_t TestSuffixAndDirectional(bool& stop, StreetRecordCandidate& working, int pass, int round,
                                        const std::uint8_t* record, Side side);
  std::int32_t TestBothDirectionals(bool& stop, StreetRecordCandidate& working, int pass, int round,
                                    const std::uint8_t* record);
  std::int32_t TestAllComponents(bool& stop, StreetRecordCandidate& working, int pass, int round,
                                 const std::uint8_t* record);
  SideCodes SameSideCodes(const std::uint8_t* record, Side side, int i) const;
  SideCodes OtherSideCodes(const std::uint8_t* record, Side side, int i) const;

  // Set by the kind-0 test when a record with a predirectional the input
  // lacks was graded 3.
  bool StrictExemption() const { return strictExemption_; }

 private:
  // The walk's parts.
  enum class RecordStep { kNext, kEndRecords, kReturn };
  bool StartRound();
  std::int32_t WalkPasses(bool& finished);
  RecordStep WalkRecord(const std::uint8_t* record, std::int32_t recordNumber, int pass, std::int32_t& status);
  bool IsRepeatOfPrevious(const std::uint8_t* record) const;
  void ResetWorking();
  void ResetWorkingDetail();
  void FillWorking(const std::uint8_t* record);
  bool TimeIsUp(std::int32_t& status);
  void KeepBestGraded(const std::uint8_t* record);
  void ClearExamined();
  void NoteSuffixSix(const std::uint8_t* record);
  bool EntersExamined(std::int32_t recordNumber);
  std::int32_t AssignRecord(const std::uint8_t* record, std::int32_t& nameIndex);
  std::int32_t Assign(const std::uint8_t* record, StreetRecordCandidate* candidate);
  bool AnyNameWeighedStrictly() const;
  RecordStep KeepCandidate(const std::uint8_t* record, std::int32_t nameIndex, std::int32_t result);
  RecordStep HandleFailure(std::int32_t nameIndex, std::int32_t result, std::int32_t& status);
  std::int32_t EndWith105(std::int32_t nameIndex, const std::uint8_t* record, bool failed);
  void FillEntry(StreetRecordCandidate& entry, const std::uint8_t* record, const std::uint8_t* rangeRecord,
                 std::int32_t nameIndex, bool withRecordData);
  void RefreshSecondary();
  void WalkCrossReferenced(const std::uint8_t* record);
  void WorkOutZipListed(const std::uint8_t* record);
  const std::uint8_t* NextRecord(const std::uint8_t* record) const;
  bool NumberMissing() const;
  std::string NumberWithSuffix() const;
  std::int32_t CommonEnd(bool& stop, StreetRecordCandidate& working, int round);
  void ChooseEntry(std::int32_t n);

  ZIP5& engine_;
  StreetSearchInput& input_;
  BinaryMatchWorkspace& workspace_;
  StreetCandidatePool& pool_;
  AmsDatabase& database_;
  InputTextTable& textTable_;
  StreetMatchWorkspace& streetWorkspace_;

  // Walk state: the engine's, back to the state of a new one when the
  // step is bound.
  BinaryWalkState& state_;
  StreetRecordCandidate& bestEffort_;
  StreetRecordCandidate& bestGraded_;
  StreetRecordCandidate& leading_;
  StreetRecordCandidate& working_;
  StreetRecordDetail& workingDetail_;
  const StreetRecordDetail& blankDetail_;
  // The records examined in this pass (by record number), in order and
  // marked.
  std::vector<std::int32_t>& examined_;
  std::vector<std::uint8_t>& examinedMark_;
  const std::uint8_t* previous_ = nullptr;
  std::int32_t count_ = 0;
  std::int32_t highestLevel_ = 0;
  std::int32_t threshold_ = 0;
  int round_ = 0;
  std::array<NumberFormCursor, kCursorGroups> cursors_{};
  std::array<char, StreetSearchInput::kNumberTextBytes> savedNumberText_{};
  std::int32_t lastResult_ = 0;
  std::uint8_t exactWanted_ = 0;
  bool exactRound_ = false;
  bool stop_ = false;
  bool passesStopped_ = false;
  bool noFurtherRound_ = false;
  bool outOfSpan_ = false;
  bool zipListMode_ = false;
  // The working candidate's detail was handed to the assignment and is
  // reset with the next record.
  bool workingDetailUsed_ = true;
  // The input kind and the record width, fixed for one walk (-1 and 0
  // outside a walk).
  std::int32_t kind_ = -1;
  std::size_t width_ = 0;
  bool strict_ = false;
  bool strictExemption_ = false;
  std::string& listedZipText_;
};
