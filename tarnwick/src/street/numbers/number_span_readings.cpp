// The digit readings of a number span beside a street name: its reading
// combinations, its packed text and each reading packed.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "lookup/digit_readings.h"
#include "lookup/input_code.h"
#include "lookup/input_text_table.h"
#include "street/candidates/street_candidate_matcher.h"
#include "street/numbers/house_number_stage.h"

namespace {

constexpr int kLongestReadSpan = 10;
constexpr int kMostSpanReadings = 4;
constexpr int kSpanRoom = 40;

// Where the packed-text run of position p lies: its byte, or the whole run
// of readings it opens (none for a position outside the text).
struct SpanReadingRun {
  int first = 0;
  int length = 0;
};

SpanReadingRun SpanPositionRun(const InputTextTable& t, int p) {
  SpanReadingRun run;
  int k = t.positions[static_cast<std::size_t>(p)].packedIndex;
  if (k < 0 || k >= kInputTextSize) return run;
  run.first = k;
  run.length = 1;
  std::uint8_t last = t.packedText[static_cast<std::size_t>(k)];
  if ((last & kReadingOpens) == 0) return run;
  while (++k < kInputTextSize && (last & kReadingCloses) == 0) {
    last = t.packedText[static_cast<std::size_t>(k)];
    ++run.length;
  }
  return run;
}

// The packed text of count counted positions upwards from start (at most
// a span's longest), written in print order (the highest position first);
// whole runs only, as far as the room allows.
void CopySpanPackedText(const InputTextTable& t, int start, int count, std::uint8_t* out, int room) {
  std::array<SpanReadingRun, kLongestReadSpan> runs;  // in scan order
  const int wanted = std::min(count, kLongestReadSpan);
  int taken = 0;
  const int last = std::min(t.positionCount, kMaxScanPositions);
  for (int p = start; p >= 0 && p < last && taken < wanted; ++p) {
    if (CountsAsCharacter(t, p)) runs[static_cast<std::size_t>(taken++)] = SpanPositionRun(t, p);
  }
  int o = 0;
  for (int r = taken - 1; r >= 0; --r) {
    const SpanReadingRun& run = runs[static_cast<std::size_t>(r)];
    if (o + run.length > room) break;
    std::copy_n(t.packedText.begin() + run.first, run.length, out + o);
    o += run.length;
  }
}

}  // namespace

int HouseNumberStage::ReadNumberSpan(DecodedStreetRecord& span) const {
  std::fill(std::begin(span.readingCharacters), std::end(span.readingCharacters), '\0');
  std::fill(std::begin(span.packedText), std::end(span.packedText), std::uint8_t{0});
  std::fill(std::begin(span.packedReadings), std::end(span.packedReadings), std::uint8_t{0});
  span.readingCount = 0;
  const int n = span.positionLength;
  if (n < 1 || n > kLongestReadSpan) return 0;
  const InputTextTable& t = TextTable();
  const int count = CollectReadings(t, span.startPosition, n, span.readingCharacters, kSpanRoom, kMostSpanReadings, true);
  if (count < 0) {
    std::fill(std::begin(span.readingCharacters), std::end(span.readingCharacters), '\0');
    return count;
  }
  span.readingCount = count;
  CopySpanPackedText(t, span.startPosition, n, span.packedText, kSpanRoom);
  for (int i = 0; i < count; ++i) {
    PackDigits(&span.readingCharacters[i * n], &span.packedReadings[i * kDecodedReadingStride], n);
  }
  return count;
}
