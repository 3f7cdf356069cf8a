/*
 * Finds the database addresses that may answer a parsed input, going down from streets to
 * locations to ZIP+4 records. A search pass walks the input's alternatives, stacks the streets
 * that score well enough, stacks the acceptable locations of those streets, and visits the records
 * of each location, best first, until the answers held beat what is left. The data source reports
 * each find through callbacks, which take their context from members: the street and location
 * stack pointers say where to push, and streetEntry_ and locationEntry_ hold the entry being
 * expanded. These must therefore be set before the matching visit starts. Alias locations take one
 * more step, to their base locations, before records are read.
 */
#include "matchinglogic/DrillDownLogic.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "generalcode/Logger.h"
#include "matchinglogic/LocationRules.h"
#include "matchinglogic/ParsedInputTerms.h"
#include "parsing/AvailableTokenList.h"
#include "parsing/ParseToken.h"
#include "parsing/SemanticStringTable.h"
#include "platform/ascii.h"
#include "platform/text.h"

namespace AddressMatching::MatchingLogic {

using DataFiles::CFinanceKeyEntry;
using DataFiles::CLocationMinusData;
using DataFiles::CNormStringKeyList;
using DataTypes::CAddressNumber;
using DataTypes::CNumberMatch;
using DataTypes::CPhoneticKey;
using DataTypes::CStreetMatchScore;

namespace {

// Restores a borrowed pointer when a search leaves.
template <typename T>
class DrillDownPointerScope {
 public:
  // slot_ refers to the member itself, so the destructor puts the old pointer back on every way
  // out, early returns included. Scopes nest, since each saves the value it found.
  DrillDownPointerScope(T*& slot, T* value) : slot_(slot), saved_(slot) { slot_ = value; }
  ~DrillDownPointerScope() { slot_ = saved_; }
  DrillDownPointerScope(const DrillDownPointerScope&) = delete;
  DrillDownPointerScope& operator=(const DrillDownPointerScope&) = delete;

 private:
  T*& slot_;
  T* saved_;
};

// One of the drill-down's kept stacks for one search, emptied when the
// search gives it back (its storage stays); a search that starts while the
// stack is lent gets a new one of its own.
template <typename Stack>
class DrillDownStackLoan {
 public:
  // borrowed_ is read from the flag before the flag is set, and tells the destructor whether this
  // loan holds the kept stack. An inner loan finds the flag at 1, works on own_, and on leaving
  // touches neither the kept stack nor the flag, which still belong to the outer search.
  DrillDownStackLoan(Stack& kept, std::uint8_t& lent) : lent_(lent), borrowed_(lent == 0) {
    if (borrowed_) {
      lent_ = 1;
      stack_ = &kept;
    } else {
      stack_ = &own_.emplace();
    }
  }
  ~DrillDownStackLoan() {
    if (!borrowed_) return;
    // The searches push without clearing first, so a kept stack has to be empty by the time it can
    // be lent again.
    stack_->Clear();
    lent_ = 0;
  }
  // stack_ may point into own_, so a copied loan would point into another object, and two
  // destructors would give back the same stack.
  DrillDownStackLoan(const DrillDownStackLoan&) = delete;
  DrillDownStackLoan& operator=(const DrillDownStackLoan&) = delete;

  Stack& Get() { return *stack_; }

