// The secondary walk: every reading of the input's secondary number against
// every record of a street record's block of secondary records, the
// records whose unit or range holds it collected, and the one record whose
// add-on answers the secondary chosen from them.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <list>
#include <optional>
#include <string>
#include <vector>

#include "database/access/packed_decimal.h"
#include "database/open/ams_database.h"
#include "lookup/afbuf.h"
#include "lookup/lookup_options.h"
#include "lookup/lookup_result.h"
#include "street/binary/binary_match_workspace.h"
#include "street/binary/street_candidate_pool.h"
#include "street/candidates/street_candidate_matcher.h"
#include "street/ranges/number_range_matcher.h"
#include "street/secondary/secondary_number_format.h"
#include "street/secondary/secondary_record.h"
#include "street/secondary/secondary_stage.h"
#include "street/secondary/street_record_detail_list.h"

namespace {

// Matches each usable reading of an input secondary number against a block of secondary records
// and settles on one add-on detail. RoomWalk::Run works in two phases: WalkRecord compares a
// record, weighs it against what is already held and collects entries and candidate snapshots;
// Choose then cleans and orders the entries and visits them until one decides. Both phases share
// the counters, the snapshots and the engine's workspace, so the choice depends on the state the
// last walked reading leaves behind. The two SecondaryStage methods at the end hand a record's
// values to the decoder.
constexpr std::int32_t kLongestReading = 10;
// Tested before each record, so a reading ends once its count of range records has reached 4.
constexpr std::int32_t kMostRangeRun = 4;
constexpr std::int32_t kMostUnitCount = 64;
// Later candidates are dropped while the counters run on: of 40 records taken, the choosers see
// the first 32.
constexpr std::size_t kMostSnapshots = 32;
constexpr std::int32_t kExclusiveDesignator = 149;

constexpr std::int32_t kUnconfirmedScore = 99;

// Empty for a null value. The buffer starts zeroed and is read up to its first zero byte, so the
// decoded text has room for 15 characters.
std::string DecodedValue(const std::uint8_t* packed) {
  if (packed == nullptr) return {};
  std::array<char, 16> text{};
  DecodePackedSecondary(packed, text.data());
  return text.data();
}

// The reading's text in a buffer the comparison may read and rewrite.
std::array<std::uint8_t, kInputReadingBytes + 1> ReadingBytes(const std::string& text) {
  // The extra zeroed byte keeps the text terminated even when it is cut to kInputReadingBytes.
  std::array<std::uint8_t, kInputReadingBytes + 1> bytes{};
  std::memcpy(bytes.data(), text.data(), std::min(text.size(), std::size_t{kInputReadingBytes}));
  return bytes;
}

// State of one walk, with three lifetimes: some fields restart with each record, rangeRun_ and
// unitCount_ with each reading, and the rest last for the whole walk. It holds references to the
// caller's outputs and primary number, so it must not outlive the call that created it.
class RoomWalk {
 public:
  RoomWalk(SecondaryStage& engine, const std::uint8_t* block, std::int32_t count, std::int32_t zip,
           std::int32_t& foundOut, std::int32_t& defaultOut, const std::string& primary)
      : engine_(engine),
        workspace_(engine.BinaryWorkspace()),
        block_(block),
        count_(count),
        zip_(zip),
        foundOut_(foundOut),
        defaultOut_(defaultOut),
        primary_(primary) {}

  StreetRecordDetail Run(StreetCandidate& bestCandidate);

