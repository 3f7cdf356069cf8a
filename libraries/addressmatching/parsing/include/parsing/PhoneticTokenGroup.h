#pragma once
// An ordered run of tokens that together form one component of an address
// (primary number, directional, street name, suffix, unit, city, state). The
// group caches its phonetic key, its tokens other than "#" and its word keys,
// and drops the caches whenever its tokens change.
//
// The group holds its tokens by shared handle (see CParseToken): a group
// copied, assigned or made from a token list's range shares the tokens it
// was made of, so copying a group copies handles, never words. A token the
// group is given by reference is shared when a handle holds it already and
// copied once otherwise.

#include <boost/container/small_vector.hpp>

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "datafiles/NormStringKey.h"
#include "parsing/AvailableTokenList.h"
#include "parsing/ParseToken.h"
#include "datatypes/PhoneticKey.h"

namespace AddressMatching::Parsing {

class CPhoneticTokenGroup {
 public:
  // Most groups hold up to four words (street names, whole lines): their
  // handles live inside the group.
  using TokenStorage = boost::container::small_vector<SharedToken, 4>;

  // The tokens in order, as references to the tokens themselves.
  class TokenRange {
   public:
    class Iterator {
     public:
      using iterator_category = std::forward_iterator_tag;
      using value_type = CParseToken;
      using difference_type = std::ptrdiff_t;
      using pointer = const CParseToken*;
      using reference = const CParseToken&;

      Iterator() = default;
      explicit Iterator(const SharedToken* at) : at_(at) {}
      const CParseToken& operator*() const { return **at_; }
      const CParseToken* operator->() const { return at_->get(); }
      Iterator& operator++() {
        ++at_;
        return *this;
      }
      Iterator operator++(int) {
        Iterator before = *this;
        ++at_;
        return before;
      }
      bool operator==(const Iterator& other) const { return at_ == other.at_; }

     private:
      const SharedToken* at_ = nullptr;
    };

    explicit TokenRange(const TokenStorage& tokens) : tokens_(tokens) {}
    Iterator begin() const { return Iterator(tokens_.data()); }
    Iterator end() const { return Iterator(tokens_.data() + tokens_.size()); }
    std::size_t size() const { return tokens_.size(); }
    bool empty() const { return tokens_.empty(); }

   private:
    const TokenStorage& tokens_;
  };

  CPhoneticTokenGroup() = default;
  // A copy takes the tokens and the phonetic key; its other caches are
  // made again when asked for.
  CPhoneticTokenGroup(const CPhoneticTokenGroup& other);
  CPhoneticTokenGroup& operator=(const CPhoneticTokenGroup& other) {
    // Most groups of a reading are empty on both sides; an empty group's
    // cached token and key lists are empty already.
    if (tokens_.empty() && other.tokens_.empty()) {
      phoneticKey_ = other.phoneticKey_;
      return *this;
    }
    return AssignTokensOf(other);
  }
  // The moved-from group is left empty, its cached key, token list and key
  // list reset.
  CPhoneticTokenGroup(CPhoneticTokenGroup&& other) noexcept;
  CPhoneticTokenGroup& operator=(CPhoneticTokenGroup&& other) noexcept;

  int GetCount() const { return static_cast<int>(tokens_.size()); }
  bool IsEmpty() const { return tokens_.empty(); }
  // The token at i; "Invalid index." (std::out_of_range) outside the group.
  const CParseToken& GetAt(int i) const { return *GetSharedAt(i); }
  // The handle of the token at i, to share it; "Invalid index." as GetAt.
  const SharedToken& GetSharedAt(int i) const {
    if (i < 0 || i >= GetCount()) RaiseInvalidIndex();
    return tokens_[static_cast<std::size_t>(i)];
  }
  TokenRange GetTokens() const { return TokenRange(tokens_); }
  // Grows with every change of the tokens or of their places: a view of the
  // group (CAvailableTokenList::AssignViewOf) is read only while it stays.
  std::uint64_t GetChangeCount() const { return changes_; }

