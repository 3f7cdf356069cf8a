// The county code and congressional district of a finished lookup (only
// under option kProfileNineRules): from the location codes of the street for a
// non-deliverable address, else from the ZIP+4's range tables.
#include <cstdint>
#include <cstring>
#include <string>

#include "database/open/ams_database.h"
#include "lookup/lookup_options.h"
#include "lookup/lookup_result.h"
#include "result/record/result_finishing_stage.h"
#include "support/fixed_text.h"

namespace {

constexpr std::int32_t kNonDeliverableTermcode = 53;

// The street name the location codes are asked with: the result's street
// name, or its code text when it is empty.
std::string LocationStreetName(const LookupResult& r) {
  const std::string name(FixedText(r.streetName));
  return name.empty() ? r.CodeText() : name;
}

// The result's state number, or the place of its state abbreviation in
// the directory's list of states (the number of states when it is not
// there).
std::int32_t CountyStateIndex(const LookupResult& r) {
  if (r.stateIndex != -1) return r.stateIndex;
  const std::string_view wanted = FixedText(r.stateName);
  const std::int32_t states = DirectoryImageAccessors::GetStateCount();
  for (std::int32_t n = 0; n < states; ++n) {
    char code[8] = {};
    if (!AmsDatabase::GetStateAbbreviation(n, code, sizeof code - 1)) continue;
    if (!wanted.empty() && wanted == std::string_view(code)) return n;
  }
  return states;
}

bool CountyDistrictWanted(const LookupResult* r) {
  return r != nullptr && lookupOptions.Get(Option::kProfileNineRules) != 0;
}

}  // namespace

void ResultFinishingStage::AssignCountyCode() {
  if (!CountyDistrictWanted(CurrentResult())) return;
  LookupResult& r = *CurrentResult();
  const std::int32_t zip = r.assignedCodes.zip;
  const std::string primary(FixedText(r.primaryNumber));
  if (r.terminationCode == kNonDeliverableTermcode) {
    r.countyCode = AmsDatabase::GetAddressCountyCode(zip, r.preDirectionalCode, LocationStreetName(r),
                                                     r.postDirectionalCode, r.CodeText(), primary);
    return;
  }
  if (r.assignedCodes.zip4 <= 0) return;
  const std::int32_t state = CountyStateIndex(r);
  r.countyCode = r.zipDefaultFlag != 0 ? AmsDatabase::GetCityStateCountyCode(zip, state)
                                       : AmsDatabase::GetCountyCode(zip, r.assignedCodes.zip4, state, primary);
}

void ResultFinishingStage::AssignCongressionalDistrict() {
  if (!CountyDistrictWanted(CurrentResult())) return;
  LookupResult& r = *CurrentResult();
  const std::int32_t zip = r.assignedCodes.zip;
  const std::string primary(FixedText(r.primaryNumber));
  if (r.terminationCode == kNonDeliverableTermcode) {
    r.congressionalDistrict = static_cast<std::int16_t>(AmsDatabase::GetAddressCongressionalDistrict(
        zip, r.preDirectionalCode, LocationStreetName(r), r.postDirectionalCode, r.CodeText(), primary));
    return;
  }
  if (r.assignedCodes.zip4 <= 0) return;
  r.congressionalDistrict = AmsDatabase::GetCongressionalDistrict(zip, r.assignedCodes.zip4, primary);
}