 private:
  bool WalkRecord(const StreetChoice& reading, std::int32_t k);
  bool CompareRecord(const StreetChoice& reading, const SecondaryRecord& r, std::int32_t k);
  void RecordMatch(const StreetChoice& reading, const SecondaryRecord& r);
  bool ApplyPasses(const StreetChoice& reading);
  bool RangeRecord(const StreetChoice& reading, const SecondaryRecord& r);
  bool UnitRecord(const StreetChoice& reading, const SecondaryRecord& r);
  void Snapshot(const StreetChoice& reading, const SecondaryRecord& r);
  void TakeDefault(const StreetChoice& reading);
  void UnitFrom(const SecondaryRecord& r);
  bool ConfirmByInputAddOn(const StreetChoice& reading, const SecondaryRecord& r);
  void Collect(const StreetChoice& reading, const SecondaryRecord& r);
  void SetMatch(StreetRecordDetail& d, const StreetChoice& reading, std::int32_t designator, std::int32_t taken);
  void Append(StreetRecordDetail d, const StreetChoice& reading, std::int32_t designator, std::int32_t taken);
  StreetRecordDetail Choose();
  std::optional<StreetRecordDetail> VisitEntry(StreetRecordDetail& e);
  std::optional<StreetRecordDetail> RangeOneEntry(StreetRecordDetail& e);
  std::optional<StreetRecordDetail> RangeOtherEntry(StreetRecordDetail& e);
  std::optional<StreetRecordDetail> ManyUnitsEntry(StreetRecordDetail& e);
  std::optional<StreetRecordDetail> ChooserCascade(bool dpvEmptyIsResult, StreetRecordDetail& e);
  StreetRecordDetail DesignatorCheck(const StreetRecordDetail& e) const;
  StreetRecordDetail Closing(const StreetRecordDetail& e);
  StreetRecordDetail Take(const StreetRecordDetail& e, bool flagged);
  StreetRecordDetail FirstChooser() {
    return engine_.PickDesignatorMatch(results_.Entries(), Snapshots(), candidates_, work_);
  }
  StreetRecordDetail Fallback();
  std::int32_t Snapshots() const { return static_cast<std::int32_t>(candidates_.size()); }

  SecondaryStage& engine_;
  BinaryMatchWorkspace& workspace_;
  const std::uint8_t* block_;
  std::int32_t count_;
  std::int32_t zip_;
  std::int32_t& foundOut_;
  std::int32_t& defaultOut_;
  const std::string& primary_;
  InputZipReadings addOnReadings_;

