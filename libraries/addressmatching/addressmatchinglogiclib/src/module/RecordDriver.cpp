// The per-record driver of the matching module: one record through the
// pipeline, then its match code word.

#include <memory>
#include <string>

#include "CaughtErrors.h"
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
  source.checkValue = ComputeUpperTextChecksum(output.AddressLine1.c_str(), output.AddressLine2.c_str(),
                                               output.City.c_str(), output.State.c_str(), zipPlus4.c_str());
  const int release = releaseCode < 32 ? static_cast<int>(releaseCode) : -1;
  return EncodeMatchCodeWord(source, release);
}

}  // namespace

class CMatchingModule::ParserLease {
 public:
  explicit ParserLease(CMatchingModule& module) : module_(module) {
    if (module.keptParserTaken_.exchange(true, std::memory_order_acquire)) {
      own_ = NewParser();
      parser_ = own_.get();
      return;
    }
    try {
      if (module.keptParser_ == nullptr) module.keptParser_ = NewParser();
    } catch (...) {
      module.keptParserTaken_.store(false, std::memory_order_release);
      throw;
    }
    parser_ = module.keptParser_.get();
  }
  ~ParserLease() {
    if (own_ == nullptr) module_.keptParserTaken_.store(false, std::memory_order_release);
  }
  ParserLease(const ParserLease&) = delete;
  ParserLease& operator=(const ParserLease&) = delete;

  Parsing::CAddressBlockParser& Parser() { return *parser_; }

 private:
  std::unique_ptr<Parsing::CAddressBlockParser> NewParser() {
    auto parser = std::make_unique<Parsing::CAddressBlockParser>();
    parser->SetTokenProcessor(&module_.tokens_);
    return parser;
  }

  CMatchingModule& module_;
  std::unique_ptr<Parsing::CAddressBlockParser> own_;
  Parsing::CAddressBlockParser* parser_ = nullptr;
};

void CMatchingModule::DropKeptParser() {
  if (keptParserTaken_.exchange(true, std::memory_order_acquire)) return;
  keptParser_.reset();
  keptParserTaken_.store(false, std::memory_order_release);
}

ErrorHandling::CGenericError CMatchingModule::ProcessRecord(const CMatchingInput& input, unsigned releaseCode,
                                                            const CMatchingPrefs& prefs, CMatchingOutput& output) {
  ErrorHandling::CGenericError error;
  try {
    CDrillDownLogic drill;
    drill.Attach(dataFiles_.GetZipPlus4Reader(), this);
    drill.SetReferenceTables(tables_);
    // The address pipeline resets the parser before it reads the lines.
    ParserLease lease(*this);
    CMatchingPrefs recordPrefs = prefs;
    error = ProcessAddress(input, drill, lease.Parser(), recordPrefs, output);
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
    Parsing::CAddressBlockParser parser;
    parser.SetTokenProcessor(&tokens_);
    CMatchingPrefs recordPrefs = prefs;
    return MatchParsedInput(input, parser, recordPrefs, output);
  } catch (...) {
    return ReportCaughtException("SearchCandidatesForRecord", kSearchCandidatesLine);
  }
}

}  // namespace AddressMatching::MatchingLogic
