// The street-match workspace's record of where the parts of the address
// line were found, and its filling when the street matching stores the
// entry it chose: the selected-candidate block, its unit match, the
// positions of the suffix, directional and postdirectional words and of
// the numbers after the designators, and the lines and codes the result
// keeps of the match.
#include <algorithm>
#include <cstdint>

#include "lookup/afbuf.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_result.h"
#include "lookup/zip5.h"
#include "street/assignment/zip4_assignment.h"
#include "street/binary/binary_match_workspace.h"
#include "street/candidates/street_candidate_matcher.h"
#include "street/candidates/street_match_records.h"
#include "street/candidates/street_match_workspace.h"

namespace {

constexpr int kAnchorSuffixCode = 0;
constexpr int kAnchorDirectionalCode = 1;
constexpr int kAnchorAnyMode = 0;
constexpr int kAnchorRecordTypeBits = 0x3F;

// The word of group g at index i; null outside the group's words.
const WordAlternative* WordOfGroup(const InputTextTable& t, int g, int i) {
  if (g < 0 || g >= t.groupCount || g >= kMaxWordGroups) return nullptr;
  const WordGroup& group = t.groups[static_cast<std::size_t>(g)];
  if (i < 0 || i >= std::min(group.wordCount, kMaxGroupWords)) return nullptr;
  return &group.words[static_cast<std::size_t>(i)];
}

// The house number's word, when no step noted it: the first word left of
// the matched street span that begins with a digit.
void RecordPrimaryNumberWord(StreetMatchWorkspace& ws, const InputTextTable& t, const StreetNameCandidate& entry,
                             std::int32_t line) {
  if (ws.routeStarts.empty() || ws.routeStarts[0] != 0) return;
  const int top = entry.start + std::max(1, entry.matchedLength - entry.skipCount) - 1;
  if (top < 0 || top >= t.positionCount || t.WordAt(top) != line) return;
  for (const WordAlternative* w = &t.StepWord(t.WordCovering(top), 1); w->length > 0; w = &t.StepWord(*w, 1)) {
    if (t.IsDigitAt(w->LastPosition())) {
      ws.routeStarts[0] = w->first;
      return;
    }
  }
}

// The part of the matched span that the number walk passed over: a
// one-letter word written after the house number with a hyphen (123-B MAIN
// ST) belongs to the number, so the span ends below it, where the street
// word right of it ends.
std::int32_t SkippedLetterTrim(const InputTextTable& t, std::int32_t start, std::int32_t length) {
  const std::int32_t end = start + length;
  if (length <= 0 || end - 1 >= t.positionCount) return 0;
  const WordAlternative& letter = t.WordCovering(end - 1);
  if (letter.length != 1 || letter.kind != kWordLetters || letter.first <= start) return 0;
  const WordAlternative& hyphen = t.StepWord(letter, 1);
  if (hyphen.length != 1 || t.positions[static_cast<std::size_t>(hyphen.first)].cls != kClassHyphen) return 0;
  if (t.StepWord(hyphen, 1).length <= 0) return 0;
  const WordAlternative& street = t.StepWord(letter, -1);
  if (street.length <= 0 || street.first + street.length > end) return 0;
  return end - (street.first + street.length);
}

// A position of a word of the line that is not the house number the
// ranges were searched with.
bool IsUnitWordOfLine(const InputTextTable& t, const StreetMatchWorkspace& ws, std::int32_t p, std::int32_t line) {
  if (p <= 0 || p >= t.positionCount || t.WordAt(p) != line) return false;
  const int primary = ws.PrimaryNumberPosition(0);
  return !(primary > 0 && primary < t.positionCount && t.WordCovering(primary).first == t.WordCovering(p).first);
}

// A unit the walk matched in a room list may leave the match detail with
// the house number it searched the ranges with, not the unit: the unit
// number is then the street choice of the line that is no house number.
void RecordRoomUnitChoice(const InputTextTable& t, const StreetCandidateMatcher& matcher, StreetMatchWorkspace& ws,
                          std::int32_t line, std::int32_t designatorCode) {
  SelectedStreetCandidate::UnitMatch& um = ws.selected.unitMatch;
  if (um.unitNumberEnd != 0) return;
  for (const StreetChoice& c : matcher.choices) {
    if (c.length <= 0 || !IsUnitWordOfLine(t, ws, c.start, line)) continue;
    um.unitNumberEnd = c.start;
    um.unitNumberLength = c.length;
    um.unitMatchDesignatorCode = designatorCode;
    um.unitDesignatorMatchPosition = ws.spanState.designatorStart;
    return;
  }
}

}  // namespace

