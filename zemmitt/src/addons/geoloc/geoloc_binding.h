#pragma once
// The binding of the outside geolocator module (libgeoloc.so beside the
// library), reached through its four named functions: bound and opened by
// z4open, shut down and unloaded by every z4close. A null binding is the
// process-wide default binding, which every caller in the library uses.

#include <cstdint>

#include "zemmitt/zemmitt.h"

namespace zemmitt {

inline constexpr const char* kGeolocModuleName = "libgeoloc.so";

using GeolocOpenFunction = int (*)(const char* folder, std::int32_t* out);
using GeolocCodesFunction = int (*)(char* info);
using GeolocLookupFunction = int (*)(const char* request, char* result);
using GeolocCloseFunction = int (*)();

struct GEOLOC_BINDING {
  GeolocOpenFunction open;  // each null when the module lacks it
  GeolocCodesFunction codes;
  GeolocLookupFunction lookup;
  GeolocCloseFunction close;
  void* module;
  std::int32_t error;   // SUBENGINE_MISSING_MODULE when the module could not be loaded
  std::uint32_t flags;  // kBindingAttempted
};

// Loads the module from LIBPATH once until unloaded; 1 when it is loaded.
int geoloc_bind(GEOLOC_BINDING* b);
// The module's functions when bound, else 0.
int geoloc_open(GEOLOC_BINDING* b, const char* folder, std::int32_t* out);
int geoloc_get_codes(GEOLOC_BINDING* b, GEOLOC_INFO* info);
int geoloc_lookup(GEOLOC_BINDING* b, const GEOLOC_REQUEST* request, GEOLOC_RESULT* result);
int geoloc_close(GEOLOC_BINDING* b);
void geoloc_unload(GEOLOC_BINDING* b);

// The geolocator step of z4open: 0 when GEOLOCFLAG is off or the module
// opened its data (or has no geoopen), 1 when the module is missing, else
// the module's answer.
int geoloc_open_step(GEOLOC_BINDING* b);
// The first step of z4close: geoclose when bound, then the unload.
void geoloc_shutdown(GEOLOC_BINDING* b);

// The request of an inquiry's result block.
void geoloc_fill_request(const ZIP4_PARM& parm, GEOLOC_REQUEST& request);
// z4GEOLOCQuery and z4GEOLOCInfo over the default binding; 0 always.
int geoloc_query(ZIP4_PARM* parm, GEOLOC_RESULT* out);
int geoloc_info(GEOLOC_INFO* info);

}  // namespace zemmitt
