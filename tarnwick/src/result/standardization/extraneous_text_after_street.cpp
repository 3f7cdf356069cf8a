// The words that follow the street on the street line: the street's suffix
// and postdirectional are stepped over, words between the street and a
// matched unit designation are taken, the word that ends the street part
// is found, and the words after it are measured and taken.
#include <algorithm>
#include <string>

#include "control/format_analyzer.h"
#include "control/line_form_record.h"
#include "database/access/coded_words.h"
#include "lookup/afbuf.h"
#include "lookup/lookup_result.h"
#include "result/standardization/extraneous_text_builder.h"
#include "result/standardization/extraneous_text_stage.h"
#include "street/binary/binary_match_workspace.h"
#include "street/candidates/street_candidate_matcher.h"
#include "street/candidates/street_match_workspace.h"
#include "support/fixed_text.h"

namespace {

constexpr int kAsSuffixCode = 0;
constexpr int kAsDirectionalCode = 1;
constexpr int kAsUnitCode = 2;
constexpr int kAsCode4 = 4;
constexpr int kAsLevelCode = 10;
constexpr int kAsPmbCode = 19;
// Passed to EntryValue with two kinds of code: the value read for a unit entry is compared with
// kAsBracketValue, the value read for a suffix entry with the suffix code of the second candidate
// name.
constexpr int kAsValueSelector = 6;
constexpr int kAsBracketValue = 21;
constexpr int kAsNumberSignDesignator = 200;
constexpr int kAsStreetRecord = 17;
constexpr int kAsMixedKind8 = 8;
constexpr int kAsMixedKind9 = 9;
constexpr int kAsBlockLines = 3;
// Must stay equal to the length of the literal "NORHT" in StepToStreetEnd, because the length is
// compared before the word is read.
constexpr int kAsSuffixNameLength = 5;

// The extent of a designator word: the larger of its length and the
// positions its first lexicon entry covers (a designator read over more
// than its own word). The entry's flag byte is no extent.
int AsLengthOrEntryValue(const LexiconEntryList& list, const WordAlternative& w) {
  const LexiconEntry* e = extraneous::FirstEntry(list, w);
  // A word of length 3 whose first entry covers 5 positions gives 5; without an entry the word's
  // own length stands.
  return e != nullptr ? std::max(w.length, e->length) : w.length;
}

}  // namespace

