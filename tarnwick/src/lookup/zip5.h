#pragma once
// The lookup engine: one object holds every work area one address lookup
// needs. The interface layer builds one engine per entry of its pool when
// the library is opened; an engine serves one lookup at a time.
//
// Steps are timed by name through StartTiming and StopTiming. Timing is off
// unless switched on for the whole process; each engine then keeps a stack
// of at most 36 open step timers and a list of every timer it made.

#include <array>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "control/format_analyzer.h"
#include "control/last_line_records.h"
#include "control/line_designator_analyzer.h"
#include "control/line_form_record.h"
#include "control/line_split_record.h"
#include "database/access/directory_search_step.h"
#include "database/open/ams_database.h"
#include "lookup/afbuf.h"
#include "lookup/bfbuf.h"
#include "lookup/candidate_list.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_context.h"
#include "lookup/zip_code_triple.h"
#include "result/addons/dpv_detail_record.h"
#include "result/inquiry/address_record.h"
#include "result/standardization/standardization_inputs.h"
#include "street/assignment/firm_search_area.h"
#include "street/assignment/street_record_choice.h"
#include "street/assignment/street_record_detail.h"
#include "street/assignment/street_selection.h"
#include "street/assignment/zip4_assignment.h"
#include "street/binary/binary_match_workspace.h"
#include "street/binary/binary_walk_state.h"
#include "street/binary/street_candidate_pool.h"
#include "street/binary/street_record_candidate.h"
#include "street/candidates/street_candidate_matcher.h"
#include "street/candidates/street_match_workspace.h"
#include "street/ranges/range_entries.h"
#include "street/search/word_span_match_table.h"
#include "street/secondary/secondary_groups.h"
#include "support/stopwatch.h"

namespace vqm {
class LookupData;
}
namespace lacs {
class Lookup;
}
class LookupResult;
struct DetailRecord;
class AddressComponentBuilder;
struct HouseNumberCompletion;
struct StreetEvaluation;
struct StreetEvaluationInput;
struct StreetSearchInput;
struct ZipCandidate;
struct StreetNameCandidate;
struct NumberReading;
struct DecodedStreetRecord;
struct ZipCandidate;
class InputLines;
class TextRangeStage;
class SecondaryStage;
class LastLineStage;
class LineKindStage;
class Zip4AssignmentStage;
class StreetLineWordTests;
class DirectoryNameComparison;
class StreetNameWordReadings;
class ExtraneousTextStage;
class ResultFinishingStage;
class ResultAddonsStage;
class OcrDetailRecordStage;

// The upper bounds of the street analysis's two search counters.
struct StreetAnalysisLimits {
  std::int32_t first = 9;
  std::int32_t second = 9;
};

// The three input-candidate hints fed to the input lines at the start of
// each pass; present only when option kExtendedSearch is set.
struct OptionFourRecord {
  std::array<std::int32_t, 3> values{};
};

// Letters a reading device takes for digits, for the street-number matching:
// S 5, I 1, l 1, O 0, B 8, Z 2, D 0. Built once, read only afterwards.
const std::map<char, char>& OcrSubstitutionMap();

// Notes the grid letter of the code: N or S sets the first two flags, E or
// W the last two; other codes change nothing.
void NoteGridLetter(int code, int& nsTaken, int& nsSeen, int& ewTaken, int& ewSeen);

struct SecondaryOutputRecord;
enum class MatchVerdict;
struct StreetNameEvaluation;
struct StreetNameEvidence;
struct StreetMatchOutcome;
class SecondaryTextCollector;
struct StreetMatchDetail;
class StreetNameMatchEntry;
enum class CandidateScreen;
struct AcceptedCandidateRun;
enum class RecordTypeVerdict;
enum class RecordInputsEnd;

// Whether a DPV confirmation indicator confirms: 'Y', 'D' and 'S' do.
bool DpvAnswerConfirms(char indicator);

class ZIP5 {
 public:
  // Lookup: the engine object, its work areas, step timing and inline helpers (lookup/).
  ZIP5();
  virtual ~ZIP5();
  ZIP5(const ZIP5&) = delete;
  ZIP5& operator=(const ZIP5&) = delete;

  // The address processing of one lookup (the value is not read): the
  // input scanned, the first control step, the nine-digit ZIP Code path,
  // the format analysis, the Puerto Rico urbanization, the second control
  // step and the directory facts of the assigned ZIP Code. False when it
  // returned at once: no lines, or lines the scan refused.
  virtual bool ProcessAddress(vqm::LookupData* data, std::int32_t ignored);
  // Opens the timer of the named step (nothing while timing is off or 36
  // timers are open).
  virtual void StartTiming(const char* name);
  // Stops the innermost open step timer; the name is not used.
  virtual void StopTiming(const char* name);

  // The result's one-letter record type from the kind of the best match:
  // kind 0 'H' with a unit text, else 'S'; kind 2 'P'; kind 3 'R'; any other
  // kind leaves it.
  void SetRecordTypeFromKind(char& recordType, bool hasUnitText) const;

  const StreetAnalysisLimits& Limits() const { return limits_; }

  InputTextTable& TextTable() { return *textTable_; }
  AFBUF& Afbuf() { return *afbuf_; }
  BFBUF& Bfbuf() { return *bfbuf_; }
  BinaryMatchWorkspace& BinaryWorkspace() { return *binaryWorkspace_; }
  BinaryWalkState& BinaryWalk() { return *binaryWalk_; }
  StreetCandidatePool& CandidatePool() { return *candidatePool_; }
  CandidateList& Candidates() { return *candidateList_; }
  AmsDatabase& Database() { return *database_; }
  DirectorySearchStep& SearchStep() { return *searchStep_; }
  OptionFourRecord* OptionFour() { return optionFour_.get(); }
  std::list<StreetRecordDetail>& StreetRecords() { return streetRecords_; }
  FormatAnalyzer& FormatAnalysis() { return *formatAnalyzer_; }
  // Learns the word data every interface shares over the loaded directory:
  // the PO Box markers and the common-word ids. The open calls it once, so
  // that no inquiry pays for it; whatever is learned already is kept.
  void LearnSharedWordData();
  // The format analyzer's lexicon entries of the current lookup.
  LexiconEntryList& Lexicon() { return *lexicon_; }
  // The same, null before the format analysis set it.
  const LexiconEntryList* LexiconList() const { return lexicon_; }
  LineDesignatorAnalyzer& LineDesignators() { return *lineDesignators_; }
  StreetCandidateMatcher& CandidateMatcher() { return *candidateMatcher_; }
  // The matching of house numbers against the text ranges of type-2 street
  // records.
  TextRangeStage& TextRanges() { return *textRanges_; }
  // The secondary numbers and units of the street matching.
  SecondaryStage& Secondary() { return *secondary_; }
  // For the route walk and the SuiteLink step: the secondary stage's
  // RecordSecondaryValues and AssignSuiteLinkSecondary.
  void RecordSecondaryValues(const std::uint8_t* low, const std::uint8_t* high, std::int32_t mode,
                             std::uint8_t passOrKind7, bool slash, const StreetChoice& reading);
  void AssignSuiteLinkSecondary(const SecondaryGroupList& groups, std::string& suiteNumber,
                                const std::string& suiteDesignator);
  StreetMatchWorkspace& StreetWorkspace() { return *streetWorkspace_; }
  // The work table of a span of several words searched piece by piece.
  WordSpanMatchTable& WordSpanTable() { return *wordSpanTable_; }

  // The builder that answers from the input's nine-digit ZIP Code.
  AddressComponentBuilder& ComponentBuilder() { return *componentBuilder_; }

  // The finishing stages: the extraneous text of the standardization, and,
  // for the street-start rules, its suffix-entry test.
  ExtraneousTextStage& ExtraneousText() { return *extraneousText_; }
  bool HasSuffixEntry(const WordAlternative& w, int mode) const;
  // The finishing of the result record, and, for the nine-digit path, its
  // firm-line check.
  ResultFinishingStage& ResultFinishing() { return *resultFinishing_; }
  bool IsFirmLineUsed() const;

  // The 30-character rule of the delivery line, on by default.
  void SetLineLengthSwitch(bool on) { standardizationInputs.lineLengthSwitch = on ? 1 : 0; }

  // The last line of the lookup (control/last_line/): the first control
  // step. ZIP5 forwards the calls of its callers outside the control
  // stages: the address processing's step and the restore of a repeated
  // pass, and the second control step's test of a ZIP Code.
  LastLineStage& LastLine() { return *lastLine_; }
  int a_control_processor(void* lines);
  void RestoreCityFromLocators();
  int ClassifyZip(std::int32_t zip);

  // The PO Box and route lines of the lookup (control/line_kind/). ZIP5
  // forwards the calls of its callers outside the stage: the kind searches
  // and the control kind's ZIP-block table.
  LineKindStage& LineKind() { return *lineKind_; }
  int MatchPoBox(int position);
  int MatchRuralRouteLine(int group);
  int MatchRuralRouteForZip(std::int32_t zip);
  int AddZipBlockKey(std::int32_t zip);
  int MergeZipBlocks(std::span<const std::uint8_t> list);