  // Rebuilt for each compared record; Snapshot stores copies of it, and the choosers get it as
  // their working candidate.
  StreetCandidate work_;
  // RecordMatch fills current_, from which the others are taken. WalkRecord resets unit_ and
  // range_ for each record, while lastRange_ and lastPlain_ carry over to later records and
  // readings.
  StreetRecordDetail current_, unit_, range_, lastRange_, lastPlain_;
  StreetRecordDetailList results_;
  std::vector<StreetCandidate> candidates_;
  std::int32_t rangeRun_ = 0, unitCount_ = 0, plainCount_ = 0, sameAddOnRun_ = 1, agreeing_ = 1;
  // Only its sign is used: from 0 up, Run sorts the snapshots and fills bestCandidate.
  std::int32_t defaultIndex_ = -1;
  // Set by the first range record of a run and cleared by the next unit record, which is then
  // counted on its own path.
  bool rangePending_ = false;
  // Pass and status of the record last accepted; they are compared with a new record only while a
  // counter shows that something is held.
  std::uint8_t heldPass_ = 0, heldStatus_ = 0;
  // Per record.
  std::uint8_t slash_ = 0;
  bool defaultTaken_ = false, defaultFlag_ = false;
  std::uint8_t keptTopFlags_ = 0;
  // The texts collected results carry and the unit result's source.
  std::string lowText_, highText_;
  // Points at the low value of the record behind unit_, so it is decoded only when an entry is
  // collected.
  const std::uint8_t* unitLow_ = nullptr;
};

// Clears the outputs and the engine state of an earlier walk first, so an early return leaves no
// old default or confirmation behind. bestCandidate is written only when defaultIndex_ is set;
// otherwise the caller's value stays.
StreetRecordDetail RoomWalk::Run(StreetCandidate& bestCandidate) {
  foundOut_ = 0;
  defaultOut_ = 0;
  engine_.CandidatePool().keyCount = 0;
  workspace_.secondaryUnconfirmed = 0;
  workspace_.secondaryStatusBytes = {};
  engine_.DropSecondaryMatcher();
  StreetCandidateMatcher& matcher = engine_.CandidateMatcher();
  if (matcher.choices.empty()) return {};
  // A reading of length 10 stays and one of 11 goes. This changes the engine's own list, which may
  // be empty afterwards and is therefore tested again below.
  std::erase_if(matcher.choices, [](const StreetChoice& c) { return c.length > kLongestReading; });
  const AFBUF& afbuf = engine_.Afbuf();
  workspace_.inputAddOnWord = afbuf.addon_read;
  workspace_.inputAddOnReadings = afbuf.addon_read != 0 ? afbuf.addon_count : 0;
  addOnReadings_.present = 1;
  // Keeps the count within 0 to 8: 11 becomes 8 and -1 becomes 0.
  addOnReadings_.addOnCount = std::clamp(afbuf.addon_count, 0, 8);
  std::memcpy(addOnReadings_.addOns, afbuf.addon_packed, sizeof afbuf.addon_packed);
  if (matcher.choices.empty()) return {};
  matcher.spareChoices.clear();
  // The loop runs over a copy, so its references hold whatever the engine calls inside do to
  // matcher.choices.
  const std::vector<StreetChoice> readings = matcher.choices;
  for (const StreetChoice& reading : readings) {
    engine_.DropSecondaryMatcher();
    if (reading.preferable == 0 || count_ <= 0) continue;
    // Only these two restart here; snapshots and collected entries of earlier readings stay and
    // compete in Choose.
    rangeRun_ = unitCount_ = 0;
    for (std::int32_t k = 0; k < count_ && rangeRun_ < kMostRangeRun && unitCount_ < kMostUnitCount; ++k) {
      if (!WalkRecord(reading, k)) break;
    }
  }
  if (defaultIndex_ >= 0 && !candidates_.empty()) {
    // The stable sort keeps equal candidates in walk order. It also reorders the list the choosers
    // read in Choose, so it has to come before that call.
    std::stable_sort(candidates_.begin(), candidates_.end(),
                     [](const StreetCandidate& a, const StreetCandidate& b) { return a.IsBetterThan(b); });
    bestCandidate = candidates_.front();
  }
  return Choose();
}

// Answers false only when the record cannot be read, which ends this reading; a refused record
// answers true so that the walk goes on. The order matters: RecordMatch builds current_ before
// RangeRecord or UnitRecord copies it, and an entry confirmed by the input's add-on skips Collect
// so that it is not added twice.
bool RoomWalk::WalkRecord(const StreetChoice& reading, std::int32_t k) {
  range_.Reset();
  unit_.Reset();
  slash_ = 0;
  defaultTaken_ = defaultFlag_ = false;
  SecondaryRecord r;
  if (!ReadSecondaryRecord(engine_.Database(), block_, k, r)) return false;
  const std::int32_t skipWord = static_cast<std::int32_t>(workspace_.headArea[0] | workspace_.headArea[1] |
                                                          workspace_.headArea[2] | workspace_.headArea[3]);
  // A nonzero word in the head area passes over every record, and a record without a low value has
  // nothing to compare with.
  if (skipWord != 0 || (r.flags & kSecondaryLowFlag) == 0) return true;
  if (!CompareRecord(reading, r, k)) return true;
  RecordMatch(reading, r);
  if (!ApplyPasses(reading)) return true;
  const bool go = (r.flags & kSecondaryHighFlag) != 0 ? RangeRecord(reading, r) : UnitRecord(reading, r);
  if (!go) return true;
  if (ConfirmByInputAddOn(reading, r)) return true;
  Collect(reading, r);
  return true;
}

// Fills work_ from the record and tests it. The range comparison comes first, then the designator
// rule, then the engine's own check, so the later tests see work_ as the comparison left it.
bool RoomWalk::CompareRecord(const StreetChoice& reading, const SecondaryRecord& r, std::int32_t k) {
  work_.Reset();
  if (r.low == nullptr || PackedCharacterCount(r.low) == 0) return false;
  work_.recordBlock = block_;
  work_.recordFlags = r.flags;
  work_.entryIndex = k;
  work_.low.Attach(r.low);
  work_.high.Attach(r.high);
  // Fresh buffers for each record, because the comparison may rewrite them and the next record
  // needs the reading unchanged.
  auto letters = ReadingBytes(reading.text);
  auto digits = ReadingBytes(reading.secondText);
  const NumberRangeMatcher matcher;
  if (!matcher.Match(work_, reading.length, letters.data(), digits.data(), reading.leadingZeros, slash_)) return false;
  // The rule works one way: a reading with code 149 takes only records with 149, but a record with
  // 149 is not refused here for another reading.
  if (reading.designatorCode == kExclusiveDesignator && r.designator != kExclusiveDesignator) return false;
  return engine_.CheckSecondaryCandidate(work_, reading.text, reading.thirdText, reading.length);
}

// Copies the outcome of the comparison into current_ and reports the record. This happens before
// ApplyPasses, so a record refused there has still been reported and counted as plain.
void RoomWalk::RecordMatch(const StreetChoice& reading, const SecondaryRecord& r) {
  current_.Reset();
  current_.addOn = r.addOn;
  // Without the alternate flag both add-ons are the same, so a reader of the second one needs no
  // test of its own.
  current_.secondAddOn = (r.flags & kSecondaryAltAddOnFlag) != 0 ? r.altAddOn : r.addOn;
  current_.firstByteFlag = r.firstByteFlag;
  current_.remainderScore = work_.remainderScore;
  current_.remainderText = work_.remainderText;
  current_.matchStatus = work_.matchStatus;
  current_.separatorSkipped = work_.separatorSkipped;
  current_.directorySeparatorSkipped = work_.directorySeparatorSkipped != 0 ? 1 : 0;
  work_.recordHighFlags = r.flags & kSecondaryTopFlags;
  work_.readingFlag = reading.inputFlag;
  // The range report reads the record's own add-on and designator.
  work_.addOnCode = r.addOn;
  work_.designatorCode = r.designator;
  engine_.RecordSecondaryValues(r.low, r.high, work_.matchPass, slash_ != 0, reading);
  engine_.ReportSecondaryRange(work_, block_, r.firstByteFlag);
  // Counts matches that are neither default nor carry an alternate add-on. Closing answers
  // lastPlain_ when there was exactly one, so its add-on is converted here: 0x0412 becomes 412.
  if ((r.flags & (kSecondaryDefaultFlag | kSecondaryAltAddOnFlag)) == 0) {
    ++plainCount_;
    lastPlain_ = current_;
    lastPlain_.addOn = static_cast<std::uint32_t>(BcdToInt(r.addOn));
  }
}

// Lets pass 0 win over pass 1 within a reading. A pass 0 record restarts the counters when pass 1
// is held, and a pass 1 record is refused when pass 0 is held. Readings with a nonzero spareByte
// are exempt and leave heldPass_ as it was.
bool RoomWalk::ApplyPasses(const StreetChoice& reading) {
  if (reading.spareByte != 0) return true;
  const bool held = rangeRun_ != 0 || unitCount_ != 0;
  if (held && heldPass_ == 1 && work_.matchPass == 0) {
    // Only the counters, the two details and the default output go back; entries and snapshots
    // already stored remain.
    rangeRun_ = unitCount_ = 0;
    range_.Reset();
    unit_.Reset();
    defaultOut_ = 0;
  } else if (held && heldPass_ == 0 && work_.matchPass == 1) {
    return false;
  }
  heldPass_ = work_.matchPass;
  return true;
}

// Completes work_ with what the choosers compare and stores a copy. It must run after RecordMatch,
// whose add-on it takes from current_.
void RoomWalk::Snapshot(const StreetChoice& reading, const SecondaryRecord& r) {
  work_.addOnCode = current_.addOn;
  work_.designatorCode = r.designator;
  work_.isDefault = r.flags & kSecondaryDefaultFlag;
  work_.translateText = reading.spareFlag;
  if (candidates_.size() < kMostSnapshots) candidates_.push_back(work_);
}

// Applies the same preference to the match status: a record with status 0 replaces held ranges
// with another status, and the reverse is refused before a snapshot is taken. The first range of a
// run fills range_; a later one fills it only when it is no default, no unit is counted and it
// differs from the last collected range.
bool RoomWalk::RangeRecord(const StreetChoice& reading, const SecondaryRecord& r) {
  const bool isDefault = (r.flags & kSecondaryDefaultFlag) != 0;
  if (rangeRun_ > 0) {
    if (heldStatus_ != 0 && work_.matchStatus == 0) {
      rangeRun_ = 0;
      range_.Reset();
    } else if (heldStatus_ == 0 && work_.matchStatus != 0) {
      return false;
    }
  }
  Snapshot(reading, r);
  heldStatus_ = work_.matchStatus;
  heldPass_ = work_.matchPass;
  if (rangeRun_ == 0) {
    range_ = current_;
    rangeRun_ = 1;
    rangePending_ = true;
    lowText_ = DecodedValue(r.low);
    highText_ = DecodedValue(r.high);
    keptTopFlags_ = r.flags & kSecondaryTopFlags;
    if (isDefault) {
      defaultFlag_ = true;
      // Collect passes over a range with this flag, so a default range only raises defaultOut_ and
      // is not collected as an ordinary answer.
      range_.defaultFlag = 1;
      defaultOut_ = 1;
    }
    return true;
  }
  ++rangeRun_;
  if (isDefault) {
    defaultFlag_ = true;
    defaultOut_ = 1;
  } else if (unitCount_ == 0) {
    // An agreeing range leaves range_ as the reset left it, so Collect does not add the same
    // answer again; agreeing_ tells Choose that ranges supported each other.
    if (current_.addOn == lastRange_.addOn && current_.remainderScore == lastRange_.remainderScore) {
      ++agreeing_;
    } else {
      range_ = current_;
      keptTopFlags_ = r.flags & kSecondaryTopFlags;
    }
  }
  return true;
}

// Relies on Snapshot having run for this record. With three snapshots the index becomes 2; the
// next default taken sets it back to -1, and Run then leaves bestCandidate alone.
void RoomWalk::TakeDefault(const StreetChoice& reading) {
  defaultTaken_ = true;
  defaultOut_ = 1;
  engine_.CandidateMatcher().spareChoices.push_back(reading);
  defaultIndex_ = defaultIndex_ == -1 ? Snapshots() - 1 : -1;
}

void RoomWalk::UnitFrom(const SecondaryRecord& r) {
  unit_ = current_;
  unitLow_ = r.low;
}

// Stores the snapshot and the record's key for each unit record, default or not. A default is
// noted through TakeDefault and answers false, so it reaches neither the add-on confirmation nor
// Collect.
bool RoomWalk::UnitRecord(const StreetChoice& reading, const SecondaryRecord& r) {
  const bool isDefault = (r.flags & kSecondaryDefaultFlag) != 0;
  Snapshot(reading, r);
  heldPass_ = work_.matchPass;
  engine_.CandidatePool().AddKey(r.number);
  keptTopFlags_ = r.flags & kSecondaryTopFlags;
  if (rangePending_) {
    if (unitCount_ == 0 || !isDefault) UnitFrom(r);
    if (isDefault) {
      TakeDefault(reading);
      if (unitCount_ == 0) unit_.defaultTaken = 1;
    }
    ++unitCount_;
    rangePending_ = false;
  } else if (unitCount_ == 0) {
    UnitFrom(r);
    if (isDefault) {
      TakeDefault(reading);
      unit_.defaultTaken = 1;
    } else {
      unitCount_ = 1;
    }
  } else {
    sameAddOnRun_ = current_.addOn == unit_.addOn ? sameAddOnRun_ + 1 : 1;
    if (isDefault) {
      TakeDefault(reading);
    } else {
      UnitFrom(r);
      unitCount_ += 2;
    }
  }
  defaultFlag_ = false;
  return !defaultTaken_;
}

// Hands over the counters as they stand at this record, so the values passed for an entry are not
// those of the finished walk. The braces fill the fields by position, so their order must follow
// DetailMatchFields.
void RoomWalk::SetMatch(StreetRecordDetail& d, const StreetChoice& reading, std::int32_t designator,
                        std::int32_t taken) {
  const DetailMatchFields fields{lowText_,   highText_,  keptTopFlags_, designator,    rangeRun_,
                                 unitCount_, defaultFlag_ ? 1 : 0, taken, sameAddOnRun_,
                                 static_cast<std::uint8_t>(heldPass_ == 1 ? 1 : 0)};
  d.SetMatchFields(fields, reading, reading.spareByte, reading.inputFlag);
}

void RoomWalk::Append(StreetRecordDetail d, const StreetChoice& reading, std::int32_t designator,
                      std::int32_t taken) {
  SetMatch(d, reading, designator, taken);
  results_.Append(d);
}

// Compares add-ons with the one the input carried, provided there are fewer than two readings of
// it. The unit's own add-on is tried first, then the record's alternate one. A hit adds the entry
// with its add-on as a plain number, even when the option tested in Collect is off.
bool RoomWalk::ConfirmByInputAddOn(const StreetChoice& reading, const SecondaryRecord& r) {
  if (workspace_.inputAddOnWord == 0 || workspace_.inputAddOnReadings >= 2) return false;
  const auto confirms = [this](std::uint32_t raw) {
    // High byte first: 0x0412 is compared as the bytes 0x04 and 0x12.
    const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(raw >> 8), static_cast<std::uint8_t>(raw)};
    return MatchesSecondaryRange(addOnReadings_, bytes) != 0;
  };
  if (unit_.addOn != 0 && confirms(unit_.addOn)) {
    foundOut_ = 1;
    workspace_.chosenDesignatorCode = r.designator;
    unit_.addOn = static_cast<std::uint32_t>(BcdToInt(static_cast<std::uint16_t>(unit_.addOn)));
    lowText_ = DecodedValue(unitLow_);
    highText_.clear();
    Append(unit_, reading, r.designator, 0);
    return true;
  }
  if ((r.flags & kSecondaryAltAddOnFlag) == 0 || !confirms(r.altAddOn)) return false;
  StreetRecordDetail alternative = current_;
  alternative.addOn = static_cast<std::uint32_t>(BcdToInt(r.altAddOn));
  Append(alternative, reading, r.designator, 0);
  foundOut_ = 1;
  return true;
}

