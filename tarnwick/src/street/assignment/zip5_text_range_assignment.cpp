// The ZIP+4 assignment over text ranges (record type 2): the house number
// tried against each range entry's text bounds in file order, the varying
// part of the number looked up in the entry's secondary list, room records
// handed to the room step, and the add-ons of several entries reconciled.
// A pass that finds nothing puts the number back and moves the cursor to
// the next reading.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

#include "database/access/directory_lookups.h"
#include "database/access/packed_decimal.h"
#include "database/access/street_data_records.h"
#include "database/open/ams_database.h"
#include "database/open/directory_data.h"
#include "lookup/bfbuf.h"
#include "lookup/lookup_options.h"
#include "lookup/lookup_result.h"
#include "street/assignment/street_record_detail.h"
#include "street/assignment/zip4_assignment.h"
#include "street/assignment/zip4_assignment_stage.h"
#include "street/binary/binary_match_workspace.h"
#include "street/binary/street_record_candidate.h"
#include "street/binary/street_search_input.h"
#include "street/candidates/street_candidate_matcher.h"
#include "street/numbers/house_number_numeric_part.h"
#include "street/ranges/packed_position_readings.h"
#include "street/ranges/range_entries.h"
#include "street/ranges/range_result_texts.h"
#include "street/ranges/text_range_bounds.h"
#include "street/ranges/text_range_stage.h"

namespace {

// Matches a house number against the text range entries of one street record and settles on an
// add-on. Run prepares the number, sends the entries through Entry in file order and lets Finish
// turn the counts into a result. Entry uses ListWalk for a secondary list, RoomWithList and
// RoomOutcome for a room record, and ComputeRangeAddon for a plain entry; ListEntry or Record then
// weighs the add-on against what earlier entries gave. Mode flags last for the whole pass, so the
// order of entries decides which match stands. FinishRangeAssignment writes the texts of a match
// to the workspace.
constexpr int kMostKeptZeros = 2;
constexpr int kShortestTrimmed = 3;
// Held add-ons from this value up are kept out of the conflict between two range results.
constexpr std::int32_t kListedAddonLimit = 9998;
constexpr std::int32_t kMarkedDefault = kDefaultRecordAddon;
constexpr int kRoomRangeKind = 2;
constexpr int kLastForm = 2;
constexpr std::uint8_t kHyphenPositionClass = 13;

// The separator classes of a number's positions.
bool IsSeparatorClass(std::uint8_t c) { return c == 0 || c == 6 || c == kHyphenPositionClass; }

// The number as the set-up leaves it, for the restore after a failed pass.
struct SavedTextNumber {
  std::int32_t positionWord = 0;
  std::int32_t positionCount = 0;
  std::array<std::uint8_t, StreetSearchInput::kTextReadingBytes> letters{};
  std::array<std::uint8_t, StreetSearchInput::kTextReadingBytes> digits{};
  std::array<std::uint8_t, StreetSearchInput::kTextCharacters> classes{};
};

// Removes positions [first, first + n) from a packed reading in place.
void DropReadingPositions(std::uint8_t* reading, int first, int n) {
  // Both offsets are worked out before any byte moves, since the move would change what they are
  // read from.
  const int from = PackedPositionOffset(reading, first);
  const int to = PackedPositionOffset(reading, first + n);
  if (from >= kPackedReadingBytes) return;
  // A cut from offset 2 to offset 4 moves byte 4 onward down to 2 and zeroes the last two bytes.
  std::copy(reading + to, reading + kPackedReadingBytes, reading + from);
  std::fill(reading + kPackedReadingBytes - (to - from), reading + kPackedReadingBytes, std::uint8_t{0});
}

// Cuts the same positions out of both readings and the classes and lowers the count. They have to
// stay in step, because one position number is used for all of them.
void DropPositions(StreetSearchInput& input, int first, int n) {
  DropReadingPositions(input.textReadings.data(), first, n);
  DropReadingPositions(input.textDigitReadings.data(), first, n);
  auto& classes = input.textClasses;
  const int kept = StreetSearchInput::kTextCharacters;
  // Classes move down by n, so with n = 2 the class at 5 lands at 3; places without a successor
  // become 0.
  for (int k = first; k < kept; ++k)
    classes[static_cast<std::size_t>(k)] = k + n < kept ? classes[static_cast<std::size_t>(k + n)] : 0;
  input.positionCount = std::max(0, input.positionCount - n);
}

int LeadingZeros(const StreetSearchInput& input) {
  int n = 0;
  while (n < input.positionCount && PackedPositionByte(input.textDigitReadings.data(), n) == kTextZeroCode) ++n;
  return n;
}

// v with the nibble of the input's hyphen taken out: d = positions - the
// hyphen's position counts it from the end (1 the last nibble).
std::uint32_t WithoutHyphenNibble(std::uint32_t v, int positions, int hyphenPosition) {
  // Example: five positions with the hyphen at 3 give d = 2 and shift = 4, so 0x1203 becomes 0x120
  // | 0x3 = 0x123. No hyphen, or one outside the last three nibbles, leaves v as it is.
  const int d = positions - hyphenPosition;
  if (hyphenPosition == 0 || d < 1 || d > 3) return v;
  const int shift = 4 * (d - 1);
  const std::uint32_t below = v & ((1u << shift) - 1);
  return ((v >> (shift + 4)) << shift) | below;
}

// kNext goes on with the next item or entry, kPassOver ends the list walk of the current entry,
// and kReturn ends the pass with returned_.
enum class TextStep { kNext, kPassOver, kReturn };

class TextRangeAssignment {
 public:
  TextRangeAssignment(Zip4AssignmentStage& engine, const std::uint8_t* record, StreetRecordDetail& detail,
                      StreetSearchInput& input, std::int32_t* candidateIndex, StreetRecordCandidate* candidate)
      : engine_(engine),
        ranges_(engine.TextRanges()),
        st_(ranges_.textRangeMatch),
        workspace_(engine.BinaryWorkspace()),
        matcher_(engine.CandidateMatcher()),
        record_(record),
        detail_(detail),
        input_(input),
        candidateIndex_(candidateIndex),
        candidate_(candidate) {}

