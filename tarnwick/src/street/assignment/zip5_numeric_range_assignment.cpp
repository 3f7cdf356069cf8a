// The ZIP+4 assignment over numeric ranges (record types 0 and 3): the
// readings of the house number against the record's detail entries, their
// secondary lists and room lists, with the conflicts between add-ons of
// several ranges resolved and the matched range's texts kept.
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "database/access/detail_numbers.h"
#include "database/access/directory_lookups.h"
#include "database/access/street_data_records.h"
#include "database/open/ams_database.h"
#include "database/open/directory_data.h"
#include "database/open/word_lists.h"
#include "lookup/afbuf.h"
#include "lookup/lookup_options.h"
#include "lookup/lookup_result.h"
#include "street/assignment/street_record_detail.h"
#include "street/assignment/zip4_assignment.h"
#include "street/assignment/zip4_assignment_stage.h"
#include "street/binary/binary_match_workspace.h"
#include "street/binary/street_record_candidate.h"
#include "street/binary/street_search_input.h"
#include "street/candidates/street_candidate_matcher.h"
#include "street/numbers/unknown_digits.h"
#include "street/ranges/range_entries.h"

namespace {

// Finds the ZIP+4 add-on for one reading of a house number by walking the detail entries of a
// street record. Each entry in range answers through a second slot, a secondary list, a room list
// or its own add-on, and the outcome is gathered in member state: how many matches, which result
// is held, and whether a default was taken. Finish turns that state into the result code and tells
// the cursor whether another form of the number should be tried. The record's detail, the search
// input and the binary-match workspace are written along the way, so the order of the steps
// matters.
constexpr std::int32_t kHighestAddon = 9999;
constexpr std::int32_t kSpecialAddonLimit = 19999;
constexpr std::uint8_t kPerNumberMethod = 0x04;
constexpr std::uint8_t kHundredsMethods = 0x03;
// House numbers here are packed decimal, one digit per nibble, so 0x100 is one hundred, 0xFF masks
// the last two digits and 0x99 is the highest number within a hundred.
constexpr std::uint32_t kHundredsStep = 0x100;
constexpr std::uint32_t kLastTwoDigits = 0xFF;
constexpr std::uint32_t kTopOfHundred = 0x99;
constexpr std::uint32_t kLastThreeDigits = 0xFFF;
constexpr int kRoomExtensionOfType0 = 0;
constexpr int kRoomExtensionOfType3 = 3;
constexpr int kNoConfirmation = 0;
constexpr int kConfirmedOnce = 1;
constexpr int kConfirmedAgain = 3;

// The last result's value of an add-on code: its four BCD digits.
std::int32_t NumericCodeValue(std::uint16_t code) {
  // Code 0x1234 becomes 1000 + 200 + 30 + 4 = 1234.
  return (code >> 12 & 0xF) * 1000 + (code >> 8 & 0xF) * 100 + (code >> 4 & 0xF) * 10 + (code & 0xF);
}

std::uint32_t NumericBig24(const std::uint8_t* at) {
  // The high byte comes first: bytes 01 23 45 give 0x012345, the packed form of house number
  // 12345.
  return static_cast<std::uint32_t>(at[0]) << 16 | static_cast<std::uint32_t>(at[1]) << 8 | at[2];
}

// One detail entry's ends and list.
struct NumericEntry {
  // Points into the record's own bytes, so an entry must not outlive the record data.
  const std::uint8_t* bytes = nullptr;
  std::size_t size = 0;
  std::uint32_t low = 0, high = 0;
  std::uint8_t lowMark = 0, highMark = 0;
  // Stays null when listCount is not positive; users test it before walking the list.
  const std::uint8_t* list = nullptr;
  std::int32_t listCount = 0;
  bool room = false;
};

// The first range kept over an alternative's entries.
struct NumericKeptRange {
  bool kept = false;
  // Set once a second range is kept; from then on the texts of the first are no longer put back
  // into the workspace.
  bool several = false;
  std::uint8_t flags = 0;
  std::array<char, 11> lowText{}, highText{};
};

// kNext goes on to the following entry, kStop ends the walk for the current number, and kReturn
// ends the whole assignment with returned_.
enum class NumericStep { kNext, kStop, kReturn };

// Holds the state of one assignment. The match state gathers over all entries and alternatives and
// is not reset between them, so an object serves a single Run.
class NumericRangeAssignment {
 public:
  NumericRangeAssignment(Zip4AssignmentStage& engine, const std::uint8_t* record, bool fractionMarks,
                         StreetRecordDetail& detail, StreetSearchInput& input, std::int32_t* candidateIndex,
                         StreetRecordCandidate* candidate)
      : engine_(engine),
        workspace_(engine.BinaryWorkspace()),
        record_(record),
        fractionMarks_(fractionMarks),
        detail_(detail),
        input_(input),
        candidateIndex_(candidateIndex),
        candidate_(candidate) {}

