#pragma once
// The binding of the library's abbreviated-street engine: created on first
// use, reached through its numbered entry, opened by z4open and destroyed at
// close. A null binding is the process-wide default binding, which every
// caller in the library uses.

#include <cstdint>

#include "addons/subengine.h"

namespace zemmitt {

struct ABS_BINDING {
  SubengineEntry entry;
  void* handle;
  void* module;  // never set: the engine is the library's own
  std::int32_t error;  // a binding code, 0 for none
  std::uint32_t flags;  // kBindingAttempted
};

// Binds the engine and creates its instance, once until release; 1 when the
// binding holds no error.
int abs_binding_bind(ABS_BINDING* b);
std::intptr_t abs_binding_call(ABS_BINDING* b, std::int32_t op, std::intptr_t a1, std::intptr_t a2);
// The binding's code, else the engine's status.
std::int32_t abs_binding_error_code(ABS_BINDING* b);
const char* abs_binding_error_text(ABS_BINDING* b);
bool abs_binding_has_error(ABS_BINDING* b);
bool abs_binding_is_open(ABS_BINDING* b);
bool abs_binding_open_files(ABS_BINDING* b);
void abs_binding_set_path(ABS_BINDING* b, const char* directory);
void abs_binding_set_key(ABS_BINDING* b, const char* key);
// Looks the set key up; true when a base or abbreviated form was found.
bool abs_binding_look_up(ABS_BINDING* b);
const char* abs_binding_base_form(ABS_BINDING* b);
const char* abs_binding_abbreviated_form(ABS_BINDING* b);
void abs_binding_release(ABS_BINDING* b);
void abs_binding_destroy(ABS_BINDING* b);

// The abbreviated-street step of z4open: 0 when the feature is off or its
// files opened; 1 after recording error 13 for the abbreviated-street file.
int abs_open_step(ABS_BINDING* b);

}  // namespace zemmitt
