#pragma once
// Small helpers shared by the form and street rules: the class ids of tokens
// through the process-wide semantic string table (none while no table is
// loaded), character tests of tokens, and token-list plumbing.

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "parsing/AvailableTokenList.h"
#include "parsing/ParseCandidate.h"
#include "parsing/ParseToken.h"
#include "parsing/PhoneticTokenGroup.h"
#include "parsing/SemanticStringTable.h"
#include "platform/ascii.h"
#include "platform/text.h"

namespace AddressMatching::Parsing::rules {

// The split variants of a reading just offered to list: made from the copy
// the list holds when it was taken (the list then knows they are held), else
// from the refused reading itself.
inline void AddOfferedSplitVariants(bool taken, const CParseCandidate& offered, CParseCandidateList& list) {
  (taken ? std::as_const(list).AtRef(list.Count() - 1) : offered).AddSplitVariants(list);
}

// A rule's copy of a reading, made in the storage of a reading the list
// keeps, so that a variant costs no allocation once the list has kept a few.
// Offered, it is handed over when the list takes it; a copy the list did not
// take goes back to the list's kept readings at the end of its scope.
class CVariantCopy {
 public:
  CVariantCopy(CParseCandidateList& list, const CParseCandidate& reading)
      : list_(list), copy_(list.WorkingCopy(reading)) {}
  // A reading as a new one is instead of a copy.
  explicit CVariantCopy(CParseCandidateList& list) : list_(list), copy_(list.NewReading()) {}
  CVariantCopy(const CVariantCopy&) = delete;
  CVariantCopy& operator=(const CVariantCopy&) = delete;
  ~CVariantCopy() {
    try {
      list_.KeepSpare(std::move(copy_));
    } catch (...) {
      // Not kept: the copy is released instead.
    }
  }

  CParseCandidate& operator*() const { return *copy_; }
  // Offers the copy to the list; whether it was taken (the copy is then the
  // list's and must not be used here again).
  bool Offer() { return list_.AddHeld(copy_); }

 private:
  CParseCandidateList& list_;
  std::unique_ptr<CParseCandidate> copy_;
};

// Offers a rule's copy and then its split variants.
inline void AddWithSplitVariants(CVariantCopy& copy, CParseCandidateList& list) {
  if (copy.Offer()) {
    std::as_const(list).AtRef(list.Count() - 1).AddSplitVariants(list);
  } else {
    (*copy).AddSplitVariants(list);
  }
}

inline bool TextIs(const CParseToken& token, std::initializer_list<std::string_view> words) {
  return std::find(words.begin(), words.end(), std::string_view(token.GetText())) != words.end();
}
inline bool IdIs(int id, std::initializer_list<int> ids) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

// A text of one letter.
inline bool IsSingleLetter(const CParseToken& token) {
  return token.GetText().size() == 1 && platform::ascii::IsLetter(token.GetText()[0]);
}
// A box word or unit designator.
inline bool IsBoxOrUnit(const CParseToken& token) { return token.IsPossibleUnitDesignator(); }
inline bool IsAllDigitsToken(const CParseToken& token) { return platform::ascii::IsDigitWord(token.GetText()); }
inline bool IsAllLettersToken(const CParseToken& token) { return platform::ascii::IsLetterWord(token.GetText()); }

inline const CSemanticStringTable* Table() { return GetSemanticStringTable(); }

// What Build makes from the words of the published table, kept by each
// thread for the table it was made from (by its serial number): a table
// published after another gets its own. Made again on every call while no
// table is loaded (no words known). The value stays the thread's until its
// next call.
template <typename T, T (*Build)()>
const T& OfPublishedTable() {
  thread_local std::uint64_t builtFor = 0;
  thread_local bool builtForTable = false;
  thread_local T built;
  const CSemanticStringTable* table = Table();
  if (table == nullptr) {
    built = Build();
    builtForTable = false;
    return built;
  }
  if (!builtForTable || builtFor != table->GetSerial()) {
    built = Build();
    builtFor = table->GetSerial();
    builtForTable = true;
  }
  return built;
}

inline int DirectionalIdOf(const CParseToken& token) {
  const CSemanticStringTable* t = Table();
  return t != nullptr ? t->GetTokenDirectionalId(token) : -1;
}
inline int SuffixIdOf(const CParseToken& token) {
  const CSemanticStringTable* t = Table();
  return t != nullptr ? t->GetTokenSuffixId(token) : -1;
}
inline int UnitIdOf(const CParseToken& token) {
  const CSemanticStringTable* t = Table();
  return t != nullptr ? t->GetTokenUnitDesignatorId(token) : -1;
}
inline int MailstopIdOf(const CParseToken& token) {
  const CSemanticStringTable* t = Table();
  return t != nullptr ? t->GetTokenMailstopId(token) : -1;
}
// The class ids of a text (7 suffix, 8 unit designator, 9 directional).
inline int TextClassId(const std::string& text, int type) {
  const CSemanticStringTable* t = Table();
  if (t == nullptr) return -1;
  switch (type) {
    case 7: return t->GetSuffixId(text);
    case 8: return t->GetUnitDesignatorId(text);
    case 9: return t->GetDirectionalId(text);
    default: return -1;
  }
}
inline std::int32_t MultiWordId(const DataFiles::CNormStringKeyList& keys) {
  const CSemanticStringTable* t = Table();
  return t != nullptr && !keys.IsEmpty() ? t->FindMultiWordId(keys) : -1;
}
inline int LongestPhrase() {
  const CSemanticStringTable* t = Table();
  return t != nullptr ? t->GetMultiWordMap().GetLongest() : 0;
}

// Token lists a thread keeps for the processor's line parses, one per kind
// of parse (none of them runs inside another), so that their storage serves
// line after line. The list comes back as a new list.
enum class ThreadTokenList { FormRules, LastLine, UnitLine };
inline CAvailableTokenList& RenewedThreadTokenList(ThreadTokenList which) {
  thread_local std::array<CAvailableTokenList, 3> lists;
  CAvailableTokenList& list = lists[static_cast<std::size_t>(which)];
  list.Renew();
  return list;
}

// Appends to a token list, making room first.
inline void AppendShared(CAvailableTokenList& list, SharedToken token) {
  // token is a copy: it may come from the list itself, whose slots move
  // when it grows.
  if (list.GetCount() >= list.GetCapacity()) list.Reserve(list.GetCount() + 8);
  list.Append(std::move(token));
}
inline void AppendCopy(CAvailableTokenList& list, const CParseToken& token) { AppendShared(list, ShareToken(token)); }
inline CAvailableTokenList CopyOf(const CAvailableTokenList& tokens) {
  CAvailableTokenList out;
  tokens.CopyAllTo(out);
  return out;
}
inline int LastIndex(const CAvailableTokenList& tokens) { return tokens.GetCount() - 1; }

// A group of one token.
inline CPhoneticTokenGroup GroupOf(const CParseToken& token) {
  CPhoneticTokenGroup group;
  group.AddToken(token);
  return group;
}

}  // namespace AddressMatching::Parsing::rules
