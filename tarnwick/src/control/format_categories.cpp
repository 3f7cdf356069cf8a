// The rules that accept a dictionary match of the format analysis and turn
// it into a category: by the match's code and the word's place and shape.
#include <initializer_list>
#include <string>

#include "control/format_analyzer.h"
#include "database/open/word_lists.h"
#include "lookup/afbuf.h"
#include "lookup/lookup_options.h"

namespace {

// The two letter-valued subclasses exclude each other: CategorizeMatch refuses kSubI unless
// readingOrderSearch is 1 and refuses kSubN when it is 1, so a later test that names both admits
// whichever fits the current search.
constexpr int kSubN = 'N';
constexpr int kSubI = 'I';

bool OptionOn(Option position) { return lookupOptions.Get(position) != 0; }

// A null word gives -1, which none of the rules list as a kind. At the edge of a line a test such
// as KindOf(left) != 5 therefore passes, while KindIn fails.
int KindOf(const WordAlternative* w) { return w == nullptr ? -1 : w->kind; }
int LengthOf(const WordAlternative* w) { return w == nullptr ? 0 : w->length; }
bool KindIn(const WordAlternative* w, std::initializer_list<int> kinds) {
  for (const int k : kinds)
    if (KindOf(w) == k) return true;
  return false;
}



// The range test comes first because positions are computed from word bounds. A position outside
// the table reads as no letter, so a negated test on it succeeds.
bool CanReadAt(const InputTextTable& t, int p, char ch) {
  return p >= 0 && p < t.positionCount && t.CanReadAs(p, ch, true);
}

// A position outside the table does not count as unrecognised, so it cannot make LastTwoReadable
// fail.
bool Unrecognised(const InputTextTable& t, int p) {
  return p >= 0 && p < t.positionCount && t.positions[static_cast<std::size_t>(p)].cls == kClassUnrecognised;
}

// Text runs backwards through the table: w.first holds the word's last letter and w.first + 1 the
// letter before it. For a one-letter word the second test already looks past the word.
bool LastTwoReadable(const InputTextTable& t, const WordAlternative& w) {
  return !Unrecognised(t, w.first) && !Unrecognised(t, w.first + 1);
}

bool ReadsText(const InputTextTable& t, const WordAlternative& w, const char* text) {
  return w.first >= 0 && w.first < t.positionCount && t.MatchWordBackwards(w.first, text, true, 0);
}

bool AnyCounted(const std::array<int, kMatchCategories>& c) {
  for (const int k : c)
    if (k != 0) return true;
  return false;
}

}  // namespace

// A count of zero or less returns 0 without touching entries.
int CountUnrecognisedEntries(const InputPosition* entries, int count) {
  int n = 0;
  for (int i = 0; i < count; ++i)
    if (entries[i].cls == kClassUnrecognised) ++n;
  return n;
}

