/*
 * Models two browse levels below a street. A collection groups the locations that share
 * predirectional, suffix and postdirectional, and each location item holds its ZIP+4 records.
 * Selecting from the input narrows both levels to one record where it can; where it cannot, the
 * children are collected for a list. Filling the input then runs from the street down to the
 * selected record.
 */
#include "addressbrowsing/LocationItems.h"

#include "BrowseWords.h"
#include "addressbrowsing/FilterCriteria.h"
#include "addressbrowsing/Plus4Info.h"
#include "addressbrowsing/StreetInfo.h"
#include "addressbrowsing/ZipQuery.h"
#include "generalcode/StringUtilities.h"
#include "matchinglogic/MatchingInput.h"
#include "matchinglogic/Zip4CandidateMatcher.h"
#include "parsing/MatchingPrefs.h"

namespace AddressBrowsing {

namespace DF = AddressMatching::DataFiles;
using AddressMatching::MatchingLogic::CZip4CandidateMatcher;

// The record's field names do not show these roles, so code here reads the ids through these three
// functions.
int PreDirectionalIdOf(const DF::CLocationMinusData& location) { return location.firstWordId; }
int SuffixIdOf(const DF::CLocationMinusData& location) { return location.number16; }
int PostDirectionalIdOf(const DF::CLocationMinusData& location) { return location.secondWordId; }

// Keeps leading zeros: 501 becomes "00501".
CString ZipCodeText(int zip) { return GeneralCode::FormatZeroPadded(zip, 5); }

// Takes only the ids from the item; the item itself must still be added with AddItem.
CMinusCollection::CMinusCollection(const std::shared_ptr<CMinusInfo>& item)
    : m_preDirId(PreDirectionalIdOf(*item)), m_suffixId(SuffixIdOf(*item)), m_postDirId(PostDirectionalIdOf(*item)) {}

// False means the item differs in one of the ids and belongs in another collection.
bool CMinusCollection::AddItem(const std::shared_ptr<CMinusInfo>& item) {
  if (PreDirectionalIdOf(*item) != m_preDirId || SuffixIdOf(*item) != m_suffixId ||
      PostDirectionalIdOf(*item) != m_postDirId)
    return false;
  m_items.push_back(item);
  return true;
}

bool CMinusCollection::HoldsRecord(const DF::CLocationMinusData& record) const {
  for (const auto& item : m_items) {
    // The cast compares the record parts only, not the aliases or ZIP+4 items held beside them.
    if (static_cast<const DF::CLocationMinusData&>(*item) == record) return true;
  }
  return false;
}

bool CMinusCollection::MatchesZipText(const CriteriaPtr& criteria) const {
  if (criteria->m_zipText.IsEmpty()) return true;
  for (const auto& item : m_items) {
    if (criteria->MatchesZip(ZipCodeText(item->GetZip()))) return true;
  }
  return false;
}

bool CMinusCollection::MatchesQueryIds(const CZipQuerySource* source) const {
  if (source == nullptr) return false;
  return MatchesIds(source->m_preDirId, source->m_suffixId, source->m_postDirId);
}

// An id of -1 was not given and fits any collection.
bool CMinusCollection::MatchesIds(int preDirId, int suffixId, int postDirId) const {
  return (preDirId == -1 || preDirId == m_preDirId) && (suffixId == -1 || suffixId == m_suffixId) &&
         (postDirId == -1 || postDirId == m_postDirId);
}

// Stricter than MatchesIds: here -1 equals only -1. The source must not be null.
bool CMinusCollection::EqualsQueryIds(const CZipQuerySource* source) const {
  return source->m_preDirId == m_preDirId && source->m_suffixId == m_suffixId && source->m_postDirId == m_postDirId;
}

CString CMinusCollection::GetText(CZipQuery& query) {
  // The items share all three ids, so the first one can speak for the group.
  return m_items.empty() ? CString() : m_items.front()->GetText(query);
}

ItemPtr CMinusCollection::GetSelection() { return m_selectedItem; }

// Removes the items for good rather than hiding them; false means none is left.
bool CMinusCollection::FilterContents(CriteriaPtr criteria) {
  if (criteria->m_zipText.IsEmpty()) return true;
  m_items.remove_if([&criteria](const std::shared_ptr<CMinusInfo>& item) {
    return !criteria->MatchesZip(ZipCodeText(item->GetZip()));
  });
  return !m_items.empty();
}

void CMinusCollection::ClearSelection() { m_selectedItem.reset(); }

// An item that finds its own record wins over one that merely has the typed ZIP, and either counts
// only if it is the sole one. Two items with a hit each and one ZIP match therefore select by ZIP.
bool CMinusCollection::SelectFromInput(CZipQuery& query, CriteriaPtr criteria) {
  std::shared_ptr<CMinusInfo> zipCandidate;
  std::shared_ptr<CMinusInfo> selfCandidate;
  int zipMatches = 0;
  int selfSelections = 0;
  const int typedZip = GeneralCode::CStringToInt(CString(query.ZipCode));
  for (const auto& item : m_items) {
    if (!criteria->m_zipText.IsEmpty() && item->GetZip() == typedZip) {
      ++zipMatches;
      zipCandidate = item;
    }
    // Asked of every item, even after a hit, because a failing call also stores the typed numbers
    // that CollectChildren filters by.
    if (item->SelectFromInput(query, criteria)) {
      ++selfSelections;
      selfCandidate = item;
    }
  }
  ClearSelection();
  if (selfSelections == 1)
    m_selectedItem = selfCandidate;
  else if (zipMatches == 1)
    m_selectedItem = zipCandidate;
  // An item chosen by ZIP may have no single record, so this can return false while m_selectedItem
  // stays set.
  return m_selectedItem ? m_selectedItem->SelectFromInput(query, criteria) : false;
}

void CMinusCollection::CollectChildren(ItemList& list, CriteriaPtr criteria) {
  const int typedZip = GeneralCode::CStringToInt(criteria->m_zipText);
  for (const auto& item : m_items) {
    if (criteria->m_zipText.IsEmpty() || item->GetZip() == typedZip) item->CollectChildren(list, criteria);
  }
}

void CMinusCollection::FillInput(AddressMatching::MatchingLogic::CMatchingInput& input, QueryPtr query) {
  if (m_selectedItem) {
    m_selectedItem->FillInput(input, std::move(query));
  } else if (!m_items.empty()) {
    m_items.front()->FillInput(input, std::move(query));
    // Without a selection the first item lends its street and words, but its ZIP is dropped since
    // the others may have different ones.
    input.ZipCode.clear();
  }
}

CMinusInfo::CMinusInfo(const DF::CLocationMinusData& record) : DF::CLocationMinusData(record) {}

void CMinusInfo::Filter(const DF::CAliasData& alias) { m_aliases.push_back(alias); }

// A record equal to one already held is dropped, so a location can be read directly and through
// aliases without double rows.
void CMinusInfo::Filter(const DF::CPlus4Data& record) {
  auto item = std::make_shared<CPlus4Info>(record);
  // The new item needs the ZIP of its location to write it to the output later.
  item->m_zip = GetZip();
  for (const auto& held : m_zipPlus4Items) {
    if (static_cast<const DF::CPlus4Data&>(*held) == record) return;
  }
  m_zipPlus4Items.push_back(item);
}

CString CMinusInfo::GetText(CZipQuery& query) {
  CString text = m_street != nullptr ? m_street->GetText(query) : CString();
  AppendField(text, CZip4CandidateMatcher::FormatWordWithPeriod(kPlainWordFormat, SuffixIdOf(*this)).c_str());
  AppendField(text,
              CZip4CandidateMatcher::FormatWordStandard(kPlainWordFormat, PreDirectionalIdOf(*this), true).c_str());
  AppendField(text,
              CZip4CandidateMatcher::FormatWordStandard(kPlainWordFormat, PostDirectionalIdOf(*this), true).c_str());
  return text;
}

ItemPtr CMinusInfo::GetSelection() { return m_selectedZipPlus4; }

bool CMinusInfo::Matches(CriteriaPtr criteria) {
  return criteria->m_zipText.IsEmpty() || criteria->MatchesZip(ZipCodeText(GetZip()));
}

void CMinusInfo::ClearSelection() { m_selectedZipPlus4.reset(); }

// Emptying the list makes the next SelectFromInput expand the item again.
void CMinusInfo::Reset() { m_zipPlus4Items.clear(); }

// Succeeds only if exactly one record's primary range holds the typed number.
bool CMinusInfo::SelectFromInput(CZipQuery& query, CriteriaPtr) {
  if (m_zipPlus4Items.empty()) query.ExpandMinusItem(*this);
  int matched = 0;
  for (const auto& item : m_zipPlus4Items) {
    if (!item->MatchesPrimary(query)) continue;
    // A second hit already settles that the choice is open, so the loop stops there.
    if (++matched == 1) {
      m_selectedZipPlus4 = item;
    } else {
      break;
    }
  }
  if (m_selectedZipPlus4 && matched == 1) return true;
  // Drops the first of several hits, or a selection left from an earlier query when nothing
  // matched.
  ClearSelection();
  // Kept for CollectChildren, which lists only the records that fit these numbers.
  m_typedPrimary.Assign(query.m_primaryNumber);
  m_typedUnitNumber.Assign(query.m_unitNumber);
  m_typedUnitDesignatorId = query.m_unitDesignatorId;
  return false;
}

void CMinusInfo::CollectChildren(ItemList& list, CriteriaPtr) {
  for (const auto& item : m_zipPlus4Items) {
    if (item->MatchesTypedNumbers(m_typedPrimary, m_typedUnitNumber, m_typedUnitDesignatorId)) list.push_back(item);
  }
}

void CMinusInfo::FillInput(AddressMatching::MatchingLogic::CMatchingInput& input, QueryPtr query) {
  // The street goes first and the selected record last, so that the more specific level writes
  // over the general one.
  if (m_street != nullptr) m_street->FillInput(input, query);
  const AddressMatching::MatchingLogic::CMatchingPrefs& prefs = PrefsOf(query);
  input.PreDirectional =
      CZip4CandidateMatcher::FormatWordStandard(prefs.PREDIRECTIONAL_FORMAT, PreDirectionalIdOf(*this), true);
  input.Suffix = CZip4CandidateMatcher::FormatWordWithPeriod(prefs.SUFFIX_FORMAT, SuffixIdOf(*this));
  input.PostDirectional =
      CZip4CandidateMatcher::FormatWordStandard(prefs.POSTDIRECTIONAL_FORMAT, PostDirectionalIdOf(*this), true);
  input.ZipCode = ZipCodeText(GetZip()).Trim().str();
  CItemInfo::FillInput(input, std::move(query));
}

}  // namespace AddressBrowsing
