// The directory's block and section readers, the LACS table and the
// multi-match records over written files damaged by the input. The first
// byte picks the file (bits 0-2: the location index, the location data,
// strbin.001, lacs.bin, crrtmultimatch.bin, the district range data, the
// county range index, the county split lines), the location set (bit 3:
// rlu_loc) and the data revision of the LACS match (bit 4: 1, else 6);
// the rest damages it (testkit::DamageFile, its regions every 64th part).
// The index lists the first 64 blocks.
// The location reader then reads every block written and some beyond, in
// memory mode and on demand; the street section reader reads every section
// written, at places taken from the damaged file's own first words and at
// the written places, with and without read-ahead. The LACS table answers
// addresses of every written key and some beyond; the multi-match file is
// loaded as the open loads it and asked for routes; the range and split
// tables answer the district and county of ZIP+4 codes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <map>
#include <string>
#include <vector>

#include "engine/ams_database.h"
#include "engine/carrier_route_multi_match.h"
#include "engine/database_tables.h"
#include "engine/directory_data.h"
#include "engine/location_file_reader.h"
#include "engine/street_file_reader.h"
#include "testing/damage.h"
#include "testing/directory_writer.h"
#include "testing/tempdir.h"

namespace {

constexpr std::uint32_t kBlocks[] = {0, 1, 2, 5, 40, 63, 64, 100, 244139, 244140, 0xFFFFFFFFu};
constexpr std::int32_t kSections = 6;

testkit::DirectoryDescription FuzzDirectory(bool older) {
  testkit::DirectoryDescription d;
  d.format = older ? 4 : 6;
  d.locationBlocks = {{0, {1, 2, 3, 4, 5}}, {2, {6, 7, 8, 9}}, {5, {10}}, {40, {11, 12}}};
  // A short index (its blocks past the end are empty) keeps each input's
  // files small.
  d.locationIndexEntries = 64;
  for (std::int32_t s = 0; s < kSections; ++s) {
    testkit::DirectoryZip zip;
    zip.zip = 10000 + s * 100;
    zip.streets = testkit::DirectoryStreetData{.bytes = testkit::ByteVector(static_cast<std::size_t>(s + 1) * 8, 1)};
    d.zips.push_back(zip);
  }
  d.lacs = {{15201, 1, 1, "100", "198", "", ""},
            {15201, 2, 1, "10", "60", "1", "9"},
            {15201, 2, 1, "100", "150", "A", "Z"},
            {15201, 2, 5, "1A", "9A", "", ""},
            {15202, 0, 0, "10000000001", "10000000009", "100000001", "100000009"}};
  d.multiMatches = {{0, 99, "C001", 15201, "1", "99", 'B'}, {0, 9999, "R012", 15201, "1", "9999", 'O'}};
  d.zips = {{.zip = 15202, .streets = testkit::DirectoryStreetData{.bytes = {1}, .county = 255, .district = 255}}};
  d.districtRanges = {{15202, {4, {{9, {{100, 199}}}, {63, {{200, 299}}}}}}};
  d.countyRanges = {{15202, {255, {{2, {{100, 199}}}, {255, {{300, 399}}}}}}};
  d.splitDistricts = {{15202, 250, 12, 13, "0000000010", "0000000099"}};
  d.splitCounties = {{15202, 0, 5, 6, "A", "Z"}, {15202, 350, 7, 8, "0000000001", "0000000009"}};
  return d;
}

const std::map<std::string, testkit::ByteVector>& Files(bool older) {
  static std::map<bool, std::map<std::string, testkit::ByteVector>> made;
  auto found = made.find(older);
  if (found == made.end()) found = made.emplace(older, testkit::DirectoryWriter(FuzzDirectory(older)).Files()).first;
  return found->second;
}

std::vector<std::size_t> Regions(std::size_t size) {
  std::vector<std::size_t> regions;
  for (std::size_t i = 0; i < 64; ++i) regions.push_back(size * i / 64);
  return regions;
}

std::uint32_t Word(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  if (at + 4 > bytes.size()) return 0;
  return static_cast<std::uint32_t>(bytes[at]) << 24 | static_cast<std::uint32_t>(bytes[at + 1]) << 16 |
         static_cast<std::uint32_t>(bytes[at + 2]) << 8 | bytes[at + 3];
}

void ReadLocations(const std::string& folder, bool older, const std::vector<std::uint8_t>& image) {
  for (const bool onDemand : {false, true}) {
    dgu::LocationFileReader reader(folder, older, onDemand, image);
    std::uint32_t sum = 0;
    for (const std::uint32_t block : kBlocks) {
      std::uint32_t length = 0;
      const std::uint8_t* bytes = reader.ReadBlock(block, length);
      for (std::uint32_t i = 0; bytes != nullptr && i < length; ++i) sum += bytes[i];
    }
    if (sum == 0xFFFFFFFFu) std::fputs("", stderr);
  }
}

void ReadSections(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return;
  for (const bool readAhead : {false, true}) {
    dgu::StreetFileReader reader(readAhead);
    std::uint32_t written = 4;
    for (std::int32_t s = 0; s < kSections; ++s) {
      const auto length = static_cast<std::uint32_t>(s + 1) * 8;
      const dgu::SectionPlace place{file, written, length};
      const dgu::SectionPlace damaged{file, Word(bytes, static_cast<std::size_t>(s) * 8),
                                      Word(bytes, static_cast<std::size_t>(s) * 8 + 4) & 0xFFFFF};
      written += length;
      const auto section = reader.ReadSection(10000 + s * 100, place, {file, written, 8});
      if (section && section->data && section->data[section->length - 1] == 0xFF) std::fputs("", stderr);
      reader.ReadSection(90000 + s * 100 + s, damaged, damaged);
    }
  }
  std::fclose(file);
}

FileImage ExactImage(const testkit::ByteVector& bytes) {
  FileImage image;
  image.bytes = std::make_unique<std::uint8_t[]>(bytes.size());
  if (!bytes.empty()) std::memcpy(image.bytes.get(), bytes.data(), bytes.size());
  image.size = static_cast<std::uint32_t>(bytes.size());
  return image;
}

void MatchLacs(const testkit::ByteVector& bytes, int revision) {
  directoryData.lacs = ExactImage(bytes);
  directoryData.formatVersion = static_cast<std::int8_t>(revision);
  directoryData.newFormat = true;
  AmsDatabase engine(nullptr);
  const char* primaries[] = {"", "5", "120", "60", "1A", "10000000005", "99999999999", "A-1"};
  const char* secondaries[] = {"", "5", "B", "100000005", "1/2"};
  int matches = 0;
  for (const std::int32_t key : {152010000, 152010001, 152010002, 152020000, 0, 999999999}) {
    for (const std::int32_t type : {0, 1, 5, -1})
      for (const char* primary : primaries)
        for (const char* secondary : secondaries)
          matches += engine.MatchLacsAddress(key / 10000, key % 10000, type, primary, secondary) ? 1 : 0;
  }
  if (matches < 0) std::fputs("", stderr);
  directoryData.lacs.Reset();
}

void LoadMultiMatches(const std::string& folder) {
  directoryData.folder = folder;
  AmsDatabase engine(nullptr);
  FileStatusEntry row{};
  engine.LoadCarrierRouteMultiMatch(row);
  int routes = 0;
  for (const std::int32_t zip : {15201, 15202, 0})
    for (const std::int32_t addon : {0, 50, 5000})
      if (const CarrierRouteMultiMatchRecord* found =
              FirstContaining(CarrierRouteMultiMatch, {addon, zip, "5", "50", 'B'}))
        routes += found->routeCode;
  if (routes < 0) std::fputs("", stderr);
  CarrierRouteMultiMatch.clear();
  directoryData.folder.clear();
}

// The district and county of ZIP+4 codes over the written range and split
// tables, one of them damaged.
void LookUpCodes(const std::map<std::string, testkit::ByteVector>& files) {
  DirectoryData& dd = directoryData;
  const std::pair<FileImage*, const char*> named[] = {
      {&dd.strrefNdx, "str/strref.ndx"},
      {&dd.extCongdistNdx, "str/rlu_ext_congdist.ndx"},
      {&dd.extCongdistBin, "str/rlu_ext_congdist.bin"},
      {&dd.extCountyNdx, "str/rlu_ext_county.ndx"},
      {&dd.extCountyBin, "str/rlu_ext_county.bin"},
      {&dd.extSplitCongdist, "str/rlu_ext_split_congdist.txt"},
      {&dd.extSplitCounty, "str/rlu_ext_split_county.txt"},
      {&dd.countyCodes, "str/rlu_county_codes.bin"}};
  for (const auto& [image, name] : named) *image = ExactImage(files.at(name));
  // One line more than each split table holds, which no lookup may read.
  dd.extSplitCongdistCount = dd.extSplitCongdist.size / 41 + 1;
  dd.extSplitCountyCount = dd.extSplitCounty.size / 41 + 1;
  int sum = 0;
  for (const std::int32_t zip : {15202, 15201, 0, 99999})
    for (const std::int32_t addon : {0, 150, 250, 350, 9999, -1})
      for (const char* number : {"", "50", "5", "B", "12345678901"}) {
        sum += AmsDatabase::GetCongressionalDistrict(zip, addon, number);
        sum += AmsDatabase::GetCountyCode(zip, addon, 0, number);
        sum += AmsDatabase::GetCountyCode(zip, addon, 3, number);
      }
  if (sum == 123456789) std::fputs("", stderr);
  for (const auto& [image, name] : named) image->Reset();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const bool older = (data[0] & 8) != 0;
  const std::string location = older ? "str/rlu_loc" : "str/rlu_plus4_loc";
  const std::string names[] = {location + ".ndx",           location + ".bin",
                               "str/strbin.001",            "str/lacs.bin",
                               "str/crrtmultimatch.bin",    "str/rlu_ext_congdist.bin",
                               "str/rlu_ext_county.ndx",    "str/rlu_ext_split_county.txt"};
  const std::string& damagedName = names[data[0] & 7];
  std::map<std::string, testkit::ByteVector> files;
  for (const std::string& name : names) files[name] = Files(older).at(name);
  if ((data[0] & 7) >= 5) {
    for (const char* name : {"str/strref.ndx", "str/rlu_ext_congdist.ndx", "str/rlu_ext_congdist.bin",
                             "str/rlu_ext_county.ndx", "str/rlu_ext_county.bin", "str/rlu_ext_split_congdist.txt",
                             "str/rlu_ext_split_county.txt", "str/rlu_county_codes.bin"})
      files[name] = Files(older).at(name);
    testkit::ByteVector& table = files[damagedName];
    table = testkit::DamageFile(table, Regions(table.size()), data + 1, size - 1);
    LookUpCodes(files);
    return 0;
  }
  testkit::ByteVector& damaged = files[damagedName];
  damaged = testkit::DamageFile(damaged, Regions(damaged.size()), data + 1, size - 1);
  if (damagedName == "str/lacs.bin") {
    MatchLacs(damaged, (data[0] & 16) != 0 ? 1 : 6);
    return 0;
  }
  const testkit::TempDir dir;
  for (const auto& [name, bytes] : files) dir.WriteFile(name, bytes);
  if (damagedName == "str/crrtmultimatch.bin") {
    LoadMultiMatches(dir.path());
    return 0;
  }
  ReadLocations(dir.path(), older, files[location + ".bin"]);
  ReadSections(dir.Join("str/strbin.001"), files["str/strbin.001"]);
  return 0;
}
