/*
 * The real item interface is overridden with values that a test sets directly, so keys, failures,
 * selections and children can be steered without any address data. The text doubles as the ZIP
 * Code when the item is filtered.
 */
#pragma once
// Browse items with scripted texts, keys and children, for the result list's
// tests.

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "addressbrowsing/FilterCriteria.h"
#include "addressbrowsing/ItemInfo.h"

namespace result_items {

namespace AB = AddressBrowsing;

class ScriptedItem : public AB::CItemInfo {
 public:
  explicit ScriptedItem(std::string text, int key = 0) : text_(std::move(text)), key_(key) {}
  // A key of 0 means none was scripted, and the base class then supplies one.
  int GetKey() const override { return key_ != 0 ? key_ : CItemInfo::GetKey(); }
  const std::string& Name() const { return text_; }
  AB::CString GetText(AB::CZipQuery&) override {
    // Counted before the throw, so failed requests are included.
    ++textsAsked;
    if (throwsText) throw std::runtime_error("no text");
    return text_;
  }
  bool Matches(AB::CriteriaPtr criteria) override { return criteria->MatchesZip(text_); }
  bool HasSelection() const override { return selection != nullptr; }
  AB::ItemPtr GetSelection() override { return selection; }
  void ClearSelection() override { selection.reset(); }
  // Children are appended unfiltered, after whatever the list already holds.
  void CollectChildren(AB::ItemList& list, AB::CriteriaPtr) override {
    list.insert(list.end(), children.begin(), children.end());
  }

  std::vector<AB::ItemPtr> children;
  AB::ItemPtr selection;
  bool throwsText = false;
  int textsAsked = 0;

 private:
  std::string text_;
  int key_;
};

inline std::shared_ptr<ScriptedItem> Item(const std::string& text, int key = 0) {
  return std::make_shared<ScriptedItem>(text, key);
}

}  // namespace result_items
