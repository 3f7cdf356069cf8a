// The input span handed to the street-candidate matcher as the possible
// primary number and unit of a street-name candidate: the words beside the
// street name up to a unit designator, no more than 10 positions.
#include <cstddef>
#include <cstdint>

#include "lookup/input_text_table.h"
#include "lookup/lookup_options.h"
#include "lookup/word_lexicon.h"
#include "street/binary/street_search_input.h"
#include "street/candidates/street_candidate_matcher.h"
#include "street/candidates/street_line_word_tests.h"
#include "street/candidates/street_match_workspace.h"
#include "street/numbers/house_number_stage.h"

namespace {

constexpr int kNumberSideFlag = 0x04;
constexpr int kLongestNumberSpan = 10;
constexpr int kDesignatorCodeClass = 2;
constexpr int kSeparatorMostLetters = 7;

// Null for an index outside the group's words, so callers can ask for the neighbours of a word,
// such as index - 2, without testing the range first.
const WordAlternative* FormWordAt(const ::WordGroup& g, int index) {
  if (index < 0 || index >= g.wordCount || index >= kMaxGroupWords) return nullptr;
  return &g.words[static_cast<std::size_t>(index)];
}

bool HasDesignatorEntry(const WordAlternative& w, const LexiconEntryList& lexicon) {
  return w.HasLexiconCode(lexicon, kDesignatorCodeClass, 1) != 0;
}

}  // namespace

void HouseNumberStage::EvaluateNumberForms(const ZipCandidate& z, const StreetNameCandidate& k, StreetSearchInput& n) {
  // These three are reset before the first return, so a call that gives up early doesn't leave the
  // previous candidate's values in the input.
  n.fractionMark = 0;
  n.numberAbsent = 0;
  n.formCount = 0;
  const InputTextTable& t = TextTable();
  const ::WordGroup* lineGroup = StreetLineGroup();
  if (lineGroup == nullptr) return;
  const ::WordGroup& g = *lineGroup;
  // The subtraction needs StreetLineGroup to answer a pointer into t.groups itself; a pointer to a
  // copy would give a meaningless index.
  const int group = static_cast<int>(lineGroup - t.groups.data());
  StreetCandidateMatcher& m = CandidateMatcher();
  const auto classAt = [&](int q) {
    return WordTests().PositionInUse(q) ? t.positions[static_cast<std::size_t>(q)].cls : -1;
  };

  int a = z.searchEntry.keyIndex + k.start - k.lengthChange;
  int r = 0;
  if ((z.searchEntry.flags & kNumberSideFlag) != 0) {
    const WordAlternative* v = WordTests().PositionInUse(a) ? t.AlternativeAt(a) : nullptr;
    if (v == nullptr) return;
    // r counts the positions of the name's word that lie above a: a word with first 20 and length
    // 6 gives 3 when a is 22. It stays 0 without the flag, and below 0 means that no part of this
    // word is handed over.
    r = v->first + v->length - a - 1;
    if (r > kLongestNumberSpan) {
      n.numberAbsent = 1;
      return;
    }
    if (r == 1) {
      // A single unrecognised position is stepped over and not counted as a number, so the rest
      // runs as if the name had filled its word.
      if (classAt(a) == kClassUnrecognised) {
        ++a;
        r = 0;
      }
    } else {
      a += r;
    }
  }
  int c = a + 1;
  const WordAlternative* s = WordTests().PositionInUse(c) && t.positions[static_cast<std::size_t>(c)].group == group
                                 ? FormWordAt(g, t.positions[static_cast<std::size_t>(c)].word)
                                 : nullptr;
  // CollectAlternativeMatches writes to the input, so it must stay behind the tests in front of
  // it. A result above 0 means the word can be a directional; c and S then move on to the next
  // word, and S becomes null if there is none.
  if (s != nullptr && (n.alternativeSearch != 0 || (n.directionalSearch != 0 && n.directionalCodeCount == 0)) &&
      CollectAlternativeMatches(z, c, g, n) > 0) {
    c += 1 + s->length;
    s = FormWordAt(g, s->index + 1);
  }
  const bool elsewhere = c >= t.positionCount || (r == 0 && WordTests().PositionInUse(c) &&
                                                  t.positions[static_cast<std::size_t>(c)].group != group);
  const int count = g.wordCount;
  // The word count stands for "no word left", which the first test below relies on before S is
  // dereferenced.
  const int d = s != nullptr ? s->index : count;
  const int p = c - 2;
  // Used where no span qualifies: the matcher compares its candidates, and they are not cleared
  // first.
  const auto compare = [&]() { m.CompareCandidates(group, k.start, 0); };
  const auto clear = [&]() {
    m.ClearCandidates();
    m.secondPass = 1;
  };
  const auto add = [&](int last, int positions) { m.AddCandidatesFromInput(last, positions, false, 0, false, false, true); };

  // Without a further word, the r positions of the name's own word are all that can be the number.
  if (d >= count) {
    if (r == 0) return compare();
    clear();
    return add(p, r);
  }
  if (elsewhere) return compare();
  if (d == count - 1) {
    if (r == 0) {
      if (s->kind == kWordUnrecognised || s->length > kLongestNumberSpan) return compare();
      clear();
      return add(s->LastPosition(), s->length);
    }
    clear();
    // Word and remainder are handed over together only if they fit: 3 and 4 positions give a span
    // of 7, while 3 and 8 would give 11, so only the 3 are taken.
    if (s->kind != kWordUnrecognised && s->kind != kWordPunctuation && r + s->length <= kLongestNumberSpan) {
      return add(s->LastPosition(), r + s->length);
    }
    return add(p, r);
  }
  if (d == count - 2) return HandTwoWordSpan(*s, *FormWordAt(g, d + 1), r, p, c);
  HandSpanBeforeDesignator(g, *s, r, p, group, k.start);
}

