#pragma once
// A small written data set for the address-inquiry tests: Springfield, IL
// (ZIP Code 62701, finance 171234) with MAIN ST in two ranges and two
// directions, a high-rise with units, PO Boxes and rural route 1, and the
// library opened over it through z4opencfg with the flags off.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "data/keys.h"
#include "engine_test_data.h"
#include "testing/ams_dataset.h"
#include "testing/tempdir.h"
#include "z4/z4.h"

namespace zemmitt::inquirytest {

using testkit::AmsAddressRecord;

inline std::array<std::uint8_t, 4> StreetKeyOf(const char* name) {
  std::uint8_t key[4];
  name_key(name, key);
  return {key[0], key[1], key[2], key[3]};
}

// A street record of street name with a range of both parities.
inline AmsAddressRecord Street(const char* name, const char* low, const char* high, std::uint16_t addon,
                               const char* predir = "", const char* suffix = "ST") {
  AmsAddressRecord r;
  r.finance = enginetest::kFinance;
  r.streetKey = StreetKeyOf(name);
  r.zip = "62701";
  r.primaryLow = low;
  r.primaryHigh = high;
  r.primaryParity = 3;
  r.streetName = name;
  r.suffix2 = suffix;
  r.preDir1 = predir;
  r.addonHigh = addon;
  r.carrierRoute = "C001";
  r.county = "167";
  r.lastLine = "C00001";
  return r;
}

inline AmsAddressRecord HighRise(const char* number, const char* unit, const char* low, const char* high,
                                 std::uint16_t addon) {
  AmsAddressRecord r = Street("OAK", number, number, addon, "", "AVE");
  r.typeBits = 64;
  r.unit = unit;
  r.secondaryLow = low;
  r.secondaryHigh = high;
  r.secondaryParity = 3;
  return r;
}

// Marks a record whose primary number continues in the next record, so the
// scan of that number reads on.
inline AmsAddressRecord GroupedWithNext(AmsAddressRecord r) {
  r.groupToggle = true;
  return r;
}

inline AmsAddressRecord PoBoxes(const char* low, const char* high, std::uint16_t addon) {
  AmsAddressRecord r = Street("PO BOX", low, high, addon, "", "");
  r.typeBits = 4;
  r.streetKey = {0x99, 0x99, 0x99, 0x99};
  r.carrierRoute = "B001";
  return r;
}

inline AmsAddressRecord RuralRoute(const char* low, const char* high, std::uint16_t addon) {
  AmsAddressRecord r = Street("RR 1", low, high, addon, "", "");
  r.typeBits = 16;
  r.streetKey = {0xFF, 0x00, 0x00, 0x01};
  r.carrierRoute = "R001";
  return r;
}

inline std::vector<AmsAddressRecord> SpringfieldRecords() {
  return {Street("MAIN", "100", "198", 1000, "N"), Street("MAIN", "200", "298", 1001, "N"),
          Street("MAIN", "100", "198", 1002, "S"), Street("ELM", "1", "99", 1100),
          GroupedWithNext(HighRise("500", "APT", "1", "20", 1200)), HighRise("500", "APT", "21", "40", 1201),
          PoBoxes("1", "99", 1300),                 RuralRoute("1", "99", 1400)};
}

inline void SortByKey(std::vector<AmsAddressRecord>& records) {
  std::stable_sort(records.begin(), records.end(), [](const AmsAddressRecord& a, const AmsAddressRecord& b) {
    return testkit::AmsAddressSearchKey(a) < testkit::AmsAddressSearchKey(b);
  });
}

inline testkit::AmsDataSet SpringfieldSet(std::vector<AmsAddressRecord> records = SpringfieldRecords()) {
  testkit::AmsDataSet set = enginetest::SampleDataSet();
  SortByKey(records);
  set.addresses = records;
  std::uint8_t sound[4];
  name_key("SPRINGFIELD", sound);
  set.cities[0].soundCode = {sound[0], sound[1], sound[2], sound[3]};
  testkit::AmsXrefStream stream;
  for (const AmsAddressRecord& r : set.addresses) stream.entries.push_back({0, r.addonHigh, r.addonHigh});
  set.xref = {{enginetest::kZip, stream}};
  return set;
}

// Writes set below dir and opens the library over it.
inline int OpenOver(const testkit::TempDir& dir, const testkit::AmsDataSet& set, testkit::AmsSettings* settings) {
  *settings = testkit::WriteAmsDataSet(dir, "data", set);
  Z4OPEN_PARM parm = enginetest::OpenBlock(*settings);
  return z4opencfg(&parm);
}

// Copies text into a host field, cut to leave room for the terminator.
inline void SetField(char* field, std::size_t size, const char* text) {
  const std::size_t length = std::min(std::strlen(text), size - 1);
  std::memcpy(field, text, length);
  field[length] = '\0';
}

inline void SetInput(ZIP4_PARM* parm, const char* line1, const char* city, const char* state, const char* zip,
                     const char* line2 = "", const char* line3 = "") {
  std::memset(parm, 0, sizeof *parm);
  SetField(parm->iadl1, sizeof parm->iadl1, line1);
  SetField(parm->iadl2, sizeof parm->iadl2, line2);
  SetField(parm->iadl3, sizeof parm->iadl3, line3);
  SetField(parm->ictyi, sizeof parm->ictyi, city);
  SetField(parm->istai, sizeof parm->istai, state);
  SetField(parm->izipc, sizeof parm->izipc, zip);
}

}  // namespace zemmitt::inquirytest
