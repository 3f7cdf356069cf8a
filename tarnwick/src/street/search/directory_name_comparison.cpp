// Questions the street-name match evaluation asks of the directory name
// under test (its codes and length) and of the input positions from a
// candidate's start; the engine's own tests of a candidate's positions.
#include "street/search/directory_name_comparison.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "addons/dirsearch/search_results.h"
#include "lookup/input_code.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_options.h"
#include "lookup/word_lexicon.h"
#include "street/candidates/street_line_word_tests.h"
#include "street/candidates/street_match_records.h"
#include "street/candidates/street_match_workspace.h"
#include "street/search/directory_name_text.h"

namespace {

// Compares one directory name with the input positions it faces, either to answer a yes-or-no
// question or to count the differences into a match. SetDirectoryName has to run first, because
// the other methods read the codes, length and text it stores. Code i faces the position i further
// on from the start, so the codes stay in stored order while the text is turned into reading
// order. DirectoryNameTest picks a question by selector and hands the longer ones to helpers;
// AdjustMatchSpan walks name and input together and writes its counts back to the match at the
// end.
constexpr int kMostComparedPositions = 32;
constexpr std::uint8_t kNameCodeMask = 0x3F;
constexpr int kNameBlankCode = 28;
constexpr int kNameCodeSixtyThree = 63;
constexpr int kNameCodeSix = 6;

bool IsNameDigitCode(int code) { return code >= kFirstDigitCode && code <= kFirstDigitCode + 9; }

bool OpensRun(std::uint8_t byte) { return (byte & kReadingOpens) != 0; }
bool ClosesRun(std::uint8_t byte) { return (byte & kReadingCloses) != 0; }

}  // namespace

void DirectoryNameComparison::SetDirectoryName(std::span<const std::uint8_t> record, std::size_t offset) {
  std::string codes;
  DecodePackedText(directoryNameText, record, offset, codes, directoryNameLength, 1);
  // Codes of a longer previous name stay in the array behind the new ones, so every reader has to
  // stop at DirectoryNameLength().
  for (std::size_t i = 0; i < codes.size() && i < directoryNameCodes.size(); ++i) {
    directoryNameCodes[i] = static_cast<std::uint8_t>(codes[i]);
  }
}

bool DirectoryNameComparison::NameHoldsCode(int code) const {
  for (int i = 0; i < DirectoryNameLength(); ++i) {
    if (directoryNameCodes[static_cast<std::size_t>(i)] == code) return true;
  }
  return false;
}

int DirectoryNameComparison::DirectoryNameLength() const {
  // The length is a public member, so it is clamped here to the array before it is used as a
  // bound.
  return directoryNameLength < 0 ? 0 : std::min<int>(directoryNameLength, kDirectoryNameCodes);
}

bool DirectoryNameComparison::PositionClassBelowNameLength(int start, int cls, bool digitInName) const {
  const InputTextTable& table = words_.Table();
  for (int i = 0; i < DirectoryNameLength(); ++i) {
    const int p = start + i;
    if (p < 0 || p >= kInputTextSize) break;
    // With digitInName set, positions facing a non-digit code are passed over, not treated as an
    // answer.
    if (digitInName && !IsNameDigitCode(directoryNameCodes[static_cast<std::size_t>(i)])) continue;
    if (table.positions[static_cast<std::size_t>(p)].cls == cls) return true;
  }
  return false;
}

bool DirectoryNameComparison::FirstReadingDiffersFromName(int start) const {
  if (DirectoryNameLength() == 0 || start < 0 || start >= kInputTextSize) return false;
  const InputTextTable& table = words_.Table();
  const int first = directoryNameCodes[0];
  int k = table.positions[static_cast<std::size_t>(start)].packedIndex;
  if (k < 0 || k >= kInputTextSize) return false;
  const std::uint8_t byte = table.packedText[static_cast<std::size_t>(k)];
  // A byte without the opening flag is the only reading and is compared whole; the bytes of a run
  // carry flags that must be masked off first.
  if (!OpensRun(byte)) return byte != first;
  for (; k < kInputTextSize; ++k) {
    const std::uint8_t reading = table.packedText[static_cast<std::size_t>(k)];
    // The closing reading decides if none before it agreed: readings 5 and 9 against a first code
    // 9 answer false, against a first code 3 true.
    if (ClosesRun(reading)) return (reading & kNameCodeMask) != first;
    if ((reading & kNameCodeMask) == first) return false;
  }
  return true;
}

bool DirectoryNameComparison::NameDiffersByOneCode(int start) const {
  const int o = DirectoryNameLength();
  if (start < 0 || start >= kInputTextSize) return false;
  const InputTextTable& table = words_.Table();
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
  // The walk stops at the first code that is not met. With five plain codes, four agreements and
  // then a miss give 4 and answer true, while a miss at the second code leaves 1 and answers
  // false. An empty name would need -1 and never passes.
  return counted == o - 1;
}

