#pragma once
// One word of an address line as the parser sees it: the word as supplied,
// its normalised form (capitals, periods removed), what the semantic string
// table knows of it (key, semantic entry, word-class bits) and two cached
// character tests; plus the many small questions the parse rules ask of a
// word.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "datafiles/NormStringKey.h"

namespace AddressMatching::DataFiles {

// Names the semantic entry of a word: one 16-bit index, 0xFFFF for none.
class CSemanticInfoKey {
 public:
  static constexpr std::uint16_t None = 0xFFFF;

  CSemanticInfoKey() = default;
  explicit CSemanticInfoKey(std::uint16_t index) : index_(index) {}
  CSemanticInfoKey(const CSemanticInfoKey&) = default;
  CSemanticInfoKey& operator=(const CSemanticInfoKey&) = default;

  std::uint16_t GetIndex() const { return index_; }
  // -1 for none, else the index.
  int GetSemanticIndex() const { return index_ == None ? -1 : index_; }
  bool IsNone() const { return index_ == None; }
  // A value outside 0..0xFFFE means none.
  void SetSemanticIndex(int index) {
    index_ = index < 0 || index >= None ? None : static_cast<std::uint16_t>(index);
  }
  void Reset() { index_ = None; }

  bool operator==(const CSemanticInfoKey& other) const { return index_ == other.index_; }

 private:
  std::uint16_t index_ = None;
};

}  // namespace AddressMatching::DataFiles

namespace AddressMatching::Parsing {

class CSimpleLookupList;

// Word-class bits of the semantic entries, by bit number.
namespace WordClass {
constexpr int RuralRoute = 0;      // RR, RURAL ROUTE
constexpr int Route = 1;           // further route-type words (HC, STAR ROUTE)
constexpr int BoxRoute = 2;        // further route-type words that take a box number (BOX, PO, DRAWER)
constexpr int GeneralDelivery = 4;
constexpr int MayBeState = 5;
constexpr int Urbanization = 6;
constexpr int MayBeSuffix = 7;
constexpr int MayBeUnit = 8;
constexpr int MayBeDirectional = 9;
constexpr int Class10 = 10;
constexpr int NameFiller = 11;
constexpr int Class13 = 13;  // a state
constexpr int Suffix = 14;
constexpr int Unit = 15;
constexpr int Directional = 16;
constexpr int Number = 20;
constexpr int Alias = 21;
constexpr int Ordinal = 22;
}  // namespace WordClass

// The largest semantic index that is also a semantic id.
constexpr int kLargestSemanticId = 2582;

// Tokens are shared, never copied, once a line's token list, a token group
// or the remembered words hold them: a group made of a list's range, a copy
// of a group or reading and a variant a rule derives all hold the same
// tokens, each through a shared, read-only handle (SharedToken). A token
// lives as long as any group, list or table holds it, so a group stays whole
// after the line, the parse or the parser it came from is gone. A token list
// made a view of a group (CAvailableTokenList::AssignViewOf) holds none: it
// reads the group's own handles, and only while the group stays as it is. A
// token is changed only before it is first shared: whatever changes a word
// makes a new token.
class CParseToken : public std::enable_shared_from_this<CParseToken> {
 public:
  CParseToken() = default;
  // SetText, then a lookup in the process-wide semantic string table
  // (preferring the normalised text). Without a loaded table the token stays
  // unclassified.
  explicit CParseToken(const std::string& text);
  CParseToken(const CParseToken&) = default;
  CParseToken& operator=(const CParseToken&) = default;
  CParseToken(CParseToken&&) = default;
  CParseToken& operator=(CParseToken&&) = default;

  // Every field back to its initial value, texts emptied.
  void Reset();
  // Resets everything but the texts, then keeps text as the input text and
  // its capitals without periods as the normalised text.
  void SetText(const std::string& text);

  // Same semantic id, lookup flags, info, key and both texts.
  bool IsEqual(const CParseToken& other) const;

  // Fields.
  const std::string& GetText() const { return text_; }
  const std::string& GetInputText() const { return inputIsText_ ? text_ : inputText_; }
  // The input text is word, letter case aside (word in capitals).
  bool InputTextIs(std::string_view word) const;
  bool IsLookedUp() const { return lookedUp_; }
  void SetLookedUp(bool value) { lookedUp_ = value; }
  bool HasSeveralForms() const { return severalForms_; }
  void SetSeveralForms(bool value) { severalForms_ = value; }
  int GetSemanticId() const { return semanticId_; }
  void SetSemanticId(int id) { semanticId_ = id; }
  const DataFiles::CNormStringKey& GetKey() const { return key_; }
  void SetKey(const DataFiles::CNormStringKey& key) { key_ = key; }
  const DataFiles::CSemanticInfoKey& GetInfo() const { return info_; }
  void SetInfo(const DataFiles::CSemanticInfoKey& info) { info_ = info; }
  std::uint32_t GetClassBits() const { return classBits_; }
  void SetClassBits(std::uint32_t bits) { classBits_ = bits; }
  int GetAssignedSuffixId() const { return assignedSuffixId_; }
  void SetAssignedSuffixId(int id) { assignedSuffixId_ = id; }
  bool HasClassBit(int bit) const { return bit >= 0 && bit < 32 && (classBits_ & (1u << bit)) != 0; }
  bool IsAlias() const { return HasClassBit(WordClass::Alias); }
  // The semantic id unless the word is an alias entry (-1 then).
  int GetEffectiveId() const { return IsAlias() ? -1 : semanticId_; }

