// The city calls of the library: z4ctyget and z4ctynxt walk the city
// entries of a ZIP Code in the caller's city block, z4getzip answers a
// city-and-state line with the city's ZIP Code range. Each runs in the
// browse frame on a lookup interface of the pool.
#include "tarnwick/tarnwick.h"

#include "exports/browse_call.h"
#include "exports/city_records.h"
#include "exports/city_zip_range.h"
#include "platform/export.h"

namespace {
namespace city_export_parts {

constexpr int kFailed = 1;

// The call's answer; any exception is a call without a record.
template <typename Call>
int Guarded(const Call& call) {
  try {
    return call();
  } catch (...) {
    return kFailed;
  }
}

int CityGet(CITY_BLOCK& block, const char* key) {
  RecordSlot slot(block.slot);
  BrowseCallForm form;
  form.name = "z4ctyget";
  form.admit = [key] { return CityKeyAccepted(key) ? kBrowseDelivered : kBrowseNone; };
  return RunBrowseCall(form, slot.Get(), [&](vqm::AddressLookupInterface& lookup) {
    return StartCityList(block.rec, key, lookup, slot.Value());
  });
}

int CityNext(CITY_BLOCK& block) {
  RecordSlot slot(block.slot);
  BrowseCallForm form;
  form.name = "z4ctynxt";
  return RunBrowseCall(form, slot.Get(), [&](vqm::AddressLookupInterface& lookup) {
    return NextCityOfList(block.rec, lookup, slot.Value());
  });
}

int ZipRange(GET_ZIPCODE_STRUCT& block) {
  // The interface first, then the directory; no line without an interface.
  BrowseCallForm form;
  form.name = "z4getzip";
  form.directoryBeforeInterface = false;
  form.reportsMissingInterface = false;
  return RunBrowseCall(form, nullptr, [&](vqm::AddressLookupInterface& lookup) {
    return CityZipRangeInquiry(block, lookup);
  });
}

}  // namespace city_export_parts
}  // namespace

extern "C" {

OSTREL_EXPORT int z4ctyget(CITY_BLOCK* city, const char* key) {
  using namespace city_export_parts;
  return city == nullptr ? kFailed : Guarded([&] { return CityGet(*city, key); });
}

OSTREL_EXPORT int z4ctynxt(CITY_BLOCK* city) {
  using namespace city_export_parts;
  return city == nullptr ? kFailed : Guarded([&] { return CityNext(*city); });
}

OSTREL_EXPORT int z4getzip(GET_ZIPCODE_STRUCT* block) {
  using namespace city_export_parts;
  return block == nullptr ? kFailed : Guarded([&] { return ZipRange(*block); });
}

}  // extern "C"
