// The ZIP+4 assignment over grid-number ranges (record type 1): house
// numbers such as N123W456, split into their letter prefix and numeric
// tail, against detail entries whose low and high grid numbers share the
// prefix and enclose the tail.
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "database/access/directory_lookups.h"
#include "database/access/street_data_records.h"
#include "database/open/ams_database.h"
#include "database/open/directory_data.h"
#include "database/open/word_lists.h"
#include "lookup/lookup_result.h"
#include "street/assignment/street_record_detail.h"
#include "street/assignment/zip4_assignment.h"
#include "street/assignment/zip4_assignment_stage.h"
#include "street/binary/binary_match_workspace.h"
#include "street/binary/street_search_input.h"
#include "street/ranges/grid_number_split.h"
#include "street/ranges/range_entries.h"
#include "street/ranges/range_statistics.h"

namespace {

constexpr int kGridNibbles = 10;
constexpr int kMostGridReadings = 4;
constexpr int kFewestGridDigits = 2;
constexpr int kGridEntryExtensionKind = 1;
constexpr std::int32_t kGridHighestAddon = 9999;
// Packed decimal keeps numeric order, so 0x100 is the smallest three-digit value and 0x10 the
// smallest with two digits.
constexpr std::uint16_t kGridThreeDigits = 0x100;
constexpr std::uint16_t kGridTwoDigits = 0x10;
constexpr int kGridListMode = 1;
constexpr int kGridRangeMode = 2;
constexpr int kGridRoomMode = 5;
// Six letters cover the nibbles 10 to 15, so the index below stays inside the table for any
// four-bit value; 13, 14 and 15 all print as E.
constexpr char kGridLetters[] = {'N', 'S', 'W', 'E', 'E', 'E'};

char GridCharacter(std::uint8_t nibble) {
  return nibble <= 9 ? static_cast<char>('0' + nibble) : kGridLetters[nibble - 10];
}

// Turns four packed digits into a number: 0x1234 gives 1234.
std::int32_t GridCodeValue(std::uint16_t code) {
  return (code >> 12 & 0xF) * 1000 + (code >> 8 & 0xF) * 100 + (code >> 4 & 0xF) * 10 + (code & 0xF);
}

// The nibbles of a grid number from its first non-zero one, as text.
std::string GridText(const std::uint8_t* grid) {
  std::string text;
  for (int n = 0; n < kGridNibbles; ++n) {
    const std::uint8_t nibble = GridNibble(grid, n);
    // Zeros are dropped just before the first other nibble; those inside the number stay. An
    // all-zero grid number gives an empty text.
    if (text.empty() && nibble == 0) continue;
    text += GridCharacter(nibble);
  }
  return text;
}

// The text is cut to leave room for the terminating zero, so the target must hold at least one
// character.
void PutGridText(const std::string& text, std::span<char> out) {
  std::fill(out.begin(), out.end(), '\0');
  std::copy_n(text.begin(), std::min(text.size(), out.size() - 1), out.begin());
}

}  // namespace

// Unpacks ten nibbles and splits them after the last letter. N123W456, stored as 0 0 A 1 2 3 C 4 5
// 6, gives prefix 0xA123C and tail 0x456. Both parts stay packed, which is enough to compare them.
// Without a letter all ten nibbles form the tail.
GridSplit SplitGridNumber(const std::uint8_t* grid) {
  std::uint8_t nibbles[kGridNibbles];
  for (int i = 0; i < kGridNibbles / 2; ++i) {
    nibbles[2 * i] = static_cast<std::uint8_t>(grid[i] >> 4);
    nibbles[2 * i + 1] = static_cast<std::uint8_t>(grid[i] & 0x0F);
  }
  GridSplit split;
  int last = kGridNibbles - 1;
  while (last >= 0 && nibbles[last] <= 9) --last;
  for (int n = last + 1; n < kGridNibbles; ++n) split.tail = split.tail << 4 | nibbles[n];
  if (last > 0)
    for (int n = 0; n <= last; ++n) split.prefix = split.prefix << 4 | nibbles[n];
  return split;
}

