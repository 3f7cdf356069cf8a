#include "parsing/WordSplitting.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "parsing/AvailableTokenList.h"
#include "parsing/SemanticStringTable.h"
#include "parsing/TextUtilities.h"
#include "platform/ascii.h"
#include "common/RememberedWordTable.h"

namespace ascii = platform::ascii;

namespace AddressMatching::Parsing {

namespace {



int ClassId(const CSemanticStringTable& table, std::string_view text, int type) {
  switch (type) {
    case SplitClass::Suffix: return table.GetSuffixId(text);
    case SplitClass::UnitDesignator: return table.GetUnitDesignatorId(text);
    case SplitClass::Directional: return table.GetDirectionalId(text);
    default: return -1;
  }
}

// The word class ClassId looks a text up in (-1 for none).
int ClassBit(int type) {
  switch (type) {
    case SplitClass::Suffix: return WordClass::Suffix;
    case SplitClass::UnitDesignator: return WordClass::Unit;
    case SplitClass::Directional: return WordClass::Directional;
    default: return -1;
  }
}

// Whether a class word may stand at the front (end) of a non-empty text: no
// word of the class starts (ends) with another character than the text's
// first (last).
bool MayStartWithClassWord(const CSemanticStringTable& table, std::string_view text, int type) {
  const int bit = ClassBit(type);
  return bit != -1 && table.MayStartClassWord(bit, text.front());
}

bool MayEndWithClassWord(const CSemanticStringTable& table, std::string_view text, int type) {
  const int bit = ClassBit(type);
  return bit != -1 && table.MayEndClassWord(bit, text.back());
}

// No suffix, unit designator or directional is anywhere near this long, so
// longer parts of a run-together word are not looked up: a word of
// thousands of characters costs linear time instead of quadratic.
constexpr std::size_t kLongestClassWord = 64;

CParseToken LookedUp(const CSemanticStringTable& table, const std::string& text) {
  CParseToken token;
  token.SetText(text);
  table.LookupToken(token, true);
  return token;
}

}  // namespace

namespace {

// Splits of the words a thread split at a class word, per class and table;
// past this many words of a class they are forgotten whole.
constexpr std::size_t kRememberedSplitWords = 4096;

struct RememberedSplit {
  CSplitWord split;
  std::string text;  // the text as the split left it
};

// The splits of one table, per class.
struct RememberedSplits {
  std::uint64_t tableSerial = 0;  // none: serial numbers start at 1
  std::array<CRememberedWordTable<RememberedSplit, kRememberedSplitWords>, 3> byClass;
};

CSplitWord SplitAtClassWordInTable(const CSemanticStringTable& table, std::string& text, int type);

}  // namespace

CSplitWord SplitAtClassWord(const CSemanticStringTable& table, std::string& text, int type) {
  // Words with digits rarely repeat; other tables than the published one may
  // change or go.
  const bool remembered = &table == GetSemanticStringTable() && type >= SplitClass::Suffix &&
                          type <= SplitClass::Directional && !ascii::AnyDigit(text);
  if (!remembered) return SplitAtClassWordInTable(table, text, type);
  // The published table is read-only: a word split before splits the same
  // way again.
  thread_local RememberedSplits splits;
  if (splits.tableSerial != table.GetSerial()) {
    for (auto& known : splits.byClass) known.Clear();
    splits.tableSerial = table.GetSerial();
  }
  auto& known = splits.byClass[static_cast<std::size_t>(type - SplitClass::Suffix)];
  if (const RememberedSplit* found = known.Find(text)) {
    text = found->text;
    return found->split;
  }
  std::string word = text;
  CSplitWord split = SplitAtClassWordInTable(table, text, type);
  known.Add(word, RememberedSplit{split, text});
  return split;
}

namespace {

CSplitWord SplitAtClassWordInTable(const CSemanticStringTable& table, std::string& text, int type) {
  CSplitWord result;
  const std::size_t n = text.size();
  std::size_t back = std::string::npos;
  std::size_t front = 0;
  const std::string_view view(text);
  // Every back part ends as the text does and every front part starts as it
  // does: a class none of whose words ends (starts) so has none to look up.
  const bool backPossible = n > 0 && MayEndWithClassWord(table, view, type);
  const bool frontPossible = n > 0 && MayStartWithClassWord(table, view, type);
  if (!backPossible && !frontPossible) return result;
  // A one-character back part (the last step) is taken only when no front
  // part was found: NMAIN keeps its N at the front, 12N loses its N at the
  // end.
  for (std::size_t k = 0; k < n; ++k) {
    const std::string_view backPart = view.substr(k);
    const bool lastCharacter = n >= 2 && k == n - 1;
    if (backPossible && (!lastCharacter || front == 0) && backPart.size() <= kLongestClassWord &&
        ClassId(table, backPart, type) != -1) {
      back = k;
      break;
    }
    if (!frontPossible || k + 1 > kLongestClassWord) continue;
    if (ClassId(table, view.substr(0, k + 1), type) == -1) continue;
    if (type == SplitClass::UnitDesignator && !LookedUp(table, std::string(backPart)).IsNumberLike(false)) continue;
    front = k + 1;
  }
  if (back != std::string::npos) {
    const std::string word = text.substr(back);
    result.token = LookedUp(table, word);
    result.atFront = false;
    result.length = static_cast<int>(word.size());
    text.erase(back);
    result.remaining = text;
  } else if (front > 0) {
    const std::string word = text.substr(0, front);
    result.token = LookedUp(table, word);
    result.atFront = true;
    result.length = static_cast<int>(word.size());
    text.erase(0, front);
    result.remaining = text;
  }
  return result;
}

}  // namespace

namespace {

CParseToken TakeLeadingClassWordInTable(const CSemanticStringTable& table, std::string& text, int type) {
  if (text.empty() || !MayStartWithClassWord(table, text, type)) return CParseToken();
  std::size_t longest = 0;
  for (std::size_t k = 1; k <= text.size() && k <= kLongestClassWord; ++k) {
    if (ClassId(table, std::string_view(text).substr(0, k), type) != -1) longest = k;
  }
  if (longest == 0) return CParseToken();
  CParseToken token = LookedUp(table, text.substr(0, longest));
  text.erase(0, longest);
  return token;
}

// The class word found at the front of a word and its length (0 for none).
struct RememberedLeadingWord {
  CParseToken token;
  std::size_t length = 0;
};

// The leading class words of the words a thread looked at, per class and
// table; past 4,096 words of a class they are forgotten whole.
struct RememberedLeadingWords {
  std::uint64_t tableSerial = 0;  // none: serial numbers start at 1
  std::array<CRememberedWordTable<RememberedLeadingWord, 4096>, 3> byClass;
};

}  // namespace

CParseToken TakeLeadingClassWord(const CSemanticStringTable& table, std::string& text, int type) {
  // Words with digits rarely repeat; other tables than the published one may
  // change or go.
  const bool remembered = &table == GetSemanticStringTable() && type >= SplitClass::Suffix &&
                          type <= SplitClass::Directional && !ascii::AnyDigit(text);
  if (!remembered) return TakeLeadingClassWordInTable(table, text, type);
  // The published table is read-only: a word looked at before has the same
  // leading class word again.
  thread_local RememberedLeadingWords leading;
  if (leading.tableSerial != table.GetSerial()) {
    for (auto& known : leading.byClass) known.Clear();
    leading.tableSerial = table.GetSerial();
  }
  auto& known = leading.byClass[static_cast<std::size_t>(type - SplitClass::Suffix)];
  if (const RememberedLeadingWord* found = known.Find(text)) {
    text.erase(0, found->length);
    return found->token;
  }
  std::string word = text;
  CParseToken token = TakeLeadingClassWordInTable(table, text, type);
  const std::size_t length = word.size() - text.size();
  known.Add(word, RememberedLeadingWord{token, length});
  return token;
}

std::string TakeDigits(std::string& text, bool fromFront) {
  std::string digits;
  if (fromFront) {
    const auto end = std::find_if_not(text.begin(), text.end(), ascii::IsDigit);
    digits.assign(text.begin(), end);
    text.erase(text.begin(), end);
  } else {
    const auto start = std::find_if_not(text.rbegin(), text.rend(), ascii::IsDigit).base();
    digits.assign(start, text.end());
    text.erase(start, text.end());
  }
  return digits;
}

namespace {

// NextWordSpan with the delimiter test known to the compiler.
template <class Delimiter>
bool NextSpanDelimitedBy(std::string_view text, Delimiter isDelimiter, int& position, int& length,
                         bool splitLettersFromDigits) {
  const std::size_t n = text.size();
  std::size_t at = position < 0 ? 0 : static_cast<std::size_t>(position);
  length = 0;
  while (at < n && ascii::IsSpace(text[at])) ++at;
  if (at >= n) {
    position = -1;
    return false;
  }
  position = static_cast<int>(at);
  if (isDelimiter(text[at])) {
    length = 1;
    return true;
  }
  std::size_t end = at + 1;
  for (char previous = text[at]; end < n; previous = text[end++]) {
    const char c = text[end];
    if (ascii::IsSpace(c) || isDelimiter(c)) break;
    if (splitLettersFromDigits &&
        ((ascii::IsLetter(previous) && ascii::IsDigit(c)) || (ascii::IsDigit(previous) && ascii::IsLetter(c)))) {
      break;
    }
  }
  length = static_cast<int>(end - at);
  return true;
}

WordEnds MakeWordEnds(bool (*isDelimiter)(char)) {
  WordEnds ends{};
  for (int c = 0; c < 256; ++c) {
    const char ch = static_cast<char>(c);
    ends[static_cast<std::size_t>(c)] = ascii::IsSpace(ch) || isDelimiter(ch);
  }
  return ends;
}

}  // namespace

bool NextWordSpan(std::string_view text, bool (*isDelimiter)(char), int& position, int& length,
                  bool splitLettersFromDigits) {
  // The delimiter tests of this file are called directly.
  if (isDelimiter == IsListSeparator) {
    if (!splitLettersFromDigits) return NextListWordSpan(text, position, length);
    return NextSpanDelimitedBy(text, [](char c) { return IsListSeparator(c); }, position, length,
                               splitLettersFromDigits);
  }
  if (isDelimiter == IsPunctuationExceptSlash) {
    static const WordEnds kPunctuationEnds = MakeWordEnds(IsPunctuationExceptSlash);
    if (!splitLettersFromDigits) return NextSpanEndedBy(text, kPunctuationEnds, position, length);
    return NextSpanDelimitedBy(text, [](char c) { return IsPunctuationExceptSlash(c); }, position, length,
                               splitLettersFromDigits);
  }
  if (isDelimiter == nullptr) {
    return NextSpanDelimitedBy(text, [](char) { return false; }, position, length, splitLettersFromDigits);
  }
  return NextSpanDelimitedBy(text, isDelimiter, position, length, splitLettersFromDigits);
}

void StripNonAlphanumerics(std::string& text) {
  text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return !ascii::IsLetter(c) && !ascii::IsDigit(c); }),
             text.end());
}

