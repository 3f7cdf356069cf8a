// The level assignment of the street-name match evaluation: a match that
// passed the word rules is accepted with a level (1 strongest, 6, 12, 18
// weakest) or skipped, some for the rest of the lookup.
#include <algorithm>
#include <cstdint>
#include <string>

#include "lookup/afbuf.h"
#include "lookup/bfbuf.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_options.h"
#include "lookup/word_lexicon.h"
#include "street/binary/street_search_input.h"
#include "street/candidates/street_match_records.h"
#include "street/candidates/street_match_workspace.h"
#include "street/search/directory_name_comparison.h"
#include "street/search/directory_name_text.h"
#include "street/search/street_name_evaluation.h"
#include "street/search/street_name_evaluation_stage.h"
#include "street/search/street_name_rule_tests.h"
#include "street/search/street_name_word_readings.h"

namespace {

// These constants belong to separate number spaces. kLevelSuffix, kLevelDirectional and
// kLevelClass12 select a kind of lexicon code, kLevelHighway and kLevelRoad are compared with the
// value such a code carries, and kLevelHyphenClass and kLevelUnreadable are classes of text
// positions. The neighbouring values 12, 13 and 14 are therefore unrelated.
constexpr int kLevelSuffix = 0;
constexpr int kLevelDirectional = 1;
constexpr int kLevelClass12 = 12;
constexpr int kLevelHighway = 53;
constexpr int kLevelRoad = 98;
constexpr int kLevelHyphenClass = 13;
constexpr int kLevelUnreadable = 14;
constexpr int kTwoDirectionalFlagByte = 86;
// The mode of a reading test that holds when the word's first entry of the
// class covers only part of the word.
constexpr int kLevelPartialReading = 2;

bool LevelKindOneOrThree(const WordAlternative& w) { return w.kind == 1 || w.kind == 3; }

// A candidate taken as starting at a suffix word only because its word ends
// like one (the word's first suffix entry covers part of it, as HAWKLAND
// reads LANE at its end): the word is a name word, and its matches are
// levelled as those of a plain candidate.
bool EndsLikeSuffixOnly(const StreetNameEvaluation& ev, const LexiconEntryList& lexicon) {
  const WordAlternative& a = *ev.a;
  return ev.e->kind == 1 && ev.e->start == a.first && a.length > 0 &&
         a.HasLexiconCode(lexicon, kLevelSuffix, kLevelPartialReading) != 0;
}

bool IsCompassNameWord(const std::string& word) {
  return word == "EAST" || word == "WEST" || word == "NORTH" || word == "SOUTH";
}

}  // namespace

// A result of 0 does not prove the span readable: the count underneath also answers 0 for a
// negative start, an empty span or a span of more than 32 positions.
int StreetNameEvaluationStage::UnreadableFrom(int start, int count) const {
  return in_.ruleTests.CountPositionsOfClass(start, count, kLevelUnreadable);
}

// The entry pairs the street with the candidate's start, so the record is tied to that start
// position. The verdict itself is the ordinary kSkip; the list entry is the only difference.
MatchVerdict StreetNameEvaluationStage::SkipForGood(const StreetNameEvaluation& ev) {
  in_.streetWorkspace.skipList.emplace_back(MatchStreetId(*ev.m), ev.e->start);
  return MatchVerdict::kSkip;
}

// Out of range gives -1, which equals none of the classes compared here, so callers can pass the
// first position of a neighbouring word without testing it beforehand.
int StreetNameEvaluationStage::PositionClass(int p) const {
  const InputTextTable& t = in_.words.Table();
  return p >= 0 && p < t.positionCount ? t.positions[static_cast<std::size_t>(p)].cls : -1;
}

bool StreetNameEvaluationStage::ReadsEastOrWest(int p) const {
  const InputTextTable& t = in_.words.Table();
  return p >= 0 && p < t.positionCount && (t.CanReadAs(p, 'E', true) || t.CanReadAs(p, 'W', true));
}

