#pragma once
// A small AMS data set for the engine tests: ZIP Code 62701 (Springfield,
// IL) with streets of records spread over several address-file blocks, the
// cross-reference stream that lists each block's add-ons, and the settings
// that place the files, as a Z4OPEN_PARM or as z4config.dat.

#include <cstdint>
#include <string>
#include <vector>

#include "testing/ams_dataset.h"
#include "testing/tempdir.h"
#include "z4/z4.h"

namespace zemmitt::enginetest {

constexpr std::uint32_t kZip = 62701;
constexpr std::uint32_t kFinance = 171234;

inline std::string Padded(int value, int width) {
  std::string text = std::to_string(value);
  return std::string(static_cast<std::size_t>(width) - text.size(), '0') + text;
}

// Record j of street s: house numbers 100 + 2j, add-on 1000 + 10s + j.
inline testkit::AmsAddressRecord StreetRecord(int s, int j) {
  testkit::AmsAddressRecord r;
  r.finance = kFinance;
  r.streetKey = {static_cast<std::uint8_t>(0x10 + s), 0x20, 0, 0};
  r.zip = std::to_string(kZip);
  r.primaryLow = std::to_string(100 + 2 * j);
  r.primaryHigh = r.primaryLow;
  r.streetName = "STREET " + std::to_string(s);
  r.suffix2 = "ST";
  r.addonHigh = static_cast<std::uint16_t>(1000 + 10 * s + j);
  r.carrierRoute = "C00" + std::to_string(1 + s % 3);
  r.county = "167";
  r.lastLine = "C00001";
  return r;
}

inline std::vector<testkit::AmsAddressRecord> StreetRecords(int streets, int per_street) {
  std::vector<testkit::AmsAddressRecord> records;
  for (int s = 0; s < streets; ++s) {
    for (int j = 0; j < per_street; ++j) records.push_back(StreetRecord(s, j));
  }
  return records;
}

// Records of another finance number and ZIP Code (62702), which follow
// those of 62701 in the file.
inline std::vector<testkit::AmsAddressRecord> OtherZipRecords(int count) {
  std::vector<testkit::AmsAddressRecord> records;
  for (int j = 0; j < count; ++j) {
    testkit::AmsAddressRecord r = StreetRecord(0, j);
    r.finance = kFinance + 1;
    r.zip = "62702";
    records.push_back(r);
  }
  return records;
}

inline testkit::AmsZip5Record Zip5Record(std::uint32_t zip) {
  testkit::AmsZip5Record z;
  z.zip = zip;
  z.finance = kFinance;
  z.zipClass = 0;
  testkit::AmsZip5Entry e;
  e.name = "SPRINGFIELD";
  e.mailingName = true;
  e.state = "IL";
  e.lastLineKey = "C00001";
  z.entries = {e};
  return z;
}

inline testkit::AmsDataSet SampleDataSet() {
  testkit::AmsDataSet set;
  set.addresses = StreetRecords(3, 4);
  testkit::AmsCityRecord city;
  city.state = "IL";
  city.soundCode = {0xC1, 0x20, 0, 0};
  city.name = "SPRINGFIELD";
  city.cityKey = "C00001";
  city.zips = {kZip};
  city.finances = {kFinance};
  set.cities = {city};
  set.zips = {Zip5Record(kZip)};
  testkit::AmsXrefStream stream;
  for (const testkit::AmsAddressRecord& r : set.addresses) stream.entries.push_back({0, r.addonHigh, r.addonHigh});
  set.xref = {{kZip, stream}};
  set.cityValues = {{"DBDATE_C", "20240115"}, {"FILEDATE_C", "20240101"}};
  return set;
}

// A Z4OPEN_PARM naming the folders of written settings; the texts live in
// the settings, which must outlive the block.
inline Z4OPEN_PARM OpenBlock(const testkit::AmsSettings& settings) {
  Z4OPEN_PARM parm{};
  for (const auto& [name, folder] : settings) {
    const char* text = folder.c_str();
    if (name == "ADDRESS1") parm.config.address1 = text;
    if (name == "ADDRINDEX") parm.config.addrindex = text;
    if (name == "CITYSTATE") parm.config.citystate = text;
    if (name == "CROSSREF") parm.config.crossref = text;
    if (name == "ELOT") parm.config.elot = text;
    if (name == "ELOTINDEX") parm.config.elotindex = text;
    if (name == "EWSPATH") parm.config.ewspath = text;
    if (name == "ORAPATH") parm.config.rsvd[0] = text;
    if (name == "SLNKPATH") parm.config.stelnkpath = text;
  }
  parm.ewsflag = parm.elotflag = parm.llkflag = parm.dpvflag = parm.stelnkflag = parm.abrstflag = 'N';
  parm.rsvd2[0] = parm.rsvd2[1] = 'N';
  return parm;
}

}  // namespace zemmitt::enginetest
