// The SuiteLink binding and its step of z4open.
#include "addons/suitelink/suitelink_binding.h"

#include <cstring>
#include <string>

#include "addons/suitelink/suitelink_engine.h"
#include "support/config.h"
#include "support/errors.h"
#include "support/table_path.h"

namespace zemmitt {
namespace {

// Turns plain calls into numbered operations on the SuiteLink engine and keeps the handle, flags,
// error code and common date in one binding record. Calls to the engine pass through slnk_call,
// which binds on first use. slnk_open_step sets the paths before it opens the files and records a
// refusal; later the query fields are set, slnk_query runs and the result texts are read. An error
// code held in the binding hides the engine's own status until slnk_release clears it.
constexpr std::intptr_t kSlnkHeaderDateField = 10;
constexpr std::size_t kSlnkDateWidth = 6;
constexpr std::size_t kSlnkFirmBuffer = 64;
constexpr std::size_t kSlnkShortBuffer = 16;

SLNK_BINDING& slnk_default_binding() {
  static SLNK_BINDING binding;
  return binding;
}

SLNK_BINDING* slnk_or_default(SLNK_BINDING* b) { return b != nullptr ? b : &slnk_default_binding(); }

// Turns a null answer into an empty text, so callers can test the first character or build a
// string without a null check.
const char* slnk_text_of(SLNK_BINDING* b, std::int32_t op, std::intptr_t a1) {
  const char* text = reinterpret_cast<const char*>(slnk_call(b, op, a1, 0));
  return text != nullptr ? text : "";
}

// The text up to its terminator in a zero-filled buffer of Size bytes, cut
// to fit, handed to the engine as query field.
template <std::size_t Size>
void slnk_send_field(SLNK_BINDING* b, std::int32_t field, const char* text) {
  // The last byte stays zero because at most Size - 1 characters are copied: a 20-character
  // primary number in the 16-byte buffer arrives as 15. A null text sends an empty field, which
  // replaces leaving the old value unmentioned. The buffer lives only for this call.
  char buffer[Size] = {};
  if (text != nullptr) std::memcpy(buffer, text, strnlen(text, Size - 1));
  slnk_call(b, kSlkSetInput, field, reinterpret_cast<std::intptr_t>(buffer));
}

int slnk_read_error() { return static_cast<int>(slnk_error_code(nullptr)); }

// Folds file i's date into the common date field.
void slnk_fold_date(SLNK_BINDING* b, int i) {
  // Needs a resolved binding, since b is dereferenced here. An undated file leaves the common date
  // as it is, and a file that differs empties it: "202401" followed by "202402" gives "".
  const char* file_date = slnk_data_date(b, i);
  if (file_date[0] == '\0') return;
  if (b->date[0] == '\0') {
    std::memcpy(b->date, file_date, strnlen(file_date, kSlnkDateWidth));
  } else if (std::strncmp(b->date, file_date, kSlnkDateWidth) != 0) {
    std::memset(b->date, 0, sizeof b->date);
  }
}

// What the open step of the files in directory reports: the first file
// that did not open, with the engine's reason when it is there and the
// binding's message when it is missing (the engine keeps no path for it).
std::string slnk_refusal_text(SLNK_BINDING* b, const char* directory) {
  for (std::intptr_t file = 0; file < kSlkModuleCount; ++file) {
    if (slnk_file_open(b, file)) continue;
    const char* path = slnk_get_path(b, file);
    if (path[0] == '\0' || !is_readable_file(path)) {
      std::string missing = directory;
      append_file_name(missing, slk_module_file_name(static_cast<int>(file)));
      return missing + " is missing: " + slnk_error_message(b);
    }
    // The engine's text is read directly here, because slnk_error_message would answer with the
    // binding's code 133 and hide the reason this file was refused.
    std::string refusal = std::string(path) + " could not be opened: " + slnk_text_of(b, kSlkStatusText, 0);
    // A data file refused as invalid disagrees with its line of the header,
    // which either of the two may have lost.
    if (file != kSlkHeaderModule && slnk_call(b, kSlkStatus, 0, 0) == kEngineInvalidTable) {
      refusal += std::string(" (its size or digest is not the one ") + slk_module_file_name(kSlkHeaderModule) + " gives)";
    }
    return refusal;
  }
  // Reached when each file answers as open and yet an error code is set.
  return slnk_error_message(b);
}

}  // namespace

int slnk_bind(SLNK_BINDING* b) {
  b = slnk_or_default(b);
  if ((b->flags & kBindingAttempted) != 0) return b->error == 0 ? 1 : 0;
  // The flag is raised before the instance is created, so a failed create is not repeated on each
  // later call; the stored error answers instead.
  b->flags |= kBindingAttempted;
  b->entry = &slk_interface;
  b->handle = reinterpret_cast<void*>(b->entry(nullptr, kSlkCreate, 0, 0));
  if (b->handle == nullptr) b->error = SUBENGINE_NO_RESOURCES;
  return b->error == 0 ? 1 : 0;
}

std::intptr_t slnk_call(SLNK_BINDING* b, std::int32_t op, std::intptr_t a1, std::intptr_t a2) {
  b = slnk_or_default(b);
  if ((b->flags & kBindingAttempted) == 0) slnk_bind(b);
  // A failed create leaves the handle null, so each operation then answers 0, which slnk_text_of
  // turns into "".
  if (b->entry == nullptr || b->handle == nullptr) return 0;
  return b->entry(b->handle, op, a1, a2);
}

std::int32_t slnk_error_code(SLNK_BINDING* b) {
  b = slnk_or_default(b);
  if (b->error != 0) return b->error;
  return static_cast<std::int32_t>(slnk_call(b, kSlkStatus, 0, 0));
}

bool slnk_has_error(SLNK_BINDING* b) { return slnk_error_code(b) != 0; }

const char* slnk_error_message(SLNK_BINDING* b) {
  b = slnk_or_default(b);
  if (b->error != 0) {
    const char* text = subengine_binding_text(b->error);
    return text != nullptr ? text : "";
  }
  return slnk_text_of(b, kSlkStatusText, 0);
}

bool slnk_unusable(SLNK_BINDING* b) {
  b = slnk_or_default(b);
  // The handle is tested before the error code, because asking for the code goes through slnk_call
  // and could create an engine merely to learn that it is unusable.
  if ((b->flags & kSlnkDataOpen) == 0 || b->handle == nullptr) return true;
  return slnk_error_code(b) != 0;
}

bool slnk_found(SLNK_BINDING* b) { return !slnk_unusable(b) && slnk_call(b, kSlkFound, 0, 0) != 0; }

bool slnk_query(SLNK_BINDING* b) {
  if (slnk_unusable(b)) return false;
  slnk_call(b, kSlkQuery, 0, 0);
  // The answer of the query operation is not used; slnk_found asks again and also gives false when
  // the query itself left an error status.
  return slnk_found(b);
}

void slnk_set_firm(SLNK_BINDING* b, const char* firm) { slnk_send_field<kSlnkFirmBuffer>(b, kSlkFirmInput, firm); }

void slnk_set_primary(SLNK_BINDING* b, const char* primary) {
  slnk_send_field<kSlnkShortBuffer>(b, kSlkPrimaryInput, primary);
}

void slnk_set_zip4(SLNK_BINDING* b, const char* zip4) { slnk_send_field<kSlnkShortBuffer>(b, kSlkZipInput, zip4); }

const char* slnk_result_designator(SLNK_BINDING* b) { return slnk_text_of(b, kSlkResult, kSlkUnitSlot); }

const char* slnk_result_number(SLNK_BINDING* b) { return slnk_text_of(b, kSlkResult, kSlkSecondarySlot); }

bool slnk_file_open(SLNK_BINDING* b, std::intptr_t file) { return slnk_call(b, kSlkIsOpen, file, 0) != 0; }

bool slnk_check_tables(SLNK_BINDING* b) {
  b = slnk_or_default(b);
  // The flag is raised first and dropped at the first file that does not answer, so a file closed
  // since the last check also takes it away.
  b->flags |= kSlnkDataOpen;
  for (std::intptr_t file = 0; file < kSlkModuleCount; ++file) {
    if (!slnk_file_open(b, file)) {
      b->flags &= ~kSlnkDataOpen;
      break;
    }
  }
  if ((b->flags & kSlnkDataOpen) == 0) b->error = SUBENGINE_MISSING_TABLES;
  return (b->flags & kSlnkDataOpen) != 0;
}

bool slnk_open_tables(SLNK_BINDING* b, std::intptr_t file) {
  const bool opened = slnk_call(b, kSlkOpen, file, 0) != 0;
  if (slnk_check_tables(b)) return true;
  // With a single file number this can be true while other files are still closed: the answer then
  // speaks for that file, not for the whole set, which kSlnkDataOpen tracks.
  return slnk_file_open(b, file) || opened;
}

const char* slnk_data_date(SLNK_BINDING* b, int i) {
  b = slnk_or_default(b);
  if (i >= 0 && i < kSlkModuleCount) {
    const char* text = reinterpret_cast<const char*>(slnk_call(b, kSlkHeaderValue, i, kSlnkHeaderDateField));
    return text != nullptr ? text : "";
  }
  for (int file = 0; file < kSlkModuleCount; ++file) {
    slnk_fold_date(b, file);
    // Stops once the date is empty, because the next file would otherwise find an empty field and
    // put its own date there as the common one.
    if (b->date[0] == '\0') break;
  }
  return b->date;
}

std::intptr_t slnk_set_path(SLNK_BINDING* b, std::intptr_t file, const char* path) {
  return slnk_call(b, kSlkSetPath, file, reinterpret_cast<std::intptr_t>(path));
}

const char* slnk_get_path(SLNK_BINDING* b, std::intptr_t file) { return slnk_text_of(b, kSlkGetPath, file); }

std::intptr_t slnk_set_options(SLNK_BINDING* b, std::intptr_t which, std::intptr_t value) {
  return slnk_call(b, kSlkSetOptions, which, value);
}

std::intptr_t slnk_get_options(SLNK_BINDING* b, std::intptr_t which) { return slnk_call(b, kSlkGetOptions, which, 0); }

std::intptr_t slnk_is_options(SLNK_BINDING* b, std::intptr_t which, std::intptr_t bits) {
  return slnk_call(b, kSlkTestOptions, which, bits);
}

const char* slnk_version(SLNK_BINDING* b) { return slnk_text_of(b, kSlkVersion, 0); }

void slnk_unbind(SLNK_BINDING* b) {
  b = slnk_or_default(b);
  if ((b->flags & kBindingAttempted) == 0) return;
  // The engine is destroyed while entry and handle are still known. Clearing the attempted flag
  // below lets the next slnk_call bind again; the error code and date stay as they are.
  if (b->entry != nullptr && b->handle != nullptr) b->entry(b->handle, kSlkDestroy, 0, 0);
  b->handle = nullptr;
  b->entry = nullptr;
  b->module = nullptr;  // the engine is built in: there is no module to free
  b->flags &= ~kBindingAttempted;
}

void slnk_release(SLNK_BINDING* b) {
  b = slnk_or_default(b);
  // Unbinding must come before the zero fill, which would otherwise lose the handle and leave the
  // engine undestroyed.
  slnk_unbind(b);
  std::memset(static_cast<void*>(b), 0, sizeof *b);
}

int slnk_open_step(SLNK_BINDING* b) {
  if (config_value_is("SLNKFLAG", -1, "Y", -1) == 0) return 0;
  char directory[CONFIG_PATH_MAX];
  config_build_path(directory, sizeof directory, "SLNKPATH", "", "");
  set_subengine_error_reader(Z4ERR_SUITELINK, &slnk_read_error);
  // The paths must be set before the open, which takes its files from them.
  slnk_set_path(b, kSlkAllModules, directory);
  slnk_open_tables(b, kSlkAllModules);
  // The result of the open is not needed: this test covers both a binding code, such as 133 for a
  // file that did not open, and a status of the engine.
  if (!slnk_has_error(b)) return 0;
  set_last_error(Z4ERR_SUITELINK, FILE_SUITELINK, slnk_refusal_text(b, directory).c_str());
  return 1;
}

}  // namespace zemmitt
