// The outcome of a candidate ZIP recorded in its match detail: the decided
// street record, the number as entered with the matched range texts, and
// the secondary unit taken from the input, the record or the street choice.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "database/access/coded_words.h"
#include "database/access/six_bit_code.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_options.h"
#include "lookup/word_lexicon.h"
#include "lookup/zip5.h"
#include "street/binary/binary_match_workspace.h"
#include "street/binary/street_search_input.h"
#include "street/candidates/street_candidate_matcher.h"
#include "street/candidates/street_candidate_stage.h"
#include "street/candidates/street_match_records.h"
#include "street/candidates/street_match_workspace.h"
#include "street/secondary/secondary_stage.h"
#include "street/secondary/unit_text_collection.h"
#include "street/street_stage.h"

namespace {

// The number buffers written here need room for eleven characters: ten of text and a terminator at
// index 10.
constexpr int kDetailNumberWidth = 10;
// Status words are bit sets tested with DetailHasBits, so one status can satisfy several masks: 57
// (0x39) contains both 0x21 and 0x11, and 58 (0x3a) contains 0x22.
constexpr std::int32_t kSavedRangeStatusA = 57;
constexpr std::int32_t kSavedRangeStatusB = 58;
// Given to a unit whose text was taken from a street choice when no other kind was known; later
// steps test for it before they swap or refill the unit texts.
constexpr std::int32_t kChoiceUnitKind = 200;
constexpr std::int32_t kOtherSwapKind = 149;
constexpr std::int32_t kNoSecondDesignator = 65;
constexpr int kDetailDirectionalCategory = 1;
constexpr int kDetailUnflaggedMode = 1;

// Both bits of mask are set in status.
bool DetailHasBits(std::int32_t status, std::int32_t mask) { return (status & mask) == mask; }

// The length of a text held in a fixed buffer.
std::size_t DetailTextLength(const char* text, std::size_t room) { return strnlen(text, room); }

// Up to width characters of from into to, the rest of to's width zero,
// terminated after the width.
void DetailCopyNumber(char* to, const char* from, std::size_t fromRoom) {
  // The length is limited twice, by the source buffer and by the width, so a source without a
  // terminator is not read past its room and a longer number is cut to ten characters.
  const std::size_t n = std::min<std::size_t>(DetailTextLength(from, fromRoom), kDetailNumberWidth);
  // The whole target is cleared before the copy, so from and to must not overlap.
  std::fill_n(to, kDetailNumberWidth + 1, '\0');
  std::copy_n(from, n, to);
}

// The number of codes in a unit buffer.
std::size_t DetailUnitCodeCount(const std::array<std::uint8_t, kStreetTextLength>& text) {
  // Code 0 ends the text; a buffer without a 0 counts as full.
  return static_cast<std::size_t>(std::find(text.begin(), text.end(), 0) - text.begin());
}

// The word of group g at index, or null.
const WordAlternative* DetailWordOf(const InputTextTable& table, std::int32_t g, std::int32_t index) {
  // Both the capacity of the table and its current count are tested, so an index within the array
  // but past the groups in use also gives null.
  if (g < 0 || g >= kMaxWordGroups || g >= table.groupCount) return nullptr;
  const WordGroup& group = table.groups[static_cast<std::size_t>(g)];
  if (index < 0 || index >= group.wordCount || index >= kMaxGroupWords) return nullptr;
  return &group.words[static_cast<std::size_t>(index)];
}

// Position 0 passes this test although several fields use 0 for "none"; callers to whom that
// matters test for 0 themselves.
bool DetailInLine(const InputTextTable& table, std::int32_t p) { return p >= 0 && p < table.positionCount; }

}  // namespace

// One recording of a candidate's outcome, step by step.
class StreetMatchDetailFill {
 public:
  // The object keeps references to its arguments, so these must outlive it; the status is copied
  // once and stays fixed for the run.
  StreetMatchDetailFill(StreetCandidateStage& engine, StreetMatchDetail& detail, StreetSearchInput& input,
                        const StreetRecordCandidate& candidate)
      : engine_(engine),
        table_(engine.TextTable()),
        binary_(engine.BinaryWorkspace()),
        matcher_(engine.CandidateMatcher()),
        workspace_(engine.StreetWorkspace()),
        spans_(engine.StreetWorkspace().spanState),
        detail_(detail),
        input_(input),
        candidate_(candidate),
        status_(candidate.assignmentResult) {}

