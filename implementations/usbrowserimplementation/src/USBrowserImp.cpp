#include "usbrowser/USBrowserImp.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "addressbrowsing/LocationItems.h"
#include "addressbrowsing/StreetInfo.h"
#include "addressbrowsing/ZipQuery.h"
#include "addressbrowsing/ZipQueryResults.h"
#include "datafiles/DataFileInfo.h"
#include "datatypes/AddressNumber.h"
#include "datatypes/AddressRange.h"
#include "errorhandling/GenericError.h"
#include "generalcode/StringUtilities.h"
#include "matchinglogic/MatchingModule.h"
#include "matchinglogic/OutputCasing.h"
#include "matchinglogic/RecordTypeCodes.h"
#include "matchinglogic/Zip4CandidateMatcher.h"
#include "parsing/MatchingPrefs.h"
#include "parsing/TextUtilities.h"
#include "platform/errors.h"

namespace USImplementation {

namespace AB = AddressBrowsing;
namespace ML = AddressMatching::MatchingLogic;
namespace DT = AddressMatching::DataTypes;
using AB::CString;
using platform::E_FAIL;
using platform::E_UNEXPECTED;

namespace {

constexpr const char* kBrowserLogDomain = "USBrowser";
// The result type of an answer nothing has classified yet.
constexpr std::int32_t kNoResultType = 17;

std::string Trimmed(const std::string& text) { return AddressMatching::Parsing::TrimmedCopy(text); }

// The high end of a range, empty when it repeats the low end.
std::string HighEnd(const CString& low, const CString& high) {
  if (high == low) return {};
  return high.str();
}

// State, city, street, variant, location, ZIP+4 record.
constexpr int kSelectionDepth = 6;

// Resets the query's indexes when it goes out of scope, however it is left.
class ListedIndexReset {
 public:
  explicit ListedIndexReset(AB::CZipQuery& query) : query_(query) {}
  ListedIndexReset(const ListedIndexReset&) = delete;
  ListedIndexReset& operator=(const ListedIndexReset&) = delete;
  ~ListedIndexReset() {
    try {
      query_.ResetIndexes();
    } catch (...) {
      // Nothing leaves a destructor; the next ClearQuery tries again.
    }
  }

