#pragma once
// The matching module: everything one task needs to match addresses. It owns
// the readers of the data products, the geographic, LACSLink and SuiteLink
// engines, the token-list processor and the phonetic keys of the route words;
// it opens the products one data-file type at a time and answers DPV
// questions for the answer collection.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "datafiles/DataFileInfo.h"
#include "datafiles/DataFileModule.h"
#include "datatypes/PhoneticKey.h"
#include "errorhandling/GenericError.h"
#include "filehandling/FileLocation.h"
#include "matchinglogic/DPVLookupInterface.h"
#include "matchinglogic/MatchingEngines.h"
#include "matchinglogic/ReferenceTables.h"
#include "matchinglogic/StreetVariants.h"
#include "parsing/TokenListProcessor.h"

namespace AddressMatching::Parsing {
class CAddressBlockParser;
}  // namespace AddressMatching::Parsing

namespace AddressMatching::MatchingLogic {

class CCASSAnswerStack;
class CDrillDownLogic;
class CMatchingInput;
class CMatchingOutput;
class CMatchingPrefs;
class CStreetSearchKey;
struct CMatcherServices;

// The text upper-cased without the first occurrence of the word, into out;
// false (out untouched) when the word does not occur.
bool RemoveFirstOccurrence(const std::string& word, const std::string& text, std::string& out);

// The option bytes that steer the opening operations.
namespace MatchingOption {
constexpr std::size_t NoPrompt = 0;           // non-zero: never ask the user for a missing file
constexpr std::size_t Reserved = 1;           // not read
constexpr std::size_t AddressDataChoice = 2;  // non-zero: Address.cas (type 1, then 6); 0: type 2 alone
constexpr std::size_t ReleaseCheck = 3;       // non-zero: eLOT, DPV, RDI, DSF2 held to the Address.cas release
constexpr std::size_t Count = 4;
}  // namespace MatchingOption

// The words whose phonetic keys the route-name variants compare with.
namespace RouteWord {
constexpr std::size_t Us = 0;
constexpr std::size_t State = 1;
constexpr std::size_t Count = 2;
constexpr std::size_t Interstate = 3;
}  // namespace RouteWord

class CMatchingModule final : public DataFiles::IDPVLookupInterface {
 public:
  using ComponentID = DataFileInfo::ComponentID;

  // With the engines of the factory.
  CMatchingModule();
  explicit CMatchingModule(CMatchingEngines engines);
  ~CMatchingModule();
  CMatchingModule(const CMatchingModule&) = delete;
  CMatchingModule& operator=(const CMatchingModule&) = delete;

  std::uint8_t GetOption(std::size_t index) const { return options_.at(index); }
  void SetOption(std::size_t index, std::uint8_t value) { options_.at(index) = value; }

  // Options 0, 0, 1, 1, then every product closed and every component reset.
  ErrorHandling::CGenericError ResetOptionsAndCloseFiles();
  // Not initialised, all data files closed, the code caches emptied, the
  // engines closed or unloaded.
  void ResetComponents();

  // Each opens its product through InitDatafile once; a loaded product
  // answers success at once. An absent engine gives one warning and success.
  ErrorHandling::CGenericError InitAddressDataFiles();
  ErrorHandling::CGenericError InitDPV();
  ErrorHandling::CGenericError InitDSF();  // under one lock of the process
  ErrorHandling::CGenericError InitGeoDataFile();
  ErrorHandling::CGenericError InitLACSLinkFile();
  ErrorHandling::CGenericError InitELotFile();
  ErrorHandling::CGenericError InitRDIFile();
  ErrorHandling::CGenericError InitSuiteLinkFile();
  bool IsDPVFlagSet() const { return dataFiles_.IsDPVFlagSet(); }

  // Opens one located data file by its type.
  ErrorHandling::CGenericError InitDataFileByType(const FileHandling::CFileLocation& location, ComponentID type);
  // Address data (types 1, 2, 15): once until the next reset.
  ErrorHandling::CGenericError InitAddressFile(const FileHandling::CFileLocation& location);

  // 7, 8, 9: the engine's own state (false without an engine); any other
  // type: whether the data files hold it open.
  bool IsComponentLoaded(ComponentID type) const;
  bool IsInitialised() const { return initialised_; }