  void Run(std::int32_t first, std::int32_t spanLength) {
    // Decided before any step runs, because ReconcileChoices can later change the matcher's
    // choices while the steps still need to know whether there were several at the start.
    multiChoice_ = matcher_.choices.size() > 1 && matcher_.closed == 0 &&
                   (matcher_.secondPass == 0 || DetailHasBits(status_, 0x11));
    TakeCandidate();
    // The letter must be dropped before the range texts are taken: TakeRangeTexts copies the
    // shortened number and uses length_ and dropped_ to decide whether a letter is put back.
    DropDirectionalLetter(first, spanLength);
    TakeNumberFlags();
    TakeRangeTexts();
    ClearUnit();
    // The unit comes from the input alone only when the matcher has no choice, has settled no
    // unit, and the record carries no range flag; any one of these leads to the record and choice
    // path.
    if (matcher_.choices.empty() && matcher_.unitDone == 0 && candidate_.detail.rangeFlag == 0) {
      UnitFromInput();
    } else {
      UnitLengthFromCandidate();
      // The order of these tests matters. Status 58 also contains 0x22 and status 57 also contains
      // 0x11, so with the choice test first both would go to UnitFromChoice instead of taking the
      // secondary range.
      if (DetailHasBits(status_, 0x3a) || DetailHasBits(status_, 0x21)) {
        SecondaryFromRange();
      } else if (DetailHasBits(status_, 0x22) || DetailHasBits(status_, 0x11)) {
        UnitFromChoice();
      } else {
        detail_.secondaryLow[0] = detail_.secondaryHigh[0] = '\0';
        detail_.secondaryCode = 0;
      }
    }
    // Must come last, as the steps above set both positions. A unit at position 7 ending at 9 is
    // marked split; equal positions, or a 0 in either, leave the mark clear.
    if (detail_.unitPosition != 0 && detail_.unitEnd != 0 && detail_.unitPosition != detail_.unitEnd) {
      detail_.splitUnit = 1;
    }
  }

 private:
  const StreetChoice* CurrentChoice() const { return matcher_.choices.empty() ? nullptr : &matcher_.choices[0]; }
  const StreetChoice* SecondChoice() const {
    // With a single choice the first one stands in for the second, so null comes back only when
    // there are no choices at all.
    if (matcher_.choices.size() >= 2) return &matcher_.choices[1];
    return CurrentChoice();
  }
  bool UnitPresent() const { return detail_.packedText[0] != 0; }
  std::int32_t WordGroupOf(std::int32_t p) const { return DetailInLine(table_, p) ? table_.WordAt(p) : 0; }
  // Tells whether the designator span differs, in start or in group, from the one recorded in the
  // workspace; without a difference the unit text is not filled from the spans.
  bool DesignatorSpanMoved() const {
    return spans_.designatorStart != workspace_.recordedSpanStart || spans_.group != workspace_.recordedSpanGroup;
  }
  // Stricter than the level test in TakeCandidate, which also accepts a span that has only its end
  // set.
  bool StreetSpanUsable() const { return spans_.levelActive != 0 && spans_.levelStart != 0; }

  // The detail's record holds the candidate already (the fill reads it
  // there).
  void TakeCandidate() {
    detail_.matchedInputWord = binary_.inputWord;
    detail_.matchedRangeFlags = binary_.matchedFlags;
    // The designator span takes precedence over the level span. This is a first setting: later
    // steps overwrite firstWord when they fill the unit from one of the spans or take the record's
    // span word.
    if (spans_.designatorActive != 0 && spans_.designatorStart != 0) {
      detail_.firstWord = spans_.group;
    } else if (spans_.levelActive != 0 && (spans_.levelStart != 0 || spans_.levelEnd != 0)) {
      detail_.firstWord = spans_.levelGroup;
    } else {
      detail_.firstWord = 0;
    }
    detail_.texts.clear();
  }