  // The character tests, from the cache when it was filled.
  bool ContainsDigit() const;
  bool ContainsLetter() const;
  // Fills both caches.
  void FillCharacterTests();
  int GetCachedHasDigit() const { return hasDigit_; }
  int GetCachedHasLetter() const { return hasLetter_; }

  // Word predicates.
  bool IsUnknownThreeLetterWord() const;
  bool IsBoxText() const;
  bool IsBoxWithDigits() const;
  bool IsBoxWord() const;
  bool IsPossibleUnitDesignator() const;
  bool IsBoxOrUpWord() const { return IsPossibleUnitDesignator(); }
  bool IsLotWithDigits() const;
  bool IsPmbWithDigits() const;
  bool IsPoundNumber() const;
  bool IsLetterWithDigits() const;
  bool IsNameFillerWord() const;
  bool IsCommonFraction() const;
  bool IsHighwayAbbreviation() const;
  bool IsHighwayWord() const;
  bool IsHighwayName() const;
  bool IsRouteWord() const;
  bool IsRuralWord() const;
  bool IsRoadWord() const;
  bool IsUrbanizationWord() const;
  bool IsMilitaryWord() const;
  bool IsMailstopWord() const;
  bool IsPlainUnitDesignator() const;
  bool IsUnitDesignatorOrPound() const;
  bool IsListedNonAlias() const;
  bool IsSemanticId799() const { return semanticId_ == 799; }
  bool IsNumberOrOrdinal() const;
  bool IsOrdinalText() const;
  bool IsNumberWord() const;
  bool IsNumberWordPR() const;
  bool IsBlqWord() const { return text_ == "BLQ"; }
  bool IsUpWord() const { return text_ == "UP"; }
  bool IsGroundWord() const;
  bool IsSingleLetterDirection() const;
  bool IsDiagonalDirection() const;
  bool IsZipLikeDigits() const;
  bool IsAddOnLikeDigits() const;
  bool HasNoLetterOrDigit() const;
  bool IsIgnorablePunctuation() const;
  bool IsShortOrNumbered() const;
  bool IsNumberLike(bool allowThreeLetters) const;
  bool IsNumberWithShortAlpha() const;
  bool HasSemanticFlag2() const { return HasClassBit(2); }
  bool HasSemanticFlag4() const { return HasClassBit(4); }
  bool HasSemanticFlag5() const { return HasClassBit(5); }
  bool HasSemanticFlag7() const { return HasClassBit(7); }
  bool HasSemanticFlag9() const { return HasClassBit(9); }
  bool HasSemanticFlag10() const { return HasClassBit(10); }
  bool HasSemanticFlag15() const { return HasClassBit(15); }

  // A glued word against a word list. FindSuffixInList: the longest ending
  // of the input text in the list that leaves at least 3 characters in front
  // (position: where it starts; -1 when none). FindPrefixInList: the shortest
  // beginning in the list that leaves at least 3 characters behind (length;
  // 0 when none).
  bool FindSuffixInList(const CSimpleLookupList& list, int& position) const;
  bool FindPrefixInList(const CSimpleLookupList& list, int& length) const;

 private:
  // Every field but the texts back to its initial value.
  void ResetValues();
  std::string_view InputInCapitals(std::string& work) const;

  std::string text_;
  // The word as supplied, kept only when it differs from the normalised text
  // (lower case or periods): most words arrive normalised, and a token is
  // copied many times.
  std::string inputText_;
  bool inputIsText_ = true;
  bool lookedUp_ = false;
  bool severalForms_ = false;
  int hasDigit_ = -1;
  int hasLetter_ = -1;
  int semanticId_ = -1;
  DataFiles::CNormStringKey key_;
  DataFiles::CSemanticInfoKey info_;
  std::uint32_t classBits_ = 0;
  int assignedSuffixId_ = -1;
};

// A token as lists and groups hold it: shared and read-only.
using SharedToken = std::shared_ptr<const CParseToken>;
// A new shared token. Its storage comes from the cells of the thread's
// tokens dropped before, so the words of an address cost no allocation once
// the thread has parsed a few.
SharedToken NewSharedToken(CParseToken token);
// A new shared token of the text, classified as CParseToken(text) is, made
// in its cell.
SharedToken NewSharedToken(const std::string& text);
// The token itself when a shared handle holds it already, else a new shared
// copy of it.
SharedToken ShareToken(const CParseToken& token);
SharedToken ShareToken(CParseToken&& token);

// A test of one token, as the token lists and groups take it; an empty
// predicate means none.
using TokenPredicate = std::function<bool(const CParseToken&)>;

// Both tokens with a usable key (an id or a form): equal key ids; otherwise
// equal normalised texts.
bool TokenKeysEqual(const CParseToken& a, const CParseToken& b);
// The unit designators that stand without a number.
bool IsUnitDesignatorException(int semanticId);
// The road words of the street rules.
bool IsListedSemanticId(int semanticId);

}  // namespace AddressMatching::Parsing
