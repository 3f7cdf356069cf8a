// The word rules of the street-name match evaluation: the words of the
// street line around the candidate against the directory name of the
// match, several of them tied to particular directory street names.
#include <cstdint>
#include <string>

#include "lookup/afbuf.h"
#include "lookup/input_text_table.h"
#include "lookup/word_lexicon.h"
#include "street/candidates/street_match_records.h"
#include "street/candidates/street_match_workspace.h"
#include "street/search/directory_name_comparison.h"
#include "street/search/directory_name_text.h"
#include "street/search/street_name_evaluation.h"
#include "street/search/street_name_evaluation_stage.h"
#include "street/search/street_name_rule_tests.h"
#include "street/search/street_name_word_readings.h"

namespace {

// These numbers belong to different scales. 0, 1, 2, 10 and the 12 of kWordRuleClass12 are entry
// codes, passed to HasReading or compared with FirstEntryCode. The values from Avenue to Street
// are class bytes, so Directional and Avenue are both 1 but must not be swapped.
constexpr int kWordRuleSuffix = 0;
constexpr int kWordRuleDirectional = 1;
constexpr int kWordRuleUnit = 2;
constexpr int kWordRuleLevel = 10;
constexpr int kWordRuleClass12 = 12;
constexpr int kWordRuleAvenue = 1;
constexpr int kWordRuleCourt = 18;
constexpr int kWordRuleDrive = 27;
constexpr int kWordRuleHighway = 53;
constexpr int kWordRuleRoad = 98;
constexpr int kWordRuleStreet = 108;
// Compared with the cls of a single text position, whereas the 6 below is compared with the kind
// of a whole word.
constexpr int kWordRuleUnreadable = 14;
constexpr int kWordRuleEarlyMix = 6;
// A limit on ev.d with a strict comparison: 24 still passes rule 16, 25 does not.
constexpr int kWordRuleLongSpanPenalty = 24;

bool WordRuleKindOneOrThree(const WordAlternative& w) { return w.kind == 1 || w.kind == 3; }

}  // namespace

// Walks down from the last position, because positions run against the writing. For "PE" and a
// word whose last position is 13, P is asked of 13 and E of 12.
bool StreetNameWordReadings::FirstLettersRead(const WordAlternative& w, const char* letters) const {
  // The word's first written letter is its last position.
  const InputTextTable& t = words_.Table();
  const int count = static_cast<int>(std::char_traits<char>::length(letters));
  // A word shorter than the letters fails here, so the walk cannot run into a neighbouring word.
  if (w.length < count) return false;
  for (int i = 0; i < count; ++i) {
    const int p = w.LastPosition() - i;
    if (p < 0 || p >= t.positionCount || !t.CanReadAs(p, letters[i], true)) return false;
  }
  return true;
}

bool StreetNameWordReadings::LastLettersRead(const WordAlternative& w, const char* letters) const {
  // The word's last written letter is its first position.
  const InputTextTable& t = words_.Table();
  const int count = static_cast<int>(std::char_traits<char>::length(letters));
  if (w.length < count) return false;
  for (int i = 0; i < count; ++i) {
    // Starts count - 1 above the first position and walks down to it. For "ELM" and a word
    // starting at 10, E is asked of 12, L of 11 and M of 10.
    const int p = w.first + count - 1 - i;
    if (p < 0 || p >= t.positionCount || !t.CanReadAs(p, letters[i], true)) return false;
  }
  return true;
}

bool StreetNameWordReadings::HasReading(const WordAlternative& w, int code, int mode) const {
  return w.length > 0 && w.HasLexiconCode(lexicon_, code, mode) != 0;
}

