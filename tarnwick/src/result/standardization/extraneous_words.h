#pragma once
// What the extraneous-text steps of the engine ask of the words and
// positions of one input line, with every question bounded: positions
// outside the table read as nothing, the word at such a position is the
// shared empty word (length 0, index 0, no lexicon entries), and an empty
// word's first position has no class.

#include <algorithm>
#include <string>

#include "lookup/input_text_table.h"
#include "lookup/lookup_result.h"
#include "lookup/word_lexicon.h"
#include "street/assignment/zip4_assignment.h"
#include "support/fixed_text.h"

namespace extraneous {

// The one empty word, the same the table's word steps meet.
inline const WordAlternative& NoWord() { return InputTextTable::EmptyWord(); }

inline bool InTable(const InputTextTable& t, int p) { return p >= 0 && p < t.positionCount; }

// The word covering position p.
inline const WordAlternative& WordAt(const InputTextTable& t, int p) { return t.WordCovering(p); }

// The class of position p; 0 outside the table.
inline int ClassAt(const InputTextTable& t, int p) {
  return InTable(t, p) ? t.positions[static_cast<std::size_t>(p)].cls : 0;
}

// The class of a word's first position; 0 for the empty word.
inline int FirstClass(const InputTextTable& t, const WordAlternative& w) {
  return w.length > 0 ? ClassAt(t, w.first) : 0;
}

// The range text a..b: the plain text of positions a to b in reading
// order, a blank at b dropped, an ordinal floor phrase shortened; empty
// when b lies below a or outside the table.
inline std::string RangeText(const InputTextTable& t, int a, int b) {
  a = std::max(a, 0);
  if (b < a || a >= t.positionCount) return {};
  return t.PlainTextWithFloor(a, b);
}

// The word's text in reading order; empty for the empty word.
inline std::string WordText(const InputTextTable& t, const WordAlternative& w) {
  if (w.length <= 0 || !InTable(t, w.first) || !InTable(t, w.LastPosition())) return {};
  return t.AlternativeText(&w);
}

// Position p can be read as the letter.
inline bool CanRead(const InputTextTable& t, int p, char letter) { return InTable(t, p) && t.CanReadAs(p, letter, true); }

// The word is exactly as long as the text and each position can be read as
// its letter, an unreadable position matching any letter.
inline bool Reads(const InputTextTable& t, const WordAlternative& w, const char* text) {
  const int n = static_cast<int>(std::char_traits<char>::length(text));
  if (w.length <= 0 || w.length != n || !InTable(t, w.first) || !InTable(t, w.LastPosition())) return false;
  return t.MatchWordBackwards(w.first, text, true, 0);
}

// The lexicon entry the word's first entry index points at; null without
// entries.
inline const LexiconEntry* FirstEntry(const LexiconEntryList& list, const WordAlternative& w) {
  if (w.lexiconCount <= 0 || w.lexiconFirst < 0 || w.lexiconFirst >= list.count) return nullptr;
  return &list.entries[static_cast<std::size_t>(w.lexiconFirst)];
}

inline bool FirstEntryFlagged(const LexiconEntryList& list, const WordAlternative& w, int flag) {
  const LexiconEntry* e = FirstEntry(list, w);
  return e != nullptr && (e->flags & flag) != 0;
}

// The word has an entry of the code (WordAlternative::HasLexiconCode's
// mode); the empty word has none.
inline bool Has(const LexiconEntryList& list, const WordAlternative& w, int code, int mode) {
  return w.length > 0 && w.HasLexiconCode(list, code, mode) != 0;
}

// A value of the word's first entry of the code (selector 3 the flags, 6
// the code's value byte); -1 without one.
inline int EntryValue(const LexiconEntryList& list, const WordAlternative& w, int code, int selector) {
  return w.length > 0 ? w.LexiconEntryValue(list, code, 0, selector) : -1;
}

// The flags of the word's first entry of the code hold the bit.
inline bool EntryFlagBit(const LexiconEntryList& list, const WordAlternative& w, int code, int bit) {
  const int flags = EntryValue(list, w, code, 3);
  return flags >= 0 && (flags & bit) != 0;
}

// The matched secondary number: the one the secondary step matched, else,
// for a unit the street step matched in a room list (record type 49, or
// 57 when the input's add-on confirmed it), the unit number the parse
// read, which is the number the walk matched. Empty when no unit matched.
inline std::string MatchedSecondary(const LookupResult& r) {
  const std::string_view matched = FixedText(r.nineDigit.matchedSecondaryNumber);
  if (!matched.empty()) return std::string(matched);
  const int type = r.recordTypeCode & 0x3F;
  if (type != kZip4FromRoomList && type != kZip4RoomConfirmed) return {};
  return std::string(FixedText(r.parsed.parsedSecondaryNumber));
}

}  // namespace extraneous