// Works on the match held in the members and returns a category number, or -1 to refuse it. The
// code's class picks the rule, then subclass, value, word shape and the counts so far decide;
// classes 3 and 5 go to their own methods. Table, word, group and code are dereferenced unchecked,
// so they must be set before the call. Word index 0 is the last word of the line and n - 1 the
// first, so right is the word read next and left the one read before.
int FormatAnalyzer::CategorizeMatch(int start) {
  const InputTextTable& t = *table;
  const WordAlternative& w = *word;
  const int n = group->wordCount;
  const WordAlternative* right = WordAtIndex(w.index - 1);
  const WordAlternative* left = WordAtIndex(w.index + 1);
  const int m = matchLength, cls = code->cls, sub = code->subclass, val = code->value;
  const bool isFirst = w.index == n - 1;
  // A word with first 20 and length 5 covers positions 20 to 24: its first letter is at 24 and its
  // last at 20.
  const int firstLetter = w.first + w.length - 1;
  const auto& C = categoryCount;
  const auto& F = formatCounter;
  if (sub == kSubI && readingOrderSearch != 1) return -1;
  if (sub == kSubN && readingOrderSearch == 1) return -1;
  switch (cls) {
    case 0:
      switch (sub) {
        case 4:
          if (w.kind == 6 || w.kind == 9) return 12;
          // The last word while flag8 is 0, or any word while categoryCount[0] is still 0, is
          // taken at once. The stricter tests below apply to what remains.
          if ((w.index == 0 && flag8 == 0) || C[0] == 0) return 0;
          if (flag4 != 0) return (w.kind == 1 || w.kind == 3) && w.length > 2 ? 12 : -1;
          // Keeps this subclass away from the first two words: with n 5, index 2 passes (4 < 5)
          // and index 3 does not.
          return w.index + 2 < n ? 0 : -1;
        case 5:
          return w.kind == 6 || w.kind == 9 ? 12 : 0;
        case 6:
          if (readingOrderSearch == 1 && (C[4] == 1 || F[2] != 0)) return 5;
          return w.index + 1 < n ? 0 : -1;
        case 7:
          // A match more than one longer than the word is refused, unless this is the last word or
          // the next word is of kind 1 or 5.
          if (w.index > 0 && !KindIn(right, {1, 5}) && w.length + 1 < m) return -1;
          return 24;
        case 8:
          if (w.index == 0) return 0;
          if (right != nullptr && right->lexiconCount > 0 && (C[2] > 0 || C[10] > 0)) return 0;
          return KindIn(right, {0, 6, 9}) ? -1 : 0;
        case 11:
        case 12:
          // With nothing in counts 0 and 2, a word not of kind 3 gets plain category 0. The line
          // below then serves kind 3, or a line where count 2 is already set, and gives 25.
          if (w.kind != 3 && C[2] == 0 && C[0] == 0) return 0;
          return C[0] == 0 && KindOf(left) != 5 ? 25 : -1;
        case 0:
        case 1:
        case 2:
        case 3:
        case 9:
        case 10:
        case 13:
        case 14:
        case 15:
          if (val == 31 && m == 2) return -1;
          // One extra position of match length is tolerated: a word of 5 passes with a match of 6
          // but not 7. Values 200 and 206 are exempt.
          if (w.length + 1 < m && val != 200 && val != 206) return -1;
          // The letter tests here tell apart words that reach the same value; each inspects one
          // position where a wrong reading would show.
          if (val == 141 && m == w.length && !CanReadAt(t, firstLetter, 'A')) return -1;
          if (val == 85 && m == w.length && CanReadAt(t, firstLetter, 'H')) return -1;
          if (val == 66 && m == 4 && CanReadAt(t, w.first + w.length - 3, 'K')) return -1;
          return 0;
        default:
          return -1;
      }
    case 1:
      // The first word of a longer line can only become 21 in this class, so the kSubN rule below
      // is reached by later words or by a line of one word.
      if (n > 1 && isFirst) return sub == 1 ? 21 : -1;
      if (sub == 1) return 21;
      // A match of length 3 passes whatever the word's length; otherwise the word may be at most
      // one shorter than the match.
      if (sub == kSubN) return w.length + 1 >= m || m == 3 ? 1 : -1;
      return -1;
    case 2:
      if (sub == 2 || sub == 4) return val == 3 && m == 4 && w.index > 1 && CanReadAt(t, firstLetter, 'Y') ? -1 : 2;
      if (sub == 3) return afbuf->puerto_rico != 0 && flag8 == 0 && n >= 4 ? 2 : -1;
      if (sub == kSubI || sub == kSubN) {
        // The limits from here on apply to the letter-valued subclasses only; subclasses 2, 3 and
        // 4 have returned above. Most of them need index > 1, meaning at least two words follow.
        if (w.length + 1 < m || (afbuf->puerto_rico != 0 && val == 20 && exact == 0)) return -1;
        if ((val == 12 || val == 13) && w.index > 1) return -1;
        if (val == 14 && w.index > 1 && m == 3) return -1;
        const bool threeWordTwelve = n == 3 && val == 12 && w.index == 1;
        if (threeWordTwelve) return -1;
        if (val == 11 && w.index > 1 && m != 3 && !KindIn(right, {1, 5})) return -1;
        if (val == 6 && w.index > 1 && m == 5) return -1;
        if (val == 10 && w.index > 1 && !CanReadAt(t, firstLetter, 'H')) return -1;
        if (val == 1 && !CanReadAt(t, firstLetter, 'N')) return -1;
        return 2;
      }
      return -1;
    case 3:
      return CategorizeClassThree();
    case 4:
      // A nonzero categoryCount[4] closes class 4 for the line, so this test must precede the one
      // that sets markerFlag.
      if (C[4] != 0) return -1;
      if (sub == kSubI || sub == kSubN) return 4;
      if (sub == recordLayoutConstants.recordCode) {
        // Accepting by the record code has a side effect that the other ways into category 4 do
        // not have: markerFlag is raised.
        markerFlag = 1;
        return 4;
      }
      return -1;
    case 5:
      return CategorizeClassFive();
    case 6:
      return OptionOn(Option::kWideningRules) && afbuf->military_zip == 0 ? -1 : 6;
    case 7:
      return sub == 1 || sub == 2 || sub == kSubN ? 7 : -1;
    case 8:
      if (sub == 1) return 22;
      // Value 12 needs an exact match; other values may be inexact, with the match at most one
      // longer than the word.
      if (sub == kSubN && m <= w.length + 1 && (exact != 0 || val != 12)) return 8;
      return -1;
    case 9:
      if (sub == 1) return 23;
      return sub == kSubN ? 9 : -1;
    case 10:
      if (sub == 2 || sub == kSubI || sub == kSubN) {
        if (val == 8 && w.length == 4 && groupIndex == 2) return -1;
        // Refused when the last letter cannot be R and the one before it cannot be O, so a
        // five-letter word that can end in OR is kept.
        if (val == 1 && w.length == 5 && m == 2 && !CanReadAt(t, w.first, 'R') && !CanReadAt(t, w.first + 1, 'O'))
          return -1;
        if (val == 1 && w.length == 9 && groupIndex == 2) return -1;
        if (val == 4 && w.length == 5 && CanReadAt(t, w.first + w.length - 2, 'I')) return -1;
        if (val == 5 && w.length == 5 && CanReadAt(t, w.first, 'Y') && CanReadAt(t, w.first + 1, 'R')) return -1;
        // These three words are spelled out because length and value alone would let them through
        // as category 10.
        if (val == 8 && w.length == 4 &&
            (ReadsText(t, w, "ALTO") || ReadsText(t, w, "ALTA") || ReadsText(t, w, "AUTO")))
          return -1;
        if (val == 5 && w.length == 4 && ReadsText(t, w, "TAJO")) return -1;
        return 10;
      }
      return -1;
    case 11:
      return isFirst ? 11 : -1;
    case 12:
      return 12;
    case 13:
      return OptionOn(Option::kWideningRules) && val == 3 && m == 4 ? -1 : 13;
    case 14:
      return isFirst ? 14 : -1;
    case 15:
      return 15;
    case 16: {
      // Short or weak matches go first: below length 3 a score of 80 is needed, and a kind 0 word
      // needs at least 84 at any length.
      if ((m < 3 && score < 80) || (w.kind == 0 && score <= 83) || (m == 2 && w.length == 2 && w.kind == 3 && isFirst))
        return -1;
      const bool wholeLine = group->charCount == m + 1;
      const bool startHere = start >= 0 && start < t.positionCount &&
                             t.positions[static_cast<std::size_t>(start)].group == groupIndex;
      if (m <= 7 && !CanReadAt(t, w.first, 'G') && !wholeLine && !startHere) return -1;
      // Length 8 or more is enough. A shorter match must fill the line, which means charCount is
      // exactly one more than the match: 7 for a match of 6.
      return m > 7 || wholeLine ? 16 : -1;
    }
    case 17:
      // In lines of three or four words only the first two qualify: with n 4, indexes 2 and 3 pass
      // while 0 and 1 fail.
      return (n == 3 || n == 4) && w.index < n - 2 ? -1 : 17;
    case 18:
      return exact != 0 && w.index > 0 ? 18 : -1;
    case 19:
      return sub == kSubI || sub == kSubN ? 19 : -1;
    default:
      return -1;
  }
}