  // Lookup: the pipeline of one lookup and the address processing (lookup/).
  // The lookup pipeline. One whole lookup of data: the engine and the
  // result reset, the address processed (ProcessAddress directly for mode
  // 0, else through its virtual slot), the result finished, the LACSLink
  // and DPV steps, at most one second pass, the standardization (option
  // 17), the OCR detail record when one is given (requestType is the
  // inquiry's), the ratings, the statistics when report is set, and the
  // time stamp. A time-out ends the pass under way and the lookup goes on
  // after it; any other exception leaves the call. An early end (no input
  // lines under option kProfileNineRules, a lookup answered on the nine-digit path)
  // leaves the result without a time stamp. On every way out the PO Box
  // and rural-route blocks the lookup held are given back.
  void LookUpABL(vqm::LookupData* data, std::int32_t callerWord, std::int32_t sequence, std::int32_t requestType,
                 DetailRecord* detail, std::int32_t mode, bool report);
  // Records and clears dataErrorCode (and the process-wide error record).
  void RecordDataError(std::int32_t code);
  void ClearDataError();

  // Lookup: the input lines, their readings and the engine checks (lookup/).
  // Whether the leftmost word of the group reads as a unit word; false for
  // a group the input does not have.
  bool IsUnitWordAt(std::int32_t group) const;
  // Mode 1 decides the AFBUF's Puerto Rico flag from the state of its
  // last-line city (and keeps the analysis start); any mode answers the
  // flag and gives the open directory's Puerto Rico state number.
  bool DetectPuertoRico(std::int32_t mode, std::int32_t& stateNumber);
  // Puts back, in the zero-ended text of input line `line`, the special
  // characters the scan replaced there: the closing parenthesis under
  // option kBracketSubstitution, every kind under option kProfileNineRules. The text keeps its length.
  void RestoreSpecialCharacters(char* buffer, std::int32_t line) const;
  // Normalises the lines (upper case, single blanks); with option kExtendedSearch set,
  // each hint of the option-4 record that is not 0 selects the mode of one
  // input filter run over them: hyphens, slashes, look-alike characters
  // (the last within limit bytes a line).
  void ApplyOptionFourHints(InputLines& lines, int limit);

  // Whether DPV confirms the delivery point of the ZIP+4 with the primary
  // number, secondary number and unit designator code (flag bits ignored):
  // 'Y', 'D' and 'S' confirm. False without a query while option kDpv is off
  // or the DPV tables are not ready, and for a ZIP above 99999 or an add-on
  // outside 1-9999.
  bool DpvConfirms(std::int32_t zip, std::int32_t addOn, const std::string& primary, const std::string& secondary,
                   std::int32_t designatorCode);
  // The share of the DPV tables this interface's open holds, while a query
  // through it answers as one through a share opened now; null otherwise.
  dpv::Acquisition* CurrentDpvTables();

  // The readings of count character positions (at most nine) from start
  // upwards. Plain form: every combination, each a group of count
  // characters in reading order, the lowest position varying fastest; the
  // answer is their number. Packed form: the readings of every position,
  // several marked with the opening and closing flags, in reading order;
  // the answer is 0. Failures: -1 a position of punctuation or a blank
  // without skip, -2 out smaller than needed, -3 more than maxCombinations,
  // -4 more than nine positions, -5 six readings, -6 a code with both
  // flags, -7 past the table (a missing last position ends quietly).
  int EnumerateReadings(int start, int count, char* out, int size, int maxCombinations, bool skip, bool packed);
  // One bit per character position from start upwards (at most ten; more
  // answers 0), the highest position the most significant: 1 for a letter
  // (a mixed position counts by its first reading).
  std::uint32_t PositionClassPattern(int start, int count) const;

  // Lookup: the parsed input of a matched lookup (lookup/).
  // The parsed input of a matched lookup: what the parse found in the
  // caller's input, component by component, as plain texts in the current
  // result's parsed block (each cut to its field's width less one). Timed
  // "SetTheParsedInput"; the lookup data is passed on to the street-name
  // rule, which does not read it. The match itself is not changed; the
  // street-name rule may move the street-name, suffix and predirectional
  // spans and the street line, the secondary and unit rules clear the
  // marks they reject, and the primary-number rule may extend the matched
  // primary number by a letter.
  void SetTheParsedInput(vqm::LookupData* data);
  // The extraneous text into the parsed block: a text that is only "#",
  // "-", ")", "!", "?", "- " or "( )" becomes empty; unless wholeSegment is
  // set the text is cleaned (CleanExtraneousText); at most 63 characters
  // are kept.
  void StoreExtraneousText(std::string text, bool wholeSegment);
  // The component rules, each reading the current result.
  std::string ParsedStreetName(vqm::LookupData* data);
  std::string RebuildStreetName();
  std::string ParsedPrimaryNumber();
  std::string ParsedPrimaryNumberCopy();
  std::string PrimaryNumberFromWords();
  std::string PrimaryNumberFromLineEnd();
  std::string ParsedSecondaryNumber();
  std::string SecondaryNumberFromChoices();
  std::string ParsedUnitDesignator();
  std::string ParsedCity();
  std::string ParsedSuffix();
  std::string ParsedSuffixText();
  std::string FindSuffixAfterStreet();
  std::string ParsedPredirectional();
  std::string ParsedPredirectionalText(bool standardForm);
  std::string FindPredirectionalText();
  std::string ParsedPostdirectional();
  std::string ParsedPostdirectionalText();
  // The unit and level designator abbreviations of a code's low six bits;
  // empty when the table has none (a level text is at most 4 characters).
  static std::string UnitDesignatorText(int code);
  static std::string LevelDesignatorText(int code);
  // The word has a directional lexicon entry (code 1, not flagged 4), and
  // such a word whose text is a directional spelling.
  bool HasDirectionalEntry(const WordAlternative& w) const;
  bool IsSpelledDirectional(const WordAlternative& w) const;

  // Control: the checks of the decided last line and the street line that
  // the second control step makes, and the ZIP moves (control/).
  // The word lies inside a pair of the open and close characters (the same
  // character for quotes) on its line.
  bool IsInsideBrackets(const WordAlternative& word, char open, char close) const;
  // Words are printed before the city on its line.
  bool WordsBeforeCity();
  // The last line is doubtful enough to count as unconfirmed; a ZIP Code
  // decided alone that begins a later line is dropped (zip_present 0).
  bool LastLineIsDoubtful();
  // The state word is the ZIP Code's own word.
  bool StateWordIsZipWord();
  // The ZIP move of the directory's move index that holds the ZIP Code and
  // add-on, applied to the current result.
  void ApplyZipMove(std::int32_t zip, std::uint16_t addOn);

  // Control: the format analysis and the nine-digit path (control/).
  // One step of the format analysis with the special-route tests skipped:
  // 0 a line was analysed, 1 no line is left, 2 a search failed.
  int RunFormatAnalysisStep();
  // Leaves the nine-digit path for the full analysis: the result reset
  // keeping its names (alternate line cleared), standardization asked for,
  // the match's record type words, the binary match's pass and flags and
  // the street-match running values cleared, and the reset noted in the
  // result.
  void ResetForNineDigitPath();

  // Control: the military line (control/).
  // The military line's words: the value of the word's first unit entry
  // (class 6) among its first three, -1 without one or when it carries
  // flag 4 or 8; walking from the
  // workspace's start word up the line, where the unit name's search key
  // begins: the first position of the unit's number word (kind: the unit
  // value that chose it) or of the word printed before the box word
  // (found), else of the start word (kind 0); -1 when the line offers no
  // usable unit name.
  int Code6Value(const WordAlternative& word);
  int FindMilitaryBoxWord(StreetMatchWorkspace& ws, int& position, int& foundFlag, const WordAlternative*& found,
                          int& kind);
  // The military (APO/FPO/DPO) line from start: its unit name (from where
  // FindMilitaryBoxWord puts its key to the line's first printed word)
  // searched in the input ZIP Code's names list, then over the ZIP Codes of
  // the input's three-digit prefix, the exact matches walked with the box
  // number (the word printed after the box word) by the binary street
  // match, and the one that survives stored.
  // 0 when a result was stored; 2 otherwise, the BFBUF's return code
  // telling why (24 no single candidate, 101 a bad start; the step result
  // -9 without a binary-match workspace).
  int MilitaryLineStep(int start);
  // The directory search of the line's span from start over the input ZIP
  // Code (prefix false) or the ZIP Codes of its prefix (true): 0, -1, -6
  // (search limit), -10 (empty span), -11 (no street list resolved), -13
  // (the input ZIP Code has no names list).
  std::int8_t SearchMilitaryStreetNames(StreetMatchWorkspace& ws, int start, bool prefix);
  // The exact matches of the search as candidate ZIP slots, each walked by
  // the binary street match with the box number at boxPosition: 1 when
  // exactly one survived; 103 no match, 106 too many, 109 nothing filled,
  // 105, 124, or the binary match's negative codes otherwise.
  int BuildMilitaryCandidates(StreetMatchWorkspace& ws, int boxPosition, int foundFlag, const WordAlternative* found,
                              StreetNameMatchEntry& entry);
  // The match entry's number items from the word (with the word before it
  // when before is set): the digit readings of its positions, at most four.
  // Answers the number of items loaded.
  int LoadNumberAlternatives(StreetMatchWorkspace& ws, StreetNameMatchEntry& entry, const WordAlternative& word,
                             bool before);
  // The workspace's result into the BFBUF and the lookup result; 0.
  int StoreMilitaryResult();

