// The grid form of the house number for a street's type-1 records: house
// numbers of up to ten digits and the letters N, S, E and W (W156N7890),
// read into at most four readings of ten packed nibbles.
#include <array>
#include <cstdint>

#include "lookup/input_code.h"
#include "lookup/input_text_table.h"
#include "lookup/zip5.h"
#include "street/binary/street_search_input.h"
#include "street/numbers/house_number_stage.h"

namespace {

// Turns a house number of digits and directional letters into packed nibble readings for the
// search input. EncodeGridHouseNumber walks the text positions and has ReadGridPosition add a
// group of possible codes for a character, with ReadGridReadings handling characters that have
// several readings. The groups and the counts of letters, separators and unusable characters are
// collected in one GridWalk, and whether a letter is accepted depends on what came before it, so
// the characters must be read in order. After the walk the groups are thinned and checked, and
// their combinations are written out.
constexpr int kGridCodeN = 21;
constexpr int kGridCodeS = 34;
constexpr int kGridCodeE = 5;
constexpr int kGridCodeW = 38;
constexpr std::uint8_t kGridCodeMask = 0x3F;
constexpr int kMostGridCharacters = 10;
constexpr int kMostGridReadings = 4;
constexpr int kMostReadingsLooked = 4;
constexpr int kGridTooManyReadings = 2;
constexpr int kGridBadCharacter = 3;
constexpr int kGridBadLength = 4;

bool IsGridDigit(int code) { return code >= kFirstDigitCode && code <= kFirstDigitCode + 9; }

// One character of the number and the codes it may be.
struct GridGroup {
  std::array<int, kMostReadingsLooked> codes{};
  int count = 0;

  void Add(int code) {
    // Codes beyond the fourth are dropped without notice, which keeps the array within bounds.
    if (count < kMostReadingsLooked) codes[static_cast<std::size_t>(count++)] = code;
  }
  // Closes the gaps in place and keeps the order of the remaining codes, on which the numbering of
  // the readings depends.
  void Remove(int code) {
    int kept = 0;
    for (int i = 0; i < count; ++i) {
      if (codes[static_cast<std::size_t>(i)] != code) codes[static_cast<std::size_t>(kept++)] = codes[static_cast<std::size_t>(i)];
    }
    count = kept;
  }
  bool Holds(int code) const {
    for (int i = 0; i < count; ++i)
      if (codes[static_cast<std::size_t>(i)] == code) return true;
    return false;
  }
};

struct GridWalk {
  int taken = 0;  // letters taken as directional letters
  int bad = 0;
  int blanks = 0;
  int mixed = 0;
  int nsTaken = 0, nsSeen = 0, ewTaken = 0, ewSeen = 0;
  bool previousLetter = false;
  int lastLetterGroup = -1;
  // Characters before the first group that have no usable reading. They get no group and are taken
  // off the length later, so they do not make the number fail.
  int passedOver = 0;
  std::array<GridGroup, kMostGridCharacters + 1> groups{};
  int groupCount = 0;

  GridGroup& NewGroup() {
    GridGroup& g = groups[static_cast<std::size_t>(groupCount++)];
    g = GridGroup{};
    return g;
  }
  // Must follow NewGroup, because the letter's place is taken from the last group added.
  void TakeLetter(int code) {
    ++taken;
    lastLetterGroup = groupCount - 1;
    NoteGridLetter(code, nsTaken, nsSeen, ewTaken, ewSeen);
    previousLetter = true;
  }
  void TakeDigit() {
    // A digit makes room for another letter, so W1N can pass where WN cannot. After two letters
    // there is nothing left to reopen.
    if (taken < 2) previousLetter = false;
  }
  void Bad() {
    // The group only keeps the count in step; one bad character is enough to fail the whole number
    // at the end of the walk.
    NewGroup().Add(kInputUnknownCode);
    ++bad;
  }
  // Whether the letter may stand as a directional letter at character i.
  bool LetterFits(int code, int i, int n, std::uint8_t sMask) const {
    // A letter may not follow a letter directly, be the third one, or stand last, since digits
    // have to come after it.
    if (previousLetter || taken >= 2 || i + 1 >= n) return false;
    if (code == kGridCodeN) return nsTaken == 0;
    // S needs leave from the mask, whose top bit stands for character 0: at i = 2 the bit is 0x20.
    // Characters from the ninth on have no bit and cannot be S.
    if (code == kGridCodeS) return nsTaken == 0 && i < 8 && (sMask & (0x80 >> i)) != 0;
    if (code == kGridCodeW || code == kGridCodeE) return ewTaken == 0;
    return false;
  }
};

// The nibble of a grid character.
std::uint8_t GridReadingNibble(int code) {
  if (IsGridDigit(code)) return static_cast<std::uint8_t>(code - kFirstDigitCode);
  switch (code) {
    case kGridCodeN:
      return 10;
    case kGridCodeS:
      return 11;
    case kGridCodeW:
      return 12;
    case kGridCodeE:
      return 13;
    default:
      return 15;
  }
}

// S readings are dropped from the groups of several codes after the first
// two characters and before the last letter; the last letter, when single,
// is dropped from a first character of several codes.
void ThinMixedGroups(GridWalk& g) {
  // Thinning lowers the number of combinations, which may be four at most. A group with a single
  // code is left alone, so its S stays.
  for (int i = 2; i < g.lastLetterGroup && i < g.groupCount; ++i) {
    GridGroup& group = g.groups[static_cast<std::size_t>(i)];
    if (group.count > 1) group.Remove(kGridCodeS);
  }
  if (g.groupCount > 0 && g.lastLetterGroup > 0 && g.groups[0].count > 1) {
    const GridGroup& last = g.groups[static_cast<std::size_t>(g.lastLetterGroup)];
    if (last.count == 1) g.groups[0].Remove(last.codes[0]);
  }
}

}  // namespace

