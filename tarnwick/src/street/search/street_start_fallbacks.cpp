// The street-name start fallbacks: starts chosen from a word's first
// lexicon entry and the kinds, lengths and entries of the words after it,
// by the number of words given.

#include "lookup/afbuf.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_options.h"
#include "street/search/street_name_start_stage.h"
#include "street/search/street_start_line.h"

namespace {

// Appends street-name candidates to the workspace when a start word has to be judged by position
// alone. ApplyStartFallback picks a handler from the category of the word's first lexicon entry,
// and the handler tests kinds, lengths and entry categories of the words around it before calling
// StreetStartLine::Add. Rules run top to bottom and a return ends them, so both the order of the
// tests and the order of the Add calls are part of the result. Each method builds its own line
// view over the same workspace group. FallbackStartOffset stands apart: it only computes an index
// and adds nothing.
bool FallbackOptionOn(Option position) { return lookupOptions.Get(position) != 0; }

// The words w0, w1, ... of a fallback: offsets from w0.
struct FallbackWordSlots {
  const StreetStartLine& line;
  int w0;
  // The sum is not clamped, so w(5) may lie past the group. StreetStartLine copes with that: Add
  // ignores such a slot, but a test for kind 0 or for a small length succeeds on it.
  int operator()(int k) const { return w0 + k; }
};

}  // namespace

// Category and subcategory come from the first entry only, whatever other entries the word has. An
// entry without a code yields -1 and takes the default branch.
void StreetNameStartStage::ApplyStartFallback(int w0, int count) {
  const StreetStartLine line(in_.words.Table(), in_.lexicon, in_.streetWorkspace);
  const LexiconEntry* entry = line.First(w0);
  // A word without a usable entry still gets the general rules. They accept null because only the
  // one-word case reads the entry.
  if (entry == nullptr) {
    FallbackGeneral(w0, nullptr, count);
    return;
  }
  switch (CategoryOf(*entry)) {
    case 0:
      // Has looks past the first entry, so a word listed first under category 0 but also holding a
      // whole category 10 entry follows the category 10 rules.
      if (line.Has(w0, 10)) {
        FallbackCategory10(w0, *entry, count);
      } else {
        FallbackGeneral(w0, entry, count);
      }
      return;
    case 1:
      FallbackCategory1(w0, *entry, count);
      return;
    case 2:
      if (SubcategoryOf(*entry) == 2) {
        FallbackDesignatorPair(w0, *entry, count);
      } else {
        FallbackDesignator(w0, *entry, count);
      }
      return;
    case 10:
      if (SubcategoryOf(*entry) == 2) {
        FallbackDesignatorPair(w0, *entry, count);
      } else {
        FallbackCategory10(w0, *entry, count);
      }
      return;
    // A first entry of category 19 yields no candidate at all.
    case 19:
      return;
    default:
      FallbackGeneral(w0, entry, count);
      return;
  }
}

// Moves the word's index back according to auxiliaryWordFlags, or failing that according to the
// group's second word. The result is not clamped at zero.
int StreetNameStartStage::FallbackStartOffset(int word, int count) const {
  const StreetStartLine line(in_.words.Table(), in_.lexicon, in_.streetWorkspace);
  const int k = line.Index(word);
  if (auxiliaryWordFlags[0] != 0) {
    // With only the first flag set, index 5 gives 2, and index 2 gives -1.
    if (auxiliaryWordFlags[1] == 0 && auxiliaryWordFlags[2] == 0) return k - 3;
    // With a further flag set the step back is two, so index 4 gives 2. Index 2 is the exception
    // and gives 1 instead of 0.
    return k == 2 ? 1 : k - 2;
  }
  // The 1 here is a fixed slot of the group, not an offset from the word passed in.
  if (k < count && line.HasEntries(1) && line.FirstCategory(1) == 19) return k - 2;
  return k;
}

// Handles four words in Puerto Rico mode whose first word has at most three characters. Length 3
// takes the first block; shorter words go on to the rules below it.
void StreetNameStartStage::FallbackShortFirstWord(int w0) {
  const StreetStartLine line(in_.words.Table(), in_.lexicon, in_.streetWorkspace);
  const FallbackWordSlots w{line, w0};
  if (line.Length(w(0)) > 2) {
    if (line.Length(w(1)) != 1 || line.Kind(w(1)) != kWordPunctuation) {
      line.Add(w(0));
      line.Add(w(1));
      line.Add(w(2));
    } else {
      line.Add(w(3));
    }
    return;
  }
  if (line.Length(w(1)) == 1 && line.Kind(w(1)) == kWordPunctuation) {
    line.Add(w(3));
    return;
  }
  line.Add(w(2));
  // HasAny also accepts a partial category 1 entry, unlike the Has tests used in most of the other
  // rules.
  if (line.HasAny(w(2), 1)) line.Add(w(3));
  line.Add(w(1));
  // A start with index 1 also offers the word before it. At index 0 the start itself is offered
  // instead, and only when the option is on.
  if (line.Index(w(0)) == 1) {
    line.Add(w(0) - 1);
  } else if (line.Index(w(0)) == 0 && FallbackOptionOn(Option::kStreetMatchRules)) {
    line.Add(w(0));
  }
}

