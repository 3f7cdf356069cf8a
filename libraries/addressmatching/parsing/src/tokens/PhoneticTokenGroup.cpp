#include "parsing/PhoneticTokenGroup.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <utility>

#include "parsing/SemanticStringTable.h"
#include "platform/ascii.h"

namespace ascii = platform::ascii;

namespace AddressMatching::Parsing {

namespace {


[[noreturn]] void InvalidGroupIndex() { throw std::out_of_range("Invalid index."); }

}  // namespace

bool IsHashToken(const CParseToken& token) { return token.GetText() == "#"; }

void CPhoneticTokenGroup::RaiseInvalidIndex() { InvalidGroupIndex(); }

// The available list and the key list are not copied; the new group makes its own when asked.
CPhoneticTokenGroup::CPhoneticTokenGroup(const CPhoneticTokenGroup& other) : phoneticKey_(other.phoneticKey_) {
  // Most groups of a reading are empty.
  if (!other.tokens_.empty()) tokens_.assign(other.tokens_.begin(), other.tokens_.end());
}

CPhoneticTokenGroup& CPhoneticTokenGroup::AssignTokensOf(const CPhoneticTokenGroup& other) {
  if (this == &other) return *this;
  phoneticKey_ = other.phoneticKey_;
  if (other.tokens_.empty()) {
    tokens_.clear();
  } else if (tokens_.size() == other.tokens_.size()) {
    // Mostly a reading copied over a kept one of as many words: handle over
    // handle, without the general assignment's size cases.
    std::copy(other.tokens_.begin(), other.tokens_.end(), tokens_.begin());
  } else {
    tokens_ = other.tokens_;
  }
  ++changes_;
  if (available_) available_->Clear();
  keyList_.Clear();
  return *this;
}

CPhoneticTokenGroup::CPhoneticTokenGroup(CPhoneticTokenGroup&& other) noexcept
    : phoneticKey_(other.phoneticKey_),
      tokens_(std::move(other.tokens_)),
      available_(std::move(other.available_)),
      availableSerial_(other.availableSerial_),
      keyList_(std::move(other.keyList_)) {
  // Moving may leave a container with unspecified contents, so other is put into a definite empty
  // state.
  other.LeaveEmpty();
}

CPhoneticTokenGroup& CPhoneticTokenGroup::operator=(CPhoneticTokenGroup&& other) noexcept {
  if (this == &other) return *this;
  phoneticKey_ = other.phoneticKey_;
  tokens_ = std::move(other.tokens_);
  available_ = std::move(other.available_);
  availableSerial_ = other.availableSerial_;
  keyList_ = std::move(other.keyList_);
  ++changes_;
  other.LeaveEmpty();
  return *this;
}

void CPhoneticTokenGroup::LeaveEmpty() {
  ++changes_;
  tokens_.clear();
  phoneticKey_.Reset();
  available_.reset();
  keyList_.Clear();
}

void CPhoneticTokenGroup::ClearTokens() {
  tokens_.clear();
  Changed();
}

void CPhoneticTokenGroup::AssignRangeOf(const CAvailableTokenList& tokens, int first, int last) {
  tokens_.clear();
  tokens_.reserve(static_cast<std::size_t>(last - first + 1));
  for (int i = first; i <= last; ++i) tokens_.push_back(tokens.GetSharedAt(i));
  Changed();
}

void CPhoneticTokenGroup::Reserve(int count) {
  // The handles may move; only tokens added next, each a change, follow.
  if (count > 0) tokens_.reserve(static_cast<std::size_t>(count));
}

void CPhoneticTokenGroup::PrependToken(SharedToken token) {
  tokens_.insert(tokens_.begin(), std::move(token));
  Changed();
}

void CPhoneticTokenGroup::AppendRange(const CPhoneticTokenGroup& other, int first, int last) {
  if (first < 0 || last < first || last >= other.GetCount()) return;
  if (&other != this) {
    tokens_.insert(tokens_.end(), other.tokens_.begin() + first, other.tokens_.begin() + last + 1);
  } else {
    // A container's own range may not be inserted into itself, as growth can move the elements
    // being read, so the range is copied first.
    const TokenStorage copies(tokens_.begin() + first, tokens_.begin() + last + 1);
    tokens_.insert(tokens_.end(), copies.begin(), copies.end());
  }
  Changed();
}

void CPhoneticTokenGroup::RemoveTokenAt(int position) {
  if (position < 0 || position >= GetCount()) return;
  tokens_.erase(tokens_.begin() + position);
  Changed();
}

void CPhoneticTokenGroup::RebuildFromKeys(const DataFiles::CNormStringKeyList& keys) {
  tokens_.clear();
  if (CSemanticStringTable* table = GetSemanticStringTable()) {
    for (const DataFiles::CNormStringKey& key : keys.GetKeys()) tokens_.push_back(table->GetTokenForKey(key));
  }
  Changed();
}


int CPhoneticTokenGroup::FindToken(const TokenPredicate& predicate, int start) const {
  if (!predicate) return -1;
  for (int i = start < 0 ? 0 : start; i < GetCount(); ++i) {
    if (predicate(*tokens_[static_cast<std::size_t>(i)])) return i;
  }
  return -1;
}

std::string CPhoneticTokenGroup::GetText(char separator) const {
  std::string out;
  for (std::size_t i = 0; i < tokens_.size(); ++i) {
    if (i > 0) out += separator;
    out += tokens_[i]->GetInputText();
  }
  return out;
}

std::string CPhoneticTokenGroup::GetNormalizedText(char separator) const {
  std::string out;
  for (std::size_t i = 0; i < tokens_.size(); ++i) {
    if (i > 0) out += separator;
    out += tokens_[i]->GetText();
  }
  return out;
}

const DataTypes::CPhoneticKey& CPhoneticTokenGroup::GetPhoneticKey() const {
  if (!phoneticKey_.HasKey()) phoneticKey_.SetFromWord(GetNormalizedText(' '));
  return phoneticKey_;
}

const CAvailableTokenList& CPhoneticTokenGroup::AvailableTokens() const {
  if (!available_) available_ = std::make_unique<CAvailableTokenList>();
  // An empty list counts as not built, so a group whose list comes out empty builds it again, with
  // a new serial, on each call.
  if (available_->GetCount() == 0) {
    available_->AssignFrom(*this, IsHashToken);
    static std::atomic<std::uint64_t> lastSerial{0};
    // The counter is shared by all groups, so each build gets a number of its own, starting at 1.
    // Relaxed order is enough because only uniqueness matters.
    availableSerial_ = lastSerial.fetch_add(1, std::memory_order_relaxed) + 1;
  }
  return *available_;
}

std::uint64_t CPhoneticTokenGroup::AvailableTokensSerial() const {
  AvailableTokens();
  return availableSerial_;
}

const DataFiles::CNormStringKeyList& CPhoneticTokenGroup::KeyList() const {
  if (keyList_.IsEmpty()) GetKeyListSkipping(keyList_, IsHashToken);
  return keyList_;
}

void CPhoneticTokenGroup::GetKeyListSkipping(DataFiles::CNormStringKeyList& list,
                                             const TokenPredicate& predicate) const {
  list.Clear();
  for (const CParseToken& token : GetTokens()) {
    if (predicate && predicate(token)) continue;
    if (token.GetKey().IsEmpty()) {
      list.Clear();
      return;
    }
    list.Add(token.GetKey());
  }
}

DataFiles::CNormStringKeyList CPhoneticTokenGroup::GetAllKeys() const {
  DataFiles::CNormStringKeyList list;
  GetKeyListSkipping(list, nullptr);
  return list;
}

bool CPhoneticTokenGroup::ContainsBoxToken() const {
  for (const CParseToken& token : GetTokens()) {
    if (token.IsBoxText()) return true;
  }
  return false;
}

bool CPhoneticTokenGroup::AllTokensAlphanumeric() const {
  for (const CParseToken& token : GetTokens()) {
    for (const char c : token.GetInputText()) {
      if (!ascii::IsAlnum(c)) return false;
    }
  }
  return true;
}

bool CPhoneticTokenGroup::operator==(const CPhoneticTokenGroup& other) const {
  if (tokens_.size() != other.tokens_.size()) return false;
  for (std::size_t i = 0; i < tokens_.size(); ++i) {
    // A token shared by both groups is equal to itself.
    if (tokens_[i] != other.tokens_[i] && !tokens_[i]->IsEqual(*other.tokens_[i])) return false;
  }
  return true;
}

void MoveFirstToken(CPhoneticTokenGroup& from, CPhoneticTokenGroup& to) {
  if (from.IsEmpty()) return;
  SharedToken token = from.GetSharedAt(0);
  from.RemoveTokenAt(0);
  to.AddToken(std::move(token));
}

void MoveLastToken(CPhoneticTokenGroup& from, CPhoneticTokenGroup& to) {
  if (from.IsEmpty()) return;
  SharedToken token = from.GetSharedAt(from.GetCount() - 1);
  from.RemoveTokenAt(from.GetCount() - 1);
  to.PrependToken(std::move(token));
}

// Walks both sequences at once and steps over tokens the predicate accepts; a null predicate skips
// none. With IsHashToken, A # B equals A B.
bool SameTokensSkipping(const CAvailableTokenList& tokens, const CPhoneticTokenGroup& group,
                        const TokenPredicate& predicate) {
  int i = 0;
  int j = 0;
  const int n = tokens.GetCount();
  const int m = group.GetCount();
  for (;;) {
    while (i < n && predicate && predicate(tokens.GetAt(i))) ++i;
    while (j < m && predicate && predicate(group.GetAt(j))) ++j;
    // Equal only if both run out together; a token left on one side means a difference.
    if (i >= n || j >= m) return i >= n && j >= m;
    if (!TokenKeysEqual(tokens.GetAt(i), group.GetAt(j))) return false;
    ++i;
    ++j;
  }
}

}  // namespace AddressMatching::Parsing
