// The geolocator binding, its steps of z4open and z4close and its queries.
#include "addons/geoloc/geoloc_binding.h"

#include <cstring>

#include "addons/shared_object_loader.h"
#include "addons/subengine.h"
#include "support/config.h"

namespace zemmitt {
namespace {

// Connects the geolocator module to the library: the open step loads it and opens its data,
// queries copy fields to and from fixed blocks, and shutdown closes and then unloads it. The
// queries work on the shared default binding and do not load the module themselves, so until it
// has been bound they leave zeroed results.
constexpr std::size_t kGeolocFolderSize = 2048;

GEOLOC_BINDING& geoloc_default_binding() {
  static GEOLOC_BINDING binding;
  return binding;
}

GEOLOC_BINDING* geoloc_or_default(GEOLOC_BINDING* b) { return b != nullptr ? b : &geoloc_default_binding(); }

template <typename Function>
Function geoloc_entry(void* module, const char* name) {
  return reinterpret_cast<Function>(bind_entry(module, name));
}

// Copies a text of at most size - 1 characters and its terminator.
void geoloc_copy_text(char* out, const char* text, std::size_t size) {
  // size must be at least 1, since 0 would make the limit wrap to a huge length.
  const std::size_t length = strnlen(text, size - 1);
  std::memcpy(out, text, length);
  out[length] = '\0';
}

char geoloc_yes_no(bool yes) { return yes ? 'Y' : 'N'; }

}  // namespace

int geoloc_bind(GEOLOC_BINDING* b) {
  b = geoloc_or_default(b);
  // A failed load keeps its error and is not retried until geoloc_unload clears the flag.
  if ((b->flags & kBindingAttempted) != 0) return b->error == 0 ? 1 : 0;
  b->flags |= kBindingAttempted;
  char path[CONFIG_PATH_MAX];
  config_build_path(path, sizeof path, "LIBPATH", kGeolocModuleName, "");
  b->module = load_module(path);
  if (b->module == nullptr) {
    b->error = SUBENGINE_MISSING_MODULE;
    return 0;
  }
  // A missing entry is no failure here: its pointer is null, and the wrapper that uses it answers
  // 0.
  b->open = geoloc_entry<GeolocOpenFunction>(b->module, "geoopen");
  b->codes = geoloc_entry<GeolocCodesFunction>(b->module, "geogetcodes");
  b->lookup = geoloc_entry<GeolocLookupFunction>(b->module, "geolookup");
  b->close = geoloc_entry<GeolocCloseFunction>(b->module, "geoclose");
  return 1;
}

int geoloc_open(GEOLOC_BINDING* b, const char* folder, std::int32_t* out) {
  b = geoloc_or_default(b);
  return b->open != nullptr ? b->open(folder, out) : 0;
}

int geoloc_get_codes(GEOLOC_BINDING* b, GEOLOC_INFO* info) {
  b = geoloc_or_default(b);
  return b->codes != nullptr ? b->codes(info->codes) : 0;
}

int geoloc_lookup(GEOLOC_BINDING* b, const GEOLOC_REQUEST* request, GEOLOC_RESULT* result) {
  b = geoloc_or_default(b);
  if (b->lookup == nullptr) return 0;
  // The structs cross as raw character blocks, so their layout is the agreement with the module
  // and cannot change on one side alone.
  return b->lookup(reinterpret_cast<const char*>(request), reinterpret_cast<char*>(result));
}

int geoloc_close(GEOLOC_BINDING* b) {
  b = geoloc_or_default(b);
  return b->close != nullptr ? b->close() : 0;
}

void geoloc_unload(GEOLOC_BINDING* b) {
  b = geoloc_or_default(b);
  if ((b->flags & kBindingAttempted) == 0) return;
  // Cleared first so that no wrapper can call into freed code.
  b->open = nullptr;
  b->codes = nullptr;
  b->lookup = nullptr;
  b->close = nullptr;
  free_module(b->module);
  b->module = nullptr;
  b->error = 0;
  b->flags &= ~kBindingAttempted;
}

// 0 means success or switched off, 1 a module that did not load; otherwise the module's own answer
// passes through.
int geoloc_open_step(GEOLOC_BINDING* b) {
  if (config_value_is("GEOLOCFLAG", -1, "Y", -1) == 0) return 0;
  char folder[kGeolocFolderSize];
  config_build_path(folder, sizeof folder, "GEOLOCPATH", "", "");
  if (geoloc_bind(b) == 0) return 1;
  std::int32_t unused = 0;
  return geoloc_open(b, folder, &unused);
}

void geoloc_shutdown(GEOLOC_BINDING* b) {
  geoloc_close(b);
  geoloc_unload(b);
}

void geoloc_fill_request(const ZIP4_PARM& parm, GEOLOC_REQUEST& request) {
  // Zeroing also settles the bytes behind each terminator, which the module receives with the rest
  // of the block.
  std::memset(&request, 0, sizeof request);
  geoloc_copy_text(request.zipc, parm.zipc, sizeof request.zipc);
  geoloc_copy_text(request.addon, parm.addon, sizeof request.addon);
  geoloc_copy_text(request.mpnum, parm.mpnum, sizeof request.mpnum);
  geoloc_copy_text(request.punit, parm.punit, sizeof request.punit);
  geoloc_copy_text(request.msnum, parm.msnum, sizeof request.msnum);
  request.foot_q = geoloc_yes_no(parm.foot.q == 'Q');
  request.foot_y = geoloc_yes_no(parm.foot.y == 'Y');
  request.general_delivery = geoloc_yes_no(parm.stack[0].rec_type == 'G');
}

int geoloc_query(ZIP4_PARM* parm, GEOLOC_RESULT* out) {
  if (parm == nullptr) return 0;
  GEOLOC_REQUEST request;
  geoloc_fill_request(*parm, request);
  GEOLOC_RESULT result;
  std::memset(&result, 0, sizeof result);
  // The answer is ignored: with no lookup entry the zeroed result gives status 0 and count 0, and
  // the query returns 0 either way.
  geoloc_lookup(nullptr, &request, &result);
  if (out == nullptr) return 0;
  // A module's count above the block's room is held to it.
  const int count = result.count > GEOLOC_MAX_ENTRIES ? GEOLOC_MAX_ENTRIES : result.count;
  out->status = result.status;
  out->count = static_cast<std::int16_t>(count);
  // Entries past count keep what the caller had. The texts are copied one by one so that each ends
  // within its field even if the module left no terminator.
  for (int i = 0; i < count; ++i) {
    const GEOLOC_ENTRY& from = result.entries[i];
    GEOLOC_ENTRY& to = out->entries[i];
    geoloc_copy_text(to.code, from.code, sizeof to.code);
    geoloc_copy_text(to.name, from.name, sizeof to.name);
    geoloc_copy_text(to.latitude, from.latitude, sizeof to.latitude);
    geoloc_copy_text(to.longitude, from.longitude, sizeof to.longitude);
  }
  return 0;
}

int geoloc_info(GEOLOC_INFO* info) {
  if (info == nullptr) return 0;
  GEOLOC_INFO block;
  std::memset(&block, 0, sizeof block);
  // Without the codes entry the caller still gets a zeroed block rather than its old contents.
  geoloc_get_codes(nullptr, &block);
  std::memcpy(info, &block, sizeof block);
  return 0;
}

}  // namespace zemmitt