namespace {

// The general rule for one or two words.
void FallbackGeneralOneOrTwo(const StreetStartLine& line, const FallbackWordSlots& w, const LexiconEntry* e, int count,
                     bool puertoRico) {
  if (!line.KindIs(w(0), {4, 5})) line.Add(w(0));
  if (count == 2 && line.KindIs(w(1), {6, 9})) line.Add(w(1));
  // A w0 of kind 1 or 3 has already been added above, so the calls here run w0, w1, w0.
  if (FallbackOptionOn(Option::kStreetMatchRules) && count == 2 && puertoRico && line.KindIs(w(0), {1, 3}) &&
      line.Kind(w(1)) == 0) {
    line.Add(w(1));
    line.Add(w(0));
  }
  if (FallbackOptionOn(Option::kWordSpanPenalties) && count == 2) {
    if (line.Has(w(1), 0) && line.Kind(w(1)) == 0 && line.Kind(w(0)) == 0 && line.Has(w(0), 0)) line.Add(w(1));
    return;
  }
  // A long single word with a partial category 0 entry is offered a second time from an offset. If
  // the first entry has length 4, an 11-character word gets offset 4. The length comes from the
  // word's first entry, which need not be the category 0 one, and e can be null here.
  if (count == 1 && line.Length(w(0)) >= 10 && line.HasPartial(w(0), 0) && e != nullptr) line.Add(w(0), e->length);
}

void FallbackGeneralThree(const StreetStartLine& line, const FallbackWordSlots& w, bool puertoRico) {
  if (line.Kind(w(0)) == 0 && line.Length(w(0)) == 1 && line.Kind(w(1)) == 1 && line.Has(w(2), 2) &&
      line.FirstDetail(w(2)) == 8) {
    return;
  }
  // A w0 of kind 1 puts the later words first: w2, w1, w0 in the Puerto Rico case, otherwise w1,
  // w0. If w1 has a whole category 1 entry and the first case fails, control drops to the common
  // rule below.
  if (line.Kind(w(0)) == 1) {
    if (puertoRico && line.Kind(w(2)) == 0 &&
        (line.Kind(w(1)) == kWordPunctuation ||
         (FallbackOptionOn(Option::kSuffixAndUnitRules) && line.HasEntries(w(1))))) {
      line.Add(w(2));
      line.Add(w(1));
      line.Add(w(0));
      return;
    }
    if (!line.Has(w(1), 1)) {
      line.Add(w(1));
      line.Add(w(0));
      return;
    }
  }
  if (!line.KindIs(w(0), {4, 5})) line.Add(w(0));
  // A kind 4 or 5 word, or a one- or two-character w1 with a whole category 0 or 1 entry, is not
  // offered. A kind 1 w0 followed by a two-character category 1 word can therefore end with w0
  // alone.
  if (line.KindIs(w(1), {5, 4}) || (line.Length(w(1)) < 3 && (line.Has(w(1), 0) || line.Has(w(1), 1)))) return;
  line.Add(w(1));
}

}  // namespace

