/*
 * Holds values in memory under number keys and text keys, in two separate ordered maps filled by
 * Add. Lookups return true whether or not the key exists, so the caller has to judge by the output
 * or ask Contains.
 */
#include "ncoalinkserver/NcoaLinkKeyMapTable.h"

namespace NcoaLink {

namespace {

template <typename Map, typename Key>
void AppendKeyMapValues(const Map& map, const Key& key, CStringArray& out) {
  // Equal keys are neighbours in the ordered map, so the walk can stop at the first different one.
  for (auto it = map.lower_bound(key); it != map.end() && it->first == key; ++it) out.push_back(it->second);
}

}  // namespace

CGenericError CNcoaLinkKeyMapTable::Close() {
  texts_.clear();
  numbers_.clear();
  return CGenericError::NoError();
}

bool CNcoaLinkKeyMapTable::FindAll(std::int32_t key, CStringArray& out) {
  AppendKeyMapValues(numbers_, key, out);
  return true;
}

bool CNcoaLinkKeyMapTable::FindAll(const platform::CString& key, CStringArray& out) {
  AppendKeyMapValues(texts_, key, out);
  return true;
}

bool CNcoaLinkKeyMapTable::Find(const platform::CString& key, platform::CString& out) {
  const auto it = texts_.lower_bound(key);
  // A missing text key leaves out as the caller passed it, whereas the number overload below
  // empties it.
  if (it != texts_.end() && it->first == key) out = it->second;
  return true;
}

bool CNcoaLinkKeyMapTable::Find(std::int32_t key, platform::CString& out) {
  const auto it = numbers_.lower_bound(key);
  out = it != numbers_.end() && it->first == key ? it->second : platform::CString();
  return true;
}

bool CNcoaLinkKeyMapTable::Contains(const platform::CString& key) { return texts_.find(key) != texts_.end(); }

bool CNcoaLinkKeyMapTable::Add(std::int32_t key, const platform::CString& value) {
  numbers_.emplace(key, value);
  SetSize(numbers_.size());
  return true;
}

bool CNcoaLinkKeyMapTable::Add(const platform::CString& key, const platform::CString& value) {
  texts_.emplace(key, value);
  SetSize(texts_.size());
  return true;
}

}  // namespace NcoaLink
