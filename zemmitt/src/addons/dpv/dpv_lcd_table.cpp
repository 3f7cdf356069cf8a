// The LCD table: paths, open and close of its two files, the binary search
// of the data file, the dispatcher and the console test routine.
#include "addons/dpv/dpv_lcd_table.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "platform/ascii.h"
#include "platform/fileio.h"
#include "support/table_path.h"

namespace zemmitt {
namespace lcd_table_detail {

namespace ascii = platform::ascii;

// Looks up a nine-digit ZIP+4 in a sorted file of six-byte records and, when it is found, replaces
// the last four digits of the result text with the record's number. Requests arrive at
// lcd_interface as operation codes and dispatch sends them to the helpers; a null handle selects
// one shared default table, without locking. Slot 0 is the index file and slot 1 the data file,
// the only one searched. The usual order is path, open, lookup. Setting a new ZIP+4 marks a search
// as pending, and the next lookup runs it once and keeps the outcome in the flags.
constexpr std::uint32_t kLcdRecordLength = 6;
constexpr const char* kLcdIndexName = "lcd.ndx";
constexpr const char* kLcdDataName = "lcd";

// Closed slots hold -1, since 0 is a valid descriptor and zeroed memory alone would look like an
// open file.
lcd_table default_table{0, 0, {{-1, nullptr, 0, 0, 0, 0, {}, {}, {}}, {-1, nullptr, 0, 0, 0, 0, {}, {}, {}}},
                        {}, {}, 0, kLcdDataName};

lcd_table* or_default(void* handle) {
  return handle != nullptr ? static_cast<lcd_table*>(handle) : &default_table;
}

// Closes and frees nothing, so both slots must be closed beforehand or the table must be new. The
// name is kept as a pointer and must outlive the table.
void reset_table(lcd_table* table, const char* data_name) {
  std::memset(static_cast<void*>(table), 0, sizeof *table);
  table->files[0].descriptor = -1;
  table->files[1].descriptor = -1;
  table->data_name = data_name;
}

// For other values the operation decides: close, open and the path and options setters take both
// slots, kLcdPath answers 0 and kLcdIsOpen looks at slot 1.
bool is_slot(std::intptr_t slot) { return slot == 0 || slot == 1; }

const char* file_name(const lcd_table* table, int slot) {
  return slot == 0 ? kLcdIndexName : table->data_name;
}

void close_slot(lcd_table* table, int slot) {
  lcd_file& file = table->files[slot];
  if (file.descriptor >= 0) ::close(file.descriptor);
  delete[] file.image;
  // Options and path are carried over the clearing, so the slot can be opened again without
  // setting them anew.
  const std::uint32_t options = file.options;
  char path[kLcdPathSize];
  std::memcpy(path, file.path, sizeof path);
  std::memset(static_cast<void*>(&file), 0, sizeof file);
  file.descriptor = -1;
  file.options = options;
  std::memcpy(file.path, path, sizeof path);
  // Error and flags belong to the data file. Closing the index while the data file is open leaves
  // them alone.
  if (table->files[1].descriptor < 0) {
    table->error = kEngineOk;
    table->flags = 0;
  }
}

// A failed open of the data file (slot 1) records its code; the index
// file's failures are not recorded. The code is set after the slot is
// closed, whose clearing would otherwise drop it.
bool fail_open(lcd_table* table, int slot, std::int32_t code) {
  if (table->files[slot].descriptor >= 0) close_slot(table, slot);
  if (slot == 1) table->error = code;
  return false;
}

// Loads the data part into memory; on failure the slot works from the file.
void load_image(lcd_file& file) {
  const std::uint32_t length = file.trailer.data_length;
  file.image = new (std::nothrow) std::uint8_t[length == 0 ? 1 : length];
  // A second descriptor is used for the load and closed at once; the slot's own stays open, and
  // read_record falls back to it when there is no image.
  const int fd = file.image != nullptr ? ::open(file.path, O_RDONLY | O_CLOEXEC) : -1;
  const bool loaded = fd >= 0 && platform::ReadFullyAt(fd, file.image, length, 0) == static_cast<std::int64_t>(length);
  if (fd >= 0) ::close(fd);
  if (!loaded) {
    delete[] file.image;
    file.image = nullptr;
    // Cleared so that the options do not report an image that is not there.
    file.options &= ~kTableInMemory;
  }
}

bool open_slot(lcd_table* table, int slot) {
  lcd_file& file = table->files[slot];
  // An open slot is left as it is, so a new path or option takes effect only after a close.
  if (file.descriptor >= 0) return true;
  if (!is_readable_file(file.path)) return fail_open(table, slot, kEngineAccessDenied);
  file.descriptor = ::open(file.path, O_RDONLY | O_CLOEXEC);
  if (file.descriptor < 0) return fail_open(table, slot, kEngineOpenFailed);
  const off_t end = ::lseek(file.descriptor, 0, SEEK_END);
  if (end < 0) return fail_open(table, slot, kEngineSeekFailed);
  file.file_size = static_cast<std::uint64_t>(end);
  file.record_length = kLcdRecordLength;
  file.options &= ~kTableTrailerValid;
  // A file without a valid trailer, or whose data part passes the trailer,
  // would give unreliable answers: it is not opened.
  if (!read_data_trailer(file.path, file.file_size, &file.trailer) ||
      file.trailer.data_length > file.file_size - kDataTrailerSize) {
    return fail_open(table, slot, kEngineInvalidTable);
  }
  std::memset(file.date, 0, sizeof file.date);
  std::memcpy(file.date, file.trailer.date, sizeof file.trailer.date);
  file.options |= kTableTrailerValid;
  // Bytes left over after the last whole record are ignored: a data part of 20 bytes counts as 3
  // records.
  file.record_count = file.trailer.data_length / kLcdRecordLength;
  // Only the data file is held in memory, because the search never reads the index.
  if (slot == 1 && (file.options & kTableInMemory) != 0) load_image(file);
  return true;
}

std::uint64_t zip4_value_of(const char* text, std::intptr_t length) {
  std::uint64_t value = 0;
  // A negative length means the text is terminated; either way at most nine positions are read, so
  // the value stays below 1000000000.
  const std::intptr_t limit = length < 0 || length > 9 ? 9 : length;
  for (std::intptr_t i = 0; i < limit && text[i] != '\0'; ++i) {
    if (ascii::IsSpace(text[i]) && value == 0) continue;
    if (!ascii::IsDigit(text[i])) break;
    value = value * 10 + static_cast<unsigned>(text[i] - '0');
  }
  return value;
}

// The value has at most nine digits (it is read from at most nine).
void write_nine_digits(char* field, std::uint64_t value) {
  // Pads with zeros, so 501 becomes "000000501". The field must have room for 16 bytes.
  std::snprintf(field, 16, "%09llu", static_cast<unsigned long long>(value % 1000000000ull));
}

void set_zip4(lcd_table* table, const char* text, std::intptr_t length) {
  const std::uint64_t value = text == nullptr ? 0 : zip4_value_of(text, length);
  // The same ZIP+4 again keeps the earlier answer and saves a search. The test for an empty key is
  // needed because an empty key also reads as zero, and a first request for zero would pass for a
  // repeat.
  if (table->key[0] != '\0' && zip4_value_of(table->key, -1) == value) return;
  write_nine_digits(table->key, value);
  // The result starts as a copy of the key, so a ZIP+4 that is not found reads back unchanged.
  write_nine_digits(table->lcd, value);
  table->flags |= kLcdPending;
  table->flags &= ~kLcdFound;
}

// Reads record i; false when the read fails.
bool read_record(lcd_table* table, std::uint32_t i, std::uint8_t* record) {
  const lcd_file& file = table->files[1];
  // Widened before the multiplication, so that a large record number does not wrap at 32 bits.
  const std::uint64_t at = std::uint64_t{i} * kLcdRecordLength;
  if (file.image != nullptr) {
    std::memcpy(record, file.image + at, kLcdRecordLength);
    return true;
  }
  return platform::ReadFullyAt(file.descriptor, record, kLcdRecordLength, at) == kLcdRecordLength;
}

// Needs the records in ascending order of their first four bytes. Leaves the found flag unset when
// the data file is closed, a read fails or no record matches; only the failed read also sets the
// error.
void search(lcd_table* table) {
  const lcd_file& file = table->files[1];
  if (file.descriptor < 0) return;
  const std::uint32_t wanted = static_cast<std::uint32_t>(zip4_value_of(table->key, -1));
  std::uint32_t lo = 0;
  std::uint32_t hi = file.record_count;  // the range is [lo, hi)
  while (lo < hi) {
    // Written this way because lo + hi could pass 32 bits.
    const std::uint32_t mid = lo + (hi - lo) / 2;
    std::uint8_t record[kLcdRecordLength];
    if (!read_record(table, mid, record)) {
      table->error = kEngineReadFailed;
      return;
    }
    // Both numbers are stored most significant byte first. The record 07 5B CD 15 04 D2 holds
    // 123456789 and 1234, so the key "123456789" gets the result "123451234".
    const std::uint32_t zip4 = std::uint32_t{record[0]} << 24 | std::uint32_t{record[1]} << 16 |
                               std::uint32_t{record[2]} << 8 | record[3];
    if (zip4 == wanted) {
      const unsigned addon = unsigned{record[4]} << 8 | record[5];
      if (addon > 9999) return;  // would not fit four digits: not found
      // Writes over the last four digits only; the first five still come from the key.
      std::snprintf(table->lcd + 5, 11, "%04u", addon);
      table->flags |= kLcdFound;
      return;
    }
    if (wanted < zip4) {
      hi = mid;
    } else {
      // mid itself has been ruled out, so the range shrinks on every pass and the loop ends.
      lo = mid + 1;
    }
  }
}

bool lookup(lcd_table* table, const char* text, std::intptr_t length) {
  // A null text asks about the ZIP+4 that was set before.
  if (text != nullptr) set_zip4(table, text, length);
  if ((table->flags & kLcdPending) != 0) {
    search(table);
    table->flags &= ~kLcdPending;
  }
  return (table->flags & kLcdFound) != 0;
}

void set_path_one(lcd_table* table, int slot, const char* directory) {
  lcd_file& file = table->files[slot];
  // The path of an open file is not changed.
  if (file.descriptor >= 0) return;
  file.options &= ~kTablePathExists;
  std::string path = trimmed_directory(directory, kLcdPathSize);
  // Taken before the name is appended, so that the directory alone can be stored when the file is
  // not readable.
  const std::size_t directory_length = path.size();
  append_file_name(path, file_name(table, slot));
  // A composed path that does not fit is refused rather than cut into
  // another name.
  const bool fits = path.size() < kLcdPathSize;
  std::memset(file.path, 0, sizeof file.path);
  if (fits) std::memcpy(file.path, path.data(), path.size());
  if (fits && is_readable_file(file.path)) {
    file.options |= kTablePathExists;
    return;
  }
  std::memset(file.path, 0, sizeof file.path);
  // A slot set on its own keeps the bare directory after a failure; when both are set together,
  // the failing slot's path stays empty.
  if ((table->flags & kLcdSettingBoth) == 0) std::memcpy(file.path, path.data(), directory_length);
}

void set_path(lcd_table* table, std::intptr_t slot, const char* directory) {
  if (is_slot(slot)) {
    set_path_one(table, static_cast<int>(slot), directory);
    return;
  }
  table->flags |= kLcdSettingBoth;
  set_path_one(table, 0, directory);
  set_path_one(table, 1, directory);
  table->flags &= ~kLcdSettingBoth;
}

void set_options(lcd_table* table, int slot, std::uint32_t options) {
  lcd_file& file = table->files[slot];
  // These bits describe the slot's real state, so the caller's values for them are ignored. While
  // the file is open this includes kTableInMemory: passing 0 for a loaded table leaves that bit
  // set.
  std::uint32_t kept = kTableTrailerValid | (file.path[0] != '\0' ? kTablePathExists : 0);
  if (file.descriptor >= 0) kept |= kTableInMemory;
  file.options = (options & ~(kTableTrailerValid | kTablePathExists | (file.descriptor >= 0 ? kTableInMemory : 0))) |
                 (file.options & kept);
}

const char* text_of(lcd_table* table, std::intptr_t which) {
  char* text = which == 0 ? table->key : table->lcd;
  // Copies ten characters, terminator included, so a table without a ZIP+4 shows nine zeros and
  // not an empty text.
  if (text[0] == '\0') std::memcpy(text, "000000000", 10);
  return text;
}

// Reads one line from standard input and keeps at most keep characters of
// it; the rest of the line is dropped. False at the end of the input.
bool read_console_line(char* buffer, std::size_t keep) {
  std::string line;
  int c = 0;
  while ((c = std::getchar()) != EOF && c != '\n') line += static_cast<char>(c);
  // A last line without a line end still counts; only an input that ends with nothing read answers
  // false.
  if (c == EOF && line.empty()) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  const std::size_t n = line.size() < keep ? line.size() : keep;
  // The buffer needs keep + 1 bytes, the last one for the terminator.
  std::memcpy(buffer, line.data(), n);
  buffer[n] = '\0';
  return true;
}

void prompt(const char* text) {
  std::fputs(text, stdout);
  // The prompt does not end in a line break, so it might otherwise stay in the output buffer while
  // input is awaited.
  std::fflush(stdout);
}

int selftest() {
  lcd_table* table = lcd_create_named(kLcdDataName);
  if (table == nullptr) return 0;
  char directory[511] = {};
  prompt("\n\nEnter data pathname: ");
  read_console_line(directory, sizeof directory - 1);
  set_path(table, kLcdBothSlots, directory);
  // The index is tried too, but its outcome is dropped: the queries need only the data file.
  const int opened = open_slot(table, 0), data_open = open_slot(table, 1) ? 1 : 0;
  (void)opened;
  std::printf("\nOPENED:     %d", data_open);
  std::printf("\nERROR CODE: %d", table->error);
  char line[15] = {};
  while (data_open != 0) {
    prompt("\n\nEnter zipcode: ");
    if (!read_console_line(line, 14)) break;
    lookup(table, line, -1);
    std::printf("\n<LCD>\nKEY:  %s\nLCD:  %s\n</LCD>\n", table->key, table->lcd);
    prompt("\n\nPerform another query: ");
    if (!read_console_line(line, 14) || (line[0] != 'Y' && line[0] != 'y')) break;
  }
  std::fflush(stdout);
  // close_slot is where descriptors and the image are released, so both calls come before the
  // delete.
  close_slot(table, 0);
  close_slot(table, 1);
  delete table;
  return 0;
}

std::intptr_t options_of(lcd_table* table, std::intptr_t slot) {
  if (is_slot(slot)) return table->files[slot].options;
  // Joins the bits of both files, so kLcdTestOptions for both slots succeeds when each wanted bit
  // is set in at least one of them.
  return table->files[0].options | table->files[1].options;
}

std::intptr_t dispatch(lcd_table* table, void* handle, std::int32_t op, std::intptr_t a1, std::intptr_t a2) {
  switch (op) {
    case kLcdClose:
      if (is_slot(a1)) {
        close_slot(table, static_cast<int>(a1));
      } else {
        close_slot(table, 0);
        close_slot(table, 1);
      }
      return 0;
    case kLcdCreate: return reinterpret_cast<std::intptr_t>(lcd_create_named(kLcdDataName));
    case kLcdDestroy:
      close_slot(table, 0);
      close_slot(table, 1);
      // The default table is static and cannot be deleted; it returns to its initial state and
      // loses its paths and key.
      if (handle == nullptr || table == &default_table) {
        reset_table(table, kLcdDataName);
      } else {
        delete table;
      }
      return 0;
    case kLcdError: return table->error;
    case kLcdErrorText: return reinterpret_cast<std::intptr_t>(engine_error_text(table->error));
    case kLcdText: return reinterpret_cast<std::intptr_t>(text_of(table, a1));
    case kLcdOptions: return options_of(table, a1);
    case kLcdPath: return is_slot(a1) ? reinterpret_cast<std::intptr_t>(table->files[a1].path) : 0;
    case kLcdRecordType: return static_cast<std::int8_t>(table->record_type);
    case kLcdPendingOp: return (table->flags & kLcdPending) != 0 ? 1 : 0;
    case kLcdIsOpen: return table->files[is_slot(a1) ? a1 : 1].descriptor >= 0 ? 1 : 0;
    case kLcdTestOptions: {
      const auto bits = static_cast<std::uint32_t>(a2);
      return (static_cast<std::uint32_t>(options_of(table, a1)) & bits) == bits ? 1 : 0;
    }
    case kLcdOpen:
      if (is_slot(a1)) return open_slot(table, static_cast<int>(a1)) ? 1 : 0;
      // The index file's outcome is ignored; the answer is that of the data file.
      open_slot(table, 0);
      return open_slot(table, 1) ? 1 : 0;
    case kLcdLookup: return lookup(table, reinterpret_cast<const char*>(a1), a2) ? 1 : 0;
    case kLcdSetZip4: set_zip4(table, reinterpret_cast<const char*>(a1), a2); return 0;
    case kLcdSetOptions:
      if (is_slot(a1)) {
        set_options(table, static_cast<int>(a1), static_cast<std::uint32_t>(a2));
      } else {
        set_options(table, 0, static_cast<std::uint32_t>(a2));
        set_options(table, 1, static_cast<std::uint32_t>(a2));
      }
      return 0;
    case kLcdSetPath: set_path(table, a1, reinterpret_cast<const char*>(a2)); return 0;
    case kLcdSetRecordType: {
      const char c = static_cast<char>(a1 & 0xFF);
      table->record_type = ascii::IsLower(c) ? static_cast<char>(c - 'a' + 'A') : c;
      return 0;
    }
    case kLcdSelftest: return selftest();
    default: return 0;
  }
}

}  // namespace lcd_table_detail

// The caller owns the table and gives it back through kLcdDestroy, which closes the files first.
// Null when memory is short.
lcd_table* lcd_create_named(const char* data_name) {
  auto* table = new (std::nothrow) lcd_table;
  if (table != nullptr) lcd_table_detail::reset_table(table, data_name);
  return table;
}

void lcd_table_init(lcd_table* table, const char* data_name) { lcd_table_detail::reset_table(table, data_name); }

std::intptr_t lcd_interface(void* handle, std::int32_t op, std::intptr_t a1, std::intptr_t a2) {
  // No exception leaves this function. Composing a path can fail for lack of memory, for example,
  // and the caller then gets 0.
  try {
    return lcd_table_detail::dispatch(lcd_table_detail::or_default(handle), handle, op, a1, a2);
  } catch (...) {
    return 0;
  }
}

// The date is filled in by a successful open and cleared by a close, so it is empty for a closed
// slot.
const char* lcd_date(lcd_table* table, int slot) {
  table = lcd_table_detail::or_default(table);
  return table->files[slot == 0 ? 0 : 1].date;
}

bool lcd_validate(lcd_table* table, int slot) {
  table = lcd_table_detail::or_default(table);
  const int i = slot == 0 ? 0 : 1;
  const bool was_open = table->files[i].descriptor >= 0;
  // A failed open of the index records no error, so an index file that cannot be opened counts as
  // valid unless an earlier error is still recorded. A failed open of the data file records its
  // code and answers false.
  if (!was_open && !lcd_table_detail::open_slot(table, i)) return table->error == kEngineOk;
  const crc_check check = check_data_crc(table->files[i].descriptor, table->files[i].trailer);
  if (!was_open) lcd_table_detail::close_slot(table, i);
  // Set after the close, because closing the data file resets the error and would drop this one.
  if (check.error != kEngineOk) table->error = check.error;
  return check.valid;
}

void lcd_clear_error(lcd_table* table) { lcd_table_detail::or_default(table)->error = kEngineOk; }

}  // namespace zemmitt