  // Returns the result byte of the match, or kNoZip4. The early returns leave the cursor where it
  // was; only Finish moves it on.
  int Run(NumberFormCursor* cursor) {
    matcher_.addedChoices = 0;
    st_.leadingZeroCount = 0;
    // Cleared ahead of the early returns, so that they do not leave the count of an earlier pass
    // in the pool.
    engine_.CandidatePool().matchCount = 0;
    st_.hyphenBound = 0;
    st_.rangeMatched = 0;
    input_.suffixText.clear();
    std::int32_t held = 0;
    const std::uint8_t* entry = engine_.Database().GetDetailRecord(record_, held);
    const std::int32_t count = DetailEntryCount(record_);
    if (entry == nullptr || count < 1) return kNoZip4;
    const int form = PrepareNumber(cursor, count);
    NumberPartTexts whole;
    // Has to come before the test of numericValues, which decides whether the pass runs at all.
    whole.SetFromWholeNumber(st_, matcher_, input_, form == kLastForm);
    if (st_.numericValues[2] < 1) return kNoZip4;
    zip_ = engine_.CandidatePool().header.zip;
    for (std::int32_t i = 0; i < count && entry != nullptr; ++i) {
      // An entry's size depends on its own bytes, so the walk steps by size and cannot jump to
      // entry i.
      const std::span<const std::uint8_t> bytes{entry, DetailEntrySize(2, entry)};
      stopAfter_ = false;
      const TextStep step = Entry(bytes);
      if (step == TextStep::kReturn) return returned_;
      NextEntry();
      // Tested after NextEntry, so that the entry that ends the walk is cleaned up as well.
      if (stopAfter_) break;
      entry += bytes.size();
    }
    return Finish(cursor);
  }

 private:
  // Set-up: the number "0" for a missing one, option kProfileNineRules's leading zeros,
  // the copy kept for the restore, and the separators of form 1 dropped.
  int PrepareNumber(NumberFormCursor* cursor, std::int32_t entries) {
    // Without a cursor the number is used as it came and nothing is saved; Finish restores only
    // when there is a cursor, so the two tests have to agree.
    if (cursor == nullptr) return 0;
    // A missing number is read as 0 only where the record has a single entry.
    if (input_.positionCount == 0 && entries == 1) SupplyZero();
    const bool trimming = lookupOptions.Get(Option::kProfileNineRules) != 0;
    // More than two leading zeros go, and only from a number longer than three positions: 0005
    // becomes 5, while 0012 keeps both zeros.
    if (trimming && input_.noTrim == 0 && input_.positionCount > kShortestTrimmed) {
      const int n = LeadingZeros(input_);
      if (n > kMostKeptZeros) DropPositions(input_, 0, n);
    } else if (trimming) {
      // A short number, or one marked noTrim, keeps its zeros; they are only counted.
      st_.leadingZeroCount = LeadingZeros(input_);
    }
    // Saved after the trimming and before the separators go, so a restore brings the separators
    // back but not the trimmed zeros.
    saved_.positionWord = input_.positionWord;
    saved_.positionCount = input_.positionCount;
    saved_.letters = input_.textReadings;
    saved_.digits = input_.textDigitReadings;
    saved_.classes = input_.textClasses;
    const int form = cursor->RequestedForm() != 0 ? cursor->current : 0;
    if (form == 1) {
      // Runs from the last position to the first, because a drop shifts the positions behind it.
      // 12-34 becomes 1234.
      for (int k = std::min(input_.positionCount, StreetSearchInput::kTextCharacters) - 1; k >= 0; --k)
        if (IsSeparatorClass(input_.textClasses[static_cast<std::size_t>(k)])) DropPositions(input_, k, 1);
    }
    return form;
  }

  // Writes the 0 into the text, both readings and the classes alike, since later steps read each
  // of them. zeroSupplied lets FinishRangeAssignment empty the readings again.
  void SupplyZero() {
    input_.positionCount = 1;
    input_.numberText.fill('\0');
    input_.numberText[0] = '0';
    input_.textReadings = {};
    input_.textDigitReadings = {};
    input_.textReadings[0] = kTextZeroCode;
    input_.textDigitReadings[0] = kTextZeroCode;
    input_.textClasses[0] = '0';
    input_.zeroSupplied = 1;
  }

  void RestoreNumber() {
    input_.positionWord = saved_.positionWord;
    input_.positionCount = saved_.positionCount;
    input_.textReadings = saved_.letters;
    input_.textDigitReadings = saved_.digits;
    input_.textClasses = saved_.classes;
  }

  bool HasFraction() const { return input_.fractionWord != 0; }
  // Both are needed: a room match clears recorded_ and shows only in matchCount_.
  bool MatchNoted() const { return recorded_ || matchCount_ != 0; }

  void Fill(std::span<const std::uint8_t> entry, std::span<const std::uint8_t> list, std::uint8_t parity, int mode,
            std::uint8_t lowSteps = 0, std::uint8_t highSteps = 0) {
    engine_.FinishRangeAssignment(entry, list, v_, parity, mode, pattern_, detail_, input_, lowSteps, highSteps);
  }

