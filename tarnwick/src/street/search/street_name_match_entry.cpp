/*
 * Keeps the number of one entry as parallel class, digit and letter texts and as packed digits,
 * and tells callers whether that number can be used or ends in a letter. LoadReading fills this
 * state from one reading, and ExtendNumberFromInput then lengthens it with a word from the input
 * table, so it builds on texts already loaded. The reset and clear methods each wipe a different
 * part of the shared state. Flags for groups A and B and for packing decide which parts are filled
 * or cleared, and IsUsable judges by the packing flag, the first reading's state, the reading
 * count and the pending, stop and block flags.
 */
#include "street/search/street_name_match_entry.h"

#include <algorithm>

#include "lookup/input_code.h"
#include "lookup/input_text_table.h"
#include "street/candidates/street_choice.h"

namespace {

constexpr std::uint8_t kEntryUnknownCode = 47;
constexpr std::uint8_t kEntryFlagBits = 0xC0;

// Zeroes the whole target first, so a shorter text leaves no old bytes behind. A longer text is
// cut at room and then has no closing zero, which PlainBytes copes with by stopping at the array's
// end.
void CopyText(const std::string& text, std::uint8_t* out, std::size_t room) {
  std::fill(out, out + room, 0);
  std::copy_n(text.begin(), std::min(text.size(), room), out);
}

constexpr int kExtensionMostBytes = 10;
constexpr int kExtensionRunBytes = 4;
constexpr int kExtensionModeAt = 1;
constexpr int kExtensionModeAfter = 2;
constexpr int kSeparatorClass = 6;
constexpr int kJoinerClass = 13;

// The bytes of a fixed text up to its first zero byte.
template <std::size_t N>
std::string PlainBytes(const std::array<std::uint8_t, N>& text) {
  const auto end = std::find(text.begin(), text.end(), 0);
  return std::string(text.begin(), end);
}

// Bytes high, high - 1, ... of a text down to (not including) low, at most
// ten, blanks left out.
std::string BytesDownTo(const std::uint8_t* bytes, int high, int low) {
  // The result is in reverse order: high 5 and low 2 give bytes 5, 4, 3. Blanks don't count
  // towards the ten, and a low of -1 lets the walk reach byte 0.
  std::string out;
  for (int k = high; k > low && k >= 0 && static_cast<int>(out.size()) < kExtensionMostBytes; --k) {
    if (bytes[k] != kInputBlankCode) out += static_cast<char>(bytes[k]);
  }
  return out;
}

bool IsLetterCode(std::uint8_t byte) {
  const std::uint8_t code = byte & 0x3F;
  return code >= 1 && code <= 41;
}

}  // namespace

// Joins the packed bytes with the first one highest, so 01 23 for three digits gives 0x0123. Four
// digits 0123 give the same key, so leading zeros are not told apart. At most eight bytes enter
// the key; a null pointer or no digits gives 0.
std::uint64_t PackedDigitsKey(const std::uint8_t* packed, int digits) {
  std::uint64_t key = 0;
  if (packed == nullptr || digits <= 0) return 0;
  for (int i = 0; i < std::min((digits + 1) / 2, 8); ++i) key = key << 8 | packed[i];
  return key;
}

// Both pointers are only stored, not owned. A null table is allowed, and ExtendNumberFromInput
// then does nothing.
StreetNameMatchEntry::StreetNameMatchEntry(const InputTextTable* table, StreetMatchWorkspace* owner)
    : numberReadings(kReadings), textTable(table), workspace(owner) {}

