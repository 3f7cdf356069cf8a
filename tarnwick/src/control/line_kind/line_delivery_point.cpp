// The delivery point an input line gives: the last two digits of the
// number of its first word (its last word for PO Box and route lines).
#include <cstdint>

#include "control/line_kind/second_control_step.h"
#include "database/access/six_bit_code.h"
#include "lookup/input_code.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_options.h"
#include "lookup/word_lexicon.h"

namespace {

// Turns one input line into a two-digit value: DeliveryPointWord picks the word that carries the
// number, and DeliveryPointFromLine walks that word's positions, asking LineDigitAtLdp for a digit
// at each. Words and positions are stored from the printed end of the line backwards, so the units
// digit is met first. Without a usable word or digit the answer is 99.
constexpr int kLdpNoLinePoint = 99;
constexpr int kLdpPoBoxKind = 1;
constexpr int kLdpRouteKind = 4;
constexpr int kLdpStreetWordClass = 2;

bool IsDigitCharLdp(char c) { return c >= '0' && c <= '9'; }

// The readings of position p in order (one, or the run of several).
int PositionReadingCharsLdp(const InputTextTable& table, int p, char out[8]) {
  int k = table.positions[static_cast<std::size_t>(p)].packedIndex;
  if (k < 0 || k >= kInputTextSize) return 0;
  if ((table.packedText[static_cast<std::size_t>(k)] & kReadingOpens) == 0) {
    out[0] = table.CharacterAt(p, 0, true);
    return 1;
  }
  int n = 0;
  // The limit of 8 matches the size of out, so a run with no closing mark before then is cut off
  // there.
  for (; k < kInputTextSize && n < 8; ++k) {
    const std::uint8_t byte = table.packedText[static_cast<std::size_t>(k)];
    out[n++] = InputCodeChar(byte & kCodeMask);
    if ((byte & kReadingCloses) != 0) break;
  }
  return n;
}

// The digit position p stands for, or 0 when it holds none.
char LineDigitAtLdp(const InputTextTable& table, int p, bool wordFirst) {
  char readings[8] = {};
  const int n = PositionReadingCharsLdp(table, p, readings);
  if (n <= 0) return '\0';
  if (n == 1) return IsDigitCharLdp(readings[0]) ? readings[0] : '\0';
  // At the word's last printed character only the first reading counts, so B/8 gives no digit here
  // but 8 further in; G/9 is the one exception. Two readings are present by now, so readings[1] is
  // filled.
  if (wordFirst) {
    if (readings[0] == 'G' && readings[1] == '9') return '9';
    return IsDigitCharLdp(readings[0]) ? readings[0] : '\0';
  }
  for (int i = 0; i < n; ++i)
    if (IsDigitCharLdp(readings[i])) return readings[i];
  return '\0';
}

}  // namespace

const WordAlternative* SecondControlStep::DeliveryPointWord(int line, int kind) {
  const InputTextTable& table = TextTable();
  if (line < 0 || line >= table.groupCount || line >= kMaxWordGroups) return nullptr;
  const ::WordGroup& g = table.groups[static_cast<std::size_t>(line)];
  if (g.wordCount <= 0 || g.wordCount > kMaxGroupWords) return nullptr;
  // Index 0 is the last printed word, wordCount - 1 the first.
  const int chosen = kind == kLdpPoBoxKind || kind == kLdpRouteKind ? 0 : g.wordCount - 1;
  const WordAlternative* w = &g.words[static_cast<std::size_t>(chosen)];
  // For a hyphenated number such as 12-34 the digits printed after the hyphen are used, giving 34
  // rather than 12. Requiring chosen >= 2 keeps both lower indexes valid and leaves PO Box and
  // route lines out.
  if (g.wordCount > 2 && chosen >= 2 && lookupOptions.Get(Option::kSuffixAndUnitRules) != 0) {
    const WordAlternative& mark = g.words[static_cast<std::size_t>(chosen - 1)];
    const WordAlternative& number = g.words[static_cast<std::size_t>(chosen - 2)];
    const bool hyphen = mark.first >= 0 && mark.first < kInputTextSize &&
                        table.positions[static_cast<std::size_t>(mark.first)].cls == kClassHyphen;
    if (mark.kind == kWordPunctuation && hyphen && mark.HasLexiconCode(Lexicon(), kLdpStreetWordClass, 0) == 0 &&
        number.kind == kWordDigits)
      w = &number;
  }
  return w;
}

int SecondControlStep::DeliveryPointFromLine(int line, int kind) {
  const WordAlternative* w = DeliveryPointWord(line, kind);
  if (w == nullptr || w->length <= 0) return kLdpNoLinePoint;
  const InputTextTable& table = TextTable();
  int digits[2] = {0, 0};
  int taken = 0;
  for (int k = 0; k < w->length && taken < 2; ++k) {
    const int p = w->first + k;
    if (p < 0 || p >= table.positionCount) break;
    const char c = LineDigitAtLdp(table, p, k == 0);
    if (c == '\0') {
      // Non-digits are passed over until a digit is found, then end the number: 123A gives 23,
      // 12B4 gives 4.
      if (taken > 0) break;
      continue;
    }
    digits[taken++] = c - '0';
  }
  if (taken == 0) return kLdpNoLinePoint;
  // For 1234 the digits taken are 4 then 3, giving 34; a lone 7 gives 7.
  return digits[0] + 10 * digits[1];
}
