/*
 * Turns one street line into a stored street result or a result code by running planned search
 * passes over the line's name entries. Run tries a preset street first; otherwise BeginLine
 * gathers the entries, PlanPasses raises a flag for each pass wanted, and ChoosePass clears a flag
 * as it starts that pass. RunEntry searches one entry into a_ and b_ and weighs them against
 * best_, which lives across passes. An empty optional from a helper means go on, while a value is
 * the answer that Run returns. The engine's workspace carries entries, counts and the chosen entry
 * between methods, so PlanPasses must reset it before the first ChoosePass.
 */
#include "street/search/street_analysis_step.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "control/format_analyzer.h"
#include "database/access/directory_accessors.h"
#include "database/access/directory_lookups.h"
#include "database/access/loaded_directory.h"
#include "database/access/zip_index_list.h"
#include "lookup/afbuf.h"
#include "lookup/bfbuf.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_options.h"
#include "lookup/lookup_result.h"
#include "support/mail_processing_timeout.h"
#include "lookup/zip5.h"
#include "street/binary/binary_match_workspace.h"
#include "street/candidates/street_match_workspace.h"
#include "street/candidates/preset_street_step.h"
#include "street/binary/street_search_input.h"

namespace {

// Values of ws_.passMode. The plain pass and the input ZIP pass share mode 0, so code that must
// tell them apart reads plainPass_ or inputZipPass_ instead.
constexpr int kAnalysisModeInputZip = 0;
constexpr int kAnalysisModeMoved = 1;
constexpr int kAnalysisModeFirstList = 2;
constexpr int kAnalysisModeSecondList = 3;
constexpr int kAnalysisModeThirdList = 4;
constexpr int kAnalysisClassSeparator = 12;
constexpr int kAnalysisClassBreak = 11;
constexpr int kAnalysisExactLevel = 18;
constexpr int kAnalysisFullLevel = 12;
constexpr int kAnalysisSearchSkip = -11;
constexpr int kAnalysisMostMatches = 128;
constexpr int kAnalysisTopBit = 0x80;
constexpr int kAnalysisShortWord = 3;
constexpr int kAnalysisScoreGap = 20;
constexpr int kAnalysisLineTableWords = 8;
constexpr int kAnalysisBlockWords = 2;
constexpr int kAnalysisZipDigits = 5;
constexpr int kAnalysisNameCode = 0;
constexpr int kAnalysisSuffixCode = 1;
constexpr int kAnalysisDesignatorCode = 2;
constexpr int kAnalysisUnitCode = 10;
constexpr int kAnalysisValueSelector = 6;
constexpr int kAnalysisRouteWordValue = 30;
constexpr int kAnalysisLongName = 5;
constexpr int kAnalysisShortBest = 7;

// Callers pass index - 1 or index + 1 unchecked and rely on the null answer for a neighbor that
// does not exist. The bound is the smaller of wordCount and kMaxGroupWords, so a count above the
// array's capacity cannot lead past its end.
const WordAlternative* AnalysisWordAt(const WordGroup& g, int index) {
  if (index < 0 || index >= std::min(g.wordCount, kMaxGroupWords)) return nullptr;
  return &g.words[static_cast<std::size_t>(index)];
}

// Goes from the word's first position to the group number stored there, then to the group; a
// position or group number out of range gives null.
const WordGroup* AnalysisGroupOf(const InputTextTable& t, const WordAlternative& w) {
  const int g = w.first >= 0 && w.first < t.positionCount ? t.WordAt(w.first) : -1;
  return g >= 0 && g < t.groupCount ? t.WordGroup(g) : nullptr;
}

}  // namespace

// RunEntry handles -11 before it calls this, so that value does not reach the default here.
std::int32_t StreetErrorCode(std::int32_t result) {
  switch (result) {
    case -2: return 116;
    case -3: return 119;
    case -4: return 118;
    case -5: return 117;
    case -6: return kStreetTimedOut;
    case -7: return 122;
    case -8: return 121;
    default: return kStreetUnlistedError;
  }
}

bool SkipsInPlainPass(const StreetNameCandidate& e, const InputTextTable& t) {
  if (e.word == nullptr) return false;
  const WordAlternative& w = *e.word;
  if (w.length > kAnalysisShortWord || e.kind == 0) return false;
  const WordGroup* group = AnalysisGroupOf(t, w);
  const WordAlternative* before = group != nullptr ? AnalysisWordAt(*group, w.index - 1) : nullptr;
  // A short word that opens its group has no word before it and is skipped too; only a preceding
  // EXT keeps it in the plain pass.
  return before == nullptr || !t.MatchWordBackwards(before->first, "EXT", false, 0);
}

bool UndecidedResultQualifies(const StreetSearchResult& b, int passMode) {
  return b.record2.grade == kAnalysisExactLevel && passMode == kAnalysisModeInputZip && b.matchedLength > 1;
}

