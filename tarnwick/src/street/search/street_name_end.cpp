// Where a street-name candidate ends in the input line and what follows it:
// the suffix and directional words at its end are collected, a unit or
// level designator after it noted, and the street-candidate matcher told
// where the street-name span or the designator span begins.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "control/format_analyzer.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_options.h"
#include "lookup/word_lexicon.h"
#include "street/binary/binary_match_workspace.h"
#include "street/binary/street_search_input.h"
#include "street/candidates/street_candidate_matcher.h"
#include "street/candidates/street_match_records.h"
#include "street/candidates/street_match_workspace.h"
#include "street/search/street_name_end_stage.h"
#include "street/street_stage.h"

namespace {

constexpr int kEndSuffixCode = 0;
constexpr int kEndDirectionalCode = 1;
constexpr int kEndUnitCode = 2;
constexpr int kEndFirmCode = 9;
constexpr int kEndLevelCode = 10;
constexpr int kEndNumberCode = 13;
constexpr int kEndRouteCode = 17;
constexpr int kEndOrdinalCode = 19;
// The two high bits keep unit and level values apart in the one designator byte; HandSpan masks
// them off again before comparing values.
constexpr int kEndUnitByte = 0x80;
constexpr int kEndLevelByte = 0x40;
constexpr int kEndGroupShape = 4;
constexpr int kEndMostColumnGap = 8;

// The steps of the street-name end, by the number they go on at.
enum class EndStep { kSuffixWord, kSearchedSuffix, kDirectionalBefore, kDesignator, kDirectionalWord, kSpan, kStop };

// Works out one candidate's end as a walk over the words of its group, from the candidate's word
// toward index 0. Run sets the starting state and passes control from step to step; each step
// looks at x_, may move it to the next lower index and names the step to follow. Results go out
// through the search input, the workspaces and the stage, which are held by reference and must
// outlive the object.
class StreetNameEnd {
 public:
  StreetNameEnd(StreetNameEndStage& stage, const StreetNameEndInputs& in, const StreetNameCandidate& name,
                StreetSearchInput& input, const ZipCandidate& zip)
      : z_(stage),
        in_(in),
        t_(in.textTable),
        lex_(in.lexicon),
        ws_(in.streetWorkspace),
        bw_(in.binaryWorkspace),
        k_(name),
        n_(input),
        zip_(zip) {}

  void Run();

 private:
  // Takes the first entry in list order, so the order of the lexicon decides which length, score
  // and offset the steps compare. A null word gives null, which lets callers pass Before(x)
  // unchecked.
  const LexiconEntry* First(const WordAlternative* w, int code) const {
    if (w == nullptr) return nullptr;
    for (int i = w->lexiconFirst; i < w->lexiconFirst + w->lexiconCount && i >= 0 && i < lex_.count; ++i) {
      const LexiconEntry& e = lex_.entries[static_cast<std::size_t>(i)];
      if (e.code != nullptr && e.code->cls == code) return &e;
    }
    return nullptr;
  }
  bool Has(const WordAlternative* w, int code) const { return First(w, code) != nullptr; }
  // The word stands after the word the suffixes were collected from: in
  // the postdirectional's place.
  bool FollowsSuffixWord(const WordAlternative& x) const {
    return n_.suffixCodeCount > 0 && ws_.matchSlots.suffixes[0].wordIndex > x.index;
  }
  // The directional codes just collected are the postdirectional
  // alternatives the record tests read.
  void NotePostdirectionals() {
    // The count is overwritten even with 0, so alternatives of an earlier word do not linger; the
    // workspace slot is taken from the first directional and changes only when there is one.
    const int n = std::clamp(n_.directionalCodeCount, 0, StreetSearchInput::kPostDirectionalAlternatives);
    n_.postDirectionalAlternativeCount = n;
    for (int i = 0; i < n; ++i) {
      n_.postDirectionalAlternatives[static_cast<std::size_t>(i)] = n_.directionalCodes[static_cast<std::size_t>(i)];
    }
    if (n > 0) ws_.matchSlots.postDirectional = ws_.matchSlots.directionals[0];
  }
  bool HasUnflagged(const WordAlternative* w, int code) const {
    return w != nullptr && w->HasLexiconCode(lex_, code, 1) != 0;
  }
  const WordAlternative* Word(int index) const {
    // Index -1 gives null, which is how the walk notices that it has passed index 0.
    if (g_ == nullptr || index < 0 || index >= g_->wordCount || index >= kMaxGroupWords) return nullptr;
    return &g_->words[static_cast<std::size_t>(index)];
  }
  // The word before x in the walk: the next toward the line's end.
  const WordAlternative* Before(const WordAlternative* x) const { return x == nullptr ? nullptr : Word(x->index - 1); }
  int ClassAt(int p) const { return p >= 0 && p < t_.positionCount ? t_.positions[static_cast<std::size_t>(p)].cls : -1; }
  void Remember() { in_.streetNameEnd = e_; }
  // Both fields at 0 mean none yet. After that only a lower index replaces the record: with word 3
  // noted, word 1 takes its place and word 2 then does not. Run leaves the record alone, so it
  // carries over between candidates.
  void RecordBest(const WordAlternative& x) {
    if ((z_.bestSuffixPosition == 0 && z_.bestSuffixWord == 0) || x.index < z_.bestSuffixWord) {
      z_.bestSuffixPosition = x.first;
      z_.bestSuffixWord = x.index;
    }
  }
  void TrimLexicon();
  bool ChooseWord();
  void NeighbourSuffixes();
  EndStep SuffixWord();
  EndStep DirectionalBefore();
  EndStep Designator();
  EndStep DirectionalWord();
  void HandSpan();