  void RemoveMarked() {
    if (matcher_.removalFlag != 0) matcher_.RemoveMarkedCandidates();
  }

  TextStep Entry(std::span<const std::uint8_t> entry) {
    // Only the state of one entry is reset here. The mode flags and counts stay, because the rules
    // in ListEntry and Record compare this entry with earlier ones.
    st_.ResetForEntry();
    resultByte_ = 0;
    choiceAdded_ = 0;
    std::int32_t span = 0;
    const int match = ranges_.MatchTextRange(entry, pattern_, span, input_, choiceAdded_, matchCount_);
    if (match == 0) {
      // The marks of a failed comparison must not stay behind in the shared match state.
      st_.hyphenPosition = 0;
      st_.zeroShiftCount = st_.leadingZeroMatches = 0;
      RemoveMarked();
      return TextStep::kNext;
    }
    // A match of 2 makes this entry the last one tried.
    stopAfter_ = match == 2;
    if ((record_[kRecordFlags] & kTwoSlotRecord) != 0) {
      // The second slot answers for a two-slot record.
      if (engine_.ResolveSecondSlot(record_, detail_, input_, candidateIndex_, candidate_, 0) == 0) {
        // Set to 1 rather than raised, so several matching entries of a two-slot record still
        // count as one match.
        matchCount_ = 1;
        lastResult_ = workspace_.ChosenCandidate().assignmentResult;
      }
      return TextStep::kNext;
    }
    // The letter pattern has no number of its own: v_ becomes 0x99, or 0 for a single position
    // with hyphenBound set.
    if (pattern_ == kLetterPattern) {
      v_ = st_.hyphenBound != 0 && input_.positionCount == 1 ? 0 : 0x99;
    } else if (st_.numericValues[2] == 1) {
      v_ = WithoutHyphenNibble(st_.numericValues[0], input_.positionCount, st_.hyphenPosition);
    }
    // Keeps the last three digits, because the list bounds are 12 bits wide: 0x12345 gives 0x345.
    key_ = static_cast<std::uint16_t>(v_ & 0xFFF);
    std::int32_t listCount = 0;
    const std::uint8_t* list =
        DetailEntryListCount(entry.data()) > 0 ? engine_.Database().GetStreetRecordSlot(entry.data(), listCount) : nullptr;
    const bool room = (entry[5] & kRoomRecord) != 0;
    // ListWalk does its own recording, so this path never reaches Record.
    if (list != nullptr && listCount > 0 && !room) {
      if (pattern_ == kNumericPattern || pattern_ == kVaryingDigitPattern) ListWalk(entry, list, listCount);
      return TextStep::kNext;
    }
    std::int32_t f = 0;
    if (room && list != nullptr && listCount > 0) {
      if (!RoomWithList(entry, list, listCount, f)) return TextStep::kNext;
    } else if (room) {
      // A room record without a list carries the add-on in its own first two bytes. It names no
      // room, hence the default flag and the delivery point 99.
      f = BcdToInt(static_cast<std::uint16_t>(entry[0] << 8 | entry[1]));
      if (st_.trailingLetterTaken != 0 && MatchNoted()) return TextStep::kNext;
      detail_.defaultFlag = 1;
      detail_.roomDeliveryPoint = 99;
    } else {
      const RangeAddon r = engine_.ComputeRangeAddon(entry, {}, key_, RangeEntryKind::kTextEntry, entry[4]);
      f = r.addOn;
      steps_ = {r.hundredsBelow, r.hundredsAbove};
      parity_ = r.parity;
      // An entry that gives no add-on must not end the walk, so a stop asked for by its match is
      // taken back.
      if (f == 0) {
        stopAfter_ = false;
        return TextStep::kNext;
      }
      if (!PlainEntryAllowed()) return TextStep::kNext;
      resultByte_ = kZip4FromRange;
    }
    // RoomOutcome goes first because Record decides by the resultByte_ it sets.
    if (room) RoomOutcome(entry, list, listCount, f);
    return Record(entry, f, room);
  }

  // Applies only under kSuffixAndUnitRules. An entry matched with trailingLetterTaken set gives
  // way to a match noted before it when the last result came from a room list; with nothing noted
  // it is let through and trailingSeen_ is set.
  bool PlainEntryAllowed() {
    if (lookupOptions.Get(Option::kSuffixAndUnitRules) == 0) return true;
    if (st_.trailingLetterTaken != 0 && !trailingSeen_ && lastResult_ == kZip4FromRoomList) {
      if (MatchNoted()) {
        if (choiceAdded_ != 0) matcher_.ClearCandidates();
        return false;
      }
      trailingSeen_ = true;
    }
    // The lone choice is only marked at this point; RemoveMarked takes it out when the entry is
    // done.
    if (matcher_.choices.size() == 1) matcher_.MarkChoicesForRemoval();
    return true;
  }