// Walks back from the name over at most one name word and then at most one suffix word, and judges
// what it lands on. With the name at index 2, a name word at 1 and a suffix word at 0, the walk
// passes index 0, finds nothing and answers true. With a second name word at 0 it stops there and
// answers true only if that word is also a designator or unit word or begins at a class-11
// position.
bool NameWordsEndStep(const StreetNameCandidate& e, const InputTextTable& t, const FormatAnalyzer& fa,
                      const LexiconEntryList& lexicon) {
  if (e.word == nullptr) return false;
  const WordGroup* group = AnalysisGroupOf(t, *e.word);
  if (group == nullptr) return false;
  const auto has = [&](const WordAlternative& w, int code) { return fa.HasLexiconCode(w, code, 1, false) != 0; };
  int k = e.word->index - 1;
  if (k < 0) return true;
  const WordAlternative* w = AnalysisWordAt(*group, k);
  if (w != nullptr && has(*w, kAnalysisNameCode)) {
    // The name word is the line's first, so nothing is left to walk over and its lexicon value
    // alone decides.
    if (k == 0) {
      return w->LexiconEntryValue(lexicon, kAnalysisNameCode, 1, kAnalysisValueSelector) != kAnalysisRouteWordValue;
    }
    w = AnalysisWordAt(*group, --k);
  }
  if (w != nullptr && has(*w, kAnalysisSuffixCode)) {
    w = AnalysisWordAt(*group, --k);
    if (w == nullptr) return true;
  }
  if (w == nullptr) return false;
  const bool breaks = w->first >= 0 && w->first < t.positionCount && t.PositionEntry(w->first)->cls == kAnalysisClassBreak;
  return has(*w, kAnalysisDesignatorCode) || has(*w, kAnalysisUnitCode) || breaks;
}

// SearchAndEvaluate calls this on a_ and b_ without resetting them first, so a field left
// unwritten here would keep the value of an earlier entry.
void TakeSearchResultOfSummary(StreetSearchResult& r, const StreetMatchSummary& summary) {
  r.score = summary.percentScore;
  r.matchedLength = summary.matchedLength;
  r.firstScore = summary.score;
  r.secondScore = summary.maximumScore;
  r.recordValue = summary.streetId;
  r.flagWord = summary.flags;
  r.record1 = summary.first;
  r.record2 = summary.second;
  r.flagBytes = {summary.bytes[0], summary.bytes[1]};
  r.reference1 = summary.bytes[2];
  r.reference2 = summary.bytes[3];
  r.reference3 = 0;
  r.flagByte = summary.bytes[4];
  r.candidateFlags = static_cast<std::uint32_t>(summary.recordCode);
}

// The step only refers to the engine and its workspace, so both must outlive it, and changes to
// ws_ remain after the step is gone.
StreetAnalysisStep::StreetAnalysisStep(ZIP5& engine) : engine_(engine), ws_(engine.StreetWorkspace()) {}

std::int32_t StreetAnalysisStep::InputZip() const {
  const AFBUF& af = engine_.Afbuf();
  return af.zip_present != 0 ? af.zip : 0;
}

// Writes the result code and hands back the answer, so a caller can end the step in one return.
// Paths that return 1 or 2 directly leave result_code as it was last written.
int StreetAnalysisStep::Stop(std::int32_t code, int answer) {
  engine_.Bfbuf().result_code = code;
  return answer;
}

int StreetAnalysisStep::Run(int start) {
  ws_.passMode = StreetMatchWorkspace::kPassModeNone;
  if (RunPresetStreet(start)) return engine_.StoreStreetResult(*engine_.presetStreet);
  if (const auto ended = BeginLine(start)) return *ended;
  PlanPasses();
  while (ChoosePass()) {
    // Both search limits are checked before each entry, not inside one. Reaching a limit ends only
    // this loop: EndPass still runs and ChoosePass is asked again, and the input ZIP pass sets
    // both counts back to 0.
    for (int i = 0; !passEmpty_ && i < ws_.entryCount && ws_.lineSearches < engine_.Limits().first &&
                    ws_.stepSearches < engine_.Limits().second;
         ++i) {
      if (const auto ended = RunEntry(i)) return *ended;
    }
    // Also runs after an empty pass; filledEntries is then still 0 from StartPassEntries and
    // EndPass returns at once.
    EndPass();
  }
  return EndStep();
}

bool StreetAnalysisStep::RunPresetStreet(int start) {
  if (engine_.presetStreet == nullptr || engine_.lookupContext.currentResult == nullptr) return false;
  const InputTextTable& table = engine_.TextTable();
  // A start outside the table leaves the word group as it was, and the preset step still runs.
  if (start >= 0 && start < table.positionCount) ws_.wordGroup = table.WordAt(start);
  StreetSearchInput input;
  PresetStreetStep step;
  return step
      .Init(engine_, input, engine_.BinaryWorkspace(), engine_.CandidatePool(), engine_.Database(),
            *engine_.presetStreet, engine_.Afbuf(), *engine_.lookupContext.currentResult)
      .Run();
}

