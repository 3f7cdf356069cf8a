// The SuiteLink suite as a secondary: the suite a firm's SuiteLink entry
// gives is walked through the address's groups of secondary records as the
// input's own secondary number would be, and a record that holds it makes
// the answer a high-rise exact match.

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "database/access/packed_decimal.h"
#include "database/access/six_bit_code.h"
#include "database/open/ams_database.h"
#include "lookup/lookup_options.h"
#include "lookup/lookup_result.h"
#include "street/binary/binary_match_workspace.h"
#include "street/binary/street_candidate_pool.h"
#include "street/binary/street_record_candidate.h"
#include "street/ranges/number_range_matcher.h"
#include "street/secondary/secondary_number_format.h"
#include "street/secondary/secondary_record.h"
#include "street/secondary/secondary_stage.h"
#include "street/secondary/street_record_detail_list.h"

namespace {

constexpr std::int32_t kSuiteMostRangeRun = 4;
constexpr std::int32_t kSuiteMostSingleRun = 64;
constexpr std::size_t kSuiteMostCandidates = 32;
constexpr std::int32_t kHighRiseExact = 49;
constexpr char kHighRiseLetter = 'H';
constexpr std::int32_t kDesignatorOnlyPoint = 99;
constexpr std::uint8_t kNoDigitReading = 47;
constexpr std::uint8_t kSuiteDigitShape = 1;
constexpr std::uint8_t kSuiteOtherShape = 2;

// The suite number in the three forms the walk compares with.
struct SuiteForms {
  std::string coded;
  std::string digits;
  std::string shape;
  std::int32_t length = 0;
};

// Builds the three strings in step, one element per input character, so an index means the same
// character in each. For "12B" digits holds '1', '2' and byte 47, shape holds 1, 1, 2 and length
// is 3; coded keeps the digits as they are and encodes only the B.
SuiteForms MakeSuiteForms(const std::string& number) {
  SuiteForms forms;
  for (const char c : number) {
    const bool digit = std::isdigit(static_cast<unsigned char>(c)) != 0;
    forms.coded.push_back(digit ? c : static_cast<char>(EncodeInputCharacter(static_cast<unsigned char>(c))));
    forms.digits.push_back(digit ? c : static_cast<char>(kNoDigitReading));
    forms.shape.push_back(static_cast<char>(digit ? kSuiteDigitShape : kSuiteOtherShape));
  }
  forms.length = static_cast<std::int32_t>(number.size());
  return forms;
}

// A null field gives an empty string, which Report relies on because takeSingle may store a null
// high end. The buffer starts zeroed and the text is taken up to its first zero byte.
std::string SuiteDecoded(const std::uint8_t* packed) {
  if (packed == nullptr) return {};
  std::array<char, 16> text{};
  DecodePackedSecondary(packed, text.data());
  return text.data();
}

// The walk of one group with the suite.
class SuiteGroupWalk {
 public:
  // Holds references only, so the stage, the group entry and the forms must outlive the walk. Each
  // group needs a new walk, because nothing here empties the candidates or the collected details
  // for another one.
  SuiteGroupWalk(SecondaryStage& engine, const SecondaryGroupEntry& group, const SuiteForms& forms)
      : engine_(engine), group_(group), forms_(forms) {}

  // Walks the group and stores what it decides in the result; true when it
  // settled the suite with a single detail (no later group is walked).
  bool Run();

 private:
  void Record(std::int32_t k);
  bool Compare(const SecondaryRecord& r, std::int32_t k);
  void Snapshot(const SecondaryRecord& r);
  bool RangeRecord(const SecondaryRecord& r);
  void SingleRecord(const SecondaryRecord& r);
  void Report(const SecondaryRecord& r);
  void Complete(StreetRecordDetail d, const SecondaryRecord& r, const std::string& low, const std::string& high);
  void Store(std::uint32_t addOn, std::int32_t point, std::int32_t designator);
  std::int32_t Count() const { return static_cast<std::int32_t>(candidates_.size()); }