// Prints a grid number and, if asked, overwrites its last digits with those of tailEnd: N123W400
// with 0x456 prints N123W456. As many digits are replaced as tailEnd has, at least one and at most
// three.
void FormatGridRangeEnd(const std::uint8_t* grid, std::uint16_t tailEnd, bool replace, std::span<char> text) {
  std::string printed = GridText(grid);
  if (replace) {
    const int digits = tailEnd >= kGridThreeDigits ? 3 : (tailEnd >= kGridTwoDigits ? 2 : 1);
    for (int d = 0; d < digits && d < static_cast<int>(printed.size()); ++d)
      printed[printed.size() - 1 - static_cast<std::size_t>(d)] = static_cast<char>('0' + (tailEnd >> (4 * d) & 0xF));
  }
  PutGridText(printed, text);
}

namespace {

class GridRangeAssignment {
 public:
  GridRangeAssignment(Zip4AssignmentStage& engine, const std::uint8_t* record, StreetRecordDetail& detail,
                      StreetSearchInput& input, std::int32_t* candidateIndex, StreetRecordCandidate* candidate)
      : engine_(engine),
        workspace_(engine.BinaryWorkspace()),
        record_(record),
        detail_(detail),
        input_(input),
        candidateIndex_(candidateIndex),
        candidate_(candidate) {}

  // Returns an immediate answer as soon as an entry gives one; otherwise the kept result stands if
  // exactly one match was counted, and two or more give no ZIP+4.
  int Run() {
    StreetCandidatePool& pool = engine_.CandidatePool();
    pool.matchCount = 0;
    zip_ = pool.header.zip;
    std::int32_t held = 0;
    first_ = engine_.Database().GetDetailRecord(record_, held);
    // The count comes from the record's own bytes. The walk steps through that many entries
    // without looking at the end of the data, so the record must already be known to lie wholly
    // inside it.
    count_ = DetailEntryCount(record_);
    if (first_ == nullptr || count_ == 0) return kNoZip4;
    const RangeStatistics& statistics = input_.statistics;
    // Stops early when the number has too few or too many digits for a grid number, or for the
    // ranges gathered in the statistics.
    if (input_.gridReadingCount < 1 || input_.gridReadingCount > kMostGridReadings ||
        input_.gridLength < kFewestGridDigits || input_.gridLength > kGridNibbles ||
        input_.gridLength < statistics.gridLeastDigits || input_.gridLength > statistics.gridMostDigits)
      return kNoZip4;
    for (int g = 0; g < input_.gridReadingCount; ++g) {
      grid_ = input_.gridReadings[static_cast<std::size_t>(g)].data();
      input_split_ = SplitGridNumber(grid_);
      if (input_split_.tail == 0) return kNoZip4;
      // List entries hold 12-bit packed ends, so the last three digits are what is compared with
      // them.
      a_ = static_cast<std::uint16_t>(input_split_.tail & 0xFFF);
      // The lowest bit of the last packed digit gives the parity of the whole number.
      odd_ = (input_split_.tail & 1) != 0;
      const int returned = WalkEntries();
      if (returned >= 0) return returned;
      // Two list matches are already ambiguous, so further readings could not settle the answer.
      if (listMatches_ > 1) break;
    }
    pool.matchCount = matchCount_;
    return matchCount_ == 1 ? keptResult_ : kNoZip4;
  }

 private:
  bool HasFraction() const { return input_.fractionWord != 0; }
  std::uint32_t Tail() const { return static_cast<std::uint32_t>(input_split_.tail); }

