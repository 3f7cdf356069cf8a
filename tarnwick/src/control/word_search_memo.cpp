/*
 * Answers repeated word searches from a map keyed by the raw bytes of a search's inputs. Run first
 * asks Keepable whether the search qualifies, then compares the placement counter with the one
 * last seen, and only then builds the key in probe_ and looks it up. A miss goes on to the step,
 * and a successful outcome is stored under that key. The switch and the hit counter are
 * process-wide atomics, while the map and the probe belong to each memo.
 */
#include "control/word_search_memo.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <span>

#include "addons/dirsearch/search_key.h"
#include "database/access/directory_search_step.h"
#include "database/open/directory_hooks.h"

namespace {

std::atomic<bool> wordSearchesKept{true};
std::atomic<std::uint64_t> wordSearchesHandedBack{0};

template <typename T>
void AppendWordSearchInput(std::string& probe, const T& value) {
  char bytes[sizeof value];
  std::memcpy(bytes, &value, sizeof value);
  probe.append(bytes, sizeof value);
}

}  // namespace

bool WordSearchesKept() { return wordSearchesKept.load(std::memory_order_relaxed); }

void KeepWordSearches(bool keep) { wordSearchesKept.store(keep, std::memory_order_relaxed); }

std::uint64_t WordSearchesHandedBack() { return wordSearchesHandedBack.load(std::memory_order_relaxed); }

bool WordSearchMemo::Keepable(const DirectorySearchStep& step, const DirectorySearchQuery& query) {
  const DirectorySearchCandidateList* list = query.candidates;
  return WordSearchesKept() && step.Snapshots() == nullptr && list != nullptr && query.key != nullptr &&
         query.keyLength > 0 && query.kind != dse::kKindSeveralZips && list->second == nullptr &&
         list->zips.empty() && list->order.empty() && !list->names.empty();
}

void WordSearchMemo::TakeInputs(const DirectorySearchQuery& query, std::int32_t capacity) {
  const DirectorySearchCandidateList& list = *query.candidates;
  probe_.clear();
  // The list enters the key by address and length, not by content, so an answer holds only while
  // the word lists stay in place; Run clears the map when the placement counter moves.
  AppendWordSearchInput(probe_, list.names.data());
  AppendWordSearchInput(probe_, list.names.size());
  AppendWordSearchInput(probe_, list.candidates.size());
  AppendWordSearchInput(probe_, capacity);
  AppendWordSearchInput(probe_, query.kind);
  AppendWordSearchInput(probe_, query.callerValue);
  AppendWordSearchInput(probe_, query.secondSelector);
  AppendWordSearchInput(probe_, query.earlyExit);
  AppendWordSearchInput(probe_, query.earlyExitFlag);
  AppendWordSearchInput(probe_, query.comparatorOption);
  // The key text goes last because it alone varies in length; behind fixed-width fields, two
  // different searches cannot yield the same bytes.
  probe_.append(reinterpret_cast<const char*>(query.key), static_cast<std::size_t>(query.keyLength));
}

std::int32_t WordSearchMemo::Run(DirectorySearchStep& step, DirectorySearchQuery& query, std::int32_t capacity) {
  if (!Keepable(step, query)) return step.Run(query, capacity, false, false, 0, nullptr);
  const std::uint64_t placed = WordListPlacements();
  if (placed != listsSeen_) {
    answers_.clear();
    listsSeen_ = placed;
  }
  DirectorySearchCandidateList& list = *query.candidates;
  TakeInputs(query, capacity);
  if (const auto kept = answers_.find(probe_); kept != answers_.end()) {
    wordSearchesHandedBack.fetch_add(1, std::memory_order_relaxed);
    list.count = kept->second.count;
    // The matches fit, since the room of the candidate list is part of the probe.
    std::copy(kept->second.matches.begin(), kept->second.matches.end(), list.candidates.begin());
    return 0;
  }
  const std::int32_t answer = step.Run(query, capacity, false, false, 0, nullptr);
  if (answer != 0) return answer;
  if (answers_.size() >= kMostAnswers) answers_.clear();
  // A count below zero or above the list's room is kept as it is, but only entries that exist are
  // copied.
  const std::size_t written = static_cast<std::size_t>(std::clamp<std::int32_t>(list.count, 0, static_cast<std::int32_t>(list.candidates.size())));
  Answer& kept = answers_[probe_];
  kept.count = list.count;
  kept.matches.assign(list.candidates.begin(), list.candidates.begin() + static_cast<std::ptrdiff_t>(written));
  return 0;
}
