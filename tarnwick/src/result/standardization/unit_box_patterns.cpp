// Small tests over a few neighbouring words of an address line that tell
// which words belong to a unit designation, a PMB or a box number, by
// comparing their lengths and positions with what the match recorded.
#include <algorithm>
#include <string>

#include "control/format_analyzer.h"
#include "lookup/lookup_result.h"
#include "result/standardization/extraneous_text_stage.h"
#include "result/standardization/extraneous_words.h"
#include "street/binary/binary_match_workspace.h"
#include "street/candidates/street_candidate_matcher.h"
#include "street/candidates/street_match_workspace.h"

namespace {

// Each test steps over the words around a given one and accepts a pattern when their lengths,
// character classes or dictionary codes agree with what the match left in the street workspace,
// the binary workspace or the current lookup result. The tests change nothing but a reference
// argument, so they may be asked in any order once the match has filled those places. A count
// answered in k is a number of steps from the given word, forward in the first test and backward
// in the second.
constexpr int kPatUnitCode = 2;
constexpr int kPatLevelCode = 10;
constexpr int kPatSuffixCode = 0;
constexpr int kPatPmbCode = 19;
constexpr int kPatBracketClass = 21;

}  // namespace

bool ExtraneousTextStage::UnitBeforePrimaryWordCount(const WordAlternative& l, const WordAlternative& w, int& k) const {
  using namespace extraneous;
  // At least two words must follow w up to l, since the shortest pattern is a number and its
  // designator.
  if (l.index - w.index < 2) return false;
  const InputTextTable& t = Table();
  const LexiconEntryList& lex = Lexicon();
  const SelectedStreetCandidate::UnitMatch& um = StreetWorkspace().selected.unitMatch;
  const int u = um.unitNumberEnd;
  const WordAlternative& w1 = Table().StepWord(w, 1);
  const WordAlternative& w2 = Table().StepWord(w, 2);
  const WordAlternative& w3 = Table().StepWord(w, 3);
  const WordAlternative& w4 = Table().StepWord(w, 4);
  const auto isDesignator = [&](const WordAlternative& x) {
    return FirstClass(t, x) == kClassNumberSign || Has(lex, x, kPatLevelCode, 0) ||
           Has(lex, x, kPatUnitCode, 0);
  };
  // Number, number sign, designator word: the recorded unit number has to end on w1's last
  // character, and w3 is counted in as well.
  if (w3.index > 0 && Has(lex, w3, kPatUnitCode, 0) && FirstClass(t, w2) == kClassNumberSign &&
      w1.length > 0 && w1.LastPosition() == u) {
    k = 3;
    return true;
  }
  // Without a recorded number end (u is 0) a digit word still counts when the designator starts
  // one blank after it: w1 at 5 with length 2 puts the designator at 5 + 2 + 1 = 8.
  if (isDesignator(w2) &&
      ((w1.length > 0 && w1.LastPosition() == u) ||
       (w1.kind == kWordDigits && u == 0 && um.unitDesignatorMatchPosition == w1.first + w1.length + 1))) {
    k = 2;
    return true;
  }
  // The sum is the last character of a hyphenated number with a blank on either side of the
  // hyphen: lengths 2, 1 and 1 from position 10 end at 10 + 4 + 1 = 15.
  if (FirstClass(t, w2) == kClassHyphen && l.index - w.index > 4 && isDesignator(w4) &&
      u == w1.first + w1.length + w2.length + w3.length + 1) {
    k = 4;
    return true;
  }
  return false;
}