  // Control: the Puerto Rico urbanization (control/).
  // The urbanization of a Puerto Rico address (the AFBUF's urbanization
  // words, code and flag, the result's urbanization name and line), and
  // the street start moved past it.
  void HandlePuertoRicoUrbanization();
  // Adds the line when a word has an urbanization entry; adds it again,
  // with the positions before a CALLE or '-' word and at the line's end,
  // when its first word has one.
  void CollectUrbanizationLine(int lineIndex, std::vector<int>& lines, int& beforeCallePosition,
                               int& lineEndPosition);
  bool IsUrbanizationCandidate(const std::vector<int>& lines, int group) const;
  void StoreUrbanization(int position, int length, std::int32_t entry, std::int32_t stateCode,
                         const std::string& name);
  // What carries over from line to line of the urbanization search.
  struct UrbanizationSearchState {
    int recordedScore = 0;
    int recordedQuality = 0;
    int bestScore = 0;
    int bestLength = 0;
  };
  enum class UrbanizationLineOutcome { kNextLine, kChosen, kEndStep };
  void SearchUrbanizationLines(const std::vector<int>& lines, int beforeCalle, int calleEnd,
                               std::span<const std::uint8_t> names, ZipIndexList& cityZips);
  UrbanizationLineOutcome EvaluateUrbanizationMatches(const ::WordGroup& g, int m, int found,
                                                      std::span<const std::uint8_t> names, ZipIndexList& cityZips,
                                                      UrbanizationSearchState& s);
  bool UrbanizationEndsStreetStart(const ::WordGroup& g, int m, int length) const;

  // Control: the second control step and the line formats (control/).
  // The second control step: the line formats of the delivery lines tried
  // kind by kind until one matches, then the finishing of the kind.
  void b_control_processor(vqm::LookupData* data);
  int CollectFormatCandidates(IntQuad* candidates, int skip);
  void OrderFormatCandidates(IntQuad* candidates, int* order, int count);
  // 0 finished, 1 skip the candidate, 2 stop the walk, 3 try kind.
  int FormatToControlKind(int format, int& kind, int& history, int line, int position);
  int LineHasClass4Word(int line);
  // A general-delivery (9999) or postmaster (9998) line: 0 matched, 1 not.
  int ProcessGeneralDelivery(int line);

  // The ZIP Code a general-delivery line of the last line's city goes to:
  // its general-delivery ZIP Code (the lower of two), or the one of the
  // city's ZIP Codes; 0 when none or several.
  std::int32_t ChooseGeneralDeliveryZip();
  // The work text of a format-15 line (the word after a class-19 word)
  // into the result, with that word's first position, length and index.
  void TakeWorkTextOfLine(int line);
  // Whether a street candidate's line above the first may be tried: 1
  // usable, 2 rejected, by the shape of its first word.
  int DecideLineMemo(int line);
  // The steps of the second control step; walk positions are indexes of
  // the walk order, kWalkFinished when a line finished the step.
  static constexpr int kWalkFinished = -2;
  void NoteSecondaryDesignators(int line);
  int WalkFormatCandidates(struct ControlWalk& walk);
  void FinishGeneralDeliveryLine(int format, int kind);
  int RetryWithInputTextZip(int kind, int line, int position, int& streetLine, int r);
  void FinishAfterWalk(struct ControlWalk& walk);
  void DecideAfterLeavingWalk(struct ControlWalk& walk, int i);
  bool LineHasRouteNumberWord(int line);

  // Control: the control kinds, their searches and finishing (control/).
  // The add-on and delivery point a match gives the result (options kInputAddOnRules
  // and kCycleNRules take an add-on printed on the input, option kKeepInputAddOn keeps a listed
  // one); line and kind go to DeliveryPointFromLine.
  void DecideAddonAndDeliveryPoint(int line, int kind);
  void DecideAddonWithoutInputOptions(int line, int kind);
  // The result's record type letter from the kind of the best format.
  void SetResultRecordTypeFromKind();
  // The delivery point (0-99) the last two digits of a number on the line
  // give, the units digit being the word's first position; 99 without
  // one. Kinds 1 and 4 read the line's last word, others its first.
  int DeliveryPointFromLine(int line, int kind);
  // The word DeliveryPointFromLine reads; null for a line not in use.
  const WordAlternative* DeliveryPointWord(int line, int kind);

  // The searches the engine fills kindSearches with when it is made
  // (WireKindSearches): the street step, the PO Box step and the
  // rural-route line step with their outcome copied into the BFBUF's
  // match, the military line step, and the route walk of one ZIP Code for
  // a moved route.
  void WireKindSearches();
  int PoBoxSearch(int position);
  // The matched PO Box line and its box-number word, for the extraneous
  // text of the line.
  void RecordBoxNumberAnchors();
  int RuralRouteSearch(int position);
  int MilitarySearch(int position);
  std::int32_t RuralRouteRematch(std::int32_t zip);

  // One control kind's try on the line from position: 0 matched, 1 and 3
  // not matched (3: no candidate ZIP Code), 2 stop, -2 refused.
  int ProcessControlKind(int kind, int line, int position, int& streetLine);
  int PrepareKindZips(int kind);
  int ZipHasKindData(int kind, int zip);
  int AnalyzeStreetLine(int kind, int line, int position, int& streetLine);
  // Appends every ZIP Code whose bit (0-99) is set in the prefixes'
  // 13-byte bitmaps; the number appended.
  static int AppendZipsFromBitmaps(ZipIndexList& list, const std::int32_t* prefixes,
                                   const std::array<std::uint8_t, 13>* bitmaps, int count);
  // Closes the control step: a doubtful last line, the ZIP-move retries,
  // the city of the result, the default ZIP+4 of a ZIP-only answer and the
  // termination code.
  void FinishControlKind(int kind);
  // The street retry in a moved ZIP Code: prepared (its start position
  // answered), or given up with the saved ZIP Code put back; its match is
  // kept by RestoreResultWithCandidate.
  std::int32_t PrepareMovedZipRetry();
  void RestoreMovedZip(std::int32_t zip);

  // The steps of FinishControlKind.
  struct CityKeyChoice {
    std::int32_t city = -1;
    std::int32_t state = -1;
  };
  void RetryInMovedZip(int kind);
  // The street retry after a move: a match in keptZip becomes the result
  // (saved with it); otherwise the result answers restoredZip alone.
  bool RunMovedStreetRetry(std::int32_t keptZip, LookupResult& saved, std::int32_t restoredZip);
  void ChooseResultCity();
  void StoreDefaultCity(std::int32_t zip, std::int32_t state);
  void ChooseCityOfZipKindOne(std::int32_t zip);
  void ChooseCityOfOtherZipKind(std::int32_t zip);
  void LookForCityInOtherStates(std::int32_t zip, CityKeyChoice& key);
  void NoteCityTakenFromZip(std::int32_t zip);
  void FinishWithoutDeliveryMatch(int kind);
  void FinishZipOnlyAnswer(int kind);
  void RetryMovedAddons();
  void FinishUnusableLastLine();
  // The steps of the control kind processing.
  int PrepareStreetZips();
  // The position of the box number after the line's PO Box word; 0 none.
  int PoBoxPositionOnLine(int line);
  // The early-warning check of a street match on the line: true when the
  // match was dropped (termination code 128).
  bool RunEwsCheck(int line);

  // Street: the street-name starts, search and match evaluation (street/search/).
  // The positions start to start + count - 1 of the class; 0 for a count
  // above 32 or not positive.
  int CountPositionsOfClass(int start, int count, int cls) const;
  // Whether a match of the length fits street-name candidate a of the
  // workspace, given the words that follow: 0 no, 1 yes, 2 only as a
  // shorter name.
  int MatchFitsCandidate(int length, int a);

  // A one-letter directional among the readings of the word's first
  // position is noted as the postdirectional alternative (none when it
  // reads as several). Answers 0.
  int NotePostdirectionalReading(const WordAlternative& w, StreetSearchInput& input);
  // The directionals an unreadable one-character word may stand for, by
  // its readings, as predirectional alternatives; their number.
  int AddUnreadablePredirectionals(const WordAlternative& w, int p, StreetSearchInput& input);
  // Where the street name of the candidate ends and what follows it: the
  // suffix and directional codes of the words at its end are collected, the
  // designator word noted, and the matcher told where the street-name or
  // designator span begins. Answers 0.
  int LocateStreetNameEnd(const StreetNameCandidate& name, StreetSearchInput& input, const ZipCandidate& zip);

