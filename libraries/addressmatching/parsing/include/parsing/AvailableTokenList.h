#pragma once
// The tokens of a line that a reading has not claimed yet: an indexed list of
// shared tokens whose slots are reused between readings (the storage only
// grows). Copies of its ranges, into lists or groups, share the tokens (see
// CParseToken for how long a shared token lives).

#include <vector>
#include <memory>
#include <string>

#include "datafiles/NormStringKey.h"
#include "parsing/ParseToken.h"

namespace AddressMatching::Parsing {

class CPhoneticTokenGroup;

class CAvailableTokenList {
 public:
  CAvailableTokenList() = default;

  int GetCount() const { return count_; }
  int GetCapacity() const { return capacity_; }

  // Filling.
  void Reserve(int n);
  // Count 0; the slots keep their tokens until they are overwritten.
  void Clear() { count_ = 0; }
  // The list becomes as a new list is (no tokens, no room); the storage of
  // its slots and token copies is kept for the next assignment.
  void Renew() {
    count_ = 0;
    capacity_ = 0;
  }
  // Appends while there is a free slot; a full list takes nothing.
  void Append(SharedToken token);
  void AppendUnless(const SharedToken& token, const TokenPredicate& predicate);
  // The list becomes the group's tokens, shared (leaving out those the
  // predicate holds for).
  void AssignFrom(const CPhoneticTokenGroup& group, const TokenPredicate& predicate);

  // Reading. Indexes outside 0..count-1 raise std::out_of_range.
  const CParseToken& GetAt(int i) const {
    if (i < 0 || i >= count_) RaiseOutOfRange("GetAt");
    return *slots_[static_cast<std::size_t>(i)];
  }
  const SharedToken& GetSharedAt(int i) const;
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
  [[noreturn]] static void RaiseOutOfRange(const char* operation);
  void CheckRange(int first, int last, const char* operation) const;

  int count_ = 0;
  int capacity_ = 0;
  std::vector<SharedToken> slots_;
};

}  // namespace AddressMatching::Parsing
