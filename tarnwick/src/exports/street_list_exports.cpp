// The street lists of the library: z4streetNamesByCityZip lists the street
// names of a ZIP Code or a city, z4streetRangesByStreetName the address
// records of one of them; z4adrnxt delivers the further items of either.
#include "tarnwick/tarnwick.h"

#include "exports/browse_call.h"
#include "exports/street_lists.h"
#include "platform/export.h"

namespace {
namespace street_list_export_parts {

int NamesOf(ADDR_REC& rec, CITY_BLOCK& city) {
  RecordSlot slot(city.slot);
  std::int32_t* taken = slot.Get();
  return RunBrowseCall(BrowseCallForm{.name = "z4streetNamesByCityZip"}, taken,
                       [&rec, &city, taken](vqm::AddressLookupInterface& lookup) {
                         return ListStreetNames(rec, city, *taken, lookup);
                       });
}

int RangesOf(ADDR_REC& rec) {
  RecordSlot slot(reinterpret_cast<char*>(&rec) + Z4_ADDR_REC_SLOT);
  BrowseCallForm form{.name = "z4streetRangesByStreetName"};
  form.reportsMissingDirectory = false;
  return RunBrowseCall(form, slot.Get(),
                       [&rec](vqm::AddressLookupInterface& lookup) { return ListStreetRanges(rec, lookup); });
}

}  // namespace street_list_export_parts
}  // namespace

extern "C" {

OSTREL_EXPORT int z4streetNamesByCityZip(ADDR_REC* rec, CITY_BLOCK* city) {
  using namespace street_list_export_parts;
  if (rec == nullptr || city == nullptr) return kBrowseNone;
  try {
    return NamesOf(*rec, *city);
  } catch (...) {
    return kBrowseNone;
  }
}

OSTREL_EXPORT int z4streetRangesByStreetName(ADDR_REC* rec) {
  using namespace street_list_export_parts;
  if (rec == nullptr) return kBrowseNone;
  try {
    return RangesOf(*rec);
  } catch (...) {
    return kBrowseNone;
  }
}

}  // extern "C"
