#pragma once
// The base of every browse item: the nation and its states, cities, streets,
// street variants, address ranges, ZIP+4 ranges and the parsed input. An
// item may hold a selection (one item of the next level); following the
// selections from an item gives its selection chain, whose last item is the
// leaf. Filling runs down the chain: an item writes its own fields and then
// hands the call to its selection.
//
// Every item takes a key from one process-wide counter (first key 1). The
// counter is atomic: the host's browse engine and the dialog's run on two
// threads, and duplicate keys would make the result list drop distinct
// items as repeats.

#include <list>
#include <memory>

#include "platform/cstring.h"

namespace AddressMatching::MatchingLogic {
class CMatchingInput;
}

namespace AddressBrowsing {

class CBrowsingOutput;
class CFilterCriteria;
class CItemInfo;
class CZipQuery;

using CString = platform::CString;
using ItemPtr = std::shared_ptr<CItemInfo>;
using CriteriaPtr = std::shared_ptr<CFilterCriteria>;
using QueryPtr = std::shared_ptr<CZipQuery>;
// A result list: entries in list order.
using ItemList = std::list<ItemPtr>;

// Browse levels, as bits: a list's level mask is an OR of them.
namespace BrowseLevel {
constexpr int State = 1;
constexpr int City = 2;
constexpr int Street = 4;
constexpr int Range = 8;
}  // namespace BrowseLevel

class CItemInfo {
 public:
  CItemInfo();
  virtual ~CItemInfo() = default;
  CItemInfo(const CItemInfo&) = delete;
  CItemInfo& operator=(const CItemInfo&) = delete;

  virtual int GetKey() const { return key_; }
  virtual bool IsEqual(const CItemInfo& other) const { return other.GetKey() == GetKey(); }
  virtual bool IsLess(const ItemPtr& other) const { return GetKey() < other->GetKey(); }
  virtual bool IsLess(const CItemInfo& other) const { return GetKey() < other.GetKey(); }
  // The sort text: fields joined by '|'. A plain item: its key in decimal.
  virtual CString GetText(CZipQuery& query);
  virtual bool HasSelection() const { return false; }
  // A plain item answers a new plain item; callers ask HasSelection first.
  virtual ItemPtr GetSelection();
  // May drop parts of the item's contents that fail the criteria; whether
  // anything is left.
  virtual bool FilterContents(CriteriaPtr criteria);
  virtual bool Matches(CriteriaPtr criteria);
  // Releases the selections of the chain from its leaf upward.
  virtual void ClearSelectionChain();
  virtual void ClearSelection() {}
  virtual void Reset() {}
  // Picks the child the query's input designates and passes the call on;
  // whether a selection was made all the way down.
  virtual bool SelectFromInput(CZipQuery& query, CriteriaPtr criteria);
  // Appends the item's children at the end of the list.
  virtual void CollectChildren(ItemList& list, CriteriaPtr criteria);
  virtual void FillOutput(CBrowsingOutput& output, QueryPtr query);
  virtual void FillInput(AddressMatching::MatchingLogic::CMatchingInput& input, QueryPtr query);

  // Appends one field to a sort text: '|' first unless the text is empty; a
  // null field appends nothing after it.
  static void AppendField(CString& text, const char* field);

 private:
  int key_;
};

// The key the next item will take.
int PeekNextItemKey();

}  // namespace AddressBrowsing