  // Visits the entries whose prefix equals the input's and whose tails enclose the input's tail.
  // Tails compare correctly while packed, so 0x456 lies between 0x400 and 0x498.
  int WalkEntries() {
    const std::uint8_t* entry = first_;
    for (std::int32_t i = 0; i < count_; ++i) {
      const std::uint8_t* e = entry;
      const std::size_t size = DetailEntrySize(1, e);
      entry += size;
      const GridSplit low = SplitGridNumber(e + kGridLowAt);
      if (low.prefix != input_split_.prefix || input_split_.tail < low.tail) continue;
      const GridSplit high = SplitGridNumber(e + kGridHighAt);
      if (input_split_.tail > high.tail) continue;
      tailSpan_ = high.tail - low.tail;
      if ((record_[kRecordFlags] & kTwoSlotRecord) != 0) {
        // The second slot answers for a two-slot record.
        if (engine_.ResolveSecondSlot(record_, detail_, input_, candidateIndex_, candidate_, 0) == 0) {
          matchCount_ = 1;
          keptResult_ = workspace_.ChosenCandidate().assignmentResult;
        }
        // The scan goes on after the second slot has answered. The count is set to 1 instead of
        // raised, so several enclosing entries of the same record do not make it ambiguous.
        continue;
      }
      const int returned = Entry({e, size});
      if (returned >= 0) return returned;
    }
    return -1;
  }

  // Sends an entry one of three ways: a list without rooms goes to ListWalk, a room entry takes
  // its add-on from the room step or from its own word, and a plain range has it computed. The
  // last two meet in Outcome.
  int Entry(std::span<const std::uint8_t> e) {
    std::int32_t listCount = DetailEntryListCount(e.data());
    const bool room = (e[5] & kRoomRecord) != 0;
    const std::uint8_t* list = listCount > 0 ? engine_.Database().GetStreetRecordSlot(e.data(), listCount) : nullptr;
    if (listCount > 0 && !room) return ListWalk(e, list, listCount);
    std::int32_t h = 0;
    int result = kZip4FromRange;
    bool roomConfirmed = false;
    if (room) {
      if (listCount > 0) {
        workspace_.roomRecordKey = DetailEntryWord(e.data());
        std::int32_t low = -1, high = -1;
        const bool extension = (e[5] & kEntryExtension) != 0;
        if (extension) DirectoryLookups::GetRecordRange(e.data(), kGridEntryExtensionKind, &low, &high);
        std::uint8_t confirmed = 0;
        h = engine_.AssignZip4FromRoomList(list, listCount, zip_, confirmed, detail_, input_, extension, low, high);
        roomConfirmed = confirmed != 0;
      } else {
        h = GridCodeValue(DetailEntryWord(e.data()));
      }
      // No room matched. The list is still offered to the current result when the detail says that
      // no room was given, and the walk goes on.
      if (h == 0) {
        if (detail_.noRoom != 0) QueueRoomList(list, listCount);
        return -1;
      }
      if (detail_.defaultFlag != 0) {
        QueueRoomList(list, listCount);
        result = kZip4FromDefault;
      } else {
        result = detail_.inputConfirmed != 0 ? kZip4RoomConfirmed : kZip4FromRoomList;
      }
      if (h != kMarkerAddon) SetAddonRange(h, 0, 0, detail_, 0, 0, Tail(), HasFraction());
      Fill(e.data(), 0, 0, 0, kGridRoomMode);
    } else {
      const RangeAddon r = engine_.ComputeRangeAddon(e, {}, a_, RangeEntryKind::kGridEntry, 0);
      h = r.addOn;
      if (h == 0) return -1;
      flags_ = r.flags;
      parity_ = r.parity;
    }
    return Outcome(e.data(), h, result, room, roomConfirmed);
  }

