#pragma once
// The binding of the library's SuiteLink engine: created on first use,
// reached through its numbered entry, opened by z4open and released at
// close. A null binding is the process-wide default binding, which every
// caller in the library uses.

#include <cstdint>

#include "addons/subengine.h"

namespace zemmitt {

inline constexpr std::uint32_t kSlnkDataOpen = 0x20;  // all six files answer
inline constexpr std::size_t kSlnkDateSize = 16;

struct SLNK_BINDING {
  SubengineEntry entry;
  void* handle;
  void* module;  // never set: the engine is the library's own
  std::int32_t error;  // a binding code (128 or 133), 0 for none
  std::uint32_t flags;  // kBindingAttempted, kSlnkDataOpen
  char date[kSlnkDateSize];  // the date common to the six files (six characters)
};

// Binds the engine and creates its instance, once until release; 1 when the
// binding holds no error.
int slnk_bind(SLNK_BINDING* b);
// The engine's operation when an instance exists, else 0.
std::intptr_t slnk_call(SLNK_BINDING* b, std::int32_t op, std::intptr_t a1, std::intptr_t a2);
// The binding's code, else the engine's status.
std::int32_t slnk_error_code(SLNK_BINDING* b);
bool slnk_has_error(SLNK_BINDING* b);
const char* slnk_error_message(SLNK_BINDING* b);
// true unless the files are open, an instance exists and nothing failed.
bool slnk_unusable(SLNK_BINDING* b);
bool slnk_found(SLNK_BINDING* b);
// Runs the query on the fields set; whether a suite was found.
bool slnk_query(SLNK_BINDING* b);
// Query fields: texts copied through zero-filled buffers of 64, 16 and 16
// bytes, cut to fit.
void slnk_set_firm(SLNK_BINDING* b, const char* firm);
void slnk_set_primary(SLNK_BINDING* b, const char* primary);
void slnk_set_zip4(SLNK_BINDING* b, const char* zip4);
// The found suite's designator and number ("" when none).
const char* slnk_result_designator(SLNK_BINDING* b);
const char* slnk_result_number(SLNK_BINDING* b);
bool slnk_file_open(SLNK_BINDING* b, std::intptr_t file);
// Asks files 0-5 in order; flag kSlnkDataOpen stays only while each answers,
// else binding code 133 replaces any earlier code. Answers the flag.
bool slnk_check_tables(SLNK_BINDING* b);
bool slnk_open_tables(SLNK_BINDING* b, std::intptr_t file);
// File i's date text for 0-5; for any other i the six-character date all
// dated files share ("" when they disagree or file 0 has none).
const char* slnk_data_date(SLNK_BINDING* b, int i);
std::intptr_t slnk_set_path(SLNK_BINDING* b, std::intptr_t file, const char* path);
const char* slnk_get_path(SLNK_BINDING* b, std::intptr_t file);
std::intptr_t slnk_set_options(SLNK_BINDING* b, std::intptr_t which, std::intptr_t value);
std::intptr_t slnk_get_options(SLNK_BINDING* b, std::intptr_t which);
std::intptr_t slnk_is_options(SLNK_BINDING* b, std::intptr_t which, std::intptr_t bits);
const char* slnk_version(SLNK_BINDING* b);
void slnk_unbind(SLNK_BINDING* b);
// Unbinds and zero-fills the binding (the close sequence runs it).
void slnk_release(SLNK_BINDING* b);

// The SuiteLink step of z4open: 0 when the feature is off or its six files
// opened; 1 after recording error 12 for the SuiteLink file with the
// engine's message.
int slnk_open_step(SLNK_BINDING* b);

}  // namespace zemmitt
