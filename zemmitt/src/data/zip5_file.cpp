/*
 * Finds ZIP5 records by a packed three-byte ZIP Code key and unpacks them into ZIP5_DETAIL
 * structures. A read passes through ReadZip5Entry to the shared keyed reader, which is given
 * UnpackZip5 to decode the 47-byte header and then the variable-length entries. Entry 0 is decoded
 * first because later entries borrow its values for parts they leave out. The open table, its
 * record buffer and the reading position live in one static object, so 'O' must come before a read
 * and callers share the position.
 */
#include "data/zip5_file.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "data/file_layer.h"
#include "data/nibble_text.h"
#include "data/record_reader.h"
#include "data/stored_fields.h"
#include "support/chartables.h"
#include "support/errors.h"
#include "support/strutil.h"

namespace zemmitt {

namespace {

constexpr int kInvalidZip5RecordLocation = 370;
constexpr std::size_t kZip5KeySize = 3;

ZIP5_DETAIL g_zip5Scratch;

void CopyZip5Chars(char* field, const std::uint8_t* bytes, std::size_t n) {
  std::memcpy(field, bytes, n);
  field[n] = '\0';
}

char Zip5AutoZoneLetter(std::uint8_t f) {
  static const char kLetters[4] = {'D', 'C', 'B', 'A'};
  // Bits 5 and 6 of the second flag byte choose the letter: 0x60 gives index 3, 'A', and 0x00
  // gives 'D'. Bit 7 and the low five bits have other uses.
  return kLetters[(f >> 5) & 3];
}

// An optional part of n bytes when its flag is set: false when it is set
// and runs past the record.
bool TakeZip5PartIf(RecordBytes& r, bool present, std::size_t n, const std::uint8_t** out) {
  *out = nullptr;
  // An absent part is a success with a null pointer, so callers test the pointer to choose a
  // default.
  if (!present) return true;
  *out = r.Take(n);
  return *out != nullptr;
}

// What the format lets a reader check of an entry beside its decoding:
// packed digits, letters and characters where it gives them. (The index
// bytes that name other entries are checked where they are followed.)
bool Zip5EntryFieldsInRange(const std::uint8_t* low, const std::uint8_t* high, const std::uint8_t* lastLine,
                            const std::uint8_t* state, const std::uint8_t* facility) {
  // Absent parts pass. The facility byte has no null test because its caller takes it
  // unconditionally.
  return (low == nullptr || packed_digits(low, 3)) && (high == nullptr || packed_digits(high, 3)) &&
         (lastLine == nullptr || printable_chars(lastLine, 6)) && (state == nullptr || capital_letters(state, 2)) &&
         printable_chars(facility, 1);
}

// Decodes entry i from the reader's current place and leaves the reader at the next entry. Entries
// have no stored length, so they can only be decoded in sequence, and one failure ends the record.
bool UnpackZip5Entry(RecordBytes& r, ZIP5_DETAIL* out, int i, bool checked) {
  ZIP5_ENTRY& e = out->entries[i];
  const ZIP5_ENTRY& first = out->entries[0];
  const std::uint8_t* flags = r.Take(2);
  if (flags == nullptr) return false;
  const std::uint8_t d = flags[0];
  const std::uint8_t f = flags[1];
  if ((f & 31) != 0 && unpack_nibble_text(r.cursor(), r.end(), e.city_name, sizeof e.city_name, f & 31) < 0) {
    return false;
  }
  e.mailing_name_ind = (d & 0x08) != 0 ? 'Y' : 'N';
  const std::uint8_t *ref, *low, *high, *lastLine, *state, *facility, *lastLineIndex;
  // The parts are taken in their stored order, and || stops at the first that overruns. Reordering
  // these calls would assign bytes to the wrong fields.
  if (!TakeZip5PartIf(r, d & 0x80, 1, &ref) || !TakeZip5PartIf(r, d & 0x40, 3, &low) ||
      !TakeZip5PartIf(r, d & 0x20, 3, &high) || !TakeZip5PartIf(r, d & 0x10, 6, &lastLine) ||
      !TakeZip5PartIf(r, f & 0x80, 2, &state) || !TakeZip5PartIf(r, true, 1, &facility) ||
      !TakeZip5PartIf(r, d & 0x04, 1, &lastLineIndex)) {
    return false;
  }
  if (checked && !Zip5EntryFieldsInRange(low, high, lastLine, state, facility)) return false;
  e.ref_index = ref != nullptr ? *ref : 255;
  // Without a stored bound the record's own ZIP Code serves, so with both absent the range is that
  // single ZIP Code.
  if (low != nullptr)
    unpack_zip_code(low, e.zip_low);
  else
    bounded_copy(e.zip_low, out->zip_code, sizeof e.zip_low);
  if (high != nullptr)
    unpack_zip_code(high, e.zip_high);
  else
    bounded_copy(e.zip_high, out->zip_code, sizeof e.zip_high);
  // A missing key is inherited from entry 0. Entry 0 has nothing to inherit from, so its field is
  // left untouched.
  if (lastLine != nullptr) {
    CopyZip5Chars(e.last_line_key, lastLine, 6);
  } else if (i != 0) {
    std::memcpy(e.last_line_key, first.last_line_key, sizeof e.last_line_key);
  }
  if (state != nullptr) {
    CopyZip5Chars(e.state_abbrev, state, 2);
  } else if (i != 0) {
    std::memcpy(e.state_abbrev, first.state_abbrev, sizeof e.state_abbrev);
  }
  // County data is stored once, in the header, and UnpackZip5 puts it in entry 0 before the
  // entries are decoded.
  if (i != 0) {
    bounded_copy_prefix(e.county_no, first.county_no, 3, sizeof e.county_no);
    bounded_copy_prefix(e.county_name, first.county_name, 25, sizeof e.county_name);
  }
  e.auto_zone_ind = Zip5AutoZoneLetter(f);
  e.facility_cd = static_cast<char>(*facility);
  e.last_line_index = lastLineIndex != nullptr ? *lastLineIndex : 255;
  return true;
}

// Unpacks a record; checked, also what the format lets a reader know of
// it: packed digits and characters in its fields, at least one entry, and
// the entries ending where the record ends.
int UnpackZip5(RecordBytes& r, void* into, bool checked) {
  auto* out = static_cast<ZIP5_DETAIL*>(into);
  const std::uint8_t* head = r.Take(47);
  if (head == nullptr) return 1;
  if (checked && (!packed_digits(head, 6) || !printable_chars(head + 18, 28) || head[46] == 0)) return 1;
  unpack_zip_code(head, out->zip_code);
  std::memcpy(out->finance, head + 3, 3);
  // The low three bits are the class digit and the top bit the flag: 0x83 gives '3' and 'Y'.
  out->zip_class = static_cast<char>('0' + (head[6] & 7));
  out->yn_flag = (head[6] & 0x80) != 0 ? 'Y' : 'N';
  out->extra_code = head[7];
  // Kept in stored byte order, unlike the eLOT numbers below; whoever uses it must convert it from
  // big-endian.
  std::memcpy(out->xref_offset, head + 8, 4);
  std::int32_t elotOffset;
  std::int16_t elotLength;
  std::memcpy(&elotOffset, head + 12, 4);
  std::memcpy(&elotLength, head + 16, 2);
  convert_byte_order(&elotOffset, 4, BYTE_ORDER_BIG);
  convert_byte_order(&elotLength, 2, BYTE_ORDER_BIG);
  out->elot_offset = elotOffset;
  out->elot_length = elotLength;
  CopyZip5Chars(out->entries[0].county_no, head + 18, 3);
  CopyZip5Chars(out->entries[0].county_name, head + 21, 25);
  const int count = head[46] < ZIP5_ENTRIES_MAX ? head[46] : ZIP5_ENTRIES_MAX;
  out->entry_count = count;
  for (int i = 0; i < count; ++i) {
    if (!UnpackZip5Entry(r, out, i, checked)) return 1;
  }
  // Leftover bytes fail only a checked record whose count fits. With a count of 200, only 150
  // entries are decoded, so bytes may rightly remain.
  return checked && head[46] <= ZIP5_ENTRIES_MAX && r.Take(1) != nullptr ? 1 : 0;
}

// The bytes of a ZIP5_DETAIL that unpacking the record reads and writes:
// the header and the entries the record holds (the first one always, which
// holds the county), not the whole 150.
std::size_t Zip5DetailBytesOf(const std::uint8_t* record, std::size_t length) {
  // The count is byte 46, so a shorter record is treated as holding no entries.
  const int held = length > 46 ? (record[46] < ZIP5_ENTRIES_MAX ? record[46] : ZIP5_ENTRIES_MAX) : 0;
  // Three entries give 28 + 3 * 86 = 286 bytes; none still gives 28 + 86 = 114.
  return offsetof(ZIP5_DETAIL, entries) + static_cast<std::size_t>(held > 1 ? held : 1) * sizeof(ZIP5_ENTRY);
}

KeyedRecordFile g_zip5File{nullptr,
                           nullptr,
                           ZIP5_RECORD_BUFFER_SIZE,
                           kZip5KeySize,
                           &g_zip5Scratch,
                           sizeof g_zip5Scratch,
                           &UnpackZip5,
                           &Zip5DetailBytesOf,
                           DIAG_MODULE_ZIP5_FILE,
                           kInvalidZip5RecordLocation};

constexpr ReleaseRefusal kZip5Release{DIAG_CLASS_INCOMPATIBLE_ZIP5FLE, DIAG_MODULE_ZIP5_FILE, 327, 342,
                                      FILE_ZIP5FLE_NDX, false};

int ReadZip5Entry(int request, const char* zip, ZIP5_DETAIL* out) {
  // A null zip leaves the key zero, as for 'N'. Otherwise at most five characters count, so a
  // nine-digit text is looked up by its ZIP Code.
  std::uint8_t key[kZip5KeySize] = {};
  if (zip != nullptr) pack_bcd(key, kZip5KeySize, zip, static_cast<std::uint16_t>(strnlen(zip, 5)));
  return read_keyed_record(g_zip5File, request, key, out);
}

int OpenZip5File() {
  if (open_released_table(&g_zip5File.table, "ZIP5FLE", {"12/2003", "12/2001"}, kZip5Release) != 0) return 1;
  // Releases the buffer of an earlier open, so opening again does not leak it.
  std::free(g_zip5File.record);
  g_zip5File.record = static_cast<std::uint8_t*>(std::malloc(ZIP5_RECORD_BUFFER_SIZE));
  if (g_zip5File.record == nullptr) {
    set_diagnostic(DIAG_CLASS_MEMORY, 3, 2, DIAG_MODULE_ZIP5_FILE, 351);
    return 1;
  }
  return 0;
}

int CloseZip5File() {
  std::free(g_zip5File.record);
  // Cleared so that a second close or a later open frees a null pointer, which does nothing.
  g_zip5File.record = nullptr;
  return close_reader_table(&g_zip5File.table);
}

}  // namespace

int unpack_zip5_record(const std::uint8_t* record, std::size_t length, ZIP5_DETAIL* out) {
  return unpack_record(&UnpackZip5, record, length, out, false);
}

int zip5_file_check() {
  return check_keyed_records(g_zip5File, FILE_ZIP5FLE_DAT, "zip5fle.dat holds a record that is not whole or not its key's");
}

int zip5_file_op(int letter, const char* zip, ZIP5_DETAIL* out) {
  switch (static_cast<char>(letter & 0xFF)) {
    case 'O':
      return OpenZip5File();
    case 'C':
      return CloseZip5File();
    case 'G':
      return ReadZip5Entry(KEY_AT_OR_AFTER, zip, out);
    case 'N':
      return ReadZip5Entry(KEY_NEXT, nullptr, out);
    case 'R':
      return ReadZip5Entry(KEY_EQUAL, zip, out);
    default:
      set_diagnostic(DIAG_CLASS_ASSERTION, 1, 2, DIAG_MODULE_ZIP5_FILE, 303);
      return 1;
  }
}

void zip5_visit_records(void (*visit)(const ZIP5_DETAIL& record, void* context), void* context) {
  // Static because the structure takes 12,928 bytes. It is overwritten for each record, so visit
  // must copy what it wants to keep and must not start another walk.
  static ZIP5_DETAIL record;
  std::memset(&record, 0, sizeof record);
  for (int letter = zip5_file_op('G', "00000", &record); letter == 0; letter = zip5_file_op('N', nullptr, &record)) {
    visit(record, context);
  }
}

}  // namespace zemmitt
