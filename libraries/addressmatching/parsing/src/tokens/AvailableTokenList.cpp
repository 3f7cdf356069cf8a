#include "parsing/AvailableTokenList.h"

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <utility>

#include "parsing/PhoneticTokenGroup.h"

namespace AddressMatching::Parsing {

namespace {

[[noreturn]] void OutOfRange(const char* operation) {
  throw std::out_of_range(std::string("Out of range value in \"CAvailableTokenList::") + operation + "\".");
}

std::size_t At(int i) { return static_cast<std::size_t>(i); }

}  // namespace

void CAvailableTokenList::CheckRange(int first, int last, const char* operation) const {
  if (first < 0 || first > last || last >= count_) OutOfRange(operation);
}

void CAvailableTokenList::Reserve(int n) {
  if (capacity_ >= n) return;
  // Slots past the count are written before they are read: a renewed list
  // keeps the slots it has and only grows.
  if (slots_.size() < At(n)) slots_.resize(At(n));
  capacity_ = n;
}

void CAvailableTokenList::Append(SharedToken token) {
  if (count_ >= capacity_) return;
  slots_[At(count_)] = std::move(token);
  ++count_;
}

void CAvailableTokenList::AppendUnless(const SharedToken& token, const TokenPredicate& predicate) {
  if (!predicate || !predicate(*token)) Append(token);
}

void CAvailableTokenList::AssignFrom(const CPhoneticTokenGroup& group, const TokenPredicate& predicate) {
  const int n = group.GetCount();
  if (capacity_ < n) Reserve(n);
  count_ = 0;
  for (int i = 0; i < n; ++i) {
    const SharedToken& token = group.GetSharedAt(i);
    if (predicate && predicate(*token)) continue;
    // Room for every token was made above.
    slots_[At(count_++)] = token;
  }
}

void CAvailableTokenList::RaiseOutOfRange(const char* operation) { OutOfRange(operation); }

const SharedToken& CAvailableTokenList::GetSharedAt(int i) const {
  if (i < 0 || i >= count_) OutOfRange("GetAt");
  return slots_[At(i)];
}

int CAvailableTokenList::FindFirst(const TokenPredicate& predicate, bool value, int start) const {
  if (!predicate) return -1;
  for (int i = std::max(start, 0); i < count_; ++i) {
    if (predicate(*slots_[At(i)]) == value) return i;
  }
  return -1;
}

int CAvailableTokenList::FindLast(const TokenPredicate& predicate, bool value, int start) const {
  if (start < 0 || !predicate) return -1;
  for (int i = std::min(start, count_ - 1); i >= 0; --i) {
    if (predicate(*slots_[At(i)]) == value) return i;
  }
  return -1;
}

void CAvailableTokenList::GetStringKey(int first, int last, DataFiles::CNormStringKeyList& keys,
                                       const TokenPredicate& skip) const {
  CheckRange(first, last, "GetStringKey");
  keys.Clear();
  for (int i = first; i <= last; ++i) {
    const CParseToken& token = *slots_[At(i)];
    if (skip && skip(token)) continue;
    if (token.GetKey().IsEmpty()) {
      keys.Clear();
      return;
    }
    keys.Add(token.GetKey());
  }
}

std::string CAvailableTokenList::JoinInputTexts(char separator) const {
  std::string out;
  JoinInputTextsInto(out, separator);
  return out;
}

void CAvailableTokenList::JoinInputTextsInto(std::string& out, char separator) const {
  out.clear();
  for (int i = 0; i < count_; ++i) {
    if (i > 0) out += separator;
    out += slots_[At(i)]->GetInputText();
  }
}

std::string CAvailableTokenList::ConcatInputTexts() const {
  std::string out;
  for (int i = 0; i < count_; ++i) out += slots_[At(i)]->GetInputText();
  return out;
}

std::string CAvailableTokenList::ConcatTexts() const {
  std::string out;
  for (int i = 0; i < count_; ++i) out += slots_[At(i)]->GetText();
  return out;
}

bool CAvailableTokenList::ConcatTextsEqual(const CAvailableTokenList& other) const {
  std::size_t length = 0;
  for (int k = 0; k < count_; ++k) length += slots_[At(k)]->GetText().size();
  for (int k = 0; k < other.count_; ++k) length -= other.slots_[At(k)]->GetText().size();
  if (length != 0) return false;
  int i = 0;
  int j = 0;
  std::size_t p = 0;  // position in token i's text
  std::size_t q = 0;  // position in the other's token j
  while (true) {
    while (i < count_ && p == slots_[At(i)]->GetText().size()) {
      ++i;
      p = 0;
    }
    while (j < other.count_ && q == other.slots_[At(j)]->GetText().size()) {
      ++j;
      q = 0;
    }
    if (i == count_ || j == other.count_) return i == count_ && j == other.count_;
    if (slots_[At(i)]->GetText()[p++] != other.slots_[At(j)]->GetText()[q++]) return false;
  }
}

bool CAvailableTokenList::TextsEqual(const CAvailableTokenList& other) const {
  if (count_ != other.count_) return false;
  for (int i = 0; i < count_; ++i) {
    if (slots_[At(i)]->GetText() != other.slots_[At(i)]->GetText()) return false;
  }
  return true;
}

bool CAvailableTokenList::TokensEqual(const CAvailableTokenList& other) const {
  if (count_ != other.count_) return false;
  for (int i = 0; i < count_; ++i) {
    if (!TokenKeysEqual(*slots_[At(i)], *other.slots_[At(i)])) return false;
  }
  return true;
}

bool CAvailableTokenList::TokensEqualWithout(int position, const CAvailableTokenList& other) const {
  if (position < 0 || position >= count_ || count_ - 1 != other.count_) return false;
  for (int i = 0, j = 0; i < count_; ++i) {
    if (i == position) continue;
    if (!TokenKeysEqual(*slots_[At(i)], *other.slots_[At(j++)])) return false;
  }
  return true;
}

void CAvailableTokenList::CopyRangeTo(CAvailableTokenList& list, int first, int last) const {
  CheckRange(first, last, "CopyRangeTo");
  const int n = last - first + 1;
  if (&list == this) {
    // Within the list: the range moves to the front.
    std::rotate(list.slots_.begin(), list.slots_.begin() + first, list.slots_.begin() + last + 1);
    list.count_ = n;
    return;
  }
  list.count_ = 0;
  if (list.capacity_ < n) {
    list.slots_.clear();
    list.slots_.resize(At(n));
    list.capacity_ = n;
  }
  for (int i = first; i <= last; ++i) list.Append(slots_[At(i)]);
}

void CAvailableTokenList::CopyAllTo(CAvailableTokenList& list) const {
  if (count_ == 0) {
    list.count_ = 0;
    return;
  }
  CopyRangeTo(list, 0, count_ - 1);
}

void CAvailableTokenList::CopyRangeTo(CPhoneticTokenGroup& group, int first, int last) const {
  CheckRange(first, last, "CopyRangeTo");
  group.AssignRangeOf(*this, first, last);
}

void CAvailableTokenList::CopyAllTo(CPhoneticTokenGroup& group) const {
  if (count_ == 0) {
    group.Clear();
    return;
  }
  group.AssignRangeOf(*this, 0, count_ - 1);
}

void CAvailableTokenList::AppendAllTo(CPhoneticTokenGroup& group) const {
  for (int i = 0; i < count_; ++i) group.AddToken(slots_[At(i)]);
}

void CAvailableTokenList::PrependRangeTo(CPhoneticTokenGroup& group, int first, int last) const {
  CheckRange(first, last, "PrependRangeTo");
  for (int i = last; i >= first; --i) group.PrependToken(slots_[At(i)]);
}

void CAvailableTokenList::PrependAllTo(CPhoneticTokenGroup& group) const {
  if (count_ == 0) return;
  PrependRangeTo(group, 0, count_ - 1);
}

void CAvailableTokenList::RemoveRange(int first, int last) {
  CheckRange(first, last, "RemoveRange");
  const int n = last - first + 1;
  if (last != count_ - 1) {
    slots_.erase(slots_.begin() + first, slots_.begin() + last + 1);
    slots_.resize(At(capacity_));
  }
  count_ -= n;
}

}  // namespace AddressMatching::Parsing
