// The street-name match evaluation: which matches of a street-name search
// are believable readings of the input, at which level, stored as ZIP Code
// candidates of the street-match workspace, and the summaries handed back.
#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>

#include "database/open/ams_database.h"
#include "lookup/afbuf.h"
#include "lookup/bfbuf.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_options.h"
#include "lookup/word_lexicon.h"
#include "street/binary/binary_match_workspace.h"
#include "street/binary/street_record_facts.h"
#include "street/binary/street_search_input.h"
#include "street/candidates/street_line_word_tests.h"
#include "street/candidates/street_match_records.h"
#include "street/candidates/street_match_workspace.h"
#include "street/search/directory_name_comparison.h"
#include "street/search/directory_name_text.h"
#include "street/search/street_name_evaluation.h"
#include "street/search/street_name_evaluation_stage.h"
#include "street/search/street_name_rule_tests.h"
#include "street/search/street_name_word_readings.h"

namespace {

// Indexed by matched length, 0 to 32. The values can pass 100 because StreetPercentScore adds two
// points per position: a full score at length 20 gives 140, against a threshold of 102.
constexpr std::array<std::uint8_t, 33> StreetScoreThresholds = {
    177, 83, 46, 60, 45, 50, 52, 54, 56, 58, 64, 66, 68, 70, 72, 74, 76,
    80, 82, 84, 102, 104, 106, 108, 110, 112, 114, 116, 118, 120, 122, 124, 128};

constexpr int kEvalSuffix = 0;
constexpr int kEvalDirectional = 1;
constexpr int kEvalHighway = 53;
constexpr int kEvalDigitClass = 1;
// Bounds the accepted count j, which is also the next free slot of zipCandidates; the match loop
// stops before j reaches it, so the storing steps index without a test of their own.
constexpr int kEvalMostAccepted = StreetMatchWorkspace::kZipCandidates;
constexpr int kEvalCityOnlyPass = 4;

}  // namespace

// The directory's first word of a street named after a person.
const char* const PersonalNameStreetWord = "DANIEL";

// Clamping keeps the index inside the table: a length of 40 reads the entry for 32, which is 128,
// and a negative length reads the entry for 0.
int StreetScoreThreshold(int length) {
  return StreetScoreThresholds[static_cast<std::size_t>(std::clamp(length, 0, 32))];
}

// A position is worth at most 6 points, so length 6 with score 36 gives 100 + 12 = 112. A score
// exactly 7 short of the full one is lifted to 98 plus the length bonus: length 6 with score 29
// gives 110, where the plain formula would give 92. The division truncates, and a length of 0 or
// less returns before it could divide by zero.
int StreetPercentScore(int length, int score) {
  if (length <= 0) return 0;
  if (6 * length - 6 - score == 1) return 2 * length + 98;
  return score * 100 / (6 * length) + 2 * length;
}

// Resets the marks and the level, which start afresh for each match. The score fields (s, smax, d,
// length, percent, threshold) are left as they were until ScoreStreetNameMatch writes them, and
// startPosition has meaning only while startMoved is set.
void StreetNameEvaluation::BeginMatch(DirectoryMatch* match) {
  m = match;
  lengthBonus = weak = threeWord = eightPoint = suffixAfterSuffix = false;
  accept = directionalTail = processingMark = recordFound = twoWord = directionalPrefix = startMoved = false;
  level = 1;
  routeWordCount = 0;
  fit = 0;
}

// Empties the workspace's results before it checks the entry, so a refused entry also leaves no
// order list or ZIP list from an earlier evaluation. False makes the caller answer -1.
bool StreetNameEvaluationStage::SetUpStreetNameEvaluation(StreetNameEvaluation& ev) {
  StreetMatchWorkspace& ws = in_.streetWorkspace;
  const InputTextTable& t = in_.words.Table();
  in_.binaryWorkspace.resultCode = 0;
  in_.binaryWorkspace.zipList.clear();
  ws.processedCount = 0;
  ws.bestLength = 0;
  // candidateCount still holds the number accepted by the previous evaluation, since
  // OrderAcceptedCandidates sets it at the end; that many slots are reset, within the array's
  // limit, or four when it is below 1.
  const int reset = ws.candidateCount < 1 ? 4 : std::min(ws.candidateCount, kEvalMostAccepted);
  for (int i = 0; i < reset; ++i) ws.zipCandidates[static_cast<std::size_t>(i)].matchDetail.Reset();
  ws.orderList.clear();
  if (ev.entryIndex < 0 || ev.entryIndex >= std::min(ws.entryCount, StreetMatchWorkspace::kEntries)) return false;
  StreetNameCandidate& e = ws.entries[static_cast<std::size_t>(ev.entryIndex)];
  if (e.word == nullptr || e.word->length <= 0 || e.start < 0 || e.start >= t.positionCount) return false;
  ev.e = &e;
  // The count is held to the search's capacity, and a negative count becomes 0, which leaves the
  // match loop with nothing to do.
  ev.matchCount = std::clamp(ws.nameSearch.resultBlock.matchCount, 0, ws.nameSearch.capacity);
  // Must be read before useCount is raised. On a later use of the same entry firstUse is false, so
  // the reference match recorded during the first use stays in force.
  ev.firstUse = e.useCount == 0;
  ++e.useCount;
  e.triedCount = 0;
  ev.a = e.word;
  ev.g = t.GroupAt(e.start)->wordCount;
  ev.n = ws.group != nullptr ? ws.group->wordCount : ev.g;
  ev.next = ev.a->index + 1 < ev.g ? &in_.ruleTests.WordBeside(*ev.a, 1) : nullptr;
  // Without a ZIP Code in the input this is 0, so the gate's same-ZIP rules fail for a match with
  // a nonzero ZIP Code.
  ev.inputZip = in_.afbuf.zip_present != 0 ? in_.afbuf.zip : 0;
  ev.personalName = t.PlainText(e.start, ev.a->LastPosition()) == PersonalNameStreetWord;
  return true;
}