// Run only while the area flag is set, ahead of the other word rules. It ends the loop or lets the
// candidate go on, and has no skip verdict.
MatchVerdict StreetNameEvaluationStage::ApplyAreaWordRules(const StreetNameEvaluation& ev) const {
  const WordAlternative& a = *ev.a;
  // Doubling s avoids a rounded half: with smax 9, an s of 4 ends the loop (8 < 9) and an s of 5
  // goes on.
  if (2 * ev.s < ev.smax || ((ev.flags & 4) != 0 && ev.d >= 10)) return MatchVerdict::kEndLoop;
  if (in_.ruleTests.AreaWordRejects(a)) return MatchVerdict::kEndLoop;
  const StreetMatchWorkspace& ws = in_.streetWorkspace;
  const InputTextTable& t = in_.words.Table();
  if (ev.entryIndex == 1 && ws.remembered.count > 0 && a.first == in_.afbuf.area_position && ws.entryCount > 0 &&
      ws.entries[0].areaByte != 0 && ws.entries[0].word != nullptr && ws.entries[0].word->kind == kWordDigits) {
    // The digit word's first position is its last written digit, so lower positions hold what is
    // written after it. With p = 8, position 7 is passed over, 6 must read E and 5 must read X.
    // Testing p - 3 for the lower bound covers both reads.
    const int p = ws.entries[0].word->first;
    if (p - 3 >= 0 && t.CanReadAs(p - 2, 'E', true) && t.CanReadAs(p - 3, 'X', true)) return MatchVerdict::kEndLoop;
  }
  const WordAlternative& before = in_.ruleTests.WordBeside(a, -1);
  if (in_.wordReadings.WordReads(a, "COND", true) && in_.directoryName.DirectoryNameContains("C ONE") &&
      (before.kind == 0 || before.kind == 2)) {
    return MatchVerdict::kEndLoop;
  }
  return MatchVerdict::kGoOn;
}

// The first rule that applies decides. The rules that end the loop stand before the two that only
// skip, so a candidate meeting both kinds ends the loop; keep that order when adding a name.
MatchVerdict StreetNameEvaluationStage::ApplyNamedStreetRules(const StreetNameEvaluation& ev) const {
  const WordAlternative& a = *ev.a;
  const WordAlternative& before = in_.ruleTests.WordBeside(a, -1);
  if (in_.directoryName.DirectoryNameIs("SAN FCO") && in_.wordReadings.HasReading(a, kWordRuleSuffix, 0) &&
      in_.wordReadings.SuffixClassOf(a) == kWordRuleRoad && in_.wordReadings.FirstLettersRead(a, "PE")) {
    return MatchVerdict::kEndLoop;
  }
  if (in_.directoryName.DirectoryNameIs("BROOK") && a.length > 6 && a.index > 0 &&
      in_.wordReadings.FirstEntryClass(before) == kWordRuleCourt && in_.wordReadings.FirstLettersRead(a, "CO")) {
    return MatchVerdict::kEndLoop;
  }
  if (in_.directoryName.DirectoryNameIs("OR") && a.index == 0 && a.length == 2 && a.kind == kWordLetters &&
      in_.wordReadings.FirstEntryClass(a) == kWordRuleDrive) {
    return MatchVerdict::kEndLoop;
  }
  if (in_.directoryName.DirectoryNameIs("VLGE") && a.length == 6 && in_.wordReadings.FirstLettersRead(a, "KA"))
    return MatchVerdict::kEndLoop;
  // Code and class are both taken from the word's very first entry, so an avenue reading further
  // down its list does not count. The mask 0x8C requires flag bits 0x80, 8 and 4 all to be clear.
  if (in_.directoryName.DirectoryNameContains("AV E") && a.lexiconCount > 0 &&
      in_.wordReadings.FirstEntryCode(a) == kWordRuleSuffix && in_.wordReadings.FirstEntryClass(a) == kWordRuleAvenue &&
      ev.d == 1 && ev.length == a.length && (ev.flags & 0x8C) == 0) {
    return MatchVerdict::kEndLoop;
  }
  const InputTextTable& t = in_.words.Table();
  // An empty word has no position to look up, so the group stays null and the next rule tests for
  // that.
  const ::WordGroup* group = a.length > 0 ? t.GroupAt(a.first) : nullptr;
  if (a.index == 0 && ev.length == 1 && ev.n > 3 && a.length == 1 &&
      in_.ruleTests.WordBeside(a, 1).kind == kWordDigits && group != nullptr && group->wordCount > 0) {
    // Words are indexed from the end of the writing, like positions, so the highest index is the
    // word written first. The wordCount test above keeps this index from going below zero.
    const WordAlternative& written = group->words[static_cast<std::size_t>(group->wordCount - 1)];
    if (written.length > 4 && written.kind == kWordLetters) return MatchVerdict::kEndLoop;
  }
  if ((in_.directoryName.DirectoryNameIs("WESTFLD") || in_.directoryName.DirectoryNameIs("WESTERN")) && a.length == 7 &&
      in_.wordReadings.LastLettersRead(a, "ELM")) {
    return MatchVerdict::kSkip;
  }
  const WordAlternative& twoOn = in_.ruleTests.WordBeside(a, 2);
  // Two words on means two words earlier in the writing: for "HWY 40 S", a is S, the next word is
  // 40 and twoOn is HWY.
  if (in_.wordReadings.HasReading(a, kWordRuleDirectional, 0) && in_.directoryName.DirectoryNameIs("SOUTH") &&
      twoOn.length > 0 && twoOn.index > 0 && in_.wordReadings.FirstEntryClass(twoOn) == kWordRuleHighway &&
      in_.ruleTests.WordBeside(a, 1).kind == kWordDigits) {
    return MatchVerdict::kSkip;
  }
  return MatchVerdict::kGoOn;
}