  SecondaryStage& engine_;
  const SecondaryGroupEntry& group_;
  const SuiteForms& forms_;
  StreetCandidate candidate_;
  std::vector<StreetCandidate> candidates_;
  StreetRecordDetailList collected_;
  // current_ is the record that last passed Compare. rangeDetail_ and singleDetail_ are reset for
  // every record read and hold what Report may append; lastRange_ outlives the record so that the
  // next range can be compared with it.
  StreetRecordDetail current_, rangeDetail_, singleDetail_, lastRange_;
  std::int32_t rangeRun_ = 0, singleRun_ = 0, sameCount_ = 1, sameAddOnCount_ = 1;
  // The match pass of the last record let into a run and the match status of the last range record
  // kept. Run and RangeRecord use them to prefer 0 over 1.
  std::uint8_t runRetry_ = 0, runCode_ = 0;
  bool rangeStarted_ = false;
  std::uint8_t rangeStop_ = 0, singleStop_ = 0;
  std::string rangeLow_, rangeHigh_;
  // These point at the packed fields of a record and are set together with singleDetail_, so
  // Report reads them only for the record that set them.
  const std::uint8_t* singleLow_ = nullptr;
  const std::uint8_t* singleHigh_ = nullptr;
};

bool SuiteGroupWalk::Run() {
  // The loop also ends when a run count reaches its limit or a record cannot be read; what was
  // collected until then is still evaluated below.
  for (std::int32_t k = 0; k < group_.count && rangeRun_ < kSuiteMostRangeRun && singleRun_ < kSuiteMostSingleRun;
       ++k) {
    SecondaryRecord r;
    if (!ReadSecondaryRecord(engine_.Database(), group_.records, k, r)) break;
    rangeDetail_.Reset();
    singleDetail_.Reset();
    rangeStop_ = singleStop_ = 0;
    candidate_.recordFlags = r.flags;
    const auto& head = engine_.BinaryWorkspace().headArea;
    if ((head[0] | head[1] | head[2] | head[3]) != 0 || (r.flags & kSecondaryLowFlag) == 0) continue;
    if (!Compare(r, k)) continue;
    const bool runOpen = rangeRun_ != 0 || singleRun_ != 0;
    // A pass 0 match ends runs built on pass 1 and counts afresh, while a pass 1 match is ignored
    // once a pass 0 run is open. Only the counters restart: candidates and details gathered
    // earlier stay.
    if (runOpen && runRetry_ != 0 && candidate_.matchPass == 0) {
      rangeRun_ = singleRun_ = 0;
    } else if (runOpen && runRetry_ == 0 && candidate_.matchPass == 1) {
      continue;
    }
    runRetry_ = candidate_.matchPass;
    if ((r.flags & kSecondaryHighFlag) != 0) {
      if (!RangeRecord(r)) continue;
    } else {
      SingleRecord(r);
    }
    Report(r);
  }
  collected_.RemoveEmptyEntries();
  // Repeats must go before the pick. Two equal entries with units would otherwise count as several
  // and give -1, although they name one answer.
  collected_.RemoveDuplicates();
  const std::int32_t kind = collected_.PickSingleUnitEntry();
  auto& list = collected_.Entries();
  // Only -1 matters here; an index and -2 both go on below. The second test catches several range
  // records with no single record and no repeat of the last range, which also calls for a choice.
  if (kind == -1 || (rangeRun_ > 1 && singleRun_ == 0 && sameCount_ == 1)) {
    StreetRecordDetail pick = engine_.PickDesignatorMatch(list, Count(), candidates_, candidate_);
    if (pick.addOn == 0) pick = engine_.PickFirstPassMatch(list, Count(), candidates_, candidate_);
    if (pick.addOn > 0) {
      Store(pick.addOn, pick.remainderScore, engine_.BinaryWorkspace().designatorCode);
      // False even after storing, so the caller walks on and a later group may overwrite this
      // answer.
      return false;
    }
    LookupResult* result = engine_.Lookup().currentResult;
    const std::string primary = result != nullptr ? std::string(result->primaryNumber.data()) : std::string();
    // DPV is consulted only after both picks gave add-on 0. Without a current result the primary
    // number is empty and Store does nothing.
    pick = engine_.PickDpvConfirmed(group_.zip, Count(), candidates_, candidate_, primary);
    if (pick.addOn >= 1) {
      if (result != nullptr) result->dpvChoiceFlag = 1;
      Store(pick.addOn, pick.remainderScore, engine_.BinaryWorkspace().designatorCode);
    }
    return false;
  }
  if (list.size() > 1) {
    list.sort([](const StreetRecordDetail& a, const StreetRecordDetail& b) { return a.SortsBefore(b); });
    // With several entries left, a choice is tried only if one of them has exactly one range run
    // and at least two candidates were kept; otherwise this group stores nothing.
    const bool oneRange = std::any_of(list.begin(), list.end(),
                                      [](const StreetRecordDetail& d) { return d.rangeRunCount == 1; });
    if (!oneRange || candidates_.size() <= 1) return false;
    StreetRecordDetail pick = engine_.PickDesignatorMatch(list, Count(), candidates_, candidate_);
    if (pick.addOn == 0) pick = engine_.PickFirstPassMatch(list, Count(), candidates_, candidate_);
    if (pick.addOn == 0) pick = engine_.PickZeroCodeMatch(list, Count(), candidates_, candidate_);
    if (pick.addOn > 0) Store(pick.addOn, pick.remainderScore, engine_.BinaryWorkspace().designatorCode);
    return false;
  }
  if (list.size() != 1) return false;
  // With one entry left its own designator is stored, not the workspace's, and true stops the walk
  // over the groups.
  const StreetRecordDetail& only = list.front();
  Store(only.addOn, only.remainderScore, only.designatorCode);
  return true;
}

// Fills candidate_ and then current_ from the record; current_ changes only when both the range
// match and the secondary check pass. After false it still describes an earlier record, so the
// caller must skip this one.
bool SuiteGroupWalk::Compare(const SecondaryRecord& r, std::int32_t k) {
  candidate_.Reset();
  if (r.low == nullptr || PackedCharacterCount(r.low) == 0) return false;
  candidate_.recordBlock = group_.records;
  candidate_.recordFlags = r.flags;
  candidate_.entryIndex = k;
  candidate_.low.Attach(r.low);
  candidate_.high.Attach(r.high);
  std::array<std::uint8_t, kInputReadingBytes + 1> letters{}, digits{};
  // The arrays are one byte longer than the most that is copied, so a zero follows even the
  // longest reading.
  std::copy_n(forms_.coded.begin(), std::min<std::size_t>(forms_.coded.size(), kInputReadingBytes), letters.begin());
  std::copy_n(forms_.digits.begin(), std::min<std::size_t>(forms_.digits.size(), kInputReadingBytes), digits.begin());
  std::uint8_t slash = 0;
  const NumberRangeMatcher matcher;
  if (!matcher.Match(candidate_, forms_.length, letters.data(), digits.data(), 0, slash)) return false;
  if (!engine_.CheckSecondaryCandidate(candidate_, forms_.coded, forms_.shape, forms_.length)) return false;
  current_.Reset();
  current_.addOn = r.addOn;
  current_.secondAddOn = r.altAddOn;
  current_.remainderScore = candidate_.remainderScore;
  current_.remainderText = candidate_.remainderText;
  current_.separatorSkipped = candidate_.separatorSkipped;
  current_.matchStatus = candidate_.matchStatus;
  current_.directorySeparatorSkipped = candidate_.directorySeparatorSkipped != 0 ? 1 : 0;
  candidate_.recordHighFlags = r.flags & kSecondaryTopFlags;
  return true;
}

void SuiteGroupWalk::Snapshot(const SecondaryRecord& r) {
  candidate_.designatorCode = r.designator;
  candidate_.addOnCode = r.addOn;
  candidate_.isDefault = r.flags & kSecondaryDefaultFlag;
  // Beyond 32 candidates a record still counts in its run but is not offered to the picks.
  if (candidates_.size() < kSuiteMostCandidates) candidates_.push_back(candidate_);
}

// Status 0 is preferred to status 1: a 0 restarts a run whose last range had a non-zero status,
// and a 1 is refused while the run stands at 0. The refusal comes before Snapshot, so such a
// record leaves no candidate and Run reports nothing for it.
bool SuiteGroupWalk::RangeRecord(const SecondaryRecord& r) {
  if (rangeRun_ != 0) {
    if (runCode_ != 0 && candidate_.matchStatus == 0) {
      rangeRun_ = 0;
    } else if (runCode_ == 0 && candidate_.matchStatus == 1) {
      return false;
    }
  }
  Snapshot(r);
  runCode_ = candidate_.matchStatus;
  if (rangeRun_ != 0) {
    ++rangeRun_;
    if ((r.flags & kSecondaryDefaultFlag) == 0 && singleRun_ == 0) {
      // Only a range that differs from the last reported one becomes a detail of its own. A repeat
      // leaves rangeDetail_ as Run reset it and raises sameCount_ above 1, which switches off the
      // range test for a choice in Run.
      if (current_.addOn != lastRange_.addOn || current_.remainderScore != lastRange_.remainderScore) {
        rangeDetail_ = current_;
      } else {
        ++sameCount_;
      }
    }
    return true;
  }
  rangeDetail_ = current_;
  rangeRun_ = 1;
  rangeStarted_ = true;
  // The end texts come from the record that opens the run, and Report passes them on with later
  // range details of the same run too.
  rangeLow_ = SuiteDecoded(r.low);
  rangeHigh_ = SuiteDecoded(r.high);
  rangeStop_ = r.flags & kSecondaryDefaultFlag;
  rangeDetail_.defaultFlag = rangeStop_;
  return true;
}

// Handles the first single after a range run opened, a further single in an open run, and a single
// that opens a run itself. A default record may be taken as an opener, but defaultTaken keeps
// Report from appending it; later defaults only raise singleStop_ and the count where a range came
// between.
void SuiteGroupWalk::SingleRecord(const SecondaryRecord& r) {
  Snapshot(r);
  engine_.CandidatePool().AddKey(r.number);
  const std::uint8_t stop = r.flags & kSecondaryDefaultFlag;
  const auto takeSingle = [&](const std::uint8_t* high) {
    singleDetail_ = current_;
    singleLow_ = r.low;
    singleHigh_ = high;
  };
  if (rangeStarted_) {
    if (singleRun_ != 0) {
      ++singleRun_;
      if (stop != 0) singleStop_ = 1; else takeSingle(nullptr);
    } else {
      takeSingle(nullptr);
      singleStop_ = stop;
      singleDetail_.defaultTaken = stop;
      singleRun_ = 1;
    }
    rangeStarted_ = false;
    return;
  }
  if (singleRun_ != 0) {
    sameAddOnCount_ = r.addOn == singleDetail_.addOn ? sameAddOnCount_ + 1 : 1;
    if (stop != 0) {
      singleStop_ = 1;
    } else {
      takeSingle(nullptr);
      // This count does not equal the number of records: three non-default singles with no range
      // between them give 1, 3, 5.
      singleRun_ += 2;
    }
    return;
  }
  // Only here is the high field kept. A default record leaves the count at 0, so the next single
  // still opens the run.
  takeSingle(r.high);
  singleStop_ = stop;
  singleDetail_.defaultTaken = stop;
  singleRun_ = stop != 0 ? 0 : 1;
}

// Takes the detail by value because it turns the packed decimal add-ons into plain numbers, 0x1234
// into 1234. The caller's copy keeps the raw form, which RangeRecord compares with the next
// record's raw add-on.
void SuiteGroupWalk::Complete(StreetRecordDetail d, const SecondaryRecord& r, const std::string& low,
                              const std::string& high) {
  d.addOn = static_cast<std::uint32_t>(BcdToInt(static_cast<std::uint16_t>(d.addOn)));
  d.secondAddOn = static_cast<std::uint32_t>(BcdToInt(static_cast<std::uint16_t>(d.secondAddOn)));
  d.addOnLow = static_cast<std::int32_t>(d.addOn);
  d.addOnHigh = static_cast<std::int32_t>(d.secondAddOn);
  d.designatorAgrees = r.designator == engine_.BinaryWorkspace().designatorCode ? 1 : 0;
  const DetailMatchFields fields{low,      high,        candidate_.recordHighFlags, r.designator,
                                 rangeRun_, singleRun_, rangeStop_,                singleStop_,
                                 sameAddOnCount_, static_cast<std::uint8_t>(runRetry_ != 0 ? 1 : 0)};
  d.SetStreetMatchFields(fields);
  collected_.Append(d);
}

// Run resets both details before each record, so a non-zero add-on marks the one this record
// filled. With the option off nothing is collected, and the one-entry answer in Run cannot occur.
void SuiteGroupWalk::Report(const SecondaryRecord& r) {
  if (lookupOptions.Get(Option::kSuffixAndUnitRules) == 0) return;
  if (singleDetail_.addOn != 0 && singleDetail_.defaultTaken == 0) {
    Complete(singleDetail_, r, SuiteDecoded(singleLow_), SuiteDecoded(singleHigh_));
  }
  if (rangeDetail_.addOn != 0 && rangeDetail_.defaultFlag == 0) {
    lastRange_ = rangeDetail_;
    Complete(rangeDetail_, r, rangeLow_, rangeHigh_);
  }
}

// Writes the add-on, already in plain decimal, and the high-rise answer into the current result,
// or does nothing when there is none. The record type set at the end is what later keeps
// AssignSuiteLinkSecondary from trying designator-only records.
void SuiteGroupWalk::Store(std::uint32_t addOn, std::int32_t point, std::int32_t designator) {
  LookupResult* result = engine_.Lookup().currentResult;
  if (result == nullptr) return;
  result->assignedCodes.zip4 = static_cast<std::int32_t>(addOn);
  result->assignedCodes.Normalize();
  result->SetDeliveryPoint(point);
  result->deliveryPointCheck = point;
  result->secondaryDesignatorCode = designator;
  // The suite's record names the unit's designator, as a unit matched in a
  // room list does: the finishing spells it and DPV is asked with it.
  if (designator != 0) result->standardization.unitDesignatorCode = ResultDesignatorCode(designator);
  result->recordTypeCode = kHighRiseExact;
  result->recordTypeLetter = kHighRiseLetter;
}

}  // namespace

