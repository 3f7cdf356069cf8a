#pragma once
// A list of texts, each with an optional attached object, kept in insertion
// order or sorted without regard to ASCII case.

#include <string>
#include <vector>

namespace plenzor::shared {

// Base of the objects a list entry may carry; freeing the list's objects
// deletes them through it.
class TObject {
 public:
  virtual ~TObject() = default;
};

class TStringList {
 public:
  struct Entry {
    std::string text;
    TObject* object = nullptr;  // not owned by the list
  };

  // Adds a text (in sorted order when the list is sorted; a text already
  // present is not added again then). Returns its index.
  int Add(const std::string& text, TObject* object = nullptr);
  // Index of the text ignoring ASCII case, or -1.
  int IndexOf(const std::string& text) const;
  // Sorts the list (by exchange of neighbours, stable) and keeps it sorted.
  void SetSorted(bool sorted);
  bool Sorted() const { return sorted_; }
  int Count() const { return static_cast<int>(entries_.size()); }
  const std::string& Strings(int i) const { return entries_[static_cast<std::size_t>(i)].text; }
  TObject* Objects(int i) const { return entries_[static_cast<std::size_t>(i)].object; }
  void SetObject(int i, TObject* object) { entries_[static_cast<std::size_t>(i)].object = object; }
  void Clear() { entries_.clear(); }

 private:
  std::vector<Entry> entries_;
  bool sorted_ = false;
};

}  // namespace plenzor::shared
