// The last-line inquiry and the default-ZIP files.
#include "lookup/last_line_inquiry.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

#include "data/file_layer.h"
#include "data/keys.h"
#include "exports/city_browse.h"
#include "exports/lookup_frame.h"
#include "platform/ascii.h"
#include "support/config.h"
#include "support/strutil.h"

namespace zemmitt {
namespace {

constexpr std::size_t kLlineIndexRecord = 14;
constexpr std::size_t kLlineDataRecord = 41;
constexpr std::size_t kLlineKeyLength = 6;
constexpr std::size_t kLlineNameAt = 6;
constexpr std::size_t kLlineNameWidth = 30;
constexpr std::size_t kLlineZipAt = 36;
constexpr std::size_t kLlinePathSize = 1024;
constexpr std::size_t kLlineCityMax = 28;
constexpr std::size_t kLlineTextMax = 37;

// The input of one inquiry, each field terminated within its width.
struct LlineInput {
  char city[sizeof ZIP4_PARM::dctya];
  char state[sizeof ZIP4_PARM::dstaa];
  char zip[sizeof ZIP4_PARM::zipc];
};

bool LlineMilitaryState(const char* state) {
  return std::strcmp(state, "AA") == 0 || std::strcmp(state, "AE") == 0 || std::strcmp(state, "AP") == 0;
}

// The city lookup for "CITY ST": 0 with block filled, else non-zero.
int LlineCityRange(const char* city, const char* state, GET_ZIPCODE_STRUCT* block) {
  *block = GET_ZIPCODE_STRUCT{};
  bounded_copy_append_two(block->input_cityst, city, " ", state, sizeof block->input_cityst);
  return frame_city_zip_range(block);
}

// The first city record of zip; false when there is none of that ZIP Code.
bool LlineFirstCityRecord(const char* zip, CITY_REC* record) {
  *record = CITY_REC{};
  if (city_browse_step('G', zip, record) != 0) return false;
  return std::strncmp(record->zip_code, zip, 5) == 0;
}

bool LlineNextCityRecord(CITY_REC* record) { return city_browse_step('N', nullptr, record) == 0; }

// City, state and ZIP Code agree: a city record of the ZIP Code in that
// state carries the city name.
bool LlineAgree(const LlineInput& in) {
  GET_ZIPCODE_STRUCT block;
  if (LlineCityRange(in.city, in.state, &block) != 0) return false;
  CITY_REC record;
  if (!LlineFirstCityRecord(in.zip, &record)) return false;
  while (std::strcmp(record.zip_code, in.zip) == 0 && std::strcmp(record.state_abbrev, in.state) == 0) {
    if (std::strcmp(record.city_name, in.city) == 0) return true;
    if (!LlineNextCityRecord(&record)) break;
  }
  return false;
}

// The default ZIP Code of the city and state; zip (6 bytes) stays empty
// when there is none.
bool LlineZipForCity(const LlineInput& in, char* zip) {
  zip[0] = '\0';
  GET_ZIPCODE_STRUCT block;
  if (LlineCityRange(in.city, in.state, &block) != 0) return false;
  char name[sizeof block.output_cityst];
  bounded_copy(name, block.output_cityst, sizeof name);
  const std::size_t length = std::strlen(name);
  name[length > 3 ? length - 3 : 0] = '\0';
  return default_zip_lookup(name, in.state, zip) == 0;
}

// "CITY ST ZIPCD" of the ZIP Code's first city record, when it fits the
// given city or state (or neither is given).
bool LlineCityForZip(const LlineInput& in, char* text, std::size_t size) {
  CITY_REC record;
  if (!LlineFirstCityRecord(in.zip, &record)) return false;
  const bool accepted = std::strcmp(record.city_name, in.city) == 0 ||
                        std::strcmp(record.state_abbrev, in.state) == 0 || (in.city[0] == '\0' && in.state[0] == '\0');
  if (!accepted) return false;
  print_message(text, size, "%s %s %s", record.city_name, record.state_abbrev, in.zip);
  return true;
}

void LlineFormat(char* out, const char* city, const char* state, const char* zip) {
  print_message(out, LAST_LINE_OUT_SIZE, "%.30s %.2s %.5s", city, state, zip);
}

// The steps before the final one: 0 with the line in out, else 1.
int LlineFirstSteps(const LlineInput& in, char* out, char* found_zip) {
  const bool haveCity = in.city[0] != '\0';
  const bool haveState = in.state[0] != '\0';
  const bool haveZip = in.zip[0] != '\0';
  char text[kLlineTextMax + 64];
  if (haveCity && haveState && haveZip) {
    if (LlineAgree(in)) {
      LlineFormat(out, in.city, in.state, in.zip);
      return 0;
    }
    if (LlineMilitaryState(in.state)) return 1;
  } else if (LlineMilitaryState(in.state)) {
    return 1;
  }
  if (haveCity && haveState && LlineZipForCity(in, found_zip)) {
    LlineFormat(out, in.city, in.state, found_zip);
    return 0;
  }
  if (haveZip && LlineCityForZip(in, text, sizeof text)) {
    print_message(out, LAST_LINE_OUT_SIZE, "%.37s", text);
    return 0;
  }
  return 1;
}

// The final step: the city read back from the line, replaced by the ZIP
// Code's preferred last-line name when it is not a mailing name.
void LlineFinish(ZIP4_PARM* parm, char* out, const char* found_zip) {
  if (found_zip[0] != '\0' && found_zip[0] != ' ') bounded_copy(parm->zipc, found_zip, sizeof parm->zipc);
  CITY_REC first;
  const bool known = LlineFirstCityRecord(parm->zipc, &first);
  char words[LAST_LINE_OUT_SIZE];
  bounded_copy(words, out, sizeof words);
  char* save = nullptr;
  const char* word = strtok_r(words, " ", &save);
  char city[kLlineCityMax + 1] = {};
  if (word != nullptr) bounded_copy(city, word, sizeof city);
  while (word != nullptr && std::strncmp(word, parm->zipc, 3) != 0) {
    word = strtok_r(nullptr, " ", &save);
    if (word == nullptr || std::strcmp(word, first.state_abbrev) == 0) break;
    bounded_append_two(city, " ", word, sizeof city);
  }
  bounded_copy(parm->dctya, city, sizeof parm->dctya);
  if (!known) return;  // no city record to take a name from: the line stands
  const long zip = std::strtol(parm->zipc, nullptr, 10);
  CITY_REC record = first;
  bool matched = true;
  while (matched && std::strcmp(record.city_name, city) != 0) {
    matched = LlineNextCityRecord(&record) && std::strtol(record.zip_code, nullptr, 10) <= zip;
  }
  // Without a record of the name the ZIP Code's own preferred name stands.
  const CITY_REC& chosen = matched ? record : first;
  const bool mailing = matched && chosen.mailing_name_ind != 'N';
  char line[LAST_LINE_OUT_SIZE];
  LlineFormat(line, mailing ? city : chosen.last_line_name, chosen.state_abbrev, parm->zipc);
  std::memcpy(out, line, sizeof line);
}

void LlineTerminate(char* field, std::size_t size) { field[size - 1] = '\0'; }

// The ZIP Code of a packed field: five digits, or false.
bool LlineUnpackZip(const unsigned char* packed, char* zip) {
  char digits[7] = {};
  unpack_bcd(packed, 3, digits, 6);
  if (!platform::ascii::AllDigits(std::string_view(digits, 6))) return false;
  std::memcpy(zip, digits + 1, 5);
  zip[5] = '\0';
  return true;
}

struct LlineFileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using LlineFile = std::unique_ptr<std::FILE, LlineFileCloser>;

// One more than the offset of the state's first data record, -1 when the
// index does not list the state.
long LlineStateStart(std::FILE* index, const char* state) {
  char record[kLlineIndexRecord];
  while (std::fread(record, 1, sizeof record, index) == sizeof record) {
    if (record[0] != state[0] || record[1] != state[1]) continue;
    char number[7] = {};
    std::memcpy(number, record + 2, 6);
    if (!platform::ascii::AllDigits(std::string_view(number, 6))) return -1;
    return std::strtol(number, nullptr, 10);
  }
  return -1;
}

// The data file lies beside the address file (its folder setting), the
// index beside the address index.
bool LlineDataPath(char* out, std::size_t size) {
  const LOGICAL_FILE* table = find_logical_file("DFLTZIP");
  if (table == nullptr || config_get(table->data_settings, -1) == nullptr) return false;
  return config_build_path(out, size, table->data_settings, table->file_name, ".dat") != nullptr;
}

}  // namespace

int default_zip_lookup(const char* city, const char* state, char* zip) {
  zip[0] = '\0';
  std::uint8_t code[5] = {};
  name_key(city, code);
  char key[kLlineKeyLength + 1] = {};
  key[0] = state[0];
  key[1] = state[0] != '\0' ? state[1] : '\0';
  std::memcpy(key + 2, code, 4);
  char dataPath[kLlinePathSize];
  char indexPath[kLlinePathSize];
  if (!LlineDataPath(dataPath, sizeof dataPath) || table_index_path("DFLTZIP", indexPath, sizeof indexPath) != 0) {
    return 1;
  }
  const LlineFile index(std::fopen(indexPath, "rb"));
  const LlineFile data(std::fopen(dataPath, "rb"));
  if (index == nullptr || data == nullptr) return 1;
  const long start = LlineStateStart(index.get(), key);
  if (start < 1 || std::fseek(data.get(), start - 1, SEEK_SET) != 0) return 1;
  const std::size_t nameLength = std::strlen(city);
  unsigned char record[kLlineDataRecord];
  while (std::fread(record, 1, sizeof record, data.get()) == sizeof record) {
    if (record[0] != static_cast<unsigned char>(key[0]) || record[1] != static_cast<unsigned char>(key[1])) break;
    char name[kLlineNameWidth + 1] = {};
    std::memcpy(name, record + kLlineNameAt, kLlineNameWidth);
    if (strncmp(reinterpret_cast<const char*>(record), key, kLlineKeyLength) != 0) continue;
    if (std::strncmp(name, city, nameLength) != 0) continue;
    return LlineUnpackZip(record + kLlineZipAt, zip) ? 0 : 1;
  }
  return 1;
}

int last_line_inquiry(ZIP4_PARM* parm, char* out) {
  if (parm == nullptr || out == nullptr) return 1;
  LlineTerminate(parm->dlast, sizeof parm->dlast);
  LlineTerminate(parm->dctys, sizeof parm->dctys);
  LlineTerminate(parm->dstas, sizeof parm->dstas);
  LlineTerminate(parm->dctya, sizeof parm->dctya);
  LlineTerminate(parm->abcty, sizeof parm->abcty);
  LlineTerminate(parm->dstaa, sizeof parm->dstaa);
  LlineTerminate(parm->zipc, sizeof parm->zipc);
  LlineInput in{};
  bounded_copy(in.city, parm->dctya, sizeof in.city);
  bounded_copy(in.state, parm->dstaa, sizeof in.state);
  bounded_copy(in.zip, parm->zipc, sizeof in.zip);
  char line[LAST_LINE_OUT_SIZE] = {};
  char found[sizeof ZIP4_PARM::zipc] = {};
  if (LlineFirstSteps(in, line, found) != 0) return 1;
  LlineFinish(parm, line, found);
  std::memcpy(out, line, std::strlen(line) + 1);
  return 0;
}

}  // namespace zemmitt
