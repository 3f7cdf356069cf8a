// The reading tests, walks and matching of the parsed input.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "database/access/six_bit_code.h"
#include "lookup/input_code.h"
#include "lookup/input_text_table.h"

namespace {

constexpr std::uint8_t kReadingCodeMask = 0x3F;
constexpr std::uint8_t kBothFlags = kReadingOpens | kReadingCloses;

// Unlike IsNumberLikeAlternative, this takes in unrecognised and punctuation words but not those
// of kind kWordNoLettersOrDigits.
bool IsNumberKind(int kind) { return kind == kWordDigits || kind == kWordUnrecognised || kind == kWordPunctuation; }

}  // namespace

// Tests ch against the codes stored for the position. A byte with the opening flag alone starts a
// run that is searched up to and including the byte with the closing flag; otherwise the single
// code decides. With wildcard, a position holding the unknown code matches whatever ch is.
bool InputTextTable::CanReadAs(int p, char ch, bool wildcard) const {
  int k = positions[p].packedIndex;
  const std::uint8_t x = packedText[k];
  if (wildcard && x == kInputUnknownCode) return true;
  const std::uint8_t code = EncodeInputCharacter(static_cast<unsigned char>(ch));
  if ((x & kBothFlags) == kReadingOpens) {
    for (; k < kInputTextSize; ++k) {
      if ((packedText[k] & kReadingCodeMask) == code) return true;
      if ((packedText[k] & kReadingCloses) != 0) break;
    }
    return false;
  }
  if ((x & kBothFlags) == kBothFlags) return (x & kReadingCodeMask) == code;
  return x == code;
}

bool InputTextTable::CanReadAsCompassLetter(int p) const {
  return CanReadAs(p, 'E', false) || CanReadAs(p, 'W', false) || CanReadAs(p, 'S', false) ||
         CanReadAs(p, 'N', false);
}

bool InputTextTable::AlternativeBeginsWithOne(const WordAlternative& w) const {
  // Lines are held back to front, so the word begins at its highest position and ends at w.first.
  return CanReadAs(w.LastPosition(), '1', false);
}

bool InputTextTable::AlternativeEndsWithOne(const WordAlternative& w) const { return CanReadAs(w.first, '1', false); }

bool InputTextTable::AlternativeBeginsAmbiguous(const WordAlternative& w) const {
  return (*PackedTextAt(w.LastPosition()) & kReadingOpens) != 0;
}

bool InputTextTable::HasAmbiguousPosition(const WordAlternative& w, int n) const {
  for (int p = w.first; p < w.first + n; ++p) {
    if ((*PackedTextAt(p) & kReadingOpens) != 0) return true;
  }
  return false;
}

bool InputTextTable::IsDigitAt(int p) const {
  const char c = PlainChar(p);
  return c >= '0' && c <= '9';
}

char InputTextTable::CharacterAt(int p, int k, bool decode) const {
  const int index = positions[p].packedIndex + k;
  if (k == 0 && !decode) return static_cast<char>(plainText[index]);
  if (index < 0 || index >= kInputTextSize) return '\0';
  return InputCodeChar(packedText[index] & kReadingCodeMask);
}

char InputTextTable::ReadingAt(int p, int k, bool& opens, bool decode) const {
  const int index = positions[p].packedIndex + k;
  if (index >= 0 && index < kInputTextSize) {
    const std::uint8_t byte = packedText[index];
    // opens is the caller's running state: for a run of three it becomes true at k 0, stays so at
    // k 1 and turns false at k 2, the last reading. A byte without flags leaves it alone.
    if ((byte & kReadingOpens) != 0) {
      opens = true;
    } else if ((byte & kReadingCloses) != 0) {
      opens = false;
    }
  }
  return CharacterAt(p, k, decode);
}

void InputTextTable::CollectLetterReadings(int p, std::vector<char>& out) const {
  int k = positions[p].packedIndex;
  // A position with a single reading adds nothing, even when it is a letter. out is appended to,
  // not cleared.
  if ((packedText[k] & kReadingOpens) == 0) return;
  for (; k < kInputTextSize; ++k) {
    const int code = packedText[k] & kReadingCodeMask;
    if (code < kFirstDigitCode) out.push_back(InputCodeChar(code));
    if ((packedText[k] & kReadingCloses) != 0) break;
  }
}