  StreetNameEndStage& z_;
  const StreetNameEndInputs& in_;
  InputTextTable& t_;
  const LexiconEntryList& lex_;
  StreetMatchWorkspace& ws_;
  BinaryMatchWorkspace& bw_;
  const StreetNameCandidate& k_;
  StreetSearchInput& n_;
  const ZipCandidate& zip_;
  const ::WordGroup* g_ = nullptr;
  // The candidate's own word; it stays fixed while x_ moves.
  const WordAlternative* w_ = nullptr;
  const WordAlternative* x_ = nullptr;
  int e_ = 0;
  // Starts as the position entry's index in the word and shrinks by the length of the suffix or
  // directional taken. A positive rest means part of x_ is still unaccounted for.
  int count_ = 0;
  // Set when a suffix reaches beyond count_; HandSpan then may step on to a designator that
  // follows.
  bool suffixCase_ = false;
  // The length of the first directional looked at, -1 until then.
  int directionalLength_ = -1;
};

// Words of three positions holding both a firm-word entry 9 and a unit
// entry 21 keep only the entries on the unit's side.
void StreetNameEnd::TrimLexicon() {
  // The first entry of each sort in the whole lexicon is sought, so a word is trimmed only if its
  // range holds exactly these two.
  int h = -1;
  int g = -1;
  for (int i = 0; i < lex_.count; ++i) {
    const LexiconEntry& e = lex_.entries[static_cast<std::size_t>(i)];
    if (e.code == nullptr) continue;
    if (h < 0 && e.code->cls == kEndFirmCode && e.code->value == 9) h = i;
    if (g < 0 && e.code->cls == kEndUnitCode && e.code->value == 21) g = i;
  }
  if (h < 0 || g < 0) return;
  const WordAlternative* lineFirst = Word(g_->wordCount - 1);
  // Stops at 1: the word at index 0 keeps its entries.
  for (int i = w_->index; i >= 1; --i) {
    // g_ is a pointer to const, so the writable word is reached through the table by the group's
    // index.
    WordAlternative& w = t_.groups[static_cast<std::size_t>(g_ - t_.groups.data())].words[static_cast<std::size_t>(i)];
    const int end = w.lexiconFirst + w.lexiconCount;
    if (w.length != 3 || g < w.lexiconFirst || g >= end || h < w.lexiconFirst || h >= end) continue;
    // Words above index 1 must start within 8 columns of the word with the highest index; word 1
    // is exempt.
    if (i != 1 && lineFirst != nullptr && w.readingStart - lineFirst->readingStart > kEndMostColumnGap) continue;
    // With entries 10 to 15, a firm word at 11 and a unit at 13 leave 13 to 15. With the unit at
    // 11 and the firm word at 13, entries 10 and 11 remain.
    if (h < g) {
      w.lexiconCount = end - g;
      w.lexiconFirst = g;
    } else {
      w.lexiconCount = g - w.lexiconFirst + 1;
    }
  }
}

void StreetNameEnd::NeighbourSuffixes() {
  const int group = static_cast<int>(g_ - t_.groups.data());
  int other = -1;
  // The group after this one is preferred. For the last group the one before is used, but only
  // when there are at least three groups.
  if (!t_.IsLastGroup(g_)) {
    other = group + 1;
  } else if (t_.groupCount >= 3) {
    other = group - 1;
  }
  if (other < 0 || other >= kMaxWordGroups) return;
  const ::WordGroup& o = t_.groups[static_cast<std::size_t>(other)];
  if (o.wordCount <= 0 || o.wordCount > kMaxGroupWords) return;
  // The neighbour's word with the highest index is tested, and only if the word two indices lower
  // starts at position 1.
  const WordAlternative& y = o.words[static_cast<std::size_t>(o.wordCount - 1)];
  const int twoBefore = y.index - 2;
  if (twoBefore < 0 || o.words[static_cast<std::size_t>(twoBefore)].first != 1) return;
  const LexiconEntry* suffix = First(&y, kEndSuffixCode);
  // The suffix must span the whole word and must not be a flag-4 match.
  if (suffix == nullptr || (suffix->flags & kLexiconFlagFour) != 0 || suffix->length != y.length) return;
  n_.neighbourSuffix = 1;
  z_.CollectSuffixEntries(y, e_, n_);
}

// Step 7: the word to look at first. False when the end is settled.
bool StreetNameEnd::ChooseWord() {
  const int i = w_->index;
  if (count_ != 0) {
    if (k_.numericClass < 2) {
      x_ = w_;
      return true;
    }
    // With count 3 and numericClass 2 the rest is 1 and the word itself is looked at. With count 1
    // the rest is -1, and the walk moves to the next lower word unless this is the start word or
    // index 0.
    count_ -= k_.numericClass;
    if (count_ >= 0) {
      x_ = w_;
      return true;
    }
    if (i == ws_.startWordIndex || i == 0) return false;
    x_ = Before(w_);
    return x_ != nullptr;
  }
  if (ws_.startWordIndex >= i) return false;
  // No word is left to walk to, so the neighbouring group may supply a suffix, but the end is
  // settled either way.
  if (i == 0) {
    if (n_.suffixSearch != 0) NeighbourSuffixes();
    return false;
  }
  x_ = Before(w_);
  return x_ != nullptr;
}

EndStep StreetNameEnd::SuffixWord() {
  const WordAlternative* before = Before(x_);
  if (x_->index > 0) {
    // Without entries there is nothing to compare, so the word goes to the dictionary search.
    if (x_->lexiconCount == 0) return EndStep::kSearchedSuffix;
    // Of two adjacent suffix words the lower index is taken when x_ is of kind 6 and the other is
    // letters, unless the street starts at x_.
    if (Has(x_, kEndSuffixCode) && n_.suffixSearch != 0 && Has(before, kEndSuffixCode) && x_->kind == 6 &&
        before->kind == kWordLetters && x_->first != bw_.streetStart) {
      x_ = before;
      before = Before(x_);
    }
  }
  const LexiconEntry* suffix = First(x_, kEndSuffixCode);
  if (suffix == nullptr) return EndStep::kSearchedSuffix;
  // A two-letter word after a short number that is both a suffix 31 and a
  // level designator 10 is taken as a designator.
  if (x_->length == 2 && x_->index == 1 && before != nullptr && before->length < 4 &&
      (before->kind == kWordDigits || before->kind == kWordNoLettersOrDigits)) {
    bool suffix31 = false;
    bool level10 = false;
    for (int i = x_->lexiconFirst; i < x_->lexiconFirst + x_->lexiconCount && i >= 0 && i < lex_.count; ++i) {
      const LexiconEntry& e = lex_.entries[static_cast<std::size_t>(i)];
      if (e.code != nullptr) {
        suffix31 = suffix31 || (e.code->cls == kEndSuffixCode && e.code->value == 31);
        level10 = level10 || (e.code->cls == kEndLevelCode && e.code->value == 10);
      }
      // The first flag-4 entry is still examined, those behind it are not.
      if ((e.flags & kLexiconFlagFour) != 0) break;
    }
    if (suffix31 && level10) return EndStep::kSearchedSuffix;
  }
  const int ls = suffix->length;
  const int ms = suffix->score;
  const int cs = suffix->offset;
  // The suffix ends beyond the counted part, as with count 3 against offset 2 and length 2. It is
  // then collected only if the candidate's word has index 0 or the next lower word is no suffix
  // itself.
  if (count_ != 0 && count_ < ls + cs) {
    suffixCase_ = true;
    if (w_->index == 0 || !Has(before, kEndSuffixCode)) {
      if (z_.CollectSuffixEntries(*x_, e_, n_) > 0) {
        RecordBest(*x_);
        count_ -= ls;
        if (count_ < 1 && (x_->index == 0 || bw_.streetStart >= x_->first)) return EndStep::kStop;
      }
    }
    return EndStep::kDirectionalBefore;
  }
  const LexiconEntry* directional = First(x_, kEndDirectionalCode);
  int ld = directional != nullptr ? directional->length : 0;
  int md = directional != nullptr ? directional->score : 0;
  int cd = directional != nullptr ? directional->offset : 0;
  // A directional that would reach past the count is treated as absent, so it cannot outweigh the
  // suffix below.
  if (count_ != 0 && count_ < ld + cd) ld = md = cd = 0;
  // The suffix loses to a directional that is longer or scores better and, with a count, to one
  // that starts later. A count also demands that the suffix leave at most one position: length 4
  // passes for count 5 but not for 6.
  const bool skip = (count_ != 0 && (ls + 1 < count_ || ls < ld || ms < md || cs < cd)) ||
                    (count_ == 0 && (ls < ld || ms < md));
  if (skip) return EndStep::kDirectionalBefore;
  const int collected = z_.CollectSuffixEntries(*x_, e_, n_);
  // A word at index 1 that is also a unit, with a digit word at index 0, is probably read as a
  // designator, so it is not recorded as best suffix.
  if (!(Has(x_, kEndUnitCode) && x_->index == 1 && before != nullptr && before->kind == kWordDigits)) {
    RecordBest(*x_);
  }
  if (count_ != 0) count_ -= ls;
  // Once the count is used up the walk moves on; with a positive rest x_ stays, and the
  // directional step looks at the same word again.
  if (count_ <= 0) {
    if (x_->index == 0 || bw_.streetStart >= x_->first) {
      // The mark says that the suffix came from the candidate's own word and that nothing follows
      // it.
      n_.streetSuffixMark = collected > 0 && w_->first == x_->first ? 1 : 0;
      return EndStep::kStop;
    }
    if (before == nullptr) return EndStep::kStop;
    x_ = before;
  }
  return EndStep::kDirectionalBefore;
}

EndStep StreetNameEnd::DirectionalBefore() {
  if (Has(x_, kEndDirectionalCode)) return EndStep::kDirectionalWord;
  const WordAlternative* before = Before(x_);
  // Reads the original index again, because count_ may have been reduced by the suffix step.
  const int countWord = k_.positionEntry != nullptr ? k_.positionEntry->indexInWord : 0;
  // Without that index a directional at the next lower word counts only if both words are a single
  // position long; punctuation in x_ blocks the step.
  if (x_->index > 0 && x_->kind != kWordPunctuation && Has(before, kEndDirectionalCode) &&
      (countWord != 0 || (x_->length == 1 && before->length == 1))) {
    x_ = before;
    return EndStep::kDirectionalWord;
  }
  return EndStep::kDesignator;
}

// Step 11a: a designator word notes its code; the kinds that may stand in a
// street name go on to the designator span.
EndStep StreetNameEnd::Designator() {
  // A unit entry wins over a level entry. Unit value 21 is noted as 149 and level value 10 as 74;
  // without either the byte keeps its former value.
  if (const LexiconEntry* unit = First(x_, kEndUnitCode)) {
    bw_.designatorCodeByte = static_cast<std::uint8_t>(unit->code->value | kEndUnitByte);
  } else if (const LexiconEntry* level = First(x_, kEndLevelCode)) {
    bw_.designatorCodeByte = static_cast<std::uint8_t>(level->code->value | kEndLevelByte);
  }
  const int kind = x_->kind;
  const bool plain = kind == kWordDigits || kind == kWordNoLettersOrDigits || kind == kWordPunctuation || kind == 6 ||
                     kind == 8 || kind == 9 || (kind == kWordLetters && !Has(x_, kEndRouteCode));
  if (plain || Has(x_, kEndUnitCode) || (x_->length == 1 && x_->kind == kWordUnrecognised && x_->index > 0)) {
    return EndStep::kSpan;
  }
  // Here the word is of none of the plain kinds and no unit, so a level word is handed over as the
  // start of the street-name span. The flag is cleared before the locator runs, and an unset
  // locator is skipped.
  if (Has(x_, kEndLevelCode)) {
    ws_.streetNameSpanFlag = 0;
    if (in_.locateStreetNameSpan) in_.locateStreetNameSpan(x_->first);
  }
  return EndStep::kStop;
}

EndStep StreetNameEnd::DirectionalWord() {
  const LexiconEntry* directional = First(x_, kEndDirectionalCode);
  if (directionalLength_ < 0) directionalLength_ = directional != nullptr ? directional->length : 0;
  const int value = directionalLength_;
  // The directional may leave at most one counted position: length 1 fits count 2 but not 3.
  if (value + 1 >= count_ && directional != nullptr) {
    const LexiconEntry* suffix = First(x_, kEndSuffixCode);
    // Three cases: without a suffix the directional is collected and reduces the count; with a
    // suffix and no count left it may become the postdirectional; with count left it must start
    // ahead of the suffix inside the same word.
    if (n_.suffixCodeCount == 0) {
      z_.CollectDirectionalEntries(*x_, n_);
      count_ = count_ > 0 ? count_ - value : 0;
    } else if (count_ < 1) {
      if (z_.CollectDirectionalEntries(*x_, n_) > 0 && FollowsSuffixWord(*x_)) NotePostdirectionals();
    } else if (suffix != nullptr && directional->offset < suffix->offset) {
      z_.CollectDirectionalEntries(*x_, n_);
      count_ -= value;
    }
  }
  if ((count_ < 1 && bw_.streetStart >= x_->first) || x_->index == 0) return EndStep::kStop;
  const WordAlternative* before = Before(x_);
  if (before == nullptr) return EndStep::kStop;
  // The walk goes on even if nothing was collected, and the next word is looked at as a
  // designator, not as a suffix again.
  x_ = before;
  return EndStep::kDesignator;
}

// Steps 13 to 17: the word at which the designator span begins.
void StreetNameEnd::HandSpan() {
  // Cleared before the tests, so the returns below that hand over no span also leave it at 0.
  ws_.designatorSpanFlag = 0;
  const auto readsC = [&](const WordAlternative& w) {
    const auto reads = [&](int p) { return p >= 0 && p < t_.positionCount && t_.CanReadAs(p, 'C', false); };
    return reads(w.LastPosition()) || (w.length > 1 && reads(w.LastPosition() - 1));
  };
  // A level word is stepped over. On a multi-line street this needs the suffix and unit rules and
  // a word whose last two positions cannot be read as C.
  if (x_->index > 0 && Has(x_, kEndLevelCode) &&
      (ws_.multiLineStreet == 0 || (lookupOptions.Get(Option::kSuffixAndUnitRules) != 0 && !readsC(*x_)))) {
    x_ = Before(x_);
  }
  // Accepts a unit word, a single unrecognised character or a number sign.
  const auto designatorFollows = [&](const WordAlternative* before) {
    return before != nullptr && (Has(before, kEndUnitCode) || (before->length == 1 && before->kind == kWordUnrecognised) ||
                                 (before->kind == kWordPunctuation && ClassAt(before->first) == kClassNumberSign));
  };
  if ((suffixCase_ && x_->index > 0 && !Has(x_, kEndUnitCode) && designatorFollows(Before(x_))) ||
      (x_->index == 2 && !Has(x_, kEndOrdinalCode) && !Has(x_, kEndUnitCode) && designatorFollows(Before(x_)))) {
    x_ = Before(x_);
  }
  // At index 0 no word follows that could complete the designator, so only certain values go on: a
  // level value outside the list ends the step quietly, a unit value outside its list also sets
  // designatorStop.
  if (x_->index == 0) {
    if (const LexiconEntry* level = First(x_, kEndLevelCode)) {
      const int v = level->code->value & ~kEndLevelByte;
      if (v != 2 && v != 4 && v != 5 && v != 7 && v != 8) return;
    }
    if (const LexiconEntry* unit = First(x_, kEndUnitCode)) {
      const int v = unit->code->value & ~kEndUnitByte;
      if (v == 2 || v == 3 || v == 11 || v == 13) {
        const int pairGroup = ws_.designatorPairPosition > 0 && ws_.designatorPairPosition < t_.positionCount
                                  ? t_.positions[static_cast<std::size_t>(ws_.designatorPairPosition)].group
                                  : -1;
        const int xGroup = static_cast<int>(g_ - t_.groups.data());
        // The designator pair is moved to this word only when it was noted in another group with
        // at least two alternatives and this group has two or more words.
        if (ws_.designatorPairPosition != 0 && pairGroup >= 0 && pairGroup != xGroup &&
            t_.AlternativeCount(pairGroup) >= 2 && g_->wordCount >= 2) {
          ws_.designatorPairPosition = x_->first;
          ws_.designatorPairWord = x_->index;
        }
      } else {
        n_.designatorStop = 1;
        return;
      }
    }
  }
  // A suffix that is no unit cannot begin the designator span, so the next lower word takes its
  // place; at index 0 there is none and nothing is handed over.
  if (Has(x_, kEndSuffixCode) && !Has(x_, kEndUnitCode)) {
    if (x_->index == 0) return;
    x_ = Before(x_);
  }
  const WordAlternative* after = Word(x_->index + 1);
  // A last word of four or more letters without entries, next to a suffix word, is not taken as a
  // designator, nor is a last word that is itself a suffix.
  if (x_->index == 0 && ((x_->kind == kWordLetters && x_->lexiconCount == 0 && Has(after, kEndSuffixCode) && x_->length > 3) ||
                         Has(x_, kEndSuffixCode))) {
    return;
  }
  const WordAlternative* before = Before(x_);
  if (ws_.designatorTestFlag != 0 && x_->length == 1 && x_->kind == kWordPunctuation && x_->lexiconCount == 0 &&
      Has(before, kEndSuffixCode)) {
    return;
  }
  if (x_->index > 0 && x_->kind == kWordLetters && Has(before, kEndLevelCode) && Has(x_, kEndNumberCode)) return;
  int q = x_->first;
  // Only without collected suffixes may the start still shift: from a building designator to the
  // unit word after it, or from a lone letter at index 0 to the first word of a neighbouring group
  // of shape 4.
  if (n_.suffixCodeCount == 0) {
    if (in_.candidateMatcher.IsBuildingDesignator(*x_) && Has(before, kEndUnitCode) && x_->index > 0) x_ = before;
    q = x_->first;
    const int group = static_cast<int>(g_ - t_.groups.data());
    if (x_->length == 1 && x_->kind == kWordLetters && x_->index == 0 && bw_.keepDesignatorLine == 0 &&
        t_.groupCount >= 3) {
      const int other = t_.IsLastGroup(g_) ? group - 1 : group + 1;
      if (other >= 0 && other < t_.groupCount) {
        const ::WordGroup& o = t_.groups[static_cast<std::size_t>(other)];
        if (o.wordCount > 0 && o.shape == kEndGroupShape) q = o.words[0].first;
      }
    }
  }
  if (in_.locateDesignatorSpan) in_.locateDesignatorSpan(q);
}

void StreetNameEnd::Run() {
  w_ = k_.word;
  e_ = k_.start;
  // The results of the previous candidate are cleared before the first return, so an unusable word
  // leaves no end and no codes behind.
  in_.streetNameEnd = 0;
  n_.directionalCodeCount = 0;
  n_.suffixCodeCount = 0;
  n_.neighbourSuffix = 0;
  if (w_ == nullptr || w_->first < 0 || w_->first >= t_.positionCount) return;
  g_ = t_.GroupAt(w_->first);
  // The word must be the very object stored in the table, not a copy, since the walk goes on by
  // its index within the group.
  if (w_->index < 0 || w_->index >= g_->wordCount || &g_->words[static_cast<std::size_t>(w_->index)] != w_) return;
  count_ = k_.positionEntry != nullptr ? k_.positionEntry->indexInWord : 0;
  if (zip_.collectSuffixes != 0) z_.CollectSuffixEntries(*w_, e_ + 1, n_);
  // The street starts at or behind this end, so there is nothing to walk; the end is remembered
  // only when the word holds no unflagged suffix.
  if (bw_.streetStart >= e_) {
    if (!HasUnflagged(w_, kEndSuffixCode)) Remember();
    return;
  }
  if (ws_.lineContinues != 0 && e_ == ws_.continuedNameEnd) {
    Remember();
    return;
  }
  // Runs before ChooseWord because it narrows the entry ranges that First scans in the later
  // steps.
  TrimLexicon();
  // A word above index 1 with a strong code 1 leaves the end at 0, yet its suffixes and
  // designators are still looked for.
  if (!in_.formatAnalyzer.HasStrongCode1(*w_) || w_->index <= 1) Remember();
  if (w_->index == 0 && w_->first >= e_) return;
  // A single position remains in the last word, so only its one-letter readings can supply a
  // postdirectional.
  if (w_->index == 0 && e_ == w_->first + 1) {
    z_.NotePostdirectionalReading(*w_, n_);
    return;
  }
  if (!ChooseWord()) return;
  EndStep step = EndStep::kSuffixWord;
  // No step leads back to an earlier one, so a run passes at most six steps; the guard only bounds
  // the loop. It also ends when x_ becomes null, as after a word-before answer at index 0.
  for (int guard = 0; guard < 4 * kMaxGroupWords && x_ != nullptr; ++guard) {
    switch (step) {
      case EndStep::kSuffixWord:
        step = SuffixWord();
        break;
      case EndStep::kSearchedSuffix:
        switch (z_.TakeSearchedSuffix(*x_, n_)) {
          case StreetNameEndStage::SearchedSuffixStep::kDirectionalWord:
            step = EndStep::kDirectionalWord;
            break;
          case StreetNameEndStage::SearchedSuffixStep::kStop:
            return;
          case StreetNameEndStage::SearchedSuffixStep::kWordBefore:
            x_ = Before(x_);
            step = EndStep::kDirectionalBefore;
            break;
          case StreetNameEndStage::SearchedSuffixStep::kDirectionalBefore:
            step = EndStep::kDirectionalBefore;
            break;
        }
        break;
      case EndStep::kDirectionalBefore:
        step = DirectionalBefore();
        break;
      case EndStep::kDirectionalWord:
        step = DirectionalWord();
        break;
      case EndStep::kDesignator:
        step = Designator();
        break;
      case EndStep::kSpan:
        HandSpan();
        return;
      case EndStep::kStop:
        return;
    }
  }
}

}  // namespace

int StreetNameEndStage::LocateStreetNameEnd(const StreetNameCandidate& name, StreetSearchInput& input,
                                            const ZipCandidate& zip) {
  // The object lives for this one call. The result is 0 in any case, and what was found is read
  // from the input, the workspaces and the stage.
  StreetNameEnd(*this, in_, name, input, zip).Run();
  return 0;
}
