// Where the street-name word, a following unit designator and a level
// designator lie in the parsed input: the locators that fill the lookup's
// span state and the pass's copy of it, and the resets of both.
#include <algorithm>
#include <cstddef>

#include "lookup/afbuf.h"
#include "lookup/bfbuf.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_options.h"
#include "lookup/word_lexicon.h"
#include "street/candidates/street_candidate_matcher.h"
#include "street/candidates/street_match_workspace.h"
#include "street/candidates/street_span_input.h"

namespace {

// First-entry values that get their own rules: 21 and 17 in FindDesignatorInGroup, 11 in
// IsDesignatorWord.
constexpr int kLocatorValueUnitWord = 21;
constexpr int kLocatorValueOf = 17;
constexpr int kLocatorValueSuite = 11;

// Index of the first entry of w of class 2, or of class 1 with subclass 1;
// -1 when none.
int LocatorDesignatorEntry(const LexiconEntryList* lexicon, const WordAlternative& w) {
  if (lexicon == nullptr || w.lexiconFirst < 0) return -1;
  // A negative lexiconCount gives an empty range, and entries past the list's count or capacity
  // are not read.
  const int end = std::min({w.lexiconFirst + std::max(w.lexiconCount, 0), lexicon->count, LexiconEntryList::kCapacity});
  for (int i = w.lexiconFirst; i < end; ++i) {
    const LexiconCode* code = lexicon->entries[static_cast<std::size_t>(i)].code;
    if (code == nullptr) continue;
    if (code->cls == kSpanUnitClass || (code->cls == kSpanDirectionalClass && code->subclass == 1)) return i;
  }
  return -1;
}

// Where the designator of entry e of word w begins: a reversed entry ends
// at the word's first position, any other entry covers the word.
int LocatorDesignatorStart(const LexiconEntry& e, const WordAlternative& w) {
  // Positions run from the last printed letter backwards. With first 10, word length 8 and a
  // reversed entry of length 3 the result is 15, so positions 15 to 17, the printed front of the
  // word, hold the designator. The entry's code must not be null.
  return e.code->subclass == kSpanReversedSubclass ? w.first - e.length + w.length : w.first;
}

// Records word as the designator with its lexiconFirst unchanged, even for a number sign, whose
// entries the caller has not looked at.
void LocatorTakeDesignator(StreetSpanState& w, const WordAlternative& word) {
  w.designatorStart = word.first;
  w.designatorWord = word.index;
  w.designatorEntry = word.lexiconFirst;
}

}  // namespace

// Dereferences workspace without a test. LocateDesignatorInLine, LocateDesignatorAfterBareWord and
// LocateStreetWordAfter rely on their caller having tested it.
StreetSpanState& StreetCandidateMatcher::SpanState() { return workspace->spanState; }

// The concourse mark is not carried over, and the copy's lastGroupTried keeps its value. A new
// span field has to be added here by hand to reach the copy.
void StreetCandidateMatcher::CopySpanState(StreetSpanCopy& copy) {
  if (workspace == nullptr) return;
  const StreetSpanState& w = SpanState();
  copy.designatorActive = w.designatorActive;
  copy.group = w.group;
  copy.streetWord = w.streetWord;
  copy.streetStart = w.streetStart;
  copy.designatorStart = w.designatorStart;
  copy.designatorWord = w.designatorWord;
  copy.designatorEntry = w.designatorEntry;
  copy.levelActive = w.levelActive;
  copy.levelGroup = w.levelGroup;
  copy.levelNextWord = w.levelNextWord;
  copy.levelNextStart = w.levelNextStart;
  copy.levelStart = w.levelStart;
  copy.levelWord = w.levelWord;
  copy.levelEntry = w.levelEntry;
}