  // Resets the match count, loads the detail entries, and picks the form the cursor asks for, or
  // form 0 without a cursor. A form beyond the prepared ones, an absent reading or one without
  // alternatives skips the walk; Finish then finds no match and advances the cursor.
  int Run(std::uint8_t& moreForms, NumberFormCursor* cursor) {
    StreetCandidatePool& pool = engine_.CandidatePool();
    engine_.CandidateMatcher().choiceMatched = 0;
    pool.matchCount = 0;
    zip_ = pool.header.zip;
    std::int32_t held = 0;
    first_ = engine_.Database().GetDetailRecord(record_, held);
    count_ = DetailEntryCount(record_);
    if (first_ == nullptr || count_ == 0 || Forms() == 0) return kNoZip4;
    form_ = cursor != nullptr ? cursor->RequestedForm() : 0;
    if (form_ < Forms()) {
      reading_ = &input_.readings[static_cast<std::size_t>(form_)];
      if (reading_->absent == 0 && !reading_->alternatives.empty()) {
        FeedMatcher();
        const int step = WalkAlternatives();
        // An immediate result bypasses Finish, so neither the confirmation bit nor the undoing of
        // the fed choices applies to it.
        if (step >= 0) return step;
      }
    }
    return Finish(moreForms, cursor);
  }

 private:
  bool HasFraction() const { return input_.fractionWord != 0; }

  // The other readings of the number may be street-name words: one of
  // them goes to the street-candidate matcher, as a choice of its own when
  // the matcher is empty, else as a record choice after each choice it
  // holds. Undone at the end unless the assignment keeps it.
  void FeedMatcher() {
    const StreetCandidateMatcher& matcher = engine_.CandidateMatcher();
    const std::int32_t forms = Forms();
    const bool empty = matcher.choices.empty();
    // Form 2 feeds reading 1, form 1 of three feeds reading 2, and form 0 of two feeds reading 1.
    // Form 0 of three feeds nothing, which Finish relies on when it looks at the matcher's
    // choices.
    if (form_ == 2) {
      if (empty) {
        AddFormChoice(1, true);
      } else if (forms == 3) {
        AddFormChoice(1, false);
      }
    } else if (form_ == 1 && forms == 3) {
      if (empty && lookupOptions.Get(Option::kStreetMatchRules) != 0) {
        AddFormChoice(2, true);
      } else if (!empty && (input_.readings[1].digitCount > input_.readings[2].digitCount || input_.moreForms != 0)) {
        AddFormChoice(2, false);
      }
    } else if (form_ == 0 && forms == 2) {
      AddFormChoice(1, empty);
    }
  }

  // Reading k (its first alternative's digits) as a choice.
  void AddFormChoice(std::size_t k, bool simple) {
    const NumberReading& reading = input_.readings[k];
    if (reading.alternatives.empty() || reading.digitCount <= 0) return;
    DecodedStreetRecord record;
    const std::vector<std::uint8_t>& bcd = reading.alternatives.front().bcd;
    const int digits = std::min<int>(reading.digitCount, static_cast<int>(sizeof record.firstName) - 1);
    // Numbers with an odd digit count carry a leading pad nibble. Three digits in bytes 01 23 give
    // skip = 4 - 3 = 1, so the text starts at the 1 and reads 123.
    const int skip = static_cast<int>(bcd.size()) * 2 - reading.digitCount;
    for (int i = 0; i < digits; ++i) {
      const int nibble = i + skip;
      if (nibble < 0 || nibble / 2 >= static_cast<int>(bcd.size())) break;
      const std::uint8_t byte = bcd[static_cast<std::size_t>(nibble / 2)];
      const int digit = nibble % 2 == 0 ? byte >> 4 : byte & 0xF;
      // A nibble above 9 is no decimal digit and is written as a question mark.
      record.firstName[i] = record.secondName[i] = static_cast<char>(digit <= 9 ? '0' + digit : '?');
    }
    record.length = digits;
    record.count = 1;
    StreetCandidateMatcher& matcher = engine_.CandidateMatcher();
    // The matcher's state must be saved before the add, because UndoFeeding restores exactly these
    // values.
    fedFrom_ = matcher.choices.size();
    fedMarks_ = {matcher.simpleRecordAdded, matcher.extendedByRecord};
    fedRecordCount_ = matcher.recordCount;
    if (simple) {
      matcher.AddRecordCandidateSimple(record);
      fed_ = Fed::kSimple;
    } else {
      matcher.AddRecordCandidate(record);
      fed_ = Fed::kRecord;
    }
  }

