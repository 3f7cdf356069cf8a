// The firm-name search after the street: the walk over the word groups
// that may hold a firm name, the thresholds by which a word's search
// results are kept, and the selection of the best-scoring firm records.
#include "street/assignment/firm_name_search.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "database/access/directory_search_step.h"
#include "database/open/ams_database.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_options.h"
#include "lookup/lookup_result.h"
#include "lookup/word_lexicon.h"
#include "lookup/zip5.h"
#include "street/assignment/firm_search_area.h"
#include "street/assignment/zip4_assignment_stage.h"
#include "street/binary/binary_match_workspace.h"
#include "street/binary/street_candidate_pool.h"
#include "street/binary/street_search_input.h"
#include "street/candidates/street_match_workspace.h"

namespace {

// Indexed by match length 0 to 32.
constexpr std::array<int, 33> kFirmThresholds = {177, 83,  46,  60,  45,  56,  66,  71,  66,  71,  76,
                                                 73,  78,  82,  80,  85,  90,  92,  94,  96,  102, 104,
                                                 106, 108, 110, 112, 114, 116, 118, 120, 122, 124, 128};
constexpr std::int32_t kFirmNameKind = 7;
// Group 0 is never searched; Run gives up with -3 on a group outside 1 to 4.
constexpr int kFirmLowestGroup = 1;
constexpr int kFirmHighestGroup = 4;
constexpr int kFirmMarkClass = 22;
constexpr int kFirmMarkEndClass = 21;
constexpr int kFirmBlankClass = 6;
constexpr int kFirmDigitClass = 1;
// Tested both on search results and on dictionary entries, so a change here affects both.
constexpr int kFirmPartialFlag = 4;
constexpr int kFirmExactFlag = 0x80;
constexpr int kFirmUnitClass = 2;
constexpr int kFirmNameEntryClass = 12;
constexpr int kFirmNameEntryFlag = 8;
// A group at this percentage is still passed over; 35 is the lowest that is accepted.
constexpr int kFirmLeastConfidence = 34;
// The full mark for one matched character. A match of length 5 has a full mark of 30, so a reached
// score of 24 is 80 percent.
constexpr int kFirmScoreStep = 6;
// A lead of 4 keeps the earlier records in the list, a lead of 5 drops them.
constexpr int kFirmNearScore = 5;
constexpr int kFirmChoiceMade = 0;
constexpr std::int32_t kFirmSearchKind = 114;
constexpr std::int32_t kFirmComparatorSetting = 2;
constexpr std::int32_t kFirmRequestValue = 9;

// The first entry of class cls of the word that is not flagged partial, or
// null (also without a lexicon).
const LexiconEntry* FirmUnflaggedEntry(const WordAlternative& w, const LexiconEntryList* list, int cls) {
  if (list == nullptr) return nullptr;
  const LexiconEntryList& lexicon = *list;
  for (int i = 0; i < w.lexiconCount; ++i) {
    const int n = w.lexiconFirst + i;
    // An index outside the lexicon ends the walk, as the word's entries are consecutive and the
    // later ones would lie outside too.
    if (n < 0 || n >= lexicon.count) break;
    const LexiconEntry& e = lexicon.entries[static_cast<std::size_t>(n)];
    if (e.code != nullptr && e.code->cls == cls && (e.flags & kFirmPartialFlag) == 0) return &e;
  }
  return nullptr;
}

}  // namespace

// Lengths outside the table take its nearest end. A length of 5 needs 56, of which 2 x 5 come from
// the length, leaving 46 percent to reach; length 0 needs 177, which no percentage up to 100 can
// give.
int FirmNameSearch::Threshold(int length) {
  if (length < 0) length = 0;
  if (length >= static_cast<int>(kFirmThresholds.size())) length = static_cast<int>(kFirmThresholds.size()) - 1;
  return kFirmThresholds[static_cast<std::size_t>(length)];
}

// The work area belongs to the engine, not to this object, so a group prepared earlier can be
// found there again by Run.
FirmNameSearch::FirmNameSearch(std::int32_t startGroup, ZIP5& engine, StreetSearchInput& input, AmsDatabase& database)
    : table_(engine.TextTable()),
      input_(input),
      workspace_(engine.BinaryWorkspace()),
      database_(database),
      area_(engine.firmSearchArea),
      lexicon_(engine.LexiconList()),
      startGroup_(startGroup),
      engine_(engine) {}