  void Clear() {
    // The cached token and key lists of a group without tokens are empty.
    if (tokens_.empty()) {
      phoneticKey_.Reset();
      return;
    }
    ClearTokens();
  }
  // Room for count tokens without growing again.
  void Reserve(int count);
  void AddToken(SharedToken token) {
    tokens_.push_back(std::move(token));
    Changed();
  }
  void AddToken(const CParseToken& token) { AddToken(ShareToken(token)); }
  void AddToken(CParseToken&& token) { AddToken(ShareToken(std::move(token))); }
  void PrependToken(SharedToken token);
  void PrependToken(const CParseToken& token) { PrependToken(ShareToken(token)); }
  // The group becomes the list's tokens first..last (a range of the list,
  // not empty).
  void AssignRangeOf(const CAvailableTokenList& tokens, int first, int last);
  // Appends other's tokens first..last; nothing for a bad range.
  void AppendRange(const CPhoneticTokenGroup& other, int first, int last);
  // Positions outside the group are ignored.
  void RemoveTokenAt(int position);
  // The group becomes the semantic string table's cached tokens of the keys
  // (empty without a loaded table).
  void RebuildFromKeys(const DataFiles::CNormStringKeyList& keys);

  // The group must not be empty ("Invalid index." otherwise).
  const CParseToken& GetFirstToken() const {
    if (tokens_.empty()) RaiseInvalidIndex();
    return *tokens_.front();
  }
  const CParseToken& GetLastToken() const {
    if (tokens_.empty()) RaiseInvalidIndex();
    return *tokens_.back();
  }
  int FindToken(const TokenPredicate& predicate, int start) const;

  std::string GetText(char separator = ' ') const;
  std::string GetNormalizedText(char separator = ' ') const;
  // Computed on first request from the normalised texts joined by blanks.
  const DataTypes::CPhoneticKey& GetPhoneticKey() const;
  // The tokens other than "#" tokens.
  CAvailableTokenList GetAvailableTokens() const { return AvailableTokens(); }
  // The same list kept by the group: valid until the group changes.
  const CAvailableTokenList& AvailableTokens() const;
  // The number of the list AvailableTokens() gives now (made if need be): a
  // new one, never given before in the process, each time the list is made
  // again. Two calls that give the same number give the same words.
  std::uint64_t AvailableTokensSerial() const;
  // The keys of the tokens other than "#"; empty when any such token has no
  // key.
  DataFiles::CNormStringKeyList GetKeyList() const { return KeyList(); }
  // The same list kept by the group: valid until the group changes.
  const DataFiles::CNormStringKeyList& KeyList() const;
  void GetKeyListSkipping(DataFiles::CNormStringKeyList& list, const TokenPredicate& predicate) const;
  DataFiles::CNormStringKeyList GetAllKeys() const;

  bool ContainsBoxToken() const;
  bool AllTokensAlphanumeric() const;
  bool operator==(const CPhoneticTokenGroup& other) const;

 private:
  [[noreturn]] static void RaiseInvalidIndex();
  // The copy assignment of a group with tokens on either side.
  CPhoneticTokenGroup& AssignTokensOf(const CPhoneticTokenGroup& other);
  // Clear of a group with tokens.
  void ClearTokens();
  // Drops the cached values made of the tokens.
  void Changed() {
    ++changes_;
    phoneticKey_.Reset();
    if (available_) available_->Clear();
    keyList_.Clear();
  }
  // After a move: no tokens and no cached values.
  void LeaveEmpty();

  mutable DataTypes::CPhoneticKey phoneticKey_;
  TokenStorage tokens_;
  // Made on the first request for the available tokens.
  mutable std::unique_ptr<CAvailableTokenList> available_;
  mutable std::uint64_t availableSerial_ = 0;
  mutable DataFiles::CNormStringKeyList keyList_;
  std::uint64_t changes_ = 0;
};

// Moves from's first token to the end of to.
void MoveFirstToken(CPhoneticTokenGroup& from, CPhoneticTokenGroup& to);
// Moves from's last token to the front of to.
void MoveLastToken(CPhoneticTokenGroup& from, CPhoneticTokenGroup& to);
// The available tokens and the group are equal token by token (by key, or by
// text without keys), leaving out on both sides what the predicate holds for.
bool SameTokensSkipping(const CAvailableTokenList& tokens, const CPhoneticTokenGroup& group,
                        const TokenPredicate& predicate);
// The token's normalised text is "#".
bool IsHashToken(const CParseToken& token);

}  // namespace AddressMatching::Parsing
