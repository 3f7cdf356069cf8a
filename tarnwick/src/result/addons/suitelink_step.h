#pragma once
// The SuiteLink step of one inquiry: puts the matched ZIP+4 and primary
// number into the result's SuiteLink query, finds the firm name among the
// input lines and runs the SuiteLink lookup, which writes its findings into
// the same query. Built on the stack for one run of the engine's SuiteLink
// processing; while it lives it is a user of the shared SuiteLink data.

#include <cstdint>
#include <string>

#include "addons/suitelink/suitelink_lookup.h"

class CandidateList;
class InputTextTable;
class LookupResult;
class SuiteLinkDetail;
namespace vqm {
class LookupData;
}

// Line types of the match.
inline constexpr int kSuiteLinkPoBoxLine = 1;
inline constexpr int kSuiteLinkStreetLine = 2;
inline constexpr int kSuiteLinkRouteLine = 4;

class SuiteLinkStep : public SuiteLinkLookup {
 public:
  SuiteLinkStep(int lineType, LookupResult& result, const InputTextTable& table, int wordGroupValue,
                const vqm::LookupData& data, const CandidateList& candidates);
  ~SuiteLinkStep() override = default;

  // False when the query's ZIP+4 holds a blank (no lookup), else true after
  // the lookup; the query's matched flag tells whether a suite was found.
  bool Run();
  // The firm text: the firm line's words, blanks collapsed; empty with
  // fewer than three input lines, without a firm line or for a firm line of
  // 60 or more characters.
  void BuildFirmText();

  const std::string& PrimaryText() const { return primaryText_; }
  const std::string& FirmText() const { return firmText_; }

 private:
  int FirmLine() const;
  bool HasFirmWord(int group) const;

  SuiteLinkDetail& query_;
  LookupResult& result_;
  const vqm::LookupData& data_;
  const InputTextTable& table_;
  int lineType_;
  [[maybe_unused]] int wordGroupValue_;
  std::string primaryText_;
  std::string firmText_;
  [[maybe_unused]] const CandidateList& candidates_;
};
