// The text form of the house number for a street's type-2 records: house
// numbers with letters, hyphens, blanks or fractions, compared character by
// character, copied with every reading of each character.
#include <array>
#include <cstdint>

#include "lookup/input_code.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_options.h"
#include "street/binary/street_search_input.h"
#include "street/candidates/street_line_word_tests.h"
#include "street/numbers/house_number_stage.h"

namespace {

constexpr int kMostTrimmedPositions = 4;
constexpr int kCutAtBlank = 3;
constexpr int kMostTextReadings = 4;

// The bytes of one run of readings (one byte, or from its opening byte to
// its closing byte), at most four, first to last.
struct ReadingRun {
  std::array<std::uint8_t, kMostTextReadings> bytes{};
  int count = 0;
};

ReadingRun RunAt(const std::array<std::uint8_t, kInputTextSize>& text, int k) {
  ReadingRun run;
  for (int i = k; i >= 0 && i < kInputTextSize && run.count < kMostTextReadings; ++i) {
    const std::uint8_t byte = text[static_cast<std::size_t>(i)];
    run.bytes[static_cast<std::size_t>(run.count++)] = byte;
    if ((byte & kReadingCloses) != 0 || (i == k && (byte & kReadingOpens) == 0)) break;
  }
  return run;
}

// Appends the run last reading first; false when the area is full.
bool AppendRun(const ReadingRun& run, std::array<std::uint8_t, StreetSearchInput::kTextReadingBytes>& area,
               int& used) {
  for (int i = run.count - 1; i >= 0; --i) {
    if (used >= StreetSearchInput::kTextReadingBytes) return false;
    area[static_cast<std::size_t>(used++)] = run.bytes[static_cast<std::size_t>(i)];
  }
  return true;
}

}  // namespace

int HouseNumberStage::CopyTextHouseNumber(int a, int n, StreetSearchInput& in) {
  const InputTextTable& t = TextTable();
  const auto classAt = [&](int p) {
    return WordTests().PositionInUse(p) ? t.positions[static_cast<std::size_t>(p)].cls : -1;
  };
  // Blanks trimmed at both ends, the span cut after its third blank.
  int start = a;
  int r = n;
  while (r > 0 && classAt(start) == kClassSeparator) {
    --start;
    --r;
  }
  while (r > 0 && classAt(start - r + 1) == kClassSeparator) --r;
  int d = 0;
  for (int o = 0; o < r; ++o) {
    if (classAt(start - o) != kClassSeparator) continue;
    if (++d == kCutAtBlank) {
      r = o + 1;
      d = kCutAtBlank - 1;
      break;
    }
  }
  if (n - r > kMostTrimmedPositions) return 0;

  const std::uint32_t letterMask = in.statistics.textNonDigitMask;
  int blanks = 0;
  int unreadable = 0;
  int characters = 0;
  int digitBytes = 0;
  int readingBytes = 0;
  int f = r - d;
  for (int o = 0; o < r && digitBytes < StreetSearchInput::kTextCharacters; ++o) {
    const int p = start - o;
    if (!WordTests().PositionInUse(p) || characters >= StreetSearchInput::kTextCharacters) break;
    const InputPosition& entry = t.positions[static_cast<std::size_t>(p)];
    const ReadingRun digits = RunAt(t.digitText, entry.digitIndex);
    const ReadingRun readings = RunAt(t.packedText, entry.packedIndex);
    if (entry.cls == kClassSeparator) {
      ++f;
      if (++blanks == 1 && lookupOptions.Get(Option::kWideningRules) != 0 && o == 3 && r == 5 && entry.word == 2) {
        in.textClasses[static_cast<std::size_t>(characters++)] = kClassSeparator;
        AppendRun(ReadingRun{{digits.bytes[0]}, 1}, in.textDigitReadings, digitBytes);
        AppendRun(ReadingRun{{readings.bytes[0]}, 1}, in.textReadings, readingBytes);
      }
      continue;
    }
    if (entry.cls == kClassUnrecognised) ++unreadable;
    if (entry.cls == kClassHyphen) in.hyphenFlag = 1;
    if (entry.cls == kClassSlash) in.fractionMark = entry.digitIndex + 1;
    const int bit = f - o - 1;
    const bool asDigit = entry.cls == kClassMixedReadings && o > 0 && o < r - 1 &&
                         (bit < 0 || bit > 31 || (letterMask & (1u << bit)) == 0);
    in.textClasses[static_cast<std::size_t>(characters++)] =
        static_cast<std::uint8_t>(asDigit ? kClassDigit : entry.cls);
    AppendRun(digits, in.textDigitReadings, digitBytes);
    AppendRun(asDigit ? digits : readings, in.textReadings, readingBytes);
  }
  in.textBlankCount = blanks;
  in.textUnreadableCount = unreadable;
  if (r - blanks > StreetSearchInput::kTextCharacters) return 0;
  in.textLength = r - blanks;
  in.textStartWord = a;
  // The text-range matching walks these positions of the number.
  in.positionCount = in.textLength;
  in.positionWord = in.textStartWord;
  return 1;
}