// Adds the unit and the range this record set, if they have an add-on and are no defaults. With
// the option off, only entries confirmed by the input's add-on reach the results.
void RoomWalk::Collect(const StreetChoice& reading, const SecondaryRecord& r) {
  if (lookupOptions.Get(Option::kSuffixAndUnitRules) == 0) return;
  const std::int32_t taken = defaultTaken_ ? 1 : 0;
  if (unit_.addOn != 0 && unit_.defaultTaken == 0) {
    lowText_ = DecodedValue(unitLow_);
    highText_.clear();
    StreetRecordDetail d = unit_;
    engine_.PrepareSecondaryDetail(d, r.designator, reading.designatorCode);
    Append(d, reading, r.designator, taken);
  }
  if (range_.addOn != 0 && range_.defaultFlag == 0) {
    // Kept before the detail is prepared, since RangeRecord compares it with the unprepared add-on
    // in current_.
    lastRange_ = range_;
    StreetRecordDetail d = range_;
    engine_.PrepareSecondaryDetail(d, r.designator, reading.designatorCode);
    Append(d, reading, r.designator, taken);
  }
}

// Sets the unconfirmed mark but never clears it, so a mark left by an earlier entry stays in
// force.
StreetRecordDetail RoomWalk::Take(const StreetRecordDetail& e, bool flagged) {
  workspace_.chosenDesignatorCode = e.designatorCode;
  if (flagged) workspace_.secondaryUnconfirmed = 1;
  return e;
}