void StreetCandidateMatcher::ResetForLookup() {
  extendedByRecord = 0;
  ResetNumberSigns();
  choices.clear();
  spareChoices.clear();
  unmatchedChoices.clear();
  matchCount = formCode = 0;
  stopFilter = designatorMark = choiceMade = hyphenFlag = choiceMatched = sameTextFlag = simpleRecordAdded = 0;
  sameTextFirst = sameTextSecond = otherFirst = recordCount = 0;
  // These two restart at -1, unlike the zeroed members around them.
  pairLength = secondLength = -1;
  closed = unitDone = 0;
  kindWord = 0;
  retainedChoices.clear();
  lastLocatedSpan = {};
  hintRecordFlag = joinedNumberFlag = roomStepFlag = 0;
  hintRecordPosition = choiceNumberEnd = 0;
}

// Clears just the two active flags and the street word. The other span fields keep old values,
// which mean nothing until a flag is set again. lastGroupTried becomes -1 because 0 is a valid
// group.
void StreetCandidateMatcher::ClearSpanCopy() {
  if (bfbuf == nullptr) return;
  StreetSpanCopy& copy = bfbuf->span_state;
  copy.designatorActive = copy.streetWord = copy.streetStart = copy.levelActive = 0;
  copy.lastGroupTried = -1;
}

// Goes through at most the first three lexicon entries in order, and the first one that reaches a
// return decides for the whole word. A word of one position has no entry test: it must be a number
// sign.
bool StreetCandidateMatcher::IsDesignatorWord(const WordAlternative& word, std::int32_t group) const {
  const StreetSpanInput in(table, lexicon);
  if (in.IsEmpty(word)) return false;
  if (word.length == 1) return word.kind == kWordPunctuation && in.Class(word.first) == kClassNumberSign;
  if (lexicon == nullptr || word.lexiconFirst < 0) return false;
  // The value comes from the first entry, even when the loop is judging the class of a later one.
  const int v = in.FirstValue(word);
  const int afterKind = in.Near(word, -1).kind;
  // With lexiconFirst 40, five entries and a list of 42, the end is the smallest of 43 and 42, so
  // entries 40 and 41 are read.
  const int end = std::min({word.lexiconFirst + std::min(std::max(word.lexiconCount, 0), 3), lexicon->count,
                            LexiconEntryList::kCapacity});
  for (int i = word.lexiconFirst; i < end; ++i) {
    const LexiconEntry& e = lexicon->entries[static_cast<std::size_t>(i)];
    if (e.code == nullptr) continue;
    const int c = e.code->cls;
    // Refuses the word outright, so a later unit entry cannot rescue it.
    if (c == kSpanLevelClass && afterKind == kWordLetters && word.index > 1 && group > 1) return false;
    // Value 11 is accepted here ahead of the flag test below when at most one word is printed
    // after it. Further from the end, a following word of letters or kind 2 makes the next test
    // skip the entry.
    if (c == kSpanUnitClass && word.index < 2 && v == kLocatorValueSuite) return true;
    const bool designator = c == kSpanUnitClass || c == kSpanLevelClass;
    if (designator && v == kLocatorValueSuite && (afterKind == kSpanKind2 || afterKind == kWordLetters)) continue;
    if (!designator && !(c == kSpanDirectionalClass && e.code->subclass == 1)) continue;
    // Position first + 1 is the next-to-last printed letter, so this refuses a five-position word
    // of value 2 with an S there.
    if (v == 2 && in.Reads(word.first + 1, 'S', false) && word.length == 5) return false;
    return (e.flags & (kLexiconFlagFour | kLexiconFlagEight)) == 0;
  }
  return false;
}