// Clears the first words of the line tables before the workspace reads the new line, so counts
// from the previous line do not leak in. An empty return means there are entries to search.
std::optional<int> StreetAnalysisStep::BeginLine(int start) {
  std::fill_n(ws_.lineTables.begin(), kAnalysisLineTableWords, 0);
  for (auto& block : ws_.analysisBlocks) std::fill_n(block.begin(), kAnalysisBlockWords, 0);
  const std::int32_t set = ws_.BeginLine(start, engine_.CandidateMatcher(), engine_.BinaryWorkspace(),
                                         engine_.TextTable(), engine_.Lexicon(), engine_.Bfbuf());
  // A negative set-up code ends the step with answer 2, a positive one with answer 1; the code
  // itself is stored in both cases.
  if (set != 0) return Stop(set, set < 0 ? 2 : 1);
  // The alternatives have to be in the group before the name starts are selected from it on the
  // next step.
  if (lookupOptions.Get(Option::kExtendedSearch) != 0) ws_.AddGroupAlternatives(engine_.Lexicon());
  // The pruning runs only when at least one name start was selected; zero from either call ends
  // the step with 102.
  if (engine_.SelectStreetNameStarts(input_) == 0 ||
      ws_.PruneCandidates(engine_.Afbuf(), engine_.Lexicon(), engine_.TextTable()) == 0) {
    ws_.stepResult = kStreetNoCandidate;
    return Stop(kStreetNoCandidate, 1);
  }
  return std::nullopt;
}

// The order of the blocks matters: later ones override flags set by earlier ones, and listThree_
// is taken last from the final noPrior_. moved_ and plain_ are only raised here, except where a
// condition drops them, so the method counts on the defaults of a newly made step.
void StreetAnalysisStep::PlanPasses() {
  AFBUF& af = engine_.Afbuf();
  BFBUF& bf = engine_.Bfbuf();
  ws_.savedEntryCount = ws_.entryCount;
  ws_.listPassState = 0;
  ws_.zipListFlag = 0;
  ws_.stepSearches = 0;
  bool differing = false;
  if (!bf.zip_list_b.Empty() && af.zip_present != 0) {
    for (auto it = bf.zip_list_b.Begin(); it != bf.zip_list_b.End(); ++it) {
      // One listed ZIP with a positive referenceWord that is not the input's is enough. With input
      // 10001 and a list of 10001 and 10002, differing becomes true.
      differing = differing || (it->referenceWord > 0 && it->Zip() != af.zip);
    }
  }
  secondList_ = differing;
  several_ = !bf.zip_list_a.Empty();
  ws_.movedToZip = 0;
  if (af.zip_present != 0 && af.alternate_zip != 0) {
    // A moved-to ZIP is used only when the loaded directory has it; otherwise movedToZip stays 0
    // and no moved pass is planned.
    if (DirectoryImageAccessors::IsZipOnFile(af.alternate_zip) > 0) {
      moved_ = true;
      ws_.movedToZip = af.alternate_zip;
    }
  }
  if (lookupOptions.Get(Option::kProfileNineRules) != 0 && lookupOptions.Get(Option::kCompactLists) != 0 &&
      af.secondary_present == 0) {
    plain_ = true;
    const InputTextTable& t = engine_.TextTable();
    const WordGroup* g = ws_.group;
    for (int w = 0; g != nullptr && w < std::min(g->wordCount, kMaxGroupWords); ++w) {
      const WordAlternative& word = g->words[static_cast<std::size_t>(w)];
      for (int p = word.first; p < word.first + word.length && p >= 0 && p < t.positionCount; ++p) {
        // One class-12 position inside any word of the group calls off the plain pass.
        if (t.PositionEntry(p)->cls == kAnalysisClassSeparator) plain_ = false;
      }
    }
  }
  // With neither flag set, both passes over the input ZIP are dropped. This has to come before
  // zipStatus_ copies first_, so that zipStatus_ records whether the input ZIP was usable.
  if (bf.kind_flag_a == 0 && bf.alternate_zip_known == 0) plain_ = first_ = false;
  zipStatus_ = first_;
  // The second list takes the place of the input ZIP passes. zipStatus_ was copied above and stays
  // true here, so the later list passes still set zipListFlag.
  if (differing && ws_.listPassState == 0 && bf.second_list_count > 0) {
    plain_ = first_ = false;
    secondList_ = true;
  }
  noPrior_ = ws_.lineField == 0;
  listOne_ = noPrior_ && several_;
  if (zipStatus_) {
    // A moved-to ZIP, or an extra line with both options off, holds the search to the ZIP: the
    // first and third list passes are dropped.
    const bool keepToZip =
        ws_.movedToZip != 0 || (af.extra_line != 0 && lookupOptions.Get(Option::kInputAddOnRules) == 0 &&
                                lookupOptions.Get(Option::kCycleNRules) == 0);
    if (keepToZip) listOne_ = noPrior_ = false;
  }
  // A restart searches only over the input ZIP and overrules everything planned above, even a
  // first_ that was cleared. Clearing noPrior_ here also keeps listThree_ off.
  if (bf.restart != 0) {
    first_ = true;
    plain_ = plain_ || lookupOptions.Get(Option::kProfileNineRules) != 0;
    moved_ = listOne_ = secondList_ = noPrior_ = false;
    zipStatus_ = lookupOptions.Get(Option::kProfileNineRules) != 0;
  }
  listThree_ = noPrior_ && engine_.listThreeOff == 0;
  ws_.chosen.Reset();
  ws_.overrideFlag = 0;
  searched_.clear();
}

