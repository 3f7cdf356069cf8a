// The z4Dpv exports: one DPV query described by a caller's record, its codes,
// footnotes and values, and the engine's settings, dates and errors. Each
// holds the library's lock; no exception leaves the library.
#include <cstring>
#include <mutex>

#include "addons/dpv/dpv_binding.h"
#include "addons/dpv/dpv_engine.h"
#include "addons/dpv/dpv_multiple_response.h"
#include "exports/inquiry_transfer.h"
#include "lookup/engine_state.h"
#include "platform/export.h"
#include "zemmitt/zemmitt.h"

namespace {

// An int rather than a char, so that the lambdas and conditional expressions below have the result
// type int.
constexpr int kDpvBlank = ' ';

// The exports that may run before z4open mark an open attempt, so that
// z4close releases the engine they create.
void DpvMarkAttempt() { zemmitt::engine_state().open_attempted = 1; }

// The arguments and the answer are pointer-sized integers, since some operations answer a number
// and others the address of a text. The attempt is marked before the call, so the mark stands
// whatever the call answers.
std::intptr_t DpvEngineCall(std::int32_t op, std::intptr_t a1, std::intptr_t a2 = 0) {
  DpvMarkAttempt();
  return zemmitt::call_dpv_interface(nullptr, op, a1, a2);
}

// For the operations that answer a text; a null answer becomes "", so the exports built on this
// can hand it straight to a host.
const char* DpvEngineText(std::int32_t op, std::intptr_t a1) {
  const char* text = reinterpret_cast<const char*>(DpvEngineCall(op, a1));
  return text != nullptr ? text : "";
}

}  // namespace

// A closed engine or a null record gives a blank, and nothing is written to the record.
extern "C" OSTREL_EXPORT int z4Dpv(DPV_QUERY_REC* query) {
  return zemmitt::run_export_locked(kDpvBlank, [query] {
    if (query == nullptr || !zemmitt::engine_is_open()) return kDpvBlank;
    return zemmitt::dpv_describe_query(nullptr, query);
  });
}

extern "C" OSTREL_EXPORT int z4DpvGetCode(int table) {
  return zemmitt::run_export_locked(kDpvBlank, [table] {
    // Valid tables run from 0 to kDpvTableCount - 1; other numbers answer blank without reaching
    // the engine.
    if (!zemmitt::engine_is_open() || table < 0 || table >= zemmitt::kDpvTableCount) return kDpvBlank;
    return zemmitt::dpv_get_code(nullptr, table);
  });
}

extern "C" OSTREL_EXPORT int z4DpvIsConfirmed(int table) {
  return zemmitt::run_export_locked(
      0, [table] { return zemmitt::engine_is_open() && zemmitt::dpv_is_confirmed(nullptr, table) ? 1 : 0; });
}

// Answers null, not "", when the engine is closed. The template argument and the lambda's return
// type are spelled out because a bare nullptr would otherwise give the type std::nullptr_t.
extern "C" OSTREL_EXPORT const char* z4DpvGetFootnotes(void) {
  return zemmitt::run_export_locked<const char*>(nullptr, []() -> const char* {
    return zemmitt::engine_is_open() ? zemmitt::dpv_query_footnotes(nullptr) : nullptr;
  });
}

// A blank means that the engine is not open; otherwise the value comes from the shared last query,
// so it must be read before another query replaces it.
extern "C" OSTREL_EXPORT int z4DpvGetDlvryType(void) {
  return zemmitt::run_export_locked(
      kDpvBlank, [] { return zemmitt::engine_is_open() ? zemmitt::dpv_delivery_type(nullptr) : kDpvBlank; });
}

extern "C" OSTREL_EXPORT int z4DpvGetDropCnt(void) {
  return zemmitt::run_export_locked(
      kDpvBlank, [] { return zemmitt::engine_is_open() ? zemmitt::dpv_drop_count(nullptr) : kDpvBlank; });
}

extern "C" OSTREL_EXPORT int z4DpvGetNDDValue(void) {
  return zemmitt::run_export_locked(
      kDpvBlank, [] { return zemmitt::engine_is_open() ? zemmitt::dpv_ndd_value(nullptr) : kDpvBlank; });
}

