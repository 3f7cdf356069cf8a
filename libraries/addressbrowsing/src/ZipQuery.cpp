/*
 * Prepares the typed fields of a browse query for a search. The components are composed into
 * address lines, the street is parsed again, a full match fills gaps, and the last line is
 * resolved. Composing also records whether street or last-line components were given, and the
 * later steps depend on those two marks. The results object then holds either the parsed input or
 * what a search found.
 */
#include "addressbrowsing/ZipQuery.h"

#include <utility>

#include "addressbrowsing/LocationItems.h"
#include "addressbrowsing/ParseInfo.h"
#include "addressbrowsing/StreetParser.h"
#include "addressbrowsing/ZipQueryResults.h"
#include "generalcode/StringUtilities.h"
#include "matchinglogic/MatchingModule.h"
#include "matchinglogic/MatchingOutput.h"
#include "parsing/AddressBlockParser.h"
#include "parsing/MatchingPrefs.h"
#include "parsing/SemanticStringTable.h"

namespace AddressBrowsing {

namespace ML = AddressMatching::MatchingLogic;

// The reference points into the preferences of the query or to a static default, so it must not
// outlive the query's preferences.
const ML::CMatchingPrefs& PrefsOf(const QueryPtr& query) {
  static const ML::CMatchingPrefs defaults;
  return query && query->GetPrefs() ? *query->GetPrefs() : defaults;
}

// The value -1 stands for no id; CStreetInfo takes it as an open filter when it lists variants.
void CZipQuerySource::Clear() {
  CMatchingInput::Clear();
  m_preDirId = -1;
  m_postDirId = -1;
  m_suffixId = -1;
  m_unitDesignatorId = -1;
  m_primaryNumber.Clear();
  m_unitNumber.Clear();
  m_stateFullName.Empty();
}

CZipQuery::CZipQuery(ModulePtr module)
    : m_results(std::make_shared<CZipQueryResults>()),
      m_module(std::move(module)),
      m_stateIndex(WalkNode<CStateInfo>::MakeRoot()),
      m_zipIndex(WalkNode<CCityInfo>::MakeRoot()) {}

CZipQuery::~CZipQuery() = default;

void CZipQuery::ResetResults() {
  if (m_results) m_results->Build(*this);
}

void CZipQuery::PrepareAndParse() {
  PrepareQuery();
  m_results->ReleaseSelection();
  m_results->EmptyItems();
  // With this mark off, Build keeps the parse item and only sorts; with it on, Build would empty
  // the list and refill it from the trees.
  m_results->m_filledBySearch = false;
  m_results->AddItem(std::make_shared<CParseInfo>(*this));
}

void CZipQuery::ClearInput() {
  CZipQuerySource::Clear();
  m_keepInput = false;
  m_matchIndicator1 = false;
  m_matchIndicator2 = false;
  m_matchCityState.Clear();
}

// Brings the input into its final form in a fixed order. When m_keepInput is set, the new street
// parse and the full match are both skipped, but normalizing and resolving the last line still
// run.
void CZipQuery::PrepareQuery() {
  ML::CMatchingPrefs prefs;
  prefs.lastLineOption = false;
  // Has to come first: the tests below read the street mark and the lines that it sets.
  ComposeLines();
  if (m_hasStreetInput && !m_keepInput) ReparseStreet();
  const bool match = !AddressLine1.empty() || !AddressLine2.empty() || !LastLine.empty();
  if (match && !m_keepInput) RunFullMatch(prefs);
  NormalizeInput();
  // The match and the normalizing may have changed components, so the lines are built anew before
  // the last line is resolved, and once more after that.
  ComposeLines();
  ResolveLastLine(prefs);
  ComposeLines();
  m_description = Describe();
}

// Splits a street name that was typed with its directionals or suffix in it. If ST is flagged as a
// suffix, MAIN ST becomes the name MAIN and the suffix ST.
void CZipQuery::ReparseStreet() {
  CAddressBrowserParser parser;
  ML::CMatchingOutput output;
  // Parts already given go in first, so the parser does not take tokens for them; a matching token
  // then stays in the name.
  output.PreDirectional = PreDirectional;
  output.Suffix = Suffix;
  output.PostDirectional = PostDirectional;
  // Without a module the parser gets no processor and does nothing, so the fields keep their
  // values.
  parser.Parse(CString(StreetName), m_module ? &m_module->GetTokenProcessor() : nullptr, &output);
  TakeComponents(output, true);
}

void CZipQuery::RunFullMatch(ML::CMatchingPrefs& prefs) {
  if (!m_module) return;
  ML::CMatchingOutput output;
  AddressMatching::Parsing::CAddressBlockParser parser;
  parser.SetTokenProcessor(&m_module->GetTokenProcessor());
  m_module->MatchParsedInput(*this, parser, prefs, output);
  NormalizeParsedInput(output);
  // Must come before the components are taken. If only a city was typed, the state and ZIP of the
  // match are discarded too, so a line given in part is not completed from the match.
  ClearGivenOutputFields(output);
  TakeComponents(output, false);
  m_matchIndicator1 = output.InputLastLineFlag1 != 0;
  m_matchIndicator2 = output.InputLastLineFlag2 != 0;
  m_matchCityState = output.FoundLastLineKeys;
}

// Joins the components into the two lines. A line is replaced only when at least one of its
// components has text, so an address typed as a whole line survives. For example 12, MAIN and ST
// give 12 MAIN ST.
void CZipQuery::ComposeLines() {
  CString street(PrimaryNumber);
  for (const std::string* part :
       {&PreDirectional, &StreetName, &Suffix, &PostDirectional, &UnitDesignator, &UnitNumber})
    GeneralCode::AppendWordWithSpace(street, CString(*part));
  m_hasStreetInput = !street.IsEmpty();
  if (m_hasStreetInput) AddressLine1 = street.str();
  CString lastLine(City);
  GeneralCode::AppendWordWithSpace(lastLine, CString(State));
  GeneralCode::AppendWordWithSpace(lastLine, CString(ZipCode));
  m_hasLastLineInput = !lastLine.IsEmpty();
  if (m_hasLastLineInput) LastLine = lastLine.str();
}

// Copies matched values into the input. An empty value does not erase a field, even with overwrite
// set; without it only empty fields are filled. LastLine is not copied, as ComposeLines builds it
// from city, state and ZIP.
void CZipQuery::TakeComponents(const ML::CMatchingOutput& output, bool overwrite) {
  const std::pair<std::string*, const std::string*> pairs[] = {{&Urbanization, &output.Urbanization},
                                                               {&PrimaryNumber, &output.PrimaryNumber},
                                                               {&PreDirectional, &output.PreDirectional},
                                                               {&StreetName, &output.StreetName},
                                                               {&PostDirectional, &output.PostDirectional},
                                                               {&Suffix, &output.Suffix},
                                                               {&UnitDesignator, &output.UnitDesignator},
                                                               {&UnitNumber, &output.UnitNumber},
                                                               {&City, &output.City},
                                                               {&State, &output.State},
                                                               {&ZipCode, &output.ZipCode},
                                                               {&AddressLine1, &output.AddressLine1},
                                                               {&AddressLine2, &output.AddressLine2}};
  for (const auto& [field, value] : pairs) {
    if (!value->empty() && (field->empty() || overwrite)) *field = *value;
  }
  // Runs whether or not a value was taken, so typed blanks around these three go as well.
  for (std::string* field : {&City, &State, &ZipCode}) *field = CString(*field).Trim().str();
}

// Works for a line as a whole: one given component clears each output field of that line. It
// relies on the marks from the last ComposeLines call.
void CZipQuery::ClearGivenOutputFields(ML::CMatchingOutput& output) const {
  if (m_hasStreetInput) {
    for (std::string* field : {&output.AddressLine1, &output.AddressLine2, &output.Urbanization, &output.PrimaryNumber,
                               &output.PreDirectional, &output.StreetName, &output.PostDirectional, &output.Suffix,
                               &output.UnitDesignator, &output.UnitNumber})
      field->clear();
  }
  if (m_hasLastLineInput) {
    for (std::string* field : {&output.LastLine, &output.City, &output.State, &output.ZipCode}) field->clear();
  }
}

// Without a table nothing is touched, and the ids and numbers stay as they were.
void CZipQuery::ResolveComponentIds(const AddressMatching::Parsing::CSemanticStringTable* table) {
  if (table == nullptr) return;
  m_preDirId = table->GetDirectionalId(PreDirectional);
  m_postDirId = table->GetDirectionalId(PostDirectional);
  m_suffixId = table->GetSuffixId(Suffix);
  m_unitDesignatorId = table->GetUnitDesignatorId(UnitDesignator);
  AddressMatching::DataTypes::CAddressNumber number;
  number.Parse(PrimaryNumber);
  m_primaryNumber.Assign(number);
  // The same object parses both numbers, so it is emptied before the unit number is read.
  number.Clear();
  number.Parse(UnitNumber);
  m_unitNumber.Assign(number);
}

CString CZipQuery::Describe() const {
  const std::pair<const char*, const std::string*> lines[] = {{"Primary:", &PrimaryNumber},
                                                              {"PreDir:", &PreDirectional},
                                                              {"Street:", &StreetName},
                                                              {"Suffix:", &Suffix},
                                                              {"PostDir:", &PostDirectional},
                                                              {"UnitDes:", &UnitDesignator},
                                                              {"UnitNum:", &UnitNumber},
                                                              {"City:", &City},
                                                              {"State:", &State},
                                                              {"Zip:", &ZipCode},
                                                              {"Address1:", &AddressLine1},
                                                              {"Address2:", &AddressLine2}};
  CString text;
  // Labels are right-aligned in ten columns: City: gets five blanks before it and Address1: gets
  // one.
  for (const auto& [label, value] : lines) text.AppendFormat("%10s%s\r\n", label, value->c_str());
  return text;
}

// Starts over with empty trees. The current state and node are released, and the results are
// cleared, because they may still hold nodes and items of the old trees.
void CZipQuery::ResetIndexes() {
  m_currentState.reset();
  m_currentStateNode.reset();
  m_zipIndex = WalkNode<CCityInfo>::MakeRoot();
  m_stateIndex = WalkNode<CStateInfo>::MakeRoot();
  m_results->Clear();
  m_loadedPrefixes.clear();
  m_loadedNames.clear();
}

}  // namespace AddressBrowsing
