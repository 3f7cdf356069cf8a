#include <string>

#include "matchinglogic/AnswerStack.h"
#include "matchinglogic/MatchingInput.h"
#include "matchinglogic/MatchingOutput.h"
#include "matchinglogic/ParsedInputPreparation.h"
#include "matchinglogic/ParsedInputTerms.h"
#include "matchinglogic/ResultCodeTables.h"
#include "matchinglogic/Zip4CandidateMatcher.h"
#include "parsing/AddressBlockParser.h"
#include "parsing/ParseCandidate.h"
#include "parsing/SemanticStringTable.h"
#include "platform/comerror.h"
#include "platform/text.h"
#include "zip4/ChangeFlagBits.h"

namespace AddressMatching::MatchingLogic {

namespace {

constexpr std::int32_t kNoAddOn = -2;

bool FirstAnswerLacksAddOn(const CAnswerStackInterface& stack) {
  return stack.Count() > 0 && stack.GetAt(0).Record.addOnHigh == kNoAddOn;
}

// Codes of the first group; a later rule overwrites an earlier one.
std::int32_t SpecialMatchCode(const DataFiles::CLastLineInterface& lastLine, const CAnswerStackInterface& stack,
                              const CMatchingOutput& output) {
  std::int32_t code = -1;
  if (output.LastLineFlag != 0) code = 7;
  if (LastLineTerms::IsGeneralDeliveryZip(lastLine)) code = 8;
  if (output.FormatDPVFootnotes().find("TA", 1) != std::string::npos) code = 15;
  if (output.AddOnSuppressed != 0) code = 14;
  if (FirstAnswerLacksAddOn(stack)) code = 422;
  return code;
}

std::int32_t AliasMatchCode(const CAnswerCandidate& answer) {
  switch (answer.GetEffectiveLocation().locationType) {
    case 1: return 13;
    case 2: return 12;
    case 3:
    case 4:
    case 5:
    case 6: return 11;
    default: return -1;
  }
}

bool CityChanged(const DataFiles::CLastLineInterface& lastLine, const CAnswerCandidate& answer,
                 const CMatchingInput& input, const CMatchingOutput& output) {
  const std::int32_t keyId = LastLineTerms::GetLastLineKeyId(lastLine);
  if (keyId == answer.GetEffectiveLocation().recordNumber || output.CityKept != 0) return false;
  return keyId != -1 || !platform::EqualsNoCaseAscii(input.City, output.City);
}

std::int32_t OutputStateId(const CMatchingOutput& output) {
  const Parsing::CSemanticStringTable* table = Parsing::GetSemanticStringTable();
  if (table == nullptr) throw platform::ComError(platform::E_FAIL);
  return output.State.empty() ? -1 : table->GetClass13Id(output.State);
}

// The change rule: sets the change bits and gives the change table's code.
std::int32_t ChangeCode(const DataFiles::CLastLineInterface& lastLine, const CAnswerStackInterface& stack,
                        const CMatchingInput& input, CMatchingOutput& output) {
  const CAnswerCandidate& answer = stack.GetAt(0);
  const CLocationMatch& match = answer.LocationMatch;
  CChangeRecord change;
  std::int32_t& bits = output.JobFileStatusCode;
  const auto mark = [&bits](std::int32_t bit, std::uint8_t& flag) {
    bits |= bit;
    flag = 1;
  };
  if (match.ZipMatchesInput == 0) mark(ChangeBits::Zip, change.zip);
  if (ScoreTerms::Grade(match.Score) <= 3 || stack.GetSecondaryLineFlag()) mark(ChangeBits::StreetName, change.streetName);
  // A word the reading cut short changed that part of the line too.
  if (match.TextDroppedFrom == Parsing::DroppedText::Street) mark(ChangeBits::StreetName, change.streetName);
  if (match.SuffixMatched == 0 || match.TextDroppedFrom == Parsing::DroppedText::Suffix) {
    mark(ChangeBits::Suffix, change.suffix);
  }
  if (match.PredirMatched == 0) mark(ChangeBits::Predirectional, change.directional);
  if (match.PostdirMatched == 0) mark(ChangeBits::Postdirectional, change.directional);
  if (CityChanged(lastLine, answer, input, output)) mark(ChangeBits::City, change.city);
  if (!platform::EqualsNoCaseAscii(lastLine.GetCityText(), output.City)) bits |= ChangeBits::City;
  if (OutputStateId(output) != LastLineTerms::GetInputStateId(lastLine)) mark(ChangeBits::State, change.state);
  return LookUpChangeCode(change);
}

std::int32_t DPVSecondaryCode(const CMatchingOutput& output) {
  switch (output.DPVConfirmation) {
    case 'D': return 93;
    case 'S': return output.FormatDPVFootnotes().find("CC", 1) != std::string::npos ? 92 : 96;
    default: return 0;
  }
}

// City words the last-line search left out, as no city of the state has
// them, are an invalid city, not a missing one.
LastLinePartStatus CityStatus(const DataFiles::CLastLineInterface& lastLine, const Parsing::CAddressBlockParser& parser) {
  if (LastLineTerms::IsFirstPartEmpty(lastLine)) {
    return parser.GetUnplacedCityText().empty() ? LastLinePartStatus::Missing : LastLinePartStatus::Invalid;
  }
  const bool valid = LastLineTerms::GetInputStateId(lastLine) != -1 && LastLineTerms::GetKeysFlag(lastLine);
  return valid ? LastLinePartStatus::Valid : LastLinePartStatus::Invalid;
}

LastLinePartStatus StateStatus(const DataFiles::CLastLineInterface& lastLine) {
  if (LastLineTerms::IsSecondPartEmpty(lastLine)) return LastLinePartStatus::Missing;
  return LastLineTerms::GetInputStateId(lastLine) != -1 ? LastLinePartStatus::Valid : LastLinePartStatus::Invalid;
}

// A ZIP Code is missing when the last line gives no ZIP token; one given
// but found nowhere is invalid (the keys the city resolution left empty say
// nothing of the ZIP Code).
LastLinePartStatus ZipStatus(const DataFiles::CLastLineInterface& lastLine) {
  if (lastLine.HasUnsetZipKey()) return LastLinePartStatus::Missing;
  return LastLineTerms::GetCityRecordFlag(lastLine) ? LastLinePartStatus::Valid : LastLinePartStatus::Invalid;
}

// The last line's foreign mark: the preparation resolved a country other
// than the United States for the address.
bool HasForeignCountry(const CMatchingOutput& output) { return !output.Country.empty() && output.Country != "US"; }

// The error code the last line gives, -1 none.
std::int32_t LastLineCode(const DataFiles::CLastLineInterface& lastLine, const Parsing::CAddressBlockParser& parser,
                          const CMatchingOutput& output) {
  std::int32_t code = -1;
  if (HasForeignCountry(output)) {
    code = 113;
  } else if (LastLineTerms::IsUniqueZip(lastLine)) {
    code = 216;
  } else {
    code = LastLineErrorCode(CityStatus(lastLine, parser), StateStatus(lastLine), ZipStatus(lastLine));
  }
  if (code != -1 && LastLineTerms::HasNonNumericZip(lastLine)) code = 113;
  return code;
}

std::int32_t ParseFailureCode(const Parsing::CAddressBlockParser& parser) {
  std::int32_t code = -1;
  if (!ParsedTerms::HasPrimaryNumber(parser)) code = 311;
  DataFiles::CNormStringKeyList streetKeys;
  parser.GetStreetKeys(streetKeys);
  if (streetKeys.GetCount() == 0) code = 312;
  if (!parser.HasSelectedLine()) code = 313;
  return code;
}

}  // namespace

void AssignResultCode(const DataFiles::CLastLineInterface& lastLine, const CAnswerStackInterface& stack,
                      const CMatchingInput& input, CMatchingOutput& output) {
  output.ResultCode = SpecialMatchCode(lastLine, stack, output);
  if (output.ResultCode != -1 || stack.Count() == 0) {
    if (output.ResultCode == -1) output.ResultCode = DPVSecondaryCode(output);
    return;
  }
  output.ResultCode = AliasMatchCode(stack.GetAt(0));
  if (output.ResultCode != -1) return;
  output.ResultCode = ChangeCode(lastLine, stack, input, output);
  if (output.ResultCode == 0) output.ResultCode = DPVSecondaryCode(output);
}

void CZip4CandidateMatcher::AssignErrorCode(const CMatchingPrefs& prefs, const CMatchingInput& input,
                                            const Parsing::CAddressBlockParser& parser,
                                            const DataFiles::CLastLineInterface& lastLine,
                                            const CAnswerStackInterface& stack, CMatchingOutput& output) {
  output.ResultCode = -1;
  if (AssignDPVFailureCode(prefs, output)) return;
  if (output.DPVFallback == 0 && FirstAnswerLacksAddOn(stack)) {
    output.ResultCode = 422;
    return;
  }
  // A block the preparation could not cut into lines gave the match no
  // line to read: that, and not a missing city, state or ZIP Code, is why.
  if (IsUncutBlock(input)) {
    output.ResultCode = kResultBlockNotParsed;
    return;
  }
  output.ResultCode = LastLineCode(lastLine, parser, output);
  if (output.ResultCode != -1) return;
  if (AssignMultipleMatchCode(stack, parser, output)) return;
  output.ResultCode = ParseFailureCode(parser);
  if (output.ResultCode == -1) output.ResultCode = 500;
}

}  // namespace AddressMatching::MatchingLogic
