// The words of a box number: the inner separator that shortens a long
// number word, and the words after the number that join it.

#include <algorithm>

#include "control/line_kind/line_kind_stage.h"
#include "lookup/input_text_table.h"

namespace {

constexpr int kJoiningEndsKinds[] = {0, 4, 5};
constexpr int kLongestJoinedNumber = 10;
constexpr char kJoiningCharacter = '-';

bool IsInnerSeparatorClass(int cls) { return cls == kClassSlash || cls == kClassSeparator; }

bool EndsJoining(const WordAlternative& w) {
  return std::find(std::begin(kJoiningEndsKinds), std::end(kJoiningEndsKinds), w.kind) != std::end(kJoiningEndsKinds);
}

}  // namespace

// Positions fall in reading order, so this scan runs from the word's end towards its start and
// answers the separator nearest the end. With first 10 and count 5 the word covers 10 to 6, and
// only 7 to 9 are tried.
int InputTextTable::FindInnerSeparator(int first, int count) const {
  const int end = std::min(positionCount, kInputTextSize);
  const int lowest = first - count + 1;
  // The bounds keep both neighbours, p - 1 and p + 1, inside the table.
  for (int p = std::max(lowest + 1, 1); p < first && p < end - 1; ++p) {
    const auto cls = [this](int q) { return positions[static_cast<std::size_t>(q)].cls; };
    if (IsInnerSeparatorClass(cls(p)) && !IsInnerSeparatorClass(cls(p - 1)) && !IsInnerSeparatorClass(cls(p + 1)))
      return p;
  }
  return -1;
}

// Lower indexes are later words; each adds its length and one position for the gap, so lengths 3
// and 2 give 6.
int LineKindStage::MeasureNumberWords(const ::WordGroup& group, int n) const {
  const int words = std::min(group.wordCount, kMaxGroupWords);
  if (n < 0 || n >= words) return 0;
  int total = group.words[static_cast<std::size_t>(n)].length;
  for (int i = n - 1; i >= 0; --i) {
    const WordAlternative& w = group.words[static_cast<std::size_t>(i)];
    if (EndsJoining(w)) break;
    total += w.length + 1;
  }
  return total;
}

int LineKindStage::JoinNumberWords(const ::WordGroup& group, int n) const {
  const int words = std::min(group.wordCount, kMaxGroupWords);
  if (n < 0 || n >= words) return 0;
  const WordAlternative& number = group.words[static_cast<std::size_t>(n)];
  // The run is measured before any hyphen is looked at, so a long later word prevents joining even
  // where no hyphen leads to it; a total of exactly 10 still passes.
  if (MeasureNumberWords(group, n) > kLongestJoinedNumber) return number.length;
  const InputTextTable& table = TextTable();
  const auto reads = [&table](int p) {
    return p >= 0 && p < std::min(table.positionCount, kInputTextSize) && table.CanReadAs(p, kJoiningCharacter, false);
  };
  int last = number.first;
  for (int i = n - 1; i >= 0; --i) {
    const WordAlternative& w = group.words[static_cast<std::size_t>(i)];
    if (EndsJoining(w) || w.length < 1) break;
    // The last character of the joined words and the first of the next.
    if (reads(last) == reads(w.LastPosition())) break;
    last = w.first;
  }
  // The span includes the gaps between joined words.
  return number.LastPosition() - last + 1;
}
