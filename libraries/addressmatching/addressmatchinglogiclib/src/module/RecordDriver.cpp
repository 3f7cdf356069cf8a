// The per-record driver of the matching module: one record through the
// pipeline, then its match code word.

#include <memory>
#include <string>

#include "CaughtErrors.h"
#include "matchinglogic/AnswerStack.h"
#include "matchinglogic/DrillDownLogic.h"
#include "matchinglogic/MatchCodeWord.h"
#include "matchinglogic/MatchResultSummary.h"
#include "matchinglogic/MatchingInput.h"
#include "matchinglogic/MatchingModule.h"
#include "matchinglogic/MatchingOutput.h"
#include "parsing/AddressBlockParser.h"
#include "parsing/MatchingPrefs.h"

namespace AddressMatching::MatchingLogic {

namespace {

constexpr std::int32_t kProcessRecordLine = 0;
constexpr std::int32_t kSearchCandidatesLine = 0;

// The code word of the output as it stands.
std::uint32_t RecordCodeWord(const CMatchingOutput& output, unsigned releaseCode) {
  // Reads output and changes nothing in it, so it must run after the last field has been set.
  CMatchResultSummary summary;
  output.FillResultSummary(summary);
  CMatchCodeWordSource source;
  source.flagA = summary.GetCoded() != 0;
  source.flagB = summary.GetHasCarrierRoute() != 0;
  source.flagC = summary.GetHasZipPlus4() != 0;
  source.flagD = summary.GetHasLotNumber() != 0;
  source.flagE = summary.GetDPVCoded() != 0;
  source.detail7 = summary.GetEWSCoded() != 0;
  source.extraFlag = summary.GetLACSCoded() != 0;
  source.defaultRecord = output.MatchedToDefault != 0;
  source.recordTypeLetter = summary.GetRecordTypeLetter();
  source.resultCode = summary.GetResultCode();
  const std::string zipPlus4 = output.GetZipPlus4Text();
  // The checksum covers both address lines, city, state and ZIP+4 text, so a later change to one
  // of them calls for a new code word.
  source.checkValue = ComputeUpperTextChecksum(output.AddressLine1.c_str(), output.AddressLine2.c_str(),
                                               output.City.c_str(), output.State.c_str(), zipPlus4.c_str());
  // Codes 0 to 31 pass through, and larger ones become -1: 31 stays 31, 32 gives -1.
  const int release = releaseCode < 32 ? static_cast<int>(releaseCode) : -1;
  return EncodeMatchCodeWord(source, release);
}

}  // namespace

// Lends one record its parser, drill-down and answer stack. The first lease takes the module's
// kept set, which outlives the record and spares rebuilding it; a lease taken meanwhile builds its
// own set and deletes it at the end. The lease must not outlive the module.
class CMatchingModule::RecordWorkLease {
 public:
  explicit RecordWorkLease(CMatchingModule& module)
      : module_(module), kept_(!module.keptParserTaken_.exchange(true, std::memory_order_acquire)) {
    try {
      // References to the owning pointers let one piece of code fill either set; a kept object
      // that already exists is reused with its old contents.
      std::unique_ptr<Parsing::CAddressBlockParser>& parser = kept_ ? module.keptParser_ : ownParser_;
      std::unique_ptr<CDrillDownLogic>& drill = kept_ ? module.keptDrill_ : ownDrill_;
      std::unique_ptr<CCASSAnswerStack>& stack = kept_ ? module.keptStack_ : ownStack_;
      if (parser == nullptr) parser = NewParser();
      if (drill == nullptr) drill = std::make_unique<CDrillDownLogic>();
      if (stack == nullptr) stack = std::make_unique<CCASSAnswerStack>();
      parser_ = parser.get();
      drill_ = drill.get();
      stack_ = stack.get();
    } catch (...) {
      // The destructor does not run for an object whose constructor throws, so the flag has to be
      // given back here or the kept set would stay taken.
      ReturnKept();
      throw;
    }
  }
  ~RecordWorkLease() { ReturnKept(); }
  RecordWorkLease(const RecordWorkLease&) = delete;
  RecordWorkLease& operator=(const RecordWorkLease&) = delete;