  // Step 5: the secondary list of an entry that is no room record.
  void ListWalk(std::span<const std::uint8_t> entry, const std::uint8_t* list, std::int32_t count) {
    const auto stride = static_cast<std::size_t>(MakeHoldoutEntryLayout(directoryData.newFormat).stride);
    const bool odd = (key_ & 1) != 0;
    for (std::int32_t i = 0; i < count; ++i) {
      const std::span<const std::uint8_t> item{list + static_cast<std::size_t>(i) * stride, stride};
      const std::uint8_t parity = item[0] & kRangeParity;
      if (!ListEntrySideTakes(item.data(), odd)) continue;
      const std::uint16_t low = ReadPacked12(item.data());
      const std::uint16_t high = ReadPacked12At2(item.data());
      // Both bounds are inclusive, and packed digits sort like the numbers they stand for: 0x099
      // is below 0x100. A number with a fraction lies past its whole part, so 345 1/2 does not fit
      // a range that ends at 345.
      if (low > key_ || key_ > high || (key_ == high && HasFraction())) continue;
      const RangeAddon r = engine_.ComputeRangeAddon(entry, item, key_, RangeEntryKind::kSecondaryListEntry, entry[4]);
      // An add-on equal to the held one becomes 0. ListEntry then applies its mode changes but
      // sees no conflict in the repeat.
      std::int32_t a = r.addOn == static_cast<std::int32_t>(detail_.addOn) ? 0 : r.addOn;
      const TextStep step = ListEntry(entry, item, a, parity, r);
      if (step == TextStep::kPassOver) return;
    }
  }

  // Works through the mode changes in a fixed order and then records a. The first add-on of the
  // pass is stored, and a different one after it goes to RecordConflict. The early returns leave
  // what is held untouched.
  TextStep ListEntry(std::span<const std::uint8_t> entry, std::span<const std::uint8_t> item, std::int32_t a,
                     std::uint8_t parity, const RangeAddon& r) {
    const bool zeroPadDiffers = (st_.leadingZeroBelow != 0) != zeroPadMode_;
    // An item reached through the trailing letter or through leading zeros does not displace a
    // match noted before. With none noted, it is accepted and trailingSeen_ is set.
    if ((!trailingSeen_ || zeroPadMode_ || zeroPadDiffers) &&
        (st_.trailingLetterTaken != 0 || (zeroPadMode_ && st_.zeroPadPreferred == 0) ||
         (st_.leadingZeroBelow != 0 && !zeroPadSeen_))) {
      if (MatchNoted()) return TextStep::kNext;
      trailingSeen_ = true;
    }
    if (st_.letterRunFirst != 0) sector_ = true;
    // hyphenRecorded_ is set by an add-on found with hyphenPosition 0; after that, matches with a
    // hyphen position no longer count.
    if (st_.hyphenPosition != 0 && hyphenRecorded_) return TextStep::kNext;
    // A match with hyphenPosition 0 outranks those with one: the noted match is forgotten, so this
    // item can be recorded as a first one.
    if (hyphenMode_ && st_.hyphenPosition == 0) {
      hyphenMode_ = false;
      recorded_ = false;
      matchCount_ = 0;
      lastResult_ = 0;
    } else if (!hyphenMode_ && st_.hyphenPosition != 0) {
      // In the other direction, a match with a hyphen position gets in only while nothing is
      // noted.
      if (MatchNoted()) return TextStep::kNext;
      hyphenMode_ = true;
    }
    // Once an item matched with the fraction, one without it ends this entry's list walk, unless
    // the fraction match gave the default marker (fractionZero_).
    if (fractionMode_ && st_.fractionFollows == 0 && !fractionZero_) return TextStep::kPassOver;
    if (!fractionMode_ && st_.fractionFollows != 0) {
      roomMatches_ = 0;
      matchCount_ = 0;
      fractionMode_ = true;
      if (a == kMarkedDefault) fractionZero_ = true;
    }
    // detail_.hyphenSkipped still describes the last match written by Fill, so this comparison has
    // to come before Fill below overwrites it. A match that skipped no hyphen replaces one that
    // did.
    if (detail_.hyphenSkipped != 0 && st_.hyphenSkipped == 0) {
      recorded_ = false;
      plainMatches_ = roomMatches_ = matchCount_ = 0;
    } else if (detail_.hyphenSkipped == 0 && st_.hyphenSkipped != 0 && MatchNoted()) {
      return TextStep::kPassOver;
    }
    if (a != 0) {
      resultByte_ = kZip4FromRange;
      // StoreSpan and Fill come first because RecordRangeInformation reads the bounds from detail_
      // and the texts from the workspace.
      StoreSpan(a, item, parity);
      Fill(entry, item, parity, kListEntryTexts, r.hundredsBelow, r.hundredsAbove);
      engine_.RecordRangeInformation(parity, detail_, workspace_.matchedHigh.data(), workspace_.matchedLow.data());
      if (st_.hyphenPosition == 0) hyphenRecorded_ = true;
    }
    if (recorded_) {
      RecordConflict(a);
      return TextStep::kNext;
    }
    if (a == 0) return TextStep::kNext;
    if (roomMatches_ == 0) {
      detail_.addOn = static_cast<std::uint32_t>(a);
      matchCount_ = 1;
      recorded_ = true;
      plainMatches_ = 1;
      lastResult_ = kZip4FromRange;
      StoreSpan(a, item, parity);
      Fill(entry, item, parity, kListEntryTexts, r.hundredsBelow, r.hundredsAbove);
    } else if (roomMatches_ == 1 && deferredDefault_) {
      // With one room match counted and a default still waiting, the item's add-on is taken and
      // the waiting default is dropped.
      matchCount_ = 1;
      deferredDefault_ = false;
      detail_.addOn = static_cast<std::uint32_t>(a);
    }
    return TextStep::kNext;
  }