  // The choices FeedMatcher added taken back.
  void UndoFeeding() {
    StreetCandidateMatcher& matcher = engine_.CandidateMatcher();
    if (fed_ == Fed::kSimple) {
      // The simple form is fed only into an empty matcher, so clearing everything removes no
      // earlier choice. The record form may have been added behind others and is cut back to the
      // saved size instead.
      matcher.ClearCandidates();
    } else if (fed_ == Fed::kRecord && matcher.choices.size() > fedFrom_) {
      matcher.choices.resize(fedFrom_);
    }
    if (fed_ != Fed::kNone) {
      // Restored after the choices are removed, so that nothing done by the removal outlasts the
      // saved values. Setting fed_ to kNone makes a second call harmless.
      matcher.simpleRecordAdded = fedMarks_[0];
      matcher.extendedByRecord = fedMarks_[1];
      matcher.recordCount = fedRecordCount_;
    }
    fed_ = Fed::kNone;
  }
  // The forms prepared, as far as their readings are there.
  std::int32_t Forms() const {
    // Taking the smaller of the two counts keeps every form index below it inside readings.
    return std::min(input_.formCount, static_cast<std::int32_t>(input_.readings.size()));
  }

  // Each alternative of the reading: the result when one returns at once,
  // else -1.
  int WalkAlternatives() {
    for (std::size_t j = 0; j < reading_->alternatives.size(); ++j) {
      // The digit count belongs to the reading, so a reading that is too short skips all of its
      // alternatives.
      if (reading_->digitCount < input_.minimumLength) continue;
      n_ = 0;
      // Packed bytes are joined high byte first: 01 23 gives 0x123, house number 123.
      for (const std::uint8_t byte : reading_->alternatives[j].bcd) n_ = n_ << 8 | byte;
      lowUnknown_ = 0;
      if (reading_->unknownCount > 0) {
        // Unknown digits are not resolved against entries with fraction marks, and a resolution
        // that returns 0 also ends the walk over the alternatives.
        if (fractionMarks_) break;
        if (ResolveUnknownDigits(engine_.Database(), n_, first_, count_, form_, lowUnknown_, input_) == 0) break;
      }
      // An absent number that comes out as 0 drops matches and the marker left by earlier
      // alternatives, so Finish reports no add-on.
      if (input_.numberAbsent != 0 && n_ == 0) {
        matchCount_ = 0;
        marker10000_ = false;
        break;
      }
      // The kept range starts anew for each alternative, while matchCount_, matchHeld_ and
      // heldResult_ carry over.
      kept_ = NumericKeptRange{};
      const int result = WalkEntries();
      if (result >= 0) return result;
      // Later entries may have overwritten the workspace, since ListEntry writes its range ends
      // even when it finds no add-on. With exactly one kept range, its flags and texts are put
      // back.
      if (kept_.kept && !kept_.several) {
        workspace_.matchedFlags = kept_.flags;
        workspace_.matchedLow = kept_.lowText;
        workspace_.matchedHigh = kept_.highText;
      }
    }
    return -1;
  }

  NumericEntry Decode(const std::uint8_t* at) const {
    NumericEntry e;
    e.bytes = at;
    // The size depends on the record kind, and WalkEntries adds it to reach the next entry; a
    // wrong size would misread every entry that follows.
    e.size = DetailEntrySize(fractionMarks_ ? 3 : 0, at);
    if (fractionMarks_) {
      // With fraction marks each end is a mark byte followed by three number bytes: mark 6 with
      // bytes 7 to 9, and mark 10 with bytes 11 to 13.
      e.lowMark = at[6];
      e.low = NumericBig24(at + 7);
      e.highMark = at[10];
      e.high = NumericBig24(at + 11);
    } else {
      e.low = ReadDetailLowNumber({at, e.size});
      e.high = ReadDetailHighNumber({at, e.size});
    }
    e.listCount = DetailEntryListCount(at);
    if (e.listCount > 0) e.list = engine_.Database().GetStreetRecordSlot(at, e.listCount);
    e.room = (at[5] & kRoomRecord) != 0;
    return e;
  }

  // Packed decimal keeps numeric order, so plain comparison works and only the ends need care
  // about fractions. A low end with a mark excludes the bare number. For the unmarked range 12 to
  // 20, 12 1/2 is inside and 20 1/2 is outside; for 12 to 12, 12 1/2 is outside.
  bool InRange(const NumericEntry& e) const {
    if (n_ == e.low) {
      if (e.lowMark != 0 && !HasFraction()) return false;
      return !(e.lowMark == 0 && HasFraction() && !(n_ < e.high));
    }
    if (n_ == e.high) return !(HasFraction() && e.highMark == 0);
    return e.low < n_ && n_ < e.high;
  }

  // The entries of the record for number n_: the result when one returns
  // at once, else -1.
  int WalkEntries() {
    // Secondary lists hold only the last three digits, so 0x12345 is looked up as 0x345. The
    // lowest bit of the packed number is also the parity of its last digit.
    a_ = static_cast<std::uint16_t>(n_ & kLastThreeDigits);
    odd_ = (n_ & 1) != 0;
    const std::uint8_t* at = first_;
    for (std::int32_t i = 0; i < count_; ++i) {
      const NumericEntry e = Decode(at);
      at += e.size;
      const NumericStep step = Entry(e);
      if (step == NumericStep::kStop) break;
      if (step == NumericStep::kReturn) return returned_;
    }
    return -1;
  }