// Reached for a match whose percentage is below that of the entry's first match. The rules run in
// order and the first that applies decides, so moving one changes the outcome: kSkip drops this
// match, while kEndLoop also gives up the rest of the list.
MatchVerdict StreetNameEvaluationStage::WeakerMatchGate(StreetNameEvaluation& ev) {
  const StreetNameCandidate& e = *ev.e;
  const WordAlternative& a = *ev.a;
  const WordAlternative& a1 = in_.ruleTests.WordBeside(a, 1);
  const DirectoryMatch& m = *ev.m;
  const int p = ev.percent, p1 = e.firstMatch.percent, l1 = e.firstMatch.length, s1 = e.firstMatch.score;
  const int l = ev.length, d = ev.d, delta = e.lengthChange;
  if (in_.bfbuf.candidate_city_count > 1) return MatchVerdict::kSkip;
  const bool below = p < ev.threshold;
  // Set before the rules, so a match let through here goes to the word rules marked as weak; the
  // three-word rule below is the one that clears it again.
  ev.weak = true;
  // Lets through a match that meets its threshold and lies within 21 points of the first. The
  // margin grows to 25 for the second match in order when it has the first one's length and no
  // length bonus. With a first match at 100, 79 passes, and 75 passes only under the second form.
  if (!((p + 21 < p1 || below) && (l1 < 1 || l1 != l || ev.k != 1 || p + 25 < p1 || below || ev.lengthBonus))) {
    return MatchVerdict::kGoOn;
  }
  // A full score that covers exactly the candidate's word, with its length change, passes at a
  // larger distance if the neighbouring word can be read as a directional.
  if (ev.s == ev.smax && !below && a.length + delta == l && in_.wordReadings.HasReading(a1, kEvalDirectional, 0)) {
    return MatchVerdict::kGoOn;
  }
  // This variant passes even below the threshold, and its mark is handed on when the match is
  // stored.
  if (in_.ruleTests.IsEightPointVariant(e.start, delta)) {
    ev.eightPoint = true;
    return MatchVerdict::kGoOn;
  }
  // A match longer than the first, with a higher raw score, may trail by up to 30 points, because
  // the percentage alone would hide that it explains more of the input. This does not hold on the
  // second pass.
  if (!(l1 < 1 || l1 >= l || in_.streetWorkspace.secondPass != 0 || p + 30 < p1 || s1 >= ev.s || below)) {
    return MatchVerdict::kGoOn;
  }
  const bool sameZip = ev.inputZip == ev.matchZip;
  const bool unmarked = MatchSearchByte9(m) == 0 && MatchMarkA(m) == 0 && MatchMarkB(m) == 0;
  // Two neighbouring words and one position between them: lengths 5 and 4 make 10.
  const int twoWords = a.length + a1.length + 1;
  // A shortfall of 12 is accepted for the second match in order if it is as long as the first, and
  // flag bit 8 must agree with whether the length bonus was given.
  if (d == 12 && l1 == l && !below && ev.k == 1 && ((ev.flags & 8) != 0) == ev.lengthBonus) return MatchVerdict::kGoOn;
  if (l > 12 || (p + 26 >= p1 && l == 4 && ev.matchCount == 32)) return MatchVerdict::kSkip;
  if (l == twoWords && in_.ruleTests.IsOneWordVariant(e.start, delta)) return MatchVerdict::kGoOn;
  if (l != twoWords && a.length < l && ev.matchCount > 4) return MatchVerdict::kSkip;
  // The match spans three words and the two positions between them, for example 4 + 3 + 2 letters
  // at length 11, with a shortfall of 2. The index test ensures that the third word exists before
  // its length is read.
  if (a.index + 2 < ev.g && d == 2 && l == in_.ruleTests.WordBeside(a, 2).length + twoWords + 1 && a.length < l &&
      l1 < l) {
    ev.threeWord = true;
    ev.weak = false;
    return MatchVerdict::kGoOn;
  }
  if (l1 > 0 && l == l1 && d == 8 && in_.afbuf.zip_present != 0 && sameZip && ev.earlierLevel == 0 &&
      !MatchIsExact(m) && MatchCandidateWord(m) == 0 && !ev.suffixAfterSuffix &&
      in_.streetWorkspace.remembered.count == 0 && in_.wordReadings.SuffixClassOf(a) != kEvalHighway) {
    return MatchVerdict::kGoOn;
  }
  // The rules after this line can rely on the threshold being met.
  if (below) return MatchVerdict::kEndLoop;
  // Each position beyond the first match's length allows exactly 12 points of shortfall: one
  // longer goes with 12, two longer with 24, and an equal length with none.
  if (l - l1 <= 2 && d == 12 * (l - l1) && sameZip && unmarked && (ev.flags & 8) == 0) return MatchVerdict::kGoOn;
  if (l - l1 > 2) return MatchVerdict::kEndLoop;
  if (d == 13 && sameZip && MatchSearchByte10(m) != 0 && unmarked) return MatchVerdict::kGoOn;
  return MatchVerdict::kEndLoop;
}