  // Takes the bounds from the list item, or uses v_ for both ends when there is none. The marker
  // add-on has no span and is passed over.
  void StoreSpan(std::int32_t a, std::span<const std::uint8_t> item, std::uint8_t parity) {
    if (a == kMarkerAddon) return;
    // Joins the high nibbles of bytes 0 and 2: 0x83 and 0x45 give 0x80 + 0x04 = 0x84.
    const std::uint8_t flags = item.empty() ? 0 : static_cast<std::uint8_t>((item[0] & 0xF0) + (item[2] >> 4));
    std::uint32_t low = item.empty() ? v_ : ReadPacked12(item.data());
    std::uint32_t high = item.empty() ? v_ : ReadPacked12At2(item.data());
    SetAddonRange(a, low, high, detail_, flags, parity, v_, HasFraction());
    if (candidate_ != nullptr && st_.trailingLetterTaken != 0) candidate_->listSuffixFlag = 1;
  }

  // Step 5.10: a second add-on where one is recorded.
  void RecordConflict(std::int32_t a) {
    // A repeat arrives as 0 and is no conflict.
    if (a == 0 || resultByte_ != kZip4FromRange) return;
    const BFBUF& bfbuf = engine_.Bfbuf();
    const auto held = static_cast<std::int32_t>(detail_.addOn);
    if (lookupOptions.Get(Option::kSuffixAndUnitRules) != 0 && held != 0 && held < kListedAddonLimit &&
        bfbuf.conflictListing != 0 && lastResult_ == kZip4FromRange && st_.trailingLetterTaken != 0)
      matchCount_ = 0;
    // With the switch on, a held 9998 is simply replaced and no conflict is listed.
    if (bfbuf.keep9998Switch != 0 && held == kListedAddonLimit && a != kListedAddonLimit) {
      detail_.addOn = static_cast<std::uint32_t>(a);
      return;
    }
    // The held add-on is listed once, ahead of the new one. From the second conflict on
    // detail_.addOn holds kSpecialAddonHeld, which must not get into the list.
    if (detail_.alternativesStarted == 0) {
      detail_.addOnAlternatives.emplace_back(held, input_.numberText.data());
      detail_.alternativesStarted = 1;
    }
    char printed[12] = {};
    // v_ holds decimal digits in its nibbles, so hex printing gives the number itself: 0x123
    // prints as 123.
    std::snprintf(printed, sizeof printed, "%x", v_);
    detail_.addOnAlternatives.emplace_back(a, printed);
    detail_.addOn = kSpecialAddonHeld;
    recorded_ = true;
    matchCount_ = 1;
  }

  // Step 6: a room record with its room list; false when it is passed over.
  bool RoomWithList(std::span<const std::uint8_t> entry, const std::uint8_t* list, std::int32_t count,
                    std::int32_t& f) {
    parity_ = list[0] & kRangeParity;
    const auto roomKey = static_cast<std::uint16_t>(entry[0] << 8 | entry[1]);
    // The room step is given input_.numberText, so a missing text is written ahead of it. If no
    // add-on comes of it, the text is taken back below.
    const bool filledEarly = input_.numberText[0] == '\0' && v_ != 0;
    if (filledEarly) Fill(entry, {}, parity_, kRangeEntryTexts);
    const bool extension = (entry[5] & kEntryExtension) != 0;
    // With trailingLetterTaken set, an extension, or any entry after a noted match, reaches the
    // room step only if it added a choice and the last result was not from a room list.
    if (st_.trailingLetterTaken != 0 && (extension || (!trailingSeen_ && MatchNoted()))) {
      if (lastResult_ == kZip4FromRoomList || choiceAdded_ == 0) {
        if (choiceAdded_ != 0) matcher_.ClearCandidates();
        return false;
      }
      matcher_.ClearCandidates();
      if (workspace_.roomDefaultMark != 0 || (extension && count == 1)) return false;
    }
    // The room step can overwrite these even when its answer is refused below, so the values of an
    // earlier match are kept for putting back.
    const std::int32_t savedLow = detail_.addOnLow;
    const std::int32_t savedHigh = detail_.addOnHigh;
    const std::uint8_t savedStatus = detail_.matchStatus;
    const std::uint8_t savedMark = workspace_.roomDefaultMark;
    const std::uint16_t savedKey = workspace_.roomRecordKey;
    const std::int32_t savedExtension = workspace_.roomExtension[1];
    workspace_.roomRecordKey = roomKey;
    std::int32_t low = -1;
    std::int32_t high = -1;
    // Only an extension has a range of its own to pass on; otherwise both bounds stay -1.
    if (extension) DirectoryLookups::GetRecordRange(entry.data(), kRoomRangeKind, &low, &high);
    std::uint8_t confirmed = 0;
    f = engine_.AssignZip4FromRoomList(list, count, zip_, confirmed, detail_, input_, extension, low, high);
    roomConfirmed_ = confirmed != 0;
    // An answer is refused when it names no room: a default record, the default marker, or noRoom.
    // That matters only for an entry that matched with trailingLetterTaken, or with a hyphen
    // position after one without had been recorded; other entries may keep the default.
    const bool refused = detail_.defaultFlag != 0 || f == kMarkedDefault || detail_.noRoom != 0;
    if (refused && (st_.trailingLetterTaken != 0 || (hyphenRecorded_ && st_.hyphenPosition != 0))) {
      detail_.addOnLow = savedLow;
      detail_.addOnHigh = savedHigh;
      detail_.matchStatus = savedStatus;
      workspace_.roomDefaultMark = savedMark;
      workspace_.roomRecordKey = savedKey;
      workspace_.roomExtension[1] = savedExtension;
      detail_.roomDeliveryPoint = -1;
      detail_.noRoom = 0;
      if (choiceAdded_ != 0) {
        matcher_.ClearCandidates();
        if (!trailingSeen_) input_.suffixText.clear();
      }
      RemoveMarked();
      f = 0;
      return false;
    }
    // Undoes the early Fill, so that the next entry finds the number text empty again.
    if (f == 0 && filledEarly) {
      input_.numberText.fill('\0');
      detail_.deliveryPoint = -1;
    }
    if (f == 0 && detail_.noRoom != 0) {
      // No room fitted: the list is handed to the lookup's result, and the entry counts as having
      // no result.
      QueueRoomList(list, count);
      resultByte_ = 0;
    }
    return f != 0;
  }

