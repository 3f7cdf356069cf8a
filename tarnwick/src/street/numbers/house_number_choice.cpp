// The street matcher's choices from a house-number token that holds a
// street word after a separator, the trimming of the first choice, and the
// test whether a choice is the house number itself.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "lookup/afbuf.h"
#include "lookup/input_text_table.h"
#include "street/candidates/street_candidate_matcher.h"
#include "street/candidates/street_choice.h"
#include "street/candidates/street_match_workspace.h"
#include "street/numbers/house_number_span.h"
#include "street/numbers/number_split_counts.h"

namespace {

constexpr std::int32_t kTokenCompassForm = 1;

// Byte length of the position at offset i of a reading-order text: a run
// of readings whole, a run left open ending with the text.
std::size_t TokenPositionBytes(const std::uint8_t* bytes, std::size_t size, std::size_t i) {
  // A byte whose top bits are 10 opens a run, which lasts through the first later byte with 0x40
  // set: 0x81 0x05 0x46 is one position of three bytes. The offset must lie below size.
  if ((bytes[i] & 0xC0) != 0x80) return 1;
  std::size_t end = i + 1;
  while (end < size && (bytes[end] & 0x40) == 0) ++end;
  return std::min(end + 1, size) - i;
}

// Moves the array's bytes down by n, zero bytes after them.
template <std::size_t N>
void TokenShiftDown(std::array<std::uint8_t, N>& bytes, std::size_t n) {
  // The limit keeps the iterators within the array; a shift of N or more leaves nothing but zeros.
  n = std::min(n, N);
  std::copy(bytes.begin() + static_cast<std::ptrdiff_t>(n), bytes.end(), bytes.begin());
  std::fill(bytes.end() - static_cast<std::ptrdiff_t>(n), bytes.end(), 0);
}

template <std::size_t N>
std::string TokenText(const std::array<std::uint8_t, N>& bytes) {
  // The whole array is copied, trailing zeros included; the callers pass the wanted start and
  // count on to TextOfPositions.
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace

// Splits the token at its first separator: what follows becomes a street choice and the token
// keeps what precedes it. In the Puerto Rico compass case the token itself is shortened from the
// front and no choice is made.
void StreetCandidateMatcher::AddHouseNumberChoice(HouseNumberToken& token) {
  // The count is limited to the token's capacity before it is used to read the class array.
  const int count = std::clamp(token.count, 0, HouseNumberToken::kPositions);
  const NumberSplitCounts split = CountNumberSplit(token.classes.data(), count);
  const int separators = split.separators, before = split.before, after = split.after;
  const int firstSeparator = split.firstSeparator, unrecognised = split.unrecognised;
  if (before == 1) {
    if (separators == 0) return;
    const bool compass = table != nullptr && token.position > 0 && token.position < table->positionCount &&
                         token.position < kInputTextSize && IsCompassLetter(table->CharacterAt(token.position, 0, false));
    if (afbuf != nullptr && afbuf->puerto_rico != 0 && token.form == kTokenCompassForm && compass) {
      const std::size_t firstBytes = TokenPositionBytes(token.readings.data(), token.readings.size(), 0);
      token.count = after;
      // Classes and text hold one entry for each position, while the first position may take
      // several bytes of the readings. With a three-byte run and one separator, the first two
      // arrays move by 2 and the readings by 4.
      TokenShiftDown(token.classes, static_cast<std::size_t>(separators + 1));
      TokenShiftDown(token.text, static_cast<std::size_t>(separators + 1));
      TokenShiftDown(token.readings, firstBytes + static_cast<std::size_t>(separators));
      return;
    }
  }
  // The split adds a choice only while there is none, so an existing choice is not displaced.
  if (separators == 0 || !choices.empty()) return;
  std::size_t readingsAt = 0;
  // Positions differ in byte length, so the offset is found by walking through the first
  // separator. For positions of 1, 3 and 1 bytes with the separator third, the readings start at
  // byte 5 but the plain text at 3.
  for (int i = 0; i <= firstSeparator && readingsAt < token.readings.size(); ++i) {
    readingsAt += TokenPositionBytes(token.readings.data(), token.readings.size(), readingsAt);
  }
  StreetChoice made;
  made.text = TextOfPositions(static_cast<std::int32_t>(readingsAt), after, TokenText(token.readings));
  made.secondText = TextOfPositions(firstSeparator + 1, after, TokenText(token.text));
  made.thirdText = std::string(static_cast<std::size_t>(after), '\x01');
  made.length = after;
  made.unrecognisedCount = unrecognised;
  made.wordGroup = workspace != nullptr ? workspace->wordGroup : -1;
  made.preferable = 1;
  choices.push_back(std::move(made));
  // The count is cut only after the choice has been built from the token's later positions.
  token.count = before;
  stopFilter = 1;
}

// Replaces the whole list by a shortened copy of its first choice. A cut of 0 leaves the list
// empty.
void StreetCandidateMatcher::TrimFirstChoice(std::int32_t cut) {
  choiceMatched = 0;
  if (choices.empty()) return;
  // A copy is needed, because clearing the list destroys the original.
  const StreetChoice first = choices.front();
  choices.clear();
  if (cut == 0) return;
  // A cut longer than the choice gives length 0 instead of a negative one.
  const std::size_t n = static_cast<std::size_t>(std::max(first.length - cut, 0));
  StreetChoice made;
  made.thirdText = first.thirdText.substr(0, std::min(n, first.thirdText.size()));
  made.secondText = first.secondText.substr(0, std::min(n, first.secondText.size()));
  // The text has its own length and is cut to the smaller: textLength 5 with n = 7 keeps 5.
  const std::size_t textBytes = std::min(static_cast<std::size_t>(std::max(first.textLength, 0)), n);
  made.text = first.text.substr(0, std::min(textBytes, first.text.size()));
  made.length = static_cast<std::int32_t>(n);
  made.wordGroup = workspace != nullptr ? workspace->wordGroup : -1;
  made.preferable = 1;
  made.designatorMark = designatorMark;
  choices.insert(choices.begin(), std::move(made));
}

bool ChoiceIsHouseNumber(const InputTextTable& table, int line, const StreetChoice& choice, std::string_view number) {
  if (number.empty() || line < 0 || line >= table.groupCount) return false;
  const ::WordGroup& group = table.groups[static_cast<std::size_t>(line)];
  // The words in reading order: the first one spelled as the number is
  // the house number.
  for (int i = std::min(group.wordCount, kMaxGroupWords) - 1; i >= 0; --i) {
    const WordAlternative& word = group.words[static_cast<std::size_t>(i)];
    if (word.length <= 0 || table.AlternativeText(&word) != number) continue;
    // The first word spelled like the number decides alone. A choice of the same spelling
    // elsewhere in the line fails on its start.
    return choice.length == word.length && choice.start == word.LastPosition();
  }
  return false;
}