  // The span's word ends at the number's trailing letter (alone, or with
  // up to three words after it).
  bool SpanEndsAtLetter(std::int32_t first, std::int32_t spanLength) const {
    if (!DetailInLine(table_, first)) return false;
    const WordAlternative* w = table_.AlternativeAt(first);
    if (w == nullptr) return false;
    const std::int32_t s = input_.suffixLetterPosition;
    // The direct case: a word starting at position 4 with a span of 3 ends at position 6, which
    // must be the letter's position.
    if (w->first + spanLength - 1 == s) return true;
    // Without a group n is 0, so a word index of 0 or more fails the next test and only the direct
    // case can succeed.
    const std::int32_t n = workspace_.group != nullptr ? workspace_.group->wordCount : 0;
    // Going on needs at least three words after this one in the group; a span that covers just the
    // word was already decided by the test above.
    if (w->length == spanLength || w->index >= n - 3) return false;
    const WordGroup* g = table_.GroupAt(first);
    const auto lengthAt = [&](int k) {
      // A word past the group's count or capacity adds 0 instead of being read.
      return k < g->wordCount && k < kMaxGroupWords ? g->words[static_cast<std::size_t>(k)].length : 0;
    };
    // Four or more following words add three lengths plus 2, exactly three add two lengths plus 1.
    // For a first word of length 3 followed by lengths 1, 2 and 1, a group of five words gives
    // 3+1+2+1+2 = 9 and a group of four gives 3+1+2+1 = 7.
    const std::int32_t t = w->index < n - 4
                               ? w->length + lengthAt(w->index + 1) + lengthAt(w->index + 2) + lengthAt(w->index + 3) + 2
                               : w->length + lengthAt(w->index + 1) + lengthAt(w->index + 2) + 1;
    return t == spanLength && first + t == s;
  }

  void DropDirectionalLetter(std::int32_t first, std::int32_t spanLength) {
    // This points into the caller's search input, so a dropped letter is gone from the input too,
    // not just from the detail.
    char* number = input_.numberText.data();
    length_ = static_cast<std::int32_t>(DetailTextLength(number, input_.numberText.size() - 1));
    if (input_.suffixLetterPosition == 0 || length_ == 0) return;
    if (engine_.IsSuffixLetterDirectional(input_, candidate_.primaryRange.lowNibble2,
                                          candidate_.primaryRange.lowNibble3, false) ||
        SpanEndsAtLetter(first, spanLength)) {
      // Only the text and length_ shrink: "123N" becomes "123" with length_ 3, while
      // input_.numberLength keeps its value. TakeRangeTexts compares the two, and dropped_ tells
      // it not to restore the letter.
      number[--length_] = '\0';
      dropped_ = true;
    }
  }

  void TakeNumberFlags() {
    detail_.missingNumberFlag = input_.numberMissing != 0 ? 1 : 0;
    detail_.flaggedEntryFlag = input_.flaggedEntryCount != 0 ? 1 : 0;
    detail_.formTwoFlag = input_.statistics.textSeen;
    // Kept for DropLetterRepeatedInUnit, which compares it with the length of the number as
    // entered.
    highLength_ = static_cast<std::int32_t>(DetailTextLength(binary_.matchedHigh.data(), binary_.matchedHigh.size()));
  }

  // Writes ch at index of the number as entered when the index lies in
  // the text.
  bool WriteNumberCharacter(std::int32_t index, char ch) {
    // The highest index allowed is 9, so the terminator at index 10 is never overwritten.
    if (index < 0 || index >= kDetailNumberWidth) return false;
    detail_.NumberAsEntered()[index] = ch;
    return true;
  }

  // Callers must first check that the suffix letter position is not 0.
  char SuffixLetter() const { return DecodeMasked(FirstReadingAt(table_, input_.suffixLetterPosition)); }