  // Step 7's outcome for a room record that gave an add-on.
  void RoomOutcome(std::span<const std::uint8_t> entry, const std::uint8_t* list, std::int32_t count,
                   std::int32_t f) {
    if (f == 0) return;
    // The marker alone is not enough; the mark in the workspace has to be set as well.
    const bool marked = workspace_.roomDefaultMark != 0 && f == kMarkedDefault;
    if (detail_.defaultFlag != 0) {
      QueueRoomList(list, count);
      resultByte_ = kZip4FromDefault;
    } else if (marked) {
      resultByte_ = kZip4FromRange;
    } else {
      resultByte_ = detail_.inputConfirmed != 0 ? kZip4RoomConfirmed : kZip4FromRoomList;
      // A room's add-on outranks those of plain ranges, so the alternatives listed for them are
      // dropped.
      if (lastResult_ == kZip4FromRange) detail_.addOnAlternatives.clear();
    }
    Fill(entry, {}, parity_, kRangeEntryTexts);
    if (marked) {
      // Fill has just written matchedLow and matchedHigh; the copy has to follow it, since a later
      // Fill replaces them.
      workspace_.savedLow = workspace_.matchedLow;
      workspace_.savedHigh = workspace_.matchedHigh;
      if (detail_.noRoom != 0) QueueRoomList(list, count);
    }
  }

  void QueueRoomList(const std::uint8_t* list, std::int32_t count) {
    if (engine_.Lookup().currentResult != nullptr && list != nullptr)
      engine_.Lookup().currentResult->AddRoomList(list, count, zip_);
  }

  // Step 9: the recording rules of an entry that gave add-on f.
  TextStep Record(std::span<const std::uint8_t> entry, std::int32_t f, bool room) {
    if (f == 0) return TextStep::kNext;
    if (st_.hyphenPosition != 0 && hyphenRecorded_) return TextStep::kNext;
    // An entry matched through a letter run without a hyphen position is passed over in two cases:
    // the input has no hyphen, this match skipped one and an earlier entry is recorded; or the
    // input has a hyphen and nothing is recorded yet.
    if (st_.letterRunMode != 0 && st_.letterRunFirst != 0 && st_.hyphenPosition == 0 &&
        ((st_.hyphenInInput == 0 && !sector_ && hyphenRecorded_ && st_.hyphenSkipped != 0) ||
         (st_.hyphenInInput != 0 && !hyphenRecorded_)))
      return TextStep::kNext;
    // An add-on confirmed by the room walk or by the input's own add-on ends the pass, ahead of
    // the conflict rules. CheckAddonAgainstInput runs only for a room-list result with
    // inputAddonCheck set.
    if (roomConfirmed_ || (resultByte_ == kZip4FromRoomList && workspace_.inputAddonCheck != 0 &&
                           engine_.CheckAddonAgainstInput(0, f) != 0)) {
      detail_.addOn = static_cast<std::uint32_t>(f);
      workspace_.inputConfirmed = 1;
      Fill(entry, {}, parity_, kRangeEntryTexts);
      if (choiceAdded_ != 0) {
        if (resultByte_ == kZip4FromRoomList) detail_.choiceFlag = 1;
        // NextEntry does not run after kReturn, so the choices of this entry are cleared here.
        matcher_.ClearCandidates();
      }
      returned_ = resultByte_ | kZip4InputConfirmed;
      return TextStep::kReturn;
    }
    // Comes after the letter-run test, which asks whether an earlier entry had set the flag.
    if (st_.hyphenPosition == 0) hyphenRecorded_ = true;
    // An entry matched with trailingLetterTaken does not displace a noted match. The exception is
    // a room-list result that follows a result of another kind.
    if (lookupOptions.Get(Option::kSuffixAndUnitRules) != 0 && st_.trailingLetterTaken != 0 && !trailingSeen_ &&
        (lastResult_ == kZip4FromRoomList || resultByte_ != kZip4FromRoomList)) {
      if (MatchNoted()) {
        if (choiceAdded_ != 0) matcher_.ClearCandidates();
        RemoveMarked();
        return TextStep::kNext;
      }
      trailingSeen_ = true;
    }
    if (st_.letterRunFirst != 0) sector_ = true;
    // lastResult_ goes to 0 together with the counts, so that Count sees no conflict with the held
    // add-on and replaces it.
    if (hyphenMode_ && st_.hyphenPosition == 0) {
      hyphenMode_ = false;
      plainMatches_ = matchCount_ = 0;
      lastResult_ = 0;
    } else if (!hyphenMode_ && st_.hyphenPosition != 0) {
      if (plainMatches_ != 0 || matchCount_ != 0) return TextStep::kNext;
      hyphenMode_ = true;
    }
    // After a match with the fraction, entries without it no longer count.
    if (fractionMode_ && st_.fractionFollows == 0) return TextStep::kNext;
    if (!fractionMode_ && st_.fractionFollows != 0) {
      AppendFraction();
      fractionMode_ = true;
      if (f == kMarkedDefault) fractionZero_ = true;
    }
    if (detail_.hyphenSkipped != 0 && st_.hyphenSkipped == 0) {
      recorded_ = false;
      plainMatches_ = roomMatches_ = matchCount_ = 0;
      // The held add-on goes too; otherwise it would be weighed against the better match below.
      detail_.addOn = 0;
    } else if (detail_.hyphenSkipped == 0 && st_.hyphenSkipped != 0 && MatchNoted()) {
      return TextStep::kNext;
    }
    // These two flags are read only in ListEntry, so they take effect when a later entry has a
    // secondary list.
    if (PackedPositionByte(input_.textDigitReadings.data(), 0) == kTextZeroCode) {
      if (st_.zeroShiftCount != 0 || st_.zeroPadPreferred == 0) {
        if (st_.leadingZeroBelow != 0) zeroPadSeen_ = true;
      } else {
        zeroPadMode_ = true;
      }
    }
    const auto held = static_cast<std::int32_t>(detail_.addOn);
    // Only two range results are weighed here, and only while a real add-on below 9998 is held.
    if (held != 0 && held < kListedAddonLimit && resultByte_ == kZip4FromRange && lastResult_ == kZip4FromRange) {
      if (trailingSeen_ || sector_) {
        detail_.addOn = static_cast<std::uint32_t>(f);
        // Count raises the number again, so the replaced add-on does not count as a second match.
        matchCount_ = 0;
        StoreSpan(f, {}, parity_);
        Fill(entry, {}, parity_, kRangeEntryTexts);
      } else if (f != kMarkedDefault) {
        // Passes f by reference: Count goes on with the value that the conflict left.
        ResolveConflict(held, f);
      }
    }
    Count(entry, f, room);
    return TextStep::kNext;
  }

