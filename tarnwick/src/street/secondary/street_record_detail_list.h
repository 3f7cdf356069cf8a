#pragma once
// The street-record details of one lookup pass, in the order the walks
// found them, with the clean-ups the secondary walk applies at its end:
// dropping entries that carry nothing, merging repeated entries and
// picking the single entry with a unit match.

#include <cstdint>
#include <list>

#include "street/assignment/street_record_detail.h"

class StreetRecordDetailList {
 public:
  void Append(const StreetRecordDetail& detail) { entries_.push_back(detail); }
  void Clear();
  std::int32_t Size() const { return static_cast<std::int32_t>(entries_.size()); }
  const std::list<StreetRecordDetail>& Entries() const { return entries_; }
  std::list<StreetRecordDetail>& Entries() { return entries_; }

  // Removes every entry with neither range runs nor units; true when none
  // was removed.
  bool RemoveEmptyEntries();
  // Merges entries of equal add-on, remainder score, designator, status
  // and preference; true when an entry was found dominated. Once one was,
  // every later entry the walk reaches is removed too.
  bool RemoveDuplicates();
  // The index of the only entry with units; -1 when several have units; -2
  // when none has, the list is empty or the remainder texts differ in
  // length.
  std::int32_t PickSingleUnitEntry() const;

 private:
  std::list<StreetRecordDetail> entries_;
  std::list<StreetRecordDetail>::iterator cursor_ = entries_.end();
};
