/*
 * Keeps texts with an object pointer each, in order of insertion or, once sorted, in an ASCII
 * order that ignores case.
 */
#include "plenzor/modules/string_list.h"

#include <algorithm>

#include "platform/text.h"

namespace plenzor::shared {

namespace {

bool TextBefore(const TStringList::Entry& a, const TStringList::Entry& b) {
  return platform::CompareNoCaseAscii(a.text, b.text) < 0;
}

}  // namespace

int TStringList::Add(const std::string& text, TObject* object) {
  if (!sorted_) {
    entries_.push_back({text, object});
    return Count() - 1;
  }
  const Entry entry{text, object};
  const auto at = std::lower_bound(entries_.begin(), entries_.end(), entry, TextBefore);
  // When sorted, an equal text is not added again and its new object is ignored: "jr" after "JR"
  // returns the index of "JR".
  if (at != entries_.end() && platform::EqualsNoCaseAscii(at->text, text)) return static_cast<int>(at - entries_.begin());
  return static_cast<int>(entries_.insert(at, entry) - entries_.begin());
}

int TStringList::IndexOf(const std::string& text) const {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (platform::EqualsNoCaseAscii(entries_[i].text, text)) return static_cast<int>(i);
  }
  return -1;
}

void TStringList::SetSorted(bool sorted) {
  // Equal texts already in the list all stay, in their earlier order.
  if (sorted && !sorted_) std::stable_sort(entries_.begin(), entries_.end(), TextBefore);
  sorted_ = sorted;
}

}  // namespace plenzor::shared
