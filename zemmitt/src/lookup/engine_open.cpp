// Opening and closing the engine: the release check of the data files, the
// order in which files and lists are opened and closed, and the releases
// that follow a close.
#include <cstring>

#include "addons/abs/abs_binding.h"
#include "addons/dpv/dpv_binding.h"
#include "addons/dpv/dpv_module_binding.h"
#include "addons/lacslink/lacslink_engine.h"
#include "addons/suitelink/suitelink_binding.h"
#include "data/address_file.h"
#include "data/city_state_file.h"
#include "data/elot_file.h"
#include "data/file_layer.h"
#include "data/special_lists.h"
#include "data/xref_file.h"
#include "data/zip5_file.h"
#include "lookup/engine_dispatch.h"
#include "lookup/engine_state.h"
#include "support/config.h"
#include "support/errors.h"

namespace zemmitt {

namespace {

constexpr int kEngineModule = 4;
constexpr int kReleaseMissing = 20;
constexpr int kReleaseDiffers = 19;

// The ZIP Code record that the eLOT reader keeps between lookups.
ZIP5_DETAIL g_elotZip5;

bool FlagIsOn(const char* name) { return config_value_is(name, -1, "Y", -1) != 0; }

// The first five characters of a file's RELDATE; false when it has none.
bool ReleaseOf(const char* logical_name, char* out) {
  std::memset(out, 0, 6);
  const char* value = read_file_header_value(logical_name, "RELDATE");
  if (value == nullptr) return false;
  std::memcpy(out, value, strnlen(value, 5));
  return true;
}

bool ReleaseFails(int file_code, int cls, int location) {
  set_last_error(Z4ERR_OUT_OF_SYNC, file_code, nullptr);
  set_diagnostic(cls, 2, 2, kEngineModule, location);
  return true;
}

bool ReleasesDisagree() {
  char address[6];
  char zip5[6];
  char city[6];
  const bool haveAddress = ReleaseOf("ZADRFLE", address);
  const bool haveZip5 = ReleaseOf("ZIP5FLE", zip5);
  const bool haveCity = ReleaseOf("CTYSTATE", city);
  if (!haveAddress || !haveZip5 || !haveCity) return ReleaseFails(FILE_AMS_DATABASE, kReleaseMissing, 4565);
  if (std::strcmp(zip5, address) != 0 || std::strcmp(city, address) != 0) {
    return ReleaseFails(FILE_AMS_DATABASE, kReleaseDiffers, 4573);
  }
  if (!FlagIsOn("ELOTFLAG")) return false;
  char elot[6];
  if (!ReleaseOf("ELTRVFLE", elot)) return ReleaseFails(FILE_ELTRVFLE_NDX, kReleaseMissing, 4586);
  if (std::strcmp(elot, address) != 0) return ReleaseFails(FILE_ELTRVFLE_NDX, kReleaseDiffers, 4594);
  return false;
}

bool OpenDataFiles() {
  if (FlagIsOn("EWSFLAG") && ews_file_op('O', nullptr, nullptr) != 0) return false;
  if (FlagIsOn("ORAFLAG") && ora_file_op('O', nullptr, nullptr, nullptr, nullptr) != 0) return false;
  // Each indexed file is checked whole before the readers that the ZIP5
  // records point into check their places.
  if (zip5_file_op('O', nullptr, nullptr) != 0 || zip5_file_check() != 0) return false;
  if (city_state_file_op('O', nullptr, nullptr) != 0 || city_state_file_check() != 0) return false;
  if (xref_file_op('O', nullptr, nullptr, nullptr, nullptr) != 0) return false;
  if (FlagIsOn("ELOTFLAG") && elot_file_op('O', nullptr, &g_elotZip5) != 0) return false;
  return address_file_op('O', nullptr, nullptr) == 0 && address_file_check() == 0;
}

// The LACSLink engine, and its data date against the city-state file's.
bool OpenLacsLink() {
  if (llk_open() != 0) {
    set_last_error(Z4ERR_OPEN, FILE_LACSLINK, llk_error_text());
    return false;
  }
  if (llk_data_date_matches(read_file_header_value("CTYSTATE", "FILEDATE_C")) == 0) {
    set_last_error(Z4ERR_OUT_OF_SYNC, FILE_LACSLINK, nullptr);
    return false;
  }
  return true;
}

}  // namespace

std::uint8_t engine_open() {
  if (ReleasesDisagree() || !OpenDataFiles()) return RESULT_FAILURE;
  if (FlagIsOn("LLKFLAG") && !OpenLacsLink()) return RESULT_FAILURE;
  const char* switches = config_get("RTSWITCH");
  rtswitch_load(nullptr, switches != nullptr ? switches : "", -1);
  engine_state().ignore_dpv_restriction = FlagIsOn("IGNR_DPV_RESTRICTION") ? 1 : 0;
  std::memset(&g_elotZip5, 0, sizeof g_elotZip5);
  return RESULT_ENGINE_OK;
}

bool engine_close_files() {
  if (FlagIsOn("EWSFLAG")) ews_file_op('C', nullptr, nullptr);
  if (FlagIsOn("ORAFLAG")) ora_file_op('C', nullptr, nullptr, nullptr, nullptr);
  ddpv_release(nullptr);
  abs_binding_destroy(nullptr);
  slnk_release(nullptr);
  llk_close();
  if (zip5_file_op('C', nullptr, nullptr) != 0) return false;
  if (elot_file_op('C', nullptr, nullptr) != 0) return false;
  if (city_state_file_op('C', nullptr, nullptr) != 0) return false;
  if (xref_file_op('C', nullptr, nullptr, nullptr, nullptr) != 0) return false;
  return address_file_op('C', nullptr, nullptr) == 0;
}

void release_table_store() { release_tables(); }

void engine_release() {
  dpv_release(nullptr);
  config_clear();
  rtswitch_clear(nullptr);
  engine_state().ignore_dpv_restriction = 0;
  release_table_store();
}

ZIP5_DETAIL* engine_elot_zip_record() { return &g_elotZip5; }

}  // namespace zemmitt
