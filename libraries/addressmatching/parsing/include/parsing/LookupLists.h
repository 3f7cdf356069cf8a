#pragma once
// Small built-in word lists against which the street rules test single words
// (street suffixes, directionals, words that end or start a street name, unit
// designators) and the casing exceptions. Each list answers an exact question
// (is the word a member) and a tolerant one (which member is the word
// probably a misspelling or abbreviation of).

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>

namespace AddressMatching::Parsing {

class CAvailableTokenList;

// Built-in word lists end with this text, which is not part of the list.
extern const char* const kWordListEndMarker;

class CLookupListInterface {
 public:
  virtual ~CLookupListInterface() = default;
  // The word in capitals is a member.
  virtual bool Contains(const std::string& word) const = 0;
  // The tolerant lookup; match holds the member found, else it is emptied.
  // The word is taken as it is (not converted to capitals).
  virtual bool FindSimilar(std::string word, std::string& match) const = 0;
  virtual bool IsSimilar(const std::string& word) const = 0;
  // The position of the first token whose normalised text FindSimilar
  // accepts; -1 when none does or no list is given.
  virtual int FindSimilarInTokens(const CAvailableTokenList* tokens, std::string& match) const = 0;
  // FindSimilar with the word passed by reference.
  virtual bool FindSimilarRef(const std::string& word, std::string& match) const = 0;
};

class CSimpleLookupList : public CLookupListInterface {
 public:
  CSimpleLookupList() = default;
  ~CSimpleLookupList() override = default;

  // Inserts the words of a list ended by kWordListEndMarker (the first word
  // is always taken) when the list is still empty.
  void Fill(const char* const* words);

  bool Contains(const std::string& word) const override;
  // Contains of a word already in capitals, without a copy of it.
  bool ContainsCapitals(std::string_view word) const { return words_.find(word) != words_.end(); }
  // Each thread remembers the answers it worked out for a list's words (a
  // bounded number), so a word asked about again is answered at once.
  bool FindSimilar(std::string word, std::string& match) const override;
  bool IsSimilar(const std::string& word) const override;
  int FindSimilarInTokens(const CAvailableTokenList* tokens, std::string& match) const override;
  bool FindSimilarRef(const std::string& word, std::string& match) const override;

  // Whether the word (in capitals) is a shortening of a longer member: its
  // letters occur in the member in order, from the same first letter
  // ("CRT" of COURT). Words one letter off a member are not.
  bool IsShorteningOfMember(const std::string& word) const;

  // The length of the longest member; 0 when empty.
  int GetLongest() const { return longest_; }
  // Ordered by text; looked up by any text form.
  using Words = std::set<std::string, std::less<>>;
  const Words& GetWords() const { return words_; }

 private:
  // Searches the members for the word.
  bool SearchSimilar(const std::string& word, std::string& match) const;

  Words words_;
  int longest_ = 0;
  // Names the words the list holds: lists of other words (or this list
  // after Fill) never share it, so remembered answers are told apart.
  std::uint64_t wordsIdentity_ = NewWordsIdentity();

  static std::uint64_t NewWordsIdentity();
};

class CTokenSuffixLookupList : public CSimpleLookupList {};
class CTokenDirLookupList : public CSimpleLookupList {};
class CTokenEndLookupList : public CSimpleLookupList {};
class CTokenStartLookupList : public CSimpleLookupList {};
class CTokenUnitLookupList : public CSimpleLookupList {};

// The single instance of each list, filled on first use.
const CTokenSuffixLookupList& GetTokenSuffixLookupList();
const CTokenDirLookupList& GetTokenDirLookupList();
const CTokenEndLookupList& GetTokenEndLookupList();
const CTokenStartLookupList& GetTokenStartLookupList();
const CTokenUnitLookupList& GetTokenUnitLookupList();

}  // namespace AddressMatching::Parsing
