// The texts of the parsed input: positions, words and lines turned back
// into reading order.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lookup/input_code.h"
#include "lookup/input_text_table.h"

namespace {

// Keeps the low six bits of a packed byte, so that LetterPreferredText compares and decodes a
// character code without the reading flags.
constexpr std::uint8_t kTextCodeMask = 0x3F;

// The ordinal words a floor may be written with, in floor order.
constexpr std::array<std::string_view, 10> kFloorOrdinals = {
    " FIRST", " SECOND", " THIRD", " FOURTH", " FIFTH", " SIXTH", " SEVENTH", " EIGHTH", " NINTH", " TENTH"};
// Spelled from its last letter because the scan in PlainTextWithFloor climbs the positions, which
// run against reading order.
constexpr std::string_view kFloorBackwards = "ROOLF";
constexpr int kFloorWordsDone = 5;

}  // namespace

// Positions run against reading order, so the characters are gathered from a upwards and turned
// round at the end. Positions without a character add nothing, so the text can be shorter than the
// span, and it is empty when b lies before a.
std::string InputTextTable::PlainText(int a, int b) const {
  std::string text;
  for (int q = a; q <= b && q < positionCount; ++q) {
    const char c = PlainChar(q);
    if (c != '\0') text += c;
  }
  std::reverse(text.begin(), text.end());
  return text;
}

// Works as PlainText does, but drops a blank at b, writes '#' for a number sign that has no plain
// character, and shortens an ordinal floor. " THIRD FLOOR" has 12 characters and matches entry 2
// of the ordinals, so the answer is " FL 3".
std::string InputTextTable::PlainTextWithFloor(int a, int b) const {
  std::string text;
  int state = 0;
  for (int q = a; q <= b && q < positionCount; ++q) {
    const char c = PlainChar(q);
    if (state >= 0 && state < kFloorWordsDone) {
      // A mismatch sets -1, from which the match never restarts, so the word has to begin at a and
      // thus end the text. A position without a character also breaks it.
      state = c == kFloorBackwards[static_cast<std::size_t>(state)] ? state + 1 : -1;
    }
    if (c != '\0') {
      if (!(c == ' ' && q == b)) text += c;
    } else if (positions[q].cls == kClassNumberSign) {
      text += '#';
    }
  }
  std::reverse(text.begin(), text.end());
  // With its leading blank, the shortest form, " FIRST FLOOR", has 12 characters and the longest,
  // " SEVENTH FLOOR", has 14. Longer texts, such as those with a street before the floor, stay as
  // they are.
  if (state == kFloorWordsDone && text.size() >= 12 && text.size() <= 14) {
    for (std::size_t i = 0; i < kFloorOrdinals.size(); ++i) {
      if (std::string_view(text).starts_with(kFloorOrdinals[i])) return " FL " + std::to_string(i + 1);
    }
  }
  return text;
}

std::string InputTextTable::AlternativeText(const WordAlternative* w) const {
  if (w == nullptr || w->length <= 0) return {};
  return PlainText(w->first, w->LastPosition());
}

// Joins w with the words read after it: a higher index is read earlier, so the loop runs from w's
// index down to 0.
std::string InputTextTable::TextFromAlternative(const WordAlternative& w, bool oneLetterWords) const {
  const ::WordGroup& group = GroupOf(w);
  std::string text;
  for (int i = std::min(w.index, kMaxGroupWords - 1); i >= 0; --i) {
    const WordAlternative& word = group.words[static_cast<std::size_t>(i)];
    // The skip comes before the blank is added, so a dropped one-letter word does not double the
    // blank between its neighbours.
    if (word.length == 1 && !oneLetterWords) continue;
    text += AlternativeText(&word);
    if (i != 0) text += ' ';
  }
  return text;
}

// Decodes a word so that a position with several readings gives its first one below
// kFirstDigitCode. A position whose readings are all at or above that code adds nothing.
std::string InputTextTable::LetterPreferredText(const WordAlternative& w) const {
  std::string text;
  for (int q = w.first; q <= w.first + w.length && q < positionCount; ++q) {
    int k = positions[q].packedIndex;
    const std::uint8_t byte = packedText[k];
    if ((byte & (kReadingOpens | kReadingCloses)) == 0) {
      text += InputCodeChar(byte);
      continue;
    }
    for (; k < kInputTextSize; ++k) {
      const int code = packedText[k] & kTextCodeMask;
      if (code < kFirstDigitCode) {
        text += InputCodeChar(code);
        break;
      }
      // Tested after the code itself, because the byte that closes the readings is still one of
      // them.
      if ((packedText[k] & kReadingCloses) != 0) break;
    }
  }
  std::reverse(text.begin(), text.end());
  return text;
}

// Takes the group from a and the starting word from b, then goes down to word 0. Each word is
// followed by a blank, so the text ends in one.
std::string InputTextTable::GroupText(int a, int b) const {
  const ::WordGroup& group = groups[positions[a].group];
  std::string text;
  for (int i = positions[b].word; i >= 0; --i) {
    const WordAlternative& word = group.words[static_cast<std::size_t>(std::min(i, kMaxGroupWords - 1))];
    int digits = 0;
    int digitsAtEnds = 0;
    int others = 0;
    for (int q = word.first; q <= word.LastPosition() && q < positionCount; ++q) {
      if (!IsDigitAt(q)) {
        ++others;
        continue;
      }
      ++digits;
      if (q == word.first || q == word.LastPosition()) ++digitsAtEnds;
    }
    // Digits strictly inside a word that is mostly other characters are taken for misread letters.
    // "MA1N" counts 3 others, 1 digit and none at the ends, so it is read again by letters; "1ST"
    // has its digit at an end and stays plain.
    const bool lettersFirst = others > digits && digitsAtEnds == 0 && digits > 0;
    text += lettersFirst ? LetterPreferredText(word) : AlternativeText(&word);
    text += ' ';
  }
  return text;
}

// Compares the word at p with the entries, which must be in reading order. Comparing lengths first
// means the word is decoded at most once, and not at all when no entry has its length.
bool InputTextTable::AlternativeInList(const std::vector<std::string>& list, int p) const {
  const int length = AlternativeAt(p)->length;
  std::string decoded;
  bool built = false;
  for (const std::string& entry : list) {
    if (static_cast<int>(entry.size()) != length) continue;
    if (!built) {
      for (int q = p; q < p + length && q < positionCount; ++q) decoded += InputCodeChar(*PackedTextAt(q));
      std::reverse(decoded.begin(), decoded.end());
      built = true;
    }
    if (entry == decoded) return true;
  }
  return false;
}