// Cleans the entries, then visits them in order; an entry that answers nullopt passes the decision
// to the next one.
StreetRecordDetail RoomWalk::Choose() {
  results_.RemoveEmptyEntries();
  results_.RemoveDuplicates();
  const std::int32_t pick = results_.PickSingleUnitEntry();
  // Several ranges without units, none agreeing with another, give no basis for the entry rules
  // and go to the fallback as well.
  if (pick == -1 || (rangeRun_ > 1 && unitCount_ == 0 && agreeing_ == 1)) return Fallback();
  auto& list = results_.Entries();
  // The list sort is stable, so moving the pick to the front lets it win only against entries that
  // sort equal to it.
  if (pick >= 0) {
    auto at = std::next(list.begin(), pick);
    list.splice(list.begin(), list, at);
  }
  if (list.size() > 1) {
    list.sort([](const StreetRecordDetail& a, const StreetRecordDetail& b) { return a.SortsBefore(b); });
  }
  if (list.empty()) return {};
  for (StreetRecordDetail& e : list) {
    if (auto result = VisitEntry(e)) return *result;
  }
  // No entry decided, so unit_ answers as the last record read left it.
  return unit_;
}

std::optional<StreetRecordDetail> RoomWalk::VisitEntry(StreetRecordDetail& e) {
  return e.rangeRunCount == 1 ? RangeOneEntry(e) : RangeOtherEntry(e);
}

