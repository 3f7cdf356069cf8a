// A small Geocode.cas, written once, damaged as testkit::DamageFile
// describes (regions: the header and each page), then opened and asked for
// codes of 3, 5, 7 and 9 digits. Every input must end in records, in no
// record or in the damaged-file error; nothing may read outside the file.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "geodata/GeoDataImp.h"
#include "platform/text.h"
#include "testing/damage.h"
#include "testing/geocode_cas.h"
#include "testing/tempdir.h"

namespace {

namespace gc = testkit::geocode;

struct Sample {
  std::vector<std::uint8_t> bytes;
  std::vector<std::size_t> regions;
};

gc::GeoRecord Coded(const char* code, float latitude) {
  gc::GeoRecord record;
  record.code = code;
  record.latitude = latitude;
  record.longitude = -latitude;
  record.state = 34;
  record.county = 23;
  record.blockTract = 1502;
  record.blockNumber = 2001;
  record.tract = 4001;
  record.tractCounty = 37;
  record.msa4 = 3562;
  record.routeLetter = 'C';
  record.routeNumber = 7;
  record.location = 'R';
  return record;
}

const Sample& FuzzSample() {
  static const Sample sample = [] {
    std::vector<gc::GeoRecord> records = {Coded("123456789", 40.5f), Coded("123456700", 40.25f),
                                          Coded("123456601", 39.5f), Coded("1234568", 38.5f),
                                          Coded("12345", 37.5f),     Coded("123", 36.5f),
                                          Coded("987654321", 35.5f)};
    records[1].addOnHigh = 6899;
    records[2].addOnHigh = 6650;
    const gc::GeocodeFile file = gc::FileOfRecords(records);
    Sample s;
    s.bytes = gc::WriteGeocodeFile(file);
    s.regions = {0, 20};
    for (const gc::PagePlace& place : gc::GeocodePagePlaces(file)) s.regions.push_back(place.offset);
    return s;
  }();
  return sample;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const testkit::TempDir dir;
  const Sample& sample = FuzzSample();
  const std::vector<std::uint8_t> damaged = testkit::DamageFile(sample.bytes, sample.regions, data, size);
  const std::string path = dir.WriteFile("Geocode.cas", std::string(damaged.begin(), damaged.end()));
  FileHandling::CFileLocation location;
  location.SetFullPath(platform::NarrowToWide(path));
  GeoData::US::GeoDataImp geo;
  const ErrorHandling::CGenericError opened = geo.OpenFile(location);
  if (opened.IsError() == geo.IsOpen()) std::abort();
  const char* const codes[] = {"123", "12345", "1234567", "123456789", "123456750", "123456899", "1234568",
                               "123456640", "987654321", "98765", "999", "12345-6789", "000000000"};
  for (const char* code : codes) {
    try {
      const auto record = geo.Lookup(code);
      // A damaged sector key above 99 reached by the lower-sector fallback
      // prints in three digits: at most ten.
      if (record != nullptr && (record->CodeLength < 2 || record->CodeLength > 10)) std::abort();
    } catch (const ErrorHandling::CGenericError& error) {
      if (error.type != ErrorHandling::ErrorType::DataFileCorrupt) std::abort();
    }
  }
  return 0;
}
