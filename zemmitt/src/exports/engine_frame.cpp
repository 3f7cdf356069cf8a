#include "exports/engine_frame.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "addons/abs/abs_binding.h"
#include "addons/dpv/dpv_binding.h"
#include "addons/dpv/dpv_engine.h"
#include "addons/dpv/dpv_module_binding.h"
#include "addons/geoloc/geoloc_binding.h"
#include "addons/lacslink/lacslink_engine.h"
#include "addons/suitelink/suitelink_binding.h"
#include "data/file_layer.h"
#include "lookup/engine_dispatch.h"
#include "lookup/engine_state.h"
#include "support/config.h"
#include "support/errors.h"
#include "support/table_path.h"

namespace zemmitt {

namespace {

bool FrameFlagOn(const char* name) { return config_value_is(name, -1, "Y", -1) != 0; }

// Reads the release dates of the city-state file and computes the data date.
void ComputeEngineDates() {
  EngineState& s = engine_state();
  char db[ENGINE_DATE_SIZE] = {};
  char file[ENGINE_DATE_SIZE] = {};
  if (const char* v = read_file_header_value("CTYSTATE", "DBDATE_C"); v != nullptr) {
    std::memcpy(db, v, strnlen(v, 8));
  }
  if (const char* v = read_file_header_value("CTYSTATE", "FILEDATE_C"); v != nullptr) {
    std::memcpy(file, v, strnlen(v, 8));
    std::memcpy(s.file_date, file, ENGINE_DATE_SIZE);
  }
  compute_data_date(db[0] != '\0' ? db : nullptr, file[0] != '\0' ? file : nullptr, s.data_date);
}

int DpvStepFails(const char* text) {
  set_last_error(Z4ERR_DPV, FILE_DPV, text);
  return 4;
}

// Why the DPV tables in folder did not open: the first required table that
// is not there, by its path.
std::string MissingDpvTableText(const char* folder) {
  const int missing = dpv_missing_required_table(nullptr);
  const char* name = missing >= 0 ? dpv_slot_file_name(missing) : nullptr;
  if (name == nullptr) return "DPV could not be opened";
  std::string path = folder;
  append_file_name(path, name);
  return path + " is missing: DPV could not be opened";
}

// Why the DPV tables' dates do not agree with the city-state file's: the
// message, and the first table out of step by its path.
std::string OutOfDateText() {
  std::string text = dpv_error_message(nullptr);
  const int table = dpv_table_out_of_date(nullptr, engine_state().file_date);
  if (table >= 0) text = text + ": " + dpv_table_path(nullptr, table) + " is not of the data date";
  return text;
}

// The DPV tables, when DPVFLAG is "Y": opened from DPVPATH, their dates
// checked against the city-state file's, the required tables present.
int RunDpvStep() {
  if (!FrameFlagOn("DPVFLAG")) return 0;
  char path[CONFIG_PATH_MAX];
  config_build_path(path, sizeof path, "DPVPATH", "", "");
  const int opened = dpv_open_tables(nullptr, -1, path);
  // A table that is there but refused is damaged: optional or not, the
  // engine does not answer as if it were missing.
  if (const int refused = dpv_refused_table(nullptr); refused >= 0) {
    char text[CONFIG_PATH_MAX + 96];
    const char* why = dpv_has_error(nullptr) ? dpv_error_message(nullptr) : "its length or trailer is not valid";
    std::snprintf(text, sizeof text, "%s could not be opened: %s", dpv_table_path(nullptr, refused), why);
    return DpvStepFails(text);
  }
  if (opened == 0) return DpvStepFails(MissingDpvTableText(path).c_str());
  if (dpv_check_dates(nullptr, engine_state().file_date) == 0) return DpvStepFails(OutOfDateText().c_str());
  if (dpv_tables_present(nullptr) == 0) return DpvStepFails(dpv_error_message(nullptr));
  return 0;
}

// The geolocator, when GEOLOCFLAG is "Y": its module loaded and its data
// opened.
int RunGeolocStep() {
  if (!FrameFlagOn("GEOLOCFLAG")) return 0;
  const int answer = geoloc_open_step(nullptr);
  if (answer <= 0) return 0;
  set_last_error(Z4ERR_GEOLOCATOR, FILE_GEOLOCATOR, answer == 1 ? "Missing GEO Library" : "Missing GEO Data Files");
  return 18;
}

int ReadDpvErrorNumber() { return static_cast<int>(dpv_error_code(nullptr)); }

// The sub-engine steps in their order; 0, or the answer of the step that failed.
int RunSubengineSteps() {
  if (const int failed = RunDpvStep(); failed != 0) return failed;
  if (!ddpv_open_step(nullptr, engine_state().data_date)) return 10;
  if (slnk_open_step(nullptr) != 0) return 13;
  if (abs_open_step(nullptr) != 0) return 17;
  return RunGeolocStep();
}

void PrepareOpenSettings() {
  const char* method = config_get("OPENMETHOD");
  if (method != nullptr && (method[0] == '9' || method[0] == '1')) config_read_file();
  config_add_default_keys();
  char folder[CONFIG_PATH_MAX];
  library_folder(folder, sizeof folder);
  config_set("LIBPATH", -1, folder, -1);
}

}  // namespace

void library_folder(char* out, std::size_t size) {
  out[0] = '\0';
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&frame_open), &info) == 0 || info.dli_fname == nullptr) return;
  const char* slash = std::strrchr(info.dli_fname, '/');
  if (slash == nullptr) return;
  const auto length = static_cast<std::size_t>(slash - info.dli_fname);
  if (length >= size || length > CONFIG_PATH_MAX - 1) return;
  std::memcpy(out, info.dli_fname, length);
  out[length] = '\0';
}