// The chooser cascade: designator agreement, then the strict pass, a clear
// status and the sole candidate, each completed with its reading, then DPV.
// With dpvEmptyIsResult (an entry without units) the first chooser's
// detail takes its reading too and a DPV pick of nothing is an empty
// result; otherwise nullopt when nothing decided.
std::optional<StreetRecordDetail> RoomWalk::ChooserCascade(bool dpvEmptyIsResult, StreetRecordDetail& e) {
  auto& list = results_.Entries();
  StreetRecordDetail d = FirstChooser();
  if (d.addOn > 0) {
    if (dpvEmptyIsResult) SecondaryStage::CopyStreetChoiceByAddOn(list, d, d.addOn);
    return d;
  }
  d = engine_.PickFirstPassMatch(list, Snapshots(), candidates_, work_);
  // Each further chooser runs only while no add-on is found, so the order of these calls is their
  // precedence.
  if (d.addOn == 0) d = engine_.PickZeroCodeMatch(list, Snapshots(), candidates_, work_);
  if (d.addOn == 0) d = engine_.PickSoleCandidate(Snapshots(), candidates_, work_);
  if (d.addOn > 0) {
    SecondaryStage::CopyStreetChoiceByAddOn(list, d, d.addOn);
    return d;
  }
  StreetRecordDetail p = engine_.PickDpvConfirmed(zip_, Snapshots(), candidates_, work_, primary_);
  // An ambiguous DPV answer counts as decided even without an add-on, which ends the visit of
  // further entries; the designator code is replaced only when there is an add-on.
  if (p.addOn > 0 || p.ambiguous != 0) {
    if (engine_.Lookup().currentResult != nullptr) engine_.Lookup().currentResult->dpvChoiceFlag = 1;
    workspace_.chosenDesignatorCode = p.addOn != 0 ? e.designatorCode : workspace_.chosenDesignatorCode;
    return p;
  }
  if (dpvEmptyIsResult) return StreetRecordDetail{};
  return std::nullopt;
}