// Splits by word count and keeps only the four-word case in its own body. There the entries of w1
// decide first, then the length of w0, then its kind.
void StreetNameStartStage::FallbackGeneral(int w0, const LexiconEntry* e, int count) {
  const StreetStartLine line(in_.words.Table(), in_.lexicon, in_.streetWorkspace);
  const FallbackWordSlots w{line, w0};
  const bool puertoRico = in_.afbuf.puerto_rico != 0;
  if (count <= 2) {
    FallbackGeneralOneOrTwo(line, w, e, count, puertoRico);
    return;
  }
  if (count == 3) {
    FallbackGeneralThree(line, w, puertoRico);
    return;
  }
  if (count >= 5) {
    FallbackFiveOrMore(w0, count);
    return;
  }
  // Four words.
  if (line.Has(w(1), 2) ||
      (line.Has(w(1), 10) && (line.Index(w(2)) == 0 || line.Length(w(2)) == 1 || !line.HasEntries(w(2)) ||
                              line.FirstDetail(w(2)) != 118)) ||
      line.Kind(w(1)) == kWordPunctuation) {
    // Here w2 is offered ahead of everything else, since w1 is punctuation or carries a category 2
    // or 10 entry. w1 and w0 follow only if they pass their own tests.
    line.Add(w(2));
    if (line.Kind(w(1)) == 3) {
      line.Add(w(1));
    } else if (line.Index(w(1)) != 0 && line.Length(w(1)) != 1 && line.HasEntries(w(1)) &&
               line.FirstCategory(w(1)) != 0 && line.FirstSubcategory(w(1)) == 2) {
      line.Add(w(1));
    }
    if ((line.Kind(w(1)) == kWordPunctuation && line.Kind(w(0)) == 0 && line.Kind(w(2)) == 0) ||
        (line.Kind(w(1)) != kWordPunctuation &&
         (line.Has(w(0), 9) || (line.Kind(w(0)) == 0 && line.Length(w(0)) > 4)))) {
      line.Add(w(0));
    }
    bool toStepSix = false;
    if (line.Has(w(2), 1) && puertoRico && line.Kind(w(0)) == 1) {
      if (line.Kind(w(3)) != 0) {
        toStepSix = true;
      } else {
        line.Add(w(3));
      }
    }
    if (!toStepSix && line.Kind(w(3)) == 0) {
      if (line.Kind(w(2)) != 0) {
        if (line.Has(w(0), 0) && line.Kind(w(1)) == 0) line.Add(w(1));
        return;
      }
      // For example, a kind 1 w0 and a five-character w3 without a whole category 0 entry add w3,
      // provided w2 has no whole category 1 entry.
      if (line.Length(w(3)) > 4 && line.KindIs(w(0), {1, 8}) && !line.Has(w(2), 1) && !line.Has(w(3), 0)) {
        line.Add(w(3));
      }
    }
    if (line.Kind(w(0)) == 0 && line.Kind(w(1)) == 0 && line.Kind(w(2)) == 0 && line.Has(w(2), 0) &&
        line.Has(w(0), 0) && line.Kind(w(3)) == 1) {
      line.Add(w(1));
    }
    // This test is weaker than the one above, so a w1 added there is passed again here.
    if (line.Has(w(0), 0) && line.Kind(w(1)) == 0) line.Add(w(1));
    return;
  }
  if (line.Has(w(1), 1)) {
    line.Add(w(2));
    // With a category 1 second word, a kind 1 w0 gives w2, w1, w0, while a kind 4 w0 stops after
    // w1.
    if (line.KindIs(w(0), {1, 4})) {
      line.Add(w(1));
      if (line.Kind(w(0)) == 4) return;
    }
    if (line.Kind(w(0)) == kWordPunctuation) return;
    line.Add(w(0));
    return;
  }
  if (line.Length(w(0)) <= 3) {
    if (puertoRico) {
      FallbackShortFirstWord(w0);
      return;
    }
    // Length decides the order: a w0 under three characters puts w1 ahead of it, while one of
    // exactly three puts w1 after it.
    if (line.Length(w(0)) < 3) line.Add(w(1));
    // Lengths 1, 2, 2, 5 pass this test, and w2 then goes in ahead of w0.
    if (line.Length(w(0)) < 3 && line.Length(w(1)) < 3 && line.Length(w(2)) < 3 && line.Length(w(3)) > 4) {
      line.Add(w(2));
    }
    if (!line.KindIs(w(0), {4, 5})) line.Add(w(0));
    if (line.Length(w(0)) == 3) line.Add(w(1));
    if (line.KindIs(w(0), {1, 3}) && line.Kind(w(1)) == 0 && line.Length(w(1)) <= 3 && line.Length(w(2)) > 1) {
      line.Add(w(2));
    }
    if (line.Length(w(2)) < 6 || line.Kind(w(2)) != 0) return;
    // A w1 with a whole category 2 entry was dealt with earlier, so HasAny can only match one that
    // is not whole here.
    if (!(line.Has(w(1), 0) || line.HasAny(w(1), 2) || line.Kind(w(1)) == 1)) return;
    if (line.Has(w(0), 0) || line.Kind(w(3)) != 1) return;
    line.Add(w(2));
    return;
  }
  // From here on w0 has more than three characters. A kind 4 w0 yields w1 alone; a kind 1 w0
  // yields w1, w0 and, when w1 is short, w2.
  if (line.KindIs(w(0), {1, 4}) && line.Kind(w(1)) == 0) {
    line.Add(w(1));
    if (line.Kind(w(0)) != 4) line.Add(w(0));
    if (line.Kind(w(0)) == 1 && line.Length(w(1)) <= 3 && line.Length(w(2)) > 1) line.Add(w(2));
    return;
  }
  if (line.Kind(w(0)) == 0) {
    // The words added are the same either way; only their order changes, with w1 leading once the
    // start has moved back in Puerto Rico mode.
    if (!puertoRico || !in_.afbuf.StreetStartMovedBack()) {
      line.Add(w(0));
      line.Add(w(1));
    } else {
      line.Add(w(1));
      line.Add(w(0));
    }
    return;
  }
  if (line.KindIs(w(0), {1, 3, 4, 8})) line.Add(w(1));
  if (line.KindIs(w(0), {4, 5})) return;
  line.Add(w(0));
}

