// One record of a batch: the matching input from the record, reuse of the
// result stored in the record when the recoding mode allows it, the match,
// the name fields, the output fields and the statistics.
#include <exception>
#include <mutex>
#include <optional>

#include "errorhandling/ResultCodes.h"
#include "generalcode/Logger.h"
#include "generalcode/RecordFieldNames.h"
#include "matchinglogic/MatchCodeWord.h"
#include "matchinglogic/OutputCasing.h"
#include "tasksupport/MatchCodeWord.h"
#include "usbatch/USBatchImp.h"

namespace USImplementation {

using ErrorHandling::CGenericError;
namespace ML = AddressMatching::MatchingLogic;

namespace {

// Passed to CaughtTaskError as the line of a failure in the record step. It is a fixed number and
// does not follow the code when lines move.
constexpr int kRecordStepLine = 1091;
// Marks a result taken from the record instead of from a match. ProcessRecord results of 0 or more
// leave DoWorkOnUpdateRec earlier, so in the shared closing part the value 2 can only come from
// reuse.
constexpr std::int32_t kReusedResultCode = 2;

// Recoding modes of the CertifyFlag property.
constexpr int kRecodeAlways = 1;
// In this mode no record is matched and no stored result is written out: the outputs are copied
// from the input and the stored code word is only counted.
constexpr int kStatisticsOnly = 4;

// The result type a stored record-type letter stands for (17: none).
std::int32_t RecordResultTypeOfLetter(char letter) {
  switch (letter) {
    case 'F': return 0;
    case 'G': return 1;
    case 'P': return 4;
    case 'S': return 10;
    // An empty record type reaches this case too, since the caller passes a zero byte for it.
    default: return 17;
  }
}

// Ties a record field to its part of NameParts, so that one table drives both the reading and the
// writing in ParseNames.
struct RecordNameField {
  std::int32_t id;
  std::string NameParts::*part;
};
constexpr RecordNameField kRecordNameFields[] = {
    {FLD_NAME_SALUTATION, &NameParts::salutation}, {FLD_FIRST_NAME, &NameParts::first},
    {FLD_NAME_MIDDLE, &NameParts::middle},         {FLD_LAST_NAME, &NameParts::last},
    {FLD_NAME_SUFFIX, &NameParts::suffix},
};

// A new record's matching input, which every record's own is reset from: a
// copy keeps the storage its target holds.
const ML::CMatchingInput& NewRecordInput() {
  static const ML::CMatchingInput fresh;
  return fresh;
}

}  // namespace

// Builds an output from the input alone, with the casing preferences applied. Texts the branches
// below do not set stay as the caller passed them.
void CopyInputToOutput(const ML::CMatchingInput& input, std::uint32_t storedCodeWord, const ML::CMatchingPrefs& prefs,
                       ML::CMatchingOutput& output) {
  output.MatchCodeWord = storedCodeWord;
  // The business name is taken over only when its casing is switched on; otherwise output.Business
  // is left untouched.
  if (prefs.UPDATECASE_BUSINESS) {
    output.Business = input.Business;
    ML::ApplyFieldCasing(prefs, ML::CasingKinds::Business, output.Business);
  }
  auto cased = [&prefs](std::string text) {
    ML::ApplyOutputCasing(prefs, prefs.CASING, ML::CasingKinds::Plain, text);
    return text;
  };
  // An address block stands for the whole address, so the separate lines are not looked at once it
  // has text.
  if (!input.AddressBlock.empty()) {
    output.AddressBlock = cased(input.AddressBlock);
    return;
  }
  output.AddressLine1 = cased(input.AddressLine1);
  output.AddressLine2 = cased(input.AddressLine2);
  // A given last line takes the place of city, state and ZIP code, which are then not copied.
  // State and ZIP code are copied without casing.
  if (input.LastLine.empty()) {
    output.City = cased(input.City);
    output.State = input.State;
    output.GetFIPSCountyCode();
    output.ZipCode = input.ZipCode;
  } else {
    output.LastLine = cased(input.LastLine);
  }
  output.UrbanizationLine = cased(input.Urbanization);
}

void USBatchImp::ParseNames(int slot, CVokraDelimRecord& records, const ML::CMatchingPrefs& prefs) {
  NameParts input;
  // A name field missing from the input list comes back as an empty part, so the parser gets all
  // five parts either way.
  for (const RecordNameField& field : kRecordNameFields) records.GetInputStdString(slot, field.id, input.*(field.part));
  const std::optional<int> casing = prefs.UPDATECASE_NAMES ? std::optional<int>(prefs.CASING) : std::nullopt;
  const NameParts parsed = nameParser_->ParseName(input, casing);
  // Parts whose field is not in the output list are dropped by SetOutputString.
  for (const RecordNameField& field : kRecordNameFields) {
    records.SetOutputString(slot, field.id, (parsed.*(field.part)).c_str());
  }
}

// Closes a record on every path that yields a summary: the code word goes to the slot's status,
// the counters to the task. Only the shared counters need the lock.
void USBatchImp::RecordDone(int slot, CVokraDelimRecord& records, const ML::CMatchResultSummary& summary) {
  records.SetRecordStatus(slot, static_cast<std::int32_t>(ML::EncodeSummaryCodeWord(summary)));
  const std::lock_guard<std::mutex> hold(StatisticsLock());
  MutableStatistics().AddResult(summary, 1);
}

CGenericError USBatchImp::DoWorkOnUpdateRec(int slot, CVokraDelimRecord& records) {
  OSTREL_LOG_FROM(kBatchLogDomain, Logging::LogTrace, kBatchTaskSource, "DoWorkOnUpdateRec: record " << slot);
  try {
    if (!module_.IsInitialised()) {
      return CGenericError::CGenericErrorWithTextAndCode(ErrorHandling::ErrorType::FailedResult,
                                                         "The matching engine was not initialized.",
                                                         kComponentNotAvailable);
    }
    CGenericError result;
    ML::CMatchingOutput output;
    ML::CMatchingInput& input = recordInput_;
    // FillMatchingInput sets just three texts for an address block; without this reset the lines
    // and city of the record before would remain in the kept input.
    input = NewRecordInput();
    ML::CMatchResultSummary summary;
    summary.Init();
    const ML::CMatchingPrefs prefs = Prefs();
    // Stays 0 when the record brings no stored code word, and is then judged and decoded as 0
    // below.
    std::uint32_t word = 0;
    records.FillMatchingInput(slot, input, word);
    records.CopyOrigFields(slot);

    const int mode = release_.GetRecodingMode();
    bool reuse = false;
    if (mode != kRecodeAlways) {
      reuse = !StoredCodeNeedsRecoding(release_, word, input.AddressLine1.c_str(), input.AddressLine2.c_str(),
                                       input.City.c_str(), input.State.c_str(), input.ZipCode.c_str());
      std::string dsfData;
      // A listed DSF field must hold exactly 7 bytes for the stored result to stand; an empty one,
      // for instance, forces a new match. When the field is not listed, reuse stays as decided.
      if (reuse && records.GetInputStdString(slot, FLD_DSF_DATA, dsfData)) {
        records.SetOutputString(slot, FLD_DSF_DATA, dsfData.c_str());
        reuse = dsfData.size() == 7;
      }
    }
    bool newMatch = false;
    if (mode == kStatisticsOnly) {
      const std::uint32_t resultCode = ML::CodeWordLowBits(word);
      // Stored codes from 100 to 499 are kept for the count, such as 310; others, such as 0 or
      // 520, become 101 unless the result is reusable. Only the local word changes.
      if (!reuse && (resultCode < 100 || resultCode >= 500)) ML::CodeWordSetLowBits(101, &word);
    } else if (reuse) {
      CopyInputToOutput(input, word, prefs, output);
      output.ResultCode = static_cast<std::int32_t>(ML::CodeWordLowBits(word));
      result.code = kReusedResultCode;
    } else {
      result = module_.ProcessRecord(input, static_cast<unsigned>(release_.GetKnownReleaseCode()), prefs, output);
      // A negative code is a failed match: it goes on to the closing part below, which fills the
      // outputs from the input, and is still returned to the caller.
      newMatch = result.code >= 0;
    }

    if (newMatch) {
      // The order matters where steps share a field: a later one overwrites an earlier one, so
      // match results replace passed-through values and parsed names replace both.
      records.CopyPassThroughFields(slot);
      records.WriteMatchResult(slot, prefs, output);
      if (nameParsingOn_) ParseNames(slot, records, prefs);
      records.SetOutputInt(slot, FLD_SKIPPED_CERTIFY, 0);
      output.FillResultSummary(summary);
      RecordDone(slot, records, summary);
      return result;
    }

    records.InitOutputFromInput(slot);
    if (result.code == kReusedResultCode && mode != kStatisticsOnly) {
      // Empty texts and zeros of the reused output must not wipe the values just copied from the
      // input, so they are held back during this write only.
      records.SetWriteEmptyValues(false);
      records.WriteMatchResult(slot, prefs, output);
      records.SetWriteEmptyValues(true);
      // Both build their text from the input fields and run after WriteMatchResult, so that their
      // text is the one that stays.
      records.ComposeBarcodeDigits(slot);
      records.ComposeLastLine(slot);
      records.SetOutputInt(slot, FLD_SKIPPED_CERTIFY, 1);
    }
    // Without a new match the statistics come from the stored word, completed by the record type
    // and the DPV indicator where the input lists them.
    ML::DecodeMatchCodeWord(word, summary);
    std::string text;
    if (summary.GetResultType() == 17 && records.GetInputStdString(slot, FLD_RECORD_TYPE, text)) {
      summary.SetResultType(RecordResultTypeOfLetter(text.empty() ? '\0' : text.front()));
    }
    if (records.GetInputStdString(slot, FLD_DPV_INDICATOR, text)) {
      summary.SetDPVConfirmation(text.empty() ? '\0' : text.front());
    }
    RecordDone(slot, records, summary);
    return result;
  } catch (...) {
    // A failure inside one record is that record's failed match: it stops
    // the update, which then hands out no records.
    return CaughtTaskError(std::current_exception(), kBatchTaskSource, kRecordStepLine, kBatchLogDomain,
                           "DoWorkOnUpdateRec");
  }
}

}  // namespace USImplementation