int InputTextTable::CountUnrecognised(int p) const {
  const int length = AlternativeAt(p)->length;
  int count = 0;
  for (int q = p; q < p + length && q < positionCount; ++q) {
    if (*PackedTextAt(q) == kInputUnknownCode) ++count;
  }
  return count;
}

bool InputTextTable::IsNumberLikeAlternative(const WordAlternative& w) const {
  return w.kind == kWordDigits || w.kind == kWordNoLettersOrDigits;
}

bool InputTextTable::NumberEndsNonZero(const WordAlternative& w) const {
  // w.first is the last character in reading order; one possible reading of 0 among several is
  // enough to answer false.
  return IsNumberLikeAlternative(w) && !CanReadAs(w.first, '0', false);
}

int InputTextTable::FirstGroupIrregular() const {
  const ::WordGroup& group = groups[0];
  const WordAlternative& word = group.words[0];
  const bool regular = word.length == 2 && word.kind != kWordDigits && word.kind != kWordUnrecognised &&
                       group.charCount >= 6 && group.readablePercent >= 60 &&
                       !(group.wordCount == 1 && group.charCount > 20);
  return regular ? 0 : 1;
}

int InputTextTable::SpanLastPosition(int a, int n) const {
  int end = a + n - 1;
  // Each blank met moves the end up by one, and the loop tests against the moved end. From 0 with
  // n 3 and a blank at 1, the end goes from 2 to 3.
  for (int i = a; i < end && i < positionCount; ++i) {
    if (IsBlank(i)) ++end;
  }
  return end;
}

int InputTextTable::SpanEndPosition(int a, int n) const {
  // This end is one past the span, unlike that of SpanLastPosition, and hyphens are passed over
  // like blanks: from 0 with n 3 and a hyphen at 1 it becomes 4.
  int end = a + n;
  for (int i = a; i < end && i < positionCount; ++i) {
    if (positions[i].cls == kClassSeparator || positions[i].cls == kClassHyphen) ++end;
  }
  return end;
}

int InputTextTable::NonBlankPositionsAfter(int a) const {
  const int g = positions[a].group;
  const int end = std::min(GroupStart(g) + groups[g].charCount, positionCount);
  int count = 0;
  for (int q = a + 1; q < end; ++q) {
    if (!IsBlank(q)) ++count;
  }
  return count;
}

bool InputTextTable::FindSeparatorNextToLetter(int start, int n, int& out) const {
  for (int i = std::max(start + 1, 0); i < start + n && i < positionCount; ++i) {
    const int cls = positions[i].cls;
    if (cls != kClassSlash && cls != kClassSeparator) continue;
    // Only kClassLetter counts, so a neighbour with several letter readings does not qualify. On
    // success out names the position above the separator; otherwise it is left alone.
    const bool letterBefore = i > 0 && positions[i - 1].cls == kClassLetter;
    const bool letterAfter = i + 1 < positionCount && positions[i + 1].cls == kClassLetter;
    if (letterBefore || letterAfter) {
      out = i + 1;
      return true;
    }
  }
  return false;
}

int InputTextTable::NthNonBlankForward(int p, int n) const {
  int result = p;
  int counted = 0;
  int e = p;
  while (counted < n && e >= 0) {
    // A blank takes one off before the common increment below and so leaves the count as it was.
    // From position 9 with n 3 and a blank at 7, the answer is 6.
    const int d = IsBlank(e) ? counted - 1 : counted;
    --e;
    if (d != 0) --result;
    counted = d + 1;
  }
  return result;
}

int InputTextTable::SpanEndPackedIndex(int p, bool wholeGroups) const {
  int q = 0;
  if (wholeGroups) {
    for (int g = 0; g <= positions[p].group; ++g) q += groups[g].charCount;
    q -= 2;
  } else {
    q = std::min(p + 32, positionCount - 1);
  }
  q = std::clamp(q, 0, kInputTextSize - 1);
  int k = positions[q].packedIndex;
  // When a run of several readings starts here, the index moves on to its closing byte, so that
  // the stretch takes in all of them.
  if ((packedText[k] & kBothFlags) == kReadingOpens) {
    while (k + 1 < kInputTextSize && (packedText[k] & kReadingCloses) == 0) ++k;
  }
  return k;
}