  // The suffix codes (class 0) of the word's matches that start below the
  // limit position, at most 32: their number. A partial boulevard match
  // (value 98, flags 0xC) on a word starting with a possible B is noted
  // but not counted.
  int CollectSuffixEntries(const WordAlternative& w, int limit, StreetSearchInput& input);
  // The directional codes (class 1) of the word's matches that start where
  // the first does and score at least as well, at most 8: their number.
  int CollectDirectionalEntries(const WordAlternative& w, StreetSearchInput& input);
  // A dictionary search of the word from p to the next blank, adding the
  // suffix codes (class 0) of the unflagged matches scoring at least as
  // well as the first kept: the suffix count, 0 when the search fails or
  // finds nothing.
  int SearchSuffixWord(int p, const WordAlternative& w, StreetSearchInput& input);
  // What follows a suffix search of word x at the street name's end.
  enum class SearchedSuffixStep {
    kDirectionalBefore,  // look for a directional before the suffix
    kDirectionalWord,    // x is a directional word
    kStop,               // the street name's end is settled
    kWordBefore,         // look at the word before x
  };
  // Under the input's suffix-search flag, a word without dictionary matches
  // of more than one position is searched as a suffix (SearchSuffixWord);
  // its results are kept only for DA (codes 93 read as 98 when the input
  // prefers 98), XE and EUA, and the word becomes the best suffix.
  SearchedSuffixStep TakeSearchedSuffix(const WordAlternative& x, StreetSearchInput& input);

  // The street-name codes (class 1) of the word where a street name starts.
  // Appends the entry to the name list (8 entries): the new count, or 8 when
  // the list is full.
  int AddLexiconNameMatch(const WordAlternative& w, const LexiconEntry& entry, StreetEvaluation& evaluation);
  // A dictionary search over the packed text from p (at most 11 positions,
  // to a separator from the fourth on or the street-name span's end) into
  // the name list (type 2) or the alternative list (type 4), then the next
  // word's own entries: the list's count; -1 without the dictionary; the
  // search's status when it fails. Matches beyond a full list are dropped.
  int SearchStreetNameCodes(int p, const WordAlternative& w, int type, StreetEvaluation& evaluation);
  // The name matches of the word at p: its own entries, or a search for a
  // word of at most two letters without entries; 0 for a word of digits,
  // unrecognised characters or punctuation.
  int CollectWordNameMatches(int p, const ::WordGroup& group, StreetEvaluation& evaluation);
  // The name matches of the word at p, chosen by the shape of the word and
  // its neighbours: the word's own entries (a three-letter ALLEY-like entry
  // reaching the line's end skipped), a dictionary search, a number word,
  // the fallback codes or the fixed entry 21 of a short unrecognised word.
  // The name-match count; 0 when nothing was collected; 1 or 0 after a
  // search giving 4 or more (1 while fewer than 4 carry flag 4).
  int CollectAlternativeMatches(const StreetEvaluationInput& input, int p, const ::WordGroup& group,
                                StreetEvaluation& evaluation);
  // The name codes of a one-letter word at p: for an unrecognised position
  // the codes the reading table gives for its readings (the table lists
  // none), else the single code 21 (any directional), each with score 100.
  // The count; 0 for a word of more than one letter.
  int FallbackNameMatches(const WordAlternative& w, int p, StreetEvaluation& evaluation);
  // Street-name starts: the words of the street line at which a street
  // name may begin become street-name candidates of the street-match
  // workspace. Words are indexes in the workspace's current group, entries
  // those of the engine's lexicon list. Answers the candidate count.
  int SelectStreetNameStarts(StreetSearchInput& input);
  // The fallback on word w0 with count words from it.
  void ApplyStartFallback(int w0, int count);
  void FallbackGeneral(int w0, const LexiconEntry* entry, int count);
  void FallbackDesignatorPair(int w0, const LexiconEntry& entry, int count);
  void FallbackDesignator(int w0, const LexiconEntry& entry, int count);
  void FallbackCategory10(int w0, const LexiconEntry& entry, int count);
  void FallbackCategory1(int w0, const LexiconEntry& entry, int count);
  int FallbackStartOffset(int word, int count) const;
  void FallbackShortFirstWord(int w0);
  void FallbackFiveOrMore(int w0, int count);
  void FallbackDesignatorWords(int w0, int count);
  int StartsForCategory0(const LexiconEntry& entry, int lastWord, int fromStart, int current,
                         StreetSearchInput& input);
  int StartsForCategory1(const LexiconEntry& entry, int lastWord, int letterPosition, int current);
  int StartsAroundWord(int word, const LexiconEntry& entry);
  int StartsFromWord(int current, int word, const LexiconEntry& entry, StreetSearchInput& input);
  int StartsAtDirectionalPrefix(int word);
  bool IsPlainWordAt(int word, int m) const;
  bool FollowsHouseNumber(int word, StreetSearchInput& input);
  // The rules of one entry of a word of several positions; true when the
  // selection ends.
  bool StartsForEntry(int word, const LexiconEntry& entry, int letterPosition, StreetSearchInput& input);
  void StartsForDesignator(int word, const LexiconEntry& entry);
  bool StartsForCategory9(int word, const LexiconEntry& entry, StreetSearchInput& input);
  void StartsForMailbox(int word, const LexiconEntry& entry);
  void StartsForCategory8(int word);

  // The street-name search of candidate i of the street-match workspace
  // over the street-name lists of the ZIP Codes of zipList (null: the
  // current ZIP Code): builds its key once, may insert one variant after
  // it, and searches. 0, or -10, -11, -1, -6, 126, 106.
  int search_for_street_name(int i, ZipIndexList* zipList, bool ignored, int reserved, bool passThrough);
  int RunStreetNameSearch(StreetNameCandidate& candidate, bool severalZips);
  int NumericNameClass(const StreetNameCandidate& candidate) const;
  // The key with its first p positions replaced by SIDE (second sub-code
  // 13) or FRONT (2) and the separator after them dropped.
  bool MakeUnitWordVariant(int positions, int subcode, const std::string& key, std::string& out, int& length,
                           int& lengthChange) const;
  // The ordinal suffix of a key's number made right, in place: b0 b1 the
  // suffix's letters (last first), b2 the last digit, b3 the digit before.
  static void FixOrdinalSuffix(std::uint8_t* key, std::size_t available);
  bool IsJoinableUnitWord(const WordAlternative& word, const LexiconEntry& entry) const;

  // Refills the binary-match workspace's ZIP list for the accepted
  // street-name candidates of the evaluation.
  void RefillStreetZipList(const StreetNameEvaluation& ev);
  // Yes/no tests of the street-name match evaluation on the directory name
  // under test (DirectoryName()) and the current match of
  // the street-match workspace. Words are those of the parsed input; a word
  // outside its group reads as an empty word.
  // The name has a blank and its last word is the text.
  bool LastNameWordIs(const std::string& text) const;
  // The input's first reading at p and the name's last character are an
  // OCR confusion of each other (equal characters are not).
  bool LastLetterAgrees(int p) const;
  bool ScoreMarginTest(int percent, int threshold, int n, int d) const;
  // The name's last word reads as the word (mode 0) or as the word's text
  // from its first digit (mode 1); the first blank's index goes to index.
  bool CountRouteWords(const WordAlternative& w, int& index, int mode) const;
  bool WordsBeforeName(const WordAlternative& w, const ::WordGroup& g, const StreetNameCandidate& k, int a) const;
  bool WordSpanFits(const WordAlternative& w, const ::WordGroup& g, const StreetNameCandidate& k, int a) const;
  bool CountyRoadNumberAgrees(int p, const std::array<const char*, 5>& prefixes) const;
  bool IsRejectedCountyRoadOrOne(const WordAlternative& x, int p) const;
  bool AcceptWeakMatch(const WordAlternative& w, int length, int flags, std::int32_t matchZip,
                       const StreetNameCandidate& k) const;
  bool StrongEvidence(const WordAlternative& q, bool change, std::int32_t matchZip, std::int32_t inputZip, int flags,
                      int length, int start, int percent, int threshold) const;
  bool AreaWordRejects(const WordAlternative& w) const;
  bool CheckNameSpan(const WordAlternative& w, int length, int flags, int score, int maxScore, int& weak,
                     int delta) const;
  bool RecordConfirmsSuffix(const WordAlternative& w, int cls) const;
  bool WordAfterRejects(const WordAlternative& w, bool compareText) const;
  bool NextWordRejects(const WordAlternative* x, const WordAlternative& w) const;
  bool IsOneWordVariant(int start, int delta) const;
  bool IsEightPointVariant(int start, int delta) const;
  bool SuffixWordDiffers(const WordAlternative& x, int flags, int p) const;
  // Sets the binary-match workspace's suffix-seen flag when a suffix entry
  // is among the word's first three.
  bool HasQualifyingSuffix(const WordAlternative& w);
  // 0, 1 (reject the match for good) or 2.
  int ClassifyStreetWords(const StreetNameCandidate& k, const WordAlternative& w, int length);
  // The word k places from w in its group (k < 0: written after it); an
  // empty word (no entries, kind 0, length 0) outside the group.
  const WordAlternative& WordBeside(const WordAlternative& w, int k) const;