  void TakeRangeTexts() {
    // The status tested here is that of the workspace's chosen candidate, not status_. For 57 and
    // 58 the range texts come from the saved pair instead of the matched pair.
    const std::int32_t v = binary_.ChosenCandidate().assignmentResult;
    const bool saved = v == kSavedRangeStatusA || v == kSavedRangeStatusB;
    DetailCopyNumber(detail_.PrimaryLow(), saved ? binary_.savedLow.data() : binary_.matchedLow.data(),
                   binary_.matchedLow.size());
    DetailCopyNumber(detail_.PrimaryHigh(), saved ? binary_.savedHigh.data() : binary_.matchedHigh.data(),
                   binary_.matchedHigh.size());
    DetailCopyNumber(detail_.NumberAsEntered(), input_.numberText.data(), input_.numberText.size());
    // The number text is shorter than its recorded length, so a letter is absent from it. With
    // "123", a length of 4 and the letter A, index 3 is written and gives "123A", unless the
    // letter was dropped as a directional, the record has a range flag, the input has a suffix, or
    // the option is off.
    if (candidate_.detail.alternateUnitByte == 0 && input_.suffixLetterPosition != 0 &&
        length_ < input_.numberLength) {
      if (lookupOptions.Get(Option::kSuffixAndUnitRules) != 0 && candidate_.detail.rangeFlag == 0 &&
          input_.suffixPresent == 0 && !dropped_) {
        WriteNumberCharacter(input_.numberLength - 1, SuffixLetter());
      }
      // On this path the alternative suffix texts are not taken, and texts stays empty as
      // TakeCandidate left it.
      return;
    }
    detail_.secondaryPosition = input_.secondaryPosition;
    // A single alternative is not a choice, so the list is filled only from two upward.
    if (input_.alternativeSuffixTexts.size() >= 2) detail_.texts = input_.alternativeSuffixTexts;
  }

  void ClearUnit() {
    detail_.splitUnit = 0;
    // Setting the first code to 0 is enough to empty a unit text, since its codes are counted up
    // to the first 0.
    detail_.packedText[0] = 0;
    detail_.unitSecondReadings[0] = 0;
    detail_.secondUnitText[0] = 0;
    detail_.secondUnitLength = detail_.textLength = detail_.unitKind = 0;
    detail_.secondDesignatorPosition = detail_.secondUnitEnd = 0;
    // Word groups count from 0, so -1 has to stand for no word.
    detail_.unitWord = -1;
    detail_.flagWord = 0;
    detail_.secondaryCode = 0;
    detail_.unitFromChoice = 0;
    detail_.unitEnd = 0;
    detail_.trailingWord1 = detail_.trailingWord2 = -1;
  }

  // The suffix goes to the number as entered (after a hyphen when the
  // input had one); a write outside the number's ten characters is not
  // made, and then the length word stays as it is.
  void AppendSuffix(const std::string& suffix) {
    // With "123" and a recorded length of 4, the hyphen goes to index 3, the length becomes 5 and
    // the suffix goes to index 4, giving "123-A". The length grows in the caller's input, and only
    // the first character of the suffix is written.
    if (input_.suffixPresent != 0 && input_.hyphenFlag != 0) {
      if (!WriteNumberCharacter(input_.numberLength - 1, '-')) return;
      ++input_.numberLength;
    }
    WriteNumberCharacter(input_.numberLength - 1, suffix[0]);
  }

  void UnitFromInput() {
    const std::string suffix = input_.GetSuffixText();
    // A single blank counts as no suffix. With a real suffix the method ends here, and the unit
    // keeps the cleared state from ClearUnit.
    if (!suffix.empty() && suffix != " ") {
      AppendSuffix(suffix);
      return;
    }
    detail_.textLength = 0;
    detail_.secondaryLow[0] = detail_.secondaryHigh[0] = '\0';
    detail_.secondaryCode = 0;
    detail_.packedText.fill(0);
    detail_.unitSecondReadings.fill(0);
    detail_.unitPosition = detail_.unitEnd = detail_.flagWord = 0;
    // The matcher's kind wins over the workspace's, and in that case no unit position is recorded.
    if (matcher_.kindWord != 0) {
      detail_.unitKind = matcher_.kindWord;
    } else if (binary_.unitKind != 0 && binary_.unitPosition != 0 && binary_.unitPosition != engine_.Engine().Street().streetNameEnd &&
               input_.suffixTextMark != 1 &&
               input_.secondaryPosition != binary_.unitPosition + input_.numberLength - 1) {
      detail_.unitKind = binary_.unitKind;
      detail_.unitPosition = binary_.unitPosition;
      detail_.unitWord = WordGroupOf(binary_.unitPosition);
    } else {
      detail_.unitKind = 0;
    }
  }

