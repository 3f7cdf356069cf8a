// The primary (house) number beside a street-name candidate: the words
// between the street name and the line's start are walked, word by word,
// and up to four number spans are recorded with their digit readings in
// the first decoded records of the street evaluation.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "lookup/afbuf.h"
#include "lookup/input_code.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_options.h"
#include "lookup/word_lexicon.h"
#include "lookup/zip5.h"
#include "street/candidates/street_candidate_matcher.h"
#include "street/candidates/street_candidate_stage.h"
#include "street/candidates/street_evaluation.h"
#include "street/candidates/street_evaluation_input.h"
#include "street/candidates/street_line_word_tests.h"
#include "street/candidates/street_match_workspace.h"
#include "street/numbers/house_number_stage.h"
#include "street/street_stage.h"

namespace {

// A set bit in the search entry's flags puts the reference position on the number's side: the
// number then starts at or near that position, instead of in the next word towards the line's
// start.
constexpr int kSpanNumberSideFlag = 0x04;
constexpr int kSpanRecordsUsed = StreetEvaluation::kSpanRecords;
// Longer spans stay recorded and counted, but Validate does not have them read.
constexpr int kMostReadPositions = 10;
constexpr int kSkipRangeDifference = 12;
constexpr int kNameClass = 1;
constexpr int kDesignatorClass = 2;
constexpr int kSecondaryClass = 5;
constexpr int kFirmEndClass = 9;
constexpr int kPnsNumberWordClass = 13;
constexpr int kMailboxClass = 19;
constexpr int kLongestFirstSpan = 4;
// Upper bound on the rounds in Run. A round is repeated only when a walk has just found name
// matches.
constexpr int kMostWalks = StreetEvaluation::kNameMatches + 1;

// The walk moves through these states: looking for a number, growing one that was found, and
// having just passed a single character that may join two parts. A fraction, an ampersand pair or
// a failed join leads from the later states back to kSeekNumber; kStopped ends the walk's loop.
enum WalkState { kSeekNumber = 0, kAfterNumber = 1, kAfterJoin = 2, kStopped = 3 };

// What ended one walk of the words.
enum class WalkEnd { kGoOn, kGiveUp, kNoNumber, kReturnCount, kRestartWithMatches };

// One search for the number beside one street-name candidate. Run resets the evaluation,
// FindFirstWord fixes the group and first word, Walk steps through the words by state, and
// Validate checks and reads the spans. The walker holds references, so results land directly in
// the evaluation, the workspace and the candidate's search entry. The group pointer stays null
// until FindFirstWord sets it, and the other steps dereference it, so that call must come first
// and succeed.
class NumberSpanWalk {
 public:
  NumberSpanWalk(HouseNumberStage& numbers, ZIP5& engine, ZipCandidate& zip, const StreetNameCandidate& name,
                 StreetEvaluation& e)
      : numbers_(numbers), z_(engine), t_(engine.TextTable()), lex_(engine.Lexicon()), zip_(zip), name_(name), e_(e) {}

  int Run();

 private:
  // Guards the position table: a position must lie below both the number of positions filled and
  // the table's size. ClassAt and DigitReadingAt return -1 for anything else, so neighbours such
  // as p - 1 or p + 1 can be asked about without a check first.
  bool InUse(int p) const { return p >= 0 && p < t_.positionCount && p < kInputTextSize; }
  int ClassAt(int p) const { return InUse(p) ? t_.positions[static_cast<std::size_t>(p)].cls : -1; }
  const WordAlternative* Word(int index) const {
    if (g_ == nullptr || index < 0 || index >= g_->wordCount || index >= kMaxGroupWords) return nullptr;
    return &g_->words[static_cast<std::size_t>(index)];
  }
  // Gives null when the position belongs to another group, so a step over the group's edge looks
  // the same as having no word there.
  const WordAlternative* WordHolding(int p) const {
    if (!InUse(p) || &t_.groups[static_cast<std::size_t>(t_.positions[static_cast<std::size_t>(p)].group)] != g_) {
      return nullptr;
    }
    return Word(t_.positions[static_cast<std::size_t>(p)].word);
  }
  bool Has(const WordAlternative* w, int cls, int mode) const {
    return w != nullptr && w->HasLexiconCode(lex_, cls, mode) != 0;
  }
  // Positions and words are numbered from right to left: the word with the highest index is the
  // leftmost in the line, and a word's last position is its leftmost character. In a line of five
  // words the first word has index 4. Index + 1 therefore steps towards the line's start, and
  // index - 1 back towards the street name.
  bool IsFirstWord(const WordAlternative& w) const { return w.index == g_->wordCount - 1; }
  bool StartsWithHyphen(const WordAlternative* w) const { return w != nullptr && ClassAt(w->LastPosition()) == kClassHyphen; }
  int DigitReadingAt(int p) const {
    if (!InUse(p)) return -1;
    const int k = t_.positions[static_cast<std::size_t>(p)].digitIndex;
    return k >= 0 && k < kInputTextSize ? t_.digitText[static_cast<std::size_t>(k)] & 0x3F : -1;
  }
  bool CanRead(int p, char ch) const { return InUse(p) && t_.CanReadAs(p, ch, false); }