  // The street-name match evaluation: the word rules of a match that
  // passed the gate, and the level assignment after them.
  MatchVerdict ApplyStreetNameWordRules(StreetNameEvaluation& ev);
  MatchVerdict ApplyAreaWordRules(const StreetNameEvaluation& ev) const;
  MatchVerdict ApplyNamedStreetRules(const StreetNameEvaluation& ev) const;
  MatchVerdict ApplySpanWordRules(StreetNameEvaluation& ev);
  // 0 the match is skipped (some for the rest of the lookup), else stored
  // or accepted without storing; input receives the two-directional flag.
  MatchVerdict AssignMatchLevel(StreetNameEvaluation& ev, StreetSearchInput* input);
  bool DigitNameAccepts(StreetNameEvaluation& ev, StreetSearchInput* input);
  bool NumberedNameRules(StreetNameEvaluation& ev, StreetSearchInput* input);
  void ApplyShortNameRules(StreetNameEvaluation& ev);
  MatchVerdict PlainCandidateLevel(StreetNameEvaluation& ev);
  bool SeveralZipsLevel(StreetNameEvaluation& ev);
  bool OwnZipLevel(StreetNameEvaluation& ev);
  bool IsRecreationRoadThree(const StreetNameEvaluation& ev) const;
  bool NeighbourWordAccepts(StreetNameEvaluation& ev);
  MatchVerdict OtherCandidateLevel(StreetNameEvaluation& ev);
  StreetNameEvidence CollectEvidence(const StreetNameEvaluation& ev) const;
  bool TakesStrongPath(const StreetNameEvaluation& ev, const StreetNameEvidence& x) const;
  MatchVerdict StrongPathLevel(StreetNameEvaluation& ev, const StreetNameEvidence& x);
  MatchVerdict SuffixCandidateLevel(StreetNameEvaluation& ev, const StreetNameEvidence& x);
  MatchVerdict WeakPathLevel(StreetNameEvaluation& ev);
  MatchVerdict VariantCandidateLevel(StreetNameEvaluation& ev);
  MatchVerdict VariantSpanLevel(StreetNameEvaluation& ev);
  // Puts the match's (street id, start position) on the skip list.
  MatchVerdict SkipForGood(const StreetNameEvaluation& ev);
  // Unreadable positions among count from start.
  int UnreadableFrom(int start, int count) const;
  int PositionClass(int p) const;
  bool ReadsEastOrWest(int p) const;

  // The evaluation of the matches the street-name search left for
  // candidate entryIndex of the workspace (the workspace's current entry):
  // accepted matches become ZIP Code candidates with a level, in order, and
  // the summaries are filled. The (street id, start position) pairs
  // rejected for good are kept on the workspace's skip list for the
  // lookup. 0 when a candidate was processed; the entry's result code when
  // none was; -6 when a match's ZIP Code has no street-name list; -1 for an
  // entry that is not a candidate of the line.
  int process_street_name_matches(int entryIndex, std::uint8_t earlierHit, std::uint8_t databaseFlag,
                                  int earlierLength, StreetMatchSummary& summary, StreetMatchSummary& chosen,
                                  StreetSearchInput& input, int earlierLevel);
  bool SetUpStreetNameEvaluation(StreetNameEvaluation& ev);
  int EvaluateStreetNameMatches(StreetNameEvaluation& ev, StreetSearchInput* input);
  bool TakeRememberedMatch(StreetNameEvaluation& ev);
  void RecordFirstMatch(const StreetNameEvaluation& ev);
  MatchVerdict ScoreStreetNameMatch(StreetNameEvaluation& ev);
  MatchVerdict WeakerMatchGate(StreetNameEvaluation& ev);
  bool StoreAcceptedMatch(StreetNameEvaluation& ev);
  void OrderAcceptedCandidates(StreetNameEvaluation& ev);
  int FinishStreetMatchSummaries(const StreetNameEvaluation& ev, const StreetMatchOutcome& outcome,
                                 StreetMatchSummary& summary, StreetMatchSummary& chosenSummary);
  // The first steps of processing the accepted candidate at order
  // position pos: the candidate's copy of the entry with its span as a
  // rule moved or shortened it, the candidate passed over outside the
  // input's ZIP Code, and the early stop against the best length found.
  CandidateScreen ScreenAcceptedCandidate(const StreetNameEvaluation& ev, int pos, bool& previousShortened,
                                          const StreetSearchInput& input, int lastProcessedStatus,
                                          StreetNameCandidate& copy);

  // The street step's ZIP lists. The BFBUF's third ZIP list gains every
  // ZIP Code the street bitmaps of the last line's streets carry that its
  // first list does not hold (duplicates kept); answers the third list
  // resolved.
  ZipIndexList& BuildStreetZipList();
  // Each searched ZIP Code the list holds is flagged and taken out of its
  // resolved pairs.
  void ExcludeSearchedZips(ZipIndexList& list, const std::list<std::int32_t>& searched);
  // The street step for the street line whose street part starts at
  // position start: the line's street-name entries are collected, pruned
  // and searched in passes, and the best entry is stored as the lookup's
  // street result. Answers 0, or the stored entry's code, when a result
  // was stored from an entry; 1 when none was (the BFBUF's result code
  // tells why, 0 leaving it to later steps); 2 when a search error or the
  // time limit stopped it (result code 116-122 or 100). With a time-out
  // check that reports expiry, MailProcessingTimeoutException is thrown
  // after result code 120 is set.
  int street_analysis(int start);
  // Stores the entry as the lookup's street result: 0, or the entry's own
  // code when it has one (then only the result code is set).
  std::int32_t StoreStreetResult(const StreetNameCandidate& entry);
  // Whether DPV confirms the entry's ZIP+4 with its detail's number, unit
  // text and unit designator.
  bool EntryConfirmedByDpv(const StreetNameCandidate& entry);
  // Makes the workspace's preset street the engine's preset when both of
  // the lookup's re-check bytes are set, else clears the engine's preset.
  void PointPresetStreet(const vqm::LookupData& data);

  // Street: the candidate ZIP Codes of a street match (street/candidates/).
  // Repairs of the street line.
  // Rewrites position w.first + k: its class, its first digit and packed
  // reading byte to the code; the word's kind.
  void OverridePosition(int k, int code, int cls, WordAlternative& w, int kind);
  // Under option kKeepInputCity, a slash in a four-character word at wordIndex becomes
  // the digit 7 or unrecognised, unless a fraction lies around it.
  void RepairSlashInWord(WordAlternative& w, int wordIndex);
  // A number word (class-13 value 1-19 or 91-99) as its digits: into the
  // evaluation's number text when target is set, else as its first number
  // span. 1 when converted, else 0.
  int NumberWordToDigits(const WordAlternative& w, StreetEvaluation& evaluation, bool target);
  // When a punctuation word follows the first number span, the later spans
  // of digits that end before it are removed with their values; the spans
  // are then four again.
  void DropNumericRecordsBeforeBreak(StreetEvaluation& evaluation);
  // Whether the street line is split at a street start beside word w of
  // group s (a and b the span [a - b, a] of the candidate): notes the start
  // and the split state in the binary-match workspace; true when it sets
  // the state to 2.
  bool CheckStreetStart(const WordAlternative& w, const ::WordGroup& s, bool f, int a, int b);

  // The add-on of a candidate ZIP's (add-on, primary number) pairs that DPV
  // confirms with the match's unit: the one confirmed pair's, or the first
  // in pair order when every pair shares the first one's number and several
  // are confirmed; 0 when none can be chosen or there are no pairs.
  std::int32_t ChooseConfirmedSecondary(const ZipCandidate& candidate);
  // Keeps the pairs whose add-on lies in the carrier route of the first
  // pair's add-on (in the lookup result's current ZIP Code); the first pair
  // always stays.
  void KeepPairsOfFirstRoute(std::list<std::pair<std::uint32_t, std::string>>& pairs);
  // Whether DPV confirms the candidate ZIP's answer; true without asking
  // while DPV is off or not ready. A confirmed answer becomes the binary
  // match's work record; pairs that confirm nothing clear the candidate.
  bool ConfirmZipCandidate(ZipCandidate& candidate);