int DirectoryNameComparison::DirectoryNameTest(int selector, int start, int count, int /*unused*/) const {
  // The count serves as a limit only; the questions themselves are bounded by the name's length.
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
      // The length is tested first because the second code may be left over from an earlier name.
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

namespace {

constexpr int kMostSpanSteps = 256;

// The state of one comparison walk of the directory name with the input.
struct NameWalk {
  int j = 0;    // the directory code compared
  int u = 0;    // the input's shift against the name
  int n = 0;    // input blanks that may still be dropped
  int extra = 0;  // extra input characters still allowed
  int ins = 0;  // directory characters the input may lack
  // Set by a match and cleared by a plain mismatch; skipped blanks and unreadable characters leave
  // it alone. The repairs for doubled and exchanged letters require it.
  bool prev = false;
  int matches = 0, mismatches = 0, unreadable = 0, blanks = 0, swaps = 0;
  // Remembered during the walk and settled after it, when the missing count is known.
  bool firstMissing = false;
};

}  // namespace

bool DirectoryNameComparison::ReadsNameCode(int q, int code) const {
  // Answers false for a position not in use, so the walk can ask about the position after the
  // current one without a check of its own.
  if (!wordTests_.PositionInUse(q)) return false;
  const char c = InputCodeChar(code);
  return c != '\0' && words_.Table().CanReadAs(q, c, false);
}

void DirectoryNameComparison::AdjustMatchSpan(int start, int /*spanWord*/, DirectoryMatch& match) {
  const InputTextTable& t = words_.Table();
  int length = match.matchedLength;
  // The match keeps all its old counts on this return.
  if (length > kMostComparedPositions) return;
  const int o = DirectoryNameLength();
  // Outside the name the code is -1, which equals no byte of the packed text.
  const auto code = [&](int j) { return j >= 0 && j < o ? directoryNameCodes[static_cast<std::size_t>(j)] : -1; };
  const bool nameHasBlank = directoryNameText.find(' ') != std::string::npos;
  NameWalk w;
  // The difference in length sets what the walk may spend. A name of 5 against a length of 7
  // allows two extra characters; with allowedExtra 2 the length drops to 5 instead and two input
  // blanks may be dropped.
  if (o < length) {
    if (match.allowedExtra != 0) {
      length -= match.allowedExtra;
      w.n = match.allowedExtra;
    } else {
      w.extra = length - o;
    }
  }
  // Taken after the length was reduced: a name of 6, a length of 7 and allowedExtra 2 leave a
  // length of 5, so one name character may be lacking.
  w.ins = o > length ? o - length : 0;
  // The match's own count stands unless the name proves longer than the length below.
  int missing = match.changeC;
  const auto reads = [&](int q, int j) { return ReadsNameCode(q, code(j)); };
  // A position with several readings: those before the last first, then
  // the last.
  const auto compareGroup = [&](int q) {
    std::array<int, 5> readings{};
    int count = 0;
    for (int k = t.positions[static_cast<std::size_t>(q)].packedIndex; k >= 0 && k < kInputTextSize && count < 5; ++k) {
      const std::uint8_t byte = t.packedText[static_cast<std::size_t>(k)];
      readings[static_cast<std::size_t>(count++)] = byte & kNameCodeMask;
      if ((byte & kReadingCloses) != 0) break;
    }
    const int last = readings[static_cast<std::size_t>(count - 1)];
    bool resolved = false;
    for (int r = 0; r < count - 1 && r < 4; ++r) {
      const int reading = readings[static_cast<std::size_t>(r)];
      if (reading == code(w.j)) {
        ++w.matches;
        w.prev = true;
        ++w.j;
        return;
      }
      if (code(w.j) == kNameBlankCode && w.ins > 0 && reads(q, w.j + 1)) {
        ++w.j;
        ++w.blanks;
        --w.ins;
        // The next code is already known to be readable here, so if the last reading does not fit,
        // the step ends without counting a mismatch.
        resolved = true;
        continue;
      }
      if (w.n > 0 && reading == kNameBlankCode && reads(q + 1, w.j)) {
        --w.n;
        // Moving u but not j makes the same name code face the next input position.
        ++w.u;
        return;
      }
    }
    if (!resolved && code(w.j) == kNameBlankCode && w.ins > 0 && last != kNameBlankCode && reads(q, w.j + 1)) {
      ++w.j;
      ++w.blanks;
      --w.ins;
      resolved = true;
    }
    if (last == code(w.j)) {
      ++w.matches;
      w.prev = true;
      ++w.j;
      return;
    }
    if (!resolved && w.ins > 0 && w.j < o - 1 && reads(q, w.j + 1) && (w.j > 0 || o >= 2)) {
      --w.ins;
      // The name moves on one code and the shift goes back one, so the same position is compared
      // with the next code.
      --w.u;
      ++w.j;
      return;
    }
    if (w.extra > 0 && reads(q + 1, w.j)) {
      --w.extra;
      ++w.u;
      return;
    }
    if (!resolved) {
      ++w.mismatches;
      w.prev = false;
    }
    ++w.j;
  };
  // Some steps move only the shift and bring j no nearer to the end, so the number of steps is
  // limited as well.
  for (int steps = 0; w.j < o && steps < kMostSpanSteps; ++steps) {
    const int q = start + w.u + w.j;
    if (!wordTests_.PositionInUse(q)) {
      ++w.mismatches;
      ++w.j;
      continue;
    }
    const InputPosition& entry = t.positions[static_cast<std::size_t>(q)];
    const std::uint8_t first = t.packedText[static_cast<std::size_t>(entry.packedIndex)];
    if ((first & kReadingOpens) != 0) {
      compareGroup(q);
      continue;
    }
    const int d = code(w.j);
    if (first == d) {
      ++w.matches;
      w.prev = true;
      ++w.j;
      continue;
    }
    // A blank the input lacks: two codes are used up against one position. From j 3 and u 0 the
    // walk goes to j 5 and u -1, so the position advances from start + 3 to start + 4, and the
    // letter behind the blank counts as the match.
    if (d == kNameBlankCode && w.ins > 0 && reads(q, w.j + 1)) {
      ++w.blanks;
      ++w.matches;
      --w.u;
      --w.ins;
      w.j += 2;
      continue;
    }
    if (w.n > 0 && first == kNameBlankCode && reads(q + 1, w.j)) {
      --w.n;
      ++w.u;
      continue;
    }
    if (w.extra > 0 && reads(q + 1, w.j)) {
      --w.extra;
      ++w.u;
      continue;
    }
    // Tested after the blank and extra-character rules, so an unrecognised position is first
    // offered as an extra character and counts as unreadable only if that fails.
    if (entry.cls == kClassUnrecognised) {
      ++w.unreadable;
      ++w.j;
      continue;
    }
    if (w.n == 0) {
      // Without the nine-rules option, a blank in an input longer than the name is passed over at
      // no cost and without using up an allowance.
      if (first == kNameBlankCode && o < length && lookupOptions.Get(Option::kProfileNineRules) == 0) {
        ++w.u;
        continue;
      }
      // A blank facing the last code shortens the length, so one character is counted as missing
      // after the walk: with both at 6 and j 5, the length becomes 5 and 6 - 5 gives 1.
      if (first == kNameBlankCode && o == length && (match.flags & 4) != 0 && w.j + 1 == length) length = w.j;
    }
    if (w.j < o - 1 && w.ins > 0 && reads(q, w.j + 1)) {
      --w.ins;
      --w.u;
      if (w.j == 0 && !nameHasBlank && (match.flags & 8) == 0) w.firstMissing = true;
      ++w.j;
      continue;
    }
    // Counted before the two repairs, so a doubled or exchanged letter shows up as one mismatch
    // and one swap.
    ++w.mismatches;
    if (w.j > 0 && w.prev && reads(q, w.j + 1) && code(w.j) == code(w.j - 1)) {
      // A doubled letter of the name the input has once.
      ++w.swaps;
      // Codes A L L E against input A L E, with no missing character left to spend: at j 2 the
      // input reads E, the shift drops to -1, and E is compared again at j 3, where it matches.
      --w.u;
    } else if (w.j > 0 && w.prev && w.j + 1 < o && reads(q, w.j + 1) && reads(q + 1, w.j)) {
      // Two letters exchanged: the second is taken with the first.
      ++w.swaps;
      // Together with the step below, j passes both exchanged letters while the shift stays the
      // same.
      ++w.j;
    } else {
      w.prev = false;
    }
    ++w.j;
  }
  if (length < o) missing = o - length;
  // A lenient match longer than four characters is forgiven two mismatches: 5 matches and 3
  // mismatches become 7 and 1.
  if (match.lenient != 0 && w.mismatches > 2 && length > 4) {
    w.matches += 2;
    w.mismatches -= 2;
  }
  // A lacking first character is excused: it leaves the missing count and is credited as a match.
  if (w.firstMissing) {
    --missing;
    ++w.matches;
  }
  match.changeB = w.mismatches;
  match.changeA = w.unreadable;
  match.changeD = w.blanks;
  match.nameLength = w.matches;
  match.penaltyCount = w.swaps;
  match.changeC = missing;
  // Needs the settled missing count. A name of 5 against a length of 7 marks 2 surplus characters;
  // otherwise the mark keeps its value.
  if (missing == 0 && o < length) match.markC = length - o;
}
