/*
 * Keeps an ordered list of tokens in slots, each pointing either at a token held in the slot
 * itself or at one in a viewed group. The count says how many slots are in use and the capacity
 * how many Append may fill; further slots are spare storage. Because held slots point into
 * themselves, code that moves slots within or between buffers must repoint them. A view remembers
 * its group's change count, and reads check it before following the pointers. Copies hold their
 * tokens, even when made from a view.
 */
#include "parsing/AvailableTokenList.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <utility>

#include "parsing/PhoneticTokenGroup.h"

namespace AddressMatching::Parsing {

namespace {

[[noreturn]] void OutOfRange(const char* operation) {
  throw std::out_of_range(std::string("Out of range value in \"CAvailableTokenList::") + operation + "\".");
}

// The index must not be negative: -1 would turn into a huge position.
std::size_t At(int i) { return static_cast<std::size_t>(i); }

}  // namespace

CAvailableTokenList::CAvailableTokenList(const CAvailableTokenList& other) { HoldCopyOf(other); }

CAvailableTokenList& CAvailableTokenList::operator=(const CAvailableTokenList& other) {
  if (this != &other) HoldCopyOf(other);
  return *this;
}

CAvailableTokenList::CAvailableTokenList(CAvailableTokenList&& other) noexcept
    : count_(other.count_),
      capacity_(other.capacity_),
      slots_(std::move(other.slots_)),
      viewed_(other.viewed_),
      viewedChanges_(other.viewedChanges_) {
  // The slots kept their places in the moved storage.
  other.Emptied();
  // The storage has gone to the new list, so the capacity must go too; otherwise Append would
  // write into slots that no longer exist.
  other.capacity_ = 0;
}

CAvailableTokenList& CAvailableTokenList::operator=(CAvailableTokenList&& other) noexcept {
  // Without this, moving a list onto itself would empty it below.
  if (this == &other) return *this;
  count_ = other.count_;
  capacity_ = other.capacity_;
  slots_ = std::move(other.slots_);
  viewed_ = other.viewed_;
  viewedChanges_ = other.viewedChanges_;
  other.Emptied();
  other.capacity_ = 0;
  return *this;
}

// Copies through the slots' pointers but stores held tokens, so the copy of a view does not depend
// on the group. Storage only grows, and the capacity may end up below the number of slots.
void CAvailableTokenList::HoldCopyOf(const CAvailableTokenList& other) {
  other.CheckedRead();
  Emptied();
  if (slots_.size() < other.slots_.size()) ResizeSlots(other.slots_.size());
  capacity_ = other.capacity_;
  for (int i = 0; i < other.count_; ++i) PutHeld(*other.slots_[At(i)].at);
}

// Covers first up to but not including end. Viewed slots are left alone, since they point into the
// group and not into this storage.
void CAvailableTokenList::Repoint(std::size_t first, std::size_t end) {
  for (std::size_t i = first; i < end; ++i) {
    if (slots_[i].owned) slots_[i].at = &slots_[i].held;
  }
}

void CAvailableTokenList::ResizeSlots(std::size_t n) {
  const Slot* before = slots_.data();
  slots_.resize(n);
  // When the vector moves to a new buffer, held slots in use still point into the old one and have
  // to be set again. Spare slots need nothing.
  if (slots_.data() != before) Repoint(0, At(count_));
}

// Both ends are inclusive: with three tokens 0 to 2 passes and 1 to 3 throws. An empty list has no
// valid range, which is why the methods for all tokens handle it first.
void CAvailableTokenList::CheckRange(int first, int last, const char* operation) const {
  if (first < 0 || first > last || last >= count_) OutOfRange(operation);
}

void CAvailableTokenList::CheckView() const {
  // A list without a group is no view and passes. For a view, any change to the group since the
  // assignment may have left the slots' pointers stale, so the program stops before they are used.
  if (viewed_ == nullptr || viewed_->GetChangeCount() == viewedChanges_) return;
  std::fputs("A token list viewing a group's words was read after the group changed.\n", stderr);
  std::abort();
}

void CAvailableTokenList::Reserve(int n) {
  // The capacity never shrinks here.
  if (capacity_ >= n) return;
  // Slots past the count are written before they are read: a renewed list
  // keeps the slots it has and only grows.
  if (slots_.size() < At(n)) ResizeSlots(At(n));
  capacity_ = n;
}

void CAvailableTokenList::Append(SharedToken token) {
  // A full list takes nothing more and reports nothing, so callers must reserve room first.
  if (count_ >= capacity_) return;
  PutHeld(std::move(token));
}

// The predicate names the tokens to leave out; with no predicate the token is always appended.
void CAvailableTokenList::AppendUnless(const SharedToken& token, const TokenPredicate& predicate) {
  if (!predicate || !predicate(*token)) Append(token);
}

// Replaces the content with held tokens, so the list stays usable after the group changes, unlike
// one filled by AssignViewOf.
void CAvailableTokenList::AssignFrom(const CPhoneticTokenGroup& group, const TokenPredicate& predicate) {
  const int n = group.GetCount();
  if (capacity_ < n) Reserve(n);
  Emptied();
  for (int i = 0; i < n; ++i) {
    const SharedToken& token = group.GetSharedAt(i);
    if (predicate && predicate(*token)) continue;
    // Room for every token was made above.
    PutHeld(token);
  }
}

// Replaces the content with pointers to the group's tokens. The group must outlive the reading of
// this list and stay unchanged meanwhile.
void CAvailableTokenList::AssignViewOf(const CPhoneticTokenGroup& group, const TokenPredicate& predicate) {
  const int n = group.GetCount();
  if (capacity_ < n) Reserve(n);
  Emptied();
  viewed_ = &group;
  viewedChanges_ = group.GetChangeCount();
  for (int i = 0; i < n; ++i) {
    // This has to be a reference: the slot points at the group's own entry, and a local copy would
    // be gone after this pass.
    const SharedToken& token = group.GetSharedAt(i);
    if (predicate && predicate(*token)) continue;
    // Room for every token was made above.
    PutViewed(token);
  }
}

void CAvailableTokenList::RaiseOutOfRange(const char* operation) { OutOfRange(operation); }

// Passing false as value finds the first token that does not match. A negative start counts as 0,
// and a start past the end finds nothing.
int CAvailableTokenList::FindFirst(const TokenPredicate& predicate, bool value, int start) const {
  CheckedRead();
  if (!predicate) return -1;
  for (int i = std::max(start, 0); i < count_; ++i) {
    if (predicate(TokenAt(i)) == value) return i;
  }
  return -1;
}

// Searches backwards from start, which is lowered to the last token if it is too high. Here a
// negative start finds nothing.
int CAvailableTokenList::FindLast(const TokenPredicate& predicate, bool value, int start) const {
  CheckedRead();
  if (start < 0 || !predicate) return -1;
  for (int i = std::min(start, count_ - 1); i >= 0; --i) {
    if (predicate(TokenAt(i)) == value) return i;
  }
  return -1;
}

void CAvailableTokenList::GetStringKey(int first, int last, DataFiles::CNormStringKeyList& keys,
                                       const TokenPredicate& skip) const {
  CheckedRead();
  CheckRange(first, last, "GetStringKey");
  keys.Clear();
  for (int i = first; i <= last; ++i) {
    const CParseToken& token = TokenAt(i);
    // Skipped tokens are passed over before their key is looked at, so one without a key does no
    // harm.
    if (skip && skip(token)) continue;
    if (token.GetKey().IsEmpty()) {
      // One remaining token without a key empties the whole result, so the caller never gets the
      // keys of only part of the range.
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
  CheckedRead();
  out.clear();
  for (int i = 0; i < count_; ++i) {
    // The separator goes only between tokens: 12 and MAIN with '-' give 12-MAIN.
    if (i > 0) out += separator;
    out += TokenAt(i).GetInputText();
  }
}

std::string CAvailableTokenList::ConcatInputTexts() const {
  CheckedRead();
  std::string out;
  for (int i = 0; i < count_; ++i) out += TokenAt(i).GetInputText();
  return out;
}

std::string CAvailableTokenList::ConcatTexts() const {
  CheckedRead();
  std::string out;
  for (int i = 0; i < count_; ++i) out += TokenAt(i).GetText();
  return out;
}

// Compares the texts as if run together, without building strings: NEW and PORT equal NEWPORT.
bool CAvailableTokenList::ConcatTextsEqual(const CAvailableTokenList& other) const {
  CheckedRead();
  std::size_t length = 0;
  for (int k = 0; k < count_; ++k) length += TokenAt(k).GetText().size();
  // The unsigned length may wrap on the way, but it ends at 0 exactly when both totals are equal.
  for (int k = 0; k < other.count_; ++k) length -= other.TokenAt(k).GetText().size();
  if (length != 0) return false;
  int i = 0;
  int j = 0;
  std::size_t p = 0;  // position in token i's text
  std::size_t q = 0;  // position in the other's token j
  while (true) {
    // Steps over finished and empty texts, so that the character comparison below stays inside
    // both.
    while (i < count_ && p == TokenAt(i).GetText().size()) {
      ++i;
      p = 0;
    }
    while (j < other.count_ && q == other.TokenAt(j).GetText().size()) {
      ++j;
      q = 0;
    }
    if (i == count_ || j == other.count_) return i == count_ && j == other.count_;
    if (TokenAt(i).GetText()[p++] != other.TokenAt(j).GetText()[q++]) return false;
  }
}

bool CAvailableTokenList::TextsEqual(const CAvailableTokenList& other) const {
  CheckedRead();
  if (count_ != other.count_) return false;
  for (int i = 0; i < count_; ++i) {
    if (TokenAt(i).GetText() != other.TokenAt(i).GetText()) return false;
  }
  return true;
}

bool CAvailableTokenList::TokensEqual(const CAvailableTokenList& other) const {
  CheckedRead();
  if (count_ != other.count_) return false;
  for (int i = 0; i < count_; ++i) {
    if (!TokenKeysEqual(TokenAt(i), other.TokenAt(i))) return false;
  }
  return true;
}

// A B C without position 1 equals A C. A position outside the list answers false and does not
// throw.
bool CAvailableTokenList::TokensEqualWithout(int position, const CAvailableTokenList& other) const {
  CheckedRead();
  if (position < 0 || position >= count_ || count_ - 1 != other.count_) return false;
  for (int i = 0, j = 0; i < count_; ++i) {
    if (i == position) continue;
    // j moves on only for compared tokens; the count test above keeps it within the other list.
    if (!TokenKeysEqual(TokenAt(i), other.TokenAt(j++))) return false;
  }
  return true;
}

void CAvailableTokenList::CopyRangeTo(CAvailableTokenList& list, int first, int last) const {
  CheckedRead();
  CheckRange(first, last, "CopyRangeTo");
  const int n = last - first + 1;
  // With A B C D E and the range 2 to 3, the rotation gives C D A B E and the count becomes 2; the
  // rest turns into spare slots.
  if (&list == this) {
    // Within the list: the range moves to the front.
    std::rotate(list.slots_.begin(), list.slots_.begin() + first, list.slots_.begin() + last + 1);
    // Every slot up to last may have changed places, including those now past the count; later
    // ones did not move.
    list.Repoint(0, At(last + 1));
    list.count_ = n;
    return;
  }
  list.Emptied();
  if (list.capacity_ < n) {
    // Clearing first avoids moving old slots into the new storage. The capacity must be raised as
    // well, or Append would drop tokens.
    list.slots_.clear();
    list.slots_.resize(At(n));
    list.capacity_ = n;
  }
  for (int i = first; i <= last; ++i) list.Append(*slots_[At(i)].at);
}

void CAvailableTokenList::CopyAllTo(CAvailableTokenList& list) const {
  if (count_ == 0) {
    list.Emptied();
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
  CheckedRead();
  for (int i = 0; i < count_; ++i) group.AddToken(*slots_[At(i)].at);
}

void CAvailableTokenList::PrependRangeTo(CPhoneticTokenGroup& group, int first, int last) const {
  CheckedRead();
  CheckRange(first, last, "PrependRangeTo");
  // Going backwards keeps the order: for A B, first B and then A is put in front.
  for (int i = last; i >= first; --i) group.PrependToken(*slots_[At(i)].at);
}

void CAvailableTokenList::PrependAllTo(CPhoneticTokenGroup& group) const {
  if (count_ == 0) return;
  PrependRangeTo(group, 0, count_ - 1);
}

void CAvailableTokenList::RemoveRange(int first, int last) {
  CheckRange(first, last, "RemoveRange");
  const int n = last - first + 1;
  // Removing at the end only lowers the count; the slots stay as spare storage.
  if (last != count_ - 1) {
    slots_.erase(slots_.begin() + first, slots_.begin() + last + 1);
    // Erasing shortened the storage, so it is brought back to the capacity that Append relies on.
    // Then the slots that moved down are repointed: removing 1 to 2 of five tokens moves 3 and 4
    // to 1 and 2.
    slots_.resize(At(capacity_));
    Repoint(At(first), At(count_ - n));
  }
  count_ -= n;
}

}  // namespace AddressMatching::Parsing
