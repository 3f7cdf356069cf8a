/*
 * Turns a ZIP+4, a primary number and a firm name into the parts of a lookup key. The number is
 * brought into a fixed 10-character form, whose digits and capitals are packed with the ZIP+4 into
 * one 64-bit value. The firm name becomes a list of blank-filled 40-character entries that is
 * split, normalised, cleared of noise, then sorted and joined. List words are compared over all 40
 * bytes, so every step has to keep that width.
 */
#include "addons/suitelink/suitelink_key.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <vector>

#include "addons/suitelink/word_lists.h"
#include "database/access/directory_text.h"
#include "support/text_helpers.h"

namespace {

constexpr std::size_t kKeyPrimaryLength = 10;
constexpr std::size_t kKeyPrimaryDigits = 7;

bool IsKeyDigit(char c) { return c >= '0' && c <= '9'; }
bool IsKeyCapital(char c) { return c >= 'A' && c <= 'Z'; }
bool IsKeyLetterOrDigit(unsigned char c) { return IsKeyDigit(static_cast<char>(c)) || std::isalpha(c) != 0; }

// "1111" to "9999" and their replacements, by the repeated digit.
constexpr std::array<std::string_view, 9> kRepeatedDigitNumbers = {"2345", "3456", "4567", "5678", "6789",
                                                                   "2345", "3456", "4567", "5678"};

// A blank is appended for each character dropped, keeping the 10 characters that later steps
// index. The non-blank test ends the loop for a number of only zeros, which would otherwise run
// for ever.
void DropLeadingZerosAndBlanks(std::string& p) {
  while (p.find_first_not_of(' ') != std::string::npos && (p[0] == '0' || p[0] == ' ')) {
    p.erase(0, 1);
    p += ' ';
  }
}

// Only the first four digits change: "66665" becomes "23455".
void ReplaceRepeatedDigits(std::string& p) {
  if (p[0] < '1' || p[0] > '9' || p[1] != p[0] || p[2] != p[0] || p[3] != p[0]) return;
  p.replace(0, 4, kRepeatedDigitNumbers[static_cast<std::size_t>(p[0] - '1')]);
}

void WidenOneDigit(std::string& p) {
  if (IsKeyDigit(p[0]) && p.find_first_not_of(' ', 1) == std::string::npos) p[1] = p[2] = '0';
}

// "123 1/2" becomes "123 9/9", so its digits read 12399 and stay apart from those of number 12312.
// The scan starts at 6 because i + 3 must stay within the 10 characters.
void MarkOneHalf(std::string& p) {
  if (std::all_of(p.begin(), p.end(), [](char c) { return c == ' ' || IsKeyDigit(c); })) return;
  for (std::size_t i = 6; i >= 1; --i) {
    const char between = p[i + 2];
    if (p[i] == ' ' && p[i + 1] == '1' && !IsKeyCapital(between) && !IsKeyDigit(between) && p[i + 3] == '2')
      p[i + 1] = p[i + 3] = '9';
  }
}

std::size_t EntryTextLength(const std::string& entry) {
  const std::size_t last = entry.find_last_not_of(' ');
  return last == std::string::npos ? 0 : last + 1;
}

}  // namespace

std::string SuiteLinkKeyPrimary(std::string_view primary) {
  std::string p(primary.substr(0, std::min(primary.size(), kKeyPrimaryLength)));
  p.resize(kKeyPrimaryLength, ' ');
  DropLeadingZerosAndBlanks(p);
  ReplaceRepeatedDigits(p);
  WidenOneDigit(p);
  MarkOneHalf(p);
  return p;
}