// h is taken as the last word, and k receives how many words before it belong with it. The
// patterns are tried in order and the first that fits answers; k stays untouched when none does.
bool ExtraneousTextStage::UnitNumberWordCount(const WordAlternative& h, int& k) const {
  using namespace extraneous;
  const InputTextTable& t = Table();
  const LexiconEntryList& lex = Lexicon();
  const SelectedStreetCandidate::UnitMatch& um = StreetWorkspace().selected.unitMatch;
  const int n = um.unitNumberLength;
  const int u = um.unitNumberEnd;
  // Only the last pattern reads the result, yet without one every pattern is refused.
  if (CurrentResult() == nullptr) return false;
  const WordAlternative& h1 = Table().StepWord(h, -1);
  const WordAlternative& h2 = Table().StepWord(h, -2);
  const WordAlternative& h3 = Table().StepWord(h, -3);
  const WordAlternative& h4 = Table().StepWord(h, -4);
  const auto answer = [&k](int count) {
    k = count;
    return true;
  };
  const bool shorter = h.length < n;
  const bool h1Designator = (Has(lex, h1, kPatUnitCode, 1) && h1.kind == kWordLetters) ||
                            (h1.length == 1 && FirstClass(t, h1) == kClassNumberSign);
  // The designator between the two parts adds nothing to the length: "12 # B" fits a recorded
  // length of 3, or 4 when the joined-number flag is set.
  if (h.index == 2 && shorter && h1Designator &&
      (n == h.length + h2.length || (CandidateMatcher().joinedNumberFlag != 0 && n == h.length + h2.length + 1))) {
    return answer(2);
  }
  // "12-B" fits a recorded length of 4 with the hyphen counted, or 3 without it if the unit was
  // joined.
  if (h.index >= 2 && shorter && FirstClass(t, h1) == kClassHyphen &&
      (n == h.length + h1.length + h2.length || (um.unitJoinedFlag != 0 && n == h.length + h2.length))) {
    return answer(2);
  }
  const bool h1Part = h1.kind == kWordDigits || h1.kind == 9 || (h1.kind == kWordLetters && h1.length == 1);
  // The second sum allows one separating character, so "4 B" fits a recorded length of 2 or 3.
  if (h.index == 1 && h1Part && shorter && (n == h.length + h1.length || n == h.length + h1.length + 1)) {
    return answer(1);
  }
  const auto letterOrDigit = [](const WordAlternative& x) {
    return x.kind == kWordLetters || x.kind == kWordDigits;
  };
  // Single characters behind punctuation are accepted by shape; the recorded length need only
  // exceed 1.
  if (h.index == 3 && h1.kind == kWordPunctuation && h3.kind == kWordPunctuation && h.length == 1 &&
      h1.length == 1 && h2.length == 1 && letterOrDigit(h) && letterOrDigit(h2) && n > 1) {
    return answer(3);
  }
  // Here the recorded number ends on the bracket itself, so both outer words count: "(12)" has
  // length 1 + 2 + 1 = 4.
  if (h.index == 2 && h.first == u && shorter && FirstClass(t, h) == kPatBracketClass &&
      n == h.length + h1.length + h2.length) {
    return answer(2);
  }
  const int five = h.length + h1.length + h2.length + h3.length + h4.length;
  // Three parts with two hyphens: "1-2-3" fits 5, or 4 when one hyphen was left out of the
  // recorded length.
  if (h.index == 4 && shorter && FirstClass(t, h1) == kClassHyphen && FirstClass(t, h3) == kClassHyphen &&
      (n == five || n == five - h1.length)) {
    return answer(4);
  }
  if (h.index == 2 && n == h.length + h1.length + h2.length) return answer(2);
  // h alone is the whole unit number here; the words before it are counted only because a PMB scan
  // text was recorded too.
  if (h.index == 2 && h.length == n && FirstClass(t, h1) == kClassHyphen && CurrentResult()->pmbScanPosition != 0 &&
      !CurrentResult()->GetPmbScanText().empty()) {
    return answer(2);
  }
  return false;
}

bool ExtraneousTextStage::IsAtPmbNumber(const WordAlternative& w) const {
  using namespace extraneous;
  if (CurrentResult() == nullptr) return false;
  const LookupResult& r = *CurrentResult();
  const std::string pmb = r.GetPmbNumber();
  if (pmb.empty() || (r.pmbKind != 2 && r.pmbKind != 3)) return false;
  const InputTextTable& t = Table();
  const LexiconEntryList& lex = Lexicon();
  const WordAlternative& beside = Table().StepWord(w, -1);
  // With a lone number sign as the group's second word, the test moves to the word before the
  // sign. That word has index 0, so only the position comparison below can then succeed.
  const WordAlternative& x =
      beside.length == 1 && beside.index == 1 && FirstClass(t, beside) == kClassNumberSign ? t.StepWord(w, -2) : w;
  const int m = static_cast<int>(pmb.size());
  const int p = r.pmbPosition;
  // For a number of 3 characters and position 13, x may start at 10, 12 or 14.
  if (x.first == p - m || x.first == p - 1 || x.first == p + 1) return true;
  const WordAlternative& x1 = Table().StepWord(x, -1);
  const WordAlternative& x2 = Table().StepWord(x, -2);
  // The remaining forms put digits ahead of the PMB word: "12 PMB", "12-PMB" and, with x as the
  // last word, "12-PMB-34".
  if (x.index >= 1 && Has(lex, x, kPatPmbCode, 1) && x1.kind == kWordDigits) return true;
  if (x.index == 2 && Has(lex, x, kPatPmbCode, 1) && FirstClass(t, x1) == kClassHyphen &&
      x2.kind == kWordDigits) {
    return true;
  }
  return x.index == 4 && FirstClass(t, x1) == kClassHyphen && Has(lex, x2, kPatPmbCode, 1) &&
         FirstClass(t, Table().StepWord(x, -3)) == kClassHyphen && Table().StepWord(x, -4).kind == kWordDigits;
}