  // Two plain entries gave different add-ons: with option kDpv and DPV both
  // are listed with the number text for DPV to choose; else the lower one
  // is kept when both lie on one carrier route, neither when they do not.
  void ResolveConflict(std::int32_t held, std::int32_t& f) {
    if (held == f) return;
    if (lookupOptions.Get(Option::kDpv) != 0 && engine_.DpvThisCall() != 0) {
      if (detail_.alternativesStarted == 0) {
        detail_.addOnAlternatives.emplace_back(held, input_.numberText.data());
        detail_.alternativesStarted = 1;
      }
      detail_.addOnAlternatives.emplace_back(f, input_.numberText.data());
      detail_.addOn = static_cast<std::uint32_t>(f);
      f = kSpecialAddonHeld;
      return;
    }
    AmsDatabase& database = engine_.Database();
    if (database.FindCarrierRoute(zip_, held, "", "", '\0') == database.FindCarrierRoute(zip_, f, "", "", '\0')) {
      matchCount_ = 0;
      if (f < held) detail_.addOn = static_cast<std::uint32_t>(f);
      else f = held;
    } else {
      detail_.addOn = 0;
    }
  }

  // The fraction is added once, and only while the positions and the fraction together stay below
  // 10: 123 with 1/2 becomes "123 1/2". The result is cut at 10 characters.
  void AppendFraction() {
    if (!HasFraction() || input_.fractionText.empty()) return;
    std::string text = input_.numberText.data();
    const std::string& t = input_.fractionText;
    const int end = std::min<int>(input_.positionCount, static_cast<int>(text.size()));
    const bool present = end >= static_cast<int>(t.size()) && text.compare(end - t.size(), t.size(), t) == 0;
    if (!present && input_.positionCount + static_cast<int>(t.size()) < 10) text += ' ' + t;
    if (text.size() > 10) text.resize(10);
    input_.numberText.fill('\0');
    std::copy(text.begin(), text.end(), input_.numberText.begin());
  }

  // Step 9.9: counting the match.
  void Count(std::span<const std::uint8_t> entry, std::int32_t f, bool room) {
    // A further plain entry only raises the counts; Record has already settled the add-on.
    if (plainMatches_ != 0 && f != kSpecialAddonHeld && !room) {
      ++matchCount_;
      ++plainMatches_;
      lastResult_ = resultByte_;
      return;
    }
    // A room match left no add-on and a default is waiting: a plain entry's add-on below the
    // default marker fills the gap without adding a match.
    if (roomMatches_ != 0 && !room && roomMatches_ == 1 && detail_.addOn == 0 && deferredDefault_ &&
        f < kMarkedDefault) {
      detail_.addOn = static_cast<std::uint32_t>(f);
      matchCount_ = std::max(matchCount_, 1);
      return;
    }
    // A conflict listed for DPV (10002) is kept as it is.
    if ((f != 0 && f < kMarkedDefault) || f == kMarkerAddon || f == kSpecialAddonHeld) {
      const auto held = static_cast<std::int32_t>(detail_.addOn);
      // Two results of one kind with different real add-ons, such as 1201 and 1205 from two room
      // lists, leave kSpecialAddonHeld instead of either.
      const bool conflict = resultByte_ == lastResult_ && held != 0 && held < kListedAddonLimit && held != f &&
                            f != kSpecialAddonHeld;
      detail_.addOn = static_cast<std::uint32_t>(conflict ? kSpecialAddonHeld : f);
    } else {
      // The default marker is not stored now; Finish uses it only if the pass ends without a
      // match.
      deferredDefault_ = true;
    }
    if (f != kMarkerAddon) StoreSpan(f, {}, parity_);
    Fill(entry, {}, parity_, kRangeEntryTexts, steps_[0], steps_[1]);
    // With no room match before it, the first add-on sets the count to 1 and the default marker
    // leaves it as it is.
    if (roomMatches_ != 0) {
      ++matchCount_;
    } else if (f != kMarkedDefault) {
      matchCount_ = 1;
    }
    if (f == kMarkedDefault) {
      // only the last result byte is kept
    } else if (room) {
      // A room match takes the place of the plain ones; roomMatches_ then keeps ListEntry from
      // storing an item as a first match.
      recorded_ = false;
      plainMatches_ = 0;
      ++roomMatches_;
    } else {
      recorded_ = true;
      plainMatches_ = 1;
    }
    lastResult_ = resultByte_;
  }

