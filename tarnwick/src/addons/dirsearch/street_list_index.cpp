#include "addons/dirsearch/street_list_index.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace dse {

namespace {

constexpr std::size_t kOtherCode = 64;

std::size_t CodeSlot(std::uint8_t code) { return code < kOtherCode ? code : kOtherCode; }

constexpr std::size_t kMarkBits = StreetListIndex::kMarkBits;

void Mark(std::vector<std::uint64_t>& marks, std::uint32_t place) {
  marks[place / kMarkBits] |= std::uint64_t{1} << (place % kMarkBits);
}

// A run this short is read whole rather than searched code by code.
constexpr std::size_t kShortRun = 16;

bool HoldsLastCode(std::uint64_t codes, std::uint8_t code) { return code < kOtherCode && ((codes >> code) & 1) != 0; }

// Marks every place of the sorted run whose last code is in the set; lasts
// holds the run's last codes, place for place.
void MarkLastCodes(std::span<const std::uint32_t> run, std::span<const std::uint8_t> lasts, std::uint64_t codes,
                   std::vector<std::uint64_t>& marks) {
  if (run.size() <= kShortRun) {
    for (std::size_t i = 0; i < run.size(); ++i) {
      if (HoldsLastCode(codes, lasts[i])) Mark(marks, run[i]);
    }
    return;
  }
  // The codes ascend, as the run does: each is searched after the last.
  auto from = lasts.begin();
  while (codes != 0) {
    const auto code = static_cast<std::uint8_t>(std::countr_zero(codes));
    codes &= codes - 1;
    from = std::lower_bound(from, lasts.end(), code);
    for (; from != lasts.end() && *from == code; ++from) {
      Mark(marks, run[static_cast<std::size_t>(from - lasts.begin())]);
    }
  }
}

constexpr std::size_t kCodeValues = 256;

// The places from in, ordered by their key (below Keys) into out, places
// of one key in the order of in.
template <std::size_t Keys, typename Key>
void CountOut(const std::vector<std::uint32_t>& in, std::vector<std::uint32_t>& out, Key key) {
  std::array<std::uint32_t, Keys + 1> next{};
  for (const std::uint32_t place : in) ++next[key(place) + 1];
  for (std::size_t k = 1; k <= Keys; ++k) next[k] += next[k - 1];
  for (const std::uint32_t place : in) out[next[key(place)]++] = place;
}

}  // namespace

StreetListIndex::StreetListIndex(std::span<const std::uint8_t> list, const SharedNameLists* shared) {
  ReadEntries(list, shared);
  Group();
  ListNameBytes(list);
}

// The entries as the full scan reads them: from the end of the character
// index until a zero byte, the end of the list, an entry cut off by the end
// or a damaged name.
void StreetListIndex::ReadEntries(std::span<const std::uint8_t> list, const SharedNameLists* shared) {
  std::size_t at = kStreetListHeadBytes;
  for (std::uint32_t number = 0;; ++number) {
    if (at >= list.size()) break;
    if (list[at] == 0) {
      extent_ = at + 1;
      return;
    }
    std::size_t next = at;
    std::span<const std::uint8_t> names;
    if (!ReadStreetEntry(list, next, shared, names)) break;
    // An entry of its own names holds them up to where the next entry begins.
    const bool common = (list[at] & kCommonStreetHead) == kCommonStreetHead;
    const std::uint32_t namesAt = common ? kCodesOutsideList : static_cast<std::uint32_t>(next - names.size());
    if (!AddEntryNames(names, namesAt, static_cast<std::uint32_t>(at), number)) {
      damagedEntry_ = number;
      extent_ = next;
      return;
    }
    at = next;
  }
  endedAtListEnd_ = true;
  extent_ = list.size();
}

// The entry's names (at namesAt in the list, or outside it) up to its zero
// byte; false at a damaged name (a length above the longest or one the
// entry does not hold), after the names before it.
bool StreetListIndex::AddEntryNames(std::span<const std::uint8_t> names, std::uint32_t namesAt,
                                    std::uint32_t entryAt, std::uint32_t entryNumber) {
  std::size_t at = 0;
  for (std::uint16_t number = 0; at < names.size(); ++number) {
    const std::uint8_t length = names[at];
    if (length == 0) return true;
    if (length > kLongestName || names.size() - at - 1 < length) return false;
    if (at > UINT16_MAX || number == UINT16_MAX) {
      unheld_ = true;
      return true;
    }
    IndexedStreetName name;
    name.entryAt = entryAt;
    if (namesAt != kCodesOutsideList) name.codesAt = namesAt + static_cast<std::uint32_t>(at) + 1;
    name.entryNumber = entryNumber;
    name.nameAt = static_cast<std::uint16_t>(at);
    name.nameNumber = number;
    name.length = length;
    name.first = names[at + 1];
    name.last = names[at + length];
    names_.push_back(name);
    at += 1 + length;
  }
  return true;
}

