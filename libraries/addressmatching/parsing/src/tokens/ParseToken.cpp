#include "parsing/ParseToken.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "parsing/LookupLists.h"
#include "parsing/SemanticStringTable.h"
#include "parsing/TextUtilities.h"
#include "parsing/WordIds.h"
#include "parsing/WordSplitting.h"
#include "platform/ascii.h"
#include "platform/text.h"

namespace ascii = platform::ascii;

namespace AddressMatching::Parsing {

namespace {

// Inlined, each word's length is known where the list is written, so most
// words are ruled out by the length alone.
[[gnu::always_inline]] inline bool OneOf(std::string_view text, std::initializer_list<std::string_view> words) {
  for (const std::string_view word : words) {
    if (text.size() == word.size() && text == word) return true;
  }
  return false;
}

bool IdOneOf(int id, std::initializer_list<int> ids) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

// At least four characters: the word followed by digits only.
bool WordWithDigits(std::string_view text, std::string_view word) {
  return text.size() > word.size() && text.substr(0, word.size()) == word && ascii::IsDigitWord(text.substr(word.size()));
}

// The storage cells of the thread's dropped shared tokens (each a token and
// its count), at most kKeptTokenCells of them, one list per cell type. A cell
// dropped by another thread joins the dropping thread's cells. Under the
// address sanitizer every token has storage of its own, so that a token used
// after its last holder let it go is caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kTokenCellsKept = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kTokenCellsKept = false;
#else
constexpr bool kTokenCellsKept = true;
#endif
#else
constexpr bool kTokenCellsKept = true;
#endif
constexpr std::size_t kKeptTokenCells = 256;

// Set once the thread's cells of type T are gone (at its exit): cells
// dropped later are freed at once.
template <class T>
thread_local bool tokenCellsGone = false;

template <class T>
struct TokenCells {
  std::vector<void*> free;
  TokenCells() { free.reserve(kKeptTokenCells); }
  TokenCells(const TokenCells&) = delete;
  TokenCells& operator=(const TokenCells&) = delete;
  ~TokenCells() {
    tokenCellsGone<T> = true;
    for (void* cell : free) ::operator delete(cell);
  }
};

template <class T>
std::vector<void*>* ThreadTokenCells() {
  if (!kTokenCellsKept || tokenCellsGone<T>) return nullptr;
  thread_local TokenCells<T> cells;
  return &cells.free;
}

template <class T>
struct TokenCellAllocator {
  using value_type = T;
  TokenCellAllocator() = default;
  template <class U>
  TokenCellAllocator(const TokenCellAllocator<U>&) {}  // NOLINT: converts as every allocator does