// Runs numbered steps in order. Most matches return, but some add a word and carry on, so a later
// step may add more.
void StreetNameStartStage::FallbackFiveOrMore(int w0, int count) {
  const StreetStartLine line(in_.words.Table(), in_.lexicon, in_.streetWorkspace);
  const FallbackWordSlots w{line, w0};
  const bool puertoRico = in_.afbuf.puerto_rico != 0;
  // 1. A designator, punctuation, category-4 or level word second.
  if (line.Has(w(1), 2) || line.Kind(w(1)) == kWordPunctuation || line.Has(w(1), 4) || line.Has(w(1), 10)) {
    if (line.Has(w(2), 1)) {
      const int m = line.MatchedLength(w(2), 1);
      // A w2 shorter than its entry's length, say one character against an entry of 5, makes w4
      // the leading candidate instead of w3.
      if (line.Length(w(2)) < m) {
        line.Add(w(4));
        line.Add(w(2), 0, 2);
        return;
      }
      if (count > 5) {
        if (line.Has(w(3), 0) || line.Kind(w(3)) == kWordPunctuation) {
          line.Add(w(4));
        } else if (line.Index(w(0)) == 0 && line.Kind(w(1)) == kWordPunctuation && line.Class(w(1)) == kClassHyphen &&
                   line.Kind(w(0)) == 1 && !puertoRico) {
          line.Add(w(0));
        }
      }
      // A w1 without a level entry counts as carrying flag 8.
      const int levelFlags = line.Value(w(1), 10, 3);
      if (levelFlags < 0 || (levelFlags & kLexiconFlagEight) != 0) line.Add(w(1));
      line.Add(w(3));
      line.Add(w(2), 0, 2);
      if (line.Kind(w(4)) == 0 && line.Has(w(4), 0)) line.Add(w(4));
      return;
    }
    // This case and the next add w0 and then continue with step 3, as step 2 belongs to the other
    // branch. Everything else is finished by FallbackDesignatorWords.
    if (line.HasAny(w(3), 1) && line.Kind(w(0)) == 0 && line.Length(w(0)) > 3 && line.HasAny(w(1), 10) &&
        !line.HasEntries(w(0))) {
      line.Add(w(0));
    } else if (line.HasAny(w(3), 1) && line.Kind(w(0)) == 1 && line.HasAny(w(1), 2) && line.FirstDetail(w(1)) == 1) {
      line.Add(w(0));
    } else {
      FallbackDesignatorWords(w0, count);
      return;
    }
  } else if (line.Index(w(0)) == 0) {
    // 2. A designator among w2 to w4 of a line's last word.
    for (int i = 2; i <= 4; ++i) {
      const int q = w(i);
      if (!(line.Has(q, 2) || (line.Kind(q) == kWordPunctuation && line.Class(q) == kClassNumberSign) ||
            line.Has(q, 4))) {
        continue;
      }
      // count - i is the number of words from the match to the end. With six words, a match at w4
      // leaves 2 and falls back to w0, w1, w2; a match at w2 leaves 4 and gives w3, w4.
      if (count - i < 3) {
        line.Add(w(0));
        line.Add(w(1));
        line.Add(w(2));
      } else {
        if (count - i == 3 && line.Has(q, 2) && line.Kind(w(0)) == 0) line.Add(w(0));
        line.Add(w(i + 1));
        line.Add(w(i + 2));
      }
      // The first matching slot decides; later ones are not examined.
      return;
    }
  }
  // 3. With option kStreetMatchRules. A slot past the group's last word reads as a
  // cleared word and gains no candidate.
  if (FallbackOptionOn(Option::kStreetMatchRules)) {
    // If the group ends at w4, the kind test on w5 still holds, because a missing slot has kind 0.
    // The Add of w5 then does nothing.
    if (line.Has(w(2), 1) && puertoRico && line.KindIs(w(0), {1, 3}) && line.Kind(w(5)) == 0) {
      line.Add(w(5));
      line.Add(w(4));
      line.Add(w(3));
      line.Add(w(2), 0, 2);
      line.Add(w(0));
      return;
    }
    if (line.Has(w(2), 1) && line.Kind(w(0)) == 1 && line.Has(w(1), 19)) {
      line.Add(w(5));
      line.Add(w(4));
      line.Add(w(3));
      line.Add(w(2), 0, 2);
      return;
    }
    if (line.Has(w(4), 0) && in_.afbuf.StreetStartMovedBack() && line.Kind(w(0)) == 0 && line.Kind(w(1)) == 0) {
      line.Add(w(5));
      line.Add(w(4), 0, 1);
      line.Add(w(3));
      line.Add(w(2));
      line.Add(w(0));
      return;
    }
  }
  // 4.
  if (line.Has(w(3), 0) && line.Has(w(4), 0) && line.Has(w(1), 1) && line.Kind(w(5)) == 1 && line.Kind(w(0)) == 0 &&
      count == 6 && puertoRico && line.Kind(w(2)) == 0) {
    // All six words take part in the test, but w5, of kind 1, is not offered.
    line.Add(w(4), 0, 1);
    line.Add(w(3), 0, 1);
    line.Add(w(2));
    line.Add(w(1), 0, 2);
    line.Add(w(0));
    return;
  }
  // 5. A directional second word.
  if (line.Has(w(1), 1)) {
    const int m = line.MatchedLength(w(1), 1);
    // A w1 shorter than its entry's length leads with w3, otherwise with w2. Both paths then offer
    // w1 with candidate kind 2.
    if (line.Length(w(1)) < m) {
      line.Add(w(3));
      line.Add(w(1), 0, 2);
      if (line.KindIs(w(0), {5, 4}) || line.Length(w(0)) < 2) return;
    } else {
      line.Add(w(2));
      line.Add(w(1), 0, 2);
      if (line.Kind(w(3)) == 0 && line.Index(w(4)) > 0 && line.KindIs(w(4), {1, 3})) line.Add(w(3));
      // w0 needs five characters here, and outside Puerto Rico mode also kind 0. A five-character
      // w0 of kind 1 is thus added only in Puerto Rico mode.
      if (line.Length(w(0)) < 5 || (!puertoRico && line.Kind(w(0)) != 0)) return;
    }
    line.Add(w(0));
    return;
  }
  // 6.
  if (line.KindIs(w(0), {1, 3}) && line.Kind(w(1)) == 0 && line.Length(w(1)) <= 3 && line.Length(w(2)) > 1) {
    line.Add(w(2));
  }
  // count is at least 5 on this path, so the last word is w4 or later.
  const int last = w(count - 1);
  if (line.HasEntries(last) && line.FirstCategory(last) == 0 && line.FirstSubcategory(last) == 10 &&
      line.FirstDetail(last) == 1) {
    line.Add(w(2));
  }
  if (line.KindIs(w(0), {1, 4}) || line.Length(w(0)) <= 3) line.Add(w(1));
  if (!line.KindIs(w(0), {4, 5})) line.Add(w(0));
  if (!puertoRico) return;
  // When the start still equals its saved copy there is no earlier position to go back to, so the
  // neighbours of w0 are used.
  if (in_.afbuf.street_start == in_.afbuf.street_start_copy) {
    if (line.Length(w(0)) < 3 && line.Length(w(1)) < 3 && line.Kind(w(2)) != kWordPunctuation) {
      line.Add(w(2));
    } else {
      line.Add(w(1));
      line.Add(w(2));
      line.Add(w(3));
    }
    return;
  }
  // The word that holds the initial analysis start, in its own group.
  const int initial = in_.afbuf.street_start_copy;
  if (initial < 0 || initial >= in_.words.Table().positionCount) return;
  const ::WordGroup& group = *in_.words.Table().GroupAt(initial);
  const int index = in_.words.Table().PositionEntry(initial)->word;
  if (index < 0 || index >= std::min(group.wordCount, kMaxGroupWords)) return;
  // The saved start may lie in a different group from the workspace's current one. StreetStartLine
  // can only add words of the current group, so these candidates go to the workspace directly.
  StreetMatchWorkspace& ws = in_.streetWorkspace;
  ws.AddStreetNameCandidate(in_.lexicon, group.words[static_cast<std::size_t>(index)], 0, 0, false);
  if (index + 1 < group.wordCount) {
    ws.AddStreetNameCandidate(in_.lexicon, group.words[static_cast<std::size_t>(index + 1)], 0, 0, false);
  }
}