bool FirmNameSearch::IsNameGroup(std::int32_t g) const {
  if (g < 0 || g >= table_.groupCount || g >= kMaxWordGroups) return false;
  const ::WordGroup& group = table_.groups[static_cast<std::size_t>(g)];
  const int pairs = group.formatCount < 0 ? 0 : (group.formatCount > 6 ? 6 : group.formatCount);
  if (pairs == 0) return false;
  int best = 0;
  // Each pair holds a kind and its score. The comparison is strict, so on a tie the earlier pair
  // wins and a name listed second with an equal score does not count.
  for (int i = 1; i < pairs; ++i)
    if (group.formats[static_cast<std::size_t>(i)][1] > group.formats[static_cast<std::size_t>(best)][1]) best = i;
  return group.formats[static_cast<std::size_t>(best)][0] == kFirmNameKind;
}

std::int32_t FirmNameSearch::NextNameGroup(std::int32_t g) const {
  const int groups = table_.groupCount < kMaxWordGroups ? table_.groupCount : kMaxWordGroups;
  // The test for k >= 0 ends the walk at once for a group below -1.
  for (int k = g + 1; k >= 0 && k < groups; ++k) {
    const ::WordGroup& group = table_.groups[static_cast<std::size_t>(k)];
    const bool last = k == groups - 1;
    // A short group whose second word is a unit designator is taken as a unit and passed over,
    // unless it is the last group.
    if (!last && group.wordCount == 2 && (group.words[0].kind == 1 || group.words[0].kind == 3) &&
        FirmUnflaggedEntry(group.words[1], lexicon_, kFirmUnitClass) != nullptr)
      continue;
    if (group.readablePercent <= kFirmLeastConfidence) continue;
    const int words = group.wordCount < kMaxGroupWords ? group.wordCount : kMaxGroupWords;
    const LexiconEntry* entry = nullptr;
    for (int i = 0; i < words && entry == nullptr; ++i)
      entry = FirmUnflaggedEntry(group.words[static_cast<std::size_t>(i)], lexicon_, kFirmNameEntryClass);
    // A dictionary entry of the name class speaks against the group unless it carries the flag; a
    // group without such an entry is accepted.
    if (entry == nullptr || (entry->flags & kFirmNameEntryFlag) != 0) return table_.GroupStart(k);
  }
  // The fallback does not look at g, so it can answer a group already visited. Run relies on its
  // own comparison and retry count to stop then.
  if (groups > 2 && IsNameGroup(groups - 3)) return table_.GroupStart(groups - 3);
  return 0;
}

std::int32_t FirmNameSearch::CollectWordMatches(std::int32_t w) {
  if (w < 0 || w >= static_cast<std::int32_t>(area_.words.size())) return 0;
  FirmSearchWord& word = area_.words[static_cast<std::size_t>(w)];
  // Record 0 is a valid first record, so a first record of 0 bounds the search only when the
  // separate flag says so.
  const bool bounded =
      workspace_.firmMode == 1 && (workspace_.firstFirmRecord > 0 || workspace_.firmRecordsBounded != 0);
  bool exactSeen = false;
  const FirmSearchResult* last = nullptr;
  std::int32_t lastReached = 0;
  for (const FirmSearchResult& r : area_.control.results) {
    // An empty result closes the list, and no widening is tried after it.
    if (r.length < 1) return static_cast<std::int32_t>(word.matches.size());
    std::int32_t reached = r.reached;
    // A shortfall of exactly 7 or 14 is forgiven and the match is scored as ideal.
    if (r.ideal - reached == 7 || r.ideal - reached == 14) reached = r.ideal;
    const int digits = engine_.CountPositionsOfClass(word.start, r.length, kFirmDigitClass);
    if ((r.flags & kFirmExactFlag) != 0) {
      exactSeen = true;
    } else if (exactSeen && digits != 0) {
      return static_cast<std::int32_t>(word.matches.size());
    }
    // Each digit adds another full mark, so the percentage can pass 100: a reached 30 over 5
    // characters with one digit gives 36 * 100 / 30 = 120.
    reached += kFirmScoreStep * digits;
    last = &r;
    lastReached = reached;
    const int percent = reached * 100 / (kFirmScoreStep * r.length);
    // The first weak or partial result ends the walk rather than being skipped. It stays in last,
    // where the widening below looks at it.
    if (2 * r.length + percent < Threshold(r.length) || (r.flags & kFirmPartialFlag) != 0) break;
    const bool outside = r.record < workspace_.firstFirmRecord || r.record > workspace_.lastFirmRecord;
    // A record outside the bounds is only skipped, because a later result may lie inside them.
    if (bounded && outside) continue;
    if (word.matches.size() < static_cast<std::size_t>(FirmSearchArea::kMostMatches))
      word.matches.push_back({r.length, percent, r.record, r.value, r.further});
  }
  const std::int32_t kept = static_cast<std::int32_t>(word.matches.size());
  // Widening applies only when the walk stopped on a partial match.
  if (lookupOptions.Get(Option::kWideningRules) == 0 || last == nullptr || (last->flags & kFirmPartialFlag) == 0)
    return kept;
  const WordAlternative* alternative =
      word.start >= 0 && word.start < table_.positionCount ? table_.AlternativeAt(word.start) : nullptr;
  if (alternative == nullptr || last->length >= alternative->length || last->length <= 2) return kept;
  // When the loss is under one character's mark, the rest of the word is queued as a word of its
  // own: 5 characters matched of a word at 10 add a word at 15. SearchGroupWords checks the list's
  // size on each turn and so reaches it in the same pass.
  if (last->ideal - lastReached < kFirmScoreStep) area_.AddWord(alternative->first + last->length);
  return kept;
}