bool IsPunctuationExceptSlash(char c) { return ascii::IsPunctuation(c) && c != '/'; }

bool HasPunctuation(std::string_view text) { return std::any_of(text.begin(), text.end(), IsPunctuationExceptSlash); }

bool IsListSeparator(char c) { return kListWordEnds[static_cast<unsigned char>(c)] && !ascii::IsSpace(c); }

bool IsVowel(char c) {
  switch (c) {
    case 'A': case 'E': case 'I': case 'O': case 'U': case 'Y':
    case 'a': case 'e': case 'i': case 'o': case 'u': case 'y':
      return true;
    default:
      return false;
  }
}

bool LooksAbbreviated(std::string_view text) {
  if (text.size() > 4) return false;
  if (text.size() <= 2) return true;
  return std::none_of(text.begin() + 1, text.end(), IsVowel);
}

bool IsNumberedRoadTail(const CAvailableTokenList* tokens, int position) {
  if (tokens == nullptr) return false;
  const int start = std::min(position, tokens->GetCount() - 1);
  bool numberSeen = false;
  bool suffixSeen = false;
  auto effectiveId = [](const CParseToken& t) { return t.GetEffectiveId(); };
  for (int i = start; i >= 0; --i) {
    const CParseToken& token = tokens->GetAt(i);
    const bool maySuffix = token.HasClassBit(WordClass::MayBeSuffix);
    if (maySuffix) {
      suffixSeen = true;
    } else if (token.IsNumberLike(false) && !numberSeen && !suffixSeen) {
      numberSeen = true;
    } else {
      return false;
    }
    const int id = effectiveId(token);
    if (id == 665 || id == 718) return true;
    if (!maySuffix || !(id == 224 || id == 1047 || id == 1335 || id == 1455 || id == 1605 || id == 2166 ||
                        id == 2173)) {
      continue;
    }
    // The final check of the token before it.
    const int p = i - 1;
    if (p < 0) return false;
    const CParseToken& before = tokens->GetAt(p);
    if (effectiveId(before) == 718) return true;
    if (p == 1) {
      if (before.HasClassBit(WordClass::MayBeDirectional)) return true;
      if (before.IsShortOrNumbered()) {
        return !(tokens->GetAt(0).IsShortOrNumbered() && IsOrdinalNumber(platform::CString(before.GetInputText())));
      }
      return false;
    }
    if (p == 0) return before.IsShortOrNumbered();
    return false;
  }
  return false;
}

bool DequeContains(const std::deque<int>& values, int value) {
  return std::find(values.begin(), values.end(), value) != values.end();
}

CLastLineComponent MakeLastLineComponent(int lineIndex) { return CLastLineComponent{20, std::string(), lineIndex}; }

void CollectLastLineComponents(int lineIndex, const std::vector<CLastLineComponent>& components,
                               std::vector<CLastLineComponent>& out) {
  for (const CLastLineComponent& c : components) {
    if (c.line == lineIndex) out.push_back(c);
  }
}

}  // namespace AddressMatching::Parsing