// Called from step 1 of FallbackFiveOrMore, where w1 has already matched and w2 has no whole
// category 1 entry. The punctuation block may return early; otherwise the shared rules below it
// run as well.
void StreetNameStartStage::FallbackDesignatorWords(int w0, int count) {
  const StreetStartLine line(in_.words.Table(), in_.lexicon, in_.streetWorkspace);
  const FallbackWordSlots w{line, w0};
  if (line.Kind(w(1)) == kWordPunctuation) {
    if (line.Has(w(2), 2) || line.Has(w(2), 10)) {
      if (line.Has(w(3), 1)) {
        const int m = line.MatchedLength(w(3), 1);
        // A w3 at least as long as its entry gives w4, w3. A shorter one gives w5 (with six or
        // more words), w3, w4.
        if (line.Length(w(3)) >= m) {
          line.Add(w(4));
          line.Add(w(3), 0, 2);
        } else {
          if (count >= 6) line.Add(w(5));
          line.Add(w(3), 0, 2);
          line.Add(w(4), 0, 2);
        }
        return;
      }
    } else {
      if (line.Has(w(2), 0)) {
        line.Add(w(3));
        line.Add(w(2));
        // A single fixed spelling: w0 reading 92 and w3 reading LAKEWOOD also offers w0, after w3
        // and w2.
        if (count == 6 && line.Index(w(2)) == 2 && line.Kind(w(1)) == kWordPunctuation && line.Length(w(1)) == 1 &&
            line.Kind(w(0)) == 1 && line.FirstDetail(w(2)) == 27 && line.Reads(w(0), "92") &&
            line.Reads(w(3), "LAKEWOOD")) {
          line.Add(w(0));
        }
        return;
      }
      if (line.Length(w(0)) < 3 && line.Length(w(2)) < 3) {
        line.Add(w(3));
        // If neither branch applies, w3 stays added and control continues to the shared rules.
        if (line.Has(w(3), 1)) {
          line.Add(w(4));
        } else if (line.Kind(w(0)) == 1 && line.Kind(w(2)) == 1 && line.Has(w(3), 0)) {
          line.Add(w(2));
          line.Add(w(1));
          line.Add(w(0));
          return;
        }
      }
    }
    if (line.Class(w(1)) == kClassHyphen && line.Has(w(0), 8)) line.Add(w(0));
  }
  if (line.Has(w(2), 0)) {
    if (line.Index(w(0)) == 0 && line.Has(w(0), 0) && line.FirstDetail(w(0)) == 157 && line.Has(w(1), 2) &&
        line.FirstDetail(w(1)) == 11) {
      line.Add(w(1));
    }
    line.Add(w(3));
  } else {
    // w4 stands when w3 has a category 2 or 10 entry. Otherwise the length of w2 decides: above 4
    // adds nothing, and 3 selects w3 unless w1 and w3 are both single punctuation marks, which
    // require a one-character kind 0 w4.
    int target = w(4);
    bool add = true;
    if (!line.Has(w(3), 2) && !line.Has(w(3), 10)) {
      if (line.Length(w(2)) > 4) {
        add = false;
      } else if (line.Length(w(1)) == 1 && line.Kind(w(1)) == kWordPunctuation && line.Length(w(3)) == 1 &&
                 line.Kind(w(3)) == kWordPunctuation) {
        add = line.Length(w(4)) == 1 && line.Kind(w(4)) == 0;
      } else if (line.Length(w(2)) == 4) {
        add = false;
      } else {
        target = w(3);
      }
    }
    if (add) line.Add(target);
  }
  if (line.Index(w(0)) == 0) {
    if (count == 5 && line.Has(w(0), 0) && line.Kind(w(1)) == 0 && line.Kind(w(2)) == 0) line.Add(w(1));
    if (count > 5 && (line.Has(w(3), 2) || (line.Kind(w(3)) == kWordPunctuation && line.Class(w(3)) == kClassNumberSign) ||
                      line.Has(w(3), 4))) {
      // Candidates run backwards from the word before the last, down to w4: six words give w4,
      // seven give w5, w4. The return keeps w2 from being added.
      if (count == 6) {
        line.Add(w(4));
      } else if (count == 7) {
        line.Add(w(5));
        line.Add(w(4));
      } else if (count == 8) {
        line.Add(w(6));
        line.Add(w(5));
        line.Add(w(4));
      } else {
        // Four words at most: nine words give w7 down to w4, ten give w8 down to w5.
        for (int back = 2; back <= 5; ++back) line.Add(w(count - back));
      }
      return;
    }
  }
  line.Add(w(2));
}

