#pragma once
// A LACSLink data set of old rural-route addresses that convert to street
// addresses, written from the formats: old address i is "RR 1 BOX i+1" in
// ZIP Code 15201; with n addresses to a ZIP+4 range (at most 100), its new
// address is house number 100 + i % n on OAK ST in ZIP+4
// 15202-(1000 + i / n), delivery point i % n. Besides, keys that are absent
// from the presence table. For tests, fuzz targets and benchmarks.

#include <cstdint>
#include <string>
#include <vector>

#include "testing/lacslink_lookup_set.h"
#include "testing/lacslink_reverse9_writer.h"

namespace tarnwicktest {

struct LacsLinkSampleAddress {
  std::string zip, line;
  std::string newCode;   // eleven digits
  std::string newLine;   // the new delivery line
};

struct LacsLinkSample {
  testkit::LacsLinkLookupSet lookup;
  testkit::LacsLinkAddressChangeSet change;
  std::vector<LacsLinkSampleAddress> converting;
  std::vector<LacsLinkSampleAddress> absent;
};

inline std::string LacsLinkSampleZip4(int block) { return "15202" + std::to_string(1000 + block % 9000); }

inline LacsLinkSample MakeLacsLinkSample(int count, testkit::AddonDigest digest = testkit::AddonDigest::kSha1,
                                         int perRange = 20) {
  LacsLinkSample sample;
  sample.lookup.digest = digest;
  sample.change.digest = digest;
  sample.lookup.hashedBytes = 1u << 18;
  sample.lookup.presenceBytes = 1u << 18;
  for (int block = 0; block * perRange < count; ++block) {
    testkit::LacsLinkRange range;
    range.zip4 = LacsLinkSampleZip4(block);
    range.recordType = 'S';
    range.streetName = "OAK";
    range.suffix = "ST";
    range.primaryLow = "100";
    range.primaryHigh = std::to_string(99 + perRange);
    range.primaryOddEven = 'B';
    range.addOnLow = range.addOnHigh = static_cast<std::uint32_t>(1000 + block);
    range.lastLine = "L00001";
    range.carrierRoute = "C001";
    sample.change.ranges.push_back(range);
  }
  // Every file of the set holds records, as delivered sets do: a file of
  // no bytes is never held in memory.
  sample.lookup.hints = {"NORTH"};
  sample.change.translations = {{"999990000", 1}};
  sample.change.extraComponents = {{"llk_sno.dat", {testkit::LacsLinkPackedText("1", 8)}},
                                   {"llk_dsc.dat", {testkit::LacsLinkPackedText("APT", 4)}}};
  sample.change.lastLineCities = {{"L00001", "PA", "PITTSBURGH", "PITTSBURGH"}};
  sample.change.zipCities = {{"15202", "PA", "PITTSBURGH", "PITTSBURGH"}};
  for (int i = 0; i < count; ++i) {
    const int point = i % perRange;
    const std::string code = LacsLinkSampleZip4(i / perRange) + (point < 10 ? "0" : "") + std::to_string(point);
    LacsLinkSampleAddress address{"15201", "RR 1 BOX " + std::to_string(i + 1), code,
                                  std::to_string(100 + point) + " OAK ST"};
    sample.lookup.addresses.emplace_back(address.zip, address.line, std::stoull(code));
    sample.converting.push_back(address);
    sample.absent.push_back({"15201", "RR 2 BOX " + std::to_string(i + 1), "", ""});
  }
  return sample;
}

inline void WriteLacsLinkSample(LacsLinkSample sample, const std::string& folder) {
  for (const auto& [name, bytes] : testkit::LacsLinkAddressChangeFiles(sample.change)) sample.lookup.files[name] = bytes;
  testkit::WriteLacsLinkLookupSet(sample.lookup, folder);
}

}  // namespace tarnwicktest