// True means the match is dealt with, stored or not, and the caller goes to the next one without
// scoring it. False sends it through the normal evaluation.
bool StreetNameEvaluationStage::TakeRememberedMatch(StreetNameEvaluation& ev) {
  StreetMatchWorkspace& ws = in_.streetWorkspace;
  const StreetMatchWorkspace::RememberedMatch& r = ws.remembered;
  DirectoryMatch& m = *ev.m;
  StreetNameCandidate& e = *ev.e;
  // The remembered result applies to the same street id, ZIP Code and start position together; a
  // difference in one of them means the match is evaluated anew.
  if (r.level == 0 || r.valid == 0 || MatchStreetId(m) != r.streetId || MatchZip(m) != r.zip || r.start != e.start ||
      r.doNotReuse != 0 || (r.recordWord != 0 && r.recordCode == 33 && r.alternateResult == 0)) {
    return false;
  }
  if (r.resultCode == 105 && r.level == 18) return true;
  // An earlier hit at least as long, at level 18, blocks a remembered match of level 17 or lower
  // from being stored. The match still counts as dealt with, and code 104 is left as the entry's
  // result if the report byte is set.
  const bool kept = ev.earlierHit == 1 && ev.databaseFlag == 0 && ev.earlierLength >= r.length &&
                    ev.earlierLevel == 18 && r.level <= 17;
  if (kept) {
    if (r.reportByte != 0) ws.stepResult = e.entryResult = 104;
    return true;
  }
  // The remembered record, state and level are written after InitFromMatch so that they replace
  // whatever it put there.
  ZipCandidate& z = ws.zipCandidates[static_cast<std::size_t>(ev.j)];
  z.InitFromMatch(m, r.flagBytes);
  z.bestRecord = r.record;
  z.recordCode = static_cast<std::int8_t>(r.recordCode);
  z.spareWords = {static_cast<std::uint32_t>(r.words[0]), static_cast<std::uint32_t>(r.words[1])};
  z.stateFlagA = r.bytes[0];
  z.stateFlagB = r.bytes[1];
  z.level = r.level;
  z.remembered = 1;
  // The order list holds slot numbers, so the slot is entered before j moves on.
  ws.orderList.push_back(ev.j);
  if (ev.firstUse) {
    RecordFirstMatch(ev);
    ev.firstUse = false;
  }
  ++ev.j;
  return true;
}

// Keeps the match as the entry's yardstick: the evaluation loop and WeakerMatchGate measure later
// matches against it, and ScreenAcceptedCandidate compares percentages with it. specialMatch is
// set here but not cleared.
void StreetNameEvaluationStage::RecordFirstMatch(const StreetNameEvaluation& ev) {
  StreetNameCandidate& e = *ev.e;
  const DirectoryMatch& m = *ev.m;
  e.firstMatch = {ev.percent, ev.length, ev.s, ev.smax, MatchStreetId(m), MatchSearchByte8(m), MatchSearchByte9(m),
                  MatchSearchByte10(m), MatchCandidateWord(m)};
  if (MatchMarkA(m) != 0) e.specialMatch = 1;
}

