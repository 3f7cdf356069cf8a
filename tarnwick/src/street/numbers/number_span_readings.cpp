// The digit readings of a number span beside a street name: its reading
// combinations, its packed text and each reading packed.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "lookup/digit_readings.h"
#include "lookup/input_code.h"
#include "lookup/input_text_table.h"
#include "lookup/zip5.h"
#include "street/candidates/street_candidate_matcher.h"

namespace {

constexpr int kLongestReadSpan = 10;
constexpr int kMostSpanReadings = 4;
constexpr int kSpanRoom = 40;

// The packed-text run of position p: its byte, or the whole run of
// readings it opens.
std::vector<std::uint8_t> SpanPositionRun(const InputTextTable& t, int p) {
  std::vector<std::uint8_t> run;
  int k = t.positions[static_cast<std::size_t>(p)].packedIndex;
  if (k < 0 || k >= kInputTextSize) return run;
  run.push_back(t.packedText[static_cast<std::size_t>(k)]);
  if ((run.back() & kReadingOpens) == 0) return run;
  while (++k < kInputTextSize && (run.back() & kReadingCloses) == 0) run.push_back(t.packedText[static_cast<std::size_t>(k)]);
  return run;
}

// The packed text of count counted positions upwards from start, written in
// print order (the highest position first); whole runs only, as far as the
// room allows.
void CopySpanPackedText(const InputTextTable& t, int start, int count, std::uint8_t* out, int room) {
  std::vector<std::vector<std::uint8_t>> runs;  // in scan order
  const int last = std::min(t.positionCount, kMaxScanPositions);
  for (int p = start; p >= 0 && p < last && static_cast<int>(runs.size()) < count; ++p) {
    if (CountsAsCharacter(t, p)) runs.push_back(SpanPositionRun(t, p));
  }
  int o = 0;
  for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
    if (o + static_cast<int>(run->size()) > room) break;
    std::copy(run->begin(), run->end(), out + o);
    o += static_cast<int>(run->size());
  }
}

}  // namespace

int ZIP5::ReadNumberSpan(DecodedStreetRecord& span) const {
  std::fill(std::begin(span.readingCharacters), std::end(span.readingCharacters), '\0');
  std::fill(std::begin(span.packedText), std::end(span.packedText), std::uint8_t{0});
  std::fill(std::begin(span.packedReadings), std::end(span.packedReadings), std::uint8_t{0});
  span.readingCount = 0;
  const int n = span.positionLength;
  if (n < 1 || n > kLongestReadSpan) return 0;
  const InputTextTable& t = *textTable_;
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