  // The candidate's high-rise confirmation flag (and its pool copy's) for
  // the add-on the second slot gave.
  void SetHighRiseConfirmation() {
    StreetRecordCandidate* pooled = nullptr;
    // The index counts from 1, so candidate 1 is slot 0 of the pool; an index outside the pool
    // leaves no pooled copy to mark.
    if (candidateIndex_ != nullptr && *candidateIndex_ >= 1 && *candidateIndex_ <= StreetCandidatePool::kCandidates)
      pooled = &engine_.CandidatePool().candidates[static_cast<std::size_t>(*candidateIndex_ - 1)];
    const StreetRecordCandidate* named = candidate_ != nullptr ? candidate_ : pooled;
    if (named == nullptr) return;
    const std::uint8_t flag = engine_.HighRiseConfirmation(zip_, detail_, n_, named->primaryRange.number);
    if (candidate_ != nullptr) candidate_->SetAssignmentMark(flag);
    if (pooled != nullptr) pooled->SetAssignmentMark(flag);
  }

  NumericStep Entry(const NumericEntry& e) {
    const bool inRange = InRange(e);
    // A two-slot record whose second slot answers for the number.
    if (inRange && (record_[kRecordFlags] & kTwoSlotRecord) != 0 &&
        engine_.ResolveSecondSlot(record_, detail_, input_, candidateIndex_, candidate_, n_) == 0) {
      // The second slot's answer becomes the single match, but matchHeld_ is not set, so a later
      // entry is not treated as conflicting with it.
      matchCount_ = 1;
      heldResult_ = workspace_.ChosenCandidate().assignmentResult;
      SetHighRiseConfirmation();
      return NumericStep::kNext;
    }
    if (e.listCount > 0 && !e.room) {
      // Stopping at the first list entry that starts above the number relies on the entries being
      // in ascending order. Entries with fraction marks are all visited.
      if (!inRange) return !fractionMarks_ && n_ < e.low ? NumericStep::kStop : NumericStep::kNext;
      return ListWalk(e);
    }
    if (!inRange) return NumericStep::kNext;
    if (e.room) return RoomRecord(e);
    const RangeAddon r = engine_.ComputeRangeAddon({e.bytes, e.size}, {}, a_,
                                                   fractionMarks_ ? RangeEntryKind::kFractionEntry
                                                                  : RangeEntryKind::kNumericEntry,
                                                   0);
    std::uint32_t low = e.low, high = e.high;
    // Narrows the entry to the hundreds the add-on covers. With ends 0x110 and 0x998,
    // hundredsBelow 2 and hundredsAbove 6, low becomes 0x100 + 0x200 = 0x300 and high 0x999 -
    // 0x600 = 0x399. A count of 0 leaves that end as recorded.
    if ((r.flags & kPerNumberMethod) != 0) {
      low = (r.hundredsBelow != 0 ? (e.low & ~kLastTwoDigits) : e.low) + kHundredsStep * r.hundredsBelow;
      high = (r.hundredsAbove != 0 ? ((e.high & ~kLastTwoDigits) | kTopOfHundred) : e.high) -
             kHundredsStep * r.hundredsAbove;
    }
    const int resultByte = r.addOn != 0 ? kZip4FromRange : kNoZip4;
    lastResult_ = resultByte;
    return FinalSteps(e, r.addOn, resultByte, low, high, r.flags, r.parity, false);
  }

  // The secondary list of an entry whose range holds n_.
  NumericStep ListWalk(const NumericEntry& e) {
    if (e.list == nullptr) return NumericStep::kNext;
    // The entry width follows the directory's format, so the step through the list has to come
    // from the layout.
    const auto stride = static_cast<std::size_t>(MakeHoldoutEntryLayout(directoryData.newFormat).stride);
    for (std::int32_t i = 0; i < e.listCount; ++i) {
      const std::uint8_t* entry = e.list + static_cast<std::size_t>(i) * stride;
      if (!ListEntrySideTakes(entry, odd_)) continue;
      const std::uint8_t flags = ListEntryFlags(entry);
      const std::uint16_t low = ReadPacked12(entry), high = ReadPacked12At2(entry);
      // The list is taken to ascend by low end, so no later entry can hold the number. At the high
      // end a fraction already lies beyond the range.
      if (a_ < low) break;
      if (high < a_ || (a_ == high && HasFraction())) continue;
      if (ListEntry(e, {entry, stride}, flags, low, high) == NumericStep::kReturn) return NumericStep::kReturn;
    }
    return NumericStep::kNext;
  }