// Steps 3 to 13 of a match: its name, the early skips and stops, the
// length bonus and the percentage score.
MatchVerdict StreetNameEvaluationStage::ScoreStreetNameMatch(StreetNameEvaluation& ev) {
  StreetMatchWorkspace& ws = in_.streetWorkspace;
  DirectoryMatch& m = *ev.m;
  const StreetNameCandidate& e = *ev.e;
  const WordAlternative& a = *ev.a;
  const int delta = e.lengthChange;
  // The first byte of the name is its length, so the span takes that many bytes plus one. The name
  // has to be set before the directory name tests further down, and a match without a name sets an
  // empty one so that the previous match's name does not linger.
  if (m.namePointer != nullptr) {
    in_.directoryName.SetDirectoryName(
        std::span<const std::uint8_t>(m.namePointer, static_cast<std::size_t>(m.namePointer[0]) + 1), 0);
  } else {
    in_.directoryName.SetDirectoryName({}, 0);
  }
  if (!((MatchSearchByte9(m) == 0 || in_.ruleTests.LastLetterAgrees(a.first)) &&
        (ws.exactOnly == 0 || MatchIsExact(m)))) {
    return MatchVerdict::kSkip;
  }
  // A pair rejected for good is dropped before any scoring; the same street can still be evaluated
  // from another start position.
  const auto pair = std::make_pair(MatchStreetId(m), e.start);
  if (std::find(ws.skipList.begin(), ws.skipList.end(), pair) != ws.skipList.end()) return MatchVerdict::kSkip;
  ev.s = m.score;
  ev.smax = m.idealScore;
  ev.length = MatchLength(m);
  ev.flags = m.flags;
  ev.fit = MatchFitsCandidate(ev.length, ev.entryIndex);
  // A poor fit rules the match out only when there are at least two entries; ev.fit keeps the
  // answer in either case.
  if (ws.entryCount >= 2 && ev.fit == 0) return MatchVerdict::kSkip;
  ev.matchZip = MatchZip(m);
  // Here kNoStore serves as a signal for a ZIP Code without a street-name list: the caller ends
  // the whole evaluation with -6 on it.
  if (in_.database.GetZipStreetNames(ev.matchZip, false, false) == nullptr) return MatchVerdict::kNoStore;
  const WordAlternative& before = in_.ruleTests.WordBeside(a, -1);
  ev.suffixAfterSuffix = a.index != 0 && in_.wordReadings.HasReading(a, kEvalSuffix, 1) &&
                         in_.wordReadings.HasReading(before, kEvalSuffix, 1) &&
                         !in_.wordReadings.HasReading(a, kEvalDirectional, 1);
  if (delta != 0 && ev.length < delta + a.length) return MatchVerdict::kEndLoop;
  // A match shorter than the earlier hit ends the loop, unless the neighbouring word can be a
  // directional and the candidate's word is of kind 0.
  if (ev.earlierHit != 0 && ev.length < ev.earlierLength &&
      (!in_.wordReadings.HasReading(in_.ruleTests.WordBeside(a, 1), kEvalDirectional, 0) || a.kind != 0)) {
    return MatchVerdict::kEndLoop;
  }
  // Digit-class positions receive the full 6 points each. At length 8 with score 36, two such
  // positions raise the score to 48 and the percentage from 91 to 116. This must precede the
  // shortfall and percentage below, which are worked out from the raised score. lengthBonus is set
  // even when no such position is found.
  if (ev.length >= 6 && in_.directoryName.DirectoryNameTest(6, e.start, ev.length - delta, 0) == 0) {
    const int x = in_.ruleTests.CountPositionsOfClass(e.start, ev.length - delta, kEvalDigitClass);
    if (x != 0 && MatchCandidateWord(m) != 0 && !in_.ruleTests.LastLetterAgrees(e.start)) return MatchVerdict::kSkip;
    ev.s += 6 * x;
    ev.lengthBonus = true;
  }
  if (ev.length == 0) return MatchVerdict::kEndLoop;
  ev.d = ev.smax - ev.s;
  ev.percent = StreetPercentScore(ev.length, ev.s);
  ev.threshold = StreetScoreThreshold(ev.length);
  // The percentage travels with the match: ScreenAcceptedCandidate and FinishStreetMatchSummaries
  // read callerValue back from the stored search entry.
  m.callerValue = ev.percent;
  m.threshold = ev.threshold;
  const StreetMatchWorkspace::RememberedMatch& r = ws.remembered;
  // A match of at most three positions scoring under 90 gives way when a longer length is
  // remembered; with several candidate cities just this match is dropped, otherwise the loop ends.
  if (r.count > 0 && ev.length <= 3 && ev.percent < 90 &&
      std::any_of(r.lengths.begin(), r.lengths.end(), [&](std::int32_t n) { return n > ev.length; })) {
    return in_.bfbuf.candidate_city_count > 1 ? MatchVerdict::kSkip : MatchVerdict::kEndLoop;
  }
  if ((e.kind == 0 || !ev.wordRulesReached) && (ev.flags & 4) != 0 && (ev.flags & 0x80) == 0 &&
      in_.directoryName.DirectoryNameIs("ONE") && a.kind == 0) {
    return MatchVerdict::kSkip;
  }
  return MatchVerdict::kGoOn;
}

