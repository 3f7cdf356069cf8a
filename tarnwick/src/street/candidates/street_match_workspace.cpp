#include "street/candidates/street_match_workspace.h"

#include <span>

#include "lookup/bfbuf.h"
#include "lookup/input_text_table.h"
#include "lookup/word_lexicon.h"
#include "street/binary/binary_match_workspace.h"
#include "street/candidates/street_candidate_matcher.h"

namespace {

constexpr int kWorkspaceLongGroup = 10;
constexpr float kWorkspaceOnesShare = 0.75F;
constexpr int kWorkspaceMostGroupIndex = 5;
constexpr int kWorkspaceLastLineType = 4;
// The lexicon classes that give an entry its kind.
constexpr int kWorkspaceSuffixClass = 0;
constexpr int kWorkspaceDirectionalClass = 1;
constexpr int kWorkspaceUnitClass = 2;
constexpr int kWorkspaceFromFirstPositionUnflagged = 4;
// The kind of a candidate that starts at a suffix word.
constexpr int kSuffixWordStart = 1;

// A letters word read as a directional and not as a suffix.
bool IsLoneDirectional(const LexiconEntryList& lexicon, const WordAlternative& w) {
  return w.kind == kWordLetters &&
         w.HasLexiconCode(lexicon, kWorkspaceDirectionalClass, kWorkspaceFromFirstPositionUnflagged) != 0 &&
         w.HasLexiconCode(lexicon, kWorkspaceSuffixClass, kWorkspaceFromFirstPositionUnflagged) == 0;
}

// Whether word, a suffix word, stands right before the line's own suffix:
// the word after it in reading order (the one before it in the group) has
// a whole-word suffix entry and ends the line, or is followed by nothing
// but a directional, a unit designator and its number, or both in that
// order. Such a word is the street's name ("CENTER" of "E CENTER BLVD N"
// and of "E CENTER BLVD N APT 2"), not its suffix.
bool StandsBeforeLineSuffix(const LexiconEntryList& lexicon, const WordGroup* group, const WordAlternative& word) {
  if (group == nullptr || word.index <= 0 || word.index >= group->wordCount || word.index >= kMaxGroupWords ||
      &group->words[static_cast<std::size_t>(word.index)] != &word) {
    return false;
  }
  const WordAlternative& suffix = group->words[static_cast<std::size_t>(word.index - 1)];
  if (suffix.kind != kWordLetters ||
      suffix.HasLexiconCode(lexicon, kWorkspaceSuffixClass, kWorkspaceFromFirstPositionUnflagged) == 0) {
    return false;
  }
  // The words after the suffix, counted from the line's end.
  int rest = suffix.index;
  if (rest > 0 && IsLoneDirectional(lexicon, group->words[static_cast<std::size_t>(rest - 1)])) --rest;
  if (rest == 0) return true;
  return rest == 2 &&
         group->words[1].HasLexiconCode(lexicon, kWorkspaceUnitClass, kWorkspaceFromFirstPositionUnflagged) != 0;
}

}  // namespace

void StreetMatchWorkspace::ResetForLookup() {
  spanState = StreetSpanState();
  ClearParseMarks();
  analysisCount = 0;
  stepResult = 0;
  resultZip = 0;
  resultAddOn = 0;
  stepSearches = 0;
  lookupFields = {};
  lineFields = {};
  routeStarts.assign(kRouteStarts, 0);
  lineTables = {};
  scratchRecord.Reset();
  chosen.Reset();
  wordGroup = -1;
  outputFields = {};
  slotFields[5] = 0;
  buildingFlag = 0;
  currentMatch = nullptr;
  skipList.clear();
  keptBest.Reset();
  remembered.ResetAsNew();
  processedCount = 0;
  bestLength = 0;
  candidateCount = 0;
  orderList.clear();
  ResetMatchAnchors();
  firstRankedCandidate = 0;
  storedCandidate = 0;
}

void StreetNameSearchFields::RememberedMatch::ResetAsNew() {
  level = 0;
  valid = 0;
  streetId = zip = start = 0;
  doNotReuse = 0;
  recordWord = recordCode = alternateResult = resultCode = length = 0;
  reportByte = 0;
  flagBytes.fill(0);
  record.ResetAsNew();
  detail.ResetAsNew();
  words.fill(0);
  bytes.fill(0);
  count = 0;
  lengths.clear();
}

void StreetMatchWorkspace::AimNameSearch() {
  nameQuery.zipCount = static_cast<std::int32_t>(nameZips.size());
  nameCandidates = DirectorySearchCandidateList();
  nameCandidates.candidates = std::span<DirectoryMatch>(nameSearch.matches);
  nameCandidates.second = &nameSearch.resultBlock;
  nameCandidates.zips = nameZips;
  nameCandidates.order = nameSearch.order;
  nameQuery.candidates = &nameCandidates;
}

void StreetMatchWorkspace::ClearLineFields() {
  stepResult = 0;
  lineFields = {};
  lineField = 0;
  resultZip = 0;
  resultAddOn = 0;
  zipListFlag = 0;
  movedToZip = 0;
  entryCount = 0;
  savedEntryCount = 0;
  zipFields[5] = 0;
  zipCandidateCount = 0;
  currentEntry = 0;
  lineSearches = 0;
  slotFields[2] = 0;
  slotFields[3] = 0;
  slotFields[4] = 0;
}

