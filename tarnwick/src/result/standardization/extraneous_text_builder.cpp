// The extraneous text of the matched address line: the guard, the choice of
// the line, the text around the primary number, the rural-route and PO Box
// forms, the hand-over to the words after the street, and the fallback to
// the words after a line-form phrase.
#include "result/standardization/extraneous_text_builder.h"

#include <algorithm>
#include <string>

#include "control/line_form_record.h"
#include "lookup/afbuf.h"
#include "lookup/lookup_result.h"
#include "result/standardization/extraneous_text_stage.h"
#include "street/binary/binary_match_workspace.h"
#include "street/candidates/street_candidate_matcher.h"
#include "street/candidates/street_match_workspace.h"
#include "support/fixed_text.h"

namespace {

// Collects the words of a matched address line that stand outside the matched parts, as one
// string. BuildExtraneousText makes a builder for a single call; Build picks the line by record
// type, then takes text around the primary number or around a route or box number. The result
// lands in text_, and taken_ decides whether the words after the street may still be added or the
// text is already final. Words are stored right to left: word 0 ends the line, and positions and
// indexes grow towards its start, so a larger position means further left. The caller's two flags
// and splitPrimaryFlag in the result are changed along the way.
constexpr int kXtRecordTypeMask = 0x3F;
constexpr int kXtStreetRecord = 17;
constexpr int kXtRuralRoute = 20;
constexpr int kXtHighriseRecord = 33;
constexpr int kXtGeneralDelivery = 35;
constexpr int kXtHighwayContract = 36;
constexpr int kXtFirmRecord = 37;
constexpr int kXtPoBox = 48;
constexpr int kXtZipLineAddress = 8;
constexpr int kXtUnitCode = 2;
constexpr int kXtCode4 = 4;
constexpr int kXtLevelCode = 10;
constexpr int kXtCode17 = 17;
// Serves two tests: a word left of the box number longer than this has BOX run together with other
// letters, and a word of exactly this length may be OFFICE.
constexpr int kXtBoxWordLength = 6;

}  // namespace

// The null check has to come before the builder is made, because its constructor dereferences the
// current result and keeps references to it, to the stage and to both flags.
std::string ExtraneousTextStage::BuildExtraneousText(std::uint8_t& firstFlag, std::uint8_t& secondFlag) {
  if (CurrentResult() == nullptr) return {};
  extraneous::ExtraneousTextBuilder builder(*this, firstFlag, secondFlag);
  return builder.Build();
}

