// Street choices from a span of input positions: its packed readings, digit
// readings and classes in reading order, the same texts of its second word,
// and a second choice ending in a designator letter.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "database/access/coded_words.h"
#include "database/access/six_bit_code.h"
#include "lookup/input_code.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_options.h"
#include "street/candidates/street_candidate_matcher.h"
#include "street/candidates/street_match_workspace.h"
#include "street/candidates/street_span_input.h"

namespace {

// A choice keeps at most ten classes, while the digit and packed texts get forty bytes because one
// position can take several bytes there.
constexpr int kSpanClassSlots = 10;
constexpr int kSpanTextSlots = 40;
constexpr std::uint8_t kSpanJoinDigitByte = 47;
constexpr std::uint8_t kSpanHyphenCode = 32;
constexpr std::uint8_t kSpanOpeningBracketCode = 45;
constexpr std::uint8_t kSpanClosingBracketCode = 46;
constexpr std::uint8_t kSpanZeroDigit = '0';

// Which of the parallel texts a pass reads.
enum class SpanText { kDigits, kPacked };

const std::uint8_t* SpanTextBytes(const InputTextTable& table, SpanText which) {
  return which == SpanText::kDigits ? table.digitText.data() : table.packedText.data();
}

// A position outside the table gives -1. SpanCopyPass relies on that for its stop: a span reaching
// below position 0 then runs down to byte 0.
int SpanTextIndex(const InputTextTable& table, SpanText which, int p) {
  if (p < 0 || p >= kInputTextSize) return -1;
  return which == SpanText::kDigits ? table.positions[p].digitIndex : table.positions[p].packedIndex;
}

// The index of position p's byte; a run of readings gives its closing byte,
// at most four bytes further.
int SpanRunEnd(const InputTextTable& table, SpanText which, int p) {
  const std::uint8_t* bytes = SpanTextBytes(table, which);
  int at = SpanTextIndex(table, which, p);
  if (at < 0 || at >= kInputTextSize) return -1;
  // Only a byte that opens a run without closing it needs the search. A byte with neither mark, or
  // with both, is its own end.
  if ((bytes[at] & (kReadingOpens | kReadingCloses)) != kReadingOpens) return at;
  for (int i = 1; i <= 4 && at + i < kInputTextSize; ++i) {
    if ((bytes[at + i] & kReadingCloses) != 0) return at + i;
  }
  // With no closing byte in reach, the opening byte stands for the position.
  return at;
}

// secondWordSlot is the number of slots filled before the second word's first byte, and 0 when
// there is no second word. In join mode both second-word members keep their defaults.
struct SpanPassOutput {
  std::array<std::uint8_t, kSpanTextSlots> slots{};
  int filled = 0;
  std::string secondWord;
  int secondWordSlot = 0;
};

// The digit or packed pass: bytes from the top of position last downwards
// to the stop, blanks left out and moving the stop; in join mode the
// second word dropped and the second blank written as joint.
SpanPassOutput SpanCopyPass(const InputTextTable& table, SpanText which, int last, int count, int length, bool join,
                            std::uint8_t joint, bool dropBrackets) {
  SpanPassOutput out;
  const std::uint8_t* bytes = SpanTextBytes(table, which);
  int at = SpanRunEnd(table, which, last);
  int stop = SpanTextIndex(table, which, last - count);
  int blanks = 0;
  int k = 0;
  // With one byte per position, a join with last 9, length 4 and blanks at 8 and 6 goes like this:
  // 9 is copied, 8 and 7 are skipped and move the stop from position 5 to 3, 6 becomes the joint,
  // and 5 and 4 fill the remaining two slots.
  for (; at >= 0 && at > stop && out.filled < kSpanTextSlots; --at) {
    const std::uint8_t b = bytes[at];
    if (b == kInputBlankCode) {
      ++blanks;
      if (join && blanks == 2) {
        // The joint takes a slot that the class pass has already added to the length, so k stays
        // as it is here. Raising it would copy one position too many.
        out.slots[static_cast<std::size_t>(out.filled++)] = joint;
      } else {
        ++k;
      }
      stop = SpanTextIndex(table, which, last - length - k);
      continue;
    }
    if (join && blanks == 1) {
      ++k;
      stop = SpanTextIndex(table, which, last - length - k);
      continue;
    }
    if (dropBrackets && (b == kSpanOpeningBracketCode || b == kSpanClosingBracketCode)) continue;
    // Join mode never gets here with one blank seen, so these bytes go both into the slots and
    // into the second word.
    if (blanks == 1) {
      if (out.secondWordSlot == 0 && out.filled != 0) out.secondWordSlot = out.filled;
      out.secondWord += static_cast<char>(b);
    }
    out.slots[static_cast<std::size_t>(out.filled++)] = b;
  }
  return out;
}

// Unfilled slots are zero, so the first zero byte ends the text.
template <std::size_t N>
std::string SpanSlotText(const std::array<std::uint8_t, N>& slots) {
  std::string text;
  for (const std::uint8_t b : slots) {
    if (b == 0) break;
    text += static_cast<char>(b);
  }
  return text;
}

// The count stops at two unless keepCounting is set: "0007" gives 2, or 3 with it.
int SpanLeadingZeros(const std::string& digits, bool keepCounting) {
  int n = 0;
  for (std::size_t i = 0; i < digits.size() && static_cast<std::uint8_t>(digits[i]) == kSpanZeroDigit; ++i) {
    if (i >= 2 && !keepCounting) break;
    ++n;
  }
  return n;
}

// The text holds input codes rather than characters, so a digit is one of the ten codes from
// kFirstDigitCode on.
bool SpanHasDigit(const std::string& text) {
  for (const char c : text) {
    const auto b = static_cast<std::uint8_t>(c);
    if (b >= kFirstDigitCode && b <= kFirstDigitCode + 9) return true;
  }
  return false;
}

// The input code of the first letter of the unit designator of a code; 0
// when the table has none.
std::uint8_t SpanDesignatorLetter(int value) {
  for (const WordRow& row : UnitDesignatorTable()) {
    if (row.code == value && row.firstSpelling != nullptr && row.firstSpelling[0] != '\0') {
      return EncodeInputCharacter(static_cast<unsigned char>(row.firstSpelling[0]));
    }
  }
  return 0;
}

}  // namespace