// Fills slot j in one of two ways, depending on severalZips. It returns false, with the slot left
// free for the next match, when an entry with its own ZIP Code has already accepted this one.
bool StreetNameEvaluationStage::StoreAcceptedMatch(StreetNameEvaluation& ev) {
  StreetMatchWorkspace& ws = in_.streetWorkspace;
  StreetNameCandidate& e = *ev.e;
  const WordAlternative& a = *ev.a;
  DirectoryMatch& m = *ev.m;
  const bool nearExact = in_.ruleTests.IsOneWordVariant(e.start, e.lengthChange);
  const int start = ev.startMoved ? ev.startPosition : e.start;
  ZipCandidate& z = ws.zipCandidates[static_cast<std::size_t>(ev.j)];
  if (ws.severalZips == 0) {
    ws.orderList.push_back(ev.j);
    e.acceptedZips.push_back(MatchZip(m));
    ev.matchZip = MatchZip(m);
    // The eighth value is the start position here, while the several-ZIP way below passes 0 there
    // and hands on startMoved as a plain mark.
    z.InitFromMatch(m, {ev.eightPoint, nearExact, MatchMarkA(m) != 0, ev.directionalPrefix, ev.recordFound, 0, 0,
                        start});
    z.onFile = 1;
    z.processingMark = ev.processingMark ? 1 : 0;
    z.level = ev.level;
    // A single directional letter is weak evidence for a street name, so its assigned level is
    // replaced: 18 when the word at index - 1 is no suffix, or when the word has index 0 in a
    // group of more than two; otherwise 0 with the classification mark and 12 without.
    if (ev.length == 1 && in_.wordReadings.HasReading(a, kEvalDirectional, 1)) {
      const bool weakest =
          (a.index != 0 && !in_.wordReadings.HasReading(in_.ruleTests.WordBeside(a, -1), kEvalSuffix, 1)) ||
          (a.index == 0 && ev.n > 2);
      z.level = weakest ? 18 : (ev.classificationMark ? 0 : 12);
    }
    ++ev.j;
    ++e.acceptedCount;
    return true;
  }
  int level = ev.level;
  // With several ZIP Codes, very short matches drop to 18, exact ones keep their level except on
  // the city-only pass, and inexact ones are held to at least 6: level 3 becomes 6 and level 12
  // stays.
  if (ev.length == 1 || (ws.secondPass != 0 && ev.length <= 2 && !ev.twoWord)) {
    level = 18;
  } else if (MatchIsExact(m)) {
    if (ws.passMode == kEvalCityOnlyPass && in_.afbuf.city_only != 0) level = 18;
  } else {
    level = std::max(level, 6);
  }
  if (e.ownZip != 0) {
    if (!MatchIsExact(m) && !ev.directionalTail) level = 18;
    // Checked before the slot or the order list is touched, so a repeated ZIP Code leaves no
    // trace.
    if (std::find(e.acceptedZips.begin(), e.acceptedZips.end(), ev.matchZip) != e.acceptedZips.end()) return false;
  }
  int onFile = 0;
  // The ordering mark is raised whether or not this match lies in the input's ZIP Code; it tells
  // OrderAcceptedCandidates that onFile was worked out and can be sorted on.
  if (ws.secondPass == 0 && in_.afbuf.zip_present != 0 && in_.afbuf.city_only == 0 && ws.zipListFlag == 0) {
    onFile = ev.matchZip == in_.afbuf.zip ? 1 : 0;
    ev.orderingMark = true;
  }
  ws.orderList.push_back(ev.j);
  z.InitFromMatch(m, {1, ev.eightPoint, MatchMarkA(m) != 0, ev.directionalPrefix, ev.recordFound, ev.startMoved, 0, 0});
  z.onFile = onFile;
  z.level = level;
  z.processingMark = ev.processingMark ? 1 : 0;
  ++ev.j;
  ++e.acceptedCount;
  return true;
}

// Takes each match through the remembered result, the scoring, the gate, the word rules and the
// level; a step runs only while the verdict is still kGoOn. It ends at the end of the list, at the
// slot limit, on kEndLoop or with -6.
int StreetNameEvaluationStage::EvaluateStreetNameMatches(StreetNameEvaluation& ev, StreetSearchInput* input) {
  StreetMatchWorkspace& ws = in_.streetWorkspace;
  for (int i = 0; i < ev.matchCount && ev.j < kEvalMostAccepted; ++i) {
    ev.k = i;
    const int index = ws.nameSearch.order[static_cast<std::size_t>(i)];
    // An order entry that points outside the match list is passed over.
    if (index < 0 || index >= static_cast<int>(ws.nameSearch.matches.size())) continue;
    ev.BeginMatch(&ws.nameSearch.matches[static_cast<std::size_t>(index)]);
    ws.currentMatch = ev.m;
    if (TakeRememberedMatch(ev)) continue;
    MatchVerdict v = ScoreStreetNameMatch(ev);
    if (v == MatchVerdict::kNoStore) return -6;
    if (v == MatchVerdict::kGoOn) {
      // The first match that survives scoring becomes the reference and skips the gate, as do
      // matches scoring at least as high as the reference.
      if (ev.firstUse) {
        RecordFirstMatch(ev);
        ev.firstUse = false;
      } else if (ev.percent < ev.e->firstMatch.percent) {
        v = WeakerMatchGate(ev);
      }
    }
    if (v == MatchVerdict::kGoOn) {
      ev.wordRulesReached = true;
      v = ApplyStreetNameWordRules(ev);
    }
    if (v == MatchVerdict::kGoOn) v = AssignMatchLevel(ev, input);
    if (v == MatchVerdict::kEndLoop) break;
    // After AssignMatchLevel, kSkip and kNoStore both fall through to the next match without
    // filling a slot.
    if (v == MatchVerdict::kStore) StoreAcceptedMatch(ev);
  }
  return 0;
}