  // Whether the ZIP candidate scoring may take a chosen candidate as the
  // single clear answer of the line (the unique result, stored at once):
  // the street span's words (the last is the span's last word), the
  // candidate, the format analyzer's and the workspace's veto words (the
  // input's secondary and the search over a list of ZIP Codes) and the
  // lexicon list.
  bool QualifiesStreetCandidate(std::span<const WordAlternative> streetSpan, const ZipCandidate& candidate,
                                std::int32_t formatVeto, std::int32_t workspaceVeto,
                                const LexiconEntryList& lexicon) const;

  // The steps around the binary street match of a candidate ZIP Code.
  // Empties the search input and fills it again for the candidate: x is
  // set for a cross-referenced street, r to the Puerto Rico fall-back's
  // answer otherwise.
  void PrepareFirstCandidate(StreetSearchInput& input, const StreetNameCandidate& name, ZipCandidate& zip,
                             std::uint8_t& crossReferenced, std::uint8_t& rejected);
  // The house number read for the street's record types: numeric forms,
  // grid and text readings; the sum of the numeric spans and the grid and
  // text finders' answers.
  int EvaluateRecordTypes(ZipCandidate& zip, const StreetNameCandidate& name, StreetSearchInput& input);
  // The number forms of a later candidate ZIP when the line's number has
  // several: the matcher's span handed on again, and the forms read anew
  // over the candidate's street records.
  void ReadNumberFormsForCandidate(ZipCandidate& zip, const StreetNameCandidate& name, StreetSearchInput& input);
  // The Puerto Rico fall-back of an exact street match that left no house
  // number: the number is taken from the street-candidate matcher's first
  // choice. True when the candidate is to be rejected or was served.
  bool ChoiceRejects(std::int32_t exactFlag, StreetSearchInput& input, std::int32_t matchedLength);
  // The AFBUF's secondary numbers into the workspace; the bytes copied.
  std::int32_t CopySecondaryNumberList(BinaryMatchWorkspace& workspace, const AFBUF& afbuf);
  // A new pass of the binary match with the one-street value.
  void ResetBinaryPass(BinaryMatchWorkspace& workspace, StreetRecordCandidate& record, std::int32_t oneStreet);
  // Settles the chosen candidate after the binary match: the firm-name
  // search, the input ZIP's default add-on, the special add-ons 10000 and
  // 10002 and the record level that goes out (left as it is when no rule
  // gives one).
  void EvaluateRecordResult(StreetSearchInput& input, BinaryMatchWorkspace& workspace, std::int32_t& code,
                            std::uint8_t& level, std::int32_t zip);
  // Stores the outcome of the binary match in the candidate ZIP. The
  // street-name match list must hold at least one entry.
  void RecordCandidateOutcome(ZipCandidate& zip, const StreetSearchInput& input, std::uint8_t level);
  // Records the outcome of a candidate ZIP in its match detail: the
  // decided record, the number as entered and the matched range texts,
  // and the secondary unit (from the input, the record or the street
  // choice). first and spanLength give the street words the caller
  // accepted (0, 0 for none). The number text may lose a trailing
  // directional letter and gain its suffix.
  void FillStreetMatchDetail(StreetMatchDetail& detail, StreetSearchInput& input,
                             const StreetRecordCandidate& candidate, std::int32_t first, std::int32_t spanLength);
  // The house number's trailing letter is the street's directional (pre or
  // post); allowLonger accepts a number longer than its saved length.
  bool IsSuffixLetterDirectional(const StreetSearchInput& input, std::int32_t pre, std::int32_t post,
                                 bool allowLonger);
  // The binary match's pool entries as processed candidates: the first
  // into candidate zipIndex, each further one into a copy of it after the
  // accepted ones (copies counts them); each gets the entry's record code,
  // add-on and record, its outcome and its match detail, and is noted in
  // the name's chosen list and the outcome. Without entries, an ambiguous
  // match whose alternate record ranks as high as the leading one undoes
  // the processed count and the candidate's answer. Answers 0,
  // kPoolEndOfRecords when the pool is too full and one candidate was
  // processed, or -3 when it is too full otherwise or a copy would need a
  // 129th candidate ZIP.
  static constexpr std::int32_t kPoolEndOfRecords = 1;
  std::int32_t TakePoolEntries(StreetNameCandidate& name, std::int32_t zipIndex, StreetSearchInput& input,
                               std::int32_t& copies, StreetMatchOutcome& outcome);
  // The end of one accepted candidate: a failed lookup (result not 0)
  // leaves -6 for a time-out, else -12, in the workspace's result code;
  // otherwise the binary match's result code becomes the name's, and 105,
  // an ambiguous 124 (several processed, the alternate record of level 18
  // and ambiguous) and -9 to -1 end the processing. True when the
  // processing ends with code.
  bool FinishAcceptedCandidate(std::int32_t result, StreetNameCandidate& name, std::int32_t& code);
  // The time-out check before an accepted candidate: with a time-out check
  // that reports expiry the line's result code becomes 120 and
  // MailProcessingTimeoutException is thrown; without one, an expired
  // engine sets 120 too and answers true with the binary match's result
  // code.
  bool AcceptedCandidateTimedOut(std::int32_t& code);
  // The accepted candidates in order: each looked up in the directory
  // with its street's profile, its house number read for the street's
  // record types, checked against them and matched by the binary street
  // match over each reading; the outcome recorded in the candidate. True
  // when the call returns run.code at once; false when the summaries
  // follow.
  bool ProcessAcceptedCandidates(StreetNameEvaluation& ev, StreetSearchInput& input, AcceptedCandidateRun& run);
  // Phases 4 and 5 of the evaluation: the accepted candidates processed,
  // then the summaries filled; the call's answer.
  int MatchAcceptedCandidates(StreetNameEvaluation& ev, StreetSearchInput& input, StreetMatchSummary& summary,
                              StreetMatchSummary& chosen);
  // The candidate remembered from an earlier pass, taken without a new
  // match; true when the summaries follow at once.
  bool TakeRememberedCandidate(const StreetNameEvaluation& ev, AcceptedCandidateRun& run, std::int32_t index);
  // The directory lookup of the candidate (a redirected street id taken)
  // and the profile scan of its street; false when the candidate is to be
  // finished without a match.
  bool LookUpCandidateStreet(ZipCandidate& zip, StreetSearchInput& input, AcceptedCandidateRun& run);
  // The search inputs of the candidate's records: its house number read
  // for the street's record types and the street-candidate matcher's
  // choices compared. False when the candidate is passed over.
  bool PrepareRecordInputs(ZipCandidate& zip, StreetSearchInput& input, AcceptedCandidateRun& run);
  // The candidate's street, number and ZIP Code against the record types
  // the street holds; statuses 109, 110 and 125 in the binary-match
  // workspace; may set the candidate's level.
  RecordTypeVerdict RecordTypeGate(ZipCandidate& zip, StreetSearchInput& input, AcceptedCandidateRun& run);
  // The binary street match over each of the candidate's search inputs,
  // the best percentage kept and the answer recorded in the candidate.
  RecordInputsEnd MatchRecordInputs(StreetNameEvaluation& ev, ZipCandidate& zip, std::int32_t index,
                                    AcceptedCandidateRun& run);
  // After a binary street match that kept no record of the candidate's
  // street: the street as a whole through its selected record, whose
  // header record gives the street's default add-on. True when the header
  // gave it (the workspace's chosen candidate holds it, the match's status
  // and result code are 0, the result's street-default mark is set);
  // otherwise the workspace, the search input and the mark are as the
  // binary match left them.
  bool AssignCurrentStreetAfterWalk(StreetSearchInput& input);
  // The candidates the pool entries became (from place `first` of the
  // processed list on) take the candidate's processing mark and, at level
  // 12, the suffix their record confirms.
  void MarkPooledCandidates(const ZipCandidate& zip, std::size_t first, AcceptedCandidateRun& run);
  // The candidate takes the binary match's answer (code) for input R.
  void TakeCandidateAnswer(StreetNameCandidate& name, ZipCandidate& zip, std::int32_t index, std::int32_t code,
                           StreetSearchInput& r, AcceptedCandidateRun& run);
  // A candidate whose room the input's add-on confirmed (match flags 0x39
  // exactly) takes the best entry of the word-span table evaluated from the
  // street-name entry's start in the candidate's own ZIP Code; any other
  // candidate keeps its span entry cleared.
  void TakeSpanEntry(const StreetNameCandidate& name, ZipCandidate& zip);
  // The candidate ZIP of street-name entry `entry` (its listed slots, at
  // most 128): scored, the best kept, ties broken by the preference tests
  // and by DPV. True when one was chosen (its add-on, ZIP Code, score and
  // slot in the outputs); false when the outputs name the best without a
  // clear choice (add-on 0). unique tells whether the chosen candidate is
  // the single clear answer.
  bool ChooseZipCandidate(int entry, std::int32_t& addOn, std::int32_t& zip, std::int32_t& score,
                          std::int32_t& slot, bool& unique);
  // Whether the candidate chosen without a tie for street-name entry
  // The words of the line that the street-name entry's matched span
  // covers; empty for an entry outside the workspace or the table.
  std::span<const WordAlternative> StreetSpanWords(int entry);
  // The score of the candidate in slot k against the best slot b (-1 for
  // none yet); 0 with stop set when option kZipChoiceRules ends the choice at once.
  std::int32_t ScoreZipCandidate(int k, int b, bool& stop);
  // Fills the workspace's anchors of the stored entry on its line: the
  // selected-candidate block and its unit match, the suffix, directional
  // and postdirectional words, the numbers after the designators, the
  // match word count, and the result's street line and record codes.
  void RecordStreetMatchAnchors(const StreetNameCandidate& entry, std::int32_t line);
  void RecordStreetWordPositions(const WordAlternative& start, std::int32_t line);
  void RecordDesignatorNumbers(std::int32_t line);
  void RecordUnitMatch(const StreetMatchDetail& detail, std::int32_t line);