// Resolving comes first, then the ZIPs already searched are taken out. False means no live pair is
// left and the pass is to run no entry.
bool StreetAnalysisStep::ChooseListPass(ZipIndexList& list) {
  list.Resolve(LoadedDirectory());
  engine_.ExcludeSearchedZips(list, searched_);
  passList_ = &list;
  return list.HasLivePair();
}

// Takes the first raised flag in a fixed order: plain, input ZIP, second list, moved-to ZIP, first
// list, third list. Each flag is lowered when taken and not raised again during the step, which is
// what makes Run's loop end.
bool StreetAnalysisStep::ChoosePass() {
  BFBUF& bf = engine_.Bfbuf();
  ws_.passMode = StreetMatchWorkspace::kPassModeNone;
  // The second list's pass sets the state to 1; the next call moves it to 2, so 1 holds only while
  // that pass runs.
  if (ws_.listPassState == 1) ws_.listPassState = 2;
  ws_.zipListFlag = 0;
  passList_ = nullptr;
  plainPass_ = inputZipPass_ = false;
  bool runs = true;
  const StreetNameCandidate& h = ws_.chosen;
  // A chosen entry is weak when there is no record, when stateFlagC is set, or when its grade is
  // not 18 and the second score leads by 20 or more. Scores of 70 and 90 count as weak, 75 and 90
  // do not. A choice that is not weak leaves the third list unsearched and ends the passes.
  const bool weakChoice = !ws_.HasChosenRecord() || h.stateFlagC != 0 ||
                          (h.record.grade != kAnalysisExactLevel && h.hitSecondScore - h.hitScore >= kAnalysisScoreGap);
  if (plain_) {
    ws_.passMode = kAnalysisModeInputZip;
    plain_ = false;
    plainPass_ = true;
  } else if (first_) {
    ws_.passMode = kAnalysisModeInputZip;
    first_ = false;
    inputZipPass_ = true;
    // The input ZIP pass starts with full limits, whatever the plain pass before it used up.
    ws_.stepSearches = ws_.lineSearches = 0;
    bf.alternate_zip_code = -1;
    // Remembered so that ChooseListPass can leave this ZIP out of the first and third lists.
    searched_.push_back(bf.match.zip);
  } else if (secondList_) {
    ws_.passMode = kAnalysisModeSecondList;
    secondList_ = false;
    ws_.listPassState = 1;
    passList_ = &bf.zip_list_b;
    bf.zip_list_b.Resolve(LoadedDirectory());
  } else if (moved_) {
    ws_.passMode = kAnalysisModeMoved;
    // zipMoved_ is looked up only when the input ZIP was usable; it then affects the evaluation
    // and acceptance of this and later passes.
    if (zipStatus_) zipMoved_ = DirectoryLookups::FindZipMove(ws_.movedToZip);
    moved_ = false;
    bf.match.zip = ws_.movedToZip;
    bf.kind_flag_a = 1;
  } else if (listOne_) {
    ws_.passMode = kAnalysisModeFirstList;
    ws_.zipListFlag = zipStatus_ ? 1 : 0;
    listOne_ = false;
    runs = ChooseListPass(bf.zip_list_a);
  } else if (listThree_ && weakChoice) {
    // The pass runs once: an empty third list ends it as well.
    ws_.passMode = kAnalysisModeThirdList;
    ws_.zipListFlag = zipStatus_ ? 1 : 0;
    listThree_ = false;
    ZipIndexList& third = engine_.BuildStreetZipList();
    runs = third.ResolvedCount() > 0 && ChooseListPass(third);
  } else {
    return false;
  }
  // The first entry's result has to be read before StartPassEntries clears the entries' matches.
  // It is kept only while no record has been chosen.
  if (ws_.zipListFlag == 1 && !ws_.HasChosenRecord()) bf.list_result = ws_.entries[0].entryResult;
  StartPassEntries();
  passEmpty_ = !runs;
  return true;
}