void StreetNameEvaluationStage::OrderAcceptedCandidates(StreetNameEvaluation& ev) {
  StreetMatchWorkspace& ws = in_.streetWorkspace;
  if (ev.orderingMark) {
    // Candidates in the input's ZIP Code move to the front and both groups keep their order: slots
    // 0, 1, 2, 3 with 1 and 3 on file become 1, 3, 0, 2.
    std::stable_partition(ws.orderList.begin(), ws.orderList.end(),
                          [&](std::int32_t i) { return ws.zipCandidates[static_cast<std::size_t>(i)].onFile != 0; });
    const bool anyOnFile = std::any_of(ws.orderList.begin(), ws.orderList.end(), [&](std::int32_t i) {
      return ws.zipCandidates[static_cast<std::size_t>(i)].onFile != 0;
    });
    // With no candidate on file the mark is withdrawn, unless the input has a ZIP Code and a found
    // city, is not city-only, and severalZips is 1. A mark that stays makes
    // ScreenAcceptedCandidate count candidates not on file as weaker.
    if (!anyOnFile &&
        (in_.afbuf.zip == 0 || in_.afbuf.city_only != 0 || in_.afbuf.city_found == 0 || ws.severalZips != 1)) {
      ev.orderingMark = false;
    }
  }
  RefillStreetZipList(ev);
  ws.candidateCount = ev.j;
}

// The first summary reports the best binary match, the second the candidate chosen. The chosen
// summary is left untouched when nothing was processed or no best candidate exists.
int StreetNameEvaluationStage::FinishStreetMatchSummaries(const StreetNameEvaluation& ev,
                                                          const StreetMatchOutcome& outcome,
                                                          StreetMatchSummary& summary,
                                                          StreetMatchSummary& chosenSummary) {
  StreetMatchWorkspace& ws = in_.streetWorkspace;
  StreetNameCandidate& e = *ev.e;
  summary.percentScore = outcome.bestPercent;
  summary.matchedLength = outcome.bestLength;
  summary.first = outcome.bestRecord;
  summary.second = outcome.alternateRecord;
  int best = outcome.bestCandidate;
  const auto at = [&](int i) -> ZipCandidate& { return ws.zipCandidates[static_cast<std::size_t>(i)]; };
  // When no binary percentage was found and the best candidate carries mark A or B, the first
  // unmarked processed candidate of at least the same grade, with penalty 8 and no changeA, takes
  // its place. Its percentage is set to that of a full score, so length 7 gives 114.
  if (outcome.bestPercent == 0 && ws.processedCount > 1 && best >= 0 &&
      (MatchMarkA(at(best).searchEntry) != 0 || MatchMarkB(at(best).searchEntry) != 0)) {
    for (const std::int32_t i : outcome.processed) {
      const DirectoryMatch& c = at(i).searchEntry;
      if (i == best || at(i).bestRecord.grade < at(best).bestRecord.grade) continue;
      if (MatchMarkA(c) == 0 && MatchMarkB(c) == 0 && MatchPenalty(c) == 8 && c.changeA == 0) {
        at(i).searchEntry.callerValue = 2 * MatchLength(c) + 100;
        best = i;
        break;
      }
    }
  }
  if (ws.processedCount > 0) {
    // Clears a code left by an earlier step, such as 104 from a remembered match, because a
    // processed candidate means success.
    e.entryResult = 0;
    if (best >= 0) {
      const ZipCandidate& z = at(best);
      const DirectoryMatch& c = z.searchEntry;
      chosenSummary.percentScore = c.callerValue;
      chosenSummary.matchedLength = MatchLength(c);
      chosenSummary.first = StreetRecordFacts(z.bestRecord);
      chosenSummary.second = chosenSummary.first;
      chosenSummary.recordCode = z.recordCode;
      chosenSummary.score = c.score;
      chosenSummary.maximumScore = c.idealScore;
      chosenSummary.streetId = MatchStreetId(c);
      chosenSummary.flags = c.flags;
      chosenSummary.bytes[0] = static_cast<std::uint8_t>(z.fillOptions[1]);
      chosenSummary.bytes[1] = MatchMarkA(c) != 0 ? 1 : 0;
      chosenSummary.bytes[2] = static_cast<std::uint8_t>(c.changeB);
      chosenSummary.bytes[3] = static_cast<std::uint8_t>(c.changeC);
      chosenSummary.bytes[4] = static_cast<std::uint8_t>(z.fillOptions[6]);
    }
    return 0;
  }
  return e.entryResult;
}