// Gives 3 or -1 for CategorizeMatch, from the same members. Subclasses 1 and 4 share the subFour
// test, and subclass 0 is refused unless one of its contexts holds.
int FormatAnalyzer::CategorizeClassThree() {
  const InputTextTable& t = *table;
  const WordAlternative& w = *word;
  const int n = group->wordCount;
  const WordAlternative* right = WordAtIndex(w.index - 1);
  const WordAlternative* left = WordAtIndex(w.index + 1);
  const int m = matchLength, sub = code->subclass;
  const bool isFirst = w.index == n - 1;
  const int firstLetter = w.first + w.length - 1;
  const auto& C = categoryCount;
  const auto subFour = [&]() {
    // Never the last word, never while flag8 is set, and a match as long as the word itself counts
    // only on the first word.
    if (flag8 != 0 || w.index == 0 || (w.length == m && !isFirst)) return -1;
    if (OptionOn(Option::kWordSpanPenalties) && w.length == m && isFirst && KindOf(right) == 0 && LengthOf(right) > 1 &&
        (CanReadAt(t, firstLetter, 'V') || CanReadAt(t, firstLetter, 'B')))
      return -1;
    if (n > 4 && w.index == 3 && w.length == 1 && KindOf(right) == 0 && LengthOf(right) > 3 && m != 1 &&
        CanReadAt(t, w.first, 'S'))
      return -1;
    // Concerns the second word of the line: four letters that can begin with LO, matched at a
    // different length, are refused.
    if (w.length != m && w.index == n - 2 && w.kind == 0 && w.length == 4 && CanReadAt(t, firstLetter, 'L') &&
        CanReadAt(t, firstLetter - 1, 'O'))
      return -1;
    return 3;
  };
  switch (sub) {
    case 0:
      if (C[4] > 0 || (w.index >= 2 && KindOf(right) == 5) ||
          (w.length == m && w.kind == 0 && w.length == 2 && n >= 2 && w.index >= 1 && KindIn(right, {0, 1, 2})))
        return 3;
      // Accepts a word that can end in O after a word that can end in P, as when P and O were
      // split into two words. It must have neighbours on both sides.
      if (m == 3 && w.kind == 0 && n >= 3 && w.index > 0 && w.index < n - 1 && left != nullptr &&
          CanReadAt(t, left->first, 'P') && CanReadAt(t, w.first, 'O') && KindIn(right, {0, 1, 2}))
        return 3;
      return -1;
    case 1:
      if (w.length < 5) return -1;
      // The Puerto Rico setting skips the subFour tests but not the minimum length of five above.
      if (afbuf->puerto_rico != 0) return 3;
      return subFour();
    case 4:
      return subFour();
    case 2:
    case 3:
    case 5:
    case kSubN: {
      if (w.index == 0) return -1;
      if (sub == 5) {
        if (n > 5) return -1;
        const WordAlternative* beforeLeft = WordAtIndex(w.index + 2);
        const auto boxOrUnit = [this](const WordAlternative* x) {
          return x != nullptr && (x->HasLexiconCode(*lexicon, 3, 1) != 0 || x->HasLexiconCode(*lexicon, 4, 1) != 0);
        };
        // In a five-word line this refuses the word before the last when the last has a class 0
        // entry, the first could be a number, and neither of the two words before this one has a
        // class 3 or 4 entry.
        if (n == 5 && w.index == 1 && right != nullptr && right->HasLexiconCode(*lexicon, 0, 1) != 0 &&
            FirstWordCanBeNumber() && !boxOrUnit(left) && !boxOrUnit(beforeLeft))
          return -1;
      }
      return 3;
    }
    case kSubI:
      return 3;
    default:
      return (m == 2 || m == 3) && C[4] > 0 ? 3 : -1;
  }
}

