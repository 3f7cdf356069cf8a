#pragma once
// The result list of a browse query: after every search or parse step it
// gathers the children of the selection chain's leaf (or every city of a
// ZIP index node, or every state of a state index node), filters them with
// the criteria, drops repeated keys, sorts them by their texts with a
// digit-aware order and cuts them to a maximum length.
//
// The sort holds its own state: two engines may sort on two threads.

#include <memory>

#include "addressbrowsing/ItemInfo.h"
#include "addressbrowsing/StateCityItems.h"
#include "addressbrowsing/WalkNode.h"

namespace AddressMatching::MatchingLogic {
class CMatchingInput;
}

namespace AddressBrowsing {

class CZipQueryResults {
 public:
  CZipQueryResults();
  virtual ~CZipQueryResults() = default;
  CZipQueryResults(const CZipQueryResults&) = delete;
  CZipQueryResults& operator=(const CZipQueryResults&) = delete;

  void Build(CZipQuery& query);
  bool HasNext() const { return !m_items.empty() && m_cursor != m_items.end(); }
  ItemPtr Next() { return *m_cursor++; }
  void FillOutput(CBrowsingOutput& output, QueryPtr query);
  void FillInput(AddressMatching::MatchingLogic::CMatchingInput& input, QueryPtr query);
  void ReleaseSelection();
  // Forgets the trees, the top item and the entries; the maximum, the
  // criteria and the fill state stay.
  void Clear();
  void AddItem(ItemPtr item) { m_items.push_back(std::move(item)); }
  // Ends the list with the cursor at its end (before a search or parse).
  void EmptyItems();
  void SetStateTree(const std::shared_ptr<WalkNode<CStateInfo>>& node);
  void SetCityTree(const std::shared_ptr<WalkNode<CCityInfo>>& node);

  // Sorts the entries by their texts, each text asked once; an error while
  // a text is made leaves that entry before the others it meets.
  void Sort(CZipQuery& query);
  // The digit-aware order of two sort texts, field by field.
  static bool IsTextLess(const CString& a, const CString& b);
  static bool IsFieldLess(const CString& x, const CString& y);

  std::shared_ptr<WalkNode<CStateInfo>> m_stateTree;
  ItemPtr m_topItem;
  std::shared_ptr<WalkNode<CCityInfo>> m_cityTree;
  int m_count = 0;
  int m_maxCount = -1;
  CriteriaPtr m_criteria;
  bool m_filledBySearch = false;
  ItemList m_items;
  ItemList::iterator m_cursor;

 private:
  void Filter();
  void RemoveRepeatedKeys();
  void CollectFromLeaf();
  void ApplyMaximum();
};

}  // namespace AddressBrowsing
