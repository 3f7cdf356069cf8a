/*
 * Turns the two ends of a secondary range into one template and reads input texts one character at
 * a time. The building half compares low and high from their last characters, so it collects the
 * template backwards and turns it round at the end. The reading half rests on ReadingsAt, which
 * decodes one character and moves on by at least one byte; this is what brings the loops built on
 * it to an end. The halves share no state: the caller's RangeTemplate or SecondaryCursor holds
 * what they work on.
 */
#include "street/secondary/secondary_range_template.h"

#include <algorithm>
#include <limits>

namespace {

constexpr std::uint8_t kTemplateBlank = 28;
constexpr std::uint8_t kRunOpens = 0x80;
constexpr std::uint8_t kRunCloses = 0x40;
// Clears both run flags at once: a byte of 0xC5 reads as code 5.
constexpr std::uint8_t kTemplateCodeMask = 0x3F;

bool IsTemplateDigit(std::uint8_t code) { return code >= '0' && code <= '9'; }

// The end (one past) of the character that starts at position.
std::int32_t CharacterEnd(const std::uint8_t* text, std::int32_t length, std::int32_t position) {
  if ((text[position] & kRunOpens) == 0) return position + 1;
  // The scan starts at the opening byte itself, because a run of one carries its closing flag
  // there.
  std::int32_t at = position;
  while (at < length && (text[at] & kRunCloses) == 0) ++at;
  // A run that never closes leaves at equal to length; the minimum then ends the character with
  // the text instead of one past it.
  return std::min(at + 1, length);
}

// The readings of the character at position, blanks left out; position
// moves past it.
std::vector<std::uint8_t> ReadingsAt(const std::uint8_t* text, std::int32_t length, std::int32_t& position) {
  const std::int32_t end = CharacterEnd(text, length, position);
  std::vector<std::uint8_t> readings;
  for (std::int32_t at = position; at < end; ++at) {
    const std::uint8_t code = text[at] & kTemplateCodeMask;
    // A character whose readings are all blank gives an empty result, which the callers take as no
    // character.
    if (code != kTemplateBlank) readings.push_back(code);
  }
  position = end;
  return readings;
}

// The value of a run of digit codes; ten nines do not fit an int32, so
// a value above its largest is held there.
std::int32_t DigitRunValue(const std::uint8_t* codes, std::int32_t count) {
  // Ten digits fit 64 bits, so the sum cannot overflow before it is capped. An empty run gives 0,
  // the value DigitRuns records for a side without digits.
  std::int64_t value = 0;
  for (std::int32_t i = 0; i < count; ++i) value = value * 10 + (codes[i] - '0');
  return static_cast<std::int32_t>(std::min<std::int64_t>(value, std::numeric_limits<std::int32_t>::max()));
}

// The length of the run of digits that ends at index (read backwards).
std::int32_t DigitRunBackwards(const std::uint8_t* codes, std::int32_t index) {
  std::int32_t n = 0;
  while (index - n >= 0 && IsTemplateDigit(codes[index - n])) ++n;
  return n;
}

// Builds the template backwards into reversed; answers its length.
struct TemplateBuilder {
  RangeTemplate& range;
  std::array<std::uint8_t, kSecondaryCharacters> reversed{};
  std::int32_t length = 0;

  bool Full() const { return length >= std::min(range.lowCount, kSecondaryCharacters); }
  void Put(std::uint8_t code) {
    if (!Full()) reversed[length++] = code;
  }
  void Vary(std::uint8_t marker, std::int32_t low, std::int32_t high) {
    Put(marker);
    range.lowValue = low;
    range.highValue = high;
  }
  // The digit runs ending at i and j; answers how far each side moved.
  void DigitRuns(std::int32_t& i, std::int32_t& j) {
    const std::int32_t lowRun = DigitRunBackwards(range.low.data(), i);
    const std::int32_t highRun = DigitRunBackwards(range.high.data(), j);
    const std::uint8_t* lowStart = range.low.data() + (i - lowRun + 1);
    const std::uint8_t* highStart = range.high.data() + (j - highRun + 1);
    // Runs of unequal length vary as a whole: 5 to 12 becomes 'q' with the values 5 and 12.
    if (lowRun != highRun) {
      Vary(kVaryingNumber, DigitRunValue(lowStart, lowRun), DigitRunValue(highStart, highRun));
    } else if (std::equal(lowStart, lowStart + lowRun, highStart)) {
      for (std::int32_t k = lowRun - 1; k >= 0; --k) Put(lowStart[k]);
    } else {
      // Equal leading digits stay fixed. For 0100 to 0199, common is 2, so 'q' gets 0 and 99, then
      // 1 and 0 follow backwards and the template reads 0, 1, 'q'. The search needs no bound
      // because the runs are known to differ.
      std::int32_t common = 0;
      while (lowStart[common] == highStart[common]) ++common;
      Vary(kVaryingNumber, DigitRunValue(lowStart + common, lowRun - common),
           DigitRunValue(highStart + common, highRun - common));
      for (std::int32_t k = common - 1; k >= 0; --k) Put(lowStart[k]);
    }
    // At least one side had a digit when this was called, so i or j moves and the caller's loop
    // advances.
    i -= lowRun;
    j -= highRun;
  }
};

}  // namespace