// Walks the groups until one settles the suite with a single detail. If no high-rise exact answer
// stands after that, a second pass looks for a record that matches by designator alone.
void SecondaryStage::AssignSuiteLinkSecondary(const SecondaryGroupList& groups, std::string& suiteNumber,
                                              const std::string& suiteDesignator) {
  const SuiteForms forms = MakeSuiteForms(suiteNumber);
  BinaryMatchWorkspace& workspace = BinaryWorkspace();
  // Must be set before the walks, which compare record designators with it and store it with their
  // picks.
  workspace.designatorCode = EvaluateDesignator(suiteDesignator.c_str());
  for (const SecondaryGroupEntry& group : groups) {
    Database().SelectZipStreetHeader(group.zip);
    // The pool, the start candidate and the secondary matcher belong to the stage and are shared
    // by all walks, so what one group left there is cleared before the next.
    CandidatePool().keyCount = 0;
    StreetRecordCandidate& third = workspace.candidates[BinaryMatchWorkspace::kStartCandidate];
    third.extraNumber = 0;
    third.SetMark(1, 0);
    third.SetMark(2, 0);
    DropSecondaryMatcher();
    SuiteGroupWalk walk(*this, group, forms);
    if (walk.Run()) break;
  }
  LookupResult* result = in_.lookup.currentResult;
  const std::int32_t code = workspace.designatorCode;
  // A high-rise exact type ends the work whether a walk stored it or it was there before. Without
  // a designator code there is nothing to search for.
  if (result == nullptr || result->recordTypeCode == kHighRiseExact || code == 0) return;
  for (const SecondaryGroupEntry& group : groups) {
    // The first pass left the header of the last group it walked selected, so each group selects
    // its own again.
    Database().SelectZipStreetHeader(group.zip);
    std::int32_t index = -1;
    const std::uint16_t raw = FindDesignatorOnlyRecord(group.records, group.count, code, index);
    // A raw add-on of 0 means no such record in this group; the first group that has one decides.
    if (raw == 0) continue;
    result->assignedCodes.zip4 = BcdToInt(raw);
    result->assignedCodes.Normalize();
    result->SetDeliveryPoint(kDesignatorOnlyPoint);
    result->deliveryPointCheck = kDesignatorOnlyPoint;
    result->secondaryDesignatorCode = code;
    result->recordTypeCode = kHighRiseExact;
    result->recordTypeLetter = kHighRiseLetter;
    // The caller's suite number is changed only on this path, where the designator and not the
    // number was matched.
    if (result->GetSuiteLinkCandidateFlag() != 0) suiteNumber.clear();
    return;
  }
}
