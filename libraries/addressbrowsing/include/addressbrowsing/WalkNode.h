#pragma once
// The name index tree of the browse: a radix tree whose edges carry text
// labels and whose nodes hold the items stored under the key spelled by the
// path from the root. States are kept by abbreviation, cities by ZIP Code,
// name and phonetic code, streets by name and phonetic code. A tree only
// grows; it is dropped whole by replacing its root.
//
// T names what makes two items the same (T::IsSameItem) and the empty item a
// lookup answers when nothing matches (T::MakeEmptyItem).

#include <deque>
#include <memory>
#include <string>

#include "platform/cstring.h"

namespace AddressBrowsing {

template <typename T>
class WalkNode : public std::enable_shared_from_this<WalkNode<T>> {
 public:
  using NodePtr = std::shared_ptr<WalkNode<T>>;
  using ItemPtr = std::shared_ptr<T>;
  using ItemDeque = std::deque<ItemPtr>;
  // The label of a root.
  static constexpr char kRootMarker = 1;

  explicit WalkNode(platform::CString label) : label_(std::move(label)), items_(std::make_shared<ItemDeque>()) {}
  virtual ~WalkNode() = default;
  WalkNode(const WalkNode&) = delete;
  WalkNode& operator=(const WalkNode&) = delete;

  static NodePtr MakeRoot() { return std::make_shared<WalkNode<T>>(platform::CString(kRootMarker)); }

  NodePtr MakeChild(const platform::CString& label) {
    NodePtr child = std::make_shared<WalkNode<T>>(label);
    children_.push_back(child);
    return child;
  }

  // Files the item under the key; the node where it now lies.
  NodePtr Insert(platform::CString key, const ItemPtr& item) {
    if (!IsRoot()) {
      const std::string& label = label_.str();
      const std::string& text = key.str();
      const int m = label_.GetLength();
      const int t = key.GetLength();
      int i = 0;
      while (i < m && i < t && label[static_cast<std::size_t>(i)] == text[static_cast<std::size_t>(i)]) ++i;
      if (i == m && i == t) {
        AddItem(item);
        return this->shared_from_this();
      }
      key.Delete(0, i);
      if (i < m) return Split(i, key, item);
    }
    if (key.IsEmpty()) {
      AddItem(item);
      return this->shared_from_this();
    }
    if (WalkNode* child = ChildFor(key.str().front()); child != nullptr) return child->Insert(std::move(key), item);
    NodePtr made = MakeChild(key);
    made->AddItem(item);
    return made;
  }

  // The deepest node reached by the key; path receives the labels consumed;
  // exact tells whether the key ended at the end of a label.
  NodePtr Find(platform::CString key, platform::CString& path, bool& exact) {
    exact = false;
    if (!IsRoot()) {
      const int m = label_.GetLength();
      if (key.GetLength() < m || key.str().compare(0, label_.str().size(), label_.str()) != 0)
        return this->shared_from_this();
      key.Delete(0, m);
      path += label_;
    }
    if (key.IsEmpty()) {
      exact = true;
      return this->shared_from_this();
    }
    if (WalkNode* child = ChildFor(key.str().front()); child != nullptr)
      return child->Find(std::move(key), path, exact);
    return this->shared_from_this();
  }

  // The child whose label begins with ch; a new empty node of no tree when
  // there is none.
  NodePtr FindChild(char ch) const {
    if (WalkNode* child = ChildFor(ch); child != nullptr) return child->shared_from_this();
    return std::make_shared<WalkNode<T>>(platform::CString());
  }

  // Stores the item unless a same item is stored (the first one wins).
  void AddItem(const ItemPtr& item) {
    if (FindItem(*item) == items_->end()) items_->push_back(item);
  }

  typename ItemDeque::iterator FindItem(const T& probe) {
    for (auto it = items_->begin(); it != items_->end(); ++it) {
      if ((*it)->IsSameItem(probe)) return it;
    }
    return items_->end();
  }

  // The stored same item, or a new empty item that is not stored.
  ItemPtr FindOrMakeItem(const T& probe) {
    auto it = FindItem(probe);
    return it != items_->end() ? *it : T::MakeEmptyItem();
  }

  // Moves every item of the other list to the end of this node's items.
  void AppendItems(const std::shared_ptr<ItemDeque>& other) {
    for (ItemPtr& item : *other) items_->push_back(std::move(item));
    other->clear();
  }

  const platform::CString& GetLabel() const { return label_; }
  const std::deque<NodePtr>& GetChildren() const { return children_; }
  const ItemDeque& GetItems() const { return *items_; }
  bool IsRoot() const { return FirstChar() == kRootMarker; }
  // The empty node: what lookups answer when nothing is there.
  bool IsEmptyNode() const { return FirstChar() == '\0'; }
  bool HasContent() const { return !children_.empty() || !items_->empty(); }

  // Pre-order: the node's items, then each child's subtree in order.
  template <typename Visit>
  void VisitSubtree(Visit&& visit) const {
    for (const ItemPtr& item : *items_) visit(item);
    for (const NodePtr& child : children_) child->VisitSubtree(visit);
  }

 private:
  char FirstChar() const { return label_.IsEmpty() ? '\0' : label_.str().front(); }

  // The child whose label begins with ch and is not empty; null when there
  // is none.
  WalkNode* ChildFor(char ch) const {
    for (const NodePtr& child : children_) {
      if (child->FirstChar() == ch && !child->IsEmptyNode()) return child.get();
    }
    return nullptr;
  }

  // The key leaves the label after i characters: the node keeps the common
  // part, a child takes the rest of the label with the old items and
  // children, and the item goes to a second child (or to the node itself
  // when nothing of the key is left).
  NodePtr Split(int i, const platform::CString& rest, const ItemPtr& item) {
    const platform::CString remainder = label_.Mid(i);
    std::deque<NodePtr> aside;
    aside.swap(children_);
    NodePtr tail;
    try {
      tail = MakeChild(remainder);
      tail->AppendItems(items_);
      tail->children_ = std::move(aside);
    } catch (...) {
      children_.swap(aside);
      throw;
    }
    label_ = label_.Left(i);
    if (!rest.IsEmpty()) {
      NodePtr made = MakeChild(rest);
      made->AddItem(item);
      return made;
    }
    AddItem(item);
    return this->shared_from_this();
  }

  platform::CString label_;
  std::deque<NodePtr> children_;
  std::shared_ptr<ItemDeque> items_;
};

}  // namespace AddressBrowsing
