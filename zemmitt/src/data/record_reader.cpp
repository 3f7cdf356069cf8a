/*
 * Carries the steps that readers of keyed data files with a release in their header have in
 * common. The release is compared before a table is opened; on an open table, records can be
 * walked in index order as a check or fetched singly by key. Both record paths end in
 * unpack_record, which hands a bounded byte range to the unpacker named in the KeyedRecordFile.
 * They share that object's record and scratch buffers, so the next read may overwrite what the
 * last one left there.
 */
#include "data/record_reader.h"

#include <cstring>

#include "support/errors.h"
#include "support/strutil.h"

namespace zemmitt {

namespace {

bool ReleaseListed(const char* release, std::initializer_list<const char*> releases) {
  for (const char* listed : releases) {
    if (std::strcmp(release, listed) == 0) return true;
  }
  return false;
}

// Every record, read through the index from the first key on, begins with
// the key its entry lists and unpacks whole: a damaged record would
// otherwise give another key's data, or none.
bool KeyedRecordsWhole(KeyedRecordFile& file) {
  std::uint8_t key[INDEX_KEY_MAX] = {};
  int request = KEY_FIRST;
  for (;;) {
    std::int16_t length = 0;
    const int read = read_table_by_key(file.table, file.record, file.record_size, &length, key, file.key_size, request);
    // Only KEY_PAST_LAST ends the walk well; any other nonzero result counts as damage.
    if (read == KEY_PAST_LAST) return true;
    const std::uint8_t* listed = table_current_key(file.table);
    // The length is tested before the comparison, so that the key bytes compared belong to this
    // record and are not left over from an earlier one.
    if (read != 0 || listed == nullptr || length < static_cast<std::int16_t>(file.key_size) ||
        std::memcmp(file.record, listed, file.key_size) != 0 ||
        unpack_record(file.unpack, file.record, static_cast<std::size_t>(length), file.scratch, true) != 0) {
      return false;
    }
    request = KEY_NEXT;
  }
}

}  // namespace

void unpack_zip_code(const std::uint8_t* bytes, char* out) {
  char digits[8];
  unpack_bcd(bytes, 3, digits, 5);
  std::memcpy(out, digits, 5);
  out[5] = '\0';
}

int unpack_record(RecordUnpacker unpack, const std::uint8_t* record, std::size_t length, void* out, bool checked) {
  if (record == nullptr || out == nullptr) return 1;
  RecordBytes bytes(record, length);
  return unpack(bytes, out, checked);
}

int check_file_release(const char* logical_name, std::initializer_list<const char*> releases,
                       const ReleaseRefusal& refusal) {
  const char* release = read_file_header_value(logical_name, "FILECOMPAT");
  if (release != nullptr && ReleaseListed(release, releases)) return 0;
  // A different release always sets the error, a header without one only if missing_is_named; the
  // diagnostic below is set in both cases.
  if (release != nullptr || refusal.missing_is_named) set_last_error(Z4ERR_COMPATIBILITY, refusal.index_file, nullptr);
  set_diagnostic(refusal.diag_class, 2, 2, refusal.module,
                 release == nullptr ? refusal.missing_location : refusal.other_location);
  return 1;
}

int open_released_table(LOGICAL_FILE** table, const char* logical_name, std::initializer_list<const char*> releases,
                        const ReleaseRefusal& refusal) {
  // The release comes first, so that a table of a release not listed is never opened.
  if (check_file_release(logical_name, releases, refusal) != 0) return 1;
  if (open_table(table, logical_name, "R") != 0) {
    *table = nullptr;
    return 1;
  }
  return 0;
}

int close_reader_table(LOGICAL_FILE** table) {
  // The caller's pointer is cleared before the close, so even a failed close does not leave it
  // set.
  LOGICAL_FILE* open = *table;
  *table = nullptr;
  return close_table(open) != 0 ? 1 : 0;
}

int read_keyed_record(KeyedRecordFile& file, int request, const void* key, void* out) {
  if (file.table == nullptr || file.record == nullptr) return 1;
  std::uint8_t search[INDEX_KEY_MAX] = {};
  if (key != nullptr) std::memcpy(search, key, file.key_size);
  std::int16_t length = 0;
  if (read_table_by_key(file.table, file.record, file.record_size, &length, search, file.key_size, request) != 0) {
    return 1;
  }
  // Without out the call only finds the record and leaves it packed in file.record.
  if (out == nullptr) return 0;
  // The count must fit both the scratch copy and out, since it is copied in both directions.
  const std::size_t handed = file.unpacked_bytes != nullptr
                                 ? file.unpacked_bytes(file.record, static_cast<std::size_t>(length))
                                 : file.scratch_size;
  std::memcpy(file.scratch, out, handed);
  if (unpack_record(file.unpack, file.record, static_cast<std::size_t>(length), file.scratch, false) != 0) {
    set_diagnostic(DIAG_CLASS_CORRUPT, 0, 1, file.module, file.damaged_location);
    return 1;
  }
  std::memcpy(out, file.scratch, handed);
  return 0;
}

int check_keyed_records(KeyedRecordFile& file, int file_code, const char* text) {
  if (file.table == nullptr || file.record == nullptr) return 1;
  // The record walk goes through the index, so the index is checked first.
  if (check_indexed_table(file.table) != 0) return 1;
  if (KeyedRecordsWhole(file)) return 0;
  refuse_damaged_file(file_code, text, file.module, file.damaged_location);
  return 1;
}

}  // namespace zemmitt
