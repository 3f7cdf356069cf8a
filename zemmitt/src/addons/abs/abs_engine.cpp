// The abbreviated-street engine: two file slots, a key, the last result.
#include "addons/abs/abs_engine.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <new>
#include <string>

#include "platform/ascii.h"
#include "support/table_path.h"

namespace zemmitt {
namespace abs_engine_detail {

namespace ascii = platform::ascii;

// Turns a key into the two forms of a street name. The key text becomes a base-12 number, a binary
// search finds it in the 8-byte index records, and the matching record names the data line to
// split at its comma. Operations arrive through abs_interface and are spread by abs_dispatch over
// one engine, which holds the files, key, result and status. Paths must be set before the files
// open, and a status other than ABS_OK blocks further look-ups until the engine is destroyed.
constexpr const char* kAbsSlotNames[kAbsSlotCount] = {kAbsDataFileName, kAbsIndexFileName};
// Indexed by the status value, so the order must follow AbsStatus, and abs_dispatch uses
// ABS_INVALID_INPUT as the last valid index.
constexpr const char* kAbsStatusTexts[] = {"Successful operation", "Error opening table", "Error moving IO pointer",
                                           "Error reading IO data",  "Out of memory",       "Invalid input"};
constexpr std::uint32_t kAbsIndexRecordLength = 8;
constexpr std::uint32_t kAbsDefaultDataLength = 57;
// The probe also caps the data record length at 127 bytes, which is what lets a record fit the
// scratch buffer of abs_search. Raise the two sizes together.
constexpr std::size_t kAbsProbeLength = 127;
constexpr std::size_t kAbsScratchSize = 128;

bool abs_is_slot(std::intptr_t index) { return index == kAbsDataSlot || index == kAbsIndexSlot; }

// The pointers aim into the engine's own arrays. They are set again before use because the default
// engine never passes through abs_create and abs_destroy zeroes them.
void abs_refresh_texts(abs_engine* engine) {
  engine->texts[kAbsKeyText] = engine->key;
  engine->texts[kAbsBaseText] = engine->base;
  engine->texts[kAbsAbbreviatedText] = engine->abbreviated;
}

// Static storage starts as all zeros, which is a valid idle engine: status ABS_OK, both slots
// shut, no key.
abs_engine* abs_default_engine() {
  static abs_engine engine;
  return &engine;
}

abs_engine* abs_or_default(void* handle) {
  return handle != nullptr ? static_cast<abs_engine*>(handle) : abs_default_engine();
}

// ---- files ----

void abs_close_slot(abs_file_slot& slot) {
  // Path and flags survive the close, so the slot can be opened again without setting its path
  // anew.
  if (slot.stream != nullptr) std::fclose(slot.stream);
  delete[] slot.image;
  slot.stream = nullptr;
  slot.image = nullptr;
  slot.record_length = 0;
  slot.record_count = 0;
  slot.size = 0;
}

void abs_close_op(abs_engine* engine, std::intptr_t index) {
  for (int i = 0; i < kAbsSlotCount; ++i)
    if (!abs_is_slot(index) || index == i) abs_close_slot(engine->slots[i]);
}

// The length of the data lines: the first line end found from byte 57 on
// within the first 127 bytes; 57 when there is none.
std::uint32_t abs_data_record_length(std::FILE* stream) {
  unsigned char probe[kAbsProbeLength];
  const std::size_t got = std::fread(probe, 1, sizeof probe, stream);
  // The length includes the line end, so that record n starts at n times the length. With 57 bytes
  // of text, a line feed at offset 57 gives 58, and a carriage return with line feed gives 59.
  for (std::size_t p = kAbsDefaultDataLength; p < got; ++p) {
    if (probe[p] == '\n') return static_cast<std::uint32_t>(p + 1);
    if (probe[p] == '\r') return static_cast<std::uint32_t>(p + 1 < got && probe[p + 1] == '\n' ? p + 2 : p + 1);
  }
  return kAbsDefaultDataLength;
}

bool abs_open_slot(abs_engine* engine, int index) {
  abs_file_slot& slot = engine->slots[index];
  // An open slot answers true and is left as it is. An empty path answers false without setting a
  // status.
  if (slot.path[0] == '\0' || slot.stream != nullptr) return slot.stream != nullptr;
  slot.stream = std::fopen(slot.path, "rb");
  // A directory (a slot left with only its folder) opens here but is no
  // table.
  struct stat info;
  if (slot.stream != nullptr && (::fstat(::fileno(slot.stream), &info) != 0 || !S_ISREG(info.st_mode))) {
    std::fclose(slot.stream);
    slot.stream = nullptr;
  }
  if (slot.stream == nullptr) {
    engine->status = ABS_OPEN_FAILED;
    return false;
  }
  // The length must be known, and is never zero, before the count is divided by it below. The
  // probe moves the file position, which does no harm because abs_read_at seeks from the start
  // each time.
  slot.record_length = index == kAbsDataSlot ? abs_data_record_length(slot.stream) : kAbsIndexRecordLength;
  const long end = std::fseek(slot.stream, 0, SEEK_END) == 0 ? std::ftell(slot.stream) : -1L;
  if (end < 0) {
    engine->status = ABS_SEEK_FAILED;
  } else {
    slot.size = static_cast<std::uint64_t>(end);
    // A partial record at the end is not counted: an index of 20 bytes has 2 records.
    slot.record_count = static_cast<std::uint32_t>(slot.size / slot.record_length);
  }
  if ((slot.flags & kAbsKeepImage) != 0) {
    // The image must start zeroed, since abs_fetch takes four zero bytes as a record not yet read.
    // An empty file or a failed allocation drops the flag, and records then come straight from the
    // file.
    slot.image = slot.size > 0 ? new (std::nothrow) unsigned char[slot.size]() : nullptr;
    if (slot.image == nullptr) slot.flags &= ~kAbsKeepImage;
  }
  return true;
}

std::intptr_t abs_open_op(abs_engine* engine, std::intptr_t index) {
  if (abs_is_slot(index)) return abs_open_slot(engine, static_cast<int>(index)) ? 1 : 0;
  // The data file goes first; if it fails, the index is not tried.
  return abs_open_slot(engine, kAbsDataSlot) && abs_open_slot(engine, kAbsIndexSlot) ? 1 : 0;
}

bool abs_slot_open(const abs_engine* engine, std::intptr_t index) {
  if (abs_is_slot(index)) return engine->slots[index].stream != nullptr;
  return engine->slots[kAbsDataSlot].stream != nullptr && engine->slots[kAbsIndexSlot].stream != nullptr;
}

// Reads one record into out (record length bytes). A failed seek or a short
// read answers false.
bool abs_read_at(abs_file_slot& slot, std::uint64_t offset, unsigned char* out) {
  // fseek takes a long, which can be narrower than the 64-bit offset.
  if (offset > static_cast<std::uint64_t>(LONG_MAX)) return false;
  if (std::fseek(slot.stream, static_cast<long>(offset), SEEK_SET) != 0) return false;
  return std::fread(out, 1, slot.record_length, slot.stream) == slot.record_length;
}

// Fetches record n of a slot into scratch (at least the record length and
// a terminator). With a memory image the record comes from the image, read
// from the file the first time (its first four bytes still zero).
bool abs_fetch(abs_file_slot& slot, std::uint32_t n, unsigned char* scratch) {
  // Widened before the multiplication, so a large record number cannot wrap to a small offset. The
  // number may come from an index record, hence the range check that follows.
  const std::uint64_t offset = static_cast<std::uint64_t>(n) * slot.record_length;
  if (n >= slot.record_count || offset + slot.record_length > slot.size) return false;
  if (slot.image == nullptr) return abs_read_at(slot, offset, scratch);
  unsigned char* record = slot.image + offset;
  // A record that really begins with four zero bytes, such as the index entry for number 0, is
  // just read from the file again each time.
  const bool unfilled = slot.record_length < 4 || (record[0] | record[1] | record[2] | record[3]) == 0;
  if (unfilled && !abs_read_at(slot, offset, record)) return false;
  std::memcpy(scratch, record, slot.record_length);
  return true;
}

// ---- paths and flags ----

bool abs_readable_path(const char* path) {
  // Tests only that a regular file is there; missing permission shows up later, when fopen fails.
  struct stat info;
  return ::stat(path, &info) == 0 && S_ISREG(info.st_mode);
}

void abs_set_path_one(abs_engine* engine, int index, const char* directory) {
  abs_file_slot& slot = engine->slots[index];
  // An open slot keeps the path its stream was opened from; close it first to point it elsewhere.
  if (slot.stream != nullptr) return;
  slot.flags &= ~kAbsPathExists;
  std::string path = trimmed_directory(directory, kAbsPathSize);
  // Taken before the file name is appended, so that the folder alone can be stored if the file is
  // not found.
  const std::size_t directory_length = path.size();
  std::memset(slot.path, 0, sizeof slot.path);
  append_file_name(path, kAbsSlotNames[index]);
  // A composed path that does not fit is refused rather than cut into
  // another name.
  if (path.size() < kAbsPathSize && abs_readable_path(path.c_str())) {
    std::memcpy(slot.path, path.data(), path.size());
    slot.flags |= kAbsPathExists;
  } else {
    std::memcpy(slot.path, path.data(), directory_length);
  }
}

void abs_set_path_op(abs_engine* engine, std::intptr_t index, const char* directory) {
  if (abs_is_slot(index)) {
    abs_set_path_one(engine, static_cast<int>(index), directory);
    return;
  }
  // A slot whose file is missing keeps the directory as its path, so that
  // opening fails and says so rather than leaving the engine silently shut.
  for (int i = 0; i < kAbsSlotCount; ++i) abs_set_path_one(engine, i, directory);
}

void abs_set_flags_one(abs_file_slot& slot, std::uint32_t flags) {
  // Whether the path exists is the engine's own finding, so the caller's bit is ignored. Flags 3
  // on a closed slot without a file become 1.
  std::uint32_t exists = slot.flags & kAbsPathExists;
  if (slot.path[0] == '\0') exists = 0;
  std::uint32_t next = (flags & ~kAbsPathExists) | exists;
  // The image is allocated when the slot opens, so the choice to keep one is frozen until it
  // closes.
  if (slot.stream != nullptr) next = (next & ~kAbsKeepImage) | (slot.flags & kAbsKeepImage);
  slot.flags = next;
}

std::intptr_t abs_set_flags_op(abs_engine* engine, std::intptr_t index, std::intptr_t flags) {
  for (int i = 0; i < kAbsSlotCount; ++i)
    if (!abs_is_slot(index) || index == i) abs_set_flags_one(engine->slots[i], static_cast<std::uint32_t>(flags));
  return 0;
}

std::uint32_t abs_flags_of(const abs_engine* engine, std::intptr_t index) {
  if (abs_is_slot(index)) return engine->slots[index].flags;
  // For both slots the flags are merged, so a bit shows when either slot has it.
  return engine->slots[kAbsDataSlot].flags | engine->slots[kAbsIndexSlot].flags;
}

// ---- key and look-up ----

void abs_set_key(abs_engine* engine, const char* text, std::size_t length) {
  std::size_t at = 0;
  while (at < length && ascii::IsSpace(text[at])) ++at;
  // The old key is wiped before the copy, so text must not point into engine->key.
  std::memset(engine->key, 0, sizeof engine->key);
  std::size_t n = 0;
  // Stops at a terminator even if length runs further, and cuts at 15 characters before the
  // trailing spaces go. For example, " 10001000n " is stored as "10001000N".
  for (; at < length && text[at] != '\0' && n < kAbsKeySize - 1; ++at, ++n)
    engine->key[n] = ascii::IsLower(text[at]) ? static_cast<char>(text[at] - 'a' + 'A') : text[at];
  while (n > 0 && ascii::IsSpace(engine->key[n - 1])) engine->key[--n] = '\0';
}

// Copies text[0, length) into out (size bytes with the terminator), cut to
// fit, without trailing white space but never without its first character.
void abs_copy_form(const unsigned char* text, std::size_t length, char* out, std::size_t size) {
  if (length > size - 1) length = size - 1;
  while (length > 1 && ascii::IsSpace(static_cast<char>(text[length - 1]))) --length;
  std::memcpy(out, text, length);
  out[length] = '\0';
}

bool abs_is_line_end(unsigned char c) { return c == '\r' || c == '\n' || c == '\0'; }

// A data line: base form, a comma, the abbreviated form (up to a second
// comma or the line end).
void abs_parse_record(abs_engine* engine, const unsigned char* record, std::size_t length) {
  std::size_t end = 0;
  while (end < length && !abs_is_line_end(record[end])) ++end;
  // The comma is sought only within the line. "NORTH MAIN ST  ,N MAIN ST" gives "NORTH MAIN ST"
  // and "N MAIN ST"; a line without a comma gives a base form alone, the other staying empty as
  // abs_look_up cleared it.
  std::size_t comma = 0;
  while (comma < end && record[comma] != ',') ++comma;
  abs_copy_form(record, comma, engine->base, sizeof engine->base);
  if (comma >= end) return;
  const unsigned char* rest = record + comma + 1;
  std::size_t rest_length = 0;
  while (comma + 1 + rest_length < end && rest[rest_length] != ',') ++rest_length;
  abs_copy_form(rest, rest_length, engine->abbreviated, sizeof engine->abbreviated);
}

std::uint32_t abs_be32(const unsigned char* bytes) {
  // Bytes are joined high first whatever the host's own order: 00 00 01 02 gives 258. Widening
  // each to unsigned keeps the top byte out of a sign bit.
  return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) |
         std::uint32_t{bytes[3]};
}

bool abs_has_result(const abs_engine* engine) { return engine->base[0] != '\0' || engine->abbreviated[0] != '\0'; }

// The binary search over the index; a failed read sets status 3 and ends
// the look-up without a result.
void abs_search(abs_engine* engine, std::uint32_t number) {
  abs_file_slot& index = engine->slots[kAbsIndexSlot];
  abs_file_slot& data = engine->slots[kAbsDataSlot];
  unsigned char scratch[kAbsScratchSize + 1] = {};
  std::int64_t low = 0;
  // Signed, so that an empty index gives -1 and the loop is skipped, and so that high can step
  // below record 0. The search relies on index numbers ascending as unsigned values.
  std::int64_t high = static_cast<std::int64_t>(index.record_count) - 1;
  while (low <= high) {
    const std::int64_t middle = low + (high - low) / 2;
    if (!abs_fetch(index, static_cast<std::uint32_t>(middle), scratch)) break;
    const std::uint32_t found = abs_be32(scratch);
    if (number < found) {
      high = middle - 1;
    } else if (number > found) {
      low = middle + 1;
    } else {
      // The last four bytes of the index record are the zero-based data record number. They are
      // decoded before the call, which then reuses scratch for the data line.
      if (!abs_fetch(data, abs_be32(scratch + 4), scratch)) break;
      abs_parse_record(engine, scratch, data.record_length);
      return;
    }
  }
  // A finished search without a match leaves low above high, so low <= high here means that a
  // fetch broke the loop.
  if (low <= high) engine->status = ABS_READ_FAILED;
}

std::intptr_t abs_look_up(abs_engine* engine, const char* text, std::intptr_t length) {
  // Null or empty text keeps the present key, and a negative length means the text is terminated.
  if (text != nullptr && text[0] != '\0')
    abs_set_key(engine, text, length < 0 ? std::strlen(text) : static_cast<std::size_t>(length));
  if (engine->slots[kAbsIndexSlot].stream == nullptr) abs_open_op(engine, kAbsBothSlots);
  // Cleared before the early returns, so a look-up that cannot run never shows the previous
  // street.
  std::memset(engine->base, 0, sizeof engine->base);
  std::memset(engine->abbreviated, 0, sizeof engine->abbreviated);
  if (engine->status != ABS_OK || engine->key[0] == '\0') return 0;
  if (!abs_slot_open(engine, kAbsBothSlots)) return 0;
  abs_search(engine, abs_key_number(engine->key));
  return abs_has_result(engine) ? 1 : 0;
}

// ---- life ----

std::intptr_t abs_create() {
  auto* engine = new (std::nothrow) abs_engine;
  if (engine == nullptr) return 0;
  // Plain new leaves the members unset; zeroing gives the same idle state as the default engine.
  std::memset(static_cast<void*>(engine), 0, sizeof *engine);
  abs_refresh_texts(engine);
  return reinterpret_cast<std::intptr_t>(engine);
}

std::intptr_t abs_destroy(abs_engine* engine, void* handle) {
  abs_close_op(engine, kAbsBothSlots);
  // The caller's own handle, not the resolved engine, decides: null means the static default,
  // which must not be deleted and is zeroed for reuse, status included.
  if (handle != nullptr) {
    delete engine;
    return 0;
  }
  std::memset(static_cast<void*>(engine), 0, sizeof *engine);
  return 0;
}

// ---- interactive test ----

// Reads a line of at most max characters; the rest of the line is dropped
// and so is one trailing line end. False at the end of input.
bool abs_console_read(char* out, std::size_t max) {
  // Shows the prompt before waiting. The buffer needs max + 1 bytes, and a last line that ends at
  // end of input still counts.
  std::fflush(stdout);
  std::size_t n = 0;
  int c = std::getchar();
  if (c == EOF) return false;
  while (c != EOF && c != '\n') {
    if (n < max) out[n++] = static_cast<char>(c);
    c = std::getchar();
  }
  out[n] = '\0';
  return true;
}

std::intptr_t abs_interactive_test() {
  // Works on the default engine whatever handle was passed and resets it at the end, so anything a
  // null-handle caller had open or set there is gone.
  abs_engine* engine = abs_default_engine();
  char directory[127] = {};
  std::fputs("\nEnter database location: ", stdout);
  if (abs_console_read(directory, sizeof directory - 1)) {
    abs_set_path_op(engine, kAbsBothSlots, directory);
    abs_open_op(engine, kAbsBothSlots);
    char zip[15] = {};
    char answer[7] = {};
    do {
      std::fputs("\nEnter zipcode: ", stdout);
      if (!abs_console_read(zip, sizeof zip - 1)) break;
      abs_look_up(engine, zip, -1);
      std::printf("INPUT: %s\n", engine->key);
      std::printf("BASE:  %s\n", engine->base);
      std::printf("ABBR:  %s\n", engine->abbreviated);
      std::fputs("\n\nWould you like to continue (Y/N): ", stdout);
      if (!abs_console_read(answer, sizeof answer - 1)) break;
    } while (answer[0] == 'Y' || answer[0] == 'y');
  }
  std::fflush(stdout);
  abs_destroy(engine, nullptr);
  return 0;
}

std::intptr_t abs_text(abs_engine* engine, std::intptr_t which) {
  abs_refresh_texts(engine);
  if (which < kAbsKeyText || which > kAbsAbbreviatedText) return 0;
  return reinterpret_cast<std::intptr_t>(engine->texts[which]);
}

std::intptr_t abs_dispatch(abs_engine* engine, void* handle, std::int32_t op, std::intptr_t a1, std::intptr_t a2) {
  // The meaning of a1 and a2 changes with the operation: look-up takes its text in a1 and the
  // length in a2, while setting the key or path takes the text in a2. The raw handle is needed
  // only by destroy.
  switch (op) {
    case kAbsClose: abs_close_op(engine, a1); return 0;
    case kAbsDestroy: return abs_destroy(engine, handle);
    case kAbsText: return abs_text(engine, a1);
    case kAbsStatus: return engine->status;
    case kAbsStatusText: {
      const bool known = engine->status >= 0 && engine->status <= ABS_INVALID_INPUT;
      return reinterpret_cast<std::intptr_t>(known ? kAbsStatusTexts[engine->status] : "");
    }
    case kAbsFlags: return abs_flags_of(engine, a1);
    case kAbsPath: return abs_is_slot(a1) ? reinterpret_cast<std::intptr_t>(engine->slots[a1].path) : 0;
    case kAbsVersion: return reinterpret_cast<std::intptr_t>(kAbsEngineVersion);
    case kAbsHasResult: return abs_has_result(engine) ? 1 : 0;
    case kAbsIsOpen: return abs_slot_open(engine, a1) ? 1 : 0;
    case kAbsTestFlags: {
      const auto bits = static_cast<std::uint32_t>(a2);
      // All requested bits must be present; asking for none answers 1.
      return (abs_flags_of(engine, a1) & bits) == bits ? 1 : 0;
    }
    case kAbsOpen: return abs_open_op(engine, a1);
    case kAbsLookUp: return abs_look_up(engine, reinterpret_cast<const char*>(a1), a2);
    case kAbsSetKey: {
      const char* text = reinterpret_cast<const char*>(a2);
      // Null text clears the key, and a nonzero a1 leaves it unchanged.
      if (a1 == 0) abs_set_key(engine, text != nullptr ? text : "", text != nullptr ? std::strlen(text) : 0);
      abs_refresh_texts(engine);
      return 0;
    }
    case kAbsSetFlags: return abs_set_flags_op(engine, a1, a2);
    case kAbsSetPath: abs_set_path_op(engine, a1, reinterpret_cast<const char*>(a2)); return 0;
    case kAbsInteractiveTest: return abs_interactive_test();
    default: return 0;
  }
}

}  // namespace abs_engine_detail

std::uint32_t abs_key_number(const char* key) {
  std::uint32_t number = 0;
  for (; *key != '\0'; ++key) {
    std::uint32_t digit = 0;
    if (platform::ascii::IsDigit(*key)) digit = static_cast<std::uint32_t>(*key - '0');
    else if (*key == 'D' || *key == 'd') digit = 10;
    else if (*key == 'N' || *key == 'n') digit = 11;
    else break;
    // "12N" gives 1 * 144 + 2 * 12 + 11 = 179. Nine plain digits reach at most 4221638469, which
    // still fits 32 bits. A hyphen ends the number, so "12345-6789" counts as "12345" alone.
    number = number * 12 + digit;
  }
  return number;
}

std::intptr_t abs_interface(void* handle, std::int32_t op, std::intptr_t a1, std::intptr_t a2) {
  // Handled before a null handle is mapped to the default engine, so creating an instance never
  // touches that one.
  if (op == kAbsCreate) return abs_engine_detail::abs_create();
  return abs_engine_detail::abs_dispatch(abs_engine_detail::abs_or_default(handle), handle, op, a1, a2);
}

}  // namespace zemmitt