// s is cleared first, so it is 0 whenever the answer is false.
bool ExtraneousTextStage::PmbScanStart(const WordAlternative& w, int& s) const {
  s = 0;
  if (CurrentResult() == nullptr) return false;
  const LookupResult& r = *CurrentResult();
  const std::string text = r.GetPmbScanText();
  if (text.empty() || r.pmbScanPosition == 0) return false;
  const int m = static_cast<int>(text.size());
  const WordAlternative& w4 = Table().StepWord(w, -4);
  // Only lengths are compared: words of 3 and 2 characters plus two more make a text of 7, which
  // then starts at w4. Otherwise the start is counted back from the recorded position: 20 with a
  // text of 5 gives 14.
  if (w.index >= 4 && m == w4.length + Table().StepWord(w, -2).length + 2) {
    s = w4.first;
  } else {
    s = r.pmbScanPosition - m - 1;
  }
  return true;
}

bool ExtraneousTextStage::SpansBoxNumber(const WordAlternative& w) const {
  const int boxLength = BinaryWorkspace().boxNumberLength;
  const WordAlternative& w1 = Table().StepWord(w, -1);
  const WordAlternative& w2 = Table().StepWord(w, -2);
  // The hyphen counts as one character, so "12-345" matches a box length of 6. Requiring text
  // before w keeps a box length of 0 from ever matching.
  if (extraneous::FirstClass(Table(), w1) == kClassHyphen && w2.length > 0 &&
      w.length + 1 + w2.length == boxLength) {
    return true;
  }
  return w1.index >= 0 && w1.length > 0 && w.length + w1.length == boxLength;
}

bool ExtraneousTextStage::FollowsLevelDesignator(const WordAlternative& w) const {
  using namespace extraneous;
  if (CurrentResult() == nullptr || CurrentResult()->standardization.unitDesignatorCode == 0) return false;
  const InputTextTable& t = Table();
  const int g = StreetWorkspace().spanState.levelStart;
  const WordAlternative& d = WordAt(t, g);
  const LexiconEntry* entry = FirstEntry(Lexicon(), d);
  if (entry == nullptr) return false;
  // The step from the level's start is at least the length of the word there, even if the entry
  // gives a smaller value.
  const int m = std::max(d.length, entry->flags);
  const WordAlternative& after = WordAt(t, g + m);
  // Words are compared by where they start, not by their text, so a repeated word elsewhere does
  // not match.
  return after.length > 0 && w.first == after.first;
}

bool ExtraneousTextStage::IsNotedStreetWord(int p) const {
  return p == StreetWorkspace().suffixCandidatePosition || p == StreetWorkspace().postdirectionalPosition;
}

bool ExtraneousTextStage::HasUnitDesignatorEntry(const WordAlternative& w) const {
  return extraneous::Has(Lexicon(), w, kPatUnitCode, 0);
}

bool ExtraneousTextStage::HasLevelDesignatorEntry(const WordAlternative& w) const {
  // The length is tested first, so the analyzer is not asked about an empty word.
  return w.length > 0 && FormatAnalysis().HasLexiconCode(w, kPatLevelCode, 1, false) != 0;
}

bool ExtraneousTextStage::HasSuffixEntry(const WordAlternative& w, int mode) const {
  return w.length > 0 && FormatAnalysis().HasLexiconCode(w, kPatSuffixCode, mode, false) != 0;
}
