#pragma once
// The last line of a lookup: the first control step, which decides the
// ZIP Code span, the state, the city and the ZIP Code of the input's last
// line, where the street part begins and the termination code when the
// lookup cannot go on. The stage keeps the names the state step searches;
// everything else it works on is handed to it.

#include <cstdint>
#include <functional>
#include <span>
#include <utility>
#include <vector>

#include "control/last_line_records.h"
#include "lookup/lookup_context.h"

class AFBUF;
class AmsDatabase;
struct CodeSpanList;
class BFBUF;
class DirectorySearchStep;
class InputTextTable;
struct DirectoryMatch;
struct HouseNumberCompletion;
struct QuickLastLine;
struct ZipCodeTriple;

// The completion of a number read with unreadable digits over the
// directory's hundred-block bitmaps (the city step completes the input's
// ZIP Code with it): 0, or -1 when the range cannot be read.
using NumberCompletion = std::function<int(HouseNumberCompletion& completion)>;

// The engine's parts the last-line stage reads and fills.
struct LastLineStageInputs {
  AmsDatabase& database;
  DirectorySearchStep& searchStep;
  InputTextTable& textTable;
  AFBUF& afbuf;
  BFBUF& bfbuf;
  LookupContext& lookup;
  NumberCompletion completeNumber;
};

class LastLineStage {
 public:
  explicit LastLineStage(LastLineStageInputs inputs) : in_(std::move(inputs)) {}

  // The names the state step searches: stateNames and specialNames, or the
  // open directory's blocks while they are empty; and the first state code
  // of a foreign region among those state names (firstForeignCode, or the
  // open directory's with its names).
  std::span<const std::uint8_t> StateNameBlock() const;
  std::span<const std::uint8_t> SpecialNameBlock() const;
  std::int32_t FirstForeignCode() const;

  // The decided last line, its ZIP Code spans and where the street part begins.
  // The input's ZIP Code spans of the forms 5, 9, 10, 12 and 13 into
  // zip_spans (at most five); zip_present tells whether any stand. Answers
  // their number, also written to count.
  int CollectZipSpans(int& count);
  // Where the street part begins for a last line at position p decided as
  // zip kind kind: the word before p's word on its line (kind 3 with more
  // than three words from it on), else the first position of p's word group
  // or of the next one; -1 when p lies in the last word group.
  int StreetStartFor(int p, int kind) const;

  // The result's city and state set again from the AFBUF's last-line city
  // (city and state record numbers).
  void RestoreCityFromLocators();

  // Where the analysis of the street part begins, stored in the AFBUF's
  // street_start and answered: for a position of the input, the first
  // position of its line (0 for a position the input does not have); for 0,
  // the street start beside the decided last line (StreetStartFor of its
  // city position and ZIP Code kind, -1 when none).
  std::int32_t SetAnalysisStart(std::int32_t position);

  // The first control step and its parts.
  // The first control step of a lookup: decides the last line's ZIP Code
  // span, state, city and ZIP Code, where the street part begins, and the
  // termination code. 0 the lookup goes on; 1 it ends (the termination
  // code says why); -1 it ends with code 23 after the city step failed.
  // lines is passed on to the city step.
  int a_control_processor(void* lines);
  // Notes whether the directory lists the ZIP Code: 2 a military ZIP Code,
  // else 0 (termination code 27 when the directory has no entry for it and
  // no code is set yet).
  int ClassifyZip(std::int32_t zip);
  // Termination code 24 and the military ZIP Code completed from the
  // readings, with its add-on and delivery point 99.
  void FinishMilitaryLastLine();
  // The ZIP Code's last two digits repaired from the one usable state
  // candidate's city: false when the readings leave no ZIP Code of one city.
  bool RepairZipWithCity();
  // A ZIP Code alone at the very end of the input, taken without a city.
  bool AcceptZipAlone(const CodeSpanList& spans);
  // The result's city and state names from the decided city.
  void SetResultCity();
  // The finishing of a decided last line (the control step's answer).
  int FinishLastLine();
  // The end of an undecided last line: the reject code as the termination
  // code, or with option kStreetMatchRules the ZIP Code from the span's digits alone.
  int FinishUndecidedLastLine(int spanPosition, int spanForm);
  // Takes the last line the fast reading found (option kCompactLists): the ZIP Code,
  // city and state into the AFBUF and the result, ZIP Code kind 3, the
  // street part after the last line; false when its ZIP Code is military.
  bool AcceptQuickLastLine(const QuickLastLine& quick);

