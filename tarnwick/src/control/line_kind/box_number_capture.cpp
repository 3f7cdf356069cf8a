// Copying a box or route number out of the parsed input into the
// binary-match workspace. Positions a, a - 1, ... are the number's
// characters in reading order; a position's readings sit at its index of
// the packed and digit texts, a run of several marked by the opening and
// closing flags.

#include "control/box_number_capture.h"

#include <algorithm>
#include <cstdint>

#include "control/line_kind/line_kind_stage.h"
#include "lookup/input_code.h"
#include "lookup/input_text_table.h"
#include "street/binary/binary_match_workspace.h"

namespace {

enum class CaptureText { kDigits, kPacked };

const std::uint8_t* CaptureTextBytes(const InputTextTable& table, CaptureText text) {
  return text == CaptureText::kDigits ? table.digitText.data() : table.packedText.data();
}

int CaptureTextIndex(const InputTextTable& table, int p, CaptureText text) {
  const InputPosition& entry = table.positions[static_cast<std::size_t>(p)];
  return text == CaptureText::kDigits ? entry.digitIndex : entry.packedIndex;
}

// The index of the last reading of position p.
int LastReadingIndex(const InputTextTable& table, int p, CaptureText text) {
  const std::uint8_t* bytes = CaptureTextBytes(table, text);
  int k = CaptureTextIndex(table, p, text);
  if ((bytes[k] & kReadingOpens) == 0) return k;
  while (k + 1 < kInputTextSize && (bytes[k] & kReadingCloses) == 0) ++k;
  return k;
}

// Whether the position stands for a character nothing could read.
bool IsUnreadablePosition(const InputTextTable& table, int p) {
  const std::uint8_t code = table.packedText[static_cast<std::size_t>(table.positions[static_cast<std::size_t>(p)].packedIndex)];
  return code == kInputUnknownCode;
}

bool IsInsideTable(const InputTextTable& table, int p) {
  return p >= 0 && p < table.positionCount && p < kInputTextSize;
}

// Copies bytes high, high - 1, ..., low of a text into out (at most its
// size), leaving out blanks when asked; answers the number copied.
template <std::size_t N>
int CopyDescending(const std::uint8_t* bytes, int high, int low, bool dropBlanks, std::array<std::uint8_t, N>& out) {
  int n = 0;
  for (int k = high; k >= low && n < static_cast<int>(N); --k) {
    if (dropBlanks && bytes[k] == kInputBlankCode) continue;
    out[static_cast<std::size_t>(n++)] = bytes[k];
  }
  return n;
}

}  // namespace

void LineKindStage::CaptureBoxNumberText(int a, int& n, std::uint8_t& packedCount, std::uint8_t& secondCount, bool keep) {
  RouteNumberCapture& capture = BinaryWorkspace().routeCapture;
  capture.Clear();
  packedCount = 0;
  secondCount = 0;
  const InputTextTable& table = TextTable();
  if (!IsInsideTable(table, a) || n <= 0) return;
  const int bottom = std::max(a - n, 0);
  int stored = 0;
  for (int p = a; p >= 0 && stored < n && stored < RouteNumberCapture::kClasses; --p) {
    const int cls = table.positions[static_cast<std::size_t>(p)].cls;
    if (IsUnreadablePosition(table, p)) ++capture.unreadable;
    if (cls == kClassSeparator && !keep) {
      --n;
      ++capture.blanks;
      continue;
    }
    if (cls == kClassHyphen) ++capture.hyphens;
    capture.classes[static_cast<std::size_t>(stored++)] = static_cast<std::uint8_t>(cls);
  }
  const int secondHigh = LastReadingIndex(table, a, CaptureText::kDigits);
  const int secondLow = CaptureTextIndex(table, bottom, CaptureText::kDigits);
  secondCount = static_cast<std::uint8_t>(
      CopyDescending(table.digitText.data(), secondHigh, secondLow, !keep, capture.secondCodes));
  const int packedHigh = LastReadingIndex(table, a, CaptureText::kPacked);
  const int packedLow = CaptureTextIndex(table, bottom, CaptureText::kPacked);
  packedCount = static_cast<std::uint8_t>(
      CopyDescending(table.packedText.data(), packedHigh, packedLow, !keep, capture.packedCodes));
}

void LineKindStage::CaptureBoxNumber(int a, int& n) {
  BoxNumberCapture& capture = BinaryWorkspace().boxCapture;
  capture.Clear();
  const InputTextTable& table = TextTable();
  if (!IsInsideTable(table, a) || n <= 0) return;
  const int high = LastReadingIndex(table, a, CaptureText::kDigits);
  const int low = a - n >= 0 ? CaptureTextIndex(table, a - n, CaptureText::kDigits) + 1 : 0;
  int stored = 0;
  for (int p = a; p >= 0 && stored < n && stored < BoxNumberCapture::kClasses; --p) {
    const int cls = table.positions[static_cast<std::size_t>(p)].cls;
    if (IsUnreadablePosition(table, p)) ++capture.unreadable;
    if (cls == kClassSeparator) {
      --n;
      ++capture.blanks;
      continue;
    }
    capture.classes[static_cast<std::size_t>(stored++)] = static_cast<std::uint8_t>(cls);
  }
  const std::uint8_t* bytes = table.digitText.data();
  int k = high;
  // Leading zeros go; the last digit of the number stays.
  while (n > 1 && k >= low && (bytes[k] & kReadingCloses) == 0 && bytes[k] == kFirstDigitCode) {
    --k;
    --n;
  }
  int copied = 0;
  for (; k >= low && copied < BoxNumberCapture::kCodes && bytes[k] != kInputUnknownCode; --k)
    capture.codes[static_cast<std::size_t>(copied++)] = bytes[k];
  capture.codeCount = copied;
}