  void UnitLengthFromCandidate() {
    const StreetRecordDetail& cd = candidate_.detail;
    // While the matcher has not settled the unit, the length comes from the first source that
    // applies: the record's unit string, the record's length word for status 58, then the first
    // choice. If none applies, the length stays 0 from ClearUnit.
    if (matcher_.unitDone == 0) {
      if (!cd.unitString.empty()) {
        detail_.textLength = static_cast<std::int32_t>(cd.unitString.size());
        detail_.unitEnd = cd.unitEndWord;
      } else if (status_ == kSavedRangeStatusB) {
        detail_.textLength = cd.unitLengthWord;
        detail_.unitEnd = cd.unitEndWord;
      } else if ((detail_.secondaryPosition <= 0 || detail_.secondaryPosition != spans_.designatorStart) &&
                 CurrentChoice() != nullptr) {
        detail_.textLength = CurrentChoice()->length;
        detail_.unitEnd = CurrentChoice()->start;
      }
    } else {
      detail_.textLength = !cd.unitString.empty() ? static_cast<std::int32_t>(cd.unitString.size()) : cd.unitLengthWord;
      detail_.unitEnd = cd.unitEndWord;
      detail_.firstWord = cd.spanWord;
    }
    detail_.unitPosition = binary_.unitPosition;
    // The two tests are joined before the conditional applies, so either one alone sets the flag
    // to 1.
    detail_.matcherFlag = cd.lastFlag != 0 || matcher_.secondPass != 0 ? 1 : 0;
    // Position 0 means no unit, and unitWord then keeps its -1.
    if (detail_.unitPosition != 0) detail_.unitWord = WordGroupOf(detail_.unitPosition);
    detail_.trailingWord1 = matcher_.lastLocatedSpan[0];
    detail_.trailingWord2 = matcher_.lastLocatedSpan[1];
    detail_.unitKind = binary_.unitKind;
    detail_.flagWord = binary_.designatorCode;
    detail_.packedText.fill(0);
    detail_.secondUnitText.fill(0);
    detail_.secondUnitLength = 0;
    detail_.detailFlag = cd.flagWord != 0 ? 1 : 0;
  }

  void TakeUnitText(const std::string& text) {
    // The text is held twice: unitText_ is what the choices are compared with, and the detail gets
    // the codes.
    unitText_ = text;
    CopyUnitCodes(detail_.packedText.data(), text);
  }

  // The matcher's choices set against the unit text taken: equal choices
  // are marked matched, the others set aside or trimmed (dropped when the
  // text came from a choice). A unit the matcher already settled stays.
  void ReconcileChoices(bool fromChoice) {
    if (matcher_.unitDone != 0) return;
    // The filter requires this argument, but its result is not used here.
    std::int32_t changed = 0;
    matcher_.FilterChoicesByText(unitText_, changed, fromChoice);
  }

  // The unit text of a range-matched record: the record's unit, its
  // alternate unit or the street choice.
  bool ChooseRangeUnitText() {
    const StreetRecordDetail& cd = candidate_.detail;
    // A settled unit takes the record's string even when that is empty; neither the alternate unit
    // nor a choice then replaces it.
    if (matcher_.unitDone != 0 || !cd.unitString.empty()) {
      TakeUnitText(cd.unitString);
    } else if (status_ == kSavedRangeStatusB) {
      // The unit text stays empty for status 58 without a unit string, which makes
      // SecondaryFromRange reconcile the choices against an empty text.
      return false;
    } else if (cd.alternateUnitByte != 0) {
      TakeUnitText(cd.alternateUnit);
      detail_.textLength = cd.unitLengthWord;
    } else if (CurrentChoice() != nullptr) {
      TakeUnitText(CurrentChoice()->text);
      return true;
    }
    return false;
  }

