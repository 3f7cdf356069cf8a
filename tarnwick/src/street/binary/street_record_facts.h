#pragma once
// What the street step reads of a matched record once the binary match is
// over: the facts that order records (grade, primary range key, flags, tie
// value), the record's identity (key, tie value, locator, ZIP Code) and the
// marks the comparison of entries' results reads. The summaries of the
// match processing and the step's results keep these instead of whole
// candidates.

#include <array>
#include <cstddef>
#include <cstdint>

class StreetRecordCandidate;

// The highest match level the street matching gives a record.
inline constexpr std::int32_t kTopMatchLevel = 18;

// The three numbers of a primary range under which records are ordered by
// flag 0.
struct RangeOrderKey {
  std::int32_t firstByte = 0;
  std::int32_t lowNibble2 = 0;
  std::int32_t lowNibble3 = 0;
  bool operator==(const RangeOrderKey&) const = default;
};

// +1 when a ranks above b, -1 below, 0 neither: the higher grade; then,
// with the same range key, flag 0 set; flag 4 clear; flags 5, 1 and 6 set
// (in that order); a tie value. A and B are StreetRecordCandidate or
// StreetRecordFacts, in any mix.
template <class A, class B>
int CompareRecordOrder(const A& a, const B& b) {
  const auto onlyOne = [](bool x, bool y) { return x == y ? 0 : (x ? 1 : -1); };
  if (a.grade != b.grade) return a.grade > b.grade ? 1 : -1;
  if (a.RangeKey() == b.RangeKey()) {
    if (int r = onlyOne(a.flags[0] != 0, b.flags[0] != 0)) return r;
  }
  if (int r = onlyOne(a.flags[4] != 0, b.flags[4] != 0)) return -r;
  for (const std::size_t f : {std::size_t{5}, std::size_t{1}, std::size_t{6}}) {
    if (int r = onlyOne(a.flags[f] != 0, b.flags[f] != 0)) return r;
  }
  return onlyOne(a.tieValue != 0, b.tieValue != 0);
}

// Match level 18 with the exact-level byte and the byte after it set.
template <class R>
bool IsExactWithLevelBytes(const R& r) {
  return r.grade == kTopMatchLevel && r.levelByte != 0 && r.levelByteNext != 0;
}

struct StreetRecordFacts {
  static constexpr int kFlags = 12;

  // The facts of a new candidate.
  StreetRecordFacts() = default;
  // The facts of a record (defined with the candidate).
  explicit StreetRecordFacts(const StreetRecordCandidate& record);

  RangeOrderKey RangeKey() const { return rangeKey; }
  bool IsAfter(const StreetRecordFacts& other) const { return CompareRecordOrder(*this, other) == 1; }
  // The same record: key, tie value, locator and ZIP Code agree.
  bool SameIdentity(const StreetRecordFacts& other) const;
  bool IsExactWithLevelBytes() const { return ::IsExactWithLevelBytes(*this); }

  std::int32_t grade = 0;
  std::int32_t recordKey = 0;
  std::int32_t tieValue = 0;
  std::int32_t locator = 0;
  std::int32_t zip = 0;
  RangeOrderKey rangeKey;
  std::array<std::uint8_t, kFlags> flags{};
  std::uint8_t settled = 0;
  std::uint8_t levelByte = 0;
  std::uint8_t levelByteNext = 0;
  std::array<std::int32_t, 3> typeWords{};
};