  // For one candidate of a parsed address: confirmed (DPV 'Y'), the "TA"
  // footnote after the first code, and the secondary result ('Y'; with
  // secondary-as-is also 'D' and 'S'). All false without DPV data.
  DataFiles::CDPVQuickCheck LookupDPV(const CMatchingInput& input, CParsedAddressInterface& parsed,
                                      const CAnswerCandidate& candidate, bool secondaryAsIs) override;
  bool IsDPVLoaded() const override { return dataFiles_.GetDPVReader() != nullptr; }

  // Post-match support of the LACSLink and SuiteLink steps and the
  // single-address task.
  // Standardizes component input without a search: the street text
  // classified, then the components turned into the output. The
  // classification's error, else none.
  ErrorHandling::CGenericError RunCandidateMatch(const CMatchingInput& input, const CMatchingPrefs& prefs,
                                                 CMatchingOutput& output) const;
  // The input of a re-match from a finished output: the tagged block (marked
  // "A" when marker is 'A') for block input, else the five address lines;
  // other fields of the input stay.
  static void OutputToInput(const CMatchingPrefs& prefs, const CMatchingOutput& output, char marker,
                            CMatchingInput& input);
  // Whether a '#' unit of the answer stands as it is; false when the input
  // wrote the '#' itself or a street record's DPV footnotes are exactly AABB.
  static bool CheckPoundUnit(const CMatchingInput& input, const CMatchingPrefs& prefs, const CMatchingOutput& output);

  // One record: a drill-down over the address data and a parser, the
  // per-address pipeline, then the match code word of the output (also when
  // the pipeline failed). The pipeline's error; nothing is raised.
  ErrorHandling::CGenericError ProcessRecord(const CMatchingInput& input, unsigned releaseCode,
                                             const CMatchingPrefs& prefs, CMatchingOutput& output);

  // A parse of the record and its output written without a search, the
  // drill-down and the steps after the match; no code word. Its failure is
  // returned; nothing is raised.
  ErrorHandling::CGenericError SearchCandidatesForRecord(const CMatchingInput& input, const CMatchingPrefs& prefs,
                                                         CMatchingOutput& output);
  // RunCandidateMatch, its error unchanged.
  ErrorHandling::CGenericError RunCandidateMatchEntry(const CMatchingInput& input, const CMatchingPrefs& prefs,
                                                      CMatchingOutput& output) const {
    return RunCandidateMatch(input, prefs, output);
  }

  // One address from the input to the finished output: the match, the
  // delivery-point alternate, the LACSLink and SuiteLink steps, the
  // high-rise re-match, the LOT number and RDI flag of a match, geocoding
  // and the ZIP record completion. An error caught in the match or left by
  // a step is returned; nothing is raised.
  ErrorHandling::CGenericError ProcessAddress(const CMatchingInput& input, CDrillDownLogic& drill,
                                              Parsing::CAddressBlockParser& parser, CMatchingPrefs& prefs,
                                              CMatchingOutput& output);
  // ProcessAddress with the answer stack given, reset first.
  ErrorHandling::CGenericError ProcessAddress(const CMatchingInput& input, CDrillDownLogic& drill,
                                              Parsing::CAddressBlockParser& parser, CMatchingPrefs& prefs,
                                              CMatchingOutput& output, CCASSAnswerStack& stack);
  // The match proper: the parsed input prepared, the attempts over the
  // address lines, the answer selection into the output and the suggestion
  // list. An exception of the attempts or the selection is logged,
  // published and returned; the output is finished from what the stack
  // holds.
  ErrorHandling::CGenericError MatchAddressImp(const CMatchingInput& input, CDrillDownLogic& drill,
                                               Parsing::CAddressBlockParser& parser, CMatchingPrefs& prefs,
                                               CMatchingOutput& output, CCASSAnswerStack& stack);