  // Computes the add-on for one secondary range, weighs it against the one already in detail_, and
  // then counts or holds it. The order is fixed: conflicts are settled before the range is kept,
  // because Keep, the texts and the confirmation should see only an add-on that still stands.
  NumericStep ListEntry(const NumericEntry& e, std::span<const std::uint8_t> entry, std::uint8_t flags,
                        std::uint16_t low12, std::uint16_t high12) {
    const RangeAddon r = engine_.ComputeRangeAddon({e.bytes, e.size}, entry, a_, RangeEntryKind::kSecondaryListEntry,
                                                   e.bytes[4]);
    std::int32_t v = r.addOn;
    std::uint32_t low = low12, high = high12;
    if ((flags & kHundredsMethods) != 0) {
      low += kHundredsStep * r.hundredsBelow;
      high -= kHundredsStep * r.hundredsAbove;
    }
    AdjustRangeParity(flags, r.parity, low, high);
    if (v != 0 && v != kMarkerAddon) SetAddonRange(v, low, high, detail_, flags, r.parity, n_, HasFraction());
    RangeEndText lowText{}, highText{};
    FormatRangeEnd(true, e.low, static_cast<std::uint16_t>(low & kLastThreeDigits), e.lowMark, lowText);
    FormatRangeEnd(true, e.high, static_cast<std::uint16_t>(high & kLastThreeDigits), e.highMark, highText);
    workspace_.matchedLow = lowText;
    workspace_.matchedHigh = highText;
    engine_.RecordRangeInformation(r.parity, detail_, highText.data(), lowText.data());
    if (v == 0) return NumericStep::kNext;
    const auto current = static_cast<std::int32_t>(detail_.addOn);
    // A held 9999 is not compared. The same add-on with the same delivery point is a repeat and is
    // dropped by setting v to 0; anything else goes to ResolveAddonConflict, which may change both
    // values.
    if (current > 0 && current != kHighestAddon) {
      std::int32_t heldAddon = current;
      if (v == current &&
          DeliveryPointOf(n_, e.low, e.high, lowUnknown_ != 0, input_.numberAbsent != 0) == detail_.deliveryPoint)
        v = 0;
      else
        ResolveAddonConflict(heldAddon, v, kZip4FromRange);
      if (heldAddon >= kDefaultRecordAddon && heldAddon <= kSpecialAddonLimit) {
        detail_.addOn = kSpecialAddonHeld;
        v = kSpecialAddonHeld;
      } else if (v == 0) {
        return NumericStep::kNext;
      }
    }
    Keep(flags);
    lastResult_ = kZip4FromRange;
    if (v != kMarkerAddon) {
      SetAddonRange(v, low, high, detail_, flags, r.parity, n_, HasFraction());
      MarkSuffixedList();
    }
    engine_.FillMatchedRangeTexts(e.low, e.high, static_cast<std::uint16_t>(low & kLastThreeDigits),
                                  static_cast<std::uint16_t>(high & kLastThreeDigits), n_, flags, true, e.lowMark,
                                  e.highMark, lowUnknown_ != 0, detail_, input_, *reading_);
    // Must follow both Keep, which notes whether this is a second range, and
    // FillMatchedRangeTexts, which writes the texts copied here.
    KeepTexts();
    NoteConfirmation(false, kZip4FromRange, v);
    // Add-ons listed for DPV count as one match, however many ranges gave them. Otherwise a
    // further match raises the count, and one that comes after a default record, with nothing
    // held, changes neither the count nor the held result.
    if (v == kSpecialAddonHeld) {
      Hold(kZip4FromRange);
      matchCount_ = 1;
    } else if (matchHeld_) {
      ++matchCount_;
    } else if (!defaultTaken_) {
      detail_.addOn = static_cast<std::uint32_t>(v);
      Hold(kZip4FromRange);
      matchCount_ = 1;
    }
    return NumericStep::kNext;
  }

  // A default (high-rise) record: its room list, or its own add-on.
  NumericStep RoomRecord(const NumericEntry& e) {
    std::int32_t f = 0;
    bool roomConfirmed = false;
    const bool rematch =
        engine_.Lookup().currentResult != nullptr && engine_.Lookup().currentResult->pipeline.secondPass != 0;
    // On a second pass even an entry without a list goes through the room step; otherwise its own
    // code word is the add-on and the default flag is set.
    if (e.listCount > 0 || rematch) {
      f = RoomStep(e, roomConfirmed);
    } else {
      f = NumericCodeValue(DetailEntryWord(e.bytes));
      detail_.defaultFlag = 1;
      detail_.roomDeliveryPoint = 99;
    }
    int resultByte = kNoZip4;
    if (f == 0) {
      if (detail_.noRoom != 0) QueueRoomList(e);
    } else {
      engine_.FillMatchedRangeTexts(e.low, e.high, 0, 0, n_, 0, false, e.lowMark, e.highMark, lowUnknown_ != 0,
                                    detail_, input_, *reading_);
      // A value above 9999 is only remembered as a marker. Setting f to 0 keeps it from counting
      // as a match, so Finish uses it only when nothing else was found.
      if (f > kHighestAddon) {
        marker10000_ = true;
        workspace_.savedLow = workspace_.matchedLow;
        workspace_.savedHigh = workspace_.matchedHigh;
        f = 0;
      } else {
        detail_.addOnAlternatives.clear();
        Keep(0);
        KeepTexts();
        if (detail_.defaultFlag != 0) {
          // Clears the alternatives and their started mark when the previous result code is below
          // the default's, so a later conflict would list its held add-on again first.
          if (lastResult_ < kZip4FromDefault) {
            detail_.addOnAlternatives.clear();
            detail_.alternativesStarted = 0;
          }
          QueueRoomList(e);
          resultByte = kZip4FromDefault;
        } else {
          workspace_.savedLow = workspace_.matchedLow;
          workspace_.savedHigh = workspace_.matchedHigh;
          resultByte = detail_.inputConfirmed != 0 ? kZip4RoomConfirmed : kZip4FromRoomList;
        }
      }
    }
    lastResult_ = resultByte;
    return FinalSteps(e, f, resultByte, e.low, e.high, 0, 0, true, roomConfirmed);
  }

