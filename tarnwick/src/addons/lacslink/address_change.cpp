/*
 * Runs a whole conversion inside the AddressChange constructor: ranges are collected from one of
 * two sources, expanded, turned into candidate records without duplicates, and narrowed to one by
 * a chain of rules. The members carry the data from step to step, from key_ and ranges_ through
 * candidates_ to result_, so the steps depend on their order. The status starts as running and
 * ends as changed, ambiguous or without candidate. A chosen record whose delivery line cannot be
 * built ends as ambiguous although result_ stays set.
 */
#include "addons/lacslink/address_change.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "addons/lacslink/range_exploder.h"
#include "addons/lacslink/record_tables.h"
#include "database/data_files/file_mapper.h"
#include "database/reverse/zip4_reverse_lookup.h"
#include "lookup/lookup_options.h"
#include "result/addons/delivery_point.h"
#include "support/text_helpers.h"

namespace ncla {

namespace {

// Compared over the full width of streetName, so the trailing blanks are part of the value.
constexpr std::string_view kPoBoxStreetName = "PO BOX                      ";

template <std::size_t N>
bool IsBlankArray(const std::array<char, N>& field) {
  return std::all_of(field.begin(), field.end(), [](char c) { return c == ' '; });
}

template <std::size_t N>
std::string TrimmedArray(const std::array<char, N>& field) {
  std::string text(field.data(), N);
  TrimTrailingChar(text, ' ');
  return text;
}

template <std::size_t N>
void CopyFieldText(std::array<char, N>& field, std::string_view text) {
  field.fill(' ');
  std::memcpy(field.data(), text.data(), std::min(text.size(), N));
}

bool EndsWithText(const std::string& text, const std::string& ending) {
  return text.size() >= ending.size() && text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

// Digits count, so "4B" gives true, while "APT" and an empty text give false.
bool HasCharacterOutsideCapitals(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return c < 'A' || c > 'Z'; });
}

}  // namespace

void LeftJustifyNumber(char* field, std::size_t width) {
  std::size_t k = 0;
  while (k < width && (field[k] == ' ' || field[k] == '0')) ++k;
  if (k == 0) return;
  // "0000000104" in a width of 10 has k = 7: "104" moves to the front and seven blanks follow.
  // Source and target can overlap, as they do for "0104", hence memmove.
  std::memmove(field, field + k, width - k);
  std::memset(field + width - k, ' ', k);
}

AddressChange::AddressChange(const char* key, const char* callerSecondary, Zip4ReverseLookup* detailSource,
                             std::uint8_t sha2)
    : sha2_(sha2) {
  std::memcpy(key_.data(), key, key_.size());
  std::memcpy(callerSecondary_.data(), callerSecondary, callerSecondary_.size());
  // Just one source is set up: with the option on, detailSource_ stays null even if the caller
  // passed one, and current_ is the record the first search fills.
  if (lookupOptions.Get(Option::kLacsReverseNine) != 0) {
    reverse9_ = std::make_shared<Reverse9Esd>(kReverse9FileNumber, FileMapper::kProcessDefault);
    current_ = std::make_shared<Reverse9ExpandedRecord>();
  } else {
    detailSource_ = detailSource;
  }
  CollectRanges();
  for (const auto& range : ranges_) range->Expand();
  for (const auto& range : ranges_) BuildAddresses(*range);
  if (candidates_.empty()) {
    status_ = kAddressNoCandidate;
    return;
  }
  if (!Choose()) {
    status_ = kAddressAmbiguous;
    return;
  }
  // Set before FinishResult, which may turn it back to ambiguous; BuildLastLine still runs then.
  status_ = kAddressChanged;
  FinishResult();
  BuildLastLine();
}

