// The z4 exports of the library's frame. Every export has a twin whose name
// ends in "STD" and which only calls it. Each export holds the library's
// lock while it runs, so calls from several threads wait for one another;
// z4abort alone sets its flag at once, to stop an inquiry that another
// thread is running.
#include <cstring>
#include <mutex>

#include "exports/engine_frame.h"
#include "exports/inquiry_frame.h"
#include "exports/service_entry.h"
#include "lookup/engine_state.h"
#include "platform/export.h"
#include "support/errors.h"
#include "z4/z4.h"

// The answer is the recorded error number, not a success flag. A null err is allowed and gives the
// number alone. The record is shared, so it is copied while the lock is held.
extern "C" OSTREL_EXPORT int z4geterror(Z4_ERROR* err) {
  return zemmitt::run_export_locked(1, [err] {
    const Z4_ERROR& record = zemmitt::last_error_record();
    if (err != nullptr) std::memcpy(err, &record, sizeof record);
    return record.iErrorCode;
  });
}

// Opens do not nest: a second call answers -1 and leaves the count at 1. An open that fails part
// way leaves its attempt marked, so z4close can still release what was opened.
extern "C" OSTREL_EXPORT int z4open() {
  return zemmitt::run_export_locked(1, [] { return zemmitt::frame_open(); });
}

// The test for an open engine comes before the null test, so a null block answers -1 when open and
// 1 when closed. The block's status is written before the open runs and says nothing about its
// outcome.
extern "C" OSTREL_EXPORT int z4opencfg(Z4OPEN_PARM* parm) {
  return zemmitt::run_export_locked(1, [parm] { return zemmitt::frame_opencfg(parm); });
}

extern "C" OSTREL_EXPORT int z4close() {
  return zemmitt::run_export_locked(1, [] { return zemmitt::frame_close(); });
}

// Sets the open count to 1 so that a single close brings it to 0, and ignores that close's answer.
// After a failed open the count is 0 and this does nothing; z4close is the call to use then.
extern "C" OSTREL_EXPORT int z4remove() {
  return zemmitt::run_export_locked(1, [] { return zemmitt::frame_remove(); });
}

// Must stay outside run_export_locked: under the lock it would wait for the very inquiry it is
// meant to stop.
extern "C" OSTREL_EXPORT int z4abort() {
  zemmitt::engine_request_abort();
  return 0;
}

// out needs room for 10 bytes, the NUL included; a null out answers 1.
extern "C" OSTREL_EXPORT int z4ver(char* out) {
  return zemmitt::run_export_locked(1, [out] { return zemmitt::frame_version(out); });
}

extern "C" OSTREL_EXPORT int z4getenv(Z4_ENV* env) {
  return zemmitt::run_export_locked(1, [env] { return zemmitt::frame_environment(env); });
}

extern "C" OSTREL_EXPORT int z4adrinq(ZIP4_PARM* parm) {
  return zemmitt::run_export_locked(1, [parm] { return zemmitt::frame_address_inquiry(parm); });
}

extern "C" OSTREL_EXPORT int z4xrfinq(ZIP4_PARM* parm) {
  return zemmitt::run_export_locked(1, [parm] { return zemmitt::frame_xref_inquiry(parm); });
}

extern "C" OSTREL_EXPORT int z4scroll(ZIP4_PARM* parm) {
  return zemmitt::run_export_locked(1, [parm] { return zemmitt::frame_scroll(parm); });
}

extern "C" OSTREL_EXPORT int z4adrstd(ZIP4_PARM* parm, int index) {
  return zemmitt::run_export_locked(1, [parm, index] { return zemmitt::frame_standardize_entry(parm, index); });
}

extern "C" OSTREL_EXPORT int z4adrkey(ZIP4_PARM* parm) {
  return zemmitt::run_export_locked(1, [parm] { return zemmitt::frame_address_key(parm); });
}

// The pointers are passed on untyped, and service decides how they are read. The lock is already
// held here, so a service must call the frame functions and not the z4 exports, which would take
// it again.
extern "C" OSTREL_EXPORT int z4scall(int service, void* p1, void* p2, void* p3, void* p4, void* p5) {
  return zemmitt::run_export_locked(1, [=] { return zemmitt::run_service(service, p1, p2, p3, p4, p5); });
}

extern "C" OSTREL_EXPORT int z4geterrorSTD(Z4_ERROR* err) { return z4geterror(err); }
extern "C" OSTREL_EXPORT int z4openSTD() { return z4open(); }
extern "C" OSTREL_EXPORT int z4opencfgSTD(Z4OPEN_PARM* parm) { return z4opencfg(parm); }
extern "C" OSTREL_EXPORT int z4closeSTD() { return z4close(); }
extern "C" OSTREL_EXPORT int z4removeSTD() { return z4remove(); }
// Like z4abort, this runs without the lock, so it too can reach an inquiry in progress.
extern "C" OSTREL_EXPORT int z4abortSTD() { return z4abort(); }
extern "C" OSTREL_EXPORT int z4verSTD(char* out) { return z4ver(out); }
extern "C" OSTREL_EXPORT int z4getenvSTD(Z4_ENV* env) { return z4getenv(env); }
extern "C" OSTREL_EXPORT int z4adrinqSTD(ZIP4_PARM* parm) { return z4adrinq(parm); }
extern "C" OSTREL_EXPORT int z4xrfinqSTD(ZIP4_PARM* parm) { return z4xrfinq(parm); }
extern "C" OSTREL_EXPORT int z4scrollSTD(ZIP4_PARM* parm) { return z4scroll(parm); }
extern "C" OSTREL_EXPORT int z4adrstdSTD(ZIP4_PARM* parm, int index) { return z4adrstd(parm, index); }
extern "C" OSTREL_EXPORT int z4adrkeySTD(ZIP4_PARM* parm) { return z4adrkey(parm); }
extern "C" OSTREL_EXPORT int z4scallSTD(int service, void* p1, void* p2, void* p3, void* p4, void* p5) {
  return z4scall(service, p1, p2, p3, p4, p5);
}