  std::int32_t RoomStep(const NumericEntry& e, bool& confirmed) {
    workspace_.roomRecordKey = DetailEntryWord(e.bytes);
    // An empty number text is filled for the room search and emptied again when that finds nothing
    // or only the default marker, leaving the input as it was found.
    const bool filled = input_.numberText[0] == '\0';
    if (filled) PrintPackedNumber(n_, input_.numberText);
    engine_.RecordRangeInformation(0, detail_, "", input_.numberText.data());
    // Both ends stay -1 unless the entry has an extension to read them from.
    std::int32_t low = -1, high = -1;
    const bool extension = (e.bytes[5] & kEntryExtension) != 0;
    if (extension)
      DirectoryLookups::GetRecordRange(e.bytes, fractionMarks_ ? kRoomExtensionOfType3 : kRoomExtensionOfType0, &low,
                                       &high);
    std::uint8_t confirmation = 0;
    std::int32_t f = engine_.AssignZip4FromRoomList(e.list, e.list != nullptr ? e.listCount : 0, zip_, confirmation,
                                                    detail_, input_, extension, low, high);
    confirmed = confirmation != 0;
    // A building's default add-on does not stand for a number whose suffix
    // letter is no directional of the street (the letter names a unit).
    if (f != 0 && detail_.defaultFlag != 0 && input_.suffixToken != 0) {
      const std::int32_t pre = candidate_ != nullptr ? candidate_->primaryRange.lowNibble2 : 0;
      const std::int32_t post = candidate_ != nullptr ? candidate_->primaryRange.lowNibble3 : 0;
      if (!engine_.SuffixLetterIsDirectional(input_, pre, post, true)) {
        f = 0;
        detail_.roomDeliveryPoint = -1;
      }
    }
    if (filled && (f == 0 || f == kDefaultRecordAddon)) input_.numberText.fill('\0');
    return f;
  }

  // Shared end of the plain-range and room paths. It drops empty and repeated add-ons, returns at
  // once for an exact room match, and otherwise takes the add-on, or settles a conflict with the
  // held one.
  NumericStep FinalSteps(const NumericEntry& e, std::int32_t f, int resultByte, std::uint32_t low,
                         std::uint32_t high, std::uint8_t flags, std::uint8_t parity, bool room,
                         bool roomConfirmed = false) {
    AdjustRangeParity(flags, parity, low, high);
    if (f == 0) return NumericStep::kNext;
    // Add-on, delivery point and result code must all be equal for a repeat; counting it would
    // make one answer look like several.
    if (f == static_cast<std::int32_t>(detail_.addOn) &&
        DeliveryPointOf(n_, low, high, lowUnknown_ != 0, input_.numberAbsent != 0) == detail_.deliveryPoint &&
        heldResult_ == resultByte)
      return NumericStep::kNext;
    NoteConfirmation(roomConfirmed, resultByte, f);
    // Only room records get through here, as the plain path arrives with kZip4FromRange. One house
    // number, fully read and with a single alternative, leaves nothing for later entries to add.
    if (low == high && reading_->unknownCount == 0 && reading_->alternatives.size() == 1 &&
        resultByte != kZip4FromRange) {
      detail_.addOn = static_cast<std::uint32_t>(f);
      FillTexts(e, low, high, flags);
      if (f != kMarkerAddon) SetAddonRange(f, low, high, detail_, flags, parity, n_, HasFraction());
      detail_.addOnAlternatives.clear();
      returned_ = resultByte;
      return NumericStep::kReturn;
    }
    // A room record takes over even from a held range; a plain range is taken only when neither a
    // range nor a default came before.
    if ((!matchHeld_ || room) && (!defaultTaken_ || room)) {
      if (f < kDefaultRecordAddon || f == kMarkerAddon) detail_.addOn = static_cast<std::uint32_t>(f);
      // A first default sets the count to 1 and replaces earlier range matches, while a second one
      // raises it to 2.
      matchCount_ = defaultTaken_ ? matchCount_ + 1 : 1;
      if (room) {
        matchHeld_ = false;
        lowUnknown_ = 0;
        defaultTaken_ = true;
      } else {
        matchHeld_ = true;
      }
      if (f != kMarkerAddon) {
        SetAddonRange(f, low, high, detail_, flags, parity, n_, HasFraction());
        MarkSuffixedList();
      }
      AdjustRangeParity(flags, parity, low, high);
      FillTexts(e, low, high, flags);
      heldResult_ = resultByte;
      if (f <= kHighestAddon) {
        Keep(flags);
        KeepTexts();
      }
    } else if (matchHeld_ && !room) {
      std::int32_t heldAddon = static_cast<std::int32_t>(detail_.addOn);
      ResolveAddonConflict(heldAddon, f, resultByte);
    }
    return NumericStep::kNext;
  }