// S and S' (the word in front of it) are the line's last two words.
void HouseNumberStage::HandTwoWordSpan(const WordAlternative& s, const WordAlternative& s1, int r, int p, int c) {
  const InputTextTable& t = TextTable();
  StreetCandidateMatcher& m = CandidateMatcher();
  const auto classAt = [&](int q) {
    return WordTests().PositionInUse(q) ? t.positions[static_cast<std::size_t>(q)].cls : -1;
  };
  const auto add = [&](int last, int positions) { m.AddCandidatesFromInput(last, positions, false, 0, false, false, true); };
  const int both = s.length + s1.length;
  const bool hyphenWord = s1.kind == kWordPunctuation && classAt(s1.first) == kClassHyphen;
  // Cleared once for all branches, since each of them hands over exactly one span.
  m.ClearCandidates();
  m.secondPass = 1;
  if (r != 0) {
    if (s.kind == kWordPunctuation) {
      // A hyphen joins the remainder to the word in front of it: 3 positions, the hyphen and a
      // word of 2 make a span of 6.
      if (classAt(c) == kClassHyphen && r + both <= kLongestNumberSpan) return add(s1.LastPosition(), r + both);
      return add(p, r);
    }
    // S' is left out when it is a designator, punctuation or too long; S is then still tried with
    // the remainder, and the remainder alone is the last resort.
    if (HasDesignatorEntry(s1, Lexicon()) || s1.kind == kWordPunctuation || r + both > kLongestNumberSpan) {
      if (r + s.length < kLongestNumberSpan) return add(s.LastPosition(), r + s.length);
      return add(p, r);
    }
    return add(s1.LastPosition(), r + both);
  }
  if (HasDesignatorEntry(s1, Lexicon()) || hyphenWord || both > kLongestNumberSpan) {
    return add(s.LastPosition(), s.length);
  }
  const ::WordGroup& g = *t.GroupAt(s.first);
  const WordAlternative* before = FormWordAt(g, s.index - 1);
  const WordAlternative* twoBefore = FormWordAt(g, s.index - 2);
  // In reading order this is digits, letters, punctuation, letters. The letters in front of the
  // punctuation are then kept out of the number, and only the digit word is handed over.
  if (lookupOptions.Get(Option::kSuffixAndUnitRules) != 0 && s.index > 1 && s.kind == kWordLetters &&
      before != nullptr && !HasDesignatorEntry(*before, Lexicon()) && before->kind == kWordPunctuation &&
      twoBefore != nullptr && twoBefore->kind == kWordLetters && s1.kind == kWordDigits) {
    return add(s1.LastPosition(), s1.length);
  }
  add(s1.LastPosition(), both);
}

