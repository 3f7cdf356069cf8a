// The firm search area: the words of one word group to search for a firm
// name, from a position of the group on.
#include "engine/firm_search_area.h"

#include <cstddef>
#include <cstdint>

#include "engine/input_text_table.h"
#include "engine/word_lexicon.h"

namespace {

constexpr int kFirmWordClass = 8;

}  // namespace

bool FirmSearchArea::Prepare(const InputTextTable& table, std::int32_t p) {
  prepared = 0;
  words.clear();
  totalMatches = 0;
  if (p < 0 || p >= table.positionCount) return false;
  currentGroup = table.WordAt(p);
  startPosition = p;
  prepared = 1;
  return true;
}

void FirmSearchArea::CollectFirmWords(const InputTextTable& table, const LexiconEntryList& lexicon) {
  if (prepared == 0 || currentGroup < 0 || currentGroup >= kMaxWordGroups) return;
  const ::WordGroup& group = table.groups[static_cast<std::size_t>(currentGroup)];
  const int count = group.wordCount < kMaxGroupWords ? group.wordCount : kMaxGroupWords;
  // Words are held from the end of the line backwards: the prepared
  // position's word and those in front of it in reading order.
  for (int i = 0; i < count; ++i) {
    const WordAlternative& w = group.words[static_cast<std::size_t>(i)];
    if (w.LastPosition() < startPosition) continue;
    if (w.HasLexiconCode(lexicon, kFirmWordClass, 0) == 0) continue;
    if (!AddWord(w.first > startPosition ? w.first : startPosition)) return;
  }
}

bool FirmSearchArea::AddWord(std::int32_t start) {
  if (static_cast<int>(words.size()) >= kMostWords) return false;
  FirmSearchWord word;
  word.start = start;
  words.push_back(word);
  return true;
}