// Order decides here: a nonzero categoryCount[4] settles the result first, then values 11 and 12,
// and the subclass rules see only what is left.
int FormatAnalyzer::CategorizeClassFive() {
  const InputTextTable& t = *table;
  const WordAlternative& w = *word;
  const int n = group->wordCount;
  const int m = matchLength, sub = code->subclass, val = code->value;
  const bool isFirst = w.index == n - 1;
  const auto& C = categoryCount;
  if (C[4] != 0) {
    // A one-letter word matched inexactly against three or more letters must be readable as R or
    // C; everything else in this branch is accepted.
    if (w.length == 1 && exact == 0 && m >= 3 && !CanReadAt(t, w.first, 'R')) return CanReadAt(t, w.first, 'C') ? 5 : -1;
    return 5;
  }
  if (C[5] != 0 && val == 11) return -1;
  // Value 12 is accepted before the subclass switch, so even a subclass the switch would refuse
  // gets through.
  if (val == 12) return 5;
  switch (sub) {
    case 2:
    case 4:
    case 7:
    case 8:
    case kSubI:
    case kSubN:
      // The last word is refused if it has two letters and is not alone, or if the line has more
      // than four words.
      if (w.index == 0 && ((w.length == 2 && n > 1) || n > 4)) return -1;
      if (w.length == 1 && m == 1 && !isFirst) return -1;
      if (w.index > 1 && n > 5 && w.length == 2 && m == 2 && CanReadAt(t, w.first, 'D') &&
          CanReadAt(t, w.first + 1, 'R'))
        return -1;
      if (table->groupCount >= 3 && offset != 0 && m == 1 && groupIndex == 1 &&
          (group->numberFirstWord == 0 || (n >= 7 && w.index <= 2)) && w.length >= 3 && w.kind == 0)
        return -1;
      return 5;
    case 3:
      return n == 1 ? 5 : -1;
    default:
      return -1;
  }
}

