#pragma once
// What the readers of the AMS data files share: the release check of a
// file's header with the opening of its table and the closing, the bytes of
// one record taken from the front, and for the files of keyed records
// (City-State, ZIP5) the read of one record by key, unpacked into a scratch
// copy and handed out only when it unpacks, and the check at the open that
// walks every record once.

#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "data/file_layer.h"

namespace zemmitt {

// What a reader records when a file's header gives no release it reads:
// the diagnostic of the file's incompatibility (class, module, and the
// location for a header without the value and for another release), and
// the file the error names.
struct ReleaseRefusal {
  int diag_class;
  int module;
  int missing_location;
  int other_location;
  int index_file;
  // A header without the value is named as an incompatibility too (not
  // only diagnosed).
  bool missing_is_named;
};

// 0 when the header of the logical file's index gives one of releases as
// its "FILECOMPAT"; else 1, recorded as the refusal says.
int check_file_release(const char* logical_name, std::initializer_list<const char*> releases,
                       const ReleaseRefusal& refusal);

// check_file_release, then the table opened for reading. 0, or 1 with
// *table null.
int open_released_table(LOGICAL_FILE** table, const char* logical_name, std::initializer_list<const char*> releases,
                        const ReleaseRefusal& refusal);

// Closes *table and clears it (a null table is closed already). 0, or 1
// when the close failed.
int close_reader_table(LOGICAL_FILE** table);

// A record's bytes, taken from the front; every take checks the end.
class RecordBytes {
 public:
  RecordBytes(const std::uint8_t* bytes, std::size_t size) : p_(bytes), end_(bytes + size) {}
  // The next n bytes, or null when fewer are left.
  const std::uint8_t* Take(std::size_t n) {
    if (static_cast<std::size_t>(end_ - p_) < n) return nullptr;
    const std::uint8_t* at = p_;
    p_ += n;
    return at;
  }
  const std::uint8_t** cursor() { return &p_; }
  const std::uint8_t* end() const { return end_; }

 private:
  const std::uint8_t* p_;
  const std::uint8_t* end_;
};

// A ZIP Code stored as three bytes of packed digits, written into out as
// its five digits and a terminating zero (out holds 6 bytes).
void unpack_zip_code(const std::uint8_t* bytes, char* out);

// Unpacks one record's bytes into out: 0, or 1 when it does not fit its
// fields; checked, also what the format lets a reader know of its fields.
using RecordUnpacker = int (*)(RecordBytes& bytes, void* out, bool checked);

// The record of length bytes unpacked into out; 1 for a null record or out.
int unpack_record(RecordUnpacker unpack, const std::uint8_t* record, std::size_t length, void* out, bool checked);
// The bytes at the start of the unpacked form that unpacking the record
// reads and writes.
using UnpackedBytes = std::size_t (*)(const std::uint8_t* record, std::size_t length);

// A file of keyed records: its table, the buffer a record is read into,
// the search key's size, the scratch copy a record is unpacked into, and
// the diagnostic of a record that does not unpack.
struct KeyedRecordFile {
  LOGICAL_FILE* table;
  std::uint8_t* record;
  std::size_t record_size;
  std::size_t key_size;  // at most INDEX_KEY_MAX
  void* scratch;
  std::size_t scratch_size;
  RecordUnpacker unpack;
  UnpackedBytes unpacked_bytes;  // null: the whole scratch copy
  int module;
  int damaged_location;
};

// The record that the keyed request reaches (key: key_size bytes, null for
// none), unpacked into out when out is given: the bytes of out that
// unpacking reads are copied into the scratch copy, the record unpacked
// there and handed back only when it unpacks, so a damaged record leaves
// out as it was. 0, or 1 (a record that does not unpack diagnosed as
// corrupt).
int read_keyed_record(KeyedRecordFile& file, int request, const void* key, void* out);

// The check after the open: the index walked whole (check_indexed_table),
// then every record, read from the first key on, beginning with the key its
// index entry lists and unpacking with its fields checked. 0, or 1 with the
// file refused under file_code with text.
int check_keyed_records(KeyedRecordFile& file, int file_code, const char* text);

}  // namespace zemmitt