// N and S share one pair of marks and E and W the other, so a letter taken from one pair closes
// that pair to later single letters.
void NoteGridLetter(int code, int& nsTaken, int& nsSeen, int& ewTaken, int& ewSeen) {
  if (code == kGridCodeN || code == kGridCodeS) {
    nsTaken = nsSeen = 1;
  } else if (code == kGridCodeE || code == kGridCodeW) {
    ewTaken = ewSeen = 1;
  }
}

namespace {

void ReadGridReadings(const InputTextTable& t, GridWalk& g, int p, int i, int n, std::uint8_t sMask);

void ReadGridPosition(const InputTextTable& t, GridWalk& g, int p, int i, int n, std::uint8_t sMask) {
  const InputPosition& entry = t.positions[static_cast<std::size_t>(p)];
  const int k = entry.packedIndex;
  // An index outside the packed text gives -1, which matches no directional letter, so a letter
  // position then counts as bad.
  const int single = k >= 0 && k < kInputTextSize ? t.packedText[static_cast<std::size_t>(k)] & kGridCodeMask : -1;
  switch (entry.cls) {
    case kClassDigit:
      g.NewGroup().Add(single);
      g.TakeDigit();
      return;
    case kClassLetter:
      if (g.LetterFits(single, i, n, sMask)) {
        g.NewGroup().Add(single);
        g.TakeLetter(single);
      } else {
        g.Bad();
      }
      return;
    case kClassLetterReadings:
    case kClassMixedReadings:
      ReadGridReadings(t, g, p, i, n, sMask);
      return;
    case kClassSeparator:
      // A separator adds no group and leaves the letter marks as they are, so a letter after it is
      // still judged by the character before it.
      ++g.blanks;
      return;
    default:
      g.Bad();
      return;
  }
}

void ReadGridReadings(const InputTextTable& t, GridWalk& g, int p, int i, int n, std::uint8_t sMask) {
  const InputPosition& entry = t.positions[static_cast<std::size_t>(p)];
  // The run's readings, first to last.
  constexpr int kLongestRun = 64;
  std::array<int, kLongestRun> run{};
  int readings = 0;
  for (int k = entry.packedIndex; k >= 0 && k < kInputTextSize && readings < kLongestRun; ++k) {
    const std::uint8_t byte = t.packedText[static_cast<std::size_t>(k)];
    run[static_cast<std::size_t>(readings++)] = byte & kGridCodeMask;
    // The run ends at the closing mark. If the first byte has no opening mark, it is a single
    // reading and the loop ends after it.
    if ((byte & kReadingCloses) != 0 || (k == entry.packedIndex && (byte & kReadingOpens) == 0)) break;
  }
  GridGroup kept;
  const bool lettersFit = !g.previousLetter && g.taken < 2 && i + 1 < n;
  // Goes from the last reading back to the first and looks at four at most. Readings that do not
  // fit use up a look too, so an earlier one can go unseen.
  for (int r = readings - 1, looked = 0; r >= 0 && looked < kMostReadingsLooked; --r, ++looked) {
    const int code = run[static_cast<std::size_t>(r)];
    if (IsGridDigit(code) || (lettersFit && g.LetterFits(code, i, n, sMask))) kept.Add(code);
  }
  if (kept.count == 0) {
    // With no usable reading, a character at the very start is passed over, but once a group
    // exists the same character makes the number bad.
    if (g.groupCount == 0) {
      ++g.passedOver;
    } else {
      g.Bad();
    }
    return;
  }
  GridGroup& group = g.NewGroup();
  group = kept;
  if (kept.count == 1) {
    if (IsGridDigit(kept.codes[0])) {
      g.TakeDigit();
    } else {
      g.TakeLetter(kept.codes[0]);
    }
    return;
  }
  // Digit or letter is still open, so neither the letter count nor the previous-letter mark
  // changes; the mixed count lets the thinning step run later.
  if (entry.cls == kClassMixedReadings) {
    ++g.mixed;
    return;
  }
  // A run of this class with several readings left uses up one of the two letter places, whichever
  // reading is chosen in the end.
  ++g.taken;
  g.lastLetterGroup = g.groupCount - 1;
  g.previousLetter = true;
  if (kept.Holds(kGridCodeS)) g.nsTaken = 1;
}

}  // namespace