  // The number's trailing letter that the unit text ends with is dropped
  // from the number as entered.
  void DropLetterRepeatedInUnit() {
    const std::size_t units = DetailUnitCodeCount(detail_.packedText);
    // Applies only when the entered number is exactly one character longer than the high range
    // text. With high "123", entered "123A" and a unit text ending in A, the A belongs to the unit
    // and the number becomes "123".
    if (length_ != highLength_ + 1 || input_.suffixLetterPosition == 0 || units == 0) return;
    if (length_ - 1 >= kDetailNumberWidth) return;
    char* number = detail_.NumberAsEntered();
    const char letter = SuffixLetter();
    if (number[length_ - 1] == letter && letter == DecodeMasked(detail_.packedText[units - 1])) {
      number[length_ - 1] = '\0';
    }
  }

  void SecondaryFromRange() {
    std::copy_n(binary_.secondaryLowText.begin(), kDetailNumberWidth, detail_.secondaryLow.begin());
    std::copy_n(binary_.secondaryHighText.begin(), kDetailNumberWidth, detail_.secondaryHigh.begin());
    detail_.secondaryLow[kDetailNumberWidth] = detail_.secondaryHigh[kDetailNumberWidth] = '\0';
    const bool fromChoice = ChooseRangeUnitText();
    DropLetterRepeatedInUnit();
    // Must follow the choice of the unit text, since the filter compares with unitText_. A single
    // choice with a text already found is left alone.
    if (unitText_.empty() || multiChoice_) ReconcileChoices(fromChoice);
    if (!matcher_.retainedChoices.empty() && DesignatorSpanMoved()) {
      if (spans_.designatorActive != 0 && spans_.designatorStart != 0 && matcher_.secondPass == 0) {
        engine_.Engine().Secondary().FillUnitText(detail_, 0, multiChoice_, fromChoice);
        // Set after the fill, so FillUnitText still sees the earlier firstWord.
        detail_.firstWord = spans_.group;
      } else if (StreetSpanUsable()) {
        engine_.Engine().Secondary().FillUnitText(detail_, 1, false, false);
        detail_.firstWord = spans_.levelGroup;
      }
    }
    // A lone choice that ends before the level span starts, for example at 6 with the span at 7,
    // leaves the level span as a second unit. That one is filled in and then the two texts change
    // places.
    if (detail_.unitKind == kChoiceUnitKind && UnitPresent() && detail_.firstWord == spans_.levelGroup &&
        DetailHasBits(status_, 0x21) && matcher_.choices.size() == 1 && detail_.unitEnd < spans_.levelStart) {
      if (spans_.levelEnd != 0 && DetailInLine(table_, spans_.levelEnd)) {
        // The word is noted first; the designator code and position are read from the workspace
        // only after that.
        matcher_.NoteDesignatorWord(*table_.AlternativeAt(spans_.levelEnd));
        detail_.secondDesignatorCode = binary_.secondDesignatorCode;
        detail_.secondDesignatorPosition = binary_.secondDesignatorPosition;
      } else {
        detail_.secondDesignatorCode = kNoSecondDesignator;
      }
      engine_.Engine().Secondary().FillUnitText(detail_, 2, false, false);
      SecondaryStage::SwapUnitTexts(detail_);
    }
  }

  bool HasUnflaggedDirectional(const WordAlternative& a) const {
    return a.HasLexiconCode(engine_.Lexicon(), kDetailDirectionalCategory, kDetailUnflaggedMode) != 0;
  }

  // The word at the choice's end may stand as a unit of its own.
  bool WordEndsUnit(const StreetChoice& choice) const {
    if (!DetailInLine(table_, choice.start)) return false;
    const WordAlternative* a = table_.AlternativeAt(choice.start);
    if (a == nullptr) return false;
    // These kinds qualify at any length; otherwise only a word of kind 0 and length 1 can.
    if (a->kind == 1 || a->kind == 8 || a->kind == 9) return true;
    if (a->kind != 0 || a->length != 1) return false;
    if (!HasUnflaggedDirectional(*a)) return true;
    // A word that can be a directional counts as a unit only as the third word of its group, after
    // a hyphen and a word of kind 1. Index 2 also guarantees that the two words read below exist.
    if (a->index != 2) return false;
    const WordGroup* g = table_.GroupAt(choice.start);
    const WordAlternative& before = g->words[1];
    const WordAlternative& twoBefore = g->words[0];
    return PositionClassAt(table_, before.first) == kClassHyphen && twoBefore.kind == 1;
  }

