/*
 * Holds two process-wide records: the last error, with its ready-made message, and a diagnostic of
 * class, hint, severity, module and location. The error record keeps the first error until
 * clear_last_error, while the diagnostic is updated by each later call. The two damage functions
 * fill both, and one of them also raises a flag that take_data_damage reads and resets. Readers
 * for the subengines must be registered before an error is recorded, because their numbers go into
 * the message at that moment.
 */
#include "support/errors.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "support/strutil.h"

namespace zemmitt {

namespace {

// These lengths leave out the terminating NUL, so buffers and copies use one more.
constexpr std::size_t kMessageMax = 100;
constexpr std::size_t kDiagnosticsMax = 300;
constexpr std::size_t kFileNameMax = 26;

// An iErrorCode of 0 means that no error is held.
Z4_ERROR g_error{};

// The separate recorded field tells an empty record from a diagnostic whose values all happen to
// be 0.
struct DiagnosticRecord {
  std::int32_t recorded;
  DIAGNOSTIC_BLOCK block;
};
DiagnosticRecord g_diagnostic{};
bool g_damageNoted = false;

SubengineErrorReader g_dpvReader = nullptr;
SubengineErrorReader g_suiteLinkReader = nullptr;
SubengineErrorReader g_abbrStreetReader = nullptr;

// The position is the file code, so entries must not be moved or removed; unused codes keep an
// empty text as a placeholder.
const char* const kFileNames[] = {
    "No File, (FLE_MIN)",  // 0
    "Configuration File",  // 1
    "ZADRFLE.DAT",         // 2
    "ZADRFLE.NDX",         // 3
    "CTYSTATE.DAT",        // 4
    "CTYSTATE.NDX",        // 5
    "ZIP5FLE.DAT",         // 6
    "ZIP5FLE.NDX",         // 7
    "ZXREFDTL.DAT",        // 8
    "ELTRVFLE.DAT",        // 9
    "ELTRVFLE.NDX",        // 10
    "EWS.TXT",             // 11
    "",                    // 12
    "AMS LIBRARY",         // 13
    "",                    // 14
    "AMS DATABASE",        // 15
    "LACS link",           // 16
    "DPV",                 // 17
    "FNSN",                // 18
    "SUITELink",           // 19
    "AbbrStreet",          // 20
    "OUT OF RANGE ALIAS",  // 21
    "GEO Locator",         // 22
    "No File, (FLE_MAX)",  // 23
};
constexpr int kFileCodeCount = static_cast<int>(sizeof kFileNames / sizeof kFileNames[0]);

const char* MessageStart(int code) {
  switch (code) {
    case Z4ERR_OPEN: return "Open Failure: [";
    case Z4ERR_READ: return "Read Failure: [";
    case Z4ERR_WRITE: return "Write Failure: [";
    case Z4ERR_FIND: return "Find Failure: [";
    case Z4ERR_OUT_OF_SYNC: return "Files Out of Sync: [";
    case Z4ERR_COMPATIBILITY: return "Compatibility Error: [";
    case Z4ERR_MEMORY: return "Memory Error: [";
    case Z4ERR_DPV: return "DPV Error - Check DPV Error Code: [";
    case Z4ERR_SUITELINK: return "SUITELink Error - Check SUITELink Error Code: [";
    case Z4ERR_ABBR_STREET: return "Abbreviated Street Error - Check ABS Error Code: [";
    case Z4ERR_GEOLOCATOR: return "GEO Locator Error: [";
    default: return nullptr;
  }
}

int ReadSubengineError(SubengineErrorReader reader) { return reader != nullptr ? reader() : 0; }

// A file code of 15 is refined from the diagnostics text: the first file
// name (codes 1 to 22, in code order) that occurs in the upper-cased text.
int RecogniseFile(const char* diagnostics) {
  char upper[kDiagnosticsMax + 1];
  std::size_t i = 0;
  for (; diagnostics[i] != '\0' && i < kDiagnosticsMax; ++i) {
    const char c = diagnostics[i];
    upper[i] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  upper[i] = '\0';
  for (int code = 1; code <= 22; ++code) {
    // The empty names have to be skipped because strstr finds an empty text in anything, and code
    // 12 would then match every time. "cannot read zadrfle.ndx" gives 3.
    if (kFileNames[code][0] != '\0' && std::strstr(upper, kFileNames[code]) != nullptr) return code;
  }
  return FILE_AMS_DATABASE;
}

// Positions are class numbers 0 to 21; set_diagnostic checks against the same range, so both must
// change together. The same holds for the hints, 0 to 3, and the module names, 0 to 23.
const char* const kClassTexts[] = {
    "Unknown internal application error.",
    "Internal application error.",
    "Internal application error. Invalid function parameter.",
    "Internal application error. Assertion failed.",
    "Unable to open file.",
    "Unable to close file.",
    "Unable to read file.",
    "Unable to write file.",
    "Unable to seek file location.",
    "File is invalid or corrupted.",
    "Out of memory.",
    "Invalid command line parameters.",
    "Problem accessing statistics log file.",
    "Problem accessing audit file.",
    "Problem reading address record.",
    "Incompatible data file. FILE = ZADRFLE (Address).",
    "Incompatible data file. FILE = ZIP5FLE (ZIP5).",
    "Incompatible data file. FILE = ELTRVFLE (ELOT).",
    "Incompatible data file. FILE = CTYSTATE (City/State).",
    "Data files are mis-matched.",
    "Data files are not found.",
    "Problem accessing file control table.",
};

const char* const kHintTexts[] = {
    "Contact service personnel or technical support.",
    "Internal application error, contact technical support.",
    "Please verify ZIP+4 system has been correctly installed.",
    "Increase available system memory and retry.",
};

const char* const kModuleNames[] = {
    "UNKNOWN",  "Z4CZMUS",  "MPFZPTBL", "Z4FZIZA",   "Z4S_ZIP4", "BVS_ZIP4", "Z4CCLASS", "FDREXTBL",
    "Z4FPADTL", "Z4FPADDR", "Z4FPZIP5", "Z4FPELTRV", "Z4FPCTST", "Z4FPXREF", "FITABLE",  "FIWRITE",
    "FISEEK",   "FIREAD",   "FIGETVAR", "FIDEFINE",  "FICLOSE",  "FIOPEN",   "FIRDKEY",  "LACSLINK",
};

// The array size is deduced from the table, so the bounds follow its length. An index outside
// gives an empty text, not null.
template <std::size_t N>
const char* TextAt(const char* const (&texts)[N], int index) {
  return index >= 0 && static_cast<std::size_t>(index) < N ? texts[index] : "";
}

}  // namespace

// Returns 0 when the error was recorded, -1 for a code out of range and -2 when an earlier error
// is still held. That keeps the first cause from being replaced by failures that follow from it.
int set_last_error(int code, int file_code, const char* text) {
  if (code < Z4ERR_OPEN || code > Z4ERR_GEOLOCATOR) return -1;
  if (g_error.iErrorCode != 0) return -2;

  // The code is stored before any subengine reader runs, so an error raised from inside a reader
  // gets -2 and cannot overwrite this one.
  g_error.iErrorCode = code;
  g_error.iFileCode = file_code;
  if (text != nullptr) bounded_copy(g_error.strDiagnostics, text, kDiagnosticsMax + 1);

  // Has to come before the name is copied, since the refined file code decides which name and
  // message are shown.
  if (g_error.iFileCode == FILE_AMS_DATABASE && g_error.strDiagnostics[0] != '\0') {
    g_error.iFileCode = RecogniseFile(g_error.strDiagnostics);
  }
  bounded_copy(g_error.strFileName, file_code_name(g_error.iFileCode), kFileNameMax + 1);

  // Codes 5, 7 and 8 are accepted but have no message of their own.
  const char* start = MessageStart(code);
  if (start == nullptr) return 0;
  char message[kMessageMax + 1];
  switch (code) {
    case Z4ERR_DPV:
      std::snprintf(message, sizeof message, "%s%d]", start, ReadSubengineError(g_dpvReader));
      break;
    case Z4ERR_SUITELINK:
      std::snprintf(message, sizeof message, "%s%d]", start, ReadSubengineError(g_suiteLinkReader));
      break;
    case Z4ERR_ABBR_STREET:
      std::snprintf(message, sizeof message, "%s%d]", start, ReadSubengineError(g_abbrStreetReader));
      break;
    default:
      // For example, an open failure with file code 4 reads "Open Failure: [CTYSTATE.DAT]".
      std::snprintf(message, sizeof message, "%s%s]", start, g_error.strFileName);
      break;
  }
  bounded_copy(g_error.strErrorMessage, message, kMessageMax + 1);
  return 0;
}

void clear_last_error() { std::memset(&g_error, 0, sizeof g_error); }

// The flag is raised whatever set_last_error returns, so damage is still noted when an earlier
// error holds the record. The diagnostic gets hint 0 and severity 1.
void note_data_damage(int file_code, const char* text, int module, int location) {
  g_damageNoted = true;
  set_last_error(Z4ERR_READ, file_code, text);
  set_diagnostic(DIAG_CLASS_CORRUPT, 0, 1, module, location);
}

// Records hint 2 and the higher severity 2, and leaves the damage flag as it is.
void refuse_damaged_file(int file_code, const char* text, int module, int location) {
  set_last_error(Z4ERR_READ, file_code, text);
  set_diagnostic(DIAG_CLASS_CORRUPT, 2, 2, module, location);
}

// Reading resets the flag, so damage is reported to one caller, once.
bool take_data_damage() {
  const bool noted = g_damageNoted;
  g_damageNoted = false;
  return noted;
}

const Z4_ERROR& last_error_record() { return g_error; }

// Packs both codes into errno: error 2 with file 17 gives 217. The file codes of the table stay
// below 100, so the two parts can be separated again. With no error held, errno becomes 0.
int publish_error_number() {
  errno = g_error.iErrorCode * 100 + g_error.iFileCode;
  return 0;
}

const char* file_code_name(int file_code) {
  return file_code >= 0 && file_code < kFileCodeCount ? kFileNames[file_code] : "";
}

// Passing null removes a reader, after which the message shows 0 as its number. Codes without a
// reader slot are ignored.
void set_subengine_error_reader(int error_code, SubengineErrorReader reader) {
  switch (error_code) {
    case Z4ERR_DPV: g_dpvReader = reader; break;
    case Z4ERR_SUITELINK: g_suiteLinkReader = reader; break;
    case Z4ERR_ABBR_STREET: g_abbrStreetReader = reader; break;
    default: break;
  }
}

// Merges into the record: an argument of DIAG_NOT_GIVEN keeps what an earlier call stored, or
// takes a default if nothing is recorded yet. Values out of range become 0, the entry for an
// unknown cause.
void set_diagnostic(int cls, int hint, int severity, int module, int location) {
  if (cls == DIAG_CLEAR) {
    std::memset(&g_diagnostic, 0, sizeof g_diagnostic);
    return;
  }
  DIAGNOSTIC_BLOCK& block = g_diagnostic.block;
  const bool fresh = g_diagnostic.recorded == 0;
  if (cls != DIAG_NOT_GIVEN) {
    block.cls = (cls >= 0 && cls <= 21) ? cls : 0;
  } else if (fresh) {
    block.cls = 0;
  }
  if (hint != DIAG_NOT_GIVEN) {
    block.hint = (hint >= 0 && hint <= 3) ? hint : 0;
  } else if (fresh) {
    block.hint = 0;
  }
  if (module != DIAG_NOT_GIVEN) {
    block.module = (module >= 0 && module <= 23) ? module : 0;
    // The location is meaningful only within its module, so it is taken only together with one.
    block.location = location;
  } else if (fresh) {
    block.location = 0;
  }
  // Any value but 1 and 2 counts as not given; a first record then gets 1.
  if (severity == 1 || severity == 2) {
    block.severity = severity;
  } else if (fresh) {
    block.severity = 1;
  }
  // A severity alone does not make a record, so the next call still applies the defaults.
  if (cls != DIAG_NOT_GIVEN || hint != DIAG_NOT_GIVEN || module != DIAG_NOT_GIVEN) g_diagnostic.recorded = 1;
}

// With a null out this only tests whether a diagnostic is there; out is left untouched when there
// is none.
int diagnostic_recorded(DIAGNOSTIC_BLOCK* out) {
  if (g_diagnostic.recorded == 0) return 0;
  if (out != nullptr) std::memcpy(out, &g_diagnostic.block, sizeof *out);
  return 1;
}

const char* diagnostic_class_text(int cls) { return TextAt(kClassTexts, cls); }
const char* diagnostic_hint_text(int hint) { return TextAt(kHintTexts, hint); }
const char* diagnostic_module_name(int module) { return TextAt(kModuleNames, module); }

}  // namespace zemmitt