// Clears what the last pass found but keeps the entries themselves; ws_.chosen is untouched, so an
// earlier pass's choice stands until a better one replaces it.
void StreetAnalysisStep::StartPassEntries() {
  ws_.filledEntries = 0;
  ws_.furtherField = 0;
  for (int i = 0; i < ws_.entryCount; ++i) ws_.entries[static_cast<std::size_t>(i)].ClearMatch(false);
}

// A timeoutCheck callback, when set, decides alone and timeExpired is not read. Its expiry throws,
// while an expired flag returns true and RunEntry ends the step with answer 2. Both write code 120
// first.
bool StreetAnalysisStep::TimedOut() {
  if (engine_.lookupContext.timeoutCheck != nullptr) {
    if (engine_.lookupContext.timeoutCheck() == 0) return false;
    engine_.Bfbuf().result_code = kStreetTimedOut;
    throw MailProcessingTimeoutException(0, 0);
  }
  if (engine_.lookupContext.timeExpired == 0) return false;
  engine_.Bfbuf().result_code = kStreetTimedOut;
  return true;
}

// Searches the name, scores the matches, then evaluates them into a_ and b_. Every outcome also
// goes into ws_.stepResult, which WithoutCandidates reads later.
std::int32_t StreetAnalysisStep::SearchAndEvaluate(int i) {
  engine_.StartTiming("search_for_street_name");
  std::int32_t result = engine_.search_for_street_name(i, passList_, true, 0, plainPass_);
  engine_.StopTiming("search_for_street_name");
  ws_.stepResult = result;
  if (result != 0) return result;
  summaryA_.Reset();
  summaryB_.Reset();
  StreetNameCandidate& e = ws_.entries[static_cast<std::size_t>(i)];
  const std::int32_t matches = ws_.nameSearch.ScoreAndOrder(true);
  // 128 matches are still evaluated, 129 give 106, and none give 103.
  if (matches <= 0 || matches > kAnalysisMostMatches) {
    // With nothing to evaluate, both results must read as empty. The flag saves resetting them
    // again for each further entry that fails in a row.
    if (!resultsFresh_) {
      a_.Reset();
      b_.Reset();
      resultsFresh_ = true;
    }
    result = matches <= 0 ? kStreetNotFound : kStreetTooManyMatches;
    e.entryResult = result;
    return ws_.stepResult = result;
  }
  // accepted_ and acceptedLength_ come from EndPass, so evaluation in later passes knows what an
  // input ZIP pass already accepted.
  result = engine_.process_street_name_matches(i, accepted_ ? 1 : 0, zipMoved_ ? 1 : 0, acceptedLength_, summaryA_,
                                               summaryB_, input_, best_.record2.grade);
  ws_.stepResult = result;
  TakeSearchResultOfSummary(a_, summaryA_);
  TakeSearchResultOfSummary(b_, summaryB_);
  resultsFresh_ = false;
  // The processed candidates noted in the entry's chosen list are its
  // candidate ZIPs.
  const int processed = std::clamp<int>(std::min<int>(ws_.processedCount, static_cast<int>(e.chosenList.size())), 0,
                                        StreetMatchWorkspace::kZipCandidates);
  if (processed > ws_.zipCandidateCount) {
    std::copy_n(e.chosenList.begin(), processed, e.zipIndexes.begin());
    ws_.zipCandidateCount = processed;
  }
  return result;
}

// Works only in the input ZIP pass, which set alternate_zip_code to -1 at its start. Both 104 and
// 123 are noted as 104, provided the last record has the input's ZIP or its top flag bit is set.
void StreetAnalysisStep::NoteOtherZip(std::int32_t result) {
  const LookupResult* r = engine_.lookupContext.currentResult;
  if (!inputZipPass_ || r == nullptr) return;
  const auto& text = r->inputZip;
  if (strnlen(text.data(), text.size()) < kAnalysisZipDigits) return;
  // The sixth byte stays zero and ends the text for strtol; input of "902101234" gives 90210.
  char digits[kAnalysisZipDigits + 1] = {};
  std::memcpy(digits, text.data(), kAnalysisZipDigits);
  const std::int32_t zip = static_cast<std::int32_t>(std::strtol(digits, nullptr, 10));
  const StreetRecordCandidate& last = ws_.scratchRecord;
  if ((result == kStreetOtherZip || result == kStreetOtherZipListed) &&
      (zip == last.zip || (last.flags[0] & kAnalysisTopBit) != 0)) {
    engine_.Bfbuf().alternate_zip_code = kStreetOtherZip;
  }
}

ResultChainContext StreetAnalysisStep::ChainContext() const {
  const AFBUF& af = engine_.Afbuf();
  ResultChainContext c;
  c.inputZip = InputZip();
  c.zipText = af.fiveDigitZip;
  c.lastLineZip = af.zip_present != 0;
  c.movedToZip = ws_.movedToZip;
  c.zipList = ws_.zipListFlag != 0;
  c.entryCandidates = ws_.zipCandidateCount;
  c.bestTakenFromA = aTaken_;
  c.strict = engine_.strictByte != 0;
  return c;
}

