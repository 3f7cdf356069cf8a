/*
 * Turns the outcome of a finished lookup into counter increments on two shared subjects, one
 * grading how far the address was coded, the other sorting coded answers by indicator and record
 * type. A count raises the lookup total first, then at most one category counter, then notifies,
 * so observers called from it find its own increments already made. The subjects are function
 * statics, built on first use.
 */
#include "lookup/lookup_statistics.h"

namespace vqm {

namespace {

// Relaxed order keeps each increment whole but orders nothing between counters, so a reader on
// another thread may briefly see a total without its category.
void IncreaseCounter(std::atomic<std::int32_t>& counter) { counter.fetch_add(1, std::memory_order_relaxed); }

}  // namespace

TotalSortStatistics::TotalSortStatistics() { Notify(); }

void TotalSortStatistics::Count(std::int32_t zip, std::int32_t addOn, std::int32_t deliveryPoint,
                                bool countUncoded) {
  IncreaseCounter(lookups);
  if (zip == 0) {
    if (countUncoded) IncreaseCounter(notCoded);
    Notify();
    return;
  }
  IncreaseCounter(zipCoded);
  // Zero means no add-on, but zero is a valid delivery point: only a negative one counts as
  // missing.
  if (addOn == 0) {
    IncreaseCounter(zipOnly);
  } else if (deliveryPoint < 0) {
    IncreaseCounter(zip4NoDeliveryPoint);
  } else {
    IncreaseCounter(zip4WithDeliveryPoint);
  }
  Notify();
}

DetailedLookupStatistics::DetailedLookupStatistics() { Notify(); }

std::atomic<std::int32_t>* DetailedLookupStatistics::CounterOf(std::int32_t recordType) {
  switch (recordType) {
    case 48:
      return &typeP;
    case 20:
      return &typeR20;
    case 36:
      return &typeR36;
    case 37:
      return &typeF37;
    case 35:
      return &typeG35;
    case 17:
      return &typeS17;
    case 32:
    case 33:
    case 34:
      return &typeH32;
    case 49:
    case 50:
      return &typeH49;
    case 57:
    case 58:
      return &typeF57;
    default:
      return nullptr;
  }
}

int DetailedLookupStatistics::Count(bool indicatorA, bool hasAddOn, bool indicatorB, std::int32_t recordType) {
  IncreaseCounter(lookups);
  std::atomic<std::int32_t>* counter = nullptr;
  // The first indicator wins even without an add-on; the second and the record type matter only
  // with one.
  if (indicatorA) {
    counter = &flaggedA;
  } else if (!hasAddOn) {
    return 0;
  } else if (indicatorB) {
    counter = &flaggedB;
  } else {
    counter = CounterOf(recordType);
  }
  if (counter == nullptr) return 0;
  IncreaseCounter(*counter);
  Notify();
  return 1;
}

TotalSortStatistics& TotalSortStatisticsSubject() {
  static TotalSortStatistics subject;
  return subject;
}

DetailedLookupStatistics& DetailedLookupStatisticsSubject() {
  static DetailedLookupStatistics subject;
  return subject;
}

}  // namespace vqm