// Tries three forms in turn: a lone short word, a designator printed first in the group, and group
// 1 taken without a designator. The copy is written only on the way to returning true, so a failed
// try leaves it as it was. An empty group fails all three.
bool StreetCandidateMatcher::FindDesignatorInGroup(StreetSpanCopy& copy, std::int32_t g) {
  const StreetSpanInput in(table, lexicon);
  const int n = in.WordCount(g);
  if (n == 1) {
    const WordAlternative& w = in.Word(g, 0);
    if (w.length < 5) {
      // One letter is allowed without a designator, so 4B is taken, while AB, with two letters,
      // must itself be a designator word.
      if (w.length >= 1 && in.CountClass(w, kClassLetter) > 1 && !IsDesignatorWord(w, g)) return false;
      copy.group = g;
      copy.designatorActive = 1;
      copy.streetWord = in.WordIndexOf(w.first);
      copy.streetStart = w.first;
      copy.designatorStart = 0;
      return true;
    }
  }
  // Word indices rise towards the start of the printed line, so index n - 1 is the word printed
  // first and -1 steps to the one after it.
  const WordAlternative& last = in.Word(g, n - 1);
  const WordAlternative& afterLast = in.Near(last, -1);
  if (g > 0 && n > 1 && IsDesignatorWord(last, g)) {
    const int v = in.FirstValue(last);
    // Values 21 and 17 count only in a two-word group, depending on the word that follows. After
    // 21, a word of two positions passes and one of three does not. After 17, one position passes,
    // two never do, and three or more pass unless the word is letters. A refused word still goes
    // on to the group 1 rule.
    const bool accepted =
        (v != kLocatorValueUnitWord && v != kLocatorValueOf) ||
        (n == 2 && ((v == kLocatorValueUnitWord && afterLast.length < 3) ||
                    (v == kLocatorValueOf && (afterLast.length < 2 ||
                                              (afterLast.length > 2 && afterLast.kind != kWordLetters)))));
    if (accepted) {
      copy.designatorStart = last.first;
      copy.group = g;
      copy.designatorActive = 1;
      copy.streetStart = afterLast.first;
      copy.streetWord = in.WordIndexOf(afterLast.first);
      return true;
    }
  }
  if (afbuf != nullptr && afbuf->puerto_rico == 0 && in.GroupCount() > 2 && n > 1 && g == 1) {
    const ::WordGroup& one = table->groups[1];
    if (workspace != nullptr && workspace->wordGroup != 1 && last.index > 0 && last.kind == kWordLetters && one.formatCount >= 1) {
      const int format = one.formats[0][0];
      // Here g is 1, so this is the same word as last. A group of four words led by a three-letter
      // word is refused; led by a two-letter word it is refused only for format 7 or 9.
      const WordAlternative& oneLast = in.Word(1, in.WordCount(1) - 1);
      if (format == 9 || format == 7 || (n > 3 && oneLast.kind == kWordLetters && oneLast.length > 2)) return false;
    }
    copy.designatorActive = 1;
    copy.group = 1;
    copy.streetStart = last.first;
    copy.streetWord = in.WordIndexOf(last.first);
    return true;
  }
  return false;
}

// Fills the designator fields from the word at p, then lets LocateStreetWordAfter set the street
// word from the word the chosen branch ends on. designatorStart is not cleared first:
// LocateDesignatorInLine and LocateStreetWordAfter both react to a value left from before.
void StreetCandidateMatcher::LocateDesignatorSpan(std::int32_t p) {
  if (workspace == nullptr) return;
  const StreetSpanInput in(table, lexicon);
  StreetSpanState& w = SpanState();
  w.designatorActive = 1;
  w.group = in.GroupOf(p);
  w.designatorWord = in.WordIndexOf(p);
  const WordAlternative* a = &in.WordAt(p);
  const int n = in.WordCount(w.group);
  // A mailbox or class 19 word is not taken as the designator itself. The search moves two words
  // on if a unit word or number sign stands there, and otherwise the span is switched off. The
  // move stays in the same group, so n remains right.
  if ((workspace->mailboxLength > 0 && p == workspace->mailboxStart) || in.Has(*a, kSpanClass19, 0)) {
    const WordAlternative& twoAfter = in.Near(*a, -2);
    if (a->index > 1 && (in.Has(twoAfter, kSpanUnitClass, 0) || in.Class(twoAfter.first) == kClassNumberSign)) {
      w.designatorActive = 1;
      w.group = in.GroupOf(twoAfter.first);
      w.designatorWord = in.WordIndexOf(twoAfter.first);
      a = &twoAfter;
    } else {
      w.designatorActive = 0;
      return;
    }
  }
  // p lies in the last printed word of a line of three or more, so the designator may be anywhere
  // before it and the whole line is searched.
  if (a->index == 0 && n > 2) {
    a = &LocateDesignatorInLine(*a, n);
  } else if (in.FirstEntry(*a) == nullptr) {
    const WordAlternative* next = LocateDesignatorAfterBareWord(*a, n);
    // Null means the designator was withdrawn and its fields already reset, so no street word may
    // be set.
    if (next == nullptr) return;
    a = next;
  } else {
    const int e = LocatorDesignatorEntry(lexicon, *a);
    if (e >= 0) {
      const LexiconEntry& entry = lexicon->entries[static_cast<std::size_t>(e)];
      w.designatorEntry = e;
      w.designatorStart = LocatorDesignatorStart(entry, *a);
      w.designatorWord = a->index;
      if (w.designatorStart != 0 && in.Has(*a, kSpanUnitClass, 0) && in.FirstSubclass(*a) == 4 && a->length == 3 &&
          table->AlternativeText(a) == "BLD") {
        workspace->buildingFlag = 1;
      }
      // The street word is the one printed after the designator. At index 0 nothing follows, and
      // the designator word serves as both.
      if (a->index > 0) a = &in.Near(*a, -1);
    }
  }
  LocateStreetWordAfter(*a);
}

