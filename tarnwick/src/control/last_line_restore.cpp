// A repeated pass over the same input takes the last line the first pass
// decided: the result's city and state are set again from the AFBUF's
// last-line city.
#include "database/access/packed_code.h"
#include "lookup/afbuf.h"
#include "lookup/bfbuf.h"
#include "lookup/lookup_result.h"
#include "lookup/zip5.h"

void ZIP5::RestoreCityFromLocators() {
  LookupResult* result = currentResult;
  if (result == nullptr) return;
  const RecordLocator& city = afbuf_->city;
  if (city.CityEntry() >= 0 && city.StateIndex() >= 0) {
    result->SetCityFromRecord(city.CityEntry(), city.StateIndex(), true);
    bfbuf_->match.city_first = city.CityEntry();
    bfbuf_->match.city_second = city.StateIndex();
  }
  if (city.StateIndex() >= 0) result->SetNameFromCodeIndex(city.StateIndex());
}
