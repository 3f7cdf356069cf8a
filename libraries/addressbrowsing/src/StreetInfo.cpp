/*
 * Gathers the locations of one street into variants and chooses among them by the directional and
 * suffix ids of the query. Records arrive through Filter while the data files are walked.
 * Selection then either goes down into one variant or leaves filters behind, by which the variants
 * are listed.
 */
#include "addressbrowsing/StreetInfo.h"

#include "BrowseWords.h"
#include "addressbrowsing/FilterCriteria.h"
#include "addressbrowsing/LocationItems.h"
#include "addressbrowsing/StateCityItems.h"
#include "addressbrowsing/ZipQuery.h"
#include "matchinglogic/MatchingInput.h"

namespace AddressBrowsing {

namespace DF = AddressMatching::DataFiles;

namespace {

// A filter of -1 lets each id pass; a filter of 12 passes only id 12.
bool PassesFilter(int filter, int id) { return filter == -1 || filter == id; }

// Clears the flag on every way out.
class BusyGuard {
 public:
  explicit BusyGuard(unsigned char& flag) : flag_(flag) { flag_ = 1; }
  ~BusyGuard() { flag_ = 0; }
  BusyGuard(const BusyGuard&) = delete;
  BusyGuard& operator=(const BusyGuard&) = delete;

 private:
  unsigned char& flag_;
};

}  // namespace

CStreetInfo::CStreetInfo(const DF::CNormStringKeyList& streetKeys, const DF::CFinPlusStreetKey& streetKey,
                         CCityInfo* city)
    : m_city(city), m_streetKeys(streetKeys), m_streetKey(streetKey) {}

CStreetInfo::CStreetInfo() = default;

CString CStreetInfo::GetStreetName() const { return KeyListText(m_streetKeys); }

// Takes one record from a walk. Alias-name ranges are only queued here, and CZipQuery::Filter
// expands them once the walk of this street is over. Other records must lie in a ZIP of the city,
// unless their kind is AnyZip or the street has no city.
void CStreetInfo::Filter(const DF::CLocationMinusData& location) {
  const int kind = location.locationType;
  if (kind == LocationKind::AliasNames) {
    m_pendingAliases.push_back(std::make_shared<CMinusInfo>(location));
    return;
  }
  if (kind != LocationKind::AnyZip && m_city != nullptr && !m_city->ContainsZip(location.number24)) return;
  auto item = std::make_shared<CMinusInfo>(location);
  item->SetStreet(this);
  // A record read twice ends here, at the variant that already holds it. Otherwise the first
  // variant that accepts the item keeps it, and a new variant is made only when none does.
  for (const auto& variant : m_variants) {
    if (variant->HoldsRecord(location)) return;
    if (variant->AddItem(item)) return;
  }
  auto variant = std::make_shared<CMinusCollection>(item);
  variant->AddItem(item);
  m_variants.push_back(variant);
}

ItemPtr CStreetInfo::GetSelection() { return m_selectedVariant; }

bool CStreetInfo::Matches(CriteriaPtr criteria) {
  if (criteria->m_zipText.IsEmpty()) return true;
  for (const auto& variant : m_variants) {
    if (variant->MatchesZipText(criteria)) return true;
  }
  return false;
}

void CStreetInfo::ClearSelection() { m_selectedVariant.reset(); }

void CStreetInfo::Reset() {
  ClearSelection();
  m_variants.clear();
  m_preDirFilter = -1;
  m_postDirFilter = -1;
  m_suffixFilter = -1;
}

// Counts exact and looser matches alike. One exact and one looser match give a count of 2, so the
// choice stays open unless m_takeFirstExact is set, which stops at the first exact one.
bool CStreetInfo::SelectFromInput(CZipQuery& query, CriteriaPtr criteria) {
  m_preDirFilter = -1;
  m_postDirFilter = -1;
  m_suffixFilter = -1;
  int count = 0;
  for (const auto& variant : m_variants) {
    if (variant->EqualsQueryIds(&query)) {
      ++count;
      m_selectedVariant = variant;
      if (criteria->m_takeFirstExact != 0) break;
    } else if (variant->MatchesQueryIds(&query)) {
      ++count;
    }
  }
  if (count != 0 && HasSelection() && (count == 1 || criteria->m_takeFirstExact != 0))
    return m_selectedVariant->SelectFromInput(query, criteria);
  // The choice is open: the ids of the query become the filters for CollectChildren, and an id of
  // -1 leaves its part unrestricted.
  m_preDirFilter = query.m_preDirId;
  m_postDirFilter = query.m_postDirId;
  m_suffixFilter = query.m_suffixId;
  ClearSelection();
  return false;
}

void CStreetInfo::CollectChildren(ItemList& list, CriteriaPtr) {
  for (const auto& variant : m_variants) {
    if (PassesFilter(m_preDirFilter, variant->m_preDirId) && PassesFilter(m_postDirFilter, variant->m_postDirId) &&
        PassesFilter(m_suffixFilter, variant->m_suffixId))
      list.push_back(variant);
  }
}

void CStreetInfo::FillInput(AddressMatching::MatchingLogic::CMatchingInput& input, QueryPtr query) {
  // If filling the variant comes back to this street, the nested call returns at once instead of
  // recursing without end.
  if (m_busy != 0) return;
  BusyGuard guard(m_busy);
  input.StreetName = GetStreetName().str();
  if (HasSelection()) m_selectedVariant->FillInput(input, std::move(query));
}

}  // namespace AddressBrowsing