// Must follow ScoreMatches, whose entries it reads in order. The result is filled only if the
// engine's choice gives a code above 0; otherwise 0 tells Run to go on to the next group.
std::int32_t FirmNameSearch::SelectBestRecords() {
  std::vector<std::uint32_t>& selected = workspace_.selectedRecords;
  selected.clear();
  const std::size_t most = BinaryMatchWorkspace::kMostSelectedRecords;
  std::int32_t best = 0;
  bestEntry_ = -1;
  for (std::size_t i = 0; i < area_.scored.size(); ++i) {
    const FirmScore& entry = area_.scored[i];
    const auto record = static_cast<std::uint32_t>(entry.record);
    if (entry.score > best) {
      // Each new best is compared with the one before: scores 80, 83 and 90 leave only the last,
      // while 80, 84 and 88 are all kept. A score below the current best is dropped however near
      // it is.
      if (best != 0 && entry.score - best < kFirmNearScore && selected.size() < most) {
        selected.push_back(record);
      } else {
        selected.assign(1, record);
      }
      bestEntry_ = static_cast<std::int32_t>(i);
      best = entry.score;
    } else if (entry.score > 0 && entry.score == best && selected.size() < most) {
      selected.push_back(record);
    }
  }
  // Cleared before the choice, so that a record number left by an earlier choice cannot be taken
  // for this one.
  workspace_.chosenRecord = -1;
  StreetCandidatePool& pool = engine_.CandidatePool();
  pool.header.zip = workspace_.zip;
  workspace_.resultCode = engine_.Zip4Assignment().ChooseStreetRecord(pool);
  if (workspace_.resultCode <= kFirmChoiceMade) return 0;
  const std::int32_t status = workspace_.status;
  LookupResult* result = engine_.lookupContext.currentResult;
  if (result != nullptr) {
    GiveMatchedWords(*result);
    if (workspace_.secondaryLowText[0] != 0)
      result->SetSecondaryRange(workspace_.secondaryLowText.data(), workspace_.secondaryHighText.data(),
                                workspace_.secondaryCode, true);
    // When the choice names no record, the firm name comes from the best-scoring entry.
    const std::int32_t firm = workspace_.chosenRecord >= 0 || bestEntry_ < 0
                                  ? workspace_.chosenRecord
                                  : area_.scored[static_cast<std::size_t>(bestEntry_)].record;
    result->SetFirmNameText(firm, database_);
  }
  return status;
}

// Relies on the data span stored by SearchGroupWords, in which the match values locate their
// words. A word without a match for the chosen record adds nothing.
void FirmNameSearch::GiveMatchedWords(LookupResult& result) const {
  if (bestEntry_ < 0) return;
  const std::int32_t record = area_.scored[static_cast<std::size_t>(bestEntry_)].record;
  bool first = true;
  for (auto word = area_.words.rbegin(); word != area_.words.rend(); ++word) {
    for (const FirmWordMatch& m : word->matches) {
      if (m.record != record) continue;
      result.AppendFirmWordText(!first, data_, m.value, m.further);
      first = false;
      // One text per word is enough, even if the record matched it several times.
      break;
    }
  }
}