// Packs two digits to a byte, aligned to the right: 1, 2, 3 become 01 23, and 1, 2, 3, 4 become 12
// 34. A byte with a flag bit or the unknown code stops the packing; digits before it stay stored,
// so the caller must go by the returned false.
bool StreetNameMatchEntry::PackDigits(const std::string& digits, int length) {
  MatchEntryNumberReading& first = numberReadings[0];
  const int n = std::clamp(length, 0, static_cast<int>(std::min(digits.size(), first.characters.size())));
  const int packedBytes = (n + 1) / 2;
  if (packedBytes > static_cast<int>(first.packedDigits.size())) return false;
  for (int i = 0; i < n; ++i) {
    const auto byte = static_cast<std::uint8_t>(digits[static_cast<std::size_t>(i)]);
    if ((byte & kEntryFlagBits) != 0 || byte == kEntryUnknownCode) return false;
    first.characters[static_cast<std::size_t>(i)] = byte;
    const std::uint8_t digit = byte & 0x0F;
    // Digit i lies in the nibble (i + n odd) of byte (i + n % 2) / 2.
    const int slot = i + n % 2;
    std::uint8_t& target = first.packedDigits[static_cast<std::size_t>(slot / 2)];
    target = static_cast<std::uint8_t>(slot % 2 == 0 ? (target & 0x0F) | digit << 4 : (target & 0xF0) | digit);
  }
  return true;
}

// The old texts and readings are wiped before the first check, so a refused reading does not leave
// the previous number in place.
bool StreetNameMatchEntry::LoadReading(const StreetChoice& reading) {
  classCodes.fill(0);
  digitReading.fill(0);
  letterReading.fill(0);
  numberReadings.assign(kReadings, MatchEntryNumberReading());
  if (reading.unrecognisedCount != 0) return false;
  const bool alternative = reading.spareFlag != 0 && !reading.extraText1.empty();
  const std::string& classes = alternative ? reading.extraText1 : reading.thirdText;
  const std::string& digits = alternative ? reading.extraText2 : reading.secondText;
  const std::string& letters = alternative ? reading.extraText3 : reading.text;
  const int length = alternative ? static_cast<int>(reading.extraText1.size()) : reading.length;
  bool filled = false;
  // The text copy and the packing are independent, and one success is enough for true. If only the
  // packing fails, the texts stay and readingCount is 0.
  if (groupB.flag != 0) {
    readingWord1 = reading.spareNumber;
    readingWord2 = reading.unrecognisedCount;
    numberLength = length;
    CopyText(classes, classCodes.data(), classCodes.size());
    CopyText(digits, digitReading.data(), digitReading.size());
    CopyText(letters, letterReading.data(), letterReading.size());
    // The alternative texts start earlier than the reading itself: with start 5 and one leading
    // zero the offset is 5 - 2 = 3.
    readingOffset = reading.start - (alternative ? reading.leadingZeros + 1 : 0);
    filled = true;
    if (groupA.flag != 0) extensionWords[1] = 0;
  }
  if (packNumber != 0) {
    scratch = 0;
    pendingFlag = reading.spareNumber != 0 ? 1 : 0;
    readingCount = 1;
    MatchEntryNumberReading& first = numberReadings[0];
    first.length = length;
    first.state = 0;
    first.present = 1;
    numberLength = length;
    if (PackDigits(digits, length)) {
      filled = true;
    } else {
      readingCount = 0;
    }
  }
  if (!filled) return false;
  phase = 1;
  wordAfterExtension = 0;
  pendingFlag = 0;
  return true;
}

// Walks back from last over count positions. Separators are dropped, except that the second one
// yields a joiner and lengthens the walk by one. With count 3 and classes X, 6, 6, Y met in that
// order, the result is X, 13, Y. The table must not be null here.
std::string StreetNameMatchEntry::ExtensionClasses(int last, int count) const {
  std::string classes;
  int separators = 0;
  for (int q = last, taken = 0; q >= 0 && taken < count && static_cast<int>(classes.size()) < kClassCodes; --q, ++taken) {
    const int cls = textTable->positions[static_cast<std::size_t>(q)].cls;
    if (cls != kSeparatorClass) {
      classes += static_cast<char>(cls);
    } else if (++separators == 2) {
      classes += static_cast<char>(kJoinerClass);
      ++count;
    }
  }
  return classes;
}

