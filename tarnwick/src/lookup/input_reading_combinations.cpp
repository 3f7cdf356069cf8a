// The readings of a run of input positions, as every combination of them or
// as one packed string, and the letter pattern of a run of positions.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "lookup/input_code.h"
#include "lookup/input_text_table.h"
#include "lookup/zip5.h"

namespace {

constexpr int kMostReadingPositions = 9;
constexpr int kMostReadingsOfPosition = 5;
constexpr int kMostPatternPositions = 10;

bool IsNonCharacterClass(int cls) { return cls == kClassSeparator || (cls >= kClassAmpersand && cls <= kClassHyphen); }

// The readings of position p, from the plain or the packed text; 0, or the
// failure of EnumerateReadings.
int CollectPositionReadings(const InputTextTable& table, int p, bool packed, std::string& out) {
  out.clear();
  int k = table.positions[static_cast<std::size_t>(p)].packedIndex;
  const auto take = [&](int index) {
    const std::uint8_t code = table.packedText[static_cast<std::size_t>(index)];
    out += packed ? static_cast<char>(code & 0x3F) : static_cast<char>(table.plainText[static_cast<std::size_t>(index)]);
  };
  const std::uint8_t first = table.packedText[static_cast<std::size_t>(k)];
  if ((first & kReadingOpens) != 0 && (first & kReadingCloses) != 0) return -6;
  if ((first & kReadingOpens) == 0) {
    take(k);
    return 0;
  }
  for (;; ++k) {
    if (k >= kInputTextSize) return -7;
    const std::uint8_t code = table.packedText[static_cast<std::size_t>(k)];
    // Tested before the reading is taken, so five readings pass and a sixth fails even when it
    // carries the closing flag.
    if (static_cast<int>(out.size()) == kMostReadingsOfPosition) return -5;
    // Only the position's own first byte may carry the opening flag; another one further on means
    // the run was not closed.
    if (k != table.positions[static_cast<std::size_t>(p)].packedIndex && (code & kReadingOpens) != 0) return -6;
    take(k);
    if ((code & kReadingCloses) != 0) return 0;
  }
}

}  // namespace

// Collects the readings of count character positions from start upwards, which is backwards in
// reading order, and turns the order round when writing. The plain form answers the number of
// combinations, written one after another without separator or terminator; the packed form answers
// 0. Negative answers are failures, and out is not written on any of them.
int ZIP5::EnumerateReadings(int start, int count, char* out, int size, int maxCombinations, bool skip, bool packed) {
  if (count > kMostReadingPositions) return -4;
  const InputTextTable& table = TextTable();
  const int end = std::min(table.positionCount, kInputTextSize);
  std::vector<std::string> readings;
  std::string position;
  for (int p = start; static_cast<int>(readings.size()) < count; ++p) {
    if (p < 0 || p >= end) {
      // A run one character short is accepted, and the result then covers count - 1 characters; a
      // greater shortage fails with -7.
      if (static_cast<int>(readings.size()) == count - 1) break;
      return -7;
    }
    if (IsNonCharacterClass(table.positions[static_cast<std::size_t>(p)].cls)) {
      if (!skip) return -1;
      continue;
    }
    const int failure = CollectPositionReadings(table, p, packed, position);
    if (failure != 0) return failure;
    readings.push_back(position);
  }
  const int positions = static_cast<int>(readings.size());
  if (packed) {
    std::string text;
    for (const std::string& r : readings) {
      std::string marked = r;
      // The flags stripped on collecting are set again around a run of several; after the reversal
      // below, its closing byte comes before its opening one.
      if (marked.size() > 1) {
        marked.front() = static_cast<char>(marked.front() | kReadingOpens);
        marked.back() = static_cast<char>(marked.back() | kReadingCloses);
      }
      text += marked;
    }
    std::reverse(text.begin(), text.end());
    // The packed string is checked against the buffer as the plain form is.
    if (static_cast<int>(text.size()) > size) return -2;
    std::memcpy(out, text.data(), text.size());
    return 0;
  }
  // At most 9 positions of 5 readings give 1,953,125 combinations, so the product cannot overflow.
  long long combinations = 1;
  for (const std::string& r : readings) combinations *= static_cast<long long>(r.size());
  if (combinations > maxCombinations) return -3;
  if (static_cast<long long>(size) < positions * combinations) return -2;
  char* at = out;
  // c is taken as a number with one digit per position, whose base is that position's number of
  // readings. With 1 and 7 at the lowest position and A and B above it, the output is A1A7B1B7 and
  // the answer 4.
  for (long long c = 0; c < combinations; ++c) {
    // The lowest position varies fastest; the highest is written first.
    long long rest = c;
    std::string group(static_cast<std::size_t>(positions), ' ');
    for (int i = 0; i < positions; ++i) {
      const std::string& r = readings[static_cast<std::size_t>(i)];
      group[static_cast<std::size_t>(positions - 1 - i)] = r[static_cast<std::size_t>(rest % static_cast<long long>(r.size()))];
      rest /= static_cast<long long>(r.size());
    }
    std::memcpy(at, group.data(), group.size());
    at += positions;
  }
  return static_cast<int>(combinations);
}

// Bit i stands for the i-th character position from start up, so a digit with a letter above it,
// read as A1, gives 2. A count above 10 answers 0, the same as a run without letters.
std::uint32_t ZIP5::PositionClassPattern(int start, int count) const {
  if (count > kMostPatternPositions) return 0;
  const InputTextTable& table = *textTable_;
  const int end = std::min(table.positionCount, kInputTextSize);
  std::uint32_t pattern = 0;
  int collected = 0;
  for (int p = std::max(start, 0); p < end && collected < count; ++p) {
    const InputPosition& entry = table.positions[static_cast<std::size_t>(p)];
    if (IsNonCharacterClass(entry.cls)) continue;
    bool letter = entry.cls == kClassLetter || entry.cls == kClassLetterReadings;
    // Of several mixed readings, the first stored one alone decides.
    if (entry.cls == kClassMixedReadings) letter = (table.packedText[static_cast<std::size_t>(entry.packedIndex)] & 0x3F) < kFirstDigitCode;
    // Higher positions come earlier in reading order: the more significant bits.
    if (letter) pattern |= 1u << collected;
    ++collected;
  }
  return pattern;
}