 private:
  std::uint8_t& lent_;
  const bool borrowed_;
  std::optional<Stack> own_;
  Stack* stack_ = nullptr;
};

// The first index from i below end whose mark is set, else end (i itself
// when it is not below end): the marks of a sifted group are mostly unset,
// so they are passed over eight at a time.
std::size_t NextMarkedStreet(const std::vector<std::uint8_t>& marks, std::size_t i, std::size_t end) {
  // The caller must keep end within the marks. With i = 0, end = 20 and the first mark at 13,
  // bytes 0 to 7 are passed in one step, the block from 8 to 15 stops the fast loop, and the byte
  // loop then steps from 8 to 13.
  const std::uint8_t* data = marks.data();
  // i < end is tested first because the subtraction is unsigned and would wrap if i were past end.
  while (i < end && end - i >= sizeof(std::uint64_t)) {
    std::uint64_t eight = 0;
    // Copied rather than read through a cast pointer, as data + i need not be aligned for a 64-bit
    // read. The value is only compared with zero, so byte order does not matter.
    std::memcpy(&eight, data + i, sizeof eight);
    if (eight != 0) break;
    i += sizeof eight;
  }
  while (i < end && data[i] == 0) ++i;
  return i;
}

constexpr const char* kDrillDownLogDomain = "MatchingModule";
// The role bit of a word's full (representative) form.
constexpr int kFullWordRole = 6;
// The alias kind a short form of the street name is added under.
constexpr std::int32_t kShortFormAliasKind = 3;

bool IsShortAlphabeticWord(const std::string& text) { return text.size() <= 2 && platform::ascii::IsLetterWord(text); }

}  // namespace

// ---------------------------------------------------------------------------
// The search key.

void CStreetSearchKey::Reset() {
  // With step 4 the next call of NextPass answers false, so a reset key stands for one pass
  // without options.
  for (std::uint8_t& option : options_) option = 0;
  step_ = 4;
}

// Sets up the first of the relaxed passes, the one with option 5. Options 1, 2, 6, 7 and 8 keep
// the values they had.
void CStreetSearchKey::ResetForRelaxedPasses() {
  step_ = 0;
  SetOption(3, false);
  SetOption(4, false);
  SetOption(5, true);
}

bool CStreetSearchKey::AnyOption() const {
  for (const std::uint8_t option : options_) {
    if (option != 0) return true;
  }
  return false;
}

// Moves the key on to its next pass and answers whether there is one. From step -1 the passes have
// option 5, then 3, then 7, then 8, then none of these; the sixth call answers false and leaves
// step 5, where it stays false. Options 1, 2 and 6 are not touched, so they hold through the whole
// series.
bool CStreetSearchKey::NextPass() {
  auto clearLinePreferences = [this] {
    SetOption(3, false);
    SetOption(4, false);
    SetOption(5, false);
  };
  switch (step_) {
    case -1:
      ResetForRelaxedPasses();
      return true;
    case 0:
      SetOption(3, true);
      SetOption(4, false);
      SetOption(5, false);
      step_ = 1;
      return true;
    case 1:
      clearLinePreferences();
      SetOption(7, true);
      SetOption(8, false);
      step_ = 2;
      return true;
    case 2:
      clearLinePreferences();
      SetOption(8, true);
      SetOption(7, false);
      step_ = 3;
      return true;
    case 3:
      clearLinePreferences();
      SetOption(7, false);
      SetOption(8, false);
      step_ = 4;
      return true;
    case 4:
      step_ = 5;
      return false;
    default:
      return step_ != 5;
  }
}

// True means the current alternative is left out of this pass. Option 3 keeps only form 1 and
// option 5 only form 5, while option 4 drops form 1; options 7 and 8 keep opposite halves by
// street qualifier. Having 3 and 5 on together, or 7 and 8, would leave nothing to search, which
// is why NextPass clears one when it sets the other.
bool CStreetSearchKey::SkipsAlternative(const CParsedAddressInterface& p) const {
  namespace PT = ParsedTerms;
  const int form = PT::GetParseForm(p);
  bool s = Option(1) && !PT::StreetFlagA(p);
  // Replaces the answer of option 1 instead of adding to it. With both options on, an alternative
  // with neither flag is first skipped and then kept again, so these two lines cannot change
  // places.
  if (Option(2) && !PT::StreetFlag2(p)) s = PT::StreetFlagA(p);
  if (Option(3) && (s || form != 1)) s = true;
  if (Option(5) && (s || form != 5)) s = true;
  if (Option(4) && !s) s = form == 1;
  if (Option(7) && (s || !PT::LacksStreetQualifier(p))) s = true;
  if (Option(8) && (s || PT::LacksStreetQualifier(p))) s = true;
  if (Option(6) && (s || PT::HasStreetReference(p))) s = true;
  // The two unit line tests apply whatever the options are, even to a reset key.
  if (PT::StreetFlag4(p) && p.GetUnitLine() != -1) s = true;
  if (PT::StreetFlag5(p) && p.GetUnitLine() != -1) s = true;
  return s;
}

// ---------------------------------------------------------------------------
// Construction and attachment.

CDrillDownLogic::CDrillDownLogic() {
  streetEntry_.Reset();
  locationEntry_.Reset();
  referenceMatch_.Reset();
}

CDrillDownLogic::~CDrillDownLogic() = default;

void CDrillDownLogic::Reset() {
  // Assigning a new drill-down's fields lists none by hand, so a field added
  // later is reset too; the strings and lists keep their storage.
  static const CDrillDownLogic kNewDrillDown;
  *this = kNewDrillDown;
}

// Keeps plain pointers without taking ownership, so both objects must outlive the searches. The
// error returned is a default one in every case; a null data source is noticed later, by the
// searches that test data_.
ErrorHandling::CGenericError CDrillDownLogic::Attach(DataFiles::CZipPlus4DataInterface* data,
                                                     DataFiles::IDPVLookupInterface* dpv) {
  data_ = data;
  dpv_ = dpv;
  return ErrorHandling::CGenericError();
}

std::string CDrillDownLogic::KeyText(const DataFiles::CNormStringKey& key) const {
  return stringTable != nullptr ? stringTable->GetKeyText(key) : std::string();
}

bool CDrillDownLogic::IsRejectedLocation(const CLocationMatch& match) const {
  // The rules are built for each call because they judge against streetEntry_, which changes from
  // street to street.
  return CLocationRules(*parsed, *lastLine, streetEntry_, level, stringTable, &streetTokens_).IsRejectedLocation(match);
}

bool CDrillDownLogic::IsRejectedByLevel2Rules(const CLocationMatch& match) const {
  return CLocationRules(*parsed, *lastLine, streetEntry_, level, stringTable, &streetTokens_)
      .IsRejectedByLevel2Rules(match);
}

bool CDrillDownLogic::AcceptsLocation(const CLocationMinusData& location, CLocationMatch& match) const {
  return CLocationRules(*parsed, *lastLine, streetEntry_, level, stringTable, &streetTokens_)
      .AcceptsLocation(location, match);
}

// ---------------------------------------------------------------------------
// Street, location, alias and base-location callbacks.

const CNormStringKeyList& CDrillDownLogic::WalkInputKeys() {
  // While a finance area is walked, walkKeys_ points to keys fetched once, which saves asking the
  // parsed input again for every street. Otherwise the keys are fetched into inputKeys_, and the
  // reference returned shows new content after the next such call.
  if (walkKeys_ != nullptr) return *walkKeys_;
  parsed->GetStreetKeys(inputKeys_);
  return inputKeys_;
}

// Sorts a group's streets three ways: those with the input's ids, or beyond the marks, go to
// FilterStreet for the full comparison; marked ones are scored by their index; the rest are
// dropped. The marks stay in siftMarks_, where FilterMarkedStreets reads them.
void CDrillDownLogic::FilterStreetGroup(const DataFiles::CStreetGroup& group, bool flag) {
  std::vector<std::uint8_t>& marks = siftMarks_;
  marks.clear();
  parsed->SiftStreetGroup(group, level, marks);
  const CNormStringKeyList& inputKeys = WalkInputKeys();
  // The walk by heads indexes streets and marks alike without further checks, so it is taken only
  // if there is one head per street and a mark for each.
  if (group.heads != nullptr && group.heads->size() == group.streets->size() && marks.size() >= group.heads->size()) {
    FilterMarkedStreets(group, inputKeys, flag);
    return;
  }
  // Ids are compared only for streets of as many words whose first id is
  // the input's.
  const int inputWords = inputKeys.GetCount();
  const std::int32_t firstId = inputWords > 0 ? inputKeys.GetKeys().front().GetId() : 0;
  const auto sameIds = [&](const CNormStringKeyList& words) {
    return words.GetCount() == inputWords && (inputWords == 0 || words.GetKeys().front().GetId() == firstId) &&
           inputKeys.EqualIds(words);
  };
  // Neither the group's streets nor the marks change during the walk.
  const std::vector<DataFiles::CGroupStreet>& streets = *group.streets;
  const std::size_t count = streets.size();
  // Streets past the end of the marks were not sifted, so they are tested in full rather than
  // dropped.
  const std::size_t marked = std::min(count, marks.size());
  for (std::size_t i = 0; i < count; ++i) {
    const DataFiles::CGroupStreet& street = streets[i];
    if (i >= marked || sameIds(street.words)) {
      FilterStreet(street.words, street.key, flag);
    } else if (marks[i] != 0) {
      FilterSiftedStreet(group, i, flag);
    }
  }
}

// The walk of FilterStreetGroup through the group's heads: only the marked
// streets and those whose head is the input's are visited, in the group's
// order, and a street of the input's head is taken as one of the input's ids
// where its ids are the input's.
void CDrillDownLogic::FilterMarkedStreets(const DataFiles::CStreetGroup& group, const CNormStringKeyList& inputKeys,
                                          bool flag) {
  const std::vector<std::uint8_t>& marks = siftMarks_;
  const std::vector<DataFiles::CGroupStreet>& streets = *group.streets;
  const std::vector<DataFiles::CStreetHead>& heads = *group.heads;
  const std::size_t count = streets.size();
  const std::uint64_t inputHead = DataFiles::CStreetHead::Of(inputKeys);
  // The binary search needs the heads in rising order, and streets of equal head must follow by
  // rising index, because the walk below only moves forward.
  auto same = std::lower_bound(heads.begin(), heads.end(), inputHead,
                               [](const DataFiles::CStreetHead& h, std::uint64_t head) { return h.head < head; });
  std::size_t i = 0;
  for (;;) {
    // The next stop is the nearest street with the input's head, or the group's end. With 10
    // streets, marks at 2 and 7 and the input's head at 5, the loop visits 2, then looks at 5,
    // resumes at 6, visits 7 and returns at 10.
    const std::size_t next = same != heads.end() && same->head == inputHead ? same->index : count;
    i = NextMarkedStreet(marks, i, next);
    if (i < next) {
      FilterSiftedStreet(group, i++, flag);
      continue;
    }
    if (next == count) return;
    const DataFiles::CGroupStreet& street = streets[next];
    // An equal head does not prove equal ids, so the full ids decide; a street that differs after
    // all is treated like the others, by its mark.
    if (inputKeys.EqualIds(street.words)) {
      FilterStreet(street.words, street.key, flag);
    } else if (marks[next] != 0) {
      FilterSiftedStreet(group, next, flag);
    }
    i = next + 1;
    ++same;
  }
}

void CDrillDownLogic::FilterSiftedStreet(const DataFiles::CStreetGroup& group, std::size_t index, bool flag) {
  CStreetMatchScore score;
  score.Reset();
  // The score call's answer alone decides here whether the street is stacked; the kind is not
  // tested as it is in FilterStreet.
  if (!parsed->ScoreSiftedStreet(group, index, score, level)) return;
  score.walkFlag = flag ? 0 : 1;
  const DataFiles::CGroupStreet& street = (*group.streets)[index];
  StackStreet(street.words, street.key, score);
}

// Grades one street against the input's words. Equal keys give kind 5, equal ids with differing
// keys kind 4, and other streets are scored by the parsed input, which may refuse them. Only the
// scored ones get walkFlag from the walk; the other two keep what their reset gives.
void CDrillDownLogic::FilterStreet(const CNormStringKeyList& words, const DataFiles::CFinPlusStreetKey& key,
                                   bool flag) {
  const CNormStringKeyList* inputKeys = &WalkInputKeys();
  CStreetMatchScore score;
  score.Reset();
  if (!inputKeys->EqualIds(words)) {
    if (!parsed->ScoreStreetForSearch(words, score, level)) return;
    score.walkFlag = flag ? 0 : 1;
  } else if (*inputKeys == words) {
    score.ResetAsKind5();
  } else {
    score.ResetAsKind4();
  }
  if (score.kind < 2) return;
  StackStreet(words, key, score);
}

void CDrillDownLogic::StackStreet(const CNormStringKeyList& words, const DataFiles::CFinPlusStreetKey& key,
                                  const CStreetMatchScore& score) {
  static const CStreetStackEntry kFreshEntry;
  CStreetStackEntry& entry = stackedStreet_;
  // The entry is a member used again for each street, so it is overwritten with a fresh one first;
  // otherwise fields not set below would carry over from the street before.
  entry = kFreshEntry;
  entry.StreetKeys = words;
  // The cursor is kept with the street because the alternatives have moved on by the time
  // ProcessStreetStack expands it and sets the cursor back.
  entry.LinePosition = parsed->GetCursor();
  entry.Score = score;
  entry.StreetKey = key;
  streetStack_->Push(entry);
}

// Tests a location reported for the street in streetEntry_, which must be set before the visit.
// Type 0 fills the base side of the entry. Other types fill the alias side and leave the base
// open, to be found later by FilterAlias and FilterBaseLocation.
void CDrillDownLogic::FilterLocation(const CLocationMinusData& location) {
  CLocationMatch match;
  match.Build(location, streetEntry_.Score, *parsed, *lastLine);
  const CLocationRules rules(*parsed, *lastLine, streetEntry_, level, stringTable, &streetTokens_);
  if (rules.IsRejectedAtLevel(match) || !rules.AcceptsLocation(location, match)) return;
  static const CLocationStackEntry kFreshEntry;
  CLocationStackEntry& entry = stackedLocation_;
  entry = kFreshEntry;
  entry.Match = match;
  entry.LinePosition = streetEntry_.LinePosition;
  if (location.locationType == 0) {
    entry.BaseKeys = streetEntry_.StreetKeys;
    entry.BaseLocation = location;
  } else {
    entry.AliasKeys = streetEntry_.StreetKeys;
    entry.AliasLocation = location;
    entry.IsAlias = 1;
  }
  locationStack_->Push(entry);
}

// Completes the alias entry that ProcessLocationEntry put in locationEntry_, then looks up the
// base location by its key. Each location found goes through FilterBaseLocation, which pushes the
// completed entry.
void CDrillDownLogic::FilterAlias(const DataFiles::CAliasData& alias) {
  CNumberMatch match;
  match.Clear();
  if (!AcceptAliasBase(alias, match)) return;
  // An alias without words of its own shares the street words already matched, so these serve for
  // the base too.
  locationEntry_.BaseKeys = alias.words.IsEmpty() ? locationEntry_.AliasKeys : alias.words;
  locationEntry_.Number = alias.number;
  locationEntry_.AliasNumberMatch = match;
  const DataFiles::CLocationMinusKey key = alias.locationKey;
  if (data_ != nullptr) data_->VisitLocationsByKey(key, baseLocationFilter_);
}

void CDrillDownLogic::FilterBaseLocation(const CLocationMinusData& location) {
  locationEntry_.BaseLocation = location;
  aliasLocationStack_->Push(locationEntry_);
}

bool CDrillDownLogic::AcceptAliasBase(const DataFiles::CAliasData& alias, CNumberMatch& match) const {
  CAddressNumber number;
  parsed->GetPrimaryNumber(number);
  if (!alias.range.MatchNumberOrSwapped(number, match, true)) return false;
  // A match with sections left over, or one that did not rest on an empty range, is enough. What
  // remains is a match that only an empty range allowed, which says little about the number.
  if (match.remainder.GetSectionCount() > 0 || !match.emptyRangeAccepted) return true;
  // In that case the alias's own number has to agree when both sides have one and the input has a
  // street part: for input 12, an alias numbered 14 is refused and one numbered 12 accepted. If
  // one of these is absent, the alias is accepted.
  if (number.GetSectionCount() > 0 && ParsedTerms::CountStreetParts(*parsed) >= 1 &&
      alias.number.GetSectionCount() > 0) {
    return alias.number.IsEqual(number);
  }
  return true;
}

// ---------------------------------------------------------------------------
// Street passes.

void CDrillDownLogic::SearchByAlternatives(const CStreetSearchKey& searchKey) {
  if (parsed == nullptr || lastLine == nullptr) return;
  DrillDownStackLoan<CCASSStreetStack> streetLoan(searchStreets_, searchStreetsLent_);
  CCASSStreetStack& streets = streetLoan.Get();
  {
    DrillDownPointerScope<const CStreetSearchKey> keyScope(searchKey_, &searchKey);
    bool more = parsed->SelectFirstAlternative();
    while (more) {
      if (!searchKey.SkipsAlternative(*parsed)) SearchStreetsForAlternative(streets);
      more = parsed->SelectNextAlternative();
    }
  }
  if (streets.IsEmpty()) return;
  streets.Sort();
  ProcessStreetStack(streets);
}

// Works like SearchByAlternatives, but only for alternatives whose phonetic key equals that of
// their first letter alone, and searches those with the letter's key set explicitly.
void CDrillDownLogic::SearchBySingleLetterAlternatives(const CStreetSearchKey& searchKey) {
  if (parsed == nullptr || lastLine == nullptr) return;
  DrillDownStackLoan<CCASSStreetStack> streetLoan(searchStreets_, searchStreetsLent_);
  CCASSStreetStack& streets = streetLoan.Get();
  {
    DrillDownPointerScope<const CStreetSearchKey> keyScope(searchKey_, &searchKey);
    bool more = parsed->SelectFirstAlternative();
    while (more) {
      if (!searchKey.SkipsAlternative(*parsed)) {
        std::string text;
        parsed->GetStreetText(text);
        // The street text is cut to one capital letter, so "Elm" becomes "E".
        if (text.size() >= 2) text.resize(1);
        text = platform::ToUpperAscii(text);
        const CPhoneticKey letterKey(text);
        CPhoneticKey ownKey;
        parsed->GetStreetPhoneticKey(ownKey);
        if (letterKey == ownKey) {
          CNormStringKeyList keys;
          parsed->GetStreetKeys(keys);
          parsed->SetStreetKeys(keys, letterKey);
          SearchStreetsForAlternative(streets);
          // The keys set for this search are emptied again before the walk moves to the next
          // alternative.
          parsed->SetStreetKeys(CNormStringKeyList(), CPhoneticKey());
        }
      }
      more = parsed->SelectNextAlternative();
    }
  }
  if (streets.IsEmpty()) return;
  streets.Sort();
  ProcessStreetStack(streets);
}

// Each alternative is searched down to its records before the next is selected, so there is no
// common sort of streets, and answers from earlier alternatives can end the location walk of later
// ones.
void CDrillDownLogic::SearchByFinanceAreas(const CStreetSearchKey& searchKey) {
  if (parsed == nullptr || lastLine == nullptr) return;
  DrillDownPointerScope<const CStreetSearchKey> keyScope(searchKey_, &searchKey);
  bool more = parsed->SelectFirstAlternative();
  while (more) {
    if (!searchKey.SkipsAlternative(*parsed)) SearchAlternativeByFinanceAreas();
    more = parsed->SelectNextAlternative();
  }
}

// Looks the street up by name in each finance area instead of by phonetic key alone. Locations of
// all streets found go onto one stack and are sorted together, while ProcessStreetStack handles
// them street by street. The alternative is still selected, so the cursor needs no resetting.
void CDrillDownLogic::SearchAlternativeByFinanceAreas() {
  if (data_ == nullptr || parsed == nullptr || lastLine == nullptr) return;
  DrillDownStackLoan<CCASSStreetStack> streetLoan(searchStreets_, searchStreetsLent_);
  CCASSStreetStack& streets = streetLoan.Get();
  DrillDownStackLoan<CCASSLocationStack> locationLoan(areaLocations_, areaLocationsLent_);
  CCASSLocationStack& locations = locationLoan.Get();
  CNormStringKeyList& keys = areaWalkKeys_;
  parsed->GetStreetKeys(keys);
  CPhoneticKey phonetic;
  parsed->GetStreetPhoneticKey(phonetic);
  DrillDownPointerScope<CStreetStackInterface> streetScope(streetStack_, &streets);
  DrillDownPointerScope<CLocationStackInterface> locationScope(locationStack_, &locations);
  {
    DrillDownPointerScope<const CNormStringKeyList> keysScope(walkKeys_, &keys);
    const int areas = lastLine->GetFinanceKeyCount();
    // Keeps the ZIP Code's area from being searched twice. If the areas are 10 and 20 and the ZIP
    // Code's is 20, the extra visit is left out; if it is 30, it follows as a third. Code -1 means
    // there is no such area.
    bool zipAreaSearched = false;
    const CFinanceKeyEntry zipArea = lastLine->GetZipFinanceKey();
    for (int i = 0; i < areas; ++i) {
      const CFinanceKeyEntry area = lastLine->GetFinanceKeyAt(i);
      if (area.code == zipArea.code) zipAreaSearched = true;
      data_->VisitStreetByName(keys, phonetic, area, *this);
    }
    if (zipArea.code != -1 && !zipAreaSearched) data_->VisitStreetByName(keys, phonetic, zipArea, *this);
  }
  for (int i = 0; i < streets.Count(); ++i) {
    // FilterLocation reads the street from streetEntry_, so it has to be filled before the visit.
    streets.GetAt(i, streetEntry_);
    data_->VisitStreetLocations(streetEntry_.StreetKey, locationFilter_);
  }
  ProcessLocationStack(locations);
}

void CDrillDownLogic::SearchStreetsForAlternative(CCASSStreetStack& streets) {
  if (data_ == nullptr) return;
  const int areas = lastLine->GetFinanceKeyCount();
  for (int i = 0; i < areas; ++i) SearchStreetsInFinance(lastLine->GetFinanceKeyAt(i), streets);
  // The ZIP Code's finance area is added only when the city was not found.
  if (!lastLine->IsCityFound()) SearchStreetsInFinance(lastLine->GetZipFinanceKey(), streets);
}

// Runs the phonetic walk of one area into the given stack. The input's own key comes first; keys
// with another initial follow only at levels zero and two, and are passed with false instead of
// true to tell the two walks apart.
void CDrillDownLogic::SearchStreetsInFinance(const CFinanceKeyEntry& area, CCASSStreetStack& streets) {
  if (data_ == nullptr) return;
  DrillDownPointerScope<CStreetStackInterface> streetScope(streetStack_, &streets);
  CNormStringKeyList& keys = areaWalkKeys_;
  parsed->GetStreetKeys(keys);
  DrillDownPointerScope<const CNormStringKeyList> keysScope(walkKeys_, &keys);
  CPhoneticKey phonetic;
  parsed->GetStreetPhoneticKey(phonetic);
  data_->VisitStreetsByPhonetic(phonetic, area, *this, true);
  if (!IsLevelZeroOrTwo()) return;
  for (const CPhoneticKey& variant : BuildInitialVariants()) data_->VisitStreetsByPhonetic(variant, area, *this, false);
}

std::vector<CPhoneticKey> CDrillDownLogic::BuildInitialVariants() const {
  // A reference, so it shows the tokens that the next line fills in. The same list is handed to
  // the location rules, so calling this changes what they see.
  const Parsing::CAvailableTokenList& tokens = streetTokens_;
  parsed->GetStreetTokens(streetTokens_);
  if (tokens.GetCount() == 0) return {};
  const std::string& first = tokens.GetAt(0).GetText();
  // A first word of one or two letters with more words after it gets no variants: "FT WAYNE" gives
  // none, while "FOREST" gives the key of S. Only capital initials are matched below.
  if (tokens.GetCount() > 1 && IsShortAlphabeticWord(first)) return {};
  if (first.empty()) return {};
  switch (first[0]) {
    case 'C':
      return {CPhoneticKey("D")};
    case 'F':
      return {CPhoneticKey("S")};
    case 'P':
      return {CPhoneticKey("F"), CPhoneticKey("D")};
    default:
      return {};
  }
}

// ---------------------------------------------------------------------------
// Street and location stacks.

void CDrillDownLogic::ProcessStreetStack(CCASSStreetStack& streets) {
  if (data_ == nullptr) return;
  DrillDownStackLoan<CCASSLocationStack> locationLoan(streetLocations_, streetLocationsLent_);
  CCASSLocationStack& locations = locationLoan.Get();
  DrillDownPointerScope<CLocationStackInterface> locationScope(locationStack_, &locations);
  for (int i = 0; i < streets.Count(); ++i) {
    const CStreetStackEntry& entry = streets.At(i);
    const int grade = entry.Score.kind;
    // Kind 5 streets are passed over here but do not end the walk. SearchAlternativeByFinanceAreas
    // has no such test and expands them too.
    if (grade == 5) continue;
    if (grade < 2) break;
    // Asked anew for each street, because the answers gained from earlier streets change the
    // result. Once a base location is close, a kind 2 street is expanded only at level zero or
    // two, with no answers yet and a long exact match; otherwise the walk ends.
    const bool oneEdit = grade == 2 && answerStack->IsBaseLocationClose();
    if (oneEdit && (!IsLevelZeroOrTwo() || !answerStack->IsEmpty() || !ScoreTerms::IsLongExactMatch(entry.Score))) {
      break;
    }
    parsed->SetCursor(entry.LinePosition.first, entry.LinePosition.second);
    // The flag below is set on this copy, which leaves the stacked entry as it was, and
    // FilterLocation takes its score from here.
    streetEntry_ = entry;
    if (oneEdit) streetEntry_.Score.oneEditFlag = 1;
    data_->VisitStreetLocations(streetEntry_.StreetKey, locationFilter_);
    ProcessLocationStack(locations);
    // Without this the next street's locations would be sorted in with those already visited,
    // which would then be visited again.
    locations.Clear();
  }
}

// Since the locations are sorted, the walk can end once the top answer beats the next entry. The
// exception keeps it going while DPV data is loaded but no answer is confirmed: inside the city's
// finance area, for an entry whose ZIP matches and whose alias kind differs from the top's, if the
// top has a good grade and exactly one mismatch.
bool CDrillDownLogic::EndsLocationWalk(const CLocationStackEntry& entry, bool outsideFinance) const {
  const CLocationMatch top = answerStack->GetTopLocationMatch();
  if (!top.IsBetterThan(entry.Match, outsideFinance)) return false;
  const bool keepGoing = !outsideFinance && entry.Match.ZipMatchesInput != 0 &&
                         entry.Match.AliasKind != top.AliasKind && top.HasGoodGrade() && top.GetMismatchCount() == 1 &&
                         dpv_ != nullptr && dpv_->IsDPVLoaded() && !answerStack->HasDPVConfirmedAnswer();
  return !keepGoing;
}

void CDrillDownLogic::ProcessLocationStack(CCASSLocationStack& locations) {
  // The same flag selects the sort order and the comparison in EndsLocationWalk, so that stopping
  // early agrees with the order of the stack.
  const bool outsideFinance = LastLineTerms::IsZipOutsideCityFinance(*lastLine);
  if (outsideFinance) {
    locations.SortOutsideFinance();
  } else {
    locations.Sort();
  }
  // Visiting a location's records and aliases pushes onto other stacks
  // only, so its entry stays in place.
  for (int i = 0; i < locations.Count(); ++i) {
    const CLocationStackEntry& entry = locations.At(i);
    // Recorded before the test for ending, so the best location of the stack is noted even if none
    // of its records is visited.
    if (i == 0) answerStack->RecordLocation(*lastLine, entry);
    if (EndsLocationWalk(entry, outsideFinance)) break;
    ProcessLocationEntry(entry);
  }
}

void CDrillDownLogic::ProcessLocationEntry(const CLocationStackEntry& entry) {
  // A base entry never had its AliasLocation filled by FilterLocation, so type 0 there sends it
  // straight to its records.
  if (entry.AliasLocation.locationType == 0) {
    VisitLocation(entry);
    return;
  }
  DrillDownStackLoan<CCASSLocationStack> baseLoan(aliasBases_, aliasBasesLent_);
  CCASSLocationStack& bases = baseLoan.Get();
  {
    DrillDownPointerScope<CLocationStackInterface> baseScope(aliasLocationStack_, &bases);
    locationEntry_ = entry;
    data_->VisitAliases(entry.AliasLocation, *this);
  }
  // The bases are gathered completely before any records are read, because locationEntry_ serves
  // both steps: FilterAlias fills it in during the alias visit, and here it holds the base whose
  // records are visited.
  for (int i = 0; i < bases.Count(); ++i) {
    locationEntry_ = bases.At(i);
    data_->VisitZipPlus4Records(locationEntry_.BaseLocation.locationKey, *this);
  }
  // Without an accepted base the alias entry itself is recorded; otherwise the base pushed last
  // stands for the location.
  if (bases.IsEmpty()) {
    answerStack->RecordLocation(*lastLine, entry);
  } else {
    answerStack->RecordLocation(*lastLine, bases.At(bases.Count() - 1));
  }
}

void CDrillDownLogic::VisitLocation(const CLocationStackEntry& entry) {
  if (data_ == nullptr) return;
  locationEntry_ = entry;
  data_->VisitZipPlus4Records(entry.BaseLocation.locationKey, *this);
}

// ---------------------------------------------------------------------------
// Alias forms of an answer.

void CDrillDownLogic::MatchAliasBases(const CLocationStackEntry& entry, CAnswerCandidate& candidate) {
  if (data_ == nullptr) return;
  GathererOfAliasesForBase gatherer;
  data_->VisitAliases(entry.AliasLocation, gatherer);
  for (const DataFiles::CAliasData& alias : gatherer.aliases) {
    CNumberMatch match;
    match.Clear();
    if (!AcceptAliasBase(alias, match)) continue;
    CLocationStackEntry form = entry;
    form.AliasKeys = data_->GetStreetWords(alias);
    form.Number = alias.number;
    form.AliasNumberMatch = match;
    candidate.AddLocationForm(form);
  }
}

// Adds other names of a base answer in two steps: forms from related alias locations, which
// skipRelated leaves out, and a short form from the street abbreviation table. A candidate that is
// itself an alias, or has highBit set, gets neither.
void CDrillDownLogic::AddAliasForms(CAnswerCandidate& candidate, bool skipRelated) {
  const CLocationMinusData& own = candidate.Location();
  if (own.locationType != 0 || own.highBit != 0) return;
  if (!skipRelated && data_ != nullptr) {
    RelatedAliasGatherer gatherer;
    data_->VisitAliasLocations(own, gatherer);
    for (const CLocationMinusData& related : gatherer.locations) {
      CLocationStackEntry entry;
      if (related.locationType != 0) {
        entry.IsAlias = 1;
        entry.AliasLocation = related;
      }
      MatchAliasBases(entry, candidate);
    }
  }
  if (stringTable == nullptr) return;
  // The location holds its directionals and suffix as word ids, while the table is searched by
  // text, so the ids are turned into full words first.
  const std::string predir = WordText(own.firstWordId);
  const std::string suffix = WordText(own.number16);
  const std::string postdir = WordText(own.secondWordId);
  const std::string name = stringTable->GetKeyListText(candidate.StreetKeys);
  const CAddressNumber& number = candidate.PrimaryMatch.matchedNumber;
  CStreetAbbreviationRow row;
  if (!FindStreetAbbreviation(tables_.streetNames, own.number24, number, predir, name, suffix, postdir, row)) return;
  CNumberMatch match;
  match.Clear();
  // Stricter than AcceptAliasBase: the row's range must take in the whole number, and any section
  // left over rules the short form out.
  if (!MakeRowRange(row).MatchNumberOrSwapped(number, match, true) || match.remainder.GetSectionCount() > 0) return;
  AddShortForm(candidate, row, match);
}

std::string CDrillDownLogic::WordText(std::int32_t semanticId) const {
  // An id of -1 means the part is absent and gives empty text. The string table is used without a
  // test, so callers must have checked it.
  return semanticId == -1 ? std::string() : stringTable->GetWordForm(semanticId, kFullWordRole);
}

void CDrillDownLogic::AddShortForm(CAnswerCandidate& candidate, const CStreetAbbreviationRow& row,
                                   const CNumberMatch& match) {
  CNormStringKeyList keys;
  // Here -1 can mean either that the row has no such part or that the table does not know the
  // word. The test of known separates the two by the text: an empty ShortSuffix passes, a filled
  // one with id -1 rejects the form.
  const std::int32_t predir =
      row.ShortPredirectional.empty() ? -1 : stringTable->GetDirectionalId(row.ShortPredirectional);
  const std::int32_t suffix = row.ShortSuffix.empty() ? -1 : stringTable->GetSuffixId(row.ShortSuffix);
  const std::int32_t postdir =
      row.ShortPostdirectional.empty() ? -1 : stringTable->GetDirectionalId(row.ShortPostdirectional);
  const bool known = stringTable->NormalizeToKeyList(row.ShortName, keys) && !keys.IsEmpty() &&
                     (row.ShortPredirectional.empty() || predir != -1) && (row.ShortSuffix.empty() || suffix != -1) &&
                     (row.ShortPostdirectional.empty() || postdir != -1);
  if (!known) {
    OSTREL_LOG(kDrillDownLogDomain, Logging::LogDebug,
               "Short form \"" << row.ShortPredirectional << ' ' << row.ShortName << ' ' << row.ShortSuffix << ' '
                               << row.ShortPostdirectional << "\" of ZIP Code " << row.ZipCode
                               << " has words the string table does not know; no alias form added.");
    return;
  }
  CLocationStackEntry form;
  form.IsAlias = 1;
  // Starts as a copy of the answer's own location, so whatever is not replaced below stays that of
  // the base; only the words, the kind and the record number are changed.
  form.AliasLocation = candidate.Location();
  form.AliasLocation.firstWordId = predir;
  form.AliasLocation.number16 = suffix;
  form.AliasLocation.secondWordId = postdir;
  form.AliasLocation.locationType = kShortFormAliasKind;
  form.AliasLocation.recordNumber = candidate.recordNumber;
  form.AliasKeys = std::move(keys);
  form.AliasNumberMatch = match;
  candidate.AddLocationForm(form);
}

}  // namespace AddressMatching::MatchingLogic
