// z4ABSQuery: the abbreviated delivery line of a finished inquiry. It holds
// the library's lock, since the engine and its last result are shared; no
// exception leaves the library.
#include <mutex>

#include "addons/abs/abs_query.h"
#include "lookup/engine_state.h"
#include "platform/export.h"
#include "zemmitt/zemmitt.h"

extern "C" {

OSTREL_EXPORT int z4ABSQuery(ZIP4_PARM* parm, ABS_REC* result) {
  try {
    const std::lock_guard<std::mutex> hold(zemmitt::engine_api_lock());
    return zemmitt::abs_query(parm, result);
  } catch (...) {
    return 0;
  }
}

OSTREL_EXPORT int z4ABSQuerySTD(ZIP4_PARM* parm, ABS_REC* result) { return z4ABSQuery(parm, result); }

}  // extern "C"