// Ordering and processing run only after an evaluation that returned 0. Failures are carried in
// result rather than returned at once, so the step timer started at the top is stopped on every
// path.
int StreetNameEvaluationStage::process_street_name_matches(int entryIndex, std::uint8_t earlierHit,
                                                           std::uint8_t databaseFlag, int earlierLength,
                                                           StreetMatchSummary& summary, StreetMatchSummary& chosen,
                                                           StreetSearchInput& input, int earlierLevel) {
  in_.lookup.stepTimer.Start("process_street_name_matches");
  StreetNameEvaluation ev;
  ev.entryIndex = entryIndex;
  ev.earlierHit = earlierHit;
  ev.databaseFlag = databaseFlag;
  ev.earlierLength = earlierLength;
  ev.earlierLevel = earlierLevel;
  int result = 0;
  if (!SetUpStreetNameEvaluation(ev)) {
    result = -1;
  } else {
    result = EvaluateStreetNameMatches(ev, &input);
    if (result == 0) {
      OrderAcceptedCandidates(ev);
      result = in_.matchAcceptedCandidates(ev, input, summary, chosen);
    }
  }
  in_.lookup.stepTimer.Stop();
  return result;
}

CandidateScreen StreetNameEvaluationStage::ScreenAcceptedCandidate(const StreetNameEvaluation& ev, int pos,
                                                                   bool& previousShortened,
                                                                   const StreetSearchInput& input,
                                                                   int lastProcessedStatus, StreetNameCandidate& copy) {
  StreetMatchWorkspace& ws = in_.streetWorkspace;
  const InputTextTable& t = in_.words.Table();
  const StreetNameCandidate& e = *ev.e;
  if (pos < 0 || pos >= static_cast<int>(ws.orderList.size())) return CandidateScreen::kStop;
  ZipCandidate& z = ws.zipCandidates[static_cast<std::size_t>(ws.orderList[static_cast<std::size_t>(pos)])];
  const DirectoryMatch& m = z.searchEntry;
  const int length = MatchLength(m);
  copy.TakeSpanOf(e);
  const int moved = z.fillOptions[7];
  const int p = e.start + length;
  // When a rule moved the start, the copy takes the word lying just past the matched length. Its
  // length change is set so that word and change again add up to the match: length 7 with a word
  // of 4 gives 3.
  if (moved != 0 && moved != e.start && z.processingMark != 0 && p >= 0 && p < t.positionCount) {
    const WordAlternative& w = *t.AlternativeAt(p);
    copy.word = &w;
    copy.start = w.first;
    copy.lengthChange = length - w.length;
    copy.firstMatch.length = w.length;
  }
  // The flag carries over from the previous call: the candidate after a shortened one is widened
  // by one position at the front. With start 10 and first length 6, a shortened candidate gets 11
  // and 5, and the next gets 9 and 7, unless it is shortened itself.
  if (previousShortened) {
    copy.start = e.start - 1;
    copy.firstMatch.length = e.firstMatch.length + 1;
  }
  previousShortened = false;
  if (m.shortened != 0) {
    copy.start = e.start + 1;
    copy.firstMatch.length = e.firstMatch.length - 1;
    previousShortened = true;
  }
  // Tested after previousShortened is updated, so a candidate passed over here still affects the
  // span of the next.
  if (MatchZip(m) != ev.inputZip && in_.bfbuf.stop_byte != 0) return CandidateScreen::kNext;
  const int percent = m.callerValue;
  // Any one of these makes the candidate weaker: more than 10 points behind the first match; with
  // a house number given, under 80 or more than 20 behind; inexact after an exact best whose last
  // status was 18; or not on file while the ordering mark holds.
  const bool weaker = percent + 10 < copy.firstMatch.percent ||
                      (input.numberMissing == 0 && (percent < 80 || copy.firstMatch.percent - percent > 20)) ||
                      (ws.bestExact != 0 && lastProcessedStatus == 18 && !MatchIsExact(m)) ||
                      (ev.orderingMark && z.onFile == 0);
  // Stopping also needs an earlier processed candidate and a length at least two below the best:
  // against a best of 8, length 6 can stop the processing and length 7 cannot.
  if (ws.processedCount > 0 && z.fillOptions[0] == 0 && length + 1 < ws.bestLength && weaker) {
    return CandidateScreen::kStop;
  }
  return CandidateScreen::kProcess;
}

namespace {

constexpr int kSuffixWordClass = 0;
constexpr int kDirectionalWordClass = 1;
constexpr int kUnitDesignatorClass = 2;
constexpr int kLevelDesignatorClass = 10;
constexpr int kLongestFollowingWord = 10;

// A null word gives false, which lets the layout tests below ask about words beyond the group
// without checking bounds first.
bool KindIsOneOf(const WordAlternative* w, std::initializer_list<int> kinds) {
  if (w == nullptr) return false;
  for (const int kind : kinds)
    if (w->kind == kind) return true;
  return false;
}

// An unflagged match of the class (mode 1).
bool HasUnflagged(const LexiconEntryList& list, const WordAlternative* w, int cls) {
  return w != nullptr && w->HasLexiconCode(list, cls, 1) != 0;
}

}  // namespace

