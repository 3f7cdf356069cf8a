/*
 * Turns the packed records of ctystate.dat into CITY_DETAIL values and gives keyed access to them.
 * UnpackCity walks a record front to back through RecordBytes, so the order of its reads is the
 * record layout. The same function serves the single-record entry point and, through g_cityFile,
 * the open file. The open table, record buffer and scratch record are static and shared by all
 * calls, so a read continues from the state that earlier calls left. Open with 'O' before reading
 * with 'G' or 'N'.
 */
#include "data/city_state_file.h"

#include <cstring>

#include "data/file_layer.h"
#include "data/nibble_text.h"
#include "data/record_reader.h"
#include "data/stored_fields.h"
#include "support/errors.h"
#include "support/strutil.h"

namespace zemmitt {

namespace {

// Room for the largest record the fields can take (a 600-ZIP list, 20
// finance numbers and a plain name) with margin.
constexpr std::size_t kCityRecordBufferSize = 4096;
constexpr int kCityNameMax = 31;
constexpr int kInvalidCityRecordLocation = 280;

// With 600 ZIPs and 20 finance numbers, the parts before the name take 7 + 2 + 1800 + 1 + 60 + 6 +
// 1 = 1877 bytes. Raising either limit means checking this size again.
std::uint8_t g_cityRecord[kCityRecordBufferSize];
CITY_DETAIL g_cityScratch;

// Reads either one ZIP or a counted list, as the layout bits choose. A false return can leave out
// partly written.
bool UnpackZipPart(RecordBytes& r, std::uint8_t layout, CITY_DETAIL* out, bool checked) {
  if ((layout & 0x60) == 0) {
    const std::uint8_t* zip = r.Take(3);
    if (zip == nullptr || (checked && !packed_digits(zip, 3))) return false;
    unpack_zip_code(zip, out->zip_low);
    std::memcpy(out->zip_high, out->zip_low, sizeof out->zip_high);
    // Zero marks the single-ZIP form. The zips array is left untouched, so use zip_low here.
    out->zip_count = 0;
    return true;
  }
  const std::uint8_t* countBytes = r.Take(2);
  if (countBytes == nullptr || (checked && !packed_digits(countBytes, 2))) return false;
  char digits[8];
  unpack_bcd(countBytes, 2, digits, 4);
  int count = 0;
  // The count is four decimal digits in two bytes: 0x01 0x25 gives 0, 1, 12, then 125.
  for (int i = 0; i < 4; ++i) count = count * 10 + (digits[i] - '0');
  // Applies to unchecked reads too, because count bounds the writes into zips and the zips[count -
  // 1] below.
  if (count < 1 || count > CITY_ZIPS_MAX) return false;
  out->zip_count = count;
  for (int i = 0; i < count; ++i) {
    const std::uint8_t* zip = r.Take(3);
    if (zip == nullptr || (checked && !packed_digits(zip, 3))) return false;
    unpack_zip_code(zip, out->zips[i]);
  }
  std::memcpy(out->zip_low, out->zips[0], sizeof out->zip_low);
  // Takes the last entry without comparing, so it is the highest ZIP only when the list is in
  // ascending order.
  std::memcpy(out->zip_high, out->zips[count - 1], sizeof out->zip_high);
  return true;
}

// Unpacks a record; checked, also what the format lets a reader know of
// it: a state of two letters (or the urbanizations' two 0xFF bytes), packed
// digits, a printable city key and name, and the name ending where the
// record ends.
int UnpackCity(RecordBytes& r, void* into, bool checked) {
  auto* out = static_cast<CITY_DETAIL*>(into);
  const std::uint8_t* head = r.Take(7);
  if (head == nullptr) return 1;
  static const std::uint8_t kUrbanizationState[2] = {0xFF, 0xFF};
  if (checked && !capital_letters(head, 2) && std::memcmp(head, kUrbanizationState, 2) != 0) return 1;
  std::memcpy(out->state_abbrev, head, 2);
  out->state_abbrev[2] = '\0';
  std::memcpy(out->sound_code, head + 2, 4);
  // Layout 0x42, for example, gives class '2', a ZIP list and a finance count byte; 0x20 gives a
  // ZIP list but a single finance number without a count byte.
  const std::uint8_t layout = head[6];
  out->class_code = static_cast<char>('0' + (layout & 3));
  if (!UnpackZipPart(r, layout, out, checked)) return 1;
  int finances = 1;
  if ((layout & 0x40) != 0) {
    const std::uint8_t* count = r.Take(1);
    if (count == nullptr) return 1;
    finances = *count;
  }
  // Must come before the copy below, which writes three bytes for each finance number.
  if (finances > CITY_FINANCES_MAX) return 1;
  const std::uint8_t* financeBytes = r.Take(3u * static_cast<std::size_t>(finances));
  if (financeBytes == nullptr || (checked && !packed_digits(financeBytes, 3u * static_cast<std::size_t>(finances)))) {
    return 1;
  }
  out->finance_count = finances;
  std::memcpy(out->finances, financeBytes, 3u * static_cast<std::size_t>(finances));
  const std::uint8_t* cityKey = r.Take(6);
  const std::uint8_t* nameLength = r.Take(1);
  if (cityKey == nullptr || nameLength == nullptr || (checked && !printable_chars(cityKey, 6))) return 1;
  std::memcpy(out->city_key, cityKey, 6);
  out->city_key[6] = '\0';
  const int n = unpack_nibble_text(r.cursor(), r.end(), out->city_name, sizeof out->city_name, *nameLength);
  if (n < 0 || n > kCityNameMax) return 1;
  const auto* name = reinterpret_cast<const std::uint8_t*>(out->city_name);
  // The condition covers the whole && expression, so an unchecked read succeeds here. A checked
  // one fails if a byte can still be taken after the name.
  return checked && (n == 0 || !printable_chars(name, static_cast<std::size_t>(n)) || r.Take(1) != nullptr) ? 1 : 0;
}

KeyedRecordFile g_cityFile{nullptr,
                           g_cityRecord,
                           sizeof g_cityRecord,
                           CITY_SEARCH_KEY_SIZE,
                           &g_cityScratch,
                           sizeof g_cityScratch,
                           &UnpackCity,
                           nullptr,
                           DIAG_MODULE_CITY_STATE_FILE,
                           kInvalidCityRecordLocation};

constexpr ReleaseRefusal kCityRelease{DIAG_CLASS_INCOMPATIBLE_CTYSTATE, DIAG_MODULE_CITY_STATE_FILE, 255, 266,
                                      FILE_CTYSTATE_NDX, false};

}  // namespace

// Passes false for checked, so bad digits or unprintable text are not refused for their form,
// while length and count limits still hold.
int unpack_city_record(const std::uint8_t* record, std::size_t length, CITY_DETAIL* out) {
  return unpack_record(&UnpackCity, record, length, out, false);
}

int city_state_file_check() {
  return check_keyed_records(g_cityFile, FILE_CTYSTATE_DAT,
                             "ctystate.dat holds a record that is not whole or not its key's");
}

// Only the low byte of letter counts. 'G' can deliver a record with a later key than the one asked
// for, so compare when an exact match matters; 'N' ignores key.
int city_state_file_op(int letter, const void* key, CITY_DETAIL* out) {
  switch (static_cast<char>(letter & 0xFF)) {
    case 'O':
      return open_released_table(&g_cityFile.table, "CTYSTATE", {"12/2003"}, kCityRelease);
    case 'C':
      return close_reader_table(&g_cityFile.table);
    case 'G':
      return read_keyed_record(g_cityFile, KEY_AT_OR_AFTER, key, out);
    case 'N':
      return read_keyed_record(g_cityFile, KEY_NEXT, nullptr, out);
    default:
      set_diagnostic(DIAG_CLASS_ASSERTION, 1, 2, DIAG_MODULE_CITY_STATE_FILE, 229);
      return 1;
  }
}

}  // namespace zemmitt
