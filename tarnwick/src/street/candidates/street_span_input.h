#pragma once
// Reads of the parsed input for the street-span steps of the candidate
// matcher, safe for any position, group or word index the input yields: a
// word slot outside its group reads as an empty word (no positions, no
// kind (-1), no lexicon entries, index -1), a position outside the table as one of no
// class and no readings.

#include <cstdint>

#include "lookup/input_text_table.h"
#include "lookup/word_lexicon.h"

// The scan's further word kinds the span rules test by number.
inline constexpr int kSpanKind2 = 2;
inline constexpr int kSpanKind6 = 6;
inline constexpr int kSpanKind8 = 8;
inline constexpr int kSpanKind9 = 9;

// Lexicon classes the span rules test: suffixes, directionals, unit and
// level designators, and the further classes by number.
inline constexpr int kSpanSuffixClass = 0;
inline constexpr int kSpanDirectionalClass = 1;
inline constexpr int kSpanUnitClass = 2;
inline constexpr int kSpanClass4 = 4;
inline constexpr int kSpanClass5 = 5;
inline constexpr int kSpanClass8 = 8;
inline constexpr int kSpanClass9 = 9;
inline constexpr int kSpanLevelClass = 10;
inline constexpr int kSpanClass12 = 12;
inline constexpr int kSpanClass13 = 13;
inline constexpr int kSpanClass19 = 19;
// Designator class bits of a unit and a level designator, and the code of
// a number sign.
inline constexpr int kSpanUnitBits = 128;
inline constexpr int kSpanLevelBits = 64;
inline constexpr int kSpanNumberSignCode = 200;
// Subclass of an entry matched reading backwards.
inline constexpr int kSpanReversedSubclass = 'I';

class StreetSpanInput {
 public:
  StreetSpanInput(const InputTextTable* table, const LexiconEntryList* lexicon) : table_(table), lexicon_(lexicon) {}

  bool HasPosition(int p) const { return table_ != nullptr && p >= 0 && p < PositionCount(); }
  int PositionCount() const;
  int GroupCount() const;
  // The class of position p; -1 outside the table.
  int Class(int p) const { return HasPosition(p) ? table_->positions[p].cls : -1; }
  // The word group of position p; -1 outside the table.
  int GroupOf(int p) const;
  // The word index of position p within its group; -1 outside the table.
  int WordIndexOf(int p) const;
  int WordCount(int g) const;
  const WordAlternative& Word(int g, int index) const;
  const WordAlternative& WordAt(int p) const { return Word(GroupOf(p), WordIndexOf(p)); }
  // The word delta places from w in w's group (+1 the word printed before).
  const WordAlternative& Near(const WordAlternative& w, int delta) const;
  int GroupOfWord(const WordAlternative& w) const { return GroupOf(w.first); }
  bool IsEmpty(const WordAlternative& w) const { return &w == &EmptyWord(); }

  // has(w, cls, mode): w has an entry of the class, mode 1 only one without
  // flag 4.
  bool Has(const WordAlternative& w, int cls, int mode) const;
  // w's first lexicon entry; null when w has none or it lies outside the
  // list.
  const LexiconEntry* FirstEntry(const WordAlternative& w) const;
  // Class, subclass and value of w's first entry; -1 when it has none.
  int FirstClass(const WordAlternative& w) const;
  int FirstSubclass(const WordAlternative& w) const;
  int FirstValue(const WordAlternative& w) const;
  int FirstFlags(const WordAlternative& w) const;
  int FirstLength(const WordAlternative& w) const;

  bool Reads(int p, char letter, bool wildcard) const { return HasPosition(p) && table_->CanReadAs(p, letter, wildcard); }
  // The word at p read from its last letter matches text.
  bool EndsWith(int p, const char* text) const;
  // The packed readings of position p form a run of at most five bytes
  // that holds a reading whose low four bits are 11 (the number sign).
  bool ShortRunHoldsNumberSign(int p) const;
  // Number of w's positions of the class.
  int CountClass(const WordAlternative& w, int cls) const;
  // One of w's positions has class 14 (unrecognised).
  bool HasUnrecognised(const WordAlternative& w) const;

  const InputTextTable* table() const { return table_; }
  const LexiconEntryList* lexicon() const { return lexicon_; }

  static const WordAlternative& EmptyWord();

 private:
  const InputTextTable* table_;
  const LexiconEntryList* lexicon_;
};
