/*
 * Remembers the matches of directory searches under the complete inputs of each, so that a search
 * repeated with equal inputs can be given its earlier answer. Take copies the inputs out of a
 * query, Find looks for an equal set and Keep stores a new answer. The on/off switch and the
 * counter are shared by the whole process; Find and Keep consult neither, which leaves both to the
 * caller.
 */
#include "database/access/repeated_search_memo.h"

#include <algorithm>
#include <atomic>

namespace {

// Relaxed access is enough for these two, as no other data is published through them.
std::atomic<bool> repeatedSearchesKept{true};
std::atomic<std::uint64_t> repeatedSearchesHandedBack{0};

bool SameZips(std::span<const ZipSearchPair> a, std::span<const ZipSearchPair> b) {
  // Given both ends, std::equal also compares the lengths, so a list that is only the beginning of
  // the other differs.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const ZipSearchPair& x, const ZipSearchPair& y) { return x.zip == y.zip && x.flag == y.flag; });
}

}  // namespace

bool RepeatedSearchesKept() { return repeatedSearchesKept.load(std::memory_order_relaxed); }

void KeepRepeatedSearches(bool keep) { repeatedSearchesKept.store(keep, std::memory_order_relaxed); }

std::uint64_t RepeatedSearchesHandedBack() { return repeatedSearchesHandedBack.load(std::memory_order_relaxed); }

void CountRepeatedSearchHandedBack() { repeatedSearchesHandedBack.fetch_add(1, std::memory_order_relaxed); }

void RepeatedSearchInputs::Take(const DirectorySearchQuery& query, std::int32_t searchCapacity,
                                bool withOptionalLimits, std::int32_t comparator) {
  // The query must have a candidate list; the pointer is not tested.
  const DirectorySearchCandidateList& list = *query.candidates;
  // A negative key length counts as an empty key.
  key.assign(query.key, query.key + std::max(query.keyLength, 0));
  zips.assign(list.zips.begin(), list.zips.end());
  kind = query.kind;
  secondSelector = query.secondSelector;
  zipCount = query.zipCount;
  optionalLimit = query.optionalLimit;
  optionalLimit2 = query.optionalLimit2;
  capacity = searchCapacity;
  comparatorSetting = comparator;
  // Only the number of candidate slots is taken, not what they hold.
  room = list.candidates.size();
  earlyExit = query.earlyExit;
  earlyExitFlag = query.earlyExitFlag;
  comparatorOption = query.comparatorOption;
  optionalLimits = withOptionalLimits;
  // Records whether there is a second list, not its contents.
  secondList = list.second != nullptr;
}

bool RepeatedSearchInputs::operator==(const RepeatedSearchInputs& other) const {
  // Single values are compared first, so the key and the ZIP list are walked only when all of
  // those agree.
  return kind == other.kind && secondSelector == other.secondSelector && zipCount == other.zipCount &&
         optionalLimit == other.optionalLimit && optionalLimit2 == other.optionalLimit2 &&
         capacity == other.capacity && comparatorSetting == other.comparatorSetting && room == other.room &&
         earlyExit == other.earlyExit && earlyExitFlag == other.earlyExitFlag &&
         comparatorOption == other.comparatorOption && optionalLimits == other.optionalLimits && secondList == other.secondList && key == other.key &&
         SameZips(zips, other.zips);
}

const std::vector<DirectoryMatch>* RepeatedSearchMemo::Find(const RepeatedSearchInputs& inputs) const {
  for (std::size_t i = 0; i < used_; ++i) {
    // Points into the memo's own entry, not to a copy.
    if (answers_[i].inputs == inputs) return &answers_[i].matches;
  }
  return nullptr;
}

void RepeatedSearchMemo::Keep(const RepeatedSearchInputs& inputs, std::span<const DirectoryMatch> matches) {
  // Once full, the memo keeps its old answers and silently drops new ones.
  if (used_ == kMostAnswers) return;
  // An entry left over beyond used_ is filled again before a new one is added.
  if (used_ == answers_.size()) answers_.emplace_back();
  Answer& answer = answers_[used_++];
  answer.inputs = inputs;
  answer.matches.assign(matches.begin(), matches.end());
}
