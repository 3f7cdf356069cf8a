// The directory's block and section readers, the street data, the LACS
// table and the multi-match records over written files damaged by the
// input. The first byte picks the file (bits 0-2: the location index, the
// location data, the street data, lacs.bin, crrtmultimatch.bin, the
// district range data, the county range index, the county split lines),
// the location set (bit 3: rlu_loc) and the data revision of the LACS
// match (bit 4: 1, else 6); for the street data bits 5-6 pick what is
// damaged (strbin.001, strref.ndx, strfrm.chr, strbin.001 with strfrm.chr
// read as a stream). The rest damages the file (testkit::DamageFile, its
// regions every 64th part). The index lists the first 64 blocks.
// The location reader then reads every block written and some beyond, in
// memory mode and on demand, and the location entries of ZIP+4 keys in
// them are collected; the street section reader reads sections of
// strbin.001 at places taken from the damaged file's own first words and
// at the written places, with and without read-ahead; the street data of
// ZIP Codes with every kind of record is walked in memory and on demand:
// the accessors of each street, record, range and holdout, the detail
// cursor's full walk, the related streets of every street's first
// records, firm names and carrier routes. The LACS table answers addresses
// of every written key and some beyond; the multi-match file is loaded as
// the open loads it and asked for routes; the range and split tables
// answer the district and county of ZIP+4 codes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <list>
#include <memory>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "database/access/coded_words.h"
#include "database/access/directory_readers.h"
#include "database/access/location_entries.h"
#include "database/access/location_file_reader.h"
#include "database/access/street_data_records.h"
#include "database/access/street_file_reader.h"
#include "database/access/street_sections.h"
#include "database/open/ams_database.h"
#include "database/open/carrier_route_multi_match.h"
#include "database/open/database_tables.h"
#include "database/open/directory_data.h"
#include "database/open/word_lists.h"
#include "database/reverse/street_detail_cursor.h"
#include "fuzz_setup.h"
#include "lookup/lookup_options.h"
#include "testing/damage.h"
#include "testing/directory_writer.h"
#include "testing/tempdir.h"
#include "written_images.h"