// Three or more words remain from S: the span runs to the first unit
// designator word.
void HouseNumberStage::HandSpanBeforeDesignator(const ::WordGroup& g, const WordAlternative& s, int r, int p, int group,
                                                int start) {
  const InputTextTable& t = TextTable();
  StreetCandidateMatcher& m = CandidateMatcher();
  const auto classAt = [&](int q) {
    return WordTests().PositionInUse(q) ? t.positions[static_cast<std::size_t>(q)].cls : -1;
  };
  const auto add = [&](int last, int positions) { m.AddCandidatesFromInput(last, positions, false, 0, false, false, true); };
  const auto clear = [&]() {
    m.ClearCandidates();
    m.secondPass = 1;
  };
  const auto isHyphenWord = [&](const WordAlternative* w) {
    return w != nullptr && w->length == 1 && w->kind == kWordPunctuation && classAt(w->first) == kClassHyphen;
  };
  const WordAlternative* s1 = FormWordAt(g, s.index + 1);
  const WordAlternative* y = nullptr;
  // Words are indexed against reading order, so this finds the designator nearest to the street
  // name, S itself included.
  for (int i = s.index; i < g.wordCount && i < kMaxGroupWords; ++i) {
    if (m.IsDesignatorWord(g.words[static_cast<std::size_t>(i)], group)) {
      y = &g.words[static_cast<std::size_t>(i)];
      break;
    }
  }
  if (y == nullptr) {
    if (r != 0) {
      // With no designator to bound the span, only S may join the remainder, and only as a
      // recognised word that keeps the total within 10.
      if (s.kind == kWordUnrecognised || s.kind == kWordPunctuation || r + s.length > kLongestNumberSpan) {
        clear();
        return add(p, r);
      }
      m.ClearCandidates();
      return add(s.LastPosition(), r + s.length);
    }
    if (s.kind == kWordUnrecognised || s.length > kLongestNumberSpan) {
      m.CompareCandidates(group, start, 0);
      return;
    }
    const WordAlternative* s2 = s1 != nullptr ? FormWordAt(g, s1->index + 1) : nullptr;
    clear();
    // Two short words around a hyphen count as one number: lengths 2, 1 and 3 give a span of 6. If
    // any test fails, S goes alone. A non-null s2 implies that s1 is there too.
    if (s.length > 3 || !isHyphenWord(s1) || s2 == nullptr || s2->length > 3) return add(s.LastPosition(), s.length);
    return add(s2->LastPosition(), s.length + s1->length + s2->length);
  }
  // The designator follows the name directly, so no word lies between them and only the remainder
  // can be handed over.
  if (y->index == s.index) {
    if (r != 0) {
      clear();
      return add(p, r);
    }
    m.CompareCandidates(group, start, 0);
    return;
  }
  // A one-position separator before the designator belongs to it.
  const WordAlternative* stepped = FormWordAt(g, y->index - 1);
  // The index test keeps S from being taken as the separator, so y stays above S and the word y1
  // below always exists.
  if (stepped != nullptr && stepped->index > s.index && stepped->length == 1 &&
      (stepped->kind == kWordUnrecognised || isHyphenWord(stepped))) {
    y = stepped;
  }
  const WordAlternative& y1 = *FormWordAt(g, y->index - 1);
  const WordAlternative* y2 = FormWordAt(g, y->index - 2);
  const WordAlternative* y3 = FormWordAt(g, y->index - 3);
  clear();
  if (y->index == s.index + 1) return add(y1.LastPosition(), r + y1.length);
  if (y->index == s.index + 2 && y2 != nullptr) {
    // The span shrinks in steps until it stays below 10: with words of 3 and 4, a remainder of 2
    // gives 9 and all is taken; a remainder of 3 gives 10, so it is dropped and the two words go
    // as 7.
    if (y1.length + y2->length + r < kLongestNumberSpan) return add(y1.LastPosition(), r + y1.length + y2->length);
    if (r != 0 && y1.length + y2->length < kLongestNumberSpan) return add(y1.LastPosition(), y1.length + y2->length);
    return add(y1.LastPosition(), y1.length);
  }
  // With three or more words in between, the remainder no longer counts. The number is the word
  // beside the designator, widened over a hyphen to the word on its other side.
  if (isHyphenWord(y2) && y1.length <= kSeparatorMostLetters && y3 != nullptr) {
    return add(y1.LastPosition(), y1.length + y2->length + y3->length);
  }
  add(y1.LastPosition(), y1.length);
}
