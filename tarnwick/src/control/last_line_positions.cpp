// The ZIP Code spans the last-line step works from, and where the street
// part of the block begins.
#include <algorithm>

#include "lookup/afbuf.h"
#include "lookup/input_text_table.h"
#include "lookup/zip5.h"

namespace {

// Copies the ZIP Code spans of the accepted forms from the text table into the AFBUF, then finds
// where the street part starts for a given position. Collecting also sets zip_present, which the
// street start reads, so it has to run first. The street start is -1 for a position outside the
// table.
bool IsLastLineSpanForm(int form) { return form == 5 || form == 9 || form == 10 || form == 12 || form == 13; }

}  // namespace

int ZIP5::CollectZipSpans(int& count) {
  const CodeSpanList& spans = textTable_->zipSpans;
  AFBUF& a = *afbuf_;
  a.zip_spans = CodeSpanList{};
  const int n = std::clamp(spans.count, 0, CodeSpanList::kCapacity);
  for (int i = 0; i < n && a.zip_spans.count < CodeSpanList::kCapacity; ++i) {
    const CodeSpan& span = spans.spans[static_cast<std::size_t>(i)];
    if (IsLastLineSpanForm(span.form)) a.zip_spans.spans[static_cast<std::size_t>(a.zip_spans.count++)] = span;
  }
  a.zip_present = a.zip_spans.count > 0 ? 1 : 0;
  count = a.zip_spans.count;
  return count;
}

int ZIP5::StreetStartFor(int p, int kind) const {
  const InputTextTable& table = *textTable_;
  const AFBUF& a = *afbuf_;
  if (p < 0 || p >= table.positionCount) return -1;
  const int g = table.WordAt(p);
  const WordGroup& group = *table.WordGroup(g);
  const int index = table.PositionEntry(p)->word;
  const int wordsFromP = kind == 3 ? group.wordCount - index : 0;
  // With five words and index 1, four words count from p, so the start is word 2.
  if (kind == 3 && wordsFromP > 3) return group.words[static_cast<std::size_t>(index + 1)].first;
  if (g + 1 >= table.groupCount) return -1;
  const bool zipGroup = a.zip_end_position >= 0 && a.zip_end_position < table.positionCount &&
                        table.WordAt(a.zip_end_position) == g;
  // Other kinds leave wordsFromP at 0, so only kind 3 can keep the group itself.
  if (a.zip_present == 0 || a.last_line_doubtful != 0 || a.city_search_hit != 0 || wordsFromP < 2 || zipGroup) {
    return table.GroupStart(g + 1);
  }
  return table.GroupStart(g);
}
