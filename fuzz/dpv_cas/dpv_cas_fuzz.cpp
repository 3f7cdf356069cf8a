// Damaged DPV.cas and DSF.cas files fed to their reader: the open with its
// checks, then lookups of every kind (nested ones included), searches for
// digests taken from the input, and the ZIP+4 map. Every input must end in
// answers or in the reader's error object; nothing may read outside the file
// or raise.
//
// Two small files are written once, one of 12-byte records and one of
// 13-byte records with extra tables; flag bit 1 of the input picks the
// second. The input is then applied as testkit::DamageFile describes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "datafiles/DPVFile.h"
#include "platform/text.h"
#include "testing/damage.h"
#include "testing/dpv_cas.h"
#include "testing/sha256.h"
#include "testing/tempdir.h"

namespace {

namespace DF = AddressMatching::DataFiles;

// 12345-6789 with the primary numbers 100 and 200, and 200 APT 5.
constexpr std::uint64_t kKeys[] = {1234567890000100000ull, 1234567890000200000ull, 1234567890002005000ull};

struct Sample {
  testkit::WrittenDpvCas written;
  std::vector<std::size_t> regions;
};

Sample MakeSample(bool longRecords) {
  testkit::DpvCas cas;
  cas.kind = longRecords ? "DPVC" : "SDPV";
  cas.versionCode = longRecords ? 3566 : 2566;
  const std::uint8_t flags1[] = {0x81, 0x13, 0x00};
  for (std::size_t i = 0; i < 3; ++i) {
    testkit::DpvRecord r;
    r.zip = 12345;
    r.digest = testkit::KeyDigest(kKeys[i]);
    r.flags0 = static_cast<std::uint8_t>(0x01 | (i == 0 ? 0x06 : 0));
    r.flags1 = flags1[i];
    r.code = static_cast<std::uint8_t>(i == 2 ? 6 : 0);
    r.count = static_cast<std::uint8_t>(i);
    cas.records.push_back(r);
  }
  for (std::uint32_t zip : {10001u, 23456u, 99950u}) {
    testkit::DpvRecord r;
    r.zip = zip;
    r.digest = testkit::KeyDigest(zip);
    r.flags0 = 0x01;
    cas.records.push_back(r);
  }
  cas.map = {{123456789, 6789}, {234560001, 2}};
  if (longRecords) {
    cas.extraTables = true;
    cas.extraCodes.assign(31, 255);
    cas.extraValues.assign(32, 255);
    testkit::PlaceDpvExtraCode(cas.extraCodes, cas.records[0].digest, 9);
    testkit::PlaceDpvExtraValue(cas.extraValues, cas.records[0].digest, 300);
    cas.byteList = {cas.records[1].digest[0]};
  }
  Sample s{testkit::WriteDpvCas(cas), {}};
  const testkit::DpvLayout& l = s.written.layout;
  s.regions = {0,         l.dataStart, l.zipIndex,          l.records,           l.map,
               l.extraCodes, l.extraValues, l.byteList, l.headerBlock, l.headerBlock + 200,
               l.headerBlock + 428, l.headerBlock + 600, l.headerBlock + 1228};
  return s;
}

DF::DPVLookupInput Input(const char* primary, char type, const char* secondary, bool trailing) {
  DF::DPVLookupInput in;
  in.zip = "12345";
  in.addon = "6789";
  in.primary = primary;
  in.secondary = secondary;
  in.designator = *secondary != 0 ? "APT" : "";
  in.recordType = type;
  in.matched = true;
  in.allowTrailingAlpha = trailing;
  in.pmb = "7";
  return in;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Sample samples[2] = {MakeSample(false), MakeSample(true)};
  static const testkit::TempDir dir;
  const bool longRecords = size > 0 && (data[0] & 2) != 0;
  const Sample& sample = samples[longRecords ? 1 : 0];
  const std::vector<std::uint8_t> bytes = testkit::DamageFile(sample.written.bytes, sample.regions, data, size, 12);
  const std::string path = dir.WriteFile("DPV.cas", bytes);

  DF::CDPVFileInterface reader;
  FileHandling::CFileLocation location;
  location.SetFullPath(platform::NarrowToWide(path));
  const bool opened = !reader.Open(location).IsError();
  // The undamaged files open and confirm their first address.
  if (size <= 1 && !opened) std::abort();

  DF::DPVLookupResult result;
  for (const char* primary : {"100", "200", "200A", "", "999"}) {
    for (const char type : {'S', 'H', 'P'}) {
      for (const char* secondary : {"", "5"}) {
        reader.Lookup(Input(primary, type, secondary, true), result);
        if (size <= 1 && primary == std::string("100") && type == 'S' && *secondary == 0 && result.confirmation != 'Y') {
          std::abort();
        }
      }
    }
  }
  if (opened) {
    for (std::size_t at = 1; at + 8 <= size && at < 200; at += 8) {
      DF::DPVDigest digest{};
      for (std::size_t i = 0; i < 32; ++i) digest[i] = data[at + i % 8];
      reader.GetTable()->CreateLookup(123450000 + at, digest);
    }
    for (const char* text : {"123456789", "234560001", "000000000", "99999999"}) reader.MapZip4(text);
  }
  return 0;
}
