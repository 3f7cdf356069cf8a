// The browse query's lookups in the City-State data and its last-line
// resolution.

#include "BrowseWords.h"
#include "addressbrowsing/ZipQuery.h"
#include "generalcode/StringUtilities.h"
#include "matchinglogic/MatchingModule.h"
#include "matchinglogic/MatchingOutput.h"
#include "matchinglogic/ParsedInputPreparation.h"
#include "parsing/AddressBlockParser.h"
#include "parsing/MatchingPrefs.h"
#include "parsing/ParseToken.h"
#include "parsing/SemanticStringTable.h"
#include "platform/ascii.h"

namespace AddressBrowsing {

namespace ML = AddressMatching::MatchingLogic;
namespace DF = AddressMatching::DataFiles;
namespace WordClass = AddressMatching::Parsing::WordClass;

namespace {

// The word classes are bit positions, not masks, so they are shifted before the test.
bool HasWordClass(const std::string& word, int bit) { return (WordClassBits(CString(word)) & (1u << bit)) != 0; }

// Splits a leading, else a trailing, run of digits off the text.
bool SplitDigits(const std::string& text, std::string& digits, std::string& rest) {
  // Both "89501 Reno" and "Reno 89501" give digits "89501" and rest "Reno". Text with digits only
  // in the middle returns false and leaves both outputs untouched.
  if (text.empty()) return false;
  std::size_t i = 0;
  if (platform::ascii::IsDigit(text.front())) {
    while (i < text.size() && platform::ascii::IsDigit(text[i])) ++i;
    digits = text.substr(0, i);
    rest = text.substr(i);
  } else if (platform::ascii::IsDigit(text.back())) {
    i = text.size();
    while (i > 0 && platform::ascii::IsDigit(text[i - 1])) --i;
    digits = text.substr(i);
    rest = text.substr(0, i);
  } else {
    return false;
  }
  rest = CString(rest).Trim().str();
  return true;
}

}  // namespace

// Null without a module or a reader, so each caller checks the result before using it.
DF::CCityStateFileInterface* CZipQuery::CityStateReader() const {
  return m_module ? m_module->GetDataFiles().GetCityStateReader() : nullptr;
}

// Parses the last line into m_lastLine. When a ZIP Code was typed without a city, it fills in the
// ZIP's preferred city and parses once more, so that the city takes part like a typed one.
void CZipQuery::ResolveLastLine(ML::CMatchingPrefs& prefs) {
  prefs.lastLineOption = false;
  DF::CCityStateFileInterface* cityState = CityStateReader();
  const bool isLong = ZipCode.size() > 4;
  const int zip = GeneralCode::CStringToInt(CString(ZipCode));
  // Stays -1 when the ZIP was not looked up; that also passes the count < 2 test below.
  int count = -1;
  if (zip >= 0 && zip <= 99999 && cityState != nullptr) {
    CQueryCounter counter;
    const std::int32_t index = cityState->GetZipValue(zip);
    if (index != -1) cityState->VisitZipCities(index, counter);
    count = counter.m_count;
  }
  // The city may be filled in only if the ZIP leads to fewer than two cities and more than four
  // characters were typed; with several cities the choice stays open.
  const bool single = count < 2 && isLong;
  const auto* table = AddressMatching::Parsing::GetSemanticStringTable();
  for (int pass = 0; pass < 2; ++pass) {
    ML::CMatchingOutput output;
    AddressMatching::Parsing::CAddressBlockParser parser;
    if (m_module) parser.SetTokenProcessor(&m_module->GetTokenProcessor());
    ML::CParsedInputPreparation(cityState, table).PrepareParsedInput(*this, parser, prefs, output);
    parser.CopyLastLineInfoTo(m_lastLine);
    // Stops when no city needs filling in, and after the second pass in any case, so there is at
    // most one repeat.
    if (!single || !m_lastLine.IsCityEmpty() || m_lastLine.HasUnsetZipKey() || pass == 1) break;
    const int key = cityState != nullptr ? DF::PreferredCityOfZip(*cityState, m_lastLine.GetZipValue()) : -1;
    if (key == -1) continue;
    City = GetCityNameOfKey(key).Trim().str();
    // A typed state is kept; only an empty one is filled from the parsed state id.
    if (State.empty() && m_lastLine.GetStateId() != -1)
      State = WordForm(m_lastLine.GetStateId(), kStateAbbreviationForm).Trim().str();
    // The lines must be composed again here, since the next pass parses the input anew and has to
    // see the new city and state.
    ComposeLines();
  }
  if (m_lastLine.GetStateId() != -1) m_stateFullName = WordForm(m_lastLine.GetStateId(), kStateFullNameForm);
  NormalizeInput();
}

// Moves words the parser put in the wrong field to where they belong. The steps build on each
// other: each one tests fields the earlier ones may have filled or emptied, so their order
// matters.
void CZipQuery::NormalizeParsedInput(ML::CMatchingOutput& output) const {
  std::string digits;
  std::string rest;
  if (output.ZipCode.empty() && SplitDigits(output.City, digits, rest)) {
    output.ZipCode = digits;
    output.City = rest;
  }
  // A ZIP field without digits is really city text, and is moved if no city is there.
  if (!GeneralCode::ContainsDigit(CString(output.ZipCode)) && output.City.empty()) {
    output.City = output.ZipCode;
    output.ZipCode.clear();
  }
  // A box or route word in the number field is the start of the street name, so it goes in front
  // of it.
  if (!output.PrimaryNumber.empty() && HasWordClass(output.PrimaryNumber, WordClass::BoxRoute)) {
    CString street(output.PrimaryNumber);
    GeneralCode::AppendWordWithSpace(street, CString(output.StreetName));
    output.StreetName = street.str();
    output.PrimaryNumber.clear();
  }
  // With "Park" as number and "Ave" as street, where "Ave" may be a suffix, "Ave" becomes the
  // suffix here and the last branch below then makes "Park" the street name.
  if (!output.StreetName.empty() && output.Suffix.empty() && HasWordClass(output.StreetName, WordClass::MayBeSuffix)) {
    output.Suffix = output.StreetName;
    output.StreetName.clear();
  }
  if (!output.StreetName.empty()) {
    if (output.PreDirectional.empty() && HasWordClass(output.PrimaryNumber, WordClass::MayBeDirectional)) {
      output.PreDirectional = output.PrimaryNumber;
      output.PrimaryNumber.clear();
    }
  } else {
    // Without a street name, whatever stands in the number field is taken as the street, even
    // plain digits.
    output.StreetName = output.PrimaryNumber;
    output.PrimaryNumber.clear();
  }
}

CString CZipQuery::GetCityNameOfKey(int key) const {
  DF::CCityStateFileInterface* cityState = CityStateReader();
  if (key == -1 || cityState == nullptr) return CString();
  DF::CNormStringKeyList name;
  std::int32_t stateId = -1;
  cityState->GetCityName(key, name, stateId);
  return KeyListText(name);
}

// Returns 0 when there is no reader.
int CZipQuery::GetCountyCode(int index) const {
  DF::CCityStateFileInterface* cityState = CityStateReader();
  std::int32_t code = 0;
  if (cityState == nullptr) return code;
  DF::CNormStringKeyList name;
  cityState->GetCounty(index, name, code);
  return code;
}

void CZipQuery::GetCityStateOfZip(int zip, CString& city, CString& state) const {
  DF::CCityStateFileInterface* cityState = CityStateReader();
  const int key = cityState != nullptr ? DF::PreferredCityOfZip(*cityState, zip) : -1;
  // Both texts are emptied on a miss so that the caller keeps nothing from an earlier ZIP.
  if (key == -1) {
    city.Empty();
    state.Empty();
    return;
  }
  DF::CNormStringKeyList name;
  std::int32_t stateId = -1;
  cityState->GetCityName(key, name, stateId);
  city = KeyListText(name);
  state = WordForm(stateId, kStateAbbreviationForm);
}

CString CZipQuery::GetKeyListText(const DF::CNormStringKeyList& keys) const { return KeyListText(keys); }

}  // namespace AddressBrowsing