// Four or more words are first tried on w2, by its category 1 entry and then by kind 0. Longer
// runs that fail both tests share the rules below with three words.
void StreetNameStartStage::FallbackDesignatorPair(int w0, const LexiconEntry& e, int count) {
  const StreetStartLine line(in_.words.Table(), in_.lexicon, in_.streetWorkspace);
  const FallbackWordSlots w{line, w0};
  if (count > 3 && line.Has(w(2), 1)) {
    // A w1 of kind 4 or 5 puts w2 first, and w1 itself follows only if it is not punctuation.
    if (line.KindIs(w(1), {5, 4})) {
      line.Add(w(2));
      if (line.Kind(w(1)) == kWordPunctuation) return;
      line.Add(w(1));
    } else {
      line.Add(w(1));
      if (line.Has(w(0), 10) && line.Index(w(0)) == 0 && line.FirstDetail(w(0)) == 8) line.Add(w(0));
    }
    return;
  }
  if (count > 3 && line.Kind(w(2)) == 0) {
    line.Add(w(2));
    line.Add(w(1));
    line.Add(w(0));
    return;
  }
  if (count < 3) {
    line.Add(w(0));
    // A partial entry offers the word twice, once whole and once with the entry's length as
    // offset.
    if (IsPartial(e)) line.Add(w(0), e.length);
    return;
  }
  if (line.Has(w(1), 1)) {
    if (count > 3) line.Add(w(2));
    line.Add(w(0));
    line.Add(w(1), 0, 2);
    return;
  }
  if (line.Kind(w(1)) != kWordPunctuation) {
    line.Add(w(1));
    line.Add(w(0));
  } else if (!line.KindIs(w(2), {1, 4})) {
    line.Add(w(2));
  }
}