  Parsing::CAddressBlockParser& Parser() { return *parser_; }
  CDrillDownLogic& Drill() { return *drill_; }
  CCASSAnswerStack& Stack() { return *stack_; }

 private:
  std::unique_ptr<Parsing::CAddressBlockParser> NewParser() {
    auto parser = std::make_unique<Parsing::CAddressBlockParser>();
    // The token processor is the module's own, shared by the kept parser and extra ones alike.
    parser->SetTokenProcessor(&module_.tokens_);
    return parser;
  }
  void ReturnKept() {
    // A lease with its own set must leave the flag alone, as another lease may be holding the kept
    // set.
    if (kept_) module_.keptParserTaken_.store(false, std::memory_order_release);
  }

  // Declared before kept_, in the order the constructor initialises them.
  CMatchingModule& module_;
  const bool kept_;
  std::unique_ptr<Parsing::CAddressBlockParser> ownParser_;
  std::unique_ptr<CDrillDownLogic> ownDrill_;
  std::unique_ptr<CCASSAnswerStack> ownStack_;
  Parsing::CAddressBlockParser* parser_ = nullptr;
  CDrillDownLogic* drill_ = nullptr;
  CCASSAnswerStack* stack_ = nullptr;
};

void CMatchingModule::DropKeptParser() {
  // Takes the flag just as a lease does. If a record is using the kept set, nothing is dropped,
  // since deleting it would pull the objects from under that record.
  if (keptParserTaken_.exchange(true, std::memory_order_acquire)) return;
  keptParser_.reset();
  keptDrill_.reset();
  keptStack_.reset();
  keptParserTaken_.store(false, std::memory_order_release);
}

// Runs one record with leased work objects. Exceptions become an error result, and the code word
// is written after success and failure alike, from whatever output then holds.
ErrorHandling::CGenericError CMatchingModule::ProcessRecord(const CMatchingInput& input, unsigned releaseCode,
                                                            const CMatchingPrefs& prefs, CMatchingOutput& output) {
  ErrorHandling::CGenericError error;
  try {
    // The address pipeline resets the parser and the stack before it reads
    // the lines.
    RecordWorkLease lease(*this);
    CDrillDownLogic& drill = lease.Drill();
    // The drill-down may come from an earlier record, so its state is cleared and the current
    // ZIP+4 reader and reference tables are set each time.
    drill.Reset();
    drill.Attach(dataFiles_.GetZipPlus4Reader(), this);
    drill.SetReferenceTables(tables_);
    // ProcessAddress gets a copy, so the caller's preferences stay the same for the next record.
    CMatchingPrefs recordPrefs = prefs;
    error = ProcessAddress(input, drill, lease.Parser(), recordPrefs, output, lease.Stack());
  } catch (...) {
    error = ReportCaughtException("ProcessRecord", kProcessRecordLine);
  }
  output.MatchCodeWord = RecordCodeWord(output, releaseCode);
  return error;
}

ErrorHandling::CGenericError CMatchingModule::SearchCandidatesForRecord(const CMatchingInput& input,
                                                                        const CMatchingPrefs& prefs,
                                                                        CMatchingOutput& output) {
  try {
    // A fresh parser is used here instead of a lease, and no match code word is computed.
    Parsing::CAddressBlockParser parser;
    parser.SetTokenProcessor(&tokens_);
    CMatchingPrefs recordPrefs = prefs;
    return MatchParsedInput(input, parser, recordPrefs, output);
  } catch (...) {
    return ReportCaughtException("SearchCandidatesForRecord", kSearchCandidatesLine);
  }
}

}  // namespace AddressMatching::MatchingLogic