std::int32_t StreetMatchWorkspace::BeginLine(std::int32_t start, StreetCandidateMatcher& matcher,
                                             BinaryMatchWorkspace& binary, const InputTextTable& table,
                                             const LexiconEntryList& lexicon, const BFBUF& bfbuf) {
  ClearLineFields();
  matcher.ClearCandidates();
  binary.Reset();
  startPosition = start;
  if (start < 0 || start > kLastStartPosition || start >= table.positionCount) return stepResult = kLineBadStart;
  const int g = table.WordAt(start);
  if (g < 0 || g > kWorkspaceMostGroupIndex || g >= table.groupCount) return stepResult = kLineBadStart;
  const ::WordGroup& line = *table.WordGroup(g);
  const int index = table.PositionEntry(start)->word;
  if (index < 0 || index >= kMaxGroupWords || index >= line.wordCount) return stepResult = kLineBadStart;
  wordGroup = g;
  startWordIndex = index;
  group = &line;
  firstWord = &line.words[0];
  positions = table.PositionEntry(0);
  lexiconEntries = lexicon.entries.data();
  if (const std::int32_t refusal = CheckRepeatedLine(line, bfbuf); refusal != 0) return stepResult = refusal;
  if (line.wordCount >= kWorkspaceLongGroup && IsMostlyOnes(table, line)) return stepResult = kLineMostlyOnes;
  groupLeadingValue = line.unrecognisedCount;
  ++analysisCount;
  return 0;
}

// A first line needs a known kind of best match; a repeated line must be
// the best format's street line with a score of 6 or more, and hold more
// than one word.
std::int32_t StreetMatchWorkspace::CheckRepeatedLine(const WordGroup& g, const BFBUF& bfbuf) const {
  if (analysisCount == 0) {
    const std::int32_t lineType = bfbuf.best[0];
    return lineType < 0 || lineType > kWorkspaceLastLineType ? kLineBadStart : 0;
  }
  const std::int32_t bestFormat = g.formats[0][0];
  const std::int32_t bestScore = g.formats[0][1];
  if (analysisCount >= 2 && (bestFormat != 0 || bestScore < 6)) return kLineRepeatedUnqualified;
  if (g.wordCount == 1) return kLineRepeatedSingleWord;
  return 0;
}

// At least three quarters of the group's characters (separators aside)
// can read as "1" or "L". A group of separators only is not.
bool StreetMatchWorkspace::IsMostlyOnes(const InputTextTable& table, const WordGroup& g) const {
  const int first = g.words[0].first;
  int separators = 0;
  float ones = 0.0F;
  for (int p = first; p < first + g.charCount && p < table.positionCount; ++p) {
    if (table.PositionEntry(p)->cls == kClassSeparator) {
      ++separators;
    } else if (table.CanReadAs(p, '1', false) || table.CanReadAs(p, 'L', false)) {
      ones += 1.0F;
    }
  }
  const int counted = g.charCount - separators;
  return counted > 0 && ones / static_cast<float>(counted) >= kWorkspaceOnesShare;
}

std::int32_t StreetMatchWorkspace::AddStreetNameCandidate(const LexiconEntryList& lexicon,
                                                          const WordAlternative& word, std::int32_t offset,
                                                          std::int32_t kind, bool mark) {
  if (entryCount >= kEntries) return 0;
  StreetNameCandidate& entry = entries[static_cast<std::size_t>(entryCount)];
  entry.Reset();
  entry.word = &word;
  entry.start = word.first + offset;
  entry.wordIndex = word.index;
  entry.positionEntry = positions != nullptr && entry.start >= 0 && entry.start < kLastStartPosition + 1
                            ? positions + entry.start
                            : nullptr;
  if (mark) entry.marked = 1;
  if (kind != 0) {
    entry.kind = kind;
  } else if (word.HasLexiconCode(lexicon, kWorkspaceDirectionalClass, kWorkspaceFromFirstPositionUnflagged) != 0) {
    entry.kind = 2;
  } else if (word.HasLexiconCode(lexicon, kWorkspaceSuffixClass, kWorkspaceFromFirstPositionUnflagged) != 0) {
    entry.kind = kSuffixWordStart;
  }
  // A suffix word before the line's suffix starts the name as a plain word.
  if (entry.kind == kSuffixWordStart && StandsBeforeLineSuffix(lexicon, group, word)) entry.kind = 0;
  return entryCount++;
}

std::int32_t StreetMatchWorkspace::AddGroupAlternatives(const LexiconEntryList& lexicon) {
  if (group == nullptr) return 0;
  std::int32_t visited = 0;
  for (int w = startWordIndex; w < group->wordCount && w < kMaxGroupWords; ++w, ++visited) {
    if (entryCount < kEntries) AddStreetNameCandidate(lexicon, group->words[static_cast<std::size_t>(w)], 0, 0, false);
  }
  return visited;
}

void StreetMatchWorkspace::TakeZipCandidate(std::int32_t value, std::int32_t candidate, std::int32_t entry) {
  if (candidate < 0 || candidate >= kZipCandidates || entry < 0 || entry >= kEntries) return;
  const ZipCandidate& zip = zipCandidates[static_cast<std::size_t>(candidate)];
  if (!zip.CanBeTaken()) return;
  entries[static_cast<std::size_t>(entry)].TakeZipCandidate(zip, value);
  if (zipCandidateCount != 0) ++filledEntries;
}
