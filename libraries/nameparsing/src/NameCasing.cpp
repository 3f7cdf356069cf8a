// Upper, lower and proper case of name tokens.
#include <string>

#include "nameparsing/NameToken.h"
#include "platform/ascii.h"
#include "platform/text.h"

namespace NameParsingModule {

namespace {

constexpr bool IsProperCaseBreak(char c) { return c == ' ' || c == '\'' || c == '-'; }

void UpperCaseNameText(std::string& text) {
  for (char& c : text) c = platform::ToUpperAscii(c);
}

void LowerCaseNameText(std::string& text) {
  for (char& c : text) c = platform::ToLowerAscii(c);
}

// Suffixes whose proper case is not the text as written.
void ProperCaseSuffix(const std::string& key, std::string& text) {
  if (key == "II" || key == "III" || key == "IV") {
    UpperCaseNameText(text);
  } else if (key == "PHD") {
    text = "PhD";
  } else if (key == "EDD") {
    text = "EdD";
  }
}

// Whether the byte at i starts a part of a word: the first byte, a byte after
// a blank or hyphen, and a byte after an apostrophe that is not the last and
// is not followed by a break.
bool StartsProperCasePart(const std::string& text, std::size_t i) {
  if (i == 0) return true;
  const char before = text[i - 1];
  if (before == ' ' || before == '-') return true;
  return before == '\'' && i + 1 < text.size() && !IsProperCaseBreak(text[i + 1]);
}

void ProperCaseWords(std::string& text) {
  LowerCaseNameText(text);
  std::size_t i = 0;
  while (true) {
    if (StartsProperCasePart(text, i)) text[i] = platform::ToUpperAscii(text[i]);
    // "Mc" raises the letter after it.
    if (text[i] == 'M' && i + 2 < text.size() && text[i + 1] == 'c' && platform::ascii::IsLetter(text[i + 2])) {
      text[i + 2] = platform::ToUpperAscii(text[i + 2]);
    }
    std::size_t next = i;
    while (next < text.size() && !IsProperCaseBreak(text[next])) ++next;
    if (next == text.size() || next == 0 || next + 1 >= text.size()) return;
    i = next + 1;
  }
}

}  // namespace

void CNameToken::ApplyCase(int mode) {
  switch (mode) {
    case NameCase::Upper: UpperCaseNameText(text_); break;
    case NameCase::Lower: LowerCaseNameText(text_); break;
    case NameCase::Proper: ApplyProperCase(); break;
    default: break;
  }
}

void CNameToken::ApplyProperCase() {
  if (wordInfo_.HasKinds(SuffixWord)) {
    ProperCaseSuffix(key_, text_);
  } else if (key_ == "AND" || key_ == "OF") {
    LowerCaseNameText(text_);
  } else if (!text_.empty()) {
    ProperCaseWords(text_);
  }
}

}  // namespace NameParsingModule
