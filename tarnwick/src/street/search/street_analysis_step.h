#pragma once
// The street step of one street line: it collects the line's street-name
// entries, plans its search passes (plain, input ZIP Code, moved-to ZIP
// Code, the three ZIP lists), searches and evaluates every entry of a pass,
// chooses a candidate ZIP per entry, keeps the best entry, and stores an
// entry as the lookup's street result at once or when the passes end.
// Everything it allocates is a member, released on every way out,
// the time-out exception included.

#include <cstdint>
#include <list>
#include <optional>

#include "street/binary/street_search_input.h"
#include "street/candidates/street_match_records.h"
#include "street/search/street_result_chain.h"

class FormatAnalyzer;
class InputTextTable;
class ZIP5;
class ZipIndexList;
struct LexiconEntryList;
struct StreetMatchWorkspace;

// The step's own result codes.
inline constexpr std::int32_t kStreetUnlistedError = 100;
inline constexpr std::int32_t kStreetNoCandidate = 102;
inline constexpr std::int32_t kStreetNotFound = 103;
inline constexpr std::int32_t kStreetOtherZip = 104;
inline constexpr std::int32_t kStreetUndecided = 105;
inline constexpr std::int32_t kStreetTooManyMatches = 106;
inline constexpr std::int32_t kStreetCandidatesLost = 108;
inline constexpr std::int32_t kStreetNoCandidateZip = 109;
inline constexpr std::int32_t kStreetNoneStored = 114;
inline constexpr std::int32_t kStreetTimedOut = 120;
inline constexpr std::int32_t kStreetOtherZipListed = 123;
inline constexpr std::int32_t kStreetKeptCode = 124;
inline constexpr std::int32_t kStreetNeedsConfirmation = 127;

// The step's code for a negative search or evaluation result (-2 to -8;
// any other gives 100).
std::int32_t StreetErrorCode(std::int32_t result);

// The match processing's summary read as a search result: every field of r
// written as a fresh result would hold it.
void TakeSearchResultOfSummary(StreetSearchResult& r, const StreetMatchSummary& summary);

// In the plain pass an entry is not searched when its word is of three
// positions or fewer and of a kind other than 0, unless the word before it
// reads EXT.
bool SkipsInPlainPass(const StreetNameCandidate& e, const InputTextTable& table);

// An entry of several candidate ZIPs, none chosen, may end the step with
// 105 when its B result is an exact match of more than one position found
// in a pass over the input's ZIP Code (mode 0) ...
bool UndecidedResultQualifies(const StreetSearchResult& b, int passMode);
// ... and the words before its street name end it: the name is the line's
// first word; only a name word (not one of value 30) or a suffix word
// stands before it; or the word before is a designator or unit word or
// begins at a class-11 position.
bool NameWordsEndStep(const StreetNameCandidate& e, const InputTextTable& table, const FormatAnalyzer& analyzer,
                      const LexiconEntryList& lexicon);

class StreetAnalysisStep {
 public:
  explicit StreetAnalysisStep(ZIP5& engine);
  StreetAnalysisStep(const StreetAnalysisStep&) = delete;
  StreetAnalysisStep& operator=(const StreetAnalysisStep&) = delete;

  // The step for the line at start; the answers of ZIP5::street_analysis.
  int Run(int start);

 private:
  // The preset street step of a lookup that carries one, its word group
  // that of the line's start: true when the preset street matched (the
  // preset then holds the outcome to store).
  bool RunPresetStreet(int start);
  // The line set-up and the entries; an answer when the step ends there.
  std::optional<int> BeginLine(int start);
  void PlanPasses();
  // The next pass (its mode in the workspace); false when the passes end.
  bool ChoosePass();
  bool ChooseListPass(ZipIndexList& list);
  void StartPassEntries();
  // One entry of the pass; an answer when the step ends with it.
  std::optional<int> RunEntry(int i);
  bool TimedOut();
  std::int32_t SearchAndEvaluate(int i);
  void NoteOtherZip(std::int32_t result);
  void CompareWithBest(int i, const StreetSearchResult& current);
  std::optional<int> TakeCandidates(int i, const StreetSearchResult& current);
  void DropBesideSecondary(int i);
  std::optional<int> AcceptOrWeigh(int i, const StreetSearchResult& current);
  std::optional<int> Undecided(int i);
  std::optional<int> WithoutCandidates(int i);
  void EndPass();
  int EndStep();
  int StoreNow(int i);
  int Stop(std::int32_t code, int answer);
  ResultChainContext ChainContext() const;
  std::int32_t InputZip() const;

  ZIP5& engine_;
  StreetMatchWorkspace& ws_;
  StreetSearchResult a_;
  StreetSearchResult b_;
  // a_ and b_ hold fresh results: no entry's summary was taken into them
  // since they were made or last reset.
  bool resultsFresh_ = true;
  StreetSearchResult best_;
  std::int32_t bestEntry_ = -1;
  bool aTaken_ = false;
  StreetMatchSummary summaryA_;
  StreetMatchSummary summaryB_;
  StreetSearchInput input_;
  std::list<std::int32_t> searched_;
  ZipIndexList* passList_ = nullptr;
  bool plainPass_ = false;
  bool inputZipPass_ = false;
  // The pass's ZIP list was left empty by the searched ZIP Codes.
  bool passEmpty_ = false;
  bool anyCandidates_ = false;
  // The flags that plan the passes.
  bool plain_ = false;
  bool first_ = true;
  bool moved_ = false;
  bool secondList_ = false;
  bool listOne_ = false;
  bool listThree_ = false;
  bool zipStatus_ = false;
  bool zipMoved_ = false;
  bool several_ = false;
  bool noPrior_ = false;
  bool accepted_ = false;
  std::int32_t acceptedLength_ = 0;
  // Whether the entry under examination had its candidate ZIP chosen.
  bool chosen_ = false;
};
