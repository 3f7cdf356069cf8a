#pragma once
// The file layer: data products opened by logical name ("CTYSTATE",
// "ZADRFLE" ...) through a table that gives each its file name, the folder
// settings that place it and the kind of file it is; byte reads and seeks;
// keyed reads through the three-level block index of an indexed file; and
// the KEY=value texts of an index file's header. The layer only reads.
//
// Failures are recorded with set_diagnostic (and open failures with
// set_last_error); the results say only whether a call succeeded.

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "data/multipart_file.h"

namespace zemmitt {

enum TableKind : std::int32_t {
  TABLE_BINARY_STREAM = 1,
  TABLE_TEXT_STREAM = 2,
  TABLE_RAW = 3,
  TABLE_INDEXED = 4,
};

enum TableMode : std::int32_t {
  TABLE_MODE_READ = 1,
  TABLE_MODE_WRITE = 2,
  TABLE_MODE_READ_WRITE = 3,
};

constexpr std::size_t INDEX_HEADER_SIZE = 512;
constexpr std::size_t INDEX_HEADER_TEXT_START = 64;
constexpr std::size_t INDEX_HEADER_TEXT_SIZE = 446;
constexpr std::size_t INDEX_HEADER_CHECKSUM_AT = 510;
constexpr int INDEX_KEY_MAX = 13;
constexpr std::size_t INDEX_BLOCK_HEADER_SIZE = 12;
constexpr std::uint8_t INDEX_LENGTH_PREFIXED = 0x74;  // record format byte 't'

// The values of an index header that the layer uses, in host order.
struct INDEX_LAYOUT {
  std::int32_t root_offset;
  std::int32_t middle_offset;  // 0: no middle level
  std::int32_t leaf_offset;
  std::int32_t leaf_count;
  std::int16_t block_size;
  std::int16_t record_length;  // fixed record length
  std::int16_t key_length;
  std::int16_t entry_size;
  std::uint8_t record_format;
  std::int32_t block_capacity;  // entries that one block holds
};

// One level's block in memory.
struct INDEX_BLOCK {
  std::uint8_t* bytes;
  std::int32_t number;  // -1: none loaded
  std::int32_t entry;   // current entry; -1 none
  std::int32_t count;   // entries the block holds
};

struct INDEX_STATE {
  std::uint8_t header[INDEX_HEADER_SIZE];
  INDEX_LAYOUT layout;
  MULTIPART_FILE* data;
  MULTIPART_FILE* index;
  INDEX_BLOCK root;
  INDEX_BLOCK middle;  // unused without a middle level
  INDEX_BLOCK leaf;
  std::int32_t record_offset;  // -1 none
  std::int16_t record_length;
  std::int32_t last_record_offset;  // -1 none
  std::uint8_t highest_key[INDEX_KEY_MAX];
};

struct LOGICAL_FILE {
  const char* logical_name;   // null: an empty slot
  const char* file_name;      // without a dot, ".dat" and ".ndx" are added
  const char* data_settings;  // comma-separated folder settings in part order
  const char* index_setting;  // null: none
  std::int32_t kind;
  std::int32_t cache_size;
  INDEX_STATE* index_state;   // open kind 4
  std::FILE* stream;          // open kinds 1 and 2
  std::int32_t descriptor;    // kind 3 opened for writing; -1 none
  MULTIPART_FILE* multipart;  // kind 3 opened for reading
  std::int32_t mode;
};

// Requests of read_table_by_key.
enum KeyRequest : int {
  KEY_PREVIOUS_MATCH = 1,
  KEY_NEXT_MATCH = 2,
  KEY_LAST = 4,
  KEY_FIRST = 8,
  KEY_PREVIOUS = 16,
  KEY_NEXT = 32,
  KEY_AT_OR_AFTER = 64,
  KEY_EQUAL = 128,
};

// Results of read_table_by_key besides 0.
constexpr int KEY_NOT_FOUND = -1;
constexpr int KEY_BLOCK_FAILED = -6;
constexpr int KEY_BEFORE_FIRST = -7;
constexpr int KEY_PAST_LAST = -8;

constexpr std::uint8_t KEY_WILDCARD = 0xFF;

// First of count entries, stride bytes apart, for which compare(key, entry)
// gives 0; null when none does.
const void* find_entry(const void* key, const void* first, std::size_t count, std::size_t stride,
                       int (*compare)(const void* key, const void* entry));

// The row of a logical name (compared exactly), or null (recorded).
LOGICAL_FILE* find_logical_file(const char* logical_name);

// Opens the row in mode "R", "W" or "RW"; 0, or 1 on failure (out is then
// the row, or null for an unknown name).
int open_table(LOGICAL_FILE** out, const char* logical_name, const char* mode);

// Closes what the row holds open; 0, or 1. A null row gives 0.
int close_table(LOGICAL_FILE* table);

// Closes every row that still holds a file open (the engine's release at
// close); 0, or 1 when a close failed (the others are still closed).
int release_tables();

// Reads up to *count bytes at the current position; 0 with *count the
// number read (at least 1), else 1.
int read_table(LOGICAL_FILE* table, void* buffer, std::uint16_t* count);

// Sets the current position (whence 0 start, 1 current, 2 end); for an
// indexed file the offset also becomes the current record offset. 0 or 1.
int seek_table(LOGICAL_FILE* table, std::int32_t offset, int whence);

// One keyed request on an indexed file, then the record it reaches is read
// into record (record_size bytes). key holds key_size bytes (the index's key
// length is used; missing bytes count as zero); request KEY_FIRST clears it.
// Returns 0 with *length the record's length, or a negative code: -1 key
// not found or the record could not be read (a record longer than
// record_size is a read failure), -6 an index block could not be read, -7
// before the first entry, -8 past the last.
int read_table_by_key(LOGICAL_FILE* table, void* record, std::size_t record_size, std::int16_t* length,
                      std::uint8_t* key, std::size_t key_size, int request);

// The data-file offset of the record reached by the last keyed request or
// seek (-1 none), and the cache bypass of the data file.
std::int32_t table_record_offset(const LOGICAL_FILE* table);
// The byte count of an open indexed file's data (all its parts); -1 when
// the row holds no open indexed file.
std::int32_t table_data_size(const LOGICAL_FILE* table);
void table_set_cache_bypass(LOGICAL_FILE* table, bool bypass);
// Whether one of the index's entries with exactly this key (key_size bytes,
// the index's key length) points at offset: 1 yes, 0 no (also for a row
// without an indexed file). Moves the index's current entry, not the record
// offset.
int table_key_lists_offset(LOGICAL_FILE* table, const std::uint8_t* key, std::size_t key_size, std::int32_t offset);
// Whether the leaf entries, in key order, point at the data file's records
// one after the other, stride bytes each, from offset 0 to its end: 1 yes,
// 0 no (also for a row that is not an open indexed file).
int table_entries_step_through_data(LOGICAL_FILE* table, std::int32_t stride);
// The key (the index's key length) of the leaf entry that the last keyed
// request reached; null when there is none.
const std::uint8_t* table_current_key(const LOGICAL_FILE* table);

// Binary search of count entries (entry_size bytes apart) for key over
// key_length bytes: *out is the first entry not below the key (possibly one
// past the last); 0 when it equals the key, else 1.
int search_sorted_entries(const std::uint8_t* key, const std::uint8_t* first, const std::uint8_t** out, int count,
                          int entry_size, int key_length);

// The value of KEY=value in the header of the logical file's index, or
// null. The text lies in one shared buffer until the next call.
const char* read_file_header_value(const char* logical_name, const char* key);

// The paths of the logical file's data and index files (folder of the
// index setting); 0, or 1 when the name or the setting is unknown or the
// path does not fit.
int table_data_path(const char* logical_name, char* out, std::size_t out_size);
int table_index_path(const char* logical_name, char* out, std::size_t out_size);

// Indexed files (keyed_index.cpp).
int open_indexed_table(LOGICAL_FILE* table);
// Walks the whole index of an open indexed file: its blocks in key order
// and agreeing with the level above them, the leaf blocks one after the
// other, every leaf entry pointing inside the data file. 0, or 1 with the
// refusal recorded (the file named, as for a refused open).
int check_indexed_table(LOGICAL_FILE* table);
void close_indexed_table(LOGICAL_FILE* table, int* result);

}  // namespace zemmitt