  // Decides whether an add-on ends the search or is kept while later entries are weighed.
  // Confirmation by the input ends it, and otherwise matches are counted so that Run can tell one
  // answer from several.
  int Outcome(const std::uint8_t* e, std::int32_t h, int result, bool room, bool roomConfirmed) {
    // An add-on equal to the one held is the same answer again, not a second match.
    if (h == static_cast<std::int32_t>(detail_.addOn)) return -1;
    const std::uint16_t low = GridLowTail(e), high = GridHighTail(e);
    if (roomConfirmed || (result == kZip4FromRange && engine_.CheckAddonAgainstInput(0, h) != 0)) {
      detail_.addOn = static_cast<std::uint32_t>(h);
      workspace_.inputConfirmed = 1;
      SetRange(h, low, high);
      Fill(e, low, high, flags_, kGridRangeMode);
      // Bit 7 joins the result: 17 becomes 145.
      return result | kZip4InputConfirmed;
    }
    // An entry for one single number, met by the sole reading, ends the search at once for room
    // and default results. A plain range result just stores its add-on and goes on to the counting
    // below.
    if (tailSpan_ == 0 && input_.gridReadingCount == 1 && h <= kGridHighestAddon) {
      detail_.addOn = static_cast<std::uint32_t>(h);
      if (result != kZip4FromRange) {
        Fill(e, low, high, flags_, kGridRangeMode);
        return result;
      }
    }
    // A further plain range match raises the count, which makes the answer ambiguous.
    if (nonRoomKept_ && !room) {
      ++matchCount_;
    } else if (roomMatches_ == 0 || room) {
      // Special values above 9999 are noted by a flag and not stored as the add-on.
      if (h > kGridHighestAddon) specialSeen_ = true; else detail_.addOn = static_cast<std::uint32_t>(h);
      SetRange(h, low, high);
      Fill(e, low, high, flags_, kGridRangeMode);
      keptResult_ = result;
      nonRoomKept_ = !room;
      // The first room match restarts the count at 1 and so overrides plain matches before it; a
      // second one raises it to 2.
      matchCount_ = roomMatches_ > 0 ? matchCount_ + 1 : 1;
      if (room) ++roomMatches_;
    } else if (roomMatches_ == 1 && detail_.addOn == 0 && specialSeen_ && h <= kGridHighestAddon) {
      // The one room match gave a special value and left the add-on empty. A plain range now
      // supplies the code, while the kept result remains the room's.
      detail_.addOn = static_cast<std::uint32_t>(h);
    }
    return -1;
  }

  int ListWalk(std::span<const std::uint8_t> e, const std::uint8_t* list, std::int32_t listCount) {
    if (list == nullptr) return -1;
    const auto stride = static_cast<std::size_t>(MakeHoldoutEntryLayout(directoryData.newFormat).stride);
    for (std::int32_t i = 0; i < listCount; ++i) {
      const std::uint8_t* entry = list + static_cast<std::size_t>(i) * stride;
      if (!ListEntrySideTakes(entry, odd_)) continue;
      const std::uint8_t flags = ListEntryFlags(entry);
      const std::uint16_t low = ReadPacked12(entry), high = ReadPacked12At2(entry);
      // Stopping here relies on the list being in ascending order of low ends.
      if (a_ < low) break;
      // A number equal to the high end but with a fraction lies beyond the range: 456 1/2 is
      // outside 400 to 456.
      if (a_ > high || (a_ == high && HasFraction())) continue;
      const RangeAddon r = engine_.ComputeRangeAddon(e, {entry, stride}, a_, RangeEntryKind::kSecondaryListEntry, e[4]);
      const std::int32_t v = r.addOn;
      if (v == 0 || v == static_cast<std::int32_t>(detail_.addOn)) continue;
      flags_ = flags;
      parity_ = r.parity;
      SetRange(v, low, high);
      RangeEndText lowText{}, highText{};
      // List entries hold just tail digits, so both ends are printed with the prefix of the
      // entry's low grid number.
      FormatGridRangeEnd(e.data() + kGridLowAt, low, true, lowText);
      FormatGridRangeEnd(e.data() + kGridLowAt, high, true, highText);
      engine_.RecordRangeInformation(r.parity, detail_, highText.data(), lowText.data());
      if (engine_.CheckAddonAgainstInput(0, v) != 0) {
        detail_.addOn = static_cast<std::uint32_t>(v);
        SetRange(v, low, high);
        Fill(e.data(), low, high, flags, kGridListMode);
        return kZip4FromRange | kZip4InputConfirmed;
      }
      // The first list match is kept and later ones with another add-on are just counted. After a
      // room match, list matches that the input does not confirm are ignored.
      if (listMatches_ > 0) {
        ++listMatches_;
        ++matchCount_;
      } else if (roomMatches_ == 0) {
        detail_.addOn = static_cast<std::uint32_t>(v);
        SetRange(v, low, high);
        Fill(e.data(), low, high, flags, kGridListMode);
        keptResult_ = kZip4FromRange;
        matchCount_ = 1;
        listMatches_ = 1;
        // Makes later plain range matches raise the count instead of replacing this one.
        nonRoomKept_ = true;
      }
    }
    return -1;
  }