namespace {

constexpr std::uint32_t kBlocks[] = {0, 1, 2, 5, 40, 63, 64, 100, 244139, 244140, 0xFFFFFFFFu};
constexpr std::int32_t kSections = 6;

constexpr std::int32_t kStreetZips[] = {15201, 15203, 15301, 15202, 10000, 0, 99999};

testkit::StreetGrossRange HoldoutRange(std::vector<testkit::StreetHoldout> holdouts) {
  return {.numbers = testkit::GrossNumbers0(0x500, 0x500), .flags = 0x10, .frm = true, .extension = 3,
          .holdouts = std::move(holdouts)};
}

// Streets with every kind of record: ranges of their own add-on, of
// sub-ranges and of holdouts, each gross type, aliases, an alternate, a
// ranged alternate with its reference record, 'O' and 'P' names, a
// numbered record and a filler.
testkit::DirectoryStreetBlock FuzzStreets() {
  testkit::StreetRecord main{.suffix = 1, .preDirectional = 1, .flags = 0x02, .primaryName = 1, .nameType = 4,
                             .lastLine = "ABC123"};
  main.ranges = {{.numbers = testkit::GrossNumbers0(0x101, 0x399), .addOn = 0x1210, .flags = 0x32},
                 {.numbers = testkit::GrossNumbers0(0x401, 0x499), .flags = 0x14,
                  .subRanges = {{0x401, 0x449, 0x10, 0x20, 5}, {0x451, 0x499, 0x20, 0x40, 6}}},
                 HoldoutRange({{.addOn = 0x0100, .firm = true, .secondaryLow = "ABC", .secondaryHigh = "ABCDEFGHI",
                                .addOnHigh = 0x0120, .designator = 0x85, .firmName = "ACME"},
                               {.addOn = 0x0200, .secondaryLow = "7", .designator = 0x47},
                               {.addOn = 0x0301, .firm = true, .addOnHigh = 0x0305, .otherFlags = 0x20}})};
  testkit::StreetRecord grid{.grossType = 1, .flags = 0x80, .primaryName = 2, .nameType = 3};
  grid.ranges = {{.numbers = testkit::GrossNumbers1({0, 0, 0, 1, 2, 10, 3, 0, 0, 0}, {0, 0, 0, 1, 2, 10, 3, 9, 9, 9}),
                  .addOn = 0x0030, .flags = 0x31}};
  testkit::StreetRecord text{.grossType = 2, .flags = 0x40, .primaryName = 0, .nameType = 5};
  text.ranges = {{.numbers = testkit::GrossNumbers2("12A", "99Z"), .flags = 0x34},
                 {.numbers = testkit::GrossNumbers2("150", "198"), .flags = 0x30}};
  testkit::StreetRecord half{.grossType = 3, .flags = 0x10, .primaryName = 0, .nameType = 6};
  half.ranges = {{.numbers = testkit::GrossNumbers3(1, 0x123, 0, 0x199), .addOn = 0x0040, .flags = 0x30}};
  testkit::DirectoryStreetBlock block;
  block.wide = true;
  block.routes = {{1, 9, 0x2001, 0}, {10, 19, 0x1002, 1}};
  block.checkpoints = {{3, 2}};
  block.streets = {{{{"MAIN"}}, {main, {.suffix = 2, .flags = 0x08, .primaryName = 3, .rangesOf = 0}}},
                   {{{"OAK"}}, {grid, {.flags = 0x80, .primaryName = 0}}},
                   {{{"ELM"}, {}, true}, {text, {.flags = 0x20, .rangeCount = 3}}},
                   {{{}, 0}, {half, {.suffix = 1, .nameType = 6, .rangesOf = 0}, {.rangesOf = 0}}, 2},
                   {{{"FIR"}}, {{.suffix = 0xF2, .postDirectional = 15, .flags = 0x80, .primaryName = 0}, {}}}};
  return block;
}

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
  d.zips.push_back({.zip = 15202, .streets = testkit::DirectoryStreetData{.bytes = {1}, .county = 255, .district = 255}});
  d.zips.push_back({.zip = 15201, .streets = testkit::DirectoryStreetData{.block = FuzzStreets()}});
  testkit::DirectoryStreetBlock bare;
  bare.nameList = false;
  bare.streets = {{{{"LONE"}}, {{}}}};
  d.zips.push_back({.zip = 15203, .streets = testkit::DirectoryStreetData{.block = bare}});
  d.zips.push_back({.zip = 15301, .streets = testkit::DirectoryStreetData{.block = FuzzStreets()}});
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

// The entries of ZIP+4 keys in the written blocks and beyond, through the
// directory's location reader.
void CollectEntries(const std::string& folder, bool older, const std::vector<std::uint8_t>& image, bool onDemand) {
  directoryData.oldLocation = older;
  directoryData.locationBin = tarnwicktest::ImageOf(image, tarnwicktest::ImageEnd::kExact);
  CreateLocationReader(folder, onDemand);
  LocationEntryList list;
  for (const std::uint32_t block : kBlocks) {
    for (const std::uint32_t rest : {0u, 1u, 0x201u, 0x403u}) {
      if (older) CollectLocationEntries(block * 1000000u + rest, list);
      else CollectPlus4LocationEntries(block << 12 | rest, list);
    }
  }
  if (list.size() == 123456789) std::fputs("", stderr);
  ReleaseDirectoryReaders();
  directoryData.locationBin.Reset();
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
    CollectEntries(folder, older, image, onDemand);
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


void MatchLacs(const testkit::ByteVector& bytes, int revision) {
  directoryData.lacs = tarnwicktest::ImageOf(bytes, tarnwicktest::ImageEnd::kExact);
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
  for (const auto& [image, name] : named) *image = tarnwicktest::ImageOf(files.at(name), tarnwicktest::ImageEnd::kExact);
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

// The street data as the open leaves it: strref.ndx and the common
// street names in memory, the sections loaded whole or behind the street
// section reader, strfrm.chr as an image or a stream.
void PlaceStreetData(const std::map<std::string, testkit::ByteVector>& files, const std::string& folder,
                     bool onDemand, bool stream) {
  DirectoryData& dd = directoryData;
  dd.strrefNdx = tarnwicktest::ImageOf(files.at("str/strref.ndx"), tarnwicktest::ImageEnd::kExact);
  dd.commonStreetsBin = tarnwicktest::ImageOf(files.at("str/commonstreets.bin"), tarnwicktest::ImageEnd::kExact);
  const testkit::ByteVector& common = files.at("str/commonstreets.ndx");
  for (std::size_t at = 0; at + 3 <= common.size(); at += 3)
    dd.commonStreetSlots.push_back(common[at] | common[at + 1] << 8 | common[at + 2] << 16);
  dd.cycle = 11;
  dd.newFormat = dd.cycle7 = true;
  SetRecordLayoutByFormat();
  const auto sizeOf = [&files](int file) -> std::uint64_t {
    const auto found = files.find("str/strbin.00" + std::to_string(file));
    return found == files.end() ? 0 : found->second.size();
  };
  MapStreetSections(sizeOf);
  const testkit::ByteVector& bytes = files.at("str/strbin.001");
  StreetDataFile& data = dd.streetFiles[1];
  if (!onDemand) tarnwicktest::LoadStreetParts(bytes, data, tarnwicktest::ImageEnd::kExact);
  if (onDemand) {
    data.handle = std::fopen((folder + "/str/strbin.001").c_str(), "rb");
    CreateStreetReader(false);
  }
  if (stream) dd.strfrmStream.reset(std::fopen((folder + "/str/strfrm.chr").c_str(), "rb"));
  else dd.strfrmChr = tarnwicktest::ImageOf(files.at("str/strfrm.chr"), tarnwicktest::ImageEnd::kExact);
}

void ClearStreetData() {
  ReleaseDirectoryReaders();
  DirectoryData& dd = directoryData;
  for (StreetDataFile& file : dd.streetFiles) {
    if (file.handle != nullptr) std::fclose(file.handle);
    file.handle = nullptr;
    for (FileImage& part : file.segments) part.Reset();
  }
  dd.strrefNdx.Reset();
  dd.strfrmChr.Reset();
  dd.strfrmStream.reset();
  dd.commonStreetsBin.Reset();
  dd.commonStreetSlots.clear();
}

// The holdouts, sub-ranges and group units of a range's table entries.
std::uint32_t ReadEntries(AmsDatabase& engine, const std::uint8_t* range) {
  std::int32_t count = 0;
  const std::uint8_t* entries = engine.GetStreetRecordSlot(range, count);
  if (entries == nullptr) return 0;
  std::uint32_t sum = engine.HasRangeFor(entries, count, 0, 0x0103) ? 1 : 0;
  sum += engine.HasRangeFor(entries, count, 1, 0x0450) ? 1 : 0;
  for (std::int32_t k = 0; k < count && k < 8; ++k) {
    const std::uint8_t* low = engine.GetHoldoutSecondaryLow(entries, k);
    const std::uint8_t* high = engine.GetHoldoutSecondaryHigh(entries, k);
    sum += (low != nullptr ? *low : 0u) + (high != nullptr ? *high : 0u);
    sum += engine.GetHoldoutAddonHigh(entries, k) + engine.GetHoldoutDesignator(entries, k);
    sum += ReadPacked12(entries + 6 * k) + ReadPacked12At2(entries + 6 * k);
  }
  std::list<GroupUnit> units;
  engine.CollectGroupUnits(units, entries, std::min(count, 2), 0);
  std::uint16_t unit = 0;
  sum += static_cast<std::uint32_t>(units.size()) + (engine.GetSingleGroupUnit(entries, std::min(count, 2), 1, &unit) ? 1u : 0u);
  return sum;
}

// Every accessor over the records of a street and their ranges.
std::uint32_t ReadStreet(AmsDatabase& engine, std::int32_t zip, std::int32_t street) {
  std::int32_t count = 0, redirected = 0;
  std::uint32_t sum = 0;
  const std::uint8_t* first = engine.GetStreetListRecord(street, count, 0);
  if (first != nullptr) sum += static_cast<std::uint32_t>(engine.GetBaseStreetIndex(first));
  sum += engine.GetRedirectedStreet(street, redirected) ? static_cast<std::uint32_t>(redirected) : 0u;
  for (std::int32_t k = 0; k < count && k < 16; ++k) {
    std::int32_t ignored = 0, ranges = 0;
    const std::uint8_t* record = engine.GetStreetListRecord(street, ignored, k);
    if (record == nullptr) continue;
    sum += (engine.GetStreetRecord(record) != nullptr ? 1u : 0u) + static_cast<std::uint32_t>(StreetNameTypeLetter(record));
    sum += engine.GetRecordSecondaryArea(zip, record, k % 2 == 0) != nullptr ? 1u : 0u;
    const std::uint8_t* range = engine.GetDetailRecord(record, ranges);
    const std::size_t step = 2u * (record[2] >> 4) + 6;
    for (std::int32_t r = 0; range != nullptr && r < ranges && r < 8; ++r) {
      sum += ReadEntries(engine, range) + LowRangeTextDigits12(engine.StreetDataFrom(range));
      range += step + ((range[5] & 0xC0) == 0xC0 ? 3 : 0);
      if (!engine.HoldsStreetData(range, step)) break;
    }
  }
  for (const char* text : {static_cast<const char*>(nullptr), "150", "333", "12B"}) {
    for (const std::uint32_t number : {0u, 0x150u}) {
      const std::uint8_t* matched = first;
      std::list<RelatedStreetItem> results;
      sum += static_cast<std::uint32_t>(engine.CollectRelatedStreets(&matched, street, text, results, number));
      sum += static_cast<std::uint32_t>(results.size());
    }
  }
  return sum;
}

std::uint32_t WalkCursor(AmsDatabase& engine, std::int32_t zip, bool single) {
  StreetDetailCursor cursor(engine.ZipStreetData(zip));
  std::string name, pre, suffix, post;
  DetailItem item;
  std::uint32_t items = 0;
  while (items < 200000 && cursor.Next(name, pre, suffix, post, item, single)) items += 1 + static_cast<std::uint32_t>(item.primaryLow.size());
  return items;
}

void WalkStreetData(const std::map<std::string, testkit::ByteVector>& files, const std::string& folder, bool onDemand,
                    bool stream) {
  fuzzing::Once([] {
    LoadUnitDesignatorTable();
    LoadLevelDesignatorTable();
    LoadDirectionalTable();
    LoadSuffixTable();
  });
  PlaceStreetData(files, folder, onDemand, stream);
  {
    AmsDatabase engine(nullptr);
    std::uint32_t sum = 0;
    for (const std::int32_t zip : kStreetZips) {
      // A damaged street-name list stops the lookup that reads it, naming
      // the street data file; the next ZIP Code is asked as before.
      try {
        sum += WalkCursor(engine, zip, false) + WalkCursor(engine, zip, true);
        if (engine.SelectZipStreetHeader(zip) != nullptr) {
          for (std::int32_t street = 0; street < engine.StreetCount() && street < 64; ++street)
            sum += ReadStreet(engine, zip, street);
          for (std::int32_t firm = -1; firm < 4; ++firm) {
            char name[41] = {};
            engine.GetFirmNameText(firm, name, 40);
            sum += static_cast<std::uint32_t>(name[0]) + (engine.GetFirmSlot(firm) != nullptr ? 1u : 0u);
          }
        }
        sum += static_cast<std::uint32_t>(engine.FindCarrierRouteEntry(nullptr, zip, 12, "1", "99", 'S'));
        sum += engine.GetZipStreetNames(zip, true, true) != nullptr ? 1u : 0u;
        sum += engine.GetZipFirmNameArea(zip) != nullptr ? 1u : 0u;
        sum += static_cast<std::uint32_t>(engine.ZipHasStreetNames(zip));
      } catch (const DamagedStreetData& damaged) {
        fuzzing::Check(std::string_view(damaged.what()).find("strbin.") != std::string_view::npos);
      }
      engine.ReleaseStreetSections();
    }
    if (sum == 0xFFFFFFFFu) std::fputs("", stderr);
  }
  ClearStreetData();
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
  const int streetChoice = (data[0] >> 5) & 3;
  const std::string streetNames[] = {"str/strbin.001", "str/strref.ndx", "str/strfrm.chr", "str/strbin.001"};
  const std::string& damagedName = (data[0] & 7) == 2 ? streetNames[streetChoice] : names[data[0] & 7];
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
  if ((data[0] & 7) == 2)
    for (const char* name : {"str/strref.ndx", "str/strfrm.chr", "str/commonstreets.ndx", "str/commonstreets.bin"})
      files[name] = Files(older).at(name);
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
  if ((data[0] & 7) == 2) {
    ReadSections(dir.Join("str/strbin.001"), files["str/strbin.001"]);
    for (const bool onDemand : {false, true}) WalkStreetData(files, dir.path(), onDemand, streetChoice == 3);
    return 0;
  }
  ReadLocations(dir.path(), older, files[location + ".bin"]);
  return 0;
}
