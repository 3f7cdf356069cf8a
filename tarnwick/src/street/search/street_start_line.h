#pragma once
// The street line as the street-name start rules see it: the words of the
// workspace's current group by index, the questions the rules ask of a
// word's lexicon entries, and the appending of street-name candidates. A
// word slot outside the group reads as a cleared word (kind 0, no entries)
// and gains no candidate.

#include <algorithm>
#include <cstdint>
#include <initializer_list>

#include "lookup/input_text_table.h"
#include "lookup/word_lexicon.h"
#include "street/candidates/street_match_workspace.h"

// Modes of WordAlternative::HasLexiconCode.
inline constexpr int kLexiconAny = 0;
inline constexpr int kLexiconWhole = 1;
inline constexpr int kLexiconPartial = 2;
inline constexpr int kLexiconSelectorScore = 0;
inline constexpr int kLexiconSelectorLength = 1;
inline constexpr int kLexiconSelectorOffset = 2;
inline constexpr int kLexiconSelectorDetail = 6;

// A lexicon entry's code and flags, -1 for a missing code.
inline int CategoryOf(const LexiconEntry& e) { return e.code != nullptr ? e.code->cls : -1; }
inline int SubcategoryOf(const LexiconEntry& e) { return e.code != nullptr ? e.code->subclass : -1; }
inline int DetailOf(const LexiconEntry& e) { return e.code != nullptr ? e.code->value : -1; }
inline bool IsPartial(const LexiconEntry& e) { return (e.flags & kLexiconFlagFour) != 0; }

class StreetStartLine {
 public:
  StreetStartLine(const InputTextTable& table, const LexiconEntryList& lexicon, StreetMatchWorkspace& workspace)
      : table_(table), lexicon_(lexicon), workspace_(workspace) {
    if (workspace.group != nullptr) n_ = std::min(workspace.group->wordCount, kMaxGroupWords);
  }

  int Count() const { return n_; }
  int Start() const { return workspace_.startWordIndex; }
  bool In(int k) const { return k >= 0 && k < n_; }
  const WordAlternative& W(int k) const { return In(k) ? workspace_.group->words[static_cast<std::size_t>(k)] : none_; }

  int Kind(int k) const { return W(k).kind; }
  int Length(int k) const { return W(k).length; }
  int Index(int k) const { return W(k).index; }
  bool KindIs(int k, std::initializer_list<int> kinds) const {
    for (const int kind : kinds) {
      if (Kind(k) == kind) return true;
    }
    return false;
  }
  bool HasEntries(int k) const { return W(k).lexiconCount > 0; }
  // The first entry of category c exists (and is whole, or partial).
  bool Has(int k, int c) const { return In(k) && W(k).HasLexiconCode(lexicon_, c, kLexiconWhole) != 0; }
  bool HasAny(int k, int c) const { return In(k) && W(k).HasLexiconCode(lexicon_, c, kLexiconAny) != 0; }
  bool HasPartial(int k, int c) const { return In(k) && W(k).HasLexiconCode(lexicon_, c, kLexiconPartial) != 0; }
  int Value(int k, int c, int selector) const {
    return In(k) ? W(k).LexiconEntryValue(lexicon_, c, 1, selector) : -1;
  }
  int Detail(int k, int c) const { return Value(k, c, kLexiconSelectorDetail); }
  int MatchedLength(int k, int c) const { return Value(k, c, kLexiconSelectorLength); }
  // The first entry of the word, whatever its category; null without.
  const LexiconEntry* First(int k) const {
    const WordAlternative& w = W(k);
    if (!In(k) || w.lexiconCount <= 0 || w.lexiconFirst < 0 || w.lexiconFirst >= LexiconEntryList::kCapacity) {
      return nullptr;
    }
    return &lexicon_.entries[static_cast<std::size_t>(w.lexiconFirst)];
  }
  int FirstCategory(int k) const { return First(k) != nullptr ? CategoryOf(*First(k)) : -1; }
  int FirstSubcategory(int k) const { return First(k) != nullptr ? SubcategoryOf(*First(k)) : -1; }
  int FirstDetail(int k) const { return First(k) != nullptr ? DetailOf(*First(k)) : -1; }
  // The class of the word's first position; 0 outside the group.
  int Class(int k) const {
    const int p = W(k).first;
    return In(k) && p >= 0 && p < table_.positionCount ? table_.PositionEntry(p)->cls : 0;
  }
  // Every position reads as the text's letters from its last letter back,
  // and the word has as many positions as the text letters.
  bool Reads(int k, const char* text) const {
    return In(k) && W(k).first >= 0 && W(k).first < table_.positionCount &&
           table_.MatchWordBackwards(W(k).first, text, false, 0);
  }
  void Add(int k, int offset = 0, int kind = 0, bool mark = false) const {
    if (In(k)) workspace_.AddStreetNameCandidate(lexicon_, W(k), offset, kind, mark);
  }
  const InputTextTable& Table() const { return table_; }
  const LexiconEntryList& Lexicon() const { return lexicon_; }
  StreetMatchWorkspace& Workspace() const { return workspace_; }

 private:
  const InputTextTable& table_;
  const LexiconEntryList& lexicon_;
  StreetMatchWorkspace& workspace_;
  int n_ = 0;
  WordAlternative none_{};
};