// Searches the line from its first printed word to its last and returns the word to use as the
// street word, which is a itself when no designator turns up.
const WordAlternative& StreetCandidateMatcher::LocateDesignatorInLine(const WordAlternative& a, int n) {
  const StreetSpanInput in(table, lexicon);
  StreetSpanState& w = SpanState();
  const LexiconEntry* first = in.FirstEntry(a);
  // The last word carries a unit entry with flag 4, so it is recorded as the designator and also
  // returned as the street word.
  if (first != nullptr && (first->flags & kLexiconFlagFour) != 0 && first->code->cls == kSpanUnitClass) {
    w.designatorEntry = a.lexiconFirst;
    w.designatorStart = a.first;
    w.designatorWord = a.index;
    return a;
  }
  w.designatorEntry = 0;
  const int g = in.GroupOfWord(a);
  for (int j = 1; j <= n; ++j) {
    const WordAlternative& b = in.Word(g, n - j);
    // A number sign in last place is passed over because no word follows it, and so is one printed
    // right after a class 19 word.
    if (j != n && b.kind == kWordPunctuation && in.Class(b.first) == kClassNumberSign &&
        !in.Has(in.Near(b, 1), kSpanClass19, 1)) {
      w.designatorStart = b.first;
      w.designatorWord = b.index;
      return in.Near(b, -1);
    }
    const int e = LocatorDesignatorEntry(lexicon, b);
    if (e < 0) continue;
    const LexiconEntry& entry = lexicon->entries[static_cast<std::size_t>(e)];
    if (entry.code->subclass == kSpanReversedSubclass) {
      // Gives the same start as LocatorDesignatorStart does for a reversed entry.
      w.designatorStart = b.length - entry.length + b.first;
    } else if (j == n && w.designatorStart != 0) {
      // The loop returns as soon as it sets designatorStart, so a nonzero value here was there
      // before the call, and it is kept.
      return a;
    } else {
      w.designatorStart = b.first;
    }
    w.designatorEntry = e;
    w.designatorWord = b.index;
    const WordAlternative& c = b.index < 1 ? a : in.Near(b, -1);
    // Steps over punctuation between designator and number. For a unit word, a number sign and a
    // number at indices 2, 1 and 0, the unit word is found first, c is the sign, and the number is
    // returned.
    if (c.kind == kWordPunctuation && c.index > 0) return in.Near(c, -1);
    if (c.index == 1 && c.kind == kWordUnrecognised) return in.Near(c, -1);
    return c;
  }
  return a;
}