namespace extraneous {

ExtraneousTextBuilder::ExtraneousTextBuilder(ExtraneousTextStage& stage, std::uint8_t& firstFlag,
                                             std::uint8_t& secondFlag)
    : stage_(stage),
      firstFlag_(firstFlag),
      secondFlag_(secondFlag),
      table_(stage.Table()),
      lexicon_(stage.Lexicon()),
      result_(*stage.CurrentResult()),
      workspace_(stage.StreetWorkspace()),
      binary_(stage.BinaryWorkspace()),
      matcher_(stage.CandidateMatcher()),
      afbuf_(stage.Afbuf()) {}

// Only the low six bits hold the type: a code of 81 (64 + 17) gives 17, a street record. Compare
// this value with the constants, not the raw code.
int ExtraneousTextBuilder::RecordType() const { return result_.recordTypeCode & kXtRecordTypeMask; }

const WordAlternative& ExtraneousTextBuilder::Beside(const WordAlternative& w, int k) const {
  return table_.StepWord(w, k);
}

void ExtraneousTextBuilder::AppendWithBlank(const std::string& t) {
  if (!text_.empty()) text_ += ' ';
  text_ += t;
}

// Compares position and length, not addresses. An empty word is never leading, so this stays false
// when the line has no words.
bool ExtraneousTextBuilder::IsLeading(const WordAlternative& w) const {
  return w.length > 0 && w.first == leading_->first && w.length == leading_->length;
}

bool ExtraneousTextBuilder::IsSecondaryMatched() const { return !MatchedSecondary(result_).empty(); }

std::string ExtraneousTextBuilder::PrimaryText() const { return std::string(FixedText(result_.primaryNumber)); }

std::string ExtraneousTextBuilder::Build() {
  const int type = RecordType();
  if (type == 0 || result_.noExtraneousText != 0) return {};
  // Each record type has its own line number in the nine-digit result. A wrong choice here would
  // measure every later range against the first word of another line.
  const int line = type == kXtPoBox                                        ? result_.nineDigit.poBoxLine
                   : type == kXtRuralRoute || type == kXtHighwayContract ? result_.nineDigit.ruralRouteLine
                                                                           : result_.nineDigit.streetLine;
  // When the line number is out of range or the line is empty, leading_ and trailing_ keep
  // pointing at the empty NoWord, so the later steps can dereference them without a null check.
  if (line >= 0 && line < table_.groupCount && line < kMaxWordGroups) {
    const WordGroup& g = table_.groups[static_cast<std::size_t>(line)];
    const int count = std::min(g.wordCount, kMaxGroupWords);
    if (count > 0) {
      leading_ = &g.words[static_cast<std::size_t>(count - 1)];
      trailing_ = &g.words[0];
    }
  }
  // A route record that has a primary number goes this way too. General delivery, firm and PO Box
  // records take the other branch even when a primary number position is set.
  if (workspace_.PrimaryNumberPosition(0) != 0 && type != kXtGeneralDelivery && type != kXtFirmRecord &&
      type != kXtPoBox) {
    AroundPrimaryNumber();
  } else {
    const Next next = RouteOrBoxLine();
    if (next == Next::kReturn) return text_;
    if (next == Next::kFallback) return Fallback();
  }
  // Text without taken_ is final, for instance words found at a route or box number. Fallback only
  // fills an empty text, so it hands this one back unchanged.
  if (!text_.empty() && !taken_) return Fallback();
  const WordAlternative& l = *leading_;
  // The words after the street are looked for only if the number was matched on the street's own
  // line and no choice number, line-form phrase or unit designator at the head of the line is in
  // the way.
  if (type == kXtPoBox || workspace_.choiceNumberPosition != 0 ||
      (binary_.phraseLineFlag != 0 && stage_.LineForm().Matched()) || l.first == workspace_.spanState.designatorStart ||
      workspace_.wordGroup != result_.nineDigit.streetLine) {
    return Fallback();
  }
  return AfterStreet();
}

// Stage 2: the primary word, the words before it and the unit part of a
// split number.
void ExtraneousTextBuilder::AroundPrimaryNumber() {
  // The position in the result wins; slot 0 of the workspace is used only when the result has none
  // (0).
  const int at = result_.primaryNumberPosition != 0 ? result_.primaryNumberPosition
                                                    : workspace_.PrimaryNumberPosition(0);
  int k = 0;
  const WordAlternative& spanned = PrimaryWordSpan(WordAt(table_, at), k);
  const WordAlternative* w = &spanned;
  const SelectedStreetCandidate& sel = workspace_.selected;
  // The word found may be the start of the street, as with a numbered street. If slot 1 lies
  // further left, that word is the real number. spanned keeps the earlier word, since the unit
  // test in TakeTextBefore measures from it.
  if (w->first == sel.streetStartPosition && workspace_.PrimaryNumberPosition(1) > w->first) {
    w = &WordAt(table_, workspace_.PrimaryNumberPosition(1));
  }
  primary_ = w;
  // The order matters: TakeTextBefore assigns text_ while TakeUnitPartOfNumber appends to it, so
  // swapping them would lose the unit part. The second step runs even when the text before is left
  // alone.
  if (!LeavesTextBefore(*w)) TakeTextBefore(*w, spanned);
  TakeUnitPartOfNumber(*w);
}

// A primary number written over several words: the word of its first part
// (k words left of w).
const WordAlternative& ExtraneousTextBuilder::PrimaryWordSpan(const WordAlternative& w, int& k) const {
  k = 0;
  if (IsLeading(w) || w.length <= 0) return w;
  const WordAlternative& w1 = Beside(w, 1);
  const WordAlternative& w2 = Beside(w, 2);
  const std::string p = PrimaryText();
  const int n = static_cast<int>(p.size());
  const bool hyphen = FirstClass(table_, w1) == kClassHyphen;
  // For 12-34, w is 34 and w2 is 12. A primary number 12 reads as w2 and not as w; a primary
  // number 1234 has 4 characters, the sum of both words. Either way the number starts two words
  // left.
  if (hyphen && w2.length > 0) {
    if (!Reads(table_, w, p.c_str()) && Reads(table_, w2, p.c_str())) {
      k = 2;
    } else if (n == w.length + w2.length) {
      k = 2;
    }
  }
  // The remaining cases go by length first: 12-34 kept with its hyphen has 5 characters, 2 + 1 +
  // 2, and gives k = 2; 12 34 matched as 1234 gives k = 1. Last comes a number that reads as the
  // word to the left and not as w.
  if (k == 0) {
    if (w.length != n && w2.length > 0 && w.length + w1.length + w2.length == n) {
      k = 2;
    } else if (w.length != n && !hyphen && w.length + w1.length == n) {
      k = 1;
    } else if (!Reads(table_, w, p.c_str()) && Reads(table_, w1, p.c_str())) {
      k = 1;
    }
  }
  // With no primary number in the result, the length of the nine-digit one stands in for it. With
  // footnoteSFlag set, a digit word on the left is accepted even when the lengths disagree.
  if (k == 0 && (result_.candidatePrimaryFlag != 0 || result_.footnoteSFlag != 0) && p.empty()) {
    const int m = static_cast<int>(FixedText(result_.nineDigit.matchedPrimaryNumber).size());
    if (hyphen) {
      if (w2.length > 0 && m == w.length + w2.length) k = 2;
    } else if (m == w.length + w1.length) {
      k = 1;
    } else if (result_.footnoteSFlag != 0 && w1.kind == kWordDigits) {
      k = 1;
    }
  }
  return k == 0 ? w : Beside(w, k);
}

// Whether the words before the primary word are left alone.
bool ExtraneousTextBuilder::LeavesTextBefore(const WordAlternative& w) const {
  const WordAlternative& l = *leading_;
  const WordAlternative& w1 = Beside(w, 1);
  const StreetMatchWorkspace& ws = workspace_;
  const int u = ws.selected.unitMatch.unitNumberEnd;
  const std::string p = PrimaryText();
  const bool streetNamed = result_.streetName[0] != '\0';
  // From here on each test finds a reason why the words on the left already belong to the match or
  // cannot be told apart from it. This first one covers a number that opens the line, with nothing
  // before it.
  if (w.first == l.first || ws.choiceNumberPosition != 0) return true;
  // The only word before the number is a directional of the street, so it is not extra.
  if ((ws.directionalCandidatePosition == l.first || ws.postdirectionalPosition == l.first) && w1.first == l.first) {
    return true;
  }
  if (FirstClass(table_, w1) == kClassNumberSign && w1.kind == kWordPunctuation && w1.first == l.first) return true;
  if (FirstClass(table_, w1) == kClassHyphen && w1.kind == kWordPunctuation && u > 0 && u < l.first &&
      ws.spanState.designatorStart == l.first) {
    return true;
  }
  // A number sign opens the line and the unit number stands between it and the primary number, as
  // in # 5 123 MAIN ST.
  if (FirstClass(table_, l) == kClassNumberSign && u == w1.LastPosition()) return true;
  if (l.index == w.index + 2 && (Has(lexicon_, w1, kXtLevelCode, 0) || Has(lexicon_, w1, kXtUnitCode, 0)) &&
      u == l.LastPosition()) {
    return true;
  }
  if (matcher_.hintRecordFlag != 0 && RecordType() != kXtStreetRecord && matcher_.hintRecordPosition == l.first) {
    return true;
  }
  if (result_.standardization.unitDesignatorCode != 0 && ws.spanState.designatorStart == l.first) return true;
  // Positions run from the right end of a word, so PMB is tested as B, M, P. PNB is accepted as
  // well, and a digit word must stand between it and the primary number.
  if (l.length == 3 && l.kind == kWordLetters && w1.kind == kWordDigits && CanRead(table_, l.first, 'B') &&
      (CanRead(table_, l.first + 1, 'N') || CanRead(table_, l.first + 1, 'M')) && CanRead(table_, l.first + 2, 'P')) {
    return true;
  }
  if (w.kind == kWordLetters) return true;
  if (w1.first == l.first && Has(lexicon_, l, kXtCode4, 1) && afbuf_.zipFromLineFlag != 0 && !p.empty() &&
      streetNamed) {
    return true;
  }
  // The street found through the ZIP Code reaches up to the leading word: a start of 20 and a name
  // length of 4 match a leading word at 24.
  return result_.recordKind == kXtZipLineAddress && afbuf_.zipFromLineFlag != 0 && w1.first != l.first && !p.empty() &&
         streetNamed && stage_.StreetNameLength() > 0 && ws.zipStreetStart != 0 &&
         ws.zipStreetStart + stage_.StreetNameLength() == l.first;
}

// The text before the primary word w (spanned: the word of the number's
// first part).
void ExtraneousTextBuilder::TakeTextBefore(const WordAlternative& w, const WordAlternative& spanned) {
  const WordAlternative& l = *leading_;
  const StreetMatchWorkspace& ws = workspace_;
  const SelectedStreetCandidate::UnitMatch& um = ws.selected.unitMatch;
  const int u = um.unitNumberEnd;
  int j = 0;
  // The unit stands before the number and j counts the words up to it, so the text starts left of
  // word j. taken_ stays false, which makes this text final unless a unit part of the number is
  // added afterwards.
  if (stage_.UnitBeforePrimaryWordCount(l, w, j)) {
    const WordAlternative& x = Beside(w, j);
    text_ = RangeText(table_, x.first + x.length, l.first + l.length);
    firstFlag_ = 1;
    return;
  }
  const int zipStart = ws.zipStreetStart;
  if (afbuf_.zipFromLineFlag != 0 && w.first < zipStart && zipStart < l.first) {
    // Steps one word past the street's word: with that word at index 4 and w at index 2, the step
    // is 4 - 2 + 1 = 3, which reaches index 5. The text starts left of it.
    const WordAlternative& x = Beside(w, WordAt(table_, zipStart).index - w.index + 1);
    text_ = RangeText(table_, x.first + x.length, l.first + l.length);
    firstFlag_ = 1;
    return;
  }
  const bool puertoRicoLine = afbuf_.puerto_rico != 0 && Has(lexicon_, l, kXtCode17, 0);
  if (IsSecondaryMatched() && u > spanned.first + spanned.length) {
    const int designator = um.unitDesignatorMatchPosition;
    // The designator stands left of its unit number, so the text starts beyond the designator. The
    // words between the unit and the primary number are added behind it.
    if (designator != 0 && designator > u) {
      const WordAlternative& y = WordAt(table_, designator);
      text_ = RangeText(table_, y.first + y.length + 1, l.LastPosition());
      if (um.unitNumberLength + u != spanned.first + spanned.length) {
        text_ += ' ';
        // With the number at 9 to 11 and a two-character unit whose end position is 19, the range
        // is 13 to 16: the blanks at 12 and 17 are skipped.
        text_ += RangeText(table_, w.first + w.length + 1, u - um.unitNumberLength - 1);
      }
    } else if (u == l.first) {
      text_ = RangeText(table_, w.first + w.length + 1, u);
    } else if (puertoRicoLine) {
      return;
    } else {
      text_ = RangeText(table_, w.first + w.length + 1, l.LastPosition());
    }
  } else if (puertoRicoLine) {
    return;
  } else {
    // The + 1 skips the blank beside the number: a number at 9 to 11 gives a range that starts at
    // 13.
    text_ = RangeText(table_, w.first + w.length + 1, l.LastPosition());
  }
  firstFlag_ = 1;
  // Tells Build that this text may be followed by words from after the street. The early returns
  // above skip it on purpose of their own case: they leave the flag as it was.
  taken_ = true;
}

// A unit letter or number written after the primary number with a hyphen,
// a slash or nothing between them.
void ExtraneousTextBuilder::TakeUnitPartOfNumber(const WordAlternative& w) {
  const int type = RecordType();
  // Needs a word to the right of w, and w as long as the whole primary number. A number that was
  // matched over several words fails the length test, so its second part is not taken for a unit.
  if (w.index == 0 || w.length != static_cast<int>(PrimaryText().size()) ||
      (type != kXtStreetRecord && type != kXtHighriseRecord)) {
    return;
  }
  const StreetMatchWorkspace& ws = workspace_;
  const SelectedStreetCandidate& sel = ws.selected;
  const int start = sel.streetStartPosition;
  const int spanEnd = sel.StreetSpanEnd();
  const WordAlternative& r1 = Beside(w, -1);
  const WordAlternative& r2 = Beside(w, -2);
  const int q = FirstClass(table_, r1);
  int j = 0;
  // In 123-B the part is two words to the right, past the hyphen. A slash counts only before
  // digits. A word already used as unit number, street start, directional or end of the street
  // span is not taken.
  if ((q == kClassHyphen || (q == kClassSlash && r2.kind == kWordDigits)) && r2.first != sel.unitMatch.unitNumberEnd &&
      r2.first != start && r2.first != ws.directionalCandidatePosition && r2.first != ws.postdirectionalPosition &&
      r2.first + r2.length != spanEnd) {
    j = 2;
  } else if (r1.kind == kWordDigits && r1.first != start && w.first != start && r1.first + r1.length != spanEnd) {
    j = 1;
  }
  if (j == 0) return;
  const WordAlternative& part = Beside(w, -j);
  AppendWithBlank(RangeText(table_, part.first, part.first + part.length));
  firstFlag_ = 1;
  // Written to the shared lookup result, so the split stays visible after the builder is gone.
  result_.splitPrimaryFlag = 1;
  taken_ = true;
}

// Stage 3: the words after a route box number or a PO Box number, or before
// the box phrase.
ExtraneousTextBuilder::Next ExtraneousTextBuilder::RouteOrBoxLine() {
  const int type = RecordType();
  if (type == kXtRuralRoute) {
    // The text is measured from the box number, or from the route number when the line has no box.
    const int at = binary_.boxNumberPosition != 0 ? binary_.boxNumberPosition : binary_.routeNumberPosition;
    const WordAlternative& x = WordAt(table_, at);
    int pending = 0;
    const int n = stage_.TrailingExtraneousLength(x, firstFlag_, secondFlag_, pending, true, false);
    if (n > 0) {
      if (stage_.SpansBoxNumber(x)) return Next::kReturn;
      // Takes the n characters right of x without the blank between them: with x at 10 and n = 4
      // the range is 5 to 8, and 9 is the blank.
      AppendWithBlank(RangeText(table_, x.first - n - 1, x.first - 2));
    }
    return Next::kGoOn;
  }
  if (type == kXtPoBox) return BoxLine();
  return Next::kGoOn;
}

// Tries the sources in order: words after the box number, words before the box phrase, a BOX
// joined to other letters, then the first text of the line form. Only when all of them miss does
// it ask for the fallback.
ExtraneousTextBuilder::Next ExtraneousTextBuilder::BoxLine() {
  const WordAlternative& x = WordAt(table_, binary_.boxNumberPosition);
  int pending = 0;
  const int n = stage_.TrailingExtraneousLength(x, firstFlag_, secondFlag_, pending, true, false);
  if (n > 0) {
    if (stage_.SpansBoxNumber(x) || stage_.IsAtPmbNumber(Beside(x, -1))) return Next::kReturn;
    AppendWithBlank(RangeText(table_, x.first - n - 1, x.first - 2));
    return Next::kGoOn;
  }
  const WordAlternative& x1 = Beside(x, 1);
  if (Reads(table_, x1, "BOX") || Reads(table_, x1, "/BOX")) {
    TakeTextBeforeBoxPhrase(x);
    return Next::kGoOn;
  }
  if (x1.length > kXtBoxWordLength) {
    const std::string name(FixedText(result_.parsed.parsedStreetName));
    // The search starts at index 1, so a name that begins with BOX has nothing in front of it to
    // take. LOT9BOX12 has BOX at index 4 and gives LOT9.
    const std::size_t box = name.size() > 1 ? name.find("BOX", 1) : std::string::npos;
    if (box != std::string::npos) text_ = name.substr(0, box);
    return Next::kGoOn;
  }
  if (!text_.empty()) return Next::kReturn;
  const LineFormRecord& form = stage_.LineForm();
  if (form.Matched() && !form.FourthFlag() && !form.Text(0).empty()) {
    text_ = std::string(form.Text(0));
    return Next::kReturn;
  }
  return Next::kFallback;
}

// The words in front of the box phrase (PO BOX, P O BOX, P.O/BOX, POST
// OFFICE BOX or any other word before BOX) that stands left of box number x.
void ExtraneousTextBuilder::TakeTextBeforeBoxPhrase(const WordAlternative& x) {
  const WordAlternative& l = *leading_;
  const WordAlternative& x1 = Beside(x, 1);
  const WordAlternative& x2 = Beside(x, 2);
  const WordAlternative& x3 = Beside(x, 3);
  const int lineStart = l.first + l.length;
  // In this and the following forms, a phrase that opens the line has no words before it, so text_
  // stays empty.
  if (x2.length == 2 && Reads(table_, x2, "PO")) {
    if (!IsLeading(x2)) text_ = RangeText(table_, x2.first + x2.length, lineStart);
  } else if (x2.length == 1 && Reads(table_, x2, "O") && (Reads(table_, x3, "P") || Reads(table_, x3, "0"))) {
    if (!IsLeading(x3)) text_ = RangeText(table_, x3.first + x3.length, lineStart);
  } else if (x2.length >= 4 && CanRead(table_, x2.first, 'O') && CanRead(table_, x2.first + 1, 'P') &&
             CanRead(table_, x2.first + 2, '/')) {
    text_ = RangeText(table_, x2.first + x1.length - 1, lineStart);
  } else if (x2.length == kXtBoxWordLength && x3.length > 0 && Reads(table_, x2, "OFFICE") &&
             Reads(table_, x3, "POST")) {
    if (!IsLeading(x3)) text_ = RangeText(table_, x3.first + x3.length, lineStart);
  } else if (!IsLeading(x2)) {
    text_ = RangeText(table_, x1.first + x1.length + 1, l.LastPosition());
  }
}

// The words after the line-form phrase when nothing else was taken.
std::string ExtraneousTextBuilder::Fallback() {
  const LineFormRecord& form = stage_.LineForm();
  const int end = form.trailingPosition;
  // Never replaces text that was already found. A trailingPosition of 0 means there is none, and
  // the last word of the line must lie right of it.
  if (text_.empty() && form.Matched() && !form.FourthFlag() && end > 0 && trailing_->length > 0 &&
      trailing_->first < end) {
    // Stops two positions short of the phrase: with end at 8 and the last word at 1 the range is 1
    // to 6, which leaves out the blank at 7. Neither flag is set for this text.
    text_ = RangeText(table_, trailing_->first, end - 2);
  }
  return text_;
}

}  // namespace extraneous