// Both orders are counted out, each pass stable: by length and then by
// first code gives the order by first code, then length, then place; by
// last code and then by length the order by length, then last code, then
// place.
void StreetListIndex::Group() {
  const auto count = static_cast<std::uint32_t>(names_.size());
  std::vector<std::uint32_t> places(count), passed(count);
  for (std::uint32_t i = 0; i < count; ++i) places[i] = i;
  byFirst_.resize(count);
  byLength_.resize(count);
  const auto lengthOf = [&](std::uint32_t place) { return static_cast<std::size_t>(names_[place].length); };
  const auto firstOf = [&](std::uint32_t place) { return CodeSlot(names_[place].first); };
  const auto lastOf = [&](std::uint32_t place) { return static_cast<std::size_t>(names_[place].last); };
  CountOut<kLongestName + 1>(places, passed, lengthOf);
  CountOut<kCodeSlots>(passed, byFirst_, firstOf);
  CountOut<kCodeValues>(places, passed, lastOf);
  CountOut<kLongestName + 1>(passed, byLength_, lengthOf);
  std::array<std::uint32_t, kCodeSlots> perCode{};
  std::array<std::uint32_t, kLongestName + 1> perLength{};
  for (const IndexedStreetName& name : names_) {
    ++perCode[CodeSlot(name.first)];
    ++perLength[name.length];
  }
  byFirstLengths_.resize(count);
  byLengthLasts_.resize(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    byFirstLengths_[i] = names_[byFirst_[i]].length;
    byLengthLasts_[i] = names_[byLength_[i]].last;
  }
  for (std::size_t c = 0; c < kCodeSlots; ++c) firstStarts_[c + 1] = firstStarts_[c] + perCode[c];
  for (std::size_t l = 0; l <= kLongestName; ++l) lengthStarts_[l + 1] = lengthStarts_[l] + perLength[l];
}

void StreetListIndex::ListNameBytes(std::span<const std::uint8_t> list) {
  const std::size_t steps = (names_.size() + kNamesAStep - 1) / kNamesAStep;
  stepBytes_.assign(steps * kStepBytes, 0);
  for (std::size_t step = 0; step < steps; ++step) {
    std::uint8_t* const firstCodes = stepBytes_.data() + step * kStepBytes + kFirstCodeRow * kNamesAStep;
    std::fill(firstCodes, firstCodes + FirstStepsLoss::kReadCodes * kNamesAStep, FirstStepsLoss::kPastTheName);
  }
  std::vector<std::span<const std::uint8_t>> codes(names_.size());
  for (std::size_t n = 0; n < names_.size(); ++n) {
    const IndexedStreetName& name = names_[n];
    NameByte(n, kLengthRow) = name.length;
    if (name.codesAt == kCodesOutsideList) continue;
    codes[n] = list.subspan(name.codesAt, name.length);
    for (std::size_t i = 0; i < FirstStepsLoss::kReadCodes && i < name.length; ++i) {
      NameByte(n, kFirstCodeRow + i) = FirstStepsLoss::RowCode(codes[n][i]);
    }
    NameByte(n, kLossLimitRow) = FirstStepsLoss::LimitFor(name.length);
  }
  counts_.Count(codes);
}

bool StreetListIndex::Covers(std::span<const std::uint8_t> list) const {
  if (unheld_) return false;
  return endedAtListEnd_ ? list.size() == extent_ : list.size() >= extent_;
}

void StreetListIndex::MarkCandidates(const DirectorySearchEarlyExit& exit, std::int32_t keySpans,
                                     std::vector<std::uint64_t>& marks) const {
  const std::int32_t longest = std::min<std::int32_t>(keySpans + 2, kLongestName);
  if (marks.size() < MarkWords()) marks.resize(MarkWords(), 0);
  if (longest <= 0) return;
  const std::span<const std::uint32_t> byFirst(byFirst_), byLength(byLength_);
  const std::span<const std::uint8_t> lasts(byLengthLasts_);
  for (std::uint64_t codes = exit.FirstCodes(); codes != 0; codes &= codes - 1) {
    const auto code = static_cast<std::size_t>(std::countr_zero(codes));
    for (std::uint32_t i = firstStarts_[code]; i < firstStarts_[code + 1]; ++i) {
      if (byFirstLengths_[i] > longest) break;
      Mark(marks, byFirst[i]);
    }
  }
  for (std::int32_t length = 1; length <= longest; ++length) {
    const std::uint64_t codes = exit.LastCodesFor(length);
    const auto l = static_cast<std::size_t>(length);
    const std::size_t from = lengthStarts_[l], count = lengthStarts_[l + 1] - from;
    if (codes == 0 || count == 0) continue;
    MarkLastCodes(byLength.subspan(from, count), lasts.subspan(from, count), codes, marks);
  }
}

}  // namespace dse