MatchVerdict StreetNameEvaluationStage::ApplySpanWordRules(StreetNameEvaluation& ev) {
  const WordAlternative& a = *ev.a;
  // The next word in position order is the one written before a: in "128TH STREET", a is STREET
  // and after is 128TH. Spans grow upward from a.first in the same direction.
  const WordAlternative& after = in_.ruleTests.WordBeside(a, 1);
  const InputTextTable& t = in_.words.Table();
  const StreetNameCandidate& e = *ev.e;
  // 14.
  if (in_.ruleTests.SuffixWordDiffers(a, ev.flags, e.start) && in_.wordReadings.SuffixClassOf(a) != kWordRuleHighway)
    return MatchVerdict::kSkip;
  if (in_.ruleTests.IsRejectedCountyRoadOrOne(a, e.start)) return MatchVerdict::kSkip;
  // 15.
  if ((ev.flags & 12) == 12 && in_.directoryName.DirectoryNameIs("WA STREET") && a.first == e.start && a.index == 0 &&
      after.length > 0 && after.index > 0 && a.length + 1 + after.length < ev.length &&
      in_.wordReadings.FirstEntryClass(a) == kWordRuleStreet && in_.wordReadings.LastLettersRead(after, "TH")) {
    // The span must reach beyond both words and the gap between them: lengths 6 and 5 make 12, so
    // only a span of 13 or more is skipped.
    return MatchVerdict::kSkip;
  }
  // 16.
  if (ev.d > kWordRuleLongSpanPenalty && in_.wordReadings.HasReading(a, kWordRuleClass12, 0))
    return MatchVerdict::kSkip;
  // Both flag bits 8 and 4 must be set here, not just one. A following word of kind 6 counts only
  // when no position of the span has several readings; a code 12 entry counts regardless.
  if (a.index + 2 < ev.g && a.length + 1 < ev.length &&
      (in_.wordReadings.HasReading(after, kWordRuleClass12, 0) ||
       (after.kind == kWordRuleEarlyMix && !in_.wordReadings.SpanHasSeveralReadings(a.first, ev.length))) &&
      in_.wordReadings.HasReading(a, kWordRuleSuffix, 0) && (ev.flags & 12) == 12 && a.first == e.start) {
    return MatchVerdict::kSkip;
  }
  // 17.
  if (a.length > 0 && !in_.ruleTests.WordSpanFits(a, *t.GroupAt(a.first), e, ev.length)) return MatchVerdict::kSkip;
  // 18.
  if (ev.n - a.index > 1) {
    // The length test must stay ahead of the positions access, since an empty word has no first
    // position to index.
    const bool spared = !in_.wordReadings.HasReading(after, kWordRuleUnit, 1) &&
                        !in_.wordReadings.HasReading(after, kWordRuleLevel, 1) && after.length > 0 &&
                        t.positions[static_cast<std::size_t>(after.first)].cls == kWordRuleUnreadable;
    // The position just past the span, written directly before it. An E or W there keeps a span of
    // one or two positions from being skipped; at the end of the text there is no such reprieve.
    const int p = a.first + ev.length;
    if (!spared && (ev.flags & 4) != 0 && ev.length <= 2 &&
        !(p < t.positionCount && (t.CanReadAs(p, 'E', true) || t.CanReadAs(p, 'W', true)))) {
      return MatchVerdict::kSkip;
    }
  }
  // 19.
  if (!in_.ruleTests.LastLetterAgrees(a.first) && ev.n - a.index > 2 &&
      (WordRuleKindOneOrThree(a) || (a.kind == kWordLetters && a.length <= 2 && e.kind != 4)) &&
      ev.length != a.length && !in_.wordReadings.HasReading(a, kWordRuleClass12, 0) &&
      (in_.wordReadings.SuffixClassOf(after) == kWordRuleHighway ||
       in_.wordReadings.SuffixClassOf(after) == kWordRuleRoad || in_.wordReadings.WordReads(after, "CALLE", true) ||
       in_.wordReadings.WordReads(after, "US", true))) {
    int count = 0;
    // The count goes into ev only on success, so a skip leaves routeWordCount as it was.
    if (!in_.ruleTests.CountRouteWords(a, count, 0)) return MatchVerdict::kSkip;
    ev.routeWordCount = count;
  }
  return MatchVerdict::kGoOn;
}