  bool TakeChoiceAsUnit() {
    const StreetChoice* current = CurrentChoice();
    if (current == nullptr || current->length == 0 || engine_.choiceMode != 0) return false;
    // With a unit kind already known, the choice's text is taken without looking at its last word;
    // otherwise the word and the status must qualify, and the kind becomes 200.
    if (detail_.unitKind != 0) {
      TakeUnitText(current->text);
      return true;
    }
    if (matcher_.closed == 0 && WordEndsUnit(*current) && DetailHasBits(status_, 0x11)) {
      TakeUnitText(current->text);
      detail_.unitKind = kChoiceUnitKind;
      return true;
    }
    return false;
  }

  bool DesignatorWordQualifies() const {
    const WordAlternative* d = DetailWordOf(table_, spans_.group, spans_.designatorWord);
    // Without a designator word the status alone decides; with one, the 0x22 bits are still enough
    // whatever its kind.
    if (d == nullptr) return DetailHasBits(status_, 0x22);
    return d->kind == 1 || d->kind == 9 || (d->kind == 0 && !HasUnflaggedDirectional(*d) && d->length == 1) ||
           DetailHasBits(status_, 0x22);
  }

  void TakeSecondChoiceUnit() {
    detail_.secondDesignatorCode = binary_.secondDesignatorCode;
    detail_.secondDesignatorPosition = binary_.secondDesignatorPosition;
    // The choices may have been reduced since multiChoice_ was set, so this can be the first
    // choice again, or null, which leaves the second unit empty.
    const StreetChoice* other = SecondChoice();
    if (other != nullptr) {
      detail_.secondUnitEnd = other->start;
      detail_.secondUnitLength = other->length;
      CopyUnitCodes(detail_.secondUnitText.data(), other->text);
    }
    // The swap is made only when the detail's first word belongs to the level span and the status
    // has the 0x11 bits.
    if ((detail_.unitKind == kChoiceUnitKind || detail_.unitKind == kOtherSwapKind) &&
        detail_.firstWord == spans_.levelGroup && DetailHasBits(status_, 0x11)) {
      SecondaryStage::SwapUnitTexts(detail_);
    }
  }

  void UnitFromChoice() {
    // Taking the text comes before reconciling, so that the choices are compared with the unit
    // just taken rather than with an empty text.
    const bool fromChoice = TakeChoiceAsUnit();
    ReconcileChoices(false);
    // TakeChoiceAsUnit refuses in choice mode, so the text is taken here instead, from the first
    // choice left after reconciling. The kind is set to 200 even when no choice is left.
    if (engine_.choiceMode != 0 && !DetailHasBits(status_, 0x11)) {
      if (CurrentChoice() != nullptr) TakeUnitText(CurrentChoice()->text);
      detail_.unitKind = kChoiceUnitKind;
      detail_.unitFromChoice = 1;
      return;
    }
    if (matcher_.retainedChoices.empty() || lookupOptions.Get(Option::kSuffixAndUnitRules) == 0 ||
        matcher_.closed != 0 || !DesignatorSpanMoved()) {
      return;
    }
    // In choice mode with the 0x11 bits the code gets this far, but the designator span is then
    // ruled out and only the level span can supply the text.
    const bool designatorUsable =
        spans_.designatorActive != 0 && spans_.designatorStart != 0 && engine_.choiceMode == 0;
    if (designatorUsable) {
      // A second designator with several choices gives the detail two units; otherwise the
      // designator span fills the text, provided no kind other than 200 has been set.
      if (binary_.secondDesignatorCode != 0 && multiChoice_) {
        TakeSecondChoiceUnit();
      } else if ((detail_.unitKind == 0 || detail_.unitKind == kChoiceUnitKind) && DesignatorWordQualifies()) {
        engine_.Engine().Secondary().FillUnitText(detail_, 0, multiChoice_, fromChoice);
        detail_.firstWord = spans_.group;
      }
    } else if (StreetSpanUsable()) {
      engine_.Engine().Secondary().FillUnitText(detail_, 1, false, false);
      detail_.firstWord = spans_.levelGroup;
    }
  }