// Tries the rules in a fixed order and stops at the first that settles. The first three need at
// least two candidates, so a lone candidate falls through to the size check and wins without being
// confirmed.
bool AddressChange::Choose() {
  if (ChooseNumericPrimary() || ChoosePoBox() || ChooseBySecondary()) return true;
  if (candidates_.size() == 1) {
    result_ = candidates_.front();
    return true;
  }
  if (ChooseConfirmed(0)) return true;
  if (ChooseConfirmed(1)) {
    // Keeps FinishResult from applying the caller's unit to a record chosen in this mode.
    unitUsed_ = true;
    return true;
  }
  // ChoosePoBox can return false with its first candidate left in result_, so the pointer is
  // cleared when no rule settles.
  result_.reset();
  return false;
}

void AddressChange::CollectRanges() {
  if (reverse9_) {
    if (!reverse9_->IsOpen()) return;
    bool found = reverse9_->FindFirst(key_.data(), current_);
    while (found) {
      ranges_.push_back(current_);
      // The list now shares the filled record, so the next search gets a fresh one; reusing it
      // would overwrite the range just stored.
      current_ = std::make_shared<Reverse9ExpandedRecord>();
      found = reverse9_->FindNext(key_.data(), current_);
    }
    return;
  }
  if (detailSource_ == nullptr) return;
  std::vector<Zip4DetailRecord>& collected = detailSource_->GetResults();
  if (lookupOptions.Get(Option::kReverseLookup) == 0) {
    // Without collection the list would still hold what another step found
    // for another ZIP+4: it is emptied, and the code finds no range.
    collected.clear();
    return;
  }
  const std::string zip4(key_.data(), 9);
  // Base 10 is given so that a leading zero is not taken as octal: "012345678" gives 12345678. The
  // records found are read back through GetResults.
  detailSource_->Lookup(static_cast<std::uint32_t>(std::strtoul(zip4.c_str(), nullptr, 10)), false);
  ConvertDirectoryRecords();
}

void AddressChange::ConvertDirectoryRecords() {
  for (const Zip4DetailRecord& d : detailSource_->GetResults()) {
    if (d.DetailCode != 'D') continue;
    // A missing high unit makes a range of one: low "5" with an empty high becomes 5 to 5.
    const std::string& secondaryHigh = d.RoomHigh.empty() ? d.RoomLow : d.RoomHigh;
    const std::string recordType = d.Type.substr(0, std::min<std::size_t>(d.Type.size(), 1));
    ranges_.push_back(std::make_shared<Reverse9ExpandedRecord>(
        key_, d.PrimaryLow.c_str(), d.PrimaryHigh.c_str(), d.PrimaryOddEvenFlag3, d.RoomKeyword.c_str(),
        d.RoomLow.c_str(), secondaryHigh.c_str(), d.RoomOddEvenFlag, d.PreDirection.c_str(), d.PrimaryName.c_str(),
        d.Suffix.c_str(), d.PostDirection.c_str(), d.CarrierRoute.c_str(), d.LastLineKey.c_str(), recordType.c_str(),
        d.AddonLow.c_str(), d.AddonHigh.c_str()));
  }
}