int frame_open() {
  EngineState& s = engine_state();
  PrepareOpenSettings();
  s.open_attempted = 1;
  if (s.open_count != 0) return -1;
  clear_last_error();
  set_subengine_error_reader(Z4ERR_DPV, &ReadDpvErrorNumber);
  dpv_clear_error(nullptr);
  std::memset(&s.request, 0, sizeof s.request);
  s.request.operation = REQUEST_OPEN;
  if (zip4_engine_dispatch(&s.request) == RESULT_FAILURE) {
    publish_error_number();
    return 1;
  }
  ComputeEngineDates();
  if (const int failed = RunSubengineSteps(); failed != 0) return failed;
  if (!FrameFlagOn("LLKFLAG")) llk_set_unavailable(1);
  ++s.open_count;
  clear_last_error();
  return 0;
}

int frame_opencfg(Z4OPEN_PARM* parm) {
  if (engine_state().open_count != 0) return -1;
  if (parm == nullptr) return 1;
  parm->status = static_cast<std::int16_t>(config_store_open_parm(parm));
  return frame_open();
}

int frame_close() {
  geoloc_shutdown(nullptr);
  EngineState& s = engine_state();
  if (s.open_count < 1 && s.open_attempted != 0) s.open_count = 1;
  if (s.open_count < 1) return 1;
  if (--s.open_count > 0) return 0;
  s.open_attempted = 0;
  std::memset(&s.request, 0, sizeof s.request);
  s.request.operation = REQUEST_CLOSE;
  return zip4_engine_dispatch(&s.request) == RESULT_FAILURE ? 1 : 0;
}

int frame_remove() {
  EngineState& s = engine_state();
  if (s.open_count != 0) {
    s.open_count = 1;
    frame_close();
  }
  return 0;
}

int frame_version(char* out) {
  if (out == nullptr) return 1;
  std::memcpy(out, ENGINE_VERSION_TEXT, ENGINE_VERSION_SIZE);
  return 0;
}

int frame_environment(Z4_ENV* env) {
  if (env == nullptr) return 1;
  config_fill_env(env);
  return 0;
}

}  // namespace zemmitt