// Rules for an entry with exactly one range, split by its unit count. Without units the answer is
// always final; with one unit, a taken default marks the result unconfirmed and leaves the
// decision to the next entry.
std::optional<StreetRecordDetail> RoomWalk::RangeOneEntry(StreetRecordDetail& e) {
  auto& list = results_.Entries();
  const auto preferred = std::find_if(list.begin(), list.end(),
                                      [](const StreetRecordDetail& d) { return d.readingPreferred != 0; });
  const std::int32_t u = e.unitCount;
  const bool taken = e.defaultTaken != 0;
  if (u == 0) {
    if (e.defaultFlag != 0) {
      workspace_.secondaryUnconfirmed = 1;
      workspace_.secondaryRangeWord = 0;
      return Take(e, false);
    }
    if (list.size() == 1) return Take(e, false);
    if (preferred != list.end()) return Take(*preferred, false);
    return ChooserCascade(true, e);
  }
  if (u == 1) {
    if (u == e.sameAddOnRun && !taken) {
      if (preferred != list.end()) return Take(*preferred, false);
      if (auto d = ChooserCascade(false, e)) {
        // An ambiguous answer has no add-on, so no designator code may stay chosen for it.
        if (d->addOn == 0) workspace_.chosenDesignatorCode = 0;
        return d;
      }
    }
    if (!taken) return DesignatorCheck(e);
    workspace_.secondaryUnconfirmed = 1;
    workspace_.chosenDesignatorCode = e.designatorCode;
    return std::nullopt;
  }
  if (u == 2 && taken) return Take(e, true);
  // Marked unconfirmed only when a default was taken and the counts differ: 3 units with a run of
  // 3 are not marked, 3 with a run of 1 are.
  return Take(e, !(u == e.sameAddOnRun || !taken));
}

// Rules for an entry with no range or with several. Without units, an entry whose ranges are all
// defaults is emptied and passed over.
std::optional<StreetRecordDetail> RoomWalk::RangeOtherEntry(StreetRecordDetail& e) {
  const std::int32_t r = e.rangeRunCount;
  const std::int32_t u = e.unitCount;
  const std::int32_t d = e.defaultFlag;
  const bool taken = e.defaultTaken != 0;
  if (u == 0) {
    if (d >= r) {
      e = StreetRecordDetail{};
      return std::nullopt;
    }
    if (!taken && r > 1 && FirstChooser().addOn > 0) return e;
    if (d != 0) workspace_.secondaryUnconfirmed = 1;
    // At most one range that is no default may remain: 2 ranges with the default flag leave 1 and
    // are taken, 3 without it are left undecided.
    if (r - d <= 1) return Take(e, false);
    return std::nullopt;
  }
  if (u == 1) {
    if (!taken) return Take(e, false);
    if (d < r) return Take(e, true);
    if (d == 0) workspace_.chosenDesignatorCode = e.designatorCode;
    workspace_.secondaryUnconfirmed = 1;
    // Returned without its add-on rather than as nullopt, so later entries are not visited.
    e.addOn = 0;
    return e;
  }
  if (u == 2 && taken) return Take(e, true);
  if (u == 2 && lookupOptions.Get(Option::kStreetMatchRules) != 0) {
    StreetRecordDetail chosen = FirstChooser();
    if (chosen.addOn > 0) return chosen;
  }
  return ManyUnitsEntry(e);
}

