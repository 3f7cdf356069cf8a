/*
 * Holds the answers found for one address, together with the best base location, the latest alias
 * location, a position hint and a set of flags. RecordLocation sorts locations into base or alias,
 * AddIfNewStreet filters out repeated streets, and the const tests judge the front answer or the
 * recorded locations. Clear must run between searches on the same object, since the recorded flags
 * decide whether the stored locations count.
 */
#include "matchinglogic/AnswerStack.h"

#include <stdexcept>

#include "matchinglogic/CandidateStacks.h"
#include "matchinglogic/ParsedInputTerms.h"

namespace AddressMatching::MatchingLogic {

// The recorded locations and candidates start in their reset state: their
// constructors give it.
CCASSAnswerStack::CCASSAnswerStack() = default;

void CCASSAnswerStack::Reset() {
  // Assigning a new stack's fields lists none by hand, so a field added
  // later is reset too; the answers keep their storage.
  static const CCASSAnswerStack kNewStack;
  *this = kNewStack;
}

// The two stored locations keep their old contents here. With their recorded flags at 0, the tests
// and RecordLocation ignore them. Note that keepAlias_ goes back to 1, not 0.
void CCASSAnswerStack::Clear() {
  answers_.Clear();
  agreement_.Reset();
  poBoxAdmitted_ = 0;
  aliasRecorded_ = 0;
  baseRecorded_ = 0;
  highRiseExactAdmitted_ = 0;
  allHighRise_ = 0;
  secondaryLine_ = 0;
  searchMode_ = 0;
  keepAlias_ = 1;
  hint_ = kNoPosition;
}

// A recorded alias counts when its type is not 1 and its ZIP matches. Failing that, a complete
// hint counts unless the front answer is clean, so on an empty stack the hint alone is enough.
bool CCASSAnswerStack::HasLocationOnlyResult() const {
  if (aliasRecorded_ && aliasLocation_.AliasLocation.locationType != 1 && aliasLocation_.Match.ZipMatchesInput) {
    return true;
  }
  return hint_.first != -1 && hint_.second != -1 && !IsTopStreetMatchClean();
}

bool CCASSAnswerStack::IsTopStreetMatchClean() const {
  if (answers_.IsEmpty()) return false;
  const CLocationMatch& m = answers_.Front().LocationMatch;
  return m.ZipMatchesInput && m.HasGoodGrade() && m.GetMismatchCount() == 0;
}

bool CCASSAnswerStack::GetSingleAnswerRecordFlag() const {
  return Count() == 1 && IsTopStreetMatchClean() && answers_.Front().Record.flag8 != 0;
}

bool CCASSAnswerStack::GetHighRiseDefaultRecordFlag() const {
  return IsSingleHighRiseDefault() && answers_.Front().Record.flag8 != 0;
}

bool CCASSAnswerStack::IsSingleHighRiseDefault() const { return Count() == 1 && answers_.Front().IsHighRiseDefault(); }

// One mismatch is tolerated here, while IsTopStreetMatchClean demands none.
bool CCASSAnswerStack::IsBaseLocationClose() const {
  const CLocationMatch& m = baseLocation_.Match;
  return baseRecorded_ && m.ZipMatchesInput && m.HasGoodGrade() && m.GetMismatchCount() <= 1;
}

bool CCASSAnswerStack::HasDPVConfirmedAnswer() const {
  for (const CAnswerCandidate& a : answers_) {
    if (a.DPVConfirmed) return true;
  }
  return false;
}

const CAnswerCandidate& CCASSAnswerStack::GetAt(int index) const {
  if (index < 0 || index >= Count()) throw std::runtime_error("Invalid argument passed to CCASSAnswerStack::GetAt");
  return answers_[static_cast<std::size_t>(index)];
}

CAnswerCandidate& CCASSAnswerStack::GetFrontForUpdate() {
  if (answers_.IsEmpty()) throw std::runtime_error("Invalid argument passed to CCASSAnswerStack::GetAt");
  return answers_.Front();
}

// Unlike GetAt, a bad index does not throw but resets out. ResolveWithLocationKind relies on this
// when it asks an empty stack for answer 0.
void CCASSAnswerStack::GetAnswerCopy(int index, CAnswerCandidate& out) const {
  if (index < 0 || index >= Count()) {
    out.Reset();
    return;
  }
  out = answers_[static_cast<std::size_t>(index)];
}

void CCASSAnswerStack::RecordLocation(const DataFiles::CLastLineInterface& lastLine, const CLocationStackEntry& entry) {
  const std::int32_t kind = entry.AliasLocation.locationType;
  if (kind != 0 && kind != 1) {
    aliasLocation_ = entry;
    aliasRecorded_ = 1;
    return;
  }
  const bool outsideFinance = LastLineTerms::IsZipOutsideCityFinance(lastLine);
  // The first base location is taken as it comes. A later one must sort strictly before it, so on
  // a tie the earlier one stays.
  if (baseRecorded_ && !CCASSLocationStack::SortsBefore(entry, baseLocation_, outsideFinance)) return;
  baseLocation_ = entry;
  baseRecorded_ = 1;
}

void CCASSAnswerStack::AddIfNewStreet(const CAnswerCandidate& candidate) {
  for (const CAnswerCandidate& a : answers_) {
    if (IsSameStreet(a, candidate)) return;
  }
  answers_.Add(candidate);
}

bool CCASSAnswerStack::IsSameStreet(const CAnswerCandidate& a, const CAnswerCandidate& b) const {
  // A local agreement is used so that the comparison leaves the agreement_ member untouched, which
  // also lets the method be const.
  CAnswerAgreement fresh;
  fresh.Compare(a, b);
  return fresh.Get(CAnswerAgreement::SameStreetAndZip);
}

CLocationMatch CCASSAnswerStack::GetTopLocationMatch() const {
  return answers_.IsEmpty() ? CLocationMatch() : answers_.Front().LocationMatch;
}

void CCASSAnswerStack::AddDPAlternate(const DPAlternates::DPAltEntry& entry) {
  dpAlternate_ = std::make_shared<DPAlternates::DPAltEntry>(entry);
}

}  // namespace AddressMatching::MatchingLogic
