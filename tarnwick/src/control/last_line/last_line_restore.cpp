// A repeated pass over the same input takes the last line the first pass
// decided: the result's city and state are set again from the AFBUF's
// last-line city.
#include "control/last_line/last_line_stage.h"
#include "database/access/packed_code.h"
#include "lookup/afbuf.h"
#include "lookup/bfbuf.h"
#include "lookup/lookup_result.h"

void LastLineStage::RestoreCityFromLocators() {
  LookupResult* result = CurrentResult();
  if (result == nullptr) return;
  const RecordLocator& city = Afbuf().city;
  if (city.CityEntry() >= 0 && city.StateIndex() >= 0) {
    result->SetCityFromRecord(city.CityEntry(), city.StateIndex(), true);
    Bfbuf().match.city_first = city.CityEntry();
    Bfbuf().match.city_second = city.StateIndex();
  }
  if (city.StateIndex() >= 0) result->SetNameFromCodeIndex(city.StateIndex());
}
