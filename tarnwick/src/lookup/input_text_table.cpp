/*
 * Clears the table between lookups and answers questions of navigation from the indices stored in
 * it. A position names its group and word, and through these the methods reach the word record,
 * its neighbours and the next line; a word record leads back to its group by its address.
 * Positions and word indexes run against reading order, so the next word is the one to the left on
 * the line. Only clearing writes to the table.
 */
#include "lookup/input_text_table.h"

#include <algorithm>
#include <functional>

#include "database/access/coded_words.h"

bool IsCompassLetter(char ch) { return ch == 'E' || ch == 'W' || ch == 'S' || ch == 'N'; }

namespace {

bool TableHoldsCode(std::span<const WordRow> rows, int code) {
  for (const WordRow& row : rows) {
    if (row.code == code) return true;
  }
  return false;
}

}  // namespace

// Equal values alone are not enough: a code the table does not list answers false even against
// itself.
bool IsSameDirectionalCode(int x, int y) { return x == y && TableHoldsCode(DirectionalTable(), x); }

bool IsSameSuffixCode(int x, int y) { return x == y && TableHoldsCode(SuffixTable(), x); }

void InputTextTable::Reset() {
  readablePercent = 0;
  groupCount = 0;
  positionCount = 0;
  multiReadingCount = 0;
  zipSpans = CodeSpanList{};
  postalSpans = CodeSpanList{};
  groups.fill(::WordGroup{});
  std::fill_n(positions.begin(), positionEnd_, InputPosition{});
  std::fill_n(packedText.begin(), packedEnd_, 0);
  std::fill_n(plainText.begin(), packedEnd_, 0);
  std::fill_n(readingOrderText.end() - packedEnd_, packedEnd_, 0);
  std::fill_n(digitText.begin(), digitEnd_, 0);
  // The ends go to zero last, as the fills above take their sizes from them.
  positionEnd_ = packedEnd_ = digitEnd_ = 0;
}

const ::WordGroup& InputTextTable::GroupOf(const WordAlternative& w) const {
  // std::less orders pointers into different arrays, which a plain comparison does not promise.
  // The record must lie in this table: a copy has an address in no group and gets groups[0].
  const std::less<const WordAlternative*> before;
  for (const ::WordGroup& group : groups) {
    if (!before(&w, group.words.data()) && before(&w, group.words.data() + group.words.size())) return group;
  }
  return groups[0];
}

const WordAlternative* InputTextTable::AlternativeAt(int p) const {
  const InputPosition& entry = positions[p];
  return &groups[entry.group].words[entry.word];
}

// A group without words (or outside the table) yields the shared empty word.
const WordAlternative* InputTextTable::LastAlternative(int g) const {
  if (g < 0 || g >= kMaxWordGroups) return &EmptyWord();
  const ::WordGroup& group = groups[static_cast<std::size_t>(g)];
  if (group.wordCount <= 0 || static_cast<std::size_t>(group.wordCount) > group.words.size()) return &EmptyWord();
  return &group.words[static_cast<std::size_t>(group.wordCount - 1)];
}

int InputTextTable::NextGroupStart(int p) const {
  const int g = positions[p].group;
  return g + 1 < groupCount ? GroupStart(g + 1) : -1;
}

int InputTextTable::NextAlternativeStart(int p) const {
  const InputPosition& entry = positions[p];
  const ::WordGroup& group = groups[entry.group];
  return entry.word + 1 < group.wordCount ? group.words[entry.word + 1].first : -1;
}

int InputTextTable::FollowingWordStart(int p) const {
  const InputPosition& entry = positions[p];
  // In the group's highest word p itself comes back; otherwise the walk goes to the blank behind
  // the word and one position further.
  if (entry.word + 1 >= groups[entry.group].wordCount) return p;
  int q = p;
  while (q < positionCount && !IsBlank(q)) ++q;
  return q + 1;
}

const WordAlternative* InputTextTable::NextAlternative(int& w, int& g) const {
  if (w + 1 < groups[g].wordCount) return &groups[g].words[++w];
  if (g + 1 < groupCount) {
    ++g;
    w = 0;
    return &groups[g].words[0];
  }
  return nullptr;
}

bool InputTextTable::IsAlternativeStart(int p) const { return AlternativeAt(p)->first == p; }

bool InputTextTable::IsLastAlternative(const WordAlternative& w) const {
  return w.index == GroupOf(w).wordCount - 1;
}

bool InputTextTable::HasFollowingAlternative(const WordAlternative& w) const {
  return w.index + 1 < GroupOf(w).wordCount;
}

int InputTextTable::NotFirstAlternative(const WordAlternative& w) const {
  return w.index != 0 && GroupOf(w).wordCount > 1 ? 1 : 0;
}

bool InputTextTable::IsLastGroup(const ::WordGroup* group) const {
  // The count is tested first, since with no groups the index would be -1.
  return groupCount > 0 && group == &groups[groupCount - 1];
}

int InputTextTable::WordFlagByte(int g) const {
  return g >= 0 && g < groupCount ? groups[g].parenthesisSeen : 0;
}
