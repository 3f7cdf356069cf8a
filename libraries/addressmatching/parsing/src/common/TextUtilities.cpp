/*
 * Works on single words and short pieces of address text: recognises and builds ordinals, splits
 * and merges words, trims, and looks up state codes. The functions keep no state between calls, so
 * they can be used in any order. Those that return a CString give an empty one when there is no
 * result, while the splitting, merging and in-place trimming functions change the caller's object.
 */
#include "parsing/TextUtilities.h"

#include <cstring>

#include "generalcode/LoadTimeConstants.h"
#include "platform/ascii.h"

namespace ascii = platform::ascii;

namespace AddressMatching::Parsing {

using platform::CString;

namespace {


bool IsSuffixText(std::string_view s) { return s == "TH" || s == "ST" || s == "ND" || s == "RD"; }

}  // namespace

// The last digit picks the suffix unless the tens digit is 1: 22 gives 22ND, but 112 stays 112TH.
// A single digit counts as having tens digit 0, so 1 gives 1ST.
CString MakeOrdinal(const CString& text) {
  const std::string& s = text.str();
  if (s.empty() || !ascii::AllDigits(s)) return CString();
  const char last = s.back();
  const char tens = s.size() >= 2 ? s[s.size() - 2] : '0';
  const char* suffix = "TH";
  if (tens != '1') {
    if (last == '1') suffix = "ST";
    if (last == '2') suffix = "ND";
    if (last == '3') suffix = "RD";
  }
  return CString(s + suffix);
}

bool IsOrdinalNumber(const CString& text) {
  const std::string_view s = text.str();
  // The size test requires a digit before the suffix and keeps size() - 2 from wrapping on shorter
  // text.
  return s.size() > 2 && ascii::AllDigits(s.substr(0, s.size() - 2)) && IsSuffixText(s.substr(s.size() - 2));
}

bool IsOrdinalSuffix(const CString& text) { return IsSuffixText(text.str()); }

bool IsNumericWord(const CString& text) { return !text.IsEmpty() && ascii::AllDigits(text.str()); }

std::string ToUpperCopy(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    // Only a to z change, whatever the locale; other bytes pass through.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

const char* FindLineSeparator(const char* text) {
  if (text == nullptr) return nullptr;
  // Pairs come before their single characters, since a search for "\n" would also succeed inside
  // "\r\n". The result is the separator literal itself, not a position in the text.
  for (const char* separator : {"\r\n", "\n\r", "\n", "\r", "\t"}) {
    if (std::strstr(text, separator) != nullptr) return separator;
  }
  return nullptr;
}

// Appends to words without clearing what it already holds.
void SplitOnWhiteSpace(const CString& text, std::vector<CString>& words) {
  const std::string& s = text.str();
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && ascii::IsSpace(s[i])) ++i;
    const std::size_t start = i;
    while (i < s.size() && !ascii::IsSpace(s[i])) ++i;
    // After trailing white space start equals i, so no empty word is added.
    if (i > start) words.emplace_back(s.substr(start, i - start));
  }
}

void MergeSingleLetterWords(std::vector<CString>& words) {
  std::vector<CString> merged;
  merged.reserve(words.size());
  bool inRun = false;
  for (const CString& word : words) {
    const bool single = word.GetLength() == 1;
    if (single && inRun) {
      // inRun is set only after a push, so back() exists here. U, S, HWY becomes US, HWY.
      merged.back() += word;
    } else {
      merged.push_back(word);
    }
    inRun = single;
  }
  words.swap(merged);
}

void TrimLeft(std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && ascii::IsSpace(text[i])) ++i;
  text.erase(0, i);
}

void TrimRight(std::string& text) {
  std::size_t e = text.size();
  while (e > 0 && ascii::IsSpace(text[e - 1])) --e;
  text.erase(e);
}

void TrimString(std::string& text) {
  // Cutting the tail first leaves fewer characters for TrimLeft to shift.
  TrimRight(text);
  TrimLeft(text);
}

// The result points into the caller's characters, which must outlive it; TrimmedCopy gives an
// owned string.
std::string_view TrimmedView(std::string_view text) {
  while (!text.empty() && ascii::IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && ascii::IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

std::string TrimmedCopy(std::string_view text) { return std::string(TrimmedView(text)); }

CString GetStateFipsCode(const CString& abbreviation) {
  const auto found = stateFipsCodes.find(abbreviation.str());
  // A table value of -1 counts as no code, just like a missing entry.
  if (found == stateFipsCodes.end() || found->second == -1) return CString();
  CString code;
  // Pads to two digits, so 6 becomes 06.
  code.Format("%02d", found->second);
  return code;
}

}  // namespace AddressMatching::Parsing
