// The z4SLNK exports: SuiteLink applied to a finished inquiry, and the
// engine's state, dates, errors and settings. Each holds the library's
// lock; no exception leaves the library.
#include <cstdint>
#include <mutex>

#include "addons/suitelink/suitelink_binding.h"
#include "addons/suitelink/suitelink_query.h"
#include "lookup/engine_state.h"
#include "platform/export.h"
#include "zemmitt/zemmitt.h"

namespace {

// The exports that may run before z4open create the engine; marking an
// open attempt lets z4close release it.
void SlnkMarkAttempt() { zemmitt::engine_state().open_attempted = 1; }

}  // namespace

extern "C" {

// Works on the parm of a finished inquiry, so it belongs after the inquiry call and before the
// caller reads the result.
OSTREL_EXPORT int z4SLNKQuery(ZIP4_PARM* parm) {
  return zemmitt::run_export_locked(-1, [parm] { return zemmitt::slnk_apply_to_inquiry(parm); });
}

OSTREL_EXPORT int z4SLNKIsConfirmed(int) {
  // The open test comes first, so slnk_found is not called while the library is closed. The int
  // argument is ignored.
  return zemmitt::run_export_locked(0,
                                    [] { return zemmitt::engine_is_open() && zemmitt::slnk_found(nullptr) ? 1 : 0; });
}

OSTREL_EXPORT int z4SLNKIsOpen(int file) {
  // Answers 0 for a closed library as well as for a file that is not open, so 0 alone does not
  // tell the two apart.
  return zemmitt::run_export_locked(
      0, [file] { return zemmitt::engine_is_open() && zemmitt::slnk_file_open(nullptr, file) ? 1 : 0; });
}

OSTREL_EXPORT int z4SLNKIsDataValid(int) {
  return zemmitt::run_export_locked(0, [] {
    // Valid data needs three things in this order: an open library, a usable SuiteLink, and a date
    // that is not empty.
    if (!zemmitt::engine_is_open() || zemmitt::slnk_unusable(nullptr)) return 0;
    return zemmitt::slnk_data_date(nullptr, -1)[0] != '\0' ? 1 : 0;
  });
}

OSTREL_EXPORT const char* z4SLNKGetDate(int file) {
  return zemmitt::run_export_locked<const char*>(nullptr, [file]() -> const char* {
    // A closed library gives a null pointer, not an empty text, so callers must test the result
    // before reading it.
    return zemmitt::engine_is_open() ? zemmitt::slnk_data_date(nullptr, file) : nullptr;
  });
}

OSTREL_EXPORT int z4SLNKGetError(void) {
  // There is no open test here, so the error can be asked for whether or not the library is open.
  // The attempt is marked before the SuiteLink call.
  return zemmitt::run_export_locked(0, [] {
    SlnkMarkAttempt();
    return static_cast<int>(zemmitt::slnk_error_code(nullptr));
  });
}

OSTREL_EXPORT const char* z4SLNKGetErrorMsg(void) {
  return zemmitt::run_export_locked<const char*>("", [] {
    SlnkMarkAttempt();
    return zemmitt::slnk_error_message(nullptr);
  });
}

OSTREL_EXPORT int z4SLNKGetOptions(int which) {
  // Readable before opening too, so a caller can check its settings ahead of z4open.
  return zemmitt::run_export_locked(0, [which] {
    SlnkMarkAttempt();
    return static_cast<int>(zemmitt::slnk_get_options(nullptr, which));
  });
}

OSTREL_EXPORT int z4SLNKIsOptions(int which, int bits) {
  return zemmitt::run_export_locked(0, [which, bits] {
    SlnkMarkAttempt();
    return static_cast<int>(zemmitt::slnk_is_options(nullptr, which, bits));
  });
}

OSTREL_EXPORT const char* z4SLNKGetPathname(int file) {
  // Follows the same pattern as the option getters, with no open test, so a path can be read back
  // before opening.
  return zemmitt::run_export_locked<const char*>("", [file] {
    SlnkMarkAttempt();
    return zemmitt::slnk_get_path(nullptr, file);
  });
}

OSTREL_EXPORT const char* z4SLNKGetVersion(void) {
  return zemmitt::run_export_locked<const char*>("", [] {
    SlnkMarkAttempt();
    return zemmitt::slnk_version(nullptr);
  });
}

OSTREL_EXPORT int z4SLNKSetOptions(int which, int value) {
  return zemmitt::run_export_locked(0, [which, value] {
    // Options can be changed only while the library is closed. A refused call returns 0 before the
    // attempt is marked, so it leaves no trace in the state.
    if (zemmitt::engine_is_open()) return 0;
    SlnkMarkAttempt();
    return static_cast<int>(zemmitt::slnk_set_options(nullptr, which, value));
  });
}

OSTREL_EXPORT int z4SLNKSetPathname(int file, const char* path) {
  return zemmitt::run_export_locked(0, [file, path] {
    // Refuses a null path as well as an open library, in both cases before anything is marked or
    // stored.
    if (zemmitt::engine_is_open() || path == nullptr) return 0;
    SlnkMarkAttempt();
    return static_cast<int>(zemmitt::slnk_set_path(nullptr, file, path));
  });
}

// The STD names forward their arguments unchanged and take no lock themselves. The export they
// call takes it, and a std::mutex must not be locked twice by one thread.
OSTREL_EXPORT int z4SLNKQuerySTD(ZIP4_PARM* parm) { return z4SLNKQuery(parm); }
OSTREL_EXPORT int z4SLNKIsConfirmedSTD(int unused) { return z4SLNKIsConfirmed(unused); }
OSTREL_EXPORT int z4SLNKIsOpenSTD(int file) { return z4SLNKIsOpen(file); }
OSTREL_EXPORT int z4SLNKIsDataValidSTD(int unused) { return z4SLNKIsDataValid(unused); }
OSTREL_EXPORT const char* z4SLNKGetDateSTD(int file) { return z4SLNKGetDate(file); }
OSTREL_EXPORT int z4SLNKGetErrorSTD(void) { return z4SLNKGetError(); }
OSTREL_EXPORT const char* z4SLNKGetErrorMsgSTD(void) { return z4SLNKGetErrorMsg(); }
OSTREL_EXPORT int z4SLNKGetOptionsSTD(int which) { return z4SLNKGetOptions(which); }
OSTREL_EXPORT int z4SLNKIsOptionsSTD(int which, int bits) { return z4SLNKIsOptions(which, bits); }
OSTREL_EXPORT const char* z4SLNKGetPathnameSTD(int file) { return z4SLNKGetPathname(file); }
OSTREL_EXPORT const char* z4SLNKGetVersionSTD(void) { return z4SLNKGetVersion(); }
OSTREL_EXPORT int z4SLNKSetOptionsSTD(int which, int value) { return z4SLNKSetOptions(which, value); }
OSTREL_EXPORT int z4SLNKSetPathnameSTD(int file, const char* path) { return z4SLNKSetPathname(file, path); }

}  // extern "C"
