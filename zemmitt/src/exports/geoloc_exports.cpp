// z4GEOLOCInfo and z4GEOLOCQuery: the geolocator module's information and
// the geographic entries of a finished inquiry. They hold the library's lock,
// as the other sub-engine exports do; no exception leaves the library.
#include <mutex>

#include "addons/geoloc/geoloc_binding.h"
#include "lookup/engine_state.h"
#include "platform/export.h"
#include "zemmitt/zemmitt.h"

extern "C" {

OSTREL_EXPORT int z4GEOLOCInfo(GEOLOC_INFO* info) {
  try {
    const std::lock_guard<std::mutex> hold(zemmitt::engine_api_lock());
    return zemmitt::geoloc_info(info);
  } catch (...) {
    return 0;
  }
}

OSTREL_EXPORT int z4GEOLOCQuery(ZIP4_PARM* parm, GEOLOC_RESULT* result) {
  try {
    const std::lock_guard<std::mutex> hold(zemmitt::engine_api_lock());
    return zemmitt::geoloc_query(parm, result);
  } catch (...) {
    return 0;
  }
}

OSTREL_EXPORT int z4GEOLOCInfoSTD(GEOLOC_INFO* info) { return z4GEOLOCInfo(info); }

OSTREL_EXPORT int z4GEOLOCQuerySTD(ZIP4_PARM* parm, GEOLOC_RESULT* result) { return z4GEOLOCQuery(parm, result); }

}  // extern "C"