extern "C" OSTREL_EXPORT int z4DpvGetNSRValue(void) {
  return zemmitt::run_export_locked(
      kDpvBlank, [] { return zemmitt::engine_is_open() ? zemmitt::dpv_nsr_value(nullptr) : kDpvBlank; });
}

// May run before z4open. The mark then lets z4close do its work: it finds open_count 0 and
// open_attempted 1, raises the count to 1, lowers it to 0 and sends the close request.
extern "C" OSTREL_EXPORT const char* z4DpvGetDate(void) {
  return zemmitt::run_export_locked<const char*>("", [] {
    DpvMarkAttempt();
    return zemmitt::dpv_data_date(nullptr);
  });
}

// Has no test for an open engine, so a host can ask for the reason after z4open has failed in the
// DPV step.
extern "C" OSTREL_EXPORT int z4DpvGetLastErrorCode(void) {
  return zemmitt::run_export_locked(0, [] {
    DpvMarkAttempt();
    return static_cast<int>(zemmitt::dpv_error_code(nullptr));
  });
}

extern "C" OSTREL_EXPORT const char* z4DpvGetLastErrorMsg(void) {
  return zemmitt::run_export_locked<const char*>("", [] {
    DpvMarkAttempt();
    return zemmitt::dpv_error_message(nullptr);
  });
}

extern "C" OSTREL_EXPORT int z4DpvGetOptions(int table) {
  return zemmitt::run_export_locked(0,
                                    [table] { return static_cast<int>(DpvEngineCall(zemmitt::kDpvOptions, table)); });
}

// Answers 1 only when every bit asked for is set. With options 5, bits 4 answers 1, but bits 6
// answers 0 because 5 & 6 is 4. Bits 0 always answers 1.
extern "C" OSTREL_EXPORT int z4DpvIsOptions(int table, int bits) {
  return zemmitt::run_export_locked(0, [table, bits] {
    const auto options = static_cast<int>(DpvEngineCall(zemmitt::kDpvOptions, table));
    return (options & bits) == bits ? 1 : 0;
  });
}

extern "C" OSTREL_EXPORT int z4DpvSetOptions(int table, int value) {
  return zemmitt::run_export_locked(0, [table, value] {
    // Going through an unsigned 32-bit type keeps a negative value from being sign-extended when
    // it widens to a 64-bit argument: -1 arrives as 0xFFFFFFFF.
    return static_cast<int>(DpvEngineCall(zemmitt::kDpvSetOptions, table, static_cast<std::uint32_t>(value)));
  });
}

extern "C" OSTREL_EXPORT const char* z4DpvGetPathname(int table) {
  return zemmitt::run_export_locked<const char*>("", [table] { return DpvEngineText(zemmitt::kDpvPath, table); });
}

extern "C" OSTREL_EXPORT const char* z4DpvGetVersion(void) {
  return zemmitt::run_export_locked<const char*>("", [] { return DpvEngineText(zemmitt::kDpvVersion, 0); });
}

extern "C" OSTREL_EXPORT int z4DpvIsDataValid(int table) {
  return zemmitt::run_export_locked(0,
                                    [table] { return static_cast<int>(DpvEngineCall(zemmitt::kDpvValidate, table)); });
}

// Answers 0 when the tables opened, -1 when the engine is already open, -2 when the DPV engine
// itself cannot be used and -6 when the tables did not open. The path must therefore be set before
// z4open.
extern "C" OSTREL_EXPORT int z4DpvSetPath(int table, const char* path) {
  return zemmitt::run_export_locked(-6, [table, path] {
    DpvMarkAttempt();
    if (zemmitt::engine_is_open()) return -1;
    const int opened = zemmitt::dpv_open_tables(nullptr, table, path);
    const std::int32_t code = zemmitt::dpv_error_code(nullptr);
    // The error code is read after the open attempt and tested before its result, so that an
    // unusable engine is told apart from tables that failed to open.
    if (code == zemmitt::DPV_ERR_NO_ENGINE || code == zemmitt::DPV_ERR_INCOMPATIBLE ||
        code == zemmitt::DPV_ERR_NOT_LOADED) {
      return -2;
    }
    return opened != 0 ? 0 : -6;
  });
}

