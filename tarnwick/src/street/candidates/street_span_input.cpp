/*
 * Answers questions about the positions, words and first lexicon entries of a parsed input,
 * turning null pointers and out-of-range indices into neutral results. A position leads through
 * its group and word index to a word, and the word's lexiconFirst leads to an entry of the list.
 * The steps can be chained without tests in between, because a failed step gives a value the next
 * one rejects: group -1 has no words, so the empty word comes back, and that has no first entry.
 * The empty word is known by its address, so callers must keep words by reference; a copy would no
 * longer count as empty.
 */
#include "street/candidates/street_span_input.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "lookup/input_code.h"

namespace {

// The low four bits of the number sign's reading code (59).
constexpr std::uint8_t kSpanInputNumberSignBits = 11;

}  // namespace

int StreetSpanInput::PositionCount() const {
  return table_ == nullptr ? 0 : std::clamp(table_->positionCount, 0, kInputTextSize);
}

int StreetSpanInput::GroupCount() const {
  return table_ == nullptr ? 0 : std::clamp(table_->groupCount, 0, kMaxWordGroups);
}

int StreetSpanInput::GroupOf(int p) const {
  if (!HasPosition(p)) return -1;
  const int g = table_->positions[p].group;
  return g >= 0 && g < kMaxWordGroups ? g : -1;
}

int StreetSpanInput::WordIndexOf(int p) const { return HasPosition(p) ? table_->positions[p].word : -1; }

int StreetSpanInput::WordCount(int g) const {
  if (table_ == nullptr || g < 0 || g >= kMaxWordGroups) return 0;
  return std::clamp(table_->groups[g].wordCount, 0, kMaxGroupWords);
}

const WordAlternative& StreetSpanInput::EmptyWord() {
  static const WordAlternative empty = [] {
    WordAlternative w;
    w.first = -1;
    w.index = -1;
    w.kind = -1;
    w.lexiconFirst = -1;
    return w;
  }();
  return empty;
}

const WordAlternative& StreetSpanInput::Word(int g, int index) const {
  // WordCount is 0 for a null table or a bad group, so this one test covers the group as well as
  // the index.
  if (index < 0 || index >= WordCount(g)) return EmptyWord();
  return table_->groups[g].words[static_cast<std::size_t>(index)];
}

const WordAlternative& StreetSpanInput::Near(const WordAlternative& w, int delta) const {
  if (IsEmpty(w)) return EmptyWord();
  // The group is found again from w.first, so w must come from this table. Stepping past either
  // end of the group gives the empty word.
  return Word(GroupOfWord(w), w.index + delta);
}

bool StreetSpanInput::Has(const WordAlternative& w, int cls, int mode) const {
  return lexicon_ != nullptr && !IsEmpty(w) && w.HasLexiconCode(*lexicon_, cls, mode) != 0;
}

const LexiconEntry* StreetSpanInput::FirstEntry(const WordAlternative& w) const {
  // The entry must lie within both the list's own count and its fixed capacity.
  if (lexicon_ == nullptr || w.lexiconCount <= 0 || w.lexiconFirst < 0 || w.lexiconFirst >= lexicon_->count ||
      w.lexiconFirst >= LexiconEntryList::kCapacity) {
    return nullptr;
  }
  const LexiconEntry& e = lexicon_->entries[static_cast<std::size_t>(w.lexiconFirst)];
  return e.code != nullptr ? &e : nullptr;
}

int StreetSpanInput::FirstClass(const WordAlternative& w) const {
  const LexiconEntry* e = FirstEntry(w);
  return e != nullptr ? e->code->cls : -1;
}

int StreetSpanInput::FirstSubclass(const WordAlternative& w) const {
  const LexiconEntry* e = FirstEntry(w);
  return e != nullptr ? e->code->subclass : -1;
}

int StreetSpanInput::FirstValue(const WordAlternative& w) const {
  const LexiconEntry* e = FirstEntry(w);
  return e != nullptr ? e->code->value : -1;
}

int StreetSpanInput::FirstFlags(const WordAlternative& w) const {
  const LexiconEntry* e = FirstEntry(w);
  return e != nullptr ? e->flags : 0;
}

int StreetSpanInput::FirstLength(const WordAlternative& w) const {
  const LexiconEntry* e = FirstEntry(w);
  return e != nullptr ? e->length : 0;
}

bool StreetSpanInput::EndsWith(int p, const char* text) const {
  if (!HasPosition(p)) return false;
  const WordAlternative& w = WordAt(p);
  const int n = static_cast<int>(std::strlen(text));
  // The lengths must be equal, so text has to be the whole word and not just its ending.
  if (IsEmpty(w) || w.length != n || p + n > PositionCount()) return false;
  return table_->MatchWordBackwards(p, text, true, 0);
}

bool StreetSpanInput::ShortRunHoldsNumberSign(int p) const {
  if (!HasPosition(p)) return false;
  const int at = table_->positions[p].packedIndex;
  if (at < 0 || at >= kInputTextSize) return false;
  const std::uint8_t* run = table_->packedText.data() + at;
  const std::size_t available = static_cast<std::size_t>(kInputTextSize - at);
  if ((run[0] & kReadingOpens) == 0) return false;
  // The scan for the closing byte stops after five bytes or at the end of packedText, whichever
  // comes first; a run still open there is refused.
  const std::size_t limit = std::min<std::size_t>(5, available);
  std::size_t closing = 0;
  while (closing < limit && (run[closing] & kReadingCloses) == 0) ++closing;
  if (closing == limit) return false;
  for (std::size_t i = 0; i <= closing; ++i) {
    if ((run[i] & 0x0F) == kSpanInputNumberSignBits) return true;
  }
  return false;
}

int StreetSpanInput::CountClass(const WordAlternative& w, int cls) const {
  int n = 0;
  // Class gives -1 outside the table, so positions past its end are not counted for a real class.
  for (int p = w.first; p < w.first + w.length; ++p) n += Class(p) == cls ? 1 : 0;
  return n;
}

bool StreetSpanInput::HasUnrecognised(const WordAlternative& w) const {
  return CountClass(w, kClassUnrecognised) > 0;
}