  // Abandons the search: the evaluation decides the count returned, and the first span start is
  // cleared in the workspace. NoNumber instead finishes the evaluation without a number and
  // returns 0.
  int GiveUp();
  int NoNumber() {
    e_.FinishWithoutNumber();
    return 0;
  }
  // The reference and the first word; false when the walk gives up.
  bool FindFirstWord();
  void CollectFirstMatches();
  bool WordsBetweenPass(const WordAlternative& start) const;
  WalkEnd Walk(int match, bool firstWalk);
  WalkEnd SeekNumber(const WordAlternative& w);
  WalkEnd AfterNumber(const WordAlternative& w);
  WalkEnd AfterJoin(const WordAlternative& w);
  bool LookForNameMatches(const WordAlternative& next);
  void OpenSpan(int start, int length);
  int Validate();

  HouseNumberStage& numbers_;
  ZIP5& z_;
  InputTextTable& t_;
  const LexiconEntryList& lex_;
  ZipCandidate& zip_;
  const StreetNameCandidate& name_;
  StreetEvaluation& e_;
  const ::WordGroup* g_ = nullptr;
  int a_ = 0;
  bool numberSide_ = false;
  const WordAlternative* first_ = nullptr;
  // Set when matches were collected on the number's side. Walk then does not open a span at the
  // reference position, but seeks a number from the word it chose.
  bool startedWithMatches_ = false;
  int state_ = kSeekNumber;
  int current_ = -1;           // the span being grown
  int lastWordLength_ = 0;     // the last word taken into a span
  bool unrecognisedSeen_ = false;
  bool punctuationSeen_ = false;
  // Set when a word would make the span too long after an unrecognised word was passed; Validate
  // may then leave the spans unread.
  bool closedAfterUnrecognised_ = false;
  // The last word of a fraction that SeekNumber consumed beyond its own word. The loop in Walk
  // continues one word past it, and clears it before each step.
  const WordAlternative* next_ = nullptr;
};

int NumberSpanWalk::GiveUp() {
  const int count = e_.GiveUp();
  z_.StreetWorkspace().numberSpanStarts[0] = 0;
  return count;
}

bool NumberSpanWalk::FindFirstWord() {
  // The key's index plus the name's offset, less the change in the name's length: 8 + 3 - 1 gives
  // position 10. Unless the number's side is flagged, the walk begins one position further left,
  // at 11, so both must be in use.
  a_ = zip_.searchEntry.keyIndex + name_.start - name_.lengthChange;
  numberSide_ = (zip_.searchEntry.flags & kSpanNumberSideFlag) != 0;
  const int ref = numberSide_ ? a_ : a_ + 1;
  if (!InUse(a_) || !InUse(ref)) return false;
  g_ = &t_.groups[static_cast<std::size_t>(t_.positions[static_cast<std::size_t>(a_)].group)];
  if (numberSide_) {
    first_ = Word(name_.wordIndex);
    return first_ != nullptr;
  }
  if (WordHolding(a_ + 1) == nullptr) return false;
  // With positions running right to left, an E followed by a D at the next higher position spells
  // DE in the line. In Puerto Rico that word beside the name ends the search.
  if (z_.Afbuf().puerto_rico != 0 && CanRead(a_ + 1, 'E') && CanRead(a_ + 2, 'D')) return false;
  first_ = WordHolding(a_ + 1);
  // A number word with digits on its right and another word on its left is passed over while
  // splitting. The records are reset because the conversion is handed the evaluation and may have
  // filled them.
  if (z_.Street().StreetCandidates().NumberWordToDigits(*first_, e_, false) == 1 && e_.splitting != 0) {
    const WordAlternative* after = Word(first_->index - 1);
    const WordAlternative* further = Word(first_->index + 1);
    if (after != nullptr && after->kind == kWordDigits && further != nullptr) {
      e_.recordCount = 0;
      e_.ClearRecord(0);
      first_ = further;
    }
  }
  const long difference = static_cast<long>(name_.rangeWordHigh) - static_cast<long>(name_.rangeWordLow);
  const WordAlternative* following = Word(first_->index + 1);
  const bool hyphenated = first_->length == 1 && first_->kind == kWordLetters && !IsFirstWord(*first_) &&
                          StartsWithHyphen(following);
  if (hyphenated && (difference == kSkipRangeDifference || (difference == 0 && !Has(first_, kNameClass, 1)))) {
    // The change to the search entry outlasts this walk. The index moves over the single letter
    // and its hyphen, so by 2, while the reference position already computed stays as it is.
    zip_.searchEntry.keyIndex += first_->length + 1;
    first_ = following;
  }
  return first_ != nullptr && first_->index < g_->wordCount;
}

void NumberSpanWalk::CollectFirstMatches() {
  StreetMatchWorkspace& ws = z_.StreetWorkspace();
  // Matches collected here, before the first walk, decide how many walks Run makes in its first
  // round. Forced collection starts at the reference position; the later case starts one position
  // to its left.
  if (e_.forcedCollection != 0 || ws.forcedNameMatches != 0 || (e_.nameWordOption != 0 && e_.nameWordOverride == 0)) {
    z_.CollectAlternativeMatches(StreetEvaluationInput{}, a_, *g_, e_);
    if (numberSide_) startedWithMatches_ = true;
    return;
  }
  if (numberSide_) return;
  // Towards the line's start, despite the higher index. Without the number's side flagged, matches
  // are collected only if the first word has a name code and a word of letters, not led by a
  // hyphen, stands to its left.
  const WordAlternative* before = Word(first_->index + 1);
  if (g_->wordCount - first_->index >= 2 && Has(first_, kNameClass, 1) &&
      (first_->kind != kWordLetters || first_->length > 1) && before != nullptr && before->kind == kWordLetters &&
      !StartsWithHyphen(before)) {
    z_.CollectAlternativeMatches(StreetEvaluationInput{}, a_ + 1, *g_, e_);
  }
}

// The words between the street name and the number's start must look like
// directionals, street words or digits.
bool NumberSpanWalk::WordsBetweenPass(const WordAlternative& start) const {
  // The street name's own word is looked at only when the number shares it.
  const WordAlternative* w = WordHolding(a_ - 1);
  // On the number's side the name's own word is checked too, since number and name may share it;
  // otherwise the check begins one word to the left. Without a word to the right of the reference
  // it begins at the first word.
  const int from = w == nullptr ? first_->index : w->index + (numberSide_ ? 0 : 1);
  for (int i = from; i < start.index && i < g_->wordCount; ++i) {
    const WordAlternative& x = *Word(i);
    if (numberSide_) {
      const int length = x.LexiconEntryValue(lex_, kNameClass, 0, 1);
      if (x.length > 2 && length == x.length) return false;
      if (x.LastPosition() > a_ + 1 && !Has(&x, kNameClass, 0)) return false;
      const WordAlternative* next = Word(i + 1);
      if (next != nullptr && !Has(next, kNameClass, 0) && !z_.WordTests().IsFractionAt(next->first)) return false;
      continue;
    }
    // Digits end the check with success, because the number may begin there. Words of one or two
    // letters also pass without a lexicon code.
    if (x.kind == kWordDigits) break;
    if (x.kind == kWordLetters && x.length > 2 && !Has(&x, kNameClass, 0) && !Has(&x, kDesignatorClass, 0) &&
        !x.StartsWithDirection(t_)) {
      return false;
    }
  }
  return true;
}

// Appends a span and makes it the one being grown; when the records are full it changes nothing.
// Its start is the rightmost character, and the same start is kept in the workspace under the same
// index. Records are not resized here, so references to them held by the callers stay valid.
void NumberSpanWalk::OpenSpan(int start, int length) {
  if (e_.recordCount >= kSpanRecordsUsed) return;
  const int i = e_.recordCount++;
  DecodedStreetRecord& r = e_.records[static_cast<std::size_t>(i)];
  r.startPosition = start;
  r.positionLength = length;
  z_.StreetWorkspace().numberSpanStarts[static_cast<std::size_t>(i)] = start;
  current_ = i;
}

// Handles one word while no number has been found. Punctuation and unrecognised words are passed
// over but remembered, since they make some later digits end the search. Fractions are skipped,
// long words that cannot be numbers end the search, and what remains opens a span.
WalkEnd NumberSpanWalk::SeekNumber(const WordAlternative& w) {
  const WordAlternative* before = Word(w.index + 1);
  const WordAlternative* after = Word(w.index - 1);
  if (w.kind == kWordPunctuation) {
    punctuationSeen_ = true;
    return WalkEnd::kGoOn;
  }
  if (w.kind == kWordUnrecognised) {
    unrecognisedSeen_ = true;
    return WalkEnd::kGoOn;
  }
  if (w.kind == kWordDigits && unrecognisedSeen_ &&
      (Has(before, kSecondaryClass, 1) ||
       (Has(before, 0, 1) && before->LexiconEntryValue(lex_, 0, 0, 6) == 53))) {
    return WalkEnd::kGiveUp;
  }
  if (w.kind == kWordDigits && punctuationSeen_ &&
      ((Has(before, kSecondaryClass, 1) && z_.secondarySeen != 0) || Has(before, 0, 1))) {
    return WalkEnd::kGiveUp;
  }
  // A number written as a word is converted straight into the records, and Run returns their count
  // without calling Validate.
  if (z_.Street().StreetCandidates().NumberWordToDigits(w, e_, false) == 1) return WalkEnd::kReturnCount;
  // The group is held as const, so the word is reached again through the table. It is the same
  // object as w, which means the fraction tests below see the repaired form.
  WordAlternative& repaired = t_.groups[static_cast<std::size_t>(g_ - t_.groups.data())].words[static_cast<std::size_t>(w.index)];
  z_.Street().StreetCandidates().RepairSlashInWord(repaired, w.index);
  const int n = g_->wordCount;
  // A fraction beside the number is no number: the walk notes where it
  // starts (its numerator) and goes on.
  if (z_.WordTests().IsFractionWord(w, w.first, n)) {
    // In 1/2 with the 2 at position 20, the slash is at 21 and the numerator at 22, which is the
    // position noted. Setting the count to 0 drops spans opened earlier, and a nonzero fallback
    // lets Validate supply a record if no number follows.
    e_.fallbackPosition = e_.fractionPosition = w.first + 2;
    e_.recordCount = 0;
    return WalkEnd::kGoOn;
  }
  // The fraction written as three words, such as 1 / 2: this word is the denominator, the next
  // holds the slash and the one beyond it the numerator. The walk resumes past all three.
  if (w.length == 1 && n - w.index > 2 && before != nullptr && before->length == 1 &&
      z_.WordTests().IsFractionAt(w.first)) {
    const WordAlternative* beyond = Word(w.index + 2);
    e_.fallbackPosition = e_.fractionPosition = beyond != nullptr ? beyond->first : before->first;
    e_.recordCount = 0;
    next_ = beyond;
    return WalkEnd::kGoOn;
  }
  // Exactly two words remain to the left here. The first form is a line such as 123 1/ 2, the
  // second 123 1 /2 or 123 1 2. The word beyond is then the line's first, so the loop ends this
  // walk with no span and only the fallback position set.
  if (w.index == n - 3 && z_.WordTests().CanReadTwoOrFour(w.first) && before != nullptr) {
    const WordAlternative* beyond = Word(w.index + 2);
    const bool apartA = w.length == 1 && w.kind == kWordDigits && before->length == 2 && before->kind == 2 &&
                        ClassAt(before->first) == kClassSlash && ClassAt(before->first + 1) == kClassDigit &&
                        beyond != nullptr && beyond->kind == kWordDigits &&
                        z_.WordTests().CanReadOneToThree(before->first + 1);
    const bool apartB =
        ((w.length == 1 && w.kind == kWordDigits) ||
         (w.length == 2 && w.kind == 2 && ClassAt(w.first) == kClassDigit && ClassAt(w.first + 1) == kClassSlash)) &&
        before->length == 1 && before->kind == kWordDigits && z_.WordTests().CanReadOneToThree(before->first) &&
        beyond != nullptr && beyond->kind == kWordDigits;
    if (apartA || apartB) {
      e_.fallbackPosition = e_.fractionPosition = apartA ? before->first + 1 : before->first;
      e_.recordCount = 0;
      next_ = beyond;
      return WalkEnd::kGoOn;
    }
  }
  if (w.length >= 4 && !IsFirstWord(w) && e_.forcedCollection == 0 && !numberSide_ && !Has(&w, kNameClass, 1) &&
      w.kind != kWordDigits && w.kind != kWordNoLettersOrDigits && (Has(&w, 0, 0) || w.kind != 9)) {
    return WalkEnd::kNoNumber;
  }
  (void)after;
  OpenSpan(w.first, w.length);
  lastWordLength_ = w.length;
  state_ = kAfterNumber;
  return WalkEnd::kGoOn;
}

// Handles a word to the left of a span already opened. It either ends the number, adds the word to
// it, or, if it is a single character, waits to see whether it joins another part.
WalkEnd NumberSpanWalk::AfterNumber(const WordAlternative& w) {
  const WordAlternative* before = Word(w.index + 1);
  const WordAlternative* after = Word(w.index - 1);
  const int length = w.length;
  if (w.length == 1 && IsFirstWord(w)) {
    const int digit = DigitReadingAt(w.first);
    if (digit != kFirstDigitCode + 1 &&
        (w.kind == kWordLetters || w.kind == kWordUnrecognised || w.kind == kWordPunctuation)) {
      state_ = kStopped;
      return WalkEnd::kGoOn;
    }
  }
  // Looks one word further left to see whether this word belongs to a designator and not to the
  // number. In # 4 123 MAIN ST the span holds 123, this word is 4, and the number sign before it
  // marks 4 as the designator's value.
  const bool designatorRule = !IsFirstWord(w) && (Has(before, kDesignatorClass, 1) ||
                                                  (after != nullptr && after->kind == kWordDigits && before != nullptr &&
                                                   before->kind == kWordPunctuation &&
                                                   ClassAt(before->LastPosition()) == kClassNumberSign));
  const bool otherKind = w.kind != kWordLetters && w.kind != kWordUnrecognised && w.kind != kWordPunctuation;
  if (designatorRule && (w.kind == kWordLetters || otherKind)) {
    z_.CandidateMatcher().MarkDesignatorFromWord(w);
    state_ = kStopped;
    return WalkEnd::kGoOn;
  }
  if (otherKind) {
    // A firm word, or a private-mailbox word with its number (PMB 7 123
    // MAIN ST), in front of the number ends it.
    if (!IsFirstWord(w) && (Has(before, kFirmEndClass, 0) || Has(before, kMailboxClass, 1))) {
      state_ = kStopped;
      return WalkEnd::kGoOn;
    }
    DecodedStreetRecord& span = e_.records[static_cast<std::size_t>(std::max(current_, 0))];
    // The two together are too long. If the word fits the limits alone and a record is free, it
    // becomes a span of its own; otherwise the current span is dropped when it is shorter than the
    // minimum. The walk stops in each case.
    if (span.positionLength + length > e_.maxSpanLength) {
      if (length > e_.maxSpanLength || length < e_.minSpanLength || e_.recordCount >= kSpanRecordsUsed) {
        if (span.positionLength < e_.minSpanLength) {
          --e_.recordCount;
          e_.dropped = 1;
        } else if (unrecognisedSeen_) {
          closedAfterUnrecognised_ = true;
        }
      } else {
        OpenSpan(w.first, length);
      }
      state_ = kStopped;
      return WalkEnd::kGoOn;
    }
    span.positionLength += length;
    // Both readings are kept. For 10 25 MAIN ST within the length limit, the first record grows
    // from 25 to cover 1025 with length 4, and a second record holds 10 alone. Restoring the index
    // keeps later words growing the first record.
    if (e_.recordCount < kSpanRecordsUsed) {
      const int grown = current_;
      OpenSpan(w.first, length);
      current_ = grown;
    }
    lastWordLength_ = length;
    if (IsFirstWord(w)) state_ = kStopped;
    return WalkEnd::kGoOn;
  }
  if (w.length > 1) {
    state_ = kStopped;
    return WalkEnd::kGoOn;
  }
  if (IsFirstWord(w)) {
    state_ = kStopped;
    return WalkEnd::kGoOn;
  }
  const WordAlternative* beyond = Word(w.index + 1);
  // Single characters on both sides of an ampersand are not a number: candidates are added from
  // the left one, the span already opened is discarded, and the search goes on.
  if (ClassAt(w.first) == kClassAmpersand && after != nullptr && after->length == 1 && after->kind == kWordLetters &&
      beyond != nullptr && beyond->length == 1) {
    z_.CandidateMatcher().AddCandidatesFromInput(beyond->LastPosition(), 3, false, 0, false, false, true);
    e_.recordCount = 0;
    state_ = kSeekNumber;
    return WalkEnd::kGoOn;
  }
  state_ = kAfterJoin;
  return WalkEnd::kGoOn;
}

// Decides whether the word left of a single joining character continues the number. The joining
// character is not counted in the length: 34, a hyphen and 12 give a span of 4. A lone character
// on each side is the weaker case and needs more proof.
WalkEnd NumberSpanWalk::AfterJoin(const WordAlternative& w) {
  DecodedStreetRecord& span = e_.records[static_cast<std::size_t>(std::max(current_, 0))];
  const int n = g_->wordCount;
  const bool joined = w.kind == kWordPunctuation || lastWordLength_ > 1 || w.length > 1;
  if (!joined && IsFirstWord(w)) {
    span.positionLength += 1;
    e_.hyphenSeen = 1;
    if (ClassAt(span.startPosition) == kClassDigit || ClassAt(span.startPosition) == kClassMixedReadings) e_.dashAfter = 1;
    state_ = kStopped;
    return WalkEnd::kGoOn;
  }
  if (!joined) {
    // A one-letter word: joined only when a '-' follows it.
    if (ClassAt(w.first - 1) != kClassHyphen) {
      e_.fallbackPosition = w.first;
      e_.recordCount = 0;
      state_ = kSeekNumber;
      return WalkEnd::kGoOn;
    }
    span.positionLength += 1;
    e_.hyphenSeen = 1;
    if (z_.WordTests().IsSpacedFraction(w, n)) {
      e_.recordCount = 0;
      state_ = kSeekNumber;
      return WalkEnd::kGoOn;
    }
  } else {
    span.positionLength += w.length;
    e_.hyphenSeen = 1;
  }
  // Outside Puerto Rico the part left of the join is also recorded as a span of its own, while the
  // joined span remains the current one.
  if (z_.Afbuf().puerto_rico == 0 && e_.recordCount < kSpanRecordsUsed &&
      (w.length >= e_.minSpanLength || ClassAt(w.first) == kClassDigit)) {
    const int grown = current_;
    OpenSpan(w.first, w.length);
    current_ = grown;
    e_.dashAfter = 1;
  }
  const WordAlternative* before = Word(w.index + 1);
  // Tested last because a fraction cancels everything above it: both the joined span and the
  // separate one go when the count returns to 0, and the search starts again further left.
  if (joined && (z_.WordTests().IsFractionWord(w, w.first, n) ||
                 (w.length == 1 && before != nullptr && before->length == 1 && z_.WordTests().IsFractionAt(w.first)))) {
    e_.recordCount = 0;
    if (const WordAlternative* twoAfter = Word(w.index - 2)) z_.CandidateMatcher().MarkDesignatorFromWord(*twoAfter);
    state_ = kSeekNumber;
    return WalkEnd::kGoOn;
  }
  state_ = kStopped;
  return WalkEnd::kGoOn;
}

// Looks for street-name readings of the next word, so that a word skipped while seeking the number
// can be taken as part of the name. It returns true when the walk should be started again from
// those matches.
bool NumberSpanWalk::LookForNameMatches(const WordAlternative& next) {
  if (next.kind == kWordDigits || next.kind == kWordUnrecognised || next.kind == kWordPunctuation) return false;
  if (next.lexiconCount == 0) {
    if (next.length <= 2) z_.SearchStreetNameCodes(next.first, next, 2, e_);
  } else {
    int least = 0;
    for (int i = next.lexiconFirst; i < next.lexiconFirst + next.lexiconCount && i >= 0 && i < lex_.count; ++i) {
      const LexiconEntry& entry = lex_.entries[static_cast<std::size_t>(i)];
      // The bar rises with each entry added, so the order of entries matters: scores 3, 5, 4 add
      // the first two and skip the third.
      if (entry.code == nullptr || entry.code->cls != kNameClass || entry.score < least) continue;
      z_.AddLexiconNameMatch(next, entry, e_);
      least = entry.score;
    }
  }
  return e_.nameMatchCount > 0 && !CanRead(next.first, '5') && e_.fallbackPosition == 0;
}

// Makes one pass towards the line's start. A match of -1 means there is no name match, and the
// walk begins at the first word; otherwise it begins beside the matched word. Spans are appended
// to those of earlier walks unless a step resets the count.
WalkEnd NumberSpanWalk::Walk(int match, bool firstWalk) {
  const WordAlternative* w = first_;
  int start = a_;
  const bool maxNotOne = e_.maxSpanLength != 1;
  if (match >= 0 && !(first_->kind == kWordNoLettersOrDigits && maxNotOne && IsFirstWord(*first_))) {
    const MatchSlot& slot = z_.StreetWorkspace().matchSlots.names[static_cast<std::size_t>(match)];
    start = slot.position;
    // With this flag the match moves the start itself: the first walk still begins at the first
    // word, later ones at the word holding the match. Without it the walk begins one word to the
    // left of the match, which must not reach the line's first word.
    if ((slot.flags & kLexiconFlagFour) != 0) {
      e_.alternateStart = 1;
      if (!firstWalk) w = WordHolding(start);
    } else {
      const WordAlternative* last = WordHolding(slot.position + std::max(slot.length, 1) - 1);
      if (last == nullptr || IsFirstWord(*last)) return WalkEnd::kGiveUp;
      w = Word(last->index + 1);
    }
    if (w == nullptr) return WalkEnd::kGiveUp;
  }
  // The words in between are checked only when nothing else vouches for the start: no name match,
  // no forced start, and not Puerto Rico.
  if (e_.nameMatchCount == 0 && e_.forcedStart == 0 && z_.Afbuf().puerto_rico == 0 && !WordsBetweenPass(*w)) {
    return WalkEnd::kNoNumber;
  }
  const int n = g_->wordCount;
  if (n == 7 && w->index == 5 && Has(Word(6), kDesignatorClass, 0) && Has(Word(3), 0, 1) &&
      Has(Word(2), kPnsNumberWordClass, 1)) {
    return WalkEnd::kNoNumber;
  }
  // A forced start doubles as the fallback position. If no word lies to its left, the walk ends
  // without a span and Validate supplies the fallback record.
  if (e_.forcedStart != 0 && !IsFirstWord(*w)) {
    e_.fallbackPosition = e_.forcedStart;
    e_.recordCount = 0;
    const WordAlternative* at = WordHolding(e_.forcedStart);
    w = at != nullptr ? Word(at->index + 1) : nullptr;
    if (w == nullptr) return WalkEnd::kGoOn;
  }
  state_ = kSeekNumber;
  if (numberSide_ && !startedWithMatches_) {
    const int end = z_.Afbuf().puerto_rico != 0 && InUse(start - 1) && t_.CanReadAs(start - 1, 'C', true) ? start - 1 : start;
    z_.StreetWorkspace().numberSpanStarts[0] = end;
    const WordAlternative* holder = WordHolding(start);
    if (holder == nullptr) return WalkEnd::kGiveUp;
    const WordAlternative* next = Word(holder->index + 1);
    if (n - holder->index > 2 && next != nullptr && z_.WordTests().IsFractionAt(next->first)) {
      w = next;
    } else {
      // Counts from the start to the word's leftmost character: positions 10 to 12 give 3. More
      // than four characters with another word to the left end the search; with nothing to the
      // left the length is accepted.
      const int length = holder->LastPosition() - end + 1;
      if (length > kLongestFirstSpan && next != nullptr) return WalkEnd::kGiveUp;
      e_.recordCount = 0;
      OpenSpan(end, length);
      lastWordLength_ = length;
      if (next == nullptr) return WalkEnd::kGoOn;
      w = next;
      state_ = kAfterNumber;
    }
  }
  for (int steps = 0; w != nullptr && steps < kMaxGroupWords && state_ != kStopped; ++steps) {
    next_ = nullptr;
    WalkEnd end = WalkEnd::kGoOn;
    if (state_ == kSeekNumber) {
      end = SeekNumber(*w);
    } else if (state_ == kAfterNumber) {
      end = AfterNumber(*w);
    } else {
      end = AfterJoin(*w);
    }
    if (end != WalkEnd::kGoOn) return end;
    if (e_.recordCount > kSpanRecordsUsed || IsFirstWord(*w)) break;
    const WordAlternative* next = next_ != nullptr ? Word(next_->index + 1) : Word(w->index + 1);
    if (next_ != nullptr && IsFirstWord(*next_)) break;
    if (next != nullptr && state_ == kSeekNumber && e_.nameMatchCount == 0 && z_.Afbuf().puerto_rico == 0 &&
        LookForNameMatches(*next)) {
      return WalkEnd::kRestartWithMatches;
    }
    w = next;
  }
  return WalkEnd::kGoOn;
}

// Checks the recorded spans in order and has their digits read. One failed span can reject the
// number as a whole, since NoNumber finishes the evaluation for all records.
int NumberSpanWalk::Validate() {
  const int n = g_->wordCount;
  bool skip = false;
  if (e_.recordCount == 1 && e_.records[0].positionLength > 1 && ClassAt(e_.records[0].startPosition) == kClassLetter) {
    numbers_.CorrectSingleNumberSpan(e_);
  } else if (e_.recordCount == 1 && lookupOptions.Get(Option::kPartialDirectory) != 0) {
    numbers_.CorrectSingleNumberSpan(e_);
  } else if (e_.recordCount > 0) {
    const DecodedStreetRecord& first = e_.records[0];
    const WordAlternative* holder = WordHolding(first.startPosition);
    if (closedAfterUnrecognised_ && DigitReadingAt(first.startPosition) == kFirstDigitCode + 1) skip = true;
    if (first.positionLength == 1 && holder != nullptr && Word(holder->index + 1) != nullptr &&
        CanRead(first.startPosition, '6')) {
      skip = true;
    }
  }
  bool stopped = false;
  for (int i = 0; !skip && i < e_.recordCount && i < kSpanRecordsUsed; ++i) {
    DecodedStreetRecord& span = e_.records[static_cast<std::size_t>(i)];
    // The last position is the span's leftmost character, so the tests below look at the number's
    // leading digit.
    const int end = t_.SpanEndPosition(span.startPosition, span.positionLength - 1);
    if (lookupOptions.Get(Option::kStreetMatchRules) != 0 && DigitReadingAt(end) == kInputUnknownCode &&
        ClassAt(end) != kClassUnrecognised && lookupOptions.Get(Option::kPartialDirectory) == 0) {
      span.flagByte = 0;
    }
    const WordAlternative* holder = WordHolding(end);
    if (holder != nullptr && IsFirstWord(*holder)) {
      const int cls = ClassAt(holder->LastPosition());
      const bool several = cls == kClassLetterReadings || cls == kClassMixedReadings || cls == kClassDigitReadings;
      if (several && CanRead(end, '0') && !CanRead(end, '9')) return NoNumber();
    }
    if (holder != nullptr && !IsFirstWord(*holder) && e_.recordCount == 1 && z_.secondarySeen == 0) {
      const WordAlternative* follows = Word(holder->index - 1);
      const WordAlternative* before = Word(holder->index + 1);
      const WordAlternative* twoBefore = Word(holder->index + 2);
      if (follows != nullptr && Has(Word(name_.wordIndex), kNameClass, 0) && Has(before, kNameClass, 0) &&
          twoBefore != nullptr && twoBefore->kind == kWordDigits) {
        return NoNumber();
      }
    }
    // A span starting at the last position in use, or beyond it, is cleared together with the
    // count. The stopped mark also keeps the fallback record from being made.
    if (span.startPosition >= t_.positionCount - 1) {
      span.readingCount = 0;
      span.startPosition = 0;
      e_.recordCount = 0;
      stopped = true;
      break;
    }
    const WordAlternative* streetStart = WordHolding(a_);
    const WordAlternative* afterStart = streetStart != nullptr ? Word(streetStart->index - 1) : nullptr;
    if (i == 1 && e_.splitting != 0 && (afterStart == nullptr || afterStart->kind != kWordPunctuation)) {
      e_.recordCount = 1;
      span.positionLength = 0;
      break;
    }
    if (span.positionLength <= kMostReadPositions && numbers_.ReadNumberSpan(span) < 0) return NoNumber();
  }
  // Without a span but with a fallback position noted, one record of length 1 with a single
  // reading is returned, so the caller gets a count of 1 and not 0.
  if (e_.recordCount == 0 && !stopped && e_.fallbackPosition != 0) {
    DecodedStreetRecord& r = e_.records[0];
    r = DecodedStreetRecord();
    r.positionLength = 1;
    r.readingCount = 1;
    r.flagByte = 1;
    e_.recordCount = 1;
  }
  if (lookupOptions.Get(Option::kProfileNineRules) != 0 && e_.recordCount > 3 && e_.fallbackPosition == 0 &&
      e_.hyphenSeen != 0) {
    z_.Street().StreetCandidates().DropNumericRecordsBeforeBreak(e_);
  }
  (void)n;
  return e_.recordCount;
}

// Resets the evaluation, makes the walks and validates what they recorded. The records must be
// enlarged before they are cleared, because the walk indexes them directly.
int NumberSpanWalk::Run() {
  if (e_.records.size() < static_cast<std::size_t>(kSpanRecordsUsed)) e_.records.resize(kSpanRecordsUsed);
  e_.recordCount = e_.nameMatchCount = e_.hyphenPosition = 0;
  e_.hyphenSeen = 0;
  for (int i = 0; i < kSpanRecordsUsed; ++i) e_.ClearRecord(i);
  e_.alternateStart = 0;
  e_.spansAdded = 0;
  e_.fallbackPosition = 0;
  if (e_.secondForm != 0 || e_.thirdForm != 0) e_.ClearSecondaryArea();
  if (!FindFirstWord()) return GiveUp();
  CollectFirstMatches();
  if (lookupOptions.Get(Option::kWideningRules) != 0 &&
      z_.Street().StreetCandidates().CheckStreetStart(*first_, *g_, numberSide_, a_, zip_.searchEntry.keyIndex - name_.lengthChange)) {
    return NoNumber();
  }
  if (lookupOptions.Get(Option::kProfileNineRules) != 0 && numberSide_ && zip_.decodedNameMark != 0 &&
      WordHolding(a_ - 1) != nullptr && WordHolding(a_ - 1) == WordHolding(a_ + 1) && CanRead(a_ - 1, '0') &&
      !zip_.decodedName.empty() && zip_.decodedName[0] == 'O') {
    // The name's leading O may be the number's final 0 when both lie in one word. Moving the
    // reference one position right, from 10 to 9 for example, brings that character into the
    // number's span.
    --a_;
  }
  bool firstWalk = true;
  for (int walks = 0; walks < kMostWalks && e_.recordCount < kSpanRecordsUsed; ++walks) {
    const int matches = std::min(e_.nameMatchCount, StreetEvaluation::kNameMatches);
    bool restart = false;
    // Matches are walked from the last to the first. With two matches m takes 1 and 0; with none
    // it takes -1 once. A restart leaves this loop so that the count is read again with the newly
    // found matches.
    for (int m = matches - 1; m >= (matches == 0 ? -1 : 0) && e_.recordCount < kSpanRecordsUsed; --m) {
      const WalkEnd end = Walk(m, firstWalk);
      firstWalk = false;
      if (end == WalkEnd::kGiveUp) return GiveUp();
      if (end == WalkEnd::kNoNumber) return NoNumber();
      if (end == WalkEnd::kReturnCount) return e_.recordCount;
      if (end == WalkEnd::kRestartWithMatches) {
        restart = true;
        break;
      }
    }
    if (!restart) break;
  }
  return Validate();
}

}  // namespace

// Builds a fresh walker for each call, so no walk state carries over between candidates.
int HouseNumberStage::FindPrimaryNumberSpans(ZipCandidate& zip, const StreetNameCandidate& name,
                                             StreetEvaluation& evaluation) {
  return NumberSpanWalk(*this, Engine(), zip, name, evaluation).Run();
}

// When evaluation is not enabled this returns 0 and leaves the records as they were, so the count
// returned must be used and not the record contents.
int HouseNumberStage::EvaluateNumberSpans(ZipCandidate& zip, const StreetNameCandidate& name,
                                          StreetEvaluation& evaluation) {
  return evaluation.enable != 0 ? FindPrimaryNumberSpans(zip, name, evaluation) : 0;
}
