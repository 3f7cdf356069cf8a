// Directional alternatives read from single positions: a one-letter
// directional after the street name, and the directionals an unreadable
// character in front of it may have been.
#include <array>
#include <cstdint>
#include <utility>

#include "database/access/six_bit_code.h"
#include "lookup/input_code.h"
#include "lookup/input_text_table.h"
#include "street/binary/street_search_input.h"
#include "street/candidates/street_match_workspace.h"
#include "street/search/street_name_end_stage.h"

namespace {

// Turns the readings of a single input position into directional codes and records each one twice,
// as an alternative in the search input and as a match slot in the street workspace. Both methods
// clear their alternative count before any test, so an early return leaves no count from a
// previous word, and both unpack the position through the same helper. Behind the street name a
// directional is noted when exactly one reading is a directional letter; in front of it an
// unrecognised character yields the directionals of the first fitting table row, or code 21.
constexpr std::uint8_t kDirectionalCodeMask = 0x3F;
constexpr int kMostDirectionalReadings = 4;
constexpr int kAnyDirectional = 21;
constexpr int kReadingScore = 100;

// The directional code of a one-letter reading: N 1, S 2, E 3, W 4; 0 for
// any other.
int OneLetterDirectional(int code) {
  static const std::array<std::pair<char, int>, 4> kLetters = {{{'N', 1}, {'S', 2}, {'E', 3}, {'W', 4}}};
  for (const auto& [letter, directional] : kLetters) {
    // The letter is encoded first because the readings are input codes, not characters.
    if (code == EncodeInputCharacter(static_cast<unsigned char>(letter))) return directional;
  }
  return 0;
}

// The letters an unreadable character may have been, in the order they are
// tried, and the directionals each stands for.
struct UnreadableRow {
  char letter;
  // The first count entries hold; the 0 in the one-directional rows is filler and is not added.
  std::array<int, 2> directionals;
  int count;
};
constexpr std::array<UnreadableRow, 8> kUnreadableRows = {{{'H', {1, 4}, 2},
                                                           {'M', {1, 4}, 2},
                                                           {'U', {1, 4}, 2},
                                                           {'V', {1, 4}, 2},
                                                           {'Y', {1, 4}, 2},
                                                           {'F', {3, 0}, 1},
                                                           {'C', {3, 0}, 1},
                                                           {'G', {3, 0}, 1}}};

// The reading codes of the position: one byte, or its run of readings.
int PositionReadingCodes(const InputTextTable& t, int p, std::array<int, kMostDirectionalReadings>& codes,
                         int most) {
  int n = 0;
  const int first = t.positions[static_cast<std::size_t>(p)].packedIndex;
  // A negative index gives no codes at all, and readings past most are dropped: a run of five
  // yields its first four.
  for (int k = first; k >= 0 && k < kInputTextSize && n < most; ++k) {
    const std::uint8_t byte = t.packedText[static_cast<std::size_t>(k)];
    codes[static_cast<std::size_t>(n++)] = byte & kDirectionalCodeMask;
    // A first byte without the opening flag is a reading by itself, so the walk ends there; a run
    // goes on until the byte that carries the closing flag.
    if ((byte & kReadingCloses) != 0 || (k == first && (byte & kReadingOpens) == 0)) break;
  }
  return n;
}

}  // namespace

// The result lies in the alternative count, 0 or 1; the return value is 0 in either case.
int StreetNameEndStage::NotePostdirectionalReading(const WordAlternative& w, StreetSearchInput& input) {
  input.postDirectionalAlternativeCount = 0;
  if (w.first < 0 || w.first >= in_.textTable.positionCount) return 0;
  std::array<int, kMostDirectionalReadings> codes{};
  const int n = PositionReadingCodes(in_.textTable, w.first, codes, kMostDirectionalReadings);
  int found = 0;
  int directional = 0;
  for (int i = 0; i < n; ++i) {
    const int d = OneLetterDirectional(codes[static_cast<std::size_t>(i)]);
    if (d == 0) continue;
    ++found;
    directional = d;
  }
  // N together with W counts 2 and nothing is noted, since the two contradict each other; N
  // together with H counts 1 and code 1 is kept.
  if (found != 1) return 0;
  in_.streetWorkspace.matchSlots.postDirectional = MatchSlot{0, w.first, w.index, 1, kReadingScore};
  input.postDirectionalAlternativeCount = 1;
  input.postDirectionalAlternatives[0] = directional;
  return 0;
}

int StreetNameEndStage::AddUnreadablePredirectionals(const WordAlternative& w, int p, StreetSearchInput& input) {
  input.preDirectionalAlternativeCount = 0;
  if (w.length != 1 || p < 0 || p >= in_.textTable.positionCount) return 0;
  if (in_.textTable.positions[static_cast<std::size_t>(p)].cls != kClassUnrecognised) return 0;
  std::array<int, kMostDirectionalReadings> codes{};
  const int n = PositionReadingCodes(in_.textTable, p, codes, kMostDirectionalReadings);
  // Alternative i and slot i describe the same reading, so both are written under one index. At
  // most two are added per call, as a single row is used.
  const auto add = [&](int directional, int length) {
    const int i = input.preDirectionalAlternativeCount++;
    input.preDirectionalAlternatives[static_cast<std::size_t>(i)] = directional;
    in_.streetWorkspace.matchSlots.preDirectional[static_cast<std::size_t>(i)] =
        MatchSlot{0, p, w.index, length, kReadingScore};
  };
  for (const UnreadableRow& row : kUnreadableRows) {
    const int letter = EncodeInputCharacter(static_cast<unsigned char>(row.letter));
    bool read = false;
    for (int i = 0; i < n; ++i) read = read || codes[static_cast<std::size_t>(i)] == letter;
    if (!read) continue;
    for (int d = 0; d < row.count; ++d) add(row.directionals[static_cast<std::size_t>(d)], w.length);
    // The first row that fits ends the search: readings F and H give codes 1 and 4 from the H row,
    // and F's 3 is not added.
    return input.preDirectionalAlternativeCount;
  }
  add(kAnyDirectional, 1);
  return input.preDirectionalAlternativeCount;
}
