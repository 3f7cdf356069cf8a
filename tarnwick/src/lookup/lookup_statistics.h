#pragma once
// The two process-wide statistics subjects that count every finished
// lookup: how far it was coded, and the record type of its answer. Counters
// only grow, by atomic increments, so lookups on many threads report at
// once; each count ends by notifying the observers.

#include <atomic>
#include <cstdint>

#include "support/subject.h"

namespace vqm {

class TotalSortStatistics : public SUBJECT {
 public:
  TotalSortStatistics();
  ~TotalSortStatistics() override = default;

  // Counts one lookup by its ZIP, add-on and delivery point; a lookup
  // without a ZIP counts as not coded when countUncoded is set.
  void Count(std::int32_t zip, std::int32_t addOn, std::int32_t deliveryPoint, bool countUncoded);

  std::atomic<std::int32_t> lookups{0};
  std::atomic<std::int32_t> zipCoded{0};
  std::atomic<std::int32_t> zipOnly{0};
  std::atomic<std::int32_t> zip4NoDeliveryPoint{0};
  std::atomic<std::int32_t> zip4WithDeliveryPoint{0};
  std::atomic<std::int32_t> notCoded{0};
};

class DetailedLookupStatistics : public SUBJECT {
 public:
  DetailedLookupStatistics();
  ~DetailedLookupStatistics() override = default;

  // Counts one coded lookup by its two indicators and record type (low six
  // bits). Answers 1 when the report was counted beyond lookups and
  // notified; 0 for a lookup without add-on or of a record type without a
  // counter, which are not notified.
  int Count(bool indicatorA, bool hasAddOn, bool indicatorB, std::int32_t recordType);

  std::atomic<std::int32_t> lookups{0};
  std::atomic<std::int32_t> flaggedA{0};
  std::atomic<std::int32_t> typeP{0};
  std::atomic<std::int32_t> typeR20{0};
  std::atomic<std::int32_t> typeR36{0};
  std::atomic<std::int32_t> typeF37{0};
  std::atomic<std::int32_t> typeG35{0};
  std::atomic<std::int32_t> typeS17{0};
  std::atomic<std::int32_t> typeH32{0};
  std::atomic<std::int32_t> typeH49{0};
  std::atomic<std::int32_t> typeF57{0};
  std::atomic<std::int32_t> flaggedB{0};

 private:
  std::atomic<std::int32_t>* CounterOf(std::int32_t recordType);
};

// The library's two subjects.
TotalSortStatistics& TotalSortStatisticsSubject();
DetailedLookupStatistics& DetailedLookupStatisticsSubject();

}  // namespace vqm