  // Street: the house numbers (street/numbers/).
  // The readings around a street-name candidate.
  // Completes a number read with unreadable digits from the hundred-block
  // bitmaps of the request's two keys and the AFBUF's ZIP Code readings
  // (hundreds: the first three digits, tails: the last two): 0, or -1 when
  // the lowest or highest number cannot be read or they disagree.
  int CompleteHouseNumber(HouseNumberCompletion& request);

  // The grid form of the house number whose first character is position a
  // (the highest) and which covers n positions: its readings (at most four)
  // into the search input; their number, or 2 (more than four readings), 3
  // (a character no grid number holds, or more than one blank) or 4 (a
  // length outside 2-10), the readings cleared.
  int EncodeGridHouseNumber(int a, int n, StreetSearchInput& input) const;
  // The text form of the house number whose first character is position a
  // and which covers n positions: each character with its readings into
  // the search input. 1, or 0 when more than four positions are trimmed
  // away or more than 10 characters remain.
  int CopyTextHouseNumber(int a, int n, StreetSearchInput& input);
  // The house number of a street with grid (type-1) records, read from the
  // positions in front of the street-name candidate's match (past a
  // directional word when the street has directionals): the grid readings'
  // count, their failure code (2, 3 or 4), or 0 when no number lies there
  // or the street-start rule rejects it (the number then marked missing).
  int FindGridHouseNumber(const ZipCandidate& zip, const StreetNameCandidate& name, StreetSearchInput& input);
  // The same for text (type-2) records: the characters are copied with
  // their readings, a fraction after the number and a unit designator with
  // its number written in front of it left out; a spelled-out number on the
  // line's first word is taken as its length. 1 when a number was taken,
  // else 0.
  int FindTextHouseNumber(const ZipCandidate& zip, const StreetNameCandidate& name, StreetSearchInput& input);
  // The directionals the word at p may stand for, as predirectional
  // alternatives with their slots (at most 8): its directional (class-1)
  // matches that start where its first does and score at least as well,
  // or, for an unrecognised one-character word, the directionals its
  // readings suggest. Words of digits or punctuation give none. The count.
  int CollectAlternativeMatches(const ZipCandidate& zip, int p, const ::WordGroup& group, StreetSearchInput& input);
  // The directional matches of the word at p as predirectional
  // alternatives, for a word that is not digits, unrecognised or
  // punctuation: their count.
  int CollectDirectionalMatchesAt(int p, const ::WordGroup& group, StreetSearchInput& input);
  // A one-character word whose next word has one character, with a word
  // before that, and whose character reads as a denominator (2 or 4).
  bool IsSplitFractionAt(const WordAlternative& w, int wordCount) const;
  // A spelled-out house number (the word's first match is an unflagged
  // number word of value 1-19 or 91-100) becomes the single reading of the
  // input. 1 when taken, else 0.
  int ReadNumberWord(const WordAlternative& w, StreetSearchInput& input);
  // Hands the street-candidate matcher the input span that may hold the
  // primary number and unit beside the street-name candidate (the words
  // up to a unit designator, at most 10 positions), or lets it compare its
  // candidates. A number sharing the street name's word with more than 10
  // positions left in it is marked missing instead.
  void EvaluateNumberForms(const ZipCandidate& zip, const StreetNameCandidate& name, StreetSearchInput& input);
  // The number spans beside a street-name candidate (at most four, each with
  // its digit readings) into the evaluation's first decoded records, plus
  // (the further evaluations of a street record are not part of it): the
  // span count, 0 when
  // the candidate has no usable number, 1 with a placeholder span when the
  // walk gives up. The candidate's offset moves past a skipped word.
  int EvaluateNumberSpans(ZipCandidate& zip, const StreetNameCandidate& name, StreetEvaluation& evaluation);
  int FindPrimaryNumberSpans(ZipCandidate& zip, const StreetNameCandidate& name, StreetEvaluation& evaluation);

  // The digit readings of a number span: every combination of its
  // positions' digit readings (at most 4) into its reading characters, its
  // positions' packed text in print order and each reading packed two
  // digits a byte, kDecodedReadingStride bytes apart. Answers the reading
  // count; a CollectFailure when the span cannot be read (more than 9
  // positions, too many readings, past the table); 0, without readings,
  // for a span of more than 10 positions or none.
  int ReadNumberSpan(DecodedStreetRecord& span) const;
  // With a single number span: a letter at its lowest position (the
  // number's last printed character) is split off as a second span of one
  // position, which becomes the hyphen position; otherwise, under option kPartialDirectory,
  // a '/' at its highest position is dropped. Answers the span count.
  int CorrectSingleNumberSpan(StreetEvaluation& evaluation) const;

  // Every form of the primary number (the first four) is unreadable; no
  // forms: whether the second trailing flag is not 1. Writes each tested
  // form's unreadable digits.
  bool IsNumberUnreadable(StreetSearchInput& input);

  // The numeric forms of the house number: the number spans beside the
  // street-name candidate, with their digit readings, as the input's forms.
  // Answers the number of spans.
  int ReadNumericForms(ZipCandidate& zip, const StreetNameCandidate& name, StreetSearchInput& input);
  // The fraction the number spans found beside the number (its numerator's
  // position, 0 none) as the search input's fraction and its text; none
  // when no fraction reads there.
  void TakeNumberFraction(std::int32_t position, StreetSearchInput& input);

  // Result: the result setters after the street step (result/record/).
  // A result of the ZIP Code alone (result code 50, no record type, no
  // add-on or delivery point); the saved result restored around the chosen
  // candidate (Bfbuf().match). The answer's city is chosen once, by
  // ChooseResultCity.
  void SetZipOnlyResult(std::int32_t zip);
  void RestoreResultWithCandidate(const LookupResult& saved);

  // The public work values of the engine, in the order they are made.


  // The street-span words, written by the street steps and by the
  // parsed-input step (positions of the input text table, 0 none): the
  // street name's lowest position and its number of positions, the suffix
  // span and the predirectional span; and the previous lookup's street name.
  std::int32_t streetNameStart = 0;
  std::int32_t streetNameLength = 0;
  std::int32_t suffixPosition = 0;
  std::int32_t suffixLength = 0;
  std::int32_t predirectionalPosition = 0;
  std::int32_t predirectionalLength = 0;
  std::int32_t previousStreetNameStart = 0;
  std::int32_t previousStreetNameLength = 0;

  // Per-lookup values.
  // What the lookup hands the stages; the result is also read here.
  LookupContext lookupContext;

  // Street-matching bytes.
  std::uint8_t streetAnalysisByte = 0;
  std::uint8_t streetMatchedByte = 0;
  // Set by the street-record decoding; cleared when a span moves past a
  // punctuation word before its designator.
  std::uint8_t recordTextFlag = 0;

  std::string streetWorkText1;
  std::string streetWorkText2;

  // Set when the line has a secondary number.
  std::uint8_t secondarySeen = 0;
  // The street-name end the last candidate settled (0 none).
  std::int32_t streetNameEnd = 0;

  // The best suffix word found at the street name's end: its first
  // position and its word index (both 0: none).
  std::int32_t bestSuffixPosition = 0;
  std::int32_t bestSuffixWord = 0;

  // The auxiliary word record's three leading flags, read by the start
  // fallback.
  std::array<std::uint8_t, 3> auxiliaryWordFlags{};
  // The span locators the start rules call at a position: the street
  // candidate matcher's, unless replaced; none is called while unset.
  std::function<void(int)> locateDesignatorSpan;
  std::function<void(int)> locateStreetNameSpan;

  // The searches the control kinds hand their line to: the street
  // analysis, the PO Box, rural-route and military searches (position in,
  // 0 matched, 1 not, 2 stop; the match in the BFBUF), and the rural-route
  // match in a moved ZIP Code (-1 none, else the record type code). A
  // search not set answers 1 (-1 for the rematch).
  struct KindSearches {
    std::function<int(int position)> street;
    std::function<int(int position)> poBox;
    std::function<int(int position)> route;
    std::function<int(int position)> military;
    std::function<int(std::int32_t zip)> routeRematch;
  };
  KindSearches kindSearches;