  // The class of an input position, with the separators and punctuation
  // classes 6 and 9-13 answering 0; 0 outside the table.
  int PositionClassCode(int position) const;

  // The ZIP Code tokens, readings and foreign regions.
  // The ZIP Code digit readings, into the AFBUF. zipPosition is the
  // position of the ZIP Code's first printed character; answers the number
  // of readings of its last two digits, or below 0 (-1 when the span starts
  // too early, else the collector's failure).
  int ReadZipDigits(int zipPosition);
  // Packs the ZIP readings and writes the first five barcode characters.
  void PackZipReadings();
  void ReadAddonDigits(int position);
  void ReadDeliveryPointDigits(int position);
  // The one military ZIP Code that fits the first readings with at most one
  // unreadable digit, or 0. By default a ZIP Code qualifies when the
  // directory has an entry for it and marks it military.
  using ZipTest = std::function<bool(std::int32_t zip)>;
  std::int32_t CompleteMilitaryZip(const ZipTest& isMilitaryZip = {});
  // Takes the add-on of a single wholly readable add-on reading into the
  // result and the AFBUF, and tests the barcode's check digit.
  void AddonFromReadings(ZipCodeTriple& result);

  // The number tokens of the input that may be the ZIP Code, in the order
  // to try them: duplicates dropped, ZIP+4 groups joined, a delivery-point
  // group trimmed, those nearer the end of the input first. Fills zipTokens
  // (at most five), zipTokenCount and zip_present, writes the token count
  // to count, and answers 0. Throws MailProcessingTimeoutException when the
  // time-out check answers non-zero.
  int FindZipTokens(int& count);

  // The states the ZIP Code prefix readings stand for, at most 30, each with
  // the prefix that lists it (-1 when several do): their number, 0 when none
  // can be made (two unreadable prefix digits, one with more than two
  // readings, or more than 30 states), -1 with last_line_reject 5 when the
  // prefix table fails.
  int ZipPrefixStates(ZipPrefixState* out);
  // The foreign region's pseudo ZIP+4 into the result: ZIP Code 100 + its
  // ZIP part, its add-on, delivery point 0. Nothing when the region table
  // has no such region.
  void ApplyRegionCodes(std::int32_t code, std::int32_t firstForeignCode);

  // The city and the state.
  // City match scoring.
  // Compares the current match with the best: 1 current taken with full
  // ZIP Code agreement, 0, or -1 (more than nine alternatives, or two exact
  // matches of equal length in different states that nothing separates).
  // candidateIndex is the match's index within its search.
  int CompareCityMatch(CityMatchPair& pair, bool hasZip, int candidateIndex);
  // The current match becomes the best with the score, and the new and the
  // old best are the first two alternatives.
  void TakeCityAsBest(CityMatchPair& pair, std::int32_t score);
  bool SameCityShape(const CityMatchPair& pair, std::int32_t difference) const;
  // The text, first to last, can be read (unreadable counts) at the
  // positions one, two, three ... below high; its length must be length.
  bool ReadsWordBackwards(const char* text, int high, int length) const;
  // The fixed reading rules, over the decoded directory names.
  bool ReadsChicagoJunction(const CityMatch& match, const char* cityName) const;
  bool ReadsIllinoisEnding(const CityMatch& match, const char* stateName, bool hasZip) const;
  bool ReadsNewMexico(const CityMatch& match, const char* stateName, std::int32_t stateFlags,
                      const char* cityName, bool hasZip) const;

