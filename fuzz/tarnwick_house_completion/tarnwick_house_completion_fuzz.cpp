// The completion of a number over a small written directory with one
// image damaged by the input, from arbitrary readings. The first byte picks
// the image (out.ndx, out.bin, out.zip), the second the street asked for;
// then come the reading counts (any value, as a damaged buffer would hold),
// 12 hundreds readings of three bytes and 4 tail readings of two bytes
// (each byte a digit, '/' or anything else), and the rest damages the image
// (testkit::DamageFile), its regions every 64th part of it. Images are exact
// heap blocks, so a read outside one is caught; a completed number must lie
// within the street's lowest and highest.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "database/open/ams_database.h"
#include "database/open/directory_data.h"
#include "database/open/directory_release.h"
#include "database/open/state_city_name_index.h"
#include "fuzz_setup.h"
#include "lookup/afbuf.h"
#include "lookup/zip5.h"
#include "street/numbers/house_number_completion.h"
#include "street/street_stage.h"
#include "testing/damage.h"
#include "testing/directory_writer.h"
#include "written_images.h"

namespace {

constexpr const char* kCompletionImages[] = {"out/out.ndx", "out/out.bin", "out/out.zip"};

testkit::DirectoryDescription CompletionDirectory() {
  const std::vector<std::int32_t> first = {1203, 1244, 1291, 1307};
  const std::vector<std::int32_t> second = {1204, 1294, 2205, 99999};
  testkit::DirectoryDescription d;
  d.states = {{"PA",
               {{.name = "A", .zips = first},
                {.name = "B", .zips = second},
                {.name = "C", .zips = {1500}},
                {.name = "D", .zips = {300, 301, 302}, .runEnds = false}}},
              {"NY", {{.name = "E", .singleValue = 12201}}}};
  for (const std::int32_t n : first) d.zips.push_back({.zip = n, .cities = {{0, 0}}});
  for (const std::int32_t n : second) d.zips.push_back({.zip = n, .cities = {{0, 1}, {1, 0}}});
  d.zips.push_back({.zip = 1500, .cities = {{0, 2}}});
  d.zips.push_back({.zip = 301, .cities = {{0, 3}}});
  return d;
}

const std::map<std::string, testkit::ByteVector>& CompletionFiles() {
  static const std::map<std::string, testkit::ByteVector> files = testkit::DirectoryWriter(CompletionDirectory()).Files();
  return files;
}

FileImage* CompletionImage(std::size_t i) {
  DirectoryData& dd = directoryData;
  FileImage* images[] = {&dd.outNdx, &dd.outBin, &dd.outZip};
  return images[i];
}

void PlaceCompletionImages(std::size_t damaged, const testkit::ByteVector& bytes) {
  DirectoryData& dd = directoryData;
  for (std::size_t i = 0; i < std::size(kCompletionImages); ++i) {
    *CompletionImage(i) = i == damaged ? tarnwicktest::ImageOf(bytes, tarnwicktest::ImageEnd::kExact)
                                       : tarnwicktest::ImageOf(CompletionFiles().at(kCompletionImages[i]),
                                                               tarnwicktest::ImageEnd::kExact);
  }
  dd.formatVersion = 6;
  dd.cycle = 11;
  dd.newFormat = true;
  AmsDatabase::MapDirectorySections();
  BuildStateCityIndexAndSegmentMap();
}

using Bytes = fuzzing::ByteReader;

// The readings stand where the ZIP Code step leaves them in the AFBUF: the
// hundreds as the first three digits, the tails as the last two.
void ReadReadings(Bytes& in, AFBUF& r) {
  r.zip_present = in.Byte() & 1;
  r.zip3_count = static_cast<std::int8_t>(in.Byte());
  r.zip2_count = static_cast<std::int8_t>(in.Byte());
  for (auto& reading : r.zip3_readings)
    for (char& c : reading) c = static_cast<char>(in.Byte());
  for (auto& reading : r.zip2_readings)
    for (char& c : reading) c = static_cast<char>(in.Byte());
}

using fuzzing::Check;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  static ZIP5* engine = new ZIP5;
  const std::size_t damaged = data[0] % std::size(kCompletionImages);
  const int street = data[1] % 7 - 1;
  Bytes in(data + 2, size - 2);
  ReadReadings(in, engine->Afbuf());
  const testkit::ByteVector& original = CompletionFiles().at(kCompletionImages[damaged]);
  std::vector<std::size_t> regions;
  for (std::size_t at = 0; at < original.size() && regions.size() < 64;
       at += std::max<std::size_t>(original.size() / 64, 1))
    regions.push_back(at);
  if (regions.empty()) regions.push_back(0);
  const std::size_t used = 2 + in.Used();
  PlaceCompletionImages(damaged, testkit::DamageFile(original, regions, data + used, size - used));
  for (const std::int32_t zipNumber : {street, 0, 1}) {
    HouseNumberCompletion request;
    request.zipCode = zipNumber;
    request.street = street < 2 ? 0 : street - 2;
    const int answer = engine->Street().CompleteHouseNumber(request);
    Check(answer == 0 || answer == -1);
    if (answer == 0 && request.completedNumber != 0) {
      Check(request.completedNumber >= request.lowest && request.completedNumber <= request.highest);
    }
  }
  ReleaseStateCityIndexAndSegmentMap();
  ReleaseDirectoryData();
  return 0;
}