// Paths that end in one last candidate store it in target for the shared Add at the end; paths
// that need nothing more return before it.
void StreetNameStartStage::FallbackDesignator(int w0, const LexiconEntry& e, int count) {
  const StreetStartLine line(in_.words.Table(), in_.lexicon, in_.streetWorkspace);
  const FallbackWordSlots w{line, w0};
  if (count <= 1) {
    if (IsPartial(e)) line.Add(w(0), e.length);
    return;
  }
  // -1 is outside every group, so Add would ignore it.
  int target = -1;
  if (line.Kind(w(0)) == 3) {
    if (line.Has(w(1), 2) || line.Kind(w(1)) == kWordPunctuation) {
      if (count >= 4) {
        if (line.Kind(w(1)) == 3) line.Add(w(1));
        line.Add(w(2));
        // With five or more words and a category 1 w2, w3 is offered after w2.
        if (count < 5 || !line.Has(w(2), 1)) return;
        target = w(3);
      } else if (count == 2) {
        if (line.Kind(w(1)) != 3) return;
        target = w(0);
      } else {
        if (line.Kind(w(1)) == 3) line.Add(w(1));
        if (!line.KindIs(w(2), {2, 6, 9})) return;
        target = w(2);
      }
    } else if (line.Has(w(1), 1)) {
      // Three words give w0, w1, but four or more reverse the direction to w2, w1, w0. Two words
      // give w0 only if w1 is of kind 3.
      if (count == 3) {
        line.Add(w(0));
        target = w(1);
      } else if (count == 2) {
        if (line.Kind(w(1)) != 3) return;
        target = w(0);
      } else {
        line.Add(w(2));
        line.Add(w(1));
        target = w(0);
      }
    } else if (line.Has(w(1), 10)) {
      if (count < 4) return;
      target = w(2);
    } else if (line.KindIs(w(1), {0, 2, 6, 9})) {
      line.Add(w(1));
      target = w(0);
    } else if (count == 3) {
      target = line.Kind(w(1)) == 4 ? w(0) : w(1);
    } else if (count == 2) {
      target = w(0);
    } else if (line.Kind(w(2)) == 0 && line.Kind(w(1)) == 4) {
      target = w(2);
    } else {
      line.Add(w(1));
      target = w(0);
    }
  } else if (count == 3) {
    if (line.Kind(w(0)) == kWordPunctuation) {
      line.Add(w(2));
    } else {
      line.Add(w(1));
      line.Add(w(0));
    }
    return;
  } else if (count == 2) {
    // A four-character w0 before a word of four to six characters, with detail 13 on the first
    // entry, goes to StartsAtDirectionalPrefix and adds no candidate here.
    if (line.Length(w(0)) == 4 && line.Length(w(1)) >= 4 && line.Length(w(1)) <= 6 && line.Has(w(0), 2) &&
        DetailOf(e) == 13) {
      StartsAtDirectionalPrefix(w(0));
      return;
    }
    if (!line.KindIs(w(1), {1, 3})) return;
    target = w(0);
  } else {
    if (line.Kind(w(1)) == kWordPunctuation) {
      line.Add(w(2));
      if (!line.Has(w(2), 1)) return;
    } else {
      line.Add(w(1));
      if (line.Has(w(1), 1)) line.Add(w(2));
      if (line.Kind(w(0)) != kWordPunctuation) line.Add(w(0));
      // Only a five-word line starting at index 0, with w2 and w3 of kind 0, goes on to offer w2
      // and w3.
      if (!(count == 5 && line.Index(w(0)) == 0 && line.Kind(w(2)) == 0 && line.Kind(w(3)) == 0)) return;
      line.Add(w(2));
    }
    target = w(3);
  }
  line.Add(target);
}