// Works from the words around the candidate's own. The early returns settle matches that are too
// short or run past the word; what remains is a match inside the word, where the following words
// decide whether a shorter name is plausible.
int StreetNameEvaluationStage::MatchFitsCandidate(int length, int a) {
  const StreetMatchWorkspace& ws = in_.streetWorkspace;
  const int n = std::min(ws.entryCount, StreetMatchWorkspace::kEntries);
  if (a < 0 || a >= n || ws.entries[static_cast<std::size_t>(a)].word == nullptr) return 0;
  const StreetNameCandidate& k = ws.entries[static_cast<std::size_t>(a)];
  const WordAlternative& w = *k.word;
  const InputTextTable& t = in_.words.Table();
  const LexiconEntryList& list = in_.lexicon;
  if (!in_.wordTests.PositionInUse(w.first)) return 0;
  const ::WordGroup& g = *t.GroupAt(w.first);
  const int c = std::min(g.wordCount, kMaxGroupWords);
  const auto wordAt = [&](int index) -> const WordAlternative* {
    return index >= 0 && index < c ? &g.words[static_cast<std::size_t>(index)] : nullptr;
  };
  // A match of one or two positions may fall short of the word by one at most, after the numeric
  // class is taken off: length 2 fits a word of 3 but not one of 4.
  if (length <= 2 && length + 1 < w.length - k.numericClass) return 0;
  const int startCount =
      in_.wordTests.PositionInUse(k.start) ? t.positions[static_cast<std::size_t>(k.start)].indexInWord : 0;
  // Nothing further is checked for the last entry, or when the match reaches past the word's end
  // counted from its start offset: a word of 5 with offset 0 and length 6 fits.
  if (a == n - 1 || w.length < length + startCount) return 1;
  const WordAlternative* v = nullptr;
  // Finds the first later entry whose word directly follows this one; without such an entry the
  // match fits.
  for (int i = a + 1; i < n && v == nullptr; ++i) {
    const StreetNameCandidate& next = ws.entries[static_cast<std::size_t>(i)];
    if (next.wordIndex == k.wordIndex + 1) v = next.word;
  }
  if (v == nullptr) return 1;

  const WordAlternative* after = wordAt(w.index + 1);
  if (after != nullptr && HasUnflagged(list, after, kDirectionalWordClass)) {
    const bool vLast = v->index == c - 1;
    const bool vDirectional = v->HasLexiconCode(list, kDirectionalWordClass, 0) != 0;
    const WordAlternative* beforeV = wordAt(v->index - 1);
    // Two short layouts escape the stricter test: the following entry's word is a directional but
    // not the group's last word, and the word before it has kind 6 for a length of 3, or kind 0
    // for a length of 1.
    const bool exception = vDirectional && !vLast &&
                           ((length == 3 && KindIsOneOf(beforeV, {6})) || (length == 1 && KindIsOneOf(beforeV, {0})));
    if ((length < 4 || vLast) && !exception) {
      const WordAlternative* afterV = wordAt(v->index + 1);
      // After kind 0 or 8 the match fits only if digits come next, directly or behind one
      // punctuation word; other layouts are judged by the kind of that word alone.
      if (KindIsOneOf(afterV, {0, 8})) {
        const WordAlternative* twoAfter = wordAt(v->index + 2);
        return KindIsOneOf(twoAfter, {kWordDigits}) ||
                       (KindIsOneOf(twoAfter, {kWordPunctuation}) && KindIsOneOf(wordAt(v->index + 3), {kWordDigits}))
                   ? 1
                   : 0;
      }
      return KindIsOneOf(afterV, {1, 3, 4, 5}) ? 1 : 0;
    }
    return 1;
  }
  // With at least two words after the candidate's, or a neighbour longer than 10, the answer is 2
  // unless one of the known layouts below is met.
  if (c - w.index > 2 || (after != nullptr && after->length > kLongestFollowingWord)) {
    if (w.index == 0) {
      if (c >= 3 && KindIsOneOf(wordAt(1), {1, 3}) && KindIsOneOf(wordAt(2), {1, 3})) return 1;
      if (c == 4 && KindIsOneOf(wordAt(1), {1}) && KindIsOneOf(wordAt(2), {0}) && KindIsOneOf(wordAt(3), {1})) return 1;
    }
    if (w.index == 1 && HasUnflagged(list, wordAt(0), kSuffixWordClass) && c == 5 && KindIsOneOf(after, {1})) {
      const WordAlternative* third = wordAt(w.index + 3);
      if (HasUnflagged(list, third, kUnitDesignatorClass) || HasUnflagged(list, third, kLevelDesignatorClass) ||
          (third != nullptr && in_.wordTests.PositionInUse(third->first) &&
           t.positions[static_cast<std::size_t>(third->first)].cls == kClassNumberSign)) {
        return 1;
      }
    }
    // Exactly two words follow and the nearer one reads as a fraction, so the match counts as a
    // full fit.
    const bool fractionAfter =
        c - w.index == 3 && after != nullptr && in_.wordTests.IsFractionWord(*after, after->first + 1, c - 1);
    return fractionAfter ? 1 : 2;
  }
  return 1;
}