void StreetNameMatchEntry::ExtendNumberFromInput(int position, int mode) {
  if (textTable == nullptr || (mode != kExtensionModeAt && mode != kExtensionModeAfter)) return;
  const InputTextTable& table = *textTable;
  // The later mode ends the added stretch one position further on, but the word length is still
  // taken at position itself. Both must lie in the table, or nothing is changed.
  const int last = mode == kExtensionModeAt ? position : position + 1;
  if (position < 0 || last >= table.positionCount || last >= kInputTextSize) return;
  const int n = table.WordCovering(position).length;
  // The old texts are copied out first because CopyText zeroes its target before writing the
  // joined text.
  const std::string oldLetters = PlainBytes(letterReading);
  const std::string oldDigits = PlainBytes(digitReading);
  const std::string oldClasses = PlainBytes(classCodes);
  numberReadings.assign(kReadings, MatchEntryNumberReading());
  numberLength += n;
  const std::string classes = ExtensionClasses(last, n);
  const InputPosition& end = table.positions[static_cast<std::size_t>(last)];
  const InputPosition* before = last - n >= 0 ? &table.positions[static_cast<std::size_t>(last - n)] : nullptr;
  int digitStart = end.digitIndex;
  // BytesDownTo reads downwards, so a run that opens at this byte must be entered from its closing
  // end, or its later bytes would be lost. If it opens at 7 and closes at 9, the walk starts at 9.
  // The search goes at most four bytes ahead.
  if ((table.digitText[static_cast<std::size_t>(digitStart)] & (kReadingOpens | kReadingCloses)) == kReadingOpens) {
    for (int step = 0; step < kExtensionRunBytes && digitStart + 1 < kInputTextSize; ++step) {
      ++digitStart;
      if ((table.digitText[static_cast<std::size_t>(digitStart)] & kReadingCloses) != 0) break;
    }
  }
  const std::string digits = BytesDownTo(table.digitText.data(), digitStart, before != nullptr ? before->digitIndex : -1);
  const std::string letters = BytesDownTo(table.packedText.data(), end.packedIndex, before != nullptr ? before->packedIndex : -1);
  CopyText(oldLetters + letters, letterReading.data(), letterReading.size());
  CopyText(oldDigits + digits, digitReading.data(), digitReading.size());
  // New classes go in front of the old ones, while new letters and digits go behind; in each array
  // an overflow cuts the tail.
  CopyText(classes + oldClasses, classCodes.data(), classCodes.size());
  MatchEntryNumberReading& first = numberReadings[0];
  first.length = numberLength;
  // A state other than 0 makes IsUsable accept the entry whatever the stop and block flags say, as
  // long as packNumber is set.
  first.state = 1;
  std::fill_n(first.firstArea.begin(), sizeof(std::int32_t), 0);
  first.packedDigits[0] = 0;
  first.characters[0] = 0;
  first.trailingWord = 0;
  scratch = 0;
  readingCount = 1;
  phase = 2;
  countThree = 0;
}

// An empty prefix gives an empty result, without the suffix. A one-character suffix that already
// ends the prefix is not doubled: "12-" with "-" stays "12-".
void StreetNameMatchEntry::PrefixWithSuffix(std::string& out) const {
  const std::string prefix(prefixText.data(), std::find(prefixText.begin(), prefixText.end(), '\0'));
  out = prefix;
  if (prefix.empty()) return;
  if (suffixText.size() == 1 && suffixText[0] == prefix.back()) return;
  out += suffixText;
}

// The bits do not follow the order of the names: countOne sets 2 and countTwo sets 1. Counts of 3,
// 0 and 1 give 2 + 4 = 6.
int StreetNameMatchEntry::CountMask() const {
  return (countTwo > 0 ? 1 : 0) | (countOne > 0 ? 2 : 0) | (countThree > 0 ? 4 : 0);
}

