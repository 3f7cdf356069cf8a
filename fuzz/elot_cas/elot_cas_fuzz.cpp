// Damaged ELot.cas files fed to the eLOT reader: the open with its checks,
// then lookups over every route, add-on and delivery point of a small sample.
// Every input must end in answers or in the reader's error objects; nothing
// may read outside the file or raise anything else.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "datafiles/ELotFile.h"
#include "errorhandling/GenericError.h"
#include "platform/text.h"
#include "testing/damage.h"
#include "testing/elot_cas.h"
#include "testing/tempdir.h"

namespace {

namespace DF = AddressMatching::DataFiles;

struct Sample {
  testkit::WrittenELotCas written;
  std::vector<std::size_t> regions;
};

Sample MakeSample() {
  testkit::ELotEntry range;
  range.low = 1000;
  range.high = 1099;
  range.sequence = 10012;
  testkit::ELotEntry addOn;
  addOn.addOnEntry = true;
  addOn.addOn = 2000;
  addOn.points = {{0, 10001}, {40, 20002}, {75, 10003}};
  testkit::ELotCas cas;
  cas.zips = {{12345, {{"C001", {range}}, {"C012", {range, addOn}}, {"H001", {range}}, {"R001", {addOn}}}},
              {23456, {{"B001", {range}}}}};
  Sample s{testkit::WriteELotCas(cas), {}};
  s.regions = {0, 16, 20, s.written.zipTable};
  for (std::size_t list : s.written.routeLists) s.regions.push_back(list);
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Sample sample = MakeSample();
  static const testkit::TempDir dir;
  const std::string path =
      dir.WriteFile("ELot.cas", testkit::DamageFile(sample.written.bytes, sample.regions, data, size, 12));

  DF::CELotFileInterface reader;
  FileHandling::CFileLocation location;
  location.SetFullPath(platform::NarrowToWide(path));
  const bool opened = !reader.Open(location).IsError();
  if (size <= 1 && !opened) std::abort();
  std::size_t found = 0;
  for (const std::int32_t zip : {12345, 23456, 0, 99998, 99999, -1}) {
    for (const char* route : {"C001", "C012", "H001", "R001", "B001", "C", ""}) {
      for (const std::int32_t addOn : {1050, 2000, 0}) {
        for (const std::int32_t point : {0, 39, 40, 99, 100}) {
          std::string result;
          try {
            found += reader.GetLOT(zip, route, addOn, point, result) ? 1 : 0;
          } catch (const ErrorHandling::CGenericError&) {
          }
        }
      }
    }
  }
  if (size <= 1 && found == 0) std::abort();
  return 0;
}
