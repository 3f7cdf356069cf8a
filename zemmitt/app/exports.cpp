// The z4 exports of this part of the library. Every export has a twin whose
// name ends in "STD" and which only calls it.
#include <cstring>

#include "app/errors.h"
#include "platform/export.h"
#include "z4/z4.h"

extern "C" OSTREL_EXPORT int z4geterror(Z4_ERROR* err) {
  const Z4_ERROR& record = zemmitt::last_error_record();
  if (err != nullptr) std::memcpy(err, &record, sizeof record);
  return record.iErrorCode;
}

extern "C" OSTREL_EXPORT int z4geterrorSTD(Z4_ERROR* err) { return z4geterror(err); }