  // The add-on came from a range while the number carried a suffix token.
  void MarkSuffixedList() {
    if (candidate_ != nullptr && input_.suffixToken != 0) candidate_->listSuffixFlag = 1;
  }

  void FillTexts(const NumericEntry& e, std::uint32_t low, std::uint32_t high, std::uint8_t flags) {
    // With replace false and zero list ends, the ends passed in are meant to be printed as they
    // are.
    engine_.FillMatchedRangeTexts(low, high, 0, 0, n_, flags, false, e.lowMark, e.highMark, lowUnknown_ != 0,
                                  detail_, input_, *reading_);
  }

  // Two ranges gave different add-ons: with option kDpv and DPV both are
  // listed for DPV to choose; else the lower one is kept when both lie on
  // one carrier route, and neither when they do not.
  void ResolveAddonConflict(std::int32_t& heldAddon, std::int32_t& newAddon, int resultByte) {
    // Only two range results can conflict; in any other pairing both values are left as they are.
    if (!matchHeld_ || resultByte != kZip4FromRange || heldResult_ != kZip4FromRange) return;
    if (lookupOptions.Get(Option::kDpv) != 0 && engine_.DpvThisCall() != 0) {
      std::string text;
      if (HasFraction() && input_.numberText[0] != '\0') {
        text = input_.numberText.data();
      } else {
        char printed[12] = {};
        text.assign(printed, PrintPackedNumber(n_, printed));
      }
      // The held add-on is listed just once, ahead of the first rival; later conflicts add only
      // the new one.
      if (detail_.alternativesStarted == 0) {
        detail_.addOnAlternatives.emplace_back(heldAddon, input_.numberText.data());
        detail_.alternativesStarted = 1;
      }
      detail_.addOnAlternatives.emplace_back(newAddon, text);
      detail_.addOn = static_cast<std::uint32_t>(newAddon);
      heldAddon = newAddon;
      // The special value tells ListEntry to hold the listed add-ons as a single match.
      newAddon = kSpecialAddonHeld;
      return;
    }
    const auto current = static_cast<std::int32_t>(detail_.addOn);
    AmsDatabase& database = engine_.Database();
    const std::int16_t heldRoute = database.FindCarrierRoute(zip_, current, "", "", '\0');
    const std::int16_t newRoute = database.FindCarrierRoute(zip_, newAddon, "", "", '\0');
    if (heldRoute == newRoute) {
      if (current != newAddon) {
        // The count is cleared because ListEntry counts again. With 1234 held, a new 1200 releases
        // the hold and is then held itself with count 1; a new 1300 leaves the hold, and the
        // increment brings the count back to 1.
        matchCount_ = 0;
        if (newAddon < current) {
          matchHeld_ = false;
          detail_.addOn = static_cast<std::uint32_t>(newAddon);
        }
      }
    } else {
      detail_.addOn = 0;
      heldAddon = 0;
    }
  }

  void NoteConfirmation(bool roomConfirmed, int resultByte, std::int32_t addOn) {
    // The check is switched on when the input had an add-on; a value already set is left alone.
    if (workspace_.inputAddonCheck == 0) workspace_.inputAddonCheck = engine_.Afbuf().addon_count > 0 ? 1 : 0;
    // A confirmed room needs no comparison with the input, so CheckAddonAgainstInput, which sets
    // inputConfirmed, is not called for it.
    if (roomConfirmed ||
        (resultByte == kZip4FromRange && engine_.CheckAddonAgainstInput(reading_->unknownCount, addOn) != 0))
      confirmation_ = confirmation_ == kNoConfirmation ? kConfirmedOnce : kConfirmedAgain;
  }

  void Hold(int resultByte) {
    heldResult_ = resultByte;
    matchHeld_ = true;
  }

