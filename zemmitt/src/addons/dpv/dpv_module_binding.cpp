// DDPV binding: module loading, calls, the open step, release.
#include "addons/dpv/dpv_module_binding.h"

#include <cstring>

#include "addons/shared_object_loader.h"
#include "support/config.h"
#include "support/strutil.h"

namespace zemmitt {
namespace ddpv_binding_detail {

// Loads the DDPV module on first use and sends requests through its single numbered entry.
// ddpv_call binds when needed, and the wrappers around it choose an operation and cast the answer.
// The first error found stays in the binding record, where ddpv_open_step reads the outcome after
// handing out paths, opening the tables and comparing dates. Release destroys the instance before
// the module is freed.
DDPV_BINDING default_ddpv{};

DDPV_BINDING* or_default(DDPV_BINDING* b) { return b != nullptr ? b : &default_ddpv; }

const char* text_answer(std::intptr_t answer) { return reinterpret_cast<const char*>(answer); }

bool flag_on(const char* name) { return config_value_is(name, -1, "Y", -1) != 0; }

}  // namespace ddpv_binding_detail

int ddpv_bind(DDPV_BINDING* b) {
  b = ddpv_binding_detail::or_default(b);
  // A failed load is remembered as well: later calls get the same answer without trying again
  // until ddpv_unload clears the flag.
  if ((b->flags & kBindingAttempted) != 0) return b->error == 0 ? 1 : 0;
  b->flags |= kBindingAttempted;
  char path[CONFIG_PATH_MAX];
  config_build_path(path, sizeof path, "LIBPATH", kDdpvModuleName, "");
  b->module = load_module(path);
  if (b->module == nullptr) {
    b->error = SUBENGINE_MISSING_MODULE;
    return 0;
  }
  b->entry = reinterpret_cast<SubengineEntry>(bind_entry(b->module, "InterfaceDDPV"));
  if (b->entry == nullptr) b->error = SUBENGINE_INCOMPATIBLE;
  b->presence = bind_entry(b->module, "IsInterfaceDDPV");
  if (b->presence == nullptr) b->error = SUBENGINE_INCOMPATIBLE;
  if (b->entry != nullptr) {
    b->handle = reinterpret_cast<void*>(b->entry(nullptr, kDdpvCreate, 0, 0));
    if (b->handle == nullptr) b->error = SUBENGINE_NO_RESOURCES;
  }
  return b->error == 0 ? 1 : 0;
}

std::intptr_t ddpv_call(DDPV_BINDING* b, std::int32_t op, std::intptr_t a1, std::intptr_t a2) {
  b = ddpv_binding_detail::or_default(b);
  if ((b->flags & kBindingAttempted) == 0) ddpv_bind(b);
  // After a failed bind the answer is 0, which text_answer turns into a null pointer, so callers
  // of the text operations must check for null.
  if (b->handle == nullptr || b->entry == nullptr) return 0;
  return b->entry(b->handle, op, a1, a2);
}

std::int32_t ddpv_error_code(DDPV_BINDING* b) {
  b = ddpv_binding_detail::or_default(b);
  if (b->error == 0) b->error = static_cast<std::int32_t>(ddpv_call(b, kDdpvError, 0, 0));
  return b->error;
}

bool ddpv_has_error(DDPV_BINDING* b) { return ddpv_error_code(b) != 0; }

std::int32_t ddpv_set_error(DDPV_BINDING* b, std::int32_t code) {
  b = ddpv_binding_detail::or_default(b);
  // The first error wins: code is stored only when neither the binding nor the module already
  // reports one.
  if (ddpv_error_code(b) == 0) b->error = code;
  return b->error;
}

const char* ddpv_get_path(DDPV_BINDING* b, int slot) {
  return ddpv_binding_detail::text_answer(ddpv_call(b, kDdpvGetPath, slot, 0));
}

void ddpv_set_path(DDPV_BINDING* b, int slot, const char* path) {
  ddpv_call(b, kDdpvSetPath, slot, reinterpret_cast<std::intptr_t>(path));
}

const char* ddpv_get_date(DDPV_BINDING* b) { return ddpv_binding_detail::text_answer(ddpv_call(b, kDdpvDate, -1, 0)); }

std::intptr_t ddpv_open(DDPV_BINDING* b) { return ddpv_call(b, kDdpvOpen, -1, 0); }

const char* ddpv_table_info(DDPV_BINDING* b, int table) {
  return ddpv_binding_detail::text_answer(ddpv_call(b, kDdpvTableInfo, table, 0));
}

int ddpv_dates_match(DDPV_BINDING* b, const char* date) {
  if (ddpv_call(b, kDdpvComparable, 0, 0) == 0) return 0;
  const char* module_date = ddpv_get_date(b);
  const unsigned library = date != nullptr ? leading_digits_value(date, 6) : 0;
  const unsigned tables = module_date != nullptr ? leading_digits_value(module_date, 6) : 0;
  // A value of 0 stands for a date without digits and matches anything, so 202403 against 0 gives
  // 1 while 202403 against 202404 gives 0.
  return library == 0 || tables == 0 || library == tables ? 1 : 0;
}

void ddpv_walk_tables(DDPV_BINDING* b) {
  for (int table = 0; table < kDdpvSlotCount && ddpv_table_info(b, table) != nullptr; ++table) {
  }
}

bool ddpv_open_step(DDPV_BINDING* b, const char* date) {
  if (!ddpv_binding_detail::flag_on("DDPVFLAG")) return true;
  char path[2048];
  config_build_path(path, sizeof path, "DDPVPATH", "", "");
  if (path[0] != '\0') {
    for (int slot = 0; slot < kDdpvSlotCount; ++slot) {
      const char* current = ddpv_get_path(b, slot);
      // A slot that already has a path keeps it; DDPVPATH fills only the empty ones.
      if (current == nullptr || current[0] == '\0') ddpv_set_path(b, slot, path);
    }
  }
  if (ddpv_open(b) != 0) {
    if (ddpv_dates_match(b, date) == 0) ddpv_set_error(b, SUBENGINE_NOT_SYNCHRONIZED);
    else ddpv_walk_tables(b);
  }
  // ddpv_open has bound the module by now, so a library that failed to load shows up here even
  // though the open just answered 0.
  return ddpv_error_code(b) == 0;
}

void ddpv_unload(DDPV_BINDING* b) {
  b = ddpv_binding_detail::or_default(b);
  if ((b->flags & kBindingAttempted) == 0) return;
  // These point into the module's code, so they are cleared before it is freed.
  b->entry = nullptr;
  b->presence = nullptr;
  free_module(b->module);
  b->module = nullptr;
  b->flags &= ~kBindingAttempted;
}

void ddpv_release(DDPV_BINDING* b) {
  DDPV_BINDING* record = ddpv_binding_detail::or_default(b);
  if (record->handle != nullptr && record->entry != nullptr) record->entry(record->handle, kDdpvDestroy, 0, 0);
  ddpv_unload(record);
  if (b == nullptr) {
    // The default record is static and is zeroed for a later bind; any other record must have come
    // from new.
    std::memset(static_cast<void*>(record), 0, sizeof *record);
  } else {
    delete record;
  }
}

}  // namespace zemmitt