// Handles a word without lexicon entries by looking at its neighbours. Returns the street word, or
// null when the designator is withdrawn.
const WordAlternative* StreetCandidateMatcher::LocateDesignatorAfterBareWord(const WordAlternative& a, int n) {
  const StreetSpanInput in(table, lexicon);
  StreetSpanState& w = SpanState();
  const WordAlternative& before = in.Near(a, 1);
  // Takes the word printed before a as the designator if a is digits or kind 6. A class 2 word
  // will do in any group, but class 1 with subclass 1 needs a two-word group and plain digits. The
  // street word is a in either case.
  const auto signWordRule = [&]() -> const WordAlternative* {
    if (in.FirstEntry(before) != nullptr && (a.kind == kWordDigits || a.kind == kSpanKind6) && n > 1 &&
        (in.FirstClass(before) == kSpanUnitClass ||
         (n == 2 && in.FirstClass(before) == kSpanDirectionalClass && in.FirstSubclass(before) == 1 &&
          a.kind == kWordDigits))) {
      LocatorTakeDesignator(w, before);
    }
    return &a;
  };
  if (a.index == 0) {
    if (n == 2 && before.length == 1 && before.kind == kWordPunctuation &&
        in.Class(before.first) == kClassNumberSign) {
      LocatorTakeDesignator(w, before);
      return &a;
    }
    return signWordRule();
  }
  if (a.length != 1) return &a;
  // Steps over a lone unrecognised character and then over a number sign, so the hyphen rules
  // below look at the word after them.
  const WordAlternative* c = a.kind == kWordUnrecognised ? &in.Near(a, -1) : &a;
  if (c->index > 0 && c->kind == kWordPunctuation && in.Class(c->first) == kClassNumberSign) c = &in.Near(*c, -1);
  const int m = c->index;
  const bool hyphen = c->kind == kWordPunctuation && in.Class(c->first) == kClassHyphen;
  const WordAlternative& c1 = in.Near(*c, -1);
  const WordAlternative& c2 = in.Near(*c, -2);
  // An index of at least 2 ensures that both the unit word after the hyphen and the street word
  // after that exist.
  if (m > 1 && hyphen && in.FirstClass(c1) == kSpanUnitClass) {
    LocatorTakeDesignator(w, c1);
    return &c2;
  }
  // Hyphen, suffix, unit word, street word: with the hyphen at index 4 the unit word is at 2 and
  // index 1 is returned.
  if (m >= 4 && hyphen && in.FirstClass(c1) == kSpanSuffixClass && in.FirstClass(c2) == kSpanUnitClass) {
    LocatorTakeDesignator(w, c2);
    return &in.Near(*c, -3);
  }
  const WordAlternative& cb = in.Near(*c, 1);
  if (m > 0 && hyphen && n - m > 1 && in.FirstEntry(cb) != nullptr && in.FirstClass(cb) == kSpanSuffixClass) {
    // After a suffix and a hyphen, a final word that is another suffix, or at least five letters
    // without an entry, withdraws the designator. Any other word there becomes the street word.
    const bool plain = in.FirstEntry(c1) == nullptr && c1.kind == kWordLetters && c1.length > 4;
    if ((plain || in.FirstClass(c1) == kSpanSuffixClass) && c1.index == 0) {
      w.designatorActive = 0;
      w.group = -1;
      w.designatorWord = 0;
      return nullptr;
    }
    return &c1;
  }
  return c;
}

void StreetCandidateMatcher::LocateStreetWordAfter(const WordAlternative& a) {
  const StreetSpanInput in(table, lexicon);
  StreetSpanState& w = SpanState();
  // With no designator but a level already found, the level's own word is reused. This works only
  // if LocateStreetNameSpan has run before.
  if (w.designatorStart == 0 && w.levelActive != 0 && w.levelStart != 0 && w.levelNextStart != 0) {
    w.streetWord = w.levelNextWord;
    w.streetStart = w.levelNextStart;
  } else if (in.IsEmpty(a)) {
    w.streetWord = -1;
    w.streetStart = 0;
  } else if (a.length == 3 && a.kind == kWordLetters && in.Reads(a.first, 'X', true) &&
             in.Reads(a.first + 1, 'O', true) && in.Reads(a.first + 2, 'B', true) && a.index != 0) {
    const WordAlternative& after = in.Near(a, -1);
    w.streetWord = after.index;
    w.streetStart = after.first;
  } else {
    w.streetWord = a.index;
    w.streetStart = a.first;
  }
}

