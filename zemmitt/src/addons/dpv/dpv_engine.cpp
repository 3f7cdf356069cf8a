// The DPV engine: table slots, query inputs, lazily computed answers.
#include "addons/dpv/dpv_engine.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <new>
#include <string>

#include "platform/ascii.h"
#include "support/table_path.h"

namespace zemmitt {
namespace dpv_engine_detail {

namespace ascii = platform::ascii;

// Maps the operation numbers of dpv_interface onto the engine's slots, its key, two digests and an
// LCD table. Slots 16 and 17 are forwarded to the LCD interface; the others use their own
// dpv_table. Input setters only record changes: the next lookup drops the old answers, then probes
// the one slot asked for, and the digest is brought up to date inside that probe. Set paths before
// opening, as an open slot ignores a new one. The error code, flag word and common caches are
// shared by the slots, so an operation on one can change what is reported for another.
constexpr const char* kSlotFileNames[kDpvSlotCount] = {
    "dphe.hsa", "dphe.hsb", "dphe.hsc", "dphe.hsd", nullptr,    "dphe.hst", "dphe.hss",
    "dphe.hsv", "dphe.hsl", "dphe.hsk", "dphe.hs1", "dphe.hs2", "dphe.hs3", "dphe.hs4",
    "dphe.hsx", "dphe.hse", "lcd.ndx",  "lcd",      "dphe.hsp", "dphe.hsn", "dphe.hsu",
    "dphe.hsy", "dphe.hsz", "dphe.hsr", nullptr,    nullptr};

// Bits that a caller cannot change through kDpvSetOptions; set_options_one takes them from the
// table's present word.
constexpr std::uint32_t kStateOptions = kDpvKeptOption | kTableTrailerValid | kTablePathExists;

bool is_slot(std::intptr_t slot) { return slot >= 0 && slot < kDpvSlotCount; }
bool is_lcd_slot(std::intptr_t slot) { return slot == kDpvLcdIndexSlot || slot == kDpvLcdDataSlot; }
// Slot 16 becomes LCD file 0 and slot 17 becomes file 1.
int lcd_file_of(std::intptr_t slot) { return static_cast<int>(slot - kDpvLcdIndexSlot); }

// Null turns into an empty text, so the setters can measure and compare it without a test of their
// own.
const char* text_arg(std::intptr_t a) {
  const char* text = reinterpret_cast<const char*>(a);
  return text != nullptr ? text : "";
}
std::intptr_t text_result(const char* text) { return reinterpret_cast<std::intptr_t>(text); }

std::intptr_t lcd_call(dpv_engine* engine, std::int32_t op, std::intptr_t a1 = 0, std::intptr_t a2 = 0) {
  return lcd_interface(engine->lcd, op, a1, a2);
}

// Needed after each zero fill: 0 is a valid descriptor number, and slot_open takes a value >= 0 as
// open.
void reset_slots(dpv_engine* engine) {
  for (dpv_table& slot : engine->slots) dpv_table_reset(&slot);
}

// The default engine owns its parts like a created one.
// Its parts are static objects too: nothing of it is on the heap.
struct default_parts {
  dp_key key{};
  DIGEST_OBJECT key_digest{};
  DIGEST_OBJECT line_digest{};
  lcd_table lcd{};
};

void attach_default_parts(dpv_engine* engine, default_parts& parts) {
  // The fill wipes pointers and descriptors, so destroy_engine has to close the slots before it
  // comes here, and the part pointers can be set only afterwards.
  std::memset(static_cast<void*>(engine), 0, sizeof *engine);
  std::memset(static_cast<void*>(&parts), 0, sizeof parts);
  lcd_table_init(&parts.lcd, "lcd");
  engine->self = engine;
  engine->key = &parts.key;
  engine->key_digest = &parts.key_digest;
  engine->line_digest = &parts.line_digest;
  engine->lcd = &parts.lcd;
  reset_slots(engine);
}

default_parts& default_parts_of_engine() {
  static default_parts parts;
  return parts;
}

dpv_engine* default_engine() {
  static dpv_engine engine;
  // The initializer of a function-local static runs once, on the first call, so later calls find
  // the engine attached and do not zero it again.
  static const bool attached = [] {
    attach_default_parts(&engine, default_parts_of_engine());
    return true;
  }();
  static_cast<void>(attached);
  return &engine;
}

dpv_engine* or_default(void* handle) {
  return handle != nullptr ? static_cast<dpv_engine*>(handle) : default_engine();
}

bool slot_open(dpv_engine* engine, int slot) {
  if (is_lcd_slot(slot)) return lcd_call(engine, kLcdIsOpen, lcd_file_of(slot)) != 0;
  return engine->slots[slot].descriptor >= 0;
}

bool all_open(dpv_engine* engine) {
  for (int i = 0; i < kDpvSlotCount; ++i) {
    if (!slot_open(engine, i)) return false;
  }
  return true;
}

// Closes one slot; then, unless every slot is open, the error code, flag
// word and common caches are cleared.
void close_slot(dpv_engine* engine, int slot) {
  if (is_lcd_slot(slot)) {
    // The LCD table keeps its own state, so the shared error, flags and caches are left alone.
    lcd_call(engine, kLcdClose, lcd_file_of(slot));
    return;
  }
  dpv_table_close(&engine->slots[slot]);
  // This also drops an error recorded for another slot and the mark that inputs have changed;
  // validate_slot orders its steps with that in mind.
  if (!all_open(engine)) {
    engine->error = kEngineOk;
    engine->flags = 0;
    engine->common_date[0] = '\0';
    engine->common_path[0] = '\0';
  }
}

std::intptr_t close_op(dpv_engine* engine, std::intptr_t slot) {
  if (is_lcd_slot(slot)) {
    close_slot(engine, static_cast<int>(slot));
    return 0;
  }
  if (is_slot(slot)) {
    close_slot(engine, static_cast<int>(slot));
  } else {
    // A number outside 0 to 25, such as -1, stands for all slots.
    for (int i = 0; i < kDpvSlotCount; ++i) close_slot(engine, i);
  }
  // 1 reports that at least one slot is not open after the close.
  return all_open(engine) ? 0 : 1;
}

// Opens one slot. A failure closes only that slot and records its code.
bool open_slot(dpv_engine* engine, int slot) {
  if (is_lcd_slot(slot)) return lcd_call(engine, kLcdOpen, lcd_file_of(slot)) != 0;
  dpv_table& table = engine->slots[slot];
  // A slot without a file name fails quietly: no error is recorded, and validate_slot relies on
  // this.
  if (kSlotFileNames[slot] == nullptr) return false;
  const std::int32_t code = dpv_table_open(&table);
  // Success leaves an earlier error in place; open_op therefore clears the code itself to see the
  // outcome of each slot.
  if (code != kEngineOk) engine->error = code;
  return table.descriptor >= 0;
}

// Open all: the first failure's code is the one that stays.
std::intptr_t open_op(dpv_engine* engine, std::intptr_t slot) {
  if (is_slot(slot)) return open_slot(engine, static_cast<int>(slot)) ? 1 : 0;
  std::int32_t first_failure = kEngineOk;
  for (int i = 0; i < kDpvSlotCount; ++i) {
    const std::int32_t before = engine->error;
    // If slot 3 fails with 6 and slot 5 with 15, slot 4 in between gets the 6 restored, the loop
    // ends with 15, and the line after the loop puts back 6. If no slot fails, the code from
    // before the call survives.
    engine->error = kEngineOk;
    open_slot(engine, i);
    if (first_failure == kEngineOk) first_failure = engine->error;
    if (engine->error == kEngineOk) engine->error = before;
  }
  if (first_failure != kEngineOk) engine->error = first_failure;
  return all_open(engine) ? 1 : 0;
}

void clear_caches(dpv_engine* engine) {
  engine->common_date[0] = '\0';
  engine->common_path[0] = '\0';
}

void set_path_one(dpv_engine* engine, int slot, const char* directory) {
  dpv_table& table = engine->slots[slot];
  // An open slot keeps the path it was opened with, even during a sweep over all slots.
  if (slot_open(engine, slot)) return;
  table.options &= ~kTablePathExists;
  std::string path = trimmed_directory(directory, kLcdPathSize);
  const std::size_t directory_length = path.size();
  if (is_lcd_slot(slot)) {
    // During a sweep both LCD files get the directory in one call. The path still holds only the
    // directory here, since the file name is added further down.
    const bool all = (engine->flags & kDpvSettingAllPaths) != 0;
    lcd_call(engine, kLcdSetPath, all ? kLcdBothSlots : lcd_file_of(slot), reinterpret_cast<std::intptr_t>(path.c_str()));
  }
  // LCD slots store a path here too, because common_path reads this field for each slot, while
  // path_of asks the LCD table.
  std::memset(table.path, 0, sizeof table.path);
  clear_caches(engine);
  const char* name = kSlotFileNames[slot];
  if (name == nullptr) return;  // such a slot never opens
  append_file_name(path, name);
  // A composed path that does not fit is refused rather than cut into
  // another name.
  if (path.size() < kLcdPathSize && is_readable_file(path.c_str())) {
    // The zero fill above supplies the terminator, which the copy leaves out.
    std::memcpy(table.path, path.data(), path.size());
    table.options |= kTablePathExists;
  } else if ((engine->flags & kDpvSettingAllPaths) == 0) {
    // A single-slot request keeps the bare directory without kTablePathExists. In a sweep the path
    // stays empty instead, and common_path skips the slot.
    std::memcpy(table.path, path.data(), directory_length);
  }
}

void set_path_op(dpv_engine* engine, std::intptr_t slot, const char* directory) {
  if (is_slot(slot)) {
    set_path_one(engine, static_cast<int>(slot), directory);
    return;
  }
  // Tells set_path_one that this is a sweep, which changes how it treats a missing file and the
  // LCD slots.
  engine->flags |= kDpvSettingAllPaths;
  for (int i = 0; i < kDpvSlotCount; ++i) set_path_one(engine, i, directory);
  engine->flags &= ~kDpvSettingAllPaths;
}

void set_options_one(dpv_engine* engine, int slot, std::uint32_t options) {
  dpv_table& table = engine->slots[slot];
  std::uint32_t kept = kStateOptions;
  // While a slot is open its in-memory bit is frozen as well, so it cannot stop matching how the
  // table was opened.
  if (slot_open(engine, slot)) kept |= kTableInMemory;
  // Kept bits can be neither set nor cleared by the caller: with 0x02 set in the table, options of
  // 0 leave it set; with it clear, passing 0x02 does not set it.
  table.options = (options & ~kept) | (table.options & kept);
  if (is_lcd_slot(slot)) lcd_call(engine, kLcdSetOptions, lcd_file_of(slot), options);
}

std::uint32_t options_of(dpv_engine* engine, int slot) {
  if (is_lcd_slot(slot)) return static_cast<std::uint32_t>(lcd_call(engine, kLcdOptions, lcd_file_of(slot)));
  return engine->slots[slot].options;
}

const char* date_of(dpv_engine* engine, int slot) {
  if (is_lcd_slot(slot)) return lcd_date(engine->lcd, lcd_file_of(slot));
  return engine->slots[slot].date;
}

const char* path_of(dpv_engine* engine, int slot) {
  if (is_lcd_slot(slot)) return text_arg(lcd_call(engine, kLcdPath, lcd_file_of(slot)));
  return engine->slots[slot].path;
}

const char* common_date(dpv_engine* engine) {
  // An empty cache means not computed or no common date, so in both cases the slots are scanned
  // again.
  if (engine->common_date[0] != '\0') return engine->common_date;
  for (int i = 0; i < kDpvSlotCount; ++i) {
    const char* date = date_of(engine, i);
    if (date[0] == '\0') continue;
    if (engine->common_date[0] == '\0') {
      // At most 31 characters are copied. The engine was zeroed when set up and the clearing code
      // writes only the first byte, so the last byte stays a terminator.
      std::strncpy(engine->common_date, date, sizeof engine->common_date - 1);
    } else if (std::strncmp(engine->common_date, date, sizeof engine->common_date - 1) != 0) {
      engine->common_date[0] = '\0';
      // Without this break the next dated slot would find the field empty and its date would be
      // taken as the common one.
      break;
    }
  }
  return engine->common_date;
}

bool dates_agree(dpv_engine* engine) {
  const char* first = nullptr;
  for (int i = 0; i < kDpvSlotCount; ++i) {
    const char* date = date_of(engine, i);
    // Slots without a date do not count, so an engine with no dates at all agrees.
    if (date[0] == '\0') continue;
    if (first == nullptr) first = date;
    else if (std::strcmp(first, date) != 0) return false;
  }
  return true;
}

// Position by position: the character of the first path that has one there;
// a later path with another character (or its end) ends the common part.
const char* common_path(dpv_engine* engine) {
  if (engine->common_path[0] != '\0') return engine->common_path;
  std::size_t length = 0;
  // Stopping one short of the size leaves room for the terminator written after the loop.
  for (; length < kLcdPathSize - 1; ++length) {
    char taken = '\0';
    bool ended = false;
    for (int i = 0; i < kDpvSlotCount && !ended; ++i) {
      const char* path = engine->slots[i].path;
      if (path[0] == '\0') continue;
      const char c = path[length];
      if (taken == '\0') taken = c;
      else if (c != taken) ended = true;
    }
    // With only /a/dphe.hsa in slot 0 and /a/lcd.ndx in slot 16, the loop stops at d against l and
    // leaves "/a/". A single path is returned whole, file name included.
    if (ended || taken == '\0') break;
    engine->common_path[length] = taken;
  }
  engine->common_path[length] = '\0';
  return engine->common_path;
}

// Brings the key's ZIP+4 up to date with the LCD table and re-digests the
// key when it changed.
const std::uint8_t* key_digest(dpv_engine* engine) {
  // This has to come before the change test below, since the text the LCD lookup produces becomes
  // part of the key.
  if (lcd_call(engine, kLcdPendingOp) != 0) {
    lcd_call(engine, kLcdLookup, 0, -1);
    dp_key_set_zip4(engine->key, text_arg(lcd_call(engine, kLcdText, 1)));
  }
  // An unchanged key goes straight to the stored digest, so lookups of several slots for the same
  // inputs share one computation.
  if (dp_key_changed(engine->key)) {
    dp_key_build(engine->key);
    sha256_object_update(engine->key_digest, dp_key_bytes(engine->key)->value, 8);
    sha256_object_finish(engine->key_digest);
  }
  return sha256_object_digest(engine->key_digest);
}

const std::uint8_t* line_digest(dpv_engine* engine) {
  // There is no change test here, unlike in key_digest: line_upper is normalized in place and
  // digested on each call. lookup_op limits the calls through the pending byte of slot 8.
  dpv_normalize_line(engine->line_upper, sizeof engine->line_upper, dp_key_unit(engine->key),
                     dp_key_secondary(engine->key));
  char key[kDpvLineKeySize];
  dpv_line_key(text_arg(lcd_call(engine, kLcdText, 1)), engine->line_upper, key);
  sha256_object_update(engine->line_digest, key, sizeof key);
  sha256_object_finish(engine->line_digest);
  return sha256_object_digest(engine->line_digest);
}

// A probe whose read failed is reported (error 7) and answers absent.
bool probe_answer(dpv_engine* engine, ProbeAnswer answer) {
  if (answer == ProbeAnswer::kReadFailed) engine->error = kEngineReadFailed;
  return answer == ProbeAnswer::kPresent;
}

std::uint8_t value_bit(int slot) {
  if (slot == kDpvDropCountSlot) return kDpvValueDropCount;
  // The last case stands for slot 23; callers pass only 9, 22 or 23.
  return slot == kDpvNddSlot ? kDpvValueNdd : kDpvValueNsr;
}

bool probe_value(dpv_engine* engine, int slot) {
  dpv_table& table = engine->slots[slot];
  // A closed slot answers absent and leaves the kept value and its bit in values_current as they
  // were.
  if (table.descriptor < 0) return false;
  const ProbeKind kind = slot == kDpvDropCountSlot ? ProbeKind::kValue16
                         : slot == kDpvNddSlot     ? ProbeKind::kValue8
                                                   : ProbeKind::kValue8Shifted;
  // Starts at 0 so that a defined number is stored below even if the probe does not supply one.
  std::uint32_t value = 0;
  const bool found = probe_answer(engine, dpv_table_probe_value(&table, kind, key_digest(engine), &value));
  if (slot == kDpvDropCountSlot) engine->drop_count = value;
  else if (slot == kDpvNddSlot) engine->ndd_value = static_cast<std::uint8_t>(value);
  else engine->nsr_value = static_cast<std::uint8_t>(value);
  // The bit says that a probe was made, not that it found something; it is set after a failed read
  // too.
  engine->values_current |= value_bit(slot);
  return found;
}

bool probe_slot(dpv_engine* engine, int slot) {
  dpv_table& table = engine->slots[slot];
  // Slot 9 is the one slot whose lookup also stores a value. Slots 22 and 23 fall through to the
  // bit probe, and their values come from value_op.
  if (slot == kDpvDropCountSlot) return probe_value(engine, slot);
  if (slot == kDpvLineSlot) return probe_answer(engine, dpv_table_probe_bits(&table, line_digest(engine)));
  return probe_answer(engine, dpv_table_probe_bits(&table, key_digest(engine)));
}

std::intptr_t lookup_op(dpv_engine* engine, std::intptr_t a1) {
  if (!is_slot(a1)) return 0;
  const int slot = static_cast<int>(a1);
  // The first lookup after a change discards the answers of the old inputs for the whole engine,
  // not just for the slot asked about.
  if ((engine->flags & kDpvInputsChanged) != 0) {
    for (int i = 0; i < kDpvSlotCount; ++i) {
      // Slot 8 is left out because set_delivery_line clears its result and sets its pending byte.
      if (i == kDpvLineSlot) continue;
      engine->result[i] = 0;
      engine->pending[i] = 1;
    }
    engine->flags &= ~kDpvInputsChanged;
    engine->values_current = 0;
  }
  // Only an open table with a pending question is read, so repeating a lookup costs no further
  // probe. LCD slots are not probed here and answer 0.
  if (!is_lcd_slot(slot) && engine->slots[slot].descriptor >= 0 && engine->pending[slot] != 0) {
    engine->result[slot] = probe_slot(engine, slot) ? 1 : 0;
  }
  // Cleared even if the slot was closed: its answer then stays 0 after a later open, until the
  // inputs change again.
  engine->pending[slot] = 0;
  return engine->result[slot];
}

// Operations 7, 51, 52: the kept value while the consulted result byte is
// set, else a fresh value probe. The kept value counts only when it was
// probed for the current inputs: result bytes of earlier inputs (the flag
// still marks a change) belong to another point, and the lookup of slots 22
// and 23 is a bit probe that keeps no value.
std::intptr_t value_op(dpv_engine* engine, std::intptr_t consulted, int slot) {
  const auto kept = [&]() -> std::intptr_t {
    if (slot == kDpvDropCountSlot) return engine->drop_count;
    return slot == kDpvNddSlot ? engine->ndd_value : engine->nsr_value;
  };
  // For slot 9: after an input change operation 7 probes on each call until a lookup clears the
  // flag. If a lookup of slot 9 then finds the point, operation 7 with a1 = 9 returns drop_count
  // without another probe; if its result is 0, it probes again.
  const bool current = (engine->flags & kDpvInputsChanged) == 0 && (engine->values_current & value_bit(slot)) != 0;
  if (current && is_slot(consulted) && engine->result[consulted] != 0) return kept();
  return probe_value(engine, slot) ? kept() : 0;
}

void note_key_change(dpv_engine* engine) {
  if (dp_key_changed(engine->key)) engine->flags |= kDpvInputsChanged;
}

void set_zip4(dpv_engine* engine, const char* text) {
  lcd_call(engine, kLcdSetZip4, reinterpret_cast<std::intptr_t>(text), -1);
  // The ZIP+4 is held by the LCD table and reaches the key only in key_digest, so the LCD's
  // pending state, not the key, tells whether something changed.
  if ((engine->flags & kDpvInputsChanged) == 0 && lcd_call(engine, kLcdPendingOp) != 0) {
    engine->flags |= kDpvInputsChanged;
  }
}

void set_delivery_line(dpv_engine* engine, const char* text) {
  // The text is compared as it would be kept: at most 63 characters.
  const std::size_t length = strnlen(text, kDpvLineSize - 1);
  // An equal line returns here and keeps the answer already found for slot 8.
  if (length == std::strlen(engine->line) && std::memcmp(text, engine->line, length) == 0) return;
  std::memset(engine->line, 0, sizeof engine->line);
  std::memset(engine->line_upper, 0, sizeof engine->line_upper);
  std::memcpy(engine->line, text, length);
  std::size_t upper = length;
  for (std::size_t i = 0; i < length; ++i) {
    engine->line_upper[i] = ascii::IsLower(text[i]) ? static_cast<char>(text[i] - 'a' + 'A') : text[i];
  }
  while (upper > 0 && ascii::IsSpace(engine->line_upper[upper - 1])) engine->line_upper[--upper] = '\0';
  engine->result[kDpvLineSlot] = 0;
  // A line of white space only is empty after trimming, so it is not marked pending and a lookup
  // of slot 8 answers 0 without a probe.
  engine->pending[kDpvLineSlot] = engine->line_upper[0] != '\0' ? 1 : 0;
}

bool validate_slot(dpv_engine* engine, int slot) {
  if (is_lcd_slot(slot)) return lcd_validate(engine->lcd, lcd_file_of(slot));
  dpv_table& table = engine->slots[slot];
  const bool was_open = table.descriptor >= 0;
  // A slot without a file name fails to open without recording an error, so it passes as long as
  // no earlier code is stored. A slot whose open recorded a code fails.
  if (!was_open && !open_slot(engine, slot)) return engine->error == kEngineOk;
  const crc_check check = check_data_crc(table.descriptor, table.trailer);
  if (!was_open) close_slot(engine, slot);
  // Recorded after the close, because close_slot resets the error code and would erase it.
  if (check.error != kEngineOk) engine->error = check.error;
  return check.valid;
}

std::intptr_t validate_op(dpv_engine* engine, std::intptr_t slot) {
  if (is_slot(slot)) return validate_slot(engine, static_cast<int>(slot)) ? 1 : 0;
  for (int i = 0; i < kDpvSlotCount; ++i) {
    // Stops at the first slot that fails, so the slots after it are not tested.
    if (!validate_slot(engine, i)) return 0;
  }
  return 1;
}

std::int32_t error_of(dpv_engine* engine) {
  // The engine's own code hides one from the LCD table, which shows only while the engine has
  // none.
  return engine->error != kEngineOk ? engine->error : static_cast<std::int32_t>(lcd_call(engine, kLcdError));
}

void release_parts(dpv_engine* engine) {
  dp_key_destroy(engine->key);
  if (engine->lcd != nullptr) lcd_interface(engine->lcd, kLcdDestroy, 0, 0);
  sha256_object_release(engine->key_digest);
  sha256_object_release(engine->line_digest);
}

std::intptr_t create_engine() {
  auto* engine = new (std::nothrow) dpv_engine;
  if (engine == nullptr) return 0;
  // Must come before reset_slots, which would otherwise have its work overwritten.
  std::memset(static_cast<void*>(engine), 0, sizeof *engine);
  engine->self = engine;
  reset_slots(engine);
  engine->key = dp_key_create();
  engine->lcd = lcd_create_named("lcd");
  engine->key_digest = sha256_object_create();
  engine->line_digest = sha256_object_create();
  if (engine->key == nullptr || engine->lcd == nullptr || engine->key_digest == nullptr ||
      engine->line_digest == nullptr) {
    // Null parts would stand for the process-wide defaults: release only
    // what was obtained.
    if (engine->key != nullptr) dp_key_destroy(engine->key);
    if (engine->lcd != nullptr) lcd_interface(engine->lcd, kLcdDestroy, 0, 0);
    if (engine->key_digest != nullptr) sha256_object_release(engine->key_digest);
    if (engine->line_digest != nullptr) sha256_object_release(engine->line_digest);
    delete engine;
    return 0;
  }
  return reinterpret_cast<std::intptr_t>(engine);
}

std::intptr_t destroy_engine(dpv_engine* engine, void* handle) {
  close_op(engine, -1);
  lcd_call(engine, kLcdClose, kLcdBothSlots);
  // The raw handle is tested because engine is already replaced by the default one when the handle
  // is null, and that static object must not be deleted.
  if (handle != nullptr) {
    release_parts(engine);
    delete engine;
    return 0;
  }
  // The default engine is cleared with its parts.
  attach_default_parts(engine, default_parts_of_engine());
  return 0;
}

std::intptr_t options_op(dpv_engine* engine, std::intptr_t slot) {
  if (is_slot(slot)) return options_of(engine, static_cast<int>(slot));
  // Bits are joined by or, so a set bit means that at least one slot has it.
  std::uint32_t all = 0;
  for (int i = 0; i < kDpvSlotCount; ++i) all |= options_of(engine, i);
  return all;
}

std::intptr_t set_options_op(dpv_engine* engine, std::intptr_t slot, std::intptr_t options) {
  const auto word = static_cast<std::uint32_t>(options);
  if (is_slot(slot)) {
    set_options_one(engine, static_cast<int>(slot), word);
  } else {
    for (int i = 0; i < kDpvSlotCount; ++i) set_options_one(engine, i, word);
  }
  return 0;
}

std::intptr_t result_op(dpv_engine* engine, std::intptr_t slot) {
  // Reads the stored byte without probing, so after an input change the old answer remains visible
  // until the next lookup.
  if (is_slot(slot)) return engine->result[slot];
  for (std::uint8_t r : engine->result) {
    if (r == 0) return 0;
  }
  return 1;
}

std::intptr_t is_open_op(dpv_engine* engine, std::intptr_t slot) {
  if (is_slot(slot)) return slot_open(engine, static_cast<int>(slot)) ? 1 : 0;
  return all_open(engine) ? 1 : 0;
}

std::intptr_t key_op(dpv_engine* engine, std::int32_t op, std::intptr_t a1) {
  const char* text = text_arg(a1);
  // dispatch sends only three operations here, which is why the last branch can take the secondary
  // without a test.
  if (op == kDpvSetUnit) dp_key_set_unit(engine->key, text);
  else if (op == kDpvSetPrimary) dp_key_set_primary(engine->key, text);
  else dp_key_set_secondary(engine->key, text);
  note_key_change(engine);
  return 0;
}

// For the slot operations a1 outside 0 to 25 generally means all slots, but kDpvLookup answers 0
// for it. Results are numbers or text pointers, depending on the operation.
std::intptr_t dispatch(dpv_engine* engine, void* handle, std::int32_t op, std::intptr_t a1, std::intptr_t a2) {
  switch (op) {
    case kDpvClose: return close_op(engine, a1);
    case kDpvCreate: return create_engine();
    case kDpvDestroy: return destroy_engine(engine, handle);
    case kDpvDropCount: return value_op(engine, a1, kDpvDropCountSlot);
    case kDpvTableDate: return text_result(is_slot(a1) ? date_of(engine, static_cast<int>(a1)) : common_date(engine));
    case kDpvError: return error_of(engine);
    case kDpvErrorText: return text_result(engine_error_text(error_of(engine)));
    case kDpvOptions: return options_op(engine, a1);
    case kDpvPath: return text_result(is_slot(a1) ? path_of(engine, static_cast<int>(a1)) : common_path(engine));
    case kDpvKeyPrimary: return text_result(dp_key_primary(engine->key));
    case kDpvRecordType: return lcd_call(engine, kLcdRecordType);
    case kDpvVersion: return text_result(kDpvEngineVersion);
    case kDpvResult: return result_op(engine, a1);
    case kDpvValidate: return validate_op(engine, a1);
    case kDpvInputsChangedOp: return (engine->flags & kDpvInputsChanged) != 0 ? 1 : 0;
    case kDpvHasError: return error_of(engine) != kEngineOk ? 1 : 0;
    case kDpvDatesAgree: return dates_agree(engine) ? 1 : 0;
    case kDpvIsOpen: return is_open_op(engine, a1);
    case kDpvOpen: return open_op(engine, a1);
    case kDpvLookup: return lookup_op(engine, a1);
    case kDpvClearError:
      engine->error = kEngineOk;
      // Both codes must go, since error_of falls back on the LCD table's code once the engine's
      // own is 0.
      lcd_clear_error(engine->lcd);
      return 0;
    case kDpvSetZip4: set_zip4(engine, text_arg(a1)); return 0;
    case kDpvSetDeliveryLine: set_delivery_line(engine, text_arg(a1)); return 0;
    case kDpvSetUnit:
    case kDpvSetPrimary:
    case kDpvSetSecondary: return key_op(engine, op, a1);
    case kDpvSetOptions: return set_options_op(engine, a1, a2);
    case kDpvSetPath: set_path_op(engine, a1, text_arg(a2)); return 0;
    // Only the low byte is passed on: 0x148 arrives as 0x48.
    case kDpvSetRecordType: lcd_call(engine, kLcdSetRecordType, a1 & 0xFF); return 0;
    case kDpvNddValue: return value_op(engine, a1, kDpvNddSlot);
    case kDpvNsrValue: return value_op(engine, a1, kDpvNsrSlot);
    default: return 0;
  }
}

}  // namespace dpv_engine_detail

const char* dpv_slot_file_name(int slot) {
  return dpv_engine_detail::is_slot(slot) ? dpv_engine_detail::kSlotFileNames[slot] : nullptr;
}

std::intptr_t dpv_interface(void* handle, std::int32_t op, std::intptr_t a1, std::intptr_t a2) {
  try {
    // Handled before or_default, so that creating an engine does not set up the default one as a
    // side effect.
    if (op == kDpvCreate) return dpv_engine_detail::create_engine();
    return dpv_engine_detail::dispatch(dpv_engine_detail::or_default(handle), handle, op, a1, a2);
  } catch (...) {
    // Allocations for path strings and the CRC buffer can throw; the exception ends here and the
    // caller gets 0, which several operations also return normally.
    return 0;
  }
}

}  // namespace zemmitt