// Returns 1 to keep the match and 0 to drop it, by class. Unlike CheckPartialMatch it ignores
// quality and relies on match length, shape and the counts.
int FormatAnalyzer::CheckFlaggedMatch(bool classTwoMark) {
  const WordAlternative& w = *word;
  const int m = matchLength, cls = code->cls, sub = code->subclass;
  const auto& C = categoryCount;
  switch (cls) {
    case 0:
    case 6:
    case 12:
    case 13:
    case 16:
      return 1;
    case 1:
      return sub != 1 ? 1 : 0;
    case 2:
    case 7:
    case 8:
    case 10:
    case 11:
    case 14:
      // The mark overrides the length tests below, which would otherwise drop a match of length 2.
      // AcceptClassTwoMatch sets such a mark for exactly that length.
      if (classTwoMark) return 1;
      if (m <= 2 || sub == 3) return 0;
      // Only a kSubN match of length 5 gets the letter test; it is dropped when the word can begin
      // with D.
      if (m != 5 || sub != kSubN) return 1;
      return CanReadAt(*table, w.first + w.length - 1, 'D') ? 0 : 1;
    case 3:
    case 4:
    case 19: {
      if (w.length == 1) return 0;
      if (w.length == 2) return 1;
      if (!(cls == 19 && OptionOn(Option::kProfileNineRules) && w.index == 0)) return 1;
      const std::string text = table->AlternativeText(&w);
      const std::size_t k = text.find("PHB");
      if (k != std::string::npos && k + 3 <= text.size()) {
        pbpFound = 1;
        pbpPosition = w.first + w.length - 1 + static_cast<int>(k);
        return 0;
      }
      return 1;
    }
    case 5:
      // In these shapes the counts outrank length: count 4 at exactly 1 keeps even a short match,
      // and otherwise a nonzero count 5 drops even a long one.
      if (shape == 6 || shape == 7 || shape == 8) {
        if (C[4] == 1) return 1;
        if (C[5] != 0) return 0;
      }
      return m > 2 ? 1 : 0;
    case 9:
      if (shape == 3 || shape == 4 || shape == 5) return 1;
      return m > 2 ? 1 : 0;
    default:
      return 0;
  }
}