  void Keep(std::uint8_t flags) {
    if (kept_.kept) {
      // The first range's flags stay, and the mark makes KeepTexts leave its texts alone too.
      kept_.several = true;
      return;
    }
    kept_.kept = true;
    kept_.flags = flags;
  }
  void KeepTexts() {
    if (kept_.several) return;
    kept_.lowText = workspace_.matchedLow;
    kept_.highText = workspace_.matchedHigh;
  }

  void QueueRoomList(const NumericEntry& e) {
    if (engine_.Lookup().currentResult != nullptr)
      engine_.Lookup().currentResult->AddRoomList(e.list, e.listCount, zip_);
  }

  // One match returns the held result, several return the last one with their count, and none
  // falls back to the marker or to no add-on. Only some paths undo the feeding; on the others the
  // fed choice stays in the matcher.
  int Finish(std::uint8_t& moreForms, NumberFormCursor* cursor) {
    StreetCandidatePool& pool = engine_.CandidatePool();
    const std::int32_t forms = Forms();
    if (matchCount_ == 1) {
      pool.matchCount = 1;
      // Confirmation is tested first, so a confirmed add-on is never given up for another form of
      // the number.
      if (confirmation_ != kNoConfirmation) return heldResult_ | kZip4InputConfirmed;
      if (form_ != 0) {
        if (heldResult_ == kZip4FromRange) UndoFeeding();
        return heldResult_;
      }
      const StreetCandidateMatcher& matcher = engine_.CandidateMatcher();
      // Reached only for form 0, and with three forms nothing was fed, so the choices seen here
      // come from elsewhere. If the first contains a digit and the single-candidate marker is
      // absent, the range match is passed over and the next form is requested.
      if (workspace_.roomDefaultMark == 0 && heldResult_ == lastResult_ && heldResult_ == kZip4FromRange &&
          !matcher.choices.empty() && forms > 2) {
        if (!matcher.SingleCandidateHasMarker() &&
            matcher.choices.front().text.find_first_of("0123456789") != std::string::npos) {
          Zip4AssignmentStage::AdvanceNumberForm(cursor, forms);
          return kNoZip4;
        }
        UndoFeeding();
        return kZip4FromRange;
      }
      if (heldResult_ != kZip4FromRange) return heldResult_;
      // The result is still returned, but moreForms tells the caller that another form is worth
      // trying.
      if (input_.moreForms != 0 && reading_ != nullptr && reading_->digitCount > input_.minimumLength &&
          matcher.choices.empty() && forms > 2) {
        Zip4AssignmentStage::AdvanceNumberForm(cursor, forms);
        moreForms = 1;
      }
      UndoFeeding();
      return kZip4FromRange;
    }
    if (matchCount_ > 1) {
      pool.matchCount = matchCount_;
      return lastResult_;
    }
    if (marker10000_) {
      detail_.addOn = kDefaultRecordAddon;
      return kZip4FromDefault;
    }
    if (cursor != nullptr) cursor->Advance();
    UndoFeeding();
    return kNoZip4;
  }

  Zip4AssignmentStage& engine_;
  BinaryMatchWorkspace& workspace_;
  const std::uint8_t* record_;
  bool fractionMarks_;
  StreetRecordDetail& detail_;
  StreetSearchInput& input_;
  std::int32_t* candidateIndex_;
  StreetRecordCandidate* candidate_;
  std::int32_t zip_ = 0;
  const std::uint8_t* first_ = nullptr;
  std::int32_t count_ = 0;
  std::int32_t form_ = 0;
  NumberReading* reading_ = nullptr;
  std::uint32_t n_ = 0;
  std::uint16_t a_ = 0;
  bool odd_ = false;
  std::uint8_t lowUnknown_ = 0;
  int matchCount_ = 0;
  // The most recent result code, which may be none, while heldResult_ belongs to the match being
  // held; Finish compares the two.
  int lastResult_ = kNoZip4;
  int heldResult_ = kNoZip4;
  bool matchHeld_ = false;
  bool defaultTaken_ = false;
  bool marker10000_ = false;
  int confirmation_ = kNoConfirmation;
  // Meaningful only after a step has answered kReturn.
  int returned_ = kNoZip4;
  NumericKeptRange kept_;
  enum class Fed { kNone, kSimple, kRecord };
  Fed fed_ = Fed::kNone;
  std::size_t fedFrom_ = 0;
  std::array<std::uint8_t, 2> fedMarks_{};
  std::int32_t fedRecordCount_ = 0;
};

}  // namespace

int Zip4AssignmentStage::AssignZip4FromNumericRanges(const std::uint8_t* record, bool fractionMarks,
                                                     StreetRecordDetail& detail, StreetSearchInput& input,
                                                     std::uint8_t& moreForms, std::int32_t* candidateIndex,
                                                     NumberFormCursor* cursor, StreetRecordCandidate* candidate) {
  // A fresh object per call starts with empty match state, while the changes to detail, input and
  // the engine's workspace and pool outlast it.
  return NumericRangeAssignment(*this, record, fractionMarks, detail, input, candidateIndex, candidate)
      .Run(moreForms, cursor);
}