// A rejection zeroes the candidate count, which sends RunEntry to WithoutCandidates. A replacement
// moves best_ and bestEntry_ together, since bestEntry_ must name the entry that best_ came from.
void StreetAnalysisStep::CompareWithBest(int i, const StreetSearchResult& current) {
  switch (CompareStreetResults(current, best_, ChainContext())) {
    case ResultVerdict::kReject:
      ws_.zipCandidateCount = 0;
      break;
    case ResultVerdict::kReplace:
      best_ = current;
      bestEntry_ = i;
      break;
    case ResultVerdict::kKeep:
      break;
  }
}

// Clears the per-entry state, searches, compares, and then branches on whether candidate ZIPs are
// left. A return without a value passes on to the next entry.
std::optional<int> StreetAnalysisStep::RunEntry(int i) {
  StreetNameCandidate& e = ws_.entries[static_cast<std::size_t>(i)];
  ws_.currentEntry = i;
  ws_.zipCandidateCount = 0;
  ws_.entryWord = 0;
  ws_.entryBytes = {};
  aTaken_ = false;
  StreetSpanState& span = ws_.spanState;
  // Turns the designator span off when it belongs to this word group and begins where this entry's
  // name begins.
  if (span.group == ws_.wordGroup && span.designatorStart == e.start) span.designatorActive = 0;
  if (TimedOut()) return 2;
  if (engine_.lookupContext.currentResult != nullptr)
    engine_.lookupContext.currentResult->plainPass = plainPass_ ? 1 : 0;
  if (plainPass_ && SkipsInPlainPass(e, engine_.TextTable())) return std::nullopt;
  const std::int32_t result = SearchAndEvaluate(i);
  if (result >= 0) NoteOtherZip(result);
  // Nothing below changes a_ or b_: the entry's result is read in place.
  const StreetSearchResult* current = &a_;
  if (result == 0) {
    // When a_ beats the best outright it becomes the best, and b_ is what gets compared with it.
    // With best 80, a_ 90 and b_ 85, best_ becomes 90 and current is b_. An equal score does not
    // count as a win and leaves the comparison to CompareStreetResults.
    if (a_.score > best_.score) {
      best_ = a_;
      bestEntry_ = i;
      aTaken_ = true;
      current = &b_;
    }
  }
  if (result < 0) {
    // -11 drops only this entry; other negative results end the whole step with answer 2, for
    // example -2 with code 116.
    if (result == kAnalysisSearchSkip) return std::nullopt;
    return Stop(StreetErrorCode(result), 2);
  }
  CompareWithBest(i, *current);
  if (ws_.zipCandidateCount > 0) return TakeCandidates(i, *current);
  return WithoutCandidates(i);
}

int StreetAnalysisStep::StoreNow(int i) {
  ws_.chosen = ws_.entries[static_cast<std::size_t>(i)];
  // Both numbers are one-based. With bestEntry_ 2 and i 3 they become 3 and 4; with no best entry
  // yet, both name i.
  ws_.firstRankedCandidate = (bestEntry_ >= 0 ? bestEntry_ : i) + 1;
  ws_.storedCandidate = i + 1;
  return engine_.StoreStreetResult(ws_.chosen);
}

std::optional<int> StreetAnalysisStep::TakeCandidates(int i, const StreetSearchResult& current) {
  std::int32_t addOn = 0, zip = 0, score = 0, slot = 0;
  bool unique = false;
  // Copied because DropBesideSecondary may zero the workspace's count, while the decisions below
  // go by the number before that.
  const std::int32_t count = ws_.zipCandidateCount;
  chosen_ = engine_.ChooseZipCandidate(i, addOn, zip, score, slot, unique);
  // Read before this entry can raise several_, so only lists or earlier entries with several
  // candidates hold back the immediate store.
  const bool takeNow = unique && !several_;
  if (slot >= 0 && slot < StreetMatchWorkspace::kZipCandidates) ws_.TakeZipCandidate(score, slot, i);
  anyCandidates_ = true;
  DropBesideSecondary(i);
  // Set after DropBesideSecondary, which branches on the old value. listThree_ was fixed in
  // PlanPasses, so this does not plan another pass.
  noPrior_ = true;
  if (takeNow) return StoreNow(i);
  if (count > 1) several_ = true;
  LookupResult* r = engine_.lookupContext.currentResult;
  if (r != nullptr && count > 1) r->footnoteConditions.multiCandidateFlagA = 1;
  if (count == 1 || chosen_) return AcceptOrWeigh(i, current);
  if (r != nullptr) r->footnoteConditions.multiCandidateFlagC = 1;
  return Undecided(i);
}