// Returns 0 to refuse and 1 to accept; 2 comes solely from the reading-order test ahead of the
// switch. It weighs quality and readable letters against match length, so shorter matches
// generally need more support. classTwoMark may be set on the way, through AcceptClassTwoMatch.
int FormatAnalyzer::CheckPartialMatch(const FormatMatch& match, bool& classTwoMark) {
  const InputTextTable& t = *table;
  const WordAlternative& w = *word;
  const int n = group->wordCount;
  const WordAlternative* right = WordAtIndex(w.index - 1);
  const WordAlternative* left = WordAtIndex(w.index + 1);
  const int m = matchLength, q = quality, cls = code->cls, sub = code->subclass, val = code->value;
  const int firstLetter = w.first + w.length - 1;
  const auto& C = categoryCount;
  const bool nothingCounted = !AnyCounted(C);
  const bool readable = LastTwoReadable(t, w);
  if (readingOrderSearch == 1 && cls == 0 && sub == 6 && C[4] == 1 && C[5] == 0) return 2;
  switch (cls) {
    case 0: {
      if (shape == 6 || shape == 7)
        return groupIndex == 1 && w.kind == 0 && m == 4 && KindOf(left) != 0 && q > 17 && w.length > 4 ? 1 : 0;
      if (shape == 8) return 0;
      // Shared by subclasses 3, 9 and 15; subclass 3 tries its own conditions first. The order
      // matters: the last word passes before a nonzero categoryCount[0] can refuse it.
      const auto subNine = [&]() {
        if (w.index == 0) return 1;
        if (C[0] > 0) return 0;
        if (C[4] > 0 || w.kind == 6 || w.kind == 9 || KindIn(right, {1, 3, 4}) || (nothingCounted && m > 3)) return 1;
        return m == 2 && nothingCounted && q >= 7 && readable ? 1 : 0;
      };
      const auto subTwo = [&]() { return C[0] == 0 ? 1 : 0; };
      switch (sub) {
        case 0:
        case 1:
        case 7:
          if (m > 2) return 1;
          if (m == 2 && q >= 7 && readable) {
            const bool strongRight = right != nullptr && HasStrongCode1(*right);
            // One exception to an otherwise sufficient match: value 66 on a word of five or more
            // letters just before a last word with a strong code 1.
            return w.index == 1 && strongRight && w.length >= 5 && val == 66 ? 0 : 1;
          }
          return 0;
        case 3:
          if (w.index == 0 && w.length > 8) return 1;
          if (m == 3 && q > 12) return 1;
          if (m == 2 && q > 6 && nothingCounted && readable) return 1;
          return subNine();
        case 9:
        case 15:
          return subNine();
        case 4:
        case 5:
          if (w.kind == 1 || w.kind == 6 || w.kind == 9) return 1;
          return w.index == 0 && n == 1 && w.length >= 10 && m == 2 && q >= 7 ? 1 : 0;
        case 6:
          return 1;
        case 10:
        case 13:
          return m > 3 ? 1 : subTwo();
        case 2:
          return subTwo();
        case 8:
        case 11:
        case 12:
          return 0;
        default:
          if (m == 3 && q > 12) return 1;
          return m == 2 && q >= 7 && nothingCounted && readable ? 1 : 0;
      }
    }
    case 1:
      return m > 3 || w.kind == 6 || w.kind == 9 ? 1 : 0;
    case 2:
      // Short-circuiting matters: AcceptClassTwoMatch runs, and can set the mark, only when
      // readingOrderSearch is not 1 and flag4 is set.
      return readingOrderSearch == 1 || (flag4 != 0 && AcceptClassTwoMatch(match, classTwoMark) != 0) ||
                     IsLongWordBeforeNumber(match)
                 ? 1
                 : 0;
    case 3:
    case 4:
    case 19:
      // Up to length 4 the word must be at least as long as the match: a word of 3 fails against a
      // match of 4.
      if (w.length == 1 || (m <= 4 && w.length < m)) return 0;
      if (w.length == 5 && m == 3 && CanReadAt(t, w.first + 4, 'R') && CanReadAt(t, w.first, 'N') && readable) return 0;
      return shape == 6 || shape == 7 || shape == 8 || m > 2 ? 1 : 0;
    case 5:
      if (!((shape == 6 || shape == 7 || shape == 8) && C[19] != 1 && (C[4] == 1 || C[3] == 1))) return 0;
      return C[5] == 0 ? 1 : 0;
    case 9:
      return shape == 3 || shape == 4 || shape == 5 ? 1 : 0;
    case 10:
      if (m == 2) {
        if (w.kind == 8 && w.length > 2 && q >= 7 && CanReadAt(t, firstLetter, 'F') && readable) return 1;
        if ((w.length == 3 || w.length == 4) && w.kind == 6 && CanReadAt(t, w.first + 1, 'F') &&
            CanReadAt(t, w.first, 'L'))
          return 1;
        return 0;
      }
      return m == 4 && w.kind == 9 && q >= 7 && readable ? 1 : 0;
    case 12:
      return w.kind == 1 || w.kind == 3 || w.kind == 6 || w.kind == 9 ? 1 : 0;
    case 17:
      // An index below n - 1 is any word but the first, so only the first word of the third or a
      // later group can pass.
      if (groupIndex < 2 || w.index < n - 1 || w.kind != 0) return 0;
      return shape == 1 || shape == 6 || shape == 7 ? 1 : 0;
    default:
      return 0;
  }
}

