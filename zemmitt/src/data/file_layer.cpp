/*
 * Resolves logical names to rows of one fixed table and carries out opens, reads, seeks and closes
 * on whichever handle the row's kind and mode call for. open_table picks the handle, and the later
 * calls take the row and find the handle again through its fields. A row is shared by all users of
 * its name and holds one open instance, with one position. Header texts take a separate path:
 * read_file_header_value opens the index file itself, so it needs no open table, and its results
 * lie in a shared buffer.
 */
#include "data/file_layer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "data/header_scramble.h"
#include "platform/path.h"
#include "support/config.h"
#include "support/errors.h"

namespace zemmitt {

namespace {

constexpr int kTableSlots = 20;
constexpr std::size_t kHeaderKeyMax = 32;

// Slots without an initializer are zeroed: their logical name is null and their kind is 0, which
// is no known kind.
LOGICAL_FILE g_tables[kTableSlots] = {
    {"CTYSTATE", "ctystate", "CITYSTATE", "CITYSTATE", TABLE_INDEXED, 1024, nullptr, nullptr, -1, nullptr, 0},
    {"ZIP5FLE", "zip5fle", "CITYSTATE", "CITYSTATE", TABLE_INDEXED, 1024, nullptr, nullptr, -1, nullptr, 0},
    {"ZADRFLE", "zadrfle", "ADDRESS1,ADDRESS2,ADDRESS3", "ADDRINDEX", TABLE_INDEXED, 32768, nullptr, nullptr, -1,
     nullptr, 0},
    {"ZXREFDTL", "zxrefdtl.dat", "CROSSREF", nullptr, TABLE_RAW, 0, nullptr, nullptr, -1, nullptr, 0},
    {"ELTRVFLE", "eltrvfle", "ELOT", "ELOTINDEX", TABLE_RAW, 0, nullptr, nullptr, -1, nullptr, 0},
    {"DFLTZIP", "dfltzip", "ADDRESS1", "ADDRINDEX", TABLE_INDEXED, 41, nullptr, nullptr, -1, nullptr, 0},
};

// The shared buffer of read_file_header_value, with room for a terminator
// after the text area.
std::uint8_t g_headerBuffer[INDEX_HEADER_SIZE + 1];

int CompareLogicalName(const void* key, const void* entry) {
  const auto* row = static_cast<const LOGICAL_FILE*>(entry);
  // An empty slot reports a mismatch, which also keeps a null pointer away from strcmp.
  if (row->logical_name == nullptr) return 1;
  return std::strcmp(static_cast<const char*>(key), row->logical_name);
}

int ModeOf(const char* mode) {
  if (mode == nullptr) return 0;
  if (std::strcmp(mode, "R") == 0) return TABLE_MODE_READ;
  if (std::strcmp(mode, "W") == 0) return TABLE_MODE_WRITE;
  if (std::strcmp(mode, "RW") == 0) return TABLE_MODE_READ_WRITE;
  return 0;
}

// The mode is used as an index, so it must be 1 to 3; open_table refuses other modes beforehand. A
// text stream in mode 2 gets "a", so writing appends and does not truncate.
const char* StreamMode(std::int32_t kind, std::int32_t mode) {
  static const char* const kBinary[] = {"rb", "ab", "r+b"};
  static const char* const kText[] = {"r", "a", "r+"};
  return (kind == TABLE_BINARY_STREAM ? kBinary : kText)[mode - 1];
}

// The path of a kind 1 to 3 file outside the multi-part case: the folder of
// the whole settings text joined with the file name.
bool SingleFilePath(const LOGICAL_FILE* table, char* path, std::size_t size) {
  return config_build_path(path, size, table->data_settings, table->file_name, nullptr) != nullptr;
}

int OpenSingleFile(LOGICAL_FILE* table) {
  // Raw files opened for reading may be spread over several folders and go through the multi-part
  // reader. The other raw modes use a plain descriptor on a single file.
  if (table->kind == TABLE_RAW && table->mode == TABLE_MODE_READ) {
    table->multipart = open_multipart_file(table->file_name, table->data_settings, table->cache_size);
    return table->multipart != nullptr ? 0 : 1;
  }
  char path[CONFIG_PATH_MAX + 1];
  if (!SingleFilePath(table, path, sizeof path)) return 1;
  const std::string resolved = platform::ResolvePath(path);
  if (table->kind == TABLE_RAW) {
    // O_CREAT is absent, so opening a raw file that does not exist fails instead of making an
    // empty one.
    const int flags = table->mode == TABLE_MODE_WRITE ? (O_WRONLY | O_APPEND) : O_RDWR;
    table->descriptor = ::open(resolved.c_str(), flags | O_CLOEXEC);
    return table->descriptor >= 0 ? 0 : 1;
  }
  table->stream = std::fopen(resolved.c_str(), StreamMode(table->kind, table->mode));
  return table->stream != nullptr ? 0 : 1;
}

// Goes through all three handles even when one fails to close, and resets each. It therefore also
// serves to tidy up after a failed open, when some of them were never set.
int CloseSingleFile(LOGICAL_FILE* table) {
  int result = 0;
  if (table->stream != nullptr && std::fclose(table->stream) != 0) result = 1;
  table->stream = nullptr;
  if (table->descriptor >= 0 && ::close(table->descriptor) != 0) result = 1;
  table->descriptor = -1;
  if (close_multipart_file(table->multipart) != 0) result = 1;
  table->multipart = nullptr;
  return result;
}

bool KindIsKnown(std::int32_t kind) { return kind >= TABLE_BINARY_STREAM && kind <= TABLE_INDEXED; }

// The byte source of reads and seeks: the data file of an indexed file, or
// the multi-part file of a raw file opened for reading.
MULTIPART_FILE* MultipartOf(LOGICAL_FILE* table) {
  // For an indexed file this is the data file, not the index, so byte reads and seeks by callers
  // work on records. The result is null when the file is not open.
  if (table->kind == TABLE_INDEXED) return table->index_state != nullptr ? table->index_state->data : nullptr;
  return table->multipart;
}

// Both the data and the index path are built from index_setting, so a row without one has no path
// here. location is the number recorded in the diagnostic and tells the two callers apart.
int TablePath(const char* logical_name, char* out, std::size_t out_size, const char* suffix, int location) {
  if (out != nullptr && out_size > 0) out[0] = '\0';
  LOGICAL_FILE* table = find_logical_file(logical_name);
  if (table == nullptr || table->index_setting == nullptr || config_get(table->index_setting, -1) == nullptr) {
    set_diagnostic(DIAG_CLASS_FILE_TABLE, 1, 2, DIAG_MODULE_FITABLE, location);
    return 1;
  }
  // A file name that already has a dot keeps its own extension; "zip5fle" with ".ndx" becomes
  // "zip5fle.ndx".
  if (std::strchr(table->file_name, '.') != nullptr) suffix = nullptr;
  return config_build_path(out, out_size, table->index_setting, table->file_name, suffix) != nullptr ? 0 : 1;
}

// The value of key in the unscrambled text area of the shared buffer.
const char* FindHeaderText(const char* key, std::size_t keyLength) {
  const char* text = reinterpret_cast<const char*>(g_headerBuffer);
  // The text area is a run of zero-terminated KEY=value strings, and an empty string ends it. A
  // string "AB=12" at 64 takes 5 bytes and a terminator, so the next one starts at 70.
  std::size_t at = INDEX_HEADER_TEXT_START;
  while (at < INDEX_HEADER_CHECKSUM_AT && text[at] != '\0') {
    const std::size_t room = INDEX_HEADER_CHECKSUM_AT - at;
    // The '=' must follow directly, or a key would also match a longer one that begins with it.
    // Testing keyLength against room first keeps both comparisons inside the text area.
    if (keyLength < room && std::memcmp(text + at, key, keyLength) == 0 && text[at + keyLength] == '=') {
      return text + at + keyLength + 1;
    }
    at += strnlen(text + at, room) + 1;
  }
  return nullptr;
}

// Records for z4geterror that an index header cannot be used, naming the
// index file (from which the error record recognises it).
void RecordDamagedHeader(const char* logical_name, const char* what) {
  const LOGICAL_FILE* table = find_logical_file(logical_name);
  if (table == nullptr) return;
  char text[160];
  std::snprintf(text, sizeof text, "%s.ndx %s", table->file_name, what);
  set_last_error(Z4ERR_READ, FILE_AMS_DATABASE, text);
}

}  // namespace

const void* find_entry(const void* key, const void* first, std::size_t count, std::size_t stride,
                       int (*compare)(const void* key, const void* entry)) {
  const auto* entry = static_cast<const std::uint8_t*>(first);
  for (std::size_t i = 0; i < count; ++i, entry += stride) {
    if (compare(key, entry) == 0) return entry;
  }
  return nullptr;
}

LOGICAL_FILE* find_logical_file(const char* logical_name) {
  const void* found = logical_name == nullptr
                          ? nullptr
                          : find_entry(logical_name, g_tables, kTableSlots, sizeof(LOGICAL_FILE), CompareLogicalName);
  if (found == nullptr) {
    set_diagnostic(DIAG_CLASS_FILE_TABLE, 1, 2, DIAG_MODULE_FITABLE, 262);
    return nullptr;
  }
  // The cast only removes the const added by find_entry's signature; the rows of g_tables are
  // writable.
  return const_cast<LOGICAL_FILE*>(static_cast<const LOGICAL_FILE*>(found));
}

int open_table(LOGICAL_FILE** out, const char* logical_name, const char* mode) {
  LOGICAL_FILE* table = find_logical_file(logical_name);
  // The row is handed out before the mode is checked, so out is set even when the call fails
  // later.
  if (out != nullptr) *out = table;
  if (table == nullptr) return 1;
  const int modeNumber = ModeOf(mode);
  if (modeNumber == 0) {
    set_diagnostic(DIAG_CLASS_ASSERTION, 0, 2, DIAG_MODULE_FIOPEN, 258);
    return 1;
  }
  if (!KindIsKnown(table->kind)) {
    set_diagnostic(DIAG_CLASS_ASSERTION, 0, 2, DIAG_MODULE_FIOPEN, 350);
    return 1;
  }
  // Mode and kind are checked first, so a bad request leaves an open file alone. From here on the
  // earlier instance is closed, and its handles would leak if they were simply overwritten.
  close_table(table);  // one open instance per row
  table->mode = modeNumber;
  if (table->kind == TABLE_INDEXED) return open_indexed_table(table);
  if (OpenSingleFile(table) != 0) {
    CloseSingleFile(table);
    set_diagnostic(DIAG_CLASS_OPEN, 0, 2, DIAG_MODULE_FIOPEN, 356);
    return 1;
  }
  return 0;
}

int close_table(LOGICAL_FILE* table) {
  if (table == nullptr) return 0;
  if (!KindIsKnown(table->kind)) {
    set_diagnostic(DIAG_CLASS_ASSERTION, 0, 2, DIAG_MODULE_FICLOSE, 216);
    return 1;
  }
  int result = 0;
  // An indexed file reports a failed close through the pointer, so result must start at 0.
  if (table->kind == TABLE_INDEXED) {
    close_indexed_table(table, &result);
  } else {
    result = CloseSingleFile(table);
  }
  if (result != 0) set_diagnostic(DIAG_CLASS_CLOSE, 0, 1, DIAG_MODULE_FICLOSE, 222);
  return result;
}

int release_tables() {
  int result = 0;
  for (LOGICAL_FILE& table : g_tables) {
    // Empty slots are skipped because close_table would record their kind 0 as an error.
    if (table.logical_name != nullptr && close_table(&table) != 0) result = 1;
  }
  return result;
}

int read_table(LOGICAL_FILE* table, void* buffer, std::uint16_t* count) {
  if (table == nullptr || buffer == nullptr || count == nullptr) return 1;
  if (!KindIsKnown(table->kind)) {
    set_diagnostic(DIAG_CLASS_ASSERTION, 0, 2, DIAG_MODULE_FIREAD, 152);
    return 1;
  }
  // got stays 0 in write mode, for a count of 0 and when nothing is open, so these cases end in
  // the same read diagnostic as the end of the file. A short read succeeds: 100 bytes left of 512
  // asked for set *count to 100.
  std::int64_t got = 0;
  if (table->mode != TABLE_MODE_WRITE && *count > 0) {
    if (MULTIPART_FILE* file = MultipartOf(table); file != nullptr) {
      got = read_multipart_file(file, buffer, *count);
    } else if (table->stream != nullptr) {
      got = static_cast<std::int64_t>(std::fread(buffer, 1, *count, table->stream));
    } else if (table->descriptor >= 0) {
      got = ::read(table->descriptor, buffer, *count);
    }
  }
  if (got <= 0) {
    set_diagnostic(DIAG_CLASS_READ, 0, 1, DIAG_MODULE_FIREAD, 160);
    return 1;
  }
  *count = static_cast<std::uint16_t>(got);
  return 0;
}

int seek_table(LOGICAL_FILE* table, std::int32_t offset, int whence) {
  if (table == nullptr) return 1;
  if (!KindIsKnown(table->kind)) {
    set_diagnostic(DIAG_CLASS_ASSERTION, 0, 2, DIAG_MODULE_FISEEK, 156);
    return 1;
  }
  if (MULTIPART_FILE* file = MultipartOf(table); file != nullptr) {
    seek_multipart_file(file, offset, whence);
    if (table->kind == TABLE_INDEXED) table->index_state->record_offset = offset;
    return 0;
  }
  // Streams and descriptors are handled here; with neither open, ok stays false and the call fails
  // as a seek error.
  bool ok = false;
  if (table->stream != nullptr) {
    ok = std::fseek(table->stream, offset, whence) == 0;
  } else if (table->descriptor >= 0) {
    ok = ::lseek(table->descriptor, offset, whence) >= 0;
  }
  if (!ok) {
    set_diagnostic(DIAG_CLASS_SEEK, 0, 1, DIAG_MODULE_FISEEK, 163);
    return 1;
  }
  return 0;
}

std::int32_t table_record_offset(const LOGICAL_FILE* table) {
  if (table == nullptr || table->index_state == nullptr) return -1;
  return table->index_state->record_offset;
}

std::int32_t table_data_size(const LOGICAL_FILE* table) {
  if (table == nullptr || table->index_state == nullptr) return -1;
  return table->index_state->data->total_size;
}

void table_set_cache_bypass(LOGICAL_FILE* table, bool bypass) {
  if (table == nullptr || table->index_state == nullptr) return;
  // Changes the one bypass bit and keeps the other flags. The setting applies to the data file,
  // not to the index, and lasts until it is changed again.
  std::uint32_t& flags = table->index_state->data->flags;
  flags = bypass ? (flags | MULTIPART_BYPASS_CACHE) : (flags & ~MULTIPART_BYPASS_CACHE);
}

int table_data_path(const char* logical_name, char* out, std::size_t out_size) {
  return TablePath(logical_name, out, out_size, ".dat", 294);
}

int table_index_path(const char* logical_name, char* out, std::size_t out_size) {
  return TablePath(logical_name, out, out_size, ".ndx", 327);
}

const char* read_file_header_value(const char* logical_name, const char* key) {
  // Looking at no more than 33 characters is enough to tell that a key is over the limit of 32,
  // however long it is.
  const std::size_t keyLength = key == nullptr ? 0 : strnlen(key, kHeaderKeyMax + 1);
  if (keyLength == 0 || keyLength > kHeaderKeyMax) return nullptr;
  char path[CONFIG_PATH_MAX + 1];
  if (table_index_path(logical_name, path, sizeof path) != 0) return nullptr;
  // A descriptor of its own leaves the read position of a table that is open under the same name
  // unchanged.
  const int fd = ::open(platform::ResolvePath(path).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    set_last_error(Z4ERR_OPEN, FILE_AMS_DATABASE, path);
    set_diagnostic(DIAG_CLASS_OPEN, 0, 1, DIAG_MODULE_FIGETVAR, 242);
    return nullptr;
  }
  std::size_t got = 0;
  // read may deliver fewer bytes than asked for, so the loop goes on until the header is whole.
  // The end of the file and a read error both stop it and are reported as a short header.
  while (got < INDEX_HEADER_SIZE) {
    const ssize_t n = ::read(fd, g_headerBuffer + got, INDEX_HEADER_SIZE - got);
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (got < INDEX_HEADER_SIZE) {
    RecordDamagedHeader(logical_name, "is shorter than its 512-byte header");
    set_diagnostic(DIAG_CLASS_READ, 0, 1, DIAG_MODULE_FIGETVAR, 247);
    return nullptr;
  }
  // The checksum is stored low byte first: the bytes 34 12 stand for 0x1234, whatever the host's
  // byte order.
  const std::uint16_t stored = static_cast<std::uint16_t>(g_headerBuffer[INDEX_HEADER_CHECKSUM_AT] |
                                                          (g_headerBuffer[INDEX_HEADER_CHECKSUM_AT + 1] << 8));
  // The checksum covers the text in its scrambled form, so it must be compared before
  // unscramble_header changes the buffer.
  if (header_checksum(g_headerBuffer + INDEX_HEADER_TEXT_START, INDEX_HEADER_TEXT_SIZE) != stored) {
    RecordDamagedHeader(logical_name, "has a header whose checksum does not match its text");
    set_diagnostic(DIAG_CLASS_CORRUPT, 0, 1, DIAG_MODULE_FIGETVAR, 256);
    return nullptr;
  }
  unscramble_header(g_headerBuffer + INDEX_HEADER_TEXT_START, INDEX_HEADER_TEXT_SIZE);
  // A value that runs to the end of the text area ends there.
  g_headerBuffer[INDEX_HEADER_CHECKSUM_AT] = 0;
  return FindHeaderText(key, keyLength);
}

}  // namespace zemmitt