  // Takes the choices added for this entry out again, so that the next entry does not match
  // against them.
  void NextEntry() {
    RemoveMarked();
    if (choiceAdded_ != 0) {
      if (resultByte_ == kZip4FromRoomList) detail_.choiceFlag = 1;
      matcher_.ClearCandidates();
    }
  }

  // Exactly one match gives the last result byte. No match with a waiting default gives the
  // default marker, and several matches pass only under kStreetMatchRules. Otherwise the cursor
  // moves on and the number is restored, so that the caller can run the next reading.
  int Finish(NumberFormCursor* cursor) {
    StreetCandidatePool& pool = engine_.CandidatePool();
    if (matchCount_ == 1) {
      pool.matchCount = 1;
      return lastResult_;
    }
    pool.matchCount = matchCount_;
    if (matchCount_ == 0 && deferredDefault_) {
      detail_.addOn = kMarkedDefault;
      return kZip4FromDefault;
    }
    if (lookupOptions.Get(Option::kStreetMatchRules) != 0 && matchCount_ > 1) return lastResult_;
    if (cursor != nullptr) {
      cursor->Advance();
      RestoreNumber();
      if (matcher_.addedChoices != 0) matcher_.ClearCandidates();
    }
    return kNoZip4;
  }

  Zip4AssignmentStage& engine_;
  TextRangeStage& ranges_;
  TextRangeMatchState& st_;
  BinaryMatchWorkspace& workspace_;
  StreetCandidateMatcher& matcher_;
  const std::uint8_t* record_;
  StreetRecordDetail& detail_;
  StreetSearchInput& input_;
  std::int32_t* candidateIndex_;
  StreetRecordCandidate* candidate_;
  SavedTextNumber saved_;
  std::int32_t zip_ = 0;
  std::int32_t pattern_ = 0;
  std::int32_t choiceAdded_ = 0;
  // The number as packed decimal digits; key_ is its last three.
  std::uint32_t v_ = 0;
  std::uint16_t key_ = 0;
  std::uint8_t parity_ = 0;
  std::array<std::uint8_t, 2> steps_{};
  // The result of the current entry, 0 again at each new one. lastResult_ keeps that of the last
  // match counted, and conflicts are judged by comparing the two.
  int resultByte_ = 0;
  int lastResult_ = 0;
  int returned_ = 0;
  int matchCount_ = 0;
  // Plain and room matches are counted apart because a room match sets plainMatches_ back, while
  // matchCount_ is the number Finish decides by.
  int plainMatches_ = 0;
  int roomMatches_ = 0;
  bool stopAfter_ = false;
  bool recorded_ = false;
  // Set when an entry gave only the default marker.
  bool deferredDefault_ = false;
  bool trailingSeen_ = false;
  bool fractionMode_ = false;
  bool fractionZero_ = false;
  bool hyphenMode_ = false;
  bool hyphenRecorded_ = false;
  bool sector_ = false;
  bool zeroPadMode_ = false;
  bool zeroPadSeen_ = false;
  bool roomConfirmed_ = false;
};

}  // namespace

void Zip4AssignmentStage::FinishRangeAssignment(std::span<const std::uint8_t> entry,
                                                std::span<const std::uint8_t> listEntry, std::uint32_t value,
                                                std::uint8_t parity, int mode, int pattern, StreetRecordDetail& detail,
                                                StreetSearchInput& input, std::uint8_t lowSteps,
                                                std::uint8_t highSteps) {
  BinaryMatchWorkspace& workspace = BinaryWorkspace();
  workspace.matchedFlags = parity;
  workspace.inputWord = input.flagWord;
  if (input.zeroSupplied != 0) {
    input.textClasses = {};
    input.textReadings = {};
    input.textDigitReadings = {};
    input.positionCount = 0;
  }
  const std::string fraction = input.fractionWord != 0 ? input.fractionText : std::string();
  const RangeResultTexts texts =
      BuildRangeResultTexts(entry, listEntry, value, parity, mode, pattern, TextRanges().textRangeMatch, input,
                            fraction, lowSteps, highSteps);
  workspace.matchedLow = texts.low;
  workspace.matchedHigh = texts.high;
  if (texts.numberText) {
    input.numberText.fill('\0');
    const std::size_t n = std::min(texts.numberText->size(), input.numberText.size() - 1);
    std::copy_n(texts.numberText->begin(), n, input.numberText.begin());
  }
  detail.deliveryPoint = texts.deliveryPoint;
  detail.hyphenSkipped = TextRanges().textRangeMatch.hyphenSkipped;
}

int Zip4AssignmentStage::AssignZip4FromTextRanges(const std::uint8_t* record, StreetRecordDetail& detail,
                                                  StreetSearchInput& input, std::int32_t* candidateIndex,
                                                  NumberFormCursor* cursor, StreetRecordCandidate* candidate) {
  return TextRangeAssignment(*this, record, detail, input, candidateIndex, candidate).Run(cursor);
}