// The rules run in order and the first that holds sets the level and returns true. Several also
// change the match record, the start position or the workspace, so reordering them changes more
// than the level. When false is returned nothing has been modified. Words and positions run from
// the end of the street line towards its beginning, so a1, a2 and a3 are the words to the left of
// a.
bool StreetNameEvaluationStage::NumberedNameRules(StreetNameEvaluation& ev, StreetSearchInput* input) {
  const WordAlternative& a = *ev.a;
  const WordAlternative& a1 = in_.ruleTests.WordBeside(a, 1);
  const WordAlternative& a2 = in_.ruleTests.WordBeside(a, 2);
  const WordAlternative& a3 = in_.ruleTests.WordBeside(a, 3);
  const InputTextTable& t = in_.words.Table();
  const StreetNameCandidate& e = *ev.e;
  // Rules 2, 3 and 4 do not consult this value, and so can accept a match whose percentage is
  // below the threshold.
  const bool reached = ev.percent >= ev.threshold;
  // The sum leaves out the separators between words, which each length test below adds itself.
  // With word lengths 2, 1, 3 and 5, the first rule asks for 2 + 1 + 3 + 5 + 3 = 14.
  const int sum3 = a.length + a1.length + a2.length;
  // 1. A numbered name of four words.
  if (ev.n > 4 && a3.length > 0 && a3.index > 0 && in_.wordReadings.HasReading(a3, kLevelClass12, 0) &&
      PositionClass(a1.first) == kLevelHyphenClass && ev.length == sum3 + a3.length + 3 && LevelKindOneOrThree(a2) &&
      reached && ev.d == 12 && (ev.flags & 8) == 0) {
    ev.level = 18;
    return true;
  }
  // 2. An ordinal whose T was read as I, L or F.
  if (ev.length >= 3 && ev.length <= 5 && (ev.d == 10 || ev.d == 12) && a.length >= 2 &&
      t.CanReadAs(a.first, 'H', true) && !t.CanReadAs(a.first + 1, 'T', false) &&
      (t.CanReadAs(a.first + 1, 'L', false) || t.CanReadAs(a.first + 1, 'I', false) ||
       t.CanReadAs(a.first + 1, 'F', false))) {
    // Because positions run right to left, the H of an ending TH is at a.first and the T at
    // a.first + 1. That is why the misread letter is looked for one position further on.
    ev.level = 18;
    return true;
  }
  // 3. Route words after the number.
  if (e.lengthChange == 0) {
    const bool differs = in_.ruleTests.SuffixWordDiffers(a, ev.flags, e.start);
    const int c1 = in_.wordReadings.SuffixClassOf(a1);
    // Either the route word stands beside the number as a word of its own, or it shares the word
    // with the number, as in HWY12. The flag differs selects the matching way of comparing the
    // number in CountRouteWords.
    if ((ev.n - a.index > 2 && (c1 == kLevelHighway || c1 == kLevelRoad)) ||
        (ev.n - a.index == 2 && differs && in_.wordReadings.SuffixClassOf(a) == kLevelHighway)) {
      const int p = e.start + ev.length;
      if (p >= 0 && p < t.positionCount && ev.n - a.index > 1) {
        const WordAlternative& w = *t.AlternativeAt(p);
        const WordAlternative& w1 = in_.ruleTests.WordBeside(w, 1);
        const int left = ev.n - w.index;
        int count = 0;
        // Past the matched span, at most two words may be left. If there are two, the further one
        // must have a single character or be of kind 0.
        if (left <= 2 && (left != 2 || w1.length == 1 || w1.kind == 0) &&
            in_.ruleTests.CountRouteWords(a, count, differs ? 1 : 0)) {
          ev.level = 18;
          // The count is the length of the directory name's first word, 7 for HIGHWAY 12. It is
          // filled in only when CountRouteWords holds, which is why the subtraction sits inside
          // this branch.
          ev.m->keyIndex -= count;
          return true;
        }
      }
    }
  }
  // 4. A number ending with a directional letter.
  int trailing = 0;
  if ((a.kind == 9 || a.kind == 6) && a.TrailingDirectionLength(t, trailing) && in_.lexicon.count > 0) {
    if (in_.wordReadings.FirstEntryClass(a) == kLevelHighway) {
      ev.level = 1;
      return true;
    }
    if (in_.wordReadings.SuffixClassOf(a1) == kLevelRoad && MatchMarkB(*ev.m) != 0 &&
        in_.directoryName.DirectoryNameTest(9, e.start, ev.length, 0) == 0) {
      ev.level = 6;
      ev.m->shortened = 1;
      ev.m->keyIndex -= 1;
      return true;
    }
  }
  // 5. Names of two and three numbered words.
  if (ev.n >= 5 && a3.length > 0 && a3.index > 0 && PositionClass(a2.first) == kLevelHyphenClass &&
      (ev.length == sum3 + a3.length + 1 || ev.length == sum3 + 2) && reached && ev.d == 12 && (ev.flags & 8) == 0) {
    ev.level = 18;
    return true;
  }
  const WordAlternative& before = in_.ruleTests.WordBeside(a, -1);
  const std::string& name = in_.directoryName.directoryNameText;
  if (a.kind == kWordDigits && !name.empty() && std::string("ENSW").find(name.back()) != std::string::npos) {
    const std::string shortened = name.substr(0, name.size() - 1);
    if (shortened.find_first_of("0123456789") == std::string::npos && in_.wordReadings.WordReads(a, shortened, false) &&
        a.index > 0 && in_.wordReadings.HasReading(before, kLevelDirectional, 0) && before.length > 0 &&
        t.CanReadAs(before.LastPosition(), name.back(), false)) {
      // The directional word to the right of the number is drawn into the match: the start moves
      // to its first position and the key index grows by its length and one separator, so by 2 for
      // a one-letter word.
      ev.startPosition = before.first;
      ev.startMoved = true;
      ev.m->keyIndex += before.length + 1;
      ev.level = 18;
      return true;
    }
  }
  if (reached && (ev.flags & 4) != 0 && ev.d == 3 && ReadsEastOrWest(a.first + ev.length)) {
    // This mark lives in the shared workspace, not in the evaluation, so it outlasts the match
    // that set it.
    in_.streetWorkspace.eastWest = 1;
    ev.level = 18;
    return true;
  }
  if (in_.ruleTests.IsOneWordVariant(e.start, e.lengthChange)) {
    ev.level = 18;
    return true;
  }
  if (!reached || a.length != 2 || !ReadsEastOrWest(a.first)) return false;
  // Both characters of the two-letter word must read as E or W. The input pointer may be null, in
  // which case the level is still given and just the flag byte is left out.
  if (ReadsEastOrWest(a.LastPosition()) && ev.d == 8 && MatchMarkB(*ev.m) == 1 && ev.m->markC == 1) {
    ev.level = 6;
    if (input != nullptr) input->flagBytes[kTwoDirectionalFlagByte] = 1;
    return true;
  }
  return false;
}

