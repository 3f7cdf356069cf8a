#include "data/city_state_file.h"

#include <cstring>

#include "data/file_layer.h"
#include "data/nibble_text.h"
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

LOGICAL_FILE* g_cityTable = nullptr;
std::uint8_t g_cityRecord[kCityRecordBufferSize];
CITY_DETAIL g_cityScratch;  // a record is unpacked here and handed out only when valid

void UnpackCityZip(const std::uint8_t* bytes, char* out) {
  char digits[8];
  unpack_bcd(bytes, 3, digits, 5);
  std::memcpy(out, digits, 5);
  out[5] = '\0';
}

// The record's bytes, consumed from the front; every take checks the end.
class CityRecordReader {
 public:
  CityRecordReader(const std::uint8_t* p, std::size_t n) : p_(p), end_(p + n) {}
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

bool UnpackZipPart(CityRecordReader& r, std::uint8_t layout, CITY_DETAIL* out, bool checked) {
  if ((layout & 0x60) == 0) {
    const std::uint8_t* zip = r.Take(3);
    if (zip == nullptr || (checked && !packed_digits(zip, 3))) return false;
    UnpackCityZip(zip, out->zip_low);
    std::memcpy(out->zip_high, out->zip_low, sizeof out->zip_high);
    out->zip_count = 0;
    return true;
  }
  const std::uint8_t* countBytes = r.Take(2);
  if (countBytes == nullptr || (checked && !packed_digits(countBytes, 2))) return false;
  char digits[8];
  unpack_bcd(countBytes, 2, digits, 4);
  int count = 0;
  for (int i = 0; i < 4; ++i) count = count * 10 + (digits[i] - '0');
  if (count < 1 || count > CITY_ZIPS_MAX) return false;
  out->zip_count = count;
  for (int i = 0; i < count; ++i) {
    const std::uint8_t* zip = r.Take(3);
    if (zip == nullptr || (checked && !packed_digits(zip, 3))) return false;
    UnpackCityZip(zip, out->zips[i]);
  }
  std::memcpy(out->zip_low, out->zips[0], sizeof out->zip_low);
  std::memcpy(out->zip_high, out->zips[count - 1], sizeof out->zip_high);
  return true;
}

// Unpacks a record; checked, also what the format lets a reader know of
// it: a state of two letters (or the urbanizations' two 0xFF bytes), packed
// digits, a printable city key and name, and the name ending where the
// record ends.
int UnpackCity(const std::uint8_t* record, std::size_t length, CITY_DETAIL* out, bool checked) {
  if (record == nullptr || out == nullptr) return 1;
  CityRecordReader r(record, length);
  const std::uint8_t* head = r.Take(7);
  if (head == nullptr) return 1;
  static const std::uint8_t kUrbanizationState[2] = {0xFF, 0xFF};
  if (checked && !capital_letters(head, 2) && std::memcmp(head, kUrbanizationState, 2) != 0) return 1;
  std::memcpy(out->state_abbrev, head, 2);
  out->state_abbrev[2] = '\0';
  std::memcpy(out->sound_code, head + 2, 4);
  const std::uint8_t layout = head[6];
  out->class_code = static_cast<char>('0' + (layout & 3));
  if (!UnpackZipPart(r, layout, out, checked)) return 1;
  int finances = 1;
  if ((layout & 0x40) != 0) {
    const std::uint8_t* count = r.Take(1);
    if (count == nullptr) return 1;
    finances = *count;
  }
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
  return checked && (n == 0 || !printable_chars(name, static_cast<std::size_t>(n)) || r.Take(1) != nullptr) ? 1 : 0;
}

// Every record, read through the index from the first key on, begins with
// the state and sound code its key lists and is whole (see UnpackCity): a
// damaged record would otherwise give another city's finance numbers and
// ZIP Codes, or none.
bool CityRecordsWhole() {
  std::uint8_t key[CITY_SEARCH_KEY_SIZE] = {};
  int request = KEY_FIRST;
  for (;;) {
    std::int16_t length = 0;
    const int read = read_table_by_key(g_cityTable, g_cityRecord, sizeof g_cityRecord, &length, key, sizeof key, request);
    if (read == KEY_PAST_LAST) return true;
    const std::uint8_t* listed = table_current_key(g_cityTable);
    if (read != 0 || listed == nullptr || length < static_cast<std::int16_t>(CITY_SEARCH_KEY_SIZE) ||
        std::memcmp(g_cityRecord, listed, CITY_SEARCH_KEY_SIZE) != 0 ||
        UnpackCity(g_cityRecord, static_cast<std::size_t>(length), &g_cityScratch, true) != 0) {
      return false;
    }
    request = KEY_NEXT;
  }
}



int ReadCityEntry(int request, const void* key, CITY_DETAIL* out) {
  std::uint8_t search[CITY_SEARCH_KEY_SIZE] = {};
  if (key != nullptr) std::memcpy(search, key, sizeof search);
  std::int16_t length = 0;
  if (read_table_by_key(g_cityTable, g_cityRecord, sizeof g_cityRecord, &length, search, sizeof search, request) != 0) {
    return 1;
  }
  if (out == nullptr) return 0;
  std::memcpy(&g_cityScratch, out, sizeof g_cityScratch);
  if (UnpackCity(g_cityRecord, static_cast<std::size_t>(length), &g_cityScratch, false) != 0) {
    set_diagnostic(DIAG_CLASS_CORRUPT, 0, 1, DIAG_MODULE_CITY_STATE_FILE, kInvalidCityRecordLocation);
    return 1;
  }
  std::memcpy(out, &g_cityScratch, sizeof g_cityScratch);
  return 0;
}

int OpenCityStateFile() {
  const char* compat = read_file_header_value("CTYSTATE", "FILECOMPAT");
  if (compat == nullptr) {
    set_diagnostic(DIAG_CLASS_INCOMPATIBLE_CTYSTATE, 2, 2, DIAG_MODULE_CITY_STATE_FILE, 255);
    return 1;
  }
  if (std::strcmp(compat, "12/2003") != 0) {
    set_last_error(Z4ERR_COMPATIBILITY, FILE_CTYSTATE_NDX, nullptr);
    set_diagnostic(DIAG_CLASS_INCOMPATIBLE_CTYSTATE, 2, 2, DIAG_MODULE_CITY_STATE_FILE, 266);
    return 1;
  }
  if (open_table(&g_cityTable, "CTYSTATE", "R") != 0) {
    g_cityTable = nullptr;
    return 1;
  }
  return 0;
}

int CloseCityStateFile() {
  LOGICAL_FILE* table = g_cityTable;
  g_cityTable = nullptr;
  return close_table(table) != 0 ? 1 : 0;
}

}  // namespace

