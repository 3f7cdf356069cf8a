#pragma once
// An index over one street-name list (name_lists.h): every name a full scan
// of the list reads, in the scan's order, with what the search's early exit
// reads of it (its length, first and last code), grouped by first code and
// length and by length and last code, so that a search visits only the
// names that can pass the early exit; and, a byte a name in rows a search
// reads sixteen names at a time, the names' lengths, their first codes and
// the lost letters that end their comparison (first_steps_loss.h), and the
// counts of the codes they hold (held_code_counts.h). Built once per
// list; read-only afterwards, so any number of searches may share it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "addons/dirsearch/first_steps_loss.h"
#include "addons/dirsearch/held_code_counts.h"
#include "addons/dirsearch/name_lists.h"
#include "addons/dirsearch/search_key.h"

namespace dse {

// A name's codes lie outside the list (in a common street name).
inline constexpr std::uint32_t kCodesOutsideList = UINT32_MAX;

// One name of the list: where its entry, its length byte and its codes
// lie, the places of both, and the codes the early exit tests.
struct IndexedStreetName {
  std::uint32_t entryAt = 0;      // the entry's head byte, from the list's first byte
  std::uint32_t codesAt = kCodesOutsideList;  // the first code, from the list's first byte
  std::uint32_t entryNumber = 0;  // the entry's place in the list
  std::uint16_t nameAt = 0;       // the length byte, from the entry's first name byte
  std::uint16_t nameNumber = 0;   // the name's place in its entry
  std::uint8_t length = 0;
  std::uint8_t first = 0;
  std::uint8_t last = 0;
};

class StreetListIndex {
 public:
  // The index of the list from its first byte; the common street names its
  // entries refer to come from shared (none without it).
  StreetListIndex(std::span<const std::uint8_t> list, const SharedNameLists* shared);

  // Whether a scan of the list reads what the index was built from: the
  // same bytes up to where the scan ended, and the same end when it ended
  // at the end of the bytes it was given.
  bool Covers(std::span<const std::uint8_t> list) const;
  // The names a word of marks holds: whole steps of kNamesAStep.
  static constexpr std::size_t kMarkBits = 64;
  static_assert(kMarkBits % kNamesAStep == 0);
  // Marks the names that may pass the early exit for a key of keySpans
  // spans (a name longer by more than two is never compared), one bit a
  // name in marks (bit n % 64 of word n / 64, for the places in Names()),
  // so that the index itself stays read-only. marks is the caller's, clear
  // when given (empty, or cleared as it was read) and made at least
  // MarkWords() long; the caller clears the words it reads.
  void MarkCandidates(const DirectorySearchEarlyExit& exit, std::int32_t keySpans,
                      std::vector<std::uint64_t>& marks) const;
  std::size_t MarkWords() const { return (names_.size() + kMarkBits - 1) / kMarkBits; }
  std::span<const IndexedStreetName> Names() const { return names_; }
  // The bytes of the sixteen names of the step from the place given (a
  // multiple of kNamesAStep below the count of names), in Names()'s order:
  // their lengths, loss limits and first codes. A name whose codes lie
  // outside the list has no first codes or loss limit (0) and reaches any
  // count of held codes; the first codes are as FirstStepsLoss::RowCode
  // gives them, kPastTheName past a name's end. The places of the last step
  // that hold no name are of length 0. A step's bytes lie together, so a
  // search that weighs a step reads them from a few neighbouring lines.
  const std::uint8_t* Lengths(std::size_t step) const { return StepRow(step, kLengthRow); }
  const std::uint8_t* LossLimits(std::size_t step) const { return StepRow(step, kLossLimitRow); }
  const std::uint8_t* FirstCodes(std::size_t i, std::size_t step) const { return StepRow(step, kFirstCodeRow + i); }
  const HeldCodeCounts& Counts() const { return counts_; }
  // The entry in which the scan found a damaged name and ended (its names
  // before the damage were compared, the entry is not offered); -1 for none.
  std::int64_t DamagedEntry() const { return damagedEntry_; }

 private:
  static constexpr std::size_t kCodeSlots = 65;  // codes 0-63 and one for any other byte
  void ReadEntries(std::span<const std::uint8_t> list, const SharedNameLists* shared);
  bool AddEntryNames(std::span<const std::uint8_t> names, std::uint32_t namesAt, std::uint32_t entryAt,
                     std::uint32_t entryNumber);
  void Group();
  void ListNameBytes(std::span<const std::uint8_t> list);
  // The rows of a step's block, kNamesAStep bytes each.
  static constexpr std::size_t kLengthRow = 0;
  static constexpr std::size_t kLossLimitRow = 1;
  static constexpr std::size_t kFirstCodeRow = 2;
  static constexpr std::size_t kStepRows = kFirstCodeRow + FirstStepsLoss::kReadCodes;
  static constexpr std::size_t kStepBytes = kStepRows * kNamesAStep;
  const std::uint8_t* StepRow(std::size_t step, std::size_t row) const {
    return stepBytes_.data() + step / kNamesAStep * kStepBytes + row * kNamesAStep;
  }
  std::uint8_t& NameByte(std::size_t place, std::size_t row) {
    return stepBytes_[place / kNamesAStep * kStepBytes + row * kNamesAStep + place % kNamesAStep];
  }

  std::vector<IndexedStreetName> names_;
  std::vector<std::uint32_t> byFirst_;  // by first code, then length, then place
  std::array<std::uint32_t, kCodeSlots + 1> firstStarts_{};
  std::vector<std::uint32_t> byLength_;  // by length, then last code, then place
  // The lengths of byFirst_'s names and the last codes of byLength_'s, place
  // for place: the marking walks read them in their order.
  std::vector<std::uint8_t> byFirstLengths_;
  std::vector<std::uint8_t> byLengthLasts_;
  std::array<std::uint32_t, kLongestName + 2> lengthStarts_{};
  std::vector<std::uint8_t> stepBytes_;  // kStepBytes a step of sixteen names
  HeldCodeCounts counts_;
  std::size_t extent_ = 0;
  bool endedAtListEnd_ = false;
  bool unheld_ = false;  // an entry too large for the places kept: the index covers no list
  std::int64_t damagedEntry_ = -1;
};

}  // namespace dse