  // The state step for ZIP Code token t (a word group when the line has no
  // token): 0 state candidates found, 1 none, 2 a state code 0 to 2
  // followed by a special word, -1 failure (last_line_reject 3, 4, 5, 7 or
  // 11; 7 with the foreign region's pseudo ZIP+4 in the result).
  int FindStateCandidates(int t);
  // Fills the state candidates from one search's matches; 1 some stand, 0
  // none, 2 the special word, -1 failure. It may add to starts.
  int CollectStateCandidates(const DirectoryMatch* matches, int n, const ZipPrefixState* prefixStates,
                             int prefixCount, int start, int tokenPosition, int junk, int t, bool lastStart,
                             std::vector<int>& starts);

  // Rates a city's ZIP Codes against the ZIP Code readings (none when the
  // last line has no ZIP Code) by completing the ZIP Code over the city's
  // hundred blocks: fills the match's digit agreement and its ZIP Code
  // members; -1 when the city's ZIP Code range cannot be read.
  int RateCityZip(CityMatch& match);
  // Scores the city matches of one search for the state candidate and lets
  // the comparison decide: 2 a match with full ZIP Code agreement was taken,
  // 1 a match was accepted, 0 none, -1 failure (last_line_reject 11 or 15,
  // or unchanged when a rule gives up). start is the search's position; the
  // city and state names decode the directory names the reading rules need.
  // With candidateNames, candidate i's name is read from candidateNames[i]
  // in place of cityNames.
  int EvaluateCityMatches(const DirectoryMatch* matches, int n, const StateCandidate& state, CityMatchPair& pair,
                          int start, int zipWordGroup, std::span<const std::uint8_t> cityNames,
                          const std::span<const std::uint8_t>* candidateNames = nullptr);
  // The city of the line looked for among the cities the street-data index
  // files under the ZIP Code read (option kCompactLists): for each restricted state
  // candidate, each such city's names are searched from the first state
  // candidate's first city start, a match that ends its word group is
  // kept, and the kept matches are scored. True when a scoring accepted a
  // city (the pair's best then holds it).
  bool StreetIndexCities(CityMatchPair& pair, int zipWordGroup);

  // The city-state step over the state candidates: 1 a city was chosen and
  // stored, 0 none, 2 a three-letter special word, -1 failure
  // (last_line_reject 11, 13, 15 or 17, or unchanged).
  int city_processor(void* context);
  // The start positions of the city search for the state candidate (at
  // most four); their number.
  int CityStartPositions(int* out, const StateCandidate& state);
  // The alternative at the first state candidate's start ends its group.
  bool StateWordEndsGroup() const;

  // The state step for ZIP Code token index (a word group without tokens),
  // with the state area cleared first: 1 nothing found, 0 a state was found
  // (state_position and last_line_position at its word), 2 a military state
  // (a state code 0 to 2 before APO, FPO or DPO), negative on an error.
  int FindState(int index);
  // The state step's search for the line's city: the first state
  // candidate's city names searched from its first city start. Sets
  // city_search_hit (the search found cities), city_found (the best of them
  // reads at least 60 percent) and city_word_flag (the word searched mixes
  // letters and digits, and the best match has no key-left mark);
  // -1 with last_line_reject 4 when the search fails, else 0.
  int SearchLineCity();

  // The parts the stage was given, for the steps' helpers.
  AFBUF& Afbuf() const { return in_.afbuf; }
  BFBUF& Bfbuf() const { return in_.bfbuf; }
  AmsDatabase& Database() const { return in_.database; }
  DirectorySearchStep& SearchStep() const { return in_.searchStep; }
  InputTextTable& TextTable() const { return in_.textTable; }
  LookupResult* CurrentResult() const { return in_.lookup.currentResult; }

  // The state and region names and the three-letter special words the
  // state step searches, and the first state code that stands for a
  // foreign region among those names. Empty names stand for the open
  // directory's: its state names with their first foreign code, and its
  // indexed text 6.
  std::span<const std::uint8_t> stateNames;
  std::span<const std::uint8_t> specialNames;
  std::int32_t firstForeignCode = 0x7FFFFFFF;

 private:
  LastLineStageInputs in_;
};
