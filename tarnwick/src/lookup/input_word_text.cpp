// The words of a span of input positions.
#include <algorithm>
#include <string>

#include "lookup/input_text_table.h"

std::string InputTextTable::WordText(int a, int b) const {
  std::string text;
  for (int g = 0; g < groupCount && g < kMaxWordGroups; ++g) {
    const ::WordGroup& group = groups[static_cast<std::size_t>(g)];
    // Reading order: the group's last word comes first.
    for (int i = std::min(group.wordCount, kMaxGroupWords) - 1; i >= 0; --i) {
      const WordAlternative& w = group.words[static_cast<std::size_t>(i)];
      if (w.length <= 0 || w.first < a || w.LastPosition() > b) continue;
      if (!text.empty()) text += ' ';
      text += AlternativeText(&w);
    }
  }
  return text;
}
