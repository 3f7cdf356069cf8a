#include <cstddef>
#include <cstdint>
#include <vector>

#include "lookup/input_code.h"
#include "lookup/input_text_table.h"
#include "result/inquiry/ocr_detail_record_stage.h"

namespace {

bool IsFractionPosition(const InputTextTable& table, int p) { return p >= 0 && p < table.positionCount; }

// Positions outside the table give class 0, so callers may look one or two places below a position
// without checking bounds.
int FractionClassAt(const InputTextTable& table, int p) {
  return IsFractionPosition(table, p) ? table.positions[static_cast<std::size_t>(p)].cls : 0;
}

bool IsFractionDigit(const InputTextTable& table, int p) {
  const int cls = FractionClassAt(table, p);
  return cls == kClassDigit || cls == kClassDigitReadings;
}

// Below a slash stands a digit, or a separator with a digit below it.
bool DigitBelowSlash(const InputTextTable& table, int slash) {
  return IsFractionDigit(table, slash - 1) ||
         (FractionClassAt(table, slash - 1) == kClassSeparator && IsFractionDigit(table, slash - 2));
}

// The digit readings of p in order, from the digit text.
std::vector<char> FractionDigitReadings(const InputTextTable& table, int p) {
  std::vector<char> digits;
  auto take = [&](std::uint8_t byte) {
    const int code = byte & 0x3F;
    if (code >= kFirstDigitCode && code < kFirstDigitCode + 10) digits.push_back(InputCodeChar(code));
  };
  int k = table.positions[static_cast<std::size_t>(p)].digitIndex;
  if (k < 0 || k >= kInputTextSize) return digits;
  // Without the opening mark the entry is a single reading. With it, readings are collected up to
  // the closing mark or the end of the text.
  if ((table.digitText[static_cast<std::size_t>(k)] & kReadingOpens) == 0) {
    take(table.digitText[static_cast<std::size_t>(k)]);
    return digits;
  }
  for (; k < kInputTextSize; ++k) {
    const std::uint8_t byte = table.digitText[static_cast<std::size_t>(k)];
    take(byte);
    if ((byte & kReadingCloses) != 0) break;
  }
  return digits;
}

// The one digit reading, or among several the first from low to high.
char FractionDigit(const InputTextTable& table, int p, char low, char high) {
  // A sole reading is returned even if it lies outside low to high; the range only decides among
  // several. Readings 7 and 1 with the range '1' to '3' give '1', and none in range gives NUL.
  const std::vector<char> digits = FractionDigitReadings(table, p);
  if (digits.size() == 1) return digits[0];
  for (const char digit : digits) {
    if (digit >= low && digit <= high) return digit;
  }
  return '\0';
}

}  // namespace

void OcrDetailRecordStage::FractionAfter(char* out, int position) const {
  out[0] = '\0';
  const InputTextTable& table = TextTable();
  if (!IsFractionDigit(table, position)) return;
  int slash = -1;
  if (FractionClassAt(table, position - 1) == kClassSlash) {
    slash = position - 1;
  } else if (FractionClassAt(table, position - 2) == kClassSlash) {
    slash = position - 2;
  }
  if (slash < 0 || !DigitBelowSlash(table, slash)) return;
  const int denominator = IsFractionDigit(table, slash - 1) ? slash - 1 : slash - 2;
  const char top = FractionDigit(table, position, '1', '3');
  const char bottom = FractionDigit(table, denominator, '2', '4');
  if (top == '\0' || bottom == '\0') return;
  out[0] = top;
  out[1] = '/';
  out[2] = bottom;
  out[3] = '\0';
}