  T* allocate(std::size_t n) {
    std::vector<void*>* free = n == 1 ? ThreadTokenCells<T>() : nullptr;
    if (free != nullptr && !free->empty()) {
      void* cell = free->back();
      free->pop_back();
      return static_cast<T*>(cell);
    }
    return static_cast<T*>(::operator new(n * sizeof(T)));
  }
  void deallocate(T* p, std::size_t n) {
    std::vector<void*>* free = n == 1 ? ThreadTokenCells<T>() : nullptr;
    if (free != nullptr && free->size() < kKeptTokenCells) {
      free->push_back(p);
      return;
    }
    ::operator delete(p);
  }
  template <class U>
  bool operator==(const TokenCellAllocator<U>&) const {
    return true;
  }
};

}  // namespace

SharedToken NewSharedToken(CParseToken token) {
  return std::allocate_shared<const CParseToken>(TokenCellAllocator<CParseToken>(), std::move(token));
}

SharedToken NewSharedToken(const std::string& text) {
  return std::allocate_shared<const CParseToken>(TokenCellAllocator<CParseToken>(), text);
}

SharedToken ShareToken(const CParseToken& token) {
  if (SharedToken held = token.weak_from_this().lock()) return held;
  return NewSharedToken(token);
}

SharedToken ShareToken(CParseToken&& token) {
  if (SharedToken held = token.weak_from_this().lock()) return held;
  return NewSharedToken(std::move(token));
}

// SetText wipes all looked-up values, so it has to run before the lookup. Without a table the
// token keeps its text, with semantic id -1 and no class bits.
CParseToken::CParseToken(const std::string& text) {
  SetText(text);
  if (CSemanticStringTable* table = GetSemanticStringTable()) table->LookupToken(*this, true);
}

void CParseToken::Reset() {
  text_.clear();
  inputText_.clear();
  inputIsText_ = true;
  ResetValues();
}

// Leaves both texts alone and forgets what was derived from them. Any code that changes text_ has
// to come through here, or the cached digit and letter flags would describe the old word.
void CParseToken::ResetValues() {
  lookedUp_ = false;
  severalForms_ = false;
  // -1 means not yet tested; 0 and 1 are the stored answers.
  hasDigit_ = -1;
  hasLetter_ = -1;
  semanticId_ = -1;
  key_ = DataFiles::CNormStringKey();
  info_.Reset();
  classBits_ = 0;
  assignedSuffixId_ = -1;
}

// When the text is already normalised, only text_ is stored and inputIsText_ records that the
// entered form is the same. Otherwise both are kept: "St." gives the input "St." and the text
// "ST". An empty text counts as normalised.
void CParseToken::SetText(const std::string& text) {
  ResetValues();
  // Normalised: no period and no lower-case letter.
  const bool normalised = std::none_of(text.begin(), text.end(), [](char c) { return c == '.' || ascii::IsLower(c); });
  if (normalised) {
    // text may be one of this token's own texts.
    if (&text != &text_) text_ = text;
    inputText_.clear();
    inputIsText_ = true;
    return;
  }
  if (&text != &inputText_) inputText_ = text;
  inputIsText_ = false;
  // Dropping periods can only shorten the text, so the input's length is enough room, and the
  // surplus is cut off after the loop. "P.O." starts with 4 places and keeps 2.
  text_.resize(inputText_.size());
  std::size_t kept = 0;
  for (const char c : inputText_) {
    if (c != '.') text_[kept++] = platform::ToUpperAscii(c);
  }
  text_.resize(kept);
}

// Only the input side is raised to upper case, so word must already be in upper case. Periods
// count: the input "P.O." is not equal to "PO".
bool CParseToken::InputTextIs(std::string_view word) const {
  const std::string& input = GetInputText();
  if (input.size() != word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (platform::ToUpperAscii(input[i]) != word[i]) return false;
  }
  return true;
}

// The class bits, the assigned suffix id and the cached character flags take no part, so equal
// tokens may still differ in those.
bool CParseToken::IsEqual(const CParseToken& other) const {
  return semanticId_ == other.semanticId_ && lookedUp_ == other.lookedUp_ && severalForms_ == other.severalForms_ &&
         info_ == other.info_ && key_ == other.key_ && text_ == other.text_ &&
         // Equal normalised texts: the inputs differ when only one of them differs from it.
         inputIsText_ == other.inputIsText_ && (inputIsText_ || inputText_ == other.inputText_);
}

// With no stored answer the text is scanned on each call and nothing is saved; only
// FillCharacterTests stores the flags.
bool CParseToken::ContainsDigit() const { return hasDigit_ >= 0 ? hasDigit_ != 0 : ascii::AnyDigit(text_); }

bool CParseToken::ContainsLetter() const { return hasLetter_ >= 0 ? hasLetter_ != 0 : ascii::AnyLetter(text_); }

// Has to be called again after SetText, which puts both flags back to -1.
void CParseToken::FillCharacterTests() {
  hasDigit_ = ascii::AnyDigit(text_) ? 1 : 0;
  hasLetter_ = ascii::AnyLetter(text_) ? 1 : 0;
}

// The letter test reads the entered text, so a word typed with periods, such as "A.B.C", fails
// even though its normalised form has three letters.
bool CParseToken::IsUnknownThreeLetterWord() const {
  return ascii::IsLetterWord(GetInputText()) && text_.size() == 3 && semanticId_ == -1;
}

bool CParseToken::IsBoxText() const { return OneOf(text_, {"BOX"}); }

bool CParseToken::IsBoxWithDigits() const { return WordWithDigits(text_, "BOX"); }

bool CParseToken::IsBoxWord() const { return OneOf(text_, {"#", "BOX", "B0X", "BX"}) || semanticId_ == 375; }

// Repeats the spellings and the id of IsBoxWord and adds UP and a class bit. A spelling added
// there must be added here too if every box word is to remain a possible unit designator.
bool CParseToken::IsPossibleUnitDesignator() const {
  return HasClassBit(WordClass::MayBeUnit) || OneOf(text_, {"#", "BOX", "B0X", "BX", "UP"}) || semanticId_ == 375;
}

bool CParseToken::IsLotWithDigits() const { return WordWithDigits(text_, "LOT"); }

bool CParseToken::IsPmbWithDigits() const { return WordWithDigits(text_, "PMB"); }

// "#12" and "#A" pass; "#", "#AB" and "#1A" do not.
bool CParseToken::IsPoundNumber() const {
  if (text_.size() < 2 || text_[0] != '#') return false;
  const std::string_view rest = std::string_view(text_).substr(1);
  return ascii::IsDigitWord(rest) || (text_.size() == 2 && ascii::IsLetter(text_[1]));
}

bool CParseToken::IsLetterWithDigits() const {
  return text_.size() >= 2 && ascii::IsLetter(text_[0]) && ascii::IsDigitWord(std::string_view(text_).substr(1));
}

bool CParseToken::IsNameFillerWord() const {
  return HasClassBit(WordClass::NameFiller) || OneOf(text_, {"OF", "THE", "LLC", ","});
}

bool CParseToken::IsCommonFraction() const { return OneOf(text_, {"1/2", "1/4", "3/4"}); }

bool CParseToken::IsHighwayAbbreviation() const { return OneOf(text_, {"HWY", "HIGHWAY"}); }

// The highway tests are nested: IsHighwayWord includes this one, and this one includes
// IsHighwayAbbreviation, so a spelling added to an inner test widens the outer ones.
bool CParseToken::IsHighwayName() const {
  return IsHighwayAbbreviation() || HasClassBit(WordClass::MayBeState) ||
         OneOf(text_, {"ROUTE", "RTE", "RT", "INTERSTATE", "I", "COUNTRY", "COUNTY", "CNTY", "STATE"});
}

bool CParseToken::IsHighwayWord() const {
  return IsHighwayName() || HasClassBit(WordClass::Route) || HasClassBit(WordClass::BoxRoute);
}

bool CParseToken::IsRouteWord() const {
  return HasClassBit(WordClass::RuralRoute) || HasClassBit(WordClass::Route) || HasClassBit(WordClass::BoxRoute) ||
         OneOf(text_, {"RD"});
}

bool CParseToken::IsRuralWord() const { return HasClassBit(WordClass::RuralRoute) || OneOf(text_, {"RD"}); }

bool CParseToken::IsRoadWord() const { return OneOf(text_, {"RD", "ROAD"}); }

bool CParseToken::IsUrbanizationWord() const { return HasClassBit(WordClass::Urbanization) || OneOf(text_, {"STA"}); }

bool CParseToken::IsMilitaryWord() const {
  return semanticId_ == WordId::Unit || OneOf(text_, {"CMR", "CPR", "PSC", "UMR", "UPR", "OMC", "OPC"});
}

bool CParseToken::IsMailstopWord() const { return semanticId_ == WordId::Pmb || OneOf(text_, {"MSC", "MAILSTOP"}); }

bool CParseToken::IsPlainUnitDesignator() const {
  return HasClassBit(WordClass::Unit) && !IsUnitDesignatorException(semanticId_);
}

bool CParseToken::IsUnitDesignatorOrPound() const { return HasClassBit(WordClass::Unit) || OneOf(text_, {"#"}); }

bool CParseToken::IsListedNonAlias() const { return !IsAlias() && IsListedSemanticId(semanticId_); }

bool CParseToken::IsNumberOrOrdinal() const {
  return HasClassBit(WordClass::Number) || HasClassBit(WordClass::Ordinal);
}

bool CParseToken::IsOrdinalText() const { return IsOrdinalNumber(platform::CString(text_)); }

bool CParseToken::IsNumberWord() const { return OneOf(text_, {"NO", "NUM", "NUMBER"}); }

bool CParseToken::IsNumberWordPR() const { return OneOf(text_, {"#", "NUM", "NO", "CASA"}); }

bool CParseToken::IsGroundWord() const { return OneOf(text_, {"GROUND", "GRND", "GND"}); }

bool CParseToken::IsSingleLetterDirection() const { return OneOf(text_, {"E", "N", "S", "W"}); }

bool CParseToken::IsDiagonalDirection() const { return OneOf(text_, {"NE", "NW", "SE", "SW"}); }

// Reads the entered text, so "12345." fails because of its period. Numbers of three or four digits
// pass both this test and IsAddOnLikeDigits.
bool CParseToken::IsZipLikeDigits() const {
  const std::string& input = GetInputText();
  return input.size() >= 3 && input.size() <= 5 && ascii::IsDigitWord(input);
}

bool CParseToken::IsAddOnLikeDigits() const {
  const std::string& input = GetInputText();
  return !input.empty() && input.size() <= 4 && ascii::IsDigitWord(input);
}

bool CParseToken::HasNoLetterOrDigit() const { return text_.empty() || (!ContainsDigit() && !ContainsLetter()); }

// A lone period normalises to an empty text and so counts as ignorable. The pound sign is kept out
// because it stands for a box or unit in other tests here.
bool CParseToken::IsIgnorablePunctuation() const {
  return text_.empty() || (text_.size() == 1 && ascii::IsPunctuation(text_[0]) && text_[0] != '#' && text_[0] != '&');
}

bool CParseToken::IsShortOrNumbered() const { return text_.size() <= 2 || ContainsDigit(); }

// Up to two characters, or any length with a digit, is enough: "AB" and "12B" pass, "--" does not.
// Three letters without a digit pass only on request, and not when the table knows the word as a
// unit designator.
bool CParseToken::IsNumberLike(bool allowThreeLetters) const {
  if (!ContainsDigit() && !ContainsLetter()) return false;
  if (text_.size() <= 2 || ContainsDigit()) return true;
  return allowThreeLetters && text_.size() == 3 && !(semanticId_ != -1 && HasClassBit(WordClass::Unit));
}

// Accepts digits joined to one or two letters at one end, with hyphens ignored: "12-AB" leaves
// "AB" and passes, while "12ABC" leaves three letters and fails.
bool CParseToken::IsNumberWithShortAlpha() const {
  if (!ContainsDigit() || !ContainsLetter()) return false;
  std::string work = text_;
  const bool startsWithDigit = ascii::IsDigit(work[0]);
  if (TakeDigits(work, startsWithDigit).empty()) return false;
  work.erase(std::remove(work.begin(), work.end(), '-'), work.end());
  if (work.empty() || work.size() > 2 || !ascii::IsLetterWord(work)) return false;
  if (startsWithDigit) return true;
  // These prefixes are refused only in front of the number, so "RM12" fails while "12RM" has
  // already passed.
  return !OneOf(work, {"NO", "SP", "PH", "RM"});
}

// The input text in capitals: the normalised text where the input is it,
// else a capitals copy kept in work. A part of it is the part of the input
// in capitals, as the lists take their words.
std::string_view CParseToken::InputInCapitals(std::string& work) const {
  if (inputIsText_) return text_;
  work = platform::ToUpperAscii(inputText_);
  return work;
}

bool CParseToken::FindSuffixInList(const CSimpleLookupList& list, int& position) const {
  position = -1;
  std::string work;
  const std::string_view input = InputInCapitals(work);
  const int length = static_cast<int>(input.size());
  const int lowest = std::max(length - list.GetLongest(), 3);
  for (int start = length - 1; start >= lowest; --start) {
    if (list.ContainsCapitals(input.substr(static_cast<std::size_t>(start)))) position = start;
  }
  return position != -1;
}

bool CParseToken::FindPrefixInList(const CSimpleLookupList& list, int& length) const {
  length = 0;
  std::string work;
  const std::string_view input = InputInCapitals(work);
  const int limit = std::min(list.GetLongest(), static_cast<int>(input.size()) - 3);
  for (int n = 1; n <= limit; ++n) {
    if (list.ContainsCapitals(input.substr(0, static_cast<std::size_t>(n)))) {
      length = n;
      return true;
    }
  }
  return false;
}

// Keys decide only when both tokens have one, so different spellings with the same key id are
// equal. If either key is empty, the normalised texts are compared.
bool TokenKeysEqual(const CParseToken& a, const CParseToken& b) {
  if (!a.GetKey().IsEmpty() && !b.GetKey().IsEmpty()) return a.GetKey().GetId() == b.GetKey().GetId();
  return a.GetText() == b.GetText();
}

bool IsUnitDesignatorException(int semanticId) {
  return IdOneOf(semanticId, {253, 1190, 1590, 1609, 1847, 1935, 2099, 2242, 2485});
}

bool IsListedSemanticId(int semanticId) { return IdOneOf(semanticId, {224, 387, 514, 722, 1335, 1531, 2166, 2173}); }

}  // namespace AddressMatching::Parsing