 private:
  AB::CZipQuery& query_;
};

// The locations an entry of the street level stands for: a street's, a
// variant's or the location itself.
void CollectLocations(const AB::ItemPtr& item, std::vector<std::shared_ptr<AB::CMinusInfo>>& out) {
  if (!item) return;
  if (const auto location = std::dynamic_pointer_cast<AB::CMinusInfo>(item)) {
    out.push_back(location);
  } else if (const auto variant = std::dynamic_pointer_cast<AB::CMinusCollection>(item)) {
    out.insert(out.end(), variant->m_items.begin(), variant->m_items.end());
  } else if (const auto street = std::dynamic_pointer_cast<AB::CStreetInfo>(item)) {
    for (const auto& each : street->m_variants) CollectLocations(each, out);
  }
}

}  // namespace

USBrowserImp::USBrowserImp() { RebuildEngine(); }

// The members go in reverse order: the walk, the answer, the module, the query
// and the preferences.
USBrowserImp::~USBrowserImp() = default;

void USBrowserImp::RebuildEngine() {
  loadResult_ = 0;
  loaded_ = false;
  walkActive_ = false;
  selected_ = -1;
  pending_.reset();
  module_ = std::make_shared<ML::CMatchingModule>();
  query_ = std::make_shared<AB::CZipQuery>(module_);
  prefs_ = std::make_shared<ML::CMatchingPrefs>();
}

int USBrowserImp::Initialize(int dataFileType) {
  if (loaded_) return 0;
  try {
    if (module_->IsComponentLoaded(static_cast<DataFileInfo::ComponentID>(dataFileType))) return 0;
    module_->SetOption(ML::MatchingOption::AddressDataChoice, 0);
    module_->SetOption(ML::MatchingOption::ReleaseCheck, 0);
    const DataFileInfo::DataFileOpener open = [module = module_](const FileHandling::CFileLocation& location,
                                                                  DataFileInfo::ComponentID id) {
      return module->InitDataFileByType(location, id);
    };
    ErrorHandling::CGenericError error;
    DataFileInfo::InitDatafile(error, open, static_cast<DataFileInfo::ComponentID>(dataFileType), true, kBrowserLogDomain);
    loadResult_ = error.IsError() ? error.code : 0;
    loaded_ = true;
    return loadResult_;
  } catch (...) {
    return E_UNEXPECTED;
  }
}

int USBrowserImp::Reset() {
  RebuildEngine();
  return 0;
}

int USBrowserImp::ExpandCurrentLevel() {
  try {
    query_->ResetResults();
    selected_ = -1;
    return 0;
  } catch (...) {
    return E_UNEXPECTED;
  }
}

int USBrowserImp::IsNumberInRange(const std::string& low, const std::string& high, int parity,
                                  const std::string& number, bool* inside) {
  try {
    DT::CAddressRange range;
    range.low.Parse(low);
    range.high.Parse(high.empty() ? low : high);
    range.oddEvenCode = parity;
    DT::CAddressNumber value;
    value.Parse(number);
    bool result = false;
    if (number.empty() && range.IsEmpty()) {
      result = true;
    } else {
      DT::CNumberMatch match;
      result = range.MatchNumber(value, match);
    }
    if (inside != nullptr) *inside = result;
    return 0;
  } catch (...) {
    if (inside != nullptr) *inside = false;
    return E_FAIL;
  }
}

void USBrowserImp::EndWalk() {
  pending_.reset();
  walkActive_ = false;
}

int USBrowserImp::Search(bool discardPending) {
  if (discardPending) EndWalk();
  if (!DataLoaded()) return E_FAIL;
  try {
    query_->PrepareAndSearch();
    ExpandCurrentLevel();
    return ResolveCurrentItem();
  } catch (...) {
    return E_UNEXPECTED;
  }
}

// The entry SelectEntry marked goes into the input, so that the next search
// descends into it.
void USBrowserImp::TakeSelectedEntry() {
  const auto& results = query_->GetResults();
  if (selected_ < 0 || !results || selected_ >= static_cast<int>(results->m_items.size())) return;
  const AB::ItemPtr item = *std::next(results->m_items.begin(), selected_);
  selected_ = -1;
  AB::CBrowsingOutput entry;
  FillAnswer(item, entry);
  query_->ResetFromAnswer(entry);
  // An entry opened is searched as given: its exact street variant is taken.
  query_->SetKeepInput(true);
}

int USBrowserImp::SearchNext(int* count, bool discardPending) {
  if (discardPending) EndWalk();
  if (!DataLoaded()) return E_FAIL;
  try {
    TakeSelectedEntry();
    query_->PrepareAndSearch();
    ExpandCurrentLevel();
    const int rc = ResolveCurrentItem();
    if (count != nullptr) *count = rc < 0 ? -1 : GetEntryCount();
    return rc;
  } catch (...) {
    return E_UNEXPECTED;
  }
}

int USBrowserImp::ClearQuery() {
  try {
    query_->ClearInput();
    query_->ResetIndexes();
    selected_ = -1;
    return 0;
  } catch (...) {
    return E_UNEXPECTED;
  }
}

// Steps of the resolve that make an answer of an entry: the input filled by
// the current level and the entry, matched as components, then the level's
// and the entry's range and level data.
void USBrowserImp::FillAnswer(const AB::ItemPtr& item, AB::CBrowsingOutput& answer) {
  query_->SetPrefs(prefs_);
  const auto& results = query_->GetResults();
  ML::CMatchingInput input;
  results->FillInput(input, query_);
  item->FillInput(input, query_);
  // The components are the entry's own: no line type is worked out from the
  // street text, so a box or route range keeps its unit as given.
  ML::CZip4CandidateMatcher::Run(input, kNoResultType, *prefs_, answer);
  std::string note = input.Business;
  ML::ApplyFieldCasing(*prefs_, ML::CasingKinds::Business, note);
  answer.m_note = note;
  results->FillOutput(answer, query_);
  item->FillOutput(answer, query_);
}

// An exception leaves the resolve; the exported operation turns it into -1.
int USBrowserImp::ResolveCurrentItem() {
  answer_ = std::make_unique<AB::CBrowsingOutput>();
  // During a walk a used-up level goes on with the next pending street.
  while (!query_->GetResults()->HasNext()) {
    if (!walkActive_ || !pending_ || pending_->empty() || !TakePendingRow()) return E_FAIL;
    query_->SetKeepInput(true);
    query_->PrepareAndSearch();
    ExpandCurrentLevel();
  }
  const AB::ItemPtr item = query_->GetResults()->Next();
  FillAnswer(item, *answer_);
  query_->FillAnswerCodes(*answer_);
  query_->ResetFromAnswer(*answer_);
  return 0;
}

void USBrowserImp::AddPendingRow(const std::string& city, const std::string& state, const std::string& zip) {
  if (!pending_) pending_ = std::make_unique<std::deque<PendingRow>>();
  const AB::CBrowsingOutput& answer = Answer();
  pending_->push_back({answer.PreDirectional, answer.StreetName, answer.Suffix, answer.PostDirectional, city, state,
                       zip});
}

bool USBrowserImp::TakePendingRow() {
  ClearQuery();
  if (!pending_ || pending_->empty()) return false;
  const PendingRow row = pending_->front();
  pending_->pop_front();
  SetPreDirectional(row.preDirectional);
  SetStreetName(row.streetName);
  SetSuffix(row.suffix);
  SetPostDirectional(row.postDirectional);
  SetCity(row.city);
  SetState(row.state);
  SetZip(row.zip);
  return true;
}

int USBrowserImp::BrowseFromZip() {
  try {
    const std::string zip = Trimmed(query_->ZipCode);
    pending_.reset();
    ClearQuery();
    SetZip(zip);
    int err = Search(false);
    if (err != 0) return err;
    // A ZIP Code answers with its cities; a range has nothing below it.
    if (GetBrowseLevel() == kLevelRange) return E_FAIL;
    query_->SetKeepInput(false);
    int count = 0;
    err = SearchNext(&count, false);
    if (err != 0) return err;
    if (count <= 0) return E_FAIL;
    return WalkStreets(zip);
  } catch (...) {
    return E_FAIL;
  }
}

// The streets of the ZIP Code become pending rows; the walk starts with the
// first, at its ranges.
int USBrowserImp::WalkStreets(const std::string& zip) {
  std::string city = Answer().City;
  std::string state = Answer().State;
  if (GetBrowseLevel() != kLevelStreet) GetEntryTexts(GeneralCode::CStringToInt(CString(zip)), city, state);
  const int err = QueueStreetsOfZip(city, state, zip);
  if (err != 0) return err;
  if (!TakePendingRow()) return E_FAIL;
  query_->SetKeepInput(true);
  int count = 0;
  const int first = SearchNext(&count, false);
  if (first != 0) return first;
  // A street whose locations have no ranges of their own (aliases that carry
  // names only or stand for any ZIP Code) ends at its own level: the walk
  // starts there as it later goes on past such streets. Any other street
  // short of its ranges is a failure.
  if (GetBrowseLevel() != kLevelRange && !LevelEndsAtTheStreet()) return E_FAIL;
  walkActive_ = true;
  return 0;
}

// Lists the streets of the ZIP Code and queues a pending row for each. The
// listing keeps only this ZIP Code's locations in the indexes, which must
// serve no later search: they are reset however the listing ends.
int USBrowserImp::QueueStreetsOfZip(const std::string& city, const std::string& state, const std::string& zip) {
  ClearQuery();
  SetCity(city);
  SetState(state);
  SetZip(zip);
  const ListedIndexReset reset(*query_);
  int count = 0;
  const int err = ListStreetsOfZip(count);
  if (err != 0) return err;
  if (GetBrowseLevel() != kLevelStreet) return E_FAIL;
  pending_ = std::make_unique<std::deque<PendingRow>>();
  do {
    AddPendingRow(city, state, zip);
  } while (ResolveCurrentItem() == 0);
  return 0;
}

// True when the street the search reached holds locations and none of them
// has ranges to list.
bool USBrowserImp::LevelEndsAtTheStreet() const {
  const auto& results = query_->GetResults();
  if (!results) return false;
  // The deepest entry of the selection chain (state, city, street, variant,
  // location) is the one whose children the level lists.
  AB::ItemPtr leaf = results->m_topItem;
  for (int depth = 0; leaf && leaf->HasSelection() && depth < kSelectionDepth; ++depth) leaf = leaf->GetSelection();
  std::vector<std::shared_ptr<AB::CMinusInfo>> locations;
  CollectLocations(leaf, locations);
  return !locations.empty() && std::all_of(locations.begin(), locations.end(), [](const auto& location) {
    const int kind = location->GetKind();
    return kind == AB::LocationKind::AliasNames || kind == AB::LocationKind::AnyZip;
  });
}

// A city spans several ZIP Codes, and the typed ZIP Code alone does not
// narrow its street list. The contents test drops the locations of the
// other ZIP Codes from each street and the streets left without one, so
// that every street listed has a location, and so its ranges, under this
// ZIP Code.
int USBrowserImp::ListStreetsOfZip(int& count) {
  query_->SetSecondTest(true);
  const int err = SearchNext(&count, false);
  query_->SetSecondTest(false);
  return err;
}

bool USBrowserImp::HasMoreResults() const {
  if (walkActive_ && pending_ && !pending_->empty()) return true;
  const auto& results = query_->GetResults();
  return results && results->HasNext();
}

int USBrowserImp::GetBrowseLevel() const { return Answer().GetBrowseLevel(); }

void USBrowserImp::SetQueryFlag(int value) { query_->SetSoundsLike(value); }

int USBrowserImp::SetCasing(int value) {
  if (value < 0) value = 0;
  if (value > 3) value = 3;
  return prefs_->SetCasing(value);
}

int USBrowserImp::GetEntryCount() const {
  if (walkActive_) return -1;
  const auto& results = query_->GetResults();
  return results ? results->m_count : 0;
}

void USBrowserImp::SelectEntry(int index) {
  if (walkActive_) return;
  selected_ = index < 0 ? -1 : index;
}

const AB::CBrowsingOutput& USBrowserImp::Answer() const {
  static const AB::CBrowsingOutput kNoAnswer;
  return answer_ ? *answer_ : kNoAnswer;
}

char USBrowserImp::GetRecordTypeLetter() const { return ML::RecordTypeToLetter(Answer().m_recordType); }
std::string USBrowserImp::GetFirmAsEntered() const { return Answer().m_note.str(); }
void USBrowserImp::SetFirm(const std::string& text) { query_->Business = text; }
std::string USBrowserImp::GetUrbanization() const { return Answer().Urbanization; }
void USBrowserImp::SetUrbanization(const std::string& text) { query_->Urbanization = text; }
std::string USBrowserImp::GetAddressLine1() const { return Answer().AddressLine1; }
void USBrowserImp::SetAddressLine1(const std::string& text) { query_->AddressLine1 = text; }
std::string USBrowserImp::GetAddressLine2() const { return Answer().AddressLine2; }
void USBrowserImp::SetAddressLine2(const std::string& text) { query_->AddressLine2 = text; }
std::string USBrowserImp::GetCity() const { return Answer().City; }
void USBrowserImp::SetCity(const std::string& text) { query_->City = Trimmed(text); }
int USBrowserImp::GetAnswerNumber() const { return Answer().m_cityCode; }
bool USBrowserImp::GetAnswerMark() const { return Answer().m_cityFlag; }
std::string USBrowserImp::GetState() const { return Answer().State; }
void USBrowserImp::SetState(const std::string& text) { query_->State = Trimmed(text); }
std::string USBrowserImp::GetZip() const { return Answer().GetZipPlus4Text(); }
void USBrowserImp::SetZip(const std::string& text) { query_->ZipCode = Trimmed(text); }
std::string USBrowserImp::GetLastLine() const { return Answer().LastLine; }
void USBrowserImp::SetLastLine(const std::string& text) { query_->LastLine = text; }
std::string USBrowserImp::GetPrimaryLow() const { return Answer().m_primaryLow.str(); }
void USBrowserImp::SetPrimary(const std::string& text) { query_->PrimaryNumber = text; }
std::string USBrowserImp::GetPrimaryHigh() const { return HighEnd(Answer().m_primaryLow, Answer().m_primaryHigh); }
int USBrowserImp::GetPrimaryParity() const { return Answer().m_primaryParity; }
std::string USBrowserImp::GetPreDirectional() const { return Answer().PreDirectional; }
void USBrowserImp::SetPreDirectional(const std::string& text) { query_->PreDirectional = text; }
std::string USBrowserImp::GetStreetName() const { return Answer().StreetName; }
void USBrowserImp::SetStreetName(const std::string& text) { query_->StreetName = text; }
std::string USBrowserImp::GetPostDirectional() const { return Answer().PostDirectional; }
void USBrowserImp::SetPostDirectional(const std::string& text) { query_->PostDirectional = text; }
std::string USBrowserImp::GetSuffix() const { return Answer().Suffix; }
void USBrowserImp::SetSuffix(const std::string& text) { query_->Suffix = text; }
std::string USBrowserImp::GetUnitDesignator() const { return Answer().UnitDesignator; }
void USBrowserImp::SetUnitDesignator(const std::string& text) { query_->UnitDesignator = text; }
std::string USBrowserImp::GetSecondaryLow() const { return Answer().m_secondaryLow.str(); }
void USBrowserImp::SetUnitNumber(const std::string& text) { query_->UnitNumber = text; }
std::string USBrowserImp::GetSecondaryHigh() const {
  return HighEnd(Answer().m_secondaryLow, Answer().m_secondaryHigh);
}
int USBrowserImp::GetSecondaryParity() const { return Answer().m_secondaryParity; }
void USBrowserImp::SetParsedComponents(bool value) { query_->SetKeepInput(value); }
std::string USBrowserImp::GetQueryKeyText() const { return query_->Describe().str(); }
int USBrowserImp::GetComparisonState() const { return Answer().m_zipAgreement; }
std::string USBrowserImp::GetAnswerNote() const { return Answer().m_note.str(); }

void USBrowserImp::GetEntryTexts(int index, std::string& first, std::string& second) const {
  CString city;
  CString state;
  query_->GetCityStateOfZip(index, city, state);
  first = city.str();
  second = state.str();
}

std::string USBrowserImp::GetCountyNumber() const {
  return GeneralCode::FormatZeroPadded(static_cast<int>(Answer().CountyNumber), 3).str();
}

std::string USBrowserImp::GetCarrierRoute() const { return Answer().CarrierRoute; }
std::string USBrowserImp::GetCongressionalDistrict() const { return Answer().CongressionalDistrict; }
std::string USBrowserImp::GetRecordText() const { return Answer().m_financeNumber.str(); }
bool USBrowserImp::GetRecordFlag() const { return Answer().DefaultRecord != 0; }
bool USBrowserImp::GetLacsCoded() const { return Answer().LACSCoded != 0; }
std::string USBrowserImp::GetKeyListText() const { return Answer().Urbanization; }
std::string USBrowserImp::GetAnswerText() const { return Answer().RecordName; }
std::string USBrowserImp::GetFirm() const { return Answer().Business; }
std::string USBrowserImp::GetStateName() const { return Answer().m_stateName.str(); }

int USBrowserImp::ParseInput(bool reset) {
  if (reset) {
    EndWalk();
    query_->SetSecondTest(false);
  }
  if (!DataLoaded()) return E_FAIL;
  try {
    query_->PrepareAndParse();
    ExpandCurrentLevel();
    return Next();
  } catch (...) {
    return E_UNEXPECTED;
  }
}

int USBrowserImp::Search(int* count, bool reset) {
  if (reset) {
    EndWalk();
    query_->SetSecondTest(false);
  }
  if (!DataLoaded()) return E_FAIL;
  try {
    query_->PrepareAndSearch();
    ExpandCurrentLevel();
    const int rc = Next();
    if (count != nullptr) *count = rc == 0 ? GetEntryCount() : -1;
    return rc;
  } catch (...) {
    return E_UNEXPECTED;
  }
}

int USBrowserImp::ClearInput() {
  try {
    query_->ClearInput();
    return 0;
  } catch (...) {
    return E_UNEXPECTED;
  }
}

}  // namespace USImplementation
