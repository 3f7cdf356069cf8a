// Damages a written cross-reference file (streams of three ZIP Codes over
// an address file of several blocks) and runs every operation of the
// reader over it: the ZIP+4 inquiry for several add-ons, the walk of each
// ZIP Code to its end, and the stream decoder on the raw input. The input
// is a damage description (testing/damage.h); the regions are the streams'
// starts.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "data/address_file.h"
#include "data/xref_file.h"
#include "data/zip5_file.h"
#include "fuzz_setup.h"
#include "support/config.h"
#include "testing/ams_dataset.h"
#include "testing/damage.h"
#include "testing/tempdir.h"

namespace {

using fuzzing::Check;

// The undamaged bytes stay in memory because the file at path is overwritten for each input.
struct XrefFuzzFiles {
  std::string path;
  std::vector<std::uint8_t> bytes;
  std::vector<std::size_t> regions;
};

// Fifty records share a street. For j = 60 the key starts with 0x11, the primary number is 120,
// the street is STREET 1 and the add-on is 1060; 60 % 11 is 5, so flagsD is set too.
testkit::AmsAddressRecord XrefFuzzRecord(std::uint32_t finance, const char* zip, int j) {
  testkit::AmsAddressRecord r;
  r.finance = finance;
  r.streetKey = {static_cast<std::uint8_t>(0x10 + j / 50), 0x20, 0, 0};
  r.zip = zip;
  r.primaryHigh = std::to_string(100 + 2 * (j % 50));
  r.streetName = "STREET " + std::to_string(j / 50);
  r.addonHigh = static_cast<std::uint16_t>(1000 + j);
  // Such a record covers eleven add-ons: j = 10 runs from 1000 to 1010.
  if (j % 7 == 3) r.addonLow = static_cast<std::uint16_t>(990 + j);
  if (j % 11 == 5) r.flagsD = 0x20;
  r.carrierRoute = "C001";
  return r;
}

// The data set, written and opened once; the xref file is rewritten per input.
const XrefFuzzFiles& XrefFiles() {
  // The folder must exist before the initialiser below writes into it, and being static it stays
  // for later inputs.
  static testkit::TempDir dir;
  static const XrefFuzzFiles files = [] {
    testkit::AmsDataSet set;
    for (int j = 0; j < 900; ++j) set.addresses.push_back(XrefFuzzRecord(171234, "62701", j));
    for (int j = 0; j < 300; ++j) set.addresses.push_back(XrefFuzzRecord(171235, "62702", j));
    testkit::AmsCityRecord city;
    city.state = "IL";
    city.name = "SPRINGFIELD";
    set.cities = {city};
    testkit::AmsAddressFileStats stats;
    // 62703 gets a ZIP record and a stream but no address records, so its entry points at a block
    // without a match.
    for (const std::uint32_t zip : {62701u, 62702u, 62703u}) {
      testkit::AmsZip5Record z;
      z.zip = zip;
      set.zips.push_back(z);
    }
    testkit::AmsXrefStream first;
    // The first range widens with the block, from 1000-1299 in block 0 to 1000-2199 in block 3.
    // Add-on 1003 therefore lies in two entries of each block.
    for (std::uint32_t b = 0; b < 4; ++b) {
      first.entries.push_back({b, 1000, 1000 + 300 * static_cast<int>(b) + 299});
      first.entries.push_back({b, 1003, 1003});
      first.entries.push_back({b, 1010, 1020});
      first.entries.push_back({b, 5000, 5000});
    }
    testkit::AmsXrefStream second;
    second.entries = {{0, 1000, 1300, 15}, {3, 1000, 1000, 4, 0}, {4, 40, 40, 10}, {4, 50, 60, 12},
                      {4, 70, 2000, 13}, {5, 1000, 1040, 14, 1}};
    testkit::AmsXrefStream third;
    third.entries = {{0, 7, 7}};
    set.xref = {{62701, first}, {62702, second}, {62703, third}};
    const testkit::AmsSettings settings = testkit::WriteAmsDataSet(dir, "data", set, &stats);
    // The folders must be configured before the two opens below, which are made once and serve all
    // inputs.
    for (const auto& [name, folder] : settings) zemmitt::config_set(name.c_str(), -1, folder.c_str(), -1);
    zemmitt::zip5_file_op('O', nullptr, nullptr);
    zemmitt::address_file_op('O', nullptr, nullptr);
    XrefFuzzFiles out;
    out.path = dir.Join("data/xref/zxrefdtl.dat");
    const std::string text = testkit::ReadFile(out.path);
    out.bytes.assign(text.begin(), text.end());
    // The streams are encoded again only to learn their offsets, so their order must match
    // set.xref or the regions would miss the starts in the file.
    const testkit::AmsXrefFile written = testkit::WriteAmsXrefFile({first, second, third});
    out.regions = {0};
    for (const std::uint32_t at : written.offsets) {
      out.regions.push_back(at);
      out.regions.push_back(at + 2);
    }
    return out;
  }();
  return files;
}

// Only five characters are compared, so callers may pass a bare ZIP Code or a key with an add-on.
void CheckFound(const zemmitt::ADDR_DETAIL& d, const char* zip) {
  Check(std::strncmp(d.zip_code, zip, 5) == 0 && d.block >= 0);
}

void RunXrefOperations() {
  static zemmitt::STACK_ENTRY positions[zemmitt::XREF_POSITIONS_MAX + 8];
  zemmitt::ADDR_DETAIL d{};
  std::int16_t count = -1;
  // Each key is a ZIP Code and a four-digit add-on. Damage may turn a hit into a miss, so both are
  // accepted, but a miss must leave the count at 0.
  for (const char* key : {"627011000", "627011003", "627011015", "627011300", "627025000", "627021005", "627030007"}) {
    if (zemmitt::xref_file_op('R', key, &d, positions, &count) == 0) {
      Check(count >= 1 && count <= zemmitt::XREF_POSITIONS_MAX);
      CheckFound(d, key);
    } else {
      Check(count == 0);
    }
  }
  for (const char* zip : {"62701", "62702", "62703", "62799"}) {
    int steps = 0;
    // Operation 16 starts the walk and 17 continues it until the result is not 0. The cap of 3000
    // steps, well above the 1200 records written, ends a walk that damage has made circular.
    for (int r = zemmitt::xref_file_op(16, zip, &d, nullptr, &count); r == 0 && steps < 3000;
         r = zemmitt::xref_file_op(17, zip, &d, nullptr, &count), ++steps) {
      Check(count == 1);
      CheckFound(d, zip);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const XrefFuzzFiles& files = XrefFiles();
  const std::vector<std::uint8_t> damaged = testkit::DamageFile(files.bytes, files.regions, data, size);
  {
    // Truncation removes the tail of a longer earlier file, and the block closes the stream so
    // that all bytes are written before the reader opens it.
    std::ofstream out(files.path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(damaged.data()), static_cast<std::streamsize>(damaged.size()));
  }
  // The reader may refuse a damaged file. After a successful open it is closed again, because the
  // next input rewrites the same path.
  if (zemmitt::xref_file_op('O', nullptr, nullptr, nullptr, nullptr) == 0) {
    RunXrefOperations();
    zemmitt::xref_file_op('C', nullptr, nullptr, nullptr, nullptr);
  }
  // The decoder gets the input undamaged and unframed, including an empty one; the limit passed
  // must equal the array's size.
  zemmitt::XREF_ENTRY entries[64];
  const int n = zemmitt::decode_xref_stream(data, size, entries, 64);
  Check(n >= -1 && n <= 64);
  return 0;
}
