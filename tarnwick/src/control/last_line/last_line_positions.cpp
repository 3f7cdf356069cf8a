// The ZIP Code spans the last-line step works from, where the street part
// of the block begins, and the class of an input position.
#include <algorithm>
#include <cstdint>

#include "control/last_line/last_line_stage.h"
#include "lookup/afbuf.h"
#include "lookup/input_text_table.h"

namespace {

// Prepares the positions the last-line step relies on, all kept in the shared AFBUF. Spans of five
// accepted forms are copied from the input table, and the zip_present flag set from them later
// steers StreetStartFor, together with the ZIP Code end, the doubt mark and the city search
// result. SetAnalysisStart(0) therefore gives a meaningful street start only after those fields
// are decided.
bool IsLastLineSpanForm(int form) { return form == 5 || form == 9 || form == 10 || form == 12 || form == 13; }

}  // namespace

int LastLineStage::CollectZipSpans(int& count) {
  const CodeSpanList& spans = TextTable().zipSpans;
  AFBUF& a = Afbuf();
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

int LastLineStage::StreetStartFor(int p, int kind) const {
  const InputTextTable& table = TextTable();
  const AFBUF& a = Afbuf();
  if (p < 0 || p >= table.positionCount) return -1;
  const int g = table.WordAt(p);
  const WordGroup& group = *table.WordGroup(g);
  const int index = table.PositionEntry(p)->word;
  const int wordsFromP = kind == 3 ? group.wordCount - index : 0;
  // Words are counted on from p's own: index 1 of five words leaves four, so the street starts at
  // words[2]. More than three words left guarantees that index + 1 exists.
  if (kind == 3 && wordsFromP > 3) return group.words[static_cast<std::size_t>(index + 1)].first;
  if (g + 1 >= table.groupCount) return -1;
  const bool zipGroup = a.zip_end_position >= 0 && a.zip_end_position < table.positionCount &&
                        table.WordAt(a.zip_end_position) == g;
  // The street shares p's own group only for kind 3 with two or three words left, a certain last
  // line, no city search hit and the ZIP Code in another group. Other kinds have wordsFromP 0 and
  // so move on to the next group.
  if (a.zip_present == 0 || a.last_line_doubtful != 0 || a.city_search_hit != 0 || wordsFromP < 2 || zipGroup) {
    return table.GroupStart(g + 1);
  }
  return table.GroupStart(g);
}

std::int32_t LastLineStage::SetAnalysisStart(std::int32_t position) {
  AFBUF& afbuf = Afbuf();
  if (position == 0) {
    afbuf.street_start = StreetStartFor(afbuf.last_line_position, afbuf.zip_kind);
    return afbuf.street_start;
  }
  const InputTextTable& table = TextTable();
  std::int32_t start = 0;
  if (position > 0 && position < table.positionCount) start = std::max(0, table.GroupStart(table.WordAt(position)));
  afbuf.street_start = start;
  return start;
}

int LastLineStage::PositionClassCode(int position) const {
  const InputTextTable& table = TextTable();
  if (position < 0 || position >= kInputTextSize) return 0;
  const int cls = table.positions[static_cast<std::size_t>(position)].cls;
  switch (cls) {
    case kClassSeparator:
    case kClassAmpersand:
    case kClassPercent:
    case kClassNumberSign:
    case kClassSlash:
    case kClassHyphen:
      return 0;
    default:
      return cls;
  }
}
