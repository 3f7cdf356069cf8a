/*
 * Ranks the matches of a search without moving them: one pass sorts an array of indexes by score,
 * another walks that array, computes a list score for each match and inserts a pointer into the
 * selection. The result block points into the same match and order storage. Scoring adds to the
 * selection without emptying it, so one of the two order resets belongs before a new pass.
 */
#include "database/access/index_list.h"

#include <algorithm>
#include <cstddef>

namespace {

constexpr std::int32_t kListMaxMatches = 32;
constexpr std::int32_t kLongestMatch = 32;
constexpr std::int32_t kGaps[] = {5, 3, 2, 1};

bool IsWholeMatch(const DirectoryMatch& m) { return (m.flags & kMatchWhole) != 0; }

bool SameRank(const DirectoryMatch& a, const DirectoryMatch& b) {
  return a.listScore == b.listScore && a.keyIndex == b.keyIndex && a.score == b.score && a.nameCount == b.nameCount;
}

// Whether e goes before c in the selection.
bool GoesBefore(const DirectoryMatch& e, const DirectoryMatch& c) {
  if (c.listScore == e.listScore) {
    const bool goOn = c.nameCount < e.nameCount || (c.nameCount == e.nameCount && c.keyIndex > e.keyIndex);
    return !goOn;
  }
  if (c.listScore < e.listScore) {
    // A better list score still yields to c when c has both the longer key and the higher score,
    // unless e is a whole match, c is not, and the lead exceeds 20.
    return (e.listScore - c.listScore > 20 && IsWholeMatch(e) && !IsWholeMatch(c)) || c.keyIndex <= e.keyIndex ||
           c.score <= e.score;
  }
  return c.keyIndex < e.keyIndex && c.score < e.score && (!IsWholeMatch(c) || IsWholeMatch(e));
}

}  // namespace

void LineCounters::Clear(bool keepResults) {
  text = nullptr;
  if (!keepResults) results = nullptr;
  length = rangeLow = rangeHigh = kind = timeoutMark = spanCount = 0;
  furtherWord = 0;
  furtherByte = 0;
  secondWord = 0;
  lastBytes[0] = lastBytes[1] = 0;
}

IndexList::IndexList(std::int32_t n)
    : matches(static_cast<std::size_t>(std::max(n, 0))),
      order(static_cast<std::size_t>(std::max(n, 0))),
      capacity(std::max(n, 0)),
      reordered_(capacity) {
  // A match built fresh holds what a reset gives it.
  resultBlock.entries = matches.data();
  // Points into the vector's storage; resizing it would leave this pointer dangling.
  resultBlock.order = order.data();
  resultBlock.maxMatches = kListMaxMatches;
  request.results = &resultBlock;
  ResetOrder();
}

void IndexList::ResetOrder() {
  selection.clear();
  cursor = selection.begin();
  for (std::int32_t i = 0; i < capacity; ++i) order[static_cast<std::size_t>(i)] = i;
  reordered_ = 0;
}

void IndexList::RestoreSortedOrder() {
  selection.clear();
  cursor = selection.begin();
  // Sorting permutes only the leading entries, so restoring the largest count sorted since the
  // last reset is enough.
  for (std::int32_t i = 0; i < reordered_; ++i) order[static_cast<std::size_t>(i)] = i;
  reordered_ = 0;
}

std::int32_t IndexList::UsedCount() const { return std::clamp(resultBlock.matchCount, 0, capacity); }

void IndexList::SortByQuality() {
  const std::int32_t count = UsedCount();
  reordered_ = std::max(reordered_, count);
  for (std::int32_t i = 0; i < count; ++i) order[static_cast<std::size_t>(i)] = i;
  const auto quality = [&](std::int32_t at) {
    return matches[static_cast<std::size_t>(order[static_cast<std::size_t>(at)])].score;
  };
  // Gapped insertion sort, highest score first. Scores 10, 30, 20 skip gaps 5 and 3; gap 2 gives
  // indexes 2, 1, 0 and gap 1 gives 1, 2, 0.
  for (const std::int32_t h : kGaps) {
    if (h >= count) continue;
    for (std::int32_t i = h; i < count; ++i) {
      for (std::int32_t j = i; j >= h && quality(j - h) < quality(j); j -= h) {
        std::swap(order[static_cast<std::size_t>(j)], order[static_cast<std::size_t>(j - h)]);
      }
    }
  }
}

void IndexList::InsertOrdered(DirectoryMatch& match) {
  bool equalJustBefore = false;
  for (auto it = selection.begin(); it != selection.end(); ++it) {
    const DirectoryMatch& c = **it;
    if (SameRank(c, match)) {
      equalJustBefore = true;
      continue;
    }
    // A match goes right behind a run of equal rank, whatever follows, so equals keep their order
    // of arrival.
    if (equalJustBefore || GoesBefore(match, c)) {
      selection.insert(it, &match);
      return;
    }
  }
  selection.push_back(&match);
}

std::int32_t IndexList::ScoreAndOrder(bool adjust) {
  if (request.timeoutMark != 0 || resultBlock.resultCode != 0) return -1;
  const std::int32_t count = UsedCount();
  for (std::int32_t i = 0; i < count; ++i) {
    const std::int32_t index = order[static_cast<std::size_t>(i)];
    if (index < 0 || index >= capacity) return -1;
    DirectoryMatch& match = matches[static_cast<std::size_t>(index)];
    std::int32_t b = match.keyIndex, d = match.score;
    // Keeps the divisor below from being zero. Matches inserted before a failure stay in the
    // selection.
    if (b < 1 || b > kLongestMatch) return -1;
    // An edited match exactly 7 short of 6 * b - 6 counts as a full match one shorter: b 5 and d
    // 17 become 4 and 24, scoring 108 instead of 66. The match's own fields stay unchanged.
    if (adjust && (match.flags & kMatchEdited) != 0 && 6 * b - 6 - d == 7 && b > 1) {
      d = 6 * b - 6;
      b -= 1;
    }
    match.listScore = d * 100 / (6 * b) + 2 * b;
    InsertOrdered(match);
  }
  return static_cast<std::int32_t>(selection.size());
}