std::int32_t FirmNameSearch::SearchGroupWords() {
  FirmSearchArea::Control& control = area_.control;
  control.modeA = kFirmSearchKind;
  control.modeB = kFirmComparatorSetting;
  control.modeC = kFirmRequestValue;
  control.flagA = control.flagB = 1;
  control.maximum = FirmSearchArea::kMostResults;
  area_.totalMatches = 0;
  const std::span<const std::uint8_t> data = database_.GetZipNameData(workspace_.zip);
  if (data.empty()) return 0;
  data_ = data;
  std::span<const std::uint8_t> walked = data;
  // With fewer records than the first one asked for, there is nothing to search, which counts as
  // no match and not as a failure.
  if (workspace_.firmMode == 1 && !SkipToNameRecord(data, workspace_.firstFirmRecord, walked)) return 0;
  const bool bounded = workspace_.HasFirmCounts();
  // Both ends are included: counts of 12 and 10 give 3 records.
  const std::int32_t expected = workspace_.firmCounts[0] - workspace_.firmCounts[1] + 1;
  for (std::size_t w = 0; w < area_.words.size(); ++w) {
    FirmSearchWord& word = area_.words[w];
    if (word.start < 0 || word.start >= table_.positionCount) continue;
    const int k0 = table_.positions[static_cast<std::size_t>(word.start)].packedIndex;
    const int k1 = table_.SpanEndPackedIndex(word.start, true);
    if (k1 < k0 || k1 >= kInputTextSize) continue;
    // The key runs through the packed character at k1, hence the + 1 for the end iterator.
    control.text.assign(table_.packedText.begin() + k0, table_.packedText.begin() + k1 + 1);
    std::vector<DirectoryMatch> room(FirmSearchArea::kMostResults);
    DirectorySearchCandidateList list;
    list.candidates = std::span<DirectoryMatch>(room);
    list.names = data;
    DirectorySearchQuery query;
    query.key = control.text.data();
    query.keyLength = static_cast<std::int32_t>(control.text.size());
    query.kind = control.modeA;
    query.secondSelector = control.modeC;
    query.candidates = &list;
    DirectorySearchStep& step = engine_.SearchStep();
    // With firm counts the search is confined to the data from the first firm record on; otherwise
    // it runs over the ZIP Code's whole name data.
    const std::int32_t status =
        bounded ? step.RunRange(query, FirmSearchArea::kMostMatches, expected, workspace_.firmCounts[0], walked)
                : step.Run(query, control.maximum, false, false, control.modeB, nullptr);
    control.error = status;
    if (status != 0) return -1;
    control.completion = 0;
    control.results.clear();
    // The list's count is cut to the room provided, so no entry past it is read.
    const int count = std::min<int>(list.count, static_cast<int>(room.size()));
    for (int i = 0; i < count; ++i) {
      const DirectoryMatch& m = room[static_cast<std::size_t>(i)];
      // A group of the firm-name data is one firm record.
      control.results.push_back({m.score, m.idealScore, m.keyIndex, m.flags, m.groupNumber, m.nameOffset, m.nameNumber});
    }
    word.rawCount = count;
    word.matches.clear();
    word.matchCount = CollectWordMatches(static_cast<std::int32_t>(w));
    area_.totalMatches += word.matchCount;
  }
  return area_.totalMatches;
}

std::int32_t FirmNameSearch::Run() {
  if (workspace_.firmMode != 1) return 0;
  std::int32_t p = NextNameGroup(startGroup_);
  if (p == 0) return 0;
  // From here on g is used as a word-group number.
  std::int32_t g = table_.WordAt(p);
  const std::int32_t current = engine_.StreetWorkspace().wordGroup;
  int retries = 0;
  const auto classAt = [&](std::int32_t q) {
    return q >= 0 && q < table_.positionCount ? table_.positions[static_cast<std::size_t>(q)].cls : -1;
  };
  // Group 1 is searched only if it is not the street's own group and is classified as a name.
  while (g >= kFirmLowestGroup && g <= kFirmHighestGroup && g < table_.groupCount &&
         (g != 1 || (g != current && IsNameGroup(g)))) {
    if (lookupOptions.Get(Option::kProfileNineRules) != 0 && classAt(p) == kFirmMarkClass) {
      // Without the group's flag the whole marked part is passed over up to its closing mark; with
      // it only the opening mark is, so the marked words are searched.
      if (table_.WordFlagByte(g) == 0)
        while (p + 1 < table_.positionCount && classAt(p) != kFirmMarkEndClass) ++p;
      ++p;
      if (classAt(p) == kFirmBlankClass) ++p;
    }
    // An area already prepared for this group is used again with its words. A fresh one stays
    // without words if there is no lexicon, and the group is then not searched.
    if (area_.prepared == 0 || area_.currentGroup != g) {
      if (!area_.Prepare(table_, p)) return -1;
      if (lexicon_ != nullptr) area_.CollectFirmWords(table_, *lexicon_);
    }
    if (!area_.words.empty()) {
      const std::int32_t kept = SearchGroupWords();
      if (kept < 0) return -1;
      if (kept > 0) {
        area_.ResetScored();
        const std::int32_t scored = area_.ScoreMatches();
        const std::int32_t result = scored >= 1 ? SelectBestRecords() : scored;
        // Any status but 0 ends the run; 0 lets the next group be tried.
        if (result != 0) return result;
      }
    }
    p = NextNameGroup(g);
    if (p == 0) return 0;
    const std::int32_t next = table_.WordAt(p);
    // Staying on the same group would loop forever, and the third move ends the run, so at most
    // three groups are searched.
    if (next == g || ++retries == kGroupRetries) return 0;
    g = next;
  }
  return -3;
}
