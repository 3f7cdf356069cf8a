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
#include "result/addons/dpv_detail_record.h"
#include "result/standardization/standardization_inputs.h"
#include "street/assignment/firm_search_area.h"
#include "street/assignment/street_record_detail.h"
#include "street/binary/binary_match_workspace.h"
#include "street/binary/street_candidate_pool.h"
#include "street/binary/street_record_candidate.h"
#include "street/candidates/street_candidate_matcher.h"
#include "street/candidates/street_match_workspace.h"
#include "street/search/word_span_match_table.h"
#include "street/secondary/secondary_groups.h"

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
class InputLines;
class TextRangeStage;
class SecondaryStage;
class LastLineStage;
class LineKindStage;
class PuertoRicoUrbanization;
class SecondControlStep;
class Zip4AssignmentStage;
class StreetLineWordTests;
class DirectoryNameComparison;
class StreetNameWordReadings;
class StreetStage;
class StreetCandidateStage;
class ExtraneousTextStage;
class ResultFinishingStage;
class StreetNameStartStage;
class StreetNameEndStage;
class WordNameMatchStage;
class StreetNameSearchStage;
class StreetNameRuleTests;
class StreetNameEvaluationStage;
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
  // For the route walk and the SuiteLink step: the secondary stage's
  // RecordSecondaryValues and AssignSuiteLinkSecondary.
  void RecordSecondaryValues(const std::uint8_t* low, const std::uint8_t* high, std::int32_t mode,
                             std::uint8_t passOrKind7, bool slash, const StreetChoice& reading);
  void AssignSuiteLinkSecondary(const SecondaryGroupList& groups, std::string& suiteNumber,
                                const std::string& suiteDesignator);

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
  // pass.
  LastLineStage& LastLine() { return *lastLine_; }
  int a_control_processor(void* lines);
  void RestoreCityFromLocators();

  // The PO Box and route lines of the lookup (control/line_kind/).
  LineKindStage& LineKind() { return *lineKind_; }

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

  // Street: the street-name starts, search and match evaluation (street/search/).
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

  // Set when the line has a secondary number.
  std::uint8_t secondarySeen = 0;

  FirmSearchArea firmSearchArea;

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


  StreetAnalysisLimits limits_;

  std::unique_ptr<AmsDatabase> database_;
  std::unique_ptr<InputTextTable> textTable_;
  std::unique_ptr<DirectorySearchStep> searchStep_;
  std::unique_ptr<AFBUF> afbuf_;
  std::unique_ptr<BFBUF> bfbuf_;
  std::unique_ptr<OptionFourRecord> optionFour_;
  std::list<StreetRecordDetail> streetRecords_;
  std::unique_ptr<AddressComponentBuilder> componentBuilder_;
  std::unique_ptr<FormatAnalyzer> formatAnalyzer_;
  LexiconEntryList* lexicon_ = nullptr;
  std::unique_ptr<LineDesignatorAnalyzer> lineDesignators_;
  std::unique_ptr<LastLineStage> lastLine_;
  std::unique_ptr<LineKindStage> lineKind_;
  // The finishing stages.
  std::unique_ptr<ExtraneousTextStage> extraneousText_;
  std::unique_ptr<ResultFinishingStage> resultFinishing_;

 public:
  // Street: the street stage, which owns the street sub-stages and their work areas (street/).
  StreetStage& Street() const { return *street_; }
  // Its parts, for the engine's steps and the stages that are given them.
  StreetMatchWorkspace& StreetWorkspace() const;
  StreetCandidatePool& CandidatePool() const;
  BinaryMatchWorkspace& BinaryWorkspace() const;
  // The work table of a span of several words searched piece by piece.
  WordSpanMatchTable& WordSpanTable() const;
  CandidateList& Candidates() const;
  StreetCandidateMatcher& CandidateMatcher() const;
  TextRangeStage& TextRanges() const;
  SecondaryStage& Secondary() const;
  Zip4AssignmentStage& Zip4Assignment() const;
  const StreetLineWordTests& WordTests() const;
  DirectoryNameComparison& DirectoryName();
  const DirectoryNameComparison& DirectoryName() const;
  const StreetNameWordReadings& WordReadings() const;
  // For the parsed input and the route step: the word tests' IsFractionAt.
  bool IsFractionAt(int p) const;
  // For the callers outside the street stage (the street-name search and
  // the military line): the candidate stage's steps they call.
  int NumberWordToDigits(const WordAlternative& w, StreetEvaluation& evaluation, bool target);
  std::int32_t CopySecondaryNumberList(BinaryMatchWorkspace& workspace, const AFBUF& afbuf);
  void ResetBinaryPass(BinaryMatchWorkspace& workspace, StreetRecordCandidate& record, std::int32_t oneStreet);
  void EvaluateRecordResult(StreetSearchInput& input, BinaryMatchWorkspace& workspace, std::int32_t& code,
                            std::uint8_t& level, std::int32_t zip);
  void FillStreetMatchDetail(StreetMatchDetail& detail, StreetSearchInput& input,
                             const StreetRecordCandidate& candidate, std::int32_t first, std::int32_t spanLength);
  int MatchAcceptedCandidates(StreetNameEvaluation& ev, StreetSearchInput& input, StreetMatchSummary& summary,
                              StreetMatchSummary& chosen);
  bool ChooseZipCandidate(int entry, std::int32_t& addOn, std::int32_t& zip, std::int32_t& score,
                          std::int32_t& slot, bool& unique);
  void RecordStreetMatchAnchors(const StreetNameCandidate& entry, std::int32_t line);

 private:
  std::unique_ptr<StreetStage> street_;

 public:
  // The street-name search stages are the street stage's (street/search/).
  // For the house numbers and the candidate preparation: the street-name
  // end's AddUnreadablePredirectionals and LocateStreetNameEnd.
  int AddUnreadablePredirectionals(const WordAlternative& w, int p, StreetSearchInput& input);
  int LocateStreetNameEnd(const StreetNameCandidate& name, StreetSearchInput& input, const ZipCandidate& zip);
  // For the parsed primary number: the evaluation's PositionClass and
  // ReadsEastOrWest. For the firm search and the accepted candidates: the
  // rule tests' CountPositionsOfClass, RecordConfirmsSuffix and WordBeside,
  // the evaluation's FinishStreetMatchSummaries and ScreenAcceptedCandidate.
  int PositionClass(int p) const;
  bool ReadsEastOrWest(int p) const;
  int CountPositionsOfClass(int start, int count, int cls) const;
  bool RecordConfirmsSuffix(const WordAlternative& w, int cls) const;
  const WordAlternative& WordBeside(const WordAlternative& w, int k) const;
  int FinishStreetMatchSummaries(const StreetNameEvaluation& ev, const StreetMatchOutcome& outcome,
                                 StreetMatchSummary& summary, StreetMatchSummary& chosenSummary);
  CandidateScreen ScreenAcceptedCandidate(const StreetNameEvaluation& ev, int pos, bool& previousShortened,
                                          const StreetSearchInput& input, int lastProcessedStatus,
                                          StreetNameCandidate& copy);
  // For the house numbers' spans: the name matches' AddLexiconNameMatch,
  // SearchStreetNameCodes and CollectAlternativeMatches.
  int AddLexiconNameMatch(const WordAlternative& w, const LexiconEntry& entry, StreetEvaluation& evaluation);
  int SearchStreetNameCodes(int p, const WordAlternative& w, int type, StreetEvaluation& evaluation);
  int CollectAlternativeMatches(const StreetEvaluationInput& input, int p, const ::WordGroup& group,
                                StreetEvaluation& evaluation);


 public:
  // The control stages of the line kinds (control/line_kind/).
  // The second control step: the line formats, the control kinds, their
  // searches and finishing.
  SecondControlStep& SecondControl() { return *secondControl_; }
  // The urbanization of a Puerto Rico address.
  PuertoRicoUrbanization& Urbanization() { return *urbanization_; }

 private:
  std::unique_ptr<PuertoRicoUrbanization> urbanization_;
  std::unique_ptr<SecondControlStep> secondControl_;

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