// Some paths return true without setting a level; the match then keeps the one it arrived with, so
// ev.level must hold a meaningful value before the call. A false result makes the caller skip the
// match.
bool StreetNameEvaluationStage::DigitNameAccepts(StreetNameEvaluation& ev, StreetSearchInput* input) {
  const WordAlternative& a = *ev.a;
  const WordAlternative& a1 = in_.ruleTests.WordBeside(a, 1);
  const StreetNameCandidate& e = *ev.e;
  const bool reached = ev.percent >= ev.threshold;
  // Outside the profile-nine rules, a single unreadable position settles the matter in this block.
  // None of the later tests, including the numbered rules, is then reached.
  if (lookupOptions.Get(Option::kProfileNineRules) == 0 && UnreadableFrom(e.start, ev.length) > 0) {
    if (!reached) return false;
    if (in_.directoryName.DirectoryNameTest(9, e.start, ev.length, 0) == 0) return true;
    if (in_.streetWorkspace.severalZips != 0 && ev.matchCount == 1) {
      ev.level = 18;
      return true;
    }
    return false;
  }
  const std::string& name = in_.directoryName.directoryNameText;
  const std::size_t blank = name.find(' ');
  // The last word of the name decides here, so 12 NORTH qualifies. The percentage is not
  // consulted, but an earlier hit blocks the rule.
  if (blank != std::string::npos && blank > 0 && IsCompassNameWord(name.substr(name.rfind(' ') + 1)) &&
      ev.earlierHit == 0) {
    ev.level = 1;
    ev.directionalTail = true;
    return true;
  }
  if (MatchIsExact(*ev.m) && reached) return true;
  if (in_.streetWorkspace.severalZips != 0 && ev.matchCount == 1 && reached) {
    ev.level = 18;
    return true;
  }
  // The span must be exactly two words and one separator, for example 4 + 6 + 1 = 11. Such a match
  // is judged by the two tests below and does not fall through to the numbered rules.
  const bool twoWords = ev.length == a.length + a1.length + 1 && ev.n >= 4 && LevelKindOneOrThree(a1);
  if (!twoWords) return NumberedNameRules(ev, input);
  if (in_.ruleTests.IsOneWordVariant(e.start, e.lengthChange) ||
      ((ev.flags & 12) == 8 && ev.d == 8 && a.length >= 6 && a.kind == kWordLetters)) {
    ev.level = 18;
    return true;
  }
  return false;
}