// Concerns an entry other than the first that starts where the secondary part starts and whose
// word opens its group. It withdraws the entry's candidates by zeroing the count.
void StreetAnalysisStep::DropBesideSecondary(int i) {
  const AFBUF& af = engine_.Afbuf();
  if (i == 0 || af.secondary_present == 0) return;
  const StreetNameCandidate& e = ws_.entries[static_cast<std::size_t>(i)];
  if (e.word == nullptr || e.start != af.secondaryPosition || e.word->index != 0) return;
  const InputTextTable& t = engine_.TextTable();
  const int g = t.WordAt(e.word->first);
  const WordGroup* group = g >= 0 && g < t.groupCount ? t.WordGroup(g) : nullptr;
  if (group == nullptr) return;
  // Until some entry has had candidates, or the plan set noPrior_, only the ZIP and the lengths
  // decide: the candidates go if the ZIP differs from the input's and the secondary part is at
  // least as long as the name.
  if (!noPrior_) {
    if (e.zip != InputZip() && af.secondaryLength >= e.matchedLength) {
      ws_.zipCandidateCount = 0;
    }
    return;
  }
  // Skips one position after the name: a start of 4 and a length of 6 give 11, the name covering 4
  // to 9.
  const int p = e.start + e.matchedLength + 1;
  const WordAlternative* w = p >= 0 && p < t.positionCount ? t.AlternativeAt(p) : nullptr;
  const WordAlternative* afterW = w != nullptr ? AnalysisWordAt(*group, w->index + 1) : nullptr;
  if (afterW != nullptr && t.MatchWordBackwards(afterW->first, "CALLE", true, 0) &&
      w->length + e.matchedLength + 1 < group->charCount) {
    ws_.zipCandidateCount = 0;
    return;
  }
  const WordAlternative* after = AnalysisWordAt(*group, e.word->index + 1);
  const StreetNameCandidate& previous = ws_.entries[static_cast<std::size_t>(i - 1)];
  if (after != nullptr && after->length == 1 && previous.start != e.start) ws_.zipCandidateCount = 0;
}

std::optional<int> StreetAnalysisStep::AcceptOrWeigh(int i, const StreetSearchResult& current) {
  const AFBUF& af = engine_.Afbuf();
  StreetNameCandidate& e = ws_.entries[static_cast<std::size_t>(i)];
  if (ws_.AcceptEntry(zipMoved_, i, engine_.Lexicon(), af)) {
    const std::int32_t zipText = af.fiveDigitZip;
    // After a replacement best_ is a copy of current, so this cannot hold then and the identity
    // test has to decide. While the moved pass is still waiting, that test also requires the
    // input's five-digit ZIP.
    const bool stronger = current.score > best_.score && current.matchedLength > best_.matchedLength;
    const bool sameRecord = current.record1.SameIdentity(best_.record1) && (!moved_ || current.record1.zip == zipText);
    if (stronger || sameRecord) return StoreNow(i);
    return std::nullopt;
  }
  const StreetNameCandidate* bestEntry =
      bestEntry_ >= 0 && bestEntry_ < ws_.entryCount ? &ws_.entries[static_cast<std::size_t>(bestEntry_)] : nullptr;
  // The best is an exact match and this entry is both lower in score and shorter, so the step ends
  // without trying the remaining entries.
  if (current.score < best_.score && current.matchedLength < best_.matchedLength &&
      best_.record2.grade == kAnalysisExactLevel && current.record2.grade < kAnalysisExactLevel &&
      best_.record1.grade == 0 && bestEntry != nullptr && bestEntry->matchFlags == 0) {
    return 1;
  }
  // On a complete tie, DPV confirmation decides, and the confirmed entry becomes the chosen one.
  // The plain comparisons stand first so that DPV is asked only when all else is equal.
  if (bestEntry != nullptr && current.score == best_.score && current.matchedLength == best_.matchedLength &&
      current.record2.grade == best_.record2.grade && current.candidateFlags != 0 &&
      current.candidateFlags == best_.candidateFlags && !engine_.EntryConfirmedByDpv(*bestEntry) &&
      engine_.EntryConfirmedByDpv(e)) {
    ws_.chosen = e;
  }
  return std::nullopt;
}

std::optional<int> StreetAnalysisStep::Undecided(int i) {
  StreetNameCandidate& e = ws_.entries[static_cast<std::size_t>(i)];
  // The code is noted on the entry even when the step goes on, so it can still be reported at the
  // end.
  e.entryResult = kStreetUndecided;
  if (!UndecidedResultQualifies(b_, ws_.passMode)) return std::nullopt;
  if (engine_.Afbuf().secondary_present == 0) {
    if (b_.firstScore != b_.secondScore ||
        !NameWordsEndStep(e, engine_.TextTable(), engine_.FormatAnalysis(), engine_.Lexicon())) {
      return std::nullopt;
    }
    return Stop(kStreetUndecided, 1);
  }
  // With a secondary part present, the lengths decide. An a_ of 4 against a best of 3 ends the
  // step; 6 against 9 does not, because the best is longer.
  if (i > 0 && (a_.matchedLength >= kAnalysisLongName || best_.matchedLength <= kAnalysisShortBest) &&
      best_.matchedLength <= a_.matchedLength) {
    return 1;
  }
  return std::nullopt;
}

