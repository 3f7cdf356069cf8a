#pragma once
// Cutting class words (street suffixes, unit designators, directionals) off
// run-together words (MAINST, NMAIN, APT5), taking digits off words, finding
// the next word of a line, and small character and token tests.

#include <array>
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "parsing/ParseToken.h"
#include "platform/ascii.h"

namespace AddressMatching::Parsing {

class CAvailableTokenList;
class CSemanticStringTable;

// Class types of the splitting functions.
namespace SplitClass {
constexpr int Suffix = 7;
constexpr int UnitDesignator = 8;
constexpr int Directional = 9;
}  // namespace SplitClass

struct CSplitWord {
  CParseToken token;        // the class word cut off; empty when none was
  std::string remaining;    // what is left of the text
  bool atFront = false;     // the class word stood at the front
  int length = 0;           // the class word's length
};

// One part of an address block's last line: kind (a delimited-record field
// id; 20 is the whole last line), its text and the line it came from (-1:
// none).
struct CLastLineComponent {
  int kind = 0;
  std::string text;
  int line = -1;

  bool operator==(const CLastLineComponent&) const = default;
};

// Cuts the longest class word off the end of the text, else the longest one
// off its front; the text loses it.
CSplitWord SplitAtClassWord(const CSemanticStringTable& table, std::string& text, int type);
// The longest front part of the text that is a class word; the text loses it.
CParseToken TakeLeadingClassWord(const CSemanticStringTable& table, std::string& text, int type);
// The run of digits at the front (or the end) of the text, which loses it.
std::string TakeDigits(std::string& text, bool fromFront);
// The next word from position: false (position -1, length 0) at the end.
bool NextWordSpan(std::string_view text, bool (*isDelimiter)(char), int& position, int& length,
                  bool splitLettersFromDigits);

// For each character, whether it ends a word: a blank or a delimiter.
using WordEnds = std::array<bool, 256>;

// NextWordSpan without the letter/digit split, for delimiters given by a
// table (one look-up a character); a delimiter is a word of its own.
inline bool NextSpanEndedBy(std::string_view text, const WordEnds& ends, int& position, int& length) {
  const std::size_t n = text.size();
  std::size_t at = position < 0 ? 0 : static_cast<std::size_t>(position);
  length = 0;
  while (at < n && platform::ascii::IsSpace(text[at])) ++at;
  if (at >= n) {
    position = -1;
    return false;
  }
  position = static_cast<int>(at);
  std::size_t end = at + 1;
  if (!ends[static_cast<unsigned char>(text[at])]) {
    while (end < n && !ends[static_cast<unsigned char>(text[end])]) ++end;
  }
  length = static_cast<int>(end - at);
  return true;
}

// The word ends of a line: a blank or a list separator ("#", "," and ";",
// as IsListSeparator).
inline constexpr WordEnds kListWordEnds = [] {
  WordEnds ends{};
  for (int c = 0; c < 256; ++c) {
    const char ch = static_cast<char>(c);
    ends[static_cast<std::size_t>(c)] = platform::ascii::IsSpace(ch) || ch == '#' || ch == ',' || ch == ';';
  }
  return ends;
}();

// NextWordSpan(text, IsListSeparator, position, length, false), inline for
// the loop over a line's words.
inline bool NextListWordSpan(std::string_view text, int& position, int& length) {
  return NextSpanEndedBy(text, kListWordEnds, position, length);
}

// Keeps letters and digits only.
void StripNonAlphanumerics(std::string& text);
// A punctuation character other than "/".
bool HasPunctuation(std::string_view text);
bool IsPunctuationExceptSlash(char c);
// "#", "," and ";".
bool IsListSeparator(char c);
// A, E, I, O, U or Y in either case.
bool IsVowel(char c);
// At most 4 characters, and at most 2 or no vowel after the first.
bool LooksAbbreviated(std::string_view text);
// Whether the tokens up to position end like a numbered road (COUNTY ROAD 5,
// N HIGHWAY 12).
bool IsNumberedRoadTail(const CAvailableTokenList* tokens, int position);
bool DequeContains(const std::deque<int>& values, int value);
CLastLineComponent MakeLastLineComponent(int lineIndex);
// Appends to out the components of that line, in order.
void CollectLastLineComponents(int lineIndex, const std::vector<CLastLineComponent>& components,
                               std::vector<CLastLineComponent>& out);

}  // namespace AddressMatching::Parsing
