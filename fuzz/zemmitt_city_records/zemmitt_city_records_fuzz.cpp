// Feeds arbitrary bytes to the City-State and ZIP5 record unpacking: the
// first byte chooses the record kind, the rest is the record as the file
// layer hands it over (a heap copy of exactly its length, so that a read
// past its end is caught). The texts of an accepted record are terminated
// within their fields.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "data/city_state_file.h"
#include "data/nibble_text.h"
#include "data/zip5_file.h"
#include "fuzz_setup.h"

namespace {

using fuzzing::Check;
using fuzzing::Terminated;

void CityRecord(const std::vector<std::uint8_t>& record) {
  static zemmitt::CITY_DETAIL detail;
  if (zemmitt::unpack_city_record(record.data(), record.size(), &detail) != 0) return;
  Check(detail.finance_count >= 0 && detail.finance_count <= zemmitt::CITY_FINANCES_MAX);
  Check(detail.zip_count >= 0 && detail.zip_count <= zemmitt::CITY_ZIPS_MAX);
  Check(Terminated(detail.city_name) && Terminated(detail.city_key) && Terminated(detail.zip_low) &&
        Terminated(detail.zip_high) && Terminated(detail.state_abbrev));
}

void Zip5Record(const std::vector<std::uint8_t>& record) {
  static zemmitt::ZIP5_DETAIL detail;
  if (zemmitt::unpack_zip5_record(record.data(), record.size(), &detail) != 0) return;
  const int count = detail.entry_count;
  Check(count >= 0 && count <= zemmitt::ZIP5_ENTRIES_MAX);
  for (int i = 0; i < count; ++i) {
    const zemmitt::ZIP5_ENTRY& e = detail.entries[i];
    Check(Terminated(e.city_name) && Terminated(e.zip_low) && Terminated(e.zip_high) && Terminated(e.last_line_key) &&
          Terminated(e.state_abbrev) && Terminated(e.county_no) && Terminated(e.county_name));
  }
}

void NibbleText(const std::vector<std::uint8_t>& bytes) {
  if (bytes.empty()) return;
  char text[29];
  const std::uint8_t* cursor = bytes.data() + 1;
  const int n = zemmitt::unpack_nibble_text(&cursor, bytes.data() + bytes.size(), text, sizeof text, bytes[0] & 31);
  Check(Terminated(text));
  Check(n < 0 ? cursor == bytes.data() + 1 : cursor <= bytes.data() + bytes.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::vector<std::uint8_t> record(data + 1, data + size);
  switch (data[0] % 3) {
    case 0:
      CityRecord(record);
      break;
    case 1:
      Zip5Record(record);
      break;
    default:
      NibbleText(record);
      break;
  }
  return 0;
}
