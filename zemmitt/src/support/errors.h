#pragma once
// Error and status reporting: the library's one error record in the layout
// of Z4_ERROR (the first error since the last clearing wins), the small
// numeric diagnostic record that the request dispatcher asks about (the
// latest values win), and the error number published to the C library.

#include <cstddef>
#include <cstdint>

#include "z4/z4.h"

namespace zemmitt {

// Error codes of the error record.
enum ErrorCode : int {
  Z4ERR_NONE = 0,
  Z4ERR_OPEN = 1,
  Z4ERR_READ = 2,
  Z4ERR_WRITE = 3,
  Z4ERR_FIND = 4,
  Z4ERR_OUT_OF_SYNC = 6,
  Z4ERR_COMPATIBILITY = 9,
  Z4ERR_MEMORY = 10,
  Z4ERR_DPV = 11,
  Z4ERR_SUITELINK = 12,
  Z4ERR_ABBR_STREET = 13,
  Z4ERR_GEOLOCATOR = 14,
};

// File codes: which file or sub-engine an error concerns.
enum FileCode : int {
  FILE_NONE_MIN = 0,
  FILE_CONFIGURATION = 1,
  FILE_ZADRFLE_DAT = 2,
  FILE_ZADRFLE_NDX = 3,
  FILE_CTYSTATE_DAT = 4,
  FILE_CTYSTATE_NDX = 5,
  FILE_ZIP5FLE_DAT = 6,
  FILE_ZIP5FLE_NDX = 7,
  FILE_ZXREFDTL_DAT = 8,
  FILE_ELTRVFLE_DAT = 9,
  FILE_ELTRVFLE_NDX = 10,
  FILE_EWS_TXT = 11,
  FILE_AMS_LIBRARY = 13,
  FILE_AMS_DATABASE = 15,  // also: recognise the file from the diagnostics text
  FILE_LACSLINK = 16,
  FILE_DPV = 17,
  FILE_FNSN = 18,
  FILE_SUITELINK = 19,
  FILE_ABBR_STREET = 20,
  FILE_OUT_OF_RANGE_ALIAS = 21,
  FILE_GEOLOCATOR = 22,
  FILE_NONE_MAX = 23,
};

// Records an error: 0 when recorded, -1 when the code is outside 1-14, -2
// when an error is already recorded (nothing changes then). text, when
// given, becomes the diagnostics (at most 300 characters). Codes 5, 7 and 8
// have no message text: their message stays empty.
int set_last_error(int code, int file_code, const char* text);

// Sets the whole error record to zero.
void clear_last_error();

// A damaged data file met while a request reads it: records the read error
// (text names the file and what is wrong with it) and the diagnostic
// "file is invalid or corrupted" of the reporting module, and marks the
// request, which the dispatcher then fails whatever the steps made of the
// records they could read. take_data_damage answers whether a damage was
// noted since it last asked, and clears the mark.
void note_data_damage(int file_code, const char* text, int module, int location);
bool take_data_damage();

// A data file refused when it is opened or checked: records the read error
// (text names the file and what is wrong with it) and the reporting
// module's diagnostic "file is invalid or corrupted".
void refuse_damaged_file(int file_code, const char* text, int module, int location);

// The error record as it stands.
const Z4_ERROR& last_error_record();

// Sets errno to iErrorCode x 100 + iFileCode; returns 0.
int publish_error_number();

// The name of a file code ("" for a code without a name).
const char* file_code_name(int file_code);

// The sub-engines whose own error numbers go into the messages of errors 11
// (DPV), 12 (SuiteLink) and 13 (abbreviated street). A sub-engine binding
// installs the reader of its current error number; until one is installed
// the number is 0.
using SubengineErrorReader = int (*)();
void set_subengine_error_reader(int error_code, SubengineErrorReader reader);

// ---------------------------------------------------------------------------
// The diagnostic record.

struct DIAGNOSTIC_BLOCK {
  std::int32_t severity;   // 1 or 2
  std::int32_t cls;        // 0-21, what failed
  std::int32_t hint;       // 0-3, what to do
  std::int32_t module;     // 0-23, where it failed
  std::int32_t location;   // the reporting place within the module
  std::uint8_t reserved[72];
};
static_assert(sizeof(DIAGNOSTIC_BLOCK) == 92, "diagnostic block is 92 bytes");

constexpr int DIAG_CLEAR = -2;      // as class: clears the record
constexpr int DIAG_NOT_GIVEN = -1;  // as class, hint or module: leave that part

// Classes of the diagnostic record that the file layer and the data-file
// readers report.
enum DiagnosticClass : int {
  DIAG_CLASS_ASSERTION = 3,
  DIAG_CLASS_OPEN = 4,
  DIAG_CLASS_CLOSE = 5,
  DIAG_CLASS_READ = 6,
  DIAG_CLASS_SEEK = 8,
  DIAG_CLASS_CORRUPT = 9,
  DIAG_CLASS_MEMORY = 10,
  DIAG_CLASS_INCOMPATIBLE_ZADRFLE = 15,
  DIAG_CLASS_INCOMPATIBLE_ZIP5FLE = 16,
  DIAG_CLASS_INCOMPATIBLE_CTYSTATE = 18,
  DIAG_CLASS_FILE_TABLE = 21,
};

// Modules of the diagnostic record.
enum DiagnosticModule : int {
  DIAG_MODULE_ADDRESS_FILE = 9,
  DIAG_MODULE_ZIP5_FILE = 10,
  DIAG_MODULE_CITY_STATE_FILE = 12,
  DIAG_MODULE_FITABLE = 14,
  DIAG_MODULE_FISEEK = 16,
  DIAG_MODULE_FIREAD = 17,
  DIAG_MODULE_FIGETVAR = 18,
  DIAG_MODULE_FICLOSE = 20,
  DIAG_MODULE_FIOPEN = 21,
  DIAG_MODULE_FIRDKEY = 22,
};

// Updates the diagnostic record: each call overwrites the parts it gives.
void set_diagnostic(int cls, int hint, int severity, int module, int location);

// 1 when a diagnostic is recorded (and then copies the 92-byte block into
// out when out is given), else 0.
int diagnostic_recorded(DIAGNOSTIC_BLOCK* out);

// Texts of the diagnostic numbers ("" outside their ranges).
const char* diagnostic_class_text(int cls);
const char* diagnostic_hint_text(int hint);
const char* diagnostic_module_name(int module);

}  // namespace zemmitt