  // The marker value is not a real add-on, so it leaves the stored range untouched.
  void SetRange(std::int32_t addOn, std::uint32_t low, std::uint32_t high) {
    if (addOn != kMarkerAddon) SetAddonRange(addOn, low, high, detail_, flags_, parity_, Tail(), HasFraction());
  }

  // The workspace's texts of the matched range, the input's grid number
  // as its number text and the delivery point of its tail.
  void Fill(const std::uint8_t* e, std::uint16_t low, std::uint16_t high, std::uint8_t flags, int mode) {
    workspace_.matchedFlags = flags;
    workspace_.inputWord = input_.flagWord;
    FormatGridRangeEnd(e + kGridLowAt, low, mode == kGridListMode, workspace_.matchedLow);
    // In list mode the high end is built from the low grid number and the list's digits; otherwise
    // the entry's own high number is printed.
    if (mode == kGridListMode)
      FormatGridRangeEnd(e + kGridLowAt, high, true, workspace_.matchedHigh);
    else
      FormatGridRangeEnd(e + kGridHighAt, high, false, workspace_.matchedHigh);
    PutGridText(GridText(grid_), input_.numberText);
    // The delivery point is the last two digits: tail 0x456 gives 56.
    detail_.deliveryPoint = static_cast<std::int32_t>((Tail() >> 4 & 0xF) * 10 + (Tail() & 0xF));
  }

  void QueueRoomList(const std::uint8_t* list, std::int32_t count) {
    if (engine_.Lookup().currentResult != nullptr) engine_.Lookup().currentResult->AddRoomList(list, count, zip_);
  }

  Zip4AssignmentStage& engine_;
  BinaryMatchWorkspace& workspace_;
  const std::uint8_t* record_;
  StreetRecordDetail& detail_;
  StreetSearchInput& input_;
  std::int32_t* candidateIndex_;
  StreetRecordCandidate* candidate_;
  std::int32_t zip_ = 0;
  const std::uint8_t* first_ = nullptr;
  std::int32_t count_ = 0;
  const std::uint8_t* grid_ = nullptr;
  GridSplit input_split_;
  std::uint16_t a_ = 0;
  bool odd_ = false;
  // Zero when the entry's two ends are the same number, which lets Outcome end the search early.
  std::uint64_t tailSpan_ = 0;
  std::uint8_t flags_ = 0;
  std::uint8_t parity_ = 0;
  int matchCount_ = 0;
  int listMatches_ = 0;
  int roomMatches_ = 0;
  // Tells whether the kept match came from a plain range or a list; a room match clears it.
  bool nonRoomKept_ = false;
  bool specialSeen_ = false;
  int keptResult_ = kNoZip4;
};

}  // namespace

int Zip4AssignmentStage::AssignZip4FromGridRanges(const std::uint8_t* record, StreetRecordDetail& detail,
                                                  StreetSearchInput& input, std::int32_t* candidateIndex,
                                                  StreetRecordCandidate* candidate) {
  return GridRangeAssignment(*this, record, detail, input, candidateIndex, candidate).Run();
}
