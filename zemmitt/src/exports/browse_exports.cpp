// The browse and lookup exports: the address and city browses, the
// delivery point code and city lookups, the data date and the header
// dates, each with its STD twin. Each holds the
// library's lock; no exception leaves the library.
#include <mutex>

#include "exports/browse_frame.h"
#include "exports/city_browse.h"
#include "exports/lookup_frame.h"
#include "lookup/engine_state.h"
#include "lookup/last_line_inquiry.h"
#include "platform/export.h"
#include "z4/z4.h"

namespace {

// The null tests below give this answer before the library's lock is taken. A call with a null
// block therefore answers 1 even when the engine is closed, where the step behind it would answer
// 2.
constexpr int kNoRecord = 1;

// Shared body of the three date exports. They return nothing, so the 0 from the lambda merely
// gives run_export_locked a result of the same type as its first argument, and it is dropped here.
// A date that cannot be given shows as an empty out.
void HeaderDateLocked(zemmitt::HeaderDate which, char* out, int length) noexcept {
  zemmitt::run_export_locked(1, [=] {
    zemmitt::header_date_text(which, out, length);
    return 0;
  });
}

}  // namespace

// The browses answer 1 (no record) for a null block or key: they neither
// start nor move, and write nothing.
extern "C" OSTREL_EXPORT int z4adrget(ADDR_REC* rec, const char* key) {
  if (rec == nullptr || key == nullptr) return kNoRecord;
  return zemmitt::run_export_locked(1, [=] { return zemmitt::address_browse_step('G', rec, key); });
}

// The walk goes on from the position kept in browse_frame.cpp, not from what rec holds. rec is
// written and not read, so a host may pass a different block on each call. The key is null because
// the step reads it for 'G' alone.
extern "C" OSTREL_EXPORT int z4adrnxt(ADDR_REC* rec) {
  if (rec == nullptr) return kNoRecord;
  return zemmitt::run_export_locked(1, [=] { return zemmitt::address_browse_step('N', rec, nullptr); });
}

extern "C" OSTREL_EXPORT int z4adrprv(ADDR_REC* rec) {
  if (rec == nullptr) return kNoRecord;
  return zemmitt::run_export_locked(1, [=] { return zemmitt::address_browse_step('P', rec, nullptr); });
}

// city_browse_step takes the ZIP Code before the block, the reverse of this export and of the
// address step.
extern "C" OSTREL_EXPORT int z4ctyget(CITY_REC* rec, const char* zip) {
  if (rec == nullptr || zip == nullptr) return kNoRecord;
  return zemmitt::run_export_locked(1, [=] { return zemmitt::city_browse_step('G', zip, rec); });
}

// Once this has answered 1 the browse has ended, and further calls answer 1 until z4ctyget starts
// a new one.
extern "C" OSTREL_EXPORT int z4ctynxt(CITY_REC* rec) {
  if (rec == nullptr) return kNoRecord;
  return zemmitt::run_export_locked(1, [=] { return zemmitt::city_browse_step('N', nullptr, rec); });
}

extern "C" OSTREL_EXPORT int z4xrfinq11(ZIP4_PARM* parm) {
  return zemmitt::run_export_locked(1, [=] { return zemmitt::frame_dpc_inquiry(parm); });
}

extern "C" OSTREL_EXPORT int z4getzip(GET_ZIPCODE_STRUCT* block) {
  return zemmitt::run_export_locked(1, [=] { return zemmitt::frame_city_zip_range(block); });
}

extern "C" OSTREL_EXPORT int z4lline(ZIP4_PARM* parm, char* out) {
  return zemmitt::run_export_locked(1, [=] { return zemmitt::last_line_inquiry(parm, out); });
}

// out needs room for 9 bytes, the eight digits and their NUL. A null out is allowed and still
// tells by 0 or 2 whether the engine is open.
extern "C" OSTREL_EXPORT int z4date(char* out) {
  return zemmitt::run_export_locked(1, [=] { return zemmitt::frame_data_date(out); });
}

// Differs from the two exports below in that 180 days are added to the header's date. A length of
// 11 holds the full "MM/DD/YYYY"; a shorter one cuts the text.
extern "C" OSTREL_EXPORT void getFiveDigitCodedDate(char* out, int length) {
  HeaderDateLocked(zemmitt::HeaderDate::kFiveDigitCoded, out, length);
}

extern "C" OSTREL_EXPORT void getLastMailDate(char* out, int length) {
  HeaderDateLocked(zemmitt::HeaderDate::kLastMail, out, length);
}

extern "C" OSTREL_EXPORT void getProductDate(char* out, int length) {
  HeaderDateLocked(zemmitt::HeaderDate::kProduct, out, length);
}

// The twins take no lock and test nothing themselves. The plain export does both, and locking here
// as well would take the same lock twice in one thread.
extern "C" OSTREL_EXPORT int z4adrgetSTD(ADDR_REC* rec, const char* key) { return z4adrget(rec, key); }
extern "C" OSTREL_EXPORT int z4adrnxtSTD(ADDR_REC* rec) { return z4adrnxt(rec); }
extern "C" OSTREL_EXPORT int z4adrprvSTD(ADDR_REC* rec) { return z4adrprv(rec); }
extern "C" OSTREL_EXPORT int z4ctygetSTD(CITY_REC* rec, const char* zip) { return z4ctyget(rec, zip); }
extern "C" OSTREL_EXPORT int z4ctynxtSTD(CITY_REC* rec) { return z4ctynxt(rec); }
extern "C" OSTREL_EXPORT int z4xrfinq11STD(ZIP4_PARM* parm) { return z4xrfinq11(parm); }
extern "C" OSTREL_EXPORT int z4getzipSTD(GET_ZIPCODE_STRUCT* block) { return z4getzip(block); }
extern "C" OSTREL_EXPORT int z4llineSTD(ZIP4_PARM* parm, char* out) { return z4lline(parm, out); }
extern "C" OSTREL_EXPORT int z4dateSTD(char* out) { return z4date(out); }
extern "C" OSTREL_EXPORT void getFiveDigitCodedDateSTD(char* out, int length) {
  getFiveDigitCodedDate(out, length);
}
extern "C" OSTREL_EXPORT void getLastMailDateSTD(char* out, int length) { getLastMailDate(out, length); }
extern "C" OSTREL_EXPORT void getProductDateSTD(char* out, int length) { getProductDate(out, length); }