int unpack_city_record(const std::uint8_t* record, std::size_t length, CITY_DETAIL* out) {
  return UnpackCity(record, length, out, false);
}

int city_state_file_check() {
  if (g_cityTable == nullptr) return 1;
  if (check_indexed_table(g_cityTable) != 0) return 1;
  if (CityRecordsWhole()) return 0;
  set_last_error(Z4ERR_READ, FILE_CTYSTATE_DAT, "ctystate.dat holds a record that is not whole or not its key's");
  set_diagnostic(DIAG_CLASS_CORRUPT, 2, 2, DIAG_MODULE_CITY_STATE_FILE, kInvalidCityRecordLocation);
  return 1;
}

int city_state_file_op(int letter, const void* key, CITY_DETAIL* out) {
  switch (static_cast<char>(letter & 0xFF)) {
    case 'O':
      return OpenCityStateFile();
    case 'C':
      return CloseCityStateFile();
    case 'G':
      return ReadCityEntry(KEY_AT_OR_AFTER, key, out);
    case 'N':
      return ReadCityEntry(KEY_NEXT, nullptr, out);
    default:
      set_diagnostic(DIAG_CLASS_ASSERTION, 1, 2, DIAG_MODULE_CITY_STATE_FILE, 229);
      return 1;
  }
}

}  // namespace zemmitt
