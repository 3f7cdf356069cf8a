// The abbreviated-street binding and its step of z4open.
#include "addons/abs/abs_binding.h"

#include <cstring>

#include "addons/abs/abs_engine.h"
#include "support/config.h"
#include "support/errors.h"

namespace zemmitt {
namespace {

// Wraps the abbreviated-street engine in typed calls. They go through abs_binding_call, which
// swaps a null binding for the shared static one, binds it on first use and forwards a numbered
// operation to the engine's entry. Key, files and results live in the engine, so a caller sets a
// path and a key and looks it up before reading the two forms. A binding failure is kept here and
// outranks the engine's own status.
ABS_BINDING& abs_default_binding() {
  static ABS_BINDING binding;
  return binding;
}

ABS_BINDING* abs_binding_or_default(ABS_BINDING* b) { return b != nullptr ? b : &abs_default_binding(); }

const char* abs_binding_text_of(ABS_BINDING* b, std::int32_t op, std::intptr_t a1) {
  const char* text = reinterpret_cast<const char*>(abs_binding_call(b, op, a1, 0));
  return text != nullptr ? text : "";
}

int abs_binding_read_error() { return static_cast<int>(abs_binding_error_code(nullptr)); }

}  // namespace

int abs_binding_bind(ABS_BINDING* b) {
  b = abs_binding_or_default(b);
  if ((b->flags & kBindingAttempted) != 0) return b->error == 0 ? 1 : 0;
  b->flags |= kBindingAttempted;
  b->entry = &abs_interface;
  b->handle = reinterpret_cast<void*>(b->entry(nullptr, kAbsCreate, 0, 0));
  if (b->handle == nullptr) b->error = SUBENGINE_NO_RESOURCES;
  return b->error == 0 ? 1 : 0;
}

std::intptr_t abs_binding_call(ABS_BINDING* b, std::int32_t op, std::intptr_t a1, std::intptr_t a2) {
  b = abs_binding_or_default(b);
  if ((b->flags & kBindingAttempted) == 0) abs_binding_bind(b);
  if (b->entry == nullptr || b->handle == nullptr) return 0;
  return b->entry(b->handle, op, a1, a2);
}

std::int32_t abs_binding_error_code(ABS_BINDING* b) {
  b = abs_binding_or_default(b);
  if (b->error != 0) return b->error;
  return static_cast<std::int32_t>(abs_binding_call(b, kAbsStatus, 0, 0));
}

const char* abs_binding_error_text(ABS_BINDING* b) {
  b = abs_binding_or_default(b);
  if (b->error != 0) {
    const char* text = subengine_binding_text(b->error);
    return text != nullptr ? text : "";
  }
  return abs_binding_text_of(b, kAbsStatusText, 0);
}

bool abs_binding_has_error(ABS_BINDING* b) { return abs_binding_error_code(b) != 0; }

bool abs_binding_is_open(ABS_BINDING* b) { return abs_binding_call(b, kAbsIsOpen, kAbsBothSlots, 0) != 0; }

bool abs_binding_open_files(ABS_BINDING* b) { return abs_binding_call(b, kAbsOpen, kAbsBothSlots, 0) != 0; }

void abs_binding_set_path(ABS_BINDING* b, const char* directory) {
  abs_binding_call(b, kAbsSetPath, kAbsBothSlots, reinterpret_cast<std::intptr_t>(directory));
}

void abs_binding_set_key(ABS_BINDING* b, const char* key) {
  abs_binding_call(b, kAbsSetKey, 0, reinterpret_cast<std::intptr_t>(key));
}

bool abs_binding_look_up(ABS_BINDING* b) {
  // The null text makes the engine use the key left by abs_binding_set_key, and the engine opens
  // its files itself if the index is still shut. A miss and a failed read both end in false here;
  // only the error code tells them apart.
  abs_binding_call(b, kAbsLookUp, 0, -1);
  return abs_binding_call(b, kAbsHasResult, 0, 0) != 0;
}

const char* abs_binding_base_form(ABS_BINDING* b) { return abs_binding_text_of(b, kAbsText, kAbsBaseText); }

const char* abs_binding_abbreviated_form(ABS_BINDING* b) {
  return abs_binding_text_of(b, kAbsText, kAbsAbbreviatedText);
}

void abs_binding_release(ABS_BINDING* b) {
  b = abs_binding_or_default(b);
  // Destroying through the handle frees the instance. The test matters because a null handle would
  // make the engine reset its default instance instead.
  if (b->entry != nullptr && b->handle != nullptr) b->entry(b->handle, kAbsDestroy, 0, 0);
  b->handle = nullptr;
  b->entry = nullptr;
  b->module = nullptr;  // the engine is built in: there is no module to free
  b->flags &= ~kBindingAttempted;
}

void abs_binding_destroy(ABS_BINDING* b) {
  b = abs_binding_or_default(b);
  abs_binding_release(b);
  // Release keeps the error code; clearing the whole struct drops it too, so the next use starts
  // like a first one.
  std::memset(static_cast<void*>(b), 0, sizeof *b);
}

int abs_open_step(ABS_BINDING* b) {
  if (config_value_is("ABRSTFLAG", -1, "Y", -1) == 0) return 0;
  char directory[CONFIG_PATH_MAX];
  config_build_path(directory, sizeof directory, "ABRSTPATH", "", "");
  set_subengine_error_reader(Z4ERR_ABBR_STREET, &abs_binding_read_error);
  abs_binding_set_path(b, directory);
  abs_binding_open_files(b);
  // The error code decides, not the open call's answer: a file that opened but could not be sized
  // counts as open, yet leaves ABS_SEEK_FAILED in the engine.
  if (!abs_binding_has_error(b)) return 0;
  set_last_error(Z4ERR_ABBR_STREET, FILE_ABBR_STREET, abs_binding_error_text(b));
  return 1;
}

}  // namespace zemmitt