void StreetMatchWorkspace::ResetMatchAnchors() {
  suffixCandidatePosition = 0;
  directionalCandidatePosition = 0;
  postdirectionalPosition = 0;
  designatorSpanFlag = 0;
  secondaryNumberPosition = 0;
  secondaryNumberWord = 0;
  levelNumberPosition = 0;
  levelNumberWord = 0;
  choiceNumberPosition = 0;
  alternateUnitPosition = 0;
  zipStreetStart = 0;
  selected.Reset();
}

void ZIP5::RecordStreetMatchAnchors(const StreetNameCandidate& entry, std::int32_t line) {
  StreetMatchWorkspace& ws = StreetWorkspace();
  const InputTextTable& t = TextTable();
  ws.ResetMatchAnchors();
  SelectedStreetCandidate& sel = ws.selected;
  sel.streetStartPosition = entry.start;
  sel.streetSpanLength = std::max(0, entry.matchedLength - entry.skipCount);
  sel.streetSpanTrim = SkippedLetterTrim(t, entry.start, sel.streetSpanLength);
  sel.candidateRecordKind = entry.record.grade;
  sel.candidateZipFlag = entry.ownZip;
  if (lookupContext.currentResult != nullptr) {
    LookupResult& r = *lookupContext.currentResult;
    r.nineDigit.streetLine = line;
    const NameCodeRecord& matched = r.matchedStreet;
    const NameCodeRecord& preferred = r.preferredStreet.suffixCode != 0 || r.preferredStreet.preDirectionalCode != 0 ||
                                              r.preferredStreet.postDirectionalCode != 0
                                          ? r.preferredStreet
                                          : matched;
    sel.candidateName1 = {matched.suffixCode, matched.preDirectionalCode, matched.postDirectionalCode};
    sel.candidateName2 = {preferred.suffixCode, preferred.preDirectionalCode, preferred.postDirectionalCode};
    r.recordSuffixCode = matched.suffixCode;
    r.recordPostdirectionalCode = matched.postDirectionalCode;
    r.savedPostdirectionalCode = preferred.postDirectionalCode;
    ws.matchedStreetRecord = {matched.suffixCode, matched.preDirectionalCode, 0};
  }
  if (entry.start < 0 || entry.start >= t.positionCount) return;
  // The street line's position for the steps that fall back on the parse:
  // where the street search of the line started.
  Afbuf().streetLinePosition =
      ws.startPosition > 0 && ws.startPosition < t.positionCount && t.WordAt(ws.startPosition) == line ? ws.startPosition
                                                                                                       : entry.start;
  // A unit the matched record implies (a choice made from the record) is
  // no word of the line: nothing around the number is taken then.
  const StreetCandidateMatcher& matcher = CandidateMatcher();
  if (std::any_of(matcher.choices.begin(), matcher.choices.end(),
                  [](const StreetChoice& c) { return c.fromRecord != 0 || c.composite != 0; })) {
    ws.choiceNumberPosition = entry.start;
  }
  const std::int32_t second = BinaryWorkspace().secondDesignatorPosition;
  if (second > 0 && second < t.positionCount && t.WordAt(second) == line) ws.alternateUnitPosition = second;
  RecordPrimaryNumberWord(ws, t, entry, line);
  RecordStreetWordPositions(t.WordCovering(entry.start), line);
  RecordDesignatorNumbers(line);
  RecordUnitMatch(entry.detail, line);
  const int type = entry.recordCode & kAnchorRecordTypeBits;
  if (type == kZip4FromRoomList || type == kZip4RoomConfirmed) {
    RecordRoomUnitChoice(t, matcher, ws, line, entry.detail.flagWord);
  }
}