  StreetCandidateStage& engine_;
  const InputTextTable& table_;
  BinaryMatchWorkspace& binary_;
  StreetCandidateMatcher& matcher_;
  const StreetMatchWorkspace& workspace_;
  const StreetSpanState& spans_;
  StreetMatchDetail& detail_;
  StreetSearchInput& input_;
  const StreetRecordCandidate& candidate_;
  // Read from the candidate at construction; TakeRangeTexts uses the chosen candidate's status,
  // which is a separate read.
  const std::int32_t status_;
  bool multiChoice_ = false;
  bool dropped_ = false;
  // The unit text taken for the detail, as the matcher's choices hold it.
  std::string unitText_;
  // Length of the input's number text after any directional letter was dropped; letters put back
  // later into the detail do not change it.
  std::int32_t length_ = 0;
  std::int32_t highLength_ = 0;
};

void StreetCandidateStage::FillStreetMatchDetail(StreetMatchDetail& detail, StreetSearchInput& input,
                                 const StreetRecordCandidate& candidate, std::int32_t first, std::int32_t spanLength) {
  // The candidate may be the workspace's own: the fill reads the detail's
  // copy of it, which no step of the fill writes, so its words stay as they
  // were while the rest of the detail is written.
  detail.record = candidate;
  // The detail's own record is passed on, not the argument, so the steps read the copy made above.
  StreetMatchDetailFill(*this, detail, input, detail.record).Run(first, spanLength);
}

bool StreetCandidateStage::IsSuffixLetterDirectional(const StreetSearchInput& input, std::int32_t pre, std::int32_t post,
                                     bool allowLonger) {
  const InputTextTable& table = TextTable();
  const std::int32_t s = input.suffixLetterPosition;
  if (!DetailInLine(table, s)) return false;
  // A quick way out: a position that cannot be read as N or S is never a directional here. The
  // first reading taken next can still be another letter.
  if (!table.CanReadAs(s, 'N', false) && !table.CanReadAs(s, 'S', false)) return false;
  const char x = DecodeMasked(FirstReadingAt(table, s));
  std::string directional;
  // A predirectional decides alone. The postdirectional is used only when pre is 0 and the input
  // has an allowed directional with no counted codes, and it must then equal the input's code.
  if (pre != 0) {
    const char* text = GetDirectionalText(pre);
    if (text != nullptr) directional = text;
  } else if (input.directionalCodeCount == 0 && input.directionalAllowed != 0 && input.directionalCode != 0) {
    if (post != input.directionalCode) return false;
    const char* text = GetDirectionalText(post);
    if (text != nullptr) directional = text;
  }
  const std::size_t length = DetailTextLength(input.numberText.data(), input.numberText.size());
  const char last = length > 0 ? input.numberText[length - 1] : '\0';
  const StreetMatchWorkspace& workspace = StreetWorkspace();
  // Only the first letter of the directional is compared, so "N" and "NE" both match an N. The
  // number must also end in that letter or, if allowLonger is set, be longer than its saved
  // length.
  if (!directional.empty() && directional[0] == x &&
      (last == x || (allowLonger && static_cast<std::int32_t>(length) > input.savedLength))) {
    // The letter must be the last position of the directional span: a span starting at 6 with
    // length 2 needs the letter at 7.
    return workspace.directionalSpanStart + workspace.directionalSpanLength - 1 == s;
  }
  // Reached when the directional text did not settle it. An N or S still counts if the input's own
  // directional is W or E, differs from pre, and the line has at least one directional word.
  if (input.directionalCode != pre && (x == 'N' || x == 'S')) {
    const char* own = GetDirectionalText(input.directionalCode);
    const std::string ownText = own != nullptr ? own : "";
    return workspace.directionalWordCount >= 1 && (ownText == "W" || ownText == "E");
  }
  return false;
}
