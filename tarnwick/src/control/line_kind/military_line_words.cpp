// The words of a military (APO/FPO) line: the unit or box word and the
// word that carries its number.

#include <algorithm>
#include <cstdint>

#include "control/line_kind/military_line_search.h"
#include "lookup/input_text_table.h"
#include "lookup/word_lexicon.h"
#include "street/candidates/street_match_workspace.h"

namespace {

constexpr int kMilitaryUnitClass = 6;
constexpr int kMilitaryBoxClass = 4;
constexpr int kEntriesExamined = 3;
constexpr int kStoppingFlags = 0x04 | 0x08;
constexpr int kBoxWordMark = 0x80;
constexpr int kSignWordKind = 5;
constexpr int kNearBoxWords = 5;

// The word's first class-6 entry among its first three, or null (also
// when an entry flagged 4 or 8 comes first).
const LexiconEntry* UnitEntryOf(const LexiconEntryList& list, const WordAlternative& w) {
  const int last = std::min({w.lexiconFirst + w.lexiconCount, w.lexiconFirst + kEntriesExamined, list.count});
  for (int e = std::max(w.lexiconFirst, 0); e < last; ++e) {
    const LexiconEntry& entry = list.entries[static_cast<std::size_t>(e)];
    if ((entry.flags & kStoppingFlags) != 0) return nullptr;
    if (entry.code != nullptr && entry.code->cls == kMilitaryUnitClass) return &entry;
  }
  return nullptr;
}

// The flags of the word's first class-4 entry, or -1.
int BoxEntryFlags(const LexiconEntryList& list, const WordAlternative& w) {
  const int last = std::min(w.lexiconFirst + w.lexiconCount, list.count);
  for (int e = std::max(w.lexiconFirst, 0); e < last; ++e) {
    const LexiconEntry& entry = list.entries[static_cast<std::size_t>(e)];
    if (entry.code != nullptr && entry.code->cls == kMilitaryBoxClass) return entry.flags;
  }
  return -1;
}

bool IsNumberWordKind(int kind) { return kind == 1 || kind == 2 || kind == 3 || kind == 6; }

}  // namespace

int MilitaryLineSearch::Code6Value(const WordAlternative& word) {
  const LexiconEntryList& list = Lexicon();
  const int last = std::min({word.lexiconFirst + word.lexiconCount, word.lexiconFirst + kEntriesExamined, list.count});
  for (int e = std::max(word.lexiconFirst, 0); e < last; ++e) {
    const LexiconEntry& entry = list.entries[static_cast<std::size_t>(e)];
    if (entry.code == nullptr || entry.code->cls != kMilitaryUnitClass) continue;
    return (entry.flags & kStoppingFlags) != 0 ? -1 : entry.code->value;
  }
  return -1;
}

// The walk goes from the start word up the line, towards its first printed
// word: a unit word's number is the word printed after it (a one-position
// sign between them passed over), and a box word's unit name ends with the
// word printed before the box word. The answer is where the unit name's
// key begins: the first position of its last printed word.
int MilitaryLineSearch::FindMilitaryBoxWord(StreetMatchWorkspace& ws, int& position, int& foundFlag, const WordAlternative*& found,
                              int& kind) {
  foundFlag = 0;
  found = nullptr;
  kind = 0;
  if (ws.group == nullptr) return -1;
  const ::WordGroup& group = *ws.group;
  const int words = std::min(group.wordCount, kMaxGroupWords);
  if (words == 0) return -1;
  const int start = std::clamp(ws.startWordIndex, 0, words - 1);
  const auto word = [&group, words](int i) -> const WordAlternative* {
    return i >= 0 && i < words ? &group.words[static_cast<std::size_t>(i)] : nullptr;
  };
  position = word(start)->first;
  const int span = words - start;
  if (span < 2) return 0;
  const LexiconEntryList& list = Lexicon();
  int foundIndex = -1;
  bool marked = false;
  for (int i = start; i < words; ++i) {
    const WordAlternative& w = *word(i);
    const LexiconEntry* unit = UnitEntryOf(list, w);
    if (unit != nullptr) {
      if (i == 0) return -1;
      const int v = unit->code->value;
      if (v >= 1 && v <= 3) {
        const WordAlternative* number = word(i - 1);
        if (number->length == 1 && number->kind == kSignWordKind && word(i - 2) != nullptr) number = word(i - 2);
        if (number->HasLexiconCode(list, kMilitaryBoxClass, 0) == 0 && IsNumberWordKind(number->kind)) {
          position = number->first;
          kind = v;
        }
      } else if (v == 4) {
        const WordAlternative* number = nullptr;
        if (foundIndex >= 0 && i - foundIndex < kNearBoxWords) {
          number = word(foundIndex + 1);
        } else if (foundIndex < 0 && i - start < kNearBoxWords) {
          number = word(start);
        }
        if (number != nullptr) {
          position = number->first;
          kind = 4;
        }
      }
      continue;
    }
    if (!marked && w.HasLexiconCode(list, kMilitaryBoxClass, 0) != 0) {
      found = &w;
      foundFlag = 1;
      foundIndex = i;
      marked = (BoxEntryFlags(list, w) & kBoxWordMark) != 0;
    }
  }
  if (kind != 0) return 0;
  if (found != nullptr) {
    if (span <= 2) return -1;
    if (const WordAlternative* unitEnd = word(foundIndex + 1)) {
      position = unitEnd->first;
      return 0;
    }
  }
  position = word(start)->first;
  return 0;
}
