/*
 * Supplies the default behaviour of browse items: a unique key, filters that let everything
 * through, and filling that is passed down to the selected child. Derived items override what they
 * need and call the base to continue the chain.
 */
#include "addressbrowsing/ItemInfo.h"

#include <atomic>

#include "addressbrowsing/BrowsingOutput.h"
#include "matchinglogic/MatchingInput.h"

namespace AddressBrowsing {

namespace {

std::atomic<int> nextItemKey{1};

}  // namespace

// Only reads the counter; no key is used up.
int PeekNextItemKey() { return nextItemKey.load(); }

CItemInfo::CItemInfo() : key_(nextItemKey.fetch_add(1)) {}

CString CItemInfo::GetText(CZipQuery&) {
  CString text;
  text.Format("%d", GetKey());
  return text;
}

ItemPtr CItemInfo::GetSelection() { return std::make_shared<CItemInfo>(); }

bool CItemInfo::FilterContents(CriteriaPtr) { return true; }

bool CItemInfo::Matches(CriteriaPtr) { return true; }

// Goes down first, because the child can no longer be reached once this selection is cleared.
void CItemInfo::ClearSelectionChain() {
  if (!HasSelection()) return;
  GetSelection()->ClearSelectionChain();
  ClearSelection();
}

bool CItemInfo::SelectFromInput(CZipQuery&, CriteriaPtr) { return false; }

void CItemInfo::CollectChildren(ItemList&, CriteriaPtr) {}

void CItemInfo::FillOutput(CBrowsingOutput& output, QueryPtr query) {
  if (HasSelection()) GetSelection()->FillOutput(output, std::move(query));
}

void CItemInfo::FillInput(AddressMatching::MatchingLogic::CMatchingInput& input, QueryPtr query) {
  if (HasSelection()) GetSelection()->FillInput(input, std::move(query));
}

void CItemInfo::AppendField(CString& text, const char* field) {
  // No bar precedes the first text, so "5" and then an empty field give "5|", but the reverse
  // gives "5".
  if (!text.IsEmpty()) text += '|';
  text += field;
}

}  // namespace AddressBrowsing
