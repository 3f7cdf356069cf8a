#pragma once
// The tokens of a line that a reading has not claimed yet: an indexed list of
// shared tokens whose slots are reused between readings (the storage only
// grows). Copies of its ranges, into lists or groups, share the tokens (see
// CParseToken for how long a shared token lives).
//
// A slot points at a token's handle: one the list holds itself, or, in a
// view of a group (AssignViewOf), the group's own. A view reads the group's
// words by position and takes no share of them, so it must not be read once
// the group has changed or is gone: the rules read a line's words through a
// view while the line's group stays as it is, and whatever keeps a word past
// that (a reading's group, another list, a copy of the list) takes its own
// share. Debug builds check every read of a view against the group's change
// count; the fuzzers and the checked tests run with that check and with the
// address sanitizer, which reports a view read after its group is gone.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "datafiles/NormStringKey.h"
#include "parsing/ParseToken.h"

namespace AddressMatching::Parsing {

class CPhoneticTokenGroup;

class CAvailableTokenList {
 public:
  CAvailableTokenList() = default;
  // A copy holds its own shares of the tokens, a copy of a view included.
  CAvailableTokenList(const CAvailableTokenList& other);
  CAvailableTokenList& operator=(const CAvailableTokenList& other);
  // The moved-from list is left empty.
  CAvailableTokenList(CAvailableTokenList&& other) noexcept;
  CAvailableTokenList& operator=(CAvailableTokenList&& other) noexcept;

  int GetCount() const { return count_; }
  int GetCapacity() const { return capacity_; }

  // Filling.
  void Reserve(int n);
  // Count 0; the slots keep their tokens until they are overwritten.
  void Clear() { Emptied(); }
  // The list becomes as a new list is (no tokens, no room); the storage of
  // its slots and held handles is kept for the next assignment.
  void Renew() {
    Emptied();
    capacity_ = 0;
  }
  // Appends while there is a free slot; a full list takes nothing.
  void Append(SharedToken token);
  void AppendUnless(const SharedToken& token, const TokenPredicate& predicate);
  // The list becomes the group's tokens, shared (leaving out those the
  // predicate holds for).
  void AssignFrom(const CPhoneticTokenGroup& group, const TokenPredicate& predicate);
  // The list becomes a view of the group's tokens (leaving out those the
  // predicate holds for): it points at the group's own handles, read only
  // while the group stays as it is (see above). Tokens appended later are
  // held by the list.
  void AssignViewOf(const CPhoneticTokenGroup& group, const TokenPredicate& predicate);

  // Reading. Indexes outside 0..count-1 raise std::out_of_range.
  const CParseToken& GetAt(int i) const { return *GetSharedAt(i); }
  const SharedToken& GetSharedAt(int i) const {
    if (i < 0 || i >= count_) RaiseOutOfRange("GetAt");
    CheckedRead();
    return *slots_[static_cast<std::size_t>(i)].at;
  }
  int FindFirst(const TokenPredicate& predicate, bool value, int start) const;
  int FindLast(const TokenPredicate& predicate, bool value, int start) const;
  // The keys of first..last (leaving out the tokens skip holds for); empty
  // as soon as a token has no key.
  void GetStringKey(int first, int last, DataFiles::CNormStringKeyList& keys, const TokenPredicate& skip) const;
  std::string JoinInputTexts(char separator) const;
  // The same into out, whose storage serves the next call too.
  void JoinInputTextsInto(std::string& out, char separator) const;
  std::string ConcatInputTexts() const;
  std::string ConcatTexts() const;
  // ConcatTexts() == other.ConcatTexts(), without building the texts.
  bool ConcatTextsEqual(const CAvailableTokenList& other) const;
  bool TextsEqual(const CAvailableTokenList& other) const;
  bool TokensEqual(const CAvailableTokenList& other) const;
  // Whether the list without its token at position has the other's tokens
  // (TokensEqual of the shorter list), without building it.
  bool TokensEqualWithout(int position, const CAvailableTokenList& other) const;

  // Sharing tokens with another list.
  void CopyRangeTo(CAvailableTokenList& list, int first, int last) const;
  void CopyAllTo(CAvailableTokenList& list) const;

  // Sharing tokens with a group.
  void CopyRangeTo(CPhoneticTokenGroup& group, int first, int last) const;
  void CopyAllTo(CPhoneticTokenGroup& group) const;
  void AppendAllTo(CPhoneticTokenGroup& group) const;
  void PrependRangeTo(CPhoneticTokenGroup& group, int first, int last) const;
  void PrependAllTo(CPhoneticTokenGroup& group) const;

  void RemoveRange(int first, int last);

 private:
#ifdef NDEBUG
  static constexpr bool kCheckViews = false;
#else
  static constexpr bool kCheckViews = true;
#endif

  [[noreturn]] static void RaiseOutOfRange(const char* operation);
  void CheckRange(int first, int last, const char* operation) const;
  // Stops the process when the viewed group changed since the view was made.
  void CheckView() const;
  void CheckedRead() const {
    if constexpr (kCheckViews) CheckView();
  }
  // The token at i, unchecked.
  const CParseToken& TokenAt(int i) const { return **slots_[static_cast<std::size_t>(i)].at; }
  // Count 0, nothing viewed.
  void Emptied() {
    count_ = 0;
    viewed_ = nullptr;
  }
  // The next slot (room was made before) holds the token's handle itself,
  // or points at a viewed group's.
  void PutHeld(SharedToken token) {
    Slot& slot = slots_[static_cast<std::size_t>(count_++)];
    slot.held = std::move(token);
    slot.at = &slot.held;
    slot.owned = true;
  }
  void PutViewed(const SharedToken& handle) {
    Slot& slot = slots_[static_cast<std::size_t>(count_++)];
    slot.at = &handle;
    slot.owned = false;
  }
  // After the slots moved: each slot holding a handle points at it again.
  void Repoint(std::size_t first, std::size_t end);
  // Room for n slots.
  void ResizeSlots(std::size_t n);
  // The list becomes its own shares of other's tokens.
  void HoldCopyOf(const CAvailableTokenList& other);

  struct Slot {
    // The token's handle: held, or a viewed group's.
    const SharedToken* at = nullptr;
    SharedToken held;
    bool owned = false;
  };

  int count_ = 0;
  int capacity_ = 0;
  std::vector<Slot> slots_;
  // The group a view points into (null when the list views none), and its
  // change count when the view was made.
  const CPhoneticTokenGroup* viewed_ = nullptr;
  std::uint64_t viewedChanges_ = 0;
};

}  // namespace AddressMatching::Parsing