// Sets the outcome fields first, so they hold fresh values even when a rule returns early. The
// match record itself is changed only in the last step, after every rule has let the candidate go
// on.
MatchVerdict StreetNameEvaluationStage::ApplyStreetNameWordRules(StreetNameEvaluation& ev) {
  const WordAlternative& a = *ev.a;
  ev.accept = false;
  ev.directionalTail = false;
  ev.level = ev.personalName && !MatchIsExact(*ev.m) ? 18 : 1;
  if (in_.afbuf.area_flag != 0) {
    const MatchVerdict area = ApplyAreaWordRules(ev);
    if (area != MatchVerdict::kGoOn) return area;
  }
  // Both calls are evaluated, in this order, while the list is built. The span rules therefore
  // run, and may set routeWordCount, even when the named rules have already decided; the named
  // verdict is still returned first.
  for (MatchVerdict v : {ApplyNamedStreetRules(ev), ApplySpanWordRules(ev)}) {
    if (v != MatchVerdict::kGoOn) return v;
  }
  const InputTextTable& t = in_.words.Table();
  // 20.
  if (in_.directoryName.DirectoryNameIs("CNTY RD E") &&
      (a.length <= 0 || t.PlainTextWithFloor(a.first, a.LastPosition()) != "E")) {
    // Only a word whose plain text is exactly E gets past, so EAST or an empty word is skipped.
    return MatchVerdict::kSkip;
  }
  // 21.
  const WordAlternative& before = in_.ruleTests.WordBeside(a, -1);
  // Counted from the end of the writing, this is a line such as "CO RTE 5": 5 has index 0, RTE 1
  // and CO 2. It only raises the level; the later rules can still refuse the candidate.
  if (ev.g > 2 && a.length == 2 && in_.wordReadings.WordReads(a, "CO", true) && a.index == 2 &&
      in_.ruleTests.WordBeside(a, -2).kind == kWordDigits && in_.wordReadings.WordReads(before, "RTE", true)) {
    ev.level = 18;
  }
  // 22.
  if (in_.ruleTests.NextWordRejects(ev.next, a)) return MatchVerdict::kEndLoop;
  const WordAlternative& after = in_.ruleTests.WordBeside(a, 1);
  // 23.
  if (ev.next != nullptr && ev.length != a.length + ev.next->length + 1 && in_.afbuf.area_flag == 0 &&
      in_.wordReadings.HasReading(in_.ruleTests.WordBeside(a, 2), kWordRuleDirectional, 0) &&
      WordRuleKindOneOrThree(a) && WordRuleKindOneOrThree(after)) {
    // A span that covers exactly a, one gap and the next word is spared: lengths 5 and 3 need a
    // span of 9.
    return MatchVerdict::kSkip;
  }
  // 24.
  const StreetNameCandidate& e = *ev.e;
  if (ev.next != nullptr && (ev.flags & 4) != 0) {
    // The span's highest position, where its first written letter stands. With start 10, length 8
    // and a length change of 1 it is 16. The result can fall outside the text, so it is checked
    // before the word there is fetched.
    const int p = e.start + e.firstMatch.length - e.lengthChange - 1;
    if (p >= 0 && p < t.positionCount) {
      const WordAlternative& w = *t.AlternativeAt(p);
      if (in_.wordReadings.SuffixClassOf(w) != kWordRuleHighway && ev.length != a.length + w.length + 1 &&
          ev.g - w.index == 2 && w.length > 5 && in_.ruleTests.WordAfterRejects(w, true)) {
        return MatchVerdict::kSkip;
      }
    }
  }
  // 25.
  if (!MatchIsExact(*ev.m) && ev.percent >= ev.threshold - 2) {
    // Reached by inexact matches up to two points under the threshold: with 80, a percent of 78
    // qualifies and 77 does not. The length is stored before AdjustMatchSpan receives the same
    // record.
    ev.m->matchedLength = ev.length;
    in_.directoryName.AdjustMatchSpan(e.start, e.firstMatch.length - e.lengthChange, *ev.m);
  }
  return MatchVerdict::kGoOn;
}