// Finds a level designator at p and then the word that goes with it, looking first after the
// designator and then before it. When the word at p has no level entry, only the group and the
// cleared next and concourse fields change; levelActive keeps its value.
void StreetCandidateMatcher::LocateStreetNameSpan(std::int32_t p) {
  if (workspace == nullptr) return;
  const StreetSpanInput in(table, lexicon);
  StreetSpanState& w = SpanState();
  w.levelGroup = in.GroupOf(p);
  w.levelNextStart = w.levelNextWord = w.concourse = 0;
  const WordAlternative& a = in.WordAt(p);
  if (!in.Has(a, kSpanLevelClass, 0)) return;
  w.levelEntry = a.lexiconFirst;
  w.levelWord = a.index;
  w.levelStart = a.first;
  w.levelActive = 1;
  int r = in.FirstLength(a);
  // The designator and its number share one word. With levelStart 10, a word of four positions and
  // an entry of two, the number starts at 12, since the designator printed last holds 10 and 11. A
  // qualifying word before it can still replace this below.
  if (a.index == 0 && a.kind == kSpanKind6 && a.length > r && (in.FirstFlags(a) & kLexiconFlagFour) != 0) {
    w.levelNextStart = w.levelStart + r;
    w.levelNextWord = 0;
  }
  const WordAlternative* b = &a;
  // The entry may span several words, so b moves back over them. For an entry of length 9 ending
  // in a word of 3, the step to a word of 5 leaves 9 - 1 - 5 = 3, the 1 being the gap, and the
  // walk stops.
  while (b->length < r && !in.IsEmpty(in.Near(*b, 1))) {
    b = &in.Near(*b, 1);
    r = r - 1 - b->length;
  }
  const WordAlternative& after = in.Near(*b, -1);
  // The following word is taken if it is the last one, or if it is digits followed by punctuation
  // and one more word. A directional without flag 4 is not taken as the level's word.
  if (lookupOptions.Get(Option::kStreetMatchRules) != 0 &&
      (b->index == 1 || (b->index == 3 && in.Near(*b, -2).kind == kWordPunctuation && after.kind == kWordDigits)) &&
      !in.Has(after, kSpanDirectionalClass, 1)) {
    w.levelNextWord = after.index;
    w.levelNextStart = after.first;
    return;
  }
  const WordAlternative& before = in.Near(*b, 1);
  if (!in.IsEmpty(before) &&
      ((in.FirstEntry(before) != nullptr && in.FirstClass(before) == kSpanClass12) || before.kind == kSpanKind6)) {
    w.levelNextWord = before.index;
    // Skips the last two printed letters of a longer word: for 2ND at position 10 the start is 12,
    // the digit. A word of one or two positions starts at its first.
    w.levelNextStart = before.first + (before.length > 2 ? 2 : 0);
    return;
  }
  // Reached only when neither neighbour fits. The level is then withdrawn, leaving just the
  // concourse mark and the group.
  if (in.EndsWith(b->first, "CONCOURSE")) {
    w.concourse = 1;
    w.levelActive = w.levelNextWord = w.levelNextStart = w.levelEntry = w.levelWord = w.levelStart = 0;
  }
}

// Makes the given word the street word and looks for the designator in the word printed before it.
// An already active designator is left alone.
void StreetCandidateMatcher::MarkDesignatorFromWord(const WordAlternative& word) {
  if (workspace == nullptr) return;
  StreetSpanState& w = SpanState();
  if (w.designatorActive == 1) return;
  const StreetSpanInput in(table, lexicon);
  w.designatorActive = 1;
  w.group = in.GroupOf(word.first);
  w.designatorWord = word.index + 1;
  w.streetWord = word.index;
  w.streetStart = word.first;
  const WordAlternative& before = in.Near(word, 1);
  const int e = LocatorDesignatorEntry(lexicon, before);
  // The span stays active without a recognised designator, and designatorEntry and designatorStart
  // keep their earlier values.
  if (e < 0) return;
  w.designatorEntry = e;
  w.designatorStart = LocatorDesignatorStart(lexicon->entries[static_cast<std::size_t>(e)], before);
}
