// Damages one of the two written eLOT files (the first input byte picks the
// index or the data file; the rest is a damage description, see
// testing/damage.h) and runs the reader's open and its lookups for several
// routes, add-ons and delivery points; the raw input also goes through the
// item decoder. An answer is always four digits and 'A' or 'D'.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "data/elot_file.h"
#include "data/zip5_file.h"
#include "fuzz_setup.h"
#include "lookup/engine_records.h"
#include "support/config.h"
#include "testing/ams_dataset.h"
#include "testing/damage.h"
#include "testing/tempdir.h"

namespace {

using fuzzing::Check;

// The index and data file are written once and kept as original bytes with their paths. Each input
// damages one of them on disk, opens the reader, asks a fixed set of lookups if the open
// succeeded, closes it and restores the file. The settings and the open ZIP5 file are set up once
// and serve all later inputs, so ElotFiles must run before the reader is used.
struct ElotFuzzFile {
  std::string path;
  std::vector<std::uint8_t> bytes;
  std::vector<std::size_t> regions;
};

// Items vary by their index so that single values and ranges, both directions and jumps in
// sequence occur. Item 7 covers add-ons 1070 to 1074 and points 10 to 40, with sequence 7,
// descending; item 6 covers only 1060, with sequence 306, ascending. A range is at most 8 wide and
// the step is 10, so ranges never overlap.
testkit::AmsElotRoute ElotFuzzRoute(const char* route, int items) {
  testkit::AmsElotRoute r{route, {}};
  for (int i = 0; i < items; ++i) {
    testkit::AmsElotItem item;
    item.addonLow = static_cast<std::uint16_t>(1000 + 10 * i);
    item.addonHigh = static_cast<std::uint16_t>(item.addonLow + (i % 3) * 4);
    item.dpLow = static_cast<std::uint8_t>(i % 4 == 0 ? 0 : 10);
    item.dpHigh = static_cast<std::uint8_t>(i % 5 == 0 ? 99 : 40);
    item.sequence = static_cast<std::uint16_t>(i % 6 == 0 ? 300 + i : i);
    item.descending = i % 2 == 1;
    r.items.push_back(item);
  }
  return r;
}

// The two files, written once; the settings name their folder.
std::vector<ElotFuzzFile>& ElotFiles() {
  static testkit::TempDir dir;
  static std::vector<ElotFuzzFile> files = [] {
    testkit::AmsDataSet set;
    testkit::AmsAddressRecord r;
    r.zip = "62701";
    set.addresses = {r};
    testkit::AmsCityRecord city;
    city.state = "IL";
    city.name = "SPRINGFIELD";
    set.cities = {city};
    // 62703 gets a ZIP5 record but no eLOT routes, which gives the lookups a ZIP Code that is
    // known yet has nothing to find.
    for (const std::uint32_t zip : {62701u, 62702u, 62703u}) {
      testkit::AmsZip5Record z;
      z.zip = zip;
      set.zips.push_back(z);
    }
    set.elot = {{62701, {ElotFuzzRoute("C001", 12), ElotFuzzRoute("R004", 5), ElotFuzzRoute("B010", 1)}},
                {62702, {ElotFuzzRoute("H077", 20)}}};
    const testkit::AmsSettings settings = testkit::WriteAmsDataSet(dir, "data", set);
    for (const auto& [name, folder] : settings) zemmitt::config_set(name.c_str(), -1, folder.c_str(), -1);
    zemmitt::config_set("ELOTFLAG", -1, "Y", -1);
    // This must follow the settings, which tell the library where the folder is.
    zemmitt::zip5_file_op('O', nullptr, nullptr);
    const testkit::AmsElotFiles written = testkit::WriteAmsElotFiles(set.elot);
    std::vector<ElotFuzzFile> out;
    // The index comes first and the data file second, matching the remainder by two that the entry
    // point takes.
    out.push_back({dir.Join("data/elot/eltrvfle.ndx"), written.index, {0, 64, 508, 512, 516, 520, 540, 560}});
    out.push_back({dir.Join("data/elot/eltrvfle.dat"), written.data, {0, 1, 10, 30, 60, 100}});
    return out;
  }();
  return files;
}

void WriteElotFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void RunElotLookups() {
  static zemmitt::ZIP5_DETAIL zip5;
  static const auto request = std::make_unique<zemmitt::ENGINE_REQ>();
  struct Lookup {
    const char* zip;
    const char* route;
    const char* addon;
    const char* dp;
  };
  // The undamaged files cover both hits and misses. Add-on 1044 with point 20 lies in item 4 of
  // C001 (1040 to 1044, points 0 to 40), while 1110 with point 99 meets item 11, whose points end
  // at 40. Route C002 and ZIP Code 62799 were never written.
  static const Lookup kLookups[] = {
      {"62701", "C001", "1000", "05"}, {"62701", "C001", "1044", "20"}, {"62701", "C001", "1110", "99"},
      {"62701", "R004", "1020", "10"}, {"62701", "B010", "1000", "00"}, {"62701", "C002", "1000", "10"},
      {"62702", "H077", "1150", "30"}, {"62703", "C001", "1000", "10"}, {"62799", "C001", "1000", "10"},
  };
  for (const Lookup& l : kLookups) {
    zemmitt::ADDR_DETAIL& result = zemmitt::candidate_slot(request.get(), 0)->detail;
    std::strcpy(result.zip_code, l.zip);
    std::strcpy(result.carr_rt, l.route);
    std::strcpy(request->addon, l.addon);
    std::strcpy(request->dpbc, l.dp);
    // The request is reused, so the old answer is cleared; otherwise the check below could pass on
    // the text of an earlier lookup.
    std::memset(request->elot_num, 0, sizeof request->elot_num);
    request->elot_code = 0;
    if (zemmitt::elot_file_op('R', request.get(), &zip5) != 0) continue;
    Check(std::strlen(request->elot_num) == 4 && (request->elot_code == 'A' || request->elot_code == 'D'));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::vector<ElotFuzzFile>& files = ElotFiles();
  const ElotFuzzFile& target = files[data[0] % 2];
  WriteElotFile(target.path, testkit::DamageFile(target.bytes, target.regions, data + 1, size - 1));
  if (zemmitt::elot_file_op('O', nullptr, nullptr) == 0) RunElotLookups();
  // The close runs even after a failed open, and before the original is written back, so that the
  // next input opens the files afresh.
  zemmitt::elot_file_op('C', nullptr, nullptr);
  WriteElotFile(target.path, target.bytes);

  zemmitt::ELOT_ITEM previous{};
  // Decoding starts after the byte that picked the file, over the same bytes that described the
  // damage.
  std::size_t at = 1;
  while (at < size) {
    zemmitt::ELOT_ITEM item;
    const std::size_t used = zemmitt::decode_elot_item(data + at, size - at, previous, &item);
    // Zero means no item could be decoded; stopping here also keeps the loop from standing still.
    if (used == 0) break;
    // An item may not use more than the bytes left, which keeps the next size - at from wrapping.
    Check(used <= size - at && (item.direction == 'A' || item.direction == 'D'));
    at += used;
    // Each item is decoded against the one before it, the first against an all-zero item.
    previous = item;
  }
  return 0;
}
