/*
 * Cleans up a list of street-record details in place and then picks from what is left. The two
 * removals shrink the list, while the pick only reads it. The member cursor walks the list during
 * the merge alone, and the functions that erase entries leave it at the end, so it does not stay
 * on an erased node.
 */
#include "street/secondary/street_record_detail_list.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <tuple>

namespace {

auto DetailDuplicateKey(const StreetRecordDetail& d) {
  return std::tie(d.addOn, d.remainderScore, d.designatorCode, d.matchStatus, d.readingPreferred);
}

}  // namespace

void StreetRecordDetailList::Clear() {
  entries_.clear();
  cursor_ = entries_.end();
}

bool StreetRecordDetailList::RemoveEmptyEntries() {
  const std::size_t before = entries_.size();
  entries_.remove_if([](const StreetRecordDetail& d) { return d.rangeRunCount == 0 && d.unitCount == 0; });
  cursor_ = entries_.end();
  return entries_.size() == before;
}

bool StreetRecordDetailList::RemoveDuplicates() {
  bool dominated = false;
  cursor_ = entries_.begin();
  while (cursor_ != entries_.end()) {
    StreetRecordDetail& x = *cursor_;
    for (auto y = std::next(cursor_); y != entries_.end();) {
      if (DetailDuplicateKey(x) != DetailDuplicateKey(*y)) {
        ++y;
        continue;
      }
      // The earlier entry wins over one with equal counts or one without units. With units 1 and
      // range runs 2 in x and units 0 in y, y is erased and x goes on with range runs 0.
      if ((x.unitCount == y->unitCount && x.rangeRunCount == y->rangeRunCount) || y->unitCount == 0) {
        y = entries_.erase(y);
        if (x.unitCount != 0 && x.rangeRunCount != 0) x.rangeRunCount = 0;
        continue;
      }
      if (x.unitCount == 0 || x.unitCount == y->unitCount) dominated = true;
      y->rangeRunCount = 0;
      ++y;
    }
    if (!dominated) {
      ++cursor_;
      continue;
    }
    entries_.erase(cursor_);
    if (entries_.size() <= 1) break;
    cursor_ = std::next(entries_.begin());
  }
  cursor_ = entries_.end();
  return dominated;
}

std::int32_t StreetRecordDetailList::PickSingleUnitEntry() const {
  if (entries_.empty()) return -2;
  std::size_t reference = 0;
  bool mixed = false;
  std::int32_t withUnits = 0;
  std::int32_t last = -1;
  std::int32_t index = 0;
  for (const StreetRecordDetail& d : entries_) {
    const std::size_t length = d.remainderText.size();
    // Zero means that no reference is set yet, so leading empty remainders are passed over:
    // lengths 0, 3, 3 agree.
    if (reference == 0) {
      reference = length;
    } else if (length != reference) {
      mixed = true;
    }
    if (d.unitCount != 0) {
      ++withUnits;
      last = index;
    }
    ++index;
  }
  if (mixed) return -2;
  if (withUnits > 1) return -1;
  return withUnits == 1 ? last : -2;
}