// Reads n characters from position a towards lower positions and fills the grid fields of in.
// Returns the number of readings, 1 to 4, or what FailGridReadings returns for the reason passed
// to it.
int HouseNumberStage::EncodeGridHouseNumber(int a, int n, StreetSearchInput& in) const {
  GridWalk g;
  // The limit grows with each separator met, so separators do not use up the ten places for
  // characters.
  for (int i = 0, p = a; i < n && i < kMostGridCharacters + g.blanks; ++i, --p) {
    if (p < 0 || p >= TextTable().positionCount || g.groupCount > kMostGridCharacters) {
      g.Bad();
      break;
    }
    ReadGridPosition(TextTable(), g, p, i, n, in.gridSMask);
  }
  if (g.bad > 0 || g.blanks > 1) return in.FailGridReadings(kGridBadCharacter);
  if (g.mixed > 0 && g.taken > 1) ThinMixedGroups(g);
  const int m = n - g.blanks - g.passedOver;
  in.gridLength = m;
  // Each character that counts must have its own group. W156 N7890 has n = 10 and one blank, so m
  // is 9 and nine groups are needed; a number too long to be read through fails here.
  if (m < 2 || m > kMostGridCharacters || g.groupCount != m) return in.FailGridReadings(kGridBadLength);
  int count = 1;
  // The product of the group sizes is the number of readings. The loop stops once it passes four,
  // which is already too many.
  for (int i = 0; i < m && count <= kMostGridReadings; ++i) count *= g.groups[static_cast<std::size_t>(i)].count;
  if (count > kMostGridReadings) return in.FailGridReadings(kGridTooManyReadings);
  in.gridReadingCount = count;
  for (int r = 0; r < count; ++r) {
    std::array<std::uint8_t, StreetSearchInput::kGridReadingBytes>& slot = in.gridReadings[static_cast<std::size_t>(r)];
    slot = {};
    int several = 0;
    // Character m - 1 goes into the low nibble of byte 4, the one before it
    // into its high nibble, and so on.
    std::array<int, kMostGridCharacters> chosen{};
    for (int i = 0; i < m; ++i) {
      const GridGroup& group = g.groups[static_cast<std::size_t>(i)];
      int pick = 0;
      if (group.count > 1) {
        // At most two groups can have several codes here, as 2 x 2 is already four. For r = 0 to 3
        // the picks are (0,0), (1,0), (0,1) and (1,1), so each combination comes up once.
        pick = several == 0 ? r % group.count : r / group.count;
        ++several;
      }
      chosen[static_cast<std::size_t>(i)] = group.codes[static_cast<std::size_t>(pick % group.count)];
    }
    // Packs from the right, so shorter numbers have zero nibbles in front. W156N7890 has the
    // nibbles 12 1 5 6 10 7 8 9 0 and becomes the bytes 0C 15 6A 78 90.
    for (int i = m - 1, nibble = 0; i >= 0; --i, ++nibble) {
      const std::uint8_t value = GridReadingNibble(chosen[static_cast<std::size_t>(i)]);
      std::uint8_t& byte = slot[static_cast<std::size_t>(4 - nibble / 2)];
      // Two characters share a byte and are joined by OR, which is why the slot is cleared before
      // each reading.
      byte = static_cast<std::uint8_t>(byte | (nibble % 2 == 0 ? value : value << 4));
    }
  }
  return count;
}
