// One street-matching pass of the candidate matcher: finds the designator
// of the input, chooses the street-name word and its extent by the shapes
// of the words around it, adds the choices over the chosen spans and
// records the designator code for the binary street-file matching.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "control/format_analyzer.h"
#include "control/line_designator_analyzer.h"
#include "lookup/afbuf.h"
#include "lookup/bfbuf.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_options.h"
#include "lookup/word_lexicon.h"
#include "street/binary/binary_match_workspace.h"
#include "street/candidates/street_candidate_matcher.h"
#include "street/candidates/street_match_workspace.h"
#include "street/candidates/street_span_input.h"

namespace {

// Lengths count characters of the text table. A span longer than this, before or after widening,
// ends the pass without its choice.
constexpr int kCompareLongestSpan = 10;
constexpr int kCompareMaxGroup = 5;
constexpr std::int32_t kComparePbpCode = 71;
constexpr int kCompareValueUnitWord = 21;
constexpr int kCompareFormat4 = 4;
constexpr int kCompareFormat6 = 6;

// The state of one pass. Each step answers whether the pass goes on.
class CandidateComparePass {
 public:
  // s_ is the working copy that Run fills anew, while w_ is the matcher's own state. A step that
  // rejects a word therefore clears w_, so that the rejected word is not carried into a later
  // pass.
  CandidateComparePass(StreetCandidateMatcher& m, std::int32_t currentGroup, std::int32_t position,
                       std::int32_t count)
      : m_(m),
        in_(m.table, m.lexicon),
        s_(m.bfbuf->span_state),
        w_(m.SpanState()),
        bw_(*m.binaryWorkspace),
        cg_(currentGroup),
        position_(position),
        count_(count),
        puertoRico_(m.afbuf != nullptr && m.afbuf->puerto_rico != 0) {}

  void Run();

 private:
  void Add(int last, int n, bool join, int code, bool composite, bool preferable, bool inputFlag) {
    m_.AddCandidatesFromInput(last, n, join, code, composite, preferable, inputFlag);
  }
  void Finish() { m_.SetDesignatorCode(position_, count_); }
  // Positions and word indexes rise from the end of the written text towards its front: a word
  // written PISO reads O, S, I, P at rising positions. Word 0 is thus the last one written in its
  // group, a positive delta leads to words written earlier, and a negative delta to words written
  // later.
  const WordAlternative& Near(const WordAlternative& w, int delta) const { return in_.Near(w, delta); }
  bool Has(const WordAlternative& w, int cls, int mode) const { return in_.Has(w, cls, mode); }
  // A missing value counts as 0, so that it can be combined with class bits by OR; a -1 would set
  // all the bits.
  int Value(const WordAlternative& w) const { return std::max(in_.FirstValue(w), 0); }
  bool HasEntries(const WordAlternative& w) const { return in_.FirstEntry(w) != nullptr; }
  int ClassAt(int p) const { return in_.Class(p); }
  // An unrecognised word adds nothing to a joined length, though the separator beside it may still
  // be counted.
  int KnownLength(const WordAlternative& w) const { return in_.HasUnrecognised(w) ? 0 : w.length; }
  int Bits(const WordAlternative& w) const { return m_.DesignatorClassBits(w); }
  // The first primary-number position the street search noted; -1 when none.
  int PrimaryNumberPosition() const {
    return m_.workspace->routeStarts.empty() ? -1 : m_.workspace->routeStarts.front();
  }

  void DropStaleDesignator();
  // The designator search; false ends the pass.
  bool Search();
  bool SearchGroups();
  // The street word of the span copy and its span length; false ends.
  bool TakeStreetWord();
  bool NoDesignator();
  bool BoxWord(const WordAlternative& a);
  bool Designator();
  bool DesignatorWord();
  bool SpanRules();
  void NearWordRules();
  bool TwoWordRules();
  void FinalRules();