  // The match attempts over the delivery lines and the line preferences.
  void RunMatchAttempts(const CMatchingPrefs& prefs, CDrillDownLogic& drill, Parsing::CAddressBlockParser& parser,
                        CCASSAnswerStack& stack);
  // Tries the candidate delivery lines in turn until one fills the stack.
  void AttemptOverLines(const CMatchingPrefs& prefs, CDrillDownLogic& drill, Parsing::CAddressBlockParser& parser,
                        const CStreetSearchKey& options, CCASSAnswerStack& stack);
  // The passes of one line: first and second pass, sub-passes, relaxation.
  void AttemptOnCurrentLine(const CMatchingPrefs& prefs, CDrillDownLogic& drill, Parsing::CAddressBlockParser& parser,
                            const CStreetSearchKey& options, DataFiles::CLastLineInterface& lastLine,
                            CCASSAnswerStack& stack);
  // One street pass: the search, street variants, the EWS check and the
  // broad search when the answers do not settle the address.
  void AttemptStreetPass(Parsing::CAddressBlockParser& parser, CDrillDownLogic& drill, const CStreetSearchKey& options,
                         DataFiles::CLastLineInterface& lastLine, CCASSAnswerStack& stack);
  // Exactly one answer after the selection, DPV-confirmed or without DPV
  // data.
  bool IsSingleConfirmedAnswer(Parsing::CAddressBlockParser& parser, CCASSAnswerStack& stack);
  // Moves to the next delivery line when its answer is better.
  void TryNextDeliveryLine(const CMatchingPrefs& prefs, CDrillDownLogic& drill, Parsing::CAddressBlockParser& parser,
                           const CStreetSearchKey& options, CCASSAnswerStack& stack);
  // The input of the re-match of a LACSLink-converted address: the
  // converted address, urbanization and last line where the incoming ones
  // stood, with what the incoming lines carried besides the address (the
  // unit only when keepUnit allows); a layout block for block input. Only
  // result changes.
  void BuildLACSLinkInput(const CMatchingInput& incoming, Parsing::CAddressBlockParser& parser,
                          const CMatchingPrefs& prefs, const CMatchingOutput& first, const CMatchingOutput& converted,
                          CMatchingInput& result, CCASSAnswerStack& stack, bool keepUnit);
  // The match of an input with a private copy of the preferences.
  ErrorHandling::CGenericError RematchAddress(const CMatchingPrefs& prefs, CDrillDownLogic& drill,
                                              Parsing::CAddressBlockParser& parser, const CMatchingInput& input,
                                              CMatchingOutput& output, CCASSAnswerStack& stack);
  // A parsed input prepared and written out without a search.
  ErrorHandling::CGenericError MatchParsedInput(const CMatchingInput& input, Parsing::CAddressBlockParser& parser,
                                                CMatchingPrefs& prefs, CMatchingOutput& output);

  // The LACSLink step: the engine's conversion matched again and taken over
  // with its footnote, indicator and result code. Skipped when error holds
  // one, LACSLink is off or no engine is loaded. Works on a copy: an engine
  // error, a failed re-match or an exception leaves the output as it was
  // and becomes error.
  void DoLACSLinkProcessing(ErrorHandling::CGenericError& error, CDrillDownLogic& drill,
                            Parsing::CAddressBlockParser& parser, const CMatchingInput& input,
                            const CMatchingPrefs& prefs, CMatchingOutput& output, CCASSAnswerStack& stack);
  // The SuiteLink step for a qualifying high-rise or business address: the
  // suite found for one of its business names added and matched again, or
  // only the SuiteLink footnote. An exception or a failed re-match leaves
  // the output as it was and becomes error; lookup errors are logged.
  void DoSuiteLinkStep(ErrorHandling::CGenericError& error, CDrillDownLogic& drill,
                       Parsing::CAddressBlockParser& parser, const CMatchingInput& input, const CMatchingPrefs& prefs,
                       CMatchingOutput& output, CCASSAnswerStack& stack);

  // Narrows several answers to one where the rules allow.
  void SelectAnswer(CCASSAnswerStack& stack, Parsing::CAddressBlockParser& parser);

  Parsing::CTokenListProcessor& GetTokenProcessor() { return tokens_; }
  DataFiles::CDataFileModule& GetDataFiles() { return dataFiles_; }
  const DataFiles::CDataFileModule& GetDataFiles() const { return dataFiles_; }
  // Empty until the address data is opened.
  const DataTypes::CPhoneticKey& GetRouteWordKey(std::size_t word) const { return routeKeys_.at(word); }
  IGeographicEngine* GetGeographicEngine() const { return engines_.geographic.get(); }
  ILACSLinkEngine* GetLACSLinkEngine() const { return engines_.lacsLink.get(); }
  ISuiteLinkEngine* GetSuiteLinkEngine() const { return engines_.suiteLink.get(); }