std::optional<int> StreetAnalysisStep::WithoutCandidates(int i) {
  StreetNameCandidate& e = ws_.entries[static_cast<std::size_t>(i)];
  const AFBUF& af = engine_.Afbuf();
  switch (ws_.stepResult) {
    case 0:
      // The search itself succeeded but no candidate ZIP is left: 108 when the workspace still
      // counts candidates, 109 when it counts none.
      ws_.stepResult = e.entryResult = ws_.candidateCount > 0 ? kStreetCandidatesLost : kStreetNoCandidateZip;
      return std::nullopt;
    case kStreetUndecided:
      return Stop(kStreetUndecided, 1);
    case kStreetKeptCode: {
      // Written even if the step then goes on to the next entry; a later stop overwrites it.
      engine_.Bfbuf().result_code = kStreetKeptCode;
      if (engine_.lookupContext.currentResult != nullptr && e.start == af.secondaryPosition)
        engine_.lookupContext.currentResult->secondaryKept = 0;
      const BinaryMatchWorkspace& binary = engine_.BinaryWorkspace();
      if (binary.ChosenCandidate().grade != kAnalysisExactLevel) return std::nullopt;
      if (binary.level18Settled != 0) return 1;
      // A length of 4 against a best of 8 is short against long, and the search goes on even with
      // a secondary part present.
      const bool shortAgainstLong = a_.matchedLength < kAnalysisLongName && best_.matchedLength > kAnalysisShortBest;
      if (af.secondary_present != 0 && !shortAgainstLong) return 1;
      return std::nullopt;
    }
    default:
      e.entryResult = ws_.stepResult;
      return std::nullopt;
  }
}

void StreetAnalysisStep::EndPass() {
  if (ws_.filledEntries <= 0) return;
  // In the third list's pass, candidates left by the last entry keep the earlier choice unchanged
  // unless HasClassOne holds.
  if (ws_.passMode == kAnalysisModeThirdList && ws_.zipCandidateCount > 0 && !engine_.Afbuf().HasClassOne()) return;
  std::int32_t index = -1;
  if (!ws_.ChooseBestEntry(index, engine_.Afbuf(), engine_.Lexicon())) return;
  ws_.firstRankedCandidate = index + 1;
  // Only a choice accepted in mode 0, the plain or the input ZIP pass, goes on to affect later
  // passes.
  if (!ws_.AcceptChosenEntry(index, engine_) || ws_.passMode != kAnalysisModeInputZip) return;
  const StreetNameCandidate& e = ws_.entries[static_cast<std::size_t>(index)];
  accepted_ = true;
  acceptedLength_ = e.matchedLength;
  const StreetNameCandidate& h = ws_.chosen;
  const int level = h.record.grade;
  const bool rangeConfirmed = std::any_of(h.record.rangeConfirmed.begin(), h.record.rangeConfirmed.end(),
                                          [](std::uint8_t b) { return b != 0; });
  const bool scoresAgree = h.hitScore == h.hitSecondScore ||
                           (std::abs(h.hitScore - h.hitSecondScore) == 1 && h.stateFlagB != 0);
  bool v = listOne_;
  if (level >= kAnalysisFullLevel && level < kAnalysisExactLevel && rangeConfirmed && scoresAgree &&
      h.entryResult == 0) {
    v = engine_.EntryConfirmedByDpv(h) ? false : listOne_;
  }
  // With equal scores, a level of 12 or more cancels the first list's pass; a lower level leaves
  // it as planned.
  if (h.hitScore == h.hitSecondScore) listOne_ = level < kAnalysisFullLevel ? v : false;
}

int StreetAnalysisStep::EndStep() {
  BFBUF& bf = engine_.Bfbuf();
  StreetNameCandidate& h = ws_.chosen;
  if (ws_.HasChosenRecord()) {
    // A chosen record that still needs confirmation is not stored; it ends the step with 127
    // instead.
    if (h.record.needsConfirmation == 0) return engine_.StoreStreetResult(h);
    h.entryResult = kStreetNeedsConfirmation;
  }
  ws_.resultZip = bf.match.zip;
  ws_.resultAddOn = 0;
  if (h.entryResult != 0) return Stop(h.entryResult, 1);
  // Without a code on the chosen entry, 114 tells that candidates were seen but none was stored;
  // otherwise the first entry's own result is reported.
  return Stop(anyCandidates_ ? kStreetNoneStored : ws_.entries[0].entryResult, 1);
}

// A new step for each call gives the planning flags and best_ their defaults, which PlanPasses
// depends on.
int ZIP5::street_analysis(int start) { return StreetAnalysisStep(*this).Run(start); }