std::uint64_t SuiteLinkAddressValue(std::string_view zip5, std::string_view addOn4, std::string_view primary) {
  const std::string p = SuiteLinkKeyPrimary(primary);
  std::string digits(kKeyPrimaryDigits, '0');
  std::size_t filled = 0;
  int first = 0, second = 0, letters = 0;
  // Going from the right keeps the last 7 digits and the last two capitals, so the first capital
  // met is the second of the pair: "12AB" gives 0000012, first = 1 and second = 2.
  for (std::size_t i = p.size(); i-- > 0;) {
    const char c = p[i];
    if (IsKeyDigit(c) && filled < kKeyPrimaryDigits) digits[kKeyPrimaryDigits - ++filled] = c;
    if (IsKeyCapital(c) && letters < 2) (letters++ == 0 ? second : first) = c - 'A' + 1;
  }
  std::string text(zip5.substr(0, 5));
  text.append(addOn4.substr(0, 4));
  text += digits;
  std::uint64_t n = 0;
  for (char c : text) {
    if (!IsKeyDigit(c)) break;
    n = n * 10 + static_cast<std::uint64_t>(c - '0');
  }
  // The letters add at most 26 * 27 + 26 = 728, so they cannot carry into the digits above them,
  // and 16 digits times 1000 still fit in 64 bits. "12AB" adds 29.
  return n * 1000 + static_cast<std::uint64_t>(first) * 27 + static_cast<std::uint64_t>(second);
}

std::string SuiteLinkWordEntry(std::string_view word) {
  std::string entry(word.substr(0, std::min(word.size(), kSuiteLinkWordWidth)));
  entry.resize(kSuiteLinkWordWidth, ' ');
  return entry;
}

std::string TrimEntry(const std::string& entry) { return entry.substr(0, EntryTextLength(entry)); }

void SplitFirmWords(std::string_view firm, std::list<std::string>& words) {
  std::string text(firm);
  for (char& c : text) {
    const auto u = static_cast<unsigned char>(c);
    c = IsKeyLetterOrDigit(u) ? static_cast<char>(std::toupper(u)) : ' ';
  }
  StripBlanks(text);
  words.clear();
  for (const std::string& piece : SplitString(text, ' ')) words.push_back(SuiteLinkWordEntry(piece));
  if (words.empty()) return;
  // "A B C SHOP" gives "ABC" and "SHOP", while "AB C" stays two words. merging records that the
  // anchor began as one character, which its length no longer shows after the first merge.
  auto anchor = words.begin();
  bool merging = false;
  for (auto it = std::next(words.begin()); it != words.end();) {
    const bool oneCharacter = EntryTextLength(*it) == 1;
    if (oneCharacter && (EntryTextLength(*anchor) == 1 || merging)) {
      const std::size_t at = EntryTextLength(*anchor);
      if (at < kSuiteLinkWordWidth) (*anchor)[at] = (*it)[0];
      it = words.erase(it);
      merging = true;
    } else {
      anchor = it++;
      merging = false;
    }
  }
}

void ApplyNormalWords(std::list<std::string>& words) {
  for (std::string& word : words) {
    for (const NormalWordEntry& entry : SuiteLinkNormalWords) {
      // The first matching entry wins, and its normal form is not looked up again.
      if (std::memcmp(entry.data(), word.data(), kSuiteLinkWordWidth) != 0) continue;
      word = SuiteLinkWordEntry(TrimEntry(std::string(entry.data() + kSuiteLinkWordWidth, kSuiteLinkWordWidth)));
      break;
    }
  }
}

// This has to run after SplitFirmWords has merged the initials: "A B" survives as "AB", but
// unmerged both letters would be dropped here.
void DropNoiseWords(std::list<std::string>& words) {
  words.remove_if([](const std::string& word) {
    if (EntryTextLength(word) == 1) return true;
    return std::any_of(SuiteLinkNoiseWords.begin(), SuiteLinkNoiseWords.end(), [&](const NoiseWordEntry& noise) {
      return std::memcmp(noise.data(), word.data(), kSuiteLinkWordWidth) == 0;
    });
  });
}

void JoinSortedWords(std::list<std::string>& words, std::string& text) {
  // Sorting makes the text independent of the word order: "SMITH JONES" and "JONES SMITH" give the
  // same key.
  words.sort();
  text.clear();
  for (const std::string& word : words) {
    // Comparing addresses instead of texts keeps the blank between repeated words.
    if (&word != &words.front()) text += ' ';
    text += TrimEntry(word);
  }
}