 private:
  ErrorHandling::CGenericError InitComponentOnce(ComponentID type);
  ErrorHandling::CGenericError Locate(ComponentID type, bool promptAllowed);
  bool PromptAllowed() const { return options_[MatchingOption::NoPrompt] == 0; }
  bool HasEngine(ComponentID type) const;
  ErrorHandling::CGenericError InitEngineFile(const FileHandling::CFileLocation& location, ComponentID type);
  ErrorHandling::CGenericError InitEWS(const FileHandling::CFileLocation& location);
  // The City-State data and DPV lookups of the answer selection.
  CMatcherServices Services(DataFiles::CCityStateDataInterface& cityState) const;
  // Wires the drill-down for the passes over the parser's selected line.
  void WireDrillDown(const CMatchingPrefs& prefs, CDrillDownLogic& drill, Parsing::CAddressBlockParser& parser,
                     DataFiles::CLastLineInterface& lastLine, CCASSAnswerStack& stack);
  void BuildSuggestionList(const CMatchingPrefs& prefs, Parsing::CAddressBlockParser& parser,
                           const CCASSAnswerStack& suggestions, CMatchingOutput& output);
  void MatchDeliveryPointAlternate(const CMatchingInput& input, CDrillDownLogic& drill,
                                   Parsing::CAddressBlockParser& parser, const CMatchingPrefs& prefs,
                                   CMatchingOutput& output, CCASSAnswerStack& stack);
  ErrorHandling::CGenericError RematchHighRise(const CMatchingInput& input, CDrillDownLogic& drill,
                                               Parsing::CAddressBlockParser& parser, CMatchingPrefs& prefs,
                                               CMatchingOutput& output, CCASSAnswerStack& stack);
  void DoSuiteLinkProcessingImp(CDrillDownLogic& drill, Parsing::CAddressBlockParser& parser,
                                const CMatchingInput& input, const CMatchingPrefs& prefs, const CMatchingOutput& output,
                                CMatchingOutput& suiteOutput, CCASSAnswerStack& stack);
  void RunLinkSteps(ErrorHandling::CGenericError& error, CDrillDownLogic& drill, Parsing::CAddressBlockParser& parser,
                    const CMatchingInput& input, const CMatchingPrefs& prefs, CMatchingOutput& output,
                    CCASSAnswerStack& stack);
  // A matched output (one answer, with or without an add-on range) gets its
  // LOT number and RDI flag from the eLOT and RDI data that are open.
  void CompleteStreetOutput(const CMatchingPrefs& prefs, CMatchingOutput& output) const;
  void CompleteAfterSteps(const CMatchingInput& input, const CMatchingPrefs& prefs, CMatchingOutput& output);
  // The kept parser, drill-down and answer stack for one record, or ones of
  // its own for a record processed while another holds the kept ones.
  class RecordWorkLease;
  // Drops the kept parser, drill-down and answer stack (and what they still
  // hold of the closed files).
  void DropKeptParser();

  std::array<std::uint8_t, MatchingOption::Count> options_{0, 0, 1, 1};
  bool initialised_ = false;
  bool fullCheck_ = true;
  CMatchingEngines engines_;
  DataFiles::CDataFileModule dataFiles_;
  Parsing::CTokenListProcessor tokens_;
  std::array<DataTypes::CPhoneticKey, 4> routeKeys_;
  CReferenceTables tables_ = BuiltInReferenceTables();
  CStreetVariants variants_;
  // The parser, drill-down and answer stack of the records processed one
  // after the other, kept with their buffers; each record resets them before
  // reading its lines.
  std::unique_ptr<Parsing::CAddressBlockParser> keptParser_;
  std::unique_ptr<CDrillDownLogic> keptDrill_;
  std::unique_ptr<CCASSAnswerStack> keptStack_;
  std::atomic<bool> keptParserTaken_{false};
};

}  // namespace AddressMatching::MatchingLogic
