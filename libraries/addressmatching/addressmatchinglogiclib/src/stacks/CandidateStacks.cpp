/*
 * Collects street and location candidates and puts the best ones first. Streets are kept unique on
 * the way in, by Push, with the better score winning, while locations are ordered by match quality
 * and then by alias kind. SortsBefore is the single rule for locations: SortBy uses it here, and
 * CCASSAnswerStack::RecordLocation uses it to choose its base location.
 */
#include "matchinglogic/CandidateStacks.h"

#include <algorithm>
#include <utility>

#include "matchinglogic/RecordTypeCodes.h"

namespace AddressMatching::MatchingLogic {

void CCASSStreetStack::Clear() { entries_.Clear(); }

void CCASSStreetStack::GetAt(int index, CStreetStackEntry& out) const {
  if (index < 0 || index >= Count()) {
    out.Reset();
    return;
  }
  out = entries_[static_cast<std::size_t>(index)];
}

// Two entries are the same street when both the single key and the key list agree; the score plays
// no part. The pointer leads into entries_, so use it before anything is added.
CStreetStackEntry* CCASSStreetStack::FindSameStreet(const CStreetStackEntry& entry) {
  for (CStreetStackEntry& stored : entries_) {
    if (stored.StreetKey == entry.StreetKey && stored.StreetKeys == entry.StreetKeys) {
      return &stored;
    }
  }
  return nullptr;
}

void CCASSStreetStack::Push(const CStreetStackEntry& entry) {
  if (CStreetStackEntry* stored = FindSameStreet(entry)) {
    // An equal score is not better, so the entry stored first survives a tie.
    if (DataTypes::CStreetMatchScore::IsBetter(entry.Score, stored->Score)) *stored = entry;
    return;
  }
  entries_.Add(entry);
}

void CCASSStreetStack::Push(CStreetStackEntry&& entry) {
  if (CStreetStackEntry* stored = FindSameStreet(entry)) {
    // The entry is moved from only after its score has won; a losing entry is left whole for the
    // caller.
    if (DataTypes::CStreetMatchScore::IsBetter(entry.Score, stored->Score)) *stored = std::move(entry);
    return;
  }
  entries_.Add(std::move(entry));
}

void CCASSStreetStack::Sort() {
  // Merge sorting: the orders need not be transitive, which an in-place
  // quicksort cannot stand.
  entries_.StableSort([](const CStreetStackEntry& a, const CStreetStackEntry& b) {
    return DataTypes::CStreetMatchScore::IsBetter(a.Score, b.Score);
  });
}

void CCASSLocationStack::Clear() { entries_.Clear(); }

void CCASSLocationStack::GetAt(int index, CLocationStackEntry& out) const {
  if (index < 0 || index >= Count()) {
    out.Reset();
    return;
  }
  out = entries_[static_cast<std::size_t>(index)];
}

bool CCASSLocationStack::SortsBefore(const CLocationStackEntry& a, const CLocationStackEntry& b, bool outsideFinance) {
  if (a.Match.IsBetterThan(b.Match, outsideFinance)) return true;
  // Neither side being better is a tie, which the alias rank breaks. Equal ranks give false in
  // both directions, as a strict ordering needs.
  if (b.Match.IsBetterThan(a.Match, outsideFinance)) return false;
  return AliasKindRank(a.AliasLocation.locationType) < AliasKindRank(b.AliasLocation.locationType);
}

void CCASSLocationStack::SortBy(bool outsideFinance) {
  entries_.StableSort([outsideFinance](const CLocationStackEntry& a, const CLocationStackEntry& b) {
    return SortsBefore(a, b, outsideFinance);
  });
}

}  // namespace AddressMatching::MatchingLogic
