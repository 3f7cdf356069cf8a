// Arbitrary typed fields through the browse query over the street corpus:
// the preparation of the input (street re-parse, full match, last-line
// resolution), the search of the state, ZIP, city and street levels with
// its result list and the hand-back of an answer, the description, the
// browse street parser, the filter criteria's tests, the selection from
// SPRINGFIELD IL down to a ZIP+4 range and the sorted result list. Nothing
// may crash, the description always has its twelve lines, and the sort keeps
// every entry.
//
// The input is a flags byte and then the twelve fields Primary, PreDir,
// Street, Suffix, PostDir, UnitDes, UnitNum, City, State, Zip, Address1 and
// Address2, split at the byte 0x1D: bit 0 keep input, bit 1 sounds-like,
// bit 2 take the first exact variant, bit 3 the parse step (else the
// search), bit 4 the
// second test, bits 5 to 7 the maximum entry count (7: none).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "addressbrowsing/BrowsingOutput.h"
#include "addressbrowsing/FilterCriteria.h"
#include "addressbrowsing/LocationItems.h"
#include "addressbrowsing/StateCityItems.h"
#include "addressbrowsing/StreetInfo.h"
#include "addressbrowsing/StreetParser.h"
#include "addressbrowsing/ZipQuery.h"
#include "addressbrowsing/ZipQueryResults.h"
#include "datatypes/PhoneticKey.h"
#include "fuzz_setup.h"
#include "matchinglogic/MatchingModule.h"
#include "matchinglogic/MatchingOutput.h"
#include "parsing/MatchingPrefs.h"
#include "parsing/SemanticStringTable.h"
#include "testing/corpus_folder.h"
#include "testing/street_corpus.h"

namespace {

namespace AB = AddressBrowsing;
namespace DF = AddressMatching::DataFiles;
namespace ML = AddressMatching::MatchingLogic;

constexpr std::size_t kMaxInput = 2048;
constexpr char kFieldSeparator = '\x1D';
constexpr int kFieldCount = 12;

// Files the city's streets and their locations, as the street search does.
class StreetFiler : public DF::CFinPlusStreetFilterInterface {
 public:
  StreetFiler(DF::CZipPlus4DataInterface& zip4, AB::CCityInfo& city) : zip4_(zip4), city_(city) {}
  void Filter(const DF::CNormStringKeyList& words, DF::CFinPlusStreetKey key, bool) override {
    auto street = std::make_shared<AB::CStreetInfo>(words, key, &city_);
    auto node = city_.m_streetNameIndex->Insert(street->GetStreetName(), street);
    if (*node->FindItem(*street) == street) zip4_.VisitStreetLocations(key, *street);
  }

 private:
  DF::CZipPlus4DataInterface& zip4_;
  AB::CCityInfo& city_;
};

// The corpus, a module opened on it and SPRINGFIELD IL with its streets,
// made once on the first input.
struct FuzzBrowse {
  FuzzBrowse() {
    module = std::make_shared<ML::CMatchingModule>();
    loaded = files.Open(*module, false) && AddressMatching::Parsing::GetSemanticStringTable() != nullptr;
    if (!loaded) return;
    DF::CCityStateFileInterface& cityState = *module->GetDataFiles().GetCityStateReader();
    city = std::make_shared<AB::CCityInfo>();
    city->keyId = DF::PreferredCityOfZip(cityState, 62704);
    cityState.GetCityKeys(city->keyId, *city);
    cityState.GetCityName(city->keyId, city->m_cityKeys, city->m_stateId);
    state = std::make_shared<AB::CStateInfo>("ILLINOIS", "IL", city->m_stateId);
    state->m_cityNameIndex->Insert(city->GetCityName(), city);
    state->m_cityNode = state->m_cityNameIndex;
    state->m_selectedCity = city;
    DF::CZipPlus4DataInterface& zip4 = *module->GetDataFiles().GetZipPlus4Reader();
    StreetFiler filer(zip4, *city);
    static const char kCodes[] = "ABFHJKLMNPRSXcTtVWY0123456789";
    for (const auto& financeKey : city->financeKeys) {
      for (const char* code = kCodes; *code != '\0'; ++code) {
        AddressMatching::DataTypes::CPhoneticKey key;
        key.SetKeyChar(*code);
        zip4.VisitStreetsByPhonetic(key, financeKey, filer, false);
      }
    }
  }

  testkit::CorpusFolder files{20};
  std::shared_ptr<ML::CMatchingModule> module;
  std::shared_ptr<AB::CStateInfo> state;
  std::shared_ptr<AB::CCityInfo> city;
  bool loaded = false;
};

FuzzBrowse& Browse() {
  static FuzzBrowse browse;
  return browse;
}

std::vector<std::string> SplitFields(const std::string& text) {
  std::vector<std::string> pieces = fuzzing::Split(text, kFieldSeparator, kFieldCount);
  pieces.resize(kFieldCount);
  return pieces;
}

void SetFields(AB::CZipQuery& query, const std::vector<std::string>& f) {
  query.ClearInput();
  query.PrimaryNumber = f[0];
  query.PreDirectional = f[1];
  query.StreetName = f[2];
  query.Suffix = f[3];
  query.PostDirectional = f[4];
  query.UnitDesignator = f[5];
  query.UnitNumber = f[6];
  query.City = f[7];
  query.State = f[8];
  query.ZipCode = f[9];
  query.AddressLine1 = f[10];
  query.AddressLine2 = f[11];
}

void CheckDescription(const AB::CZipQuery& query) {
  const std::string text = query.Describe().str();
  std::size_t lines = 0;
  for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) ++lines;
  if (lines < static_cast<std::size_t>(kFieldCount)) std::abort();
}