// Two separate ways to accept: a flagged word longer than five letters that splits at a slash, or
// an uncoded two-letter match just before a last word of kind 1. The second alone sets
// classTwoMark; on other paths the caller's value stays as it was.
int FormatAnalyzer::AcceptClassTwoMatch(const FormatMatch& match, bool& classTwoMark) const {
  if (code == nullptr || code->cls != 2) return 0;
  const WordAlternative& w = *word;
  if (w.index > 0 && groupIndex > 0 && w.length > 5 && (match.flags & kLexiconFlagFour) != 0 &&
      AlternativeSplitAtSlash(table->AlternativeText(&w), w.length) >= 0)
    return 1;
  const WordAlternative* right = WordAtIndex(w.index - 1);
  if (code->value == 7 && match.length == 2 && match.endCode == 0 && match.startCode == 0 && w.index == 1 &&
      groupIndex > 0 && w.length == 2 && KindOf(right) == 1) {
    classTwoMark = true;
    return 1;
  }
  return 0;
}

bool FormatAnalyzer::IsLongWordBeforeNumber(const FormatMatch& match) const {
  const WordAlternative& w = *word;
  const WordAlternative* right = WordAtIndex(w.index - 1);
  // Quality must lie exactly 3 below its bound; nearer or farther both fail. The cheap tests run
  // before the scan, which then demands that no position of the word be unrecognised.
  if (code == nullptr || code->cls != 2 || (match.flags & kLexiconFlagFour) == 0 || group->wordCount <= 3 ||
      w.kind != 0 || KindOf(right) != 1 || w.index <= 0 || groupIndex <= 0 || w.length <= 4 ||
      match.qualityBound - match.quality != 3)
    return false;
  for (int p = w.first; p < w.first + w.length; ++p)
    if (Unrecognised(*table, p)) return false;
  return true;
}

// Judges the first word by its position classes. It must have three to six positions and not be of
// kind 5. CategorizeClassThree and ScoreFormats both rely on it.
bool FormatAnalyzer::FirstWordCanBeNumber() const {
  const WordAlternative* w = WordAtIndex(group->wordCount - 1);
  if (w == nullptr || w->length < 3 || w->length > 6 || w->kind == 5) return false;
  int digits = 0, digitsOrMixed = 0, letters = 0, unknown = 0;
  for (int p = w->first; p < w->first + w->length && p < table->positionCount; ++p) {
    const int cls = table->positions[static_cast<std::size_t>(p)].cls;
    if (cls == kClassDigit) ++digits;
    if (cls == kClassDigit || cls == kClassMixedReadings) ++digitsOrMixed;
    if (cls == kClassLetter || cls == kClassLetterReadings) ++letters;
    if (cls == kClassUnrecognised) ++unknown;
  }
  // One certain digit is enough. Without one, three mixed positions against one letter pass (3 >
  // 1), but two against two need a nonzero categoryCount[1]. A wholly unrecognised word also
  // passes, since nothing speaks against digits.
  return digits > 0 || digitsOrMixed > letters || unknown == w->length || (digitsOrMixed > 0 && categoryCount[1] != 0);
}