// This runs after acceptance for matches of one or two characters and replaces the level already
// given, except on the early return. It cannot withdraw the acceptance.
void StreetNameEvaluationStage::ApplyShortNameRules(StreetNameEvaluation& ev) {
  const WordAlternative& a = *ev.a;
  const WordAlternative& a1 = in_.ruleTests.WordBeside(a, 1);
  const WordAlternative& a2 = in_.ruleTests.WordBeside(a, 2);
  const WordAlternative& a3 = in_.ruleTests.WordBeside(a, 3);
  const WordAlternative& before = in_.ruleTests.WordBeside(a, -1);
  const int n = ev.n;
  // On lines with ev.n up to 3, index 0 continues only when ev.n is 3, and index 1 only when the
  // word to its right has no suffix reading. Otherwise the earlier level stands.
  if (a.index <= 1 && n <= 3) {
    const bool goOn = a.index == 1 && !in_.wordReadings.HasReading(before, kLevelSuffix, 1);
    if (!goOn && (a.index != 0 || n < 3)) return;
  }
  const bool a1Directional = in_.wordReadings.HasReading(a1, kLevelDirectional, 0);
  const int processed = in_.streetWorkspace.processedCount;
  // The order of the branches matters. With ev.n at 3 and index 0, a directional neighbour gives
  // 12 here, before the later branch for the same shape can choose 6 or 18.
  if (a.index == 0 && n == 3 && a1Directional) {
    ev.level = 12;
  } else if (a.index == 1 && n == 4 && a1.kind == kWordUnrecognised) {
    ev.level = 12;
  } else if (processed == 0 && a.index == 0 && n == 4 && a1.lexiconCount == 2 && a1Directional && a1.length == 1 &&
             a2.length == 1 && a1.LexiconEntryValue(in_.lexicon, kLevelDirectional, 1, 6) == 6) {
    ev.level = 12;
  } else if (a.index != 0 && a.kind == 9 && processed == 0 && (ev.flags & 12) == 8 && ev.d == 8 && a1Directional) {
    ev.level = 12;
  } else if (n == 4 && a.index > 1 && in_.wordReadings.HasReading(before, kLevelSuffix, 0) &&
             in_.wordReadings.HasReading(in_.ruleTests.WordBeside(a, -2), kLevelDirectional, 0)) {
    ev.level = 6;
    ev.twoWord = true;
  } else if (n >= 5 && a.index == 1 && in_.wordReadings.HasReading(before, kLevelSuffix, 0) &&
             LevelKindOneOrThree(a1) && a2.length == 1 && LevelKindOneOrThree(a3)) {
    ev.level = 6;
    ev.twoWord = true;
  } else if (n == 4 && a.index == 0 && LevelKindOneOrThree(a1) && a2.length == 1) {
    ev.twoWord = LevelKindOneOrThree(a3);
    ev.level = ev.twoWord ? 6 : 18;
  } else if (n == 3 && a.index == 0 && LevelKindOneOrThree(a1)) {
    ev.twoWord = LevelKindOneOrThree(a2);
    ev.level = ev.twoWord ? 6 : 18;
  } else {
    ev.level = 18;
  }
}

MatchVerdict StreetNameEvaluationStage::AssignMatchLevel(StreetNameEvaluation& ev, StreetSearchInput* input) {
  // Test 6 separates directory names with digits from the rest. Accepted digit names are stored
  // directly and do not pass through the tail rules of the plain path.
  if (in_.directoryName.DirectoryNameTest(6, ev.e->start, ev.length, 0) != 0) {
    if (!DigitNameAccepts(ev, input)) return MatchVerdict::kSkip;
    ev.accept = true;
    if (ev.length <= 2) ApplyShortNameRules(ev);
    return MatchVerdict::kStore;
  }
  if (ev.e->kind == 0 || EndsLikeSuffixOnly(ev, in_.lexicon)) return PlainCandidateLevel(ev);
  return OtherCandidateLevel(ev);
}