int InputTextTable::FirstReadableGroup(int n) const {
  for (int g = 0; g < n && g < groupCount; ++g) {
    const ::WordGroup& group = groups[g];
    if (group.readablePercent > 50 || (group.readablePercent == 50 && group.wordCount == 2)) return g;
  }
  return -1;
}

// Mode 4 looks for a recognised position in the word, mode 3 for the start of the next line, and
// mode 0 steps to p + 1 while the word has at least two more positions. The remaining cases look
// for the start of a word that is not of a number kind in a readable enough group, mode 2
// beginning with the current word and modes up to 1 with the next.
int InputTextTable::SeekPosition(int p, int mode) const {
  const InputPosition& entry = positions[p];
  int w = entry.word;
  int g = entry.group;
  const WordAlternative& word = groups[g].words[w];
  const auto signedMode = static_cast<std::int8_t>(mode);
  if (signedMode == 4) {
    for (int q = p; q < positionCount && positions[q].indexInWord < word.length - 1; ++q) {
      if (positions[q].cls != kClassUnrecognised) return q;
    }
    return -1;
  }
  if (signedMode == 3) {
    if (g + 1 >= groupCount || groups[g + 1].readablePercent < 50) return -1;
    const ::WordGroup& next = groups[g + 1];
    for (int i = 0; i < next.wordCount; ++i) {
      if (IsNumberKind(next.words[i].kind)) return -1;
    }
    return next.words[0].first;
  }
  if (signedMode == 0 && word.length - entry.indexInWord > 2) return p + 1;
  const WordAlternative* candidate = &word;
  if (signedMode <= 1) candidate = NextAlternative(w, g);
  // NextAlternative moves w and g along, so groups[g] is the group of the candidate being tested.
  for (; candidate != nullptr; candidate = NextAlternative(w, g)) {
    if (groups[g].readablePercent > 40 && !IsNumberKind(candidate->kind)) return candidate->first;
  }
  return -1;
}

// text is in reading order, so its last character is compared with position p, the lowest. adjust
// changes how many positions take part: with -1, a word of 5 can match only a text of 4.
bool InputTextTable::MatchWordBackwards(int p, const char* text, bool wildcard, int adjust) const {
  const int n = AlternativeAt(p)->length + adjust;
  if (n <= 0 || static_cast<std::size_t>(n) != std::strlen(text)) return false;
  for (int i = 0; i < n; ++i) {
    if (p + i >= positionCount || !CanReadAs(p + i, text[n - 1 - i], wildcard)) return false;
  }
  return true;
}

int InputTextTable::MatchTextForward(int p, const std::string& text) const {
  const int size = static_cast<int>(text.size());
  if (GroupAt(p)->charCount < size) return -1;
  for (int i = 0; i < size; ++i) {
    if (p - i < 0 || !CanReadAs(p - i, text[static_cast<std::size_t>(i)], false)) return -1;
  }
  // The position after the text in reading order: "MAIN" starting at 9 lies on 9 down to 6 and
  // gives 5.
  return p - size;
}

bool InputTextTable::FindPhrase(const ::WordGroup* group, char* text, const WordAlternative*& firstWord,
                                const WordAlternative*& lastWord) const {
  char* rest = nullptr;
  const char* token = strtok_r(text, " ", &rest);
  if (token == nullptr) {
    lastWord = nullptr;
    return false;
  }
  const auto tokenLength = [](const char* t) { return static_cast<int>(std::strlen(t)); };
  // The line's first word in reading order has the highest index, so the search goes down.
  int index = group->wordCount - 1;
  for (; index >= 0; --index) {
    const WordAlternative& word = group->words[static_cast<std::size_t>(index)];
    if (word.length == tokenLength(token) && MatchWordBackwards(word.first, token, true, 0)) break;
  }
  if (index < 0) return false;
  // The first hit on the opening token is final: when a later token fails, no other start is
  // tried, and firstWord stays set while lastWord is left as it was.
  firstWord = &group->words[static_cast<std::size_t>(index)];
  const WordAlternative* matched = firstWord;
  while ((token = strtok_r(nullptr, " ", &rest)) != nullptr) {
    if (--index < 0) return false;
    const WordAlternative& word = group->words[static_cast<std::size_t>(index)];
    if (!MatchWordBackwards(word.first, token, true, 0)) return false;
    matched = &word;
  }
  lastWord = matched;
  return true;
}