  StreetCandidateMatcher& m_;
  const StreetSpanInput in_;
  StreetSpanCopy& s_;
  StreetSpanState& w_;
  BinaryMatchWorkspace& bw_;
  const std::int32_t cg_;
  const std::int32_t position_;
  const std::int32_t count_;
  const bool puertoRico_;
  // Starts on the empty word, so that it can be read before a street word has been taken.
  const WordAlternative* a_ = &StreetSpanInput::EmptyWord();
  // The span's length before the wider joins; l_ starts from it in SpanRules and may grow further.
  int n_ = 0;
  int x_ = 0;
  // The highest position of the span, which is its first character as written. The span covers
  // last_ - l_ + 1 to last_, and 0 means there is none.
  int last_ = 0;
  int l_ = 0;
  // The word count of the group in the matcher's own state, which may differ from the group in the
  // working copy.
  int cntB_ = 0;
};

// Steps that answer false have already recorded what they found, or have dropped the word.
// FinalRules is reached only when no earlier step settled the input.
void CandidateComparePass::Run() {
  // Must come before the copy below, or the stale street word would be taken over into it.
  DropStaleDesignator();
  m_.CopySpanState(s_);
  // With -1 no group counts as tried, so the search may look at the neighbours of the current
  // group again.
  s_.lastGroupTried = -1;
  m_.pairLength = m_.secondLength = -1;
  // An active designator needs no search. With only a level active, a search still runs if there
  // are three groups or more and both the level flag and the concourse mark are set.
  const bool searches = s_.designatorActive == 0 &&
                        (s_.levelActive == 0 || (in_.GroupCount() >= 3 && m_.levelSearchFlag != 0 && w_.concourse != 0));
  if (searches && !Search()) return;
  if (!TakeStreetWord()) return;
  if (s_.designatorStart == 0) {
    if (!NoDesignator()) return;
  } else if (!Designator()) {
    return;
  }
  if (!SpanRules()) return;
  // Equal lengths mean that SpanRules joined nothing to the word. A widened span skips these rules
  // and goes straight to the final ones.
  if (a_->index >= 2 && a_->length == l_) {
    if (!TwoWordRules()) return;
  }
  FinalRules();
}

void CandidateComparePass::DropStaleDesignator() {
  if (w_.designatorActive != 0 && w_.group == m_.workspace->wordGroup && w_.designatorStart != 0 &&
      w_.designatorEntry == 0 && w_.streetStart == position_ + count_ + 1 && in_.WordCount(w_.group) > 2) {
    w_.designatorActive = w_.streetStart = w_.designatorStart = w_.streetWord = 0;
    w_.group = -1;
  }
}

bool CandidateComparePass::Search() {
  // False only when nothing at all has been located: group 0, no active level and level group 0.
  const auto firstEndCheck = [&] { return !(s_.group == 0 && s_.levelActive == 0 && s_.levelGroup == 0); };
  if (s_.designatorStart != 0 && s_.designatorWord >= 0) {
    const WordAlternative& d = in_.WordAt(s_.designatorStart);
    const LexiconEntry* e = in_.FirstEntry(d);
    // The designator already known is a unit word at the end of its group, so the groups are not
    // searched again.
    if (d.index == 0 && e != nullptr && (e->flags & kLexiconFlagFour) != 0 && e->code->cls == kSpanUnitClass) {
      return firstEndCheck();
    }
  }
  if (cg_ + 1 <= s_.lastGroupTried) return firstEndCheck();
  if (SearchGroups()) return true;
  const FormatAnalyzer* analyzer = m_.formatAnalyzer;
  // The fallback when no group gave a designator. It fills the level state, adds its own choice
  // with code 71 and ends the pass, so neither the span rules nor Finish run for it.
  if (analyzer != nullptr && analyzer->pbpFound != 0) {
    const int p = analyzer->pbpPosition;
    s_.levelNextWord = in_.WordIndexOf(p);
    s_.levelActive = 1;
    s_.levelGroup = s_.group = in_.GroupOf(p);
    s_.streetWord = s_.levelNextWord;
    s_.levelStart = p;
    w_.levelStart = p;
    m_.choiceMade = 1;
    bw_.designatorCode = kComparePbpCode;
    bw_.designatorCodeByte = kComparePbpCode;
    Add(p - 2, in_.WordAt(p).length - 2, false, kComparePbpCode, false, true, false);
    return false;
  }
  // Without a designator the pass goes on only if a level was noted before.
  return !(s_.levelActive == 0 && s_.levelGroup == 0);
}

bool CandidateComparePass::SearchGroups() {
  const int groups = in_.GroupCount();
  const int below = cg_ - 1;
  // With current group 0, below is -1. That is not above the last tried group, so a negative group
  // is not searched.
  if (below < groups && below > s_.lastGroupTried) {
    s_.lastGroupTried = below;
    if (m_.FindDesignatorInGroup(s_, below)) return true;
  }
  const int g = cg_ + 1;
  if (g < 0 || g >= groups) return false;
  if (g > s_.lastGroupTried) {
    s_.lastGroupTried = g;
    if (m_.FindDesignatorInGroup(s_, g)) return true;
  }
  // Only when neither neighbour holds a designator are the formats read, from the next group to
  // the last one. At most six formats of a group are looked at, whatever its count says.
  for (int grp = g; grp < groups; ++grp) {
    const ::WordGroup& group = m_.table->groups[static_cast<std::size_t>(grp)];
    const int start = in_.Word(grp, 0).first;
    for (int i = 0; i < std::clamp(group.formatCount, 0, 6); ++i) {
      const int format = group.formats[static_cast<std::size_t>(i)][0];
      if (format == kCompareFormat4) {
        // Locating works on the matcher's own state, so the working copy has to be refreshed
        // before the pass continues with it.
        m_.LocateDesignatorSpan(start);
        m_.CopySpanState(s_);
        return true;
      }
      // This format does not end the scan; a later format 4 can still do so.
      if (format == kCompareFormat6) m_.LocateStreetNameSpan(start);
    }
  }
  return false;
}

bool CandidateComparePass::TakeStreetWord() {
  const int w = s_.group;
  if (w < 0 || w > kCompareMaxGroup) return false;
  a_ = &in_.Word(w, s_.streetWord);
  const WordAlternative& a = *a_;
  n_ = a.length;
  if (s_.levelActive != 0 && s_.streetStart != a.first) {
    // The length runs from the street start to the word's upper end: a word at 20 of length 5 with
    // street start 22 gives 20 + 5 - 22 = 3. A start beyond the word gives a negative number, and
    // the whole word is taken.
    n_ = a.first + a.length - s_.streetStart;
    if (n_ < 0) n_ = a.length;
  }
  if (n_ < 1 || n_ > kCompareLongestSpan) return false;
  // In Puerto Rico input the letters E and D at rising positions are a written DE, which is not
  // taken for a unit number unless it is the last word.
  if (lookupOptions.Get(Option::kStreetMatchRules) != 0 && puertoRico_ && in_.Reads(s_.streetStart, 'E', false) &&
      in_.Reads(s_.streetStart + 1, 'D', false) && a.index != 0) {
    return false;
  }
  // A lone 24/7 in group 2 has the shape of a number but is not treated as one.
  if (w == 2 && a.index == 0 && a.length == 4 && a.kind == kSpanKind2 && in_.WordCount(2) == 1 &&
      in_.EndsWith(a.first, "24/7")) {
    return false;
  }
  if (w == 1 && a.index == 0 && a.kind == kSpanKind9 && s_.designatorStart == 0 && s_.levelNextStart == 0 &&
      in_.WordCount(1) == 3 && ClassAt(Near(a, 1).first) == kClassNumberSign && Has(Near(a, 2), kSpanClass19, 0)) {
    return false;
  }
  return true;
}

// Runs when no designator start is known. It takes the word from the street side, or from the
// level side when no designator is active, and then either cuts a span out of it or ends the pass.
bool CandidateComparePass::NoDesignator() {
  const int grp = s_.designatorActive != 0 ? s_.group : s_.levelGroup;
  x_ = s_.designatorActive != 0 ? s_.streetStart : s_.levelNextStart;
  const WordAlternative& a = in_.Word(grp, s_.designatorActive != 0 ? s_.streetWord : s_.levelNextWord);
  a_ = &a;
  const WordAlternative& before = Near(a, 1);
  const WordAlternative& after = Near(a, -1);
  const auto span = [&](int x, int n) {
    x_ = x;
    n_ = n;
    // A span at 12 of length 4 has its upper end at 15. The helper answers true so that its
    // callers can return it directly and let the pass go on.
    last_ = x_ - 1 + n_;
    return true;
  };
  if (s_.levelActive != 0 && x_ != a.first) {
    if (x_ == 0 && a.index == 0) {
      const int value = in_.FirstValue(before);
      if ((value == 2 || value == 4) && a.length >= 1) return span(a.first, a.length);
      if (a.lexiconCount == 2 && a.kind == kSpanKind8 && (in_.FirstFlags(a) & kLexiconFlagFour) != 0 &&
          in_.FirstValue(a) == 'D') {
        return span(a.first, a.length - 2);
      }
      // A number written together with PISO: 12PISO at position 10 holds the word in 10 to 13, so
      // the span starts at 14 with length 2 and covers the 12.
      if (HasEntries(a) && a.kind == kSpanKind9 && a.length > 4 && in_.Reads(a.first, 'O', false) &&
          in_.Reads(a.first + 1, 'S', false) && in_.Reads(a.first + 2, 'I', false) &&
          in_.Reads(a.first + 3, 'P', false) && (in_.FirstFlags(a) & kLexiconFlagFour) != 0 && in_.FirstValue(a) == 1) {
        return span(a.first + 4, a.length - 4);
      }
    }
    // The level word ends the text and the word written before it is of class 13, so that word
    // supplies the choices and no span is cut.
    if (x_ == 0 && a.index == 0 && HasEntries(a) && a.kind == kWordLetters && in_.FirstValue(a) == 1 &&
        in_.FirstClass(before) == kSpanClass13) {
      m_.AddNumberWordChoices(before, 0, 1);
      Finish();
      return false;
    }
    int n = a.first - x_ + a.length;
    if (n < 0) n = a.length;
    return span(x_, n);
  }
  // A written PO in the current group is not a unit number when the word before it has value 2.
  if (a.length == 2 && a.kind == kWordLetters && in_.Reads(a.first, 'O', true) && in_.Reads(a.first + 1, 'P', true) &&
      grp == cg_ && before.index > 0 && in_.FirstValue(before) == 2) {
    return false;
  }
  // Three shapes in which the word is not a unit: a word between a street suffix and further text,
  // a last word of value 189 after a long plain word, and a class 8 word of value 52 with a suffix
  // written after it.
  const bool dropped =
      (!puertoRico_ && grp == cg_ && !Has(a, kSpanDirectionalClass, 1) && !Has(a, kSpanUnitClass, 1) &&
       Has(before, kSpanSuffixClass, 1) && a.kind == kWordLetters && a.index > 0 &&
       (after.kind == kWordLetters || (after.kind == kWordDigits && after.length >= 3)) && !m_.IsBoxWord(a) &&
       !m_.IsFloorWord(after)) ||
      (a.index == 0 && a.kind == kWordLetters && before.kind == kWordLetters && before.length > 5 && HasEntries(a) &&
       in_.FirstValue(a) == 189 && !Has(before, kSpanUnitClass, 1)) ||
      (Has(a, kSpanClass8, 1) && a.index == 1 && in_.FirstValue(a) == 52 && after.kind == kWordLetters &&
       grp == cg_ && Has(after, kSpanSuffixClass, 1));
  if (dropped) {
    // The matcher's street start is cleared only if it came from this very word.
    if (w_.streetStart == a.first) w_.streetStart = 0;
    return false;
  }
  if (m_.RejectsStreetWord(a, grp, cg_)) {
    w_.streetStart = 0;
    w_.streetWord = -1;
    w_.designatorActive = 0;
    w_.levelActive = 0;
    return false;
  }
  // BoxWord looks at the words written after the box word, so the last word of a group is not
  // passed to it.
  if (m_.IsBoxWord(a) && a.index > 0) return BoxWord(a);
  const bool atStreetStart = a.first == s_.streetStart && s_.streetWord >= 0 && a.index == 0;
  // The designator is written at the front of the number without a gap. The front is the upper
  // end, so shortening the length by three cuts it off while the start stays.
  if (m_.lexicon != nullptr && m_.lexicon->count > 0 && atStreetStart && HasEntries(a) &&
      (in_.FirstFlags(a) & kLexiconFlagFour) != 0 && in_.FirstClass(a) == kSpanClass4) {
    return span(a.first, a.length - 3);
  }
  // A written FL12 at position 8 has F at 11 and L at 10. Taking two off the length leaves
  // positions 8 and 9, the 12.
  if (atStreetStart && in_.Reads(a.first + a.length - 1, 'F', true) && in_.Reads(a.first + a.length - 2, 'L', false)) {
    return span(a.first, a.length - 2);
  }
  if (a.index == 0) {
    // A unit word that ends the text has no number after it. This one leaves only its form code
    // and adds no choice.
    if (a.length == 4 && a.kind == kWordLetters && Has(a, kSpanUnitClass, 0) && in_.FirstValue(a) == 2 &&
        !Has(before, kSpanUnitClass, 0) && in_.Reads(a.first + 3, 'F', true) && grp == cg_) {
      m_.formCode = 2;
      return false;
    }
    if (a.length == 3 && a.kind == kWordLetters && Has(a, kSpanUnitClass, 0) && in_.FirstValue(a) == 11 &&
        !Has(before, kSpanUnitClass, 0) && !Has(before, kSpanLevelClass, 0) && in_.Reads(a.first + 2, 'O', true) &&
        grp == cg_) {
      m_.formCode = 11;
      return false;
    }
  }
  // A single letter written after CALLE is the street's name and not a unit.
  if (puertoRico_ && in_.WordCount(grp) > 2 && before.kind == kWordLetters && Near(a, 2).kind != kWordLetters &&
      a.length == 1 && in_.EndsWith(before.first, "CALLE")) {
    return false;
  }
  const bool designatorWord = Has(a, kSpanUnitClass, 0) || Has(a, kSpanLevelClass, 0);
  // A designator as the last word has no number to add. Its position and code are still recorded,
  // and a level word also fills in a missing level group.
  if (a.index == 0 && designatorWord && !Has(before, kSpanUnitClass, 0) && !Has(before, kSpanLevelClass, 0)) {
    bw_.designatorPosition = a.first;
    if (!Has(a, kSpanUnitClass, 0)) {
      s_.levelStart = a.first;
      if (s_.levelGroup == 0) s_.levelGroup = s_.group;
    } else {
      s_.designatorStart = a.first;
    }
    Finish();
    return false;
  }
  // A word outside the current group, or one with a designator around it, is accepted as it
  // stands. What falls through is a word with nothing to mark it as a unit, and it is dropped from
  // the matcher's state.
  if (grp == cg_ || in_.WordCount(grp) < 2 || s_.designatorEntry != 0 || s_.levelEntry != 0 ||
      ClassAt(before.first) == kClassNumberSign || Has(before, kSpanUnitClass, 0) || Has(before, kSpanLevelClass, 1)) {
    return span(x_, a.length);
  }
  w_.streetStart = 0;
  w_.streetWord = -1;
  w_.designatorActive = 0;
  return false;
}

bool CandidateComparePass::BoxWord(const WordAlternative& a) {
  const WordAlternative& a1 = Near(a, -1);
  const WordAlternative& a2 = Near(a, -2);
  const WordAlternative& a3 = Near(a, -3);
  // A box number written as two parts around a hyphen becomes one choice: parts of 2 and 3
  // characters give a length of 2 + 1 + 3 = 6.
  if (a.index == 3 && ClassAt(a2.first) == kClassHyphen && a3.kind == kWordDigits) {
    Add(a1.first + a1.length - 1, a3.length + a2.length + a1.length, false, 0, false, true, false);
    Finish();
    return false;
  }
  // A plain number is the last word after the box word. The choice is added at once, and the box
  // word is noted as designator in both states so that later steps see it as already found.
  if (a.index == 1 && ClassAt(a1.first) == kClassDigit && m_.lineAnalyzer != nullptr &&
      m_.lineAnalyzer->unitFound == 0 && s_.designatorStart == 0) {
    Add(a1.first - 1 + a1.length, a1.length, false, 0, false, true, false);
    s_.designatorStart = a.first;
    bw_.designatorPosition = a.first;
    s_.designatorWord = a.index;
    w_.designatorEntry = 1;
    w_.designatorStart = a.first;
    w_.designatorWord = a.index;
    bw_.designatorCode = kSpanNumberSignCode;
    m_.choiceMade = 1;
    return false;
  }
  // Other shapes continue with the word written after the box word, which becomes the street word
  // of the pass.
  a_ = &a1;
  x_ = a1.first;
  n_ = a1.length;
  last_ = x_ - 1 + n_;
  return true;
}

bool CandidateComparePass::Designator() {
  const int x = s_.designatorStart;
  a_ = &in_.Word(s_.group, s_.streetWord);
  const WordAlternative& a = *a_;
  if (ClassAt(x) != kClassNumberSign && ClassAt(a.first) != kClassNumberSign) return DesignatorWord();
  if (!m_.CollectNumberSignSpans(s_, position_, count_)) {
    // Without collected signs the pass still goes on. A span end of 0 keeps FinalRules from adding
    // its main choice unless a rule in between moves it.
    last_ = 0;
    return true;
  }
  const NumberSignSpanRecord& signs = *m_.numberSigns;
  for (int j = 0; j < signs.count; ++j) {
    const int e = signs.positions[static_cast<std::size_t>(j)];
    // A position of -1 marks an unused slot. The number starts two positions below the sign: a
    // sign at 12 gives a span whose upper end is 10.
    if (e != -1) Add(e - 2, signs.extents[static_cast<std::size_t>(j)], false, kSpanNumberSignCode, false, true, false);
  }
  Finish();
  const WordAlternative& a1 = Near(a, -1);
  const WordAlternative& a2 = Near(a, -2);
  // A level word follows the number, so the word written after that gets a choice of its own under
  // the level's class. An index above 1 guarantees that both words exist.
  if (a.index > 1 && Has(a1, kSpanLevelClass, 0)) {
    Add(a2.first + a2.length - 1, a2.length, true, std::max(in_.FirstClass(a1), 0), false, true, false);
    m_.NoteDesignatorWord(a1);
  }
  if (m_.numberSigns->paired != 0) m_.CombineLeadingChoices();
  return false;
}

// Finds the number that belongs to a written designator. The special shapes come first and return
// their span directly; the general case then steps down from the designator's start to the word
// written after it.
bool CandidateComparePass::DesignatorWord() {
  int x = s_.designatorStart;
  const WordAlternative* a = a_;
  const WordAlternative& before = Near(*a, 1);
  const WordAlternative& after = Near(*a, -1);
  const LexiconEntry* e = in_.FirstEntry(in_.WordAt(x));
  const int cnt = in_.WordCount(s_.group);
  const StreetMatchWorkspace& values = *m_.workspace;
  const auto spanOf = [&](const WordAlternative& w) {
    a_ = &w;
    n_ = w.length;
    last_ = w.first - 1 + n_;
    return true;
  };
  // The word sits between a number sign and the noted mailbox word, so the sign takes over as the
  // designator and the whole word is the span.
  if (!(values.mailboxLength <= 0 || s_.group == in_.GroupOf(x) || s_.group != values.mailboxWord ||
        ClassAt(before.first) != kClassNumberSign || after.first != values.mailboxStart)) {
    last_ = n_ - 1 + a->first;
    s_.designatorStart = before.first;
    return true;
  }
  // A directional or a punctuation mark is not the number itself; the word written after it is.
  if (a->index > 0 && HasEntries(*a) &&
      ((Has(*a, kSpanDirectionalClass, 1) && in_.FirstSubclass(*a) == 1) || a->kind == kWordPunctuation)) {
    return spanOf(after);
  }
  if (Has(before, kSpanUnitClass, 1) && Has(*a, kSpanUnitClass, 1) && a->kind == kWordNoLettersOrDigits &&
      a->index == 0) {
    return spanOf(*a);
  }
  if (e != nullptr && cnt > 3 && e->code->subclass == kSpanReversedSubclass && a->index == 0 &&
      before.kind == kSpanKind8 && before.lexiconCount == 1 && Has(Near(*a, 2), kSpanSuffixClass, 1)) {
    return spanOf(*a);
  }
  if (e != nullptr && e->code->subclass == kSpanReversedSubclass) {
    const int f = a->first;
    // Designator and a single digit in one word: a word of length 3 at position 7 with an entry of
    // length 2 has its digit at 7 and its designator from 8 on.
    if (x == f && a->length - e->length == 1 && ClassAt(x) == kClassDigit) {
      n_ = 1;
      s_.streetStart = f;
      s_.designatorStart = f + 1;
      s_.designatorActive = 1;
      w_.designatorActive = 1;
      last_ = f;
    } else if (a->index == 0 && (in_.FirstFlags(*a) & kLexiconFlagFour) != 0 && x == f && ClassAt(x) == kClassDigit) {
      // The same with a longer number: length 4 and entry length 2 leave two characters at f and f
      // + 1, with the designator starting at f + 2.
      n_ = a->length - e->length;
      s_.designatorActive = 1;
      s_.designatorStart = f + n_;
      last_ = f + n_ - 1;
      s_.streetStart = last_;
      w_.designatorActive = 1;
    } else {
      last_ = x - 1;
      // An entry at least as long as the word would leave no length, so one character is taken
      // instead.
      n_ = e->length < a->length ? a->length - e->length : 1;
    }
    return true;
  }
  if (m_.RejectsSpan(*a, cnt, s_.group, cg_)) {
    // The whole span is withdrawn from the matcher's state, levels included, so that a later pass
    // starts its search afresh.
    w_.group = -1;
    w_.designatorActive = 0;
    w_.streetWord = -1;
    w_.streetStart = w_.levelNextStart = w_.levelStart = w_.levelActive = 0;
    return false;
  }
  if (cg_ != s_.group && cnt == 2 && a->kind == kWordLetters && a->index == 0 &&
      (in_.FirstValue(before) == 20 || in_.FirstValue(before) == 4)) {
    return false;
  }
  const WordAlternative& d = in_.Word(s_.group, s_.designatorWord);
  const WordAlternative& d1 = Near(d, -1);
  int z = 0;
  if (d.index >= 2 && d1.length == 1 && d1.kind == kWordPunctuation &&
      (ClassAt(d1.first) == kClassNumberSign || ClassAt(d1.first) == kClassHyphen)) {
    // A designator at 20 is followed by a gap at 19, the sign at 18 and another gap, so the
    // number's upper end is 16. The word's length counts only if the word lies exactly there.
    z = x - 4;
    n_ = d.index - a->index == 2 && a->first + a->length == x - 3 ? a->length : 0;
  } else if (d.index == 0 && d.first == x) {
    // The designator is the last word written, so there is no number to add. Only its code and
    // position are left for the binary match.
    if (s_.designatorStart != 0) {
      if (ClassAt(s_.designatorStart) == kClassNumberSign) {
        bw_.designatorCode = kSpanNumberSignCode;
        bw_.designatorPosition = s_.designatorStart;
        return false;
      }
      const WordAlternative& ew = in_.WordAt(s_.designatorStart);
      bw_.designatorCode = Value(ew);
      bw_.designatorCodeByte = static_cast<std::uint8_t>((Bits(ew) | Value(ew)) & 0xFF);
    }
    bw_.designatorPosition = s_.designatorStart;
    return false;
  } else {
    // One step down is the gap after the designator and two steps are the upper end of the word
    // written after it: 20 leads to 18.
    z = x - 2;
    const int gz = in_.GroupOf(z);
    // A word in another group is accepted only if that group holds the primary number or consists
    // of this one word.
    if (z != 0 && gz != in_.GroupOf(x) && gz != values.wordGroup && in_.WordCount(gz) > 1) return false;
    const WordAlternative& y = in_.WordAt(z);
    // In Puerto Rico input the street word found before stays unless the word after the designator
    // is longer.
    if (!puertoRico_ || n_ < y.length) {
      a_ = &y;
      n_ = y.length;
    }
    if (!Has(y, kSpanLevelClass, 0)) {
      // A number sign stands between the designator and its number, so the span moves two further
      // down to the word after the sign.
      if (y.index == 1 && y.length == 1 && y.kind == kWordPunctuation && ClassAt(y.first) == kClassNumberSign) {
        z = y.first - 2;
        const WordAlternative& yb = Near(y, 1);
        // In a group of exactly these three words the sign replaces the unit word as designator.
        // The local x follows it, since the group test at the end uses it.
        if (x != 0 && cnt == 3 && yb.first == x && in_.FirstClass(yb) == kSpanUnitClass && in_.FirstSubclass(yb) == 4) {
          s_.designatorStart = y.first;
          bw_.designatorPosition = y.first;
          x = y.first;
        }
      }
    } else if (y.index > 0) {
      const WordAlternative& yp = in_.WordAt(z - y.length);
      Add(yp.first + yp.length - 1, yp.length, false, 0, false, true, false);
    }
    m_.AdjustForSignWord(z, n_, y);
  }
  last_ = z;
  // The designator stands in a later group but its number fell back into the current one, so the
  // two are not paired.
  if (in_.GroupOf(z) == cg_ && cg_ < in_.GroupOf(x)) return false;
  return true;
}

// Settles how many neighbouring words belong to the unit number. n_ takes the hyphenated joins, l_
// adds the optional ones, and the pass ends if the total exceeds the longest span.
bool CandidateComparePass::SpanRules() {
  const WordAlternative& a = *a_;
  const WordAlternative& a1 = Near(a, -1);
  const WordAlternative& a2 = Near(a, -2);
  if (a.index < 2 || Has(a2, kSpanClass19, 1)) {
    // With fewer than two words written after it, the word cannot be the front of a hyphenated
    // pair, so the narrower rules apply.
    NearWordRules();
  } else if (ClassAt(a1.first) == kClassNumberSign || ClassAt(a.first) == kClassNumberSign || a1.length != 1 ||
             a2.length > 3 || ClassAt(a1.first) != kClassHyphen ||
             (a2.first == PrimaryNumberPosition() && Has(Near(a, 1), kSpanUnitClass, 0))) {
    // Three parts joined by two hyphens are taken as one number if none of them is a lexicon word.
    // A total above ten characters drops the word from the matcher's state.
    NearWordRules();
  } else if (w_.designatorStart == 0 && a.index == 4 && ClassAt(Near(a, -3).first) == kClassHyphen &&
             !HasEntries(a1) && !HasEntries(a2) && !HasEntries(Near(a, -4))) {
    n_ += a1.length + a2.length + Near(a, -3).length + Near(a, -4).length;
    if (n_ > kCompareLongestSpan) {
      w_.streetStart = 0;
      w_.streetWord = -1;
      w_.designatorActive = 0;
      return false;
    }
  } else {
    // Two parts around a hyphen: 2 characters, the hyphen and 3 more give 6. The upper end stays,
    // because the joined part lies below it.
    n_ += 1 + a2.length;
  }
  l_ = n_;
  // Two single characters and a following word are read as one number if none of the three is a
  // directional or a suffix. Lengths 1, 1 and 2 give a span of 4.
  if (lookupOptions.Get(Option::kWideningRules) != 0 && a.index == 2 && a.length == 1 && a1.length == 1 &&
      ClassAt(a1.first) != kClassNumberSign && ClassAt(a1.first) != kClassHyphen) {
    bool plain = true;
    for (const WordAlternative* w : {&a, &a1, &a2}) {
      plain = plain && !Has(*w, kSpanDirectionalClass, 1) && !Has(*w, kSpanSuffixClass, 1);
    }
    if (plain) l_ += 1 + KnownLength(a2);
  }
  const WordAlternative& g = in_.WordAt(s_.designatorStart);
  cntB_ = in_.WordCount(w_.group);
  const WordAlternative& before = Near(a, 1);
  if (puertoRico_ && a.index == 0 && a.kind == kWordDigits && cntB_ > 1 && HasEntries(g) && before.length == 2 &&
      !Has(before, kSpanClass5, 1) && in_.FirstValue(g) == 108) {
    l_ += before.length + 1;
    last_ = last_ - 1 + l_;
  }
  // A street suffix, a level word and its number: the suffix is not a unit, so only the number
  // after the level word becomes a choice.
  if (!puertoRico_ && a.index == 2 && a.kind == kWordLetters && Has(a, kSpanSuffixClass, 1) &&
      Has(a1, kSpanLevelClass, 1)) {
    Add(a2.first - 1 + a2.length, a2.length, false, 0, false, true, false);
    Finish();
    return false;
  }
  return l_ <= kCompareLongestSpan;
}

void CandidateComparePass::NearWordRules() {
  const WordAlternative& a = *a_;
  const WordAlternative& a1 = Near(a, -1);
  const WordAlternative& a2 = Near(a, -2);
  const WordAlternative& before = Near(a, 1);
  // Joins the last word to the one before it while both together stay under nine characters.
  // Punctuation, unrecognised, level and suffix words are left out.
  if (a.index == 1 && a1.kind != kWordPunctuation && a1.kind != kWordUnrecognised && a1.length + a.length < 9 &&
      !Has(a1, kSpanLevelClass, 1) && !Has(a1, kSpanSuffixClass, 1)) {
    int k = KnownLength(a1);
    int v = last_;
    // The street word is itself a hyphen, so the short word written before it is joined too and
    // the upper end moves to that word's front. After a directional such as N, a following 12
    // gives a choice of length 1 + 2 + 1 = 4.
    if ((k == 1 || k == 2) && n_ < 3 && a.kind == kWordPunctuation && ClassAt(a.first) == kClassHyphen &&
        before.length < 3) {
      k += before.length;
      v = before.first - 1 + before.length;
      if (!puertoRico_ && Has(before, kSpanDirectionalClass, 1)) Add(v, k + 1, true, 0, false, true, true);
    }
    int mm = n_;
    // The sign rule may change both the end and the length, so they are handed over as locals and
    // written back afterwards.
    const bool moved = m_.AdjustForSignWord(v, mm, a);
    last_ = v;
    if (!moved && (a1.kind != kWordLetters || a1.length < 3)) {
      // A hyphen left as the whole word is skipped: the span starts at the word after it, and the
      // hyphen adds no length.
      if (!puertoRico_ && ClassAt(a.first) == kClassHyphen && mm == 1) {
        last_ = a1.first - 1 + a1.length;
        mm = 0;
      }
      if (mm != 0 && (Has(before, kSpanClass9, 0) ||
                      (Has(before, kSpanUnitClass, 0) && in_.FirstValue(before) == kCompareValueUnitWord))) {
        m_.pairLength = mm;
      }
      m_.secondLength = mm;
      // The gap between the words is not counted: lengths 1 and 2 give 3.
      n_ = mm + k;
    } else {
      n_ = mm;
    }
  } else if (a.index > 1 && a.first < position_ && a2.kind != kWordLetters && a1.length == 1 &&
             (a1.kind == kWordPunctuation || a1.kind == kWordUnrecognised) &&
             ClassAt(a1.first) != kClassNumberSign && a.length + a2.length < 7) {
    n_ += 1 + KnownLength(a2);
  }
}

// Handles a second number written after the first. Each way out that adds choices also records the
// designator, so FinalRules is left out for them.
bool CandidateComparePass::TwoWordRules() {
  const WordAlternative& a = *a_;
  const WordAlternative& a1 = Near(a, -1);
  const WordAlternative& a2 = Near(a, -2);
  const WordAlternative& before = Near(a, 1);
  if (a1.length == 1 && ClassAt(a1.first) == kClassNumberSign) {
    // The number before the sign belongs to the designator written before it. The number after the
    // sign and the two joined are added without a code, and only up to ten characters: 4 and 6
    // still join, 4 and 7 do not.
    Add(last_, n_, true, Bits(before) | Value(before), false, true, false);
    const int k = a2.length;
    if (k < 11) Add(a2.first + k, k, false, 0, false, false, false);
    if (k + n_ < 11) Add(last_, k + n_, true, 0, true, true, true);
    Finish();
    return false;
  }
  const int lim = cntB_ - 1;
  if (a.index < lim && Has(a, kSpanSuffixClass, 0) && a.kind == kWordLetters && before.index == lim &&
      before.length == 4 && before.kind == kSpanKind8 && Has(before, kSpanUnitClass, 0)) {
    return false;
  }
  if (a.index < lim && a1.length == 4 && Has(a1, kSpanUnitClass, 0) && a2.length + l_ < 10) {
    // Both numbers have their own designator, so each gets a choice under it. The pass then goes
    // on to compare the two.
    if (Has(a1, kSpanClass9, 0)) {
      m_.hyphenFlag = 1;
      Add(last_, n_, true, Bits(before) | Value(before), false, true, false);
      Add(a2.first + a2.length - 1, a2.length, true, Bits(a1) | kCompareValueUnitWord, false, true, false);
      m_.NoteDesignatorWord(a1);
      l_ = n_;
    } else if (a1.index == 3 && Near(a, -3).length == 1 && ClassAt(Near(a, -3).first) == kClassHyphen &&
               Near(a, -4).kind == kWordDigits) {
      const WordAlternative& a4 = Near(a, -4);
      // The second number is itself hyphenated. Its two parts of 2 characters, the hyphen and the
      // two gaps make 2 + 2 + 3 = 7.
      const int c = a4.length + a2.length + 3;
      Add(a4.first - 1 + c, c, true, 0, false, true, false);
      Finish();
      return false;
    }
    // The same unit written twice, with equal length, designator value and text, is added once and
    // only marked as repeated. Otherwise both numbers are joined in one choice, so 1 and 2
    // characters give 3.
    const bool agree = l_ == a2.length && in_.FirstValue(before) == in_.FirstValue(a1) &&
                       m_.table->PlainText(std::max(last_ - n_ + 1, 0), last_) ==
                           (in_.IsEmpty(a2) ? std::string() : m_.table->TextFromAlternative(a2, false));
    if (agree) {
      m_.sameTextFirst = a1.first;
      m_.sameTextSecond = a2.first;
      m_.sameTextFlag = 1;
    } else {
      n_ += a2.length;
      m_.otherFirst = a1.first;
    }
    Add(last_, n_, true, 0, false, true, false);
    Finish();
    return false;
  }
  if (a.index < lim && (Has(a1, kSpanUnitClass, 0) || Has(a1, kSpanLevelClass, 0)) && Has(before, kSpanClass9, 0)) {
    if (in_.FirstValue(before) == kCompareValueUnitWord) {
      m_.hyphenFlag = 1;
      Add(last_, l_, true, Bits(before) | kCompareValueUnitWord, false, true, false);
    }
    // The second number goes in under its own designator, and then both are added joined without a
    // code, so that the record match can try either form.
    Add(a2.first + a2.length - 1, a2.length, true, Bits(a1) | Value(a1), false, true, false);
    m_.NoteDesignatorWord(a1);
    Add(last_, n_ + a2.length, true, 0, false, true, false);
    Finish();
    return false;
  }
  return true;
}

// The last chance for the pass to add a choice. Returns before Finish leave no designator code
// behind; the ones after a join have called it themselves.
void CandidateComparePass::FinalRules() {
  const WordAlternative& a = *a_;
  const WordAlternative& a1 = Near(a, -1);
  const WordAlternative& a2 = Near(a, -2);
  const WordAlternative& before = Near(a, 1);
  // Reached for a span that SpanRules changed, since a number sign after an unchanged word is
  // settled in TwoWordRules.
  if (a.index == 2 && a1.length == 1 && ClassAt(a1.first) == kClassNumberSign && a2.length + l_ <= 9) {
    Add(last_, a2.length + l_, true, 0, false, true, false);
    Finish();
    return;
  }
  if (a.index == 0 && cntB_ >= 2 && Has(before, kSpanDirectionalClass, 0) && puertoRico_) {
    Add(last_, a.length, true, 0, false, true, false);
    Finish();
    return;
  }
  const WordAlternative* z = &a;
  if (a.index == 0) {
    // The directional belongs to the street, so a widening done before is undone and the span is
    // the word alone again.
    if (cntB_ >= 2 && HasEntries(before) && before.length == 2 && Has(before, kSpanDirectionalClass, 1) &&
        in_.FirstSubclass(before) == 1) {
      l_ = a.length;
      last_ = a.first - 1 + l_;
    } else if (before.length == 1 && Has(before, kSpanDirectionalClass, 0) && Has(Near(a, 2), kSpanUnitClass, 0)) {
      // A one-letter directional between the unit word and the number joins the number. The end
      // moves over the gap and the letter, from 10 to 12, but the length grows only by the letter,
      // from 2 to 3.
      l_ += 1;
      last_ += 2;
    }
  }
  if (a.index == 2 && a.kind == kWordLetters && a1.kind == kWordPunctuation && a1.length == 1 &&
      ClassAt(a1.first) == kClassHyphen &&
      (a2.kind == kWordLetters || a2.kind == kWordDigits || a2.kind == kSpanKind9) && !HasEntries(a2) &&
      a2.length + l_ < 10) {
    // From here the tests look at the joined word, so z and the street word a can differ.
    z = &a2;
    l_ += 1 + a2.length;
  }
  if (z->index == 0 && z->length == 2 && z->kind == kWordLetters && ClassAt(Near(*z, 1).first) != kClassNumberSign &&
      HasEntries(*z) && (in_.FirstValue(*z) == 108 || in_.FirstValue(*z) == 98)) {
    return;
  }
  if (z->index > 1 && z->kind == kWordLetters && z->length == 3 && Has(*z, kSpanClass9, 1) &&
      Near(*z, -1).kind == kWordDigits && Near(*z, -2).kind == kWordDigits) {
    last_ = Near(*z, -1).first;
    l_ = Near(*z, -2).length + Near(*z, -1).length;
  }
  // The span begins at the lowest position of the primary number, so it is the house number and
  // not a unit.
  if (last_ - l_ + 1 == PrimaryNumberPosition()) return;
  const int zc = ClassAt(z->first);
  // A lone punctuation mark is no unit number, and it ends the pass before a designator is
  // recorded.
  if (z->kind == kWordPunctuation && z->first == last_ && l_ == 1 &&
      (z->index > 0 || zc == kClassHyphen || zc == kClassNumberSign || zc == kClassSlash)) {
    return;
  }
  // Must precede the choices below, which are added under the designator code held in the binary
  // workspace.
  Finish();
  if (s_.designatorActive != 0 && s_.designatorStart != 0) {
    bw_.designatorPosition = s_.designatorStart;
  } else if (s_.levelActive != 0 && s_.levelStart != 0) {
    bw_.designatorPosition = s_.levelStart;
  } else {
    bw_.designatorPosition = s_.designatorStart;
  }
  if (last_ != 0) {
    // A digit span without a known designator, in a run that holds a number sign: the sign is
    // taken off the upper end, so length 3 ending at 9 becomes length 2 ending at 8, under the
    // number-sign code.
    if (s_.levelStart == 0 && s_.designatorStart == 0 && l_ > 1 && z->kind == kWordDigits &&
        in_.ShortRunHoldsNumberSign(last_)) {
      l_ -= 1;
      bw_.designatorPosition = 0;
      bw_.designatorCode = kSpanNumberSignCode;
      last_ -= 1;
    }
    // Tested again because taking off the sign can bring the end down to 0.
    if (last_ != 0) {
      // The unit the comparison located: the word of its number.
      bw_.unitWordPosition = last_;
      Add(last_, l_, false, bw_.designatorCode, false, true, false);
    }
  }
  const WordAlternative& z2 = Near(*z, -2);
  // Two unit words with a number each: the second number gets a choice of its own in addition to
  // the first.
  if (z->index == 2 && Has(Near(*z, -1), kSpanUnitClass, 1) && Has(Near(*z, 1), kSpanUnitClass, 1) &&
      z2.kind == kWordDigits) {
    Add(z2.first - 1 + z2.length, z2.length, false, bw_.designatorCode, false, true, false);
  }
}

}  // namespace

// Answers how many choices the pass added. The lexicon and the two analyzers may be absent;
// without one of the four workspaces below nothing is compared and the answer is 0.
std::int32_t StreetCandidateMatcher::CompareCandidates(std::int32_t currentGroup, std::int32_t position,
                                                       std::int32_t count) {
  if (bfbuf == nullptr || binaryWorkspace == nullptr || table == nullptr || workspace == nullptr) return 0;
  const std::size_t before = choices.size();
  // Reset so that a pass ending early does not leave the unit position of an earlier comparison.
  binaryWorkspace->unitWordPosition = -1;
  CandidateComparePass(*this, currentGroup, position, count).Run();
  // If the pass left fewer choices than before, the smaller size is subtracted: 5 falling to 3
  // gives 0 and not a wrapped unsigned difference.
  return static_cast<std::int32_t>(choices.size() - std::min(before, choices.size()));
}
