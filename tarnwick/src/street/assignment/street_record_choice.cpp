// A selected street record and the pick among several of them.
#include "street/assignment/street_record_choice.h"

#include <utility>

void StreetRecordChoice::Clear() { *this = StreetRecordChoice(); }

// The numbers and the record pointer keep their old values, but the accessors hide them while
// valid_ is 0.
void StreetRecordChoice::Reset() {
  valid_ = 0;
  firmName_.clear();
  firmName_.shrink_to_fit();
}

// The record's bytes are not copied: they must outlive this choice and its copies.
void StreetRecordChoice::Fill(std::uint32_t recordNumber, const std::uint8_t* record, std::string firmName,
                              std::int16_t low, std::int16_t high, std::uint8_t roomKindBits) {
  recordNumber_ = recordNumber;
  record_ = record;
  firmName_ = std::move(firmName);
  if (firmName_.size() > kMostNameCharacters) firmName_.resize(kMostNameCharacters);
  low_ = low;
  high_ = high;
  roomKindBits_ = roomKindBits;
  // Needed when an object is filled again, or the former record's add-on would hide the new low
  // end in ChosenOrLow.
  chosen_ = 0;
  valid_ = 1;
}

std::uint16_t StreetRecordChoice::ChosenOrLow() const {
  if (!valid_) return 0;
  return chosen_ != 0 ? chosen_ : static_cast<std::uint16_t>(low_);
}

namespace {

// A high end of 0 means a single add-on: low 1200 with high 0 holds 1200 alone, while 1200 to 1210
// also holds 1205.
bool RangeHoldsAddon(const StreetRecordChoice& choice, std::uint16_t addOn) {
  const std::int32_t a = addOn;
  return choice.Low() == a || (choice.Low() < a && choice.High() != 0 && choice.High() >= a);
}

// Keeps the choices whose firm name has the target length; with none left,
// the shortest name (the first choice when none is shorter) when it is
// less than 8 longer than the target.
void KeepExpectedNameLength(std::list<StreetRecordChoice>& choices, std::int32_t target) {
  // A copy, since the loop may erase the element it came from. The list must not be empty here.
  StreetRecordChoice shortest = choices.front();
  auto shortestLength = static_cast<std::int32_t>(shortest.NameLength());
  for (auto it = choices.begin(); it != choices.end();) {
    const auto length = static_cast<std::int32_t>(it->NameLength());
    if (length == target) {
      ++it;
      continue;
    }
    if (length < shortestLength) {
      shortest = *it;
      shortestLength = length;
    }
    it = choices.erase(it);
  }
  // For a target of 10, names of 14 and 20 leave the one of 14, as 4 is below 8; names of 18 and
  // 20 leave the list empty, and the pick then gives none. A name shorter than the target also
  // passes, its difference being negative.
  if (choices.empty() && shortestLength - target < 8) choices.push_back(shortest);
}

}  // namespace

std::optional<StreetRecordChoice> PickStreetRecordChoice(std::list<StreetRecordChoice>& choices,
                                                        std::optional<std::uint16_t> inputAddon,
                                                        std::optional<std::int32_t> targetNameLength) {
  // A lone choice is taken without a range test, so its add-on is not set from the input even when
  // one is given.
  if (choices.size() == 1) return choices.front();
  if (choices.empty()) return std::nullopt;
  if (inputAddon) {
    for (StreetRecordChoice& choice : choices) {
      if (!RangeHoldsAddon(choice, *inputAddon)) continue;
      // Set on the list's own element before it is copied out, so the caller's list shows the
      // chosen add-on too.
      choice.SetChosenAddon(*inputAddon);
      return choice;
    }
  }
  if (targetNameLength) {
    KeepExpectedNameLength(choices, *targetNameLength);
    if (choices.size() == 1) return choices.front();
  }
  const StreetRecordChoice* best = nullptr;
  for (const StreetRecordChoice& choice : choices) {
    const auto value = static_cast<std::int16_t>(choice.ChosenOrLow());
    if (value >= kLeastUnchosenAddon) continue;
    // The strict comparison leaves the earlier choice in place on a tie. The pointer holds because
    // the list no longer changes at this point.
    if (best == nullptr || value < static_cast<std::int16_t>(best->ChosenOrLow())) best = &choice;
  }
  if (best == nullptr) return std::nullopt;
  return *best;
}