// Walks the delivery points of one expanded range and adds a record for each pair of numbers not
// met before. candidateNumbers_ lasts across the ranges, so the first range to give a pair
// supplies the street, route and city fields.
void AddressChange::BuildAddresses(Reverse9ExpandedRecord& range) {
  std::shared_ptr<DeliveryPoint> point;
  for (bool more = range.FirstDeliveryPoint(point); more; more = range.NextDeliveryPoint(point)) {
    // Candidates are told apart by their numbers as the record holds them,
    // so that "0000000104" of one range and "104" of another are one
    // address.
    std::array<char, 10> primary = point->Primary();
    if (IsNumericText(primary.data(), primary.size()) && !point->LeadingDash()) {
      LeftJustifyNumber(primary.data(), primary.size());
    }
    std::array<char, 8> secondary = point->Secondary();
    if (IsNumericText(secondary.data(), secondary.size())) LeftJustifyNumber(secondary.data(), secondary.size());
    if (!candidateNumbers_.emplace(primary, secondary).second) continue;
    auto record = std::make_shared<TRecord>(sha2_);
    record->callerSecondary = callerSecondary_;
    record->primaryNumber = primary;
    record->preDirectional = range.PreDirectional;
    record->streetName = range.StreetName;
    record->suffix = range.Suffix;
    record->postDirectional = range.PostDirectional;
    record->secondaryDescriptor = range.SecondaryDescriptor;
    if (IsNumericText(record->secondaryDescriptor.data(), 4)) LeftJustifyNumber(record->secondaryDescriptor.data(), 4);
    record->secondaryNumber = secondary;
    std::copy(point->Digits().begin(), point->Digits().end(), record->zip.begin());
    record->carrierRoute = range.CarrierRoute;
    record->recordType = range.RecordType;
    // The last-line key is tried first and the ZIP Code only after it fails; when both fail, the
    // three fields are blank.
    if (!LookupLastLineCity(*record, range.LastLine.data()) && !LookupZipCity(*record)) {
      record->cityName.fill(' ');
      record->state.fill(' ');
      record->cityAbbreviation.fill(' ');
    }
    candidates_.push_back(std::move(record));
  }
}

bool AddressChange::LookupLastLineCity(TRecord& candidate, const char* lastLine) {
  LastLineCityState cities(kLastLineCityStateFileNumber, FileMapper::kProcessDefault);
  if (!cities.IsOpen() || !cities.SelectKeyField(std::string(CharsField<6>::kName))) return false;
  if (!cities.Find(std::string(lastLine, 6), true)) return false;
  CopyFieldText(candidate.state, cities.FieldText<2>());
  // Field 3 is the abbreviation and field 4 the full name in this table; the one LookupZipCity
  // reads has them the other way round.
  CopyFieldText(candidate.cityAbbreviation, cities.FieldText<3>());
  CopyFieldText(candidate.cityName, cities.FieldText<4>());
  return true;
}

bool AddressChange::LookupZipCity(TRecord& candidate) {
  ZipCrossCityState cities(kZipCrossCityStateFileNumber, FileMapper::kProcessDefault);
  if (!cities.IsOpen() || !cities.SelectKeyField(std::string(CharsField<5>::kName))) return false;
  if (!cities.Find(std::string(candidate.zip.data(), 5), true)) return false;
  CopyFieldText(candidate.state, cities.FieldText<2>());
  CopyFieldText(candidate.cityName, cities.FieldText<3>());
  CopyFieldText(candidate.cityAbbreviation, cities.FieldText<4>());
  return true;
}

// Picks the one candidate with a numeric primary number, provided the caller's unit holds
// something besides capitals: "12" or "4B" qualifies, "B" does not. A second numeric primary ends
// the rule without a choice.
bool AddressChange::ChooseNumericPrimary() {
  const std::string unit = TrimmedArray(callerSecondary_);
  if (candidates_.size() < 2 || unit.empty() || !HasCharacterOutsideCapitals(unit)) return false;
  std::shared_ptr<TRecord> chosen;
  for (const auto& candidate : candidates_) {
    if (!IsNumericText(candidate->primaryNumber.data(), 10)) continue;
    if (chosen) return false;
    chosen = candidate;
  }
  if (!chosen) return false;
  result_ = chosen;
  return true;
}

