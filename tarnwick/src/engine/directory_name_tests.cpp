// Questions the street-name match evaluation asks of the directory name
// under test (its codes and length, held by the engine) and of the input
// positions from a candidate's start.
#include <algorithm>
#include <cstdint>

#include "engine/input_code.h"
#include "engine/input_text_table.h"
#include "engine/zip5.h"

namespace {

constexpr int kMostComparedPositions = 32;
constexpr std::uint8_t kNameCodeMask = 0x3F;
constexpr int kNameBlankCode = 28;
constexpr int kNameCodeSixtyThree = 63;
constexpr int kNameCodeSix = 6;

// Relies on the ten digit codes being consecutive from kFirstDigitCode on.
bool IsNameDigitCode(int code) { return code >= kFirstDigitCode && code <= kFirstDigitCode + 9; }

bool OpensRun(std::uint8_t byte) { return (byte & kReadingOpens) != 0; }
bool ClosesRun(std::uint8_t byte) { return (byte & kReadingCloses) != 0; }

}  // namespace

// A count outside 1 to 32 or a negative start answers 0. A window running past the table is cut at
// its end, so fewer than count positions may be looked at.
int ZIP5::CountPositionsOfClass(int start, int count, int cls) const {
  if (count <= 0 || count > kMostComparedPositions || start < 0) return 0;
  const InputTextTable& table = *textTable_;
  int n = 0;
  for (int p = start; p < start + count && p < kInputTextSize; ++p) {
    if (table.positions[static_cast<std::size_t>(p)].cls == cls) ++n;
  }
  return n;
}

bool ZIP5::NameHoldsCode(int code) const {
  for (int i = 0; i < DirectoryNameLength(); ++i) {
    if (directoryNameCodes[static_cast<std::size_t>(i)] == code) return true;
  }
  return false;
}

// A negative stored length counts as an empty name, and a long one is capped at the array's size.
// The loops over directoryNameCodes rely on this for their bounds.
int ZIP5::DirectoryNameLength() const {
  return directoryNameLength < 0 ? 0 : std::min<int>(directoryNameLength, kDirectoryNameCodes);
}

// Pairs code i of the name with input position start + i and looks for a position of the class.
// With digitInName, positions that face a non-digit code of the name are passed over.
bool ZIP5::PositionClassBelowNameLength(int start, int cls, bool digitInName) const {
  const InputTextTable& table = *textTable_;
  for (int i = 0; i < DirectoryNameLength(); ++i) {
    const int p = start + i;
    if (p < 0 || p >= kInputTextSize) break;
    if (digitInName && !IsNameDigitCode(directoryNameCodes[static_cast<std::size_t>(i)])) continue;
    if (table.positions[static_cast<std::size_t>(p)].cls == cls) return true;
  }
  return false;
}

// True when no reading of the start position equals the name's first code. An empty name or a
// start outside the table answers false, so false does not by itself mean agreement.
bool ZIP5::FirstReadingDiffersFromName(int start) const {
  if (DirectoryNameLength() == 0 || start < 0 || start >= kInputTextSize) return false;
  const InputTextTable& table = *textTable_;
  const int first = directoryNameCodes[0];
  // A position may take several packed bytes, so the table's index is needed to get from the
  // position to its first byte.
  int k = table.positions[static_cast<std::size_t>(start)].packedIndex;
  if (k < 0 || k >= kInputTextSize) return false;
  const std::uint8_t byte = table.packedText[static_cast<std::size_t>(k)];
  if (!OpensRun(byte)) return byte != first;
  for (; k < kInputTextSize; ++k) {
    const std::uint8_t reading = table.packedText[static_cast<std::size_t>(k)];
    // The closing byte holds a reading too, so it is compared before the run ends. Its flag bits
    // are masked off first, as the name's codes carry none.
    if (ClosesRun(reading)) return (reading & kNameCodeMask) != first;
    if ((reading & kNameCodeMask) == first) return false;
  }
  return true;
}

// Counts agreeing codes from the front and stops at the first byte or run that does not agree.
// With plain bytes and a five-code name, four agreements and a differing fifth give 4, which is 5
// - 1, so true; five agreements give false, and so does a difference at the second code, which
// leaves the count at 1.
bool ZIP5::NameDiffersByOneCode(int start) const {
  const int o = DirectoryNameLength();
  if (start < 0 || start >= kInputTextSize) return false;
  const InputTextTable& table = *textTable_;
  const int base = table.positions[static_cast<std::size_t>(start)].packedIndex;
  int counted = 0;
  // Byte i of the packed text faces code i of the name, whatever runs of
  // readings lie between.
  for (int i = 0; i < o; ++i) {
    int k = base + i;
    if (k < 0 || k >= kInputTextSize) break;
    const int code = directoryNameCodes[static_cast<std::size_t>(i)];
    const std::uint8_t byte = table.packedText[static_cast<std::size_t>(k)];
    if (!OpensRun(byte)) {
      if (byte != code) break;
      ++counted;
      continue;
    }
    if (ClosesRun(byte)) break;
    bool agreed = false;
    for (; k < kInputTextSize; ++k) {
      const std::uint8_t reading = table.packedText[static_cast<std::size_t>(k)];
      if (ClosesRun(reading)) break;
      if ((reading & kNameCodeMask) == code) {
        ++counted;
        agreed = true;
      }
    }
    if (!agreed) break;
  }
  return counted == o - 1;
}

// Answers 1 or 0 for the test the selector names; an unlisted selector answers 0. The count serves
// just as a gate here: above 32 no test is run, and below that it does not limit the positions
// examined.
int ZIP5::DirectoryNameTest(int selector, int start, int count, int /*unused*/) const {
  if (count > kMostComparedPositions) return 0;
  bool answer = false;
  switch (selector) {
    case 6:
      for (int i = 0; i < DirectoryNameLength() && !answer; ++i) {
        answer = IsNameDigitCode(directoryNameCodes[static_cast<std::size_t>(i)]);
      }
      break;
    case 9:
      answer = PositionClassBelowNameLength(start, kClassUnrecognised, true);
      break;
    case 10:
      answer = FirstReadingDiffersFromName(start);
      break;
    case 11:
      answer = PositionClassBelowNameLength(start, kClassSeparator, false);
      break;
    case 12:
      answer = NameHoldsCode(kNameCodeSixtyThree);
      break;
    case 13:
      // The length is checked first so that entry 1 is read only when it belongs to the name.
      answer = DirectoryNameLength() >= 2 && directoryNameCodes[1] == kNameBlankCode;
      break;
    case 14:
      answer = NameDiffersByOneCode(start);
      break;
    case 15:
      answer = NameHoldsCode(kNameCodeSix);
      break;
    default:
      break;
  }
  return answer ? 1 : 0;
}
