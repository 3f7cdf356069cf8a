// The SuiteLink engine's entry: life of an engine, the per-module
// operations over the LCD table and the five data-file modules, the merged
// path, the header fields and the console test.
#include "addons/suitelink/suitelink_engine.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "addons/dpv/dpv_data_file.h"
#include "addons/suitelink/suitelink_file_checks.h"

namespace zemmitt {
namespace {

// Answers the numbered operations of the SuiteLink engine through the single entry slk_interface.
// The dispatcher picks the caller's engine, or a shared default for a null handle, and passes the
// operation to helpers that treat six modules alike: the LCD table through its own numbered
// interface, the five data files through their frames. A module number outside the range means all
// modules. Paths are set before the open, and a query needs its inputs set first. The merged path
// is kept in the engine until a close clears it.
constexpr std::intptr_t kSlkLcdDataSlot = 1;  // "slk_lcd"; slot 0 is "lcd.ndx"

// A failed allocation gives null rather than an exception; the entry then answers 0, which the
// binding reports as SUBENGINE_NO_RESOURCES.
slk_engine* slk_new_engine() {
  auto* engine = new (std::nothrow) slk_engine();
  if (engine != nullptr) lcd_table_init(&engine->lcd, kSlkLcdFileName);
  return engine;
}

slk_engine* slk_default_engine() {
  // The inner function runs once, on first use, so the LCD table is initialised a single time and
  // later calls find the engine with its state kept.
  static slk_engine* engine = [] {
    static slk_engine instance;
    lcd_table_init(&instance.lcd, kSlkLcdFileName);
    return &instance;
  }();
  return engine;
}

slk_engine* slk_or_default(void* handle) {
  return handle != nullptr ? static_cast<slk_engine*>(handle) : slk_default_engine();
}

// Other numbers are no error for the operations that take a module: they select all six.
bool slk_is_module(std::intptr_t module) { return module >= kSlkLcdModule && module < kSlkModuleCount; }

std::intptr_t slk_lcd_op(slk_engine* engine, std::int32_t op, std::intptr_t a1 = 0, std::intptr_t a2 = 0) {
  return lcd_interface(&engine->lcd, op, a1, a2);
}

// Gives null for the LCD module, which has no frame. Callers that use the pointer without a test
// must deal with the LCD case first, as the helpers below do.
slk_module* slk_frame_of(slk_engine* engine, int module) {
  switch (module) {
    case kSlkNineModule: return &engine->nine.frame;
    case kSlkNoiseModule: return &engine->noise.frame;
    case kSlkNormalModule: return &engine->normal.frame;
    case kSlkSuiteModule: return &engine->suites.frame;
    case kSlkHeaderModule: return &engine->header.frame;
    default: return nullptr;
  }
}

// Indexed by module number. The LCD module's entry is a filler that is not looked up, because both
// users of the table handle that module before they reach it.
constexpr SlkMember kSlkMemberOf[kSlkModuleCount] = {SlkMember::kNine,  SlkMember::kNine,  SlkMember::kNoise,
                                                     SlkMember::kNormal, SlkMember::kSuite, SlkMember::kHeader};

// ---- per module ----

void slk_close_one(slk_engine* engine, int module) {
  // The default case closes the header, so callers must pass a valid module number; an unknown one
  // would close the header file.
  switch (module) {
    case kSlkLcdModule: slk_lcd_op(engine, kLcdClose, kLcdBothSlots); break;
    case kSlkNineModule: slk_nine_close(&engine->nine); break;
    case kSlkNoiseModule: slk_noise_close(&engine->noise); break;
    case kSlkNormalModule: slk_normal_close(&engine->normal); break;
    case kSlkSuiteModule: slk_suite_close(&engine->suites); break;
    default: slk_header_close(&engine->header); break;
  }
}

bool slk_open_one(slk_engine* engine, int module) {
  switch (module) {
    case kSlkLcdModule: return slk_lcd_op(engine, kLcdOpen, kLcdBothSlots) != 0;
    case kSlkNineModule: return slk_nine_open(&engine->nine);
    case kSlkNoiseModule: return slk_noise_open(&engine->noise);
    case kSlkNormalModule: return slk_normal_open(&engine->normal);
    case kSlkSuiteModule: return slk_suite_open(&engine->suites);
    default: return slk_header_open(&engine->header);
  }
}

bool slk_is_open_one(slk_engine* engine, int module) {
  // Both LCD slots are opened and closed together, but the state, options and path of the module
  // are those of the data slot alone.
  if (module == kSlkLcdModule) return slk_lcd_op(engine, kLcdIsOpen, kSlkLcdDataSlot) != 0;
  return slk_module_is_open(slk_frame_of(engine, module));
}

std::int32_t slk_status_one(slk_engine* engine, int module) {
  if (module == kSlkLcdModule) return static_cast<std::int32_t>(slk_lcd_op(engine, kLcdError));
  return slk_frame_of(engine, module)->status;
}

std::uint32_t slk_options_one(slk_engine* engine, int module) {
  if (module == kSlkLcdModule) return static_cast<std::uint32_t>(slk_lcd_op(engine, kLcdOptions, kSlkLcdDataSlot));
  return slk_frame_of(engine, module)->options;
}

const char* slk_path_one(slk_engine* engine, int module) {
  if (module == kSlkLcdModule) return reinterpret_cast<const char*>(slk_lcd_op(engine, kLcdPath, kSlkLcdDataSlot));
  return slk_frame_of(engine, module)->path;
}

void slk_set_options_one(slk_engine* engine, int module, std::uint32_t options) {
  if (module == kSlkLcdModule) {
    slk_lcd_op(engine, kLcdSetOptions, kSlkLcdDataSlot, options);
    return;
  }
  slk_module_set_options(slk_frame_of(engine, module), options);
}

void slk_set_path_one(slk_engine* engine, int module, const char* directory, bool all) {
  const auto text = reinterpret_cast<std::intptr_t>(directory);
  if (module == kSlkLcdModule) {
    // Setting all paths reaches both LCD slots, while setting the LCD module by itself changes the
    // data slot and leaves the index slot's path alone.
    slk_lcd_op(engine, kLcdSetPath, all ? kLcdBothSlots : kSlkLcdDataSlot, text);
    return;
  }
  slk_module* frame = slk_frame_of(engine, module);
  // The flag tells slk_module_set_path that the directory is meant for all modules. It is cleared
  // afterwards, so a later call for one module is not taken for a common one.
  if (all) frame->flags |= kSlkSettingAll;
  slk_module_set_path(frame, kSlkMemberOf[module], directory);
  frame->flags &= ~kSlkSettingAll;
}

// ---- operations ----

std::intptr_t slk_close_op(slk_engine* engine, std::intptr_t module) {
  for (int m = 0; m < kSlkModuleCount; ++m)
    if (!slk_is_module(module) || module == m) slk_close_one(engine, m);
  // Engine flags and the merged path are dropped even when one module is closed, so the next
  // request for the common path builds it anew. The answer for one module is 1 when it is really
  // closed; for all modules it is 1 without a check.
  engine->flags = 0;
  std::memset(engine->merged_path, 0, sizeof engine->merged_path);
  return slk_is_module(module) ? (slk_is_open_one(engine, static_cast<int>(module)) ? 0 : 1) : 1;
}

std::intptr_t slk_is_open_op(slk_engine* engine, std::intptr_t module) {
  if (slk_is_module(module)) return slk_is_open_one(engine, static_cast<int>(module)) ? 1 : 0;
  for (int m = 0; m < kSlkModuleCount; ++m)
    if (!slk_is_open_one(engine, m)) return 0;
  return 1;
}

// A data file that disagrees with its header line is closed again, with
// status 15 (the table failed its validity test).
void slk_refuse_disagreeing_file(slk_engine* engine) {
  const int module = slk_first_disagreeing_file(engine);
  if (module < 0) return;
  // The close comes before the status is set, so nothing the close does to the status can
  // overwrite the reason for the refusal.
  slk_close_one(engine, module);
  if (module == kSlkLcdModule) {
    engine->lcd.error = kEngineInvalidTable;
  } else {
    slk_frame_of(engine, module)->status = kEngineInvalidTable;
  }
}

std::intptr_t slk_open_op(slk_engine* engine, std::intptr_t module) {
  if (slk_is_module(module)) return slk_open_one(engine, static_cast<int>(module)) ? 1 : 0;
  // Every module is tried even after one has failed, so each can report its own state and status.
  for (int m = 0; m < kSlkModuleCount; ++m) slk_open_one(engine, m);
  // Files are compared with the header only when all six are open, since the comparison needs both
  // sides. A refusal closes one of them, so the open state is asked again for the answer.
  if (slk_is_open_op(engine, kSlkAllModules) != 0) slk_refuse_disagreeing_file(engine);
  return slk_is_open_op(engine, kSlkAllModules);
}

// The lowest module number with a non-zero status wins: if module 2 holds 15 and module 4 holds 3,
// the answer is 15.
std::int32_t slk_status_op(slk_engine* engine) {
  for (int m = 0; m < kSlkModuleCount; ++m)
    if (const std::int32_t status = slk_status_one(engine, m); status != 0) return status;
  return 0;
}

std::uint32_t slk_options_op(slk_engine* engine, std::intptr_t module) {
  if (slk_is_module(module)) return slk_options_one(engine, static_cast<int>(module));
  // For all modules the bits are joined, so kSlkTestOptions answers 1 when at least one module has
  // at least one of the bits asked for.
  std::uint32_t options = 0;
  for (int m = 0; m < kSlkModuleCount; ++m) options |= slk_options_one(engine, m);
  return options;
}

void slk_set_options_op(slk_engine* engine, std::intptr_t module, std::uint32_t options) {
  for (int m = 0; m < kSlkModuleCount; ++m)
    if (!slk_is_module(module) || module == m) slk_set_options_one(engine, m, options);
}

void slk_set_path_op(slk_engine* engine, std::intptr_t module, const char* directory) {
  if (slk_is_module(module)) {
    slk_set_path_one(engine, static_cast<int>(module), directory, false);
    return;
  }
  // Raised for the whole round and lowered after the last module, so the engine can be seen to be
  // in the middle of a common setting.
  engine->flags |= kSlkEngineSettingAll;
  for (int m = 0; m < kSlkModuleCount; ++m) slk_set_path_one(engine, m, directory, true);
  engine->flags &= ~kSlkEngineSettingAll;
}

// The common start of the six paths: at each position the character of the
// first non-empty path that reaches it; where a later non-empty path
// differs (an ended path reads as a zero), a '/' ends the text.
const char* slk_merged_path(slk_engine* engine) {
  // A text already built is returned as it stands. When all paths are empty nothing is stored, and
  // the next call tries again.
  if (engine->merged_path[0] != '\0') return engine->merged_path;
  const char* paths[kSlkModuleCount];
  std::size_t lengths[kSlkModuleCount];
  for (int m = 0; m < kSlkModuleCount; ++m) {
    paths[m] = slk_path_one(engine, m);
    lengths[m] = strnlen(paths[m], kSlkPathSize);
  }
  // No terminator is written here; the text relies on the zero bytes already in the buffer, and
  // the last byte is left alone for that reason.
  for (std::size_t at = 0; at < kSlkPathSize - 1; ++at) {
    int first = -1;
    for (int m = 0; m < kSlkModuleCount && first < 0; ++m)
      if (lengths[m] > at) first = m;
    if (first < 0) break;
    const char c = paths[first][at];
    // Only paths after the first one that reaches this position are compared, so order matters.
    // "/a/b" before "/a" differs at position 2 and gives "/a/", but "/a" before "/a/b" gives
    // "/a/b", because the shorter path is no longer looked at.
    for (int m = first + 1; m < kSlkModuleCount; ++m) {
      if (lengths[m] == 0) continue;
      const char other = lengths[m] > at ? paths[m][at] : '\0';
      if (other != c) {
        engine->merged_path[at] = '/';
        return engine->merged_path;
      }
    }
    engine->merged_path[at] = c;
  }
  return engine->merged_path;
}

std::intptr_t slk_path_op(slk_engine* engine, std::intptr_t module) {
  if (slk_is_module(module)) return reinterpret_cast<std::intptr_t>(slk_path_one(engine, static_cast<int>(module)));
  return reinterpret_cast<std::intptr_t>(slk_merged_path(engine));
}

std::intptr_t slk_header_value_op(slk_engine* engine, std::intptr_t data_file, std::intptr_t field) {
  // The view is switched to the wanted data file before the field is read, and it stays there for
  // later reads. A field out of range gives 0, which a caller sees as a null text.
  slk_header_view(&engine->header, data_file);
  if (field < 0 || field >= kSlkHeaderFields) return 0;
  return reinterpret_cast<std::intptr_t>(engine->header.fields[field]);
}

std::intptr_t slk_header_width_op(slk_engine* engine, std::intptr_t field) {
  // Widths can be asked for before any value has been read, so data file 0 is viewed first when no
  // fields are set yet.
  if (!engine->header.fields_set) slk_header_view(&engine->header, 0);
  if (field < 0 || field >= kSlkHeaderFields) return 0;
  return engine->header.widths[field];
}

std::intptr_t slk_set_input_op(slk_engine* engine, std::intptr_t field, const char* text) {
  switch (field) {
    case kSlkFirmInput: slk_tokenize(engine, text); break;
    case kSlkPrimaryInput: slk_set_primary(engine, text); break;
    case kSlkZipInput: slk_set_zip(engine, text); break;
    default: break;
  }
  return 0;
}

void slk_close_all_and_reset(slk_engine* engine) {
  // The files are closed before the engine is overwritten, or their open state would be lost with
  // the old contents. The overwrite also undoes the set-up of the LCD table, which is therefore
  // repeated afterwards.
  slk_close_op(engine, kSlkAllModules);
  *engine = slk_engine();
  lcd_table_init(&engine->lcd, kSlkLcdFileName);
}

std::intptr_t slk_destroy(slk_engine* engine, void* handle) {
  // The default engine has static storage and must not be deleted, so it is closed and reset for
  // further use. An engine from kSlkCreate is deleted, and its handle is invalid from then on.
  if (handle == nullptr || engine == slk_default_engine()) {
    slk_close_all_and_reset(engine);
    return 0;
  }
  slk_close_op(engine, kSlkAllModules);
  delete engine;
  return 0;
}

// ---- console test ----

// Reads one line of which at most max characters are kept; the rest of the
// line is dropped with its line end. False at the end of the input.
bool slk_console_read(char* out, std::size_t max) {
  // The prompt has no line end, so it is flushed before the wait for input. The buffer needs max +
  // 1 bytes for the terminator, which is why callers pass their size less one.
  std::fflush(stdout);
  int c = std::getchar();
  if (c == EOF) {
    out[0] = '\0';
    return false;
  }
  std::size_t n = 0;
  for (; c != EOF && c != '\n'; c = std::getchar())
    if (n < max) out[n++] = static_cast<char>(c);
  // Drops the carriage return of a line ended by CR LF. A last line without a line end still
  // counts as read; the end of input is reported by the next call.
  if (n > 0 && out[n - 1] == '\r') --n;
  out[n] = '\0';
  return true;
}

void slk_print_field(slk_engine* engine, std::intptr_t data_file, int field) {
  const char* name = slk_header_field_name(field);
  const auto* value = reinterpret_cast<const char*>(slk_header_value_op(engine, data_file, field));
  // The value is fetched before the width, so the file is already viewed. The width limits the
  // print, so the output does not run past the field even where no terminator lies within it.
  std::printf("\n<%s>%.*s</%s>", name, static_cast<int>(slk_header_width_op(engine, field)), value, name);
}

void slk_print_header(slk_engine* engine) {
  // Fields 0 to 16 are printed once, from the view of data file 0; the fields from 17 on are
  // printed again for each data file.
  for (int field = 0; field < 17; ++field) slk_print_field(engine, 0, field);
  for (int file = 0; file < kSlkHeaderDataFiles; ++file)
    for (int field = 17; field < kSlkHeaderFields; ++field) slk_print_field(engine, file, field);
}

void slk_print_result(slk_engine* engine) {
  if (!slk_found(engine)) {
    std::fputs("\nNOT FOUND", stdout);
    return;
  }
  for (std::uint32_t t = 0; t < engine->token_count; ++t) std::printf("\n<TOKEN>%s</TOKEN>", engine->tokens[t]);
  // The labels are indexed by slot number, so their order must follow the slots from kSlkFirmSlot
  // to kSlkLcdSlot.
  static constexpr const char* kSlkPrintedLabels[] = {"FIRM", "PRIMARY", "UNIT", "SECONDARY", "ZIPCODE", "LCD"};
  for (int slot = kSlkFirmSlot; slot <= kSlkLcdSlot; ++slot) {
    const char* value = engine->slots[slot] != nullptr ? engine->slots[slot] : "";
    std::printf("\n<%s>%s</%s>", kSlkPrintedLabels[slot], value, kSlkPrintedLabels[slot]);
  }
  std::printf("\n<EMDP>%s</EMDP>", engine->key_hex);
}

std::intptr_t slk_selftest() {
  slk_engine* engine = slk_default_engine();
  std::fputs("*******************************************\n", stdout);
  std::printf("*            SUITELINK %s            *\n", kSlkEngineVersion);
  std::fputs("*******************************************\n", stdout);
  std::fputs("\n\nEnter data pathname: ", stdout);
  char directory[512];
  slk_console_read(directory, sizeof directory - 1);
  slk_set_path_op(engine, kSlkAllModules, directory);
  std::printf("\nOPENED:     %d", static_cast<int>(slk_open_op(engine, kSlkAllModules)));
  // Any status other than 0 ends the test and becomes its answer, before the header is printed or
  // a query is made.
  if (const std::int32_t status = slk_status_op(engine); status != 0) {
    std::printf("\nERROR CODE: %d", status);
    std::fflush(stdout);
    return status;
  }
  slk_print_header(engine);
  char firm[kSlkFirmSize];
  char primary[kSlkFirmSize];
  char zip[kSlkFirmSize];
  char answer[8];
  do {
    std::fputs("\nEnter firm:             ", stdout);
    // The end of input at any prompt leaves the loop and counts as a normal end with answer 0.
    if (!slk_console_read(firm, sizeof firm - 1)) break;
    std::fputs("\nEnter primary number:   ", stdout);
    if (!slk_console_read(primary, sizeof primary - 1)) break;
    std::fputs("\nEnter 9 digit zipcode:  ", stdout);
    if (!slk_console_read(zip, sizeof zip - 1)) break;
    slk_set_input_op(engine, kSlkFirmInput, firm);
    slk_set_input_op(engine, kSlkPrimaryInput, primary);
    slk_set_input_op(engine, kSlkZipInput, zip);
    slk_query(engine);
    slk_print_result(engine);
    std::fputs("\n\nWould you like to continue (Y/N): ", stdout);
    if (!slk_console_read(answer, sizeof answer - 1)) break;
  } while (answer[0] == 'Y' || answer[0] == 'y');
  std::fflush(stdout);
  return 0;
}

std::intptr_t slk_text(const char* text) { return reinterpret_cast<std::intptr_t>(text); }

// The raw handle comes along with the engine because slk_destroy has to tell a null handle from a
// created one. Numbers and texts share one return type, so the caller must know from the operation
// which of them it gets.
std::intptr_t slk_dispatch(slk_engine* engine, void* handle, std::int32_t op, std::intptr_t a1, std::intptr_t a2) {
  switch (op) {
    case kSlkClose: return slk_close_op(engine, a1);
    case kSlkDestroy: return slk_destroy(engine, handle);
    case kSlkHeaderValue: return slk_header_value_op(engine, a1, a2);
    case kSlkHeaderName: return slk_text(slk_header_field_name(a1));
    case kSlkHeaderWidth: return slk_header_width_op(engine, a1);
    case kSlkToken:
      // The sign is tested first, because a negative number cast to unsigned would be a huge
      // index; the count then keeps unused token places out of reach.
      return a1 >= 0 && static_cast<std::uintptr_t>(a1) < engine->token_count ? slk_text(engine->tokens[a1]) : 0;
    case kSlkStatus: return slk_status_op(engine);
    case kSlkStatusText: return slk_text(engine_error_text(slk_status_op(engine)));
    case kSlkResult: return a1 >= 0 && a1 < kSlkSlotCount ? slk_text(engine->slots[a1]) : 0;
    case kSlkTokenCount: return engine->token_count;
    case kSlkGetOptions: return slk_options_op(engine, a1);
    case kSlkGetPath: return slk_path_op(engine, a1);
    case kSlkVersion: return slk_text(kSlkEngineVersion);
    case kSlkFound: return slk_found(engine) ? 1 : 0;
    case kSlkTestOptions: return (slk_options_op(engine, a1) & static_cast<std::uint32_t>(a2)) != 0 ? 1 : 0;
    case kSlkIsOpen: return slk_is_open_op(engine, a1);
    case kSlkOpen: return slk_open_op(engine, a1);
    case kSlkQuery: return slk_query(engine);
    case kSlkSetInput: return slk_set_input_op(engine, a1, reinterpret_cast<const char*>(a2));
    case kSlkSetOptions: slk_set_options_op(engine, a1, static_cast<std::uint32_t>(a2)); return 0;
    case kSlkSetPath: slk_set_path_op(engine, a1, reinterpret_cast<const char*>(a2)); return 0;
    case kSlkSelftest: return slk_selftest();
    default: return 0;
  }
}

}  // namespace

const char* slk_module_file_name(int module) {
  // The LCD name is answered first because the member table does not hold it; the range test then
  // guards the table's index.
  if (module == kSlkLcdModule) return kSlkLcdFileName;
  if (module < 0 || module >= kSlkModuleCount) return nullptr;
  return slk_member_file_name(kSlkMemberOf[module]);
}

std::intptr_t slk_interface(void* handle, std::int32_t op, std::intptr_t a1, std::intptr_t a2) {
  try {
    // Creation is handled before a null handle is resolved, so it makes a separate engine instead
    // of acting on the default one.
    if (op == kSlkCreate) return reinterpret_cast<std::intptr_t>(slk_new_engine());
    return slk_dispatch(slk_or_default(handle), handle, op, a1, a2);
  } catch (...) {
    // No exception leaves the entry. The caller sees 0, the same answer as for a null text, a
    // query without a result or an unknown operation.
    return 0;
  }
}

}  // namespace zemmitt
