// Steps over the words of one line that never leave it: past the line's
// first or last word they meet a shared empty word.
#include <algorithm>
#include <cstddef>

#include "lookup/input_text_table.h"

namespace {

// One object with static storage, so a reference to it stays valid after the call, and its address
// tells a caller that a step found no word.
const WordAlternative kSharedEmptyWord{};

}  // namespace

const WordAlternative& InputTextTable::EmptyWord() { return kSharedEmptyWord; }

// Checks position, group and word in turn before each is used as an index, so a p that belongs to
// no word gets the shared empty word.
const WordAlternative& InputTextTable::WordCovering(int p) const {
  if (p < 0 || p >= positionCount || p >= kInputTextSize) return kSharedEmptyWord;
  const InputPosition& entry = positions[static_cast<std::size_t>(p)];
  if (entry.group < 0 || entry.group >= kMaxWordGroups) return kSharedEmptyWord;
  const ::WordGroup& g = groups[static_cast<std::size_t>(entry.group)];
  if (entry.word < 0 || entry.word >= std::min(g.wordCount, kMaxGroupWords)) return kSharedEmptyWord;
  return g.words[static_cast<std::size_t>(entry.word)];
}

// The word holds its index but not its group, so the group comes from its first position. A
// positive k moves towards the start of the line as read: in a group of 3 words, index 1 with k =
// 1 gives word 2, and k = 2 gives the empty word.
const WordAlternative& InputTextTable::StepWord(const WordAlternative& w, int k) const {
  if (w.length <= 0 || w.first < 0 || w.first >= positionCount || w.first >= kInputTextSize) return kSharedEmptyWord;
  const int group = positions[static_cast<std::size_t>(w.first)].group;
  if (group < 0 || group >= kMaxWordGroups) return kSharedEmptyWord;
  const ::WordGroup& g = groups[static_cast<std::size_t>(group)];
  const long i = static_cast<long>(w.index) + k;
  if (i < 0 || i >= std::min(g.wordCount, kMaxGroupWords)) return kSharedEmptyWord;
  return g.words[static_cast<std::size_t>(i)];
}
