// The address-record browse of the library: z4adrget over the ZIP Codes of
// a finance number, z4adrgetByZip over one ZIP Code, and z4adrnxt for the
// next record of the caller's browse or street list. Each takes a lookup
// interface of the pool with the affinity slot its record carries.
#include <cstdint>
#include <optional>

#include "exports/browse_call.h"
#include "exports/browse_next.h"
#include "exports/record_walk.h"
#include "platform/export.h"
#include "tarnwick/tarnwick.h"

namespace {
namespace browse_export_parts {

int Guarded(ADDR_REC* rec, const BrowseCallForm& form, const BrowseWork& work) {
  if (rec == nullptr) return kBrowseNone;
  try {
    RecordSlot slot(reinterpret_cast<char*>(rec) + Z4_ADDR_REC_SLOT);
    return RunBrowseCall(form, slot.Get(), work);
  } catch (...) {
    return kBrowseNone;
  }
}

}  // namespace browse_export_parts
}  // namespace

extern "C" {

OSTREL_EXPORT int z4adrget(ADDR_REC* rec, char* key) {
  using namespace browse_export_parts;
  if (key == nullptr) return kBrowseNone;
  return Guarded(rec, BrowseCallForm{.name = "z4adrget"}, [rec, key](vqm::AddressLookupInterface& lookup) {
    return StartFinanceBrowse(*rec, key, lookup);
  });
}

OSTREL_EXPORT int z4adrgetByZip(ADDR_REC* rec, const char* zip) {
  using namespace browse_export_parts;
  std::int32_t value = 0;
  BrowseCallForm form{.name = "z4adrgetByZip"};
  form.admit = [zip, &value] {
    const std::optional<std::int32_t> parsed = BrowseZipOf(zip);
    if (!parsed) return kBrowseNone;
    value = *parsed;
    return kBrowseDelivered;
  };
  return Guarded(rec, form, [rec, &value](vqm::AddressLookupInterface& lookup) {
    return StartZipRecordBrowse(*rec, value, lookup);
  });
}

OSTREL_EXPORT int z4adrnxt(ADDR_REC* rec) {
  using namespace browse_export_parts;
  return Guarded(rec, BrowseCallForm{.name = "z4adrnxt"},
                 [rec](vqm::AddressLookupInterface& lookup) { return WalkNextRecord(*rec, lookup); });
}

}  // extern "C"