bool AddressChange::ChoosePoBox() {
  if (candidates_.size() != 2) return false;
  const TRecord& a = *candidates_[0];
  const TRecord& b = *candidates_[1];
  const auto isPoBox = [](const TRecord& r) {
    return std::string_view(r.streetName.data(), r.streetName.size()) == kPoBoxStreetName;
  };
  if (!isPoBox(a)) return false;
  // The first candidate is the default winner from here on; a later return of false leaves it set
  // for Choose to replace or clear.
  result_ = candidates_[0];
  if (!isPoBox(b)) return false;
  const std::string_view first(a.primaryNumber.data(), 10);
  const std::string_view second(b.primaryNumber.data(), 10);
  // Ends on the last position where the fields differ, or at -1 for equal fields; the empty prefix
  // then counts as zeros and the first candidate wins.
  int i = 9;
  while (i >= 0 && first[static_cast<std::size_t>(i)] == second[static_cast<std::size_t>(i)]) --i;
  const auto zeros = [i](std::string_view text) {
    return std::all_of(text.begin(), text.begin() + (i + 1), [](char c) { return c == '0'; });
  };
  // "0000000104" against "0000000004" gives i = 7: the second is all zeros up to there, so the
  // greater field, the first, is taken.
  if (zeros(first) || zeros(second)) {
    if (first.compare(second) < 0) result_ = candidates_[1];
    return true;
  }
  // Without such zeros the longer number wins: "104" beats "4". Equal lengths, as in "104" and
  // "204", settle nothing.
  const std::string trimmedFirst = TrimmedArray(a.primaryNumber);
  const std::string trimmedSecond = TrimmedArray(b.primaryNumber);
  if (trimmedFirst.size() < trimmedSecond.size()) {
    result_ = candidates_[1];
    return true;
  }
  return trimmedSecond.size() < trimmedFirst.size();
}

bool AddressChange::ChooseBySecondary() {
  const std::string unit = TrimmedArray(callerSecondary_);
  if (candidates_.size() < 2 || unit.empty()) return false;
  std::shared_ptr<TRecord> chosen;
  for (const auto& candidate : candidates_) {
    // A candidate without a secondary number is matched by its primary number. Unit "4" picks
    // "104" over "205", but unit "12" fits both "12" and "112" and settles nothing.
    const std::string text = IsBlankArray(candidate->secondaryNumber) ? TrimmedArray(candidate->primaryNumber)
                                                                      : TrimmedArray(candidate->secondaryNumber);
    if (!EndsWithText(text, unit)) continue;
    if (chosen) return false;
    chosen = candidate;
  }
  if (!chosen) return false;
  result_ = chosen;
  return true;
}

// Succeeds only when exactly one candidate is confirmed in the given mode; otherwise result_ is
// left as it was.
bool AddressChange::ChooseConfirmed(int mode) {
  std::shared_ptr<TRecord> chosen;
  for (const auto& candidate : candidates_) {
    if (!candidate->IsConfirmed(mode)) continue;
    if (chosen) return false;
    chosen = candidate;
  }
  if (!chosen) return false;
  result_ = chosen;
  return true;
}

void AddressChange::FinishResult() {
  TRecord& r = *result_;
  // The caller's unit goes only into a record that has no secondary number and has not had the
  // unit applied already.
  if (!unitUsed_ && !r.UnitApplied() && !IsBlankArray(callerSecondary_) && IsBlankArray(r.secondaryNumber)) {
    r.ApplyUnit(callerSecondary_.data());
  }
  // Covers the first 11 digits and goes into the twelfth position.
  r.zip[11] = ComputeCheckDigit(r.zip.data(), 11);
  // A designator that stands without a number belongs in the descriptor field, so it is moved
  // there before the delivery line is built.
  if (IsBlankArray(r.secondaryDescriptor) && IsDesignatorWithoutNumber(TrimmedArray(r.secondaryNumber))) {
    std::copy(r.secondaryNumber.begin(), r.secondaryNumber.begin() + 4, r.secondaryDescriptor.begin());
    r.secondaryNumber.fill(' ');
  }
  r.BuildDeliveryLine();
  if (!r.IsLineBuilt()) status_ = kAddressAmbiguous;
}

void AddressChange::BuildLastLine() {
  TRecord& r = *result_;
  // Gives a line such as "ANYTOWN, IL 12345-6789"; a line longer than the field is cut at its
  // width.
  const std::string line = TrimmedArray(r.cityName) + ", " + std::string(r.state.data(), 2) + " " +
                           std::string(r.zip.data(), 5) + "-" + std::string(r.zip.data() + 5, 4);
  CopyFieldText(r.lastLine, line);
}

}  // namespace ncla