std::optional<StreetRecordDetail> RoomWalk::ManyUnitsEntry(StreetRecordDetail& e) {
  const std::int32_t u = e.unitCount;
  const bool taken = e.defaultTaken != 0;
  if (u == sameAddOnRun_) {
    workspace_.chosenDesignatorCode = e.designatorCode;
    if (lookupOptions.Get(Option::kPartialProfileRules) == 0 && engine_.PairTable() != nullptr &&
        unitCount_ == (defaultTaken_ ? 1 : 0)) {
      engine_.DropSecondaryMatcher();
    }
    return e;
  }
  // With no default taken, 3 units and a run of 1 go to the chooser and then to Closing, while a
  // run of 2 leaves the entry undecided. With a default taken, the option only decides whether the
  // chooser is asked before Closing.
  const bool tryChooser = taken ? lookupOptions.Get(Option::kStreetMatchRules) != 0 : u > 2 && e.sameAddOnRun == 1;
  if (!taken && !tryChooser) return std::nullopt;
  if (tryChooser) {
    StreetRecordDetail chosen = FirstChooser();
    if (chosen.addOn > 0) return chosen;
  }
  return Closing(e);
}

// Const for the walk itself, yet it writes the chosen code through the workspace reference. The
// list entry stays unchanged because the score is altered in a copy.
StreetRecordDetail RoomWalk::DesignatorCheck(const StreetRecordDetail& e) const {
  workspace_.chosenDesignatorCode = e.designatorCode;
  StreetRecordDetail copy = e;
  const std::int32_t input = workspace_.designatorCode;
  if (candidates_.size() > 1 && input != kNoSingleDesignatorCode) {
    const bool held = std::any_of(candidates_.begin(), candidates_.end(),
                                  [input](const StreetCandidate& c) { return c.designatorCode == input; });
    const bool allEqual = std::all_of(candidates_.begin(), candidates_.end(), [this](const StreetCandidate& c) {
      return c.designatorCode == candidates_.front().designatorCode;
    });
    // With input code 130, candidates of 131 and 140 get the score 99; two of 131 agree with each
    // other and keep theirs.
    if (!held && !allEqual) copy.remainderScore = kUnconfirmedScore;
  }
  return copy;
}

// Ends an undecided case with an unconfirmed result: the one plain record if the whole walk
// matched exactly one, otherwise unit_.
StreetRecordDetail RoomWalk::Closing(const StreetRecordDetail& e) {
  workspace_.secondaryRangeWord = 0;
  workspace_.secondaryUnconfirmed = 1;
  workspace_.chosenDesignatorCode = e.designatorCode;
  return plainCount_ == 1 ? lastPlain_ : unit_;
}

StreetRecordDetail RoomWalk::Fallback() {
  auto& list = results_.Entries();
  StreetRecordDetail d = FirstChooser();
  if (d.addOn == 0) d = engine_.PickFirstPassMatch(list, Snapshots(), candidates_, work_);
  if (d.addOn > 0) return d;
  unit_.Reset();
  StreetRecordDetail p = engine_.PickDpvConfirmed(zip_, Snapshots(), candidates_, work_, primary_);
  if (p.addOn > 0) {
    SecondaryStage::CopyStreetChoiceByAddOn(list, p, p.addOn);
    if (engine_.Lookup().currentResult != nullptr) engine_.Lookup().currentResult->dpvChoiceFlag = 1;
  }
  return engine_.PickUnbridgedMatch(list, Snapshots(), candidates_, work_);
}

}  // namespace

// Each call uses a fresh walk, but the workspace, the pool and the spare choices belong to the
// engine and keep their results after it. block must hold count records and stay valid throughout,
// since candidates attach to its values.
StreetRecordDetail SecondaryStage::process_room_binary(const std::uint8_t* block, std::int32_t count, std::int32_t zip,
                                                       std::int32_t& foundOut, std::int32_t& defaultOut,
                                                       const std::string& primaryNumber,
                                                       StreetCandidate& bestCandidate) {
  RoomWalk walk(*this, block, count, zip, foundOut, defaultOut, primaryNumber);
  return walk.Run(bestCandidate);
}

// The form the walk uses; it fixes the mode at 0.
void SecondaryStage::RecordSecondaryValues(const std::uint8_t* low, const std::uint8_t* high, std::uint8_t pass,
                                           bool slash, const StreetChoice& reading) {
  RecordSecondaryValues(low, high, 0, pass, slash, reading);
}

void SecondaryStage::RecordSecondaryValues(const std::uint8_t* low, const std::uint8_t* high, std::int32_t mode,
                                           std::uint8_t passOrKind7, bool slash, const StreetChoice& reading) {
  // The decoder takes a pointer it may write through, so it gets a copy and the caller's reading
  // stays as it was.
  StreetChoice copy = reading;
  DecodeRecordSecondary(low, high, mode, false, slash, false, passOrKind7, &copy, nullptr);
}
