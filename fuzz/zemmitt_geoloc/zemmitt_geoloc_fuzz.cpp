// Opens a geoloc.dat that is either a written file damaged by the input
// (first byte even; the rest is a damage description, see testing/damage.h)
// or the input's bytes after the first (first byte odd), then looks up every
// written ZIP+4 and a few others. An opened file holds whole records, every
// lookup gives at most 50 entries and every text is terminated within its
// field.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_setup.h"
#include "modules/geoloc/geoloc_data.h"
#include "testing/damage.h"
#include "testing/geoloc_file.h"
#include "testing/tempdir.h"

namespace {

using fuzzing::Check;

const testkit::GeolocDataSet& GeolocFuzzSet() {
  static const testkit::GeolocDataSet set = [] {
    testkit::GeolocDataSet s;
    for (int i = 0; i < 12; ++i) {
      const std::string zip4 = "62701" + std::to_string(1000 + i * 7);
      s.records.push_back({zip4, "C" + std::to_string(i), "PLACE " + zip4, "39.78" + std::to_string(i), "-89.65"});
      if (i % 3 == 0) s.records.push_back({zip4, "D", "SECOND " + zip4, "39.7", "-89.6"});
    }
    return s;
  }();
  return set;
}

void GeolocFuzzCheckEntry(const zemmitt::geoloc::GeolocEntry& e) {
  Check(strnlen(e.code, sizeof e.code) < sizeof e.code);
  Check(strnlen(e.name, sizeof e.name) < sizeof e.name);
  Check(strnlen(e.latitude, sizeof e.latitude) < sizeof e.latitude);
  Check(strnlen(e.longitude, sizeof e.longitude) < sizeof e.longitude);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  static testkit::TempDir dir;
  std::string text;
  if ((data[0] & 1) != 0) {
    text.assign(reinterpret_cast<const char*>(data + 1), size - 1);
  } else {
    const std::string written = testkit::BuildGeolocFile(GeolocFuzzSet());
    const std::vector<std::uint8_t> original(written.begin(), written.end());
    const std::size_t n = original.size();
    const std::vector<std::uint8_t> damaged =
        testkit::DamageFile(original, {0, 8, 9, 20, 78, n / 2, n - 1}, data + 1, size - 1);
    text.assign(damaged.begin(), damaged.end());
  }
  dir.WriteFile("geo/geoloc.dat", text);

  zemmitt::geoloc::GeolocData file;
  const int answer = zemmitt::geoloc::geoloc_open_folder(file, dir.Join("geo").c_str());
  Check(answer == zemmitt::geoloc::kGeolocOpened || answer == zemmitt::geoloc::kGeolocMissingData);
  if (answer == zemmitt::geoloc::kGeolocOpened) {
    Check(file.records * zemmitt::geoloc::kGeolocRecordSize + zemmitt::geoloc::kGeolocHeaderSize ==
                    text.size());
  }
  std::vector<std::string> keys;
  for (const testkit::GeolocRecord& r : GeolocFuzzSet().records) keys.push_back(r.zip4);
  keys.insert(keys.end(), {"000000000", "999999999", "62701100"});
  zemmitt::geoloc::GeolocEntry entries[zemmitt::geoloc::kGeolocMaxEntries];
  for (const std::string& key : keys) {
    const std::string zip = key.substr(0, 5);
    const std::string addon = key.substr(5);
    const int count = zemmitt::geoloc::geoloc_find(file, zip.c_str(), addon.c_str(), entries,
                                                    zemmitt::geoloc::kGeolocMaxEntries);
    Check(count >= 0 && count <= zemmitt::geoloc::kGeolocMaxEntries);
    Check(answer == zemmitt::geoloc::kGeolocOpened || count == 0);
    for (int i = 0; i < count; ++i) GeolocFuzzCheckEntry(entries[i]);
  }
  zemmitt::geoloc::geoloc_close(file);
  return 0;
}