  // The firm search's range block.
  std::array<std::int32_t, ZipCandidate::kRangeBlockWords> firmRangeBlock{};
  FirmSearchArea firmSearchArea;
  // The choice mode (the unit is taken from the street choice).
  std::uint8_t choiceMode = 0;
  // The workspace's preset street while the lookup has one (both re-check
  // bytes set), else null. Each engine keeps its own, so engines that run
  // at once never see each other's street.
  StreetNameCandidate* presetStreet = nullptr;
  // The street step's switches: only results whose two scores agree at
  // the exact level are taken (strict), and no pass over the ZIP Codes of
  // the last line's street bitmaps (list-three off).
  std::uint8_t strictByte = 0;
  std::uint8_t listThreeOff = 0;

  // The line-form phrase the control processing found.
  LineFormRecord lineForm;

  // The line that carried two address forms, and what the matching leaves
  // for the standardized output.
  LineSplitRecord lineSplit;
  StandardizationInputs standardizationInputs;

 private:
  // Lookup: the pipeline of one lookup and the address processing (lookup/).
  // What the inquiry put into the result before the lookup, kept across
  // its resets: the input-presence flags and the DPV table requests.
  struct LookupInputs {
    std::uint8_t urbanizationGiven = 0;
    std::uint8_t thirdLineGiven = 0;
    std::uint8_t noLastLineFields = 0;
    std::uint8_t lineOneGiven = 0;
    std::int32_t thirdLineIndex = -1;
    std::array<char, DpvDetailRecord::kRequests.size()> dpvRequests{};
    bool rdiRequested = false;
  };
  enum class PassEnd { kFinished, kEndedEarly };
  LookupInputs SaveLookupInputs(const LookupResult& result) const;
  void StoreLookupInputs(LookupResult& result, const LookupInputs& inputs, std::int32_t callerWord) const;
  void ResetStreetMatchForLookup();
  void ResetWorkObjects();
  // Steps 10 to 12 of a pass under the time-out handler.
  PassEnd RunPass(vqm::LookupData* data, std::int32_t mode, std::uint8_t secondPass);
  // The result finishing of a pass.
  void FinishPassResult(vqm::LookupData* data);
  // After the pass: termination text, held blocks, directory facts, the
  // unconfirmed-ZIP and city-only rules, LACSLink, DPV.
  void FinishAfterPass(vqm::LookupData* data);
  bool SecondPassWanted(const LookupResult& result);
  PassEnd RunSecondPass(vqm::LookupData* data, std::int32_t mode, std::int32_t callerWord, const LookupInputs& inputs);
  void StandardizeAndReport(vqm::LookupData* data, std::int32_t requestType, DetailRecord* detail, bool report);
  // The address processing's parts.
  bool LoadLookupInput(vqm::LookupData* data);
  int RunFirstControlStep(vqm::LookupData* data);
  bool RunNineDigitPath(vqm::LookupData* data);
  // The answer of the nine-digit path finished; a DPV answer that does not
  // confirm it leaves the path for the full analysis.
  void FinishNineDigitAnswer(vqm::LookupData* data);
  // Completes the result after the nine-digit processing accepted a
  // record (the pass ends without the result finishing of the analysis):
  // the lines kept, the bare designator, SuiteLink, the record type
  // letter, LACS and LACSLink, the high-rise delivery point and the DPV
  // step. True when the DPV step ran.
  bool CompleteNineDigitZip(vqm::LookupData* data);
  void RunLacsLinkStep(vqm::LookupData* data);
  void LeaveNineDigitPath(vqm::LookupData* data);
  void AnalyseFormats();
  bool FormatAnalysisStopsEarly(int steps) const;
  void RunUrbanizationStep();
  void NoteDirectoryFacts();

  // Street: the street-name starts, search and match evaluation (street/search/).
  int TakeWordNameEntries(const WordAlternative& w, StreetEvaluation& evaluation);
  int TakeLineEndTrimmedEntries(const WordAlternative& w, const ::WordGroup& group, StreetEvaluation& evaluation);
  int CollectLaterWordMatches(const WordAlternative& w, const ::WordGroup& group, StreetEvaluation& evaluation);
  bool SkipsNameCode(const WordAlternative& w, int p, int value, int length, int quality, bool puertoRico) const;

  // Street: the candidate ZIP Codes of a street match (street/candidates/).
  int NumberWordDigits(const WordAlternative& w, int digits[2]) const;

  // Street: the house numbers (street/numbers/).
  int AddDirectionalAlternatives(const WordAlternative& w, StreetSearchInput& input);
  const ::WordGroup* StreetLineGroup() const;
  int TextNumberEnd(int s, int e, const ::WordGroup& g, StreetSearchInput& input);
  int TextNumberLast(const WordAlternative& w0, int s, int n, bool numberSide, StreetSearchInput& input);
  int CopyTextNumberAround(const WordAlternative& x, int h, int d, StreetSearchInput& input);
  void HandTwoWordSpan(const WordAlternative& s, const WordAlternative& s1, int r, int p, int c);
  void HandSpanBeforeDesignator(const ::WordGroup& g, const WordAlternative& s, int r, int p, int group, int start);

  StreetAnalysisLimits limits_;

  std::unique_ptr<AmsDatabase> database_;
  std::unique_ptr<InputTextTable> textTable_;
  std::unique_ptr<DirectorySearchStep> searchStep_;
  std::unique_ptr<AFBUF> afbuf_;
  std::unique_ptr<BFBUF> bfbuf_;
  std::unique_ptr<StreetCandidatePool> candidatePool_;
  std::unique_ptr<StreetMatchWorkspace> streetWorkspace_;
  std::unique_ptr<BinaryMatchWorkspace> binaryWorkspace_;
  std::unique_ptr<BinaryWalkState> binaryWalk_;
  std::unique_ptr<AcceptedCandidateRun> acceptedRun_;
  std::unique_ptr<WordSpanMatchTable> wordSpanTable_;
  std::unique_ptr<CandidateList> candidateList_;
  std::unique_ptr<OptionFourRecord> optionFour_;
  std::list<StreetRecordDetail> streetRecords_;
  std::unique_ptr<AddressComponentBuilder> componentBuilder_;
  std::unique_ptr<FormatAnalyzer> formatAnalyzer_;
  LexiconEntryList* lexicon_ = nullptr;
  std::unique_ptr<LineDesignatorAnalyzer> lineDesignators_;
  std::unique_ptr<StreetCandidateMatcher> candidateMatcher_;
  std::unique_ptr<TextRangeStage> textRanges_;
  std::unique_ptr<SecondaryStage> secondary_;
  std::unique_ptr<LastLineStage> lastLine_;
  std::unique_ptr<LineKindStage> lineKind_;

 public:
  // Street: the stages of the street matching the engine owns (street/).
  // The ZIP+4 assignment of a street match.
  Zip4AssignmentStage& Zip4Assignment() { return *zip4Assignment_; }
  // The tests of single words and positions of the street line.
  const StreetLineWordTests& WordTests() const { return *wordTests_; }
  // For the parsed input and the route step: the word tests' IsFractionAt.
  bool IsFractionAt(int p) const;
  // The directory name under test by the street-name match evaluation.
  DirectoryNameComparison& DirectoryName() { return *directoryName_; }
  const DirectoryNameComparison& DirectoryName() const { return *directoryName_; }
  // The readings and entries of single words the street-name rules ask for.
  const StreetNameWordReadings& WordReadings() const { return *wordReadings_; }

 private:
  std::unique_ptr<Zip4AssignmentStage> zip4Assignment_;
  std::unique_ptr<StreetLineWordTests> wordTests_;
  std::unique_ptr<DirectoryNameComparison> directoryName_;
  std::unique_ptr<StreetNameWordReadings> wordReadings_;
  // The finishing stages.
  std::unique_ptr<ExtraneousTextStage> extraneousText_;
  std::unique_ptr<ResultFinishingStage> resultFinishing_;

  // addons154
  // Result: the stages of the result steps the engine owns (result/).
 public:
  // The LACSLink, DPV and SuiteLink steps after the match.
  ResultAddonsStage& Addons() { return *addons_; }
  // The OCR detail record of an inquiry.
  const OcrDetailRecordStage& OcrDetail() const { return *ocrDetail_; }
  // For the house numbers' fraction: the detail record's FractionAfter.
  void FractionAfter(char* out, int position) const;

 private:
  std::unique_ptr<ResultAddonsStage> addons_;
  std::unique_ptr<OcrDetailRecordStage> ocrDetail_;
  // The street-span words back to 0 (after a lookup, and when the first
  // control step stops it).
  void ClearStreetSpanWords();
  // For the LACSLink step: the query line the standardization builds of the
  // lookup's match.
  std::string LacsQueryLine(vqm::LookupData& data, bool poBoxFlag);
};