void StreetNameMatchEntry::ClearNumberTexts() {
  readingWord1 = 0;
  readingWord2 = 0;
  numberLength = 0;
  classCodes.fill(0);
  digitReading.fill(0);
  letterReading.fill(0);
  markByte = 0;
  markWord = 0;
}

void StreetNameMatchEntry::ClearCounters() {
  extensionWords[0] = 0;
  extensionWords[1] = 0;
  markByte = 0;
  markWord = 0;
}

// Leaves the readings themselves untouched; with readingCount at 0, the pending flag is what lets
// IsUsable pass an entry whose state is 0.
void StreetNameMatchEntry::ResetForStreet() {
  readingCount = 0;
  pendingFlag = 1;
  if (groupA.flag != 0 || groupB.flag != 0) ClearNumberTexts();
}

// Sets up one blank reading of length 1. Only the first six bytes of each text are zeroed, and the
// result, always 1, equals the new readingCount.
int StreetNameMatchEntry::ResetSingleReading() {
  readingCount = 1;
  pendingFlag = 1;
  MatchEntryNumberReading& first = numberReadings[0];
  first.length = 1;
  first.present = 1;
  first.state = 0;
  std::fill_n(first.packedDigits.begin(), 6, 0);
  std::fill_n(first.characters.begin(), 6, 0);
  if (groupA.flag != 0 || groupB.flag != 0) ClearNumberTexts();
  return 1;
}

// Just after a successful LoadReading the state is 0, the count 1 and nothing is pending, so the
// answer is false; after an extension the state is 1 and it is true.
bool StreetNameMatchEntry::IsUsable() const {
  if (packNumber == 0) return false;
  if (numberReadings[0].state != 0) return true;
  return stopFlag == 0 && (readingCount > 1 || pendingFlag != 0) && blockFlag == 0;
}

// Hands the value back unchanged, so a caller can clear the words while passing a result on.
std::int32_t StreetNameMatchEntry::ClearExtension(std::int32_t value) {
  extensionWords.fill(0);
  return value;
}

bool StreetNameMatchEntry::EndsWithLetter() const {
  std::size_t at = 0;
  const std::size_t size = digitReading.size();
  const auto runEnd = [&](std::size_t from) {
    std::size_t end = from;
    while (end < size && (digitReading[end] & kReadingCloses) == 0) ++end;
    return std::min(end, size - 1);
  };
  // A run from an opening to a closing byte counts as one position. With numberLength 2 and a
  // plain byte followed by a two-byte run, the walk stops at index 1, and both run bytes must then
  // be letters.
  for (int walked = 0; walked < numberLength - 1 && at < size; ++walked) {
    at = ((digitReading[at] & kEntryFlagBits) == kReadingOpens ? runEnd(at) : at) + 1;
  }
  if (at >= size) return false;
  const std::uint8_t byte = digitReading[at];
  if ((byte & kEntryFlagBits) != kReadingOpens) {
    if ((byte & 0x3F) == kEntryUnknownCode) return false;
    return IsLetterCode(byte);
  }
  const std::size_t end = runEnd(at);
  for (std::size_t k = at; k <= end; ++k) {
    if (!IsLetterCode(digitReading[k])) return false;
  }
  return true;
}

void StreetNameMatchEntry::ResetGroupA() {
  groupA = {0, 10, 1, 0};
  markByte = 0;
  markWord = 0;
}

// The mark fields are shared with group A, so resetting either group drops them for both.
void StreetNameMatchEntry::ResetGroupB() {
  groupB = {0, 10, 1, 0};
  groupFlagByte = 0;
  markByte = 0;
  markWord = 0;
}

// CountMask gives 0 afterwards. The pending flag is kept, so it alone can still make an entry with
// state 0 usable.
void StreetNameMatchEntry::ClearCounts() {
  countOne = 0;
  countTwo = 0;
  countThree = 0;
  readingCount = 0;
  blockFlag = 0;
}