// The words of the street and around it: the primary-number word bounds
// the walk to the left, a directional word before the street name is the
// directional candidate, a suffix word at or after the street start the
// suffix candidate and a directional word right after that the
// postdirectional.
void ZIP5::RecordStreetWordPositions(const WordAlternative& start, std::int32_t line) {
  StreetMatchWorkspace& ws = StreetWorkspace();
  const InputTextTable& t = TextTable();
  // A suffix entry of any kind; a directional entry not flagged 4.
  const auto has = [&](const WordAlternative& w, int code) {
    return code == kAnchorSuffixCode ? HasSuffixEntry(w, kAnchorAnyMode) : HasDirectionalEntry(w);
  };
  const int primary = ws.PrimaryNumberPosition(0);
  const WordAlternative* primaryWord =
      primary > 0 && primary < t.positionCount && t.WordAt(primary) == line ? &t.WordCovering(primary) : nullptr;
  if (line < 0 || line >= t.groupCount || line >= kMaxWordGroups) return;
  const int count = std::min(t.groups[static_cast<std::size_t>(line)].wordCount, kMaxGroupWords);
  const int top = primaryWord != nullptr ? primaryWord->index : count;
  ws.matchWordCount = std::max(0, top - start.index);
  for (int i = top - 1; i > start.index; --i) {
    const WordAlternative* w = WordOfGroup(t, line, i);
    if (w != nullptr && has(*w, kAnchorDirectionalCode) && !has(*w, kAnchorSuffixCode)) {
      ws.directionalCandidatePosition = w->first;
      break;
    }
  }
  int after = start.index;
  for (int i = start.index; i >= 0; --i) {
    const WordAlternative* w = WordOfGroup(t, line, i);
    if (w == nullptr || !has(*w, kAnchorSuffixCode)) continue;
    ws.suffixCandidatePosition = w->first;
    after = i - 1;
    break;
  }
  if (ws.suffixCandidatePosition == 0) after = start.index - 1;
  const WordAlternative* post = WordOfGroup(t, line, after);
  if (post != nullptr && has(*post, kAnchorDirectionalCode)) ws.postdirectionalPosition = post->first;
}

namespace {

// The number written right of a located designator: its first position and
// word index; no word when the designator lies outside the line or nothing
// readable follows it.
struct DesignatorNumber {
  bool found = false;
  std::int32_t position = 0;
  std::int32_t word = 0;
};

DesignatorNumber NumberAfterDesignator(const InputTextTable& t, std::int32_t designator, std::int32_t line) {
  if (designator <= 0 || designator >= t.positionCount || t.WordAt(designator) != line) return {};
  const WordAlternative& number = t.StepWord(t.WordCovering(designator), -1);
  if (number.length <= 0 || number.kind == kWordNoLettersOrDigits || number.kind == kWordUnrecognised ||
      number.kind == kWordPunctuation) {
    return {};
  }
  return {true, number.first, number.index};
}

}  // namespace

// The numbers written right of the unit and level designators the street
// matching located. A unit designator located with its number marks the
// designator span as found.
void ZIP5::RecordDesignatorNumbers(std::int32_t line) {
  StreetMatchWorkspace& ws = StreetWorkspace();
  const InputTextTable& t = TextTable();
  const DesignatorNumber unit = NumberAfterDesignator(t, ws.spanState.designatorStart, line);
  if (unit.found) {
    ws.designatorSpanFlag = 1;
    ws.secondaryNumberPosition = unit.position;
    ws.secondaryNumberWord = unit.word;
  }
  const DesignatorNumber level = NumberAfterDesignator(t, ws.spanState.levelStart, line);
  if (level.found) {
    ws.levelNumberPosition = level.position;
    ws.levelNumberWord = level.word;
  }
}

// The unit number the matched record took from the input: its line, its
// highest position and length, the designator code and position.
void ZIP5::RecordUnitMatch(const StreetMatchDetail& detail, std::int32_t line) {
  StreetMatchWorkspace& ws = StreetWorkspace();
  const InputTextTable& t = TextTable();
  SelectedStreetCandidate::UnitMatch& um = ws.selected.unitMatch;
  um.unitMatchLine = line;
  if (!IsUnitWordOfLine(t, ws, detail.unitEnd, line)) return;
  um.unitNumberEnd = detail.unitEnd;
  um.unitNumberLength = detail.textLength;
  um.unitMatchDesignatorCode = detail.flagWord;
  um.unitDesignatorMatchPosition = ws.spanState.designatorStart;
  um.unitJoinedFlag = detail.splitUnit;
  if (detail.secondUnitEnd > 0 && detail.secondUnitEnd < t.positionCount && t.WordAt(detail.secondUnitEnd) == line) {
    um.secondUnitEnd = detail.secondUnitEnd;
  }
}