void StreetNameStartStage::FallbackCategory10(int w0, const LexiconEntry& e, int count) {
  const StreetStartLine line(in_.words.Table(), in_.lexicon, in_.streetWorkspace);
  const FallbackWordSlots w{line, w0};
  if (count >= 4) {
    if (line.Kind(w(2)) != kWordPunctuation) line.Add(w(2));
    if (line.Kind(w(1)) != kWordPunctuation) line.Add(w(1));
    if (line.Has(w(2), 1)) line.Add(w(3));
    // w0 is held back when either w0 or w1 is punctuation, so a punctuation w1 leaves w2 and
    // possibly w3.
    if (line.Kind(w(0)) != kWordPunctuation && line.Kind(w(1)) != kWordPunctuation) line.Add(w(0));
  } else if (count < 3) {
    line.Add(w(0));
    if (IsPartial(e)) line.Add(w(0), e.length);
  } else if (line.Has(w(1), 1)) {
    line.Add(w(0));
    line.Add(w(1), 0, 2);
  } else {
    line.Add(w(1));
    line.Add(w(0));
  }
}

void StreetNameStartStage::FallbackCategory1(int w0, const LexiconEntry& e, int count) {
  const StreetStartLine line(in_.words.Table(), in_.lexicon, in_.streetWorkspace);
  const FallbackWordSlots w{line, w0};
  if (count < 3) {
    line.Add(w(0));
    if (IsPartial(e)) {
      line.Add(w(0), e.length);
      if (e.length == 2) StartsAtDirectionalPrefix(w(0));
    }
    return;
  }
  // The first entry is of category 1, yet the whole-entry test fails, so the word only begins with
  // or contains the match. It is offered whole and again from the entry's length.
  if (!line.Has(w(0), 1)) {
    line.Add(w(0));
    line.Add(w(0), e.length);
    if (line.KindIs(w(0), {5, 4})) return;
    line.Add(w(1));
    return;
  }
  if (!line.KindIs(w(1), {5, 4})) {
    if (line.Length(w(0)) < line.MatchedLength(w(0), 1) && count > 3 && !line.KindIs(w(2), {5, 4})) line.Add(w(2));
    line.Add(w(1));
  }
  // A one-character w0 is postponed to the last line, behind the words after it. The six-word
  // number-sign case returns before reaching that line.
  if (line.Length(w(0)) > 1) line.Add(w(0));
  if (FallbackOptionOn(Option::kWordSpanPenalties) && count == 3) {
    if (line.Has(w(1), 0) && line.Kind(w(1)) == 0 && line.Kind(w(2)) == 0 && line.Length(w(2)) > 4) line.Add(w(2));
  } else if (count > 3) {
    // For four or more words, a w0 of kind 3 needs one of the listed forms of w1 before w2 is
    // offered. Any other w0 needs only a w1 longer than one character.
    if (line.Kind(w(0)) == 3) {
      if (line.Kind(w(1)) == kWordPunctuation || (line.Kind(w(1)) == 4 && line.Length(w(1)) == 1) ||
          (line.KindIs(w(1), {1, 3}) && !line.Has(w(2), 1)) ||
          (FallbackOptionOn(Option::kStreetMatchRules) && line.Has(w(1), 10))) {
        line.Add(w(2));
      }
    } else if (line.Length(w(1)) > 1) {
      line.Add(w(2));
    }
    if (count == 6 && line.Kind(w(1)) == kWordPunctuation && line.Class(w(1)) == kClassNumberSign &&
        line.Kind(w(2)) == 0 && line.Kind(w(4)) == 0) {
      line.Add(w(2));
      line.Add(w(3));
      line.Add(w(4));
      return;
    }
  }
  if (line.Length(w(0)) == 1 && !line.KindIs(w(0), {5, 4})) line.Add(w(0));
}