// A multiple response settled by DPV when it can be; then the ZIP+4 of a
// result that DPV does not confirm is taken away.
extern "C" OSTREL_EXPORT int z4DpvResolveMultiResp(ZIP4_PARM* parm) {
  return zemmitt::run_export_locked(0, [parm] {
    // Without a primary number there is nothing to resolve, and parm is left untouched.
    if (!zemmitt::engine_is_open() || parm == nullptr || parm->ppnum[0] == '\0') return 0;
    const int answer = zemmitt::dpv_resolve_multiple(parm);
    DPV_QUERY_REC query{};
    // Read after dpv_resolve_multiple, so that the query describes parm as that call left it. The
    // other fields stay zero.
    query.match_code[0] = parm->retcc;
    std::memcpy(query.carr_rt, parm->stack[0].carr_rt, 4);
    zemmitt::drop_unconfirmed_addon(nullptr, query, zemmitt::dpv_is_confirmed(nullptr, 0), parm);
    // The answer is that of the resolving step, even when the line above has then taken the ZIP+4
    // away.
    return answer;
  });
}

// The twins add no lock, mark or test; the plain exports they call do that work, so a change
// belongs there.
extern "C" OSTREL_EXPORT int z4DpvSTD(DPV_QUERY_REC* query) { return z4Dpv(query); }
extern "C" OSTREL_EXPORT int z4DpvResolveMultiRespSTD(ZIP4_PARM* parm) { return z4DpvResolveMultiResp(parm); }
extern "C" OSTREL_EXPORT int z4DpvGetCodeSTD(int table) { return z4DpvGetCode(table); }
extern "C" OSTREL_EXPORT int z4DpvIsConfirmedSTD(int table) { return z4DpvIsConfirmed(table); }
extern "C" OSTREL_EXPORT const char* z4DpvGetFootnotesSTD(void) { return z4DpvGetFootnotes(); }
extern "C" OSTREL_EXPORT int z4DpvGetDlvryTypeSTD(void) { return z4DpvGetDlvryType(); }
extern "C" OSTREL_EXPORT int z4DpvGetDropCntSTD(void) { return z4DpvGetDropCnt(); }
extern "C" OSTREL_EXPORT int z4DpvGetNDDValueSTD(void) { return z4DpvGetNDDValue(); }
extern "C" OSTREL_EXPORT int z4DpvGetNSRValueSTD(void) { return z4DpvGetNSRValue(); }
extern "C" OSTREL_EXPORT const char* z4DpvGetDateSTD(void) { return z4DpvGetDate(); }
extern "C" OSTREL_EXPORT int z4DpvGetLastErrorCodeSTD(void) { return z4DpvGetLastErrorCode(); }
extern "C" OSTREL_EXPORT const char* z4DpvGetLastErrorMsgSTD(void) { return z4DpvGetLastErrorMsg(); }
extern "C" OSTREL_EXPORT int z4DpvGetOptionsSTD(int table) { return z4DpvGetOptions(table); }
extern "C" OSTREL_EXPORT int z4DpvIsOptionsSTD(int table, int bits) { return z4DpvIsOptions(table, bits); }
extern "C" OSTREL_EXPORT int z4DpvSetOptionsSTD(int table, int value) { return z4DpvSetOptions(table, value); }
extern "C" OSTREL_EXPORT const char* z4DpvGetPathnameSTD(int table) { return z4DpvGetPathname(table); }
extern "C" OSTREL_EXPORT const char* z4DpvGetVersionSTD(void) { return z4DpvGetVersion(); }
extern "C" OSTREL_EXPORT int z4DpvIsDataValidSTD(int table) { return z4DpvIsDataValid(table); }
extern "C" OSTREL_EXPORT int z4DpvSetPathSTD(int table, const char* path) { return z4DpvSetPath(table, path); }