void FillCriteria(AB::CZipQuery& query, std::uint8_t flags) {
  auto& criteria = *query.GetResults()->m_criteria;
  criteria.m_module = query.GetModule();
  criteria.m_soundsLike = (flags & 2) != 0 ? 1 : 0;
  criteria.m_takeFirstExact = (flags & 4) != 0 ? 1 : 0;
  criteria.m_useSecondTest = (flags & 16) != 0 ? 1 : 0;
  criteria.m_cityText = AB::CString(query.City).MakeUpper();
  criteria.UpdateCityCode();
  criteria.m_streetText = AB::CString(query.StreetName).MakeUpper();
  criteria.UpdateStreetCode();
  criteria.m_zipText = query.ZipCode;
  for (const char* name : {"SPRINGFIELD", "WEST SPRINGFIELD", "", "MADISON"}) criteria.MatchesCityName(name);
  for (const char* zip : {"62704", "00501", ""}) criteria.MatchesZip(zip);
}

// The sort keeps every entry it is given.
void CheckSort(AB::CZipQuery& query, AB::ItemList entries) {
  auto& results = *query.GetResults();
  std::vector<AB::CItemInfo*> before;
  for (const auto& item : entries) before.push_back(item.get());
  results.m_items = std::move(entries);
  results.Sort(query);
  std::vector<AB::CItemInfo*> after;
  for (const auto& item : results.m_items) after.push_back(item.get());
  std::sort(before.begin(), before.end());
  std::sort(after.begin(), after.end());
  if (before != after) std::abort();
}

// An entry's output and input, filled as the browser task fills them.
void FillEntry(AB::CZipQueryResults& results, const AB::ItemPtr& entry, const std::shared_ptr<AB::CZipQuery>& query,
               AB::CBrowsingOutput& output, ML::CMatchingInput& input) {
  output.Clear();
  results.FillOutput(output, query);
  entry->FillOutput(output, query);
  results.FillInput(input, query);
  entry->FillInput(input, query);
}

void BrowseFrom(FuzzBrowse& browse, const std::shared_ptr<AB::CZipQuery>& query, std::uint8_t flags) {
  auto& results = *query->GetResults();
  query->ResolveComponentIds(AddressMatching::Parsing::GetSemanticStringTable());
  FillCriteria(*query, flags);
  browse.state->ClearSelectionChain();
  browse.state->m_selectedCity = browse.city;
  browse.city->SelectFromInput(*query, results.m_criteria);
  AB::ItemPtr leaf = browse.state;
  while (leaf->HasSelection()) leaf = leaf->GetSelection();
  AB::ItemList children;
  leaf->CollectChildren(children, results.m_criteria);
  CheckSort(*query, std::move(children));
  results.m_topItem = browse.state;
  results.m_filledBySearch = true;
  const int maximum = flags >> 5;
  results.m_maxCount = maximum == 7 ? -1 : maximum;
  results.Build(*query);
  AB::CBrowsingOutput output;
  ML::CMatchingInput input;
  while (results.HasNext()) {
    AB::ItemPtr entry = results.Next();
    FillEntry(results, entry, query, output, input);
  }
  results.m_topItem.reset();
}

// Walks a search's entries as the browser task does: each entry's output
// filled and compared with the searched ZIP Code; the last one handed back
// as the new input.
void WalkSearchResults(const std::shared_ptr<AB::CZipQuery>& query) {
  auto& results = *query->GetResults();
  AB::CBrowsingOutput output;
  ML::CMatchingInput input;
  while (results.HasNext()) {
    AB::ItemPtr entry = results.Next();
    FillEntry(results, entry, query, output, input);
    query->FillAnswerCodes(output);
    if (output.m_zipAgreement < 0 || output.m_zipAgreement > 2) std::abort();
  }
  query->ResetFromAnswer(output);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || size > kMaxInput) return 0;
  FuzzBrowse& browse = Browse();
  if (!browse.loaded) return 0;
  const std::uint8_t flags = data[0];
  const std::vector<std::string> fields = SplitFields(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));

  ML::CMatchingOutput parsed;
  AB::CAddressBrowserParser parser;
  parser.Parse(fields[2], &browse.module->GetTokenProcessor(), &parsed);

  auto query = std::make_shared<AB::CZipQuery>(browse.module);
  query->SetPrefs(std::make_shared<ML::CMatchingPrefs>());
  SetFields(*query, fields);
  CheckDescription(*query);
  query->SetKeepInput((flags & 1) != 0);
  try {
    if ((flags & 8) != 0) {
      query->PrepareAndParse();
      query->ResetResults();
    } else {
      query->SetSoundsLike((flags & 2) != 0 ? 1 : 0);
      query->PrepareAndSearch();
      query->ResetResults();
      WalkSearchResults(query);
    }
  } catch (...) {
    // A failed preparation leaves the query usable.
  }
  CheckDescription(*query);
  BrowseFrom(browse, query, flags);
  return 0;
}
