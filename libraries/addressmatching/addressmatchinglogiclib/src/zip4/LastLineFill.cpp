#include <string>

#include "datafiles/CityStateFile.h"
#include "datafiles/DataKeys.h"
#include "datafiles/LastLineInfo.h"
#include "generalcode/StringUtilities.h"
#include "matchinglogic/MatchingInput.h"
#include "matchinglogic/MatchingOutput.h"
#include "matchinglogic/OutputCasing.h"
#include "matchinglogic/ParsedInputTerms.h"
#include "matchinglogic/Zip4CandidateMatcher.h"
#include "parsing/MatchingPrefs.h"
#include "parsing/SemanticStringTable.h"
#include "platform/ascii.h"
#include "platform/comerror.h"
#include "platform/text.h"
#include "zip4/MatcherWordIds.h"

namespace AddressMatching::MatchingLogic {

namespace {

constexpr int kLastLineZipWidth = 5;
constexpr std::size_t kLastLineZipPlus4Digits = 9;
constexpr int kLastLineGoodCityGrade = 4;

// Leading zeros are restored from the number: 501 becomes 00501.
std::string FiveDigitZip(std::int32_t zip) {
  return std::string(GeneralCode::FormatZeroPadded(zip, kLastLineZipWidth).str());
}

std::int32_t StateOfCity(DataFiles::CCityStateDataInterface& cityState, std::int32_t cityId) {
  // Only the state is read: the name goes to storage kept per thread.
  thread_local DataFiles::CNormStringKeyList keys;
  // Stays -1 if the lookup sets no state, so two cities without a state compare as equal in
  // ChooseAnswerCity.
  std::int32_t stateId = -1;
  cityState.GetCityName(cityId, keys, stateId);
  return stateId;
}

// The city the answer's last line shows, by the rules of the input city, the
// answer's city and the ZIP Code's preferred city.
struct CLastLineCityChoice {
  std::int32_t shown = -1;      // c
  std::int32_t alternate = -1;  // a
  std::int32_t preferred = -1;  // p
  bool preferredLooked = false;
};

CLastLineCityChoice ChooseAnswerCity(const CMatchingPrefs& prefs, const DataFiles::CLastLineInterface& lastLine,
                                     std::int32_t zip, std::int32_t answerCity,
                                     DataFiles::CCityStateDataInterface& cityState, CMatchingOutput& output) {
  CLastLineCityChoice choice;
  choice.shown = LastLineTerms::GetLastLineKeyId(lastLine);
  const bool valid = LastLineTerms::IsCityValidForZip(lastLine, zip);
  bool keep = false;
  if (LastLineTerms::GetKeysFlag(lastLine)) {
    // Only a last line with its keys flag set can keep the input city. A city not valid for the
    // ZIP Code needs the preference as well, and either the input ZIP Code inside that city or no
    // last line key.
    keep = valid || (prefs.INTERNAL_CT_KEEP_NON_MAILING_CITY &&
                     (LastLineTerms::IsInputZipInCity(lastLine) || LastLineTerms::HasNoLastLineKey(lastLine)));
  }
  // Set only when the input city is not valid for the ZIP Code; FillLastLine then takes the full
  // and abbreviated names from this city.
  if (!valid) choice.alternate = answerCity;
  if ((valid || !prefs.CT_FORCE_ZIP4_CITY) && keep) output.CityKept = 1;
  // Forcing the answer's city overrules keeping only for a city that is not valid. The line above
  // tests the same preference, so CityKept is not set in that case either.
  if (!valid && prefs.CT_FORCE_ZIP4_CITY) keep = false;
  // The kept input city needs no lookup. preferredLooked stays false, which tells FillLastLine to
  // fetch the preferred city itself if it needs one.
  if (answerCity == -1 && keep) return choice;

  choice.preferred = DataFiles::PreferredCityOfZip(cityState, zip);
  choice.preferredLooked = true;
  if (answerCity == -1) {
    choice.shown = choice.preferred;
    choice.alternate = choice.preferred;
  } else if (choice.preferred == -1 || choice.preferred == answerCity || (keep && !prefs.CT_FORCE_ZIP4_CITY)) {
    // The input city survives only if it is kept and lies in the state of the answer's city. With
    // input 7, answer 9 and preferred 12, 7 stays shown when it is kept, nothing is forced and
    // both lie in one state.
    if (StateOfCity(cityState, answerCity) != StateOfCity(cityState, choice.shown) || !keep) choice.shown = answerCity;
  } else {
    // Here the preferred city is known and differs from the answer's, and the input city is either
    // not kept or overruled by CT_FORCE_ZIP4_CITY. The answer's city is shown even if keep is
    // still set.
    choice.shown = answerCity;
  }
  return choice;
}

void WriteCityNames(const CCityNames& names, CMatchingOutput& output) {
  output.City = names.city;
  output.CityFullName = names.fullName;
  output.CityAbbreviated = names.abbreviation;
}

// Casing that leaves a two-letter state in capitals.
void CaseState(const CMatchingPrefs& prefs, int kind, std::string& state) {
  if (state.size() == 2) {
    // Any casing mode other than None gives capitals, so ny becomes NY even where longer names are
    // written in mixed case.
    if (!prefs.casingOff && prefs.CASING != CasingModes::None) state = platform::ToUpperAscii(state);
    return;
  }
  ApplyOutputCasing(prefs, prefs.CASING, kind, state);
}

std::string StateWordText(std::int32_t stateId) {
  const Parsing::CSemanticStringTable* table = Parsing::GetSemanticStringTable();
  // A missing word table stops the fill with an error; no output goes on with an empty state.
  if (table == nullptr) throw platform::ComError(platform::E_FAIL);
  return table->GetWordForm(stateId, MatcherWords::kStateForm);
}

std::string UnmatchedState(const CMatchingPrefs& prefs, const CMatchingInput& input,
                           const DataFiles::CLastLineInterface& lastLine, bool inputCopy) {
  if (inputCopy) return input.State;
  // A last line without a state takes the resolved one, but only if uncorrected input may be
  // updated. Otherwise the state the input named is written in the table's form, or as its own
  // text when it has no id.
  if (LastLineTerms::IsSecondPartEmpty(lastLine) && prefs.UPDATE_UNCORRECTED_CITYSTZIP) {
    return StateWordText(LastLineTerms::GetResolvedStateId(lastLine));
  }
  const std::int32_t inputState = LastLineTerms::GetInputStateId(lastLine);
  return inputState == -1 ? lastLine.GetStateText() : StateWordText(inputState);
}

std::int32_t UnmatchedCityId(const CMatchingPrefs& prefs, const DataFiles::CLastLineInterface& lastLine,
                             DataFiles::CCityStateDataInterface& cityState) {
  if (!prefs.UPDATE_UNCORRECTED_CITYSTZIP) return -1;
  // A last line with a ZIP Code but no city may take the preferred city of that ZIP Code. A state
  // in the input has to agree with the resolved one, or the new city would contradict it.
  if (LastLineTerms::IsFirstPartEmpty(lastLine) && LastLineTerms::GetCityRecordFlag(lastLine) &&
      (LastLineTerms::IsSecondPartEmpty(lastLine) ||
       LastLineTerms::GetResolvedStateId(lastLine) == LastLineTerms::GetInputStateId(lastLine))) {
    return DataFiles::PreferredCityOfZip(cityState, LastLineTerms::GetZip(lastLine));
  }
  const std::int32_t key = LastLineTerms::GetLastLineKeyId(lastLine);
  if (key != -1 && (LastLineTerms::IsInputZipInCity(lastLine) || LastLineTerms::HasNoLastLineKey(lastLine))) {
    return key;
  }
  // With -1 the caller falls back to the city text of the input.
  return -1;
}

// A ZIP Code written as five digits, a hyphen and digits (or nothing)
// keeps its five digits; casing as the preferences ask.
void TidyZipText(const CMatchingPrefs& prefs, std::string& zip) {
  // casingOff holds back the hyphen rule too, so 12345-6789 then stays whole.
  if (prefs.casingOff) return;
  const std::size_t hyphen = zip.find('-');
  if (hyphen != std::string::npos) {
    const std::string_view before(zip.data(), hyphen);
    const std::string_view after = std::string_view(zip).substr(hyphen + 1);
    if (before.size() == kLastLineZipWidth && platform::ascii::AllDigits(before) &&
        platform::ascii::AllDigits(after)) {
      // The view points into zip itself, so the five digits are copied to a new string before zip
      // is overwritten.
      zip = std::string(before);
    }
  }
  if (prefs.CASING != CasingModes::None) zip = platform::ToUpperAscii(zip);
}

}  // namespace

void CZip4CandidateMatcher::FillLastLine(const CMatchingPrefs& prefs, const DataFiles::CLastLineInterface& lastLine,
                                         const DataFiles::CLocationMinusData& location,
                                         DataFiles::CCityStateDataInterface& cityState, CMatchingOutput& output) {
  const std::int32_t zip = location.number24;
  std::int32_t answerCity = location.recordNumber;
  CLastLineCityChoice choice = ChooseAnswerCity(prefs, lastLine, zip, answerCity, cityState, output);

  // The calling thread's keys, their storage kept from answer to answer (the
  // lookup clears them first).
  thread_local DataFiles::CLastLineKeys keys;
  if (cityState.GetCityKeys(choice.shown, keys)) output.FoundLastLineKeys = keys;
  const CCityNames names = NameCity(prefs, LastLineTerms::GetLongNameFlag(lastLine), choice.shown, cityState);
  WriteCityNames(names, output);
  output.State = names.state;
  output.GetFIPSCountyCode();
  if (output.ExtraInfo == output.City) output.ExtraInfo.clear();

  if (answerCity == -1 && LastLineTerms::IsUniqueZip(lastLine)) {
    if (!choice.preferredLooked) choice.preferred = DataFiles::PreferredCityOfZip(cityState, zip);
    answerCity = choice.preferred;
  }
  if (choice.alternate != -1) {
    const CCityNames alternate = NameCity(prefs, false, choice.alternate, cityState);
    output.CityFullName = alternate.fullName;
    output.CityAbbreviated = alternate.abbreviation;
  }
  if (answerCity != -1) output.CityZip4 = NameCity(prefs, false, answerCity, cityState).fullName;
  FillLastLineZip(lastLine, location, output);
}

void CZip4CandidateMatcher::FillLastLineZip(const DataFiles::CLastLineInterface& lastLine,
                                            const DataFiles::CLocationMinusData& location, CMatchingOutput& output) {
  const std::int32_t zip = location.number24;
  output.ZipCode = FiveDigitZip(zip);
  // Set in two ways: the input's own ZIP Code is unique and equals the location's, or there is no
  // last line key and the location has its high bit set. BuildDPVQuery later passes the flag on as
  // uniqueZip, and ShouldReturnInput keeps the answer because of it.
  output.LastLineFlag = (LastLineTerms::IsUniqueZip(lastLine) && LastLineTerms::GetZip(lastLine) == zip) ||
                                (LastLineTerms::HasNoLastLineKey(lastLine) && location.highBit != 0)
                            ? 1
                            : 0;
  output.POBoxDeliveryOnlyZip = LastLineTerms::IsPOBoxOnlyZip(lastLine) ? 1 : 0;
  output.Coded = 1;
}

void CZip4CandidateMatcher::FillUnmatchedLastLine(const CMatchingPrefs& prefs, const CMatchingInput& input,
                                                  const DataFiles::CLastLineInterface& lastLine,
                                                  DataFiles::CCityStateDataInterface& cityState,
                                                  CMatchingOutput& output) {
  const bool keysFlag = LastLineTerms::GetKeysFlag(lastLine);
  const bool cityRecordFlag = LastLineTerms::GetCityRecordFlag(lastLine);
  output.InputLastLineFlag1 = keysFlag ? 1 : 0;
  output.InputLastLineFlag2 = cityRecordFlag ? 1 : 0;
  output.InputLastLineKeys = lastLine.GetKeys();
  // The separate City, State and ZipCode fields are used raw only when neither flag is set, the
  // lines option is off and no joined LastLine was given. In other cases the parsed texts are
  // used.
  const bool inputCopy = !keysFlag && !cityRecordFlag && !prefs.inputLinesOption && input.LastLine.empty();
  const int kind = LastLineTerms::IsMilitary(lastLine) ? CasingKinds::MilitaryWords + CasingKinds::Plain
                                                       : CasingKinds::Plain;

  const std::int32_t cityId = UnmatchedCityId(prefs, lastLine, cityState);
  CCityNames names;
  if (cityId == -1) {
    names.city = inputCopy ? input.City : lastLine.GetCityText();
    // Only the input's text is cased here; names from NameCity are used as they come.
    ApplyOutputCasing(prefs, prefs.CASING, kind, names.city);
  } else {
    names = NameCity(prefs, LastLineTerms::GetLongNameFlag(lastLine), cityId, cityState);
  }
  // Without a city record, CityFullName repeats the city and is not left empty.
  if (names.fullName.empty()) names.fullName = names.city;
  WriteCityNames(names, output);

  // A state that came with the city record stands; the input's state fills in only where there is
  // none.
  if (names.state.empty()) {
    names.state = UnmatchedState(prefs, input, lastLine, inputCopy);
    CaseState(prefs, kind, names.state);
  }
  output.State = names.state;
  output.GetFIPSCountyCode();

  const bool inCity = LastLineTerms::IsInputZipInCity(lastLine);
  const bool unique = LastLineTerms::IsUniqueZip(lastLine);
  bool coded = false;
  std::string zip;
  // A unique ZIP Code outside the input city, with a city given, is not repeated: ZipCode ends
  // empty and Coded 0.
  if (!(unique && !inCity && !LastLineTerms::IsFirstPartEmpty(lastLine))) {
    if (inCity) {
      zip = LastLineTerms::GetZipTokenText(lastLine);
      coded = true;
    } else if ((prefs.UPDATE_UNCORRECTED_CITYSTZIP || prefs.UPDATE_UNCORRECTED_5DIGIT_ZIP) &&
               lastLine.HasSingleZip() &&
               (LastLineTerms::GetCityGrade(lastLine) >= kLastLineGoodCityGrade ||
                LastLineTerms::GetZipTokenText(lastLine).empty())) {
      // The city has just one ZIP Code, so it may stand in for the input's. That needs one of the
      // two update preferences, and either a city grade of 4 or more or an input without a ZIP
      // Code.
      const std::int32_t single = lastLine.GetSingleZip();
      // A zero or negative number is no ZIP Code, so the input's text is used below and coded
      // stays false.
      if (single > 0) {
        zip = std::to_string(single);
        coded = true;
      }
    }
    if (zip.empty()) {
      zip = inputCopy ? input.ZipCode : LastLineTerms::GetZipPartText(lastLine);
      TidyZipText(prefs, zip);
    } else if (!prefs.casingOff && prefs.CASING != CasingModes::None) {
      zip = platform::ToUpperAscii(zip);
    }
    if (coded) {
      // The number turned to text has lost its leading zeros: 501 comes in as three characters and
      // leaves as 00501.
      if (zip.size() < kLastLineZipWidth) zip.insert(0, kLastLineZipWidth - zip.size(), '0');
      output.LastLineFlag = unique ? 1 : 0;
    } else if (zip.size() == kLastLineZipPlus4Digits && platform::ascii::AllDigits(zip)) {
      // Nine digits written without a hyphen keep the first five, so 123456789 becomes 12345. The
      // hyphen form was already cut by TidyZipText.
      zip.resize(kLastLineZipWidth);
    }
  }
  // Written on every path, so an old ZIP Code never stays beside the new city; LastLineFlag
  // changes only for a coded one.
  output.ZipCode = zip;
  output.Coded = coded ? 1 : 0;
}

}  // namespace AddressMatching::MatchingLogic