void BuildRangeTemplate(RangeTemplate& range) {
  // The counts index the fixed arrays below, so they are brought into 0 to 10 first; the clamped
  // counts stay in the range.
  range.lowCount = std::clamp(range.lowCount, 0, kSecondaryCharacters);
  range.highCount = std::clamp(range.highCount, 0, kSecondaryCharacters);
  range.lowValue = 0;
  range.highValue = 0;
  TemplateBuilder builder{range};
  bool varied = false;
  std::int32_t i = range.lowCount - 1;
  std::int32_t j = range.highCount - 1;
  while (i >= 0 && j >= 0 && !builder.Full()) {
    const std::uint8_t a = range.low[static_cast<std::size_t>(i)];
    const std::uint8_t b = range.high[static_cast<std::size_t>(j)];
    // Letters go one at a time, and so do equal digits once varied is set. For 12A to 12F, the
    // last letters give 'p', then 2 and 1 are put singly and the template reads 1, 2, 'p'.
    if ((!IsTemplateDigit(a) && !IsTemplateDigit(b)) || (varied && a == b)) {
      if (a == b) {
        builder.Put(a);
      } else {
        builder.Vary(kVaryingLetter, a, b);
        varied = true;
      }
      --i;
      --j;
      continue;
    }
    builder.DigitRuns(i, j);
    // Set after an equal digit run too, not just after a varying one.
    varied = true;
  }
  range.length = builder.length;
  std::reverse_copy(builder.reversed.begin(), builder.reversed.begin() + builder.length, range.codes.begin());
}

std::vector<std::uint8_t> ReadSecondaryCharacter(SecondaryCursor& cursor) {
  if (cursor.text == nullptr || cursor.length <= 0) return {};
  std::int32_t scanned = 0;
  // Counting the bytes passed limits the search to about one round, so a text of blanks ends with
  // an empty result instead of circling.
  while (scanned < cursor.length) {
    if (cursor.position < 0 || cursor.position >= cursor.length) cursor.position = 0;
    const std::int32_t before = cursor.position;
    std::vector<std::uint8_t> readings = ReadingsAt(cursor.text, cursor.length, cursor.position);
    scanned += cursor.position - before;
    // Wrapping right after the read keeps the stored position inside the text for the next caller.
    if (cursor.position >= cursor.length) cursor.position = 0;
    if (!readings.empty()) return readings;
  }
  return {};
}

std::vector<std::uint8_t> PeekSecondaryCharacter(const SecondaryCursor& cursor) {
  SecondaryCursor copy = cursor;
  return ReadSecondaryCharacter(copy);
}

std::int32_t RemainingSecondaryCharacters(const SecondaryCursor& cursor) {
  if (cursor.text == nullptr) return 0;
  std::int32_t count = 0;
  // Reading the last character sets the position back to 0, so the count is then that of the whole
  // text, not 0.
  std::int32_t at = std::max(cursor.position, 0);
  while (at < cursor.length) {
    if (!ReadingsAt(cursor.text, cursor.length, at).empty()) ++count;
  }
  return count;
}

std::uint8_t NextRangeLetter(SecondaryCursor& cursor) {
  std::uint8_t chosen = 0;
  for (const std::uint8_t code : ReadSecondaryCharacter(cursor)) {
    if (code >= cursor.lowLetter && code <= cursor.highLetter) chosen = code;
  }
  return chosen;
}