// Appends one choice, or two when a designator letter applies. The class pass runs first because
// it settles count, which the digit and packed passes then take as their length. An unknown
// position or a count below 1 leaves the matcher untouched.
void StreetCandidateMatcher::AddCandidatesFromInput(std::int32_t last, std::int32_t count, bool join,
                                                    std::int32_t code, bool composite, bool preferable,
                                                    bool inputFlag) {
  const StreetSpanInput in(table, lexicon);
  if (!in.HasPosition(last) || count < 1) return;
  const int g = in.GroupOf(last);
  // The group is stored in the shared number-sign record, where CombineLeadingChoices and
  // AddNumberWordChoices pick it up for the choices they build.
  numberSigns->wordGroup = g;
  if (workspace != nullptr) SpanState().group = g;
  // The class pass.
  std::array<std::uint8_t, kSpanClassSlots> classes{};
  std::string secondClasses;
  int filled = 0;
  int blanks = 0;
  int p = last;
  // Separators fill no slot, so count means characters and not table positions. Running off the
  // table or into another word group cuts count down to what was filled.
  for (; filled < count && filled < kSpanClassSlots; --p) {
    if (p < 0) {
      count = filled;
      break;
    }
    const int cls = in.Class(p);
    if (cls == kClassSeparator) {
      ++blanks;
      if (join && blanks == 2) {
        classes[static_cast<std::size_t>(filled++)] = kClassHyphen;
        // The hyphen fills a slot of its own, so count grows by one to leave room for the
        // characters the caller asked for.
        ++count;
      }
      continue;
    }
    if (join && blanks == 1) continue;
    if (in.GroupOf(p) != g) {
      count = filled;
      break;
    }
    classes[static_cast<std::size_t>(filled++)] = static_cast<std::uint8_t>(cls);
    if (!join && blanks == 1) secondClasses += static_cast<char>(cls);
  }
  const bool option38 = lookupOptions.Get(Option::kProfileNineRules) != 0;
  const SpanPassOutput digits = SpanCopyPass(*table, SpanText::kDigits, last, count, count, join,
                                             kSpanJoinDigitByte, false);
  const SpanPassOutput packed = SpanCopyPass(*table, SpanText::kPacked, last, count, count, join, kSpanHyphenCode,
                                             option38);
  StreetChoice made;
  made.text = SpanSlotText(packed.slots);
  made.secondText = SpanSlotText(digits.slots);
  made.thirdText = SpanSlotText(classes);
  // A lone hyphen or opening bracket makes no choice, though the word group stored above stays
  // set.
  if (made.text.size() == 1 && (static_cast<std::uint8_t>(made.text[0]) == kSpanHyphenCode ||
                                static_cast<std::uint8_t>(made.text[0]) == kSpanOpeningBracketCode)) {
    return;
  }
  made.start = last;
  made.length = count;
  made.leadingZeros = SpanLeadingZeros(made.secondText, option38);
  made.wordGroup = g;
  made.pairedSigns = numberSigns->paired;
  made.composite = composite ? 1 : 0;
  made.preferable = preferable ? 1 : 0;
  made.designatorMark = designatorMark;
  made.designatorCode = composite ? 0 : code;
  // textLength receives the offset at which the second word starts in the packed text, not the
  // size of the text.
  made.textLength = packed.secondWordSlot;
  made.extraText1 = secondClasses;
  made.extraText2 = digits.secondWord;
  made.extraText3 = packed.secondWord;
  made.inputFlag = inputFlag ? 1 : 0;
  // Pushed as a copy, because made is changed below into the second choice.
  choices.push_back(made);
  if (composite || SpanHasDigit(made.text)) return;
  // A designator letter after the span.
  int remembered = -1;
  bool levelWord = false;
  // The walk goes from the word of last down to word 0 of the group. When several unit words have
  // value 2 or 3, the one with the lowest index wins.
  for (int i = in.WordIndexOf(last); i >= 0; --i) {
    const WordAlternative& w = in.Word(g, i);
    if (in.FirstEntry(w) == nullptr) continue;
    const int value = in.FirstValue(w);
    if (in.FirstClass(w) == kSpanUnitClass && (value == 2 || value == 3)) remembered = value;
    if (in.Has(w, kSpanLevelClass, 1)) levelWord = true;
  }
  if (!levelWord || remembered < 0) return;
  const std::uint8_t letter = SpanDesignatorLetter(remembered);
  if (letter == 0) return;
  // Each of the three texts grows by one element so that they stay parallel. The digit text has no
  // letters and takes the join byte instead.
  made.text += static_cast<char>(letter);
  made.secondText += static_cast<char>(kSpanJoinDigitByte);
  made.thirdText += static_cast<char>(kClassLetter);
  made.length += 1;
  made.designatorCode = 0;
  made.composite = 0;
  made.spareFlag = 1;
  choices.push_back(std::move(made));
}