namespace extraneous {

// A word of length 0 is never a directional, so callers can pass a neighbouring word without
// testing its length first.
bool ExtraneousTextBuilder::IsDirectional(const WordAlternative& w) const {
  return w.length > 0 && stage_.FormatAnalysis().HasLexiconCode(w, kAsDirectionalCode, 1, false) != 0;
}

// The highest position of the word at p.
int ExtraneousTextBuilder::WordEnd(int p) const { return p + WordAt(table_, p).length - 1; }

// Lowest position of the matched unit number: an end of 9 and a length of 3 give 7. With end and
// length both 0 the result is 1, so it cannot be tested against 0 to learn whether a number was
// matched.
int ExtraneousTextBuilder::UnitStart() const {
  const SelectedStreetCandidate::UnitMatch& um = workspace_.selected.unitMatch;
  return um.unitNumberEnd - um.unitNumberLength + 1;
}

// Runs the steps in a fixed order; they share text_, limit_ and cursor_, and a step that returns
// true has made text_ final. Positions fall along the written line: a word further right has a
// lower position and a lower index, the last word has index 0, and Beside(w, -1) is the word
// written after w.
std::string ExtraneousTextBuilder::AfterStreet() {
  if (SetLimit()) return text_;
  taken_ = false;
  const int start = workspace_.selected.streetStartPosition;
  // A limit below the street start means that the unit stands after the street. The street's tail
  // is then not walked, since PlaceCursor puts the cursor on the limit instead.
  if (!(limit_ != 0 && limit_ < start) && StreetTail()) return text_;
  if (WordsBeforeUnit()) return text_;
  if (PlaceCursor()) return text_;
  if (cursor_ == nullptr) return text_;
  StepToStreetEnd();
  if (AdjustCursor()) return text_;
  MeasureAndTake();
  return text_;
}

// Step 1: the limit on the unit side of the street.
bool ExtraneousTextBuilder::SetLimit() {
  const StreetMatchWorkspace& ws = workspace_;
  const SelectedStreetCandidate& sel = ws.selected;
  const SelectedStreetCandidate::UnitMatch& um = sel.unitMatch;
  const int u = um.unitNumberEnd;
  // Positions of a unit matched on another line say nothing about the street line, so limit_ is
  // left as it was.
  if (result_.nineDigit.streetLine != um.unitMatchLine) return false;
  if (u > 0) {
    const int level = ws.spanState.levelStart;
    const int unit = ws.spanState.designatorStart;
    // A stop that is not below the secondary number leaves limit_ alone, and the end of the unit
    // number can still become the limit further down.
    if (um.unitMatchStop != 0) {
      if (um.unitMatchStop < ws.secondaryNumberPosition) limit_ = um.unitMatchStop;
    } else if (level != 0 && level > ws.secondaryNumberPosition && level > unit && unit != 0 &&
               level < sel.streetStartPosition && level > sel.streetStartPosition + sel.streetSpanLength) {
      text_ += RangeText(table_, unit + WordAt(table_, unit).length + 1, level - 1 + WordAt(table_, level).length);
      return true;
    }
    if (limit_ == 0 && u <= sel.streetStartPosition && IsSecondaryMatched()) limit_ = u;
    return false;
  }
  if (ws.secondaryNumberPosition != 0 && IsSecondaryMatched()) {
    // In a Puerto Rico address whose match secondary flag is set, no words after the street are
    // looked for and the text stays as it is.
    if (afbuf_.puerto_rico != 0 && result_.matchSecondaryFlag != 0) return true;
    limit_ = WordEnd(ws.secondaryNumberPosition);
  } else if (ws.spanState.designatorStart != 0 && result_.standardization.unitDesignatorCode != 0) {
    limit_ = WordEnd(ws.spanState.designatorStart);
  }
  return false;
}

// Step 2: over the street's last word, its suffix and postdirectional.
bool ExtraneousTextBuilder::StreetTail() {
  const StreetMatchWorkspace& ws = workspace_;
  const SelectedStreetCandidate& sel = ws.selected;
  const WordAlternative& v = WordAt(table_, sel.streetStartPosition);
  // The street word is the last one on the line, so nothing can follow it. The test must come
  // before the neighbour is used.
  if (v.index == 0) return true;
  const WordAlternative* p = &Beside(v, -1);
  // A directional right behind the street that neither the record nor the saved code accounts for
  // is stepped over, so that a suffix behind it is still found: in MAIN N ST the word looked at
  // becomes ST.
  if (IsDirectional(*p) && !stage_.HasSuffixEntry(*p, 0) && result_.recordPostdirectionalCode == 0 &&
      result_.savedPostdirectionalCode == 0 && p->first != stage_.SuffixPosition() &&
      (sel.candidateZipFlag == 0 || p->first == ws.postdirectionalPosition)) {
    if (p->index == 0) return true;
    p = &Beside(v, -2);
  }
  cursor_ = p;
  // A suffix entry in the lexicon is not enough; the word is only checked as a suffix when the
  // stage, the record or the first candidate name has one as well.
  if (stage_.HasSuffixEntry(*p, 0) &&
      (stage_.SuffixPosition() != 0 || result_.recordSuffixCode != 0 || sel.candidateName1.suffixCode != 0)) {
    if (SuffixCheck(*p)) return true;
  }
  return PostdirectionalCheck();
}

// Step 2.4: the suffix word p and the word after it.
bool ExtraneousTextBuilder::SuffixCheck(const WordAlternative& p) {
  const SelectedStreetCandidate& sel = workspace_.selected;
  const int suffixCode = sel.candidateName1.suffixCode;
  // A reference into the stage: the assignment below changes state that PostdirectionalCheck's
  // successors, such as StreetSideBound and AdjustTail, read later.
  int& suffixPosition = stage_.SuffixPosition();
  const bool ok = StartsWithSuffixName(WordText(table_, p), suffixCode);
  if (ok) suffixPosition = p.first;
  // The last word does not fit the street's suffix. It is kept as text only when a directional
  // stands before it, its first entry carries flag four and nothing has been collected yet.
  if (!ok && p.index == 0) {
    if (IsDirectional(Beside(p, 1)) && FirstEntryFlagged(lexicon_, p, kLexiconFlagFour) && text_.empty()) {
      text_ = WordText(table_, p);
    }
    return true;
  }
  if (p.index == 0) return true;
  const WordAlternative& q = Beside(p, -1);
  if (ok) {
    cursor_ = &q;
    return false;
  }
  // The suffix position belongs to the word after p, so two suffix-like words stand in a row and q
  // decides where the street ends.
  if (q.first == suffixPosition) {
    if ((q.lexiconCount > 0 && EntryFlagBit(lexicon_, q, kAsSuffixCode, kLexiconFlagEight)) ||
        (!StartsWithSuffixName(WordText(table_, q), suffixCode) && q.index != 0)) {
      // With q as the last word only the flag test can have led here, as the other half of the
      // condition asks for a nonzero index. There is then no word left for the cursor, and q
      // itself becomes text.
      if (q.index != 0) {
        cursor_ = &q;
        return false;
      }
      if (text_.empty()) {
        text_ = WordText(table_, q);
      } else {
        text_ += ' ';
        text_ += WordText(table_, q);
      }
      return true;
    }
    if (q.index > 0) {
      cursor_ = &Beside(q, -1);
      return false;
    }
    // q is the last word and does fit the suffix. It still replaces the text unless its suffix
    // entry is flagged exact.
    if (!(q.lexiconCount > 0 && EntryFlagBit(lexicon_, q, kAsSuffixCode, kLexiconFlagExact))) text_ = WordText(table_, q);
    return true;
  }
  // The word belongs to the second candidate name's suffix, so it counts as part of the street and
  // the cursor goes past it.
  if (Has(lexicon_, q, kAsSuffixCode, 1) &&
      EntryValue(lexicon_, q, kAsSuffixCode, kAsValueSelector) == sel.candidateName2.suffixCode) {
    if (q.index == 0) return true;
    cursor_ = &Beside(q, -1);
    return false;
  }
  // Only q and the suffix word remain. Both are taken in written order, and the text is final
  // because nothing follows them.
  if (Has(lexicon_, q, kAsSuffixCode, 1) && q.index == 1 && Beside(q, -1).first == suffixPosition) {
    AppendWithBlank(WordText(table_, q));
    text_ += ' ';
    text_ += WordText(table_, Beside(q, -1));
    return true;
  }
  // No rule claimed q, so the cursor rests on it and PostdirectionalCheck looks at it next.
  cursor_ = &q;
  return false;
}

// Step 2.5: a postdirectional at or after the cursor.
bool ExtraneousTextBuilder::PostdirectionalCheck() {
  const WordAlternative& h = *cursor_;
  const int post = workspace_.postdirectionalPosition;
  // A postdirectional is stepped over only if the record has one or the parsed input held one;
  // position alone is not enough.
  const bool postWritten =
      result_.recordPostdirectionalCode != 0 || result_.parsed.parsedPostDirectionalWord[0] != '\0';
  if (IsDirectional(h) && h.first == post && postWritten) {
    if (h.index == 0) return true;
    cursor_ = &Beside(h, -1);
    return false;
  }
  const WordAlternative& right = Beside(h, -1);
  // One unknown word that is not a number may stand between the street and its postdirectional.
  // The cursor then jumps over both, so the later measuring starts behind the directional.
  if (h.lexiconCount == 0 && h.index != 0 && right.first == post && IsDirectional(right) && h.kind != kWordDigits &&
      postWritten) {
    if (right.index == 0) return true;
    cursor_ = &Beside(h, -2);
  }
  return false;
}

// Step 3: the words between the street and the unit designation; true
// when they are a known filler that ends the text.
bool ExtraneousTextBuilder::WordsBeforeUnit() {
  const SelectedStreetCandidate& sel = workspace_.selected;
  const SelectedStreetCandidate::UnitMatch& um = sel.unitMatch;
  const int u = um.unitNumberEnd;
  const bool secondary = IsSecondaryMatched();
  // Two cases have words to look for: a matched unit number behind the street, or no number at all
  // but a matched designator with a known code.
  const bool run = (u != 0 && secondary && u < sel.streetStartPosition) ||
                   (u == 0 && !secondary && um.unitDesignatorMatchPosition != 0 && um.unitMatchDesignatorCode != 0 &&
                    result_.standardization.unitDesignatorCode != 0);
  if (!run) return false;
  // The cursor moves to the unit even when no words are taken below; PlaceCursor starts from there
  // if the limit does not lie behind the street.
  cursor_ = &WordAt(table_, u != 0 ? u : um.unitDesignatorMatchPosition);
  // b is not const because UnitSideBound may move it, so the bounds must be computed in this order
  // and compared only afterwards.
  int b = StreetSideBound();
  const int a = UnitSideBound(b);
  // The index test wants at least two words in between: street-side index 4 and unit-side index 1
  // leave the words 3 and 2, while indexes 3 and 1 leave a single word, which is not taken here.
  if (a == 0 || b == 0 || b - a <= 2 || WordAt(table_, b).index - WordAt(table_, a).index <= 2) return false;
  // The bounds are the nearest positions of the two neighbouring words, and one separator position
  // is skipped on each side: bounds 5 and 15 give the range 7 to 13.
  std::string t = RangeText(table_, a + 2, b - 2);
  if (!text_.empty()) {
    if (t != "-" && t != "#") {
      text_ += ' ';
      text_ += t;
      firstFlag_ = 1;
    }
    return false;
  }
  if (t == "SUITE/APT #" || t == "- ST") return true;
  // The designator name already belongs to the unit, so its first occurrence is cut out: "REAR
  // APT" becomes "REAR". The leading blank in the pattern keeps a text that starts with APT whole.
  if (um.unitMatchDesignatorCode == kAsNumberSignDesignator && result_.standardization.unitDesignatorCode != 0 &&
      t.size() > 3) {
    const std::size_t apt = t.find(" APT");
    if (apt != std::string::npos) t.erase(apt, 4);
  }
  // A lone "- BOX" is dropped without ending the search: the function returns false, and
  // firstFlag_ stays unset for the measuring step.
  if (t != "- BOX") {
    text_ = t;
    firstFlag_ = 1;
  }
  return false;
}

// Step 3.1: the bound on the street side.
int ExtraneousTextBuilder::StreetSideBound() const {
  const StreetMatchWorkspace& ws = workspace_;
  const int p = ws.postdirectionalPosition;
  const int candidate = ws.suffixCandidatePosition;
  const int primary = result_.primaryNumberPosition;
  const int suffix = stage_.SuffixPosition();
  const int start = ws.selected.streetStartPosition;
  const int u = ws.selected.unitMatch.unitNumberEnd;
  // The order of the tests matters. As positions fall to the right, the postdirectional wins when
  // it is written behind the suffix candidate: with 10 against 14 and a house number at 30 the
  // bound is 10.
  if (p != 0 && candidate != 0 && p < candidate && (p < primary || primary == 0)) return p;
  // Unlike the test above, this one fails when the primary number position is 0, because p must
  // lie below it.
  if (p != 0 && (suffix == 0 || suffix > p) && p != u && p < primary) return p;
  if (candidate != 0 && candidate < start) return candidate;
  if (suffix != 0 && suffix <= start) return suffix;
  return start;
}

// Step 3.2: the bound on the unit side; may move the street-side bound b
// and the limit to a level designator and its number.
int ExtraneousTextBuilder::UnitSideBound(int& b) {
  const StreetMatchWorkspace& ws = workspace_;
  const SelectedStreetCandidate::UnitMatch& um = ws.selected.unitMatch;
  const int u = um.unitNumberEnd;
  const int d = ws.spanState.designatorStart;
  // A designator written before its number has the higher position, so the bound is its highest
  // position: start 3 and extent 3 give 5. If the number comes first, the end of the number is the
  // bound.
  if (d != 0 && (um.unitMatchStop == 0 || (um.secondUnitEnd != 0 && um.secondUnitEnd < d))) {
    return d < u ? u : d + AsLengthOrEntryValue(lexicon_, WordAt(table_, d)) - 1;
  }
  const int g = ws.spanState.levelStart;
  if (g != 0) {
    const int h = ws.levelNumberPosition;
    if ((h != 0 && g >= h) || (d == 0 && u < g)) {
      const WordAlternative& level = WordAt(table_, g);
      const LexiconEntry* e = FirstEntry(lexicon_, level);
      return g + (e != nullptr ? e->length : level.length) - 1;
    }
    if (h == 0) return u;
    // The level designator directly follows its number and no unit designator is known. The level
    // number then becomes the street-side bound and the level word the limit, which PlaceCursor
    // uses afterwards.
    if (g < h && d == 0 && um.unitMatchDesignatorCode == 0 && result_.standardization.unitDesignatorCode == 0 &&
        ws.levelNumberWord - ws.spanState.levelWord == 1) {
      b = h;
      limit_ = g;
      return g;
    }
    return h;
  }
  // Without a unit number the limit is the bound; if that is 0 too, WordsBeforeUnit takes no
  // words.
  if (u == 0) return limit_;
  if (um.secondUnitEnd != 0 && um.secondUnitEnd >= u) {
    return um.unitMatchStop != 0 && um.unitMatchStop > um.secondUnitEnd ? um.unitMatchStop : um.secondUnitEnd;
  }
  return u;
}

// Step 4: the cursor at the limit and the unit designation around it.
bool ExtraneousTextBuilder::PlaceCursor() {
  const StreetMatchWorkspace& ws = workspace_;
  const SelectedStreetCandidate::UnitMatch& um = ws.selected.unitMatch;
  if (limit_ != 0 && limit_ < ws.selected.streetStartPosition) {
    const WordAlternative& at = WordAt(table_, limit_);
    // The limit has landed on the house number itself, so whatever was collected does not follow
    // the street and is thrown away.
    if (primary_ != nullptr && at.first == primary_->first) {
      text_.clear();
      return true;
    }
    cursor_ = &at;
  }
  if (cursor_ == nullptr) return true;
  const WordAlternative& h = *cursor_;
  const int u = um.unitNumberEnd;
  const int unitStart = UnitStart();
  // The cursor is on the matched unit number and that is the line's last word, so nothing can
  // follow it.
  if (h.index == 0 && IsSecondaryMatched() && (h.first == unitStart || h.first == u - h.length + 1)) return true;
  // The same end of line, seen from a stop in front of the designator: stop, designator and
  // number, or the same with one more word in between, use up all the remaining words.
  if (um.unitMatchStop != 0 && um.unitMatchStop == limit_) {
    if (h.index == 2 && Beside(h, -1).first == ws.spanState.designatorStart && Beside(h, -2).first == unitStart) {
      return true;
    }
    if (h.index == 3 && Beside(h, -2).first == ws.spanState.designatorStart && Beside(h, -3).first == unitStart) {
      return true;
    }
  }
  if (h.first == ws.spanState.designatorStart || h.first == ws.alternateUnitPosition ||
      h.first == ws.spanState.levelStart) {
    if (CursorOnDesignator()) return true;
  }
  // The last guard: a limit that the table places elsewhere than on the matched street line ends
  // the text here.
  return limit_ > 0 && InTable(table_, limit_) && table_.WordAt(limit_) != result_.nineDigit.streetLine;
}

// Step 4.3: the cursor on a unit or level designator.
bool ExtraneousTextBuilder::CursorOnDesignator() {
  const StreetMatchWorkspace& ws = workspace_;
  const SelectedStreetCandidate::UnitMatch& um = ws.selected.unitMatch;
  const WordAlternative& h = *cursor_;
  const int u = um.unitNumberEnd;
  const int unitCode = result_.standardization.unitDesignatorCode;
  if (h.index == 0) {
    if (um.unitNumberLength != 0 || IsSecondaryMatched() || h.first != ws.spanState.levelStart ||
        h.first == ws.spanState.designatorStart || h.first == ws.alternateUnitPosition) {
      // A designator without a number closes the line. If no code was set for it and nothing else
      // was found, the word itself is the text.
      if (unitCode == 0 && h.first == ws.spanState.designatorStart && um.unitMatchExtra == 0 && text_.empty()) {
        text_ = WordText(table_, h);
      }
      return true;
    }
    // MeasureAndTake looks only at words behind the cursor, so the cursor goes back one word to
    // let the bare level word be measured.
    if (um.unitMatchDesignatorCode == 0) cursor_ = &Beside(h, 1);
    return false;
  }
  const WordAlternative& right = Beside(h, -1);
  // The unit number follows the designator directly. It may span several words, so the cursor goes
  // to the word behind its lowest position and not just one word further.
  if (right.length > 0 && right.LastPosition() == u) {
    const WordAlternative& x = WordAt(table_, UnitStart());
    if (x.index == 0) return true;
    cursor_ = &Beside(x, -1);
    return false;
  }
  // The unit match ends on the house number, so the sign or designator and the last number form a
  // separate pair. A # at 3 and a 5 at 1 give the range 1 to 3.
  if (primary_ != nullptr && primary_->LastPosition() == u && h.index == 1) {
    const bool sign = h.length == 1 && FirstClass(table_, h) == kClassNumberSign;
    if ((sign || h.first == ws.spanState.designatorStart) && right.kind == kWordDigits) {
      const std::string number = WordText(table_, right);
      const std::string secondary = MatchedSecondary(result_);
      const std::string primary(FixedText(result_.nineDigit.matchedPrimaryNumber));
      // A number equal to the matched secondary is never taken. One equal to the house number is
      // left out only when the footnote flag is set.
      const bool footnoted = result_.footnoteSFlag != 0 && (number == secondary || number == primary);
      if (!footnoted && number != secondary) text_ = RangeText(table_, right.first, h.LastPosition());
    }
    return true;
  }
  if (result_.parsed.parsedUnitDesignator[0] != '\0' &&
      !(h.first == ws.spanState.levelStart && unitCode != 0 && ws.spanState.designatorStart == 0 &&
        ws.spanState.levelStart < ws.secondaryNumberPosition)) {
    cursor_ = &right;
  }
  return false;
}

// Step 5: the cursor onto the last word of the unit number or of the
// street; step 6 when no rule of step 5 applies.
void ExtraneousTextBuilder::StepToStreetEnd() {
  const StreetMatchWorkspace& ws = workspace_;
  const SelectedStreetCandidate::UnitMatch& um = ws.selected.unitMatch;
  const WordAlternative& h = *cursor_;
  int j = 0;
  // The call sets j to the number of words by which the cursor must move, so j is only used when
  // it returns true.
  if (stage_.UnitNumberWordCount(h, j)) {
    cursor_ = &Beside(h, -j);
    return;
  }
  const int post = ws.postdirectionalPosition;
  const WordAlternative& r1 = Beside(h, -1);
  // A single letter stands between the cursor and the postdirectional, which is the last word;
  // going onto it leaves no words behind the cursor.
  if (h.index == 2 && r1.kind == kWordLetters && r1.length == 1 && Beside(h, -2).first == post) {
    cursor_ = &Beside(h, -2);
    return;
  }
  const bool misspeltNorth = r1.length == kAsSuffixNameLength && r1.lexiconCount == 1 && Reads(table_, r1, "NORHT");
  if (h.index == 1 && r1.kind == kWordLetters && (r1.first == post || misspeltNorth) &&
      !(h.kind == kWordDigits && Beside(h, 1).first == stage_.SuffixPosition()) &&
      (r1.first != post || !EntryFlagBit(lexicon_, r1, kAsDirectionalCode, kLexiconFlagEight))) {
    cursor_ = &r1;
    return;
  }
  if (EntryValue(lexicon_, h, kAsUnitCode, kAsValueSelector) == kAsBracketValue && um.unitMatchStop != 0 &&
      um.unitDesignatorMatchPosition == 0 && um.unitMatchStop > um.unitNumberEnd &&
      !stage_.IsNotedStreetWord(Beside(h, 1).first)) {
    const WordAlternative& r2 = Beside(h, -2);
    // The unit number may have been written as three words around a hyphen: lengths 2 and 1 plus
    // the hyphen equal a unit number length of 4, and the cursor goes over all three. Otherwise it
    // moves one word.
    j = h.index == 3 && r2.length == 1 && FirstClass(table_, r2) == kClassHyphen &&
                Beside(h, -3).length + r1.length + 1 == um.unitNumberLength
            ? 3
            : 1;
    cursor_ = &Beside(h, -j);
  }
}

// Step 6: the adjustment rules; true when the text is final.
bool ExtraneousTextBuilder::AdjustCursor() {
  Adjust a = Adjust::kNone;
  if (RecordType() == kAsStreetRecord) a = AdjustStreetRecord();
  if (a == Adjust::kNone) a = AdjustInnerWord();
  // Rule 3 and rule 4 are both entries into AdjustByUnitMarks, and only rule 3 switches on its
  // first test. kDone skips the remaining rules but still lets the words be measured; kReturn
  // makes the text final.
  if (a == Adjust::kNone || a == Adjust::kRule3 || a == Adjust::kRule4) a = AdjustByUnitMarks(a == Adjust::kRule3);
  if (a == Adjust::kNone) a = AdjustTail();
  return a == Adjust::kReturn;
}

// Rule 1: a street record's cursor between the street and the unit.
ExtraneousTextBuilder::Adjust ExtraneousTextBuilder::AdjustStreetRecord() {
  const StreetMatchWorkspace& ws = workspace_;
  const SelectedStreetCandidate::UnitMatch& um = ws.selected.unitMatch;
  const WordAlternative& h = *cursor_;
  const WordAlternative& hl = Beside(h, 1);
  const WordAlternative& hr = Beside(h, -1);
  const int start = ws.selected.streetStartPosition;
  if (h.index == 0 || start == hl.first || start == h.first || IsDirectional(hr)) return Adjust::kNone;
  // These marks of a suffix, unit, level or number sign near the cursor need the finer tests of
  // AdjustInnerWord, so the street record rule stands back.
  const bool toRule2 = Has(lexicon_, hl, kAsSuffixCode, 1) || Has(lexicon_, hl, kAsUnitCode, 1) ||
                       Has(lexicon_, hr, kAsLevelCode, 1) || Has(lexicon_, h, kAsLevelCode, 1) ||
                       (hl.length == 3 && hl.kind == kWordLetters && Has(lexicon_, hl, kAsCode4, 0)) ||
                       Has(lexicon_, Beside(hl, 1), kAsCode4, 0) || FirstClass(table_, hl) == kClassNumberSign;
  if (toRule2) return Adjust::kNone;
  const int u = um.unitNumberEnd;
  if (EntryValue(lexicon_, hl, kAsUnitCode, kAsValueSelector) == kAsBracketValue || um.unitMatchStop != 0 ||
      stage_.IsNotedStreetWord(hl.first)) {
    if (um.unitMatchStop == h.first && h.index > 0 && (hr.kind == kWordDigits || hr.kind == kWordNoLettersOrDigits)) {
      cursor_ = &hr;
    } else if (h.index == 1 && Has(lexicon_, h, kAsSuffixCode, 0) && stage_.SuffixPosition() != 0 &&
               stage_.SuffixPosition() != h.first && result_.standardization.unitDesignatorCode == 0 &&
               !IsSecondaryMatched() && IsDirectional(hl)) {
      cursor_ = &hl;
    }
    return Adjust::kDone;
  }
  // Without a unit number the cursor goes back one word, so that the word it was on is measured
  // too. With one, a cursor strictly inside the number moves on.
  if (u == 0) {
    cursor_ = &hl;
  } else if (h.first > UnitStart() && h.first < u) {
    cursor_ = &hr;
  }
  return Adjust::kDone;
}

// Rule 2: a cursor that is not the line's last word.
ExtraneousTextBuilder::Adjust ExtraneousTextBuilder::AdjustInnerWord() {
  const StreetMatchWorkspace& ws = workspace_;
  const SelectedStreetCandidate::UnitMatch& um = ws.selected.unitMatch;
  const WordAlternative& h = *cursor_;
  // Must come before hr is used: the last word has no word behind it.
  if (h.index == 0) return Adjust::kRule4;
  const WordAlternative& hl = Beside(h, 1);
  const WordAlternative& hr = Beside(h, -1);
  const int u = um.unitNumberEnd;
  const int unitStart = UnitStart();
  const int unitCode = result_.standardization.unitDesignatorCode;
  // If the next word is no level, directional or street word, the unit marks decide. Only a
  // next-to-last word followed by a number sign stays in this function.
  if (!(Has(lexicon_, hr, kAsLevelCode, 1) || Has(lexicon_, hr, kAsDirectionalCode, 1) ||
        hr.first == ws.selected.streetStartPosition)) {
    if (h.index != 1) return Adjust::kRule4;
    if (FirstClass(table_, hr) != kClassNumberSign) return Adjust::kRule3;
  }
  if (h.index == 3 &&
      (Has(lexicon_, h, kAsLevelCode, 1) || Has(lexicon_, h, kAsUnitCode, 1) || h.lexiconCount == 0) &&
      unitCode == 0) {
    cursor_ = &hl;
    return Adjust::kDone;
  }
  if (h.index == 1 && Has(lexicon_, h, kAsUnitCode, 1) && unitCode == 0 && !IsSecondaryMatched()) {
    cursor_ = &hl;
    return Adjust::kDone;
  }
  const bool followsLevel = stage_.FollowsLevelDesignator(h);
  // An unknown word that belongs to neither the unit nor a level is taken right here, ahead of the
  // measuring step.
  if (h.lexiconCount == 0 && h.first != um.unitMatchStop && h.first != unitStart && h.LastPosition() != u &&
      h.first != u && h.first < ws.selected.streetStartPosition && !followsLevel) {
    AppendWithBlank(WordText(table_, h));
    const bool unitRight = hr.first == unitStart || (hr.first == ws.secondaryNumberPosition && IsSecondaryMatched()) ||
                           hr.first == ws.spanState.designatorStart || hr.first == ws.alternateUnitPosition ||
                           hr.first == ws.spanState.levelStart;
    // When the last word is no part of the unit, the cursor stays in front of it, because moving
    // onto it would keep it from being measured.
    if (!(h.index == 1 && !unitRight) && (text_.empty() || limit_ != 0)) cursor_ = &hr;
    return Adjust::kDone;
  }
  // Going back onto the suffix or postdirectional makes the present word the first one to be
  // measured.
  if (!followsLevel && h.first != um.unitMatchStop && h.first != unitStart && h.LastPosition() != u &&
      (hl.first == stage_.SuffixPosition() || hl.first == ws.postdirectionalPosition) &&
      !Has(lexicon_, h, kAsDirectionalCode, 0)) {
    cursor_ = &hl;
  }
  return Adjust::kDone;
}

// Rules 3 to 9.
ExtraneousTextBuilder::Adjust ExtraneousTextBuilder::AdjustByUnitMarks(bool fromRule3) {
  const StreetMatchWorkspace& ws = workspace_;
  const SelectedStreetCandidate::UnitMatch& um = ws.selected.unitMatch;
  const WordAlternative& h = *cursor_;
  const WordAlternative& hl = Beside(h, 1);
  const WordAlternative& hr = Beside(h, -1);
  const int unitCode = result_.standardization.unitDesignatorCode;
  const bool secondary = IsSecondaryMatched();
  if (fromRule3 && (h.first == um.unitMatchStop || h.first == um.unitDesignatorMatchPosition) &&
      Has(lexicon_, h, kAsLevelCode, 1)) {
    cursor_ = &hr;
    return Adjust::kDone;
  }
  if (h.index == 1 && h.first == um.unitMatchStop &&
      (Has(lexicon_, hr, kAsLevelCode, 1) || Has(lexicon_, hr, kAsUnitCode, 1))) {
    cursor_ = &hr;
    return Adjust::kDone;
  }
  if (result_.pmbScanPosition - h.first == 1 && h.index != 0) {
    cursor_ = &hr;
    return Adjust::kDone;
  }
  if (h.index == 1 && h.first == um.unitMatchStop && hr.first == um.secondUnitEnd) return Adjust::kReturn;
  // The sum means that the word starts two positions below the unit number: an end of 9 and a
  // length of 3 put the number at 7, and the word starts at 5 behind one separator.
  if (h.index == 0 &&
      (h.first + 1 == um.unitNumberEnd - um.unitNumberLength || h.first == ws.secondaryNumberPosition) &&
      matcher_.roomStepFlag == 0) {
    if (secondary) return Adjust::kReturn;
    if (primary_ != nullptr &&
        (h.kind == kWordDigits || h.kind == kAsMixedKind8 || h.kind == kAsMixedKind9) && h.first != primary_->first) {
      AppendWithBlank(WordText(table_, h));
    }
    return Adjust::kDone;
  }
  // A designator whose code was not carried into the result counts as ordinary text, so the cursor
  // goes back in front of it.
  if (h.first < ws.selected.streetStartPosition && h.first != ws.secondaryNumberPosition && unitCode == 0 &&
      stage_.HasUnitDesignatorEntry(h)) {
    cursor_ = &hl;
    return Adjust::kDone;
  }
  if (h.index == 0 && !secondary && unitCode == 0 && um.unitMatchDesignatorCode == 0) {
    cursor_ = &hl;
    return Adjust::kDone;
  }
  return Adjust::kNone;
}

// Rules 10 to 12.
ExtraneousTextBuilder::Adjust ExtraneousTextBuilder::AdjustTail() {
  const StreetMatchWorkspace& ws = workspace_;
  const SelectedStreetCandidate::UnitMatch& um = ws.selected.unitMatch;
  const WordAlternative& h = *cursor_;
  const bool designator = h.first == ws.spanState.levelStart || h.first == ws.spanState.designatorStart ||
                          h.first == ws.alternateUnitPosition;
  if (h.lexiconCount == 0 && h.first != um.unitMatchStop && h.first != UnitStart() && !text_.empty() && !designator) {
    text_ += ' ';
    text_ += WordText(table_, h);
    return Adjust::kDone;
  }
  // Text collected earlier is extended by the cursor word only if that word is no part of the unit
  // and a designator word is known.
  if (h.index != 0 && !text_.empty()) {
    if (!designator && h.first != ws.secondaryNumberPosition && ws.spanState.designatorWord != 0 && h.first != UnitStart()) {
      text_ += ' ';
      text_ += WordText(table_, h);
    }
    return Adjust::kDone;
  }
  if (!text_.empty()) return Adjust::kDone;
  const bool suffixWord = h.first == stage_.SuffixPosition() &&
                          StartsWithSuffixName(WordText(table_, h), ws.selected.candidateName1.suffixCode);
  if (limit_ != 0 || designator || FirstClass(table_, h) == kClassHyphen || suffixWord ||
      h.first == ws.selected.streetStartPosition) {
    return Adjust::kDone;
  }
  // Nothing explains the cursor word and no text exists yet, so the cursor goes back and
  // MeasureAndTake sees the word.
  cursor_ = &Beside(h, 1);
  return Adjust::kDone;
}

// Step 7: the words after the cursor.
void ExtraneousTextBuilder::MeasureAndTake() {
  const WordAlternative* h = cursor_;
  int pending = 0;
  const int n = stage_.TrailingExtraneousLength(*h, firstFlag_, secondFlag_, pending, true, text_.empty());
  if (n == 0) return;
  // The measuring may ask to skip words first. If that would move the cursor onto the last word,
  // nothing is left to take.
  if (pending != 0) {
    if (pending == h->index) return;
    h = &Beside(*h, -pending);
  }
  const WordAlternative& right = Beside(*h, -1);
  if (n > 0) {
    if (h->index != 0 &&
        (Has(lexicon_, right, kAsPmbCode, 1) || trailing_->first == workspace_.selected.streetStartPosition)) {
      return;
    }
    if (h->index == 1 && Has(lexicon_, right, kAsSuffixCode, 1) && text_.empty()) return;
  }
  // In a three-line Puerto Rico block with an urbanization name but no word position for it,
  // nothing is taken from the street line.
  if (table_.groupCount == kAsBlockLines && afbuf_.puerto_rico != 0 && afbuf_.urbanization_word == 0 &&
      result_.urbanization[0] != '\0') {
    return;
  }
  // The word behind the cursor already ends the city, so there are no street words left.
  if (h->index != 0 && right.length > 0 && right.LastPosition() == afbuf_.city_end_position) return;
  const int urb = afbuf_.urbanization_word;
  const int f = h->first;
  if (n <= 0 || h->index == 0 || urb == f - n || urb == f - n - 1 || urb == f - n - 2 || urb == f - n - h->index) {
    if (stage_.LineForm().Matched()) return;
    AppendWithBlank(RangeText(table_, f - h->index - n, f - 1));
    return;
  }
  // Since positions fall along the line, a word ending in "/BOX" is read from its last letter: X
  // at f, then O, B and the slash upwards.
  if (h->length >= 4 && CanRead(table_, f, 'X') && CanRead(table_, f + 1, 'O') && CanRead(table_, f + 2, 'B') &&
      CanRead(table_, f + 3, '/')) {
    text_ += " BOX";
    text_ += RangeText(table_, f - n - h->index, f - 1);
    return;
  }
  // The scanned mailbox ends the text only when it follows the cursor; a
  // mailbox written in front of the house number is no trailing one.
  int s = 0;
  if (stage_.PmbScanStart(*h, s) && s < f) {
    if (trailing_->first != s) text_ = RangeText(table_, trailing_->first, s - 1);
    return;
  }
  if (stage_.IsAtPmbNumber(*h)) return;
  // The range holds n positions and leaves out the separator at f - 1: with f at 12 and n of 4 it
  // runs from 7 to 10.
  AppendWithBlank(RangeText(table_, f - n - 1, f - 2));
  // A text that starts with a lone closing parenthesis is dropped whole, including what follows
  // the parenthesis.
  if (text_.starts_with(" )")) text_.clear();
}

}  // namespace extraneous
